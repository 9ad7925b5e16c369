// Members derived as an adapter derives them, over a small tree held in memory, and a
// connection that records the cube-model errors it is handed. The member suites build a
// few members by hand under the hierarchies of the cube-model doubles; each member kind
// here answers the structural primitives differently, so that the defaults written in
// terms of each other can be tried from every side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "support/TestConnection.h"

//! One report that reached OVRAConnection::Error.
struct ReportedError {
    long code = 0;
    unsigned long messageNumber = 0;
    std::string operation;
    std::string text1;
    int number = 0;
    std::string text2;
    ErrorLevel_e level = ERROR_LEVEL_WARNING;
};

//! A connection that records every cube-model error before routing it as usual.
class RecordingConnection : public TestConnection {
public:
    void Error(long code, unsigned long messageNumber, const char* operationName, const I18NString& text1,
               int number, const I18NString& text2, ErrorLevel_e level) override;

    std::vector<ReportedError> errors;  //!< in report order
};

//! A member of a tree held in memory that answers every primitive but the structural ones
//! from its own fields: its name is its caption, its unique name its parent's (or its
//! hierarchy's) followed by the bracketed name, and members order by when they were made.
//! Parents hold their children; children point back plainly.
class MemberDouble : public OVRAMember {
public:
    //! A member named `name` on `level` (empty in a parent-child hierarchy) under `parent`
    //! (null for a root); `hierarchy` may be null for a member no test navigates.
    MemberDouble(OVRAHierarchy* hierarchy, const I18NString& name, BRNSmartPointer<OVRALevel> level = {},
                 MemberDouble* parent = nullptr);

    //! Hangs a new member of kind M under this one and answers it.
    template <class M>
    BRNSmartPointer<M> AddChild(const I18NString& name, BRNSmartPointer<OVRALevel> level = {}) {
        BRNSmartPointer<M> child(new M(m_hierarchy, name, level, this));
        m_children.push_back(child);
        return child;
    }

    char* Dump(char* buffer) override;
    int IsCalculated() override { return calculated; }
    int IsCubeCalculated() override { return cubeCalculated; }
    int GetUniqueName(I18NString& out) override;
    int IsEqual(BRNSmartPointer<OVRAMember> other) override;
    BRNSmartPointer<OVRAHierarchy> Hierarchy() override;
    OVRAMeasure* GetMeasure() override { return measure; }
    uint32_t GetHashIndex() override { return m_serial; }
    int IsAncestorOrSelf(OVRAMember* other, int orSelf) override;
    int Compare(BRNSmartPointer<OVRAMember> other) override;
    unsigned GetDepth() override;
    void GetName(I18NString& out) override { out = m_name; }
    int GetDescription(OVRAString& out) override;
    int GetCaption(OVRAString& out) override;
    int GetLevelLabel(OVRAString& out) override;
    void GetCaptionFormat(I18NString& out) override { out = I18NString(); }
    int HasChildren() override { return m_children.empty() ? 0 : 1; }
    void SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>&, BRNSmartPointer<OVRAHierarchy>) override {}
    unsigned GetParentCount() override { return m_parent ? 1 : 0; }
    BRNSmartPointer<OVRALevel> GetLevel() override { return m_level; }

    // The protected operations, for the suites to call.
    using OVRAMember::Error;
    using OVRAMember::GetAncestor;
    using OVRAMember::GetChildren;
    using OVRAMember::GetDescendants;
    using OVRAMember::GetParent;
    using OVRAMember::IsSameLevelOrDepth;

    //! The parent the member was made under; null for a root.
    MemberDouble* StoredParent() const { return m_parent; }

    OVRAMeasure* measure = nullptr;  //!< what GetMeasure answers
    I18NString description;          //!< GetDescription answers it when not empty
    int calculated = 0;              //!< what IsCalculated answers
    int cubeCalculated = 0;          //!< what IsCubeCalculated answers

protected:
    OVRAHierarchy* m_hierarchy;
    I18NString m_name;
    BRNSmartPointer<OVRALevel> m_level;
    MemberDouble* m_parent;
    std::vector<BRNSmartPointer<OVRAMember>> m_children;
    uint32_t m_serial;
};

//! The usual adapter member: it answers GetParent and GetChildren itself.
class TreeMember : public MemberDouble {
public:
    using MemberDouble::MemberDouble;
    BRNSmartPointer<OVRAMember> GetParent() override;
    void GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) override;
};

//! An adapter member that answers GetAncestor, and GetDescendants for its children, instead.
class AncestorMember : public MemberDouble {
public:
    using MemberDouble::MemberDouble;
    BRNSmartPointer<OVRAMember> GetAncestor(unsigned distance) override;
    void GetDescendants(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                        BRNSmartPointer<OVRALevel> level, int distance, BRNSmartPointer<OVRAMember> excluded,
                        uint32_t limit, int reportEmpty) override;
};

//! An adapter member that overrides none of the structural primitives.
class BareMember : public MemberDouble {
public:
    using MemberDouble::MemberDouble;
};

//! The unique names of `members`, in order.
std::vector<std::string> UniqueNames(const std::vector<BRNSmartPointer<OVRAMember>>& members);
