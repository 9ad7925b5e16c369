// The answers about objects the adapter supplies whole: the connection's variables, the
// cube's named sets, macros, units and unit conversions, and the names of the alias tables.
// Each looks the cube up first, also where it lists nothing of the cube. Variables, units
// and conversions are kept between the pages of a request: a refreshed request empties the
// kept list before the adapter fills it, so that a refresh never repeats a row nor keeps one
// an earlier filter chose. Named sets and macros are read from the cube at every call, and
// the alias table names live for one call. Like the other answers, these list the objects of
// the connection's cube; without one they list nothing.
#include <cstdint>
#include <vector>

#include "delivery/OVRAMetadataQuery.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAConversion.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMacro.h"
#include "foundation/OVRANamedSet.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "foundation/OVRAUnit.h"
#include "foundation/OVRAVariable.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The word of `code` in `words`; a code outside them is the internal error of the variable
//! answer.
template <size_t N>
const I18NString& VariableWord(int32_t code, const uint32_t (&words)[N]) {
    if (code < 0 || static_cast<size_t>(code) >= N) OVRA_INTERNAL_ERROR("OVRAMetadataQuery::GetVariableMetadata");
    return Text(words[code]);
}

//! The type word of a macro's data type: this answer's own mapping, coarser than the one
//! of the other answers.
uint32_t MacroTypeWord(BRNDBDatatype type) {
    switch (static_cast<int32_t>(type)) {
        case 1: return OVRAStr::TextTypeWord;
        case 6: return OVRAStr::IntegerTypeWord;
        case 8: return OVRAStr::TypeWord8;
        case 10: case 11: return OVRAStr::FloatTypeWord;
        default: return OVRAStr::TypeWord22;
    }
}

}  // namespace

// --- variables ----------------------------------------------------------------------------------

void OVRAMetadataQuery::GetVariableMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                            const I18NString& schema, const I18NString& cube) {
    FindCube(catalog, schema, cube);
    if (GetRefreshFlag()) {
        m_variableList.clear();
        m_connection->GetVariableList(m_variableList);
    }
    static const std::vector<uint32_t> words = {
        OVRAStr::VariableNameAttr,  OVRAStr::CaptionAttr,       OVRAStr::VariableTextAttrA,
        OVRAStr::VariableTextAttrB, OVRAStr::VariableTypeAttr,  OVRAStr::VariableFlagAttr,
        OVRAStr::DataTypeAttr,      OVRAStr::VariableKindAttr,  OVRAStr::VariableTextAttrC,
        OVRAStr::VariableTextAttrD, OVRAStr::VariableTextAttrE, OVRAStr::VariableTextAttrF};
    static constexpr uint32_t types[] = {OVRAStr::VariableTypeWordA, OVRAStr::VariableTypeWordB,
                                         OVRAStr::VariableTypeWordC, OVRAStr::VariableTypeWordD};
    static constexpr uint32_t flags[] = {OVRAStr::VariableFlagWordA, OVRAStr::VariableFlagWordB};
    static constexpr uint32_t dataTypes[] = {OVRAStr::IntegerTypeWord, OVRAStr::TypeWord8, OVRAStr::FloatTypeWord,
                                             OVRAStr::TextTypeWord};
    static constexpr uint32_t kinds[] = {OVRAStr::VariableKindWordA, OVRAStr::VariableKindWordB,
                                         OVRAStr::VariableKindWordC};
    ForEachOnPage(m_variableList, [&](OVRAVariable& variable) {
        AppendRow(parent, words, [&](uint32_t word, I18NString& value) {
            switch (word) {
                case OVRAStr::VariableNameAttr: value = variable.GetName(); break;
                case OVRAStr::CaptionAttr: value = variable.GetCaption(); break;
                case OVRAStr::VariableTextAttrA: value = variable.GetTextA(); break;
                case OVRAStr::VariableTextAttrB: value = variable.GetTextB(); break;
                case OVRAStr::VariableTypeAttr: value = VariableWord(variable.GetType(), types); break;
                case OVRAStr::VariableFlagAttr: value = VariableWord(variable.GetFlag(), flags); break;
                case OVRAStr::DataTypeAttr: value = VariableWord(variable.GetDataType(), dataTypes); break;
                case OVRAStr::VariableKindAttr: value = VariableWord(variable.GetKind(), kinds); break;
                // The fourth text repeats the third: rows have always carried it so.
                case OVRAStr::VariableTextAttrC: case OVRAStr::VariableTextAttrD: value = variable.GetTextC(); break;
                case OVRAStr::VariableTextAttrE: value = variable.GetTextE(); break;
                default: value = variable.GetTextF(); break;
            }
        });
    });
}

// --- named sets and macros ----------------------------------------------------------------------

void OVRAMetadataQuery::GetNamedSetMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                            const I18NString& schema, const I18NString& cube) {
    FindCube(catalog, schema, cube);
    static const std::vector<OVRANamedSet*> none;
    OVRACube* listed = m_connection->Cube();
    const std::vector<OVRANamedSet*>& namedSets = listed ? listed->GetNamedSetList() : none;
    static const std::vector<uint32_t> words = {OVRAStr::NamedSetNameAttr,      OVRAStr::CaptionAttr,
                                                OVRAStr::NamedSetTextAttr,      OVRAStr::NamedSetDimensionAttr,
                                                OVRAStr::EmptyValueAttr,        OVRAStr::HierarchyRequest};
    ForEachOnPage(namedSets, [&](OVRANamedSet& namedSet) {
        AppendRow(parent, words, [&](uint32_t word, I18NString& value) {
            switch (word) {
                case OVRAStr::NamedSetNameAttr: value = namedSet.GetName(); break;
                case OVRAStr::CaptionAttr: namedSet.GetCaption(value); break;
                case OVRAStr::NamedSetTextAttr: namedSet.GetText(value); break;
                case OVRAStr::NamedSetDimensionAttr: namedSet.GetDimension()->GetUniqueName(value); break;
                case OVRAStr::EmptyValueAttr: value = Text(OVRAStr::EmptyText); break;
                default: namedSet.GetHierarchy()->GetUniqueName(value); break;
            }
        });
    });
}

