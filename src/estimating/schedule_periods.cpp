/*
 * Spreads the amount of each dated phase over calendar periods and turns the totals into a grid
 * with a running sum, which also feeds the chart file. The period arithmetic hangs on a base date:
 * PeriodBaseDate fixes where period 1 begins, PeriodOfDay turns a day offset from it into a period
 * number, and PeriodLabel turns that number back into text. ComputePeriodSummary stores the
 * problems it meets instead of showing them, so ShowPeriodSummary computes, then reports, then
 * hands the summary to the installed viewer. Periods count from 1, while the vector of amounts
 * counts from 0.
 */
#include "estimating/schedule_periods.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/chart_data.h"
#include "estimating/schedule_editing.h"
#include "estimating/schedule_phases.h"

#include <algorithm>
#include <cmath>

namespace quib {

namespace {

// Empty until SetPeriodSummaryViewer installs one. ShowPeriodSummary tests it first, because
// calling an empty std::function throws.
PeriodSummaryViewer PeriodViewer;

// A kind outside 1 to 5 becomes the nearest valid one, 0 weekly and 9 yearly, so the tables
// indexed by kind - 1 cannot be overrun.
int ClampKind(int kind) { return std::clamp(kind, int(WeeklyPeriods), int(YearlyPeriods)); }

// A date counts as read when DateToText can write it back. Text that is not blank overwrites date
// even when the result is false, so callers use it only on true.
bool ReadsAsDate(const QString& text, DateParts& date) {
    if (IsBlank(text)) return false;
    date = ParseDate(text);
    return !DateToText(date).isEmpty();
}

}  // namespace

// The 0 for weeks is what sends PeriodOfDay to its day arithmetic; without that branch it would
// divide by zero months.
int PeriodMonths(int kind) {
    switch (ClampKind(kind)) {
    case WeeklyPeriods: return 0;
    case MonthlyPeriods: return 1;
    case QuarterlyPeriods: return 3;
    case HalfYearlyPeriods: return 6;
    default: return 12;
    }
}

QString PeriodSuffix(int kind) {
    static const char* const kSuffix[] = {"Settimanale", "Mensile", "Trimestrale", "Semestrale", "Annuale"};
    return QString::fromLatin1(kSuffix[ClampKind(kind) - 1]);
}

QString PeriodUnitHeading(int kind) {
    static const char* const kUnit[] = {"Settimana", "Mese", "Trimestre", "Semestre", "Anno"};
    return QString::fromLatin1(kUnit[ClampKind(kind) - 1]);
}

DateParts PeriodBaseDate(int kind, const DateParts& start) {
    DateParts base = start;
    switch (ClampKind(kind)) {
    case WeeklyPeriods:
        // Goes back by the weekday number less one: a start whose number is 1 stays put, one whose
        // number is 4 moves three days back, into the previous month or year if need be.
        AddDays(base.day, base.month, base.year, -(DayOfWeek(start.day, start.month, start.year) - 1));
        break;
    case MonthlyPeriods: base.day = 1; break;
    case QuarterlyPeriods:
        base.day = 1;
        // Integer division drops the months past the quarter's first: August gives 7 / 3 * 3 + 1 =
        // 7, March gives 2 / 3 * 3 + 1 = 1.
        base.month = (start.month - 1) / 3 * 3 + 1;
        break;
    case HalfYearlyPeriods:
        base.day = 1;
        base.month = start.month <= 6 ? 1 : 7;
        break;
    default:
        base.day = 1;
        base.month = 1;
        break;
    }
    return base;
}

int PeriodOfDay(int kind, const DateParts& base, qint64 days) {
    const int months = PeriodMonths(kind);
    if (months == 0) {
        // Offset 7 gives 1.4995 and period 1, offset 8 gives 1.64 and period 2. Offset 0 gives 0,
        // which ComputePeriodSummary raises to 1.
        const double p = std::nearbyint(double(days) / 7.0 + 0.4995);
        return int(std::clamp(p, -2e9, 2e9));
    }
    // The calendar's months, quarters, half-years and years, as their labels say: the
    // months from the base's month to the day's, in whole periods.
    DateParts day = base;
    AddDays(day.day, day.month, day.year, days);
    // The base stands on day 1 of its month, so year and month alone decide the period.
    const qint64 since = qint64(day.year - base.year) * 12 + (day.month - base.month);
    // Division in C++ cuts towards zero, so negative spans are rounded down by hand. For quarters,
    // -1 and -3 months both give -1 and period 0, while -4 gives -2 and period -1.
    const qint64 whole = since >= 0 ? since / months : -((-since + months - 1) / months);
    return int(std::clamp<qint64>(whole + 1, -2000000000, 2000000000));
}

QString PeriodLabel(int kind, const DateParts& base, const DateParts& worksStart, int k) {
    DateParts d = base;
    switch (ClampKind(kind)) {
    case WeeklyPeriods:
        if (k <= 1) return DateToText(worksStart);
        AddDays(d.day, d.month, d.year, 7LL * (k - 1));
        return DateToText(d);
    case MonthlyPeriods: AddMonths(d.day, d.month, d.year, k - 1); return MonthYearText(d.month, d.year);
    case QuarterlyPeriods: AddMonths(d.day, d.month, d.year, 3.0 * (k - 1)); return MonthYearText(d.month, d.year);
    case HalfYearlyPeriods: AddMonths(d.day, d.month, d.year, 6.0 * (k - 1)); return MonthYearText(d.month, d.year);
    default: AddMonths(d.day, d.month, d.year, 12.0 * (k - 1)); return QString::number(d.year);
    }
}

PeriodSummary ComputePeriodSummary(WorkScheduleData& schedule, int kind) {
    PeriodSummary s;
    s.Kind = ClampKind(kind);
    const ScheduleTotals totals = ComputeScheduleTotals(schedule);
    s.BadNumber = totals.badNumber;
    const DateParts worksStart = schedule.WorksStart;
    s.Base = PeriodBaseDate(s.Kind, worksStart);
    // One code serves to read, split and write the amounts; with different codes the shares would
    // no longer add up to the figures shown.
    const int code = Settings.RoundSchedule;

    DateParts lastEnd;
    int periods = 1;
    s.EarlyStart = totals.earlyStart;
    s.HasEnd = ReadsAsDate(totals.lastEnd, lastEnd);
    // At least one period exists even without an end date or with an end before the base, so addTo
    // and the grid have a row to work on.
    if (s.HasEnd) periods = std::max(1, PeriodOfDay(s.Kind, s.Base, DaysBetween(s.Base, lastEnd)));
    s.Amounts.assign(std::size_t(periods), 0.0);

    // Shares beyond the table are counted, not added. Each call brings at least one day, so
    // OutsideDays at 0 means that no such share was met before, and FirstOutsidePeriod then keeps
    // the lowest period.
    auto addTo = [&](int period, int days, double amount) {
        // Days before the base belong to the first period: the works start there.
        period = std::max(period, 1);
        if (period > periods) {
            if (s.OutsideDays == 0 || period < s.FirstOutsidePeriod) s.FirstOutsidePeriod = period;
            s.OutsideDays += days;
            return;
        }
        s.Amounts[std::size_t(period - 1)] += amount;
    };

    const int last = LastPhaseRow(schedule);
    const TextGrid& g = schedule.Phases;
    for (int row = FirstPhaseRow; row <= last; ++row) {
        if (!IsPhaseRowFilled(schedule, row)) continue;
        const QString startText = g.cell(row, PhaseStartColumn);
        const QString endText = g.cell(row, PhaseEndColumn);
        bool bad = false;
        const double amount = TextToFloat(g.cell(row, PhaseAmountColumn), code, bad);
        s.BadNumber |= bad;
        // A phase not yet dated has nothing to spread unless it has an amount.
        if ((IsBlank(startText) || IsBlank(endText)) && IsZero(amount)) continue;
        DateParts start;
        DateParts end;
        if (!ReadsAsDate(startText, start) || !ReadsAsDate(endText, end)) {
            // Reached by a phase with an amount but a blank date, and by date text that does not
            // read whatever the amount. The phase stays out of the periods and is flagged.
            s.BadNumber = true;
            continue;
        }
        const qint64 first = DaysBetween(s.Base, start);
        const qint64 lastDay = DaysBetween(s.Base, end);
        const qint64 n = lastDay - first;
        if (n < 0) {
            s.EndBeforeStartRows.push_back(row - 1);
            continue;
        }
        // The loop below begins on the day after the start and would not run here, so the amount
        // would be lost.
        if (n == 0) {
            addTo(PeriodOfDay(s.Kind, s.Base, first), 1, amount);
            continue;
        }
        // The days after the start up to the end, a run of days of one period at a time; each
        // run takes the rounded share of the days so far less what the runs before took, so
        // the shares add up to the amount.
        double given = 0;
        qint64 day = first + 1;
        while (day <= lastDay) {
            // Raising to 1 here and in the run's test joins the days before the base and those of
            // period 1 into a single run.
            const int period = std::max(PeriodOfDay(s.Kind, s.Base, day), 1);
            qint64 runEnd = day;
            while (runEnd < lastDay && std::max(PeriodOfDay(s.Kind, s.Base, runEnd + 1), 1) == period) ++runEnd;
            // With two decimals, 100 over three days, one in the first period and two in the next,
            // gives 33.33 and then 100.00 - 33.33 = 66.67. In the last run the fraction is exactly
            // 1, so nothing is left over.
            const double share = RoundByCode(code, amount * double(runEnd - first) / double(n));
            addTo(period, int(runEnd - day + 1), share - given);
            given = share;
            day = runEnd + 1;
        }
    }

    // Row 0 holds the headings, so row k is period k.
    s.Grid = TextGrid(periods + 1, PeriodColumnCount);
    s.Grid.fixedRows = 1;
    s.Grid.fixedColumns = 1;
    s.Grid.setCell(0, PeriodNumberColumn, QStringLiteral("N."));
    s.Grid.setCell(0, PeriodLabelColumn, PeriodUnitHeading(s.Kind));
    s.Grid.setCell(0, PeriodAmountColumn, QStringLiteral("Importo"));
    s.Grid.setCell(0, PeriodProgressiveColumn, QStringLiteral("Progressivo"));
    double running = 0;
    for (int k = 1; k <= periods; ++k) {
        // A reference, so the rounded amount also goes back into Amounts and agrees with the grid.
        // Rounding clears the binary residue left by adding shares, and the running sum is rounded
        // at each step for the same reason.
        double& amount = s.Amounts[std::size_t(k - 1)];
        amount = RoundByCode(code, amount);
        running = RoundByCode(code, running + amount);
        s.Grid.setCell(k, PeriodNumberColumn, IntToTextBlank(k));
        s.Grid.setCell(k, PeriodLabelColumn, PeriodLabel(s.Kind, s.Base, worksStart, k));
        s.Grid.setCell(k, PeriodAmountColumn, FormatNumber(code, false, amount));
        s.Grid.setCell(k, PeriodProgressiveColumn, FormatNumber(code, false, running));
    }
    s.Grid.setCurrent(1, 1);
    return s;
}

// Borrows the phase batch report so that both features use the same messages; ReportPhaseBatch
// also sorts the row numbers and drops repeated ones.
void ReportPeriodSummary(const PeriodSummary& summary) {
    PhaseBatchReport report;
    report.endBeforeStartRows = summary.EndBeforeStartRows;
    if (summary.OutsideDays > 0)
        ErrorBox(QStringLiteral("Riga fuori tabella ") + QString::number(summary.FirstOutsidePeriod) +
                 QStringLiteral(" (giorni fuori tabella: ") + QString::number(summary.OutsideDays) +
                 QLatin1Char(')'));
    report.badNumber = summary.BadNumber;
    ReportPhaseBatch(report);
}

std::array<int, PeriodColumnCount> LayoutPeriodGrid(int gridWidth) {
    std::array<int, PeriodColumnCount> w{};
    const double width = std::max(gridWidth, 0);
    w[PeriodNumberColumn] = int(std::lround(width * 0.15));
    w[PeriodAmountColumn] = int(std::lround(width * 0.25));
    w[PeriodProgressiveColumn] = int(std::lround(width * 0.25));
    // The label takes what rounding leaves, so the widths fill the grid: 333 gives 50, 83 and 83,
    // and 117 for the label.
    w[PeriodLabelColumn] = std::max(0, gridWidth - w[0] - w[2] - w[3]);
    return w;
}

QString PeriodSummaryCaption(int kind) { return QStringLiteral("Cronoprogramma ") + PeriodSuffix(kind); }

QString PeriodChartTitle(int kind, bool progressive) {
    return (progressive ? QStringLiteral("Cronoprogramma") : QStringLiteral("Istogramma")) + QLatin1Char(' ') +
           PeriodSuffix(kind) + QStringLiteral(" - ") + DisplayFileName(ScheduleFile);
}

// Reads the figures back from the grid, so the chart holds the text the user sees. A first value
// that does not read as a number adds no leading zero pair.
bool WritePeriodChartData(const TextGrid& grid, const QString& title, bool progressive, bool leadingZero) {
    const int column = progressive ? PeriodProgressiveColumn : PeriodAmountColumn;
    QList<ChartDataPair> pairs;
    if (leadingZero && grid.rowCount() > 1) {
        double first = 0;
        if (TryTextToFloat(grid.cell(1, column), 17, first) && IsNonZero(first))
            pairs.append(ChartDataPair{QStringLiteral("0"), QStringLiteral("0")});
    }
    for (int r = 1; r < grid.rowCount(); ++r) pairs.append(ChartDataPair{grid.cell(r, PeriodLabelColumn), grid.cell(r, column)});
    return WriteChartDataFile(title, pairs);
}

void ShowPeriodSummary(int kind) {
    PeriodSummary summary = ComputePeriodSummary(Schedule, kind);
    // A start before the works start is only announced; the summary still goes on.
    if (!summary.EarlyStart.isEmpty())
        ErrorBox(QStringLiteral("Data iniziale [") + summary.EarlyStart + QStringLiteral("] precedente alla consegna lavori"));
    if (!summary.HasEnd) {
        // ReportPeriodSummary is not reached on this path, so a bad number met in the computation
        // has to be reported here.
        ReportBadNumber(summary.BadNumber, QString());
        WarningBox(QStringLiteral("Nessuna fase con data di fine nel cronoprogramma"));
        return;
    }
    // One "Dati numerici errati" for the totals and the spreading together.
    ReportPeriodSummary(summary);
    if (PeriodViewer) PeriodViewer(summary);
}

void SetPeriodSummaryViewer(PeriodSummaryViewer viewer) { PeriodViewer = std::move(viewer); }

}  // namespace quib
