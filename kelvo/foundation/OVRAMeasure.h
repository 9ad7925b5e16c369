// OVRAMeasure: one numeric quantity of a cube (sales, units, cost), the measure that a
// member of the measure dimension stands for. The adapter derives its measures from it and
// hands them to the cube, which owns them and deletes them through the virtual destructor.
//
// So far this holds what the cube needs of a measure: its destruction and the update of
// its format property set. The rest of a measure (rollups, currency, unit of measure and
// the format string the property set is parsed from) is not here yet.
#pragma once

#include <cstdint>

class OVRAConnection;

//! Abstract base of an adapter's measures.
class OVRAMeasure {
public:
    OVRAMeasure() = default;
    virtual ~OVRAMeasure();
    OVRAMeasure(const OVRAMeasure&) = delete;
    OVRAMeasure& operator=(const OVRAMeasure&) = delete;

    //! The id of the measure's format property set in its connection's format cache; 1 (the
    //! empty set) until a format string is parsed.
    uint32_t GetFormatPropertySetId() const { return m_formatPropertySetId; }
    //! Gives the measure its format property set from its format string, in the format cache
    //! of `connection`; a null connection is the internal error and changes nothing.
    void UpdateFormatPropertySetId(OVRAConnection* connection);
    //! The id of the measure's currency code in its connection's string set; 0 (none)
    //! unless the adapter's measure sets it.
    virtual uint32_t GetCurrencyCodeId() { return m_currencyCodeId; }

protected:
    uint32_t m_currencyCodeId = 0;

private:
    uint32_t m_formatPropertySetId = 1;
};
