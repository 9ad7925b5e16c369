// Numeric formats on ICU's DecimalFormat: creation by type, whole-text parsing, patterns
// (tried on a copy so that a bad one changes nothing), currency and symbols.
#include "core/I18NNumericFormat.h"

#include <climits>
#include <cmath>
#include <new>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>

#include "core/I18NIcu.h"

namespace {
using Lock = std::lock_guard<std::mutex>;

// Types outside 0 to 4 become NUMBER, so 9 or -1 ends as 0; the constructor stores this result,
// and getType() then reports the type really in use.
int normalType(int type) {
    return type >= I18NNumericFormat::NUMBER && type <= I18NNumericFormat::CURRENCY ? type : I18NNumericFormat::NUMBER;
}

// GENERAL has no ICU style of its own: it falls to the default and starts as UNUM_DECIMAL, which
// create() then adjusts.
UNumberFormatStyle styleOf(int type) {
    switch (type) {
        case I18NNumericFormat::PERCENT: return UNUM_PERCENT;
        case I18NNumericFormat::SCIENTIFIC: return UNUM_SCIENTIFIC;
        case I18NNumericFormat::CURRENCY: return UNUM_CURRENCY;
        default: return UNUM_DECIMAL;
    }
}

// Null means that this locale gave no DecimalFormat and the caller may try another one; running
// out of memory throws instead, since another locale would not help. The caller owns the returned
// object.
icu::DecimalFormat* tryCreate(const icu::Locale& locale, UNumberFormatStyle style) {
    UErrorCode status = U_ZERO_ERROR;
    icu::NumberFormat* nf = icu::NumberFormat::createInstance(locale, style, status);
    if (U_FAILURE(status)) {
        delete nf;
        if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
        return nullptr;
    }
    if (auto* df = dynamic_cast<icu::DecimalFormat*>(nf)) return df;
    delete nf;  // an algorithmic numbering system (rule-based): not a decimal format
    return nullptr;
}

// The decimal format of a type for a locale. A locale whose numbering system is not
// decimal ("he@numbers=hebr") gets its Latin digits instead; the root locale is the
// last resort.
std::unique_ptr<icu::DecimalFormat> create(const icu::Locale& locale, int type) {
    // Up to three attempts, each made only when the one before gave null: the locale as it is, the
    // same locale with "numbers" set to "latn", then root. The middle step keeps the language and
    // region, so the separators still follow the locale.
    const UNumberFormatStyle style = styleOf(type);
    icu::DecimalFormat* df = tryCreate(locale, style);
    if (!df) {
        icu::Locale latin(locale);
        UErrorCode status = U_ZERO_ERROR;
        latin.setKeywordValue("numbers", "latn", status);
        if (U_SUCCESS(status)) df = tryCreate(latin, style);
    }
    if (!df) df = tryCreate(icu::Locale::getRoot(), style);
    // Callers use the result without a null check, so failure of all the attempts has to leave by
    // exception.
    if (!df) throw std::bad_alloc();
    std::unique_ptr<icu::DecimalFormat> out(df);
    if (type == I18NNumericFormat::GENERAL) {
        // Shortest text that reads back as the same double.
        out->setGroupingUsed(false);
        out->setSignificantDigitsUsed(true);
        // At least 1 digit means no padding with zeros (2.0 gives "2"); 17 is the number of
        // significant decimal digits that is enough to tell any two doubles apart.
        out->setMinimumSignificantDigits(1);
        out->setMaximumSignificantDigits(17);
    }
    return out;
}

// A null clone becomes bad_alloc here, which keeps m_format non-null wherever a clone is stored in
// it.
std::unique_ptr<icu::DecimalFormat> cloneOf(const icu::DecimalFormat& f) {
    std::unique_ptr<icu::DecimalFormat> c(f.clone());
    if (!c) throw std::bad_alloc();
    return c;
}

// Besides the ASCII blanks this takes the no-break space and the narrow no-break space, which some
// locales write in numbers. parse() strips them only at the two ends of the text.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x00A0 || c == 0x202F; }

// The symbol is a reference into the format's own data, so the caller must hold the format's lock
// until the copy made here is done.
I18NString symbol(const icu::DecimalFormat& f, icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
    return i18nicu::toText(f.getDecimalFormatSymbols()->getConstSymbol(which));
}
}  // namespace

// --- I18NPatternError ------------------------------------------------------------------

I18NPatternError::I18NPatternError(const I18NString& pattern, int32_t icuStatus, int32_t offset)
    : BRNThrowable(CODE), m_pattern(pattern), m_icuStatus(icuStatus), m_offset(offset) {}

I18NString I18NPatternError::getMessageText() const {
    I18NString text = I18NString("bad number pattern \"") + m_pattern + "\" (" +
                      u_errorName(static_cast<UErrorCode>(m_icuStatus)) + ")";
    if (m_offset >= 0) text += I18NString(" at offset ") + I18NString::fromInt(m_offset);
    return text;
}

