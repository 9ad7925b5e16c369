// The row copy: edge coordinates by index or name, and stored column records.
#include "delivery/OVRARowCopy.h"

#include "core/BRNThrowable.h"
#include "delivery/OVRAMasterDataset.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"

namespace {

//! The switches a row copy takes from the host, by number.
constexpr int TAKEN_SWITCHES[] = {1, 3, 5, 6, 8, 9};

}  // namespace

OVRARowCopy::OVRARowCopy(OVRAMasterDataset* dataset, uint64_t, uint64_t value) : HXWRowCopy(dataset), m_value(value) {}

void OVRARowCopy::AddEdgeCoordinate(const I18NString& name, int32_t coordinate) {
    BRN_GUARDED(m_coordinates.emplace_back(coordinate, name));
}

void OVRARowCopy::AddColumn(const VKColumnValue& record) { BRN_GUARDED(m_columns.push_back(record)); }

// Entries are searched in the order they were added, so if a name was added twice the first
// coordinate wins.
int32_t OVRARowCopy::ProviderGetEdgeCoordinate(const I18NString& name) {
    for (const auto& [coordinate, edge] : m_coordinates)
        if (edge == name) return coordinate;
    return -1;
}

// The index counts AddEdgeCoordinate calls from 0, so the filler's call order decides which edge
// an index means.
int32_t OVRARowCopy::ProviderGetEdgeCoordinate(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= m_coordinates.size()) return -1;
    return m_coordinates[static_cast<size_t>(index)].first;
}

void OVRARowCopy::ProviderSetColumnProperties(const VKColumnValue::ColumnProperties& properties) {
    // Switch n sits in slot n - 1, so switch 8 is copied to slot 7. Switches 2, 4 and 7 are
    // skipped and keep their initial 1, 0 and 1.
    for (const int number : TAKEN_SWITCHES) m_switches.switches[number - 1] = properties.switches[number - 1];
}

void OVRARowCopy::ProviderGetColumn(int32_t index, VKColumnValue* record) {
    // The index is checked before the record is touched, so a bad index raises even for a null
    // record.
    if (index < 0 || static_cast<size_t>(index) >= m_columns.size())
        BRN_THROW_OP(HXException::CreateException(OVRAMsg::ROW_COPY_COLUMN_CODE, OVRAMsg::CATALOGUE,
                                                  OVRAMsg::RowCopyColumnMsg),
                     "OVRARowCopy::ProviderGetColumn()");
    OVRACommon::ResetColumnValue(record);
    if (record) *record = m_columns[static_cast<size_t>(index)];
}

void OVRARowCopy::ProviderGetAllColumns(std::vector<VKColumnValue*>& records) {
    // The caller's vector sets the count: with 2 stored columns and 3 entries, entries 0 and 1 are
    // filled before entry 2 raises.
    for (size_t i = 0; i < records.size(); ++i) ProviderGetColumn(static_cast<int32_t>(i), records[i]);
}
