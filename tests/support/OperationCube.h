// The cube that the suites of the program's operations run over, built with the in-memory
// adapter's builder, and the means to write a program word by word and read what its run
// left:
//
//   Time (a time dimension), Calendar (multi-root): the years 2024 and 2025, each with the
//       quarters Q1 to Q4 and their months
//   Geography, Places (ragged, multi-root; levels Continent, Country, City):
//       Europe > France > Paris, Lyon;  Europe > Vatican (a city right under its continent);
//       Asia > Japan > Tokyo
//   Staff, Staff (parent-child): Ana > Ben > Dee, Eli;  Ana > Cy
//   Measures: Units (the default measure) and Price
//
// Programs are written as lists of words before the query that runs them exists: an
// element word becomes its push and the element's index in that query. Each Run takes a
// fresh query (a recorded error stays with its query), runs the program and describes what
// it left, read as the kind the expectation starts with:
//   "member 2024.Q1.Jan", "set {Europe, Asia}"      as the run left them;
//   "result 3", "result 'text'", "result state 1"    the result the run left;
//   "dimension Time", "hierarchy Places"             through defaultMember or noMember appended;
//   "level Places.City", "depth 2"                   through ordinal appended;
//   "error -5050007"                                 the codes of the errors the run recorded.
// Members are named by their path below their hierarchy, placeholders by their kind and
// hierarchy ("null@Places").
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "memory/MemCube.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/OVRAOperationTables.h"
#include "support/ConnectedModel.h"
#include "support/ProgramBuilder.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

namespace opcube {

//! One word of a program written before its query exists: an operation code or inline word,
//! or an element to push.
struct Word {
    // Implicit, so that a program reads as its words.
    Word(uint32_t value) : value(value) {}
    Word(int value) : value(static_cast<uint32_t>(value)) {}
    Word(OVRAElement* element) : element(element) {}
    template <class T>
    Word(const BRNSmartPointer<T>& element) : element(element.get()) {}

    uint32_t value = 0;
    BRNSmartPointer<OVRAElement> element;  //!< when set, the word is this element's push
};

using Program = std::vector<Word>;

//! The cube, and runs of programs over it.
class OperationCube : public connectedtest::ConnectedModelTest {
protected:
    OperationCube() {
        build.AddCalendar(calendar, 2024, 2);
        yearLevel = calendar->FindLevel("Year").get();
        quarterLevel = calendar->FindLevel("Quarter").get();
        monthLevel = calendar->FindLevel("Month").get();
        build.SetCell({Period("2024", "Q1", "Jan"), europe, ana, units}, 1.0);
    }

    // --- operands ---------------------------------------------------------------------------
    //! A scaled integer of the connection.
    Word Int(int value, int scale = 0) { return Word(new OVRANumericResult(&connection, value, scale)); }
    //! A double of the connection.
    Word Double(double value) { return Word(new OVRANumericResult(&connection, value)); }
    //! A text of the connection.
    Word Text(const char* text) { return Word(new OVRAStringResult(&connection, I18NString(text))); }
    //! The result of `state` (null, not applicable, error...).
    Word State(uint32_t state) { return Word(new OVRAEmptyResult(&connection, state)); }
    //! The depth `depth` of the parent-child hierarchy.
    Word Depth(unsigned depth) { return Word(new OVRADepth(staffs, depth)); }
    //! The member of the calendar of that year, quarter and month ("2024", "Q2", "May");
    //! fewer names give the quarter or the year.
    MemMember* Period(const char* year, const char* quarter = nullptr, const char* month = nullptr) {
        std::string name = std::string("[Time].[Calendar].[") + year + "]";
        if (quarter) name += std::string(".[") + quarter + "]";
        if (month) name += std::string(".[") + month + "]";
        MemMember* member = cube->FindMember(I18NString(name.c_str()));
        if (!member) ADD_FAILURE() << "no member " << name;
        return member;
    }

