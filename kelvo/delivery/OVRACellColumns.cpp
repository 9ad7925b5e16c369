// The cell iterator's columns: the current cell's value, state and data type, its format
// text and property-set id, its currency code and scale symbol from the connection's
// format cache, as the host's switches ask, and the format log line of each cell read.
#include <string>

#include "core/BRNThrowable.h"
#include "delivery/OVRACellIterator.h"
#include "delivery/OVRAPartialDataset.h"
#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAFormatLogText.h"
#include "formatting/OVRAFormatPropertyValue.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "host/TRZLogger.h"
#include "host/VKValueTypes.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

namespace {

//! The switches a cell takes from the host, by number.
constexpr int TAKEN_SWITCHES[] = {1, 2, 3, 5, 6, 8, 9};

//! 1 for the kinds a cell's value may have.
bool IsCellKind(BRNDBDatatype kind) {
    // A kind missing from this list makes ProviderGetColumn raise an internal error, so a new kind
    // of cell value has to be added here before it can be delivered.
    switch (kind) {
        case BRNDB_STRING:
        case BRNDB_SCALED_INTEGER:
        case BRNDB_DOUBLE:
        case BRNDB_DATE:
        case BRNDB_TIME:
        case BRNDB_DATETIME:
        case BRNDB_DT_INTERVAL:
        case BRNDB_YM_INTERVAL:
        case BRNDB_DATETIME_TZ: return true;
        default: return false;
    }
}

}  // namespace

// The request is merged into the switches already held: 4 and 7 are not in the list, so they keep
// their setting. Switch numbers count from 1 and the array from 0, so switch 9 is entry 8.
void OVRACellIterator::ProviderSetColumnProperties(const VKColumnValue::ColumnProperties& properties) {
    MakeCurrent();
    for (const int number : TAKEN_SWITCHES) m_switches.switches[number - 1] = properties.switches[number - 1];
}

// The cell is evaluated at most once for the whole list, because the first ProviderGetColumn
// leaves the value valid for the following ones. Records after index 0 come out null.
void OVRACellIterator::ProviderGetAllColumns(std::vector<VKColumnValue*>& records) {
    MakeCurrent();
    for (size_t i = 0; i < records.size(); ++i) ProviderGetColumn(static_cast<int32_t>(i), records[i]);
}

