// OVRANamedSet: a named set that the data source defines for a cube. The adapter
// implements it whole; the cube owns its named sets and finds them by name. Only the
// operations the toolkit calls are declared here.
#pragma once

#include "core/I18NString.h"

//! A named set of a cube, implemented by the adapter.
class OVRANamedSet {
public:
    OVRANamedSet() = default;
    virtual ~OVRANamedSet() = default;
    OVRANamedSet(const OVRANamedSet&) = delete;
    OVRANamedSet& operator=(const OVRANamedSet&) = delete;

    //! The set's name, which requests refer to it by.
    virtual const I18NString& GetName() = 0;
};
