// Interning of texts. The texts live in a deque in id order, so references handed out by
// GetString stay valid as the set grows; the index is a table of (hash, id) places that
// grows by doubling, so a lookup touches one place and, when the hashes agree, one text.
#include "foundation/OVRAStringSet.h"

#include <functional>
#include <limits>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"

uint32_t OVRAStringSet::HashOf(const I18NString& text) {
    const uint64_t hash = std::hash<I18NString>()(text);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

size_t OVRAStringSet::Probe(const I18NString& text, uint32_t hash) const {
    // The table is never more than half full, so a free place ends every walk.
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.idPlusOne == 0 || (slot.hash == hash && m_texts[slot.idPlusOne - 1] == text)) return at;
    }
}

void OVRAStringSet::Grow() {
    std::vector<Slot> grown = BRN_GUARDED(std::vector<Slot>(m_slots.empty() ? 16 : m_slots.size() * 2));
    const size_t mask = grown.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.idPlusOne == 0) continue;
        size_t at = slot.hash & mask;
        while (grown[at].idPlusOne != 0) at = (at + 1) & mask;
        grown[at] = slot;
    }
    m_slots.swap(grown);
}

uint32_t OVRAStringSet::AddString(const I18NString& text) {
    const uint32_t hash = HashOf(text);
    if (!m_slots.empty()) {
        const Slot& found = m_slots[Probe(text, hash)];
        if (found.idPlusOne != 0) return found.idPlusOne - 1;
    }
    if (m_texts.size() >= std::numeric_limits<uint32_t>::max()) OVRA_INTERNAL_ERROR("OVRAStringSet::AddString");
    const auto id = static_cast<uint32_t>(m_texts.size());
    // The index grows before the copy is made, and the copy is made before the index
    // names it, so a failure of either leaves the set as it was.
    if ((m_texts.size() + 1) * 2 > m_slots.size()) Grow();
    const size_t at = Probe(text, hash);
    BRN_GUARDED(m_texts.push_back(text));
    m_slots[at] = Slot{hash, id + 1};
    return id;
}

int OVRAStringSet::FindString(const I18NString& text, uint32_t& id) const {
    id = 0;
    if (m_slots.empty()) return 0;
    const Slot& found = m_slots[Probe(text, HashOf(text))];
    if (found.idPlusOne == 0) return 0;
    id = found.idPlusOne - 1;
    return 1;
}

const I18NString& OVRAStringSet::GetString(uint32_t id) const {
    if (id >= m_texts.size()) OVRA_INTERNAL_ERROR("OVRAStringSet::GetString");
    return m_texts[id];
}

uint32_t OVRAStringSet::SizeInBytes() const {
    // Every text is in both the list and the index: list length x 208 + index size x 30 + 128.
    const uint64_t bytes = uint64_t{m_texts.size()} * (208 + 30) + 128;
    return bytes > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                         : static_cast<uint32_t>(bytes);
}
