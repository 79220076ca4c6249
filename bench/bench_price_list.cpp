// Loading a price list of 100 000 articles and looking articles up by code.
#include "core/line_file.h"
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

using namespace quib;

namespace {

constexpr int Articles = 100000;

// A generated list on disk: the index, its parameters and one article record per article.
const QString& ListBase() {
    static QTemporaryDir dir;
    static QString base;
    if (!base.isEmpty()) return base;
    ProgramFolder = dir.path() + QLatin1Char('/');
    base = dir.filePath(QStringLiteral("Grande"));
    const QStringList words = {
        QStringLiteral("SCAVO"),     QStringLiteral("DI"),           QStringLiteral("SBANCAMENTO"),
        QStringLiteral("ESEGUITO"),  QStringLiteral("CON"),          QStringLiteral("MEZZI"),
        QStringLiteral("MECCANICI"), QStringLiteral("COMPRESO"),     QStringLiteral("ONERE"),
        QStringLiteral("PERCHÉ"),    QStringLiteral("CALCESTRUZZO"), QStringLiteral("ARMATO")};
    std::mt19937 random(7);
    QByteArray index(IndexRecordSize, '\0');
    index.reserve(qsizetype(Articles + 1) * IndexRecordSize);
    QByteArray articles(ArticleRecordSize, '\0');
    char record[IndexRecordSize];
    char articleRecord[ArticleRecordSize];
    for (int i = 1; i <= Articles; ++i) {
        ArticleSummary s;
        s.Code = i;
        s.ArticleNo = i;
        s.AlphaCode =
            QStringLiteral("%1.A.%2").arg(i % 97, 2, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
        s.WorkBody = 1;
        s.Category = std::uint8_t(i % 200);
        s.Unit = QStringLiteral("m³");
        s.Prices = {i * 0.25, 0, 0};
        QString text;
        while (text.size() < 90 + int(random() % 64))
            text += words[random() % words.size()] + QLatin1Char(' ');
        s.IndexText = text.left(IndexTextChars);
        EncodeIndexRecord(s, record);
        index.append(record, IndexRecordSize);
        ArticleRecord a;
        a.Code = s.Code;
        a.AlphaCode = s.AlphaCode;
        a.Unit = s.Unit;
        EncodeArticleRecord(a, articleRecord);
        articles.append(articleRecord, ArticleRecordSize);
    }
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    };
    write(base + QStringLiteral(".k7y"), index);
    write(base + QStringLiteral(".e7p"), articles);
    write(base + QStringLiteral(".d7s"), QByteArray(DescriptionRecordSize, '\0'));
    QStringList params = {QStringLiteral("12"),   QStringLiteral("12"),   QStringLiteral("12"),
                          QStringLiteral("euro"), QStringLiteral("euro"), QStringLiteral("lire"),
                          QStringLiteral("100"),  QStringLiteral("50"),   QStringLiteral("100"),
                          QStringLiteral("50")};
    for (int i = 0; i < 50; ++i) params << QStringLiteral("0");
    params << QStringLiteral("##FineDatiArch##") << QStringLiteral("##FineDatiArch##");
    WriteLineFile(base + QStringLiteral(".d7t"), params);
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
    double fresh = 0, warm = 0, reload = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ReadListBytesFresh();
        const auto t1 = Clock::now();
        ReadListBytes();
        const auto t2 = Clock::now();
        ReloadPriceList(0);
        const auto t3 = Clock::now();
        fresh += std::chrono::duration<double>(t1 - t0).count();
        warm += std::chrono::duration<double>(t2 - t1).count();
        reload += std::chrono::duration<double>(t3 - t2).count();
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["read_new_buffer_ms"] = benchmark::Counter(fresh * 1000, avg);
    state.counters["read_kept_buffer_ms"] = benchmark::Counter(warm * 1000, avg);
    state.counters["reload_ms"] = benchmark::Counter(reload * 1000, avg);
    state.counters["reload_over_new_buffer"] = reload / fresh;
    state.counters["reload_over_kept_buffer"] = reload / warm;
}
BENCHMARK(BM_ReloadAgainstRead)->Unit(benchmark::kMillisecond);

std::vector<std::int32_t> RandomCodes(int count) {
    std::mt19937 random(11);
    std::vector<std::int32_t> codes(static_cast<std::size_t>(count));
    for (auto& c : codes) c = std::int32_t(random() % (Articles + 1000)) + 1;  // some absent
    return codes;
}

void BM_FindArticleByCode(benchmark::State& state) {
    ListBase();
    ReloadPriceList(0);
    const auto codes = RandomCodes(1000000);
    std::int64_t found = 0;
    for (auto _ : state)
        for (std::int32_t code : codes) found += FindArticle(QString(), code, LookupNumeric, 0);
    state.counters["found"] = double(found) / double(state.iterations());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(codes.size()));
}
BENCHMARK(BM_FindArticleByCode)->Unit(benchmark::kMillisecond);

void BM_FindArticleByBothCodes(benchmark::State& state) {
    ListBase();
    ReloadPriceList(0);
    const auto codes = RandomCodes(1000000);
    std::vector<QString> alphas;
    alphas.reserve(codes.size());
    for (std::int32_t c : codes)
        alphas.push_back(
            QStringLiteral("%1.a.%2").arg(c % 97, 2, 10, QLatin1Char('0')).arg(c, 6, 10, QLatin1Char('0')));
    std::int64_t found = 0;
    for (auto _ : state)
        for (std::size_t i = 0; i < codes.size(); ++i)
            found += FindArticle(alphas[i], codes[i], LookupBoth, 0);
    state.counters["found"] = double(found) / double(state.iterations());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(codes.size()));
}
BENCHMARK(BM_FindArticleByBothCodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
