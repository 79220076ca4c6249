// Editing the measurement book in its grid: the rows shown and rebuilt, keys and typed cells
// with the book's dates, the guard on rows printed in the register, the sort keys, the
// category totals, saving and reopening.
#include "accounting/book_files.h"
#include "book_editing_harness.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "estimating/category_totals.h"
#include "estimating/row_file.h"
#include "estimating/row_grid_editing.h"
#include "pricelists/article_lookup.h"
#include "support/file_bytes.h"
#include "support/test_main.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Drives the measurement book's grid with scripted keys, direct cell writes and commands, then
// checks cells, cursor, totals, dialogs and saved files. Most tests open the seven-row fixture
// book in a temporary folder, queue the dialog answers, play the keys and read the global editor
// and grid back. That state is shared, so init resets it before each data row, and answers must be
// queued before the key that raises the question. In a script "@row,column" goes to a cell, "="
// gives the text typed there, and E, T and D are Enter, Tab and the down arrow.
const QString PriceWarning = QStringLiteral("Errore: prezzo articolo diverso");
// This is the end of the guard's message. A first line naming the cell and its change comes before
// it, so the tests match it with endsWith.
const QString GuardQuestion = QStringLiteral("Riga già stampata nel Registro di contabilità. Confermi modifica");

QStringList Numbers(std::initializer_list<int> numbers) {
    QStringList out;
    for (int n : numbers) out << QString::number(n);
    return out;
}

// The "N." cells travel with their rows, so after a sort this list tells which loaded row stands
// at each place.
QStringList RowNumbers(int rows) {
    QStringList out;
    for (int r = 1; r <= rows; ++r) out << BookGrid().cell(r, BookColNumber);
    return out;
}

int GuardQuestions(const ScriptedDialogs& dialogs) {
    int n = 0;
    for (const ShownWindow& w : dialogs.shown)
        if (w.request.message.endsWith(GuardQuestion)) ++n;
    return n;
}

}  // namespace

