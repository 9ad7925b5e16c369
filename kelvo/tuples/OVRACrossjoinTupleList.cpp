// The crossjoin view, its cursor and its adjuster for the ancestor search.
//
// Cost: a cursor steps the last factor's cursor and carries like an odometer; placing it
// costs one Goto per factor. Find asks each factor once, over the positions of that factor
// the range reaches (at most as many as the range has ordinals), and walks only the
// combinations whose ordinals can fall in the range. The calculated-tuple scan asks each
// factor for the marks of those positions once, marks whole blocks for calculated
// elements and copies the pattern of one computed block to the others, so its work grows
// with the factors' sizes within the range rather than with their product.
#include "tuples/OVRACrossjoinTupleList.h"

#include <algorithm>
#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRATupleDump.h"

namespace {
//! The largest number of tuples a list may show: two ordinal values stay free as marks.
constexpr uint64_t LARGEST_PRODUCT = 0xFFFFFFFDu;
//! The number the size-limit report of a crossjoin carries (0xFFFFFFFE as a signed number).
constexpr int CROSSJOIN_LIMIT_NUMBER = -2;
}  // namespace

// ---- The view ----

OVRACrossjoinTupleList::OVRACrossjoinTupleList(const std::vector<BRNSmartPointer<OVRATupleList>>& lists)
    : OVRATupleList(lists.empty() || !lists.front() ? nullptr : lists.front()->Connection()) {
    static constexpr const char* kOperation = "OVRACrossjoinTupleList::OVRACrossjoinTupleList";
    uint64_t product = 1;
    bool beyond = false;
    for (const BRNSmartPointer<OVRATupleList>& list : lists) {
        if (!list || list->Size() == 0) OVRA_INTERNAL_ERROR(kOperation);
        m_dimensionCount += list->DimensionCount();
        if (!beyond) {
            product *= list->Size();
            // Reported once; the product is not carried further, so it never wraps.
            if (product > LARGEST_PRODUCT) {
                beyond = true;
                ReportSizeLimit(m_connection, kOperation, CROSSJOIN_LIMIT_NUMBER);
            }
        }
        if (auto* inner = dynamic_cast<OVRACrossjoinTupleList*>(list.get()))
            BRN_GUARDED(m_factors.insert(m_factors.end(), inner->m_factors.begin(), inner->m_factors.end()));
        else
            BRN_GUARDED(m_factors.push_back(list));
    }
    m_size = beyond ? 0 : static_cast<uint32_t>(product);

    const size_t m = m_factors.size();
    BRN_GUARDED(m_strides.assign(m, 0));
    BRN_GUARDED(m_dimensionBases.assign(m + 1, 0));
    for (size_t k = 0; k < m; ++k)
        m_dimensionBases[k + 1] = m_dimensionBases[k] + m_factors[k]->DimensionCount();
    if (beyond) return;  // an empty view has no positions to translate
    uint32_t stride = 1;
    for (size_t k = m; k-- > 0;) {
        m_strides[k] = stride;
        stride *= m_factors[k]->Size();
    }
}

uint32_t OVRACrossjoinTupleList::FactorOf(uint32_t dimension) const {
    const auto after = std::upper_bound(m_dimensionBases.begin(), m_dimensionBases.end(), dimension);
    if (after == m_dimensionBases.end()) return static_cast<uint32_t>(m_factors.size());
    // Factors without dimensions share their base with the next one: take the last of them.
    return static_cast<uint32_t>(after - m_dimensionBases.begin() - 1);
}

BRNSmartPointer<OVRATupleRef> OVRACrossjoinTupleList::Goto(uint32_t position) {
    if (position >= m_size) OVRA_INTERNAL_ERROR("OVRACrossjoinTupleList::Goto");
    return BRN_GUARDED(new OVRACrossjoinTupleRef(this, position));
}

void OVRACrossjoinTupleList::GetDimensionList(BRNSmartPointer<OVRADimension>* out) {
    for (size_t k = 0; k < m_factors.size(); ++k) m_factors[k]->GetDimensionList(out + m_dimensionBases[k]);
}

void OVRACrossjoinTupleList::GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) {
    for (size_t k = 0; k < m_factors.size(); ++k) m_factors[k]->GetHierarchyList(out + m_dimensionBases[k]);
}

