// The dimension, hierarchy and level answers of the metadata query, and the constraint
// resolution they share with the member answers: the dimension, hierarchy, level,
// level-number and member constraints of a request are resolved to cube elements one step
// after another and checked against each other before any list is read.
//
// Hidden objects are left out (though they use up their page positions) unless the
// request asks for them; while an answer lists them the cube's hidden-objects flag is set,
// and a scope guard clears it on every exit, so a failed answer leaves no cube showing
// hidden objects to later requests. The kept lists these answers fill are emptied first on
// a refresh, so a pooled metadata query never repeats rows of an earlier request.
#include <vector>

#include "core/BRNThrowable.h"
#include "delivery/OVRAMetadataQuery.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! `element` when it is of `type`, else empty: an adapter answering another kind than the
//! mask asked for resolves nothing.
BRNSmartPointer<OVRAElement> OfType(const BRNSmartPointer<OVRAElement>& element, ElementType type) {
    return element && element->GetType() == type ? element : BRNSmartPointer<OVRAElement>();
}

//! Whether two resolved objects are both present and not the same object.
template <class A, class B>
bool Differ(const A& a, const B& b) {
    // An empty side never counts as a conflict, so a constraint that was not given passes the
    // checks. Objects are compared by address, not by name: the checks rely on the cube handing
    // out the same object each time it is reached.
    return a && b && static_cast<const void*>(a.get()) != static_cast<const void*>(b.get());
}

}  // namespace

// --- constraint resolution ------------------------------------------------------------------------

void OVRAMetadataQuery::ConstraintError(const char* operationName) {
    // This throws, and the callers rely on it: they go on to use the checked object without a
    // return in between.
    BRN_THROW_OP(HXException::CreateException(OVRAMsg::METADATA_CONSTRAINTS_CODE, OVRAMsg::CATALOGUE,
                                              OVRAMsg::MetadataConstraintsMsg),
                 operationName);
}

BRNSmartPointer<OVRAElement> OVRAMetadataQuery::ParseConstraint(uint32_t word, uint32_t kindMask, bool& present,
                                                                I18NString& text) {
    // Clears the caller's text first, since ResolveConstraints passes the same string through
    // every step and a value from an earlier step must not be taken for this one's.
    text.clear();
    present = VOSKUtils::GetConstraint(GetConstraints(), Text(word), text) != 0;
    BRNSmartPointer<OVRAElement> element;
    // `present` and the returned element answer different questions: whether the request carries
    // the constraint, and whether its text named something in the cube. A constraint that is
    // present can still give an empty element.
    if (present) m_connection->Cube()->ParseUniqueName(element, kindMask, text, 0, 0);
    return element;
}

