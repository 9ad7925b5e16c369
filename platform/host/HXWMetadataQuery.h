// HXWMetadataQuery: the host's base of a provider's metadata query, which answers requests
// for the objects a data source offers (catalogs, cubes, dimensions...). Before each call
// the host reads the request into the base: its type, the properties asked for, the
// constraints, the page (first row and row limit) and whether the provider's kept object
// lists must be built anew. The provider writes one row element per object into the
// response. Metadata queries are pooled like connections.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "host/HXWPoolElement.h"
#include "host/HXWRequestContext.h"

class HXWConnection;

//! A metadata query of one connection.
class HXWMetadataQuery : public HXWPoolElement, public HXWRequestContext {
public:
    //! A metadata query of `connection`, which must outlive it.
    explicit HXWMetadataQuery(HXWConnection* connection);
    ~HXWMetadataQuery() override;

    //! The connection that made the metadata query.
    HXWConnection* GetConnection() const { return m_connection; }

    // --- the request as the host read it
    //! The request type (which kind of object is asked for).
    const I18NString& GetRequestType() const { return m_requestType; }
    void SetRequestType(const I18NString& type) { m_requestType = type; }
    //! The properties asked for, in request order.
    const std::vector<I18NString>& GetRequestedProperties() const { return m_properties; }
    void SetRequestedProperties(std::vector<I18NString> properties) { m_properties = std::move(properties); }
    //! The constraints of the request by name.
    const std::map<I18NString, I18NString>& GetConstraints() const { return m_constraints; }
    void SetConstraint(const I18NString& name, const I18NString& value) { m_constraints[name] = value; }
    void ClearConstraints() { m_constraints.clear(); }
    //! Position of the first object answered (0 is the first).
    uint32_t GetFirstRow() const { return m_firstRow; }
    void SetFirstRow(uint32_t row) { m_firstRow = row; }
    //! The most objects answered; 0 with first row 0 asks for all, and the answer then
    //! writes back how many there were.
    uint32_t GetRowLimit() const { return m_rowLimit; }
    void SetRowLimit(uint32_t limit) { m_rowLimit = limit; }
    //! Non-zero when the provider must build its object lists anew (the first call of a request).
    int GetRefreshFlag() const { return m_refresh; }
    void SetRefreshFlag(int refresh) { m_refresh = refresh; }

    // --- host entry points; each calls the provider operation of the same name
    //! Answers the request into the response node (a document or an element).
    void Execute(BRNIDOM_Node& request, BRNIDOM_Node& response);
    //! Asks a running request to stop.
    void Cancel();
    //! Ends the metadata query's service.
    void Close();

protected:
    //! Writes the answer to the request read into the base.
    virtual void ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response) = 0;
    //! Stops a running request, where the provider supports it.
    virtual void ProviderCancel() = 0;
    //! Detaches the metadata query from what it served.
    virtual void ProviderClose() = 0;

private:
    HXWConnection* m_connection;
    I18NString m_requestType;
    std::vector<I18NString> m_properties;
    std::map<I18NString, I18NString> m_constraints;
    uint32_t m_firstRow = 0;
    uint32_t m_rowLimit = 0;
    int m_refresh = 1;
};
