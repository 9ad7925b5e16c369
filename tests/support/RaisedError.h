// Probes for what a call raises, so that a test asserts it in one line: the error code, the
// operation named where it was raised and, for a host exception, the number of its first
// message; the operation of the toolkit's internal error; or the whole exception when the
// test reads its messages or its document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/BRNThrowable.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"

//! What a call raised: the code and the operation of the raise (0 and empty when nothing),
//! and the first message number of a host exception (0 for any other).
struct Raised {
    long code = 0;
    std::string operation;
    uint32_t message = 0;
};

//! Runs `call` and answers the exception of kind `E` it raised; none when it raised nothing.
//! Exceptions of other kinds pass on to the test.
template <class E, class F>
std::optional<E> RaisedException(F&& call) {
    try {
        std::forward<F>(call)();
    } catch (const E& e) {
        return e;
    }
    return std::nullopt;
}

//! Runs `call` and answers what it raised.
template <class F>
Raised RaisedBy(F&& call) {
    try {
        std::forward<F>(call)();
    } catch (const BRNThrowable& e) {
        const auto& trace = e.getBackTrace();
        const auto* host = dynamic_cast<const HXException*>(&e);
        const uint32_t message =
            host && !host->GetMessages().empty() ? host->GetMessages().getMessages().front().getNumber() : 0;
        return {e.getErrorCode(), trace.empty() ? std::string() : trace.front().operation, message};
    }
    return {};
}

//! Runs `call` and answers the operation its internal error names, to be compared with the
//! operation a test expects; "<nothing raised>" or "<error CODE>" when it raised no internal error.
template <class F>
std::string InternalErrorOf(F&& call) {
    const Raised raised = RaisedBy(std::forward<F>(call));
    if (raised.code == OVRAMsg::INTERNAL_ERROR_CODE) return raised.operation;
    if (raised.code == 0 && raised.operation.empty()) return "<nothing raised>";
    return "<error " + std::to_string(raised.code) + ">";
}
