// What the set suites share: a connected in-memory cube with a flat Product dimension
// (a, b, c, d under All), a Market dimension (m1, m2), a Time dimension (2024 > Q1 > Jan,
// Feb, Mar and 2024 > Q2 > Apr), the measures Units (summed) and Stock (last period over
// time), a stand-in query whose program positions are small expressions, and short ways to
// make sets of those members and read them back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/OVRAMember.h"
#include "memory/MemBuilder.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "support/ConnectedModel.h"
#include "support/ExpressionQuery.h"
#include "support/RaisedError.h"
#include "support/TupleListDoubles.h"
#include "tuples/OVRASet.h"
#include "tuples/TupleFixture.h"

namespace settest {

using tupletest::Members;
using SetPtr = BRNSmartPointer<OVRASet>;

struct SetModel : connectedtest::ConnectedModelTest {
    MemHierarchy* products = build.AddHierarchy(build.AddDimension("Product"), "Products");
    MemLevel* productAll = build.AddLevel(products, "Total");
    MemLevel* productItem = build.AddLevel(products, "Item");
    MemMember* allProducts = build.AddMember(productAll, "All");
    MemMember* a = build.AddMember(productItem, "a", allProducts);
    MemMember* b = build.AddMember(productItem, "b", allProducts);
    MemMember* c = build.AddMember(productItem, "c", allProducts);
    MemMember* d = build.AddMember(productItem, "d", allProducts);
    MemHierarchy* markets = build.AddHierarchy(build.AddDimension("Market"), "Markets");
    MemLevel* marketAll = build.AddLevel(markets, "Total");
    MemLevel* marketCity = build.AddLevel(markets, "City");
    MemMember* allMarkets = build.AddMember(marketAll, "All");
    MemMember* m1 = build.AddMember(marketCity, "m1", allMarkets);
    MemMember* m2 = build.AddMember(marketCity, "m2", allMarkets);
    MemHierarchy* times = build.AddHierarchy(build.AddDimension("Time", MEM_TIME_DIMENSION), "Calendar");
    MemLevel* year = build.AddLevel(times, "Year", DATE_LEVEL_YEAR);
    MemLevel* quarter = build.AddLevel(times, "Quarter", DATE_LEVEL_QUARTER);
    MemLevel* month = build.AddLevel(times, "Month", DATE_LEVEL_MONTH);
    MemMember* y2024 = build.AddMember(year, "2024");
    MemMember* q1 = build.AddMember(quarter, "Q1", y2024);
    MemMember* q2 = build.AddMember(quarter, "Q2", y2024);
    MemMember* jan = build.AddMember(month, "Jan", q1);
    MemMember* feb = build.AddMember(month, "Feb", q1);
    MemMember* mar = build.AddMember(month, "Mar", q1);
    MemMember* apr = build.AddMember(month, "Apr", q2);
    MemMember* units = build.AddMeasure("Units");
    MemMember* stock = build.AddMeasure("Stock", ROLLUP_SUM, ROLLUP_LAST_PERIOD);
    ExpressionQuery query{&connection};

    SetModel() { query.SetCube(cube); }

    //! A set of one-member tuples.
    SetPtr Set1(const std::vector<OVRAMember*>& members) {
        std::vector<Members> tuples;
        for (OVRAMember* m : members) tuples.push_back({BRNSmartPointer<OVRAMember>(m)});
        return new OVRASet(&query, tupletest::MakeList(&connection, 1, tuples));
    }
    //! A set of tuples of `n` members each.
    SetPtr SetN(uint32_t n, const std::vector<std::vector<OVRAMember*>>& tuples) {
        std::vector<Members> rows;
        for (const auto& tuple : tuples) {
            Members row;
            for (OVRAMember* m : tuple) row.emplace_back(m);
            rows.push_back(row);
        }
        return new OVRASet(&query, tupletest::MakeList(&connection, n, rows));
    }
    //! An empty set.
    SetPtr Empty() { return new OVRASet(&query, 0); }
    //! A value expression giving each member its number.
    uint64_t Values(const std::vector<std::pair<OVRAMember*, double>>& values) {
        std::map<OVRAMember*, BRNSmartPointer<OVRAResult>> results;
        for (const auto& [member, value] : values) results[member] = query.Number(value);
        return query.AddByMember(results);
    }
};

//! The tuples of `set`, members joined by "*" and tuples by " "; "" when empty.
inline std::string Read(const SetPtr& set) {
    return set->IsEmptySet() ? std::string() : tupletest::Read(set->TupleList().get());
}

//! The errors `query` recorded, as "code/message number/number".
inline std::vector<std::string> Recorded(const OVRAQuery& query) {
    std::vector<std::string> reports;
    for (const OVRAQueryMessageRecord& record : query.GetMessageRecords()) {
        long long number = -1;
        for (const BRNMessageParm& parm : record.message.getParms())
            if (parm.getKind() == BRNMessageParm::INTEGER) number = parm.getInteger();
        char text[64];
        std::snprintf(text, sizeof text, "%ld/%x/%lld", record.code, record.message.getNumber(), number);
        reports.push_back(text);
    }
    return reports;
}

}  // namespace settest