// --- I18NNumericFormat -----------------------------------------------------------------

I18NNumericFormat::I18NNumericFormat(int type) : I18NNumericFormat(I18NLocale("en"), type) {}

// The members are initialised in the order of their declaration, so m_type already holds the
// normalised type when create() reads it; moving m_format before m_type in the class would break
// this.
I18NNumericFormat::I18NNumericFormat(const I18NLocale& locale, int type)
    : m_locale(locale), m_type(normalType(type)), m_format(create(locale.getIcuLocale(), m_type)) {}

// Only the source is locked: no other thread can know the new object yet, and it gets a mutex of
// its own.
I18NNumericFormat::I18NNumericFormat(const I18NNumericFormat& o) : m_type(o.m_type) {
    Lock lock(o.m_lock);
    m_locale = o.m_locale;
    m_format = cloneOf(*o.m_format);
}

// The source is copied under its lock, which is released before this object's lock is taken. As
// the two are never held together, a = b in one thread and b = a in another cannot deadlock. A
// failed clone throws before this object is touched.
I18NNumericFormat& I18NNumericFormat::operator=(const I18NNumericFormat& o) {
    if (this == &o) return *this;
    std::unique_ptr<icu::DecimalFormat> copy;
    I18NLocale locale;
    {
        Lock lock(o.m_lock);
        copy = cloneOf(*o.m_format);
        locale = o.m_locale;
    }
    Lock lock(m_lock);
    m_locale = locale;
    m_type = o.m_type;
    m_format = std::move(copy);
    return *this;
}

// Defined here because the header only forward-declares DecimalFormat, and unique_ptr needs the
// complete type to delete it.
I18NNumericFormat::~I18NNumericFormat() = default;

I18NString I18NNumericFormat::format(double value) const {
    icu::UnicodeString out;
    {
        Lock lock(m_lock);
        m_format->format(value, out);
    }
    return i18nicu::toText(out);
}

I18NString I18NNumericFormat::format(long long value) const {
    icu::UnicodeString out;
    {
        Lock lock(m_lock);
        // The cast picks ICU's 64-bit overload, so the integer does not pass through a double:
        // 9007199254740993 would become 9007199254740992 that way.
        m_format->format(static_cast<int64_t>(value), out);
    }
    return i18nicu::toText(out);
}

// The value is set to 0 first and written again only on success, so each failing return leaves 0
// behind.
bool I18NNumericFormat::parse(const I18NString& text, double& value) const {
    value = 0;
    int32_t begin = 0, end = text.length();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    if (begin == end) return false;
    // Borrows the trimmed range of the text without copying; it is valid only while the text stays
    // unchanged, which holds within this call.
    const icu::UnicodeString u(false, text.data() + begin, end - begin);
    icu::Formattable result;
    icu::ParsePosition pos(0);
    {
        Lock lock(m_lock);
        m_format->parse(u, result, pos);
    }
    // ICU stops quietly at the first character it cannot use, so the end position must be checked:
    // "12abc" stops at 2 of 5 and is refused.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length()) return false;
    UErrorCode status = U_ZERO_ERROR;
    const double d = result.getDouble(status);
    if (U_FAILURE(status)) return false;
    value = d;
    return true;
}

double I18NNumericFormat::toDouble(const I18NString& text, bool& ok) const {
    double value = 0;
    ok = parse(text, value);
    return value;
}

double I18NNumericFormat::toDouble(const I18NString& text) const {
    bool ok = false;
    return toDouble(text, ok);
}

int32_t I18NNumericFormat::toLong(const I18NString& text, bool& ok) const {
    double value = 0;
    ok = parse(text, value);
    // NaN must be caught before the range checks, as it compares false with both limits and would
    // reach the cast to int32_t, which is undefined for it.
    if (!ok || std::isnan(value)) {
        ok = false;
        return 0;
    }
    // Both limits are exact as doubles, and infinities end here too. 2147483647.5 passes and is
    // truncated to 2147483647, with ok false because of its fraction.
    if (value >= 2147483648.0) { ok = false; return INT32_MAX; }
    if (value < -2147483648.0) { ok = false; return INT32_MIN; }
    // Truncation goes toward zero: -3.7 gives -3 with ok false.
    const double whole = std::trunc(value);
    if (whole != value) ok = false;
    return static_cast<int32_t>(whole);
}

int32_t I18NNumericFormat::toLong(const I18NString& text) const {
    bool ok = false;
    return toLong(text, ok);
}

// The kind depends on the value, not the spelling: "12.0" is an integer in an "en" number format,
// while "2.5" and "3000000000" fail toLong() and are told from non-numbers by the second parse.
int I18NNumericFormat::getNumericType(const I18NString& text) const {
    bool ok = false;
    toLong(text, ok);
    if (ok) return INTEGER_NUMBER;
    double value = 0;
    return parse(text, value) ? DECIMAL_NUMBER : NOT_A_NUMBER;
}

