// The measurement book at size: a book of 20 000 rows opened into the editor's grid (the row
// file read, the quantities computed, the grid filled, every row's description found; goal
// under 150 ms), and one cell edited and confirmed in it (the row recomputed, then every
// amount, share and total, as the editor does after each Enter and cell change; goal under
// 20 ms).
#include "accounting/book_editing.h"
#include "accounting/book_rows.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_fixture.h"  // from tests/
#include "estimating/row_file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

constexpr int Rows = 20000;
constexpr int Articles = 3000;

// A job of 3 000 articles and a book whose rows run over them in groups, with factors,
// comments, prices, measure and register dates and register pages as a real book has them.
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
    const QString book = folder + QStringLiteral("/Lavori");
    test::WritePriceList(reference, 1, articles);
    test::WritePriceList(book, 0, articles);

    std::mt19937 random(7);
    RowList rows;
    int article = 0;
    for (int i = 0; i < Rows; ++i) {
        if (random() % 3 == 0) article = int(random() % Articles);
        const test::FixtureArticle& a = articles[std::size_t(article)];
        RowNode row = test::FixtureRow(a.code, a.alpha,
                                       {QString::number(1 + random() % 4), QStringLiteral("%1,5").arg(random() % 9),
                                        QStringLiteral("2*%1").arg(1 + random() % 3)},
                                       i % 5 == 0 ? QStringLiteral("Vano %1 piano terra").arg(i) : QString(), a.price);
        row.MeasureDate.Day = std::uint16_t(1 + i % 28);
        row.MeasureDate.Month = std::uint16_t(1 + (i / 28) % 12);
        row.MeasureDate.Year = 2024;
        row.RegisterDate = row.MeasureDate;
        if (i < Rows / 2) row.RegisterPage = 1 + i / 40;
        rows.push_back(row);
    }
    SaveRowFile(book + QStringLiteral(".L6d"), rows, test::FixtureHeader(reference));
    return book + QStringLiteral(".L6d");
}

struct Job {
    QTemporaryDir dir;
    Job() {
        ProgramFolder = dir.path() + QLatin1Char('/');
        Settings.AllJobsInWorkingFolder = false;
        Settings.UseLocalRounding = true;
        Settings.PrintArticleCode = 0;
        SelectMeasurementBook(WriteJob(dir.path()));
    }
};

void BM_OpenBookIntoGrid(benchmark::State& state) {
    Job job;
    for (auto _ : state) {
        LoadBookIntoEditor(true, 0);
        benchmark::DoNotOptimize(BookGrid().cell(Rows, BookColDescription));
    }
    state.counters["rows"] = BookGrid().rowCount();
}

// Enter on a factor cell of a row not printed: the row, then every amount and total; then the
// cell change the view reports for the move to the next column.
void BM_EditOneCell(benchmark::State& state) {
    Job job;
    LoadBookIntoEditor(true, 0);
    RowGrid& grid = BookGrid();
    grid.setCurrentCell(Rows - 10, BookColNum);
    ShowCurrentRowArticle(false);  // the editor has shown the grid once
    int i = 0;
    for (auto _ : state) {
        grid.setCurrentCell(Rows - 10, BookColNum);
        BookCellEdit(Rows - 10, BookColNum, (++i % 2) ? QStringLiteral("3") : QStringLiteral("4"));
        const BookKeyResult result = BookGridKeyPress(Qt::Key_Return);
        BookCurrentCellChanged(result.row, result.column);
        benchmark::DoNotOptimize(BookEditor.GridWorksTotal);
    }
}

}  // namespace

BENCHMARK(BM_OpenBookIntoGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditOneCell)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
