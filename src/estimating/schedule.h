#pragma once
// The work schedule in memory: four text tables (the phases, the bad-weather days of each
// month, the links between phases, the holidays) and the options stored with them. The
// schedule window shows these tables; the file routines read and write them
// (estimating/schedule_file.h) and the phase computation works on them
// (estimating/schedule_phases.h).
//
// Every value is a text cell: numbers as formatted text, dates as weekday date texts
// ("Lun 03/06/2024", WeekdayDateText).
#include "core/dates.h"
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

#include <array>

namespace quib {

// --- Phase table ---------------------------------------------------------------------------
// 17 columns, two heading rows; the phases start at grid row 2.
enum PhaseColumn {
    PhaseOrdinalColumn = 0,       // "N." "ord.": 1, 2, 3 ... (NumberPhaseRows)
    PhaseNumberColumn = 1,        // "Fase" "n.": "01", "02" ...; links name phases by it
    PhaseDescriptionColumn = 2,   // "Descrizione gruppi" "omogenei di lavorazione"
    PhaseAmountColumn = 3,        // "Importo" "lavori"
    PhaseStartColumn = 4,         // "Data" "inizio"
    PhaseEndColumn = 5,           // "Data" "fine"
    PhaseTotalDaysColumn = 6,     // "Giorni" "totali": calendar days
    PhaseLabourShareColumn = 7,   // "  %" "manod."
    PhaseWorkingDaysColumn = 8,   // "Giorni" "utili"
    PhaseHourlyCostColumn = 9,    // "Costo h" "manodop."
    PhaseHoursColumn = 10,        // "Ore" "lav."
    PhaseWorkersColumn = 11,      // "N." "operai"
    PhaseHoursPerDayColumn = 12,  // "Ore lav." "giornal."
    PhaseLabourAmountColumn = 13, // "Importo" "manodopera"
    PhaseExtraDaysColumn = 14,    // "Giorni" "aggiuntivi"
    PhaseExtraReasonColumn = 15,  // "Motivo" "dei giorni aggiuntivi"
    PhaseBadWeatherColumn = 16,   // "Giorni" "maltempo"
};
inline constexpr int PhaseColumnCount = 17;
inline constexpr int FirstPhaseRow = 2;
inline constexpr int PhaseGridStartRows = 101;  // 99 phase rows

// Bad-weather table: 12 rows (January to December), column 0 the month name, column 1 the
// bad-weather days of the whole month. No heading row.
inline constexpr int BadWeatherRowCount = 12;
inline constexpr int BadWeatherColumnCount = 2;

// Link table: one heading row; columns 0 and 1 the descriptions of the phases named by the
// phase numbers of columns 2 ("Prec") and 3 ("Suc").
enum LinkColumn { LinkPredecessorNameColumn = 0, LinkSuccessorNameColumn = 1, LinkPredecessorColumn = 2,
                  LinkSuccessorColumn = 3 };
inline constexpr int LinkColumnCount = 4;
inline constexpr int LinkGridStartRows = 10;

// Holiday table: one heading row; column 0 the row number, 1 the day, 2 the month.
enum HolidayColumn { HolidayNumberColumn = 0, HolidayDayColumn = 1, HolidayMonthColumn = 2 };
inline constexpr int HolidayColumnCount = 3;
inline constexpr int HolidayGridStartRows = 51;

// The options of the schedule window stored with the schedule.
enum PhaseDescriptionLevel { DescribeByWorkBodies = 0, DescribeByCategories = 1, DescribeBySubCategories = 2 };
enum GanttLabelChoice { GanttLabelPhases = 0, GanttLabelFullDescriptions = 1, GanttLabelShortDescriptions = 2 };

struct WorkScheduleData {
    TextGrid Phases;
    TextGrid BadWeather;
    TextGrid Links;
    TextGrid Holidays;

    // A text carried from file to file unchanged and never shown.
    QString CarriedText;
    // "Inizio lavori": the date picker's date.
    DateParts WorksStart;
    int DescriptionLevel = DescribeBySubCategories;  // " Associa alle fasi "
    int GanttLabel = GanttLabelFullDescriptions;     // " Utilizzare nel grafico: "
    int MaxLabelLength = 24;
    bool AutoCompute = true;      // "Calcolo dati automatico " of the phase data window
    bool BadWeatherDaysOn = true; // "gg maltempo" of the phase data window
    QString GanttTitle;           // "Titolo" on the "Preferenze" page
    bool HolidaysActive = true;   // "Attiva " of the holiday table
    bool LinksActive = true;      // "Attiva " of the link table
    QStringList Notes;            // the "Note" page

    // Unsaved changes.
    bool ScheduleModified = false;