    // --- runs -------------------------------------------------------------------------------
    //! A fresh query of the cube that buffers its errors, with `context` on its evaluation context.
    std::unique_ptr<MemQuery> NewQuery(const std::vector<OVRAMember*>& context = {}) {
        auto query = std::make_unique<MemQuery>(&connection);
        query->SetCube(cube);
        query->SetBufferError(1);
        for (OVRAMember* member : context) query->PushQueryDomain(BRNSmartPointer<OVRAMember>(member));
        return query;
    }
    //! Writes `program`, then 140, into `query`; answers where it starts.
    static uint64_t Write(OVRAQuery& query, const Program& program) {
        std::vector<uint32_t> words;
        for (const Word& word : program) {
            if (!word.element) {
                words.push_back(word.value);
                continue;
            }
            words.push_back(PushCode(*word.element));
            words.push_back(query.AddQueryElement(word.element));
        }
        words.push_back(OP_return);
        return AddCode(query, words);
    }

    //! Runs `program` in a fresh query over `context` and describes what it left, read as
    //! the kind `expected` starts with (see the file's opening). The query must be left as
    //! it was found: nothing on the element stack, the context unchanged.
    std::string Run(Program program, const std::string& expected, const std::vector<OVRAMember*>& context = {}) {
        const std::string kind = expected.substr(0, expected.find(' '));
        if (kind == "dimension") program.push_back(OP_defaultMember);
        if (kind == "hierarchy") program.push_back(OP_noMember);
        if (kind == "level" || kind == "depth") program.push_back(OP_ordinal);
        const bool asResult = kind == "level" || kind == "depth" || kind == "result";

        std::unique_ptr<MemQuery> query = NewQuery(context);
        const uint64_t start = Write(*query, program);
        std::string described;
        if (asResult) {
            BRNSmartPointer<OVRAResult> result = query->EvaluateResult(start, 0);
            if (query->HasErrors()) {
                EXPECT_EQ(result.get(), connection.ErrorResult().get()) << expected;
            } else {
                described = DescribeResult(kind, result);
            }
        } else {
            BRNSmartPointer<OVRASet> set = query->EvaluateSet(start, 0, 0);
            if (query->HasErrors()) {
                EXPECT_EQ(set->GetRowCount(), 0u) << expected;
            } else {
                described = DescribeSet(kind, set);
            }
        }
        if (query->HasErrors()) {
            described = "error";
            for (const auto& record : query->GetMessageRecords())
                if (record.severity) described += " " + std::to_string(record.code);
        }
        EXPECT_EQ(query->GetElementStackHeight(), 0u) << expected;
        EXPECT_EQ(query->GetDomainStack().size(), context.size()) << expected;
        return described;
    }

    // --- names ------------------------------------------------------------------------------
    //! A member's path below its hierarchy ("2024.Q1.Jan"); a placeholder's kind and
    //! hierarchy ("null@Places", "error@Places", "nomember@Places", "dummy@Places").
    static std::string Name(OVRAMember* member) {
        if (!member) return "<empty>";
        const std::string hierarchy = member->Hierarchy()->GetName().toUtf8();
        if (!member->IsValid()) {
            const char* kind = member->IsErrorMember()       ? "error"
                               : member->IsNoMember()        ? "nomember"
                               : member->IsDummyCalcMember() ? "dummy"
                                                             : "null";
            return kind + std::string("@") + hierarchy;
        }
        I18NString own;
        I18NString above;
        member->GetUniqueName(own);
        member->Hierarchy()->GetUniqueName(above);
        std::string path = own.toUtf8().substr(above.toUtf8().size() + 1);
        std::string name;
        for (char c : path)
            if (c != '[' && c != ']') name += c;
        return name;
    }
    //! The names of the members of `set`, tuple after tuple, separated by ", ".
    static std::string Names(const BRNSmartPointer<OVRASet>& set) {
        std::string names;
        for (uint32_t row = 0; row < set->GetRowCount(); ++row) {
            std::vector<BRNSmartPointer<OVRAMember>> tuple(set->GetTupleSize());
            set->Goto(row)->Tuple(tuple.data());
            for (const auto& member : tuple) names += (names.empty() ? "" : ", ") + Name(member.get());
        }
        return names;
    }

    // --- the cube ---------------------------------------------------------------------------
    MemDimension* time = build.AddDimension("Time", MEM_TIME_DIMENSION);
    MemHierarchy* calendar = build.AddHierarchy(time, "Calendar", MEM_MULTI_ROOT);
    OVRALevel* yearLevel = nullptr;  //!< the calendar's levels, made with its members
    OVRALevel* quarterLevel = nullptr;
    OVRALevel* monthLevel = nullptr;

