// HXWConnection: the host's pooled connection to one data source (provider). A provider
// derives its connection class from it and overrides the protected provider operations;
// the host drives a connection only through the public operations, which call them:
// Connect, Discover and the factories of queries and metadata queries. The host pools
// connections: it hands an idle one that matches a new request out again (Matches,
// Reuse) and closes those it no longer wants.
#pragma once

#include <memory>

#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "host/HXWPoolElement.h"
#include "host/HXWRequestContext.h"

class HXWQuery;
class HXWMetadataQuery;

//! A pooled connection of the host to the data source named by its provider name.
class HXWConnection : public HXWPoolElement, public HXWRequestContext {
public:
    //! A connection of the provider (data source) `providerName`; the configuration of the
    //! provider and its formatting service are found under that name.
    explicit HXWConnection(const I18NString& providerName);
    ~HXWConnection() override;

    //! The provider (data-source) name given at construction.
    const I18NString& GetProviderName() const { return m_providerName; }

    // --- pooled life
    //! Ends the connection's service: it answers no request any more and matches none.
    virtual void Close();
    //! Whether Close was called.
    bool IsClosed() const { return m_closed; }
    //! Non-zero when this open connection serves `providerName`.
    virtual int Matches(const I18NString& providerName) const;
    //! Non-zero when this open connection serves `providerName` under the run locale `runLocale`.
    virtual int Matches(const I18NString& providerName, const I18NString& runLocale) const;
    //! Hands the pooled connection to a new user: one more user, idle time restarted, no request.
    virtual void Reuse();

    // --- host entry points; each calls the provider operation of the same name
    //! Connects with the connect request `connectNode`; a connection is connected once.
    void Connect(BRNIDOM_Node& connectNode);
    //! Whether Connect succeeded.
    bool IsConnected() const { return m_connected; }
    //! Answers a discover request: the provider fills in the properties named by the
    //! children of `properties`.
    void Discover(BRNIDOM_Node& request, BRNIDOM_Node& properties);
    //! A new query of this connection, owned by the caller.
    std::unique_ptr<HXWQuery> NewQuery();
    //! A new metadata query of this connection, owned by the caller.
    std::unique_ptr<HXWMetadataQuery> NewMetadataQuery();

protected:
    //! The provider's connect step; an exception leaves the connection unconnected.
    virtual void ProviderConnect(BRNIDOM_Node& connectNode) = 0;
    //! The provider's answer to a discover request.
    virtual void ProviderDiscover(BRNIDOM_Node& request, BRNIDOM_Node& properties) = 0;
    //! The provider's query factory; the caller owns the answer.
    virtual HXWQuery* ProviderNewQuery() = 0;
    //! The provider's metadata-query factory; the caller owns the answer.
    virtual HXWMetadataQuery* ProviderNewMetadataQuery() = 0;

private:
    I18NString m_providerName;
    bool m_connected = false;
    bool m_closed = false;
};
