// The cube of the navigation, member-set and time-period suites, and the running of their
// tables of cases.
#include "foundation/MemberNavigationFixture.h"

#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"

namespace navtest {

namespace {

//! The configuration of the suites: `parameters`, with member warnings not skipped unless
//! they say otherwise.
querytest::Parameters WithMemberWarnings(querytest::Parameters parameters) {
    // An entry the caller gives wins whatever its value, and returning here keeps the name from
    // appearing twice. A list with only WarningLimit, for example, leaves this function with two
    // entries.
    for (const auto& [name, value] : parameters)
        if (name == "SkipMemberWarnings") return parameters;
    parameters.emplace_back("SkipMemberWarnings", "no");
    return parameters;
}

//! The text of a unique name without its brackets, its parts joined by ".".
std::string Unbracketed(const std::string& uniqueName) {
    // Every bracket is dropped, even one inside a name, so "[All].[Drinks]" becomes "All.Drinks".
    // Member names in the cube must therefore hold no brackets or dots if their paths are to stay
    // unambiguous.
    std::string path;
    for (char c : uniqueName)
        if (c != '[' && c != ']') path += c;
    return path;
}

}  // namespace

// The configuration is the first field and so is in force before the connection and the cube are
// made; both exist by the time this body runs. The order of the AddMember calls below is the order
// of siblings that the tables of cases count on, so a member added or moved here changes expected
// answers.
NavCube::NavCube(querytest::Parameters parameters) : configuration(WithMemberWarnings(std::move(parameters))) {
    MemBuilder build(cube);

    products = build.AddHierarchy(build.AddDimension("Product"), "Products");
    MemLevel* all = build.AddLevel(products, "(All)");
    MemLevel* family = build.AddLevel(products, "Family");
    MemLevel* item = build.AddLevel(products, "Item");
    MemMember* top = build.AddMember(all, "All");
    MemMember* drinks = build.AddMember(family, "Drinks", top);
    build.AddMember(item, "Tea", drinks);
    build.AddMember(item, "Coffee", drinks);
    MemMember* food = build.AddMember(family, "Food", top);
    for (const char* name : {"Bread", "Cake", "Soup"}) build.AddMember(item, name, food);
    // Toys gets no items on purpose: it is a leaf above the lowest level, which a walk along the
    // items has to pass by.
    build.AddMember(family, "Toys", top);

    places = build.AddHierarchy(build.AddDimension("Geography"), "Places", MEM_RAGGED | MEM_MULTI_ROOT);
    MemLevel* continent = build.AddLevel(places, "Continent");
    MemLevel* country = build.AddLevel(places, "Country");
    MemLevel* city = build.AddLevel(places, "City");
    MemMember* europe = build.AddMember(continent, "Europe");
    MemMember* france = build.AddMember(country, "France", europe);
    build.AddMember(city, "Paris", france);
    build.AddMember(city, "Lyon", france);
    // Europe is handed over as the parent although the city's level lies two below it, which makes
    // the line skip Country. Its place between France and Spain also matters: the cities run
    // Paris, Lyon, Vatican City, Madrid, while Europe's last child is Spain.
    build.AddMember(city, "Vatican City", europe);
    build.AddMember(city, "Madrid", build.AddMember(country, "Spain", europe));
    MemMember* asia = build.AddMember(continent, "Asia");
    build.AddMember(country, "Nepal", asia);
    build.AddMember(city, "Tokyo", build.AddMember(country, "Japan", asia));
    // No parent is given for a member of the lowest level, so its ancestors are the hierarchy's
    // fillers.
    build.AddMember(city, "Atlantis");

    regions = build.AddHierarchy(build.AddDimension("Market"), "Regions", MEM_MULTI_ROOT);
    MemLevel* region = build.AddLevel(regions, "Region");
    MemLevel* store = build.AddLevel(regions, "Store");
    MemMember* north = build.AddMember(region, "North");
    build.AddMember(store, "Oslo", north);
    build.AddMember(store, "Bergen", north);
    build.AddMember(store, "Rome", build.AddMember(region, "South"));
    build.AddMember(region, "West");

    // No levels are added here; members hang on the hierarchy and each other, and their depth
    // alone says which belong together: Dee, Eli and Fay are all at depth 2.
    staff = build.AddHierarchy(build.AddDimension("Employee"), "Staff", MEM_PARENT_CHILD);
    MemMember* ana = build.AddMember(staff, "Ana");
    MemMember* ben = build.AddMember(staff, "Ben", ana);
    build.AddMember(staff, "Dee", ben);
    build.AddMember(staff, "Eli", ben);
    build.AddMember(staff, "Fay", build.AddMember(staff, "Cy", ana));

    MemDimension* time = build.AddDimension("Time", MEM_TIME_DIMENSION);
    calendar = build.AddHierarchy(time, "Calendar", MEM_MULTI_ROOT);
    build.AddCalendar(calendar, 2024, 2);

    fiscal = build.AddHierarchy(time, "Fiscal", MEM_MULTI_ROOT);
    MemLevel* fiscalYear = build.AddLevel(fiscal, "Year", DATE_LEVEL_YEAR);
    MemLevel* fiscalPeriod = build.AddLevel(fiscal, "Period", DATE_LEVEL_QUARTER);
    MemLevel* fiscalMonth = build.AddLevel(fiscal, "Month", DATE_LEVEL_MONTH);
    for (const char* yearName : {"FY1", "FY2"}) {
        MemMember* year = build.AddMember(fiscalYear, yearName);
        MemMember* first = build.AddMember(fiscalPeriod, "P1", year);
        for (const char* month : {"M1", "M2", "M3"}) build.AddMember(fiscalMonth, month, first);
        MemMember* second = build.AddMember(fiscalPeriod, "P2", year);
        build.AddMember(fiscalMonth, "M4", second);
        build.AddMember(fiscalMonth, "M5", second);
        // Only FY2 has a third month in P2, so M6 has no counterpart at the same position in FY1.
        if (std::string(yearName) == "FY2") build.AddMember(fiscalMonth, "M6", second);
    }

    periods = build.AddHierarchy(time, "Periods", MEM_PARENT_CHILD);
    build.AddMember(periods, "Part", build.AddMember(periods, "Whole"));
}

BRNSmartPointer<OVRAMember> NavCube::Find(MemHierarchy* hierarchy, const std::string& path) const {
    I18NString uniqueName;
    hierarchy->GetUniqueName(uniqueName);
    std::string name = uniqueName.toUtf8();
    size_t start = 0;
    // Each turn appends one bracketed part, and the part without a dot after it ends the loop. For
    // Products, "All.Drinks.Tea" gives "[Product].[Products].[All].[Drinks].[Tea]".
    for (;;) {
        const size_t dot = path.find('.', start);
        name += ".[" + path.substr(start, dot == std::string::npos ? std::string::npos : dot - start) + "]";
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    OVRAElement* element = cube->FindElement(I18NString(name));
    // The name may lead to nothing or to an element of another kind, and both fail the test. The
    // null member is answered so that a call chained onto the result does not go through an empty
    // pointer.
    if (!element || element->GetType() != MEMBER_ELEMENT) {
        ADD_FAILURE() << "no member " << name;
        return hierarchy->NullMember();
    }
    return element->MemberPtr();
}

BRNSmartPointer<OVRALevel> NavCube::LevelOf(MemHierarchy* hierarchy, const std::string& name) {
    BRNSmartPointer<OVRALevel> level = hierarchy->FindLevel(I18NString(name));
    // The failure does not stop the test, and the empty pointer is still returned; unlike Find,
    // there is no placeholder to fall back on.
    if (!level) ADD_FAILURE() << "no level " << name;
    return level;
}

Reports NavCube::TakeReports() {
    Reports reports;
    // Only code and number are kept. A test that checks texts, operation or error level has to
    // read connection.errors before calling this, since the records are cleared.
    for (const ReportedError& error : connection.errors) reports.emplace_back(error.code, error.number);
    connection.errors.clear();
    return reports;
}

std::string Path(const BRNSmartPointer<OVRAMember>& member) {
    // The empty pointer must be ruled out before IsValid is asked through it. The two outcomes
    // read differently because some navigations answer an empty pointer and others the null
    // member.
    if (!member) return "(empty)";
    if (!member->IsValid()) return "null";
    I18NString memberName, hierarchyName;
    member->GetUniqueName(memberName);
    member->Hierarchy()->GetUniqueName(hierarchyName);
    const std::string full = memberName.toUtf8(), prefix = hierarchyName.toUtf8() + ".";
    // The prefix ends in a dot, so only a whole hierarchy name is cut off. A member name that does
    // not begin with it is kept in full, without its brackets.
    return Unbracketed(full.compare(0, prefix.size(), prefix) == 0 ? full.substr(prefix.size()) : full);
}

Names Paths(const MemberList& members) {
    Names paths;
    for (const BRNSmartPointer<OVRAMember>& member : members) paths.push_back(Path(member));
    return paths;
}

void ExpectCases(NavCube& cube, const std::vector<MemberCase>& cases) {
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what earlier cases or the test's own set-up left, so the comparison below sees
        // this case alone.
        cube.TakeReports();
        EXPECT_EQ(Path(c.call(cube)), c.expected);
        // The whole list is compared, so a case with an empty list demands that nothing at all was
        // reported. Path has already run by now, and a report it caused would count as well.
        EXPECT_EQ(cube.TakeReports(), c.reports);
    }
}

void ExpectCases(NavCube& cube, const std::vector<ListCase>& cases) {
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        cube.TakeReports();
        // A fresh list for each case, since the operations append; the paths are compared in
        // order.
        MemberList list;
        c.call(cube, list);
        EXPECT_EQ(Paths(list), c.expected);
        EXPECT_EQ(cube.TakeReports(), c.reports);
    }
}

}  // namespace navtest
