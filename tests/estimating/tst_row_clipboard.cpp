/*
 * Checks the clipboard for grid rows, a text file in the program folder that holds 24 lines for
 * each copied row. Copying turns grid cells into such records by a map from clipboard lines to
 * columns, and pasting reads them back through the map of the receiving grid, so the bill and the
 * measurement book can exchange rows although their columns differ. Each test makes its own
 * temporary program folder first, since the path of the file follows from it and the file must not
 * exist beforehand. Tests that may raise a question or an error also keep scripted dialogs, which
 * record the messages and give the answers.
 */
#include "core/line_file.h"
#include "core/paths.h"
#include "estimating/bill_grid_columns.h"
#include "estimating/row_clipboard.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A bill editor grid: title row and `rows` rows of 20 columns.
TextGrid BillGrid(int rows) { return TextGrid(rows + 1, 20); }

// Writes the tag and the column number into each cell, for example "a3" in column 3, so a value
// that lands in the wrong place tells where it came from. Columns 0 and 1 stay empty.
void FillBillRow(TextGrid& grid, int row, const QString& tag) {
    for (int column = 2; column < 20; ++column) grid.setCell(row, column, tag + QString::number(column));
}

QStringList ClipboardLines() {
    QStringList lines;
    // A missing file gives one marker line instead of an empty list, so it cannot pass for an
    // empty clipboard.
    if (!ReadLineFile(GetRowClipboardPath(), lines)) return {QStringLiteral("<missing>")};
    return lines;
}

// Gives the grid column for each clipboard line. The argument tells whether the alphanumeric code
// is shown first, which swaps the two code columns.
const RowClipboardColumns Bill = BillClipboardColumns(false);

// The options the bill tests paste with. The confirm columns are the ones whose content makes a
// paste ask before overwriting; skipping the book-only lines keeps dates and book numbers out of
// the bill.
RowPasteOptions BillPaste() {
    RowPasteOptions options;
    options.columns = Bill;
    options.confirmColumns = PasteConfirmColumns(BillGridLayout(0));
    options.skipBookOnlyLines = true;
    return options;
}

}  // namespace

// There is no shared init: the objects are local to each test, and the temporary folder is
// declared first so that it outlives those that use it.
class TestRowClipboard : public QObject {
    Q_OBJECT

private slots:
    void copyReplacesAndAddAppends() {
        TempProgramFolder folder;
        TextGrid grid = BillGrid(5);
        FillBillRow(grid, 1, QStringLiteral("a"));
        FillBillRow(grid, 2, QStringLiteral("b"));
        QVERIFY(CopyGridRowsToClipboard(grid, 1, 1, Bill, true));  // "Copia in appunti"
        QVERIFY(CopyGridRowsToClipboard(grid, 1, 1, Bill, true));
        // Two copies with the replace flag leave 24 lines, a single record. Appending would have
        // given 48.
        QCOMPARE(ClipboardLines().size(), 24);
        QVERIFY(CopyGridRowsToClipboard(grid, 2, 2, Bill, false));  // "Aggiungi in appunti"
        QVERIFY(CopyGridRowsToClipboard(grid, 1, 1, Bill, false));
        const QStringList lines = ClipboardLines();
        QCOMPARE(lines.size(), 72);
        QCOMPARE(lines.at(24 + ClipComment), QStringLiteral("b3"));
        QCOMPARE(lines.at(48 + ClipComment), QStringLiteral("a3"));
        // QFile::fileName() returns the path it was given, folder included, so this compares the
        // full path.
        QCOMPARE(QFile(GetRowClipboardPath()).fileName(), folder.path(QStringLiteral("App_Elab.tmp")));
    }

