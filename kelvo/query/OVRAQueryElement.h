// OVRAQueryElement: the record of one request element while the query reads and compiles
// it. The children lists of the request reader and the encoder hold these records, and the
// query's element path is a stack of them: the path gives every error reported meanwhile
// its context ("//Query/Edge[2]/..."). Records are small values, copied whole.
#pragma once

#include <cstdint>

#include "core/I18NString.h"
#include "dom/BRNIDOM.h"

//! One request element being read or compiled.
struct OVRAQueryElement {
    BRNIDOM_Element element;               //!< the element of the request document
    uint32_t position = 1;                 //!< 1-based among its parent's element children of the same local name
    const I18NString* attrName = nullptr;  //!< with attrValue, shown in the path as [@name=value]; not owned
    const I18NString* attrValue = nullptr; //!< the value shown beside attrName; not owned
    uint64_t codeStart = 0;                //!< program position where the element's code starts
    uint64_t codeEnd = 0;                  //!< program position where the element's code ends
    uint32_t kind = 0;                     //!< result kind of its code (0 any)
};
