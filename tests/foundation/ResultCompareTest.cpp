// Ordering of results, the logical operators on truth values and rounding: the order
// over every pair of kinds, missing values and errors, texts by the collator in force,
// the strict weak order that sorting relies on, and rounding at its limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/ResultTestSupport.h"
#include "host/HXException.h"
#include "query/OVRAOperationTables.h"

using resulttest::OptionQuery;
using resulttest::Raised;
using resulttest::RaisedBy;

namespace {

using Ptr = BRNSmartPointer<OVRAResult>;

//! Expected outcomes beside -1, 0 and 1.
constexpr int INCOMPARABLE = 100;  //!< the host exception -5050019
// Both markers lie far from -1, 0 and 1, so raised errors and real orders can share one column of
// expected numbers.
constexpr int INTERNAL = 101;      //!< the internal error

class ResultCompare : public ::testing::Test {
protected:
    // This and the next are the two kinds of missing value; the tests expect them to compare as
    // equal to each other.
    Ptr Null() { return connection.NullResult(); }
    Ptr NotApplicable() { return connection.VoidResult(); }
    // Called with RESULT_OK it gives a value that is neither an error nor of any kind, which the
    // tests use as a value of no type.
    Ptr Error(uint32_t state) { return new OVRAEmptyResult(&connection, state); }
    // The scale counts decimal places: Int(125, 1) is 12.5 and Int(-100, 2) is -1.
    Ptr Int(int value, int scale = 0) { return new OVRANumericResult(&connection, value, scale); }
    Ptr Dbl(double value) { return new OVRANumericResult(&connection, value); }
    Ptr Text(const char* text) { return new OVRAStringResult(&connection, text); }
    // The date is passed as a number in the form year, month, day, so 20181218 is 18 December
    // 2018, and it compares with plain numbers by that value.
    Ptr Date(double yyyymmdd) { return new OVRADateResult(&connection, yyyymmdd); }
    Ptr Time(int hhmmss) { return new OVRATimeResult(&connection, hhmmss); }
    // The part after the point places the value within its day, so .5 is later than .25. The type
    // chooses between the two datetime codes, which are expected to compare with each other.
    Ptr Datetime(double yyyymmdd, BRNDBDatatype type = BRNDB_DATETIME) {
        return new OVRADatetimeResult(&connection, yyyymmdd, type);
    }
    Ptr Interval(double days) { return new OVRADTIntervalResult(&connection, days); }
    Ptr YearMonth(int years, int months) { return new OVRAYMIntervalResult(&connection, years, months); }

    //! The outcome of comparing: -1, 0, 1, INCOMPARABLE or INTERNAL.
    int Outcome(const Ptr& left, const Ptr& right, int nullsAsValues) {
        int order = 0;
        // When the comparison throws, order keeps its 0, and the code checks below decide what is
        // returned.
        const Raised raised = RaisedBy([&] { order = left->Compare(right, nullsAsValues); });
        // The operation is checked along with the code, so the same error raised from another
        // place is not taken for the expected one and is reported as unexpected below.
        if (raised.code == OVRAMsg::INCOMPARABLE_VALUES_CODE && raised.operation == "OVRAResult::Compare()")
            return INCOMPARABLE;
        if (raised.code == OVRAMsg::INTERNAL_ERROR_CODE) return INTERNAL;
        EXPECT_EQ(raised.code, 0) << "an unexpected error";
        return order;
    }

