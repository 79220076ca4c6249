/*
 * Holds one replaceable callback for the whole program; installing an empty function makes
 * flagging do nothing again.
 */
#include "pricelists/hooks.h"

#include <utility>

namespace quib {

namespace {
DocumentArticleFlagger g_flagger;
}  // namespace

void SetDocumentArticleFlagger(DocumentArticleFlagger flagger) { g_flagger = std::move(flagger); }

void FlagDocumentArticles(const QString& path, bool isBill, PriceListSlot slot) {
    if (g_flagger) g_flagger(path, isBill, slot);
}

}  // namespace quib
