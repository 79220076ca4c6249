#pragma once
// The fortnight list's table built from its sixteen day orders, read without a window: one row
// per article and kind of work with one column per day, merged and sorted by kind (ordinary
// labour, holiday, overtime, materials and hire, each under its section row), the row totals,
// the labour summary of tab "Totali", the " Sommano " figures and the works done of all days.
#include "accounting/economy_list.h"
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

#include <array>

namespace quib {

// " Sommano ": ordinary, overtime and holiday labour, materials and hire, total.
enum EconomySum { SumOrdinary = 0, SumOvertime, SumHoliday, SumMaterials, SumTotal, EconomySumCount };

struct EconomyListBuilt {
    std::array<double, EconomySumCount> Values{};
    std::array<QString, EconomySumCount> Texts;  // as shown, zero shown
    QStringList WorksDone;                        // "Lavori eseguiti"
    // What the orders held that the list could not take, one line each; shown once.
    QStringList Messages;
    // The table's rows of materials and hire: their "Ore" is a quantity, written with the
    // book's quantity code; every other row's with the hours code.
    QList<int> MaterialRows;
};

// Builds the table and the summary from the day orders of the list for the half month in
// hand, with NetOrdinaryHours and ShowNamesInOvertime in force (TimeListNetOfOvertime,
// TimeListShowStaffNames). Every person met joins the personnel list when one is given.
// Nothing is shown: the caller reports Messages (ReportEconomyListBuild).
EconomyListBuilt BuildEconomyList(const EconomyList& list, TextGrid& grid, TextGrid& totals, TextGrid* personnel);
// The messages of a build in one box; nothing when there are none.
void ReportEconomyListBuild(const EconomyListBuilt& built);
// The last row from 2, searching up, with a code or a description; 1 when none.
int LastListRow(const TextGrid& grid);
// The day indexes holding an order that a half month would not show (past its last day).
QList<int> OrdersPastHalfMonth(const EconomyList& list, int month, int year, bool firstHalf);

}  // namespace quib
