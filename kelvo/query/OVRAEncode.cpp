// The expression encoder's dispatch: every expression element of a request goes through
// Encode, which hands it to the encoding of its kind (cube items here, constants,
// piecewise expressions and function applications in files of their own), records where
// its code starts and ends and checks its result kind against what the caller accepts.
// Also here: references to cube items by unique name, arguments turned into values, the
// pool of scratch flag maps and the encoder state a request starts from.
//
// Errors of the request are reported through QueryError and encoding goes on, so one
// request reports all its errors; the code left behind is never run. One definition may
// nest expressions MAX_NESTING deep and take MAX_DEFINITION_WORDS words: beyond either it
// is reported once and the rest of it is not encoded, so no request can exhaust the stack
// or memory through the encoder.

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMacro.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWXMLUtil.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! Kind masks of the encoder.
constexpr uint32_t ANY_EXPRESSION_MASK = 0xDE;
constexpr uint32_t VALUE_ARGUMENT_MASK = 0x1D0;
constexpr uint32_t ANY_OBJECT_NAME_MASK = 30;

//! The word a result-kind error names the kind by.
const I18NString& KindWord(uint32_t kind) {
    switch (kind) {
        case DIMENSION_ELEMENT: return GetOpName(OP_dimension);
        case HIERARCHY_ELEMENT: return GetOpName(OP_hierarchy);
        case LEVEL_ELEMENT: return GetOpName(OP_level);
        case MEMBER_ELEMENT: return text(OVRAStr::BehaviourMemberKindWord);
        case SET_ELEMENT: return GetOpName(OP_set);
        case RESULT_ELEMENT: return text(OVRAStr::ValueAttr);
        case TUPLE_ELEMENT: return GetOpName(OP_tuple);
        default: OVRA_INTERNAL_ERROR("OVRAQuery::Encode");
    }
}

//! The push operation of a constant value of `type`; another type is the internal error.
uint32_t PushOperation(BRNDBDatatype type, const char* operation) {
    switch (type) {
        case BRNDB_STRING: return OP_string;
        case BRNDB_SCALED_INTEGER: return OP_integer;
        case BRNDB_DOUBLE: return OP_float;
        default: OVRA_INTERNAL_ERROR(operation);
    }
}

//! Sets the mark of every entry to !P.
void MarkAllNotP(OVRAQueryDimFlag& flags) {
    for (OVRAQueryDimFlagDetail& entry : flags.Entries()) entry.mark = DIM_FLAG_NOT_P;
}

}  // namespace

// --- scratch flag maps and the encoder's state ------------------------------------------------------

OVRAQuery::ScratchFlags::ScratchFlags(OVRAQuery& query) : m_query(query) {
    OVRAEncoderState& state = query.m_encoder;
    const uint32_t units = query.GetDependencyUnitCount();
    if (state.flagPoolUsed == state.flagPool.size())
        BRN_GUARDED(state.flagPool.push_back(std::make_unique<OVRAQueryDimFlag>(&query)));
    std::unique_ptr<OVRAQueryDimFlag>& lent = state.flagPool[state.flagPoolUsed];
    // A map made for another cube or mode is made again at the current size.
    if (lent->Size() != units) lent = BRN_GUARDED(std::make_unique<OVRAQueryDimFlag>(&query));
    lent->Reset();
    m_flags = lent.get();
    ++state.flagPoolUsed;
}

void OVRAQuery::ResetEncoderState() {
    BRNSmartPointer<OVRADimension> time = std::move(m_encoder.timeDimension);
    const bool searched = m_encoder.timeSearched;
    std::vector<std::unique_ptr<OVRAQueryDimFlag>> pool = std::move(m_encoder.flagPool);
    m_encoder = OVRAEncoderState();
    m_encoder.timeDimension = std::move(time);
    m_encoder.timeSearched = searched;
    m_encoder.flagPool = std::move(pool);
}

void OVRAQuery::StartMeasureCollection() {
    m_encoder.currencyCollect = 1;
    m_encoder.unitCollect = 1;
    m_encoder.currencyTaken = false;
    m_encoder.unitTaken = false;
    SetMeasureCodes(0, 0);
}

std::pair<size_t, uint32_t> OVRAQuery::ReportMark() const {
    return {m_messages.size(), m_messages.empty() ? 0 : m_messages.back().repeatCount};
}

