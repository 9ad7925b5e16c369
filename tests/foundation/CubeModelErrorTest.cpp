// Errors of the cube model: reports that go through OVRAConnection::Error with their codes
// and message numbers, on to the current query or dropped without one; and the broken
// invariants and missing adapter steps that raise the internal error naming the operation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAMessages.h"
#include "support/CubeModelDoubles.h"

namespace {

//! A time dimension with a level-based calendar (year, month) and the cube's default measure.
struct Calendar : CubeModel {
    // Year is added before Month, so the calendar has levels 0 and 1, and index 2 is the first one
    // past the end. No level is made for quarters or weeks, which the tests below use to ask for a
    // level that isn't there.
    Calendar() {
        time = AddDimension("Time", 1, 0);
        calendar = AddHierarchy(time, "Calendar");
        AddLevel(calendar, "Year", DATE_LEVEL_YEAR);
        AddLevel(calendar, "Month", DATE_LEVEL_MONTH);
    }
    BRNSmartPointer<DimensionDouble> time;
    BRNSmartPointer<HierarchyDouble> calendar;
};

}  // namespace

// Each case asks the hierarchy for a level it does not have, then reads the same report at two
// places: in the list the test connection keeps, and in the message records of the current query.
TEST(CubeModelErrors, ReportsCarryTheirCodeMessageAndTheHierarchysUniqueName) {
    struct Case {
        const char* operation;
        std::function<void(OVRAHierarchy&)> act;
        int number;
    };
    // The number in the report is the argument that failed: the level index for Levels, the date
    // level constant for DateLevel. Index 2 tests the edge right after Month, and 1000 an index
    // far outside.
    const Case cases[] = {
        {"OVRAHierarchy::Levels", [](OVRAHierarchy& h) { h.Levels(2); }, 2},
        {"OVRAHierarchy::Levels", [](OVRAHierarchy& h) { h.Levels(1000); }, 1000},
        {"OVRAHierarchy::DateLevel", [](OVRAHierarchy& h) { h.DateLevel(DATE_LEVEL_QUARTER); }, DATE_LEVEL_QUARTER},
        {"OVRAHierarchy::DateLevel", [](OVRAHierarchy& h) { h.DateLevel(DATE_LEVEL_WEEK); }, DATE_LEVEL_WEEK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.number));
        // A new model for each case keeps the count of reports at exactly one; a shared connection
        // would carry the reports of earlier cases along.
        Calendar model;
        TestQuery query(&model.connection);
        // With buffering on, the error is read back from the query's records below. The call that
        // causes it is made without any catch, so a raised error would fail the test.
        query.SetBufferError(1);
        // This text has to be set before the failing call, because the report takes its first text
        // from the request current at that moment.
        model.connection.SetCurrentRequestText("MDSCHEMA_LEVELS");
        c.act(*model.calendar);

        ASSERT_EQ(model.connection.errors.size(), 1u);
        const ReportedError& report = model.connection.errors[0];
        EXPECT_EQ(report.code, -5050006);
        EXPECT_EQ(report.messageNumber, 0x99d67f0aul);
        EXPECT_EQ(report.operation, c.operation);
        EXPECT_EQ(report.text1, "MDSCHEMA_LEVELS");
        EXPECT_EQ(report.number, c.number);
        EXPECT_EQ(report.text2, "[Time].[Calendar]");
        EXPECT_EQ(report.level, ERROR_LEVEL_ERROR);
        // The current query records it as an error.
        ASSERT_EQ(query.GetMessageRecords().size(), 1u);
        EXPECT_EQ(query.GetMessageRecords()[0].code, -5050006);
        EXPECT_EQ(query.HasErrors(), 1);
    }
}

// No TestQuery is made here, so the connection has no current query to pass the reports to. The
// callers must still get a usable answer, which is the hierarchy's null level and not an empty
// pointer.
TEST(CubeModelErrors, ReportsWithoutACurrentQueryAreDropped) {
    Calendar model;
    EXPECT_EQ(model.calendar->Levels(5), model.calendar->NullLevel());
    EXPECT_EQ(model.calendar->DateLevel(DATE_LEVEL_WEEK), model.calendar->NullLevel());
    EXPECT_EQ(model.connection.errors.size(), 2u) << "both reached the connection, which raised neither";
}

