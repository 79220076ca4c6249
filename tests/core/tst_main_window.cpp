/*
 * Drives the program's main window from start-up to closing and checks what the user would see:
 * captions, keys, tabs, recent files, access checks, log lines and the windows the commands open.
 * Run builds a TForm1 in a program folder; its constructor already goes through the start
 * sequence, start() then shows the window and waits for the login, and tests that look at the log
 * close the window and call EndSession(). Much of the program's state is global, so init() resets
 * it before a test, and tests override loaded values by hooking a named step of the start
 * sequence. Blocking windows are handled by zero-delay timers queued before the call that opens
 * them, and password, file and message dialogs by ScriptedDialogs. A hand-written table of
 * expected commands is compared with MainCommands() and with the widgets built from it.
 */
#include "accounting/document_conversion.h"
#include "core/access_control.h"
#include "core/codepage.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/settings.h"
#include "app/main_window.h"
#include "core/ui/title_panel.h"
#include "core/ui/help_viewer.h"
#include "core/ui/info_windows.h"
#include "core/help_topic.h"
#include "core/program_info.h"
#include "pricelists/ui/units_window.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/page_bar.h"
#include "core/colours.h"
#include "support/example_job.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>

using namespace quib;
using quib::test::ScriptedDialogs;
using quib::test::TempProgramFolder;

namespace {

// Builds the main window the way the program does, recording the steps of the run.
struct Run {
    // A temporary folder is created even when the constructor is given inFolder; in that case the
    // window works in inFolder and this one stays unused by it.
    TempProgramFolder folder;
    // Names of the steps in the order they were reported, during construction as well as after it.
    // Tests search it for presence, absence and relative order.
    QStringList steps;
    std::unique_ptr<TForm1> window;

    // The atStep callback runs in the middle of the start sequence, which lets a test replace a
    // global after the program has loaded it and before a later step uses it. For example, a value
    // set at "DecodeToday" comes after "LoadLastSession" and before "SelectArea" and
    // "UpdateRecentLists".
    explicit Run(QStringList args = {}, std::function<void(const QString&)> atStep = {},
                 const QString& inFolder = QString()) {
        // The observer has to be in place before the window is built, because the TForm1
        // constructor itself reports most of the steps. It captures this, so it must not outlive
        // the Run; the destructor removes it.
        SetSessionObserver([this, atStep](const QString& s) {
            // The name is recorded before atStep runs, so the list is already up to date when the
            // callback is called.
            steps << s;
            if (atStep) atStep(s);
        });
        window = std::make_unique<TForm1>(inFolder.isEmpty() ? folder.path() : inFolder, args);
    }
    // The window goes first, while the observer and the step list it writes to still exist.
    // Observer and clock are then cleared, since both may refer to objects of the test that is
    // ending, such as a local time captured by reference, and the next Run would otherwise call
    // them.
    ~Run() {
        window.reset();
        SetSessionObserver({});
        SetSessionClock({});
    }
    // Shows the window and waits for the login and the command-line document.
    void start() {
        // The spy is connected before show(), so a startCompleted emitted early is not lost. On a
        // timeout of 5 seconds QVERIFY marks the test as failed, but it returns from start() and
        // not from the calling test.
        QSignalSpy done(window.get(), &TForm1::startCompleted);
        window->show();
        QVERIFY(done.wait(5000));
    }
};

// A moment on one fixed day. Two values differ just by their time of day, so the use time written
// in the log can be worked out by hand.
QDateTime At(int h, int m, int s = 0) { return QDateTime(QDate(2024, 3, 15), QTime(h, m, s)); }

// Every command of the main window as the user sees it: area, menu caption, key, toolbar and
// page-bar captions, and the module its access check names (0: none).
struct ExpectedCommand {
    // Compared with int(MainCommand::area). Values 0 to 5 follow the order of the area tabs; 6 and
    // 7 are menus without a tab.
    int area;
    // Together with area this identifies a row, since captions such as "Cancella" or "Visualizza"
    // occur in several areas but once in each.
    const char* menu;
    // Key in the text form QKeySequence reads, or "" when the command has none.
    const char* key;
    // Blanks around the words belong to the caption, because the comparison with the button's text
    // is exact. "" means that no toolbar button is looked for.
    const char* toolbar;
    const char* pageBar;
    // Position of the user's access letter, counted from 1: module 3 is ruled by the third of the
    // six letters.
    int module;
};

// The expected table is written out by hand and not derived from MainCommands(), so a changed
// caption, key or module there makes commandTable() fail. A new command needs a row here before
// these tests cover it.
const std::vector<ExpectedCommand>& ExpectedCommands() {
    // Built once, at the first call, and returned by reference. The captions are UTF-8 bytes, so
    // callers must read them with QString::fromUtf8 or accented letters such as those of "Unità"
    // come out wrong.
    static const std::vector<ExpectedCommand> rows = {
        {0, "Nuovo EP", "", "Nuovo EP", "Nuovo EP", 1},
        {0, "Seleziona EP", "", "Seleziona EP", "Seleziona EP", 1},
        {0, "Inserisci", "F2", " Inserisci ", "Inserisci", 0},
        {0, "Modifica", "F3", " Modifica ", "Modifica", 1},
        {0, "Visualizza", "", "Visualizza", "Visualizza", 1},
        {0, "Stampa", "", "", "", 1},
        {0, "Cancella", "", "", "", 1},
        {0, "Modifica Rapida", "", "", "", 1},
        {0, "Modifica Dati in Tabella", "", "", "", 1},
        {0, "Ordina EP", "", "Ordina EP", "Ordina EP", 1},
        {0, "Nuova Numerazione Codice", "", "", "", 1},
        {0, "Copia EP", "", " Copia EP", "Copia EP", 1},
        {0, "Cancella Intero EP", "", "", "", 1},
        {0, "Parametri", "", "Parametri", "Parametri EP", 0},
        {0, "Lista Categorie EP", "", "", "", 1},
        {0, "Crea Gruppi di Ricerca", "", "", "", 1},
        {0, "Importa EP", "", "", "", 1},
        {0, "Crea e Importa E.P.", "", "", "", 1},
        {0, "Importa EP Six", "", "", "", 1},
        {0, "Cancella cronologia", "", "", "", 0},
        {1, "Nuovo", "", "Nuovo", "Nuovo", 2},
        {1, "Apri e Visualizza", "", "   Apri   ", "Apri", 2},
        {1, "Seleziona", "F9", "", "", 2},
        {1, "Visualizza", "F4", "Visualizza", "Visualizza", 2},
        {1, "Dati", "", "Dati", "Dati", 2},
        {1, "Stampa Elaborati", "F5", " Stampe  ", "Stampe", 2},
        {1, "Somme a Disposizione", "", " Somme  ", "Somme a Disposizione", 2},
        {1, "Riepilogo per Categorie", "", "Riepilogo", "Riepilogo x Categorie", 2},
        {1, "Somme Quadro Comparativo", "", "", "", 2},
        {1, "Crea Libretto", "", "", "", 2},
        {1, "Aggiorna Dati", "", "", "", 2},
        {1, "Cancella", "", "", "", 2},
        {1, "Tabella Corpi d'Opera", "", "", "", 2},
        {1, "Lista Categorie", "", "", "", 2},
        {1, "Copertine Elaborati", "", "", "", 4},
        {1, "Cancella cronologia", "", "", "", 0},
        {2, "Nuovo", "", " Nuovo ", "Nuovo", 3},
        {2, "Apri e Visualizza", "", "   Apri   ", "Apri", 3},
        {2, "Seleziona", "F10", "", "", 3},
        {2, "Visualizza", "F6", "Visualizza", "Visualizza", 3},
        {2, "Dati", "", "   Dati    ", "Dati", 3},
        {2, "Stampa Elaborati", "F7", " Stampe ", "Stampe", 3},
        {2, "Riepilogo per Categorie", "", "Riepilogo", "Riepilogo x Categorie", 3},
        {2, "Riepilogo SAL", "", "", "", 3},
        {2, "Crea Computo", "", "", "", 3},
        {2, "Aggiorna Dati", "", "", "", 3},
        {2, "Cancella", "", "", "", 3},
        {2, "Tabella Corpi d'Opera", "", "", "", 3},
        {2, "Lista Categorie", "", "", "", 3},
        {2, "Copertine Elaborati", "", "", "", 4},
        {2, "Lavori in Economia", "F8", "Economia", "Lavori in Economia", 3},
        {2, "Cancella cronologia", "", "", "", 0},
        {3, "Copertine Elaborati Preventivazione", "", "Computo", "Copertine Preventivazione", 4},
        {3, "Copertine Elaborati Contabilità", "", "Contabilità", "Copertine Contabilità", 4},
        {3, "Capitolati", "", " Capitolati ", "Capitolati", 4},
        {3, "Documenti", "", "Documenti", "Documenti", 4},
        {3, "Sostituisci chiavi su file .rtf", "", "Sostituisci", "Sostituisci chiavi su .rtf", 4},
        {3, "Nuovo Libretto dei Ferri", "", " Nuovo ", "Nuovo Libretto dei Ferri", 4},
        {3, "Apri         \"      \"    \"", "", "    Apri    ", "Apri", 4},
        {3, "Visualizza  \"      \"    \"", "", "Visualizza", "Visualizza", 4},
        {3, "Stampa     \"      \"    \"", "", "  Stampa ", "Stampa", 4},
        {3, "Apri Cronoprogramma", "", "Apri", "Apri Cronoprogramma", 4},
        {3, "Visualizza Cronoprogramma", "F9", "Visualizza", "Visualizza", 4},
        {3, "Copertine Elaborati (testo)", "", "", "", 4},
        {4, "Apri Scheda", "", "   Apri   ", "Apri Scheda", 5},
        {4, "Bilancio", "", "Bilancio", "Bilancio", 5},
        {4, "Grafici", "", " Grafici ", "Grafici", 5},
        {4, "Ricerca", "", "Ricerca", "Ricerca", 5},
        {4, "Saldi mensili", "", "  Saldi  ", "Saldi Mensili", 5},
        {4, "Codici Costi", "", "Codici", "Codici", 5},
        {4, "Scelta Cantiere", "", "Scelta", "Scelta Cantiere", 5},
        {4, "Nuovo Cantiere", "", "", "", 5},
        {4, "Modifica/Cancella", "", "", "", 5},
        {4, "Mese prec", "", "Mese prec", "Mese prec", 5},
        {4, "Mese att", "", "Mese att", "Mese att", 5},
        {5, "Parametri di Sistema", "F12", "Parametri", "", 6},
        {5, "Unità di misura", "", "Unità mis.", "", 6},
        {5, "Personalizza interfaccia", "", "Interfaccia", "", 6},
        {5, "Salvataggio Dati", "", "", "", 0},
        {5, "Controllo Accessi al Programma", "", "", "", 0},
        {5, "Importa Elenchi Prezzi scaricati", "", "", "", 6},
        {5, "Calcolatrice", "", "Calcolatrice", "", 0},
        {5, "Calcola Date", "", "   Date    ", "", 0},
        {5, "Importa dati dalla versione 6 o 7", "", "", "", 6},
        {5, "Mostra menu orizzontale", "", "", "", 0},
        {5, "Mostra menu verticale", "", "", "", 0},
        {5, "Metti in Pausa", "", "", "", 0},
        {5, "Livello superiore", "", "", "", 0},
        {5, "Programma", "", "", "", 0},
        {5, "Archivi", "", "", "", 0},
        {6, "Versione", "", "", "", 0},
        {6, "Assistenza Telefonica", "", "", "", 0},
        {6, "Come utilizzarlo su una chiavetta USB", "", "", "", 0},
        {6, "Come disinstallare il Programma", "", "", "", 0},
        {6, "Elenco Aggiornamenti", "", "", "", 0},
        {6, "Manuale", "Ctrl+M", "", "", 0},
        {7, "Informazioni", "", "", "", 0},
        {6, "Avvia Teleassistenza", "", "", "", 0},
        {6, "Manuale in \"PDF\"", "", "", "", 0},
        {7, "Avvia Teleassistenza", "", "", "", 0},
    };
    return rows;
}

// The shipped manual, copied into a program folder.
void CopyShippedHelp(const QString& folder) {
    // The closing slash counts in from.size(), so cutting that many characters off a found file
    // leaves a path relative to the data folder: ".../Manuale/a/b.html" becomes
    // "Manuale/a/b.html".
    const QString from = QStringLiteral(QUIB_SHIPPED_DATA "/");
    QDirIterator it(from + "Manuale", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString to = folder + "/" + file.mid(from.size());
        // QFile::copy does not create folders, so the target's parent must exist first. mkpath
        // makes the missing levels and also succeeds when the folder is already there.
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(file, to);
    }
}

// Runs what opens a modal window and hands that window to check before closing it; the
// class name of the window, or "" when none opened.
QString WithModalWindow(const std::function<void()>& open, const std::function<void(QWidget*)>& check = {}) {
    // The class name is collected by a timer because open() normally does not return until the
    // modal window is closed. The timer is queued first and fires inside that window's own event
    // loop. Calls can be nested: check may itself use WithModalWindow for a window opened from the
    // first one.
    QString seen;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // No modal window at this moment: seen stays empty and check is not called.
        if (!w) return;
        seen = QString::fromLatin1(w->metaObject()->className());
        if (check) check(w);
        // The check may already have closed the window, or another one may now be on top, so the
        // window is closed only if it is still the active one. Without this close, open() would
        // never return.
        if (QApplication::activeModalWidget() == w) w->close();
    });
    open();
    // When open() shows no window the timer has not fired yet. Processing events here lets it run
    // while seen and check, which it captures by reference, still exist.
    QCoreApplication::processEvents();
    return seen;
}

