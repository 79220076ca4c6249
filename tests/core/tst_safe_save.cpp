#include "core/dialogs.h"
#include "core/file_stamp.h"
#include "core/line_file.h"
#include "core/safe_save.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>

using namespace quib;
using namespace quib::test;

Q_DECLARE_METATYPE(quib::SafeSaveStep)

namespace {

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every file of the folder, hidden ones included, with its bytes.
std::map<QString, QByteArray> FolderBytes(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : FilesIn(folder)) files[name] = ReadFileBytes(folder + QLatin1Char('/') + name);
    return files;
}

ino_t InodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

class TestSafeSave : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        SafeSaveStepHook = nullptr;
        SafeSaveFaultHook = nullptr;
    }

    void failedSaveLeavesOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("keep.dat");
        QVERIFY(WriteLineFile(path, {"old"}));
        {
            PendingFile pending(path);
            QVERIFY(pending.open());
            QVERIFY(pending.write(QByteArray("half")));
        }
        // Never committed: the old file stays whole and no temporary is left behind.
        QStringList lines;
        QVERIFY(ReadLineFile(path, lines));
        QCOMPARE(lines, QStringList{"old"});
        QCOMPARE(FilesIn(dir.path()), QStringList{"keep.dat"});
    }

    void backupKeepsOldContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.c6d");
        const QString backup = dir.filePath("docc6d.old");
        QVERIFY(WriteFileAtomically(path, "one"));
        QVERIFY(WriteFileWithBackup(path, "two", backup));
        QCOMPARE(ReadFileBytes(path), QByteArray("two"));
        QCOMPARE(ReadFileBytes(backup), QByteArray("one"));
        // An older backup is replaced; no staging file stays behind.
        QVERIFY(WriteFileWithBackup(path, "three", backup));
        QCOMPARE(ReadFileBytes(path), QByteArray("three"));
        QCOMPARE(ReadFileBytes(backup), QByteArray("two"));
        QCOMPARE(FilesIn(dir.path()), (QStringList{"doc.c6d", "docc6d.old"}));
    }

    // The old file keeps its name until the new one replaces it: the backup is a second name
    // of the old file, not the old file moved away.
    void backupIsASecondNameOfTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.c6d");
        const QString backup = dir.filePath("docc6d.old");
        QVERIFY(WriteFileAtomically(path, "one"));
        const ino_t old = InodeOf(path);
        ino_t liveDuringBackup = 0;
        SafeSaveStepHook = [&](SafeSaveStep step) {
            if (step == SafeSaveStep::BackupMade) liveDuringBackup = InodeOf(path);
        };
        QVERIFY(WriteFileWithBackup(path, "two", backup));
        QCOMPARE(liveDuringBackup, old);
        QCOMPARE(InodeOf(backup), old);
    }

    // A backup in a folder of another file system can't be a hard link: it is a copy.
    void backupAcrossFileSystemsIsACopy() {
        QTemporaryDir dir;
        QTemporaryDir other(QStringLiteral("/dev/shm/quib-XXXXXX"));
        if (!other.isValid()) QSKIP("no second file system to try");
        struct stat a {}, b {};
        ::stat(QFile::encodeName(dir.path()).constData(), &a);
        ::stat(QFile::encodeName(other.path()).constData(), &b);
        if (a.st_dev == b.st_dev) QSKIP("both folders are on one file system");
        const QString path = dir.filePath("doc.c6d");
        const QString backup = other.filePath("docc6d.old");
        QVERIFY(WriteFileAtomically(path, "one"));
        QVERIFY(WriteFileWithBackup(path, "two", backup));
        QCOMPARE(ReadFileBytes(path), QByteArray("two"));
        QCOMPARE(ReadFileBytes(backup), QByteArray("one"));
    }

    // The process dies between two steps of a save (a crash, a power cut): the live name
    // still holds a whole file, the old one or the new one, and the next save works.
    void crashAtEveryStepLeavesAWholeFile_data() {
        QTest::addColumn<SafeSaveStep>("step");
        QTest::addColumn<QByteArray>("live");
        QTest::addColumn<QByteArray>("backup");
        const QByteArray oldBytes(5000, 'o');
        const QByteArray newBytes(7000, 'n');
        QTest::newRow("new file written") << SafeSaveStep::NewFileWritten << oldBytes << QByteArray("older");
        QTest::newRow("backup made") << SafeSaveStep::BackupMade << oldBytes << QByteArray("older");
        QTest::newRow("replaced") << SafeSaveStep::Replaced << newBytes << QByteArray("older");
    }
    void crashAtEveryStepLeavesAWholeFile() {
        QFETCH(SafeSaveStep, step);
        QFETCH(QByteArray, live);
        QFETCH(QByteArray, backup);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.c6d");
        const QString backupPath = dir.filePath("docc6d.old");
        QVERIFY(WriteFileAtomically(backupPath, "older"));
        QVERIFY(WriteFileAtomically(path, QByteArray(5000, 'o')));

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child dies at the step, as a crash would: no clean-up of any kind.
            SafeSaveStepHook = [step](SafeSaveStep reached) {
                if (reached == step) ::_exit(0);
            };
            WriteFileWithBackup(path, QByteArray(7000, 'n'), backupPath);
            ::_exit(1);  // the step was never reached
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);

        QCOMPARE(ReadFileBytes(path), live);
        QCOMPARE(ReadFileBytes(backupPath), backup);
        // What the crash left behind does not stop the next save.
        QVERIFY(WriteFileWithBackup(path, "dopo", backupPath));
        QCOMPARE(ReadFileBytes(path), QByteArray("dopo"));
        QCOMPARE(ReadFileBytes(backupPath), live);
    }

    // A set of files replaced together: two with backups (one of them written twice), a new
    // one, and one removed to its backup. Each file operation failing in turn leaves the
    // folder byte for byte as it was; a set dropped without commit changes nothing; once
    // nothing fails, every file is new and every old one is its backup.
    void fileSetAllOrNothing() {
        QTemporaryDir dir;
        const auto path = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
        QVERIFY(WriteFileAtomically(path("a.c6d"), "old a"));
        QVERIFY(WriteFileAtomically(path("ac6d.old"), "older a"));
        QVERIFY(WriteFileAtomically(path("a.k7y"), "old list"));
        QVERIFY(WriteFileAtomically(path("a.c6t"), "old summary"));
        const std::map<QString, QByteArray> before = FolderBytes(dir.path());
        {
            FileSetReplacement set;
            QVERIFY(FileSetReplacement::active() == &set);
            QVERIFY(WriteFileWithBackup(path("a.c6d"), "new a", path("ac6d.old")));
            QVERIFY(WriteFileAtomically(path("a.e7p"), "new e7p"));
            set.stageRemoval(path("a.c6t"), path("ac6t.old"));
            // Staged only: the targets are as they were until the commit.
            QCOMPARE(ReadFileBytes(path("a.c6d")), QByteArray("old a"));
            QVERIFY(!QFile::exists(path("a.e7p")));
        }
        QVERIFY(FileSetReplacement::active() == nullptr);
        QVERIFY(FolderBytes(dir.path()) == before);  // dropped without commit
        {
            // A set scoped to the document "a": another file written meanwhile is not its own.
            FileSetReplacement set(path("a"));
            QVERIFY(WriteFileAtomically(path("Form25.pos"), "placement"));
            QVERIFY(WriteFileAtomically(path("A.e7p"), "staged"));
        }
        QCOMPARE(ReadFileBytes(path("Form25.pos")), QByteArray("placement"));
        QVERIFY(!QFile::exists(path("A.e7p")));
        QVERIFY(QFile::remove(path("Form25.pos")));
        int failAt = 1;
        for (;; ++failAt) {
            int operations = 0;
            SafeSaveFaultHook = [&](const QString&) { return ++operations != failAt; };
            bool done = false;
            {
                FileSetReplacement set;
                done = WriteFileWithBackup(path("a.c6d"), "first a", path("ac6d.old")) &&
                       WriteFileWithBackup(path("a.c6d"), "new a", path("ac6d.old")) &&
                       WriteFileAtomically(path("a.k7y"), "new list") &&
                       WriteFileAtomically(path("a.e7p"), "new e7p");
                set.stageRemoval(path("a.c6t"), path("ac6t.old"));
                if (done) done = set.commit();
            }
            SafeSaveFaultHook = nullptr;
            if (operations < failAt) {
                QVERIFY(done);
                break;
            }
            QVERIFY2(!done, qPrintable(QString::number(failAt)));
            QVERIFY2(FolderBytes(dir.path()) == before, qPrintable(QString::number(failAt)));
        }
        // 4 writes (opened, staged), 3 old files given a second name, 4 put in place or removed.
        QCOMPARE(failAt, 4 * 2 + 3 + 4 + 1);
        const std::map<QString, QByteArray> expected = {
            {"a.c6d", "new a"},   {"ac6d.old", "old a"},       {"a.k7y", "new list"},
            {"a.e7p", "new e7p"}, {"ac6t.old", "old summary"},
        };
        QVERIFY(FolderBytes(dir.path()) == expected);
    }

    void saveIntoMissingFolderFails() {
        QString error;
        QVERIFY(!WriteFileAtomically("/nonexistent-folder/x.dat", "x", &error));
        QVERIFY(!error.isEmpty());
    }

    // A write that fails (the disk is full) leaves the old file and says why.
    void failedWriteGivesItsReason() {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.dat");
        QVERIFY(WriteFileAtomically(path, "old"));
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        QString error;
        const bool ok = WriteFileWithBackup(path, QByteArray(5000, 'x'), dir.filePath("bigdat.old"), &error);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QCOMPARE(ReadFileBytes(path), QByteArray("old"));
        QCOMPARE(FilesIn(dir.path()), QStringList{"big.dat"});
    }

    // A save over a document's own file asks only when the file is not what the program last
    // read or wrote: the content decides, not the time.
    void changedOnDisk_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asked");
        QTest::newRow("untouched") << "none" << false;
        QTest::newRow("same size, same time") << "same size" << true;
        QTest::newRow("longer") << "longer" << true;
        QTest::newRow("time only (a copy back)") << "touch" << false;
        QTest::newRow("gone: nothing to lose") << "remove" << false;
        QTest::newRow("written by the program") << "own write" << false;
        QTest::newRow("written by the program in a set") << "own set" << false;
        QTest::newRow("another program after a set") << "set then other" << true;
        QTest::newRow("made where there was none") << "made" << true;
        QTest::newRow("never read nor written") << "unknown" << false;
    }
    void changedOnDisk() {
        QFETCH(QString, change);
        QFETCH(bool, asked);
        ForgetFileStamps();
        QTemporaryDir dir;
        const QString path = dir.filePath("Lavoro.c6d");
        if (change != QLatin1String("made")) QVERIFY(WriteFileBytes(path, "computo A"));
        if (change != QLatin1String("unknown")) RememberFileStamp(path);
        const QDateTime time = QFileInfo(path).lastModified();
        QFile file(path);
        if (change == QLatin1String("same size")) {
            QVERIFY(WriteFileBytes(path, "computo B"));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
            file.close();
        } else if (change == QLatin1String("longer")) {
            QVERIFY(WriteFileBytes(path, "computo AB"));
        } else if (change == QLatin1String("touch")) {
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time.addSecs(60), QFileDevice::FileModificationTime));
            file.close();
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(path));
        } else if (change == QLatin1String("own write")) {
            QVERIFY(WriteFileAtomically(path, "computo salvato"));
            RememberFileStamp(path);
        } else if (change == QLatin1String("own set") || change == QLatin1String("set then other")) {
            FileSetReplacement set;
            QVERIFY(WriteFileAtomically(path, "computo salvato con nome"));
            RememberFileStamp(path);  // what a writer does: the old file still has the name
            QVERIFY(set.commit());
            if (change == QLatin1String("set then other"))
                QVERIFY(WriteFileBytes(path, "computo dell'altro"));
        } else if (change == QLatin1String("made") || change == QLatin1String("unknown")) {
            QVERIFY(WriteFileBytes(path, "computo nuovo"));
        }
        QCOMPARE(FileChangedOnDisk(path), asked);
        ScriptedDialogs dialogs;
        dialogs.answers.enqueue(AnswerNo);
        QCOMPARE(ConfirmSaveOverChangedFile(path, DocumentNoun{"Il computo"}), !asked);
        QCOMPARE(dialogs.shown.size(), asked ? 1 : 0);
    }

    // The question agrees with the noun of each document kind; "Si" lets the save go on.
    void changedOnDiskQuestion_data() {
        QTest::addColumn<QString>("noun");
        QTest::addColumn<bool>("feminine");
        QTest::addColumn<bool>("plural");
        QTest::addColumn<QString>("question");
        QTest::newRow("bill")
            << "Il computo" << false << false
            << "Il computo «Scuola Città.dat» è stato modificato da un altro programma dopo l'apertura. "
               "Sovrascriverlo?";
        QTest::newRow("fortnight list")
            << "La lista" << true << false
            << "La lista «Scuola Città.dat» è stata modificata da un altro programma dopo "
               "l'apertura. Sovrascriverla?";
        QTest::newRow("works data")
            << "I dati del lavoro" << false << true
            << "I dati del lavoro «Scuola Città.dat» sono stati modificati da un altro programma "
               "dopo l'apertura. Sovrascriverli?";
        QTest::newRow("categories")
            << "Le categorie" << true << true
            << "Le categorie «Scuola Città.dat» sono state modificate da un altro programma dopo "
               "l'apertura. Sovrascriverle?";
    }
    void changedOnDiskQuestion() {
        QFETCH(QString, noun);
        QFETCH(bool, feminine);
        QFETCH(bool, plural);
        QFETCH(QString, question);
        ForgetFileStamps();
        QTemporaryDir dir;
        const QString path = dir.filePath("Scuola Città.dat");
        QVERIFY(WriteFileBytes(path, "primo"));
        RememberFileStamp(path);
        QVERIFY(WriteFileBytes(path, "secondo"));
        const QByteArray text = noun.toUtf8();
        const DocumentNoun documentNoun{text.constData(), feminine, plural};
        QCOMPARE(ChangedOnDiskQuestion(QStringLiteral("Scuola Città.dat"), documentNoun), question);
        ScriptedDialogs dialogs;
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(ConfirmSaveOverChangedFile(path, documentNoun));
        QCOMPARE(dialogs.messages(), QStringList{question});
    }
};

QUIB_TEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safe_save.moc"
