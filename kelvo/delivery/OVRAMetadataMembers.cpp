// The member and shared-member answers of the metadata query. The member answer selects
// members by the request's constraints (all members, those of a dimension, hierarchy,
// level or depth, the relatives of one member chosen by a tree operator, or the adapter's
// member search), narrows them to requested member codes with the children the adapter
// kept out of its lists, and writes one row per valid member of the page, then one row
// per code whose kept-out children were loaded. The shared-member answer lists the
// members that share one member's identity in another hierarchy.
//
// The member list is rebuilt at every call. Without codes or a search, and with a row
// limit, collection stops once the page's last position is in the list, so a page costs
// what lies before its end and not the whole hierarchy. Codes and kept-out children are
// matched through hash tables, so their cost grows with their sum, not their product.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "delivery/OVRAMetadataQuery.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The largest list length a member set is asked for.
constexpr uint32_t NO_LIMIT = 0x7fffffff;

//! The descendants of a member below its own level.
constexpr uint32_t BELOW_OWN_LEVEL = 64;

//! The positions a page reaches: first row plus row limit, saturated at NO_LIMIT; NO_LIMIT
//! without a row limit.
uint32_t PageReach(uint32_t firstRow, uint32_t rowLimit) {
    // A limit of 0 means unpaged here, so it must not be added as a number; it would give a reach
    // that ends at the first row.
    if (rowLimit == 0) return NO_LIMIT;
    // The sum is formed in 64 bits because it can exceed 32. First row 20 with limit 10 gives 30,
    // while 4294967295 plus 2 would wrap to 1 in 32 bits; here it is cut to NO_LIMIT.
    const uint64_t reach = static_cast<uint64_t>(firstRow) + rowLimit;
    return reach < NO_LIMIT ? static_cast<uint32_t>(reach) : NO_LIMIT;
}

//! Whether `level` is a valid level.
bool IsValidLevel(const BRNSmartPointer<OVRALevel>& level) { return level && level->IsValid(); }

//! Whether `member` is a valid member.
bool IsValidMember(const BRNSmartPointer<OVRAMember>& member) { return member && member->IsValid(); }

//! The code of `member`.
I18NString CodeOf(const BRNSmartPointer<OVRAMember>& member) {
    // The pointer is used without a check, so callers must pass a member that is not null.
    I18NString code;
    member->GetHALNCode(code);
    return code;
}

//! The members of a list by hash key, to find one equal to a given member without a scan.
class MemberLookup {
public:
    explicit MemberLookup(const std::vector<BRNSmartPointer<OVRAMember>>& members) {
        for (const BRNSmartPointer<OVRAMember>& member : members) Add(member);
    }
    // The table keeps a plain pointer and does not own the member. Whoever adds one must keep it
    // alive elsewhere for as long as the lookup is used; FilterByCodes does so through
    // m_memberList.
    void Add(const BRNSmartPointer<OVRAMember>& member) { m_byHash.emplace(member->GetHashIndex(), member.get()); }
    //! Whether the list holds a member equal to `member`.
    bool Holds(const BRNSmartPointer<OVRAMember>& member) const {
        // Different members may share a hash index, so the hash just narrows the candidates and
        // IsEqual decides. Equality is by content as IsEqual defines it, so two separate objects
        // can match.
        const auto [first, last] = m_byHash.equal_range(member->GetHashIndex());
        for (auto it = first; it != last; ++it)
            if (it->second->IsEqual(member)) return true;
        return false;
    }

private:
    // A multimap, because a plain map would drop the second of two different members with the same
    // hash index and Holds would then miss it.
    std::unordered_multimap<uint32_t, OVRAMember*> m_byHash;
};

}  // namespace

// --- member answer: selection -------------------------------------------------------------------------

