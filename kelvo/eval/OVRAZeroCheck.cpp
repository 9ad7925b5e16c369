// The classic zero check: one edge (CheckOne), or the two edges of a query with two edges
// besides the slicer (CheckTwo), checked in chunks from the edge's mark. Each chunk is
// decided in two stages: the adapter's own zero check decides the stored cells when the
// adapter has one, then the toolkit evaluates through the interpreter what the adapter
// cannot know, the cells that involve calculated members. The rows found non-empty stay,
// the others are filtered out of the edge set, and the mark moves past the chunk.
//
// A round changes nothing lasting until its end: the edge set and its mark are updated
// together once the chunk is decided, so an error raised by a cell evaluation leaves every
// edge as its last completed round left it.
#include <algorithm>
#include <vector>

#include "eval/OVRADomainStackGuard.h"
#include "eval/OVRASuppressEdge.h"
#include "eval/OVRAZeroCheck.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "query/OVRATimer.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

namespace {

//! No edge excluded from a crossing.
constexpr uint32_t NO_EDGE = 0xFFFFFFFFu;
//! The complex word when the adapter was skipped: every cell of the chunk is the toolkit's.
constexpr int COMPLEX_ALL_CELLS = 2;

//! 1 when the cell kind `kind` keeps a row of an edge that suppresses `type`.
bool Keeps(uint32_t kind, uint32_t type) { return kind == 0 || (~type & 3u & kind) != 0; }

//! The set bits of `flags`; 0 for none.
uint32_t CountOf(const BRNSmartPointer<OVRAFlags>& flags) { return flags ? flags->Count() : 0; }

}  // namespace

//! The working record of one edge for one round of the classic zero check.
class OVRAQuery::ZCEdge {
public:
    //! Edge `edge` of `query` with the flags `type`, needing `requested` rows checked.
    ZCEdge(OVRAQuery* query, uint32_t edge, uint32_t requested, uint32_t type);

    //! Filters the rows found empty out of the edge's set and moves its mark past the chunk.
    void ApplyResult();
    //! Takes row `row` of the chunk back to undecided.
    void ClearResultBit(uint32_t row) { result->Clear(row); }
    //! Chunk rows that are neither calculated nor decided.
    uint32_t Pending() const { return size == 0 ? 0 : size - CountOf(calculated) - CountOf(result); }
    //! 1 when chunk row `row` is calculated.
    int IsCalculated(uint32_t row) const { return calculated ? calculated->Value(row) : 0; }
    //! Fills `record` with the chunk, and with its result bits when `reported`.
    void Describe(OVRAZeroCheckParameters& record, bool reported) const {
        record.Set(set, mark, size, calculated, reported ? result : nullptr);
    }
    //! The adapter's zero check of `parameters` with the suppression of this edge.
    void Check(std::vector<OVRAZeroCheckParameters*>& parameters) const {
        query->ZeroCheck((type >> 1) & 1, type & 1, query->GetDimLine(), parameters);
    }

    OVRAQuery* query;
    uint32_t edge;
    uint32_t type;
    uint32_t mark;
    BRNSmartPointer<OVRASet> set;
    uint32_t size = 0;
    BRNSmartPointer<OVRAFlags> calculated;
    BRNSmartPointer<OVRAFlags> result;
    uint32_t hasCalculations = 0;
    uint32_t measurePosition = 0;
};

