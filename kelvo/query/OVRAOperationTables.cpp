// The operation tables of query programs and the process-wide lookups built from them.
// OpcodeTable and RequestElementTable are constant data; ElementOpMap and OpNames are
// filled once per life of the toolkit, from the string table, so the encoder and the
// interpreter never look a name up per instruction.
#include "query/OVRAOperationTables.h"

#include <vector>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

// Turns two compile-time lists into fast answers about operations: one array indexed by code, and
// one table of request elements that InitOperationTables indexes by name and by code. The code
// array is expanded from the same macro list as the enumerators, and a static assertion stops the
// build if position and code drift apart. InitOperationTables must run before FindElementOp,
// GetElementOpMap and GetOpName can give useful answers, since these read the two lookups it
// installs. GetOpcodeElementId scans the constant table instead, so it works at any time.
constexpr std::array<OVRAOpcodeInfo, OPCODE_COUNT> OpcodeTable = {{
#define OVRA_APPLY_OP_ROW(code, name, mnemonic, words) {mnemonic, words},
    OVRA_APPLY_OPS(OVRA_APPLY_OP_ROW)
#undef OVRA_APPLY_OP_ROW
}};

namespace {

// The table is indexed by code, so the list must give every code once and in order.
constexpr bool CodesRunInOrder() {
    // Expands the list once more, keeping just the code column, so the check sees the literal
    // numbers in the order in which they were written.
    constexpr uint32_t codes[] = {
#define OVRA_APPLY_OP_CODE(code, name, mnemonic, words) code,
        OVRA_APPLY_OPS(OVRA_APPLY_OP_CODE)
#undef OVRA_APPLY_OP_CODE
    };
    // Comes before the loop because a shorter list would make the loop read past the array, and a
    // longer one would leave its extra codes unchecked.
    if (std::size(codes) != OPCODE_COUNT) return false;
    // Position must equal code: if rows 1 and 2 changed places, codes[1] would be 2, the result
    // false, and every lookup of either code would fetch the other's mnemonic and word count.
    for (uint32_t i = 0; i < OPCODE_COUNT; ++i)
        if (codes[i] != i) return false;
    return true;
}
// Evaluated while compiling, so a list out of order never reaches a running program and costs
// nothing at run time.
static_assert(CodesRunInOrder(), "OVRA_APPLY_OPS must list the codes 0 to 144 in order");

}  // namespace

