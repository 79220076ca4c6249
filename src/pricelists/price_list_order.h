#pragma once
// Reordering a price list's index by a key, and giving its articles new codes. Article
// records and descriptions never move: sorting rewrites only the index; renumbering rewrites
// the index and the two code fields of each article record.
#include "pricelists/article.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace quib {

// The keys of "Ordinare per ...".
enum class ArticleSortKey {
    NumericCode,            // "codice numerico": signed 32-bit codes
    AlphaCode,              // "codice alfanumerico": the stored bytes
    AlphaCodeRightAligned,  // the same with "Allinea codice alfanumerico a destra": ZeroPadCode
    Description,            // "descrizione": the index text's bytes
};

// Progress of a run: done of total.
using OrderProgress = std::function<void(int done, int total)>;

// True when a's key is strictly below b's.
bool ArticleKeyLess(const ArticleSummary& a, const ArticleSummary& b, ArticleSortKey key);

// Puts the slot's summaries in ascending key order; equal keys keep their order. Nodes keep
// their places, IndexNo and flags: only the summaries move. Nothing is written.
void SortArticles(PriceListSlot slot, ArticleSortKey key, const OrderProgress& progress = {});

struct RenumberOptions {
    bool numeric = true;  // "numerico"
    bool alpha = false;   // "alfanumerico"
    std::int64_t start = 1;
    std::int64_t increment = 1;
};

inline constexpr std::int64_t HighestRenumberCode = 999999;

// The start actually used for the articles renumbered: lowered so that the last code does
// not pass 999999. The refusal text when start or increment is below 1 or the articles leave
// no room under 999999; empty when fine.
std::int64_t RenumberStart(std::int64_t articles, const RenumberOptions& options);
QString RenumberRefusal(std::int64_t articles, const RenumberOptions& options);

// Asks for confirmation (naming the open documents that use the list), then gives every node
// of the slot a new code, writes each live article record's codes and then the index, and
// reloads the slot; says how many articles and their first and last code. An article is
// renumbered in both files or in none: when a record or the index cannot be written every
// record written goes back as it was (said). False when nothing was changed.
bool RenumberArticles(PriceListSlot slot, const RenumberOptions& options, const OrderProgress& progress = {});

// After a sort: the index rewritten from the list and the list reloaded (also when the
// run changed nothing). False when the index could not be written (reported).
bool StoreArticleOrder(PriceListSlot slot);

}  // namespace quib
