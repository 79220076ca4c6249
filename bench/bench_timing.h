#pragma once
// Baselines measured inside a benchmark, in the same run as what it measures: the median of
// a few timed runs of a function, and the plain read of a document's row file.
#include "estimating/row_file.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// The document's row file read into its rows, as a load starts: what opening it costs at
// the least.
inline double ReadRowsMilliseconds(const QString& path) {
    return MedianMilliseconds(11, [&] {
        RowList rows;
        RowFileHeader header;
        LoadRowFile(path, rows, true, header);
        benchmark::DoNotOptimize(rows.size());
    });
}

}  // namespace quib::bench
