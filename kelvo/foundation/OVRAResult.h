// Result values. Every value the toolkit computes or hands on (a cell value, a member
// property, a calculated value, an aggregate, a constant of a query program) is an
// OVRAResult: a counted element that carries either a value of one of eight kinds or,
// with no value, a state (null, not applicable, divide by zero, overflow, not
// authorised, error), and always the id of its format property set in the connection's
// format cache.
//
// This file holds the whole family: the base with its typed views, value accessors,
// comparison, rounding and expression operators; the empty result (a state and no
// value); the numeric result (a scaled integer or a double) with its time, day-time
// interval, date and cube-calculated kinds; the string result (a pooled text); the
// datetime result; the year-month interval result. The date, year-month interval and
// cube-calculated kinds are the adapter's to build; the toolkit gives them their views,
// accessors and dumps.
//
// Timestamps (BRNTimestamp2, BRNDate2) keep the core library's month convention, from
// 0 for January, everywhere; the conversions from yyyymmdd numbers and texts, which
// write months from 1, and the host values (VKDate, VKDatetime), which count them from
// 1, convert at the boundary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/BRNDBDatatype.h"
#include "core/BRNDateTime2.h"
#include "core/BRNSmartPointer.h"
#include "core/BRNTimestamp2.h"
#include "core/I18NString.h"
#include "foundation/OVRAElement.h"
#include "foundation/OVRAString.h"
#include "host/VKValueTypes.h"

class OVRANumericResult;
class OVRAStringResult;
class OVRADateResult;
class OVRATimeResult;
class OVRADatetimeResult;
class OVRADTIntervalResult;
class OVRAYMIntervalResult;

//! The state of a result: a value, or why there is none.
enum OVRAResultState_e : uint32_t {
    RESULT_OK = 0,
    RESULT_NULL = 1,
    RESULT_NOT_APPLICABLE = 2,
    RESULT_DIV_BY_ZERO = 4,
    RESULT_OVERFLOW = 8,
    RESULT_NOT_AUTHORISED = 16,
    RESULT_ERROR = 32,
};

//! Base of every value: a cell, a property, a calculated value, an aggregate, a constant.
class OVRAResult : public OVRAElement {
public:
    //! The size of the buffer Dump needs: a dump never writes more, terminator included.
    static constexpr size_t DUMP_BUFFER_SIZE = 80;

    //! A result of `connection`, carrying the empty format property set.
    explicit OVRAResult(OVRAConnection* connection);

    ElementType GetType() override { return RESULT_ELEMENT; }
    OVRAResult* ResultPtr() override { return this; }

    //! The value's data-type code.
    virtual BRNDBDatatype GetResultType() = 0;
    //! The state: 0 for a value; only an empty result answers another.
    virtual uint32_t GetState() { return RESULT_OK; }

    // --- typed views: each kind answers itself in its own view, the rest are internal errors
    virtual OVRANumericResult* NumericPtr();
    virtual OVRAStringResult* StringPtr();
    virtual OVRADateResult* DatePtr();
    virtual OVRATimeResult* TimePtr();
    virtual OVRADatetimeResult* DatetimePtr();
    virtual OVRADTIntervalResult* DTIntervalPtr();
    virtual OVRAYMIntervalResult* YMIntervalPtr();

    //! The bytes the result accounts for in caches.
    virtual uint32_t GetSize() = 0;

    // --- state and format ------------------------------------------------------------------
    //! The connection that made the result.
    OVRAConnection* Connection() const { return m_connection; }
    //! The id of the result's format property set.
    uint32_t GetPropertySetId() const { return m_propertySetId; }
    //! Sets the format property set; a result without a value keeps its own.
    void SetPropertySetId(uint32_t id);
    //! The id, in the connection's string set, of the format description of the result's set.
    uint32_t GetFormat();
    //! Gives `other` this result's format property set (when `other` has a value).
    void CopyAttributes(const BRNSmartPointer<OVRAResult>& other);
    //! A new result of this kind with this one's value, state and format, which the caller
    //! may change while the holders of this one keep theirs. A kind of the adapter's own
    //! that carries more than its toolkit base overrides it; the base is the internal error.
    virtual BRNSmartPointer<OVRAResult> CreateCopy();