    // What the dates are computed with, brought up to date by RefreshScheduleCalendar:
    // "dd/mm " for each holiday while the holiday table is active, the bad-weather days of
    // each month (January first) and the packed works start date.
    QString HolidayText;
    std::array<float, 12> MonthlyBadWeatherDays{};
    qint32 WorksStartDate = 0;
};

// The one schedule, the one the schedule window shows.
extern WorkScheduleData Schedule;

// The grids at their opening sizes with their headings and nothing else; the options at
// their defaults.
void InitScheduleData(WorkScheduleData& schedule);
// The two heading rows of the phase table, the month names of the bad-weather table and
// the headings of the link and holiday tables.
void SetScheduleHeadings(WorkScheduleData& schedule);

// Columns 1 to 16 of every phase row emptied.
void ClearPhaseTable(WorkScheduleData& schedule);
// The bad-weather days of every month emptied.
void ClearBadWeatherTable(WorkScheduleData& schedule);
// Every cell of the link rows emptied.
void ClearLinkTable(WorkScheduleData& schedule);
// Day and month of every holiday row emptied, column 0 numbered 1, 2, 3 ...
void ClearHolidayTable(WorkScheduleData& schedule);

// A phase row is filled when its phase number or its description is not blank.
bool IsPhaseRowFilled(const WorkScheduleData& schedule, int row);
// The grid row of the last filled phase; 1 when no phase is filled.
int LastPhaseRow(const WorkScheduleData& schedule);
// The last link row whose "Prec" or "Suc" is not blank; 0 when none.
int LastLinkRow(const WorkScheduleData& schedule);
// The last holiday row whose day or month is not blank; 0 when none.
int LastHolidayRow(const WorkScheduleData& schedule);
// Column 0 of every phase row of the grid: its ordinal (grid row - 1).
void NumberPhaseRows(WorkScheduleData& schedule);

// Sorts the phase rows 2 to LastPhaseRow by a column (whole rows move; equal keys keep their
// order). The date columns 4 and 5 compare as dates, an unreadable or blank date as the
// earliest, and are written back as weekday date texts (blank when there is no date); the
// columns 3, 6 to 14 and 16 compare as numbers where both cells are numbers; the others, and
// numbers against texts, as upper-case texts.
void SortPhaseRows(WorkScheduleData& schedule, int column, bool ascending);
// Whether the phase column holds numbers (3, 6 to 14, 16).
bool IsNumericPhaseColumn(int column);

// Columns 0 and 1 of a link row: the descriptions of the first filled phases whose numbers
// equal "Prec" and "Suc" exactly; blank when none.
void RefreshLinkNames(WorkScheduleData& schedule, int linkRow);
// The grid row of the first filled phase whose number equals the text exactly.
bool FindPhaseRow(const WorkScheduleData& schedule, const QString& phaseNumber, int& row);
// The column-0 value of that phase; true when it is 0 or more.
bool FindGanttOrdinal(const WorkScheduleData& schedule, const QString& phaseNumber, int& ordinal);

// ClearHolidayTable, then the national holidays as two-digit day and month: 1/1, 6/1,
// 25/4, 1/5, 2/6; 1/8 to 16/8 when withSummerClosing or the user answers Si to "Inserire le
// ferie", else 15/8 alone; then 1/11, 8/12, 25/12, 26/12.
void InitHolidayTable(WorkScheduleData& schedule, bool withSummerClosing);
// Brings HolidayText, MonthlyBadWeatherDays and WorksStartDate up to date; while the holiday
// table is active its day and month cells up to LastHolidayRow are rewritten as two-digit
// texts. True when some number did not read (it counts 0).
bool RefreshScheduleCalendar(WorkScheduleData& schedule);

// A new schedule: the options at their defaults (the Gantt title after ScheduleFile, the
// works start today), no phases, links, bad-weather days or notes, the default holidays
// with the summer closing.
void ResetSchedule(WorkScheduleData& schedule);

// The global schedule.
inline void ResetSchedule() { ResetSchedule(Schedule); }
inline bool RefreshScheduleCalendar() { return RefreshScheduleCalendar(Schedule); }
inline int LastPhaseRow() { return LastPhaseRow(Schedule); }
inline int LastLinkRow() { return LastLinkRow(Schedule); }
inline int LastHolidayRow() { return LastHolidayRow(Schedule); }
inline void NumberPhaseRows() { NumberPhaseRows(Schedule); }
inline void SortPhaseRows(int column, bool ascending) { SortPhaseRows(Schedule, column, ascending); }
inline void RefreshLinkNames(int linkRow) { RefreshLinkNames(Schedule, linkRow); }
inline bool FindPhaseRow(const QString& phaseNumber, int& row) { return FindPhaseRow(Schedule, phaseNumber, row); }
inline bool FindGanttOrdinal(const QString& phaseNumber, int& ordinal) {
    return FindGanttOrdinal(Schedule, phaseNumber, ordinal);
}
inline void InitHolidayTable(bool withSummerClosing) { InitHolidayTable(Schedule, withSummerClosing); }

// --- Schedule row clipboard ----------------------------------------------------------------
// "AppCrono.tmp" of the data folder: for each copied phase row its columns 1 to 16, one line
// each, cleaned; rows follow one another without separators.
inline constexpr char ScheduleClipboardFileName[] = "AppCrono.tmp";
inline constexpr int ClipboardLinesPerPhase = 16;
QString ScheduleClipboardPath();
// The 16 lines of one phase row.
QStringList PhaseClipboardLines(const TextGrid& phases, int row);
// Columns 1 to 16 of the row from lines[first] on; lines beyond the list leave their cells
// as they are. False when not one line was there.
bool PhaseFromClipboardLines(TextGrid& phases, int row, const QStringList& lines, qsizetype first);

}  // namespace quib
