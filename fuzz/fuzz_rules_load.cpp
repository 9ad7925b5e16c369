// Fuzz target of the rules loader: any bytes that parse as a document are loaded into a
// new formatting service. The load must answer 1 or 0 and agree with the service's state,
// log exactly one line (the success line, or one "ERROR: " line for a document that does
// not load), leave no null rule behind, and read nothing more on a second call.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatService.h"
#include "host/TRZLogSink.h"
#include "host/TRZLogger.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

void checkList(const OVRAFormat::TransformationList& list) {
    for (const auto& transformation : list) check(static_cast<bool>(transformation));
}

void checkLists(const OVRAFormat::FormattingService::PropertyListMap& lists) {
    for (const auto& [crc, list] : lists) checkList(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<TRZMemoryLogSink> sink = [] {
        auto made = std::make_shared<TRZMemoryLogSink>();
        TRZLog::setSink("VOSK", "DataQuery.Format", made);
        return made;
    }();
    BRNIDOM_Parser parser;
    if (!parser.parse(reinterpret_cast<const char*>(data), size)) return 0;

    sink->clear();
    OVRAFormat::FormattingService service("Fuzz", "fuzz.xml", TRZLog::getLogger("VOSK", "DataQuery.Format", 0));
    const int32_t loaded = service.LoadFormatRules(parser.getDocument());
    check(loaded == 0 || loaded == 1);
    check(service.IsLoaded() == loaded);

    const std::vector<TRZLogEntry> logged = sink->entries();
    // A load reports only its failure, in one line.
    check(loaded ? logged.empty() : logged.size() == 1 && logged[0].text.substr(0, 7) == "ERROR: ");

    checkList(service.GetDefaultLayer());
    checkLists(service.GetPropertyLists());
    checkLists(service.GetAlwaysApplyLists());
    for (const auto& [crc, lists] : service.GetExpressionPropertyLists()) checkLists(lists);
    for (const auto& [crc, lists] : service.GetExpressionAlwaysApplyLists()) checkLists(lists);
    for (const auto& [crc, definition] : service.GetProperties()) check(static_cast<bool>(definition));
    if (loaded) check(static_cast<bool>(service.GetTypeTransformation()));

    // A loaded service keeps its rules and says nothing.
    if (loaded) {
        sink->clear();
        check(service.LoadFormatRules(parser.getDocument()) == 0);
        check(sink->entries().empty());
    }
    return 0;
}