    //! Null or not applicable.
    int IsMissing() { return GetState() == RESULT_NULL || GetState() == RESULT_NOT_APPLICABLE; }
    //! Any state but a value, null or not applicable.
    int IsError() { return GetState() != RESULT_OK && !IsMissing(); }
    //! A scaled integer or a double.
    int IsNumeric() { return GetResultType() == BRNDB_SCALED_INTEGER || GetResultType() == BRNDB_DOUBLE; }

    // --- value accessors, each through the view of its kind ----------------------------------
    //! The text of a string result.
    void GetValue(I18NString& text);
    //! The value and scale of a numeric result; both 0 when it has no value.
    void GetValue(int& value, int& scale);
    //! The value of a numeric result as a double.
    void GetValue(double& value);
    //! The date of a date result; 1 when its number is a valid date, else 0 (date unset).
    int GetValue(VKDate& date);
    //! The time of a time result.
    void GetValue(VKTime& time);
    //! The date and time of a datetime result, the month counted from 1.
    void GetValue(VKDatetime& datetime);
    //! The timestamp of a datetime result as it is stored.
    void GetValue(BRNTimestamp2& timestamp);
    //! The day-time interval of an interval result, split into days down to milliseconds.
    void GetValue(VKDTInterval& interval);
    //! The years and months of a year-month interval result.
    void GetValue(VKYMInterval& interval);

    // --- comparison and rounding -----------------------------------------------------------------
    //! Orders this result before (-1), with (0) or after (1) `other`: errors last by state,
    //! missing values placed by the kind of the present one, or, with `nullsAsValues`
    //! non-zero, compared as the empty value of that kind. Kinds that cannot be compared
    //! raise -5050019.
    int Compare(const BRNSmartPointer<OVRAResult>& other, int nullsAsValues);
    //! The logical operator `op` (and, or, not, xor) on numeric truth values: 1 or 0.
    //! Only exactly 1.0 is true and exactly 0.0 false; `other` may be empty for "not".
    int BoolCompare(uint32_t op, const BRNSmartPointer<OVRAResult>& other);
    //! Rounds `value` to `digits` decimals (negative: tens, hundreds...) with `bias`
    //! (0.5 half away from zero, 1.0 away from zero, 0.0 towards zero) into `output`;
    //! 0 when the value cannot be scaled by that power of ten.
    static int Round(double value, double digits, double bias, double& output);

    // --- expression operators ------------------------------------------------------------------
    //! The value of the arithmetic, string or scientific operator `op` (an applyOp_e code,
    //! 79 to 83 or 94 to 116) with this result as the left operand and `right` (empty for
    //! the one-operand operators), carrying the format the rules resolve for it. Arithmetic
    //! faults give the connection's shared special results. Neither operand nor any shared
    //! result is changed: a value that needs a new format is a new result. With `zeroCheck`
    //! non-zero while the current query's zero check suppresses null cells only, the answer
    //! is a new 1.0 at once. The left operand, like every result, is held by a smart pointer.
    BRNSmartPointer<OVRAResult> Expression(uint32_t op, const BRNSmartPointer<OVRAResult>& right, int zeroCheck);

protected:
    OVRAConnection* m_connection;  //!< not owned
    uint32_t m_propertySetId;

private:
    //! How this present value sorts beside a missing one while missing values are not values.
    int OrderBesideMissing();
    //! How this present value sorts against the empty value of its kind.
    int CompareWithEmpty();
    //! Compares two present values of comparable kinds; other kinds raise -5050019.
    int CompareValues(OVRAResult& other);
    //! The operand kind the operators' rule tables are keyed by: 0 null or not
    //! applicable, 1 another state, then by value type 2 text, 3 number, 4 date, 5 time,
    //! 6 datetime, 7 day-time and 8 year-month interval.
    uint32_t GetExpressionType();
};