void OVRAMetadataQuery::GetMemberMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                          const I18NString& schema, const I18NString& cube) {
    OVRACube& found = *FindCube(catalog, schema, cube);
    const ResolvedConstraints resolved = ResolveConstraints(RESOLVE_MEMBER);

    I18NString operatorText;
    VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::TreeOperatorConstraint), operatorText);
    const uint32_t treeOperator = VOSKUtils::DecodeTreeOperator(operatorText);
    // Relatives need a member to start from, so an operator without a resolved member is refused
    // before the list is touched.
    if (treeOperator && !resolved.member) ConstraintError("OVRAMetadataQuery::GetMemberMetadata");

    std::vector<I18NString> codes;
    const int hasCodes = VOSKUtils::GetHALNCodeConstraints(request, codes);
    // No refresh flag is asked here. The list depends on the page's reach, the codes and the
    // search of this request, so one kept from another call would not fit.
    m_memberList.clear();
    const uint32_t childLimit = PageReach(GetFirstRow(), GetRowLimit());
    VOSKUtils::MemberSearchTexts search;
    const int hasSearch = VOSKUtils::GetMemberSearchConstraints(request, search);
    // Members past the page's reach are never written unless codes or a search pick among them.
    const uint32_t collectLimit = hasCodes || hasSearch ? NO_LIMIT : childLimit;

    if (resolved.element && hasSearch)
        found.MemberSearch(resolved.element, treeOperator, search[0], search[1], search[2], search[3], search[4],
                           search[5], m_memberList);
    else
        SelectMembers(resolved, treeOperator, childLimit, collectLimit);

    // Stays empty when the request has no codes. The rows then report no suppressed codes, and
    // AppendKeptOutCodeRows returns without writing.
    KeptOutChildren keptOut;
    if (hasCodes) FilterByCodes(found, codes, keptOut);

    static const std::vector<uint32_t> words = {
        OVRAStr::DimensionUniqueNameAttr, OVRAStr::HierarchyUniqueNameAttr, OVRAStr::LevelUniqueNameAttr,
        OVRAStr::MemberUniqueNameAttr,    OVRAStr::MemberNameAttr,          OVRAStr::CaptionAttr,
        OVRAStr::LevelNumberAttr,         OVRAStr::ParentLevelNumberAttr,   OVRAStr::ParentUniqueNameAttr,
        OVRAStr::HasParentAttr,           OVRAStr::HasChildrenAttr,         OVRAStr::MemberTypeAttr,
        OVRAStr::DescriptionAttr,         OVRAStr::CodeAttr,                OVRAStr::BusinessKeyAttr,
        OVRAStr::AttributePairElement,    OVRAStr::MemberFlagAttr,          OVRAStr::SuppressedCodeAttr,
        OVRAStr::SuppressedParentCodeAttr};
    OVRAString value(m_connection);
    ForEachOnPage(m_memberList, [&](const BRNSmartPointer<OVRAMember> member) {
        // An invalid member in the list gets no row, so a page can hold fewer rows than its limit.
        if (!member->IsValid()) return;
        bool pairsAsked = false;
        BRNIDOM_Element row = AppendRowOptional(parent, words, [&](uint32_t word, I18NString& text) {
            // Attribute pairs are child elements and not a single text, so this word just raises a
            // flag. The pairs are appended once the row exists.
            if (word == OVRAStr::AttributePairElement) {
                pairsAsked = true;
                return false;
            }
            value = text;
            if (!MemberValue(member, keptOut, word, value)) return false;
            text = static_cast<I18NString&>(value);
            return true;
        });
        if (pairsAsked) AppendAttributePairs(row, member);
        AppendOtherCaptions(row, [&](std::map<I18NString, I18NString>& captions) {
            GetAliasTable()->GetRequestedCaptions(member, captions);
        });
    });
    // Runs after the page loop, so these rows follow the member rows. They are written whatever
    // the page is, and the row limit does not count them.
    AppendKeptOutCodeRows(parent, keptOut);
}

