// MemMeasure: a measure of an in-memory cube, owned by the cube and stood for by one
// member of the measure dimension. It carries what the builder declares of it: how it
// rolls up over sets without and with a time dimension, and its format string.
#pragma once

#include <cstdint>

#include "core/I18NString.h"
#include "foundation/OVRAMeasure.h"

//! A measure of a MemCube.
class MemMeasure : public OVRAMeasure {
public:
    //! A measure with its rollup types (0 to 15; 1 sums) and its format string, of type
    //! `formatStringType`: 0 none, 1 a named format, 2 an XML format string, 3 a numeric pattern.
    MemMeasure(int32_t rollup, int32_t timeRollup, const I18NString& formatString, int32_t formatStringType);

    //! The rollup type over sets without a time dimension when `noTimeDimension` is non-zero,
    //! else over sets with one.
    int32_t GetRollup(int noTimeDimension) const { return noTimeDimension ? m_rollup : m_timeRollup; }
    //! The format string.
    const I18NString& GetFormatString() const { return m_formatString; }
    //! The type of the format string.
    int32_t GetFormatStringType() const { return m_formatStringType; }

private:
    int32_t m_rollup;
    int32_t m_timeRollup;
    I18NString m_formatString;
    int32_t m_formatStringType;
};