BRNSmartPointer<OVRATupleList> OVRACrossjoinTupleList::Hierarchize(OVRAQuery* query, int reverse) {
    if (m_factors.empty()) OVRA_INTERNAL_ERROR("OVRACrossjoinTupleList::Hierarchize");
    std::vector<BRNSmartPointer<OVRATupleList>> factors;
    BRN_GUARDED(factors.reserve(m_factors.size()));
    for (const BRNSmartPointer<OVRATupleList>& factor : m_factors) factors.push_back(factor->Hierarchize(query, reverse));
    return BRN_GUARDED(new OVRACrossjoinTupleList(factors));
}

BRNSmartPointer<OVRATupleList> OVRACrossjoinTupleList::Distinct() {
    if (m_factors.empty()) OVRA_INTERNAL_ERROR("OVRACrossjoinTupleList::Distinct");
    std::vector<BRNSmartPointer<OVRATupleList>> factors;
    BRN_GUARDED(factors.reserve(m_factors.size()));
    for (const BRNSmartPointer<OVRATupleList>& factor : m_factors) factors.push_back(factor->Distinct());
    return BRN_GUARDED(new OVRACrossjoinTupleList(factors));
}

uint32_t OVRACrossjoinTupleList::GetHash() {
    if (m_hash) return m_hash;
    uint32_t h = 0;
    for (const BRNSmartPointer<OVRATupleList>& factor : m_factors) h = h * 4 + factor->GetHash();
    m_hash = h ? h : 1;  // 0 stands for "not computed yet"
    return m_hash;
}

int OVRACrossjoinTupleList::IsEqual(BRNSmartPointer<OVRATupleList> other) {
    if (other.get() == this) return 1;
    auto* crossjoin = dynamic_cast<OVRACrossjoinTupleList*>(other.get());
    if (!crossjoin || crossjoin->m_factors.size() != m_factors.size()) return 0;
    for (size_t k = 0; k < m_factors.size(); ++k)
        if (!m_factors[k]->IsEqual(crossjoin->m_factors[k])) return 0;
    return 1;
}

uint32_t OVRACrossjoinTupleList::FindMaxCount(uint32_t depth) {
    const uint32_t k = FactorOf(depth);
    if (k >= m_factors.size()) return 0;
    return m_factors[k]->FindMaxCount(depth - m_dimensionBases[k]);
}

void OVRACrossjoinTupleList::CollectLevels(std::set<OVRALevel*>& levels) {
    for (const BRNSmartPointer<OVRATupleList>& factor : m_factors) factor->CollectLevels(levels);
}

void OVRACrossjoinTupleList::TouchedRuns(uint32_t k, uint32_t first, uint32_t end, uint32_t runs[2][2]) const {
    const uint32_t n = m_factors[k]->Size(), stride = m_strides[k];
    const uint32_t blocks = (end - 1) / stride - first / stride + 1;
    runs[1][0] = runs[1][1] = 0;
    if (blocks >= n) {
        runs[0][0] = 0;
        runs[0][1] = n;
        return;
    }
    const uint32_t start = (first / stride) % n;
    runs[0][0] = start;
    runs[0][1] = std::min(blocks, n - start);
    runs[1][1] = blocks - runs[0][1];
}

int OVRACrossjoinTupleList::Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                                 std::vector<uint32_t>* positions) {
    const size_t m = m_factors.size();
    if (m == 0) {
        if (first != 0 || end == 0) return 0;
        if (positions) BRN_GUARDED(positions->push_back(0));
        return 1;
    }
    end = std::min(end, m_size);
    if (first >= end) return 0;

    // Each factor's hits among the positions the range reaches, in ascending order.
    std::vector<std::vector<uint32_t>> hits(BRN_GUARDED(std::vector<std::vector<uint32_t>>(m)));
    for (size_t k = 0; k < m; ++k) {
        uint32_t runs[2][2];
        TouchedRuns(static_cast<uint32_t>(k), first, end, runs);
        for (const auto& run : runs)
            if (run[1]) m_factors[k]->Find(tuple + m_dimensionBases[k], run[0], run[0] + run[1], &hits[k]);
        if (hits[k].empty()) return 0;
        std::sort(hits[k].begin(), hits[k].end());
    }

    // Combinations, first factor outermost; a block that misses the range is not entered.
    int any = 0;
    const auto combine = [&](auto& self, size_t k, uint64_t base) -> bool {
        const uint64_t stride = m_strides[k];
        const uint64_t low = first > base ? (first - base) / stride : 0;
        const uint64_t high = (end - 1 - base) / stride;
        const std::vector<uint32_t>& found = hits[k];
        for (auto it = std::lower_bound(found.begin(), found.end(), low); it != found.end() && *it <= high; ++it) {
            const uint64_t ordinal = base + *it * stride;
            if (k + 1 < m) {
                if (self(self, k + 1, ordinal)) return true;
                continue;
            }
            any = 1;
            if (!positions) return true;
            BRN_GUARDED(positions->push_back(static_cast<uint32_t>(ordinal)));
        }
        return false;
    };
    combine(combine, 0, 0);
    return any;
}

