// Loading a price list of 100 000 articles and looking articles up by code.
#include "bench_timing.h"
#include "list_fixture.h"

#include "core/paths.h"
#include "pricelists/article_lookup.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace quib;

namespace {

constexpr int Articles = 100000;

// The generated list in a folder of its own, made the program's folder and slot 0's list.
const QString& ListBase() {
    static QTemporaryDir dir;
    static QString base;
    if (!base.isEmpty()) return base;
    ProgramFolder = dir.path() + QLatin1Char('/');
    base = dir.filePath(QStringLiteral("Grande"));
    bench::WriteGeneratedList(base, Articles);
    PriceListFile[0] = base;
    return base;
}

// The bytes ReloadPriceList reads (the index and the parameters file), read whole into a
// buffer kept from one run to the next: the least any loader must spend.
qint64 ReadListBytes() {
    static QByteArray buffer;
    qint64 total = 0;
    for (const char* ext : {".k7y", ".d7t"}) {
        QFile f(ListBase() + QLatin1String(ext));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const qint64 size = f.size();
        if (buffer.size() < size) buffer.resize(qsizetype(size));
        const qint64 got = f.read(buffer.data(), size);
        benchmark::DoNotOptimize(buffer.data());
        total += got;
    }
    return total;
}

// The same bytes as a plain reader gets them: each file read whole into a new buffer.
qint64 ReadListBytesFresh() {
    qint64 total = 0;
    for (const char* ext : {".k7y", ".d7t"}) {
        QFile f(ListBase() + QLatin1String(ext));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.constData());
        total += bytes.size();
    }
    return total;
}

void BM_ReadIndexBytesFresh(benchmark::State& state) {
    ListBase();
    qint64 bytes = 0;
    for (auto _ : state) bytes += ReadListBytesFresh();
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadIndexBytesFresh)->Unit(benchmark::kMillisecond);

void BM_ReadIndexBytes(benchmark::State& state) {
    ListBase();
    qint64 bytes = 0;
    for (auto _ : state) bytes += ReadListBytes();
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadIndexBytes)->Unit(benchmark::kMillisecond);

void BM_ReloadPriceList(benchmark::State& state) {
    ListBase();
    for (auto _ : state) {
        ReloadPriceList(0);
        benchmark::DoNotOptimize(ArticleList[0].data());
    }
    state.counters["articles"] = double(ArticleList[0].size());
}
BENCHMARK(BM_ReloadPriceList)->Unit(benchmark::kMillisecond);

// Both in one iteration, alternating, so that the ratio compares like with like.
void BM_ReloadAgainstRead(benchmark::State& state) {
    ListBase();
    using Clock = std::chrono::steady_clock;
    double fresh = 0, warm = 0, reload = 0, firstLookup = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ReadListBytesFresh();
        const auto t1 = Clock::now();
        ReadListBytes();
        const auto t2 = Clock::now();
        ReloadPriceList(0);
        const auto t3 = Clock::now();
        // The first look-up after a load builds the look-up tables.
        FindArticle(QString(), 1, LookupNumeric, 0);
        const auto t4 = Clock::now();
        fresh += std::chrono::duration<double>(t1 - t0).count();
        warm += std::chrono::duration<double>(t2 - t1).count();
        reload += std::chrono::duration<double>(t3 - t2).count();
        firstLookup += std::chrono::duration<double>(t4 - t3).count();
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["read_new_buffer_ms"] = benchmark::Counter(fresh * 1000, avg);
    state.counters["read_kept_buffer_ms"] = benchmark::Counter(warm * 1000, avg);
    state.counters["reload_ms"] = benchmark::Counter(reload * 1000, avg);
    state.counters["reload_over_new_buffer"] = reload / fresh;
    state.counters["reload_over_kept_buffer"] = reload / warm;
    state.counters["first_lookup_ms"] = benchmark::Counter(firstLookup * 1000, avg);
    state.counters["reload_lookup_over_kept_buffer"] = (reload + firstLookup) / warm;
}
BENCHMARK(BM_ReloadAgainstRead)->Unit(benchmark::kMillisecond);

// Opening the list for writing (what every save of an article does first, looking for
// records lost from the files' ends) against reloading it, in one iteration.
void BM_OpenForWritingAgainstReload(benchmark::State& state) {
    ListBase();
    ReloadPriceList(0);
    using Clock = std::chrono::steady_clock;
    double open = 0, reload = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!OpenPriceListFiles(0)) state.SkipWithError("the list did not open");
        ClosePriceListFiles();
        const auto t1 = Clock::now();
        ReloadPriceList(0);
        const auto t2 = Clock::now();
        open += std::chrono::duration<double>(t1 - t0).count();
        reload += std::chrono::duration<double>(t2 - t1).count();
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["open_ms"] = benchmark::Counter(open * 1000, avg);
    state.counters["reload_ms"] = benchmark::Counter(reload * 1000, avg);
    state.counters["open_over_reload"] = open / reload;
}
BENCHMARK(BM_OpenForWritingAgainstReload)->Unit(benchmark::kMillisecond);

