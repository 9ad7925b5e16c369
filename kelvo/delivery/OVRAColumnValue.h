// OVRAColumnValue: the storage that keeps one edge column's value alive for the host
// between column reads. The host's column record (VKColumnValue) points at the value; the
// storage stays valid until the next value is set into the same column. Numbers live in
// the value word itself; every other kind in storage of its own, reused while values of
// the same kind follow each other and freed before a value of another kind is stored.
// A column also keeps its format text, made on first use.
//
// Each edge iterator keeps one per property per tuple position of its edge; one thread
// uses it at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "core/BRNDBDatatype.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"

class OVRAResult;

//! The value of one edge column, kept for the host.
class OVRAColumnValue {
public:
    //! No value, no format text.
    OVRAColumnValue() = default;
    //! Frees the storage of the stored kind and the format text.
    ~OVRAColumnValue();
    OVRAColumnValue(const OVRAColumnValue&) = delete;
    OVRAColumnValue& operator=(const OVRAColumnValue&) = delete;

    //! Stores the value of `result`, which must be ok: a text, a number (an integer with a
    //! decimal scale becomes the double it stands for), a date, time, datetime, interval or
    //! timestamp. Another state or kind is the internal error.
    void Set(const BRNSmartPointer<OVRAResult>& result);
    //! Where the host reads the value: the value word for numbers, the storage otherwise,
    //! null before the first value.
    const void* GetValuePointer() const;
    //! The kind of the stored value (a BRNDBDatatype); 0 for none.
    uint32_t GetKind() const { return m_kind; }
    //! The column's format text, made empty on first use.
    I18NString& FormatText();

private:
    //! Frees the storage of the stored kind; the kind becomes 0.
    void Free();
    //! Makes storage for `kind`.
    void Allocate(uint32_t kind);

    union Value {
        int32_t integer;
        double number;
        void* storage;
    };
    Value m_value{};
    uint32_t m_kind = 0;
    std::unique_ptr<I18NString> m_formatText;
};
