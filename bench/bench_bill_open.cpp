// Opening a bill of 20 000 rows into the editor's grid: the row file read, the quantities
// computed, the grid filled and every row's description found (goal: under 100 ms), against
// reading the row file alone in the same run ("ratio").
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/row_file.h"
#include "job_fixture.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace quib;

namespace {

constexpr int Rows = bench::JobRows;

// Milliseconds of fn, the median of runs.
template <typename Fn>
double MedianMilliseconds(int runs, Fn fn) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

// Baseline: the document's row file read into its rows, as the load starts.
double ReadRowsMilliseconds(const QString& path) {
    return MedianMilliseconds(11, [&] {
        RowList rows;
        RowFileHeader header;
        LoadRowFile(path, rows, true, header);
        benchmark::DoNotOptimize(rows.size());
    });
}

// The job's bill: its rows change article every three rows on average.
QString WriteJob(const QString& folder) {
    const bench::JobArticles articles = bench::MakeJobArticles(false);
    return bench::WriteJob(folder, QStringLiteral("Lavoro"), QStringLiteral("c6d"), articles,
                           bench::MakeJobRows(articles, 3));
}

void BM_OpenBillIntoGrid(benchmark::State& state) {
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    Settings.AllJobsInWorkingFolder = false;
    const QString bill = WriteJob(dir.path());
    SetCurrentBill(bill);
    for (auto _ : state) {
        ReloadBillIntoEditor(true, 0);
        benchmark::DoNotOptimize(BillGrid().cell(Rows, BillColDescription));
    }
    state.counters["rows"] = BillGrid().rowCount();
    const double open = MedianMilliseconds(11, [] { ReloadBillIntoEditor(true, 0); });
    const double read = ReadRowsMilliseconds(bill);
    state.counters["open_ms"] = open;
    state.counters["read_ms"] = read;
    state.counters["ratio"] = open / read;
}

}  // namespace

BENCHMARK(BM_OpenBillIntoGrid)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
