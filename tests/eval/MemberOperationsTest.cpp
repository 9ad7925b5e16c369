// The operations of the program on members, levels and hierarchies, run through the
// interpreter over the operation cube: one row per operation and form with its operands in
// program order and exactly what the run pushed; the level, depth and integer forms with
// both distance directions; flags handed to the cube model unchanged; the cube model's null
// and error members and its reports passed through; wrong element types and operands that
// are no integers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OVRAMessages.h"
#include "support/OperationCube.h"
#include "support/RaisedError.h"
#include "memory/MemQuery.h"

namespace {

using opcube::Program;

//! One program, what its run must leave (read as OperationCube::Run reads it) and the
//! evaluation context it runs in.
struct Row {
    const char* name;
    // Operands come first in the order they are pushed, then the operation, then any words the
    // operation reads inline. In {lyon, OP_siblingSet, 0} the trailing 0 belongs to OP_siblingSet
    // and is no operand.
    Program program;
    // A kind followed by a value: a member by its path, a set by its paths in order, an error by
    // its message code. Placeholders carry their hierarchy, as in "null@Places", so a null member
    // of the wrong hierarchy fails the comparison.
    std::string expected;
    // Empty unless a row needs current members. The later entry wins for its hierarchy: with
    // {lyon, tokyo} the current member of geography is Tokyo.
    std::vector<OVRAMember*> context = {};
};

// The expected texts rest on three trees. Places has the roots Europe (France with Paris and Lyon,
// and Vatican directly below it) and Asia (Japan with Tokyo). Staff is parent-child: Ana has Ben
// and Cy, and Ben has Dee and Eli. Calendar runs from January 2024 to December 2025 in years,
// quarters and months. Adding or reordering members there changes sets, siblings and neighbours in
// many rows.
class MemberOperations : public opcube::OperationCube {
protected:
    void Check(const std::vector<Row>& rows) {
        // The expected text is also an argument of Run, so it has to be in the form Run reads, not
        // merely equal to the result. EXPECT lets the remaining rows run after a failure, and the
        // row's name tells which one failed.
        for (const Row& row : rows) EXPECT_EQ(Run(row.program, row.expected, row.context), row.expected) << row.name;
    }
};

// Levels and depths both count from 0: Continent is 0, Country 1 and City 2, so index 1 gives
// Country and City's ordinal is 2. Vatican has only one ancestor but still answers City, because a
// member's level is the one it was assigned to, not its distance from the root. Staff answers a
// depth where Places answers a level.
TEST_F(MemberOperations, SingleValuedOperations) {
    const std::vector<Row> rows = {
        {"dimension of a hierarchy", {calendar, OP_dimension}, "dimension Time"},
        {"dimension of a level", {country, OP_dimension}, "dimension Geography"},
        {"dimension of a member", {dee, OP_dimension}, "dimension Staff"},
        {"dimension of a measure", {price, OP_dimension}, "dimension Measures"},
        {"hierarchy of a level", {city, OP_hierarchy}, "hierarchy Places"},
        {"hierarchy of a member", {Period("2025", "Q3"), OP_hierarchy}, "hierarchy Calendar"},
        {"level of a member", {paris, OP_level}, "level Places.City"},
        {"level of a city right under its continent", {vatican, OP_level}, "level Places.City"},
        {"levels of a hierarchy with levels", {places, Int(1), OP_levels}, "level Places.Country"},
        {"levels of a parent-child hierarchy is a depth", {staffs, Int(2), OP_levels}, "depth 2"},
        {"ordinal of a level", {city, OP_ordinal}, "result 2"},
        {"ordinal of a depth", {Depth(1), OP_ordinal}, "result 1"},
    };
    Check(rows);
}

// These operations leave one member, and where the navigation finds none they leave the null
// member of the hierarchy, not an empty result. Most rows with two or more operands also fix their
// order, since swapping them would change the answer or fail.
TEST_F(MemberOperations, MemberValuedOperations) {
    // May is the second month of its quarter, which shows that relative position is kept. Its
    // cousin in 2025.Q3 is the second month there, August, and parallelPeriod by -2 quarters goes
    // forward from Q2 to Q4 and lands on November.
    MemMember* may2024 = Period("2024", "Q2", "May");
    // A positive distance goes forward for lead but back for lag and parallelPeriod; a negative
    // one turns the direction round. Lag 3 from January 2025 passes December and November and ends
    // at October 2024. The distance becomes an integer first: 1.9 moves by 1, null by 0, and the
    // scaled Int(3, 1) by its stored 3, from January to April.
    const std::vector<Row> rows = {
        {"parent", {paris, OP_parent}, "member Europe.France"},
        {"parent of a ragged member skips the missing level", {vatican, OP_parent}, "member Europe"},
        {"parent of a root is the null member", {europe, OP_parent}, "member null@Places"},
        {"currentMember without a context is the default", {geography, OP_currentMember}, "member Europe"},
        {"currentMember of a dimension in the context", {geography, OP_currentMember}, "member Asia.Japan.Tokyo",
         {lyon, tokyo}},
        {"currentMember of a hierarchy in the context", {calendar, OP_currentMember}, "member 2024.Q2.May",
         {may2024, paris}},
        {"defaultMember of a dimension", {time, OP_defaultMember}, "member 2024"},
        {"defaultMember of a hierarchy", {places, OP_defaultMember}, "member Europe"},
        {"firstChild", {europe, OP_firstChild}, "member Europe.France"},
        {"lastChild", {europe, OP_lastChild}, "member Europe.Vatican"},
        {"previousMember across parents", {Period("2025", "Q1", "Jan"), OP_previousMember}, "member 2024.Q4.Dec"},
        {"nextMember across parents", {Period("2024", "Q4", "Dec"), OP_nextMember}, "member 2025.Q1.Jan"},
        {"firstSibling", {lyon, OP_firstSibling}, "member Europe.France.Paris"},
        {"lastSibling", {paris, OP_lastSibling}, "member Europe.France.Lyon"},
        {"firstSibling of a root", {asia, OP_firstSibling}, "member Europe"},
        {"cousin: the member, then the anchor", {may2024, Period("2025", "Q3"), OP_cousin}, "member 2025.Q3.Aug"},
        {"linkMember to a member's hierarchy finds none", {paris, dee, OP_linkMember}, "member null@Places"},
        {"noMember", {places, OP_noMember}, "member nomember@Places"},
        {"parallelPeriod: level, distance, member", {yearLevel, Int(1), Period("2025", "Q2", "May"), OP_parallelPeriod},
         "member 2024.Q2.May"},
        {"parallelPeriod forward", {quarterLevel, Int(-2), may2024, OP_parallelPeriod}, "member 2024.Q4.Nov"},
        {"lead: the member, then the distance", {Period("2024", "Q4", "Dec"), Int(2), OP_lead}, "member 2025.Q1.Feb"},
        {"lag", {Period("2025", "Q1", "Jan"), Int(3), OP_lag}, "member 2024.Q4.Oct"},
        {"lag by 1 is previousMember", {Period("2025", "Q1", "Jan"), Int(1), OP_lag}, "member 2024.Q4.Dec"},
        {"lag by a negative distance leads", {may2024, Int(-1), OP_lag}, "member 2024.Q2.Jun"},
        {"a null distance counts as 0", {may2024, State(RESULT_NULL), OP_lag}, "member 2024.Q2.May"},
        {"a double distance is truncated", {may2024, Double(1.9), OP_lead}, "member 2024.Q2.Jun"},
        {"a scaled distance keeps its integer field", {Period("2024", "Q1", "Jan"), Int(3, 1), OP_lead},
         "member 2024.Q2.Apr"},
    };
    Check(rows);
}

// The element type of the target operand picks the form: a level, a depth, or a result taken as a
// distance. A depth is turned into a distance, with opposite signs for the two directions. For
// ancestor it is the member's depth minus the target: Dee at 2 with Depth(1) gives 1, so Ben. For
// descendantSet it is the target minus the member's depth: Ben at 1 with Depth(2) gives 1, so Dee
// and Eli.
TEST_F(MemberOperations, LevelDepthAndIntegerForms) {
    MemMember* may2024 = Period("2024", "Q2", "May");
    // A target on the wrong side gives a negative distance: Ben at 1 with Depth(2) gives -1, which
    // ancestor answers with the null member and ancestorSet with an empty set. The limit of
    // descendantSet cuts the list without a report. DESCENDANTS_BEFORE alone leaves out the start
    // member: 2024 at distance 2 gives its four quarters but not the year, while
    // DESCENDANTS_WITH_START adds the start, as in the France row.
    const std::vector<Row> rows = {
        // ancestor: the member below the level, depth or distance.
        {"ancestor by level", {paris, continent, OP_ancestor}, "member Europe"},
        {"ancestor by a level the ragged member skips", {vatican, country, OP_ancestor}, "member null@Places"},
        {"ancestor by distance", {paris, Int(1), OP_ancestor}, "member Europe.France"},
        {"ancestor by depth: the member's depth minus the depth's", {dee, Depth(0), OP_ancestor}, "member Ana"},
        {"ancestor by depth one up", {dee, Depth(1), OP_ancestor}, "member Ana.Ben"},
        {"ancestor by a depth below the member", {ben, Depth(2), OP_ancestor}, "member null@Staff"},
        // descendantSet: the member, the level, depth or distance, the limit; flags inline.
        {"descendantSet by level", {europe, city, Int(100), OP_descendantSet, DESCENDANTS_SELF},
         "set {Europe.France.Paris, Europe.France.Lyon, Europe.Vatican}"},
        {"descendantSet by distance", {europe, Int(1), Int(100), OP_descendantSet, DESCENDANTS_SELF},
         "set {Europe.France, Europe.Vatican}"},
        {"descendantSet by depth: the depth's number minus the member's depth",
         {ben, Depth(2), Int(100), OP_descendantSet, DESCENDANTS_SELF}, "set {Ana.Ben.Dee, Ana.Ben.Eli}"},
        {"descendantSet by depth from a root", {ana, Depth(1), Int(100), OP_descendantSet, DESCENDANTS_SELF},
         "set {Ana.Ben, Ana.Cy}"},
        {"descendantSet stops at the limit", {europe, city, Int(2), OP_descendantSet, DESCENDANTS_SELF},
         "set {Europe.France.Paris, Europe.France.Lyon}"},
        {"descendantSet hands its flags on", {france, Int(1), Int(100), OP_descendantSet,
                                               DESCENDANTS_SELF | DESCENDANTS_BEFORE | DESCENDANTS_WITH_START},
         "set {Europe.France, Europe.France.Paris, Europe.France.Lyon}"},
        {"descendantSet with the members above the target",
         {Period("2024"), Int(2), Int(100), OP_descendantSet, DESCENDANTS_BEFORE}, "set {2024.Q1, 2024.Q2, 2024.Q3, 2024.Q4}"},
        // ancestorSet: as ancestor.
        {"ancestorSet by level", {tokyo, continent, OP_ancestorSet}, "set {Asia}"},
        {"ancestorSet by distance", {tokyo, Int(1), OP_ancestorSet}, "set {Asia.Japan}"},
        {"ancestorSet by depth", {eli, Depth(1), OP_ancestorSet}, "set {Ana.Ben}"},
        {"ancestorSet by a depth below the member is empty", {ana, Depth(2), OP_ancestorSet}, "set {}"},
        // opening and closing periods: the member is on top, the level or distance below it.
        {"openingPeriod by level", {monthLevel, Period("2024", "Q2"), OP_openingPeriod}, "member 2024.Q2.Apr"},
        {"openingPeriod by distance", {Int(2), Period("2025"), OP_openingPeriod}, "member 2025.Q1.Jan"},
        {"closingPeriod by level", {monthLevel, Period("2024"), OP_closingPeriod}, "member 2024.Q4.Dec"},
        {"closingPeriod by distance", {Int(1), Period("2024"), OP_closingPeriod}, "member 2024.Q4"},
        {"closingPeriod by distance 0 is the member", {Int(0), may2024, OP_closingPeriod}, "member 2024.Q2.May"},
    };
    Check(rows);
}

// Order is part of each expected set. Members of a hierarchy come with a parent before its
// children, so a limit of 3 on staff keeps Ana, Ben and Dee and never reaches Cy. ascendantSet
// goes the other way, from the member up to its root, and period sets run from earliest to latest.
TEST_F(MemberOperations, SetValuedOperations) {
    MemMember* may2024 = Period("2024", "Q2", "May");
    // The word after OP_siblingSet says whether the member itself is included. A count larger than
    // what exists shortens the set: three periods ending in February 2024 give only two, because
    // the calendar starts in January. To-date sets end at the member itself and begin with the
    // first member of its level in the enclosing period, so yTD for May has five months and qTD
    // for a quarter only that quarter.
    const std::vector<Row> rows = {
        {"rootMembers", {places, OP_rootMembers}, "set {Europe, Asia}"},
        {"memberSet of a level", {city, Int(100), OP_memberSet},
         "set {Europe.France.Paris, Europe.France.Lyon, Europe.Vatican, Asia.Japan.Tokyo}"},
        {"memberSet hands its limit on", {city, Int(2), OP_memberSet},
         "set {Europe.France.Paris, Europe.France.Lyon}"},
        {"memberSet of a depth", {Depth(1), Int(100), OP_memberSet}, "set {Ana.Ben, Ana.Cy}"},
        {"memberSet of a hierarchy", {staffs, Int(100), OP_memberSet},
         "set {Ana, Ana.Ben, Ana.Ben.Dee, Ana.Ben.Eli, Ana.Cy}"},
        {"memberSet of a dimension", {staff, Int(3), OP_memberSet}, "set {Ana, Ana.Ben, Ana.Ben.Dee}"},
        {"childrenSet", {europe, Int(100), OP_childrenSet}, "set {Europe.France, Europe.Vatican}"},
        {"childrenSet hands its limit on", {europe, Int(1), OP_childrenSet}, "set {Europe.France}"},
        {"childrenSet of a leaf is empty", {cy, Int(100), OP_childrenSet}, "set {}"},
        {"ascendantSet", {paris, OP_ascendantSet}, "set {Europe.France.Paris, Europe.France, Europe}"},
        {"siblingSet with the member", {lyon, OP_siblingSet, 1}, "set {Europe.France.Paris, Europe.France.Lyon}"},
        {"siblingSet without the member", {lyon, OP_siblingSet, 0}, "set {Europe.France.Paris}"},
        {"siblingSet of a root", {europe, OP_siblingSet, 0}, "set {Asia}"},
        {"rangeSet: the first, then the last", {Period("2024", "Q1", "Feb"), Period("2024", "Q2", "Apr"), OP_rangeSet},
         "set {2024.Q1.Feb, 2024.Q1.Mar, 2024.Q2.Apr}"},
        {"rangeSet backwards is empty", {Period("2024", "Q2", "Apr"), Period("2024", "Q1", "Feb"), OP_rangeSet},
         "set {}"},
        {"periodsToDate: the member, then the level", {may2024, quarterLevel, OP_periodsToDate},
         "set {2024.Q2.Apr, 2024.Q2.May}"},
        {"lastPeriods: the count, then the member", {Int(3), Period("2025", "Q1", "Jan"), OP_lastPeriods},
         "set {2024.Q4.Nov, 2024.Q4.Dec, 2025.Q1.Jan}"},
        {"lastPeriods stops where the level does", {Int(3), Period("2024", "Q1", "Feb"), OP_lastPeriods},
         "set {2024.Q1.Jan, 2024.Q1.Feb}"},
        {"yTD", {may2024, OP_yTD}, "set {2024.Q1.Jan, 2024.Q1.Feb, 2024.Q1.Mar, 2024.Q2.Apr, 2024.Q2.May}"},
        {"qTD", {may2024, OP_qTD}, "set {2024.Q2.Apr, 2024.Q2.May}"},
        {"mTD", {may2024, OP_mTD}, "set {2024.Q2.May}"},
        {"qTD of a quarter", {Period("2025", "Q3"), OP_qTD}, "set {2025.Q3}"},
    };
    Check(rows);
}

// Two outcomes are kept apart here. Moving from a placeholder or off the end of a level is an
// ordinary answer and yields a placeholder, whereas a request the cube model rejects yields an
// error with the model's own message code.
TEST_F(MemberOperations, PlaceholdersAndReportsOfTheCubeModelPassThrough) {
    // Held in a smart pointer for the whole test, so the object exists while the rows that name it
    // run.
    BRNSmartPointer<OVRAMember> error = places->ErrorMember();
    // A hierarchy with no levels and no members, so its root set is empty without being an error.
    BRNSmartPointer<OVRAHierarchy> noRoots(build.AddHierarchy(build.AddDimension("Nothing"), "Nothing"));
    // Places has levels 0 to 2, so index 7 is reported. A lastPeriods count of 1000001 is reported
    // too, unlike the limit operand of childrenSet or memberSet, which just cuts the set short.
    const std::vector<Row> rows = {
        {"the error member's parent is itself", {error, OP_parent}, "member error@Places"},
        {"the error member's ancestor is itself", {error, continent, OP_ancestor}, "member error@Places"},
        {"the null member's lead is itself", {places->NullMember(), Int(2), OP_lead}, "member null@Places"},
        {"nextMember past the last month", {Period("2025", "Q4", "Dec"), OP_nextMember}, "member null@Calendar"},
        {"levels past the last level", {places, Int(7), OP_levels}, "error " + std::to_string(OVRAMsg::LEVEL_OR_DISTANCE_CODE)},
        {"rootMembers of a hierarchy without roots", {noRoots, OP_rootMembers}, "set {}"},
        {"linkMember to a hierarchy", {paris, calendar, OP_linkMember},
         "error " + std::to_string(OVRAMsg::LINK_MEMBER_TO_HIERARCHY_CODE)},
        {"lastPeriods beyond the set size limit", {Int(1000001), Period("2024", "Q2", "May"), OP_lastPeriods},
         "error " + std::to_string(OVRAMsg::SET_SIZE_LIMIT_CODE)},
        {"wTD without a week level", {Period("2024", "Q2", "May"), OP_wTD}, "error " + std::to_string(OVRAMsg::LEVEL_OR_DISTANCE_CODE)},
    };
    Check(rows);
}

// The operand here is a result, so its element type is right and only its value is unusable. That
// is a recorded message, not a raised internal error as for a level in the same place. A null
// distance is different again: it counts as 0 and records nothing.
TEST_F(MemberOperations, OperandsThatAreNoIntegersAreReportedAndCountAsZero) {
    // The run ends after the operation that recorded the error: a set is empty, a result
    // the connection's error result, and nothing stays on the stack.
    const std::string reported = "error " + std::to_string(OVRAMsg::UNKNOWN_OPTION_VALUE_CODE);
    const std::vector<Row> rows = {
        {"a text as lag's distance", {paris, Text("1"), OP_lag}, reported},
        {"an error result as a limit", {city, State(RESULT_ERROR), OP_memberSet}, reported},
        {"a text as the index of levels", {places, Text("x"), OP_levels}, reported},
        {"a text as the ancestor's distance", {paris, Text("x"), OP_ancestor}, reported},
    };
    Check(rows);
    // The rows compare only the code, so one program is run again by hand to look at the answer
    // and the record themselves.
    std::unique_ptr<MemQuery> query = NewQuery();
    const uint64_t at = Write(*query, {paris, Text("1"), OP_lag});
    // Compares addresses: the answer has to be the connection's shared error result, not another
    // result in an error state.
    EXPECT_EQ(query->EvaluateResult(at, 0).get(), connection.ErrorResult().get());
    // ASSERT, not EXPECT, because the next lines index the first record and would read past the
    // end of an empty list.
    ASSERT_EQ(query->GetMessageRecords().size(), 1u);
    EXPECT_EQ(query->GetMessageRecords()[0].message.getNumber(), 0x99d12472u);
    // The record names Apply, while the internal error for a level given to lag names PopInteger.
    EXPECT_STREQ(query->GetMessageRecords()[0].operationName, "OVRAQuery::Apply()");
}

// An operand of the wrong element type is a broken program, so the run raises an error and records
// no message. Whatever was still on the stack has to be cleared on the way out.
TEST_F(MemberOperations, WrongElementTypesAreTheInternalError) {
    struct Case {
        const char* name;
        Program program;
        // The whole text of the error. An operation that accepts several element types, such as
        // dimension, raises it under Apply; one that needs a single type, such as parent, raises
        // it under the accessor for that type.
        std::string raised;
    };
    const std::string apply = "OVRAQuery::Apply()";
    // Operands are taken from the top, which decides the text. With paris alone, ancestor reads
    // paris as its target, finds neither level nor depth, and fails expecting a result before it
    // looks for a member. openingPeriod has no depth form, so Depth(1) meets the same check
    // although ancestor would accept it.
    const std::vector<Case> cases = {
        {"dimension of a depth", {Depth(1), OP_dimension}, apply},
        {"dimension of a result", {Int(1), OP_dimension}, apply},
        {"hierarchy of a dimension", {time, OP_hierarchy}, apply},
        {"ordinal of a member", {paris, OP_ordinal}, apply},
        {"currentMember of a level", {city, OP_currentMember}, apply},
        {"defaultMember of a member", {paris, OP_defaultMember}, apply},
        {"rootMembers of a level", {city, OP_rootMembers}, apply},
        {"rootMembers of a depth", {Depth(0), OP_rootMembers}, apply},
        {"memberSet of a set", {places, OP_rootMembers, Int(10), OP_memberSet}, apply},
        {"memberSet of a result", {Int(3), Int(10), OP_memberSet}, apply},
        {"parent of a level", {city, OP_parent}, "OVRAElement::MemberPtr"},
        {"cousin of a level as the anchor", {paris, city, OP_cousin}, "OVRAElement::MemberPtr"},
        {"levels of a member", {paris, Int(0), OP_levels}, "OVRAElement::HierarchyPtr"},
        {"parallelPeriod by a hierarchy", {calendar, Int(1), Period("2024"), OP_parallelPeriod}, "OVRAElement::LevelPtr"},
        {"periodsToDate by a member", {Period("2024", "Q2", "May"), Period("2024"), OP_periodsToDate},
         "OVRAElement::LevelPtr"},
        {"lag by a level", {paris, city, OP_lag}, "OVRAQuery::PopInteger: a result was expected"},
        {"openingPeriod by a depth", {Depth(1), ana, OP_openingPeriod}, "OVRAQuery::PopInteger: a result was expected"},
        {"an operand missing", {OP_ascendantSet}, "OVRAQuery::Pop: no operand above the run's base"},
        {"ancestor of nothing", {OP_ancestor}, "OVRAQuery::Pop: no operand above the run's base"},
        {"ancestor of the member alone takes it for the distance", {paris, OP_ancestor},
         "OVRAQuery::PopInteger: a result was expected"},
    };
    for (const Case& c : cases) {
        // A new query per case keeps one failure from affecting the next. The context member puts
        // one domain on the stack before the run, which the check below relies on.
        std::unique_ptr<MemQuery> query = NewQuery({tokyo});
        const uint64_t at = Write(*query, c.program);
        // EvaluateSet serves even for operations that would leave a member or a level, since the
        // error is raised before any result is converted.
        EXPECT_EQ(InternalErrorOf([&] { query->EvaluateSet(at, 0, 0); }), c.raised) << c.name;
        // Operands below the failing one must go as well: in the lag row, paris lies under the
        // level that is rejected.
        EXPECT_EQ(query->GetElementStackHeight(), 0u) << c.name;
        // Exactly the domain of tokyo remains: the run neither left one of its own nor removed the
        // caller's.
        EXPECT_EQ(query->GetDomainStack().size(), 1u) << c.name;
        EXPECT_TRUE(query->GetMessageRecords().empty()) << c.name;
    }
}

// Checks that each run owns the members it returns. If operations filled a common list, the five
// months of the second run would replace the two children held from the first.
TEST_F(MemberOperations, ASetPushedStaysAsItWasWhenLaterOperationsCollectMembers) {
    std::unique_ptr<MemQuery> query = NewQuery();
    // Both programs live in one query. Write returns the position where each starts, so either can
    // be run again in any order.
    const uint64_t children = Write(*query, {europe, Int(100), OP_childrenSet});
    const uint64_t months = Write(*query, {Period("2024", "Q2", "May"), OP_yTD});
    BRNSmartPointer<OVRASet> first = query->EvaluateSet(children, 0, 0);
    BRNSmartPointer<OVRASet> second = query->EvaluateSet(months, 0, 0);
    // The names are compared only after all three runs, so a later run that altered an earlier set
    // would show.
    BRNSmartPointer<OVRASet> again = query->EvaluateSet(children, 0, 0);
    EXPECT_EQ(Names(first), "Europe.France, Europe.Vatican");
    EXPECT_EQ(Names(second), "2024.Q1.Jan, 2024.Q1.Feb, 2024.Q1.Mar, 2024.Q2.Apr, 2024.Q2.May");
    EXPECT_EQ(Names(again), Names(first));
    // Running the program again builds a new set object with equal contents; the first one is not
    // handed out a second time.
    EXPECT_NE(again.get(), first.get());
    EXPECT_EQ(first->IsTuple(), 0);
}

// An empty pointer is not the same as the null member: the null member is a real element that
// later operations can use, while an empty pointer has to stop the run before it is pushed.
TEST_F(MemberOperations, AnEmptyAnswerOfTheCubeModelIsTheInternalError) {
    // An adapter's member that answers no member at all instead of a placeholder.
    class Empty : public MemMember {
    public:
        using MemMember::MemMember;
        BRNSmartPointer<OVRAMember> Parent() override { return BRNSmartPointer<OVRAMember>(); }
    };
    // Built directly with city as its level and france as its parent, without going through the
    // cube builder. The smart pointer keeps it alive while the program refers to it.
    BRNSmartPointer<OVRAMember> member(new Empty(places, city, france, "Empty", 0xffffffff));
    std::unique_ptr<MemQuery> query = NewQuery();
    const uint64_t at = Write(*query, {member, OP_parent});
    EXPECT_EQ(InternalErrorOf([&] { query->EvaluateSet(at, 0, 0); }),
              "OVRAQuery::Apply(): the cube model gave no answer");
    // The member was pushed before Parent was called, so the failed run has to leave the stack
    // empty here too.
    EXPECT_EQ(query->GetElementStackHeight(), 0u);
}

}  // namespace