// Fills m_memberList from the resolved element, or from the dimensions GetDimensionList gives when
// there is none. The caller must have emptied the list, since the branches add to it and the
// limits are compared with its total length.
void OVRAMetadataQuery::SelectMembers(const ResolvedConstraints& resolved, uint32_t treeOperator, uint32_t childLimit,
                                      uint32_t collectLimit) {
    if (!resolved.element) {
        m_dimensionList.clear();
        GetDimensionList(m_dimensionList);
        for (const BRNSmartPointer<OVRADimension>& dimension : m_dimensionList) {
            // Emptied for each dimension; otherwise the hierarchies of earlier dimensions would be
            // read again.
            m_hierarchyList.clear();
            dimension->GetHierarchyList(m_hierarchyList);
            for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : m_hierarchyList) {
                // Tested before each hierarchy, because the list is shared by them. With a reach
                // of 30, a first hierarchy that fills 30 positions ends the selection and the next
                // ones are not read.
                if (m_memberList.size() >= collectLimit) return;
                hierarchy->MemberSet(m_memberList, collectLimit);
            }
        }
        return;
    }
    switch (resolved.element->GetType()) {
        case MEMBER_ELEMENT:
            // The one branch that uses the tree operator. GetMemberMetadata has already refused an
            // operator without a member.
            AppendRelatives(resolved.element->MemberPtr(), treeOperator, childLimit, collectLimit);
            break;
        case LEVEL_ELEMENT: resolved.element->LevelPtr()->MemberSet(m_memberList, childLimit); break;
        case DEPTH_ELEMENT: resolved.element->DepthPtr()->MemberSet(m_memberList, collectLimit); break;
        case HIERARCHY_ELEMENT: resolved.element->HierarchyPtr()->MemberSet(m_memberList, collectLimit); break;
        case DIMENSION_ELEMENT:
            m_hierarchyList.clear();
            resolved.element->DimensionPtr()->GetHierarchyList(m_hierarchyList);
            for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : m_hierarchyList) {
                // The same stop as for the unconstrained case: hierarchies past the page's last
                // position are not read.
                if (m_memberList.size() >= collectLimit) return;
                hierarchy->MemberSet(m_memberList, collectLimit);
            }
            break;
        // Other element types select nothing, which gives an answer without member rows and not an
        // error.
        default: break;
    }
}

// Appends the relatives whose bits are set in the operator; several bits may be combined. The list
// order is the order of the tests below, from ancestors to children, and not the order of the
// request. The measure answer uses this method too, with both limits open.
void OVRAMetadataQuery::AppendRelatives(const BRNSmartPointer<OVRAMember>& member, uint32_t treeOperator,
                                        uint32_t childLimit, uint32_t collectLimit) {
    // No operator means the member itself, the same result as TREE_SELF alone.
    if (treeOperator == 0) {
        m_memberList.push_back(member);
        return;
    }
    if (treeOperator & VOSKUtils::TREE_ANCESTORS) {
        // Ancestors are fetched one distance at a time, nearest first. A member at depth 3 asks
        // for distances 1, 2 and 3; one at depth 0 asks for none.
        const unsigned depth = member->GetDepth();
        for (unsigned distance = 1; distance <= depth; ++distance)
            member->AncestorSet(m_memberList, static_cast<int>(distance));
    }
    if (treeOperator & VOSKUtils::TREE_PARENT) {
        const BRNSmartPointer<OVRAMember> parent = member->Parent();
        // A member at the top may have a null or invalid parent, and neither may enter the list.
        if (IsValidMember(parent)) m_memberList.push_back(parent);
    }
    if (treeOperator & VOSKUtils::TREE_SELF) m_memberList.push_back(member);
    if (treeOperator & VOSKUtils::TREE_SIBLINGS) {
        // The siblings of a root replace the list they are given: they go to a list of
        // their own, so that what the other bits appended stays.
        std::vector<BRNSmartPointer<OVRAMember>> siblings;
        member->SiblingSet(siblings, 0);
        m_memberList.insert(m_memberList.end(), siblings.begin(), siblings.end());
    }
    if (treeOperator & VOSKUtils::TREE_DESCENDANTS)
        member->DescendantSet(m_memberList, BELOW_OWN_LEVEL, member->Level(), collectLimit);
    if (treeOperator & VOSKUtils::TREE_CHILDREN) member->ChildrenSet(m_memberList, childLimit);
}

