/*
 * Covers the helpers that sort, size, search and bulk-edit a TextGrid, along with line reflow and
 * small string conversions. Most tests build a small grid, call one helper and compare cells,
 * widths or the current position. Where a helper may open a window, ScriptedDialogs supplies the
 * answer and records what was shown, and quick edit gets a callback in place of its window. Row 0
 * normally holds titles, so data starts at row 1.
 */
#include "core/grid_utils.h"
#include "core/memo_reflow.h"
#include "core/quick_edit.h"
#include "core/rounding.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Builds a title row and one row for each text. Column 1 receives the row number as well, so
// columns must be at least 2.
TextGrid Column(const QStringList& texts, int columns = 2) {
    TextGrid g(static_cast<int>(texts.size()) + 1, columns);
    g.setCell(0, 0, QStringLiteral("Titolo"));
    for (int i = 0; i < texts.size(); ++i) {
        g.setCell(i + 1, 0, texts.at(i));
        g.setCell(i + 1, 1, QString::number(i + 1));  // the original row, to see whole rows move
    }
    return g;
}

// Starts at row 1 to leave the title out of the comparison.
QStringList ColumnOf(const TextGrid& g, int column) {
    QStringList out;
    for (int r = 1; r < g.rowCount(); ++r) out << g.cell(r, column);
    return out;
}

// A fixed width of 10 for each character replaces real font metrics, so the expected widths can be
// worked out by hand on any machine.
int TenPerChar(const QString& text) { return 10 * static_cast<int>(text.size()); }

}  // namespace

