// I18NCollator: the order of texts in a locale (ICU collation), for sorting members and
// comparing texts the way people of that locale expect: "a" < "B" < "c" in English,
// where code-unit order puts "B" first.
#pragma once

#include <memory>

#include <unicode/utypes.h>

#include "core/I18NLocale.h"
#include "core/I18NString.h"

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

//! Locale-sensitive comparison of texts.
class I18NCollator {
public:
    //! Collation strengths: which differences count (ICU's levels).
    enum Strength_e {
        PRIMARY = 0,     //!< base letters only: "a" = "A" = "á"
        SECONDARY = 1,   //!< and accents: "a" = "A" < "á"
        TERTIARY = 2,    //!< and case (the default): "a" < "A"
        QUATERNARY = 3,  //!< and punctuation under alternate shifting
        IDENTICAL = 15   //!< and, last, the code points themselves
    };

    explicit I18NCollator(const I18NLocale& locale);
    I18NCollator(const I18NCollator& o);
    I18NCollator& operator=(const I18NCollator& o);
    ~I18NCollator();

    //! Below 0 when a sorts before b, 0 when they are equal at the strength, above 0 after.
    int compare(const I18NString& a, const I18NString& b) const;
    bool equals(const I18NString& a, const I18NString& b) const { return compare(a, b) == 0; }

    //! Sets the strength; a value that is not one of Strength_e is ignored.
    void setStrength(int strength);
    int getStrength() const;

    const I18NLocale& getLocale() const { return m_locale; }

private:
    I18NLocale m_locale;
    std::unique_ptr<icu::Collator> m_collator;
};