bool OVRAQuery::ErrorRecordedSince(const std::pair<size_t, uint32_t>& mark) const {
    const auto [size, repeats] = mark;
    for (size_t i = size; i < m_messages.size(); ++i)
        if (m_messages[i].severity != 0) return true;
    // An identical report only counts up the record that was last.
    return size > 0 && size <= m_messages.size() && m_messages[size - 1].repeatCount != repeats &&
           m_messages[size - 1].severity != 0;
}

// --- the dispatch -------------------------------------------------------------------------------------

void OVRAQuery::Encode(OVRAQueryElement& element, uint32_t& kind, uint32_t mask, uint32_t& status,
                       OVRAQueryDimFlag& flags, uint32_t cellQueryFlag) {
    element.codeStart = m_program.Size();
    CheckCancel("OVRAQuery::Encode");
    I18NString name;
    GetBaseName(element.element, name);
    ElementPathScope path(*this, element);
    flags.Reset();
    kind = 0;

    // Depth 0 is the top of a definition: its limits start afresh.
    OVRAEncoderState& state = m_encoder;
    if (state.depth == 0) {
        state.definitionStart = element.codeStart;
        state.limitReported = false;
    }
    struct DepthScope {
        uint32_t& depth;
        ~DepthScope() { --depth; }
    } depthScope{++state.depth};

    I18NString operationName;
    if (!state.limitReported &&
        (state.depth > OVRAEncoderState::MAX_NESTING ||
         element.codeStart - state.definitionStart > OVRAEncoderState::MAX_DEFINITION_WORDS)) {
        QueryError(OVRAMsg::EVALUATION_DEPTH_CODE, OVRAMsg::EvaluationDepthMsg, "OVRAQuery::Encode", name);
        status = 0;
        state.limitReported = true;
    }
    if (!state.limitReported) {
        if (name == text(OVRAStr::CubeItemElement))
            kind = EncodeCI(element, mask, status, flags);
        else if (name == text(OVRAStr::ConstantElement))
            kind = EncodeCN(element, flags);
        else if (name == text(OVRAStr::PiecewiseElement))
            kind = EncodePiecewise(element, mask, status, flags, cellQueryFlag);
        else if (name == text(OVRAStr::ApplyElement))
            kind = EncodeApply(element, operationName, mask, status, flags, cellQueryFlag);
        else
            EncodeUnexpected(element, name, status);
    }

    element.codeEnd = m_program.Size();
    element.kind = kind;
    if (kind == 5) OVRA_INTERNAL_ERROR("OVRAQuery::Encode");
    if (kind != 0 && !((mask >> kind) & 1u)) {
        QueryError(OVRAMsg::RESULT_KIND_CODE, OVRAMsg::ResultKindMsg, "OVRAQuery::Encode",
                   operationName.empty() ? name : operationName, 0, KindWord(kind), 1);
        kind = 0;
    }
}

void OVRAQuery::EncodeUnexpected(OVRAQueryElement& element, const I18NString& name, uint32_t& status) {
    // An operation met among the children of a faulty element was reported with it.
    if (status == 0 && FindElementOp(name)) return;
    QueryError(OVRAMsg::UNEXPECTED_ELEMENT_CODE, OVRAMsg::UnexpectedElementMsg, "OVRAQuery::Encode", name);
    status = 0;
    std::vector<OVRAQueryElement> children;
    GetChildElements(element.element, children);
    ScratchFlags scratch(*this);
    for (OVRAQueryElement& child : children) {
        uint32_t childKind = 0;
        Encode(child, childKind, ANY_EXPRESSION_MASK, status, *scratch, 0);
    }
}

// --- cube-item references -------------------------------------------------------------------------------

int OVRAQuery::GetInaccessibleBehaviourFromCI(const BRNIDOM_Element& element, int& behaviour) {
    if (HXWXMLUtil::GetName(element) != text(OVRAStr::CubeItemElement))
        OVRA_INTERNAL_ERROR("OVRAQuery::GetInaccessibleBehaviourFromCI");
    const I18NString word = element.getAttribute(text(OVRAStr::InaccessibleBehaviourAttr));
    if (word == text(OVRAStr::InaccessibleBehaviourWord1))
        behaviour = 1;
    else if (word == text(OVRAStr::InaccessibleBehaviourWord2))
        behaviour = 2;
    else if (word == text(OVRAStr::InaccessibleBehaviourWord3))
        behaviour = 3;
    else
        behaviour = 0;
    return 1;
}

