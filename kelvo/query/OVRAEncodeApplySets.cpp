// The layouts of the set operations of function applications: sets written out, member,
// children and descendant sets with their "all" count, crossjoins and the set algebra
// with their flag words, the selections that carry an inline block (filter, order, top
// and bottom, generate), named sets, and head and tail, which turn the head of a member,
// children or descendant set into that set operation with the head's count.
#include <limits>

#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAApplyFrame.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

using namespace OVRAKindMask;

namespace {

//! The count of a member, children or descendant set that means all of them.
constexpr uint32_t ALL_MEMBERS = 0x7FFFFFFF;

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

}  // namespace

// MemberLayout is asked first and ValueLayout only when this returns false. Each case writes its
// operands, then its own operation word and whatever words belong to it, so nothing may be added
// after a true return except by EncodeApply, which closes the frame.
bool OVRAQuery::ApplyFrame::SetLayout() {
    switch (opcode) {
        case OP_head: case OP_tail: {
            // The kind of the encoded set stays in this local: the application keeps the result
            // kind it got from the operation table.
            uint32_t first = 0;
            if (opcode == OP_head)
                query.EncodeHead(args, first, status, name, F, L);
            else
                query.EncodeTail(args, first, status, name, F, L);
            return true;
        }
        case OP_subset:
            S(0, SET, F);
            V(1, L);
            if (Count() == 3) V(2, L);
            Code(OP_subset);
            // The word tells whether a third value was pushed after the start, so it has to agree
            // with the V(2, L) above.
            Code(Count() == 3 ? 1 : 0);
            return true;
        case OP_set:
            Set();
            return true;
        case OP_memberSet: case OP_childrenSet:
            S(0, opcode == OP_memberSet ? DIMENSION_HIERARCHY_OR_LEVEL : MEMBER, F);
            // The mark is taken after the operand and before the count, so that EncodeHead can cut
            // the code back to here and put its own count in place of ALL_MEMBERS. The count must
            // therefore stay the very next thing written, and the operation word must follow it
            // directly.
            headMark = query.m_program.Size();
            KInteger(ALL_MEMBERS);
            Code(opcode);
            return true;
        case OP_crossJoinSet:
            // Encode resets the flag map it is given, so the flags of one set have to be folded
            // into F before the next set is encoded into L. Setting folded afterwards keeps
            // EncodeApply from deriving them again.
            for (size_t i = 0; i < Count(); ++i) {
                S(i, SET, L);
                Fold();
            }
            folded = true;
            Code(OP_crossJoinSet);
            Code(static_cast<uint32_t>(Count()));
            return true;
        case OP_ascendantSet:
            S(0, MEMBER, F);
            Code(OP_ascendantSet);
            return true;
        case OP_descendantSet:
            DescendantSet();
            return true;
        case OP_filterSet:
            S(0, SET, F);
            Code(OP_filterSet);
            ValueBlock(1, 0);
            return true;
        case OP_orderSet:
            OrderSet();
            return true;
        case OP_hierarchizeSet:
            S(0, SET, F);
            Code(OP_hierarchizeSet);
            Code(Count() >= 2 && IsConstant(Count() - 1) ? query.GetCNInteger(args.back()) : 0);
            return true;
        case OP_topCountSet: case OP_topPercentSet: case OP_topSumSet:
        case OP_bottomCountSet: case OP_bottomPercentSet: case OP_bottomSumSet:
            TopBottom();
            return true;
        case OP_namedSet:
            NamedSet();
            return true;
        case OP_siblingSet:
            S(0, MEMBER, F);
            Code(OP_siblingSet);
            Code(Count() == 1 ? 1 : query.GetCNInteger(args[1]));
            return true;
        case OP_distinctSet:
            S(0, SET, F);
            Code(OP_distinctSet);
            return true;
        case OP_unionSet: case OP_differenceSet: case OP_intersectSet:
            SetAlgebra();
            return true;
        case OP_generateSet: {
            S(0, SET, F);
            I18NString kindWord, text;
            // IsConstant is false for an index past the last argument, so a missing third argument
            // is not read.
            if (IsConstant(2)) ConstantValues(2, kindWord, text);
            const bool all = kindWord == Text(OVRAStr::BooleanKindWord) &&
                             (text == Text(OVRAStr::TrueWord) || text == Text(OVRAStr::AltTrueWord));
            Code(OP_generateSet);
            Code(all ? 1 : 0);
            // The second set goes into an inline block behind the flag word: a length patched by
            // CloseBlock, the code of the set, and a return. Its dimension flags are recorded
            // under the position of the block's first word.
            const uint64_t block = OpenBlock();
            S(1, SET, L);
            CloseBlock(block, &L);
            return true;
        }
        default:
            return false;
    }
}

