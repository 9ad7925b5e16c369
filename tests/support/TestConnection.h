// A connection and a query derived as an adapter derives them, with no data source behind
// them: suites that need a connection (its pools, shared results, settings, current query)
// but no cube model use these. The connection records what the toolkit asks of the adapter.
#pragma once

#include <memory>
#include <utility>

#include "core/I18NString.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAQuery.h"

//! A query that executes nothing: it exists to be current, collect errors and be closed.
class TestQuery : public OVRAQuery {
public:
    explicit TestQuery(OVRAConnection* connection) : OVRAQuery(connection) {}

    // What a request reader does, for tests that need a query with a request.
    using OVRAQuery::ReadUserLocale;
    using OVRAQuery::SetRequest;

    //! No data source: every cell is null.
    BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>&) override {
        return Connection()->NullResult();
    }

protected:
    void ProviderExecute(BRNIDOM_Node&, BRNIDOM_Node&, IVKMasterDataset*& dataset) override { dataset = nullptr; }
    void ProviderValidate(BRNIDOM_Node&, BRNIDOM_Node&, IVKMasterDataset*& dataset) override { dataset = nullptr; }
    void ProviderSetQueryContext(std::vector<BRNSmartPointer<OVRAMember>>&) override {}
};

//! A connection of the provider "TestProvider" (or the given one) without cubes.
class TestConnection : public OVRAConnection {
public:
    static constexpr const char* PROVIDER = "TestProvider";

    explicit TestConnection(const I18NString& provider = PROVIDER, const I18NString& text = "test connection")
        : OVRAConnection(provider, text) {}

    //! The connection as the host sees it: the host drives it only through these operations.
    HXWConnection& Host() { return *this; }

    OVRACube* FindCube(const I18NString&, const I18NString&, const I18NString&) override { return nullptr; }

    int connectCalls = 0;             //!< how often the adapter's connect step ran
    int discoverValueCalls = 0;       //!< how often the adapter was asked for its discover value
    I18NString discoverValue = "adapter's own value";

protected:
    void Connect(BRNIDOM_Node&) override { ++connectCalls; }
    I18NString GetDiscoverValue() override {
        ++discoverValueCalls;
        return discoverValue;
    }
    OVRAQuery* NewQuery() override { return new TestQuery(this); }
};
