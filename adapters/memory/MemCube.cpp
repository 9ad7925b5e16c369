// The in-memory cube: loading, the index of unique names and the table of stored cells.
#include "memory/MemCube.h"

#include <functional>
#include <utility>

#include "core/BRNThrowable.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAGrowth.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "memory/MemConnection.h"
#include "memory/MemFacts.h"
#include "memory/MemHierarchy.h"
#include "memory/MemMember.h"
#include "memory/MemObjects.h"
#include "query/OVRAQuery.h"

MemCube::MemCube(MemConnection* connection, OVRASchema* schema, const I18NString& name)
    : OVRACube(schema->GetCatalog(), schema, name, I18NString(), BRNTimestamp2{}, BRNTimestamp2{}, BRNTimestamp2{}) {
    SetConnection(connection);
}

MemCube::~MemCube() = default;

void MemCube::Load() {
    // Loaded before the first request of a connected connection: the measures' format
    // strings can now become property sets of the connection's format cache.
    UpdateMeasureFormatPropertySets();
    SetLoaded(1);
}

void MemCube::ReservedOperation() {}

void MemCube::PostLoad() {}

void MemCube::GetDimensionList(std::vector<BRNSmartPointer<OVRADimension>>& out) {
    ++m_dimensionListCalls;
    m_hiddenObjectsSeen = GetHiddenObjectsFlag();
    OVRACube::GetDimensionList(out);
}

int MemCube::LoadSuppressedMemberChildren(I18NString memberCode, std::vector<BRNSmartPointer<OVRAMember>>& out) {
    ++m_suppressedLoads;
    const auto declared = m_suppressedChildren.find(memberCode);
    if (declared == m_suppressedChildren.end()) return 0;
    out.insert(out.end(), declared->second.begin(), declared->second.end());
    return 1;
}

void MemCube::DeclareSuppressedChildren(const I18NString& memberCode,
                                        std::vector<BRNSmartPointer<OVRAMember>> children) {
    m_suppressedChildren[memberCode] = std::move(children);
}

void MemCube::ParseUniqueName(BRNSmartPointer<OVRAElement>& element, uint32_t kindMask, const I18NString& uniqueName,
                              int, int) {
    element = nullptr;
    OVRAElement* found = FindElement(uniqueName);
    // The kind bits of the mask are the element types' bit numbers: 2 dimension ... 16 member.
    if (found && (kindMask & (1u << found->GetType()))) {
        element = found;
    } else if (found && found->GetType() == DIMENSION_ELEMENT && (kindMask & (1u << HIERARCHY_ELEMENT))) {
        // A hierarchy named by its dimension is known by the dimension's entry.
        BRNSmartPointer<OVRAHierarchy> hierarchy = static_cast<OVRADimension*>(found)->DefaultHierarchy();
        auto* own = dynamic_cast<MemHierarchy*>(hierarchy.get());
        if (own && (own->Shape() & MEM_NAMED_BY_DIMENSION)) element = BRNSmartPointer<OVRAElement>(own);
    }
    if (!element && (kindMask & (1u << MEMBER_ELEMENT))) FindCalculatedMember(element, uniqueName);
}

void MemCube::FindCalculatedMember(BRNSmartPointer<OVRAElement>& element, const I18NString& uniqueName) {
    // The toolkit keeps a request's calculated members by parent; the name's last part is the member's.
    OVRAQuery* query = Connection()->GetQuery();
    if (!query) return;
    I18NString parentName = uniqueName;
    I18NString name;
    long code = 0;  // a name that cannot be split names no calculated member: nothing to report
    unsigned long messageNumber = 0;
    if (!OVRACommon::ExtractLastComponent(parentName, name, &code, &messageNumber, 1)) return;
    BRNSmartPointer<OVRAElement> parent;
    ParseUniqueName(parent, (1u << DIMENSION_ELEMENT) | (1u << HIERARCHY_ELEMENT) | (1u << MEMBER_ELEMENT), parentName,
                    0, 0);
    if (!parent) return;
    std::vector<BRNSmartPointer<OVRAMember>> members;
    query->GetCalculatedMembers(members, parent);
    for (const BRNSmartPointer<OVRAMember>& member : members)
        if (member->CalculatedMemberPtr()->Name() == name) {
            element = member.get();
            return;
        }
}

void MemCube::GetUnitList(std::vector<OVRAUnit*>& out, I18NString& filter) {
    for (const auto& unit : m_units)
        if (filter.empty() || unit->Name() == filter) out.push_back(unit.get());
}

