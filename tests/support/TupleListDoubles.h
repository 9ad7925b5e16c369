// A storing tuple list for the suites and benchmarks of the tuple-list base: tuples of
// any dimension count in one member array, with random access, its own cursor and an
// index that gives the default and children orders. Its ApplyFilter answers what a
// filtered view over it would show, as a new list of the kept tuples, and remembers the
// bit set it was given; its index extracts into a new list of the same kind. Everything
// else is the base class's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMember.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRASortHelper.h"
#include "tuples/OVRATupleIndex.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

namespace tupletest {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! A list that stores its tuples row by row in one member array.
class TestTupleList : public OVRATupleList {
public:
    TestTupleList(OVRAConnection* connection, uint32_t dimensionCount) : OVRATupleList(connection) {
        m_dimensionCount = dimensionCount;
    }

    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override;
    BRNSmartPointer<OVRATupleIndex> GetTupleIndex() override;
    uint32_t ListType() override { return SIMPLE_TUPLE_LIST; }
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override {
        for (uint32_t d = 0; d < m_dimensionCount; ++d) out[d] = m_members.at(d)->Dimension();
    }
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override {
        for (uint32_t d = 0; d < m_dimensionCount; ++d) out[d] = m_members.at(d)->Hierarchy();
    }
    void AddTuple(const BRNSmartPointer<OVRAMember>* tuple) override {
        m_members.insert(m_members.end(), tuple, tuple + m_dimensionCount);
        ++m_size;
    }
    BRNSmartPointer<OVRAMember> Member(uint32_t ordinal, uint32_t dimension) override {
        if (ordinal >= m_size || dimension >= m_dimensionCount) OVRA_INTERNAL_ERROR("TestTupleList::Member");
        return m_members[static_cast<size_t>(ordinal) * m_dimensionCount + dimension];
    }
    void Tuple(uint32_t ordinal, BRNSmartPointer<OVRAMember>* out) override {
        for (uint32_t d = 0; d < m_dimensionCount; ++d) out[d] = Member(ordinal, d);
    }
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override {
        if (other.get() == this) return 1;
        auto* list = dynamic_cast<TestTupleList*>(other.get());
        if (!list || list->m_dimensionCount != m_dimensionCount || list->m_size != m_size) return 0;
        for (size_t i = 0; i < m_members.size(); ++i)
            if (!m_members[i]->IsEqual(list->m_members[i])) return 0;
        return 1;
    }
    uint32_t FindMaxCount(uint32_t) override { return 0; }
    void CollectLevels(std::set<OVRALevel*>& levels) override {
        for (const auto& member : m_members)
            if (!member->Hierarchy()->IsParentChild()) levels.insert(member->Level().get());
    }
    //! What a filtered view would show: the receiver or nothing as the base decides, else
    //! a new list of the tuples kept.
    BRNSmartPointer<OVRATupleList> ApplyFilter(uint32_t offset, BRNSmartPointer<OVRAFlags> flags) override {
        lastFilter = flags;
        const bool nothingHidden = flags->Count() == flags->Size();
        const bool nothingKept = offset == 0 && flags->Size() == Size() && flags->Count() == 0;
        if (nothingHidden || nothingKept) return OVRATupleList::ApplyFilter(offset, flags);
        BRNSmartPointer<TestTupleList> kept(new TestTupleList(m_connection, m_dimensionCount));
        Members tuple(m_dimensionCount);
        for (uint32_t p = 0; p < m_size; ++p) {
            if (p >= offset && p - offset < flags->Size() && !flags->Value(p - offset)) continue;
            Tuple(p, tuple.data());
            kept->AddTuple(tuple.data());
        }
        return kept;
    }
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions) override;
    void Dump(uint32_t indent) override {
        for (uint32_t i = 0; i < indent; ++i) std::printf(". ");
        std::printf("TestTL (N:%u Sz:%u)\n", Serial(), Size());
    }
    void FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                              BRNSmartPointer<OVRAFlags>& calculated, BRNSmartPointer<OVRAFlags>& tagged) override {
        if (static_cast<uint64_t>(first) + count > m_size) OVRA_INTERNAL_ERROR("TestTupleList::FindCalculatedTuples");
        for (uint32_t p = first; p < first + count; ++p) {
            bool suppressed = false, tag = false;
            for (uint32_t d = 0; d < m_dimensionCount; ++d) {
                suppressed = suppressed || Member(p, d)->IsSuppressCalculation();
                tag = tag || Member(p, d)->GetTag();
            }
            if (!suppressed) continue;
            if (!calculated) calculated = OVRAFlags::CreateFlags(size);
            calculated->Set(offset + (p - first));
            if (!tag) continue;
            if (!tagged) tagged = OVRAFlags::CreateFlags(size);
            tagged->Set(offset + (p - first));
        }
    }
    const char* TypeName() override { return "Test"; }

    BRNSmartPointer<OVRAFlags> lastFilter;  //!< the bit set of the last ApplyFilter

