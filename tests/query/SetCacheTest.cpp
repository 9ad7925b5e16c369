// The query's set caches over an in-memory cube whose query declares a cell cache and
// records every block announced to it (depth, sets as row lists, starts, sizes, dimension
// line) beside every stored cell it is asked for: the set functions of the set algebra
// nesting as evaluation nests them, the entries each push leaves (crossjoins split, default
// tuples added, calculated members widened, descendants merged), the announcement forms,
// the expression-cache heuristics, and what a query without a cache keeps (nothing).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAInternalError.h"
#include "memory/MemBuilder.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "query/OVRAQueryDimFlag.h"
#include "query/OVRAQueryEdge.h"
#include "support/ConnectedModel.h"
#include "support/ExpressionQuery.h"
#include "support/GroceryModel.h"
#include "support/RaisedError.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;
using SetPtr = BRNSmartPointer<OVRASet>;

//! The name of a member; "agg" for an aggregate.
std::string Name(const BRNSmartPointer<OVRAMember>& member) {
    if (member->IsAggregate()) return "agg";
    I18NString name;
    member->GetName(name);
    return name.toUtf8();
}

//! The rows of `set`: each tuple's names joined by "*", the rows by blanks.
std::string Rows(const SetPtr& set) {
    std::string text;
    // Every row of a set has the same width, so one tuple size serves all rows and sizes the
    // buffer that Tuple fills. An empty set skips the loop and yields "", which the tests use to
    // recognise an empty entry.
    const uint32_t size = set->GetTupleSize();
    for (uint32_t row = 0; row < set->GetRowCount(); ++row) {
        Members tuple(size);
        set->Goto(row)->Tuple(tuple.data());
        if (row) text += " ";
        for (uint32_t i = 0; i < size; ++i) text += (i ? "*" : "") + Name(tuple[i]);
    }
    return text;
}

//! The names of `members` joined by blanks.
std::string Names(const Members& members) {
    std::string text;
    for (const BRNSmartPointer<OVRAMember>& member : members) text += (text.empty() ? "" : " ") + Name(member);
    return text;
}

//! A query with a cell cache whose set functions run the real cell values and the real
//! heuristics; it logs each announcement and each stored cell in order.
class CacheQuery : public ExpressionQuery {
public:
    using ExpressionQuery::ExpressionQuery;
    using OVRAQuery::AddDimensionContext;
    using OVRAQuery::AddReferencedDimension;
    using OVRAQuery::CheckCacheDomains;
    using OVRAQuery::SetExecuted;

    // The qualified call names OVRAQuery directly, so whatever ExpressionQuery does with a cell
    // request is bypassed and the cache logic under test really runs. The two heuristic overrides
    // below do the same.
    BRNSmartPointer<OVRAResult> Query(int flag) override { return OVRAQuery::Query(flag); }
    int ExpressionCacheHeuristicOn(BRNSmartPointer<OVRASet> set) override {
        return OVRAQuery::ExpressionCacheHeuristicOn(set);
    }
    int ExpressionCacheHeuristicOff() override { return OVRAQuery::ExpressionCacheHeuristicOff(); }
    BRNSmartPointer<OVRAResult> ProviderQuery(Members& cellDomain) override {
        // Logged before the lookup, so an announcement made for this cell must already stand above
        // it in the log. The members come innermost first: pushing North, Tea, Jan, Units gives
        // "cell Units Jan Tea North".
        log.push_back("cell " + Names(cellDomain));
        return MemQuery::ProviderQuery(cellDomain);
    }
    void SetCache(uint32_t depth, std::vector<SetPtr>& sets, std::vector<uint32_t>& starts,
                  std::vector<uint32_t>& sizes, Members& dimLine, Members& extra) override {
        // With recording off the call falls through to the base implementation, which the window
        // test needs in order to see the base's own error.
        if (!recordSets) return OVRAQuery::SetCache(depth, sets, starts, sizes, dimLine, extra);
        // The sets, starts and sizes are parallel: entry i of each describes one set of the block.
        // Months Jan Feb Mar with start 1 and size 2 become "[Jan Feb Mar @1 #2]", a window over
        // Feb and Mar.
        std::string text = "block d" + std::to_string(depth);
        for (size_t i = 0; i < sets.size(); ++i)
            text += " [" + Rows(sets[i]) + " @" + std::to_string(starts[i]) + " #" + std::to_string(sizes[i]) + "]";
        text += " line " + Names(dimLine);
        // No expected string contains this marker, so an announcement that carries extra members
        // fails the comparison without a check of its own.
        if (!extra.empty()) text += " extra!";
        log.push_back(text);
    }
    using OVRAQuery::SetCache;

