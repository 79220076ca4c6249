// The cost book's data analysis by code over four generated sites of ten years, 150
// registrations a month each (72 000 registrations in 480 monthly sheets): the first "Elabora",
// which collects every sheet, and a second one on the same collection. The baseline is the
// plain read of the same sheets, measured in the same run: what any collection costs at least.
// Goals: the first run under 1 s, the second under 0.1 s.
#include "bench_timing.h"

#include "core/line_file.h"
#include "costbook/cost_analysis.h"
#include "costbook/cost_files.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

// Writes a tree of monthly sheets into a temporary folder once, then times RunCostAnalysis over it
// in two ways. Both benchmarks take their settings from CodesAnalysis, which points at the folders
// held by the shared Fixture, so they work on identical sheets. The first-run benchmark makes a
// new state in each pass, while the second-run one keeps a single state across its passes. The
// goals are only reported as counters; missing them does not fail the run.
constexpr int Sites = 4;
constexpr int Years = 10;
constexpr int PerMonth = 150;

struct GeneratedSites {
    QTemporaryDir dir;
    QStringList sites;
    GeneratedSites() {
        // The fixed seed gives the same registrations each time the program runs, so times from
        // different runs can be compared.
        std::mt19937 random(76);
        for (int s = 0; s < Sites; ++s) {
            const QString site = dir.filePath(QStringLiteral("Cantiere%1").arg(s + 1));
            sites << site;
            for (int year = 2015; year < 2015 + Years; ++year)
                for (int month = 1; month <= 12; ++month) {
                    std::vector<RecPNCO> regs;
                    for (int i = 0; i < PerMonth; ++i) {
                        RecPNCO r;
                        // Days stop at 28 so that the date exists in February too.
                        r.gg00 = int(1 + random() % 28);
                        const int code = int(random() % 60);
                        // Of the 60 codes, 0 to 9 take E, 10 to 57 take U and the last two take X:
                        // 7 gives E0007, 42 gives U0042 and 58 gives X0058.
                        r.CMOV = QStringLiteral("%1%2").arg(code < 10 ? 'E' : code < 58 ? 'U' : 'X').arg(code, 4, 10, QChar('0'));
                        r.DESCR = QStringLiteral("Registrazione %1").arg(i);
                        r.Qta = double(1 + random() % 400) / 4;
                        r.Prz = double(random() % 100000) / 100;
                        regs.push_back(r);
                    }
                    WriteMonthSheet(GetMonthSheetFileName(site, month, year), regs);
                }
        }
    }
};

GeneratedSites& Fixture() {
    // Built at the first call and kept until the program ends, when the temporary folder is
    // deleted with it.
    static GeneratedSites fixture;
    return fixture;
}

CostAnalysisState CodesAnalysis() {
    CostAnalysisState state;
    PrepareCostAnalysis(state);
    CostAnalysisSettings& s = state.settings;
    s.from = {1, 1, 2015};
    // 2015 + 10 - 1 gives 2024, the last year the fixture writes, so the range covers all the
    // generated sheets.
    s.to = {31, 12, 2015 + Years - 1};
    s.grouping = GroupCodes;
    s.use = UseBalance;
    s.chartLabels = 0;
    for (int i = 0; i < Sites; ++i) {
        s.siteTicked[std::size_t(i)] = true;
        s.sites[std::size_t(i)] = Fixture().sites[i];
    }
    return state;
}

double PlainReadMilliseconds() {
    return bench::MedianMilliseconds(3, [] {
        std::size_t count = 0;
        for (const QString& site : Fixture().sites)
            for (int year = 2015; year < 2015 + Years; ++year)
                for (int month = 1; month <= 12; ++month) {
                    QStringList lines;
                    ReadLineFile(GetMonthSheetFileName(site, month, year), lines);
                    FileFault fault;
                    // The sizes are summed and handed to DoNotOptimize so that the parsing cannot
                    // be dropped as unused work.
                    count += ReadMonthSheetLines(lines, fault).size();
                }
        benchmark::DoNotOptimize(count);
    });
}

void BM_CostAnalysisFirstRun(benchmark::State& state) {
    // Makes the sheets before any clock starts; otherwise the first baseline read would also pay
    // for writing them.
    Fixture();
    const double baseline = PlainReadMilliseconds();
    double last = 0;
    for (auto _ : state) {
        CostAnalysisState analysis = CodesAnalysis();
        // This clock starts after the state is prepared, so last_run_ms holds the analysis alone,
        // while the benchmark's own time includes the preparation.
        const auto start = std::chrono::steady_clock::now();
        RunCostAnalysis(analysis);
        last = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(analysis.analysed);
        state.counters["registrations"] = double(analysis.analysed);
        state.counters["rows"] = double(CostAnalysisLastRow(analysis));
    }
    state.counters["baseline_read_ms"] = baseline;
    state.counters["last_run_ms"] = last;
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_CostAnalysisFirstRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CostAnalysisSecondRun(benchmark::State& state) {
    Fixture();
    CostAnalysisState analysis = CodesAnalysis();
    // This untimed run fills the state, so even the first timed pass is a repeat on the same
    // collection.
    RunCostAnalysis(analysis);
    // The comparison needs a new state: running again on the one above would measure a second run,
    // not a first.
    const double first = bench::MedianMilliseconds(1, [] {
        CostAnalysisState again = CodesAnalysis();
        RunCostAnalysis(again);
    });
    for (auto _ : state) {
        RunCostAnalysis(analysis);
        benchmark::DoNotOptimize(analysis.grid.rowCount());
    }
    state.counters["baseline_first_run_ms"] = first;
    state.counters["goal_ms"] = 100;
}
BENCHMARK(BM_CostAnalysisSecondRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
