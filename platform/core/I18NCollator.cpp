// Collators on ICU's Collator. ICU's compare is const and safe to call from several
// threads on one collator; changing the strength is not.
#include "core/I18NCollator.h"

#include <new>

#include <unicode/coll.h>

namespace {
std::unique_ptr<icu::Collator> create(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(locale, status));
    // A locale that ICU cannot serve falls back to the root collation order instead of failing;
    // running out of memory is reported at once, without that second try.
    if (U_FAILURE(status) || !c) {
        if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
        status = U_ZERO_ERROR;
        c.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !c) throw std::bad_alloc();
    }
    return c;
}
}  // namespace

I18NCollator::I18NCollator(const I18NLocale& locale) : m_locale(locale), m_collator(create(locale.getIcuLocale())) {}

// The clone brings the strength set on the source along, which creating a new collator from the
// locale would lose.
I18NCollator::I18NCollator(const I18NCollator& o) : m_locale(o.m_locale), m_collator(o.m_collator->clone()) {
    if (!m_collator) throw std::bad_alloc();
}

I18NCollator& I18NCollator::operator=(const I18NCollator& o) {
    if (this == &o) return *this;
    // Cloned before either member changes, so a failed clone leaves this collator with its old
    // locale and order.
    std::unique_ptr<icu::Collator> copy(o.m_collator->clone());
    if (!copy) throw std::bad_alloc();
    m_locale = o.m_locale;
    m_collator = std::move(copy);
    return *this;
}

I18NCollator::~I18NCollator() = default;

int I18NCollator::compare(const I18NString& a, const I18NString& b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = m_collator->compare(a.data(), a.length(), b.data(), b.length(), status);
    if (U_FAILURE(status)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);  // code-unit order as a last resort
    return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

// Strength_e has ICU's own values of UCOL_STRENGTH.
void I18NCollator::setStrength(int strength) {
    // Values outside the list must not reach ICU as attribute values: -1, for instance, is
    // UCOL_DEFAULT there and would reset the strength rather than be ignored.
    if (strength != PRIMARY && strength != SECONDARY && strength != TERTIARY && strength != QUATERNARY &&
        strength != IDENTICAL)
        return;
    UErrorCode status = U_ZERO_ERROR;
    m_collator->setAttribute(UCOL_STRENGTH, static_cast<UColAttributeValue>(strength), status);
}

int I18NCollator::getStrength() const {
    UErrorCode status = U_ZERO_ERROR;
    const UColAttributeValue v = m_collator->getAttribute(UCOL_STRENGTH, status);
    // If ICU cannot answer, the default strength is reported.
    return U_SUCCESS(status) ? static_cast<int>(v) : TERTIARY;
}
