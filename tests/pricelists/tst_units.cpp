/*
 * Checks the list of units of measure at three levels: the grid functions that load, confirm, sort
 * and save it, the functions that look up and append units straight in the file, and the window
 * that edits the list or picks from it. The grid tests work on a TextGrid in memory whose row 0 is
 * the heading, so units start at row 1. The file tests compare exact bytes on disk. The window
 * tests register a handler first, then make the modal call, and check its results after it
 * returns.
 */
#include "core/grid_utils.h"
#include "core/paths.h"
#include "core/ui/text_grid_model.h"
#include "pricelists/ui/units_window.h"
#include "pricelists/units.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

QString UnitsFile(const TempProgramFolder& folder) { return folder.path(QString::fromLatin1(UnitsFileName)); }

// Two units give five rows: the heading, the units in rows 1 and 2, and two blank rows, so the
// code under test also meets unused rows.
TextGrid GridOf(const QStringList& units) {
    TextGrid grid(int(units.size()) + 3, 1);
    grid.setCell(0, 0, QString::fromLatin1(UnitsHeading));
    for (int i = 0; i < units.size(); ++i) grid.setCell(i + 1, 0, units.at(i));
    return grid;
}

// Types into the grid's current cell: the first key opens the cell's editor, which takes the
// rest, and Enter confirms.
void TypeInGrid(TForm_Umis* w, const QString& text) {
    QTest::keyClicks(w->Grid, text.left(1));
    // The editor opened by the first key now has the focus, so the window must be active before
    // this is called. For a single character such as "+" nothing is left to type here.
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The units from row 1 to the last used row. A grid with only its heading has 0 as last used row
// and gives an empty list; a blank row between units would show up as an empty string.
QStringList Column(const TextGrid& grid) {
    QStringList units;
    for (int row = 1; row <= LastUsedGridRow(grid, 0, 0); ++row) units << grid.cell(row, 0);
    return units;
}

}  // namespace

