// OVRAEdgeColumns: the column operations of an edge iterator's rows. The columns of a row
// are the properties its edge shows at the row's tuple position; reading one fills the
// host's column record with the property's value for the row's member, its data type and
// its format text, as the host's column-property switches ask. The values stay alive in
// one OVRAColumnValue per property per tuple position until the same column is read again.
//
// The edge iterator holds one and forwards its column operations to it. It keeps a plain
// pointer to the query edge, which outlives it; one thread uses it at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "delivery/OVRAColumnValue.h"
#include "host/VKColumnValue.h"

class OVRAMember;
class OVRAProperty;
class OVRAQueryEdge;

//! The columns of the rows of one edge.
class OVRAEdgeColumns {
public:
    //! The columns of `edge`, with the switches' initial values.
    explicit OVRAEdgeColumns(OVRAQueryEdge* edge);
    OVRAEdgeColumns(const OVRAEdgeColumns&) = delete;
    OVRAEdgeColumns& operator=(const OVRAEdgeColumns&) = delete;

    //! Takes the host's switches 1, 3, 5, 6, 8 and 9; the others keep their values.
    void SetColumnProperties(const VKColumnValue::ColumnProperties& properties);
    //! The switches in effect.
    const VKColumnValue::ColumnProperties& GetColumnProperties() const { return m_switches; }

    //! Fills `record` with column `i` of the row whose member at tuple position `dimension`
    //! is `member`. A column outside the position's properties or a null record is the
    //! internal error, raised before anything is written.
    void GetColumn(uint32_t dimension, const BRNSmartPointer<OVRAMember>& member, int i, VKColumnValue* record);
    //! Fills entry i of `records` with column i; the vector is not changed.
    void GetAllColumns(uint32_t dimension, const BRNSmartPointer<OVRAMember>& member,
                       std::vector<VKColumnValue*>& records);

private:
    //! The format text of `member` for `property` into `text`.
    void Format(OVRAProperty& property, const BRNSmartPointer<OVRAMember>& member, I18NString& text);
    //! The storage of column `i` at `dimension`, made on first use.
    OVRAColumnValue& Value(uint32_t dimension, uint32_t i);

    OVRAQueryEdge* m_edge;
    VKColumnValue::ColumnProperties m_switches;
    std::vector<std::vector<std::unique_ptr<OVRAColumnValue>>> m_values;  //!< per tuple position, per column
};
