// The sets the interpreter makes for the program: empty sets, sets of members and tuple
// values with their distinctness checks, deferred member sets, and the query's named sets,
// those of the request (evaluated once, in order or when first asked for) and those of the
// cube (built from their members when first asked for). A named set is always answered as
// a copy that shares its tuple list, so that operations changing a set in place leave the
// named set as it was.
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRANamedSet.h"
#include "host/HXException.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASet.h"

// Returns a bare pointer; the callers take ownership by wrapping it in a BRNSmartPointer at once.
OVRASet* OVRAQuery::AllocateSet(int isTuple) { return BRN_GUARDED(new OVRASet(this, isTuple)); }

// Tuple values are checked for distinct members first, plain sets are not, as a set may hold
// several members of one dimension. An empty list, which ApplyTuple also passes for a tuple with
// an invalid member, gives an empty set or tuple value without a check.
OVRASet* OVRAQuery::AllocateSet(std::vector<BRNSmartPointer<OVRAMember>>& members, int isTuple) {
    if (members.empty()) return AllocateSet(isTuple);
    if (isTuple) {
        const int distinct = IsMultiHierPerDimSupportOn() ? CheckTupleDistinctHierMap(members)
                                                          : CheckTupleDistinctDimMap(members);
        // The error is already reported by the check, so evaluation gets an empty tuple value to
        // go on with.
        if (!distinct) return AllocateSet(1);
    }
    OVRASet* set = BRN_GUARDED(new OVRASet(this, members, isTuple ? 1 : 0));
    // The caller's vector keeps its room for the next list.
    members.clear();
    return set;
}

OVRASet* OVRAQuery::AllocateMembersSet(BRNSmartPointer<OVRAElement> element, uint32_t flags) {
    return BRN_GUARDED(new OVRASet(this, std::move(element), flags));
}

// Walks the members in order, noting the unit (dimension or hierarchy) of each in a working list
// of the query, and stops at the first unit seen before. For units A, B, A it reports index 2,
// counted from 0, and returns 0. The list is cleared on entry, so whatever it held for an earlier
// use is lost.
template <typename Unit, typename Clear, typename Find, typename Add>
int OVRAQuery::CheckTupleDistinct(std::vector<BRNSmartPointer<OVRAMember>>& members, Unit unit, Clear clear,
                                  Find find, Add add, long code, uint32_t message, const char* operationName) {
    clear();
    for (size_t i = 0; i < members.size(); ++i) {
        const auto of = unit(members[i]);
        if (find(of)) {
            I18NString uniqueName;
            members[i]->GetUniqueName(uniqueName);
            m_connection->Error(code, message, operationName, m_connection->GetCurrentRequestText(),
                                static_cast<int>(i), uniqueName, ERROR_LEVEL_ERROR);
            return 0;
        }
        add(of);
    }
    return 1;
}

int OVRAQuery::CheckTupleDistinctDimMap(std::vector<BRNSmartPointer<OVRAMember>>& members) {
    return CheckTupleDistinct(
        members, [](const BRNSmartPointer<OVRAMember>& m) { return m->Dimension(); }, [this] { ClearDimensions(); },
        [this](const BRNSmartPointer<OVRADimension>& d) { return FindDimension(d); },
        [this](const BRNSmartPointer<OVRADimension>& d) { AddDimension(d); }, OVRAMsg::TUPLE_DIMENSION_CODE,
        OVRAMsg::TupleDimensionMsg, "OVRAQuery::CheckTupleDistinctDimMap");
}

// Looser than the check by dimension: two members from different hierarchies of one dimension pass
// here and fail there.
int OVRAQuery::CheckTupleDistinctHierMap(std::vector<BRNSmartPointer<OVRAMember>>& members) {
    return CheckTupleDistinct(
        members, [](const BRNSmartPointer<OVRAMember>& m) { return m->Hierarchy(); }, [this] { ClearHierarchies(); },
        [this](const BRNSmartPointer<OVRAHierarchy>& h) { return FindHierarchy(h); },
        [this](const BRNSmartPointer<OVRAHierarchy>& h) { AddHierarchy(h); }, OVRAMsg::TUPLE_HIERARCHY_CODE,
        OVRAMsg::TupleHierarchyMsg, "OVRAQuery::CheckTupleHierMap");
}

// --- named sets ---------------------------------------------------------------------------------------

uint32_t OVRAQuery::AddNamedSetRecord(const I18NString& name, const I18NString& definitionName, uint64_t position) {
    // Each record has its own allocation, so a reference to it stays good when the vector grows.
    auto record = BRN_GUARDED(std::make_unique<NamedSetRecord>());
    record->name = name;
    record->definitionName = definitionName;
    record->position = position;
    BRN_GUARDED(m_namedSets.push_back(std::move(record)));
    // The index that GetNamedSet takes. The cube's sets are numbered after these records, so each
    // record added moves their indexes up by one.
    return static_cast<uint32_t>(m_namedSets.size() - 1);
}

void OVRAQuery::EvaluateNamedSetRecord(NamedSetRecord& record) {
    // While this is 1 and the set is still null, GetNamedSet treats a request for the record as a
    // circular definition: if A uses B and B uses A, the second request for A throws.
    record.inEvaluation = 1;
    BRNSmartPointer<OVRASet> set;
    try {
        set = EvaluateSet(record.position, 0, 0);
    } catch (...) {
        // Without the reset, a later request would be reported as circular instead of being
        // evaluated again.
        record.inEvaluation = 0;
        throw;
    }
    HandleWarnings(set->IsEmptySet() ? 1 : 0, 1);
    record.set = std::move(set);
    record.inEvaluation = 0;
}

void OVRAQuery::EvaluateNamedSet() {
    // A set that an earlier one referred to was already evaluated through GetNamedSet and is
    // skipped here.
    for (size_t i = 0; i < m_namedSets.size(); ++i)
        if (!m_namedSets[i]->set) EvaluateNamedSetRecord(*m_namedSets[i]);
}

BRNSmartPointer<OVRASet> OVRAQuery::GetNamedSet(uint32_t index) {
    BRNSmartPointer<OVRASet> named;
    if (index < m_namedSets.size()) {
        NamedSetRecord& record = *m_namedSets[index];
        if (!record.set) {
            if (record.inEvaluation) {
                BRNMessage message(OVRAMsg::CATALOGUE, OVRAMsg::EvaluationDepthMsg);
                message.addParm(BRNMessageParm(record.name));
                BRN_THROW_OP(HXException::CreateException(OVRAMsg::EVALUATION_DEPTH_CODE, BRNMessageComponents(message)),
                             "OVRAQuery::GetNamedSet()");
            }
            EvaluateNamedSetRecord(record);
        }
        named = record.set;
    } else {
        OVRACube* cube = m_connection->Cube();
        // Null means no such set; the OP_namedSet operation turns it into an internal error.
        if (!cube) return {};
        std::vector<OVRANamedSet*>& list = cube->GetNamedSetList();
        // With 3 request sets, index 5 is entry 2 of the cube's list.
        const size_t at = index - m_namedSets.size();
        if (at >= list.size()) return {};
        OVRANamedSet* cubeSet = list[at];
        named = cubeSet->GetSet();
        if (!named) {
            std::vector<BRNSmartPointer<OVRAMember>> members;
            cubeSet->GetMembers(members);
            named = BRNSmartPointer<OVRASet>(AllocateSet(members, 0));
            cubeSet->SetSet(named);
        }
    }
    BRNSmartPointer<OVRASet> copy(AllocateSet(0));
    copy->DeepCopy(named);
    return copy;
}
