// The internal error that reports a broken invariant. The source text is the caller's:
// an adapter names its own sources as it likes, and the toolkit's raise sites pass the
// path from the library's folder (OVRA_INTERNAL_ERROR), so messages read the same on
// every machine.
#include "foundation/OVRAInternalError.h"

#include "foundation/OVRAMessages.h"
#include "host/HXException.h"

void OVRAInternalError(const char* sourceFile, long line, const char* operationName) {
    BRNMessage message(OVRAMsg::CATALOGUE, OVRAMsg::InternalErrorMsg);
    message.addParm(BRNMessageParm(I18NString(sourceFile ? sourceFile : "")));
    message.addParm(BRNMessageParm(line, BRNMessageParm::INTEGER));
    HXException::CreateException(OVRAMsg::INTERNAL_ERROR_CODE, BRNMessageComponents(message))
        .hurl(BRN_HERE, operationName, "BRN_THROW");
}
