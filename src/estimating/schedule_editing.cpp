/*
 * Does the work behind the schedule window: opens and saves the schedule document, lays out and
 * colours its grids, adds up the totals, and edits, copies and pastes rows. Opening goes through
 * ScheduleFile: a command picks the name, the document is loaded into the global Schedule, then
 * the registered window runner shows it, and a failed step puts the earlier name back. The edits
 * here change the text grids in place and set ScheduleModified, which the caption shows. Totals
 * are recomputed from the cell texts on each call, after the calendar values have been brought up
 * to date.
 */
#include "estimating/schedule_editing.h"

#include "core/colours.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/file_stamp.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_rows.h"
#include "estimating/row_clipboard.h"
#include "estimating/schedule_file.h"
#include "estimating/schedule_phases.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quib {

namespace {

// Empty until SetScheduleWindowRunner is called. ShowSchedule tests it first, so without a runner
// the document still loads and no window opens.
ScheduleWindowRunner Runner;

// Another program may hold the clipboard file for a moment.
constexpr int ClipboardReadAttempts = 4;
constexpr int ClipboardRetryPauseMs = 50;

// Tries the read up to 4 times with 50 ms between tries, so a busy file costs at most 150 ms of
// waiting. The first try has no pause, and a file that is gone before a later try ends the loop.
// False means that no try succeeded.
bool ReadScheduleClipboard(QStringList& lines) {
    const QString path = ScheduleClipboardPath();
    bool read = false;
    for (int attempt = 0; attempt < ClipboardReadAttempts && !read; ++attempt) {
        if (attempt > 0) {
            if (!QFileInfo::exists(path)) break;  // nothing to wait for
            QThread::msleep(ClipboardRetryPauseMs);
        }
        read = QFileInfo(path).isFile() && ReadLineFile(path, lines);
    }
    return read;
}

// The cells of the rows below `row` move up one row, the last row emptied.
void ShiftRowsUp(TextGrid& grid, int row, std::initializer_list<int> columns) {
    const int last = grid.rowCount() - 1;
    // Runs from the top down, so each row is copied up before it is overwritten by the one below.
    // The last row has no successor and is emptied afterwards, otherwise its content would appear
    // twice.
    for (int r = row; r < last; ++r)
        for (int c : columns) grid.setCell(r, c, grid.cell(r + 1, c));
    for (int c : columns) grid.setCell(last, c, QString());
}

QString Figure(const QString& text) { return text + QLatin1Char(' '); }

}  // namespace

// --- Caption and opening ---------------------------------------------------------------------

QString ScheduleCaption() {
    return QStringLiteral("Cronoprogramma - ") + DisplayFileName(ScheduleFile) + ModifiedTag(Schedule.ScheduleModified);
}

// Uses the bare file name and leaves out the modified mark that the caption carries.
QString SchedulePrintTitle() { return QStringLiteral("Cronoprogramma - ") + BareFileName(ScheduleFile); }

// A missing file is not a failure: the schedule is reset and reported as New. The modified flag is
// cleared after the load or the reset, so a document just opened starts without unsaved changes.
// Unreadable returns before the flag is touched.
ScheduleOpenResult OpenScheduleDocument() {
    switch (LoadScheduleFile()) {
    case ScheduleLoadResult::Unreadable: return ScheduleOpenResult::Unreadable;
    case ScheduleLoadResult::Missing:
        ResetSchedule();
        Schedule.ScheduleModified = false;
        return ScheduleOpenResult::New;
    case ScheduleLoadResult::Loaded: break;
    }
    Schedule.ScheduleModified = false;
    return ScheduleOpenResult::Loaded;
}

bool OpenOtherSchedule() {
    // AskOpenSchedule gives back only yes or no, and the load that follows takes no path, so the
    // name passes through ScheduleFile. The earlier name is kept here to be restored when the
    // chosen file cannot be read.
    const QString kept = ScheduleFile;
    if (!AskOpenSchedule(true)) return false;
    if (OpenScheduleDocument() == ScheduleOpenResult::Unreadable) {
        ScheduleFile = kept;
        return false;
    }
    return true;
}

