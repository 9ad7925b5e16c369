// The factories of the host exception and its message text.
#include "host/HXException.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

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

namespace {
//! A report's number as a message parameter: whole numbers stay integers.
BRNMessageParm numberParm(double value) {
    constexpr double LIMIT = 9007199254740992.0;  // 2^53: every whole double up to it is exact
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= LIMIT)
        return BRNMessageParm(static_cast<long long>(value), BRNMessageParm::INTEGER);
    // The shortest of the usual precisions that reads back as the same number.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    if (std::strtod(text, nullptr) != value)
        std::snprintf(text, sizeof text, "%.*g", std::numeric_limits<double>::max_digits10, value);
    return BRNMessageParm(text);
}
}  // namespace

HXException HXException::CreateException(long code, const std::string& catalogue, uint32_t number,
                                         const I18NString& text1, double numberValue, const I18NString& text2) {
    BRNMessage m(catalogue, number);
    m.addParm(BRNMessageParm(text1));
    m.addParm(numberParm(numberValue));
    m.addParm(BRNMessageParm(text2));
    return HXException(code, BRNMessageComponents(m));
}

I18NString HXException::getMessageText() const {
    if (m_messages.empty()) return BRNThrowable::getMessageText();
    return m_messages.format();
}
