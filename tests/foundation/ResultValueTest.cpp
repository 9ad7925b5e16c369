// Result values: every kind made, read through its views and accessors, dumped, copied,
// and carrying its format property set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/ResultTestSupport.h"

using resulttest::Raised;
using resulttest::RaisedBy;

namespace {

using Ptr = BRNSmartPointer<OVRAResult>;

// The buffer is filled with '#' first, so a dump that ended without its terminator would show as
// trailing '#' characters in the compared text. The returned std::string copies the characters
// before the local buffer goes out of scope.
std::string DumpOf(OVRAResult& result) {
    char buffer[OVRAResult::DUMP_BUFFER_SIZE];
    std::memset(buffer, '#', sizeof buffer);
    return result.Dump(buffer);
}

//! A year-month interval of the adapter's that has lost its value.
class MissingYMInterval : public OVRAYMIntervalResult {
public:
    using OVRAYMIntervalResult::OVRAYMIntervalResult;
    // Reports no value although years and months were passed to the constructor, which lets a test
    // tell a read that consults the state from one that hands out the stored fields.
    uint32_t GetState() override { return RESULT_NULL; }
};

// Each test gets its own fixture object and so its own connection. Results take the connection's
// address, and the smart pointers local to a test body are released before the fixture is
// destroyed, so the connection outlives them.
class ResultValues : public ::testing::Test {
protected:
    TestConnection connection;
};

// One class stands for every outcome without a value, and the state passed to it decides the dump
// word and both flags. Missing and error exclude each other here, and RESULT_OK is neither.
TEST_F(ResultValues, EmptyResultsCarryTheirStateOnly) {
    struct Case {
        uint32_t state;
        const char* dump;
        int missing;
        int error;
    };
    // The last row uses a state that has no word of its own: 64 is dumped as "S" and its number,
    // and it counts as an error, not as missing.
    const Case cases[] = {
        {RESULT_OK, "Ok", 0, 0},           {RESULT_NULL, "NULL", 1, 0},         {RESULT_NOT_APPLICABLE, "N/A", 1, 0},
        {RESULT_DIV_BY_ZERO, "/0", 0, 1},  {RESULT_OVERFLOW, "OVRFLW", 0, 1},   {RESULT_NOT_AUTHORISED, "SECUR", 0, 1},
        {RESULT_ERROR, "ERR", 0, 1},       {64, "S64", 0, 1},
    };
    for (const Case& c : cases) {
        Ptr result = new OVRAEmptyResult(&connection, c.state);
        EXPECT_EQ(result->GetState(), c.state);
        EXPECT_EQ(result->GetResultType(), BRNDB_NONE);
        EXPECT_EQ(result->GetType(), RESULT_ELEMENT);
        EXPECT_EQ(result->ResultPtr(), result.get());
        EXPECT_EQ(result->GetSize(), 40u);
        EXPECT_EQ(DumpOf(*result), c.dump);
        EXPECT_EQ(result->IsMissing(), c.missing) << c.dump;
        EXPECT_EQ(result->IsError(), c.error) << c.dump;
        EXPECT_EQ(result->IsNumeric(), 0);
    }
}

// A scaled integer reads as its integer divided by ten to the power of its scale: 12345 with scale
// 2 gives 123.45, and with scale -2 gives 1234500. The dump shows the parts as stored,
// "I12345(2)", not the computed value.
TEST_F(ResultValues, NumbersReadAsDoubles) {
    struct Case {
        const char* what;
        std::function<OVRANumericResult*()> make;
        double value;
        const char* dump;
    };
    // The scales of 400 lie outside a double's range of powers of ten. Zero times an infinite
    // power would be NaN, so zero must read as 0 whatever its scale, and 5 with scale 400 reads as
    // 0. A double is dumped right-aligned in nine characters after the "F", and there negative
    // zero keeps its sign.
    const Case cases[] = {
        {"positive scale divides", [&] { return new OVRANumericResult(&connection, 12345, 2); }, 123.45, "I12345(2)"},
        {"negative scale multiplies", [&] { return new OVRANumericResult(&connection, 12345, -2); }, 1234500.0,
         "I12345(-2)"},
        {"no scale", [&] { return new OVRANumericResult(&connection, -7, 0); }, -7.0, "I-7(0)"},
        {"zero whatever its scale", [&] { return new OVRANumericResult(&connection, 0, -400); }, 0.0, "I0(-400)"},
        {"a scale beyond every double", [&] { return new OVRANumericResult(&connection, 5, 400); }, 0.0, "I5(400)"},
        {"a double", [&] { return new OVRANumericResult(&connection, 1.5); }, 1.5, "F      1.5"},
        {"negative zero", [&] { return new OVRANumericResult(&connection, -0.0); }, 0.0, "F       -0"},
    };
    for (const Case& c : cases) {
        BRNSmartPointer<OVRANumericResult> number = c.make();
        const double value = number->GetValue();
        EXPECT_DOUBLE_EQ(value, c.value) << c.what;
        // EXPECT_DOUBLE_EQ takes +0.0 and -0.0 as equal, so the sign needs a check of its own. It
        // matters for the row made from -0.0, whose dump still shows "-0".
        if (value == 0.0) {
            EXPECT_FALSE(std::signbit(value)) << c.what << ": a zero reads as +0.0";
        }
        // No row expects -1, so an output argument left unwritten fails the comparison. The call
        // goes through a base pointer to reach the accessor of OVRAResult, which must agree with
        // the typed one.
        double through = -1.0;
        Ptr(number)->GetValue(through);
        EXPECT_EQ(through, value) << c.what;
        EXPECT_EQ(static_cast<double>(*number), value) << c.what;
        EXPECT_EQ(DumpOf(*number), c.dump) << c.what;
        EXPECT_EQ(number->GetSize(), 48u);
        EXPECT_EQ(number->IsNumeric(), 1);
        EXPECT_EQ(number->IsCubeCalculated(), 0);
    }

    // This overload returns the integer and its scale separately, 12345 and 2, without dividing.
    // The temporary pointer holds the result until the end of the statement, so the call runs on a
    // live object.
    int value = -1, scale = -1;
    Ptr(new OVRANumericResult(&connection, 12345, 2))->GetValue(value, scale);
    EXPECT_EQ(value, 12345);
    EXPECT_EQ(scale, 2);
    EXPECT_EQ(Ptr(new OVRANumericResult(&connection, 1, 0))->GetResultType(), BRNDB_SCALED_INTEGER);
    EXPECT_EQ(Ptr(new OVRANumericResult(&connection, 1.0))->GetResultType(), BRNDB_DOUBLE);
    // The pointer is typed to the plain numeric class, so the answer 1 has to come from the
    // object's real kind. The plain numbers in the loop above answer 0.
    EXPECT_EQ(BRNSmartPointer<OVRANumericResult>(new OVRACubeCalculatedNumericResult(&connection, 2.0))->IsCubeCalculated(),
              1);
}

// Crosses each kind with each view. A view that fits returns the result itself, and one that does
// not raises an internal error, so a caller never has to test for null.
TEST_F(ResultValues, EachKindAnswersItsOwnViewsOnly) {
    enum View { NUMERIC, STRING, DATE, TIME, DATETIME, DT_INTERVAL, YM_INTERVAL, VIEWS };
    // Serves as both label and expected operation of the raised error, so the text must match what
    // the view raises. The order must follow the View enumerators, because names and functions are
    // both looked up by that index.
    const char* viewNames[VIEWS] = {"OVRAResult::NumericPtr()",  "OVRAResult::StringPtr()",
                                    "OVRAResult::DatePtr()",     "OVRAResult::TimePtr()",
                                    "OVRAResult::DatetimePtr()", "OVRAResult::DTIntervalPtr()",
                                    "OVRAResult::YMIntervalPtr()"};
    // The views return different pointer types, and void* brings them under one signature.
    // Comparing raw addresses with the result's own works only while the OVRAResult part sits at
    // the start of each derived object.
    const std::function<void*(OVRAResult&)> views[VIEWS] = {
        [](OVRAResult& r) -> void* { return r.NumericPtr(); },  [](OVRAResult& r) -> void* { return r.StringPtr(); },
        [](OVRAResult& r) -> void* { return r.DatePtr(); },     [](OVRAResult& r) -> void* { return r.TimePtr(); },
        [](OVRAResult& r) -> void* { return r.DatetimePtr(); }, [](OVRAResult& r) -> void* { return r.DTIntervalPtr(); },
        [](OVRAResult& r) -> void* { return r.YMIntervalPtr(); },
    };
    struct Case {
        const char* kind;
        Ptr result;
        BRNDBDatatype type;
        // The views this kind must answer. Those left out must raise, so a new view needs adding
        // here for each kind that supports it.
        std::vector<View> answered;
    };
    // Dates, times and day-time intervals are also numeric, as each is made from one number.
    // Datetimes and year-month intervals are not, and they refuse NumericPtr(). A datetime reports
    // the type code it was given, hence its two rows.
    const Case cases[] = {
        {"empty", new OVRAEmptyResult(&connection, RESULT_NULL), BRNDB_NONE, {}},
        {"scaled integer", new OVRANumericResult(&connection, 1, 0), BRNDB_SCALED_INTEGER, {NUMERIC}},
        {"double", new OVRANumericResult(&connection, 1.0), BRNDB_DOUBLE, {NUMERIC}},
        {"string", new OVRAStringResult(&connection, "a"), BRNDB_STRING, {STRING}},
        {"date", new OVRADateResult(&connection, 20181218), BRNDB_DATE, {NUMERIC, DATE}},
        {"time", new OVRATimeResult(&connection, 102030), BRNDB_TIME, {NUMERIC, TIME}},
        {"datetime", new OVRADatetimeResult(&connection, BRNDB_DATETIME), BRNDB_DATETIME, {DATETIME}},
        {"second datetime code", new OVRADatetimeResult(&connection, BRNDB_DATETIME_TZ), BRNDB_DATETIME_TZ, {DATETIME}},
        {"day-time interval", new OVRADTIntervalResult(&connection, 1.5), BRNDB_DT_INTERVAL, {NUMERIC, DT_INTERVAL}},
        {"year-month interval", new OVRAYMIntervalResult(&connection, 1, 2), BRNDB_YM_INTERVAL, {YM_INTERVAL}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result->GetResultType(), c.type) << c.kind;
        EXPECT_EQ(c.result->GetPropertySetId(), 1u) << c.kind << ": every result starts with the empty property set";
        for (int v = 0; v < VIEWS; ++v) {
            const bool answers = std::find(c.answered.begin(), c.answered.end(), v) != c.answered.end();
            if (answers) {
                EXPECT_EQ(views[v](*c.result), static_cast<void*>(c.result.get())) << c.kind << " " << viewNames[v];
                continue;
            }
            // The call is wrapped because the refusal arrives as an exception. Checking the
            // operation as well as the code shows that the requested view itself refused, not
            // something beneath it.
            const Raised raised = RaisedBy([&] { views[v](*c.result); });
            EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE) << c.kind << " " << viewNames[v];
            EXPECT_EQ(raised.operation, viewNames[v]) << c.kind;
        }
    }

