#pragma once
// The table edit of a price list's chosen articles: one row per article with its first price
// and its two percentages, typed over and written back into the very articles the rows were
// filled from. The window (pricelists/ui/table_edit_window.*) shows the grid; everything it
// does to the grid and the files is here.
#include "core/grid_utils.h"
#include "core/text_grid.h"
#include "pricelists/article.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace quib {

enum TableEditColumn {
    TableDescriptionColumn = 0,  // "Descrizione"
    TableAlphaCodeColumn = 1,    // "Codice Artc."
    TablePriceColumn = 2,        // "Prezzo 1"
    TableLabourColumn = 3,       // "% Manodopera"
    TableSafetyColumn = 4,       // "% Sicurezza"
    TableEditColumnCount = 5
};

// "Aggiornare:": the columns "Salva" writes.
struct TableEditBoxes {
    bool prices = false;  // "Prezzi"
    bool labour = true;   // "% Manodopera"
    bool safety = false;  // "% Sicurezza"
};

// "Max caratteri descr.", kept from one opening of the window to the next.
extern int TableEditDescriptionChars;

struct ArticleTable {
    TextGrid grid;
    // The node of the slot's list each data row was filled from (rowNodes[row - 1]).
    std::vector<int> rowNodes;
    // The price and the two shares of each data row as filled (filledTexts[row - 1]): a cell
    // the user left as it was keeps the value its article holds.
    std::vector<std::array<QString, 3>> filledTexts;
    // The same cells the user typed into since (typedCells[row - 1]), even the text they were
    // filled with: written, as typed.
    std::vector<std::array<bool, 3>> typedCells;
    PriceListSlot slot = 1;
};

// The headings alone, no data row.
void SetArticleTableHeadings(TextGrid& grid);
// Fills the table from the slot's selected articles in list order (those whose record is in
// the article file), the descriptions cut to maxChars; then fits the columns (at most 70
// characters of a cell measured, with width when given). False when the article file could
// not be opened (reported; the table then holds its headings only).
bool FillArticleTable(ArticleTable& table, PriceListSlot slot, int maxChars, const TextWidthFn& width = {});

// The columns that stay fixed (not typed in): 2 when "Prezzi" is ticked, 3 when only
// "% Manodopera" of the first two is, else 4.
int TableEditFixedColumns(const TableEditBoxes& boxes);
// "Salva" is enabled when at least one column is to be written.
bool TableEditCanSave(const TableEditBoxes& boxes);
// The rounding code of a number column (-1 for the text columns).
int TableEditColumnRounding(int column);

// Enter or Tab on a cell: in a data row a number cell holding "+" takes the cell above (from
// the second data row on); then the number is written again by its rounding, zero blank. An
// unreadable number is reported ("dati numerici errati") and kept as typed.
void ConfirmArticleTableCell(TextGrid& grid, int row, int column);
// Notes that the user typed into a cell of the price or a share (what is typed is saved, even
// the rounded figure the cell was filled with).
void MarkArticleTableCellTyped(ArticleTable& table, int row, int column);
// The cell Enter moves to: with at most one column ticked the next row, same column; else
// the next ticked column on the right, and after the last ticked one the first ticked column
// of the next row. The last row is never left.
void NextArticleTableCell(const TableEditBoxes& boxes, int rowCount, int& row, int& column);

enum class TableSaveResult {
    Saved,
    BadNumber,    // a cell does not read as a number: nothing written, the cell made current
    FilesFailed,  // the files could not be opened: nothing written
    WriteFailed,  // an article could not be read or written: the save stopped there
};
// "Salva": every cell to be written is read first; then each row goes into the article it was
// filled from (record in place, and the node's summary at its index entry), the ticked
// columns only, and of those the cells changed since the fill: a cell as it was filled keeps
// its article's value, and a row with no changed cell is not written. A price past
// LargestFigure is refused as the article editor refuses it. progress(percent) follows the
// rows.
TableSaveResult SaveArticleTable(ArticleTable& table, const TableEditBoxes& boxes,
                                 const std::function<void(int)>& progress = {});

}  // namespace quib
