// Services the expression encoder calls while it compiles a request: the current member of
// the cube's time dimension, references to named sets, the first hierarchy each dimension
// is used with, the dimensions whose default member was named, and the structural
// comparison of two request expressions.
//
// Named sets are found through two name indexes instead of a scan per reference: the
// request's, extended as records are added, and the cube's, made again only when the
// query's cube or the size of its list changes. Both keep the first set of each name.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/BRNThrowable.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRANamedSet.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWXMLUtil.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& text(uint32_t id) { return VOSKI18Nres::getString(id); }

}  // namespace

void OVRAQuery::CurrentTimeMember() {
    if (!m_encoder.timeSearched) {
        for (const BRNSmartPointer<OVRADimension>& dimension : GetDimensionList()) {
            if (dimension->IsTime()) {
                m_encoder.timeDimension = dimension;
                break;
            }
        }
        m_encoder.timeSearched = true;
    }
    if (!m_encoder.timeDimension) {
        QueryError(OVRAMsg::NO_TIME_DIMENSION_CODE, OVRAMsg::NoTimeDimensionMsg, "OVRAQuery::CurrentTimeMember");
        return;
    }
    AddCode(OP_dimensionElement);
    AddCode(AddQueryElement(BRNSmartPointer<OVRAElement>(m_encoder.timeDimension.get())));
    AddCode(OP_currentMember);
}

void OVRAQuery::EncodeNamedSet(const I18NString& name, uint32_t& kind) {
    OVRAEncoderState& state = m_encoder;
    // Records are only appended while a request is read; the index catches up with them.
    if (state.requestSetsIndexed > m_namedSets.size()) {
        state.requestSetIndex.clear();
        state.requestSetsIndexed = 0;
    }
    for (; state.requestSetsIndexed < m_namedSets.size(); ++state.requestSetsIndexed)
        BRN_GUARDED(state.requestSetIndex.emplace(m_namedSets[state.requestSetsIndexed]->name,
                                                  static_cast<uint32_t>(state.requestSetsIndexed)));
    uint32_t index = 0;
    if (auto it = state.requestSetIndex.find(name); it != state.requestSetIndex.end()) {
        index = it->second;
    } else {
        if (!m_cube) OVRA_INTERNAL_ERROR("OVRAQuery::EncodeNamedSet");
        std::vector<OVRANamedSet*>& cubeSets = m_cube->GetNamedSetList();
        if (!state.cubeSetBuilt || state.cubeSetCube != m_cube || state.cubeSetCount != cubeSets.size()) {
            std::unordered_map<I18NString, uint32_t> built;
            for (size_t i = 0; i < cubeSets.size(); ++i)
                BRN_GUARDED(built.emplace(cubeSets[i]->GetName(), static_cast<uint32_t>(i)));
            state.cubeSetIndex.swap(built);
            state.cubeSetCube = m_cube;
            state.cubeSetCount = cubeSets.size();
            state.cubeSetBuilt = true;
        }
        auto found = state.cubeSetIndex.find(name);
        if (found == state.cubeSetIndex.end()) {
            QueryError(OVRAMsg::UNKNOWN_NAMED_SET_CODE, OVRAMsg::UnknownNamedSetMsg, "OVRAQuery::EncodeNamedSet()",
                       name);
            kind = 0;
            return;
        }
        index = GetNamedSetRecordCount() + found->second;
    }
    AddCode(OP_namedSet);
    AddCode(index);
}

int OVRAQuery::HierarchyEncoded(const BRNSmartPointer<OVRAElement>& element) {
    BRNSmartPointer<OVRAHierarchy> hierarchy;
    switch (element ? element->GetType() : ANY_ELEMENT) {
        case MEMBER_ELEMENT: hierarchy = element->MemberPtr()->Hierarchy(); break;
        case HIERARCHY_ELEMENT: hierarchy = element->HierarchyPtr(); break;
        case LEVEL_ELEMENT: hierarchy = element->LevelPtr()->Hierarchy(); break;
        default: OVRA_INTERNAL_ERROR("OVRAQuery::HierarchyEncoded");
    }
    if (!hierarchy) OVRA_INTERNAL_ERROR("OVRAQuery::HierarchyEncoded");
    const BRNSmartPointer<OVRADimension> dimension = hierarchy->Dimension();
    auto [it, added] = BRN_GUARDED(m_encoder.encodedHierarchies.emplace(dimension.get(), hierarchy));
    if (added) return 1;
    return it->second->IsEqual(hierarchy) ? 1 : 0;
}

void OVRAQuery::AddReferencedDimension(const BRNSmartPointer<OVRADimension>& dimension) {
    if (!dimension || IsDimensionReferenced(dimension)) return;
    BRN_GUARDED(m_encoder.referencedDimensions.push_back(dimension->GetIndex()));
}

int OVRAQuery::IsDimensionReferenced(const BRNSmartPointer<OVRADimension>& dimension) const {
    if (!dimension) return 0;
    const std::vector<uint32_t>& list = m_encoder.referencedDimensions;
    // At most one entry per dimension of the cube, so the scan stays short.
    return std::find(list.begin(), list.end(), dimension->GetIndex()) != list.end() ? 1 : 0;
}

int OVRAQuery::IsSameExpression(const BRNIDOM_Node& a, const BRNIDOM_Node& b) {
    // Pairs still to compare, walked without recursion: a request may nest as deep as it
    // likes. The plain local names are compared, since the encoding reports prefixes.
    std::vector<std::pair<BRNIDOM_Node, BRNIDOM_Node>> pending;
    BRN_GUARDED(pending.emplace_back(a, b));
    std::vector<OVRAQueryElement> childrenA;
    std::vector<OVRAQueryElement> childrenB;
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x.getNodeType() != y.getNodeType()) return 0;
        const I18NString name = HXWXMLUtil::GetName(x);
        if (name != HXWXMLUtil::GetName(y)) return 0;
        if (name == text(OVRAStr::ConstantElement) || name == text(OVRAStr::CubeItemElement)) {
            I18NString kindX, textX, kindY, textY;
            GetCIValuesKeepText(x.toElement(), kindX, textX);
            GetCIValuesKeepText(y.toElement(), kindY, textY);
            if (kindX != kindY || textX != textY) return 0;
            continue;
        }
        childrenA.clear();
        childrenB.clear();
        GetChildElements(x, childrenA);
        GetChildElements(y, childrenB);
        if (childrenA.size() != childrenB.size()) return 0;
        // Reversed, so that the pairs come off in document order.
        for (size_t i = childrenA.size(); i-- > 0;)
            BRN_GUARDED(pending.emplace_back(childrenA[i].element, childrenB[i].element));
    }
    return 1;
}
