// The in-memory measure: what the builder declared of it.
#include "memory/MemMeasure.h"

MemMeasure::MemMeasure(int32_t rollup, int32_t timeRollup, const I18NString& formatString, int32_t formatStringType)
    : m_rollup(rollup), m_timeRollup(timeRollup), m_formatString(formatString), m_formatStringType(formatStringType) {}
