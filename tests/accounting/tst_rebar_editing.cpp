/*
 * Drives the rebar schedule editor through its commands, without a window. Cells are put into the
 * grid of the global editor state and passed to the entry handler; the tests then read back the
 * formatted row, the two total labels, the totals table and the messages shown. Because that state
 * is global, it is replaced and reloaded before each test. Answers to questions must be queued
 * before the command that asks them, and messages accumulate until cleared. Saves go to a
 * temporary folder, so a missing file shows that a refused save wrote nothing.
 */
#include "accounting/rebar_commands.h"
#include "accounting/rebar_editing.h"
#include "accounting/rebar_file.h"
#include "accounting/rebar_state.h"
#include "core/documents.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Returns a reference to the global state, so assigning to E() replaces the editor itself and not
// a copy.
RebarEditorState& E() { return RebarEditor; }

// Types a row's cells as the user would, each confirmed with Tab.
void TypeRow(int row, const QStringList& cells) {
    // Cell i goes to column 1 + i, because column 0 holds the row number. The handler receives no
    // position, so the current cell has to be set before each entry. An empty text is entered like
    // the others.
    for (int i = 0; i < cells.size(); ++i) {
        E().grid.setCurrent(row, 1 + i);
        E().grid.setCell(row, 1 + i, cells[i]);
        RebarCellEntered(E(), false);
    }
}

// Reads the nine columns after the row number, in grid order, so that a whole row compares with
// one list.
QStringList RebarRowCells(int row) {
    QStringList cells;
    for (int c = 1; c < RebarColumnCount; ++c) cells << E().grid.cell(row, c);
    return cells;
}

}  // namespace