    //! Checks that Compare is a strict weak order on `values` and sorts them with it.
    void ExpectStrictWeakOrder(std::vector<Ptr>& values, int nullsAsValues, const std::string& what) {
        // The helper checks the order first and sorts afterwards. An ASSERT that fails leaves this
        // helper but not the calling test, which then goes on with its next list.
        const size_t n = values.size();
        // All n * n comparisons are made once and kept, so the triple loop below reads numbers
        // instead of comparing again.
        std::vector<std::vector<int>> order(n, std::vector<int>(n));
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b < n; ++b) order[a][b] = values[a]->Compare(values[b], nullsAsValues);
        for (size_t a = 0; a < n; ++a) {
            ASSERT_EQ(order[a][a], 0) << what << ": irreflexive at " << a;
            for (size_t b = 0; b < n; ++b) {
                // Swapping the sides must flip the sign. A comparison that treats a missing left
                // side differently from a missing right side is caught here.
                ASSERT_EQ(order[a][b], -order[b][a]) << what << ": antisymmetric at " << a << ", " << b;
                for (size_t c = 0; c < n; ++c) {
                    if (order[a][b] < 0 && order[b][c] < 0) {
                        ASSERT_LT(order[a][c], 0) << what << ": transitive";
                    }
                    // Equal to the same value must mean equal to each other. Day-time intervals
                    // beside null break this when nulls are not values: null equals an interval of
                    // -2 and one of 3, yet those two differ.
                    if (order[a][b] == 0 && order[b][c] == 0) {
                        ASSERT_EQ(order[a][c], 0) << what << ": equivalence";
                    }
                }
            }
        }
        // The fixed seed makes the generator deliver the same numbers on each run, so a failure
        // can be repeated.
        std::mt19937 random(20181218);
        std::shuffle(values.begin(), values.end(), random);
        // std::sort has undefined behaviour when the comparison is no strict weak order, which is
        // why the assertions above must have passed before this point is reached.
        std::sort(values.begin(), values.end(),
                  [&](const Ptr& a, const Ptr& b) { return a->Compare(b, nullsAsValues) < 0; });
        // Every pair is checked and not just neighbours, since neighbours in order prove the whole
        // order only if the comparison is transitive.
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a + 1; b < n; ++b)
                ASSERT_LE(values[a]->Compare(values[b], nullsAsValues), 0) << what << ": sorted at " << a << ", " << b;
        // Errors come last, by state.
        std::vector<uint32_t> errorStates;
        // As soon as one error state has been noted, any later value that is no error is a
        // failure, so the errors must form one block at the end.
        for (const Ptr& v : values)
            if (v->IsError()) errorStates.push_back(v->GetState());
            else EXPECT_TRUE(errorStates.empty()) << what << ": a value after an error";
        // Equal neighbours are allowed, which matters because RESULT_ERROR appears twice in the
        // mixed lists.
        EXPECT_TRUE(std::is_sorted(errorStates.begin(), errorStates.end())) << what;
    }

    //! Errors of every state and both kinds of missing value, to mix into a family.
    std::vector<Ptr> MissingAndErrors() {
        // Null and RESULT_ERROR are each listed twice on purpose, so that ties among missing
        // values and among errors are part of every check.
        return {Null(), NotApplicable(), Null(), Error(RESULT_ERROR), Error(RESULT_DIV_BY_ZERO),
                Error(RESULT_OVERFLOW), Error(RESULT_NOT_AUTHORISED), Error(RESULT_ERROR)};
    }

    // The factories above refer to it only when they are called, so its place at the end of the
    // class does no harm. All values of a test share this one connection.
    TestConnection connection;
};