// Walks from dimension to member and stops after step `last`. Each step whose constraint is given
// overwrites `element`, so it ends up as the object of the last one: with a dimension and a level
// given, the answers build their list from the level. The typed fields keep the result of each
// step for the checks of later ones.
OVRAMetadataQuery::ResolvedConstraints OVRAMetadataQuery::ResolveConstraints(ResolveStep_e last,
                                                                          ConstraintRules_e rules) {
    static constexpr const char* OPERATION = "OVRAMetadataQuery::ResolveConstraints";
    const bool measures = rules == MEASURE_RULES;
    ResolvedConstraints resolved;
    bool present = false;
    I18NString text;

    BRNSmartPointer<OVRAElement> found =
        OfType(ParseConstraint(OVRAStr::DimensionUniqueNameAttr, DIMENSION_MASK, present, text), DIMENSION_ELEMENT);
    if (present) {
        if (found) resolved.dimension = found->DimensionPtr();
        // Under measure rules the dimension constraint must lead to the measure dimension; one
        // that resolves to nothing is refused as well.
        if (measures && !(resolved.dimension && resolved.dimension->IsMeasure())) ConstraintError(OPERATION);
        resolved.element = found;
    } else if (measures) {
        // Fills in the default for later checks but leaves `element` alone, since `element` stands
        // for what the request itself constrained.
        resolved.dimension = m_connection->Cube()->GetMeasureDimension();
    }
    // The early returns need the values of ResolveStep_e to rise in the order of the steps. A
    // dimension answer leaves here, so a hierarchy constraint in its request is neither parsed nor
    // checked.
    if (last < RESOLVE_HIERARCHY) return resolved;

    found = OfType(ParseConstraint(OVRAStr::HierarchyUniqueNameAttr, HIERARCHY_MASK, present, text),
                   HIERARCHY_ELEMENT);
    if (present) {
        if (found) resolved.hierarchy = found->HierarchyPtr();
        // A hierarchy without a dimension constraint passes, and `dimension` then stays empty: a
        // finer step never fills in the coarser fields.
        if (resolved.hierarchy && Differ(resolved.hierarchy->Dimension(), resolved.dimension))
            ConstraintError(OPERATION);
        resolved.element = found;
    } else if (measures && resolved.dimension) {
        // As with the dimension, a default for the later checks that does not touch `element`.
        resolved.hierarchy = resolved.dimension->DefaultHierarchy();
    }
    if (last < RESOLVE_LEVEL) return resolved;

    // The measures of a parent-child hierarchy are not listed by level.
    text.clear();
    // Asks only whether a level constraint is there; it is refused whatever its text would resolve
    // to, before any parsing.
    if (measures && resolved.hierarchy && resolved.hierarchy->IsParentChild() &&
        VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::LevelUniqueNameAttr), text))
        ConstraintError(OPERATION);
    found = OfType(ParseConstraint(OVRAStr::LevelUniqueNameAttr, LEVEL_MASK, present, text), LEVEL_ELEMENT);
    if (present) {
        if (found) resolved.level = found->LevelPtr();
        // Compared with both coarser fields because either may be empty: with only a dimension
        // given, the hierarchy check passes by itself and the dimension check does the work.
        if (resolved.level && (Differ(resolved.level->Dimension(), resolved.dimension) ||
                               Differ(resolved.level->Hierarchy(), resolved.hierarchy)))
            ConstraintError(OPERATION);
        resolved.element = found;
    }
    if (last < RESOLVE_LEVEL_NUMBER) return resolved;

    text.clear();
    // Read directly rather than through ParseConstraint, because the text is a number and not a
    // unique name.
    if (VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::LevelNumberAttr), text)) {
        // A number means something only within one hierarchy. A level constraint alone does not
        // supply it, since the level step leaves `hierarchy` empty, so such a request is refused.
        if (!resolved.hierarchy) ConstraintError(OPERATION);
        const int32_t number = m_numericFormat.toLong(text);
        resolved.levelNumber = resolved.hierarchy->Levels(static_cast<unsigned>(number));
        // When a level is constrained too, the number must lead to that very object.
        if (Differ(resolved.levelNumber, resolved.level)) ConstraintError(OPERATION);
        // From here the number decides what is listed, ahead of any level, hierarchy or dimension
        // resolved before it.
        resolved.element = resolved.levelNumber;
    }
    if (last < RESOLVE_MEMBER) return resolved;

    // Measures are constrained under a word of their own, so under measure rules a constraint
    // under the ordinary member word is not looked at.
    const uint32_t memberWord = measures ? OVRAStr::MeasureUniqueNameAttr : OVRAStr::MemberUniqueNameAttr;
    found = OfType(ParseConstraint(memberWord, MEMBER_MASK, present, text), MEMBER_ELEMENT);
    if (present) {
        if (found) resolved.member = found->MemberPtr();
        // The member must agree with the dimension and hierarchy found so far. Its level is
        // compared only under ordinary rules; for measures a differing level is accepted.
        if (resolved.member && (Differ(resolved.member->Dimension(), resolved.dimension) ||
                                Differ(resolved.member->Hierarchy(), resolved.hierarchy) ||
                                (!measures && Differ(resolved.member->Level(), resolved.level))))
            ConstraintError(OPERATION);
        resolved.element = found;
    }
    return resolved;
}

// --- hidden objects ------------------------------------------------------------------------------------

OVRAMetadataQuery::HiddenObjectsScope::HiddenObjectsScope(OVRACube& cube, int show)
    : m_cube(show ? &cube : nullptr) {
    // With `show` 0 the pointer is null and the guard does nothing at either end, so the flag is
    // not touched at all.
    if (m_cube) m_cube->SetHiddenObjectsFlag(1);
}

