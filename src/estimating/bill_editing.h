#pragma once
// Editing the bill of quantities in its grid (BillGrid()): what Enter and Tab do, what a typed
// cell may hold, how a row takes its article's data, how rows and the whole grid are
// recomputed and totalled, the article search from the code column, and how the grid becomes
// the bill's rows again and is saved. The window calls these from its view and reads the
// side panel's texts from BillPanel; every question goes through the grid's prompts.
// The row commands (insert, delete, groups, sort, ...) are in bill_row_commands.h.
#include "estimating/bill_document.h"
#include "pricelists/article.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

namespace quib {

// --- What the window shows beside the grid ------------------------------------------------

using BillEditorPanel = RowEditorPanel;
extern BillEditorPanel BillPanel;
// Called whenever BillPanel changed (the window installs itself; nullptr: nobody).
void SetBillPanelListener(std::function<void()> listener);
// Back to the state of a newly opened editor: empty panel, no row warned about.
void ResetBillEditing();

// --- Keys, cells and clicks ------------------------------------------------------------------

// What the view does after a key.
struct BillKeyResult {
    // True: the key was the editor's and the view must not handle it as well. False: the view
    // handles it as it would (Tab then moves on as usual; any other key is not the editor's).
    bool handled = false;
    // The current cell moved to (row, column): the view makes that index current (which
    // reports the cell change, BillCurrentCellChanged).
    bool move = false;
    int row = 0;
    int column = 0;
};
// Enter (Qt::Key_Return, Qt::Key_Enter) or Tab (Qt::Key_Tab) on the grid's current cell, after
// the cell's text was committed (BillCellEdit). Any other key gives handled = false and does
// nothing.
BillKeyResult BillGridKeyPress(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Typing into a cell (the table model's edit rule): true when the grid took the text. A text
// too long for the row's texts (255 characters each, 480 together) is refused with a message;
// the row number and the description are never typed into.
bool BillCellEdit(int row, int column, const QString& text);

// The grid's current cell changed (click, arrows, a move asked for above): the row's article
// is shown and the totals follow.
void BillCurrentCellChanged(int row, int column);

// --- Rows and totals -----------------------------------------------------------------------

// The current row's article into the row and the side panel, then RecomputeBillGrid. With
// force the article's categories and percentages overwrite the row's; without, only blank
// cells get them. True when the article's data were written into the row.
bool ShowRowArticle(bool force);
// Recomputes one row (below 1: the current row); a bad number is reported ("nella riga
// attiva"). An empty price takes the row above's (same codes) or that of the row's article.
void RecomputeGridRow(int row, bool reformat);
// Every row's amount and shares, the totals and the panel's figures; only cells whose text
// changes are written, and the view is told in batches. A bad number is reported ("nel
// calcolo totali"); otherwise the rows of the current article above it with different prices
// give "prezzo articolo diverso", once while the current row stays the same.
void RecomputeBillGrid();
// The row's price, % labour, categories, % safety, shares and the code of the last column
// emptied (the first code, comment, factors, quantity and lump-sum mark stay).
void ClearGridRowValues(int row);
// The row emptied from column 2 on.
void ClearGridRow(int row);

// The article search (selection window on slot with searchDescriptions and words); the
// chosen article (the first, when several were selected) fills the current row. False when
// nothing was chosen.
bool SearchArticleByText(PriceListSlot slot, bool searchDescriptions, const QString& words);
// "Ricerca articoli su E. P." (slot 1) and "Ricerca articoli su Computo" (slot 0), also the
// double click in a code column: the search without preset words.
bool SearchArticlesForRow(PriceListSlot slot);

// --- Grid to rows, saving ----------------------------------------------------------------------

// Rebuilds BillRows from the grid (keepBlankRows: every row up to the last filled one, else
// the rows that are not blank). Cells that should hold a number and do not (or a text that
// does not fit its row) are named in one error message, by row, column and text, closed by
// outcome; then nothing changes, the result is false, BillGridBadCell names the first such
// cell and the cursor is there.
bool GridToBillRows(bool keepBlankRows, const QString& outcome = QString());
using BillCellPosition = GridCellPosition;
extern BillCellPosition& BillGridBadCell;
// After GridToBillRows: the first row built from a grid row at or below the current row
// (BillRows.end() when none).
RowList::iterator BillCurrentRowNode();

// The grid saved as the bill's row file ("Salva"): the current row recomputed first, a
// prefilled row left untouched not saved. The modified flag is cleared only when the file was
// written; on failure (reported) the rows and the flag stay as they were. A grid whose rows
// are all blank saves a file without rows. Saved rows with a quantity but no article are
// named afterwards ("Righe senza articolo: 12, 15").
bool SaveBill();
// The figures of the rows just saved are written into the bill's summary file: every figure
// with "Ricalcolo automatico" on, the rows' own sums alone with it off (FollowBillRowsInSummary);
// a bill without a summary file gets none.
// Every road that writes a bill's rows calls it after them ("Salva", "Aggiorna Dati", a bill
// made from a book), so no reader of the summary finds the figures of rows no longer stored.
void RefreshBillSummaryFile();
enum class BillSaveOutcome {
    Saved,
    Failed,    // reported; nothing changed
    NotNamed,  // the bill has no file yet and the save dialog was cancelled
};
// SaveBill, or for a bill without a file saveAs (the "Salva con Nome" dialog and save).
BillSaveOutcome SaveBillOrAsk(const std::function<bool()>& saveAs);
// "Salva e continua": SaveBillOrAsk, then the grid rebuilt from the saved rows. Nothing is
// rebuilt when nothing was saved.
BillSaveOutcome SaveBillAndContinue(const std::function<bool()>& saveAs);
// "Ok": SaveBillOrAsk; true when the window should now close (saved, or the bill has no name
// and the close question is to follow). A failed save keeps the editor open.
bool BillOkCloses(const std::function<bool()>& saveAs);

// --- Helpers the row commands share ----------------------------------------------------------

// The price of the row's article in PriceColumn (0 without article).
double BillRowArticlePrice(int row);
// Tells the panel's listener.
void NotifyBillPanel();
// The next ShowRowArticle rebuilds the article's part of the panel (its texts changed).
void InvalidateBillPanel();

}  // namespace quib