    int CacheProjectedEdges() override { return projected; }

    int recordSets = 1;             //!< record the set form; 0 leaves it to the default
    int projected = 0;              //!< what CacheProjectedEdges answers
    std::vector<std::string> log;   //!< announcements and stored cells in order
};

// Each test gets a new query, cube and log, so entries or blocks a test leaves behind cannot reach
// the next one. Beside the grocery products, regions and measures it needs a Time dimension,
// because a block of several sets takes each set from a different dimension.
class SetCache : public connectedtest::ConnectedModelTest, protected GroceryModel {
protected:
    SetCache() : GroceryModel(build) {
        months = build.AddHierarchy(build.AddDimension("Time"), "Months");
        year = build.AddMember(build.AddLevel(months, "Year"), "2026");
        MemLevel* month = build.AddLevel(months, "Month");
        jan = build.AddMember(month, "Jan", year);
        feb = build.AddMember(month, "Feb", year);
        mar = build.AddMember(month, "Mar", year);
        // The tests compare which cells are requested and in what order, not the values that come
        // back, so months without a stored cell serve as well as this one.
        build.SetCell({tea, earth, units, jan}, 1.0);
        query.SetCube(cube);
        query.SetBufferError(1);
        // Switches the cell cache on for all tests; the one about a query without a cache sets it
        // back to 0 before its first push.
        query.cacheOn = 1;
    }

    SetPtr Set(const Members& members) { return SetPtr(new OVRASet(&query, members, 0)); }
    // The tuples keep the argument order and the second set varies fastest: Tea Coffee with Jan
    // Feb gives Tea*Jan, Tea*Feb, Coffee*Jan, Coffee*Feb.
    SetPtr Cross(const SetPtr& a, const SetPtr& b) {
        std::vector<SetPtr> sets{a, b};
        return OVRASet::CreateCrossJoinSet(sets, 1);
    }
    //! The entries of the set cache: their rows, "!" after an entry no longer fresh, " | " between.
    std::string Entries() {
        std::string text;
        // Entries are listed oldest first. An entry loses its freshness when it is the newest one
        // at an announcement; older entries that merely join the block stay fresh.
        for (const OVRACacheEntry& entry : query.CacheData().GetEntries())
            text += (text.empty() ? "" : " | ") + Rows(entry.set) + (entry.fresh ? "" : "!");
        return text;
    }
    //! The value expression that reads the current cell.
    uint64_t ReadCell() {
        // The lambda runs when a set function evaluates the expression, so it reads the cell for
        // the row being visited at that moment, not for the context in which the expression was
        // created.
        return query.AddValue([](ExpressionQuery& q) { return q.Query(0); });
    }
    //! Reads the cell of `context` (bottom first).
    void CellOf(const Members& context) {
        for (const BRNSmartPointer<OVRAMember>& member : context) query.PushQueryDomain(member);
        query.Query(0);
        // The pops must match the pushes one for one, or later cells of the same test would still
        // see these members.
        query.PopQueryDomains(static_cast<unsigned>(context.size()));
    }

    MemHierarchy* months = nullptr;
    MemMember *year = nullptr, *jan = nullptr, *feb = nullptr, *mar = nullptr;
    CacheQuery query{&connection};
};

