// The bit set against a plain vector of booleans: every reading operation over patterns
// that sit on word and directory-block boundaries, again after changes made behind the
// rank directory's back; the changes that keep the running count; the union; the merge of
// two window filters checked against filtering a source twice; the dump; and the misuse
// that is the internal error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/OVRAMessages.h"
#include "support/RaisedError.h"
#include "tuples/OVRAFlags.h"

namespace {

using Flags = BRNSmartPointer<OVRAFlags>;
using Model = std::vector<bool>;

// Starts from a set of the model's size and switches bits on one at a time, so it relies on
// CreateFlags handing back all bits clear. A model of size 0 skips the loop and gives an empty
// set.
Flags Build(const Model& model) {
    Flags flags = OVRAFlags::CreateFlags(static_cast<uint32_t>(model.size()));
    for (uint32_t i = 0; i < model.size(); ++i)
        if (model[i]) flags->Set(i);
    return flags;
}

// Each position must lie below size, because the vector index is unchecked. Repeating a position
// does no harm.
Model ModelOf(uint32_t size, const std::vector<uint32_t>& positions) {
    Model model(size, false);
    for (uint32_t p : positions) model[p] = true;
    return model;
}

// The seed is fixed in the code, so a failing pattern comes back on the next run with the same
// standard library. Another library may turn the same seed into other bits, so no expected value
// may be written out for a random model.
Model RandomModel(uint32_t size, unsigned seed, double density = 0.5) {
    std::mt19937 random(seed);
    std::bernoulli_distribution bit(density);
    Model model(size);
    for (uint32_t i = 0; i < size; ++i) model[i] = bit(random);
    return model;
}

std::vector<uint32_t> SetPositions(const OVRAFlags& flags) {
    std::vector<uint32_t> positions;
    // Next moves p to the first set bit at or after it and returns 0 when there is none. The ++p
    // steps past the bit just found, without which the loop would find it forever. When the last
    // bit of the set is on, p reaches Size(), so Next has to accept that position and answer 0.
    for (uint32_t p = 0; flags.Next(p); ++p) positions.push_back(p);
    return positions;
}

uint32_t ModelCount(const Model& model, uint32_t first, uint32_t end) {
    // A reversed range counts as empty. ExpectReadsLike passes such pairs and expects Count to
    // answer 0 for them as well.
    return first >= end ? 0 : static_cast<uint32_t>(std::count(model.begin() + first, model.begin() + end, true));
}

//! Positions worth probing in a set of `size` bits: word and block edges, and the ends.
std::vector<uint32_t> Probes(uint32_t size) {
    // The size itself is a probe too, since it is a valid end of a range. Small sizes give
    // duplicates: size 1 yields 0, 1, 0, 1, which only repeats some checks.
    std::vector<uint32_t> probes;
    for (uint32_t p : {0u, 1u, 5u, 31u, 32u, 33u, 63u, 64u, 65u, 511u, 512u, 513u, 1100u, 2047u, 2048u})
        if (p <= size) probes.push_back(p);
    // The guard keeps the unsigned subtraction from wrapping for sizes 0 and 1.
    for (uint32_t back : {2u, 1u, 0u})
        if (size >= back) probes.push_back(size - back);
    return probes;
}

//! Every reading operation of `flags` agrees with `model`.
void ExpectReadsLike(const OVRAFlags& flags, const Model& model) {
    const auto size = static_cast<uint32_t>(model.size());
    std::vector<uint32_t> set;
    for (uint32_t i = 0; i < size; ++i)
        if (model[i]) set.push_back(i);
    // A failed ASSERT leaves this function but not the calling test, which goes on with its next
    // pattern or change. Size, count and positions come first, as the checks below index by them.
    ASSERT_EQ(flags.Size(), size);
    ASSERT_EQ(flags.Count(), set.size());
    ASSERT_EQ(SetPositions(flags), set);
    for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(flags.Value(i), model[i] ? 1 : 0) << i;
    // Ranks count from 0, so Translate(0) is the first set bit and the last valid rank is Count()
    // - 1.
    for (uint32_t r = 0; r < set.size(); ++r) ASSERT_EQ(flags.Translate(r), set[r]) << "rank " << r;
    const std::vector<uint32_t> probes = Probes(size);
    for (uint32_t first : probes)
        for (uint32_t end : probes) {
            // Count takes an end position, while Any and All below take a length. Reversed pairs
            // are therefore tried on Count alone, since end - first would wrap for the other two.
            ASSERT_EQ(flags.Count(first, end), ModelCount(model, first, end)) << first << ", " << end;
            if (first > end) continue;
            ASSERT_EQ(flags.Any(first, end - first), ModelCount(model, first, end) > 0 ? 1 : 0) << first << ", " << end;
            // On an empty range All answers 1 and Any answers 0, even when the range begins at the
            // very end of the set.
            ASSERT_EQ(flags.All(first, end - first), ModelCount(model, first, end) == end - first ? 1 : 0)
                << first << ", " << end;
        }
    for (uint32_t from : probes) {
        if (from >= size) continue;
        // the n-th set bit strictly after `from`, for near and far n
        const auto after = static_cast<uint32_t>(std::upper_bound(set.begin(), set.end(), from) - set.begin());
        // Skip raises an error when fewer than n set bits follow, so n is tried only where enough
        // remain. With bits 0, 511, 512 and from 0, after is 1: n = 1 gives set[1] = 511 and n = 2
        // gives set[2] = 512.
        for (uint32_t n : {1u, 2u, 40u, 1000u})
            if (after + n <= set.size()) {
                ASSERT_EQ(flags.Skip(n, from), set[after + n - 1]) << n << " after " << from;
            }
        // Skipping nothing returns the start itself, whether or not its bit is set.
        ASSERT_EQ(flags.Skip(0, from), from);
        // Next includes its start position and Skip does not, hence lower_bound here and
        // upper_bound above.
        const auto atOrAfter = static_cast<uint32_t>(std::lower_bound(set.begin(), set.end(), from) - set.begin());
        uint32_t moved = from;
        ASSERT_EQ(flags.Next(moved), atOrAfter < set.size() ? 1 : 0);
        // When no set bit is left, Next returns 0 and also moves the position to the size of the
        // set.
        ASSERT_EQ(moved, atOrAfter < set.size() ? set[atOrAfter] : size);
        if (atOrAfter < set.size()) {
            // A temporary selects the overload that returns the position instead of moving its
            // argument. It raises an error when nothing is found, so it is called only when a set
            // bit remains.
            ASSERT_EQ(flags.Next(uint32_t{from}), set[atOrAfter]);
        }
    }
}

struct Pattern {
    const char* name;
    Model model;
};

// Words hold 32 bits and the block edges lie at multiples of 512. Sizes just past a multiple leave
// a nearly empty tail: 33 bits put one bit in a second word, and 4097 = 8 * 512 + 1 puts one bit
// in a ninth block. The size 0 entry must stay harmless for each test that loops over the list.
std::vector<Pattern> Patterns() {
    return {
        {"empty of size 0", Model()},
        {"one bit, set", Model(1, true)},
        {"33 bits, all set", Model(33, true)},
        {"64 bits, all set", Model(64, true)},
        {"96 bits, all clear", Model(96, false)},
        {"word edges 31 32 63 64", ModelOf(65, {31, 32, 63, 64})},
        {"word edges in 64 bits", ModelOf(64, {0, 31, 32, 63})},
        {"block edges", ModelOf(3000, {0, 511, 512, 1023, 1024, 2999})},
        {"half of 5000 at random", RandomModel(5000, 11)},
        {"a tenth of 4100 at random", RandomModel(4100, 12, 0.1)},
        {"4097 bits, all set", Model(4097, true)},
    };
}

TEST(Flags, ReadsAgreeWithTheBitsOverWordAndBlockEdges) {
    for (const Pattern& pattern : Patterns()) {
        SCOPED_TRACE(pattern.name);
        // The temporary set lives until the end of the full statement, so the reference stays
        // valid during the whole check.
        ExpectReadsLike(*Build(pattern.model), pattern.model);
    }
}

// The rank directory is rebuilt from the first block that changed: reads made between
// changes must never see an out-of-date directory.
TEST(Flags, ReadsFollowChangesMadeAfterEarlierReads) {
    for (const Pattern& pattern : Patterns()) {
        SCOPED_TRACE(pattern.name);
        Model model = pattern.model;
        Flags flags = Build(model);
        const auto size = static_cast<uint32_t>(model.size());
        // An empty set has no bit to change, and size - 1 would wrap.
        if (size == 0) continue;
        // Reading before the first change gives the directory contents that the changes below can
        // make stale.
        ExpectReadsLike(*flags, model);
        // The changes go from the last bit towards the first, so each one touches a position no
        // later than the one before, in a region that has already been read. With size 1 the three
        // positions are the same and the bit toggles three times.
        for (uint32_t p : {size - 1, size / 2, 0u}) {
            model[p] ? flags->Clear(p) : flags->Set(p);
            model[p] = !model[p];
            ExpectReadsLike(*flags, model);
        }
        // The second argument is a length, so the range runs exactly to the end: size 96 sets 64
        // bits from position 32. Bits already on within it must not be counted again.
        flags->Set(size / 3, size - size / 3);
        std::fill(model.begin() + size / 3, model.end(), true);
        ExpectReadsLike(*flags, model);
        // Flip turns over the whole set at once, so ranks change in each block and the directory
        // must follow from the start.
        flags->Flip();
        model.flip();
        ExpectReadsLike(*flags, model);
    }
}

TEST(Flags, ChangesKeepTheCount) {
    Flags flags = OVRAFlags::CreateFlags(40);
    flags->Set(7);
    // Setting a set bit, like clearing a clear one below, must leave the running count alone. A
    // count adjusted without looking at the old bit would drift here.
    flags->Set(7);
    EXPECT_EQ(flags->Count(), 1u);
    flags->Clear(8);
    EXPECT_EQ(flags->Count(), 1u);
    flags->Set(30, 5);  // across the first word's end
    EXPECT_EQ(SetPositions(*flags), (std::vector<uint32_t>{7, 30, 31, 32, 33, 34}));
    flags->Set(31, 2);  // already set
    EXPECT_EQ(flags->Count(), 6u);
    flags->Set(0, 0);
    EXPECT_EQ(flags->Count(), 6u);

    Flags odd = OVRAFlags::CreateFlags(33);
    // 33 bits occupy two words, and the 31 spare bits of the second must stay out of the result.
    // Inverting whole words without masking would give a count of 64.
    odd->Flip();
    EXPECT_EQ(odd->Count(), 33u);
    EXPECT_EQ(odd->Translate(32), 32u);
    odd->Flip();
    EXPECT_EQ(odd->Count(), 0u);

    Flags none = OVRAFlags::CreateFlags(0);
    // A set without bits must survive Flip, and Next at position 0, which is also its size,
    // reports nothing and leaves the position there.
    none->Flip();
    uint32_t position = 0;
    EXPECT_EQ(none->Size(), 0u);
    EXPECT_EQ(none->Count(), 0u);
    EXPECT_EQ(none->Next(position), 0);
    EXPECT_EQ(position, 0u);
}

TEST(Flags, ReplicateCopiesSetBitsOnly) {
    struct Case {
        uint32_t size;
        std::vector<uint32_t> bits;
        uint32_t source, count, destination;
        std::vector<uint32_t> expected;
    };
    // Each set bit at source + k also sets destination + k. In the third case bit 60 goes to 100 +
    // 60 = 160. In the fourth the source range crosses a word edge while the destination 160 = 5 *
    // 32 starts a word, so bits 31, 32, 33 arrive at 160, 161, 162. The last case copies a length
    // of 0 and changes nothing.
    const Case cases[] = {
        {8, {0}, 0, 2, 4, {0, 4}},
        {8, {0, 5}, 0, 2, 4, {0, 4, 5}},  // a clear source bit leaves the destination set
        {200, {1, 30, 31, 32, 60}, 0, 64, 100, {1, 30, 31, 32, 60, 101, 130, 131, 132, 160}},
        {200, {31, 32, 33}, 31, 3, 160, {31, 32, 33, 160, 161, 162}},
        {10, {1}, 0, 0, 5, {1}},
    };
    for (const Case& c : cases) {
        Flags flags = Build(ModelOf(c.size, c.bits));
        flags->Replicate(c.source, c.count, c.destination);
        EXPECT_EQ(SetPositions(*flags), c.expected) << c.source << " " << c.count << " " << c.destination;
        // The count is kept separately from the words, so right positions alone do not prove it
        // right.
        EXPECT_EQ(flags->Count(), c.expected.size());
    }
}

TEST(Flags, UnionAddsTheArgumentsBitsAndAnAllClearOneChangesNothing) {
    Flags flags = Build(ModelOf(70, {0, 33, 69}));
    // Both sets must have the same size; a different one is the internal error.
    flags->Set(OVRAFlags::CreateFlags(70));
    EXPECT_EQ(SetPositions(*flags), (std::vector<uint32_t>{0, 33, 69}));
    // Bit 33 is in both sets and must be counted once: 3 + 3 - 1 = 5.
    flags->Set(Build(ModelOf(70, {1, 33, 64})));
    EXPECT_EQ(SetPositions(*flags), (std::vector<uint32_t>{0, 1, 33, 64, 69}));
    EXPECT_EQ(flags->Count(), 5u);
    EXPECT_EQ(flags->Translate(3), 64u);
    // The argument is the set itself here, so the union reads the words it is writing.
    flags->Set(flags);
    EXPECT_EQ(flags->Count(), 5u);
}

TEST(Flags, EqualityAndCopies) {
    Flags a = Build(ModelOf(40, {3, 35}));
    Flags copy(new OVRAFlags(a));
    EXPECT_EQ(a->IsEqual(a), 1);
    EXPECT_EQ(a->IsEqual(copy), 1);
    copy->Set(4);
    EXPECT_EQ(a->IsEqual(copy), 0);
    EXPECT_EQ(a->Count(), 2u);  // the copy has words of its own
    // The same positions in a set of another size are not equal.
    EXPECT_EQ(a->IsEqual(Build(ModelOf(41, {3, 35}))), 0);
    // A null argument is simply unequal here, while Set and the copy constructor raise an error
    // for one.
    EXPECT_EQ(a->IsEqual(Flags()), 0);
}

TEST(Flags, WordHelpers) {
    EXPECT_EQ(OVRAFlags::CountWdBits(0), 0u);
    EXPECT_EQ(OVRAFlags::CountWdBits(0xFFFFFFFFu), 32u);
    EXPECT_EQ(OVRAFlags::CountWdBits(0x80000101u), 3u);
    // n counts from 1 and positions count from 0 at the lowest bit. 0x80000101 has bits 0, 8 and
    // 31, so n = 2 gives 8 and n = 3 gives 31.
    struct Case { uint32_t word, n, position; };
    const Case cases[] = {{1u, 1, 0}, {0x80000000u, 1, 31}, {0x80000101u, 2, 8}, {0x80000101u, 3, 31},
                          {0xFFFFFFFFu, 17, 16}, {0x00F00000u, 4, 23}};
    for (const Case& c : cases) EXPECT_EQ(OVRAFlags::FindNthBit(c.word, c.n), c.position) << c.word << " " << c.n;
}

TEST(Flags, DumpListsTheSmallerSide) {
    struct Case { uint32_t size; std::vector<uint32_t> bits; std::string text; };
    // Set positions are listed while at most half the bits are on, and clear positions otherwise.
    // With 6 of 8 set, the two clear ones, 2 and 5, are shown. A full set of 3 has nothing
    // removed, so its list is empty. The text ends without a line break.
    const Case cases[] = {
        {8, {1, 3}, "Included 1 3"},
        {8, {0, 1, 2, 3}, "Included 0 1 2 3"},  // exactly half
        {8, {0, 1, 3, 4, 6, 7}, "Removed: 2 5"},
        {0, {}, "Included"},
        {3, {0, 1, 2}, "Removed:"},
    };
    for (const Case& c : cases) {
        Flags flags = Build(ModelOf(c.size, c.bits));
        testing::internal::CaptureStdout();
        flags->Dump();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
    }
}

TEST(Flags, MisuseIsTheInternalError) {
    Flags flags = Build(ModelOf(40, {5, 9}));
    struct Case {
        const char* operation;
        std::function<void()> call;
    };
    // The less obvious rows: All(0xFFFFFFFF, 2) has an end that wraps to 1 in 32 bits, so
    // comparing the plain sum with the size would let it through. Replicate(0, 4, 2) has ranges
    // that overlap, and Replicate(0, 0, 40) is refused although it would copy nothing. Skip(2, 5)
    // finds only bit 9 after 5.
    const Case cases[] = {
        {"OVRAFlags::Set", [&] { flags->Set(40); }},
        {"OVRAFlags::Set", [&] { flags->Set(39, 2); }},
        {"OVRAFlags::Set", [&] { flags->Set(OVRAFlags::CreateFlags(41)); }},
        {"OVRAFlags::Set", [&] { flags->Set(Flags()); }},
        {"OVRAFlags::Clear", [&] { flags->Clear(40); }},
        {"OVRAFlags::Value", [&] { flags->Value(40); }},
        {"OVRAFlags::Count", [&] { flags->Count(0, 41); }},
        {"OVRAFlags::Any", [&] { flags->Any(40, 1); }},
        {"OVRAFlags::All", [&] { flags->All(0xFFFFFFFFu, 2); }},
        {"OVRAFlags::Replicate", [&] { flags->Replicate(0, 4, 2); }},
        {"OVRAFlags::Replicate", [&] { flags->Replicate(0, 4, 38); }},
        {"OVRAFlags::Replicate", [&] { flags->Replicate(0, 0, 40); }},
        {"OVRAFlags::Next", [&] { flags->Next(uint32_t{10}); }},
        {"OVRAFlags::Skip", [&] { flags->Skip(2, 5); }},
        {"OVRAFlags::Skip", [&] { flags->Skip(1, 39); }},
        {"OVRAFlags::FindNthBit", [&] { OVRAFlags::FindNthBit(0x5u, 3); }},
        {"OVRAFlags::FindNthBit", [&] { OVRAFlags::FindNthBit(0x5u, 0); }},
        {"OVRAFlags::OVRAFlags", [&] { Flags copy(new OVRAFlags(Flags())); }},
        {"OVRAFlags::MergeFlags", [&] { uint32_t out = 0; OVRAFlags::MergeFlags(0, Flags(), 0, flags, out); }},
    };
    // The calls share one set and run in order, so a refused call that had changed it part way,
    // such as Set(39, 2) setting bit 39, would show in the position check after the loop.
    for (const Case& c : cases) {
        const Raised raised = RaisedBy(c.call);
        EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE) << c.operation;
        EXPECT_EQ(raised.operation, c.operation);
    }
    // Nothing was changed by the refused calls.
    EXPECT_EQ(SetPositions(*flags), (std::vector<uint32_t>{5, 9}));

