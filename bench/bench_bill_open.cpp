// Opening a bill of 20 000 rows into the editor's grid: the row file read, the quantities
// computed, the grid filled and every row's description found (goal: under 150 ms).
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/row_file.h"
#include "estimating/bill_fixture.h"  // from tests/

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

constexpr int Rows = 20000;
constexpr int Articles = 3000;

// A job of 3 000 articles and a bill whose rows run over them in groups, with factors,
// comments and prices as a real bill has them.
QString WriteJob(const QString& folder) {
    std::vector<test::FixtureArticle> articles;
    std::vector<QByteArray> texts;
    texts.reserve(Articles * 3);
    for (int i = 0; i < Articles; ++i) {
        texts.push_back(QStringLiteral("%1.%2").arg(i / 100, 2, 10, QLatin1Char('0')).arg(i % 100).toUtf8());
        texts.push_back(QStringLiteral("Voce di elenco numero %1: fornitura e posa in opera di materiale "
                                       "compreso ogni onere e magistero per dare il lavoro finito a regola d'arte")
                            .arg(i)
                            .toUtf8());
        texts.push_back(QByteArrayLiteral("m²"));
    }
    for (int i = 0; i < Articles; ++i)
        articles.push_back({i + 1, texts[std::size_t(3 * i)].constData(), texts[std::size_t(3 * i + 1)].constData(),
                            10.0 + i % 90, texts[std::size_t(3 * i + 2)].constData()});
    const QString reference = folder + QStringLiteral("/Regionale");
    const QString bill = folder + QStringLiteral("/Lavoro");
    test::WritePriceList(reference, 1, articles);
    test::WritePriceList(bill, 0, articles);

    std::mt19937 random(7);
    RowList rows;
    int article = 0;
    for (int i = 0; i < Rows; ++i) {
        if (random() % 3 == 0) article = int(random() % Articles);
        const test::FixtureArticle& a = articles[std::size_t(article)];
        rows.push_back(test::FixtureRow(a.code, a.alpha,
                                        {QString::number(1 + random() % 4), QStringLiteral("%1,5").arg(random() % 9),
                                         QStringLiteral("2*%1").arg(1 + random() % 3)},
                                        i % 5 == 0 ? QStringLiteral("Vano %1 piano terra").arg(i) : QString(),
                                        a.price));
    }
    SaveRowFile(bill + QStringLiteral(".c6d"), rows, test::FixtureHeader(reference));
    return bill + QStringLiteral(".c6d");
}

void BM_OpenBillIntoGrid(benchmark::State& state) {
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    Settings.AllJobsInWorkingFolder = false;
    const QString bill = WriteJob(dir.path());
    SetCurrentBill(bill);
    for (auto _ : state) {
        ReloadBillIntoEditor(true, 0);
        benchmark::DoNotOptimize(BillGrid().cell(Rows, BillColDescription));
    }
    state.counters["rows"] = BillGrid().rowCount();
}

}  // namespace

BENCHMARK(BM_OpenBillIntoGrid)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
