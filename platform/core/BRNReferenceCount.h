// BRNReferenceCount: the counted base of platform objects shared through BRNSmartPointer
// (the formatting classes, the logger). Unlike the toolkit's own counted bases, its
// operations are virtual so that a class may count as it needs.
#pragma once

#include <cstdint>

//! Base of platform objects whose life is governed by a reference count.
class BRNReferenceCount {
public:
    BRNReferenceCount() = default;
    BRNReferenceCount(const BRNReferenceCount&) : m_references(0) {}
    BRNReferenceCount& operator=(const BRNReferenceCount&) { return *this; }
    virtual ~BRNReferenceCount() = default;

    virtual void addReference() { ++m_references; }
    //! The release that reaches 0 calls cleanup() and deletes the object.
    virtual void removeReference() {
        if (--m_references == 0) {
            cleanup();
            delete this;
        }
    }
    virtual uint32_t getReferenceCount() const { return m_references; }
    //! Called once before the object is deleted by its last release.
    virtual void cleanup() {}

private:
    uint32_t m_references = 0;
};
