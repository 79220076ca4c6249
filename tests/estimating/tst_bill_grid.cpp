// The row-grid engine with the bill's columns: cell styles, headings, rows shown in the
// grid, the panels' totals and the table model over the grid.
#include "core/colours.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "estimating/bill_grid_columns.h"
#include "estimating/row_grid_model.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QBrush>
#include <QSignalSpy>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Keeps each factor twice: as typed text in part RowNumberPart + i, and as the parsed number in
// Factors[i]. The two must stay in step. The list must not be longer than Factors has slots, since
// the index is not checked here. The quantity is not set; tests read it from the grid.
RowNode FactorRow(std::int32_t code, const QString& alpha, const QStringList& factors, double price) {
    RowNode row;
    row.Code = code;
    row.AlphaCode = alpha;
    for (int i = 0; i < factors.size(); ++i) SetRowText(row, RowTextPart(RowNumberPart + i), factors[i]);
    for (int i = 0; i < factors.size(); ++i) {
        // The parser's two flags are dropped, so a factor that does not parse shows up only in the
        // cells a test compares.
        bool error = false;
        bool formula = false;
        row.Factors[std::size_t(i)] = ParseNumberOrFormula(factors[i], 12, error, formula);
    }
    row.Price = price;
    return row;
}

// The rows shown in a fresh bill grid, one grid row each.
RowGrid ShowRows(RowList& rows) {
    // The layout is chosen at the time of the call, so a test that wants another code order sets
    // ArticleCodePriority before it calls ShowRows.
    RowGrid grid(BillGridLayout(Settings.ArticleCodePriority));
    // One row for the headings and two spare rows: a bill of one row gives four grid rows, with
    // the bill in row 1 and rows 2 and 3 spare.
    grid.cells.setRowCount(int(rows.size()) + 3);
    bool bad = false;
    // Row 0 belongs to the headings. The counter carries on into the second loop, so the spare
    // rows start right below the last bill row.
    int r = 1;
    // The order from top to bottom matters, because a row with price 0 can take the price of the
    // row above. The list is not const, as showing a row also writes its rounded price back into
    // the node.
    for (auto it = rows.begin(); it != rows.end(); ++it, ++r) ShowBillRowInGrid(grid, rows, it, r, r, 0, bad);
    for (; r < grid.rowCount(); ++r) ShowEmptyBillRowInGrid(grid, r, r);
    return grid;
}

}  // namespace

