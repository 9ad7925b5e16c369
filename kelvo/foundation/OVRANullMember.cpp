// The placeholder members: what a missing, failed or absent member answers. Nothing here
// reports an error, so that navigation from a placeholder stays on it quietly.
#include "foundation/OVRANullMember.h"

#include <cstring>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

// --- OVRANullMember ------------------------------------------------------------------------------

OVRANullMember::OVRANullMember(OVRAConnection* connection, OVRAHierarchy* hierarchy)
    : OVRAMember(connection), m_hierarchy(hierarchy) {}

// Copies five bytes, the four letters and the terminator, so the caller's buffer needs at least
// that much room. The return value is the start of the buffer, not the end of the text.
char* OVRANullMember::Dump(char* buffp) {
    BRN_ASSERT(buffp != nullptr);
    return std::strcpy(buffp, "NULL");
}

int OVRANullMember::IsValid() { return 0; }

// There is no return statement, so the error macro must not come back. Callers have to find out
// the member's kind before they ask for this pointer.
OVRACalculatedMember* OVRANullMember::CalculatedMemberPtr() {
    OVRA_INTERNAL_ERROR("OVRAMember::CalculatedMemberPtr");
}

OVRAAggregateMember* OVRANullMember::AggregateMemberPtr() { OVRA_INTERNAL_ERROR("OVRAMember::AggregateMemberPtr"); }

int OVRANullMember::GetUniqueName(I18NString&) { return 0; }
// Answers 0 even when the argument is this same object, so a placeholder cannot be found by
// equality. Test IsValid or the kind methods instead.
int OVRANullMember::IsEqual(BRNSmartPointer<OVRAMember>) { return 0; }
BRNSmartPointer<OVRAHierarchy> OVRANullMember::Hierarchy() { return m_hierarchy; }
// A real null pointer, unlike the navigation methods, so the caller must test it before use.
OVRAMeasure* OVRANullMember::GetMeasure() { return nullptr; }
// One constant whatever the hierarchy, so the hash does not tell placeholders apart.
uint32_t OVRANullMember::GetHashIndex() { return 0; }
int OVRANullMember::IsAncestorOrSelf(OVRAMember*, int) { return 0; }

// Orders a placeholder before valid members: against a valid member the answer is -1, against
// another invalid one it is 0, a tie, although IsEqual denies that the same two are equal. The
// argument is dereferenced at once and must not be null.
int OVRANullMember::Compare(BRNSmartPointer<OVRAMember> other) { return other->IsValid() ? -1 : 0; }

unsigned OVRANullMember::GetDepth() { return 0; }

// Overwrites the caller's string, while the description, caption and level label getters return 0
// and leave their argument as it was.
void OVRANullMember::GetName(I18NString& out) { out = VOSKI18Nres::getString(OVRAStr::EmptyText); }
int OVRANullMember::GetDescription(OVRAString&) { return 0; }
int OVRANullMember::GetCaption(OVRAString&) { return 0; }
int OVRANullMember::GetLevelLabel(OVRAString&) { return 0; }
void OVRANullMember::GetCaptionFormat(I18NString& out) { out = VOSKI18Nres::getString(OVRAStr::EmptyText); }

// Hands back the connection's shared null result instead of a null pointer, so callers can use the
// answer without a test. The property is not looked at.
BRNSmartPointer<OVRAResult> OVRANullMember::EvalProperty(OVRALevelProperty*) { return Connection()->NullResult(); }

int OVRANullMember::HasChildren() { return 0; }

// Never null, so a loop that climbs through parents must stop on IsValid; waiting for a null
// pointer would keep it here forever.
BRNSmartPointer<OVRAMember> OVRANullMember::Parent() { return this; }

BRNSmartPointer<OVRAResult> OVRANullMember::GetDefaultProperty(BRNDBDatatype) { return Connection()->NullResult(); }

void OVRANullMember::SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>&, BRNSmartPointer<OVRAHierarchy>) {}

BRNSmartPointer<OVRAMember> OVRANullMember::FindCommonParent(BRNSmartPointer<OVRAMember>) { return this; }

