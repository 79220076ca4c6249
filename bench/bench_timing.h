#pragma once
// Baselines measured inside a benchmark, in the same run as what it measures: the median of
// a few timed runs of a function (elapsed, or processor time of the thread), and the plain
// read of a document's row file.
#include "estimating/row_file.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace quib::bench {

// Milliseconds of fn, the median of runs.
template <typename Fn>
double MedianMilliseconds(int runs, Fn fn) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

// Milliseconds of processor time the calling thread has used so far: on a machine shared with
// other work, the time spent waiting for a core is left out.
inline double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Processor milliseconds of fn, the median of runs.
template <typename Fn>
double MedianCpuMilliseconds(int runs, Fn fn) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = ThreadCpuMilliseconds();
        fn();
        times.push_back(ThreadCpuMilliseconds() - start);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

// The document's row file read into its rows, as a load starts: what opening it costs at
// the least.
inline void ReadRows(const QString& path) {
    RowList rows;
    RowFileHeader header;
    LoadRowFile(path, rows, true, header);
    benchmark::DoNotOptimize(rows.size());
}
inline double ReadRowsMilliseconds(const QString& path) {
    return MedianMilliseconds(11, [&] { ReadRows(path); });
}
inline double ReadRowsCpuMilliseconds(const QString& path) {
    return MedianCpuMilliseconds(11, [&] { ReadRows(path); });
}

}  // namespace quib::bench
