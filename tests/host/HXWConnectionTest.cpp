// The host side of connections, queries and metadata queries: provider names, pooled
// life, and entry points that hand their request to the provider operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HXWConnection.h"
#include "host/HXWMetadataQuery.h"
#include "host/HXWQuery.h"
#include "host/HXException.h"
#include "host/IVKMasterDataset.h"

namespace {
// The log that a connection shares with the queries and datasets made through it. They hold
// references to it, so the connection must outlive them all.
struct Calls {
    std::vector<std::string> names;
    int queriesDeleted = 0;
    int datasetsDeleted = 0;
};

// Exists to count its destruction, which is how the tests see who deletes a dataset. The other
// operations are the least the interface accepts.
struct CountedDataset : IVKMasterDataset {
    explicit CountedDataset(Calls& calls) : m_calls(calls) {}
    ~CountedDataset() override { ++m_calls.datasetsDeleted; }
    int ReservedOperation() override { return 0; }
    HXWDatasetInfo* GetDatasetInfo() override { return nullptr; }
    IVKPartialDataset* GetPartialDataset(const std::vector<int32_t>&, const std::vector<int32_t>&,
                                         std::vector<uint32_t>&, int, int) override {
        return nullptr;
    }
    std::vector<IHXParameterizedQuery*>& GetDetailQueries() override { return m_none; }
    Calls& m_calls;
    // GetDetailQueries returns a reference, so the empty list has to be a member and not a local.
    std::vector<IHXParameterizedQuery*> m_none;
};

//! What a provider's query saw of its request.
class TestQuery : public HXWQuery {
public:
    // The host query gets the connection, while the log is passed separately, as the base class
    // knows nothing of it.
    TestQuery(HXWConnection* c, Calls& calls) : HXWQuery(c), m_calls(calls) {}
    ~TestQuery() override { ++m_calls.queriesDeleted; }

    //! How many datasets the list form of execute makes.
    int datasetsMade = 0;

protected:
    void ProviderPrepare(BRNIDOM_Node& request, BRNIDOM_Node& response) override {
        // Notes whether the request context held the very nodes passed as arguments, so the
        // expected log checks the context as well as the order of calls.
        m_calls.names.push_back(sees(request, response) ? "prepare with its nodes" : "prepare without");
    }
    void ProviderIgnoredOperationA() override {}
    void ProviderIgnoredOperationB() override {}
    void ProviderIgnoredOperationC() override {}
    void ProviderIgnoredOperationD() override {}
    void ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response,
                         std::vector<IVKMasterDataset*>& datasets) override {
        m_calls.names.push_back("execute list");
        IVKMasterDataset* dataset = nullptr;
        // The list form also runs the single form, so one Execute leaves two entries in the log.
        // The single form gives null, which is not put in the list; only the counted datasets are.
        ProviderExecute(request, response, dataset);
        for (int i = 0; i < datasetsMade; ++i) datasets.push_back(new CountedDataset(m_calls));
    }
    void ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response, IVKMasterDataset*& dataset) override {
        m_calls.names.push_back(sees(request, response) ? "execute with its nodes" : "execute without");
        dataset = nullptr;
    }
    void ProviderValidate(BRNIDOM_Node& request, BRNIDOM_Node& response,
                          std::vector<IVKMasterDataset*>& datasets) override {
        m_calls.names.push_back("validate list");
        IVKMasterDataset* dataset = nullptr;
        // The single form raises, so this call does not return and validation leaves through the
        // exception.
        ProviderValidate(request, response, dataset);
        datasets.push_back(dataset);
    }
    void ProviderValidate(BRNIDOM_Node& request, BRNIDOM_Node& response, IVKMasterDataset*&) override {
        m_calls.names.push_back(sees(request, response) ? "validate with its nodes" : "validate without");
        // Logged before raising, so the call shows in the log even though it fails.
        HXException::CreateException(-5050020, "kelvotrzmsgs", 0x99ddcafc).hurl(BRN_HERE);
    }
    void ProviderCancel() override { m_calls.names.push_back("cancel"); }
    void ProviderClose() override { m_calls.names.push_back("close"); }

private:
    bool sees(const BRNIDOM_Node& request, const BRNIDOM_Node& response) const {
        // The getters read the host's context, which is set for the duration of a call and cleared
        // afterwards, so this is meaningful only inside a provider operation.
        return GetRequestNode() == request && GetResponseNode() == response;
    }
    Calls& m_calls;
};

