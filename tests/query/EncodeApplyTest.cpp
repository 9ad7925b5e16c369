// Function applications compiled over an in-memory cube and read back word by word: the
// layout of every operation family, head and tail rewriting the member, children and
// descendant sets, the "id" frame of cached constant expressions with the flags it keeps,
// the flags of inline blocks, the argument errors with the records they leave, and what
// the encoder tells the adapter and the query on the way.
//
// A program is shown as its words separated by blanks, decoded by the operation table:
// the operand of 120 to 123 (and the dimension of 142) is the label of the cube object it
// indexes, the operand of 126 and 127 the number it indexes ("#3"), every other word its
// value. So "123 Tea 126 #3 37" is a push of the member Tea, a push of the integer 3 and
// operation 37.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dom/BRNIDOM.h"
#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/EncodeFixture.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQueryDimFlag.h"
#include "support/ConnectedModel.h"
#include "support/ParsedDocument.h"
#include "util/VOSKI18Nres.h"

namespace {

using encodetest::attribute;
using encodetest::element;
using querytest::Kinds;
using querytest::word;

//! The arguments one after the other.
std::string Join(const std::vector<std::string>& arguments) {
    std::string xml;
    for (const std::string& argument : arguments) xml += argument;
    return xml;
}

//! The application of operation `opcode` to `arguments`, with an "id" when `id` is given.
std::string Op(uint32_t opcode, const std::vector<std::string>& arguments = {}, const std::string& id = "") {
    // The operation is an empty element placed first, and its arguments follow it as siblings, so
    // an argument count covers what stands after that first child. Attribute text needs its
    // leading blank because it goes straight behind the element name. Some tests add an id later
    // by inserting at position 6, which relies on the opening "<" and the name of the apply
    // element taking exactly six characters.
    return element(OVRAStr::ApplyElement,
                   "<" + word(static_cast<uint32_t>(GetOpcodeElementId(opcode))) + "/>" + Join(arguments),
                   id.empty() ? "" : " id=\"" + id + "\"");
}

//! An application whose operation element is named `name`.
std::string NamedOp(const std::string& name, const std::vector<std::string>& arguments = {}) {
    return element(OVRAStr::ApplyElement, "<" + name + "/>" + Join(arguments));
}

std::string Item(uint32_t kindId, const std::string& uniqueName) { return encodetest::ci(kindId, uniqueName); }
// The number travels as decimal text, so the encoder has to parse it back. The tests see the
// parsed value again through Number(), as in Int(3) giving "#3".
std::string Int(int value) { return encodetest::cn(OVRAStr::IntegerKindWord, std::to_string(value)); }
std::string Str(const std::string& text) { return encodetest::cn(OVRAStr::StringKindWord, text); }
std::string Bool(uint32_t wordId) { return encodetest::cn(OVRAStr::BooleanKindWord, word(wordId)); }

//! The marks of a flag map, P for 0 and ! for 1.
std::string Marks(const OVRAQueryDimFlag& flags) {
    // One character per entry in the map's own order, which for flags by dimension is Time,
    // Product, measures. "!P!" therefore means that Product alone carries P.
    std::string text;
    for (const OVRAQueryDimFlagDetail& entry : flags.Entries()) text += entry.mark == DIM_FLAG_P ? 'P' : '!';
    return text;
}

//! A query that lets the tests drive the encoder and watch what it tells the adapter.
class ApplyQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::Encode;
    using OVRAQuery::EncodeChildrenForErrors;
    using OVRAQuery::GetNonArithmeticMark;
    using OVRAQuery::IsDimensionReferenced;
    using OVRAQuery::m_headMark;
    using OVRAQuery::SetNonArithmeticMark;

    // Only notes the operation and does not call the base class. The list grows over all
    // compilations of one query and starts empty again with a new one.
    void ProviderQueryAnalysis(applyOp_e operation) override { analysed.push_back(operation); }
    // Read from a plain field so that a test can switch it. Set it before Compile(), because the
    // flag map handed to the encoder is built from the query there.
    int IsMultiHierPerDimSupportOn() override { return byHierarchies; }

    std::vector<uint32_t> analysed;  //!< the operations the adapter was shown, in order
    int byHierarchies = 0;
};

//! What one compiled expression left.
struct Compiled {
    std::string words;  //!< the program from the expression's start, decoded
    uint32_t kind = 0;
    uint32_t status = 0;
    // Several expressions can be compiled into one query and its program keeps growing, so a
    // word's address is this start plus its offset in the decoded text. A block eight words into
    // the expression is at start + 7.
    uint64_t start = 0;
    std::unique_ptr<OVRAQueryDimFlag> flags;
};

//! The cube: Time (0) with a calendar of 2024, Product (1) with the hierarchies Products
//! and Brands, and the measures (2); a property Colour on the items and a named set Top.
class EncodeApplyTest : public connectedtest::ConnectedModelTest {
protected:
    EncodeApplyTest() {
        // The order in which dimensions are added fixes the order of the letters in every expected
        // flag string: "RRD" is R for Time, R for Product and D for the measures. Adding a
        // dimension, or moving this one, would change all of those strings.
        timeDim = build.AddDimension("Time", MEM_TIME_DIMENSION);
        calendar = build.AddHierarchy(timeDim, "Calendar");
        build.AddCalendar(calendar, 2024, 1);
        product = build.AddDimension("Product");
        products = build.AddHierarchy(product, "Products");
        // A second hierarchy in the same dimension makes flags by hierarchy differ from flags by
        // dimension, and allows a tuple of two members that share a dimension but not a hierarchy,
        // Tea and Acme.
        brands = build.AddHierarchy(product, "Brands");
        family = build.AddLevel(products, "Family");
        item = build.AddLevel(products, "Item");
        // Drinks has to exist before Tea and Coffee, which take it as their parent.
        drinks = build.AddMember(family, "Drinks");
        tea = build.AddMember(item, "Tea", drinks);
        coffee = build.AddMember(item, "Coffee", drinks);
        acme = build.AddMember(build.AddLevel(brands, "Brand"), "Acme");
        build.AddProperty(item, "Colour", BRNDB_STRING);
        units = build.AddMeasure("Units");
        price = build.AddMeasure("Price");
        // The cube's only named set, so its index is 0 and it appears as "51 0" in every expected
        // program. A set declared ahead of it could shift that index.
        build.AddNamedSet("Top", products, "", "", {tea});
        // The measures' dimension is not added by this constructor. It is reached through a
        // measure, so at least one measure must have been added first.
        measures = units->Dimension().get();

        // Keyed by object address, since the decoder gets an object back from the query and not a
        // name. An object missing here is shown as "?", so anything new that an expected program
        // mentions needs a label as well.
        for (auto [object, label] : std::vector<std::pair<OVRAElement*, const char*>>{
                 {timeDim, "Time"}, {product, "Product"}, {measures, "Measures"}, {products, "Products"},
                 {brands, "Brands"}, {calendar, "Calendar"}, {family, "Family"}, {item, "Item"},
                 {drinks, "Drinks"}, {tea, "Tea"}, {coffee, "Coffee"}, {acme, "Acme"}, {units, "Units"},
                 {price, "Price"}})
            labels[object] = label;

        // These are request texts built from unique names, not references into a query, so they
        // stay usable after FreshQuery() has replaced the query.
        TEA = Member(tea);
        COFFEE = Member(coffee);
        DRINKS = Member(drinks);
        ACME = Member(acme);
        UNITS = Member(units);
        PRICE = Member(price);
        ITEM = Level(item);
        PRODUCTS = Item(OVRAStr::HierarchyKindWord, UniqueName(products));
        PRODUCT = Item(OVRAStr::DimensionKindWord, UniqueName(product));
        MEASURES = Item(OVRAStr::DimensionKindWord, UniqueName(measures));
        TOP = Item(OVRAStr::NamedObjectKindWord, "Top");

        FreshQuery();
    }

