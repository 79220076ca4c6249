/*
 * Maintains the text grids of a work schedule (phases, bad weather, links, holidays) and derives
 * its calendar fields from them. Cells hold text, and the used part of a grid is found by
 * searching from the bottom for a filled row. Links name phases by number and not by grid row, so
 * they still hold after the phases are sorted. ResetSchedule shows the order of work: size the
 * grids, enter start date and holidays, then call RefreshScheduleCalendar. That call must be
 * repeated after a change to the weather, the holidays or the start date, or the derived fields
 * stay behind.
 */
#include "estimating/schedule.h"

#include "core/busy_cursor.h"
#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/text.h"

#include <utility>
#include <vector>

namespace quib {

// Initialized by a call, so that the grids have their sizes and headings from the start.
// kPhaseHeadings is defined further down but holds only constants, so it is ready before this
// runs.
WorkScheduleData Schedule = [] {
    WorkScheduleData schedule;
    InitScheduleData(schedule);
    return schedule;
}();

namespace {

// One pair for each phase column, in column order: the first text goes to grid row 0, the second
// to row 1. A new column needs its pair at the same position.
const char* const kPhaseHeadings[PhaseColumnCount][2] = {
    {"N.", "ord."},
    {"Fase", "n."},
    {"Descrizione gruppi", "omogenei di lavorazione"},
    {"Importo", "lavori"},
    {"Data", "inizio"},
    {"Data", "fine"},
    {"Giorni", "totali"},
    {"  %", "manod."},
    {"Giorni", "utili"},
    {"Costo h", "manodop."},
    {"Ore", "lav."},
    {"N.", "operai"},
    {"Ore lav.", "giornal."},
    {"Importo", "manodopera"},
    {"Giorni", "aggiuntivi"},
    {"Motivo", "dei giorni aggiuntivi"},
    {"Giorni", "maltempo"},
};

// The national holidays as day and month; the summer closing goes after 2 June.
constexpr std::pair<int, int> kHolidaysBeforeSummer[] = {{1, 1}, {6, 1}, {25, 4}, {1, 5}, {2, 6}};
constexpr std::pair<int, int> kHolidaysAfterSummer[] = {{1, 11}, {8, 12}, {25, 12}, {26, 12}};

}  // namespace

void InitScheduleData(WorkScheduleData& schedule) {
    // Replaces every field, not just the grids; a caller that wants to keep one must save it
    // first, as ResetSchedule does.
    schedule = WorkScheduleData();
    schedule.Phases = TextGrid(PhaseGridStartRows, PhaseColumnCount);
    schedule.Phases.fixedRows = 2;
    schedule.Phases.fixedColumns = 1;
    schedule.Phases.setCurrent(FirstPhaseRow, PhaseNumberColumn);
    schedule.BadWeather = TextGrid(BadWeatherRowCount, BadWeatherColumnCount);
    schedule.BadWeather.fixedRows = 0;
    schedule.BadWeather.fixedColumns = 1;
    schedule.BadWeather.setCurrent(0, 1);
    schedule.Links = TextGrid(LinkGridStartRows, LinkColumnCount);
    schedule.Links.setCurrent(1, LinkPredecessorColumn);
    schedule.Holidays = TextGrid(HolidayGridStartRows, HolidayColumnCount);
    schedule.Holidays.fixedColumns = 1;
    schedule.Holidays.setCurrent(1, HolidayDayColumn);
    // The three calls write into cells, so they come after the grids have been given their sizes.
    SetScheduleHeadings(schedule);
    ClearHolidayTable(schedule);
    NumberPhaseRows(schedule);
}

void SetScheduleHeadings(WorkScheduleData& schedule) {
    for (int c = 0; c < PhaseColumnCount; ++c) {
        schedule.Phases.setCell(0, c, QString::fromLatin1(kPhaseHeadings[c][0]));
        schedule.Phases.setCell(1, c, QString::fromLatin1(kPhaseHeadings[c][1]));
    }
    // This grid has no heading row: month m is in row m - 1, and its name takes column 0.
    for (int m = 1; m <= BadWeatherRowCount; ++m) schedule.BadWeather.setCell(m - 1, 0, MonthName(m));
    schedule.Links.setCell(0, LinkPredecessorNameColumn, QStringLiteral("Fase precedente"));
    schedule.Links.setCell(0, LinkSuccessorNameColumn, QStringLiteral("Fase successiva"));
    schedule.Links.setCell(0, LinkPredecessorColumn, QStringLiteral("Prec"));
    schedule.Links.setCell(0, LinkSuccessorColumn, QStringLiteral("Suc"));
    schedule.Holidays.setCell(0, HolidayNumberColumn, QStringLiteral("N."));
    schedule.Holidays.setCell(0, HolidayDayColumn, QStringLiteral("Giorno"));
    schedule.Holidays.setCell(0, HolidayMonthColumn, QStringLiteral("Mese"));
}

void ClearPhaseTable(WorkScheduleData& schedule) {
    TextGrid& g = schedule.Phases;
    // Starts at column 1, so the ordinals in column 0 stay.
    for (int r = FirstPhaseRow; r < g.rowCount(); ++r)
        for (int c = 1; c < g.columnCount(); ++c) g.setCell(r, c, QString());
}

void ClearBadWeatherTable(WorkScheduleData& schedule) {
    for (int r = 0; r < schedule.BadWeather.rowCount(); ++r) schedule.BadWeather.setCell(r, 1, QString());
}

void ClearLinkTable(WorkScheduleData& schedule) { schedule.Links.clearRange(1, schedule.Links.rowCount() - 1); }

void ClearHolidayTable(WorkScheduleData& schedule) {
    TextGrid& g = schedule.Holidays;
    // The row numbers are written too, which fills them in when InitHolidayTable has added rows.
    for (int r = 1; r < g.rowCount(); ++r) {
        g.setCell(r, HolidayNumberColumn, QString::number(r));
        g.setCell(r, HolidayDayColumn, QString());
        g.setCell(r, HolidayMonthColumn, QString());
    }
}

// A row holding only an amount or dates is not filled, and LastPhaseRow passes over it.
bool IsPhaseRowFilled(const WorkScheduleData& schedule, int row) {
    return NotBlank(schedule.Phases.cell(row, PhaseNumberColumn)) ||
           NotBlank(schedule.Phases.cell(row, PhaseDescriptionColumn));
}

int LastPhaseRow(const WorkScheduleData& schedule) {
    for (int r = schedule.Phases.rowCount() - 1; r >= FirstPhaseRow; --r)
        if (IsPhaseRowFilled(schedule, r)) return r;
    // With no phase at all the result lies just before the first phase row, so a count of last -
    // first + 1 is 0 and loops up to it do not run.
    return FirstPhaseRow - 1;
}

int LastLinkRow(const WorkScheduleData& schedule) {
    const TextGrid& g = schedule.Links;
    for (int r = g.rowCount() - 1; r >= 1; --r)
        if (NotBlank(g.cell(r, LinkPredecessorColumn)) || NotBlank(g.cell(r, LinkSuccessorColumn))) return r;
    return 0;
}

// A day or a month alone makes a row count. The result 0 is the heading row and means none, so a
// loop from 1 does not run.
int LastHolidayRow(const WorkScheduleData& schedule) {
    const TextGrid& g = schedule.Holidays;
    for (int r = g.rowCount() - 1; r >= 1; --r)
        if (NotBlank(g.cell(r, HolidayDayColumn)) || NotBlank(g.cell(r, HolidayMonthColumn))) return r;
    return 0;
}

void NumberPhaseRows(WorkScheduleData& schedule) {
    TextGrid& g = schedule.Phases;
    for (int r = FirstPhaseRow; r < g.rowCount(); ++r) g.setCell(r, PhaseOrdinalColumn, QString::number(r - 1));
}

// The range test rests on the order of the columns: one inserted between total days and labour
// amount is taken as numeric. The date columns are not included; SortPhaseRows adds them itself.
bool IsNumericPhaseColumn(int column) {
    return column == PhaseAmountColumn || (column >= PhaseTotalDaysColumn && column <= PhaseLabourAmountColumn) ||
           column == PhaseBadWeatherColumn || column == PhaseExtraDaysColumn;
}

void SortPhaseRows(WorkScheduleData& schedule, int column, bool ascending) {
    TextGrid& g = schedule.Phases;
    if (column < 0 || column >= g.columnCount()) return;
    const int first = FirstPhaseRow;
    // Blank rows between filled ones lie inside the range and are sorted with them.
    const int last = LastPhaseRow(schedule);
    const int n = last - first + 1;
    if (n <= 0) return;
    BusyCursor busy;
    const bool dates = column == PhaseStartColumn || column == PhaseEndColumn;
    const bool numeric = dates || IsNumericPhaseColumn(column);

    // Each row's key once: a number when the cell reads as one, and its upper-case bytes. A
    // date column compares by packed date (0 when there is none) and is written back as
    // weekday date texts.
    struct Key {
        bool isNumber = false;
        double value = 0;
        QByteArray text;
    };
    std::vector<Key> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int r = first + i;
        QString cell = g.cell(r, column);
        if (dates) {
            const DateParts d = ParseDate(cell);
            const qint32 packed = IsBlank(cell) || DateToText(d).isEmpty() ? 0 : PackDate(d.day, d.month, d.year);
            cell = FormatNumber(0, true, packed);
            // The cell is rewritten even when the order does not change; a text that gives no date
            // leaves it empty.
            g.setCell(r, column, packed > 0 ? PackedDateToWeekdayText(packed) : QString());
        }
        Key& k = keys[static_cast<size_t>(i)];
        if (numeric) k.isNumber = TryTextToFloat(cell, 17, k.value);
        k.text = codepage::encode(UpperText(cell));
    }
    // A single row needs no sorting, but its date had to be rewritten first, so this test comes
    // after the loop.
    if (n == 1) return;
    // a strictly before b, as IsInOrder decides it.
    auto before = [&](const Key& a, const Key& b) {
        // Descending exchanges the two sides instead of negating the answer, so that equal keys
        // are not before one another in either direction.
        const Key& x = ascending ? a : b;
        const Key& y = ascending ? b : a;
        // A pair is compared as numbers only if both cells are numbers, and this can make a
        // circle: 9 is before 10 as a number, "10" before "5A" and "5A" before "9" as texts. The
        // standard sorts require a consistent order, so they cannot take this comparison.
        if (numeric && x.isNumber && y.isNumber) return x.value < y.value;
        return CompareByCharValue(x.text, y.text) < 0;
    };
    // Adjacent exchanges from the bottom up, each pass stopping where the last one's final
    // exchange was: the order does not depend on the comparison being consistent, and equal
    // keys never pass each other.
    std::vector<int> order(static_cast<size_t>(n));
    // order[i] is the old index of the row that will stand at place i; only these indices are
    // exchanged, not the cells.
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    int stop = 0;
    while (true) {
        int lastSwap = -1;
        // Keys 3, 1, 2: the first pass gives 1, 3, 2 with its final exchange at 1, the second
        // compares only places 1 and 2 and gives 1, 2, 3, and the third has nothing left to
        // compare and ends the loop.
        for (int i = n - 1; i > stop; --i) {
            int& upper = order[static_cast<size_t>(i - 1)];
            int& lower = order[static_cast<size_t>(i)];
            if (before(keys[static_cast<size_t>(lower)], keys[static_cast<size_t>(upper)])) {
                std::swap(upper, lower);
                lastSwap = i;
            }
        }
        if (lastSwap < 0) break;
        stop = lastSwap;
    }
    // The rows in their new order, moved once.
    std::vector<QString> rows(static_cast<size_t>(n) * PhaseColumnCount);
    // All rows are copied before any is written, since each target row is also the source of some
    // row.
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < PhaseColumnCount; ++c)
            rows[static_cast<size_t>(i) * PhaseColumnCount + c] = g.cell(first + i, c);
    for (int i = 0; i < n; ++i) {
        const int from = order[static_cast<size_t>(i)];
        // Column 0 travels with its row, so the ordinals may be out of sequence afterwards;
        // NumberPhaseRows puts them in order again.
        for (int c = 0; c < PhaseColumnCount; ++c)
            g.setCell(first + i, c, std::move(rows[static_cast<size_t>(from) * PhaseColumnCount + c]));
    }
}