//! A result without a value: it carries only its state.
class OVRAEmptyResult : public OVRAResult {
public:
    OVRAEmptyResult(OVRAConnection* connection, uint32_t state);

    BRNDBDatatype GetResultType() override { return BRNDB_NONE; }
    uint32_t GetState() override { return m_state; }
    uint32_t GetSize() override { return 40; }
    BRNSmartPointer<OVRAResult> CreateCopy() override;
    //! "Ok", "NULL", "N/A", "/0", "OVRFLW", "SECUR" or "ERR"; "S<n>" for any other state.
    char* Dump(char* buffer) override;

private:
    uint32_t m_state;
};

//! A number: a scaled integer (value / 10^scale) or a double.
class OVRANumericResult : public OVRAResult {
public:
    enum Representation_e : uint32_t { SCALED_INTEGER = 0, DOUBLE = 1 };

    //! The scaled integer value / 10^scale.
    OVRANumericResult(OVRAConnection* connection, int value, int scale);
    //! A double.
    OVRANumericResult(OVRAConnection* connection, double value);

    BRNDBDatatype GetResultType() override { return m_representation == DOUBLE ? BRNDB_DOUBLE : BRNDB_SCALED_INTEGER; }
    OVRANumericResult* NumericPtr() override { return this; }
    uint32_t GetSize() override { return 48; }
    BRNSmartPointer<OVRAResult> CreateCopy() override;
    //! "I<value>(<scale>)" or "F<double>".
    char* Dump(char* buffer) override;
    //! Non-zero when the data source calculated the number; 0 for the toolkit's numbers.
    virtual int IsCubeCalculated() { return 0; }

    using OVRAResult::Compare;
    using OVRAResult::GetValue;

    //! The representation (scaled integer or double).
    Representation_e GetRepresentation() const { return m_representation; }
    //! The value and scale of a scaled integer; both 0 when the state is not 0.
    void GetValue(int& value, int& scale);
    //! The value as a double; 0.0 when the state is not 0, and never a negative zero.
    double GetValue();
    operator double() { return GetValue(); }  // NOLINT: a number reads as a double

    //! A new plain number with this one's representation, value and format.
    BRNSmartPointer<OVRANumericResult> DeepCopy();
    //! Compares the two numbers: values closer than 1e-8 are equal.
    int Compare(const BRNSmartPointer<OVRANumericResult>& other);

    //! Reads a decimal number: representation 0 with value and scale when it fits a scaled
    //! integer, else 1; the double in either case. 1 when the text is a number, else 0.
    static int TextToNumeric(const I18NString& text, int& representation, double& number, int& value, int& scale);

private:
    //! `digits` / 10^scale, the power made by repeated multiplication so that a number
    //! reads as the same double wherever it is read; 0 stays 0 whatever the scale.
    static double Scaled(double digits, long long scale);

    Representation_e m_representation;
    int m_value = 0;
    int m_scale = 0;
    double m_double = 0.0;
};

//! A time of day; its number is the time written as hhmmss.
class OVRATimeResult : public OVRANumericResult {
public:
    //! The time hhmmss (hour = hhmmss / 10000 and so on, each part kept in 8 bits).
    OVRATimeResult(OVRAConnection* connection, int hhmmss);

    BRNDBDatatype GetResultType() override { return BRNDB_TIME; }
    OVRATimeResult* TimePtr() override { return this; }
    uint32_t GetSize() override { return 56; }
    BRNSmartPointer<OVRAResult> CreateCopy() override;
    //! "hh/mm/ss".
    char* Dump(char* buffer) override;

    using OVRANumericResult::Compare;
    using OVRANumericResult::GetValue;

    //! The time for the host.
    void GetValue(VKTime& time);
    //! The stored time (not const, so that it hides the number's GetValue of a double).
    const BRNTime2& GetValue() { return m_time; }
    //! Compares the two times.
    int Compare(const BRNSmartPointer<OVRATimeResult>& other);
    //! Compares hour, minute, second, then the fraction.
    static int Compare(const BRNTime2& a, const BRNTime2& b);