// Rows don't follow code order: OP_expression, code 141, comes first, and OP_propertyValue, 117,
// precedes OP_toUpper, 115. A code therefore can't index this table. Codes such as OP_emptySet and
// OP_jmpf have no row, so no element name leads to them. Each row needs a distinct, non-empty
// name. A new row also needs REQUEST_ELEMENT_COUNT raised, or the array has too many initializers;
// raising the count without a row leaves a zero-filled one at the end.
constexpr std::array<OVRARequestElementRow, REQUEST_ELEMENT_COUNT> RequestElementTable = {{
    {OVRAStr::ExpressionOpElement, OP_expression, 1, 1, ANY_ELEMENT},
    {OVRAStr::DimensionOpElement, OP_dimension, 1, 1, DIMENSION_ELEMENT},
    {OVRAStr::HierarchyOpElement, OP_hierarchy, 1, 1, HIERARCHY_ELEMENT},
    {OVRAStr::LevelOpElement, OP_level, 1, 1, LEVEL_ELEMENT},
    {OVRAStr::LevelsOpElement, OP_levels, 2, 2, LEVEL_ELEMENT},
    {OVRAStr::OrdinalOpElement, OP_ordinal, 1, 1, RESULT_ELEMENT},
    {OVRAStr::QualhierarchyOpElement, OP_qualhierarchy, 0, 0, HIERARCHY_ELEMENT},
    {OVRAStr::QuallevelOpElement, OP_quallevel, 0, 0, LEVEL_ELEMENT},
    {OVRAStr::QualmemberOpElement, OP_qualmember, 0, 0, MEMBER_ELEMENT},
    {OVRAStr::QualpropertyOpElement, OP_qualproperty, 0, 0, RESULT_ELEMENT},
    {OVRAStr::QualIdentifierOpElement, OP_qualIdentifier, 0, 0, ANY_ELEMENT},
    {OVRAStr::ParentOpElement, OP_parent, 1, 1, MEMBER_ELEMENT},
    {OVRAStr::AncestorOpElement, OP_ancestor, 2, 2, MEMBER_ELEMENT},
    {OVRAStr::CurrentMemberOpElement, OP_currentMember, 1, 1, MEMBER_ELEMENT},
    {OVRAStr::DefaultMemberOpElement, OP_defaultMember, 1, 1, MEMBER_ELEMENT},
    {OVRAStr::RootMembersOpElement, OP_rootMembers, 1, 1, SET_ELEMENT},
    {OVRAStr::FirstChildOpElement, OP_firstChild, 1, 1, MEMBER_ELEMENT},
    {OVRAStr::LastChildOpElement, OP_lastChild, 1, 1, MEMBER_ELEMENT},
    {OVRAStr::PreviousMemberOpElement, OP_previousMember, 1, 1, MEMBER_ELEMENT},
    {OVRAStr::NextMemberOpElement, OP_nextMember, 1, 1, MEMBER_ELEMENT},
    {OVRAStr::FirstSiblingOpElement, OP_firstSibling, 1, 1, MEMBER_ELEMENT},
    {OVRAStr::LastSiblingOpElement, OP_lastSibling, 1, 1, MEMBER_ELEMENT},
    {OVRAStr::CousinOpElement, OP_cousin, 2, 2, MEMBER_ELEMENT},
    {OVRAStr::LinkMemberOpElement, OP_linkMember, 2, 2, MEMBER_ELEMENT},
    {OVRAStr::NoMemberOpElement, OP_noMember, 1, 1, MEMBER_ELEMENT},
    {OVRAStr::ParallelPeriodOpElement, OP_parallelPeriod, 0, 3, MEMBER_ELEMENT},
    {OVRAStr::OpeningPeriodOpElement, OP_openingPeriod, 0, 2, MEMBER_ELEMENT},
    {OVRAStr::ClosingPeriodOpElement, OP_closingPeriod, 0, 2, MEMBER_ELEMENT},
    {OVRAStr::LeadOpElement, OP_lead, 2, 2, MEMBER_ELEMENT},
    {OVRAStr::LagOpElement, OP_lag, 2, 2, MEMBER_ELEMENT},
    {OVRAStr::TupleOpElement, OP_tuple, 1, -1, TUPLE_ELEMENT},
    {OVRAStr::ItemOpElement, OP_item, 2, 2, ANY_ELEMENT},
    {OVRAStr::HeadOpElement, OP_head, 1, 2, SET_ELEMENT},
    {OVRAStr::TailOpElement, OP_tail, 1, 2, SET_ELEMENT},
    {OVRAStr::SubsetOpElement, OP_subset, 2, 3, SET_ELEMENT},
    {OVRAStr::SetOpElement, OP_set, 0, -1, SET_ELEMENT},
    {OVRAStr::MemberSetOpElement, OP_memberSet, 1, 1, SET_ELEMENT},
    {OVRAStr::ChildrenSetOpElement, OP_childrenSet, 1, 1, SET_ELEMENT},
    {OVRAStr::CrossJoinSetOpElement, OP_crossJoinSet, 1, -1, SET_ELEMENT},
    {OVRAStr::AscendantSetOpElement, OP_ascendantSet, 1, 1, SET_ELEMENT},
    {OVRAStr::DescendantSetOpElement, OP_descendantSet, 2, -1, SET_ELEMENT},
    {OVRAStr::AncestorSetOpElement, OP_ancestorSet, 2, 2, SET_ELEMENT},
    {OVRAStr::FilterSetOpElement, OP_filterSet, 2, 2, SET_ELEMENT},
    {OVRAStr::OrderSetOpElement, OP_orderSet, 2, -1, SET_ELEMENT},
    {OVRAStr::HierarchizeSetOpElement, OP_hierarchizeSet, 1, 2, SET_ELEMENT},
    {OVRAStr::TopCountSetOpElement, OP_topCountSet, 2, 3, SET_ELEMENT},
    {OVRAStr::TopPercentSetOpElement, OP_topPercentSet, 2, 3, SET_ELEMENT},
    {OVRAStr::TopSumSetOpElement, OP_topSumSet, 2, 3, SET_ELEMENT},
    {OVRAStr::BottomCountSetOpElement, OP_bottomCountSet, 2, 3, SET_ELEMENT},
    {OVRAStr::BottomPercentSetOpElement, OP_bottomPercentSet, 2, 3, SET_ELEMENT},
    {OVRAStr::BottomSumSetOpElement, OP_bottomSumSet, 2, 3, SET_ELEMENT},
    {OVRAStr::NamedSetOpElement, OP_namedSet, 1, 1, SET_ELEMENT},
    {OVRAStr::SiblingSetOpElement, OP_siblingSet, 1, 2, SET_ELEMENT},
    {OVRAStr::RangeSetOpElement, OP_rangeSet, 2, 2, SET_ELEMENT},
    {OVRAStr::DistinctSetOpElement, OP_distinctSet, 1, 1, SET_ELEMENT},
    {OVRAStr::UnionSetOpElement, OP_unionSet, 1, -1, SET_ELEMENT},
    {OVRAStr::DifferenceSetOpElement, OP_differenceSet, 1, -1, SET_ELEMENT},
    {OVRAStr::IntersectSetOpElement, OP_intersectSet, 1, -1, SET_ELEMENT},
    {OVRAStr::PeriodsToDateOpElement, OP_periodsToDate, 0, 2, SET_ELEMENT},
    {OVRAStr::LastPeriodsOpElement, OP_lastPeriods, 1, 2, SET_ELEMENT},
    {OVRAStr::YTDOpElement, OP_yTD, 0, 1, SET_ELEMENT},
    {OVRAStr::QTDOpElement, OP_qTD, 0, 1, SET_ELEMENT},
    {OVRAStr::MTDOpElement, OP_mTD, 0, 1, SET_ELEMENT},
    {OVRAStr::WTDOpElement, OP_wTD, 0, 1, SET_ELEMENT},
    {OVRAStr::GenerateSetOpElement, OP_generateSet, 2, 3, SET_ELEMENT},
    {OVRAStr::AggregateOpElement, OP_aggregate, 1, 2, RESULT_ELEMENT},
    {OVRAStr::AvgOpElement, OP_avg, 1, 2, RESULT_ELEMENT},
    {OVRAStr::MaxOpElement, OP_max, 1, 2, RESULT_ELEMENT},
    {OVRAStr::MinOpElement, OP_min, 1, 2, RESULT_ELEMENT},
    {OVRAStr::StddevOpElement, OP_stddev, 1, 2, RESULT_ELEMENT},
    {OVRAStr::VarOpElement, OP_var, 1, 2, RESULT_ELEMENT},
    {OVRAStr::MedianOpElement, OP_median, 1, 2, RESULT_ELEMENT},
    {OVRAStr::SumOpElement, OP_sum, 1, 2, RESULT_ELEMENT},
    {OVRAStr::CountOpElement, OP_count, 1, 2, RESULT_ELEMENT},
    {OVRAStr::RankOpElement, OP_rank, 2, 3, RESULT_ELEMENT},
    {OVRAStr::IsEmptyOpElement, OP_isEmpty, 1, 1, RESULT_ELEMENT},
    {OVRAStr::CoalesceEmptyOpElement, OP_coalesceEmpty, 2, -1, ANY_ELEMENT},
    {OVRAStr::PlusOpElement, OP_plus, 2, 2, RESULT_ELEMENT},
    {OVRAStr::MinusOpElement, OP_minus, 1, 2, RESULT_ELEMENT},
    {OVRAStr::TimesOpElement, OP_times, 2, 2, RESULT_ELEMENT},
    {OVRAStr::DivideOpElement, OP_divide, 2, 2, RESULT_ELEMENT},
    {OVRAStr::ConcatOpElement, OP_concat, 2, 2, RESULT_ELEMENT},
    {OVRAStr::EqOpElement, OP_eq, 2, 2, RESULT_ELEMENT},
    {OVRAStr::NeOpElement, OP_ne, 2, 2, RESULT_ELEMENT},
    {OVRAStr::GtOpElement, OP_gt, 2, 2, RESULT_ELEMENT},
    {OVRAStr::GeOpElement, OP_ge, 2, 2, RESULT_ELEMENT},
    {OVRAStr::LtOpElement, OP_lt, 2, 2, RESULT_ELEMENT},
    {OVRAStr::LeOpElement, OP_le, 2, 2, RESULT_ELEMENT},
    {OVRAStr::AndOpElement, OP_and, 2, 2, RESULT_ELEMENT},
    {OVRAStr::OrOpElement, OP_or, 2, 2, RESULT_ELEMENT},
    {OVRAStr::NotOpElement, OP_not, 1, 1, RESULT_ELEMENT},
    {OVRAStr::XorOpElement, OP_xor, 2, 2, RESULT_ELEMENT},
    {OVRAStr::ContainsOpElement, OP_contains, 2, 2, RESULT_ELEMENT},
    {OVRAStr::StartsWithOpElement, OP_startsWith, 2, 2, RESULT_ELEMENT},
    {OVRAStr::EndsWithOpElement, OP_endsWith, 2, 2, RESULT_ELEMENT},
    {OVRAStr::TanhypOpElement, OP_tanhyp, 1, 1, RESULT_ELEMENT},
    {OVRAStr::CoshypOpElement, OP_coshyp, 1, 1, RESULT_ELEMENT},
    {OVRAStr::SinhypOpElement, OP_sinhyp, 1, 1, RESULT_ELEMENT},
    {OVRAStr::TanOpElement, OP_tan, 1, 1, RESULT_ELEMENT},
    {OVRAStr::CosOpElement, OP_cos, 1, 1, RESULT_ELEMENT},
    {OVRAStr::SinOpElement, OP_sin, 1, 1, RESULT_ELEMENT},
    {OVRAStr::ArctanOpElement, OP_arctan, 1, 1, RESULT_ELEMENT},
    {OVRAStr::ArccosOpElement, OP_arccos, 1, 1, RESULT_ELEMENT},
    {OVRAStr::ArcsinOpElement, OP_arcsin, 1, 1, RESULT_ELEMENT},
    {OVRAStr::Log10OpElement, OP_log10, 1, 1, RESULT_ELEMENT},
    {OVRAStr::LnOpElement, OP_ln, 1, 1, RESULT_ELEMENT},
    {OVRAStr::ExpOpElement, OP_exp, 1, 1, RESULT_ELEMENT},
    {OVRAStr::SqrtOpElement, OP_sqrt, 1, 1, RESULT_ELEMENT},
    {OVRAStr::AbsOpElement, OP_abs, 1, 1, RESULT_ELEMENT},
    {OVRAStr::RoundOpElement, OP_round, 1, 2, RESULT_ELEMENT},
    {OVRAStr::RoundUpOpElement, OP_roundUp, 1, 2, RESULT_ELEMENT},
    {OVRAStr::RoundDownOpElement, OP_roundDown, 1, 2, RESULT_ELEMENT},
    {OVRAStr::PowerOpElement, OP_power, 2, 2, RESULT_ELEMENT},
    {OVRAStr::PropertyValueOpElement, OP_propertyValue, 1, 2, RESULT_ELEMENT},
    {OVRAStr::ToUpperOpElement, OP_toUpper, 1, 1, RESULT_ELEMENT},
    {OVRAStr::ToLowerOpElement, OP_toLower, 1, 1, RESULT_ELEMENT},
    {OVRAStr::IsOpElement, OP_is, 2, 2, RESULT_ELEMENT},
    {OVRAStr::IsAncestorOpElement, OP_isAncestor, 2, 2, RESULT_ELEMENT},
}};

