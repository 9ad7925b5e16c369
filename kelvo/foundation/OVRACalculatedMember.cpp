// The calculated member: where it sits (its hierarchy, dimension and level follow from its
// parent), how it is named and ordered, and how it answers its texts and properties from
// the expressions its definition compiled into the query's program.
#include "foundation/OVRACalculatedMember.h"

#include <cstdio>

#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The name parts of the internal true and false members of calculated expressions.
const I18NString INTERNAL_TRUE_MARK("KAV_YRT_INT_t");
// Both marks are looked for anywhere in a name, not only at its start, and either one makes the
// constructor set the internal tag.
const I18NString INTERNAL_FALSE_MARK("KAV_YRT_INT_f");

//! The cube type of the connection's cube, when the cube answers one: the name of a member
//! under a member, and its separator, depend on it.
bool CubeTypeOf(OVRAConnection* connection, OVRACube::CubeType_e& type) {
    // A missing connection, a missing cube and a cube that gives no type all end in false. The
    // type must then not be relied on, which is why GetUniqueName tests the result before each
    // look at the type.
    OVRACube* cube = connection ? connection->Cube() : nullptr;
    return cube && cube->GetCubeType(type) != 0;
}

}  // namespace

// Sets up identity and position only; the level, the measure and the code position follow in
// FinalizeConstruction. The parent may be a dimension, a hierarchy or a member, and its kind
// steers most of the answers below. The serial must differ between members that are to be told
// apart, because equality, hash and order among calculated members rest on it alone.
OVRACalculatedMember::OVRACalculatedMember(OVRAQuery* query, const I18NString& name, int solveOrder, unsigned serial,
                                           BRNSmartPointer<OVRAElement> parent)
    : OVRAMember(query ? query->Connection() : nullptr),
      m_query(query),
      m_name(name),
      m_solveOrder(solveOrder),
      m_parent(std::move(parent)),
      m_serial(serial),
      m_internal(name.find(INTERNAL_TRUE_MARK) >= 0 || name.find(INTERNAL_FALSE_MARK) >= 0 ? 1 : 0) {}

OVRACalculatedMember::~OVRACalculatedMember() = default;

// --- completion ----------------------------------------------------------------------------------

void OVRACalculatedMember::FinalizeConstruction(unsigned currencyCodeId, unsigned unitOfMeasureId,
                                                uint64_t codePosition) {
    // The level and the measure are worked out in locals and stored together at the end, so a
    // failure on the way leaves the member's fields as they were.
    BRNSmartPointer<OVRAHierarchy> hierarchy = Hierarchy();
    BRNSmartPointer<OVRALevel> level;
    OVRAMember* parent = ParentMember();
    // Tested before the parent is looked at, so in a parent-child hierarchy even a member with a
    // parent member gets the null level.
    if (hierarchy->IsParentChild()) {
        level = hierarchy->NullLevel();
    } else if (!parent || Dimension()->IsMeasure()) {
        // Members without a parent member go on the first level. So do calculated measures, even
        // when they have a parent member.
        level = hierarchy->Levels(0)->LevelPtr();
    } else {
        // One level below the parent, which therefore may not be on the lowest level.
        BRNSmartPointer<OVRALevel> parentLevel = parent->Level();
        // Keeps the index below within the hierarchy's levels. A parent at ordinal 1 puts this
        // member on level 2, but a parent on the lowest level has no level beneath it.
        if (parentLevel.get() == Dimension()->GetLowestLevel().get())
            OVRA_INTERNAL_ERROR("OVRACalculatedMember::FinalizeConstruction");
        level = hierarchy->Levels(parentLevel->Ordinal() + 1)->LevelPtr();
    }
    std::unique_ptr<OVRACalculatedMeasure> measure;
    // Only members of the measure dimension get a measure object; for others GetMeasure answers
    // null.
    if (Dimension()->IsMeasure())
        measure.reset(BRN_GUARDED(new OVRACalculatedMeasure(1, 1, 0, 0, 0, currencyCodeId, unitOfMeasureId, this)));
    m_level = level;
    m_codePosition = codePosition;
    m_measure = std::move(measure);
}

// --- what the encoder and the interpreter keep ---------------------------------------------------------

