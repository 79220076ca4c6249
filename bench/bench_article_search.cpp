// Searching a price list of 100 000 articles in memory and filling the selection window's
// table with the result. Goal: under 50 ms per search.
#include "pricelists/article_list_model.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

constexpr int Articles = 100000;

// Slot 1 := generated articles with descriptions of 90 to 154 characters drawn from a small
// vocabulary (accented words included), so a two-word search finds a realistic share.
void GenerateList() {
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
    std::mt19937 random(14);
    auto& list = ArticleList[1];
    list.clear();
    list.reserve(Articles);
    for (int i = 1; i <= Articles; ++i) {
        ArticleNode node;
        node.Code = i;
        node.ArticleNo = node.IndexNo = i;
        node.AlphaCode =
            QStringLiteral("%1.A.%2").arg(i % 97, 2, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
        node.Unit = QStringLiteral("M³");
        node.Prices = {i * 0.25, 0, 0};
        QString text;
        const int length = 90 + int(random() % 64);
        while (text.size() < length) text += words[random() % words.size()] + QLatin1Char(' ');
        node.IndexText = text.left(IndexTextChars);
        list.push_back(node);
    }
}

ArticleSearch TwoWords() {
    ArticleSearch search;
    search.text = QStringLiteral("malta qualità");
    search.field = SearchField::Description;
    search.match = MatchMode::Contains;
    search.words = WordMode::And;
    return search;
}

void BM_SearchTwoWordsContain(benchmark::State& state) {
    GenerateList();
    const ArticleSearch search = TwoWords();
    int found = 0;
    for (auto _ : state) {
        found = SearchArticles(search, 1);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_SearchTwoWordsContain)->Unit(benchmark::kMillisecond);

void BM_SearchOrBeginsWith(benchmark::State& state) {
    GenerateList();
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
        MarkListedArticles(false, true, 1);
        model.fill(1, false, true);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FillModelAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
