// The aggregate member: what it reads from its set when it is made, what it answers from
// its set, and what it asks of its calculated member (with the empty answer when it has
// none).
#include "foundation/OVRAAggregateMember.h"

#include <cstdio>

#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

// Wraps a set and an optional calculated member so that both can sit in a tuple as one member.
// Both constructors end in the longer one, which takes a snapshot of the dimensions and of the
// first tuple's hierarchies; the place and children answers go back to the set at each call. Place
// is looked up in the set first and in the calculated member second, while identity, order and
// texts come from the calculated member alone. Callers that want to change the tuples get a copy,
// so the set held here stays the one the snapshot was read from.
OVRAAggregateMember::OVRAAggregateMember(OVRAQuery* query, BRNSmartPointer<OVRACalculatedMember> member,
                                         BRNSmartPointer<OVRASet> set)
    : OVRAAggregateMember(query, std::move(member), std::move(set), BRNSmartPointer<OVRAMember>()) {}

OVRAAggregateMember::OVRAAggregateMember(OVRAQuery* query, BRNSmartPointer<OVRACalculatedMember> member,
                                         BRNSmartPointer<OVRASet> set, BRNSmartPointer<OVRAMember> rollupMeasure)
    : OVRAMember(query ? query->Connection() : nullptr),
      m_query(query),
      m_set(std::move(set)),
      m_calculated(std::move(member)),
      m_rollupMeasure(std::move(rollupMeasure)) {
    // Checked once here because FirstMember, Dimension and GetChildren use the set without a test
    // of their own. The check has to come before the dimension list is read through the pointer.
    if (!m_set) OVRA_INTERNAL_ERROR("OVRAAggregateMember::OVRAAggregateMember");
    m_dimensions = m_set->GetDimensionList();
    // An empty set has no first tuple, and so no hierarchies to list.
    const uint32_t size = m_set->GetTupleSize();
    // The dimensions have been stored by now, so an aggregate over an empty set can still list
    // dimensions while its hierarchy list has no entries.
    if (size == 0) return;
    std::vector<BRNSmartPointer<OVRAMember>> tuple(size);
    // Tuple fills a plain array of members, so the vector must already have its full size;
    // reserving the space would not be enough.
    m_set->Goto(0)->Tuple(tuple.data());
    m_hierarchies.reserve(size);
    // One entry is kept per tuple position, without removing duplicates: a first tuple of three
    // members gives a hierarchy count of 3.
    for (const BRNSmartPointer<OVRAMember>& m : tuple) m_hierarchies.push_back(m->Hierarchy());
}

OVRAAggregateMember::~OVRAAggregateMember() = default;

// Each call builds another set on the same query and fills it from the held one, so two callers
// never share a result.
BRNSmartPointer<OVRASet> OVRAAggregateMember::GetSet() {
    if (!m_set) OVRA_INTERNAL_ERROR("OVRAAggregateMember::GetSet()");
    BRNSmartPointer<OVRASet> copy(BRN_GUARDED(new OVRASet(m_query, 0)));
    copy->DeepCopy(m_set);
    return copy;
}

// Reads the whole first tuple to return its front member, and does so at each call. The size test
// keeps Goto(0) from being used for a tuple of no members. Hierarchy and GetMeasure take the empty
// result as their signal to ask the calculated member.
BRNSmartPointer<OVRAMember> OVRAAggregateMember::FirstMember() {
    const uint32_t size = m_set->GetTupleSize();
    if (size == 0) return {};
    std::vector<BRNSmartPointer<OVRAMember>> tuple(size);
    m_set->Goto(0)->Tuple(tuple.data());
    return tuple.front();
}

// --- kind and identity -----------------------------------------------------------------------------------

char* OVRAAggregateMember::Dump(char* buffer) {
    // The caller's buffer must hold 16 characters. The longest text fits: four letters, ten digits
    // for a serial of 4294967295 and the ending zero make 15.
    if (!buffer) OVRA_INTERNAL_ERROR("OVRAAggregateMember::Dump");
    // Without a calculated member there is no serial, but the buffer is still written.
    if (m_calculated)
        std::snprintf(buffer, 16, "Aggr%u", m_calculated->GetSerial());
    else
        std::snprintf(buffer, 16, "Aggr");
    return buffer;
}

OVRAMember* OVRAAggregateMember::MemberPtr() { return this; }
OVRAAggregateMember* OVRAAggregateMember::AggregateMemberPtr() { return this; }
int OVRAAggregateMember::IsAggregate() { return 1; }

// Without a calculated member the answer is 0 and the text is left as the caller passed it, so
// test the result before using it. The other text getters that return a number do the same.
int OVRAAggregateMember::GetUniqueName(I18NString& out) {
    return m_calculated ? m_calculated->GetUniqueName(out) : 0;
}

// The sets are not compared: two aggregates over different sets are equal when their calculated
// members are. Two aggregates that both lack one are unequal, whatever their sets hold. The
// IsAggregate test must come before AggregateMemberPtr is used on the other member.
int OVRAAggregateMember::IsEqual(BRNSmartPointer<OVRAMember> other) {
    if (!other || !other->IsAggregate()) return 0;
    OVRACalculatedMember* theirs = other->AggregateMemberPtr()->GetCalculatedMember();
    return m_calculated && theirs ? m_calculated->IsEqual(theirs) : 0;
}

// Taken from the same calculated member that decides IsEqual, so aggregates that compare equal
// also hash equal. Those without one all share the index 0.
uint32_t OVRAAggregateMember::GetHashIndex() { return m_calculated ? m_calculated->GetHashIndex() : 0; }

