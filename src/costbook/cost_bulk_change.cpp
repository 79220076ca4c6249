/*
 * Rewrites the monthly sheets of a site with a code changed or registrations removed, then brings
 * the yearly balances into line. RunCostBulkChange makes the checks and picks ChangeCostCode or
 * DeleteCostRegistrations; both hand a small edit function to EditRange, whose set of rewritten
 * months goes on to RecomputeCostMonths. The sheets must be written first, because the balances
 * are computed by reading them back. Both stages load sheets into the shared Movements and free it
 * afterwards, so its earlier content is lost.
 */
#include "costbook/cost_bulk_change.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/text.h"
#include "costbook/cost_files.h"
#include "costbook/cost_range.h"
#include "costbook/cost_state.h"

#include <QFileInfo>

#include <map>
#include <vector>

namespace quib {

namespace {

// Runs edit over the registrations of each month's sheet that lie in range; a sheet where
// edit touched something is written back. Damaged sheets are left whole and collected.
template <class Edit>
CostBulkOutcome EditRange(const QString& site, const DateParts& from, const DateParts& to, Edit edit) {
    CostBulkOutcome out;
    for (const CostRangeMonth& month : CostRangeMonths(from, to)) {
        const QString sheet = GetMonthSheetFileName(site, month.month, month.year);
        FileFault fault;
        LoadMonthSheet(sheet, true, &fault);
        // Writing back a sheet that was read only in part would lose the rest of it, so it is
        // skipped before any edit.
        if (fault) {
            out.damaged << ToSlashes(ResolveExistingPath(sheet));
            continue;
        }
        int touched = 0;
        std::vector<RecPNCO> kept;
        for (RecPNCO& r : Movements) {
            // A registration of the same month outside the range is kept as it is: with a range
            // starting on 10 March, those of 1 to 9 March go back into the sheet.
            if (InCostRangeMonth(month, r) && edit(r)) {
                ++touched;
                // Blank code and description after an edit mean removal. A row that was already
                // blank but not edited stays.
                if (IsBlank(r.CMOV) && IsBlank(r.DESCR)) continue;  // deleted
            }
            kept.push_back(r);
        }
        if (touched == 0) continue;
        QString error;
        // A sheet that fails to write adds nothing to the count or the months, so its balances are
        // not recomputed. The other months still go ahead.
        if (!WriteMonthSheet(sheet, kept, &error)) {
            ErrorBox(QStringLiteral("Nel salvataggio scheda [") + ToSlashes(sheet) + QStringLiteral("]\n") + error);
            continue;
        }
        out.count += touched;
        out.months.insert({month.year, month.month});
    }
    FreeMovements();
    return out;
}

QString RangeText(const DateParts& from, const DateParts& to) {
    return QStringLiteral("dal ") + DateToText(from) + QStringLiteral(" al ") + DateToText(to);
}

}  // namespace

CostBulkOutcome ChangeCostCode(const QString& site, const DateParts& from, const DateParts& to,
                               const QString& oldCode, const QString& newCode) {
    return EditRange(site, from, to, [&](RecPNCO& r) {
        // The comparison is exact, case included, so the caller passes codes already normalised. A
        // blank newCode would make EditRange drop registrations without a description.
        if (r.CMOV != oldCode) return false;
        r.CMOV = newCode;
        return true;
    });
}

CostBulkOutcome DeleteCostRegistrations(const QString& site, const DateParts& from, const DateParts& to) {
    return EditRange(site, from, to, [](RecPNCO& r) {
        // Clearing both code and description is what makes EditRange leave the registration out.
        r.CMOV.clear();
        r.DESCR.clear();
        r.UM.clear();
        r.Qta = 0;
        r.Prz = 0;
        return true;
    });
}

bool RecomputeCostMonths(const QString& site, const std::set<std::pair<int, int>>& months) {
    // Balances are kept per year, so each year is loaded and saved once: November and December
    // 2023 with January 2024 make two rounds.
    std::map<int, std::vector<int>> byYear;
    for (const auto& [year, month] : months) byYear[year].push_back(month);
    bool ok = true;
    for (const auto& [year, list] : byYear) {
        LoadSiteFiles(site, year, false);
        if (!MonthBalancesFaults.isEmpty()) {  // named by the loading
            ok = false;
            continue;
        }
        // A year without a balances file gets all its months, not only the changed ones.
        QStringList faults;
        if (!QFileInfo::exists(ResolveExistingPath(GetBalancesFileName(site, year))) &&
            !ComputeYearFromSheets(site, year, faults)) {
            ErrorBox(YearNotRecomputedMessage(faults));
            ok = false;
            continue;
        }
        for (int month : list) {
            LoadMonthSheet(GetMonthSheetFileName(site, month, year), true);
            // The month arrays start at 0, so March goes into element 2.
            MovementTotals(Movements, MonthIncome[std::size_t(month - 1)], MonthExpense[std::size_t(month - 1)]);
        }
        FreeMovements();
        // The save stands before ok in the expression, so it still runs after an earlier year has
        // failed.
        ok = SaveSiteFiles(site, year) && ok;
    }
    return ok;
}

QString CostBulkResultLine(const QString& actionCaption, int count) {
    if (count == 0) return QStringLiteral("Nessuna reg. trovata");
    return actionCaption + QStringLiteral("te ") + IntToTextBlank(count) + QStringLiteral(" reg.");
}

CostBulkRun RunCostBulkChange(const CostBulkRequest& request) {
    CostBulkRun run;
    // Only the year numbers count: 2010 to 2020 passes without a question, 2010 to 2021 asks.
    if (request.to.year - request.from.year > 10 && !AskYesNo(QStringLiteral("Confermi elaborazione superiore a 10 anni")))
        return run;
    // Equal dates pass, giving a range of one day.
    if (PackDate(request.to.day, request.to.month, request.to.year) <
        PackDate(request.from.day, request.from.month, request.from.year)) {
        ErrorBox(QStringLiteral("Intervallo errato"));
        return run;
    }
    run.oldCode = NormaliseCostCode(request.oldCode, true).left(5);
    run.newCode = NormaliseCostCode(request.newCode, true).left(5);
    // The codes are cut to five characters before this check. A deletion does not use them, so
    // they may be blank there.
    if (!request.deletion && (IsBlank(run.oldCode) || IsBlank(run.newCode))) {
        ErrorBox(QStringLiteral("Codice errato"));
        return run;
    }
    // Enter alone keeps the registrations: the question opens on "No".
    if (request.deletion &&
        !AskYesNoDefaultNo(QStringLiteral("Cancellare tutte le registrazioni del cantiere ") + DisplayFileName(request.site) +
                  QStringLiteral(" ") + RangeText(request.from, request.to) + QStringLiteral("?")))
        return run;
    CostBulkOutcome outcome;
    {
        // The block ends the busy cursor before the message about damaged sheets opens.
        BusyCursor busy;
        outcome = request.deletion ? DeleteCostRegistrations(request.site, request.from, request.to)
                                   : ChangeCostCode(request.site, request.from, request.to, run.oldCode, run.newCode);
        RecomputeCostMonths(request.site, outcome.months);
    }
    if (!outcome.damaged.isEmpty())
        ErrorBox(QStringLiteral("Schede danneggiate, lasciate come sono:\n") + outcome.damaged.join(QLatin1Char('\n')));
    // Set even when nothing was found or some sheets were damaged; it tells only that the checks
    // were passed.
    run.ran = true;
    run.count = outcome.count;
    run.resultLine = CostBulkResultLine(request.deletion ? QStringLiteral("Cancella") : QStringLiteral("Modifica"),
                                        outcome.count);
    return run;
}

}  // namespace quib
