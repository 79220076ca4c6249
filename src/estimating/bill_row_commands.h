#pragma once
// The bill editor's row commands on its grid (BillGrid()): growing the grid, inserting,
// prefilling and repeating rows, deleting rows and groups of rows, the row clipboard, sorting,
// the copy-data mode, the quick edit of a column, the calculator's result and the controls of
// page "Vari". Each command ends the copy-data mode first; questions go through the grid's
// prompts (askQuestion, askRowRange, askSortKey, errorBox).
#include "estimating/bill_editing.h"

#include <QString>

namespace quib {

// --- Rows ----------------------------------------------------------------------------------

// The grid rebuilt from its own rows with extraRows + 101 spare rows below them, as a save and
// a reload would give it: blank rows between the rows are gone, every row is recomputed; the
// modified flag stays as it was and the current row stays on the row it was on (or on the row
// that followed it, when it was blank). False (nothing changed) when a cell could not be read
// (reported as GridToBillRows reports it).
bool GrowGrid(int extraRows);
// "Inserisce una riga": an empty row at the current row (the grid grows first when its last
// row is in use or current). The document is not marked modified by this alone.
void InsertGridRow();
// Enter leaving column 7 for row `row`: a blank row below row 1 takes the codes and the
// category numbers of the row above, or every cell from column 2 on in repeat-row mode. Left
// untouched (nothing typed, not completed with Enter) the row is not saved.
void PrefillNewRow(int row);
// "Ripeti ultima riga": switches the repeat-row mode and, when it is now on, repeats the row
// above into the current row. The new mode.
bool ToggleRepeatRowMode();
// In repeat-row mode: a blank row, or one of the same article and categories as the row above
// with no quantity, takes every cell from column 2 on of the row above.
void RepeatRowAbove(int row);
// "Cancella riga": after "Confermi cancellazione riga" (unless "Tutti" was answered before)
// the current row is emptied from column 2 on; it stays as a blank row. True when emptied.
bool DeleteGridRow();

// --- Groups of rows and the row clipboard ----------------------------------------------------

// "Copia/incolla gruppo di righe": rows of a range copied from column 2 on to the rows from a
// target on (the grid grows at its end when the copy comes within 30 rows of it).
bool CopyRowGroup();
// "Cancella gruppo di righe": the rows of a range emptied from column 2 on.
bool DeleteRowGroup();
// "Copia in appunti da .. a" (replace) and "Aggiungi in appunti da .. a": rows of a range to
// the row clipboard.
bool RowGroupToClipboard(bool replace);
// "Copia in appunti" (replace) and "Aggiungi in appunti": the current row to the row clipboard.
bool CopyRowToClipboard(bool replace);
// "Incolla da appunti": the clipboard's rows over the rows from the current one on. True when
// rows were pasted.
bool PasteRowsFromClipboard();

// --- Sorting -------------------------------------------------------------------------------

// The column a bill sort key orders by: 0 numeric code, 1 alphanumeric code, 2 work body,
// 3 category, 4 sub-category, 5 "a Corpo", 6 "% Sicurezza", 7 "N." (the order of loading);
// -1 for any other key.
int BillSortColumn(int key);
// "Ordina": the key asked (askSortKey with list kind 1), then rows 1 to the last filled row
// sorted in the grid (every key but 1 compares as numbers; equal rows keep their order).
// The document is marked modified when a row moved. False when cancelled.
bool SortBillGrid();

// --- Copy-data mode ----------------------------------------------------------------------------

// "Copia dato": switches the mode; the new mode (the view shows the multiple-drag cursor and
// keeps the button pressed while it is on).
bool ToggleCopyDataMode();
void EndCopyDataMode();
// A mouse press on a cell: with the mode off the cell's text goes into "Dato da copiare"
// (BillEditor.CopyDataText); with it on, that text is written into the cell (rows below the
// heading, columns from 2 on). True when the grid changed.
bool BillGridMousePress(int row, int column);

// --- Quick edit, calculator --------------------------------------------------------------------

// The rounding code a column's numbers are edited with.
int BillColumnRoundingCode(int column);
// "Mod. Rapida dati" on the current column. True when cells changed.
bool QuickEditBillColumn();
// The formula commands' check: outside columns 4 to 7 the message "Posizionarsi su: Num,
// Lung, Larg o H/peso" and false.
bool CheckFormulaColumn();
// The calculator's returned text replaces the current cell; the row is recomputed.
void ApplyCalculatorText(const QString& text);

// --- Page "Vari" -----------------------------------------------------------------------------

// A category combo's entry (level 0 work body, 1 category, 2 sub-category): its first three
// characters into the current row's column.
void SetRowCategoryFromCombo(int level, const QString& entry);
// " Voce ": "a corpo" (true) or "a misura".
void SetRowLumpSum(bool lumpSum);
// "Non applicare ribasso sulla Sicurezza" / "... sulla Manodopera": kept for the header of the
// next save (the document is not marked modified).
void SetBillNoDiscountOnSafety(bool on);
void SetBillNoDiscountOnLabour(bool on);
// "Visualizzare la descrizione intera".
void SetShowFullDescription(bool on);
// "Visualizzare il percorso dei file": the caption and the price-list box follow.
void SetShowFilePath(bool on);

}  // namespace quib
