// The suppression driver: the one entry to zero and null suppression. Given the rows each
// edge needs checked, it runs the sub-cube suppression when the connection's data source
// asks for it, else the classic zero check of the two edges together or of each suppressed
// edge alone. While it runs the query says so (the suppression-in-progress flag) and names
// the suppression of the edges being checked (the suppression in effect), which evaluation
// reads; both are 0 again however it ends.
#include <vector>

#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"
#include "util/VOSKI18Nres.h"

#include "foundation/OVRAConnection.h"

void OVRAQuery::ApplySuppression(std::vector<uint32_t>& rowCounts) {
    struct Reset {
        OVRAQuery& query;
        ~Reset() {
            query.SetZeroCheckSuppressFlags(0);
            query.SetSuppressionInProgress(0);
        }
    } const reset{*this};
    SetSuppressionInProgress(1);
    if (GetNumEdges() == 0) return;
    const uint32_t n = GetNumEdges() - 1;
    if (rowCounts.size() < n) OVRA_INTERNAL_ERROR("OVRAQuery::ApplySuppression");

    if (Connection()->GetProviderName() == VOSKI18Nres::getString(OVRAStr::SubCubeProviderName)) {
        Suppress(rowCounts);
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
        if (!GetEdge(i)->GetSet() || GetEdge(i)->GetSet()->IsEmptySet()) return;

    const auto type = [&](uint32_t e) { return GetEdge(e)->GetProviderSuppressFlags() & 3u; };
    const auto needs = [&](uint32_t e) { return GetEdge(e)->NeedsZeroCheck(rowCounts[e]); };
    if (n == 2 && type(0) && type(1) && needs(0) && needs(1)) {
        const uint32_t types[2] = {type(0), type(1)};
        SetZeroCheckSuppressFlags(types[0] | types[1]);
        CheckTwo(types, rowCounts.data());
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t t = type(i);
        if (t == 0 || !needs(i)) continue;
        SetZeroCheckSuppressFlags(t);
        CheckOne(t, i, rowCounts[i]);
    }
}
