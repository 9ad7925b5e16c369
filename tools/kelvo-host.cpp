// kelvo-host: the command-line host. It drives the toolkit as a host engine does, over the
// in-memory adapter's cube read from a description file (the FoodMart sample by default),
// and prints what one request document gives. See HostProgram.h for the run, and
// HostOptions.h for the command line.
#include <iostream>
#include <string>
#include <vector>

#include "HostErrors.h"
#include "HostOptions.h"
#include "HostProgram.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const std::optional<HostOptions> options = HostOptions::Parse(arguments, KELVO_DEFAULT_CUBE, error);
    if (!options) {
        HostErrors::Line(std::cerr, HostErrors::Printable(error));
        std::cerr << HostOptions::Usage();
        return HOST_BAD_INPUT;
    }
    return HostProgram::Run(*options, std::cin, std::cout, std::cerr);
}