OVRAQuery::ZCEdge::ZCEdge(OVRAQuery* owner, uint32_t index, uint32_t requested, uint32_t flags)
    : query(owner), edge(index), type(flags) {
    OVRAQueryEdge* queryEdge = owner->GetEdge(index);
    mark = queryEdge->GetZeroCheckMark();
    set = queryEdge->GetSet();
    const uint32_t rows = set ? set->GetRowCount() : 0;
    // Twice the missing rows, at least 100, rounded up to 32; a small excess wraps to 0.
    const uint32_t m = std::max<uint32_t>((requested - mark) * 2, 100);
    size = std::min(OVRASuppressEdge::RoundUp32(m), rows > mark ? rows - mark : 0);
    if (size == 0) return;
    const std::vector<BRNSmartPointer<OVRADimension>>& dimensions = set->GetDimensionList();
    for (size_t d = 0; d < dimensions.size() && measurePosition == 0; ++d)
        if (dimensions[d]->IsMeasure()) measurePosition = static_cast<uint32_t>(d) + 1;
    result = OVRAFlags::CreateFlags(size);
    if (owner->HasZeroCheck() && (owner->GetNumEdges() > 2 || owner->HasSingleZeroCheck())) {
        owner->SetZeroCheckWord(0);
        set->FindCalculatedTuples(mark, size, calculated);
        hasCalculations = calculated || owner->GetZeroCheckWord() != 0 ? 1 : 0;
    } else {
        calculated = OVRAFlags::CreateFlags(size);
        calculated->Set(0, size);
        hasCalculations = 1;
    }
}

void OVRAQuery::ZCEdge::ApplyResult() {
    if (result) query->GetEdge(edge)->ApplyZeroCheckResult(mark, result);
}

// --- helpers ---------------------------------------------------------------------------------------

BRNSmartPointer<OVRAMember> OVRAQuery::GetDomainStackMember(uint32_t depth) const {
    if (depth >= m_domainStack.size()) OVRA_INTERNAL_ERROR("OVRAQuery::GetDomainStackMember");
    return m_domainStack[m_domainStack.size() - 1 - depth];
}

void OVRAQuery::ZeroCheck(int, int, std::vector<BRNSmartPointer<OVRAMember>>&,
                          std::vector<OVRAZeroCheckParameters*>&) {
    OVRA_INTERNAL_ERROR("OVRAQuery::ZeroCheck");
}

bool OVRAQuery::HasSuppressCalculation(const std::vector<BRNSmartPointer<OVRAMember>>& members) {
    for (const BRNSmartPointer<OVRAMember>& member : members) {
        if (!member->IsCalculated()) continue;
        struct Restore {
            OVRAQuery& query;
            int32_t saved;
            ~Restore() { query.SetSuppressionInProgress(saved); }
        } restore{*this, IsSuppressionInProgress()};
        SetSuppressionInProgress(255);
        if (member->IsSuppressCalculation()) return true;
    }
    return false;
}

void OVRAQuery::SetEdgeWindowCache(uint32_t edge, uint32_t start, uint32_t size) {
    std::vector<BRNSmartPointer<OVRASet>> sets{GetEdge(edge)->GetSet()};
    std::vector<uint32_t> starts{start};
    std::vector<uint32_t> sizes{size};
    for (uint32_t j = 0; j + 1 < GetNumEdges(); ++j) {
        if (j == edge) continue;
        const BRNSmartPointer<OVRASet> other = GetEdge(j)->GetSet();
        BRN_GUARDED(sets.push_back(other));
        BRN_GUARDED(starts.push_back(0));
        BRN_GUARDED(sizes.push_back(other->GetRowCount()));
    }
    SetCache(sets, starts, sizes);
}

BRNSmartPointer<OVRASet> OVRAQuery::BuildOtherEdgesSet(ZCEdge& x, uint32_t a, uint32_t b) {
    std::vector<BRNSmartPointer<OVRASet>> sets;
    const uint32_t n = GetNumEdges() - 1;
    for (uint32_t j = 0; j < n; ++j) {
        if (j == x.edge) continue;
        OVRAQueryEdge* edge = GetEdge(j);
        BRNSmartPointer<OVRASet> set = edge->GetSet();
        if (!set || set->IsEmptySet()) continue;
        if (j == a) {
            // Edge a's own chunk is crossed by the paired check; its other rows still are not.
            const uint32_t rows = set->GetRowCount(), mark = std::min(edge->GetZeroCheckMark(), rows);
            const uint32_t dropped = std::min(b, rows - mark);
            if (rows - dropped == 0) return nullptr;
            if (dropped != 0) {
                set = BRN_GUARDED(new OVRASet(*set));
                set->ApplyFilter(mark, OVRAFlags::CreateFlags(dropped));
            }
        }
        BRN_GUARDED(sets.push_back(std::move(set)));
    }
    if (sets.empty()) return nullptr;
    if (sets.size() == 1) return sets.front();
    return OVRASet::CreateCrossJoinSet(sets, 0);
}

