// The aggregation kinds a query's aggregate functions and aggregate members ask for. The
// interpreter, the query's aggregation hook, the set's aggregation and the format lookup
// of aggregated values share these values.
#pragma once

#include <cstdint>

//! What an aggregation over a set computes.
enum aggregateOp_e : int32_t {
    AGGREGATE_BY_ROLLUP = 0,       //!< by the measure's rollup type
    AGGREGATE_AVERAGE = 1,         //!< the mean of the numeric values
    AGGREGATE_MAXIMUM = 2,         //!< the largest numeric value
    AGGREGATE_MINIMUM = 3,         //!< the smallest numeric value
    AGGREGATE_STDDEV = 4,          //!< the sample standard deviation
    AGGREGATE_VARIANCE = 5,        //!< the sample variance
    AGGREGATE_MEDIAN = 6,          //!< the median of the numeric values
    AGGREGATE_SUM = 7,             //!< the sum of the numeric values
    AGGREGATE_COUNT_NUMERIC = 8,   //!< how many values are numeric
    AGGREGATE_COUNT_TUPLES = 9,    //!< how many tuples the set holds
};
