// OVRAConversion: a conversion between units that the data source defines for a cube. The
// adapter implements it whole and keeps it alive as long as its cube; the metadata query
// only lists what the cube's conversion list gives. Only the operations the toolkit calls
// are declared here.
#pragma once

#include <cstdint>

#include "core/I18NString.h"

class OVRAString;

//! A unit conversion of a cube, implemented by the adapter.
class OVRAConversion {
public:
    OVRAConversion() = default;
    virtual ~OVRAConversion() = default;
    OVRAConversion(const OVRAConversion&) = delete;
    OVRAConversion& operator=(const OVRAConversion&) = delete;

    //! The conversion's name.
    virtual I18NString GetName() = 0;
    //! Writes the conversion's caption into `out`.
    virtual void GetCaption(OVRAString& out) = 0;
    //! Writes the conversion's description into `out`.
    virtual void GetDescription(OVRAString& out) = 0;
    //! What the conversion converts from.
    virtual I18NString GetSource() = 0;
    //! What the conversion converts to.
    virtual I18NString GetTarget() = 0;
    virtual I18NString GetTextA() = 0;
    virtual I18NString GetTextB() = 0;
    //! Non-zero or 0: carried to the metadata row as the true or the false word.
    virtual int32_t GetFlag() = 0;
};