// Members become tuples of one, so that the union gets only tuples and sets. Two members m1 and m2
// give m1, tuple 1, m2, tuple 1, unionSet 2 1; a single member gives m1, tuple 1, tupleToSet; a
// single set gives the set and unionSet 1 1.
void OVRAQuery::ApplyFrame::Set() {
    if (Count() == 0) {
        Code(OP_emptySet);
        return;
    }
    folded = true;
    const uint32_t first = S(0, MEMBER_SET_OR_TUPLE, F);
    Fold();
    if (first == MEMBER_ELEMENT) {
        Code(OP_tuple);
        Code(1);
    }
    if (Count() == 1 && first != SET_ELEMENT) {
        Code(OP_tupleToSet);
        return;
    }
    for (size_t i = 1; i < Count(); ++i) {
        if (S(i, MEMBER_SET_OR_TUPLE, L) == MEMBER_ELEMENT) {
            Code(OP_tuple);
            Code(1);
        }
        Fold();
    }
    Code(OP_unionSet);
    Code(static_cast<uint32_t>(Count()));
    Code(1);
}

// Union is one operation over all its sets, while the others are written after every set from the
// second on and so work from left to right. Three sets A, B, C give A B C unionSet 3 f, but A B
// differenceSet f C differenceSet f, which is (A - B) - C.
void OVRAQuery::ApplyFrame::SetAlgebra() {
    // A constant last argument is the flag word, not a set.
    size_t sets = Count();
    uint32_t flagWord = 0;
    if (sets >= 2 && IsConstant(sets - 1)) {
        flagWord = static_cast<uint32_t>(query.GetCNInteger(args[sets - 1]));
        --sets;
    }
    folded = true;
    S(0, SET, F);
    for (size_t i = 1; i < sets; ++i) {
        S(i, SET, L);
        Fold();
        if (opcode != OP_unionSet) {
            Code(opcode);
            Code(flagWord);
        }
    }
    if (opcode == OP_unionSet) {
        Code(OP_unionSet);
        Code(static_cast<uint32_t>(sets));
        Code(flagWord);
    }
}

void OVRAQuery::ApplyFrame::DescendantSet() {
    static constexpr const char* kOperation = "OVRAQuery::EncodeApply";
    S(0, MEMBER, F);
    V(1, L, 0, LEVEL_ELEMENT);
    // Same mark as for member and children sets, with one more word behind the operation:
    // EncodeHead reads the flag word at mark + 3 and writes it again, so it must remain a single
    // word.
    headMark = query.m_program.Size();
    KInteger(ALL_MEMBERS);
    Code(OP_descendantSet);
    // The flag words combine bit by bit, so that a word given twice changes nothing.
    uint32_t flags = 0;
    // Runs from the last argument down to index 2, so errors are reported last argument first;
    // with two arguments the body is not entered. Words A and C together give 0x10 | 0x40 = 0x50,
    // and B adds nothing to D, since 0xA0 already holds 0x20.
    for (size_t i = Count(); i-- > 2;) {
        if (!IsConstant(i)) {
            Error(OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::UnknownOptionValueMsg, kOperation);
            continue;
        }
        I18NString kindWord, text;
        ConstantValues(i, kindWord, text);
        if (text == Text(OVRAStr::DescendantFlagWordA))
            flags |= 0x10;
        else if (text == Text(OVRAStr::DescendantFlagWordB))
            flags |= 0x20;
        else if (text == Text(OVRAStr::DescendantFlagWordC))
            flags |= 0x40;
        else if (text == Text(OVRAStr::DescendantFlagWordD))
            flags |= 0xA0;
        else
            Error(OVRAMsg::UNKNOWN_DESCENDANT_FLAG_CODE, OVRAMsg::UnknownDescendantFlagMsg, kOperation, text);
    }
    // With no flag word the result is the same as with word A alone.
    Code(flags == 0 ? 0x10 : flags);
}

