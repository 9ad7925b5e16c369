// The connection's life cycle and what it shares with its queries: construction with the
// preset interned texts, the string pool, the shared special results, the provider
// settings read once, and a teardown that never throws and leaves nothing behind.
#include "foundation/OVRAConnection.h"

#include <cassert>
#include <exception>

#include "core/BRNThrowable.h"
#include "core/I18NCollator.h"
#include "formatting/OVRAFormatService.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAGrowth.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "host/TRZLogger.h"
#include "util/VOSKI18Nres.h"

namespace {
const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }
}  // namespace

std::atomic<uint32_t> OVRAConnection::m_liveConnections{0};

// --- construction and teardown -------------------------------------------------------------

OVRAConnection::OVRAConnection(const I18NString& providerName, const I18NString& text)
    : HXWConnection(providerName), m_numericFormat(I18NLocale("en"), 2), m_constructorText(text) {
    // Caches key on these ids, so the three preset texts must hold 0, 1 and 2.
    if (m_stringSet.AddString(Text(OVRAStr::EmptyText)) != 0 ||
        m_stringSet.AddString(Text(OVRAStr::StringSetText1)) != 1 ||
        m_stringSet.AddString(Text(OVRAStr::StringSetText2)) != 2)
        OVRA_INTERNAL_ERROR("OVRAConnection::OVRAConnection");
    // Counted last: a constructor that throws has made no connection.
    m_liveConnections.fetch_add(1, std::memory_order_relaxed);
}

OVRAConnection::~OVRAConnection() {
    // Everything that may hold pooled strings goes first, so that the pool can be
    // checked: the shared results (the blank one holds a string) and the adapter's objects.
    m_blankResult = nullptr;
    m_nullResult = nullptr;
    m_errorResult = nullptr;
    m_divByZeroResult = nullptr;
    m_notAuthResult = nullptr;
    m_voidResult = nullptr;
    m_overflowResult = nullptr;
    m_zeroResult = nullptr;
    m_oneResult = nullptr;
    m_ownedObjects.clear();
    ReleaseStringPool();
    m_liveConnections.fetch_sub(1, std::memory_order_relaxed);
    // The default cube and the current queries are not ours; the formatting service is
    // let go with the members.
}

void OVRAConnection::ReleaseStringPool() noexcept {
    size_t lentOut = 0;
    for (auto& buffer : m_madeStrings) {
        if (buffer->m_lending != OVRAStringInternal::LENT) continue;
        // Its handle outlives the connection: the handle deletes the buffer itself, so
        // that nothing is freed twice or written after it is freed.
        buffer->m_lending = OVRAStringInternal::ORPHANED;
        buffer.release();
        ++lentOut;
    }
    m_freeStrings.clear();
    m_madeStrings.clear();
    if (lentOut == 0) return;
    try {
        BRNSmartPointer<TRZLogger> log = TRZLog::getLogger("VOSK", "DataQuery.Perf", 1);
        if (log && log->isOn())
            log->log(I18NString("ERROR: OVRAConnection::~OVRAConnection: ") + I18NString::fromInt(static_cast<long long>(lentOut)) +
                     " pooled string(s) still lent out; every OVRAString must be destroyed before its connection.");
    } catch (...) {
        // A destructor reports what it can; it never throws.
    }
    assert(lentOut == 0 && "a pooled string outlived its connection");
}

void OVRAConnection::AddOwnedObject(std::unique_ptr<OVRAOwnedObject> object) {
    BRN_GUARDED(m_ownedObjects.push_back(std::move(object)));
}

// --- the string pool -----------------------------------------------------------------------

OVRAStringInternal* OVRAConnection::AllocateString() {
    if (!m_freeStrings.empty()) {
        OVRAStringInternal* buffer = m_freeStrings.back();
        m_freeStrings.pop_back();
        buffer->m_lending = OVRAStringInternal::LENT;
        return buffer;
    }
    // The free list keeps room for every buffer made, so that giving one back never allocates.
    OVRAReserveOneMore(m_madeStrings);
    OVRAReserveFor(m_freeStrings, m_madeStrings.size() + 1);
    auto buffer = BRN_GUARDED(std::make_unique<OVRAStringInternal>());
    buffer->m_lending = OVRAStringInternal::LENT;
    m_madeStrings.push_back(std::move(buffer));
    return m_madeStrings.back().get();
}

void OVRAConnection::FreeString(OVRAStringInternal* buffer) noexcept {
    buffer->m_lending = OVRAStringInternal::IN_POOL;
    m_freeStrings.push_back(buffer);
}

