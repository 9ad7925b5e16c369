// The bit set: word-at-a-time changes that keep the running count, the lazily rebuilt rank
// directory behind ranking and selecting, and the composition of two window filters over
// one source.
#include "tuples/OVRAFlags.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "foundation/OVRAInternalError.h"

namespace {

//! Words needed for `size` bits (no overflow near 2^32).
uint32_t WordCount(uint32_t size) { return static_cast<uint32_t>((uint64_t{size} + 31) / 32); }

//! The `bits` (0 to 32) lowest bits of a word.
constexpr uint32_t LowMask(uint32_t bits) { return bits >= 32 ? ~0u : (1u << bits) - 1; }

//! A range no longer than this many bits is counted word by word, without the directory.
constexpr uint32_t DIRECT_COUNT_BITS = 1024;

//! Words a forward `Skip` scans before it asks the directory.
constexpr uint32_t LOCAL_SKIP_WORDS = 4;

//! The position of the n-th (1-based) set bit of a word that has at least n: the byte that
//! holds it by the byte counts, then the bit inside the byte.
uint32_t NthSetBit(uint32_t word, uint32_t n) {
    uint32_t base = 0;
    uint32_t byte = word & 0xFFu;
    for (uint32_t count = OVRAFlags::CountWdBits(byte); n > count; count = OVRAFlags::CountWdBits(byte)) {
        n -= count;
        base += 8;
        byte = (word >> base) & 0xFFu;
    }
    while (--n) byte &= byte - 1;  // drop the lower set bits of the byte
    return base + static_cast<uint32_t>(std::countr_zero(byte));
}

const OVRAFlags& Checked(const BRNSmartPointer<OVRAFlags>& flags, const char* operation) {
    if (!flags) OVRA_INTERNAL_ERROR(operation);
    return *flags;
}

}  // namespace

BRNSmartPointer<OVRAFlags> OVRAFlags::CreateFlags(uint32_t size) { return BRNSmartPointer<OVRAFlags>(new OVRAFlags(size)); }

OVRAFlags::OVRAFlags(uint32_t size)
    : m_size(size),
      m_words(WordCount(size), 0),
      m_blockRanks((m_words.size() + BLOCK_WORDS - 1) / BLOCK_WORDS + 1, 0) {}

OVRAFlags::OVRAFlags(const BRNSmartPointer<OVRAFlags>& other) : OVRAFlags(Checked(other, "OVRAFlags::OVRAFlags").m_size) {
    m_words = other->m_words;
    m_count = other->m_count;
}

OVRAFlags::~OVRAFlags() = default;

// ---- Changing bits ----

void OVRAFlags::Set(const BRNSmartPointer<OVRAFlags>& other) {
    if (!other || other->m_size != m_size) OVRA_INTERNAL_ERROR("OVRAFlags::Set");
    for (uint32_t w = 0; w < m_words.size(); ++w) {
        const uint32_t added = other->m_words[w] & ~m_words[w];
        if (!added) continue;
        m_words[w] |= added;
        m_count += CountWdBits(added);
        Touched(w);
    }
}

void OVRAFlags::Set(uint32_t first, uint32_t count) {
    CheckRun(first, count, "OVRAFlags::Set");
    SetRange(first, first + count);
}

void OVRAFlags::Set(uint32_t position) {
    if (position >= m_size) OVRA_INTERNAL_ERROR("OVRAFlags::Set");
    uint32_t& word = m_words[position / WORD_BITS];
    const uint32_t bit = 1u << (position % WORD_BITS);
    if (word & bit) return;
    word |= bit;
    ++m_count;
    Touched(position / WORD_BITS);
}

void OVRAFlags::Clear(uint32_t position) {
    if (position >= m_size) OVRA_INTERNAL_ERROR("OVRAFlags::Clear");
    uint32_t& word = m_words[position / WORD_BITS];
    const uint32_t bit = 1u << (position % WORD_BITS);
    if (!(word & bit)) return;
    word &= ~bit;
    --m_count;
    Touched(position / WORD_BITS);
}