// Narrows the member list to the requested codes, then adds the children the cube loads for each
// code. `keptOut` receives the codes that loaded and the code each child came from, for
// MemberValue and AppendKeptOutCodeRows to read later.
void OVRAMetadataQuery::FilterByCodes(OVRACube& cube, const std::vector<I18NString>& codes,
                                      KeptOutChildren& keptOut) {
    const std::unordered_set<I18NString> wanted(codes.begin(), codes.end());
    // Filtering comes before loading on purpose: the children added below usually have codes of
    // their own that were not requested, and a later filter would remove them again. The remaining
    // members keep their order.
    std::erase_if(m_memberList,
                  [&](const BRNSmartPointer<OVRAMember>& member) { return !wanted.count(CodeOf(member)); });

    // Built after the erase, since it holds plain pointers and a removed member could be destroyed
    // while still in the table.
    MemberLookup listed(m_memberList);
    for (const I18NString& code : codes) {
        std::vector<BRNSmartPointer<OVRAMember>> children;
        // A result of 1 marks a code whose children were loaded. The set keeps a code that the
        // request repeats from getting a second row, while the vector keeps the order of the
        // request.
        if (cube.LoadSuppressedMemberChildren(code, children) == 1 && keptOut.codeSet.insert(code).second)
            keptOut.codes.push_back(code);
        std::vector<BRNSmartPointer<OVRAMember>> added;
        for (const BRNSmartPointer<OVRAMember>& child : children) {
            // Recorded even for a child that is already listed, so its row can name the code as
            // well. If two codes load the same child, the later one stands.
            keptOut.parentCode[CodeOf(child)] = code;
            if (!listed.Holds(child)) added.push_back(child);
        }
        // Added after the whole batch was compared, so each child is checked against what was
        // listed before this code. Pushing it into m_memberList also keeps alive the object the
        // lookup points to.
        for (const BRNSmartPointer<OVRAMember>& child : added) {
            listed.Add(child);
            m_memberList.push_back(child);
        }
    }
}

// --- member answer: rows -----------------------------------------------------------------------------------

bool OVRAMetadataQuery::MemberValue(const BRNSmartPointer<OVRAMember>& member, const KeptOutChildren& keptOut,
                                    uint32_t word, OVRAString& value) {
    switch (word) {
        case OVRAStr::DimensionUniqueNameAttr: member->Dimension()->GetUniqueName(value); break;
        case OVRAStr::HierarchyUniqueNameAttr: member->Hierarchy()->GetUniqueName(value); break;
        case OVRAStr::LevelUniqueNameAttr: {
            const BRNSmartPointer<OVRALevel> level = member->Level();
            if (!IsValidLevel(level)) return false;
            level->GetUniqueName(value);
            break;
        }
        case OVRAStr::MemberUniqueNameAttr: member->GetUniqueName(value); break;
        case OVRAStr::MemberNameAttr: member->GetName(value); break;
        case OVRAStr::CaptionAttr: GetAliasTable()->GetRunLocaleCaption(member, value); break;
        case OVRAStr::LevelNumberAttr: {
            const BRNSmartPointer<OVRALevel> level = member->Level();
            // The ordinal of a valid level comes first. Members of a parent-child hierarchy
            // without one report their depth, and in other hierarchies the text stays as handed
            // in.
            if (IsValidLevel(level))
                SetNumberText(level->Ordinal(), value);
            else if (member->Hierarchy()->IsParentChild())
                SetNumberText(member->GetDepth(), value);
            break;
        }
        case OVRAStr::ParentLevelNumberAttr: {
            const BRNSmartPointer<OVRAMember> parent = member->Parent();
            const BRNSmartPointer<OVRALevel> level = IsValidMember(parent) ? parent->Level() : nullptr;
            // Follows the same order for the parent. A parent on the level with ordinal 1 gives
            // "1", a parent at depth 0 of a parent-child hierarchy without a valid level gives
            // "0", and a member without a valid parent gives "-1".
            if (IsValidLevel(level))
                SetNumberText(level->Ordinal(), value);
            else if (IsValidMember(parent) && member->Hierarchy()->IsParentChild())
                SetNumberText(parent->GetDepth(), value);
            else
                value = "-1";
            break;
        }
        case OVRAStr::ParentUniqueNameAttr: {
            const BRNSmartPointer<OVRAMember> parent = member->Parent();
            // A member at the top declines the word, while the two words about the parent's level
            // number and presence still answer for it.
            if (!IsValidMember(parent)) return false;
            parent->GetUniqueName(value);
            break;
        }
        case OVRAStr::HasParentAttr:
            // Uses the alternative pair of truth words, unlike the children word below, which goes
            // through SetBooleanText. The two are not interchangeable for a reader of the answer.
            value = Text(IsValidMember(member->Parent()) ? OVRAStr::AltTrueWord : OVRAStr::AltFalseWord);
            break;
        case OVRAStr::HasChildrenAttr: SetBooleanText(member->HasChildren(), value); break;
        case OVRAStr::MemberTypeAttr:
            // Either kind of calculation is enough for the calculated word; the answer does not
            // tell them apart.
            value = Text(member->IsCalculated() || member->IsCubeCalculated() ? OVRAStr::CalculatedMemberWord
                                                                                : OVRAStr::PlainMemberWord);
            break;
        case OVRAStr::DescriptionAttr: member->GetDescription(value); break;
        case OVRAStr::CodeAttr: member->GetHALNCode(value); break;
        case OVRAStr::BusinessKeyAttr: member->GetHALNKey(value); break;
        case OVRAStr::MemberFlagAttr:
            value = Text(member->GetMetadataFlag() ? OVRAStr::MemberFlagOnWord : OVRAStr::MemberFlagOffWord);
            break;
        // True when this member's own code is one whose children were loaded. The child's side of
        // the relation is answered by the default case.
        case OVRAStr::SuppressedCodeAttr: SetBooleanText(keptOut.codeSet.count(CodeOf(member)) != 0, value); break;
        default: {
            // SuppressedParentCodeAttr is the word left for this case. A member that no code
            // loaded is not in the map and keeps the text handed in.
            const auto held = keptOut.parentCode.find(CodeOf(member));
            if (held != keptOut.parentCode.end()) value = held->second;
            break;
        }
    }
    return true;
}

