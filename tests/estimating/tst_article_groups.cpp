// The amounts of a bill: its rows in article groups, each group's quantity, amount
// and shares rounded once, every total the sum of the groups. Expected figures are worked by
// hand in the comments, or computed here in whole cents with integer arithmetic.
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/article_groups.h"
#include "estimating/bill_grid_columns.h"
#include "estimating/row_grid_rows.h"
#include "estimating/row_model.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <cstdint>
#include <random>
#include <vector>

using namespace quib;
using namespace quib::test;

namespace {

// Two-decimal codes for quantities, prices, amounts and percentages.
constexpr AmountCodes Codes{12, 12, 12, 10};

RowNode Row(std::int32_t code, const QString& alpha, double quantity, double price) {
    RowNode row;
    row.Code = code;
    row.AlphaCode = alpha;
    row.Quantity = quantity;
    row.Price = price;
    return row;
}

RowNode Comment(const QString& text) {
    RowNode row;
    SetRowComment(row, text);
    return row;
}

QList<int> Groups(const RowList& rows) {
    QList<int> out;
    for (const RowNode& row : rows) out << row.AmountGroup;
    return out;
}

// --- Whole cents, independently of the code under test ---------------------------------------

// n / d rounded to an integer, halves towards +infinity (RoundByCode's rule), d > 0.
std::int64_t DivRound(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    std::int64_t r = n % d;
    if (r < 0) {  // floor division
        r += d;
        --q;
    }
    return 2 * r >= d ? q + 1 : q;
}

// A generated row in integers: quantity in hundredths, price in cents, percentages in
// hundredths of a percent.
struct IntRow {
    int code = 0;
    int category = 0;
    int lumpSum = 0;
    std::int64_t quantity = 0;
    std::int64_t price = 0;
    std::int64_t labour = 0;
    std::int64_t safety = 0;
};

struct IntTotals {
    std::int64_t works = 0;
    std::int64_t labour = 0;
    std::int64_t safety = 0;
    int groups = 0;
};

IntTotals ExpectedTotals(const std::vector<IntRow>& rows) {
    IntTotals t;
    std::size_t i = 0;
    while (i < rows.size()) {
        const IntRow& first = rows[i];
        std::int64_t quantity = 0;
        std::size_t j = i;
        for (; j < rows.size(); ++j) {
            const IntRow& r = rows[j];
            if (r.code != first.code || r.category != first.category || r.lumpSum != first.lumpSum ||
                r.price != first.price || r.labour != first.labour || r.safety != first.safety)
                break;
            quantity += r.quantity;
        }
        const std::int64_t amount = DivRound(quantity * first.price, 100);  // hundredths x cents
        t.works += amount;
        t.labour += DivRound(amount * first.labour, 10000);
        t.safety += DivRound(amount * first.safety, 10000);
        ++t.groups;
        i = j;
    }
    return t;
}

std::int64_t Cents(double x) { return std::llround(x * 100); }

}  // namespace

