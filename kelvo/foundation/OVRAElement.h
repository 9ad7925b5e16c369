// OVRAElement: the counted base of cube elements and values (dimensions, hierarchies,
// levels, depths, members, sets and results). Each element class answers its own typed
// view; asking an element for a view of another kind is the internal error.
#pragma once

#include <cstdint>

class OVRAConnection;
class OVRADimension;
class OVRAHierarchy;
class OVRALevel;
class OVRAMember;
class OVRASet;
class OVRAResult;
class OVRADepth;

//! The kind of an element (`GetType`). The encoder also uses TUPLE and ANY in its tables.
enum ElementType {
    ANY_ELEMENT = 0,
    DIMENSION_ELEMENT = 1,
    HIERARCHY_ELEMENT = 2,
    LEVEL_ELEMENT = 3,
    MEMBER_ELEMENT = 4,
    SET_ELEMENT = 6,
    RESULT_ELEMENT = 7,
    TUPLE_ELEMENT = 8,
    DEPTH_ELEMENT = 9,
};

//! Base of every counted cube element and value.
class OVRAElement {
public:
    //! The connection is not kept: derived classes hold their own links.
    explicit OVRAElement(OVRAConnection* connection = nullptr);
    OVRAElement(const OVRAElement&) {}
    OVRAElement& operator=(const OVRAElement&) { return *this; }
    virtual ~OVRAElement() = default;

    virtual ElementType GetType() = 0;
    //! Writes a short trace text of the element into `buffer` and answers it.
    virtual char* Dump(char* buffer) = 0;

    // --- typed views: each class overrides the view of its own kind
    virtual OVRADimension* DimensionPtr();
    virtual OVRAHierarchy* HierarchyPtr();
    virtual OVRALevel* LevelPtr();
    virtual OVRAMember* MemberPtr();
    virtual OVRASet* SetPtr();
    virtual OVRAResult* ResultPtr();
    virtual OVRADepth* DepthPtr();

    // --- intrusive count (plain, not atomic)
    void addReference() { ++m_count; }
    void removeReference() {
        if (--m_count == 0) delete this;
    }
    uint32_t getReferenceCount() const { return m_count; }

private:
    uint32_t m_count = 0;
};
