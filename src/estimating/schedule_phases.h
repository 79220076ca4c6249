#pragma once
// The durations and dates of the schedule's phases: the working days of a phase from its
// amount and labour data, its end date by the working-day calendar, its bad-weather days
// from the monthly table. The phase data window shows one phase in fields (PhaseFields);
// the same computation runs without a window over a range of phases when the schedule is
// recalculated, shifted or imported.
#include "core/dates.h"
#include "estimating/schedule.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace quib {

// The calendar the dates are computed with (from RefreshScheduleCalendar).
struct ScheduleCalendar {
    QString HolidayText;
    std::array<float, 12> MonthlyBadWeatherDays{};  // January first
    qint32 WorksStartDate = 0;                       // packed; 0 when not set
};
ScheduleCalendar CalendarOf(const WorkScheduleData& schedule);

// One phase as the phase data window shows it: the texts of its number fields, its two date
// pickers and the window's check boxes.
struct PhaseFields {
    QString Phase;           // "Fase" (column 1)
    QString Description;     // "Descrizione" (2)
    QString Amount;          // "Importo lavori" (3)
    DateParts Start;         // "Data inizio" (4)
    DateParts End;           // "Data fine" (5)
    QString TotalDays;       // "Giorni totali consecutivi" (6)
    QString LabourShare;     // "% incidenza" (7)
    QString WorkingDays;     // "Giorn. lavor." (8)
    QString HourlyCost;      // "Costo orario" (9)
    QString Hours;           // "Ore" (10)
    QString Workers;         // "N. Operai" (11)
    QString HoursPerDay;     // "Ore lav.gior." (12)
    QString LabourAmount;    // labour "Importo" (13)
    QString ExtraDays;       // beside "gg aggiuntivi" (14)
    QString ExtraReason;     // "motivo" (15)
    QString BadWeatherDays;  // beside "gg maltempo" (16)

    bool AutoCompute = true;    // "Calcolo dati automatico " (stored with the schedule)
    bool BadWeatherOn = true;   // "gg maltempo" (stored with the schedule)
    bool ExtraDaysOn = false;   // "gg aggiuntivi"

    QString StartLabel = QStringLiteral("Data inizio");
    QString EndLabel = QStringLiteral("Data fine");
    // By phase column: the field is drawn in the info colour (else in the window colour).
    // Inputs turn to the info colour while they hold zero, so the user sees what is missing.
    std::array<bool, PhaseColumnCount> InfoShade = DesignShades();

    // The text field of a phase column (nullptr for 0, 4 and 5).
    QString* text(int column);
    const QString* text(int column) const;
    static std::array<bool, PhaseColumnCount> DesignShades();
};

// How a field is read and how it is written again when left: its rounding code (-1 for the
// text fields and the dates).
int PhaseFieldCode(int column);

// The last year the schedule's dates reach (its date pickers and date texts).
inline constexpr int LastScheduleYear = 9999;
// What a computation found; nothing is shown.
struct PhaseCheck {
    bool badNumber = false;  // some number did not read (it counted 0)
    QString dateProblem;     // CheckPhaseDates' message, empty when the dates are right
    // The end would fall after 31/12/9999: the computation was refused and the phase's
    // results left as they were. Empty when the phase fits the calendar.
    QString calendarProblem;
};

// The end date, total days and bad-weather days from the start date and the working days,
// and the labels of the two pickers.
void ComputePhaseEndDate(PhaseFields& phase, qint64 workingDays, const ScheduleCalendar& calendar);
// The duration: labour amount, hours, working days, end date and bad-weather days, the
// bad-weather days and the end looked for together in at most eleven passes. Without force
// nothing happens while automatic computation is off. A phase whose end would fall beyond the
// calendar keeps its results as they were (calendarProblem says so).
PhaseCheck ComputePhaseDuration(PhaseFields& phase, const ScheduleCalendar& calendar, bool forced);
// "Data iniziale successiva a quella finale", or "Data iniziale precedente a quella di
// consegna lavori" for a start before the works start; empty when the dates are right.
QString CheckPhaseDates(const PhaseFields& phase, qint32 worksStartDate);
// A field left: its text written again by its code (blank when zero), then the duration
// (not forced). An unreadable number stays as typed and counts as bad.
PhaseCheck LeavePhaseField(PhaseFields& phase, int column, const ScheduleCalendar& calendar);
// Shows what a computation found (interactive use): the calendar or date message, "Dati
// numerici errati".
void ReportPhaseCheck(const PhaseCheck& check);

// --- Rows of the phase table ----------------------------------------------------------------

enum PhaseEditMode { PhaseEditInteractive = 0, PhaseEditBatch = 1 };

