#pragma once
// The rebar schedule editor without its window: the grid of bar rows and the rules over it
// (row computation, totals per diameter, keys, rows deleted and inserted, saving through the
// row list), and the grid of the weight table.
#include "accounting/rebar_state.h"
#include "core/grid_utils.h"
#include "core/text_grid.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quib {

enum RebarColumn {
    RebarNumberColumn = 0,
    RebarStructureColumn = 1,
    RebarDiameterColumn = 2,
    RebarSimilarColumn = 3,
    RebarLengthColumn = 4,
    RebarEqualColumn = 5,
    RebarFigureColumn = 6,
    RebarProductColumn = 7,
    RebarUnitWeightColumn = 8,
    RebarWeightColumn = 9,
    RebarColumnCount = 10,
};
inline constexpr int RebarSpareRows = 101;

// The heading of a column, short (narrow grid) or long.
QString RebarColumnHeading(int column, bool longText);
// True for the columns whose edit recomputes the row and the totals.
bool RebarColumnRecomputes(int column);

// The editor's state: one program-wide instance, the window shows it.
struct RebarEditorState {
    TextGrid grid{1 + RebarSpareRows, RebarColumnCount};
    // Row 0 the headings "Diametro", "Peso spec.", "Lunghezza", "Peso totale"; one column
    // per diameter with a length from column 1 on.
    TextGrid totals{4, 1};
    QString lengthLabel;
    QString weightLabel;
    bool modified = false;
    bool repeatMode = false;
    bool partialTotals = false;  // " Calcola ": "parziali " (else "totali  ")
    bool deleteAll = false;      // "Tutti" answered to the row-delete question
    int spreadColumn = 5;        // columns auto-sized from 0 up to this one
    bool copyMode = false;       // "Copia &Dato": a click writes copyText into the cell
    QString copyText;            // the edit box "Dato da copiare"
};
extern RebarEditorState RebarEditor;

// "Ottimizza larghezza colonne": the column the spread would reach from a column (2 and above
// as they are, others 5), and the caption naming it: Spazia col. da "N." a "<heading>".
int RebarSpreadColumnFrom(int column);
QString RebarSpreadCaption(const RebarEditorState& e, int column);

// "Libretto dei Ferri - " + RebarFile, with the modified tag.
QString RebarEditorCaption(const RebarEditorState& e);

void SetRebarHeadings(RebarEditorState& e, bool longText);
bool IsBlankRebarRow(const RebarEditorState& e, int row);
// The last row that is not blank (0: none).
int LastFilledRebarRow(const RebarEditorState& e);

// The grid from RebarRows, with the spare rows; cursor on row 1, column 1.
void FillRebarGrid(RebarEditorState& e, int spareRows = RebarSpareRows);
// Adds spare rows below the last one, keeping every row as typed.
void GrowRebarGrid(RebarEditorState& e, int spareRows = RebarSpareRows);

// The product and the weights of a row from its factors and diameter; with writeBack the
// factors are written again by their codes. False when a factor did not read ("dati
// numerici errati") or a factor, the product or a weight is beyond LargestFigure (the cell
// named, as the book's grid does: 'Riga 3, Lunghezza: "99999999999" supera ...: la riga non è
// calcolata'): the factors' text then stays for mending, the product and the weights are
// emptied, so the totals count nothing of the row.
bool ComputeRebarRow(RebarEditorState& e, int row, bool writeBack);
// The running lengths per diameter for the rows in scope, the totals grid and the labels.
void ComputeRebarTotals(RebarEditorState& e);
// "Totali: " or "Parziali: " + the length label + "  " + the weight label.
QString RebarTotalsFooter(const RebarEditorState& e);

// Enter (down) or Tab on the current cell: marks modified, "+" takes the cell above, the row
// and the totals follow an edit of the computed columns. Enter moves to the next column, from
// columns 5 to 9 to column 1 of the next row, which when blank first receives from the row
// above its diameter (or every cell in repeat mode). Tab moves to the next column.
void RebarCellEntered(RebarEditorState& e, bool enter);
// The rules of a cell left after an edit, by a key or a click elsewhere: "+" takes the cell
// above, the row and the totals follow an edit of the computed columns, a diameter not in
// the table is said ("Diametro (31) inesistente in tabella"). The current cell stays.
void RebarCellEdited(RebarEditorState& e, int row, int column);
// Each diameter of rows first..last that the weight table lacks, said once
// ("Diametro (31) inesistente in tabella"): such a row weighs nothing.
void SayAbsentRebarDiameters(const RebarEditorState& e, int first, int last);

// The rows of the grid up to the last filled one, blank ones dropped unless keepBlank. A cell
// that does not read counts 0 and is added to badCells (in grid order), as is a figure beyond
// LargestFigure.
RebarRowList RebarRowsFromGrid(const RebarEditorState& e, bool keepBlank, QList<BadCellNote>* badCells);

// "&Salva": the list from the filled rows, written, read back into the grid. A cell that does
// not read stops it: the cursor on the first such cell, a message naming each by its row,
// its column and its text, and that the schedule was not saved; nothing is written. False
// when not saved.
bool SaveRebarEditor(RebarEditorState& e);
// Reads RebarFile into the grid (cursor on row 1), totals; the modified flag cleared.
void ReloadRebarEditor(RebarEditorState& e);
// ReloadRebarEditor for a schedule the user opens: the rows whose weight is not that of
// their bars are named once (ReportRebarRowProblems).
void OpenRebarEditor(RebarEditorState& e);
// "Salvare le modifiche" (title "Libretto dei Ferri") while modified: Si saves. False for
// Annulla or a failed save.
bool AskSaveRebarEditor(RebarEditorState& e);

// "&Cancella riga": asks unless "Tutti" was answered, empties columns 1 to 9, totals.
void DeleteRebarRow(RebarEditorState& e);
// "&Riga": an empty row before the current one (the grid grows first near its end).
void InsertRebarRow(RebarEditorState& e);
// "&Ripeti ultima riga": toggles; switching on copies the row above into the current row
// unless that row is filled and has a product.
void ToggleRebarRepeat(RebarEditorState& e);
// A result of the calculator into the current cell, then row and totals.
void ApplyRebarCellText(RebarEditorState& e, const QString& text);

// The open dialog "Libretto da aprire" (asking to save first when told): RebarFile := the
// chosen path without extension. True when a file was chosen.
bool AskOpenRebarSchedule(bool askSaveFirst);
// True when RebarFile is not blank, else AskOpenRebarSchedule(false).
bool EnsureRebarScheduleOpen();
// "Salva con &Nome": the save dialog, overwrite question, RebarFile := the name. True when chosen.
bool AskSaveRebarAs();

// --- Weight table ("Pesi Specifici") -------------------------------------------------------
enum RebarWeightColumn { RebarWeightDiameterColumn = 0, RebarWeightValueColumn = 1 };
// Header row and one row per table entry (the weights rounded in place).
void FillRebarWeightGrid(TextGrid& grid);
// Enter or Tab in the weight grid: "+" takes the cell above; the cell rewritten. A cell that
// does not read keeps its text and is said (RebarWeightRowMessage): false.
bool RebarWeightCellEntered(TextGrid& grid);
// "Dati numerici errati: riga N", for a weight table row that does not read.
QString RebarWeightRowMessage(int row);
// Stores the grid into the table and sorts it. A cell that does not read stops it with a
// message naming the row: false, the table unchanged.
bool StoreRebarWeightGrid(const TextGrid& grid);

}  // namespace quib