    //! A new query over `over` (the cube when null) that buffers its errors, in place of the last.
    void FreshQuery(OVRACube* over = nullptr) {
        // A new query starts with an empty program, no expressions, no records and cleared test
        // fields, so tests call this wherever ids are reused or records must belong to one case.
        // Pointers got from FindExpression() belong to the old query and must not be used
        // afterwards.
        query = std::make_unique<ApplyQuery>(&connection);
        query->SetCube(over ? over : cube);
        // Errors have to be kept as records, because Records() reads them back after the
        // compilation has gone on past them.
        query->SetBufferError(1);
    }

    std::string Member(OVRAMember* member) {
        I18NString name;
        member->GetUniqueName(name);
        return Item(OVRAStr::MemberKindWord, name.toUtf8());
    }
    std::string Level(OVRALevel* level) {
        I18NString name;
        level->GetUniqueName(name);
        return Item(OVRAStr::LevelKindWord, name.toUtf8());
    }
    static std::string UniqueName(OVRAHierarchy* hierarchy) {
        I18NString name;
        hierarchy->GetUniqueName(name);
        return name.toUtf8();
    }
    static std::string UniqueName(OVRADimension* dimension) {
        I18NString name;
        dimension->GetUniqueName(name);
        return name.toUtf8();
    }

    //! Compiles the expression `xml` as a definition of its own, with `mask` and the
    //! cell-query flag `cellQueryFlag`.
    Compiled Compile(const std::string& xml, uint32_t mask = 0x1DE, uint32_t cellQueryFlag = 0) {
        // The document is kept in the fixture because the record below refers to its root element.
        // Dropping it at the end of this function would leave nothing to hold it for a query that
        // lives on.
        documents.push_back(ParseDocument(xml));
        OVRAQueryElement record;
        record.element = documents.back().getDocumentElement();
        Compiled out;
        out.flags = std::make_unique<OVRAQueryDimFlag>(query.get());
        // Starts at 1 so that a 0 afterwards must have been written by the encoder. Kind starts at
        // 0 for the same reason: an application that yields nothing leaves it there.
        out.status = 1;
        query->Encode(record, out.kind, mask, out.status, *out.flags, cellQueryFlag);
        // The start is known only once Encode() has filled it in. Rendering at once, before
        // anything else is compiled, makes the text end with this expression's last word.
        out.start = record.codeStart;
        out.words = Render(record.codeStart);
        return out;
    }

    //! The program from `from`, decoded.
    std::string Render(uint64_t from) const {
        // Walks the program one operation at a time: the table tells how many operand words follow
        // each code, and the next code is read behind them. The words of an inline block are
        // decoded like any others, because its length is just an operand of the operation before
        // it. In "42 3 126 #1 140" the 3 covers 126, #1 and 140.
        const OVRAProgram& program = query->GetProgram();
        std::string text;
        auto add = [&](const std::string& token) { text += (text.empty() ? "" : " ") + token; };
        for (uint64_t at = from; at < program.Size();) {
            const uint32_t code = program[at++];
            add(std::to_string(code));
            // A word outside the table has no operand count. It is shown as a bare number and
            // reading resumes at the next word, which also keeps the table from being indexed past
            // its end.
            if (code >= OPCODE_COUNT) continue;
            // The bound on the program's size lets a program cut off in the middle of an operation
            // still be shown, with the operands that are there.
            for (uint32_t k = 0; k < OpcodeTable[code].words && at < program.Size(); ++k) {
                const uint32_t word = program[at++];
                // Only the first operand of these operations is an index into the query's
                // elements. It is replaced by what it refers to, so expected programs do not
                // depend on how many elements earlier compilations in the same query have
                // registered.
                if (k == 0 && ((code >= OP_dimensionElement && code <= OP_memberElement) || code == OP_dimProperty ||
                               code == OP_lvlProperty))
                    add(Label(query->GetQueryElement(word).get()));
                else if (k == 0 && (code == OP_integer || code == OP_float))
                    add(Number(query->GetQueryElement(word).get()));
                else if (k == 0 && code == OP_string)
                    add(Text(query->GetQueryElement(word).get()));
                else
                    add(std::to_string(word));
            }
        }
        return text;
    }

    std::string Label(OVRAElement* element) const {
        // An unknown or null object gives "?" and so a readable mismatch in the comparison, where
        // dereferencing it would end the test run.
        const auto found = labels.find(element);
        return found == labels.end() ? "?" : found->second;
    }
    static std::string Text(OVRAElement* element) {
        // The order of the checks matters: the type must be known to be a result before
        // ResultPtr() is followed, and its string must exist before the value is fetched.
        if (!element || element->GetType() != RESULT_ELEMENT || !element->ResultPtr()->StringPtr()) return "?";
        I18NString text;
        element->ResultPtr()->GetValue(text);
        return text.toUtf8();
    }
    static std::string Number(OVRAElement* element) {
        if (!element || element->GetType() != RESULT_ELEMENT || !element->ResultPtr()->NumericPtr()) return "#?";
        const double value = element->ResultPtr()->NumericPtr()->GetValue();
        const long long whole = static_cast<long long>(value);
        // Whole values are shown without decimals and others with the six of std::to_string, so
        // 3.0 becomes "#3" and 2.5 becomes "#2.500000".
        return "#" + (static_cast<double>(whole) == value ? std::to_string(whole) : std::to_string(value));
    }

    //! The records as encodetest::Describe shows them.
    std::vector<std::string> Records() const {
        // Holds everything reported since the query was made, in order of reporting. A test that
        // wants the records of one case needs a query for that case.
        std::vector<std::string> lines;
        for (const OVRAQueryMessageRecord& record : query->GetMessageRecords())
            lines.push_back(encodetest::Describe(record));
        return lines;
    }

    // Plain pointers to objects made through the builder. The fixture uses them for names, labels
    // and identity checks and deletes none of them.
    MemDimension* timeDim = nullptr;
    MemDimension* product = nullptr;
    OVRADimension* measures = nullptr;
    MemHierarchy* calendar = nullptr;
    MemHierarchy* products = nullptr;
    MemHierarchy* brands = nullptr;
    MemLevel* family = nullptr;
    MemLevel* item = nullptr;
    MemMember* drinks = nullptr;
    MemMember* tea = nullptr;
    MemMember* coffee = nullptr;
    MemMember* acme = nullptr;
    MemMember* units = nullptr;
    MemMember* price = nullptr;
    std::string TEA, COFFEE, DRINKS, ACME, UNITS, PRICE, ITEM, PRODUCTS, PRODUCT, MEASURES, TOP;

    std::map<OVRAElement*, std::string> labels;
    std::vector<BRNIDOM_Document> documents;
    // Declared after the documents, so it is destroyed before them and no query outlives the
    // elements it was given.
    std::unique_ptr<ApplyQuery> query;
};

// The largest signed 32-bit integer, the count that member, children and descendant sets carry
// when nothing limits them. A head around such a set puts its own count in this place.
const std::string ALL = "#2147483647";

//! One application and the words it compiles to.
struct LayoutCase {
    std::string request;
    std::string words;
    uint32_t kind;
    // Shows up as the last operand of cell reads and of many operations: with 1, a sum over Units
    // is "73 1 5 123 Units 133 1 140", with 0 both flags are 0.
    uint32_t cellQueryFlag = 0;
};

