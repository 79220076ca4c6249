/*
 * Gathers bill or book rows into the lists that recaps, category lists, offers and comparison
 * tables print, then puts those lists in the order the print layout asks for. Rows first pass
 * through article grouping, so the entries add up group figures rather than raw row values. The
 * results stay in global lists, apart from book totals, which go into a list the caller supplies.
 * A sort fills the sort keys of entries already collected, so collecting comes first. A comparison
 * takes one collection per side into the same list, starting from an emptied one.
 */
#include "prints/sort_lists.h"

#include "core/codepage.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/article_groups.h"
#include "estimating/book_amounts.h"
#include "pricelists/article.h"
#include "printing/print_layout.h"
#include "prints/print_categories.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace quib {

std::vector<CategoryTotalEntry> CategoryTotalList;
std::vector<CategoryArticleEntry> CategoryArticleList;
std::vector<ComparisonEntry> ComparisonList;
ComparisonShares ComparisonProjectShares;
ComparisonShares ComparisonVariantShares;

namespace {

// Text keys are cut to these lengths before comparing, so entries that differ only further on
// count as equal and keep their order.
constexpr int CategorySortTextChars = 70;
constexpr int CodeSortTextChars = 24;

// Both ends count as inside. With the range off, a negative number is still refused; a range whose
// start lies above its end takes nothing.
bool ItemNumberInRange(std::int32_t number) {
    const PrintLayoutRecord& l = PrintLayout;
    const std::int32_t from = l.ItemRangeOn ? l.ItemFrom : 0;
    const std::int32_t to = l.ItemRangeOn ? l.ItemTo : 999999999;
    return number >= from && number <= to;
}

bool InItemRange(const RowNode& row) { return ItemNumberInRange(row.OrderNumber); }

bool HasArticleCode(const RowNode& row) {
    return (row.Code > 0 && row.Code < NoRecord) || NotBlank(row.AlphaCode);
}

// The separator keeps the two codes apart: without it, code 1 with "23" and code 12 with "3" would
// both give "123".
QString ArticleKey(std::int32_t code, const QString& alpha) {
    return QString::number(code) + QChar(0x1F) + alpha;
}

// A real key that orders every value, NaN first.
double NumericKey(double x) { return std::isnan(x) ? -std::numeric_limits<double>::infinity() : x; }

// Sorts a list stably by the keys its entries were given: SortText by the bytes of its
// code-page text when byText, else SortValue. Entries move as a whole.
template <typename Entry>
void SortEntries(std::vector<Entry>& list, bool byText, bool ascending) {
    // Positions are sorted instead of entries, so the encoded texts can be looked up by the same
    // index and each entry moves just once at the end.
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::vector<QByteArray> texts;
    if (byText) {
        texts.reserve(list.size());
        for (const Entry& entry : list) texts.push_back(codepage::encode(entry.SortText));
    }
    const auto compare = [&](std::size_t a, std::size_t b) -> int {
        if (byText) return CompareByCharValue(texts[a], texts[b]);
        const double x = NumericKey(list[a].SortValue), y = NumericKey(list[b].SortValue);
        return x < y ? -1 : (x > y ? 1 : 0);
    };
    // Descending order reverses the test, not the finished list, which keeps ties in collection
    // order. For A=5, B=7, C=5, ascending gives A, C, B and descending B, A, C; turning the
    // ascending result round would give B, C, A.
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return compare(a, b) < 0; });
    else
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return compare(a, b) > 0; });
    std::vector<Entry> sorted;
    sorted.reserve(list.size());
    for (std::size_t i : order) sorted.push_back(std::move(list[i]));
    list = std::move(sorted);
}

// Without NewProgressiveNumber the entries keep the numbers given at collection, so a sorted list
// can show them out of sequence.
template <typename Entry>
void FinishSort(std::vector<Entry>& list, bool byText, bool ascending) {
    SortEntries(list, byText, ascending);
    if (PrintLayout.NewProgressiveNumber) NumberEntries(list);
}

