#include "estimating/bill_editing.h"

#include "pricelists/article_editor.h"

#include "core/dialogs.h"
#include "core/file_stamp.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_row_commands.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_totals.h"
#include "estimating/row_file.h"
#include "estimating/row_grid_editing.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"

#include <QFileInfo>

namespace quib {

BillEditorPanel BillPanel;

namespace {

// The bill as the question about a file changed by another program names it.
constexpr DocumentNoun BillDocumentNoun{"Il computo"};

// The bill on the row-grid engine.
class BillEditing final : public RowEditor {
public:
    RowGrid& grid() override { return BillGrid(); }
    RowEditorState& state() override { return BillEditor; }
    RowEditorPanel& panel() override { return BillPanel; }
    RowList& rows() override { return BillRows; }
    const ArticleBuffer& article() const override { return BillArticle; }
    bool lookUpArticle(std::int32_t code, const QString& alphaCode) override {
        return LookUpRowArticle(code, alphaCode);
    }
    void forgetArticle() override { LookUpRowArticle(0, QString()); }
    void setModified(bool modified, bool force) override { SetBillModified(modified, force); }
    int articleCodeChoice() const override { return Settings.ArticleCodePriority; }
    QString referencePriceList() const override { return BillPriceListPath; }
    QString documentFile() const override { return BillFile; }
    int editorNumber() const override { return kBillEditorNumber; }
    bool confirmReadPartly() override { return ConfirmBillReadPartly(); }
};

}  // namespace

RowEditor& BillRowEditor() {
    static BillEditing editor;
    return editor;
}

BillCellPosition& BillGridBadCell = BillRowEditor().badCell;

void SetBillPanelListener(std::function<void()> listener) { BillRowEditor().setPanelListener(std::move(listener)); }

void NotifyBillPanel() { BillRowEditor().notifyPanel(); }

void InvalidateBillPanel() { BillRowEditor().invalidatePanel(); }

void ResetBillEditing() { BillRowEditor().resetEditing(); }

// --- Keys, cells and clicks ------------------------------------------------------------------

BillKeyResult BillGridKeyPress(int key, Qt::KeyboardModifiers modifiers) {
    (void)modifiers;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Tab) return {};
    RowGrid& grid = BillGrid();
    BillKeyResult result;
    result.handled = enter;
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    if (row < 1 || row >= grid.rowCount() || column < FirstRowDataColumn || column >= grid.columnCount())
        return result;
    CopyCellAboveOnPlus(grid, row, column);
    SetBillModified(true, false);
    if (column == BillColFirstCode) {
        BillRowEditor().confirmCodeCell(row);
    } else if (column >= BillColNum && column <= BillColAmount) {
        RecomputeGridRow(row, true);
        ShowRowArticle(false);
    }
    if (enter) {
        if (column < BillColHeight) {
            result.move = true;
            result.row = row;
            result.column = column + 1;
        } else if (column == BillColHeight) {
            BillRowEditor().rowCompleted(row);
            result.move = true;
            result.row = row;
            result.column = BillColFirstCode;
            if (row < grid.rowCount() - 1) {
                PrefillNewRow(row + 1);
                result.row = row + 1;
            }
        }
    }
    if (column > BillColHeight) {
        if (column == BillColLumpSum) {
            const bool lumpSum = grid.cell(row, column).startsWith(QLatin1Char('S'), Qt::CaseInsensitive);
            grid.setCell(row, column, lumpSum ? QStringLiteral("S") : QStringLiteral(" "));
        }
        // % labour too: its share amount must follow what was typed.
        if ((column >= BillColLabourPercent && column <= BillColSafetyAmount) ||
            column == grid.layout().alphaCodeColumn)
            ShowRowArticle(false);
    }
    if (result.move) grid.setCurrentCell(result.row, result.column);
    return result;
}

bool BillCellEdit(int row, int column, const QString& text) { return BillRowEditor().cellEdit(row, column, text); }

