// OVRAQuery::ApplyFrame: the state of one function application while the encoder writes
// it, shared by the files that hold the layouts of the operation families. It holds the
// arguments, the application's flag map F (the caller's) and its scratch map L, the
// cell-query flag, and what the layout tells the frame around it: the result kind, whether
// the argument flags were already folded into F, where a head count may go, and whether
// the application stops at once. Its helpers write the pieces every layout is made of:
// an argument as a set, member or value, an integer constant, an inline block.
//
// The frame lives on the stack of OVRAQuery::EncodeApply and refers to the query; it is
// used by one encoding at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "query/OVRAQueryElement.h"

class OVRAConstantExpression;
class OVRAResult;

//! The kind masks the layouts encode their arguments with: bit k for result kind k.
namespace OVRAKindMask {
inline constexpr uint32_t HIERARCHY = 0x4;
inline constexpr uint32_t DIMENSION_OR_HIERARCHY = 0x6;
inline constexpr uint32_t LEVEL = 0x8;
inline constexpr uint32_t HIERARCHY_OR_LEVEL = 0xC;
inline constexpr uint32_t DIMENSION_HIERARCHY_OR_LEVEL = 0xE;
inline constexpr uint32_t MEMBER = 0x10;
inline constexpr uint32_t LEVEL_OR_MEMBER = 0x18;
inline constexpr uint32_t HIERARCHY_LEVEL_OR_MEMBER = 0x1C;
inline constexpr uint32_t SET = 0x40;
inline constexpr uint32_t SET_OR_TUPLE = 0x140;
inline constexpr uint32_t MEMBER_SET_OR_TUPLE = 0x150;
inline constexpr uint32_t ANY_BUT_TUPLE = 0xDE;  //!< dimension, hierarchy, level, member, set or value
}  // namespace OVRAKindMask

struct OVRAQuery::ApplyFrame {
    ApplyFrame(OVRAQuery& query, const I18NString& name, uint32_t opcode, uint32_t kind, uint32_t& status,
               OVRAQueryDimFlag& flags, uint32_t cellQueryFlag, std::vector<OVRAQueryElement>& arguments)
        : query(query), name(name), opcode(opcode), kind(kind), status(status), F(flags), latest(query),
          L(*latest), w(cellQueryFlag), args(arguments) {}

    OVRAQuery& query;
    const I18NString& name;   //!< the operation's element name
    const uint32_t opcode;    //!< the operation's code
    uint32_t kind;            //!< the result kind, the row's unless the layout says otherwise
    uint32_t& status;         //!< the definition's encoder status word
    OVRAQueryDimFlag& F;      //!< the application's flags, the caller's map
    ScratchFlags latest;      //!< lends L from the query's pool
    OVRAQueryDimFlag& L;      //!< the flags of the latest arguments
    const uint32_t w;         //!< the cell-query flag
    std::vector<OVRAQueryElement>& args;
    OVRAConstantExpression* created = nullptr;  //!< the constant expression this application made
    bool folded = false;      //!< the layout folded the argument flags into F itself
    bool abandoned = false;   //!< the layout ended the application: no flags, no frame close
    uint64_t headMark = 0;    //!< where a head's count may replace this set's "all" count

    //! The number of arguments.
    size_t Count() const { return args.size(); }
    //! Appends one word.
    void Code(uint32_t word) { query.AddCode(word); }
    //! Argument `i` (from 0) through Encode with `mask` into `flags`; its result kind.
    uint32_t S(size_t i, uint32_t mask, OVRAQueryDimFlag& flags);
    //! Argument `i` as a value of `expected` kind (0, or 3 for a level or a distance), its
    //! flags merged into `flags`, with the cell-query flag `cellQueryFlag`.
    void V(size_t i, OVRAQueryDimFlag& flags, uint32_t cellQueryFlag = 0, uint32_t expected = 0);
    //! 126 and the query-element index of `value`.
    void K(BRNSmartPointer<OVRAResult> value);
    //! 126 and the index of a new integer result `value`.
    void KInteger(uint32_t value);
    //! Combines L into F by the operation's rules and resets L.
    void Fold();
    //! Writes a block's length placeholder; answers its position.
    uint64_t OpenBlock();
    //! Closes the block opened at `lengthPosition` with 140 and patches its length; with
    //! `flags`, records them for the block's first word.
    void CloseBlock(uint64_t lengthPosition, const OVRAQueryDimFlag* flags);
    //! A block holding argument `i` as a value with `cellQueryFlag`, its flags in L; with
    //! `i` past the arguments, a block reading the current cell (132) that records nothing.
    void ValueBlock(size_t i, uint32_t cellQueryFlag);
    //! 1 when argument `i` exists and is a constant element.
    bool IsConstant(size_t i) const;
    //! The kind word and text of the constant argument `i`.
    void ConstantValues(size_t i, I18NString& kindWord, I18NString& text) const;
    //! Reports an error of the application and clears the status word.
    void Error(long code, uint32_t message, const char* operationName, const I18NString& text1 = I18NString(),
               int number = 0);

    //! The layouts of the operation families; each answers false for a code not its own.
    bool MemberLayout();
    bool SetLayout();
    bool ValueLayout();

private:
    // The parts of layouts that take more than a row.
    void ParallelPeriod();
    void OpeningClosingPeriod();
    void PeriodsToDate();
    void Set();
    void SetAlgebra();
    void DescendantSet();
    void OrderSet();
    void TopBottom();
    void NamedSet();
    void Aggregation();
    void CoalesceEmpty();
    void PropertyValue();
    void Expression();
};
