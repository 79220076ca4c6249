/*
 * Passes the bill's row commands to the row-grid engine that BillRowEditor() returns, so a change
 * to how rows are edited belongs there. What is decided here is the bill's own part: which column
 * a sort key means, how that column compares, and the options kept in Settings. Those options are
 * written before the display calls that follow them.
 */
#include "estimating/bill_row_commands.h"

#include "core/settings.h"
#include "estimating/bill_state.h"

namespace quib {

// The bill's row commands are the row-grid engine's, on the bill's grid.

bool GrowGrid(int extraRows) { return BillRowEditor().rebuildGrid(extraRows); }

void InsertGridRow() { BillRowEditor().insertRow(); }

void PrefillNewRow(int row) { BillRowEditor().prefillNewRow(row); }

bool ToggleRepeatRowMode() { return BillRowEditor().toggleRepeatRowMode(); }

void RepeatRowAbove(int row) { BillRowEditor().repeatRowAbove(row); }

bool DeleteGridRow() { return BillRowEditor().deleteRow(); }

bool CopyRowGroup() { return BillRowEditor().copyRowGroup(); }

bool DeleteRowGroup() { return BillRowEditor().deleteRowGroup(); }

bool RowGroupToClipboard(bool replace) { return BillRowEditor().rowGroupToClipboard(replace); }

bool CopyRowToClipboard(bool replace) { return BillRowEditor().copyRowToClipboard(replace); }

bool PasteRowsFromClipboard() { return BillRowEditor().pasteRows(); }

// The two code columns come from the grid's layout, the others are fixed. The -1 for an unlisted
// key is what SortBillGrid takes as "do not sort".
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
    // Runs before the question, so the copy-data mode is over even when the sort is then
    // cancelled.
    EndCopyDataMode();
    RowGrid& grid = BillGrid();
    bool ascending = true;
    const int key = grid.prompts().askSortKey(1, ascending);
    const int column = BillSortColumn(key);
    if (column < 0) return false;
    // Key 1 sorts the alphanumeric code as text; key 4, for example, sorts BillColSubCategory as
    // numbers.
    return BillRowEditor().sortRows(column, key == 1 ? RowEditor::SortKind::Text : RowEditor::SortKind::Number,
                                    ascending);
}

bool ToggleCopyDataMode() { return BillRowEditor().toggleCopyDataMode(); }

void EndCopyDataMode() { BillRowEditor().endCopyDataMode(); }

bool BillGridMousePress(int row, int column) { return BillRowEditor().mousePress(row, column); }

int BillColumnRoundingCode(int column) { return BillRowEditor().columnRoundingCode(column); }

bool QuickEditBillColumn() { return BillRowEditor().quickEditColumn(); }

bool CheckFormulaColumn() { return BillRowEditor().checkFormulaColumn(); }

void ApplyCalculatorText(const QString& text) { BillRowEditor().applyCalculatorText(text); }

void SetRowCategoryFromCombo(int level, const QString& entry) { BillRowEditor().setRowCategoryFromBox(level, entry); }

void SetRowLumpSum(bool lumpSum) { BillRowEditor().setRowLumpSum(lumpSum); }

void SetBillNoDiscountOnSafety(bool on) {
    Settings.BillNoDiscountOnSafety = on;
    ShowRowArticle(false);
}

void SetBillNoDiscountOnLabour(bool on) {
    Settings.BillNoDiscountOnLabour = on;
    ShowRowArticle(false);
}

void SetShowFullDescription(bool on) { BillRowEditor().setShowFullDescription(on); }

void SetShowFilePath(bool on) {
    Settings.ShowFilePath = on;
    // Passing the present flag back leaves the modified state as it was; the call is made for the
    // caption.
    SetBillModified(BillEditor.Modified, true);
    // Without an open view, only the setting and the caption call apply.
    if (BillEditorView* view = CurrentBillEditorView()) view->activePriceListChanged();
}

}  // namespace quib
