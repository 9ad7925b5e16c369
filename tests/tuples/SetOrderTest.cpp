// Ordering, top and bottom, rank: stable value orders, hierarchical orders and their plain
// fallback, selections by count, percent and sum (the partial selection by count checked
// against the stable full sort), invalid members met while evaluating, and both ranks.
#include "query/OVRAQueryOrderedSet.h"
#include "tuples/SetFixture.h"

namespace settest {
namespace {

// Runs ordering, selection and ranking on small sets of the shared cube and compares the text that
// Read gives. OrderSet and TopBottom change the set they are called on, so each call gets a fresh
// one. Values come from query expressions whose handles are passed along. The query keeps state
// between calls, such as cacheOn, the evaluation count and the recorded messages, so tests set it
// first or compare with a count taken before.
struct SetOrderTest : SetModel {
    //! A one-dimension set in the storage the factory picks.
    SetPtr Stored(const std::vector<OVRAMember*>& members) {
        std::vector<BRNSmartPointer<OVRAMember>> list(members.begin(), members.end());
        return new OVRASet(&query, std::move(list), 0);
    }
};

// a and c tie at 3 and keep their input order both ways: descending gives a c b, not c a b, the
// reverse of ascending. All three are siblings, so the hierarchical order agrees.
TEST_F(SetOrderTest, ValueOrderIsStable) {
    const uint64_t values = Values({{a, 3}, {b, 1}, {c, 3}});
    const struct {
        uint32_t ascending, hierarchical;
        std::string expected;
    } cases[] = {{1, 0, "b a c"}, {0, 0, "a c b"}, {1, 1, "b a c"}, {0, 1, "a c b"}};
    query.cacheOn = 1;
    for (const auto& row : cases) {
        const SetPtr set = Stored({a, b, c});
        set->OrderSet(row.ascending, row.hierarchical, values);
        EXPECT_EQ(Read(set), row.expected) << row.ascending << row.hierarchical;
        EXPECT_EQ(query.CacheData().CachedSetCount(), 0u);
    }
    // A single member has nothing to be compared with, so ordering it must not evaluate the
    // expression.
    const int before = query.evaluations;
    const SetPtr one = Stored({a});
    one->OrderSet(1, 0, values);
    EXPECT_EQ(query.evaluations, before);
    EXPECT_EQ(Read(one), "a");
}

// Siblings are sorted among themselves and parents stay ahead of their children: Q2 (5) goes
// before Q1 (1), and Mar (4), Jan (3), Feb (2) follow Q1. By value alone Apr (9) would come first.
TEST_F(SetOrderTest, HierarchicalOrderKeepsChildrenUnderParents) {
    const uint64_t values = Values({{q1, 1}, {q2, 5}, {jan, 3}, {feb, 2}, {mar, 4}, {apr, 9}});
    const SetPtr set = Stored({jan, q1, feb, q2, apr, mar});
    set->OrderSet(0, 1, values);
    EXPECT_EQ(Read(set), "Q2 Apr Q1 Mar Jan Feb");
    // A member the hierarchy does not cover sends the set to the plain value order.
    const SetPtr withNull = Stored({jan, q1, times->NullMember().get(), q2});
    withNull->OrderSet(0, 1, values);
    // Jan ahead of its own parent Q1 shows the plain order; the null member, given no value, comes
    // last.
    EXPECT_EQ(Read(withNull), "Q2 Jan Q1 invalid");
}

TEST_F(SetOrderTest, AnInvalidMemberEmptiesTheOrderedSet) {
    query.cacheOn = 1;
    const uint64_t invalid = query.AddValue([&](ExpressionQuery& q) {
        // The flag is written at each evaluation, so evaluating c after b clears it again; b must
        // be noticed before that.
        q.SetInvalidMemberSeen(q.Context().get() == b ? 1 : 0);
        return q.Number(1);
    });
    const SetPtr ordered = Stored({a, b, c});
    ordered->OrderSet(1, 0, invalid);
    EXPECT_TRUE(ordered->IsEmptySet());
    for (topBottomOp_e op : {TOP_BOTTOM_COUNT, TOP_BOTTOM_SUM}) {
        const SetPtr selected = Stored({a, b, c});
        selected->TopBottom(1, op, 2, invalid);
        EXPECT_TRUE(selected->IsEmptySet()) << op;
    }
    EXPECT_EQ(query.CacheData().CachedSetCount(), 0u);
}

TEST_F(SetOrderTest, TopAndBottom) {
    // The sum is 21, so 50 percent asks for 10.5: b gives 9, c brings it to 16, and both are
    // taken. A sum of 0 still takes one member.
    const uint64_t values = Values({{a, 5}, {b, 9}, {c, 7}});
    // The sum is -6 and half of it is -3, which b's -1 already reaches.
    const uint64_t negative = Values({{a, -5}, {b, -1}});
    // b has no value, and even 100 percent leaves it out.
    const uint64_t withNull = Values({{a, 5}, {c, 7}});
    const uint64_t equal = Values({{a, 3}, {b, 3}, {c, 3}});
    const struct {
        uint32_t top;
        topBottomOp_e op;
        int n;
        uint64_t expression;
        std::vector<OVRAMember*> members;
        std::string expected;
    } cases[] = {
        {1, TOP_BOTTOM_COUNT, 2, values, {a, b, c}, "b c"},
        {0, TOP_BOTTOM_COUNT, 2, values, {a, b, c}, "a c"},
        {1, TOP_BOTTOM_COUNT, 0, values, {a, b, c}, ""},
        {1, TOP_BOTTOM_COUNT, -1, values, {a, b, c}, ""},
        {1, TOP_BOTTOM_COUNT, 10, values, {a, b, c}, "b c a"},
        {1, TOP_BOTTOM_COUNT, 2, equal, {a, b, c}, "a b"},
        {0, TOP_BOTTOM_COUNT, 1, equal, {c, b, a}, "c"},
        {1, TOP_BOTTOM_PERCENT, 50, values, {a, b, c}, "b c"},
        {1, TOP_BOTTOM_SUM, 9, values, {a, b, c}, "b"},
        {1, TOP_BOTTOM_SUM, 0, values, {a, b, c}, "b"},
        {0, TOP_BOTTOM_SUM, 12, values, {a, b, c}, "a c"},
        {1, TOP_BOTTOM_PERCENT, 50, negative, {a, b}, "b"},
        {1, TOP_BOTTOM_PERCENT, 100, withNull, {a, b, c}, "c a"},
        {1, static_cast<topBottomOp_e>(7), 0, values, {a, b, c}, "b c a"},
    };
    for (const auto& row : cases) {
        const SetPtr set = Stored(row.members);
        set->TopBottom(row.top, row.op, row.n, row.expression);
        EXPECT_EQ(Read(set), row.expected) << row.top << " op " << row.op << " n " << row.n;
    }
}

TEST_F(SetOrderTest, TopCountKeepsWhatTheStableFullSortPutsFirst) {
    std::vector<OVRAMember*> members;
    std::vector<std::pair<OVRAMember*, double>> given;
    for (int i = 0; i < 40; ++i) {
        members.push_back(build.AddMember(productItem, I18NString::fromInt(i), allProducts));
        // The values run 0, 2, 4, 1, 3 and repeat, eight members to each, so the counts below 40
        // all cut through a group of ties.
        given.emplace_back(members.back(), (i * 7) % 5);
    }
    const uint64_t values = Values(given);
    for (uint32_t top : {0u, 1u})
        for (int k : {1, 2, 5, 13, 39, 40}) {
            const SetPtr selected = Stored(members);
            selected->TopBottom(top, TOP_BOTTOM_COUNT, k, values);
            const SetPtr sorted = Stored(members);
            sorted->OrderSet(top ? 0 : 1, 0, values);
            const SetPtr head = Empty();
            head->Head(sorted, k);
            EXPECT_EQ(Read(selected), Read(head)) << top << " " << k;
        }
}

// Ranks count from 1 and the first match wins, so b is 2; 0 means no rank. The other set must hold
// exactly one tuple, or an error carrying its row count is reported. An empty receiver gives 0
// with no report.
TEST_F(SetOrderTest, RankByPosition) {
    query.SetBufferError(1);
    const SetPtr set = Stored({a, b, b});
    const struct {
        SetPtr set, other;
        uint32_t rank;
        std::vector<std::string> reported;
    } cases[] = {
        {set, Stored({b}), 2, {}},
        {set, Stored({d}), 0, {}},
        {set, Empty(), 0, {"-5050027/99dc176d/0"}},
        {set, Stored({m1}), 0, {"-5050026/99d7209e/0"}},
        {set, Stored({a, b}), 0, {"-5050027/99dc176d/2"}},
        {Empty(), Stored({a, b}), 0, {}},
    };
    for (const auto& row : cases) {
        const size_t before = query.GetMessageRecords().size();
        EXPECT_EQ(row.set->RankSet(row.other), row.rank) << Read(row.other);
        std::vector<std::string> reported = Recorded(query);
        reported.erase(reported.begin(), reported.begin() + static_cast<long>(before));
        EXPECT_EQ(reported, row.reported) << Read(row.other);
    }
}

// b and c share rank 1, and a is 3 because two members are above it.
TEST_F(SetOrderTest, RankByValueSharesTheBestRank) {
    query.SetBufferError(1);
    const uint64_t values = Values({{a, 5}, {b, 9}, {c, 9}, {d, 1}});
    const SetPtr set = Stored({a, b, c, d});
    OVRAQueryOrderedSet entry;
    const struct {
        OVRAMember* member;
        uint32_t rank;
    } cases[] = {{b, 1}, {c, 1}, {a, 3}, {d, 4}};
    for (const auto& row : cases) EXPECT_EQ(set->NormalRankSet(Stored({row.member}), values, &entry), row.rank);
    // The calls above share this entry, which now holds the order: first comes position 1, that of
    // b, ahead of the equal c.
    ASSERT_TRUE(entry.GetIndex());
    EXPECT_EQ(entry.GetIndex()->Index(0), 1u);
    EXPECT_EQ(set->NormalRankSet(Stored({m1}), values, nullptr), 0u);
    EXPECT_EQ(Empty()->NormalRankSet(Stored({a}), values, &entry), 0u);
}

}  // namespace
}  // namespace settest
