// The measure, measure-scope and attribute answers of the metadata query. The measure answer
// lists the cube's measures, or the measures behind the members of the measure dimension a
// request selects; the measure-scope answer lists, for each measure and each dimension, the
// level the measure applies to; the attribute answer lists the properties of the levels
// and dimensions a request narrows down, then the connection's default properties.
//
// Every constraint a request gives must resolve: one that names nothing raises -5050057
// before any list is read. On a refresh each kept list these answers fill is emptied
// first, so a pooled metadata query never repeats rows of an earlier request.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "delivery/OVRAMetadataQuery.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The list length the measure answer asks member sets for: no limit.
constexpr uint32_t ALL_MEMBERS = 0x7fffffff;

//! The word of a rollup type; a value without a word of its own gets the word of 0.
uint32_t RollupWord(RollupType_e rollup) {
    // The switch works on the raw number, so values outside the listed cases are legal input. 6
    // and 7 share RollupWord6, while 9, 15 or a negative number reach the default and get
    // RollupWord0.
    switch (static_cast<int32_t>(rollup)) {
        case 1: return OVRAStr::RollupWord1;
        case 2: return OVRAStr::RollupWord2;
        case 3: return OVRAStr::RollupWord3;
        case 4: return OVRAStr::RollupWord4;
        case 5: return OVRAStr::RollupWord5;
        case 6: case 7: return OVRAStr::RollupWord6;
        case 8: return OVRAStr::RollupWord8;
        case 10: return OVRAStr::RollupWord10;
        case 11: return OVRAStr::RollupWord11;
        case 12: return OVRAStr::RollupWord12;
        case 13: return OVRAStr::RollupWord13;
        case 14: return OVRAStr::RollupWord14;
        default: return OVRAStr::RollupWord0;
    }
}

//! Writes `number` as a signed decimal ("%d") into `out`.
void SetSignedText(uint32_t number, I18NString& out) {
    // Sixteen characters hold the longest result, "-2147483648", which takes 12 with its
    // terminator. The cast makes the upper half of the unsigned range negative, so 0xFFFFFFFF is
    // written as "-1".
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(number));
    out = I18NString(text);
}

}  // namespace

// --- measure answer ------------------------------------------------------------------------------------

void OVRAMetadataQuery::GetMeasureMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                           const I18NString& schema, const I18NString& cube) {
    static constexpr const char* OPERATION = "OVRAMetadataQuery::GetMeasureMetadata";
    FindCube(catalog, schema, cube);
    const ResolvedConstraints resolved = ResolveConstraints(RESOLVE_MEMBER, MEASURE_RULES);
    I18NString operatorText;
    VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::TreeOperatorConstraint), operatorText);
    const uint32_t treeOperator = VOSKUtils::DecodeTreeOperator(operatorText);
    // A tree operator picks relatives of one member, so a request that gives one without resolving
    // a member has no starting point and is refused. An operator of 0 passes with or without a
    // member.
    if (treeOperator && !resolved.member) ConstraintError(OPERATION);

    // Without a refresh the measures kept from the earlier call are paged again, unless
    // SupportMemberMetadataUpdate() answers 1, which forces a rebuild at each call. Both lists are
    // emptied together because the member list is a stage on the way to the measure list.
    if (GetRefreshFlag() || SupportMemberMetadataUpdate() == 1) {
        m_memberList.clear();
        m_measureList.clear();
        // A request that resolved no element is treated as ANY_ELEMENT and so ends in the last
        // branch, which takes the cube's own measure list.
        const ElementType type = resolved.element ? resolved.element->GetType() : ANY_ELEMENT;
        if (type == MEMBER_ELEMENT) {
            // Neither limit cuts the list here, because paging happens later, over the measures.
            // With an operator of 0 AppendRelatives adds just the member itself.
            AppendRelatives(resolved.member, treeOperator, ALL_MEMBERS, ALL_MEMBERS);
        } else if (type == LEVEL_ELEMENT) {
            OVRALevel& level = *resolved.element->LevelPtr();
            // A level constraint inside a parent-child hierarchy ends in the constraint error,
            // before a member of that level is read.
            if (level.Hierarchy()->IsParentChild()) ConstraintError(OPERATION);
            level.MemberSet(m_memberList, ALL_MEMBERS);
        } else if (type == DEPTH_ELEMENT) {
            resolved.element->DepthPtr()->MemberSet(m_memberList, ALL_MEMBERS);
        } else {
            // This assigns instead of appending. The member list is still empty on this path, so
            // the loop below adds nothing and the cube's list stays as it is.
            m_measureList = m_connection->Cube()->GetMeasureList();
        }
        for (const BRNSmartPointer<OVRAMember>& member : m_memberList) {
            OVRAMeasure* measure = member->GetMeasure();
            // One selected member without a measure behind it fails the whole request; it is not
            // skipped. Otherwise the measures come out in the order of the member list.
            if (!measure) ConstraintError(OPERATION);
            m_measureList.push_back(measure);
        }
    }

    // A word added to this list needs its own case in MeasureValue too, since the default there
    // answers with the measure's boolean attribute.
    static const std::vector<uint32_t> words = {
        OVRAStr::MeasureUniqueNameAttr, OVRAStr::MeasureNameAttr,    OVRAStr::CaptionAttr,
        OVRAStr::RollupAttr,            OVRAStr::TimeRollupAttr,     OVRAStr::DataTypeAttr,
        OVRAStr::MeasureNumberAttrA,    OVRAStr::MeasureNumberAttrB, OVRAStr::DescriptionAttr,
        OVRAStr::CurrencyMeasureAttr,   OVRAStr::CurrencyCodeAttr,   OVRAStr::EmptyValueAttr,
        OVRAStr::MeasureFlagAttr};
    OVRAString value(m_connection);
    ForEachOnPage(m_measureList, [&](OVRAMeasure& measure) {
        BRNIDOM_Element row = AppendRow(parent, words, [&](uint32_t word, I18NString& text) {
            // The one OVRAString is reused for each word of each row. Loading it with the text
            // handed in keeps the previous word's value from showing through when a getter leaves
            // it untouched.
            value = text;
            MeasureValue(measure, word, value);
            text = static_cast<I18NString&>(value);
        });
        AppendOtherCaptions(row, [&](std::map<I18NString, I18NString>& captions) {
            GetAliasTable()->GetRequestedCaptions(&measure, captions);
        });
    });
}