bool SaveScheduleAs() {
    FileDialogRequest request;
    request.title = QStringLiteral("Salva con nome");
    request.filter = QStringLiteral("Cronoprogramma |*.CrP");
    request.fileName = SafeDialogFileName(ScheduleFile);
    request.confirmsOverwrite = true;
    const QString chosen = ChooseSaveFileIn(request, FolderOfFile(ScheduleFile));
    if (chosen.isEmpty()) return false;
    // The name as it will be written: a name typed without extension may name an existing file.
    const QString path = ChangeExt(chosen, QString::fromLatin1(ScheduleFileExt));
    // Asked about the path with its final extension, and before ScheduleFile changes, so a refusal
    // leaves the current document name as it was.
    if (!ConfirmOverwrite(path)) return false;
    // The user agreed to replace that file as it is now: no second question about it.
    RememberFileStamp(path);
    const QString kept = ScheduleFile;
    // SaveScheduleFile takes no path and reports only success, so the new name must be in place
    // before the call and is taken back if the save fails.
    ScheduleFile = path;
    if (SaveScheduleFile()) return true;
    ScheduleFile = kept;
    return false;
}

// Returns false, without opening the window, when the file cannot be read; a missing file still
// opens as a new schedule. The description level is applied after the load because its value comes
// from the loaded data.
bool ShowSchedule() {
    LoadBookOwnPriceList();
    if (OpenScheduleDocument() == ScheduleOpenResult::Unreadable) return false;
    SetPhaseDescriptionLevel(true, Schedule.DescriptionLevel);
    if (Runner) Runner();
    return true;
}

void RunScheduleCommand(bool open) {
    const QString kept = ScheduleFile;
    // The open command asks for a file, the other one only makes sure that a schedule is chosen.
    // If the user gives up at this point, nothing is loaded.
    if (!(open ? AskOpenSchedule(false) : EnsureScheduleChosen())) return;
    if (!ShowSchedule()) ScheduleFile = kept;
}

void SetScheduleWindowRunner(ScheduleWindowRunner runner) { Runner = std::move(runner); }

// --- Phase grid: column widths and cell look -------------------------------------------------

std::array<int, PhaseColumnCount> LayoutPhaseGrid(int gridWidth) {
    // Widths are fractions of the grid width less 29, never below 0. With a grid of 1029 the base
    // is 1000, so a date column gets 120.
    const double width = std::max(gridWidth - 29, 0);
    std::array<int, PhaseColumnCount> widths{};
    double used = 0;
    auto share = [&](int column, double fraction) {
        // No column falls below 1% of the base width, even if the remainder passed for the
        // description were to become zero or negative.
        fraction = std::max(fraction, 0.01);
        widths[static_cast<size_t>(column)] = int(std::nearbyint(width * fraction));
        used += fraction;
    };
    share(PhaseOrdinalColumn, 0.04);
    share(PhaseNumberColumn, 0.04);
    share(PhaseAmountColumn, 0.11);
    share(PhaseStartColumn, 0.12);
    share(PhaseEndColumn, 0.12);
    share(PhaseTotalDaysColumn, 0.05);
    share(PhaseLabourShareColumn, 0.05);
    share(PhaseLabourAmountColumn, 0.10);
    // The description takes what the eight columns before it leave: they use 0.63, so it gets
    // 0.37. This call must stay after them and before the rest. The columns that follow add 0.80
    // more and so lie beyond the grid's width; moving one of them above this line would narrow the
    // description.
    share(PhaseDescriptionColumn, 1 - used);
    share(PhaseHourlyCostColumn, 0.09);
    share(PhaseHoursColumn, 0.06);
    share(PhaseWorkersColumn, 0.06);
    share(PhaseHoursPerDayColumn, 0.07);
    share(PhaseWorkingDaysColumn, 0.05);
    share(PhaseExtraDaysColumn, 0.07);
    share(PhaseExtraReasonColumn, 0.33);
    share(PhaseBadWeatherColumn, 0.07);
    return widths;
}

