#pragma once
// A generated price list on disk, as the list benchmarks and the start-up benchmark read it:
// the index, the articles, an empty description file and the list's parameters. Article i
// has code i, alphanumeric code "NN.A.iiiiii" and an index text of 90 to 153 characters
// drawn from a small vocabulary.
#include "core/line_file.h"
#include "pricelists/article.h"
#include "pricelists/record_files.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <random>

namespace quib::bench {

// Writes the list base (a path without extension) with count articles.
inline void WriteGeneratedList(const QString& base, int count) {
    const QStringList words = {
        QStringLiteral("SCAVO"),     QStringLiteral("DI"),           QStringLiteral("SBANCAMENTO"),
        QStringLiteral("ESEGUITO"),  QStringLiteral("CON"),          QStringLiteral("MEZZI"),
        QStringLiteral("MECCANICI"), QStringLiteral("COMPRESO"),     QStringLiteral("ONERE"),
        QStringLiteral("PERCHÉ"),    QStringLiteral("CALCESTRUZZO"), QStringLiteral("ARMATO")};
    std::mt19937 random(7);
    QByteArray index(IndexRecordSize, '\0');
    index.reserve(qsizetype(count + 1) * IndexRecordSize);
    QByteArray articles(ArticleRecordSize, '\0');
    char record[IndexRecordSize];
    char articleRecord[ArticleRecordSize];
    for (int i = 1; i <= count; ++i) {
        ArticleSummary s;
        s.Code = i;
        s.ArticleNo = i;
        s.AlphaCode =
            QStringLiteral("%1.A.%2").arg(i % 97, 2, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
        s.WorkBody = 1;
        s.Category = std::uint8_t(i % 200);
        s.Unit = QStringLiteral("m³");
        s.Prices = {i * 0.25, 0, 0};
        QString text;
        while (text.size() < 90 + int(random() % 64))
            text += words[random() % words.size()] + QLatin1Char(' ');
        s.IndexText = text.left(IndexTextChars);
        EncodeIndexRecord(s, record);
        index.append(record, IndexRecordSize);
        ArticleRecord a;
        a.Code = s.Code;
        a.AlphaCode = s.AlphaCode;
        a.Unit = s.Unit;
        EncodeArticleRecord(a, articleRecord);
        articles.append(articleRecord, ArticleRecordSize);
    }
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    };
    write(base + QStringLiteral(".k7y"), index);
    write(base + QStringLiteral(".e7p"), articles);
    write(base + QStringLiteral(".d7s"), QByteArray(DescriptionRecordSize, '\0'));
    QStringList params = {QStringLiteral("12"),   QStringLiteral("12"),   QStringLiteral("12"),
                          QStringLiteral("euro"), QStringLiteral("euro"), QStringLiteral("lire"),
                          QStringLiteral("100"),  QStringLiteral("50"),   QStringLiteral("100"),
                          QStringLiteral("50")};
    for (int i = 0; i < 50; ++i) params << QStringLiteral("0");
    params << QStringLiteral("##FineDatiArch##") << QStringLiteral("##FineDatiArch##");
    WriteLineFile(base + QStringLiteral(".d7t"), params);
}

}  // namespace quib::bench
