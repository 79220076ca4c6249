// The bill editor's row commands: growing and inserting, prefilled and repeated rows,
// deleting, groups of rows and the row clipboard, sorting, copy-data mode, quick edit, the
// calculator's check and the controls of page "Vari".
#include "bill_editing_harness.h"
#include "core/grid_utils.h"
#include "core/quick_edit.h"
#include "estimating/bill_state.h"
#include "estimating/row_clipboard.h"
#include "support/file_bytes.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Column 0 of rows 1 to n: the rows' numbers at loading.
QStringList RowNumbers(int n) {
    QStringList numbers;
    // Sorting carries column 0 along with its row, so after a sort this list shows which loaded
    // row stands at each place: "11", "7", "6" means that loaded row 11 is now first. Row 0 is
    // left out.
    for (int r = 1; r <= n; ++r) numbers << BillGrid().cell(r, BillColNumber);
    return numbers;
}

// Builds the expected row order as texts, because cells hold texts and the result is compared
// directly with RowNumbers().
QStringList Numbers(std::initializer_list<int> list) {
    QStringList out;
    for (int n : list) out << QString::number(n);
    return out;
}

// Fills a row behind the editor's back: the cells are written straight to the grid, without any
// editor command. Copying starts at column 2, so the target keeps its own number (column 0) and
// its description (column 1).
void CopyRow(int from, int to) {
    for (int c = 2; c < BillGridColumnCount; ++c) BillGrid().setCell(to, c, BillGrid().cell(from, c));
}

}  // namespace

