// Blocks of cells over a cube of facts: a block computed in one pass answers every cell
// inside it as the cell-by-cell aggregation does (members at every level, measures in a set
// or on the dimension line, counts, repeated tuples, tuples over two dimensions, lists of
// tuples that are no crossjoin, members no fact lies under), and cells outside it are aggregated on their own; the in-memory query
// declares its cell cache only over facts and answers through the toolkit's announcements.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/OVRAResult.h"
#include "memory/MemBuilder.h"
#include "memory/MemFacts.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "support/ConnectedModel.h"
#include "support/GroceryModel.h"
#include "tuples/OVRASet.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;
using SetPtr = BRNSmartPointer<OVRASet>;

class MemoryBlock : public connectedtest::ConnectedModelTest, protected GroceryModel {
protected:
    MemoryBlock() : GroceryModel(build) {
        count = build.AddMeasure("Count");
        auto facts = std::make_unique<MemFacts>(3, 2);
        facts->AddMeasure(units, 0);
        facts->AddMeasure(price, 1);
        facts->AddMeasure(count, MemFacts::COUNT_COLUMN);
        const struct {
            MemMember* product;
            MemMember* region;
            double values[2];
        } rows[] = {{tea, north, {1, 10}}, {tea, south, {2, 20}}, {coffee, north, {4, 40}}, {bread, south, {8, 80}},
                    {tea, north, {16, 160}}};
        for (const auto& row : rows) facts->AddFact({row.product, row.region, nullptr}, row.values);
        cube->SetFacts(std::move(facts));
        query.SetCube(cube);
        query.SetBufferError(1);
    }

    //! The value of `cell` as text: "null" or the number.
    std::string Show(const BRNSmartPointer<OVRAResult>& result) {
        if (result.get() == connection.NullResult().get()) return "null";
        double value = 0;
        result->GetValue(value);
        return std::to_string(static_cast<long long>(value));
    }
    SetPtr Set(const Members& members) { return SetPtr(new OVRASet(&query, members, 0)); }
    //! Announces the whole of `sets` crossed with `dimLine` to the query.
    void Announce(std::vector<SetPtr> sets, Members dimLine) {
        std::vector<uint32_t> starts(sets.size(), 0);
        std::vector<uint32_t> sizes;
        for (const SetPtr& set : sets) sizes.push_back(set->GetRowCount());
        Members extra;
        query.SetCache(0, sets, starts, sizes, dimLine, extra);
    }
    //! 1 when the cell of `domain` lies in the block announced last.
    bool InBlock(const Members& domain) {
        if (!query.GetBlock()) return false;
        std::vector<OVRAMember*> key;
        cube->CellKey(domain, key);
        bool stored = false;
        double value = 0;
        return query.GetBlock()->Find(key, stored, value);
    }
    //! The cell of `domain` as the query answers it, checked against the facts cell by cell.
    std::string Cell(Members domain) {
        const std::string answered = Show(query.ProviderQuery(domain));
        EXPECT_EQ(answered, Show(cube->CellValue(domain)));
        return answered;
    }

    MemMember* count = nullptr;
    MemQuery query{&connection};
};

}  // namespace