OVRAMetadataQuery::HiddenObjectsScope::~HiddenObjectsScope() {
    // Sets the flag to 0 instead of restoring an earlier value. Two guards on one cube must
    // therefore not be nested: the end of the inner one would hide the objects again while the
    // outer one is still in use.
    if (m_cube) m_cube->SetHiddenObjectsFlag(0);
}

// --- dimension answer ------------------------------------------------------------------------------------

void OVRAMetadataQuery::GetDimensionMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                             const I18NString& schema, const I18NString& cube) {
    OVRACube& found = *FindCube(catalog, schema, cube);
    const int showHidden = RequestHasHiddenProperty();
    // Opened before the constraints are resolved and kept until the method ends, so that name
    // parsing, list reading and row values all run under the same flag. The cube reference must
    // stay valid for that whole time.
    HiddenObjectsScope hidden(found, showHidden);
    const ResolvedConstraints resolved = ResolveConstraints(RESOLVE_DIMENSION);

    // Without a refresh the list from the earlier fill is paged over again. The constraints have
    // still been resolved above, so conflicting ones raise their error on every call, though their
    // result is used only here.
    if (GetRefreshFlag()) {
        m_dimensionList.clear();
        if (!resolved.element)
            GetDimensionList(m_dimensionList);
        else if (resolved.element->GetType() == DIMENSION_ELEMENT)
            m_dimensionList.push_back(resolved.dimension);
    }
    static const std::vector<uint32_t> words = {
        OVRAStr::DimensionUniqueNameAttr, OVRAStr::DimensionNameAttr,  OVRAStr::CaptionAttr,
        OVRAStr::RegularDimensionAttr,    OVRAStr::MeasureDimensionAttr, OVRAStr::TimeDimensionAttr,
        OVRAStr::DefaultHierarchyAttr,    OVRAStr::DescriptionAttr,    OVRAStr::CardinalityAttr,
        OVRAStr::CodeAttr,                OVRAStr::BusinessKeyAttr,    OVRAStr::DimensionTypeAttr,
        OVRAStr::HiddenAttr};
    // One string serves every value of every row. The callback loads it with the incoming text
    // before each word, so a word that sets nothing, such as a missing default hierarchy, does not
    // show the value of the word before it.
    OVRAString value(m_connection);
    ForEachOnPage(m_dimensionList, [&](const BRNSmartPointer<OVRADimension>& dimension) {
        if (!showHidden && dimension->IsHidden()) return;
        BRNIDOM_Element row = AppendRow(parent, words, [&](uint32_t word, I18NString& text) {
            value = text;
            DimensionValue(dimension, word, value);
            text = static_cast<I18NString&>(value);
        });
        // Captions beyond the run locale's are added to the finished row, so this needs the
        // element AppendRow returned.
        AppendOtherCaptions(row, [&](std::map<I18NString, I18NString>& captions) {
            GetAliasTable()->GetRequestedCaptions(dimension, captions);
        });
    });
}

void OVRAMetadataQuery::DimensionValue(const BRNSmartPointer<OVRADimension>& dimension, uint32_t word,
                                       OVRAString& value) {
    switch (word) {
        case OVRAStr::DimensionUniqueNameAttr: dimension->GetUniqueName(value); break;
        case OVRAStr::DimensionNameAttr: value = dimension->GetName(); break;
        case OVRAStr::CaptionAttr: GetAliasTable()->GetRunLocaleCaption(dimension, value); break;
        case OVRAStr::RegularDimensionAttr:
            // Regular means neither measure nor time: a time dimension answers false for regular,
            // false for measure and true for time.
            SetBooleanText(!dimension->IsMeasure() && !dimension->IsTime(), value);
            break;
        case OVRAStr::MeasureDimensionAttr: SetBooleanText(dimension->IsMeasure(), value); break;
        case OVRAStr::TimeDimensionAttr: SetBooleanText(dimension->IsTime(), value); break;
        case OVRAStr::DefaultHierarchyAttr: {
            const BRNSmartPointer<OVRAHierarchy> hierarchy = dimension->DefaultHierarchy();
            // A dimension may have no default hierarchy; the value then stays as it came in.
            if (hierarchy) hierarchy->GetUniqueName(value);
            break;
        }
        case OVRAStr::DescriptionAttr: dimension->GetDescription(value); break;
        case OVRAStr::CardinalityAttr: SetNumberText(dimension->GetCardinality(), value); break;
        case OVRAStr::CodeAttr: value = dimension->GetHALNCode(); break;
        case OVRAStr::BusinessKeyAttr: dimension->GetHALNKey(value); break;
        case OVRAStr::DimensionTypeAttr: value = dimension->GetDimensionType(); break;
        // Answers HiddenAttr, the only entry of the word list without a case. A word added to the
        // list needs its own case, or it would silently report the hidden flag.
        default: SetBooleanText(dimension->IsHidden(), value); break;
    }
}