// The distance is ignored, even a negative or too large one. Ancestor(3) followed by NextMember(1)
// is still this object, so a chain of steps can be checked once at its end.
BRNSmartPointer<OVRAMember> OVRANullMember::Ancestor(int) { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::Ancestor(BRNSmartPointer<OVRALevel>) { return this; }
// Returns the placeholder although HasChildren answers 0, so a non-null first child does not prove
// that children exist.
BRNSmartPointer<OVRAMember> OVRANullMember::FirstChild() { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::LastChild() { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::PreviousMember(int) { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::NextMember(int) { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::FirstSibling() { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::LastSibling() { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::Cousin(BRNSmartPointer<OVRAMember>) { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::ParallelPeriod(BRNSmartPointer<OVRALevel>, int) { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::OpeningPeriod(BRNSmartPointer<OVRALevel>) { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::OpeningPeriod(int) { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::ClosingPeriod(BRNSmartPointer<OVRALevel>) { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::ClosingPeriod(int) { return this; }
BRNSmartPointer<OVRAMember> OVRANullMember::Sibling(int) { return this; }

// The set methods append nothing and do not clear the vector, so members gathered earlier by the
// caller survive.
void OVRANullMember::ChildrenSet(std::vector<BRNSmartPointer<OVRAMember>>&, uint32_t) {}
void OVRANullMember::DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>&, uint32_t, int, uint32_t) {}
void OVRANullMember::DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>&, uint32_t, BRNSmartPointer<OVRALevel>,
                                   uint32_t) {}
void OVRANullMember::AncestorSet(std::vector<BRNSmartPointer<OVRAMember>>&, int) {}
void OVRANullMember::AncestorSet(std::vector<BRNSmartPointer<OVRAMember>>&, BRNSmartPointer<OVRALevel>) {}
void OVRANullMember::SiblingSet(std::vector<BRNSmartPointer<OVRAMember>>&, uint32_t) {}
// A range that starts at a placeholder is empty even when its other end is a valid member.
void OVRANullMember::RangeSet(std::vector<BRNSmartPointer<OVRAMember>>&, BRNSmartPointer<OVRAMember>) {}
void OVRANullMember::LastPeriods(std::vector<BRNSmartPointer<OVRAMember>>&, int) {}
void OVRANullMember::PeriodsToDate(std::vector<BRNSmartPointer<OVRAMember>>&, BRNSmartPointer<OVRALevel>) {}
void OVRANullMember::YTD(std::vector<BRNSmartPointer<OVRAMember>>&) {}
void OVRANullMember::QTD(std::vector<BRNSmartPointer<OVRAMember>>&) {}
void OVRANullMember::MTD(std::vector<BRNSmartPointer<OVRAMember>>&) {}
void OVRANullMember::WTD(std::vector<BRNSmartPointer<OVRAMember>>&) {}

unsigned OVRANullMember::GetParentCount() { return 0; }

// Dereferences the hierarchy given at construction, so this call needs one that is not null. The
// level returned is that hierarchy's own placeholder.
BRNSmartPointer<OVRALevel> OVRANullMember::GetLevel() { return m_hierarchy->NullLevel(); }

BRNSmartPointer<OVRAMember> OVRANullMember::GetParent() { return this; }

void OVRANullMember::GetChildren(std::vector<BRNSmartPointer<OVRAMember>>&, uint32_t) {}

// --- the kinds ---------------------------------------------------------------------------------------

int OVRAErrorMember::IsErrorMember() { return 1; }

// Needs nine bytes, more than the five of the plain placeholder's text.
char* OVRANoMember::Dump(char* buffp) {
    BRN_ASSERT(buffp != nullptr);
    return std::strcpy(buffp, "NOMEMBER");
}

int OVRANoMember::IsNoMember() { return 1; }

// Standing for "no member" of a dimension, it still tells which dimension and hierarchy
// that is, and sits on the top level.
BRNSmartPointer<OVRAResult> OVRANoMember::GetDefaultProperty(BRNDBDatatype id) {
    OVRAConnection* connection = Connection();
    // The property id arrives typed as a data type; the cast to an integer lets it be matched
    // against the property constants.
    switch (static_cast<int32_t>(id)) {
        case PROPERTY_ID_DIMENSION_UNIQUE_NAME:
        case PROPERTY_ID_HIERARCHY_UNIQUE_NAME: {
            OVRAString text(connection);
            GetDefaultStringProperty(id, text);
            return BRN_GUARDED(BRNSmartPointer<OVRAResult>(new OVRAStringResult(connection, text.str())));
        }
        // Level number 0 is a real value here, distinct from the null result that other properties
        // get.
        case PROPERTY_ID_LEVEL_NUMBER:
            return connection->ZeroResult();
        default:
            return connection->NullResult();
    }
}

char* OVRADummyCalcMember::Dump(char* buffp) {
    BRN_ASSERT(buffp != nullptr);
    // A text of its own lets a dump tell this kind from the other placeholders.
    return std::strcpy(buffp, "CALC");
}

int OVRADummyCalcMember::IsDummyCalcMember() { return 1; }
