// The cost book's range runs on a large site: ten years at 150 registrations a month. The
// search grouped by day over one site and the balance sheet over three such sites each stay
// under a second; the baseline, measured in the same run, is the plain read of the sheets
// they walk.
#include "bench_timing.h"

#include "core/line_file.h"
#include "core/paths.h"
#include "costbook/cost_balance_sheet.h"
#include "costbook/cost_files.h"
#include "costbook/cost_search.h"
#include "costbook/cost_state.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quib;
using namespace quib::bench;

namespace {

// Generates whole sites on disk, then times a range run against a plain load of the same sheets.
// WriteLargeSite makes the files and ReadAllSheets gives the baseline. Each benchmark points the
// shared ProgramFolder at its own temporary folder before writing its sites, takes medians inside
// a single iteration, and reports both times with their ratio. Only the one-second limit can mark
// a run as failed; the ratio is for information.
constexpr int kFirstYear = 2015;
constexpr int kYears = 10;
constexpr int kPerMonth = 150;

// A site with 20 codes, 150 registrations in every month of ten years.
QString WriteLargeSite(const QString& folder, const QString& name) {
    const QString site = folder + QLatin1Char('/') + name;
    std::vector<RecCODM> codes;
    for (int c = 1; c <= 20; ++c) {
        RecCODM r;
        // Codes 1 to 4 take E and the rest U, with four digits: 4 gives E0004 and 5 gives U0005.
        r.COD = (c <= 4 ? QStringLiteral("E%1") : QStringLiteral("U%1")).arg(c, 4, 10, QLatin1Char('0'));
        r.DESCR = QStringLiteral("Voce %1").arg(c);
        codes.push_back(r);
    }
    for (int y = kFirstYear; y < kFirstYear + kYears; ++y)
        for (int m = 1; m <= 12; ++m) {
            std::vector<RecPNCO> sheet;
            for (int i = 0; i < kPerMonth; ++i) {
                RecPNCO r;
                // The day goes from 1 to 28 and starts again, so it is valid in any month: i = 27
                // gives 28 and i = 28 gives 1. With 150 registrations, days 1 to 10 get six each
                // and the others five.
                r.gg00 = 1 + i % 28;  // every day of the month
                // The 20 here must not exceed the number of codes built above, or the index would
                // run past the vector.
                r.CMOV = codes[std::size_t(i % 20)].COD;
                r.DESCR = QStringLiteral("Registrazione %1").arg(i);
                r.UM = QStringLiteral("ore");
                r.Qta = 1 + i % 9;
                r.Prz = 10.25 + i;
                sheet.push_back(r);
            }
            WriteMonthSheet(GetMonthSheetFileName(site, m, y), sheet);
        }
    WriteLineFile(GetSiteHeaderFileName(site), SiteHeaderFileLines(false));
    WriteLineFile(GetCostCodesFileName(site, false), CostCodeFileLines(codes));
    return site;
}

// The plain read of every sheet of a site.
void ReadAllSheets(const QString& site) {
    for (int y = kFirstYear; y < kFirstYear + kYears; ++y)
        for (int m = 1; m <= 12; ++m) LoadMonthSheet(GetMonthSheetFileName(site, m, y), true);
    // Called once after the last sheet, inside the timed read, so the baseline includes this
    // release as well.
    FreeMovements();
}

void BM_SearchByDayTenYears(benchmark::State& state) {
    QTemporaryDir dir;
    // The temporary folder is deleted when this function returns, so a benchmark cannot rely on
    // the ProgramFolder left by an earlier one.
    ProgramFolder = dir.path() + QLatin1Char('/');
    const QString site = WriteLargeSite(dir.path(), QStringLiteral("Grande"));
    double search = 0, read = 0;
    int rows = 0;
    for (auto _ : state) {
        search = MedianMilliseconds(3, [&] {
            // A new search in each repetition keeps the results of the previous one out of the
            // measured time.
            CostSearch s;
            RunCostSearch(s, site, {1, 1, kFirstYear}, {31, 12, kFirstYear + kYears - 1}, CostSearchFilter{});
            GroupCostSearch(s, CostGrouping::Day);
            // The site holds 18 000 registrations on 28 days in each of 120 months, so at most
            // 3360 different dates can come out of the grouping.
            rows = s.results;
        });
        read = MedianMilliseconds(3, [&] { ReadAllSheets(site); });
    }
    state.counters["groups"] = rows;
    state.counters["search_ms"] = search;
    state.counters["read_ms"] = read;
    state.counters["ratio"] = search / read;
    if (search > 1000) state.SkipWithError("the search grouped by day takes more than a second");
}
// The one iteration already holds three searches and three reads, so the time the library prints
// covers all six; the counters give the separate figures.
BENCHMARK(BM_SearchByDayTenYears)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BalanceSheetThreeSites(benchmark::State& state) {
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    CostBalanceParams p;
    p.mainSite = WriteLargeSite(dir.path(), QStringLiteral("Primo"));
    p.extraSites = {WriteLargeSite(dir.path(), QStringLiteral("Secondo")),
                    WriteLargeSite(dir.path(), QStringLiteral("Terzo"))};
    // The ticks go with extraSites by position, so the two lists must be kept at the same length.
    p.extraTicked = {true, true};
    p.grouping = true;
    p.from = {1, 1, kFirstYear};
    p.to = {31, 12, kFirstYear + kYears - 1};
    double sheet = 0, read = 0;
    int rows = 0;
    for (auto _ : state) {
        sheet = MedianMilliseconds(3, [&] {
            CostBalanceSheet s;
            ComputeCostBalanceSheet(s, p);
            rows = s.totalsRow;
        });
        // The baseline has to read the same three sites as the balance sheet, or the ratio would
        // compare different amounts of data.
        read = MedianMilliseconds(3, [&] {
            ReadAllSheets(p.mainSite);
            ReadAllSheets(p.extraSites[0]);
            ReadAllSheets(p.extraSites[1]);
        });
    }
    state.counters["rows"] = rows;
    state.counters["sheet_ms"] = sheet;
    state.counters["read_ms"] = read;
    state.counters["ratio"] = sheet / read;
    // The limit applies to the median of the three repetitions, so one slow repetition alone does
    // not fail the run.
    if (sheet > 1000) state.SkipWithError("the balance sheet of three sites takes more than a second");
}
BENCHMARK(BM_BalanceSheetThreeSites)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
