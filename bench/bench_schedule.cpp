// Loading, recalculating along chained links and saving a work schedule of 500 phases.
#include "core/dates.h"
#include "core/documents.h"
#include "core/paths.h"
#include "estimating/schedule.h"
#include "estimating/schedule_file.h"
#include "estimating/schedule_phases.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

// Builds a schedule of 500 linked phases once, saves it in a temporary folder, and times loading,
// recalculating and saving it. The functions work on shared global state: Schedule holds the grids
// and ScheduleFile names the file on disk. Each benchmark calls SchedulePath before its timed
// loop, so any one of them can run alone under a filter.
constexpr int Phases = 500;

// A generated schedule: phases of the usual amounts and labour data, each linked to the next,
// bad-weather days in every month and the default holidays.
void GenerateSchedule() {
    // The fixed seed gives the same amounts, labour shares and workers on every run, so timings
    // compare the same schedule.
    std::mt19937 random(29);
    ResetSchedule();
    Schedule.Phases.setRowCount(Phases + 60);
    NumberPhaseRows();
    for (int i = 0; i < Phases; ++i) {
        const int row = FirstPhaseRow + i;
        TextGrid& g = Schedule.Phases;
        g.setCell(row, PhaseNumberColumn, QString::number(i + 1).rightJustified(3, QLatin1Char('0')));
        g.setCell(row, PhaseDescriptionColumn, QStringLiteral("Lavorazione %1: murature e finiture è più").arg(i + 1));
        g.setCell(row, PhaseAmountColumn, QStringLiteral("%1,50").arg(5000 + random() % 45000));
        g.setCell(row, PhaseStartColumn, QStringLiteral("Lun 03/06/2024"));
        g.setCell(row, PhaseEndColumn, QStringLiteral("Lun 03/06/2024"));
        g.setCell(row, PhaseLabourShareColumn, QString::number(20 + random() % 30));
        g.setCell(row, PhaseHourlyCostColumn, QStringLiteral("28,5"));
        g.setCell(row, PhaseWorkersColumn, QString::number(2 + random() % 5));
        g.setCell(row, PhaseHoursPerDayColumn, QStringLiteral("8"));
        if (i % 10 == 0) {
            g.setCell(row, PhaseExtraDaysColumn, QStringLiteral("2"));
            g.setCell(row, PhaseExtraReasonColumn, QStringLiteral("Collaudo"));
        }
    }
    // The days go through 1 to 6 twice over the twelve months: m = 5 gives 1 + 35 % 6 = 6, and m =
    // 6 starts again at 1.
    for (int m = 0; m < 12; ++m) Schedule.BadWeather.setCell(m, 1, QString::number(1 + (m * 7) % 6));
    LinkAllPhases();
    Schedule.Notes = {QStringLiteral("Cronoprogramma di prova"), QStringLiteral("500 fasi legate")};
}

QString SchedulePath() {
    static QTemporaryDir dir;
    static QString path;
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static path keeps generation to the first call.
    if (path.isEmpty()) {
        TodayDay = 11;
        TodayMonth = 6;
        TodayYear = 2024;
        ProgramFolder = dir.path() + QLatin1Char('/');
        path = dir.filePath(QStringLiteral("Grande.CrP"));
        ScheduleFile = path;
        GenerateSchedule();
        RecalculatePhases(true, 0, 0, false, true, false);
        SaveScheduleFile();
    }
    ScheduleFile = path;
    return path;
}

void BM_LoadSchedule(benchmark::State& state) {
    SchedulePath();
    for (auto _ : state) benchmark::DoNotOptimize(LoadScheduleFile());
    state.counters["phases"] = double(LastPhaseRow() - 1);
}
BENCHMARK(BM_LoadSchedule)->Unit(benchmark::kMillisecond);

void BM_RecalculateChainedLinks(benchmark::State& state) {
    SchedulePath();
    LoadScheduleFile();
    // The file was recalculated before it was saved, so the loop repeats the work on dates already
    // chained, not on the common start of 03/06/2024.
    for (auto _ : state) RecalculatePhases(true, 0, 0, false, true, false);
    state.counters["last end"] = double(DateTextToPacked(Schedule.Phases.cell(LastPhaseRow(), PhaseEndColumn)));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * Phases);
}
BENCHMARK(BM_RecalculateChainedLinks)->Unit(benchmark::kMillisecond);

void BM_SaveSchedule(benchmark::State& state) {
    SchedulePath();
    LoadScheduleFile();
    for (auto _ : state) benchmark::DoNotOptimize(SaveScheduleFile());
}
BENCHMARK(BM_SaveSchedule)->Unit(benchmark::kMillisecond);

// What opening, recalculating and saving the schedule costs the user, in one go.
void BM_LoadRecalculateSave(benchmark::State& state) {
    SchedulePath();
    // From the second pass on, each pass reads the file that the pass before it saved.
    for (auto _ : state) {
        LoadScheduleFile();
        RecalculatePhases(true, 0, 0, false, true, false);
        SaveScheduleFile();
    }
}
BENCHMARK(BM_LoadRecalculateSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