std::array<int, LinkColumnCount> LayoutLinkGrid(int gridWidth) {
    std::array<int, LinkColumnCount> widths{};
    // The ColumnLayout calls depend on one another: Begin sets the width, the shares are taken
    // from it, and Rest must come last to give the successor's name what remains. In a very narrow
    // grid a result could be negative, hence the clamp to 0.
    ColumnLayoutBegin(gridWidth);
    widths[LinkPredecessorNameColumn] = ColumnLayoutShare(0.42);
    widths[LinkPredecessorColumn] = ColumnLayoutShare(0.08);
    widths[LinkSuccessorColumn] = ColumnLayoutShare(0.08);
    widths[LinkSuccessorNameColumn] = ColumnLayoutRest();
    for (int& w : widths) w = std::max(w, 0);
    return widths;
}

QColor PhaseColumnFontColour(int column) {
    switch (column) {
    case PhaseNumberColumn:
    case PhaseDescriptionColumn: return QColor(0, 0, 128);  // navy
    case PhaseAmountColumn:
    case PhaseTotalDaysColumn:
    case PhaseLabourAmountColumn: return QColor(255, 0, 0);  // red
    case PhaseStartColumn:
    case PhaseEndColumn: return QColor(128, 0, 0);  // maroon
    case PhaseWorkingDaysColumn: return QColor(0, 128, 0);  // green
    default: return QColor(0, 0, 0);
    }
}

QColor PhaseRowBackground(int gridRow, int column) {
    // Odd grid rows are white and even ones highlighted, so the first phase, at grid row 2, is
    // highlighted. The date columns shade whichever colour their row has, which keeps the stripes
    // visible in them.
    const QColor row = gridRow % 2 == 1 ? QColor(255, 255, 255) : Colours.HighlightRows1;
    if (column == PhaseStartColumn || column == PhaseEndColumn) return ShadeColor(row, -12);
    return row;
}

CellStyle PhaseCellLook(int gridRow, int column, bool focused) {
    CellStyle style;
    style.align = IsNumericPhaseColumn(column) ? CellAlign::Right : CellAlign::Left;
    style.margin = style.align == CellAlign::Right ? 3 : 2;
    // Headings and the ordinal column count as fixed. Fixed wins over focused for the background,
    // and both skip the column colours, the row stripes and the left shift.
    const bool fixed = gridRow < FirstPhaseRow || column < PhaseNumberColumn;
    if (fixed || focused) {
        style.ownDrawing = false;
        style.text = QColor(0, 0, 0);
        style.background = fixed ? Colours.Table1 : QColor(255, 255, 255);
        return style;
    }
    style.text = PhaseColumnFontColour(column);
    style.background = PhaseRowBackground(gridRow, column);
    style.leftShift = Settings.GridCellLeftShift;
    return style;
}

// --- Totals ------------------------------------------------------------------------------------

