// OVRAFormat::SetBuilder: a format property set being put together by one of the
// measure format parser's readers. Every value goes through the data source's formatting
// service, so numbers and switches the rules do not define are left out and texts they do
// not define are kept with the service's warning; the finished set is registered in the
// connection's format cache, which gives an equal set the id it already has.
#pragma once

#include <cstdint>

#include "core/BRNSmartPointer.h"
#include "core/BRNThrowable.h"
#include "core/I18NString.h"
#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAFormatPropertyValue.h"
#include "formatting/OVRAFormatService.h"
#include "foundation/OVRAConnection.h"
#include "util/VOSKI18Nres.h"

namespace OVRAFormat {

//! A property set being built through the data source's formatting service.
class SetBuilder {
public:
    explicit SetBuilder(FormattingService& service)
        : m_service(service), m_set(BRN_GUARDED(new FormatPropertyValueList)) {}

    //! A text value, kept (with the service's warning) even when the rules do not define it.
    void Text(uint32_t nameId, const I18NString& value) { Text(VOSKI18Nres::getString(nameId), value); }
    void Text(const I18NString& name, const I18NString& value) {
        m_set->AddPropertyValue(m_service.CreatePropertyValue(name, value));
    }
    //! A number, kept only when the rules define the property as a number.
    void Number(uint32_t nameId, double value) {
        m_set->AddPropertyValue(m_service.CreateNumberPropertyValue(VOSKI18Nres::getString(nameId), value));
    }
    //! A switch, kept only when the rules define the property as a boolean.
    void Boolean(uint32_t nameId, int32_t value) {
        m_set->AddPropertyValue(m_service.CreateBooleanPropertyValue(VOSKI18Nres::getString(nameId), value));
    }
    //! The set's id in the connection's format cache.
    uint32_t Register(OVRAConnection& connection) { return connection.GetFormatCache().AddPropertySet(m_set); }

private:
    FormattingService& m_service;
    BRNSmartPointer<FormatPropertyValueList> m_set;
};

}  // namespace OVRAFormat