    // The accessors of the base go through the views.
    Ptr empty = connection.NullResult();
    // Reading a double from an empty result fails inside NumericPtr(), so the error names the view
    // and not GetValue. Which view is asked depends on the type of the output argument.
    double number = 0;
    EXPECT_EQ(RaisedBy([&] { empty->GetValue(number); }).operation, "OVRAResult::NumericPtr()");
    I18NString text;
    EXPECT_EQ(RaisedBy([&] { Ptr(new OVRANumericResult(&connection, 1.0))->GetValue(text); }).operation,
              "OVRAResult::StringPtr()");
    BRNTimestamp2 timestamp;
    // A time is no datetime, although it holds a time of day: reading a timestamp from it fails at
    // DatetimePtr().
    EXPECT_EQ(RaisedBy([&] { Ptr(new OVRATimeResult(&connection, 1))->GetValue(timestamp); }).operation,
              "OVRAResult::DatetimePtr()");
}

// Each class names its own Dump in the error, including the date, time and day-time interval kinds
// that are also numeric. Their overrides therefore have to check the buffer themselves before they
// write.
TEST_F(ResultValues, DumpsNeedABuffer) {
    const std::pair<Ptr, const char*> cases[] = {
        {new OVRAEmptyResult(&connection, RESULT_NULL), "OVRAEmptyResult::Dump"},
        {new OVRANumericResult(&connection, 1.0), "OVRANumericResult::Dump"},
        {new OVRAStringResult(&connection), "OVRAStringResult::Dump"},
        {new OVRADatetimeResult(&connection, BRNDB_DATETIME), "OVRADatetimeResult::Dump"},
        {new OVRADateResult(&connection, 20180101), "OVRADateResult::Dump"},
        {new OVRATimeResult(&connection, 1), "OVRATimeResult::Dump"},
        {new OVRADTIntervalResult(&connection, 1), "OVRADTIntervalResult::Dump"},
        {new OVRAYMIntervalResult(&connection, 1, 1), "OVRAYMIntervalResult::Dump"},
    };
    for (const auto& [result, operation] : cases) {
        const Raised raised = RaisedBy([&] { result->Dump(nullptr); });
        EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE) << operation;
        EXPECT_EQ(raised.operation, operation);
    }
}

