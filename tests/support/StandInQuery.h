// A query of the in-memory adapter that stands in for the interpreter, for the suites of
// the orderings that evaluate an expression per tuple. Each evaluation answers the value
// the test gave the member on top of the evaluation context (a tuple's first member), and
// the connection's null result for a member given none. A member the test marks as
// reaching an invalid member makes its evaluations report one, as the interpreter does
// when the request treats invalid members as null. The query remembers, in order, the
// members its evaluations ran for and the program positions they were asked at.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "core/I18NString.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "memory/MemConnection.h"
#include "memory/MemQuery.h"

//! A query whose evaluations answer values given per member.
class StandInQuery : public MemQuery {
public:
    using MemQuery::MemQuery;

    //! Evaluations with `member` on top answer the number `value`.
    void Give(OVRAMember* member, double value) {
        m_values[member] = BRNSmartPointer<OVRAResult>(new OVRANumericResult(Connection(), value));
    }
    //! Evaluations with `member` on top answer the text `value`.
    void GiveText(OVRAMember* member, const char* value) {
        m_values[member] = BRNSmartPointer<OVRAResult>(new OVRAStringResult(Connection(), I18NString(value)));
    }
    //! Evaluations with `member` on top answer null again.
    void Forget(OVRAMember* member) { m_values.erase(member); }
    //! Evaluations with `member` on top report an invalid member and answer null.
    void ReachesInvalid(OVRAMember* member) { m_invalid.insert(member); }

    BRNSmartPointer<OVRAResult> EvaluateResult(uint64_t position, int) override {
        SetInvalidMemberSeen(0);
        OVRAMember* top = GetDomainStack().empty() ? nullptr : GetDomainStack().back().get();
        evaluated.push_back(top);
        positions.push_back(position);
        if (m_invalid.count(top)) {
            SetInvalidMemberSeen(1);
            return Connection()->NullResult();
        }
        const auto value = m_values.find(top);
        return value == m_values.end() ? Connection()->NullResult() : value->second;
    }

    std::vector<OVRAMember*> evaluated;  //!< the member on top at each evaluation
    std::vector<uint64_t> positions;     //!< the program position of each evaluation

private:
    std::map<OVRAMember*, BRNSmartPointer<OVRAResult>> m_values;
    std::set<OVRAMember*> m_invalid;
};
