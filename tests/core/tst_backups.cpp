/*
 * Runs the program's backup of the working folder against a temporary program folder and checks
 * what is left behind. Cases that run a backup build a Fixture, which fixes the clocks, points the
 * global Settings at a small source folder and marks all three backup folders as done today. A
 * case then makes a folder due by setting its entry in BackupLastDay to 0, and calls
 * RunPeriodicBackup, or RunBackup followed where needed by ReportBackup. The outcome is read from
 * the files on disk, from BackupLastDay and from the windows caught by ScriptedDialogs. Settings,
 * BackupLastDay and the clocks are shared by the whole program, so init() resets that state before
 * each row.
 */
#include "core/backups.h"
#include "core/dates.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quib;
using quib::test::ReadFileBytes;
using quib::test::WriteFileBytes;
using quib::test::ScriptedDialogs;
using quib::test::ShownWindow;
using quib::test::TempProgramFolder;

namespace {

// The month matters as well as the day: folder 3 is expected under the name "Salva3-Mar" because
// of it.
const QDate kToday(2024, 3, 15);
// A marker, not a count: the periodic test turns it into a stored day of 0. It only has to differ
// from the real counts in the rows, which run from -5 to 30.
constexpr int N = -1000;  // never backed up

// PackDate takes day, month, year, the reverse of QDate's constructor: QDate(2024, 3, 15) goes in
// as 15, 3, 2024.
qint32 Packed(const QDate& d) { return PackDate(d.day(), d.month(), d.year()); }

// A data folder with a working folder of files to back up, on 15 March 2024 at 10:20:30.
struct Fixture {
    // Declared first, so it exists before the constructor body asks it for paths and is destroyed
    // after the other members.
    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    QString source;

    // Creates the source files as well as the settings, so a case that wants an empty source or
    // one special file has to pass its own list.
    explicit Fixture(const QStringList& files = {"Strada.c6d", "Note.txt", "quibpsys.dat"}) {
        // The clock is fixed before DecodeToday(), which takes no date of its own. The session
        // clock is separate and supplies the time of day that stampFile() expects.
        SetDateClock([] { return kToday; });
        DecodeToday();
        SetSessionClock([] { return QDateTime(kToday, QTime(10, 20, 30)); });
        Settings.WorkingFolderMode = 3;
        // The leading dot stands for the program folder, as with ".Salva1" in targetFolders(), so
        // this names the same directory as source.
        Settings.WorkingFolder = ".Lavori";
        source = folder.path("Lavori");
        QDir().mkpath(source);
        // Each file holds its own name, so a test can tell a fresh copy from an older one by its
        // bytes.
        for (const QString& f : files) write(f, "dati di " + f.toLatin1());
        // With all three done today, a case chooses the folder under test by setting one entry to
        // 0. Leaving an entry out would let another folder become due and change the result.
        BackupLastDay = {Packed(kToday), Packed(kToday), Packed(kToday)};
    }
    // Runs also when a failed QVERIFY returns early from the test, so a replaced copy function or
    // clock doesn't reach the next case.
    ~Fixture() {
        SetBackupFileCopy({});
        SetSessionClock({});
        ResetDateState();
    }
    // The name is relative to source, so "../x" lands in the program folder. A QVERIFY that fails
    // here returns from write() only: the case is marked as failed but its next lines still run.
    void write(const QString& name, const QByteArray& bytes, const QDateTime& when = {}) {
        QFile f(source + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Bytes still in the buffer would be written at closing time and give the file the current
        // time, undoing setFileTime below.
        f.flush();
        if (when.isValid()) QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // The backup folders that exist, by name.
    QStringList backupFolders() const {
        // The pattern also drops ".", ".." and the source folder "Lavori", so the result can be
        // compared with the expected names directly.
        QStringList names = QDir(folder.path()).entryList({"Salva*"}, QDir::Dirs);
        names.sort();
        return names;
    }
    QStringList filesIn(const QString& name) const {
        // Hidden files are listed too, so that an unexpected hidden file in a backup folder makes
        // the comparison fail.
        QStringList names = QDir(folder.path(name)).entryList(QDir::Files | QDir::Hidden);
        // The sort goes by character code: digits, then capitals, then small letters. That is why
        // "quibpsys.dat" comes after "Strada.c6d" in the expected lists.
        names.sort();
        return names;
    }
};

}  // namespace

class TestBackups : public QObject {
    Q_OBJECT
private slots:
    void init() { quib::test::ResetProgramState(); }

