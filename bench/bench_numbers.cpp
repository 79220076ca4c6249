// Number text speed: the grids write and read every cell through these routines.
#include "core/rounding.h"
#include "core/settings.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdint>
#include <vector>

using namespace quib;

namespace {

constexpr int kCount = 1000000;

// A fixed spread of amounts: cents to hundreds of millions, a tenth of them negative.
const std::vector<double>& Values() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        v.reserve(kCount);
        std::uint64_t state = 12345;
        for (int i = 0; i < kCount; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const double unit = double(state >> 11) / double(1ULL << 53);
            const double scale = double(1ULL << ((state >> 3) % 28));
            double x = unit * scale;
            if (state % 10 == 0) x = -x;
            v.push_back(x);
        }
        return v;
    }();
    return values;
}

// The texts of the values as the grids show them, with the current separator setting.
const std::vector<QString>& Texts(int code) {
    static std::vector<QString> texts[2][32];
    std::vector<QString>& t = texts[Settings.BlankThousandsSep ? 1 : 0][code % 32];
    if (t.empty()) {
        t.reserve(kCount);
        for (double x : Values()) t.push_back(FormatNumber(code, false, x));
    }
    return t;
}

void BM_FormatNumber(benchmark::State& state) {
    const int code = int(state.range(0));
    Settings.BlankThousandsSep = true;
    const std::vector<double>& values = Values();
    for (auto _ : state) {
        for (double x : values) benchmark::DoNotOptimize(FormatNumber(code, false, x));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ParseNumber(benchmark::State& state) {
    const int code = int(state.range(0));
    Settings.BlankThousandsSep = state.range(1) != 0;
    const std::vector<QString>& texts = Texts(code);
    for (auto _ : state) {
        for (const QString& text : texts) {
            double v = 0;
            benchmark::DoNotOptimize(ParseNumber(text, code, v));
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    Settings.BlankThousandsSep = true;
}

void BM_RoundByCode(benchmark::State& state) {
    const std::vector<double>& values = Values();
    for (auto _ : state) {
        double sum = 0;
        for (double x : values) sum += RoundByCode(12, x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

}  // namespace

BENCHMARK(BM_FormatNumber)->Arg(1)->Arg(12)->Arg(17)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseNumber)
    ->Args({1, 1})
    ->Args({12, 1})
    ->Args({17, 1})
    ->Args({12, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundByCode)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
