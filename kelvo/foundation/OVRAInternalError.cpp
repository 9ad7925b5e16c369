// The internal error that reports a broken invariant, and the source name it carries:
// the path from the library's folder, so that messages read the same on every machine.
#include "foundation/OVRAInternalError.h"

#include <cstring>
#include <string>

#include "foundation/OVRAMessages.h"
#include "host/HXException.h"

const char* OVRASourceName(const char* file) {
    if (!file) return "";
    // The build machine's own folders never reach a message: the name starts at the
    // library's folder (toolkit or adapter), or is the bare file name.
    const char* best = nullptr;
    for (const char* marker : {"kelvo/", "adapters/"})
        for (const char* p = std::strstr(file, marker); p; p = std::strstr(p + 1, marker))
            if (!best || p > best) best = p;
    if (best) return best;
    const char* slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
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
