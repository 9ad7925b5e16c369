// A query that stands in for the interpreter where orderings evaluate an expression per
// tuple: the value of every evaluation is the sum of the weights of the members on the
// evaluation context (members without a weight count 0). It keeps the contexts it was
// asked in, and can treat an invalid member on the context as the request's
// invalid-member-as-null option does: the null result and the invalid-member flag.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "memory/MemConnection.h"
#include "memory/MemQuery.h"

//! A query whose evaluations sum member weights over the evaluation context.
class ValueQuery : public MemQuery {
public:
    using MemQuery::MemQuery;

    BRNSmartPointer<OVRAResult> EvaluateResult(uint64_t, int) override {
        SetInvalidMemberSeen(0);
        ++evaluations;
        const auto& stack = GetDomainStack();
        if (keepContexts) contexts.push_back(Describe(stack));
        double sum = 0;
        for (const BRNSmartPointer<OVRAMember>& member : stack) {
            if (invalidAsNull && !member->IsValid()) {
                SetInvalidMemberSeen(1);
                return Connection()->NullResult();
            }
            auto it = weights.find(member.get());
            if (it != weights.end()) sum += it->second;
        }
        return BRNSmartPointer<OVRAResult>(new OVRANumericResult(Connection(), sum));
    }

    //! The names of `stack`'s members, innermost last, joined by spaces.
    static std::string Describe(const std::vector<BRNSmartPointer<OVRAMember>>& stack) {
        std::string text;
        for (const BRNSmartPointer<OVRAMember>& member : stack) {
            if (!text.empty()) text += ' ';
            I18NString name;
            if (member->IsValid()) member->GetName(name);
            text += member->IsValid() ? name.toUtf8() : std::string("invalid");
        }
        return text;
    }

    std::unordered_map<const OVRAMember*, double> weights;  //!< what each member adds to a value
    std::vector<std::string> contexts;                       //!< one per evaluation, when kept
    uint64_t evaluations = 0;                                //!< how many evaluations ran
    bool keepContexts = true;                                //!< off where only the values matter
    bool invalidAsNull = false;                              //!< an invalid member makes the value null
};