void OVRACalculatedMember::AddPropertyCode(OVRAProperty* property, uint64_t position) {
    // Adding code for the same property again replaces the earlier position. The key is the
    // property's address, so PropertyValue finds the code only when given the same property
    // object.
    BRN_GUARDED(m_propertyCode.insert_or_assign(property, position));
}

BRNSmartPointer<OVRAResult> OVRACalculatedMember::PropertyValue(OVRAProperty* property) {
    // The query is required even when the property turns out to have no code, so a member without
    // a query fails here and does not answer the null result.
    OVRAQuery& query = RequireQuery("OVRACalculatedMember::EvalProperty");
    const auto code = m_propertyCode.find(property);
    if (code == m_propertyCode.end()) return Connection()->NullResult();
    return query.EvaluateResult(code->second, 0);
}

// --- kind and identity ---------------------------------------------------------------------------------

char* OVRACalculatedMember::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRACalculatedMember::Dump");
    // At most 15 characters are written with the ending zero, as in Calc4294967295, so a buffer of
    // 16 is enough.
    std::snprintf(buffer, 16, "Calc%u", m_serial);
    return buffer;
}

OVRAMember* OVRACalculatedMember::MemberPtr() { return this; }
OVRACalculatedMember* OVRACalculatedMember::CalculatedMemberPtr() { return this; }
int OVRACalculatedMember::IsCalculated() { return 1; }

int OVRACalculatedMember::IsSuppressCalculation() {
    return RequireQuery("OVRACalculatedMember::IsSuppressCalculation").IsSuppressCalculation(this);
}

int OVRACalculatedMember::GetTag() { return m_internal; }

int OVRACalculatedMember::GetUniqueName(I18NString& out) {
    // A missing parent counts as ANY_ELEMENT and fails the test below, before anything is written
    // to the caller's text.
    const ElementType kind = m_parent ? m_parent->GetType() : ANY_ELEMENT;
    if (kind != DIMENSION_ELEMENT && kind != HIERARCHY_ELEMENT && kind != MEMBER_ELEMENT)
        OVRA_INTERNAL_ERROR("OVRACalculatedMember::GetUniqueName");
    OVRACube::CubeType_e cubeType{};
    const bool typed = CubeTypeOf(Connection(), cubeType);
    if (kind == DIMENSION_ELEMENT) {
        m_parent->DimensionPtr()->GetUniqueName(out);
    } else if (kind == HIERARCHY_ELEMENT) {
        m_parent->HierarchyPtr()->GetUniqueName(out, 0);
    } else if (typed && cubeType == 0) {
        // Cubes of type 0 name a member's calculated children after the member's hierarchy.
        m_parent->MemberPtr()->Hierarchy()->GetUniqueName(out, 0);
    } else {
        // A parent that is itself calculated builds its own name by this same method, so nested
        // calculated members give a path that grows by one part per generation.
        m_parent->MemberPtr()->GetUniqueName(out);
    }
    // The typed test must stay first: it is what proves that the connection and its cube exist
    // before the cube is asked. A type 2 cube keeps the parent member's name in front but takes
    // the alternate separator; type 0 changes both, unless IsVantuCube holds, which brings back
    // the usual separator.
    const bool alternate = typed && (cubeType == 0 || cubeType == 2) && !Connection()->Cube()->IsVantuCube();
    out.append(Text(alternate ? OVRAStr::AlternatePartSeparator : OVRAStr::PartSeparator));
    out.append(Text(OVRAStr::UniqueNameOpenMark));
    out.append(OVRACommon::EscapeClosingSquareBrackets(m_name));
    out.append(Text(OVRAStr::UniqueNameCloseMark));
    return 1;
}

// Only the serials are compared, not the names or the parents. A null or a member that is not
// calculated gives 0.
int OVRACalculatedMember::IsEqual(BRNSmartPointer<OVRAMember> other) {
    if (!other || !other->IsCalculated()) return 0;
    return other->CalculatedMemberPtr()->GetSerial() == m_serial ? 1 : 0;
}

// Moves serials below 0x80000000 into the upper half of the range, so serial 5 becomes 0x80000005.
// Equal members have equal serials and so the same index.
uint32_t OVRACalculatedMember::GetHashIndex() { return m_serial + 0x80000000u; }

