#pragma once
// Building small price lists on disk for the tests of the price-list files.
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QString>
#include <QTest>

namespace quib::test {

// The working article := a plain article with the given codes and descriptions.
inline void MakeArticle(std::int32_t code, const QString& alpha, const QString& shortText = QString(),
                        const QString& fullText = QString(), double price = 1.0) {
    ResetArticleData(false);
    ArticleData.Code = code;
    ArticleData.AlphaCode = alpha;
    ArticleData.Unit = QStringLiteral("m");
    ArticleData.Prices = {price, 0, 0};
    if (!shortText.isEmpty()) AppendDescriptionText(ArticleData.ShortText, shortText);
    if (!fullText.isEmpty()) AppendDescriptionText(ArticleData.FullText, fullText);
}

// Stores the working article as a new article of the slot; the new node's index.
inline int SaveNewArticle(PriceListSlot slot) {
    int node = NoArticle;
    if (!OpenPriceListFiles(slot)) return NoArticle;
    const bool ok = SaveArticle(node, slot);
    ClosePriceListFiles();
    return ok ? node : NoArticle;
}

inline int AddArticle(PriceListSlot slot, std::int32_t code, const QString& alpha,
                      const QString& shortText = QString(), const QString& fullText = QString()) {
    MakeArticle(code, alpha, shortText, fullText);
    return SaveNewArticle(slot);
}

inline QStringList ChainTexts(const DescriptionChain& chain) {
    QStringList out;
    for (const DescriptionLine& line : chain) out << line.Text;
    return out;
}

}  // namespace quib::test
