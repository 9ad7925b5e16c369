// The two intrusive count bases of the toolkit. Counts are plain 32-bit integers: the
// objects of one connection are used by one thread at a time. A new object starts at 0;
// the first BRNSmartPointer that takes it makes the count 1, and the release that brings
// it back to 0 deletes the object through its virtual destructor.
#pragma once

#include <cstdint>

//! Count base of shared toolkit objects that are not cube elements (tuple lists, cursors,
//! orderings, bit sets, edge items).
class OVRAReferenceCount {
public:
    OVRAReferenceCount() = default;
    OVRAReferenceCount(const OVRAReferenceCount&) {}
    OVRAReferenceCount& operator=(const OVRAReferenceCount&) { return *this; }
    virtual ~OVRAReferenceCount() = default;

    void addReference() { ++m_count; }
    void removeReference() {
        if (--m_count == 0) delete this;
    }
    uint32_t getReferenceCount() const { return m_count; }

private:
    uint32_t m_count = 0;
};