// Besides word order, the table pins where the cell-query flag goes. Arithmetic hands it on to its
// arguments, so with 1 a plus reads Units by "133 1" and ends in "79 1". A comparison and "not"
// read Units by "133 0" even when called with 1, and have no flag word of their own. An avg
// without a value reads the current cell by 132 in place of a member's cell.
TEST_F(EncodeApplyTest, EveryFamilyWritesItsLayout) {
    const std::string SET_TOP = TOP;  // a cube named set: 51 and its index
    const std::string YES = Bool(OVRAStr::TrueWord);
    // Jumps count from the word behind their operand. For coalesceEmpty of 1, 2, 3, the test of 1
    // is followed by "130 13", which is taken when 1 is not empty and lands on the final "126 #1".
    // If 1 is empty, 2 is tested and "130 4" steps over "126 #3 131 2" to "126 #2". Each "131 2"
    // then skips the one push behind it, so exactly one value is left whichever way is taken.
    const LayoutCase cases[] = {
        // members, levels, hierarchies
        {Op(OP_dimension, {TEA}), "123 Tea 0", DIMENSION_ELEMENT},
        {Op(OP_hierarchy, {ITEM}), "122 Item 1", HIERARCHY_ELEMENT},
        {Op(OP_level, {TEA}), "123 Tea 2", LEVEL_ELEMENT},
        {Op(OP_parent, {TEA}), "123 Tea 10", MEMBER_ELEMENT},
        {Op(OP_lastSibling, {TEA}), "123 Tea 20", MEMBER_ELEMENT},
        {Op(OP_levels, {PRODUCTS, Int(1)}), "121 Products 126 #1 3", LEVEL_ELEMENT},
        {Op(OP_ordinal, {ITEM}), "122 Item 4", RESULT_ELEMENT},
        {Op(OP_ancestor, {TEA, Level(family)}), "123 Tea 122 Family 11", MEMBER_ELEMENT},
        {Op(OP_ancestor, {TEA, Int(1)}), "123 Tea 126 #1 11", MEMBER_ELEMENT},
        {Op(OP_ancestorSet, {TEA, Int(1)}), "123 Tea 126 #1 41", SET_ELEMENT},
        {Op(OP_currentMember, {PRODUCTS}), "121 Products 12", MEMBER_ELEMENT},
        {Op(OP_defaultMember, {PRODUCT}), "120 Product 13", MEMBER_ELEMENT},
        {Op(OP_rootMembers, {PRODUCTS}), "121 Products 14", SET_ELEMENT},
        {Op(OP_noMember, {PRODUCTS}), "121 Products 23", MEMBER_ELEMENT},
        {Op(OP_cousin, {TEA, DRINKS}), "123 Tea 123 Drinks 21", MEMBER_ELEMENT},
        {Op(OP_rangeSet, {TEA, COFFEE}), "123 Tea 123 Coffee 53", SET_ELEMENT},
        {Op(OP_linkMember, {TEA, PRODUCTS}), "123 Tea 121 Products 22", MEMBER_ELEMENT},
        {Op(OP_lead, {TEA, Int(2)}), "123 Tea 126 #2 27", MEMBER_ELEMENT},
        {Op(OP_is, {TEA, COFFEE}), "123 Tea 123 Coffee 118", RESULT_ELEMENT},
        {Op(OP_isAncestor, {DRINKS, TEA}), "123 Drinks 123 Tea 119", RESULT_ELEMENT},
        {Op(OP_tuple, {TEA, UNITS}), "123 Tea 123 Units 29 2", TUPLE_ELEMENT},
        {Op(OP_item, {Op(OP_tuple, {TEA, UNITS}), Int(0)}), "123 Tea 123 Units 29 2 126 #0 30", MEMBER_ELEMENT},
        {Op(OP_item, {SET_TOP, Int(0)}), "51 0 126 #0 30", TUPLE_ELEMENT},
        // time, with the current time member where an argument is left out
        {Op(OP_parallelPeriod), "120 Time 12 10 2 126 #1 120 Time 12 24", MEMBER_ELEMENT},
        {Op(OP_parallelPeriod, {ITEM}), "122 Item 126 #1 122 Item 1 12 24", MEMBER_ELEMENT},
        {Op(OP_parallelPeriod, {ITEM, Int(2)}), "122 Item 126 #2 122 Item 1 12 24", MEMBER_ELEMENT},
        {Op(OP_parallelPeriod, {ITEM, Int(2), TEA}), "122 Item 126 #2 123 Tea 24", MEMBER_ELEMENT},
        {Op(OP_openingPeriod), "120 Time 12 15 2 120 Time 12 25", MEMBER_ELEMENT},
        {Op(OP_openingPeriod, {ITEM}), "122 Item 122 Item 1 12 25", MEMBER_ELEMENT},
        {Op(OP_closingPeriod, {ITEM, TEA}), "122 Item 123 Tea 26", MEMBER_ELEMENT},
        {Op(OP_periodsToDate), "120 Time 12 120 Time 12 10 2 59", SET_ELEMENT},
        {Op(OP_periodsToDate, {TEA}), "123 Tea 123 Tea 10 2 59", SET_ELEMENT},
        {Op(OP_periodsToDate, {ITEM}), "120 Time 12 122 Item 59", SET_ELEMENT},
        {Op(OP_periodsToDate, {TEA, ITEM}), "123 Tea 122 Item 59", SET_ELEMENT},
        {Op(OP_lastPeriods, {Int(3)}), "126 #3 120 Time 12 60", SET_ELEMENT},
        {Op(OP_lastPeriods, {Int(3), TEA}), "126 #3 123 Tea 60", SET_ELEMENT},
        {Op(OP_yTD), "120 Time 12 61", SET_ELEMENT},
        {Op(OP_qTD, {TEA}), "123 Tea 62", SET_ELEMENT},
        // sets
        {Op(OP_set), "35", SET_ELEMENT},
        {Op(OP_set, {TEA}), "123 Tea 29 1 58", SET_ELEMENT},
        {Op(OP_set, {TEA, COFFEE}), "123 Tea 29 1 123 Coffee 29 1 55 2 1", SET_ELEMENT},
        {Op(OP_set, {Op(OP_tuple, {TEA, UNITS})}), "123 Tea 123 Units 29 2 58", SET_ELEMENT},
        {Op(OP_set, {SET_TOP}), "51 0 55 1 1", SET_ELEMENT},
        {Op(OP_memberSet, {ITEM}), "122 Item 126 " + ALL + " 36", SET_ELEMENT},
        {Op(OP_childrenSet, {DRINKS}), "123 Drinks 126 " + ALL + " 37", SET_ELEMENT},
        {Op(OP_ascendantSet, {TEA}), "123 Tea 39", SET_ELEMENT},
        {Op(OP_crossJoinSet, {Op(OP_memberSet, {ITEM}), Op(OP_set, {UNITS})}),
         "122 Item 126 " + ALL + " 36 123 Units 29 1 58 38 2", SET_ELEMENT},
        {Op(OP_subset, {SET_TOP, Int(1)}), "51 0 126 #1 33 0", SET_ELEMENT},
        {Op(OP_subset, {SET_TOP, Int(1), Int(2)}), "51 0 126 #1 126 #2 33 1", SET_ELEMENT},
        {Op(OP_hierarchizeSet, {SET_TOP}), "51 0 44 0", SET_ELEMENT},
        {Op(OP_hierarchizeSet, {SET_TOP, Int(1)}), "51 0 44 1", SET_ELEMENT},
        {Op(OP_siblingSet, {TEA}), "123 Tea 52 1", SET_ELEMENT},
        {Op(OP_siblingSet, {TEA, Int(0)}), "123 Tea 52 0", SET_ELEMENT},
        {Op(OP_distinctSet, {SET_TOP}), "51 0 54", SET_ELEMENT},
        {Op(OP_namedSet, {Str("Top")}), "51 0", SET_ELEMENT},
        {Op(OP_unionSet, {SET_TOP, SET_TOP, Op(OP_set, {TEA}), Int(1)}), "51 0 51 0 123 Tea 29 1 58 55 3 1", SET_ELEMENT},
        {Op(OP_unionSet, {SET_TOP}), "51 0 55 1 0", SET_ELEMENT},
        {Op(OP_intersectSet, {SET_TOP, SET_TOP, SET_TOP}), "51 0 51 0 57 0 51 0 57 0", SET_ELEMENT},
        {Op(OP_differenceSet, {SET_TOP, SET_TOP, Int(2)}), "51 0 51 0 56 2", SET_ELEMENT},
        // descendants: the flag words combine bit by bit, none is "at the target"
        {Op(OP_descendantSet, {DRINKS, ITEM}), "123 Drinks 122 Item 126 " + ALL + " 40 16", SET_ELEMENT},
        {Op(OP_descendantSet, {DRINKS, Int(1), Str(word(OVRAStr::DescendantFlagWordB)),
                               Str(word(OVRAStr::DescendantFlagWordC))}),
         "123 Drinks 126 #1 126 " + ALL + " 40 96", SET_ELEMENT},
        {Op(OP_descendantSet, {DRINKS, Int(1), Str(word(OVRAStr::DescendantFlagWordA)),
                               Str(word(OVRAStr::DescendantFlagWordA))}),
         "123 Drinks 126 #1 126 " + ALL + " 40 16", SET_ELEMENT},
        {Op(OP_descendantSet, {DRINKS, Int(1), Str(word(OVRAStr::DescendantFlagWordD)),
                               Str(word(OVRAStr::DescendantFlagWordB))}),
         "123 Drinks 126 #1 126 " + ALL + " 40 160", SET_ELEMENT},
        // selections with an inline block: length, code, 140
        {Op(OP_filterSet, {SET_TOP, Int(1)}), "51 0 42 3 126 #1 140", SET_ELEMENT},
        {Op(OP_orderSet, {SET_TOP, UNITS}), "51 0 43 1 1 5 123 Units 133 0 140", SET_ELEMENT},
        {Op(OP_orderSet, {SET_TOP, UNITS, Str(word(OVRAStr::OrderFlagWord)), Bool(OVRAStr::FalseWord)}),
         "51 0 43 0 0 5 123 Units 133 0 140", SET_ELEMENT},
        {Op(OP_orderSet, {SET_TOP, UNITS, Str("other"), YES}), "51 0 43 1 1 5 123 Units 133 0 140", SET_ELEMENT},
        {Op(OP_topCountSet, {SET_TOP, Int(2), UNITS}), "51 0 126 #2 45 5 123 Units 133 0 140", SET_ELEMENT},
        {Op(OP_topPercentSet, {SET_TOP, Int(10)}), "51 0 126 #10 46 3 132 0 140", SET_ELEMENT},
        {Op(OP_bottomSumSet, {SET_TOP, Int(10), PRICE}), "51 0 126 #10 50 5 123 Price 133 0 140", SET_ELEMENT},
        {Op(OP_topCountSet, {SET_TOP, Int(2)}), "51 0 126 #2 31", SET_ELEMENT},
        {Op(OP_bottomCountSet, {SET_TOP, Int(2)}), "51 0 126 #2 32", SET_ELEMENT},
        {Op(OP_generateSet, {SET_TOP, Op(OP_set, {TEA}), YES}), "51 0 65 1 6 123 Tea 29 1 58 140", SET_ELEMENT},
        {Op(OP_generateSet, {SET_TOP, SET_TOP}), "51 0 65 0 3 51 0 140", SET_ELEMENT},
        // aggregations: the set in a block of its own, the cell-query flag after the operation
        {Op(OP_sum, {SET_TOP, UNITS}), "135 3 51 0 140 73 0 5 123 Units 133 0 140", RESULT_ELEMENT},
        {Op(OP_sum, {SET_TOP, UNITS}), "135 3 51 0 140 73 1 5 123 Units 133 1 140", RESULT_ELEMENT, 1},
        {Op(OP_avg, {SET_TOP}), "135 3 51 0 140 67 1 3 132 1 140", RESULT_ELEMENT, 1},
        {Op(OP_count, {SET_TOP}), "135 3 51 0 140 74 0 0 3 132 0 140", RESULT_ELEMENT},
        {Op(OP_count, {SET_TOP, Int(1)}), "135 3 51 0 140 74 1 0 3 132 0 140", RESULT_ELEMENT},
        {Op(OP_median, {SET_TOP, UNITS}), "51 0 72 1 5 123 Units 133 1 140", RESULT_ELEMENT, 1},
        {Op(OP_var, {SET_TOP}), "51 0 71 0 3 132 0 140", RESULT_ELEMENT},
        {Op(OP_rank, {Op(OP_tuple, {TEA}), SET_TOP}), "123 Tea 29 1 51 0 75 0", RESULT_ELEMENT},
        {Op(OP_rank, {Op(OP_tuple, {TEA}), SET_TOP, UNITS}), "123 Tea 29 1 51 0 75 5 123 Units 133 1 140",
         RESULT_ELEMENT, 1},
        // values
        {Op(OP_isEmpty, {UNITS}), "123 Units 133 0 76", RESULT_ELEMENT},
        {Op(OP_coalesceEmpty, {UNITS, PRICE}), "123 Units 133 0 76 130 6 123 Price 133 0 131 4 123 Units 133 0",
         RESULT_ELEMENT},
        {Op(OP_coalesceEmpty, {Int(1), Int(2), Int(3)}),
         "126 #1 76 130 13 126 #2 76 130 4 126 #3 131 2 126 #2 131 2 126 #1", RESULT_ELEMENT},
        {Op(OP_plus, {UNITS, Int(1)}), "123 Units 133 1 126 #1 79 1", RESULT_ELEMENT, 1},
        {Op(OP_power, {UNITS, Int(2)}), "123 Units 133 0 126 #2 114 0", RESULT_ELEMENT},
        {Op(OP_minus, {UNITS, PRICE}), "123 Units 133 0 123 Price 133 0 80 0", RESULT_ELEMENT},
        {Op(OP_minus, {UNITS}), "126 #0 123 Units 133 1 80 1", RESULT_ELEMENT, 1},
        {Op(OP_eq, {UNITS, Int(1)}), "123 Units 133 0 126 #1 84", RESULT_ELEMENT, 1},
        {Op(OP_concat, {Str("a"), Str("b")}), "128 a 128 b 83", RESULT_ELEMENT},
        {Op(OP_not, {UNITS}), "123 Units 133 0 92", RESULT_ELEMENT, 1},
        {Op(OP_toUpper, {Str("a")}), "128 a 115", RESULT_ELEMENT},
        {Op(OP_abs, {UNITS}), "123 Units 133 1 110 1", RESULT_ELEMENT, 1},
        {Op(OP_tanhyp, {UNITS}), "123 Units 133 0 97 0", RESULT_ELEMENT},
        {Op(OP_round, {UNITS}), "123 Units 133 0 126 #0 111 0", RESULT_ELEMENT},
        {Op(OP_roundDown, {UNITS, Int(2)}), "123 Units 133 1 126 #2 113 1", RESULT_ELEMENT, 1},
        // a member where a value is asked for is its cell; a one-tuple set its cell too
        {Op(OP_plus, {Op(OP_set, {UNITS}), Op(OP_tuple, {TEA, UNITS})}),
         "123 Units 29 1 58 134 1 123 Tea 123 Units 29 2 134 1 79 1", RESULT_ELEMENT, 1},
    };
    for (const LayoutCase& c : cases) {
        // All cases share one query, so each is compiled behind the words of those before it.
        // Expected texts still hold because jumps and block lengths are relative and element
        // indexes are shown as what they refer to.
        const Compiled compiled = Compile(c.request, 0x1DE, c.cellQueryFlag);
        EXPECT_EQ(compiled.words, c.words) << c.request;
        EXPECT_EQ(compiled.kind, c.kind) << c.request;
        EXPECT_EQ(compiled.status, 1u) << c.request;
    }
    // One check after the loop covers every case, since the query was not replaced in between.
    EXPECT_TRUE(Records().empty()) << testing::PrintToString(Records());
}

