// The partial dataset over queries of the in-memory cube: windows from the host's starts
// and counts, clamped by the rows left after suppression; the slicer's window; the windows
// refused, each leaving nothing behind; the edge sets on the set cache while suppression
// runs and the one announcement of the window; context positions in mode 2; the cell
// flag; each host call working on its own query; and the iterators there are none of.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery/DeliveryFixture.h"
#include "delivery/OVRAMasterDataset.h"
#include "delivery/OVRAPartialDataset.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMessages.h"
#include "host/IVKIterators.h"
#include "host/IVKPartialDataset.h"
#include "support/RaisedError.h"

namespace {

using namespace deliverytest;

// The tests run on a WindowQuery, whose switches (cache, kept tuples, failure, projection) and
// records (runs, announcements) they set and read. A test that loops over cases calls MakeQuery
// again in each pass, so switches, edges and records start afresh.
class PartialDataset : public DaysTest {
protected:
    PartialDataset() { MakeQuery<WindowQuery>(); }
    // The cast is unchecked and holds only while the current query is a WindowQuery. The tests
    // that install another query type must use just the other Window, which takes a master.
    WindowQuery& Window() { return static_cast<WindowQuery&>(Query()); }
    //! A window of `master` as the host asks for it; null when none is made.
    std::unique_ptr<OVRAPartialDataset> Window(OVRAMasterDataset& master, const std::vector<int32_t>& starts,
                                               const std::vector<int32_t>& counts, int firstMode = 0,
                                               int secondMode = 0) {
        // Three entries of 99 are neither the length nor the content most callers expect, so a
        // vector that the call failed to resize or fill shows up in the comparison.
        sizes.assign(3, 99);
        // The host interface hands back a raw pointer that the caller must delete. The cast down
        // to the concrete type gives the tests its begin, end and mode, which they check beyond
        // the host's interface.
        return std::unique_ptr<OVRAPartialDataset>(
            static_cast<OVRAPartialDataset*>(master.GetPartialDataset(starts, counts, sizes, firstMode, secondMode)));
    }

