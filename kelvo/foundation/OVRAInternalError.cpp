#include "foundation/OVRAInternalError.h"

#include <cstring>
#include <string>

#include "foundation/OVRAMessages.h"
#include "host/HXException.h"

const char* OVRASourceName(const char* file) {
    if (!file) return "";
    const char* best = file;
    for (const char* p = std::strstr(file, "kelvo/"); p; p = std::strstr(p + 1, "kelvo/")) best = p;
    return best;
}

void OVRAInternalError(const char* sourceFile, long line, const char* operationName) {
    std::string source = OVRASourceName(sourceFile);
    if (auto dot = source.rfind('.'); dot != std::string::npos && source.find('/', dot) == std::string::npos)
        source.erase(dot);
    BRNMessage message(OVRAMsg::CATALOGUE, OVRAMsg::InternalErrorMsg);
    message.addParm(BRNMessageParm(I18NString(source)));
    message.addParm(BRNMessageParm(line, BRNMessageParm::INTEGER));
    HXException::CreateException(OVRAMsg::INTERNAL_ERROR_CODE, BRNMessageComponents(message))
        .hurl(BRN_HERE, operationName, "BRN_THROW");
}
