// The declarations of an in-memory cube, each checked in full before it changes anything.
#include "memory/MemBuilder.h"

#include <algorithm>
#include <memory>

#include "core/BRNThrowable.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRAGrowth.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAStringIds.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemDimension.h"
#include "memory/MemLevel.h"
#include "memory/MemMeasure.h"
#include "memory/MemMember.h"
#include "memory/MemObjects.h"
#include "util/VOSKI18Nres.h"

namespace {
//! The unique name of `name` below the element named `parent` (none: a top-level name).
I18NString UniqueNameBelow(const I18NString& parent, const I18NString& name) {
    I18NString unique = parent;
    // A top-level name has no part before it, so the separator is left out: "Product" gives
    // "[Product]", not ".[Product]".
    if (!unique.empty()) unique += VOSKI18Nres::getString(OVRAStr::PartSeparator);
    unique += VOSKI18Nres::getString(OVRAStr::UniqueNameOpenMark);
    // A name may itself contain the closing mark; escaping keeps it from reading as the end of the
    // part.
    unique += OVRACommon::EscapeClosingSquareBrackets(name);
    unique += VOSKI18Nres::getString(OVRAStr::UniqueNameCloseMark);
    return unique;
}

//! The unique name of a member.
I18NString UniqueNameOf(OVRAMember* member) {
    I18NString unique;
    member->GetUniqueName(unique);
    return unique;
}

//! The unique name of a hierarchy.
I18NString UniqueNameOf(OVRAHierarchy* hierarchy) {
    I18NString unique;
    hierarchy->GetUniqueName(unique);
    return unique;
}

//! The dimension of a hierarchy, level or member; null for none.
template <class Element>
OVRADimension* DimensionOf(Element* element) {
    // Null is passed on as a null dimension, so a check of the form RequireOwn(DimensionOf(x))
    // refuses a null element before anything dereferences it.
    return element ? element->Dimension().get() : nullptr;
}

//! The name of the measure dimension, of its one hierarchy and of that hierarchy's one level.
constexpr const char* MEASURES = "Measures";

// AddCalendar indexes this from 0 with 3 * quarter + 0 to 2, so the entries have to stay in
// calendar order.
const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

// The initializers depend on the declaration order in the class: m_connection must be set before
// it is asked for its default cube. The cast is unchecked, so the cube's connection has to be a
// MemConnection.
MemBuilder::MemBuilder(MemCube* cube)
    : m_cube(cube),
      m_connection(static_cast<MemConnection*>(cube->Connection())),
      m_previousDefaultCube(m_connection->GetDefaultCube()) {
    // The old default has been read by now; replacing it any earlier would lose the cube the
    // destructor puts back.
    m_connection->SetDefaultCube(cube);
}

MemBuilder::~MemBuilder() {
    // This restores what the constructor found, whatever the default is now. Builders whose lives
    // overlap on one connection therefore have to end in the reverse order of their creation.
    m_connection->SetDefaultCube(m_previousDefaultCube);
}

// --- structure ----------------------------------------------------------------------------------

MemDimension* MemBuilder::AddDimension(const I18NString& name, MemDimensionKind kind) {
    // The measure flag is 0 for both kinds; the one dimension made with it set comes from
    // MeasureLevel.
    return MakeDimension(name, kind == MEM_TIME_DIMENSION ? 1 : 0, 0);
}

MemDimension* MemBuilder::MakeDimension(const I18NString& name, int isTime, int isMeasure) {
    const I18NString unique = UniqueNameBelow(I18NString(), name);
    // The check precedes the allocation and both registrations, so a name already taken leaves the
    // cube untouched.
    RequireFree(unique, "MemBuilder::AddDimension: a dimension of that name exists");
    BRNSmartPointer<MemDimension> dimension =
        BRN_GUARDED(new MemDimension(m_connection, name, unique, isTime, isMeasure));
    m_cube->AddDimension(dimension);
    // From here on RequireFree finds the name taken, and a second dimension of that name is
    // refused.
    m_cube->AddElement(dimension.get(), unique);
    return dimension.get();
}

MemHierarchy* MemBuilder::AddHierarchy(MemDimension* dimension, const I18NString& name, unsigned shape) {
    RequireOwn(dimension, "MemBuilder::AddHierarchy: the dimension is not of this cube");
    if ((shape & MEM_PARENT_CHILD) && (shape & MEM_RAGGED))
        OVRA_INTERNAL_ERROR("MemBuilder::AddHierarchy: a parent-child hierarchy has no levels to be ragged over");
    // Being the default cube is not enough: the connection can answer with another cube while a
    // query is current, and the new hierarchy would then be numbered there.
    RequireCurrentCube("MemBuilder::AddHierarchy: a query of another cube is current on the connection");
    // MEM_ALL_ROOT together with MEM_RAGGED passes; together with MEM_MULTI_ROOT or
    // MEM_PARENT_CHILD it is refused.
    if ((shape & MEM_ALL_ROOT) && (shape & (MEM_MULTI_ROOT | MEM_PARENT_CHILD)))
        OVRA_INTERNAL_ERROR("MemBuilder::AddHierarchy: an all-member is the one root of a level-based hierarchy");
    I18NString dimensionName;
    dimension->GetUniqueName(dimensionName);
    // A hierarchy named by its dimension shares the dimension's entry of the element table
    // (MemCube::ParseUniqueName answers it where a hierarchy is asked for).
    const bool byDimension = (shape & MEM_NAMED_BY_DIMENSION) != 0;
    if (byDimension && !dimension->GetHierarchyList().empty())
        OVRA_INTERNAL_ERROR("MemBuilder::AddHierarchy: a hierarchy named by its dimension is the dimension's only one");
    // For the dimension "Product" and the name "Products" this is "[Product].[Products]", or just
    // "[Product]" with MEM_NAMED_BY_DIMENSION.
    const I18NString unique = byDimension ? dimensionName : UniqueNameBelow(dimensionName, name);
    // A hierarchy named by its dimension skips this check, because the dimension's own entry
    // already holds the name and the check would refuse it.
    if (!byDimension) RequireFree(unique, "MemBuilder::AddHierarchy: the dimension has a hierarchy of that name");

    BRNSmartPointer<MemHierarchy> hierarchy = BRN_GUARDED(new MemHierarchy(dimension, name, unique, shape));
    dimension->AddHierarchy(hierarchy);
    // Later hierarchies leave the default alone. MeasureLevel relies on this to reach the measure
    // level through the default hierarchy.
    if (!dimension->DefaultHierarchy()) dimension->SetDefaultHierarchy(hierarchy);
    if (!byDimension) m_cube->AddElement(hierarchy.get(), unique);
    return hierarchy.get();
}

MemLevel* MemBuilder::AddLevel(MemHierarchy* hierarchy, const I18NString& name, dateLevel_e kind) {
    RequireOwn(DimensionOf(hierarchy), "MemBuilder::AddLevel: the hierarchy is not of this cube");
    if (hierarchy->IsParentChild()) OVRA_INTERNAL_ERROR("MemBuilder::AddLevel: a parent-child hierarchy has no levels");
    // Levels and root members are both named from the hierarchy, so a level "Family" and a root
    // "Family" would both be "[Product].[Products].[Family]"; whichever comes second is refused.
    const I18NString unique = UniqueNameBelow(UniqueNameOf(hierarchy), name);
    RequireFree(unique, "MemBuilder::AddLevel: the unique name is taken by a level or a member");

    std::vector<BRNSmartPointer<OVRALevel>>& levels = hierarchy->GetLevelList();
    // The size before the append is the new level's position: the first level gets 0, the next 1.
    // AddMember compares these ordinals to tell which level is above which.
    const auto ordinal = static_cast<unsigned>(levels.size());
    BRNSmartPointer<MemLevel> level = BRN_GUARDED(new MemLevel(hierarchy, ordinal, name, unique, kind));
    // The list takes the level before the element table does, so a failed append leaves no table
    // entry for a level that is about to be destroyed.
    BRN_GUARDED(levels.push_back(level));
    m_cube->AddElement(level.get(), unique);
    return level.get();
}

MemMember* MemBuilder::AddMember(MemLevel* level, const I18NString& name, MemMember* parent,
                                 const I18NString& caption) {
    // A null level is refused here too, before the lines below dereference it.
    RequireOwn(DimensionOf(level), "MemBuilder::AddMember: the level is not of this cube");
    auto* hierarchy = static_cast<MemHierarchy*>(level->Hierarchy().get());
    const unsigned ordinal = level->Ordinal();
    const bool ragged = hierarchy->IsRagged() != 0;
    if (parent) {
        if (parent->Hierarchy().get() != hierarchy)
            OVRA_INTERNAL_ERROR("MemBuilder::AddMember: the parent is of another hierarchy");
        const unsigned parentOrdinal = parent->GetLevelOrdinal();
        // With Year, Quarter and Month at ordinals 0, 1 and 2, a month under a year has 0 < 2 and
        // passes this check, but 0 + 1 is not 2, so the next one lets it through only in a ragged
        // hierarchy. A quarter under a month fails here in either case.
        if (parentOrdinal >= ordinal) OVRA_INTERNAL_ERROR("MemBuilder::AddMember: the parent is not above the level");
        if (!ragged && parentOrdinal + 1 != ordinal)
            OVRA_INTERNAL_ERROR("MemBuilder::AddMember: only a ragged hierarchy skips levels");
    } else if (ordinal > 0 && !ragged) {
        OVRA_INTERNAL_ERROR("MemBuilder::AddMember: only a ragged hierarchy has roots below the top level");
    }
    MemMember* member = MakeMember(hierarchy, level, name, parent, caption);
    // The count goes up only after MakeMember, which can still refuse the member for its name or
    // for being a second root.
    level->CountMember();
    return member;
}

MemMember* MemBuilder::AddMember(MemHierarchy* hierarchy, const I18NString& name, MemMember* parent,
                                 const I18NString& caption) {
    RequireOwn(DimensionOf(hierarchy), "MemBuilder::AddMember: the hierarchy is not of this cube");
    if (!hierarchy->IsParentChild())
        OVRA_INTERNAL_ERROR("MemBuilder::AddMember: members of a level-based hierarchy are added to a level");
    if (parent && parent->Hierarchy().get() != hierarchy)
        OVRA_INTERNAL_ERROR("MemBuilder::AddMember: the parent is of another hierarchy");
    // Without levels there are no ordinals to compare; the null level marks the member as one of a
    // parent-child hierarchy, which SetProperty later relies on.
    return MakeMember(hierarchy, nullptr, name, parent, caption);
}

MemMember* MemBuilder::MakeMember(MemHierarchy* hierarchy, MemLevel* level, const I18NString& name,
                                  MemMember* parent, const I18NString& caption) {
    // HasRoots looks at what is attached so far, so the first root passes in a hierarchy of any
    // shape.
    if (!parent && !hierarchy->IsMultiRoot() && hierarchy->HasRoots())
        OVRA_INTERNAL_ERROR("MemBuilder::AddMember: only a multi-root hierarchy has a second root");
    // The children of an all-member are named from the hierarchy, as its roots would be.
    const bool belowAll = parent && !parent->GetParentMember() && (hierarchy->Shape() & MEM_ALL_ROOT);
    // With an all-member "All" in "[Product].[Products]", its child "Drinks" becomes
    // "[Product].[Products].[Drinks]", without "[All]". "Tea" below that has a parent which is not
    // a root, so it is named from it: "[Product].[Products].[Drinks].[Tea]". A child named "All"
    // would clash with the all-member and be refused.
    const I18NString unique =
        UniqueNameBelow(parent && !belowAll ? UniqueNameOf(parent) : UniqueNameOf(hierarchy), name);
    RequireFree(unique, "MemBuilder::AddMember: the unique name is taken by a sibling or a level");

    // Every check has passed by this point, so a refused member does not use up a serial number.
    BRNSmartPointer<MemMember> member =
        BRN_GUARDED(new MemMember(hierarchy, level, parent, name, m_cube->NextMemberSerial()));
    member->SetCaption(caption);
    hierarchy->Attach(member.get(), parent);
    // The member takes its unique name from what AddElement returns, so it has to be entered in
    // the table first. Names of later children are built from this one.
    member->SetUniqueName(m_cube->AddElement(member.get(), unique));
    return member.get();
}

void MemBuilder::AddCalendar(MemHierarchy* hierarchy, int firstYear, int yearCount) {
    RequireOwn(DimensionOf(hierarchy), "MemBuilder::AddCalendar: the hierarchy is not of this cube");
    if (!hierarchy->GetLevelList().empty() || hierarchy->IsParentChild() || hierarchy->HasRoots())
        OVRA_INTERNAL_ERROR("MemBuilder::AddCalendar: the hierarchy is not an empty level-based one");
    // This is tested before the first AddLevel; left to MakeMember, the second year would fail
    // with the levels and the whole first year already in place.
    if (yearCount > 1 && !hierarchy->IsMultiRoot())
        OVRA_INTERNAL_ERROR("MemBuilder::AddCalendar: years beside each other need a multi-root hierarchy");

    MemLevel* years = AddLevel(hierarchy, "Year", DATE_LEVEL_YEAR);
    MemLevel* quarters = AddLevel(hierarchy, "Quarter", DATE_LEVEL_QUARTER);
    MemLevel* months = AddLevel(hierarchy, "Month", DATE_LEVEL_MONTH);
    // A first year of 2024 and a count of 2 give 2024 and 2025, with 8 quarters and 24 months. A
    // count of 0 or less makes the three levels and no members.
    for (int year = firstYear; year < firstYear + yearCount; ++year) {
        MemMember* yearMember = AddMember(years, I18NString::fromInt(year));
        for (int quarter = 0; quarter < 4; ++quarter) {
            // Each quarter is named from its year, so "Q1" can repeat from year to year without
            // its unique names clashing.
            MemMember* quarterMember = AddMember(quarters, "Q" + I18NString::fromInt(quarter + 1), yearMember);
            // For quarter 2, the one named "Q3", month runs from 6 to 8 and picks "Jul", "Aug" and
            // "Sep".
            for (int month = 3 * quarter; month < 3 * quarter + 3; ++month)
                AddMember(months, MONTHS[month], quarterMember);
        }
    }
}

// --- properties ------------------------------------------------------------------------------------

void MemBuilder::AddProperty(MemLevel* level, const I18NString& name, BRNDBDatatype type) {
    RequireOwn(DimensionOf(level), "MemBuilder::AddProperty: the level is not of this cube");
    // The list handed over is the level's own, so two levels can each declare a property of the
    // same name; only a repeat on one level is refused.
    DeclareProperty(static_cast<MemHierarchy*>(level->Hierarchy().get()), level->Properties(), level->GetNameIndex(),
                    name, type);
}

void MemBuilder::AddProperty(MemHierarchy* hierarchy, const I18NString& name, BRNDBDatatype type) {
    RequireOwn(DimensionOf(hierarchy), "MemBuilder::AddProperty: the hierarchy is not of this cube");
    if (!hierarchy->IsParentChild())
        OVRA_INTERNAL_ERROR("MemBuilder::AddProperty: properties of a level-based hierarchy belong to a level");
    // A parent-child hierarchy's members have no level: their properties go by level name id 0.
    DeclareProperty(hierarchy, hierarchy->ParentChildProperties(), 0, name, type);
}

void MemBuilder::DeclareProperty(MemHierarchy* hierarchy, std::vector<OVRALevelProperty*>& declared,
                                 uint32_t levelNameId, const I18NString& name, BRNDBDatatype type) {
    if (type != BRNDB_STRING && type != BRNDB_DOUBLE)
        OVRA_INTERNAL_ERROR("MemBuilder::AddProperty: a property holds texts or doubles");
    // This runs before anything is allocated or added to the dimension, so a repeated name changes
    // nothing.
    for (OVRALevelProperty* property : declared)
        if (property->DimensionProperty()->GetName() == name)
            OVRA_INTERNAL_ERROR("MemBuilder::AddProperty: the members have that property already");
    OVRAReserveOneMore(declared);  // so that the append below cannot fail
    std::unique_ptr<OVRALevelProperty> property(BRN_GUARDED(new OVRALevelProperty(levelNameId, type, I18NString(), 1)));
    // The unique_ptr keeps hold of the property during this call and frees it if the call throws;
    // it lets go only once the dimension has taken the property.
    hierarchy->Dimension()->AddDimensionProperty(name, 0, property.get());
    declared.push_back(property.release());  // its dimension property owns it now
}

void MemBuilder::SetProperty(MemMember* member, const I18NString& name, const MemValue& value) {
    RequireOwn(DimensionOf(member), "MemBuilder::SetProperty: the member is not of this cube");
    MemLevel* level = member->GetMemLevel();
    auto* hierarchy = static_cast<MemHierarchy*>(member->Hierarchy().get());
    // A member without a level belongs to a parent-child hierarchy. The list chosen here is the
    // one the matching AddProperty overload filled.
    const std::vector<OVRALevelProperty*>& declared = level ? level->Properties() : hierarchy->ParentChildProperties();
    auto property = std::find_if(declared.begin(), declared.end(), [&](OVRALevelProperty* candidate) {
        return candidate->DimensionProperty()->GetName() == name;
    });
    if (property == declared.end()) OVRA_INTERNAL_ERROR("MemBuilder::SetProperty: the member has no such property");
    // Both sides are truth values: a number for a BRNDB_STRING property gives false against true,
    // a text for a BRNDB_DOUBLE one gives true against false, and both are refused.
    if (value.IsText() != ((*property)->GetDataType() == BRNDB_STRING))
        OVRA_INTERNAL_ERROR("MemBuilder::SetProperty: the value is not of the property's type");
    // The value is filed under the name index of the dimension property, not under the level
    // property or its position in the list.
    member->SetPropertyValue((*property)->DimensionProperty()->GetNameIndex(), value);
}

// --- measures and cells ------------------------------------------------------------------------------

MemMember* MemBuilder::AddMeasure(const I18NString& name, RollupType_e rollup, RollupType_e timeRollup,
                                  OVRAFormatStringType formatType, const I18NString& formatString) {
    // Once the measure dimension exists, AddMember's own name check is enough, since nothing new
    // is made ahead of it.
    if (!m_cube->GetMeasureDimension()) RequireFirstMeasureFits(name);
    // The first call also adds a dimension to the cube, so from then on SetCell expects one member
    // more.
    MemMember* member = AddMember(MeasureLevel(), name);
    auto* measure = BRN_GUARDED(new MemMeasure(member, rollup, timeRollup, formatType, formatString));
    m_cube->AddMeasure(measure);  // the cube owns it from here on, also when this fails
    // MeasureOf finds the measure through this link; without it the currency, unit and scope
    // setters would refuse the member.
    member->SetMeasure(measure);
    if (!m_cube->GetDefaultMeasure()) m_cube->SetDefaultMeasure(member);
    return member;
}

void MemBuilder::SetMeasureCurrency(MemMember* measure, const I18NString& code) {
    MeasureOf(measure, "MemBuilder::SetMeasureCurrency: not a measure of this cube")
        ->SetCurrency(m_connection->AddString(code));
}

void MemBuilder::SetMeasureUnit(MemMember* measure, const I18NString& unit) {
    MeasureOf(measure, "MemBuilder::SetMeasureUnit: not a measure of this cube")
        ->SetUnitOfMeasure(m_connection->AddString(unit));
}

void MemBuilder::SetMeasureScope(MemMember* measure, MemLevel* level) {
    static constexpr const char* OPERATION = "MemBuilder::SetMeasureScope: not a measure and a level of this cube";
    // The measure and the level are both checked, under one message, before the scope is set.
    MemMeasure* own = MeasureOf(measure, OPERATION);
    RequireOwn(DimensionOf(level), OPERATION);
    own->SetLevelScope(BRNSmartPointer<OVRALevel>(level));
}

MemMeasure* MemBuilder::MeasureOf(MemMember* member, const char* operationName) const {
    RequireOwn(DimensionOf(member), operationName);
    auto* measure = static_cast<MemMeasure*>(member->GetMeasure());
    // An ordinary member of the cube, such as a product, passes the ownership check and is refused
    // here because it carries no measure.
    if (!measure) OVRA_INTERNAL_ERROR(operationName);
    return measure;
}

void MemBuilder::RequireFirstMeasureFits(const I18NString& name) const {
    // The measure dimension is made with the first measure, so everything that could refuse
    // the measure or the dimension is checked before the dimension exists.
    const I18NString dimension = UniqueNameBelow(I18NString(), MEASURES);
    RequireFree(dimension, "MemBuilder::AddMeasure: a dimension is named like the measure dimension");
    // AddHierarchy makes the same check, but only after MakeDimension has added the measure
    // dimension, which would be too late to leave the cube unchanged.
    RequireCurrentCube("MemBuilder::AddMeasure: a query of another cube is current on the connection");
    const I18NString hierarchy = UniqueNameBelow(dimension, MEASURES);
    // The level will be "[Measures].[Measures].[Measures]", the same as a root measure named
    // "Measures". The level is not in the element table yet, so the two names are compared
    // directly instead of through RequireFree.
    if (UniqueNameBelow(hierarchy, name) == UniqueNameBelow(hierarchy, MEASURES))
        OVRA_INTERNAL_ERROR("MemBuilder::AddMeasure: the measure is named like its level");
}

MemLevel* MemBuilder::MeasureLevel() {
    BRNSmartPointer<OVRADimension> dimension = m_cube->GetMeasureDimension();
    if (dimension) return static_cast<MemLevel*>(dimension->DefaultHierarchy()->GetLevelList().front().get());
    // Measures are added without a parent, so each is a root; without MEM_MULTI_ROOT the second
    // measure would be refused.
    MemHierarchy* hierarchy = AddHierarchy(MakeDimension(MEASURES, 0, 1), MEASURES, MEM_MULTI_ROOT);
    return AddLevel(hierarchy, MEASURES);
}

void MemBuilder::SetCell(const std::vector<MemMember*>& members, const MemValue& value) {
    // The count is read on each call because it can grow: a cube with only "Product" takes one
    // member per cell, and two once it has a measure.
    const size_t dimensionCount = m_cube->GetDimensionList().size();
    if (members.size() != dimensionCount)
        OVRA_INTERNAL_ERROR("MemBuilder::SetCell: a cell takes one member of each dimension");
    std::vector<OVRAMember*> key(dimensionCount, nullptr);
    for (MemMember* member : members) {
        RequireOwn(DimensionOf(member), "MemBuilder::SetCell: the member is not of this cube");
        // The slot is a reference into the key, so the assignment below fills the key itself.
        // Placing members by dimension index is what lets callers list them in any order.
        OVRAMember*& slot = key[member->Dimension()->GetIndex()];
        // As many members as dimensions and no slot used twice means that every slot is filled
        // when the loop ends, so the key holds no null.
        if (slot) OVRA_INTERNAL_ERROR("MemBuilder::SetCell: two members of one dimension");
        slot = member;
    }
    m_cube->StoreCell(key, value);
}

// --- objects supplied whole --------------------------------------------------------------------------

MemVariable* MemBuilder::AddVariable(const MemVariableFields& fields) { return m_connection->AddVariable(fields); }

void MemBuilder::AddNamedSet(const I18NString& name, MemHierarchy* hierarchy, const I18NString& caption,
                             const I18NString& text, const std::vector<MemMember*>& members) {
    RequireOwn(DimensionOf(hierarchy), "MemBuilder::AddNamedSet: the hierarchy is not of this cube");
    if (m_cube->GetNamedSet(name)) OVRA_INTERNAL_ERROR("MemBuilder::AddNamedSet: the cube has a named set of that name");
    std::vector<OVRANamedSet*>& namedSets = m_cube->GetNamedSetList();
    OVRAReserveOneMore(namedSets);  // so that the append below cannot fail
    // The set receives smart pointers to the members, in the order given.
    std::vector<BRNSmartPointer<OVRAMember>> held(members.begin(), members.end());
    namedSets.push_back(BRN_GUARDED(new MemNamedSet(name, caption, text, hierarchy, std::move(held))));  // the cube owns it
}

void MemBuilder::AddMacro(const I18NString& name, BRNDBDatatype type, const MemValue& value) {
    if (m_cube->GetMacro(name)) OVRA_INTERNAL_ERROR("MemBuilder::AddMacro: the cube has a macro of that name");
    std::vector<OVRAMacro*>& macros = m_cube->GetMacroList();
    // Room is made before the macro is allocated, as for named sets: an append that failed to grow
    // the list would leave the new macro without an owner.
    OVRAReserveOneMore(macros);
    macros.push_back(BRN_GUARDED(new MemMacro(m_connection, name, type, value)));  // the cube owns it
}

MemUnit* MemBuilder::AddUnit(const MemUnitFields& fields) { return m_cube->AddUnit(fields); }

MemConversion* MemBuilder::AddConversion(const MemConversionFields& fields) { return m_cube->AddConversion(fields); }

// --- checks ------------------------------------------------------------------------------------------------

void MemBuilder::RequireOwn(OVRADimension* dimension, const char* operationName) const {
    // Dimensions are compared by identity, so one of the same name from another cube is refused.
    // The extra test on the pointer makes sure that null never counts as a match.
    for (const BRNSmartPointer<OVRADimension>& own : m_cube->GetDimensionList())
        if (own.get() == dimension && dimension) return;
    OVRA_INTERNAL_ERROR(operationName);
}

void MemBuilder::RequireCurrentCube(const char* operationName) const {
    if (m_connection->Cube() != m_cube) OVRA_INTERNAL_ERROR(operationName);
}

void MemBuilder::RequireFree(const I18NString& uniqueName, const char* operationName) const {
    // Dimensions, hierarchies, levels and members share one element table, so a name is taken
    // whichever kind of element holds it.
    if (m_cube->FindElement(uniqueName)) OVRA_INTERNAL_ERROR(operationName);
}
