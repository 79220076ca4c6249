#pragma once
// The routines every editor grid shares: fitting columns to their texts, searching,
// sorting, blank rows, the quick edit of a whole column; plus the S/N strings of check lists
// and the remembered texts of search boxes.
#include "core/text_grid.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

// The colour of a search box whose text was not found.
inline const QColor NotFoundColour{255, 128, 128};

// The pixel width of a text in the grid's font; empty: the program's default font.
using TextWidthFn = std::function<int(const QString&)>;

// Each column of the range gets the width of its widest text (the first maxChars characters
// when maxChars > 1) plus 9 pixels; at most 301 rows are measured. Columns that leave the
// grid's client width unused grow in proportion until they fill it. Out-of-range bounds
// mean the whole grid (negative last column or row: the last one).
void AutoSizeGridColumns(TextGrid& grid, int firstColumn, int lastColumn, int firstRow, int lastRow,
                         int maxChars, const TextWidthFn& width = {});

// Looks for the text (upper case, as a part of the upper-cased cells) from startRow down
// startColumn, then down each following column from minRow. A hit sets foundColumn and the
// current cell. An empty text, or no hit, gives false; the caller colours its search box
// NotFoundColour when the text was not empty.
bool FindInGrid(int minRow, int minColumn, int startRow, int startColumn, int& foundColumn, TextGrid& grid,
                const QString& text);

// Every cell of the row in the column range is blank (a negative last column: the last
// column; a last column before the first: the first alone).
bool IsGridRowBlank(const TextGrid& grid, int row, int firstColumn, int lastColumn);
// The last row below the heading that is not blank in the range; 0 when none.
int LastUsedGridRow(const TextGrid& grid, int firstColumn, int lastColumn);

// Sorts rows 1 to lastRow by the column's upper-cased texts in code-page order, equal texts
// keeping their order. Nothing for a column that does not exist or lastRow below 1, nor when
// the user declines the long sort of 1500 rows or more; true when sorted.
bool SortGridColumn(TextGrid& grid, int column, bool ascending, int lastRow);

// The quick-edit window for a column (its heading, the current cell, QuickEditTextColumn or
// QuickEditNumericColumn, the last row); true when confirmed, the request then in the
// globals of core/quick_edit.h. The window installs itself; without it nothing is changed.
using QuickEditDialogFn =
    std::function<bool(const QString& columnTitle, const QString& cellText, int columnKind, int lastRow)>;
void SetQuickEditDialog(QuickEditDialogFn dialog);

// Runs the quick edit on the grid's current column (a text column when its index is in
// textColumns, else numbers with roundingCode) and applies the request to its rows up to
// lastRow. True when the window was confirmed.
bool QuickEditGridColumn(TextGrid& grid, int roundingCode, int lastRow, const QSet<int>& textColumns);

// A cell of an editor grid that did not read: its row as the grid numbers it, its column's
// heading, what it held and why it was refused ("non è un numero").
struct BadCellNote {
    int row = 0;
    QString heading;
    QString text;
    QString reason;
};
// One line a cell, 'Riga 12, data Misura: "32/13/2024" non è una data', then what was not
// done (outcome, e.g. "il libretto non è stato salvato"): after the line when there is one
// cell, as a sentence of its own after several. Long lists end with how many more were bad.
QString BadCellsMessage(const QList<BadCellNote>& cells, const QString& outcome);

// S/N flag strings of check lists: one "S" (ticked) or "N" per item.
QString CheckListToFlags(const QList<bool>& ticks);
// count ticks from a flag string (an empty string ticks all).
QList<bool> FlagsToCheckList(const QString& flags, int count);

// Adds the text to the list when it is not blank and not there yet; true when added.
bool RememberComboText(QStringList& items, const QString& text);

}  // namespace quib