std::vector<std::int32_t> RandomCodes(int count) {
    std::mt19937 random(11);
    std::vector<std::int32_t> codes(static_cast<std::size_t>(count));
    for (auto& c : codes) c = std::int32_t(random() % (Articles + 1000)) + 1;  // some absent
    return codes;
}

// The same keys in the standard library's hash map, the first live article of each key in
// list order, the queries made beforehand: the yardstick of a look-up, timed in the same run.
template <typename Key>
struct PlainLookup {
    std::unordered_map<Key, int> nodes;
    template <typename MakeKey>
    explicit PlainLookup(MakeKey makeKey) {
        const auto& list = ArticleList[0];
        nodes.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            if (IsLiveArticleNo(list[i].ArticleNo)) nodes.emplace(makeKey(list[i]), int(i));
    }
    int find(const Key& key) const {
        const auto it = nodes.find(key);
        return it == nodes.end() ? NoArticle : it->second;
    }
};

std::string BothKey(std::int32_t code, const QString& alphaCode) {
    return std::to_string(code) + '|' + alphaCode.trimmed().toUpper().toStdString();
}

// Times lookup over the queries and the plain look-up over theirs, alternating in each
// iteration, and reports both with their ratio.
template <typename Lookup, typename Plain>
void TimeAgainstPlain(benchmark::State& state, std::size_t queries, Lookup lookup, Plain plain) {
    using Clock = std::chrono::steady_clock;
    double ours = 0, yardstick = 0, oursCpu = 0, yardstickCpu = 0;
    std::int64_t found = 0, plainFound = 0;
    for (auto _ : state) {
        const double c0 = bench::ThreadCpuMilliseconds();
        const auto t0 = Clock::now();
        for (std::size_t i = 0; i < queries; ++i) found += lookup(i);
        const auto t1 = Clock::now();
        const double c1 = bench::ThreadCpuMilliseconds();
        for (std::size_t i = 0; i < queries; ++i) plainFound += plain(i) != NoArticle;
        const auto t2 = Clock::now();
        const double c2 = bench::ThreadCpuMilliseconds();
        ours += std::chrono::duration<double>(t1 - t0).count();
        yardstick += std::chrono::duration<double>(t2 - t1).count();
        oursCpu += c1 - c0;
        yardstickCpu += c2 - c1;
    }
    if (found != plainFound) state.SkipWithError("the plain look-up found other articles");
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["found"] = double(found) / double(state.iterations());
    state.counters["lookup_ms"] = benchmark::Counter(ours * 1000, avg);
    state.counters["plain_hash_ms"] = benchmark::Counter(yardstick * 1000, avg);
    state.counters["lookup_over_plain"] = ours / yardstick;
    // In processor time, which other work on the machine does not inflate.
    state.counters["lookup_cpu_ms"] = benchmark::Counter(oursCpu, avg);
    state.counters["plain_hash_cpu_ms"] = benchmark::Counter(yardstickCpu, avg);
    state.counters["cpu_lookup_over_plain"] = oursCpu / yardstickCpu;
}

void BM_FindArticleByCode(benchmark::State& state) {
    ListBase();
    ReloadPriceList(0);
    const auto codes = RandomCodes(1000000);
    const PlainLookup<std::int32_t> plain([](const ArticleNode& node) { return node.Code; });
    TimeAgainstPlain(
        state, codes.size(), [&](std::size_t i) { return FindArticle(QString(), codes[i], LookupNumeric, 0); },
        [&](std::size_t i) { return plain.find(codes[i]); });
}
BENCHMARK(BM_FindArticleByCode)->Unit(benchmark::kMillisecond);

void BM_FindArticleByBothCodes(benchmark::State& state) {
    ListBase();
    ReloadPriceList(0);
    const auto codes = RandomCodes(1000000);
    std::vector<QString> alphas;
    std::vector<std::string> keys;
    alphas.reserve(codes.size());
    keys.reserve(codes.size());
    for (std::int32_t c : codes) {
        alphas.push_back(
            QStringLiteral("%1.a.%2").arg(c % 97, 2, 10, QLatin1Char('0')).arg(c, 6, 10, QLatin1Char('0')));
        keys.push_back(BothKey(c, alphas.back()));
    }
    const PlainLookup<std::string> plain(
        [](const ArticleNode& node) { return BothKey(node.Code, node.AlphaCode.toString()); });
    TimeAgainstPlain(
        state, codes.size(), [&](std::size_t i) { return FindArticle(alphas[i], codes[i], LookupBoth, 0); },
        [&](std::size_t i) { return plain.find(keys[i]); });
}
BENCHMARK(BM_FindArticleByBothCodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