uint32_t OVRAQuery::EncodeCI(OVRAQueryElement& element, uint32_t mask, uint32_t& status, OVRAQueryDimFlag& flags) {
    if (!m_cube) OVRA_INTERNAL_ERROR("OVRAQuery::EncodeCI");
    I18NString kindWord;
    I18NString uniqueName;
    GetCIValues(element.element, kindWord, uniqueName);

    // The path shows the kind word of the reference being encoded; it is kept in the
    // encoder's state since path records do not own their texts.
    OVRAQueryElement* pathEntry = m_elementPath.empty() ? nullptr : &m_elementPath.back();
    m_encoder.pathKindWord = kindWord;
    if (pathEntry) pathEntry->attrValue = &m_encoder.pathKindWord;

    int behaviour = 0;
    uint32_t nameMask = 0;
    if (kindWord == text(OVRAStr::BehaviourMemberKindWord)) {
        nameMask = 1u << MEMBER_ELEMENT;
        GetInaccessibleBehaviourFromCI(element.element, behaviour);
    } else if (kindWord == text(OVRAStr::MemberKindWord) || kindWord == text(OVRAStr::AltMemberKindWord)) {
        nameMask = 1u << MEMBER_ELEMENT;
    } else if (kindWord == text(OVRAStr::LevelKindWord)) {
        nameMask = 1u << LEVEL_ELEMENT;
    } else if (kindWord == text(OVRAStr::HierarchyKindWord)) {
        nameMask = 1u << HIERARCHY_ELEMENT;
    } else if (kindWord == text(OVRAStr::DimensionKindWord)) {
        nameMask = 1u << DIMENSION_ELEMENT;
    } else if (kindWord == text(OVRAStr::NamedObjectKindWord)) {
        // A named set of the cube first, then a macro, then any object of that name.
        if (m_cube->GetNamedSet(uniqueName)) {
            uint32_t kind = SET_ELEMENT;
            EncodeNamedSet(uniqueName, kind);
            m_encoder.nonArithmeticMark = 1;
            return kind;
        }
        if (OVRAMacro* macro = m_cube->GetMacro(uniqueName)) {
            BRNSmartPointer<OVRAResult> value;
            macro->GetValue(value);
            if (!value || value->GetState() != RESULT_OK) {
                QueryError(OVRAMsg::INVALID_CONSTANT_CODE, OVRAMsg::InvalidConstantMsg, "OVRAQuery::CN()", uniqueName);
                status = 0;
                return 0;
            }
            AddCode(PushOperation(value->GetResultType(), "OVRAQuery::EncodeCI"));
            AddCode(AddQueryElement(value));
            return RESULT_ELEMENT;
        }
        nameMask = ANY_OBJECT_NAME_MASK;
    } else {
        QueryError(OVRAMsg::CUBE_ITEM_KIND_CODE, OVRAMsg::CubeItemKindMsg, "OVRAQuery::EncodeCI", kindWord);
        status = 0;
        if (pathEntry) pathEntry->attrName = &text(OVRAStr::KindAttr);
        return 0;
    }

    if (mask != 1) {
        nameMask &= mask;
        if (!nameMask) {
            QueryError(OVRAMsg::CUBE_ITEM_KIND_CODE, OVRAMsg::CubeItemKindMsg, "OVRAQuery::Encode()", kindWord);
            status = 0;
            return 0;
        }
    }

    BRNSmartPointer<OVRAElement> found;
    const auto mark = ReportMark();
    {
        OVRATimer::Scope timed(this, OVRATimer::PARSE_UNIQUE_NAME);
        m_cube->ParseUniqueName(found, nameMask, uniqueName, 0, behaviour);
    }
    if (!found) {
        // The adapter reports the names it does not know; one it passed over silently
        // would leave the expression without its operand.
        if (!ErrorRecordedSince(mark))
            QueryError(OVRAMsg::INVALID_CONSTANT_CODE, OVRAMsg::InvalidConstantMsg, "OVRAQuery::Encode", uniqueName);
        status = 0;
        return 0;
    }

    uint32_t kind = 0;
    const ElementType type = found->GetType();
    switch (type) {
        case DIMENSION_ELEMENT: {
            AddCode(OP_dimensionElement);
            AddCode(AddQueryElement(found));
            if (!found->DimensionPtr()->IsMeasure()) m_encoder.nonArithmeticMark = 1;
            kind = DIMENSION_ELEMENT;
            break;
        }
        case HIERARCHY_ELEMENT:
        case LEVEL_ELEMENT:
        case MEMBER_ELEMENT: {
            BRNSmartPointer<OVRADimension> dimension =
                type == HIERARCHY_ELEMENT ? found->HierarchyPtr()->Dimension()
                : type == LEVEL_ELEMENT   ? found->LevelPtr()->Dimension()
                                          : found->MemberPtr()->Dimension();
            if (!IsMultiHierPerDimSupportOn() && !HierarchyEncoded(found)) {
                QueryError(OVRAMsg::HIERARCHY_CONFLICT_CODE, OVRAMsg::HierarchyConflictMsg, "OVRAQuery::EncodeCI",
                           dimension ? dimension->GetName() : I18NString());
                status = 0;
            }
            AddCode(type == HIERARCHY_ELEMENT ? OP_hierarchyElement
                    : type == LEVEL_ELEMENT   ? OP_levelElement
                                              : OP_memberElement);
            AddCode(AddQueryElement(found));
            const bool measures = dimension && dimension->IsMeasure();
            if (!measures) m_encoder.nonArithmeticMark = 1;
            if (type == MEMBER_ELEMENT) {
                BRNSmartPointer<OVRAMember> member = found->MemberPtr();
                if (measures) CollectMeasure(*member);
                NoteExplicitMember(member);
                if (!measures && dimension && member->IsEqual(dimension->DefaultMember()))
                    AddReferencedDimension(dimension);
            }
            kind = type;
            break;
        }
        default:
            return 0;
    }
    SetFlag(found.get(), DIM_FLAG_D, DIM_FLAG_P, flags);
    return kind;
}

