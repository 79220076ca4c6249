/*
 * Resolves an article of a slot from its codes and walks the slot's list by its marks.
 * FindArticle() settles on a lookup mode from the codes given, asks the matching table lookup and
 * leaves a hit in CurrentArticle[slot]. The walkers and counters take a start index, check it with
 * ValidLookupNode() and run to the end of the list. The price texts depend on shared state
 * instead: the working article in ArticleData and the settings of the price columns.
 */
#include "pricelists/article_lookup.h"

#include "core/documents.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"

namespace quib {

namespace {
// The slot is tested before it indexes ArticleList. An index equal to the size fails, so an empty
// list fails for every node.
bool ValidLookupNode(PriceListSlot slot, int node) {
    return slot >= 0 && slot < PriceListSlotCount && node >= 0 &&
           std::size_t(node) < ArticleList[slot].size();
}
}  // namespace

bool FindArticle(const QString& alphaCode, std::int32_t code, int mode, PriceListSlot slot) {
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    // The key in the tables' bytes; a code no stored one can equal is still a code given.
    AlphaKeyBytes key;
    // A text that makes no key leaves noAlpha false, so LookupBoth is not turned into a numeric
    // search by it; it ends in NoArticle below.
    const bool keyable = MakeAlphaKey(alphaCode, key);
    const bool noAlpha = keyable && key.size == 0;
    const bool noCode = code == 0 || code >= NoRecord;
    if (noAlpha && noCode) return false;
    // A mode that names one kind of code is left as it is. Mode 3 with code 0 and "A1" becomes
    // alphanumeric here, before the setting is asked.
    if (mode == LookupBySetting || mode == LookupBoth) {
        if (noAlpha)
            mode = LookupNumeric;
        else if (noCode)
            mode = LookupAlphanumeric;
    }
    // Both codes were given if this mode is still set, as the step above replaces it otherwise.
    if (mode == LookupBySetting) {
        if (Settings.ArticleCodePriority == 0)
            mode = LookupNumeric;
        else if (Settings.ArticleCodePriority == 1)
            mode = LookupAlphanumeric;
        else
            mode = LookupBoth;
    }
    int found = NoArticle;
    switch (mode) {
    case LookupNumeric: found = LookupArticleByCode(slot, code); break;
    case LookupAlphanumeric: found = keyable ? LookupArticleByAlphaKey(slot, key) : NoArticle; break;
    case LookupBoth: found = keyable ? LookupArticleByBothCodes(slot, code, key) : NoArticle; break;
    default: break;
    }
    if (found == NoArticle) return false;
    // Written on a hit alone: after a failed search the former current article is still there, so
    // test the result before reading it.
    CurrentArticle[slot] = found;
    return true;
}

void ClearArticle(ArticleSummary& node) {
    // NoRecord, not 0, stands for an absent code; FindArticle() takes it as no code given.
    node.Code = NoRecord;
    node.ArticleNo = NoRecord;
    node.AlphaCode.clear();
    node.Unit.clear();
    node.IndexText.clear();
    node.WorkBody = node.Category = node.SubCategory = 0;
    node.Prices = {};
}

// The start node counts too: asking again from a found index gives the same node, so
// NextSelectedArticle() is the one to step on with.
int FirstSelectedArticle(PriceListSlot slot, int node) {
    if (!ValidLookupNode(slot, node)) return NoArticle;
    const auto& list = ArticleList[slot];
    for (std::size_t i = std::size_t(node); i < list.size(); ++i)
        if (list[i].Selected) return static_cast<int>(i);
    return NoArticle;
}

int NextSelectedArticle(PriceListSlot slot, int node) {
    if (!ValidLookupNode(slot, node)) return NoArticle;
    // node + 1 may equal the list's size; the check in FirstSelectedArticle() turns that into
    // NoArticle, which ends a loop over the selection.
    return FirstSelectedArticle(slot, node + 1);
}

namespace {
template <typename Pred>
int CountFrom(PriceListSlot slot, int node, Pred pred) {
    if (!ValidLookupNode(slot, node)) return 0;
    const auto& list = ArticleList[slot];
    int count = 0;
    for (std::size_t i = std::size_t(node); i < list.size(); ++i)
        if (pred(list[i])) ++count;
    return count;
}
}  // namespace

int CountSelectedArticles(PriceListSlot slot, int node) {
    return CountFrom(slot, node, [](const ArticleNode& a) { return a.Selected != 0; });
}

int CountSavedSelection(PriceListSlot slot, int node) {
    return CountFrom(slot, node, [](const ArticleNode& a) { return a.SavedSelected != 0; });
}

int CountArticles(PriceListSlot slot, int node) {
    return CountFrom(slot, node, [](const ArticleNode&) { return true; });
}

void SetArticlesSelected(PriceListSlot slot, int node, bool value) {
    if (!ValidLookupNode(slot, node)) return;
    auto& list = ArticleList[slot];
    // Written through the mark accessor, so the code look-ups over the list stay trusted.
    for (std::size_t i = std::size_t(node); i < list.size(); ++i) list.selected(i) = value ? 1 : 0;
}

// One pass remembers the last selected index, so a large n needs no second walk. With nodes 2, 5
// and 9 selected, n = 2 gives 5, n = 7 gives 9 and n = 0 gives 2.
int NthSelectedArticle(int n, PriceListSlot slot) {
    if (slot < 0 || slot >= PriceListSlotCount) return NoArticle;
    const auto& list = ArticleList[slot];
    if (n < 1) n = 1;
    int count = 0;
    int last = NoArticle;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].Selected) continue;
        last = static_cast<int>(i);
        if (++count == n) return last;
    }
    if (last != NoArticle) return last;
    return list.empty() ? NoArticle : 0;
}

