// The life of a query object across requests: each request starts from a clean state, in
// the run locale it names or the connection's; a dataset still alive refuses the next
// request; the dumps of the documents carry one number per query or per validation; and
// destruction frees what the query holds in its order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/OVRAAliasTable.h"
#include "foundation/OVRAMessages.h"
#include "query/QueryFixtures.h"
#include "query/RequestFixture.h"
#include "support/RaisedError.h"
#include "support/TempDir.h"

using namespace requesttest;
using querytest::ScopedConfiguration;

namespace {

//! The request element `typeId` over "Sales" with `more` after the query element, in the
//! user locale `locale` (none when empty).
BRNIDOM_Document localeRequest(uint32_t typeId, const std::string& locale, const std::string& more = "") {
    // An empty locale leaves the whole container out instead of writing an empty element, so such
    // a request names no locale and the connection's run locale applies.
    std::string container;
    if (!locale.empty())
        container = "<" + word(OVRAStr::LocaleContainerElement) + " xmlns=\"" + word(OVRAStr::LocaleNamespace) +
                    "\">" + option(OVRAStr::UserLocaleElement, locale) + "</" +
                    word(OVRAStr::LocaleContainerElement) + ">";
    return request(typeId, salesQuery() + more + container);
}

class Lifecycle : public ::testing::Test {
protected:
    // This is the locale that requests without their own fall back on. It differs from the "sv"
    // used in the tests, so a locale left over from an earlier request shows.
    Lifecycle() { connection.SetPropRunLocale("en"); }

    // The order of the members matters: the query holds a pointer to the connection and must go
    // before it, and responseRoot is initialised from the document declared above it.
    RequestConnection connection;
    RequestQuery query{&connection};
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
    BRNIDOM_Element responseRoot = response.getDocumentElement();
};

}  // namespace

TEST_F(Lifecycle, EachRequestStartsFromACleanState) {
    // The request sets state that the next one has to clear: another locale, a comparison option,
    // a prelude, and an option value that leaves a message record.
    BRNIDOM_Document first = localeRequest(OVRAStr::ValidateRequestElement, "sv",
                                           option(OVRAStr::ComparisonOption, word(OVRAStr::ComparisonOnWord)) +
                                               option(OVRAStr::NullPropagationOption, "Sometimes") +
                                               element(OVRAStr::QueryPreludeElement));
    EXPECT_EQ(query.Validate(first, responseRoot), nullptr);
    // Code, a query element and a constant expression are added by hand, so the test does not
    // depend on the validation producing them.
    query.AddCode(122);
    query.AddQueryElement(nullptr);
    query.NewConstantExpression(7);
    query.ExpressionsBeingEncoded().clear();
    // These checks prove that the state differs from a clean one. Without them the checks after
    // the second request could pass although nothing had been reset.
    EXPECT_EQ(query.GetMessageRecords().size(), 1u);
    EXPECT_EQ(query.GetTextNullOrder(), 1u);
    EXPECT_EQ(query.GetPreludeFlag(), 1);
    EXPECT_EQ(query.GetLocale().getName(), "sv");

    BRNIDOM_Document second = localeRequest(OVRAStr::ExecuteRequestElement, "");
    auto dataset = Execute(query, second);
    EXPECT_NE(dataset, nullptr);
    EXPECT_TRUE(query.GetMessageRecords().empty());
    EXPECT_EQ(query.HasErrors(), 0);
    EXPECT_EQ(query.GetTextNullOrder(), 0u) << "options of the last request are gone";
    EXPECT_EQ(query.GetPreludeFlag(), 0);
    EXPECT_EQ(query.GetProgram().Size(), 1u) << "back to word 0";
    EXPECT_EQ(query.GetQueryElement(1), nullptr) << "only the edge's member of this request";
    EXPECT_EQ(query.FindExpression(7), nullptr) << "constant expressions of the last request are gone";
    EXPECT_TRUE(query.GetUserLocale().empty());
    // The connection is asked as well as the query, since the "sv" of the first request must not
    // remain in either.
    I18NLocale runLocale;
    connection.GetRunLocale(runLocale);
    EXPECT_EQ(runLocale.getName(), "en") << "a request naming no locale runs in the connection's";
    EXPECT_EQ(query.GetLocale().getName(), "en");
    // Validating and executing each walk the request once, so two requests make two walks.
    EXPECT_EQ(query.walks, 2);
}

TEST_F(Lifecycle, TheCollatorIsMadeForTheRequestsLocale) {
    // "ö" sorts after "z" in Swedish and before it in English.
    BRNIDOM_Document swedish = localeRequest(OVRAStr::ExecuteRequestElement, "sv");
    auto dataset = Execute(query, swedish);
    EXPECT_GT(query.Collate("\xC3\xB6", "z"), 0);
    // The dataset has to go before the next request, because a living one makes the query refuse
    // it. The same variable then receives the new dataset.
    dataset.reset();
    BRNIDOM_Document plain = localeRequest(OVRAStr::ExecuteRequestElement, "");
    dataset = Execute(query, plain);
    EXPECT_LT(query.Collate("\xC3\xB6", "z"), 0);
}

