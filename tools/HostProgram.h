// HostProgram: kelvo-host's run of one request document, as a host runs a request: the
// toolkit started, the in-memory adapter's cube loaded into a connection and connected,
// the request dispatched by its document's root element (an execute request runs the
// query, a validate request validates it, the host's metadata request is answered by a
// metadata query), the objects deleted in the host's order and the toolkit stopped.
//
// The program looks at the root element only; what the request asks is the toolkit's
// business. Results go to `out`, every error to `err`, and the answer is the exit status.
#pragma once

#include <iosfwd>
#include <string>

#include "HostOptions.h"

//! Exit statuses of kelvo-host.
enum HostStatus_e : int {
    HOST_OK = 0,             //!< the request ran and its result was printed
    HOST_REQUEST_ERROR = 1,  //!< the toolkit reported an error for the request
    HOST_BAD_INPUT = 2,      //!< bad usage, or input that cannot be read
};

//! One run of the command-line host.
class HostProgram {
public:
    //! Runs the request `options` names; `in` stands for "-".
    static HostStatus_e Run(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err);
};
