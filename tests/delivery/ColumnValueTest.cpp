// Column values and edge columns: the stored value of every result kind and where the host
// reads it, storage kept for a kind and given up for another, refused results; the edge
// column over a query edge of the in-memory cube: the host's switches, the format rules of
// data type 26, null and ok values, the data type the property gives, all-columns, and bad
// host input refused before the record is touched.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BRNTimestamp2.h"
#include "delivery/DeliveryFixture.h"
#include "delivery/OVRAColumnValue.h"
#include "delivery/OVRAEdgeColumns.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAStringIds.h"
#include "host/VKValueTypes.h"
#include "support/RaisedError.h"
#include "util/VOSKI18Nres.h"

namespace {

using namespace deliverytest;

//! A result of a kind no column stores.
class VariantResult : public OVRAResult {
public:
    explicit VariantResult(OVRAConnection* connection) : OVRAResult(connection) {}
    BRNDBDatatype GetResultType() override { return BRNDB_VARIANT; }
    // Holds no data: the size is 0, and `Dump` returns the buffer position it was given without
    // writing, so the two agree.
    uint32_t GetSize() override { return 0; }
    char* Dump(char* buffer) override { return buffer; }
};

//! A member whose every property has the value `value` and whose caption format is "caption".
class FormattedMember : public MemMember {
public:
    // Takes over the result it is given and passes a fixed name to the base class. The tests tell
    // two such members apart by their value alone.
    FormattedMember(MemHierarchy* hierarchy, MemLevel* level, MemMember* parent, BRNSmartPointer<OVRAResult> value)
        : MemMember(hierarchy, level, parent, "Formatted", 99), m_value(std::move(value)) {}
    // Ignores which property is asked for, so the member-format property added in a test is
    // answered with this value without any set-up of its own.
    BRNSmartPointer<OVRAResult> EvalProperty(OVRALevelProperty*) override { return m_value; }
    void GetCaptionFormat(I18NString& out) override { out = "caption"; }

private:
    BRNSmartPointer<OVRAResult> m_value;
};

// Base for the tests of a single stored value, and through `EdgeColumn` for those of the columns
// of an edge. It adds one fixed moment, so that the datetime and timestamp rows convert the same
// input.
class ColumnValue : public DeliveryTest {
protected:
    BRNTimestamp2 Stamp() const {
        BRNTimestamp2 stamp;
        stamp.year = 2024;
        stamp.month = 2;  // March
        stamp.day = 15;
        stamp.hour = 13;
        stamp.minute = 45;
        stamp.second = 1;
        return stamp;
    }
};

// For each kind of result, checks the kind reported, the value behind the pointer, and whether
// that value lies inside the column object or in storage of its own.
TEST_F(ColumnValue, EachKindIsStoredWhereTheHostReadsIt) {
    OVRAConnection* c = &connection;
    struct Row {
        const char* name;
        ResultPtr result;
        uint32_t kind;
        // Gets the bare pointer as the host does and casts it to the type that belongs to the
        // kind. A wrong pairing of kind and storage shows up here.
        std::function<void(const void*)> check;
        // Compared with the address of the column object itself. Numbers are expected there, while
        // texts, dates, times and intervals are expected elsewhere.
        bool inWord;  //!< the value lives in the column's own first word
    };
    // The scale decides the kind of a number: 12345 with scale 0 stays an integer, and with scale
    // 2 it becomes the double 12345 / 100 = 123.45.
    const Row rows[] = {
        {"text", new OVRAStringResult(c, "abc"), BRNDB_STRING,
         [](const void* p) { EXPECT_EQ(*static_cast<const I18NString*>(p), I18NString("abc")); }, false},
        {"integer without a scale", new OVRANumericResult(c, 12345, 0), BRNDB_SCALED_INTEGER,
         [](const void* p) { EXPECT_EQ(*static_cast<const int32_t*>(p), 12345); }, true},
        {"integer with scale 2 becomes its double", new OVRANumericResult(c, 12345, 2), BRNDB_DOUBLE,
         [](const void* p) { EXPECT_DOUBLE_EQ(*static_cast<const double*>(p), 123.45); }, true},
        {"double", new OVRANumericResult(c, 2.5), BRNDB_DOUBLE,
         [](const void* p) { EXPECT_DOUBLE_EQ(*static_cast<const double*>(p), 2.5); }, true},
        {"date", new OVRADateResult(c, 20240315), BRNDB_DATE,
         [](const void* p) {
             // The result packs the date as year * 10000 + month * 100 + day, so 20240315 must
             // come apart as 2024, 3 and 15.
             VKDate date;
             date.SetDate(2024, 3, 15);
             EXPECT_EQ(*static_cast<const VKDate*>(p), date);
         },
         false},
        {"time", new OVRATimeResult(c, 134501), BRNDB_TIME,
         [](const void* p) {
             // The parts are packed again for the comparison: 13 * 10000 + 45 * 100 + 1 = 134501,
             // that is 13:45:01.
             int h = 0, m = 0, s = 0;
             uint32_t f = 0;
             static_cast<const VKTime*>(p)->GetTime(h, m, s, f);
             EXPECT_EQ(h * 10000 + m * 100 + s, 134501);
         },
         false},
        {"datetime", new OVRADatetimeResult(c, Stamp(), BRNDB_DATETIME), BRNDB_DATETIME,
         [](const void* p) {
             // The month goes from 2 in the stamp, which counts from 0, to 3 in the host's type,
             // which counts from 1.
             VKDatetime expected;
             expected.SetDatetime(2024, 3, 15, 13, 45, 1, 0);
             EXPECT_EQ(*static_cast<const VKDatetime*>(p), expected);
         },
         false},
        {"timestamp", new OVRADatetimeResult(c, Stamp(), BRNDB_DATETIME_TZ), BRNDB_DATETIME_TZ,
         [this](const void* p) {
             // The kind with a time zone reaches the host as the stamp itself, byte for byte, so
             // here the month stays 2.
             const BRNTimestamp2 stamp = Stamp();
             EXPECT_EQ(std::memcmp(p, &stamp, sizeof stamp), 0);
         },
         false},
        {"day-time interval", new OVRADTIntervalResult(c, 1.5), BRNDB_DT_INTERVAL,
         [](const void* p) {
             // The interval is given in days: 1.5 is one day and, from the remaining half, 12
             // hours.
             int d = 0, h = 0, m = 0, s = 0, f = 0;
             static_cast<const VKDTInterval*>(p)->GetInterval(d, h, m, s, f);
             EXPECT_EQ(d, 1);
             EXPECT_EQ(h, 12);
         },
         false},
        {"year-month interval", new OVRAYMIntervalResult(c, 2, 3), BRNDB_YM_INTERVAL,
         [](const void* p) {
             // Two years and three months, packed for one comparison as 2 * 100 + 3 = 203.
             int y = 0, m = 0;
             static_cast<const VKYMInterval*>(p)->GetInterval(y, m);
             EXPECT_EQ(y * 100 + m, 203);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new column for each row, so that no storage from the kind before can influence where
        // the value is put. Before the first `Set` there is no value to point at.
        OVRAColumnValue column;
        EXPECT_EQ(column.GetValuePointer(), nullptr);
        column.Set(row.result);
        EXPECT_EQ(column.GetKind(), row.kind);
        ASSERT_NE(column.GetValuePointer(), nullptr);
        EXPECT_EQ(column.GetValuePointer() == static_cast<const void*>(&column), row.inWord);
        row.check(column.GetValuePointer());
    }
}

TEST_F(ColumnValue, StorageIsKeptForOneKindAndGivenUpForAnother) {
    OVRAColumnValue column;
    column.Set(new OVRAStringResult(&connection, "first"));
    const void* text = column.GetValuePointer();
    column.Set(new OVRAStringResult(&connection, "a second, longer text that needs its own buffer"));
    // The address is that of the string object, which is reused for a second text even though its
    // characters need more room. A host that kept the pointer reads the new text through it.
    EXPECT_EQ(column.GetValuePointer(), text);
    EXPECT_EQ(*static_cast<const I18NString*>(text), I18NString("a second, longer text that needs its own buffer"));

    // A date after the text: the text's storage goes (the sanitizers see a leak otherwise).
    column.Set(new OVRADateResult(&connection, 20240101));
    // From here on `text` must not be read: the string it pointed to is gone.
    EXPECT_EQ(column.GetKind(), uint32_t{BRNDB_DATE});
    column.Set(new OVRANumericResult(&connection, 7, 0));
    EXPECT_EQ(column.GetValuePointer(), static_cast<const void*>(&column));
    // From integer to double in the same word: 7 with scale 1 is 0.7, and the kind has to change
    // along with the bytes.
    column.Set(new OVRANumericResult(&connection, 7, 1));
    EXPECT_EQ(column.GetKind(), uint32_t{BRNDB_DOUBLE});
    EXPECT_DOUBLE_EQ(*static_cast<const double*>(column.GetValuePointer()), 0.7);
    // Back to a text after two numbers. The first text's storage went when the date came, so the
    // column has to provide storage again.
    column.Set(new OVRAStringResult(&connection, "again"));
    EXPECT_EQ(*static_cast<const I18NString*>(column.GetValuePointer()), I18NString("again"));
}

TEST_F(ColumnValue, ResultsWithoutAValueOrOfAnotherKindAreRefused) {
    // Null, an error and a kind without storage: three results that give the column nothing to
    // keep.
    const ResultPtr refused[] = {connection.NullResult(), connection.ErrorResult(), new VariantResult(&connection)};
    for (const ResultPtr& result : refused) {
        OVRAColumnValue column;
        // Gives the column a text first, so that the refusal is tried on one that already owns
        // storage.
        column.Set(new OVRAStringResult(&connection, "kept until refused"));
        EXPECT_EQ(InternalErrorOf([&] { column.Set(result); }), "OVRAColumnValue::Set");
    }
}

// --- the edge column -------------------------------------------------------------------------------

class EdgeColumn : public ColumnValue {
protected:
    EdgeColumn() {
        // One edge with two members. The test's property is added behind the columns the position
        // has already, which gives it index `COLUMN`, 9. The edge is given the address of
        // `property`, so the property belongs to the fixture and not to a test body.
        edge = AddEdge(Cross({{tea, coffee}}), "Rows");
        edge->AddDimensionProperty(&property);
        property.value = new OVRANumericResult(&connection, 42, 0);
    }
    // Serves by its address: a pointer that is neither null nor a real value.
    static constexpr char MARK = 'm';
    //! A record full of marks, so that what a call writes or leaves shows.
    static VKColumnValue Marked() {
        // The numbers are set to 77 and the pointers to the mark. A field written as 0 or null can
        // then be told from one the call never touched, which a cleared record would hide.
        VKColumnValue record;
        record.state = 77;
        record.dataType = 77;
        record.field1 = record.field2 = 77;
        record.reserved = 77;
        record.currencySymbol = record.formatText = record.propertySetIdText = record.scaleSymbol = record.value =
            &MARK;
        return record;
    }
    // Compares the bytes of the records, so pointers count as equal when they hold the same
    // address, whatever they point to.
    static bool SameRecord(const VKColumnValue& a, const VKColumnValue& b) {
        return std::memcmp(&a, &b, sizeof(VKColumnValue)) == 0;
    }
    //! The index of the property double among the position's columns.
    static constexpr int COLUMN = 9;

    // Says data type 5 and has a kind of its own beside it. The tests rely on the host being told
    // the 5, whatever kind the value has.
    PropertyDouble property{"[Extra]", static_cast<BRNDBDatatype>(5), BRNDB_SCALED_INTEGER};
    OVRAQueryEdge* edge = nullptr;
};

// Changes one switch at a time from its initial setting, then reads the same column, to see which
// field that switch clears and that the others are still written.
TEST_F(EdgeColumn, EachSwitchOnAndOff) {
    struct Row {
        // Counts from 1, so the array index is one less.
        int number;
        // Switches 2 and 7 cannot be turned off: they read 1 again after the host has set them to
        // 0.
        uint32_t kept;  //!< the switch after the host turned it off
        // Empty for switches 4 and 7, where the stored switch is what is checked.
        std::function<void(const VKColumnValue&)> check;
    };
    const Row rows[] = {
        {1, 0, [](const VKColumnValue& r) { EXPECT_EQ(r.dataType, 0u); }},
        {2, 1, [](const VKColumnValue& r) { EXPECT_EQ(r.field1, 0u); }},
        {3, 0, [](const VKColumnValue& r) { EXPECT_EQ(r.field2, 0u); }},
        {4, 0, nullptr},
        {5, 0, [](const VKColumnValue& r) { EXPECT_EQ(r.currencySymbol, nullptr); }},
        {6, 0, [](const VKColumnValue& r) { EXPECT_EQ(r.formatText, nullptr); }},
        {7, 1, nullptr},
        {8, 0, [](const VKColumnValue& r) { EXPECT_EQ(r.scaleSymbol, nullptr); }},
        {9, 0, [](const VKColumnValue& r) { EXPECT_EQ(r.value, nullptr); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        OVRAEdgeColumns columns(edge);
        VKColumnValue::ColumnProperties host;
        host.switches[row.number - 1] = row.number == 4 ? 1 : 0;  // switch 4 starts off: the host turns it on
        columns.SetColumnProperties(host);
        // Starts from the initial setting, in which switch 4 is off. The host's attempt to turn it
        // on is expected to leave no trace, so for 4 nothing is changed here.
        VKColumnValue::ColumnProperties expected;
        if (row.number != 4) expected.switches[row.number - 1] = row.kept;
        EXPECT_EQ(std::memcmp(&columns.GetColumnProperties(), &expected, sizeof expected), 0);

        // The property lives through all the rows and its counter keeps running, so the calls of
        // this row are found as a difference.
        const int formats = property.formatCalls;
        VKColumnValue record = Marked();
        columns.GetColumn(0, tea, COLUMN, &record);
        // These three fields are written whatever the switches say: the 77s and the mark must be
        // gone in each row.
        EXPECT_EQ(record.state, 0u);
        EXPECT_EQ(record.reserved, 0u);
        EXPECT_EQ(record.propertySetIdText, nullptr);
        if (row.check) row.check(record);
        // What the other switches, still on, write.
        if (row.number != 1) {
            EXPECT_EQ(record.dataType, 5u);
        }
        if (row.number != 9) {
            ASSERT_NE(record.value, nullptr);
            EXPECT_EQ(*static_cast<const int32_t*>(record.value), 42);
        }
        if (row.number != 6) {
            ASSERT_NE(record.formatText, nullptr);
            EXPECT_EQ(*static_cast<const I18NString*>(record.formatText), I18NString("fmt"));
        }
        // No format is made when the host does not want one.
        EXPECT_EQ(property.formatCalls - formats, row.number == 6 ? 0 : 1);
    }
}

TEST_F(EdgeColumn, NullAndOkValuesAndTheDataTypeOfTheProperty) {
    OVRAEdgeColumns columns(edge);
    VKColumnValue record = Marked();
    property.value = connection.NullResult();
    columns.GetColumn(0, tea, COLUMN, &record);
    // A null value is told by state 1. The data type becomes 0, although the property itself says
    // 5, and the value pointer becomes null.
    EXPECT_EQ(record.state, 1u);
    EXPECT_EQ(record.dataType, 0u);
    EXPECT_EQ(record.value, nullptr);

    // A text value of a property whose data type says 5: the host is told 5.
    property.value = new OVRAStringResult(&connection, "Tea time");
    // Marked again, so that nothing the null value wrote can pass for the result of this read.
    record = Marked();
    columns.GetColumn(0, tea, COLUMN, &record);
    EXPECT_EQ(record.state, 0u);
    EXPECT_EQ(record.dataType, 5u);
    EXPECT_EQ(*static_cast<const I18NString*>(record.value), I18NString("Tea time"));
    EXPECT_EQ(record.field1, 0u);
    EXPECT_EQ(record.field2, 0u);

    // The value stays where it was until the same column is read again.
    const void* first = record.value;
    VKColumnValue other = Marked();
    property.value = new OVRAStringResult(&connection, "Coffee time");
    // Reads another column for another member. Columns keep separate storage, so the text of
    // column 9 must survive, and giving the property a new value must not change what was already
    // delivered.
    columns.GetColumn(0, coffee, 0, &other);
    EXPECT_EQ(*static_cast<const I18NString*>(first), I18NString("Tea time"));
}

TEST_F(EdgeColumn, FormatsOfDataType26) {
    // Data type 26 is the one for which the format may come from the member instead of the
    // property.
    PropertyDouble formatted{"[Formatted]", static_cast<BRNDBDatatype>(26), BRNDB_STRING};
    formatted.value = new OVRAStringResult(&connection, "v");
    edge->AddDimensionProperty(&formatted);
    // The property was added behind the one at index 9.
    const int column = 10;

    BRNSmartPointer<OVRACalculatedMember> calculated =
        new OVRACalculatedMember(&Query(), "Calc", 0, 1, BRNSmartPointer<OVRAElement>(products));
    calculated->SetCaptionFormat("calculated caption");

    // Uses new edge columns for each call, so no format can be left from the one before. The text
    // is converted while they are still alive, and the returned copy depends on neither them nor
    // the record.
    const auto format = [&](const MemberPtr& member) {
        OVRAEdgeColumns columns(edge);
        VKColumnValue record;
        columns.GetColumn(0, member, column, &record);
        return static_cast<const I18NString*>(record.formatText)->toUtf8();
    };
    // Before the dimension has a member-format property: the property's format stays,
    // unless the member is calculated.
    EXPECT_EQ(format(tea), "fmt");
    EXPECT_EQ(format(MemberPtr(calculated->MemberPtr())), "calculated caption");

    // The system property of the dimension that gives member formats.
    uint32_t levelName = 0;
    // The property is tied to its level by the id of the level's name, not by the name itself, so
    // the id is looked up first. Without it the test cannot go on.
    ASSERT_TRUE(connection.GetStringSet().FindString(item->GetName(), levelName));
    products->Dimension()->AddDimensionProperty(VOSKI18Nres::getString(OVRAStr::MemberFormatProperty), 1,
                                                new OVRALevelProperty(levelName, BRNDB_STRING, I18NString(), 1));
    // One member answers the new property with a format and the other with null, which covers both
    // ways the lookup can end.
    const MemberPtr withFormat = new FormattedMember(products, item, drinks, new OVRAStringResult(&connection, "0.0%"));
    const MemberPtr withoutFormat = new FormattedMember(products, item, drinks, connection.NullResult());
    // The order of choice: the member's own value of the property, then its caption format when
    // that value is null. The calculated member gives its caption format both with and without the
    // property.
    EXPECT_EQ(format(withFormat), "0.0%");
    EXPECT_EQ(format(withoutFormat), "caption");
    EXPECT_EQ(format(MemberPtr(calculated->MemberPtr())), "calculated caption");

    // Another data type never looks further than the property's own format.
    OVRAEdgeColumns columns(edge);
    // The member that just gave "0.0%" is read through column 9, whose data type is 5, and the
    // property's "fmt" stays.
    VKColumnValue record;
    columns.GetColumn(0, withFormat, COLUMN, &record);
    EXPECT_EQ(*static_cast<const I18NString*>(record.formatText), I18NString("fmt"));
}

// The size of the vector decides how many columns are read, starting with column 0. The caller
// owns the records, and the call fills them through the pointers.
TEST_F(EdgeColumn, AllColumnsFillEachEntryOfTheVector) {
    OVRAEdgeColumns columns(edge);
    std::vector<VKColumnValue> records(3, Marked());
    std::vector<VKColumnValue*> pointers{&records[0], &records[1], &records[2]};
    columns.GetAllColumns(0, tea, pointers);
    ASSERT_EQ(pointers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        VKColumnValue single;
        // A second set of columns makes the comparison independent of anything the first one has
        // stored.
        OVRAEdgeColumns alone(edge);
        alone.GetColumn(0, tea, i, &single);
        EXPECT_EQ(records[i].state, single.state);
        EXPECT_EQ(records[i].dataType, single.dataType);
        EXPECT_EQ(records[i].dataType, static_cast<uint32_t>(edge->GetDimensionProperty(0, i)->GetDataType()));
        // Two sets of columns keep their values at different addresses, so what can be compared is
        // whether there is a value at all.
        EXPECT_EQ(records[i].value == nullptr, single.value == nullptr);
        // The record is filled in place: the entry still points to the caller's record and not to
        // one of the callee's.
        EXPECT_EQ(pointers[i], &records[i]);
    }

    // An empty vector asks for nothing. It must stay empty and not be extended to the number of
    // columns.
    std::vector<VKColumnValue*> none;
    columns.GetAllColumns(0, tea, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(EdgeColumn, BadHostInputIsRefusedBeforeTheRecordIsTouched) {
    OVRAEdgeColumns columns(edge);
    struct Row {
        const char* name;
        int index;
        bool nullRecord;
        const char* operation;
    };
    // Valid indexes run from 0 to `COLUMN`, so `COLUMN + 1` is the first one past them. The null
    // record comes with the valid index 0, so that the missing record is what gets refused.
    const Row rows[] = {
        {"past the properties", COLUMN + 1, false, "OVRAQueryEdge::GetDimensionProperty"},
        {"negative", -1, false, "OVRAQueryEdge::GetDimensionProperty"},
        {"a null record", 0, true, "OVRAEdgeIterator::ProviderGetColumn"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VKColumnValue record = Marked();
        EXPECT_EQ(InternalErrorOf([&] { columns.GetColumn(0, tea, row.index, row.nullRecord ? nullptr : &record); }),
                  row.operation);
        // All marks still in place shows that the index was checked before the first field was
        // written.
        EXPECT_TRUE(SameRecord(record, Marked()));
    }
    // More records than columns: the first ones are filled, the one past the columns is refused.
    std::vector<VKColumnValue> records(COLUMN + 2, Marked());
    std::vector<VKColumnValue*> pointers;
    // Taken after the vector has its final size, since growing it would move the records and leave
    // these pointers behind.
    for (VKColumnValue& record : records) pointers.push_back(&record);
    EXPECT_EQ(InternalErrorOf([&] { columns.GetAllColumns(0, tea, pointers); }), "OVRAQueryEdge::GetDimensionProperty");
    // Entry 9 was filled, its state now 0 and no longer 77, while the entry after it keeps its
    // marks.
    EXPECT_EQ(records[COLUMN].state, 0u);
    EXPECT_TRUE(SameRecord(records[COLUMN + 1], Marked()));
}

TEST_F(EdgeColumn, ReadingAColumnMakesTheEdgesQueryCurrent) {
    MemQuery other(&connection);
    // Creating the second query has made it the current one. Without this check the last line
    // could pass merely because nothing had changed.
    ASSERT_EQ(connection.GetQuery(), &other);
    OVRAEdgeColumns columns(edge);
    VKColumnValue record;
    columns.GetColumn(0, tea, COLUMN, &record);
    // The edge belongs to the fixture's query, so reading a column must bring that query back as
    // the current one.
    EXPECT_EQ(connection.GetQuery(), &Query());
}

}  // namespace
