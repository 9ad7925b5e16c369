// What the benchmarks of formatted values share: a started toolkit with the built-in
// rules for one data source, a connection of that data source connected in "en" as the
// host connects it, and numbers of the general format. The connection and its query are
// the test suites' adapter-less ones (header-only, no test framework behind them).
#pragma once

#include <string>

#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatCache.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "support/TestConnection.h"
#include "util/VOSKI18Nres.h"

namespace bench {

constexpr const char* kProvider = "BenchProvider";

//! Connects `connection` as the host does, in the run locale `locale`.
inline void Connect(HXWConnection& connection, const std::string& locale) {
    const std::string xml = "<Connect><" + VOSKI18Nres::getString(OVRAStr::LocaleElement).toUtf8() + " " +
                            VOSKI18Nres::getString(OVRAStr::ValueAttr).toUtf8() + "=\"" + locale + "\"/></Connect>";
    BRNIDOM_Parser parser;
    parser.parse(xml.data(), xml.size());
    BRNIDOM_Node node = parser.getDocument();
    connection.Connect(node);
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
