// Ordering a price list of 100 000 articles by description, with its index written anew,
// against the index rewrite alone (the goal: within twice its time); and the search groups
// of 100 000 codes at three levels (the goal: under 2 s).
#include "list_fixture.h"

#include "core/paths.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_order.h"
#include "pricelists/record_files.h"
#include "pricelists/search_groups.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace quib;

namespace {

constexpr int Articles = 100000;

// The generated list as slot 0, loaded; its nodes in their first order.
const std::vector<ArticleNode>& LoadedList() {
    static QTemporaryDir dir;
    static std::vector<ArticleNode> nodes;
    if (!nodes.empty()) return nodes;
    ProgramFolder = dir.path() + QLatin1Char('/');
    const QString base = dir.filePath(QStringLiteral("Grande"));
    bench::WriteGeneratedList(base, Articles);
    PriceListFile[0] = base;
    ReloadPriceList(0);
    nodes.assign(ArticleList[0].begin(), ArticleList[0].end());
    return nodes;
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Both in one iteration, so the ratio compares like with like.
void BM_SortByDescriptionAgainstRewrite(benchmark::State& state) {
    const std::vector<ArticleNode>& first = LoadedList();
    double rewrite = 0, sort = 0;
    bool sortFirst = false;
    for (auto _ : state) {
        // Which runs first alternates: the second of two large writes in a row tends to wait
        // for the first one's pages.
        auto timeRewrite = [&] {
            const auto t0 = Clock::now();
            RewriteIndexFile(0);
            rewrite += Seconds(t0, Clock::now());
        };
        auto timeSort = [&] {
            ArticleList[0].assign(first);
            const auto t0 = Clock::now();
            SortArticles(0, ArticleSortKey::Description);
            RewriteIndexFile(0);
            sort += Seconds(t0, Clock::now());
        };
        ArticleList[0].assign(first);
        if (sortFirst) {
            timeSort();
            ArticleList[0].assign(first);
            timeRewrite();
        } else {
            timeRewrite();
            timeSort();
        }
        sortFirst = !sortFirst;
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["rewrite_ms"] = benchmark::Counter(rewrite * 1000, avg);
    state.counters["sort_rewrite_ms"] = benchmark::Counter(sort * 1000, avg);
    state.counters["sort_rewrite_over_rewrite"] = sort / rewrite;
}
BENCHMARK(BM_SortByDescriptionAgainstRewrite)->Unit(benchmark::kMillisecond);

void BM_SortByRightAlignedCode(benchmark::State& state) {
    const std::vector<ArticleNode>& first = LoadedList();
    for (auto _ : state) {
        state.PauseTiming();
        ArticleList[0].assign(first);
        state.ResumeTiming();
        SortArticles(0, ArticleSortKey::AlphaCodeRightAligned);
    }
}
BENCHMARK(BM_SortByRightAlignedCode)->Unit(benchmark::kMillisecond);

// Codes "NN.A.iiiiii": chapters, sections and groups of a thousand; the tree file written.
void BM_SearchGroupsThreeLevels(benchmark::State& state) {
    const std::vector<ArticleNode>& first = LoadedList();
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ArticleList[0].assign(first);
        state.ResumeTiming();
        BuildSearchGroupIndex(0, QStringLiteral("..3"), &nodes);
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_SearchGroupsThreeLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