class TestGridUtils : public QObject {
    Q_OBJECT
private slots:
    // "A" and "a" compare as equal and must keep their order, rows 2 and 3, in both directions.
    // Descending is therefore not the ascending list turned round, which would put "a" first.
    void sortKeepsEqualTextsInOrder_data() {
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("rows");
        // Upper case first, then code-page order: "à" (0xE0, upper 0xC0) after "C".
        QTest::newRow("ascending") << true << QStringList{"A", "a", "b", "C", "à"}
                                   << QStringList{"2", "3", "1", "4", "5"};
        QTest::newRow("descending") << false << QStringList{"à", "C", "b", "A", "a"}
                                    << QStringList{"5", "4", "1", "2", "3"};
    }
    void sortKeepsEqualTextsInOrder() {
        QFETCH(bool, ascending);
        QFETCH(QStringList, values);
        QFETCH(QStringList, rows);
        ScriptedDialogs dialogs;
        TextGrid g = Column({"b", "A", "a", "C", "à"});
        QVERIFY(SortGridColumn(g, 0, ascending, 5));
        QCOMPARE(ColumnOf(g, 0), values);
        QCOMPARE(ColumnOf(g, 1), rows);
        QCOMPARE(g.cell(0, 0), QStringLiteral("Titolo"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void sortOnlyUpToLastRowAndValidColumns() {
        ScriptedDialogs dialogs;
        TextGrid g = Column({"c", "b", "a"});
        // The last argument is the last row to sort: only "c" and "b" change places, and "a" in
        // row 3 stays although it would come first.
        QVERIFY(SortGridColumn(g, 0, true, 2));
        QCOMPARE(ColumnOf(g, 0), (QStringList{"b", "c", "a"}));
        // A column outside the grid, or a last row of 0 that leaves no data rows, makes the sort
        // return false.
        QVERIFY(!SortGridColumn(g, 5, true, 3));
        QVERIFY(!SortGridColumn(g, 0, true, 0));
    }

    // The question starts at exactly 1500 rows, so the rows sit on both sides of that limit.
    // Answering no returns false and leaves the grid as it was.
    void longSortAsksFirst_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("sorted");
        QTest::newRow("1499 rows: no question") << 1499 << 0 << false << true;
        QTest::newRow("1500 rows, no") << 1500 << int(AnswerNo) << true << false;
        QTest::newRow("1500 rows, yes") << 1500 << int(AnswerYes) << true << true;
    }
    void longSortAsksFirst() {
        QFETCH(int, rows);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, sorted);
        ScriptedDialogs dialogs;
        dialogs.answers.enqueue(answer);
        QStringList texts;
        // The numbers are padded to five digits because the sort compares text; without the zeros
        // "10" would come before "2". They are filled in falling order, so a sort that ran is
        // visible at both ends.
        for (int i = rows; i >= 1; --i) texts << QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        TextGrid g = Column(texts);
        QCOMPARE(SortGridColumn(g, 0, true, rows), sorted);
        QCOMPARE(dialogs.shown.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(dialogs.shown.first().request.message,
                     QStringLiteral("L'ordinamento può richiedere alcuni minuti. Continuo ?"));
        QCOMPARE(g.cell(1, 0), sorted ? QStringLiteral("00001") : texts.first());
        QCOMPARE(g.cell(rows, 0), sorted ? texts.first() : QStringLiteral("00001"));
    }

    void autoSizeFillsTheGrid() {
        TextGrid g = Column({"abcdef", "ab"});
        g.setCell(0, 1, QStringLiteral("Commento"));
        // A client width of 0 leaves nothing to fill, so the bare widths show: the longest text
        // times 10, plus 9. "Titolo" and "abcdef" have 6 characters and give 69, "Commento" has 8
        // and gives 89.
        g.clientWidth = 0;
        AutoSizeGridColumns(g, -1, -1, -1, -1, 70, TenPerChar);
        QCOMPARE(g.columnWidths, (std::vector<int>{69, 89}));
        // Wider grid: both grow by client / (sum + count) = 400 / 160 = 2.5.
        g.clientWidth = 400;
        AutoSizeGridColumns(g, -1, -1, -1, -1, 70, TenPerChar);
        QCOMPARE(g.columnWidths, (std::vector<int>{172, 222}));  // 172.5 and 222.5, halves to even
        // Only the first 3 characters measured.
        g.clientWidth = 0;
        // Limited to column 0 and rows 1 to 2; three characters measure 30, plus 9 is 39.
        AutoSizeGridColumns(g, 0, 0, 1, 2, 3, TenPerChar);
        QCOMPARE(g.columnWidths.at(0), 39);
        // An empty column still gets 1 + 9.
        TextGrid empty(3, 1);
        AutoSizeGridColumns(empty, 0, 0, 0, 2, 0, TenPerChar);
        QCOMPARE(empty.columnWidths.at(0), 10);
    }

    void findInGrid() {
        TextGrid g(4, 3);
        g.setCell(1, 0, QStringLiteral("muro"));
        g.setCell(3, 0, QStringLiteral("intonaco"));
        g.setCell(2, 2, QStringLiteral("Muratura"));
        g.setCurrent(1, 1);
        int found = -1;
        // An empty search text finds nothing and must not move the current cell.
        QVERIFY(!FindInGrid(1, 0, 1, 0, found, g, QString()));
        QCOMPARE(g.currentRow, 1);
        QCOMPARE(g.currentColumn, 1);
        // Case is ignored. Starting at row 2 passes over "muro" in row 1 and stops at "Muratura";
        // the column is returned in found, and the row becomes the current one.
        QVERIFY(FindInGrid(1, 0, 2, 0, found, g, QStringLiteral("MUR")));  // from row 2: column 2
        QCOMPARE(found, 2);
        QCOMPARE(g.currentRow, 2);
        // The text may lie in the middle of a cell: "tona" is found inside "intonaco".
        QVERIFY(FindInGrid(1, 0, 1, 0, found, g, QStringLiteral("tona")));
        QCOMPARE(found, 0);
        QCOMPARE(g.currentRow, 3);
        QVERIFY(!FindInGrid(1, 0, 1, 0, found, g, QStringLiteral("legno")));
    }

    void blankRows() {
        TextGrid g(5, 3);
        g.setCell(2, 2, QStringLiteral("x"));
        g.setCell(3, 0, QStringLiteral("  "));
        // The last two arguments are the first and last column to look at, and -1 means up to the
        // last column. The "x" in column 2 is outside this range, so the row counts as blank.
        QVERIFY(IsGridRowBlank(g, 2, 0, 1));
        QVERIFY(!IsGridRowBlank(g, 2, 0, -1));
        QVERIFY(!IsGridRowBlank(g, 2, 2, 0));  // a last column before the first: that column
        // A cell holding only blanks counts as empty, which is also why the last used row below is
        // 2 and not 3.
        QVERIFY(IsGridRowBlank(g, 3, 0, -1));
        QCOMPARE(LastUsedGridRow(g, 0, -1), 2);
        // With no used row in the given columns the result is 0.
        QCOMPARE(LastUsedGridRow(g, 0, 1), 0);
    }

    void reflow() {
        const QStringList note{"una riga senza punto", "una riga con punto.", "", "ultima"};
        // A line without a full stop at its end is joined to the next one with a blank, and the
        // empty line disappears.
        QCOMPARE(UnwrapLines(note), (QStringList{"una riga senza punto una riga con punto.", "ultima"}));
        // "uno due tre" has 11 characters and fits in 12; adding "quattro" would make 19, so it
        // moves to a new line.
        QCOMPARE(ReflowLines({"uno due tre quattro", "cinque sei"}, 12),
                 (QStringList{"uno due tre", "quattro", "cinque sei"}));
        // "a b" would fit in 3 characters, yet the lines stay apart: reflowing splits long lines
        // but does not join separate ones.
        QCOMPARE(ReflowLines({"a", "b"}, 3), (QStringList{"a", "b"}));
    }

    void flagStrings() {
        QCOMPARE(CheckListToFlags(QList<bool>{true, false, true}), QStringLiteral("SNS"));
        // An empty string means everything is checked, whereas a string that is too short leaves
        // the remaining items unchecked.
        QCOMPARE(FlagsToCheckList(QString(), 3), (QList<bool>{true, true, true}));
        QCOMPARE(FlagsToCheckList(QStringLiteral("SN"), 3), (QList<bool>{true, false, false}));
        QStringList items{QStringLiteral("muro")};
        // Texts already in the list and blank ones are refused, so only "solaio" is added and the
        // size ends at 2.
        QVERIFY(!RememberComboText(items, QStringLiteral("muro")));
        QVERIFY(!RememberComboText(items, QStringLiteral("  ")));
        QVERIFY(RememberComboText(items, QStringLiteral("solaio")));
        QCOMPARE(items.size(), 2);
    }

    void quickEditAppliesTheRequest() {
        ScriptedDialogs dialogs;
        QuickEditRequest request;
        request.kind = QuickEditAddSuffix;
        request.newText = QStringLiteral("-B");
        request.allRows = false;
        request.fromRow = 2;
        request.toRow = 9;
        QString askedTitle;
        // The callback plays the window: it stores the request and returns true to accept, or
        // false to cancel. It captures by reference, so it uses the locals as they are when it is
        // called.
        SetQuickEditDialog([&](const QString& title, const QString&, int kind, int) {
            askedTitle = title;
            if (kind != QuickEditTextColumn) return false;
            StoreQuickEditRequest(request);
            return true;
        });
        TextGrid g = Column({"a", "b", "c", "d"});
        g.setCurrent(1, 0);
        // The request asks for rows 2 to 9 but the call allows rows only up to 3, so "b" and "c"
        // get the suffix while "d" in row 4 stays. Listing column 0 is what makes it a text
        // column.
        QVERIFY(QuickEditGridColumn(g, 10, 3, {0}));
        QCOMPARE(askedTitle, QStringLiteral("Titolo"));
        QCOMPARE(ColumnOf(g, 0), (QStringList{"a", "b-B", "c-B", "d"}));
        // Not a text column: the window (here) declines.
        QVERIFY(!QuickEditGridColumn(g, 10, 3, {}));
        // The callback refers to locals of this test and must be removed before they go out of
        // scope.
        SetQuickEditDialog({});
    }

    void quickEditReportsBadNumbers() {
        ScriptedDialogs dialogs;
        QuickEditRequest request;
        SetQuickEditDialog([&](const QString&, const QString&, int, int) {
            StoreQuickEditRequest(request);
            return true;
        });
        TextGrid g(4, 1);
        g.setCell(1, 0, QStringLiteral("2"));
        g.setCell(2, 0, QStringLiteral("x"));
        g.setCurrent(1, 0);
        request.kind = QuickEditChangeValue;
        request.oldText = QStringLiteral("abc");
        request.newText = QStringLiteral("1");
        // The call returns true because the window was accepted, even though "abc" is no number;
        // the fault is reported in a message and the cells stay as they were.
        QVERIFY(QuickEditGridColumn(g, 10, 3, {}));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Valori da..a errati")});
        QCOMPARE(g.cell(1, 0), QStringLiteral("2"));

        // Both the recorded messages and the request are reset, so the second half sees only its
        // own message and no leftover texts.
        dialogs.clear();
        request = QuickEditRequest();
        request.kind = QuickEditArithmeticOp;
        request.arithmetic = QuickEditMultiply;
        request.operand = 3;
        QVERIFY(QuickEditGridColumn(g, 10, 3, {}));
        // 2 times 3 is 6, written in the usual number format. The "x" cannot be multiplied and is
        // kept, and the bad cell does not stop the valid one from being changed.
        QCOMPARE(g.cell(1, 0), FormatNumber(10, true, 6));
        QCOMPARE(g.cell(2, 0), QStringLiteral("x"));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Dati numerici errati: Modifica rapida dei Dati")});
        SetQuickEditDialog({});
    }
};

QUIB_TEST_GUILESS_MAIN(TestGridUtils)
#include "tst_grid_utils.moc"
