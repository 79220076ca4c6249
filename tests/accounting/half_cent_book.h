#pragma once
// The half-cent measurement book (SAL 1 31/03/2024, SAL 2 30/06/2024; discount -10 %, safety
// outside it, labour inside): CA.04 1,45 €/kg and SC.05 18,50 €/m³ measure 10,10 kg and
// 0,33 m³ a row, 14,645 and 6,105 each; LS.01 20,01 "a corpo" 0,50. Rows in the book's order:
//   1, 2  CA.04 work body 1, 10/03 and 12/03, 30 % labour      SAL 1: one group 20,20 -> 29,29
//   3     SC.05 work body 1, 20/03, 10 % safety               SAL 1: 6,11
//   4     SC.05 work body 1, 15/04 (the run crosses into SAL 2) SAL 2: 6,11
//   5     LS.01 work body 1, 16/04, "a corpo"                  SAL 2: 10,01
//   6     CA.04 work body 2, 20/04 (CA.04 again, apart)        SAL 2: 14,65
//   7     CA.04 work body 3, 21/04 (the category changes)      SAL 2: 14,65
//   8     SC.05 work body 1, 10/07 (after SAL 2)               no SAL: 6,11
// The figures of its documents are worked apart from the program by tests/data/half_cent_book.py:
// the book 86,93 (work bodies 57,63, 14,65, 14,65; safety 1,83, labour 17,59), where rounding
// each row would give 86,94.
#include "accounting/accounting_state.h"
#include "accounting/book_print_fixture.h"
#include "estimating/book_rows.h"
#include "accounting/works_data_file.h"
#include "core/documents.h"
#include "estimating/row_file.h"

#include <QDir>
#include <QTest>

namespace quib::test {

inline const FixtureArticle HalfCentArticles[] = {
    {401, "CA.04", "Acciaio per cemento armato", 1.45, "kg"},
    {502, "SC.05", "Scavo a mano", 18.5, "m³"},
    {601, "LS.01", "Impianto di cantiere", 20.01, "a corpo"},
};

struct HalfCentRow {
    int article;
    const char* quantity;
    int workBody;
    int day, month;
};
inline const HalfCentRow HalfCentRows[] = {
    {0, "10.10", 1, 10, 3}, {0, "10.10", 1, 12, 3}, {1, "0.33", 1, 20, 3}, {1, "0.33", 1, 15, 4},
    {2, "0.50", 1, 16, 4},  {0, "10.10", 2, 20, 4}, {0, "10.10", 3, 21, 4}, {1, "0.33", 1, 10, 7},
};

// The book in folder ("Cantiere.L6d", its own list and the reference list
// "Prezzari/Regionale") with its works data, made the current book.
inline void WriteHalfCentBook(const QString& folder) {
    RowList rows;
    int i = 0;
    for (const HalfCentRow& r : HalfCentRows) {
        const FixtureArticle& a = HalfCentArticles[r.article];
        RowNode row = DatedRow(a.code, a.alpha, {QString::fromLatin1(r.quantity)}, a.price, r.day, r.month, 2024,
                               QStringLiteral("Misura %1").arg(++i));
        // The same number at every level: the three category summaries split alike.
        row.CategoryCode = r.workBody * 1000000 + r.workBody * 1000 + r.workBody;
        if (r.article == 0) row.LabourPercent = 30;
        if (r.article == 1) row.SafetyPercent = 10;
        if (r.article == 2) row.LumpSum = 1;
        rows.push_back(row);
    }
    QDir().mkpath(folder + QStringLiteral("/Prezzari"));
    const QString reference = folder + QStringLiteral("/Prezzari/Regionale");
    const QString book = folder + QStringLiteral("/Cantiere");
    WritePriceList(reference, 1, HalfCentArticles);
    WritePriceList(book, 0, HalfCentArticles);
    SaveRowFile(book + QStringLiteral(".L6d"), rows, FixtureHeader(reference));
    FreeArticleList(0);
    FreeArticleList(1);
    PriceListFile[0].clear();
    PriceListFile[1].clear();
    ResetArticleData(false);
    SelectMeasurementBook(book + QStringLiteral(".L6d"));
    ResetWorksData();
    DateSal(1, 31, 3, 2024);
    DateSal(2, 30, 6, 2024);
    TenderVariationPercent = -10;
    QVERIFY(SaveWorksData());
}

}  // namespace quib::test