class TestBookEditing : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }

    // The fixture's rows in the grid, as PrintArticleCode places the codes.
    void rowsShownInTheGrid_data() {
        QTest::addColumn<int>("printArticleCode");
        QTest::addColumn<QStringList>("cells");
        // Each entry is "row,column=text" as the grid shows it. Row 4 is 30 at 85, so 2.550,00.
        // Row 5 amounts to 1.030,40: its 30% labour gives 309,12 and its 2% safety gives 20,608,
        // shown as 20,61.
        const QStringList common = {
            "4,8=15/01/2024", "4,9=15/01/2024", "4,10=30,00", "4,11=85,00", "4,12=2.550,00", "4,20=1", "4,21=3",
            "4,22=12",        "5,13=30",        "5,14=7",     "5,15=1",     "5,16=2",        "5,17=3", "5,19=2",
            "5,23=309,12",    "5,24=20,61",     "6,18=S",     "3,18= ",     "3,9=",          "1,3=Piano terra",
            "3,1=         \"", "8,3=", "8,0=8", "107,0=107"};
        // The setting swaps columns 2 and 25: the code chosen to come first is typed in column 2
        // and the other is shown in column 25.
        QTest::newRow("numeric code first") << 0 << (QStringList{"4,2=102", "4,25=A.02"} + common);
        QTest::newRow("alphanumeric code first (printed code)") << 1 << (QStringList{"4,2=A.02", "4,25=102"} + common);
    }
    void rowsShownInTheGrid() {
        QFETCH(int, printArticleCode);
        QFETCH(QStringList, cells);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder, FixtureBookRows(), printArticleCode);
        // The rows and 100 empty ones below the heading.
        QCOMPARE(BookGrid().rowCount(), 7 + 101);
        CheckBookCells(cells);
        QCOMPARE(BookEditor.GridWorksTotal, FixtureBookTotal);
        // Filling the grid while loading must not count as an edit, or closing an untouched book
        // would ask to save it.
        QVERIFY(!BookEditor.Modified);
        QCOMPARE(BookEditor.Caption, QStringLiteral("Libretto delle Misure - ") + DisplayFileName(BookFile));
        SetBookModified(true, false);
        QCOMPARE(BookEditor.PrintTitle, QStringLiteral("Libretto delle Misure - ") + BareFileName(BookFile));
        QVERIFY(!BookEditor.PrintTitle.contains(QLatin1Char('/')));
        SetBookModified(false, false);
        QVERIFY(dialogs.messages().isEmpty());
        // Short headings below 721 pixels, the long ones from there.
        BookGrid().writeHeadings(720);
        QCOMPARE(BookGrid().cell(0, BookColMeasureDate), QStringLiteral("data Mis"));
        QCOMPARE(BookGrid().cell(0, BookColFigure), QStringLiteral("Fig"));
        BookGrid().writeHeadings(721);
        QCOMPARE(BookGrid().cell(0, BookColMeasureDate), QStringLiteral("data Misura"));
        QCOMPARE(BookGrid().cell(0, BookColRegisterDate), QStringLiteral("data Registro"));
        QCOMPARE(BookGrid().cell(0, 2), printArticleCode == 1 ? QStringLiteral("Cod.Alfanumerico")
                                                              : QStringLiteral("Cod.Numerico"));
    }

    // The grid back to rows gives the rows loaded; a row of factors alone is not a row.
    void gridToRows() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        // Row 9 gets a factor but no code or comment, so the count below must stay at 7.
        BookGrid().setCell(9, BookColNum, QStringLiteral("5"));
        QVERIFY(GridToBookRows(false));
        RowList expected = FixtureBookRows();
        // The expected rows go through the quantity computation as well, so that Quantity can be
        // compared with what the grid gave back.
        ComputeRowQuantities(expected, false);
        // The count is checked first because the loop below advances its iterator without testing
        // for the end.
        QCOMPARE(CountRows(BookRows), 7);
        auto it = BookRows.begin();
        for (const RowNode& e : expected) {
            const RowNode& r = *it++;
            QCOMPARE(r.Code, e.Code);
            QCOMPARE(r.AlphaCode, e.AlphaCode);
            QCOMPARE(GetRowComment(r), GetRowComment(e));
            QCOMPARE(r.MeasureDate, e.MeasureDate);
            QCOMPARE(r.RegisterDate, e.RegisterDate);
            QCOMPARE(r.RegisterPage, e.RegisterPage);
            QCOMPARE(r.BookPage, e.BookPage);
            QCOMPARE(r.BookNumber, e.BookNumber);
            QCOMPARE(r.Figure, e.Figure);
            QCOMPARE(r.CategoryCode, e.CategoryCode);
            QCOMPARE(r.LumpSum, e.LumpSum);
            QCOMPARE(r.Quantity, e.Quantity);
            QCOMPARE(r.Price, e.Price);
            QCOMPARE(r.LabourPercent, e.LabourPercent);
            QCOMPARE(r.SafetyPercent, e.SafetyPercent);
        }
    }

    // Bad numbers and dates named by row, column and text in one message, nothing saved, the
    // cursor on the first bad cell.
    void badCellsSaveNothing() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = OpenFixtureBook(folder);
        const QByteArray before = ReadFileBytes(book);
        RowGrid& grid = BookGrid();
        // The bad texts are set directly in the cells. Typed with Enter, a wrong date would be
        // reported at once and the save would not be the first to meet it.
        grid.setCell(2, BookColQuantity, QStringLiteral("abc"));
        grid.setCell(3, BookColMeasureDate, QStringLiteral("31/02/2024"));
        grid.setCell(5, BookColRegisterDate, QStringLiteral("xyz"));
        // The flag is set by hand so that the check after the refused save can show that it was
        // not cleared.
        SetBookModified(true, false);
        QVERIFY(!SaveBook());
        // The three faults come in row order in a single message, each with the row number, the
        // column heading and the offending text.
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("Riga 2, Quantità: \"abc\" non è un numero\n"
                                                      "Riga 3, data Misura: \"31/02/2024\" non è una data\n"
                                                      "Riga 5, data Registro: \"xyz\" non è una data\n"
                                                      "Il libretto non è stato salvato"))});
        QCOMPARE(BookRowEditor().badCell.row, 2);
        QCOMPARE(BookRowEditor().badCell.column, int(BookColQuantity));
        QCOMPARE(grid.currentRow(), 2);
        QCOMPARE(grid.currentColumn(), int(BookColQuantity));
        QCOMPARE(ReadFileBytes(book), before);
        QVERIFY(BookEditor.Modified);
        // "Ok" goes through the same check, so the editor must stay open while the cells are still
        // wrong.
        QVERIFY(!BookOkCloses({}));
        grid.setCell(2, BookColQuantity, QStringLiteral("10,5"));
        grid.setCell(3, BookColMeasureDate, QStringLiteral("28/02/2024"));
        // An empty date is accepted, unlike a wrong one, so clearing the cell is enough to let the
        // save through.
        grid.setCell(5, BookColRegisterDate, QString());
        QVERIFY(SaveBook());
        QVERIFY(!BookEditor.Modified);
    }

    // A quantity typed straight into "Quantità" and saved before Enter or Tab, by "Salva",
    // "Ok" or "Si" of the close question: saved as "Num.", and the book opens again with the
    // same quantity and amount. A row stored with a quantity and no factors keeps it too.
    void typedQuantitySavedWithoutEnter_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Salva") << "save";
        QTest::newRow("Ok") << "ok";
        QTest::newRow("Si of the close question") << "close";
    }
    void typedQuantitySavedWithoutEnter() {
        QFETCH(QString, how);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = OpenFixtureBook(folder);
        // The script ends without E, so 12,5 is still an uncommitted text in the quantity column
        // when the save starts.
        PlayBookKeys(QStringLiteral("@8,2|=102|E|@8,10|=12,5"));
        // Drops whatever was shown while opening and typing, so the later check sees just the
        // windows raised by the save.
        dialogs.clear();
        if (how == QLatin1String("save")) {
            QCOMPARE(SaveBookAndContinue({}), BookSaveOutcome::Saved);
        } else if (how == QLatin1String("ok")) {
            QVERIFY(BookOkCloses({}));
        } else {
            dialogs.answers.enqueue(AnswerYes);
            QVERIFY(AskSaveBookChanges());
        }
        // Only the close path asks something. The other two must save without a word, also about
        // the quantity that was never confirmed.
        QCOMPARE(dialogs.messages(), how == QLatin1String("close")
                                         ? QStringList{QStringLiteral("Salvare le modifiche")}
                                         : QStringList());
        QVERIFY(!BookEditor.Modified);
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(book, rows, true, header), RowFileStatus::Loaded);
        // The seven fixture rows and the typed one. Its quantity must have become a factor, which
        // the "Num." text below shows.
        QCOMPARE(CountRows(rows), 8);
        QCOMPARE(rows.back().Quantity, 12.5);
        QCOMPARE(GetRowNumberText(rows.back()), QStringLiteral("12,5"));

        LoadBookIntoEditor(true, 0);
        // "Num." keeps the text as typed, 12,5, while the quantity column is written with two
        // decimals.
        CheckBookCells({"8,4=12,5", "8,10=12,50", "8,11=85,00", "8,12=1.062,50"});
        QCOMPARE(BookEditor.GridWorksTotal, FixtureBookTotal + 1062.5);  // 12,5 x 85

        // The quantity stored without its factor, as a save before this recomputation left it.
        RowList stored = FixtureBookRows();
        RowNode typed = FixtureRow(102, "A.02", {}, QString(), 85);
        // The quantity is set with no factors beside it, so loading has to supply the "Num."
        // itself.
        typed.Quantity = 12.5;
        stored.push_back(typed);
        RowNode numeric = FixtureRow(104, "", {}, QString(), 18.4);
        numeric.Quantity = 3;  // the book's grid keeps no quantity on a row without alphanumeric code
        stored.push_back(numeric);
        OpenFixtureBook(folder, stored);
        // Row 8 gets its "Num." from the stored quantity, this time with two decimals because no
        // typed text exists. Row 9 loses its 3, so its 3 x 18,4 = 55,20 must be missing from the
        // total below.
        CheckBookCells({"8,4=12,50", "8,10=12,50", "8,12=1.062,50", "9,10=", "9,12="});
        QCOMPARE(BookEditor.GridWorksTotal, FixtureBookTotal + 1062.5);
        // The loaded list is checked too, not just the cells: the eighth row keeps its quantity
        // and the last one is brought to zero.
        QCOMPARE(std::next(BookRows.begin(), 7)->Quantity, 12.5);
        QCOMPARE(BookRows.back().Quantity, 0.0);
    }

    // Enter in the register date prefills the next row. Left untouched it is not a row: not
    // in the totals, not saved; typed into or completed with Enter it is the user's.
    void prefilledRows_data() {
        QTest::addColumn<bool>("repeatMode");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("saved");
        QTest::addColumn<double>("total");
        // Row 8: 2 x 3 of A.02 at 85 = 510; Enter in the register date prefills row 9.
        const QString row8 = QStringLiteral("@8,2|=102|E|E|=2|E|=3|E|E|E|=5/3/24|E|E");
        const double with8 = FixtureBookTotal + 510;
        QTest::newRow("codes copied, left") << false << row8 << 8 << with8;
        // Two Enters go from the code to "Num." of row 9. The 4 typed there makes it a real row: 4
        // x 85 = 340 on top of row 8.
        QTest::newRow("codes copied, a factor typed") << false << row8 + "|E|E|=4|E" << 9 << with8 + 340;
        QTest::newRow("whole row repeated, left") << true << row8 << 8 << with8;
        // The repeated row already holds 2 x 3 at 85. Eight Enters confirm it to its end, so the
        // same 510 is counted a second time.
        QTest::newRow("whole row repeated, completed with Enter")
            << true << row8 + "|E|E|E|E|E|E|E|E" << 9 << with8 + 510;
    }
    void prefilledRows() {
        QFETCH(bool, repeatMode);
        QFETCH(QString, script);
        QFETCH(int, saved);
        QFETCH(double, total);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = OpenFixtureBook(folder);
        BookEditor.RepeatRowMode = repeatMode;
        PlayBookKeys(script);
        // Row 9 must have been prefilled in both modes. Without this check the "left" cases would
        // also pass if nothing had been copied.
        QCOMPARE(BookGrid().cell(9, BookColLastCode), QStringLiteral("A.02"));
        RecalcGroupTotals();
        QCOMPARE(BookEditor.GridWorksTotal, total);
        QCOMPARE(SaveBookAndContinue({}), BookSaveOutcome::Saved);
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(book, rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), saved);
        // After the save the grid ends at the last saved row, so an untouched prefilled row has
        // gone from the screen as well as from the file.
        QCOMPARE(BookGrid().lastFilledRow(), saved);
        QCOMPARE(BookEditor.GridWorksTotal, total);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Key sequences on the fixture book (rows 1 to 7; row 8 on are spare rows).
    void keys_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("current");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("searches");
        const QStringList none;
        // The formula 3*2 stays as text in its cell and counts as 6, so 2 x 6 = 12 at 85 gives
        // 1.020,00. The measure date fills the empty register date, and row 9 receives the codes
        // but no quantity.
        QTest::newRow("a new row: code, formula, measure date copied, next row prefilled")
            << "@8,2|=102|E|E|=2|E|=3*2|E|E|E|=5/3/24|E|E"
            << QStringList{"8,2=102",        "8,25=A.02",      "8,4=2,00", "8,5=3*2",  "8,10=12,00", "8,11=85,00",
                           "8,12=1.020,00", "8,8=05/03/2024", "8,9=05/03/2024", "9,2=102", "9,25=A.02", "9,10="}
            << "9,2" << FixtureBookTotal + 1020 << none << none;
        // The copy is made only into an empty register date. Row 2 already has 05/03/2024, which
        // must survive the new measure date.
        QTest::newRow("a measure date leaves a register date there")
            << "@2,8|=6/3/2024|E" << QStringList{"2,8=06/03/2024", "2,9=05/03/2024"} << "2,9" << FixtureBookTotal
            << none << none;
        // The cursor stays on the wrong date and nothing is copied to the register date beside it.
        QTest::newRow("a wrong measure date stays, reported")
            << "@8,8|=31/02/2024|E" << QStringList{"8,8=31/02/2024", "8,9="} << "8,8" << FixtureBookTotal
            << QStringList{ErrorText(QStringLiteral("Data misurazione errata"))} << none;
        QTest::newRow("a wrong register date stays, reported")
            << "@3,9|=abc|E" << QStringList{"3,9=abc", "4,2=102"} << "3,9" << FixtureBookTotal
            << QStringList{ErrorText(QStringLiteral("Data registrazione errata"))} << none;
        QTest::newRow("+ takes the cell above")
            << "@3,3|=+|E" << QStringList{"3,3=Fondazioni"} << "3,4" << FixtureBookTotal << none << none;
        // The zero is removed from its cell instead of being multiplied in: 2 x 3 = 6 at 12,50
        // gives 75,00, not 0.
        QTest::newRow("a zero factor is skipped")
            << "@8,2|=101|E|@8,4|=2|E|=0|E|=3|E"
            << QStringList{"8,4=2,00", "8,5=", "8,6=3,00", "8,10=6,00", "8,12=75,00"} << "8,7"
            << FixtureBookTotal + 75 << none << none;
        // With no factor left the quantity is blank, not zero, and the price stays. The total
        // drops by row 2's amount, 10,5 x 12,50 = 131,25.
        QTest::newRow("every factor emptied: no quantity, no amount")
            << "@2,4|=|E|@2,5|=|E|@2,6|=|E" << QStringList{"2,4=", "2,10=", "2,12=", "2,11=12,50"} << "2,7"
            << FixtureBookTotal - 131.25 << none << none;
        // The quantity is always worked out from the factors, so 4 typed there becomes "Num."
        // 4,00, and 4 x 12,50 = 50,00.
        QTest::newRow("a quantity typed without factors moves into Num.")
            << "@8,2|=101|E|@8,10|=4|E" << QStringList{"8,4=4,00", "8,10=4,00", "8,12=50,00"} << "8,10"
            << FixtureBookTotal + 50 << none << none;
        // The 11 typed in row 8 differs from the article's 12,50 and brings the first warning. Row
        // 9 takes the same 11 and brings the second. Neither row has a quantity, so the total does
        // not move.
        QTest::newRow("a blank price takes the price of the row above")
            << "@8,2|=101|E|@8,11|=11|E|@9,2|=101|E" << QStringList{"8,11=11,00", "9,11=11,00"} << "9,3"
            << FixtureBookTotal << QStringList{PriceWarning, PriceWarning} << none;
        // "no" is stored as one blank and not as an empty cell, the same form the fixture's
        // unmarked rows show.
        QTest::newRow("a corpo: S or one blank")
            << "@5,18|=si|E|@6,18|=no|E" << QStringList{"5,18=S", "6,18= "} << "6,18" << FixtureBookTotal << none
            << none;
        // 10% of 1.030,40 is 103,04. Labour is a share of the amount and not an addition, so the
        // total is unchanged.
        QTest::newRow("% labour gives its share")
            << "@5,13|=10|E" << QStringList{"5,13=10", "5,23=103,04"} << "5,13" << FixtureBookTotal << none << none;
        // No choice is set up for the selection window, so the search ends with nothing picked and
        // both code cells must be empty.
        QTest::newRow("words in the code column: searched, the cell emptied")
            << "@8,2|=scavo|E" << QStringList{"8,2=", "8,25="} << "8,3" << FixtureBookTotal << none
            << QStringList{"scavo"};
        QTest::newRow("Tab follows the same rules")
            << "@8,2|=102|T|T|=2|T|=3|T"
            << QStringList{"8,25=A.02", "8,4=2,00", "8,5=3,00", "8,10=6,00", "8,12=510,00"} << "8,6"
            << FixtureBookTotal + 510 << none << none;
    }
    void keys() {
        QFETCH(QString, script);
        QFETCH(QStringList, cells);
        QFETCH(QString, current);
        QFETCH(double, total);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, searches);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedSelection selection;
        OpenFixtureBook(folder);
        dialogs.clear();
        PlayBookKeys(script);
        CheckBookCells(cells);
        QCOMPARE(QStringLiteral("%1,%2").arg(BookGrid().currentRow()).arg(BookGrid().currentColumn()), current);
        QCOMPARE(BookEditor.GridWorksTotal, total);
        QCOMPARE(dialogs.messages(), messages);
        QCOMPARE(selection.texts(), searches);
        // This holds for the rejected dates as well, since their text stays in the cell.
        QVERIFY(BookEditor.Modified);
    }

    // Row 4 was printed in the register ("R.C." 12).
    void guard_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("insideAnotherQuestion");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("questions");
        // The first line of the first question: the cell and the text it is to get.
        QTest::addColumn<QString>("named");
        // The first line gives the row, the column's full name, the old text and the new one. With
        // a key typed into an empty cell the new text is that single character.
        const QString commentX = QStringLiteral(R"(Riga 4, Commento alla riga: da "" a "x")");
        // The Yes covers the rest of the row: the length changed later asks nothing, and 10 x 4 =
        // 40 at 85 gives 3.400,00.
        QTest::newRow("Si: the row is changed, not asked again")
            << QList<int>{AnswerYes} << false << "@4,3|x|=nota|E|@4,5|=4|E"
            << QStringList{"4,3=nota", "4,5=4,00", "4,10=40,00", "4,12=3.400,00"} << 1 << commentX;
        // Typing 5 into row 2's "R.C." makes it a printed row, so the next key there asks and gets
        // No. Back on row 4 the earlier Yes still holds, which leaves two questions in all.
        QTest::newRow("Si for one row: another printed row asks again")
            << QList<int>{AnswerYes, AnswerNo} << false << "@4,3|x|@2,22|=5|E|@2,3|z|@4,22|E|@4,3|y"
            << QStringList{"4,3=y", "2,22=5", "2,3=Fondazioni"} << 2 << commentX;
        QTest::newRow("No: the text typed is not written")
            << QList<int>{AnswerNo} << false << "@4,3|x" << QStringList{"4,3="} << 1 << commentX;
        // Here no single key is played before the text, so the guard meets it at Enter. On No the
        // factor and the quantity stay as loaded.
        QTest::newRow("No when the text is committed: the cell keeps its text, asked once")
            << QList<int>{AnswerNo} << false << "@4,4|=7|E" << QStringList{"4,4=10", "4,10=30,00"} << 1 << QStringLiteral(R"(Riga 4, Numero: da "10" a "7")");
        // Row 2 is given an "R.C." after the answer and is still not asked about. On row 4 the new
        // price gives 30 x 90 = 2.700,00.
        QTest::newRow("Tutti: every row goes through")
            << QList<int>{AnswerAll} << false << "@4,3|x|@2,22|=5|E|@2,3|y|@4,11|=90|E"
            << QStringList{"4,3=x", "2,3=y", "4,12=2.700,00"} << 1 << commentX;
        QTest::newRow("closed without an answer: No")
            << QList<int>{AnswerCancel} << false << "@4,3|x" << QStringList{"4,3="} << 1 << commentX;
        // The answer queue is empty on purpose: the guard must refuse by itself, without opening a
        // second window.
        QTest::newRow("asked while another question is open: No")
            << QList<int>{} << true << "@4,3|x" << QStringList{"4,3="} << 0 << QString();
        QTest::newRow("an arrow asks nothing, and moves on")
            << QList<int>{} << false << "@4,3|D|D" << QStringList{"4,3="} << 0 << QString();
        QTest::newRow("Esc asks nothing")
            << QList<int>{} << false << "@4,3|Esc|@4,11|Esc" << QStringList{"4,3=", "4,11=85,00"} << 0 << QString();
        // Enter rewrites 10 as 10,00. The value is the same, so this change of form must not raise
        // the question.
        QTest::newRow("Enter on a printed row left as it was asks nothing")
            << QList<int>{} << false << "@4,4|E|@4,11|E" << QStringList{"4,4=10,00", "4,12=2.550,00"} << 0 << QString();
        QTest::newRow("rows without R.C. are not asked about")
            << QList<int>{} << false << "@3,3|x|@3,4|=5|E" << QStringList{"3,3=x", "3,10=10,00"} << 0 << QString();
    }
    void guard() {
        QFETCH(QList<int>, answers);
        QFETCH(bool, insideAnotherQuestion);
        QFETCH(QString, script);
        QFETCH(QStringList, cells);
        QFETCH(int, questions);
        QFETCH(QString, named);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        for (int a : answers) dialogs.answers.enqueue(a);
        QuestionOpen = insideAnotherQuestion;
        PlayBookKeys(script);
        // Put back before the checks, because a failed QCOMPARE leaves the function at once and
        // would skip it.
        QuestionOpen = false;
        CheckBookCells(cells);
        QCOMPARE(GuardQuestions(dialogs), questions);
        // Only the first guard question is compared with the expected text, hence the break. The
        // loop after it checks the window's settings on every one.
        for (const ShownWindow& w : dialogs.shown)
            if (w.request.message.endsWith(GuardQuestion)) {
                QCOMPARE(w.request.message, named + QLatin1Char('\n') + GuardQuestion);
                break;
            }
        for (const ShownWindow& w : dialogs.shown)
            if (w.request.message.endsWith(GuardQuestion)) {
                QCOMPARE(w.request.title, QStringLiteral("ATTENZIONE"));
                QVERIFY(w.request.showAll);
                QVERIFY(!w.request.showCancel);
                // A stray Enter keeps the registered row.
                QCOMPARE(w.request.defaultAnswer, int(AnswerNo));
            }
    }

    // "Tutti" lasts until the grid is loaded again (every save reloads it); the search and the
    // copy-value mode ask too and do nothing on No.
    void guardAfterReloadAndInCommands() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedSelection selection;
        // An article is ready to be picked, so an empty request list below means that the guard
        // stopped the search before its window opened.
        selection.pick = {QStringLiteral("C.01")};
        OpenFixtureBook(folder);
        dialogs.answers.enqueue(AnswerAll);
        PlayBookKeys(QStringLiteral("@4,3|x|E"));
        QVERIFY(BookEditor.AllRowsConfirmed);
        QCOMPARE(SaveBookAndContinue({}), BookSaveOutcome::Saved);
        QVERIFY(!BookEditor.AllRowsConfirmed);
        QCOMPARE(BookGrid().cell(4, BookColComment), QStringLiteral("x"));
        // Clearing also restarts the count of questions. The final 3 are the refused search, the
        // refused copy and the accepted copy.
        dialogs.clear();
        dialogs.answers.enqueue(AnswerNo);
        BookCurrentCellChanged(4, BookColComment);
        QVERIFY(!BookRowEditor().searchArticlesForRow(1));
        QVERIFY(selection.requests.isEmpty());
        QCOMPARE(GuardQuestions(dialogs), 1);
        // Copy-value mode: the datum of row 2 is not written into row 4 on No.
        QVERIFY(!BookGridMousePress(2, BookColComment));
        QVERIFY(BookRowEditor().toggleCopyDataMode());
        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(!BookGridMousePress(4, BookColComment));
        QCOMPARE(BookGrid().cell(4, BookColComment), QStringLiteral("x"));
        // The earlier No is not remembered for the row: the same press asks again and this time
        // goes through.
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(BookGridMousePress(4, BookColComment));
        QCOMPARE(BookGrid().cell(4, BookColComment), QStringLiteral("Fondazioni"));
        QCOMPARE(GuardQuestions(dialogs), 3);
    }

    // After a row inserted above it, the registered row is named by the "N." it shows.
    void guardNamesTheRowAsShown() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        PlayBookKeys(QStringLiteral("@2,3"));
        BookRowEditor().insertRow();
        // The insertion moved the printed row from grid row 4 to 5, while its "N." still reads 4.
        // The script below must use 5 and the message must say 4.
        QCOMPARE(BookGrid().cell(5, BookColRegisterPage), QStringLiteral("12"));
        QCOMPARE(BookGrid().cell(5, BookColNumber), QStringLiteral("4"));
        dialogs.answers.enqueue(AnswerNo);
        PlayBookKeys(QStringLiteral("@5,5|=150|E"));
        QCOMPARE(GuardQuestions(dialogs), 1);
        QCOMPARE(dialogs.shown.constFirst().request.message,
                 QStringLiteral(R"(Riga 4, Lunghezza: da "3" a "150")") + QLatin1Char('\n') + GuardQuestion);
        // After the No both the length and the amount worked out from it are as they were before.
        CheckBookCells({"5,5=3", "5,12=2.550,00"});
    }

    // A paste over a row printed in the register asks the guard after the paste's own
    // question: No pastes nothing, and the row keeps its figures and its "R.C."; a row only
    // in the book is asked nothing more.
    void pasteOverARegisteredRow_data() {
        QTest::addColumn<int>("at");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("guards");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("cells");
        // The two outcomes for row 4. The pasted one has an empty "R.C.", since the copy of row 2
        // was not printed in the register and row 4's mark must not pass to it.
        const QStringList kept{"4,3=", "4,5=3", "4,12=2.550,00", "4,22=12"};
        const QStringList pasted{"4,3=Fondazioni", "4,5=3,5", "4,22="};
        QTest::newRow("No to the guard") << 4 << QList<int>{AnswerYes, AnswerNo} << 1 << false << kept;
        QTest::newRow("Si to the guard") << 4 << QList<int>{AnswerYes, AnswerYes} << 1 << true << pasted;
        QTest::newRow("No to the paste: no guard") << 4 << QList<int>{AnswerNo} << 0 << false << kept;
        // Row 4 keeping its 12 in place also shows that the paste replaced row 3 and did not push
        // the rows below it down.
        QTest::newRow("a row only in the book") << 3 << QList<int>{AnswerYes} << 0 << true
                                                 << QStringList{"3,3=Fondazioni", "3,5=3,5", "4,22=12"};
    }
    void pasteOverARegisteredRow() {
        QFETCH(int, at);
        QFETCH(QList<int>, answers);
        QFETCH(int, guards);
        QFETCH(bool, done);
        QFETCH(QStringList, cells);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        PlayBookKeys(QStringLiteral("@2,3"));
        QVERIFY(BookRowEditor().copyRowToClipboard(true));
        PlayBookKeys(QStringLiteral("@%1,3").arg(at));
        for (int a : answers) dialogs.answers.enqueue(a);
        QCOMPARE(BookRowEditor().pasteRows(), done);
        // An empty queue proves that each expected question was really asked. With two answers the
        // first goes to the paste and the second to the guard.
        QVERIFY(dialogs.answers.isEmpty());
        QCOMPARE(GuardQuestions(dialogs), guards);
        CheckBookCells(cells);
    }

    // Each key of the book on the fixture (its "N." column shows where each row went).
    void sortByEachKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("modified");
        // Rows 1 and 7 have no code and come first. Rows with equal keys keep their loaded order,
        // as 2 and 3 do.
        QTest::newRow("numeric code") << 0 << true << Numbers({1, 7, 2, 3, 4, 6, 5}) << true;
        QTest::newRow("alphanumeric code") << 1 << true << Numbers({1, 7, 2, 3, 4, 6, 5}) << true;
        // Descending turns the keys round but not the ties: 2 still comes before 3, and 1 before
        // 7.
        QTest::newRow("alphanumeric code, descending") << 1 << false << Numbers({5, 6, 4, 2, 3, 1, 7}) << true;
        // The keys are compared as dates. As text, 05/03 would come before 28/02 and row 2 would
        // go ahead of row 3.
        QTest::newRow("measure date: 05/03 after 28/02, blank first")
            << 2 << true << Numbers({1, 7, 4, 6, 3, 2, 5}) << true;
        QTest::newRow("measure date, descending") << 2 << false << Numbers({5, 2, 3, 6, 4, 1, 7}) << true;
        QTest::newRow("register date") << 3 << true << Numbers({1, 3, 5, 6, 7, 4, 2}) << true;
        QTest::newRow("work body") << 4 << true << Numbers({1, 2, 3, 4, 6, 7, 5}) << true;
        // Row 5 alone moves. The others tie on this key and stay in loaded order behind it.
        QTest::newRow("category, descending") << 5 << false << Numbers({5, 1, 2, 3, 4, 6, 7}) << true;
        QTest::newRow("sub-category") << 6 << true << Numbers({1, 2, 3, 4, 6, 7, 5}) << true;
        QTest::newRow("a corpo") << 7 << true << Numbers({1, 2, 3, 4, 5, 7, 6}) << true;
        QTest::newRow("% sicurezza, descending") << 8 << false << Numbers({5, 1, 2, 3, 4, 6, 7}) << true;
        // The sort runs but moves nothing, so the book must not be marked as modified.
        QTest::newRow("order number: already in order") << 9 << true << Numbers({1, 2, 3, 4, 5, 6, 7}) << false;
        // A key of -1 stands for the prompt being cancelled: SortBookGrid returns false and leaves
        // the grid alone.
        QTest::newRow("cancelled") << -1 << true << Numbers({1, 2, 3, 4, 5, 6, 7}) << false;
    }
    void sortByEachKey() {
        QFETCH(int, key);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        QFETCH(bool, modified);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedGridPrompts prompts;
        // The scope is declared after the prompts it points to, so it is destroyed before them.
        BookPromptsScope scope(&prompts);
        OpenFixtureBook(folder);
        prompts.sortKey = key;
        prompts.ascending = ascending;
        QCOMPARE(SortBookGrid(), key >= 0);
        if (key >= 0) QCOMPARE(prompts.sortListKind, 2);
        QCOMPARE(RowNumbers(7), order);
        QCOMPARE(BookEditor.Modified, modified);
        // Every cell moved with its row; the dates kept as they were written.
        const int row4 = int(order.indexOf(QStringLiteral("4"))) + 1;
        QCOMPARE(BookGrid().cell(row4, BookColMeasureDate), QStringLiteral("15/01/2024"));
        QCOMPARE(BookGrid().cell(row4, BookColRegisterPage), QStringLiteral("12"));
        QCOMPARE(BookGrid().cell(row4, BookColAmount), QStringLiteral("2.550,00"));
        QCOMPARE(BookEditor.GridWorksTotal, FixtureBookTotal);
        // The order number puts the loaded order back.
        prompts.sortKey = 9;
        prompts.ascending = true;
        QVERIFY(SortBookGrid());
        QCOMPARE(RowNumbers(7), Numbers({1, 2, 3, 4, 5, 6, 7}));
    }

    void categoryTotals() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBook(folder);
        bool shown = false;
        // The callback stands in for the window and just records that it was asked for. It holds a
        // reference to a local variable, so it is taken out again right after the call.
        SetCategoryTotalsViewer([&] { shown = true; });
        ShowBookCategoryTotals();
        SetCategoryTotalsViewer({});
        QVERIFY(shown);
        QCOMPARE(CategoryTotals.DocumentSide, 0);
        // The lump-sum row is worth 5.000 and is kept apart from the measured ones. The two
        // figures together must give the whole book.
        QCOMPARE(CategoryTotals.LumpSumTotal, 5000.0);
        QCOMPARE(CategoryTotals.MeasuredTotal, FixtureBookTotal - 5000);
        const TextGrid& bodies = CategoryTotals.Grids[0];
        QCOMPARE(bodies.cell(1, TotalsCodeColumn), QStringLiteral("1"));
        QCOMPARE(bodies.cell(1, TotalsAmountColumn), QStringLiteral("1.030,40"));
        // A bad number the amounts are made of is reported as the book reports it.
        BookGrid().setCell(2, BookColPrice, QStringLiteral("x"));
        // Removes the windows shown so far, so the message looked for can only come from the
        // second call.
        dialogs.clear();
        ShowBookCategoryTotals();
        QVERIFY(dialogs.messages().contains(ErrorText(QStringLiteral("Dati numerici errati: colonna importi"))));
    }

    // A row typed with a formula and a date, saved: the row file holds it, and the book opens
    // again showing it.
    void saveAndReopen() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = OpenFixtureBook(folder);
        // The typed row gets one Enter after its date, so it stops at the register date and
        // prefills nothing. Then row 7, which held nothing but a comment, is emptied.
        PlayBookKeys(QStringLiteral("@8,2|=102|E|=Ripresa|E|=2|E|=3*2|E|E|E|=5/3/24|E|@7,3|=|E"));
        QVERIFY(SaveBook());
        QVERIFY(!BookEditor.Modified);
        RowList saved;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(book, saved, true, header), RowFileStatus::Loaded);
        // The emptied comment row is gone; the typed row follows the lump-sum row.
        QCOMPARE(CountRows(saved), 7);
        const RowNode& row = saved.back();
        QCOMPARE(row.Code, 102);
        QCOMPARE(row.AlphaCode, QStringLiteral("A.02"));
        QCOMPARE(GetRowComment(row), QStringLiteral("Ripresa"));
        // The formula's text, its flag and its value are stored side by side. All three are
        // checked, since reopening must show 3*2 while counting 6.
        QCOMPARE(GetRowLengthText(row), QStringLiteral("3*2"));
        QCOMPARE(row.FactorIsFormula[1], std::uint8_t(1));
        QCOMPARE(row.Factors[1], 6.0);
        QCOMPARE(row.MeasureDate, FixtureDate(5, 3, 2024));
        QCOMPARE(row.RegisterDate, FixtureDate(5, 3, 2024));
        QCOMPARE(row.Price, 85.0);
        // Reopened.
        ResetBookEditorState();
        SelectMeasurementBook(book);
        LoadBookIntoEditor(true, 0);
        // The typed row now stands at 7, where the emptied one was: 2 x 6 x 85 = 1.020,00.
        CheckBookCells({"7,2=102", "7,5=3*2", "7,8=05/03/2024", "7,12=1.020,00", "8,2="});
        QCOMPARE(BookEditor.GridWorksTotal, FixtureBookTotal + 1020);
    }

    // Every row deleted: the saved book is empty, and stays so when reopened.
    void everyRowDeletedSavesAnEmptyBook() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = OpenFixtureBook(folder);
        RowGrid& grid = BookGrid();
        for (int r = 1; r <= 7; ++r) ClearGridCells(grid, r);
        SetBookModified(true, false);
        QVERIFY(SaveBook());
        LoadBookIntoEditor(false, 0);
        // An empty book still reports row 1 as its last filled row, so the count alone proves
        // nothing and the row is checked for blankness too.
        QCOMPARE(grid.lastFilledRow(), 1);
        QVERIFY(grid.isRowBlank(1));
    }
};

QUIB_TEST_MAIN(TestBookEditing)
#include "tst_book_editing.moc"