    //! Milliseconds in a day.
    static constexpr long long MS_PER_DAY = 86400000;
    //! The time of day `ms` milliseconds (0 to MS_PER_DAY - 1) after midnight, the
    //! fraction in milliseconds.
    static BRNTime2 TimeOfDay(long long ms);

private:
    BRNTime2 m_time;
};

//! A day-time interval; its number is the interval in days.
class OVRADTIntervalResult : public OVRANumericResult {
public:
    OVRADTIntervalResult(OVRAConnection* connection, double days);

    BRNDBDatatype GetResultType() override { return BRNDB_DT_INTERVAL; }
    OVRADTIntervalResult* DTIntervalPtr() override { return this; }
    BRNSmartPointer<OVRAResult> CreateCopy() override;
    //! "d hh:mm:ss.mmm", split as GetValue splits it.
    char* Dump(char* buffer) override;

    using OVRANumericResult::GetValue;

    //! Days, hours, minutes, seconds and milliseconds; of a negative interval only the
    //! first field that is not 0 carries the sign.
    void GetValue(VKDTInterval& interval);
};

//! A date (the adapter's); its number is the date written as yyyymmdd.
class OVRADateResult : public OVRANumericResult {
public:
    OVRADateResult(OVRAConnection* connection, double yyyymmdd);

    BRNDBDatatype GetResultType() override { return BRNDB_DATE; }
    OVRADateResult* DatePtr() override { return this; }
    BRNSmartPointer<OVRAResult> CreateCopy() override;
    //! "yyyy/mm/dd"; zeros when the number is not a valid date.
    char* Dump(char* buffer) override;

    using OVRANumericResult::GetValue;

    //! Sets the host date and answers 1 when the number is a valid date, else answers 0.
    int GetValue(VKDate& date);
};

//! A number that the data source calculated (the adapter's).
class OVRACubeCalculatedNumericResult : public OVRANumericResult {
public:
    using OVRANumericResult::OVRANumericResult;

    int IsCubeCalculated() override { return 1; }
    BRNSmartPointer<OVRAResult> CreateCopy() override;
};

//! A text, held in a pooled string of the connection.
class OVRAStringResult : public OVRAResult {
public:
    //! The empty text.
    explicit OVRAStringResult(OVRAConnection* connection);
    OVRAStringResult(OVRAConnection* connection, const I18NString& text);

    BRNDBDatatype GetResultType() override { return BRNDB_STRING; }
    OVRAStringResult* StringPtr() override { return this; }
    uint32_t GetSize() override { return static_cast<uint32_t>(m_text.str().size()) + 48; }
    BRNSmartPointer<OVRAResult> CreateCopy() override;
    //! The text in quotes, at most its first 18 characters.
    char* Dump(char* buffer) override;

    using OVRAResult::Compare;
    using OVRAResult::GetValue;

    //! The text.
    void GetValue(I18NString& text) { text = m_text.str(); }
    //! The text, without a copy.
    const I18NString& GetText() const { return m_text.str(); }
    //! Appends `text` to this result's text.
    void Concat(const I18NString& text) { m_text.append(text); }
    //! Compares the texts: empty ones first, the rest by the current query's collator, or
    //! without a current query by the collator of the connection's run locale.
    int Compare(const BRNSmartPointer<OVRAStringResult>& other);

private:
    OVRAString m_text;
};

//! A date with a time of day, of data type 15 or 59 (handled alike).
class OVRADatetimeResult : public OVRAResult {
public:
    //! The date and the time of day; `datatype` 15 or 59, else the internal error.
    OVRADatetimeResult(OVRAConnection* connection, const BRNDate2& date, const BRNTime2& time, BRNDBDatatype datatype);
    //! The all-zero timestamp.
    OVRADatetimeResult(OVRAConnection* connection, BRNDBDatatype datatype);
    OVRADatetimeResult(OVRAConnection* connection, const BRNTimestamp2& timestamp, BRNDBDatatype datatype);
    //! yyyymmdd plus a fraction of a day; the all-zero timestamp when that is no date.
    OVRADatetimeResult(OVRAConnection* connection, double datetime, BRNDBDatatype datatype);

