// The filler members of a ragged hierarchy: named, hashed and compared by their hierarchy
// and level, chained upwards level by level, holding the members hung under them once
// each, and otherwise answering like any member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BRNThrowable.h"
#include "core/BRNUtCrc32.h"
#include "foundation/MemberTestTree.h"
#include "foundation/OVRAFillerMember.h"
#include "foundation/OVRAString.h"

namespace {

// It ends in a dot because each use appends the level's number in brackets, so level 2 reads
// "[Geography].[Geo].[@FILLER_MEMBER].[2]".
const std::string FILLER = "[Geography].[Geo].[@FILLER_MEMBER].";

//! A filler whose protected primitives the test may call.
struct OpenFiller : OVRAFillerMember {
    using OVRAFillerMember::GetChildren;
    using OVRAFillerMember::GetParent;
    using OVRAFillerMember::OVRAFillerMember;
};

//! A member that counts the equality questions asked of all its kind.
struct CountedMember : TreeMember {
    using TreeMember::TreeMember;
    // The question is counted before it is passed on, so the answer stays that of TreeMember and
    // only the tally is added.
    int IsEqual(BRNSmartPointer<OVRAMember> other) override {
        ++comparisons;
        return TreeMember::IsEqual(other);
    }
    // One tally serves all instances and outlives any single test, so a test must set it to 0
    // before the part it measures.
    static inline size_t comparisons = 0;
};

// A return other than 1 is recorded as a failure but does not stop the test; the caller then goes
// on with whatever text was left in the name.
std::string UniqueName(OVRAMember& member) {
    I18NString name;
    EXPECT_EQ(member.GetUniqueName(name), 1);
    return name.toUtf8();
}

}  // namespace

TEST(Fillers, AreNamedHashedAndEqualByHierarchyAndLevel) {
    GeographyTree<> tree;
    // One filler comes from the hierarchy and the next is built by hand for the same level, so
    // equality has to come from hierarchy and level and cannot rest on the two being one object.
    BRNSmartPointer<OVRAMember> city = tree.hierarchy->GetFillerMember(2);
    BRNSmartPointer<OVRAMember> anotherCity(new OVRAFillerMember(&tree.connection(), tree.hierarchy.get(), tree.city));
    BRNSmartPointer<OVRAMember> country = tree.hierarchy->GetFillerMember(1);

    EXPECT_EQ(UniqueName(*city), FILLER + "[2]");
    EXPECT_EQ(UniqueName(*anotherCity), FILLER + "[2]");
    const std::string name = FILLER + "[2]";
    // The hash is the CRC of the unique name's UTF-8 bytes with a start value of 0. Changing how a
    // filler is named therefore changes its hash as well, and equal fillers keep equal hashes
    // because their names agree.
    EXPECT_EQ(city->GetHashIndex(), BRNUtCrc32::crc32(0, name.data(), name.size()));
    EXPECT_EQ(anotherCity->GetHashIndex(), city->GetHashIndex());
    EXPECT_NE(country->GetHashIndex(), city->GetHashIndex());

    EXPECT_TRUE(city->IsEqual(anotherCity));
    EXPECT_TRUE(city->IsEqual(city));
    EXPECT_FALSE(city->IsEqual(country));
    EXPECT_FALSE(city->IsEqual(tree.paris)) << "a member of the same level that is no filler";
    EXPECT_FALSE(city->IsEqual(tree.hierarchy->NullMember()));
    EXPECT_TRUE(city->IsValid());
    EXPECT_TRUE(city->IsFillerMember());
}

TEST(Fillers, SortBeforeTheMembersOfTheirDimensionAndByLevelAmongThemselves) {
    GeographyTree<> tree;
    // The second dimension gives a member whose dimension index is 1, against 0 for Geography, so
    // the comparison across dimensions further down has something to decide on.
    BRNSmartPointer<DimensionDouble> time = tree.model.AddDimension("Time");
    BRNSmartPointer<HierarchyDouble> calendar = tree.model.AddHierarchy(time, "Calendar");
    BRNSmartPointer<TreeMember> year = tree.model.AddRoot(calendar, "2024", tree.model.AddLevel(calendar, "Year"));
    BRNSmartPointer<OVRAMember> top = tree.hierarchy->GetFillerMember(0);
    BRNSmartPointer<OVRAMember> city = tree.hierarchy->GetFillerMember(2);

    // Against ordinary members of its own dimension the filler goes first. The level number
    // decides only between two fillers, as the next lines show with levels 0 and 2.
    EXPECT_EQ(city->Compare(tree.paris), -1);
    EXPECT_EQ(city->Compare(tree.europe), -1);
    EXPECT_EQ(top->Compare(city), -1);
    EXPECT_EQ(city->Compare(top), 1);
    EXPECT_EQ(city->Compare(city), 0);
    EXPECT_EQ(city->Compare(year), -1) << "by the dimensions' indexes, 0 before 1";
    EXPECT_EQ(tree.paris->Compare(city), 1) << "the other way round the adapter decides";
}

