// The query's hooks for the set operations: the adapter's own crossjoin and aggregation,
// and the rollup an aggregate by rollup uses. Each is virtual with the default the toolkit
// relies on.
#include "foundation/OVRAMember.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASet.h"

BRNSmartPointer<OVRASet> OVRAQuery::CrossjoinSet(std::vector<BRNSmartPointer<OVRASet>>&) { return {}; }

BRNSmartPointer<OVRAResult> OVRAQuery::AggregateSet(BRNSmartPointer<OVRASet> set, aggregateOp_e kind,
                                                    BRNSmartPointer<OVRAMember> measure, uint64_t expression,
                                                    int flag) {
    return set->DoAggregation(kind, GetRollup(set, measure), expression, flag);
}

RollupType_e OVRAQuery::GetRollup(BRNSmartPointer<OVRASet> set, BRNSmartPointer<OVRAMember> measure) {
    if (!measure) return ROLLUP_NONE;
    if (measure->IsErrorMember()) return ROLLUP_ERROR_MEMBER;
    OVRAMeasure* own = measure->GetMeasure();
    if (!own) return ROLLUP_NONE;
    int noTimeDimension = 1;
    for (const BRNSmartPointer<OVRADimension>& dimension : set->GetDimensionList())
        if (dimension->IsTime()) noTimeDimension = 0;
    return own->GetRollup(noTimeDimension);
}
