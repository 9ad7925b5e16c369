// The helpers of VOSKUtils. Element searches go through the DOM library's walk, which
// needs no recursion; the keyword map is a fixed table of the request vocabulary; dumps
// are written with POSIX calls so that a planted symbolic link is refused.
#include "util/VOSKUtils.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <filesystem>
#include <sstream>
#include <string>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

#include "core/BRNThrowable.h"
#include "core/BRNUtCrc32.h"
#include "host/TRZLogger.h"
#include "util/VOSKI18Nres.h"

namespace {

// String-table ids of the vocabulary the readers below use.
constexpr uint32_t kValueAttr = 394;  // the value attribute of options and settings
constexpr uint32_t kTrueWord = 669;   // the true word of requests

// The walk hands its elements to the predicate and stops at the first it accepts; a null element
// comes back when none matches. Depth 0 sets no limit, while 1 stays with the direct children. The
// start node itself isn't excluded here, unlike in GetChildElementsByTagName.
BRNIDOM_Element firstNamed(const BRNIDOM_Node& node, const I18NString& name, unsigned depth = 0) {
    return BRNIDOM_Helper::findElement(node, depth,
                                       [&](const BRNIDOM_Element& e) { return BRNIDOM_Helper::matchesName(e, name); });
}

}  // namespace

// --- texts -------------------------------------------------------------------------------

uint32_t VOSKUtils::GetStringCrc(const I18NString& text) {
    // The checksum covers the UTF-16 units with the low byte first, whatever the machine's byte
    // order, so equal texts give equal numbers on every platform. "A" (U+0041) is fed in as the
    // bytes 41 00. A little-endian machine already holds the units that way and needs no copy.
    const std::u16string& units = text.units();
    if constexpr (std::endian::native == std::endian::little) {
        return BRNUtCrc32::crc32(0, units.data(), units.size() * 2);
    } else {
        std::string bytes;
        bytes.reserve(units.size() * 2);
        for (char16_t u : units) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
        return BRNUtCrc32::crc32(0, bytes.data(), bytes.size());
    }
}

// An empty piece matches every text, here and in StringEndsWith; the comparison is by exact units,
// so case counts.
int VOSKUtils::StringStartsWith(const I18NString& text, const I18NString& piece) {
    return text.units().starts_with(piece.units()) ? 1 : 0;
}

int VOSKUtils::StringEndsWith(const I18NString& text, const I18NString& piece) {
    return text.units().ends_with(piece.units()) ? 1 : 0;
}

// --- element searches --------------------------------------------------------------------

size_t VOSKUtils::GetChildElementsByTagName(const BRNIDOM_Node& node, const I18NString& name,
                                            std::vector<BRNIDOM_Element>& elements, int deep) {
    // Matches are appended and earlier contents of the vector stay, so the answer is the growth,
    // not the size.
    const size_t before = elements.size();
    BRNIDOM_Helper::findElement(node, deep ? 0 : 1, [&](const BRNIDOM_Element& e) {
        if (e != node && BRNIDOM_Helper::matchesName(e, name)) elements.push_back(e);
        // Refusing every element keeps the walk going to the end; the predicate serves as a
        // visitor and the search's own result is dropped.
        return false;
    });
    return elements.size() - before;
}

BRNIDOM_Element VOSKUtils::findFirstElementNS(const BRNIDOM_Node& node, const I18NString& namespaceURI,
                                              const I18NString& localName) {
    // Both parts must be equal, so the prefix used in the document plays no role.
    return BRNIDOM_Helper::findElement(node, 0, [&](const BRNIDOM_Element& e) {
        return e.getLocalName() == localName && e.getNamespaceURI() == namespaceURI;
    });
}

int VOSKUtils::FindFirstElement(const BRNIDOM_Node& node, const I18NString& name, BRNIDOM_Element& found, int depth) {
    // The output is overwritten even when nothing is found, and is then null. A zero or negative
    // depth searches all levels.
    found = firstNamed(node, name, depth > 0 ? static_cast<unsigned>(depth) : 0);
    return found.isNull() ? 0 : 1;
}

