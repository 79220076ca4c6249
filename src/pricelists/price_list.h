#pragma once
// The two in-memory price lists (slots), the one working article and how they are loaded,
// read and stored.
#include "core/documents.h"  // PriceListFile
#include "pricelists/article.h"

#include <array>
#include <vector>

namespace quib {

// A node reference that names no node.
inline constexpr int NoArticle = -1;

// The articles of each slot in index-file order.
extern std::array<std::vector<ArticleNode>, PriceListSlotCount> ArticleList;
// The current node of each slot (an index into ArticleList[slot]); NoArticle when none.
// Node indices are invalid after a reload of their slot.
extern std::array<int, PriceListSlotCount> CurrentArticle;
// The program's working article.
extern ArticleBuffer ArticleData;
// Set whenever an index file is written or created; cleared by ReloadPriceList.
extern bool PriceListChanged;

// The default document folder joined with "Esempio 1".
QString GetDefaultPriceListPath();
// PriceListFile[slot], the default path when it is empty (which then becomes the entry).
QString PriceListPath(PriceListSlot slot);

// Makes path (without extension) the slot's list and loads it.
void LoadPriceList(const QString& path, PriceListSlot slot);
// Rebuilds the slot's list from its index file and reads the list's parameters.
void ReloadPriceList(PriceListSlot slot);
void FreeArticleList(PriceListSlot slot);

// Cuts the working article's link to its description records; unless keepContent, also
// blanks the article and frees its descriptions.
void ResetArticleData(bool keepContent);
// Frees both descriptions of a buffer.
void FreeArticleText(ArticleBuffer& buffer);
// The working article := the slot's current article (reset when there is none).
// False when nothing was read (no current article, or the files could not be opened).
bool LoadCurrentArticle(PriceListSlot slot);
// The working article := article record articleNo of the slot (nothing read when <= 0).
bool LoadArticleByNumber(std::int32_t articleNo, PriceListSlot slot);

// Appends a new node at the slot's tail when node is NoArticle (node then names it).
void EnsureArticleNode(int& node, PriceListSlot slot);
// Stores the working article as article node of the slot (NoArticle: a new article, appended
// and named by node afterwards). The caller has opened the slot's files (OpenPriceListFiles)
// and closes them. False when a write failed (already reported).
bool SaveArticle(int& node, PriceListSlot slot);

// The summary of an article; ArticleNo is left as it is.
void BuildArticleSummary(ArticleSummary& summary, const ArticleBuffer& buffer);
void CopyArticleBuffer(ArticleBuffer& destination, const ArticleBuffer& source);

// The highest numeric code of the slot plus one (1 for an empty list; codes 999999999 don't
// count); 0 once that reaches 999999999.
std::int32_t NextArticleCode(PriceListSlot slot);

// Copies node of the reference list (slot 1) into the local list (slot 0), unless the local
// list holds an article with both its codes; the copy becomes slot 0's current article.
void AddArticleToLocalList(int node);
// Copies the article found by code in the reference list over the local article with the
// same codes, or appends it. mode as FindArticle.
void UpdateLocalArticle(const QString& alphaCode, std::int32_t code, int mode);

// --- Look-up tables by code ----------------------------------------------------------------
// Built on load over the live articles (1 <= ArticleNo < 999999999); each gives the first
// match in list order, or NoArticle. Code that changes the codes, the ArticleNo or the order
// of a slot's nodes in place must call InvalidateArticleLookup (appends are noticed).

// The upper-cased, trimmed alphanumeric code a look-up compares.
QString AlphaCodeKey(const QString& alphaCode);
int LookupArticleByCode(PriceListSlot slot, std::int32_t code);
int LookupArticleByAlphaKey(PriceListSlot slot, const QString& alphaKey);
int LookupArticleByBothCodes(PriceListSlot slot, std::int32_t code, const QString& alphaKey);
void InvalidateArticleLookup(PriceListSlot slot);

// Empties both slots, the working article and the flags (start of a run, tests).
void ResetPriceListState();

}  // namespace quib
