/*
 * Checks how stored colour numbers become real colours, how numbered schemes are saved and read
 * back, and how a colour's channels are swapped or randomly shifted. The scheme tests share the
 * global Colours: most fill it with values unlike the built-in scheme, then save, reset or apply
 * and compare, so a call that did nothing would show. Their files go to a TempProgramFolder made
 * before the call, and ScriptedDialogs collects the messages. The channel tests leave Colours
 * alone and pass numbers through StoredColour and ResolveSchemeColour.
 */
#include "core/colours.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

// Lets ColourScheme be a column of test data: addColumn and QFETCH carry values as QVariant, which
// has to know the type. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(quib::ColourScheme)

using namespace quib;
using namespace quib::test;

namespace {

// Returns void because QVERIFY leaves the enclosing function with a plain return when it fails.
// Lines are written as given, so short or faulty schemes can be planted, also under numbers that
// SaveColourScheme refuses.
void WriteScheme(const TempProgramFolder& folder, int number, const QStringList& lines) {
    QVERIFY(WriteLineFile(folder.path(ColourSchemeFileName(number)), lines));
}

// A scheme whose every field differs from the built-in one.
ColourScheme Distinct() {
    ColourScheme s;
    // The factor keeps the three bytes apart and in range: field 0 is 0x010203, field 21 is
    // 0x162C42. None is negative, so these are plain colours, not system ones.
    for (int i = 0; i < ColourScheme::FieldCount; ++i) s.field(i) = SchemeColour(qint32(0x010203 * (i + 1)));
    return s;
}

// Random sources for the jitter: always the lowest, always the highest value.
int Lowest(int) { return 0; }
// Highest(0) gives -1, so the "0 and 1" row below also shows that a channel without spread takes
// no offset.
int Highest(int n) { return n - 1; }

}  // namespace