// The number is read as hhmmss: 102030 splits into 10, 20 and 30. A short number fills from the
// right, so 5 is five seconds past midnight.
TEST_F(ResultValues, TimesSplitTheirNumber) {
    BRNSmartPointer<OVRATimeResult> time = new OVRATimeResult(&connection, 102030);
    // OVRATimeResult has a GetValue() of its own that returns the split time, so the underlying
    // number is reached only by naming the numeric class.
    EXPECT_EQ(time->OVRANumericResult::GetValue(), 102030.0);
    EXPECT_EQ(time->GetValue(), (BRNTime2{10, 20, 30, 0}));
    VKTime host;
    Ptr(time)->GetValue(host);
    VKTime expected;
    expected.SetTime(10, 20, 30, 0);
    EXPECT_EQ(host, expected);
    EXPECT_EQ(DumpOf(*time), "10/20/30");
    EXPECT_EQ(time->GetSize(), 56u);
    EXPECT_EQ(BRNSmartPointer<OVRATimeResult>(new OVRATimeResult(&connection, 5))->GetValue(), (BRNTime2{0, 0, 5, 0}));
}

// Days are turned into a rounded count of milliseconds before being split into days, hours,
// minutes, seconds and milliseconds. Splitting the double directly could leave 1/24 of a day just
// short of an hour.
TEST_F(ResultValues, DayTimeIntervalsSplitIntoWholeMilliseconds) {
    struct Case {
        double days;
        int fields[5];
        const char* dump;
    };
    // Only the first field that is not zero carries the minus sign: -1.5 is -1 day and 12 hours,
    // -0.25 is 0 days and -6 hours. -0.0001 days is -8.64 seconds, so -8 and 640. -1e-7 days is
    // -8.64 milliseconds, which rounds to -9. In the dump the sign takes up one of the padded
    // digits, giving ".-09". Values that cannot be split, 1e300 and NaN, read as zero.
    const Case cases[] = {
        {-1.5, {-1, 12, 0, 0, 0}, "-1 12:00:00.000"},
        {-0.25, {0, -6, 0, 0, 0}, "0 -6:00:00.000"},
        {1.0 / 24, {0, 1, 0, 0, 0}, "0 01:00:00.000"},  // an exact hour, not 0:59:59.999
        {2 + 1.0 / 86400, {2, 0, 0, 1, 0}, "2 00:00:01.000"},
        {-0.0001, {0, 0, 0, -8, 640}, "0 00:00:-8.640"},
        {-1e-7, {0, 0, 0, 0, -9}, "0 00:00:00.-09"},
        {0.0, {0, 0, 0, 0, 0}, "0 00:00:00.000"},
        {1e300, {0, 0, 0, 0, 0}, "0 00:00:00.000"},  // beyond the host's fields
        {NAN, {0, 0, 0, 0, 0}, "0 00:00:00.000"},
    };
    for (const Case& c : cases) {
        Ptr interval = new OVRADTIntervalResult(&connection, c.days);
        VKDTInterval read;
        interval->GetValue(read);
        VKDTInterval expected;
        expected.SetInterval(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4]);
        EXPECT_EQ(read, expected) << c.days;
        EXPECT_EQ(DumpOf(*interval), c.dump) << c.days;
    }
}

