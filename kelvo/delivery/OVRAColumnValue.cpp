// The storage of one edge column's value, by kind.
#include "delivery/OVRAColumnValue.h"

#include "core/BRNThrowable.h"
#include "core/BRNTimestamp2.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAResult.h"
#include "host/VKValueTypes.h"

namespace {

//! The storage of `kind` behind `storage`, typed.
template <typename T>
T& As(void* storage) {
    // The cast is unchecked, so T must be the type Allocate made for the current m_kind. Set
    // guarantees this by bringing m_kind into line with the result's kind before it uses the
    // storage.
    return *static_cast<T*>(storage);
}

}  // namespace

OVRAColumnValue::~OVRAColumnValue() { Free(); }

// The storage is held as a void pointer, so each kind must be deleted through the type Allocate
// created, or the wrong destructor would run. A kind added to one switch needs its case in the
// other. The format text is left alone and outlives a change of kind.
void OVRAColumnValue::Free() {
    switch (m_kind) {
        case BRNDB_STRING: delete static_cast<I18NString*>(m_value.storage); break;
        case BRNDB_DATE: delete static_cast<VKDate*>(m_value.storage); break;
        case BRNDB_TIME: delete static_cast<VKTime*>(m_value.storage); break;
        case BRNDB_DATETIME: delete static_cast<VKDatetime*>(m_value.storage); break;
        case BRNDB_DT_INTERVAL: delete static_cast<VKDTInterval*>(m_value.storage); break;
        case BRNDB_YM_INTERVAL: delete static_cast<VKYMInterval*>(m_value.storage); break;
        case BRNDB_DATETIME_TZ: delete static_cast<BRNTimestamp2*>(m_value.storage); break;
        default: break;  // none, or a number in the value word
    }
    // Clearing both the word and the kind makes a second call harmless and lets Set see that it
    // must allocate again.
    m_value = Value{};
    m_kind = 0;
}

void OVRAColumnValue::Allocate(uint32_t kind) {
    void* storage = nullptr;
    switch (kind) {
        case BRNDB_STRING: storage = BRN_GUARDED(new I18NString()); break;
        case BRNDB_DATE: storage = BRN_GUARDED(new VKDate()); break;
        case BRNDB_TIME: storage = BRN_GUARDED(new VKTime()); break;
        case BRNDB_DATETIME: storage = BRN_GUARDED(new VKDatetime()); break;
        case BRNDB_DT_INTERVAL: storage = BRN_GUARDED(new VKDTInterval()); break;
        case BRNDB_YM_INTERVAL: storage = BRN_GUARDED(new VKYMInterval()); break;
        case BRNDB_DATETIME_TZ: storage = BRN_GUARDED(new BRNTimestamp2()); break;
        case BRNDB_SCALED_INTEGER:
        case BRNDB_DOUBLE: break;
        default: OVRA_INTERNAL_ERROR("OVRAColumnValue::Set");
    }
    // The members change only after the switch has succeeded, so a failed allocation leaves the
    // kind at 0 and nothing for Free to delete. Numbers get no storage and leave the word as it
    // is.
    if (storage) m_value.storage = storage;
    m_kind = kind;
}

void OVRAColumnValue::Set(const BRNSmartPointer<OVRAResult>& result) {
    if (!result || result->GetState() != RESULT_OK) OVRA_INTERNAL_ERROR("OVRAColumnValue::Set");
    const uint32_t kind = static_cast<uint32_t>(result->GetResultType());
    // The same kind twice in a row skips both steps and overwrites the storage in place, so the
    // pointer the host holds then shows the new value. For a kind that is not supported the old
    // value is already gone when Allocate raises the error.
    if (kind != m_kind) Free();
    if (m_kind == 0) Allocate(kind);
    switch (kind) {
        case BRNDB_STRING: result->GetValue(As<I18NString>(m_value.storage)); break;
        case BRNDB_SCALED_INTEGER: {
            int value = 0;
            int scale = 0;
            result->GetValue(value, scale);
            m_value.integer = value;
            if (scale != 0) {
                // The host reads an integer without a scale: a scaled one goes as its double.
                result->GetValue(m_value.number);
                // The kind must follow what the word now holds, because GetValuePointer gives the
                // same address for both number kinds. The next scaled integer then finds
                // BRNDB_DOUBLE, differs from it, and passes through Free and Allocate to get its
                // own kind back.
                m_kind = BRNDB_DOUBLE;
            }
            break;
        }
        case BRNDB_DOUBLE: result->GetValue(m_value.number); break;
        case BRNDB_DATE: result->GetValue(As<VKDate>(m_value.storage)); break;
        case BRNDB_TIME: result->GetValue(As<VKTime>(m_value.storage)); break;
        case BRNDB_DATETIME: result->GetValue(As<VKDatetime>(m_value.storage)); break;
        case BRNDB_DT_INTERVAL: result->GetValue(As<VKDTInterval>(m_value.storage)); break;
        case BRNDB_YM_INTERVAL: result->GetValue(As<VKYMInterval>(m_value.storage)); break;
        case BRNDB_DATETIME_TZ: result->GetValue(As<BRNTimestamp2>(m_value.storage)); break;
        default: OVRA_INTERNAL_ERROR("OVRAColumnValue::Set");
    }
}

const void* OVRAColumnValue::GetValuePointer() const {
    switch (m_kind) {
        case 0: return nullptr;
        case BRNDB_SCALED_INTEGER:
        // Numbers are read inside this object, so the pointer is good only as long as the object
        // itself.
        case BRNDB_DOUBLE: return &m_value;
        default: return m_value.storage;
    }
}

I18NString& OVRAColumnValue::FormatText() {
    if (!m_formatText) m_formatText.reset(BRN_GUARDED(new I18NString()));
    return *m_formatText;
}
