// The element base: the typed views that an element of another kind does not answer.
// Each kind overrides its own view; asking any other is a broken invariant.
#include "foundation/OVRAElement.h"

#include "foundation/OVRAInternalError.h"

OVRAElement::OVRAElement(OVRAConnection*) {}

OVRADimension* OVRAElement::DimensionPtr() { OVRA_INTERNAL_ERROR("OVRAElement::DimensionPtr"); }
OVRAHierarchy* OVRAElement::HierarchyPtr() { OVRA_INTERNAL_ERROR("OVRAElement::HierarchyPtr"); }
OVRALevel* OVRAElement::LevelPtr() { OVRA_INTERNAL_ERROR("OVRAElement::LevelPtr"); }
OVRAMember* OVRAElement::MemberPtr() { OVRA_INTERNAL_ERROR("OVRAElement::MemberPtr"); }
OVRASet* OVRAElement::SetPtr() { OVRA_INTERNAL_ERROR("OVRAElement::SetPtr"); }
OVRAResult* OVRAElement::ResultPtr() { OVRA_INTERNAL_ERROR("OVRAElement::ResultPtr"); }
OVRADepth* OVRAElement::DepthPtr() { OVRA_INTERNAL_ERROR("OVRAElement::DepthPtr"); }
