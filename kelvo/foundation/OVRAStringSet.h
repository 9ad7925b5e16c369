// OVRAStringSet: the interned-string set of a connection. Every distinct text gets a
// small dense number, given in order of first insertion and never reused, so that caches
// can key on one 32-bit number instead of a text.
#pragma once

#include <cstdint>
#include <map>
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
    uint32_t Count() const { return static_cast<uint32_t>(m_list.size()); }
    //! A rough estimate of the set's memory, saturated at the largest 32-bit number.
    uint32_t SizeInBytes() const;

private:
    using Index = std::map<I18NString, uint32_t>;

    Index m_index;                        //!< text to id; its keys are the set's own copies
    std::vector<const I18NString*> m_list;  //!< id to text: points at the index's keys, which never move
};