    // The bill's record: its 18 cells in the book's line order, empty lines for the rest.
    void billRecordLayout() {
        TempProgramFolder folder;
        TextGrid grid = BillGrid(2);
        FillBillRow(grid, 1, QStringLiteral("c"));
        // A field takes exactly one line of the file, so a line break inside it would shift the
        // fields after it. Tab and line break are removed without a replacement, which joins
        // "Scavo" and "già"; the space before "fatto" stays and the ends are trimmed.
        grid.setCell(1, 3, QStringLiteral("  Scavo\tgià\r\n fatto  "));
        const RowClipboardRecord record = GridRowToClipboardRecord(grid, 1, Bill);
        QCOMPARE(record[ClipCode], QStringLiteral("c2"));
        QCOMPARE(record[ClipComment], QStringLiteral("Scavogià fatto"));
        QCOMPARE(record[ClipHeight], QStringLiteral("c7"));
        QCOMPARE(record[ClipQuantity], QStringLiteral("c8"));
        QCOMPARE(record[ClipLabourPercent], QStringLiteral("c11"));
        QCOMPARE(record[ClipWorkBody], QStringLiteral("c12"));
        QCOMPARE(record[ClipSafetyPercent], QStringLiteral("c16"));
        QCOMPARE(record[ClipSafetyAmount], QStringLiteral("c18"));
        QCOMPARE(record[ClipAlphaCode], QStringLiteral("c19"));
        // Checks both ways: a book-only line must be empty, and each other line must be filled.
        // The second half holds because FillBillRow filled the 18 columns from 2 to 19.
        for (int line = 0; line < RowClipboardLineCount; ++line)
            QCOMPARE(record[line].isEmpty(), IsBookOnlyClipboardLine(line));

        // With the alphanumeric code shown first the two code columns swap.
        const RowClipboardRecord swapped = GridRowToClipboardRecord(grid, 1, BillClipboardColumns(true));
        QCOMPARE(swapped[ClipCode], QStringLiteral("c19"));
        QCOMPARE(swapped[ClipAlphaCode], QStringLiteral("c2"));
    }

    void rangeIsCutToTheGrid() {
        TempProgramFolder folder;
        TextGrid grid = BillGrid(3);
        // The grid ends at row 3, so the request for rows 2 to 50 copies rows 2 and 3.
        QVERIFY(CopyGridRowsToClipboard(grid, 2, 50, Bill, true));
        QCOMPARE(ClipboardLines().size(), 2 * 24);
        // A first row above the grid's rows writes nothing at all.
        QVERIFY(CopyGridRowsToClipboard(grid, 0, 3, Bill, true));
        // Still the 48 lines of the copy before, although this call asked to replace them and
        // reported success.
        QCOMPARE(ClipboardLines().size(), 2 * 24);
    }