// A stored timestamp counts its months from 0, so month 11 is December and is dumped as 12. The
// constructors from a date, a timestamp and a number must all arrive at that form.
TEST_F(ResultValues, DatetimesFromEachSource) {
    const BRNTimestamp2 noon{2018, 11, 18, 12, 0, 0, 0, 0};
    struct Case {
        const char* what;
        std::function<OVRADatetimeResult*()> make;
        BRNTimestamp2 stored;
        const char* dump;
    };
    // In the numeric form 20181218.5, the whole part is yyyymmdd with its month counted from 1,
    // and the half day becomes 12:00. Month 13 in 20181318.5 gives the same empty timestamp as no
    // source at all. An empty timestamp is dumped with month 01, since the stored 0 is raised by
    // one, but with day 00.
    const Case cases[] = {
        {"date and time", [&] { return new OVRADatetimeResult(&connection, BRNDate2{2018, 11, 18}, BRNTime2{12, 0, 0, 0}, BRNDB_DATETIME); },
         noon, "2018/12/18 12:00:00.000"},
        {"nothing", [&] { return new OVRADatetimeResult(&connection, BRNDB_DATETIME); }, BRNTimestamp2{},
         "0000/01/00 00:00:00.000"},
        {"timestamp", [&] { return new OVRADatetimeResult(&connection, BRNTimestamp2{2018, 2, 5, 10, 7, 9, 0, 42}, BRNDB_DATETIME_TZ); },
         BRNTimestamp2{2018, 2, 5, 10, 7, 9, 0, 42}, "2018/03/05 10:07:09.042"},
        {"yyyymmdd and a fraction of a day", [&] { return new OVRADatetimeResult(&connection, 20181218.5, BRNDB_DATETIME); },
         noon, "2018/12/18 12:00:00.000"},
        {"a number that is no date", [&] { return new OVRADatetimeResult(&connection, 20181318.5, BRNDB_DATETIME); },
         BRNTimestamp2{}, "0000/01/00 00:00:00.000"},
    };
    for (const Case& c : cases) {
        BRNSmartPointer<OVRADatetimeResult> datetime = c.make();
        const BRNTimestamp2& stored = datetime->GetValue();
        EXPECT_EQ(OVRADatetimeResult::Compare(stored, c.stored), 0) << c.what;
        EXPECT_EQ(DumpOf(*datetime), c.dump) << c.what;
        // Starts with ones so that a field the accessor failed to write would differ from the
        // expected value, above all in the rows that expect zeros.
        BRNTimestamp2 copy{1, 1, 1, 1, 1, 1, 0, 1};
        Ptr(datetime)->GetValue(copy);
        EXPECT_EQ(OVRADatetimeResult::Compare(copy, c.stored), 0) << c.what;
    }

    // The host reads the month from 1.
    VKDatetime host;
    // Passing the stored month 11 on unchanged would give the host November, so the accessor has
    // to add one.
    Ptr(new OVRADatetimeResult(&connection, 20181218.5, BRNDB_DATETIME))->GetValue(host);
    VKDatetime expected;
    expected.SetDatetime(2018, 12, 18, 12, 0, 0, 0);
    EXPECT_EQ(host, expected);

    BRNTimestamp2 destination{};
    // The destination holds 7 and the source holds 3 in this byte. Copy must leave the 7 alone,
    // and Compare must still report equality against a timestamp whose byte is 0.
    destination.reserved = 7;
    OVRADatetimeResult::Copy(destination, BRNTimestamp2{2018, 2, 5, 10, 7, 9, 3, 42});
    EXPECT_EQ(OVRADatetimeResult::Compare(destination, BRNTimestamp2{2018, 2, 5, 10, 7, 9, 0, 42}), 0);
    EXPECT_EQ(destination.reserved, 7) << "the byte between second and fraction is not a field";

    // A plain date or time code is refused just like a string or none. The constructor raises, so
    // no result comes into being and the smart pointer has nothing to hold.
    for (BRNDBDatatype wrong : {BRNDB_NONE, BRNDB_STRING, BRNDB_DATE, BRNDB_TIME}) {
        const Raised raised = RaisedBy([&] { Ptr(new OVRADatetimeResult(&connection, wrong)); });
        EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE) << wrong;
        EXPECT_EQ(raised.operation, "OVRADatetimeResult::OVRADatetimeResult");
    }
}