TEST_F(ResultCompare, Cases) {
    struct Case {
        const char* what;
        Ptr left;
        Ptr right;
        // Passed on as the second argument of Compare: 0 gives missing values their own place in
        // the order, 1 replaces them by the empty value of the other side's kind.
        int nullsAsValues;
        // Seen from the left side, so -1 means that the left value sorts first.
        int expected;
    };
    // In the first rows 1.000000001 and 1.0 differ by 1e-9 and count as equal, while 1.0001
    // differs by 1e-4 and does not. Null moves with the flag: as a missing value it lies between
    // -5 and 0, as a value it equals 0. A year-month interval gives three outcomes: internal error
    // beside null, incomparable beside its own kind, and a plain -1 beside an error, because
    // errors are handled before kinds.
    const Case cases[] = {
        {"numbers within 1e-8 are equal", Dbl(1.000000001), Dbl(1.0), 0, 0},
        {"numbers beyond 1e-8 are not", Dbl(1.0001), Dbl(1.0), 0, 1},
        {"a scaled integer against a double", Int(125, 1), Dbl(12.5), 0, 0},
        {"a date is a number", Date(20181218), Int(20181219), 0, -1},
        {"an interval is a number", Interval(1.5), Int(1), 0, 1},
        {"equal infinities", Dbl(INFINITY), Dbl(INFINITY), 0, 0},
        {"NaN after every number", Dbl(NAN), Dbl(INFINITY), 0, 1},
        {"datetimes by field", Datetime(20181218.5), Datetime(20181218.25, BRNDB_DATETIME_TZ), 0, 1},
        {"equal datetimes of both codes", Datetime(20181218.5, BRNDB_DATETIME_TZ), Datetime(20181218.5), 0, 0},
        {"times by field", Time(102030), Time(102031), 0, -1},
        // Missing values not compared as values.
        {"a negative number before null", Int(-5), Null(), 0, -1},
        {"a positive number after null", Int(5), Null(), 0, 1},
        {"zero after null", Int(0), Null(), 0, 1},
        {"null before a positive number", Null(), Dbl(5), 0, -1},
        {"not applicable acts as null", NotApplicable(), Dbl(-5), 0, 1},
        {"null beside an interval", Null(), Interval(-3), 0, 0},
        {"a date after null", Date(20181218), Null(), 0, 1},
        {"a time after null", Time(102030), Null(), 0, 1},
        {"a datetime after null", Null(), Datetime(20181218), 0, -1},
        {"two missing values", Null(), NotApplicable(), 0, 0},
        {"a year-month interval beside null", YearMonth(1, 2), Null(), 0, INTERNAL},
        {"a value of no type beside null", Error(RESULT_OK), Null(), 0, INTERNAL},
        // Missing values compared as the empty value of the other side's kind.
        {"null is 0 against -5", Null(), Int(-5), 1, 1},
        {"null is 0 against 5", Null(), Int(5), 1, -1},
        {"null is 0 against 0", Int(0), Null(), 1, 0},
        {"null is 0 against an interval", Null(), Interval(-0.5), 1, 1},
        {"null is the empty text", Null(), Text(""), 1, 0},
        {"the empty text sorts first", Null(), Text("abc"), 1, -1},
        {"null is midnight against a time", Time(0), Null(), 1, 0},
        {"null before a later time", Null(), Time(102030), 1, -1},
        {"null before a datetime", Datetime(20181218), Null(), 1, 1},
        {"null before a datetime of the second code", Null(), Datetime(20181218, BRNDB_DATETIME_TZ), 1, -1},
        {"two missing values as values", NotApplicable(), Null(), 1, 0},
        {"a year-month interval beside null as a value", Null(), YearMonth(1, 2), 1, INTERNAL},
        // Errors.
        {"an error after a number", Error(RESULT_ERROR), Int(1), 0, 1},
        {"a number before an error", Int(1), Error(RESULT_OVERFLOW), 1, -1},
        {"an error after null", Error(RESULT_DIV_BY_ZERO), Null(), 0, 1},
        {"an error after a text", Error(RESULT_NOT_AUTHORISED), Text("x"), 0, 1},
        {"errors by state", Error(RESULT_OVERFLOW), Error(RESULT_ERROR), 0, -1},
        {"equal errors", Error(RESULT_ERROR), Error(RESULT_ERROR), 1, 0},
        {"errors before checking kinds", YearMonth(1, 2), Error(RESULT_ERROR), 0, -1},
        // Kinds that cannot be compared.
        {"a text against a number", Text("1"), Int(1), 0, INCOMPARABLE},
        {"a time against a date", Time(1), Date(20181218), 0, INCOMPARABLE},
        {"a time against a number", Time(1), Int(1), 0, INCOMPARABLE},
        {"a datetime against a date", Datetime(20181218), Date(20181218), 0, INCOMPARABLE},
        {"year-month intervals", YearMonth(1, 2), YearMonth(1, 2), 0, INCOMPARABLE},
        {"a value of no type", Error(RESULT_OK), Int(1), 0, INCOMPARABLE},
    };
    for (const Case& c : cases) EXPECT_EQ(Outcome(c.left, c.right, c.nullsAsValues), c.expected) << c.what;

    // An empty pointer is not the same as a null result: there is no operand at all, and that is
    // an internal error instead of an order.
    const Raised raised = RaisedBy([&] { Int(1)->Compare(Ptr(), 0); });
    EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(raised.operation, "OVRAResult::Compare()");
}

