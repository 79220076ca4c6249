// The example job shipped in data/Esempio and the first start of a new user: the shipped
// files are exactly what the program writes; the first start copies them into the working
// folder (never over a user's file, never again later); the settings open on their menu
// page once; the example's bill and book read whole.
#include "accounting/accounting_state.h"
#include "accounting/document_conversion.h"
#include "estimating/book_rows.h"
#include "accounting/works_data_file.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "app/main_commands.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/session.h"
#include "app/main_window.h"
#include "app/session_start.h"
#include "core/ui/system_settings_window.h"
#include "estimating/bill_document.h"
#include "estimating/bill_fixture.h"
#include "estimating/bill_state.h"
#include "estimating/book_choice.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"
#include "estimating/schedule.h"
#include "estimating/schedule_file.h"
#include "pricelists/price_list.h"
#include "support/dialog_checks.h"
#include "support/example_job.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

const QString kShipped = QStringLiteral(QUIB_SHIPPED_DATA);

// The shipped data folder copied into folder, as a build or an installation has it.
void CopyShippedData(const QString& folder) {
    QDirIterator it(kShipped, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString dest = QDir(folder).filePath(QDir(kShipped).relativeFilePath(source));
        QDir().mkpath(QFileInfo(dest).path());
        QFile::copy(source, dest);
    }
}

QString ExampleFile(const QString& folder, const QString& ext) {
    return QDir(folder).filePath(QStringLiteral("Lavori/Esempio 1.") + ext);
}

}  // namespace

