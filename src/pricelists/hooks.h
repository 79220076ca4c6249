#pragma once
// The routines of later layers that the price lists call. The layer that owns each installs it
// when the program (or a test) starts; until then a call does nothing.
#include "pricelists/article.h"

#include <QString>

#include <functional>

namespace quib {

// Selects the articles of the slot that a bill (isBill) or a book at path uses: the row files
// are the estimating layer's.
using DocumentArticleFlagger = std::function<void(const QString& path, bool isBill, PriceListSlot slot)>;
void SetDocumentArticleFlagger(DocumentArticleFlagger flagger);
void FlagDocumentArticles(const QString& path, bool isBill, PriceListSlot slot);

}  // namespace quib
