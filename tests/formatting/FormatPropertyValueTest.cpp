// Format property values and sets: emptiness and texts of each kind, equality and order
// within and across kinds, the set's replacement, copy, format type, equality and order,
// the free operators on vectors of sets, and the rules engine's number texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FormatEngineFixture.h"
#include "foundation/OVRAMessages.h"

using namespace fmt_test;

// Empty means zero, the empty text or false. Negative zero is empty because it compares equal to
// zero; NaN compares equal to nothing and so is not empty. A boolean holds an integer, and 5
// counts as true just as 1 does.
TEST(FormatPropertyValueTest, EachKindKnowsItsEmptyValueAndText) {
    struct Row {
        ValuePtr value;
        FormatPropertyType type;
        bool empty;
        const char* text;
    } rows[] = {
        {Num("scale", 0.0), NUMBER_VALUE, true, "0"},
        {Num("scale", -0.0), NUMBER_VALUE, true, nullptr},
        {Num("scale", std::nan("")), NUMBER_VALUE, false, nullptr},
        {Num("scale", 2.5), NUMBER_VALUE, false, "2.5"},
        {Num("scale", 1e-3), NUMBER_VALUE, false, "0.001"},
        {Text("sign", ""), TEXT_VALUE, true, ""},
        {Text("sign", " - "), TEXT_VALUE, false, " - "},
        {Bool("useGrouping", 0), BOOLEAN_VALUE, true, "false"},
        {Bool("useGrouping", 1), BOOLEAN_VALUE, false, "true"},
        {Bool("useGrouping", 5), BOOLEAN_VALUE, false, "true"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value->GetStringValue().toUtf8());
        EXPECT_EQ(row.value->GetPropertyType(), row.type);
        EXPECT_EQ(row.value->IsEmpty(), row.empty);
        // Rows with a null text leave the wording open: how negative zero and NaN are spelled is
        // not fixed here.
        if (row.text) {
            EXPECT_EQ(row.value->GetStringValue().toUtf8(), row.text);
        }
    }
}

