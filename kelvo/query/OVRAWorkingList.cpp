// The query's working list of unit indices: sizing, search and append. The room is
// reserved when the list is sized, so appends never allocate while a check runs.
#include "query/OVRAWorkingList.h"

#include "core/BRNThrowable.h"

void OVRAWorkingList::Size(uint32_t capacity) {
    m_entries.clear();
    BRN_GUARDED(m_entries.reserve(capacity));
    BRN_GUARDED(m_marks.assign(capacity, 0));
    m_capacity = capacity;
    m_sized = true;
}

void OVRAWorkingList::Reset() {
    m_entries.clear();
    m_marks.clear();
    m_capacity = 0;
    m_sized = false;
}

void OVRAWorkingList::Clear() {
    for (uint32_t index : m_entries) m_marks[index] = 0;
    m_entries.clear();
}

int OVRAWorkingList::Find(uint32_t index) const { return index < m_marks.size() && m_marks[index] ? 1 : 0; }

bool OVRAWorkingList::Add(uint32_t index) {
    // A unit past the cube's cannot be marked: as broken an invariant as a full list.
    if (m_entries.size() >= m_capacity || index >= m_marks.size()) return false;
    m_entries.push_back(index);
    m_marks[index] = 1;
    return true;
}
