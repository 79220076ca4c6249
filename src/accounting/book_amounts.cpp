/*
 * Turns the rows of the measurement book into amounts per SAL. Rows are first sorted into SAL
 * periods by measure date, then split into article groups within each period, and the group
 * amounts are summed for one period or for all up to a SAL. Those sums become the figures of a SAL
 * record. Dates come from SalTable and rounding codes from Settings at the time of the call, so a
 * BookGroups must be computed again after the rows, a SAL date or a rounding code changes.
 */
#include "accounting/book_amounts.h"

#include "accounting/accounting_state.h"
#include "core/dates.h"
#include "core/rounding.h"
#include "core/settings.h"

#include <map>

namespace quib {

// The values are matched to the fields by position, so their order must follow that of
// AmountCodes.
AmountCodes BookAmountCodes() {
    return {Settings.RoundBookQuantities, Settings.RoundBookPrices, Settings.RoundBookAmounts,
            Settings.RoundPercentages};
}

// Takes a snapshot of the dated SALs, so that rows can be placed without searching SalTable each
// time; dates changed later are not seen. With SAL 1 and SAL 3 dated and SAL 2 not, there are two
// entries, and the second starts after the date of SAL 1.
SalPeriods::SalPeriods() {
    for (int k = 1; k <= SalCount; ++k) {
        if (!IsSalDated(SalTable[k])) continue;
        const int previous = PreviousDatedSal(k);
        bounds_.push_back({k, previous > 0 ? SalPackedDate(previous) : 1, SalPackedDate(k)});
    }
}

int SalPeriods::periodOf(std::int32_t packedDate) const {
    if (packedDate == 0) return 0;
    // Periods can overlap when dates do not rise with the SAL number, and the lowest SAL wins.
    // With SAL 1 in June, SAL 2 in March and SAL 3 in July, a row of April fits both 1 and 3 and
    // goes to 1.
    for (const Bounds& b : bounds_)
        if (packedDate > b.after && packedDate <= b.upTo) return b.sal;
    return 0;
}

int SalPeriods::periodOf(const RowRecord& row) const {
    return periodOf(PackDate(row.MeasureDate.Day, row.MeasureDate.Month, row.MeasureDate.Year));
}

BookGroups ComputeBookGroups(const RowList& rows) {
    const AmountCodes codes = BookAmountCodes();
    const SalPeriods periods;
    // The rows of each period in the book's order; those of no period (0) last.
    std::map<int, std::vector<std::pair<int, const RowNode*>>> byPeriod;
    int position = 0;
    for (const RowNode& row : rows) byPeriod[periods.periodOf(row)].push_back({position++, &row});
    BookGroups result;
    // A row that the splitter puts in no group keeps -1.
    result.groupOfRow.assign(std::size_t(position), -1);
    const auto split = [&](int period, const std::vector<std::pair<int, const RowNode*>>& list) {
        // A new splitter for each period, so that no group spans two SALs.
        ArticleGroupSplitter splitter(codes);
        // The splitter numbers groups from its own start; this shifts them to the common list.
        // After 3 groups of period 1, group 0 of period 2 becomes 3.
        const int first = int(result.amounts.groups.size());
        for (const auto& [at, row] : list) {
            const int group = splitter.add(GroupRowOf(*row, codes), at);
            if (group >= 0) result.groupOfRow[std::size_t(at)] = first + group;
        }
        BillAmounts amounts = splitter.finish();
        const int a = codes.amount;
        // These totals cover the rows of no period too, unlike the figures per SAL.
        result.amounts.works = RoundByCode(a, result.amounts.works + amounts.works);
        result.amounts.safety = RoundByCode(a, result.amounts.safety + amounts.safety);
        result.amounts.labour = RoundByCode(a, result.amounts.labour + amounts.labour);
        for (ArticleGroup& group : amounts.groups) {
            result.amounts.groups.push_back(std::move(group));
            result.periodOfGroup.push_back(period);
        }
    };
    // Period 0 sorts first in the map but is split last, so rows outside every SAL do not shift
    // the group numbers of the others.
    for (const auto& [period, list] : byPeriod)
        if (period > 0) split(period, list);
    const auto none = byPeriod.find(0);
    if (none != byPeriod.end()) split(0, none->second);
    return result;
}

BookGroups NumberBookGroups(RowList& rows) {
    BookGroups groups = ComputeBookGroups(rows);
    std::size_t i = 0;
    // Relies on the rows being walked in the same order as in ComputeBookGroups; rows without a
    // group receive -1.
    for (RowNode& row : rows) row.AmountGroup = groups.groupOfRow[i++];
    return groups;
}

namespace {

BookFigures SumGroups(const BookGroups& groups, int from, int to) {
    const int a = Settings.RoundBookAmounts;
    BookFigures sum;
    for (std::size_t i = 0; i < groups.amounts.groups.size(); ++i) {
        const int period = groups.periodOfGroup[i];
        if (period < from || period > to) continue;
        const ArticleGroup& g = groups.amounts.groups[i];
        // Sums of amounts of the code: rounding keeps them the exact sums.
        sum.works = RoundByCode(a, sum.works + g.amount);
        sum.safety = RoundByCode(a, sum.safety + g.safety);
        sum.labour = RoundByCode(a, sum.labour + g.labour);
    }
    return sum;
}

}  // namespace

BookFigures BookPeriodFigures(const BookGroups& groups, int n) {
    // Without this, n = 0 would return the sum of the rows that belong to no SAL.
    if (n < 1) return {};
    return SumGroups(groups, n, n);
}

// For an undated SAL this equals the figures of the nearest dated one before it, as its own period
// has no groups.
BookFigures BookFiguresToDate(const BookGroups& groups, int n) {
    if (n < 1) return {};
    return SumGroups(groups, 1, n);
}

BookFigures BookFiguresToDate(const RowList& rows, int n) { return BookFiguresToDate(ComputeBookGroups(rows), n); }

SalRecordFigures SalRecordOf(const BookFigures& toDate) {
    SalRecordFigures f;
    f.TotSAL2 = toDate.works;
    f.TotSicr = Settings.BookNoDiscountOnSafety ? toDate.safety : 0;
    f.TotMand = Settings.BookNoDiscountOnLabour ? toDate.labour : 0;
    // Uses the full labour amount whatever the setting: works 2000 and labour 500 give 25, even
    // when TotMand is 0. The test avoids dividing by zero works.
    f.PercMan = IsNonZero(toDate.works) ? toDate.labour * 100 / toDate.works : 0;
    return f;
}

SalRecordFigures SalRecordToDate(const RowList& rows, int n) { return SalRecordOf(BookFiguresToDate(rows, n)); }

double SalNetOf(const SalRecordFigures& figures) {
    return RoundByCode(Settings.RoundBookAmounts,
                       figures.TotSAL2 + SalVariationOf(figures.TotSAL2, figures.TotSicr, figures.TotMand));
}

}  // namespace quib