void BillCurrentCellChanged(int row, int column) { BillRowEditor().currentCellChanged(row, column); }

// --- Rows and totals -----------------------------------------------------------------------

bool ShowRowArticle(bool force) { return BillRowEditor().showRowArticle(force); }

double BillRowArticlePrice(int row) { return BillRowEditor().rowArticlePrice(row); }

void RecomputeGridRow(int row, bool reformat) { BillRowEditor().recomputeRow(row, reformat); }

void RecomputeBillGrid() { BillRowEditor().recomputeTotals(); }

void ClearGridRowValues(int row) { BillRowEditor().clearRowValues(row); }

void ClearGridRow(int row) { ClearGridCells(BillGrid(), row); }

bool SearchArticleByText(PriceListSlot slot, bool searchDescriptions, const QString& words) {
    return BillRowEditor().searchArticleByText(slot, searchDescriptions, words);
}

bool SearchArticlesForRow(PriceListSlot slot) { return BillRowEditor().searchArticlesForRow(slot); }

// --- Grid to rows, saving ----------------------------------------------------------------------

RowList::iterator BillCurrentRowNode() { return BillRowEditor().currentRowNode(); }

bool GridToBillRows(bool keepBlankRows, const QString& outcome) {
    return BillRowEditor().gridToRows(keepBlankRows, outcome);
}

bool SaveBill() {
    if (BillFile.isEmpty()) return false;
    BillRowEditor().settleCurrentRow();
    if (!BillRowEditor().confirmRowsDropped()) return false;
    if (!GridToBillRows(false, QStringLiteral("il computo non è stato salvato"))) return false;
    // Every row deleted: the file keeps its header alone, so that the rows do not come back.
    if (BillRows.empty()) AppendRowNode(BillRows);
    if (!SaveBillRows()) return false;
    SetBillModified(false, false);
    BillRowEditor().warnRowsWithoutArticle();
    return true;
}

void RefreshBillSummaryFile() {
    // A bill without a summary gets none here: the recap makes it. A summary that does not
    // read whole was reported and is not written over.
    if (!QFileInfo::exists(ResolveExistingPath(BillSummaryPath()))) return;
    if (!LoadBillSummary()) return;
    // The totals of the rows just saved, so every reader of the summary ("Copia da ...", a
    // recap opened with "Ricalcolo automatico" off and its "Calcola") finds the bill's figures;
    // the variation and the lines that follow them only with "Ricalcolo automatico" on.
    FollowBillRowsInSummary();
    SaveBillSummary();
}

BillSaveOutcome SaveBillOrAsk(const std::function<bool()>& saveAs) {
    EndCopyDataMode();
    if (BillFile.isEmpty()) {
        if (!saveAs || !saveAs())
            return BillFile.isEmpty() ? BillSaveOutcome::NotNamed : BillSaveOutcome::Failed;
        return BillSaveOutcome::Saved;
    }
    // Another program (a second copy of this one) may have saved the bill since it was read.
    if (!ConfirmSaveOverChangedFile(ChangeExt(BillFile, QString::fromLatin1(BillRowFileExt)),
                                    BillDocumentNoun))
        return BillSaveOutcome::Failed;
    if (!SaveBill()) return BillSaveOutcome::Failed;
    // "Salva" under the bill's own name: its summary follows the rows ("Salva con nome"
    // writes the summary of its own).
    RefreshBillSummaryFile();
    return BillSaveOutcome::Saved;
}

BillSaveOutcome SaveBillAndContinue(const std::function<bool()>& saveAs) {
    const BillSaveOutcome outcome = SaveBillOrAsk(saveAs);
    if (outcome == BillSaveOutcome::Saved) {
        ReloadBillIntoEditor(false, 0);
        ShowRowArticle(false);
    }
    return outcome;
}

bool BillOkCloses(const std::function<bool()>& saveAs) {
    return SaveBillOrAsk(saveAs) != BillSaveOutcome::Failed;
}

}  // namespace quib