// Each row breaks one precondition and names the operation expected in the internal error. The
// operation text is compared whole, so renaming a method means changing its text here too.
TEST(CubeModelErrors, InternalErrorsNameTheOperation) {
    struct Case {
        const char* operation;
        std::function<void(Calendar&)> act;
    };
    const Case cases[] = {
        {"Unsupported operation OVRACube::MemberSearch().",
         [](Calendar& m) {
             // The search is refused whatever it is given, so the empty texts only fill the
             // parameter list.
             std::vector<BRNSmartPointer<OVRAMember>> found;
             m.cube.MemberSearch(m.time, 0, "", "", "", "", "", "", found);
         }},
        {"OVRACube::ErrorMeasure", [](Calendar& m) { m.cube.ErrorMeasure(); }},
        {"OVRACube::ErrorMeasure",
         [](Calendar& m) {
             // The row above fails because the cube has no default measure. Here there is one, and
             // the missing connection alone must raise the same operation.
             m.cube.SetDefaultMeasure(m.calendar->NullMember());
             m.cube.SetConnection(nullptr);
             m.cube.ErrorMeasure();
         }},
        {"OVRACube::FindDimension",
         [](Calendar& m) {
             m.cube.SetConnection(nullptr);
             m.cube.FindDimension("Time");
         }},
        {"OVRACube::UpdateMeasureFormatPropertySets",
         [](Calendar& m) {
             m.cube.SetConnection(nullptr);
             m.cube.UpdateMeasureFormatPropertySets();
         }},
        {"OVRACube::AddDimension", [](Calendar& m) { m.cube.AddDimension(nullptr); }},
        {"OVRACube::AddMeasure", [](Calendar& m) { m.cube.AddMeasure(nullptr); }},
        {"OVRADimension::DefaultMember",
         [](Calendar& m) {
             // Adding the calendar gave the dimension a default hierarchy, so it must be taken
             // away to reach the error.
             m.time->SetDefaultHierarchy(nullptr);
             m.time->DefaultMember();
         }},
        {"OVRAHierarchy::GetFillerMember", [](Calendar& m) { m.calendar->GetFillerMember(2u); }},
        {"OVRANullLevel::GetCardinality", [](Calendar& m) { m.calendar->NullLevel()->GetCardinality(); }},
        {"OVRADepth::Dump", [](Calendar& m) { m.calendar->GetDepth(1)->Dump(nullptr); }},
        {"OVRADimension::OVRADimension", [](Calendar&) { DimensionDouble unconnected(nullptr, "Shop", 0, 0, 0); }},
        {"OVRAHierarchy::OVRAHierarchy",
         [](Calendar&) {
             // The constructor with one argument accepts a null connection, unlike the longer one
             // in the row for OVRADimension. That lets the hierarchy's constructor be the one that
             // raises. The smart pointer keeps the dimension alive meanwhile.
             BRNSmartPointer<OVRADimension> unconnected(new DimensionDouble(nullptr));
             HierarchyDouble hierarchy(unconnected.get(), "Region");
         }},
        {"OVRALevel::OVRALevel", [](Calendar&) { LevelDouble level(nullptr, 0, "Year", DATE_LEVEL_YEAR); }},
        {"OVRALevelProperty::GetUniqueName",
         [](Calendar&) {
             // This property was not handed to a dimension, so it has no dimension property from
             // which to build the front part of a unique name.
             OVRALevelProperty unlinked(0, BRNDB_STRING, "", 1);
             I18NString name;
             unlinked.GetUniqueName(name);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // The rows cut connections and default hierarchies, so none may inherit the model of
        // another.
        Calendar model;
        EXPECT_EQ(InternalErrorOperation([&] { c.act(model); }), c.operation);
    }
}

// A failed first call must leave nothing behind that blocks a later one: once a default measure is
// set, the same cube makes its error measure.
TEST(CubeModelErrors, AFailedErrorMeasureLeavesTheCubeUsable) {
    Calendar model;
    EXPECT_FALSE(InternalErrorOperation([&] { model.cube.ErrorMeasure(); }).empty());
    auto measures = model.AddDimension("Measures", 0, 1);
    auto hierarchy = model.AddHierarchy(measures, "Measures");
    // The level is an argument of AddRoot and so exists before the root member is made in it.
    model.cube.SetDefaultMeasure(model.AddRoot(hierarchy, "Revenue", model.AddLevel(hierarchy, "Measure")));
    EXPECT_EQ(model.cube.ErrorMeasure()->IsErrorMember(), 1);
}
