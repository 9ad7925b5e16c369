// The vocabulary of query programs: the operation codes (applyOp_e) with their mnemonics and
// inline word counts, the table that binds the request's application element names to
// operation codes, and the process-wide lookups built from it when the toolkit starts.
// The encoder writes programs and the interpreter runs them through these tables alone, so
// both sides agree on every instruction's layout.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "core/I18NString.h"
#include "foundation/OVRAElement.h"

// One row per operation code, in code order: X(code, enumerator, mnemonic, inline words).
// The mnemonics are printed by the program dump exactly as they stand, odd spellings
// included; the enumerators spell the names out properly. Codes 120 to 123 push a query
// element and carry an "Element" suffix, since 0 to 2 already use their mnemonics.
// The property references 142 and 143 carry the dimension property's system flag after its
// name id, since a dimension may hold two properties of one name (OVRAProperty::Encode).
#define OVRA_APPLY_OPS(X) \
    X(  0, OP_dimension,              "dimension",               0) \
    X(  1, OP_hierarchy,              "hierarchy",               0) \
    X(  2, OP_level,                  "level",                   0) \
    X(  3, OP_levels,                 "levels",                  0) \
    X(  4, OP_ordinal,                "ordinal",                 0) \
    X(  5, OP_qualhierarchy,          "qualhierarchy",           0) \
    X(  6, OP_quallevel,              "quallevel",               0) \
    X(  7, OP_qualmember,             "qualmember",              0) \
    X(  8, OP_qualproperty,           "qualproperty",            0) \
    X(  9, OP_qualIdentifier,         "qualIdentifier",          0) \
    X( 10, OP_parent,                 "parent",                  0) \
    X( 11, OP_ancestor,               "ancestor",                0) \
    X( 12, OP_currentMember,          "currentMember",           0) \
    X( 13, OP_defaultMember,          "defaultMember",           0) \
    X( 14, OP_rootMembers,            "rootMembers",             0) \
    X( 15, OP_firstChild,             "firstChild",              0) \
    X( 16, OP_lastChild,              "lastChild",               0) \
    X( 17, OP_previousMember,         "previousMember",          0) \
    X( 18, OP_nextMember,             "nextMember",              0) \
    X( 19, OP_firstSibling,           "firstSibling",            0) \
    X( 20, OP_lastSibling,            "lastSibling",             0) \
    X( 21, OP_cousin,                 "cousin",                  0) \
    X( 22, OP_linkMember,             "linkMember",              0) \
    X( 23, OP_noMember,               "noMember",                0) \
    X( 24, OP_parallelPeriod,         "parallelPeriod",          0) \
    X( 25, OP_openingPeriod,          "openingPeriod",           0) \
    X( 26, OP_closingPeriod,          "closingPeriod",           0) \
    X( 27, OP_lead,                   "lead",                    0) \
    X( 28, OP_lag,                    "lag",                     0) \
    X( 29, OP_tuple,                  "tuple",                   1) \
    X( 30, OP_item,                   "item",                    0) \
    X( 31, OP_head,                   "head",                    0) \
    X( 32, OP_tail,                   "tail",                    0) \
    X( 33, OP_subset,                 "subset",                  1) \
    X( 34, OP_set,                    "set",                     0) \
    X( 35, OP_emptySet,               "emptySet",                0) \
    X( 36, OP_memberSet,              "memberSet",               0) \
    X( 37, OP_childrenSet,            "childrenSet",             0) \
    X( 38, OP_crossJoinSet,           "crossJoinSet",            1) \
    X( 39, OP_ascendantSet,           "ascendantSet",            0) \
    X( 40, OP_descendantSet,          "descendantSet",           1) \
    X( 41, OP_ancestorSet,            "ancestorSet",             0) \
    X( 42, OP_filterSet,              "filterSet",               1) \
    X( 43, OP_orderSet,               "orderSet",                3) \
    X( 44, OP_hierarchizeSet,         "hierarchizeSet",          1) \
    X( 45, OP_topCountSet,            "topCountSet",             1) \
    X( 46, OP_topPercentSet,          "topPercentSet",           1) \
    X( 47, OP_topSumSet,              "topSumSet",               1) \
    X( 48, OP_bottomCountSet,         "bottomCountSet",          1) \
    X( 49, OP_bottomPercentSet,       "bottomPercentSet",        1) \
    X( 50, OP_bottomSumSet,           "bottomSumSet",            1) \
    X( 51, OP_namedSet,               "namedSet",                1) \
    X( 52, OP_siblingSet,             "siblingSet",              1) \
    X( 53, OP_rangeSet,               "rangeSet",                0) \
    X( 54, OP_distinctSet,            "distinctSet",             0) \
    X( 55, OP_unionSet,               "unionSet",                2) \
    X( 56, OP_differenceSet,          "differenceSet",           1) \
    X( 57, OP_intersectSet,           "intersectSet",            1) \
    X( 58, OP_tupleToSet,             "tupleToSet",              0) \
    X( 59, OP_periodsToDate,          "periodsToDate",           0) \
    X( 60, OP_lastPeriods,            "lastPeriods",             0) \
    X( 61, OP_yTD,                    "yTD",                     0) \
    X( 62, OP_qTD,                    "qTD",                     0) \
    X( 63, OP_mTD,                    "mTD",                     0) \
    X( 64, OP_wTD,                    "wTD",                     0) \
    X( 65, OP_generateSet,            "generateSet",             2) \
    X( 66, OP_aggregate,              "aggregate",               2) \
    X( 67, OP_avg,                    "avg",                     2) \
    X( 68, OP_max,                    "max",                     2) \
    X( 69, OP_min,                    "min",                     2) \
    X( 70, OP_stddev,                 "stddev",                  2) \
    X( 71, OP_var,                    "var",                     2) \
    X( 72, OP_median,                 "median",                  2) \
    X( 73, OP_sum,                    "sum",                     2) \
    X( 74, OP_count,                  "count",                   3) \
    X( 75, OP_rank,                   "rank",                    1) \
    X( 76, OP_isEmpty,                "isEmpty",                 0) \
    X( 77, OP_coalesceEmpty,          "coaelsceempty",           0) \
    X( 78, OP_piecewise,              "piecewise",               0) \
    X( 79, OP_plus,                   "plus",                    1) \
    X( 80, OP_minus,                  "minus",                   1) \
    X( 81, OP_times,                  "times",                   1) \
    X( 82, OP_divide,                 "divide",                  1) \
    X( 83, OP_concat,                 "concat",                  0) \
    X( 84, OP_eq,                     "eq",                      0) \
    X( 85, OP_ne,                     "ne",                      0) \
    X( 86, OP_gt,                     "gt",                      0) \
    X( 87, OP_ge,                     "ge",                      0) \
    X( 88, OP_lt,                     "lt",                      0) \
    X( 89, OP_le,                     "le",                      0) \
    X( 90, OP_and,                    "and",                     0) \
    X( 91, OP_or,                     "or",                      0) \
    X( 92, OP_not,                    "not",                     0) \
    X( 93, OP_xor,                    "xor",                     0) \
    X( 94, OP_contains,               "contains",                0) \
    X( 95, OP_startsWith,             "starsWith",               0) \
    X( 96, OP_endsWith,               "endsWith",                0) \
    X( 97, OP_tanhyp,                 "tanhyp",                  1) \
    X( 98, OP_coshyp,                 "coshyp",                  1) \
    X( 99, OP_sinhyp,                 "sinhyp",                  1) \
    X(100, OP_tan,                    "tan",                     1) \
    X(101, OP_cos,                    "cos",                     1) \
    X(102, OP_sin,                    "sin",                     1) \
    X(103, OP_arctan,                 "arctan",                  1) \
    X(104, OP_arccos,                 "arccos",                  1) \
    X(105, OP_arcsin,                 "arcsin",                  1) \
    X(106, OP_log10,                  "log10",                   1) \
    X(107, OP_ln,                     "ln",                      1) \
    X(108, OP_exp,                    "exp",                     1) \
    X(109, OP_sqrt,                   "sqrt",                    1) \
    X(110, OP_abs,                    "abs",                     1) \
    X(111, OP_round,                  "round",                   1) \
    X(112, OP_roundUp,                "roundUp",                 1) \
    X(113, OP_roundDown,              "roundDown",               1) \
    X(114, OP_power,                  "power",                   1) \
    X(115, OP_toUpper,                "toUpper",                 0) \
    X(116, OP_toLower,                "toLower",                 0) \
    X(117, OP_propertyValue,          "propertyValue",           0) \
    X(118, OP_is,                     "is",                      0) \
    X(119, OP_isAncestor,             "isAncestor",              0) \
    X(120, OP_dimensionElement,       "dimension",               1) \
    X(121, OP_hierarchyElement,       "hierarchy",               1) \
    X(122, OP_levelElement,           "level",                   1) \
    X(123, OP_memberElement,          "member",                  1) \
    X(124, OP_defaultProperty,        "defaultProperty",         1) \
    X(125, OP_providerDefaultProperty, "providerDefaultPropery",  1) \
    X(126, OP_integer,                "integer",                 1) \
    X(127, OP_float,                  "float",                   1) \
    X(128, OP_string,                 "string",                  1) \
    X(129, OP_datetime,               "datetime",                1) \
    X(130, OP_jmpf,                   "jmpf",                    1) \
    X(131, OP_jmp,                    "jmp",                     1) \
    X(132, OP_queryContext,           "queryContext",            1) \
    X(133, OP_queryElement,           "queryElement",            1) \
    X(134, OP_querySet,               "querySet",                1) \
    X(135, OP_queryAggregate,         "queryAggregate",          1) \
    X(136, OP_constantExp,            "constantExp",             2) \
    X(137, OP_constantValue,          "constantValue",           1) \
    X(138, OP_state,                  "state",                   1) \
    X(139, OP_newSet,                 "newSet",                  0) \
    X(140, OP_return,                 "return",                  0) \
    X(141, OP_expression,             "expression",              0) \
    X(142, OP_dimProperty,            "dimProperty",             3) \
    X(143, OP_lvlProperty,            "lvlProperty",             4) \
    X(144, OP_domStkMemb,             "domStkMemb",              0)