// --- hierarchy answer ------------------------------------------------------------------------------------

void OVRAMetadataQuery::GetHierarchyMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                             const I18NString& schema, const I18NString& cube) {
    OVRACube& found = *FindCube(catalog, schema, cube);
    const int showHidden = RequestHasHiddenProperty();
    HiddenObjectsScope hidden(found, showHidden);
    // The dimension step runs as well, so a request naming only a dimension leaves that dimension
    // as `element` and gets all its hierarchies.
    const ResolvedConstraints resolved = ResolveConstraints(RESOLVE_HIERARCHY);

    if (GetRefreshFlag()) {
        m_hierarchyList.clear();
        if (!resolved.element) {
            // m_dimensionList is also the list the dimension answer pages over; it serves here as
            // working space, so its earlier content is replaced.
            m_dimensionList.clear();
            GetDimensionList(m_dimensionList);
            // GetHierarchyList adds to the list it is given, which is why m_hierarchyList is
            // cleared once above and not inside the loop.
            for (const BRNSmartPointer<OVRADimension>& dimension : m_dimensionList)
                dimension->GetHierarchyList(m_hierarchyList);
        } else if (resolved.element->GetType() == HIERARCHY_ELEMENT) {
            m_hierarchyList.push_back(resolved.hierarchy);
        } else if (resolved.element->GetType() == DIMENSION_ELEMENT) {
            // An element of dimension type can only come from the dimension step, which has then
            // set resolved.dimension too.
            resolved.dimension->GetHierarchyList(m_hierarchyList);
        }
    }
    static const std::vector<uint32_t> words = {
        OVRAStr::DimensionUniqueNameAttr, OVRAStr::HierarchyUniqueNameAttr, OVRAStr::HierarchyNameAttr,
        OVRAStr::CaptionAttr,             OVRAStr::NetworkAttr,             OVRAStr::RaggedAttr,
        OVRAStr::BalancedAttr,            OVRAStr::ParentChildAttr,         OVRAStr::DefaultMemberAttr,
        OVRAStr::RootMemberAttr,          OVRAStr::DescriptionAttr,         OVRAStr::NotParentChildAttr,
        OVRAStr::CardinalityAttr,         OVRAStr::CodeAttr,                OVRAStr::BusinessKeyAttr,
        OVRAStr::EmptyValueAttr,          OVRAStr::FalseValueAttr,          OVRAStr::HiddenAttr};
    OVRAString value(m_connection);
    ForEachOnPage(m_hierarchyList, [&](const BRNSmartPointer<OVRAHierarchy>& hierarchy) {
        if (!showHidden && hierarchy->IsHidden()) return;
        // The same round trip as for dimensions: the text goes into the shared string,
        // HierarchyValue may replace it, and the result is copied back into the row's text.
        BRNIDOM_Element row = AppendRow(parent, words, [&](uint32_t word, I18NString& text) {
            value = text;
            HierarchyValue(hierarchy, word, value);
            text = static_cast<I18NString&>(value);
        });
        AppendOtherCaptions(row, [&](std::map<I18NString, I18NString>& captions) {
            GetAliasTable()->GetRequestedCaptions(hierarchy, captions);
        });
    });
}