// GetValue returns whether the number was a date. The months here count from 1 in the number, the
// host value and the dump alike, unlike the stored months of a datetime.
TEST_F(ResultValues, DatesAreSetOnlyWhenTheNumberIsADate) {
    struct Case {
        double number;
        int valid;
        int year, month, day;
        const char* dump;
    };
    // A fraction is dropped, so 20181218.9 is still the 18th. 101 is accepted as year 0, month 1,
    // day 1, because leading zeros vanish in a number. Month 13, day 32 and a negative number are
    // refused and read as zeros.
    const Case cases[] = {
        {20181218, 1, 2018, 12, 18, "2018/12/18"},
        {20181218.9, 1, 2018, 12, 18, "2018/12/18"},
        {101, 1, 0, 1, 1, "0000/01/01"},
        {20181318, 0, 0, 0, 0, "0000/00/00"},
        {20181232, 0, 0, 0, 0, "0000/00/00"},
        {-20180101, 0, 0, 0, 0, "0000/00/00"},
    };
    for (const Case& c : cases) {
        Ptr date = new OVRADateResult(&connection, c.number);
        VKDate host;
        EXPECT_EQ(date->GetValue(host), c.valid) << c.number;
        VKDate expected;
        expected.SetDate(c.year, c.month, c.day);
        EXPECT_EQ(host, expected) << c.number;
        EXPECT_EQ(DumpOf(*date), c.dump);
        EXPECT_EQ(date->GetSize(), 48u);
    }
}