// The names are copies of the phase descriptions, so they must be refreshed when a link, a phase
// number or a description changes. A number that no phase has gives an empty name.
void RefreshLinkNames(WorkScheduleData& schedule, int linkRow) {
    if (linkRow < 1 || linkRow >= schedule.Links.rowCount()) return;
    auto nameOf = [&](const QString& number) {
        // An empty side of a link names no phase, not a phase left without a number.
        if (!NotBlank(number)) return QString();
        int row = 0;
        return FindPhaseRow(schedule, number, row) ? schedule.Phases.cell(row, PhaseDescriptionColumn) : QString();
    };
    schedule.Links.setCell(linkRow, LinkPredecessorNameColumn,
                           nameOf(schedule.Links.cell(linkRow, LinkPredecessorColumn)));
    schedule.Links.setCell(linkRow, LinkSuccessorNameColumn, nameOf(schedule.Links.cell(linkRow, LinkSuccessorColumn)));
}

namespace {

// The first filled phase row whose number equals the text; 0 when none.
int PhaseRowOf(const WorkScheduleData& schedule, const QString& phaseNumber) {
    const int last = LastPhaseRow(schedule);
    // Numbers are compared as exact texts: "01" does not find "1". An empty number can match a
    // phase that has only a description, which is why RefreshLinkNames tests for blanks first.
    for (int r = FirstPhaseRow; r <= last; ++r)
        if (schedule.Phases.cell(r, PhaseNumberColumn) == phaseNumber && IsPhaseRowFilled(schedule, r)) return r;
    return 0;
}

}  // namespace

