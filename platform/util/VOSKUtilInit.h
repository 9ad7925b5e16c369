// Registration with the utility library. Each client (the toolkit registers as
// "OVRACommon") registers once per use and ends each registration once; the library
// counts registrations per client name, process-wide and under a lock, so host threads
// may register and end at the same time.
#pragma once

//! Registers `clientName` once more; answers its count of registrations after the call,
//! or -1 for a null name.
int VOSKUtilInitialize(const char* clientName);

//! Ends one registration of `clientName`; answers the count left. A client with no
//! registration changes nothing and gets -1.
int VOSKUtilTerminate(const char* clientName);

//! The current count of registrations of `clientName` (0 for an unknown client).
int VOSKUtilRegistrationCount(const char* clientName);
