// The measure base and the calculated measure: the answers the base gives for what the
// adapter does not replace, the parse of the format string into a property set by the
// connection's measure format parser, and the calculated measure's forwarding to its member.
#include "foundation/OVRAMeasure.h"

#include "formatting/OVRAMeasureFormatParser.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"

// --- OVRAMeasure ---------------------------------------------------------------------------------

OVRAMeasure::OVRAMeasure(int32_t rollup, int32_t timeRollup, uint32_t attributeA, uint32_t attributeB,
                         int32_t calculated, int32_t currency)
    : m_rollup(static_cast<RollupType_e>(rollup)),
      m_timeRollup(static_cast<RollupType_e>(timeRollup)),
      m_attributeA(attributeA),
      m_attributeB(attributeB),
      m_currency(currency),
      m_calculated(calculated) {}

OVRAMeasure::~OVRAMeasure() = default;

// The flag is phrased in the negative, which is easy to turn round. A measure made with rollup 1
// (sum) and time rollup 11 (last period) answers 1 for GetRollup(1) and 11 for GetRollup(0).
RollupType_e OVRAMeasure::GetRollup(int noTimeDimension) { return noTimeDimension ? m_rollup : m_timeRollup; }

uint32_t OVRAMeasure::GetNumericAttributeA() { return m_attributeA; }

uint32_t OVRAMeasure::GetNumericAttributeB() { return m_attributeB; }

int OVRAMeasure::IsCurrency() { return m_currency; }

// Answers the protected field that a derived measure fills in. OVRACalculatedMeasure overrides
// this and the unit of measure with fields of its own, so setting the protected ones has no effect
// there.
uint32_t OVRAMeasure::GetCurrencyCodeId() { return m_currencyCodeId; }

uint32_t OVRAMeasure::GetUnitOfMeasureId() { return m_unitOfMeasureId; }

int OVRAMeasure::IsCalculated() { return m_calculated; }

int OVRAMeasure::GetBooleanAttribute() { return 0; }

// Filters the virtual LevelScope() by dimension. The dimensions are compared by object identity,
// not by IsEqual, and an empty level, an empty dimension or another dimension all give the empty
// pointer.
BRNSmartPointer<OVRALevel> OVRAMeasure::LevelScope(const BRNSmartPointer<OVRADimension>& dimension) {
    BRNSmartPointer<OVRALevel> level = LevelScope();
    if (level && dimension && level->Dimension().get() == dimension.get()) return level;
    return {};
}

BRNDBDatatype OVRAMeasure::GetDataType() { return BRNDB_DOUBLE; }

int OVRAMeasure::ReservedFlag() { return 0; }

// Text and type are kept as given, with no parsing, so a malformed format string shows up only
// when UpdateFormatPropertySetId runs.
void OVRAMeasure::SetFormatString(OVRAFormatStringType type, const I18NString& text) {
    m_formatString = text;
    m_formatStringType = type;
}

// The id is assigned only from a parser's return value, which is why an exception from the parser
// leaves the old one in place. Ids refer to the format cache of the connection passed in, so
// calling this with another connection replaces the id by one of that connection.
void OVRAMeasure::UpdateFormatPropertySetId(OVRAConnection* connection) {
    if (!connection) OVRA_INTERNAL_ERROR("OVRAMeasure::UpdateFormatPropertySetId");
    OVRAMeasureFormatParser& parser = connection->GetMeasureFormatParser();
    switch (m_formatStringType) {
        case FORMAT_STRING_NAMED:
            // Asked through the virtual operation, so that an adapter's own answer is heard.
            m_formatPropertySetId = parser.ParseFormat(m_formatString, IsCurrency());
            break;
        case FORMAT_STRING_XML:
            // The currency flag reaches the parser for named formats only; XML and number patterns
            // are parsed from their text alone.
            m_formatPropertySetId = parser.ParseFormatXML(m_formatString);
            break;
        case FORMAT_STRING_ICU_NUMERIC:
            m_formatPropertySetId = parser.ParseFormatICUNumeric(m_formatString);
            break;
        // Going back to FORMAT_STRING_NONE does not restore the empty set: a measure whose parsed
        // set is 5 still answers 5 after the next update.
        default:
            break;  // no format string: the set stays what it was
    }
}

// --- OVRACalculatedMeasure ---------------------------------------------------------------------------

OVRACalculatedMeasure::OVRACalculatedMeasure(int32_t rollup, int32_t timeRollup, uint32_t attributeA,
                                             uint32_t attributeB, int32_t currency, uint32_t currencyCodeId,
                                             uint32_t unitOfMeasureId, OVRACalculatedMember* member)
    : OVRAMeasure(rollup, timeRollup, attributeA, attributeB, 1, currency),
      m_member(member),
      m_ownCurrencyCodeId(currencyCodeId),
      m_ownUnitOfMeasureId(unitOfMeasureId) {}

// Returns a reference so that the forwarding methods can call straight through. The pointer is not
// owned; it stays good because the member owns this measure and so outlives it.
OVRACalculatedMember& OVRACalculatedMeasure::RequireMember(const char* operationName) const {
    if (!m_member) OVRA_INTERNAL_ERROR(operationName);
    return *m_member;
}

// Asked of the member on each call and not copied at construction, so the measure follows what its
// member answers at that moment.
void OVRACalculatedMeasure::GetUniqueName(I18NString& out) {
    RequireMember("OVRACalculatedMeasure::GetUniqueName").GetUniqueName(out);
}

void OVRACalculatedMeasure::GetName(I18NString& out) { RequireMember("OVRACalculatedMeasure::GetName").GetName(out); }

// The member's found flag is passed on unchanged, so zero still means that there is no caption.
int OVRACalculatedMeasure::GetCaption(OVRAString& out) {
    return RequireMember("OVRACalculatedMeasure::GetCaption").GetCaption(out);
}

int OVRACalculatedMeasure::GetDescription(OVRAString& out) {
    return RequireMember("OVRACalculatedMeasure::GetDescription").GetDescription(out);
}

// Answers the null level object, not an empty pointer. The base overload that takes a dimension
// calls this one through the virtual table, so it tests the null level's dimension and also raises
// when the member or its hierarchy is missing.
BRNSmartPointer<OVRALevel> OVRACalculatedMeasure::LevelScope() {
    OVRACalculatedMember& member = RequireMember("OVRACalculatedMeasure::LevelScope");
    BRNSmartPointer<OVRAHierarchy> hierarchy = member.Hierarchy();
    if (!hierarchy) OVRA_INTERNAL_ERROR("OVRACalculatedMeasure::LevelScope");
    return hierarchy->NullLevel();
}
