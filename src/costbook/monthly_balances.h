#pragma once
// A site's income, expense, balance and running balance month by month or quarter by quarter
// for one year, from the yearly balances in memory (MonthIncome, MonthExpense), and their
// recomputation from the monthly sheets.
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

namespace quib {

enum MonthlyBalanceColumn {
    MonthlyBalancePeriod = 0,
    MonthlyBalanceIncome,
    MonthlyBalanceExpense,
    MonthlyBalanceBalance,
    MonthlyBalanceRunning,
    MonthlyBalanceColumnCount
};

// The grid: a header row, then the twelve months (or the four quarters "1°" to "4°") and the
// total row "Totale". Values rounded on the bill's amounts, blank when zero, right-aligned to
// 14 characters; the total row's "Progressivo" is empty.
TextGrid MonthlyBalancesGrid(bool quarterly);

// The year's balances recomputed from the site's twelve sheets (a missing sheet is an empty
// month) and written with the site header. A damaged sheet is named and nothing is written
// for that year, so a part-read sheet never becomes a balance; the balances in memory are
// then the stored ones. False when nothing was written.
bool RecomputeMonthlyBalances(const QString& site, int year);

// "Saldi relativi al " + the year (at least two digits) + "  del cantiere: " + site.
QString MonthlyBalancesTitle(int year, const QString& site);
// Prints the grid through the grid-report service (report 12), the total below a rule.
void PrintMonthlyBalances(const TextGrid& grid, int year, const QString& site);

}  // namespace quib
