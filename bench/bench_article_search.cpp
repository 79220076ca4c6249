// Searching a price list of 100 000 articles in memory and filling the selection window's
// table with the result. Goal: under 50 ms per search.
#include "pricelists/article_list_model.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <utility>

using namespace quib;

namespace {

// Times the article search, the duplicate check and the filling of the table model against one
// generated list in slot 1, which all the benchmarks share. Each benchmark calls GenerateList
// before its timed loop, so any of them can run alone and the cost of building stays out of the
// figures. The two-word search also runs against a plain byte scan that must count the same
// articles. The search's result reaches the model through shared state, so the search or the
// marking has to come before the fill.
constexpr int Articles = 100000;

// Slot 1 := generated articles with descriptions of 90 to 154 characters drawn from a small
// vocabulary (accented words included), so a two-word search finds a realistic share.
void GenerateList() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the flag keeps the list from being rebuilt on each call.
    static bool done = false;
    if (done) return;
    done = true;
    const QStringList words = {
        QStringLiteral("SCAVO"),     QStringLiteral("DI"),           QStringLiteral("SBANCAMENTO"),
        QStringLiteral("ESEGUITO"),  QStringLiteral("CON"),          QStringLiteral("MEZZI"),
        QStringLiteral("MECCANICI"), QStringLiteral("COMPRESO"),     QStringLiteral("ONERE"),
        QStringLiteral("PERCHÉ"),    QStringLiteral("CALCESTRUZZO"), QStringLiteral("ARMATO"),
        QStringLiteral("MURATURA"),  QStringLiteral("MATTONI"),      QStringLiteral("MALTA"),
        QStringLiteral("INTONACO"),  QStringLiteral("QUALITÀ"),      QStringLiteral("PIÙ"),
        QStringLiteral("TUBAZIONE"), QStringLiteral("POLIETILENE"),  QStringLiteral("DIAMETRO"),
        QStringLiteral("PAVIMENTO"), QStringLiteral("GRES"),         QStringLiteral("POSA"),
        QStringLiteral("FORNITURA"), QStringLiteral("OPERA"),        QStringLiteral("ACCIAIO"),
        QStringLiteral("BARRE"),     QStringLiteral("CASSEFORME"),   QStringLiteral("LEGNO")};
    // A fixed seed, with plain remainders instead of library distributions, gives the same list on
    // every run, so timings stay comparable.
    std::mt19937 random(14);
    auto& list = ArticleList[1];
    list.clear();
    list.reserve(Articles);
    for (int i = 1; i <= Articles; ++i) {
        ArticleNode node;
        node.Code = i;
        node.ArticleNo = node.IndexNo = i;
        // Article 100 gives 100 % 97 = 3 and so "03.A.000100". The second part holds the whole
        // running number, so no two generated codes are equal.
        node.AlphaCode =
            QStringLiteral("%1.A.%2").arg(i % 97, 2, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
        node.Unit = QStringLiteral("M³");
        node.Prices = {i * 0.25, 0, 0};
        QString text;
        // The target is 90 to 153 characters. Whole words are added until it is reached, so the
        // text can overshoot before the cut to IndexTextChars, which may split the last word.
        const int length = 90 + int(random() % 64);
        while (text.size() < length) text += words[random() % words.size()] + QLatin1Char(' ');
        node.IndexText = text.left(IndexTextChars);
        list.push_back(node);
    }
}

ArticleSearch TwoWords() {
    ArticleSearch search;
    // Small letters on purpose: the stored texts are in capitals, so the search has to fold case,
    // the accented letter included, to match the scan's count.
    search.text = QStringLiteral("malta qualità");
    search.field = SearchField::Description;
    search.match = MatchMode::Contains;
    search.words = WordMode::And;
    return search;
}

// The words as the stored index texts hold them: code-page bytes in capitals.
std::string StoredWord(const QString& word) {
    char bytes[IndexTextChars];
    // The returned length bounds the string, because the buffer is not initialised and no
    // terminator is relied on.
    return std::string(bytes, std::size_t(EncodeCodePageText(word.toUpper(), bytes, IndexTextChars)));
}

// The search against its yardstick, timed alternately in each iteration: a plain scan of the
// same index-text bytes for both words (already in capitals), counting the articles with both.
void BM_SearchTwoWordsContain(benchmark::State& state) {
    GenerateList();
    const ArticleSearch search = TwoWords();
    const std::string first = StoredWord(QStringLiteral("malta"));
    const std::string second = StoredWord(QStringLiteral("qualità"));
    using Clock = std::chrono::steady_clock;
    // Seconds summed over all iterations. The benchmark's own time covers search and scan
    // together, so only these sums tell them apart.
    double ours = 0, yardstick = 0;
    int found = 0, scanned = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        found = SearchArticles(search, 1);
        benchmark::DoNotOptimize(found);
        const auto t1 = Clock::now();
        scanned = 0;
        for (const ArticleNode& node : std::as_const(ArticleList[1])) {
            const std::string_view text = node.IndexText.bytes();
            // Adds 1 when both words occur, anywhere in the text and in either order; the second
            // word is sought only where the first was found.
            scanned += text.find(first) != text.npos && text.find(second) != text.npos;
        }
        benchmark::DoNotOptimize(scanned);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        yardstick += std::chrono::duration<double>(t2 - t1).count();
    }
    // Compares the counts of the last iteration; a difference marks the run as failed, since the
    // two times would then measure different work.
    if (found != scanned) state.SkipWithError("the plain scan found other articles");
    // Divides a sum by the iterations: 2 s over 100 iterations is reported as 20 ms. The ratio
    // below needs no such division, as the count cancels out.
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["found"] = found;
    state.counters["search_ms"] = benchmark::Counter(ours * 1000, avg);
    state.counters["plain_scan_ms"] = benchmark::Counter(yardstick * 1000, avg);
    state.counters["search_over_scan"] = ours / yardstick;
}
BENCHMARK(BM_SearchTwoWordsContain)->Unit(benchmark::kMillisecond);