void OVRAMetadataQuery::HierarchyValue(const BRNSmartPointer<OVRAHierarchy>& hierarchy, uint32_t word,
                                       OVRAString& value) {
    switch (word) {
        case OVRAStr::DimensionUniqueNameAttr: hierarchy->Dimension()->GetUniqueName(value); break;
        case OVRAStr::HierarchyUniqueNameAttr: hierarchy->GetUniqueName(value); break;
        case OVRAStr::HierarchyNameAttr: value = hierarchy->GetName(); break;
        case OVRAStr::CaptionAttr: GetAliasTable()->GetRunLocaleCaption(hierarchy, value); break;
        case OVRAStr::NetworkAttr: SetBooleanText(hierarchy->IsNetwork(), value); break;
        case OVRAStr::RaggedAttr: SetBooleanText(hierarchy->IsRagged(), value); break;
        case OVRAStr::BalancedAttr: SetBooleanText(hierarchy->IsBalanced(), value); break;
        case OVRAStr::ParentChildAttr: SetBooleanText(hierarchy->IsParentChild(), value); break;
        case OVRAStr::DefaultMemberAttr: hierarchy->DefaultMember()->GetUniqueName(value); break;
        case OVRAStr::RootMemberAttr: {
            // Decided before the root list is read: a parent-child hierarchy gets the fixed word
            // even if it has a single root, and a name is given only where the first root can
            // stand for all.
            if (hierarchy->IsParentChild() || hierarchy->IsMultiRoot()) {
                value = Text(OVRAStr::MultipleRootsWord);
                break;
            }
            // A hierarchy without roots has no root to name: the value stays empty.
            const std::vector<BRNSmartPointer<OVRAMember>>& roots = hierarchy->GetRootMemberList();
            if (!roots.empty()) roots.front()->GetUniqueName(value);
            break;
        }
        case OVRAStr::DescriptionAttr: hierarchy->GetDescription(value); break;
        // Always the opposite of the ParentChildAttr answer, under a separate word.
        case OVRAStr::NotParentChildAttr: SetBooleanText(!hierarchy->IsParentChild(), value); break;
        case OVRAStr::CardinalityAttr: SetNumberText(hierarchy->GetCardinality(), value); break;
        case OVRAStr::CodeAttr: value = hierarchy->GetHALNCode(); break;
        case OVRAStr::BusinessKeyAttr: hierarchy->GetHALNKey(value); break;
        // This word and the next answer with a constant for every hierarchy; nothing is read from
        // the cube.
        case OVRAStr::EmptyValueAttr: value = Text(OVRAStr::EmptyText); break;
        case OVRAStr::FalseValueAttr: value = Text(OVRAStr::FalseWord); break;
        // HiddenAttr is the one listed word that arrives here, so a new word needs a case of its
        // own.
        default: SetBooleanText(hierarchy->IsHidden(), value); break;
    }
}

// --- level answer ------------------------------------------------------------------------------------------

void OVRAMetadataQuery::AppendListedLevels(OVRAHierarchy& hierarchy) {
    // Both branches add to m_levelList and neither clears it, so a caller can collect the levels
    // of several hierarchies in a row; it has to empty the list once beforehand. The setting
    // decides between the hierarchy's own list, copied whole, and the overload that fills the list
    // itself.
    if (ShowParentChildLevels()) {
        const std::vector<BRNSmartPointer<OVRALevel>>& own = hierarchy.GetLevelList();
        m_levelList.insert(m_levelList.end(), own.begin(), own.end());
        return;
    }
    hierarchy.GetLevelList(m_levelList);
}