class TestMetadataQuery : public HXWMetadataQuery {
public:
    TestMetadataQuery(HXWConnection* c, Calls& calls) : HXWMetadataQuery(c), m_calls(calls) {}

protected:
    void ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node&) override {
        // The request type is set on the query before Execute and is logged to show that it
        // arrives; "lost" marks a context without the node.
        m_calls.names.push_back(GetRequestNode() == request ? "metadata " + GetRequestType().toUtf8() : "lost");
    }
    void ProviderCancel() override { m_calls.names.push_back("metadata cancel"); }
    void ProviderClose() override { m_calls.names.push_back("metadata close"); }

private:
    Calls& m_calls;
};

class TestConnection : public HXWConnection {
public:
    explicit TestConnection(const I18NString& provider) : HXWConnection(provider) {}
    // Public so that the tests can read it. As a member of the derived class it is destroyed
    // before the HXWConnection part, so no query may still be alive by then.
    Calls calls;
    bool failConnect = false;

protected:
    void ProviderConnect(BRNIDOM_Node& node) override {
        calls.names.push_back(GetRequestNode() == node ? "connect with its node" : "connect without");
        // Raises before the run locale is set, standing for a provider that fails halfway through
        // connecting.
        if (failConnect) HXException::CreateException(-5050002, "kelvotrzmsgs", 0x99dc4619).hurl(BRN_HERE);
        // The run locale comes from the provider, here from the request's attribute; Matches later
        // compares against this value.
        SetPropRunLocale(node.toElement().getAttribute("locale"));
    }
    void ProviderDiscover(BRNIDOM_Node&, BRNIDOM_Node& properties) override {
        calls.names.push_back("discover");
        // Writes into the first child, so the caller must pass properties that already have one.
        properties.getFirstChild().toElement().setAttribute("value", "true");
    }
    // Hands over a bare pointer; NewQuery wraps it in a unique_ptr, so the caller of NewQuery ends
    // up owning the query.
    HXWQuery* ProviderNewQuery() override { return new TestQuery(this, calls); }
    HXWMetadataQuery* ProviderNewMetadataQuery() override { return new TestMetadataQuery(this, calls); }
};

BRNIDOM_Node connectNode(const char* locale) {
    BRNIDOM_Document doc = BRNIDOM_Document::create("Connect");
    doc.getDocumentElement().setAttribute("locale", locale);
    // The returned node keeps the document alive after the local handle is gone.
    return doc.getDocumentElement();
}
}  // namespace

TEST(HXWConnection, ConnectHandsTheRequestToTheProviderOnce) {
    TestConnection c("Sales");
    EXPECT_EQ(c.GetProviderName(), "Sales");
    EXPECT_FALSE(c.IsConnected());
    BRNIDOM_Node node = connectNode("de_DE");
    c.Connect(node);
    EXPECT_TRUE(c.IsConnected());
    EXPECT_EQ(c.GetPropRunLocale(), "de_DE");
    EXPECT_TRUE(c.GetRequestNode().isNull()) << "the context is cleared after the call";
    EXPECT_EQ(c.calls.names, std::vector<std::string>{"connect with its node"});
    // A connection connects once: a second attempt is a usage error raised as an assertion and
    // does not reach the provider.
    EXPECT_THROW(c.Connect(node), BRNAssertError);
}

TEST(HXWConnection, AFailedConnectLeavesItUnconnectedAndTheContextClear) {
    TestConnection c("Sales");
    c.failConnect = true;
    BRNIDOM_Node node = connectNode("en");
    EXPECT_THROW(c.Connect(node), HXException);
    EXPECT_FALSE(c.IsConnected());
    // The context must be cleared on the failing path too, or the connection would go on holding
    // the node of a finished request.
    EXPECT_TRUE(c.GetRequestNode().isNull());
}

