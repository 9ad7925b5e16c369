// The query's working list of unit indices: sizing, search and append. The room is
// reserved when the list is sized, so appends never allocate while a check runs.
#include "query/OVRAWorkingList.h"

#include <algorithm>

#include "core/BRNThrowable.h"

void OVRAWorkingList::Size(uint32_t capacity) {
    m_entries.clear();
    BRN_GUARDED(m_entries.reserve(capacity));
    m_capacity = capacity;
    m_sized = true;
}

void OVRAWorkingList::Reset() {
    m_entries.clear();
    m_capacity = 0;
    m_sized = false;
}

int OVRAWorkingList::Find(uint32_t index) const {
    return std::find(m_entries.begin(), m_entries.end(), index) != m_entries.end() ? 1 : 0;
}

bool OVRAWorkingList::Add(uint32_t index) {
    if (m_entries.size() >= m_capacity) return false;
    m_entries.push_back(index);
    return true;
}
