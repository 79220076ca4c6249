#include "estimating/article_groups.h"

#include "core/rounding.h"
#include "core/settings.h"

namespace quib {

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

bool SameArticleGroup(const GroupRow& a, const GroupRow& b) {
    // The numbers are rounded by their codes: equal values are equal doubles.
    return a.code == b.code && a.lumpSum == b.lumpSum && a.categoryCode == b.categoryCode && a.price == b.price &&
           a.labourPercent == b.labourPercent && a.safetyPercent == b.safetyPercent && a.alphaCode == b.alphaCode;
}

GroupFigures ComputeGroupFigures(double quantitySum, double price, double labourPercent, double safetyPercent,
                                 const AmountCodes& codes) {
    GroupFigures f;
    f.quantity = RoundByCode(codes.quantity, quantitySum);
    f.amount = RoundByCode(codes.amount, f.quantity * price);
    if (IsNonZero(labourPercent)) f.labour = RoundByCode(codes.amount, f.amount * labourPercent / 100.0);
    if (IsNonZero(safetyPercent)) f.safety = RoundByCode(codes.amount, f.amount * safetyPercent / 100.0);
    return f;
}

// --- Splitter ------------------------------------------------------------------------------

ArticleGroupSplitter::ArticleGroupSplitter(const AmountCodes& codes) : codes_(codes) {}

int ArticleGroupSplitter::add(const GroupRow& row, int position) {
    if (row.empty) return -1;
    if (!open_ || !SameArticleGroup(key_, row)) {
        close();
        ArticleGroup group;
        group.firstPosition = position;
        group.code = row.code;
        group.alphaCode = row.alphaCode;
        group.lumpSum = row.lumpSum;
        group.categoryCode = row.categoryCode;
        group.price = row.price;
        group.labourPercent = row.labourPercent;
        group.safetyPercent = row.safetyPercent;
        result_.groups.push_back(std::move(group));
        key_ = row;
        quantitySum_ = 0;
        open_ = true;
    }
    ArticleGroup& group = result_.groups.back();
    group.lastPosition = position;
    ++group.rowCount;
    quantitySum_ += row.quantity;
    return int(result_.groups.size()) - 1;
}

void ArticleGroupSplitter::close() {
    if (!open_) return;
    open_ = false;
    ArticleGroup& group = result_.groups.back();
    const GroupFigures f =
        ComputeGroupFigures(quantitySum_, group.price, group.labourPercent, group.safetyPercent, codes_);
    group.quantity = f.quantity;
    group.amount = f.amount;
    group.labour = f.labour;
    group.safety = f.safety;
    // Sums of amounts of the code: rounding the sum keeps it the exact sum of the figures.
    result_.works = RoundByCode(codes_.amount, result_.works + f.amount);
    result_.labour = RoundByCode(codes_.amount, result_.labour + f.labour);
    result_.safety = RoundByCode(codes_.amount, result_.safety + f.safety);
}

double ArticleGroupSplitter::progressive() const {
    if (!open_) return result_.works;
    const GroupFigures f = ComputeGroupFigures(quantitySum_, key_.price, 0, 0, codes_);
    return RoundByCode(codes_.amount, result_.works + f.amount);
}

const BillAmounts& ArticleGroupSplitter::finish() {
    close();
    return result_;
}

// --- Lists ---------------------------------------------------------------------------------

BillAmounts ComputeBillAmounts(const RowList& rows, const AmountCodes& codes) {
    ArticleGroupSplitter splitter(codes);
    int position = 0;
    for (const RowNode& node : rows) splitter.add(GroupRowOf(node, codes), position++);
    return splitter.finish();
}

BillAmounts NumberAmountGroups(RowList& rows, const AmountCodes& codes) {
    ArticleGroupSplitter splitter(codes);
    int position = 0;
    for (RowNode& node : rows) node.AmountGroup = splitter.add(GroupRowOf(node, codes), position++);
    return splitter.finish();
}

}  // namespace quib
