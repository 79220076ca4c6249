#pragma once
// What the work schedule window does, without the window: opening and saving from it, the
// caption, the column layout and cell look of the phase grid, the totals, the row deletions,
// the schedule row clipboard and the keys of the three small tables. The window
// (estimating/ui/schedule_window.h) shows Schedule and runs these on it.
#include "estimating/row_grid.h"
#include "estimating/schedule.h"

#include <QColor>
#include <QString>

#include <array>
#include <functional>

namespace quib {

// --- Caption and opening ---------------------------------------------------------------------

// "Cronoprogramma - " + the schedule's name + " [modificato]" while there are unsaved changes.
QString ScheduleCaption();
// Title of the schedule's print: "Cronoprogramma - " + the schedule's name, without folders or tag.
QString SchedulePrintTitle();

enum class ScheduleOpenResult {
    Loaded,      // ScheduleFile was read
    New,         // no such file: a new schedule under that name
    Unreadable,  // the file exists but could not be read (reported): Schedule is untouched
};
// The schedule of ScheduleFile into Schedule, or a new one when there is no such file;
// ScheduleModified cleared unless the file could not be read.
ScheduleOpenResult OpenScheduleDocument();

// "Apri" of the window: the save question, the open dialog and the chosen schedule. A chosen
// file that cannot be read leaves the schedule on screen and ScheduleFile as they were, so a
// later "Salva" cannot write the schedule on screen over it. True when another schedule is
// in Schedule.
bool OpenOtherSchedule();
// "Salva con nome": the save dialog; the schedule is saved under the chosen name with the
// extension "CrP" (after "Confermi riscrittura" for an existing file). A failed save keeps the
// old name. True when saved.
bool SaveScheduleAs();

// Shows the schedule window on ScheduleFile: the open measurement book's own price list into
// slot 0, the schedule read (or a new one), the description list of its level reloaded, the
// window shown modally. A file that cannot be read is reported and the window is not shown:
// false. Nothing is saved after the window closed: "OK" and the save question save before.
bool ShowSchedule();
// The main window's "Apri Cronoprogramma" (open: the open dialog first) and "Visualizza
// Cronoprogramma" (EnsureScheduleChosen first). A chosen file that cannot be read puts
// ScheduleFile back.
void RunScheduleCommand(bool open);
// The window behind ShowSchedule (installed by CreateFormCronoP); without one ShowSchedule
// only reads the schedule.
using ScheduleWindowRunner = std::function<void()>;
void SetScheduleWindowRunner(ScheduleWindowRunner runner);

// --- Phase grid: column widths and cell look -------------------------------------------------

// Pixel widths of the 17 phase columns for a grid of that width: the width less 29 shared by
// fixed fractions, the description taking what the first eight leave of the whole. The
// columns after the first nine lie beyond the visible width.
std::array<int, PhaseColumnCount> LayoutPhaseGrid(int gridWidth);
// Widths of the four link columns: the predecessor's name 0.42, the two numbers 0.08 each,
// the successor's name the rest.
std::array<int, LinkColumnCount> LayoutLinkGrid(int gridWidth);

// Text colour of a phase column: phase and description navy, the amounts and total days red,
// the dates maroon, the working days green, the rest black.
QColor PhaseColumnFontColour(int column);
// Background of a phase cell: odd grid rows white, even rows the scheme's HighlightRows1; the
// two date columns a shade darker.
QColor PhaseRowBackground(int gridRow, int column);

// The whole look of a phase cell, in the row grids' terms: heading rows, column 0 and the
// focused cell look plain; numbers (IsNumericPhaseColumn) right-aligned 3 pixels from the
// edge, texts 2 pixels from it.
CellStyle PhaseCellLook(int gridRow, int column, bool focused);

// --- Totals ------------------------------------------------------------------------------------

// The fields of the "Totali" and "Dettaglio" pages as shown (the figures with one blank after).
struct ScheduleTotals {
    QString firstStart;      // "Inizio prima fase"
    QString lastEnd;         // "Fine ultima fase"
    QString workingDays;     // "Giornate lavorative"
    QString continuousDays;  // "Giorni continuativi": from the works start to the last end
    QString worksAmount;     // "Importo lavori"
    QString labourAmount;    // "Manodopera:" "Importo"
    QString labourShare;     // "%"
    QString averageCost;     // "Costo Medio": works amount per hour
    QString hours;           // "Lavoro:" "Ore"
    QString manDays;         // "gg"
    QString hoursPerDay;     // "Valori Medi" "Ore lav. giorn."
    QString workers;         // "N. Operai"
    QString days;            // "Tempo impiegato in:" "Giorni"
    QString weeks;           // "Settimane"
    QString months;          // "Mesi"
    QString years;           // "anni"