TEST_F(ResultCompare, IncomparableKindsRaiseTheirMessage) {
    // The exception is caught by hand because its message list is examined, beyond the code and
    // operation that Outcome looks at.
    try {
        Text("a")->Compare(Int(1), 0);
        FAIL() << "nothing raised";
    } catch (const HXException& e) {
        EXPECT_EQ(e.getErrorCode(), OVRAMsg::INCOMPARABLE_VALUES_CODE);
        // The next lines take the first message, so the test must end here if the list is empty.
        ASSERT_EQ(e.GetMessages().getMessages().size(), 1u);
        EXPECT_EQ(e.GetMessages().getMessages()[0].getCatalogue(), OVRAMsg::CATALOGUE);
        EXPECT_EQ(e.GetMessages().getMessages()[0].getNumber(), OVRAMsg::IncomparableValuesMsg);
    }
}

TEST_F(ResultCompare, EveryPairOfKinds) {
    // One value of each kind that has one, and which kinds compare with which.
    const std::vector<std::pair<const char*, Ptr>> kinds = {
        {"text", Text("abc")},         {"scaled integer", Int(3)},  {"double", Dbl(3.5)},
        {"date", Date(20181218)},      {"time", Time(102030)},      {"datetime", Datetime(20181218.5)},
        {"datetime (second code)", Datetime(20181219, BRNDB_DATETIME_TZ)},
        {"day-time interval", Interval(1.5)}, {"year-month interval", YearMonth(1, 2)},
    };
    // Rows and columns follow the order of the kinds above. Numbers, dates and day-time intervals
    // form one group, the two datetime codes another, and texts and times compare just with
    // themselves. The last row has no x because year-month intervals do not compare even with each
    // other. A kind added to the list needs a new row and a new column.
    const char* comparable[] = {
        // text, int, double, date, time, datetime, datetime 59, DT, YM
        "x........", ".xxx...x.", ".xxx...x.", ".xxx...x.", "....x....",
        ".....xx..", ".....xx..", ".xxx...x.", ".........",
    };
    for (size_t i = 0; i < kinds.size(); ++i) {
        for (size_t j = 0; j < kinds.size(); ++j) {
            for (int nullsAsValues : {0, 1}) {
                const int forward = Outcome(kinds[i].second, kinds[j].second, nullsAsValues);
                const int backward = Outcome(kinds[j].second, kinds[i].second, nullsAsValues);
                if (comparable[i][j] == 'x') {
                    // The limit of 1 also rejects INCOMPARABLE and INTERNAL, which are 100 and
                    // 101.
                    EXPECT_LE(std::abs(forward), 1) << kinds[i].first << " against " << kinds[j].first;
                    // Where both indexes are the same this allows nothing but 0, so each
                    // comparable kind must equal itself.
                    EXPECT_EQ(forward, -backward) << kinds[i].first << " against " << kinds[j].first;
                } else {
                    // Checking one direction is enough, since the loops reach the same pair again
                    // with the sides swapped.
                    EXPECT_EQ(forward, INCOMPARABLE) << kinds[i].first << " against " << kinds[j].first;
                }
            }
        }
    }

    // Beside a missing value and an error, with and without nulls as values.
    struct Beside {
        int missingNotValue;  // the kind against null, nulls not values
        int missingAsValue;   // the same, nulls as values
    };
    // One row for each kind, in the same order as above. All sample values are positive, so they
    // sort after null. The day-time interval of 1.5 gives 0 while null is merely missing, and 1
    // once null counts as 0 days.
    const Beside beside[] = {
        {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 1}, {INTERNAL, INTERNAL},
    };
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Ptr& value = kinds[i].second;
        EXPECT_EQ(Outcome(value, Null(), 0), beside[i].missingNotValue) << kinds[i].first;
        EXPECT_EQ(Outcome(value, Null(), 1), beside[i].missingAsValue) << kinds[i].first;
        // The sign is flipped for a real order but not for the marker, since -101 would match no
        // outcome.
        const int reversed = [](int o) { return o == INTERNAL ? INTERNAL : -o; }(beside[i].missingNotValue);
        EXPECT_EQ(Outcome(Null(), value, 0), reversed) << kinds[i].first;
        for (int nullsAsValues : {0, 1}) {
            // This covers the year-month interval as well: beside an error it has an order,
            // although beside null it raises.
            EXPECT_EQ(Outcome(value, Error(RESULT_ERROR), nullsAsValues), -1) << kinds[i].first;
            EXPECT_EQ(Outcome(Error(RESULT_ERROR), value, nullsAsValues), 1) << kinds[i].first;
        }
    }
}

