// A query of the in-memory adapter that stands in for the interpreter in the suites of the
// set operations. Its program is a table of small expressions, each a function of the
// query's evaluation context that answers a value or a set; AddValue and AddSet append one
// and answer its program position (from 1, as no instruction starts at 0). The cell value
// is another such function. The query counts its evaluations, remembers the flags they were
// asked with and the heuristic values of set evaluations, and lets a test switch on the set
// cache, comparison by hierarchies and an adapter's own crossjoin.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "memory/MemConnection.h"
#include "memory/MemQuery.h"
#include "tuples/OVRASet.h"

//! A query whose program positions stand for functions of the evaluation context.
class ExpressionQuery : public MemQuery {
public:
    using Value = std::function<BRNSmartPointer<OVRAResult>(ExpressionQuery&)>;
    using SetValue = std::function<BRNSmartPointer<OVRASet>(ExpressionQuery&)>;

    using MemQuery::MemQuery;

    //! Appends a value expression; its program position.
    uint64_t AddValue(Value value) {
        m_program.push_back({std::move(value), nullptr});
        return m_program.size();
    }
    //! Appends a set expression; its program position.
    uint64_t AddSet(SetValue set) {
        m_program.push_back({nullptr, std::move(set)});
        return m_program.size();
    }
    //! An expression answering the value given to the innermost member of the context that
    //! has one; the null result when none has.
    uint64_t AddByMember(std::map<OVRAMember*, BRNSmartPointer<OVRAResult>> values) {
        return AddValue([values = std::move(values)](ExpressionQuery& query) {
            const auto& stack = query.GetDomainStack();
            for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                if (const auto found = values.find(it->get()); found != values.end()) return found->second;
            return query.Connection()->NullResult();
        });
    }
    //! A new number of the connection, with the format property set `setId` when not 0.
    BRNSmartPointer<OVRAResult> Number(double value, uint32_t setId = 0) {
        BRNSmartPointer<OVRAResult> number(new OVRANumericResult(Connection(), value));
        if (setId) number->SetPropertySetId(setId);
        return number;
    }
    //! The member `depth` places below the top of the context (0: the top).
    BRNSmartPointer<OVRAMember> Context(uint32_t depth = 0) const {
        const auto& stack = GetDomainStack();
        return depth < stack.size() ? stack[stack.size() - 1 - depth] : BRNSmartPointer<OVRAMember>();
    }

    BRNSmartPointer<OVRAResult> EvaluateResult(uint64_t position, int flag) override {
        SetInvalidMemberSeen(0);
        ++evaluations;
        flags.push_back(flag);
        return m_program.at(position - 1).value(*this);
    }
    BRNSmartPointer<OVRASet> EvaluateSet(uint64_t position, int, int heuristic) override {
        ++evaluations;
        heuristics.push_back(heuristic);
        return m_program.at(position - 1).set(*this);
    }
    BRNSmartPointer<OVRAResult> Query(int flag) override {
        ++evaluations;
        flags.push_back(flag);
        return cell ? cell(*this) : Connection()->NullResult();
    }
    int HasCache() override { return cacheOn; }
    int IsMultiHierPerDimSupportOn() override { return byHierarchies; }
    BRNSmartPointer<OVRASet> CrossjoinSet(std::vector<BRNSmartPointer<OVRASet>>& sets) override {
        crossjoinOffered = static_cast<int>(sets.size());
        return ownCrossjoin;
    }
    int ExpressionCacheHeuristicOn(BRNSmartPointer<OVRASet>) override {
        ++heuristicStarts;
        return heuristicAnswer;
    }
    int ExpressionCacheHeuristicOff() override {
        ++heuristicEnds;
        return 1;
    }

    Value cell;                            //!< the cell value; null answers the null result
    int cacheOn = 0;                       //!< what HasCache answers
    int byHierarchies = 0;                 //!< what IsMultiHierPerDimSupportOn answers
    BRNSmartPointer<OVRASet> ownCrossjoin;  //!< what CrossjoinSet answers
    int crossjoinOffered = -1;             //!< how many sets CrossjoinSet was offered; -1 never
    int heuristicAnswer = 0;               //!< what ExpressionCacheHeuristicOn answers
    int heuristicStarts = 0, heuristicEnds = 0;
    int evaluations = 0;                   //!< value, set and cell evaluations so far
    std::vector<int> flags;                //!< the flag of each value and cell evaluation
    std::vector<int> heuristics;           //!< the heuristic of each set evaluation

private:
    //! One expression: a value or a set.
    struct Entry {
        Value value;
        SetValue set;
    };
    std::vector<Entry> m_program;  //!< position p at p - 1
};
