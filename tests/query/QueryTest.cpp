// The query object: what it takes from its connection and the configuration when it is
// made, the request options it keeps, its program words and query elements, the
// evaluation context, cancel and close.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/OVRAAliasTable.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "host/HXException.h"
#include "query/QueryFixtures.h"
#include "support/RaisedError.h"

using namespace querytest;

namespace {

//! A parsed document from XML text.
BRNIDOM_Document parse(const std::string& xml) {
    // The check on the parse result is an EXPECT, so text that is not well-formed marks the test
    // as failed with the parser's own message, and the function still returns whatever document
    // the parser has.
    BRNIDOM_Parser parser;
    EXPECT_NE(parser.parse(xml.data(), xml.size()), 0) << parser.getErrorText().toUtf8();
    return parser.getDocument();
}

//! An option element of a request.
std::string option(uint32_t nameId, const std::string& value) {
    // The value goes into the attribute as it stands, with no escaping. A value holding a double
    // quote, an ampersand or a less-than sign would therefore break the XML and fail in parse
    // rather than in the query.
    return "<" + word(nameId) + " " + word(OVRAStr::ValueAttr) + "=\"" + value + "\"/>";
}

// The connection belongs to the fixture and each query is local to a test body, so a query is gone
// before the connection whose address it keeps.
class Query : public ::testing::Test {
protected:
    TestConnection connection;
};

}  // namespace

// --- construction and the connection -----------------------------------------------------------------

TEST_F(Query, ANewQueryIsCurrentWithProgramWordZeroAndItsOwnAliasTable) {
    // A text is set beforehand so that the later check for an empty one proves that making the
    // query cleared it. Without this line the check could pass on a text that was never there.
    connection.SetCurrentRequestText("Catalogs");
    auto query = makeQuery(connection);
    EXPECT_EQ(connection.GetQuery(), query.get());
    EXPECT_TRUE(connection.GetCurrentRequestText().empty()) << "member errors of a query carry no request type";
    ASSERT_EQ(query->GetProgram().Size(), 1u);
    EXPECT_EQ(query->GetProgram()[0], 0u);
    // Word 0 is already in place, so the first word added lands at index 1 and the size goes from
    // 1 to 2. Index 1 is thus past the end in a fresh program, which the test of the evaluation
    // entry points relies on.
    query->AddCode(122);
    ASSERT_EQ(query->GetProgram().Size(), 2u);
    EXPECT_EQ(query->GetProgram()[1], 122u);
    ASSERT_NE(query->GetAliasTable(), nullptr);
    EXPECT_EQ(query->GetAliasTable()->Connection(), &connection);
    EXPECT_EQ(query->Connection(), &connection);
    EXPECT_EQ(query->HasErrors(), 0);
    EXPECT_EQ(query->GetCube(), nullptr);
    EXPECT_TRUE(query->GetRequest().isNull());
    EXPECT_EQ(query->GetTextNullOrder(), 0u);
    EXPECT_EQ(query->GetNullPropagationMode(), 1);
    EXPECT_EQ(query->InvalidMemberSeen(), 0u);
}

// Making a query puts it in place of the connection's current one. Closing or destroying a query
// clears that place only if it still holds this same query, so an older query can go at any time
// without disturbing a newer one.
TEST_F(Query, CloseDetachesOnlyTheCurrentQueryAndDestructionDoesTheSame) {
    auto first = makeQuery(connection);
    auto second = makeQuery(connection);
    ASSERT_EQ(connection.GetQuery(), second.get());
    first->Close();
    EXPECT_EQ(connection.GetQuery(), second.get()) << "a query that is no longer current changes nothing";
    // This query has been closed before, so its destructor runs after Close and must still leave
    // the second query current.
    first.reset();
    EXPECT_EQ(connection.GetQuery(), second.get());
    second->Close();
    EXPECT_EQ(connection.GetQuery(), nullptr);

    // The third query is destroyed without a call of Close, so here the destructor alone has to
    // detach it. Otherwise the connection would keep a pointer to a destroyed object.
    auto third = makeQuery(connection);
    third.reset();
    EXPECT_EQ(connection.GetQuery(), nullptr) << "a destroyed query must not stay current";
}

