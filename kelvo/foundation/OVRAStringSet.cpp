// Interning of texts. The index owns the copies; the list of ids points into its nodes,
// which a std::map never moves, so each text is stored once.
#include "foundation/OVRAStringSet.h"

#include <limits>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"

uint32_t OVRAStringSet::AddString(const I18NString& text) {
    if (auto found = m_index.find(text); found != m_index.end()) return found->second;
    if (m_list.size() >= std::numeric_limits<uint32_t>::max()) OVRA_INTERNAL_ERROR("OVRAStringSet::AddString");
    const auto id = static_cast<uint32_t>(m_list.size());
    // Room in the list first (growing geometrically), so that nothing can fail once the
    // text is in the index.
    if (m_list.size() == m_list.capacity()) BRN_GUARDED(m_list.reserve(m_list.empty() ? 16 : m_list.size() * 2));
    auto entered = BRN_GUARDED(m_index.emplace(text, id));
    m_list.push_back(&entered.first->first);
    return id;
}

int OVRAStringSet::FindString(const I18NString& text, uint32_t& id) const {
    auto found = m_index.find(text);
    if (found == m_index.end()) {
        id = 0;
        return 0;
    }
    id = found->second;
    return 1;
}

const I18NString& OVRAStringSet::GetString(uint32_t id) const {
    if (id >= m_list.size()) OVRA_INTERNAL_ERROR("OVRAStringSet::GetString");
    return *m_list[id];
}

uint32_t OVRAStringSet::SizeInBytes() const {
    const uint64_t bytes = uint64_t{m_list.size()} * 208 + uint64_t{m_index.size()} * 30 + 128;
    return bytes > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                         : static_cast<uint32_t>(bytes);
}
