// What the benchmarks of formatted values share: a started toolkit with the built-in
// rules for one data source, a connection of that data source connected in "en" as the
// host connects it, and numbers of the general format. The connection and its query are
// the test suites' adapter-less ones (header-only, no test framework behind them).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "formatting/OVRAFormatCache.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnectRequest.h"
#include "foundation/OVRAResult.h"
#include "support/TestConnection.h"

namespace bench {

constexpr const char* kProvider = "BenchProvider";

//! Connects `connection` as the host does, in the run locale `locale`; a refused connect
//! ends the program, since no figure measured on it would mean anything.
inline void Connect(HXWConnection& connection, const std::string& locale) {
    I18NString refusal;
    if (OVRAConnectRequest::TryConnect(connection, locale, &refusal)) return;
    std::fprintf(stderr, "cannot connect in %s: %s\n", locale.c_str(), refusal.toUtf8().c_str());
    std::abort();
}

//! A connection of the benchmarks' data source without cubes, connected in "en".
class BenchConnection : public TestConnection {
public:
    BenchConnection() : TestConnection(kProvider, "") { bench::Connect(Host(), "en"); }
};

//! A number of the general format on the connection.
inline BRNSmartPointer<OVRAResult> GeneralNumber(OVRAConnection& connection, double value) {
    BRNSmartPointer<OVRAResult> number = new OVRANumericResult(&connection, value);
    number->SetPropertySetId(OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
    return number;
}

//! The toolkit and the data source's formatting service for one benchmark.
class Toolkit {
public:
    Toolkit() {
        OVRACommon::Initialize();
        OVRACommon::InitFormattingService(kProvider, "");
    }
    ~Toolkit() { OVRACommon::Terminate(); }
};

}  // namespace bench
