/*
 * Sums the measurement book by article groups formed separately inside each SAL period. SalPeriods
 * finds the period of each row, BookGroupSplitter feeds the row to that period's own splitter, and
 * finish joins the results into one group list; the period and record figures are then sums over
 * that list. Rows go in in the book's order, and finish comes last, as it empties the splitter.
 */
#include "estimating/book_amounts.h"

#include "core/dates.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/hooks.h"

#include <algorithm>
#include <map>

namespace quib {

AmountCodes BookAmountCodes() {
    return {Settings.RoundBookQuantities, Settings.RoundBookPrices, Settings.RoundBookAmounts,
            Settings.RoundPercentages};
}

SalPeriods::SalPeriods() {
    for (const SalPeriodBound& b : CurrentSalPeriodBounds()) bounds_.push_back({b.sal, b.after, b.upTo});
}

int SalPeriods::periodOf(std::int32_t packedDate) const {
    if (packedDate == 0) return 0;
    // The lower bound is excluded and the upper one included: a date equal to upTo falls in that
    // period, one equal to after does not. The first match wins.
    for (const Bounds& b : bounds_)
        if (packedDate > b.after && packedDate <= b.upTo) return b.sal;
    return 0;
}

int SalPeriods::periodOf(const RowRecord& row) const {
    return periodOf(PackDate(row.MeasureDate.Day, row.MeasureDate.Month, row.MeasureDate.Year));
}

BookGroupSplitter::BookGroupSplitter(const AmountCodes& codes) : codes_(codes) {}

void BookGroupSplitter::add(int period, const GroupRow& row, int position) {
    // An empty row leaves no placement, so its entry in groupOfRow stays -1.
    if (row.empty) return;
    // The period's splitter is made on its first row; the group number it returns counts within
    // that period only.
    const int group = splitters_.try_emplace(period, codes_).first->second.add(row, position);
    placed_.push_back({position, period, group});
}

double BookGroupSplitter::progressive() const {
    double sum = 0;
    for (const auto& [period, splitter] : splitters_) sum += splitter.progressive();
    return RoundByCode(codes_.amount, sum);
}

BookGroups BookGroupSplitter::finish(int positionCount) {
    BookGroups result;
    result.groupOfRow.assign(std::size_t(std::max(positionCount, 0)), -1);
    // Where each period's groups start in the joined list: if period 1 has 3 groups, period 2
    // starts at 3 and its group 1 becomes 4.
    std::map<int, int> firstGroup;
    const auto take = [&](int period, ArticleGroupSplitter& splitter) {
        firstGroup[period] = int(result.amounts.groups.size());
        BillAmounts amounts = splitter.finish();
        // Sums of amounts of the code: rounding keeps them the exact sums.
        const int a = codes_.amount;
        result.amounts.works = RoundByCode(a, result.amounts.works + amounts.works);
        result.amounts.safety = RoundByCode(a, result.amounts.safety + amounts.safety);
        result.amounts.labour = RoundByCode(a, result.amounts.labour + amounts.labour);
        for (ArticleGroup& group : amounts.groups) {
            result.amounts.groups.push_back(std::move(group));
            result.periodOfGroup.push_back(period);
        }
    };
    // The map runs upwards from its lowest key, so period 0 would come before the SALs; it is
    // passed over here and taken after them.
    for (auto& [period, splitter] : splitters_)
        if (period > 0) take(period, splitter);
    const auto none = splitters_.find(0);
    if (none != splitters_.end()) take(0, none->second);
    for (const Placed& p : placed_)
        if (p.position >= 0 && p.position < positionCount)
            result.groupOfRow[std::size_t(p.position)] = firstGroup[p.period] + p.group;
    splitters_.clear();
    placed_.clear();
    return result;
}

BookGroups ComputeBookGroups(const RowList& rows) {
    const AmountCodes codes = BookAmountCodes();
    const SalPeriods periods;
    BookGroupSplitter splitter(codes);
    int position = 0;
    // Empty rows count in the position too, which keeps groupOfRow in step with the list;
    // NumberBookGroups relies on this when it walks both.
    for (const RowNode& row : rows) splitter.add(periods.periodOf(row), GroupRowOf(row, codes), position++);
    return splitter.finish(position);
}

BookGroups NumberBookGroups(RowList& rows) {
    BookGroups groups = ComputeBookGroups(rows);
    std::size_t i = 0;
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
    // Without this test, n = 0 would pick up the groups of the rows that belong to no period.
    if (n < 1) return {};
    return SumGroups(groups, n, n);
}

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
    // The full labour counts here even when TotMand is 0: labour 200 in works 800 gives 25. With
    // no works the share is 0, which avoids a division by zero.
    f.PercMan = IsNonZero(toDate.works) ? toDate.labour * 100 / toDate.works : 0;
    return f;
}

SalRecordFigures SalRecordToDate(const RowList& rows, int n) { return SalRecordOf(BookFiguresToDate(rows, n)); }

}  // namespace quib