namespace {

// Built by InitOperationTables and read without a lock afterwards: nothing rebuilds them
// while a query runs, since only the first Initialize after a full Terminate does.
OVRAElementOpMap s_elementOpMap;
// Non-owning, indexed by code. It is empty until the first build and holds OPCODE_COUNT entries
// afterwards, so its size also tells whether the tables exist.
std::vector<const I18NString*> s_opNames;  // texts of the string table, which live for the process

}  // namespace

void InitOperationTables() {
    OVRAElementOpMap elementOpMap;
    std::vector<const I18NString*> opNames;
    // Every slot starts at the empty text, so codes without a row, such as 130 (OP_jmpf), still
    // point at a valid string; GetOpName dereferences without a null test.
    BRN_GUARDED(opNames.assign(OPCODE_COUNT, &VOSKI18Nres::getString(OVRAStr::EmptyText)));
    for (const OVRARequestElementRow& row : RequestElementTable) {
        // Must stay a reference: its address is stored below, and the address of a local copy
        // would dangle after this iteration. The map, in contrast, copies the text as its key.
        const I18NString& name = VOSKI18Nres::getString(row.elementId);
        OVRAElementOp op{row.opcode, row.leastArgs, row.mostArgs, static_cast<uint32_t>(row.resultKind)};
        // A missing or repeated name would make an element unreachable by the encoder.
        bool inserted = BRN_GUARDED(elementOpMap.emplace(name, op).second);
        // Both tests are needed: a single empty name would insert without a clash, so the result
        // of emplace can't reveal it. Failing here comes before the swaps, so the installed tables
        // are untouched.
        if (name.empty() || !inserted) OVRA_INTERNAL_ERROR("InitOperationTables");
        // In range because every enumerator is below OPCODE_COUNT, the size assigned above. For
        // OP_plus, slot 79 changes from the empty text to the element's name.
        opNames[row.opcode] = &name;
    }
    // The swaps allocate nothing, so the pair can't end up half replaced. The old contents are
    // destroyed with the locals on return, which invalidates pointers that FindElementOp gave out
    // earlier.
    s_elementOpMap.swap(elementOpMap);
    s_opNames.swap(opNames);
}

// Linear over the 118 rows, so unsuited to per-instruction use. Code 141 matches at the first row;
// code 130 runs through them all and gives -1.
int32_t GetOpcodeElementId(uint32_t opcode) {
    for (const OVRARequestElementRow& row : RequestElementTable)
        if (row.opcode == opcode) return static_cast<int32_t>(row.elementId);
    return -1;
}

// The result points into the map and stays valid until the next InitOperationTables. Before the
// first build every name gives null, just like an unknown one.
const OVRAElementOp* FindElementOp(const I18NString& elementName) {
    auto it = s_elementOpMap.find(elementName);
    return it == s_elementOpMap.end() ? nullptr : &it->second;
}

// Returns the live map, not a snapshot: empty before the first build, and a held reference shows
// the new contents after a rebuild.
const OVRAElementOpMap& GetElementOpMap() { return s_elementOpMap; }

const I18NString& GetOpName(uint32_t opcode) {
    // One comparison covers both failures: code 145 is too large for a built table, and before the
    // build the size is 0, so even code 0 fails.
    if (opcode >= s_opNames.size()) OVRA_INTERNAL_ERROR("GetOpName");
    return *s_opNames[opcode];
}