//! An operation code of the query program.
enum applyOp_e : uint32_t {
#define OVRA_APPLY_OP_ENUMERATOR(code, name, mnemonic, words) name = code,
    OVRA_APPLY_OPS(OVRA_APPLY_OP_ENUMERATOR)
#undef OVRA_APPLY_OP_ENUMERATOR
};

//! The number of operation codes; a word at or above it is never an operation.
inline constexpr uint32_t OPCODE_COUNT = 145;
//! The number of rows of RequestElementTable.
inline constexpr size_t REQUEST_ELEMENT_COUNT = 118;

//! A row of OpcodeTable.
struct OVRAOpcodeInfo {
    const char* mnemonic;  //!< the name the program dump prints
    uint32_t words;        //!< inline words that follow the code
};

//! Mnemonic and inline word count of every operation code, indexed by code.
extern const std::array<OVRAOpcodeInfo, OPCODE_COUNT> OpcodeTable;

//! A row of RequestElementTable: one application element of the request vocabulary.
struct OVRARequestElementRow {
    uint32_t elementId;      //!< string-table id of the element name
    applyOp_e opcode;        //!< the operation the element compiles to
    int32_t leastArgs;       //!< least number of arguments
    int32_t mostArgs;        //!< most number of arguments; -1 for no bound
    ElementType resultKind;  //!< kind of the result; ANY_ELEMENT when it depends on the arguments
};