QString ArticlePricesText() {
    const QString first = FormatNumber(PriceColumnRounding[0], false, ArticleData.Prices[0]);
    QString text = first.isEmpty() ? first : PriceColumnCurrency[0] + QLatin1Char(' ') + first;
    for (int i = 1; i < 3; ++i) {
        // Zero prices drop out together with their separator: 10, 0 and 12 give the first and
        // third joined by one " - ".
        if (!IsNonZero(ArticleData.Prices[i])) continue;
        text += QStringLiteral(" - ") + PriceColumnCurrency[i] + QLatin1Char(' ') +
                FormatNumber(PriceColumnRounding[i], true, ArticleData.Prices[i]);
    }
    return text;
}

QString CurrencyPrefix() {
    if (PriceColumn < 0 || PriceColumn > 2) return QString();
    return PriceColumnCurrency[PriceColumn] + QLatin1Char(' ');
}

QString SpecialCodeChars(const QString& code) {
    QString result;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        // Accented letters fall outside these ranges and so count as special characters.
        const bool plain =
            u == ' ' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!plain) result += c;
    }
    return result;
}

CodePatterns ScanCodePatterns(PriceListSlot slot, int node) {
    CodePatterns result;
    if (!ValidLookupNode(slot, node)) return result;
    const auto& list = ArticleList[slot];
    for (std::size_t i = std::size_t(node); i < list.size(); ++i) {
        // A blank code has no separators either: it is reported like any other such code.
        const QString code = TrimBlanks(list[i].AlphaCode);
        const QString special = SpecialCodeChars(code);
        if (special.isEmpty()) result.CodeWithoutSeparators = true;
        // A strictly longer set replaces the former one, so among equal lengths the first stays:
        // "A.1" then "B/2" keeps ".", and "C.3-4" changes it to ".-".
        if (special.size() > result.Separators.size()) result.Separators = special;
        if (code.contains(QLatin1Char(' '))) result.CodeWithBlanks = true;
    }
    return result;
}

}  // namespace quib