// A calculated member reports no children, so the only possible match is itself, and then the
// caller's orSelf decides.
int OVRACalculatedMember::IsAncestorOrSelf(OVRAMember* other, int orSelf) {
    return IsEqual(other) ? orSelf : 0;
}

int OVRACalculatedMember::Compare(BRNSmartPointer<OVRAMember> other) {
    // The other member is used without a null test, unlike in IsEqual, so callers must pass one.
    if (other->IsCalculated()) return OVRACommon::Compare(m_serial, other->CalculatedMemberPtr()->GetSerial());
    if (OVRAMember* parent = ParentMember()) {
        const int order = parent->Compare(other);
        // A tie means that the other member stands level with the parent, often being the parent
        // itself. Answering 1 then places this member after its parent, and without a parent
        // member it comes after every member that is not calculated.
        return order != 0 ? order : 1;
    }
    return 1;
}

BRNSmartPointer<OVRAMember> OVRACalculatedMember::FindCommonParent(BRNSmartPointer<OVRAMember> other) {
    // Once the two differ, the search moves up to the parent, which may be the answer itself. It
    // ends in null when the parent is a dimension or a hierarchy.
    if (IsEqual(other)) return this;
    if (OVRAMember* parent = ParentMember()) return parent->FindCommonParent(other);
    return nullptr;
}

// --- place in the cube -----------------------------------------------------------------------------------

BRNSmartPointer<OVRAHierarchy> OVRACalculatedMember::Hierarchy() {
    // Derived from the parent at each call and not stored, so it already works when
    // FinalizeConstruction asks for it. A missing parent becomes ANY_ELEMENT and ends in the
    // default case.
    switch (m_parent ? m_parent->GetType() : ANY_ELEMENT) {
        // A dimension can have several hierarchies; a member placed directly under it belongs to
        // the default one.
        case DIMENSION_ELEMENT: return m_parent->DimensionPtr()->DefaultHierarchy();
        case HIERARCHY_ELEMENT: return m_parent->HierarchyPtr();
        case MEMBER_ELEMENT: return m_parent->MemberPtr()->Hierarchy();
        default: OVRA_INTERNAL_ERROR("OVRACalculatedMember::Hierarchy");
    }
}

BRNSmartPointer<OVRADimension> OVRACalculatedMember::Dimension() {
    switch (m_parent ? m_parent->GetType() : ANY_ELEMENT) {
        case DIMENSION_ELEMENT: return m_parent->DimensionPtr();
        case HIERARCHY_ELEMENT: return m_parent->HierarchyPtr()->Dimension();
        case MEMBER_ELEMENT: return m_parent->MemberPtr()->Dimension();
        default: OVRA_INTERNAL_ERROR("OVRACalculatedMember::Dimension");
    }
}

OVRAMeasure* OVRACalculatedMember::GetMeasure() { return m_measure.get(); }

unsigned OVRACalculatedMember::GetDepth() { return GetSummaryLevel(); }

unsigned OVRACalculatedMember::GetSummaryLevel() {
    OVRAMember* parent = ParentMember();
    // A parent at summary level 2 gives 3, while a member directly under a dimension or hierarchy
    // gives 0. This is counted through parents and does not use the level set by
    // FinalizeConstruction.
    return parent ? parent->GetSummaryLevel() + 1 : 0;
}

unsigned OVRACalculatedMember::GetParentCount() { return ParentMember() ? 1 : 0; }

BRNSmartPointer<OVRALevel> OVRACalculatedMember::GetLevel() { return m_level; }

BRNSmartPointer<OVRAMember> OVRACalculatedMember::GetParent() {
    if (OVRAMember* parent = ParentMember()) return parent;
    return Hierarchy()->NullMember();
}

// Stays 0 even if another calculated member names this one as its parent; such a child knows its
// parent, but the parent keeps no list of children.
int OVRACalculatedMember::HasChildren() { return 0; }

void OVRACalculatedMember::GetChildren(std::vector<BRNSmartPointer<OVRAMember>>&, uint32_t) {}

void OVRACalculatedMember::SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>&, BRNSmartPointer<OVRAHierarchy>) {}

