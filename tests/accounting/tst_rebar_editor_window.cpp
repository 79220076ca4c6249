// The rebar schedule editor used as a user uses it: a new schedule from the main window, rows
// typed with the keyboard, totals per diameter, a row deleted, saved, opened again.
#include "accounting/rebar_editing.h"
#include "accounting/rebar_file.h"
#include "accounting/rebar_state.h"
#include "accounting/ui/rebar_editor_window.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/documents.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/value_table.h"
#include "printing/grid_print_service.h"
#include "prints/print_settings.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Reads the editor's state and not the widget, so the checks see what was really stored.
QString RebarCell(int row, int column) { return RebarEditor.grid.cell(row, column); }

// The nine columns after the row number, to compare a whole row at once.
QStringList RebarWindowRowCells(int row) {
    QStringList cells;
    for (int c = 1; c < RebarColumnCount; ++c) cells << RebarCell(row, c);
    return cells;
}

// Rows count from 1 as in the editor's grid, while the model counts from 0; columns are the same
// in both. The cell is scrolled into view first, because visualRect has to fall inside the
// viewport that receives the click.
void ClickCell(QTableView* grid, int row, int column) {
    const QModelIndex i = grid->model()->index(row - 1, column);
    grid->scrollTo(i);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
    // A failed check returns from this helper alone: the test is recorded as failed, but the
    // caller goes on.
    QCOMPARE(grid->currentIndex(), i);
}

// Types the text into the current cell's editor and leaves it with Enter.
void TypeAndEnter(QTableView* grid, const QString& text) {
    // An empty text opens no editor: Enter is sent to the grid itself, which moves on and leaves
    // the cell as it is.
    if (!text.isEmpty()) {
        grid->edit(grid->currentIndex());
        // The cell editor is found through the keyboard focus, so the window must be active.
        // Selecting its content first makes the typed text replace the old one instead of joining
        // it.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    } else {
        QTest::keyClick(grid, Qt::Key_Return);
    }
}

// Row 1 typed: "Trave", 20 m of d 12 (2 x 2,5 x 4).
void TypeTraveRow(QTableView* grid) {
    // One click is enough, because Enter moves to the next column after each text. The last Enter,
    // on the fifth column, leaves the cursor on the first cell of row 2.
    ClickCell(grid, 1, RebarStructureColumn);
    for (const char* text : {"Trave", "12", "2", "2,5", "4"}) TypeAndEnter(grid, QString::fromUtf8(text));
}

// Takes the row counted from 1, as ClickCell does, and compares it with the view's own index.
void CheckCurrent(QTableView* grid, int row, int column) {
    QCOMPARE(grid->currentIndex().row() + 1, row);
    QCOMPARE(grid->currentIndex().column(), column);
}

// Has to be called before the command that opens the editor: the checks run while the modal window
// is up, and the window is closed after them if they left it open.
void OnRebarEditor(std::function<void(TForm34*)> checks) {
    OnModal<TForm34>([checks](TForm34* w) {
        // A failed check returns early from the callback, and the modal window would then stay
        // open and hold up the test. The destructor closes it on that path too; clearing the
        // modified flag first avoids a question about saving.
        struct Closer {
            TForm34* w;
            ~Closer() {
                if (w->isVisible()) {
                    RebarEditor.modified = false;
                    w->reject();
                }
            }
        } closer{w};
        w->activateWindow();
        // Typing relies on the focus widget, which is found once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(w));
        checks(w);
    });
}

}  // namespace

// Each test queues the file name for the open dialog, registers its checks with OnRebarEditor and
// then runs a command of the main window. Values needed after the window has closed are kept in
// local variables that the callbacks capture by reference.
class TestRebarEditorWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TForm1> window_;