class TestExampleJob : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // Written again through the program's writers, the job is the shipped one byte for byte
    // (quib_make_example writes it into data/Esempio after a change of its content).
    void shippedJobIsWhatTheProgramWrites() {
        TempProgramFolder folder;
        const QString out = folder.path(QStringLiteral("nuovo"));
        QVERIFY(WriteExampleJob(out));
        QStringList shipped = QDir(kShipped + QStringLiteral("/Esempio")).entryList(QDir::Files, QDir::Name);
        QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
        QCOMPARE(written, shipped);
        for (const QString& name : written)
            QVERIFY2(ReadFileBytes(QDir(out).filePath(name)) ==
                         ReadFileBytes(kShipped + QStringLiteral("/Esempio/") + name),
                     qPrintable(name + QStringLiteral(" differs: run quib_make_example")));
    }

    void firstStartCopiesTheJob_data() {
        QTest::addColumn<bool>("ranBefore");
        QTest::addColumn<QString>("userFile");
        QTest::addColumn<bool>("copied");
        QTest::newRow("new user") << false << QString() << true;
        // The user deleted the example after the first start: it does not come back.
        QTest::newRow("later start") << true << QString() << false;
        // A job of the user's own of that name: not a file of it replaced, nothing mixed in.
        QTest::newRow("user's summary") << false << QStringLiteral("c6t") << false;
    }
    void firstStartCopiesTheJob() {
        QFETCH(bool, ranBefore);
        QFETCH(QString, userFile);
        QFETCH(bool, copied);
        TempProgramFolder folder;
        CopyShippedData(folder.path());
        if (ranBefore) QVERIFY(WriteFileBytes(folder.path(QString::fromLatin1(LastSessionFileName)), ""));
        if (!userFile.isEmpty()) QVERIFY(WriteFileBytes(ExampleFile(folder.path(), userFile), "mio"));
        InitProgramState();
        const QStringList names = ExampleJobFileNames();
        for (const QString& name : names) {
            const QString path = folder.path(QStringLiteral("Lavori/") + name);
            if (name.endsWith(QLatin1Char('.') + userFile) && !userFile.isEmpty()) {
                QCOMPARE(ReadFileBytes(path), QByteArray("mio"));
            } else if (copied) {
                QVERIFY2(ReadFileBytes(path) == ReadFileBytes(kShipped + QStringLiteral("/Esempio/") + name),
                         qPrintable(name));
            } else {
                QVERIFY2(!QFileInfo::exists(path), qPrintable(name));
            }
        }
    }

    // An installed copy seeds the user's data folder: the marker of the first start only
    // while the program has not run there, the rest whenever a file is missing.
    void seedingTheUserDataFolder() {
        TempProgramFolder program;
        TempProgramFolder user;
        QVERIFY(WriteFileBytes(program.path(QString::fromLatin1(FirstStartMarkerName)), "primo"));
        QVERIFY(WriteFileBytes(program.path(QStringLiteral("Esempio/Esempio 1.c6d")), "computo"));
        SeedDataFolder(program.path(), user.path());
        QVERIFY(QFileInfo::exists(user.path(QString::fromLatin1(FirstStartMarkerName))));
        QVERIFY(QFileInfo::exists(user.path(QStringLiteral("Esempio/Esempio 1.c6d"))));
        // The first run took the marker away and left its last-use file.
        QVERIFY(QFile::remove(user.path(QString::fromLatin1(FirstStartMarkerName))));
        QVERIFY(QFile::remove(user.path(QStringLiteral("Esempio/Esempio 1.c6d"))));
        QVERIFY(WriteFileBytes(user.path(QString::fromLatin1(LastSessionFileName)), ""));
        SeedDataFolder(program.path(), user.path());
        QVERIFY(!QFileInfo::exists(user.path(QString::fromLatin1(FirstStartMarkerName))));
        QVERIFY(QFileInfo::exists(user.path(QStringLiteral("Esempio/Esempio 1.c6d"))));
    }

    // A new user's first start: the settings once, on their menu page; the documents are the
    // example's, whole: the bill's total (122.948,72, worked by tests/data/example_total.py),
    // the book with its rows and two SALs.
    void firstStartOfANewUser() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        CopyShippedData(folder.path());
        // Copied today, the update notes would bear the test program's date and show as the
        // notes of a new version; they have tests of their own.
        QVERIFY(QFile::remove(folder.path(QStringLiteral("quAggior.rtf"))));
        int settingsShown = 0;
        WhenModal<TFormDatSys>([&](TFormDatSys* w) {
            ++settingsShown;
            QCOMPARE(w->PageControl->currentWidget(), w->PageMenu);
            w->CancelButton->click();
        });
        TForm1 window(folder.path(), {});
        QSignalSpy done(&window, &TForm1::startCompleted);
        window.show();
        QVERIFY(done.wait(5000));
        window.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(settingsShown, 1, 5000);
        QTRY_VERIFY(!QFileInfo::exists(folder.path(QString::fromLatin1(FirstStartMarkerName))));
        window.activateWindow();
        QTest::qWait(50);
        QCOMPARE(settingsShown, 1);

        QCOMPARE(QFileInfo(BillFile + QStringLiteral(".c6d")).canonicalFilePath(),
                 QFileInfo(ExampleFile(folder.path(), QStringLiteral("c6d"))).canonicalFilePath());
        LoadBill(true);
        QCOMPARE(QString::number(BillWorksTotal, 'f', 2), QStringLiteral("122948.72"));
        QCOMPARE(CountRows(BillRows), 48);  // 8 headings, 40 rows of articles

        QVERIFY(QFileInfo::exists(BookFile + QStringLiteral(".L6d")));
        QVERIFY(LoadWorksDataAndRows(true));
        QCOMPARE(FindLastSal(), 2);
        QVERIFY(IsSalDated(SalTable[1]) && IsSalDated(SalTable[2]));
        QCOMPARE(CountRows(BookRows), 21);
        int inSals = 0;
        for (const RowNode& row : BookRows) inSals += IsRowInSalPeriod(row, 1) || IsRowInSalPeriod(row, 2);
        QCOMPARE(inSals, 19);
        // "Visualizza Cronoprogramma" finds the example's schedule, named by its bare name:
        // no file dialog.
        QVERIFY(EnsureScheduleChosen());
        QCOMPARE(QFileInfo(ScheduleFile).canonicalFilePath(),
                 QFileInfo(ExampleFile(folder.path(), QStringLiteral("CrP"))).canonicalFilePath());
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A command on a document whose file is not there says so, offers another, and opens
    // nothing empty: declined, or answered with a name that is not there either.
    void commandOnAMissingDocument_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("chooseAnother");
        const QString bill = QStringLiteral("Attenzione! Computo metrico non trovato");
        const QString book = QStringLiteral("Attenzione! Libretto delle misure non trovato");
        QTest::newRow("Stampa Elaborati") << int(Action::PrintBill) << bill << false;
        QTest::newRow("Stampa Elaborati, another missing") << int(Action::PrintBill) << bill << true;
        QTest::newRow("Riepilogo") << int(Action::BillRecap) << bill << false;
        QTest::newRow("Categorie del computo") << int(Action::BillCategorySummary) << bill << true;
        QTest::newRow("Corpi d'opera del computo") << int(Action::BillWorkBodies) << bill << false;
        QTest::newRow("Computo, Visualizza") << int(Action::ViewBill) << bill << false;
        QTest::newRow("Contabilita, Visualizza") << int(Action::ViewBook) << book << false;
        QTest::newRow("Categorie della contabilita") << int(Action::BookCategorySummary) << book << true;
    }
    void commandOnAMissingDocument() {
        QFETCH(int, action);
        QFETCH(QString, message);
        QFETCH(bool, chooseAnother);
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        // A first start without the example: the documents are "Esempio 1", and not there.
        TForm1 window(folder.path(), {});
        QVERIFY(BillFile.endsWith(QStringLiteral("Lavori/Esempio 1")));
        QVERIFY(BookFile.endsWith(QStringLiteral("Lavori/Esempio 1")));
        QVERIFY(!QFileInfo::exists(BillFile + QStringLiteral(".c6d")));
        if (chooseAnother) {
            dialogs.answers << AnswerYes;
            dialogs.openFiles << folder.path(QStringLiteral("Lavori/Altro"));
        }
        // Anything opened is noted and closed, so a fault cannot hang the test.
        QStringList opened;
        QTimer guard;
        connect(&guard, &QTimer::timeout, [&opened] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened << w->metaObject()->className();
                w->close();
            }
        });
        guard.start(20);
        window.RunCommand(Action(action));
        guard.stop();
        QVERIFY2(opened.isEmpty(), qPrintable(opened.join(u',')));
        const QStringList messages = dialogs.messages();
        QVERIFY2(!messages.isEmpty() && messages.first().startsWith(message + QLatin1Char('\n')),
                 qPrintable(messages.join(u'|')));
        QVERIFY(messages.first().contains(QStringLiteral("Vuoi sceglierne un altro o crearne uno nuovo")));
        if (chooseAnother) QCOMPARE(messages.last(), message);
        else QCOMPARE(messages.size(), 1);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(w == &window || !w->isVisible(), w->metaObject()->className());
    }

    // A job kept where the user chose ("Nuovo EP" and "Computo > Nuovo" in a folder of its
    // own, the bill measured, "Crea Libretto", a schedule), the program closed and started
    // again: every document is found where it was saved. Paths stored on another machine and
    // bare names still open from the working folder, where such a job lies.
    void jobFoundAfterARestart_data() {
        QTest::addColumn<bool>("ownFolder");
        QTest::addColumn<QString>("stored");  // how the documents' paths are stored
        QTest::addColumn<bool>("awayOnce");   // the job's folder is not there at one start
        QTest::newRow("job in a folder of its own") << true << "path" << false;
        QTest::newRow("its folder away for one start") << true << "path" << true;
        QTest::newRow("paths of another machine") << false << "C:\\Lavori\\" << false;
        QTest::newRow("bare names") << false << "" << false;
    }
    void jobFoundAfterARestart() {
        QFETCH(bool, ownFolder);
        QFETCH(QString, stored);
        QFETCH(bool, awayOnce);
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        QTemporaryDir own;
        const QString jobFolder =
            ownFolder ? own.path() + QStringLiteral("/Scuola Città") : folder.path(QStringLiteral("Lavori"));
        QVERIFY(QDir().mkpath(jobFolder));
        const QString at = jobFolder + QLatin1Char('/');
        const auto storedPath = [&](const QString& name) {
            return stored == QLatin1String("path") ? at + name : stored + name;
        };
        const QString list = QStringLiteral("Scuola Città 2026");
        const QString bill = QStringLiteral("Computo Scuola Città");
        const QString book = QStringLiteral("Libretto Scuola Città");
        const QString schedule = QStringLiteral("Cronoprogramma Scuola.CrP");

        // "Nuovo EP", then "Computo > Nuovo" on that list, measured.
        WritePriceList(at + list, 1, JobArticles);
        WritePriceList(at + bill, 0, JobArticles);
        QVERIFY(SaveRowFile(at + bill + QStringLiteral(".c6d"), FixtureBillRows(),
                            FixtureHeader(storedPath(list))));
        FreeArticleList(0);
        FreeArticleList(1);
        PriceListFile = {};
        // "Crea Libretto": the book names the list the bill really uses.
        SetCurrentBill(at + bill + QStringLiteral(".c6d"));
        ConversionChoice choice = BeginDocumentConversion(ConvertBillToBook);
        choice.Target = at + book;
        QVERIFY(ConvertDocument(choice));
        QCOMPARE(ReadRowFilePriceListPath(at + book, QStringLiteral("L6d")), at + list);
        ScheduleFile = at + schedule;
        ResetSchedule();
        Schedule.Phases.setCell(FirstPhaseRow, PhaseNumberColumn, QStringLiteral("01"));
        Schedule.Phases.setCell(FirstPhaseRow, PhaseDescriptionColumn, QStringLiteral("Scavi"));
        QVERIFY(SaveScheduleFile());

        // "Fine": the state of the run as the last-use file keeps it, with the paths stored.
        BillFile = storedPath(bill);
        BookFile = storedPath(book);
        ScheduleFile = storedPath(schedule);
        PriceListFile[1] = storedPath(list);
        PriceListFile[0] = storedPath(bill);
        RecentBills = {storedPath(bill)};
        RecentBooks = {storedPath(book)};
        RecentPriceLists = {storedPath(list)};
        SaveLastSession();
        if (awayOnce) {
            // A start with the folder renamed (a stick not mounted): the documents keep their
            // place, and "Computo > Visualizza" names it.
            const QString away = jobFolder + QStringLiteral(" via");
            QVERIFY(QDir().rename(jobFolder, away));
            ResetProgramState();
            InitProgramState();
            QCOMPARE(BillFile, at + bill);
            QCOMPARE(PriceListFile[1], at + list);
            QCOMPARE(RecentBills.value(0), at + bill);
            dialogs.clear();
            QVERIFY(!EnsureBillExists(false));  // "No" to choosing another
            const QStringList said = dialogs.messages();
            QVERIFY2(!said.isEmpty() && said.constLast().startsWith(QStringLiteral(
                                            "Attenzione! Computo metrico non trovato\n") + at + bill + ".c6d"),
                     qPrintable(said.join(u'|')));
            // "Fine", and the folder is back.
            SaveLastSession();
            QVERIFY(QDir().rename(away, jobFolder));
            dialogs.clear();
        }
        // The next start.
        ResetProgramState();
        InitProgramState();
        QCOMPARE(BillFile, at + bill);
        QCOMPARE(BookFile, at + book);
        QCOMPARE(ScheduleFile, at + schedule);
        QCOMPARE(PriceListFile[1], at + list);
        QCOMPARE(PriceListFile[0], at + bill);
        QCOMPARE(RecentBills.value(0), at + bill);
        QCOMPARE(RecentBooks.value(0), at + book);
        QCOMPARE(RecentPriceLists.value(0), at + list);
        QVERIFY(!PriceListSlotMissing(1));
        // "Computo > Visualizza", "Contabilità > Visualizza", "Allegati > Visualizza
        // Cronoprogramma": each finds its document, nothing is asked.
        QVERIFY(EnsureBillExists(false));
        QCOMPARE(LoadBillRows(true), RowFileStatus::Loaded);
        QCOMPARE(CountRows(BillRows), 12);
        QCOMPARE(BillPriceListPath, at + list);
        QVERIFY(EnsureMeasurementBookExists(false));
        QCOMPARE(LoadBookRows(true), RowFileStatus::Loaded);
        QCOMPARE(CountRows(BookRows), 12);
        QCOMPARE(BookPriceListPath, at + list);
        QVERIFY(EnsureScheduleChosen());
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QCOMPARE(Schedule.Phases.cell(FirstPhaseRow, PhaseDescriptionColumn), QStringLiteral("Scavi"));
        QVERIFY(dialogs.fileRequests.isEmpty());
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(u'|')));
        // "Fine" again: the last-use file keeps the full paths of the job.
        SaveLastSession();
        QStringList lines;
        QVERIFY(ReadLineFile(folder.path(QString::fromLatin1(LastSessionFileName)), lines));
        QCOMPARE(lines.value(0), at + bill);
        QCOMPARE(lines.value(1), at + book);
        QCOMPARE(lines.value(2), at + list);
        QCOMPARE(lines.value(121), at + schedule);
    }

    // A job saved in a folder named "Lavori" is missing at one start, while the working folder
    // holds another job of the same name. A folder of the user's own (a copy of the working
    // folder on a stick) keeps its path: nothing else is opened, "Computo > Visualizza" names
    // the stick, and the stick's job opens once it is back. The working folder of the data
    // folder this program ran in before (the program's folder moved) finds its jobs in the
    // working folder where it is now.
    void missingFolderNamedLikeTheWorkingFolder_data() {
        QTest::addColumn<bool>("moved");
        QTest::newRow("a stick's copy of the working folder") << false;
        QTest::newRow("the program's folder moved") << true;
    }
    void missingFolderNamedLikeTheWorkingFolder() {
        QFETCH(bool, moved);
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString before = folder.path(QStringLiteral("quib/"));
        const QString after = moved ? folder.path(QStringLiteral("quib spostato/")) : before;
        const QString stick = folder.path(QStringLiteral("chiavetta"));
        const QString jobFolder = moved ? before + QStringLiteral("Lavori") : stick + QStringLiteral("/Lavori");
        const auto start = [&](const QString& dataFolder) {
            ResetProgramState();
            ProgramFolder = dataFolder;
            InitProgramState();
        };
        QVERIFY(QDir().mkpath(before + QStringLiteral("Lavori")));
        QVERIFY(QDir().mkpath(jobFolder));
        QVERIFY(WriteFileBytes(before + QString::fromLatin1(LastSessionFileName), ""));
        start(before);
        // The job: 5 rows; in the working folder another job of its name, 2 rows.
        const RowList rows = FixtureBillRows();
        QVERIFY(rows.size() > 2);
        QVERIFY(SaveRowFile(jobFolder + QStringLiteral("/Comp.c6d"), rows, FixtureHeader(QString())));
        if (!moved)
            QVERIFY(SaveRowFile(before + QStringLiteral("Lavori/Comp.c6d"), RowList(rows.begin(), std::next(rows.begin(), 2)),
                                FixtureHeader(QString())));
        BillFile = jobFolder + QStringLiteral("/Comp");
        RecentBills = {BillFile.toLower()};
        SaveLastSession();
        const QByteArray workingJob = ReadFileBytes(before + QStringLiteral("Lavori/Comp.c6d"));

        if (moved) {
            QVERIFY(QDir().rename(before, after));
            start(after);
            QCOMPARE(BillFile, after + QStringLiteral("Lavori/Comp"));
            QCOMPARE(RecentBills.value(0), after + QStringLiteral("Lavori/comp"));
            QVERIFY(EnsureBillExists(false));
            QCOMPARE(LoadBillRows(true), RowFileStatus::Loaded);
            QCOMPARE(BillRows.size(), rows.size());
            QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(u'|')));
            // The next start knows the earlier folder still.
            SaveLastSession();
            start(after);
            QCOMPARE(EarlierDataFolders, QStringList{before});
            QCOMPARE(BillFile, after + QStringLiteral("Lavori/Comp"));
            return;
        }
        const QString away = stick + QStringLiteral(" via");
        QVERIFY(QDir().rename(stick, away));
        start(before);
        QCOMPARE(BillFile, jobFolder + QStringLiteral("/Comp"));
        QCOMPARE(RecentBills.value(0), (jobFolder + QStringLiteral("/Comp")).toLower());
        dialogs.clear();
        QVERIFY(!EnsureBillExists(false));  // "No" to choosing another
        const QStringList said = dialogs.messages();
        QVERIFY2(!said.isEmpty() && said.constLast().startsWith(QStringLiteral("Attenzione! Computo metrico non trovato\n") +
                                                                jobFolder + QStringLiteral("/Comp.c6d")),
                 qPrintable(said.join(u'|')));
        QCOMPARE(ReadFileBytes(before + QStringLiteral("Lavori/Comp.c6d")), workingJob);
        // "Fine", the stick back, the next start: the stick's job.
        SaveLastSession();
        QVERIFY(QDir().rename(away, stick));
        dialogs.clear();
        start(before);
        QCOMPARE(BillFile, jobFolder + QStringLiteral("/Comp"));
        QVERIFY(EnsureBillExists(false));
        QCOMPARE(LoadBillRows(true), RowFileStatus::Loaded);
        QCOMPARE(BillRows.size(), rows.size());
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(u'|')));
    }

    // A second start on the same data folder sees the lock of the first: it says the program
    // is open there and lets the user quit ("No") or go on ("Si", without the lock). A lock
    // left by a copy that is no longer running is taken over without a word. The second start
    // is a process of its own: this test run again, on the folder QUIB_LOCKED_FOLDER names.
    void secondStartSeesTheLock() {
        const QString locked = qEnvironmentVariable("QUIB_LOCKED_FOLDER");
        if (!locked.isEmpty()) {
            ScriptedDialogs dialogs;
            dialogs.answers << AnswerNo << AnswerYes;
            std::unique_ptr<QLockFile> lock;
            QVERIFY(!LockDataFolder(locked, lock));
            QVERIFY(LockDataFolder(locked, lock));
            QVERIFY(!lock);
            const QStringList messages = dialogs.messages();
            QCOMPARE(messages.size(), 2);
            // Enter quits: going on is what may lose the other copy's work.
            QCOMPARE(dialogs.shown.first().request.defaultAnswer, int(AnswerNo));
            QVERIFY2(messages.first().startsWith(
                         QStringLiteral("Il programma è già aperto su questa cartella dati:\n") +
                         QDir::toNativeSeparators(locked) + QLatin1Char('\n')),
                     qPrintable(messages.first()));
            return;
        }
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString lockPath = folder.path(QString::fromLatin1(DataFolderLockName));
        // A lock as a copy that ended without releasing it leaves it: its process is gone.
        QByteArray left;
        {
            QLockFile crashed(lockPath);
            QVERIFY(crashed.tryLock(0));
            left = ReadFileBytes(lockPath);
            crashed.unlock();
        }
        left = "2147483646" + left.mid(left.indexOf('\n'));
        QVERIFY(WriteFileBytes(lockPath, left));
        std::unique_ptr<QLockFile> lock;
        QVERIFY(LockDataFolder(folder.path(), lock));
        QVERIFY(lock && lock->isLocked());
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(ReadFileBytes(lockPath) != left);

        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUIB_LOCKED_FOLDER"), folder.path());
        second.setProcessEnvironment(environment);
        second.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("TestExampleJob"), QStringLiteral("secondStartSeesTheLock")});
        QVERIFY(second.waitForFinished(120000));
        QVERIFY2(second.exitCode() == 0, second.readAllStandardOutput().constData());
        // Ended, the run leaves the folder free for the next.
        lock.reset();
        QVERIFY(!QFileInfo::exists(lockPath));
    }

    // A lock that names no copy (left empty, or half written, by a copy that stopped while
    // writing it) is taken over as the lock of a copy that is gone: no question.
    void aLockNamingNoCopyIsTakenOver_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut in its number") << QByteArray("\0\0\0");
        QTest::newRow("no number") << QByteArray("quib\n");
    }
    void aLockNamingNoCopyIsTakenOver() {
        QFETCH(QByteArray, bytes);
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString lockPath = folder.path(QString::fromLatin1(DataFolderLockName));
        QVERIFY(WriteFileBytes(lockPath, bytes));
        // Left by a crash a while ago (a lock just made is given the time to be written).
        {
            QFile file(lockPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        std::unique_ptr<QLockFile> lock;
        QVERIFY(LockDataFolder(folder.path(), lock));
        QVERIFY(lock && lock->isLocked());
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.messages().join(u'|')));
        qint64 pid = 0;
        QString host, application;
        QVERIFY(lock->getLockInfo(&pid, &host, &application));
        QCOMPARE(pid, QCoreApplication::applicationPid());
        lock.reset();
        QVERIFY(!QFileInfo::exists(lockPath));
    }
};

QUIB_TEST_MAIN(TestExampleJob)
#include "tst_example_job.moc"
