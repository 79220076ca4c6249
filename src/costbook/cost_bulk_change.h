#pragma once
// Changing one movement code into another, or deleting registrations, over every monthly sheet
// of a site within a date range. The months whose registrations changed are recomputed from
// their sheets, so the balances always equal the sheets.
#include "core/dates.h"

#include <QString>
#include <QStringList>

#include <set>
#include <utility>

namespace quib {

// What a run did: the registrations touched, the damaged sheets left as they were, and the
// months (year, month) whose sheet was rewritten or emptied.
struct CostBulkOutcome {
    int count = 0;
    QStringList damaged;
    std::set<std::pair<int, int>> months;
};

// Every registration of the range whose code is exactly oldCode gets newCode.
CostBulkOutcome ChangeCostCode(const QString& site, const DateParts& from, const DateParts& to,
                               const QString& oldCode, const QString& newCode);
// Every registration of the range is removed; a sheet left empty goes to its backup.
CostBulkOutcome DeleteCostRegistrations(const QString& site, const DateParts& from, const DateParts& to);
// The balances of the given months (year, month) recomputed from their sheets and written,
// year by year. A year whose other months cannot be known whole (a damaged sheet where the
// balances file is missing or damaged) is named and its balances file left as it is. False
// when a balances file was not written.
bool RecomputeCostMonths(const QString& site, const std::set<std::pair<int, int>>& months);

// One press of the action button of the bulk change window.
struct CostBulkRequest {
    QString site;
    DateParts from, to;
    bool deletion = false;
    QString oldCode, newCode;  // as typed; normalised here
};
struct CostBulkRun {
    bool ran = false;     // false: stopped by a check or a "No"
    int count = 0;
    QString resultLine;   // "Nessuna reg. trovata", "Modificate 2 reg.", "Cancellate 3 reg."
    QString oldCode, newCode;  // the codes used, normalised
};
// The checks ("Confermi elaborazione superiore a 10 anni", "Intervallo errato", "Codice
// errato"), the deletion's question naming site and range, the run, the balances of the months
// it touched, and the damaged sheets named once.
CostBulkRun RunCostBulkChange(const CostBulkRequest& request);
// "Nessuna reg. trovata" for 0, else the action's caption + "te " + the count + " reg.".
QString CostBulkResultLine(const QString& actionCaption, int count);

}  // namespace quib