// Each property is wrapped in a plus with an id, because the flags are read from the cached
// expression that the id creates. In the flag strings R marks a dimension the value depends on:
// "DRD" is Product alone, "RRR" all three.
TEST_F(EncodeApplyTest, PropertyValueOfTheCurrentOrAGivenMember) {
    const std::string COLOUR = Item(OVRAStr::PropertyKindWord, "[Product].[Colour]");
    const std::string ITEM_COLOUR = Item(OVRAStr::PropertyKindWord, "[Product].[Item].[Colour]");
    const std::string CAPTION = Item(OVRAStr::PropertyKindWord, word(OVRAStr::MemberCaptionProperty));
    const struct {
        std::string request, words, kinds;
    } cases[] = {
        // The property of the current member of its dimension depends on that member alone.
        {Op(OP_propertyValue, {COLOUR}), "120 Product 12 117 142 Product 14 0", "DRD"},
        {Op(OP_propertyValue, {ITEM_COLOUR}), "120 Product 12 117 143 Product 14 0 12", "DRD"},
        // A property of no dimension reads the innermost context member: it depends on all.
        {Op(OP_propertyValue, {CAPTION}), "144 117 124 1", "RRR"},
        {Op(OP_propertyValue, {COLOUR, TEA}), "123 Tea 117 142 Product 14 0", "DDD"},
    };
    for (const auto& c : cases) {
        const Compiled compiled = Compile(Op(OP_plus, {c.request, Int(0)}, "1"));
        // The frame's length counts every word behind it, including the closing 137 and its id. N
        // words have N - 1 blanks, and "126 #0 79 0" and "137 1" add six more, hence blanks + 7.
        // The first case has 7 blanks, so 8 words and a length of 14.
        EXPECT_EQ(compiled.words, "136 1 " + std::to_string(std::count(c.words.begin(), c.words.end(), ' ') + 7) +
                                      " " + c.words + " 126 #0 79 0 137 1")
            << c.request;
        // The expression must be looked up before the query is replaced. The replacement itself is
        // needed because every case uses id 1, and a second application with a known id leaves the
        // first one's flags in place.
        EXPECT_EQ(Kinds(*query->FindExpression(1)->GetDimFlag()), c.kinds) << c.request;
        FreshQuery();
    }
    EXPECT_TRUE(Records().empty()) << testing::PrintToString(Records());
}

