// HostQuery: kelvo-host's execute and validate requests, run as a host runs them. An
// executed request goes: new query; Execute into a master dataset; its description; one
// partial dataset over the whole result (starts 1, counts 0); the edges read row by row
// and the cells cell by cell, every column; then deletion in the host's order (iterators,
// partial dataset, description, master dataset, query). A validated request prints the
// validation response the toolkit writes.
#pragma once

#include <iosfwd>

#include "HostProgram.h"
#include "dom/BRNIDOM.h"

class HXWConnection;
struct HostResult;

//! Runs query requests.
class HostQuery {
public:
    //! Executes `request` on `connection` and reads the whole result: the description, every
    //! edge row with every column and every delivered cell. A host exception passes on to
    //! the caller once every object of the request is deleted.
    static HostResult Read(HXWConnection& connection, const BRNIDOM_Document& request);
    //! Executes `request` on `connection` and prints the result to `out`, as a grid or (with
    //! `xml`) as an XML document. A host exception passes on to the caller once every
    //! object of the request is deleted.
    static void Execute(HXWConnection& connection, const BRNIDOM_Document& request, bool xml, std::ostream& out);
    //! Validates `request` and prints the validation response to `out`; HOST_REQUEST_ERROR,
    //! with the errors also on `err`, when the response lists errors.
    static HostStatus_e Validate(HXWConnection& connection, const BRNIDOM_Document& request, std::ostream& out,
                                 std::ostream& err);
};
