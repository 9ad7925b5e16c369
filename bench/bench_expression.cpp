// Cost of the result operators on the path every computed cell value takes: plus of two
// numbers whose format the connection's cache already knows, and that cache hit alone.
#include <benchmark/benchmark.h>

#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatCache.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

namespace {

constexpr const char* kProvider = "BenchProvider";

class BenchQuery : public OVRAQuery {
public:
    using OVRAQuery::OVRAQuery;

protected:
    void ProviderExecute(BRNIDOM_Node&, BRNIDOM_Node&, IVKMasterDataset*& dataset) override { dataset = nullptr; }
    void ProviderValidate(BRNIDOM_Node&, BRNIDOM_Node&, IVKMasterDataset*& dataset) override { dataset = nullptr; }
};

//! A connection of a data source with the built-in rules, connected in "en".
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

//! The toolkit and the data source's formatting service for one benchmark.
class Toolkit {
public:
    Toolkit() {
        OVRACommon::Initialize();
        OVRACommon::InitFormattingService(kProvider, "");
    }
    ~Toolkit() { OVRACommon::Terminate(); }
};

BRNSmartPointer<OVRAResult> GeneralNumber(OVRAConnection& connection, double value) {
    BRNSmartPointer<OVRAResult> number = new OVRANumericResult(&connection, value);
    number->SetPropertySetId(OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
    return number;
}

void BM_ExpressionPlusWithCachedFormat(benchmark::State& state) {
    Toolkit toolkit;
    BenchConnection connection;
    const BRNSmartPointer<OVRAResult> left = GeneralNumber(connection, 1234.5);
    const BRNSmartPointer<OVRAResult> right = GeneralNumber(connection, 6.25);
    left->Expression(OP_plus, right, 0);  // the format is resolved once, here
    for (auto _ : state) benchmark::DoNotOptimize(left->Expression(OP_plus, right, 0));
}
BENCHMARK(BM_ExpressionPlusWithCachedFormat);

void BM_GetResultPropertiesCacheHit(benchmark::State& state) {
    Toolkit toolkit;
    BenchConnection connection;
    OVRAFormatCache& cache = connection.GetFormatCache();
    const OVRAOperationIdentifier plus{OVRAOperationIdentifier::EXPRESSION, OP_plus};
    const std::vector<uint32_t> operands{OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID,
                                         OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID};
    cache.GetResultProperties(plus, operands);
    for (auto _ : state) benchmark::DoNotOptimize(cache.GetResultProperties(plus, operands));
}
BENCHMARK(BM_GetResultPropertiesCacheHit);

}  // namespace