// Fills in the value of one word for one measure and is called back by GetMeasureMetadata while a
// row is built. The caller copies `value` into the row's text afterwards, so nothing is written to
// the document here.
void OVRAMetadataQuery::MeasureValue(OVRAMeasure& measure, uint32_t word, OVRAString& value) {
    switch (word) {
        case OVRAStr::MeasureUniqueNameAttr: measure.GetUniqueName(value); break;
        case OVRAStr::MeasureNameAttr: measure.GetName(value); break;
        case OVRAStr::CaptionAttr: GetAliasTable()->GetRunLocaleCaption(&measure, value); break;
        // The argument of GetRollup selects which of the measure's two rollups is read: 1 for this
        // word, 0 for the time rollup below. Swapping them would exchange the two answers without
        // an error.
        case OVRAStr::RollupAttr: value = Text(RollupWord(measure.GetRollup(1))); break;
        case OVRAStr::TimeRollupAttr: value = Text(RollupWord(measure.GetRollup(0))); break;
        case OVRAStr::DataTypeAttr: ConvertDataType(measure.GetDataType(), value); break;
        case OVRAStr::MeasureNumberAttrA: SetSignedText(measure.GetNumericAttributeA(), value); break;
        case OVRAStr::MeasureNumberAttrB: SetSignedText(measure.GetNumericAttributeB(), value); break;
        case OVRAStr::DescriptionAttr: measure.GetDescription(value); break;
        case OVRAStr::CurrencyMeasureAttr:
            // For a currency measure the answer is the name of the currency code attribute, not a
            // code or a yes/no word. The code itself is answered under CurrencyCodeAttr.
            value = Text(measure.IsCurrency() ? OVRAStr::CurrencyCodeAttr : OVRAStr::EmptyText);
            break;
        case OVRAStr::CurrencyCodeAttr:
            // The measure holds an id and not the text, so the code is looked up in the
            // connection's string set.
            value = m_connection->GetStringSet().GetString(measure.GetCurrencyCodeId());
            break;
        case OVRAStr::EmptyValueAttr: value = Text(OVRAStr::EmptyText); break;
        // Of the words listed in GetMeasureMetadata, MeasureFlagAttr alone has no case and lands
        // here.
        default: SetBooleanText(measure.GetBooleanAttribute(), value); break;
    }
}

// --- measure-scope answer ------------------------------------------------------------------------------

