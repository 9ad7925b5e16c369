// OVRAVariable: a variable that the data source offers on a connection, which requests may
// give values to. The adapter implements it whole and keeps it alive as long as its
// connection; the metadata query only lists what it holds. Only the operations the toolkit
// calls are declared here. What the codes and the lettered texts stand for is the adapter's
// to decide: the toolkit carries them to the attributes of a metadata row.
#pragma once

#include <cstdint>

#include "core/I18NString.h"

//! A variable of a connection, implemented by the adapter.
class OVRAVariable {
public:
    OVRAVariable() = default;
    virtual ~OVRAVariable() = default;
    OVRAVariable(const OVRAVariable&) = delete;
    OVRAVariable& operator=(const OVRAVariable&) = delete;

    //! The variable's name, which requests refer to it by.
    virtual const I18NString& GetName() = 0;
    virtual const I18NString& GetCaption() = 0;
    virtual const I18NString& GetTextA() = 0;
    virtual const I18NString& GetTextB() = 0;
    //! The type code: 0 to 3.
    virtual int32_t GetType() = 0;
    //! The data type code: 0 integer, 1 the type of word 8, 2 floating point, 3 text.
    virtual int32_t GetDataType() = 0;
    //! The kind code: 0 to 2.
    virtual int32_t GetKind() = 0;
    //! The flag code: 0 or 1.
    virtual int32_t GetFlag() = 0;
    virtual I18NString GetTextC() = 0;
    virtual I18NString GetTextE() = 0;
    virtual I18NString GetTextF() = 0;
};