    // Which folders one periodic run backs up, and the questions it asks.
    void periodicRunChoosesTheFolder_data() {
        QTest::addColumn<QList<int>>("daysAgo");   // since the last backup into folders 1-3
        QTest::addColumn<QList<int>>("interval");  // BackupDays 1-3
        QTest::addColumn<QList<bool>>("on");       // BackupFolderOn 1-3
        QTest::addColumn<QList<int>>("answers");   // to the questions, in order
        // Names must be given in sorted order, since backupFolders() sorts. The list therefore
        // says nothing about which folder was written first.
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<int>("questions");
        const QList<bool> allOn = {true, true, true};
        // The folders are considered in the order 3, 2, 1, and the first one that is due ends the
        // search. All three are due here, yet only folder 3 is written.
        QTest::newRow("all due: only folder 3's month folder")
            << QList<int>{N, N, N} << QList<int>{7, 19, 2} << allOn << QList<int>{1}
            << QStringList{"Salva3-Mar"} << 1;
        // Folder 3 was done 1 day ago with an interval of 2. Folder 2 is due because 19 days have
        // reached its 19, and folder 1, though 30 days old, is left for another run.
        QTest::newRow("folder 3 not due: folder 2") << QList<int>{30, 19, 1} << QList<int>{7, 19, 2} << allOn
                                                    << QList<int>{1} << QStringList{"Salva2"} << 1;
        // Folder 1 is due on the very day the interval is reached, 7 of 7, while folder 2 is one
        // day short at 18 of 19.
        QTest::newRow("only folder 1 due") << QList<int>{7, 18, 1} << QList<int>{7, 19, 2} << allOn
                                           << QList<int>{1} << QStringList{"Salva1"} << 1;
        // Each folder is exactly one day short: 6 of 7, 18 of 19, 1 of 2.
        QTest::newRow("none due") << QList<int>{6, 18, 1} << QList<int>{7, 19, 2} << allOn << QList<int>{}
                                  << QStringList{} << 0;
        // An answer of 2 is No and 1 is Yes. No ends the whole run instead of passing on to the
        // next folder, so there is one question.
        QTest::newRow("No for folder 3 skips 2 and 1")
            << QList<int>{N, N, N} << QList<int>{7, 19, 2} << allOn << QList<int>{2} << QStringList{} << 1;
        // An interval of 0 normally adds folder 1 to the run, as two rows below show, but a No
        // cancels that too.
        QTest::newRow("No for folder 3 with days 1 = 0: nothing either")
            << QList<int>{N, N, N} << QList<int>{0, 19, 2} << allOn << QList<int>{2} << QStringList{} << 1;
        QTest::newRow("folder 3 off: folder 2")
            << QList<int>{N, N, N} << QList<int>{7, 19, 2} << QList<bool>{true, true, false} << QList<int>{1}
            << QStringList{"Salva2"} << 1;
        // An interval of 0 makes folder 1 run in addition to the folder chosen by date, even with
        // its switch off. Each of the two folders asks its own question.
        QTest::newRow("days 1 = 0: folder 1 as well, switched off")
            << QList<int>{N, N, N} << QList<int>{0, 19, 2} << QList<bool>{false, true, true}
            << QList<int>{1, 1} << QStringList{"Salva1", "Salva3-Mar"} << 2;
        // Done today, folders 3 and 2 stand at 0 of 2 and 0 of 19 days. Folder 1 has an interval
        // of 0 and is written again the same day.
        QTest::newRow("days 1 = 0, nothing else due: folder 1 alone")
            << QList<int>{0, 0, 0} << QList<int>{0, 19, 2} << allOn << QList<int>{1} << QStringList{"Salva1"}
            << 1;
        // Folders 1 and 3 carry dates 3 and 5 days ahead, which count as not due. Folder 2 has 0
        // of 0 days and is taken.
        QTest::newRow("last day after today: not due")
            << QList<int>{-3, 0, -5} << QList<int>{3, 0, 2} << allOn << QList<int>{1} << QStringList{"Salva2"}
            << 1;
    }
    void periodicRunChoosesTheFolder() {
        QFETCH(QList<int>, daysAgo);
        QFETCH(QList<int>, interval);
        QFETCH(QList<bool>, on);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, written);
        QFETCH(int, questions);
        Fixture f;
        for (int k = 0; k < 3; ++k) {
            // Days ago become a packed date counted back from kToday; a negative number gives a
            // date in the future.
            BackupLastDay[std::size_t(k)] = daysAgo[k] == N ? 0 : Packed(kToday.addDays(-daysAgo[k]));
            Settings.BackupDays[std::size_t(k)] = interval[k];
            Settings.BackupFolderOn[std::size_t(k)] = on[k];
        }
        // Kept from before the run, because a folder that isn't written must hold on to its old
        // day.
        const auto before = BackupLastDay;
        for (int a : answers) f.dialogs.answers << a;
        RunPeriodicBackup(BackupMode::Periodic);
        QCOMPARE(f.backupFolders(), written);
        QCOMPARE(f.dialogs.shown.size(), questions);  // a successful periodic run reports nothing
        // Every window shown must be the confirmation question; an error window would pass the
        // count above but fail here.
        for (const ShownWindow& w : f.dialogs.shown)
            QVERIFY2(w.request.message.startsWith(
                         "Confermi salvataggio periodico dei dati (backup - copia di sicurezza) su: " +
                         f.folder.path()),
                     qPrintable(w.request.message));
        for (int k = 0; k < 3; ++k) {
            // The arrays count from 0 and the folder names from 1. Folder 3, at index 2, also
            // carries the month.
            const QString name = k == 2 ? "Salva3-Mar" : "Salva" + QString::number(k + 1);
            const bool done = written.contains(name);
            QCOMPARE(BackupLastDay[std::size_t(k)], done ? Packed(kToday) : before[std::size_t(k)]);
            if (done)
                QCOMPARE(f.filesIn(name),
                         (QStringList{"0-Data.txt", "Note.txt", "Strada.c6d", "quibpsys.dat"}));
        }
    }