// Years and months are kept as two separate numbers, each with its own sign: -2 and 3 come back as
// given and are not merged into a count of months.
TEST_F(ResultValues, YearMonthIntervalsReadZeroWithoutAValue) {
    BRNSmartPointer<OVRAYMIntervalResult> interval = new OVRAYMIntervalResult(&connection, -2, 3);
    VKYMInterval host;
    Ptr(interval)->GetValue(host);
    VKYMInterval expected;
    expected.SetInterval(-2, 3);
    EXPECT_EQ(host, expected);
    int years = 0, months = 0;
    interval->GetValue(years, months);
    EXPECT_EQ(years, -2);
    EXPECT_EQ(months, 3);
    EXPECT_EQ(DumpOf(*interval), "-2 03");

    // The interval is built with 4 and 5 but reports RESULT_NULL, so both reads and the dump must
    // give zeros. The variables still hold -2 and 3 from the previous read, which proves that the
    // zeros were written.
    BRNSmartPointer<OVRAYMIntervalResult> missing = new MissingYMInterval(&connection, 4, 5);
    missing->GetValue(years, months);
    EXPECT_EQ(years, 0);
    EXPECT_EQ(months, 0);
    EXPECT_EQ(DumpOf(*missing), "0 00");
}

// The limit counts whole characters, not bytes or UTF-16 units. Eighteen accented letters take 36
// bytes and eighteen faces take 72, and cutting by bytes could split one in the middle.
TEST_F(ResultValues, TextsAreDumpedToEighteenCharacters) {
    struct Case {
        std::u16string text;
        std::string dump;
    };
    const std::u16string eAcute(20, u'\u00e9');
    std::u16string faces;
    // Each face is a surrogate pair, so the string holds 40 units for 20 characters. A limit
    // applied to units would keep only nine faces.
    for (int i = 0; i < 20; ++i) faces += u"\U0001F600";
    std::string eighteenAcutes, eighteenFaces;
    for (int i = 0; i < 18; ++i) {
        eighteenAcutes += "\xC3\xA9";
        eighteenFaces += "\xF0\x9F\x98\x80";
    }
    // A surrogate without its partner has no UTF-8 form and is dumped as the replacement character
    // U+FFFD, the bytes EF BF BD, while its neighbours stay.
    const Case cases[] = {
        {u"", "\"\""},
        {u"abc", "\"abc\""},
        {u"abcdefghijklmnopqrstuvwxyz", "\"abcdefghijklmnopqr\""},
        {eAcute, "\"" + eighteenAcutes + "\""},
        {faces, "\"" + eighteenFaces + "\""},  // 72 bytes: the widest dump still fits the buffer
        {u"a\xD800z", "\"a\xEF\xBF\xBDz\""},  // a lone surrogate
    };
    for (const Case& c : cases) {
        Ptr text = new OVRAStringResult(&connection, I18NString(c.text));
        EXPECT_EQ(DumpOf(*text), c.dump);
        // The size counts the UTF-16 units of the full text, not the shortened dump: the twenty
        // faces give 40 + 48 = 88.
        EXPECT_EQ(text->GetSize(), c.text.size() + 48);
    }
}

