// OVRAMetadataQuery: the toolkit's answer to the host's metadata requests (catalogs,
// cubes, dimensions, members ...). A metadata query belongs to one connection and, while
// it is the connection's current metadata query, lends the connection the user locale
// of the request it serves. This holds its frame: life cycle, current-query hand-over
// and the user locale; the answers themselves are dispatched from ProviderExecute.
#pragma once

#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "host/HXWMetadataQuery.h"

class HXWConnection;
class OVRAConnection;

//! The metadata query of a connection.
class OVRAMetadataQuery : public HXWMetadataQuery {
public:
    //! A metadata query of `connection` (an OVRAConnection, else the internal error); it
    //! becomes the connection's current metadata query.
    explicit OVRAMetadataQuery(HXWConnection* connection);
    //! Detaches from the connection when still its current metadata query.
    ~OVRAMetadataQuery() override;

    //! The connection the metadata query serves.
    OVRAConnection* Connection() const { return m_connection; }
    //! The user locale read from the last request; empty before the first.
    const I18NString& GetUserLocale() const { return m_userLocale; }

protected:
    //! Reads the request's user locale, makes this the connection's current metadata query
    //! and names the request's type as the connection's current request text.
    void ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response) override;
    //! A metadata request is not cancelled: nothing to do.
    void ProviderCancel() override {}
    //! Detaches from the connection when still its current metadata query.
    void ProviderClose() override;

private:
    OVRAConnection* m_connection;
    I18NString m_userLocale;
};
