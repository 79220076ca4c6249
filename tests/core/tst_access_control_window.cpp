/*
 * Drives the administrator's access control window through the real main window, in a temporary
 * data folder, with the password prompt and messages answered by ScriptedDialogs. Most tests build
 * a MainRun, write known users, queue the password, then act inside WithAccessWindow and compare
 * grid cells, global switches and the bytes of the user file. The tests share program globals such
 * as UserTable, AdminPassword and AccessControlOn, which are reset before each test. Replies must
 * be queued before the action that asks for them, because that action does not return until its
 * dialogs are done. The last tests build the text file window directly and check its saving and
 * printing.
 */
#include "core/access_control.h"
#include "core/access_control_form.h"
#include "core/codepage.h"
#include "app/main_commands.h"
#include "core/ui/access_control_window.h"
#include "app/main_window.h"
#include "core/ui/text_file_window.h"
#include "core/ui/text_grid_model.h"
#include "printing/ui/program_printer.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/row_grid_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quib;
using quib::test::ReadFileBytes;
using quib::test::RunTool;
using quib::test::ScriptedDialogs;
using quib::test::TempProgramFolder;

namespace {

const QString kAdminUser = QStringLiteral("AMMINISTRATORE");

// The main window of a run in a data folder of its own.
struct MainRun {
    // Declared before the window on purpose: the constructor body needs its path, and since
    // members are destroyed in reverse order the window is gone before the folder is.
    TempProgramFolder folder;
    std::unique_ptr<TForm1> window;
    MainRun() { window = std::make_unique<TForm1>(folder.path(), QStringList{}); }
    QString userFile() const { return folder.path(QStringLiteral("quibPkey.dat")); }
};

// MARIO in row 1 with mixed rights, ANNA in row 2; the control off.
void WriteUsers() {
    // Blanks every slot first, so that only two rows are filled and grid row 3 is free for the
    // tests that type in a new user.
    UserTable.fill(UserSlot());
    // One letter per module, in grid order: LNBPLL reads as Libero, No modifica, Bloccato,
    // Protetto, Libero, Libero. Slot 0 is grid row 1.
    UserTable[0] = UserSlot{"LNBPLL", "Rossi Mario", "MARIO", "PW1", true};
    UserTable[1] = UserSlot{"LLLLLL", "Neri Anna", "ANNA", "PW2", true};
    AdminPassword = "SEGRETO";
    AccessControlOn = false;
    // A failure here returns from this helper only, not from the calling test, though QTest still
    // records the test as failed.
    QVERIFY(SaveUserFile());
}

// Runs "Controllo Accessi al Programma" from the main window; drive acts on the
// administrator's window while it is open, which is then cancelled when still open.
// False when no window opened.
bool WithAccessWindow(TForm1& main, const std::function<void(TFormDatiPassword&)>& drive) {
    // Set from the timer's slot while the menu action is still running, then read once the action
    // has returned.
    bool opened = false;
    // Ours, so that it cannot fire after this call when no window opened.
    QTimer timer;
    timer.setSingleShot(true);
    // The slot runs inside the window's own modal event loop. When the gate refuses, no
    // TFormDatiPassword is the active modal widget, the cast gives null and the result stays
    // false.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TFormDatiPassword*>(QApplication::activeModalWidget());
        if (!w) return;
        // Set before drive is called: a failed QCOMPARE in drive only leaves that lambda, so the
        // window still counts as opened and is still cancelled below.
        opened = true;
        drive(*w);
        // Without this a drive that leaves the window open would keep trigger() from returning and
        // hang the test.
        if (w->isVisible()) w->CancelButton->click();
    });
    // Armed before the trigger, because the line after trigger() is reached only when the window
    // has closed.
    timer.start(0);
    main.MenuAction(Action::AccessControl)->trigger();
    return opened;
}

// Rows count from 1 here, so row 1 is UserTable[0]. It reads the form's data, not the view, which
// shows that an edit has reached the form.
QString UserCell(const TFormDatiPassword& w, int row, int column) { return w.form().users.cell(row, column); }

QStringList States(const TFormDatiPassword& w) {
    QStringList states;
    for (int m = 0; m < kAccessModules; ++m) states << w.StateGrid->item(m, 1)->text();
    return states;
}

// The button's index is also the state's value, so the result compares directly with StateFree,
// StateBlocked and the rest; -1 means that no button is checked.
int CheckedState(const TFormDatiPassword& w) {
    for (int c = 0; c < 4; ++c)
        if (w.StateButtons[std::size_t(c)]->isChecked()) return c;
    return -1;
}