void OVRAMetadataQuery::AppendAttributePairs(BRNIDOM_Element& row, const BRNSmartPointer<OVRAMember>& member) {
    std::vector<I18NString> texts;
    member->GetAttributePairs(texts);
    BRNIDOM_Document document = row.getOwnerDocument();
    // The texts alternate between name and value. Testing i + 1 leaves out a last name without a
    // value, so 5 texts give 2 pairs, and an empty list gives none without an unsigned subtraction
    // that could wrap.
    for (size_t i = 0; i + 1 < texts.size(); i += 2) {
        BRNIDOM_Element pair = document.createElement(Text(OVRAStr::AttributePairElement));
        BRNIDOM_Element name = document.createElement(Text(OVRAStr::PairNameElement));
        name.appendChild(document.createTextNode(texts[i]));
        BRNIDOM_Element value = document.createElement(Text(OVRAStr::PairValueElement));
        value.appendChild(document.createTextNode(texts[i + 1]));
        pair.appendChild(name);
        pair.appendChild(value);
        row.appendChild(pair);
    }
}

void OVRAMetadataQuery::AppendKeptOutCodeRows(BRNIDOM_Node& parent, const KeptOutChildren& keptOut) {
    if (keptOut.codes.empty()) return;
    // In the DOM a document node has no owner document, so when the parent is the document itself
    // it must be used directly to create the rows.
    BRNIDOM_Document document = parent.getNodeType() == BRNIDOM_Node::DOCUMENT_NODE
                                    ? BRNIDOM_Document(parent.holder())
                                    : parent.getOwnerDocument();
    for (const I18NString& code : keptOut.codes) {
        BRNIDOM_Element row = document.createElement(Text(OVRAStr::RowElement));
        // These rows stand for a code and not for a member object, so MemberValue cannot fill
        // them. The code serves as member name too, the suppressed word is true, and the other
        // requested names are present but empty.
        for (const I18NString& name : GetRequestedProperties()) {
            if (name == Text(OVRAStr::CodeAttr) || name == Text(OVRAStr::MemberNameAttr))
                row.setAttribute(name, code);
            else if (name == Text(OVRAStr::SuppressedCodeAttr))
                row.setAttribute(name, Text(OVRAStr::TrueWord));
            else
                row.setAttribute(name, Text(OVRAStr::EmptyText));
        }
        parent.appendChild(row);
    }
}