    BRNDBDatatype GetResultType() override { return m_datatype; }
    OVRADatetimeResult* DatetimePtr() override { return this; }
    uint32_t GetSize() override { return 48; }
    BRNSmartPointer<OVRAResult> CreateCopy() override;
    //! "yyyy/mm/dd hh:mm:ss.fff", the month counted from 1.
    char* Dump(char* buffer) override;

    using OVRAResult::Compare;
    using OVRAResult::GetValue;

    //! The date and time for the host, the month counted from 1.
    void GetValue(VKDatetime& datetime);
    //! A copy of the stored timestamp.
    void GetValue(BRNTimestamp2& timestamp) { timestamp = m_timestamp; }
    //! The stored timestamp.
    const BRNTimestamp2& GetValue() const { return m_timestamp; }
    //! Copies date, time and fraction of `source` into `destination`.
    static void Copy(BRNTimestamp2& destination, const BRNTimestamp2& source);

    //! Compares the two timestamps.
    int Compare(const BRNSmartPointer<OVRADatetimeResult>& other);
    //! Compares year, month, day, hour, minute, second, then the fraction.
    static int Compare(const BRNTimestamp2& a, const BRNTimestamp2& b);

    //! Reads "yyyy-mm-dd[Thh[:mm[:ss[.fffffffff]]]]" (any of ":", "-", " ", ".", "T" between
    //! the parts); the fraction keeps its digits as an integer. 1 when the text is a valid
    //! datetime, else 0 with the timestamp all zero.
    static int TextToDatetime(const I18NString& text, BRNTimestamp2& timestamp);
    //! The same, split into date and time; both all zero on failure.
    static int TextToDatetime(const I18NString& text, BRNDate2& date, BRNTime2& time);
    //! Splits yyyymmdd plus a fraction of a day (the fraction in milliseconds); 1 when the
    //! number is a valid date, else 0 with the timestamp all zero.
    static int FloatToDatetime(double datetime, BRNTimestamp2& timestamp);
    //! 1 when the whole part of `yyyymmdd` is a date: year 0 to 9999, month 1 to 12, day 1 to 31.
    static int CheckDate(double yyyymmdd);

private:
    //! Raises the internal error unless `datatype` is one of the two datetime codes.
    static BRNDBDatatype CheckedDatatype(BRNDBDatatype datatype);

    BRNTimestamp2 m_timestamp;
    BRNDBDatatype m_datatype;
};

//! A year-month interval (the adapter's): years and months, signed.
class OVRAYMIntervalResult : public OVRAResult {
public:
    OVRAYMIntervalResult(OVRAConnection* connection, int years, int months);

    BRNDBDatatype GetResultType() override { return BRNDB_YM_INTERVAL; }
    OVRAYMIntervalResult* YMIntervalPtr() override { return this; }
    uint32_t GetSize() override { return 48; }
    BRNSmartPointer<OVRAResult> CreateCopy() override;
    //! "years months"; "0 00" when the state is not 0.
    char* Dump(char* buffer) override;

    using OVRAResult::GetValue;

    //! Years and months for the host; 0 and 0 when the state is not 0.
    void GetValue(VKYMInterval& interval);
    //! Years and months; 0 and 0 when the state is not 0.
    void GetValue(int& years, int& months);

    //! Reads "[+|-]years[,months]" with months 0 to 11 (negative only through a negative
    //! text with 0 years); `scratch` is working space. 1 when the text is an interval, else 0.
    static int TextToYearMonth(const I18NString& text, I18NString& scratch, int& years, int& months);

private:
    int m_years;
    int m_months;
};