// --- shared special results ------------------------------------------------------------------

template <class Make>
BRNSmartPointer<OVRAResult> OVRAConnection::Shared(BRNSmartPointer<OVRAResult>& slot, Make make) {
    if (!slot) slot = BRN_GUARDED(make());
    return slot;
}

BRNSmartPointer<OVRAResult> OVRAConnection::NullResult() {
    return Shared(m_nullResult, [this] { return new OVRAEmptyResult(this, RESULT_NULL); });
}
BRNSmartPointer<OVRAResult> OVRAConnection::ErrorResult() {
    return Shared(m_errorResult, [this] { return new OVRAEmptyResult(this, RESULT_ERROR); });
}
BRNSmartPointer<OVRAResult> OVRAConnection::DivByZeroResult() {
    return Shared(m_divByZeroResult, [this] { return new OVRAEmptyResult(this, RESULT_DIV_BY_ZERO); });
}
BRNSmartPointer<OVRAResult> OVRAConnection::NotAuthResult() {
    return Shared(m_notAuthResult, [this] { return new OVRAEmptyResult(this, RESULT_NOT_AUTHORISED); });
}
BRNSmartPointer<OVRAResult> OVRAConnection::VoidResult() {
    return Shared(m_voidResult, [this] { return new OVRAEmptyResult(this, RESULT_NOT_APPLICABLE); });
}
BRNSmartPointer<OVRAResult> OVRAConnection::OverflowResult() {
    return Shared(m_overflowResult, [this] { return new OVRAEmptyResult(this, RESULT_OVERFLOW); });
}
BRNSmartPointer<OVRAResult> OVRAConnection::ZeroResult() {
    return Shared(m_zeroResult, [this] { return new OVRANumericResult(this, 0, 0); });
}
BRNSmartPointer<OVRAResult> OVRAConnection::OneResult() {
    return Shared(m_oneResult, [this] { return new OVRANumericResult(this, 1, 0); });
}
BRNSmartPointer<OVRAResult> OVRAConnection::BlankResult() {
    return Shared(m_blankResult, [this] { return new OVRAStringResult(this); });
}
BRNSmartPointer<OVRAResult> OVRAConnection::BoolResult(int value) { return value ? OneResult() : ZeroResult(); }

// --- provider settings -------------------------------------------------------------------------

int OVRAConnection::GetWarningLimit() {
    if (m_warningLimit == -9999) {
        const int limit = OVRACommon::GetConfigInt(GetProviderName(), "WarningLimit");
        m_warningLimit = limit < -1 ? -1 : limit;
    }
    return m_warningLimit;
}

int OVRAConnection::GetSkipMemberWarnings() {
    if (!m_skipMemberWarningsRead) {
        m_skipMemberWarnings = OVRACommon::GetConfigBooleanWithDefault(GetProviderName(), "SkipMemberWarnings", 1);
        m_skipMemberWarningsRead = 1;
    }
    return m_skipMemberWarnings;
}

int OVRAConnection::GetCancelSupportedForGoto() {
    if (!m_cancelSupportedForGotoRead) {
        m_cancelSupportedForGoto =
            OVRACommon::GetConfigBooleanWithDefault(GetProviderName(), "CancelSupportedForGoto", 1);
        m_cancelSupportedForGotoRead = 1;
    }
    return m_cancelSupportedForGoto;
}

int OVRAConnection::GetMaxAncestorVKOrdinalCacheEntries() {
    if (m_maxAncestorCacheEntries == -1) {
        const int size = OVRACommon::GetConfigInt(GetProviderName(), Text(OVRAStr::MaxAncestorCacheKey));
        m_maxAncestorCacheEntries = size == -1 ? DEFAULT_MAX_CACHED_ANCESTOR_VKORDINALS : size;
    }
    return m_maxAncestorCacheEntries;
}

OVRACurrencyMeasureNumericFormattingMode_e OVRAConnection::GetCurrencyMeasureNumericFormattingMode() {
    if (m_currencyMode == CURRENCY_MODE_NOT_READ) {
        I18NString value;
        OVRACommon::GetConfigParameter(GetProviderName(), Text(OVRAStr::CurrencyMeasureFormattingKey), value);
        m_currencyMode = value == Text(OVRAStr::CurrencyModeCurrencyWord) ? CURRENCY_MODE_CURRENCY
                                                                             : CURRENCY_MODE_NUMBER;
    }
    return m_currencyMode;
}

int OVRAConnection::GetHXWConfigParameter(const I18NString& name, I18NString& value) {
    return OVRACommon::GetConfigParameter(GetProviderName(), name, value);
}
