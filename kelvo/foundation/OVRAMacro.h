// OVRAMacro: a named constant that the data source defines for a cube. The adapter
// implements it whole; the cube owns its macros and finds them by name. Only the
// operations the toolkit calls are declared here.
#pragma once

#include "core/BRNDBDatatype.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"

class OVRAResult;

//! A macro of a cube, implemented by the adapter.
class OVRAMacro {
public:
    OVRAMacro() = default;
    virtual ~OVRAMacro() = default;
    OVRAMacro(const OVRAMacro&) = delete;
    OVRAMacro& operator=(const OVRAMacro&) = delete;

    //! The macro's name, which requests refer to it by.
    virtual const I18NString& GetName() = 0;
    //! The data type of the macro's value.
    virtual BRNDBDatatype GetDataType() = 0;
    //! Writes the macro's value into `out`.
    virtual void GetValue(BRNSmartPointer<OVRAResult>& out) = 0;
};
