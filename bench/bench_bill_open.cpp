// Opening a bill of 20 000 rows into the editor's grid: the row file read, the quantities
// computed, the grid filled and every row's description found (goal: under 100 ms), against
// reading the row file alone in the same run ("ratio").
#include "bench_timing.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/row_file.h"
#include "job_fixture.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quib;

namespace {

constexpr int Rows = bench::JobRows;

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
    const double open = bench::MedianMilliseconds(11, [] { ReloadBillIntoEditor(true, 0); });
    const double read = bench::ReadRowsMilliseconds(bill);
    state.counters["open_ms"] = open;
    state.counters["read_ms"] = read;
    state.counters["ratio"] = open / read;
    // The same in processor time, which other work on the machine does not inflate.
    const double openCpu = bench::MedianCpuMilliseconds(11, [] { ReloadBillIntoEditor(true, 0); });
    const double readCpu = bench::ReadRowsCpuMilliseconds(bill);
    state.counters["open_cpu_ms"] = openCpu;
    state.counters["read_cpu_ms"] = readCpu;
    state.counters["cpu_ratio"] = openCpu / readCpu;
}

}  // namespace

BENCHMARK(BM_OpenBillIntoGrid)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