// Each case makes a new query under its own configuration and reads the limits back through the
// getters. Values that cannot be used fall back to a default without raising anything.
TEST_F(Query, ConfigurationIsReadWhenTheQueryIsMade) {
    struct Expected {
        uint32_t memberListLimit;
        int32_t entryLimit;
        int32_t sizeLimit;
        uint32_t depth;
        int32_t aggregateCache;
        int dump;
        int rollups;
    };
    // These keys come from the string table, while MaxAggregateCache and
    // ConvertUnknownRollupsToSum are spelled out in the cases.
    const std::string memberLimit = word(OVRAStr::MemberListLimitKey), entries = word(OVRAStr::ValueCacheEntryLimitKey),
                      size = word(OVRAStr::ValueCacheSizeKey), depth = word(OVRAStr::MaxDepthKey),
                      dump = word(OVRAStr::QueryDumpKey), trueText = word(OVRAStr::TrueText);
    struct Case {
        const char* name;
        // An absent configuration and an empty one are different cases: the member list limit is
        // 1000000 without a host configuration and 60000000 when there is one that does not set
        // it.
        std::optional<Parameters> configuration;  // none: the host has no configuration
        Expected expected;
    };
    // Zero is kept for the entry limit, the size limit and the aggregate cache, but gives the
    // default for the member list limit and the depth; negatives give the default everywhere. The
    // depth must be a whole number, blanks around it allowed: " 31 " gives 31, while "12x", "30.9"
    // and "1e9" give 30. A readable depth is capped, so 100000 becomes 256, but 99999999999 does
    // not fit an integer and gives 30, not 256. The two switches need the exact true word, so
    // "TRUE" and "1" leave them off.
    const std::vector<Case> cases = {
        {"no host configuration", std::nullopt, {1000000, 3, 500, 30, 10, 0, 0}},
        {"nothing configured", Parameters{}, {60000000, 3, 500, 30, 10, 0, 0}},
        {"zeros", Parameters{{memberLimit, "0"}, {entries, "0"}, {size, "0"}, {depth, "0"}, {"MaxAggregateCache", "0"}},
         {60000000, 0, 0, 30, 0, 0, 0}},
        {"negatives", Parameters{{memberLimit, "-5"}, {entries, "-1"}, {size, "-2"}, {depth, "-3"},
                                 {"MaxAggregateCache", "-4"}},
         {60000000, 3, 500, 30, 10, 0, 0}},
        {"values", Parameters{{memberLimit, "250"}, {entries, "7"}, {size, "80"}, {depth, "45"},
                              {"MaxAggregateCache", "4"}, {dump, trueText}, {"ConvertUnknownRollupsToSum", trueText}},
         {250, 7, 80, 45, 4, 1, 1}},
        {"a depth that is not a number", Parameters{{depth, "12x"}}, {60000000, 3, 500, 30, 10, 0, 0}},
        {"a depth without end", Parameters{{depth, "\xE2\x88\x9E"}}, {60000000, 3, 500, 30, 10, 0, 0}},
        {"a depth beyond any integer", Parameters{{depth, "99999999999"}}, {60000000, 3, 500, 30, 10, 0, 0}},
        {"a depth with an exponent", Parameters{{depth, "1e9"}}, {60000000, 3, 500, 30, 10, 0, 0}},
        {"a depth with decimals", Parameters{{depth, "30.9"}}, {60000000, 3, 500, 30, 10, 0, 0}},
        {"a depth between blanks", Parameters{{depth, " 31 "}}, {60000000, 3, 500, 31, 10, 0, 0}},
        {"the greatest depth allowed", Parameters{{depth, "256"}}, {60000000, 3, 500, 256, 10, 0, 0}},
        {"a depth beyond the stack's room", Parameters{{depth, "100000"}}, {60000000, 3, 500, 256, 10, 0, 0}},
        {"booleans other than the true word", Parameters{{dump, "TRUE"}, {"ConvertUnknownRollupsToSum", "1"}},
         {60000000, 3, 500, 30, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the query and inside the loop, the configuration is in place when the
        // query is made, outlives it, and ends with the round, so one case does not pass its
        // values on to the next.
        std::optional<ScopedConfiguration> installed;
        if (c.configuration) installed.emplace(*c.configuration);
        auto query = makeQuery(connection);
        EXPECT_EQ(query->GetSetSizeLimit(), c.expected.memberListLimit);
        EXPECT_EQ(query->GetValueCacheEntryLimit(), c.expected.entryLimit);
        EXPECT_EQ(query->GetValueCacheSizeLimit(), c.expected.sizeLimit);
        EXPECT_EQ(query->GetMaxEvaluationDepth(), c.expected.depth);
        EXPECT_EQ(query->GetMaxAggregateCache(), c.expected.aggregateCache);
        EXPECT_EQ(query->IsQueryDumpOn(), c.expected.dump);
        EXPECT_EQ(query->GetConvertUnknownRollupsToSum(), c.expected.rollups);
    }
}

// The query keeps one user locale. Reading a request that names a locale replaces it and also
// changes the run locale of the connection; a request that names none changes neither the earlier
// value nor raises an error.
TEST_F(Query, TheUserLocaleIsTheLastOneARequestNamedAndTheRunLocaleFollowsIt) {
    auto query = makeQuery(connection);
    // The option sits inside the container that declares the default namespace, so it belongs to
    // that namespace too, as XML scoping has it.
    const auto request = [](const std::string& locale) {
        return parse("<Request><" + word(OVRAStr::LocaleContainerElement) + " xmlns=\"" +
                     word(OVRAStr::LocaleNamespace) + "\">" + option(OVRAStr::UserLocaleElement, locale) + "</" +
                     word(OVRAStr::LocaleContainerElement) + "></Request>");
    };
    BRNIDOM_Document french = request("fr_FR");
    query->ReadUserLocale(french);
    BRNIDOM_Document german = request("de_DE");
    query->ReadUserLocale(german);
    EXPECT_EQ(query->GetUserLocale(), "de_DE");
    // The run locale is read from the connection, not from the query, which shows that the query
    // passed its locale on.
    I18NLocale runLocale;
    connection.GetRunLocale(runLocale);
    EXPECT_EQ(runLocale.getName(), "de_DE");

    BRNIDOM_Document without = parse("<Request/>");
    query->ReadUserLocale(without);
    EXPECT_EQ(query->GetUserLocale(), "de_DE") << "a request without a locale keeps the earlier one";
}

// By code units "Banana" would come first, since B is 0x42 and a is 0x61, and both signs below
// would be reversed. Only the sign of the answer is checked, so callers should not depend on its
// size.
TEST_F(Query, CollateOrdersTextsByTheCollatorNotByCodeUnits) {
    auto query = makeQuery(connection);
    EXPECT_LT(query->Collate("apple", "Banana"), 0);
    EXPECT_GT(query->Collate("Banana", "apple"), 0);
    EXPECT_EQ(query->Collate("same", "same"), 0);
}

TEST_F(Query, DefaultHooks) {
    auto query = makeQuery(connection);
    EXPECT_EQ(query->IsMultiHierPerDimSupportOn(), 0);
    // A null pointer with a count of 1 is accepted here: the default answers 0 without needing any
    // tuple to look at.
    EXPECT_EQ(query->AreAllTuplesNull(nullptr, 1), 0);
    EXPECT_EQ(query->ProviderDefaultSortIsChildrenOrder(), 1);
    EXPECT_EQ(query->HasCache(), 0);
    EXPECT_EQ(query->CacheProjectedEdges(), 0);
    EXPECT_EQ(query->CacheEdgeSetForCellEval(), 0);
    EXPECT_EQ(query->HasZeroCheck(), 0);
    EXPECT_EQ(query->HasSingleZeroCheck(), 0);
    EXPECT_EQ(query->ShortCut(), 1);
    EXPECT_TRUE(query->GetExplicitMemberCache().empty());
    // The node is null, and the call still ends in the internal error that carries the operation's
    // name, so the refusal does not depend on what the request holds.
    BRNIDOM_Node request;
    EXPECT_EQ(InternalErrorOf([&] { query->ProviderSetQuery(request); }), "OVRAQuery::ProviderSetQuery")
        << "an adapter that reads requests itself must say how";
}

// --- request options ----------------------------------------------------------------------------------------

TEST_F(Query, RequestOptionsAreAppliedInOrderFromTheSecondChildOn) {
    struct Expected {
        uint32_t textNullOrder;
        int nullPropagation;
        int invalidAsNull;
        int adapterFlag;
        size_t errors;
    };
    // The words for the comparison order are taken from the string table, so the cases follow the
    // table if its spelling changes.
    const std::string on = word(OVRAStr::ComparisonOnWord), off = word(OVRAStr::ComparisonOffWord);
    const auto order = [](const std::string& value) { return option(OVRAStr::ComparisonOption, value); };
    const auto nulls = [](const std::string& value) { return option(OVRAStr::NullPropagationOption, value); };
    struct Case {
        const char* name;
        std::string firstChild;
        std::string options;
        Expected expected;
    };
    const std::string queryElement = "<Query/>";
    // Options are applied from left to right and a later one overwrites an earlier one: on
    // followed by off ends at 0. An unknown value is reported and skipped, so on followed by
    // "Sideways" stays at 1 with one error. A wrong value for invalid members as null is
    // different: "yes" leaves the setting at 0 and reports nothing.
    const std::vector<Case> cases = {
        {"no options", queryElement, "", {0, 1, 0, 0, 0}},
        {"text after the null", queryElement, order(on), {1, 1, 0, 0, 0}},
        {"the last occurrence wins", queryElement, order(on) + order(off), {0, 1, 0, 0, 0}},
        {"an unknown order keeps the value and is an error", queryElement, order(on) + order("Sideways"),
         {1, 1, 0, 0, 1}},
        {"the order words are exact", queryElement, order(on + " "), {0, 1, 0, 0, 1}},
        {"the first child element is never an option", order(on), "<!-- a comment -->", {0, 1, 0, 0, 0}},
        {"null propagation off", queryElement, nulls(word(OVRAStr::NullPropagationWordA)), {0, 0, 0, 0, 0}},
        {"null propagation for expressions", queryElement, nulls(word(OVRAStr::NullPropagationWordC)),
         {0, 2, 0, 0, 0}},
        {"null propagation back on", queryElement,
         nulls(word(OVRAStr::NullPropagationWordC)) + nulls(word(OVRAStr::NullPropagationWordB)), {0, 1, 0, 0, 0}},
        {"an unknown null propagation", queryElement, nulls("Sometimes"), {0, 1, 0, 0, 1}},
        {"invalid members as null", queryElement, option(OVRAStr::InvalidMemberAsNullOption, word(OVRAStr::TrueWord)),
         {0, 1, 1, 0, 0}},
        {"invalid members as null needs the true word", queryElement,
         option(OVRAStr::InvalidMemberAsNullOption, "yes"), {0, 1, 0, 0, 0}},
        {"the adapter flag whatever its value", queryElement, "<" + word(OVRAStr::AdapterFlagOption) + "/>",
         {0, 1, 0, 1, 0}},
        {"elements that are no option", queryElement, "<Unrelated value=\"x\"/>" + order(on), {1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto query = makeQuery(connection);
        // With buffering on, an unknown value becomes a message record and reading goes on, so the
        // settings and the number of errors can be checked together. Without it the first unknown
        // value would leave ReadOptions by an exception.
        query->SetBufferError(1);
        // Blanks stand before the first child element and text after it, so the rule about the
        // first child must count elements and not nodes. If the leading blanks counted as the
        // first child, the case with order(on) in that place would give 1 instead of the expected
        // 0.
        BRNIDOM_Document request = parse("<Execute>\n  " + c.firstChild + "text" + c.options + "</Execute>");
        query->ReadOptions(request.getDocumentElement());
        EXPECT_EQ(query->GetTextNullOrder(), c.expected.textNullOrder);
        EXPECT_EQ(query->GetNullPropagationMode(), c.expected.nullPropagation);
        EXPECT_EQ(query->InvalidMemberAsNull(), c.expected.invalidAsNull);
        EXPECT_EQ(query->GetAdapterFlag(), c.expected.adapterFlag);
        // The number of records has to be asserted first, because the loop below would pass unseen
        // on an empty list.
        ASSERT_EQ(query->GetMessageRecords().size(), c.expected.errors);
        for (const auto& record : query->GetMessageRecords()) {
            EXPECT_EQ(record.code, OVRAMsg::UNKNOWN_OPTION_VALUE_CODE);
            EXPECT_EQ(record.message.getNumber(), OVRAMsg::UnknownOptionValueMsg);
            EXPECT_EQ(record.severity, 1);
        }
    }
}

// Nothing turns buffering on here, so this also shows that a new query raises its errors at once.
// The raised code is the same one that a buffered error puts in its record.
TEST_F(Query, AnUnknownOptionValueIsRaisedWhenErrorsAreNotBuffered) {
    auto query = makeQuery(connection);
    BRNIDOM_Document request = parse("<Execute><Query/>" + option(OVRAStr::ComparisonOption, "Sideways") + "</Execute>");
    auto e = RaisedException<HXException>([&] { query->ReadOptions(request.getDocumentElement()); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getErrorCode(), OVRAMsg::UNKNOWN_OPTION_VALUE_CODE);
}

// --- query elements --------------------------------------------------------------------------------

TEST_F(Query, QueryElementsAreAppendedWithoutSearchAndHeldUntilTheQueryGoes) {
    // The test keeps one reference to each element for its whole length, so the counts can still
    // be read after the query has been destroyed.
    BRNSmartPointer<OVRAElement> a(new TestMember());
    BRNSmartPointer<OVRAElement> b(new TestMember());
    {
        // The inner block ends the query's life before the last two checks, which is when it has
        // to let go of its elements.
        auto query = makeQuery(connection);
        EXPECT_EQ(query->AddQueryElement(a), 0u);
        EXPECT_EQ(query->AddQueryElement(b), 1u);
        // The answer is the index of the new entry, not that of the first entry for the same
        // element: a stands at 0 and again at 2. A caller must not take different indexes for
        // different elements.
        EXPECT_EQ(query->AddQueryElement(a), 2u) << "an element already listed is listed again";
        EXPECT_EQ(query->GetQueryElement(0), a);
        EXPECT_EQ(query->GetQueryElement(1), b);
        EXPECT_EQ(query->GetQueryElement(2), a);
        EXPECT_TRUE(query->GetQueryElement(3).isNull()) << "the index equal to the size";
        // The greatest 32-bit index would wrap to 0 if the bounds check added 1 to it, so it is
        // tried next to the index just past the end.
        EXPECT_TRUE(query->GetQueryElement(0xFFFFFFFFu).isNull());
        // One reference is the test's own and the other two are the two entries for a, so each
        // entry holds its element separately.
        EXPECT_EQ(a->getReferenceCount(), 3u);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
}

// --- evaluation context -------------------------------------------------------------------------------------

TEST_F(Query, TheDomainStackPopsFromTheTopAndRefusesToPopBeyondItsBottom) {
    auto query = makeQuery(connection);
    BRNSmartPointer<OVRAMember> m1(new TestMember()), m2(new TestMember()), m3(new TestMember());
    // The order of the pushes matters below: m1 is the bottom and m3 the top, so popping two of
    // the three leaves m1 alone.
    query->PushQueryDomain(m1);
    query->PushQueryDomain(m2);
    query->PushQueryDomain(m3);
    query->PopQueryDomains(0);
    EXPECT_EQ(query->GetDomainStack().size(), 3u);
    query->PopQueryDomains(2);
    ASSERT_EQ(query->GetDomainStack().size(), 1u);
    EXPECT_EQ(query->GetDomainStack()[0], m1);
    EXPECT_EQ(m3->getReferenceCount(), 1u) << "a popped member is released";

    // One member is left and two are asked for. The count has to be compared with the size before
    // anything is removed, otherwise the failed call would leave the stack shorter than it was.
    auto e = RaisedException<HXException>([&] { query->PopQueryDomains(2); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(query->GetDomainStack().size(), 1u) << "a refused pop removes nothing";
    // Popping exactly as many as there are is allowed and leaves an empty stack; only a greater
    // count is refused.
    query->PopQueryDomains(1);
    EXPECT_TRUE(query->GetDomainStack().empty());
}

TEST_F(Query, DomainStackHasTagLooksAtTheTopMembersOnly) {
    auto query = makeQuery(connection);
    // Asking about no members is valid even on an empty stack and answers 0.
    EXPECT_EQ(query->DomainStackHasTag(0), 0);
    query->PushQueryDomain(new TestMember(5));  // bottom, tagged
    query->PushQueryDomain(new TestMember(0));
    query->PushQueryDomain(new TestMember(0));  // top
    // Only the bottom member is tagged, so the answer stays 0 for the top one or two and turns to
    // 1 when all three are looked at.
    const std::vector<std::pair<unsigned, int>> cases = {{0, 0}, {1, 0}, {2, 0}, {3, 1}};
    for (const auto& [n, expected] : cases) EXPECT_EQ(query->DomainStackHasTag(n), expected) << "top " << n;

    // Four members are asked for while three are on the stack. The count is not cut down to the
    // size but refused with the same internal error as a pop that goes too far.
    auto e = RaisedException<HXException>([&] { query->DomainStackHasTag(4); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
}

// --- evaluation entry points ------------------------------------------------------------------------------------

// (EvaluateSet answers a set, which nothing can hold before sets exist.)
TEST_F(Query, EvaluationEntryPointsRefuseWhatTheyCannotRunUnlessAStandInAnswersThem) {
    auto query = makeQuery(connection);
    const struct {
        const char* operation;
        std::function<void(OVRAQuery&)> call;
    } cases[] = {
        // A fresh program holds word 0 alone; a query without a cube has no cells.
        {"OVRAQuery::Evaluate: past the end of the program", [](OVRAQuery& q) { q.EvaluateResult(1, 0); }},
        {"OVRAQuery::GetDimensionList", [](OVRAQuery& q) { q.Query(0); }},
    };
    // Each refusal is recognised by its operation text as well as its code, since both calls raise
    // the same internal error code. For Query the text names GetDimensionList, so the error comes
    // from a step further down than the call made here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        const Raised raisedBy = RaisedBy([&] { c.call(*query); });
        EXPECT_EQ(raisedBy.code, OVRAMsg::INTERNAL_ERROR_CODE);
        EXPECT_EQ(raisedBy.operation, c.operation);
    }

    // Answers every evaluation with the connection's null result, standing in for the interpreter.
    class StandIn : public ReaderQuery {
    public:
        using ReaderQuery::ReaderQuery;
        // Both entry points are overridden with the connection's null result, so neither reads the
        // program nor needs a cube.
        BRNSmartPointer<OVRAResult> EvaluateResult(uint64_t, int) override { return Connection()->NullResult(); }
        BRNSmartPointer<OVRAResult> Query(int) override { return Connection()->NullResult(); }
    };
    query.reset();
    StandIn standIn(&connection);
    // The calls go through the base type, so they reach the overrides by virtual dispatch. The
    // arguments are the very ones that raised above, and now both calls answer.
    OVRAQuery& seen = standIn;
    EXPECT_EQ(seen.EvaluateResult(1, 0), connection.NullResult());
    EXPECT_EQ(seen.Query(0), connection.NullResult());
}

// --- cancel ---------------------------------------------------------------------------------------------------

TEST_F(Query, ACancelledQueryRaisesTheHostsCancelAtEveryTestFromThenOn) {
    auto query = makeQuery(connection);
    // A test before the cancel passes silently, which shows that the exceptions further down come
    // from the cancel and not from CheckCancel itself.
    EXPECT_FALSE(RaisedException<HXException>([&] { query->CheckCancel("OVRAQuery::Evaluate"); }));

    // The join puts the cancel before the checks that follow, so the outcome does not depend on
    // how the two threads are timed.
    std::thread host([&] { query->Cancel(); });  // the host cancels from another thread
    host.join();
    EXPECT_NE(query->GetCancelQueryFlag(), 0);
    // The second round shows that raising the cancel does not clear the flag. The operation in the
    // back trace is the text given to CheckCancel, so each caller should pass its own name.
    for (int i = 0; i < 2; ++i) {
        auto e = RaisedException<HXException>([&] { query->CheckCancel("OVRAQuery::Evaluate"); });
        ASSERT_TRUE(e) << "test " << i;
        EXPECT_EQ(e->getErrorCode(), OVRAMsg::CANCEL_CODE);
        ASSERT_EQ(e->GetMessages().getMessages().size(), 1u);
        EXPECT_EQ(e->GetMessages().getMessages()[0].getCatalogue(), "vkapimsgs");
        EXPECT_EQ(e->GetMessages().getMessages()[0].getNumber(), 0xa2d44ff0u);
        EXPECT_EQ(e->getBackTrace().front().operation, "OVRAQuery::Evaluate");
    }
    EXPECT_TRUE(query->GetMessageRecords().empty()) << "a cancel is never recorded";
}