void OVRAMetadataQuery::GetMeasureScope(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                        const I18NString& schema, const I18NString& cube) {
    FindCube(catalog, schema, cube);
    if (GetRefreshFlag()) {
        m_measureList.clear();
        m_dimensionList.clear();
        bool present = false;
        I18NString text;
        const BRNSmartPointer<OVRAElement> named =
            ParseConstraint(OVRAStr::MeasureUniqueNameAttr, MEMBER_MASK, present, text);
        if (present) {
            // `present` tells a constraint that was not given from one that names nothing. A given
            // one must resolve to a member; an absent one leads to the cube's whole measure list.
            if (!named || named->GetType() != MEMBER_ELEMENT) ConstraintError("OVRAMetadataQuery::GetMeasureScope");
            OVRAMeasure* measure = named->MemberPtr()->GetMeasure();
            // A member without a measure leaves the list empty, so the answer has no rows. The
            // measure answer treats the same situation as a constraint error.
            if (measure) m_measureList.push_back(measure);
        } else {
            m_measureList = m_connection->Cube()->GetMeasureList();
        }
        GetDimensionList(m_dimensionList);
    }

    // No row limit becomes the number of measure and dimension pairs, the most rows the loops can
    // write: 3 measures and 4 dimensions give 12. The step is needed because the loop below would
    // take a limit of 0 as a full page and return at once.
    if (GetRowLimit() == 0) SetRowLimit(static_cast<uint32_t>(m_measureList.size() * m_dimensionList.size()));
    static const std::vector<uint32_t> words = {OVRAStr::MeasureUniqueNameAttr, OVRAStr::ScopeReservedAttr,
                                                OVRAStr::DimensionUniqueNameAttr, OVRAStr::LevelUniqueNameAttr};
    OVRAString value(m_connection);
    // The first row counts rows that would be written, not pairs visited. With a first row of 2
    // and a limit of 3, the first two pairs that have a level are passed over and the next three
    // are written.
    uint32_t toSkip = GetFirstRow(), written = 0;
    for (OVRAMeasure* measure : m_measureList) {
        for (const BRNSmartPointer<OVRADimension>& dimension : m_dimensionList) {
            if (written >= GetRowLimit()) return;
            // The measure dimension itself and dimensions without a scope level for this measure
            // are left out before `toSkip` is touched, so they use up no position of the page.
            if (dimension->IsMeasure()) continue;
            const BRNSmartPointer<OVRALevel> level = measure->LevelScope(dimension);
            if (!level) continue;
            if (toSkip > 0) {
                --toSkip;
                continue;
            }
            // Levels are compared by object identity. A measure that applies down to the lowest
            // level is reported without a level name, so a name in the row marks a scope that ends
            // higher up.
            const bool lowest = level.get() == dimension->GetLowestLevel().get();
            AppendRowOptional(parent, words, [&](uint32_t word, I18NString& text) {
                value = text;
                switch (word) {
                    case OVRAStr::MeasureUniqueNameAttr: measure->GetUniqueName(value); break;
                    // Nothing is set for this word, so the text handed in goes back unchanged.
                    case OVRAStr::ScopeReservedAttr: break;
                    case OVRAStr::DimensionUniqueNameAttr: dimension->GetUniqueName(value); break;
                    default:
                        if (lowest) return false;
                        level->GetUniqueName(value);
                        break;
                }
                text = static_cast<I18NString&>(value);
                return true;
            });
            ++written;
        }
    }
}

// --- attribute answer ----------------------------------------------------------------------------------