void OVRAMetadataQuery::GetLevelMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                         const I18NString& schema, const I18NString& cube) {
    OVRACube& found = *FindCube(catalog, schema, cube);
    const int showHidden = RequestHasHiddenProperty();
    HiddenObjectsScope hidden(found, showHidden);
    // Goes one step further than the hierarchy answer needs: a level number can leave a depth as
    // `element`, which has its own branch below.
    const ResolvedConstraints resolved = ResolveConstraints(RESOLVE_LEVEL_NUMBER);

    if (GetRefreshFlag()) {
        m_levelList.clear();
        // ANY_ELEMENT stands for an absent element, so that the comparisons below need no null
        // check of their own.
        const ElementType type = resolved.element ? resolved.element->GetType() : ANY_ELEMENT;
        if (!resolved.element) {
            m_dimensionList.clear();
            GetDimensionList(m_dimensionList);
            for (const BRNSmartPointer<OVRADimension>& dimension : m_dimensionList) {
                // Cleared for each dimension, because the inner loop walks the whole list.
                // Otherwise, with hierarchy H1 in the first dimension and H2 in the second, the
                // second round would add the levels of H1 again.
                m_hierarchyList.clear();
                dimension->GetHierarchyList(m_hierarchyList);
                for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : m_hierarchyList) AppendListedLevels(*hierarchy);
            }
        } else if (type == LEVEL_ELEMENT) {
            m_levelList.emplace_back(resolved.element->LevelPtr());
        } else if (type == HIERARCHY_ELEMENT) {
            // Goes through AppendListedLevels like the unconstrained case, so a hierarchy shows
            // the same levels whether it was named in the request or reached through its
            // dimension.
            AppendListedLevels(*resolved.element->HierarchyPtr());
        } else if (type == DIMENSION_ELEMENT) {
            m_hierarchyList.clear();
            resolved.element->DimensionPtr()->GetHierarchyList(m_hierarchyList);
            for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : m_hierarchyList) AppendListedLevels(*hierarchy);
        } else if (type == DEPTH_ELEMENT && ShowParentChildLevels()) {
            // A depth is only a number within a hierarchy, so its levels are found by comparing
            // ordinals: depth 2 lists the levels whose Ordinal() is 2. If parent-child levels are
            // not shown, the branch is skipped and the list stays empty.
            OVRADepth& depth = *resolved.element->DepthPtr();
            for (const BRNSmartPointer<OVRALevel>& level : depth.Hierarchy()->GetLevelList())
                if (level->Ordinal() == depth.GetDepth()) m_levelList.push_back(level);
        }
    }
    static const std::vector<uint32_t> words = {
        OVRAStr::DimensionUniqueNameAttr, OVRAStr::HierarchyUniqueNameAttr, OVRAStr::LevelUniqueNameAttr,
        OVRAStr::LevelNameAttr,           OVRAStr::LevelNumberAttr,         OVRAStr::CaptionAttr,
        OVRAStr::LevelTypeAttr,           OVRAStr::LevelFlagAttr,           OVRAStr::DescriptionAttr,
        OVRAStr::CardinalityAttr,         OVRAStr::CodeAttr,                OVRAStr::BusinessKeyAttr,
        OVRAStr::HiddenAttr};
    OVRAString value(m_connection);
    ForEachOnPage(m_levelList, [&](const BRNSmartPointer<OVRALevel>& level) {
        if (!showHidden && level->IsHidden()) return;
        // The returned row is not kept, since levels get no captions for other locales.
        AppendRow(parent, words, [&](uint32_t word, I18NString& text) {
            value = text;
            LevelValue(level, word, value);
            text = static_cast<I18NString&>(value);
        });
    });
}

void OVRAMetadataQuery::LevelValue(const BRNSmartPointer<OVRALevel>& level, uint32_t word, OVRAString& value) {
    switch (word) {
        case OVRAStr::DimensionUniqueNameAttr: level->Dimension()->GetUniqueName(value); break;
        case OVRAStr::HierarchyUniqueNameAttr: level->Hierarchy()->GetUniqueName(value); break;
        case OVRAStr::LevelUniqueNameAttr: level->GetUniqueName(value); break;
        case OVRAStr::LevelNameAttr: value = level->GetName(); break;
        // The same Ordinal() that the depth branch of GetLevelMetadata compares.
        case OVRAStr::LevelNumberAttr: SetNumberText(level->Ordinal(), value); break;
        case OVRAStr::CaptionAttr: level->GetCaption(value); break;
        // Level type and level flag are fixed words, the same for every level.
        case OVRAStr::LevelTypeAttr: value = Text(OVRAStr::LevelTypeWord); break;
        case OVRAStr::LevelFlagAttr: value = Text(OVRAStr::FalseWord); break;
        case OVRAStr::DescriptionAttr: level->GetDescription(value); break;
        case OVRAStr::CardinalityAttr: SetNumberText(level->GetCardinality(), value); break;
        case OVRAStr::CodeAttr: value = level->GetHALNCode(); break;
        case OVRAStr::BusinessKeyAttr: level->GetHALNKey(value); break;
        // Reached by HiddenAttr alone, as in the two other value methods; the word list and these
        // cases must be changed together.
        default: SetBooleanText(level->IsHidden(), value); break;
    }
}