    // Two bits are set, so rank 2 is the first invalid one. Translate writes a line to standard
    // output as well as raising the error, so the capture has to surround the call.
    testing::internal::CaptureStdout();
    const Raised raised = RaisedBy([&] { flags->Translate(2); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FF:Translate( 1 ) SZ:40 nW:2 TB:0\n");
    EXPECT_EQ(raised.operation, "OVRAFlags::Translate");
}

// ---- Merging window filters ----

//! The source positions that a window filter (start, bits) lets through out of `from`.
std::vector<uint32_t> Filter(const std::vector<uint32_t>& from, uint32_t start, const Model& bits) {
    std::vector<uint32_t> kept;
    // i is a position in the view given by from, not a source row, and this is what makes a second
    // filter count in what the first one left. Positions outside the window are kept.
    for (uint32_t i = 0; i < from.size(); ++i)
        if (i < start || i >= start + bits.size() || bits[i - start]) kept.push_back(from[i]);
    return kept;
}

Model ModelOfFlags(const OVRAFlags& flags) {
    Model model(flags.Size());
    for (uint32_t i = 0; i < flags.Size(); ++i) model[i] = flags.Value(i) == 1;
    return model;
}

// The old filter is applied first. oldStart counts source rows, while newStart counts positions in
// the view the old filter leaves.
struct MergeCase {
    const char* name;
    uint32_t oldStart;
    Model oldBits;
    uint32_t newStart;
    Model newBits;
};

//! The merged filter lets through exactly what the old filter followed by the new one does.
void ExpectMergeComposes(const MergeCase& c) {
    SCOPED_TRACE(c.name);
    // The merge has to overwrite this value; left in place, it would put the window beyond the
    // source and filter nothing.
    uint32_t mergedStart = 0xFFFFFFFFu;
    const Flags merged = OVRAFlags::MergeFlags(c.newStart, Build(c.newBits), c.oldStart, Build(c.oldBits), mergedStart);
    // The old filter removes at most oldBits.size() rows, so the view still reaches at least 40
    // positions past the new window. Rows behind both windows are thus checked too.
    const auto sourceSize = static_cast<uint32_t>(c.oldStart + c.oldBits.size() + c.newStart + c.newBits.size() + 40);
    std::vector<uint32_t> source(sourceSize);
    for (uint32_t i = 0; i < sourceSize; ++i) source[i] = i;
    const std::vector<uint32_t> twice = Filter(Filter(source, c.oldStart, c.oldBits), c.newStart, c.newBits);
    // What gets through is compared, not the window, so a merge may choose any start and size with
    // the same effect.
    EXPECT_EQ(Filter(source, mergedStart, ModelOfFlags(*merged)), twice);
    ExpectReadsLike(*merged, ModelOfFlags(*merged));  // the count agrees with the bits
}

TEST(Flags, MergeGivesTheDocumentedBitsForFiltersFromTheStart) {
    struct Case {
        uint32_t newOffset;
        std::vector<uint32_t> newBits;
        uint32_t newSize;
        std::vector<uint32_t> oldBits;
        uint32_t oldSize;
        std::vector<uint32_t> expected;
        uint32_t expectedSize;
    };
    // In the first case the old filter keeps rows 0, 2, 3, so view position 3 is row 4, which is
    // dropped, and row 5 is kept. In the second the view is 0, 2, 4: row 0 is dropped, row 2 is
    // kept, and row 4 lies past the new window and stays. In the third the view is 1, 3, 4, of
    // which 3 is dropped.
    const Case cases[] = {
        {3, {1}, 2, {0, 2, 3}, 4, {0, 2, 3, 5}, 6},  // the new filter follows the old one
        {0, {1}, 2, {0, 2, 4}, 5, {2, 4}, 5},        // nested, shorter than the old count
        {0, {0, 2}, 3, {1}, 3, {1, 4}, 5},           // nested, longer than the old count
    };
    for (const Case& c : cases) {
        uint32_t offset = 99;
        const Flags merged = OVRAFlags::MergeFlags(c.newOffset, Build(ModelOf(c.newSize, c.newBits)), 0,
                                                   Build(ModelOf(c.oldSize, c.oldBits)), offset);
        EXPECT_EQ(offset, 0u);
        EXPECT_EQ(merged->Size(), c.expectedSize);
        EXPECT_EQ(SetPositions(*merged), c.expected);
    }
}

// Suppression filters chunk after chunk at a moving mark; a chunk that removes nothing is
// not applied, so later windows start anywhere relative to the earlier ones.
TEST(Flags, MergeAcceptsAnyOldWindowAndAnyNewOffset) {
    uint32_t offset = 0;
    // 12 rows: the first chunk of 4 drops row 2, the second keeps all, the third drops its
    // second row (view position 8, source row 9).
    const Flags merged = OVRAFlags::MergeFlags(7, Build(ModelOf(4, {0, 2, 3})), 0, Build(ModelOf(4, {0, 1, 3})), offset);
    EXPECT_EQ(offset, 0u);
    // Rows 4 to 7 lie between the two windows and must be filled in as kept.
    EXPECT_EQ(SetPositions(*merged), (std::vector<uint32_t>{0, 1, 3, 4, 5, 6, 7, 8, 10, 11}));
    EXPECT_EQ(merged->Size(), 12u);
    // A first filter that starts at row 4, then one more at its view's position 6.
    const Flags later = OVRAFlags::MergeFlags(6, Build(ModelOf(2, {1})), 4, Build(ModelOf(4, {1, 3})), offset);
    EXPECT_EQ(offset, 4u);
    // Bits count from the merged offset, so 1, 3, 5 stand for rows 5, 7, 9. The view begins 0, 1,
    // 2, 3, 5, 7, 8, 9, and its position 6 is row 8, the one dropped.
    EXPECT_EQ(SetPositions(*later), (std::vector<uint32_t>{1, 3, 5}));
    EXPECT_EQ(later->Size(), 6u);

    const Model half = RandomModel(300, 3);
    // Where the new window falls depends on how many rows the old one keeps. In the case right
    // after the old, 2 of 10 rows from row 5 survive, so view position 7 = 5 + 2 is row 15. In the
    // case inside the kept rows, view positions 7 and 8 are rows 8 and 11.
    const MergeCase cases[] = {
        {"suppression chunks, first chunk filtered", 0, ModelOf(4, {0, 1, 3}), 7, ModelOf(4, {0, 2, 3})},
        {"suppression chunks, first chunk kept", 4, ModelOf(4, {1, 3}), 6, ModelOf(4, {1})},
        {"new window before the old, with a gap", 20, ModelOf(5, {0, 4}), 3, ModelOf(6, {1, 2})},
        {"new window reaching into the old", 20, ModelOf(8, {1, 2, 5, 7}), 15, ModelOf(8, {0, 5, 7})},
        {"new window covering the old", 10, ModelOf(6, {2, 3}), 5, ModelOf(20, {1, 5, 6, 19})},
        {"new window inside the kept rows", 5, ModelOf(10, {0, 2, 3, 6, 9}), 7, ModelOf(2, {1})},
        {"new window after the old, with a gap", 5, ModelOf(10, {0, 9}), 30, ModelOf(3, {2})},
        {"new window right after the old", 5, ModelOf(10, {0, 9}), 7, ModelOf(3, {0})},
        {"aligned append copies words", 0, RandomModel(64, 1), 32, RandomModel(96, 2)},
        {"unaligned append", 3, RandomModel(45, 4), 3 + 20, RandomModel(77, 5)},
        {"old window with nothing kept", 6, Model(9, false), 6, ModelOf(3, {1})},
        {"old window with everything kept", 6, Model(9, true), 2, RandomModel(40, 6)},
        {"empty old bit set", 12, Model(), 3, ModelOf(5, {0, 4})},
        {"empty new bit set", 12, ModelOf(5, {0, 4}), 3, Model()},
        {"large nested filters", 17, half, 40, RandomModel(200, 7)},
        {"large, new from the start of the view", 17, half, 0, RandomModel(400, 8)},
    };
    for (const MergeCase& c : cases) ExpectMergeComposes(c);
}

}  // namespace
