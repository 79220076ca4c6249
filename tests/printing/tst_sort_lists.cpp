// The print sort lists: rows collected into recap, category-article and comparison entries,
// numbered in collection order, sorted by the key of the print (stable, both directions, text
// keys by code-page bytes) and renumbered only when asked.
#include "core/lookups.h"
#include "core/settings.h"
#include "estimating/row_model.h"
#include "pricelists/categories.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/sort_lists.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <cmath>

using namespace quib;
using namespace quib::test;

namespace {

struct RowSpec {
    int item = 1;
    int code = 0;
    QString alpha;
    double quantity = 0;
    double price = 0;
    int category = 0;
    int lumpSum = 0;
};

RowList ListRows(const QList<RowSpec>& specs) {
    RowList rows;
    for (const RowSpec& s : specs) {
        RowNode& row = AppendRowNode(rows);
        row.OrderNumber = s.item;
        row.Code = s.code;
        row.AlphaCode = s.alpha;
        row.Quantity = s.quantity;
        row.Price = s.price;
        row.CategoryCode = s.category;
        row.LumpSum = std::uint8_t(s.lumpSum);
    }
    return rows;
}

QString Describe(const CategoryArticleEntry& e) {
    return QStringLiteral("%1:%2/%3 q%4 p%5%6")
        .arg(e.Number)
        .arg(e.Code)
        .arg(e.AlphaCode)
        .arg(e.Quantity)
        .arg(e.Price)
        .arg(e.LumpSum ? QStringLiteral(" corpo") : QString());
}

QStringList Describe(const std::vector<CategoryArticleEntry>& list) {
    QStringList out;
    for (const CategoryArticleEntry& e : list) out << Describe(e);
    return out;
}

}  // namespace

