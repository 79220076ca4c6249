/*
 * Turns bill rows into article groups and their rounded totals. GroupRowOf reduces a stored row to
 * its rounded key and quantity, and the splitter compares each key with that of the open group,
 * either extending it or closing it and opening another. Totals grow only when a group closes, so
 * finish must follow the last row. Rows have to arrive in list order, as only neighbouring rows
 * are merged.
 */
#include "estimating/article_groups.h"

#include "core/rounding.h"
#include "core/settings.h"

#include <utility>

namespace quib {

// Settings are read at the time of the call; a splitter keeps its own copy, so one run uses the
// same codes throughout.
AmountCodes BillAmountCodes() {
    return {Settings.RoundBillQuantities, Settings.RoundBillPrices, Settings.RoundBillAmounts,
            Settings.RoundPercentages};
}

GroupRow GroupRowOf(const RowRecord& row, const AmountCodes& codes) {
    GroupRow g;
    g.empty = IsRowEmpty(row);
    g.code = row.Code;
    g.alphaCode = row.AlphaCode;
    g.lumpSum = row.LumpSum ? 1 : 0;
    g.categoryCode = row.CategoryCode;
    g.quantity = RoundByCode(codes.quantity, row.Quantity);
    g.price = RoundByCode(codes.price, row.Price);
    g.labourPercent = RoundByCode(codes.percent, double(row.LabourPercent));
    g.safetyPercent = RoundByCode(codes.percent, double(row.SafetyPercent));
    return g;
}

// Exact comparison holds only if both rows were built with the same codes.
bool SameArticleGroup(const GroupRow& a, const GroupRow& b) {
    // The numbers are rounded by their codes: equal values are equal doubles.
    return a.code == b.code && a.lumpSum == b.lumpSum && a.categoryCode == b.categoryCode && a.price == b.price &&
           a.labourPercent == b.labourPercent && a.safetyPercent == b.safetyPercent && a.alphaCode == b.alphaCode;
}

GroupFigures ComputeGroupFigures(double quantitySum, double price, double labourPercent, double safetyPercent,
                                 const AmountCodes& codes) {
    GroupFigures f;
    f.quantity = RoundByCode(codes.quantity, quantitySum);
    // The amount starts from the rounded quantity, and the percentages below from the rounded
    // amount. Quantity 10 at price 2.5 with 20 % labour gives 25 and 5, where the codes leave
    // those values unchanged.
    f.amount = RoundByCode(codes.amount, f.quantity * price);
    if (IsNonZero(labourPercent)) f.labour = RoundByCode(codes.amount, f.amount * labourPercent / 100.0);
    if (IsNonZero(safetyPercent)) f.safety = RoundByCode(codes.amount, f.amount * safetyPercent / 100.0);
    return f;
}

// --- Splitter ------------------------------------------------------------------------------

ArticleGroupSplitter::ArticleGroupSplitter(const AmountCodes& codes, bool keepGroups)
    : codes_(codes), keepGroups_(keepGroups) {}

// Rows A, A, empty, A, B return 0, 0, -1, 0, 1: the empty row leaves the open group untouched.
int ArticleGroupSplitter::add(const GroupRow& row, int position) {
    if (row.empty) return -1;
    if (!open_ || !SameArticleGroup(*key_, row)) {
        // Must precede the copy: key_ may point at keyCopy_, and the old group still needs its own
        // price and percentages.
        close();
        keyCopy_ = row;
        open(keyCopy_, position);
    }
    return extend(row.quantity, position);
}

int ArticleGroupSplitter::addKept(const GroupRow& row, int position) {
    if (row.empty) return -1;
    // The address test skips comparing the key row with itself.
    if (!open_ || (&row != key_ && !SameArticleGroup(*key_, row))) {
        close();
        open(row, position);
    }
    return extend(row.quantity, position);
}

void ArticleGroupSplitter::open(const GroupRow& key, int position) {
    group_.firstPosition = position;
    group_.rowCount = 0;
    if (keepGroups_) {
        group_.code = key.code;
        group_.alphaCode = key.alphaCode;
        group_.lumpSum = key.lumpSum;
        group_.categoryCode = key.categoryCode;
        group_.price = key.price;
        group_.labourPercent = key.labourPercent;
        group_.safetyPercent = key.safetyPercent;
    }
    key_ = &key;
    quantitySum_ = 0;
    open_ = true;
    ++count_;
}

int ArticleGroupSplitter::extend(double quantity, int position) {
    // Skipped empty rows can lie between the two positions, so their distance may exceed rowCount.
    group_.lastPosition = position;
    ++group_.rowCount;
    quantitySum_ += quantity;
    return count_ - 1;
}

void ArticleGroupSplitter::close() {
    if (!open_) return;
    open_ = false;
    const GroupFigures f =
        ComputeGroupFigures(quantitySum_, key_->price, key_->labourPercent, key_->safetyPercent, codes_);
    group_.quantity = f.quantity;
    group_.amount = f.amount;
    group_.labour = f.labour;
    group_.safety = f.safety;
    // Sums of amounts of the code: rounding the sum keeps it the exact sum of the figures.
    if (f.amount != 0) result_.works = RoundByCode(codes_.amount, result_.works + f.amount);
    if (f.labour != 0) result_.labour = RoundByCode(codes_.amount, result_.labour + f.labour);
    if (f.safety != 0) result_.safety = RoundByCode(codes_.amount, result_.safety + f.safety);
    if (keepGroups_) result_.groups.push_back(group_);
}

// Computes the open group's amount without closing it, so more rows can follow; the percentages
// are passed as 0 because only the amount is used.
double ArticleGroupSplitter::progressive() const {
    if (!open_) return result_.works;
    const GroupFigures f = ComputeGroupFigures(quantitySum_, key_->price, 0, 0, codes_);
    return RoundByCode(codes_.amount, result_.works + f.amount);
}

BillAmounts ArticleGroupSplitter::finish() {
    close();
    return std::move(result_);
}

// --- Lists ---------------------------------------------------------------------------------

BillAmounts ComputeBillAmounts(const RowList& rows, const AmountCodes& codes) {
    ArticleGroupSplitter splitter(codes);
    splitter.reserve(rows.size());
    int position = 0;
    // The position advances on empty rows too, so it stays the list index. The GroupRow is a
    // temporary, which is why add, with its copy, is used and not addKept.
    for (const RowNode& node : rows) splitter.add(GroupRowOf(node, codes), position++);
    return splitter.finish();
}

BillAmounts NumberAmountGroups(RowList& rows, const AmountCodes& codes) {
    ArticleGroupSplitter splitter(codes);
    splitter.reserve(rows.size());
    int position = 0;
    for (RowNode& node : rows) node.AmountGroup = splitter.add(GroupRowOf(node, codes), position++);
    return splitter.finish();
}

}  // namespace quib