void OVRAFlags::Replicate(uint32_t source, uint32_t count, uint32_t destination) {
    if (uint64_t{source} + count > destination || destination >= m_size || uint64_t{destination} + count > m_size)
        OVRA_INTERNAL_ERROR("OVRAFlags::Replicate");
    // The source run ends before the destination begins, so no bit is read after it was written.
    OrRange(*this, source, count, destination);
}

void OVRAFlags::Flip() {
    for (uint32_t& word : m_words) word = ~word;
    if (m_size % WORD_BITS) m_words.back() &= LowMask(m_size % WORD_BITS);
    m_count = m_size - m_count;
    m_validRanks = 1;
}

void OVRAFlags::SetRange(uint32_t first, uint32_t end) {
    while (first < end) {
        const uint32_t w = first / WORD_BITS, bit = first % WORD_BITS;
        const uint32_t take = std::min(WORD_BITS - bit, end - first);
        const uint32_t added = (LowMask(take) << bit) & ~m_words[w];
        if (added) {
            m_words[w] |= added;
            m_count += CountWdBits(added);
            Touched(w);
        }
        first += take;
    }
}

void OVRAFlags::OrRange(const OVRAFlags& from, uint32_t fromPosition, uint32_t length, uint32_t toPosition) {
    // One destination word per step; aligned runs therefore copy whole words.
    while (length > 0) {
        const uint32_t toWord = toPosition / WORD_BITS, toBit = toPosition % WORD_BITS;
        const uint32_t take = std::min(WORD_BITS - toBit, length);
        const uint32_t fromWord = fromPosition / WORD_BITS, fromBit = fromPosition % WORD_BITS;
        uint32_t bits = from.m_words[fromWord] >> fromBit;
        if (fromBit + take > WORD_BITS) bits |= from.m_words[fromWord + 1] << (WORD_BITS - fromBit);
        const uint32_t added = ((bits & LowMask(take)) << toBit) & ~m_words[toWord];
        if (added) {
            m_words[toWord] |= added;
            m_count += CountWdBits(added);
            Touched(toWord);
        }
        fromPosition += take;
        toPosition += take;
        length -= take;
    }
}

void OVRAFlags::CheckRun(uint32_t first, uint32_t count, const char* operation) const {
    if (uint64_t{first} + count > m_size) OVRA_INTERNAL_ERROR(operation);
}

// ---- Reading bits ----

uint32_t OVRAFlags::Size() const { return m_size; }

uint32_t OVRAFlags::Count() const { return m_count; }

uint32_t OVRAFlags::Count(uint32_t first, uint32_t end) const {
    if (end > m_size) OVRA_INTERNAL_ERROR("OVRAFlags::Count");
    if (first >= end) return 0;
    if (end - first > DIRECT_COUNT_BITS) return RankOf(end) - RankOf(first);
    const uint32_t firstWord = first / WORD_BITS, lastWord = (end - 1) / WORD_BITS;
    if (firstWord == lastWord) return CountWdBits(m_words[firstWord] & (LowMask(end - first) << (first % WORD_BITS)));
    uint32_t count = CountWdBits(m_words[firstWord] >> (first % WORD_BITS));
    for (uint32_t w = firstWord + 1; w < lastWord; ++w) count += CountWdBits(m_words[w]);
    return count + CountWdBits(m_words[lastWord] & LowMask(end - lastWord * WORD_BITS));
}

int OVRAFlags::IsEqual(const BRNSmartPointer<OVRAFlags>& other) const {
    if (other.get() == this) return 1;
    if (!other || other->m_size != m_size || other->m_count != m_count) return 0;
    return other->m_words == m_words ? 1 : 0;
}

int OVRAFlags::Value(uint32_t position) const {
    if (position >= m_size) OVRA_INTERNAL_ERROR("OVRAFlags::Value");
    return (m_words[position / WORD_BITS] >> (position % WORD_BITS)) & 1u;
}

int OVRAFlags::Any(uint32_t first, uint32_t count) const {
    CheckRun(first, count, "OVRAFlags::Any");
    return count != 0 && Count(first, first + count) != 0 ? 1 : 0;
}

int OVRAFlags::All(uint32_t first, uint32_t count) const {
    CheckRun(first, count, "OVRAFlags::All");
    return Count(first, first + count) == count ? 1 : 0;
}

