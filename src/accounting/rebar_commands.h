#pragma once
// The rebar schedule editor's group and tool commands, on the editor's state without its
// window: rows deleted and copied by ranges, the quick edit of a column, the value copied
// from cell to cell, the sort of the rows, the rounding options, another schedule inserted,
// the structures table and the print of the schedule.
#include "accounting/rebar_editing.h"

#include <QString>

namespace quib {

inline constexpr char RebarRangeTitle[] = "Libretto dei Ferri";
inline constexpr char BadRangeMessage[] = "Intervallo errato";
inline constexpr char StructuresTableTitle[] = "Tabella Strutture";

// Every command but "Copia &Dato" first ends the copy-value mode.
void EndRebarCopyMode(RebarEditorState& e);

// "C&ancella gruppo di  righe": the range asked (from and to the current row); columns 1 to 9
// of its rows emptied. "Intervallo errato" for a range that ends before it starts or beyond
// the grid. True when rows were emptied.
bool DeleteRebarRowGroup(RebarEditorState& e);
// The same on a given range (the rule behind the command).
bool DeleteRebarRows(RebarEditorState& e, int from, int to);

// "Copia/incolla gruppo di righe": the range asked (from and to the current row, the target
// after the last filled row); columns 1 to 9 of rows from..to copied to the rows from target
// on, as they were before the copy even when the target lies inside the range. The grid grows
// first when the copy would reach within 30 rows of its end. True when copied.
bool CopyRebarRowGroup(RebarEditorState& e);
bool CopyRebarRows(RebarEditorState& e, int from, int to, int target);

// "&Mod. Rapida Dati": the quick edit of the current column (lengths by their code, the
// diameter as an integer, the structure as text, the others by the numbers' code); the rows of
// the range recomputed after a change of columns 2 to 5. True when confirmed.
bool QuickEditRebarColumn(RebarEditorState& e);

// "Copia &Dato": toggles the copy-value mode.
void ToggleRebarCopyMode(RebarEditorState& e);
// A click on a cell: in copy mode the copied value is written there (the row and the totals
// follow); otherwise the cell's text becomes the value to copy. True when the grid changed.
bool RebarCellClicked(RebarEditorState& e, int row, int column);

// "&Ordina": the sort key asked (SortListRebar) and the rows sorted.
bool SortRebarEditor(RebarEditorState& e);
// Key 1 to 8 sorts by columns 1, 2, 3, 4, 5, 7, 8, 9 (text for key 1, numbers for the
// others), any other key by column 0; rows 1 to the last filled one, whole rows exchanged,
// rows with equal keys keep their order.
void SortRebarGrid(RebarEditorState& e, int key, bool ascending);

// "Opzioni ...": the three rebar codes in the document-parameters window (rebar mode); on OK
// the system settings are saved unless the codes are local, and every row up to the last filled
// one (blank ones kept) is written again by the new codes.
bool EditRebarRounding(RebarEditorState& e);

// "&Libretto": the open dialog "Libretto da inserire"; the rows of the chosen schedule go in
// before the current row, and its diameter table and rebar codes become current. Done in
// memory: every row of both stays, with or without a product.
bool AskInsertRebarSchedule(RebarEditorState& e);
// The same for a schedule file (path with or without the extension). False, with nothing
// changed, when it cannot be read.
bool InsertRebarSchedule(RebarEditorState& e, const QString& file);

// "Crea tabella Strutture": after "Confermi riscrittura tabella Strutture" column 1 is written as the value table of
// RebarFile. "Tabella Strutture": the structure of the current row picked from that table.
bool SaveRebarStructuresTable(const RebarEditorState& e);
bool PickRebarStructure(RebarEditorState& e);

// "S&tampa Libretto" / "Salva e Stampa l'elaborato": save, print the schedule, reload. Nothing
// is printed when the save fails.
bool SaveAndPrintRebarSchedule(RebarEditorState& e);

}  // namespace quib
