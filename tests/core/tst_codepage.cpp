#include "core/codepage.h"
#include "core/line_file.h"
#include "core/safe_save.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quib;

class TestCodepage : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips() {
        QByteArray all;
        for (int b = 0; b < 256; ++b) all.append(char(b));
        QCOMPARE(codepage::encode(codepage::decode(all)), all);
    }

    void knownCharacters_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("ellipsis") << 0x85 << 0x2026;
        QTest::newRow("right quote") << 0x92 << 0x2019;
        QTest::newRow("a grave") << 0xE0 << 0x00E0;
        QTest::newRow("degree") << 0xB0 << 0x00B0;
        QTest::newRow("undefined 81 kept") << 0x81 << 0x0081;
    }
    void knownCharacters() {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(codepage::toUnicode(uchar(byte)).unicode()), unicode);
        QCOMPARE(int(codepage::fromUnicode(QChar(char16_t(unicode)))), byte);
    }

    void outsideTheCodePageBecomesQuestionMark() {
        QCOMPARE(codepage::encode(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    }

    void upperCaseKeepsLength_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("ascii") << "abc Z1"
                               << "ABC Z1";
        QTest::newRow("accents") << QStringLiteral("città però") << QStringLiteral("CITTÀ PERÒ");
        QTest::newRow("sharp s stays") << QStringLiteral("straße") << QStringLiteral("STRAßE");
        QTest::newRow("y diaeresis") << QStringLiteral("ÿœšž") << QStringLiteral("ŸŒŠŽ");
        QTest::newRow("division sign") << QStringLiteral("÷") << QStringLiteral("÷");
    }
    void upperCaseKeepsLength() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(codepage::upper(in), out);
        QCOMPARE(codepage::lower(out), codepage::lower(in));
    }

    void linesAcceptLfCrLfAndMissingEnd_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("no last end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx") << QStringList{"", "", "x"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("accent") << QByteArray("caf\xe9\r\n") << QStringList{QStringLiteral("café")};
    }
    void linesAcceptLfCrLfAndMissingEnd() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitLines(bytes), lines);
    }

    void writtenWithCrLfInCodePage() {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.dat");
        QVERIFY(WriteLineFile(path, {QStringLiteral("perché"), QString(), QStringLiteral("€")}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("perch\xe9\r\n\r\n\x80\r\n"));
    }

    void readerGivesEmptyLinesPastTheEnd() {
        LineReader r(QStringList{"1"});
        QCOMPARE(r.next(), QString("1"));
        QCOMPARE(r.next(), QString());
        QCOMPARE(r.next(), QString());
        QVERIFY(r.atEnd());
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
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void backupKeepsOldContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.c6d");
        const QString backup = dir.filePath("docc6d.old");
        QVERIFY(WriteFileAtomically(path, "one"));
        QVERIFY(WriteFileWithBackup(path, "two", backup));
        QFile a(path), b(backup);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("two"));
        QCOMPARE(b.readAll(), QByteArray("one"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void saveIntoMissingFolderFails() {
        QString error;
        QVERIFY(!WriteFileAtomically("/nonexistent-folder/x.dat", "x", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