TEST_F(ResultCompare, TextsBesideMissingValuesFollowTheTextNullOrder) {
    struct Case {
        const char* what;
        // -1 leaves the test without a query, and 0 or 1 is handed to the query as its text null
        // order.
        int query;  // -1 no current query, else its text null order
        int textAgainstNull;
    };
    const Case cases[] = {
        {"texts before missing values", 0, -1},
        {"missing values before texts", 1, 1},
        {"no query: missing values before texts", -1, 1},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so the query is gone before the next case starts. Creating one
        // is enough to make its setting count for the connection, since Compare is given no query.
        std::unique_ptr<OptionQuery> query;
        if (c.query >= 0) {
            query = std::make_unique<OptionQuery>(&connection);
            query->SetTextNullOrder(c.query);
        }
        // The empty text follows the same order as "abc", so a missing value and an empty text are
        // told apart while nulls are not values.
        for (const char* text : {"abc", ""}) {
            EXPECT_EQ(Outcome(Text(text), Null(), 0), c.textAgainstNull) << c.what << " '" << text << "'";
            // The other kind of missing value is used with the sides swapped, hence the opposite
            // sign.
            EXPECT_EQ(Outcome(NotApplicable(), Text(text), 0), -c.textAgainstNull) << c.what;
        }
        // As values, a missing text is the empty one whatever the order.
        EXPECT_EQ(Outcome(Null(), Text("abc"), 1), -1) << c.what;
        EXPECT_EQ(Outcome(Null(), Text(""), 1), 0) << c.what;
    }
}

TEST_F(ResultCompare, TextsByTheCollatorInForce) {
    // Swedish sorts "ö" after "z", German before it.
    connection.SetPropRunLocale("sv");
    // The query is created while the locale is Swedish and the locale is changed straight
    // afterwards. The result of 1 below is possible only if the query kept the collator it was
    // created with.
    auto query = std::make_unique<OptionQuery>(&connection);
    connection.SetPropRunLocale("de");
    EXPECT_EQ(Outcome(Text("ö"), Text("z"), 0), 1) << "the current query's collator, made in its locale";
    BRNSmartPointer<OVRAStringResult> oe = new OVRAStringResult(&connection, "ö");
    // The same comparison is made through the text class's own method, which must use the same
    // collator as the general one.
    EXPECT_EQ(oe->Compare(BRNSmartPointer<OVRAStringResult>(new OVRAStringResult(&connection, "z"))), 1);

    query.reset();
    // With a query still in force the checks below would test its collator again instead of the
    // run locale's, so the test stops if one is left.
    ASSERT_EQ(connection.GetQuery(), nullptr);
    EXPECT_EQ(Outcome(Text("ö"), Text("z"), 0), -1) << "without a query, the run locale's collator";
    // The locale is switched once more without a query. An answer kept from the German comparison
    // would still give -1 here.
    connection.SetPropRunLocale("sv");
    EXPECT_EQ(Outcome(Text("ö"), Text("z"), 0), 1) << "the run locale as it is now";

    connection.SetPropRunLocale("");
    // The pairs a, B, c rule out a comparison by character codes, where capital B comes before
    // small a. The last pair sets a control character, which collation rules commonly ignore,
    // against the empty text and still expects an order.
    const std::pair<const char*, const char*> ordered[] = {{"a", "B"}, {"B", "c"}, {"", "a"}, {"", "\x01"}};
    for (const auto& [first, second] : ordered) {
        EXPECT_EQ(Outcome(Text(first), Text(second), 0), -1) << first << " " << second;
        // Sides and null flag are both changed here: with two texts present the flag must make no
        // difference, so just the sign turns.
        EXPECT_EQ(Outcome(Text(second), Text(first), 1), 1) << first << " " << second;
    }
    EXPECT_EQ(Outcome(Text(""), Text(""), 0), 0);
    EXPECT_EQ(Outcome(Text("same"), Text("same"), 0), 0);
}

