// The rule rows of the dependency flags as constant tables, and the family of every
// operation code that combines the flags of its arguments.
#include "query/OVRADimFlagRules.h"

#include <array>

#include "query/OVRAOperationTables.h"

namespace {

constexpr uint32_t U = DIM_FLAG_U;
constexpr uint32_t D = DIM_FLAG_D;
constexpr uint32_t R = DIM_FLAG_R;

// A D entry turns into R whatever the argument holds, while U and R entries match no row and stay.
constexpr OVRAFlagRule CURRENT_MEMBER_KINDS[] = {{D, D, R}, {D, U, R}, {D, R, R}};
// Also the sets: a dependent argument makes the result dependent, a fixed one fixes an open entry.
constexpr OVRAFlagRule ARITHMETIC_KINDS[] = {{D, R, R}, {U, R, R}, {U, D, D}};
// No pair occurs twice, so the order of these rows does not affect the result.
constexpr OVRAFlagRule TUPLE_KINDS[] = {{U, D, D}, {D, R, R}, {U, R, R}};
// Mark !P meeting P becomes P; the other three pairs keep the first mark.
constexpr OVRAFlagRule TUPLE_MARKS[] = {{1, 0, 0}};
// D has no row here, so D meeting R stays D unless the family's pre-pass has already made it R.
constexpr OVRAFlagRule FILTER_KINDS[] = {{U, D, D}, {U, R, R}};
constexpr OVRAFlagRule AGGREGATE_MARKS[] = {{1, 0, 1}};
// Together the rows make the entry take the argument's mark, since equal marks need no row.
constexpr OVRAFlagRule GENERATE_MARKS[] = {{1, 0, 0}, {0, 1, 1}};
// Head and tail, and the distances and positions that follow a member, set or tuple: a
// constant argument must not fix the entries the first argument left open.
constexpr OVRAFlagRule DEPENDENT_ONLY_KINDS[] = {{D, R, R}, {U, R, R}};
// An open entry stays open even against R; only D can become dependent.
constexpr OVRAFlagRule RANK_KINDS[] = {{D, R, R}};
// The six rows cover U and D against all three kinds, so the outcome is R in every case.
constexpr OVRAFlagRule TIME_KINDS[] = {{D, R, R}, {D, D, R}, {D, U, R}, {U, R, R}, {U, D, R}, {U, U, R}};
// U against U closes to D here, and a D entry stays D even when the argument is R.
constexpr OVRAFlagRule PROPERTY_KINDS[] = {{U, R, R}, {U, U, D}, {U, D, D}, {R, R, R}, {R, U, R}, {R, D, R}};
constexpr OVRAFlagRule MERGE_KINDS[] = {{D, R, R}, {U, R, R}};
// Unlike the merge rows above, an entry open on both sides ends as R, and U meeting D becomes D.
constexpr OVRAFlagRule MERGE_VALUE_KINDS[] = {{U, R, R}, {U, D, D}, {U, U, R}, {D, R, R}};

constexpr OVRAApplyFlagFamily CURRENT_MEMBER{"currentMember", FLAG_PREPASS_NONE, CURRENT_MEMBER_KINDS, {}};
// Shares its rows with arithmetic but not the pre-pass: U meeting U becomes D with mark !P here,
// and stays U there.
constexpr OVRAApplyFlagFamily SET{"set", FLAG_PREPASS_SET, ARITHMETIC_KINDS, {}};
constexpr OVRAApplyFlagFamily ARITHMETIC{"arithmetic", FLAG_PREPASS_NONE, ARITHMETIC_KINDS, {}};
constexpr OVRAApplyFlagFamily TUPLE{"tuple", FLAG_PREPASS_NONE, TUPLE_KINDS, TUPLE_MARKS};
constexpr OVRAApplyFlagFamily FILTER{"filter", FLAG_PREPASS_FILTER, FILTER_KINDS, {}};
constexpr OVRAApplyFlagFamily AGGREGATE{"aggregate", FLAG_PREPASS_FILTER, FILTER_KINDS, AGGREGATE_MARKS};
constexpr OVRAApplyFlagFamily GENERATE{"generate", FLAG_PREPASS_GENERATE, FILTER_KINDS, GENERATE_MARKS};
constexpr OVRAApplyFlagFamily DEPENDENT_ONLY{"head", FLAG_PREPASS_NONE, DEPENDENT_ONLY_KINDS, {}};
// After the pre-pass, U meeting U is D, yet U meeting D still stays U because the rows name only R
// arguments.
constexpr OVRAApplyFlagFamily DESCENDANT{"descendant", FLAG_PREPASS_DESCENDANT, DEPENDENT_ONLY_KINDS, {}};
constexpr OVRAApplyFlagFamily RANK{"rank", FLAG_PREPASS_NONE, RANK_KINDS, {}};
constexpr OVRAApplyFlagFamily TIME{"time", FLAG_PREPASS_NONE, TIME_KINDS, {}};
constexpr OVRAApplyFlagFamily PROPERTY{"propertyValue", FLAG_PREPASS_NONE, PROPERTY_KINDS, {}};

// The array starts out all null, so a code not assigned below keeps null and its application
// leaves the flags unchanged. A later assignment to the same code would replace an earlier one.
constexpr std::array<const OVRAApplyFlagFamily*, OPCODE_COUNT> MakeFamilies() {
    std::array<const OVRAApplyFlagFamily*, OPCODE_COUNT> families{};
    families[OP_currentMember] = &CURRENT_MEMBER;
    for (uint32_t op : {OP_set, OP_memberSet, OP_childrenSet, OP_unionSet, OP_differenceSet, OP_intersectSet})
        families[op] = &SET;
    // The range loops here and below depend on the numbering of the codes: one inserted between
    // the two ends joins the family unasked.
    for (uint32_t op = OP_plus; op <= OP_le; ++op) families[op] = &ARITHMETIC;  // concat (83) included
    for (uint32_t op : {OP_and, OP_or, OP_xor, OP_contains, OP_startsWith, OP_endsWith, OP_round, OP_roundUp,
                        OP_roundDown, OP_power})
        families[op] = &ARITHMETIC;
    families[OP_tuple] = families[OP_crossJoinSet] = &TUPLE;
    for (uint32_t op : {OP_filterSet, OP_orderSet}) families[op] = &FILTER;
    for (uint32_t op = OP_topCountSet; op <= OP_bottomSumSet; ++op) families[op] = &FILTER;
    for (uint32_t op = OP_aggregate; op <= OP_count; ++op) families[op] = &AGGREGATE;
    families[OP_generateSet] = &GENERATE;
    for (uint32_t op : {OP_head, OP_tail, OP_levels, OP_ancestor, OP_ancestorSet, OP_cousin, OP_linkMember, OP_lead,
                        OP_lag, OP_item, OP_rangeSet})
        families[op] = &DEPENDENT_ONLY;
    families[OP_descendantSet] = &DESCENDANT;
    families[OP_rank] = families[OP_is] = families[OP_isAncestor] = &RANK;
    for (uint32_t op : {OP_parallelPeriod, OP_openingPeriod, OP_closingPeriod, OP_subset, OP_periodsToDate,
                        OP_lastPeriods})
        families[op] = &TIME;
    families[OP_propertyValue] = &PROPERTY;
    return families;
}

// Built at compile time, so an operation code outside the table fails the build instead of writing
// past its end.
constexpr std::array<const OVRAApplyFlagFamily*, OPCODE_COUNT> FAMILIES = MakeFamilies();

}  // namespace

const OVRAFlagRules MergeKindRules{MERGE_KINDS};
const OVRAFlagRules MergeValueKindRules{MERGE_VALUE_KINDS};

// The bound check comes first because the word may be no operation code at all; callers must
// expect null for such a word and for a code without a family.
const OVRAApplyFlagFamily* GetApplyFlagFamily(uint32_t opcode) {
    return opcode < OPCODE_COUNT ? FAMILIES[opcode] : nullptr;
}