BRNSmartPointer<OVRAMember> OVRACalculatedMember::LinkMember(BRNSmartPointer<OVRAElement>) {
    // Linking is refused for whatever element is given: the error is reported first, and the null
    // member serves as the return value.
    Error(OVRAMsg::CALCULATED_LINK_MEMBER_CODE, OVRAMsg::CalculatedLinkMemberMsg, 0, "OVRACalculatedMember::LinkMember",
          ERROR_LEVEL_ERROR);
    return Hierarchy()->NullMember();
}

// --- texts ---------------------------------------------------------------------------------------------------

void OVRACalculatedMember::GetName(I18NString& out) { out = m_name; }

// Finds the default property for the identifier and evaluates this member's code for it. The text
// is written only on success, so after a 0 the caller can still supply a fallback, as GetCaption
// does.
int OVRACalculatedMember::OwnText(int32_t identifier, OVRAString& out) {
    OVRAProperty* property =
        OVRACommon::GetDefaultProperty(OVRACommon::GetDefaultPropertyIndex(static_cast<BRNDBDatatype>(identifier)));
    BRNSmartPointer<OVRAResult> value = PropertyValue(property);
    // The order matters: the value must exist before its state is read. Having no code, a failed
    // evaluation and a result that is not a string all count as having no text.
    if (!value || value->GetState() != RESULT_OK || !value->StringPtr()) return 0;
    out.str() = value->StringPtr()->GetText();
    return 1;
}

int OVRACalculatedMember::GetDescription(OVRAString& out) { return OwnText(PROPERTY_ID_DESCRIPTION, out); }

int OVRACalculatedMember::GetCaption(OVRAString& out) {
    if (OwnText(PROPERTY_ID_MEMBER_CAPTION, out)) return 1;
    // Without a caption of its own the member shows its name, doubled close marks single.
    const I18NString& close = Text(OVRAStr::UniqueNameCloseMark);
    const I18NString doubled = close + close;
    I18NString& text = out.str();
    text = m_name;
    // The search resumes behind the mark just written, so each pair is reduced once. With ] as the
    // mark, a]]b becomes a]b and four marks become two; starting again at the same place would
    // shrink those four to one.
    for (int32_t at = text.find(doubled); at >= 0; at = text.find(doubled, at + close.length()))
        text.replace(at, doubled.length(), close);
    return 1;
}

int OVRACalculatedMember::GetLevelLabel(OVRAString& out) {
    // A member directly under a hierarchy answers 1 with the empty text, a valid label. The last
    // lines give the same text with 0, meaning that no label was found. This case also returns
    // before the query is required.
    if (m_parent && m_parent->GetType() == HIERARCHY_ELEMENT) {
        out.str() = Text(OVRAStr::EmptyText);
        return 1;
    }
    RequireQuery("OVRACalculatedMember::GetLevelLabel");
    OVRACube* cube = Connection()->Cube();
    // The level is null until FinalizeConstruction has run, so it is tested before its name is
    // asked for.
    if (cube && !cube->IsQRV() && m_level) {
        m_level->GetUniqueName(out.str());
        return 1;
    }
    out.str() = Text(OVRAStr::EmptyText);
    return 0;
}

void OVRACalculatedMember::GetCaptionFormat(I18NString& out) { out = m_captionFormat; }

// Takes the same path as the member's own texts, so a level property without code gives the
// connection's null result.
BRNSmartPointer<OVRAResult> OVRACalculatedMember::EvalProperty(OVRALevelProperty* property) {
    return PropertyValue(property);
}

// --- helpers -------------------------------------------------------------------------------------------------

OVRAMember* OVRACalculatedMember::ParentMember() const {
    // Null covers both a missing parent and one that is a dimension or hierarchy, so callers can
    // treat these alike as having no member above. The plain pointer relies on m_parent to keep
    // the parent alive.
    if (!m_parent || m_parent->GetType() != MEMBER_ELEMENT) return nullptr;
    return m_parent->MemberPtr();
}

// The caller passes its own operation name so that the error names the method that needed the
// query and not this helper.
OVRAQuery& OVRACalculatedMember::RequireQuery(const char* operationName) const {
    if (!m_query) OVRA_INTERNAL_ERROR(operationName);
    return *m_query;
}
