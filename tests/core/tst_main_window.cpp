#include "core/access_control.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/main_commands.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/ui/main_window.h"
#include "core/ui/title_panel.h"
#include "support/scripted_dialogs.h"
#include "support/test_state.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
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

using namespace quib;
using quib::test::ScriptedDialogs;
using quib::test::TempProgramFolder;

namespace {

// Builds the main window the way the program does, recording the steps of the run.
struct Run {
    TempProgramFolder folder;
    QStringList steps;
    std::unique_ptr<TForm1> window;

    explicit Run(QStringList args = {}, std::function<void(const QString&)> atStep = {},
                 const QString& inFolder = QString()) {
        SetSessionObserver([this, atStep](const QString& s) {
            steps << s;
            if (atStep) atStep(s);
        });
        window = std::make_unique<TForm1>(inFolder.isEmpty() ? folder.path() : inFolder, args);
    }
    ~Run() {
        window.reset();
        SetSessionObserver({});
        SetSessionClock({});
    }
    // Shows the window and waits for the login and the command-line document.
    void start() {
        QSignalSpy done(window.get(), &TForm1::startCompleted);
        window->show();
        QVERIFY(done.wait(5000));
    }
};

QDateTime At(int h, int m, int s = 0) { return QDateTime(QDate(2024, 3, 15), QTime(h, m, s)); }

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { quib::test::ResetProgramState(); }

    void startSequenceRunsInOrder() {
        Run run;
        const QStringList expected = {"DetectDateOrder",     "ProgramFolder",         "PriceListDefaults",
                                      "LoadSystemSettings",  "SanitiseRoundingCodes", "LoadLastSession",
                                      "ResolveInJobsFolder", "ReloadPriceList",       "MarkUnitsForRefill",
                                      "DecodeToday",
                                      "ResetDocuments",      "ArmBackupTimer",        "ApplyColourScheme",
                                      "SelectArea",          "UpdateRecentLists"};
        QStringList seen;
        for (const QString& s : run.steps)
            if (expected.contains(s)) seen << s;
        QCOMPARE(seen, expected);
        QCOMPARE(run.window->windowTitle(), "quib 8 - " + DisplayFileName(PriceListFile[1]));
        QCOMPARE(QDir::cleanPath(ProgramFolder), QDir::cleanPath(run.folder.path()));
        QVERIFY(!ForceMainScreenPlacement);
    }