ScheduleTotals ComputeScheduleTotals(WorkScheduleData& schedule) {
    ScheduleTotals t;
    bool& bad = t.badNumber;
    // Must come first: it assigns the flag that the number reads below also report into, and it
    // sets WorksStartDate, which the loop compares with. It may also rewrite holiday cells, which
    // is why the schedule is not const.
    bad = RefreshScheduleCalendar(schedule);
    const int last = LastPhaseRow(schedule);
    // With no filled phase the total texts stay empty, but the bad-number flag from the calendar
    // is still returned.
    if (last < FirstPhaseRow) return t;

    const TextGrid& g = schedule.Phases;
    qint32 firstStart = 0;
    qint32 lastEnd = 0;
    qint64 workingDays = 0;
    double hours = 0, manDays = 0, works = 0, labour = 0;
    for (int r = FirstPhaseRow; r <= last; ++r) {
        const QString startText = g.cell(r, PhaseStartColumn);
        const qint32 start = DateTextToPacked(startText);
        // A packed date of 0 stands for no date, both for the cell and for the minimum not yet
        // found. Packed values are compared, while the cell's own text is kept for display.
        if (start > 0 && (firstStart == 0 || start < firstStart)) {
            firstStart = start;
            t.firstStart = startText;
        }
        // Each early row replaces the one before, so the text kept is that of the last such row in
        // table order, not the earliest date.
        if (start > 0 && start < schedule.WorksStartDate) t.earlyStart = startText;
        const QString endText = g.cell(r, PhaseEndColumn);
        const qint32 end = DateTextToPacked(endText);
        if (end > lastEnd) {
            lastEnd = end;
            t.lastEnd = endText;
        }
        workingDays += TextToInt(g.cell(r, PhaseWorkingDaysColumn), bad);
        const double rowHours = TextToFloat(g.cell(r, PhaseHoursColumn), Settings.RoundHours, bad);
        hours += rowHours;
        // Man-days are added up row by row because the hours per day may differ between phases: 80
        // hours at 8 a day give 10, 40 hours at 10 a day give 4, together 14.
        manDays += SafeDiv(rowHours, TextToFloat(g.cell(r, PhaseHoursPerDayColumn), Settings.RoundHours, bad));
        works += TextToFloat(g.cell(r, PhaseAmountColumn), Settings.RoundSchedule, bad);
        labour += TextToFloat(g.cell(r, PhaseLabourAmountColumn), Settings.RoundSchedule, bad);
    }

    t.workingDays = Figure(FormatNumber(1, true, double(workingDays)));
    // Counts from the works start date to the latest phase end, while the weeks, months and years
    // below count from the earliest phase start.
    t.continuousDays = Figure(DateDifferenceText(DateToText(schedule.WorksStart), t.lastEnd, 0));
    t.worksAmount = Figure(FormatNumber(Settings.RoundSchedule, false, works));
    t.labourAmount = Figure(FormatNumber(Settings.RoundSchedule, false, labour));
    t.labourShare = Figure(FormatNumber(Settings.RoundPercentages, false, SafeDiv(labour * 100, works)));
    t.averageCost = Figure(FormatNumber(Settings.RoundSchedule, false, SafeDiv(works, hours)));
    t.hours = Figure(FormatNumber(Settings.RoundHours, false, hours));
    // Any part of a day counts as a day.
    t.manDays = Figure(FormatNumber(1, false, manDays + 0.495));
    // An average weighted by man-days, not a mean of the column: 120 hours over 14 man-days give
    // about 8.57.
    const double hoursPerDay = SafeDiv(hours, manDays);
    t.hoursPerDay = Figure(FormatNumber(Settings.RoundHours, false, hoursPerDay));
    // Equals man-days divided by working days: 120 hours over 7 working days at about 8.57 hours a
    // day give 2 workers.
    t.workers = Figure(FormatNumber(Settings.RoundHours, false, SafeDiv(hours, double(workingDays) * hoursPerDay)));
    t.days = t.continuousDays;
    // A span needs both ends: without them the difference would count from year 0.
    if (firstStart > 0 && lastEnd > 0) {
        t.weeks = Figure(DateDifferenceText(t.firstStart, t.lastEnd, 1));
        t.months = Figure(DateDifferenceText(t.firstStart, t.lastEnd, 2));
        t.years = Figure(DateDifferenceText(t.firstStart, t.lastEnd, 3));
    }
    return t;
}

ScheduleTotals ShowScheduleTotals() {
    ScheduleTotals t = ComputeScheduleTotals(Schedule);
    // Both messages come after the computation and neither stops it: the caller receives the
    // totals in any case.
    ReportBadNumber(t.badNumber, QString());
    if (!t.earlyStart.isEmpty())
        ErrorBox(QStringLiteral("Data iniziale [") + t.earlyStart + QStringLiteral("] precedente alla consegna lavori"));
    return t;
}

// --- Rows --------------------------------------------------------------------------------------

bool DeletePhaseRow(WorkScheduleData& schedule, int row) {
    // Refuses heading rows and rows outside the grid. Column 0 stays where it is, so the ordinals
    // remain 1, 2, 3 ... while the phase numbers move up with their phases. Link rows are not
    // touched, even those that name the deleted phase.
    TextGrid& g = schedule.Phases;
    if (row < FirstPhaseRow || row >= g.rowCount()) return false;
    const int last = g.rowCount() - 1;
    for (int r = row; r < last; ++r)
        for (int c = PhaseNumberColumn; c < PhaseColumnCount; ++c) g.setCell(r, c, g.cell(r + 1, c));
    for (int c = PhaseNumberColumn; c < PhaseColumnCount; ++c) g.setCell(last, c, QString());
    schedule.ScheduleModified = true;
    return true;
}