// Types a text into a cell of the user grid and ends it with Enter, as the user does.
void TypeInCell(TFormDatiPassword& w, int row, int column, const QString& text) {
    // indexOf turns the 1-based row of the form into the index of the view's model. The cast is
    // unchecked and relies on the grid using a TextGridModel.
    test::TypeInViewCell(w.StringGrid1, static_cast<TextGridModel*>(w.StringGrid1->model())->indexOf(row, column), text);
}

}  // namespace

class TestAccessControlWindow : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each test function and again before each data row, so users,
    // switches and the logged-in name never carry over from one to the next.
    void init() { quib::test::ResetProgramState(); }

    void theGateLetsOnlyTheAdministratorIn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::newRow("administrator") << kAdminUser << "segreto" << true;
        // This is the password the tests without WriteUsers get in with; once a user file has set
        // another one, it no longer opens the window.
        QTest::newRow("wrong password") << kAdminUser << "TOLV RAP" << false;
        QTest::newRow("a user") << "MARIO"
                                << "PW1" << false;
        // An empty name queues no reply for the prompt, and the test expects the same refusal
        // message as for a wrong password.
        QTest::newRow("cancelled") << ""
                                   << "" << false;
    }
    void theGateLetsOnlyTheAdministratorIn() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        MainRun run;
        // Must follow MainRun: SaveUserFile takes no path, and the tests look for the file in that
        // run's folder.
        WriteUsers();
        CurrentUser = "MARIO";  // whoever is logged in
        ScriptedDialogs dialogs;
        if (!name.isEmpty()) dialogs.passwords << qMakePair(name, password);
        const bool opened = WithAccessWindow(*run.window, [](TFormDatiPassword& w) {
            QCOMPARE(w.windowTitle(), QString("Controlli accessi al programma"));
            QCOMPARE(w.PageControl1->currentIndex(), 0);
            QCOMPARE(w.PageControl1->tabText(0), QString("Utenti"));
            QCOMPARE(w.PageControl1->tabText(1), QString(" Vari "));
            QCOMPARE(w.focusWidget(), w.StringGrid1);
        });
        QCOMPARE(opened, opens);
        // The prompt proposes the administrator's name although MARIO is the current user, and it
        // is shown once even when the entry is refused.
        QCOMPARE(dialogs.proposedNames, QStringList{kAdminUser});
        QCOMPARE(dialogs.messages(),
                 opens ? QStringList() : QStringList{"Errore: Accesso consentito al solo Amministratore"});
    }

    // The radio group and the toggle rebuild the selected user's "Tipo Accesso"; "Annulla"
    // leaves the user file as it was.
    void radioAndToggleRebuildTheLetters() {
        MainRun run;
        WriteUsers();
        // Taken after WriteUsers, so that any later write, even one of the same length, shows up
        // as a difference.
        const QByteArray before = ReadFileBytes(run.userFile());
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(kAdminUser, QString("SEGRETO"));
        const bool opened = WithAccessWindow(*run.window, [](TFormDatiPassword& w) {
            QCOMPARE(w.UserNameLabel->text(), QString("MARIO"));
            QCOMPARE(States(w),
                     (QStringList{"Libero", "No modifica", "Bloccato", "Protetto", "Libero", "Libero"}));
            QCOMPARE(w.StateGrid->item(2, 0)->text(), QString("Contabilità Lavori"));
            QCOMPARE(CheckedState(w), int(StateFree));
            // Choosing a module moves the radio group to that module's letter. Row 2 is the third
            // letter of LNBPLL, a B, hence StateBlocked.
            w.StateGrid->setCurrentCell(2, 0);
            QCOMPARE(CheckedState(w), int(StateBlocked));
            // Replaces only the selected module's letter: LNBPLL becomes LNLPLL, and the click on
            // row 3 below turns its P into N, giving LNLNLL.
            w.StateButtons[StateFree]->click();
            QCOMPARE(UserCell(w, 1, UserColAccess), QString("LNLPLL"));
            w.StateGrid->setCurrentCell(3, 0);
            QCOMPARE(CheckedState(w), int(StateProtected));
            w.StateButtons[StateNoChanges]->click();
            QCOMPARE(w.StateGrid->item(3, 1)->text(), QString("No modifica"));
            QCOMPARE(UserCell(w, 1, UserColAccess), QString("LNLNLL"));

            // The first caption is neutral; after a press it names what the next press will do.
            // Starting from a reset run, the first press frees all, the second blocks all and the
            // third frees again.
            QCOMPARE(w.ToggleButton->text(), QString("Liberi"));
            w.ToggleButton->click();
            QCOMPARE(UserCell(w, 1, UserColAccess), QString("LLLLLL"));
            QCOMPARE(w.ToggleButton->text(), QString("Tutti Bloccati"));
            QCOMPARE(CheckedState(w), int(StateFree));
            w.ToggleButton->click();
            QCOMPARE(UserCell(w, 1, UserColAccess), QString("BBBBBB"));
            QCOMPARE(States(w), QStringList(6, "Bloccato"));
            QCOMPARE(w.ToggleButton->text(), QString("Tutti Liberi"));
            w.ToggleButton->click();

            // Another user: its own letters.
            w.StringGrid1->setCurrentIndex(w.StringGrid1->model()->index(1, UserColFullName));
            // The model's own rows count from 0, so index 1 is ANNA, who is row 2 for UserCell.
            // Her letters were not touched by the toggle presses made on MARIO.
            QCOMPARE(w.UserNameLabel->text(), QString("ANNA"));
            QCOMPARE(States(w), QStringList(6, "Libero"));
            // Cancelled here with MARIO's letters changed in the grid, so the byte comparison
            // below proves that edits stay in the window until "OK".
            w.CancelButton->click();
        });
        QVERIFY(opened);
        QCOMPARE(ReadFileBytes(run.userFile()), before);
        QVERIFY(!AccessControlOn && !AccessControlOnCopy);

        // The toggle's setting lasts for the run: after three presses the next one blocks.
        dialogs.passwords << qMakePair(kAdminUser, QString("SEGRETO"));
        QVERIFY(WithAccessWindow(*run.window, [](TFormDatiPassword& w) {
            // The caption starts afresh with each window while the setting does not: it reads
            // "Liberi" again, yet this press blocks, because the third press above had freed.
            QCOMPARE(w.ToggleButton->text(), QString("Liberi"));
            w.ToggleButton->click();
            QCOMPARE(UserCell(w, 1, UserColAccess), QString("BBBBBB"));
        }));
    }

    // Typed cells: "+" repeats the cell above, names, passwords and letters turn upper case.
    void typingInTheUserGrid() {
        MainRun run;
        WriteUsers();
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(kAdminUser, QString("SEGRETO"));
        QVERIFY(WithAccessWindow(*run.window, [](TFormDatiPassword& w) {
            // Shown and activated first, since the cell editor needs keyboard focus to receive the
            // typed keys.
            w.show();
            w.activateWindow();
            TypeInCell(w, 3, UserColUserName, "luigi");
            QCOMPARE(UserCell(w, 3, UserColUserName), QString("LUIGI"));
            // The label follows the row being edited, even for a user who did not exist a moment
            // before.
            QCOMPARE(w.UserNameLabel->text(), QString("LUIGI"));
            // Row 3 takes the value of row 2 in the same column, so "+" becomes ANNA's full name
            // with its case kept.
            TypeInCell(w, 3, UserColFullName, "+");
            QCOMPARE(UserCell(w, 3, UserColFullName), QString("Neri Anna"));
            // The full name is the exception to the upper-casing: it stays as typed, unlike the
            // user name and the letters.
            TypeInCell(w, 3, UserColFullName, "verdi luigi");
            QCOMPARE(UserCell(w, 3, UserColFullName), QString("verdi luigi"));
            // Fewer letters than modules are accepted while typing; the cell is neither padded to
            // six nor refused.
            TypeInCell(w, 3, UserColAccess, "lpb");
            QCOMPARE(UserCell(w, 3, UserColAccess), QString("LPB"));
        }));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "OK" stores the users and the switch; an empty "Attivo S/N" stores an inactive user; the
    // new user can then log in, and "Metti in Pausa" is offered.
    void okStoresAndTheNewUserLogsIn() {
        MainRun run;
        WriteUsers();
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(kAdminUser, QString("SEGRETO"));
        QVERIFY(!run.window->MenuAction(Action::Pause)->isVisible());
        // Recorded inside the lambda, because WithAccessWindow cancels a window left open and
        // afterwards both outcomes would look the same.
        bool closed = false;
        QVERIFY(WithAccessWindow(*run.window, [&closed](TFormDatiPassword& w) {
            w.show();
            w.activateWindow();
            TypeInCell(w, 3, UserColFullName, "Verdi Luigi");
            TypeInCell(w, 3, UserColUserName, "luigi");
            TypeInCell(w, 3, UserColPassword, "pw3");
            TypeInCell(w, 3, UserColActive, "S");
            TypeInCell(w, 3, UserColAccess, "LLLLLL");
            // Clears the flag of a user who was active, so that the save has to turn an empty cell
            // into Active == false.
            TypeInCell(w, 2, UserColActive, "");  // ANNA
            w.PageControl1->setCurrentIndex(1);
            // The start choice mirrors AccessControlOn, which WriteUsers left off; choosing the
            // other button takes effect with "OK".
            QVERIFY(w.FreeStartButton->isChecked());
            w.ControlledStartButton->click();
            w.OkButton->click();
            closed = !w.isVisible();
        }));
        QVERIFY(closed);
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(AccessControlOn && AccessControlOnCopy);
        QVERIFY(run.window->MenuAction(Action::Pause)->isVisible());

        // Typed in lower case on purpose: the stored name and password are upper case, and the
        // login still has to match them.
        dialogs.passwords << qMakePair(QString("luigi"), QString("pw3"));
        QVERIFY(LoginUser(false));
        QCOMPARE(CurrentUser, QString("LUIGI"));
        QVERIFY(CheckModuleAccess(ModuleCosts, true, true));
        QVERIFY(!UserTable[1].Active);
        // The password is the right one, so the refusal can only come from ANNA being inactive.
        QVERIFY(!CheckUserPassword("ANNA", "PW2", true));
        QCOMPARE(dialogs.messages().last(), QString("Errore: Utente non autorizzato"));
    }

    // A password change that cannot be made is told on leaving the page and again at "OK",
    // where the window stays open and nothing is written.
    void aFailedPasswordChangeKeepsTheWindowOpen() {
        MainRun run;
        WriteUsers();
        const QByteArray before = ReadFileBytes(run.userFile());
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(kAdminUser, QString("SEGRETO"));
        bool stayedOpen = false;
        QVERIFY(WithAccessWindow(*run.window, [&](TFormDatiPassword& w) {
            w.show();
            w.PageControl1->setCurrentIndex(1);
            // The password fields stay hidden until the change is asked for with the check box.
            QVERIFY(!w.OldPasswordEdit->isVisible());
            w.ChangePasswordBox->click();
            QVERIFY(w.OldPasswordEdit->isVisible());
            // The field itself turns the keys into upper case; its echo mode only hides them, so
            // text() still returns SEGRETO.
            QTest::keyClicks(w.OldPasswordEdit, "segreto");
            QCOMPARE(w.OldPasswordEdit->text(), QString("SEGRETO"));
            QCOMPARE(w.OldPasswordEdit->echoMode(), QLineEdit::Password);
            QTest::keyClicks(w.NewPasswordEdit, "nuova");
            // Two letters swapped, so NUOVA and NUVOA differ while the old password is right: only
            // the mismatch can be reported.
            QTest::keyClicks(w.NewPasswordAgainEdit, "nuvoa");
            w.PageControl1->setCurrentIndex(0);
            QCOMPARE(dialogs.messages(), QStringList{"Errore: Le nuove password non coincidono"});
            // Repeats the check made on leaving the page, which brings the count of messages to
            // two, and does not close the window.
            w.OkButton->click();
            stayedOpen = w.isVisible();
            QCOMPARE(dialogs.messages().size(), 2);
            // Put right, "OK" stores it.
            w.NewPasswordAgainEdit->clear();
            // Only the repeated password is typed again; the old and new ones must have survived
            // the failed attempt for this "OK" to succeed.
            QTest::keyClicks(w.NewPasswordAgainEdit, "nuova");
            w.OkButton->click();
            QVERIFY(!w.isVisible());
        }));
        QVERIFY(stayedOpen);
        QVERIFY(ReadFileBytes(run.userFile()) != before);
        // Reads the file back, so that the comparison is with the stored password and not with a
        // value left in memory.
        LoadUserFile();
        QCOMPARE(AdminPassword, QString("NUOVA"));
    }

    // A user file that cannot be written is told by name; the window stays open and no switch
    // changes.
    void anUnwritableUserFileKeepsTheWindowOpen() {
        MainRun run;
        // A folder standing under the file's name makes the write fail whatever rights the account
        // running the tests has.
        QVERIFY(QDir().mkpath(run.userFile()));
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(kAdminUser, QString("TOLV RAP"));
        bool stayedOpen = false;
        QVERIFY(WithAccessWindow(*run.window, [&](TFormDatiPassword& w) {
            w.PageControl1->setCurrentIndex(1);
            w.ControlledStartButton->click();
            w.OkButton->click();
            stayedOpen = w.isVisible();
        }));
        // The controlled start was chosen, yet after the failed save both switches are still off
        // and "Metti in Pausa" stays hidden.
        QVERIFY(stayedOpen);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().startsWith("Errore: Impossibile salvare il file quibPkey.dat"));
        QVERIFY(!AccessControlOn && !AccessControlOnCopy);
        QVERIFY(!run.window->MenuAction(Action::Pause)->isVisible());
    }

    // " Vari ": "Visualizza Accessi" shows the log, "Cancella" deletes it after the question.
    void theAccessLogFromTheWindow() {
        MainRun run;
        WriteAccessLog("Inizio: MARIO");
        const QString log = run.folder.path("quibLog.dat");
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(kAdminUser, QString("TOLV RAP"));
        QString shownCaption;
        QStringList shownLines;
        QVERIFY(WithAccessWindow(*run.window, [&](TFormDatiPassword& w) {
            w.PageControl1->setCurrentIndex(1);
            // Queued before the click, as ViewLogButton->click() returns only when the log window
            // is closed. By then the log window, not the administrator's, is the active modal
            // widget.
            QTimer::singleShot(0, [&] {
                if (auto* agg = qobject_cast<TFormAgg*>(QApplication::activeModalWidget())) {
                    shownCaption = agg->windowTitle();
                    // Copied out while the log window exists; the checks are made after both
                    // windows have closed.
                    shownLines = agg->memoLines();
                    QVERIFY(agg->OkButton->isVisible() && agg->PrintButton->isVisible());
                    agg->CloseButton->click();
                }
            });
            w.ViewLogButton->click();
            QVERIFY(!w.DeleteLogButton->isVisible());
            w.DeleteLogBox->click();
            QVERIFY(w.DeleteLogButton->isVisible());
            // The answer has to be waiting before the click, since the question is asked during
            // it; its text then appears in messages() below.
            dialogs.answers << AnswerYes;
            w.DeleteLogButton->click();
        }));
        QCOMPARE(shownCaption, QString("File Accessi"));
        QCOMPARE(shownLines.size(), 1);
        QVERIFY(shownLines.first().endsWith(" - Inizio: MARIO"));
        QVERIFY(!QFile::exists(log));
        QCOMPARE(dialogs.messages(), QStringList{"Confermi cancellazione archivio Accessi"});
    }

    // The text-file window: "Chiudi" keeps the file, "OK" rewrites it with the runs of blanks
    // collapsed; a missing file shows nothing (and "OK" creates it); a file that cannot be
    // read is not offered for rewriting.
    void textFileWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path("quibLog.dat");
        const QByteArray bytes = codepage::encode("15/03/2024 09:05:03 - Inizio: MARIO\r\n");
        QVERIFY(quib::test::WriteFileBytes(path, bytes));
        {
            // With all three flags on the memo can be edited and "OK" and "Stampa" are offered;
            // the block for the missing file shows the opposite case. These windows are never
            // shown, only built and clicked.
            TFormAgg form("File Accessi", path, true, true, true);
            // The line break that ends the file does not become an empty last line in the memo.
            QCOMPARE(form.Memo1->toPlainText(), QString("15/03/2024 09:05:03 - Inizio: MARIO"));
            form.Memo1->setPlainText("15/03/2024   09:05:03 -  Inizio:   città\nseconda    riga");
            form.CloseButton->click();
            // "Chiudi" wrote nothing although the memo had been changed. The same form is then
            // used for "OK", so both buttons act on the same edited text.
            QCOMPARE(ReadFileBytes(path), bytes);
            form.OkButton->click();
            QCOMPARE(form.result(), int(QDialog::Accepted));
            // Each run of blanks becomes one, each line ends in CR LF, the last one too although
            // the memo had no final break, and the accented letter goes back through the program's
            // code page.
            QCOMPARE(ReadFileBytes(path),
                     codepage::encode("15/03/2024 09:05:03 - Inizio: città\r\nseconda riga\r\n"));
        }
        {
            TFormAgg form("Aggiornamenti", folder.path("manca.txt"), false, false, false);
            QCOMPARE(form.Memo1->toPlainText(), QString());
            QVERIFY(form.Memo1->isReadOnly());
            // isHidden() is used because isVisible() would be false for every child of a window
            // that has not been shown.
            QVERIFY(form.OkButton->isHidden() && form.PrintButton->isHidden());
            QCOMPARE(form.Memo1->font(), form.PrintButton->font());
        }
        QVERIFY(!QFile::exists(folder.path("manca.txt")));
        QVERIFY(QFile::remove(path));
        {
            TFormAgg form("File Accessi", path, true, true, true);
            QCOMPARE(form.Memo1->toPlainText(), QString());
            // A missing file counts as an empty one that can still be edited, unlike a file that
            // exists but cannot be read.
            QVERIFY(!form.Memo1->isReadOnly() && !form.OkButton->isHidden());
            form.OkButton->click();
            // An empty memo writes zero bytes, not a lone line break; the remove() that follows
            // proves that the file was created.
            QCOMPARE(ReadFileBytes(path), QByteArray());
        }
        QVERIFY(QFile::remove(path));
        // A folder in the file's place exists but cannot be read as a file. Offering "OK" would
        // allow contents nobody has seen to be replaced by an empty memo, so the flags are
        // overruled.
        QVERIFY(QDir().mkpath(path));
        {
            TFormAgg form("File Accessi", path, true, true, true);
            QVERIFY(form.Memo1->isReadOnly() && form.OkButton->isHidden());
        }
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "Stampa": the memo's lines on the printer, one below the other, a new sheet when full.
    void printedLines() {
        // The checks read the PDF with these two tools, so the test is skipped, not failed, where
        // either is absent.
        for (const char* tool : {"pdfinfo", "pdftotext"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("poppler-utils are not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("log.pdf");
        QPrinter printer(QPrinter::HighResolution);
        SetUpStandInPrinter(printer, pdf);
        QStringList lines;
        // Numbered lines let the text show which sheet each one landed on; 90 of them are expected
        // to need exactly two.
        for (int i = 1; i <= 90; ++i) lines << QString("15/03/2024 09:05:03 - Inizio: UTENTE%1").arg(i);
        QVERIFY(PrintTextLines(printer, lines, QFont("Courier New", 30)));
        const QString info = RunTool("pdfinfo", {pdf});
        // The word boundary keeps a count such as 20 from passing as 2.
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\b")), qPrintable(info));
        const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
        // The line break is part of the search, otherwise UTENTE10 would also match.
        QVERIFY(text.contains("Inizio: UTENTE1\n"));
        QVERIFY(text.contains("Inizio: UTENTE90"));
        const qsizetype sheet = text.indexOf('\f');
        QVERIFY(sheet > text.indexOf("UTENTE1\n") && sheet < text.indexOf("UTENTE90"));
    }

    // The window's "Stampa" through the program's print run: the print dialog, then the lines
    // on the printer chosen (a PDF here), the job named after the window and its file.
    void printFromTheWindowNamesTheJob() {
        if (!quib::test::HavePoppler()) QSKIP("poppler-utils are not installed");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Called before the button is pressed, so that "Stampa" goes through the program's print
        // run and not straight to PrintTextLines.
        InstallCorePrints();
        const QString path = folder.path("quibLog.dat");
        QVERIFY(quib::test::WriteFileBytes(path, codepage::encode("15/03/2024 09:05:03 - Inizio: MARIO\r\n")));
        const QString pdf = folder.path("log.pdf");
        dialogs.printReplies << PrintDialogReply{true, true, 0, 0};
        // Sends the chosen printer's output to the PDF. The lambda holds pdf by reference, which
        // is sound because the click below runs while pdf is still in scope.
        dialogs.onPrinter = [&](QPrinter& printer) { SetUpStandInPrinter(printer, pdf); };
        TFormAgg form("File Accessi", path, true, true, true);
        form.PrintButton->click();
        QCOMPARE(dialogs.printRequests.size(), 1);
        const QString info = RunTool("pdfinfo", {pdf});
        // The job's title is the window's caption, a dash and the file's name without its folder:
        // "File Accessi - quibLog.dat".
        QVERIFY2(info.contains(QRegularExpression("Title:\\s+File Accessi - quibLog\\.dat\\n")), qPrintable(info));
        QVERIFY(quib::test::PdfText(pdf).contains("Inizio: MARIO"));
        QVERIFY(dialogs.messages().isEmpty());
    }
};

QUIB_TEST_MAIN(TestAccessControlWindow)
#include "tst_access_control_window.moc"
