// HXWRequestContext: what the host keeps of the request an object is serving. Every host
// framework object that works for a request (connections, queries, metadata queries and
// the result objects made for them) carries one: the request and response nodes of the
// call in progress and the run locale under which the request is answered.
#pragma once

#include "core/I18NString.h"
#include "dom/BRNIDOM.h"

//! The request a host object is serving: its documents and its run locale.
class HXWRequestContext {
public:
    HXWRequestContext() = default;
    HXWRequestContext(const HXWRequestContext&) = default;
    HXWRequestContext& operator=(const HXWRequestContext&) = default;
    virtual ~HXWRequestContext();

    //! The request node of the call in progress; null between calls.
    const BRNIDOM_Node& GetRequestNode() const { return m_request; }
    //! The response node of the call in progress; null between calls.
    const BRNIDOM_Node& GetResponseNode() const { return m_response; }
    //! Records the nodes of the call the host is about to make.
    void SetRequestNodes(const BRNIDOM_Node& request, const BRNIDOM_Node& response);
    //! Forgets the nodes once the call is over (the documents may then go).
    void ClearRequestNodes();

    //! The run-locale text (a locale name such as "en_US"); empty until a provider sets it.
    const I18NString& GetPropRunLocale() const { return m_runLocale; }
    //! Sets the run-locale text; providers set it when they connect.
    void SetPropRunLocale(const I18NString& locale) { m_runLocale = locale; }

    //! Holds a call's nodes in a context from construction to destruction, however the call ends.
    class Scope {
    public:
        Scope(HXWRequestContext& context, const BRNIDOM_Node& request, const BRNIDOM_Node& response)
            : m_context(context) { m_context.SetRequestNodes(request, response); }
        ~Scope() { m_context.ClearRequestNodes(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HXWRequestContext& m_context;
    };

private:
    BRNIDOM_Node m_request;
    BRNIDOM_Node m_response;
    I18NString m_runLocale;
};