// The generate stacks the products and the order pushes the months as a cache entry, so the
// announcement at Jan Tea covers 2 x 2 cells. The remaining three cells lie inside that block and
// are asked for without a second announcement. The depth is 1 because a stacked set does not count
// towards it.
TEST_F(SetCache, AnOrderInsideAGenerateAnnouncesTheMonthsThenTheProducts) {
    query.AddDimensionContext(BRNSmartPointer<OVRAMember>(units));
    const SetPtr walked = Set({tea, coffee});
    const SetPtr ordered = Set({jan, feb});
    std::vector<std::string> seen;
    const uint64_t read = query.AddValue([&](ExpressionQuery& q) {
        BRNSmartPointer<OVRAResult> value = q.Query(0);
        // Taken after the query, so the snapshot shows what the cell's own announcement did to the
        // entries.
        seen.push_back(Entries());
        return value;
    });
    const uint64_t inner = query.AddSet([&](ExpressionQuery& q) {
        SetPtr copy(new OVRASet(&q, 0));
        // The generate evaluates this expression once per product and ordering works on the set
        // itself, so each run orders its own copy and leaves the shared months as they were.
        copy->DeepCopy(ordered);
        copy->OrderSet(1, 0, read);
        return copy;
    });
    walked->GenerateSet(inner, 1);
    EXPECT_EQ(query.log, (std::vector<std::string>{
                             "block d1 [Jan Feb @0 #2] [Tea Coffee @0 #2] line Units",
                             "cell Jan Tea", "cell Feb Tea", "cell Jan Coffee", "cell Feb Coffee"}));
    // Between the order's cells: the entry of the products, then that of the months, which
    // was announced as the newest; the second product's entries are new and never announced.
    EXPECT_EQ(seen, (std::vector<std::string>{"Tea Coffee | Jan Feb!", "Tea Coffee | Jan Feb!", "Tea Coffee | Jan Feb",
                                              "Tea Coffee | Jan Feb"}));
    // The generate and the order have to undo their own pushes; nothing here pops by hand, so a
    // leftover entry, stacked set or depth would show up in these three checks.
    EXPECT_EQ(Entries(), "");
    EXPECT_EQ(query.CacheData().SetStackDepth(), 0u);
    EXPECT_EQ(query.CacheData().GetDepth(), 0u);
}

// Each filter pushes its set as a cache entry, so the first cell is read at depth 2. The block
// then spans both the inner months and the outer products, and when the outer filter moves on to
// Bread its two cells are already covered.
TEST_F(SetCache, AFilterInsideAFilterAnnouncesAtTheInnerDepth) {
    query.AddDimensionContext(BRNSmartPointer<OVRAMember>(units));
    const SetPtr inner = Set({jan, feb});
    const uint64_t read = ReadCell();
    const uint64_t innerFilter = query.AddValue([&](ExpressionQuery& q) {
        SetPtr copy(new OVRASet(&q, 0));
        copy->DeepCopy(inner);
        copy->FilterSet(read);
        // A constant 1 keeps every outer row, so the outer result does not depend on the cells the
        // inner filter read.
        return q.Number(1);
    });
    const SetPtr outer = Set({tea, bread});
    outer->FilterSet(innerFilter);
    EXPECT_EQ(query.log, (std::vector<std::string>{"block d2 [Jan Feb @0 #2] [Tea Bread @0 #2] line Units",
                                                   "cell Jan Tea", "cell Feb Tea", "cell Jan Bread",
                                                   "cell Feb Bread"}));
}

// The visit for a block starts at the newest entry and stops at the first spent one. Once Jan Feb
// is spent, the older Tea Coffee entry is out of reach although it is still fresh, so in the last
// block Tea moves to the dimension line.
TEST_F(SetCache, AnnouncementsStopUntilANewerEntryIsPushed) {
    query.AddDimensionContext(BRNSmartPointer<OVRAMember>(units));
    OVRAQueryCacheData& data = query.CacheData();
    data.PushCache(Set({tea, coffee}));
    data.PushCache(Set({jan, feb}));
    CellOf({tea, jan});
    CellOf({coffee, feb});    // inside the block
    CellOf({bread, jan});     // outside: the newest entry is spent, nothing is announced
    CellOf({tea, jan});       // the block was dropped with that miss
    data.PushCache(Set({jan, mar}));
    CellOf({tea, mar});       // the newer entry announces again; the spent one ends the visit
    EXPECT_EQ(query.log, (std::vector<std::string>{
                             "block d2 [Jan Feb @0 #2] [Tea Coffee @0 #2] line Units", "cell Jan Tea",
                             "cell Feb Coffee", "cell Jan Bread", "cell Jan Tea", "block d3 [Jan Mar @0 #2] line Tea Units",
                             "cell Mar Tea"}));
    // Tea Coffee carries no mark even though its rows were part of the first block, since it was
    // not the newest entry then.
    EXPECT_EQ(Entries(), "Tea Coffee | Jan Feb! | Jan Mar!");
    for (int i = 0; i < 3; ++i) data.PopCache();
    EXPECT_EQ(Entries(), "");
    EXPECT_EQ(data.GetDepth(), 0u);
}

