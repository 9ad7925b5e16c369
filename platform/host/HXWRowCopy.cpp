// The host framework's base of row copies: its destructor lives here, once.
#include "host/HXWRowCopy.h"

HXWRowCopy::~HXWRowCopy() = default;