class TestSortLists : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetProgramState();
        FreeSortLists();
        PrintDocumentKind = 7;
        SetDefaultPrintLayout();
    }

    // One entry per codes, price and lump-sum flag; rows without a code and rows outside the
    // item range are left out.
    void collectCategoryArticles() {
        PrintLayout.ItemRangeOn = true;
        PrintLayout.ItemFrom = 1;
        PrintLayout.ItemTo = 5;
        CollectCategoryArticles(ListRows({
            {1, 10, QString(), 2, 10, 1001},
            {2, 10, QString(), 3, 12, 1001},        // another price: another entry
            {3, 10, QString(), 1, 10.00004, 1001},  // the same price within 0.00005
            {3, 10, QString(), 5, 10, 1001, 1},     // lump sum: another entry
            {4, 0, QStringLiteral(" ab.1 "), 4, 7, 2001},
            {4, 0, QStringLiteral("AB.1"), 1, 7, 2001},  // the same code once trimmed and upper-cased
            {5, 0, QString(), 9, 9, 2001},               // no article code
            {6, 10, QString(), 8, 10, 1001},             // outside the item range
        }));
        QCOMPARE(Describe(CategoryArticleList),
                 QStringList({"1:10/ q3 p10", "2:10/ q3 p12", "3:10/ q5 p10 corpo", "4:0/AB.1 q5 p7"}));
    }

    // Sorted by price, descending: the dearest first; numbers keep the collection order
    // unless renumbering is asked.
    void sortCategoryArticles_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<bool>("renumber");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("price descending, numbers kept")
            << 5 << false << false << QStringList({"2:2/ q1 p30", "4:4/ q2 p20", "1:1/ q5 p10", "3:3/ q2 p10"});
        QTest::newRow("price descending, renumbered")
            << 5 << false << true << QStringList({"1:2/ q1 p30", "2:4/ q2 p20", "3:1/ q5 p10", "4:3/ q2 p10"});
        // Equal keys keep their order both ways.
        QTest::newRow("quantity ascending")
            << 4 << true << false << QStringList({"2:2/ q1 p30", "3:3/ q2 p10", "4:4/ q2 p20", "1:1/ q5 p10"});
        QTest::newRow("amount descending")
            << 6 << false << false << QStringList({"1:1/ q5 p10", "4:4/ q2 p20", "2:2/ q1 p30", "3:3/ q2 p10"});
        QTest::newRow("category") << 3 << true << false
                                  << QStringList({"3:3/ q2 p10", "1:1/ q5 p10", "2:2/ q1 p30", "4:4/ q2 p20"});
        QTest::newRow("no key: as collected")
            << 0 << true << true << QStringList({"1:1/ q5 p10", "2:2/ q1 p30", "3:3/ q2 p10", "4:4/ q2 p20"});
    }
    void sortCategoryArticles() {
        QFETCH(int, key);
        QFETCH(bool, ascending);
        QFETCH(bool, renumber);
        QFETCH(QStringList, order);
        PrintLayout.SortAscending = ascending;
        PrintLayout.NewProgressiveNumber = renumber;
        CollectCategoryArticles(ListRows({{1, 1, QString(), 5, 10, 3000},
                                      {2, 2, QString(), 1, 30, 3000},
                                      {3, 3, QString(), 2, 10, 1000},
                                      {4, 4, QString(), 2, 20, 5000}}));
        SortCategoryArticles(key);
        QCOMPARE(Describe(CategoryArticleList), order);
    }

    // Text keys: digits padded so "9" comes before "10", and code-page byte order, where
    // "€" (0x80) stands before "É" (0xC9) though its UTF-16 value is higher.
    void textKeysCompareCodePageBytes() {
        PrintLayout.SortAscending = true;
        CollectCategoryArticles(ListRows({{1, 0, QStringLiteral("É1"), 1, 1},
                                      {1, 0, QStringLiteral("10"), 1, 1},
                                      {1, 0, QStringLiteral("€1"), 1, 1},
                                      {1, 0, QStringLiteral("9"), 1, 1},
                                      {1, 0, QStringLiteral("b"), 1, 1}}));
        SortCategoryArticles(2);
        QStringList codes;
        for (const CategoryArticleEntry& e : CategoryArticleList) codes << e.AlphaCode;
        QCOMPARE(codes, QStringList({"9", "10", "B", "€1", "É1"}));
    }

    // Recaps: one entry per key, amounts rounded row by row; rows of work body 0 are not
    // counted in the work-body recap; sorted by name in upper case.
    void recapTotals() {
        PrintDocumentKind = 9;
        SetDefaultPrintLayout();
        CategoryNames[0][1] = QStringLiteral("strutture");
        CategoryNames[0][2] = QStringLiteral("Impianti");
        CategoryNames[0][3] = QStringLiteral("finiture");
        const RowList rows = ListRows({{1, 1, QString(), 1, 1.006, PackCategory(2, 1, 0)},
                                   {2, 2, QString(), 3, 10, PackCategory(1, 0, 0)},
                                   {3, 3, QString(), 1, 1.006, PackCategory(2, 5, 0)},
                                   {4, 4, QString(), 1, 99, PackCategory(0, 4, 0)},
                                   {5, 5, QString(), 2, 5, PackCategory(3, 0, 0)}});
        CollectCategoryTotals(rows);
        QStringList got;
        for (const CategoryTotalEntry& e : CategoryTotalList) got << QStringLiteral("%1:%2=%3").arg(e.Number).arg(e.Key).arg(e.Amount);
        QCOMPARE(got, QStringList({"1:2=2.02", "2:1=30", "3:3=10"}));
        QCOMPARE(SumCategoryTotals(), 42.02);

        PrintLayout.SortOrder = 2;
        PrintLayout.SortAscending = true;
        SortCategoryTotals();
        got.clear();
        for (const CategoryTotalEntry& e : CategoryTotalList) got << QStringLiteral("%1:%2").arg(e.Number).arg(e.SortText);
        QCOMPARE(got, QStringList({"3:FINITURE", "1:IMPIANTI", "2:STRUTTURE"}));

        // The category recap counts category 0 like any other.
        PrintDocumentKind = 10;
        CollectCategoryTotals(rows);
        QCOMPARE(int(CategoryTotalList.size()), 4);
    }

    // "Riepilogo x categorie": the bill's headings and notes (rows without an amount) make no
    // line, so the recap does not open on an empty category 0.
    void recapWithoutAmountlessLines() {
        PrintDocumentKind = 10;
        SetDefaultPrintLayout();
        RowList rows = ListRows({{0, 0, QString(), 0, 0, 0},
                                 {1, 1, QString(), 2, 5, PackCategory(0, 3, 0)},
                                 {1, 2, QString(), 4, 0, PackCategory(0, 4, 0)},  // no price
                                 {1, 0, QString(), 0, 0, 0}});
        SetRowComment(rows.front(), QStringLiteral("Piano terra"));
        SetRowComment(rows.back(), QStringLiteral("Fine lavori"));
        CollectCategoryTotals(rows);
        QStringList got;
        for (const CategoryTotalEntry& e : CategoryTotalList) got << QStringLiteral("%1:%2=%3").arg(e.Number).arg(e.Key).arg(e.Amount);
        QCOMPARE(got, QStringList({"1:3=10"}));
    }

    // The offer and the category list: an entry's amount is the sum of its groups' (each
    // rounded), not its summed quantity x the price. 1,15 at 18,43 three times over, apart:
    // 3 x 21,19 = 63,57 (3,45 x 18,43 = 63,5835 would give 63,58).
    void categoryArticleAmountsAreTheGroups() {
        PrintDocumentKind = 7;
        SetDefaultPrintLayout();
        CollectCategoryArticles(ListRows({{1, 4, QString(), 1.15, 18.43},
                                          {2, 5, QString(), 1, 1},
                                          {3, 4, QString(), 1.15, 18.43},
                                          {4, 5, QString(), 1, 1},
                                          {5, 4, QString(), 1.15, 18.43}}));
        QCOMPARE(int(CategoryArticleList.size()), 2);
        QCOMPARE(std::llround(CategoryArticleList[0].Amount * 100), 6357LL);
        QCOMPARE(std::llround(CategoryArticleList[0].Quantity * 100), 345LL);
        QCOMPARE(std::llround(CategoryArticleList[1].Amount * 100), 200LL);
    }

    // Comparison: one entry per article, each side's quantity and amount the sums of its
    // article groups, every price it was valued at kept; the safety and labour shares of each
    // side the sums of its groups'.
    void comparison() {
        RowList project = ListRows({{1, 7, QString(), 2, 10}, {2, 7, QString(), 3, 12}, {3, 8, QString(), 1, 100}});
        project.front().SafetyPercent = 10;
        project.back().LabourPercent = 25;
        CollectComparison(true, project);
        CollectComparison(false, ListRows({{1, 9, QString(), 4, 5}, {2, 8, QString(), 3, 90}}));
        const auto prices = [](const std::vector<double>& list) {
            QStringList texts;
            for (double p : list) texts << QString::number(p);
            return texts.join(QLatin1Char('/'));
        };
        QStringList got;
        for (const ComparisonEntry& e : ComparisonList)
            got << QStringLiteral("%1:%2 %3x%4=%5 %6x%7=%8")
                       .arg(e.Number)
                       .arg(e.Code)
                       .arg(e.ProjectQuantity)
                       .arg(prices(e.ProjectPrices))
                       .arg(e.ProjectAmount)
                       .arg(e.VariantQuantity)
                       .arg(prices(e.VariantPrices))
                       .arg(e.VariantAmount);
        // 7: 2 x 10 + 3 x 12 = 56 at two prices.
        QCOMPARE(got, QStringList({"1:7 5x10/12=56 0x=0", "2:8 1x100=100 3x90=270", "3:9 0x=0 4x5=20"}));
        QCOMPARE(ComparisonProjectShares.Safety, 2.0);
        QCOMPARE(ComparisonProjectShares.Labour, 25.0);
        QCOMPARE(ComparisonVariantShares.Safety, 0.0);

        // By the amount difference, descending: 8 (+170), 9 (+20), 7 (-56).
        PrintLayout.SortOrder = 5;
        PrintLayout.SortAscending = false;
        SortComparison();
        QStringList codes;
        for (const ComparisonEntry& e : ComparisonList) codes << QString::number(e.Code);
        QCOMPARE(codes, QStringList({"8", "9", "7"}));
    }
};

QUIB_TEST_MAIN(TestSortLists)
#include "tst_sort_lists.moc"
