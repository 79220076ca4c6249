/*
 * Checks the running totals that the editors build per work body, category and sub-category,
 * together with the lump-sum and measured totals at the bottom. The order of calls is reset, add
 * the amounts, then show, which writes the total line and the shares into the grids. The state
 * lives in the global CategoryTotals, so it is cleared before each test. Amounts are kept as
 * formatted text in the grids, which is why a damaged cell can be met while adding. No window is
 * needed: dialogs are scripted and the viewer is a callback.
 */
#include "core/settings.h"
#include "estimating/category_totals.h"
#include "pricelists/categories.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

const TextGrid& Grid(int level) { return CategoryTotals.Grids[std::size_t(level)]; }
QString Cell(int level, int line, int column) { return Grid(level).cell(line, column); }

// The three levels of one grid row, as the editors pass them.
void AddRow(const QString& lump, const QString& workBody, const QString& category, const QString& sub,
            double amount) {
    // The flag decides between the two bottom totals and has no influence on the three grids,
    // which look up their lines by code.
    AddToLumpSumOrMeasuredTotal(lump, amount);
    AddToWorkBodyTotal(workBody, amount);
    AddToCategoryTotal(category, amount);
    AddToSubCategoryTotal(sub, amount);
}

}  // namespace

class TestCategoryTotals : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ResetProgramState();
        Settings.BlankThousandsSep = false;  // "1.234,50"
        // Without a viewer, showing just completes the grids. It also drops a callback left by an
        // earlier test, which may refer to that test's local variables.
        SetCategoryTotalsViewer(nullptr);
        ClearCategoryNames();
    }

    void linesFillInOrderOfFirstAppearance() {
        ScriptedDialogs dialogs;
        // With this code whole shares are written without decimals, as "75" and "100".
        Settings.RoundPercentages = 10;
        ResetCategoryTotals(12);
        // By category the three rows give 300 + 100 = 400 for "5" and 100 for the blank one; by
        // sub-category 300 for the blank one and 100 + 100 = 200 for "7".
        AddRow(QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("5"), QString(), 300);
        AddRow(QString(), QStringLiteral("01"), QStringLiteral("5"), QStringLiteral("7"), 100);
        AddRow(QString(), QString(), QString(), QStringLiteral("7"), 100);
        ShowCategoryTotals(1);
        // "1" and "01" are two work bodies; a row without work body adds to none.
        QCOMPARE(Cell(0, 1, TotalsCodeColumn), QStringLiteral("1"));
        QCOMPARE(Cell(0, 1, TotalsAmountColumn), QStringLiteral("300,00"));
        QCOMPARE(Cell(0, 2, TotalsCodeColumn), QStringLiteral("01"));
        QCOMPARE(Cell(0, 2, TotalsAmountColumn), QStringLiteral("100,00"));
        // Shares refer to the level's own total: 300 / 400 = 75, since the third row has no work
        // body. At category level the base is 500, so 100 gives 20.
        QCOMPARE(Cell(0, 1, TotalsShareColumn), QStringLiteral("75"));
        QCOMPARE(Cell(0, 3, TotalsDescriptionColumn), QString::fromLatin1(TotalLineCaption));
        QCOMPARE(Cell(0, 3, TotalsAmountColumn), QStringLiteral("400,00"));
        QCOMPARE(Cell(0, 3, TotalsShareColumn), QStringLiteral("100"));
        // A blank category or sub-category counts as "0".
        QCOMPARE(Cell(1, 1, TotalsCodeColumn), QStringLiteral("5"));
        QCOMPARE(Cell(1, 1, TotalsAmountColumn), QStringLiteral("400,00"));
        QCOMPARE(Cell(1, 2, TotalsCodeColumn), QStringLiteral("0"));
        QCOMPARE(Cell(1, 2, TotalsShareColumn), QStringLiteral("20"));
        QCOMPARE(Cell(2, 1, TotalsCodeColumn), QStringLiteral("0"));
        QCOMPARE(Cell(2, 2, TotalsCodeColumn), QStringLiteral("7"));
        QCOMPARE(Cell(2, 2, TotalsAmountColumn), QStringLiteral("200,00"));
        QCOMPARE(Cell(2, 3, TotalsAmountColumn), QStringLiteral("500,00"));
        QCOMPARE(LumpSumTotalText(), QStringLiteral("300,00"));
        QCOMPARE(MeasuredTotalText(), QStringLiteral("200,00"));
        QCOMPARE(SumTotalText(), QStringLiteral("500,00"));
        QVERIFY(dialogs.shown.isEmpty());
        // The argument of ShowCategoryTotals is kept as the document side.
        QCOMPARE(CategoryTotals.DocumentSide, 1);
    }

    void lumpSumFlag_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("lumpSum");
        // "S" and "si" both mean lump sum, so neither the case nor what follows the first letter
        // matters. A leading blank is not skipped, and whatever is not recognised goes to the
        // measured total.
        QTest::newRow("S") << QStringLiteral("S") << true;
        QTest::newRow("si") << QStringLiteral("si") << true;
        QTest::newRow("N") << QStringLiteral("N") << false;
        QTest::newRow("blank") << QString() << false;
        QTest::newRow("x") << QStringLiteral("x") << false;
        QTest::newRow("blank before S") << QStringLiteral(" S") << false;
    }
    void lumpSumFlag() {
        QFETCH(QString, flag);
        QFETCH(bool, lumpSum);
        ResetCategoryTotals(12);
        AddToLumpSumOrMeasuredTotal(flag, 10);
        QCOMPARE(CategoryTotals.LumpSumTotal, lumpSum ? 10.0 : 0.0);
        QCOMPARE(CategoryTotals.MeasuredTotal, lumpSum ? 0.0 : 10.0);
    }

    // A zero amount adds no line but still counts in the bottom totals.
    void zeroAmountAddsNoLine() {
        ResetCategoryTotals(12);
        // 0.00004 is small enough to count as zero for the grids, yet it is added unrounded to the
        // lump-sum total.
        AddRow(QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), 0.00004);
        AddRow(QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), 0);
        for (int level = 0; level < 3; ++level) QCOMPARE(Cell(level, 1, TotalsCodeColumn), QString());
        QCOMPARE(CategoryTotals.LumpSumTotal, 0.00004);
    }

    void noRowsShowOnlyTheTotalLine() {
        Settings.RoundPercentages = 10;
        ResetCategoryTotals(12);
        ShowCategoryTotals(0);
        for (int level = 0; level < 3; ++level) {
            QCOMPARE(LastTotalsLine(Grid(level)), 1);
            QCOMPARE(Cell(level, 1, TotalsCodeColumn), QString());
            QCOMPARE(Cell(level, 1, TotalsDescriptionColumn), QString::fromLatin1(TotalLineCaption));
            QCOMPARE(Cell(level, 1, TotalsShareColumn), QStringLiteral("100"));
            QCOMPARE(Cell(level, 1, TotalsAmountColumn), QStringLiteral("0,00"));
            QCOMPARE(Cell(level, 1, TotalsNumberColumn), QStringLiteral("1"));
        }
        QCOMPARE(SumTotalText(), QStringLiteral("0,00"));
        QCOMPARE(CategoryTotals.DocumentSide, 0);
    }

    void namesComeFromTheCategoryLists() {
        // The lists are indexed by the code itself, so the name of sub-category "300" is looked up
        // at 300.
        CategoryNames[WorkBodyLevel][2] = QStringLiteral("Strutture");
        CategoryNames[CategoryNameLevel][15] = QStringLiteral("Scavi");
        CategoryNames[SubCategoryLevel][300] = QStringLiteral("A mano");
        ResetCategoryTotals(12);
        AddRow(QString(), QStringLiteral("2"), QStringLiteral("15"), QStringLiteral("300"), 5);
        AddRow(QString(), QStringLiteral("9"), QStringLiteral("x"), QStringLiteral("300"), 5);
        ShowCategoryTotals(1);
        QCOMPARE(Cell(0, 1, TotalsDescriptionColumn), QStringLiteral("Strutture"));
        QCOMPARE(Cell(0, 2, TotalsDescriptionColumn), QString());
        QCOMPARE(Cell(1, 1, TotalsDescriptionColumn), QStringLiteral("Scavi"));
        QCOMPARE(Cell(1, 2, TotalsDescriptionColumn), QString());  // "x" reads as 0
        QCOMPARE(Cell(2, 1, TotalsDescriptionColumn), QStringLiteral("A mano"));
        QCOMPARE(Cell(2, 2, TotalsDescriptionColumn), QString::fromLatin1(TotalLineCaption));
    }

    // More codes than lines: the table grows; nothing is dropped and the total line fits.
    void fullTableGrows() {
        ResetCategoryTotals(1);
        // One code more than the 181 lines the table starts with. The further 1 for code "1" must
        // find its old line after the growth and make it 2.
        for (int k = 1; k <= CategoryTotalsLines + 1; ++k) AddToCategoryTotal(QString::number(k), k);
        AddToCategoryTotal(QStringLiteral("1"), 1);
        ShowCategoryTotals(1);
        const TextGrid& grid = Grid(1);
        // 182 lines, the total line and the heading make 184 rows, which is 181 + 3.
        QCOMPARE(grid.rowCount(), CategoryTotalsLines + 3);
        QCOMPARE(grid.cell(1, TotalsAmountColumn), QStringLiteral("2"));
        QCOMPARE(grid.cell(182, TotalsCodeColumn), QStringLiteral("182"));
        QCOMPARE(grid.cell(182, TotalsNumberColumn), QStringLiteral("182"));
        QCOMPARE(grid.cell(183, TotalsDescriptionColumn), QString::fromLatin1(TotalLineCaption));
        QCOMPARE(grid.cell(183, TotalsAmountColumn), QStringLiteral("16.654"));  // 182 x 183 / 2 + 1
        // The next use starts again from 181 lines.
        ResetCategoryTotals(1);
        QCOMPARE(Grid(1).rowCount(), CategoryTotalsLines + 1);
        QCOMPARE(Grid(1).cell(181, TotalsNumberColumn), QStringLiteral("181"));
    }

    void badStoredAmountIsReportedOnce() {
        ScriptedDialogs dialogs;
        ResetCategoryTotals(12);
        AddToWorkBodyTotal(QStringLiteral("1"), 10);
        // Damages the stored text between two additions. The unreadable amount counts as 0, so
        // adding 5 leaves 5,00 and the earlier 10 is lost.
        CategoryTotals.Grids[0].setCell(1, TotalsAmountColumn, QStringLiteral("abc"));
        AddToWorkBodyTotal(QStringLiteral("1"), 5);
        AddToWorkBodyTotal(QStringLiteral("2"), 1);
        QCOMPARE(Cell(0, 1, TotalsAmountColumn), QStringLiteral("5,00"));
        bool shown = false;
        SetCategoryTotalsViewer([&] { shown = true; });
        ShowCategoryTotals(1);
        QVERIFY(shown);
        // One message for the whole run, and it does not keep the viewer from being called.
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Dati numerici errati")});
        QCOMPARE(CategoryTotals.CurrentPage, 1);
    }

    // Showing again without a reset must not count the total line as a line.
    void showingTwiceKeepsTheTotals() {
        ResetCategoryTotals(12);
        AddToWorkBodyTotal(QStringLiteral("1"), 10);
        ShowCategoryTotals(1);
        ShowCategoryTotals(1);
        QCOMPARE(LastTotalsLine(Grid(0)), 2);
        QCOMPARE(Cell(0, 2, TotalsAmountColumn), QStringLiteral("10,00"));
        QCOMPARE(Cell(0, 1, TotalsShareColumn), QStringLiteral("100"));
    }

    void footerLinesForThePrint() {
        ResetCategoryTotals(12);
        AddToLumpSumOrMeasuredTotal(QStringLiteral("S"), 1234.5);
        AddToLumpSumOrMeasuredTotal(QString(), 10);
        // The footer is a single string with "|" between its three lines. The amounts are padded
        // on the left so that they end in the same column.
        const QStringList lines = CategoryTotalsFooterLines().split(QLatin1Char('|'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("    Tolali:     lavori a corpo    1.234,50"));
        QCOMPARE(lines[1], QStringLiteral("                      a misura       10,00"));
        QCOMPARE(lines[2], QStringLiteral("                       sommano    1.244,50"));
    }

    // The bill editor's grid columns feed the protocol; unreadable amounts are the caller's.
    void fromAnEditorGrid() {
        TextGrid grid(4, 20);
        // The column positions come from the bill editor's own definition, so the test does not
        // depend on their numbers.
        const CategoryTotalsColumns c = BillCategoryTotalsColumns();
        grid.setCell(1, c.Amount, QStringLiteral("1.000,00"));
        grid.setCell(1, c.LumpSum, QStringLiteral("S"));
        grid.setCell(1, c.WorkBody, QStringLiteral("1"));
        grid.setCell(1, c.Category, QStringLiteral("2"));
        grid.setCell(1, c.SubCategory, QStringLiteral("3"));
        // The unreadable row adds nothing: the totals stay at 1.000 lump sum and 5,50 measured,
        // from the rows before and after it.
        grid.setCell(2, c.Amount, QStringLiteral("12,3x"));
        grid.setCell(3, c.Amount, QStringLiteral("5,5"));
        ResetCategoryTotals(12);
        bool bad = false;
        // 3 is the last grid row to read; row 0 is the heading.
        AddGridRowsToCategoryTotals(grid, 3, c, bad);
        QVERIFY(bad);
        QCOMPARE(CategoryTotals.LumpSumTotal, 1000.0);
        QCOMPARE(CategoryTotals.MeasuredTotal, 5.5);
        QCOMPARE(Cell(1, 1, TotalsAmountColumn), QStringLiteral("1.000,00"));
        QCOMPARE(Cell(1, 2, TotalsCodeColumn), QStringLiteral("0"));
        QCOMPARE(Cell(1, 2, TotalsAmountColumn), QStringLiteral("5,50"));
        // The bad input is reported through the caller's variable. The flag in CategoryTotals
        // stays clear, so showing the totals would not report it a second time.
        QVERIFY(!CategoryTotals.BadNumber);
    }
};

QUIB_TEST_GUILESS_MAIN(TestCategoryTotals)
#include "tst_category_totals.moc"