// --- the adapter's stage -------------------------------------------------------------------------------

void OVRAQuery::ZeroCheckSingleSimple(ZCEdge& x, uint32_t a, uint32_t b, int* complex) {
    if (GetNumEdges() < 2) OVRA_INTERNAL_ERROR("OVRAQuery::ZeroCheckSingleSimple");
    *complex = 0;
    // Without pending rows the adapter has nothing to decide and the toolkit evaluates every
    // row itself, whatever the crossing holds: it is neither built nor walked.
    if (x.Pending() == 0) return;

    BRNSmartPointer<OVRASet> other;
    BRNSmartPointer<OVRAFlags> otherCalc;
    uint32_t tagged = 0;
    if (GetNumEdges() > 2) {
        other = BuildOtherEdgesSet(x, a, b);
        if (!other) return;
        std::vector<BRNSmartPointer<OVRAMember>> tuple(other->GetTupleSize());
        uint32_t i = 0;
        for (BRNSmartPointer<OVRATupleRef> cursor = other->Goto(0); cursor->IsValid(); ++*cursor, ++i) {
            cursor->Tuple(tuple.data());
            if (HasSuppressCalculation(tuple)) {
                if (!otherCalc) otherCalc = OVRAFlags::CreateFlags(other->GetRowCount());
                otherCalc->Set(i);
            } else if (std::any_of(tuple.begin(), tuple.end(), [](const auto& m) { return m->GetTag() != 0; })) {
                ++tagged;
            }
        }
        if (otherCalc) *complex = 1;
    }
    const uint32_t otherRows = other ? other->GetRowCount() : 0, half = otherRows / 2;
    // The adapter is skipped: the toolkit then evaluates every cell of the chunk's rows.
    if (otherCalc && otherCalc->Count() >= half) {
        *complex = COMPLEX_ALL_CELLS;
        return;
    }
    if (tagged != 0 && tagged != half) {
        *complex = COMPLEX_ALL_CELLS;
        return;
    }
    OVRAZeroCheckParameters checked, crossed;
    x.Describe(checked, true);
    crossed.Set(other, 0, otherRows, otherCalc, nullptr);
    std::vector<OVRAZeroCheckParameters*> parameters{&checked, &crossed};
    x.Check(parameters);
}

void OVRAQuery::ZeroCheckDoubleSimple(ZCEdge& first, ZCEdge& second) {
    if (first.Pending() == 0 || second.Pending() == 0) return;
    OVRAZeroCheckParameters a, b;
    std::vector<OVRAZeroCheckParameters*> parameters{&a, &b};
    if (first.type == second.type) {
        first.Describe(a, true);
        second.Describe(b, true);
        first.Check(parameters);
        return;
    }
    first.Describe(a, true);
    second.Describe(b, false);
    first.Check(parameters);
    first.Describe(a, false);
    second.Describe(b, true);
    second.Check(parameters);
}

// --- the toolkit's stage --------------------------------------------------------------------------------