// Options may stand in any order from the third argument on; one that is not a constant, or is a
// string other than the order word, is passed over without an error. With no options the code is
// the set, orderSet 1 1 and the block of the sort value.
void OVRAQuery::ApplyFrame::OrderSet() {
    uint32_t hierarchical = 1;
    uint32_t ascending = 1;
    for (size_t i = 2; i < Count(); ++i) {
        if (!IsConstant(i)) continue;
        I18NString kindWord, text;
        ConstantValues(i, kindWord, text);
        if (kindWord == Text(OVRAStr::StringKindWord) && text == Text(OVRAStr::OrderFlagWord))
            hierarchical = 0;
        else if (kindWord == Text(OVRAStr::BooleanKindWord) && text != Text(OVRAStr::TrueWord) &&
                 text != Text(OVRAStr::AltTrueWord))
            ascending = 0;
    }
    S(0, SET, F);
    Code(OP_orderSet);
    Code(hierarchical);
    Code(ascending);
    ValueBlock(1, 0);
}

void OVRAQuery::ApplyFrame::TopBottom() {
    // The selections keep their cached sets for the query's life.
    if (created) created->SetPersistentCache(1);
    uint32_t first = 0;
    // Without a ranking value the top count is just the head of the set, so it shares EncodeHead
    // and can also end up as a member, children or descendant set with a smaller count. Bottom
    // count goes to EncodeTail in the same way.
    if (Count() == 2 && opcode == OP_topCountSet) {
        query.EncodeHead(args, first, status, name, F, L);
        return;
    }
    if (Count() == 2 && opcode == OP_bottomCountSet) {
        query.EncodeTail(args, first, status, name, F, L);
        return;
    }
    S(0, SET, F);
    V(1, L);
    Code(opcode);
    // A missing ranking argument still gets a block, which then queries the current context. Count
    // and ranking value can share L because EncodeValue encodes into a scratch map and merges it,
    // where S would reset L.
    ValueBlock(2, 0);
}

void OVRAQuery::ApplyFrame::NamedSet() {
    if (IsConstant(0)) {
        I18NString kindWord, text;
        ConstantValues(0, kindWord, text);
        if (kindWord == Text(OVRAStr::StringKindWord)) {
            // The frame's own kind is passed, so what EncodeNamedSet stores there is what
            // EncodeApply returns and Encode checks against the caller's mask.
            query.EncodeNamedSet(text, kind);
            return;
        }
    }
    Error(OVRAMsg::NAMED_SET_ARGUMENT_CODE, OVRAMsg::NamedSetArgumentMsg, "OVRAQuery::Encode()");
    // Kind 0 makes Encode skip its result-kind check, so the error is not followed by a second
    // one.
    kind = 0;
}

// --- head and tail ---------------------------------------------------------------------------------