TEST_F(EncodeApplyTest, HeadOfAMemberChildrenOrDescendantSetTakesItsCount) {
    // The count is written over the one the set already carries, so neither the head's own push
    // nor operation 31 appears. The descendants case also shows flag word C alone as 64. Together
    // with the 96 for B and C and the 160 for D and B in the layout test, that makes B 32 and D
    // 128, with 16 for A and for no flag word at all.
    const LayoutCase cases[] = {
        {Op(OP_head, {Op(OP_childrenSet, {DRINKS}), Int(3)}), "123 Drinks 126 #3 37", SET_ELEMENT},
        {Op(OP_head, {Op(OP_memberSet, {ITEM})}), "122 Item 126 #1 36", SET_ELEMENT},
        {Op(OP_head, {Op(OP_descendantSet, {DRINKS, ITEM, Str(word(OVRAStr::DescendantFlagWordC))}), Int(2)}),
         "123 Drinks 122 Item 126 #2 40 64", SET_ELEMENT},
        {Op(OP_topCountSet, {Op(OP_childrenSet, {DRINKS}), Int(2)}), "123 Drinks 126 #2 37", SET_ELEMENT},
        // Any other head is operation 31, and so is a head of a head.
        {Op(OP_head, {Op(OP_ascendantSet, {TEA}), Int(3)}), "123 Tea 39 126 #3 31", SET_ELEMENT},
        {Op(OP_head, {Op(OP_filterSet, {Op(OP_memberSet, {ITEM}), Int(1)}), Int(2)}),
         "122 Item 126 " + ALL + " 36 42 3 126 #1 140 126 #2 31", SET_ELEMENT},
        {Op(OP_head, {Op(OP_head, {Op(OP_memberSet, {ITEM}), Int(2)}), Int(3)}), "122 Item 126 #2 36 126 #3 31",
         SET_ELEMENT},
        // A member set cached as a constant expression loses its frame: a jump over one word.
        {Op(OP_head, {Op(OP_memberSet, {ITEM}, "7"), Int(2)}), "131 1 0 122 Item 126 #2 36", SET_ELEMENT},
        // Tail never rewrites.
        {Op(OP_tail, {Op(OP_childrenSet, {DRINKS}), Int(2)}), "123 Drinks 126 " + ALL + " 37 126 #2 32",
         SET_ELEMENT},
        {Op(OP_tail, {TOP}), "51 0 126 #1 32", SET_ELEMENT},
    };
    // For the set with id 7, the three opening words "136 7 length" become "131 1 0", a jump that
    // skips the 0, and the closing "137 7" disappears. Overwriting in place keeps the set's words
    // where they were, so nothing behind the frame has to be moved.
    for (const LayoutCase& c : cases) {
        const Compiled compiled = Compile(c.request);
        EXPECT_EQ(compiled.words, c.words) << c.request;
        EXPECT_EQ(compiled.kind, c.kind) << c.request;
    }
    EXPECT_TRUE(Records().empty()) << testing::PrintToString(Records());
    // The case with an id has to take its expression off the stack although its frame is dropped.
    // An entry left there would make later applications look nested in it.
    EXPECT_TRUE(query->ExpressionsBeingEncoded().empty());
}

TEST_F(EncodeApplyTest, AMarkLeftByAnEarlierApplicationIsNoMark) {
    // The mark is the address of the 126 that pushes the count, two words behind the start in "122
    // Item 126 ...". It is what a surrounding head uses to find the count it may replace, so a
    // stale mark would let a head change a set it does not contain.
    const Compiled members = Compile(Op(OP_memberSet, {ITEM}));
    EXPECT_EQ(query->m_headMark, members.start + 2) << "at the 126 of the count";
    // A named set is no application: the member set's mark above does not reach it.
    EXPECT_EQ(Compile(Op(OP_head, {TOP, Int(2)})).words, "51 0 126 #2 31");
    EXPECT_EQ(query->m_headMark, 0u);
    // The member set is encoded first and leaves its mark, then comes a head over a named set in
    // the next argument. If the mark survived, the 2 would land in the member set's count. The
    // expected text keeps that count unlimited and gives the head its own 31.
    EXPECT_EQ(Compile(Op(OP_crossJoinSet, {Op(OP_memberSet, {ITEM}), Op(OP_head, {TOP, Int(2)})})).words,
              "122 Item 126 " + ALL + " 36 51 0 126 #2 31 38 2");
    // Checked here because the next compilation leaves records in the same query, which are then
    // compared as a complete list.
    EXPECT_TRUE(Records().empty()) << testing::PrintToString(Records());
    // An application that ended at an error leaves no mark, whatever its arguments left.
    const Compiled faulty =
        Compile(Op(OP_head, {NamedOp("noSuchOp", {NamedOp("wrap", {Op(OP_memberSet, {ITEM})})}), Int(2)}));
    // The unknown operation still has the children of its first argument encoded, so the member
    // set writes its five words. The head must nevertheless fall back to 31, as those words are no
    // proper result of its argument.
    EXPECT_EQ(faulty.words, "122 Item 126 " + ALL + " 36 126 #2 31");
    // The unknown operation is reported before its arguments are looked at, so its record comes
    // first. "wrap" is reported by Encode and not by EncodeApply because it is visited as a child
    // element of its own, not as the operation of an application.
    EXPECT_EQ(Records(), (std::vector<std::string>{"-5050041 0x99d4b4ce OVRAQuery::EncodeApply [noSuchOp|0|]",
                                                   "-5050040 0x99dc2db0 OVRAQuery::Encode [wrap|0|]"}));
}

