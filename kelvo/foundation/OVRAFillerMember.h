// OVRAFillerMember: the toolkit's stand-in parent in ragged hierarchies. A member that
// has no parent although it is not on the top level hangs under the filler of the level
// above it; fillers chain upwards level by level to a filler on the top level, which
// becomes a root, so that every member has a path to a root. The hierarchy keeps one
// filler per level and hangs members under it while it inserts surrogate roots.
//
// A filler is a valid member and navigates, lists and answers default properties like
// any member. Every filler of one level of one hierarchy has the same unique name
// ("<hierarchy>.[@FILLER_MEMBER].[<level ordinal>]"), the same hash key, and equals the
// others; it points back to its hierarchy with a plain pointer, as the hierarchy holds it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/OVRAMember.h"

//! The surrogate parent of parentless members below the top level of a ragged hierarchy.
class OVRAFillerMember : public OVRAMember {
public:
    //! The filler of `level` of `hierarchy`, which holds it.
    OVRAFillerMember(OVRAConnection* connection, OVRAHierarchy* hierarchy, BRNSmartPointer<OVRALevel> level);
    //! Releases the children.
    ~OVRAFillerMember() override;

    //! Writes "M[", at most 36 bytes of the name and "]"; a null buffer is an assertion error.
    char* Dump(char* buffp) override;
    //! 1.
    int IsValid() override;
    //! 1.
    int IsFillerMember() override;

    //! "<hierarchy's unique name>.[@FILLER_MEMBER].[<level ordinal>]"; 1.
    int GetUniqueName(I18NString& out) override;
    //! Non-zero for a filler of the same hierarchy and level.
    int IsEqual(BRNSmartPointer<OVRAMember> other) override;
    //! The hierarchy it fills.
    BRNSmartPointer<OVRAHierarchy> Hierarchy() override;
    //! The internal error: a filler stands for no measure.
    OVRAMeasure* GetMeasure() override;
    //! The CRC-32 of the unique name.
    uint32_t GetHashIndex() override;
    //! Whether `other` lies below this filler (or is it, with `orSelf`), by `other`'s parents.
    int IsAncestorOrSelf(OVRAMember* other, int orSelf) override;
    //! By dimension index across dimensions; before every other member of its own; by level among fillers.
    int Compare(BRNSmartPointer<OVRAMember> other) override;
    //! The level ordinal, counted through the chain of fillers above.
    unsigned GetDepth() override;

    //! "filler member".
    void GetName(I18NString& out) override;
    //! 0: a filler has no description.
    int GetDescription(OVRAString& out) override;
    //! The empty text; 1.
    int GetCaption(OVRAString& out) override;
    //! The name of its level; 1.
    int GetLevelLabel(OVRAString& out) override;
    //! Nothing written.
    void GetCaptionFormat(I18NString& out) override;
    //! 1: a filler exists only to hold children.
    int HasChildren() override;
    //! Empties the list: a filler corresponds to nothing in another hierarchy.
    void SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out,
                       BRNSmartPointer<OVRAHierarchy> hierarchy) override;
    //! 0 on the top level, else 1.
    unsigned GetParentCount() override;
    //! The level of its ordinal in the hierarchy.
    BRNSmartPointer<OVRALevel> GetLevel() override;

    //! Hangs `member` under the filler unless an equal child is there already.
    void AddChild(BRNSmartPointer<OVRAMember> member);

protected:
    //! The filler of the level above; the null member on the top level.
    BRNSmartPointer<OVRAMember> GetParent() override;
    //! Replaces the list's content with the first `limit` children, in the order they were added.
    void GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) override;

private:
    uint32_t m_levelOrdinal;
    OVRAHierarchy* m_hierarchy;  //!< not owned: the hierarchy holds the filler
    std::vector<BRNSmartPointer<OVRAMember>> m_children;
    //! The children by their hash index: equal members hash alike, so a new child is
    //! compared only with the children of its hash, not with all of them.
    std::unordered_multimap<uint32_t, OVRAMember*> m_childrenByHash;
};