uint32_t OVRAQuery::ComplexQuerySub(ZCEdge& x, int skipStored, uint32_t type, uint32_t e, uint32_t a, uint32_t b) {
    if (e == x.edge) ++e;
    if (e + 1 >= GetNumEdges()) {
        // Every edge before the slicer has placed a tuple: the current cell.
        if (skipStored) return type;
        const BRNSmartPointer<OVRAResult> value = Query(ShortCut());
        const uint32_t state = value->GetState();
        if (state == RESULT_NULL) return 1;
        if (state != RESULT_OK) return 0;
        return value->IsNumeric() && value->NumericPtr()->GetValue() == 0.0 ? 2 : 0;
    }
    OVRAQueryEdge* edge = GetEdge(e);
    const BRNSmartPointer<OVRASet> set = edge->GetSet();
    const uint32_t rows = set ? set->GetRowCount() : 0;
    const uint32_t skipFrom = e == a ? edge->GetZeroCheckMark() : rows, skipEnd = e == a ? skipFrom + b : rows;
    std::vector<BRNSmartPointer<OVRAMember>> tuple(set ? set->GetTupleSize() : 0);
    uint32_t mask = 0;
    if (rows == 0) return type;
    BRNSmartPointer<OVRATupleRef> cursor = set->Goto(0);
    for (uint32_t j = 0; j < rows; ++j, ++*cursor) {
        if (j == skipFrom && skipEnd > skipFrom) {
            if (skipEnd >= rows) break;
            j = skipEnd;
            cursor->Goto(j);
        }
        cursor->Tuple(tuple.data());
        int tupleSkip = skipStored, tag = 0;
        bool calculatedSeen = false;
        for (const BRNSmartPointer<OVRAMember>& member : tuple)
            if (member->IsCalculated()) {
                tupleSkip = 0;
                if (!calculatedSeen) tag = member->GetTag();
                calculatedSeen = true;
            }
        uint32_t answer = 0;
        if (tag != 1) {
            const OVRADomainStackGuard pushed(*this);
            cursor->PushQueryDomain(this);
            answer = ComplexQuerySub(x, tupleSkip, type, e + 1, a, b);
        }
        if (answer == 0) return 0;
        mask |= answer;
        if ((~type & 3u & answer) != 0) return mask;  // a kind the edge does not suppress
    }
    return mask != 0 ? mask : type;
}

void OVRAQuery::ZeroCheckSingleComplex(ZCEdge& x, uint32_t a, uint32_t b, int complex) {
    if (x.size == 0) return;
    const uint32_t d = x.set->GetTupleSize();
    BRNSmartPointer<OVRATupleRef> cursor = x.set->Goto(x.mark);
    for (uint32_t i = 0; i < x.size && cursor->IsValid(); ++i, ++*cursor) {
        const OVRADomainStackGuard pushed(*this);
        cursor->PushQueryDomain(this);
        int calc = x.IsCalculated(i);
        const bool tagged = calc && DomainStackHasTag(d);
        if (tagged) x.result->Set(i);  // a tagged row stays at once
        if (x.measurePosition != 0 && !calc && GetNumEdges() == 2 && x.result->Value(i)) {
            const BRNSmartPointer<OVRAMember> measure = GetDomainStackMember(x.measurePosition - 1);
            OVRACalculatedMember* member = measure->IsCalculated() ? measure->CalculatedMemberPtr() : nullptr;
            if (member && member->GetReferencesCalculatedFlag()) {
                calc = 1;  // more than arithmetic over stored cells: the toolkit decides
                x.ClearResultBit(i);
            }
        }
        // Undecided rows are evaluated when the chunk needs it or the row is calculated.
        if (x.result->Value(i) || !(complex || calc)) continue;
        const int skipStored = complex == COMPLEX_ALL_CELLS || calc ? 0 : 1;
        if (Keeps(ComplexQuerySub(x, skipStored, x.type, 0, a, b), x.type)) x.result->Set(i);
    }
}

