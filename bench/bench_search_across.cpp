// The phrase search over the stored descriptions of a list of 100 000 articles, against one
// read of its description file; and the search across five lists of 50 000 articles, against
// loading the five lists. Goals: the phrase search within 3 times the read, the search across
// lists within 1.5 times the loads.
#include "core/paths.h"
#include "pricelists/advanced_search.h"
#include "pricelists/multi_list_search.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include "bench_timing.h"
#include "list_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

using namespace quib;

namespace {

// Generates price lists in a temporary folder and compares searches with plain reads or loads of
// the same data. One benchmark scans the descriptions of a single large list loaded in slot 1; the
// other loads five lists one by one into that slot, then searches across them. Lists are built on
// first use and kept for the rest of the process. Both benchmarks time the yardstick and the
// search in the same iteration, so their ratios come from the same conditions.
constexpr int PhraseArticles = 100000;
constexpr int ListArticles = 50000;
constexpr int Lists = 5;

// The folder is static because the lists in it must outlive the benchmark call that built them; it
// is removed when the process ends.
QTemporaryDir& BenchFolder() {
    static QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    return dir;
}

// The generated list with descriptions: each article a short description of one line and a
// full one of two paragraphs of three lines, words from a small vocabulary.
const QString& PhraseListBase() {
    static QString base;
    if (!base.isEmpty()) return base;
    base = BenchFolder().filePath(QStringLiteral("Descrizioni"));
    bench::WriteGeneratedList(base, PhraseArticles);
    const QStringList words = {
        QStringLiteral("scavo"),   QStringLiteral("di"),        QStringLiteral("sbancamento"),
        QStringLiteral("eseguito"), QStringLiteral("con"),      QStringLiteral("mezzi"),
        QStringLiteral("meccanici"), QStringLiteral("compreso"), QStringLiteral("onere"),
        QStringLiteral("perché"),  QStringLiteral("calcestruzzo"), QStringLiteral("armato")};
    std::mt19937 random(5);
    // Words are added while the text is under 36 characters, so a line of 35 can still grow by
    // "calcestruzzo " to 48; the cut then holds it to DescriptionLineChars.
    auto line = [&] {
        QString text;
        while (text.size() < 36) text += words[random() % words.size()] + QLatin1Char(' ');
        return text.left(DescriptionLineChars);
    };
    // Both files open with a zeroed record, so real records start at number 1 and a record's
    // number times its size is its offset.
    QByteArray d7s(DescriptionRecordSize, '\0');
    QByteArray e7p(ArticleRecordSize, '\0');
    char record[DescriptionRecordSize];
    char article[ArticleRecordSize];
    std::int32_t next = 1;
    // Appends one chain of lines and returns the number of its first record. The records of a
    // chain lie next to each other, so each link is next + 1 and the last is NoRecord. For the
    // first article, chain(1, 1, 1) takes record 1 and chain(6, 3, 0) takes records 2 to 7, with
    // paragraph ends at 4 and 7; the second article starts at 8.
    auto chain = [&](int lines, int paragraphLines, std::uint8_t kind) {
        const std::int32_t first = next;
        for (int i = 0; i < lines; ++i) {
            DescriptionLineRecord r;
            r.NextLine = i + 1 < lines ? next + 1 : NoRecord;
            r.ParagraphEnd = (i + 1) % paragraphLines == 0 ? 1 : 0;
            r.Kind = kind;
            r.Text = line();
            EncodeDescriptionRecord(r, record);
            d7s.append(record, DescriptionRecordSize);
            ++next;
        }
        return first;
    };
    for (int i = 1; i <= PhraseArticles; ++i) {
        ArticleRecord a;
        a.Code = i;
        a.ShortTextFirst = chain(1, 1, 1);
        a.FullTextFirst = chain(6, 3, 0);
        EncodeArticleRecord(a, article);
        e7p.append(article, ArticleRecordSize);
    }
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    };
    // Written after WriteGeneratedList, so these bytes replace any that it put under the same
    // names.
    write(base + QStringLiteral(".d7s"), d7s);
    write(base + QStringLiteral(".e7p"), e7p);
    return base;
}