TEST(Fillers, ChainUpwardsLevelByLevel) {
    GeographyTree<> tree;
    BRNSmartPointer<OVRAMember> top = tree.hierarchy->GetFillerMember(0);
    BRNSmartPointer<OVRAMember> country = tree.hierarchy->GetFillerMember(1);
    // The filler is built as OpenFiller because GetParent is called on it below, and that method
    // is not public in the base class.
    BRNSmartPointer<OpenFiller> city(new OpenFiller(&tree.connection(), tree.hierarchy.get(), tree.city));

    EXPECT_EQ(top->GetParentCount(), 0u);
    EXPECT_EQ(top->GetDepth(), 0u);
    // The top of the chain answers the hierarchy's null member, not an empty pointer, so a caller
    // can go on asking the result questions.
    EXPECT_EQ(top->Parent().get(), tree.hierarchy->NullMember().get());
    // The parent count says whether there is a parent, 1 or 0, and is not the length of the chain:
    // this filler has depth 2 and still counts one parent.
    EXPECT_EQ(city->GetParentCount(), 1u);
    EXPECT_EQ(city->GetDepth(), 2u);
    EXPECT_EQ(city->GetParent().get(), country.get()) << "the hierarchy's filler of the level above";
    EXPECT_EQ(city->Level().get(), tree.city.get());

    // The receiver is the supposed ancestor and the argument the member whose line is climbed,
    // here from City over Country to the top. The second argument says whether a member counts as
    // its own ancestor, which the next two lines turn off and on.
    EXPECT_EQ(top->IsAncestorOrSelf(city.get(), 0), 1);
    EXPECT_EQ(top->IsAncestorOrSelf(top.get(), 0), 0);
    EXPECT_EQ(top->IsAncestorOrSelf(top.get(), 1), 1);
    EXPECT_EQ(city->IsAncestorOrSelf(top.get(), 1), 0);
    EXPECT_EQ(top->IsAncestorOrSelf(tree.paris.get(), 1), 0) << "a line of members that reaches no filler";
    // A null member is its own parent, so a climb that merely followed parents until they ran out
    // would never end here. The walk has to stop at a member that is not valid.
    EXPECT_EQ(top->IsAncestorOrSelf(tree.hierarchy->NullMember().get(), 1), 0);
}