// The entry for North counts towards the depth, hence d2, but a single row has nothing to range
// over. Its member is therefore taken from the cell's context and ends the dimension line, while
// Jan is left out because the months are a set of the block.
TEST_F(SetCache, AOneRowSetReachesTheAdapterThroughTheDimensionLine) {
    OVRAQueryCacheData& data = query.CacheData();
    data.PushCache(Set({north}));
    data.PushCache(Set({jan, feb}));
    CellOf({north, tea, jan, units});
    EXPECT_EQ(query.log, (std::vector<std::string>{"block d2 [Jan Feb @0 #2] line Units Tea North",
                                                   "cell Units Jan Tea North"}));
}

TEST_F(SetCache, AnAggregateOrCalculatedMemberOfTheCellMatchesAnyTuple) {
    const SetPtr pair = Set({tea, coffee});
    // The aggregate covers Tea and Bread, not the Tea and Coffee of the cached set, so a match
    // cannot come from comparing the members.
    const BRNSmartPointer<OVRAMember> aggregate(new OVRAAggregateMember(&query, nullptr, Set({tea, bread})));
    query.CacheData().PushCache(pair);
    CellOf({aggregate, units});
    // Bread is in neither row of the set and so falls outside the block. The entry was spent on
    // the aggregate's cell, which is why the log shows no second block.
    CellOf({bread, units});
    EXPECT_EQ(query.log, (std::vector<std::string>{"block d1 [Tea Coffee @0 #2] line Units", "cell Units agg",
                                                   "cell Units Bread"}));

    // A calculated member is matched the same way when a set is tried for the block.
    BRNSmartPointer<OVRACalculatedMember> calc(
        new OVRACalculatedMember(&query, I18NString("Calc"), 0, 1, BRNSmartPointer<OVRAElement>(products)));
    calc->FinalizeConstruction(0, 0, 1);
    query.PushQueryDomain(BRNSmartPointer<OVRAMember>(calc->MemberPtr()));
    BRNSmartPointer<OVRACalculatedMember> chosen;
    uint32_t format = 0;
    BRNSmartPointer<OVRAResult> fixed;
    // The domain is built from the pushed calculated member before the sets are tried, because the
    // checks below compare each set with the current cell's members.
    ASSERT_EQ(query.BuildDomain(chosen, format, fixed), 1);
    std::set<uint32_t> domains;
    // On success the set's dimension is added to the domains, so the same collection passed from
    // call to call tells which dimensions the block already uses.
    EXPECT_EQ(query.CheckCacheDomains(pair, domains), 1);
    EXPECT_EQ(domains, std::set<uint32_t>{products->Dimension()->GetIndex()});
    EXPECT_EQ(query.CheckCacheDomains(Set({jan, feb}), domains), 1) << "the measure and time are free";
    EXPECT_EQ(query.CheckCacheDomains(Set({tea, coffee}), domains), 0) << "the products are taken";
    // The domains are emptied within the argument, so the refusal can only come from the row count
    // and not from the products being taken.
    EXPECT_EQ(query.CheckCacheDomains(Set({tea}), domains = {}), 0) << "one row never joins";
    query.PopQueryDomains(1);
}

TEST_F(SetCache, ASubsetOfTheWalkedSetAddsNothing) {
    OVRAQueryCacheData& data = query.CacheData();
    data.PushSet(Set({tea, coffee, bread}));
    // Both rows are already in the stacked product set, so an empty set takes its place. The place
    // is still needed: each PushSet must have its own PopSet.
    data.PushSet(Set({coffee, tea}));
    data.PushSet(Set({jan}));
    data.PushSet(Set({north, earth}));
    std::vector<std::string> stack;
    for (const SetPtr& set : data.GetSetStack()) stack.push_back(Rows(set));
    EXPECT_EQ(stack, (std::vector<std::string>{"Tea Coffee Bread", "", "Jan", "North Earth"}));
    // The empty entry is passed over; the months and regions bring dimensions of their own.
    data.PushCache(Set({feb, mar}));
    EXPECT_EQ(Entries(), "North Earth | Tea Coffee Bread | Feb Mar") << "a stacked set on a taken dimension is not";
    // One PopCache removes all three entries, including the two that the stacked sets contributed
    // to this push.
    data.PopCache();
    // Four pops for four pushes, the empty placeholder included; the fifth finds the stack empty
    // and raises the error.
    for (int i = 0; i < 4; ++i) data.PopSet();
    EXPECT_EQ(InternalErrorOf([&] { data.PopSet(); }), "OVRAQueryCacheData::PopSet");
}