bool DeleteLinkRow(WorkScheduleData& schedule, int row) {
    // Row 0 is the heading and cannot be deleted.
    if (row < 1 || row >= schedule.Links.rowCount()) return false;
    ShiftRowsUp(schedule.Links, row,
                {LinkPredecessorNameColumn, LinkSuccessorNameColumn, LinkPredecessorColumn, LinkSuccessorColumn});
    schedule.ScheduleModified = true;
    return true;
}

bool DeleteHolidayRow(WorkScheduleData& schedule, int row) {
    if (row < 1 || row >= schedule.Holidays.rowCount()) return false;
    // Only day and month move up; the row numbers of column 0 stay in place.
    ShiftRowsUp(schedule.Holidays, row, {HolidayDayColumn, HolidayMonthColumn});
    schedule.ScheduleModified = true;
    return true;
}

bool AskClearPhaseTable() {
    if (!AskYesNo(QStringLiteral("Confermi azzeramento tabella Dati"))) return false;
    ClearPhaseTable(Schedule);
    Schedule.ScheduleModified = true;
    return true;
}

bool AskInitHolidayTable() {
    if (!AskYesNo(QStringLiteral("Confermi inizializzazione tabella Festività"))) return false;
    // Passing false leaves the summer closing to the user: InitHolidayTable then asks its own
    // question, after the confirmation above.
    InitHolidayTable(Schedule, false);
    Schedule.ScheduleModified = true;
    return true;
}

bool AskClearHolidayTable() {
    if (!AskYesNo(QStringLiteral("Confermi azzeramento tabella Festività"))) return false;
    ClearHolidayTable(Schedule);
    Schedule.ScheduleModified = true;
    return true;
}

bool AskClearLinkTable() {
    if (!AskYesNo(QStringLiteral("Confermi azzeramento legami tra fasi"))) return false;
    ClearLinkTable(Schedule);
    Schedule.ScheduleModified = true;
    return true;
}

// Also switches the link table on, so that the new links take effect even if it was inactive.
// Unlike the clearing commands, it asks nothing.
void LinkAllPhasesAndActivate() {
    LinkAllPhases(Schedule);
    Schedule.LinksActive = true;
    Schedule.ScheduleModified = true;
}

// --- Schedule row clipboard ------------------------------------------------------------------

bool CopyPhasesToClipboard(int firstRow, int lastRow, bool append) {
    const TextGrid& g = Schedule.Phases;
    // The rows may come in either order, as from a selection dragged upwards. They are then cut to
    // the phase rows of the grid; if none remain, the result is true and the clipboard file is
    // left as it was, even without append.
    if (firstRow > lastRow) std::swap(firstRow, lastRow);
    firstRow = std::max(firstRow, FirstPhaseRow);
    lastRow = std::min(lastRow, g.rowCount() - 1);
    if (lastRow < firstRow) return true;

    QStringList lines;
    for (int r = firstRow; r <= lastRow; ++r) lines << PhaseClipboardLines(g, r);
    return WriteClipboardLines(ScheduleClipboardPath(), lines, append);
}