// --- shared-member answer ------------------------------------------------------------------------------------

void OVRAMetadataQuery::GetSharedMemberMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                                const I18NString& schema, const I18NString& cube) {
    static constexpr const char* OPERATION = "OVRAMetadataQuery::GetSharedMemberMetadata";
    FindCube(catalog, schema, cube);
    bool present = false;
    I18NString dimensionText, hierarchyText, memberText, targetText;

    const BRNSmartPointer<OVRAElement> dimensionElement =
        ParseConstraint(OVRAStr::DimensionUniqueNameAttr, DIMENSION_MASK, present, dimensionText);
    // The dimension, hierarchy and member are mandatory: a missing constraint and one of the wrong
    // type both end in the error, so `present` is not looked at for them.
    if (!dimensionElement || dimensionElement->GetType() != DIMENSION_ELEMENT) ConstraintError(OPERATION);
    const BRNSmartPointer<OVRAElement> hierarchyElement =
        ParseConstraint(OVRAStr::SharedHierarchyAttr, HIERARCHY_MASK, present, hierarchyText);
    if (!hierarchyElement || hierarchyElement->GetType() != HIERARCHY_ELEMENT) ConstraintError(OPERATION);
    const BRNSmartPointer<OVRAElement> memberElement =
        ParseConstraint(OVRAStr::SharedMemberAttr, MEMBER_MASK, present, memberText);
    if (!memberElement || memberElement->GetType() != MEMBER_ELEMENT) ConstraintError(OPERATION);
    const BRNSmartPointer<OVRAElement> targetElement =
        ParseConstraint(OVRAStr::TargetHierarchyAttr, HIERARCHY_MASK, present, targetText);
    // The target hierarchy is optional, so it fails just when it was given and did not resolve.
    // `present` now describes this last constraint and is read again below; another
    // ParseConstraint call in between would overwrite it.
    if (present && (!targetElement || targetElement->GetType() != HIERARCHY_ELEMENT)) ConstraintError(OPERATION);

    OVRADimension* dimension = dimensionElement->DimensionPtr();
    const BRNSmartPointer<OVRAHierarchy> hierarchy = hierarchyElement->HierarchyPtr();
    const BRNSmartPointer<OVRAHierarchy> target = present ? targetElement->HierarchyPtr() : nullptr;
    const BRNSmartPointer<OVRAMember> member = memberElement->MemberPtr();
    // The constraints resolve one by one, so each could be right alone and still not fit the
    // others. Both hierarchies and the member must belong to the named dimension, and the member
    // to the named hierarchy, not to the target. The comparison is by object identity.
    if (hierarchy->Dimension().get() != dimension || (target && target->Dimension().get() != dimension) ||
        member->Dimension().get() != dimension || member->Hierarchy().get() != hierarchy.get())
        ConstraintError(OPERATION);

    if (GetRefreshFlag()) {
        m_memberList.clear();
        // A null target leaves the choice of hierarchy open. Without a refresh the members of the
        // earlier call are paged again, though the constraints above are still checked.
        member->SharedMembers(m_memberList, target);
    }
    static const std::vector<uint32_t> words = {OVRAStr::DimensionUniqueNameAttr, OVRAStr::SharedHierarchyAttr,
                                                OVRAStr::SharedMemberAttr, OVRAStr::TargetHierarchyAttr,
                                                OVRAStr::SharedMemberUniqueNameAttr};
    ForEachOnPage(m_memberList, [&](const BRNSmartPointer<OVRAMember>& shared) {
        AppendRow(parent, words, [&](uint32_t word, I18NString& value) {
            switch (word) {
                // The dimension, hierarchy and member words repeat the request's own texts and are
                // the same in each row. The last two words come from the shared member, so the
                // hierarchy is right for each row even when no target was given.
                case OVRAStr::DimensionUniqueNameAttr: value = dimensionText; break;
                case OVRAStr::SharedHierarchyAttr: value = hierarchyText; break;
                case OVRAStr::SharedMemberAttr: value = memberText; break;
                case OVRAStr::TargetHierarchyAttr: shared->Hierarchy()->GetUniqueName(value); break;
                default: shared->GetUniqueName(value); break;
            }
        });
    });
}
