#pragma once
// Finding an article of a slot by its codes, and small walkers over a slot's article list.
// Nodes are indices into ArticleList[slot]; NoArticle names none.
#include "pricelists/article.h"

#include <QString>

namespace quib {

// How FindArticle compares codes.
enum ArticleLookupMode {
    LookupNumeric = 1,
    LookupAlphanumeric = 2,
    LookupBySetting = 3,  // by Settings.ArticleCodePriority
    LookupBoth = 4,
};

// The first live article of the slot (in list order) whose codes match; on success it becomes
// CurrentArticle[slot]. A blank alphanumeric code and a numeric code of 0 or 999999999 and
// above find nothing; modes 3 and 4 fall back to the code that was given.
bool FindArticle(const QString& alphaCode, std::int32_t code, int mode, PriceListSlot slot);

// Codes and record number absent, texts empty, numbers zero.
void ClearArticle(ArticleSummary& node);

// Walkers over the slot's list from node on (NoArticle: nothing).
int FirstSelectedArticle(PriceListSlot slot, int node);
int NextSelectedArticle(PriceListSlot slot, int node);
int CountSelectedArticles(PriceListSlot slot, int node);
int CountSavedSelection(PriceListSlot slot, int node);
int CountArticles(PriceListSlot slot, int node);
void SetArticlesSelected(PriceListSlot slot, int node, bool value);
// The n-th selected node (n below 1 counts as 1); the last selected one when there are fewer;
// the list's first node when none is selected.
int NthSelectedArticle(int n, PriceListSlot slot);

// The prices of the working article with their currencies and rounding codes.
QString ArticlePricesText();
// The currency of PriceColumn followed by " "; empty when PriceColumn is not 0 to 2.
QString CurrencyPrefix();

// The characters of a code that are not blanks, digits or letters A-Z a-z.
QString SpecialCodeChars(const QString& code);

struct CodePatterns {
    QString Separators;  // the longest SpecialCodeChars among the codes
    bool CodeWithoutSeparators = false;
    bool CodeWithBlanks = false;  // a blank inside a code
};
// Looks at the alphanumeric codes of the slot's nodes from node on; a blank code counts as a
// code without separators.
CodePatterns ScanCodePatterns(PriceListSlot slot, int node);

}  // namespace quib
