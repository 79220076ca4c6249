#pragma once
// Editing the open measurement book in its grid (BookGrid(), 26 columns): the book on the
// row-grid engine, with its own key rules, its dates, the guard on rows already printed in
// the accounting register, its sort keys, and the grid filled from and turned back into the
// book's rows (BookRows). The row commands shared with the bill of quantities are the
// engine's (BookRowEditor()); questions go through the grid's prompts.
#include "accounting/book_grid_columns.h"
#include "estimating/row_editor.h"

#include <QString>
#include <Qt>

#include <functional>

namespace quib {

// The editor's state within a run.
struct BookEditorState : RowEditorState {
    BookEditorState() { Caption = QStringLiteral("Libretto delle Misure"); }
    // The printed-row guard: the row confirmed last (0: none), and "Tutti".
    int ConfirmedRow = 0;
    bool AllRowsConfirmed = false;
};
extern BookEditorState BookEditor;
// What the window shows beside the grid.
extern RowEditorPanel BookPanel;

// The book editor's grid, and the book's editing rules on the engine.
RowGrid& BookGrid();
RowEditor& BookRowEditor();
void SetBookEditorView(RowEditorView* view);
RowEditorView* CurrentBookEditorView();
void SetBookPanelListener(std::function<void()> listener);
// Back to the state of the start of a run (tests).
void ResetBookEditorState();
// The caption "Libretto delle Misure - " + the book, with " [modificato]" when modified.
void SetBookModified(bool modified, bool force);

// --- The grid and the rows ---------------------------------------------------------------

// A newly loaded book: the guard memories and the copy-value mode reset (with the header also
// the repeat-row mode, and the current cell to row 1, column 2), the code columns placed by
// PrintArticleCode, the headings, the rounding label, the caption as not modified and no
// article looked up.
void InitBookGrid(bool withHeader);
// The book's rows into the grid with 101 + extraRows empty rows below, then the descriptions
// and the totals.
void FillBookGrid(int extraRows);
// One row into grid row gridRow (column 0 := counter + 1); with rows.end() the row's cells
// from column 2 on are emptied.
void BookRowToGrid(RowList::iterator node, int counter, int gridRow);
// The book's rows from the grid (keepBlankRows: every row up to the last filled one). Bad
// cells are reported by row, column and text ('Riga 12, data Misura: "32/13/2024" non è una
// data'), the message closed by outcome; the cursor goes to the first and nothing changes:
// false.
bool GridToBookRows(bool keepBlankRows, const QString& outcome = QString());
// The price, quantity and amount of a row (below 1: the current row); normalising writes the
// code, the factors and the price again in the program's format.
void RecalcBookGridRow(int gridRow, bool normalising);
// Every row's amount and shares, the totals panel, "prezzo articolo diverso".
void RecalcGroupTotals();
// The current row's article into the row (force: its categories and percentages overwrite
// the row's) and into the panel, then the totals. True when the row was filled.
bool ShowCurrentRowArticle(bool force);
// Column 1 of every used row: the description, or a ditto mark.
void RefreshBookDescriptions();
// The last row that is not blank; 1 when none.
int LastUsedBookGridRow();

// The guard on rows printed in the register: a row whose "R.C." cell is not blank is changed
// only after "Riga già stampata nel Registro di contabilità. Confermi modifica" (Si: that row
// is remembered; Tutti: every row until the grid is next loaded; No, or the question closed
// or not shown: false). The question opens on "No". With a column, the text it is to get is
// named first ('Riga 4, Lunghezza: da "3,5" a "150"').
bool ConfirmPrintedRowEdit(int gridRow, int column = -1, const QString& text = QString());
// Whether a change of the row would be asked about now.
bool PrintedRowNeedsConfirming(int gridRow);

// The book loaded into the editor: its rows (withHeader: with the header's settings and
// price lists), the question for a new price list when the reference list is missing, the
// grid filled.
void LoadBookIntoEditor(bool withHeader, int extraRows);

// --- Keys, cells and clicks ----------------------------------------------------------------

struct BookKeyResult {
    // True: the key was the editor's and the view must not handle it as well.
    bool handled = false;
    // The current cell moved to (row, column).
    bool move = false;
    int row = 0;
    int column = 0;
    // Delete on a row to be asked about: the cell's editor opens emptied instead (its text
    // is asked about when committed, Esc gives the cell back).
    bool openEmptied = false;
};
// A key pressed on the grid (Enter and Tab after the cell's text was committed): for Enter
// and Tab the book's steps ("+", the code, the factors, the dates, the row after the register
// date ...); a row whose committed text the guard refused is then put back as it was. Typing
// asks nothing: the text is asked about as it is committed (BookCellEdit).
BookKeyResult BookGridKeyPress(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A text committed into a cell (the table model's edit rule): the guard, naming the cell and
// the text, then the engine's rules.
bool BookCellEdit(int row, int column, const QString& text);
void BookCurrentCellChanged(int row, int column);
bool BookGridMousePress(int row, int column);

// --- Commands ------------------------------------------------------------------------------

// "&Ordina": the key asked (the book's ten keys), rows 1 to the last used row sorted; dates
// compare as dates. False when cancelled.
bool SortBookGrid();
// The column of a book sort key; -1 for any other key.
int BookSortColumn(int key);
// "&Totali Categorie".
void ShowBookCategoryTotals();
// Enter leaving the register date for row gridRow: a blank row takes the codes and category
// numbers of the row above (every cell in repeat-row mode); left untouched (nothing typed,
// not completed with Enter) it is not saved.
void PrefillNextRow(int gridRow);
// "Ripeti ultima riga"; the new mode.
bool RepeatPreviousRow();
// "Inserisce una riga".
void InsertBookGridRow();

// --- Saving --------------------------------------------------------------------------------

// The grid saved as the book's row file: the current row recomputed first, a prefilled row
// left untouched not saved. The modified flag is cleared only when the file was written; on
// failure (reported) the rows and the flag stay as they were. A grid whose rows are all blank
// saves a file without rows.
bool SaveBook();
enum class BookSaveOutcome { Saved, Failed, NotNamed };
// SaveBook, or for a book without a file saveAs.
BookSaveOutcome SaveBookOrAsk(const std::function<bool()>& saveAs);
// "Salva": SaveBookOrAsk, then the book reloaded into the grid (without its header).
BookSaveOutcome SaveBookAndContinue(const std::function<bool()>& saveAs);
// "Ok": true when the window should now close.
bool BookOkCloses(const std::function<bool()>& saveAs);

}  // namespace quib
