// Internal to the core library: bridges between I18NString and ICU's UnicodeString, and
// the check of names (locales, encodings) that come from outside before ICU sees them.
// ICU's UChar and char16_t are the same type, so an ICU string can read a text's code
// units in place.
#pragma once

#include <cstring>
#include <new>
#include <string_view>

#include <unicode/unistr.h>

#include "core/I18NString.h"

namespace i18nicu {
//! A read-only ICU string over the text's own code units (no copy). Valid while the
//! text lives and does not change.
inline icu::UnicodeString alias(const I18NString& text) {
    return icu::UnicodeString(false, text.data(), text.length());
}
//! A writable ICU copy of the text.
inline icu::UnicodeString copy(const I18NString& text) { return icu::UnicodeString(text.data(), text.length()); }
//! Whether `name` is 1 to `maxLength` ASCII letters, digits and characters of `others`:
//! names of another shape could make ICU read paths or option lists.
inline bool isPlainName(const char* name, size_t maxLength, std::string_view others) {
    if (!name || !*name) return false;
    const size_t n = std::strlen(name);
    if (n > maxLength) return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = name[i];
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && others.find(c) == std::string_view::npos) return false;
    }
    return true;
}
//! A text copied from an ICU string; a bogus ICU string (failed allocation) is an
//! allocation failure.
inline I18NString toText(const icu::UnicodeString& u) {
    if (u.isBogus()) throw std::bad_alloc();
    return I18NString(u.getBuffer(), u.length());
}
}  // namespace i18nicu
