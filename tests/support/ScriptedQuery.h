// An in-memory query whose interpreter is a script: each program position it is asked to
// evaluate answers the result a test gave for it. Suites of what calculated members and
// properties take from the program use it in place of the interpreter.
#pragma once

#include <cstdint>
#include <map>

#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAResult.h"
#include "memory/MemConnection.h"
#include "memory/MemQuery.h"

//! A query that answers evaluations from a table of results by program position.
class ScriptedQuery : public MemQuery {
public:
    using MemQuery::MemQuery;

    //! The result given for `position`; the connection's error result for any other.
    BRNSmartPointer<OVRAResult> EvaluateResult(uint64_t position, int) override {
        const auto result = results.find(position);
        return result != results.end() ? result->second : Connection()->ErrorResult();
    }
    //! 0 for the member whose serial is `calculatedSerial`, else the default.
    int IsSuppressCalculation(BRNSmartPointer<OVRACalculatedMember> member) override {
        return member->GetSerial() == calculatedSerial ? 0 : MemQuery::IsSuppressCalculation(member);
    }

    std::map<uint64_t, BRNSmartPointer<OVRAResult>> results;  //!< what each position evaluates to
    unsigned calculatedSerial = ~0u;                             //!< the one member calculated
};