TEST_F(EncodeApplyTest, AnIdFramesTheApplicationAsACachedExpression) {
    const Compiled plus = Compile(Op(OP_plus, {UNITS, Int(1)}, "5"));
    // The frame is 136, the id and a length, then the program, then 137 and the id. The length 10
    // is the eight words of the plus and the two that close the frame.
    EXPECT_EQ(plus.words, "136 5 10 123 Units 133 0 126 #1 79 0 137 5");
    OVRAConstantExpression* expression = query->FindExpression(5);
    ASSERT_NE(expression, nullptr);
    // A cell of Units depends on the context in Time and Product but not on the measure, which is
    // given, hence R, R and D.
    EXPECT_EQ(Kinds(*expression->GetDimFlag()), "RRD");
    EXPECT_EQ(Marks(*expression->GetDimFlag()), "!!!");
    EXPECT_TRUE(query->ExpressionsBeingEncoded().empty());

    // The same id again makes no second expression and copies nothing into the first.
    EXPECT_EQ(Compile(Op(OP_currentMember, {PRODUCTS}, "5")).words, "136 5 5 121 Products 12 137 5");
    // The same object is expected, not merely an equal one. The current member compiled on its own
    // has the flags "URU", so an unchanged "RRD" below shows that the second application did not
    // overwrite the first one's flags.
    EXPECT_EQ(query->FindExpression(5), expression);
    EXPECT_EQ(Kinds(*expression->GetDimFlag()), "RRD");

    // Nested under its own id, only the application that made the expression gives it flags.
    Compile(Op(OP_plus, {Op(OP_plus, {Int(1), Int(1)}, "6"), UNITS}, "6"));
    // The inner plus adds two constants and reads no cell, while the outer one reads Units. "RRD"
    // can therefore only come from the outer application, which made the expression before its
    // arguments were encoded.
    EXPECT_EQ(Kinds(*query->FindExpression(6)->GetDimFlag()), "RRD");
    EXPECT_TRUE(query->ExpressionsBeingEncoded().empty());

    // An empty id is 0; an id that is no number is reported and frames nothing.
    EXPECT_EQ(Compile(Op(OP_parent, {TEA}).insert(6, " id=\"\"")).words, "136 0 5 123 Tea 10 137 0");
    EXPECT_TRUE(Records().empty()) << testing::PrintToString(Records());
    const Compiled unreadable = Compile(Op(OP_parent, {TEA}, "x1"));
    EXPECT_EQ(unreadable.words, "123 Tea 10");
    // The program is complete and usable in form, yet the status is cleared: the bad id costs only
    // the cache frame, but it still counts as an error of the request.
    EXPECT_EQ(unreadable.status, 0u);
    EXPECT_EQ(Records(), std::vector<std::string>{"-5050038 0x99d97abc OVRAQuery::EncodeApply [x1|0|]"});

    // An application that stops at an error leaves its frame open but takes its expression
    // off the stack of those being encoded.
    Compile(NamedOp("noSuchOp", {TEA}).insert(6, " id=\"8\""));
    ASSERT_NE(query->FindExpression(8), nullptr);
    EXPECT_TRUE(query->ExpressionsBeingEncoded().empty());
}

TEST_F(EncodeApplyTest, TopAndBottomKeepTheirCachesForTheQuery) {
    // The operation's number doubles as the expression's id, so all five expressions can live in
    // one query without sharing a cache entry.
    for (uint32_t opcode : {OP_topCountSet, OP_topPercentSet, OP_bottomCountSet, OP_bottomSumSet, OP_plus}) {
        const std::string id = std::to_string(opcode);
        Compile(opcode == OP_plus ? Op(OP_plus, {UNITS, Int(1)}, id) : Op(opcode, {TOP, Int(2)}, id));
        OVRAConstantExpression* expression = query->FindExpression(opcode);
        ASSERT_NE(expression, nullptr);
        // Nothing is evaluated in this test, so an empty result is put in by hand. Purging then
        // returns how many entries went: 1 for the plus, 0 for the top and bottom selections.
        expression->Insert(0, OVRACacheResult{});
        EXPECT_EQ(expression->PurgeCacheResult(), opcode == OP_plus ? 1 : 0) << opcode << ": a permanent entry stays";
    }
}

TEST_F(EncodeApplyTest, FlagsOfEachRuleFamily) {
    // Flags follow where an argument is evaluated. Units alone is "RRD". As a filter condition or
    // a summed value it is read once per member of the Item set, so Product is supplied by the set
    // and the result is "RDD". As the count of a head it is read outside the set and Product stays
    // R. For a generate, the mark comes from the generated set of measures, not from the set
    // iterated over.
    const struct {
        std::string request;
        std::string kinds, marks;
    } cases[] = {
        {Op(OP_currentMember, {PRODUCTS}), "URU", "!P!"},
        {Op(OP_set), "DDD", "!!!"},
        {Op(OP_set, {TEA}), "DDD", "!P!"},
        {Op(OP_tuple, {TEA, UNITS}), "UDD", "!PP"},
        {Op(OP_crossJoinSet, {Op(OP_set, {TEA}), Op(OP_set, {UNITS})}), "DDD", "!PP"},
        {Op(OP_unionSet, {Op(OP_set, {TEA}), Op(OP_childrenSet, {UNITS})}), "DDD", "!P!"},
        // A filter of a set that fixes Product depends on the other dimensions its condition reads.
        {Op(OP_filterSet, {Op(OP_memberSet, {ITEM}), UNITS}), "RDD", "!P!"},
        {Op(OP_sum, {Op(OP_memberSet, {ITEM}), UNITS}), "RDD", "!P!"},
        {Op(OP_count, {Op(OP_memberSet, {ITEM}), Int(1)}), "DDD", "!P!"},
        {Op(OP_generateSet, {Op(OP_memberSet, {ITEM}), Op(OP_set, {UNITS})}), "DDD", "!!P"},
        {Op(OP_head, {Op(OP_memberSet, {ITEM}), UNITS}), "RRD", "!P!"},
        {Op(OP_descendantSet, {DRINKS, ITEM}), "DDD", "!P!"},
        {Op(OP_rank, {Op(OP_tuple, {TEA}), TOP}), "UDU", "!P!"},
        {Op(OP_parallelPeriod, {ITEM, Int(1), TEA}), "RRR", "!P!"},
        {Op(OP_plus, {UNITS, Int(1)}), "RRD", "!!!"},
        {Op(OP_parent, {TEA}), "UDU", "!P!"},
    };
    for (const auto& c : cases) {
        // Puts unrelated words and flags ahead of the case, so that a rule which looked at the
        // start of the program, or at leftovers of an earlier expression, would give a different
        // result.
        Compile(Op(OP_distinctSet, {Op(OP_set, {Op(OP_memberSet, {ITEM})})}));  // other words around
        // Inserts the id behind the element name, so the table can list plain applications.
        // Without an id there would be no cached expression to read the flags from.
        const Compiled compiled = Compile(c.request.substr(0, 6) + " id=\"3\"" + c.request.substr(6));
        ASSERT_NE(query->FindExpression(3), nullptr) << c.request;
        EXPECT_EQ(Kinds(*query->FindExpression(3)->GetDimFlag()), c.kinds) << c.request;
        EXPECT_EQ(Marks(*query->FindExpression(3)->GetDimFlag()), c.marks) << c.request;
        EXPECT_EQ(Kinds(*compiled.flags), c.kinds) << "the caller's map is the application's flags";
        // Every case uses id 3, and an existing expression keeps the flags of the application that
        // made it.
        FreshQuery();
    }
}