TEST_F(ResultCompare, SortingIsAStrictWeakOrder) {
    // The first list is taken by value, so each call extends a copy and the lists below can be
    // used again for the next round.
    const auto with = [](std::vector<Ptr> values, const std::vector<Ptr>& more) {
        values.insert(values.end(), more.begin(), more.end());
        return values;
    };
    // Several entries are equal in different forms: 0 and 0.0, 2 and 2.0, and -1 and -100 with
    // scale 2, which is -1.00. They make the check of equal values meaningful across integer and
    // double.
    const std::vector<Ptr> numbers = {Int(-5),     Int(-1),   Int(0),           Int(25, 1),     Int(7),
                                      Dbl(-3.25),  Dbl(0.5),  Dbl(1e6),         Dbl(-1e6),      Date(20181218),
                                      Int(2),      Dbl(2.0),  Int(-100, 2),     Dbl(0.0)};
    const std::vector<Ptr> intervals = {Interval(-2), Interval(0.25), Interval(3)};
    // "apple" and the empty text both appear twice, and the empty text also meets the missing
    // values, so ties and near ties are covered.
    const std::vector<Ptr> texts = {Text(""), Text("apple"), Text("Banana"), Text("cherry"), Text("ö"),
                                    Text("z"), Text("apple"), Text("")};
    // Both datetime codes are mixed, with 20181218.5 present in each, so equality across the codes
    // is checked together with the order.
    const std::vector<Ptr> datetimes = {Datetime(20181218.5), Datetime(20181218.25, BRNDB_DATETIME_TZ),
                                        Datetime(20190101), Datetime(20181218.5, BRNDB_DATETIME_TZ),
                                        Datetime(10101)};
    const std::vector<Ptr> times = {Time(0), Time(102030), Time(235959), Time(102030), Time(1)};

    for (int nullsAsValues : {0, 1}) {
        const std::string as = nullsAsValues ? " (nulls as values)" : "";
        std::vector<Ptr> values = with(numbers, MissingAndErrors());
        ExpectStrictWeakOrder(values, nullsAsValues, "numbers" + as);
        values = with(datetimes, MissingAndErrors());
        ExpectStrictWeakOrder(values, nullsAsValues, "datetimes" + as);
        values = with(times, MissingAndErrors());
        ExpectStrictWeakOrder(values, nullsAsValues, "times" + as);
        // -1 means no current query; 0 and 1 are the two text null orders. Each setting moves the
        // missing values to another place, and every one must still give a consistent order.
        for (int order : {-1, 0, 1}) {
            // The query has to live until the check below is finished, because the comparisons
            // look at its setting while they run.
            std::unique_ptr<OptionQuery> query;
            if (order >= 0) {
                query = std::make_unique<OptionQuery>(&connection);
                query->SetTextNullOrder(order);
            }
            values = with(texts, MissingAndErrors());
            ExpectStrictWeakOrder(values, nullsAsValues, "texts, null order " + std::to_string(order) + as);
        }
    }
    // Intervals beside missing values only order when missing values are values (0 days).
    std::vector<Ptr> values = with(with(numbers, intervals), MissingAndErrors());
    ExpectStrictWeakOrder(values, 1, "numbers and intervals (nulls as values)");

    // Without nulls as values a missing number sits between the negative and the other numbers.
    values = with(numbers, MissingAndErrors());
    std::sort(values.begin(), values.end(), [](const Ptr& a, const Ptr& b) { return a->Compare(b, 0) < 0; });
    std::string layout;
    for (const Ptr& v : values) {
        // The tests run in this order because errors and missing values carry no number to read;
        // only what is left is asked for its value. Zero gets the plus sign.
        const char mark = v->IsError() ? 'E' : v->IsMissing() ? '0' : v->NumericPtr()->GetValue() < 0 ? '-' : '+';
        // Repeated marks are dropped, so each letter stands for a whole run of values. One null
        // out of place among the positive numbers would give "-0+0+E" instead of "-0+E".
        if (layout.empty() || layout.back() != mark) layout += mark;
    }
    // The expected text places the missing values before zero as well, because zero is marked with
    // the plus sign.
    EXPECT_EQ(layout, "-0+E");
}

