// The pooled-string handle and the conversion of bytes into a pooled buffer. The pool
// itself (lending, giving back, teardown) is the connection's.
#include "foundation/OVRAString.h"

#include <algorithm>
#include <cstring>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"

namespace {
// A converter that keeps asking for more room after this many tries is broken; growing
// without end would only burn time.
constexpr int kMaxConversionTries = 4;
}  // namespace

void OVRAStringInternal::Set(I18NConverter& converter, const char* bytes, unsigned int length) {
    if (length > static_cast<unsigned int>(INT32_MAX)) OVRA_INTERNAL_ERROR("OVRAStringInternal::Set");
    const auto inputLength = static_cast<int32_t>(length);
    std::u16string& units = m_text.units();
    int32_t capacity = converter.numUnicodeBytes(inputLength) / 2 + 1;
    for (int attempt = 0; attempt < kMaxConversionTries; ++attempt) {
        BRN_GUARDED(units.resize(static_cast<size_t>(capacity)));
        int32_t error = 0;
        const int32_t written = converter.toUnicode(units.data(), capacity, bytes, inputLength, error);
        if (error == 0) {
            units.resize(static_cast<size_t>(written));
            return;
        }
        if (error != I18NConverter::BUFFER_TOO_SMALL) break;
        // The answer is the room needed; grow at least geometrically in case it is not.
        capacity = std::max(written + 1, capacity > INT32_MAX / 2 ? INT32_MAX : capacity * 2);
    }
    units.clear();
    OVRA_INTERNAL_ERROR("OVRAStringInternal::Set");
}

OVRAString::OVRAString(OVRAConnection* connection) : OVRAString(connection, I18NString()) {}

OVRAString::OVRAString(OVRAConnection* connection, const I18NString& text) {
    if (!connection) OVRA_INTERNAL_ERROR("OVRAString::OVRAString");
    OVRAStringInternal* internal = connection->AllocateString();
    try {
        BRN_GUARDED(internal->String() = text);
    } catch (...) {
        connection->FreeString(internal);
        throw;
    }
    m_internal = internal;
    m_connection = connection;
}

OVRAString::~OVRAString() {
    if (m_internal->m_lending == OVRAStringInternal::ORPHANED)
        delete m_internal;
    else
        m_connection->FreeString(m_internal);
    m_internal = nullptr;
    m_connection = nullptr;
}

OVRAString& OVRAString::operator=(const char* bytes) {
    if (!bytes) OVRA_INTERNAL_ERROR("OVRAString::operator");
    m_internal->Set(m_connection->GetConverter(), bytes, static_cast<unsigned int>(std::strlen(bytes)));
    return *this;
}

OVRAString& OVRAString::operator=(const I18NString& text) {
    BRN_GUARDED(m_internal->String() = text);
    return *this;
}
