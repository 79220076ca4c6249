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
//
// With its third SAL (30/09/2024), row 8 is SAL 3's and seven rows follow, all of work body 1,
// with register dates on rows 8 to 15 (for the "data Registro" order):
//   9     MU.03 12,35 €/m², 1,10 m², 23/07 (reg. 20/07), 20 % labour   13,59
//   10,11 SC.05 22/07 and 24/07 (reg. 28/07, 25/07): one group, MU.03's row between them by date
//   12    CA.04 "a corpo" 25/07 (reg. 26/07)                              14,65
//   13,14 CA.04 10,10 and -3,03 kg, 26/07 and 27/07 (reg. 29/07, 27/07): 7,07 kg   10,25
//   15    MU.03 28/07 (reg. 30/07)                                        13,59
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
    {703, "MU.03", "Muratura in blocchi", 12.35, "m²"},
};

struct HalfCentRow {
    int article;
    const char* quantity;
    int workBody;
    int day, month;
    int registerDay = 0, registerMonth = 0;  // with the third SAL only
    bool lumpSum = false;                    // besides LS.01's rows
};
inline const HalfCentRow HalfCentRows[] = {
    {0, "10.10", 1, 10, 3}, {0, "10.10", 1, 12, 3}, {1, "0.33", 1, 20, 3}, {1, "0.33", 1, 15, 4},
    {2, "0.50", 1, 16, 4},  {0, "10.10", 2, 20, 4}, {0, "10.10", 3, 21, 4}, {1, "0.33", 1, 10, 7, 15, 7},
};
inline const HalfCentRow HalfCentThirdSalRows[] = {
    {3, "1.10", 1, 23, 7, 20, 7},        {1, "0.33", 1, 22, 7, 28, 7},  {1, "0.33", 1, 24, 7, 25, 7},
    {0, "10.10", 1, 25, 7, 26, 7, true}, {0, "10.10", 1, 26, 7, 29, 7}, {0, "-3.03", 1, 27, 7, 27, 7},
    {3, "1.10", 1, 28, 7, 30, 7},
};

// The book in folder ("Cantiere.L6d", its own list and the reference list
// "Prezzari/Regionale") with its works data, made the current book; with thirdSal, SAL 3 and
// its rows too.
inline void WriteHalfCentBook(const QString& folder, bool thirdSal = false) {
    RowList rows;
    int i = 0;
    const auto add = [&](const HalfCentRow& r) {
        const FixtureArticle& a = HalfCentArticles[r.article];
        RowNode row = DatedRow(a.code, a.alpha, {QString::fromLatin1(r.quantity)}, a.price, r.day, r.month, 2024,
                               QStringLiteral("Misura %1").arg(++i));
        // The same number at every level: the three category summaries split alike.
        row.CategoryCode = r.workBody * 1000000 + r.workBody * 1000 + r.workBody;
        if (r.article == 0) row.LabourPercent = 30;
        if (r.article == 1) row.SafetyPercent = 10;
        if (r.article == 3) row.LabourPercent = 20;
        if (r.article == 2 || r.lumpSum) row.LumpSum = 1;
        if (thirdSal && r.registerDay > 0) row.RegisterDate = FixtureDate(r.registerDay, r.registerMonth, 2024);
        rows.push_back(row);
    };
    for (const HalfCentRow& r : HalfCentRows) add(r);
    if (thirdSal)
        for (const HalfCentRow& r : HalfCentThirdSalRows) add(r);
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
    if (thirdSal) DateSal(3, 30, 9, 2024);
    TenderVariationPercent = -10;
    QVERIFY(SaveWorksData());
}

}  // namespace quib::test
