// The cell iterator's column: the value of each kind a cell may hold as the host reads it,
// the state of a value without one, the second column of the cell rowset, the host's
// switches, the format text and the property-set id kept per id, the currency code and
// scale symbol of the value's format property set, and the format log line of a read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery/IteratorFixture.h"
#include "formatting/OVRAFormatPropertyValue.h"
#include "foundation/OVRAStringIds.h"
#include "host/VKValueTypes.h"
#include "util/VOSKI18Nres.h"

namespace {

using namespace iteratortest;
using OVRAFormat::FormatPropertyValueList;
using OVRAFormat::TextFormatPropertyValue;

// Reads cells through the iterator the host uses and checks the record it fills. The fixture lays
// two day columns against a one-tuple slicer, and the cube answers each cell with whatever result
// `answer` holds at that moment. A test therefore sets `answer` first, then moves the iterator so
// that the cell is evaluated, and then calls GetColumn. Formatting reaches the record by way of a
// property set kept in the connection's format cache, whose id the result carries.
class CellColumns : public IteratorTest {
protected:
    CellColumns() {
        AddEdge(Cross({Days(2)}), "Columns");
        AddEdge(Cross({{land}}), "Slicer");
        // The lambda reads the member when it is called, not when it is installed, so assigning
        // `answer` later is enough to change what the cube returns.
        Cells().answer = [this](const std::vector<MemberPtr>&) { return answer; };
        WholeWindow();
        cells = NewCellIterator();
    }
    //! A format property set of the connection holding the texts `values` by string-table id.
    uint32_t PropertySet(const std::vector<std::pair<uint32_t, const char*>>& values) {
        BRNSmartPointer<FormatPropertyValueList> set = new FormatPropertyValueList();
        for (const auto& [id, text] : values)
            set->AddPropertyValue(new TextFormatPropertyValue(VOSKI18Nres::getString(id), text));
        // The returned id is what a test gives to SetPropertySetId to tie a result to these texts.
        return connection.GetFormatCache().AddPropertySet(set);
    }
    //! Reads column `index` of the first cell, its value being `value` (evaluated anew).
    VKColumnValue Read(ResultPtr value, int32_t index = 0) {
        answer = std::move(value);
        cells->ToFirstRow();
        VKColumnValue record;
        cells->GetColumn(index, &record);
        return record;
    }
    // The pointer must be null or point to an I18NString, as the cast is unchecked. The quotes
    // keep an empty text, shown as '', apart from an absent one, shown as none.
    static std::string Text(const void* text) {
        return text ? "'" + static_cast<const I18NString*>(text)->toUtf8() + "'" : "none";
    }

