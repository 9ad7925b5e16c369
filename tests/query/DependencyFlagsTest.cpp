// Dependency flags over an in-memory cube: the map's shape per dimension or per hierarchy,
// its edits and their bounds, which unit a cube object marks, every rule family walked over
// each pair of kinds and marks against grids written out by hand, and the flags kept per
// program position.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQueryDimFlag.h"
#include "query/QueryFixtures.h"
#include "support/FlagCube.h"
#include "support/RaisedError.h"

namespace {

using flagcube::FlagCubeTest;
using querytest::Kinds;

// Checks how flag maps are sized, marked, combined and stored. Each unit of a cube has one entry
// holding a kind (U, D or R) and a mark (P or !P); OPEN, which is U with !P, is what a fresh or
// reset entry holds. The grid test runs one combining step at a time on a single entry, and the
// test after it chains the same steps as an expression does. In these steps the first map, F, is
// both the left operand and the place of the result, while the second, L, is only read.
const OVRAQueryDimFlagDetail OPEN{DIM_FLAG_U, DIM_FLAG_NOT_P};

// The cube, its elements such as product and units, and the query makers come from the base
// fixture.
class DependencyFlags : public FlagCubeTest {};

// Both queries look at the same cube but cut it into different units: Product has two hierarchies,
// so there are 3 units by dimension and 4 by hierarchy.
TEST_F(DependencyFlags, OneOpenEntryPerDimensionOrPerHierarchy) {
    auto query = MakeQuery();
    OVRAQueryDimFlag flags(query.get());
    ASSERT_EQ(flags.Size(), 3u) << "Product, Region, the measures";
    auto multi = MakeMultiQuery();
    OVRAQueryDimFlag byHierarchy(multi.get());
    ASSERT_EQ(byHierarchy.Size(), 4u) << "Products, Brands, Regions, the measures'";
    for (uint32_t i = 0; i < flags.Size(); ++i) EXPECT_EQ(flags.GetEntry(i), OPEN);

    flags.SetKind(1, DIM_FLAG_R);
    flags.SetPMark(1, DIM_FLAG_P);
    EXPECT_EQ(flags.GetEntry(1), (OVRAQueryDimFlagDetail{DIM_FLAG_R, DIM_FLAG_P}));
    EXPECT_EQ(flags.GetEntry(0), OPEN) << "one entry at a time";
    // Made from the same query, so both maps have 3 entries and Set accepts the source.
    OVRAQueryDimFlag copy(query.get());
    copy.Set(flags);
    EXPECT_EQ(copy.GetEntry(1), flags.GetEntry(1));
    flags.Reset();
    for (uint32_t i = 0; i < flags.Size(); ++i) EXPECT_EQ(flags.GetEntry(i), OPEN);

    // With 3 entries, index 3 is the first one out of range. InternalErrorOf yields the name of
    // the method that raised the error, so each accessor is held to its own bounds check.
    EXPECT_EQ(InternalErrorOf([&] { flags.SetKind(3, DIM_FLAG_D); }), "OVRAQueryDimFlag::SetKind");
    EXPECT_EQ(InternalErrorOf([&] { flags.SetPMark(3, DIM_FLAG_P); }), "OVRAQueryDimFlag::SetPMark");
    EXPECT_EQ(InternalErrorOf([&] { flags.GetEntry(3); }), "OVRAQueryDimFlag::GetEntry");
}

TEST_F(DependencyFlags, SetBetweenMapsOfTwoCubesIsRefused) {
    MemCube* small = connection.AddCube("Catalog", "Schema", "Small");
    MemQuery other(&connection);
    other.SetCube(small);
    // The measure is the only thing declared in this cube, which leaves its map with one entry
    // against three in the other.
    MemBuilder(small).AddMeasure("Count");
    OVRAQueryDimFlag one(&other);
    auto query = MakeQuery();
    OVRAQueryDimFlag three(query.get());
    ASSERT_EQ(one.Size(), 1u);
    // Entry 0 exists in both maps, so this R would show up in `one` if entries were copied before
    // the maps were compared.
    three.SetKind(0, DIM_FLAG_R);
    EXPECT_EQ(InternalErrorOf([&] { one.Set(three); }), "OVRAQueryDimFlag::Set");
    EXPECT_EQ(one.GetEntry(0), OPEN) << "a refused copy changes nothing";
    // The roles are swapped compared with Set above: here the larger map is the target, so a
    // mismatch has to be refused in this direction too.
    EXPECT_EQ(InternalErrorOf([&] { query->MergeDimFlags(three, one); }), "OVRAQuery::MergeDimFlags");
    EXPECT_EQ(InternalErrorOf([&] { query->DeriveApplyDimFlags(OP_plus, three, one); }),
              "OVRAQuery::DeriveApplyDimFlags");
}

TEST_F(DependencyFlags, SetFlagMarksTheUnitOfTheElement) {
    struct Case {
        const char* name;
        OVRAElement* element;
        int byDimension;  //!< the unit marked; -1 for none
        int byHierarchy;
    };
    // Units are numbered across the whole cube: by dimension Product 0, Region 1, measures 2; by
    // hierarchy Products 0, Brands 1, Regions 2, measures 3. So `north`, a member of Region, marks
    // 1 in one map and 2 in the other, and `brands` moves from 0 to 1.
    const Case cases[] = {
        {"dimension", product, 0, 0},  // by hierarchy: the dimension's default hierarchy
        {"hierarchy", brands, 0, 1},
        {"level", item, 0, 0},
        {"member", north, 1, 2},
        {"measure", units, 2, 3},
        {"null", nullptr, -1, -1},
    };
    // The first row depends on this: its unit by hierarchy is 0 only while Products is the default
    // hierarchy.
    ASSERT_EQ(product->DefaultHierarchy().get(), products);
    auto query = MakeQuery();
    auto multi = MakeMultiQuery();
    for (const Case& c : cases) {
        // The casts give the list one element type. Comparing the pointer afterwards tells which
        // column holds the expected unit.
        for (OVRAQuery* q : {static_cast<OVRAQuery*>(query.get()), static_cast<OVRAQuery*>(multi.get())}) {
            const int expected = q == query.get() ? c.byDimension : c.byHierarchy;
            OVRAQueryDimFlag flags(q);
            q->SetFlag(c.element, DIM_FLAG_D, DIM_FLAG_P, flags);
            const OVRAQueryDimFlagDetail marked{DIM_FLAG_D, DIM_FLAG_P};
            // Each entry is compared, not just the expected one, so marking a second unit by
            // mistake fails as well. For -1 no index matches and the whole map has to stay open.
            for (uint32_t i = 0; i < flags.Size(); ++i)
                EXPECT_EQ(flags.GetEntry(i), static_cast<int>(i) == expected ? marked : OPEN)
                    << c.name << (q == multi.get() ? " by hierarchy" : "") << " unit " << i;
        }
    }
    OVRAQueryDimFlag flags(query.get());
    // A numeric result can be passed as an element, but SetFlag raises an error for it, whereas
    // null is passed over without one.
    BRNSmartPointer<OVRAResult> number(new OVRANumericResult(&connection, 1, 0));
    EXPECT_EQ(InternalErrorOf([&] { query->SetFlag(number.get(), DIM_FLAG_D, DIM_FLAG_P, flags); }),
              "OVRAQuery::SetFlag");
}

//! One combination: how it is run, and what it gives. A grid lists, for F's kind U, D and R
//! (the three groups), the kind F gets for L's kind U, D and R; `marks` lists, for F's mark
//! P and !P, the mark F gets for L's mark P and !P (both kinds R, so no pre-pass runs).
struct Family {
    const char* name;
    // Changes its first map in place; the second is const, so what a combination gives is read
    // from F afterwards.
    std::function<void(OVRAQuery&, OVRAQueryDimFlag&, const OVRAQueryDimFlag&)> combine;
    // In "UDR RDR RRR" the first letter of the second group, R, is the result for F's kind D and
    // L's kind U. L's own mark is !P throughout both grids.
    const char* kindsNotP;  //!< F's mark !P
    const char* kindsP;     //!< F's mark P
    const char* marks;
};

// The opcode is captured by value because the returned function is called long after this call has
// ended.
std::function<void(OVRAQuery&, OVRAQueryDimFlag&, const OVRAQueryDimFlag&)> Derive(uint32_t opcode) {
    return [opcode](OVRAQuery& q, OVRAQueryDimFlag& f, const OVRAQueryDimFlag& l) { q.DeriveApplyDimFlags(opcode, f, l); };
}

// Three mark patterns occur in the rows: "PP !P!P" keeps F's mark, "PP P!P" gives P when either
// side has it, and "P!P P!P" takes L's mark. The last group of each kind grid is RRR: once F is R,
// it stays R.
TEST_F(DependencyFlags, EveryFamilyCombinesKindsAndMarksByItsRows) {
    // The two kind columns differ where F's mark matters. For filterSet, F's D against L's U gives
    // R while F is !P, but D while F is P. The rows labelled "not listed" simply keep F's kind.
    const Family families[] = {
        {"currentMember", Derive(OP_currentMember), "UUU RRR RRR", "UUU RRR RRR", "PP !P!P"},
        {"set", Derive(OP_set), "DDR DDR RRR", "DDR DDR RRR", "PP !P!P"},
        {"unionSet", Derive(OP_unionSet), "DDR DDR RRR", "DDR DDR RRR", "PP !P!P"},
        {"plus", Derive(OP_plus), "UDR DDR RRR", "UDR DDR RRR", "PP !P!P"},
        {"xor", Derive(OP_xor), "UDR DDR RRR", "UDR DDR RRR", "PP !P!P"},
        {"concat", Derive(OP_concat), "UDR DDR RRR", "UDR DDR RRR", "PP !P!P"},
        {"endsWith", Derive(OP_endsWith), "UDR DDR RRR", "UDR DDR RRR", "PP !P!P"},
        {"power", Derive(OP_power), "UDR DDR RRR", "UDR DDR RRR", "PP !P!P"},
        {"round", Derive(OP_round), "UDR DDR RRR", "UDR DDR RRR", "PP !P!P"},
        {"tuple", Derive(OP_tuple), "UDR DDR RRR", "UDR DDR RRR", "PP P!P"},
        {"crossJoinSet", Derive(OP_crossJoinSet), "UDR DDR RRR", "UDR DDR RRR", "PP P!P"},
        {"filterSet", Derive(OP_filterSet), "UDR RDR RRR", "UDR DDD RRR", "PP !P!P"},
        {"bottomSumSet", Derive(OP_bottomSumSet), "UDR RDR RRR", "UDR DDD RRR", "PP !P!P"},
        {"sum", Derive(OP_sum), "UDR RDR RRR", "UDR DDD RRR", "PP !P!P"},
        {"generateSet", Derive(OP_generateSet), "UDR DDR RRR", "UDR DDD RRR", "P!P P!P"},
        {"head", Derive(OP_head), "UUR DDR RRR", "UUR DDR RRR", "PP !P!P"},
        {"lag", Derive(OP_lag), "UUR DDR RRR", "UUR DDR RRR", "PP !P!P"},
        {"levels", Derive(OP_levels), "UUR DDR RRR", "UUR DDR RRR", "PP !P!P"},
        {"rangeSet", Derive(OP_rangeSet), "UUR DDR RRR", "UUR DDR RRR", "PP !P!P"},
        {"descendantSet", Derive(OP_descendantSet), "DUR DDR RRR", "DUR DDR RRR", "PP !P!P"},
        {"rank", Derive(OP_rank), "UUU DDR RRR", "UUU DDR RRR", "PP !P!P"},
        {"isAncestor", Derive(OP_isAncestor), "UUU DDR RRR", "UUU DDR RRR", "PP !P!P"},
        {"parallelPeriod", Derive(OP_parallelPeriod), "RRR RRR RRR", "RRR RRR RRR", "PP !P!P"},
        {"subset", Derive(OP_subset), "RRR RRR RRR", "RRR RRR RRR", "PP !P!P"},
        {"propertyValue", Derive(OP_propertyValue), "DDR DDD RRR", "DDR DDD RRR", "PP !P!P"},
        {"parent (not listed)", Derive(OP_parent), "UUU DDD RRR", "UUU DDD RRR", "PP !P!P"},
        {"not (not listed)", Derive(OP_not), "UUU DDD RRR", "UUU DDD RRR", "PP !P!P"},
        {"piecewise merge", [](OVRAQuery& q, OVRAQueryDimFlag& a, const OVRAQueryDimFlag& b) { q.MergeDimFlags(a, b); },
         "UUR DDR RRR", "UUR DDR RRR", "PP !P!P"},
        {"value merge", [](OVRAQuery& q, OVRAQueryDimFlag& a, const OVRAQueryDimFlag& b) { q.MergeValueDimFlags(a, b); },
         "RDR RDR RRR", "RDR DDR RRR", "PP !P!P"},
    };
    // This order fixes both the order of the groups (F) and the order of the letters within a
    // group (L), so it must match how the rows are written.
    const uint32_t kinds[] = {DIM_FLAG_U, DIM_FLAG_D, DIM_FLAG_R};
    auto query = MakeQuery();
    for (const Family& family : families) {
        for (uint32_t fMark : {DIM_FLAG_NOT_P, DIM_FLAG_P}) {
            std::string grid;
            for (uint32_t fKind : kinds) {
                if (!grid.empty()) grid += ' ';
                for (uint32_t lKind : kinds) {
                    // Both maps are new for each cell, since combining overwrites F and a leftover
                    // result would feed into the next cell. Only unit 0 is set up and read.
                    OVRAQueryDimFlag f(query.get());
                    OVRAQueryDimFlag l(query.get());
                    f.SetKind(0, fKind);
                    f.SetPMark(0, fMark);
                    l.SetKind(0, lKind);
                    family.combine(*query, f, l);
                    // The kind is used as an index into the string, which relies on U, D and R
                    // having the values 0, 1 and 2.
                    grid += "UDR"[f.GetEntry(0).kind];
                }
            }
            EXPECT_EQ(grid, fMark == DIM_FLAG_P ? family.kindsP : family.kindsNotP)
                << family.name << " with F's mark " << (fMark == DIM_FLAG_P ? "P" : "!P");
        }
        std::string marks;
        // P comes first here, the reverse of the kind loop above, because that is the order in
        // which `marks` is written.
        for (uint32_t fMark : {DIM_FLAG_P, DIM_FLAG_NOT_P}) {
            if (!marks.empty()) marks += ' ';
            for (uint32_t lMark : {DIM_FLAG_P, DIM_FLAG_NOT_P}) {
                OVRAQueryDimFlag f(query.get());
                OVRAQueryDimFlag l(query.get());
                f.SetKind(0, DIM_FLAG_R);
                l.SetKind(0, DIM_FLAG_R);
                f.SetPMark(0, fMark);
                l.SetPMark(0, lMark);
                family.combine(*query, f, l);
                marks += f.GetEntry(0).mark == DIM_FLAG_P ? "P" : "!P";
            }
        }
        EXPECT_EQ(marks, family.marks) << family.name;
    }
}

TEST_F(DependencyFlags, LeavesCombineIntoTheExpressionsFlags) {
    auto query = MakeQuery();
    // A constant distance after a member reference keeps every other dimension open:
    // lag(Product.currentMember, 1) becomes R on Product only once the cell is read.
    OVRAQueryDimFlag member(query.get());
    // The kinds are now DUU, with mark P on Product.
    query->SetFlag(product, DIM_FLAG_D, DIM_FLAG_P, member);
    OVRAQueryDimFlag none(query.get());
    // For currentMember, F's D becomes R and F's U stays U whatever L holds, so DUU becomes RUU.
    query->DeriveApplyDimFlags(OP_currentMember, member, none);
    OVRAQueryDimFlag constant(query.get());
    for (uint32_t i = 0; i < constant.Size(); ++i) constant.SetKind(i, DIM_FLAG_D);
    // With lag, F's R stays R and F's U against L's D stays U, so the constant does not fix the
    // other units. `constant` is only read here and is still DDD when it is used again below.
    query->DeriveApplyDimFlags(OP_lag, member, constant);
    EXPECT_EQ(Kinds(member), "RUU");
    // power(2, Units): the constant is fixed everywhere, the cell read of Units depends on
    // every dimension but the measures.
    OVRAQueryDimFlag cell(query.get());
    query->SetFlag(units, DIM_FLAG_D, DIM_FLAG_P, cell);
    OVRAQueryDimFlag value(query.get());
    // The value map starts as UUU. Against the cell's UUD, an open unit gives R and a D gives D,
    // hence RRD.
    query->MergeValueDimFlags(value, cell);
    EXPECT_EQ(Kinds(value), "RRD");
    // F's D against R gives R, and against D gives D, so DDD with RRD ends as RRD. The result
    // lands in `constant`, the left argument.
    query->DeriveApplyDimFlags(OP_power, constant, value);
    EXPECT_EQ(Kinds(constant), "RRD");
    // A set of two open arguments is fixed with mark !P.
    OVRAQueryDimFlag set(query.get());
    set.SetPMark(0, DIM_FLAG_P);
    // U with U gives D for this opcode. The marks grid keeps F's P here, but it runs with both
    // kinds R; with open kinds the mark ends as !P, which only this check covers.
    query->DeriveApplyDimFlags(OP_set, set, none);
    EXPECT_EQ(set.GetEntry(0), (OVRAQueryDimFlagDetail{DIM_FLAG_D, DIM_FLAG_NOT_P}));
}

TEST_F(DependencyFlags, RecordingTwiceAtOnePositionKeepsTheSecondCopy) {
    auto query = MakeQuery();
    OVRAQueryDimFlag first(query.get());
    first.SetKind(0, DIM_FLAG_R);
    OVRAQueryDimFlag second(query.get());
    second.SetKind(1, DIM_FLAG_D);
    // Null stands for a position with nothing recorded, so the entry found later must come from
    // the calls below.
    EXPECT_EQ(query->FindExpressionMapEntry(7), nullptr);
    query->RecordDimFlag(7, first);
    query->RecordDimFlag(7, second);
    second.SetKind(2, DIM_FLAG_R);  // the record is a copy
    ASSERT_NE(query->FindExpressionMapEntry(7), nullptr);
    // The two maps were changed in different units, which tells replacing from merging: a merge
    // would have kept the R of `first` on unit 0.
    EXPECT_EQ(Kinds(*query->FindExpressionMapEntry(7)), "UDU");
    EXPECT_EQ(query->FindExpressionMapEntry(8), nullptr);
}

}  // namespace