    void intervalsCountRealDays_data() {
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("due");
        // One day apart although day, month and year all change, so the parts can't be compared
        // one by one.
        QTest::newRow("31 Dec to 1 Jan, 7 days") << QDate(2023, 12, 31) << QDate(2024, 1, 1) << 7 << false;
        QTest::newRow("31 Dec to 7 Jan, 7 days") << QDate(2023, 12, 31) << QDate(2024, 1, 7) << 7 << true;
        QTest::newRow("31 Jan to 1 Feb, 2 days") << QDate(2024, 1, 31) << QDate(2024, 2, 1) << 2 << false;
        // 2024 has a 29 February: one day to reach it and six more to 6 March make 7. The next row
        // stops at 6 days.
        QTest::newRow("28 Feb to 6 Mar 2024 (leap), 7 days")
            << QDate(2024, 2, 28) << QDate(2024, 3, 6) << 7 << true;
        QTest::newRow("28 Feb to 5 Mar 2024 (leap), 7 days")
            << QDate(2024, 2, 28) << QDate(2024, 3, 5) << 7 << false;
        // Without a leap day the seventh day falls on 7 March, one day later in the month than in
        // 2024.
        QTest::newRow("28 Feb to 7 Mar 2023, 7 days") << QDate(2023, 2, 28) << QDate(2023, 3, 7) << 7 << true;
        QTest::newRow("same day, 0 days") << QDate(2024, 3, 15) << QDate(2024, 3, 15) << 0 << true;
        // The difference is -5, which is below even an interval of 0, so a day in the future is
        // never due by itself.
        QTest::newRow("clock set back: 5 days ahead, 0 days")
            << QDate(2024, 3, 20) << QDate(2024, 3, 15) << 0 << false;
        // The same stored day becomes due once today has moved 7 days past it, without any repair
        // of the date.
        QTest::newRow("clock set back: passed again")
            << QDate(2024, 3, 20) << QDate(2024, 3, 27) << 7 << true;
    }
    void intervalsCountRealDays() {
        QFETCH(QDate, last);
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(bool, due);
        QCOMPARE(BackupDue(Packed(last), days, {today.day(), today.month(), today.year()}), due);
    }

