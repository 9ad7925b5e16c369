// OVRARowCopy: a detached copy of an iterator row: the row's coordinate on each edge and
// its column records, read back after the iterator has moved on. The toolkit's iterators
// keep the host's own row copy, so nothing in the toolkit makes one; an adapter that
// copies rows itself fills one through AddEdgeCoordinate and AddColumn.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/I18NString.h"
#include "host/HXWRowCopy.h"
#include "host/VKColumnValue.h"

class OVRAMasterDataset;

//! A detached copy of one row.
class OVRARowCopy : public HXWRowCopy {
public:
    //! A copy of a row of `dataset`; `unused` is not read; `value` is kept.
    OVRARowCopy(OVRAMasterDataset* dataset, uint64_t unused, uint64_t value);

    int ReservedOperation() override { return 0; }

    //! Appends the row's coordinate on the edge named `name`.
    void AddEdgeCoordinate(const I18NString& name, int32_t coordinate);
    //! Appends a copy of a column record of the row.
    void AddColumn(const VKColumnValue& record);
    //! The value given to the constructor.
    uint64_t GetValue() const { return m_value; }

protected:
    //! The values the host base keeps.
    int32_t ProviderGetRowsetId() override { return KeptRowsetId(); }
    int32_t ProviderGetRowNumber() override { return KeptRowNumber(); }
    //! The coordinate on the edge named `name`; -1 when there is none.
    int32_t ProviderGetEdgeCoordinate(const I18NString& name) override;
    //! The coordinate of entry `index`; -1 outside the entries.
    int32_t ProviderGetEdgeCoordinate(int32_t index) override;
    //! Takes the host's switches 1, 3, 5, 6, 8 and 9 (the column operation does not read them).
    void ProviderSetColumnProperties(const VKColumnValue::ColumnProperties& properties) override;
    //! Copies the stored record `index` into `record`; outside the records is -5050003.
    void ProviderGetColumn(int32_t index, VKColumnValue* record) override;
    //! Fills entry i of `records` with column i.
    void ProviderGetAllColumns(std::vector<VKColumnValue*>& records) override;
    int ProviderHostOperationA() override { return 0; }
    int ProviderHostOperationB() override { return 1; }
    int ProviderHostOperationC() override { return 1; }
    int ProviderHostOperationD() override { return 1; }
    int ProviderHostOperationE() override { return 1; }

private:
    uint64_t m_value;
    std::vector<std::pair<int32_t, I18NString>> m_coordinates;
    std::vector<VKColumnValue> m_columns;
    VKColumnValue::ColumnProperties m_switches{{1, 1, 1, 0, 0, 0, 1, 0, 1}};  //!< 1, 2, 3, 7 and 9 on
};
