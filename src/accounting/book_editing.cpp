#include "accounting/book_editing.h"

#include "accounting/book_files.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/formula.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/book_rows.h"
#include "estimating/row_file.h"
#include "estimating/row_grid_editing.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"

#include <QStringList>

namespace quib {

BookEditorState BookEditor;
RowEditorPanel BookPanel;

namespace {

// The book as the question about a file changed by another program names it.
constexpr DocumentNoun BookDocumentNoun{"Il libretto delle misure"};

// The book on the row-grid engine.
class BookEditing final : public RowEditor {
public:
    RowGrid& grid() override { return BookGrid(); }
    RowEditorState& state() override { return BookEditor; }
    RowEditorPanel& panel() override { return BookPanel; }
    RowList& rows() override { return BookRows; }
    const ArticleBuffer& article() const override { return BookCurrentArticle; }
    bool lookUpArticle(std::int32_t code, const QString& alphaCode) override {
        return LookupBookArticle(code, alphaCode);
    }
    void forgetArticle() override {
        ResetArticleData(false);
        FreeArticleText(BookCurrentArticle);
        CopyArticleBuffer(BookCurrentArticle, ArticleData);
    }
    void setModified(bool modified, bool force) override { SetBookModified(modified, force); }
    int articleCodeChoice() const override { return Settings.PrintArticleCode; }
    QString referencePriceList() const override { return BookPriceListPath; }
    QString documentFile() const override { return BookFile; }
    int editorNumber() const override { return kBookEditorNumber; }
    bool confirmRowEdit(int row) override { return ConfirmPrintedRowEdit(row); }
    bool confirmReadPartly() override { return ConfirmBookReadPartly(); }
};

// A row whose change the guard refused while its text was being committed: the key that
// committed it does not ask again.
int RefusedRow = 0;

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Keys that only change the modifiers held.
bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

// A date cell read and written again; false (the cell as typed) when it is not a date.
bool NormalizeDateCell(RowGrid& grid, int row, int column) {
    const QString text = grid.cell(row, column);
    if (IsBlank(text)) return true;
    const QString normalized = NormalizeDateText(text);
    if (normalized.isEmpty()) return false;
    grid.setCell(row, column, normalized);
    return true;
}

}  // namespace

RowGrid& BookGrid() {
    static RowGrid grid(BookGridLayout(Settings.PrintArticleCode));
    return grid;
}

RowEditor& BookRowEditor() {
    static BookEditing editor;
    return editor;
}

void SetBookEditorView(RowEditorView* view) { BookRowEditor().setView(view); }
RowEditorView* CurrentBookEditorView() { return BookRowEditor().view(); }
void SetBookPanelListener(std::function<void()> listener) { BookRowEditor().setPanelListener(std::move(listener)); }

void ResetBookEditorState() {
    BookEditor = BookEditorState();
    RefusedRow = 0;
    RowGrid& grid = BookGrid();
    grid.setLayout(BookGridLayout(Settings.PrintArticleCode));
    grid.cells.resize(2, BookGridColumnCount);
    grid.cells.clearRange(0, 1);
    grid.cells.columnWidths.assign(BookGridColumnCount, 64);
    grid.highlightedArticle.clear();
    grid.setCurrentCell(1, BookColFirstCode);
    BookRowEditor().resetEditing();
}

void SetBookModified(bool modified, bool force) {
    if (!force && modified == BookEditor.Modified) return;
    BookEditor.Modified = modified;
    BookEditor.Caption =
        QStringLiteral("Libretto delle Misure - ") + DisplayFileName(BookFile) + ModifiedTag(modified);
    if (BookSaveBlocked) BookEditor.Caption += PartlyReadTitleTag(BookRowsReadPartly);
    BookEditor.PrintTitle = QStringLiteral("Libretto delle Misure - ") + BareFileName(BookFile);
    if (RowEditorView* view = CurrentBookEditorView()) view->captionChanged();
}

// --- The grid and the rows ---------------------------------------------------------------

void InitBookGrid(bool withHeader) {
    RowGrid& grid = BookGrid();
    BookEditor.ConfirmedRow = 0;
    BookEditor.AllRowsConfirmed = false;
    RefusedRow = 0;
    BookEditor.CopyDataMode = false;
    if (withHeader) {
        BookEditor.RepeatRowMode = false;
        grid.setCurrentCell(1, BookColFirstCode);
    }
    const RowGridLayout layout = BookGridLayout(Settings.PrintArticleCode);
    if (layout.numericCodeColumn != grid.layout().numericCodeColumn) grid.setLayout(layout);
    grid.writeHeadings(grid.cells.clientWidth);
    BookEditor.CopyDataText.clear();
    BookEditor.RoundingLabel = Settings.UseLocalRounding ? QStringLiteral("Arrotondamenti: (Locali al libretto)")
                                                         : QStringLiteral("Arrotondamenti: (Globali)");
    SetBookModified(false, true);
    BookRowEditor().forgetArticle();
}

void FillBookGrid(int extraRows) { BookRowEditor().fillGrid(std::max(extraRows, 0)); }

void BookRowToGrid(RowList::iterator node, int counter, int gridRow) {
    RowGrid& grid = BookGrid();
    if (gridRow < 1 || gridRow >= grid.rowCount()) return;
    if (node == BookRows.end()) {
        ShowEmptyRowInGrid(grid, counter + 1, gridRow);
        grid.notifyCells(gridRow, gridRow, 0, grid.columnCount() - 1);
        return;
    }
    bool bad = false;
    const StoredFormulaReading stored;  // the row as it was saved
    ShowRowInGrid(grid, BookRows, node, counter + 1, gridRow, RowEditor::ArticlePrice(BookCurrentArticle), bad);
    grid.notifyCells(gridRow, gridRow, 0, grid.columnCount() - 1);
    ReportBadNumber(bad, QStringLiteral("nella riga attiva"));
}

bool GridToBookRows(bool keepBlankRows, const QString& outcome) {
    return BookRowEditor().gridToRows(keepBlankRows, outcome);
}

void RecalcBookGridRow(int gridRow, bool normalising) { BookRowEditor().recomputeRow(gridRow, normalising); }

void RecalcGroupTotals() { BookRowEditor().recomputeTotals(); }

bool ShowCurrentRowArticle(bool force) { return BookRowEditor().showRowArticle(force); }

void RefreshBookDescriptions() { BookRowEditor().fillDescriptions(); }

int LastUsedBookGridRow() { return BookGrid().lastFilledRow(); }

bool PrintedRowNeedsConfirming(int gridRow) {
    if (BookEditor.AllRowsConfirmed || gridRow == BookEditor.ConfirmedRow) return false;
    RowGrid& grid = BookGrid();
    return grid.cells.contains(gridRow, BookColRegisterPage) && !IsBlank(grid.cell(gridRow, BookColRegisterPage));
}

bool ConfirmPrintedRowEdit(int gridRow, int column, const QString& text) {
    if (!PrintedRowNeedsConfirming(gridRow)) return true;
    RowGrid& grid = BookGrid();
    QString message = QStringLiteral("Riga già stampata nel Registro di contabilità. Confermi modifica");
    // A text being committed: the user sees which cell and what it becomes.
    if (column >= 0 && grid.cells.contains(gridRow, column) && column < grid.layout().columnCount()) {
        const GridColumn& heading = grid.layout().column(column);
        // Named by its "N." as the user sees it (an inserted row leaves the rows below
        // unnumbered until the save), as the paste names the rows it overwrites.
        const int shown = TextToIntOrZero(grid.cell(gridRow, BookColNumber));
        message = QStringLiteral("Riga %1, %2: da \"%3\" a \"%4\"\n")
                      .arg(shown > 0 ? shown : gridRow)
                      .arg(heading.longTitle.isEmpty() ? heading.shortTitle : heading.longTitle,
                           grid.cell(gridRow, column), text) +
                  message;
    }
    // Opens on "No": an Enter meant for something else keeps the registered row.
    const int answer = grid.prompts().askQuestionDefaultNo(QStringLiteral("ATTENZIONE"), message, true, false);
    switch (answer) {
    case AnswerYes: BookEditor.ConfirmedRow = gridRow; return true;
    case AnswerAll: BookEditor.AllRowsConfirmed = true; return true;
    // No, the question closed without an answer, or not shown because another was open.
    default: return false;
    }
}

void LoadBookIntoEditor(bool withHeader, int extraRows) {
    RowGrid& grid = BookGrid();
    BookEditor.GridWorksTotal = BookEditor.GridSafetyTotal = BookEditor.GridLabourTotal = 0;
    LoadBookRows(withHeader);
    bool listChanged = false;
    if (PriceListSlotMissing(1) &&
        grid.prompts().askYesNo(QStringLiteral("Vuoi selezionare un nuovo elenco prezzi (") + PriceListFile[1] +
                                QStringLiteral(")")))
        listChanged = ChangeBookPriceList();
    InitBookGrid(withHeader);
    // A reference list chosen just now is a change the header must get at the next save.
    if (listChanged) SetBookModified(true, false);
    // Opening (not the reload after a save) says which rows the lists do not hold.
    if (withHeader) BookRowEditor().reportMissingArticlesOnce();
    FillBookGrid(extraRows);
    ShowBookOptions();
}

// --- Keys, cells and clicks ----------------------------------------------------------------

BookKeyResult BookGridKeyPress(int key, Qt::KeyboardModifiers modifiers) {
    (void)modifiers;
    RowGrid& grid = BookGrid();
    RowEditor& editor = BookRowEditor();
    BookKeyResult result;
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    if (IsModifierKey(key) || row < 1 || row >= grid.rowCount() || column < 0 || column >= grid.columnCount())
        return result;
    // The row as it was, to be put back when its change is refused.
    QStringList noted;
    for (int c = 0; c < grid.columnCount(); ++c) noted << grid.cell(row, c);
    const bool wasModified = BookEditor.Modified;
    const bool enter = IsEnter(key);
    if ((enter || key == Qt::Key_Tab) && column >= FirstRowDataColumn) {
        result.handled = enter;
        SetBookModified(true, false);
        // 1. "+": the cell above.
        CopyCellAboveOnPlus(grid, row, column);
        const RowGridLayout& layout = grid.layout();
        if (column == BookColFirstCode) {
            // 2. The code typed: the row's article.
            editor.confirmCodeCell(row);
        } else if ((column >= BookColNum && column <= BookColHeight) ||
                   (column >= BookColQuantity && column <= BookColAmount)) {
            // 3. Factors, quantity, price, amount.
            editor.recomputeRow(row, true);
            editor.showRowArticle(false);
        }
        if (column <= BookColMeasureDate) {
            // 4. The measure date, copied to the register date when that is blank.
            bool badDate = false;
            if (column == BookColMeasureDate) {
                if (!NormalizeDateCell(grid, row, column)) {
                    badDate = true;
                    grid.prompts().errorBox(QStringLiteral("Data misurazione errata"));
                } else if (IsBlank(grid.cell(row, BookColRegisterDate))) {
                    grid.setCell(row, BookColRegisterDate, grid.cell(row, BookColMeasureDate));
                }
            }
            if (enter && !badDate) {
                result.move = true;
                result.row = row;
                result.column = column + 1;
            }
        } else if (column == BookColRegisterDate) {
            // 5. The register date; Enter goes on to the code of the next row.
            if (!NormalizeDateCell(grid, row, column)) {
                grid.prompts().errorBox(QStringLiteral("Data registrazione errata"));
            } else if (enter) {
                editor.rowCompleted(row);
                if (row < grid.rowCount() - 1) {
                    PrefillNextRow(row + 1);
                    result.move = true;
                    result.row = row + 1;
                    result.column = BookColFirstCode;
                }
            }
        } else {
            // 6. The lump-sum mark; the panel follows the categories, shares and codes.
            if (column == BookColLumpSum) grid.setCell(row, column, FlagToS(TextIsYes(grid.cell(row, column))));
            if ((column >= BookColWorkBody && column <= BookColSafetyPercent) || column == BookColLabourAmount ||
                column == BookColSafetyAmount || column == layout.alphaCodeColumn)
                editor.showRowArticle(false);
        }
    }
    // 7. The guard on the row the key was pressed on. A text typed is asked about when it is
    //    committed (typing opens the cell and asks nothing, so no typed key meets a question):
    //    Enter and Tab then only recompute what the row shows, and put the row back when that
    //    text was refused. Delete, which would empty the cell at once, opens it emptied
    //    instead, to be committed and asked about as a typed text. Moving, Esc and the other
    //    keys ask nothing.
    const bool refusedAlready = RefusedRow == row;
    RefusedRow = 0;
    if (refusedAlready) {
        for (int c = 0; c < grid.columnCount(); ++c) grid.setCell(row, c, noted[c]);
        // Nothing changed: the book is not marked as to be saved.
        SetBookModified(wasModified, false);
    } else if (key == Qt::Key_Delete && column >= FirstRowDataColumn && !IsBlank(grid.cell(row, column)) &&
               PrintedRowNeedsConfirming(row)) {
        result.handled = true;
        result.openEmptied = true;
    }
    if (result.move) grid.setCurrentCell(result.row, result.column);
    return result;
}

bool BookCellEdit(int row, int column, const QString& text) {
    RowGrid& grid = BookGrid();
    if (!grid.cells.contains(row, column) || grid.cell(row, column) == text) return true;
    RefusedRow = 0;
    if (row >= 1 && column >= FirstRowDataColumn && !ConfirmPrintedRowEdit(row, column, text)) {
        RefusedRow = row;
        return false;
    }
    return BookRowEditor().cellEdit(row, column, text);
}

void BookCurrentCellChanged(int row, int column) {
    // A refusal is put back by the key that committed the text; a move ends it.
    RefusedRow = 0;
    BookRowEditor().currentCellChanged(row, column);
}

bool BookGridMousePress(int row, int column) { return BookRowEditor().mousePress(row, column); }

// --- Commands ------------------------------------------------------------------------------

int BookSortColumn(int key) {
    const RowGridLayout& layout = BookGrid().layout();
    switch (key) {
    case 0: return layout.numericCodeColumn;
    case 1: return layout.alphaCodeColumn;
    case 2: return BookColMeasureDate;
    case 3: return BookColRegisterDate;
    case 4: return BookColWorkBody;
    case 5: return BookColCategory;
    case 6: return BookColSubCategory;
    case 7: return BookColLumpSum;
    case 8: return BookColSafetyPercent;
    case 9: return BookColNumber;
    default: return -1;
    }
}

bool SortBookGrid() {
    RowEditor& editor = BookRowEditor();
    editor.endCopyDataMode();
    bool ascending = true;
    const int key = BookGrid().prompts().askSortKey(2, ascending);
    const int column = BookSortColumn(key);
    if (column < 0) return false;
    const RowEditor::SortKind kind = key == 1                ? RowEditor::SortKind::Text
                                     : key == 2 || key == 3 ? RowEditor::SortKind::Date
                                                            : RowEditor::SortKind::Number;
    return editor.sortRows(column, kind, ascending);
}

void ShowBookCategoryTotals() { BookRowEditor().showCategoryTotals(QStringLiteral("colonna importi"), 0); }

void PrefillNextRow(int gridRow) { BookRowEditor().prefillNewRow(gridRow); }

bool RepeatPreviousRow() { return BookRowEditor().toggleRepeatRowMode(); }

void InsertBookGridRow() { BookRowEditor().insertRow(); }

// --- Saving --------------------------------------------------------------------------------

bool SaveBook() {
    if (IsBlank(BookFile)) return false;
    BookRowEditor().settleCurrentRow();
    if (!BookRowEditor().confirmRowsDropped()) return false;
    if (!GridToBookRows(false, QStringLiteral("il libretto non è stato salvato"))) return false;
    // Every row deleted: the file keeps its header alone, so that the rows do not come back.
    if (BookRows.empty()) AppendRowNode(BookRows);
    if (!SaveBookRows()) return false;
    SetBookModified(false, false);
    BookRowEditor().warnRowsWithoutArticle();
    return true;
}

BookSaveOutcome SaveBookOrAsk(const std::function<bool()>& saveAs) {
    BookRowEditor().endCopyDataMode();
    if (IsBlank(BookFile)) {
        if (!saveAs || !saveAs()) return IsBlank(BookFile) ? BookSaveOutcome::NotNamed : BookSaveOutcome::Failed;
        return BookSaveOutcome::Saved;
    }
    // Another program (a second copy of this one) may have saved the book since it was read.
    if (!ConfirmSaveOverChangedFile(ChangeExt(BookFile, QString::fromLatin1(BookRowFileExt)),
                                    BookDocumentNoun))
        return BookSaveOutcome::Failed;
    return SaveBook() ? BookSaveOutcome::Saved : BookSaveOutcome::Failed;
}

BookSaveOutcome SaveBookAndContinue(const std::function<bool()>& saveAs) {
    const BookSaveOutcome outcome = SaveBookOrAsk(saveAs);
    if (outcome == BookSaveOutcome::Saved) {
        LoadBookIntoEditor(false, 0);
        ShowCurrentRowArticle(false);
    }
    return outcome;
}

bool BookOkCloses(const std::function<bool()>& saveAs) { return SaveBookOrAsk(saveAs) != BookSaveOutcome::Failed; }

}  // namespace quib