// --- the request vocabulary --------------------------------------------------------------

const I18NString* VOSKUtils::GetMDXKeywordFromMap(int32_t elementId) {
    // Request elements of the operators, functions and aggregations whose results the
    // formatting rules resolve, by the string-table id of the element name, with the
    // keyword of the rules' expression for them. The operator keywords carry one blank
    // on each side.
    static const std::unordered_map<int32_t, I18NString> keywords = {
        {572, " + "},       {573, " - "},        {574, " * "},       {575, " / "},       {576, " || "},
        {577, "TANHYP"},    {578, "COSHYP"},     {579, "SINHYP"},    {580, "TAN"},       {581, "COS"},
        {582, "SIN"},       {583, "ARCTAN"},     {584, "ARCCOS"},    {585, "ARCSIN"},    {586, "LOG10"},
        {587, "LN"},        {588, "EXP"},        {589, "SQRT"},      {1393, "ABS"},      {1394, "ROUND"},
        {1395, "ROUNDUP"},  {1396, "ROUNDDOWN"}, {1397, "POWER"},    {553, "AGGREGATE"}, {554, "AVG"},
        {561, "SUM"},       {558, "MIN"},        {556, "MAX"},       {560, "STDDEV"},    {562, "VAR"},
        {557, "MEDIAN"},    {555, "COUNT"},      {603, "CONTAINS"},  {605, "STARTSWITH"}, {606, "ENDSWITH"},
        {1390, "TOUPPER"},  {1391, "TOLOWER"},
    };
    // The pointer leads into the static map: callers must not delete it, and it stays valid
    // between calls because the map never changes. An unknown id gives null.
    const auto it = keywords.find(elementId);
    return it == keywords.end() ? nullptr : &it->second;
}

int VOSKUtils::GetConstraint(const std::map<I18NString, I18NString>& constraints, const I18NString& name,
                             I18NString& value) {
    // On a miss the caller's value is left as it was, so a default set beforehand survives.
    const auto it = constraints.find(name);
    if (it == constraints.end()) return 0;
    value = it->second;
    return 1;
}

int VOSKUtils::GetNoExecuteFlag(const BRNIDOM_Node& request) {
    // Only the first such element decides; its value must equal the table's true word exactly, and
    // other spellings count as off.
    const BRNIDOM_Element option = firstNamed(request, NO_EXECUTE_ELEMENT);
    if (option.isNull()) return 0;
    return option.getAttribute(VOSKI18Nres::getString(kValueAttr)) == VOSKI18Nres::getString(kTrueWord) ? 1 : 0;
}

uint32_t VOSKUtils::DecodeTreeOperator(const I18NString& text) {
    constexpr uint32_t allBits =
        TREE_CHILDREN | TREE_SIBLINGS | TREE_PARENT | TREE_SELF | TREE_DESCENDANTS | TREE_ANCESTORS;
    const std::u16string& units = text.units();
    size_t i = units.find_first_not_of(u" \t");
    // For a blank text the search gives npos and adding 1 wraps to 0; the check on the next line
    // returns before that end is used. For " 12 " the range is 1 to 3, which reads 1 and then 12.
    const size_t end = units.find_last_not_of(u" \t") + 1;
    if (i == std::u16string::npos) return 0;
    uint32_t bits = 0;
    for (; i < end; ++i) {
        // One stray character, such as a sign or an inner blank, voids the whole text; no partial
        // number is used.
        if (units[i] < u'0' || units[i] > u'9') return 0;
        // Only the low bits count, so a long number may wrap freely.
        bits = bits * 10 + static_cast<uint32_t>(units[i] - u'0');
    }
    return bits & allBits;
}

int VOSKUtils::GetHALNCodeConstraints(const BRNIDOM_Node& request, std::vector<I18NString>& codes) {
    const I18NString name(MEMBER_CODE_ELEMENT);
    const size_t before = codes.size();
    BRNIDOM_Helper::findElement(request, 0, [&](const BRNIDOM_Element& e) {
        if (BRNIDOM_Helper::matchesName(e, name)) {
            // Empty codes are dropped, but duplicates are kept in the order the walk meets them.
            I18NString code = e.getTextContent();
            if (!code.empty()) codes.push_back(std::move(code));
        }
        return false;
    });
    return codes.size() > before ? 1 : 0;
}