void I18NNumericFormat::setPattern(const I18NString& pattern) {
    std::unique_ptr<icu::DecimalFormat> trial;
    {
        Lock lock(m_lock);
        trial = cloneOf(*m_format);
    }
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    trial->applyPattern(i18nicu::alias(pattern), where, status);
    // Lack of memory says nothing about the pattern, so it is kept apart from I18NPatternError.
    if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
    if (U_FAILURE(status)) {
        // ICU leaves the offset at 0 (or -1) for errors it cannot place: only a positive
        // offset is passed on as a place.
        I18NPatternError(pattern, status, where.offset > 0 ? where.offset : -1).hurl(BRN_HERE, "I18NNumericFormat::setPattern");
    }
    Lock lock(m_lock);
    m_format = std::move(trial);
}

I18NString I18NNumericFormat::getPattern() const {
    icu::UnicodeString out;
    {
        Lock lock(m_lock);
        m_format->toPattern(out);
    }
    return i18nicu::toText(out);
}

bool I18NNumericFormat::setCurrency(const I18NString& isoCode) {
    if (isoCode.length() != 3) return false;
    // The fourth unit stays 0 and ends the string, as ICU reads a zero-terminated code.
    char16_t code[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < 3; ++i) {
        char16_t c = isoCode[i];
        // Plain ASCII arithmetic, independent of the locale: "eur" becomes "EUR", and a Turkish
        // locale cannot change the i of "inr".
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        if (c < u'A' || c > u'Z') return false;
        code[i] = c;
    }
    UErrorCode status = U_ZERO_ERROR;
    Lock lock(m_lock);
    m_format->setCurrency(code, status);
    if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
    return U_SUCCESS(status);
}

I18NString I18NNumericFormat::getCurrency() const {
    Lock lock(m_lock);
    const char16_t* code = m_format->getCurrency();
    // The pointer belongs to the format, so the text is copied while the lock is still held.
    const I18NString text = I18NString::fromUnits(code);
    // "XXX" is the ISO 4217 code for "no currency" and is answered as an empty text.
    return text == "XXX" ? I18NString() : text;
}

I18NString I18NNumericFormat::getCurrencySymbol() const {
    Lock lock(m_lock);
    return symbol(*m_format, icu::DecimalFormatSymbols::kCurrencySymbol);
}

I18NString I18NNumericFormat::getDecimalSeparator() const {
    Lock lock(m_lock);
    return symbol(*m_format, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
}

I18NString I18NNumericFormat::getMonetaryDecimalSeparator() const {
    Lock lock(m_lock);
    return symbol(*m_format, icu::DecimalFormatSymbols::kMonetarySeparatorSymbol);
}

I18NString I18NNumericFormat::getGroupingSeparator() const {
    Lock lock(m_lock);
    return symbol(*m_format, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
}

int32_t I18NNumericFormat::getMaximumFractionDigits() const {
    Lock lock(m_lock);
    return m_format->getMaximumFractionDigits();
}

int32_t I18NNumericFormat::getMinimumFractionDigits() const {
    Lock lock(m_lock);
    return m_format->getMinimumFractionDigits();
}

void I18NNumericFormat::setMaximumFractionDigits(int32_t digits) {
    Lock lock(m_lock);
    // Negative limits count as 0.
    m_format->setMaximumFractionDigits(digits < 0 ? 0 : digits);
}

void I18NNumericFormat::setMinimumFractionDigits(int32_t digits) {
    Lock lock(m_lock);
    m_format->setMinimumFractionDigits(digits < 0 ? 0 : digits);
}

bool I18NNumericFormat::isGroupingUsed() const {
    Lock lock(m_lock);
    return m_format->isGroupingUsed();
}

void I18NNumericFormat::setGroupingUsed(bool used) {
    Lock lock(m_lock);
    m_format->setGroupingUsed(used);
}

// Reads the pattern's positive part (up to an unquoted ';'): a '%' outside quotes before
// the first digit character is a prefix, after it a suffix. "*x" pads with x, so the
// character after '*' is never a percent sign.
int I18NNumericFormat::getPercentLocation() const {
    // getPattern() takes the lock itself, so it must not be held here: std::mutex is not
    // recursive. The scan then runs on a private copy.
    const I18NString pattern = getPattern();
    bool quoted = false, seenDigits = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern[i];
        if (c == u'\'') {
            quoted = !quoted;  // "''" toggles twice: a literal quote
            continue;
        }
        if (quoted) continue;
        // What follows is the pattern for negative numbers, which does not count here.
        if (c == u';') break;
        if (c == u'*') {
            ++i;
            continue;
        }
        // In "#,##0.0%" the first '#' has already set seenDigits, so the sign is a suffix; in "%0"
        // it comes first and is a prefix; in "0'%'" it is quoted and never gets here.
        if (c == u'%') return seenDigits ? PERCENT_SUFFIX : PERCENT_PREFIX;
        if (c == u'#' || c == u'@' || c == u'.' || c == u',' || (c >= u'0' && c <= u'9')) seenDigits = true;
    }
    return NO_PERCENT;
}
