// Calendar arithmetic speed: a move of any length takes about the same time, so a typed
// amount of 100000000 days (or working days) answers at once.
#include "core/dates.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace quib;

namespace {

// Times date arithmetic over distances so long that a cost growing with them would show at once,
// and the parsing of one written date. The moves change the day, month and year passed to them, so
// each pass starts again from 10/06/2022. Results go to DoNotOptimize so that the compiler keeps
// the work.
const QString kHolidays = QStringLiteral("01/01 06/01 25/04 01/05 02/06 15/08 01/11 08/12 25/12 26/12");

void BM_AddDaysHundredMillion(benchmark::State& state) {
    for (auto _ : state) {
        int d = 10, m = 6, y = 2022;
        AddDays(d, m, y, 100000000);
        benchmark::DoNotOptimize(d + m + y);
    }
}
BENCHMARK(BM_AddDaysHundredMillion);

void BM_AddWorkingDaysHundredMillion(benchmark::State& state) {
    for (auto _ : state) {
        int d = 10, m = 6, y = 2022;
        benchmark::DoNotOptimize(AddWorkingDays(d, m, y, 100000000, kHolidays));
        benchmark::DoNotOptimize(d + m + y);
    }
}
BENCHMARK(BM_AddWorkingDaysHundredMillion)->Unit(benchmark::kMillisecond);

void BM_AddWorkingDaysBackHundredMillion(benchmark::State& state) {
    for (auto _ : state) {
        int d = 10, m = 6, y = 2022;
        // The negative amount makes the same move towards the past, from the same start and with
        // the same holidays.
        benchmark::DoNotOptimize(AddWorkingDays(d, m, y, -100000000, kHolidays));
        benchmark::DoNotOptimize(d + m + y);
    }
}
BENCHMARK(BM_AddWorkingDaysBackHundredMillion)->Unit(benchmark::kMillisecond);

void BM_DaysBetweenFarApart(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DaysBetween({1, 1, 1000}, {31, 12, 250000}));
}
BENCHMARK(BM_DaysBetweenFarApart);

void BM_ParseDate(benchmark::State& state) {
    // Built outside the loop so that only the parsing is timed.
    const QString text = QStringLiteral("Sab 11 Giugno 2022");
    for (auto _ : state) benchmark::DoNotOptimize(ParseDate(text));
}
BENCHMARK(BM_ParseDate);

}  // namespace

BENCHMARK_MAIN();