// The amount added to the entry of the key, a new entry at the end for a key not seen yet.
void AddCategoryAmount(std::vector<CategoryTotalEntry>& list, QHash<int, std::size_t>& byKey, int key,
                       double amount) {
    const auto found = byKey.constFind(key);
    if (found != byKey.constEnd()) {
        list[*found].Amount += amount;
        return;
    }
    // The size before the append is the new entry's index. The map holds indexes because growing
    // the vector may move its entries; it must start empty together with the list.
    byKey.insert(key, list.size());
    CategoryTotalEntry entry;
    entry.Key = key;
    entry.Amount = amount;
    list.push_back(entry);
}

// An article group of the rows in the item range, with its first row.
struct RangeGroup {
    // The pointer leads into the row list that was grouped, so a RangeGroup is usable only while
    // that list stays unchanged.
    ArticleGroup figures;
    const RowNode* first = nullptr;
};

// The bill's article groups (estimating/article_groups.h) of the rows in the item range, in
// list order: the article lists' figures are the bill's.
std::vector<RangeGroup> RangeGroups(const RowList& rows) {
    const AmountCodes codes = BillAmountCodes();
    ArticleGroupSplitter splitter(codes);
    std::vector<const RowNode*> byPosition;
    for (const RowNode& row : rows) {
        // Rows outside the range are dropped before grouping, so a group's figures cover only the
        // rows that were let in.
        if (!InItemRange(row)) continue;
        // The position given to the splitter is the index in byPosition, not in rows: if the first
        // two rows are skipped, the third gets position 0. The row must be appended right after,
        // or firstPosition would lead to the wrong row.
        splitter.add(GroupRowOf(row, codes), int(byPosition.size()));
        byPosition.push_back(&row);
    }
    BillAmounts amounts = splitter.finish();
    std::vector<RangeGroup> groups;
    groups.reserve(amounts.groups.size());
    for (ArticleGroup& group : amounts.groups) {
        const RowNode* first = byPosition[std::size_t(group.firstPosition)];
        groups.push_back({std::move(group), first});
    }
    return groups;
}

}  // namespace

void FreeSortLists() {
    CategoryTotalList.clear();
    CategoryArticleList.clear();
    ComparisonList.clear();
    ComparisonProjectShares = {};
    ComparisonVariantShares = {};
}

// --- Collecting --------------------------------------------------------------------------------

void CollectCategoryTotals(const RowList& rows) {
    CategoryTotalList.clear();
    // At level 0 a group whose key is 0 is skipped; at other levels it gets an entry like the
    // rest.
    const bool workBodies = CategoryLevelInUse() == 0;
    QHash<int, std::size_t> byKey;
    // The bill's article groups: each lies in one category and one run of an article (one item
    // number), so the entries add up to the bill's amounts.
    const AmountCodes codes = BillAmountCodes();
    ArticleGroupSplitter splitter(codes);
    std::vector<const RowNode*> byPosition;
    for (const RowNode& row : rows) {
        // Here all rows are grouped, and the range is tested afterwards on each group's first row,
        // so a group is taken or left whole.
        splitter.add(GroupRowOf(row, codes), int(byPosition.size()));
        byPosition.push_back(&row);
    }
    const BillAmounts amounts = splitter.finish();
    for (const ArticleGroup& group : amounts.groups) {
        if (!InItemRange(*byPosition[std::size_t(group.firstPosition)])) continue;
        // A group without an amount (the bill's headings and notes) makes no line.
        if (!IsNonZero(group.amount)) continue;
        const int key = CategoryKey(group.categoryCode);
        if (workBodies && key == 0) continue;
        AddCategoryAmount(CategoryTotalList, byKey, key, group.amount);
    }
    NumberEntries(CategoryTotalList);
}