void OVRAQuery::EncodeHead(std::vector<OVRAQueryElement>& arguments, uint32_t& kind, uint32_t& status,
                           const I18NString&, OVRAQueryDimFlag& flags, OVRAQueryDimFlag& latest) {
    // If the set ends in a marked "all" count, that count is replaced and the set's own operation
    // written again, so the whole set need not be built first. Head of a member set with count 5
    // turns "d, integer all, memberSet" into "d, integer 5, memberSet". Any other set is followed
    // by the count and OP_head.
    static constexpr const char* kOperation = "OVRAQuery::EncodeHead";
    const uint64_t start = m_program.Size();
    // Cleared so that a mark found below comes from an application encoded during this call; an
    // argument that is refused or is no application might not write it.
    m_headMark = 0;
    kind = 0;
    Encode(arguments[0], kind, SET, status, flags, 0);

    // Only the mark of the first argument's own application counts, and only inside its code.
    uint64_t mark = m_headMark;
    I18NString argumentName;
    GetBaseName(arguments[0].element, argumentName);
    // An element of another kind may hold applications that left a mark of their own, hence the
    // test of the name. The last test ensures that the operation word at mark + 2 exists.
    if (argumentName != Text(OVRAStr::ApplyElement) || mark < start || mark + 2 >= m_program.Size()) mark = 0;

    uint32_t operation = OP_head;
    uint32_t flagWord = 0;
    if (mark) {
        if (m_program[mark] != OP_integer) OVRA_INTERNAL_ERROR(kOperation);
        operation = m_program[mark + 2];
        if (operation != OP_memberSet && operation != OP_childrenSet && operation != OP_descendantSet)
            OVRA_INTERNAL_ERROR(kOperation);
        uint64_t end = mark + 3;
        if (operation == OP_descendantSet) {
            if (end >= m_program.Size()) OVRA_INTERNAL_ERROR(kOperation);
            flagWord = m_program[end++];
        }
        // Behind the operation there may be nothing, or only the two words constantValue and id
        // that close a constant expression. Cutting anything else away would lose code, so it is
        // an internal error.
        const bool closesExpression = end + 2 == m_program.Size() && m_program[end] == OP_constantValue;
        if (end != m_program.Size() && !closesExpression) OVRA_INTERNAL_ERROR(kOperation);
        m_program.CutBack(mark);
        if (m_program[start] == OP_constantExp) {
            // The argument was a constant expression whose close is gone: its opening
            // becomes a jump over the word that follows it.
            std::vector<uint32_t> body;
            BRN_GUARDED(body.reserve(m_program.Size() - start - 3));
            for (uint64_t p = start + 3; p < m_program.Size(); ++p) body.push_back(m_program[p]);
            // Opening and replacement are both three words long, so the body returns to its old
            // positions. With start 10 and mark 15, words 13 and 14 are saved, the jump fills 10
            // to 12, and the body lands on 13 and 14 again.
            m_program.CutBack(start);
            AddCode(OP_jmp);
            AddCode(1);
            AddCode(0);
            for (uint32_t word : body) AddCode(word);
        }
    }
    // Must come after the cut, so that the new count stands exactly where the old one was.
    EncodeSelectionCount(arguments, status, latest);
    AddCode(operation);
    if (operation == OP_descendantSet) AddCode(flagWord);
}

void OVRAQuery::EncodeTail(std::vector<OVRAQueryElement>& arguments, uint32_t& kind, uint32_t& status,
                           const I18NString&, OVRAQueryDimFlag& flags, OVRAQueryDimFlag& latest) {
    // There is no short form here: the mark is not looked at, and the set is encoded whole before
    // its count.
    kind = 0;
    Encode(arguments[0], kind, SET, status, flags, 0);
    EncodeSelectionCount(arguments, status, latest);
    AddCode(OP_tail);
}

void OVRAQuery::EncodeSelectionCount(std::vector<OVRAQueryElement>& arguments, uint32_t& status,
                                     OVRAQueryDimFlag& latest) {
    // Leaves one value on top of the set or its operand; without a second argument the count is 1.
    if (arguments.size() >= 2) {
        EncodeValue(arguments[1], 0, status, latest, 0);
        return;
    }
    AddCode(OP_integer);
    AddCode(AddQueryElement(BRNSmartPointer<OVRAResult>(NewIntegerResult(1))));
}