// Qt Test runs init and cleanup around each test function, and again for each row of a _data
// function, so no test may count on what another left behind.
class TestRebarEditing : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The program state is reset first, then the folder, the file name and the rounding are
        // set, and the editor is reloaded last, so that it starts from these values. The file
        // named here does not exist yet.
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        RebarFile = folder_->path(QStringLiteral("Ferri"));
        Settings.RoundRebarNumbers = 12;
        Settings.RoundRebarLengths = 12;
        Settings.RoundRebarWeights = 12;
        E() = RebarEditorState();
        ReloadRebarEditor(E());
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    void rowComputation_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("messages");
        // 2 x 2,50 x 4 of d 12 (0,888 kg/m): 20 m, 20 x 0,888 = 17,76 kg, 2,5 x 0,888 = 2,22.
        QTest::newRow("d 12") << QStringList{"Pilastro", "12", "2", "2,5", "4", "3"}
                              << QStringList{"Pilastro", "12", "2,00", "2,50", "4,00", "3", "20,00", "2,22", "17,76"}
                              << QStringList{};
        // An empty factor is skipped, not taken as zero: 2 x 4 = 8 m. With d 8 at 0,395 kg/m the
        // bar weighs 2 x 0,395 = 0,79 and the row 8 x 0,395 = 3,16.
        QTest::newRow("zero factor left out") << QStringList{"", "8", "", "2", "4"}
                                              << QStringList{"", "8", "", "2,00", "4,00", "", "8,00", "0,79", "3,16"}
                                              << QStringList{};
        // The product needs no diameter, so 1 x 3 = 3 m is still shown while both weight cells
        // stay empty.
        QTest::newRow("diameter not in the table: no weight")
            << QStringList{"", "31", "1", "3"} << QStringList{"", "31", "1,00", "3,00", "", "", "3,00", "", ""}
            << QStringList{QStringLiteral("Errore: Diametro (31) inesistente in tabella")};
        // Without any factor the product stays blank instead of showing 0, and nothing is
        // reported.
        QTest::newRow("no factor: no product") << QStringList{"Trave", "10"}
                                               << QStringList{"Trave", "10", "", "", "", "", "", "", ""}
                                               << QStringList{};
    }
    void rowComputation() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        TypeRow(1, typed);
        QCOMPARE(RebarRowCells(1), shown);
        QVERIFY(E().modified);
        QFETCH(QStringList, messages);
        // The list must match exactly. For d 31 two more cells are entered after the diameter, and
        // the message must still appear once.
        QCOMPARE(dialogs_->messages(), messages);
    }

    void badFactorIsReportedAndKept() {
        TypeRow(1, {"", "12", "2", "2,5x"});
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: dati numerici errati")});
        // The good factor is formatted to 2,00, but the product stays empty: 2 alone would be a
        // wrong length.
        QCOMPARE(RebarRowCells(1), (QStringList{"", "12", "2,00", "2,5x", "", "", "", "", ""}));
        // Over a row with a product: the text stays for mending, and neither the product of
        // the other factors nor the former product and weights stay shown or counted.
        dialogs_->clear();
        // Row 1 counts nothing because of its bad factor, so the label shows row 2 alone: 20 m x
        // 0,888 = 17,76.
        TypeRow(2, {"", "12", "2", "2,5", "4"});
        QCOMPARE(E().weightLabel, QStringLiteral("Peso 17,76 Kg"));
        E().grid.setCurrent(2, RebarLengthColumn);
        E().grid.setCell(2, RebarLengthColumn, QStringLiteral("5x"));
        RebarCellEntered(E(), true);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: dati numerici errati")});
        // Had the bad length been skipped like an empty one, the row would show 2 x 4 = 8 m.
        QCOMPARE(RebarRowCells(2), (QStringList{"", "12", "2,00", "5x", "4,00", "", "", "", ""}));
        QCOMPARE(E().lengthLabel, QStringLiteral("Lunghezza 0,00 m"));
        QCOMPARE(E().weightLabel, QStringLiteral("Peso 0,00 Kg"));
    }

    // A factor, a product or a weight beyond the largest figure is refused as the book's grid
    // refuses one: the cell named with the largest figure taken, the text kept, the row not
    // worked out nor counted; the save names it and writes nothing. The largest is taken.
    void figuresBeyondTheLargestRefused_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        // The common end of the four messages; each data row adds the row, the column and the
        // refused figure in front of it.
        const QString largest = QStringLiteral(" supera 999 999 999,99, il numero più grande accettato: la riga non "
                                               "è calcolata");
        QTest::newRow("length") << QStringList{"", "12", "1", "99999999999"}
                                << QStringLiteral("Riga 2, Lunghezza: \"99999999999\"") + largest;
        // The limit is 999 999 999,99, so this figure is over it by 0,01.
        QTest::newRow("equal bars") << QStringList{"", "12", "1", "1", "1000000000"}
                                    << QStringLiteral("Riga 2, N.Ferri Uguali: \"1000000000\"") + largest;
        // 100 000 x 100 000 = 10 000 000 000 m.
        QTest::newRow("product") << QStringList{"", "12", "100000", "100000"}
                                 << QStringLiteral("Riga 2, Prodotto: \"10 000 000 000,00\"") + largest;
        // 9 x 100 000 000 = 900 000 000 m of d 14 at 1,21 kg/m: 1 089 000 000 kg.
        QTest::newRow("weight") << QStringList{"", "14", "9", "100000000"}
                                << QStringLiteral("Riga 2, Peso Totale: \"1 089 000 000,00\"") + largest;
    }
    void figuresBeyondTheLargestRefused() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        // A good first row makes the label checks meaningful: they must keep its 20 m and 17,76
        // kg, neither adding row 2 nor falling to zero.
        TypeRow(1, {"Trave", "12", "2", "2,5", "4"});  // 20 m of d 12 at 0,888 kg/m: 17,76 kg
        dialogs_->clear();
        TypeRow(2, typed);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: ") + message});
        for (int c = RebarProductColumn; c <= RebarWeightColumn; ++c) QCOMPARE(E().grid.cell(2, c), QString());
        // The cells start at column 1, so typed.size() is the column of the last one typed. Its
        // text stays exactly as typed, without the decimals that a worked-out row gets.
        QCOMPARE(E().grid.cell(2, typed.size()), typed.constLast());
        QCOMPARE(E().lengthLabel, QStringLiteral("Lunghezza 20,00 m"));
        QCOMPARE(E().weightLabel, QStringLiteral("Peso 17,76 Kg"));
        // Picks the two cases where a typed figure is itself too large: "equal bars" has five
        // cells and "length" has eleven digits. In "product" and "weight" each typed figure is
        // within the limit and just the result is over it, so the save is not tried.
        if (typed.size() > 4 || typed.constLast().size() > 9) {
            // A typed figure beyond it is not saved either.
            dialogs_->clear();
            QVERIFY(!SaveRebarEditor(E()));
            QCOMPARE(dialogs_->messages().size(), 1);
            QVERIFY(dialogs_->messages().constFirst().endsWith(
                QStringLiteral("il numero più grande accettato: il libretto dei ferri non è stato salvato")));
            QVERIFY(!QFileInfo::exists(RebarScheduleFile()));
        }
    }

    void largestFigureTaken() {
        // With one factor the product equals the limit, which shows that the limit itself is
        // accepted. At 0,395 kg/m the weight stays well below it.
        TypeRow(1, {"", "8", "", "999999999,99"});
        QVERIFY(dialogs_->messages().isEmpty());
        QCOMPARE(E().grid.cell(1, RebarProductColumn), QStringLiteral("999 999 999,99"));
        QCOMPARE(E().lengthLabel, QStringLiteral("Lunghezza 999 999 999,99 m"));
    }

    // A diameter the table lacks is said however it reaches the cell: a copied value too.
    void absentDiameterSaidWhenCopied() {
        TypeRow(1, {"", "12", "2", "2,5", "4"});
        // In copy mode a click writes copyText into the clicked cell, and the row must then be
        // worked out as if the value had been typed. The row weighed 17,76 kg before, so the empty
        // weight cell proves it was recomputed.
        E().copyMode = true;
        E().copyText = QStringLiteral("31");
        QVERIFY(RebarCellClicked(E(), 1, RebarDiameterColumn));
        QCOMPARE(dialogs_->messages(),
                 QStringList{QStringLiteral("Errore: Diametro (31) inesistente in tabella")});
        QCOMPARE(E().grid.cell(1, RebarWeightColumn), QString());
    }

    void enterFromColumnFiveCopiesTheDiameter() {
        TypeRow(1, {"Pilastro", "12", "2", "2,5"});
        E().grid.setCurrent(1, RebarEqualColumn);
        E().grid.setCell(1, RebarEqualColumn, QStringLiteral("4"));
        RebarCellEntered(E(), true);
        // Enter on the fifth column goes to the first cell of the next row, and of the row above
        // just the diameter is brought down.
        QCOMPARE(E().grid.currentRow, 2);
        QCOMPARE(E().grid.currentColumn, int(RebarStructureColumn));
        QCOMPARE(RebarRowCells(2), (QStringList{"", "12", "", "", "", "", "", "", ""}));
        // In repeat mode the whole row comes down.
        ToggleRebarRepeat(E());
        // Nothing is typed here: Enter on the empty cell is enough to fill row 3 from row 2.
        E().grid.setCurrent(2, RebarEqualColumn);
        RebarCellEntered(E(), true);
        QCOMPARE(RebarRowCells(3), RebarRowCells(2));
        // "+" takes the cell above.
        E().grid.setCurrent(4, RebarDiameterColumn);
        // Row 3 received its 12 from the repeat above, so "+" resolves to 12. From the diameter,
        // Enter moves one column to the right in the same row.
        E().grid.setCell(4, RebarDiameterColumn, QStringLiteral("+"));
        RebarCellEntered(E(), true);
        QCOMPARE(E().grid.cell(4, RebarDiameterColumn), QStringLiteral("12"));
        QCOMPARE(E().grid.currentColumn, int(RebarSimilarColumn));
    }

    void totalsPerDiameterAndPartial() {
        TypeRow(1, {"A", "12", "2", "2,5", "4"});   // 20 m of d 12
        TypeRow(2, {"B", "8", "", "3", "10"});      // 30 m of d 8
        TypeRow(3, {"C", "12", "", "1", "5"});      // 5 m of d 12
        // Row 2 is made current now because the partial totals further down stop at the current
        // row.
        E().grid.setCurrent(2, 1);
        ComputeRebarTotals(E());
        // One column per diameter after the first, in ascending order, although d 12 was typed
        // first. The rows are diameter, unit weight, length and weight.
        QCOMPARE(E().totals.columnCount(), 3);
        QCOMPARE(E().totals.cell(0, 1), QStringLiteral("8"));
        QCOMPARE(E().totals.cell(1, 1), QStringLiteral("0,40"));
        QCOMPARE(E().totals.cell(2, 1), QStringLiteral("30,00"));
        // The unit weight is shown as 0,40, but the total uses 0,395: with the shown figure it
        // would be 12,00.
        QCOMPARE(E().totals.cell(3, 1), QStringLiteral("11,85"));   // 30 x 0,395
        QCOMPARE(E().totals.cell(2, 2), QStringLiteral("25,00"));
        QCOMPARE(E().totals.cell(3, 2), QStringLiteral("22,20"));   // 25 x 0,888
        QCOMPARE(E().lengthLabel, QStringLiteral("Lunghezza 55,00 m"));
        QCOMPARE(E().weightLabel, QStringLiteral("Peso 34,05 Kg"));
        QCOMPARE(RebarTotalsFooter(E()), QStringLiteral("Totali: Lunghezza 55,00 m  Peso 34,05 Kg"));
        // Changing the flag does not touch the labels; the totals have to be computed again. Rows
        // 1 and 2 give 20 + 30 = 50 m and 17,76 + 11,85 = 29,61 kg.
        E().partialTotals = true;  // rows 1 to the current one
        ComputeRebarTotals(E());
        QCOMPARE(E().lengthLabel, QStringLiteral("Lunghezza 50,00 m"));
        QCOMPARE(E().weightLabel, QStringLiteral("Peso 29,61 Kg"));
        QCOMPARE(RebarTotalsFooter(E()), QStringLiteral("Parziali: Lunghezza 50,00 m  Peso 29,61 Kg"));
    }

    void deletedRowStaysUntilTheSave() {
        TypeRow(1, {"A", "12", "2", "2,5", "4"});
        TypeRow(2, {"B", "8", "", "3", "10"});
        TypeRow(3, {"C", "12", "", "1", "5"});
        E().grid.setCurrent(2, 3);
        dialogs_->answers << AnswerYes;
        DeleteRebarRow(E());
        // The deleted row is emptied in place: it keeps its number in column 0 and row 3 does not
        // move up. The length falls to 20 + 5 = 25 m.
        QCOMPARE(RebarRowCells(2), QStringList(9, QString()));
        QCOMPARE(E().grid.cell(2, 0), QStringLiteral("2"));
        QCOMPARE(E().grid.cell(3, RebarStructureColumn), QStringLiteral("C"));
        QCOMPARE(E().lengthLabel, QStringLiteral("Lunghezza 25,00 m"));
        QVERIFY(SaveRebarEditor(E()));
        QVERIFY(!E().modified);
        // Saving closes the gap, so "C" moves from row 3 to row 2 and becomes the last filled row.
        QCOMPARE(E().grid.cell(2, RebarStructureColumn), QStringLiteral("C"));
        QCOMPARE(LastFilledRebarRow(E()), 2);
        // "Tutti" is not asked again.
        dialogs_->answers << AnswerAll;
        DeleteRebarRow(E());
        DeleteRebarRow(E());
        // Three deletions but two questions: the first was answered Yes, the second All, and the
        // third went ahead without asking.
        QCOMPARE(dialogs_->shown.size(), 2);
    }

    // Another copy of the program saved the schedule after this one read it: "Salva" asks, and
    // "No" leaves the file as the other saved it and the typed row in the grid, unsaved.
    void saveOverAScheduleAnotherCopyChanged() {
        TypeRow(1, {"A", "12", "2", "2,5", "4"});
        QVERIFY(SaveRebarEditor(E()));
        const QString file = RebarScheduleFile();
        // Adding a line to what was just saved makes the file differ from what the editor last
        // wrote, which is what the next save must notice.
        const QByteArray others = ReadFileBytes(file) + "B\r\n";
        QVERIFY(WriteFileBytes(file, others));
        TypeRow(2, {"C", "8", "", "3", "10"});
        dialogs_->answers << AnswerNo;
        QVERIFY(!SaveRebarEditor(E()));
        QCOMPARE(dialogs_->messages(),
                 QStringList{QStringLiteral(
                                 "Il libretto dei ferri «%1» è stato modificato da un altro programma dopo "
                                 "l'apertura. Sovrascriverlo?")
                                 .arg(QFileInfo(file).fileName())});
        // Refusing must lose neither side: the file keeps the foreign line, and the typed row
        // stays in the grid, still marked as modified.
        QCOMPARE(ReadFileBytes(file), others);
        QCOMPARE(E().grid.cell(2, RebarStructureColumn), QStringLiteral("C"));
        QVERIFY(E().modified);
    }

    void cellThatDoesNotReadStopsTheSave() {
        TypeRow(1, {"A", "12", "2", "2,5", "4"});
        // The cells are set without calling the entry handler, so nothing is reported yet and the
        // save has to find the bad texts by itself.
        E().grid.setCell(1, RebarDiameterColumn, QStringLiteral("1x"));
        E().grid.setCell(1, RebarFigureColumn, QStringLiteral("?"));
        // The cursor is put elsewhere, so that finding it on row 1 afterwards is the work of the
        // save.
        E().grid.setCurrent(2, RebarStructureColumn);
        QVERIFY(!SaveRebarEditor(E()));
        // Each cell by its row, its column and its text, then that nothing was saved.
        QCOMPARE(dialogs_->messages(),
                 QStringList{QStringLiteral("Errore: Riga 1, diametro: \"1x\" non è un numero\n"
                                            "Riga 1, Figura: \"?\" non è un numero\n"
                                            "Il libretto dei ferri non è stato salvato")});
        QVERIFY(!QFileInfo::exists(RebarScheduleFile()));
        QCOMPARE(E().grid.cell(1, RebarDiameterColumn), QStringLiteral("1x"));
        QCOMPARE(E().grid.currentRow, 1);  // where the first mending is due
        QCOMPARE(E().grid.currentColumn, int(RebarDiameterColumn));
    }

    void gridGrowsKeepingEveryRowAndTheWeights() {
        // A heading, then rows without product, past the spare rows.
        const int rows = RebarSpareRows + 20;
        E().grid.setCurrent(1, 1);
        E().grid.setCell(1, RebarStructureColumn, QStringLiteral("Solaio"));
        for (int r = 2; r <= rows; ++r) {
            // Near the end of the grid a row is inserted before the next one is written. Row r is
            // still empty then, so no filled row is pushed down.
            if (r >= E().grid.rowCount() - 2) {
                E().grid.setCurrent(r, 1);
                InsertRebarRow(E());
            }
            E().grid.setCell(r, RebarDiameterColumn, QStringLiteral("10"));
        }
        QVERIFY(E().grid.rowCount() > rows);
        QCOMPARE(LastFilledRebarRow(E()), rows);
        QCOMPARE(E().grid.cell(1, RebarStructureColumn), QStringLiteral("Solaio"));
        for (int r = 2; r <= rows; ++r) QCOMPARE(E().grid.cell(r, RebarDiameterColumn), QStringLiteral("10"));
        // A weight typed in the table stays, and recomputes the totals.
        TypeRow(rows, {"", "10", "", "2", "1"});
        QCOMPARE(E().weightLabel, QStringLiteral("Peso 1,23 Kg"));  // 2 x 0,617
        // The weights are edited in a separate grid: one call fills it from the table, another
        // writes it back. The schedule shows a new weight once its totals are computed again: 2 m
        // x 1,5 = 3,00.
        TextGrid weights;
        FillRebarWeightGrid(weights);
        QCOMPARE(weights.cell(6, RebarWeightDiameterColumn), QStringLiteral("10"));
        weights.setCell(6, RebarWeightValueColumn, QStringLiteral("1,5"));
        QVERIFY(StoreRebarWeightGrid(weights));
        ComputeRebarTotals(E());
        QCOMPARE(E().weightLabel, QStringLiteral("Peso 3,00 Kg"));
        E().grid.setCurrent(3, 1);
        // The blank row goes in at the current row, so the last filled row moves down by one, and
        // the weight set above is still in force.
        InsertRebarRow(E());
        QCOMPARE(GetRebarUnitWeight(10), 1.5);
        QCOMPARE(LastFilledRebarRow(E()), rows + 1);
        QCOMPARE(RebarRowCells(3), QStringList(9, QString()));
    }

    void weightThatDoesNotReadNamesTheRow() {
        TextGrid weights;
        FillRebarWeightGrid(weights);
        QCOMPARE(weights.cell(1, RebarWeightValueColumn), QStringLiteral("0,15"));  // by the weights' code
        weights.setCell(4, RebarWeightValueColumn, QStringLiteral("abc"));
        // Two changes, one of them unreadable in row 4. The store must refuse both: d 5 is still
        // first in the table afterwards.
        weights.setCell(1, RebarWeightDiameterColumn, QStringLiteral("50"));
        QVERIFY(!StoreRebarWeightGrid(weights));
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Dati numerici errati: riga 4")});
        QCOMPARE(RebarDiameterTable[1].Diameter, 5);  // unchanged
        weights.setCell(4, RebarWeightValueColumn, QStringLiteral("0,40"));
        QVERIFY(StoreRebarWeightGrid(weights));
        // Storing sorts by diameter, so the 50 entered in row 1 ends at index 36 and 6 takes index
        // 1. Grid rows and table indexes therefore need not agree after a change.
        QCOMPARE(RebarDiameterTable[36].Diameter, 50);  // sorted
        QCOMPARE(RebarDiameterTable[1].Diameter, 6);

        // Enter on a weight with a stray operator: said at once, the text kept, not "0".
        FormulasInNumbers = true;
        dialogs_->clear();
        FillRebarWeightGrid(weights);
        weights.setCurrent(22, RebarWeightValueColumn);
        weights.setCell(22, RebarWeightValueColumn, QStringLiteral("4,1x"));
        QVERIFY(!RebarWeightCellEntered(weights));
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Dati numerici errati: riga 22")});
        QCOMPARE(weights.cell(22, RebarWeightValueColumn), QStringLiteral("4,1x"));
        weights.setCell(22, RebarWeightValueColumn, QStringLiteral("4,1*1"));
        QVERIFY(RebarWeightCellEntered(weights));
        QCOMPARE(weights.cell(22, RebarWeightValueColumn), QStringLiteral("4,10"));
        // The flag is shared by the whole program, so it is put back.
        FormulasInNumbers = false;
    }

    void closingAsksToSave() {
        TypeRow(1, {"A", "12", "2", "2,5", "4"});
        dialogs_->answers << AnswerCancel;
        // Cancel returns false, meaning that the window must stay open, and leaves the changes
        // pending, so the next call asks again. Yes saves and returns true.
        QVERIFY(!AskSaveRebarEditor(E()));
        dialogs_->answers << AnswerYes;
        QVERIFY(AskSaveRebarEditor(E()));
        QVERIFY(QFileInfo::exists(RebarScheduleFile()));
        QCOMPARE(dialogs_->shown.at(0).request.title, QStringLiteral("Libretto dei Ferri"));
        QCOMPARE(dialogs_->shown.at(0).request.message, QStringLiteral("Salvare le modifiche"));
    }

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

QUIB_TEST_GUILESS_MAIN(TestRebarEditing)
#include "tst_rebar_editing.moc"