TEST_F(SetCache, AStackedSetWhoseSecondDimensionClashesKeepsItsFirstMarked) {
    OVRAQueryCacheData& data = query.CacheData();
    data.PushSet(Set({tea, coffee}));
    data.PushSet(Cross(Set({tea, bread}), Set({jan, feb})));
    // Jan Mar takes time first. The crossjoin, being newer than Tea Coffee, is tried next: its
    // products are marked, its months clash, and the mark is not taken back, so Tea Coffee then
    // finds its dimension in use.
    data.PushCache(Set({jan, mar}));
    EXPECT_EQ(Entries(), "Jan Mar") << "the crossjoin clashes on time; its product mark shuts the older products out";
    data.PopCache();
}

// Units and Earth are the context members, but North and Price are pushed over them in the same
// dimensions, so the line names the pushed ones. No entry was pushed, hence depth 0.
TEST_F(SetCache, TheWindowFormBuildsItsDimensionLineInnermostFirst) {
    query.AddDimensionContext(BRNSmartPointer<OVRAMember>(units));
    query.AddDimensionContext(BRNSmartPointer<OVRAMember>(earth));
    query.PushQueryDomain(north);
    query.PushQueryDomain(price);
    std::vector<SetPtr> sets{Set({jan, feb, mar})};
    std::vector<uint32_t> starts{1};
    std::vector<uint32_t> sizes{2};
    query.SetCache(sets, starts, sizes);
    EXPECT_EQ(query.log, std::vector<std::string>{"block d0 [Jan Feb Mar @1 #2] line Price North"});

    // The default set form positions a cursor at each start; its default cursor form refuses.
    query.recordSets = 0;
    EXPECT_EQ(InternalErrorOf([&] { query.SetCache(sets, starts, sizes); }), "OVRAQuery::SetCache");
    // The empty set has no row at which a cursor could be placed, so the call returns before it
    // gets to the cursor form that raised the error above.
    std::vector<SetPtr> withEmpty{Set({jan}), SetPtr(new OVRASet(&query, 0))};
    std::vector<uint32_t> zeros{0, 0};
    std::vector<uint32_t> ones{1, 1};
    EXPECT_NO_THROW(query.SetCache(withEmpty, zeros, ones)) << "an empty set ends the announcement quietly";
    query.PopQueryDomains(2);
}

// The edge with an empty set adds neither a set to the block nor an entry, yet it is still made
// current in its turn. The last edge added is treated as the slicer and left out of the block.
TEST_F(SetCache, ProjectedEdgesAreAnnouncedWholeAndStayCached) {
    query.PushQueryDomain(units);
    const auto addEdge = [&](const SetPtr& set) {
        OVRAQueryEdge* edge = query.CreateNewOVRAQueryEdge();
        query.AddEdge(edge);
        edge->SetSet(set);
        return edge;
    };
    addEdge(Set({jan, feb, mar}));
    addEdge(SetPtr(new OVRASet(&query, 0)));
    const OVRAQueryEdge* last = addEdge(Set({tea, coffee}));
    addEdge(Set({north}));  // the slicer
    query.AnnounceProjectedEdges();
    EXPECT_TRUE(query.log.empty()) << "only when the adapter asks";
    query.projected = 1;
    query.AnnounceProjectedEdges();
    EXPECT_EQ(query.log, std::vector<std::string>{"block d0 [Jan Feb Mar @0 #3] [Tea Coffee @0 #2] line Units"});
    // The edges' sets are kept as entries after the announcement, without any PushCache by the
    // caller.
    EXPECT_EQ(Entries(), "Jan Feb Mar | Tea Coffee");
    EXPECT_EQ(query.GetCurrentEdge(), last) << "each edge but the slicer was made current in turn";
    query.PopQueryDomains(1);
}

