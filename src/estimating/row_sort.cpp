/*
 * Orders the rows of a list by a chosen key while every node keeps its place. RowSortOrder fills
 * the sort fields of the rows, gathers keys and encoded texts in small entries and sorts those.
 * SortRowList then moves the contents of the rows into the nodes in that order.
 */
#include "estimating/row_sort.h"

#include "core/codepage.h"
#include "core/dates.h"
#include "core/lookups.h"
#include "core/text.h"
#include "pricelists/article_lookup.h"
#include "pricelists/price_list.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace quib {

namespace {

// Code 0, a code from NoRecord up and one not found in list 0 give an empty text, so ArticleList
// is indexed only with a node that was found.
QString ArticleAlphaCode(std::int32_t code) {
    if (code == 0 || code >= NoRecord) return QString();
    const int node = LookupArticleByCode(0, code);
    if (node == NoArticle) return QString();
    return ArticleList[0][std::size_t(node)].AlphaCode;
}

int RowSortKey(int type, const RowNode& row) {
    switch (type) {
    case 0:
    case 1:
    case 2: return row.Code;
    case 3: return DateSortKey(row.MeasureDate.Day, row.MeasureDate.Month, row.MeasureDate.Year);
    case 4: return DateSortKey(row.RegisterDate.Day, row.RegisterDate.Month, row.RegisterDate.Year);
    case 5: return CatLevel1(row.CategoryCode);
    case 6: return CatLevel2(row.CategoryCode);
    case 7: return CatLevel3(row.CategoryCode);
    // Any non-zero LumpSum becomes 1, so that all such rows have equal keys and keep their order.
    case 8: return row.LumpSum ? 1 : 0;
    // Keys set by the caller beforehand are left as they are.
    default: return row.SortKey;
    }
}

struct SortEntry {
    RowNode* node;
    std::int32_t key;
    QByteArray text;
};

}  // namespace

void BuildRowSortTexts(RowList& rows) {
    for (RowNode& row : rows) {
        // A code made only of spaces is not empty: it is used as it stands, without a look in the
        // price list.
        if (!row.AlphaCode.isEmpty())
            row.SortText = ZeroPadCode(row.AlphaCode).left(RowAlphaCodeChars);
        else
            row.SortText = ZeroPadCode(ArticleAlphaCode(row.Code)).left(RowAlphaCodeChars);
    }
}

void ComputeRowSortKeys(int type, RowList& rows) {
    for (RowNode& row : rows) row.SortKey = RowSortKey(type, row);
}

std::vector<RowNode*> RowSortOrder(int type, RowList& rows, bool ascending) {
    std::vector<RowNode*> order;
    if (rows.empty()) return order;
    const bool byText = type >= 0 && type <= 2;
    if (byText) BuildRowSortTexts(rows);
    ComputeRowSortKeys(type, rows);

    std::vector<SortEntry> entries;
    entries.reserve(rows.size());
    // Each text is encoded once; the sort compares the bytes.
    for (RowNode& row : rows)
        entries.push_back({&row, row.SortKey, byText ? codepage::encode(row.SortText) : QByteArray()});

    // Strictly out-of-order pairs only: what an exchange sort of neighbours gives, and stable.
    auto compare = [type](const SortEntry& a, const SortEntry& b) -> int {
        if (type == 2) {
            if (const int c = CompareByCharValue(a.text, b.text)) return c;
            return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
        }
        // Compared rather than subtracted, as the difference of two keys could overflow.
        if (a.key != b.key) return a.key < b.key ? -1 : 1;
        return (type == 0 || type == 1) ? CompareByCharValue(a.text, b.text) : 0;
    };
    // Descending reverses the test, not the result, so ties keep their order: keys 1a, 2, 1b give
    // 2, 1a, 1b.
    if (ascending)
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const SortEntry& a, const SortEntry& b) { return compare(a, b) < 0; });
    else
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const SortEntry& a, const SortEntry& b) { return compare(a, b) > 0; });
    order.reserve(entries.size());
    for (const SortEntry& e : entries) order.push_back(e.node);
    return order;
}

void SortRowList(int type, RowList& rows, bool ascending) {
    const std::vector<RowNode*> order = RowSortOrder(type, rows, ascending);
    if (order.empty()) return;
    // Move the contents into the nodes in their new order; the nodes keep their places.
    std::vector<RowNode> sorted;
    sorted.reserve(order.size());
    // The list's rows are left moved-from here; order names each node once, so the loop below
    // refills them all.
    for (RowNode* node : order) sorted.push_back(std::move(*node));
    auto out = sorted.begin();
    for (RowNode& row : rows) row = std::move(*out++);
}

}  // namespace quib
