// MemHierarchy: a hierarchy of an in-memory cube. The toolkit's hierarchy keeps the
// levels, the root list, the default member and the placeholders; the adapter adds the
// texts and counts only it knows, keeps its members in hierarchy order for Compare, and
// asks for surrogate roots when the data has members without a parent below the top
// level (ragged data), so that every member has a path to a root.
#pragma once

#include <cstdint>
#include <vector>

#include "core/I18NString.h"
#include "foundation/OVRAHierarchy.h"

class MemDimension;
class MemMember;
class OVRALevelProperty;

//! The shapes a hierarchy may take; combine them with |.
enum MemShape : unsigned {
    MEM_REGULAR = 0,       //!< one root; every member's parent on the level just above it
    MEM_RAGGED = 1,        //!< parents may sit several levels up, or be missing below the top level
    MEM_MULTI_ROOT = 2,    //!< more than one root
    MEM_PARENT_CHILD = 4,  //!< no levels: members are placed by their parents alone
    MEM_NAMED_BY_DIMENSION = 8,  //!< the dimension's one hierarchy, known by the dimension's unique name
    MEM_ALL_ROOT = 16,     //!< its one root is an all-member, left out of the unique names below it
};

//! A hierarchy of a MemDimension.
class MemHierarchy : public OVRAHierarchy {
public:
    //! A hierarchy of `dimension` named `name` with the MemShape flags `shape`, known as `uniqueName`.
    MemHierarchy(MemDimension* dimension, const I18NString& name, const I18NString& uniqueName, unsigned shape);

    //! Writes "H[<dimension index>.<hierarchy index>]".
    char* Dump(char* buffer) override;
    //! Writes the unique name: the dimension's and the bracketed name.
    void GetUniqueName(I18NString& out) override;
    //! The number of members.
    unsigned GetCardinality() override;
    //! Writes the name; 1.
    int GetCaption(OVRAString& out) override;
    //! 0: no description.
    int GetDescription(OVRAString& out) override;
    //! The position of the hierarchy in its cube.
    uint32_t GetHashIndex() override;
    //! 1 once a member without a parent lies below the top level.
    int RequiresSurrogateRoots() override;

    // --- what the builder and the members use --------------------------------------------------
    //! Hangs `member` under `parent`, or makes it a root when `parent` is null.
    void Attach(MemMember* member, MemMember* parent);
    //! True once the hierarchy has a root.
    bool HasRoots() const { return !m_roots.empty(); }
    //! The MemShape flags the hierarchy was made with.
    unsigned Shape() const { return m_shape; }
    //! The surrogate parent of a root below the top level: the filler of the level above,
    //! with the fillers linked first.
    BRNSmartPointer<OVRAMember> SurrogateParent(MemMember* orphan);
    //! Numbers the members in hierarchy order (each root followed by its subtree) when
    //! members came since the last numbering.
    void EnsureOrder();
    //! The properties of a parent-child hierarchy, which has no levels to carry them.
    std::vector<OVRALevelProperty*>& ParentChildProperties() { return m_parentChildProperties; }

    //! Whether metadata answers leave the object out unless asked for hidden objects.
    int IsHidden() override { return m_hidden; }
    //! Hides the object from metadata answers (it stays in every query).
    void SetHidden(int hidden) { m_hidden = hidden; }

private:
    int m_hidden = 0;
    unsigned m_shape;
    I18NString m_uniqueName;
    std::vector<MemMember*> m_roots;  //!< in the order given; the root list holds them
    std::vector<OVRALevelProperty*> m_parentChildProperties;  //!< owned by the dimension's properties
    unsigned m_memberCount = 0;
    bool m_orderStale = false;
    bool m_hasOrphans = false;
    bool m_surrogatesStale = false;
};