    // An interval of 9999 days is over 27 years, so a "due" here can't come from counting. It has
    // to come from the stored value being unusable as a date. The last check is the contrast: a
    // valid day, 1 of 2 days old, is not due.
    void neverBackedUpOrBadDateIsDue() {
        const DateParts today{15, 3, 2024};
        QVERIFY(BackupDue(0, 9999, today));
        QVERIFY(BackupDue(100, 9999, today));
        QVERIFY(BackupDue(PackDate(31, 2, 2024), 9999, today));  // no 31 February
        QVERIFY(!BackupDue(PackDate(14, 3, 2024), 2, today));
    }

    void extensionFilter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("copied");
        QTest::newRow("c6d") << "Strada.c6d" << true;
        QTest::newRow("txt") << "Note.txt" << true;
        QTest::newRow("dat") << "quibpsys.dat" << true;
        // Capitals make no difference, neither for names that are copied nor, as SETUP.EXE shows,
        // for those left out.
        QTest::newRow("DAT in capitals") << "ULTIMASL.DAT" << true;
        // Two and three characters after the point are accepted; the rows below show that none,
        // one and four are not.
        QTest::newRow("two letters") << "Lavoro.L6" << true;
        QTest::newRow("exe") << "setup.exe" << false;
        QTest::newRow("EXE") << "SETUP.EXE" << false;
        QTest::newRow("jpg") << "foto.jpg" << false;
        QTest::newRow("jpeg") << "foto.jpeg" << false;
        QTest::newRow("dll") << "lib.dll" << false;
        QTest::newRow("hlp") << "guida.hlp" << false;
        QTest::newRow("inf") << "setup.inf" << false;
        QTest::newRow("the running copy's lock") << "quib.lck" << false;
        QTest::newRow("no extension") << "LEGGIMI" << false;
        QTest::newRow("one letter") << "dati.x" << false;
        QTest::newRow("four letters") << "dati.html" << false;
        QTest::newRow("point at the end") << "dati." << false;
    }
    // Checks the rule twice, through IsBackedUpFile and through a real run, so that the run can't
    // drift away from the function.
    void extensionFilter() {
        QFETCH(QString, name);
        QFETCH(bool, copied);
        QCOMPARE(IsBackedUpFile(name), copied);
        Fixture f({name});
        Settings.BackupConfirm = false;
        BackupLastDay[2] = 0;
        RunPeriodicBackup(BackupMode::Periodic);
        // For a name left out the folder may not exist at all; listing a missing folder gives an
        // empty list, so the check still holds.
        QCOMPARE(f.filesIn("Salva3-Mar").contains(name), copied);
    }

    // With BackupByDate a copy that is as new as its file is left alone; the copies keep the
    // files' times, so the next run compares like with like.
    void byDateCopiesOnlyNewerFiles() {
        // The empty list keeps the three default files out, so the copied counts below refer to
        // these two files alone.
        Fixture f(QStringList{});
        // A time well before the run, so a copy that keeps it can be told from one stamped with
        // the moment of copying.
        const QDateTime monday(QDate(2024, 3, 11), QTime(9, 0));
        f.write("Strada.c6d", "prima", monday);
        f.write("Note.txt", "note", monday);
        Settings.BackupConfirm = false;
        // Without the month suffix the folder is plain "Salva3", the path used for copy below.
        Settings.BackupFolder3Monthly = false;
        BackupLastDay[2] = 0;
        RunPeriodicBackup(BackupMode::Periodic);
        const QString copy = f.folder.path("Salva3/Strada.c6d");
        QCOMPARE(QFileInfo(copy).lastModified(), monday);
        // The copy changed behind the program's back but keeps its time: not copied again.
        {
            QFile c(copy);
            QVERIFY(c.open(QIODevice::WriteOnly));
            c.write("altro");
            c.flush();
            QVERIFY(c.setFileTime(monday, QFileDevice::FileModificationTime));
        }
        // The run above set the day to today, so without this reset folder 3 would not be due and
        // nothing would be compared.
        BackupLastDay[2] = 0;
        // RunBackup is called directly here because its result carries the number of files copied.
        // SystemBackupSettings() is called anew for each run and so picks up changes made to
        // Settings in between.
        BackupResult again = RunBackup(SystemBackupSettings(), BackupMode::Periodic);
        QVERIFY(again.done());
        QCOMPARE(again.copied, 0);
        QCOMPARE(BackupLastDay[2], Packed(kToday));  // an up-to-date folder is a backup done
        QCOMPARE(ReadFileBytes(copy), QByteArray("altro"));
        // A newer file is copied.
        f.write("Strada.c6d", "dopo", monday.addDays(1));
        BackupLastDay[2] = 0;
        again = RunBackup(SystemBackupSettings(), BackupMode::Periodic);
        QCOMPARE(again.copied, 1);
        QCOMPARE(ReadFileBytes(copy), QByteArray("dopo"));
        // Without BackupByDate every file is copied.
        Settings.BackupByDate = false;
        BackupLastDay[2] = 0;
        // Strada.c6d and Note.txt: the stamp file 0-Data.txt is not part of the count.
        QCOMPARE(RunBackup(SystemBackupSettings(), BackupMode::Periodic).copied, 2);
    }

