// BRNReferenceCount: the counted base of platform objects shared through BRNSmartPointer
// (the formatting classes, the logger). Unlike the toolkit's own counted bases, its
// operations are virtual so that a class may count as it needs. The base's own count is
// atomic: these objects (loggers, formatting services and their values) are process-wide
// and reached from several host threads, unlike the toolkit's per-connection objects.
#pragma once

#include <atomic>
#include <cstdint>

//! Base of platform objects whose life is governed by a reference count.
class BRNReferenceCount {
public:
    BRNReferenceCount() = default;
    //! A copy is a new object: its count starts at 0 again.
    BRNReferenceCount(const BRNReferenceCount&) {}
    BRNReferenceCount& operator=(const BRNReferenceCount&) { return *this; }
    virtual ~BRNReferenceCount() = default;

    virtual void addReference() { m_references.fetch_add(1, std::memory_order_relaxed); }
    //! The release that reaches 0 calls cleanup() and deletes the object. Releasing an
    //! object that no holder counted is the caller's error; it leaves the object alone.
    virtual void removeReference() {
        if (m_references.load(std::memory_order_relaxed) == 0) return;
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            cleanup();
            delete this;
        }
    }
    virtual uint32_t getReferenceCount() const { return m_references.load(std::memory_order_relaxed); }
    //! Called once before the object is deleted by its last release.
    virtual void cleanup() {}

private:
    std::atomic<uint32_t> m_references{0};
};
