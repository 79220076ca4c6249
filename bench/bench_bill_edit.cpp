// The bill editor's grid at size: one cell edited and confirmed in a bill of 20 000 and of
// 100 000 rows (the row recomputed, then the totals, as the editor does after each Enter and
// cell change; goal under 5 ms and the same for both sizes), measured against the whole
// recomputation of the same grid in the same run; the first full recomputation, and sorting
// 3 000 rows.
#include "bench_timing.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/bill_editing.h"
#include "estimating/bill_grid_columns.h"
#include "estimating/row_editor.h"
#include "estimating/row_grid_editing.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

// Rows of 400 articles, each with its own price, two or three factors, a few with shares,
// categories and lump sums; comment rows between them.
void FillBillGrid(RowGrid& grid, int rows) {
    Settings.RoundBillQuantities = 12;
    Settings.RoundBillPrices = 12;
    Settings.RoundBillAmounts = 12;
    Settings.RoundPercentages = 10;
    grid.cells.setRowCount(rows + BillSpareGridRows + 1);
    std::mt19937 random(7);
    const RowGridLayout& layout = grid.layout();
    bool bad = false;
    for (int r = 1; r <= rows; ++r) {
        grid.cells.setCell(r, BillColNumber, QString::number(r));
        if (random() % 20 == 0) {
            grid.cells.setCell(r, BillColComment, QStringLiteral("Capitolo %1").arg(r));
            continue;
        }
        const int article = int(1 + random() % 400);
        grid.cells.setCell(r, layout.numericCodeColumn, CodeToText(article));
        grid.cells.setCell(r, layout.alphaCodeColumn, QStringLiteral("A.%1").arg(article));
        grid.cells.setCell(r, BillColNum, QString::number(1 + random() % 9));
        grid.cells.setCell(r, BillColLength, QStringLiteral("%1,%2").arg(random() % 30).arg(random() % 100));
        if (random() % 2) grid.cells.setCell(r, BillColWidth, QStringLiteral("%1,5").arg(random() % 5));
        grid.cells.setCell(r, BillColPrice, FormatNumber(12, true, 10 + article * 0.25));
        if (random() % 4 == 0) {
            grid.cells.setCell(r, BillColLabourPercent, QStringLiteral("30"));
            grid.cells.setCell(r, BillColSafetyPercent, QStringLiteral("2,5"));
        }
        grid.cells.setCell(r, BillColWorkBody, QString::number(random() % 5));
        grid.cells.setCell(r, BillColCategory, QString::number(random() % 20));
        if (random() % 10 == 0) grid.cells.setCell(r, BillColLumpSum, QStringLiteral("S"));
        RecomputeBillGridRow(grid, r, false, 0, bad);
    }
}

constexpr int EditRows = 20000;
constexpr int EditRow = 10000;

// Enter on a factor cell in the middle of the bill: the row, then the totals; then the cell
// change the view reports for the move to the next column. Baseline: the same grid's totals
// counted again from every row; "ratio" is the edit's time over it.
void BM_EditOneCell(benchmark::State& state) {
    const int rows = int(state.range(0));
    const int editRow = rows / 2;
    ResetBillEditorState();
    ResetBillEditing();
    RowGrid& grid = BillGrid();
    FillBillGrid(grid, rows);
    grid.setCurrentCell(editRow, BillColNum);
    ShowRowArticle(false);  // the editor has shown the grid once
    int i = 0;
    const auto edit = [&] {
        grid.setCurrentCell(editRow, BillColNum);
        BillCellEdit(editRow, BillColNum, (++i % 2) ? QStringLiteral("3") : QStringLiteral("4"));
        const BillKeyResult result = BillGridKeyPress(Qt::Key_Return);
        BillCurrentCellChanged(result.row, result.column);
        benchmark::DoNotOptimize(BillEditor.GridWorksTotal);
    };
    for (auto _ : state) edit();
    const double edited = bench::MedianMilliseconds(31, edit);
    const double whole = bench::MedianMilliseconds(11, [] {
        BillRowEditor().forgetKeptTotals();
        RecomputeBillGrid();
        benchmark::DoNotOptimize(BillEditor.GridWorksTotal);
    });
    state.counters["edit_ms"] = edited;
    state.counters["whole_ms"] = whole;
    state.counters["ratio"] = edited / whole;
}

// The first recomputation after the grid was filled: every row read and written.
void BM_RecomputeWholeGrid(benchmark::State& state) {
    ResetBillEditorState();
    RowGrid& grid = BillGrid();
    FillBillGrid(grid, EditRows);
    grid.setCurrentCell(EditRow, BillColNum);
    for (auto _ : state) {
        state.PauseTiming();
        ResetBillEditing();
        state.ResumeTiming();
        RecomputeBillGrid();
        benchmark::DoNotOptimize(BillEditor.GridWorksTotal);
    }
}

constexpr int SortRows = 3000;

// Key 0 numeric code, 1 alphanumeric code (texts), 5 "a Corpo" ("S" among numbers: the
// exchange passes), 7 the order of loading after a shuffle.
void BM_SortBillGrid(benchmark::State& state) {
    const int key = int(state.range(0));
    ResetBillEditorState();
    RowGrid source(BillGridLayout(2));
    FillBillGrid(source, SortRows);
    // The loading order shuffled, as after another sort.
    std::mt19937 random(3);
    for (int r = SortRows; r > 1; --r) source.cells.swapRows(r, 1 + int(random() % unsigned(r)));
    const int column = key == 0 ? 2 : key == 1 ? 19 : key == 5 ? BillColLumpSum : BillColNumber;
    for (auto _ : state) {
        state.PauseTiming();
        RowGrid grid = source;
        state.ResumeTiming();
        benchmark::DoNotOptimize(SortGridRows(grid, column, key != 1, true, 1, SortRows));
    }
    state.SetItemsProcessed(state.iterations() * SortRows);
}

}  // namespace

BENCHMARK(BM_EditOneCell)->Arg(EditRows)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeWholeGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBillGrid)->Arg(0)->Arg(1)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