class TestColours : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    void storedValuesResolve_data() {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<QColor>("expected");
        const QPalette pal = QGuiApplication::palette();
        // Red sits in the low byte and blue in the third: 15854571 is 241 * 65536 + 235 * 256 +
        // 235, hence red 235, green 235, blue 241. Negative numbers count system colours up from
        // -16777216, so -16777201 is index 15; index 25, in the last row, falls back to the window
        // colour.
        QTest::newRow("window background") << qint32(15854571) << QColor(235, 235, 241);
        QTest::newRow("navy") << qint32(8388608) << QColor(0, 0, 128);
        QTest::newRow("maroon") << qint32(128) << QColor(128, 0, 0);
        QTest::newRow("button face") << qint32(-16777201) << pal.color(QPalette::Button);
        QTest::newRow("tooltip background") << qint32(-16777192) << pal.color(QPalette::ToolTipBase);
        QTest::newRow("no such system colour") << qint32(-16777191) << pal.color(QPalette::Window);
    }
    void storedValuesResolve() {
        QFETCH(qint32, stored);
        QFETCH(QColor, expected);
        QCOMPARE(QColor(SchemeColour(stored)), expected);
        QCOMPARE(ResolveSchemeColour(stored), expected);
    }

    // The built-in scheme saved as a scheme file is the golden file, and reads back equal.
    void defaultsSavedAndReadBack() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Colours = Distinct();
        SetDefaultColours();
        QCOMPARE(Colours.Table2.stored(), -16777201);
        QVERIFY(SaveColourScheme(12));
        const QString path = folder.path(QStringLiteral("Colori12.dat"));
        // Compared as bytes, so a change of line ends, field order or number format fails here
        // even if the reader would still accept it.
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath(QStringLiteral("Colori12.dat"))));
        Colours = Distinct();
        ApplyColourScheme(12);
        QVERIFY(Colours == ColourScheme());
        QVERIFY(dialogs.messages().isEmpty());
        // A scheme of our own survives the round trip field by field.
        Colours = Distinct();
        QVERIFY(SaveColourScheme(25));
        SetDefaultColours();
        ApplyColourScheme(25);
        QVERIFY(Colours == Distinct());
    }

    void numbersWithoutAFile_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("built-in") << 0;
        QTest::newRow("past the files") << 26;
        QTest::newRow("negative") << -1;
        QTest::newRow("no file yet") << 7;
    }
    void numbersWithoutAFile() {
        QFETCH(int, number);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // A file under the number's name is not read outside 1 to 25.
        for (int n : {0, 26, -1}) WriteScheme(folder, n, ColourSchemeLines(Distinct()));
        Colours = Distinct();
        ApplyColourScheme(number);
        // Colours held the same values as the planted files, so reading one of them, or leaving
        // Colours alone, would fail: a number without a usable file brings back the built-in
        // scheme.
        QVERIFY(Colours == ColourScheme());
        Colours = Distinct();
        // Of the four numbers 7 alone lies in 1 to 25, so it can be saved though it had no file to
        // read; the others are refused without a message.
        QCOMPARE(SaveColourScheme(number), number == 7);
        QVERIFY(dialogs.messages().isEmpty());
    }

    void shortAndBadFiles_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<ColourScheme>("expected");
        QTest::addColumn<QStringList>("messages");
        const ColourScheme d = Distinct();
        ColourScheme tenRead;
        QStringList ten = ColourSchemeLines(d).mid(0, 10);
        // Fields 10 and up keep the built-in values tenRead was constructed with: a short file is
        // completed from the built-in scheme and is no error.
        for (int i = 0; i < 10; ++i) tenRead.field(i) = d.field(i);
        QTest::newRow("ten lines") << ten << tenRead << QStringList();

        QStringList bad = ColourSchemeLines(d);
        bad[3] = QStringLiteral("blu");
        ColourScheme badRead = d;
        // An unreadable line costs its own field, which becomes 0, and one message; the fields
        // after it are still read.
        badRead.field(3) = SchemeColour(0);
        QTest::newRow("a word") << bad << badRead << QStringList{QStringLiteral("Errore: Dati numerici errati")};

        QStringList empty = ColourSchemeLines(d);
        empty[5] = QString();
        ColourScheme emptyRead = d;
        emptyRead.field(5) = SchemeColour(0);
        QTest::newRow("an empty line reads 0") << empty << emptyRead << QStringList();

        QStringList longer = ColourSchemeLines(d) << QStringLiteral("xyz");
        QTest::newRow("lines past 22 ignored") << longer << d << QStringList();
    }
    void shortAndBadFiles() {
        QFETCH(QStringList, lines);
        QFETCH(ColourScheme, expected);
        QFETCH(QStringList, messages);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteScheme(folder, 3, lines);
        ApplyColourScheme(3);
        for (int i = 0; i < ColourScheme::FieldCount; ++i)
            QVERIFY2(Colours.field(i) == expected.field(i), qPrintable(QString::number(i)));
        QCOMPARE(dialogs.messages(), messages);
    }

    // The prepared schemes shipped beside the program: 22 numbers each, all plain colours
    // except the two system colours of the built-in scheme.
    void shippedSchemesRead() {
        for (int n = 1; n <= 11; ++n) {
            TempProgramFolder folder;
            ScriptedDialogs dialogs;
            const QString name = ColourSchemeFileName(n);
            QVERIFY(QFile::copy(QStringLiteral(QUIB_TEST_DATA "/../../data/") + name, folder.path(name)));
            QStringList lines;
            QVERIFY(ReadLineFile(folder.path(name), lines));
            QCOMPARE(lines.size(), ColourScheme::FieldCount);
            ApplyColourScheme(n);
            QVERIFY2(dialogs.messages().isEmpty(), qPrintable(name));
            // A missing file would give the built-in scheme, so a difference from it shows that
            // the shipped file was used.
            QVERIFY(!(Colours == ColourScheme()));
        }
    }

    void unwritableSchemeIsReportedByName() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // A directory of that name makes opening the file for writing fail, with no need to change
        // permissions.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Colori05.dat")));
        QVERIFY(!SaveColourScheme(5));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Impossibile salvare il file Colori05.dat")});
    }

    void permuteChannels_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("expected");
        // From red 10, green 20, blue 30.
        QTest::newRow("0 RGB") << 0 << QColor(10, 20, 30);
        QTest::newRow("1 RBG") << 1 << QColor(10, 30, 20);
        QTest::newRow("2 BGR") << 2 << QColor(30, 20, 10);
        // The letters tell which source channel lands in red, green and blue: BRG takes red from
        // 30, green from 10 and blue from 20.
        QTest::newRow("3 BRG") << 3 << QColor(30, 10, 20);
        QTest::newRow("4 GBR") << 4 << QColor(20, 30, 10);
        QTest::newRow("5 GRB") << 5 << QColor(20, 10, 30);
    }
    void permuteChannels() {
        QFETCH(int, mode);
        QFETCH(QColor, expected);
        const qint32 c = StoredColour(QColor(10, 20, 30));
        QCOMPARE(ResolveSchemeColour(PermuteChannels(c, mode)), expected);
    }

    void permutingASystemColourGivesPlainRgb() {
        const QColor face = QGuiApplication::palette().color(QPalette::Button);
        const qint32 p = PermuteChannels(-16777201, 2);
        // Stored system colours are negative, so a result of 0 or more shows that the colour was
        // resolved before its channels were swapped. Mode 2 exchanges red and blue.
        QVERIFY(p >= 0);
        QCOMPARE(ResolveSchemeColour(p), QColor(face.blue(), face.green(), face.red()));
    }

    void jitterColour_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("lowest");
        QTest::addColumn<QColor>("highest");
        QTest::newRow("0 and 1 never move") << QColor(0, 1, 0) << QColor(0, 1, 0) << QColor(0, 1, 0);
        // 79: s = round(23.7) = 24; 78: round(23.4) = 23; 5: round(1.5) = 2; 15: round(4.5) = 4.
        QTest::newRow("79 spreads -24..+23") << QColor(79, 79, 79) << QColor(55, 55, 55) << QColor(102, 102, 102);
        QTest::newRow("78 spreads -23..+22") << QColor(78, 0, 0) << QColor(55, 0, 0) << QColor(100, 0, 0);
        QTest::newRow("halves to even") << QColor(5, 15, 2) << QColor(3, 11, 1) << QColor(6, 18, 2);
        // The spread stops growing at 24: 255 goes down to 231, not to the 179 that 30 % would
        // give, and up to 278, cut to 255.
        QTest::newRow("clamped at 255") << QColor(255, 255, 255) << QColor(231, 231, 231) << QColor(255, 255, 255);
    }
    void jitterColour() {
        QFETCH(QColor, colour);
        QFETCH(QColor, lowest);
        QFETCH(QColor, highest);
        // The source's answer, 0 to 2s - 1, has s taken off, so Lowest moves a channel by -s and
        // Highest by s - 1. That is why the upper bound is one step nearer than the lower.
        QCOMPARE(ResolveSchemeColour(JitterColour(StoredColour(colour), Lowest)), lowest);
        QCOMPARE(ResolveSchemeColour(JitterColour(StoredColour(colour), Highest)), highest);
    }

    // Red first, then green, then blue, each asking for 2s values.
    void jitterAsksRedGreenBlueInOrder() {
        QList<int> asked;
        JitterColour(StoredColour(QColor(100, 10, 2)), [&asked](int n) {
            asked << n;
            return 0;
        });
        // 100 has the full spread of 24, 10 has 3 and 2 has round(0.6) = 1, doubled to 48, 6 and
        // 2.
        QCOMPARE(asked, (QList<int>{48, 6, 2}));
        // The program's own source stays in the spread.
        for (int i = 0; i < 200; ++i) {
            const QColor c = ResolveSchemeColour(JitterColour(StoredColour(QColor(200, 79, 1))));
            QVERIFY(c.red() >= 176 && c.red() <= 223);
            QVERIFY(c.green() >= 55 && c.green() <= 102);
            QCOMPARE(c.blue(), 1);
        }
    }
};


// The moc output is included after the class because Q_OBJECT is used in a .cpp file; without it
// the test would not link.
QUIB_TEST_MAIN(TestColours)
#include "tst_colours.moc"