void BM_SearchOrBeginsWith(benchmark::State& state) {
    GenerateList();
    // Keeps the description field from TwoWords and replaces the words and both modes.
    ArticleSearch search = TwoWords();
    search.text = QStringLiteral("scavo muratura");
    search.words = WordMode::Or;
    search.match = MatchMode::BeginsWith;
    for (auto _ : state) benchmark::DoNotOptimize(SearchArticles(search, 1));
}
BENCHMARK(BM_SearchOrBeginsWith)->Unit(benchmark::kMillisecond);

void BM_DuplicateCheck(benchmark::State& state) {
    GenerateList();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CheckDuplicateArticles(SearchScope::WholeList, DuplicateCode::Alphanumeric, 1));
}
BENCHMARK(BM_DuplicateCheck)->Unit(benchmark::kMillisecond);

// The search, then the table filled with what it found and its first screenful read.
void BM_SearchAndFillModel(benchmark::State& state) {
    GenerateList();
    const ArticleSearch search = TwoWords();
    ArticleListModel model;
    for (auto _ : state) {
        // The count is dropped here; the call matters for what it leaves for the fill.
        SearchArticles(search, 1);
        model.fill(1, true, true);
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DisplayRole));
    }
    state.counters["rows"] = model.listedCount();
}
BENCHMARK(BM_SearchAndFillModel)->Unit(benchmark::kMillisecond);

// Every article listed ("Visualizza tutti").
void BM_FillModelAll(benchmark::State& state) {
    GenerateList();
    ArticleListModel model;
    for (auto _ : state) {
        // Stands inside the loop so that marking counts towards the time, as the search does in
        // the benchmark above.
        MarkListedArticles(false, true, 1);
        model.fill(1, false, true);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FillModelAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
