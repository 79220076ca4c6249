/*
 * Checks small calculations against fixed examples: category codes packed into one integer, column
 * widths and row heights, colours, and limits on whole numbers. Most calls depend on their
 * arguments alone. Two groups keep state between calls: the column layout, which must be begun
 * with a total width before shares are taken, and the chart colours, which advance a global
 * counter.
 */
#include "core/lookups.h"
#include "support/test_main.h"

#include <QTest>

using namespace quib;

class TestLookups : public QObject {
    Q_OBJECT
private slots:
    void categoryLevels() {
        const std::int32_t code = PackCategory(12, 345, 678);
        // Each level takes three decimal digits: 12 * 1000000 + 345 * 1000 + 678 = 12345678.
        QCOMPARE(code, 12345678);
        QCOMPARE(CatLevel1(code), 12);
        QCOMPARE(CatLevel2(code), 345);
        QCOMPARE(CatLevel3(code), 678);
        QCOMPARE(CatLevel(0, code), 12);
        QCOMPARE(CatLevel(1, code), 345);
        QCOMPARE(CatLevel(2, code), 678);
        // An index other than 0, 1 or 2 gives the first level; it is not an error.
        QCOMPARE(CatLevel(7, code), 12);
        QCOMPARE(CatLevel1(PackCategory(0, 0, 999)), 0);
    }

    void typedLevelsNeverSpill_data() {
        QTest::addColumn<int>("workBody");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("sub");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("all 999") << 999 << 999 << 999 << true;
        QTest::newRow("zeros") << 0 << 0 << 0 << true;
        // Packed without a check, 1, 2, 1000 would make 1003000, which reads back as 1, 3, 0: the
        // excess spills into the category.
        QTest::newRow("sub-category 1000") << 1 << 2 << 1000 << false;
        QTest::newRow("category 1500") << 1 << 1500 << 3 << false;
        QTest::newRow("work body 5000") << 5000 << 0 << 0 << false;
        QTest::newRow("negative") << 1 << -1 << 0 << false;
    }
    void typedLevelsNeverSpill() {
        QFETCH(int, workBody);
        QFETCH(int, category);
        QFETCH(int, sub);
        QFETCH(bool, accepted);
        // No accepted combination is negative, so finding -7 afterwards shows that a refused call
        // left the output untouched.
        std::int32_t code = -7;
        QCOMPARE(TryPackCategory(workBody, category, sub, code), accepted);
        if (accepted) {
            QCOMPARE(CatLevel1(code), workBody);
            QCOMPARE(CatLevel2(code), category);
            QCOMPARE(CatLevel3(code), sub);
        } else {
            QCOMPARE(code, -7);
        }
    }

    void columnLayout() {
        ColumnLayoutBegin(400);
        QCOMPARE(ColumnLayoutShare(0.25), 100);
        QCOMPARE(ColumnLayoutShare(0.5), 200);
        // Shares are fractions of the full 400, not of what is left. They used 100 + 200, and the
        // rest is the remaining 100 less 4.
        QCOMPARE(ColumnLayoutRest(), 96);
        ColumnLayoutBegin(10);
        QCOMPARE(ColumnLayoutShare(0.25), 2);  // 2.5: halves to even
        QCOMPARE(ColumnLayoutShare(0.35), 4);  // 3.5
    }

    void rowHeights_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("height");
        // Size 0 does not join the small sizes: it gets 27, the same height as size 16.
        QTest::newRow("0") << 0 << 27;
        QTest::newRow("1") << 1 << 18;
        QTest::newRow("9") << 9 << 18;
        QTest::newRow("10") << 10 << 21;
        QTest::newRow("11") << 11 << 21;
        QTest::newRow("12") << 12 << 24;
        QTest::newRow("15") << 15 << 24;
        QTest::newRow("16") << 16 << 27;
    }
    void rowHeights() {
        QFETCH(int, size);
        QFETCH(int, height);
        QCOMPARE(RowHeightForFont(size), height);
    }

    void layoutHelpers() {
        // 720 is the last width that gets the short caption; from 721 the long one is used.
        QCOMPARE(ShortOrLongCaption(QStringLiteral("Q."), QStringLiteral("Quantità"), 720),
                 QStringLiteral("Q."));
        QCOMPARE(ShortOrLongCaption(QStringLiteral("Q."), QStringLiteral("Quantità"), 721),
                 QStringLiteral("Quantità"));
        QCOMPARE(CenterOffset(10, 100, 50), 35);
        QCOMPARE(CenterOffset(0, 10, 15), 1);  // -2.5 toward zero, at least 1
        QCOMPARE(CenterOffset(5, 10, 15), 3);  // 5 + (-5 / 2) = 3
        // The width depends on the machine, so only the upper limit can be checked.
        QVERIFY(ScreenWidthCapped() <= 1024);
    }

    void shades() {
        QCOMPARE(ShadeColor(QColor(255, 255, 255), -32), QColor(223, 223, 223));
        QCOMPARE(DarkenColor(QColor(255, 255, 255)), QColor(223, 223, 223));
        // Lightening multiplies each part, so black stays black. Below, 200 * 1.5 = 300 is cut to
        // 255 and 100 * 1.5 gives 150.
        QCOMPARE(ShadeColor(QColor(0, 0, 0), 40), QColor(0, 0, 0));
        // Lighter: parts scaled and limited to 255.
        QCOMPARE(ShadeColor(QColor(200, 100, 0), 50), QColor(255, 150, 0));
        const RGBParts p = ColorToRGBParts(QColor(1, 2, 3));
        QCOMPARE(p.red, 1);
        QCOMPARE(p.green, 2);
        QCOMPARE(p.blue, 3);
    }

    void chartColourCycle() {
        // The counter is global, so it is set to 0 to start the cycle at a known place.
        ChartColorCounter = 0;
        QCOMPARE(NextChartColor(), QColor(0, 255, 0));
        // The loop makes 22 calls, which with the first makes 23, so the next is the 24th and last
        // colour before the cycle starts again.
        for (int i = 2; i < 24; ++i) NextChartColor();
        QCOMPARE(NextChartColor(), QColor(255, 0, 0));  // the 24th
        QCOMPARE(NextChartColor(), QColor(0, 255, 0));
    }

    void integers() {
        QCOMPARE(ClampItemIndex(5, 3), 2);
        // An empty list gives 0, not -1, so the caller has to check for emptiness itself.
        QCOMPARE(ClampItemIndex(0, 0), 0);
        QCOMPARE(ClampItemIndex(2, 3), 2);
        QCOMPARE(ClampInt(7, 0, 6), 6);
        QCOMPARE(ClampInt(-1, 0, 6), 0);
        QCOMPARE(ClampInt(3, 0, 6), 3);
        QCOMPARE(MaxOf(2, 9), 9);
        QCOMPARE(MinOf(2, 9), 2);
        QCOMPARE(DefaultIfBelow(3, 5, 50), 50);
        // A value equal to the limit is kept; only a smaller one is replaced by the default.
        QCOMPARE(DefaultIfBelow(5, 5, 50), 5);
        QCOMPARE(SumIncluded(true, false, 1.5, 2), 1.5);
        QCOMPARE(SumIncluded(true, true, 1.5, 2), 3.5);
    }
};

QUIB_TEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
