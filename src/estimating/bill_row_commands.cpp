#include "estimating/bill_row_commands.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/grid_utils.h"
#include "core/last_session.h"
#include "core/quick_edit.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_state.h"
#include "estimating/row_clipboard.h"
#include "estimating/row_grid_editing.h"

#include <QSet>

#include <vector>

namespace quib {

namespace {

// A copy that ends this close to the grid's end grows the grid first.
constexpr int GrowMargin = 30;

bool AlphaCodeFirst(const RowGrid& grid) { return grid.layout().alphaCodeColumn == BillColFirstCode; }

// The range of a group command, asked and checked; false when cancelled or wrong.
bool AskBillRowRange(int mode, RowRangeRequest& request) {
    RowGrid& grid = BillGrid();
    request.mode = mode;
    request.firstRow = request.lastRow = std::max(grid.currentRow(), 1);
    request.targetRow = grid.lastFilledRow() + 1;
    if (!grid.prompts().askRowRange(request)) return false;
    if (!RowRangeFits(grid, request)) {
        grid.prompts().errorBox(QStringLiteral("Intervallo errato"));
        return false;
    }
    return true;
}

// Cells that hold the same codes and category numbers, trimmed.
bool SameArticleAndCategories(const RowGrid& grid, int a, int b) {
    const RowGridLayout& layout = grid.layout();
    for (int c : {layout.numericCodeColumn, layout.alphaCodeColumn, int(BillColWorkBody),
                  int(BillColCategory), int(BillColSubCategory)})
        if (!SameTrimmed(grid.cell(a, c), grid.cell(b, c))) return false;
    return true;
}

int CurrentGridRow() { return BillGrid().currentRow(); }

}  // namespace

// --- Rows ----------------------------------------------------------------------------------

bool GrowGrid(int extraRows) {
    EndCopyDataMode();
    RowGrid& grid = BillGrid();
    BusyCursor busy;
    const bool modified = BillEditor.Modified;
    if (!GridToBillRows(true)) return false;
    // Where the current row lands once the rows the file would not keep are gone.
    const RowList::iterator currentNode = BillCurrentRowNode();
    int newRow = 1;
    for (auto it = BillRows.begin(); it != currentNode; ++it)
        if (!IsRowEmpty(*it)) ++newRow;
    RowsAsReloaded(BillRows, true);
    // As after a reload: no article looked up yet.
    LookUpRowArticle(0, QString());
    FillBillGrid(std::max(extraRows, 0));
    grid.setCurrentCell(std::clamp(newRow, 1, grid.rowCount() - 1), grid.currentColumn());
    InvalidateBillPanel();
    SetBillModified(modified, true);
    return true;
}

void InsertGridRow() {
    EndCopyDataMode();
    RowGrid& grid = BillGrid();
    const int last = grid.rowCount() - 1;
    if (grid.currentRow() >= last || !grid.isRowBlank(last)) {
        if (!GrowGrid(0)) return;
    }
    const int row = grid.currentRow();
    if (row < 1 || row >= grid.rowCount() - 1) return;
    InsertGridRowAt(grid, row);
    FillDescriptions();
    ShowRowArticle(false);
}

void PrefillNewRow(int row) {
    RowGrid& grid = BillGrid();
    if (row <= 1 || row >= grid.rowCount() || !grid.isRowBlank(row)) return;
    if (BillEditor.RepeatRowMode) {
        CopyGridRowCells(grid, row - 1, row);
        return;
    }
    const RowGridLayout& layout = grid.layout();
    for (int c : {layout.numericCodeColumn, layout.alphaCodeColumn, int(BillColWorkBody),
                  int(BillColCategory), int(BillColSubCategory)})
        grid.setCell(row, c, grid.cell(row - 1, c));
}

bool ToggleRepeatRowMode() {
    EndCopyDataMode();
    BillEditor.RepeatRowMode = !BillEditor.RepeatRowMode;
    RepeatRowAbove(CurrentGridRow());
    return BillEditor.RepeatRowMode;
}

void RepeatRowAbove(int row) {
    RowGrid& grid = BillGrid();
    if (!BillEditor.RepeatRowMode || row <= 1 || row >= grid.rowCount()) return;
    const bool repeatable = grid.isRowBlank(row) || (SameArticleAndCategories(grid, row, row - 1) &&
                                                     IsBlank(grid.cell(row, BillColQuantity)));
    if (!repeatable) return;
    CopyGridRowCells(grid, row - 1, row);
    SetBillModified(true, false);
    ShowRowArticle(false);
    FillDescriptions();
}

bool DeleteGridRow() {
    EndCopyDataMode();
    RowGrid& grid = BillGrid();
    const int row = grid.currentRow();
    if (row < 1 || row >= grid.rowCount()) return false;
    if (!BillEditor.DeleteWithoutAsking) {
        const int answer = grid.prompts().askQuestion(
            QStringLiteral("Cancella riga"), QStringLiteral("Confermi cancellazione riga"), true, false);
        if (answer == AnswerAll)
            BillEditor.DeleteWithoutAsking = true;
        else if (answer != AnswerYes)
            return false;
    }
    ClearGridRow(row);
    SetBillModified(true, false);
    ShowRowArticle(false);
    FillDescriptions();
    return true;
}

// --- Groups of rows and the row clipboard ----------------------------------------------------

bool CopyRowGroup() {
    EndCopyDataMode();
    RowGrid& grid = BillGrid();
    RowRangeRequest request;
    if (!AskBillRowRange(1, request)) return false;
    const int gridLast = grid.rowCount() - 1;
    const int lastTarget = LastTargetRow(request);
    // Rows are added at the end, so the range asked still names the rows the user chose.
    if (lastTarget > gridLast - GrowMargin)
        AppendGridRows(grid, std::max(lastTarget - gridLast, 0) + BillSpareGridRows, BillColNumber);
    SetBillModified(true, false);
    CopyGridRowGroup(grid, request.firstRow, request.lastRow, request.targetRow);
    ShowRowArticle(false);
    FillDescriptions();
    return true;
}

bool DeleteRowGroup() {
    EndCopyDataMode();
    RowRangeRequest request;
    if (!AskBillRowRange(0, request)) return false;
    SetBillModified(true, false);
    ClearGridRowGroup(BillGrid(), request.firstRow, request.lastRow);
    ShowRowArticle(false);
    FillDescriptions();
    return true;
}

bool RowGroupToClipboard(bool replace) {
    EndCopyDataMode();
    RowRangeRequest request;
    if (!AskBillRowRange(2, request)) return false;
    const RowGrid& grid = BillGrid();
    const bool written = CopyGridRowsToClipboard(grid.cells, request.firstRow, request.lastRow,
                                                 BillClipboardColumns(AlphaCodeFirst(grid)), replace);
    FillDescriptions();
    return written;
}

bool CopyRowToClipboard(bool replace) {
    EndCopyDataMode();
    const RowGrid& grid = BillGrid();
    const int row = grid.currentRow();
    return CopyGridRowsToClipboard(grid.cells, row, row, BillClipboardColumns(AlphaCodeFirst(grid)), replace);
}

bool PasteRowsFromClipboard() {
    EndCopyDataMode();
    RowGrid& grid = BillGrid();
    const int row = grid.currentRow();
    RowPasteOptions options;
    options.columns = BillClipboardColumns(AlphaCodeFirst(grid));
    options.confirmColumns = {BillColFirstCode, BillColComment};
    options.skipBookOnlyLines = true;
    const int pasted = PasteRowClipboard(grid.cells, row, options);
    if (pasted <= 0) return false;
    grid.notifyCells(row, row + pasted - 1, 0, grid.columnCount() - 1);
    SetBillModified(true, false);
    ShowRowArticle(false);
    FillDescriptions();
    return true;
}

// --- Sorting -------------------------------------------------------------------------------

int BillSortColumn(int key) {
    const RowGridLayout& layout = BillGrid().layout();
    switch (key) {
    case 0: return layout.numericCodeColumn;
    case 1: return layout.alphaCodeColumn;
    case 2: return BillColWorkBody;
    case 3: return BillColCategory;
    case 4: return BillColSubCategory;
    case 5: return BillColLumpSum;
    case 6: return BillColSafetyPercent;
    case 7: return BillColNumber;
    default: return -1;
    }
}

bool SortBillGrid() {
    EndCopyDataMode();
    RowGrid& grid = BillGrid();
    bool ascending = true;
    const int key = grid.prompts().askSortKey(1, ascending);
    const int column = BillSortColumn(key);
    if (column < 0) return false;
    BusyCursor busy;
    if (SortGridRows(grid, column, key != 1, ascending, 1, grid.lastFilledRow()))
        SetBillModified(true, false);
    FillDescriptions();
    ShowRowArticle(false);
    return true;
}

// --- Copy-data mode ----------------------------------------------------------------------------

bool ToggleCopyDataMode() {
    BillEditor.CopyDataMode = !BillEditor.CopyDataMode;
    return BillEditor.CopyDataMode;
}

void EndCopyDataMode() { BillEditor.CopyDataMode = false; }

bool BillGridMousePress(int row, int column) {
    RowGrid& grid = BillGrid();
    if (row < 1 || !grid.cells.contains(row, column)) return false;
    if (!BillEditor.CopyDataMode) {
        BillEditor.CopyDataText = grid.cell(row, column);
        return false;
    }
    if (column < FirstRowDataColumn) return false;
    grid.setCurrentCell(row, column);
    if (grid.cell(row, column) == BillEditor.CopyDataText) return false;
    if (!BillCellEdit(row, column, BillEditor.CopyDataText)) return false;
    // A factor or a price written so is followed by the row's quantity and amount.
    if (column >= BillColNum && column <= BillColPrice) RecomputeGridRow(row, false);
    ShowRowArticle(false);
    return true;
}

// --- Quick edit, calculator --------------------------------------------------------------------

int BillColumnRoundingCode(int column) {
    const RowGridLayout& layout = BillGrid().layout();
    if (column == BillColPrice) return Settings.RoundBillPrices;
    if (column == BillColLabourAmount || column == BillColSafetyAmount) return Settings.RoundBillAmounts;
    if (column == BillColLabourPercent || column == BillColSafetyPercent) return Settings.RoundPercentages;
    // Codes and category numbers stay whole numbers.
    if (column == layout.numericCodeColumn) return 1;
    if (column >= BillColWorkBody && column <= BillColSubCategory) return 0;
    return Settings.RoundBillQuantities;
}

bool QuickEditBillColumn() {
    EndCopyDataMode();
    RowGrid& grid = BillGrid();
    const int column = grid.currentColumn();
    if (column < FirstRowDataColumn || column >= grid.columnCount()) return false;
    const int last = grid.lastFilledRow();
    std::vector<QString> before;
    for (int r = 1; r <= last; ++r) before.push_back(grid.cell(r, column));
    // The comment and the alphanumeric code are texts; every other column holds numbers.
    const QSet<int> textColumns = {int(BillColComment), grid.layout().alphaCodeColumn};
    if (!QuickEditGridColumn(grid.cells, BillColumnRoundingCode(column), last, textColumns)) return false;
    bool changed = false;
    for (int r = 1; r <= last && !changed; ++r) changed = grid.cell(r, column) != before[std::size_t(r - 1)];
    if (!changed) return false;
    grid.notifyCells(1, last, column, column);
    if ((column >= BillColNum && column <= BillColHeight) || column == BillColPrice) {
        int first = 0;
        int to = -1;
        QuickEditRowRange(CurrentQuickEditRequest(), last, first, to);
        RowGridObserver* observer = grid.observer();
        grid.setObserver(nullptr);  // one notice for the rows below, not one per row
        bool bad = false;
        for (int r = std::max(first, 1); r <= to; ++r) {
            const double price = grid.cell(r, BillColPrice).isEmpty() ? BillRowArticlePrice(r) : 0.0;
            RecomputeBillGridRow(grid, r, true, price, bad);
        }
        grid.setObserver(observer);
        if (to >= first) grid.notifyCells(std::max(first, 1), to, 0, grid.columnCount() - 1);
        ReportBadNumber(bad, QStringLiteral("nella riga attiva"));
    }
    SetBillModified(true, false);
    ShowRowArticle(false);
    FillDescriptions();
    return true;
}

bool CheckFormulaColumn() {
    RowGrid& grid = BillGrid();
    const int column = grid.currentColumn();
    if (column >= BillColNum && column <= BillColHeight) return true;
    grid.prompts().errorBox(QStringLiteral("Posizionarsi su: Num, Lung, Larg o H/peso"));
    return false;
}

void ApplyCalculatorText(const QString& text) {
    RowGrid& grid = BillGrid();
    if (!BillCellEdit(grid.currentRow(), grid.currentColumn(), text)) return;
    RecomputeGridRow(grid.currentRow(), true);
    ShowRowArticle(false);
}

// --- Page "Vari" -----------------------------------------------------------------------------

void SetRowCategoryFromCombo(int level, const QString& entry) {
    RowGrid& grid = BillGrid();
    const int row = grid.currentRow();
    if (row < 1 || level < 0 || level > 2) return;
    const QString number = TrimBlanks(entry.left(3));
    if (grid.cell(row, BillColWorkBody + level) == number) return;
    grid.setCell(row, BillColWorkBody + level, number);
    SetBillModified(true, false);
    ShowRowArticle(false);
}

void SetRowLumpSum(bool lumpSum) {
    RowGrid& grid = BillGrid();
    const int row = grid.currentRow();
    if (row < 1) return;
    const QString mark = lumpSum ? QStringLiteral("S") : QStringLiteral(" ");
    if (grid.cell(row, BillColLumpSum) == mark) return;
    grid.setCell(row, BillColLumpSum, mark);
    SetBillModified(true, false);
    ShowRowArticle(false);
}

void SetBillNoDiscountOnSafety(bool on) {
    Settings.BillNoDiscountOnSafety = on;
    ShowRowArticle(false);
}

void SetBillNoDiscountOnLabour(bool on) {
    Settings.BillNoDiscountOnLabour = on;
    ShowRowArticle(false);
}

void SetShowFullDescription(bool on) {
    ShowFullDescription = on;
    InvalidateBillPanel();
    ShowRowArticle(false);
}

void SetShowFilePath(bool on) {
    Settings.ShowFilePath = on;
    SetBillModified(BillEditor.Modified, true);
    if (BillEditorView* view = CurrentBillEditorView()) view->activePriceListChanged();
}

}  // namespace quib
