// What the benchmarks of formatted values share: a started toolkit with the built-in
// rules for one data source, a connection of that data source connected in "en" as the
// host connects it, and numbers of the general format.
#pragma once

#include <string>

#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatCache.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

namespace bench {

constexpr const char* kProvider = "BenchProvider";

//! A query that executes nothing.
class BenchQuery : public OVRAQuery {
public:
    using OVRAQuery::OVRAQuery;

    //! No data source: every cell is null.
    BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>&) override {
        return Connection()->NullResult();
    }

protected:
    void ProviderExecute(BRNIDOM_Node&, BRNIDOM_Node&, IVKMasterDataset*& dataset) override { dataset = nullptr; }
    void ProviderValidate(BRNIDOM_Node&, BRNIDOM_Node&, IVKMasterDataset*& dataset) override { dataset = nullptr; }
    void ProviderSetQueryContext(std::vector<BRNSmartPointer<OVRAMember>>&) override {}
};

//! A connection of the benchmarks' data source, connected in "en".
class BenchConnection : public OVRAConnection {
public:
    BenchConnection() : OVRAConnection(kProvider, "") {
        const std::string xml = "<Connect><" + VOSKI18Nres::getString(OVRAStr::LocaleElement).toUtf8() + " " +
                                VOSKI18Nres::getString(OVRAStr::ValueAttr).toUtf8() + "=\"en\"/></Connect>";
        BRNIDOM_Parser parser;
        parser.parse(xml.data(), xml.size());
        BRNIDOM_Node node = parser.getDocument();
        HXWConnection::Connect(node);
    }
    OVRACube* FindCube(const I18NString&, const I18NString&, const I18NString&) override { return nullptr; }

protected:
    void Connect(BRNIDOM_Node&) override {}
    I18NString GetDiscoverValue() override { return I18NString(); }
    OVRAQuery* NewQuery() override { return new BenchQuery(this); }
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