TEST(HXWConnection, DiscoverAndTheFactoriesReachTheProvider) {
    TestConnection c("Sales");
    BRNIDOM_Document doc = BRNIDOM_Document::create("Discover");
    // appendChild returns the appended node, so `properties` is the Props element inside the
    // document.
    BRNIDOM_Node properties = doc.getDocumentElement().appendChild(doc.createElement("Props"));
    properties.appendChild(doc.createElement("ProviderName"));
    BRNIDOM_Node request = doc.getDocumentElement();
    c.Discover(request, properties);
    EXPECT_EQ(properties.getFirstChild().toElement().getAttribute("value"), "true");

    {
        // The query lives in a block of its own so that its destruction has been counted by the
        // time queriesDeleted is checked.
        std::unique_ptr<HXWQuery> q = c.NewQuery();
        ASSERT_TRUE(q);
        EXPECT_EQ(q->GetConnection(), &c);
        BRNIDOM_Node response = doc.createElement("Response");
        q->Prepare(request, response);
        // No datasets were made, so the empty list must become null.
        EXPECT_EQ(q->Execute(request, response), nullptr);
        static_cast<TestQuery&>(*q).datasetsMade = 2;
        IVKMasterDataset* first = q->Execute(request, response);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(c.calls.datasetsDeleted, 1) << "the host keeps the first dataset and deletes the others";
        // The dataset returned by Execute belongs to the caller.
        delete first;
        EXPECT_THROW(q->Validate(request, response), HXException);
        EXPECT_TRUE(q->GetRequestNode().isNull()) << "cleared also when the provider raised";
        q->Cancel();
        q->Close();
    }
    EXPECT_EQ(c.calls.queriesDeleted, 1);

    std::unique_ptr<HXWMetadataQuery> m = c.NewMetadataQuery();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetConnection(), &c);
    m->SetRequestType("CUBES");
    BRNIDOM_Node response = doc.createElement("Response");
    m->Execute(request, response);
    m->Cancel();
    m->Close();
    // The two executions give two entries each, and Validate gives two in spite of raising.
    // Closing and cancelling a metadata query is logged apart from the plain query.
    EXPECT_EQ(c.calls.names,
              (std::vector<std::string>{"discover", "prepare with its nodes", "execute list", "execute with its nodes",
                                        "execute list", "execute with its nodes", "validate list",
                                        "validate with its nodes", "cancel", "close", "metadata CUBES",
                                        "metadata cancel", "metadata close"}));
}

TEST(HXWConnection, MatchesItsProviderAndRunLocaleUntilClosed) {
    TestConnection c("Sales");
    BRNIDOM_Node node = connectNode("fr_FR");
    c.Connect(node);
    // Matches answers an int, tested only for zero or not. Without a locale the provider name
    // alone decides; with one, both must agree.
    EXPECT_NE(c.Matches("Sales"), 0);
    EXPECT_EQ(c.Matches("Stock"), 0);
    EXPECT_NE(c.Matches("Sales", "fr_FR"), 0);
    EXPECT_EQ(c.Matches("Sales", "en_US"), 0);
    c.Close();
    EXPECT_TRUE(c.IsClosed());
    // A closed connection matches nothing, not even its own provider, so a search by name passes
    // over it. Asking it for a query or reusing it is an assertion error.
    EXPECT_EQ(c.Matches("Sales"), 0);
    EXPECT_THROW(c.NewQuery(), BRNAssertError);
    EXPECT_THROW(c.Reuse(), BRNAssertError);
}

TEST(HXWPoolElement, CountsUsersAndAgesOnlyWhileIdle) {
    TestConnection c("Sales");
    EXPECT_FALSE(c.IsInUse());
    c.IncIdleTime(5);
    EXPECT_EQ(c.GetIdleTime(), 5u);
    // Reuse raises the use count from 0 to 1. The count then goes to 2, back to 1 (still in use)
    // and to 0, after which the element ages again.
    c.Reuse();  // handed out: in use, idle time restarted
    EXPECT_TRUE(c.IsInUse());
    EXPECT_EQ(c.GetIdleTime(), 0u);
    c.IncIdleTime(3);
    EXPECT_EQ(c.GetIdleTime(), 0u) << "an element in use does not age";
    c.IncUseCount();
    c.DecUseCount();
    EXPECT_TRUE(c.IsInUse());
    c.DecUseCount();
    EXPECT_EQ(c.GetUseCount(), 0u);
    c.IncIdleTime(UINT32_MAX);
    // A plain 32-bit addition would wrap round to 9 here and make the longest idle element look
    // fresh.
    c.IncIdleTime(10);
    EXPECT_EQ(c.GetIdleTime(), UINT32_MAX) << "the idle time saturates";
    c.ClearIdleTime();
    EXPECT_EQ(c.GetIdleTime(), 0u);
    // The count is already 0; lowering it further must raise an assertion instead of wrapping to a
    // huge number of users.
    EXPECT_THROW(c.DecUseCount(), BRNAssertError);
}
