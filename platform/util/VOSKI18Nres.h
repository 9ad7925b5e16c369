// The string table: the toolkit's vocabulary (element and attribute names, keywords,
// configuration keys, property names) by numeric id. The texts are compiled in from
// resources/strings.txt and live as long as the process.
#pragma once

#include <cstdint>

#include "core/I18NString.h"

class VOSKI18Nres {
public:
    //! The text of `id`; the empty text for an id the table does not hold.
    static const I18NString& getString(uint32_t id);
    //! Whether the table holds `id`.
    static bool hasString(uint32_t id);
};
