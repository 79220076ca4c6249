#pragma once
// The pages "SAL e Certif." and "Date" of the contract-data window: the SAL grid with the
// "Somme e Ritenute" and the printed flags of the SAL in the current row, the net amount after
// the tender variation, the spans between dates and the new completion date.
#include "accounting/works_data_form.h"

namespace quib {

// The SAL table into the grid, the "Somme e Ritenute" and flags of every SAL into the window,
// SAL 1 current and shown, then the spans.
void FillSalPage(WorksFormState& form);
// The current SAL grid cell moved: the "Somme e Ritenute" and flags shown go back to their
// SAL and those of the new row are shown; in columns 0 to 3 the row's span is recomputed.
void SalCellChanged(WorksFormState& form, int row, int column);
// The "Somme e Ritenute" grid and the boxes into the SAL shown, and back out.
void StoreShownSalSums(WorksFormState& form);
void ShowSalSums(WorksFormState& form, int n);
// Enter or Tab in a cell of the SAL grid, or of the "Somme e Ritenute" grid (rows from 1).
void SalGridEnter(WorksFormState& form, int row, int column);
void SalSumsGridEnter(WorksFormState& form, int row, int column);

// The span from the date of SAL row to that of the next one, in the unit of the page "Date";
// blank unless both are real dates (and for SAL 50).
QString SalSpanText(const WorksFormState& form, int row);
void UpdateSalSpans(WorksFormState& form);
// The "Netto SAL" of a row from its gross, safety and labour texts and the variation typed on
// the page "Contratti"; blank when zero or when one of them does not read.
QString SalNetText(const WorksFormState& form, int row);
void UpdateSalNets(WorksFormState& form);
// "modifica": the four printed-flag boxes editable or not (kept for the run).
void SetPrintedFlagsEditable(WorksFormState& form, bool editable);

// The SAL page into SalTable (with store) or only checked; the "Somme e Ritenute" shown go
// back to their SAL first. Each date, amount and number that does not read is listed and,
// when storing, keeps its value. A "S/R" cell counts "S" only when it is "S" or "s".
void ReadSalGrid(WorksFormState& form, bool store, QStringList& problems);

// The three span labels (each blank unless both its dates are real dates), the captions of
// d66 and d67 and the SAL spans in the unit chosen.
void ComputeDateSpans(WorksFormState& form);
// " Calcolo in ... " changed.
void SetDateSpanUnit(WorksFormState& form, int unit);
// "Calcola": d68 := d64 moved by the extension (d66) and the suspension (d67), counted in the
// unit chosen (days, weeks of 7 days, months). False with a message when d64 is no date or a
// count does not read: d68 is then emptied.
bool CalculateCompletionDate(WorksFormState& form);

}  // namespace quib
