/*
 * Computes a phase's labour, hours, working days and end date from its text fields, and carries
 * phases between the schedule's table and PhaseFields. A row passes through OpenPhaseRow,
 * ComputePhaseDuration and StorePhaseRow, whether the user edits it in the installed editor or a
 * batch runs over a span of rows. Both paths call RefreshScheduleCalendar before CalendarOf
 * gathers the holidays and bad-weather days for the computation. Batches collect their problems in
 * a PhaseBatchReport, to be shown together at the end. The description list and the pickers' dates
 * outlast a single phase, until ResetPhaseDataState.
 */
#include "estimating/schedule_phases.h"

#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/categories.h"

#include <algorithm>
#include <cmath>

namespace quib {

QStringList PhaseDescriptionList;
// The level the list was filled for, -1 when it is not filled. Whoever clears the list must also
// set this back, or SetPhaseDescriptionLevel takes the empty list as current.
int PhaseDescriptionListLevel = -1;

namespace {

// Empty until SetPhaseDataEditor installs one; without it an interactive EditPhaseRow does nothing
// and returns true.
PhaseDataEditor Editor;

// The text doubles as the kind of problem: AddDateProblem compares against it, so CheckPhaseDates
// must return this very constant.
const QString EndBeforeStartMessage = QStringLiteral("Data iniziale successiva a quella finale");
const QString BeforeWorksStartMessage = QStringLiteral("Data iniziale precedente a quella di consegna lavori");
const QString BeyondCalendarMessage =
    QStringLiteral("La data fine supererebbe il 31/12/") + QString::number(LastScheduleYear) +
    QStringLiteral(": troppi giorni lavorativi, fase non calcolata");

// Beyond any calendar: the working days of a phase are kept within it.
constexpr double kMaxWorkingDays = 1e9;

// The pickers of the phase data window keep their dates from one phase to the next.
DateParts PickerStart;
DateParts PickerEnd;
// False until the first interactive edit, which then sets both pickers to today.
bool PickersSet = false;

// The text read by the code and written again (blank when zero); unchanged when it does
// not read.
QString Normalized(const QString& text, int code, bool& bad) {
    double value = 0;
    if (!TryTextToFloat(text, code, value)) {
        // The flag is set but not cleared here, so one flag can gather the result of several
        // fields.
        bad = true;
        return text;
    }
    return FormatNumber(code, true, value);
}

// On failure date keeps its value. OpenPhaseRow relies on this: a row whose date does not read
// leaves in the phase the date the caller put there.
bool ReadDate(const QString& text, DateParts& date) {
    if (IsBlank(text)) return false;
    const DateParts d = ParseDate(text);
    if (DateToText(d).isEmpty()) return false;
    date = d;
    return true;
}

// Gives 0 for a date that cannot be written, which CheckPhaseDates treats as no date; the other
// values are compared as plain numbers there.
qint32 Packed(const DateParts& d) { return DateToText(d).isEmpty() ? 0 : PackDate(d.day, d.month, d.year); }

double MonthBadWeatherDays(const ScheduleCalendar& calendar, int month) {
    return month >= 1 && month <= 12 ? double(calendar.MonthlyBadWeatherDays[static_cast<size_t>(month - 1)]) : 0.0;
}

QString DateLabel(const QString& caption, const DateParts& d) {
    return caption + QStringLiteral(" (") + WeekdayLabel(d.day, d.month, d.year) + QLatin1Char(')');
}

// Takes the list by value because it sorts it. A row can be reported twice, for instance by a
// shift and by the recalculation after it, so {5, 3, 5} reads ", righe 3, 5". Beyond 20 rows the
// text ends in dots.
QString RowNumbers(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    constexpr size_t kShown = 20;
    QString text = rows.size() == 1 ? QStringLiteral(", riga ") : QStringLiteral(", righe ");
    for (size_t i = 0; i < rows.size() && i < kShown; ++i) {
        if (i > 0) text += QStringLiteral(", ");
        text += QString::number(rows[i]);
    }
    if (rows.size() > kShown) text += QStringLiteral(" ...");
    return text;
}

// Any text other than the end-before-start message counts as a start before the works start, so a
// new kind of date problem needs its own branch here. The reports number the rows from row - 1.
void AddDateProblem(PhaseBatchReport& report, const QString& problem, int row) {
    if (problem == EndBeforeStartMessage)
        report.endBeforeStartRows.push_back(row - 1);
    else if (!problem.isEmpty())
        report.beforeWorksStartRows.push_back(row - 1);
}

// The batch step of one row: true when the row was computed and written back. datesRead
// (when given) says whether both dates read.
bool RecomputeRow(WorkScheduleData& schedule, int row, const ScheduleCalendar& calendar, PhaseBatchReport& report,
                  bool* datesRead = nullptr) {
    // A row outside the table counts as done, and datesRead keeps whatever value the caller gave
    // it.
    if (row < FirstPhaseRow || row >= schedule.Phases.rowCount()) return true;
    PhaseFields phase;
    const PhaseOpenResult opened = OpenPhaseRow(schedule, row, PhaseEditBatch, phase);
    report.badNumber |= opened.badNumber;
    if (datesRead) *datesRead = opened.datesRead();
    if (!opened.startRead) report.badStartRows.push_back(row - 1);
    if (!opened.endRead) report.badEndRows.push_back(row - 1);
    // Without a start there is nothing to compute from, and without an end nothing to write
    // back unless it is computed: the row then stays as it is.
    if (!opened.startRead || (!opened.endRead && !schedule.AutoCompute)) return false;
    phase.AutoCompute = schedule.AutoCompute;
    phase.BadWeatherOn = schedule.BadWeatherDaysOn;
    // With AutoCompute off this returns at once with an empty check, and the row is written back
    // with just its texts and dates normalized.
    const PhaseCheck check = ComputePhaseDuration(phase, calendar, false);
    report.badNumber |= check.badNumber;
    if (!check.calendarProblem.isEmpty()) {
        report.beyondCalendarRows.push_back(row - 1);
        return false;
    }
    // Unlike a calendar problem, a date problem does not stop the row: it is reported and the
    // computed values are still stored.
    AddDateProblem(report, check.dateProblem, row);
    schedule.ScheduleModified = true;
    StorePhaseRow(schedule, row, phase);
    return true;
}

// The phases of the span in order; rows without a phase are passed over, and a phase left as
// it was passes nothing on to the next.
void RecalculateSpan(WorkScheduleData& schedule, PhaseRowSpan span, bool chainRows, bool chainLinks,
                     PhaseBatchReport& report) {
    report.badNumber |= RefreshScheduleCalendar(schedule);
    const ScheduleCalendar calendar = CalendarOf(schedule);
    TextGrid& g = schedule.Phases;
    int previous = 0;  // the phase before, when it was computed
    for (int r = span.first; r <= span.last; ++r) {
        if (!IsPhaseRowFilled(schedule, r)) continue;
        // The start has to be in the cell before RecomputeRow, which reads it from there, and the
        // previous row must already hold its new end.
        if (chainRows && previous > 0) g.setCell(r, PhaseStartColumn, g.cell(previous, PhaseEndColumn));
        const bool computed = RecomputeRow(schedule, r, calendar, report);
        previous = computed ? r : 0;
        // Chaining by rows takes precedence over the links, and the last row of the span hands its
        // end to no successor.
        if (!computed || chainRows || !chainLinks || r == span.last) continue;
        const QString number = g.cell(r, PhaseNumberColumn);
        for (int k = 1; k < schedule.Links.rowCount(); ++k) {
            // The search stops at the first link that starts from this phase. A successor further
            // down the span is computed from its new start when the loop gets there.
            if (schedule.Links.cell(k, LinkPredecessorColumn) != number) continue;
            int successor = 0;
            if (FindPhaseRow(schedule, schedule.Links.cell(k, LinkSuccessorColumn), successor))
                g.setCell(successor, PhaseStartColumn, g.cell(r, PhaseEndColumn));
            break;
        }
    }
}

}  // namespace

ScheduleCalendar CalendarOf(const WorkScheduleData& schedule) {
    ScheduleCalendar calendar;
    calendar.HolidayText = schedule.HolidayText;
    calendar.MonthlyBadWeatherDays = schedule.MonthlyBadWeatherDays;
    calendar.WorksStartDate = schedule.WorksStartDate;
    return calendar;
}

// --- Fields ---------------------------------------------------------------------------------

QString* PhaseFields::text(int column) {
    // The const overload holds the one mapping from column to field. Casting const away is sound
    // because this object was reached as non-const.
    return const_cast<QString*>(static_cast<const PhaseFields*>(this)->text(column));
}

// The start and end columns give a null pointer, since those dates live in Start and End.
// StorePhaseRow and LeavePhaseField test for it.
const QString* PhaseFields::text(int column) const {
    switch (column) {
    case PhaseNumberColumn: return &Phase;
    case PhaseDescriptionColumn: return &Description;
    case PhaseAmountColumn: return &Amount;
    case PhaseTotalDaysColumn: return &TotalDays;
    case PhaseLabourShareColumn: return &LabourShare;
    case PhaseWorkingDaysColumn: return &WorkingDays;
    case PhaseHourlyCostColumn: return &HourlyCost;
    case PhaseHoursColumn: return &Hours;
    case PhaseWorkersColumn: return &Workers;
    case PhaseHoursPerDayColumn: return &HoursPerDay;
    case PhaseLabourAmountColumn: return &LabourAmount;
    case PhaseExtraDaysColumn: return &ExtraDays;
    case PhaseExtraReasonColumn: return &ExtraReason;
    case PhaseBadWeatherColumn: return &BadWeatherDays;
    default: return nullptr;
    }
}

std::array<bool, PhaseColumnCount> PhaseFields::DesignShades() {
    std::array<bool, PhaseColumnCount> shades{};
    for (int c : {PhaseEndColumn, PhaseTotalDaysColumn, PhaseWorkingDaysColumn, PhaseHoursColumn,
                  PhaseHoursPerDayColumn, PhaseLabourAmountColumn, PhaseExtraDaysColumn, PhaseExtraReasonColumn,
                  PhaseBadWeatherColumn})
        shades[static_cast<size_t>(c)] = true;
    return shades;
}

// The code a column is read and written with; -1 marks one that holds no number, which
// LeavePhaseField leaves alone. The codes match those ComputePhaseDuration reads with, so a text
// normalized on leaving a field is read back the same way.
int PhaseFieldCode(int column) {
    switch (column) {
    case PhaseAmountColumn:
    case PhaseLabourAmountColumn: return Settings.RoundSchedule;
    case PhaseLabourShareColumn:
    case PhaseWorkersColumn: return Settings.RoundPercentages;
    case PhaseHourlyCostColumn: return Settings.RoundBillPrices;
    case PhaseHoursColumn:
    case PhaseHoursPerDayColumn: return Settings.RoundHours;
    case PhaseTotalDaysColumn:
    case PhaseWorkingDaysColumn:
    case PhaseExtraDaysColumn:
    case PhaseBadWeatherColumn: return 1;
    default: return -1;
    }
}

// --- Computation ----------------------------------------------------------------------------

void ComputePhaseEndDate(PhaseFields& phase, qint64 workingDays, const ScheduleCalendar& calendar) {
    const DateParts start = phase.Start;
    phase.StartLabel = DateLabel(QStringLiteral("Data inizio"), start);
    DateParts end = start;
    // AddWorkingDays moves end in place, and its result becomes the total days. The start is safe
    // because end is its own copy.
    const qint64 days = AddWorkingDays(end.day, end.month, end.year, workingDays, calendar.HolidayText);
    phase.TotalDays = FormatNumber(1, true, double(days));
    phase.End = end;
    phase.EndLabel = DateLabel(QStringLiteral("Data fine"), end);

    if (!phase.BadWeatherOn) {
        // Blanked so that no figure from an earlier computation with the option on stays in the
        // row.
        phase.BadWeatherDays.clear();
        return;
    }
    double badDays = 0;
    if (start.month == end.month && start.year == end.year) {
        // Each month's figure is weighted by what MonthsBetween gives for the part of the month
        // the phase covers.
        badDays = MonthBadWeatherDays(calendar, start.month) * MonthsBetween(start, end);
    } else {
        const DateParts startMonthEnd{DaysInMonth(start.month, start.year), start.month, start.year};
        badDays = MonthBadWeatherDays(calendar, start.month) * MonthsBetween(start, startMonthEnd);
        // Every month after the start month and before the end month, whole; whole years at
        // once, so a span of many years takes no longer than one.
        qint64 month = qint64(start.year) * 12 + start.month;  // the month after the start's, from 0
        // Months are numbered year * 12 + month - 1, so a remainder of 0 is January. From November
        // 2024 to March 2027 the first loop adds December 2024, the middle step the whole years
        // 2025 and 2026, and the last loop January and February 2027. March is added below for its
        // covered part only.
        const qint64 endMonth = qint64(end.year) * 12 + (end.month - 1);
        auto add = [&](qint64 m) { badDays += MonthBadWeatherDays(calendar, int(m % 12) + 1); };
        for (; month < endMonth && month % 12 != 0; ++month) add(month);
        if (month < endMonth) {
            double yearDays = 0;
            for (int m = 1; m <= 12; ++m) yearDays += MonthBadWeatherDays(calendar, m);
            const qint64 years = (endMonth - month) / 12;
            badDays += double(years) * yearDays;
            month += years * 12;
        }
        for (; month < endMonth; ++month) add(month);
        badDays += MonthBadWeatherDays(calendar, end.month) * MonthsBetween({1, end.month, end.year}, end);
    }
    phase.BadWeatherDays = FormatNumber(1, true, badDays);
}

// Each step feeds the next: amount and share give the labour, labour and hourly cost the hours,
// hours and crew the days. An amount of 10000 at 30 percent is 3000 of labour, at 25 an hour 120
// hours, and for 3 workers at 8 hours 5 days. Where a step comes out zero the typed figure is used
// instead, so the user can enter the data at any stage.
PhaseCheck ComputePhaseDuration(PhaseFields& phase, const ScheduleCalendar& calendar, bool forced) {
    PhaseCheck check;
    // forced computes even when AutoCompute is off; otherwise the phase stays untouched and the
    // check is empty.
    if (!forced && !phase.AutoCompute) return check;
    // What the calendar cannot hold is refused whole: the phase stays as it was.
    const PhaseFields before = phase;
    bool& bad = check.badNumber;
    auto shade = [&](int column, double value) { phase.InfoShade[static_cast<size_t>(column)] = IsZero(value); };

    const double amount = TextToFloat(phase.Amount, Settings.RoundSchedule, bad);
    const double share = TextToFloat(phase.LabourShare, Settings.RoundPercentages, bad);
    shade(PhaseAmountColumn, amount);
    shade(PhaseLabourShareColumn, share);

    const double computedLabour = amount * share / 100;
    double labour = computedLabour;
    // Only the text is rounded. The variable goes on unrounded into the hours, and the computed
    // hours into the days, so rounding does not pile up.
    if (IsNonZero(labour))
        phase.LabourAmount = RoundAndFormat(labour, Settings.RoundSchedule, true);
    else
        labour = TextToFloat(phase.LabourAmount, Settings.RoundSchedule, bad);
    // The shade goes by the product of amount and share, not by a typed labour amount, which
    // therefore appears in a shaded field.
    shade(PhaseLabourAmountColumn, computedLabour);

    const double cost = TextToFloat(phase.HourlyCost, Settings.RoundBillPrices, bad);
    double hours = SafeDiv(labour, cost);
    if (IsNonZero(hours))
        phase.Hours = RoundAndFormat(hours, Settings.RoundHours, true);
    else
        hours = TextToFloat(phase.Hours, Settings.RoundHours, bad);
    shade(PhaseHoursColumn, hours);

    const double workers = TextToFloat(phase.Workers, Settings.RoundPercentages, bad);
    const double hoursPerDay = TextToFloat(phase.HoursPerDay, Settings.RoundHours, bad);

    // The bad-weather days depend on the span and the span on the days: look for the point
    // where they agree.
    qint64 workingDays = 0;
    // Every pass reads the bad-weather days the pass before wrote through ComputePhaseEndDate; the
    // first starts from the value in the phase. The loop ends when the text repeats, and after
    // eleven passes at the latest, since the two figures may keep alternating.
    int pass = 0;
    while (true) {
        const QString badWeatherBefore = phase.BadWeatherDays;
        const double badWeather = phase.BadWeatherOn ? TextToFloat(phase.BadWeatherDays, 1, bad) : 0.0;
        const double extra = TextToFloat(phase.ExtraDays, 1, bad);
        // Any fraction of a day above 0.009 counts as a whole day.
        double days = SafeDiv(hours, workers * hoursPerDay) + 0.491 + badWeather + extra;
        // 5.2 days plus 0.491 rounds to 6, while 5.005 gives 5.496 and rounds to 5. A result that
        // is not finite becomes 0, and the clamp comes before the conversion, because an
        // out-of-range double has no defined integer value.
        days = std::isfinite(days) ? std::clamp(std::nearbyint(days), -kMaxWorkingDays, kMaxWorkingDays) : 0.0;
        workingDays = qint64(days);
        // Nothing to compute from, so the typed working days stand. Setting pass to 100 makes this
        // the last round, as another could not change them.
        if (workingDays == 0) {
            workingDays = TextToInt(phase.WorkingDays, bad);
            // For this column the shade tells a computed figure, true, from a typed one, false.
            phase.InfoShade[PhaseWorkingDaysColumn] = false;
            pass = 100;
        } else {
            phase.InfoShade[PhaseWorkingDaysColumn] = true;
        }
        ComputePhaseEndDate(phase, workingDays, calendar);
        // The labour, hours and labels may already have been rewritten, so the whole phase is put
        // back. The check still carries any bad number found on the way.
        if (phase.End.year > LastScheduleYear) {
            phase = before;
            check.calendarProblem = BeyondCalendarMessage;
            return check;
        }
        ++pass;
        if (phase.BadWeatherDays == badWeatherBefore || pass > 10 || !phase.BadWeatherOn) break;
    }
    phase.WorkingDays = FormatNumber(1, true, double(workingDays));
    check.dateProblem = CheckPhaseDates(phase, calendar.WorksStartDate);
    return check;
}

// Returns one problem at most, the end before the start first. An end that cannot be written packs
// to 0 and so falls before any valid start. A works start of 0 switches the second test off; it
// must be packed in the same way as the phase dates.
QString CheckPhaseDates(const PhaseFields& phase, qint32 worksStartDate) {
    const qint32 start = Packed(phase.Start);
    const qint32 end = Packed(phase.End);
    if (end < start) return EndBeforeStartMessage;
    if (start > 0 && worksStartDate > 0 && start < worksStartDate) return BeforeWorksStartMessage;
    return QString();
}

PhaseCheck LeavePhaseField(PhaseFields& phase, int column, const ScheduleCalendar& calendar) {
    const int code = PhaseFieldCode(column);
    QString* text = phase.text(column);
    // Text columns return an empty check, without recomputing the phase.
    if (code < 0 || !text) return PhaseCheck();
    bool bad = false;
    *text = Normalized(*text, code, bad);
    PhaseCheck check = ComputePhaseDuration(phase, calendar, false);
    check.badNumber |= bad;
    return check;
}

void ReportPhaseCheck(const PhaseCheck& check) {
    if (!check.calendarProblem.isEmpty()) ErrorBox(check.calendarProblem);
    if (!check.dateProblem.isEmpty()) ErrorBox(check.dateProblem);
    ReportBadNumber(check.badNumber, QString());
}

// --- Rows -----------------------------------------------------------------------------------

PhaseOpenResult OpenPhaseRow(const WorkScheduleData& schedule, int row, PhaseEditMode mode, PhaseFields& phase) {
    // Fills the texts and dates only. AutoCompute, BadWeatherOn and ExtraDaysOn are left to the
    // caller, which must set the first two before computing.
    PhaseOpenResult result;
    const TextGrid& g = schedule.Phases;
    auto cell = [&](int column) { return g.cell(row, column); };
    // The amounts keep their decimals: a phase confirmed unchanged stays as it was.
    phase.Amount = Normalized(cell(PhaseAmountColumn), Settings.RoundSchedule, result.badNumber);
    phase.Description = cell(PhaseDescriptionColumn);
    phase.Phase = cell(PhaseNumberColumn);
    phase.TotalDays = cell(PhaseTotalDaysColumn);
    phase.LabourShare = Normalized(cell(PhaseLabourShareColumn), Settings.RoundPercentages, result.badNumber);
    phase.WorkingDays = cell(PhaseWorkingDaysColumn);
    phase.HourlyCost = cell(PhaseHourlyCostColumn);
    phase.Hours = cell(PhaseHoursColumn);
    phase.Workers = cell(PhaseWorkersColumn);
    phase.HoursPerDay = cell(PhaseHoursPerDayColumn);
    phase.LabourAmount = Normalized(cell(PhaseLabourAmountColumn), Settings.RoundSchedule, result.badNumber);
    phase.ExtraDays = cell(PhaseExtraDaysColumn);
    phase.ExtraReason = cell(PhaseExtraReasonColumn);
    phase.BadWeatherDays = cell(PhaseBadWeatherColumn);
    QString startText = cell(PhaseStartColumn);
    QString endText = cell(PhaseEndColumn);

    // A row with none of these is a new phase.
    static constexpr int kNewPhaseColumns[] = {PhaseNumberColumn,      PhaseDescriptionColumn, PhaseWorkersColumn,
                                               PhaseHoursPerDayColumn, PhaseStartColumn,       PhaseEndColumn,
                                               PhaseHourlyCostColumn};
    // A batch does not treat a row as new, so an empty one is not filled with defaults there; its
    // blank dates count as unread.
    const bool newPhase = mode == PhaseEditInteractive &&
                          std::all_of(std::begin(kNewPhaseColumns), std::end(kNewPhaseColumns),
                                      [&](int column) { return IsBlank(cell(column)); });
    if (newPhase) {
        const QString today = WeekdayDateText(TodayDay, TodayMonth, TodayYear);
        endText = today;
        const int last = LastPhaseRow(schedule);
        // A new phase continues from the last one: after "07" it becomes "08", dated from the last
        // end, with the same hourly cost and workers. The first phase of a schedule gets "01",
        // today and one worker.
        if (row > FirstPhaseRow && last >= FirstPhaseRow) {
            phase.Phase = IntToText2(TextToIntOrZero(g.cell(last, PhaseNumberColumn)) + 1);
            const QString lastEnd = g.cell(last, PhaseEndColumn);
            // If the last phase has no end, the start text stays blank, startRead comes out false
            // and phase.Start keeps the caller's date.
            if (NotBlank(lastEnd)) {
                startText = AddToDateText(lastEnd, QStringLiteral("1"), 0);
                endText = startText;
            }
            phase.HourlyCost = g.cell(last, PhaseHourlyCostColumn);
            phase.Workers = g.cell(last, PhaseWorkersColumn);
        } else {
            phase.Phase = QStringLiteral("01");
            startText = today;
            phase.Workers = QStringLiteral("1");
        }
        phase.HoursPerDay = FormatNumber(Settings.RoundHours, true, HoursPerDay);
    }
    result.startRead = ReadDate(startText, phase.Start);
    result.endRead = ReadDate(endText, phase.End);
    return result;
}

// Does not mark the schedule as modified; RecomputeRow and EditPhaseRow do so themselves.
void StorePhaseRow(WorkScheduleData& schedule, int row, const PhaseFields& phase) {
    TextGrid& g = schedule.Phases;
    for (int c = PhaseNumberColumn; c < PhaseColumnCount; ++c)
        if (const QString* text = phase.text(c)) g.setCell(row, c, *text);
    g.setCell(row, PhaseStartColumn, WeekdayDateText(phase.Start.day, phase.Start.month, phase.Start.year));
    g.setCell(row, PhaseEndColumn, WeekdayDateText(phase.End.day, phase.End.month, phase.End.year));
}

// The next interactive edit then starts its pickers from today, and the next
// SetPhaseDescriptionLevel fills the list again.
void ResetPhaseDataState() {
    PickersSet = false;
    PhaseDescriptionList.clear();
    PhaseDescriptionListLevel = -1;
}

void SetPhaseDataEditor(PhaseDataEditor editor) { Editor = std::move(editor); }

// The result says whether both dates of the row were read, not whether the user confirmed. A row
// outside the table gives true.
bool EditPhaseRow(int row, PhaseEditMode mode) {
    WorkScheduleData& schedule = Schedule;
    if (row < FirstPhaseRow || row >= schedule.Phases.rowCount()) return true;
    if (mode == PhaseEditBatch) {
        PhaseBatchReport report;
        report.badNumber = RefreshScheduleCalendar(schedule);
        bool read = true;
        RecomputeRow(schedule, row, CalendarOf(schedule), report, &read);
        ReportPhaseBatch(report);
        return read;
    }
    if (!Editor) return true;

    PhaseFields phase;
    if (!PickersSet) {
        PickerStart = PickerEnd = {TodayDay, TodayMonth, TodayYear};
        PickersSet = true;
    }
    // Set before the row is opened, so that a date the row lacks shows the picker's last one.
    phase.Start = PickerStart;
    phase.End = PickerEnd;
    const PhaseOpenResult opened = OpenPhaseRow(schedule, row, PhaseEditInteractive, phase);
    const bool calendarBad = RefreshScheduleCalendar(schedule);
    SetPhaseDescriptionLevel(false, schedule.DescriptionLevel);
    phase.AutoCompute = schedule.AutoCompute;
    phase.BadWeatherOn = schedule.BadWeatherDaysOn;

    // Computed before the window opens, so it shows figures that agree with the current calendar
    // and options, and problems already in the row are reported first.
    PhaseCheck check = ComputePhaseDuration(phase, CalendarOf(schedule), false);
    check.badNumber |= opened.badNumber || calendarBad;
    ReportPhaseCheck(check);
    phase.ExtraDaysOn = NotBlank(phase.ExtraDays);
    const bool confirmed = Editor(phase);

    // The two check boxes are the schedule's options, whichever way the window closed; the
    // file stores them.
    if (schedule.AutoCompute != phase.AutoCompute || schedule.BadWeatherDaysOn != phase.BadWeatherOn)
        schedule.ScheduleModified = true;
    schedule.AutoCompute = phase.AutoCompute;
    schedule.BadWeatherDaysOn = phase.BadWeatherOn;
    // The pickers keep the dates after a cancel too; only the row itself waits for the
    // confirmation.
    PickerStart = phase.Start;
    PickerEnd = phase.End;
    if (confirmed) {
        schedule.ScheduleModified = true;
        StorePhaseRow(schedule, row, phase);
    }
    return opened.datesRead();
}

// --- Ranges ---------------------------------------------------------------------------------

PhaseRowSpan PhaseRowRange(const WorkScheduleData& schedule, bool all, int selectionFirst, int selectionLast) {
    // The selection may run upwards, so its ends are put in order and then cut to the phase rows:
    // with phases in rows 2 to 7, a selection from 9 to 4 gives 4 to 7. A selection wholly outside
    // gives first greater than last, and the callers' loops do not run.
    PhaseRowSpan span;
    span.first = FirstPhaseRow;
    span.last = LastPhaseRow(schedule);
    if (!all) {
        span.first = std::max(span.first, std::min(selectionFirst, selectionLast));
        span.last = std::min(span.last, std::max(selectionFirst, selectionLast));
    }
    return span;
}

// One box for each kind of problem, with all its rows in one text, so a long batch does not bring
// up a box per row.
void ReportPhaseBatch(const PhaseBatchReport& report) {
    const std::pair<const std::vector<int>*, QString> kinds[] = {
        {&report.badStartRows, QStringLiteral("Data inizio errata")},
        {&report.badEndRows, QStringLiteral("Data fine errata")},
        {&report.endBeforeStartRows, EndBeforeStartMessage},
        {&report.beforeWorksStartRows, BeforeWorksStartMessage},
        {&report.beyondCalendarRows, BeyondCalendarMessage},
    };
    for (const auto& [rows, message] : kinds)
        if (!rows->empty()) ErrorBox(message + RowNumbers(*rows));
    ReportBadNumber(report.badNumber, QString());
}

// Shows nothing: the problems go into the caller's report, which the caller passes to
// ReportPhaseBatch after its last row. The result says whether both dates were read.
bool EditPhaseRowBatch(WorkScheduleData& schedule, int row, PhaseBatchReport& report) {
    report.badNumber |= RefreshScheduleCalendar(schedule);
    bool read = true;
    RecomputeRow(schedule, row, CalendarOf(schedule), report, &read);
    return read;
}

void RecalculatePhases(bool all, int selectionFirst, int selectionLast, bool chainRows, bool chainLinks,
                       bool errorFlag) {
    PhaseBatchReport report;
    // A bad number the caller has already met joins this report, so the user sees a single
    // message.
    report.badNumber = errorFlag;
    RecalculateSpan(Schedule, PhaseRowRange(Schedule, all, selectionFirst, selectionLast), chainRows, chainLinks,
                    report);
    Schedule.ScheduleModified = true;
    ReportPhaseBatch(report);
}

void ShiftPhaseStarts(const ShiftRequest& request) {
    if (request.days == 0) return;
    WorkScheduleData& schedule = Schedule;
    schedule.ScheduleModified = true;
    PhaseBatchReport report;
    // AddWorkingDays below reads the holiday text, so it must be current before the first row
    // moves. A shift by calendar days does not need it.
    if (request.workingDays) report.badNumber |= RefreshScheduleCalendar(schedule);
    const PhaseRowSpan span = PhaseRowRange(schedule, request.all, request.selectionFirst, request.selectionLast);
    TextGrid& g = schedule.Phases;
    for (int r = span.first; r <= span.last; ++r) {
        if (!IsPhaseRowFilled(schedule, r)) continue;
        DateParts d;
        if (!ReadDate(g.cell(r, PhaseStartColumn), d)) {
            report.badStartRows.push_back(r - 1);
            continue;
        }
        if (request.workingDays)
            AddWorkingDays(d.day, d.month, d.year, request.days, schedule.HolidayText);
        else
            AddDays(d.day, d.month, d.year, request.days);
        // Only the start moves here. The end keeps its old date unless the recalculation below is
        // asked for.
        g.setCell(r, PhaseStartColumn, WeekdayDateText(d.day, d.month, d.year));
    }
    // Row chaining is off, because it would replace the shifted starts with the ends of the rows
    // above. Links may still set the start of a successor.
    if (request.recalculate) RecalculateSpan(schedule, span, false, request.chainLinks, report);
    ReportPhaseBatch(report);
}

void LinkAllPhases(WorkScheduleData& schedule) {
    ClearLinkTable(schedule);
    std::vector<int> phases;
    const int last = LastPhaseRow(schedule);
    for (int r = FirstPhaseRow; r <= last; ++r)
        if (IsPhaseRowFilled(schedule, r)) phases.push_back(r);
    // Each phase is linked to the next filled row, so 01, 02 and 03 give 01 to 02 and 02 to 03.
    // With fewer than two phases the table stays cleared.
    const int links = int(phases.size()) - 1;
    if (links <= 0) return;
    // Links start at row 1, so the table needs one row more than there are links.
    if (schedule.Links.rowCount() <= links) schedule.Links.setRowCount(links + 1);
    for (int k = 1; k <= links; ++k) {
        schedule.Links.setCell(k, LinkPredecessorColumn,
                               schedule.Phases.cell(phases[static_cast<size_t>(k - 1)], PhaseNumberColumn));
        schedule.Links.setCell(k, LinkSuccessorColumn,
                               schedule.Phases.cell(phases[static_cast<size_t>(k)], PhaseNumberColumn));
        // Comes after both numbers are in the row, as the names are looked up for the finished
        // link.
        RefreshLinkNames(schedule, k);
    }
}

// --- Descriptions ---------------------------------------------------------------------------

QStringList FillPhaseDescriptions(int level) {
    QStringList list{QStringLiteral("Allestimento Cantiere")};
    // Keeps the index within the category table whatever level the schedule holds. The site setup
    // entry comes first at every level, and blank names are skipped.
    level = std::clamp(level, 0, CategoryLevels - 1);
    for (int n = 1; n <= CategoryCount; ++n) {
        const QString& name = CategoryNames[static_cast<size_t>(level)][static_cast<size_t>(n)];
        if (NotBlank(name)) list << name;
    }
    return list;
}

void SetPhaseDescriptionLevel(bool reload, int level) {
    // The categories are loaded before the list is filled, because FillPhaseDescriptions reads
    // their names. A reload refills the list even at the same level, since the names may have
    // changed.
    if (reload) LoadPriceListCategories(0);
    if (reload || level != PhaseDescriptionListLevel) {
        PhaseDescriptionList = FillPhaseDescriptions(level);
        PhaseDescriptionListLevel = level;
    }
}

}  // namespace quib
