// OVRAFlags: a counted bit set over the positions of a tuple list. It marks the tuples a
// filter keeps, the tuples that hold a calculated member, the rows suppression keeps and
// the factors' rows of a decomposed set. A filtered view turns its visible positions into
// positions of its source through it (`Translate`, `Skip`, `Count`), and filters stacked on
// filters are folded into one by `MergeFlags`.
//
// Position i is bit i % 32 of word i / 32, bit 0 the least significant; the bits of the last
// word beyond the size are always 0, and the number of set bits is kept up to date, so
// `Count()` costs nothing. Beside the words the set keeps a rank directory: the number of
// set bits before each block of 512 bits. It is brought up to date lazily, from the first
// block that changed, by the operations that rank or select, so that translating a rank,
// ranking a position and counting a long range cost a binary search and a few words instead
// of a scan from word 0. Building a set bit by bit never pays for the directory.
//
// A bit set is used by one thread at a time: its count and its directory take no lock.
// Every position or run outside the size is the internal error.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAReferenceCount.h"

//! A counted bit set with a running count of its set bits and a rank directory.
class OVRAFlags : public OVRAReferenceCount {
public:
    //! A new all-clear bit set of `size` bits.
    static BRNSmartPointer<OVRAFlags> CreateFlags(uint32_t size);

    //! All clear, count 0.
    explicit OVRAFlags(uint32_t size);
    //! A copy of another bit set's size, count and bits; a null argument is the internal error.
    explicit OVRAFlags(const BRNSmartPointer<OVRAFlags>& other);
    ~OVRAFlags() override;

    // ---- Changing bits ----

    //! The union: every position set in `other` (same size) is set here; an all-clear
    //! argument changes nothing.
    virtual void Set(const BRNSmartPointer<OVRAFlags>& other);
    //! Sets positions first to first + count - 1 (first + count <= size).
    virtual void Set(uint32_t first, uint32_t count);
    //! Sets one bit (position < size).
    virtual void Set(uint32_t position);
    //! Clears one bit (position < size).
    virtual void Clear(uint32_t position);
    //! For k below count, sets bit destination + k when bit source + k is set; requires
    //! source + count <= destination and destination + count <= size.
    virtual void Replicate(uint32_t source, uint32_t count, uint32_t destination);
    //! Inverts every position below the size.
    virtual void Flip();

    // ---- Reading bits ----

    //! The number of bits.
    virtual uint32_t Size() const;
    //! The set bits at positions first <= i < end (end <= size); 0 when first >= end.
    virtual uint32_t Count(uint32_t first, uint32_t end) const;
    //! The number of set bits.
    virtual uint32_t Count() const;
    //! 1 for the same object, or the same size, count and bits; else 0.
    virtual int IsEqual(const BRNSmartPointer<OVRAFlags>& other) const;
    //! 1 when the bit is set (position < size), else 0.
    virtual int Value(uint32_t position) const;
    //! 1 when some bit of the run is set; an empty run gives 0.
    virtual int Any(uint32_t first, uint32_t count) const;
    //! 1 when every bit of the run is set; an empty run gives 1.
    virtual int All(uint32_t first, uint32_t count) const;
    //! Moves `position` to the first set bit at or after it and gives 1; when there is none
    //! it ends at the size and gives 0. A position at or beyond the size stays and gives 0.
    virtual int Next(uint32_t& position) const;
    //! The first set position at or after `position`; such a bit must exist. It takes a
    //! constant so that a variable that is not const picks the form above, which moves it.
    virtual uint32_t Next(const uint32_t& position) const;
    //! n = 0: `position` itself; else the position of the n-th set bit strictly after it.
    virtual uint32_t Skip(uint32_t n, uint32_t position) const;
    //! The position of the set bit of 0-based rank `rank` among the set bits.
    virtual uint32_t Translate(uint32_t rank) const;

    // ---- Composition and helpers ----

    //! The one filter over the source that has the effect of `newFlags` applied from
    //! `newOffset` on the positions that `oldFlags` (window from `oldOffset`) lets through;
    //! `offsetOut` receives the window start of the result. Positions that neither filter
    //! covers pass through (set bits) where they fall between the two windows.
    static BRNSmartPointer<OVRAFlags> MergeFlags(uint32_t newOffset, const BRNSmartPointer<OVRAFlags>& newFlags,
                                                 uint32_t oldOffset, const BRNSmartPointer<OVRAFlags>& oldFlags,
                                                 uint32_t& offsetOut);
    //! The set bits of a word: the byte table's entries of its four bytes.
    static uint32_t CountWdBits(uint32_t word) {
        return BYTE_BITS[word & 0xFFu] + BYTE_BITS[(word >> 8) & 0xFFu] + BYTE_BITS[(word >> 16) & 0xFFu] +
               BYTE_BITS[word >> 24];
    }
    //! The position (0 to 31) of the n-th (1-based) set bit of a word; fewer set bits is the
    //! internal error.
    static uint32_t FindNthBit(uint32_t word, uint32_t n);

    //! Prints the clear positions ("Removed:") when more than half the bits are set, else the
    //! set ones ("Included"), to standard output.
    void Dump() const;

private:
    //! Entry b: the set bits of the byte b.
    static constexpr std::array<uint8_t, 256> BYTE_BITS = [] {
        std::array<uint8_t, 256> table{};
        for (unsigned b = 1; b < 256; ++b) table[b] = static_cast<uint8_t>((b & 1u) + table[b / 2]);
        return table;
    }();
    static constexpr uint32_t WORD_BITS = 32;
    //! Words per block of the rank directory.
    static constexpr uint32_t BLOCK_WORDS = 16;

    //! The set bits before `position` (position <= size).
    uint32_t RankOf(uint32_t position) const;
    //! The position of the set bit of rank `rank`, or the size when there is none.
    uint32_t SelectRank(uint32_t rank) const;
    //! Brings the directory up to date for the entries 0 to `block`.
    void EnsureRanks(uint32_t block) const;
    //! Marks the directory stale from the block after the one holding word `word`.
    void Touched(uint32_t word) { if (word / BLOCK_WORDS + 1 < m_validRanks) m_validRanks = word / BLOCK_WORDS + 1; }
    //! ORs `length` bits of `from` starting at `fromPosition` into this set at `toPosition`,
    //! a word at a time, and keeps the count.
    void OrRange(const OVRAFlags& from, uint32_t fromPosition, uint32_t length, uint32_t toPosition);
    //! Sets the run [first, end) a word at a time and keeps the count.
    void SetRange(uint32_t first, uint32_t end);
    //! The internal error unless [first, first + count) lies inside the size.
    void CheckRun(uint32_t first, uint32_t count, const char* operation) const;

    uint32_t m_size = 0;            //!< number of bits
    std::vector<uint32_t> m_words;  //!< (size + 31) / 32 words
    uint32_t m_count = 0;           //!< number of set bits

    //! Entry k: set bits in the words before block k; one entry per block and one more.
    mutable std::vector<uint32_t> m_blockRanks;
    //! The leading directory entries that are up to date (entry 0 always is).
    mutable uint32_t m_validRanks = 1;
};