TEST_F(ResultCompare, BoolCompare) {
    struct Case {
        const char* what;
        uint32_t op;
        Ptr left;
        Ptr right;
        // 0 means "not known to be true" and covers both a false outcome and operands that are no
        // truth values. The caller cannot tell the two apart.
        int expected;
    };
    // Just the numbers 0 and 1 act as truth values, with the scale applied first: Int(10, 1) and
    // Int(100, 2) are both 1. Anything else on a side that counts gives 0, even for "or" with a
    // true beside a missing value. That is also why "not" of 0.5 and "not" of null are 0 and not
    // 1.
    const Case cases[] = {
        {"and of two trues", OP_and, Dbl(1), Int(1), 1},
        {"and with 2.0, neither true nor false", OP_and, Dbl(1), Dbl(2), 0},
        {"and with a false", OP_and, Int(1), Int(0), 0},
        {"a scaled integer reads as its value", OP_and, Int(10, 1), Int(100, 2), 1},
        {"and with null", OP_and, Dbl(1), Null(), 0},
        {"and with no right operand", OP_and, Dbl(1), Ptr(), 0},
        {"or with one true", OP_or, Dbl(0), Dbl(1), 1},
        {"or of two falses", OP_or, Dbl(0), Dbl(0), 0},
        {"or with a missing side", OP_or, Dbl(1), NotApplicable(), 0},
        {"or with a text", OP_or, Dbl(1), Text("1"), 0},
        {"not of false", OP_not, Dbl(0), Ptr(), 1},
        {"not of 0.5", OP_not, Dbl(0.5), Ptr(), 0},
        {"not of true", OP_not, Int(1), Ptr(), 0},
        {"not ignores a right operand", OP_not, Int(0), Text("x"), 1},
        {"not of null", OP_not, Null(), Ptr(), 0},
        {"not of an error", OP_not, Error(RESULT_ERROR), Ptr(), 0},
        {"xor true false", OP_xor, Dbl(1), Dbl(0), 1},
        {"xor false true", OP_xor, Dbl(0), Dbl(1), 1},
        {"xor true true", OP_xor, Dbl(1), Dbl(1), 0},
        {"xor without a right operand", OP_xor, Dbl(1), Ptr(), 0},
        {"a date is no truth value", OP_and, Date(1), Dbl(1), 0},
        {"nor is an interval", OP_or, Interval(1), Dbl(0), 0},
    };
    // An empty right operand is accepted here, because "not" has none; Compare raises the internal
    // error for it.
    for (const Case& c : cases) EXPECT_EQ(c.left->BoolCompare(c.op, c.right), c.expected) << c.what;

    // Operators that are not logical must raise instead of giving 0, which would pass for an
    // ordinary false. The casts bring the opcodes and the plain 0 to one type for the list.
    for (uint32_t op : {static_cast<uint32_t>(OP_le), static_cast<uint32_t>(OP_contains), 0u}) {
        const Raised raised = RaisedBy([&] { Dbl(1)->BoolCompare(op, Dbl(1)); });
        EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE) << op;
        EXPECT_EQ(raised.operation, "OVRAResult::BoolCompare") << op;
    }
}

