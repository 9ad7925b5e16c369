// A probe for what a call raises: the error code and the operation named where it was
// raised, so that a test asserts both in one line.
#pragma once

#include <string>

#include "core/BRNThrowable.h"

//! What a call raised: the code and the operation of the raise (0 and empty when nothing).
struct Raised {
    long code = 0;
    std::string operation;
};

//! Runs `call` and answers what it raised.
template <class F>
Raised RaisedBy(F&& call) {
    try {
        call();
    } catch (const BRNThrowable& e) {
        const auto& trace = e.getBackTrace();
        return {e.getErrorCode(), trace.empty() ? std::string() : trace.front().operation};
    }
    return {};
}