void OVRACrossjoinTupleList::Decompose(BRNSmartPointer<OVRAFlags>&, std::vector<BRNSmartPointer<OVRATupleList>>& lists) {
    BRN_GUARDED(lists.insert(lists.end(), m_factors.begin(), m_factors.end()));
}

void OVRACrossjoinTupleList::Dump(uint32_t indent) {
    OVRADumpIndent(indent);
    std::printf("CrossjoinTL (N:%u Sz:%u nD:%d nT:%u):\n", static_cast<unsigned>(Serial()),
                static_cast<unsigned>(Size()), static_cast<int>(DimensionCount()),
                static_cast<unsigned>(m_factors.size()));
    for (const BRNSmartPointer<OVRATupleList>& factor : m_factors) factor->Dump(indent + 1);
}

// ---- The calculated-tuple scan ----

//! The caller's bit sets, and for each factor the marks of the positions the scanned range
//! reaches: bit j of a factor's sets stands for the j-th of those positions.
struct OVRACrossjoinTupleList::Scan {
    struct Factor {
        uint32_t start = 0, length = 0;  //!< the first run of positions; the second starts at 0
        BRNSmartPointer<OVRAFlags> calculated, tagged;
    };
    BRNSmartPointer<OVRAFlags>& calculated;
    BRNSmartPointer<OVRAFlags>& tagged;
    uint32_t size;
    std::vector<Factor> factors;

    //! The bit of position `i` of factor `k`, which the range reaches.
    static uint32_t Bit(const Factor& factor, uint32_t i) {
        return i >= factor.start && i - factor.start < factor.length ? i - factor.start : factor.length + i;
    }
    bool Calculated(uint32_t k, uint32_t i) const {
        const Factor& factor = factors[k];
        return factor.calculated && factor.calculated->Value(Bit(factor, i));
    }
    bool Tagged(uint32_t k, uint32_t i) const {
        const Factor& factor = factors[k];
        return factor.tagged && factor.tagged->Value(Bit(factor, i));
    }
    //! Sets `count` bits from `bit` in `flags`, made with the scan's size when null.
    void Mark(BRNSmartPointer<OVRAFlags>& flags, uint32_t bit, uint32_t count) const {
        if (!flags) flags = OVRAFlags::CreateFlags(size);
        flags->Set(bit, count);
    }
};

void OVRACrossjoinTupleList::FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                                                  BRNSmartPointer<OVRAFlags>& calculated,
                                                  BRNSmartPointer<OVRAFlags>& tagged) {
    if (uint64_t{first} + count > m_size) OVRA_INTERNAL_ERROR("OVRACrossjoinTupleList::FindCalculatedTuples");
    if (count == 0 || m_factors.empty()) return;
    Scan scan{calculated, tagged, size, BRN_GUARDED(std::vector<Scan::Factor>(m_factors.size()))};
    bool any = false;
    for (uint32_t k = 0; k < m_factors.size(); ++k) {
        uint32_t runs[2][2];
        TouchedRuns(k, first, first + count, runs);
        Scan::Factor& factor = scan.factors[k];
        factor.start = runs[0][0];
        factor.length = runs[0][1];
        const uint32_t width = runs[0][1] + runs[1][1];
        m_factors[k]->FindCalculatedTuples(runs[0][0], runs[0][1], 0, width, factor.calculated, factor.tagged);
        if (runs[1][1])
            m_factors[k]->FindCalculatedTuples(0, runs[1][1], runs[0][1], width, factor.calculated, factor.tagged);
        any = any || factor.calculated;
    }
    if (any) Walk(scan, 0, first, count, offset);
}

