/*
 * Turns the twelve monthly income and expense figures held in memory into a text grid by month or
 * quarter, and rebuilds those figures from a site's sheets. The grid builder reads whatever
 * MonthIncome and MonthExpense hold, so the wanted site and year must be in memory before it is
 * called. The recomputation loads the site's files, computes the year over them and saves only
 * when the whole year could be read. Printing takes a finished grid, copies it to the shared
 * ReportGrid and passes that to the print service.
 */
#include "costbook/monthly_balances.h"

#include "core/busy_cursor.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "printing/grid_print_service.h"

namespace quib {

namespace {

QString BalanceText(double value) {
    double x = value;
    return AlignRight(RoundAndFormat(x, Settings.RoundBillAmounts, true), 14);
}

double Rounded(double value) { return RoundByCode(Settings.RoundBillAmounts, value); }

}  // namespace

TextGrid MonthlyBalancesGrid(bool quarterly) {
    const int periods = quarterly ? 4 : 12;
    TextGrid grid(periods + 2, MonthlyBalanceColumnCount);
    grid.setCell(0, MonthlyBalancePeriod, quarterly ? QStringLiteral("Trimestre") : QStringLiteral("Mese"));
    grid.setCell(0, MonthlyBalanceIncome, AlignRight(QStringLiteral("Entrate"), 14));
    grid.setCell(0, MonthlyBalanceExpense, AlignRight(QStringLiteral("Uscite"), 14));
    grid.setCell(0, MonthlyBalanceBalance, AlignRight(QStringLiteral("Saldo"), 14));
    grid.setCell(0, MonthlyBalanceRunning, AlignRight(QStringLiteral("Progressivo"), 14));
    // Months per period. Quarter 2 runs from (2 - 1) * 3 + 1 = 4 to 2 * 3 = 6, which are array
    // indexes 3 to 5.
    const int span = quarterly ? 3 : 1;
    double running = 0;
    for (int p = 1; p <= periods; ++p) {
        double income = 0, expense = 0;
        for (int m = (p - 1) * span + 1; m <= p * span; ++m) {
            income += MonthIncome[std::size_t(m - 1)];
            expense += MonthExpense[std::size_t(m - 1)];
        }
        // Each figure is its rounded value, so the running balance adds what is shown.
        income = Rounded(income);
        expense = Rounded(expense);
        // Rounded again because subtracting two rounded doubles can leave a tiny binary remainder,
        // which the running balance would then gather up.
        const double balance = Rounded(income - expense);
        running = Rounded(running + balance);
        grid.setCell(p, MonthlyBalancePeriod, quarterly ? QString::number(p) + QStringLiteral("°") : MonthName(p));
        grid.setCell(p, MonthlyBalanceIncome, BalanceText(income));
        grid.setCell(p, MonthlyBalanceExpense, BalanceText(expense));
        grid.setCell(p, MonthlyBalanceBalance, BalanceText(balance));
        grid.setCell(p, MonthlyBalanceRunning, BalanceText(running));
    }
    const int total = periods + 1;
    const double income = Rounded(SumIncomeMonths(12));
    const double expense = Rounded(SumExpenseMonths(12));
    grid.setCell(total, MonthlyBalancePeriod, QStringLiteral("Totale"));
    grid.setCell(total, MonthlyBalanceIncome, BalanceText(income));
    grid.setCell(total, MonthlyBalanceExpense, BalanceText(expense));
    grid.setCell(total, MonthlyBalanceBalance, BalanceText(income - expense));
    return grid;
}

bool RecomputeMonthlyBalances(const QString& site, int year) {
    BusyCursor busy;
    LoadSiteFiles(site, year, false);
    QStringList faults;
    // The site's files are loaded first, because the save below writes the header along with the
    // balances. The movements are freed on both paths, before any message is shown.
    const bool whole = ComputeYearFromSheets(site, year, faults);
    FreeMovements();
    if (!whole) {
        // A damaged balances file over them has named the sheets already.
        if (MonthBalancesFaults.isEmpty()) ErrorBox(YearNotRecomputedMessage(faults));
        return false;
    }
    return SaveSiteFiles(site, year);
}

QString MonthlyBalancesTitle(int year, const QString& site) {
    return QStringLiteral("Saldi relativi al ") + QString::number(year).rightJustified(2, QLatin1Char('0')) + QStringLiteral("  del cantiere: ") + site;
}

void PrintMonthlyBalances(const TextGrid& grid, int year, const QString& site) {
    CopyGridToReportGrid(grid);
    // With months the grid has 14 rows, so last is 13, the total, and last - 1 is 12, the December
    // row above the rule.
    const int last = ReportGrid.rowCount() - 1;
    PrintGrid(ReportGrid, 12, 0, MonthlyBalanceColumnCount - 1, 0, last, last - 1, {0}, ReportColumnFlags(12),
              MonthlyBalancesTitle(year, site), QString(), QString());
}

}  // namespace quib
