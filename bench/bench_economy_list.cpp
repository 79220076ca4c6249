// The fortnight list built from sixteen day orders of 60 materials and 60 people each (the
// orders read, the hours split, the rows merged and sorted, the totals and summary; goal:
// within 3 times reading the same sixteen orders alone) against the orders read in the same
// run. Then a hostile order of 3 MB (six counts of a million over a million one-letter lines):
// reading it against splitting its bytes into lines, the bare text any reading starts from
// (goal: within a hundredth of that time, the lines past the grids' columns costing nothing,
// and no memory beyond a few megabytes over the lines).
#include "accounting/economy_list.h"
#include "accounting/economy_list_build.h"
#include "accounting/personnel_list.h"
#include "accounting/work_order.h"
#include "bench_memory.h"
#include "bench_timing.h"
#include "core/last_session.h"
#include "core/line_file.h"

#include <benchmark/benchmark.h>

using namespace quib;

namespace {

constexpr int Materials = 60;
constexpr int People = 60;

// Sixteen orders: 60 materials of 40 codes at two prices, 60 people of six categories with
// their times, six labour articles in each table.
EconomyList MakeList() {
    EconomyListMonth = 8;
    EconomyListYear = 2024;
    EconomyListFirstHalf = false;
    EconomyList list;
    for (int day = 0; day < EconomyDayCount; ++day) {
        WorkOrder o;
        o.Materials.setRowCount(Materials + 1);
        o.People.setRowCount(People + 1);
        for (int r = 1; r <= Materials; ++r) {
            o.Materials.setCell(r, MaterialAlphaCodeColumn, QStringLiteral("MAT.%1").arg(r % 40));
            o.Materials.setCell(r, MaterialDescriptionColumn, QStringLiteral("Materiale %1").arg(r % 40));
            o.Materials.setCell(r, MaterialUnitColumn, QStringLiteral("m3"));
            o.Materials.setCell(r, MaterialQuantityColumn, QStringLiteral("%1,25").arg(r));
            o.Materials.setCell(r, MaterialPriceColumn, r % 2 ? QStringLiteral("120,00") : QStringLiteral("98,40"));
            o.Materials.setCell(r, MaterialCodeColumn, QString::number(100 + r));
        }
        for (int r = 1; r <= People; ++r) {
            o.People.setCell(r, PersonCategoryColumn, QString::number(1 + r % 6));
            o.People.setCell(r, PersonNameColumn, QStringLiteral("Persona %1").arg(r));
            o.People.setCell(r, PersonStartColumn, QString::number(6 + r % 3));
            o.People.setCell(r, PersonEndColumn, QString::number(16 + r % 4));
        }
        for (int t = 0; t < 3; ++t)
            for (int k = 1; k <= LabourCategories; ++k) {
                TextGrid& g = o.Labour[std::size_t(t)];
                g.setCell(k, LabourAlphaCodeColumn, QStringLiteral("OP%1.%2").arg(t).arg(k));
                g.setCell(k, LabourDescriptionColumn, QStringLiteral("Operaio %1").arg(k));
                g.setCell(k, LabourPriceColumn, QStringLiteral("3%1,50").arg(k));
                g.setCell(k, LabourUnitColumn, QStringLiteral("ora"));
            }
        o.DayKind = day % 7 == 5 ? SaturdayOrder : WeekdayOrder;
        o.WorksDone = QStringList{QStringLiteral("Lavori del giorno %1").arg(day + 1)};
        list.EconomyDayOrders[std::size_t(day)] = WorkOrderText(o);
    }
    return list;
}

void BM_BuildSixteenOrders(benchmark::State& state) {
    const EconomyList list = MakeList();
    TextGrid grid, totals, people;
    ResetPersonnelGrid(people);
    const auto build = [&] {
        const EconomyListBuilt built = BuildEconomyList(list, grid, totals, &people);
        benchmark::DoNotOptimize(built.Values[SumTotal]);
    };
    for (auto _ : state) build();
    const double built = bench::MedianMilliseconds(11, build);
    const double read = bench::MedianMilliseconds(11, [&] {
        WorkOrder order;
        for (const QStringList& text : list.EconomyDayOrders) {
            HoursReport report;
            LoadWorkOrder(order, text, report);
            benchmark::DoNotOptimize(order.People.cell(People, PersonOrdinaryColumn));
        }
    });
    state.counters["rows"] = LastListRow(grid);
    state.counters["build_ms"] = built;
    state.counters["read_ms"] = read;
    state.counters["ratio"] = built / read;
    if (built > 3 * read) state.SkipWithError("building the list takes more than 3 times reading its orders");
}

// The text of work_order-counts-1m.txt (found by fuzzing), as its file holds it, with counts of
// a million columns (that file's) or of none.
QByteArray HostileOrderBytes(int columns) {
    QByteArray bytes = "VersioneBuonoLav60\r\n";
    for (int i = 0; i < 3; ++i) bytes += "1000000\r\n" + QByteArray::number(columns) + "\r\n";
    for (int i = 0; i < 10; ++i) bytes += "0\r\n";
    bytes += "##FineListaBuoLav##\r\n";
    for (int i = 0; i < 1000000; ++i) bytes += "v\r\n";
    return bytes;
}

void BM_HostileOrderRead(benchmark::State& state) {
    const QByteArray bytes = HostileOrderBytes(int(state.range(0)));
    const double start = bench::StatusKb("VmRSS:");
    const QStringList lines = SplitLines(bytes);
    const double bareMb = (bench::StatusKb("VmRSS:") - start) / 1024.0;
    double peakMb = 0;
    const auto read = [&] {
        WorkOrder order;
        HoursReport report;
        LoadWorkOrder(order, lines, report);
        benchmark::DoNotOptimize(order.Materials.cell(1, MaterialAlphaCodeColumn));
    };
    for (auto _ : state) {
        const double before = bench::StatusKb("VmRSS:");
        bench::ResetPeakMemory();
        read();
        peakMb = std::max(peakMb, (bench::StatusKb("VmHWM:") - before) / 1024.0);
    }
    const double readMs = bench::MedianMilliseconds(5, read);
    const double splitMs = bench::MedianMilliseconds(5, [&] { benchmark::DoNotOptimize(SplitLines(bytes).size()); });
    state.counters["lines"] = double(lines.size());
    state.counters["read_ms"] = readMs;
    state.counters["split_ms"] = splitMs;
    state.counters["ratio"] = readMs / splitMs;
    state.counters["lines_MB"] = bareMb;
    state.counters["read_peak_MB"] = peakMb;
    // A million columns: the cells past the grid are skipped by count. No columns: the rows
    // hold nothing, but the next section's mark is looked for line by line, as in any order.
    const double share = state.range(0) > 0 ? 0.01 : 0.5;
    if (readMs > splitMs * share) state.SkipWithError("reading the hostile order takes too large a share of splitting its text");
    else if (peakMb > 8) state.SkipWithError("reading the hostile order takes memory beyond its lines");
}

}  // namespace

BENCHMARK(BM_BuildSixteenOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileOrderRead)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1000000)->Arg(0);

BENCHMARK_MAIN();
