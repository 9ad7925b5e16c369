// OVRAUnit: a unit of measure that the data source defines for a cube. The adapter
// implements it whole and keeps it alive as long as its cube; the metadata query only lists
// what the cube's unit list gives. Only the operations the toolkit calls are declared here.
#pragma once

#include "core/I18NString.h"

class OVRAString;

//! A unit of measure of a cube, implemented by the adapter.
class OVRAUnit {
public:
    OVRAUnit() = default;
    virtual ~OVRAUnit() = default;
    OVRAUnit(const OVRAUnit&) = delete;
    OVRAUnit& operator=(const OVRAUnit&) = delete;

    //! Writes the unit's name into `out`.
    virtual void GetName(I18NString& out) = 0;
    //! Writes the unit's caption into `out`.
    virtual void GetCaption(OVRAString& out) = 0;
    //! The unit's own text (its symbol, for instance).
    virtual const I18NString& GetUnitText() = 0;
    //! Writes the unit's description into `out`.
    virtual void GetDescription(OVRAString& out) = 0;
};