TEST_F(MemoryBlock, EveryCellOfABlockIsTheAggregateOfItsFacts) {
    std::vector<SetPtr> measuresByProduct{Set({units, price, count}), Set({tea, drinks, food})};
    struct Row {
        const char* name;
        std::vector<SetPtr> sets;
        Members dimLine;
        std::vector<std::pair<Members, const char*>> cells;  // a few cells worked out by hand
    };
    const Row rows[] = {
        {"members of every level by regions, one measure on the line",
         {Set({all, drinks, tea, coffee, bread, cake}), Set({north, south, earth})},
         {units},
         {{{drinks, north}, "21"}, {{tea, earth}, "19"}, {{all, south}, "10"}, {{cake, north}, "null"}}},
        {"measures crossed with products, the region on the line",
         {OVRASet::CreateCrossJoinSet(measuresByProduct, 1)},
         {north},
         {{{count, tea}, "2"}, {{price, drinks}, "210"}, {{units, food}, "null"}}},
        {"repeated tuples, the other dimensions at their defaults",
         {Set({tea, tea, coffee})},
         {},
         {{{tea}, "19"}, {{coffee}, "4"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Announce(row.sets, row.dimLine);
        ASSERT_NE(query.GetBlock(), nullptr);
        for (const auto& [members, expected] : row.cells) {
            Members domain = members;
            domain.insert(domain.end(), row.dimLine.begin(), row.dimLine.end());
            EXPECT_TRUE(InBlock(domain));
            EXPECT_EQ(Cell(domain), expected);
        }
    }
    // Every cell of the first block, against the facts.
    Announce({Set({all, drinks, tea, coffee, bread, cake}), Set({north, south, earth})}, {units});
    for (MemMember* product : {all, drinks, tea, coffee, bread, cake})
        for (MemMember* region : {north, south, earth}) {
            EXPECT_TRUE(InBlock({product, region, units}));
            Cell({product, region, units});
        }
}

TEST_F(MemoryBlock, AListOfTuplesHoldsItsOwnTuplesOnly) {
    // Tuples over two dimensions that form no crossjoin: a listed tuple's first member also
    // begins tuples that are not listed, and one tuple is listed twice.
    const MemTuple listed[] = {{tea, north}, {drinks, south}, {all, earth}, {tea, north}, {cake, north}};
    const struct {
        const char* name;
        std::vector<MemBlockPart> parts;
    } blocks[] = {
        {"products by regions, two measures", {{{0, 1}, {std::begin(listed), std::end(listed)}}, {{2}, {{units}, {count}}}}},
        {"regions by measures, two products",
         {{{1, 2}, {{north, price}, {south, units}, {earth, count}, {north, price}}}, {{0}, {{drinks}, {tea}, {food}}}}},
        {"every fact under the second product", {{{0}, {{cake}, {all}}}, {{1, 2}, {{south, price}, {earth, units}}}}},
    };
    const auto named = [](MemMember* member) {
        I18NString name;
        member->GetName(name);
        return name.toUtf8();
    };
    const MemFacts& facts = *cube->Facts();
    for (const auto& [name, parts] : blocks) {
        SCOPED_TRACE(name);
        MemBlock block(parts, 2);
        facts.Compute(block);
        for (MemMember* product : {all, drinks, food, tea, coffee, bread, cake})
            for (MemMember* region : {earth, north, south})
                for (MemMember* measure : {units, price, count}) {
                    const std::vector<OVRAMember*> key{product, region, measure};
                    bool inside = true;
                    for (const MemBlockPart& part : parts) {
                        MemTuple tuple;
                        for (unsigned dimension : part.dimensions) tuple.push_back(key[dimension]);
                        inside = inside && std::find(part.tuples.begin(), part.tuples.end(), tuple) != part.tuples.end();
                    }
                    bool stored = false;
                    double value = 0;
                    SCOPED_TRACE(named(product) + " " + named(region) + " " + named(measure));
                    ASSERT_EQ(block.Find(key, stored, value), inside);
                    if (!inside) continue;
                    double expected = 0;
                    EXPECT_EQ(stored, facts.Aggregate(key, expected));
                    EXPECT_EQ(value, stored ? expected : 0);
                }
    }
}

TEST_F(MemoryBlock, CellsOutsideTheBlockAreAggregatedOnTheirOwn) {
    Announce({Set({tea, coffee}), Set({north})}, {units});
    EXPECT_FALSE(InBlock({tea, north, price}));
    EXPECT_EQ(Cell({tea, north, price}), "170");
    EXPECT_FALSE(InBlock({bread, south, units}));
    EXPECT_EQ(Cell({bread, south, units}), "8");
    EXPECT_FALSE(InBlock({tea, south, units})) << "the region of the block is North";

    // A block that names a dimension twice is not computed.
    Announce({Set({tea, coffee})}, {bread});
    EXPECT_EQ(query.GetBlock(), nullptr);
    EXPECT_EQ(Cell({tea, north, units}), "17");
}

TEST_F(MemoryBlock, ABlockAnnouncedAgainIsNotComputedAgain) {
    Announce({Set({tea, coffee}), Set({north, south})}, {units});
    const MemBlock* first = query.GetBlock();
    ASSERT_NE(first, nullptr);
    Announce({Set({tea, coffee}), Set({north, south})}, {units});
    EXPECT_EQ(query.GetBlock(), first);
    EXPECT_EQ(Cell({coffee, north, units}), "4");

    // Another block replaces it (it is computed while the first still lives, so at another address).
    Announce({Set({tea, coffee}), Set({north})}, {units});
    EXPECT_NE(query.GetBlock(), first);
    EXPECT_FALSE(InBlock({tea, south, units}));
    EXPECT_EQ(Cell({tea, south, units}), "2");
}

TEST_F(MemoryBlock, TheQueryDeclaresACacheOverFactsAndAnswersThroughAnnouncements) {
    EXPECT_EQ(query.HasCache(), 1);
    MemCube* plain = connection.AddCube("Catalog", "Schema", "Plain");
    MemQuery other(&connection);
    other.SetCube(plain);
    EXPECT_EQ(other.HasCache(), 0) << "a cube of stored cells";
    connection.SetQuery(&query);

    query.CacheData().PushCache(Set({tea, coffee, bread}));
    query.CacheData().PushCache(Set({north, south}));
    query.PushQueryDomain(units);
    const char* expected[3][2] = {{"17", "2"}, {"4", "null"}, {"null", "8"}};
    int product = 0;
    for (MemMember* p : {tea, coffee, bread}) {
        int region = 0;
        for (MemMember* r : {north, south}) {
            query.PushQueryDomain(p);
            query.PushQueryDomain(r);
            EXPECT_EQ(Show(query.Query(0)), expected[product][region]);
            EXPECT_TRUE(InBlock({p, r, units}));
            query.PopQueryDomains(2);
            ++region;
        }
        ++product;
    }
    query.PopQueryDomains(1);
    query.CacheData().PopCache();
    query.CacheData().PopCache();
}
