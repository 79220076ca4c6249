// Number text speed: the grids write and read every cell through these routines.
#include "core/formula.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/number_text_property.h"  // from tests/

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

// The rule of number text (the text is that of the stored value, as the independent writer of
// the tests gives it, and reads back to it) over many millions of values, each through every
// code: the test suite checks a million, each through one code. A fault stops the run with its
// description. QUIB_NUMBER_SEED picks another seed.
void BM_NumberTextRule(benchmark::State& state) {
    const std::uint64_t seed =
        qEnvironmentVariableIsSet("QUIB_NUMBER_SEED") ? qEnvironmentVariable("QUIB_NUMBER_SEED").toULongLong() : 2026;
    const std::int64_t values = state.range(0);
    for (auto _ : state) {
        test::NumberSampler sampler(seed);
        for (std::int64_t i = 0; i < values; ++i) {
            const double x = sampler.value();
            Settings.BlankThousandsSep = i % 2 == 0;
            for (int code : test::kNumberTextCodes) {
                if (const std::optional<QString> fault = test::CheckNumberText(code, x)) {
                    state.SkipWithError(qPrintable(QStringLiteral("seed %1, value %2: %3").arg(seed).arg(i).arg(*fault)));
                    return;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * values * std::int64_t(std::size(test::kNumberTextCodes)));
    Settings.BlankThousandsSep = true;
}

// A formula of many terms, as a pasted list of measures would give.
void BM_LongFormula(benchmark::State& state) {
    const QString formula = QStringLiteral("1,5x2+PI-10%+").repeated(int(state.range(0))) + QStringLiteral("1");
    for (auto _ : state) {
        int error = 0;
        benchmark::DoNotOptimize(EvaluateFormula(formula, error));
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_NumberTextRule)->Arg(5000000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_LongFormula)->RangeMultiplier(4)->Range(1000, 64000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatNumber)->Arg(1)->Arg(12)->Arg(17)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseNumber)
    ->Args({1, 1})
    ->Args({12, 1})
    ->Args({17, 1})
    ->Args({12, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundByCode)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