    // A copy is as private as its file, also where an older copy was open to everyone.
    void copiesKeepTheirFilesPermissions() {
        Fixture f({"quibPkey.dat"});
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QVERIFY(QFile::setPermissions(f.source + "/quibPkey.dat", ownerOnly));
        QDir().mkpath(f.folder.path("Salva3-Mar"));
        const QString copy = f.folder.path("Salva3-Mar/quibPkey.dat");
        QVERIFY(WriteFileBytes(copy, "vecchio"));
        // The older copy is made readable by group and others, so the test fails if the new copy
        // merely inherits the mode of the file it replaces.
        QVERIFY(QFile::setPermissions(copy, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        Settings.BackupConfirm = false;
        // The older copy was written after its source, so a run by date would take it as up to
        // date and leave "vecchio" in place.
        Settings.BackupByDate = false;
        BackupLastDay[2] = 0;
        RunPeriodicBackup(BackupMode::Periodic);
        QCOMPARE(ReadFileBytes(copy), QByteArray("dati di quibPkey.dat"));
        // Qt reports the current user's rights in separate User bits beside the Owner bits. They
        // are masked out, since they would make the comparison fail for a correct copy.
        QCOMPARE(QFile::permissions(copy) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    }

    void stampFile() {
        Fixture f;
        Settings.BackupConfirm = false;
        BackupLastDay[2] = 0;
        RunPeriodicBackup(BackupMode::Periodic);
        QStringList lines;
        QVERIFY(ReadLineFile(f.folder.path("Salva3-Mar/0-Data.txt"), lines));
        QCOMPARE(lines, QStringList{" >>> Ultimo salvataggio >>> 15/03/2024 10:20:30"});
        // Checked on the raw bytes, because the lines returned above no longer show how they were
        // ended.
        QCOMPARE(ReadFileBytes(f.folder.path("Salva3-Mar/0-Data.txt")).right(2), QByteArray("\r\n"));
    }

    // A folder that can't be made is reported and the next one in the order is tried.
    void folderThatCannotBeMade() {
        Fixture f;
        Settings.BackupConfirm = false;
        Settings.BackupFolders[2] = f.folder.path("manca/Salva3");  // one level only is made
        BackupLastDay = {0, 0, 0};
        // Unlike a No or a failed copy, a folder that can't be made lets the run go on: 3 fails, 2
        // is written, and 1 is not reached.
        RunPeriodicBackup(BackupMode::Periodic);
        // The month is added to the last part of the path, so the parent "manca" is the part that
        // is missing.
        const QString target = f.folder.path("manca/Salva3-Mar");
        QCOMPARE(f.dialogs.messages(), QStringList{"Errore: Nella creazione della directory: " + target});
        QVERIFY(!QFileInfo::exists(f.folder.path("manca")));
        QCOMPARE(f.backupFolders(), QStringList{"Salva2"});
        QCOMPARE(BackupLastDay[2], 0);
        QCOMPARE(BackupLastDay[1], Packed(kToday));
    }

    // A file that can't be copied is named; the folder's date and stamp stay, the other
    // files are copied, and the run is not reported as done.
    void failedCopyIsNamed_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("periodic") << int(BackupMode::Periodic);
        QTest::newRow("manual") << int(BackupMode::Manual);
    }
    void failedCopyIsNamed() {
        QFETCH(int, mode);
        Fixture f;
        Settings.BackupConfirm = false;
        Settings.BackupFolder3Monthly = false;
        BackupLastDay = {0, 0, 0};
        // Only Note.txt fails; the other files go through the real copy, so the case can check
        // that one failure doesn't stop the rest of the folder.
        SetBackupFileCopy([](const QString& source, const QString& target, QString* error) {
            if (source.endsWith("Note.txt")) {
                *error = "Permesso negato";
                return false;
            }
            return CopyFileOverwrite(source, target, error);
        });
        BackupSettings s = SystemBackupSettings();
        // Narrows the manual run to folder 3, so that both modes can be held to the same message
        // and the same folder.
        if (BackupMode(mode) == BackupMode::Manual) s.folderOn = {false, false, true};
        const BackupResult result = RunBackup(s, BackupMode(mode));
        // RunBackup leaves the outcome in its result; the message compared below comes with this
        // call.
        ReportBackup(result, BackupMode(mode));
        QVERIFY(!result.done());
        QCOMPARE(f.dialogs.messages(),
                 QStringList{"Errore: Salvataggio Dati non completato: impossibile copiare su " +
                             f.folder.path("Salva3") + " i file:\nNote.txt (Permesso negato)"});
        // Folders 2 and 1 would fail on the same file: the run ends with the message.
        QCOMPARE(f.backupFolders(), QStringList{"Salva3"});
        // Neither Note.txt nor 0-Data.txt is there: the stamp is written only when the folder is
        // complete.
        QCOMPARE(f.filesIn("Salva3"), (QStringList{"Strada.c6d", "quibpsys.dat"}));
        QCOMPARE(BackupLastDay[2], 0);
    }

    // A folder in the backup folder under a document's name: the document has no copy there,
    // whatever the dates say; the run says so instead of "Salvataggio Dati terminato".
    void folderInTheCopysPlace_data() {
        QTest::addColumn<bool>("byDate");
        QTest::newRow("by date") << true;
        QTest::newRow("every file") << false;
    }
    void folderInTheCopysPlace() {
        QFETCH(bool, byDate);
        Fixture f;
        const QString target = f.folder.path("Salva2");
        QVERIFY(QDir().mkpath(target + "/Strada.c6d"));  // newer than the document
        // s is a copy, so these changes don't touch the global Settings. The last day is not part
        // of it and has to be set in BackupLastDay.
        BackupSettings s = SystemBackupSettings();
        s.confirm = false;
        s.byDate = byDate;
        s.folderOn = {false, true, false};
        BackupLastDay[1] = 0;
        const BackupResult result = RunBackup(s, BackupMode::Manual);
        ReportBackup(result, BackupMode::Manual);
        QVERIFY(!result.done());
        QCOMPARE(
            f.dialogs.messages(),
            QStringList{
                "Errore: Salvataggio Dati non completato: impossibile copiare su " + target +
                " i file:\nStrada.c6d (nella cartella di salvataggio c'è una cartella con lo stesso nome)"});
        // filesIn() lists files only, so the folder called Strada.c6d doesn't appear, and neither
        // does a stamp.
        QCOMPARE(f.filesIn("Salva2"), (QStringList{"Note.txt", "quibpsys.dat"}));
        QCOMPARE(BackupLastDay[1], 0);  // the folder's date stays
        QVERIFY(!QFileInfo::exists(target + "/0-Data.txt"));
    }

    // The copy goes through a temporary file: a copy that fails leaves the previous one whole.
    void failedCopyKeepsThePreviousCopy() {
        TempProgramFolder folder;
        QDir().mkpath(folder.path("sorgente.dat"));  // a folder: reading it fails
        QFile old(folder.path("copia.dat"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("copia precedente");
        // Closed before the copy, so that the old text is on disk and not still in the buffer.
        old.close();
        QString error;
        QVERIFY(!CopyFileOverwrite(folder.path("sorgente.dat"), folder.path("copia.dat"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(ReadFileBytes(folder.path("copia.dat")), QByteArray("copia precedente"));
        // With hidden files included, this also proves that no temporary file stays behind.
        // sorgente.dat is a directory and is not listed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copia.dat"});
    }

    // What a manual run says when it ends.
    void manualRunReports_data() {
        // The situation is a keyword that the test below turns into settings or files; "%1" in the
        // message is replaced by the program folder, whose path ends in a slash.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("done") << ""
                              << "Salvataggio Dati terminato";
        QTest::newRow("marker")
            << "marker"
            << "Salvataggio non eseguito: è presente il file %1NoSalvataggioPeriodico.txt";
        QTest::newRow("blank folder") << "blank"
                                      << "Salvataggio non eseguito: nessuna cartella di salvataggio indicata";
        QTest::newRow("empty source") << "empty"
                                      << "Salvataggio non eseguito: la cartella %1Lavori/ non contiene file";
        // A periodic run would skip a folder dated 10 days ahead. A manual one copies all the
        // same.
        QTest::newRow("last day after today: still done") << "future"
                                                          << "Salvataggio Dati terminato";
    }
    void manualRunReports() {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        Fixture f(situation == "empty" ? QStringList{} : QStringList{"Strada.c6d"});
        // The "../" puts the marker beside the source folder, in the program folder, where the
        // message says it is.
        if (situation == "marker") f.write("../NoSalvataggioPeriodico.txt", "");
        BackupSettings s = SystemBackupSettings();
        s.confirm = false;
        s.days = {0, 0, 0};
        // Only folder 2 is switched on, so the blank case has no other folder to fall back on.
        s.folderOn = {false, true, false};
        if (situation == "blank") s.folders[1] = "  ";
        if (situation == "future") BackupLastDay[1] = Packed(kToday.addDays(10));
        const BackupResult result = RunBackup(s, BackupMode::Manual);
        ReportBackup(result, BackupMode::Manual);
        QCOMPARE(f.dialogs.messages(), QStringList{QString(message).replace("%1", f.folder.path())});
        // The file must be there in exactly the two situations that report success.
        QCOMPARE(QFileInfo::exists(f.folder.path("Salva2/Strada.c6d")),
                 situation.isEmpty() || situation == "future");
    }

    void periodicRunWithMarkerOrOffDoesNothing() {
        Fixture f;
        // All three folders are due, so the silence below can only come from the marker or the
        // switch.
        BackupLastDay = {0, 0, 0};
        f.write("../NoSalvataggioPeriodico.txt", "");
        RunPeriodicBackup(BackupMode::Periodic);
        QVERIFY(f.dialogs.shown.isEmpty());
        QVERIFY(f.backupFolders().isEmpty());
        // The marker goes before the switch is tested; otherwise it would hide whether
        // BackupEnabled has any effect.
        QFile::remove(f.folder.path("NoSalvataggioPeriodico.txt"));
        Settings.BackupEnabled = false;
        RunPeriodicBackup(BackupMode::Periodic);
        QVERIFY(f.dialogs.shown.isEmpty());
        QVERIFY(f.backupFolders().isEmpty());
    }

    void targetFolders() {
        TempProgramFolder folder;
        // Set by hand, as there is no Fixture here to fix the date; 12 gives the suffix "-Dic".
        TodayMonth = 12;
        BackupSettings s;
        // One of each kind: relative to the program folder, absolute and kept as written, and
        // blank, which gives an empty string and no month suffix.
        s.folders = {".Salva1", "/mnt/copie/", " "};
        QCOMPARE(BackupTargetFolder(s, 0), folder.path("Salva1"));
        QCOMPARE(BackupTargetFolder(s, 1), QString("/mnt/copie/"));
        QCOMPARE(BackupTargetFolder(s, 2), QString());
        s.folders[2] = ".Salva3";
        QCOMPARE(BackupTargetFolder(s, 2), folder.path("Salva3-Dic"));
        s.folder3Monthly = false;
        QCOMPARE(BackupTargetFolder(s, 2), folder.path("Salva3"));
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in a .cpp file and not
// in a header.
QUIB_TEST_MAIN(TestBackups)
#include "tst_backups.moc"
