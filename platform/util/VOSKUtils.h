// VOSKUtils: the text, DOM and request helpers of the utility library that the toolkit
// calls: text keys and tests, element searches, the keyword map of the request
// vocabulary, the readers of a few request settings and the debug dumps of documents.
//
// Element names compare as BRNIDOM_Helper::matchesName says: a name with a prefix
// ("x:Row") must equal an element's qualified name; a name without one matches the
// element's name without its prefix, so documents with and without prefixes read alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/I18NString.h"
#include "dom/BRNIDOM.h"

//! Text, DOM and request helpers.
class VOSKUtils {
public:
    // --- texts

    //! The CRC-32 of the text's UTF-16 code units, each taken as two bytes, low byte
    //! first; a key of the text, equal for equal texts on every platform.
    static uint32_t GetStringCrc(const I18NString& text);
    //! 1 when `text` begins with `piece` (always for an empty piece), else 0.
    static int StringStartsWith(const I18NString& text, const I18NString& piece);
    //! 1 when `text` ends with `piece` (always for an empty piece), else 0.
    static int StringEndsWith(const I18NString& text, const I18NString& piece);

    // --- element searches

    //! Appends the child elements of `node` named `name`, in document order; with `deep`
    //! non-zero every element below `node` of that name. Answers how many were appended.
    static size_t GetChildElementsByTagName(const BRNIDOM_Node& node, const I18NString& name,
                                            std::vector<BRNIDOM_Element>& elements, int deep);
    //! The first element at or below `node`, in document order, in the namespace
    //! `namespaceURI` (the empty text for none) with the local name `localName`; null if none.
    static BRNIDOM_Element findFirstElementNS(const BRNIDOM_Node& node, const I18NString& namespaceURI,
                                              const I18NString& localName);
    //! Finds the first element named `name` at or below `node` in document order and
    //! answers 1 with it in `found`, or 0 with a null `found`. `depth` bounds the search:
    //! 0 searches the whole tree; n > 0 looks at `node` itself and at most n levels below
    //! it (1: its children; a document's root element is one level below the document).
    static int FindFirstElement(const BRNIDOM_Node& node, const I18NString& name, BRNIDOM_Element& found, int depth);

    // --- the request vocabulary

    //! The keyword of the formatting rules for the request element whose name has the
    //! string-table id `elementId` (an operator such as " + ", a function such as "SIN",
    //! an aggregation such as "SUM"); null for an element that has none. The text lives
    //! as long as the process.
    static const I18NString* GetMDXKeywordFromMap(int32_t elementId);
    //! Copies the value of the constraint `name` into `value` and answers 1; answers 0
    //! and leaves `value` as it was when the constraints do not hold it.
    static int GetConstraint(const std::map<I18NString, I18NString>& constraints, const I18NString& name,
                             I18NString& value);

    //! Name of the request option element that asks for validation without execution.
    static constexpr const char* NO_EXECUTE_ELEMENT = "NoExecute";
    //! 1 when the request at or below `request` holds a NO_EXECUTE_ELEMENT whose value
    //! attribute (string-table `ValueAttr`) is the request's true word (`TrueWord`), else 0.
    static int GetNoExecuteFlag(const BRNIDOM_Node& request);

    //! Bits of a tree operator: which relatives of a member a metadata request lists.
    enum TreeOperator_e : uint32_t { TREE_CHILDREN = 1, TREE_SIBLINGS = 2, TREE_PARENT = 4, TREE_SELF = 8,
                                     TREE_DESCENDANTS = 16, TREE_ANCESTORS = 32 };
    //! The tree operator of a constraint text: the decimal number of its bits, blanks
    //! around it allowed, bits other than TreeOperator_e dropped. An empty text, or one
    //! that is not a decimal number, is 0 (the member itself).
    static uint32_t DecodeTreeOperator(const I18NString& text);

    //! Name of the request elements that each hold one member code as their text.
    static constexpr const char* MEMBER_CODE_ELEMENT = "MemberCode";
    //! Appends to `codes`, in document order, the non-empty texts of the MEMBER_CODE_ELEMENT
    //! elements at or below `request`; answers 1 when it appended any, else 0.
    static int GetHALNCodeConstraints(const BRNIDOM_Node& request, std::vector<I18NString>& codes);

    //! The texts of a member search, in the order the cube's search takes them.
    enum MemberSearch_e { SEARCH_TEXT, SEARCH_FIELD, SEARCH_MATCH, SEARCH_CASE, SEARCH_SCOPE, SEARCH_LIMIT,
                          SEARCH_TEXT_COUNT };
    using MemberSearchTexts = std::array<I18NString, SEARCH_TEXT_COUNT>;
    //! Name of the request element that asks for a member search.
    static constexpr const char* MEMBER_SEARCH_ELEMENT = "MemberSearch";
    //! Its attributes, by MemberSearch_e: the text sought; what it is matched against
    //! (name, caption, code...); how it matches (exact, prefix, contains...); whether
    //! letter case counts; the unique name below which to search; the most members to list.
    static constexpr std::array<const char*, SEARCH_TEXT_COUNT> MEMBER_SEARCH_ATTRIBUTES = {
        "text", "field", "match", "caseSensitive", "scope", "limit"};
    //! Reads the first MEMBER_SEARCH_ELEMENT at or below `request` into `texts` (an absent
    //! attribute gives the empty text); answers 1 when there is one with a text to seek,
    //! else 0 with `texts` empty.
    static int GetMemberSearchConstraints(const BRNIDOM_Node& request, MemberSearchTexts& texts);

    // --- debug dumps

    //! Writes `node` as XML into "<name>_<process id>_<number>.xml" in the directory named
    //! by the environment variable KELVO_DUMP_DIR (the system's temporary directory when
    //! it is not set) and answers the number. Number 0 asks for a new one, unique in the
    //! process, so that the dumps of one request can share it. A dump that cannot be
    //! written (no such directory, a text that XML cannot carry) is skipped, and reported
    //! in the debug log: a debug aid never fails a request. Replaces a file of the same
    //! name, but never writes through a symbolic link.
    static long WriteNodeToFile(const BRNIDOM_Node& node, const char* name, long number);
    //! The component and name of the debug log, which hears of dumps that were not written.
    static constexpr const char* DEBUG_LOG_COMPONENT = "VOSK";
    static constexpr const char* DEBUG_LOG_NAME = "Debug";
};