bool FindPhaseRow(const WorkScheduleData& schedule, const QString& phaseNumber, int& row) {
    // The grid row itself: it is the ordinal + 1 whenever the rows are numbered, and stays
    // right while column 0 holds the Gantt ordinals.
    const int found = PhaseRowOf(schedule, phaseNumber);
    if (found == 0) return false;
    // row is written only on success; on false the caller's value stays.
    row = found;
    return true;
}

// Gives what column 0 holds, not the grid row, so that column must already carry the Gantt
// ordinals. ordinal may have been overwritten when the result is false and is to be used only on
// true.
bool FindGanttOrdinal(const WorkScheduleData& schedule, const QString& phaseNumber, int& ordinal) {
    const int found = PhaseRowOf(schedule, phaseNumber);
    if (found == 0) return false;
    bool bad = false;
    ordinal = TextToInt(schedule.Phases.cell(found, PhaseOrdinalColumn), bad);
    return !bad && ordinal >= 0;
}

void InitHolidayTable(WorkScheduleData& schedule, bool withSummerClosing) {
    ClearHolidayTable(schedule);
    std::vector<std::pair<int, int>> days(std::begin(kHolidaysBeforeSummer), std::end(kHolidaysBeforeSummer));
    // The question is put only when withSummerClosing is false. The closing makes 5 + 16 + 4 = 25
    // days, its absence 10; 15 August falls within the closing and so is added only in the other
    // branch.
    if (withSummerClosing || AskYesNo(QStringLiteral("Inserire le ferie"))) {
        for (int d = 1; d <= 16; ++d) days.emplace_back(d, 8);
    } else {
        days.emplace_back(15, 8);
    }
    days.insert(days.end(), std::begin(kHolidaysAfterSummer), std::end(kHolidaysAfterSummer));
    TextGrid& g = schedule.Holidays;
    // One row more than the days, for the heading. The grid only grows here, and the second
    // clearing numbers the new rows.
    if (g.rowCount() < int(days.size()) + 1) {
        g.setRowCount(int(days.size()) + 1);
        ClearHolidayTable(schedule);
    }
    int row = 1;
    for (const auto& [day, month] : days) {
        g.setCell(row, HolidayDayColumn, IntTo2Digits(day));
        g.setCell(row, HolidayMonthColumn, IntTo2Digits(month));
        ++row;
    }
}

