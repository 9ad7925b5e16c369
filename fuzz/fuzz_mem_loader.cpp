// Fuzz target of the in-memory adapter's loader: a cube description and the CSV files it
// names, all from the input. The input is the description, then any number of files, each
// opened by a line "=== <name>":
//
//     <Cube catalog="C" schema="S" name="Q" facts="f.csv"> ... </Cube>
//     === d.csv
//     id,group,name
//     === f.csv
//     item,units
//
// Each file is read by the CSV reader on its own, and the description is loaded with the
// files as its data. A load either makes the cube, which then answers the value of its
// default cell, or refuses the input with the loader's error and leaves no cube behind:
// nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "foundation/OVRACommon.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "memory/MemConnection.h"
#include "memory/MemCsv.h"
#include "memory/MemCube.h"
#include "memory/MemLoader.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

constexpr const char* FILE_MARK = "\n=== ";

//! The description and the files of the input, by name (a later file of a name wins).
std::string Split(const std::string& input, std::map<std::string, std::string>& files) {
    size_t end = input.find(FILE_MARK);
    const std::string description = input.substr(0, end);
    while (end != std::string::npos) {
        const size_t nameStart = end + std::char_traits<char>::length(FILE_MARK);
        const size_t nameEnd = input.find('\n', nameStart);
        const std::string name = input.substr(nameStart, nameEnd == std::string::npos ? nameEnd : nameEnd - nameStart);
        end = nameEnd == std::string::npos ? nameEnd : input.find(FILE_MARK, nameEnd);
        files[name] = nameEnd == std::string::npos ? "" : input.substr(nameEnd + 1, end == std::string::npos ? end : end - nameEnd - 1);
    }
    return description;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        OVRACommon::Initialize();
        return true;
    }();
    check(started);
    std::map<std::string, std::string> files;
    const std::string description = Split(std::string(reinterpret_cast<const char*>(data), size), files);

    for (const auto& [name, text] : files) {
        try {
            MemCsvTable table(name, text);
            for (size_t row = 0; row < table.RowCount(); ++row) check(table.Line(row) > 1);
        } catch (const MemLoadError&) {
        }
    }

    MemConnection connection;
    MemCube* cube = nullptr;
    try {
        cube = MemLoader::Load(connection, "d.xml", description, [&](const std::string& name) {
            const auto found = files.find(name);
            if (found == files.end()) throw MemLoadError(name, 0, "cannot be opened");
            return found->second;
        });
    } catch (const MemLoadError&) {
        std::vector<OVRACube*> cubes;
        connection.GetCubeList(cubes, "", "", "");
        check(cubes.empty());
        return 0;
    }
    check(cube != nullptr);
    check(connection.FindCube("", "", cube->GetName()) == cube);
    const BRNSmartPointer<OVRAResult> total = cube->CellValue({});
    check(static_cast<bool>(total));
    return 0;
}