// A string result made without a text starts empty and can be appended to at once. Both a narrow
// literal and an I18NString are accepted, and the order of the calls is the order of the text.
TEST_F(ResultValues, TextsGrowByConcatenation) {
    BRNSmartPointer<OVRAStringResult> text = new OVRAStringResult(&connection);
    EXPECT_TRUE(text->GetText().empty());
    text->Concat("ab");
    text->Concat(I18NString("cd"));
    I18NString read;
    Ptr(text)->GetValue(read);
    EXPECT_EQ(read, "abcd");
}

TEST_F(ResultValues, OnlyValuesTakeAFormatPropertySet) {
    Ptr number = new OVRANumericResult(&connection, 1.0);
    Ptr error = connection.ErrorResult();
    Ptr null = new OVRAEmptyResult(&connection, RESULT_NULL);
    // Both calls pass 7, but only the number takes it. On a result without a value the call is
    // ignored without an error, so callers need not check the state first.
    number->SetPropertySetId(7);
    error->SetPropertySetId(7);
    EXPECT_EQ(number->GetPropertySetId(), 7u);
    EXPECT_EQ(error->GetPropertySetId(), 1u) << "a result without a value keeps its own";

    Ptr text = new OVRAStringResult(&connection, "x");
    // Attributes flow from the object to the argument: the text takes the number's 7, and the null
    // result keeps its 1 by the same rule as above. An empty pointer is an error, not a silent
    // skip.
    number->CopyAttributes(text);
    number->CopyAttributes(null);
    EXPECT_EQ(text->GetPropertySetId(), 7u);
    EXPECT_EQ(null->GetPropertySetId(), 1u);
    EXPECT_EQ(RaisedBy([&] { number->CopyAttributes(Ptr()); }).code, OVRAMsg::INTERNAL_ERROR_CODE);
}

// DeepCopy keeps the number and the format but drops the special kind: a time of 102030 becomes
// the plain double 102030. Callers that need the kind preserved use CreateCopy instead.
TEST_F(ResultValues, DeepCopiesArePlainNumbersWithTheFormat) {
    struct Case {
        const char* what;
        BRNSmartPointer<OVRANumericResult> original;
        BRNDBDatatype copyType;
    };
    const Case cases[] = {
        {"scaled integer", new OVRANumericResult(&connection, 125, 1), BRNDB_SCALED_INTEGER},
        {"double", new OVRANumericResult(&connection, 2.5), BRNDB_DOUBLE},
        {"time", new OVRATimeResult(&connection, 102030), BRNDB_DOUBLE},
        {"interval", new OVRADTIntervalResult(&connection, 1.5), BRNDB_DOUBLE},
    };
    for (const Case& c : cases) {
        c.original->SetPropertySetId(9);
        BRNSmartPointer<OVRANumericResult> copy = c.original->DeepCopy();
        EXPECT_NE(copy.get(), c.original.get()) << c.what;
        EXPECT_EQ(copy->GetResultType(), c.copyType) << c.what;
        // The qualified call reads the underlying number of the original, so a time is compared as
        // 102030 and not as its split form.
        EXPECT_EQ(copy->GetValue(), c.original->OVRANumericResult::GetValue()) << c.what;
        EXPECT_EQ(copy->GetPropertySetId(), 9u) << c.what;
        EXPECT_EQ(copy->Connection(), &connection);
        // The copy refuses the time view even when the original was a time, which confirms that
        // the kind was dropped.
        EXPECT_EQ(RaisedBy([&] { copy->TimePtr(); }).code, OVRAMsg::INTERNAL_ERROR_CODE) << c.what;
    }
    int value = 0, scale = 0;
    // A scaled integer is not turned into a double on the way: the copy of 12.5 still holds 125
    // and scale 1.
    cases[0].original->DeepCopy()->GetValue(value, scale);
    EXPECT_EQ(value, 125);
    EXPECT_EQ(scale, 1);
}

