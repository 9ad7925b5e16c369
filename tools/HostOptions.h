// HostOptions: the command line of kelvo-host. The program takes one request document (a
// file, or "-" for standard input) and a few options; anything else is bad usage, which
// the program answers with its usage text on standard error and exit status 2.
#pragma once

#include <optional>
#include <string>
#include <vector>

//! What the command line asks for.
struct HostOptions {
    //! The request document's path; "-" reads standard input.
    std::string request;
    //! Print the whole result (or the metadata response) as an XML document.
    bool xml = false;
    //! The host configuration file; empty for none.
    std::string config;
    //! The cube description the in-memory adapter loads.
    std::string cube;

    //! The options of `arguments` (without the program name), the cube defaulting to
    //! `defaultCube`; none, with `error` saying why, when the command line is bad.
    static std::optional<HostOptions> Parse(const std::vector<std::string>& arguments, const std::string& defaultCube,
                                            std::string& error);
    //! The usage text, ending in a line break.
    static std::string Usage();
};
