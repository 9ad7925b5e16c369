// Request errors of a query: recorded while errors are buffered, raised at once as a host
// exception with an error document otherwise; identical repeats folded; warnings beyond
// the connection's warning limit dropped.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/BRNMessage.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"
#include "query/QueryFixtures.h"

using namespace querytest;

namespace {

// The tests need two codes and two message numbers that differ, so that records can be told apart
// and a code can be combined with the other's message.
constexpr long CODE_A = -5050021;
constexpr long CODE_B = -5050029;
constexpr uint32_t MSG_A = 0x99d74591;
constexpr uint32_t MSG_B = 0x99db8aa9;

class QueryErrors : public ::testing::Test {
protected:
    // This connection is made before a test body can install a configuration, so the tests of the
    // warning limit make their own connection afterwards.
    TestConnection connection;
};

}  // namespace

TEST_F(QueryErrors, BufferedReportsAreRecordedAndProcessingGoesOn) {
    auto query = makeQuery(connection);
    query->SetBufferError(0);  // the argument is not read: buffering always goes on
    // The last argument is the severity: 1 is an error and 0 a warning. The operation "Op" is
    // passed with every report, but the record checks below do not look for it.
    EXPECT_FALSE(RaisedException<HXException>([&] { query->QueryError(CODE_A, MSG_A, "Op", "first", 7, "second", 1); }));
    EXPECT_FALSE(RaisedException<HXException>([&] { query->QueryError(CODE_B, MSG_B, "Op", "", 0, "", 0); }));
    // The flag stays set although the report that came last was only a warning.
    EXPECT_EQ(query->HasErrors(), 1);
    // The records are read by index from here on, so a wrong count has to end the test.
    ASSERT_EQ(query->GetMessageRecords().size(), 2u);

    const OVRAQueryMessageRecord& error = query->GetMessageRecords()[0];
    EXPECT_EQ(error.code, CODE_A);
    EXPECT_EQ(error.severity, 1);
    EXPECT_EQ(error.message.getCatalogue(), OVRAMsg::CATALOGUE);
    EXPECT_EQ(error.message.getNumber(), MSG_A);
    EXPECT_EQ(error.category, VOSKI18Nres::getString(OVRAStr::QueryErrorCategoryWord));
    EXPECT_TRUE(error.context.empty()) << "no request element is being compiled";
    EXPECT_EQ(query->GetMessageRecords()[1].severity, 0);
}

TEST_F(QueryErrors, AWarningAloneSetsNoErrorFlag) {
    auto query = makeQuery(connection);
    query->SetBufferError(1);
    // With severity 0 the report is recorded like an error but leaves the flag alone, so HasErrors
    // cannot be used to ask whether there are any records.
    query->QueryError(CODE_A, MSG_A, "Op", "", 0, "", 0);
    EXPECT_EQ(query->HasErrors(), 0);
}

TEST_F(QueryErrors, ParametersKeepTheirPlacesWhenText1IsEmpty) {
    auto query = makeQuery(connection);
    query->SetBufferError(1);
    query->QueryError(CODE_A, MSG_A, "Op", "one", 42, "two", 1);
    query->QueryError(CODE_B, MSG_B, "Op", "", 42, "two", 1);

    const std::vector<BRNMessageParm> withText1{BRNMessageParm("one"), BRNMessageParm(42, BRNMessageParm::INTEGER),
                                                BRNMessageParm("two")};
    // The empty first text still takes its place in the list. Were it left out, 42 would move to
    // %1 and "two" to %2, and the catalogue text would show the wrong values.
    const std::vector<BRNMessageParm> emptyText1{BRNMessageParm(""), BRNMessageParm(42, BRNMessageParm::INTEGER),
                                                 BRNMessageParm("two")};
    EXPECT_EQ(query->GetMessageRecords()[0].message.getParms(), withText1);
    EXPECT_EQ(query->GetMessageRecords()[1].message.getParms(), emptyText1);
    // The catalogue's %2 is the number whatever the first text holds.
    EXPECT_EQ(BRNMessageFile::substitute("%1|%2|%3", query->GetMessageRecords()[1].message.getParms()),
              I18NString("|42|two"));
}