int VOSKUtils::GetMemberSearchConstraints(const BRNIDOM_Node& request, MemberSearchTexts& texts) {
    // Clearing first means a failed call leaves no texts of an earlier request behind.
    texts = MemberSearchTexts();
    const BRNIDOM_Element search = firstNamed(request, MEMBER_SEARCH_ELEMENT);
    if (search.isNull() || search.getAttribute(MEMBER_SEARCH_ATTRIBUTES[SEARCH_TEXT]).empty()) return 0;
    // Texts and attribute names share one index, so both arrays must keep the same order.
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = search.getAttribute(MEMBER_SEARCH_ATTRIBUTES[i]);
    return 1;
}

// --- debug dumps -------------------------------------------------------------------------

namespace {

//! Reports in the debug log that the dump `file` was not written, and why. Every text here
//! is the process's own (the dump's name comes from the caller, the directory from the
//! environment), so nothing needs escaping.
void reportLostDump(const std::filesystem::path& file, const char* reason) {
    BRNSmartPointer<TRZLogger> log =
        TRZLog::getLogger(VOSKUtils::DEBUG_LOG_COMPONENT, VOSKUtils::DEBUG_LOG_NAME, 1);
    // Asking first avoids building the message when no sink would take it.
    if (!log->isOn()) return;
    log->log(I18NString("The dump ") + I18NString(file.string()) + " was not written: " + reason + ".");
}

}  // namespace

long VOSKUtils::WriteNodeToFile(const BRNIDOM_Node& node, const char* name, long number) {
    static std::atomic<long> lastNumber{0};
    // The counter's old value plus one makes the first automatic number 1. Numbers given by the
    // caller don't advance it. The number is returned on every path, even when no file is written,
    // so a caller can reuse it for related dumps.
    if (number == 0) number = lastNumber.fetch_add(1, std::memory_order_relaxed) + 1;
    if (node.isNull() || !name) return number;

    std::error_code ec;
    const char* configured = std::getenv("KELVO_DUMP_DIR");
    // An empty variable counts as unset. The error code can only be set by the temporary directory
    // lookup.
    const std::filesystem::path dir =
        configured && *configured ? std::filesystem::path(configured) : std::filesystem::temp_directory_path(ec);
    // The name "request" in process 4711 with number 3 gives request_4711_3.xml. The path is built
    // before the error check so that the report can name the dump.
    const std::filesystem::path file =
        dir / (std::string(name) + "_" + std::to_string(::getpid()) + "_" + std::to_string(number) + ".xml");
    if (ec) {
        reportLostDump(file, "the system has no temporary directory");
        return number;
    }

    // The whole text is made in memory before the file is opened, so a document that can't be
    // written out neither creates a file nor truncates an existing one.
    std::string bytes;
    try {
        std::ostringstream xml;
        BRNIDOM_Helper::write(node, xml);
        bytes = xml.str();
    } catch (const BRNOutOfMemoryError&) {
        reportLostDump(file, "no memory for the document's text");
        // The memory handlers must stay ahead of the general one: std::bad_alloc derives from
        // std::exception and would otherwise be reported as a bad character.
        return number;
    } catch (const std::bad_alloc&) {
        reportLostDump(file, "no memory for the document's text");
        return number;
    } catch (const std::exception&) {
        reportLostDump(file, "the document holds a character that XML 1.0 cannot carry");
        return number;
    }

    // An existing file of that name is emptied. Mode 0600 gives access to the owner only and
    // applies just when the file is created; O_CLOEXEC keeps the descriptor out of programs the
    // process starts.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        reportLostDump(file, std::strerror(errno));
        return number;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes: if 4096 of 10000 are taken, the next call
        // starts at 4096 with 5904 left. An interrupted call is repeated; any other failure, or no
        // progress, ends the loop.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // A shortened file stays on disk and is only reported.
    if (done < bytes.size()) reportLostDump(file, "the file was cut short");
    return number;
}
