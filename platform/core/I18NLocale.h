// I18NLocale: a locale of the platform, made from a locale name such as "en", "de_DE" or
// "tr". Locale names come from requests and configuration, so they are checked before
// ICU sees them: a name that is empty, too long or holds other characters than ASCII
// letters, digits, '_', '-', '@' and '=' gives the root locale. Case mapping follows the
// locale's rules (Turkish and Azeri dotted and dotless i, Lithuanian, Greek).
#pragma once

#include <unicode/locid.h>

#include "core/I18NString.h"

//! A locale for case mapping, number formats, collation and calendars.
class I18NLocale {
public:
    //! The longest locale name accepted.
    static constexpr int32_t MAX_NAME_LENGTH = 64;

    //! The root locale.
    I18NLocale();
    //! The locale of that name, or the root locale when the name is not acceptable.
    explicit I18NLocale(const char* name);
    explicit I18NLocale(const I18NString& name);

    //! The canonical name ("en_US" for "en-US"); "root" for the root locale.
    const I18NString& getName() const { return m_name; }
    //! The language code ("en", "tr"); empty for the root locale.
    I18NString getLanguage() const;
    //! True for the root locale (also what an unacceptable name gives).
    bool isRoot() const { return m_root; }

    //! The text in upper case by this locale's rules (may change its length: "ß" gives "SS").
    I18NString toUpper(const I18NString& text) const;
    //! The text in lower case by this locale's rules.
    I18NString toLower(const I18NString& text) const;

    //! Whether a name passes the check above (without asking ICU).
    static bool isAcceptableName(const char* name);

    //! The ICU locale, for the other I18N classes.
    const icu::Locale& getIcuLocale() const { return m_locale; }

    bool operator==(const I18NLocale& o) const { return m_name == o.m_name; }
    bool operator!=(const I18NLocale& o) const { return !(*this == o); }

private:
    void init(const char* name);

    icu::Locale m_locale;
    I18NString m_name;
    bool m_root = true;
};
