// OVRAConnectRequest: the connect request a host hands a new connection, made for a run
// locale, and the connect with it. OVRAConnection reads the request's locale when it
// connects; this writes it, so that a host, an adapter's own tools, test suites,
// benchmarks and fuzz targets open a connection in a locale the same way.
//
// The request is built as a document, never as text: any locale name reaches the
// connection as it was given, with nothing to escape and no parse that could fail.
#pragma once

#include "core/I18NString.h"
#include "dom/BRNIDOM.h"

class HXWConnection;

//! Makes the connect request for a run locale and connects with it.
class OVRAConnectRequest {
public:
    //! A connect request naming `runLocale` as the run locale.
    static BRNIDOM_Document Create(const I18NString& runLocale);
    //! Connects `connection` with the request of `runLocale`, as a host does; a refused
    //! connect raises what the connection raised and leaves it unconnected.
    static void Connect(HXWConnection& connection, const I18NString& runLocale);
    //! Connect for callers that check an answer: whether `connection` is now connected.
    //! When a toolkit throwable refused the connect, `refusal` (if given) gets its text.
    static bool TryConnect(HXWConnection& connection, const I18NString& runLocale, I18NString* refusal = nullptr);
};