// CreateCopy gives a separate object of the same kind, so type, state, dump and the
// cube-calculated mark all survive. Format and text can then be changed on the copy without
// reaching the original.
TEST_F(ResultValues, CreatedCopiesKeepKindValueAndFormatApart) {
    BRNTimestamp2 stamp{};
    stamp.year = 2018;
    stamp.month = 11;
    stamp.day = 18;
    stamp.hour = 10;
    stamp.fraction = 123;
    // Entries 4 and 7 are used by position after the loop, as the string and the datetime, so new
    // rows belong at the end.
    const Ptr cases[] = {
        new OVRAEmptyResult(&connection, RESULT_NULL),
        new OVRANumericResult(&connection, 125, 1),
        new OVRANumericResult(&connection, 2.5),
        new OVRACubeCalculatedNumericResult(&connection, 4.5),
        new OVRAStringResult(&connection, "a text"),
        new OVRADateResult(&connection, 20181218),
        new OVRATimeResult(&connection, 102030),
        new OVRADatetimeResult(&connection, stamp, BRNDB_DATETIME_TZ),
        new OVRADTIntervalResult(&connection, -1.5),
        new OVRAYMIntervalResult(&connection, 3, 4),
    };
    for (const Ptr& original : cases) {
        const std::string dump = DumpOf(*original);
        original->SetPropertySetId(9);
        // The format is read back rather than assumed to be 9, because the empty result ignores
        // the call and keeps 1.
        const uint32_t format = original->GetPropertySetId();
        const Ptr copy = original->CreateCopy();
        // Stops the test if both pointers name one object, since the comparisons that follow would
        // then hold trivially.
        ASSERT_NE(copy.get(), original.get()) << dump;
        EXPECT_EQ(copy->getReferenceCount(), 1u) << dump << ": the copy's holders are its own";
        EXPECT_EQ(copy->GetResultType(), original->GetResultType()) << dump;
        EXPECT_EQ(copy->GetState(), original->GetState()) << dump;
        EXPECT_EQ(DumpOf(*copy), dump) << "the same value";
        EXPECT_EQ(copy->Connection(), &connection);
        EXPECT_EQ(copy->GetPropertySetId(), format) << dump;
        // NumericPtr() raises for the kinds that are not numeric, so the mark is compared only
        // where the view exists.
        if (original->IsNumeric()) {
            EXPECT_EQ(copy->NumericPtr()->IsCubeCalculated(), original->NumericPtr()->IsCubeCalculated()) << dump;
        }
        copy->SetPropertySetId(11);
        EXPECT_EQ(original->GetPropertySetId(), format) << dump << ": a new format on the copy stays there";
    }
    BRNTimestamp2 copied{};
    cases[7]->CreateCopy()->GetValue(copied);
    EXPECT_EQ(copied.fraction, 123u) << "the whole timestamp";
    I18NString text;
    const Ptr textCopy = cases[4]->CreateCopy();
    // Appending to the copy must leave the original at "a text". A copy that shared its text
    // storage would show " grown" in both.
    textCopy->StringPtr()->Concat(" grown");
    cases[4]->GetValue(text);
    EXPECT_EQ(text, I18NString("a text")) << "the copy has a text of its own";
}

}  // namespace
