// Locales: the name check and case mapping through ICU's full (context-sensitive,
// length-changing) case mapping.
#include "core/I18NLocale.h"

#include <cstring>
#include <string>

#include "core/I18NIcu.h"

bool I18NLocale::isAcceptableName(const char* name) {
    return i18nicu::isPlainName(name, MAX_NAME_LENGTH, "_-@=");
}

I18NLocale::I18NLocale() : m_locale(icu::Locale::getRoot()), m_name("root") {}
I18NLocale::I18NLocale(const char* name) : m_locale(icu::Locale::getRoot()), m_name("root") { init(name); }
I18NLocale::I18NLocale(const I18NString& name) : m_locale(icu::Locale::getRoot()), m_name("root") {
    // A text with characters outside ASCII fails the check anyway; its UTF-8 form is only
    // looked at, never handed on.
    if (name.length() <= MAX_NAME_LENGTH) init(name.toUtf8().c_str());
}

void I18NLocale::init(const char* name) {
    if (!isAcceptableName(name)) return;
    icu::Locale locale(name);
    if (locale.isBogus() || *locale.getName() == '\0' || std::strcmp(locale.getName(), "root") == 0) return;
    m_locale = locale;
    m_name = I18NString(locale.getName());
    m_root = false;
}

I18NString I18NLocale::getLanguage() const { return I18NString(m_locale.getLanguage()); }

I18NString I18NLocale::toUpper(const I18NString& text) const {
    icu::UnicodeString u = i18nicu::copy(text);
    return i18nicu::toText(u.toUpper(m_locale));
}

I18NString I18NLocale::toLower(const I18NString& text) const {
    icu::UnicodeString u = i18nicu::copy(text);
    return i18nicu::toText(u.toLower(m_locale));
}
