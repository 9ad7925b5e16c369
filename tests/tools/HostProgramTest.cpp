// The command-line host run as people run it: every sample of tools/demo/ against the
// FoodMart cube, its output compared with a golden file (the grid and --xml); debug dumps,
// written only when the configuration switches them on and only where the platform says;
// and every kind of bad input, each with its text on standard error, nothing on standard
// output and its exit status. The program runs as a child process, under the checkers of
// the build.
//
// KELVO_UPDATE_GOLDEN=1 in the environment rewrites the golden files from the output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

// Each test puts together a command line and often a document for standard input; RunHost turns
// them into one child process and hands back its exit status and both output texts as a HostRun,
// on which the checks are made. The three standard streams are files in a temporary folder, read
// back once the child has ended. Sample output goes on to ExpectGolden, while the dump test looks
// at the files a run leaves behind. The environment is the one state the tests share with the
// child: it is passed on through environ, so a variable set in a test reaches the runs that follow
// it.
extern char** environ;

namespace {

// Both folders come from the build as macros and carry no trailing slash of their own; the uses
// below add it.
const std::string DEMO = KELVO_DEMO_DIR;
const std::string GOLDEN = KELVO_GOLDEN_DIR;

//! What one run of the program gave.
struct HostRun {
    // Stays -1 when the child could not be started or was ended by a signal. An exit status lies
    // between 0 and 255, so -1 matches no expected status and a crash fails the check.
    int status = -1;
    std::string out, err;
};

// A file that cannot be opened reads as empty text, just like an empty file, so a caller that must
// tell them apart has to check the file itself. Binary mode keeps line ends as they are.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

//! Runs kelvo-host with `arguments`, `input` on its standard input.
HostRun RunHost(const std::vector<std::string>& arguments, const std::string& input = "") {
    // Kept until the function returns, because the output files are read after the child has
    // ended.
    TempDir dir;
    const std::string in = dir.write("in", input).string();
    const std::string out = (dir.path() / "out").string(), err = (dir.path() / "err").string();
    // The streams are files and not pipes, so the child can write any amount to either output
    // without blocking while the parent only waits for it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words{KELVO_HOST};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of `words`, so `words` must be complete before this loop:
    // a later insertion could move the strings and leave argv dangling. The closing null pointer
    // is how the child finds the end of its arguments.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    HostRun run;
    // The result is an error number, zero for success, and the path is used as given, without a
    // search through PATH.
    const int spawned = posix_spawn(&child, KELVO_HOST, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The texts stay empty and the status -1; the file actions are already released by here, on
    // this path and the normal one.
    if (spawned != 0) return run;
    int status = 0;
    // Without the wait the output files could be read half written. After a death by signal the
    // status stays -1, but both texts are still read, so a failure message can show what the child
    // printed before it ended.
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

//! Compares `text` with the golden file `name`, or rewrites it when asked to.
void ExpectGolden(const std::string& name, const std::string& text) {
    const std::string path = GOLDEN + "/" + name;
    const char* update = std::getenv("KELVO_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites; another value, or an empty one, compares as usual. A
    // rewriting run returns before the comparison, so it says nothing about whether the output is
    // right.
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    // Checked here because ReadAll would give empty text for a missing file. The assertion leaves
    // this function only, so the caller goes on with its next sample.
    ASSERT_TRUE(file) << "no golden file " << path << " (KELVO_UPDATE_GOLDEN=1 writes it)";
    EXPECT_EQ(text, ReadAll(path)) << name;
}

// Every sample, by file name in tools/demo/.
const char* const SAMPLES[] = {"1-measures-by-product", "2-months-by-city", "2-top-products", "3-product-departments"};

TEST(HostProgram, SamplesMatchTheirGoldenFiles) {
    for (const char* sample : SAMPLES) {
        const std::string request = DEMO + "/" + sample + ".xml";
        // Each sample runs twice and has two golden files: 2-top-products, for example, is
        // compared with 2-top-products.txt for the grid and with 2-top-products.xml.txt for --xml.
        for (const bool xml : {false, true}) {
            const HostRun run = xml ? RunHost({"--xml", request}) : RunHost({request});
            EXPECT_EQ(run.status, 0) << sample << "\n" << run.err;
            EXPECT_EQ(run.err, "") << sample;
            ExpectGolden(std::string(sample) + (xml ? ".xml.txt" : ".txt"), run.out);
        }
    }
}

TEST(HostProgram, StandardInputAndAConfigurationReadAsAFileAlone) {
    const std::string request = DEMO + "/3-product-departments.xml";
    TempDir dir;
    const std::string config = dir.write("config.xml",
                                         "<Configuration><ProviderDetails name=\"Memory\">"
                                         "<Parameter name=\"WarningLimit\" value=\"10\"/></ProviderDetails>"
                                         "</Configuration>")
                                   .string();
    const HostRun fromFile = RunHost({request});
    // Without this check, runs that all print nothing would count as equal below.
    EXPECT_NE(fromFile.out, "");
    // Both runs finish before the first check. The second one shows that a configuration setting
    // unrelated to the output leaves it unchanged.
    for (const HostRun& run : {RunHost({"-"}, ReadAll(request)), RunHost({"--config", config, request})}) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, fromFile.out);
    }
}

//! The names of the files in `dir`, sorted, each cut at its first '_' after the tag's own.
std::vector<std::string> DumpTags(const std::filesystem::path& dir) {
    std::vector<std::string> tags;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // JT_MDRequest_7.xml, say, gives JT_MDRequest. A name with fewer than two underscores is
        // kept whole: with none, the inner search gives npos, adding 1 wraps it to 0, and the
        // outer search finds nothing either.
        tags.push_back(name.substr(0, name.find('_', name.find('_') + 1)));
    }
    // A directory is listed in no particular order. Repeated tags are kept, so comparing the
    // result also checks how many files there are.
    std::sort(tags.begin(), tags.end());
    return tags;
}

TEST(HostProgram, DumpsAreWrittenOnlyWhenTheConfigurationSwitchesThemOn) {
    TempDir dir;
    const std::filesystem::path dumps = dir.path() / "dumps";
    // Must exist before DumpTags lists it, since iterating over a missing folder throws.
    std::filesystem::create_directory(dumps);
    ::setenv("KELVO_DUMP_DIR", dumps.c_str(), 1);
    const std::string config = dir.write("config.xml",
                                         "<Configuration><ProviderDetails name=\"Memory\">"
                                         "<Parameter name=\"QueryDump\" value=\"true\"/>"
                                         "<Parameter name=\"DumpMetadataDocuments\" value=\"true\"/>"
                                         "</ProviderDetails></Configuration>")
                                   .string();
    const std::string requests[] = {DEMO + "/3-product-departments.xml", DEMO + "/2-top-products.xml"};
    std::vector<std::string> plain;
    // These runs have the dump folder set but no configuration, so they show that the variable
    // alone writes nothing, and their output is the reference for the second pass.
    for (const std::string& request : requests) plain.push_back(RunHost({request}).out);
    EXPECT_TRUE(DumpTags(dumps).empty()) << "the demo leaves dumps off";

    for (size_t i = 0; i < std::size(requests); ++i) {
        const HostRun run = RunHost({"--config", config, requests[i]});
        // The checks in this test are all of the kind that carries on after a failure; one that
        // returned early would skip the unsetenv below and leave the variable set for later tests
        // in the process.
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, plain[i]) << "a dump changes nothing the host reads";
    }
    ::unsetenv("KELVO_DUMP_DIR");
    // Exactly three files from the two runs together, one for each tag; a second file with the
    // same tag would fail the comparison too.
    EXPECT_EQ(DumpTags(dumps), (std::vector<std::string>{"JT_MDRequest", "JT_MDResponse", "OVRA_FBRequest"}));
}