// Most tests build rows with FactorRow, put them in a grid with ShowRows and compare the cell
// texts. The others write the cells themselves or check layout, styles, number texts and prompts
// directly. Expected texts are in Italian form, with a decimal comma and a dot between thousands.
class TestBillGrid : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row. The reset comes
    // first, so that the settings below are laid over it and not lost.
    void init() {
        ResetProgramState();
        Settings.BlankThousandsSep = false;
        Settings.RoundBillQuantities = 12;
        Settings.RoundBillPrices = 12;
        Settings.RoundBillAmounts = 12;
        // A whole percentage is expected without decimals, 30 and not 30,00, while quantities,
        // prices and amounts under 12 have two, as in 7,00.
        Settings.RoundPercentages = 10;
    }

    // Qt Test pairs this table with cellStyle() by the _data suffix and runs that test once for
    // each row. The values of a row must follow the order and the types of the addColumn calls.
    void cellStyle_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("ownDrawing");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("right");
        const QColor black(Qt::black);
        const QColor white(Qt::white);
        // Both colours are read while the table is filled, which Qt Test does before init() runs
        // for its rows. The reset in init() must therefore leave the same colours in place.
        const QColor band = Colours.HighlightRows1;
        const QColor fixed = Colours.Table1;
        // Row 0 and columns 0 and 1 have the fixed colour and no drawing of their own. The
        // description case is on the current row, to show that the current-row tint does not reach
        // a fixed cell.
        QTest::newRow("heading row") << 0 << 5 << false << false << false << false << black << fixed << false;
        QTest::newRow("row number is fixed") << 3 << 0 << false << false << false << false << black << fixed
                                             << false;
        QTest::newRow("description is fixed")
            << 3 << 1 << true << false << false << false << black << fixed << false;
        // Focus wins over both the current-row tint and the red of the price column: the cell is
        // black on white. Only the alignment of the column is kept.
        QTest::newRow("focused cell plain") << 3 << 9 << true << false << true << false << black << white << true;
        QTest::newRow("code, odd row white") << 1 << 2 << false << false << false << true << black << white << false;
        QTest::newRow("comment navy, even row banded")
            << 2 << 3 << false << false << false << true << QColor(0, 0, 128) << band << false;
        // The shade is worked out from the background the row already has: white here, the band in
        // row 2, the tint in the current row. A change to the row colours therefore changes the
        // shaded columns too.
        QTest::newRow("Num. shaded, odd row")
            << 1 << 4 << false << false << false << true << black << ShadeColor(white, -24) << true;
        QTest::newRow("Lungh. not shaded") << 1 << 5 << false << false << false << true << black << white << true;
        QTest::newRow("quantity shaded, even row")
            << 2 << 8 << false << false << false << true << black << ShadeColor(band, -24) << true;
        QTest::newRow("price red") << 1 << 9 << false << false << false << true << QColor(255, 0, 0) << white << true;
        QTest::newRow("amount right") << 1 << 10 << false << false << false << true << black << white << true;
        QTest::newRow("category right") << 1 << 13 << false << false << false << true << black << white << true;
        QTest::newRow("a corpo left") << 1 << 15 << false << false << false << true << black << white << false;
        QTest::newRow("% sicurezza right") << 1 << 16 << false << false << false << true << black << white << true;
        QTest::newRow("Imp.Sicur right") << 1 << 18 << false << false << false << true << black << white << true;
        QTest::newRow("alphanumeric code left") << 1 << 19 << false << false << false << true << black << white
                                                << false;
        // Row 2 is even and would be banded, so this also shows that the current-row tint replaces
        // the band.
        QTest::newRow("current row") << 2 << 10 << true << false << false << true << black << QColor(230, 238, 242)
                                     << true;
        QTest::newRow("current row, shaded column")
            << 2 << 4 << true << false << false << true << black << ShadeColor(QColor(230, 238, 242), -24) << true;
        QTest::newRow("highlighted article wins over current row")
            << 2 << 10 << true << true << false << true << black << QColor(241, 233, 224) << true;
        // The highlight changes the background only; the text colour still comes from the column.
        QTest::newRow("highlighted, price still red")
            << 4 << 9 << false << true << false << true << QColor(255, 0, 0) << QColor(241, 233, 224) << true;
    }
    void cellStyle() {
        // QFETCH finds a value by name and type, so the variable names here must match the
        // addColumn names.
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, current);
        QFETCH(bool, highlighted);
        QFETCH(bool, focused);
        CellStyleContext context;
        context.row = row;
        context.column = column;
        context.currentRow = current;
        context.highlightedArticle = highlighted;
        context.focused = focused;
        Settings.GridCellLeftShift = 3;
        // Priority 2 puts the numeric code in column 2 and the alphanumeric one in column 19,
        // which the code cases of the table count on.
        const CellStyle style = GridCellStyle(BillGridLayout(2), context);
        QTEST(style.ownDrawing, "ownDrawing");
        QTEST(style.text, "text");
        QTEST(style.background, "background");
        QFETCH(bool, right);
        QCOMPARE(style.align == CellAlign::Right, right);
        // Margin and shift are checked only for cells with their own drawing. A right-aligned cell
        // has margin 3, equal to the shift set above, and a left-aligned one has 2.
        if (style.ownDrawing) {
            QCOMPARE(style.margin, style.align == CellAlign::Right ? 3 : 2);
            QCOMPARE(style.leftShift, 3);
        }
    }

    void codeColumnsSwapWithThePriority() {
        // Priority 2 puts the numeric code first and priority 1 the alphanumeric one. Columns 2
        // and 19 trade places, titles included, and the number of columns stays 20.
        const RowGridLayout numericFirst = BillGridLayout(2);
        QCOMPARE(numericFirst.numericCodeColumn, 2);
        QCOMPARE(numericFirst.alphaCodeColumn, 19);
        QCOMPARE(numericFirst.column(2).longTitle, QStringLiteral("Cod.Numerico"));
        const RowGridLayout alphaFirst = BillGridLayout(1);
        QCOMPARE(alphaFirst.numericCodeColumn, 19);
        QCOMPARE(alphaFirst.alphaCodeColumn, 2);
        QCOMPARE(alphaFirst.column(2).shortTitle, QStringLiteral("Cod.Alf"));
        QCOMPARE(alphaFirst.column(19).shortTitle, QStringLiteral("Cod.Num"));
        QCOMPARE(alphaFirst.columnCount(), 20);

        // A row shows its codes in the chosen columns.
        Settings.ArticleCodePriority = 1;
        RowList rows{FactorRow(1234, QStringLiteral("A.01"), {QStringLiteral("2")}, 10)};
        const RowGrid grid = ShowRows(rows);
        QCOMPARE(grid.cell(1, 2), QStringLiteral("A.01"));
        QCOMPARE(grid.cell(1, 19), QStringLiteral("1.234"));
    }

    void headingsShortOrLong() {
        RowGrid grid(BillGridLayout(2));
        // The limit is tested from both sides: 720 still gives the short titles, 721 the long
        // ones. The second call overwrites the headings of the same grid.
        grid.writeHeadings(720);
        QCOMPARE(grid.cell(0, 3), QStringLiteral("Commento"));
        QCOMPARE(grid.cell(0, 7), QStringLiteral("H/Peso"));
        QCOMPARE(grid.cell(0, 19), QStringLiteral("Cod.Alf"));
        grid.writeHeadings(721);
        QCOMPARE(grid.cell(0, 3), QStringLiteral("Commento alla riga"));
        QCOMPARE(grid.cell(0, 7), QStringLiteral("Altezza/Peso"));
        QCOMPARE(grid.cell(0, 8), QStringLiteral("Quantità"));
        QCOMPARE(grid.cell(0, 19), QStringLiteral("Cod.Alfanumerico"));
    }

    // What each column of a shown row holds: numbers from the rounded values, zero blank.
    void rowShownInTheGrid() {
        RowNode row = FactorRow(1234567, QStringLiteral("A.01"), {QStringLiteral("2"), QStringLiteral("3,5")}, 10.005);
        SetRowComment(row, QStringLiteral("Fondazioni"));
        // The three parts land in columns 12, 13 and 14 as 1, 12 and blank, since a part of 0 is
        // not shown.
        row.CategoryCode = PackCategory(1, 12, 0);
        row.LabourPercent = 30;
        row.SafetyPercent = 0;
        row.LumpSum = 1;
        // The list holds a copy of the row, so the rounded price is found in rows.front() and not
        // in row.
        RowList rows{row};
        const RowGrid grid = ShowRows(rows);
        const QStringList expected = {
            QStringLiteral("1"),  QString(),    QStringLiteral("1.234.567"), QStringLiteral("Fondazioni"),
            QStringLiteral("2"),  QStringLiteral("3,5"), QString(), QString(),
            QStringLiteral("7,00"),                   // 2 x 3,5
            QStringLiteral("10,01"),                  // the price rounded (half up at two decimals)
            QStringLiteral("70,07"),                  // 7 x 10,01
            QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("12"), QString(), QStringLiteral("S"),
            QString(),                                // % safety 0: blank
            QStringLiteral("21,02"),                  // 70,07 x 30 %
            QString(),                                // safety share 0: blank
            QStringLiteral("A.01"),
        };
        for (int c = 0; c < 20; ++c) QCOMPARE(grid.cell(1, c), expected[c]);
        QCOMPARE(rows.front().Price, 10.01);  // rounded in the node
        // The spare rows get their number and nothing else.
        QCOMPARE(grid.cell(2, 0), QStringLiteral("2"));
        // The row number in column 0 does not count as content, so a numbered spare row is still
        // blank and is not the last filled row.
        QVERIFY(grid.isRowBlank(2));
        QCOMPARE(grid.lastFilledRow(), 1);
    }

    void formulaFactorAndInheritedPrice() {
        RowList rows{FactorRow(5, QStringLiteral("X"), {QStringLiteral("2*3"), QStringLiteral("1,5")}, 4),
                     FactorRow(5, QStringLiteral("X"), {QStringLiteral("2")}, 0),   // same article: price of the row above
                     FactorRow(6, QStringLiteral("Y"), {QStringLiteral("2")}, 0)};  // another article: no price
        const RowGrid grid = ShowRows(rows);
        QCOMPARE(grid.cell(1, 4), QStringLiteral("2*3"));  // a formula stays as typed
        // The formula counts as 6 although its text is kept: 6 x 1,5 = 9,00, and at price 4 the
        // amount is 36,00.
        QCOMPARE(grid.cell(1, 8), QStringLiteral("9,00"));
        QCOMPARE(grid.cell(1, 10), QStringLiteral("36,00"));
        QCOMPARE(grid.cell(2, 9), QStringLiteral("4,00"));
        QCOMPARE(grid.cell(2, 10), QStringLiteral("8,00"));
        QCOMPARE(grid.cell(3, 9), QString());
        QCOMPARE(grid.cell(3, 10), QString());
    }

    void quantityWithoutFactorsBecomesNum() {
        // There is no row list here: RecomputeBillGridRow works from the cell texts alone and
        // writes its results back into the same row.
        RowGrid grid(BillGridLayout(2));
        grid.cells.setRowCount(3);
        grid.cells.setCell(1, 2, QStringLiteral("7"));
        grid.cells.setCell(1, 8, QStringLiteral("12,5"));
        grid.cells.setCell(1, 9, QStringLiteral("2"));
        bool bad = false;
        // Columns 4 to 7 are empty, so the typed quantity is taken over as the factor in column 4
        // and stays the quantity: 12,5 x 2 = 25,00.
        RecomputeBillGridRow(grid, 1, true, 0, bad);
        QVERIFY(!bad);
        QCOMPARE(grid.cell(1, 4), QStringLiteral("12,50"));
        QCOMPARE(grid.cell(1, 8), QStringLiteral("12,50"));
        QCOMPARE(grid.cell(1, 9), QStringLiteral("2,00"));
        QCOMPARE(grid.cell(1, 10), QStringLiteral("25,00"));
        // A bad price is noted and reads 0.
        grid.cells.setCell(2, 2, QStringLiteral("7"));
        grid.cells.setCell(2, 4, QStringLiteral("3"));
        grid.cells.setCell(2, 9, QStringLiteral("abc"));
        RecomputeBillGridRow(grid, 2, false, 0, bad);
        QVERIFY(bad);
        // The quantity is 3 but the price counts as 0, so the amount is 0 and is shown blank.
        QCOMPARE(grid.cell(2, 10), QString());
    }

    void panelTotals() {
        RowList rows{FactorRow(1, QStringLiteral("A"), {QStringLiteral("2")}, 10),   // 20
                     FactorRow(1, QStringLiteral("A"), {QStringLiteral("3")}, 10),   // 30
                     FactorRow(2, QStringLiteral("B"), {QStringLiteral("1")}, 100),  // 100
                     FactorRow(1, QStringLiteral("A"), {QStringLiteral("4")}, 12),   // 48
                     FactorRow(1, QStringLiteral("A"), {QStringLiteral("5")}, 10)};  // 50
        // Set before ShowRows, because the totals are summed from the grid and a later change to
        // the node would not reach it.
        rows.back().SafetyPercent = 10;
        const RowGrid grid = ShowRows(rows);
        const BillGridTotals at4 = SumBillGrid(grid, 4);
        QCOMPARE(at4.partialQuantity, 4.0);  // the run stops at the row of B
        // All rows of article A count, below the current one too: 2 + 3 + 4 + 5 = 14.
        QCOMPARE(at4.articleQuantity, 14.0);
        // Runs from the top down to row 4, all articles included: 20 + 30 + 100 + 48 = 198. The
        // document total adds the 50 of row 5, and the safety total is 10 % of that 50.
        QCOMPARE(at4.progressiveTotal, 198.0);
        QCOMPARE(at4.documentTotal, 248.0);
        QCOMPARE(at4.safetyTotal, 5.0);
        QVERIFY(at4.pricesDiffer);  // 12 against the 10 of the rows above
        const BillGridTotals at2 = SumBillGrid(grid, 2);
        QCOMPARE(at2.partialQuantity, 5.0);
        QCOMPARE(at2.referencePrice, 10.0);
        // The price of 12 is in row 4, below the row asked for and past the row of B, so it does
        // not count here.
        QVERIFY(!at2.pricesDiffer);
    }

    void dittoMarkAndZeroBlank() {
        QCOMPARE(DittoMark(), QStringLiteral("         \""));
        QCOMPARE(GridNumberText(12, 0), QString());
        // The blank is decided after rounding: 0.004 becomes 0,00 at two decimals and so shows
        // nothing.
        QCOMPARE(GridNumberText(12, 0.004), QString());
        // The nearest double to 1.005 lies slightly below it, so cutting or rounding the raw
        // binary value would give 1,00. The half has to go up as it does on paper.
        QCOMPARE(GridNumberText(12, 1.005), QStringLiteral("1,01"));
        // With 10, a number with a fraction gets two decimals and a whole one gets none, as the
        // next check shows.
        QCOMPARE(GridNumberText(10, 1234.5), QStringLiteral("1.234,50"));
        QCOMPARE(GridNumberText(10, 7), QStringLiteral("7"));
    }

    void tableModelFollowsTheGrid() {
        RowList rows{FactorRow(1, QStringLiteral("A"), {QStringLiteral("2")}, 10)};
        RowGrid grid = ShowRows(rows);
        grid.writeHeadings(800);
        // The model works on the grid through a pointer, so the grid is declared first and
        // outlives it.
        RowGridTableModel model(&grid);
        // The heading row is not a model row: the four grid rows here give three. indexOf takes
        // grid coordinates, so indexOf(1, 10) is the amount of the first bill row.
        QCOMPARE(model.rowCount(), grid.rowCount() - 1);
        QCOMPARE(model.columnCount(), 20);
        QCOMPARE(model.headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Quantità"));
        QCOMPARE(model.data(model.indexOf(1, 10), Qt::DisplayRole).toString(), QStringLiteral("20,00"));
        QCOMPARE(model.data(model.indexOf(1, 9), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        // The role can carry a vertical flag as well, so only the right-align bit is compared.
        QCOMPARE(model.data(model.indexOf(1, 9), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
        // Read-only until an editing rule is installed.
        QVERIFY(!(model.flags(model.indexOf(1, 4)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.indexOf(1, 4), QStringLiteral("3"), Qt::EditRole));
        // The rule itself writes the text into the grid, and returning true accepts the edit. It
        // captures the grid by reference, so it must not be called after the grid is gone.
        model.setEditRule([&](int row, int column, const QString& text) {
            grid.setCell(row, column, text);
            return true;
        });
        QVERIFY(model.flags(model.indexOf(1, 4)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.indexOf(1, 1)) & Qt::ItemIsEditable));  // fixed column

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.indexOf(1, 4), QStringLiteral("3"), Qt::EditRole));
        // The edit passes through the rule and the grid's own setCell, yet views must hear of it
        // once only.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.indexOf(1, 4));
        // Moving the current row repaints the old and the new row.
        changed.clear();
        grid.setCurrentCell(2, 4);
        QCOMPARE(changed.count(), 2);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // A new row count resets the model, so indexes taken before it must not be used
        // afterwards. Less the heading row, 50 grid rows leave 49.
        grid.setRowCount(50);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 49);
    }

    void promptsGoThroughTheSeam() {
        ScriptedDialogs dialogs;
        // The answer is queued before the question, because askYesNo returns at once with what the
        // script holds.
        dialogs.answers.enqueue(AnswerYes);
        RowGrid grid(BillGridLayout(2));
        QVERIFY(grid.prompts().askYesNo(QStringLiteral("Domanda")));
        grid.prompts().errorBox(QStringLiteral("Errore"));
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[0].request.message, QStringLiteral("Domanda"));
        // value(1) gives an empty string if there is no second message, so the check fails cleanly
        // instead of reading past the end.
        QVERIFY(dialogs.messages().value(1).contains(QStringLiteral("Errore")));
        // Without their windows the row range and the sort key are cancelled.
        RowRangeRequest request;
        QVERIFY(!grid.prompts().askRowRange(request));
        bool ascending = false;
        QCOMPARE(grid.prompts().askSortKey(1, ascending), -1);
        // With no calculator window the text comes back as it was, 2+2 and not 4.
        QCOMPARE(grid.prompts().calculator(QStringLiteral("2+2")), QStringLiteral("2+2"));
    }
};

// The class is declared in a .cpp file, so the moc output is included after it; without that its
// meta-object code would be missing.
QUIB_TEST_GUILESS_MAIN(TestBillGrid)
#include "tst_bill_grid.moc"
