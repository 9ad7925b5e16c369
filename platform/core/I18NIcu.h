// Internal to the core library: bridges between I18NString and ICU's UnicodeString.
// ICU's UChar and char16_t are the same type, so an ICU string can read a text's code
// units in place.
#pragma once

#include <new>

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
//! A text copied from an ICU string; a bogus ICU string (failed allocation) is an
//! allocation failure.
inline I18NString toText(const icu::UnicodeString& u) {
    if (u.isBogus()) throw std::bad_alloc();
    return I18NString(u.getBuffer(), u.length());
}
}  // namespace i18nicu
