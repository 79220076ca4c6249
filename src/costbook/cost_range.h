#pragma once
// The months of a date range and the registrations they hold: the one walk that the bulk
// change, the search, the balance sheet and the analysis share, so each counts the same days.
#include "core/dates.h"
#include "costbook/cost_state.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quib {

// One month of a range with the days of it that the range covers.
struct CostRangeMonth {
    int month = 0;
    int year = 0;
    int firstDay = 1;
    int lastDay = 31;
    bool operator==(const CostRangeMonth&) const = default;
};

// Every month from the month of `from` to the month of `to`: the first from the day of
// `from`, the last up to the day of `to`, the others whole. A day below 1 counts as the 1st
// and one past the month's end as its last, so a registration in range is always reached.
// Empty when `to` comes before `from` or either has no month.
std::vector<CostRangeMonth> CostRangeMonths(const DateParts& from, const DateParts& to);

// True when the registration's day lies within the month's covered days (a day below 1 as
// the 1st, one past the month's end as its last).
bool InCostRangeMonth(const CostRangeMonth& month, const RecPNCO& registration);

// Reads each month's sheet of the site over the range and hands every registration whose
// day is in range to `visit`, in sheet order. A missing sheet is an empty month. A damaged
// sheet gives what reads before its fault and its path goes into `damaged` (when given);
// nothing is reported here, so a caller names damaged sheets once after its run.
using CostRangeVisitor = std::function<void(const CostRangeMonth&, const RecPNCO&)>;
void VisitCostRange(const QString& site, const DateParts& from, const DateParts& to, const CostRangeVisitor& visit,
                    QStringList* damaged = nullptr);

// "File danneggiato " + path, one line per damaged sheet, then what the caller left undone
// because of them (e.g. "La ricerca non è stata eseguita: correggere le schede danneggiate").
QString DamagedSheetsMessage(const QStringList& damaged, const QString& outcome);

// A code filter of the search, balance sheet and analysis: the box normalised without pad,
// cut to 5 characters and, when not blank, filled up to 5 with "*" (E0 matches every code
// beginning with E0). Blank stays blank.
QString CostCodePattern(const QString& box);
// The code, padded with blanks to 5, matches when each pattern character is "*" or equal to
// the code's character at that place. A blank pattern matches every code.
bool MatchesCostCodePattern(const QString& code, const QString& pattern);

}  // namespace quib
