// The root of the host's result interfaces: its destructor lives here, once.
#include "host/IVKObject.h"

IVKObject::~IVKObject() = default;
