#pragma once
// The period summary of the work schedule: the works amount of every phase spread evenly over
// its calendar days and totalled by week, month, quarter, half-year or year, with a running
// total. The window (estimating/ui/period_summary_window.h) shows the grid built here and
// charts it through "DGrafico.Tmp".
#include "core/dates.h"
#include "core/text_grid.h"
#include "estimating/schedule.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace quib {

enum PeriodKind { WeeklyPeriods = 1, MonthlyPeriods = 2, QuarterlyPeriods = 3, HalfYearlyPeriods = 4,
                  YearlyPeriods = 5 };

// The period grid: "N.", the unit heading, "Importo", "Progressivo"; one heading row.
enum PeriodColumn { PeriodNumberColumn = 0, PeriodLabelColumn = 1, PeriodAmountColumn = 2,
                    PeriodProgressiveColumn = 3 };
inline constexpr int PeriodColumnCount = 4;

// The calendar months of a period: 0 for a week, 1, 3, 6, 12.
int PeriodMonths(int kind);
// "Settimanale", "Mensile", "Trimestrale", "Semestrale", "Annuale".
QString PeriodSuffix(int kind);
// "Settimana", "Mese", "Trimestre", "Semestre", "Anno".
QString PeriodUnitHeading(int kind);
// The first day of period 1 for the works start: the Monday of its week, day 1 of its month,
// of its quarter, of its half-year or of its year.
DateParts PeriodBaseDate(int kind, const DateParts& worksStart);
// The period of the day that lies days after the base. Weeks: days / 7 + 0.4995 rounded to the
// nearest (halves to even), so day 1 is in period 1. Months, quarters, half-years and years are
// the calendar's, as labelled: the base's own is period 1, the next one period 2, and so on.
// Days before the base give 0 or less.
int PeriodOfDay(int kind, const DateParts& base, qint64 days);
// The label of period k (from 1): weekly the works start for period 1, then the base + 7 (k -
// 1) days; monthly to half-yearly "Giu 24" of the base moved by whole periods; yearly the year.
QString PeriodLabel(int kind, const DateParts& base, const DateParts& worksStart, int k);

struct PeriodSummary {
    int Kind = MonthlyPeriods;
    DateParts Base;
    // Heading row and one row per period, the figures written with RoundSchedule.
    TextGrid Grid;
    // The amount of each period (index 0 is period 1), as summed: on the schedule's rounding
    // steps, so the periods add up to the works amount and the last running sum is their sum.
    std::vector<double> Amounts;
    // What the spreading met, shown once at its end.
    bool BadNumber = false;
    std::vector<int> EndBeforeStartRows;  // "N." of the phases ending before they start
    int OutsideDays = 0;                  // days beyond the last period row
    int FirstOutsidePeriod = 0;
    QString EarlyStart;   // the totals' last start before the works start, as the cell holds it
    bool HasEnd = false;  // some phase has an end date ("Fine ultima fase")

    int periodCount() const { return int(Amounts.size()); }
};

// The summary of the schedule's dated phases: P periods from the base to "Fine ultima fase"
// (at least one). Each phase's amount goes to the days after its start up to its end, split on
// the rounding steps of RoundSchedule so that nothing is lost; a phase starting and ending on
// one day puts it all on that day; days before the base count in period 1. Nothing is shown.
PeriodSummary ComputePeriodSummary(WorkScheduleData& schedule, int kind);
// What the spreading met, in the schedule's words: the phases ending before they start,
// "Riga fuori tabella" once with the count of days, "Dati numerici errati".
void ReportPeriodSummary(const PeriodSummary& summary);

// Widths of the four period columns: "N." 0.15, "Importo" and "Progressivo" 0.25 each, the
// period's label the rest.
std::array<int, PeriodColumnCount> LayoutPeriodGrid(int gridWidth);

// Caption of the window: "Cronoprogramma " + the suffix.
QString PeriodSummaryCaption(int kind);
// "Titolo:" of the chart: "Cronoprogramma" or "Istogramma", " ", the suffix, " - ", the
// schedule's name.
QString PeriodChartTitle(int kind, bool progressive);

// "DGrafico.Tmp" of the summary: the title, then "0" / "0" when leadingZero and the charted
// value of period 1 is not zero, then each period's label and its charted figure ("Progressivo"
// when progressive, else "Importo") as shown. False, reported, when it could not be written.
bool WritePeriodChartData(const TextGrid& grid, const QString& title, bool progressive, bool leadingZero);

// "Settimanale" ... "Annuale" of the schedule window: the totals brought up to date, the
// summary computed and reported, then the window. Without phases with dates it says so and
// opens nothing.
void ShowPeriodSummary(int kind);
// The window behind ShowPeriodSummary (the program installs it).
using PeriodSummaryViewer = std::function<void(PeriodSummary&)>;
void SetPeriodSummaryViewer(PeriodSummaryViewer viewer);

}  // namespace quib