bool RefreshScheduleCalendar(WorkScheduleData& schedule) {
    // Handed to each conversion below. A cell that cannot be read does not stop the work, so the
    // remaining fields are still derived and the caller learns of it from the result.
    bool bad = false;
    for (int m = 0; m < 12; ++m)
        schedule.MonthlyBadWeatherDays[static_cast<size_t>(m)] =
            float(TextToFloat(schedule.BadWeather.cell(m, 1), 1, bad));
    // Stays empty while the holidays are inactive, and their cells are then not rewritten either.
    schedule.HolidayText.clear();
    if (schedule.HolidaysActive) {
        TextGrid& g = schedule.Holidays;
        const int last = LastHolidayRow(schedule);
        for (int r = 1; r <= last; ++r) {
            const QString day = IntTo2Digits(TextToInt(g.cell(r, HolidayDayColumn), bad));
            const QString month = IntTo2Digits(TextToInt(g.cell(r, HolidayMonthColumn), bad));
            g.setCell(r, HolidayDayColumn, day);
            g.setCell(r, HolidayMonthColumn, month);
            // Every entry ends with a space, the last one too: 25 and 26 December give "25/12
            // 26/12 ".
            schedule.HolidayText += day + QLatin1Char('/') + month + QLatin1Char(' ');
        }
    }
    const DateParts& s = schedule.WorksStart;
    // 0 stands for a missing or invalid start date, which is tested before packing.
    schedule.WorksStartDate = DateToText(s).isEmpty() ? 0 : PackDate(s.day, s.month, s.year);
    return bad;
}

