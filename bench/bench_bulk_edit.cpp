// "Applica" of the bulk edit (prezzo 2 + 1, so that every iteration changes every article)
// over a list of 100 000 articles, against one plain pass over the same two files in the same
// iteration: each file read whole and written back whole in place, the least any run that
// changes every record must spend.
#include "list_fixture.h"

#include "core/paths.h"
#include "pricelists/article_selection.h"
#include "pricelists/bulk_edit.h"
#include "pricelists/price_list.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace quib;

namespace {

constexpr int Articles = 100000;

const QString& BulkListBase() {
    static QTemporaryDir dir;
    static QString base;
    if (!base.isEmpty()) return base;
    ProgramFolder = dir.path() + QLatin1Char('/');
    base = dir.filePath(QStringLiteral("Grande"));
    bench::WriteGeneratedList(base, Articles);
    LoadPriceList(base, 1);
    return base;
}

// Each file read whole and written back whole over itself.
void PlainReadWritePass() {
    for (const char* ext : {".e7p", ".k7y"}) {
        QFile f(BulkListBase() + QLatin1String(ext));
        if (!f.open(QIODevice::ReadWrite)) continue;
        const QByteArray bytes = f.readAll();
        f.seek(0);
        f.write(bytes);
        f.flush();
    }
}

void BM_ApplyAgainstPlainPass(benchmark::State& state) {
    BulkListBase();
    using Clock = std::chrono::steady_clock;
    double plain = 0, apply = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        PlainReadWritePass();
        const auto t1 = Clock::now();
        SetAllSelected(true, 1);
        const BulkRunResult result =
            RunBulkPriceEdit(1, QStringLiteral("+ addizione"), QStringLiteral("1"), 1, 1);
        const auto t2 = Clock::now();
        if (result.changed != Articles) state.SkipWithError("not every article changed");
        plain += std::chrono::duration<double>(t1 - t0).count();
        apply += std::chrono::duration<double>(t2 - t1).count();
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["plain_pass_ms"] = benchmark::Counter(plain * 1000, avg);
    state.counters["apply_ms"] = benchmark::Counter(apply * 1000, avg);
    state.counters["apply_over_plain"] = apply / plain;
}
BENCHMARK(BM_ApplyAgainstPlainPass)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
