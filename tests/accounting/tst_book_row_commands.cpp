// The measurement book's row operations on its grid: the row clipboard (24 lines a row, the
// bill's layout), paste over filled rows, delete, insert (partly typed rows survive the
// grid's rebuild), the repeat toggle and the prefill of a new row, the copy and deletion of
// ranges (an overlapping copy reads the rows as they were), the category boxes.
#include "book_editing_harness.h"
#include "core/dialogs.h"
#include "core/line_file.h"
#include "estimating/row_clipboard.h"
#include "estimating/row_grid_editing.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

QStringList ClipboardLines() {
    QStringList lines;
    ReadLineFile(GetRowClipboardPath(), lines);
    return lines;
}

// The cells of a row as the clipboard keeps them (the blank of a measured row's "a Corpo"
// comes back empty).
QStringList RowCells(int row, int from = 2) {
    QStringList cells;
    for (int c = from; c < BookGridColumnCount; ++c) cells << BookGrid().cell(row, c).trimmed();
    return cells;
}

}  // namespace

class TestBookRowCommands : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }

    // "Copia in appunti" on one row and "Aggiungi in appunti" on another: 48 lines, in the
    // order the bill reads; pasted onto an empty row, the two rows come back.
    void clipboardOfTwoRows() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        RowEditor& editor = BookRowEditor();
        BookCurrentCellChanged(2, BookColComment);
        QVERIFY(editor.copyRowToClipboard(true));
        BookCurrentCellChanged(4, BookColComment);
        QVERIFY(editor.copyRowToClipboard(false));
        const QStringList lines = ClipboardLines();
        QCOMPARE(lines.size(), 48);
        QCOMPARE(lines.mid(0, 24), (QStringList{"101", "Fondazioni", "2", "3,5", "1,5", "", "05/03/2024",
                                                "05/03/2024", "10,50", "12,50", "131,25", "", "", "", "", "", "",
                                                "", "", "", "", "", "", "A.01"}));
        QCOMPARE(lines.mid(24, 24), (QStringList{"102", "", "10", "3", "", "", "15/01/2024", "15/01/2024", "30,00",
                                                 "85,00", "2.550,00", "", "", "", "", "", "", "", "1", "3", "12", "",
                                                 "", "A.02"}));
        // "Copia in appunti" starts the clipboard again.
        QVERIFY(editor.copyRowToClipboard(true));
        QCOMPARE(ClipboardLines().size(), 24);
        QVERIFY(editor.copyRowToClipboard(false));

        BookCurrentCellChanged(9, BookColFirstCode);
        dialogs.clear();
        QVERIFY(editor.pasteRows());
        QVERIFY(dialogs.shown.isEmpty());  // an empty row is not asked about
        QCOMPARE(RowCells(9, 3), RowCells(4, 3));
        QCOMPARE(RowCells(10, 3), RowCells(4, 3));
        QCOMPARE(BookGrid().cell(9, BookColDescription), QStringLiteral("Muratura in mattoni pieni"));
        QVERIFY(BookEditor.Modified);
    }

    // A book's row pasted into a bill: the fields the bill has, without the book's dates and
    // pages.
    void bookRowPastesIntoABill() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        BookCurrentCellChanged(4, BookColComment);
        QVERIFY(BookRowEditor().copyRowToClipboard(true));
        OpenFixtureBill(folder);
        BillCurrentCellChanged(13, BillColComment);
        QVERIFY(PasteRowsFromClipboard());
        CheckCells({"13,2=102", "13,19=A.02", "13,4=10", "13,5=3", "13,8=30,00", "13,9=85,00", "13,10=2.550,00",
                    "13,11=", "13,15="});
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Three rows pasted onto rows 5 to 7, all three filled: one question names them all; No
    // leaves every row as it was.
    void pasteOverwrites_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Si") << int(AnswerYes);
        QTest::newRow("No") << int(AnswerNo);
    }
    void pasteOverwrites() {
        QFETCH(int, answer);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedGridPrompts prompts;
        BookPromptsScope scope(&prompts);
        OpenFixtureBook(folder);
        RowEditor& editor = BookRowEditor();
        prompts.range.firstRow = 2;
        prompts.range.lastRow = 4;
        QVERIFY(editor.rowGroupToClipboard(true));
        QCOMPARE(prompts.asked.first().mode, 2);
        QCOMPARE(ClipboardLines().size(), 72);
        const QStringList rows2to4 = RowCells(2) + RowCells(3) + RowCells(4);
        const QStringList rows5to8 = RowCells(5) + RowCells(6) + RowCells(7) + RowCells(8);
        BookCurrentCellChanged(5, BookColComment);
        dialogs.clear();
        dialogs.answers.enqueue(answer);
        QCOMPARE(editor.pasteRows(), answer == AnswerYes);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().request.message, QStringLiteral("Confermi riscrittura righe 5-7"));
        if (answer == AnswerYes) {
            QCOMPARE(RowCells(5) + RowCells(6) + RowCells(7), rows2to4);
            QCOMPARE(RowCells(8), rows5to8.mid(3 * 24));
            QCOMPARE(BookEditor.GridWorksTotal, 131.25 + 100 + 2550 + 131.25 + 100 + 2550);
        } else {
            QCOMPARE(RowCells(5) + RowCells(6) + RowCells(7) + RowCells(8), rows5to8);
        }
    }

    // "Incolla da appunti" where the rows run past the grid or onto filled rows further down:
    // the grid grows to take every row, and every filled row is asked about in one question.
    // Totals by hand from the fixture: rows 2 and 3 are 131,25 and 100, row 4 2 550, row 5
    // 1 030,40, row 6 5 000.
    void pasteTable_data() {
        QTest::addColumn<QString>("place");  // "last", "blank above filled", "across the end"
        QTest::addColumn<int>("first");      // the rows copied
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<double>("total");
        QTest::newRow("at the last row") << "last" << 2 << 3 << 0 << true << FixtureBookTotal + 231.25;
        QTest::newRow("onto a blank row above a filled one, Si")
            << "blank above filled" << 5 << 6 << int(AnswerYes) << true
            << FixtureBookTotal + 1030.40 + 5000 - 100;
        QTest::newRow("onto a blank row above a filled one, No")
            << "blank above filled" << 5 << 6 << int(AnswerNo) << false << FixtureBookTotal;
        QTest::newRow("across the grid's end, over a filled last row")
            << "across the end" << 2 << 4 << int(AnswerYes) << true << FixtureBookTotal + 131.25 + 100 + 2550;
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
        BookPromptsScope scope(&prompts);
        OpenFixtureBook(folder);
        RowEditor& editor = BookRowEditor();
        RowGrid& grid = BookGrid();
        prompts.range.firstRow = first;
        prompts.range.lastRow = last;
        QVERIFY(editor.rowGroupToClipboard(true));
        QStringList copied;
        for (int r = first; r <= last; ++r) copied << RowCells(r, 3);
        const int count = last - first + 1;
        const int gridLast = grid.rowCount() - 1;
        int at = 0;
        QString question;
        if (place == QLatin1String("last")) {
            at = gridLast;
        } else if (place == QLatin1String("blank above filled")) {
            BookCurrentCellChanged(3, BookColComment);
            InsertBookGridRow();  // row 3 blank, the old row 3 (100) on row 4
            at = 3;
            // Named as the user sees it: the row at place 4 still shows "3" in "N.".
            QCOMPARE(BookGrid().cell(4, 0), QStringLiteral("3"));
            question = QStringLiteral("Confermi riscrittura riga 3");
        } else {
            for (int c = 2; c < BookGridColumnCount; ++c) grid.setCell(gridLast, c, grid.cell(2, c));
            at = gridLast - 1;
            question = QStringLiteral("Confermi riscrittura riga %1").arg(gridLast);
        }
        const QStringList before = RowCells(at, 3) + RowCells(at + 1, 3);
        BookCurrentCellChanged(at, BookColComment);
        dialogs.clear();
        if (answer) dialogs.answers.enqueue(answer);
        QCOMPARE(editor.pasteRows(), pasted);
        QCOMPARE(dialogs.messages(), question.isEmpty() ? QStringList() : QStringList{question});
        if (pasted) {
            QVERIFY(grid.rowCount() - 1 >= at + count);  // grown, never cut
            QStringList now;
            for (int r = at; r < at + count; ++r) now << RowCells(r, 3);
            QCOMPARE(now, copied);
            // The rows grown are numbered on.
            if (place != QLatin1String("blank above filled"))
                QCOMPARE(grid.cell(at + count - 1, BookColNumber), QString::number(at + count - 1));
        } else {
            QCOMPARE(RowCells(at, 3) + RowCells(at + 1, 3), before);
        }
        QCOMPARE(BookEditor.GridWorksTotal, total);
    }

    // "Cancella riga" empties the row; the rows below stay where they are. "Tutti" stops the
    // question until the editor is opened again.
    void deleteRow_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<int>("questionsForTwo");
        QTest::newRow("Si") << int(AnswerYes) << true << 2;
        QTest::newRow("No") << int(AnswerNo) << false << 2;
        QTest::newRow("Tutti") << int(AnswerAll) << true << 1;
    }
    void deleteRow() {
        QFETCH(int, answer);
        QFETCH(bool, emptied);
        QFETCH(int, questionsForTwo);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        RowEditor& editor = BookRowEditor();
        const QStringList row4 = RowCells(4);
        BookCurrentCellChanged(3, BookColComment);
        dialogs.answers.enqueue(answer);
        dialogs.answers.enqueue(answer);
        QCOMPARE(editor.deleteRow(), emptied);
        QCOMPARE(dialogs.shown.first().request.message, QStringLiteral("Confermi cancellazione riga"));
        QCOMPARE(BookGrid().isRowBlank(3), emptied);
        QCOMPARE(RowCells(4), row4);
        QCOMPARE(BookGrid().cell(3, BookColNumber), QStringLiteral("3"));
        BookCurrentCellChanged(2, BookColComment);
        editor.deleteRow();
        QCOMPARE(dialogs.shown.size(), questionsForTwo);
        QCOMPARE(BookEditor.GridWorksTotal, emptied ? FixtureBookTotal - 100 - 131.25 : FixtureBookTotal);
    }

    // A row inserted in the middle moves the rows below; at the grid's end the grid is rebuilt
    // first, and rows partly typed (a comment alone, codes without a quantity) survive it.
    void insertRows() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        RowGrid& grid = BookGrid();
        const QStringList row3 = RowCells(3);
        BookCurrentCellChanged(3, BookColComment);
        InsertBookGridRow();
        QVERIFY(grid.isRowBlank(3));
        QCOMPARE(RowCells(4), row3);
        QVERIFY(!BookEditor.Modified);

        PlayBookKeys(QStringLiteral("@9,3|=solo commento|E|@10,2|=104|E|@11,4|=5|E"));
        const int last = grid.rowCount() - 1;
        grid.setCell(last, BookColComment, QStringLiteral("in fondo"));
        BookCurrentCellChanged(2, BookColComment);
        InsertBookGridRow();
        // The rows as a save and a reload give them, with the new row at row 2.
        QVERIFY(grid.isRowBlank(2));
        CheckBookCells({"3,25=A.01", "3,3=Fondazioni", "4,25=A.01", "5,25=A.02", "9,3=solo commento", "10,25=C.01",
                        "11,3=in fondo", "12,3=", "12,4="});
        // The rows moved down keep their numbers until the next rebuild.
        QCOMPARE(grid.cell(11, BookColNumber), QStringLiteral("10"));
        QCOMPARE(grid.rowCount(), 10 + 101);
    }

    // Enter in the register date prefills the next empty row: codes and categories, or the
    // whole row with "Ripeti ultima riga".
    void prefillAndRepeat_data() {
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("codes and categories") << false
                                              << QStringList{"9,2=104", "9,25=C.01", "9,15=1", "9,16=2", "9,17=3",
                                                             "9,3=", "9,4=", "9,8=", "9,13="};
        QTest::newRow("the whole row") << true
                                       << QStringList{"9,2=104", "9,25=C.01", "9,15=1", "9,16=2", "9,17=3",
                                                      "9,3=vano", "9,4=2,00", "9,8=01/06/2024", "9,13=30"};
    }
    void prefillAndRepeat() {
        QFETCH(bool, repeat);
        QFETCH(QStringList, cells);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        BookCurrentCellChanged(1, BookColComment);
        if (repeat) QVERIFY(RepeatPreviousRow());
        PlayBookKeys(QStringLiteral("@8,2|=104|E|=vano|E|=2|E|E|E|E|=1/6/24|E|@8,15|=1|E|@8,16|=2|E|@8,17|=3|E|"
                                    "@8,13|=30|E|@8,9|E"));
        QCOMPARE(BookGrid().currentRow(), 9);
        QCOMPARE(BookGrid().currentColumn(), int(BookColFirstCode));
        CheckBookCells(cells);
        // With the toggle on, a row of the same article and no quantity is repeated too.
        if (repeat) {
            QVERIFY(!RepeatPreviousRow());
            BookCurrentCellChanged(9, BookColComment);
            BookGrid().setCell(9, BookColNum, QString());
            BookGrid().setCell(9, BookColQuantity, QString());
            QVERIFY(RepeatPreviousRow());
            QCOMPARE(BookGrid().cell(9, BookColNum), QStringLiteral("2,00"));
        }
    }

    // A copy of three rows in a grid of 130 rows: within reach of the end the grid grows first;
    // an overlapping copy reads the rows as they were; a wrong range is refused.
    void copyAndDeleteRanges_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("onto row 40: no growth") << 2 << 4 << 40 << 130 << QStringList{};
        QTest::newRow("onto row 110: the grid grows") << 2 << 4 << 110 << 130 + 101 << QStringList{};
        QTest::newRow("onto row 3, inside the range") << 2 << 4 << 3 << 130 << QStringList{};
        QTest::newRow("end before start") << 4 << 2 << 40 << 130 << QStringList{ErrorText(QStringLiteral("Intervallo errato"))};
        QTest::newRow("target beyond the grid")
            << 2 << 4 << 131 << 130 << QStringList{ErrorText(QStringLiteral("Intervallo errato"))};
    }
    void copyAndDeleteRanges() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, target);
        QFETCH(int, rowCount);
        QFETCH(QStringList, messages);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedGridPrompts prompts;
        BookPromptsScope scope(&prompts);
        OpenFixtureBook(folder);
        LoadBookIntoEditor(false, 22);
        QCOMPARE(BookGrid().rowCount(), 130);
        QStringList source;
        for (int r = first; r <= last; ++r) source << RowCells(r);
        prompts.range.firstRow = first;
        prompts.range.lastRow = last;
        prompts.range.targetRow = target;
        dialogs.clear();
        QCOMPARE(BookRowEditor().copyRowGroup(), messages.isEmpty());
        QCOMPARE(dialogs.messages(), messages);
        QCOMPARE(BookGrid().rowCount(), rowCount);
        if (messages.isEmpty()) {
            QStringList copied;
            for (int r = target; r <= target + (last - first); ++r) copied << RowCells(r);
            QCOMPARE(copied, source);
            QVERIFY(BookEditor.Modified);
        }
        // The same range deleted: its rows emptied, the others where they were.
        prompts.range.firstRow = 2;
        prompts.range.lastRow = 3;
        QVERIFY(BookRowEditor().deleteRowGroup());
        QCOMPARE(prompts.asked.last().mode, 0);
        QVERIFY(BookGrid().isRowBlank(2));
        QVERIFY(BookGrid().isRowBlank(3));
        QCOMPARE(BookGrid().cell(1, BookColComment), QStringLiteral("Piano terra"));
    }

    // The category boxes and " Voce " write into the current row.
    void categoryBoxes() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        RowEditor& editor = BookRowEditor();
        BookCurrentCellChanged(2, BookColComment);
        editor.setRowCategoryFromBox(0, QStringLiteral("  4 Opere murarie"));
        editor.setRowCategoryFromBox(2, QStringLiteral(" 12 Intonaci"));
        editor.setRowLumpSum(true);
        CheckBookCells({"2,15=4", "2,17=12", "2,18=S"});
        QCOMPARE(BookPanel.workBody.left(3), QStringLiteral("  4"));
        QVERIFY(BookPanel.lumpSum);
        QVERIFY(BookEditor.Modified);
    }
};

QUIB_TEST_MAIN(TestBookRowCommands)
#include "tst_book_row_commands.moc"