private slots:
    void init() {
        ResetProgramState();
        // The editor state is global and outlives the windows, so rows and flags of the preceding
        // test are dropped here.
        RebarEditor = RebarEditorState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // The main window is given the folder's path, so the folder has to exist first.
        window_ = std::make_unique<TForm1>(folder_->path(), QStringList{});
        // These values are set after the main window is built, so they hold whatever its
        // construction left in Settings. Without blank separators the largest figure is written
        // 999.999.999,99 in the messages below.
        Settings.BlankThousandsSep = false;
        Settings.UseLocalRounding = true;
        Settings.RoundRebarNumbers = 12;
        Settings.RoundRebarLengths = 12;
        Settings.RoundRebarWeights = 12;
    }
    void cleanup() {
        // Released in the reverse order of init, so that the window goes while the scripted
        // dialogs and the folder still exist.
        window_.reset();
        dialogs_.reset();
        folder_.reset();
    }

    // A diameter not in the table, typed and left by Tab, by Enter or by a click on another
    // cell: one message "Diametro (31) inesistente in tabella"; the row weighs nothing.
    void unknownDiameterSaidOnLeaving_data() {
        QTest::addColumn<QString>("leave");
        QTest::newRow("Tab") << "Tab";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("a click away") << "click";
    }
    void unknownDiameterSaidOnLeaving() {
        QFETCH(QString, leave);
        const QString file = folder_->path(QStringLiteral("Ferri.LdF"));
        dialogs_->openFiles.enqueue(file);
        // The checks sit in a callback: if the editor never opened, none would run and the test
        // would pass. The flag, checked at the end, rules that out.
        bool seen = false;
        OnRebarEditor([&](TForm34* w) {
            seen = true;
            QTableView* grid = w->Grid;
            ClickCell(grid, 1, RebarStructureColumn);
            TypeAndEnter(grid, QStringLiteral("Trave"));
            CheckCurrent(grid, 1, RebarDiameterColumn);
            // The editor is handled here directly because TypeAndEnter always leaves with Enter,
            // while this test varies the way out.
            grid->edit(grid->currentIndex());
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("31"));
            // The click goes to another row and column, so the cell is left without any key
            // reaching the editor.
            if (leave == QLatin1String("Tab"))
                QTest::keyClick(editor, Qt::Key_Tab);
            else if (leave == QLatin1String("Enter"))
                QTest::keyClick(editor, Qt::Key_Return);
            else
                ClickCell(grid, 3, RebarLengthColumn);
            // The message may arrive after the key has been handled, so the check waits for the
            // first one. The further 50 ms give a second message time to show up, and the exact
            // comparison then fails on it.
            QTRY_COMPARE(dialogs_->messages().size(), 1);
            QTest::qWait(50);
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Diametro (31) inesistente in tabella"))});
            QCOMPARE(RebarCell(1, RebarDiameterColumn), QStringLiteral("31"));
            QVERIFY(RebarEditor.modified);
        });
        window_->RunCommand(Action::NewRebar);
        QVERIFY(seen);
    }

    void newScheduleTypedSavedAndOpenedAgain() {
        // The three commands must be present in the main window's list and marked as built before
        // they are run.
        for (Action a : {Action::NewRebar, Action::OpenRebar, Action::ViewRebar})
            QVERIFY(FindMainCommand(a)->built);
        // No such file exists yet: for a new schedule the open dialog supplies just the name under
        // which it will be saved.
        const QString file = folder_->path(QStringLiteral("Ferri.LdF"));
        dialogs_->openFiles.enqueue(file);
        bool seen = false;
        OnRebarEditor([&](TForm34* w) {
            seen = true;
            QTableView* grid = w->Grid;
            QCOMPARE(w->windowTitle(), QStringLiteral("Libretto dei Ferri - ") + StripExtForTest(file));
            ClickCell(grid, 1, RebarStructureColumn);
            for (const char* text : {"Pilastro", "12", "2", "2,5", "4"}) TypeAndEnter(grid, QString::fromUtf8(text));
            // The figure is blank because Enter on the fifth column goes to the next row without
            // passing through it. The row gives 2 x 2,5 x 4 = 20 m, and 20 x 0,888 = 17,76 kg.
            QCOMPARE(RebarWindowRowCells(1),
                     (QStringList{"Pilastro", "12", "2,00", "2,50", "4,00", "", "20,00", "2,22", "17,76"}));
            // From column 5 onto a blank row: the diameter comes down.
            CheckCurrent(grid, 2, RebarStructureColumn);
            QCOMPARE(RebarCell(2, RebarDiameterColumn), QStringLiteral("12"));
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            // The 8 replaces the diameter 12 that came down by itself. The empty text passes over
            // the third column, which is left out of the product: 3 x 10 = 30 m.
            for (const char* text : {"Trave", "8", "", "3", "10"}) TypeAndEnter(grid, QString::fromUtf8(text));
            for (const char* text : {"Solaio", "12", "", "1", "5"}) TypeAndEnter(grid, QString::fromUtf8(text));
            CheckCurrent(grid, 4, RebarStructureColumn);
            // Totals per diameter: d 8 30 m, d 12 25 m.
            QCOMPARE(RebarEditor.totals.columnCount(), 3);
            // The totals model has no row offset, unlike that of the schedule: index (3, 2) is the
            // weight of the second diameter, 25 x 0,888 = 22,20.
            QCOMPARE(w->TotalsGrid->model()->index(0, 1).data().toString(), QStringLiteral("8"));
            QCOMPARE(w->TotalsGrid->model()->index(3, 2).data().toString(), QStringLiteral("22,20"));
            QCOMPARE(w->LengthLabel->text(), QStringLiteral("Lunghezza 55,00 m"));
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 34,05 Kg"));
            // "parziali": rows 1 to the current one.
            ClickCell(grid, 2, RebarSimilarColumn);
            // Clicks near the left edge, where a radio button has its indicator, as the middle of
            // a wide button may lie beyond the part that reacts.
            QTest::mouseClick(w->PartialButton, Qt::LeftButton, {}, QPoint(6, w->PartialButton->height() / 2));
            QCOMPARE(w->LengthLabel->text(), QStringLiteral("Lunghezza 50,00 m"));
            QCOMPARE(RebarTotalsFooter(RebarEditor), QStringLiteral("Parziali: Lunghezza 50,00 m  Peso 29,61 Kg"));
            QTest::mouseClick(w->TotalButton, Qt::LeftButton, {}, QPoint(6, w->TotalButton->height() / 2));
            QCOMPARE(w->LengthLabel->text(), QStringLiteral("Lunghezza 55,00 m"));
            // Deleting row 2 empties it; it goes at the save.
            dialogs_->answers.enqueue(AnswerYes);
            QTest::mouseClick(w->button(QStringLiteral("&Cancella riga")), Qt::LeftButton);
            QCOMPARE(RebarWindowRowCells(2), QStringList(9, QString()));
            QCOMPARE(RebarCell(3, RebarStructureColumn), QStringLiteral("Solaio"));
            // Row 2's 30 m are gone: 20 + 5 = 25 m.
            QCOMPARE(w->LengthLabel->text(), QStringLiteral("Lunghezza 25,00 m"));
            QTest::mouseClick(w->button(QStringLiteral("&Salva")), Qt::LeftButton);
            QVERIFY(QFileInfo::exists(file));
            // The save removed the emptied row, so "Solaio" moved up from row 3.
            QCOMPARE(RebarCell(2, RebarStructureColumn), QStringLiteral("Solaio"));
            QVERIFY(!w->windowTitle().endsWith(ModifiedTag(true)));
            // Nothing is left to save, so leaving asks no question; the count of dialogs after the
            // command confirms it.
            QTest::mouseClick(w->button(QStringLiteral("&Esci")), Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::NewRebar);
        QVERIFY(seen);
        QCOMPARE(dialogs_->fileRequests.first().title, QStringLiteral("Libretto da aprire"));
        QCOMPARE(dialogs_->shown.size(), 1);  // the delete question only

        // "Apri" shows the same rows and totals.
        dialogs_->clear();
        dialogs_->openFiles.enqueue(file);
        seen = false;
        OnRebarEditor([&](TForm34* w) {
            seen = true;
            // The row comes back from the file as it was typed, except that the figure left blank
            // now reads 0.
            QCOMPARE(RebarWindowRowCells(1),
                     (QStringList{"Pilastro", "12", "2,00", "2,50", "4,00", "0", "20,00", "2,22", "17,76"}));
            QCOMPARE(RebarCell(2, RebarStructureColumn), QStringLiteral("Solaio"));
            QCOMPARE(LastFilledRebarRow(RebarEditor), 2);
            QCOMPARE(w->LengthLabel->text(), QStringLiteral("Lunghezza 25,00 m"));
            // 17,76 + 5 x 0,888 = 17,76 + 4,44 = 22,20.
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 22,20 Kg"));
            QTest::mouseClick(w->button(QStringLiteral("&Esci")), Qt::LeftButton);
        });
        window_->RunCommand(Action::OpenRebar);
        QVERIFY(seen);
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));
    }

    // A weight that does not read keeps "Pesi Specifici" open and names its row; a weight
    // changed there recomputes the rows and the totals.
    void weightTableChangesTheTotals() {
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Pesi.LdF")));
        bool seen = false;
        OnRebarEditor([&](TForm34* w) {
            QTableView* grid = w->Grid;
            ClickCell(grid, 1, RebarStructureColumn);
            for (const char* text : {"Trave", "10", "", "2", "1"}) TypeAndEnter(grid, QString::fromUtf8(text));
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 1,23 Kg"));  // 2 x 0,617
            // Registered before the click that opens the weights window, as that window is modal
            // too.
            WhenModal<TForm35>([&](TForm35* t) {
                seen = true;
                // The open bracket is never closed, so the text is not a number. It is written
                // straight into the grid, which leaves OK to find it.
                t->grid().setCell(6, RebarWeightValueColumn, QStringLiteral("(1,5"));
                QTest::mouseClick(t->OkButton, Qt::LeftButton);
                // OK must not close on an unreadable weight: the user would lose the place to mend
                // it.
                QVERIFY(t->isVisible());
                QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Dati numerici errati: riga 6")});
                t->grid().setCell(6, RebarWeightValueColumn, QStringLiteral("1,5"));
                QTest::mouseClick(t->OkButton, Qt::LeftButton);
                QVERIFY(!t->isVisible());
            });
            QTest::mouseClick(w->button(QStringLiteral("&Pesi Specifici")), Qt::LeftButton);
            QVERIFY(seen);
            // 2 m x 1,5 = 3,00 kg. The unit weight column also becomes 3,00, the 2 m length x 1,5,
            // which shows that the row was recomputed and not just the label.
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 3,00 Kg"));
            QCOMPARE(RebarCell(1, RebarUnitWeightColumn), QStringLiteral("3,00"));
        });
        window_->RunCommand(Action::NewRebar);
    }

    // A number with a stray operator is refused as any bad number is: "5x" as a length and
    // "4,1x" as a weight per metre are said at once and stay in their cells for mending; the
    // row then shows and counts nothing worked out (neither from its former length nor from
    // the other factors); the save names the row and the column and writes nothing.
    void strayOperatorsAreRefused() {
        const QString file = folder_->path(QStringLiteral("Refusi.LdF"));
        dialogs_->openFiles.enqueue(file);
        bool seen = false;
        OnRebarEditor([&](TForm34* w) {
            seen = true;
            QTableView* grid = w->Grid;
            TypeTraveRow(grid);  // 2 x 2,50 x 4 = 20 m of d 12 at 0,888 kg/m
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 17,76 Kg"));
            // Cleared before each step, so that each comparison of messages covers that step
            // alone.
            dialogs_->clear();
            ClickCell(grid, 1, RebarLengthColumn);
            TypeAndEnter(grid, QStringLiteral("5x"));
            QCOMPARE(dialogs_->messages(), QStringList{ErrorText(QStringLiteral("dati numerici errati"))});
            // The other factors keep their values, yet no product is shown: 2 x 4 = 8 m would pass
            // for a real length.
            QCOMPARE(RebarWindowRowCells(1),
                     (QStringList{"Trave", "12", "2,00", "5x", "4,00", "", "", "", ""}));
            QCOMPARE(w->LengthLabel->text(), QStringLiteral("Lunghezza 0,00 m"));
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 0,00 Kg"));

            // The save: row, column, text and what was not done; the cursor on the cell.
            dialogs_->clear();
            // The cursor is moved away from the bad cell, so that finding it there again is due to
            // the save.
            ClickCell(grid, 2, RebarStructureColumn);
            QTest::mouseClick(w->button(QStringLiteral("&Salva")), Qt::LeftButton);
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Riga 1, Lunghezza: \"5x\" non è un numero: il "
                                                          "libretto dei ferri non è stato salvato"))});
            QVERIFY(!QFileInfo::exists(file));
            CheckCurrent(grid, 1, RebarLengthColumn);
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            // Mended, it is saved.
            dialogs_->clear();
            // No click is needed: the refused save already put the cursor on the length.
            TypeAndEnter(grid, QStringLiteral("5"));
            // 2 x 5 x 4 = 40 m, and 40 x 0,888 = 35,52 kg.
            QCOMPARE(RebarCell(1, RebarProductColumn), QStringLiteral("40,00"));
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 35,52 Kg"));
            QTest::mouseClick(w->button(QStringLiteral("&Salva")), Qt::LeftButton);
            QVERIFY(QFileInfo::exists(file));
            QVERIFY(dialogs_->messages().isEmpty());

            // A length beyond the largest figure, left with a click: named as the book names
            // one, kept for mending, nothing of the row worked out nor counted.
            ClickCell(grid, 1, RebarLengthColumn);
            // Typed by hand because the cell is to be left with a click and not with Enter.
            grid->edit(grid->currentIndex());
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("99999999999"));
            ClickCell(grid, 3, RebarStructureColumn);
            // Lets events still queued by the click be handled before the messages are read.
            QCoreApplication::processEvents();
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Riga 1, Lunghezza: \"99999999999\" supera 999.999.999,99, "
                                                          "il numero più grande accettato: la riga non è calcolata"))});
            // The figure was blank before the save and is 0 after it. The length stays as typed,
            // and the three computed cells are emptied.
            QCOMPARE(RebarWindowRowCells(1),
                     (QStringList{"Trave", "12", "2,00", "99999999999", "4,00", "0", "", "", ""}));
            QCOMPARE(w->LengthLabel->text(), QStringLiteral("Lunghezza 0,00 m"));
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 0,00 Kg"));
            ClickCell(grid, 1, RebarLengthColumn);
            TypeAndEnter(grid, QStringLiteral("5"));
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 35,52 Kg"));
            QVERIFY(QFileInfo::exists(file));
            // Saves the mended row, so that the part about the weights starts from a schedule
            // without pending changes.
            QTest::mouseClick(w->button(QStringLiteral("&Salva")), Qt::LeftButton);
            dialogs_->clear();

            // "Pesi Specifici": d 12 is the table's eighth row.
            dialogs_->clear();
            // Queued for the Cancel button of the weights window, which asks because a weight was
            // edited.
            dialogs_->answers.enqueue(AnswerNo);  // "Salvare le modifiche": No
            bool tableSeen = false;
            WhenModal<TForm35>([&](TForm35* t) {
                // Closes the weights window if a check fails halfway. Closing asks about the
                // edited weight, so an answer is queued first.
                struct Closer {
                    TForm35* t;
                    ScriptedDialogs* dialogs;
                    ~Closer() {
                        if (!t->isVisible()) return;
                        dialogs->answers.enqueue(AnswerNo);  // "Salvare le modifiche"
                        t->reject();
                    }
                } closer{t, dialogs_.get()};
                tableSeen = true;
                t->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(t));
                QCOMPARE(t->grid().cell(8, RebarWeightDiameterColumn), QStringLiteral("12"));
                // Model row 7 is grid row 8, the row of d 12.
                const QModelIndex cell = t->Grid->model()->index(7, RebarWeightValueColumn);
                t->Grid->setFocus();
                t->Grid->setCurrentIndex(cell);
                t->Grid->edit(cell);
                // The editor is looked up inside this grid, so it does not depend on where the
                // focus is.
                auto* editor = t->Grid->findChild<QLineEdit*>();
                QVERIFY(editor);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("4,1x"));
                QTest::keyClick(editor, Qt::Key_Return);
                QTRY_COMPARE(dialogs_->messages().size(), 1);
                QCOMPARE(dialogs_->messages(),
                         QStringList{ErrorText(QStringLiteral("Dati numerici errati: riga 8"))});
                QCOMPARE(t->grid().cell(8, RebarWeightValueColumn), QStringLiteral("4,1x"));
                // The refused text keeps the cursor on its cell, and OK is refused as well while
                // the text stands.
                QCOMPARE(t->Grid->currentIndex(), cell);  // kept for mending
                QTest::mouseClick(t->OkButton, Qt::LeftButton);
                QVERIFY(t->isVisible());
                // Cancel with the answer No drops the edit, so the table keeps its former weight.
                QTest::mouseClick(t->CancelButton, Qt::LeftButton);
                QVERIFY(!t->isVisible());
            });
            QTest::mouseClick(w->button(QStringLiteral("&Pesi Specifici")), Qt::LeftButton);
            QVERIFY(tableSeen);
            // The table still holds the weight of d 12, 0,888, so the total of 40 m stays at 35,52
            // kg.
            QVERIFY(GetRebarUnitWeight(12) > 0.88);  // not the 0 of a text read as nothing
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 35,52 Kg"));
        });
        window_->RunCommand(Action::NewRebar);
        QVERIFY(seen);
    }

    // "Stampa Tabella": the table as its report, the two totals labels in its footer.
    void printTableCarriesBothTotals() {
        QStringList footer;
        QString title;
        // Stands in for the real renderer: it draws nothing and keeps the title and the memo
        // lines, which are checked while the editor is still open.
        InstallGraphicGridRenderer([&](const TextGrid&, int, int, int, int, int, const QSet<int>&, QString&,
                                       const QString&, const QString& t) {
            title = t;
            LoadReportMemo('2');
            footer = ReportMemo;
        });
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Stampa.LdF")));
        bool seen = false;
        OnRebarEditor([&](TForm34* w) {
            seen = true;
            QTableView* grid = w->Grid;
            TypeTraveRow(grid);
            QCOMPARE(w->WeightLabel->text(), QStringLiteral("Peso 17,76 Kg"));  // 20 m of d 12 at 0,888
            QPushButton* print = w->button(QStringLiteral("Stampa Tabella"));
            QVERIFY(print);
            QTest::mouseClick(print, Qt::LeftButton);
            QVERIFY(title.startsWith(QStringLiteral("Libretto dei Ferri")));
            // Built from the labels on screen, so the printed footer must carry the same text:
            // "Totali: Lunghezza 20,00 m  Peso 17,76 Kg".
            const QString expected =
                QStringLiteral("Totali: ") + w->LengthLabel->text() + QStringLiteral("  ") + w->WeightLabel->text();
            QVERIFY2(footer.contains(expected), qPrintable(footer.join(QLatin1Char('|')) + QStringLiteral(" / ") + expected));
        });
        window_->RunCommand(Action::NewRebar);
        // The installed function refers to local variables of this test, so it must not remain
        // installed once they are gone.
        InstallGraphicGridRenderer(nullptr);
        QVERIFY(seen);
    }

    // "S&tampa Libretto": the schedule on screen is saved before the print dialog opens; the
    // dialog names the schedule, and the editor reads it again afterwards.
    void printScheduleSavesFirst() {
        const QString file = folder_->path(QStringLiteral("Stampa.LdF"));
        dialogs_->openFiles.enqueue(file);
        QByteArray onDisk;
        QString caption;
        // Stands in for the print dialog and reads the file at the moment the dialog would appear.
        // Finding "Trave" in it proves that the save came first.
        SetPrintSettingsWindow([&](PrintSettingsForm& form) {
            caption = form.Caption;
            onDisk = ReadFileBytes(file);
        });
        bool seen = false;
        OnRebarEditor([&](TForm34* w) {
            seen = true;
            QTableView* grid = w->Grid;
            TypeTraveRow(grid);
            QPushButton* print = w->button(QStringLiteral("S&tampa Libretto"));
            QVERIFY(print && print->isEnabled());
            QTest::mouseClick(print, Qt::LeftButton);
            // The save before printing clears the modified mark, and the row is still complete
            // after the schedule has been read again.
            QVERIFY(!w->windowTitle().endsWith(ModifiedTag(true)));
            QCOMPARE(RebarCell(1, RebarProductColumn), QStringLiteral("20,00"));
        });
        // Printing the schedule must leave the program's current book as it was, so its name is
        // kept for comparison at the end.
        const QString book = BookFile;
        window_->RunCommand(Action::NewRebar);
        SetPrintSettingsWindow({});
        QVERIFY(seen);
        QCOMPARE(caption, QStringLiteral("Libretto dei Ferri - ") + StripExtForTest(file));
        QVERIFY(onDisk.contains("Trave"));
        QCOMPARE(BookFile, book);
    }

    // "Copia &Dato": a click copies a cell, and with the button down a click writes it; the
    // row commands are in the menus and the grid's pop-up menu.
    void copyValueByClicks() {
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Copia.LdF")));
        bool seen = false;
        OnRebarEditor([&](TForm34* w) {
            seen = true;
            QTableView* grid = w->Grid;
            TypeTraveRow(grid);
            ClickCell(grid, 1, RebarDiameterColumn);
            // With the button up, a click takes the cell's text into the copy field. With the
            // button down, the same click writes that text into the clicked cell.
            QCOMPARE(w->CopyEdit->text(), QStringLiteral("12"));
            QPushButton* copy = w->button(QStringLiteral("Copia &Dato"));
            QTest::mouseClick(copy, Qt::LeftButton);
            QVERIFY(copy->isChecked());
            ClickCell(grid, 3, RebarDiameterColumn);
            QCOMPARE(RebarCell(3, RebarDiameterColumn), QStringLiteral("12"));
            QTest::mouseClick(w->button(QStringLiteral("&Riga")), Qt::LeftButton);
            // Starting a row command releases the copy button, so the next click on row 1 selects
            // a cell and does not overwrite it.
            QVERIFY(!copy->isChecked());
            ClickCell(grid, 1, RebarSimilarColumn);
            // The menu text follows the current column, and its name is taken from the heading in
            // row 0 of the grid. Triggering the item records that column as the one to spread.
            QCOMPARE(w->SpreadItem->text(), QStringLiteral("Spazia col. da \"N.\" a \"") +
                                                RebarCell(0, RebarSimilarColumn) + QStringLiteral("\""));
            w->SpreadItem->trigger();
            QCOMPARE(RebarEditor.spreadColumn, int(RebarSimilarColumn));
            for (const char* text : {"&Libretto", "C&ancella gruppo di  righe", "Copia/incolla gruppo di righe",
                                     "Tabella Strutture", "Crea tabella Strutture", "Opzioni ..."})
                QVERIFY2(w->action(QString::fromUtf8(text)), text);
        });
        window_->RunCommand(Action::NewRebar);
        QVERIFY(seen);
    }

    // A double click on a structure picks it from "Tabella Strutture" instead of editing it.
    void doubleClickPicksAStructure() {
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Strutture.LdF")));
        QString caption;
        // Stands in for the table window: it keeps the caption it was asked to show and always
        // picks the same value.
        SetValueTablePicker([&](const ValueTablePickRequest& request) {
            caption = request.caption;
            ValueTablePickReply reply;
            reply.picked = true;
            reply.value = QStringLiteral("Pilastro P3");
            return reply;
        });
        bool seen = false;
        OnRebarEditor([&](TForm34* w) {
            seen = true;
            QTableView* grid = w->Grid;
            // Model row 1 is grid row 2, the row where the value is expected below.
            const QModelIndex i = grid->model()->index(1, RebarStructureColumn);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
            QCOMPARE(RebarCell(2, RebarStructureColumn), QStringLiteral("Pilastro P3"));
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            // Two checks that no editor opened: an open one could later write its own text over
            // the picked value.
            QVERIFY(!grid->isPersistentEditorOpen(grid->currentIndex()));
            QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));  // no editor opened
        });
        window_->RunCommand(Action::NewRebar);
        // The picker refers to the local caption, so it is removed before the test ends.
        SetValueTablePicker({});
        QVERIFY(seen);
        QCOMPARE(caption, QStringLiteral("Tabella Strutture"));
    }

    void openingAMissingScheduleWarns() {
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Nessuno.LdF")));
        // The editor still opens when the file is missing, and it is closed at once. Nothing was
        // typed, so the warning is the one message expected.
        OnRebarEditor([](TForm34* w) { w->reject(); });
        window_->RunCommand(Action::OpenRebar);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Attenzione! Libretto dei ferri non trovato")});
    }

private:
    // Drops the last four characters, the length of ".LdF", so the name passed in has to end with
    // an extension of three letters.
    static QString StripExtForTest(const QString& f) { return f.left(f.size() - 4); }
};

QUIB_TEST_MAIN(TestRebarEditorWindow)
#include "tst_rebar_editor_window.moc"
