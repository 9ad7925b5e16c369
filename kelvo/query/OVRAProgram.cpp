// The query program's words: appending, patching length words, cutting off run fragments,
// and the dump that prints instructions as the OpcodeTable lays them out.
#include "query/OVRAProgram.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAOperationTables.h"

OVRAProgram::OVRAProgram() { AddCode(0); }

void OVRAProgram::AddCode(uint32_t word) { BRN_GUARDED(m_words.push_back(word)); }

void OVRAProgram::PatchJump(uint64_t position) {
    // Position 0 is word 0, never a length word.
    if (position == 0 || position >= Size()) OVRA_INTERNAL_ERROR("OVRAProgram::PatchJump");
    uint64_t length = Size() - position - 1;
    if (length > std::numeric_limits<uint32_t>::max()) OVRA_INTERNAL_ERROR("OVRAProgram::PatchJump");
    m_words[position] = static_cast<uint32_t>(length);
}

void OVRAProgram::CutBack(uint64_t position) {
    if (position == 0 || position > Size()) OVRA_INTERNAL_ERROR("OVRAProgram::CutBack");
    m_words.resize(position);
}

uint64_t OVRAProgram::DumpInstruction(uint64_t position, std::string& out) const {
    if (position >= Size()) OVRA_INTERNAL_ERROR("OVRAProgram::DumpInstruction");
    uint32_t code = m_words[position];
    uint64_t words = code < OPCODE_COUNT ? OpcodeTable[code].words : 0;
    // A program cut short prints what it has rather than read beyond its end.
    uint64_t end = std::min(position + 1 + words, Size());
    return brnGuarded(BRN_HERE, [&] {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%3" PRIu64 ": ", position);
        out += buffer;
        if (code < OPCODE_COUNT) {
            out += OpcodeTable[code].mnemonic;
        } else {
            std::snprintf(buffer, sizeof buffer, "OP %" PRIu32, code);
            out += buffer;
        }
        for (uint64_t p = position + 1; p < end; ++p) {
            std::snprintf(buffer, sizeof buffer, " %" PRIu32, m_words[p]);
            out += buffer;
        }
        out += '\n';
        return end;
    });
}

std::string OVRAProgram::Dump(const I18NString& kind, const I18NString& name, uint64_t start) const {
    std::string out;
    BRN_GUARDED(([&] {  // appended piece by piece: GCC 12 misreads "\n" + string as overlapping copies
        out.append("\n").append(kind.toUtf8()).append("/").append(name.toUtf8()).append(":\n");
    }()));
    for (uint64_t p = start; p < Size();) p = DumpInstruction(p, out);
    return out;
}
