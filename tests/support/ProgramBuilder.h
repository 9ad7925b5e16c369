// Writes program fragments by hand, word by word through the query's AddCode, for the
// suites that run programs without the encoder.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "query/OVRAQuery.h"

//! Appends `words` to the program of `query`; answers the position of the first.
inline uint64_t AddCode(OVRAQuery& query, const std::vector<uint32_t>& words) {
    const uint64_t start = query.GetProgram().Size();
    for (const uint32_t word : words) query.AddCode(word);
    return start;
}

//! Appends `words` to the program of `query`; answers the position of the first.
inline uint64_t AddCode(OVRAQuery& query, std::initializer_list<uint32_t> words) {
    return AddCode(query, std::vector<uint32_t>(words));
}