void OVRAMetadataQuery::GetAttributeMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                             const I18NString& schema, const I18NString& cube) {
    static constexpr const char* OPERATION = "OVRAMetadataQuery::GetAttributeMetadata";
    FindCube(catalog, schema, cube);
    // Not const, unlike in the measure answer, because a property constraint may supply the
    // missing element below.
    ResolvedConstraints resolved = ResolveConstraints(RESOLVE_LEVEL);
    OVRAProperty* property = nullptr;
    I18NString text;
    if (VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::PropertyUniqueNameAttr), text)) {
        property = m_connection->ParsePropertyName(text, 0);
        if (!property) ConstraintError(OPERATION);
        // A property given alone narrows the answer to its own dimension. Given with other
        // constraints, it must fit the dimension and level they resolved to, or the request is
        // refused. The element set here also reaches the business key caption further down.
        if (!resolved.element)
            resolved.element = property->Dimension();
        else if (!property->CheckConstraints(resolved.dimension, resolved.level))
            ConstraintError(OPERATION);
    }

    if (GetRefreshFlag()) {
        // The two lists run in parallel: the level at a position belongs to the property at the
        // same position. They must be emptied and filled together.
        m_propertyList.clear();
        m_levelList.clear();
        CollectProperties(resolved.element, property);
    }

    // The loop below reads a limit of 0 as no rows, so an unpaged request gets the length of the
    // list as its limit.
    if (GetRowLimit() == 0 && GetFirstRow() == 0) SetRowLimit(static_cast<uint32_t>(m_propertyList.size()));
    // One position indexes both lists in the loop below. A property added without its level would
    // shift the later pairs and read past the end of the level list, so unequal lengths stop the
    // answer here.
    if (m_propertyList.size() != m_levelList.size()) OVRA_INTERNAL_ERROR(OPERATION);
    static const std::vector<uint32_t> words = {
        OVRAStr::DimensionUniqueNameAttr, OVRAStr::HierarchyUniqueNameAttr, OVRAStr::LevelUniqueNameAttr,
        OVRAStr::PropertyUniqueNameAttr,  OVRAStr::PropertyNameAttr,        OVRAStr::CaptionAttr,
        OVRAStr::DataTypeAttr,            OVRAStr::DescriptionAttr,         OVRAStr::PropertyRoleAttr};
    OVRAString value(m_connection);
    uint32_t written = 0;
    for (size_t position = GetFirstRow(); position < m_propertyList.size() && written < GetRowLimit(); ++position) {
        OVRAProperty* listed = m_propertyList[position];
        const BRNSmartPointer<OVRALevel>& level = m_levelList[position];
        BRNIDOM_Element row = AppendRowOptional(parent, words, [&](uint32_t word, I18NString& out) {
            value = out;
            switch (word) {
                case OVRAStr::DimensionUniqueNameAttr:
                    // CollectProperties can store a null level when the default hierarchy has no
                    // level at position 0. Such a row gets no dimension name, and its hierarchy
                    // word keeps the text handed in.
                    if (!level) return false;
                    level->Dimension()->GetUniqueName(value);
                    break;
                case OVRAStr::HierarchyUniqueNameAttr:
                    if (level && level->Hierarchy()) level->Hierarchy()->GetUniqueName(value);
                    break;
                case OVRAStr::LevelUniqueNameAttr:
                    // The placeholder level of a parent-child hierarchy has no name to give.
                    if (!level || !level->IsValid()) return false;
                    level->GetUniqueName(value);
                    break;
                case OVRAStr::CaptionAttr: GetAliasTable()->GetRunLocaleCaption(listed, level, value); break;
                default: PropertyValue(*listed, level, word, value); break;
            }
            out = static_cast<I18NString&>(value);
            return true;
        });
        AppendOtherCaptions(row, [&](std::map<I18NString, I18NString>& captions) {
            GetAliasTable()->GetRequestedCaptions(listed, captions);
        });
        ++written;
    }

    if (GetRefreshFlag()) {
        m_defaultPropertyList.clear();
        m_connection->GetDefaultProperties(m_defaultPropertyList);
    }
    // Extends a limit that has been used up so that the default properties still fit. An unpaged
    // request with 5 listed properties and 3 defaults has a limit of 5 and 5 rows written; the
    // limit becomes 8 and the 3 defaults follow.
    if (written == GetRowLimit()) SetRowLimit(GetRowLimit() + static_cast<uint32_t>(m_defaultPropertyList.size()));
    for (size_t position = 0; position < m_defaultPropertyList.size() && written < GetRowLimit(); ++position) {
        OVRAProperty& defaultProperty = *m_defaultPropertyList[position];
        AppendRowOptional(parent, words, [&](uint32_t word, I18NString& out) {
            value = out;
            switch (word) {
                case OVRAStr::DimensionUniqueNameAttr:
                case OVRAStr::HierarchyUniqueNameAttr:
                // Default properties come from the connection and are tied to no level, so the
                // three words that place a property in the cube are declined.
                case OVRAStr::LevelUniqueNameAttr: return false;
                case OVRAStr::CaptionAttr:
                    // The business key property takes its caption from the resolved element, which
                    // may be null when the request narrowed nothing down. Other defaults use their
                    // own name, asked for without a level.
                    if (defaultProperty.GetRole() == Text(OVRAStr::BusinessKeyRoleWord))
                        m_connection->GetBusinessKeyName(resolved.element, value);
                    else
                        defaultProperty.GetName(BRNSmartPointer<OVRALevel>(), value);
                    break;
                default: PropertyValue(defaultProperty, BRNSmartPointer<OVRALevel>(), word, value); break;
            }
            out = static_cast<I18NString&>(value);
            return true;
        });
        ++written;
    }
}