// Gives a file a chosen modification day, creating it with one byte if it is missing. An existing
// file keeps its contents.
void SetFileDate(const QString& path, const QDate& date) {
    QFile f(path);
    if (!f.exists()) {
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
    }
    // setFileTime works on an open file only. The date is set after the content has been written,
    // since writing would stamp the file with the present time.
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime);
}

// Returns null when no command has this area and caption, so callers verify the pointer before
// use. The loop does not stop at a match: with duplicates the last one would be returned.
const MainCommand* CommandAt(int area, const QString& menu) {
    const MainCommand* found = nullptr;
    for (const MainCommand& c : MainCommands())
        if (int(c.area) == area && c.menuCaption == menu) found = &c;
    return found;
}

}  // namespace

// Qt Test calls the private slots as tests in the order they are declared. A slot ending in _data
// supplies rows for the test of the same name, which then runs once per row and reads the columns
// with QFETCH; column names and types in the two must agree.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so the globals
    // one row has changed do not reach the next.
    void init() { quib::test::ResetProgramState(); }

    void startSequenceRunsInOrder() {
        Run run;
        // These steps must come in exactly this order. Other tests rely on it when they choose a
        // hook: settings are loaded before "SanitiseRoundingCodes", the last session before
        // "ResolveInJobsFolder", and "DecodeToday" precedes the steps that show the restored
        // state.
        const QStringList expected = {"DetectDateOrder",     "ProgramFolder",         "PriceListDefaults",
                                      "LoadSystemSettings",  "SanitiseRoundingCodes", "LoadLastSession",
                                      "ResolveInJobsFolder", "ReloadPriceList",       "MarkUnitsForRefill",
                                      "DecodeToday",
                                      "ResetDocuments",      "ArmBackupTimer",        "ApplyColourScheme",
                                      "SelectArea",          "UpdateRecentLists"};
        // Steps not listed are dropped before the comparison, so a new step elsewhere does not
        // break the test. A listed step that is missing, moved or reported twice does.
        QStringList seen;
        for (const QString& s : run.steps)
            if (expected.contains(s)) seen << s;
        QCOMPARE(seen, expected);
        QCOMPARE(run.window->windowTitle(), "quib 8 - " + DisplayFileName(PriceListFile[1]));
        // Both paths are cleaned so that a closing or doubled slash makes no difference.
        QCOMPARE(QDir::cleanPath(ProgramFolder), QDir::cleanPath(run.folder.path()));
        // The run had no arguments; the next test shows that "0" as the first argument turns this
        // on.
        QVERIFY(!ForceMainScreenPlacement);
    }

    void firstArgumentZeroForcesMainScreen() {
        Run run({"0"});
        QVERIFY(ForceMainScreenPlacement);
    }

    // The three rows separate the conditions: a proper bill name with no login needed, an
    // extension that differs just in case and is therefore not taken as a bill, and a proper name
    // whose login is cancelled.
    void commandLineBillOpensOnlyAfterLogin_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("accessControl");
        QTest::addColumn<bool>("opens");
        QTest::newRow("bill, no access control") << "Strada.c6d" << false << true;
        QTest::newRow("extension in capitals") << "Strada.C6D" << false << false;
        QTest::newRow("login cancelled") << "Strada.c6d" << true << false;
    }
    void commandLineBillOpensOnlyAfterLogin() {
        QFETCH(QString, fileName);
        QFETCH(bool, accessControl);
        QFETCH(bool, opens);
        ScriptedDialogs dialogs;  // the password window is cancelled
        QTemporaryDir docs;
        const QString doc = docs.filePath(fileName);
        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An empty file is enough, because the test looks at BillFile and the recorded steps and
        // not at any content of the bill.
        f.close();
        QString before;
        Run run({doc}, [&](const QString& s) {
            // Set at this step because "LoadLastSession" has already run by then and can no longer
            // overwrite it, while the login comes later, in start().
            if (s == "ResolveInJobsFolder") AccessControlOnCopy = accessControl;
        });
        // Taken after construction and before the login: the value BillFile must still have when
        // the argument is not opened.
        before = BillFile;
        run.start();
        // The program keeps document paths without the extension: the argument ".../Strada.c6d" is
        // expected as ".../Strada".
        QCOMPARE(BillFile, opens ? docs.filePath("Strada") : before);
        const qsizetype login = run.steps.indexOf("LoginUser");
        QVERIFY(login >= 0);
        // indexOf gives -1 for a step that never happened, and -1 is never greater than login,
        // which was just checked to be 0 or more. One comparison thus covers both "not opened" and
        // "opened before the login".
        QCOMPARE(run.steps.indexOf("OpenBillArgument") > login, opens);
        QCOMPARE(run.window->isVisible(), !accessControl);
        if (accessControl) {
            QCOMPARE(dialogs.proposedNames.size(), 1);
            // The failed login still closes the run properly.
            QVERIFY(QFile::exists(run.folder.path("Form1.pos")));
        }
    }

    // A tab's tag is its index plus 2: tag 4 is index 2, "Contabilità", and tag 7 is index 5,
    // "Utilità". An unknown tag such as 9 falls back to the first tab. Pages run from 0 to 4; 7
    // and -1 are out of range and become page 1, while 0 and 4 are kept.
    void restoredTabAndPage_data() {
        QTest::addColumn<int>("tabTag");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("pageShown");
        QTest::newRow("default tag 2") << 2 << 1 << "El. Prezzi " << 1;
        QTest::newRow("tag 9") << 9 << 0 << "El. Prezzi " << 0;
        QTest::newRow("tag 4, page 7") << 4 << 7 << "Contabilità" << 1;
        QTest::newRow("tag 7, page -1") << 7 << -1 << "Utilità" << 1;
        QTest::newRow("tag 6, page 4") << 6 << 4 << "Costi" << 4;
    }
    void restoredTabAndPage() {
        QFETCH(int, tabTag);
        QFETCH(int, page);
        QFETCH(QString, tab);
        QFETCH(int, pageShown);
        Run run({}, [&](const QString& s) {
            // The values are planted after the last session has been loaded and before
            // "SelectArea" applies them, as if the previous run had stored them.
            if (s == "DecodeToday") {
                ActiveTabTag = tabTag;
                ActiveOutlookPage = page;
            }
        });
        QTabWidget* tabs = run.window->AreaTabs();
        QCOMPARE(tabs->tabText(tabs->currentIndex()), tab);
        // Page and tab are restored separately: for tag 4 with page 7 the tab is the third one
        // while the page bar shows page 1, not the page belonging to that tab.
        QCOMPARE(run.window->PageBar()->currentIndex(), pageShown);
        // The corrected page is written back to the global, so an out-of-range number does not
        // survive the start.
        QCOMPARE(ActiveOutlookPage, pageShown);
    }

    // The backup is set for 13:30. A program started at or before that minute still has it ahead,
    // so the timer is armed; one started at 13:31 has missed it and does nothing that day.
    void dailyBackupTimer_data() {
        QTest::addColumn<QTime>("started");
        QTest::addColumn<bool>("armed");
        QTest::newRow("started 13:29") << QTime(13, 29) << true;
        QTest::newRow("started 13:30 exactly") << QTime(13, 30) << true;
        QTest::newRow("started 13:31") << QTime(13, 31) << false;
    }
    void dailyBackupTimer() {
        QFETCH(QTime, started);
        QFETCH(bool, armed);
        QDateTime now(QDate(2024, 3, 15), started);
        // The clock reads now by reference, so the test moves time on by assigning to now. Run's
        // destructor removes the clock before now goes out of scope.
        SetSessionClock([&] { return now; });
        Run run({}, [](const QString& s) {
            // At this step the system settings have been loaded and "ArmBackupTimer" is still to
            // come, so these values decide whether the timer is armed.
            if (s == "SanitiseRoundingCodes") {
                Settings.BackupAtTime = true;
                Settings.BackupHour = 13;
                Settings.BackupMinute = 30;
            }
        });
        QCOMPARE(BackupTimerArmed, armed);
        QCOMPARE(run.window->BackupTimer()->isActive(), armed);
        // One tick a minute, in milliseconds. The interval is set even in the row where the timer
        // is not started.
        QCOMPARE(run.window->BackupTimer()->interval(), 60000);
        now = At(13, 29, 59);
        run.window->TimerTick();
        // A tick one second before the set time must leave the state as it was: still armed for
        // the starts at 13:29 and 13:30, still off for the one at 13:31.
        QCOMPARE(BackupTimerArmed, armed && started < QTime(13, 30) ? true : armed);
        now = At(13, 30, 20);
        // CheckBackupTime() answers true once, when the time has been reached and the timer was
        // armed. It also disarms, which is why the call a minute later must answer false.
        QCOMPARE(CheckBackupTime(), armed);  // the backup runs once, at the first tick from 13:30
        QVERIFY(!BackupTimerArmed);
        now = At(13, 31, 20);
        QVERIFY(!CheckBackupTime());
    }

    // Nobody logged in during this run: the end line names nobody, not the user the last run
    // left in the last-use file.
    void closingWritesPositionAndEndLine() {
        // The start is at 09:00:00 and the clock moves to 10:05:03 before closing, so the use time
        // in the log must be 01:05:03.
        SetSessionClock([] { return At(9, 0, 0); });
        Run run;
        CurrentUser = "ROSSI";
        run.window->SelectArea(Area::Bill);
        run.window->setGeometry(40, 50, 900, 700);
        SetSessionClock([] { return At(10, 5, 3); });
        run.window->close();
        // The bill area has index 1 and therefore tag 3, the number restoredTabAndPage() would
        // turn back into "Computo".
        QCOMPARE(ActiveTabTag, 3);
        QVERIFY(QFile::exists(run.folder.path("Form1.pos")));
        // The end line is written by EndSession() and not by closing the window, so the log can be
        // read only after this call.
        EndSession();
        QStringList lines;
        QVERIFY(ReadLineFile(run.folder.path("quibLog.dat"), lines));
        // start() was not called, so there was no login and no start line; the end line stands
        // alone.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(" - Fine:  [utilizzato 01:05:03] "), qPrintable(lines[0]));
        QVERIFY(lines[0].startsWith(TodayText() + " "));
        // Use time is added up in days: 65 minutes and 3 seconds are 3903 seconds, or 3903 / 86400
        // of a day. The tolerance of 1e-9 days is under a tenth of a millisecond.
        QVERIFY(qAbs(TotalUseTime - (65 * 60 + 3) / 86400.0) < 1e-9);
    }

    void secondStartRestoresTheFirst() {
        QTemporaryDir data;
        // The folder belongs to the test and not to a Run, because it must survive the first
        // window for the second to read what was saved there.
        const QString folder = data.path() + "/";
        {
            // The inner block ends the first Run, destroying its window and removing its observer,
            // before the globals are reset and the second Run begins.
            Run first(
                {},
                [](const QString& s) {
                    if (s == "DecodeToday") ShowHorizontalMenu = true;
                },
                folder);
            BillFile = "/lavori/ponte";
            first.window->RefreshMainWindow();
            first.window->SelectArea(Area::Costs);
            // The page is chosen after the area because showing a tab also turns the page bar to
            // that area's page.
            first.window->PageBar()->setCurrentIndex(4);
            first.window->close();
            EndSession();
        }
        // Clears the globals in memory, so whatever the second window shows must have come from
        // the files of the first run.
        quib::test::ResetProgramState();
        Run second({}, {}, folder);
        QCOMPARE(second.window->AreaTabs()->currentIndex(), int(Area::Costs));
        QCOMPARE(second.window->PageBar()->currentIndex(), 4);
        // Stored paths are resolved into the working folder at start.
        QCOMPARE(RecentBills.first(), ResolveInJobsFolder("/lavori/ponte"));
        // Recent lists are numbered by kind throughout: 1 for price lists, 2 for bills, 3 for
        // accounting books.
        QCOMPARE(second.window->RecentCombo(2)->itemText(0), DisplayFileName("/lavori/ponte"));
        QVERIFY(ShowHorizontalMenu);
    }

    // Rows are named by area and caption, for example "0 Nuovo EP", which keeps equal captions of
    // different areas apart in the test output.
    void commandTable_data() {
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QString>("pageBar");
        QTest::addColumn<int>("module");
        for (const ExpectedCommand& r : ExpectedCommands())
            QTest::newRow(qPrintable(QString::number(r.area) + " " + QString::fromUtf8(r.menu)))
                << r.area << QString::fromUtf8(r.menu) << QString(r.key) << QString::fromUtf8(r.toolbar)
                << QString::fromUtf8(r.pageBar) << r.module;
    }
    void commandTable() {
        QFETCH(int, area);
        QFETCH(QString, menu);
        QFETCH(QString, key);
        QFETCH(QString, toolbar);
        QFETCH(QString, pageBar);
        QFETCH(int, module);
        // Building a window for each of the many rows would be slow, so one is kept for all of
        // them. init() resets the globals between rows while this window stays as it was built, so
        // the checks must only read it and not change it.
        static Run* run = nullptr;
        if (!run) run = new Run;  // one window for every row
        const MainCommand* found = CommandAt(area, menu);
        QVERIFY2(found, "missing from the command table");
        QCOMPARE(found->key, key);
        QCOMPARE(found->module, module);
        const bool monthCaption = menu == "Mese prec" || menu == "Mese att";
        // The menu item, with its key.
        bool inMenu = false;
        // An action can have several menu items. Qt shows whatever follows a tab in an item's text
        // as its key, so the part before the tab is the caption to compare.
        for (QAction* a : run->window->MenuActions(found->action)) {
            if (a->text().section('\t', 0, 0) != menu) continue;
            inMenu = true;
            if (!key.isEmpty() && !(area == 3 && key == "F9")) QCOMPARE(a->shortcut(), QKeySequence(key));
        }
        QVERIFY(inMenu || monthCaption);  // those two are captioned with the months
        if (!toolbar.isEmpty()) {
            QToolButton* b = run->window->ToolbarButton(found->action);
            QVERIFY(b);
            // The month buttons carry the name of a month, which depends on today's date;
            // costMonthCaptions() checks their texts.
            if (!monthCaption) QCOMPARE(b->text(), toolbar);
        }
        if (!pageBar.isEmpty()) {
            QAbstractButton* b = run->window->PageBarButton(found->action);
            QVERIFY(b);
            // For "Apri Scheda" the button must exist, but its text is not compared.
            if (menu != "Apri Scheda" && !monthCaption) QCOMPARE(b->text(), pageBar);
        }
        // Commands whose window does not exist yet stay in the menu, disabled and with a tooltip
        // saying so. When a command becomes built, this branch stops applying to its row.
        if (!found->built) {
            const MainCommand* first = FindMainCommand(found->action);
            QVERIFY(!run->window->MenuActions(first->action).first()->isEnabled());
            QCOMPARE(run->window->MenuActions(first->action).first()->toolTip(),
                     QString("Non ancora disponibile"));
        }
    }

    // A user blocked in one module at a time: no command checked against that module runs and
    // the refusal names the module; the others, and the commands without a check, run.
    void everyCommandChecksItsModule() {
        ScriptedDialogs dialogs;
        Run run;
        QList<Action> ran;
        // The hook receives the actions that pass the access check in place of the real handlers,
        // so the whole table can be run without opening a window.
        run.window->CommandHandlerHook = [&ran](Action a) { ran << a; };
        AccessControlOn = true;
        CurrentUser = "MARIO";
        // Module n is ruled by letter n - 1 of the string: for blocked = 3 the letters are
        // "LLBLLL".
        for (int blocked = 1; blocked <= 6; ++blocked) {
            QString letters = "LLLLLL";
            letters[blocked - 1] = 'B';
            UserTable[0] = UserSlot{letters, "Rossi Mario", "MARIO", "PW", true};
            const QString refusal =
                "Utente non autorizzato all'utilizzo del modulo \"" + ModuleName(blocked) + "\"";
            for (const ExpectedCommand& r : ExpectedCommands()) {
                const MainCommand* c = CommandAt(r.area, QString::fromUtf8(r.menu));
                QVERIFY(c);
                ran.clear();
                dialogs.clear();
                run.window->RunCommand(c->action);
                // Commands with module 0 never equal blocked, which starts at 1, so they must run
                // in all six rounds.
                const bool refused = r.module == blocked;
                // The list must be empty exactly when the command is refused. The next check also
                // demands that an allowed command shows no message at all.
                QVERIFY2(ran.isEmpty() == refused, r.menu);
                QCOMPARE(dialogs.messages(), refused ? QStringList{refusal} : QStringList());
            }
        }
        // The menu item runs the same check: no window opens.
        run.window->CommandHandlerHook = nullptr;
        dialogs.clear();
        bool opened = false;
        // If the check let the command through, its modal window would hold up trigger(); this
        // closes it and notes that it appeared. The user table still holds the last round, with
        // module 6, "Utilità", blocked.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = true;
                w->close();
            }
        });
        run.window->MenuAction(Action::SystemSettings)->trigger();
        QVERIFY(!opened);
        QCOMPARE(dialogs.messages(),
                 QStringList{"Utente non autorizzato all'utilizzo del modulo \"Utilità\""});
    }

    // "Crea Libretto" and "Crea Computo" check the area they read and the one they write: a
    // user protected in one or both gives the password once per click, and the window opens.
    void conversionAsksThePasswordOnce_data() {
        // In the letters the second is the bill and the third the accounting, so "LPPLLL" protects
        // both sides of the conversion and "LPLLLL" only the bill.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("letters");
        QTest::newRow("Crea Libretto, both protected") << int(Action::BillToBook) << "LPPLLL";
        QTest::newRow("Crea Libretto, the bill protected") << int(Action::BillToBook) << "LPLLLL";
        QTest::newRow("Crea Libretto, the accounting protected") << int(Action::BillToBook) << "LLPLLL";
        QTest::newRow("Crea Computo, both protected") << int(Action::BookToBill) << "LPPLLL";
        QTest::newRow("Crea Computo, the bill protected") << int(Action::BookToBill) << "LPLLLL";
    }
    void conversionAsksThePasswordOnce() {
        QFETCH(int, action);
        QFETCH(QString, letters);
        ScriptedDialogs dialogs;
        Run run;
        QList<int> opened;
        // Replaces the conversion window with a recorder of the direction asked for, so nothing
        // blocks. The recorder refers to a local list and is removed before the checks, which may
        // leave the function early.
        SetDocumentConversionWindow([&opened](int direction) { opened << direction; });
        AccessControlOn = true;
        CurrentUser = "MARIO";
        UserTable[0] = UserSlot{letters, "Rossi Mario", "MARIO", "PW", true};
        dialogs.passwords.enqueue({"MARIO", "PW"});
        // A second answer is queued on purpose: if the program asked twice, the second request
        // would succeed quietly and be seen in the count of proposed names, which must be 1.
        dialogs.passwords.enqueue({"MARIO", "PW"});
        run.window->RunCommand(Action(action));
        SetDocumentConversionWindow({});
        QCOMPARE(dialogs.proposedNames.size(), 1);
        // The direction depends on the command alone and not on which side is protected: "Crea
        // Libretto" turns a bill into a book and "Crea Computo" does the reverse.
        QCOMPARE(opened, QList<int>{action == int(Action::BillToBook) ? ConvertBillToBook : ConvertBookToBill});
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(u'|')));
    }

    // The whole-list commands open their dialogs and windows from the menu.
    void priceListMaintenanceCommandsOpen() {
        ScriptedDialogs dialogs;
        Run run;
        run.start();
        // Drops whatever the start recorded, so the requests read below come from the three
        // commands alone, in the order they are triggered.
        dialogs.clear();
        run.window->MenuAction(Action::CopyPriceList)->trigger();
        run.window->MenuAction(Action::DeletePriceList)->trigger();
        run.window->MenuAction(Action::ImportDownloadedLists)->trigger();
        QStringList titles;
        for (const FileDialogRequest& request : dialogs.fileRequests) titles << request.title;
        QCOMPARE(titles, (QStringList{"Elenco prezzi Origine", "El. prezzi da *** CANCELLARE ***",
                                      "Elenco prezzi da scompattare e importare"}));
        QString shown;
        // The import from old versions opens a window of its own and not a file dialog, so it has
        // to be closed from a timer for trigger() to return.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown = w->windowTitle();
                w->close();
            }
        });
        run.window->MenuAction(Action::ImportOldVersion)->trigger();
        QCOMPARE(shown, QString("Importazione dati dalle Versioni precedenti di quib"));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A recent price list is loaded only for a user who may use the price lists.
    void recentPriceListLoadsOnlyAfterTheCheck_data() {
        // Menu item and combo are two ways to the same list, and each is tried with a blocked
        // user; the last row shows that the load does happen when the first letter is "L".
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("letters");
        QTest::newRow("menu item, blocked") << true << "BLLLLL";
        QTest::newRow("combo, blocked") << false << "BLLLLL";
        QTest::newRow("menu item, free") << true << "LLLLLL";
    }
    void recentPriceListLoadsOnlyAfterTheCheck() {
        QFETCH(bool, fromMenu);
        QFETCH(QString, letters);
        ScriptedDialogs dialogs;
        Run run({}, [](const QString& s) {
            // Planted after the price list of the last session has been loaded and before
            // "UpdateRecentLists" fills the combo, which then shows "primo" at index 0 and
            // "secondo" at index 1.
            if (s == "DecodeToday") {
                ResetDocumentPaths();
                RecentPriceLists = RecentList{"/listini/primo", "/listini/secondo"};
            }
        });
        const QString before = PriceListFile[1];
        AccessControlOn = true;
        CurrentUser = "MARIO";
        UserTable[0] = UserSlot{letters, "Rossi Mario", "MARIO", "PW", true};
        // The first letter rules module 1, the price lists.
        const bool free = letters.startsWith('L');
        if (fromMenu)
            run.window->OpenRecentEntry(DisplayFileName("/listini/secondo"), 1, true);
        else
            run.window->RecentCombo(1)->setCurrentIndex(1);
        QCOMPARE(PriceListFile[1], free ? QString("/listini/secondo") : before);
        if (!free) {
            QCOMPARE(dialogs.messages(),
                     QStringList{"Utente non autorizzato all'utilizzo del modulo \"Elenco Prezzi\""});
            // After a refusal the combo goes back to its first entry and the list keeps its order,
            // so the screen still agrees with the price list in use.
            QCOMPARE(run.window->RecentCombo(1)->currentIndex(), 0);
            QCOMPARE(RecentPriceLists.first(), QString("/listini/primo"));
        }
    }

    // Under access control the user who logged in is named at the end, whoever the last run's
    // was; the backup at start waits for the login.
    void endLineNamesWhoLoggedIn() {
        SetSessionClock([] { return At(9, 0, 0); });
        ScriptedDialogs dialogs;
        dialogs.passwords << qMakePair(QString("AMMINISTRATORE"), QString("TOLV RAP"));
        Run run({}, [](const QString& s) {
            // "ROSSI" plays the user the last run left behind: set after the session file has been
            // read and before the login, it must not turn up in the log. Both backup settings are
            // on, so a backup step would follow as soon as it is allowed.
            if (s == "ResolveInJobsFolder") {
                AccessControlOnCopy = true;
                CurrentUser = "ROSSI";
                Settings.BackupAtStart = true;
                Settings.BackupConfirm = true;
            }
        });
        // The constructor has finished here, but the login happens only in start().
        QVERIFY(!run.steps.contains("BackupAtStart"));  // not before the login
        run.start();
        QVERIFY(run.window->isVisible());
        // The list is cut so that it begins with "LoginUser"; index 1 then means the backup is the
        // very next step after the login.
        QCOMPARE(run.steps.mid(run.steps.indexOf("LoginUser")).indexOf("BackupAtStart"), 1);
        run.window->close();
        EndSession();
        QStringList lines;
        QVERIFY(ReadLineFile(run.folder.path("quibLog.dat"), lines));
        // With a login there are two lines: the start line naming the user and the end line with
        // the use time and the same name.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].endsWith(" - Inizio: AMMINISTRATORE"), qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith("] AMMINISTRATORE"), qPrintable(lines[1]));
    }

    // Five wrong logins end the run: five "ERRORE" lines, then the end line naming nobody;
    // the person who failed is asked nothing about backups, at start or at the end.
    void fiveFailedLoginsEndTheRun() {
        SetSessionClock([] { return At(9, 0, 0); });
        ScriptedDialogs dialogs;
        // Six answers are queued though five attempts are allowed. The one left over at the end
        // proves that the program stopped asking after the fifth.
        for (int i = 0; i < 6; ++i) dialogs.passwords << qMakePair(QString("MARIO"), QString("SBAGLIATA"));
        Run run({}, [](const QString& s) {
            if (s == "ResolveInJobsFolder") {
                AccessControlOnCopy = true;
                CurrentUser = "ROSSI";
                Settings.BackupAtStart = true;
                Settings.BackupAtExit = true;
                Settings.BackupConfirm = true;
            }
        });
        run.start();
        QVERIFY(!run.window->isVisible());
        QCOMPARE(dialogs.passwords.size(), 1);
        QCOMPARE(dialogs.messages(), QStringList(5, "Errore: Nome inesistente"));
        QVERIFY(!run.steps.contains("BackupAtStart"));
        // The window is closed without a valid login, so the backup at exit is skipped too,
        // although the setting is on.
        QVERIFY(!run.steps.contains("BackupAtExit"));
        EndSession();
        QStringList lines;
        QVERIFY(ReadLineFile(run.folder.path("quibLog.dat"), lines));
        // Five error lines, each with the name typed, plus the end line. The clock stands still,
        // so the use time is 00:00:00, and the name after it is empty even though CurrentUser held
        // "ROSSI".
        QCOMPARE(lines.size(), 6);
        for (int i = 0; i < 5; ++i) QVERIFY2(lines[i].endsWith(" - ERRORE: MARIO"), qPrintable(lines[i]));
        QVERIFY2(lines[5].endsWith(" - Fine:  [utilizzato 00:00:00] "), qPrintable(lines[5]));
    }

    // "Metti in Pausa": the menus wait for the login; a login logs "Pausa: ", a cancel ends the run.
    void pauseAsksTheLoginAgain() {
        // Notes whether the area menus were enabled while the password window was open.
        struct Dialogs : ScriptedDialogs {
            // Filled in after the window exists: the dialogs object is declared before the Run
            // because the program may already ask for a password while starting.
            TForm1* window = nullptr;
            QList<bool> menusEnabled;
            // The menu state is noted before the scripted answer is given, since the menus are
            // enabled again once the login succeeds.
            bool askPassword(QString& name, QString& password) override {
                menusEnabled << window->AreaMenu(Area::Bill)->isEnabled();
                return ScriptedDialogs::askPassword(name, password);
            }
        } dialogs;
        Run run;
        run.start();
        dialogs.window = run.window.get();
        // Access control is turned on only now, after start(), so the start itself asks for no
        // login and the pause is the first to use the scripted password.
        UserTable[0] = UserSlot{"LLLLLL", "Rossi Mario", "MARIO", "PW", true};
        AccessControlOn = true;
        QVERIFY(SaveUserFile());
        CurrentUser = "MARIO";
        dialogs.passwords << qMakePair(QString("MARIO"), QString("PW"));
        run.window->MenuAction(Action::Pause)->trigger();
        // One entry, false: the password was asked once, with the bill menu disabled at that
        // moment.
        QCOMPARE(dialogs.menusEnabled, QList<bool>{false});
        for (int a = 0; a < kAreaTabs; ++a) QVERIFY(run.window->AreaMenu(Area(a))->isEnabled());
        QVERIFY(run.window->isVisible());
        QStringList lines;
        QVERIFY(ReadLineFile(run.folder.path("quibLog.dat"), lines));
        QVERIFY2(lines.last().endsWith(" - Pausa: MARIO"), qPrintable(lines.last()));
        // The one queued password has been used, so this request finds no answer and counts as a
        // cancel.
        run.window->MenuAction(Action::Pause)->trigger();  // cancelled
        QVERIFY(!run.window->isVisible());
    }

    // Two commands name F9 in the table. Qt runs neither of two active shortcuts with the same key
    // and reports them as ambiguous, so only the bill selection may own it; the schedule command
    // merely shows "F9" as text after a tab.
    void f9IsSelectBillOnly() {
        Run run;
        int withF9 = 0;
        for (QMenu* m : run.window->findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->shortcut() == QKeySequence(Qt::Key_F9)) {
                    // The count runs over the items of all menus of the window, so giving the key
                    // to a second item, or adding this item to another menu, makes the test fail.
                    ++withF9;
                    QCOMPARE(a, run.window->MenuAction(Action::SelectBill));
                }
        QCOMPARE(withF9, 1);
        QVERIFY(run.window->MenuAction(Action::ViewSchedule)->text().endsWith("\tF9"));
    }

    void areasAndPages() {
        Run run;
        QTabWidget* tabs = run.window->AreaTabs();
        // Six tabs but five pages: the last area, "Utilità", has no page in the page bar. This is
        // also why pages above 4 are out of range when the last session is restored.
        QCOMPARE(tabs->count(), 6);
        const QStringList captions = {"El. Prezzi ", "Computo", "Contabilità",
                                      "Allegati",    "Costi",   "Utilità"};
        for (int i = 0; i < 6; ++i) QCOMPARE(tabs->tabText(i), captions[i]);
        QCOMPARE(run.window->PageBar()->count(), 5);
        QCOMPARE(run.window->PageBar()->itemText(2), QString("C o n t a b i l i t à"));
        // Showing a tab shows its page-bar page.
        tabs->setCurrentIndex(3);
        QCOMPARE(run.window->PageBar()->currentIndex(), 3);
        // Panel 0 shows the bill and panel 2 the accounting book; panel 1 holds the version.
        QCOMPARE(run.window->StatusPanel(0)->text(), " Computo: " + DisplayFileName(BillFile));
        QCOMPARE(run.window->StatusPanel(2)->text(), " Libretto: " + DisplayFileName(BookFile));
    }

    void recentBillOpensTheSameJobInTheBook() {
        ScriptedDialogs dialogs;
        Run run({}, [](const QString& s) {
            if (s == "DecodeToday") {
                ResetDocumentPaths();
                RecentBills = RecentList{"/lavori/strada", "/lavori/scuola"};
                // With this setting, opening a bill also makes the book of the same name current,
                // which is what the checks on BookFile and the third recent list look for.
                Settings.OpenSameJobInBoth = true;
            }
        });
        QComboBox* bills = run.window->RecentCombo(2);
        QCOMPARE(bills->itemText(1), DisplayFileName("/lavori/scuola"));
        // The program filling the combos opened nothing.
        QVERIFY(BillFile.isEmpty());
        QAction* item = run.window->RecentMenuItems(2).at(1);
        // The entry opens the bill editor: it is offered only once that editor exists.
        const MainCommand* editor = FindMainCommand(Action::ViewBill);
        QCOMPARE(item->isEnabled(), editor && editor->built);
        // Called directly and not through the menu item, because the item may be disabled while
        // the editor is not built.
        run.window->OpenRecentEntry(item->text(), 2, true);
        QCOMPARE(BillFile, QString("/lavori/scuola"));
        QCOMPARE(BookFile, QString("/lavori/scuola"));
        QCOMPARE(RecentBooks.first(), QString("/lavori/scuola"));
        // The opened entry moves to the front: "scuola" was second in the list and is now first.
        QCOMPARE(RecentBills.first(), QString("/lavori/scuola"));
        QCOMPARE(run.window->RecentCombo(3)->itemText(0), DisplayFileName("/lavori/scuola"));
        QCOMPARE(run.window->StatusPanel(2)->text(), " Libretto: " + DisplayFileName("/lavori/scuola"));
    }

    // Recent entries are kept in lower case: each opens its document under the disk's
    // spelling (the folders' included), and the captions show that.
    void recentEntryOpensUnderTheDisksSpelling_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("Elenco prezzi") << 1;
        QTest::newRow("Computo") << 2;
        QTest::newRow("Contabilità") << 3;
    }
    void recentEntryOpensUnderTheDisksSpelling() {
        QFETCH(int, kind);
        TempProgramFolder folder;
        // The name mixes capitals and small letters at both levels, so a wrong spelling of the
        // folder or of the file would show.
        const QString real = folder.path("Lavori/Esempio 1");
        QVERIFY(quib::test::WriteExampleJob(folder.path("Lavori")));
        // The whole path is lowered, including the part above the program folder. Where the file
        // system tells capitals from small letters, this path does not exist as written and must
        // be matched to the real one.
        const QString entry = codepage::lower(real);
        ScriptedDialogs dialogs;
        Run run(
            {},
            [&](const QString& s) {
                if (s == "DecodeToday") {
                    ResetDocumentPaths();
                    // All three lists hold the same single entry, so each row can open it as its
                    // own kind of document.
                    RecentPriceLists = RecentBills = RecentBooks = RecentList{entry};
                    Settings.OpenSameJobInBoth = false;
                    Settings.ShowFilePath = false;
                }
            },
            folder.path());
        run.window->OpenRecentEntry(DisplayFileName(entry), kind, true);
        const QString shown = DisplayFileName(real);
        // Makes sure the expected caption really contains the capital letter; otherwise the
        // comparisons below could not tell the two spellings apart.
        QVERIFY(shown.endsWith("Esempio 1"));
        switch (kind) {
        case 1:
            QCOMPARE(PriceListFile[1], real);
            QCOMPARE(run.window->windowTitle(), "quib 8 - " + shown);
            break;
        case 2:
            QCOMPARE(BillFile, real);
            QCOMPARE(run.window->StatusPanel(0)->text(), " Computo: " + shown);
            break;
        default:
            QCOMPARE(BookFile, real);
            QCOMPARE(run.window->StatusPanel(2)->text(), " Libretto: " + shown);
        }
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // The history starts as "/a", "/b", "/c". With "/lavori/strada" open one entry must be left
    // after clearing, and with no bill none.
    void clearHistoryKeepsTheCurrentBill_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("left");
        QTest::newRow("a bill is open") << "/lavori/strada" << 1;
        QTest::newRow("no bill") << "" << 0;
    }
    void clearHistoryKeepsTheCurrentBill() {
        QFETCH(QString, current);
        QFETCH(int, left);
        ScriptedDialogs dialogs;
        Run run({}, [](const QString& s) {
            if (s == "DecodeToday") {
                ResetDocumentPaths();
                RecentBills = RecentList{"/a", "/b", "/c"};
            }
        });
        BillFile = current;
        // Answer to the confirmation question that is checked just below; without it the clearing
        // would not be confirmed.
        dialogs.answers << 1;
        run.window->MenuAction(Action::ClearRecentBills)->trigger();
        QCOMPARE(dialogs.messages().last(), QString("Confermi cancellazione cronologia Computi Metrici"));
        // Empty entries of the list stand for free places, so only the filled ones are counted.
        int filled = 0;
        for (const QString& e : RecentBills) filled += e.isEmpty() ? 0 : 1;
        QCOMPARE(filled, left);
    }

    void menuLayout() {
        Run run({}, [](const QString& s) {
            // Both menus are turned on before the layout is first applied, so the triggers below
            // switch them off whatever the defaults are.
            if (s == "DecodeToday") ShowHorizontalMenu = ShowVerticalMenu = true;
        });
        run.start();
        QAction* horizontal = run.window->MenuAction(Action::ToggleHorizontalMenu);
        QAction* vertical = run.window->MenuAction(Action::ToggleVerticalMenu);
        QVERIFY(horizontal->isChecked() && vertical->isChecked());
        run.window->resize(1000, 700);
        QVERIFY(run.window->AreaTabs()->isVisible());
        horizontal->trigger();
        vertical->trigger();
        QVERIFY(!ShowHorizontalMenu && !ShowVerticalMenu);
        // With both layouts off the tabs and the page bar disappear, while the title panel and the
        // ordinary menu bar stay, so the commands can still be reached.
        QVERIFY(!run.window->AreaTabs()->isVisible());
        QVERIFY(!run.window->PageBar()->isVisible());
        QVERIFY(run.window->Title()->isVisible());
        QVERIFY(run.window->menuBar()->isVisible());
    }

    void schemeOnTheMainWindow() {
        Run run({}, [](const QString& s) {
            if (s == "DecodeToday") ShowHorizontalMenu = ShowVerticalMenu = true;
        });
        run.start();
        run.window->resize(1000, 700);
        run.window->ApplyMenuLayout(false);
        QVERIFY(run.window->PageBarWidget()->blueTheme());
        // Gives each colour field a value of its own, 0x050301 for the first, 0x0A0602 for the
        // second and so on, so a widget painted from the wrong field is noticed.
        for (int i = 0; i < ColourScheme::FieldCount; ++i) Colours.field(i) = SchemeColour(qint32(0x050301 * (i + 1)));
        const int draws = run.window->Title()->pictureDraws();
        run.window->RefreshSchemeColours();
        // Exactly one more drawing: a refresh must repaint the title picture with the new colours,
        // and must not do it twice.
        QCOMPARE(run.window->Title()->pictureDraws(), draws + 1);
        QCOMPARE(run.window->PageBarWidget()->headerFrom(), QColor(Colours.TitleNoticeText));
        QCOMPARE(run.window->PageBarWidget()->headerTo(), QColor(Colours.TitleEndText));
        QCOMPARE(run.window->Splitter()->topColour(), QColor(Colours.MenuButtonsLight));
        QCOMPARE(run.window->Splitter()->bottomColour(), QColor(Colours.MenuButtonsDark));
        QCOMPARE(run.window->palette().color(QPalette::Window), QColor(Colours.WindowBackground));
        // Applying the layout again gives the blue theme once more, even though the refresh has
        // set header colours from the scheme in between.
        run.window->ApplyMenuLayout(false);
        QVERIFY(run.window->PageBarWidget()->blueTheme());
        // The header strip of a tab: a 16-pixel section, then the rest.
        QLabel* section = run.window->HeaderSection(Area::PriceLists);
        QCOMPARE(section->x(), 16);
        QCOMPARE(section->width(), section->parentWidget()->width() - 16);
    }

    // After a reset access control is off, so there is no login to ask again and the command is
    // hidden, not just disabled.
    void pauseHiddenWithoutAccessControl() {
        Run run;
        run.start();
        QVERIFY(!run.window->MenuAction(Action::Pause)->isVisible());
    }

    void builtCommandsOpenTheirWindows_data() {
        // The action travels as an int and is cast back in the test, so the enum need not be
        // registered with Qt's type system to serve as a column.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("window");
        QTest::newRow("Appunti") << int(Action::Notes) << "quib::TForm33";
        QTest::newRow("Parametri") << int(Action::PriceListParameters) << "quib::TForm2";
        QTest::newRow("Lista Categorie EP") << int(Action::PriceListCategories) << "quib::TForm13";
        QTest::newRow("Unità di misura") << int(Action::UnitsOfMeasure) << "quib::TForm_Umis";
        QTest::newRow("Parametri di Sistema") << int(Action::SystemSettings) << "quib::TFormDatSys";
        QTest::newRow("Salvataggio Dati") << int(Action::DataBackup) << "quib::TFormSavPer";
        QTest::newRow("Importa EP Six") << int(Action::ImportXmlPriceList) << "quib::TFormImpSix";
        QTest::newRow("Controllo Accessi al Programma")
            << int(Action::AccessControl) << "quib::TFormDatiPassword";
        QTest::newRow("Importa EP") << int(Action::ImportPriceList) << "quib::TFormImportaArtc";
        QTest::newRow("Personalizza interfaccia") << int(Action::CustomiseInterface) << "quib::TFormPerCol";
        QTest::newRow("Calcolatrice") << int(Action::Calculator) << "quib::TFormCalc";
        QTest::newRow("Calcola Date") << int(Action::DateCalculator) << "quib::TFormCalcDate";
        QTest::newRow("Apri Scheda") << int(Action::OpenCostSheet) << "quib::TFormpScSche";
        QTest::newRow("Capitolati") << int(Action::Specifications) << "quib::TEditorMainForm";
        QTest::newRow("Documenti") << int(Action::Documents) << "quib::TEditorMainForm";
    }
    void builtCommandsOpenTheirWindows() {
        QFETCH(int, action);
        QFETCH(QString, window);
        ScriptedDialogs dialogs;  // the administrator's gate
        dialogs.passwords << qMakePair(QString("AMMINISTRATORE"), QString("TOLV RAP"));
        Run run;
        // Holds the menu item of the current row, whichever command that is.
        QAction* notes = run.window->MenuAction(Action(action));
        QVERIFY(notes && notes->isEnabled());
        QString seen;
        // Must be queued before trigger(), which does not return until the window is closed. If no
        // window opens, seen stays empty and the comparison fails.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (w) {
                // The name comes from the window's meta-object and includes the namespace, which
                // is why the rows spell out "quib::".
                seen = QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        notes->trigger();
        QCOMPARE(seen, window);
    }

    // The cost-book month commands are captioned with this month and the one before it.
    void costMonthCaptions_data() {
        // The January row matters most: the month before it belongs to the year before, so simply
        // subtracting 1 from the month number would give 0.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("previous");
        QTest::newRow("January: the month before is December") << QDate(2024, 1, 15) << "Gennaio"
                                                                << "Dicembre";
        QTest::newRow("June") << QDate(2024, 6, 11) << "Giugno"
                              << "Maggio";
        QTest::newRow("December") << QDate(2023, 12, 31) << "Dicembre"
                                  << "Novembre";
    }
    void costMonthCaptions() {
        QFETCH(QDate, today);
        QFETCH(QString, current);
        QFETCH(QString, previous);
        // The date is fixed only while the window is built, because the captions are made then;
        // clearing the clock right afterwards keeps it from reaching other tests.
        SetDateClock([today] { return today; });
        Run run;
        SetDateClock({});
        // The ampersand marks the letter Qt underlines as the menu's access key. It stands at a
        // different letter in the two items, so they do not compete for the same one.
        QCOMPARE(run.window->MenuAction(Action::CurrentMonthSheet)->text(), "&Scheda di " + current);
        QCOMPARE(run.window->MenuAction(Action::PreviousMonthSheet)->text(), "Sc&heda di " + previous);
        // Toolbar captions are cut to seven letters: "Dicembre" becomes "Dicembr", while "Gennaio"
        // fits exactly. The page bar has the full name.
        QCOMPARE(run.window->ToolbarButton(Action::CurrentMonthSheet)->text(), current.left(7));
        QCOMPARE(run.window->ToolbarButton(Action::PreviousMonthSheet)->text(), previous.left(7));
        QCOMPARE(run.window->PageBarButton(Action::CurrentMonthSheet)->text(), current);
        QCOMPARE(run.window->PageBarButton(Action::PreviousMonthSheet)->text(), previous);
    }

    // The Help menu from the main window: the manual (Ctrl+M), a window's help button,
    // "Versione", "Elenco Aggiornamenti".
    void helpMenuOpensItsWindows() {
        ScriptedDialogs dialogs;
        Run run;
        // The manual must be in the program folder before start(): helpMenuWithoutItsFiles() shows
        // that the menu item is off when it is missing.
        CopyShippedHelp(run.folder.path());
        InstallHelpViewer();
        run.start();
        QAction* manual = run.window->MenuAction(Action::Manual);
        QVERIFY(manual->isEnabled());
        run.window->activateWindow();
        // Shortcuts are delivered only to the active window, so Ctrl+M would be lost without this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(run.window.get()));
        QString page;
        int entries = 0;
        const QString shown = WithModalWindow(
            [&] { QTest::keyClick(run.window.get(), Qt::Key_M, Qt::ControlModifier); },
            [&](QWidget* w) {
                auto* viewer = qobject_cast<TFormHelpHtml*>(w);
                page = viewer->shownPage();
                entries = viewer->TreeView1->topLevelItemCount();
            });
        QCOMPARE(shown, QString("quib::TFormHelpHtml"));
        QCOMPARE(page, QString("introduzione.html"));
        QVERIFY(entries > 5);
        // The units window's help button opens its page.
        QString helpPage;
        // Two modal windows at once: the inner call opens the help viewer from the units window,
        // reads its page and closes it, and only then does the outer call close the units window.
        const QString units = WithModalWindow([&] { run.window->RunCommand(Action::UnitsOfMeasure); },
                                              [&](QWidget* w) {
                                                  auto* form = qobject_cast<TForm_Umis*>(w);
                                                  QVERIFY(form);
                                                  WithModalWindow([&] { form->helpButton()->click(); },
                                                                  [&](QWidget* v) {
                                                                      helpPage = qobject_cast<TFormHelpHtml*>(v)
                                                                                     ->shownPage();
                                                                  });
                                              });
        QCOMPARE(units, QString("quib::TForm_Umis"));
        QCOMPARE(helpPage, QString("utilita/unita_misura.html"));
        QCOMPARE(WithModalWindow([&] { run.window->MenuAction(Action::About)->trigger(); }),
                 QString("quib::TAboutBox"));
        // The notes are copied now: bearing today's date, at the start they would have shown as
        // the notes of a new version.
        QFile::copy(QStringLiteral(QUIB_SHIPPED_DATA "/quAggior.rtf"), run.folder.path("quAggior.rtf"));
        QString caption;
        QCOMPARE(WithModalWindow([&] { run.window->MenuAction(Action::UpdateNotes)->trigger(); },
                                 [&](QWidget* w) { caption = w->windowTitle(); }),
                 QString("quib::TFormVisMan"));
        QCOMPARE(caption, QString("Aggiornamenti"));
        QVERIFY(dialogs.messages().isEmpty());
        // The help handler is global, so it is cleared for the tests that follow.
        SetHelpTopicHandler({});
    }

    // Without the manual "Manuale" stays off; missing documents are named.
    void helpMenuWithoutItsFiles() {
        ScriptedDialogs dialogs;
        Run run;
        run.start();
        QVERIFY(!run.window->MenuAction(Action::Manual)->isEnabled());
        // Removes anything said during the start, so the list holds just the four messages, in the
        // order the commands are triggered below.
        dialogs.clear();
        run.window->MenuAction(Action::UsbStickHelp)->trigger();
        run.window->MenuAction(Action::UninstallHelp)->trigger();
        run.window->MenuAction(Action::PhoneSupport)->trigger();
        run.window->MenuAction(Action::UpdateNotes)->trigger();
        QCOMPARE(dialogs.messages(),
                 (QStringList{quib::test::ErrorText("File \"Come utilizzarlo su una chiavetta USB\" non trovato"),
                              quib::test::ErrorText("File \"Come disinstallare\" non trovato"),
                              quib::test::ErrorText("File \"Assistenza Telefonica\" non trovato"),
                              quib::test::ErrorText(run.folder.path("quAggior.rtf") + " non trovato")}));
    }

    // The notes of a new version show once, when their file bears the program's date.
    void updateNotesOnceAfterAnUpdate() {
        ScriptedDialogs dialogs;
        Run run;
        run.start();
        // A file of known date takes the place of the program's own executable, whose date would
        // change with each build.
        SetFileDate(run.folder.path("programma"), QDate(2024, 3, 15));
        SetProgramFileForDates(run.folder.path("programma"));
        QFile::copy(QStringLiteral(QUIB_SHIPPED_DATA "/quAggior.rtf"), run.folder.path("quAggior.rtf"));
        // Notes of another date: not for this version.
        SetFileDate(run.folder.path("quAggior.rtf"), QDate(2024, 3, 14));
        // An older version is remembered, so the program believes it has been updated since the
        // last run.
        LastSeenVersion = "01/02/2024";
        QCOMPARE(WithModalWindow([&] { run.window->ShowVersionAndNews(); }), QString());
        // The version is recorded as seen even though no notes were shown, because their date does
        // not match the program's.
        QCOMPARE(LastSeenVersion, QString("15/03/2024"));
        QCOMPARE(run.window->StatusPanel(1)->text(), QString("v. 8 15/03/2024"));
        // Notes of this version, after an update: shown once.
        SetFileDate(run.folder.path("quAggior.rtf"), QDate(2024, 3, 15));
        // Set back once more to play an update; the notes now bear the same day as the program
        // file.
        LastSeenVersion = "01/02/2024";
        QString caption;
        QCOMPARE(WithModalWindow([&] { run.window->ShowVersionAndNews(); },
                                 [&](QWidget* w) { caption = w->windowTitle(); }),
                 QString("quib::TFormVisMan"));
        QCOMPARE(caption, QString("Ultimi aggiornamenti"));
        QCOMPARE(LastSeenVersion, QString("15/03/2024"));
        // Nothing is shown the second time: the remembered version already equals the program's.
        QCOMPARE(WithModalWindow([&] { run.window->ShowVersionAndNews(); }), QString());
        // The program date is global as well and goes back to its normal source.
        SetProgramFileForDates({});
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The about box at the first activation, as the last run left its box.
    void aboutBoxAtStart_data() {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked at the last run") << false;
    }
    void aboutBoxAtStart() {
        QFETCH(bool, atStart);
        TempProgramFolder folder;
        ShowAboutAtStart = atStart;
        QVERIFY(SaveLastSession());
        // The value in memory is flipped after saving, so the later comparison holds only if the
        // window really read the setting from the file.
        ShowAboutAtStart = !atStart;
        int shown = 0;
        const auto quiet = TForm1::StartAboutBox;
        // StartAboutBox is a static member shared by all windows. It is replaced here by a
        // counter, so no modal box blocks the test, and put back at the end.
        TForm1::StartAboutBox = [&](QWidget*) { ++shown; };
        {
            Run run({}, {}, folder.path());
            QCOMPARE(ShowAboutAtStart, atStart);
            run.start();
            run.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(run.window.get()));
            // Leaves time for the box to be opened after the activation. In the unticked row the
            // same wait gives an unwanted box the chance to appear.
            QTest::qWait(50);
            QCOMPARE(shown, atStart ? 1 : 0);
            // Only the first activation.
            run.window->RefreshMainWindow();
            QTest::qWait(20);
            // The count must not grow: refreshing the window is not a first activation.
            QCOMPARE(shown, atStart ? 1 : 0);
        }
        TForm1::StartAboutBox = quiet;
    }

    void titlePicture() {
        // The picture is drawn without any window, so its pixels can be checked directly. Rows run
        // from 0 to 99, which makes (0, 0) and (0, 99) the two left corners.
        const QImage img = TitlePanel::DrawTitlePicture(100, 100);
        QCOMPARE(img.size(), QSize(100, 100));
        QCOMPARE(img.pixelColor(0, 0), QColor(0, 0, 128));
        QCOMPARE(img.pixelColor(0, 99), QColor(0, 0, 128));
        QVERIFY(img.pixelColor(50, 50) != QColor(0, 0, 128));  // lines cross the centre
    }
};

// The moc file included below is needed because a class with Q_OBJECT is declared in a .cpp file;
// without it the slots Qt Test looks up by name would have no meta-object code.
QUIB_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