void OVRAQuery::CollectMeasure(OVRAMember& member) {
    OVRAMeasure* measure = member.GetMeasure();
    if (!measure) return;
    // The first measure's code stays; a different one later means the member has none.
    auto collect = [](uint32_t& collecting, bool& taken, uint32_t& stored, uint32_t id) {
        if (!collecting) return;
        if (!taken) {
            taken = true;
            stored = id;
        } else if (stored != id) {
            collecting = 0;
            stored = 0;
        }
    };
    collect(m_encoder.currencyCollect, m_encoder.currencyTaken, m_currencyCodeId, measure->GetCurrencyCodeId());
    collect(m_encoder.unitCollect, m_encoder.unitTaken, m_unitOfMeasureId, measure->GetUnitOfMeasureId());
    if (member.IsCalculated()) m_encoder.nonArithmeticMark = 1;
}

void OVRAQuery::NoteExplicitMember(const BRNSmartPointer<OVRAMember>& member) {
    std::vector<BRNSmartPointer<OVRAMember>>& list = GetExplicitMemberCache();
    std::unordered_set<const OVRAMember*>& seen = m_encoder.explicitMembers;
    // The list is the adapter's to replace or empty: the index follows it when they part.
    if (seen.size() != list.size()) {
        seen.clear();
        for (const BRNSmartPointer<OVRAMember>& listed : list) BRN_GUARDED(seen.insert(listed.get()));
    }
    if (!BRN_GUARDED(seen.insert(member.get())).second) return;
    try {
        BRN_GUARDED(list.push_back(member));
    } catch (...) {
        seen.erase(member.get());  // the list could not take it, so the index must not have it
        throw;
    }
}

// --- arguments that must give a value ---------------------------------------------------------------------

uint64_t OVRAQuery::EncodeValue(OVRAQueryElement& element, uint32_t expectedKind, uint32_t& status,
                                OVRAQueryDimFlag& flags, uint32_t cellQueryFlag) {
    const uint64_t start = m_program.Size();
    ScratchFlags scratch(*this);
    uint32_t kind = 0;
    Encode(element, kind, (1u << expectedKind) | VALUE_ARGUMENT_MASK, status, *scratch, cellQueryFlag);
    switch (kind) {
        case DIMENSION_ELEMENT:
        case HIERARCHY_ELEMENT:
        case LEVEL_ELEMENT:
            if (kind != expectedKind) OVRA_INTERNAL_ERROR("OVRAQuery::EncodeValue");
            return start;
        case MEMBER_ELEMENT:
            AddCode(OP_queryElement);
            AddCode(cellQueryFlag);
            break;
        case SET_ELEMENT:
        case TUPLE_ELEMENT:
            AddCode(OP_querySet);
            AddCode(cellQueryFlag);
            break;
        case 0:
        case RESULT_ELEMENT:
            break;
        default:
            OVRA_INTERNAL_ERROR("OVRAQuery::EncodeValue");
    }
    MergeValueDimFlags(flags, *scratch);
    MarkAllNotP(flags);
    return start;
}