void OVRACrossjoinTupleList::Walk(Scan& scan, uint32_t k, uint32_t r, uint32_t count, uint32_t bit) {
    const uint32_t stride = m_strides[k];
    const bool last = k + 1 == m_factors.size();
    bool remembered = false;  // only blocks of this pass over factor k repeat one another
    uint32_t rememberedBit = 0;
    while (count > 0) {
        const uint32_t i = r / stride, o = r % stride;
        const uint32_t block = std::min(stride - o, count);
        if (scan.Calculated(k, i)) {
            scan.Mark(scan.calculated, bit, block);
            if (scan.Tagged(k, i)) scan.Mark(scan.tagged, bit, block);
        } else if (!last) {
            if (remembered && o == 0) {
                // Every complete block of an uncalculated element has the later factors' pattern.
                if (scan.calculated) scan.calculated->Replicate(rememberedBit, block, bit);
                if (scan.tagged) scan.tagged->Replicate(rememberedBit, block, bit);
            } else {
                Walk(scan, k + 1, o, block, bit);
                if (block == stride) {
                    remembered = true;
                    rememberedBit = bit;
                }
            }
        }
        r += block;
        bit += block;
        count -= block;
    }
}

// ---- The cursor ----

OVRACrossjoinTupleRef::OVRACrossjoinTupleRef(OVRACrossjoinTupleList* list, uint32_t position)
    : OVRATupleRef(position) {
    m_list = list;
    if (position >= list->Size()) OVRA_INTERNAL_ERROR("OVRACrossjoinTupleRef::Init");
    const std::vector<BRNSmartPointer<OVRATupleList>>& factors = list->Factors();
    BRN_GUARDED(m_cursors.resize(factors.size()));
    for (size_t k = factors.size(); k-- > 0;) {
        const uint32_t n = factors[k]->Size();
        m_cursors[k] = factors[k]->Goto(position % n);
        position /= n;
    }
    if (position != 0) OVRA_INTERNAL_ERROR("OVRACrossjoinTupleRef::Init");
}

OVRACrossjoinTupleRef::OVRACrossjoinTupleRef(OVRACrossjoinTupleList* list, uint32_t position,
                                             std::vector<BRNSmartPointer<OVRATupleRef>> cursors)
    : OVRATupleRef(position), m_cursors(std::move(cursors)) {
    m_list = list;
}

BRNSmartPointer<OVRATupleRef> OVRACrossjoinTupleRef::Clone() {
    std::vector<BRNSmartPointer<OVRATupleRef>> cursors;
    BRN_GUARDED(cursors.reserve(m_cursors.size()));
    for (const BRNSmartPointer<OVRATupleRef>& cursor : m_cursors) cursors.push_back(cursor->Clone());
    return BRN_GUARDED(new OVRACrossjoinTupleRef(List(), m_position, std::move(cursors)));
}

void OVRACrossjoinTupleRef::operator++() {
    static constexpr const char* kOperation = "OVRACrossjoinTupleRef::operator ++";
    if (!IsValid()) OVRA_INTERNAL_ERROR(kOperation);
    ++m_position;
    if (!IsValid()) return;
    for (size_t k = m_cursors.size(); k-- > 0;) {
        ++*m_cursors[k];
        if (m_cursors[k]->IsValid()) return;
        if (k == 0) OVRA_INTERNAL_ERROR(kOperation);
        m_cursors[k]->Goto(0);  // carry into the factor before
    }
}

void OVRACrossjoinTupleRef::Goto(uint32_t position) {
    static constexpr const char* kOperation = "OVRACrossjoinTupleRef::Goto";
    if (position >= m_list->Size()) OVRA_INTERNAL_ERROR(kOperation);
    const std::vector<BRNSmartPointer<OVRATupleList>>& factors = List()->Factors();
    uint32_t rest = position;
    for (size_t k = factors.size(); k-- > 0;) {
        const uint32_t n = factors[k]->Size();
        m_cursors[k]->Goto(rest % n);
        rest /= n;
    }
    if (rest != 0) OVRA_INTERNAL_ERROR(kOperation);
    m_position = position;
}