TEST(ResultRound, ValuesAndDigitCounts) {
    struct Case {
        double value;
        // Negative counts round to the left of the point, so -2 means hundreds. It is a double,
        // which is why NaN can be passed and must be refused.
        double digits;
        // Added to the scaled magnitude before the fraction is dropped, with the sign put back
        // afterwards. 0.5 rounds halves away from zero, 0 cuts off, and 1 moves any fraction away
        // from zero: -2.1 becomes -3, while a whole 7 stays 7.
        double bias;
        // 1 when a result was stored and 0 when the rounding was refused; in the second case the
        // last column is not looked at.
        int ok;
        double output;
    };
    // To follow one row: 1250 to -2 digits is 12.5 hundreds, plus 0.5 is 13, giving 1300. At the
    // limit, 5e307 is half of 1e308 and rounds up to it, which a double can still hold. With 309
    // digits the power of ten exceeds the largest double of about 1.8e308, and 1e300 with 10
    // digits would have to be scaled to 1e310, so both are refused.
    const Case cases[] = {
        {2.5, 0, 0.5, 1, 3.0},
        {-2.5, 0, 0.5, 1, -3.0},
        {2.4, 0, 0.5, 1, 2.0},
        {1.25, 1, 0.5, 1, 1.3},
        {1234.0, -2, 0.5, 1, 1200.0},
        {1250.0, -2, 0.5, 1, 1300.0},
        {-1250.0, -2, 0.5, 1, -1300.0},
        {15.0, -1, 0.0, 1, 10.0},
        {7.0, 2, 1.0, 1, 7.0},
        {-2.7, 0, 0.0, 1, -2.0},
        {2.1, 0, 1.0, 1, 3.0},
        {-2.1, 0, 1.0, 1, -3.0},
        // Values a decimal digit count rounds exactly, which scaling moves by an ulp.
        {1.1, 2, 1.0, 1, 1.1},     // 1.1 * 100 is 110.00000000000001
        {0.29, 2, 0.0, 1, 0.29},   // 0.29 * 100 is 28.999999999999996
        {2.675, 2, 0.5, 1, 2.68},  // 2.675 * 100 is 267.49999999999997
        // Unscaled values are exact: an ulp off a whole or half-way number is not on it.
        {2.9999999999999996, 0, 0.0, 1, 2.0},
        {1.0000000000000002, 0, 1.0, 1, 2.0},
        {2.4999999999999996, 0, 0.5, 1, 2.0},
        {0.0, 5, 0.5, 1, 0.0},
        {123.456, -308, 0.5, 1, 0.0},
        {5e307, -308, 0.5, 1, 1e308},
        // Powers of ten no double holds, and values that cannot be scaled.
        {1.0, -309, 0.5, 0, 0},
        {1.0, -324, 0.5, 0, 0},
        {1.0, -400, 0.5, 0, 0},
        {1.0, 309, 0.5, 0, 0},
        {1.0, NAN, 0.5, 0, 0},
        {1e300, 10, 0.5, 0, 0},
        {NAN, 0, 0.5, 0, 0},
        {INFINITY, 0, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects -42, so the value shows whether a refused rounding wrote to its output.
        double output = -42.0;
        EXPECT_EQ(OVRAResult::Round(c.value, c.digits, c.bias, output), c.ok)
            << c.value << " to " << c.digits << " with " << c.bias;
        if (c.ok) {
            // The comparison allows a few units in the last place. That does not hide the errors
            // aimed at in the table, since a wrong step there gives 1.11 instead of 1.1 or 0.28
            // instead of 0.29.
            EXPECT_DOUBLE_EQ(output, c.output) << c.value << " to " << c.digits << " with " << c.bias;
        } else {
            EXPECT_EQ(output, -42.0) << "a failed rounding leaves its output";
        }
    }
}

}  // namespace