TEST(Fillers, HoldEachChildOnceInTheOrderAdded) {
    GeographyTree<> tree;
    BRNSmartPointer<OpenFiller> filler(new OpenFiller(&tree.connection(), tree.hierarchy.get(), tree.country));
    filler->AddChild(tree.paris);
    filler->AddChild(tree.lyon);
    filler->AddChild(tree.paris);

    // The list starts with a member that is no child of the filler, which would still be there if
    // GetChildren appended.
    std::vector<BRNSmartPointer<OVRAMember>> children{tree.asia};
    filler->GetChildren(children, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(UniqueNames(children), UniqueNames({tree.paris, tree.lyon})) << "the list's content is replaced";
    // A limit of 1 keeps the first child added, so the limit cuts the list from its end.
    filler->GetChildren(children, 1);
    EXPECT_EQ(UniqueNames(children), UniqueNames({tree.paris}));
    children.clear();
    // A distance of 1 below the filler means its direct children, so the answer matches
    // GetChildren. The list was emptied first, so this says nothing about replacing or appending.
    filler->DescendantSet(children, DESCENDANTS_SELF, 1, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(UniqueNames(children), UniqueNames({tree.paris, tree.lyon}));
    EXPECT_EQ(filler->HasChildren(), 1);
    // The list still holds the two children from the call before, so the empty result shows that
    // SharedMembers clears it. The placeholder members differ here and leave a given list as it
    // is.
    filler->SharedMembers(children, tree.hierarchy);
    EXPECT_TRUE(children.empty());
}

TEST(Fillers, FindARepeatAmongManyChildrenWithoutComparingToEach) {
    GeographyTree<> tree;
    BRNSmartPointer<OpenFiller> filler(new OpenFiller(&tree.connection(), tree.hierarchy.get(), tree.country));
    constexpr size_t COUNT = 2000;
    std::vector<BRNSmartPointer<OVRAMember>> orphans;
    // Each member gets its own name, c0 to c1999, so that no two of them count as equal and all
    // 2000 must be kept.
    for (size_t i = 0; i < COUNT; ++i)
        orphans.emplace_back(new CountedMember(tree.hierarchy.get(), "c" + I18NString::fromInt(static_cast<int>(i)),
                                               tree.city));
    // Reset after the members exist, so that just the questions asked by AddChild are counted.
    CountedMember::comparisons = 0;
    for (const BRNSmartPointer<OVRAMember>& orphan : orphans) filler->AddChild(orphan);
    // The second round offers every member again; each must be recognised as a repeat and dropped.
    for (const BRNSmartPointer<OVRAMember>& orphan : orphans) filler->AddChild(orphan);

    std::vector<BRNSmartPointer<OVRAMember>> children;
    filler->GetChildren(children, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(children, orphans) << "each once, in the order added";
    // The 4000 calls may cost 4000 comparisons, one each. Comparing with every earlier child would
    // take 2000 * 1999 / 2 = 1,999,000 in the first round alone, so a plain search through the
    // list fails this bound.
    EXPECT_LE(CountedMember::comparisons, 2 * COUNT) << "a few comparisons per child, not one with every other child";
}

TEST(Fillers, Texts) {
    GeographyTree<> tree;
    BRNSmartPointer<OVRAMember> city = tree.hierarchy->GetFillerMember(2);
    I18NString text = "kept";
    // A filler has no caption format and leaves the caller's text alone, whereas GetName below
    // overwrites the same variable.
    city->GetCaptionFormat(text);
    EXPECT_EQ(text, "kept");
    city->GetName(text);
    EXPECT_EQ(text, "filler member");
    OVRAString out(&tree.connection(), "kept");
    EXPECT_EQ(city->GetDescription(out), 0);
    // The caption is reported as present but is empty, so a filler shows as blank although its
    // name is "filler member".
    EXPECT_EQ(city->GetCaption(out), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(city->GetLevelLabel(out), 1);
    EXPECT_EQ(out.str(), "City");
    // Asking a filler for its measure is an internal error, while a null member answers the same
    // question with a null pointer.
    EXPECT_EQ(InternalErrorOperation([&] { city->GetMeasure(); }), "OVRAFillerMember::GetMeasure");
}

TEST(Fillers, DumpShowsAtMost36BytesOfTheName) {
    struct LongNamed : OVRAFillerMember {
        using OVRAFillerMember::OVRAFillerMember;
        // The two-byte character occupies bytes 36 and 37, so a plain cut after 36 bytes would
        // leave half of it behind.
        void GetName(I18NString& out) override { out = I18NString(std::string(35, 'a') + "\xc3\xa9" + "tail"); }
    };
    GeographyTree<> tree;
    // Dump is not told the buffer's size, so the caller must provide room: "M[", up to 36 bytes of
    // name, "]" and the terminator come to 40.
    char buffer[64];
    EXPECT_STREQ(tree.hierarchy->GetFillerMember(1)->Dump(buffer), "M[filler member]");
    BRNSmartPointer<OVRAMember> longNamed(new LongNamed(&tree.connection(), tree.hierarchy.get(), tree.city));
    EXPECT_EQ(std::string(longNamed->Dump(buffer)), "M[" + std::string(35, 'a') + "]")
        << "a character that does not fit whole is left out";
    EXPECT_THROW(longNamed->Dump(nullptr), BRNAssertError);
}

TEST(Fillers, AnswerTheDefaultPropertiesLikeAnyMember) {
    GeographyTree<> tree;
    BRNSmartPointer<OVRAMember> top = tree.hierarchy->GetFillerMember(0);
    BRNSmartPointer<OVRAMember> city = tree.hierarchy->GetFillerMember(2);
    // Each row gives a property id with the expected text for the fillers of level 0 and level 2.
    // Id 28 shows the chain: the level 2 filler names the one of level 1, and the top one, having
    // no parent, gives null.
    const struct {
        int id;
        std::string top, city;
    } cases[] = {
        {25, "'" + FILLER + "[0]'", "'" + FILLER + "[2]'"},
        {26, "''", "''"},
        {28, "null", "'" + FILLER + "[1]'"},
        {33, "0", "2"},
        {34, "'Region'", "'City'"},
        {42, "0", "1"},
        {44, "1", "1"},
        {6, "-1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("property " + std::to_string(c.id));
        // The plain number is cast because the lookup by id takes the data type enumeration.
        EXPECT_EQ(Describe(top->GetDefaultProperty(static_cast<BRNDBDatatype>(c.id))), c.top);
        EXPECT_EQ(Describe(city->GetDefaultProperty(static_cast<BRNDBDatatype>(c.id))), c.city);
    }
}