void OVRAMetadataQuery::GetMacroMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                         const I18NString& schema, const I18NString& cube) {
    FindCube(catalog, schema, cube);
    static const std::vector<OVRAMacro*> none;
    OVRACube* listed = m_connection->Cube();
    const std::vector<OVRAMacro*>& macros = listed ? listed->GetMacroList() : none;
    static const std::vector<uint32_t> words = {OVRAStr::MacroNameAttr, OVRAStr::MacroTypeAttr};
    ForEachOnPage(macros, [&](OVRAMacro& macro) {
        AppendRow(parent, words, [&](uint32_t word, I18NString& value) {
            value = word == OVRAStr::MacroNameAttr ? macro.GetName() : Text(MacroTypeWord(macro.GetDataType()));
        });
    });
}

// --- units and conversions ----------------------------------------------------------------------

void OVRAMetadataQuery::GetUnitMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                        const I18NString& schema, const I18NString& cube) {
    FindCube(catalog, schema, cube);
    // The filter is the first part of the unique name the constraint holds; a malformed one
    // is refused before the adapter sees it.
    I18NString filter, constraint;
    if (VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::UnitNameAttr), constraint)) {
        int position = 0;
        OVRACommon::GetNextComponent(constraint, position, filter, nullptr, nullptr, 1);
    }
    if (GetRefreshFlag()) {
        m_unitList.clear();
        if (OVRACube* listed = m_connection->Cube()) listed->GetUnitList(m_unitList, filter);
    }
    static const std::vector<uint32_t> words = {OVRAStr::UnitNameAttr, OVRAStr::CaptionAttr, OVRAStr::UnitTextAttr,
                                                OVRAStr::DescriptionAttr};
    OVRAString text(m_connection);
    ForEachOnPage(m_unitList, [&](OVRAUnit& unit) {
        AppendRow(parent, words, [&](uint32_t word, I18NString& value) {
            switch (word) {
                case OVRAStr::UnitNameAttr: unit.GetName(value); break;
                case OVRAStr::CaptionAttr: text = value; unit.GetCaption(text); value = text.str(); break;
                case OVRAStr::UnitTextAttr: value = unit.GetUnitText(); break;
                default: text = value; unit.GetDescription(text); value = text.str(); break;
            }
        });
    });
}

void OVRAMetadataQuery::GetConversionMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                              const I18NString& schema, const I18NString& cube) {
    FindCube(catalog, schema, cube);
    I18NString source, target, name;
    VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::ConversionSourceAttr), source);
    VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::ConversionTargetAttr), target);
    VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::ConversionNameAttr), name);
    if (GetRefreshFlag()) {
        m_conversionList.clear();
        if (OVRACube* listed = m_connection->Cube()) listed->GetConversionList(m_conversionList, source, target, name);
    }
    static const std::vector<uint32_t> words = {
        OVRAStr::ConversionNameAttr,  OVRAStr::CaptionAttr,         OVRAStr::ConversionSourceAttr,
        OVRAStr::ConversionTargetAttr, OVRAStr::ConversionTextAttrA, OVRAStr::ConversionTextAttrB,
        OVRAStr::DescriptionAttr,     OVRAStr::ConversionFlagAttr};
    OVRAString text(m_connection);
    ForEachOnPage(m_conversionList, [&](OVRAConversion& conversion) {
        AppendRow(parent, words, [&](uint32_t word, I18NString& value) {
            switch (word) {
                case OVRAStr::ConversionNameAttr: value = conversion.GetName(); break;
                case OVRAStr::CaptionAttr: text = value; conversion.GetCaption(text); value = text.str(); break;
                case OVRAStr::ConversionSourceAttr: value = conversion.GetSource(); break;
                case OVRAStr::ConversionTargetAttr: value = conversion.GetTarget(); break;
                case OVRAStr::ConversionTextAttrA: value = conversion.GetTextA(); break;
                case OVRAStr::ConversionTextAttrB: value = conversion.GetTextB(); break;
                case OVRAStr::DescriptionAttr:
                    text = value;
                    conversion.GetDescription(text);
                    value = text.str();
                    break;
                default: SetBooleanText(conversion.GetFlag(), value); break;
            }
        });
    });
}

// --- alias tables ---------------------------------------------------------------------------------

void OVRAMetadataQuery::GetAliasTableMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                              const I18NString& schema, const I18NString& cube) {
    FindCube(catalog, schema, cube);
    // No paging here: every name is listed once per request of the name attribute.
    static const std::vector<uint32_t> words = {OVRAStr::AliasTableNameAttr};
    for (const I18NString& requested : GetRequestedProperties()) {
        if (requested != Text(OVRAStr::AliasTableNameAttr)) continue;
        std::vector<I18NString> names;
        GetAliasTable()->GetNameMetadata(names);
        for (const I18NString& name : names)
            AppendRow(parent, words, [&](uint32_t, I18NString& value) { value = name; });
    }
}
