// Routing of cube-model errors through the connection: to the current query when there is
// one (recorded or raised as the query decides), raised at once only at level 2 when
// there is none, and dropped otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "support/TestConnection.h"
#include "delivery/OVRAMetadataQuery.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"

namespace {
constexpr long kCode = -5050013;
// Every report in these tests passes this message three parameters: a text, the integer 7 and
// another text.
constexpr unsigned long kMessage = OVRAMsg::PropertyDimensionMsg;

// The two kinds of ordinary query differ only in SetBufferError; a metadata query is kept apart
// because it must not count as current.
enum class Current { NONE, BUFFERING_QUERY, RAISING_QUERY, METADATA_QUERY };
enum class Outcome { DROPPED, RECORDED_WARNING, RECORDED_ERROR, RAISED };

const char* Name(Current c) {
    switch (c) {
        case Current::NONE: return "no current query";
        case Current::BUFFERING_QUERY: return "a query collecting its errors";
        case Current::RAISING_QUERY: return "a query raising its errors";
        case Current::METADATA_QUERY: return "only a metadata query";
    }
    // Reached only for a value outside the enumeration, since each named case returns.
    return "";
}
}  // namespace

TEST(ConnectionError, RoutingTable) {
    struct Case {
        Current current;
        ErrorLevel_e level;
        Outcome outcome;
    };
    // The metadata rows repeat the rows without a query. With a buffering query even the raise
    // level is only recorded, and with a raising query even a warning is thrown, so the level
    // decides between dropping and raising only when there is no query.
    const Case cases[] = {
        {Current::NONE, ERROR_LEVEL_WARNING, Outcome::DROPPED},
        {Current::NONE, ERROR_LEVEL_ERROR, Outcome::DROPPED},
        {Current::NONE, ERROR_LEVEL_RAISE, Outcome::RAISED},
        {Current::METADATA_QUERY, ERROR_LEVEL_WARNING, Outcome::DROPPED},
        {Current::METADATA_QUERY, ERROR_LEVEL_ERROR, Outcome::DROPPED},
        {Current::METADATA_QUERY, ERROR_LEVEL_RAISE, Outcome::RAISED},
        {Current::BUFFERING_QUERY, ERROR_LEVEL_WARNING, Outcome::RECORDED_WARNING},
        {Current::BUFFERING_QUERY, ERROR_LEVEL_ERROR, Outcome::RECORDED_ERROR},
        {Current::BUFFERING_QUERY, ERROR_LEVEL_RAISE, Outcome::RECORDED_ERROR},
        {Current::RAISING_QUERY, ERROR_LEVEL_WARNING, Outcome::RAISED},
        {Current::RAISING_QUERY, ERROR_LEVEL_ERROR, Outcome::RAISED},
        {Current::RAISING_QUERY, ERROR_LEVEL_RAISE, Outcome::RAISED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.current)) + ", level " + std::to_string(c.level));
        TestConnection connection;
        // Declared after the connection and so destroyed before it, as both kinds of query hold
        // its address. At most one is created, and constructing it is enough to attach it.
        std::optional<TestQuery> query;
        std::optional<OVRAMetadataQuery> metadata;
        if (c.current == Current::BUFFERING_QUERY || c.current == Current::RAISING_QUERY) query.emplace(&connection);
        if (c.current == Current::BUFFERING_QUERY) query->SetBufferError(1);
        if (c.current == Current::METADATA_QUERY) metadata.emplace(&connection);

        // Keeps a copy past the handler, so the same checks can run whether or not something was
        // thrown.
        std::optional<HXException> raised;
        try {
            connection.Error(kCode, kMessage, "OVRATest::Report", "[Geography]", 7, "[Geography].[Europe]", c.level);
        } catch (const HXException& e) {
            raised = e;
        }
        EXPECT_EQ(raised.has_value(), c.outcome == Outcome::RAISED);
        if (raised) {
            EXPECT_EQ(raised->getErrorCode(), kCode);
        }
        if (query) {
            const auto& records = query->GetMessageRecords();
            // Raised is not counted here, yet the size check below expects one record for it too
            // when a query exists.
            const bool recorded = c.outcome == Outcome::RECORDED_WARNING || c.outcome == Outcome::RECORDED_ERROR;
            // A query that raises also keeps the record it raised.
            ASSERT_EQ(records.size(), recorded || c.outcome == Outcome::RAISED ? 1u : 0u);
            // Leaves before records[0] is read.
            if (records.empty()) continue;
            EXPECT_EQ(records[0].code, kCode);
            EXPECT_EQ(records[0].message.getNumber(), kMessage);
            // Severity follows the level and not the outcome: a warning has severity 0 even when
            // raised, and both higher levels have 1.
            EXPECT_EQ(records[0].severity, c.level == ERROR_LEVEL_WARNING ? 0 : 1);
            EXPECT_EQ(query->HasErrors(), c.level == ERROR_LEVEL_WARNING ? 0 : 1);
        }
    }
}

TEST(ConnectionError, RaisedWithoutAQueryCarriesTheMessageAndItsParametersInOrder) {
    TestConnection connection;
    try {
        connection.Error(kCode, kMessage, "OVRATest::Report", "[Geography]", 7, "[Geography].[Europe]",
                         ERROR_LEVEL_RAISE);
        // Without this the test would pass when nothing is thrown, as all the checks are in the
        // handler.
        FAIL() << "level 2 without a query must be raised";
    } catch (const HXException& e) {
        const auto& messages = e.GetMessages().getMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].getCatalogue(), OVRAMsg::CATALOGUE);
        EXPECT_EQ(messages[0].getNumber(), kMessage);
        const auto& parms = messages[0].getParms();
        // The count is asserted first, so the indexing below stays in range.
        ASSERT_EQ(parms.size(), 3u);
        EXPECT_EQ(parms[0], BRNMessageParm("[Geography]"));
        // The number keeps its integer type; it is not turned into text.
        EXPECT_EQ(parms[1], BRNMessageParm(7, BRNMessageParm::INTEGER));
        EXPECT_EQ(parms[2], BRNMessageParm("[Geography].[Europe]"));
        ASSERT_FALSE(e.getBackTrace().empty());
        EXPECT_EQ(e.getBackTrace().front().tag, "BRN_THROW");
        // The operation is the third argument of Error, carried to the first back trace entry.
        EXPECT_EQ(e.getBackTrace().front().operation, "OVRATest::Report");
    }
}
