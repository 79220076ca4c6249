// The category summary made again for each level over a bill of 20 000 rows: the lines summed
// from the rows, sorted and written into the grid.
#include "core/lookups.h"
#include "estimating/category_summary.h"
#include "estimating/row_model.h"
#include "pricelists/categories.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

constexpr int Rows = 20000;

// Rows over 20 work bodies, 120 categories and 400 sub-categories, one in twenty without any.
RowList GeneratedBill() {
    std::mt19937 random(23);
    RowList rows;
    for (int i = 0; i < Rows; ++i) {
        RowNode& row = AppendRowNode(rows);
        row.Code = std::int32_t(1 + random() % 900);
        if (random() % 20 != 0)
            row.CategoryCode = PackCategory(int(1 + random() % 20), int(1 + random() % 120), int(1 + random() % 400));
        row.Quantity = double(random() % 100000) / 100;
        row.Price = double(random() % 1000000) / 1000;
    }
    for (int n = 1; n <= 400; ++n) {
        CategoryNames[WorkBodyLevel][std::size_t(n)] = QStringLiteral("Corpo d'opera %1").arg(n);
        CategoryNames[CategoryNameLevel][std::size_t(n)] = QStringLiteral("Categoria di lavori %1").arg(n);
        CategoryNames[SubCategoryLevel][std::size_t(n)] = QStringLiteral("Sottocategoria %1").arg(n);
    }
    return rows;
}

void BM_RebuildCategorySummary(benchmark::State& state) {
    RowList rows = GeneratedBill();
    CategorySummaryState summary;
    summary.Rows = &rows;
    summary.Path = QStringLiteral("/lavori/Lavoro");
    summary.QuantityCode = 13;
    summary.PriceCode = 16;
    summary.AmountCode = 12;
    summary.Order = int(state.range(1));
    summary.Ascending = false;
    summary.LevelChoice = int(state.range(0));
    SetupSummaryGrid(summary);
    for (auto _ : state) {
        RebuildCategorySummary(summary);
        benchmark::DoNotOptimize(summary.Total);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["lines"] = double(summary.Lines.size());
}
// Levels 0 work bodies, 1 categories, 2 sub-categories; orders "nessuno" and "descrizione".
BENCHMARK(BM_RebuildCategorySummary)
    ->ArgsProduct({{0, 1, 2}, {SummaryOrderNone, SummaryOrderDescription}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
