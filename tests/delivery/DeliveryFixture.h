// Shared pieces of the result-delivery suites: the connected three-dimension cube of the
// support fixtures (products, regions and a parent-child staff hierarchy) with a query over
// it, and the making of query edges straight from sets, as the walk of a request would
// bind them; the same cube with a day hierarchy of twelve roots and a stored measure. A property double answers a chosen value and format and counts the formats it
// is asked for; a window query stands for an adapter whose suppression keeps chosen rows
// and whose cell cache records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAResult.h"
#include "memory/MemQuery.h"
#include "query/OVRAQueryEdge.h"
#include "support/ThreeDimensionModel.h"
#include "support/TupleListDoubles.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

namespace deliverytest {

using MemberPtr = BRNSmartPointer<OVRAMember>;
using SetPtr = BRNSmartPointer<OVRASet>;
using ResultPtr = BRNSmartPointer<OVRAResult>;

//! A property of every dimension with a chosen data type, base type, value and format; it
//! counts the formats asked of it.
class PropertyDouble : public OVRAProperty {
public:
    PropertyDouble(const char* uniqueName, BRNDBDatatype dataType, BRNDBDatatype baseType)
        : m_uniqueName(uniqueName), m_dataType(dataType), m_baseType(baseType) {}

    void GetName(BRNSmartPointer<OVRALevel>, I18NString& out) override { out = m_uniqueName; }
    BRNDBDatatype GetDataType() override { return m_dataType; }
    BRNDBDatatype GetBaseType() override { return m_baseType; }
    void GetFormat(BRNSmartPointer<OVRAMember>, I18NString& out) override {
        ++formatCalls;
        out = format;
    }
    void GetUniqueName(I18NString& out) override { out = m_uniqueName; }
    void Encode(OVRAQuery*) override {}
    BRNSmartPointer<OVRAResult> Evaluate(BRNSmartPointer<OVRAMember>) override { return value; }
    BRNSmartPointer<OVRADimension> Dimension() override { return nullptr; }
    int GetNullable() override { return nullable; }
    const I18NString& GetRole() override { return m_uniqueName; }
    int GetVisible() override { return 1; }

    ResultPtr value;             //!< what Evaluate answers
    I18NString format = "fmt";  //!< what GetFormat answers
    int nullable = 1;
    int formatCalls = 0;

private:
    I18NString m_uniqueName;
    BRNDBDatatype m_dataType;
    BRNDBDatatype m_baseType;
};

//! A query whose suppression keeps, on each edge given in `kept`, only the rows listed
//! there, and whose adapter hooks of the set cache answer as a test sets them; it records
//! what suppression and the cache announcements see.
class WindowQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::SetCache;

    void ApplySuppression(std::vector<uint32_t>& rowCounts) override {
        ++runs;
        requested = rowCounts;
        cachedWhileSuppressing = CacheData().CachedSetCount();
        if (warning) QueryError(OVRAMsg::EDGE_NUMBERS_CODE, 0x99d00001, "test", I18NString(), 0, I18NString(), 0);
        if (fail) OVRA_INTERNAL_ERROR("WindowQuery::ApplySuppression");
        for (uint32_t e = 0; e < GetNumEdges() && e < kept.size(); ++e) {
            if (kept[e].empty() && !emptied[e]) continue;
            const BRNSmartPointer<OVRASet> set = GetEdge(e)->GetSet();
            BRNSmartPointer<OVRAFlags> flags = new OVRAFlags(set->GetRowCount());
            for (uint32_t row : kept[e]) flags->Set(row);
            set->ApplyFilter(0, flags);
            GetEdge(e)->PurgeEdgeCache();
        }
    }
    int HasCache() override { return hasCache; }
    int CacheEdgeSetForCellEval() override { return cellEval; }
    int CacheProjectedEdges() override { return projected; }
    //! One line per announcement: "depth: rows@start+size ... | members of the dimension line".
    void SetCache(uint32_t depth, std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                  std::vector<uint32_t>& sizes, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                  std::vector<BRNSmartPointer<OVRAMember>>& extra) override {
        std::string line = std::to_string(depth) + ":";
        for (size_t i = 0; i < sets.size(); ++i)
            line += " " + std::to_string(sets[i]->GetRowCount()) + "@" + std::to_string(starts[i]) + "+" +
                    std::to_string(sizes[i]);
        line += " |" + std::to_string(dimLine.size()) + (extra.empty() ? "" : " extra");
        announcements.push_back(line);
    }

    //! Per edge, the rows suppression keeps (none given: the edge is left alone, unless emptied).
    std::vector<std::vector<uint32_t>> kept;
    std::vector<bool> emptied = std::vector<bool>(8, false);
    int warning = 0;
    int fail = 0;
    int hasCache = 0;
    int cellEval = 0;
    int projected = 0;
    int runs = 0;
    std::vector<uint32_t> requested;
    uint32_t cachedWhileSuppressing = 0;
    std::vector<std::string> announcements;
};

//! The three-dimension cube and its query, with sets and edges added to the query.
class DeliveryTest : public connectedtest::ThreeDimensionModelTest {
protected:
    //! A set of the query holding `rows` in order, in the list kind the query fills sets with
    //! (a tree for several dimensions).
    SetPtr Tuples(const std::vector<std::vector<OVRAMember*>>& rows) {
        SetPtr set = Empty();
        for (const auto& row : rows) {
            const std::vector<MemberPtr> tuple(row.begin(), row.end());
            set->AddTuple(static_cast<uint32_t>(tuple.size()), tuple.data());
        }
        return set;
    }
    //! An empty set of the query.
    SetPtr Empty() { return new OVRASet(&Query(), 0); }
    //! A new edge of `owner` (by default the query) over `set`, named `name`, added to its edges.
    OVRAQueryEdge* AddEdge(SetPtr set, const char* name, uint32_t suppressFlags = 0, OVRAQuery* owner = nullptr) {
        OVRAQuery& to = owner ? *owner : Query();
        OVRAQueryEdge* edge = to.CreateNewOVRAQueryEdge();
        to.AddEdge(edge);
        edge->SetName(name);
        edge->SetSet(std::move(set));
        edge->SetSuppressFlags(suppressFlags, 0, I18NString());
        return edge;
    }
};

//! The delivery cube with a day hierarchy of twelve roots (D1 to D12) and a stored measure;
//! a suite makes its query once it has declared what else it needs.
class DaysTest : public DeliveryTest {
protected:
    DaysTest() {
        days = build.AddHierarchy(build.AddDimension("Day"), "Days", MEM_MULTI_ROOT);
        day = build.AddLevel(days, "Day");
        for (int i = 1; i <= 12; ++i) dayMembers.push_back(build.AddMember(day, "D" + std::to_string(i)));
        units = build.AddMeasure("Units");
    }
    //! `count` days from the day numbered `first` (from 0).
    std::vector<OVRAMember*> Days(size_t count, size_t first = 0) {
        return std::vector<OVRAMember*>(dayMembers.begin() + static_cast<long>(first),
                                        dayMembers.begin() + static_cast<long>(first + count));
    }

    MemHierarchy* days = nullptr;
    MemLevel* day = nullptr;
    std::vector<OVRAMember*> dayMembers;
    MemMember* units = nullptr;
};

}  // namespace deliverytest