void MemCube::GetConversionList(std::vector<OVRAConversion*>& out, I18NString& source, I18NString& target,
                                I18NString& name) {
    const auto matches = [](const I18NString& wanted, const I18NString& text) {
        return wanted.empty() || wanted == text;
    };
    for (const auto& conversion : m_conversions) {
        const MemConversionFields& fields = conversion->Fields();
        if (matches(source, fields.source) && matches(target, fields.target) && matches(name, fields.name))
            out.push_back(conversion.get());
    }
}

MemUnit* MemCube::AddUnit(const MemUnitFields& fields) {
    OVRAReserveOneMore(m_units);
    m_units.push_back(BRN_GUARDED(std::make_unique<MemUnit>(fields)));
    return m_units.back().get();
}

MemConversion* MemCube::AddConversion(const MemConversionFields& fields) {
    OVRAReserveOneMore(m_conversions);
    m_conversions.push_back(BRN_GUARDED(std::make_unique<MemConversion>(fields)));
    return m_conversions.back().get();
}

OVRAElement* MemCube::FindElement(const I18NString& uniqueName) const {
    auto it = m_elements.find(uniqueName);
    return it == m_elements.end() ? nullptr : it->second;
}

MemMember* MemCube::FindMember(const I18NString& uniqueName) const {
    return dynamic_cast<MemMember*>(FindElement(uniqueName));
}

const I18NString& MemCube::AddElement(OVRAElement* element, const I18NString& uniqueName) {
    auto [it, added] = BRN_GUARDED(m_elements.emplace(uniqueName, element));
    if (!added) OVRA_INTERNAL_ERROR("MemCube::AddElement: the unique name is taken");
    return it->first;  // map nodes never move, so the key outlives rehashing
}

void MemCube::StoreCell(const std::vector<OVRAMember*>& members, const MemValue& value) {
    BRN_GUARDED(m_cells.insert_or_assign(members, value));
}

void MemCube::CellKey(const std::vector<BRNSmartPointer<OVRAMember>>& domain, std::vector<OVRAMember*>& key) {
    std::vector<BRNSmartPointer<OVRADimension>>& dimensions = GetDimensionList();
    key.assign(dimensions.size(), nullptr);
    for (const BRNSmartPointer<OVRAMember>& member : domain) {
        const unsigned index = member->Dimension()->GetIndex();
        if (index < key.size()) key[index] = member.get();
    }
    for (size_t index = 0; index < key.size(); ++index)
        if (!key[index]) key[index] = dimensions[index]->DefaultMember().get();  // the hierarchy holds it
}

BRNSmartPointer<OVRAResult> MemCube::CellValue(const std::vector<BRNSmartPointer<OVRAMember>>& domain) {
    std::vector<OVRAMember*> key;
    CellKey(domain, key);
    if (m_facts) {
        double value = 0;
        if (!m_facts->Aggregate(key, value)) return Connection()->NullResult();
        return CellNumber(value, key);
    }
    auto cell = m_cells.find(key);
    if (cell == m_cells.end()) return Connection()->NullResult();
    BRNSmartPointer<OVRAResult> result = cell->second.MakeResult(Connection());
    Format(result, key);
    return result;
}

BRNSmartPointer<OVRAResult> MemCube::CellNumber(double value, const std::vector<OVRAMember*>& key) {
    BRNSmartPointer<OVRAResult> result(BRN_GUARDED(new OVRANumericResult(Connection(), value)));
    Format(result, key);
    return result;
}

void MemCube::Format(const BRNSmartPointer<OVRAResult>& result, const std::vector<OVRAMember*>& key) {
    std::vector<BRNSmartPointer<OVRADimension>>& dimensions = GetDimensionList();
    for (size_t index = 0; index < key.size(); ++index)
        if (dimensions[index]->IsMeasure())
            if (OVRAMeasure* measure = key[index]->GetMeasure())
                result->SetPropertySetId(measure->GetFormatPropertySetId());
}

void MemCube::SetFacts(std::unique_ptr<MemFacts> facts) { m_facts = std::move(facts); }

size_t MemCube::CellHash::operator()(const std::vector<OVRAMember*>& members) const noexcept {
    size_t hash = 0;
    for (OVRAMember* member : members) hash = hash * 31 + std::hash<OVRAMember*>()(member);
    return hash;
}
