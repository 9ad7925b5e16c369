// OVRANamedSet: a named set that the data source defines for a cube. The adapter
// implements it whole; the cube owns its named sets and finds them by name. Only the
// operations the toolkit calls are declared here.
#pragma once

#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"

class OVRAMember;
class OVRASet;

//! A named set of a cube, implemented by the adapter.
class OVRANamedSet {
public:
    OVRANamedSet() = default;
    virtual ~OVRANamedSet() = default;
    OVRANamedSet(const OVRANamedSet&) = delete;
    OVRANamedSet& operator=(const OVRANamedSet&) = delete;

    //! The set's name, which requests refer to it by.
    virtual const I18NString& GetName() = 0;
    //! Writes the set's caption into `out`.
    virtual void GetCaption(I18NString& out) = 0;
    //! Writes the set's descriptive text into `out`.
    virtual void GetText(I18NString& out) = 0;
    //! The hierarchy the set's members are of.
    virtual BRNSmartPointer<OVRAHierarchy> GetHierarchy() = 0;
    //! The dimension the set's members are of.
    virtual BRNSmartPointer<OVRADimension> GetDimension() = 0;
    //! The set the toolkit stored for the named set; null until one is stored.
    virtual BRNSmartPointer<OVRASet> GetSet() = 0;
    //! Keeps `set` as the named set's set.
    virtual void SetSet(BRNSmartPointer<OVRASet> set) = 0;
    //! Appends the named set's members, in order, to `members`.
    virtual void GetMembers(std::vector<BRNSmartPointer<OVRAMember>>& members) = 0;
};