TEST_F(Lifecycle, ARequestWhileADatasetOfTheLastOneLivesIsRefusedBeforeItChangesAnything) {
    BRNIDOM_Document swedish = localeRequest(OVRAStr::ExecuteRequestElement, "sv");
    auto dataset = Execute(query, swedish);
    BRNIDOM_Document document = localeRequest(OVRAStr::ExecuteRequestElement, "");
    // Making another query takes over the connection's current place. Without it, `query` would be
    // current anyway and the check of GetQuery below would show nothing.
    RequestQuery other(&connection);
    EXPECT_EQ(InternalErrorOf([&] { Execute(query, document); }), "OVRAQuery::ProcessQuery");
    // Validation goes through the same entry as execution, so it is refused too, although it would
    // not produce a second dataset.
    EXPECT_EQ(InternalErrorOf([&] { query.Validate(document, responseRoot); }), "OVRAQuery::ProcessQuery");
    // The refused document names no locale. If any of it had been processed, the user locale would
    // be empty, the locale "en" and the number of walks above 1.
    EXPECT_EQ(query.GetUserLocale(), "sv");
    EXPECT_EQ(query.GetLocale().getName(), "sv");
    EXPECT_EQ(query.IsExecuted(), 1);
    EXPECT_EQ(query.walks, 1);
    EXPECT_EQ(connection.GetQuery(), &other) << "the refused query did not make itself current";
    // Nothing but the living dataset stood in the way: once it is gone, the same document is
    // executed.
    dataset.reset();
    EXPECT_NE(Execute(query, document), nullptr);
}

TEST_F(Lifecycle, ReportsOfTheWalkCarryThePathAndTheQueryIsCurrentAgainForEachRequest) {
    query.reportWhileWalking = 1;
    // The second query becomes current when it is made, so the check after Validate shows that a
    // request makes its own query current again.
    RequestQuery other(&connection);
    BRNIDOM_Document document = localeRequest(OVRAStr::ValidateRequestElement, "");
    EXPECT_EQ(query.Validate(document, responseRoot), nullptr);
    EXPECT_EQ(connection.GetQuery(), &query);
    ASSERT_EQ(query.GetMessageRecords().size(), 1u);
    EXPECT_EQ(query.GetMessageRecords()[0].context.toUtf8(), "//" + word(OVRAStr::QueryElement));

    query.Close();
    EXPECT_EQ(connection.GetQuery(), nullptr);
    // `other` lost its place when `query` validated, so closing it has nothing to detach.
    other.Close();
    EXPECT_EQ(connection.GetQuery(), nullptr) << "closing a query that is not current changes nothing";
}

// --- dumps -----------------------------------------------------------------------------------------

namespace {

//! Points the dumps at a fresh directory for one test.
class DumpDirectory {
public:
    DumpDirectory() {
        const char* old = std::getenv("KELVO_DUMP_DIR");
        // The value is copied, because the pointer from getenv need not stay valid after setenv.
        // The optional also tells a variable that was not set from one set to an empty value.
        if (old) m_old = old;
        ::setenv("KELVO_DUMP_DIR", m_dir.path().c_str(), 1);
    }
    // The variable is put back, or removed if there was none, before m_dir is destroyed, so it
    // does not go on naming this test's directory.
    ~DumpDirectory() {
        if (m_old)
            ::setenv("KELVO_DUMP_DIR", m_old->c_str(), 1);
        else
            ::unsetenv("KELVO_DUMP_DIR");
    }
    //! The numbers of the files "<name>_<pid>_<number>.xml" in the directory, by name.
    std::map<std::string, std::vector<long>> Dumps() const {
        std::map<std::string, std::vector<long>> dumps;
        // With process id 12 the pattern is "_12_", and the stem "X_12_3" splits into the name "X"
        // and the number 3. Files without this process's id are skipped.
        const std::string pid = "_" + std::to_string(::getpid()) + "_";
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
            const std::string file = entry.path().stem().string();
            const size_t at = file.find(pid);
            if (at == std::string::npos) continue;
            dumps[file.substr(0, at)].push_back(std::stol(file.substr(at + pid.size())));
        }
        // A directory is listed in no particular order, so the numbers are sorted; otherwise two
        // lists with the same numbers might not compare equal.
        for (auto& [name, numbers] : dumps) std::sort(numbers.begin(), numbers.end());
        return dumps;
    }

private:
    TempDir m_dir;
    std::optional<std::string> m_old;
};

}  // namespace