TEST_F(SetCache, GetContextHandsTheLastBlockToTheAdapter) {
    query.AddDimensionContext(BRNSmartPointer<OVRAMember>(units));
    query.CacheData().PushCache(Set({jan, feb}));
    CellOf({tea, feb});
    std::vector<BRNSmartPointer<OVRATupleRef>> cursors;
    std::vector<uint32_t> sizes;
    Members line;
    // The block is handed over as cursors and sizes instead of sets. The cell asked for was Feb,
    // but the cursor stands on Jan, the first row of the block, and the size 2 counts from there.
    query.CacheData().GetContext(cursors, sizes, line);
    ASSERT_EQ(cursors.size(), 1u);
    BRNSmartPointer<OVRAMember> first;
    // The set has one dimension, so Tuple writes a single member and one pointer is room enough.
    cursors[0]->Tuple(&first);
    EXPECT_EQ(Name(first), "Jan");
    EXPECT_EQ(sizes, std::vector<uint32_t>{2});
    EXPECT_EQ(Names(line), "Tea Units");
    query.CacheData().PopCache();
}

TEST_F(SetCache, WithoutACacheNothingIsKeptOrAnnounced) {
    query.cacheOn = 0;
    OVRAQueryCacheData& data = query.CacheData();
    data.PushSet(Set({tea, coffee}));
    data.PushCache(Set({jan, feb}));
    CellOf({tea, jan});
    data.PopCache();
    data.PopSet();
    // With the cache on, a pop too many raises an internal error; here the pushes kept nothing, so
    // a pop cannot tell whether it has a partner.
    data.PopSet();  // nothing to pop, and no error either
    EXPECT_EQ(query.log, std::vector<std::string>{"cell Jan Tea Units"});
    EXPECT_EQ(data.SetStackDepth(), 0u);
    EXPECT_EQ(data.GetEntries().size(), 0u);
    EXPECT_EQ(data.GetDepth(), 0u);
}

// --- shaping ---------------------------------------------------------------------------------------------

TEST_F(SetCache, ACrossjoinBecomesItsUnfilteredFactors) {
    OVRAQueryCacheData& data = query.CacheData();
    data.PushCache(Cross(Set({tea, coffee}), Set({jan, feb})));
    EXPECT_EQ(Entries(), "Tea Coffee | Jan Feb");
    data.PopCache();

    // The filter leaves two of the four rows, but the entries are still the full factors. A block
    // from them covers more cells than the filtered set, including those of Coffee, and none of
    // the wanted ones is missed.
    const SetPtr filtered = Cross(Set({tea, coffee}), Set({jan, feb}));
    const uint64_t onlyTea = query.AddByMember({{tea, query.Number(1)}, {coffee, query.Number(0)}});
    filtered->FilterSet(onlyTea);
    // Confirms that the filter took effect; otherwise the entries below would match the first case
    // for the wrong reason.
    ASSERT_EQ(Rows(filtered), "Tea*Jan Tea*Feb");
    data.PushCache(filtered);
    EXPECT_EQ(Entries(), "Tea Coffee | Jan Feb");
    data.PopCache();
}

