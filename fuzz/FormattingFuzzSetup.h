// What the fuzz targets of the format parsers share: the toolkit started once for the
// process, with the in-memory provider's formatting service on the built-in rules and the
// formatting log caught in memory, and connections connected as the host connects them.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnectRequest.h"
#include "host/TRZLogSink.h"
#include "host/TRZLogger.h"
#include "memory/MemConnection.h"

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
    if (!OVRAConnectRequest::TryConnect(connection, locale)) std::abort();
}

}  // namespace fuzzsetup