TEST_F(QueryErrors, TheShortFormIsAnErrorOfTheToolkitsCatalogue) {
    auto query = makeQuery(connection);
    query->SetBufferError(1);
    // The call with three arguments must give the same record as the long form with an empty text,
    // the number 0, another empty text and severity 1.
    query->QueryError(CODE_A, MSG_A, "Op");
    const OVRAQueryMessageRecord& record = query->GetMessageRecords().at(0);
    EXPECT_EQ(record.severity, 1);
    EXPECT_EQ(record.message.getCatalogue(), OVRAMsg::CATALOGUE);
    EXPECT_EQ(record.message.getParms(),
              (std::vector<BRNMessageParm>{BRNMessageParm(""), BRNMessageParm(0, BRNMessageParm::INTEGER),
                                           BRNMessageParm("")}));
}

TEST_F(QueryErrors, IdenticalRepeatsFoldIntoTheLastRecordOnlyWhileBuffering) {
    struct Report {
        long code;
        uint32_t message;
        const char* text1;
        int severity;
    };
    struct Case {
        const char* name;
        std::vector<Report> reports;
        std::vector<uint32_t> repeatCounts;  // one per record kept
    };
    // The count holds the repeats after the first report, so three alike leave one record with 2.
    // Code, first text and severity vary here: equal codes without a text and with the same
    // severity fold, even when the message numbers differ. Only the last record is looked at, so
    // A, B, A stays three records.
    const std::vector<Case> cases = {
        {"three alike without texts", {{CODE_A, MSG_A, "", 1}, {CODE_A, MSG_A, "", 1}, {CODE_A, MSG_A, "", 1}}, {2}},
        {"a text keeps them apart", {{CODE_A, MSG_A, "x", 1}, {CODE_A, MSG_A, "x", 1}, {CODE_A, MSG_A, "x", 1}},
         {0, 0, 0}},
        {"a warning and an error", {{CODE_A, MSG_A, "", 0}, {CODE_A, MSG_A, "", 1}}, {0, 0}},
        {"the message number is not compared", {{CODE_A, MSG_A, "", 1}, {CODE_A, MSG_B, "", 1}}, {1}},
        {"only the last record counts up", {{CODE_A, MSG_A, "", 1}, {CODE_B, MSG_B, "", 1}, {CODE_A, MSG_A, "", 1}},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto query = makeQuery(connection);
        query->SetBufferError(1);
        // The number is 0 and the second text empty in every report, so neither can be what keeps
        // two records apart.
        for (const Report& r : c.reports) query->QueryError(r.code, r.message, "Op", r.text1, 0, "", r.severity);
        std::vector<uint32_t> counts;
        for (const auto& record : query->GetMessageRecords()) counts.push_back(record.repeatCount);
        EXPECT_EQ(counts, c.repeatCounts);
    }
}

TEST_F(QueryErrors, WithoutBufferingEveryReportIsRaisedAndNothingFolds) {
    auto query = makeQuery(connection);
    // The same report is made twice. While buffering it would have left one record with a repeat
    // count of 1; here each call raises and adds a record of its own.
    for (int i = 0; i < 2; ++i) {
        auto e = RaisedException<HXException>([&] { query->QueryError(CODE_A, MSG_A, "Op"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->getErrorCode(), CODE_A);
    }
    // The exceptions do not prevent the recording: each report is stored although its call never
    // returned normally.
    EXPECT_EQ(query->GetMessageRecords().size(), 2u);
}

TEST_F(QueryErrors, ARaisedReportCarriesTheMessageOfItsRecordAndTheOperation) {
    // Without a first text the number is the first parameter, in the exception as in the record.
    for (const char* text1 : {"edge", ""}) {
        SCOPED_TRACE(std::string("text1 '") + text1 + "'");
        auto query = makeQuery(connection);
        auto e = RaisedException<HXException>([&] { query->QueryError(CODE_A, MSG_A, "Op", text1, 3, "", 1); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->getErrorCode(), CODE_A);
        ASSERT_EQ(e->GetMessages().getMessages().size(), 1u);
        // The record can be read after the throw because it is stored in the query, and the
        // reference stays good since nothing more is reported in this round.
        const BRNMessage& record = query->GetMessageRecords().at(0).message;
        EXPECT_EQ(e->GetMessages().getMessages()[0], record);
        EXPECT_EQ(e->getMessageText().toUtf8(), record.format().toUtf8());
        // Calling front() on an empty trace would be undefined, so the test stops here if there is
        // none.
        ASSERT_FALSE(e->getBackTrace().empty());
        // The first entry names the method that throws, not the "Op" the caller passed.
        EXPECT_EQ(e->getBackTrace().front().operation, "OVRAQuery::QueryError");
        EXPECT_EQ(e->getBackTrace().front().tag, "BRN_THROW");
    }
}

TEST_F(QueryErrors, AWarningIsRaisedTooWhenNotBufferingWithEveryRecordInItsDocument) {
    auto query = makeQuery(connection);
    query->SetBufferError(1);
    // This error is only recorded. Buffering ends afterwards, so the warning that follows is the
    // first report to be raised.
    query->QueryError(CODE_A, MSG_A, "Op", "", 0, "", 1);
    query->EndBufferError();
    auto e = RaisedException<HXException>([&] { query->QueryError(CODE_B, MSG_B, "Op", "", 0, "", 0); });
    ASSERT_TRUE(e);
    // The exception has the code of the report that triggered it, although the document it carries
    // also lists the earlier and more severe error.
    EXPECT_EQ(e->getErrorCode(), CODE_B);

    const BRNIDOM_Element response = e->GetDOM();
    ASSERT_FALSE(response.isNull());
    std::vector<std::string> codes;
    // The first child of the response is the error list, and the children of that list are the
    // errors, walked here as siblings until a null node.
    for (BRNIDOM_Node n = response.getFirstChild().getFirstChild(); !n.isNull(); n = n.getNextSibling())
        codes.push_back(n.toElement().getAttribute(VOSKI18Nres::getString(OVRAStr::ErrorCodeAttr)).toUtf8());
    // The errors are listed in the order of their reports and not by severity, so the raised one
    // comes last.
    EXPECT_EQ(codes, (std::vector<std::string>{std::to_string(CODE_A), std::to_string(CODE_B)}));
}

TEST_F(QueryErrors, TheErrorDocumentHoldsOneErrorListUnderADetachedResponse) {
    auto query = makeQuery(connection);
    query->SetBufferError(1);
    // The recorded warning makes sure that the list holds more than the raised report, which lets
    // the checks below compare the two entries.
    query->QueryError(CODE_A, MSG_A, "Op", "a name", 0, "", 0);
    query->EndBufferError();
    auto e = RaisedException<HXException>([&] { query->QueryError(OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::UnknownOptionValueMsg, "Op"); });
    ASSERT_TRUE(e);

    const BRNIDOM_Element response = e->GetDOM();
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response.getTagName(), VOSKI18Nres::getString(OVRAStr::ResponseElement));
    EXPECT_TRUE(response.getParentNode().isNull()) << "the response is not placed under the root";
    EXPECT_EQ(response.getOwnerDocument().getDocumentElement().getTagName(), "VOSKQuery");
    // The root has no children at all, so code that walks down from the document element would not
    // find the response; it has to start from what GetDOM returns.
    EXPECT_TRUE(response.getOwnerDocument().getDocumentElement().getFirstChild().isNull());

    const BRNIDOM_Element list = response.getFirstChild().toElement();
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(list.getTagName(), VOSKI18Nres::getString(OVRAStr::ErrorListElement));
    EXPECT_TRUE(list.getNextSibling().isNull());

    const auto attr = [](const BRNIDOM_Node& n, uint32_t id) {
        return n.toElement().getAttribute(VOSKI18Nres::getString(id));
    };
    // The entries follow the order of the reports: the buffered warning first, then the error that
    // was raised.
    const BRNIDOM_Node warning = list.getFirstChild();
    const BRNIDOM_Node error = warning.getNextSibling();
    ASSERT_FALSE(error.isNull());
    EXPECT_TRUE(error.getNextSibling().isNull());
    for (const BRNIDOM_Node& n : {warning, error}) {
        EXPECT_EQ(n.getNodeName(), VOSKI18Nres::getString(OVRAStr::ErrorElement));
        EXPECT_EQ(attr(n, OVRAStr::ErrorCategoryAttr), VOSKI18Nres::getString(OVRAStr::QueryErrorCategoryWord));
        // Only the presence of the attribute is checked. No request element is being compiled, so
        // there is no path to compare it with.
        EXPECT_TRUE(n.toElement().hasAttribute(VOSKI18Nres::getString(OVRAStr::ErrorContextAttr)));
    }
    EXPECT_EQ(attr(warning, OVRAStr::ErrorCodeAttr), std::to_string(CODE_A));
    EXPECT_EQ(attr(warning, OVRAStr::ErrorMessageAttr), query->GetMessageRecords()[0].message.format());
    EXPECT_EQ(attr(error, OVRAStr::ErrorCodeAttr), "-5050007");
    const I18NString text = attr(error, OVRAStr::ErrorMessageAttr);
    // The short form fills in an empty text, 0 and another empty text as parameters, yet the
    // result equals the message formatted without any.
    EXPECT_EQ(text, BRNMessage(OVRAMsg::CATALOGUE, OVRAMsg::UnknownOptionValueMsg).format());
    // Two empty texts would also be equal, so this check makes sure that the catalogue really
    // supplied one.
    EXPECT_FALSE(text.empty());
}

TEST_F(QueryErrors, WarningsBeyondTheLimitAreDroppedAndErrorsNever) {
    struct Case {
        const char* limit;        // the configured "WarningLimit"; null for none
        int warnings;             // distinct warnings reported
        size_t kept;              // warnings recorded
        int reachedAfter;         // ReachedWarningLimit after them
        int reachedAfterOneLess;  // ReachedWarningLimit after one warning less
    };
    // A limit of n keeps n + 1 warnings, and it counts as reached only with the last of these.
    // With limit 2, two warnings leave it unreached, the third is kept and reaches it, and the
    // fourth and fifth are dropped, so five reports leave three records. A negative limit means
    // none.
    const std::vector<Case> cases = {
        {nullptr, 6, 6, 0, 0}, {"-1", 6, 6, 0, 0}, {"-7", 6, 6, 0, 0},  // no limit
        {"0", 1, 1, 1, 0},  // the first warning is kept, and the limit is reached with it
        {"0", 3, 1, 1, 1},  {"2", 2, 2, 0, 0}, {"2", 3, 3, 1, 0}, {"2", 5, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("limit ") + (c.limit ? c.limit : "none") + ", warnings " + std::to_string(c.warnings));
        Parameters parameters;
        if (c.limit) parameters.emplace_back("WarningLimit", c.limit);
        // The configuration is installed before the connection and the query are made and, being
        // declared first, outlives both of them in each round.
        ScopedConfiguration configuration(parameters);
        TestConnection limited;
        auto query = makeQuery(limited);
        query->SetBufferError(1);
        EXPECT_EQ(query->ReachedWarningLimit(), 0);
        for (int i = 0; i < c.warnings; ++i) {
            // Just before the last warning the query has seen one fewer, which is the moment
            // reachedAfterOneLess describes. With limit 2 and three warnings it is still 0 here
            // and becomes 1 after the loop.
            if (i == c.warnings - 1) {
                EXPECT_EQ(query->ReachedWarningLimit(), c.reachedAfterOneLess);
            }
            // Text and number differ in each round, so no warning folds into the one before and
            // the number of records shows the effect of the limit alone.
            query->QueryError(CODE_A, MSG_A, "Op", I18NString::fromInt(i), i, "", 0);
        }
        EXPECT_EQ(query->GetMessageRecords().size(), c.kept);
        EXPECT_EQ(query->ReachedWarningLimit(), c.reachedAfter);

        query->QueryError(CODE_B, MSG_B, "Op", "an error", 0, "", 1);
        EXPECT_EQ(query->GetMessageRecords().size(), c.kept + 1) << "errors are never dropped";
        EXPECT_EQ(query->GetMessageRecords().back().code, CODE_B);
    }
}

TEST_F(QueryErrors, AFoldedWarningCountsTowardsTheLimit) {
    ScopedConfiguration configuration(Parameters{{"WarningLimit", "1"}});
    TestConnection limited;
    auto query = makeQuery(limited);
    query->SetBufferError(1);
    query->QueryError(CODE_A, MSG_A, "Op", "", 0, "", 0);
    query->QueryError(CODE_A, MSG_A, "Op", "", 0, "", 0);  // folded, yet counted
    // Limit 1 leaves room for two warnings, and the folded one used up the second place. The text
    // "third" rules out folding, so this report would add a second record if it were not dropped.
    query->QueryError(CODE_A, MSG_A, "Op", "third", 0, "", 0);
    ASSERT_EQ(query->GetMessageRecords().size(), 1u);
    EXPECT_EQ(query->GetMessageRecords()[0].repeatCount, 1u);
    EXPECT_EQ(query->ReachedWarningLimit(), 1);
}

TEST_F(QueryErrors, ADroppedWarningIsNotRaisedEvenWithoutBuffering) {
    ScopedConfiguration configuration(Parameters{{"WarningLimit", "0"}});
    TestConnection limited;
    auto query = makeQuery(limited);
    // With limit 0 the first warning is still accepted, so it is recorded and raised as usual. The
    // second is beyond the limit: it leaves no record and its call returns normally, so a caller
    // cannot count on an exception for each warning.
    EXPECT_TRUE(RaisedException<HXException>([&] { query->QueryError(CODE_A, MSG_A, "Op", "", 0, "", 0); }));
    EXPECT_FALSE(RaisedException<HXException>([&] { query->QueryError(CODE_A, MSG_A, "Op", "", 0, "", 0); }));
    EXPECT_EQ(query->GetMessageRecords().size(), 1u);
}

TEST_F(QueryErrors, HandledWarningsAreRemovedYetStillCountTowardsTheLimit) {
    ScopedConfiguration configuration(Parameters{{"WarningLimit", "1"}});
    TestConnection limited;
    auto query = makeQuery(limited);
    query->SetBufferError(1);
    // Warnings and errors alternate, so removing the warnings must take entries from between the
    // errors without changing their order. The two warnings are all that limit 1 accepts.
    query->QueryError(CODE_A, MSG_A, "Op", "first warning", 0, "", 0);
    query->QueryError(CODE_B, MSG_B, "Op", "first error", 0, "", 1);
    query->QueryError(CODE_A, MSG_A, "Op", "second warning", 0, "", 0);
    query->QueryError(CODE_A, MSG_A, "Op", "second error", 0, "", 1);
    // The lambda reads the records anew at each call, so the same helper shows the state before
    // and after the removal.
    const auto severities = [&] {
        std::vector<std::pair<long, int>> seen;
        for (const OVRAQueryMessageRecord& record : query->GetMessageRecords()) seen.emplace_back(record.code, record.severity);
        return seen;
    };

    query->HandleWarnings(0, 0);
    EXPECT_EQ(severities().size(), 4u) << "warnings are removed only when asked";
    query->HandleWarnings(1, 1);
    const std::vector<std::pair<long, int>> errors = {{CODE_B, 1}, {CODE_A, 1}};
    EXPECT_EQ(severities(), errors) << "the errors stay, in their order";

    // No warning is left in the records at this point, yet the count still stands at two. Were it
    // taken from the records, this warning would be accepted.
    query->QueryError(CODE_A, MSG_A, "Op", "third warning", 0, "", 0);
    EXPECT_EQ(severities(), errors) << "the two warnings removed still count towards the limit";
    EXPECT_EQ(query->ReachedWarningLimit(), 1);
}