// A phase row into the fields (the amount and the labour amount read with RoundSchedule, the
// share with RoundPercentages). Interactive mode gives a new phase its defaults: after the
// last filled phase, the next phase number, a start the day after its end and its hourly
// cost and workers; the first phase "01", today and one worker; the hours per day of the
// settings. An unreadable date leaves its picker as it was. False when a date did not read.
struct PhaseOpenResult {
    bool startRead = true;
    bool endRead = true;
    bool badNumber = false;
    bool datesRead() const { return startRead && endRead; }
};
PhaseOpenResult OpenPhaseRow(const WorkScheduleData& schedule, int row, PhaseEditMode mode, PhaseFields& phase);
// The fields back into the row: every text to its column, the dates as weekday date texts.
void StorePhaseRow(WorkScheduleData& schedule, int row, const PhaseFields& phase);

// The window that edits one phase: true when closed with "OK". The program installs it;
// without one, interactive editing does nothing.
using PhaseDataEditor = std::function<bool(PhaseFields&)>;
void SetPhaseDataEditor(PhaseDataEditor editor);

// Edits a phase row of Schedule: interactively in the phase data window, or as a batch step
// without a window (the schedule window refreshes its totals and buttons afterwards). Sets ScheduleModified when the row was written back. False when the start
// or end cell did not read as a date (batch mode then shows "Data inizio errata" or "Data fine
// errata"; a row without a start, or without an end while automatic computation is off, is
// left as it was). Heading rows: nothing, true.
bool EditPhaseRow(int row, PhaseEditMode mode);

// --- Ranges of phases -----------------------------------------------------------------------

struct PhaseRowSpan {
    int first = FirstPhaseRow;
    int last = FirstPhaseRow - 1;
    bool isEmpty() const { return last < first; }
};
// Rows 2 to LastPhaseRow, or the selection clamped into them.
PhaseRowSpan PhaseRowRange(const WorkScheduleData& schedule, bool all, int selectionFirst, int selectionLast);

// What a run over many phases found, shown once at its end.
struct PhaseBatchReport {
    std::vector<int> badStartRows;
    std::vector<int> badEndRows;
    std::vector<int> endBeforeStartRows;
    std::vector<int> beforeWorksStartRows;
    std::vector<int> beyondCalendarRows;  // left as they were
    bool badNumber = false;
};
// One message per kind of fault, with the row numbers ("N." of the phase table), then one
// "Dati numerici errati".
void ReportPhaseBatch(const PhaseBatchReport& report);

// The batch step of one row, its faults added to the report; false when a date did not read.
bool EditPhaseRowBatch(WorkScheduleData& schedule, int row, PhaseBatchReport& report);

// Recomputes the phases of the range in order (rows without a phase are passed over). With
// chainRows each phase starts where the one before ended; else with chainLinks the first link
// whose "Prec" is the phase names the successor that starts where it ends. Sets
// ScheduleModified; reports once (errorFlag: a bad number found before, reported with the rest).
void RecalculatePhases(bool all, int selectionFirst, int selectionLast, bool chainRows, bool chainLinks,
                       bool errorFlag);

// "Trasla": moves the start of every phase of the range by the days (consecutive days, or
// working days by the calendar), backwards for a negative count; then, with recalculate,
// RecalculatePhases over the same phases with chainLinks. Nothing when days is 0.
struct ShiftRequest {
    int days = 1;
    bool workingDays = false;  // " Giorni ": "feriali-lavorativi" (else "consecutivi")
    bool all = true;           // " Spostare l'inizio ": "di tutte le fasi"
    int selectionFirst = 0;
    int selectionLast = -1;
    bool recalculate = true;   // "Calcola giorni lavorativi"
    bool chainLinks = false;   // "Metti le fasi in successione"
};
void ShiftPhaseStarts(const ShiftRequest& request);

// "Lega tutte": the link table emptied, then each phase linked to the phase after it.
void LinkAllPhases(WorkScheduleData& schedule);
inline void LinkAllPhases() { LinkAllPhases(Schedule); }

// The pickers' remembered dates and the description list forgotten (tests).
void ResetPhaseDataState();

// --- Description list -----------------------------------------------------------------------

// The drop-down list of "Descrizione": "Allestimento Cantiere", then the non-blank names of
// the level (0 work bodies, 1 categories, 2 sub-categories) of the category names.
QStringList FillPhaseDescriptions(int level);
// The list the window shows, and the level it was filled for (-1: never).
extern QStringList PhaseDescriptionList;
extern int PhaseDescriptionListLevel;
// Loads the categories of slot 0 first when reload is set; refills the list when reload is
// set or the level differs from the one last filled.
void SetPhaseDescriptionLevel(bool reload, int level);

}  // namespace quib
