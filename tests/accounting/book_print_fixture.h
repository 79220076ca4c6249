#pragma once
// The fixture book dated into SALs for the book's print: SAL 1 on 15/01/2024 (the day of the
// A.02 row), SAL 2 on 31/03/2024, SAL 3 on 30/04/2024, written with the book's works data and
// made the current book, with the print layout of kind 30 in hand.
#include "accounting/accounting_state.h"
#include "accounting/book_fixture.h"
#include "accounting/works_data_file.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <functional>

namespace quib::test {

inline void DateSal(int n, int day, int month, int year) {
    SalTable[n].SGG = std::uint16_t(day);
    SalTable[n].SMM = std::uint16_t(month);
    SalTable[n].SAA = std::uint16_t(year);
}

// The patterns of inOrder match lines of a composition's dump in that order; none matches those
// of absent. A failure shows the pattern and the whole dump.
inline void VerifyDumpLines(const QStringList& dump, const QStringList& inOrder, const QStringList& absent) {
    const QString all = dump.join(QLatin1Char('\n'));
    int from = 0;
    for (const QString& pattern : inOrder) {
        const QRegularExpression re(pattern);
        int at = from;
        while (at < dump.size() && !re.match(dump[at]).hasMatch()) ++at;
        QVERIFY2(at < dump.size(), qPrintable(pattern + QStringLiteral("\n") + all));
        from = at + 1;
    }
    for (const QString& pattern : absent)
        QVERIFY2(dump.filter(QRegularExpression(pattern)).isEmpty(), qPrintable(pattern + QStringLiteral("\n") + all));
}

inline void DateFixtureSals() {
    DateSal(1, 15, 1, 2024);
    DateSal(2, 31, 3, 2024);
    DateSal(3, 30, 4, 2024);
}

// A row of article A.01 measured on the day, with a comment and two factors.
inline RowNode DatedRow(std::int32_t code, const char* alpha, const QStringList& factors, double price,
                        int day, int month, int year, const QString& comment = QString()) {
    RowNode row = FixtureRow(code, alpha, factors, comment, price);
    row.MeasureDate = FixtureDate(day, month, year);
    return row;
}

// Writes the book of rows with its works data (the SAL dates set by dates), makes it current and
// leaves the book layout of kind 30, changed by layout, as the print in hand. Returns the book's
// path without extension.
inline QString WriteDatedBook(const QString& folder, const RowList& rows = FixtureBookRows(),
                              const std::function<void()>& dates = DateFixtureSals,
                              const std::function<void(PrintLayoutRecord&)>& layout = {}) {
    const QString book = WriteFixtureBook(folder, rows);
    SelectMeasurementBook(book);
    ResetWorksData();
    dates();
    SaveWorksData();
    PrintDocumentKind = 30;
    LoadPrintLayout(LayoutTarget::D);
    if (layout) layout(PrintLayout);
    SavePrintLayout(LayoutTarget::L);
    return BookFile;
}

}  // namespace quib::test

namespace quib::test {

// count rows measured on 01/02/2024 (SAL 2), alternately of A.01 at 12,50 and A.02 at 85,00,
// so that each row is a group of its own; row k (from 1) has the comment "Riga k", the
// quantity 1 and a labour share of 10 %: amounts 12,50 and 85,00, labour 1,25 and 8,50.
inline RowList LongBookRows(int count) {
    RowList rows;
    for (int k = 1; k <= count; ++k) {
        const bool first = k % 2 == 1;
        RowNode row = DatedRow(first ? 101 : 102, first ? "A.01" : "A.02", {QStringLiteral("1")}, first ? 12.5 : 85,
                               1, 2, 2024, QStringLiteral("Riga %1").arg(k));
        row.LabourPercent = 10;
        rows.push_back(row);
    }
    return rows;
}

// An article of two paragraphs, E.01, written into the book's own list (path without extension).
inline void WriteTwoParagraphArticle(const QString& book) {
    LoadPriceList(book, 0);
    ResetArticleData(false);
    ArticleData.Code = 105;
    ArticleData.AlphaCode = QStringLiteral("E.01");
    ArticleData.Unit = QStringLiteral("kg");
    ArticleData.Prices = {2, 0, 0};
    for (DescriptionChain* chain : {&ArticleData.ShortText, &ArticleData.FullText}) {
        AppendDescriptionText(*chain, QStringLiteral("Primo paragrafo"));
        AppendDescriptionText(*chain, QStringLiteral("Secondo paragrafo"));
    }
    int node = NoArticle;
    if (OpenPriceListFiles(0)) {
        SaveArticle(node, 0);
        ClosePriceListFiles();
    }
    FreeArticleList(0);
    PriceListFile[0].clear();
    ResetArticleData(false);
}

}  // namespace quib::test
