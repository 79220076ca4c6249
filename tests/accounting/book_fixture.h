#pragma once
// A small job on disk for the measurement book's tests, written through the program's own
// writers: the reference list and the book's own list (the articles of the bill fixture), and
// a book of seven rows with measure and register dates, one row printed in the register, a
// lump-sum row and a row with categories and shares.
#include "estimating/book_rows.h"
#include "core/documents.h"
#include "estimating/bill_fixture.h"

#include <QDir>

namespace quib::test {

// The amounts of the fixture book: 131,25 + 100 + 2.550 + 1.030,40 + 5.000.
inline constexpr double FixtureBookTotal = 8811.65;
// The row whose "R.C." is 12 (printed in the register).
inline constexpr int FixturePrintedRow = 4;

inline RowDate FixtureDate(int day, int month, int year) {
    RowDate date;
    date.Day = std::uint16_t(day);
    date.Month = std::uint16_t(month);
    date.Year = std::uint16_t(year);
    return date;
}

inline RowList FixtureBookRows() {
    RowList rows;
    rows.push_back(FixtureRow(0, "", {}, QStringLiteral("Piano terra")));
    RowNode first = FixtureRow(101, "A.01", {QStringLiteral("2"), QStringLiteral("3,5"), QStringLiteral("1,5")},
                               QStringLiteral("Fondazioni"), 12.5);  // 10,50 -> 131,25
    first.MeasureDate = first.RegisterDate = FixtureDate(5, 3, 2024);
    rows.push_back(first);
    RowNode second = FixtureRow(101, "A.01", {QStringLiteral("4"), QStringLiteral("2")}, QString(), 12.5);  // 8 -> 100
    second.MeasureDate = FixtureDate(28, 2, 2024);
    rows.push_back(second);
    RowNode printed = FixtureRow(102, "A.02", {QStringLiteral("10"), QStringLiteral("3")}, QString(), 85);  // 30 -> 2550
    printed.MeasureDate = printed.RegisterDate = FixtureDate(15, 1, 2024);
    printed.BookNumber = 1;
    printed.BookPage = 3;
    printed.RegisterPage = 12;
    rows.push_back(printed);
    RowNode categories = FixtureRow(104, "C.01", {QStringLiteral("20"), QStringLiteral("2,8")}, QString(), 18.4);
    categories.CategoryCode = 1 * 1000000 + 2 * 1000 + 3;
    categories.LabourPercent = 30;
    categories.SafetyPercent = 2;
    categories.MeasureDate = FixtureDate(10, 4, 2024);
    categories.Figure = 7;
    rows.push_back(categories);  // 56 -> 1030,40; shares 309,12 and 20,61
    RowNode lump = FixtureRow(103, "B.01", {QStringLiteral("1")}, QStringLiteral("Impianto"), 5000);
    lump.LumpSum = 1;
    lump.MeasureDate = FixtureDate(1, 2, 2024);
    rows.push_back(lump);
    rows.push_back(FixtureRow(0, "", {}, QStringLiteral("Fine lavori")));
    return rows;
}

// The job in folder: "<folder>/Prezzari/Regionale" (reference list) and "<folder>/<name>"
// (the book, its own list). Returns the book's ".L6d" path. Both slots are left empty.
inline QString WriteFixtureBook(const QString& folder, const RowList& rows = FixtureBookRows(),
                                const QString& name = QStringLiteral("Lavori")) {
    QDir().mkpath(folder + QStringLiteral("/Prezzari"));
    const QString reference = folder + QStringLiteral("/Prezzari/Regionale");
    const QString book = folder + QLatin1Char('/') + name;
    if (!QFileInfo::exists(reference + QStringLiteral(".k7y"))) {
        WritePriceList(reference, 1, JobArticles);
        WriteFixtureArticle(1, ReferenceOnlyArticle);
    }
    WritePriceList(book, 0, JobArticles);
    SaveRowFile(book + QStringLiteral(".L6d"), rows, FixtureHeader(reference));
    FreeArticleList(0);
    FreeArticleList(1);
    PriceListFile[0].clear();
    PriceListFile[1].clear();
    ResetArticleData(false);
    return book + QStringLiteral(".L6d");
}

}  // namespace quib::test
