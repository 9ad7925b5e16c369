// The rule tables that combine dependency flags. Each flag map holds, per dimension (or per
// hierarchy), a kind U, D or R and a mark P or !P; the encoder combines the maps of an
// expression's parts row by row: a row (a, b -> c) turns an entry whose kind (or mark) is a
// in the first map and b in the second into c, the first matching row wins, and no match
// leaves the entry as it was. The tables are constant data shared by the operations of a
// family; the query's merge and derive operations walk them (OVRAQueryDependency.cpp).
#pragma once

#include <cstdint>
#include <span>

//! Kinds of a dependency entry.
inline constexpr uint32_t DIM_FLAG_U = 0;  //!< nothing ties the expression to the unit yet
inline constexpr uint32_t DIM_FLAG_D = 1;  //!< independent of the context member of the unit
inline constexpr uint32_t DIM_FLAG_R = 2;  //!< depends on the context member of the unit
//! Marks of a dependency entry.
inline constexpr uint32_t DIM_FLAG_P = 0;      //!< from a cube object the expression names directly
inline constexpr uint32_t DIM_FLAG_NOT_P = 1;  //!< any other origin

//! One row: the first map's value, the second map's value, the first map's new value.
struct OVRAFlagRule {
    uint32_t first;
    uint32_t second;
    uint32_t result;
};

//! A row set, tried in order.
using OVRAFlagRules = std::span<const OVRAFlagRule>;

//! The value the first matching row gives, or `first` when no row matches.
constexpr uint32_t ApplyFlagRules(OVRAFlagRules rules, uint32_t first, uint32_t second) {
    for (const OVRAFlagRule& rule : rules)
        if (rule.first == first && rule.second == second) return rule.result;
    return first;
}

//! The pass an operation family makes over each entry before its kind rows.
enum OVRAFlagPrePass_e : uint32_t {
    FLAG_PREPASS_NONE,
    FLAG_PREPASS_SET,         //!< F U, L U: D with mark !P; F U, L D: D
    FLAG_PREPASS_FILTER,      //!< F D with !P, L U or R: R
    FLAG_PREPASS_GENERATE,    //!< F D with !P, L R: R
    FLAG_PREPASS_DESCENDANT,  //!< F U, L U: D with mark !P
};

//! How an application combines the flags of its latest arguments into its own.
struct OVRAApplyFlagFamily {
    const char* name;  //!< for test reports
    OVRAFlagPrePass_e prePass;
    OVRAFlagRules kindRows;
    OVRAFlagRules markRows;
};

//! The family of an operation code; null for an operation that leaves its flags unchanged
//! (and for any word that is no operation code).
const OVRAApplyFlagFamily* GetApplyFlagFamily(uint32_t opcode);

//! The kind rows of a piecewise expression's parts (A, B -> A).
extern const OVRAFlagRules MergeKindRules;
//! The kind rows of an argument turned into a value (A, B -> A), after the pre-pass.
extern const OVRAFlagRules MergeValueKindRules;