TEST_F(EncodeApplyTest, BlocksRecordTheirFlagsAtTheirFirstWord) {
    const Compiled filter = Compile(Op(OP_filterSet, {Op(OP_memberSet, {ITEM}), UNITS}));
    // 122 Item 126 all 36 42 L | 123 Units 133 0 140
    ASSERT_EQ(filter.words, "122 Item 126 " + ALL + " 36 42 5 123 Units 133 0 140");
    // The block's first word follows "122 Item 126 all 36 42 5", seven words at offsets 0 to 6.
    // The layout is asserted first so that a change in it fails there and not as a puzzling
    // missing entry here.
    ASSERT_NE(query->FindExpressionMapEntry(filter.start + 7), nullptr);
    // These are the flags of the condition by itself. The filter as a whole is "RDD", since its
    // set supplies Product.
    EXPECT_EQ(Kinds(*query->FindExpressionMapEntry(filter.start + 7)), "RRD");

    const Compiled sum = Compile(Op(OP_sum, {Op(OP_memberSet, {ITEM}), UNITS}));
    // 135 L | 122 Item 126 all 36 140 73 0 L | 123 Units 133 0 140
    ASSERT_NE(query->FindExpressionMapEntry(sum.start + 2), nullptr);
    EXPECT_EQ(Kinds(*query->FindExpressionMapEntry(sum.start + 2)), "DDD") << "the set's flags";
    ASSERT_NE(query->FindExpressionMapEntry(sum.start + 11), nullptr);
    EXPECT_EQ(Kinds(*query->FindExpressionMapEntry(sum.start + 11)), "RRD") << "the value's flags";

    // A block that reads the current cell records nothing.
    const Compiled avg = Compile(Op(OP_avg, {TOP}));
    EXPECT_EQ(avg.words, "135 3 51 0 140 67 0 3 132 0 140");
    EXPECT_EQ(query->FindExpressionMapEntry(avg.start + 9), nullptr);
}

TEST_F(EncodeApplyTest, FlagsByHierarchyHaveOneEntryPerHierarchy) {
    // Has to be set before the first Compile(), which builds the flag map from the query's answer.
    query->byHierarchies = 1;
    // Calendar, Products, Brands and the measures' hierarchy.
    const Compiled current = Compile(Op(OP_currentMember, {PRODUCTS}, "1"));
    EXPECT_EQ(Kinds(*query->FindExpression(1)->GetDimFlag()), "URUU");
    const Compiled tuple = Compile(Op(OP_tuple, {TEA, ACME}, "2"));
    EXPECT_EQ(tuple.words, "136 2 8 123 Tea 123 Acme 29 2 137 2");
    // With flags by dimension Tea and Acme would fall into the same Product entry. Here each fixes
    // its own hierarchy, and only Calendar and the measures' hierarchy stay open.
    EXPECT_EQ(Kinds(*query->FindExpression(2)->GetDimFlag()), "UDDU");
    EXPECT_EQ(Marks(*query->FindExpression(2)->GetDimFlag()), "!PP!");
    EXPECT_TRUE(Records().empty()) << "two hierarchies of one dimension are allowed";
}

//! A change of a valid request and the one record it leaves.
struct ErrorCase {
    std::string request;
    // Compared as a whole list, so both the order of the records and the absence of further ones
    // are part of the expectation.
    std::vector<std::string> records;
    // The result kinds the caller accepts. One case narrows it to 0x40, so that a value is refused
    // at the outermost application and not as an argument.
    uint32_t mask = 0x1DE;
    bool ownReport = true;  //!< the application's own report, which clears the status word
};

TEST_F(EncodeApplyTest, ArgumentErrorsAreReportedAndEncodingGoesOn) {
    // The reports quote the operation by its element name, so the names are looked up the same way
    // Op() does and stay in step with the table.
    const std::string PARENT = word(static_cast<uint32_t>(GetOpcodeElementId(OP_parent)));
    const std::string QUAL = word(static_cast<uint32_t>(GetOpcodeElementId(OP_qualhierarchy)));
    const std::string EXPRESSION = word(OVRAStr::ExpressionOpElement);
    const std::string COALESCE = word(static_cast<uint32_t>(GetOpcodeElementId(OP_coalesceEmpty)));
    // In the reports about a wrong number of arguments (-5050062), the number in the brackets is
    // how many were given: 0 and 2 for a parent that takes one, 1 for a coalesceEmpty that needs
    // at least two.
    const ErrorCase cases[] = {
        {NamedOp("noSuchOp", {TEA}), {"-5050041 0x99d4b4ce OVRAQuery::EncodeApply [noSuchOp|0|]"}},
        // the children of the first argument are encoded for their own errors; an operation
        // name among them passes once an error is recorded
        {NamedOp("noSuchOp", {Op(OP_parent, {"<Bogus/>"})}),
         {"-5050041 0x99d4b4ce OVRAQuery::EncodeApply [noSuchOp|0|]", "-5050040 0x99dc2db0 OVRAQuery::Encode [Bogus|0|]"}},
        {Op(OP_parent), {"-5050062 0x99d22b97 OVRAQuery::EncodeApply [" + PARENT + "|0|]"}},
        {Op(OP_parent, {TEA, TEA}), {"-5050062 0x99d22b97 OVRAQuery::EncodeApply [" + PARENT + "|2|]"}},
        {Op(OP_coalesceEmpty, {UNITS}), {"-5050062 0x99d22b97 OVRAQuery::EncodeApply [" + COALESCE + "|1|]"}},
        {Op(OP_qualhierarchy), {"-5050042 0x99d7da44 OVRAQuery::EncodeApply [" + QUAL + "|0|]"}},
        {Op(OP_descendantSet, {DRINKS, ITEM, TEA}), {"-5050007 0x99d12472 OVRAQuery::EncodeApply [|0|]"}},
        {Op(OP_descendantSet, {DRINKS, ITEM, Str("sideways")}),
         {"-5050104 0x99d73915 OVRAQuery::EncodeApply [sideways|0|]"}},
        {Op(OP_namedSet, {Int(1)}), {"-5050030 0x99dc98bf OVRAQuery::Encode() [|0|]"}},
        {Op(OP_namedSet, {Str("Nope")}), {"-5050031 0x99da62c6 OVRAQuery::EncodeNamedSet() [Nope|0|]"}, 0x1DE, false},
        {Op(OP_propertyValue, {Item(OVRAStr::MemberKindWord, "[Product].[Colour]")}),
         {"-5050038 0x99d97abc OVRAQuery::EncodeApply [" + word(OVRAStr::MemberKindWord) + "|0|]"}},
        {Op(OP_propertyValue, {Item(OVRAStr::PropertyKindWord, "[Product].[Nothing]")}),
         {"-5050084 0x99db6b2a OVRAConnection::ParsePropertyName [[Product].[Nothing]|0|]"}},
        {Op(OP_expression, {Int(1)}), {"-5050066 0x99df692d OVRAQuery::EncodeApply [|0|]"}},
        {Op(OP_expression, {Str("x")}), {"-5050042 0x99d7da44 OVRAQuery::EncodeApply [" + EXPRESSION + "|0|]"}},
        // coalesceEmpty gives a value, which cannot stand where a set is needed
        {Op(OP_coalesceEmpty, {UNITS, PRICE}), {"-5050063 0x99d13162 OVRAQuery::Encode [" + COALESCE + "|0|" + word(OVRAStr::ValueAttr) + "]"}, 0x40, false},
        {Op(OP_crossJoinSet, {Op(OP_coalesceEmpty, {UNITS, PRICE})}),
         {"-5050063 0x99d13162 OVRAQuery::Encode [" + COALESCE + "|0|" + word(OVRAStr::ValueAttr) + "]"}, 0x1DE, false},
    };
    for (const ErrorCase& c : cases) {
        const Compiled compiled = Compile(c.request, c.mask);
        EXPECT_EQ(Records(), c.records) << c.request;
        // For the other cases the status is deliberately left unchecked; they are reported by the
        // named-set lookup or by the check of the result's kind.
        if (c.ownReport) {
            EXPECT_EQ(compiled.status, 0u) << c.request;
        }
        FreshQuery();
    }
    // While the arguments are encoded the operation element is on the element path.
    Compile(Op(OP_parent, {encodetest::ciWord("nonsense", "x")}));
    ASSERT_EQ(query->GetMessageRecords().size(), 1u);
    // In the document the operation element is an empty sibling in front of the arguments, but in
    // the context it stands between the apply element and the faulty argument. The path so tells
    // which operation the argument belonged to.
    EXPECT_EQ(query->GetMessageRecords()[0].context.toUtf8(),
              "//" + word(OVRAStr::ApplyElement) + "/" + PARENT + "/" + word(OVRAStr::CubeItemElement));
}

