/*
 * Turns the job's SAL records into a text table and sends that table to the grid printer.
 * OpenSalSummary loads the works data, then the book's settings, then fills the table, because the
 * net amounts depend on those settings; the check of the records against the book comes last.
 * FillSalSummary puts SAL n in row n and totals figures already rounded, so the totals agree with
 * the texts shown. The state struct carries the row positions from the fill to the print.
 */
#include "accounting/sal_summary.h"

#include "accounting/accounting_state.h"
#include "accounting/sal_records.h"
#include "accounting/works_data_file.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_rows.h"
#include "printing/grid_print_service.h"

#include <array>

namespace quib {

namespace {

std::function<void()> g_salSummaryWindow;

// The same list drives both the row cells and the totals. The labour percentage is left out, since
// percentages do not add up, and is written on its own with the percentage rounding code.
constexpr std::array<int, 8> TotalledColumns = {SalSumGross,  SalSumNet,    SalSumCertificate, SalSumRetention,
                                                SalSumSafety, SalSumLabour, SalSumAdded,       SalSumDeducted};
// The certificates are each SAL's own, summed in "Totali"; the other columns hold figures to
// the SAL's date (the guarantee retention too), and "Totali" shows the last recorded SAL's.
bool IsPerSalColumn(int column) { return column == SalSumCertificate; }

// The text of an amount rounded by the code, blank when zero; the value itself is not touched.
QString SalAmountText(double value, int code = Settings.RoundBookAmounts) { return RoundAndFormat(value, code, true); }

// The figure a text shows, for the totals.
double SalRounded(double value, int code = Settings.RoundBookAmounts) { return RoundByCode(code, value); }

QString SalDateText(int day, int month, int year) { return DateToText(day, month, year); }

}  // namespace

// The order must follow SalSummaryColumn, because FillSalSummary writes heading c into column c
// and places the figures by the enum's values.
QStringList SalSummaryHeadings() {
    return {QStringLiteral("N."),           PeriodUnitName(0),
            QStringLiteral("data SAL"),     QStringLiteral("data Certificato"),
            QStringLiteral("totale lordo SAL"), QStringLiteral("totale netto SAL"),
            QStringLiteral("tot. Certif"),  QStringLiteral("Ritenuta Gar"),
            QStringLiteral("N. Polizza"),   QStringLiteral("data Pol"),
            QStringLiteral("N.libr"),       QStringLiteral("Sicurezza"),
            QStringLiteral("% Manodopera"), QStringLiteral("Manodopera"),
            QStringLiteral("Somme"),        QStringLiteral("Ritenute")};
}

SalSummaryState OpenSalSummary() {
    LoadWorksData();
    // The nets by the book's own settings, whatever was read before.
    TakeBookFileSettings();
    SalSummaryState state;
    FillSalSummary(state);
    state.RecordWarnings = SalRecordMismatches(SalCount);
    return state;
}

void FillSalSummary(SalSummaryState& state) {
    TextGrid& grid = state.Table;
    grid.resize(std::max(grid.rowCount(), SalSummaryRowCount), SalSummaryColumnCount);
    grid.fixedRows = 1;
    const QStringList heads = SalSummaryHeadings();
    for (int c = 0; c < SalSummaryColumnCount; ++c) grid.setCell(0, c, heads[c]);
    for (int r = 1; r < grid.rowCount(); ++r)
        for (int c = 0; c < SalSummaryColumnCount; ++c) grid.setCell(r, c, QString());

    std::array<double, SalSummaryColumnCount> totals{};
    state.LastRow = 0;
    // Needed before the loop, which takes the totals to date from this SAL alone; with 0 those
    // totals stay zero and show blank.
    state.TotalsSal = LastRecordedSal();
    for (int n = 1; n <= SalCount; ++n) {
        const TRecSAL& sal = SalTable[n];
        const QString date = SalDateText(sal.SGG, sal.SMM, sal.SAA);
        grid.setCell(n, SalSumDate, date);
        if (IsBlank(date)) continue;
        state.LastRow = n;
        double added = 0, deducted = 0;
        // Entries flagged in SommeOk go to the sums, the others to the deductions: 100 flagged and
        // 30 unflagged give 100 and 30, not a net 70.
        for (int i = 1; i <= SalSumRowCount; ++i) (sal.SommeOk[i] ? added : deducted) += sal.SommeRit[i];
        std::array<double, SalSummaryColumnCount> values{};
        values[SalSumGross] = sal.TotSAL2;
        values[SalSumNet] = GetSalNetAmount(n);
        values[SalSumCertificate] = sal.TOTCPG;
        values[SalSumRetention] = sal.RITGAR;
        values[SalSumSafety] = sal.TotSicr;
        values[SalSumLabour] = sal.TotMand;
        values[SalSumAdded] = added;
        values[SalSumDeducted] = deducted;
        for (int c : TotalledColumns) {
            grid.setCell(n, c, SalAmountText(values[std::size_t(c)]));
            double& total = totals[std::size_t(c)];
            // Rounded before adding: with a code of two decimals, two certificates of 10.004 show
            // as 10,00 each and total 20,00, where the raw sum would show 20,01.
            if (IsPerSalColumn(c))
                total += SalRounded(values[std::size_t(c)]);
            else if (n == state.TotalsSal)
                total = SalRounded(values[std::size_t(c)]);
        }
        grid.setCell(n, SalSumCertDate, SalDateText(sal.EGG, sal.EMM, sal.EAA));
        grid.setCell(n, SalSumPolicy, sal.Polizza);
        grid.setCell(n, SalSumPolicyDate, SalDateText(sal.PGG, sal.PMM, sal.PAA));
        grid.setCell(n, SalSumBook, sal.NumLibr == 0 ? QString() : QString::number(sal.NumLibr));
        grid.setCell(n, SalSumLabourPercent, SalAmountText(sal.PercMan, Settings.RoundPercentages));
    }
    // With SALs 1, 2 and 4 dated, rows 1 to 4 are numbered but only row 1 gets an interval, since
    // row 3 has no date.
    for (int r = 1; r <= state.LastRow; ++r) {
        grid.setCell(r, SalSumNumber, QString::number(r));
        // The interval to the next row, when both are dated.
        const QString next = grid.cell(r + 1, SalSumDate);
        const QString here = grid.cell(r, SalSumDate);
        if (r < state.LastRow && NotBlank(here) && NotBlank(next))
            grid.setCell(r, SalSumInterval, DateDifferenceText(here, next, 0));
    }
    state.TotalsRow = 0;
    if (state.Totals) {
        // One blank row is left above the totals. With the last SAL in row 100 of a 101-row table
        // the totals go to row 102, so the table is first enlarged to 106 rows.
        state.TotalsRow = state.LastRow + 2;
        if (state.TotalsRow >= grid.rowCount()) grid.resize(grid.rowCount() + 5, SalSummaryColumnCount);
        grid.setCell(state.TotalsRow, SalSumDate, QString::fromLatin1(SalSummaryTotalsText));
        if (state.TotalsSal > 0 && state.TotalsSal != state.LastRow)
            grid.setCell(state.TotalsRow, SalSumCertDate, QStringLiteral("al SAL ") + QString::number(state.TotalsSal));
        for (int c : TotalledColumns) grid.setCell(state.TotalsRow, c, SalAmountText(totals[std::size_t(c)]));
    }
    state.Row = 1;
}

void PrintSalSummary(SalSummaryState& state) {
    // The job is named by the summary and its book, not by the title's day stamp.
    const GridPrintJobScope job(PrintJobTitle(QString::fromLatin1(SalSummaryCaption), BookFile));
    PrintGrid(state.Table, SalSummaryReportNumber, 0, SalSummaryColumnCount - 1, 0, state.LastRow, 0,
              ReportLeftAlignedColumns(SalSummaryReportNumber), ReportColumnFlags(SalSummaryReportNumber),
              TodayStamp() + QString::fromLatin1(SalSummaryCaption), QString(), QString());
}

void ShowSalSummary() {
    if (g_salSummaryWindow) g_salSummaryWindow();
}

// Until a function is installed here, or after an empty one is, ShowSalSummary does nothing.
void SetSalSummaryWindow(std::function<void()> window) { g_salSummaryWindow = std::move(window); }

}  // namespace quib
