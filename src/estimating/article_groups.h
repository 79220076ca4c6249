#pragma once
// The amounts of a bill of quantities: its rows in article groups, and the one rule every
// total of the bill follows.
//
// An article group is a maximal run of consecutive rows, in the order the list stores them,
// whose numeric code, alphanumeric code (compared exactly), price (rounded by the price code),
// lump-sum flag, category code and labour and safety percentages (rounded by the percentage
// code) are equal. A group thus lies in one category and one section ("a misura" / "a corpo")
// and has one price and one pair of percentages. Its figures:
//   quantity  the sum of its rows' quantities (each rounded by the quantity code), rounded
//   amount    RoundByCode(amount code, quantity x price)
//   labour    RoundByCode(amount code, amount x labour % / 100), 0 when the percentage is 0
//   safety    likewise with the safety percentage
// The bill's works, labour and safety totals are the sums of its groups' figures; so are the
// totals of a category, a work body or a section, since a group never spans two of them. The
// editor's totals, the summary (".c6t"), the recap, the category totals and summaries, the
// chart data and the prints all show these sums, and a print's "Sommano" amounts and
// "incidenza ... costo" lines add up to its totals. The amount a grid row shows beside its
// quantity stays that row's own quantity x price.
//
// An empty row (no numeric code, alphanumeric code and comment blank: IsRowEmpty; the grid's
// blank row) belongs to no group and splits none: the rows of one article on either side of it
// are one group, as they are once the list is saved (empty rows are not stored). Its quantity
// counts nowhere. A row without an article but with a comment is a group of its own.
#include "estimating/row_model.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace quib {

// The rounding codes the amounts are computed with.
struct AmountCodes {
    int quantity = 10;
    int price = 24;
    int amount = 12;
    int percent = 10;
};
// The bill's: RoundBillQuantities, RoundBillPrices, RoundBillAmounts, RoundPercentages.
AmountCodes BillAmountCodes();

// What of a row decides its group and its amount, the numbers rounded by their codes.
struct GroupRow {
    bool empty = false;  // belongs to no group (see above)
    std::int32_t code = 0;
    QString alphaCode;
    std::uint8_t lumpSum = 0;  // 0 or 1
    std::int32_t categoryCode = 0;
    double quantity = 0;
    double price = 0;
    double labourPercent = 0;
    double safetyPercent = 0;
};
// The row's figures: quantity, price and percentages rounded by the codes.
GroupRow GroupRowOf(const RowRecord& row, const AmountCodes& codes);
// The two rows may stand in one group.
bool SameArticleGroup(const GroupRow& a, const GroupRow& b);

// A group's figures from the sum of its rows' rounded quantities.
struct GroupFigures {
    double quantity = 0;
    double amount = 0;
    double labour = 0;
    double safety = 0;
};
GroupFigures ComputeGroupFigures(double quantitySum, double price, double labourPercent, double safetyPercent,
                                 const AmountCodes& codes);

struct ArticleGroup {
    int firstPosition = 0;  // positions (as given to the splitter) of its first and last row
    int lastPosition = 0;
    int rowCount = 0;
    std::int32_t code = 0;
    QString alphaCode;
    std::uint8_t lumpSum = 0;
    std::int32_t categoryCode = 0;
    double price = 0;
    double labourPercent = 0;
    double safetyPercent = 0;
    double quantity = 0;
    double amount = 0;
    double labour = 0;
    double safety = 0;
};

struct BillAmounts {
    std::vector<ArticleGroup> groups;
    double works = 0;  // the sums of the groups' figures
    double labour = 0;
    double safety = 0;
};

// Splits a sequence of rows into groups as they come.
class ArticleGroupSplitter {
public:
    // Without keepGroups only the totals are kept (BillAmounts::groups stays empty).
    explicit ArticleGroupSplitter(const AmountCodes& codes, bool keepGroups = true);
    // The next row, at a position of the caller's (a list index, a grid row). Returns the
    // index of its group, -1 for an empty row.
    int add(const GroupRow& row, int position);
    // The same for a row that stays as it is, where it is, until finish: it is not copied.
    int addKept(const GroupRow& row, int position);
    // The works amount of the groups closed so far and of the rows of the open group so far
    // (their quantity x the price, rounded): the amount "up to here".
    double progressive() const;
    // The index of the open group (-1: none).
    int openGroup() const { return open_ ? count_ - 1 : -1; }
    // Room for this many groups.
    void reserve(std::size_t groups) { result_.groups.reserve(groups); }
    // Closes the open group; the groups and the totals, handed over (the splitter is done).
    BillAmounts finish();

private:
    void open(const GroupRow& key, int position);
    int extend(double quantity, int position);
    void close();

    AmountCodes codes_;
    bool keepGroups_ = true;
    BillAmounts result_;
    ArticleGroup group_;  // the open one
    const GroupRow* key_ = nullptr;  // its first row: keyCopy_ or the caller's
    GroupRow keyCopy_;
    double quantitySum_ = 0;
    int count_ = 0;  // groups opened
    bool open_ = false;
};

// The groups of a list in its order (the rows' quantities and prices read rounded, the rows
// not changed).
BillAmounts ComputeBillAmounts(const RowList& rows, const AmountCodes& codes);
// AmountGroup of every node: the index of its group in ComputeBillAmounts, -1 for an empty
// row. Returns the amounts. A print gives the rows their groups before it sorts them.
BillAmounts NumberAmountGroups(RowList& rows, const AmountCodes& codes);

}  // namespace quib
