// The comparisons behind the orderings: by member order over a member vector or a list's
// dimension, by value ascending and descending, each inside a stable sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "foundation/OVRAResult.h"
#include "tuples/TupleFixture.h"

using namespace tupletest;

namespace {
//! The ordinals 0 to n - 1 sorted stably by `before`.
template <class Before>
std::vector<uint32_t> Sorted(size_t n, Before before) {
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

using SortHelpers = TupleModel;
}  // namespace

TEST_F(SortHelpers, MemberOrderOverAVectorAndOverAListsDimension) {
    const Members members{cake, tea, bread, tea};
    OVRAMemberSortHelper byMember(&members);
    EXPECT_EQ(Sorted(members.size(), OVRASortBinding{byMember, 7}), (std::vector<uint32_t>{1, 3, 2, 0}))
        << "hierarchy order, equal members in their order, the level not read";

    BRNSmartPointer<TestTupleList> list = List2({{north, cake}, {south, tea}, {north, bread}});
    OVRADefaultOrderSortHelper byList(list);
    EXPECT_EQ(Sorted(3, OVRASortBinding{byList, 1}), (std::vector<uint32_t>{1, 2, 0})) << "by the second member";
    EXPECT_EQ(Sorted(3, OVRASortBinding{byList, 0}), (std::vector<uint32_t>{0, 2, 1})) << "by the first member";
}

TEST_F(SortHelpers, ValueOrderIsStableBothWays) {
    std::vector<BRNSmartPointer<OVRAResult>> values;
    for (double v : {3.0, 1.0, 3.0, 2.0}) values.push_back(new OVRANumericResult(&connection, v));
    EXPECT_EQ(Sorted(4, OVRAValueComparator(1, values)), (std::vector<uint32_t>{1, 3, 0, 2}));
    EXPECT_EQ(Sorted(4, OVRAValueComparator(0, values)), (std::vector<uint32_t>{0, 2, 3, 1}))
        << "the largest first, equal values in list order";
}