void OVRACrossjoinTupleRef::Tuple(BRNSmartPointer<OVRAMember>* out) {
    if (!IsValid()) OVRA_INTERNAL_ERROR("OVRACrossjoinTupleRef::Tuple");
    for (uint32_t k = 0; k < m_cursors.size(); ++k) m_cursors[k]->Tuple(out + List()->DimensionBase(k));
}

void OVRACrossjoinTupleRef::PushQueryDomain(OVRAQuery* query) {
    if (!IsValid()) OVRA_INTERNAL_ERROR("OVRACrossjoinTupleRef::PushQueryDomain");
    for (size_t k = m_cursors.size(); k-- > 0;) m_cursors[k]->PushQueryDomain(query);
}

int OVRACrossjoinTupleRef::GetAncestors(OVRAGetAncestorHelper& helper) {
    static constexpr const char* kOperation = "OVRACrossjoinTupleRef::GetAncestors";
    OVRATupleList::Prepare(helper, this);
    OVRACrossjoinTupleList* list = List();
    const uint32_t f = list->FactorOf(helper.RelativeDimension());
    if (f >= m_cursors.size()) OVRA_INTERNAL_ERROR(kOperation);
    const BRNSmartPointer<OVRATupleList>& factor = list->Factors()[f];
    const uint32_t n = factor->Size(), stride = list->Stride(f);
    const int dimensionBase = static_cast<int>(list->DimensionBase(f));

    // The combination of the factors before f, in mixed radix, times f's size.
    uint64_t outer = 0;
    for (uint32_t k = 0; k < f; ++k) outer = outer * list->Factors()[k]->Size() + m_cursors[k]->Ordinal();
    uint64_t base = outer * n;
    BRNSmartPointer<OVRATupleRef> cursor = m_cursors[f];
    for (;;) {
        int goesOn;
        {
            OVRACrossjoinOrdinalAdjuster adjuster(helper, list, static_cast<uint32_t>(base), stride);
            helper.OffsetDimension(dimensionBase);
            goesOn = cursor->GetAncestors(helper);
            helper.OffsetDimension(-dimensionBase);
        }
        if (!goesOn) return 0;
        if (base == 0) return 1;  // no combination before this one
        if (base < n) OVRA_INTERNAL_ERROR(kOperation);
        base -= n;
        // The walk goes on at the last tuple of f under the previous combination, so that
        // is the row that must agree with the searched tuple.
        BRNSmartPointer<OVRATupleRef> row = list->Goto(static_cast<uint32_t>((base + n - 1) * stride));
        if (!helper.Accepts(row.get())) return 0;
        cursor = factor->Goto(n - 1);
    }
}

// ---- The adjuster ----

OVRACrossjoinOrdinalAdjuster::OVRACrossjoinOrdinalAdjuster(OVRAGetAncestorHelper& helper,
                                                           OVRACrossjoinTupleList* list, uint32_t base,
                                                           uint32_t stride)
    : OVRAOrdinalAdjuster(helper, list), m_base(base), m_stride(stride) {}

void OVRACrossjoinOrdinalAdjuster::Adjust(uint32_t& first, uint32_t& count) {
    first = (m_base + first) * m_stride;
    count *= m_stride;
}

// ---- Downcasts ----

BRNSmartPointer<OVRACrossjoinTupleList> CrossjoinTupleListPtr(const BRNSmartPointer<OVRATupleList>& list) {
    if (!list || list->ListType() != CROSSJOIN_TUPLE_LIST) OVRA_INTERNAL_ERROR("CrossjoinTupleListPtr");
    return static_cast<OVRACrossjoinTupleList*>(list.get());
}

BRNSmartPointer<OVRACrossjoinTupleRef> CrossjoinTupleRefPtr(const BRNSmartPointer<OVRATupleRef>& cursor) {
    if (!cursor || cursor->ListType() != CROSSJOIN_TUPLE_LIST) OVRA_INTERNAL_ERROR("CrossjoinTupleRefPtr");
    return static_cast<OVRACrossjoinTupleRef*>(cursor.get());
}