    MemDimension* geography = build.AddDimension("Geography");
    MemHierarchy* places = build.AddHierarchy(geography, "Places", MEM_RAGGED | MEM_MULTI_ROOT);
    MemLevel* continent = build.AddLevel(places, "Continent");
    MemLevel* country = build.AddLevel(places, "Country");
    MemLevel* city = build.AddLevel(places, "City");
    MemMember* europe = build.AddMember(continent, "Europe");
    MemMember* france = build.AddMember(country, "France", europe);
    MemMember* paris = build.AddMember(city, "Paris", france);
    MemMember* lyon = build.AddMember(city, "Lyon", france);
    MemMember* vatican = build.AddMember(city, "Vatican", europe);
    MemMember* asia = build.AddMember(continent, "Asia");
    MemMember* japan = build.AddMember(country, "Japan", asia);
    MemMember* tokyo = build.AddMember(city, "Tokyo", japan);

    MemDimension* staff = build.AddDimension("Staff");
    MemHierarchy* staffs = build.AddHierarchy(staff, "Staff", MEM_PARENT_CHILD);
    MemMember* ana = build.AddMember(staffs, "Ana");
    MemMember* ben = build.AddMember(staffs, "Ben", ana);
    MemMember* dee = build.AddMember(staffs, "Dee", ben);
    MemMember* eli = build.AddMember(staffs, "Eli", ben);
    MemMember* cy = build.AddMember(staffs, "Cy", ana);

    MemMember* units = build.AddMeasure("Units");
    MemMember* price = build.AddMeasure("Price");

private:
    //! The push operation of `element`'s kind; a depth goes as a level.
    static uint32_t PushCode(OVRAElement& element) {
        switch (element.GetType()) {
            case DIMENSION_ELEMENT: return OP_dimensionElement;
            case HIERARCHY_ELEMENT: return OP_hierarchyElement;
            case LEVEL_ELEMENT:
            case DEPTH_ELEMENT: return OP_levelElement;
            case MEMBER_ELEMENT: return OP_memberElement;
            case RESULT_ELEMENT:
                return element.ResultPtr()->GetResultType() == BRNDB_STRING ? OP_string
                       : element.ResultPtr()->GetResultType() == BRNDB_DOUBLE ? OP_float
                                                                               : OP_integer;
            default: return OP_integer;  // a set or another element, pushed as it is
        }
    }

    //! A one-member tuple value is a member the run left; any other set is a set.
    static std::string DescribeSet(const std::string& kind, const BRNSmartPointer<OVRASet>& set) {
        if (set->IsTuple() && set->GetRowCount() == 1 && set->GetTupleSize() == 1) {
            std::vector<BRNSmartPointer<OVRAMember>> tuple(1);
            set->Goto(0)->Tuple(tuple.data());
            OVRAMember* member = tuple[0].get();
            if (kind == "dimension") return "dimension " + member->Dimension()->GetName().toUtf8();
            if (kind == "hierarchy")
                return (member->IsNoMember() ? "hierarchy " : "hierarchy? ") + member->Hierarchy()->GetName().toUtf8();
            return "member " + Name(member);
        }
        return "set {" + Names(set) + "}";
    }

    //! A level is known by its ordinal result, which each level makes once; a depth and any
    //! other result by its number, its quoted text, its state or its type.
    std::string DescribeResult(const std::string& kind, const BRNSmartPointer<OVRAResult>& result) {
        if (kind == "level")
            for (const BRNSmartPointer<OVRADimension>& dimension : cube->GetDimensionList())
                for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : dimension->GetHierarchyList())
                    for (const BRNSmartPointer<OVRALevel>& level : hierarchy->GetLevelList())
                        if (level->OrdinalResult().get() == result.get())
                            return "level " + hierarchy->GetName().toUtf8() + "." + level->GetName().toUtf8();
        if (result->GetState() != RESULT_OK) return kind + " state " + std::to_string(result->GetState());
        if (result->GetResultType() == BRNDB_STRING) {
            I18NString text;
            result->GetValue(text);
            return kind + " '" + text.toUtf8() + "'";
        }
        if (!result->IsNumeric()) return kind + " type " + std::to_string(result->GetResultType());
        double value = 0;
        result->GetValue(value);
        if (value == std::floor(value)) return kind + " " + std::to_string(static_cast<long long>(value));
        return kind + " " + std::to_string(value);
    }
};

}  // namespace opcube
