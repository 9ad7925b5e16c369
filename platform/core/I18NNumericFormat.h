// I18NNumericFormat: numbers to text and back in the conventions of a locale, on ICU's
// DecimalFormat. A format starts from one of the types below and may then take an
// ICU pattern ("#,##0.00", "0.0%", "¤#,##0.00"), a currency and fraction-digit limits.
//
// The types: 0 the locale's number format; 1 its percent format; 2 the general number
// format, the locale's number format without grouping and with as many digits as a
// double needs to read back exactly (what the toolkit writes and reads numbers with,
// in result texts and format strings); 3 its scientific format; 4 its currency format.
// Other values give type 0.
//
// One format may be used by several threads at once (the formatting engine's format is
// process-wide): every operation takes the format's own lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include <unicode/utypes.h>

#include "core/BRNThrowable.h"
#include "core/I18NLocale.h"
#include "core/I18NString.h"

U_NAMESPACE_BEGIN
class DecimalFormat;
U_NAMESPACE_END

//! A pattern that ICU cannot read (raised by I18NNumericFormat::setPattern).
class I18NPatternError : public BRNThrowable {
public:
    //! The error code of every pattern error.
    static constexpr long CODE = -9001;

    I18NPatternError(const I18NString& pattern, int32_t icuStatus, int32_t offset);
    const I18NString& getPattern() const { return m_pattern; }
    //! ICU's error code (a UErrorCode).
    int32_t getIcuStatus() const { return m_icuStatus; }
    //! The code-unit offset in the pattern where ICU stopped, -1 when it does not say.
    int32_t getOffset() const { return m_offset; }
    I18NString getMessageText() const override;

protected:
    [[noreturn]] void raise() const override { throw *this; }

private:
    I18NString m_pattern;
    int32_t m_icuStatus;
    int32_t m_offset;
};

//! Number formatting and parsing of a locale.
class I18NNumericFormat {
public:
    enum Type_e { NUMBER = 0, PERCENT = 1, GENERAL = 2, SCIENTIFIC = 3, CURRENCY = 4 };
    //! Answers of getPercentLocation.
    enum PercentLocation_e { NO_PERCENT = 0, PERCENT_PREFIX = 1, PERCENT_SUFFIX = 2 };
    //! Answers of getNumericType.
    enum NumericType_e { NOT_A_NUMBER = 0, INTEGER_NUMBER = 1, DECIMAL_NUMBER = 2 };

    //! A format of the given type for the locale "en".
    explicit I18NNumericFormat(int type = GENERAL);
    I18NNumericFormat(const I18NLocale& locale, int type);
    I18NNumericFormat(const I18NNumericFormat& o);
    I18NNumericFormat& operator=(const I18NNumericFormat& o);
    ~I18NNumericFormat();

    // --- formatting
    I18NString format(double value) const;
    I18NString format(long long value) const;
    I18NString format(int value) const { return format(static_cast<long long>(value)); }

    // --- parsing: the whole text (blanks around it aside) must be a number of this format
    //! The number the text holds; 0 with ok false when it holds none.
    double toDouble(const I18NString& text, bool& ok) const;
    double toDouble(const I18NString& text) const;
    //! The 32-bit integer the text holds. A number with a fraction gives its integer part,
    //! one outside the 32-bit range the nearest end, both with ok false; no number gives 0.
    int32_t toLong(const I18NString& text, bool& ok) const;
    int32_t toLong(const I18NString& text) const;
    //! Whether the text is a number of this format, and of which kind (NumericType_e):
    //! an integer is a whole number within the 32-bit range.
    int getNumericType(const I18NString& text) const;

    // --- pattern and currency
    //! Takes an ICU decimal pattern; raises I18NPatternError (and keeps the format as it
    //! was) when ICU cannot read it.
    void setPattern(const I18NString& pattern);
    I18NString getPattern() const;
    //! Sets the currency by its ISO 4217 code (three ASCII letters, any case). A code of
    //! another shape answers false and changes nothing; a well-formed code that the locale
    //! does not know is taken, and its symbol is then the code itself.
    bool setCurrency(const I18NString& isoCode);
    //! The ISO code of the format's currency; empty when it has none.
    I18NString getCurrency() const;
    //! The symbol the format writes for its currency ("$" for USD in "en"); "¤" when the
    //! format has no currency.
    I18NString getCurrencySymbol() const;

    // --- symbols and digits
    I18NString getDecimalSeparator() const;
    I18NString getMonetaryDecimalSeparator() const;
    I18NString getGroupingSeparator() const;
    int32_t getMaximumFractionDigits() const;
    int32_t getMinimumFractionDigits() const;
    void setMaximumFractionDigits(int32_t digits);
    void setMinimumFractionDigits(int32_t digits);
    bool isGroupingUsed() const;
    void setGroupingUsed(bool used);
    //! Where the pattern's percent sign stands (PercentLocation_e): 0 when its positive
    //! part has none (a quoted '%' is a plain character), 1 before the number, 2 after it.
    int getPercentLocation() const;

    int getType() const { return m_type; }
    const I18NLocale& getLocale() const { return m_locale; }

private:
    bool parse(const I18NString& text, double& value) const;

    I18NLocale m_locale;
    int m_type;
    std::unique_ptr<icu::DecimalFormat> m_format;
    mutable std::mutex m_lock;
};
