// The loader of the in-memory adapter: the FoodMart sample cube read from its description
// and tables, with the totals of its facts and the members people name; and the refusals
// of malformed or contradictory descriptions and tables, which leave no cube behind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/OVRADimension.h"
#include "foundation/OVRAResult.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemFacts.h"
#include "memory/MemLoader.h"
#include "memory/MemMember.h"

namespace {

// Reads a grand total by giving the measure alone, so the other dimensions stand at their default
// members. For Time that is the year 1997, for Store the all-member.
double Total(MemCube& cube, const char* measure) {
    // The first piece is made an I18NString so that the plus signs join text; two plain literals
    // and pointers can't be added.
    MemMember* member = cube.FindMember(I18NString("[Measures].[Measures].[") + measure + "]");
    EXPECT_NE(member, nullptr) << measure;
    // EXPECT notes the failure but goes on, and ASSERT can't be used in a function that returns a
    // value. Returning here avoids a lookup with a null member.
    if (!member) return 0;
    std::vector<BRNSmartPointer<OVRAMember>> domain{BRNSmartPointer<OVRAMember>(member)};
    BRNSmartPointer<OVRAResult> value = cube.CellValue(domain);
    double number = 0;
    value->GetValue(number);
    return number;
}

TEST(MemoryLoader, ReadsTheSampleCubeWithItsTotals) {
    MemConnection connection;
    MemCube* cube = MemLoader::LoadFile(connection, KELVO_DEMO_DATA "/sales.xml");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(connection.FindCube("FoodMart", "FoodMart", "Sales"), cube);
    ASSERT_NE(cube->Facts(), nullptr);
    // The number of fact rows, which equals the Sales Count total below. Since that total stands
    // at 1997, the rows it counts are as many as the whole table holds.
    EXPECT_EQ(cube->Facts()->Size(), 86837u);
    // Unit Sales are whole numbers, which doubles add exactly at this size. The money totals are
    // sums of fractions and gather rounding errors, so they get a relative tolerance of 1e-9,
    // about 0.0006 for Store Sales.
    EXPECT_DOUBLE_EQ(Total(*cube, "Unit Sales"), 266773.0);
    EXPECT_NEAR(Total(*cube, "Store Sales"), 565238.13, 565238.13 * 1e-9);
    EXPECT_NEAR(Total(*cube, "Store Cost"), 225627.2336, 225627.2336 * 1e-9);
    EXPECT_DOUBLE_EQ(Total(*cube, "Sales Count"), 86837.0);

    // The names here run straight from the dimension to the members, with no hierarchy name
    // between as in the measures' names. The all-member has a name of its own but does not appear
    // in the paths of the members below it.
    for (const char* name : {"[Store].[USA].[CA]", "[Store].[All Stores]", "[Time].[1997].[Q1]", "[Time].[1998].[Q4].[12]",
                             "[Product].[Drink].[Beverages]", "[Gender].[F]"})
        EXPECT_NE(cube->FindMember(name), nullptr) << name;
    EXPECT_EQ(cube->FindMember("[Store].[All Stores].[USA]"), nullptr) << "the all-member is not part of the names";

    // Time has no all-member: its default is the first year; the others default to theirs.
    for (const auto& [dimension, expected] : std::map<std::string, std::string>{
             {"Time", "[Time].[1997]"}, {"Store", "[Store].[All Stores]"}, {"Measures", "[Measures].[Measures].[Unit Sales]"}}) {
        // Both an unknown name and an element that is not a dimension end as null here, and the
        // assertion below catches either.
        auto* found = dynamic_cast<OVRADimension*>(cube->FindElement(I18NString("[") + dimension + "]"));
        ASSERT_NE(found, nullptr) << dimension;
        I18NString name;
        found->DefaultMember()->GetUniqueName(name);
        EXPECT_EQ(name.toUtf8(), expected);
    }

    // Months are named by number and captioned by name.
    MemMember* month = cube->FindMember("[Time].[1997].[Q1].[1]");
    ASSERT_NE(month, nullptr);
    OVRAString caption(&connection);
    // The lookup went by the number 1, so getting January back shows that name and caption come
    // from different values.
    month->GetCaption(caption);
    EXPECT_EQ(caption.str(), "January");
}

// Each case breaks one thing in a small description that otherwise fits together. The load must
// throw an error with the expected text, and the cube must not be found afterwards, even when the
// mistake lies in the last row of the facts.
TEST(MemoryLoader, RefusesMalformedInputAndLeavesNoCube) {
    // The descriptions are put together from pieces. The header opens the Cube element and the
    // measure piece closes it, so the measure piece goes last, or a case closes the element
    // itself.
    const std::string header = R"(<Cube catalog="C" schema="S" name="Q" facts="f.csv">)";
    const std::string dimension =
        R"(<Dimension name="Item" table="d.csv" key="id" factKey="item"><Level name="Group" column="group"/>)"
        R"(<Level name="Name" column="name"/></Dimension>)";
    const std::string measure = R"(<Measure name="Units" column="units"/></Cube>)";
    const std::string table = "id,group,name\n1,A,x\n2,A,y\n3,B,x\n";
    const std::string facts = "item,units\n1,2\n3,4.5\n";
    struct Case {
        const char* what;
        std::string description, table, facts;
        const char* message;
    } cases[] = {
        {"malformed", "<Cube", table, facts, "d.xml: not a well-formed document"},
        {"unknown element", header + "<Dim/>" + measure, table, facts, "d.xml: <Dim>: unknown element"},
        {"unknown attribute", R"(<Cube catalog="C" schema="S" name="Q" facts="f.csv" x="1">)" + measure, table, facts,
         "unknown attribute \"x\""},
        {"a path for a file", R"(<Cube catalog="C" schema="S" name="Q" facts="../f.csv">)" + measure, table, facts,
         "is not a plain file name"},
        {"two measures of a name", header + dimension + R"(<Measure name="Units" column="units"/>)" + measure, table,
         facts, "a second measure of that name"},
        {"no measure", header + dimension + "</Cube>", table, facts, "declares no measure"},
        {"unknown column", header + R"(<Dimension name="Item" table="d.csv" key="id" factKey="item">)"
                                    R"(<Level name="Group" column="colour"/></Dimension>)" + measure,
         table, facts, "d.csv:1: no column \"colour\" (named by level \"Group\")"},
        {"a key naming two paths", header + dimension + measure, table + "1,B,z\n", facts,
         "d.csv:5: the key \"1\" of line 2 names another member path here"},
        {"an empty level value", header + dimension + measure, table + "4,,z\n", facts,
         "d.csv:5: no value for level \"Group\""},
        {"a record too short", header + dimension + measure, table + "4,C\n", facts,
         "d.csv:5: 2 fields where the header names 3"},
        {"an open quote", header + dimension + measure, table + "4,\"C,z\n", facts, "d.csv:5: a quoted field is not closed"},
        {"a missing key", header + dimension + measure, table, facts + "9,1\n", "f.csv:4: item \"9\" is not a key of d.csv"},
        {"not a number", header + dimension + measure, table, facts + "1,two\n", "f.csv:4: units \"two\" is not a number"},
        {"not a finite number", header + dimension + measure, table, facts + "1,inf\n", "f.csv:4: units \"inf\""},
        {"a missing fact column", header + dimension + R"(<Measure name="Units" column="sold"/></Cube>)", table, facts,
         "f.csv:1: no column \"sold\" (named by measure \"Units\")"},
    };
    // A new connection for each case, so a cube left by one case could not hide or cause a failure
    // in the next.
    for (const Case& c : cases) {
        MemConnection connection;
        const std::map<std::string, std::string> files{{"d.csv", c.table}, {"f.csv", c.facts}};
        // Stays empty if the load does not throw. No expected text is found in it then, so a
        // wrongly accepted input fails the case too.
        std::string message;
        try {
            // The loader gets its files through this function, so no disk is needed. The name
            // ../f.csv is refused for its form; if it were merely looked up here, the message
            // would be that it cannot be opened.
            MemLoader::Load(connection, "d.xml", c.description, [&](const std::string& name) {
                auto found = files.find(name);
                if (found == files.end()) throw MemLoadError(name, 0, "cannot be opened");
                return found->second;
            });
        } catch (const MemLoadError& error) {
            message = error.getMessageText().toUtf8();
        }
        // Only a part of the message is compared, so a case may name just the words that matter to
        // it.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(connection.FindCube("C", "S", "Q"), nullptr) << c.what;
    }
}

TEST(MemoryLoader, AggregatesFactsAtEveryLevel) {
    MemConnection connection;
    // Count takes no column, because it counts fact rows instead of adding up a value.
    const std::string description =
        R"(<Cube catalog="C" schema="S" name="Q" facts="f.csv">)"
        R"(<Dimension name="Item" table="d.csv" key="id" factKey="item" all="All Items"><Level name="Group" column="group"/>)"
        R"(<Level name="Name" column="name"/></Dimension>)"
        R"(<Measure name="Units" column="units"/><Measure name="Count" aggregator="count"/></Cube>)";
    // Key 3 occurs twice in the facts and key 4 not at all, which gives one cell made of several
    // rows and one made of none.
    const std::map<std::string, std::string> files{{"d.csv", "id,group,name\n1,A,x\n2,A,y\n3,B,x\n4,B,w\n"},
                                                   {"f.csv", "item,units\n1,2\n3,4.5\n3,1\n2,10\n"}};
    MemCube* cube = MemLoader::Load(connection, "d.xml", description,
                                    [&](const std::string& name) { return files.at(name); });
    // Gives -1 for an empty cell. The facts hold no negative units, so this can't be mistaken for
    // a sum, while 0 could be.
    const auto cell = [&](const char* item, const char* measure) {
        std::vector<BRNSmartPointer<OVRAMember>> domain{
            BRNSmartPointer<OVRAMember>(cube->FindMember(item)),
            BRNSmartPointer<OVRAMember>(cube->FindMember(I18NString("[Measures].[Measures].[") + measure + "]"))};
        BRNSmartPointer<OVRAResult> value = cube->CellValue(domain);
        if (value->IsMissing()) return -1.0;
        double number = 0;
        value->GetValue(number);
        return number;
    };
    // x under A and x under B are two members; w has no facts, so its cell is empty.
    EXPECT_DOUBLE_EQ(cell("[Item].[A].[x]", "Units"), 2.0);
    // The rows of key 3 are added: 4.5 + 1 = 5.5, from two rows, hence the count of 2 below.
    EXPECT_DOUBLE_EQ(cell("[Item].[B].[x]", "Units"), 5.5);
    EXPECT_DOUBLE_EQ(cell("[Item].[B].[x]", "Count"), 2.0);
    // Group A gathers its two items: 2 for x and 10 for y. The all-member adds the 5.5 of group B,
    // which makes 17.5.
    EXPECT_DOUBLE_EQ(cell("[Item].[A]", "Units"), 12.0);
    EXPECT_DOUBLE_EQ(cell("[Item].[All Items]", "Units"), 17.5);
    EXPECT_DOUBLE_EQ(cell("[Item].[B].[w]", "Units"), -1.0);
}

}  // namespace
