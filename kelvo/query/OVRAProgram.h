// OVRAProgram: the words of a query program. The encoder appends operation codes with their
// inline words, patches length words once it knows where a jump, block or constant
// expression ends, and cuts off the fragments that have been run; the interpreter reads the
// words by position. Positions are 64-bit; position 0 holds word 0, so a stored position of
// 0 can mean "no position" and no instruction starts there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/I18NString.h"

//! The process-wide level of the program trace: at 1 or more each compiled definition's code
//! is printed. Nothing in the toolkit raises it.
inline int OVRACodeTraceLevel = 0;

//! A growable array of 32-bit program words, never empty.
class OVRAProgram {
public:
    //! A program that holds word 0 only.
    OVRAProgram();

    //! Appends one word.
    void AddCode(uint32_t word);

    //! Writes into the length word at `position` the length that makes the construct it
    //! opens end at the current end of the program (size - position - 1).
    void PatchJump(uint64_t position);

    //! Cuts the program back to `position`, the start of a fragment that has been run.
    void CutBack(uint64_t position);

    //! The number of words.
    uint64_t Size() const { return m_words.size(); }

    //! The word at `position`, which must be below Size(); unchecked, as the interpreter reads
    //! one word per step.
    uint32_t operator[](uint64_t position) const { return m_words[position]; }

    //! Appends to `out` the dump line of the instruction at `position` (position, mnemonic,
    //! inline words) and answers the position after it. A word that is no operation code
    //! is printed as "OP" and its value, and takes one word.
    uint64_t DumpInstruction(uint64_t position, std::string& out) const;

    //! The dump of every instruction from `start` to the end, under a "kind/name:" heading.
    std::string Dump(const I18NString& kind, const I18NString& name, uint64_t start) const;

private:
    std::vector<uint32_t> m_words;
};
