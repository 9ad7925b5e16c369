// What the suites of the filtered and union views share: a row of twelve distinct members
// to build sources from, reading a view by jumping its cursor, the ancestor search as text,
// a member whose calculation is suppressed and a list whose hash and maximum count are set.
#pragma once

#include <string>
#include <vector>

#include "memory/MemLevel.h"
#include "support/MemberDoubles.h"
#include "tuples/OVRAUnionTupleList.h"
#include "tuples/TupleFixture.h"

namespace tupletest {

constexpr long INTERNAL_ERROR_CODE = -5050002;

//! A member whose calculation is suppressed, tagged or not.
class SuppressedMember : public BareMember {
public:
    SuppressedMember(const char* name, int tag) : BareMember(nullptr, name), m_tag(tag) {}
    int IsSuppressCalculation() override { return 1; }
    int GetTag() override { return m_tag; }

private:
    int m_tag;
};

//! An empty storing list whose hash and maximum count at depth 1 the test chooses.
class ShapedList : public TestTupleList {
public:
    ShapedList(OVRAConnection* connection, uint32_t hash, uint32_t maxCount)
        : TestTupleList(connection, 1), m_fixedHash(hash), m_maxCount(maxCount) {}
    uint32_t GetHash() override { return m_fixedHash; }
    uint32_t FindMaxCount(uint32_t depth) override { return depth == 1 ? m_maxCount : 0; }

private:
    uint32_t m_fixedHash, m_maxCount;
};

//! The tuple model with twelve distinct members in a row, source row i holding rows[i].
struct ViewModel : TupleModel {
    std::vector<OVRAMember*> rows{all, drinks, tea, coffee, food, bread, cake, north, south, a, a1, a11};

    //! A one-dimension list of rows[first] to rows[first + count - 1].
    BRNSmartPointer<TestTupleList> Rows(size_t first, size_t count) {
        return List1(std::vector<OVRAMember*>(rows.begin() + first, rows.begin() + first + count));
    }
    //! The union of `lists`.
    static BRNSmartPointer<OVRAUnionTupleList> Union(const std::vector<BRNSmartPointer<OVRATupleList>>& lists) {
        return new OVRAUnionTupleList(lists);
    }
};

//! A bit set of `size` bits with `bits` set.
inline BRNSmartPointer<OVRAFlags> Bits(uint32_t size, const std::vector<uint32_t>& bits) {
    BRNSmartPointer<OVRAFlags> flags = OVRAFlags::CreateFlags(size);
    for (uint32_t bit : bits) flags->Set(bit);
    return flags;
}

//! The tuples of `list` as Read gives them, but read by one cursor jumping from the last
//! position back to the first.
inline std::string ReadByGoto(OVRATupleList* list) {
    const uint32_t size = list->Size();
    if (size == 0) return "";
    std::vector<std::string> names(size);
    Members tuple(list->DimensionCount());
    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(size - 1);
    for (uint32_t p = size; p-- > 0;) {
        cursor->Goto(p);
        cursor->Tuple(tuple.data());
        for (size_t d = 0; d < tuple.size(); ++d) names[p] += (d ? "*" : "") + Name(tuple[d].get());
    }
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

//! The ancestor search from `row` of `list` as "name@row ...", outermost first.
inline std::string Ancestors(OVRATupleList* list, uint32_t row, uint32_t dimension, int ancestorsOnly) {
    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(row);
    Members tuple(list->DimensionCount());
    cursor->Tuple(tuple.data());
    std::vector<OVRAMemberOrdinal*> found;
    cursor->GetAncestors(tuple.data(), dimension, found, ancestorsOnly);
    std::string text;
    for (OVRAMemberOrdinal* entry : found) {
        text += (text.empty() ? "" : " ") + Name(entry->GetMember().get()) + "@" + std::to_string(entry->GetOrdinal());
        delete entry;
    }
    return text;
}

//! The numbers joined by spaces.
inline std::string Joined(const std::vector<uint32_t>& numbers) {
    std::string text;
    for (uint32_t n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
    return text;
}

//! The positions `list`'s Find appends for `key` over [first, end), as Joined gives them;
//! checks that they are appended, that the answer is 1 just when some are found, and that
//! the answer without a positions vector is the same.
inline std::string Found(OVRATupleList* list, const Members& key, uint32_t first, uint32_t end) {
    std::vector<uint32_t> found{99};
    const int answer = list->Find(key.data(), first, end, &found);
    EXPECT_EQ(found.front(), 99u) << "appended to what the vector held";
    found.erase(found.begin());
    EXPECT_EQ(answer, found.empty() ? 0 : 1);
    EXPECT_EQ(list->Find(key.data(), first, end, nullptr), answer);
    return Joined(found);
}

//! The bits `list`'s FindCalculatedTuples sets, starting from no bit sets, as
//! "calculated | tagged", each "null" when it was not made.
inline std::string CalculatedBits(OVRATupleList* list, uint32_t first, uint32_t count, uint32_t offset,
                                  uint32_t size) {
    BRNSmartPointer<OVRAFlags> calculated, tagged;
    list->FindCalculatedTuples(first, count, offset, size, calculated, tagged);
    if (calculated) {
        EXPECT_EQ(calculated->Size(), size);
    }
    const auto text = [](OVRAFlags* flags) { return flags ? Joined(SetBits(flags)) : std::string("null"); };
    return text(calculated.get()) + " | " + text(tagged.get());
}

}  // namespace tupletest
