// The internal error: reports a broken invariant of the toolkit with the source file,
// the line and the name of the operation that found it (code -5050002).
#pragma once

//! Raises the internal error; never returns.
[[noreturn]] void OVRAInternalError(const char* sourceFile, long line, const char* operationName);

//! The source name of a file as it appears in messages: the path from the toolkit's or an
//! adapter's folder on ("kelvo/foundation/OVRAElement.cpp"), else the bare file name.
const char* OVRASourceName(const char* file);

#define OVRA_INTERNAL_ERROR(operation) OVRAInternalError(__FILE__, __LINE__, (operation))
