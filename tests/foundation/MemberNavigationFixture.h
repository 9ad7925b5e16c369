// The cube the navigation, member-set and time-period suites walk, built with the
// in-memory adapter's builder, with one hierarchy of each shape:
//
//   Products (regular):      All > Drinks > Tea, Coffee;  All > Food > Bread, Cake, Soup;  All > Toys
//   Places (ragged, multi-root; Continent, Country, City):
//                            Europe > France > Paris, Lyon;  Europe > Vatican City (a city);
//                            Europe > Spain > Madrid;  Asia > Nepal;  Asia > Japan > Tokyo;
//                            Atlantis (a city without a parent: it hangs under the fillers)
//   Regions (multi-root):    North > Oslo, Bergen;  South > Rome;  West
//   Staff (parent-child):    Ana > Ben > Dee, Eli;  Ana > Cy > Fay
//   the time dimension:      Calendar (multi-root) with the years 2024 and 2025, each with
//                            Q1 to Q4 and their months; Fiscal (multi-root) with FY1 > P1 >
//                            M1, M2, M3 and FY1 > P2 > M4, M5 (a short period), FY2 > P1 > M1,
//                            M2, M3 and FY2 > P2 > M4, M5, M6; Periods (parent-child): Whole > Part
//
// Member warnings are not skipped, so every report shows; the connection records each
// report before routing it as usual. Members are named by their path below the
// hierarchy ("All.Drinks.Tea"); the null member is "null".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/QueryFixtures.h"
#include "support/MemberDoubles.h"

namespace navtest {

using MemberList = std::vector<BRNSmartPointer<OVRAMember>>;
using Names = std::vector<std::string>;
//! The code and number of each report, in report order.
using Reports = std::vector<std::pair<long, int>>;

//! An in-memory connection that records every cube-model report before routing it.
class RecordingMemConnection : public MemConnection {
public:
    RecordingMemConnection() : MemConnection(TestConnection::PROVIDER) {}
    void Error(long code, unsigned long messageNumber, const char* operationName, const I18NString& text1,
               int number, const I18NString& text2, ErrorLevel_e level) override {
        errors.push_back({code, messageNumber, operationName ? operationName : "", text1.toUtf8(), number,
                          text2.toUtf8(), level});
        MemConnection::Error(code, messageNumber, operationName, text1, number, text2, level);
    }

    std::vector<ReportedError> errors;  //!< in report order
};

//! A calculated member on `level` under `parent`, of which it is no child.
class CalculatedMember : public MemMember {
public:
    CalculatedMember(MemMember* parent, MemLevel* level, const I18NString& uniqueName)
        : MemMember(static_cast<MemHierarchy*>(parent->Hierarchy().get()), level, parent, "Calculated", 0xffffffff),
          m_uniqueName(uniqueName) {
        SetUniqueName(m_uniqueName);
    }
    int IsCalculated() override { return 1; }

private:
    I18NString m_uniqueName;
};

//! The cube of the suites, its hierarchies and a way to name their members.
struct NavCube {
    //! The cube, under a configuration with `parameters` and, unless they say otherwise,
    //! member warnings not skipped.
    explicit NavCube(querytest::Parameters parameters = {});

    //! The member at `path` below `hierarchy`; the test fails when there is none.
    BRNSmartPointer<OVRAMember> Find(MemHierarchy* hierarchy, const std::string& path) const;
    BRNSmartPointer<OVRAMember> P(const std::string& path) const { return Find(products, path); }
    BRNSmartPointer<OVRAMember> G(const std::string& path) const { return Find(places, path); }
    BRNSmartPointer<OVRAMember> R(const std::string& path) const { return Find(regions, path); }
    BRNSmartPointer<OVRAMember> S(const std::string& path) const { return Find(staff, path); }
    BRNSmartPointer<OVRAMember> T(const std::string& path) const { return Find(calendar, path); }
    BRNSmartPointer<OVRAMember> F(const std::string& path) const { return Find(fiscal, path); }
    //! The level `name` of `hierarchy`.
    static BRNSmartPointer<OVRALevel> LevelOf(MemHierarchy* hierarchy, const std::string& name);

    //! The reports so far, which are then forgotten.
    Reports TakeReports();

    querytest::ScopedConfiguration configuration;
    RecordingMemConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Sales");
    MemHierarchy *products = nullptr, *places = nullptr, *regions = nullptr, *staff = nullptr;
    MemHierarchy *calendar = nullptr, *fiscal = nullptr, *periods = nullptr;
};

//! The path of `member` below its hierarchy, "null" for a member that is not valid and
//! "(empty)" for an empty pointer.
std::string Path(const BRNSmartPointer<OVRAMember>& member);
//! The paths of `members`, in order.
Names Paths(const MemberList& members);

//! A navigation that answers one member, the path it must answer and the reports it makes.
struct MemberCase {
    const char* what;
    std::function<BRNSmartPointer<OVRAMember>(NavCube&)> call;
    std::string expected;
    Reports reports;
};
//! A list operation, the paths it must append and the reports it makes.
struct ListCase {
    const char* what;
    std::function<void(NavCube&, MemberList&)> call;
    Names expected;
    Reports reports;
};
//! Runs every case on `cube`, each on its own.
void ExpectCases(NavCube& cube, const std::vector<MemberCase>& cases);
void ExpectCases(NavCube& cube, const std::vector<ListCase>& cases);

//! The protected operations of the member base, for the suites to call on any member.
struct Protected : OVRAMember {
    static auto SiblingOp() { return &Protected::Sibling; }
    static auto FindNextMemberOp() { return &Protected::FindNextMember; }
    static auto FindPreviousMemberOp() { return &Protected::FindPreviousMember; }
};

//! Report codes, shortened for the tables.
inline constexpr long NO_ANCESTOR_AT_DISTANCE = OVRAMsg::NO_ANCESTOR_AT_DISTANCE_CODE;
inline constexpr long NO_ANCESTOR_AT_LEVEL = OVRAMsg::NO_ANCESTOR_AT_LEVEL_CODE;
inline constexpr long LEVEL_OR_DISTANCE = OVRAMsg::LEVEL_OR_DISTANCE_CODE;
inline constexpr long PARENT_CHILD_LEVEL = OVRAMsg::PARENT_CHILD_LEVEL_CODE;
inline constexpr long NO_NEXT = OVRAMsg::NO_NEXT_MEMBER_CODE;
inline constexpr long NO_PREVIOUS = OVRAMsg::NO_PREVIOUS_MEMBER_CODE;
inline constexpr long NO_SIBLING = OVRAMsg::NO_SIBLING_CODE;
inline constexpr long COUSIN_DEPTH = OVRAMsg::COUSIN_DEPTH_CODE;
inline constexpr long NO_COUSIN = OVRAMsg::NO_COUSIN_CODE;
inline constexpr long NO_DESCENDANTS = OVRAMsg::NO_DESCENDANTS_CODE;
inline constexpr long OTHER_HIERARCHY = OVRAMsg::OTHER_HIERARCHY_CODE;
inline constexpr long RANGE_LEVELS_DIFFER = OVRAMsg::RANGE_LEVELS_DIFFER_CODE;
inline constexpr long NO_TIME_DIMENSION = OVRAMsg::NO_TIME_DIMENSION_CODE;
inline constexpr long SET_SIZE_LIMIT = OVRAMsg::SET_SIZE_LIMIT_CODE;

}  // namespace navtest
