// The string table: the toolkit's vocabulary (element and attribute names, keywords,
// configuration keys, property names) by numeric id. The texts are compiled in from
// resources/strings.txt and live as long as the process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/I18NString.h"

//! The compiled-in string table, read once on first use by any thread.
class VOSKI18Nres {
public:
    //! One entry of a string-table text.
    struct Entry {
        uint32_t id = 0;
        std::string role;  //!< what the text is for; a comment for people
        I18NString text;
        int line = 0;      //!< 1-based line of the entry in its text
    };

    //! The text of `id`; the empty text for an id the table does not hold.
    static const I18NString& getString(uint32_t id);
    //! Whether the table holds `id`.
    static bool hasString(uint32_t id);

    //! Reads a string-table text. Each line is `id<TAB>role<TAB>text`: a decimal id, a
    //! role name (letters, digits and '_', not starting with a digit) and the rest of the
    //! line as the text, which may be empty and may hold the escapes \t, \n and \\.
    //! Lines starting with '#' and blank lines are skipped. Appends the well-formed
    //! entries to `entries` and one text per fault ("line 7: ...") to `faults`; of an id
    //! met twice the first entry stays and the second is a fault.
    static void parse(std::string_view table, std::vector<Entry>& entries, std::vector<std::string>& faults);
    //! The faults of the compiled-in table; empty when it is well-formed.
    static const std::vector<std::string>& getFaults();
};
