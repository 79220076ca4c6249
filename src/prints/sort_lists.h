#pragma once
// The lists some bill-side documents print instead of the rows: totals by category (the
// recaps), articles at each price (category list and offer) and articles of two bills side
// by side (comparison table), each collected from the bill rows, numbered in collection
// order and sorted by the key the print asks for.
//
// Only rows whose item number (OrderNumber) lies in the item range of the print are taken
// (0 to 999999999 when the range is off). The article lists take only rows with an article
// code: a numeric code 1 to 999999998 or a non-blank alphanumeric code.
//
// Sorting is stable: entries with equal keys keep their order, ascending or descending. Text
// keys compare by the code-page bytes of their upper-case text; numeric keys as reals.
#include "estimating/bill_state.h"
#include "estimating/row_model.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace quib {

// One work body, category or sub-category of a recap.
struct CategoryTotalEntry {
    std::int32_t Number = 0;  // progressive number
    std::int32_t Key = 0;     // number at the level in use (CategoryKey)
    double Amount = 0;        // sum of the article groups' amounts
    double SortValue = 0;
    QString SortText;  // at most 70 characters
};

// One article at one price (and lump-sum flag) of the category list and offer.
struct CategoryArticleEntry {
    std::int32_t Number = 0;
    std::int32_t Category = 0;  // CategoryCode of the first row
    std::int32_t Code = 0;      // numeric article code
    QString AlphaCode;          // trimmed, upper case
    double Quantity = 0;        // sum of the article groups' quantities
    double Price = 0;           // the price the rows share
    double Amount = 0;          // sum of the article groups' amounts
    double SortValue = 0;
    QString SortText;  // at most 24 characters
    std::uint8_t LumpSum = 0;
};

// One article of the comparison table, the project bill beside the variant bill. Each side's
// figures are the sums of that bill's article groups of the article (estimating/
// article_groups.h), so the table's totals are the bills' own.
struct ComparisonEntry {
    std::int32_t Number = 0;
    std::int32_t Category = 0;
    std::int32_t Code = 0;
    QString AlphaCode;
    double ProjectQuantity = 0;  // the sums of the groups' quantities
    double VariantQuantity = 0;
    double ProjectAmount = 0;  // the sums of the groups' amounts
    double VariantAmount = 0;
    // The prices the side's groups were valued at, each once, in the order met.
    std::vector<double> ProjectPrices;
    std::vector<double> VariantPrices;
    double SortValue = 0;
    QString SortText;
};

// The safety and labour amounts of one side of the comparison: the sums of its groups'.
struct ComparisonShares {
    double Safety = 0;
    double Labour = 0;
};

extern std::vector<CategoryTotalEntry> CategoryTotalList;
extern std::vector<CategoryArticleEntry> CategoryArticleList;
extern std::vector<ComparisonEntry> ComparisonList;
extern ComparisonShares ComparisonProjectShares;
extern ComparisonShares ComparisonVariantShares;

// Empties the three lists and the comparison's shares.
void FreeSortLists();

// The recap list from the rows (emptied first), numbered: one entry per key, the sum of the
// amounts of the bill's article groups of that key (estimating/article_groups.h). At the
// work-body level groups of work body 0 are left out.
void CollectCategoryTotals(const RowList& rows = BillRows);
// The book's totals into list (emptied first), numbered: the amount of every book article group
// (estimating/book_amounts.h) whose number (its place among the book's groups, as the
// accounting prints number them) is in the item range, added to the entry of its key (work
// body 0 left out at the work-body level).
void CollectBookCategoryTotals(std::vector<CategoryTotalEntry>& list, const RowList& rows);
// The category-article list from the rows (emptied first), numbered: the quantities and
// amounts of the bill's article groups with the same codes, price (within 0.00005) and
// lump-sum flag summed in one entry, so a line's amount is the sum of its groups'.
void CollectCategoryArticles(const RowList& rows = BillRows);
// Adds the rows to the comparison list on the project or the variant side, and numbers the
// list: one entry per numeric and alphanumeric code, the quantities, amounts, safety and
// labour of the side's article groups summed and their prices kept. The side's shares start
// again from 0.
void CollectComparison(bool project, const RowList& rows = BillRows);

// Number := 1, 2, 3 ... in list order.
template <typename Entry>
void NumberEntries(std::vector<Entry>& list) {
    std::int32_t n = 0;
    for (Entry& entry : list) entry.Number = ++n;
}

// Keys, sort (by SortAscending) and renumbering (by NewProgressiveNumber):
// recaps by SortOrder 1 key, 2 name, 3 amount (others: collection order kept);
// category list by key 1 code, 2 alphanumeric code, 4 quantity, 5 price, 6 amount, 8
// lump-sum flag, 3 and 7 the category (others: nothing);
// comparison by SortOrder 1 code, 2 alphanumeric code, 4 quantity difference, 5 amount
// difference, 3 the category (others: collection order kept).
void SortCategoryTotals();
// The same on another list of category totals (the accounting engine's category summaries).
void SortCategoryTotals(std::vector<CategoryTotalEntry>& list);
void SortCategoryArticles(int key);
void SortCategoryArticles(int key, bool ascending);
void SortComparison();

// The sum of the recap amounts: the base of the recap percentages.
double SumCategoryTotals();

}  // namespace quib
