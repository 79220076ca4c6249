/*
 * Checks the conversion between text and a single-byte code page, and the reading and writing of
 * line files in that encoding. Several tests come in pairs: Qt Test calls the function ending in
 * _data to fill a table, then runs its partner once per row, where QFETCH takes the columns by
 * name. The class has no fields, so no test depends on what another left behind.
 */
#include "core/codepage.h"
#include "core/line_file.h"
#include "support/test_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

using namespace quib;

class TestCodepage : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips() {
        QByteArray all;
        for (int b = 0; b < 256; ++b) all.append(char(b));
        // Holds only if the 256 bytes decode to 256 different characters. If two bytes shared one,
        // encode could not tell which to give back.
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
        // Windows-1252 assigns no character to 81, so it maps to the code point of the same value.
        // That keeps the round trip of all bytes lossless.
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
        // Full Unicode upper-casing would turn ß into "SS" and make the text longer.
        QTest::newRow("sharp s stays") << QStringLiteral("straße") << QStringLiteral("STRAßE");
        QTest::newRow("y diaeresis") << QStringLiteral("ÿœšž") << QStringLiteral("ŸŒŠŽ");
        // The division sign F7 lies among the small letters, 20 hex above the multiplication sign
        // D7. Upper-casing by subtracting 20 hex alone would swap the two.
        QTest::newRow("division sign") << QStringLiteral("÷") << QStringLiteral("÷");
    }
    void upperCaseKeepsLength() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(codepage::upper(in), out);
        // Compared with lower(in), not with in, because the input may hold capitals: "abc Z1"
        // comes back as "abc z1".
        QCOMPARE(codepage::lower(out), codepage::lower(in));
    }

    void linesAcceptLfCrLfAndMissingEnd_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        // A line end closes a line and does not open another, so this gives the same two lines as
        // the "crlf" row.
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
        // The file was opened without QIODevice::Text, so the carriage returns stay visible. The
        // empty string becomes a bare CR LF, and the last line gets its end too.
        QCOMPARE(f.readAll(), QByteArray("perch\xe9\r\n\r\n\x80\r\n"));
    }

    void readerGivesEmptyLinesPastTheEnd() {
        LineReader r(QStringList{"1"});
        QCOMPARE(r.next(), QString("1"));
        QCOMPARE(r.next(), QString());
        QCOMPARE(r.next(), QString());
        QVERIFY(r.atEnd());
    }

    void canEncodeWholeTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("encodable");
        QTest::newRow("plain path") << QStringLiteral("/home/anna/Lavori/Esempio 1") << true;
        QTest::newRow("accents and euro") << QStringLiteral("C:\\Opere\\città €") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("chinese") << QStringLiteral("/home/anna/\u6587\u66f8/x") << false;
        QTest::newRow("greek") << QStringLiteral("\u03a9") << false;
        QTest::newRow("emoji (surrogates)") << QStringLiteral("a\U0001F600") << false;
    }
    void canEncodeWholeTexts() {
        QFETCH(QString, text);
        QFETCH(bool, encodable);
        QCOMPARE(codepage::canEncode(text), encodable);
        // Ties canEncode to the real conversion: a Greek omega is encoded as "?", decodes as "?"
        // and so no longer equals the text.
        QCOMPARE(codepage::decode(codepage::encode(text)) == text, encodable);
    }

    // A read that fails half-way keeps the whole lines read before the fault.
    void halfReadKeepsTheWholeLines() {
        class FailingDevice : public QIODevice {
        public:
            explicit FailingDevice(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }

        protected:
            qint64 readData(char* data, qint64 max) override {
                if (pos_ >= bytes_.size()) {
                    setErrorString(QStringLiteral("errore del disco"));
                    return -1;
                }
                // Hands out at most three bytes a call. With a large enough max the 11 bytes come
                // as 3, 3, 3 and 2, and the first piece ends between CR and LF.
                const qint64 n = std::min<qint64>(max, std::min<qint64>(3, bytes_.size() - pos_));
                std::memcpy(data, bytes_.constData() + pos_, size_t(n));
                pos_ += n;
                return n;
            }
            qint64 writeData(const char*, qint64) override { return -1; }

        private:
            QByteArray bytes_;
            qint64 pos_ = 0;
        };
        FailingDevice device("12\r\nabc\r\n34");  // the fault cuts "345..." short
        QStringList lines;
        QString error;
        QVERIFY(!ReadLinesFrom(device, lines, &error));
        // The tail "34" is dropped, unlike the unended last line in SplitLines, because after a
        // fault nobody can tell whether the line was complete.
        QCOMPARE(lines, (QStringList{"12", "abc"}));
        QCOMPARE(error, QStringLiteral("errore del disco"));
    }

    void numberLinesOfFiles_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("faulty");
        QTest::newRow("plain") << "12" << 12 << false;
        QTest::newRow("empty") << "" << 0 << false;
        QTest::newRow("negative") << "-50" << -50 << false;
        QTest::newRow("word") << "dodici" << 0 << true;
        QTest::newRow("euro sign") << QStringLiteral("12\u20ac") << 12 << true;
        // A foreign character sets the flag but does not end the number: the 2 after é still
        // counts, giving 12 and not 1.
        QTest::newRow("accented digit") << QStringLiteral("1\u00e92") << 12 << true;
    }
    void numberLinesOfFiles() {
        QFETCH(QString, line);
        QFETCH(int, value);
        QFETCH(bool, faulty);
        bool bad = false;
        QCOMPARE(NumberLineToInt(line, bad), value);
        QCOMPARE(bad, faulty);
    }

    void singleLineReplacesBreaks() {
        // Each CR and each LF becomes one space, so CR LF gives two and the length stays at nine.
        QCOMPARE(SingleLine(QStringLiteral("eu\r\nro\n$\r")), QStringLiteral("eu  ro $ "));
        // Without SingleLine the break inside the value would make two lines of it and shift those
        // that follow.
        QCOMPARE(JoinLines({SingleLine(QStringLiteral("a\nb"))}), QByteArray("a b\r\n"));
    }
};

QUIB_TEST_GUILESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