// One read of the description file: its bytes read whole, and each record decoded as the
// program reads a line.
qint64 ReadDescriptionFile(bool decode) {
    QFile f(PhraseListBase() + QStringLiteral(".d7s"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = f.readAll();
    benchmark::DoNotOptimize(bytes.constData());
    if (!decode) return bytes.size();
    DescriptionLineRecord r;
    qint64 chars = 0;
    // Starts past the zeroed record 0 and stops before an incomplete tail, so the decoder gets
    // whole records only.
    for (qsizetype at = DescriptionRecordSize; at + DescriptionRecordSize <= bytes.size(); at += DescriptionRecordSize) {
        DecodeDescriptionRecord(bytes.constData() + at, r);
        chars += r.Text.size();
    }
    benchmark::DoNotOptimize(chars);
    return bytes.size();
}

void BM_PhraseSearchAgainstRead(benchmark::State& state) {
    // The first call to PhraseListBase builds the files; doing it here keeps both that and the
    // load out of the timings.
    LoadPriceList(PhraseListBase(), 1);
    const PhraseSearchRequest request{QStringLiteral("mezzi  meccanici"), QString(), true, PhraseDescription::Full};
    // Processor time of the thread: the machine may be shared with other work.
    double raw = 0, decoded = 0, search = 0;
    int found = 0;
    for (auto _ : state) {
        const double t0 = bench::ThreadCpuMilliseconds();
        ReadDescriptionFile(false);
        const double t1 = bench::ThreadCpuMilliseconds();
        ReadDescriptionFile(true);
        const double t2 = bench::ThreadCpuMilliseconds();
        found = RunPhraseScan(request, 1);
        const double t3 = bench::ThreadCpuMilliseconds();
        raw += (t1 - t0) / 1000;
        decoded += (t2 - t1) / 1000;
        search += (t3 - t2) / 1000;
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["found"] = found;
    // The sums are seconds over the whole loop; the counter turns them back into milliseconds and
    // divides by the iterations, so 0.6 s over 3 iterations shows as 200.
    state.counters["read_bytes_ms"] = benchmark::Counter(raw * 1000, avg);
    state.counters["read_records_ms"] = benchmark::Counter(decoded * 1000, avg);
    state.counters["phrase_search_ms"] = benchmark::Counter(search * 1000, avg);
    state.counters["search_over_read_records"] = search / decoded;
    state.counters["search_over_read_bytes"] = search / raw;
}
BENCHMARK(BM_PhraseSearchAgainstRead)->Unit(benchmark::kMillisecond)->Iterations(3);

const std::vector<PriceListChoice>& FiveLists() {
    static std::vector<PriceListChoice> choices;
    if (!choices.empty()) return choices;
    // A subfolder of their own keeps the description list out of the choices read from it.
    const QString folder = BenchFolder().filePath(QStringLiteral("Elenchi"));
    QDir().mkpath(folder);
    for (int i = 1; i <= Lists; ++i)
        bench::WriteGeneratedList(folder + QStringLiteral("/Elenco%1").arg(i), ListArticles);
    choices = FillListChoices(folder);
    return choices;
}

void BM_SearchListsAgainstLoads(benchmark::State& state) {
    const std::vector<PriceListChoice>& choices = FiveLists();
    MultiListOptions options;
    const QString texts[] = {QStringLiteral("calcestruzzo armato compreso"), QStringLiteral("mezzi meccanici"),
                             QStringLiteral("scavo sbancamento eseguito mezzi meccanici onere perché")};
    // The argument indexes texts directly, so a new Arg needs a text at that position.
    options.text = texts[state.range(0)];
    double loads = 0, search = 0;
    int found = 0;
    for (auto _ : state) {
        const double t0 = bench::ThreadCpuMilliseconds();
        for (const PriceListChoice& c : choices) {
            LoadPriceList(c.path, 1);
            benchmark::DoNotOptimize(ArticleList[1].data());
        }
        const double t1 = bench::ThreadCpuMilliseconds();
        found = int(SearchAllPriceLists(choices, true, options, true).rows.size());
        const double t2 = bench::ThreadCpuMilliseconds();
        loads += (t1 - t0) / 1000;
        search += (t2 - t1) / 1000;
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    // Counts what the folder scan returned, not the constant Lists, so a list it missed would show
    // here.
    state.counters["lists"] = double(choices.size());
    state.counters["found"] = found;
    state.counters["loads_ms"] = benchmark::Counter(loads * 1000, avg);
    state.counters["search_ms"] = benchmark::Counter(search * 1000, avg);
    state.counters["search_over_loads"] = search / loads;
}
// Args 0 and 1: searches that find a third and a half of the articles; 2: one that finds few.
BENCHMARK(BM_SearchListsAgainstLoads)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
