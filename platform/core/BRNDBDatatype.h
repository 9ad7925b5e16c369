// BRNDBDatatype: the data-type codes of values and columns. The type is a plain 32-bit
// code rather than a closed set: the toolkit also stores property identifiers in it, and
// hosts pass codes of their own through it.
#pragma once

#include <cstdint>

//! A data-type code of a value or a column.
enum BRNDBDatatype : int32_t {
    BRNDB_NONE = 0,             //!< no value (an empty result)
    BRNDB_STRING = 1,           //!< text
    BRNDB_SCALED_INTEGER = 6,   //!< integer (scaled)
    BRNDB_DOUBLE = 11,          //!< double
    BRNDB_DATE = 13,            //!< date
    BRNDB_TIME = 14,            //!< time of day
    BRNDB_DATETIME = 15,        //!< date and time
    BRNDB_DT_INTERVAL = 16,     //!< day-time interval
    BRNDB_YM_INTERVAL = 17,     //!< year-month interval
    BRNDB_VARIANT = 22,         //!< values of mixed types
    BRNDB_DATETIME_TZ = 59,     //!< date and time, handled like BRNDB_DATETIME
};