// The query samples, by file name in tools/demo/.
const char* const QUERY_SAMPLES[] = {"1-measures-by-product", "2-months-by-city", "2-top-products"};

//! `text` with the first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence changes, and a text without `from` comes back as it was, with no
    // error.
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(HostProgram, TheQuerySamplesValidate) {
    // The calculated members refer to each other by name, so the cube must find them.
    for (const char* sample : QUERY_SAMPLES) {
        const std::string request = ReadAll(DEMO + "/" + sample + ".xml");
        // The inner call changes the opening tag and the outer one the closing tag; the slash
        // keeps the first search from matching the closing tag.
        const std::string validate =
            Replaced(Replaced(request, "<Execute>", "<Validate>"), "</Execute>", "</Validate>");
        const HostRun run = RunHost({"-"}, validate);
        EXPECT_EQ(run.status, 0) << sample << "\n" << run.err;
        EXPECT_EQ(run.err, "") << sample;
        EXPECT_NE(run.out.find("<Response/>"), std::string::npos) << sample << ": " << run.out;
    }
}

TEST(HostProgram, BadInputIsRefusedOnStandardError) {
    const std::string sample = ReadAll(DEMO + "/3-product-departments.xml");
    const std::string query = ReadAll(DEMO + "/1-measures-by-product.xml");
    // Works on a fresh copy of the metadata sample for each call. Unlike Replaced, it throws when
    // `from` is absent, because replacing at npos is out of range, so a changed sample cannot
    // silently turn a bad request into a good one.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = sample;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    TempDir dir;
    const std::string badCube = dir.write("bad.xml", "<Cube name=\"x\"/>").string();
    // The element is never closed, so the document is not well formed.
    const std::string badConfig = dir.write("config.xml", "<Configuration>").string();
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        // The command-line cases that name "-" still get a good request here, so the refusal can
        // only come from the arguments or the files they name.
        std::string input;
        // In the table, 2 goes with a command line, file or document that cannot be used at all,
        // and 1 with a well-formed request that fails when it is carried out.
        int status;
        std::vector<std::string> messages;  //!< texts standard error holds, in order
    } cases[] = {
        {"a missing file", {dir.path().string() + "/missing.xml"}, "", 2, {"missing.xml: cannot be read: No such file"}},
        {"a folder", {dir.path().string()}, "", 2, {"cannot be read: is a directory"}},
        {"a malformed document", {"-"}, "<MetadataRequest type=\"Cube\">", 2,
         {"standard input: not a well-formed document"}},
        {"an empty input", {"-"}, "", 2, {"standard input: not a well-formed document"}},
        {"an unknown root element", {"-"}, "<x:Discover xmlns:x=\"urn:x\"/>", 2,
         {"unknown root element <Discover>; expected <Execute>, <Validate> or <MetadataRequest>"}},
        {"an unknown cube", {"-"}, replaced("value=\"Sales\"", "value=\"Warehouse\""), 1,
         {"error -5050092 (0x99da51db): ", "Warehouse"}},
        {"contradictory metadata constraints", {"-"},
         replaced("<Constraint name=\"levelUniqueName\"",
                  "<Constraint name=\"memberUniqueName\" value=\"[Store].[USA]\"/><Constraint name=\"levelUniqueName\""),
         1, {"error -5050057 (0x99d207ee): "}},
        {"a request with compile errors", {"-"},
         Replaced(Replaced(query, "[Store].[USA].[CA]", "[Store].[Atlantis]"), "[Product].[Product Department]",
                  "[Product].[Aisle]"),
         1,
         {"error -5050038 (0x99d97abc): The constant or reference [Store].[Atlantis] cannot be used. [at //Query/DimensionLine/",
          "error -5050038 (0x99d97abc): The constant or reference [Product].[Aisle] cannot be used. [at //Query/Edge[2]/"}},
        {"a query of an unknown cube", {"-"}, Replaced(query, ">Sales<", ">Warehouse<"), 1,
         {"error -5050092 (0x99da51db): ", "Warehouse"}},
        {"a malformed metadata request", {"-"}, "<MetadataRequest firstRow=\"-1\"/>", 1, {"error -6 (0xa2d44ff1): "}},
        {"an unknown option", {"--grid", "-"}, sample, 2, {"unknown option \"--grid\"", "usage: kelvo-host"}},
        {"an option without its file", {"-", "--cube"}, sample, 2, {"--cube needs a file", "usage: kelvo-host"}},
        {"two requests", {"-", "-"}, sample, 2, {"more than one request document", "usage: kelvo-host"}},
        {"no request", {"--xml"}, "", 2, {"no request document", "usage: kelvo-host"}},
        {"a cube description refused", {"--cube", badCube, "-"}, sample, 2, {"bad.xml"}},
        {"a configuration that does not parse", {"--config", badConfig, "-"}, sample, 2,
         {"config.xml: not a configuration"}},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost(c.arguments, c.input);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.what;
        size_t at = 0;
        for (const std::string& message : c.messages) {
            // The search starts where the previous message was found, which enforces their order.
            // The two compile errors begin with the same words but name different references, so
            // the second cannot match at the first one's place.
            at = run.err.find(message, at);
            EXPECT_NE(at, std::string::npos) << c.what << ": no \"" << message << "\" in\n" << run.err;
            // A search from npos finds nothing, so going on would report each later message of
            // this case as missing too. The next case still runs.
            if (at == std::string::npos) break;
        }
    }
}

}  // namespace