// Returns the number of rows pasted, or 0 when nothing was changed: row outside the phases,
// unreadable or empty clipboard, or the user's refusal. Rows are overwritten from the given one
// down, not inserted.
int PastePhasesFromClipboard(int row) {
    TextGrid& g = Schedule.Phases;
    if (row < FirstPhaseRow || row >= g.rowCount()) return 0;
    QStringList lines;
    if (!ReadScheduleClipboard(lines)) {
        ErrorBox(QStringLiteral("Lettura da appunti"));
        return 0;
    }
    // Rounds up, so an incomplete last phase still gets a row: 40 lines give 3 rows, the third
    // filling only columns 1 to 8 and keeping its other cells.
    const qsizetype rows = (lines.size() + ClipboardLinesPerPhase - 1) / ClipboardLinesPerPhase;
    if (rows == 0) return 0;
    const qint64 last = qint64(row) + rows - 1;
    bool filled = false;
    // Looks only at target rows that already exist. The question comes before the grid grows, so a
    // refusal leaves the table as it was.
    for (qint64 r = row; r <= last && r < g.rowCount(); ++r) filled = filled || IsPhaseRowFilled(Schedule, int(r));
    if (filled && !AskYesNo(QStringLiteral("Confermi riscrittura riga"))) return 0;
    // For example 3 rows pasted at row 100 of a 101-row grid end at row 102: the grid grows to 103
    // rows, and the renumbering gives the added ones their ordinals.
    if (last >= g.rowCount()) {
        g.setRowCount(int(last) + 1);
        NumberPhaseRows(Schedule);
    }
    for (qsizetype k = 0; k < rows; ++k)
        PhaseFromClipboardLines(g, row + int(k), lines, k * ClipboardLinesPerPhase);
    Schedule.ScheduleModified = true;
    return int(rows);
}

// --- Keys of the three small tables ----------------------------------------------------------

TextGrid& ScheduleTableGrid(WorkScheduleData& schedule, ScheduleTable table) {
    switch (table) {
    case ScheduleTable::BadWeather: return schedule.BadWeather;
    case ScheduleTable::Links: return schedule.Links;
    case ScheduleTable::Holidays: break;
    }
    return schedule.Holidays;
}

// The other columns are filled by the program: month names, phase descriptions found from the link
// numbers, and holiday row numbers.
bool IsScheduleTableCellEditable(ScheduleTable table, int column) {
    switch (table) {
    case ScheduleTable::BadWeather: return column == 1;
    case ScheduleTable::Links: return column == LinkPredecessorColumn || column == LinkSuccessorColumn;
    case ScheduleTable::Holidays: break;
    }
    return column == HolidayDayColumn || column == HolidayMonthColumn;
}

// Handles the current cell after typing: a lone "+" becomes a copy of the cell above, and enter
// moves to the next cell to fill. The result tells whether a "+" was replaced, not whether the
// current cell moved.
bool ScheduleTableKey(WorkScheduleData& schedule, ScheduleTable table, bool enter) {
    TextGrid& g = ScheduleTableGrid(schedule, table);
    const int row = g.currentRow;
    const int column = g.currentColumn;
    if (!g.contains(row, column)) return false;
    bool changed = false;
    // The cell above must hold data: the heading's text is not copied.
    const int firstDataRow = table == ScheduleTable::BadWeather ? 0 : 1;
    if (row > firstDataRow && g.cell(row, column) == QLatin1String("+")) {
        g.setCell(row, column, g.cell(row - 1, column));
        changed = true;
    }
    // Done even without a "+", because the phase number may just have been typed and the
    // descriptions beside it must follow.
    if (table == ScheduleTable::Links && (column == LinkPredecessorColumn || column == LinkSuccessorColumn))
        RefreshLinkNames(schedule, row);
    if (changed) schedule.ScheduleModified = true;
    if (!enter) return changed;

    const int rows = g.rowCount();
    switch (table) {
    // Goes down the column and from December back to January. The other two tables go across their
    // input columns, then to the first input column of the next row, and stay put at the end of
    // the last row.
    case ScheduleTable::BadWeather: g.setCurrent(row + 1 < rows ? row + 1 : 0, column); break;
    case ScheduleTable::Links:
        if (column < LinkSuccessorColumn)
            g.setCurrent(row, column + 1);
        else if (row + 1 < rows)
            g.setCurrent(row + 1, LinkPredecessorColumn);
        break;
    case ScheduleTable::Holidays:
        if (column < HolidayMonthColumn)
            g.setCurrent(row, column + 1);
        else if (row + 1 < rows)
            g.setCurrent(row + 1, HolidayDayColumn);
        break;
    }
    return changed;
}

}  // namespace quib