TEST_F(SetCache, DefaultTuplesJoinSetsOverReferencedDimensions) {
    query.AddReferencedDimension(products->Dimension());
    // Units and Price are the measures named here, and each gets one default tuple when a set
    // spans measures and products. Tea is a product and so brings no tuple of its own.
    query.GetExplicitMemberCache() = {BRNSmartPointer<OVRAMember>(units), BRNSmartPointer<OVRAMember>(tea),
                                      BRNSmartPointer<OVRAMember>(price)};
    // Built tuple by tuple, because Units*Tea with Price*Coffee is not a crossjoin and so cannot
    // be split into factors.
    const SetPtr measuresByProduct(new OVRASet(&query, 0));
    for (const Members& tuple : {Members{units, tea}, Members{price, coffee}})
        measuresByProduct->AddTuple(2, tuple.data());
    struct Row {
        const char* name;
        SetPtr set;
        const char* entries;
    };
    const Row rows[] = {
        {"a referenced dimension gains its default", Set({tea, coffee}), "All Tea Coffee"},
        {"one row gains nothing", Set({tea}), "Tea"},
        {"a dimension no expression references", Set({jan, feb}), "Jan Feb"},
        {"with the measures: one default tuple per named stored measure", measuresByProduct,
         "Units*All Price*All Units*Tea Price*Coffee"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        query.CacheData().PushCache(row.set);
        EXPECT_EQ(Entries(), row.entries);
        // Popped within the loop so that each case starts from an empty cache and shows just its
        // own rows.
        query.CacheData().PopCache();
    }
    query.GetExplicitMemberCache().clear();
    // The same set as in the last case, now without named measures: no default tuple can be
    // formed, although products are still a referenced dimension.
    query.CacheData().PushCache(measuresByProduct);
    EXPECT_EQ(Entries(), "Units*Tea Price*Coffee") << "no measure named";
    query.CacheData().PopCache();
}

TEST_F(SetCache, ASetHoldingACalculatedMemberIsWidenedByTheNamedStoredMembers) {
    BRNSmartPointer<OVRACalculatedMember> calc(
        new OVRACalculatedMember(&query, I18NString("Calc"), 0, 1, BRNSmartPointer<OVRAElement>(drinks)));
    calc->FinalizeConstruction(0, 0, 1);
    const BRNSmartPointer<OVRAMember> member(calc->MemberPtr());
    // Of the five named members Coffee and Tea are added, in this order and ahead of the set's own
    // rows. Jan belongs to another dimension, the calculated member is not a stored one, and the
    // null member is passed over.
    query.GetExplicitMemberCache() = {BRNSmartPointer<OVRAMember>(coffee), BRNSmartPointer<OVRAMember>(jan), member,
                                      products->NullMember(), BRNSmartPointer<OVRAMember>(tea)};
    query.CacheData().PushCache(Set({bread, member}));
    EXPECT_EQ(Entries(), "Coffee Tea Bread Calc");
    query.CacheData().PopCache();
    query.CacheData().PushCache(Set({bread, food}));
    EXPECT_EQ(Entries(), "Bread Food") << "no calculated member";
    query.CacheData().PopCache();
}

TEST_F(SetCache, ListedDescendantsJoinTheWalkedSet) {
    OVRAQueryCacheData& data = query.CacheData();
    Members drinksBelow{tea, coffee};
    // Drinks is itself a row of the walked set, so its descendants are appended without looking at
    // the parents of the other rows.
    data.PushSet(Set({drinks, food}));
    data.MergeDescendantsToCache(drinks, drinksBelow);
    EXPECT_EQ(Rows(data.GetSetStack().back()), "Drinks Food Tea Coffee") << "the member is in the set";
    Members again = drinksBelow;
    data.MergeDescendantsToCache(drinks, again);
    EXPECT_EQ(Rows(data.GetSetStack().back()), "Drinks Food Tea Coffee") << "nothing new, nothing merged";
    data.PopSet();

    struct Row {
        const char* name;
        Members walked;
        BRNSmartPointer<OVRAMember> member;
        Members descendants;
        const char* after;
    };
    BRNSmartPointer<OVRACalculatedMember> calc(
        new OVRACalculatedMember(&query, I18NString("Calc"), 0, 1, BRNSmartPointer<OVRAElement>(drinks)));
    calc->FinalizeConstruction(0, 0, 1);
    const BRNSmartPointer<OVRAMember> calcMember(calc->MemberPtr());
    // When the member is not in the walked set, the merge is all or nothing: Tea and Coffee both
    // lie under Drinks and are appended, while Bread does not and keeps Tea out as well.
    const Row rows[] = {
        {"outside the set, all under its members", {drinks}, all, {tea, coffee}, "Drinks Tea Coffee"},
        {"outside the set, one not under it", {drinks}, all, {tea, bread}, "Drinks"},
        {"a calculated descendant", {drinks}, all, {tea, calcMember}, "Drinks"},
        {"another dimension", {jan, feb}, all, {tea}, "Jan Feb"},
        {"no descendants", {drinks}, drinks, {}, "Drinks"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        data.PushSet(Set(row.walked));
        Members descendants = row.descendants;
        data.MergeDescendantsToCache(row.member, descendants);
        EXPECT_EQ(Rows(data.GetSetStack().back()), row.after);
        data.PopSet();
    }
    Members none{tea};
    // With an empty stack there is no set to merge into, and the call must neither fail nor create
    // one.
    data.MergeDescendantsToCache(drinks, none);  // no set is walked
    EXPECT_EQ(data.SetStackDepth(), 0u);
}

// --- heuristics --------------------------------------------------------------------------------------------

TEST_F(SetCache, HeuristicsCountTheRowsOfEachGeneratedDimension) {
    const uint32_t product = products->Dimension()->GetIndex();
    const uint32_t time = months->Dimension()->GetIndex();
    const uint32_t region = regions->Dimension()->GetIndex();
    // Outside any heuristic a count is -1, meaning unknown, and switching off with none active
    // answers 0 instead of failing.
    EXPECT_EQ(query.GetDimensionCount(product), -1);
    EXPECT_EQ(query.ExpressionCacheHeuristicOff(), 0);
    EXPECT_EQ(query.ExpressionCacheHeuristicOn(Set({tea, coffee, bread})), 1);
    EXPECT_EQ(query.GetDimensionCount(product), 3);
    // Before execution a dimension that no heuristic walks counts as one row.
    EXPECT_EQ(query.GetDimensionCount(region), 1);
    EXPECT_EQ(query.ExpressionCacheHeuristicOn(Set({jan, feb})), 1);
    // The heuristics nest: the inner one over the months adds its count and leaves the products' 3
    // in place. Switching it off takes time from 2 back to 1.
    EXPECT_EQ(query.GetDimensionCount(product), 3);
    EXPECT_EQ(query.GetDimensionCount(time), 2);
    EXPECT_EQ(query.ExpressionCacheHeuristicOff(), 1);
    EXPECT_EQ(query.GetDimensionCount(time), 1);
    EXPECT_EQ(query.ExpressionCacheHeuristicOff(), 1);
    query.SetExecuted(1);
    query.ExpressionCacheHeuristicOn(Set({jan, feb}));
    EXPECT_EQ(query.GetDimensionCount(time), 2);
    EXPECT_EQ(query.GetDimensionCount(region), -1) << "once executed, other dimensions count as unknown";
    query.ExpressionCacheHeuristicOff();
}

}  // namespace

TEST_F(SetCache, InsideAHeuristicThatCountsItsUnitAValueCacheKeepsUpTo500) {
    const uint32_t product = products->Dimension()->GetIndex();
    OVRAConstantExpression* byProduct = query.NewConstantExpression(1);
    // The product unit alone gets the other flag, so the heuristics' count for products is what
    // decides the cache limit in the checks below.
    for (uint32_t unit = 0; unit < query.GetDependencyUnitCount(); ++unit)
        byProduct->GetDimFlag()->SetKind(unit, unit == product ? DIM_FLAG_R : DIM_FLAG_D);
    query.ExpressionsBeingEncoded().clear();
    const auto fill = [&](uint32_t count) {
        // Filling continues from the current size, so fill(499) after fill(3) adds 496 entries.
        // The hash is one more than the position, which keeps the hashes distinct and above zero.
        for (uint32_t hash = static_cast<uint32_t>(byProduct->GetCache().size()); hash < count; ++hash) {
            OVRACacheResult entry;
            entry.m_hash = hash + 1;
            byProduct->InsertCacheResult(0, &entry);
        }
    };
    fill(3);
    // MaxCacheSize answers 1 once the cache has reached its limit and 0 while there is room.
    EXPECT_EQ(byProduct->MaxCacheSize(1), 1) << "no heuristic: the entry limit of 3";
    query.ExpressionCacheHeuristicOn(Set({jan, feb}));
    EXPECT_EQ(byProduct->MaxCacheSize(1), 0) << "before execution a heuristic counts every unit: up to the size limit";
    EXPECT_EQ(byProduct->MaxCacheSize(0), 1) << "a run outside any generate";
    // 499 and 500 are the two sides of the larger limit: one entry below it there is still room,
    // at 500 the cache is full.
    fill(499);
    EXPECT_EQ(byProduct->MaxCacheSize(1), 0);
    fill(500);
    EXPECT_EQ(byProduct->MaxCacheSize(1), 1);
    query.ExpressionCacheHeuristicOff();

    // Once executed, a dimension no generate walks has no count.
    query.SetExecuted(1);
    // 500 entries less 497 leave 3, exactly the small limit, so the next two answers depend on
    // which limit applies and not on the size.
    for (int i = 0; i < 497; ++i) byProduct->PurgeCacheResult();
    ASSERT_EQ(byProduct->GetCache().size(), 3u);
    // The months do not count products, whose count is now unknown, so the limit of 3 applies. The
    // nested heuristic over Tea and Coffee supplies a count and raises the limit again with the
    // cache unchanged.
    query.ExpressionCacheHeuristicOn(Set({jan, feb}));
    EXPECT_EQ(byProduct->MaxCacheSize(1), 1);
    query.ExpressionCacheHeuristicOn(Set({tea, coffee}));
    EXPECT_EQ(byProduct->MaxCacheSize(1), 0) << "a generate over the products inside it counts them";
    query.ExpressionCacheHeuristicOff();
    query.ExpressionCacheHeuristicOff();
}