private:
    Members m_members;
    std::vector<uint32_t> m_searchOrder;  //!< ordinals in default order, made by the first Find
};

//! The cursor of a TestTupleList; its ancestor walk goes back row by row while the search
//! accepts the rows.
class TestTupleRef : public OVRATupleRef {
public:
    TestTupleRef(TestTupleList* list, uint32_t position) : OVRATupleRef(position) { m_list = list; }

    uint32_t ListType() override { return m_list->ListType(); }
    BRNSmartPointer<OVRATupleRef> Clone() override { return new TestTupleRef(List(), m_position); }
    void operator++() override {
        if (IsValid()) ++m_position;
    }
    void Goto(uint32_t position) override {
        if (position >= m_list->Size()) OVRA_INTERNAL_ERROR("TestTupleRef::Goto");
        m_position = position;
    }
    OVRATupleList* TupleList() override { return m_list; }
    void Tuple(BRNSmartPointer<OVRAMember>* out) override { m_list->Tuple(m_position, out); }
    void PushQueryDomain(OVRAQuery* query) override {
        for (uint32_t d = m_list->DimensionCount(); d-- > 0;) query->PushQueryDomain(m_list->Member(m_position, d));
    }
    int GetAncestors(OVRAGetAncestorHelper& helper) override {
        OVRATupleList::Prepare(helper, this);
        TestTupleRef row(List(), m_position);
        for (uint32_t o = m_position + 1; o-- > 0;) {
            row.m_position = o;
            if (!helper.Accepts(&row)) return 0;
            if (!helper.Update(m_list->Member(o, helper.RelativeDimension()), o, 1)) return 0;
        }
        return 1;
    }
    using OVRATupleRef::GetAncestors;

private:
    TestTupleList* List() const { return static_cast<TestTupleList*>(m_list); }
};

//! An index of a TestTupleList with the default and children orders.
class TestTupleIndex : public OVRATupleIndex {
public:
    explicit TestTupleIndex(TestTupleList* list) : OVRATupleIndex(list->Connection()), m_list(list) {}

