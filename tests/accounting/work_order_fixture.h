#pragma once
// A job for the work order's tests: the bill fixture's articles plus labour articles, in the
// reference list and the book's own list, and a book that names the reference list. The
// labour articles are the default labour articles of categories 1 and 2.
#include "estimating/book_rows.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "estimating/bill_fixture.h"
#include "estimating/row_file.h"

#include <QDir>

#include <vector>

namespace quib::test {

inline const FixtureArticle LabourArticles[] = {
    {501, "OP.1", "Operaio specializzato", 30.5, "ora"},
    {502, "OP.2", "Operaio qualificato", 36.6, "ora"},
    {511, "ST.1", "Straordinario specializzato", 35, "ora"},
    {512, "ST.2", "Straordinario qualificato", 40, "ora"},
    {521, "FE.1", "Festivo specializzato", 42.7, "ora"},
};

// Writes the job into folder, makes its book current and sets the default labour articles:
// category 1 "501", "511", "521"; category 2 "502", "512", none. Returns the book's path.
inline QString WriteWorkOrderJob(const QString& folder) {
    std::vector<FixtureArticle> articles(std::begin(JobArticles), std::end(JobArticles));
    articles.insert(articles.end(), std::begin(LabourArticles), std::end(LabourArticles));
    QDir().mkpath(folder + QStringLiteral("/Prezzari"));
    const QString reference = folder + QStringLiteral("/Prezzari/Regionale");
    const QString book = folder + QStringLiteral("/Lavori");
    WritePriceList(reference, 1, articles);
    WritePriceList(book, 0, articles);
    SaveRowFile(book + QStringLiteral(".L6d"), RowList{}, FixtureHeader(reference));
    FreeArticleList(0);
    FreeArticleList(1);
    PriceListFile[0].clear();
    PriceListFile[1].clear();
    ResetArticleData(false);
    SelectMeasurementBook(book + QStringLiteral(".L6d"));
    LoadBookRows(true);
    WorkOrderDataTexts = {};
    WorkOrderDataTexts[0] = {QStringLiteral("501"), QStringLiteral("511"), QStringLiteral("521")};
    WorkOrderDataTexts[1] = {QStringLiteral("502"), QStringLiteral("512"), QString()};
    return book + QStringLiteral(".L6d");
}

}  // namespace quib::test
