// The filler member: a valid member of its level that exists only to hold the
// parentless members hung under it, with a parent of its own that is the filler of the
// level above. Its identity is its hierarchy and level, so every filler of one level
// names, hashes and compares alike.
#include "foundation/OVRAFillerMember.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/BRNByteBuffer.h"
#include "core/BRNThrowable.h"
#include "core/BRNUtCrc32.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

namespace {

//! How many bytes of the name a dump shows, so that a dump stays short.
constexpr size_t DUMP_NAME_BYTES = 36;

//! The length of the longest start of `text` of at most `most` bytes that ends on a whole
//! UTF-8 character.
size_t WholeCharacterPrefix(const std::string& text, size_t most) {
    if (text.size() <= most) return text.size();
    size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

//! The narrow text of the unique name of the filler of `levelOrdinal` in `hierarchy`.
std::string FillerUniqueName(OVRAHierarchy& hierarchy, uint32_t levelOrdinal) {
    I18NString hierarchyName;
    hierarchy.GetUniqueName(hierarchyName);
    BRNByteBuffer buffer(256, 256);
    buffer.printf("%s.[@FILLER_MEMBER].[%d]", hierarchyName.c_str(), static_cast<int>(levelOrdinal));
    return BRN_GUARDED(std::string(buffer.str(), buffer.length()));
}

}  // namespace

OVRAFillerMember::OVRAFillerMember(OVRAConnection* connection, OVRAHierarchy* hierarchy,
                                   BRNSmartPointer<OVRALevel> level)
    : OVRAMember(connection), m_levelOrdinal(0), m_hierarchy(hierarchy) {
    if (!level || !hierarchy) OVRA_INTERNAL_ERROR("OVRAFillerMember::OVRAFillerMember");
    m_levelOrdinal = level->Ordinal();
}

OVRAFillerMember::~OVRAFillerMember() = default;

char* OVRAFillerMember::Dump(char* buffp) {
    BRN_ASSERT(buffp != nullptr);
    I18NString name;
    GetName(name);
    const std::string narrow = name.toUtf8();
    const size_t shown = WholeCharacterPrefix(narrow, DUMP_NAME_BYTES);
    char* end = buffp;
    *end++ = 'M';
    *end++ = '[';
    std::memcpy(end, narrow.data(), shown);
    end += shown;
    *end++ = ']';
    *end = '\0';
    return buffp;
}

int OVRAFillerMember::IsValid() { return 1; }
int OVRAFillerMember::IsFillerMember() { return 1; }

int OVRAFillerMember::GetUniqueName(I18NString& out) {
    out = I18NString(FillerUniqueName(*m_hierarchy, m_levelOrdinal));
    return 1;
}

int OVRAFillerMember::IsEqual(BRNSmartPointer<OVRAMember> other) {
    return other->IsFillerMember() && other->Hierarchy()->IsEqual(Hierarchy()) && other->Level()->IsEqual(Level());
}

BRNSmartPointer<OVRAHierarchy> OVRAFillerMember::Hierarchy() { return m_hierarchy; }

OVRAMeasure* OVRAFillerMember::GetMeasure() { OVRA_INTERNAL_ERROR("OVRAFillerMember::GetMeasure"); }

uint32_t OVRAFillerMember::GetHashIndex() {
    const std::string name = FillerUniqueName(*m_hierarchy, m_levelOrdinal);
    return BRNUtCrc32::crc32(0, name.data(), name.size());
}

int OVRAFillerMember::IsAncestorOrSelf(OVRAMember* other, int orSelf) {
    // Climb from `other` while it stays a real member of this hierarchy; above it, only
    // "or self" is asked, so that reaching this filler answers yes.
    if (!other) return 0;
    BRNSmartPointer<OVRAMember> current(other);
    int self = orSelf;
    while (current->IsValid() && !current->IsCalculated() && current->Hierarchy()->IsEqual(Hierarchy())) {
        if (self && IsEqual(current)) return 1;
        current = current->Parent();
        self = 1;
    }
    return 0;
}

int OVRAFillerMember::Compare(BRNSmartPointer<OVRAMember> other) {
    BRNSmartPointer<OVRADimension> dimension = Dimension();
    BRNSmartPointer<OVRADimension> otherDimension = other->Dimension();
    if (!dimension->IsEqual(otherDimension)) {
        return OVRACommon::Compare(dimension->GetIndex(), otherDimension->GetIndex());
    }
    if (!other->IsFillerMember()) return -1;
    return OVRACommon::Compare(m_levelOrdinal, other->Level()->Ordinal());
}

unsigned OVRAFillerMember::GetDepth() {
    if (GetParentCount() == 0) return 0;
    return GetParent()->GetDepth() + 1;
}

void OVRAFillerMember::GetName(I18NString& out) { out = "filler member"; }
int OVRAFillerMember::GetDescription(OVRAString&) { return 0; }

int OVRAFillerMember::GetCaption(OVRAString& out) {
    out = VOSKI18Nres::getString(OVRAStr::EmptyText);
    return 1;
}

int OVRAFillerMember::GetLevelLabel(OVRAString& out) {
    out = GetLevel()->GetName();
    return 1;
}

void OVRAFillerMember::GetCaptionFormat(I18NString&) {}

int OVRAFillerMember::HasChildren() { return 1; }

void OVRAFillerMember::SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRAHierarchy>) {
    out.clear();
}

unsigned OVRAFillerMember::GetParentCount() { return m_levelOrdinal != 0 ? 1 : 0; }

BRNSmartPointer<OVRALevel> OVRAFillerMember::GetLevel() {
    std::vector<BRNSmartPointer<OVRALevel>>& levels = m_hierarchy->GetLevelList();
    if (m_levelOrdinal >= levels.size()) OVRA_INTERNAL_ERROR("OVRAFillerMember::GetLevel");
    return levels[m_levelOrdinal];
}

void OVRAFillerMember::AddChild(BRNSmartPointer<OVRAMember> member) {
    // A ragged hierarchy may hang many thousands of members under one filler: looking for a
    // repeat among all the children before each append would take quadratic time.
    const uint32_t hash = member->GetHashIndex();
    const auto [first, last] = m_childrenByHash.equal_range(hash);
    for (auto child = first; child != last; ++child)
        if (child->second->IsEqual(member)) return;
    OVRAMember* const added = member.get();
    BRN_GUARDED(m_children.push_back(std::move(member)));
    try {
        BRN_GUARDED(m_childrenByHash.emplace(hash, added));
    } catch (BRNThrowable& e) {
        m_children.pop_back();  // both or neither
        BRN_RETHROW(e);
    }
}

BRNSmartPointer<OVRAMember> OVRAFillerMember::GetParent() {
    if (m_levelOrdinal == 0) return m_hierarchy->NullMember();
    return m_hierarchy->GetFillerMember(m_levelOrdinal - 1);
}

void OVRAFillerMember::GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) {
    const size_t count = std::min<size_t>(m_children.size(), limit);
    BRN_GUARDED(out.assign(m_children.begin(), m_children.begin() + static_cast<std::ptrdiff_t>(count)));
}