    bool badNumber = false;  // some number did not read (it counted 0)
    QString earlyStart;      // the last start met before the works start, as the cell holds it
};
// The totals of the phases (the calendar brought up to date first); all blank without phases.
ScheduleTotals ComputeScheduleTotals(WorkScheduleData& schedule);
// ShowScheduleTotals: the totals of Schedule, with "Dati numerici errati" and "Data iniziale
// [...] precedente alla consegna lavori" shown when they apply.
ScheduleTotals ShowScheduleTotals();

// --- Rows --------------------------------------------------------------------------------------

// "Cancella riga" of the phase grid: the phase columns of the rows below move up one row and
// the last row is emptied (column 0 keeps its ordinals). Heading rows: nothing, false.
bool DeletePhaseRow(WorkScheduleData& schedule, int row);
// "Canc. riga" of the link table (all four columns) and of the holiday table (day and month).
bool DeleteLinkRow(WorkScheduleData& schedule, int row);
bool DeleteHolidayRow(WorkScheduleData& schedule, int row);

// The questions before the tables are emptied or filled again; true when done.
bool AskClearPhaseTable();    // "Azzera tabella dati"
bool AskInitHolidayTable();   // holiday "Inizializza" (then "Inserire le ferie")
bool AskClearHolidayTable();  // holiday "Azzera"
bool AskClearLinkTable();     // link "Azzera"
// "Lega tutte": every phase linked to the next, and the links active.
void LinkAllPhasesAndActivate();

// --- Schedule row clipboard ------------------------------------------------------------------

// Writes the phase rows first..last (clamped to the phase rows) to "AppCrono.tmp": after the
// rows already there with append ("Aggiungi in appunti"), else in their place ("Copia in
// appunti"). The file is replaced whole, so a failed write leaves it as it was and shows
// "Scrittura su appunti". Nothing, and true, when no phase row is in the range.
bool CopyPhasesToClipboard(int firstRow, int lastRow, bool append);
// "Incolla da appunti" at a phase row: the clipboard's rows from that row down, the grid
// growing so that every row lands. When any row to be overwritten holds a phase the user must
// answer Si to "Confermi riscrittura riga". An unreadable clipboard (four tries) shows
// "Lettura da appunti". Returns the rows pasted (0 when nothing was done).
int PastePhasesFromClipboard(int row);

// --- Keys of the three small tables ----------------------------------------------------------

enum class ScheduleTable { BadWeather, Links, Holidays };
TextGrid& ScheduleTableGrid(WorkScheduleData& schedule, ScheduleTable table);
// Whether a cell of the table is typed into (the month names, the link names and the holiday
// numbers are not).
bool IsScheduleTableCellEditable(ScheduleTable table, int column);
// Enter (or Tab) on the table's current cell: a cell below the first data row holding "+"
// takes the text of the cell above; a link row whose phase numbers are there gets its names
// again; with Enter the current cell moves on (bad-weather days down, from December back to
// January; links from "Suc" to "Prec" of the next row, else right; holidays right, from the
// month to the day of the next row). True when a cell changed.
bool ScheduleTableKey(WorkScheduleData& schedule, ScheduleTable table, bool enter);

}  // namespace quib
