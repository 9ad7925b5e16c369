#include "host/HXException.h"

HXException HXException::CreateException(long code, const BRNMessageComponents& messages) {
    return HXException(code, messages);
}

HXException HXException::CreateException(long code, const std::string& catalogue, uint32_t number) {
    return HXException(code, BRNMessageComponents(BRNMessage(catalogue, number)));
}

HXException HXException::CreateException(long code, const std::string& catalogue, uint32_t number,
                                         const I18NString& text) {
    BRNMessage m(catalogue, number);
    m.addParm(BRNMessageParm(text));
    return HXException(code, BRNMessageComponents(m));
}
