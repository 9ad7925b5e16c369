// OVRAMember: the abstract base of every member of every hierarchy. The adapter derives
// its member classes from it and answers the primitives only the data source knows; the
// toolkit's own kinds (calculated, aggregate, placeholder and filler members) derive from
// it too. A member adds no data to its element base: it finds its connection through its
// hierarchy. This holds the operations the query's evaluation context relies on; the
// navigation, member sets and the other primitives join them with the cube model.
#pragma once

#include "foundation/OVRAElement.h"

//! A member of a hierarchy: one position along a dimension of a cube.
class OVRAMember : public OVRAElement {
public:
    //! The connection goes to the element base, which does not keep it.
    explicit OVRAMember(OVRAConnection* connection) : OVRAElement(connection) {}
    ~OVRAMember() override;

    //! Always MEMBER_ELEMENT.
    ElementType GetType() override;
    //! This member.
    OVRAMember* MemberPtr() override;
    //! The tag of a calculated member (which kinds mark for the evaluator); 0 for every other kind.
    virtual int GetTag();
};