TEST(FormatPropertyValueTest, EqualityNeedsTheSameKindAndOrderAcrossKindsIsAnInternalError) {
    // The two zeros compare equal as doubles, so they are equal values here too.
    EXPECT_TRUE(*Num("scale", 0.0) == *Num("scale", -0.0));
    // The texts of both sides are "1", yet the kinds differ, so the answer is false from either
    // side, without an exception.
    EXPECT_FALSE(*Num("scale", 1) == *Text("scale", "1"));
    EXPECT_FALSE(*Text("scale", "1") == *Num("scale", 1));
    EXPECT_FALSE(*Bool("scale", 1) == *Num("scale", 1));
    const ValuePtr nan = Num("scale", std::nan(""));
    // Even one and the same object is unequal to itself when it holds NaN, so there is no shortcut
    // by address.
    EXPECT_FALSE(*nan == *nan);

    EXPECT_TRUE(*Num("scale", 2) < *Num("scale", 5));
    EXPECT_TRUE(*Text("sign", "a") < *Text("sign", "b"));
    EXPECT_TRUE(*Bool("useGrouping", 0) < *Bool("useGrouping", 1));
    // The order is strict: equal values are not less than each other, which sorted containers
    // depend on.
    EXPECT_FALSE(*Num("scale", 5) < *Num("scale", 5));

    struct Row {
        ValuePtr left, right;
        // The kind of the left operand picks the operator that runs, so the error names the left
        // side's class.
        const char* operation;
    } rows[] = {
        {Num("x", 1), Text("x", "1"), "NumberFormatPropertyValue::operator<"},
        {Text("x", "1"), Bool("x", 1), "TextFormatPropertyValue::operator<"},
        {Bool("x", 1), Num("x", 1), "BooleanFormatPropertyValue::operator<"},
    };
    for (const Row& row : rows) {
        HXException e = Raised([&] { (void)(*row.left < *row.right); });
        EXPECT_EQ(e.getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
        EXPECT_EQ(RaisingOperation(e), row.operation);
    }
}

TEST(FormatPropertyValueListTest, HoldsOneValuePerNameAndCopiesShareValues) {
    FormatPropertyValueList set;
    set.AddPropertyValue(Num("decimalSize", 2));
    // A null value is ignored and adds no entry, so the result of a failed CreatePropertyValue can
    // be passed on as it is.
    set.AddPropertyValue(nullptr);
    ValuePtr later = Num("decimalSize", 4);
    set.AddPropertyValue(later);
    set.AddPropertyValue(Text("sign", "-"));
    // Four calls leave two entries: the null is skipped, and the second decimalSize takes the
    // place of the first.
    ASSERT_EQ(set.GetList().size(), 2u);
    // Compares addresses, which shows that the set holds the later object itself and not a copy
    // with the value 4.
    EXPECT_EQ(set.GetPropertyValue("decimalSize").get(), later.get());
    EXPECT_EQ(set.HasPropertyValue("sign"), 1);
    EXPECT_EQ(set.HasPropertyValue("scale"), 0);
    EXPECT_TRUE(set.GetPropertyValue("scale").isNull());

    // The copy has its own list of entries but points to the same value objects. Adding or
    // removing in one set does not touch the other, whereas a change made inside a shared value
    // would show in both.
    BRNSmartPointer<FormatPropertyValueList> copy = set.Copy();
    copy->AddPropertyValue(Num("scale", 3));
    copy->RemovePropertyValue("sign");
    EXPECT_EQ(set.GetList().size(), 2u);
    EXPECT_EQ(set.HasPropertyValue("sign"), 1);
    EXPECT_EQ(copy->GetPropertyValue("decimalSize").get(), later.get());

    FormatPropertyValueList assigned;
    assigned = *copy;
    EXPECT_TRUE(assigned == *copy);
    // Assignment separates the lists in the same way: clearing the assigned set leaves the source
    // with its two entries, decimalSize and scale.
    assigned.Clear();
    EXPECT_TRUE(assigned.GetList().empty());
    EXPECT_EQ(copy->GetList().size(), 2u);
}

TEST(FormatPropertyValueListTest, FormatTypeComesFromTheFormatTypeText) {
    struct Row {
        const char* word;
        FormatType type;
    } rows[] = {{"constantFormat", CONSTANT_FORMAT}, {"percentFormat", PERCENT_FORMAT},
                {"currencyFormat", CURRENCY_FORMAT}, {"numberFormat", NUMBER_FORMAT},
                {"dateFormat", DATE_FORMAT},         {"timeFormat", TIME_FORMAT},
                {"NumberFormat", NO_FORMAT},         {"", NO_FORMAT}};
    // The words are matched with their exact case, so "NumberFormat" gives NO_FORMAT, as the empty
    // text does.
    for (const Row& row : rows) EXPECT_EQ(Set({Text("formatType", row.word)}).GetFormatType(), row.type) << row.word;
    // A set without a formatType value answers NO_FORMAT as well, so that answer does not tell a
    // missing value from an unknown word.
    EXPECT_EQ(FormatPropertyValueList().GetFormatType(), NO_FORMAT);

    // A formatType that is not a text is a mistake in the calling code, so it raises instead of
    // answering NO_FORMAT.
    HXException e = Raised([] { Set({Num("formatType", 4)}).GetFormatType(); });
    EXPECT_EQ(e.getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(RaisingOperation(e), "FormatPropertyValueList::GetFormatType");
}

// Sets are ordered by their number of values, then by name, then by value. So {decimalSize 4}
// comes before {decimalSize 9, sign}, and {decimalSize 2} before {scale 0}, although 2 is the
// larger number.
TEST(FormatPropertyValueListTest, EqualityAndOrder) {
    const FormatPropertyValueList empty;
    const FormatPropertyValueList otherEmpty;
    const FormatPropertyValueList two = Set({Num("decimalSize", 2)});
    const FormatPropertyValueList four = Set({Num("decimalSize", 4)});
    const FormatPropertyValueList twoAgain = Set({Num("decimalSize", 2)});
    const FormatPropertyValueList scale = Set({Num("scale", 0)});
    const FormatPropertyValueList pair = Set({Num("decimalSize", 9), Text("sign", "-")});
    struct Row {
        const char* what;
        // The rows hold references, so the sets have to be named locals that outlive the table.
        const FormatPropertyValueList& left;
        const FormatPropertyValueList& right;
        bool equal, less, greater;
    } rows[] = {
        {"two empty sets", empty, otherEmpty, true, false, false},
        {"fewer values first", four, pair, false, true, false},
        {"empty before any", empty, two, false, true, false},
        {"same names, smaller value", two, four, false, true, false},
        {"equal values", two, twoAgain, true, false, false},
        {"smaller name first", two, scale, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.left == row.right, row.equal);
        EXPECT_EQ(row.left != row.right, !row.equal);
        EXPECT_EQ(row.left < row.right, row.less);
        // Checked in both directions: for equal sets both answers must be false, and otherwise
        // exactly one is true.
        EXPECT_EQ(row.right < row.left, row.greater);
    }
}

// Mixed kinds under one name: equality answers false, while ordering the sets raises, so
// whoever orders sets must keep one kind per name.
TEST(FormatPropertyValueListTest, MixedKindsUnderOneNameAreUnequalAndCannotBeOrdered) {
    const FormatPropertyValueList number = Set({Num("decimalSize", 1)});
    // The text is made with ToString so that both sets read "1" and differ in nothing but the
    // kind.
    const FormatPropertyValueList text = Set({Text("decimalSize", FormattingService::ToString(1).c_str())});
    EXPECT_FALSE(number == text);
    EXPECT_TRUE(number != text);
    EXPECT_EQ(Raised([&] { (void)(number < text); }).getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
}

// A NaN number makes a set unequal to itself; the format cache, which numbers equal sets
// once, then gives such a set a new number every time.
TEST(FormatPropertyValueListTest, ANotANumberValueMakesASetUnequalToItself) {
    const FormatPropertyValueList set = Set({Num("scale", std::nan(""))});
    EXPECT_FALSE(set == set);
    // Neither less nor equal: two false answers from the order do not prove that sets holding NaN
    // are equal.
    EXPECT_FALSE(set < set);
}

TEST(FormatPropertyValueListTest, VectorsOfSetsCompareByLengthThenByTheFirstUnequalPair) {
    const FormatPropertyValueList two = Set({Num("decimalSize", 2)});
    const FormatPropertyValueList four = Set({Num("decimalSize", 4)});
    using Sets = std::vector<FormatPropertyValueList>;
    EXPECT_TRUE(Sets({two, four}) == Sets({two, four}));
    // The position counts: the same two sets in another order make an unequal vector.
    EXPECT_FALSE(Sets({two, four}) == Sets({four, two}));
    EXPECT_FALSE(Sets({two}) == Sets({two, two}));
    EXPECT_TRUE(Sets({four}) < Sets({two, two}));  // shorter first, whatever the sets
    // The first pair is equal, so the second decides: 2 before 4.
    EXPECT_TRUE(Sets({two, two}) < Sets({two, four}));
    EXPECT_FALSE(Sets({two, four}) < Sets({two, two}));
    EXPECT_FALSE(Sets({two, four}) < Sets({two, four}));
}

TEST(FormatNumberTextTest, NumbersReadBackAndEmptyTextsMeanNotGiven) {
    // An empty text reads as the lowest 32-bit integer here and as the smallest positive normal
    // double below, so a number that was not given can be told from a written 0.
    EXPECT_EQ(FormattingService::ToLong(""), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(FormattingService::ToDouble(""), 2.2250738585072014e-308);
    EXPECT_EQ(FormattingService::ToLong("42"), 42);
    EXPECT_EQ(FormattingService::ToString(-7).toUtf8(), "-7");
    // The literal is a double on purpose, to pick the overload for doubles.
    EXPECT_EQ(FormattingService::ToString(1234567.0).toUtf8(), "1234567");  // no grouping
    // The text must carry enough digits to give back the same double. 0.1 + 0.2 is
    // 0.30000000000000004, and a text cut to 15 digits would read back as 0.3 and fail.
    for (double value : {0.1 + 0.2, -1.5e-12, 123456789.125})
        EXPECT_EQ(FormattingService::ToDouble(FormattingService::ToString(value)), value);
    EXPECT_EQ(FormattingService::BooleanToString(0).toUtf8(), "false");
    // Anything but zero is "true", negative numbers included.
    EXPECT_EQ(FormattingService::BooleanToString(-3).toUtf8(), "true");
}