int OVRAFlags::Next(uint32_t& position) const {
    if (position >= m_size) return 0;
    uint32_t w = position / WORD_BITS;
    uint32_t bits = m_words[w] & ~LowMask(position % WORD_BITS);
    while (!bits) {
        if (++w == m_words.size()) {
            position = m_size;
            return 0;
        }
        bits = m_words[w];
    }
    position = w * WORD_BITS + static_cast<uint32_t>(std::countr_zero(bits));
    return 1;
}

uint32_t OVRAFlags::Next(const uint32_t& position) const {
    uint32_t found = position;
    if (!Next(found)) OVRA_INTERNAL_ERROR("OVRAFlags::Next");
    return found;
}

uint32_t OVRAFlags::Skip(uint32_t n, uint32_t position) const {
    if (n == 0) return position;
    const uint64_t start = uint64_t{position} + 1;
    if (start >= m_size) OVRA_INTERNAL_ERROR("OVRAFlags::Skip");
    // A cursor's step lands in the next few words: look there before asking the directory.
    uint32_t w = static_cast<uint32_t>(start / WORD_BITS);
    uint32_t bits = m_words[w] & ~LowMask(start % WORD_BITS);
    for (uint32_t scanned = 0;; ++scanned) {
        const uint32_t count = CountWdBits(bits);
        if (n <= count) return w * WORD_BITS + NthSetBit(bits, n);
        n -= count;
        if (++w == m_words.size()) OVRA_INTERNAL_ERROR("OVRAFlags::Skip");
        if (scanned == LOCAL_SKIP_WORDS) break;
        bits = m_words[w];
    }
    const uint64_t rank = uint64_t{RankOf(w * WORD_BITS)} + n - 1;
    if (rank >= m_count) OVRA_INTERNAL_ERROR("OVRAFlags::Skip");
    return SelectRank(static_cast<uint32_t>(rank));
}

uint32_t OVRAFlags::Translate(uint32_t rank) const {
    const uint32_t position = SelectRank(rank);
    if (position < m_size) return position;
    std::printf("FF:Translate( %u ) SZ:%u nW:%u TB:%u\n", static_cast<unsigned>(uint64_t{rank} + 1 - m_count),
                static_cast<unsigned>(m_size), static_cast<unsigned>(m_words.size()), 0u);
    OVRA_INTERNAL_ERROR("OVRAFlags::Translate");
}

// ---- Rank directory ----

void OVRAFlags::EnsureRanks(uint32_t block) const {
    for (uint32_t k = m_validRanks; k <= block; ++k) {
        const uint32_t first = (k - 1) * BLOCK_WORDS;
        const uint32_t end = std::min<uint32_t>(first + BLOCK_WORDS, static_cast<uint32_t>(m_words.size()));
        uint32_t count = m_blockRanks[k - 1];
        for (uint32_t w = first; w < end; ++w) count += CountWdBits(m_words[w]);
        m_blockRanks[k] = count;
    }
    m_validRanks = std::max(m_validRanks, block + 1);
}

uint32_t OVRAFlags::RankOf(uint32_t position) const {
    const uint32_t word = position / WORD_BITS, block = word / BLOCK_WORDS;
    EnsureRanks(block);
    uint32_t rank = m_blockRanks[block];
    for (uint32_t w = block * BLOCK_WORDS; w < word; ++w) rank += CountWdBits(m_words[w]);
    if (position % WORD_BITS) rank += CountWdBits(m_words[word] & LowMask(position % WORD_BITS));
    return rank;
}

uint32_t OVRAFlags::SelectRank(uint32_t rank) const {
    if (rank >= m_count) return m_size;
    const auto blocks = static_cast<uint32_t>(m_blockRanks.size() - 1);
    EnsureRanks(blocks);
    // The last block that starts with fewer than rank + 1 set bits before it holds the bit.
    const auto after = std::upper_bound(m_blockRanks.begin(), m_blockRanks.begin() + blocks + 1, rank);
    const auto block = static_cast<uint32_t>(after - m_blockRanks.begin() - 1);
    uint32_t remaining = rank - m_blockRanks[block];
    for (uint32_t w = block * BLOCK_WORDS; w < m_words.size(); ++w) {
        const uint32_t count = CountWdBits(m_words[w]);
        if (remaining < count) return w * WORD_BITS + NthSetBit(m_words[w], remaining + 1);
        remaining -= count;
    }
    return m_size;  // not reached while the count and the words agree
}

