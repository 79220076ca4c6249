#pragma once
// A small job on disk for the bill editor's tests, written through the program's own
// writers: the bill's local price list (same path as the bill), a reference list in a folder
// of its own, and a bill of a dozen rows (measured rows, a formula factor, comments, a
// lump-sum row, categories, shares).
#include "core/documents.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/row_file.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <QDir>
#include <QString>

namespace quib::test {

struct FixtureArticle {
    std::int32_t code;
    const char* alpha;
    const char* description;
    double price;
    const char* unit;
};

// The articles of the job.
inline const FixtureArticle JobArticles[] = {
    {101, "A.01", "Scavo a sezione obbligata in terreno di qualsiasi natura", 12.5, "m³"},
    {102, "A.02", "Muratura in mattoni pieni", 85, "m²"},
    {103, "B.01", "Impianto elettrico completo a corpo", 5000, "a corpo"},
    {104, "C.01", "Intonaco civile", 18.4, "m²"},
    {1234, "D.01", "Tinteggiatura", 4.25, "m²"},
};
// Only in the reference list.
inline const FixtureArticle ReferenceOnlyArticle = {2001, "R.01", "Pavimento in gres", 42, "m²"};

inline void WriteFixtureArticle(PriceListSlot slot, const FixtureArticle& a) {
    ResetArticleData(false);
    ArticleData.Code = a.code;
    ArticleData.AlphaCode = QString::fromUtf8(a.alpha);
    ArticleData.Unit = QString::fromUtf8(a.unit);
    ArticleData.Prices = {a.price, a.price * 2, 0};
    AppendDescriptionText(ArticleData.ShortText, QString::fromUtf8(a.description));
    AppendDescriptionText(ArticleData.FullText,
                          QString::fromUtf8(a.description) + QStringLiteral(", compreso ogni onere"));
    int node = NoArticle;
    if (OpenPriceListFiles(slot)) {
        SaveArticle(node, slot);
        ClosePriceListFiles();
    }
}

// A price list of the given articles at path (without extension), left in the slot.
template <typename Range>
inline void WritePriceList(const QString& path, PriceListSlot slot, const Range& articles) {
    LoadPriceList(path, slot);
    for (const FixtureArticle& a : articles) WriteFixtureArticle(slot, a);
    ReloadPriceList(slot);
}

inline RowNode FixtureRow(std::int32_t code, const char* alpha, const QStringList& factors = {},
                          const QString& comment = QString(), double price = 0) {
    RowNode row;
    row.Code = code;
    row.AlphaCode = QString::fromUtf8(alpha);
    SetRowComment(row, comment);
    for (int i = 0; i < factors.size() && i < RowFactorCount; ++i) {
        SetRowText(row, RowTextPart(RowNumberPart + i), factors[i]);
        bool error = false;
        bool formula = false;
        row.Factors[std::size_t(i)] = ParseNumberOrFormula(factors[i], 10, error, formula);
        row.FactorIsFormula[std::size_t(i)] = formula ? 1 : 0;
    }
    row.Price = price;
    return row;
}

// The twelve rows of the fixture bill.
inline RowList FixtureBillRows() {
    RowList rows;
    rows.push_back(FixtureRow(0, "", {}, QStringLiteral("Piano terra")));
    rows.push_back(FixtureRow(101, "A.01", {QStringLiteral("2"), QStringLiteral("3,5"), QStringLiteral("1,5")},
                              QStringLiteral("Fondazioni"), 12.5));  // 10,50 m³ -> 131,25
    rows.push_back(FixtureRow(101, "A.01", {QStringLiteral("4"), QStringLiteral("2")}, QString(), 12.5));  // 8 -> 100
    rows.push_back(FixtureRow(101, "A.01", {QStringLiteral("2*3"), QStringLiteral("1,5")}, QString(),
                              12.5));  // formula 6 x 1,5 = 9 -> 112,50
    rows.push_back(FixtureRow(102, "A.02", {QStringLiteral("10"), QStringLiteral("3")}, QString(), 85));  // 30 -> 2550
    RowNode lump = FixtureRow(103, "B.01", {QStringLiteral("1")}, QStringLiteral("Impianto"), 5000);
    lump.LumpSum = 1;
    rows.push_back(lump);
    RowNode categories = FixtureRow(104, "C.01", {QStringLiteral("20"), QStringLiteral("2,8")}, QString(), 18.4);
    categories.CategoryCode = 1 * 1000000 + 2 * 1000 + 3;
    categories.LabourPercent = 30;
    categories.SafetyPercent = 2;
    rows.push_back(categories);  // 56 -> 1030,40; shares 309,12 and 20,61
    rows.push_back(FixtureRow(0, "", {}, QStringLiteral("Primo piano")));
    rows.push_back(FixtureRow(102, "A.02", {QStringLiteral("5"), QStringLiteral("3")}, QString(), 85));  // 15 -> 1275
    rows.push_back(FixtureRow(102, "A.02", {QStringLiteral("2"), QStringLiteral("3")}, QString(), 85));  // 6 -> 510
    rows.push_back(FixtureRow(1234, "D.01", {QStringLiteral("100")}, QString(), 4.25));            // 100 -> 425
    rows.push_back(FixtureRow(0, "", {}, QStringLiteral("Fine lavori")));
    return rows;
}

inline RowFileHeader FixtureHeader(const QString& referenceList) {
    RowFileHeader header;
    header.PriceColumn = 0;
    header.PriceCode = 12;
    header.AmountCode = 12;
    header.QuantityCode = 12;
    header.PriceListPath = referenceList;
    header.NoDiscountOnSafety = true;
    header.NoDiscountOnLabour = false;
    return header;
}

// The job in folder: "<folder>/Prezzari/Regionale" (reference list) and "<folder>/Lavoro"
// (bill and its local list). Returns the bill's ".c6d" path. Both slots are left empty.
inline QString WriteFixtureJob(const QString& folder, const RowList& rows = FixtureBillRows()) {
    QDir().mkpath(folder + QStringLiteral("/Prezzari"));
    const QString reference = folder + QStringLiteral("/Prezzari/Regionale");
    const QString bill = folder + QStringLiteral("/Lavoro");
    WritePriceList(reference, 1, JobArticles);
    WriteFixtureArticle(1, ReferenceOnlyArticle);
    WritePriceList(bill, 0, JobArticles);
    SaveRowFile(bill + QStringLiteral(".c6d"), rows, FixtureHeader(reference));
    FreeArticleList(0);
    FreeArticleList(1);
    PriceListFile[0].clear();
    PriceListFile[1].clear();
    ResetArticleData(false);
    return bill + QStringLiteral(".c6d");
}

}  // namespace quib::test
