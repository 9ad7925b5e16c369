// The command line of kelvo-host: options may come before or after the request; "--"
// ends the options, so a request file may be named "--xml".
#include "HostOptions.h"

// Sorts the arguments in one pass from left to right, each being an option, an option's value or
// the request. Two flags carry what has been seen so far: whether the request is known and whether
// "--" has ended the options. The first bad argument stops the pass with `error` set and no
// options returned. A repeated option is accepted, and the last value given wins.
std::optional<HostOptions> HostOptions::Parse(const std::vector<std::string>& arguments,
                                              const std::string& defaultCube, std::string& error) {
    HostOptions options;
    options.cube = defaultCube;
    bool haveRequest = false;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The length test lets a lone "-" pass as the request, and keeps argument[0] from being
        // read on an empty argument.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (haveRequest) {
                error = "more than one request document: \"" + argument + "\"";
                return std::nullopt;
            }
            options.request = argument;
            haveRequest = true;
            continue;
        }
        // Once this is set, a second "--" is no longer an option and is taken as the request.
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--xml") {
            options.xml = true;
        } else if (argument == "--config" || argument == "--cube") {
            // The bound is tested before the next argument is looked at. That argument is the
            // value whatever it looks like, so "--config --xml" names a file "--xml"; the ++i
            // below keeps the loop from reading it again.
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                error = argument + " needs a file";
                return std::nullopt;
            }
            (argument == "--config" ? options.config : options.cube) = arguments[++i];
        } else {
            error = "unknown option \"" + argument + "\"";
            return std::nullopt;
        }
    }
    if (!haveRequest) {
        error = "no request document";
        return std::nullopt;
    }
    return options;
}

std::string HostOptions::Usage() {
    return "usage: kelvo-host [--xml] [--config <file>] [--cube <description>] <request | ->\n"
           "  Runs one request document against the in-memory adapter's cube and prints the result.\n"
           "  The document's root element chooses: an execute request runs the query, a validate\n"
           "  request validates it, a metadata request answers it.\n"
           "  <request>             the request document's file; - reads standard input\n"
           "  --xml                 print the whole result as an XML document\n"
           "  --config <file>       the host configuration (provider details) to install\n"
           "  --cube <description>  the cube description to load (default: the FoodMart sample)\n";
}