void CollectBookCategoryTotals(std::vector<CategoryTotalEntry>& list, const RowList& rows) {
    list.clear();
    const bool workBodies = CategoryLevelInUse() == 0;
    QHash<int, std::size_t> byKey;
    // The book's article groups (estimating/book_amounts.h): each lies in one category, so the
    // entries add up to the book's amounts, as the register and the SAL have them.
    // The item range names groups, numbered as the accounting prints number them: their place
    // among the book's groups.
    const BookGroups groups = ComputeBookGroups(rows);
    std::int32_t number = 0;
    for (const ArticleGroup& group : groups.amounts.groups) {
        // The number advances for skipped groups too, since it is the group's place in the book.
        // With a range of 3 to 4 and five groups, 1 and 2 are passed over, 3 and 4 are added and 5
        // is left out.
        if (!ItemNumberInRange(++number)) continue;
        const int key = CategoryKey(group.categoryCode);
        if (workBodies && key == 0) continue;
        AddCategoryAmount(list, byKey, key, group.amount);
    }
    NumberEntries(list);
}

void CollectCategoryArticles(const RowList& rows) {
    CategoryArticleList.clear();
    // The entries of one code pair and lump-sum flag, in list order: their prices differ.
    QHash<QString, std::vector<std::size_t>> byArticle;
    for (const RangeGroup& group : RangeGroups(rows)) {
        const RowNode& row = *group.first;
        if (!HasArticleCode(row)) continue;
        const QString alpha = TrimUpper(row.AlphaCode);
        // The flag is a single last character, so it cannot be confused with the end of the
        // alphanumeric code.
        const QString key = ArticleKey(row.Code, alpha) + QChar(u'0' + (group.figures.lumpSum ? 1 : 0));
        std::vector<std::size_t>& candidates = byArticle[key];
        // Prices match within a tolerance, which a hash key cannot express, so the few entries of
        // one article are searched in turn. A match keeps the entry's first price and adds only
        // quantity and amount.
        const auto same = std::find_if(candidates.begin(), candidates.end(), [&](std::size_t i) {
            return !FloatsDiffer(CategoryArticleList[i].Price, group.figures.price);
        });
        if (same != candidates.end()) {
            CategoryArticleList[*same].Quantity += group.figures.quantity;
            CategoryArticleList[*same].Amount += group.figures.amount;
            continue;
        }
        candidates.push_back(CategoryArticleList.size());
        CategoryArticleEntry entry;
        // The category comes from the group that opens the entry; later groups of the same article
        // and price join it even from another category.
        entry.Category = row.CategoryCode;
        entry.Code = row.Code;
        entry.AlphaCode = alpha;
        entry.LumpSum = group.figures.lumpSum;
        entry.Price = group.figures.price;
        entry.Quantity = group.figures.quantity;
        entry.Amount = group.figures.amount;
        CategoryArticleList.push_back(entry);
    }
    NumberEntries(CategoryArticleList);
}

void CollectComparison(bool project, const RowList& rows) {
    ComparisonShares& shares = project ? ComparisonProjectShares : ComparisonVariantShares;
    // Only the shares restart; the entries keep their sums. Collecting the same side twice without
    // emptying the list would double its quantities and amounts.
    shares = {};
    QHash<QString, std::size_t> byArticle;
    // Indexing the entries already there lets the second side join the first. If the project left
    // A and B and the variant holds B and C, B is found at index 1 and C is appended at index 2
    // with project figures of 0.
    for (std::size_t i = 0; i < ComparisonList.size(); ++i)
        byArticle.insert(ArticleKey(ComparisonList[i].Code, ComparisonList[i].AlphaCode), i);
    // The bill's article groups of the rows in the range: a side's figures are its bill's.
    for (const RangeGroup& ranged : RangeGroups(rows)) {
        const ArticleGroup& group = ranged.figures;
        const RowNode& first = *ranged.first;
        if (!HasArticleCode(first)) continue;
        const QString alpha = TrimUpper(first.AlphaCode);
        // Neither price nor lump-sum flag is part of this key, so an article's groups at different
        // prices meet in one entry.
        const QString key = ArticleKey(first.Code, alpha);
        const auto found = byArticle.constFind(key);
        std::size_t index = 0;
        if (found != byArticle.constEnd()) {
            index = *found;
        } else {
            index = ComparisonList.size();
            byArticle.insert(key, index);
            ComparisonEntry added;
            added.Category = first.CategoryCode;
            added.Code = first.Code;
            added.AlphaCode = alpha;
            ComparisonList.push_back(added);
        }
        // The reference is taken after the possible append, which may move the entries in memory.
        ComparisonEntry& entry = ComparisonList[index];
        (project ? entry.ProjectQuantity : entry.VariantQuantity) += group.quantity;
        (project ? entry.ProjectAmount : entry.VariantAmount) += group.amount;
        std::vector<double>& prices = project ? entry.ProjectPrices : entry.VariantPrices;
        if (std::none_of(prices.begin(), prices.end(), [&](double p) { return !FloatsDiffer(p, group.price); }))
            prices.push_back(group.price);
        // Groups without an article code were skipped above, so their safety and labour are not in
        // these shares.
        shares.Safety += group.safety;
        shares.Labour += group.labour;
    }
    NumberEntries(ComparisonList);
}

