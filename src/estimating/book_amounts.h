#pragma once
// The measurement book's amounts, one rule for every document and for the record of a
// definitive SAL. The book's rows are split into article groups (estimating/article_groups.h,
// with the book's rounding codes) a SAL period at a time: the rows of one period, in the
// book's order, make their groups among themselves, as the register of that period prints
// them; the rows of no period (no measure date, or after the last SAL) make theirs apart. A
// group thus never spans two periods, and:
//   - a period's works, safety and labour are the sums of its groups' figures;
//   - the figures to the date of SAL n are the sums of the periods of SALs 1 to n, so the
//     register of SAL n starts from what the register of SAL n - 1 ended on;
//   - the book's totals and its category totals are the sums of all its groups.
// A SAL, its record and its certificate rest on the same cents whatever the print's options,
// order or item range.
#include "estimating/article_groups.h"
#include "estimating/row_model.h"

#include <map>
#include <vector>

namespace quib {

// RoundBookQuantities, RoundBookPrices, RoundBookAmounts, RoundPercentages.
AmountCodes BookAmountCodes();

// The SAL whose period holds a row measured on the packed date (IsRowInSalPeriod); 0 for
// none. Built once for a run over many rows.
class SalPeriods {
public:
    SalPeriods();
    int periodOf(std::int32_t packedDate) const;
    int periodOf(const RowRecord& row) const;
    // The same periods (the SAL dates unchanged).
    bool operator==(const SalPeriods&) const = default;

private:
    struct Bounds {
        int sal;
        std::int32_t after;
        std::int32_t upTo;
        bool operator==(const Bounds&) const = default;
    };
    std::vector<Bounds> bounds_;
};

// The book's groups: every group with the period of its rows; groupOfRow[i] is the group of
// the i-th row of the list (-1 for an empty row).
struct BookGroups {
    BillAmounts amounts;  // works, safety and labour: the whole book's
    std::vector<int> periodOfGroup;
    std::vector<int> groupOfRow;
};
BookGroups ComputeBookGroups(const RowList& rows);

// The book's groups of rows given one at a time in the book's order, each with its period:
// a period's rows split among themselves, so a group runs on over rows of other periods.
class BookGroupSplitter {
public:
    explicit BookGroupSplitter(const AmountCodes& codes);
    // The next row, at a position of the caller's (0 up), in its period.
    void add(int period, const GroupRow& row, int position);
    // The works amount of the groups so far, each with its rows so far: the amount "up to here".
    double progressive() const;
    // The groups, those of SAL 1's period first and those of no period last; groupOfRow has
    // positionCount entries (-1 for a position given no row or an empty one).
    BookGroups finish(int positionCount);

private:
    struct Placed {
        int position;
        int period;
        int group;  // within its period
    };
    AmountCodes codes_;
    std::map<int, ArticleGroupSplitter> splitters_;
    std::vector<Placed> placed_;
};
// The same, and AmountGroup of every row set to its group: a print gives the rows their groups
// before it sorts them.
BookGroups NumberBookGroups(RowList& rows);

// Works, safety and labour: sums of group figures.
struct BookFigures {
    double works = 0;
    double safety = 0;
    double labour = 0;
};
// The groups of SAL n's period, and of the periods of SALs 1 to n.
BookFigures BookPeriodFigures(const BookGroups& groups, int n);
BookFigures BookFiguresToDate(const BookGroups& groups, int n);
BookFigures BookFiguresToDate(const RowList& rows, int n);

// What a definitive SAL n records: the works to date (TotSAL2), the safety and the labour to
// date that the tender variation does not touch (TotSicr, TotMand: 0 when the book's setting
// discounts them) and the labour's share of the works in percent (PercMan).
struct SalRecordFigures {
    double TotSAL2 = 0;
    double TotSicr = 0;
    double TotMand = 0;
    double PercMan = 0;
};
SalRecordFigures SalRecordOf(const BookFigures& toDate);
SalRecordFigures SalRecordToDate(const RowList& rows, int n);
// Their net, TotSAL2 plus the tender variation: SalNetOf (accounting/accounting_state.h).

}  // namespace quib