    void failedWriteIsReportedAndKeepsTheClipboard() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TextGrid grid = BillGrid(2);
        FillBillRow(grid, 1, QStringLiteral("k"));
        QVERIFY(CopyGridRowsToClipboard(grid, 1, 1, Bill, true));
        // Taken before the program folder changes, because the path follows the folder and the old
        // file could not be found afterwards.
        const QString kept = GetRowClipboardPath();
        // Points to a folder that was never created, so the file cannot be opened for writing.
        ProgramFolder = folder.path(QStringLiteral("manca/"));
        QVERIFY(!CopyGridRowsToClipboard(grid, 1, 1, Bill, true));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Scrittura su appunti")});
        QStringList lines;
        QVERIFY(ReadLineFile(kept, lines));
        QCOMPARE(lines.size(), 24);
    }

    // Rows written by the measurement book paste without their book-only fields.
    void pastesTheBooksRecords() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // QFile::copy does not overwrite, so this works just because the folder is new and holds
        // no clipboard yet.
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("clipboard_book.tmp")), GetRowClipboardPath()));
        TextGrid grid = BillGrid(6);
        grid.setCell(2, 0, QStringLiteral("2"));
        // The result is the number of records pasted, not a row.
        QCOMPARE(PasteRowClipboard(grid, 2, BillPaste()), 2);
        QVERIFY(dialogs.shown.isEmpty());  // the row was blank: no question
        // Column 0 holds the row number of the grid and is not part of a record, so the paste
        // leaves it alone.
        QCOMPARE(grid.cell(2, 0), QStringLiteral("2"));
        QCOMPARE(grid.cell(2, 2), QStringLiteral("1.234"));
        QCOMPARE(grid.cell(2, 3), QStringLiteral("Scavo di sbancamento già tracciato"));
        const QStringList expected = {
            QStringLiteral("2"),         QStringLiteral("3,50"),  QStringLiteral("1,20"),
            QStringLiteral("0,80"),      QStringLiteral("6,72"),  QStringLiteral("12,50"),
            QStringLiteral("84,00"),     QStringLiteral("25"),    QStringLiteral("2"),
            QStringLiteral("15"),        QStringLiteral("300"),   QStringLiteral("S"),
            QStringLiteral("3,25"),      QStringLiteral("21,00"), QStringLiteral("2,73"),
            QStringLiteral("01.A.001/à")};
        for (int column = 4; column < 20; ++column) QCOMPARE(grid.cell(2, column), expected.at(column - 4));
        QCOMPARE(grid.cell(3, 3), QStringLiteral("Solo commento"));
        QCOMPARE(grid.cell(3, 2), QString());
        // The dates of the book's records must not turn up in any column, not even in one that the
        // bill does not map.
        for (int column = 1; column < 20; ++column) {
            QVERIFY(!grid.cell(2, column).contains(QStringLiteral("/2024")));
            QVERIFY(!grid.cell(3, column).contains(QStringLiteral("/2024")));
        }
        QCOMPARE(grid.cell(4, 3), QString());

        // A book grid that maps all 24 lines takes the dates and book numbers as well.
        RowPasteOptions book;
        // Line n goes to column n + 1, which leaves column 0 for the row number; 24 lines
        // therefore need a grid of 25 columns.
        for (int line = 0; line < RowClipboardLineCount; ++line) book.columns[line] = line + 1;
        TextGrid bookGrid(3, 25);
        QCOMPARE(PasteRowClipboard(bookGrid, 1, book), 2);
        QCOMPARE(bookGrid.cell(1, ClipMeasureDate + 1), QStringLiteral("15/03/2024"));
        QCOMPARE(bookGrid.cell(1, ClipRegisterPage + 1), QStringLiteral("3"));
        QCOMPARE(bookGrid.cell(2, ClipBookNumber + 1), QStringLiteral("2"));
    }

    // A bill record pasted into the book leaves the book-only fields empty.
    void billRecordPastesIntoTheBook() {
        TempProgramFolder folder;
        TextGrid grid = BillGrid(1);
        FillBillRow(grid, 1, QStringLiteral("d"));
        QVERIFY(CopyGridRowsToClipboard(grid, 1, 1, Bill, true));
        RowPasteOptions book;
        for (int line = 0; line < RowClipboardLineCount; ++line) book.columns[line] = line + 1;
        TextGrid bookGrid(2, 25);
        // The old text makes the difference visible between a field that is cleared and one that
        // is skipped. The book-only fields have to be cleared, or the row would mix old dates with
        // new work.
        for (int column = 1; column < 25; ++column) bookGrid.setCell(1, column, QStringLiteral("old"));
        QCOMPARE(PasteRowClipboard(bookGrid, 1, book), 1);
        QCOMPARE(bookGrid.cell(1, ClipMeasureDate + 1), QString());
        QCOMPARE(bookGrid.cell(1, ClipFigure + 1), QString());
        QCOMPARE(bookGrid.cell(1, ClipPrice + 1), QStringLiteral("d9"));
    }

    // The grid grows to take every record; the filled rows the records land on are named in
    // one question before anything is written.
    void pasteTakesEveryRow_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("at");
        QTest::addColumn<QList<int>>("filled");  // rows with a code before the paste
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("pasted");
        QTest::newRow("at the last row") << 2 << 10 << QList<int>{} << 0 << "" << 2;
        // When just the target row itself is filled the question gives no number; a filled row
        // further down is named, as in the next case.
        QTest::newRow("at the last row, filled")
            << 2 << 10 << QList<int>{10} << int(AnswerYes) << "Confermi riscrittura riga" << 2;
        QTest::newRow("blank row above a filled one")
            << 2 << 4 << QList<int>{5} << int(AnswerYes) << "Confermi riscrittura riga 5" << 2;
        QTest::newRow("blank row above a filled one, No")
            << 2 << 4 << QList<int>{5} << int(AnswerNo) << "Confermi riscrittura riga 5" << -1;
        // Three records from row 9 reach row 11 of a grid that ends at 10. The two filled rows are
        // named, the added one is not.
        QTest::newRow("across the grid's end")
            << 3 << 9 << QList<int>{9, 10} << int(AnswerYes) << "Confermi riscrittura righe 9 e 10" << 3;
        // Six records from row 2 cover rows 2 to 7. Three or more rows in sequence shrink to
        // "2-4", two are listed singly, and row 9 lies past the records.
        QTest::newRow("runs of rows") << 6 << 2 << QList<int>{2, 3, 4, 6, 7, 9} << int(AnswerYes)
                                      << "Confermi riscrittura righe 2-4, 6 e 7" << 6;
        QTest::newRow("filled rows past the records are not asked about")
            << 2 << 2 << QList<int>{4} << 0 << "" << 2;
    }
    void pasteTakesEveryRow() {
        QFETCH(int, records);
        QFETCH(int, at);
        QFETCH(QList<int>, filled);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, pasted);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TextGrid source = BillGrid(records);
        for (int row = 1; row <= records; ++row)
            FillBillRow(source, row, QString::number(row) + QLatin1Char('r'));
        QVERIFY(CopyGridRowsToClipboard(source, 1, records, Bill, true));
        TextGrid grid = BillGrid(10);
        for (int row : filled) grid.setCell(row, 2, QStringLiteral("old"));
        // Zero stands for "no question expected", and no answer is prepared then.
        if (answer) dialogs.answers.enqueue(answer);
        QCOMPARE(PasteRowClipboard(grid, at, BillPaste()), pasted);
        QCOMPARE(dialogs.messages(), question.isEmpty() ? QStringList() : QStringList{question});
        if (pasted < 0) {
            // After "No" the grid has its old size and contents. The question must therefore come
            // before the grid grows, not just before the cells are written.
            QCOMPARE(grid.rowCount(), 11);
            for (int row : filled) QCOMPARE(grid.cell(row, 2), QStringLiteral("old"));
            return;
        }
        // Row counts include the title row, so records ending at row 11 need 12 rows. A paste that
        // fits leaves the grid at 11.
        QCOMPARE(grid.rowCount(), std::max(11, at + records));
        for (int k = 0; k < records; ++k)
            QCOMPARE(grid.cell(at + k, 3), QString::number(k + 1) + QStringLiteral("r3"));
    }

    // The editor's own growing: asked for the rows the records need.
    void pasteGrowsThroughTheEditor() {
        TempProgramFolder folder;
        TextGrid source = BillGrid(3);
        // These source rows are blank, yet blank records count like others: the paste below
        // returns 3.
        QVERIFY(CopyGridRowsToClipboard(source, 1, 3, Bill, true));
        TextGrid grid = BillGrid(4);
        RowPasteOptions options = BillPaste();
        QList<int> asked;
        options.grow = [&](int rowCount) {
            asked << rowCount;
            // The editor may add more rows than asked for, and the paste has to leave its choice
            // alone.
            grid.setRowCount(rowCount + 5);
        };
        QCOMPARE(PasteRowClipboard(grid, 3, options), 3);
        // Three records from row 3 fill rows 3 to 5, which makes 6 rows with the title. The editor
        // is asked once, for the total and not for the missing rows.
        QCOMPARE(asked, QList<int>{6});
        QCOMPARE(grid.rowCount(), 11);
    }

    void pasteAsksBeforeOverwriting_data() {
        QTest::addColumn<int>("column");  // the filled cell of the target row
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("pasted");
        // Figures typed without code or comment are work the save keeps: asked about too.
        QTest::newRow("only a factor, No") << 5 << int(AnswerNo) << true << -1;
        QTest::newRow("only a quantity, Si") << 8 << int(AnswerYes) << true << 1;
        QTest::newRow("code, Si") << 2 << int(AnswerYes) << true << 1;
        QTest::newRow("comment, No") << 3 << int(AnswerNo) << true << -1;
        QTest::newRow("alphanumeric code is not asked about") << 19 << 0 << false << 1;
    }
    void pasteAsksBeforeOverwriting() {
        QFETCH(int, column);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, pasted);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TextGrid source = BillGrid(1);
        FillBillRow(source, 1, QStringLiteral("n"));
        QVERIFY(CopyGridRowsToClipboard(source, 1, 1, Bill, true));
        TextGrid grid = BillGrid(3);
        grid.setCell(1, column, QStringLiteral("x"));
        // Queued in each case; where no question is expected it simply stays unused.
        dialogs.answers.enqueue(answer);
        QCOMPARE(PasteRowClipboard(grid, 1, BillPaste()), pasted);
        QCOMPARE(dialogs.shown.size(), asked ? 1 : 0);
        if (asked) QCOMPARE(dialogs.messages().first(), QStringLiteral("Confermi riscrittura riga"));
        // After "No" the cell keeps its "x"; otherwise it holds the source text, for example "n5"
        // in column 5. The alphanumeric code in column 19 is replaced without asking.
        QCOMPARE(grid.cell(1, column),
                 pasted > 0 ? QStringLiteral("n") + QString::number(column) : QStringLiteral("x"));
    }

    // The rows are named by their "N." cells, as the user sees them: a row inserted before
    // leaves the numbers below it one behind their places.
    void pasteQuestionNamesTheShownRows() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TextGrid source = BillGrid(3);
        for (int row = 1; row <= 3; ++row) FillBillRow(source, row, QStringLiteral("n"));
        QVERIFY(CopyGridRowsToClipboard(source, 1, 3, Bill, true));
        TextGrid grid = BillGrid(6);
        // Indexed by row, so the first entry stands for the title row. Rows 3 and 4 carry the
        // numbers 2 and 3.
        const QStringList numbers = {"", "1", "2", "2", "3", "4", "5"};  // a row inserted at 2
        for (int row = 1; row <= 6; ++row) grid.setCell(row, 0, numbers.at(row));
        grid.setCell(3, 3, QStringLiteral("Piano terra"));
        grid.setCell(4, 5, QStringLiteral("3,5"));
        RowPasteOptions options = BillPaste();
        options.numberColumn = 0;
        dialogs.answers.enqueue(AnswerNo);
        // The records cover rows 2 to 4, of which 3 and 4 are filled, one with a comment and one
        // with just a figure. The question names them by their numbers, 2 and 3.
        QCOMPARE(PasteRowClipboard(grid, 2, options), -1);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Confermi riscrittura righe 2 e 3")});
        // Without numbers in the column, the rows' places.
        for (int row = 1; row <= 6; ++row) grid.setCell(row, 0, QString());
        dialogs.clear();
        dialogs.answers.enqueue(AnswerNo);
        // The same paste can be repeated because the "No" before it changed nothing.
        QCOMPARE(PasteRowClipboard(grid, 2, options), -1);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Confermi riscrittura righe 3 e 4")});
    }

    void pasteWithoutClipboard() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TextGrid grid = BillGrid(2);
        // The new folder has no clipboard file. The result is -1, as after a refused question, but
        // here an error is shown.
        QCOMPARE(PasteRowClipboard(grid, 1, BillPaste()), -1);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Lettura da appunti")});
        // The title row takes nothing and asks nothing.
        dialogs.clear();
        QCOMPARE(PasteRowClipboard(grid, 0, BillPaste()), -1);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A record cut short at the end of the file reads its missing lines as empty.
    void shortLastRecord() {
        TempProgramFolder folder;
        QStringList lines;
        // 30 lines make one full record of 24 and one with just 6, holding "24" to "29" in its
        // fields 0 to 5.
        for (int k = 0; k < 30; ++k) lines << QString::number(k);
        QVERIFY(WriteLineFile(GetRowClipboardPath(), lines));
        QList<RowClipboardRecord> records;
        QVERIFY(ReadRowClipboard(records));
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[1][0], QStringLiteral("24"));
        QCOMPARE(records[1][5], QStringLiteral("29"));
        // From field 6 on nothing was read. Such fields must be empty and not keep something from
        // the record before.
        QCOMPARE(records[1][6], QString());
        QCOMPARE(records[1][23], QString());
    }
};

// The grids here are plain data and the dialogs are scripted, so this program runs without a GUI
// application, unlike the tests that open windows.
QUIB_TEST_GUILESS_MAIN(TestRowClipboard)
#include "tst_row_clipboard.moc"
