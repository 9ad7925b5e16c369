// What the fuzz targets of the format parsers share: the toolkit started once for the
// process, with the in-memory provider's formatting service on the built-in rules and the
// formatting log caught in memory, and connections connected as the host connects them.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "dom/BRNIDOM.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAStringIds.h"
#include "host/TRZLogSink.h"
#include "host/TRZLogger.h"
#include "memory/MemConnection.h"
#include "util/VOSKI18Nres.h"

namespace fuzzsetup {

//! The toolkit, started on the first call; answers the formatting log's sink, emptied.
inline TRZMemoryLogSink& FormattingToolkit() {
    static const std::shared_ptr<TRZMemoryLogSink> sink = [] {
        auto made = std::make_shared<TRZMemoryLogSink>();
        TRZLog::setSink("VOSK", "DataQuery.Format", made);
        OVRACommon::Initialize();
        OVRACommon::InitFormattingService(MemConnection::PROVIDER, "");
        return made;
    }();
    sink->clear();
    return *sink;
}

//! Connects `connection` as the host does, with the run locale `locale`.
inline void Connect(MemConnection& connection, const std::string& locale) {
    const std::string xml = "<Connect><" + VOSKI18Nres::getString(OVRAStr::LocaleElement).toUtf8() + " " +
                            VOSKI18Nres::getString(OVRAStr::ValueAttr).toUtf8() + "=\"" + locale + "\"/></Connect>";
    BRNIDOM_Parser parser;
    if (!parser.parse(xml.data(), xml.size())) std::abort();
    BRNIDOM_Node node = parser.getDocument();
    static_cast<HXWConnection&>(connection).Connect(node);
}

}  // namespace fuzzsetup
