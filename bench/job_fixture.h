#pragma once
// The job the document benchmarks run on: a price list of 3 000 articles written as the
// reference and the local list, and 20 000 rows running over them in groups, with factors,
// formulas, comments and prices as a real bill or book has them.
#include "estimating/bill_fixture.h"  // from tests/
#include "estimating/row_file.h"

#include <QByteArray>
#include <QString>

#include <random>
#include <vector>

namespace quib::bench {

inline constexpr int JobRows = 20000;
inline constexpr int JobArticleCount = 3000;

// The articles and the texts they point into.
struct JobArticles {
    std::vector<QByteArray> texts;
    std::vector<test::FixtureArticle> list;
};

// Prices 10 to 99; with quarterPrices, cents .25, .50 and .75 too.
inline JobArticles MakeJobArticles(bool quarterPrices) {
    JobArticles a;
    a.texts.reserve(JobArticleCount * 3);
    for (int i = 0; i < JobArticleCount; ++i) {
        a.texts.push_back(QStringLiteral("%1.%2").arg(i / 100, 2, 10, QLatin1Char('0')).arg(i % 100).toUtf8());
        a.texts.push_back(QStringLiteral("Voce di elenco numero %1: fornitura e posa in opera di materiale "
                                         "compreso ogni onere e magistero per dare il lavoro finito a regola d'arte")
                              .arg(i)
                              .toUtf8());
        a.texts.push_back(QByteArrayLiteral("m²"));
    }
    for (int i = 0; i < JobArticleCount; ++i)
        a.list.push_back({i + 1, a.texts[std::size_t(3 * i)].constData(), a.texts[std::size_t(3 * i + 1)].constData(),
                          10.0 + i % 90 + (quarterPrices ? 0.25 * (i % 4) : 0.0),
                          a.texts[std::size_t(3 * i + 2)].constData()});
    return a;
}

// The rows; the article changes on about one row in changeEvery.
inline RowList MakeJobRows(const JobArticles& articles, int changeEvery) {
    std::mt19937 random(7);
    RowList rows;
    int article = 0;
    for (int i = 0; i < JobRows; ++i) {
        if (random() % unsigned(changeEvery) == 0) article = int(random() % JobArticleCount);
        const test::FixtureArticle& a = articles.list[std::size_t(article)];
        rows.push_back(test::FixtureRow(a.code, a.alpha,
                                        {QString::number(1 + random() % 4), QStringLiteral("%1,5").arg(random() % 9),
                                         QStringLiteral("2*%1").arg(1 + random() % 3)},
                                        i % 5 == 0 ? QStringLiteral("Vano %1 piano terra").arg(i) : QString(),
                                        a.price));
    }
    return rows;
}

// Writes "<folder>/Regionale" (reference list), the document's own list and its row file
// "<folder>/<name>.<extension>"; returns the row file's path.
inline QString WriteJob(const QString& folder, const QString& name, const QString& extension,
                        const JobArticles& articles, const RowList& rows) {
    const QString reference = folder + QStringLiteral("/Regionale");
    const QString document = folder + QLatin1Char('/') + name;
    test::WritePriceList(reference, 1, articles.list);
    test::WritePriceList(document, 0, articles.list);
    const QString path = document + QLatin1Char('.') + extension;
    SaveRowFile(path, rows, test::FixtureHeader(reference));
    return path;
}

}  // namespace quib::bench
