// MemMember: a member of an in-memory hierarchy, and the heart of any adapter. The
// toolkit builds navigation, member sets, time-period functions and default properties on
// a handful of primitives that only the data source can answer; this class answers them
// from plain fields: its names and caption, its hierarchy, level and depth, its parent and
// children, equality, order and hash key, its measure and its property values.
//
// A parent holds its children through smart pointers and the hierarchy holds the roots;
// a member points back to its parent, level and hierarchy with plain pointers, so that no
// count cycle arises. Its unique name is the cube's copy in the cube's index, so that a
// million members keep one copy of their names.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRAMember.h"
#include "memory/MemValue.h"

class MemHierarchy;
class MemLevel;
class MemMeasure;

//! A member of a MemHierarchy.
class MemMember : public OVRAMember {
public:
    //! A member named `name` of `hierarchy`, on `level` (null in a parent-child hierarchy),
    //! under `parent` (null for a root), with `serial` as its hash key.
    MemMember(MemHierarchy* hierarchy, MemLevel* level, MemMember* parent, const I18NString& name, uint32_t serial);

    //! Writes "M[", at most 36 characters of the name and "]".
    char* Dump(char* buffer) override;

    // --- identity and order --------------------------------------------------------------------
    //! Writes the unique name; 1.
    int GetUniqueName(I18NString& out) override;
    //! Non-zero when `other` is this very member.
    int IsEqual(BRNSmartPointer<OVRAMember> other) override;
    //! The hierarchy.
    BRNSmartPointer<OVRAHierarchy> Hierarchy() override;
    //! The measure a member of the measure dimension stands for; null for other members.
    OVRAMeasure* GetMeasure() override;
    //! The member's number in its cube.
    uint32_t GetHashIndex() override;
    //! Whether this member lies above `other` (or is it, with `orSelf`).
    int IsAncestorOrSelf(OVRAMember* other, int orSelf) override;
    //! By dimension index, then hierarchy index, then hierarchy order; against the toolkit's
    //! own kinds, the opposite of what they answer.
    int Compare(BRNSmartPointer<OVRAMember> other) override;
    //! The member's position in its hierarchy's order: of two members of one hierarchy, the
    //! earlier has the smaller index (the time periods of a time-balance rollup compare so).
    unsigned GetIndex() override;
    //! The number of ancestors.
    unsigned GetDepth() override;

    // --- texts -----------------------------------------------------------------------------------
    //! Writes the name.
    void GetName(I18NString& out) override;
    //! Writes the description; 0 when there is none.
    int GetDescription(OVRAString& out) override;
    //! Writes the caption (the name unless one was given); 1.
    int GetCaption(OVRAString& out) override;
    //! Writes the name of the level; 0 in a parent-child hierarchy.
    int GetLevelLabel(OVRAString& out) override;
    //! Appends the name/value texts given by SetAttributePairs.
    void GetAttributePairs(std::vector<I18NString>& out) override;
    //! Gives the member its name/value texts: name, value, name, value ...
    void SetAttributePairs(std::vector<I18NString> texts) { m_attributePairs = std::move(texts); }
    //! How many times the children were listed.
    uint32_t ChildListCalls() const { return m_childListCalls; }
    //! Writes the empty text: captions have no format.
    void GetCaptionFormat(I18NString& out) override;
    //! The member's value of `property` as the builder set it; the null result when it has
    //! none, and for a property the builder did not declare (one with the system flag set).
    BRNSmartPointer<OVRAResult> EvalProperty(OVRALevelProperty* property) override;
    //! Non-zero when the member has children.
    int HasChildren() override;
    //! This member alone for its own hierarchy; nothing for another.
    void SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out,
                       BRNSmartPointer<OVRAHierarchy> hierarchy) override;

    // --- structure -------------------------------------------------------------------------------
    //! 1 with a parent (a surrogate one included), else 0.
    unsigned GetParentCount() override;
    //! The level; the hierarchy's null level in a parent-child hierarchy.
    BRNSmartPointer<OVRALevel> GetLevel() override;

    // --- what the builder and the hierarchy use ---------------------------------------------------
    //! Appends a child.
    void AddChild(MemMember* child);
    //! The children, in the order they were added.
    const std::vector<BRNSmartPointer<MemMember>>& Children() const { return m_children; }
    //! The parent given by the data; null for a root.
    MemMember* GetParentMember() const { return m_parent; }
    //! The ordinal of the level; 0 in a parent-child hierarchy.
    unsigned GetLevelOrdinal() const;
    //! The level; null in a parent-child hierarchy.
    MemLevel* GetMemLevel() const { return m_level; }
    //! The position in hierarchy order (MemHierarchy::EnsureOrder sets it).
    void SetOrder(uint32_t order) { m_order = order; }
    //! Gives the member its unique name, which must outlive it (the cube's copy in its index).
    void SetUniqueName(const I18NString& uniqueName) { m_uniqueName = &uniqueName; }
    //! Replaces the caption.
    void SetCaption(const I18NString& caption) { m_caption = caption; }
    //! Replaces the description.
    void SetDescription(const I18NString& description) { m_description = description; }
    //! Makes the member stand for `measure` (owned by the cube).
    void SetMeasure(MemMeasure* measure) { m_measure = measure; }
    //! Sets the value of the property whose name has id `nameId`, replacing an earlier one.
    void SetPropertyValue(uint32_t nameId, const MemValue& value);

protected:
    //! The parent; for a root below the top level its surrogate parent; else the null member.
    BRNSmartPointer<OVRAMember> GetParent() override;
    //! Appends the first `limit` children, and counts the call.
    void GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) override;

private:
    MemHierarchy* m_hierarchy;  //!< not owned: it holds the member, through its parent or roots
    MemLevel* m_level;          //!< not owned; null in a parent-child hierarchy
    MemMember* m_parent;        //!< not owned: the parent holds this member
    std::vector<BRNSmartPointer<MemMember>> m_children;
    const I18NString* m_uniqueName = nullptr;  //!< the cube's copy
    uint32_t m_childListCalls = 0;
    I18NString m_name;
    I18NString m_caption;
    I18NString m_description;
    MemMeasure* m_measure = nullptr;
    std::vector<std::pair<uint32_t, MemValue>> m_properties;  //!< by property name id
    std::vector<I18NString> m_attributePairs;
    uint32_t m_serial;
    uint32_t m_depth;
    uint32_t m_order = 0;
};
