#pragma once
// Building small price lists on disk for the tests of the price-list files.
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"
#include "support/file_bytes.h"
#include "support/test_state.h"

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

// The list of the fixtures (B.1 to B.6: "Voce B.n", first price 10,25 x n), whole or as
// damage from outside left it: "record lost" (B.6's article record, at a record's end),
// "record cut" (the article file cut inside B.5's record: B.5 and B.6 lost), "line lost"
// (B.6's description line, at a record's end), "line cut" (the description file cut inside
// B.6's line). path is the list without extension.
inline void WriteFixtureList(const QString& path, const QString& damage) {
    const QString lostRecord = FixturePath(QStringLiteral("fuzzed/list-e7p-cut-122."));
    const QString lostLine = FixturePath(QStringLiteral("fuzzed/list-d7s-cut-60."));
    QByteArray e7p = ReadFileBytes(lostLine + QStringLiteral("e7p"));
    QByteArray d7s = ReadFileBytes(lostRecord + QStringLiteral("d7s"));
    QCOMPARE(e7p.size(), 7 * 122);
    QCOMPARE(d7s.size(), 7 * 60);
    if (damage == QLatin1String("record lost")) e7p = ReadFileBytes(lostRecord + QStringLiteral("e7p"));
    if (damage == QLatin1String("record cut")) e7p = e7p.left(122 * 5 + 61);
    if (damage == QLatin1String("line lost")) d7s = ReadFileBytes(lostLine + QStringLiteral("d7s"));
    if (damage == QLatin1String("line cut")) d7s = d7s.left(60 * 6 + 30);
    QVERIFY(WriteFileBytes(path + QStringLiteral(".k7y"), ReadFileBytes(lostRecord + QStringLiteral("k7y"))));
    QVERIFY(WriteFileBytes(path + QStringLiteral(".e7p"), e7p));
    QVERIFY(WriteFileBytes(path + QStringLiteral(".d7s"), d7s));
}

inline QStringList ChainTexts(const DescriptionChain& chain) {
    QStringList out;
    for (const DescriptionLine& line : chain) out << line.Text;
    return out;
}

}  // namespace quib::test