TEST_F(EncodeApplyTest, FaultyApplicationsYieldNothing) {
    // An operation without arguments enough, an unknown one and an unknown property give no
    // kind and write nothing but what their arguments wrote.
    for (const std::string& request :
         {Op(OP_parent), NamedOp("noSuchOp"), Op(OP_propertyValue, {Item(OVRAStr::PropertyKindWord, "Nothing")})}) {
        const Compiled compiled = Compile(request);
        // Compile() starts the kind at 0, so this shows that the encoder assigned no kind. The
        // cases may share a query, because kind, status and start are set anew for each one.
        EXPECT_EQ(compiled.kind, 0u) << request;
        EXPECT_EQ(compiled.words, "") << request;
    }
    // The expression element writes nothing but is reported.
    const Compiled expression = Compile(Op(OP_plus, {Op(OP_expression, {Str("x")}), Int(1)}));
    // The first argument contributes no words, so the plus is written with a single operand. Such
    // a program is incomplete, and the cleared status is what tells the caller.
    EXPECT_EQ(expression.words, "126 #1 79 0");
    EXPECT_EQ(expression.status, 0u);
}

TEST_F(EncodeApplyTest, TimeFunctionsWithoutATimeDimensionAreReported) {
    // A second cube on the same connection with no time dimension. The fixture's own cube has one,
    // so there the default time member could be found.
    MemCube* plain = connection.AddCube("Catalog", "Schema", "Plain");
    FreshQuery(plain);  // the measure is declared while a query of its own cube is current
    MemBuilder(plain).AddMeasure("Count");
    for (uint32_t opcode : {OP_yTD, OP_lastPeriods, OP_parallelPeriod, OP_openingPeriod, OP_periodsToDate}) {
        FreshQuery(plain);
        // lastPeriods needs its count, or it would be refused for its number of arguments before
        // the current time member is looked for. The other operations may leave out every
        // argument.
        Compile(opcode == OP_lastPeriods ? Op(opcode, {Int(1)}) : Op(opcode));
        ASSERT_FALSE(Records().empty()) << opcode;
        // Only the first record is pinned. Encoding goes on after the failed lookup, and what else
        // it may report is left open.
        EXPECT_EQ(Records().front(), "-5050049 0x99d4b3f7 OVRAQuery::CurrentTimeMember [|0|]");
    }
}

TEST_F(EncodeApplyTest, TheAdapterSeesEachApplicationThatPassedItsCount) {
    Compile(Op(OP_plus, {Op(OP_ordinal, {ITEM}), Op(OP_parent), Int(1)}));
    Compile(Op(OP_plus, {Op(OP_ordinal, {ITEM}), Op(OP_count, {Op(OP_parent)})}));
    // An application is shown before its arguments, so plus precedes ordinal. The first request
    // adds nothing at all: its plus is refused, and then only the children of its first argument
    // are visited, not the ordinal application itself.
    EXPECT_EQ(query->analysed, (std::vector<uint32_t>{OP_plus, OP_ordinal, OP_count}))
        << "the first plus has three arguments; parent none";
}

TEST_F(EncodeApplyTest, ArithmeticOverMeasuresKeepsTheNonArithmeticMarkClear) {
    // The mark depends on the operation and not just on the measures: toUpper of a plain string
    // sets it, while "is" on two measures leaves it clear.
    const struct {
        std::string request;
        uint32_t mark;
    } cases[] = {
        {Op(OP_plus, {UNITS, PRICE}), 0},       {Op(OP_times, {UNITS, Int(2)}), 0},
        {Op(OP_divide, {UNITS, PRICE}), 0},     {Op(OP_sqrt, {UNITS}), 0},
        {Op(OP_power, {UNITS, Int(2)}), 0},     {Op(OP_is, {UNITS, PRICE}), 0},
        {Op(OP_isEmpty, {UNITS}), 1},           {Op(OP_eq, {UNITS, PRICE}), 1},
        {Op(OP_concat, {UNITS, PRICE}), 1},     {Op(OP_sum, {Op(OP_set, {UNITS})}), 1},
        {Op(OP_round, {UNITS}), 0},             {Op(OP_toUpper, {Str("a")}), 1},
    };
    for (const auto& c : cases) {
        // The cases share one query and the mark stays set once it is raised, so it must be
        // cleared before each of them.
        query->SetNonArithmeticMark(0);
        Compile(c.request);
        EXPECT_EQ(query->GetNonArithmeticMark(), c.mark) << c.request;
    }
}

TEST_F(EncodeApplyTest, DefaultMemberOfADimensionNamedDirectlyIsReferenced) {
    // A dimension or hierarchy named directly leaves its own push, such as "120 Product", right
    // before operation 13. Reached through Coffee it is "123 Coffee 0", or with an id a frame
    // ending in "137 4", and neither counts as a reference to Product.
    const struct {
        std::string request;
        bool referenced;
    } cases[] = {
        {Op(OP_defaultMember, {PRODUCT}), true},
        {Op(OP_defaultMember, {PRODUCTS}), true},
        {Op(OP_defaultMember, {Op(OP_dimension, {COFFEE})}), false},
        {Op(OP_defaultMember, {Op(OP_dimension, {COFFEE}, "4")}), false},
    };
    for (const auto& c : cases) {
        // References are remembered by the query, so a case that expects none needs one in which
        // no earlier case has left any.
        FreshQuery();
        Compile(c.request);
        EXPECT_EQ(query->IsDimensionReferenced(product) != 0, c.referenced) << c.request;
        EXPECT_TRUE(Records().empty()) << c.request;
    }
    Compile(Op(OP_defaultMember, {MEASURES}));
    EXPECT_EQ(query->IsDimensionReferenced(measures), 0) << "never the measures";
    // A dimension that resolves to nothing leaves the program short: nothing is read before it.
    FreshQuery();
    // The query is new and the unresolved name adds no push, so operation 13 has no operand words
    // before it to look back at.
    Compile(Op(OP_defaultMember, {Item(OVRAStr::DimensionKindWord, "[NoSuchDim]")}));
    EXPECT_EQ(query->IsDimensionReferenced(product), 0);
}

}  // namespace
