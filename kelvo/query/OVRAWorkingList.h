// OVRAWorkingList: a bounded list of dimension or hierarchy indices that the query lends to
// one check at a time (distinct members of a tuple, the dimensions of a crossjoin, the
// context members that cover an aggregate). Each check empties it first and adds the index
// of every unit it meets; adding more units than the query has is a broken invariant, never
// bad input, so the list is sized once for the query's cube and does not grow. A mark per
// unit beside the ordered entries makes a search one look-up, and emptying costs only the
// entries added.
#pragma once

#include <cstdint>
#include <vector>

//! A working list of unit indices, sized once for the units of the query's cube.
class OVRAWorkingList {
public:
    //! False until the list has been sized.
    bool IsSized() const { return m_sized; }
    //! Gives the list room for `capacity` entries and empties it.
    void Size(uint32_t capacity);
    //! Forgets the size and the entries, so that the next user sizes it again.
    void Reset();
    //! Empties the list; the room stays.
    void Clear();
    //! 1 when `index` is among the entries, else 0.
    int Find(uint32_t index) const;
    //! Appends `index`; false, leaving the list as it was, when the list is full or unsized.
    bool Add(uint32_t index);
    //! The number of entries.
    uint32_t Count() const { return static_cast<uint32_t>(m_entries.size()); }

private:
    std::vector<uint32_t> m_entries;
    std::vector<uint8_t> m_marks;  //!< 1 for each unit among the entries
    uint32_t m_capacity = 0;
    bool m_sized = false;
};