    std::vector<uint32_t> sizes;
};

TEST_F(PartialDataset, WindowsFromStartsAndCounts) {
    struct Row {
        const char* name;
        uint32_t rows;               //!< tuples on the edge
        std::vector<uint32_t> kept;  //!< what suppression leaves (empty: all)
        // Host starts count from 1, with 0 read as 1, and a host count of 0 means up to the end.
        int32_t start;
        int32_t count;
        // Begin and end count from 0, and end is exclusive. Start 3 with count 2 therefore becomes
        // begin 2, end 4.
        uint32_t begin;
        uint32_t end;
        uint32_t size;
    };
    // Start 8 with count 5 begins at 7 and would end at 12, which is clamped to 10 and leaves 3. A
    // start past the end gives begin 10 and end 0, so the size has to be taken as 0 there: end
    // minus begin in unsigned arithmetic would be 4294967286.
    const Row rows[] = {
        {"start 0 is the first tuple", 10, {}, 0, 3, 0, 3, 3},
        {"start 1 too", 10, {}, 1, 3, 0, 3, 3},
        {"start 3", 10, {}, 3, 2, 2, 4, 2},
        {"count 0 reaches the end", 10, {}, 4, 0, 3, 10, 7},
        {"a count past the end is clamped", 10, {}, 8, 5, 7, 10, 3},
        {"a start past the end gives nothing", 10, {}, 11, 2, 10, 0, 0},
        {"clamped by the rows left after suppression", 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, 5, 7, 10, 3},
        {"to the end of what suppression leaves", 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 0, 0, 10, 10},
        {"past what suppression leaves", 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 11, 1, 10, 0, 0},
        {"an empty edge", 0, {}, 1, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeQuery<WindowQuery>();
        // The outer list has one entry, which belongs to the first edge. Where tuples are kept,
        // twelve days go in and ten stay, so clamping against the edge's original length would
        // give a different end.
        if (!row.kept.empty()) Window().kept = {row.kept};
        AddEdge(row.rows ? Cross({Days(row.rows)}) : Empty(), "Rows", row.kept.empty() ? 0 : 1);
        AddEdge(Cross({{tea, coffee}}), "Columns");
        AddEdge(Cross({{town}}), "Slicer");
        OVRAMasterDataset master(&Query());
        // The columns are cut to one of their two members, which is why their expected size is 1
        // in every row. The slicer's start of 0 is accepted like a 1.
        const auto partial = Window(master, {row.start, 0, 0}, {row.count, 1, 0});
        ASSERT_NE(partial, nullptr);
        EXPECT_EQ(partial->GetBegin(0), row.begin);
        EXPECT_EQ(partial->GetEnd(0), row.end);
        EXPECT_EQ(sizes, (std::vector<uint32_t>{row.size, 1, 1}));
        EXPECT_EQ(partial->GetPositionCount(0), row.size);
        // Suppression was asked for the requested ends.
        EXPECT_EQ(Window().runs, 1);
        // The columns begin at 0 with a count of 1, so suppression is asked to go no further than
        // 1 on that edge although it holds two tuples.
        EXPECT_EQ(Window().requested[1], 1u);
        EXPECT_EQ(partial->ReservedOperation(), 0);
        // An edge without rows in the window has no iterator, and the window no cells.
        if (row.size == 0) {
            EXPECT_EQ(partial->GetEdgeIterator(0), nullptr);
            EXPECT_EQ(partial->GetCellIterator(), nullptr);
        }
    }
}

TEST_F(PartialDataset, TheSlicersWindowHoldsItsOneTupleOrNothing) {
    // The slicer's size depends on whether it holds a tuple and not on the count: 0, 1 and 5 all
    // give 1 with the town and 0 without it.
    for (const bool empty : {false, true})
        for (const int32_t count : {0, 1, 5}) {
            SCOPED_TRACE(std::to_string(empty) + " " + std::to_string(count));
            MakeQuery<WindowQuery>();
            AddEdge(Cross({Days(3)}), "Rows");
            AddEdge(empty ? Empty() : Cross({{town}}), "Slicer");
            OVRAMasterDataset master(&Query());
            const auto partial = Window(master, {1, 1}, {0, count});
            ASSERT_NE(partial, nullptr);
            EXPECT_EQ(sizes, (std::vector<uint32_t>{3, empty ? 0u : 1u}));
        }
}

TEST_F(PartialDataset, RefusedWindowsLeaveNothingBehind) {
    struct Row {
        const char* name;
        uint32_t edges;
        std::vector<int32_t> starts;
        std::vector<int32_t> counts;
        int suppressed;  //!< runs of suppression before the refusal
    };
    // All the refusals but one come before suppression has run. The slicer's start is the
    // exception: a 2 there is refused after one run, so that case also checks that work already
    // done is undone.
    const Row rows[] = {
        {"one edge", 1, {1}, {0}, 0},
        {"a negative start", 3, {1, -1, 1}, {0, 0, 0}, 0},
        {"a negative count", 3, {1, 1, 1}, {0, -2, 0}, 0},
        {"a slicer start above 1, after suppression", 3, {1, 1, 2}, {0, 0, 0}, 1},
        {"fewer starts than edges", 3, {1, 1}, {0, 0, 0}, 0},
        {"fewer counts than edges", 3, {1, 1, 1}, {0, 0}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeQuery<WindowQuery>();
        // With both switches on, an accepted window would keep its edge sets on the cache, as the
        // test of the set cache shows. An empty cache after the refusal therefore means that the
        // sets were never pushed or were taken off again.
        Window().hasCache = 1;
        Window().cellEval = 1;
        // The slicer is counted in the number of edges and goes last. With one edge the loop adds
        // nothing and the slicer stands alone, which is refused.
        for (uint32_t e = 0; e + 1 < row.edges; ++e) AddEdge(Cross({Days(4)}), "Axis");
        AddEdge(Cross({{town}}), "Slicer");
        OVRAMasterDataset master(&Query());
        sizes.assign(2, 99);
        // The master is called directly because the helper would set sizes back to three entries,
        // and the check below needs the two entries of 99 it started with.
        const Raised raised = RaisedBy([&] { master.GetPartialDataset(row.starts, row.counts, sizes, 0, 0); });
        EXPECT_EQ(raised.code, OVRAMsg::UNKNOWN_OPTION_VALUE_CODE);
        EXPECT_EQ(raised.message, OVRAMsg::UnknownOptionValueMsg);
        EXPECT_EQ(raised.operation, "OVRAPartialDataset::SetCoordinates");
        EXPECT_EQ(Window().runs, row.suppressed);
        EXPECT_EQ(Query().GetLiveDatasetCount(), 1u);  // the master alone
        EXPECT_EQ(Query().CacheData().CachedSetCount(), 0u);
        EXPECT_TRUE(Window().announcements.empty());
        if (row.starts.size() < row.edges || row.counts.size() < row.edges) {
            EXPECT_EQ(sizes, (std::vector<uint32_t>{99, 99}));  // not even the sizes are touched
        }
    }
}

TEST_F(PartialDataset, SuppressionThatFailsTakesTheEdgeSetsOffTheCache) {
    Window().hasCache = 1;
    Window().fail = 1;
    AddEdge(Cross({Days(4)}), "Rows", 1);
    AddEdge(Cross({{town}}), "Slicer");
    OVRAMasterDataset master(&Query());
    EXPECT_EQ(InternalErrorOf([&] { Window(master, {1, 1}, {0, 0}); }), "WindowQuery::ApplySuppression");
    // Both sets were on the cache when suppression raised its error, so the zero that follows
    // comes from cleaning up after the failure. The live count of 1 says the same of the
    // unfinished window: just the master is left.
    EXPECT_EQ(Window().cachedWhileSuppressing, 2u);
    EXPECT_EQ(Query().CacheData().CachedSetCount(), 0u);
    EXPECT_EQ(Query().GetLiveDatasetCount(), 1u);
}

TEST_F(PartialDataset, TheSetCacheWhileSuppressionRunsAndTheWindowsAnnouncement) {
    struct Row {
        const char* name;
        int cellEval;
        int projected;
        uint32_t cachedAfter;
        std::vector<std::string> announcements;
    };
    // The numbers in the announcement are those left after suppression: ten of the twelve days,
    // beginning at 3 for the host's start of 4, five long, then both columns from 0. Neither the
    // empty pages nor the slicer has an entry. Projected edges drop the announcement but still go
    // through suppression with their sets cached.
    const Row rows[] = {
        {"the window once, the edges suppressed first", 0, 0, 0, {"0: 10@3+5 2@0+2 |0"}},
        {"edge sets kept for cell evaluation", 1, 0, 2, {"0: 10@3+5 2@0+2 |0"}},
        {"projected edges: no window announced", 0, 1, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeQuery<WindowQuery>();
        Window().hasCache = 1;
        Window().cellEval = row.cellEval;
        Window().projected = row.projected;
        Window().kept = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
        AddEdge(Cross({Days(12)}), "Rows", 1);
        AddEdge(Cross({{tea, coffee}}), "Columns");
        AddEdge(Empty(), "Pages");
        AddEdge(Cross({{town}}), "Slicer");
        OVRAMasterDataset master(&Query());
        // Starting from an empty vector shows that the call itself makes room for the sizes of all
        // four edges.
        sizes.clear();
        // The window is held by its host interface, as a host would hold it, so the reset below
        // also checks that deleting through that interface runs the window's own cleanup.
        std::unique_ptr<IVKPartialDataset> partial(master.GetPartialDataset({4, 1, 1, 1}, {5, 0, 0, 0}, sizes, 0, 0));
        ASSERT_NE(partial, nullptr);
        // The three edge sets that hold tuples, the slicer's included, while suppression ran.
        EXPECT_EQ(Window().cachedWhileSuppressing, 3u);
        EXPECT_EQ(Query().CacheData().CachedSetCount(), row.cachedAfter);
        EXPECT_EQ(Window().announcements, row.announcements);
        EXPECT_EQ(sizes, (std::vector<uint32_t>{5, 2, 0, 1}));
        // Sets kept for cell evaluation belong to the window's lifetime: two remain on the cache
        // while it exists, and none once it is destroyed.
        partial.reset();
        EXPECT_EQ(Query().CacheData().CachedSetCount(), 0u);
    }
}

//! An adapter's cell cache that takes announcements by cursors.
class CursorQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::SetCache;
    int HasCache() override { return 1; }
    // Overriding one overload hides the others of that name, which is why the using declaration
    // above brings them back. Cursors and sizes run in parallel, one pair for each announced edge,
    // and each pair is written as the cursor's ordinal and the length, so a window of two from the
    // third tuple reads @2+2.
    void SetCache(uint32_t depth, std::vector<BRNSmartPointer<OVRATupleRef>>& cursors, std::vector<uint32_t>& sizes,
                  std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                  std::vector<BRNSmartPointer<OVRAMember>>&) override {
        std::string line = std::to_string(depth) + ":";
        for (size_t i = 0; i < cursors.size(); ++i)
            line += " @" + std::to_string(cursors[i]->Ordinal()) + "+" + std::to_string(sizes[i]);
        for (const BRNSmartPointer<OVRAMember>& member : dimLine) {
            I18NString name;
            member->GetName(name);
            line += " " + name.toUtf8();
        }
        announcements.push_back(line);
    }
    std::vector<std::string> announcements;
};

TEST_F(PartialDataset, AnAnnouncementByCursorsCarriesTheContextOfTheOtherDimensions) {
    auto& cursors = MakeQuery<CursorQuery>();
    AddEdge(Cross({Days(6)}), "Rows");
    AddEdge(Cross({{tea, coffee}}), "Columns");
    AddEdge(Cross({{town}}), "Slicer");
    // The context's members of dimensions no windowed edge covers complete the block, the
    // innermost first; one of a covered dimension does not.
    cursors.PushQueryDomain(port);
    // Coffee is in the context but its dimension is on the columns, so the announcement must leave
    // it out. Of the three members pushed, Units and Port remain, and Units comes first because it
    // was pushed last.
    cursors.PushQueryDomain(coffee);
    cursors.PushQueryDomain(units);
    OVRAMasterDataset master(&Query());
    // Rows start at 3 with count 2, giving ordinal 2 and size 2; columns start at 2 and run to the
    // end of two, giving ordinal 1 and size 1. The slicer gets no cursor in the announcement.
    const auto partial = Window(master, {3, 2, 1}, {2, 0, 0});
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(cursors.announcements, (std::vector<std::string>{"0: @2+2 @1+1 Units Port"}));
    // The pops must match the three pushes above, so the context is left as it was found.
    cursors.PopQueryDomains(3);
}

TEST_F(PartialDataset, AnAdapterWithACacheAndNoAnnouncementIsAFault) {
    // This query claims a cache but overrides no SetCache, so the announcement ends in the base
    // class, which raises the internal error under its own name. The window being made must be
    // gone afterwards, leaving the master as the one live dataset.
    struct CacheQuery : MemQuery {
        using MemQuery::MemQuery;
        int HasCache() override { return 1; }
    };
    MakeQuery<CacheQuery>();
    AddEdge(Cross({Days(6)}), "Rows");
    AddEdge(Cross({{town}}), "Slicer");
    OVRAMasterDataset master(&Query());
    EXPECT_EQ(InternalErrorOf([&] { Window(master, {1, 1}, {0, 0}); }), "OVRAQuery::SetCache");
    EXPECT_EQ(Query().GetLiveDatasetCount(), 1u);
}

TEST_F(PartialDataset, WithoutASetCacheNothingIsPushedOrAnnounced) {
    AddEdge(Cross({Days(4)}), "Rows");
    AddEdge(Cross({{town}}), "Slicer");
    OVRAMasterDataset master(&Query());
    const auto partial = Window(master, {1, 1}, {0, 0});
    EXPECT_EQ(Window().cachedWhileSuppressing, 0u);
    EXPECT_TRUE(Window().announcements.empty());
    // Here the count is 2, the master and the window still held by partial. That gives meaning to
    // the count of 1 which the failing cases expect.
    EXPECT_EQ(Query().GetLiveDatasetCount(), 2u);
}

TEST_F(PartialDataset, TheModeOfTheHostsPairs) {
    // The third number is the expected mode. A first value of 1 gives 1 or 2 depending on the
    // second being 0 or 1; the other pairs tried, including those with a 2 in either place, fall
    // back to mode 0 without being refused.
    const int pairs[][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::to_string(pair[0]) + "," + std::to_string(pair[1]));
        MakeQuery<WindowQuery>();
        AddEdge(Cross({Days(4)}), "Rows");
        AddEdge(Cross({{town}}), "Slicer");
        OVRAMasterDataset master(&Query());
        EXPECT_EQ(Window(master, {1, 1}, {0, 0}, pair[0], pair[1])->GetMode(), pair[2]);
    }
}

// The rows edge holds a whole calendar hierarchy, with every ancestor ahead of its descendants.
// That order matters to these tests: the ancestors of a window's first tuple are then earlier rows
// of the same edge, which mode 2 can list as context.
class ContextPositions : public PartialDataset {
protected:
    ContextPositions() {
        calendar = build.AddHierarchy(build.AddDimension("Time"), "Calendar");
        MemLevel* years = build.AddLevel(calendar, "Year");
        MemLevel* quarters = build.AddLevel(calendar, "Quarter");
        MemLevel* months = build.AddLevel(calendar, "Month");
        MemMember* year = build.AddMember(years, "2024");
        MemMember* q1 = build.AddMember(quarters, "Q1", year);
        MemMember* jan = build.AddMember(months, "Jan", q1);
        MemMember* feb = build.AddMember(months, "Feb", q1);
        MemMember* mar = build.AddMember(months, "Mar", q1);
        MemMember* q2 = build.AddMember(quarters, "Q2", year);
        MemMember* apr = build.AddMember(months, "Apr", q2);
        // The base constructor has already made a query. It is replaced once the calendar is in
        // the cube, and the edges below are put on the new one.
        MakeQuery<WindowQuery>();
        // The hierarchy's order.
        ordered = {year, q1, jan, feb, mar, q2, apr};
        AddEdge(new OVRASet(&Query(), ordered, 0), "Rows");
        AddEdge(Cross({{town}}), "Slicer");
    }
    MemHierarchy* calendar = nullptr;
    // A member's index here equals its ordinal on the rows edge: year 0, Q1 1, Jan 2, Feb 3, Mar
    // 4, Q2 5, Apr 6. The tests use this to look up the member expected for an ordinal.
    std::vector<MemberPtr> ordered;
};

TEST_F(ContextPositions, AWindowBelowEarlierAncestorsListsTheirRowsFirst) {
    OVRAMasterDataset master(&Query());
    // The window starts at Feb (ordinal 3): its grandparent and parent are rows 0 and 1.
    const auto partial = Window(master, {4, 1}, {2, 0}, 1, 1);
    ASSERT_NE(partial, nullptr);
    ASSERT_EQ(partial->GetContextCount(0), 2u);
    // Positions cover the two context rows and then the two tuples of the window, while the size
    // reported to the host stays 2. Code that loops over positions must not take the host's size
    // as its limit.
    EXPECT_EQ(partial->GetPositionCount(0), 4u);
    // Ordinal 2 is missing on purpose: Jan lies before the window but is a sibling of Feb, not an
    // ancestor.
    const uint32_t ordinals[] = {0, 1, 3, 4};
    for (uint32_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(partial->GetTupleOrdinal(0, p), ordinals[p]);
        const MemberPtr member = partial->GetTupleMember(0, p);
        // Only a context position names a member. For the window's own tuples the answer is null,
        // and the tuple has to be fetched by a cursor, which works for both kinds of position.
        if (p < 2) {
            ASSERT_NE(member, nullptr);
            EXPECT_TRUE(member->IsEqual(ordered[ordinals[p]]));
        } else {
            EXPECT_EQ(member, nullptr);
        }
        BRNSmartPointer<OVRATupleRef> cursor = partial->FetchTuple("test", 0, p);
        EXPECT_EQ(cursor->Ordinal(), ordinals[p]);
    }
    EXPECT_EQ(sizes[0], 2u);
    EXPECT_EQ(partial->GetContextCount(1), 0u);
    // The edge has only indexes 0 and 1, and position 40 is far beyond the four there are; both
    // are internal errors and not null results.
    EXPECT_EQ(InternalErrorOf([&] { partial->FetchTuple("test", 2, 0); }), "OVRAPartialDataset::FetchTuple");
    EXPECT_EQ(InternalErrorOf([&] { partial->FetchTuple("test", 0, 40); }), "OVRAPartialDataset::FetchTuple");
}

TEST_F(ContextPositions, OtherModesHaveNoneAndEachWindowItsOwn) {
    OVRAMasterDataset master(&Query());
    const struct {
        int32_t start;
        int first;
        int second;
        // The contexts follow from the first tuple's ancestors: start 1 is the year and has none,
        // start 2 is Q1 with the year above it, and start 7 is Apr with Q2 and the year. Start 4
        // would have two, but the modes tried with it list none.
        uint32_t contexts;
    } rows[] = {{4, 1, 0, 0}, {4, 0, 0, 0}, {1, 1, 1, 0}, {2, 1, 1, 1}, {7, 1, 1, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.start);
        const auto partial = Window(master, {row.start, 1}, {1, 0}, row.first, row.second);
        EXPECT_EQ(partial->GetContextCount(0), row.contexts);
        // The window's first tuple comes right after its context rows. For start 7 that is
        // position 2, which must give ordinal 6.
        EXPECT_EQ(partial->GetTupleOrdinal(0, row.contexts), static_cast<uint32_t>(row.start - 1));
    }
}

TEST_F(PartialDataset, TheCellFlag) {
    // Declared outside the loop so that the calculated member outlives the block that creates it
    // and is still held when the window reads the context.
    BRNSmartPointer<OVRACalculatedMember> margin;
    struct Row {
        const char* name;
        uint32_t edges;
        int context;  //!< 0 none, 1 a stored measure, 2 a calculated one
        int flag;
    };
    // The flag needs both conditions: three edges, and no calculated measure in the context. A
    // stored measure does no harm, and with two edges the flag is 0 even with an empty context.
    const Row rows[] = {
        {"three edges, no measure in the context", 3, 0, 1},
        {"three edges, a stored measure", 3, 1, 1},
        {"three edges, a calculated measure", 3, 2, 0},
        {"two edges", 2, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeQuery<WindowQuery>();
        for (uint32_t e = 0; e + 1 < row.edges; ++e) AddEdge(Cross({Days(2)}), "Axis");
        AddEdge(Cross({{town}}), "Slicer");
        if (row.context == 1) Query().PushQueryDomain(units);
        if (row.context == 2) {
            margin = new OVRACalculatedMember(&Query(), "Margin", 0, 1, BRNSmartPointer<OVRAElement>(units->Hierarchy()));
            // Construction is finished before the member is asked for its measure and pushed. The
            // assertion that follows makes sure it really counts as a measure, since otherwise the
            // 0 expected for this row would be tested on the wrong premise.
            margin->FinalizeConstruction(0, 0, 1);
            ASSERT_NE(margin->GetMeasure(), nullptr);
            Query().PushQueryDomain(margin->MemberPtr());
        }
        OVRAMasterDataset master(&Query());
        std::vector<int32_t> starts(row.edges, 1);
        std::vector<int32_t> counts(row.edges, 0);
        EXPECT_EQ(Window(master, starts, counts)->GetCellFlag(), row.flag);
        // Both kinds of context push a single member, so one pop balances either.
        if (row.context) Query().PopQueryDomains(1);
    }
}

TEST_F(PartialDataset, EachHostCallWorksOnItsOwnQuery) {
    AddEdge(Cross({Days(3)}), "Rows", 1);
    AddEdge(Cross({{town}}), "Slicer");
    // Both queries share one connection, which has one current query at a time. That shared state
    // is what the test watches. The edges of this query differ in length from the first one's, two
    // days against three, so an answer computed on the wrong query also shows in the numbers.
    WindowQuery other(&connection);
    other.SetCube(cube);
    // The second query has to be named both for the set and for the edge, as the helpers are
    // otherwise used for the fixture's own query.
    AddEdge(Cross({Days(2)}, &other), "Rows", 1, &other);
    AddEdge(Cross({{town}}, &other), "Slicer", 0, &other);
    OVRAMasterDataset firstMaster(&Query());
    OVRAMasterDataset otherMaster(&other);
    std::unique_ptr<HXWDatasetInfo> firstInfo;
    std::unique_ptr<HXWDatasetInfo> otherInfo;
    std::unique_ptr<IVKPartialDataset> firstWindow;
    std::unique_ptr<IVKPartialDataset> otherWindow;
    std::vector<uint32_t> firstSizes;
    std::vector<uint32_t> otherSizes;
    struct Call {
        const char* name;
        OVRAQuery* owner;
        std::function<void()> call;
    };
    // The owners alternate from call to call, so a call that failed to make its own query current
    // would leave the previous one there and be caught. The order also matters for another reason:
    // the first four calls create the descriptions and windows that later ones use.
    const std::vector<Call> calls = {
        {"description", &Query(), [&] { firstInfo.reset(firstMaster.GetDatasetInfo()); }},
        {"other description", &other, [&] { otherInfo.reset(otherMaster.GetDatasetInfo()); }},
        {"window", &Query(), [&] { firstWindow.reset(firstMaster.GetPartialDataset({1, 1}, {0, 0}, firstSizes, 0, 0)); }},
        {"other window", &other, [&] { otherWindow.reset(otherMaster.GetPartialDataset({1, 1}, {0, 0}, otherSizes, 0, 0)); }},
        {"coordinates", &Query(), [&] { EXPECT_EQ(firstInfo->GetEdgeInfo(0)->GetNumCoordinates(1), 3); }},
        {"other coordinates", &other, [&] { EXPECT_EQ(otherInfo->GetEdgeInfo(0)->GetNumCoordinates(1), 2); }},
        {"rows", &Query(), [&] { firstInfo->GetEdgeInfo(0)->GetRowsetInfo(0)->GetNumRows(); }},
        {"other rowset id", &other, [&] { EXPECT_EQ(otherInfo->GetEdgeInfo(0)->GetRowsetInfo(0)->GetRowsetId(), 0); }},
        {"edge iterator", &Query(), [&] { firstWindow->GetEdgeIterator(5); }},
        {"other cell iterator", &other, [&] { delete otherWindow->GetCellIterator(); }},
        {"edge iterator by name", &Query(), [&] { delete firstWindow->GetEdgeIterator(I18NString("Rows")); }},
        {"other pause", &other, [&] { EXPECT_EQ(otherWindow->Pause(), 0); }},
        {"is empty", &Query(), [&] { EXPECT_EQ(firstWindow->IsEmpty(), 0); }},
        {"other detail queries", &other, [&] { otherMaster.GetDetailQueries(); }},
        {"partial of a validated request", &Query(), [&] {
             OVRAMasterDataset validated(&Query(), OVRAMasterDataset::VALIDATION_MODE);
             // The other query is made current after the master is built, so finding the first
             // query afterwards can be credited to the call for the partial dataset and not to the
             // constructor.
             connection.SetQuery(&other);
             validated.GetPartialDataset({1, 1}, {0, 0}, firstSizes, 0, 0);
         }},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        call.call();
        EXPECT_EQ(connection.GetQuery(), call.owner);
    }
    EXPECT_EQ(firstSizes, (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(otherSizes, (std::vector<uint32_t>{2, 1}));
    // The windows are released while both masters and both queries still exist.
    firstWindow.reset();
    otherWindow.reset();
}

TEST_F(PartialDataset, IteratorsThereAreNoneOf) {
    AddEdge(Cross({Days(3)}), "Rows");
    AddEdge(Cross({{tea}}), "Columns");
    AddEdge(Cross({{town}}), "Slicer");
    OVRAMasterDataset master(&Query());
    {
        // Built directly, this dataset never receives coordinates, which a window obtained from
        // the master would have. The iterators must then be null and not read coordinates that
        // were never set. The block ends its life before the real window is made.
        OVRAPartialDataset unset(&master, &Query(), 0, 0);
        EXPECT_EQ(unset.GetCellIterator(), nullptr);  // no coordinates
        EXPECT_EQ(unset.GetEdgeIterator(0), nullptr);
    }
    // Start 5 lies past the single column member, so that window is empty while the rows still
    // have three tuples. One empty edge is enough to leave the whole window without a cell
    // iterator.
    const auto partial = Window(master, {1, 5, 1}, {0, 0, 0});  // the columns' window is empty
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(sizes, (std::vector<uint32_t>{3, 0, 1}));
    EXPECT_EQ(partial->GetCellIterator(), nullptr);
    // Three different reasons give the same null: -1 is below the edges, 1 is the columns with
    // their empty window, and 3 is one past the last edge.
    for (const int32_t index : {-1, 1, 3}) EXPECT_EQ(partial->GetEdgeIterator(index), nullptr) << index;

    // A name no edge has: no iterator, certainly not the first edge's, and the error is kept.
    const size_t records = Query().GetMessageRecords().size();
    EXPECT_EQ(partial->GetEdgeIterator(I18NString("Pages")), nullptr);
    // An unknown name is reported through a message record and not by raising an error, unlike an
    // unknown index, which the checks above expect to give just null. The count is asserted first
    // so that the last record is known to be the new one.
    ASSERT_EQ(Query().GetMessageRecords().size(), records + 1);
    EXPECT_EQ(Query().GetMessageRecords().back().code, OVRAMsg::UNKNOWN_EDGE_CODE);
}

}  // namespace
