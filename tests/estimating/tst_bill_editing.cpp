// Editing the bill in its grid: keys and typed cells, the article look-up and search, the
// side panel's figures, the grid back to rows, saving and reopening.
#include "bill_editing_harness.h"
#include "core/paths.h"
#include "core/value_table.h"
#include "estimating/bill_files.h"
#include "estimating/bill_state.h"
#include "estimating/row_file.h"
#include "pricelists/article_lookup.h"
#include "support/file_bytes.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

const QString PriceWarning = QStringLiteral("Errore: prezzo articolo diverso");

}  // namespace

class TestBillEditing : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }

    // Key sequences on the fixture bill (rows 1 to 12; row 13 on are spare rows).
    void keys_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("searches");
        const QStringList none;
        QTest::newRow("a new row: factors 2 and 3,5, price 10")
            << "@13,2|=1234|E|E|=2|E|=3,5|E|E|E|@13,9|=10|E"
            << QStringList{"13,2=1.234", "13,19=D.01",  "13,4=2,00",  "13,5=3,50",  "13,8=7,00",
                           "13,9=10,00", "13,10=70,00", "14,2=1.234", "14,19=D.01", "14,9="}
            << FixtureBillTotal + 70 << QStringList{PriceWarning} << none;
        QTest::newRow("emptying both factors empties quantity and amount")
            << "@13,2|=1234|E|E|=2|E|=3,5|E|@13,4|=|E|@13,5|=|E"
            << QStringList{"13,4=", "13,5=", "13,8=", "13,10=", "13,9=4,25"} << FixtureBillTotal << none
            << none;
        QTest::newRow("emptying every factor of a loaded row")
            << "@2,4|=|E|@2,5|=|E|@2,6|=|E" << QStringList{"2,4=", "2,8=", "2,10=", "2,9=12,50"}
            << FixtureBillTotal - 131.25 << none << none;
        QTest::newRow("+ copies the factor above")
            << "@5,5|=+|E" << QStringList{"5,5=1,50", "5,8=15,00", "5,10=1.275,00"} << FixtureBillTotal - 1275
            << none << none;
        QTest::newRow("+ on row 1 has no row above to copy")
            << "@1,3|=+|E" << QStringList{"1,3=+"} << FixtureBillTotal << none << none;
        QTest::newRow("a code of the reference list only")
            << "@13,2|=2001|E" << QStringList{"13,2=2.001", "13,19=R.01", "13,9=42,00", "13,8="}
            << FixtureBillTotal << none << none;
        QTest::newRow("words in the code column: searched, the cell emptied")
            << "@13,2|=scavo a sezione|E" << QStringList{"13,2=", "13,19=", "13,9="} << FixtureBillTotal
            << none << QStringList{"scavo a sezione"};
        // Searched (by the code itself when nothing contains it), then said when left unresolved.
        QTest::newRow("an unknown code is searched, then said")
            << "@13,2|=999|E" << QStringList{"13,2=999", "13,19=", "13,9="} << FixtureBillTotal
            << QStringList{ErrorText(QStringLiteral("Articolo 999 non trovato nell'elenco prezzi"))}
            << QStringList{"999"};
        QTest::newRow("an unknown code on a row with a quantity is said, not searched")
            << "@13,2|=102|E|@13,8|=3|E|@13,2|=999|E" << QStringList{"13,2=999", "13,19=", "13,9=", "13,8=3,00"}
            << FixtureBillTotal << QStringList{ErrorText(QStringLiteral("Articolo 999 non trovato nell'elenco prezzi"))}
            << none;
        QTest::newRow("a code shown with its separator, confirmed again")
            << "@11,2|E" << QStringList{"11,2=1.234", "11,19=D.01", "11,9=4,25", "11,10=425,00"}
            << FixtureBillTotal << none << none;
        QTest::newRow("a code typed with a blank separator")
            << "@13,2|=1 234|E" << QStringList{"13,2=1.234", "13,19=D.01", "13,9=4,25"} << FixtureBillTotal
            << none << none;
        QTest::newRow("a code with a quantity already typed is not searched")
            << "@13,2|=102|E|@13,8|=3|E|@13,2|=muratura|E" << QStringList{"13,2=", "13,19=", "13,8=3,00"}
            << FixtureBillTotal << none << none;
        QTest::newRow("a quantity typed without factors moves into Num.")
            << "@13,2|=102|E|@13,8|=12|E" << QStringList{"13,4=12,00", "13,8=12,00", "13,10=1.020,00"}
            << FixtureBillTotal + 1020 << none << none;
        QTest::newRow("a quantity left with a click moves into Num. at the next recomputation")
            << "@13,2|=102|E|@13,8|=12|@14,2" << QStringList{"13,4=12", "13,8=12", "13,10=1.020,00"}
            << FixtureBillTotal + 1020 << none << none;
        QTest::newRow("prices 12,50 and 10 above: warned once per row")
            << "@3,9|=10|E|E|@3,10|@4,9|@4,10|@3,9" << QStringList{"3,9=10,00", "3,10=80,00"}
            << FixtureBillTotal - 20 << QStringList{PriceWarning, PriceWarning, PriceWarning} << none;
        QTest::newRow("a corpo: S or one blank")
            << "@5,15|=si|E|@6,15|=no|E" << QStringList{"5,15=S", "6,15= "} << FixtureBillTotal << none
            << none;
        QTest::newRow("% labour gives its share at once")
            << "@5,11|=10|E" << QStringList{"5,11=10", "5,17=255,00"} << FixtureBillTotal << none << none;
        QTest::newRow("Tab follows the same rules")
            << "@13,2|=102|T|T|=2|T|=3|T"
            << QStringList{"13,19=A.02", "13,4=2,00", "13,5=3,00", "13,8=6,00", "13,10=510,00"}
            << FixtureBillTotal + 510 << none << none;
        // The row's quantity and amount stay as they were until the factor is mended.
        QTest::newRow("a bad factor is reported for the row")
            << "@5,5|=3*(|E" << QStringList{"5,5=3*(", "5,8=30,00", "5,10=2.550,00"} << FixtureBillTotal
            << QStringList{ErrorText(QStringLiteral("Dati numerici errati: nella riga attiva"))} << none;
        // A figure the program cannot hold to the cent: refused as a bad number is, named with the
        // largest figure taken, once (the totals that follow do not say it again); the row's
        // quantity as it was; a price refused counts as one that does not read (no amount, out
        // of the totals) until mended.
        QTest::newRow("a price beyond the cent")
            << "@13,2|=102|E|@13,4|=1|E|@13,9|=1000000000|E"
            << QStringList{"13,9=1.000.000.000,00", "13,8=1,00", "13,10="} << FixtureBillTotal
            << QStringList{ErrorText(QStringLiteral("Riga 13, Prezzo: \"1.000.000.000,00\" supera 999.999.999,99, il numero "
                                                    "più grande accettato: la riga resta com'era"))}
            << none;
        QTest::newRow("a factor whose amount is beyond the cent")
            << "@13,2|=102|E|@13,4|=1|E|@13,5|=20000000|E"
            << QStringList{"13,5=20.000.000,00", "13,8=1,00", "13,10=85,00"} << FixtureBillTotal + 85
            << QStringList{ErrorText(QStringLiteral("Riga 13, Importo: \"1.700.000.000,00\" supera 999.999.999,99, il "
                                                    "numero più grande accettato: la riga resta com'era"))}
            << none;
        QTest::newRow("the largest figure is taken")
            << "@13,2|=102|E|@13,4|=1|E|@13,9|=999999999,99|E"
            << QStringList{"13,9=999.999.999,99", "13,8=1,00", "13,10=999.999.999,99"} << FixtureBillTotal + 999999999.99
            << QStringList{PriceWarning} << none;
        QTest::newRow("a stray operator is a bad factor")
            << "@5,5|=3x|E" << QStringList{"5,5=3x", "5,8=30,00", "5,10=2.550,00"} << FixtureBillTotal
            << QStringList{ErrorText(QStringLiteral("Dati numerici errati: nella riga attiva"))} << none;
    }
    void keys() {
        QFETCH(QString, script);
        QFETCH(QStringList, cells);
        QFETCH(double, total);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, searches);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedSelection selection;
        OpenFixtureBill(folder);
        dialogs.clear();
        PlayKeys(script);
        CheckCells(cells);
        QCOMPARE(BillEditor.GridWorksTotal, total);
        QCOMPARE(dialogs.messages(), messages);
        QCOMPARE(selection.texts(), searches);
        QVERIFY(BillEditor.Modified);
    }

    // Enter or Tab over a code cell left as it stands keeps the row's article, also when an
    // article of the other list shares its numeric code; a code typed anew is looked up.
    void confirmedCodeKeepsTheRowsArticle_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("Tab") << "@13,2|T" << QStringList{"13,2=102", "13,19=T.02", "13,9=9,85"};
        QTest::newRow("Enter") << "@13,2|E" << QStringList{"13,2=102", "13,19=T.02", "13,9=9,85"};
        QTest::newRow("same code typed again") << "@13,2|=102|E" << QStringList{"13,19=T.02", "13,9=9,85"};
        QTest::newRow("another code typed") << "@13,2|=101|E" << QStringList{"13,19=A.01", "13,9=12,50"};
    }
    void confirmedCodeKeepsTheRowsArticle() {
        QFETCH(QString, script);
        QFETCH(QStringList, cells);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedSelection selection;
        RowList rows = FixtureBillRows();
        rows.push_back(FixtureRow(102, "T.02", {QStringLiteral("2")}, QString(), 9.85));
        OpenFixtureBill(folder, rows);
        WriteFixtureArticle(1, {102, "T.02", "Tubo in PVC", 9.85, "m"});
        ReloadPriceList(1);
        ReloadBillIntoEditor(true, 0);
        CheckCells({"13,19=T.02", "13,9=9,85"});
        PlayKeys(script);
        CheckCells(cells);
        QVERIFY(selection.texts().isEmpty());
    }

    void enterWalksTheMeasuresThenTheNextRow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        RowGrid& grid = BillGrid();
        BillCurrentCellChanged(13, 2);
        QList<int> columns;
        for (int i = 0; i < 5; ++i) {
            const BillKeyResult result = BillGridKeyPress(Qt::Key_Enter);
            QVERIFY(result.move);
            QCOMPARE(result.row, 13);
            columns << result.column;
            BillCurrentCellChanged(result.row, result.column);
        }
        QCOMPARE(columns, (QList<int>{3, 4, 5, 6, 7}));
        // Row 13 holds no article: the next row is prefilled with nothing.
        BillKeyResult result = BillGridKeyPress(Qt::Key_Enter);
        QCOMPARE(result.row, 14);
        QCOMPARE(result.column, 2);
        QCOMPARE(grid.currentRow(), 14);
        // Beyond column 7 Enter stays; any other key is the view's.
        BillCurrentCellChanged(14, 9);
        result = BillGridKeyPress(Qt::Key_Enter);
        QVERIFY(result.handled);
        QVERIFY(!result.move);
        QVERIFY(!BillGridKeyPress(Qt::Key_Down).handled);
        // The grid's last row: back to column 2 of the same row.
        const int last = grid.rowCount() - 1;
        BillCurrentCellChanged(last, 7);
        result = BillGridKeyPress(Qt::Key_Return);
        QCOMPARE(result.row, last);
        QCOMPARE(result.column, 2);
    }

    void articleOfTheReferenceListJoinsTheLocalList() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        QVERIFY(!FindArticle(QStringLiteral("R.01"), 2001, LookupBoth, 0));
        PlayKeys(QStringLiteral("@13,2|=2001|E"));
        QVERIFY(FindArticle(QStringLiteral("R.01"), 2001, LookupBoth, 0));
        QCOMPARE(BillGrid().cell(13, 1), QStringLiteral("Pavimento in gres"));
    }

    // Words typed in the code column become the selection window's search; the first of
    // the chosen articles fills the row.
    void searchByWords_data() {
        QTest::addColumn<QStringList>("pick");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("one article chosen")
            << QStringList{"A.02"}
            << QStringList{"13,2=102", "13,19=A.02", "13,9=85,00", "13,1=Muratura in mattoni pieni"};
        // Several chosen go to the article editor's choose mode; without its window none is confirmed.
        QTest::newRow("several chosen: confirmed in the choose mode")
            << QStringList{"D.01", "A.02"} << QStringList{"13,2=", "13,19="};
        QTest::newRow("an article only in the reference list")
            << QStringList{"R.01"} << QStringList{"13,2=2.001", "13,19=R.01", "13,9=42,00"};
        QTest::newRow("cancelled") << QStringList{} << QStringList{"13,2=", "13,19=", "13,9="};
    }
    void searchByWords() {
        QFETCH(QStringList, pick);
        QFETCH(QStringList, cells);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedSelection selection;
        selection.pick = pick;
        OpenFixtureBill(folder);
        // With a quantity on the row the words are not searched; once it is gone they are.
        PlayKeys(QStringLiteral("@13,4|=2|E|@13,2|=muratura|E"));
        QVERIFY(selection.requests.isEmpty());
        PlayKeys(QStringLiteral("@13,4|=|E|@13,2|=muratura|E"));
        QCOMPARE(selection.requests.size(), 1);
        QCOMPARE(selection.requests[0].slot, 1);
        QCOMPARE(selection.requests[0].searchKind, int(SearchDescription));
        QCOMPARE(selection.requests[0].text, QStringLiteral("muratura"));
        CheckCells(cells);
        if (pick.contains(QStringLiteral("R.01")))
            QVERIFY(FindArticle(QStringLiteral("R.01"), 2001, LookupBoth, 0));
        // The menu's searches carry no words.
        selection.requests.clear();
        BillCurrentCellChanged(14, 2);
        SearchArticlesForRow(0);
        QCOMPARE(selection.requests.value(0).slot, 0);
        QCOMPARE(selection.requests.value(0).searchKind, int(NoPresetSearch));
        QVERIFY(selection.requests.value(0).text.isEmpty());
    }

    void panelFollowsTheCurrentRow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        int notices = 0;
        SetBillPanelListener([&] { ++notices; });
        BillCurrentCellChanged(3, 9);
        SetBillPanelListener({});
        QVERIFY(notices > 0);
        const QString currency = CurrencyPrefix();
        QVERIFY(BillPanel.articleKnown);
        QCOMPARE(BillPanel.codeLabel, QStringLiteral("  101  ( A.01 )  "));
        QCOMPARE(BillPanel.partialsCaption, QStringLiteral("  Art.  101  ( A.01 )  "));
        QCOMPARE(BillPanel.memo,
                 QStringList{QStringLiteral("Scavo a sezione obbligata in terreno di qualsiasi natura")});
        QCOMPARE(BillPanel.priceLabel,
                 CurrentBillActivePriceList().PriceCaption + QStringLiteral(" 12,50/m³"));
        QCOMPARE(BillPanel.partialQuantity, QStringLiteral("m³ 18,50"));  // rows 2 and 3
        QCOMPARE(BillPanel.partialAmount, currency + QStringLiteral("231,25"));
        QCOMPARE(BillPanel.totalQuantity, QStringLiteral("m³ 27,50"));  // rows 2 to 4
        QCOMPARE(BillPanel.progressiveTotal, currency + QStringLiteral("231,25"));
        QCOMPARE(BillPanel.documentTotal, currency + QStringLiteral("11.134,15"));
        QCOMPARE(BillPanel.highlightCaption, QStringLiteral("Evidenzia Art. A.01"));
        QVERIFY(!BillPanel.formulaEnabled);
        QCOMPARE(BillPanel.spanCaption, QStringLiteral("Spazia col. da \"N.\" a \"Prezzo\""));
        QCOMPARE(BillGrid().cell(3, 1), DittoMark());

        // A factor column: the formula box shows the cell.
        BillCurrentCellChanged(4, 4);
        QVERIFY(BillPanel.formulaEnabled);
        QCOMPARE(BillPanel.formulaText, QStringLiteral("2*3"));
        QCOMPARE(BillPanel.spanCaption, QStringLiteral("Spazia col. da \"N.\" a \"Num.\""));
        // Page "Vari" of the row with categories and shares.
        BillCurrentCellChanged(7, 2);
        QCOMPARE(BillPanel.workBody, QStringLiteral("  1 "));
        QCOMPARE(BillPanel.subCategory, QStringLiteral("  3 "));
        QCOMPARE(BillPanel.labourTotal, QStringLiteral("309,12"));
        QCOMPARE(BillPanel.safetyTotal, QStringLiteral("20,61"));
        QCOMPARE(BillPanel.spanCaption, QStringLiteral("Spazia col. da \"N.\" a \"Importo\""));
        BillCurrentCellChanged(6, 2);
        QVERIFY(BillPanel.lumpSum);
        // A comment row has no article.
        BillCurrentCellChanged(8, 3);
        QVERIFY(!BillPanel.articleKnown);
        QVERIFY(BillPanel.codeLabel.isEmpty());
        QVERIFY(BillPanel.memo.isEmpty());
        QCOMPARE(BillEditor.GridLabourTotal, 30 * 1030.40 / 100);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The panel is rebuilt for the current row even when the last article looked up (by
    // the descriptions of every row) is the same one.
    void panelAfterTheDescriptionsWereFilled() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        ClearGridRow(12);  // the bill now ends with a row of D.01
        BillCurrentCellChanged(5, 3);
        QCOMPARE(BillPanel.codeLabel, QStringLiteral("  102  ( A.02 )  "));
        FillDescriptions();  // leaves the last row's article (D.01) looked up
        BillCurrentCellChanged(11, 3);
        QCOMPARE(BillPanel.codeLabel, QStringLiteral("  1.234  ( D.01 )  "));
        QCOMPARE(BillPanel.memo, QStringList{QStringLiteral("Tinteggiatura")});
    }

    void textTooLongIsRefused_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("othersLength");  // each of the four other text cells
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("room");
        QTest::newRow("comment of 256") << 3 << 0 << 256 << 255;
        QTest::newRow("comment of 255 fits") << 3 << 0 << 255 << -1;
        QTest::newRow("formula beyond the 480 of the row") << 5 << 100 << 81 << 80;
        QTest::newRow("80 fit beside the others") << 5 << 100 << 80 << -1;
        QTest::newRow("a code column has no such room") << 19 << 100 << 300 << -1;
    }
    void textTooLongIsRefused() {
        QFETCH(int, column);
        QFETCH(int, othersLength);
        QFETCH(int, length);
        QFETCH(int, room);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        RowGrid& grid = BillGrid();
        for (int c : {3, 4, 5, 6, 7})
            if (c != column) grid.setCell(13, c, QString(othersLength, QLatin1Char('1')));
        const QString text(length, QLatin1Char('2'));
        const bool taken = BillCellEdit(13, column, text);
        QCOMPARE(taken, room < 0);
        if (room >= 0) {
            QCOMPARE(
                dialogs.messages(),
                QStringList{ErrorText(QStringLiteral("Testo troppo lungo: la cella può contenere al massimo %1 "
                                                 "caratteri")
                                      .arg(room))});
            QVERIFY(grid.cell(13, column).isEmpty());
        } else {
            QCOMPARE(grid.cell(13, column), text);
        }
        // Neither the row number nor the description is typed into.
        QVERIFY(!BillCellEdit(13, 0, QStringLiteral("5")));
        QVERIFY(!BillCellEdit(13, 1, QStringLiteral("x")));
    }

    // Cells that should hold numbers and do not: one message naming each by row, column and
    // text, the cursor on the first, nothing saved.
    void badCellsSaveNothing() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        const QByteArray before = ReadFileBytes(bill);
        RowGrid& grid = BillGrid();
        PlayKeys(QStringLiteral("@9,4|=7|E"));
        grid.setCell(5, 9, QStringLiteral("abc"));
        grid.setCell(9, 5, QStringLiteral("2*("));
        grid.setCell(7, 12, QStringLiteral("1000"));  // a work body beyond 999
        const RowNode firstBefore = BillRows.front();
        dialogs.clear();
        QVERIFY(!SaveBill());
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("Riga 5, Prezzo: \"abc\" non è un numero\n"
                                                      "Riga 7, Corpo: \"1000\" non è tra 0 e 999\n"
                                                      "Riga 9, Lunghezza: \"2*(\" non è un numero né una formula\n"
                                                      "Il computo non è stato salvato"))});
        QCOMPARE(BillGridBadCell.row, 5);
        QCOMPARE(BillGridBadCell.column, 9);
        QCOMPARE(grid.currentRow(), 5);
        QCOMPARE(grid.currentColumn(), 9);
        QCOMPARE(ReadFileBytes(bill), before);
        QVERIFY(BillEditor.Modified);
        QCOMPARE(CountRows(BillRows), 12);
        QCOMPARE(BillRows.front().AlphaCode, firstBefore.AlphaCode);
        QCOMPARE(GetRowComment(BillRows.front()), GetRowComment(firstBefore));
        // The grid is as typed; "Ok" keeps the editor open.
        QCOMPARE(grid.cell(5, 9), QStringLiteral("abc"));
        QVERIFY(!BillOkCloses({}));
        // Mended, it saves.
        grid.setCell(5, 9, QStringLiteral("85"));
        grid.setCell(9, 5, QStringLiteral("3"));
        grid.setCell(7, 12, QStringLiteral("1"));
        QVERIFY(SaveBill());
        QVERIFY(!BillEditor.Modified);
    }

    // A figure beyond the cent left in its cell: "Salva" names it with the largest figure
    // taken, and writes nothing.
    void figureBeyondTheCentSavesNothing() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        const QByteArray before = ReadFileBytes(bill);
        PlayKeys(QStringLiteral("@9,4|=7|E"));
        BillGrid().setCell(5, 9, QStringLiteral("1000000000"));
        dialogs.clear();
        QVERIFY(!SaveBill());
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("Riga 5, Prezzo: \"1000000000\" supera 999.999.999,99, il numero più "
                                                      "grande accettato: il computo non è stato salvato"))});
        QCOMPARE(ReadFileBytes(bill), before);
        BillGrid().setCell(5, 9, QStringLiteral("85"));
        QVERIFY(SaveBill());
    }

    // A figure beyond the cent in a cell the row's own recomputation did not see (written as
    // a paste writes it): the totals name the cell, once however often they are recomputed;
    // another fault is named; mended and made again, it is named again.
    void figureBeyondTheCentNamedOnceByTheTotals() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        const auto named = [](int row, const QString& column, const QString& text) {
            return QStringList{ErrorText(QStringLiteral("Riga %1, %2: \"%3\" supera 999.999.999,99, il numero più "
                                                        "grande accettato: escluso dal calcolo totali")
                                             .arg(row)
                                             .arg(column, text))};
        };
        dialogs.clear();
        BillGrid().setCell(5, BillColPrice, QStringLiteral("2000000000"));
        RecomputeBillGrid();
        QCOMPARE(dialogs.messages(), named(5, QStringLiteral("Prezzo"), QStringLiteral("2000000000")));
        dialogs.clear();
        RecomputeBillGrid();
        RecomputeBillGrid();
        QVERIFY(dialogs.messages().isEmpty());
        // Another text in the cell is another fault.
        BillGrid().setCell(5, BillColPrice, QStringLiteral("3000000000"));
        RecomputeBillGrid();
        QCOMPARE(dialogs.messages(), named(5, QStringLiteral("Prezzo"), QStringLiteral("3000000000")));
        // Mended: nothing said; the same fault made again is said again.
        dialogs.clear();
        BillGrid().setCell(5, BillColPrice, QStringLiteral("85"));
        RecomputeBillGrid();
        QVERIFY(dialogs.messages().isEmpty());
        BillGrid().setCell(5, BillColPrice, QStringLiteral("3000000000"));
        RecomputeBillGrid();
        QCOMPARE(dialogs.messages(), named(5, QStringLiteral("Prezzo"), QStringLiteral("3000000000")));
    }

    // A new row by code, one by search words with a formula factor, "Ok": the file holds
    // exactly the rows typed, and the reopened bill shows them.
    void saveAndReopen() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedSelection selection;
        selection.pick = {QStringLiteral("A.02")};
        const QString bill = OpenFixtureBill(folder);
        PlayKeys(QStringLiteral("@13,2|=2001|E|=Pavimenti|E|=2|E|=3,5|E|E|E"));
        PlayKeys(QStringLiteral("@14,2|=muratura|E|E|=4|E|=2*3|E"));
        QCOMPARE(BillGrid().cell(14, 5), QStringLiteral("2*3"));
        QCOMPARE(BillGrid().cell(14, 8), QStringLiteral("24,00"));
        QVERIFY(BillEditor.Modified);
        QVERIFY(BillOkCloses({}));
        QVERIFY(!BillEditor.Modified);

        // The same rows written by the row file's own writer.
        RowList expected = FixtureBillRows();
        RowNode floor = FixtureRow(2001, "R.01", {QStringLiteral("2,00"), QStringLiteral("3,50")},
                                   QStringLiteral("Pavimenti"), 42);
        expected.push_back(floor);
        RowNode wall =
            FixtureRow(102, "A.02", {QStringLiteral("4,00"), QStringLiteral("2*3")}, QString(), 85);
        expected.push_back(wall);
        ComputeRowQuantities(expected, true);
        const QString reference = folder.path(QStringLiteral("job/Prezzari/Regionale"));
        const QString golden = folder.path(QStringLiteral("atteso.c6d"));
        QVERIFY(SaveRowFile(golden, expected, FixtureHeader(reference)));
        QCOMPARE(ReadFileBytes(bill), ReadFileBytes(golden));
        QVERIFY(QFile::exists(BackupName(bill)));

        // Reopened: what was typed.
        ResetBillEditorState();
        ResetBillEditing();
        SetCurrentBill(bill);
        ReloadBillIntoEditor(true, 0);
        CheckCells({"13,2=2.001", "13,3=Pavimenti", "13,4=2,00", "13,5=3,50", "13,8=7,00", "13,9=42,00",
                    "13,10=294,00", "13,19=R.01", "14,2=102", "14,5=2*3", "14,8=24,00", "14,10=2.040,00",
                    "14,19=A.02"});
        QCOMPARE(BillGrid().lastFilledRow(), 14);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A quantity typed straight into "Quantità" and saved before Enter or Tab, by "Salva",
    // "Ok" or "Si" of the close question: the row is saved as Enter would leave it (the
    // quantity as "Num."), and the bill opens again with the same quantity and amount.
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
        const QString bill = OpenFixtureBill(folder);
        PlayKeys(QStringLiteral("@13,2|=102|E|@13,8|=12,5"));
        dialogs.clear();
        if (how == QLatin1String("save")) {
            QCOMPARE(SaveBillAndContinue({}), BillSaveOutcome::Saved);
        } else if (how == QLatin1String("ok")) {
            QVERIFY(BillOkCloses({}));
        } else {
            dialogs.answers.enqueue(AnswerYes);
            QVERIFY(ConfirmCloseBill());
        }
        QCOMPARE(dialogs.messages(), how == QLatin1String("close")
                                         ? QStringList{QStringLiteral("Salvare le modifiche")}
                                         : QStringList());
        QVERIFY(!BillEditor.Modified);
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(bill, rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), 13);
        QCOMPARE(rows.back().Quantity, 12.5);
        QCOMPARE(GetRowNumberText(rows.back()), QStringLiteral("12,5"));
        QCOMPARE(rows.back().Factors[0], 12.5);

        ReloadBillIntoEditor(true, 0);
        CheckCells({"13,4=12,5", "13,8=12,50", "13,9=85,00", "13,10=1.062,50"});
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal + 1062.5);  // 12,5 x 85
    }

    // Rows stored with a quantity and no factors (a bill saved before the row was recomputed)
    // keep it when the bill is opened, on screen and in the rows the prints are composed
    // from; a row without an article has no quantity to keep, as its grid row shows none.
    void storedQuantityWithoutFactorsLoads() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RowList rows = FixtureBillRows();
        RowNode alpha = FixtureRow(102, "A.02", {}, QString(), 85);
        alpha.Quantity = 12.5;  // 1.062,50
        rows.push_back(alpha);
        RowNode numeric = FixtureRow(104, "", {}, QString(), 18.4);
        numeric.Quantity = 3;  // 55,20
        rows.push_back(numeric);
        RowNode bare = FixtureRow(0, "", {}, QStringLiteral("nota"), 10);
        bare.Quantity = 7;
        rows.push_back(bare);
        OpenFixtureBill(folder, rows);
        CheckCells({"13,4=12,50", "13,8=12,50", "13,10=1.062,50", "14,4=3,00", "14,8=3,00", "14,10=55,20",
                    "15,4=", "15,8=", "15,10="});
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal + 1062.5 + 55.2);
        std::vector<double> quantities;
        for (auto it = std::next(BillRows.begin(), 12); it != BillRows.end(); ++it)
            quantities.push_back(it->Quantity);
        QCOMPARE(quantities, (std::vector<double>{12.5, 3, 0}));
    }

    // A bill saved when a missing operand still counted as 0 ("2*3+" as 6) opens with its
    // figures as stored and without a message; the cell is named at the save, for mending.
    void storedFormulaReadsAsStored() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RowList rows = FixtureBillRows();
        RowNode& third = *std::next(rows.begin(), 3);  // "2*3" x 1,5 = 9 -> 112,50
        SetRowNumberText(third, QStringLiteral("2*3+"));
        const QString bill = OpenFixtureBill(folder, rows);
        CheckCells({"4,4=2*3+", "4,8=9,00", "4,10=112,50"});
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal);
        QVERIFY(dialogs.messages().isEmpty());
        const QByteArray before = ReadFileBytes(bill);
        QVERIFY(!SaveBill());
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("Riga 4, Numero: \"2*3+\" non è un numero né una formula: "
                                                      "il computo non è stato salvato"))});
        QCOMPARE(ReadFileBytes(bill), before);
    }

    // Figures typed in a row without a code or a description: such a row is no row to the
    // file, so the save asks before dropping it; "No" saves nothing.
    void rowWithFiguresOnlyIsAskedAbout_data() {
        QTest::addColumn<bool>("agree");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void rowWithFiguresOnlyIsAskedAbout() {
        QFETCH(bool, agree);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        const QByteArray before = ReadFileBytes(bill);
        PlayKeys(QStringLiteral("@13,4|=2|E|=3|E"));
        QVERIFY(BillGrid().isRowBlank(13));
        dialogs.answers.enqueue(agree ? AnswerYes : AnswerNo);
        QCOMPARE(SaveBill(), agree);
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("La riga 13 ha misure ma né codice né descrizione: non verrà "
                                                         "salvata. Salvare comunque?")});
        if (!agree) {
            QCOMPARE(ReadFileBytes(bill), before);
            QVERIFY(BillEditor.Modified);
            return;
        }
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(bill, rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), 12);
    }

    // Enter in "H/Peso" prefills the next row. Left untouched it is not a row: not in the
    // totals, not saved. Typing into it, completing it with Enter or "Ripeti ultima riga" make
    // it the user's; a row inserted above takes the mark along with its row.
    void prefilledRows_data() {
        QTest::addColumn<bool>("repeatMode");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("saved");
        QTest::addColumn<double>("total");
        // Row 13: 2 x 3 of A.02 at 85 = 510; Enter in "H/Peso" prefills row 14.
        const QString row13 = QStringLiteral("@13,2|=102|E|E|=2|E|=3|E|E|E");
        const double with13 = FixtureBillTotal + 510;
        QTest::newRow("codes copied, left") << false << row13 << "" << 13 << with13;
        QTest::newRow("codes copied, walked to H/Peso without typing") << false << row13 + "|E|E|E|E|E"
                                                                       << "" << 13 << with13;
        QTest::newRow("codes copied, completed with Enter") << false << row13 + "|E|E|E|E|E|E"
                                                            << "" << 14 << with13;
        QTest::newRow("codes copied, a factor typed") << false << row13 + "|E|E|=4|E"
                                                      << "" << 14 << with13 + 340;
        QTest::newRow("codes copied, a comment typed") << false << row13 + "|E|=muro"
                                                       << "" << 14 << with13;
        QTest::newRow("codes copied, another code typed") << false << row13 + "|=101|E"
                                                          << "" << 14 << with13;
        QTest::newRow("codes copied, Ripeti ultima riga") << false << row13 << "repeat" << 14 << with13 + 510;
        QTest::newRow("codes copied, a row inserted above") << false << row13 + "|@5,2"
                                                            << "insert" << 13 << with13;
        QTest::newRow("whole row repeated, left") << true << row13 << "" << 13 << with13;
        QTest::newRow("whole row repeated, completed with Enter") << true << row13 + "|E|E|E|E|E|E"
                                                                  << "" << 14 << with13 + 510;
        QTest::newRow("whole row repeated, a factor typed") << true << row13 + "|E|E|=4|E"
                                                            << "" << 14 << with13 + 1020;  // 4 x 3
    }
    void prefilledRows() {
        QFETCH(bool, repeatMode);
        QFETCH(QString, script);
        QFETCH(QString, command);
        QFETCH(int, saved);
        QFETCH(double, total);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        BillEditor.RepeatRowMode = repeatMode;
        PlayKeys(script);
        if (command == QLatin1String("repeat")) {
            QVERIFY(ToggleRepeatRowMode());
        } else if (command == QLatin1String("insert")) {
            InsertGridRow();
            QCOMPARE(BillGrid().cell(15, BillColLastCode), QStringLiteral("A.02"));
        }
        RecomputeBillGrid();
        QCOMPARE(BillEditor.GridWorksTotal, total);
        QCOMPARE(SaveBillAndContinue({}), BillSaveOutcome::Saved);
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(bill, rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), saved);
        // Reopened, the bill shows what the screen showed.
        QCOMPARE(BillGrid().lastFilledRow(), saved);
        QCOMPARE(BillEditor.GridWorksTotal, total);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "Salva e continua" rebuilds the grid from the saved rows: a deleted row is gone.
    void saveAndContinueDropsBlankRows() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        dialogs.answers.enqueue(AnswerYes);
        BillCurrentCellChanged(5, 4);
        QVERIFY(DeleteGridRow());
        QVERIFY(BillGrid().isRowBlank(5));
        QCOMPARE(BillEditor.GridWorksTotal, FixtureBillTotal - 2550);
        QCOMPARE(SaveBillAndContinue({}), BillSaveOutcome::Saved);
        QCOMPARE(BillGrid().lastFilledRow(), 11);
        QCOMPARE(BillGrid().cell(5, 19), QStringLiteral("B.01"));
        QCOMPARE(QFileInfo(bill).size(), qint64(12 * RowFileRecordSize));
        QVERIFY(!BillEditor.Modified);
    }

    // Every row deleted: the file keeps its header alone rather than the old rows.
    void everyRowDeletedSavesAnEmptyBill() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedGridPrompts prompts;
        GridPromptsScope scope(&prompts);
        const QString bill = OpenFixtureBill(folder);
        prompts.range = {0, QString(), 1, 0, 12};
        QVERIFY(DeleteRowGroup());
        QVERIFY(SaveBill());
        QCOMPARE(QFileInfo(bill).size(), qint64(RowFileRecordSize));
        ReloadBillIntoEditor(true, 0);
        QCOMPARE(BillGrid().lastFilledRow(), 1);
        QVERIFY(BillGrid().isRowBlank(1));
    }

    void failedSaveKeepsTheRows() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = OpenFixtureBill(folder);
        const QByteArray before = ReadFileBytes(bill);
        PlayKeys(QStringLiteral("@13,2|=101|E|E|=5|E"));
        BillSaveBlocked = true;  // as after a file that could not be read whole
        dialogs.clear();
        QVERIFY(!BillOkCloses({}));
        QVERIFY(dialogs.messages().value(0).contains(QStringLiteral("non viene salvato")));
        QCOMPARE(SaveBillAndContinue({}), BillSaveOutcome::Failed);
        QVERIFY(BillEditor.Modified);
        QCOMPARE(BillGrid().cell(13, 4), QStringLiteral("5,00"));
        QCOMPARE(ReadFileBytes(bill), before);

        // A bill without a file: the save dialog cancelled keeps the grid; "Ok" lets the
        // close question follow.
        BillSaveBlocked = false;
        BillFile.clear();
        int asked = 0;
        const auto cancelled = [&] {
            ++asked;
            return false;
        };
        QCOMPARE(SaveBillAndContinue(cancelled), BillSaveOutcome::NotNamed);
        QCOMPARE(BillGrid().cell(13, 4), QStringLiteral("5,00"));
        QVERIFY(BillOkCloses(cancelled));
        QCOMPARE(asked, 2);
        QVERIFY(BillEditor.Modified);
    }

    // The rows rebuilt from the grid: blank rows kept or not, the current row's node.
    // "Tabella Commenti": the picker over the table named after the bill offers "Importa", and
    // the picked text becomes the comment of the current row.
    void commentTablePick() {
        TempProgramFolder folder;
        const QString bill = OpenFixtureBill(folder);
        ValueTablePickRequest asked;
        SetValueTablePicker([&asked](const ValueTablePickRequest& request) {
            asked = request;
            ValueTablePickReply reply;
            reply.picked = true;
            reply.value = QStringLiteral("muro in mattoni");
            return reply;
        });
        PlayKeys(QStringLiteral("@2,3"));
        QVERIFY(PickBillComment());
        SetValueTablePicker({});
        QCOMPARE(asked.caption, QStringLiteral("Tabella Commenti"));
        QCOMPARE(asked.file, ChangeExt(bill, QStringLiteral("tab")));
        QVERIFY(asked.showOk);
        QVERIFY(asked.importMode < 0);
        QCOMPARE(BillGrid().cell(2, BillColComment), QStringLiteral("muro in mattoni"));

        // "OK" with nothing chosen (the table empty): the comment stays, the bill unchanged.
        SetBillModified(false, true);
        SetValueTablePicker([](const ValueTablePickRequest&) {
            ValueTablePickReply reply;
            reply.picked = true;
            return reply;
        });
        QVERIFY(!PickBillComment());
        SetValueTablePicker({});
        QCOMPARE(BillGrid().cell(2, BillColComment), QStringLiteral("muro in mattoni"));
        QVERIFY(!BillEditor.Modified);
    }

    void gridToRows() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        OpenFixtureBill(folder);
        RowGrid& grid = BillGrid();
        ClearGridRow(5);
        BillCurrentCellChanged(5, 3);
        QVERIFY(GridToBillRows(false));
        QCOMPARE(CountRows(BillRows), 11);
        QCOMPARE(BillCurrentRowNode()->AlphaCode, QStringLiteral("B.01"));  // the row after the blank one
        QVERIFY(GridToBillRows(true));
        QCOMPARE(CountRows(BillRows), 12);
        QVERIFY(IsRowEmpty(*BillCurrentRowNode()));
        const RowNode& seventh = *std::next(BillRows.begin(), 6);
        QCOMPARE(seventh.CategoryCode, 1002003);
        QCOMPARE(seventh.LabourPercent, 30.0f);
        QCOMPARE(seventh.SafetyPercent, 2.0f);
        QCOMPARE(seventh.OrderNumber, 7);
        const RowNode& fourth = *std::next(BillRows.begin(), 3);
        QCOMPARE(fourth.FactorIsFormula[0], std::uint8_t(1));
        QCOMPARE(fourth.Factors[0], 6.0);
        QCOMPARE(GetRowNumberText(fourth), QStringLiteral("2*3"));
        QCOMPARE(std::next(BillRows.begin(), 5)->LumpSum, std::uint8_t(1));
        QCOMPARE(std::next(BillRows.begin(), 10)->Code, 1234);
        // A long alphanumeric code is cut to its room.
        grid.setCell(6, 19, QString(30, QLatin1Char('Z')));
        QVERIFY(GridToBillRows(false));
        QCOMPARE(std::next(BillRows.begin(), 4)->AlphaCode, QString(24, QLatin1Char('Z')));
        QVERIFY(dialogs.messages().isEmpty());
    }
};

QUIB_TEST_MAIN(TestBillEditing)
#include "tst_bill_editing.moc"