// ---- Composition and helpers ----

BRNSmartPointer<OVRAFlags> OVRAFlags::MergeFlags(uint32_t newOffset, const BRNSmartPointer<OVRAFlags>& newFlags,
                                                 uint32_t oldOffset, const BRNSmartPointer<OVRAFlags>& oldFlags,
                                                 uint32_t& offsetOut) {
    static constexpr const char* kOperation = "OVRAFlags::MergeFlags";
    const OVRAFlags& next = Checked(newFlags, kOperation);
    const OVRAFlags& old = Checked(oldFlags, kOperation);
    // The old filter keeps, of the source positions b to b + s - 1, the c whose bits are set;
    // the new one applies to the old view's positions a to a + m - 1.
    const uint64_t a = newOffset, m = next.m_size, b = oldOffset, s = old.m_size, c = old.m_count;
    if (m == 0 || s == 0) {
        offsetOut = m == 0 ? oldOffset : newOffset;
        return BRNSmartPointer<OVRAFlags>(new OVRAFlags(m == 0 ? oldFlags : newFlags));
    }
    // The source position of a position of the old view.
    const auto source = [&](uint64_t p) -> uint64_t {
        if (p < b) return p;
        if (p < b + c) return b + old.Translate(static_cast<uint32_t>(p - b));
        return p - c + s;
    };
    const uint64_t newStart = source(a), newEnd = source(a + m - 1) + 1;
    const uint64_t start = std::min(b, newStart), end = std::max(b + s, newEnd);
    if (end - start > UINT32_MAX) OVRA_INTERNAL_ERROR(kOperation);
    BRNSmartPointer<OVRAFlags> merged(new OVRAFlags(static_cast<uint32_t>(end - start)));
    OVRAFlags& out = *merged;
    const auto at = [&](uint64_t p) { return static_cast<uint32_t>(p - start); };

    // Before the old window the old view is the source itself: the new bits, then the
    // positions between the two windows pass through.
    if (a < b) {
        const uint64_t covered = std::min(m, b - a);
        out.OrRange(next, 0, static_cast<uint32_t>(covered), at(a));
        out.SetRange(at(a + covered), at(b));
    }
    // Inside the old window: the old bits, with the new bits laid over the kept positions
    // whose view position the new filter covers.
    out.OrRange(old, 0, static_cast<uint32_t>(s), at(b));
    const uint64_t coveredEnd = std::min(a + m, b + c);
    const uint64_t firstRank = std::max(a, b) - b, endRank = coveredEnd > b ? coveredEnd - b : 0;
    if (firstRank < endRank) {
        uint32_t position = old.Translate(static_cast<uint32_t>(firstRank));
        for (uint64_t rank = firstRank; rank < endRank; ++rank, ++position) {
            old.Next(position);  // the kept position of this rank
            if (!next.Value(static_cast<uint32_t>(b + rank - a))) out.Clear(at(b + position));
        }
    }
    // Past the old window: positions between the windows pass through, then the rest of
    // the new bits.
    if (newEnd > b + s) {
        const uint64_t from = std::max(b + s, newStart);
        out.SetRange(at(b + s), at(from));
        const uint64_t firstBit = from - s + c - a;
        out.OrRange(next, static_cast<uint32_t>(firstBit), static_cast<uint32_t>(m - firstBit), at(from));
    }
    offsetOut = static_cast<uint32_t>(start);
    return merged;
}

uint32_t OVRAFlags::FindNthBit(uint32_t word, uint32_t n) {
    if (n == 0 || n > CountWdBits(word)) OVRA_INTERNAL_ERROR("OVRAFlags::FindNthBit");
    return NthSetBit(word, n);
}

void OVRAFlags::Dump() const {
    const bool removed = m_count > m_size / 2;
    std::fputs(removed ? "Removed:" : "Included", stdout);
    for (uint32_t i = 0; i < m_size; ++i)
        if ((Value(i) == 1) != removed) std::printf(" %u", static_cast<unsigned>(i));
}