// --- Sorting -----------------------------------------------------------------------------------

void SortCategoryTotals() { SortCategoryTotals(CategoryTotalList); }

void SortCategoryTotals(std::vector<CategoryTotalEntry>& list) {
    const int order = PrintLayout.SortOrder;
    // An order outside 1 to 3 returns before FinishSort, so the list is not renumbered either.
    if (order < 1 || order > 3) return;
    for (CategoryTotalEntry& entry : list) {
        entry.SortValue = order == 1 ? entry.Key : entry.Amount;
        entry.SortText = order == 2 ? UpperText(CategoryKeyName(entry.Key)).left(CategorySortTextChars) : QString();
    }
    FinishSort(list, order == 2, PrintLayout.SortAscending);
}

void SortCategoryArticles(int key) { SortCategoryArticles(key, PrintLayout.SortAscending); }

// Since sorting is stable, calls can be chained: key 1 and then key 3 gives categories in order,
// with codes in order inside each.
void SortCategoryArticles(int key, bool ascending) {
    if (key < 1 || key > 8) return;
    for (CategoryArticleEntry& entry : CategoryArticleList) {
        entry.SortText.clear();
        switch (key) {
        case 1: entry.SortValue = entry.Code; break;
        case 2:
            entry.SortValue = 0;
            entry.SortText = ZeroPadCode(entry.AlphaCode).left(CodeSortTextChars);
            break;
        case 4: entry.SortValue = entry.Quantity; break;
        case 5: entry.SortValue = entry.Price; break;
        case 6: entry.SortValue = entry.Amount; break;
        case 8: entry.SortValue = entry.LumpSum; break;
        default: entry.SortValue = entry.Category; break;
        }
    }
    FinishSort(CategoryArticleList, key == 2, ascending);
}

void SortComparison() {
    const int order = PrintLayout.SortOrder;
    if (order < 1 || order > 5) return;
    for (ComparisonEntry& entry : ComparisonList) {
        entry.SortText.clear();
        switch (order) {
        case 1: entry.SortValue = entry.Code; break;
        case 2:
            entry.SortValue = 0;
            entry.SortText = ZeroPadCode(entry.AlphaCode).left(CodeSortTextChars);
            break;
        // The difference is signed, variant minus project: 10 in the project and 7 in the variant
        // give -3, which ascending order puts before an unchanged article at 0.
        case 4: entry.SortValue = entry.VariantQuantity - entry.ProjectQuantity; break;
        case 5:
            entry.SortValue =
                entry.VariantAmount - entry.ProjectAmount;
            break;
        default: entry.SortValue = entry.Category; break;
        }
    }
    FinishSort(ComparisonList, order == 2, PrintLayout.SortAscending);
}

// Reads the global recap list only, not a book list held by the caller. An empty list gives 0,
// which matters to code that divides by the sum.
double SumCategoryTotals() {
    double sum = 0;
    for (const CategoryTotalEntry& entry : CategoryTotalList) sum += entry.Amount;
    return sum;
}

}  // namespace quib
