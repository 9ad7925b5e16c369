// Writes program fragments by hand, word by word through the query's AddCode, for the
// suites that run programs without the encoder.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "query/OVRAQuery.h"

//! Words of a program.
using Words = std::vector<uint32_t>;

//! Appends `words` to the program of `query`; answers the position of the first.
inline uint64_t AddCode(OVRAQuery& query, const Words& words) {
    const uint64_t start = query.GetProgram().Size();
    for (const uint32_t word : words) query.AddCode(word);
    return start;
}

//! Appends `words` to the program of `query`; answers the position of the first.
inline uint64_t AddCode(OVRAQuery& query, std::initializer_list<uint32_t> words) {
    return AddCode(query, std::vector<uint32_t>(words));
}

//! The words of `parts` one after the other.
inline Words Join(std::initializer_list<Words> parts) {
    Words words;
    for (const Words& part : parts) words.insert(words.end(), part.begin(), part.end());
    return words;
}