void ResetSchedule(WorkScheduleData& schedule) {
    // InitScheduleData would reset this flag, so it is carried over.
    const bool modified = schedule.ScheduleModified;
    InitScheduleData(schedule);
    schedule.ScheduleModified = modified;
    schedule.GanttTitle = QStringLiteral("Diagramma di Gantt - ") + DisplayFileName(ScheduleFile);
    schedule.WorksStart = {TodayDay, TodayMonth, TodayYear};
    // With true the summer closing goes in without a question to the user.
    InitHolidayTable(schedule, true);
    // Comes last, because it reads the holidays and the start date set just above.
    RefreshScheduleCalendar(schedule);
}

// --- Schedule row clipboard ----------------------------------------------------------------

QString ScheduleClipboardPath() { return DataFilePath(QString::fromLatin1(ScheduleClipboardFileName)); }

QStringList PhaseClipboardLines(const TextGrid& phases, int row) {
    QStringList lines;
    lines.reserve(ClipboardLinesPerPhase);
    // Column 0 is left out: the ordinal belongs to the place in the grid, not to the phase copied.
    for (int c = 1; c <= ClipboardLinesPerPhase; ++c) lines << CleanText(phases.cell(row, c));
    return lines;
}

bool PhaseFromClipboardLines(TextGrid& phases, int row, const QStringList& lines, qsizetype first) {
    if (first < 0 || first >= lines.size()) return false;
    // Line first + c - 1 goes to column c. When the lines run out early, the remaining columns
    // keep what they had and the result is still true.
    for (int c = 1; c <= ClipboardLinesPerPhase && first + c - 1 < lines.size(); ++c)
        phases.setCell(row, c, lines.at(first + c - 1));
    return true;
}

}  // namespace quib