// Fills the property and level lists in step, for one level, one hierarchy, one dimension or, for
// other elements and for none, the dimensions GetDimensionList gives. Dimension properties and
// those of parent-child hierarchies are added first; the levels gathered in `toScan` add theirs at
// the end. The caller empties both lists beforehand.
void OVRAMetadataQuery::CollectProperties(const BRNSmartPointer<OVRAElement>& element, OVRAProperty* property) {
    std::vector<BRNSmartPointer<OVRALevel>> toScan;
    const ElementType type = element ? element->GetType() : ANY_ELEMENT;
    if (type == LEVEL_ELEMENT) {
        toScan.emplace_back(element->LevelPtr());
    } else {
        m_hierarchyList.clear();
        if (type == HIERARCHY_ELEMENT) {
            // A hierarchy constraint skips the dimension loop, so properties of the dimension are
            // not listed with its first level here.
            m_hierarchyList.emplace_back(element->HierarchyPtr());
        } else {
            m_dimensionList.clear();
            if (type == DIMENSION_ELEMENT)
                m_dimensionList.emplace_back(element->DimensionPtr());
            else
                GetDimensionList(m_dimensionList);
            for (const BRNSmartPointer<OVRADimension>& dimension : m_dimensionList) {
                for (OVRADimensionProperty* dimensionProperty : dimension->GetDimensionPropertyList()) {
                    // A dimension property is listed when at least one of its level properties has
                    // both visibility flags set. One with no level properties stays hidden.
                    bool shown = false;
                    for (OVRALevelProperty* levelProperty : dimensionProperty->GetLevelPropertyList())
                        shown = shown || (levelProperty->GetVisible() && levelProperty->GetVisibleDimensionProperty());
                    if (!shown) continue;
                    const BRNSmartPointer<OVRAHierarchy> hierarchy = dimension->DefaultHierarchy();
                    m_propertyList.push_back(dimensionProperty);
                    if (hierarchy->IsParentChild()) {
                        // Each property pushed above needs one entry here. A parent-child
                        // hierarchy supplies its placeholder level, other hierarchies their first
                        // level, and a null pointer fills the place when there is no first level.
                        m_levelList.push_back(hierarchy->NullLevel());
                    } else {
                        const BRNSmartPointer<OVRAElement> first = hierarchy->Levels(0);
                        m_levelList.emplace_back(first ? first->LevelPtr() : nullptr);
                    }
                }
                // The hierarchies of the dimensions gather in one list, emptied once before the
                // loop, and are worked through after it.
                dimension->GetHierarchyList(m_hierarchyList);
            }
        }
        for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : m_hierarchyList) {
            if (!hierarchy->IsParentChild()) {
                // The levels of an ordinary hierarchy are just noted here and have their
                // properties read in the last loop. Parent-child hierarchies never reach `toScan`;
                // their properties are taken from the dimension below.
                hierarchy->GetLevelList(toScan);
                continue;
            }
            for (OVRADimensionProperty* dimensionProperty : hierarchy->Dimension()->GetDimensionPropertyList()) {
                for (OVRALevelProperty* levelProperty : dimensionProperty->GetLevelPropertyList()) {
                    // The first visible level property decides alone. If its level name index is
                    // 0, the dimension property is listed with the placeholder level; with another
                    // index it is not, and the break ends the search either way.
                    if (!levelProperty->GetVisible()) continue;
                    if (levelProperty->GetLevelNameIndex() == 0) {
                        m_propertyList.push_back(dimensionProperty);
                        m_levelList.push_back(hierarchy->NullLevel());
                    }
                    break;
                }
            }
        }
    }
    for (const BRNSmartPointer<OVRALevel>& level : toScan) {
        const size_t before = m_propertyList.size();
        level->GetPropertyList(m_propertyList, property);
        // GetPropertyList adds a number of properties known only afterwards, so the level is
        // repeated by the growth of the list: from 4 to 7 properties means three copies. This
        // keeps both lists the same length.
        m_levelList.insert(m_levelList.end(), m_propertyList.size() - before, level);
    }
}

// Answers the words that listed and default properties have in common. Callers handle the
// dimension, hierarchy, level and caption words themselves, because those differ between the two.
// Default properties pass an empty level pointer.
void OVRAMetadataQuery::PropertyValue(OVRAProperty& property, const BRNSmartPointer<OVRALevel>& level, uint32_t word,
                                      OVRAString& value) {
    switch (word) {
        case OVRAStr::PropertyUniqueNameAttr: property.GetUniqueName(value); break;
        case OVRAStr::PropertyNameAttr: property.GetName(level, value); break;
        case OVRAStr::DataTypeAttr: ConvertDataType(property.GetDataType(), value); break;
        case OVRAStr::DescriptionAttr: value = Text(OVRAStr::EmptyText); break;
        // The role is the one remaining word of the attribute answer's list, so a new word without
        // a case would be answered with the role.
        default: value = property.GetRole(); break;
    }
}