int OVRAAggregateMember::IsAncestorOrSelf(OVRAMember* other, int orSelf) {
    return m_calculated ? m_calculated->IsAncestorOrSelf(other, orSelf) : 0;
}

int OVRAAggregateMember::Compare(BRNSmartPointer<OVRAMember> other) {
    // Never answered by asking `other` back: an adapter's member that does not know this
    // kind asks it in turn.
    return m_calculated ? m_calculated->Compare(std::move(other)) : 0;
}

unsigned OVRAAggregateMember::GetDepth() { return m_calculated ? m_calculated->GetDepth() : 0; }

BRNSmartPointer<OVRAMember> OVRAAggregateMember::FindCommonParent(BRNSmartPointer<OVRAMember> other) {
    return m_calculated ? m_calculated->FindCommonParent(std::move(other)) : BRNSmartPointer<OVRAMember>();
}

// --- place in the cube ---------------------------------------------------------------------------------

BRNSmartPointer<OVRAHierarchy> OVRAAggregateMember::Hierarchy() {
    // The set wins over the calculated member, so the hierarchy reported is that of the tuple's
    // first position even when the calculated member sits elsewhere.
    if (BRNSmartPointer<OVRAMember> first = FirstMember()) return first->Hierarchy();
    return m_calculated ? m_calculated->Hierarchy() : BRNSmartPointer<OVRAHierarchy>();
}

OVRAMeasure* OVRAAggregateMember::GetMeasure() {
    if (BRNSmartPointer<OVRAMember> first = FirstMember()) return first->GetMeasure();
    return m_calculated ? m_calculated->GetMeasure() : nullptr;
}

BRNSmartPointer<OVRADimension> OVRAAggregateMember::Dimension() {
    // The emptiness test guards front(), which must not be called on an empty list.
    if (!m_set->IsEmptySet()) return m_set->GetDimensionList().front();
    return m_calculated ? m_calculated->Dimension() : BRNSmartPointer<OVRADimension>();
}

unsigned OVRAAggregateMember::GetParentCount() { return m_calculated ? m_calculated->GetParentCount() : 0; }

BRNSmartPointer<OVRALevel> OVRAAggregateMember::GetLevel() {
    return m_calculated ? m_calculated->GetLevel() : BRNSmartPointer<OVRALevel>();
}

BRNSmartPointer<OVRAMember> OVRAAggregateMember::GetParent() {
    // This test comes first, so the calculated member's parent is used even when the set lies in
    // another hierarchy. Below it the hierarchy can only come from the set, because Hierarchy has
    // no calculated member left to ask.
    if (m_calculated) return m_calculated->GetParent();
    // Navigation expects a member: without one of its own the aggregate has the null member
    // of its set's hierarchy above it, and with no hierarchy at all nothing can stand there.
    BRNSmartPointer<OVRAHierarchy> hierarchy = Hierarchy();
    if (!hierarchy) OVRA_INTERNAL_ERROR("OVRAAggregateMember::GetParent");
    return hierarchy->NullMember();
}

// --- texts -------------------------------------------------------------------------------------------------

void OVRAAggregateMember::GetName(I18NString& out) {
    // Nothing is returned to tell that no name was written; without a calculated member the
    // caller's text keeps its old content.
    if (m_calculated) m_calculated->GetName(out);
}

int OVRAAggregateMember::GetDescription(OVRAString& out) {
    return m_calculated ? m_calculated->GetDescription(out) : 0;
}

int OVRAAggregateMember::GetCaption(OVRAString& out) { return m_calculated ? m_calculated->GetCaption(out) : 0; }

int OVRAAggregateMember::GetLevelLabel(OVRAString& out) {
    return m_calculated ? m_calculated->GetLevelLabel(out) : 0;
}

void OVRAAggregateMember::GetCaptionFormat(I18NString& out) {
    if (m_calculated) m_calculated->GetCaptionFormat(out);
}

// --- the members of the set ----------------------------------------------------------------------------------

int OVRAAggregateMember::HasChildren() { return 1; }

void OVRAAggregateMember::SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out,
                                        BRNSmartPointer<OVRAHierarchy> hierarchy) {
    if (m_calculated) m_calculated->SharedMembers(out, std::move(hierarchy));
}

void OVRAAggregateMember::GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t) {
    const uint32_t size = m_set->GetTupleSize();
    std::vector<BRNSmartPointer<OVRAMember>> tuple(size);
    // The validity test before the first read lets a set without tuples add nothing.
    for (BRNSmartPointer<OVRATupleRef> at = m_set->Goto(0); at->IsValid(); ++*at) {
        at->Tuple(tuple.data());
        // The members are appended, so earlier entries in the list stay, and the tuple buffer can
        // be filled again on the next pass. Four tuples of two members add eight entries, and a
        // member found in several tuples is added once for each.
        BRN_GUARDED(out.insert(out.end(), tuple.begin(), tuple.end()));
    }
}

void OVRAAggregateMember::DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags, int distance,
                                        uint32_t limit) {
    // This form selects by distance and passes an empty level; the form below passes a level and a
    // distance of 0. Both hand over this member itself along with the caller's limit.
    GetAggregateDescendants(out, flags, BRNSmartPointer<OVRALevel>(), distance, this, limit, 0);
}

void OVRAAggregateMember::DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                                        BRNSmartPointer<OVRALevel> level, uint32_t limit) {
    GetAggregateDescendants(out, flags, std::move(level), 0, this, limit, 0);
}
