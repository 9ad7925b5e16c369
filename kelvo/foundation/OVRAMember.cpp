// The default bodies of the member base.
#include "foundation/OVRAMember.h"

OVRAMember::~OVRAMember() = default;

ElementType OVRAMember::GetType() { return MEMBER_ELEMENT; }

OVRAMember* OVRAMember::MemberPtr() { return this; }

int OVRAMember::GetTag() { return 0; }