void OVRAQuery::ZeroCheckDoubleComplex(ZCEdge& first, ZCEdge& second) {
    if (first.size == 0 || second.size == 0) return;
    std::vector<uint32_t> scanned(first.size, 0);  // per row of the first chunk: 1 + the last row crossed
    for (int pass = 0; pass < 2; ++pass) {
        ZCEdge& x = pass == 0 ? first : second;
        ZCEdge& y = pass == 0 ? second : first;
        const uint32_t dx = x.set->GetTupleSize(), dy = y.set->GetTupleSize();
        BRNSmartPointer<OVRATupleRef> xCursor = x.set->Goto(x.mark);
        for (uint32_t xi = 0; xi < x.size && xCursor->IsValid(); ++xi, ++*xCursor) {
            const OVRADomainStackGuard pushedX(*this);
            xCursor->PushQueryDomain(this);
            const int xCalc = x.IsCalculated(xi);
            const bool xTag = xCalc && DomainStackHasTag(dx);
            BRNSmartPointer<OVRATupleRef> yCursor = y.set->Goto(y.mark);
            for (uint32_t yi = 0; yi < y.size && yCursor->IsValid(); ++yi, ++*yCursor) {
                if (pass == 1 && first.IsCalculated(yi) && scanned[yi] > xi) continue;  // crossed in pass 0
                uint32_t kind = 0;
                bool evaluated = false;
                {
                    const OVRADomainStackGuard pushedY(*this);
                    yCursor->PushQueryDomain(this);
                    const bool yTag = DomainStackHasTag(dy);
                    const int yCalc = y.IsCalculated(yi);
                    if ((!xCalc && !yCalc) || xTag || yTag) {
                        if (xTag) x.result->Set(xi);
                        if (yTag) y.result->Set(yi);
                    } else {
                        kind = ComplexQuerySub(x, 0, 3, GetNumEdges(), NO_EDGE, 0);
                        evaluated = true;
                    }
                }
                if (!evaluated) continue;
                if (pass == 0) {
                    scanned[xi] = yi + 1;
                    if (Keeps(kind, second.type)) second.result->Set(yi);
                }
                if (Keeps(kind, x.type)) {
                    x.result->Set(xi);
                    break;
                }
            }
        }
    }
}

// --- the checks ---------------------------------------------------------------------------------------

void OVRAQuery::CheckOne(uint32_t type, uint32_t edge, uint32_t requested) {
    do {
        ZCEdge checked(this, edge, requested, type);
        int complex = 0;
        {
            const OVRATimer::Scope timed(this, OVRATimer::PROVIDER_SUPPRESS);
            ZeroCheckSingleSimple(checked, NO_EDGE, 0, &complex);
        }
        if (complex || checked.hasCalculations) {
            if (HasCache()) SetEdgeWindowCache(edge, checked.mark, checked.size);
            const OVRATimer::Scope timed(this, OVRATimer::GENERIC_SUPPRESS);
            ZeroCheckSingleComplex(checked, NO_EDGE, 0, complex);
        }
        checked.ApplyResult();
    } while (GetEdge(edge)->NeedsZeroCheck(requested));
}

void OVRAQuery::CheckTwo(const uint32_t* types, const uint32_t* requested) {
    const auto needs = [&](uint32_t e) { return GetEdge(e)->NeedsZeroCheck(requested[e]); };
    do {
        ZCEdge a(this, 0, requested[0], types[0]);
        ZCEdge b(this, 1, requested[1], types[1]);
        int complexA = 0, complexB = 0;
        {
            const OVRATimer::Scope timed(this, OVRATimer::PROVIDER_SUPPRESS);
            ZeroCheckDoubleSimple(a, b);
            if (a.size != 0) ZeroCheckSingleSimple(a, 1, b.size, &complexA);
            if (b.size != 0) ZeroCheckSingleSimple(b, 0, a.size, &complexB);
        }
        const bool calculations = a.hasCalculations || b.hasCalculations;
        if (HasCache() && (calculations || complexA || complexB)) {
            SetEdgeWindowCache(0, a.mark, a.size);
            SetEdgeWindowCache(1, b.mark, b.size);
        }
        {
            const OVRATimer::Scope timed(this, OVRATimer::GENERIC_SUPPRESS);
            if (calculations) ZeroCheckDoubleComplex(a, b);
            if (complexA || a.hasCalculations) ZeroCheckSingleComplex(a, calculations ? 1 : NO_EDGE, b.size, complexA);
            if (complexB || b.hasCalculations) ZeroCheckSingleComplex(b, calculations ? 0 : NO_EDGE, a.size, complexB);
        }
        a.ApplyResult();
        b.ApplyResult();
    } while (needs(0) || needs(1));
}