TEST_F(Lifecycle, ExecutionDumpsOfOneQueryShareANumberAndEachValidationTakesItsOwn) {
    DumpDirectory dumps;
    ScopedConfiguration configuration({{word(OVRAStr::QueryDumpKey), word(OVRAStr::TrueText)}});
    RequestQuery first(&connection), second(&connection);
    BRNIDOM_Document document = localeRequest(OVRAStr::ExecuteRequestElement, "");
    // The returned dataset is not kept, so it is gone before the next statement. Held in a
    // variable, it would make the next request on this query be refused.
    Execute(first, document);
    Execute(first, document);
    Execute(second, document);
    BRNIDOM_Document validation = localeRequest(OVRAStr::ValidateRequestElement, "");
    // Validate hands its result to the caller, hence the delete, which does nothing when the
    // result is null.
    for (int i = 0; i < 2; ++i) delete first.Validate(validation, responseRoot);

    const auto written = dumps.Dumps();
    ASSERT_EQ(written.count("OVRA_FBRequest"), 1u);
    EXPECT_EQ(written.at("OVRA_FBRequest").size(), 2u) << "one file per query, the second dump replacing the first";
    ASSERT_EQ(written.count("JT_VQResponse"), 1u);
    EXPECT_EQ(written.at("JT_VQResponse").size(), 2u);
    EXPECT_EQ(written.at("JT_VQRequest"), written.at("JT_VQResponse")) << "the two dumps of a validation pair up";
    // The set merges equal numbers over all the file names, so the request and response of one
    // validation count once. Two queries plus two validations leave 4; a number shared between any
    // of them would give fewer.
    std::set<long> all;
    for (const auto& [name, numbers] : written) all.insert(numbers.begin(), numbers.end());
    EXPECT_EQ(all.size(), 4u) << "two queries and two validations, each its own number";
}

TEST_F(Lifecycle, WithTheDumpSwitchOffNoFileIsWritten) {
    DumpDirectory dumps;
    // The configuration is installed but has no parameters, so the dump switch is simply absent.
    // The directory is set all the same, which shows that it does not turn the dumps on by itself.
    ScopedConfiguration configuration({});
    RequestQuery quiet(&connection);
    BRNIDOM_Document document = localeRequest(OVRAStr::ExecuteRequestElement, "");
    Execute(quiet, document);
    BRNIDOM_Document validation = localeRequest(OVRAStr::ValidateRequestElement, "");
    delete quiet.Validate(validation, responseRoot);
    EXPECT_TRUE(dumps.Dumps().empty());
}

// --- destruction -----------------------------------------------------------------------------------

namespace {

//! What was current when an object went.
struct Witness {
    // The connection is asked at the very moment an object is destroyed, so the text of each event
    // tells whether the query had already been detached by then.
    OVRAConnection* connection = nullptr;
    std::vector<std::string> events;
    void note(const char* what) {
        events.push_back(std::string(what) + (connection->GetQuery() ? " while current" : " after detaching"));
    }
};

class WitnessAliasTable : public OVRAAliasTable {
public:
    WitnessAliasTable(OVRAConnection* connection, Witness& witness) : OVRAAliasTable(connection), m_witness(witness) {}
    // The body of this destructor runs before that of the base class, so the event is noted at the
    // start of the table's destruction. WitnessMember works the same way.
    ~WitnessAliasTable() override { m_witness.note("alias table"); }

private:
    Witness& m_witness;
};

class WitnessMember : public querytest::TestMember {
public:
    explicit WitnessMember(Witness& witness) : m_witness(witness) {}
    ~WitnessMember() override { m_witness.note("query element"); }

private:
    Witness& m_witness;
};

class WitnessConnection : public TestConnection {
public:
    // The witness belongs to the connection and points back to it, so it lives as long as the
    // connection and can still be read once the query is gone.
    WitnessConnection() { witness.connection = this; }
    OVRAAliasTable* ProviderNewAliasTable() override { return new WitnessAliasTable(this, witness); }
    Witness witness;
};

}  // namespace

TEST(QueryDestruction, TheAliasTableGoesFirstAndTheQueryElementsAfterTheQueryIsDetached) {
    WitnessConnection connection;
    auto query = querytest::makeQuery(connection);
    // The test keeps no pointer of its own to the member, so its event can only come from the
    // query letting go of it.
    query->AddQueryElement(new WitnessMember(connection.witness));
    // The query is destroyed here, while the connection still exists, because both witnesses ask
    // the connection for its current query.
    query.reset();
    // The two texts fix the whole order: the alias table is freed while the query is still
    // current, then the query detaches, and only then do its elements go. Detaching earlier or
    // freeing the elements sooner would change one of them.
    EXPECT_EQ(connection.witness.events,
              (std::vector<std::string>{"alias table while current", "query element after detaching"}));
}
