// The FoodMart sample cube end to end, as kelvo-host runs it: loading the cube from its
// description and tables; each sample request of tools/demo/ executed and read whole
// (description, one window over everything, every edge row and cell); and a grid of the
// 102 product subcategories on rows by the crossjoin of the 24 store cities and the 12
// months of 1997 on columns (288 columns), reported as time per cell beside a hand-written
// loop that sums the same facts into the same grid.
//
// Growth: a grid costs O(facts + cells) when the adapter computes an announced block of
// cells in one pass over its facts; the baseline is that pass alone over plain arrays.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchBaseline.h"
#include "HostQuery.h"
#include "HostResult.h"
#include "HostSession.h"
#include "dom/BRNIDOM.h"
#include "memory/MemConnection.h"
#include "memory/MemCsv.h"
#include "memory/MemLoader.h"

namespace {

const std::string DEMO = KELVO_DEMO_DIR;
const std::string CUBE = DEMO + "/foodmart/sales.xml";

//! The toolkit and the loaded sample cube, kept for every benchmark of the program.
HostSession& Session() {
    static HostSession session(CUBE);
    return session;
}

BRNIDOM_Document Parsed(const std::string& text) {
    BRNIDOM_Parser parser;
    if (!parser.parse(text.data(), text.size())) throw std::runtime_error("a benchmark request does not parse");
    return parser.getDocument();
}

void BM_LoadSampleCube(benchmark::State& state) {
    Session();  // the toolkit stays started
    for (auto _ : state) {
        MemConnection connection;
        benchmark::DoNotOptimize(MemLoader::LoadFile(connection, CUBE));
    }
}
BENCHMARK(BM_LoadSampleCube)->Unit(benchmark::kMillisecond);

void BM_Sample(benchmark::State& state, const char* name) {
    const BRNIDOM_Document request = Parsed(MemLoader::ReadFile(DEMO + "/" + name + ".xml"));
    size_t cells = 0;
    for (auto _ : state) {
        const HostResult result = HostQuery::Read(Session().Connection(), request);
        cells = result.cellValues.size();
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK_CAPTURE(BM_Sample, measures_by_product, "1-measures-by-product")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sample, months_by_city, "2-months-by-city")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sample, top_products, "2-top-products")->Unit(benchmark::kMillisecond);

//! The grid's request: subcategories by (city, month of 1997), unit sales.
std::string GridRequest() {
    std::string months;
    for (int quarter = 1; quarter <= 4; ++quarter)
        months += "<Apply><childrenSet/><CubeItem kind=\"member\">[Time].[1997].[Q" + std::to_string(quarter) +
                  "]</CubeItem></Apply>";
    return "<Execute><Query>"
           "<Edge name=\"Columns\"><Apply><crossJoinSet/>"
           "<Apply><memberSet/><CubeItem kind=\"level\">[Store].[Store City]</CubeItem></Apply>"
           "<Apply><unionSet/>" + months + "</Apply></Apply></Edge>"
           "<Edge name=\"Rows\"><Apply><memberSet/><CubeItem kind=\"level\">[Product].[Product Subcategory]</CubeItem>"
           "</Apply></Edge>"
           "<CubeItem kind=\"catalog\">FoodMart</CubeItem><CubeItem kind=\"schema\">FoodMart</CubeItem>"
           "<CubeItem kind=\"cube\">Sales</CubeItem></Query></Execute>";
}

//! The facts of 1997 as plain arrays: grid row, grid column and unit sales of each, with
//! members keyed by their path from the root as the cube keys them.
struct PlainFacts {
    std::vector<uint32_t> row, column;
    std::vector<double> units;
    size_t rows = 0, columns = 0;

    PlainFacts() {
        const auto table = [](const char* name) {
            return MemCsvTable(name, MemLoader::ReadFile(DEMO + "/foodmart/" + name));
        };
        const MemCsvTable products = table("product.csv"), stores = table("store.csv"), days = table("time_by_day.csv"),
                          facts = table("sales_fact_1997.csv.gz");
        std::map<std::string, uint32_t> subcategories, cities;
        std::map<std::string, uint32_t> productRow, storeCity;
        std::map<std::string, int> dayMonth;
        const auto path = [](const MemCsvTable& t, size_t r, std::initializer_list<const char*> columns) {
            std::string key;
            for (const char* c : columns) key += t.Field(r, t.Column(c)) + "\x1f";
            return key;
        };
        for (size_t r = 0; r < products.RowCount(); ++r) {
            const std::string key = path(products, r, {"product_family", "product_department", "product_category",
                                                       "product_subcategory"});
            const uint32_t index = subcategories.emplace(key, static_cast<uint32_t>(subcategories.size())).first->second;
            productRow[products.Field(r, products.Column("product_id"))] = index;
        }
        for (size_t r = 0; r < stores.RowCount(); ++r) {
            const std::string key = path(stores, r, {"store_country", "store_state", "store_city"});
            storeCity[stores.Field(r, stores.Column("store_id"))] =
                cities.emplace(key, static_cast<uint32_t>(cities.size())).first->second;
        }
        for (size_t r = 0; r < days.RowCount(); ++r)
            if (days.Field(r, days.Column("the_year")) == "1997")
                dayMonth[days.Field(r, days.Column("time_id"))] = std::stoi(days.Field(r, days.Column("month_of_year")));
        for (size_t r = 0; r < facts.RowCount(); ++r) {
            const auto month = dayMonth.find(facts.Field(r, facts.Column("time_id")));
            if (month == dayMonth.end()) continue;
            row.push_back(productRow.at(facts.Field(r, facts.Column("product_id"))));
            column.push_back(storeCity.at(facts.Field(r, facts.Column("store_id"))) * 12 + (month->second - 1));
            units.push_back(std::stod(facts.Field(r, facts.Column("unit_sales"))));
        }
        rows = subcategories.size();
        columns = cities.size() * 12;
    }
};

void BM_SubcategoryGrid(benchmark::State& state) {
    const BRNIDOM_Document request = Parsed(GridRequest());
    const PlainFacts facts;
    std::vector<double> grid;
    const auto baseline = [&] {
        grid.assign(facts.rows * facts.columns, 0.0);
        for (size_t f = 0; f < facts.units.size(); ++f) grid[facts.row[f] * facts.columns + facts.column[f]] += facts.units[f];
        benchmark::DoNotOptimize(grid.data());
    };
    size_t cells = 0;
    Measure(state,
            [&] {
                const HostResult result = HostQuery::Read(Session().Connection(), request);
                cells = result.cellValues.size();
            },
            baseline);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["grid_cells"] = static_cast<double>(facts.rows * facts.columns);
    state.counters["time_per_cell"] =
        benchmark::Counter(static_cast<double>(facts.rows * facts.columns) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SubcategoryGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
