// The connect request of a run locale: a Connect document whose Locale element carries
// the locale in its value attribute, the names OVRAConnection looks for.
#include "foundation/OVRAConnectRequest.h"

#include "core/BRNThrowable.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConnection.h"
#include "util/VOSKI18Nres.h"

BRNIDOM_Document OVRAConnectRequest::Create(const I18NString& runLocale) {
    BRNIDOM_Document request = BRNIDOM_Document::create("Connect");
    BRNIDOM_Element locale = request.createElement(VOSKI18Nres::getString(OVRAStr::LocaleElement));
    locale.setAttribute(VOSKI18Nres::getString(OVRAStr::ValueAttr), runLocale);
    request.getDocumentElement().appendChild(locale);
    return request;
}

void OVRAConnectRequest::Connect(HXWConnection& connection, const I18NString& runLocale) {
    BRNIDOM_Node request = Create(runLocale);
    connection.Connect(request);
}

bool OVRAConnectRequest::TryConnect(HXWConnection& connection, const I18NString& runLocale, I18NString* refusal) {
    try {
        Connect(connection, runLocale);
    } catch (const BRNThrowable& error) {
        if (refusal) *refusal = error.getMessageText();
        return false;
    }
    return connection.IsConnected();
}