    //! Tuples compared member by member, one comparison per dimension until they differ.
    void DefaultOrder(int main) override {
        const uint32_t n = m_list->DimensionCount();
        Members a(n), b(n);
        Sort(main ? m_main : m_second, [&](uint32_t x, uint32_t y) {
            m_list->Tuple(x, a.data());
            m_list->Tuple(y, b.data());
            return OVRATupleList::CompareMembers(n, a.data(), b.data()) < 0;
        });
    }
    //! Lexicographic over the dimensions by the children-order ranks.
    void ChildrenOrder(OVRAQuery*) override {
        OVRAChildrenOrderSortHelper helper(*m_list);
        const uint32_t n = m_list->DimensionCount();
        Sort(m_main, [&](uint32_t x, uint32_t y) {
            for (uint32_t level = 0; level < n; ++level) {
                if (helper(x, y, level)) return true;
                if (helper(y, x, level)) return false;
            }
            return false;
        });
    }
    void HierarchicalValueOrder(OVRAQuery*, int, uint64_t) override {
        OVRA_INTERNAL_ERROR("TestTupleIndex::HierarchicalValueOrder");
    }
    void ValueOrder(OVRAQuery*, int, uint64_t, double*) override { OVRA_INTERNAL_ERROR("TestTupleIndex::ValueOrder"); }
    uint32_t Index(uint32_t position) override { return m_main.at(position); }
    void Tuple(uint32_t position, BRNSmartPointer<OVRAMember>* out) override { m_list->Tuple(Index(position), out); }
    uint32_t CountToThreshold(double) override { OVRA_INTERNAL_ERROR("TestTupleIndex::CountToThreshold"); }
    //! A new TestTupleList of the first `count` tuples in index order.
    BRNSmartPointer<OVRATupleList> Extract(uint32_t count) override {
        const uint32_t k = std::min(count, Size());
        BRNSmartPointer<TestTupleList> list(new TestTupleList(m_connection, DimensionCount()));
        Members tuple(DimensionCount());
        for (uint32_t position = 0; position < k; ++position) {
            Tuple(position, tuple.data());
            list->AddTuple(tuple.data());
        }
        return list;
    }
    int NormalRank(const BRNSmartPointer<OVRAMember>*) override { OVRA_INTERNAL_ERROR("TestTupleIndex::NormalRank"); }
    void Reverse() override { std::reverse(m_main.begin(), m_main.end()); }
    OVRATupleList* TupleList() override { return m_list.get(); }

    //! The second permutation, which DefaultOrder (0) fills.
    const std::vector<uint32_t>& Second() const { return m_second; }

private:
    //! The ordinals sorted stably by `before`.
    template <class Before>
    void Sort(std::vector<uint32_t>& order, Before before) {
        order.resize(m_list->Size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), before);
    }

    BRNSmartPointer<TestTupleList> m_list;
    std::vector<uint32_t> m_main, m_second;
};

inline BRNSmartPointer<OVRATupleRef> TestTupleList::Goto(uint32_t position) {
    return new TestTupleRef(this, position);
}

inline BRNSmartPointer<OVRATupleIndex> TestTupleList::GetTupleIndex() {
    return new TestTupleIndex(this);
}

inline int TestTupleList::Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                               std::vector<uint32_t>* positions) {
    if (m_searchOrder.size() != m_size) {
        BRNSmartPointer<TestTupleIndex> index(new TestTupleIndex(this));
        index->DefaultOrder(1);
        m_searchOrder.clear();
        for (uint32_t p = 0; p < m_size; ++p) m_searchOrder.push_back(index->Index(p));
    }
    return IndexedFind(tuple, first, end, m_searchOrder, positions);
}

//! The tuples of the crossjoin of `factors`, the last varying fastest.
inline std::vector<Members> CrossRows(const std::vector<std::vector<OVRAMember*>>& factors) {
    std::vector<Members> rows{{}};
    for (const auto& factor : factors) {
        std::vector<Members> longer;
        for (const Members& row : rows)
            for (OVRAMember* member : factor) {
                longer.push_back(row);
                longer.back().emplace_back(member);
            }
        rows.swap(longer);
    }
    return rows;
}

//! A new TestTupleList of `connection` holding `tuples`, each of `dimensionCount` members.
inline BRNSmartPointer<TestTupleList> MakeList(OVRAConnection* connection, uint32_t dimensionCount,
                                               const std::vector<Members>& tuples) {
    BRNSmartPointer<TestTupleList> list(new TestTupleList(connection, dimensionCount));
    for (const Members& tuple : tuples) list->AddTuple(tuple.data());
    return list;
}

}  // namespace tupletest