class TestArticleGroups : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetProgramState();
        Settings.RoundPercentages = 10;
    }

    // What splits two consecutive rows of one article into two groups.
    void groupKey_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("same");
        QTest::newRow("nothing") << 0 << true;
        QTest::newRow("numeric code") << 1 << false;
        QTest::newRow("alphanumeric code, exactly") << 2 << false;
        QTest::newRow("price") << 3 << false;
        QTest::newRow("price below the price code") << 4 << true;
        QTest::newRow("lump sum") << 5 << false;
        QTest::newRow("category") << 6 << false;
        QTest::newRow("labour percentage") << 7 << false;
        QTest::newRow("safety percentage") << 8 << false;
        QTest::newRow("quantity") << 9 << true;
        QTest::newRow("comment and factors") << 10 << true;
    }
    void groupKey() {
        QFETCH(int, change);
        QFETCH(bool, same);
        RowNode a = Row(7, QStringLiteral("A.1"), 2, 12.5);
        a.CategoryCode = 1002003;
        a.LabourPercent = 22.44f;
        a.SafetyPercent = 2;
        RowNode b = a;
        switch (change) {
        case 1: b.Code = 8; break;
        case 2: b.AlphaCode = QStringLiteral("A.1 "); break;
        case 3: b.Price = 12.51; break;
        case 4: b.Price = 12.504; break;  // 12,50 by the price code
        case 5: b.LumpSum = 1; break;
        case 6: b.CategoryCode = 1002004; break;
        case 7: b.LabourPercent = 22.45f; break;
        case 8: b.SafetyPercent = 0; break;
        case 9: b.Quantity = -3; break;
        case 10:
            SetRowComment(b, QStringLiteral("a dedurre"));
            b.Factors = {1, 2, 3, 4};
            break;
        default: break;
        }
        RowList rows{a, b};
        const BillAmounts amounts = NumberAmountGroups(rows, Codes);
        QCOMPARE(Groups(rows), same ? (QList<int>{0, 0}) : (QList<int>{0, 1}));
        QCOMPARE(int(amounts.groups.size()), same ? 1 : 2);
    }

    // An empty row splits nothing and counts nothing; a comment row is a group of its own.
    void emptyAndCommentRows() {
        RowNode empty;
        empty.Quantity = 5;  // even with a quantity: such a row is not stored
        empty.Price = 3;
        RowList rows{empty,
                     Row(1, QStringLiteral("A"), 0.33, 12.5),
                     RowNode(),
                     Row(1, QStringLiteral("A"), 0.33, 12.5),
                     Comment(QStringLiteral("Primo piano")),
                     Row(1, QStringLiteral("A"), 0.33, 12.5)};
        const BillAmounts amounts = NumberAmountGroups(rows, Codes);
        QCOMPARE(Groups(rows), (QList<int>{-1, 0, -1, 0, 1, 2}));
        QCOMPARE(int(amounts.groups.size()), 3);
        // 0,66 x 12,50 = 8,25 (the rows alone: 4,125 -> 4,13 twice, 8,26); 0,33 x 12,50 = 4,125
        // -> 4,13.
        QCOMPARE(amounts.groups[0].quantity, 0.66);
        QCOMPARE(amounts.groups[0].amount, 8.25);
        QCOMPARE(amounts.groups[0].rowCount, 2);
        QCOMPARE(amounts.groups[0].firstPosition, 1);
        QCOMPARE(amounts.groups[0].lastPosition, 3);
        QCOMPARE(amounts.groups[1].amount, 0.0);
        QCOMPARE(amounts.groups[2].amount, 4.13);
        QCOMPARE(amounts.works, 12.38);
    }

    // A group's figures: the quantity of its rows summed and rounded, the amount and each
    // share rounded once.
    void groupFigures_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("labourPercent");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("labour");
        // The line: 228 148,64 x 22,44 % = 51 196,5548 -> 51 196,55.
        QTest::newRow("the issue's labour line") << 228148.64 << 1.0 << 22.44 << 228148.64 << 51196.55;
        // 1,02 x 12,50 = 12,75; 12,75 x 23,15 % = 2,951625 -> 2,95.
        QTest::newRow("fractional") << 1.02 << 12.5 << 23.15 << 12.75 << 2.95;
        // -0,17 x 12,50 = -2,125 -> -2,12 (halves go up); -2,12 x 50 % = -1,06.
        QTest::newRow("a deduction, half up") << -0.17 << 12.5 << 50.0 << -2.12 << -1.06;
        QTest::newRow("no labour percentage") << 3.0 << 10.0 << 0.0 << 30.0 << 0.0;
    }
    void groupFigures() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, labourPercent);
        QFETCH(double, amount);
        QFETCH(double, labour);
        const GroupFigures f = ComputeGroupFigures(quantity, price, labourPercent, 10, Codes);
        QCOMPARE(f.quantity, quantity);
        QCOMPARE(f.amount, amount);
        QCOMPARE(f.labour, labour);
        QCOMPARE(f.safety, RoundByCode(12, amount / 10));
    }

    // The works total of a long run: 64 rows of 0,33 at 12,50 are one group, 21,12 x 12,50 =
    // 264,00, where their rounded amounts (4,13 each) would add to 264,32.
    void sumRowAmountsAddsTheGroups() {
        RowList rows;
        for (int i = 0; i < 64; ++i) {
            RowNode& row = AppendRowNode(rows, Row(1, QStringLiteral("A"), 0.33, 12.5));
            row.LabourPercent = 10;
        }
        double safety = -1;
        double labour = -1;
        QCOMPARE(SumRowAmounts(rows, 12, 12, 12, safety, labour), 264.0);
        QCOMPARE(labour, 26.4);
        QCOMPARE(safety, 0.0);
    }

    // The amount "up to here" of the editor's progressive total.
    void progressive() {
        ArticleGroupSplitter splitter(Codes);
        const RowNode a = Row(1, QStringLiteral("A"), 0.33, 12.5);
        QCOMPARE(splitter.progressive(), 0.0);
        splitter.add(GroupRowOf(a, Codes), 1);
        QCOMPARE(splitter.progressive(), 4.13);  // 0,33 x 12,50 = 4,125
        splitter.add(GroupRowOf(a, Codes), 2);
        QCOMPARE(splitter.progressive(), 8.25);  // 0,66 x 12,50
        QCOMPARE(splitter.openGroup(), 0);
        splitter.add(GroupRowOf(Row(2, QStringLiteral("B"), 1, 0.01), Codes), 3);
        QCOMPARE(splitter.progressive(), 8.26);
        QCOMPARE(splitter.finish().works, 8.26);
    }

    // Property: over random lists, the works, labour and safety totals are the sums of the
    // group figures computed here in whole cents; so is the bill grid's total of the same rows.
    void randomListsMatchWholeCents() {
        Settings.RoundBillQuantities = 12;
        Settings.RoundBillPrices = 12;
        Settings.RoundBillAmounts = 12;
        std::mt19937 random(41);
        for (int round = 0; round < 300; ++round) {
            std::vector<IntRow> expected;
            RowList rows;
            const int count = 1 + int(random() % 40);
            IntRow previous;
            for (int i = 0; i < count; ++i) {
                IntRow r = previous;
                // Runs of one article, its key changing now and then.
                if (i == 0 || random() % 3 == 0) r.code = 1 + int(random() % 3);
                if (i == 0 || random() % 5 == 0) r.price = std::int64_t(random() % 200000) - 1000;
                if (i == 0 || random() % 7 == 0) r.category = int(random() % 2);
                if (i == 0 || random() % 7 == 0) r.lumpSum = int(random() % 2);
                if (i == 0 || random() % 6 == 0) r.labour = std::int64_t(random() % 5000);
                if (i == 0 || random() % 9 == 0) r.safety = std::int64_t(random() % 500);
                r.quantity = std::int64_t(random() % 100000) - 20000;
                previous = r;
                expected.push_back(r);
                RowNode& row = AppendRowNode(rows);
                row.Code = r.code;
                row.AlphaCode = QStringLiteral("A.%1").arg(r.code);
                row.CategoryCode = r.category * 1000;
                row.LumpSum = std::uint8_t(r.lumpSum);
                row.Quantity = double(r.quantity) / 100;
                row.Price = double(r.price) / 100;
                row.LabourPercent = float(double(r.labour) / 100);
                row.SafetyPercent = float(double(r.safety) / 100);
                if (random() % 10 == 0) AppendRowNode(rows);  // an empty row between
            }
            const IntTotals want = ExpectedTotals(expected);
            double safety = 0;
            double labour = 0;
            const double works = SumRowAmounts(rows, 12, 12, 12, safety, labour);
            QCOMPARE(Cents(works), want.works);
            QCOMPARE(Cents(labour), want.labour);
            QCOMPARE(Cents(safety), want.safety);
            const BillAmounts amounts = ComputeBillAmounts(rows, BillAmountCodes());
            QCOMPARE(int(amounts.groups.size()), want.groups);
            // Rows kept where they are (the editor's way) give the same totals, groups not kept.
            std::vector<GroupRow> kept;
            for (const RowNode& row : rows) kept.push_back(GroupRowOf(row, BillAmountCodes()));
            ArticleGroupSplitter splitter(BillAmountCodes(), false);
            for (std::size_t i = 0; i < kept.size(); ++i) splitter.addKept(kept[i], int(i));
            const BillAmounts keptTotals = splitter.finish();
            QVERIFY(keptTotals.groups.empty());
            QCOMPARE(Cents(keptTotals.works), want.works);
            QCOMPARE(Cents(keptTotals.labour), want.labour);
            QCOMPARE(Cents(keptTotals.safety), want.safety);
            // The same rows in the bill editor's grid, each row's cells as the editor shows them.
            RowGrid grid(BillGridLayout(2));
            const RowGridLayout& layout = grid.layout();
            grid.cells.setRowCount(int(rows.size()) + 2);
            int gridRow = 1;
            for (const RowNode& row : rows) {
                const int r = gridRow++;
                if (IsRowEmpty(row)) continue;  // left blank
                const auto set = [&](int column, const QString& text) { grid.cells.setCell(r, column, text); };
                set(layout.numericCodeColumn, CodeToText(row.Code));
                set(layout.alphaCodeColumn, row.AlphaCode);
                set(layout.quantityColumn, FormatNumber(12, true, row.Quantity));
                set(layout.priceColumn, FormatNumber(12, true, row.Price));
                set(layout.labourPercentColumn, FormatNumber(10, true, double(row.LabourPercent)));
                set(layout.safetyPercentColumn, FormatNumber(10, true, double(row.SafetyPercent)));
                set(layout.categoryColumn(), row.CategoryCode ? QStringLiteral("1") : QString());
                set(layout.lumpSumColumn, row.LumpSum ? QStringLiteral("S") : QString());
            }
            const GridTotals totals = SumGridTotals(grid, 1);
            QVERIFY(!totals.badNumber);
            QCOMPARE(Cents(totals.documentTotal), want.works);
            QCOMPARE(Cents(totals.labourTotal), want.labour);
            QCOMPARE(Cents(totals.safetyTotal), want.safety);
            QCOMPARE(Cents(SumGridTotals(grid, grid.rowCount() - 1).progressiveTotal), want.works);
        }
    }
};

QUIB_TEST_MAIN(TestArticleGroups)
#include "tst_article_groups.moc"