// Each test follows the same path: open the fixture bill, place the cursor with
// BillCurrentCellChanged(), run one command, then check cells, the works total and the modified
// flag. The grid, BillEditor, BillPanel and Settings are program-wide, so tests share them.
// Expected totals are written as FixtureBillTotal plus or minus the amounts of the rows touched,
// which makes the fixture's row amounts part of these tests.
class TestBillRowCommands : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function and again before each data row, so one case
    // does not inherit the rows, modes or settings that the previous one left behind.
    void init() { ResetProgramState(); }

    void insertRowInTheMiddle() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        const int rows = BillGrid().rowCount();
        BillCurrentCellChanged(5, 4);
        InsertGridRow();
        RowGrid& grid = BillGrid();
        // The fixture is followed by spare blank rows, so an insertion in the middle uses one of
        // them and the row count stays the same.
        QCOMPARE(grid.rowCount(), rows);
        QVERIFY(grid.isRowBlank(5));
        QCOMPARE(grid.cell(5, 4), QString());
        // The new row is numbered by its place, 5, while the row pushed down keeps the number it
        // was loaded with. For a while two rows therefore show "5", and loaded row 12 stands at
        // place 13.
        QCOMPARE(grid.cell(5, 0), QStringLiteral("5"));
        QCOMPARE(grid.cell(6, 0), QStringLiteral("5"));
        QCOMPARE(grid.cell(6, 19), QStringLiteral("A.02"));
        QCOMPARE(grid.cell(6, 1), QStringLiteral("Muratura in mattoni pieni"));
        QCOMPARE(grid.cell(13, 0), QStringLiteral("12"));
        QCOMPARE(grid.cell(13, 3), QStringLiteral("Fine lavori"));
        QCOMPARE(grid.currentRow(), 5);
        // A blank row carries no data, so inserting one neither marks the bill as modified nor
        // changes its total.
        QVERIFY(!BillEditor.Modified);
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal);
    }

    // The grid's last row in use: the grid is rebuilt with 101 spare rows, blank rows between
    // the rows are gone, and the row inserted is where the user was.
    void insertRowGrowsTheGrid_data() {
        QTest::addColumn<bool>("modified");
        QTest::newRow("modified bill") << true;
        QTest::newRow("unmodified bill") << false;
    }
    void insertRowGrowsTheGrid() {
        // QFETCH looks up a data column by the variable's name and type, so the variables here
        // must match the addColumn() calls of the _data function.
        QFETCH(bool, modified);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        RowGrid& grid = BillGrid();
        // Row 0 counts in rowCount(), so the last usable index is one less than the count.
        const int last = grid.rowCount() - 1;
        CopyRow(11, 16);  // rows 13 to 15 stay blank
        CopyRow(7, last);
        // The flag is set after the rows are copied and before the insertion, so the check at the
        // end shows whether growing the grid keeps the flag as it was, in both states.
        SetBillModified(modified, true);
        BillCurrentCellChanged(16, 3);
        InsertGridRow();
        // Filled rows after the rebuild: the 12 of the fixture, the copy of row 11 and the copy of
        // row 7, so 14 in all. The three blank rows 13 to 15 no longer count.
        QCOMPARE(grid.rowCount(), 14 + BillSpareGridRows);
        // The cursor was on row 16. With three blank rows gone that row becomes 13, and the new
        // blank row takes this place, pushing D.01 to 14 and C.01 to 15.
        QCOMPARE(grid.currentRow(), 13);
        QVERIFY(grid.isRowBlank(13));
        QCOMPARE(grid.cell(14, 19), QStringLiteral("D.01"));
        QCOMPARE(grid.cell(15, 19), QStringLiteral("C.01"));
        QCOMPARE(grid.cell(15, 10), QStringLiteral("1.030,40"));
        QCOMPARE(grid.lastFilledRow(), 15);
        QCOMPARE(BillEditor.Modified, modified);
        // The two copied rows add 425 and 1030.40. QCOMPARE compares doubles with a small relative
        // tolerance, so sums of decimal amounts need not match to the last bit.
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal + 425 + 1030.40);
        QVERIFY(dialogs.messages().isEmpty());
    }

    void growGridRefusesBadCells() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        RowGrid& grid = BillGrid();
        const int rows = grid.rowCount();
        // setCell() puts the bad text straight into the price column. Growing rebuilds the grid
        // from its rows, so a text that is no number has to stop the command before anything is
        // rebuilt.
        grid.setCell(5, 9, QStringLiteral("abc"));
        QVERIFY(!GrowGrid(5));
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral(
                     "Riga 5, Prezzo: \"abc\" non è un numero: il comando non è stato eseguito"))});
        // The refusal also moves the cursor to the offending cell, row 5 and column 9, and leaves
        // the text there for the user to correct.
        QCOMPARE(grid.currentRow(), 5);
        QCOMPARE(grid.currentColumn(), 9);
        QCOMPARE(grid.rowCount(), rows);
        QCOMPARE(grid.cell(5, 9), QStringLiteral("abc"));
        grid.setCell(5, 9, QStringLiteral("85"));
        QVERIFY(GrowGrid(5));
        // Once the price is a number again the same call succeeds: 12 filled rows, the 5 rows
        // asked for and the usual spare rows.
        QCOMPARE(grid.rowCount(), 12 + 5 + BillSpareGridRows);
    }

    // Two deletions are tried in each case, on rows 5 and 9. The columns give the scripted
    // answers, how many rows end up blank and how many questions were shown. Closing the question
    // counts as No, and "Tutti" answers the second deletion as well, so one question covers both.
    void deleteRow_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("questions");
        QTest::newRow("Si, then No") << QList<int>{AnswerYes, AnswerNo} << 1 << 2;
        QTest::newRow("No") << QList<int>{AnswerNo, AnswerNo} << 0 << 2;
        QTest::newRow("closed") << QList<int>{AnswerCancel, AnswerCancel} << 0 << 2;
        QTest::newRow("Tutti: no more questions") << QList<int>{AnswerAll} << 2 << 1;
    }
    void deleteRow() {
        QFETCH(QList<int>, answers);
        QFETCH(int, deleted);
        QFETCH(int, questions);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        for (int a : answers) dialogs.answers.enqueue(a);
        BillCurrentCellChanged(5, 4);
        DeleteGridRow();
        BillCurrentCellChanged(9, 4);
        DeleteGridRow();
        QCOMPARE(dialogs.shown.size(), questions);
        QCOMPARE(dialogs.shown[0].request.title, QStringLiteral("Cancella riga"));
        QCOMPARE(dialogs.shown[0].request.message, QStringLiteral("Confermi cancellazione riga"));
        QVERIFY(dialogs.shown[0].request.showAll);
        QVERIFY(!dialogs.shown[0].request.showCancel);
        // Counts the blanked rows. A row counts as blank even though column 0 still shows its
        // number.
        const int blank = int(BillGrid().isRowBlank(5)) + int(BillGrid().isRowBlank(9));
        QCOMPARE(blank, deleted);
        QCOMPARE(BillEditor.Modified, deleted > 0);
        QCOMPARE(BillGrid().cell(5, 0), QStringLiteral("5"));  // the row stays, numbered
        // Row 5 is worth 2550 and row 9 is worth 1275. When one row is deleted it is row 5,
        // because in that case the first answer is the Yes.
        const double removed = deleted == 0 ? 0 : deleted == 1 ? 2550 : 2550 + 1275;
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal - removed);
    }

    // Groups of rows: range asked (current row, last filled row + 1), checked, applied.
    void rowGroups_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("target");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("gridRows");
        // The grid's size right after loading: 12 fixture rows plus the spare ones. Cases that do
        // not grow the grid expect exactly this count.
        const int rows = 12 + BillSpareGridRows;
        const QStringList none;
        // Rows 2 to 4 are worth 131.25 + 100 + 112.50 = 343.75. They land on rows 13 to 15, and
        // the last of them shows the ditto mark because it repeats the article above it. Row 16
        // must stay empty.
        QTest::newRow("copy rows 2-4 after the last")
            << "copy" << 2 << 4 << 13
            << QStringList{"13,19=A.01", "13,4=2", "15,4=2*3", "13,0=13", "15,1=" + DittoMark(), "16,19="}
            << FixtureBillTotal + 343.75 << none << rows;
        // Source and target overlap, so the copy must use the rows as they were before the first
        // write; copying downwards in place would repeat row 2 three times. Rows 3 to 5, worth 100
        // + 112.50 + 2550 = 2762.50, give way to copies worth 343.75, and row 6 is untouched.
        QTest::newRow("copy onto itself moved one down")
            << "copy" << 2 << 4 << 3
            << QStringList{"3,4=2", "3,5=3,5", "4,4=4", "5,4=2*3", "5,19=A.01", "6,19=B.01"} << 8715.40
            << none << rows;
        // The copy ends at row 101, still inside the loaded grid, yet so near its end that the
        // grid grows. The test blanks row 3 first, to check that rows 4 and 5 are still the ones
        // copied and that they land on rows 100 and 101.
        QTest::newRow("copy near the end grows the grid")
            << "copy" << 4 << 5 << 100
            << QStringList{"100,4=2*3", "101,19=A.02", "101,10=2.550,00", "100,0=100"}
            << FixtureBillTotal + 112.5 + 2550 << none << rows + 101;
        // A range refused with "Intervallo errato" leaves the cells, the total, the grid's size
        // and the modified flag as they were.
        QTest::newRow("copy: last row before the first")
            << "copy" << 4 << 3 << 13 << QStringList{"13,19="} << FixtureBillTotal
            << QStringList{ErrorText(QStringLiteral("Intervallo errato"))} << rows;
        QTest::newRow("copy: target beyond the grid")
            << "copy" << 2 << 3 << rows + 1 << QStringList{} << FixtureBillTotal
            << QStringList{ErrorText(QStringLiteral("Intervallo errato"))} << rows;
        QTest::newRow("copy: last row beyond the grid")
            << "copy" << 2 << rows + 1 << 13 << QStringList{} << FixtureBillTotal
            << QStringList{ErrorText(QStringLiteral("Intervallo errato"))} << rows;
        // Deleting a group empties the rows in place: row 4 keeps its number and row 5 does not
        // move up.
        QTest::newRow("delete rows 2-4")
            << "delete" << 2 << 4 << 0 << QStringList{"2,19=", "4,4=", "4,0=4", "5,19=A.02"}
            << FixtureBillTotal - 343.75 << none << rows;
        QTest::newRow("delete: first row 0")
            << "delete" << 0 << 4 << 0 << QStringList{"2,19=A.01"} << FixtureBillTotal
            << QStringList{ErrorText(QStringLiteral("Intervallo errato"))} << rows;
        // Here the target column is unused: the rows are pasted at the cursor, on row 13. The
        // numeric code 1234 comes back in its displayed form "1.234".
        QTest::newRow("to the clipboard and pasted")
            << "clipboard" << 9 << 11 << 0 << QStringList{"13,19=A.02", "14,4=2", "15,19=D.01", "15,2=1.234"}
            << FixtureBillTotal + 1275 + 510 + 425 << none << rows;
    }
    void rowGroups() {
        QFETCH(QString, command);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, target);
        QFETCH(QStringList, cells);
        QFETCH(double, total);
        QFETCH(QStringList, messages);
        QFETCH(int, gridRows);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedGridPrompts prompts;
        // The prompts object is declared before the scope that points to it, so it is destroyed
        // after the scope.
        GridPromptsScope scope(&prompts);
        OpenFixtureBill(folder);
        // A blank row before the range: the rows chosen are still the rows copied.
        if (target == 100) ClearGridRow(3);
        BillCurrentCellChanged(6, 4);
        // Read after the optional clearing of row 3. The difference from FixtureBillTotal is taken
        // off the expected total further down, so the data table can state totals as if no row had
        // been cleared.
        const double before = BillEditor.GridWorksTotal;
        prompts.range.firstRow = first;
        prompts.range.lastRow = last;
        prompts.range.targetRow = target;
        if (command == QLatin1String("copy")) {
            CopyRowGroup();
            // The mode tells the range prompt which command is asking: 1 for copying, 0 for
            // deleting, 2 for the clipboard.
            QCOMPARE(prompts.asked.value(0).mode, 1);
        } else if (command == QLatin1String("delete")) {
            DeleteRowGroup();
            QCOMPARE(prompts.asked.value(0).mode, 0);
        } else {
            QVERIFY(RowGroupToClipboard(true));
            QCOMPARE(prompts.asked.value(0).mode, 2);
            QList<RowClipboardRecord> records;
            QVERIFY(ReadRowClipboard(records));
            QCOMPARE(records.size(), 3);
            BillCurrentCellChanged(13, 2);
            QVERIFY(PasteRowsFromClipboard());
        }
        // The range first offered is the cursor's row alone, 6 to 6, with the row after the last
        // filled one, 13, as target. It must not depend on the values the scripted user then
        // enters.
        QCOMPARE(prompts.asked.value(0).firstRow, 6);
        QCOMPARE(prompts.asked.value(0).lastRow, 6);
        QCOMPARE(prompts.asked.value(0).targetRow, 13);
        CheckCells(cells);
        QCOMPARE(BillEditor.GridWorksTotal, total - (FixtureBillTotal - before));
        QCOMPARE(dialogs.messages(), messages);
        QCOMPARE(BillGrid().rowCount(), gridRows);
        // The bill counts as modified exactly in the cases that end without an error message.
        QCOMPARE(BillEditor.Modified, messages.isEmpty());
    }

    void cancelledRangeChangesNothing() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedGridPrompts prompts;
        prompts.rangeConfirmed = false;
        GridPromptsScope scope(&prompts);
        OpenFixtureBill(folder);
        QVERIFY(!CopyRowGroup());
        QVERIFY(!DeleteRowGroup());
        QVERIFY(!RowGroupToClipboard(false));
        // Each of the three commands asked once, which shows that they returned false because of
        // the cancelled prompt and not because of an earlier check.
        QCOMPARE(prompts.asked.size(), 3);
        QVERIFY(!BillEditor.Modified);
        QVERIFY(dialogs.messages().isEmpty());
    }

    void clipboardRow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        BillCurrentCellChanged(7, 4);
        QVERIFY(CopyRowToClipboard(true));
        BillCurrentCellChanged(13, 2);
        QVERIFY(PasteRowsFromClipboard());
        // The single-row copy carries the article, the quantity, the work body in column 12 and
        // the value in column 16. The description is shown on the new row too.
        CheckCells({"13,2=104", "13,4=20", "13,12=1", "13,16=2", "13,17=309,12", "13,19=C.01",
                    "13,1=Intonaco civile"});
        QVERIFY(BillEditor.Modified);
        // Over a row in use the user is asked first.
        BillCurrentCellChanged(5, 2);
        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(!PasteRowsFromClipboard());
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Confermi riscrittura riga")});
        QCOMPARE(BillGrid().cell(5, 19), QStringLiteral("A.02"));
    }

    // "Incolla da appunti" where the rows run past the grid or onto filled rows further down:
    // the grid grows to take every row, and every filled row is asked about in one question.
    // Totals by hand from the fixture: rows 9, 10 and 11 are 1 275, 510 and 425, row 4 112,50.
    void pasteTable_data() {
        QTest::addColumn<QString>("place");  // "last", "blank above filled", "across the end"
        QTest::addColumn<int>("first");      // the rows copied
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<double>("total");
        QTest::newRow("at the last row") << "last" << 9 << 10 << 0 << true << FixtureBillTotal + 1275 + 510;
        QTest::newRow("onto a blank row above a filled one, Si")
            << "blank above filled" << 10 << 11 << int(AnswerYes) << true
            << FixtureBillTotal + 510 + 425 - 112.5;
        QTest::newRow("onto a blank row above a filled one, No")
            << "blank above filled" << 10 << 11 << int(AnswerNo) << false << FixtureBillTotal;
        QTest::newRow("across the grid's end, over a filled last row")
            << "across the end" << 9 << 11 << int(AnswerYes) << true << FixtureBillTotal + 1275 + 510 + 425;
    }
    void pasteTable() {
        QFETCH(QString, place);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, answer);
        QFETCH(bool, pasted);
        QFETCH(double, total);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedGridPrompts prompts;
        GridPromptsScope scope(&prompts);
        OpenFixtureBill(folder);
        RowGrid& grid = BillGrid();
        prompts.range.firstRow = first;
        prompts.range.lastRow = last;
        // The rows go to the clipboard before the grid is rearranged below, so first and last
        // still refer to the fixture's own places.
        QVERIFY(RowGroupToClipboard(true));
        // Leaves out the number and the description, which depend on where a row stands, so that
        // copied and pasted rows can be compared cell by cell.
        const auto cells = [&](int row) {
            QStringList out;
            for (int c = 2; c < BillGridColumnCount; ++c) out << grid.cell(row, c);
            return out;
        };
        QStringList copied;
        for (int r = first; r <= last; ++r) copied << cells(r);
        const int count = last - first + 1;
        const int gridLast = grid.rowCount() - 1;
        int at = 0;
        QString question;
        if (place == QLatin1String("last")) {
            at = gridLast;
        } else if (place == QLatin1String("blank above filled")) {
            BillCurrentCellChanged(4, 4);
            // Gives a blank target at row 4 with a filled row right below it. Pasting two rows
            // there overwrites the second, which is why 112.50 is taken off the expected total.
            InsertGridRow();  // row 4 blank, the old row 4 (112,50) on row 5
            at = 4;
            // Named as the user sees it: the row at place 5 still shows "4" in "N.".
            QCOMPARE(grid.cell(5, BillColNumber), QStringLiteral("4"));
            question = QStringLiteral("Confermi riscrittura riga 4");
        } else {
            // Fills the last row, then pastes three rows from the one before it: the first falls
            // on a blank row, the second on the filled one and the third past the old end. The
            // filled copy is replaced, so its 1275 does not appear as an extra in the total.
            CopyRow(9, gridLast);
            at = gridLast - 1;
            question = QStringLiteral("Confermi riscrittura riga %1").arg(gridLast);
        }
        const QStringList before = cells(at) + cells(at + 1);
        BillCurrentCellChanged(at, 2);
        // Drops whatever was recorded while the case was set up, so the messages compared below
        // come from the paste alone.
        dialogs.clear();
        // An answer of 0 in the table means that no question is expected, so none is queued.
        if (answer) dialogs.answers.enqueue(answer);
        QCOMPARE(PasteRowsFromClipboard(), pasted);
        QCOMPARE(dialogs.messages(), question.isEmpty() ? QStringList() : QStringList{question});
        if (pasted) {
            // Asks for at least one row after the pasted ones. Two rows pasted at last row L fill
            // L and L + 1, so the grid's last index must be L + 2 or more.
            QVERIFY(grid.rowCount() - 1 >= at + count);  // grown, never cut
            QStringList now;
            for (int r = at; r < at + count; ++r) now << cells(r);
            QCOMPARE(now, copied);
            // The rows grown are numbered on.
            if (place != QLatin1String("blank above filled"))
                QCOMPARE(grid.cell(at + count - 1, BillColNumber), QString::number(at + count - 1));
        } else {
            QCOMPARE(cells(at) + cells(at + 1), before);
        }
        QCOMPARE(BillEditor.GridWorksTotal, total);
    }

    // Each key on the fixture, categories set on a few rows and the comment rows given
    // alphanumeric codes that sort differently as texts and as numbers.
    void sortByEachKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("modified");
        // Rows 1, 8 and 12 have no code and come first in ascending order, last in descending
        // order. Rows with equal codes keep their relative order both ways: 5, 9, 10 is not
        // reversed when the sort is descending.
        QTest::newRow("numeric code")
            << 0 << true << Numbers({1, 8, 12, 2, 3, 4, 5, 9, 10, 6, 7, 11}) << true;
        QTest::newRow("numeric code, descending")
            << 0 << false << Numbers({11, 7, 6, 5, 9, 10, 2, 3, 4, 1, 8, 12}) << true;
        // Row 12 has the code "10" and row 1 has "9". Compared as texts "10" comes before "9", so
        // row 12 precedes row 1; as numbers they would be the other way round. Row 8, without a
        // code, is first.
        QTest::newRow("alphanumeric code, as texts")
            << 1 << true << Numbers({8, 12, 1, 2, 3, 4, 5, 9, 10, 6, 7, 11}) << true;
        QTest::newRow("work body") << 2 << true << Numbers({1, 3, 4, 6, 8, 10, 11, 12, 7, 9, 5, 2}) << true;
        QTest::newRow("work body, descending")
            << 2 << false << Numbers({2, 5, 7, 9, 1, 3, 4, 6, 8, 10, 11, 12}) << true;
        QTest::newRow("category") << 3 << true << Numbers({1, 3, 4, 6, 8, 10, 11, 12, 2, 5, 7, 9}) << true;
        QTest::newRow("sub-category")
            << 4 << true << Numbers({1, 3, 4, 6, 8, 10, 11, 12, 5, 9, 7, 2}) << true;
        QTest::newRow("a corpo") << 5 << true << Numbers({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 6}) << true;
        QTest::newRow("a corpo, descending")
            << 5 << false << Numbers({6, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}) << true;
        QTest::newRow("% sicurezza, descending")
            << 6 << false << Numbers({7, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}) << true;
        // A sort that leaves the rows where they are does not mark the bill as modified.
        QTest::newRow("order number: already in order")
            << 7 << true << Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) << false;
        QTest::newRow("cancelled") << -1 << true << Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) << false;
    }
    void sortByEachKey() {
        QFETCH(int, key);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        QFETCH(bool, modified);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedGridPrompts prompts;
        GridPromptsScope scope(&prompts);
        OpenFixtureBill(folder);
        RowGrid& grid = BillGrid();
        const auto categories = [&](int row, const char* a, const char* b, const char* c) {
            grid.setCell(row, 12, QString::fromLatin1(a));
            grid.setCell(row, 13, QString::fromLatin1(b));
            grid.setCell(row, 14, QString::fromLatin1(c));
        };
        // Sets work body, category and sub-category, columns 12 to 14. With row 7's own work body
        // 1 from the fixture, sorting by work body gives 7 and 9 (1), then 5 (2), then 2 (3),
        // after the rows that have none.
        categories(2, "3", "1", "5");
        categories(5, "2", "2", "1");
        categories(9, "1", "3", "2");
        grid.setCell(1, 19, QStringLiteral("9"));
        grid.setCell(12, 19, QStringLiteral("10"));
        prompts.sortKey = key;
        prompts.ascending = ascending;
        // A key of -1 stands for a cancelled prompt, for which the command returns false.
        QCOMPARE(SortBillGrid(), key >= 0);
        if (key >= 0) QCOMPARE(prompts.sortListKind, 1);
        QCOMPARE(RowNumbers(12), order);
        QCOMPARE(BillEditor.Modified, modified);
        // Every cell moved with its row; the descriptions follow.
        const int row11 = int(order.indexOf(QStringLiteral("11"))) + 1;
        QCOMPARE(grid.cell(row11, 19), QStringLiteral("D.01"));
        QCOMPARE(grid.cell(row11, 10), QStringLiteral("425,00"));
        QCOMPARE(grid.cell(row11, 1), QStringLiteral("Tinteggiatura"));
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal);
    }

    void orderNumberRestoresTheLoadedOrder() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedGridPrompts prompts;
        GridPromptsScope scope(&prompts);
        OpenFixtureBill(folder);
        // The rows are first put out of order, then sorted by the numbers in column 0. This works
        // because each row kept its loaded number during the first sort.
        prompts.sortKey = 0;
        prompts.ascending = false;
        QVERIFY(SortBillGrid());
        QCOMPARE(RowNumbers(3), Numbers({11, 7, 6}));
        prompts.sortKey = 7;
        prompts.ascending = true;
        QVERIFY(SortBillGrid());
        QCOMPARE(RowNumbers(12), Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        // Saved in that order, the rows are the rows loaded.
        QVERIFY(SaveBill());
        QVERIFY(GridToBillRows(false));
        // Ten steps from the first row give the eleventh, D.01 in the fixture, so the rows written
        // back from the grid are in loading order again.
        QCOMPARE(std::next(BillRows.begin(), 10)->AlphaCode, QStringLiteral("D.01"));
    }

    void copyDataMode() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedGridPrompts prompts;
        GridPromptsScope scope(&prompts);
        OpenFixtureBill(folder);
        // Off: a press copies the cell into "Dato da copiare".
        QVERIFY(!BillGridMousePress(2, 9));
        QCOMPARE(BillEditor.CopyDataText, QStringLiteral("12,50"));
        QVERIFY(!BillEditor.Modified);
        QVERIFY(ToggleCopyDataMode());
        // On: each press writes it; the row follows.
        QVERIFY(BillGridMousePress(5, 9));
        QCOMPARE(BillGrid().cell(5, 9), QStringLiteral("12,50"));
        // Row 5 has a quantity of 30, so the written price gives 30 * 12.50 = 375 in place of
        // 2550, and the total moves by the same difference.
        QCOMPARE(BillGrid().cell(5, 10), QStringLiteral("375,00"));
        QCOMPARE(BillGrid().currentRow(), 5);
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal - 2550 + 375);
        QVERIFY(BillEditor.Modified);
        QVERIFY(!BillGridMousePress(5, 1));  // the description is not written
        // Another command ends the mode.
        SortBillGrid();
        QVERIFY(!BillEditor.CopyDataMode);
        QVERIFY(!BillGridMousePress(7, 3));
        // The press on an empty comment cell replaces "12,50" with an empty text, which shows that
        // the mode is off and presses pick up cells again.
        QCOMPARE(BillEditor.CopyDataText, QString());
        // The toggle returns the state it leaves: true when switched on, false when switched off.
        QVERIFY(ToggleCopyDataMode());
        QVERIFY(!ToggleCopyDataMode());
    }

    void prefillAndRepeatRows() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        // Enters article 102 with 4 in "Num." on row 13. Completing the row moves the cursor to
        // row 14, which is prefilled with the article's codes but has no quantity or price yet.
        PlayKeys(QStringLiteral("@13,2|=102|E|E|=4|E|E|E|E"));
        RowGrid& grid = BillGrid();
        QCOMPARE(grid.currentRow(), 14);
        CheckCells({"14,2=102", "14,19=A.02", "14,4=", "14,9="});
        // Switched on: the prefilled row takes the whole row above.
        QVERIFY(ToggleRepeatRowMode());
        // Switching the mode on acts at once on the prefilled row 14, which takes 4 at 85, so 340,
        // from row 13.
        CheckCells({"14,4=4,00", "14,8=4,00", "14,9=85,00", "14,10=340,00"});
        PlayKeys(QStringLiteral("@14,7|E"));
        CheckCells({"15,2=102", "15,4=4,00", "15,10=340,00"});
        // Row 15 is only prefilled: it counts once the user types into it or completes it.
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal + 2 * 340);
        PlayKeys(QStringLiteral("@15,7|E"));
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal + 3 * 340);
        // A row of another article, or with a quantity, is not overwritten.
        QVERIFY(!ToggleRepeatRowMode());
        // Row 9 already holds a quantity of 5, so switching the mode on there must leave it alone.
        BillCurrentCellChanged(9, 4);
        QVERIFY(ToggleRepeatRowMode());
        QCOMPARE(grid.cell(9, 4), QStringLiteral("5"));
        QCOMPARE(grid.cell(9, 19), QStringLiteral("A.02"));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The operand and operation apply to the arithmetic kind, the old and new texts to the text
    // kinds, and the row limits only when allRows is false; elsewhere they are fillers.
    void quickEdit_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<double>("operand");
        QTest::addColumn<int>("arithmetic");
        QTest::addColumn<bool>("allRows");
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        // A formula is no number to multiply: it stays, and is reported.
        QTest::newRow("Num. doubled")
            << 4 << int(QuickEditArithmeticOp) << QString() << QString() << 2.0 << int(QuickEditMultiply)
            << true << 1 << 1 << QStringList{"2,4=4,00", "2,8=21,00", "4,4=2*3", "4,8=9,00", "1,4="}
            << 2 * FixtureBillTotal - 112.5
            << QStringList{ErrorText(QStringLiteral("Dati numerici errati: Modifica rapida dei Dati"))};
        // The range includes both ends: rows 2 and 3 add their 131.25 and 100 once more, and row 5
        // keeps its 10.
        QTest::newRow("Num. doubled on rows 2 and 3")
            << 4 << int(QuickEditArithmeticOp) << QString() << QString() << 2.0 << int(QuickEditMultiply)
            << false << 2 << 3 << QStringList{"2,4=4,00", "3,4=8,00", "5,4=10"}
            << FixtureBillTotal + 131.25 + 100 << none;
        // One more on each price adds the sum of the quantities, 235.5, to the total. Row 2 shows
        // it: 10.5 * 13.50 = 141.75.
        QTest::newRow("prices plus one")
            << 9 << int(QuickEditArithmeticOp) << QString() << QString() << 1.0 << int(QuickEditAdd) << true
            << 1 << 1 << QStringList{"2,9=13,50", "2,10=141,75", "1,9="} << FixtureBillTotal + 235.5 << none;
        // After the change to "A-01" the description of row 2 is blank, while amounts and total
        // stay as they were.
        QTest::newRow("alphanumeric codes are texts")
            << 19 << int(QuickEditReplaceText) << QStringLiteral(".") << QStringLiteral("-") << 1.0 << 0
            << true << 1 << 1 << QStringList{"2,19=A-01", "11,19=D-01", "2,1="} << FixtureBillTotal << none;
        // 1234 + 1 is shown as "1.235", without decimals. The prices are not touched by the new
        // codes, so the total stays the same.
        QTest::newRow("numeric codes stay whole numbers")
            << 2 << int(QuickEditArithmeticOp) << QString() << QString() << 1.0 << int(QuickEditAdd) << true
            << 1 << 1 << QStringList{"2,2=102", "11,2=1.235", "1,2="} << FixtureBillTotal << none;
        // Texts differ from numbers here: the prefix is also put on the empty comment of row 3,
        // where arithmetic would skip an empty cell.
        QTest::newRow("comments are texts")
            << 3 << int(QuickEditAddPrefix) << QString() << QStringLiteral("> ") << 1.0 << 0 << true << 1 << 1
            << QStringList{"1,3=> Piano terra", "2,3=> Fondazioni", "3,3=> "} << FixtureBillTotal << none;
    }
    void quickEdit() {
        QFETCH(int, column);
        QFETCH(int, kind);
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(double, operand);
        QFETCH(int, arithmetic);
        QFETCH(bool, allRows);
        QFETCH(int, fromRow);
        QFETCH(int, toRow);
        QFETCH(QStringList, cells);
        QFETCH(double, total);
        QFETCH(QStringList, messages);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        int lastRowOffered = 0;
        // Stands in for the dialog: it notes the last row offered, stores the request of the
        // current data row and returns true, as if the user had confirmed.
        SetQuickEditDialog([&](const QString&, const QString&, int, int lastRow) {
            lastRowOffered = lastRow;
            QuickEditRequest request;
            request.kind = kind;
            request.oldText = oldText;
            request.newText = newText;
            request.operand = operand;
            request.arithmetic = arithmetic;
            request.allRows = allRows;
            request.fromRow = fromRow;
            request.toRow = toRow;
            StoreQuickEditRequest(request);
            return true;
        });
        BillCurrentCellChanged(2, column);
        QVERIFY(QuickEditBillColumn());
        SetQuickEditDialog({});
        // The dialog is offered the last filled row as its limit, not the last row of the grid
        // with its spare rows.
        QCOMPARE(lastRowOffered, 12);
        CheckCells(cells);
        QCOMPARE(BillEditor.GridWorksTotal, total);
        // Holds for the case with an error message too: the cells that could be changed were
        // changed, and the command still returns true.
        QVERIFY(BillEditor.Modified);
        QCOMPARE(dialogs.messages(), messages);
    }

    void quickEditCancelled() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        // Returning false plays the user who closes the dialog: no request is stored, and the
        // command must report false and leave the cell alone.
        SetQuickEditDialog([](const QString&, const QString&, int, int) { return false; });
        BillCurrentCellChanged(2, 4);
        QVERIFY(!QuickEditBillColumn());
        SetQuickEditDialog({});
        QVERIFY(!BillEditor.Modified);
        QCOMPARE(BillGrid().cell(2, 4), QStringLiteral("2"));
    }

    void formulaColumnsAndCalculatorText() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        // Column 9 is the price, which takes no formula, so the check refuses it and names the
        // columns that do. Column 5 passes.
        BillCurrentCellChanged(5, 9);
        QVERIFY(!CheckFormulaColumn());
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("Posizionarsi su: Num, Lung, Larg o H/peso"))});
        BillCurrentCellChanged(5, 5);
        QVERIFY(CheckFormulaColumn());
        ApplyCalculatorText(QStringLiteral("2*4"));
        // The formula stays in the cell as text while its value is used: 10 * 8 = 80 for the
        // quantity, and 80 * 85 = 6800 for the amount.
        CheckCells({"5,5=2*4", "5,8=80,00", "5,10=6.800,00"});
        QVERIFY(BillEditor.Modified);
    }

    void pageVariControls() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        BillCurrentCellChanged(5, 4);
        // The first argument selects columns 12 to 14, so 0 writes the work body and 2 the
        // sub-category. The number at the start of the entry goes into the cell, without the
        // padding or the name.
        SetRowCategoryFromCombo(0, QStringLiteral(" 12 Strutture"));
        SetRowCategoryFromCombo(2, QStringLiteral("  7 Tramezzi"));
        CheckCells({"5,12=12", "5,14=7"});
        QCOMPARE(BillPanel.workBody, QStringLiteral(" 12 "));
        QVERIFY(BillEditor.Modified);
        SetRowLumpSum(true);
        QCOMPARE(BillGrid().cell(5, 15), QStringLiteral("S"));
        QVERIFY(BillPanel.lumpSum);
        SetRowLumpSum(false);
        // Switching the flag off writes a single space, not an empty text.
        QCOMPARE(BillGrid().cell(5, 15), QStringLiteral(" "));
        // The no-discount flags wait for the next save and do not mark the document.
        SetBillModified(false, true);
        SetBillNoDiscountOnSafety(false);
        SetBillNoDiscountOnLabour(true);
        QVERIFY(!Settings.BillNoDiscountOnSafety);
        QVERIFY(Settings.BillNoDiscountOnLabour);
        QVERIFY(!BillEditor.Modified);
        SetShowFullDescription(true);
        QCOMPARE(BillPanel.memo,
                 QStringList{QStringLiteral("Muratura in mattoni pieni, compreso ogni onere")});
        // With the option on, the window caption shows the path of the open bill, which lies in
        // the temporary folder.
        SetShowFilePath(true);
        QVERIFY(BillEditor.Caption.contains(folder.path(QStringLiteral("job"))));
    }
};

// The Q_OBJECT class is defined in this .cpp file, so the code that Qt's moc generates for it has
// to be included here, after the class.
QUIB_TEST_MAIN(TestBillRowCommands)
#include "tst_bill_row_commands.moc"
