// The measurement book at size: a book of 20 000 rows in twelve SAL periods opened into the
// editor's grid (the row file read, the quantities computed, the grid filled, every row's
// description found; goal under 100 ms) against reading the row file alone in the same run,
// and one cell edited and confirmed in it (the row recomputed, then the totals, as the editor
// does after each Enter and cell change; goal under 5 ms) against the totals counted again
// from every row: a factor (its group's amount made again) and a measure date (the row moves
// to another period: every period's groups made again from the kept rows).
#include "accounting/accounting_state.h"
#include "accounting/book_editing.h"
#include "estimating/book_rows.h"
#include "bench_timing.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/row_file.h"
#include "job_fixture.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quib;

namespace {

constexpr int Rows = bench::JobRows;

// The job's book: rows as the bill's, with measure and register dates and register pages as a
// real book has them.
QString WriteJob(const QString& folder) {
    const bench::JobArticles articles = bench::MakeJobArticles(false);
    RowList rows = bench::MakeJobRows(articles, 3);
    int i = 0;
    for (RowNode& row : rows) {
        row.MeasureDate.Day = std::uint16_t(1 + i % 28);
        row.MeasureDate.Month = std::uint16_t(1 + (i / 28) % 12);
        row.MeasureDate.Year = 2024;
        row.RegisterDate = row.MeasureDate;
        if (i < Rows / 2) row.RegisterPage = 1 + i / 40;
        ++i;
    }
    return bench::WriteJob(folder, QStringLiteral("Lavori"), QStringLiteral("L6d"), articles, rows);
}

struct Job {
    QTemporaryDir dir;
    QString path;
    Job() {
        ProgramFolder = dir.path() + QLatin1Char('/');
        Settings.AllJobsInWorkingFolder = false;
        Settings.UseLocalRounding = true;
        Settings.PrintArticleCode = 0;
        path = WriteJob(dir.path());
        SelectMeasurementBook(path);
        // A SAL at each month's end: the book's groups are made a period at a time.
        for (int month = 1; month <= 12; ++month) {
            SalTable[month].SGG = std::uint16_t(QDate(2024, month, 1).daysInMonth());
            SalTable[month].SMM = std::uint16_t(month);
            SalTable[month].SAA = 2024;
        }
    }
};

void BM_OpenBookIntoGrid(benchmark::State& state) {
    Job job;
    for (auto _ : state) {
        LoadBookIntoEditor(true, 0);
        benchmark::DoNotOptimize(BookGrid().cell(Rows, BookColDescription));
    }
    state.counters["rows"] = BookGrid().rowCount();
    const double open = bench::MedianMilliseconds(11, [] { LoadBookIntoEditor(true, 0); });
    const double read = bench::ReadRowsMilliseconds(job.path);
    state.counters["open_ms"] = open;
    state.counters["read_ms"] = read;
    state.counters["ratio"] = open / read;
    // The same in processor time, which other work on the machine does not inflate.
    const double openCpu = bench::MedianCpuMilliseconds(11, [] { LoadBookIntoEditor(true, 0); });
    const double readCpu = bench::ReadRowsCpuMilliseconds(job.path);
    state.counters["open_cpu_ms"] = openCpu;
    state.counters["read_cpu_ms"] = readCpu;
    state.counters["cpu_ratio"] = openCpu / readCpu;
}

// Enter on a factor cell of a row not printed: the row, then every amount and total; then the
// cell change the view reports for the move to the next column.
void EditOneCell(benchmark::State& state, int column, const QString& first, const QString& second) {
    Job job;
    LoadBookIntoEditor(true, 0);
    RowGrid& grid = BookGrid();
    grid.setCurrentCell(Rows - 10, column);
    ShowCurrentRowArticle(false);  // the editor has shown the grid once
    int i = 0;
    const auto edit = [&] {
        grid.setCurrentCell(Rows - 10, column);
        BookCellEdit(Rows - 10, column, (++i % 2) ? first : second);
        const BookKeyResult result = BookGridKeyPress(Qt::Key_Return);
        BookCurrentCellChanged(result.row, result.column);
        benchmark::DoNotOptimize(BookEditor.GridWorksTotal);
    };
    for (auto _ : state) edit();
    const double edited = bench::MedianMilliseconds(31, edit);
    const double whole = bench::MedianMilliseconds(11, [] {
        BookRowEditor().forgetKeptTotals();
        RecalcGroupTotals();
        benchmark::DoNotOptimize(BookEditor.GridWorksTotal);
    });
    state.counters["edit_ms"] = edited;
    state.counters["whole_ms"] = whole;
    state.counters["ratio"] = edited / whole;
}

void BM_EditOneCell(benchmark::State& state) {
    EditOneCell(state, BookColNum, QStringLiteral("3"), QStringLiteral("4"));
}

void BM_EditMeasureDate(benchmark::State& state) {
    EditOneCell(state, BookColMeasureDate, QStringLiteral("15/03/2024"), QStringLiteral("15/09/2024"));
}

}  // namespace

BENCHMARK(BM_OpenBookIntoGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditOneCell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditMeasureDate)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