    ResultPtr answer;
    std::unique_ptr<IVKCellIterator> cells;
};

TEST_F(CellColumns, ValuesByKind) {
    struct Row {
        const char* name;
        // A factory rather than a finished result, so each value is created only when its own row
        // is run.
        std::function<ResultPtr()> value;
        uint32_t state;
        uint32_t type;
        std::string shown;
    };
    // The lambdas copy this local pointer; the member itself could be reached in them only by
    // capturing this.
    OVRAConnection* c = &connection;
    // The third argument of the numeric results is a decimal scale: 1234 with scale 2 reads as
    // 12.34, and with scale -1 as 12340. Only scale 0 gives type 6; a nonzero scale gives type 11
    // even when the number is whole, as 12340 is.
    const Row rows[] = {
        {"integer", [c] { return ResultPtr(new OVRANumericResult(c, 1234, 0)); }, 0, 6, "1234"},
        {"scale 2", [c] { return ResultPtr(new OVRANumericResult(c, 1234, 2)); }, 0, 11, "12.34"},
        {"scale -1", [c] { return ResultPtr(new OVRANumericResult(c, 1234, -1)); }, 0, 11, "12340"},
        {"negative integer", [c] { return ResultPtr(new OVRANumericResult(c, -7, 0)); }, 0, 6, "-7"},
        {"double", [c] { return ResultPtr(new OVRANumericResult(c, 2.5)); }, 0, 11, "2.5"},
        {"text", [c] { return ResultPtr(new OVRAStringResult(c, "abc")); }, 0, 1, "'abc'"},
        {"date", [c] { return ResultPtr(new OVRADateResult(c, 20240131)); }, 0, 13, "type 13"},
        {"the empty date is an error", [c] { return ResultPtr(new OVRADateResult(c, 0)); }, 32, 0, "state 32"},
        {"time", [c] { return ResultPtr(new OVRATimeResult(c, 123456)); }, 0, 14, "type 14"},
        {"year-month interval", [c] { return ResultPtr(new OVRAYMIntervalResult(c, 1, 2)); }, 0, 17, "type 17"},
        {"null", [c] { return c->NullResult(); }, 1, 0, "null"},
        {"error", [c] { return c->ErrorResult(); }, 32, 0, "state 32"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const VKColumnValue record = Read(row.value());
        EXPECT_EQ(record.state, row.state);
        EXPECT_EQ(record.dataType, row.type);
        EXPECT_EQ(ValueOf(record), row.shown);
        // A value pointer is present exactly when the state is 0. Both null, with state 1, and
        // errors, with state 32, leave it null, so the state has to be looked at before the value
        // is followed.
        EXPECT_EQ(record.value != nullptr, row.state == 0);
    }
    // The table shows dates and intervals only by their type number, so their contents are
    // compared here. The date result packs its parts in decimal: 20240131 is 2024 * 10000 + 1 *
    // 100 + 31.
    VKDate date;
    date.SetDate(2024, 1, 31);
    EXPECT_EQ(*static_cast<const VKDate*>(Read(new OVRADateResult(&connection, 20240131)).value), date);
    VKYMInterval interval;
    interval.SetInterval(1, 2);
    EXPECT_EQ(*static_cast<const VKYMInterval*>(Read(new OVRAYMIntervalResult(&connection, 1, 2)).value), interval);
}

TEST_F(CellColumns, TheSecondColumnOfTheCellRowsetIsNull) {
    const VKColumnValue record = Read(new OVRANumericResult(&connection, 5, 0), 1);
    EXPECT_EQ(record.state, 1u);
    EXPECT_EQ(record.dataType, 0u);
    EXPECT_EQ(record.value, nullptr);
    EXPECT_NE(record.formatText, nullptr);  // the format still follows, for the cell's value
}

TEST_F(CellColumns, FormatCurrencyAndScaleByTheSwitches) {
    // The three sets separate the cases of the currency text: a code is shown as it is, a currency
    // format without a code gives an empty text, and a number format gives no text at all.
    const uint32_t euros = PropertySet({{OVRAStr::CurrencyCodeProperty, "EUR"}, {OVRAStr::ScaleSymbolProperty, "k"}});
    const uint32_t currency = PropertySet({{OVRAStr::FormatTypeProperty, "currencyFormat"}});
    const uint32_t plain = PropertySet({{OVRAStr::FormatTypeProperty, "numberFormat"}});
    struct Row {
        const char* name;
        uint32_t set;
        std::vector<int> off;  //!< switches the host turns off
        std::string currency;
        std::string scale;
        bool format;
        uint32_t type;
        bool value;
        uint32_t field1;
        uint32_t field2;
    };
    const Row rows[] = {
        {"a currency code and a scale symbol", euros, {}, "'EUR'", "'k'", true, 6, true, 0, 0},
        {"a currency format without a code", currency, {}, "''", "none", true, 6, true, 0, 0},
        {"neither", plain, {}, "none", "none", true, 6, true, 0, 0},
        {"switches 5 and 8 off", euros, {5, 8}, "none", "none", true, 6, true, 0, 0},
        {"switch 6 off", euros, {6}, "'EUR'", "'k'", false, 6, true, 0, 0},
        {"switches 1 and 9 off", euros, {1, 9}, "'EUR'", "'k'", true, 0, false, 0, 0},
        {"switches 2 and 3 off", euros, {2, 3}, "'EUR'", "'k'", true, 6, true, 11, 22},
        {"switch 4 and 7 are not taken", euros, {4, 7}, "'EUR'", "'k'", true, 6, true, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VKColumnValue::ColumnProperties switches;
        // Switches are numbered from 1 but stored from 0, so switch 6 is switches[5].
        for (const int number : row.off) switches.switches[number - 1] = 0;
        cells->SetColumnProperties(switches);
        answer = new OVRANumericResult(&connection, 5, 0);
        // The id belongs to the result, so it has to be set before the move below that evaluates
        // the cell.
        answer->SetPropertySetId(row.set);
        cells->ToFirstRow();
        VKColumnValue record;
        // Stale contents planted to show what GetColumn does with a reused record. With switches 1
        // and 9 off, dataType must come back as 0 rather than 99, and value as null rather than
        // the record's own address.
        record.field1 = 11;
        record.field2 = 22;
        record.dataType = 99;
        record.value = &record;
        cells->GetColumn(0, &record);
        EXPECT_EQ(Text(record.currencySymbol), row.currency);
        EXPECT_EQ(Text(record.scaleSymbol), row.scale);
        EXPECT_EQ(record.formatText != nullptr, row.format);
        // The id text comes and goes with the format text: switch 6 takes away both, while the
        // currency code and the scale symbol stay.
        if (row.format)
            EXPECT_EQ(static_cast<const char*>(record.propertySetIdText), std::to_string(row.set));
        else
            EXPECT_EQ(record.propertySetIdText, nullptr);
        // The reset clears the record first; a switch that is off leaves the reset's value.
        EXPECT_EQ(record.dataType, row.type);
        EXPECT_EQ(record.value != nullptr, row.value);
        EXPECT_EQ(record.field1, 0u);
        EXPECT_EQ(record.field2, 0u);
    }
    // The id text is kept per id: a later read of the same id shows the same text.
    cells->SetColumnProperties(VKColumnValue::ColumnProperties{});
    VKColumnValue first;
    VKColumnValue second;
    answer->SetPropertySetId(euros);
    cells->GetColumn(0, &first);
    cells->Next();
    cells->GetColumn(0, &second);
    // Comparing two pointers compares addresses, so this asks for the same stored text after the
    // move to the next cell, not merely for equal digits.
    EXPECT_EQ(first.propertySetIdText, second.propertySetIdText);
}

TEST_F(CellColumns, EachReadWithAFormatIsLogged) {
    answer = new OVRANumericResult(&connection, 5, 0);
    const uint32_t euros = PropertySet({{OVRAStr::CurrencyCodeProperty, "EUR"}});
    answer->SetPropertySetId(euros);
    // Cleared after the setup so that only lines written by the reads below are compared.
    toolkit.sink->clear();
    cells->Next();
    VKColumnValue record;
    cells->GetColumn(0, &record);
    // The same record may stand for both columns because its contents are not examined here, only
    // the lines the reads log.
    std::vector<VKColumnValue*> records{&record, &record};
    cells->GetAllColumns(records);
    VKColumnValue::ColumnProperties noFormat;
    noFormat.switches[5] = 0;
    cells->SetColumnProperties(noFormat);
    cells->GetColumn(0, &record);
    const std::string line = "Cell { 1 0 } has property set id " + std::to_string(euros) + " ";
    // One line comes from the first GetColumn and two from GetAllColumns, one for each column,
    // including the second column whose value is null. The last read has switch 6 off and adds
    // none. The three lines name the same cell because the iterator is moved only once.
    EXPECT_EQ(toolkit.Logged(), (std::vector<std::string>{line, line, line}));
}

}  // namespace