    void firstArgumentZeroForcesMainScreen() {
        Run run({"0"});
        QVERIFY(ForceMainScreenPlacement);
    }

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
        f.close();
        QString before;
        Run run({doc}, [&](const QString& s) {
            if (s == "ResolveInJobsFolder") AccessControlOnCopy = accessControl;
        });
        before = BillFile;
        run.start();
        QCOMPARE(BillFile, opens ? docs.filePath("Strada") : before);
        const qsizetype login = run.steps.indexOf("LoginUser");
        QVERIFY(login >= 0);
        QCOMPARE(run.steps.indexOf("OpenBillArgument") > login, opens);
        QCOMPARE(run.window->isVisible(), !accessControl);
        if (accessControl) {
            QCOMPARE(dialogs.proposedNames.size(), 1);
            // The failed login still closes the run properly.
            QVERIFY(QFile::exists(run.folder.path("Form1.pos")));
        }
    }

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
            if (s == "DecodeToday") {
                ActiveTabTag = tabTag;
                ActiveOutlookPage = page;
            }
        });
        QTabWidget* tabs = run.window->AreaTabs();
        QCOMPARE(tabs->tabText(tabs->currentIndex()), tab);
        QCOMPARE(run.window->PageBar()->currentIndex(), pageShown);
        QCOMPARE(ActiveOutlookPage, pageShown);
    }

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
        SetSessionClock([&] { return now; });
        Run run({}, [](const QString& s) {
            if (s == "SanitiseRoundingCodes") {
                Settings.BackupAtTime = true;
                Settings.BackupHour = 13;
                Settings.BackupMinute = 30;
            }
        });
        QCOMPARE(BackupTimerArmed, armed);
        QCOMPARE(run.window->BackupTimer()->isActive(), armed);
        QCOMPARE(run.window->BackupTimer()->interval(), 60000);
        now = At(13, 29, 59);
        run.window->TimerTick();
        QCOMPARE(BackupTimerArmed, armed && started < QTime(13, 30) ? true : armed);
        now = At(13, 30, 20);
        QCOMPARE(CheckBackupTime(), armed);  // the backup runs once, at the first tick from 13:30
        QVERIFY(!BackupTimerArmed);
        now = At(13, 31, 20);
        QVERIFY(!CheckBackupTime());
    }

    void closingWritesPositionAndEndLine() {
        SetSessionClock([] { return At(9, 0, 0); });
        Run run;
        CurrentUser = "ROSSI";
        run.window->SelectArea(Area::Bill);
        run.window->setGeometry(40, 50, 900, 700);
        SetSessionClock([] { return At(10, 5, 3); });
        run.window->close();
        QCOMPARE(ActiveTabTag, 3);
        QVERIFY(QFile::exists(run.folder.path("Form1.pos")));
        EndSession();
        QStringList lines;
        QVERIFY(ReadLineFile(run.folder.path("quibLog.dat"), lines));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(" - Fine:  [utilizzato 01:05:03] ROSSI"), qPrintable(lines[0]));
        QVERIFY(lines[0].startsWith(TodayText() + " "));
        QVERIFY(qAbs(TotalUseTime - (65 * 60 + 3) / 86400.0) < 1e-9);
    }

    void secondStartRestoresTheFirst() {
        QTemporaryDir data;
        const QString folder = data.path() + "/";
        {
            Run first(
                {},
                [](const QString& s) {
                    if (s == "DecodeToday") ShowHorizontalMenu = true;
                },
                folder);
            BillFile = "/lavori/ponte";
            first.window->RefreshMainWindow();
            first.window->SelectArea(Area::Costs);
            first.window->PageBar()->setCurrentIndex(4);
            first.window->close();
            EndSession();
        }
        quib::test::ResetProgramState();
        Run second({}, {}, folder);
        QCOMPARE(second.window->AreaTabs()->currentIndex(), int(Area::Costs));
        QCOMPARE(second.window->PageBar()->currentIndex(), 4);
        // Stored paths are resolved into the working folder at start.
        QCOMPARE(RecentBills.first(), ResolveInJobsFolder("/lavori/ponte"));
        QCOMPARE(second.window->RecentCombo(2)->itemText(0), DisplayFileName("/lavori/ponte"));
        QVERIFY(ShowHorizontalMenu);
    }

    void commandTable_data() {
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QString>("pageBar");
        struct R {
            int area;
            const char* menu;
            const char* key;
            const char* t;
            const char* p;
        };
        const R rows[] = {
            {0, "Nuovo EP", "", "Nuovo EP", "Nuovo EP"},
            {0, "Seleziona EP", "", "Seleziona EP", "Seleziona EP"},
            {0, "Inserisci", "F2", " Inserisci ", "Inserisci"},
            {0, "Modifica", "F3", " Modifica ", "Modifica"},
            {0, "Visualizza", "", "Visualizza", "Visualizza"},
            {0, "Stampa", "", "", ""},
            {0, "Cancella", "", "", ""},
            {0, "Modifica Rapida", "", "", ""},
            {0, "Modifica Dati in Tabella", "", "", ""},
            {0, "Ordina EP", "", "Ordina EP", "Ordina EP"},
            {0, "Nuova Numerazione Codice", "", "", ""},
            {0, "Copia EP", "", " Copia EP", "Copia EP"},
            {0, "Cancella Intero EP", "", "", ""},
            {0, "Parametri", "", "Parametri", "Parametri EP"},
            {0, "Lista Categorie EP", "", "", ""},
            {0, "Crea Gruppi di Ricerca", "", "", ""},
            {0, "Importa EP", "", "", ""},
            {0, "Crea e Importa E.P.", "", "", ""},
            {0, "Importa EP Six", "", "", ""},
            {1, "Nuovo", "", "Nuovo", "Nuovo"},
            {1, "Apri e Visualizza", "", "   Apri   ", "Apri"},
            {1, "Seleziona", "F9", "", ""},
            {1, "Visualizza", "F4", "Visualizza", "Visualizza"},
            {1, "Dati", "", "Dati", "Dati"},
            {1, "Stampa Elaborati", "F5", " Stampe  ", "Stampe"},
            {1, "Somme a Disposizione", "", " Somme  ", "Somme a Disposizione"},
            {1, "Riepilogo per Categorie", "", "Riepilogo", "Riepilogo x Categorie"},
            {1, "Somme Quadro Comparativo", "", "", ""},
            {1, "Crea Libretto", "", "", ""},
            {1, "Aggiorna Dati", "", "", ""},
            {1, "Cancella", "", "", ""},
            {1, "Tabella Corpi d'Opera", "", "", ""},
            {1, "Lista Categorie", "", "", ""},
            {1, "Copertine Elaborati", "", "", ""},
            {2, "Nuovo", "", " Nuovo ", "Nuovo"},
            {2, "Apri e Visualizza", "", "   Apri   ", "Apri"},
            {2, "Seleziona", "F10", "", ""},
            {2, "Visualizza", "F6", "Visualizza", "Visualizza"},
            {2, "Dati", "", "   Dati    ", "Dati"},
            {2, "Stampa Elaborati", "F7", " Stampe ", "Stampe"},
            {2, "Riepilogo per Categorie", "", "Riepilogo", "Riepilogo x Categorie"},
            {2, "Riepilogo SAL", "", "", ""},
            {2, "Crea Computo", "", "", ""},
            {2, "Aggiorna Dati", "", "", ""},
            {2, "Cancella", "", "", ""},
            {2, "Tabella Corpi d'Opera", "", "", ""},
            {2, "Lista Categorie", "", "", ""},
            {2, "Copertine Elaborati", "", "", ""},
            {2, "Lavori in Economia", "F8", "Economia", "Lavori in Economia"},
            {3, "Copertine Elaborati Preventivazione", "", "Computo", "Copertine Preventivazione"},
            {3, "Copertine Elaborati Contabilità", "", "Contabilità", "Copertine Contabilità"},
            {3, "Capitolati", "", " Capitolati ", "Capitolati"},
            {3, "Documenti", "", "Documenti", "Documenti"},
            {3, "Sostituisci chiavi su file .rtf", "", "Sostituisci", "Sostituisci chiavi su .rtf"},
            {3, "Nuovo Libretto dei Ferri", "", " Nuovo ", "Nuovo Libretto dei Ferri"},
            {3, "Apri         \"      \"    \"", "", "    Apri    ", "Apri"},
            {3, "Visualizza  \"      \"    \"", "", "Visualizza", "Visualizza"},
            {3, "Stampa     \"      \"    \"", "", "  Stampa ", "Stampa"},
            {3, "Apri Cronoprogramma", "", "Apri", "Apri Cronoprogramma"},
            {3, "Visualizza Cronoprogramma", "F9", "Visualizza", "Visualizza"},
            {3, "Copertine Elaborati (testo)", "", "", ""},
            {4, "Apri Scheda", "", "   Apri   ", "Apri Scheda"},
            {4, "Bilancio", "", "Bilancio", "Bilancio"},
            {4, "Grafici", "", " Grafici ", "Grafici"},
            {4, "Ricerca", "", "Ricerca", "Ricerca"},
            {4, "Saldi mensili", "", "  Saldi  ", "Saldi Mensili"},
            {4, "Codici Costi", "", "Codici", "Codici"},
            {4, "Scelta Cantiere", "", "Scelta", "Scelta Cantiere"},
            {4, "Nuovo Cantiere", "", "", ""},
            {4, "Modifica/Cancella", "", "", ""},
            {5, "Parametri di Sistema", "F12", "Parametri", ""},
            {5, "Unità di misura", "", "Unità mis.", ""},
            {5, "Personalizza interfaccia", "", "Interfaccia", ""},
            {5, "Salvataggio Dati", "", "", ""},
            {5, "Controllo Accessi al Programma", "", "", ""},
            {5, "Importa Elenchi Prezzi scaricati", "", "", ""},
            {5, "Calcolatrice", "", "Calcolatrice", ""},
            {5, "Calcola Date", "", "   Date    ", ""},
            {5, "Importa dati dalla versione 6 o 7", "", "", ""},
            {5, "Mostra menu orizzontale", "", "", ""},
            {5, "Mostra menu verticale", "", "", ""},
            {5, "Metti in Pausa", "", "", ""},
            {5, "Livello superiore", "", "", ""},
            {5, "Programma", "", "", ""},
            {5, "Archivi", "", "", ""},
            {6, "Versione", "", "", ""},
            {6, "Assistenza Telefonica", "", "", ""},
            {6, "Come utilizzarlo su una chiavetta USB", "", "", ""},
            {6, "Come disinstallare il Programma", "", "", ""},
            {6, "Elenco Aggiornamenti", "", "", ""},
            {6, "Manuale", "Ctrl+M", "", ""},
            {7, "Informazioni", "", "", ""},
        };
        for (const R& r : rows)
            QTest::newRow(qPrintable(QString::number(r.area) + " " + QString::fromUtf8(r.menu)))
                << r.area << QString::fromUtf8(r.menu) << QString(r.key) << QString::fromUtf8(r.t)
                << QString::fromUtf8(r.p);
    }
    void commandTable() {
        QFETCH(int, area);
        QFETCH(QString, menu);
        QFETCH(QString, key);
        QFETCH(QString, toolbar);
        QFETCH(QString, pageBar);
        static Run* run = nullptr;
        if (!run) run = new Run;  // one window for every row
        const MainCommand* found = nullptr;
        for (const MainCommand& c : MainCommands())
            if (int(c.area) == area && c.menuCaption == menu) found = &c;
        QVERIFY2(found, "missing from the command table");
        QCOMPARE(found->key, key);
        // The menu item, with its key.
        bool inMenu = false;
        for (QAction* a : run->window->MenuActions(found->action)) {
            if (a->text().section('\t', 0, 0) != menu) continue;
            inMenu = true;
            if (!key.isEmpty() && !(area == 3 && key == "F9")) QCOMPARE(a->shortcut(), QKeySequence(key));
        }
        QVERIFY(inMenu);
        if (!toolbar.isEmpty()) {
            QToolButton* b = run->window->ToolbarButton(found->action);
            QVERIFY(b);
            if (area != 4 || (menu != "Mese prec" && menu != "Mese att")) QCOMPARE(b->text(), toolbar);
        }
        if (!pageBar.isEmpty()) {
            QAbstractButton* b = run->window->PageBarButton(found->action);
            QVERIFY(b);
            if (menu != "Apri Scheda") QCOMPARE(b->text(), pageBar);
        }
        if (!found->built) {
            const MainCommand* first = FindMainCommand(found->action);
            QVERIFY(!run->window->MenuActions(first->action).first()->isEnabled());
            QCOMPARE(run->window->MenuActions(first->action).first()->toolTip(),
                     QString("Non ancora disponibile"));
        }
    }

    void f9IsSelectBillOnly() {
        Run run;
        int withF9 = 0;
        for (QMenu* m : run.window->findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->shortcut() == QKeySequence(Qt::Key_F9)) {
                    ++withF9;
                    QCOMPARE(a, run.window->MenuAction(Action::SelectBill));
                }
        QCOMPARE(withF9, 1);
        QVERIFY(run.window->MenuAction(Action::ViewSchedule)->text().endsWith("\tF9"));
    }

    void areasAndPages() {
        Run run;
        QTabWidget* tabs = run.window->AreaTabs();
        QCOMPARE(tabs->count(), 6);
        const QStringList captions = {"El. Prezzi ", "Computo", "Contabilità",
                                      "Allegati",    "Costi",   "Utilità"};
        for (int i = 0; i < 6; ++i) QCOMPARE(tabs->tabText(i), captions[i]);
        QCOMPARE(run.window->PageBar()->count(), 5);
        QCOMPARE(run.window->PageBar()->itemText(2), QString("C o n t a b i l i t à"));
        // Showing a tab shows its page-bar page.
        tabs->setCurrentIndex(3);
        QCOMPARE(run.window->PageBar()->currentIndex(), 3);
        QCOMPARE(run.window->StatusPanel(0)->text(), " Computo: " + DisplayFileName(BillFile));
        QCOMPARE(run.window->StatusPanel(2)->text(), " Libretto: " + DisplayFileName(BookFile));
    }

    void recentBillOpensTheSameJobInTheBook() {
        ScriptedDialogs dialogs;
        Run run({}, [](const QString& s) {
            if (s == "DecodeToday") {
                ResetDocumentPaths();
                RecentBills = RecentList{"/lavori/strada", "/lavori/scuola"};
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
        run.window->OpenRecentEntry(item->text(), 2, true);
        QCOMPARE(BillFile, QString("/lavori/scuola"));
        QCOMPARE(BookFile, QString("/lavori/scuola"));
        QCOMPARE(RecentBooks.first(), QString("/lavori/scuola"));
        QCOMPARE(RecentBills.first(), QString("/lavori/scuola"));
        QCOMPARE(run.window->RecentCombo(3)->itemText(0), DisplayFileName("/lavori/scuola"));
        QCOMPARE(run.window->StatusPanel(2)->text(), " Libretto: " + DisplayFileName("/lavori/scuola"));
    }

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
        dialogs.answers << 1;
        run.window->MenuAction(Action::ClearRecentBills)->trigger();
        QCOMPARE(dialogs.messages().last(), QString("Confermi cancellazione cronologia Computi Metrici"));
        int filled = 0;
        for (const QString& e : RecentBills) filled += e.isEmpty() ? 0 : 1;
        QCOMPARE(filled, left);
    }

    void menuLayout() {
        Run run({}, [](const QString& s) {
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
        QVERIFY(!run.window->AreaTabs()->isVisible());
        QVERIFY(!run.window->PageBar()->isVisible());
        QVERIFY(run.window->Title()->isVisible());
        QVERIFY(run.window->menuBar()->isVisible());
    }

    void pauseHiddenWithoutAccessControl() {
        Run run;
        run.start();
        QVERIFY(!run.window->MenuAction(Action::Pause)->isVisible());
    }

    void builtCommandsOpenTheirWindows_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("window");
        QTest::newRow("Appunti") << int(Action::Notes) << "quib::TForm33";
        QTest::newRow("Parametri") << int(Action::PriceListParameters) << "quib::TForm2";
        QTest::newRow("Lista Categorie EP") << int(Action::PriceListCategories) << "quib::TForm13";
        QTest::newRow("Unità di misura") << int(Action::UnitsOfMeasure) << "quib::TForm_Umis";
        QTest::newRow("Parametri di Sistema") << int(Action::SystemSettings) << "quib::TFormDatSys";
        QTest::newRow("Salvataggio Dati") << int(Action::DataBackup) << "quib::TFormSavPer";
        QTest::newRow("Importa EP") << int(Action::ImportPriceList) << "quib::TFormImportaArtc";
    }
    void builtCommandsOpenTheirWindows() {
        QFETCH(int, action);
        QFETCH(QString, window);
        Run run;
        QAction* notes = run.window->MenuAction(Action(action));
        QVERIFY(notes && notes->isEnabled());
        QString seen;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (w) {
                seen = QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        notes->trigger();
        QCOMPARE(seen, window);
    }

    // The cost-book month commands are captioned with this month and the one before it.
    void costMonthCaptions_data() {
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
        SetDateClock([today] { return today; });
        Run run;
        SetDateClock({});
        QCOMPARE(run.window->MenuAction(Action::CurrentMonthSheet)->text(), "&Scheda di " + current);
        QCOMPARE(run.window->MenuAction(Action::PreviousMonthSheet)->text(), "Sc&heda di " + previous);
        QCOMPARE(run.window->ToolbarButton(Action::CurrentMonthSheet)->text(), current.left(7));
        QCOMPARE(run.window->ToolbarButton(Action::PreviousMonthSheet)->text(), previous.left(7));
        QCOMPARE(run.window->PageBarButton(Action::CurrentMonthSheet)->text(), current);
        QCOMPARE(run.window->PageBarButton(Action::PreviousMonthSheet)->text(), previous);
    }

    void titlePicture() {
        const QImage img = TitlePanel::DrawTitlePicture(100, 100);
        QCOMPARE(img.size(), QSize(100, 100));
        QCOMPARE(img.pixelColor(0, 0), QColor(0, 0, 128));
        QCOMPARE(img.pixelColor(0, 99), QColor(0, 0, 128));
        QVERIFY(img.pixelColor(50, 50) != QColor(0, 0, 128));  // lines cross the centre
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