// The value is settled before the index is looked at, because the format text, property-set id and
// symbols below are filled from the cell's value for any index, even where the column itself is
// null.
void OVRACellIterator::ProviderGetColumn(int32_t index, VKColumnValue* record) {
    MakeCurrent();
    if (!record) OVRA_INTERNAL_ERROR("OVRACellIterator::ProviderGetColumn");
    OVRACommon::ResetColumnValue(record);
    if (m_query->GetNullContextFlag()) {
        m_value = m_query->Connection()->NullResult();
        m_valueValid = 1;
    } else if (!m_valueValid) {
        // Without a default value Step only moves and leaves the value invalid, so the evaluation
        // happens here, on the first read of the cell.
        QueryCell();
    }
    const BRNSmartPointer<OVRAResult> value = m_value;

    if (index != 0) {
        // The cell rowset has one column.
        if (m_switches.isOn(9)) record->value = nullptr;
        if (m_switches.isOn(1)) record->dataType = 0;
        record->state = RESULT_NULL;
    } else {
        if (m_switches.isOn(2)) record->field1 = 0;
        if (m_switches.isOn(3)) record->field2 = 0;
        record->state = value->GetState();
        if (record->state == RESULT_OK) {
            const BRNDBDatatype kind = value->GetResultType();
            if (!IsCellKind(kind)) OVRA_INTERNAL_ERROR("OVRARowIterator::ProviderGetColumn()");
            VKDate date;
            // A date that cannot be read, or that equals a default-constructed VKDate, is
            // delivered as an error instead of as a date.
            if (kind == BRNDB_DATE && (!value->GetValue(date) || date == VKDate())) record->state = RESULT_ERROR;
        }
        // The state is tested again because the date check may just have changed it; a cell that
        // is no longer OK gets a null value pointer and data type 0.
        if (record->state == RESULT_OK) {
            m_column.Set(value);
            if (m_switches.isOn(1)) record->dataType = m_column.GetKind();
            if (m_switches.isOn(9)) record->value = m_column.GetValuePointer();
        } else {
            if (m_switches.isOn(9)) record->value = nullptr;
            if (m_switches.isOn(1)) record->dataType = 0;
        }
    }

    OVRAConnection* connection = m_query->Connection();
    if (m_switches.isOn(6)) {
        // The record receives a pointer to this member, so the text holds until the next read with
        // switch 6 on overwrites it.
        m_formatText = connection->GetStringSet().GetString(value->GetFormat());
        record->formatText = &m_formatText;
        LogResultPropertySetId();
        const uint32_t id = value->GetPropertySetId();
        auto text = m_propertySetIds.find(id);
        // The text of each id is kept in the map, so the pointer put in the record does not refer
        // to a temporary string.
        if (text == m_propertySetIds.end()) text = BRN_GUARDED(m_propertySetIds.emplace(id, std::to_string(id))).first;
        record->propertySetIdText = text->second.c_str();
    } else {
        record->formatText = nullptr;
        record->propertySetIdText = nullptr;
    }

    // The property set is looked up only when a switch asks for what it holds.
    const OVRAFormatCache::PropertySetPtr set =
        m_switches.isOn(5) || m_switches.isOn(8) ? connection->GetFormatCache().GetPropertySet(value->GetPropertySetId())
                                                 : nullptr;
    // The symbol stays null when the switch is off, when no property set is found, or when the set
    // has no currency code and its format is not the currency one.
    record->currencySymbol = nullptr;
    if (m_switches.isOn(5) && set) {
        // The property holds the currency's code, which is what the host shows as its symbol.
        const auto currency = set->GetPropertyValue(VOSKI18Nres::getString(OVRAStr::CurrencyCodeProperty));
        if (currency) {
            m_currencySymbol = currency->GetStringValue();
            record->currencySymbol = &m_currencySymbol;
        } else if (set->GetFormatType() == OVRAFormat::CURRENCY_FORMAT) {
            // A currency format without a code gives a pointer to the empty-text resource, which
            // the host can tell from the null pointer of a cell that is not a currency.
            m_currencySymbol = VOSKI18Nres::getString(OVRAStr::EmptyText);
            record->currencySymbol = &m_currencySymbol;
        }
    }
    record->scaleSymbol = nullptr;
    if (m_switches.isOn(8) && set) {
        const auto scale = set->GetPropertyValue(VOSKI18Nres::getString(OVRAStr::ScaleSymbolProperty));
        if (scale) {
            m_scaleSymbol = VOSKI18Nres::getString(OVRAStr::EmptyText);
            m_scaleSymbol += scale->GetStringValue();
            record->scaleSymbol = &m_scaleSymbol;
        }
    }
}

void OVRACellIterator::LogResultPropertySetId() {
    const BRNSmartPointer<TRZLogger> logger = OVRACommon::GetFormatLogger();
    if (!logger || !logger->isOn() || !m_value) return;
    if (!m_value->Connection()) OVRA_INTERNAL_ERROR("OVRACellIterator::LogResultPropertySetId");
    OVRAFormat::LogText line("Cell { ");
    // The bound takes in index m_edgeCount, one past the cell's edges, for which
    // ProviderGetEdgeCoordinate answers 0. With two edges at tuples 3 and 5 the line starts "Cell
    // { 3 5 0 }".
    for (uint32_t e = 0; e <= m_edgeCount; ++e)
        line += OVRAFormat::LogText("%1 ", {std::to_string(GetEdgeCoordinate(static_cast<int32_t>(e))).c_str()});
    line += OVRAFormat::LogText("} has property set id %1 ", {std::to_string(m_value->GetPropertySetId()).c_str()});
    OVRACommon::LogFormattingEvent(line, m_value->Connection());
}
