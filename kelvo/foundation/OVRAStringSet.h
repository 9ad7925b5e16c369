// OVRAStringSet: the interned-string set of a connection. Every distinct text gets a
// small dense number, given in order of first insertion and never reused, so that caches
// can key on one 32-bit number instead of a text. The index hashes the texts' code
// units, so entering or finding a text costs the same in a set of ten texts or of a
// million; nothing reads the texts in any order but that of their ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/I18NString.h"

//! Interns texts to dense 32-bit ids (0, 1, 2 ... in order of first insertion).
class OVRAStringSet {
public:
    OVRAStringSet() = default;
    OVRAStringSet(const OVRAStringSet&) = delete;
    OVRAStringSet& operator=(const OVRAStringSet&) = delete;

    //! The id of `text`, entering a copy of it under the next id when it is new.
    uint32_t AddString(const I18NString& text);
    //! 1 and the id of `text` when it is in the set; 0 and id 0 otherwise (test the answer, not the id).
    int FindString(const I18NString& text, uint32_t& id) const;
    //! The text of an id handed out by AddString; any other id is the internal error.
    const I18NString& GetString(uint32_t id) const;
    //! How many texts the set holds (the next id).
    uint32_t Count() const { return static_cast<uint32_t>(m_texts.size()); }
    //! A rough estimate of the set's memory, saturated at the largest 32-bit number.
    uint32_t SizeInBytes() const;

private:
    //! One place of the index: a text's hash and its id plus one (0: the place is free).
    struct Slot {
        uint32_t hash = 0;
        uint32_t idPlusOne = 0;
    };

    static uint32_t HashOf(const I18NString& text);
    //! The place holding `text` (of hash `hash`), or the free place where it belongs.
    size_t Probe(const I18NString& text, uint32_t hash) const;
    //! Doubles the index and places every id again by its hash; nothing changes on failure.
    void Grow();

    std::vector<Slot> m_slots;       //!< open addressing, linear probing; a power of two, at most half full
    std::deque<I18NString> m_texts;  //!< id to text, the set's own copies; a deque never moves them
};
