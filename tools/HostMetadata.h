// HostMetadata: kelvo-host's metadata request. The host stand-in's reader takes the
// request document into a new metadata query of the connection; the query answers it
// into a new response document, which is printed as the toolkit wrote it (--xml) or as a
// table with one column per requested property and one line per row of the response.
#pragma once

#include <iosfwd>

#include "dom/BRNIDOM.h"

class HXWConnection;

//! Runs metadata requests.
class HostMetadata {
public:
    //! Answers `request` on `connection` and prints the answer to `out`; a host exception
    //! passes on to the caller, and the metadata query is closed and deleted either way.
    static void Run(HXWConnection& connection, const BRNIDOM_Document& request, bool xml, std::ostream& out);
};