// The units functions take no path, so each test that touches the file creates its
// TempProgramFolder before calling them.
class TestUnits : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test and again before each data row, so no row depends on the
    // one before it.
    void init() { ResetProgramState(); }

    // A missing file is an empty list; saving two typed units creates it with two lines.
    void missingFileThenSaved() {
        TempProgramFolder folder;
        TextGrid grid;
        LoadUnitsGrid(grid, true);
        QCOMPARE(grid.cell(0, 0), QStringLiteral("Un.Mis."));
        QCOMPARE(LastUsedGridRow(grid, 0, 0), 0);
        QCOMPARE(grid.rowCount(), 1 + UnitsGrowStep + UnitsSpareRows);
        QCOMPARE(grid.currentRow, 1);
        grid.setCell(1, 0, QStringLiteral("  mq "));
        grid.setCell(3, 0, QStringLiteral("m³"));  // a blank row between them is dropped
        // Cleared here so that the check after saving proves that the save itself set it.
        UnitsChanged = false;
        QVERIFY(SaveUnitsGrid(grid));
        QVERIFY(UnitsChanged);
        // Saving trims the blanks around "mq", ends each line with CR LF and writes "³" as the
        // single byte B3, not as UTF-8.
        QCOMPARE(ReadFileBytes(UnitsFile(folder)), QByteArray("mq\r\nm\xB3\r\n"));
    }

    void loadKeepsOrderAndGrows() {
        TempProgramFolder folder;
        QByteArray bytes;
        // Units u0 to u19, with an extra empty line after u3.
        for (int i = 0; i < 20; ++i) bytes += "u" + QByteArray::number(i) + (i == 3 ? "\r\n\r\n" : "\r\n");
        QVERIFY(WriteFileBytes(UnitsFile(folder), bytes));
        TextGrid grid;
        LoadUnitsGrid(grid, false);
        QCOMPARE(grid.rowCount(), 1 + 2 * UnitsGrowStep);  // 20 units: the grid grew once
        QCOMPARE(LastUsedGridRow(grid, 0, 0), 20);
        QCOMPARE(grid.cell(4, 0), QStringLiteral("u3"));
        QCOMPARE(grid.cell(5, 0), QStringLiteral("u4"));  // the empty line is not a unit
    }

    // The first text goes in row 1, the second in row 2, and row 2 is the one confirmed.
    void confirmedCell_data() {
        QTest::addColumn<QString>("above");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plus copies the unit above") << "mc"
                                                    << "+"
                                                    << "mc";
        QTest::newRow("20 characters keep 15") << "mc"
                                               << "abcdefghijklmnopqrst"
                                               << "abcdefghijklmno";
        // The 23 characters lose their three leading blanks before the cut to 15. Cutting first
        // would keep only "metri quadra"; the blank at the end stays because nothing is trimmed
        // after the cut.
        QTest::newRow("long unit trimmed first") << "mc"
                                                 << "   metri quadrati lordi"
                                                 << "metri quadrati ";
        // These 14 characters are within the limit, so the outer blanks stay: trimming applies
        // only to text that is too long.
        QTest::newRow("15 characters untouched") << "mc"
                                                 << " 123456789012 "
                                                 << " 123456789012 ";
        // The copied text goes through the same cut as typed text.
        QTest::newRow("plus of a long unit above") << "abcdefghijklmnopqrst"
                                                   << "+"
                                                   << "abcdefghijklmno";
    }
    void confirmedCell() {
        QFETCH(QString, above);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TextGrid grid = GridOf({above, typed});
        ConfirmUnitCell(grid, 2);
        QCOMPARE(grid.cell(2, 0), kept);
        // Confirming a cell must leave the row it copies from alone, even when that unit is longer
        // than 15 characters.
        QCOMPARE(grid.cell(1, 0), above);
    }

    // On the first row the row above is the heading, which is no unit.
    void plusOnFirstRowStays() {
        TextGrid grid = GridOf({QStringLiteral("+")});
        ConfirmUnitCell(grid, 1);
        QCOMPARE(grid.cell(1, 0), QStringLiteral("+"));
    }

    void sorted_data() {
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("case ignored")
            << QStringList{"mq", "Kg", "a corpo"} << QStringList{"a corpo", "Kg", "mq"};
        // "KG", "kg" and "Kg" compare equal without case, so only a stable sort leaves them in the
        // order given.
        QTest::newRow("equal texts keep their order")
            << QStringList{"ml", "KG", "kg", "Kg"} << QStringList{"KG", "kg", "Kg", "ml"};
    }
    void sorted() {
        QFETCH(QStringList, units);
        QFETCH(QStringList, expected);
        TextGrid grid = GridOf(units);
        QVERIFY(SortUnitsGrid(grid));
        // Blank rows must stay below the units: sorted to the top, they would appear here as
        // leading empty strings.
        QCOMPARE(Column(grid), expected);
        QCOMPARE(grid.cell(0, 0), QStringLiteral("Un.Mis."));
    }

    // Texts are compared without points, blanks and case, but the result is the unit as the file
    // spells it.
    void findUnit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("points and capitals") << "M.C."
                                             << "mc";
        QTest::newRow("blanks") << " m q "
                                << "mq";
        // "Kg" and "k.g." both reduce to "kg"; the earlier line of the file wins.
        QTest::newRow("the first of two with one key") << "kg"
                                                       << "Kg";
        QTest::newRow("not in the list") << "mc3"
                                         << "";
        // Nothing is left to compare once points and blanks are gone, and that must match no unit.
        QTest::newRow("only points") << ". ."
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void findUnit() {
        QFETCH(QString, text);
        QFETCH(QString, found);
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(UnitsFile(folder), "mq\r\nmc\r\nKg\r\nk.g.\r\n"));
        QCOMPARE(FindUnit(text), found);
    }

    // The import appends units it does not know; the next look-up and the editor see them.
    void appendedUnitIsFound() {
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(UnitsFile(folder), "mq\r\nmc"));  // last line without its end
        // Looking up before the append matters: if the list read here were reused unchanged, the
        // look-up of "T" below would miss the new unit.
        QCOMPARE(FindUnit(QStringLiteral("t")), QString());
        UnitsChanged = false;
        QVERIFY(AppendUnit(QStringLiteral(" t\t")));
        QVERIFY(UnitsChanged);
        // The unfinished last line is ended first; otherwise the new unit would run into it as
        // "mct".
        QCOMPARE(ReadFileBytes(UnitsFile(folder)), QByteArray("mq\r\nmc\r\nt\r\n"));
        QCOMPARE(FindUnit(QStringLiteral("T")), QStringLiteral("t"));
        QVERIFY(AppendUnit(QStringLiteral("   ")));  // nothing to add
        QCOMPARE(ReadFileBytes(UnitsFile(folder)), QByteArray("mq\r\nmc\r\nt\r\n"));
    }

    void appendCreatesTheFile() {
        TempProgramFolder folder;
        QVERIFY(AppendUnit(QStringLiteral("cad")));
        QCOMPARE(ReadFileBytes(UnitsFile(folder)), QByteArray("cad\r\n"));
    }

    // A file that cannot be written is reported by name and left as it was.
    void failedWritesAreReported() {
        TempProgramFolder folder;
        QVERIFY(QDir().mkpath(UnitsFile(folder)));  // a folder where the file should be
        ScriptedDialogs dialogs;
        QVERIFY(!WriteUnitsFile({QStringLiteral("mq")}));
        QVERIFY(!AppendUnit(QStringLiteral("mq")));
        // One message for each of the two failed writes.
        QCOMPARE(dialogs.shown.size(), 2);
        for (const ShownWindow& w : std::as_const(dialogs.shown))
            QVERIFY2(w.request.message.contains(UnitsFile(folder)), qPrintable(w.request.message));
        QVERIFY(QFileInfo(UnitsFile(folder)).isDir());
    }

    // --- The window ---------------------------------------------------------------------------

    void windowEditsTypesAndSaves() {
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(UnitsFile(folder), "mq\r\nmc\r\n"));
        RecordedHelpPages help;
        QString result = QStringLiteral("iniziale");
        // Starts as true so that the check after the call also fails if the handler never gets
        // this far.
        bool seenSelect = true;
        // Must be registered before ShowUnitsOfMeasure, which does not return until the window
        // closes.
        OnModal<TForm_Umis>([&](TForm_Umis* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Unità di misura"));
            w->activateWindow();
            // Without an active window no widget has the focus, and TypeInGrid could not reach the
            // cell editor.
            QVERIFY(QTest::qWaitForWindowActive(w));
            seenSelect = w->SelectButton->isVisible();
            QVERIFY(w->PrintButton->isEnabled());
            QCOMPARE(w->PrintButton->toolTip(), QStringLiteral("Stampa l'elenco delle unità di misura"));
            QCOMPARE(w->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Un.Mis.");
            // The heading is the column header here, so the model has one row less than the grid.
            QCOMPARE(w->model()->rowCount(), UnitsGrowStep + UnitsSpareRows);
            // "+" typed under "mc" and confirmed with Enter becomes "mc".
            w->setCurrentRow(3);
            TypeInGrid(w, "+");
            QCOMPARE(w->grid().cell(3, 0), QStringLiteral("mc"));
            // Enter moves on to the next row, which is where the following text lands.
            QCOMPARE(w->currentRow(), 4);
            TypeInGrid(w, "abcdefghijklmnopqrst");
            QCOMPARE(w->grid().cell(4, 0), QStringLiteral("abcdefghijklmno"));
            QTest::mouseClick(w->HelpButton, Qt::LeftButton);
            QTest::mouseClick(w->SortButton, Qt::LeftButton);
            // Sorting has turned mq, mc, mc, abcdefghijklmno into abcdefghijklmno, mc, mc, mq, so
            // row 2 is now "mc".
            w->setCurrentRow(2);
            QTest::mouseClick(w->SaveButton, Qt::LeftButton);  // saves, selects and closes
            // Ends the modal call if the save left the window open, so the test can go on to its
            // checks.
            if (w->isVisible()) w->reject();
        });
        QVERIFY(ShowUnitsOfMeasure(true, QStringLiteral("iniziale"), result));
        QVERIFY(!seenSelect);
        QCOMPARE(result, QStringLiteral("mc"));
        // The file has the sorted order and the shortened text, and keeps both "mc" lines:
        // duplicates are not merged.
        QCOMPARE(ReadFileBytes(UnitsFile(folder)), QByteArray("abcdefghijklmno\r\nmc\r\nmc\r\nmq\r\n"));
        QCOMPARE(help.pages, QStringList{"utilita/unita_misura.html"});
    }

    void windowPicksAUnit_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("result");
        QTest::newRow("double click") << "double click" << true << "mc";
        QTest::newRow("Seleziona") << "Seleziona" << true << "mc";
        // Closing without a choice returns false and hands back the initial text.
        QTest::newRow("Chiudi") << "Chiudi" << false << "iniziale";
    }
    void windowPicksAUnit() {
        QFETCH(QString, how);
        QFETCH(bool, picked);
        QFETCH(QString, result);
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(UnitsFile(folder), "mq\r\nmc\r\n"));
        bool closed = false;
        OnModal<TForm_Umis>([how, &closed](TForm_Umis* w) {
            QVERIFY(w->SelectButton->isVisible());
            QCOMPARE(w->model()->rowCount(), UnitsGrowStep);  // no rows for new units
            w->setCurrentRow(2);
            // The rectangle is in viewport coordinates, so the clicks below go to the viewport and
            // not to the view itself.
            const QRect cell = w->Grid->visualRect(w->model()->indexOf(2, 0));
            if (how == "double click") {
                QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton, {}, cell.center());
            } else if (how == "Seleziona")
                QTest::mouseClick(w->SelectButton, Qt::LeftButton);
            else
                QTest::mouseClick(w->CloseButton, Qt::LeftButton);
            // Noted before the fallback reject, so a window that the click failed to close is
            // still caught after the call.
            closed = !w->isVisible();
            if (!closed) w->reject();
        });
        // Left empty, so "iniziale" can only come from the call itself.
        QString unit;
        QCOMPARE(ShowUnitsOfMeasure(false, QStringLiteral("iniziale"), unit), picked);
        QVERIFY(closed);
        QCOMPARE(unit, result);
        QCOMPARE(ReadFileBytes(UnitsFile(folder)), QByteArray("mq\r\nmc\r\n"));  // nothing saved
    }
};

QUIB_TEST_MAIN(TestUnits)
#include "tst_units.moc"
