// Sorting a document of 3000 rows by each kind of key, from a shuffled order.
#include "estimating/row_model.h"
#include "estimating/row_sort.h"
#include "pricelists/price_list.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

constexpr int Rows = 3000;

// Rows of about 400 articles, half with an alphanumeric code of their own, the others found
// in a local list of 400 articles; dates over two years, categories over a few levels.
RowList ShuffledRows() {
    std::mt19937 random(9);
    if (ArticleList[0].empty()) {
        for (int k = 1; k <= 400; ++k) {
            ArticleNode article;
            article.Code = k;
            article.ArticleNo = k;
            article.AlphaCode =
                QStringLiteral("%1.%2.%3").arg(random() % 30).arg(QChar(u'A' + int(random() % 26))).arg(k);
            ArticleList[0].push_back(article);
        }
    }
    RowList rows;
    for (int i = 0; i < Rows; ++i) {
        RowNode& row = AppendRowNode(rows);
        row.Code = std::int32_t(1 + random() % 400);
        if (random() % 2) row.AlphaCode = QStringLiteral("%1.%2").arg(random() % 50).arg(random() % 1000);
        SetRowComment(row, QStringLiteral("Riga di misura numero %1").arg(i));
        row.MeasureDate = {std::uint16_t(1 + random() % 28), std::uint16_t(1 + random() % 12),
                           std::uint16_t(2023 + random() % 2)};
        row.CategoryCode = std::int32_t((random() % 5) * 1000000 + (random() % 20) * 1000 + random() % 40);
        row.LumpSum = std::uint8_t(random() % 2);
        row.Quantity = double(random() % 1000) / 10;
        row.Price = double(random() % 10000) / 100;
    }
    return rows;
}

void BM_SortRows(benchmark::State& state) {
    const int type = int(state.range(0));
    const bool ascending = state.range(1) != 0;
    const RowList source = ShuffledRows();
    for (auto _ : state) {
        state.PauseTiming();
        RowList rows = source;
        state.ResumeTiming();
        SortRowList(type, rows, ascending);
        benchmark::DoNotOptimize(rows.front().SortKey);
        state.PauseTiming();
        rows.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

}  // namespace

// Key 0 code and text, 2 text and code, 3 measure date, 6 category, 8 lump sum.
BENCHMARK(BM_SortRows)
    ->Args({0, 1})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Args({3, 1})
    ->Args({6, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
