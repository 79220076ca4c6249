#include "core/line_file.h"
#include "core/safe_save.h"
#include "support/file_bytes.h"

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

using namespace quib;
using namespace quib::test;

Q_DECLARE_METATYPE(quib::SafeSaveStep)

namespace {

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

ino_t InodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

class TestSafeSave : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SafeSaveStepHook = nullptr; }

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
};

QTEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safe_save.moc"