//! The request vocabulary in table order; lookups that scan it take the first match.
extern const std::array<OVRARequestElementRow, REQUEST_ELEMENT_COUNT> RequestElementTable;

//! What the encoder needs to know of an application element, found by its name.
struct OVRAElementOp {
    uint32_t opcode;
    int32_t leastArgs;
    int32_t mostArgs;  //!< -1 for no bound
    uint32_t resultKind;

    bool operator==(const OVRAElementOp&) const = default;
};

//! Element name text to its operation.
using OVRAElementOpMap = std::map<I18NString, OVRAElementOp>;

//! Rebuilds ElementOpMap and OpNames from RequestElementTable and the string table.
//! The first OVRACommon::Initialize calls it under its lock; it takes no lock of its own.
//! It builds aside and installs only a complete pair, so a failure leaves the old tables.
void InitOperationTables();

//! The string-table id of the element name of the first row with this code; -1 for none.
int32_t GetOpcodeElementId(uint32_t opcode);

//! The operation of an application element name; null when the name is not one.
const OVRAElementOp* FindElementOp(const I18NString& elementName);

//! Every application element name with its operation (ElementOpMap).
const OVRAElementOpMap& GetElementOpMap();

//! The name of an operation as messages show it (OpNames): its element name, or the empty
//! text for a code without an element. A code of OPCODE_COUNT or more, or any code before
//! the tables are built, is the internal error.
const I18NString& GetOpName(uint32_t opcode);
