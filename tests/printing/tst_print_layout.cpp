/*
 * Checks how the print layout of each document kind gets its defaults, is written as a text file
 * with one value a line, and is read back. Nearly all of it works through two globals:
 * PrintDocumentKind selects the titles, defaults and file names, and PrintLayout holds the values
 * that are saved and loaded. A test therefore sets the kind first, then fills the layout, saves or
 * writes a file, spoils the layout and loads it again. Expected values come from a fixture file,
 * from tables in the tests, or from a helper that computes defaults without disturbing the
 * globals. The last tests cover the dialog notes, kept in a separate file.
 */
#include "core/line_file.h"
#include "core/paths.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// This is both the fixture's name and the name under which kind 0 saves its L layout, so a test
// can compare the two files or put an edited copy in the program folder.
const QString GoldenName = QStringLiteral("CmetstLd.dat");

// Reads the fixture anew at each call, so a test may edit the returned lines without touching the
// others.
QStringList GoldenLines() { return SplitLines(ReadFileBytes(FixturePath(GoldenName))); }

// The defaults of a kind (PrintLayout and PrintDocumentKind are left as they were).
PrintLayoutRecord DefaultsOf(int kind) {
    // SetDefaultPrintLayout takes the kind from one global and writes its result to the other, so
    // both are saved, the kind is switched, the result is copied out, and both are put back.
    // Thanks to this a test can call the helper in the middle of a comparison with PrintLayout.
    const int savedKind = PrintDocumentKind;
    const PrintLayoutRecord savedLayout = PrintLayout;
    PrintDocumentKind = kind;
    SetDefaultPrintLayout();
    const PrintLayoutRecord defaults = PrintLayout;
    PrintDocumentKind = savedKind;
    PrintLayout = savedLayout;
    return defaults;
}

// A layout that differs from the defaults in every field.
PrintLayoutRecord Unusual() {
    PrintLayoutRecord l;
    l.LeftMarginPercent = 8;
    l.RightMarginPercent = 9;
    l.TopMarginPercent = 10;
    // A negative margin, like the negative line spacing below, makes the round trip cover the sign
    // as well.
    l.BottomMarginPercent = -3;
    l.ColumnPercents = {2, 4, 6, 8, 10, 12, 14, 16, 18};
    l.ColumnPrintFlags = {false, true, false, true, false, true, false, true, false};
    // Turns on flags 0, 3, 6 and so on. The uneven pattern shows a flag that is read from its
    // neighbour's line, which a row of equal flags would hide.
    for (std::size_t i = 0; i < l.OptionFlags.size(); ++i) l.OptionFlags[i] = i % 3 == 0;
    l.ShortDescription = false;
    l.LimitDescriptionLines = true;
    l.DescriptionMaxLines = 7;
    l.FirstPageNumber = 12;
    l.PageNumberPosition = 2;
    l.RuleThickness = 3;
    l.LabelColour = 0x123456;
    l.RuleColour = 0x654321;
    l.NegativeColour = 0x00FF00;
    l.ColourPrint = false;
    l.LineSpacingFactor = -2.25;
    l.ItemFrom = 15;
    l.ItemTo = 40;
    l.ItemRangeOn = true;
    l.PrintWorkNotes = false;
    l.SortOrder = 3;
    l.NewProgressiveNumber = true;
    l.SortAscending = false;
    l.SummaryOnNewPage = false;
    l.NotesOnNewPage = false;
    l.NotesPosition = 3;
    l.PrintDate = QStringLiteral("12/03/2024");
    l.PrintPlace = QStringLiteral("Forlì");
    // The empty middle entry must keep its own line in the file; if it were dropped, the third
    // signature would move up and every later value with it.
    l.PageSignatures = {QStringLiteral("il D.L."), QString(), QStringLiteral("l'Impresa")};
    l.EndSignatures = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    // The euro sign is not in Latin-1 while the accented letter in the place name is, so the round
    // trip needs an encoding that holds both.
    l.CustomTitles = {QStringLiteral("Perizia di variante € 1.000"),
                      QString(),
                      QString(),
                      QString(),
                      QString(),
                      QStringLiteral("sei")};
    l.FitColumnsToFont = false;
    l.PrintPageSignatures = true;
    l.PrintEndSignatures = true;
    l.PrintTitle = false;
    l.DiameterFrom = 8;
    l.DiameterTo = 26;
    l.PrintPlaceDate = true;
    l.Justified = false;
    l.HighlightColour = 0x0000AA;
    l.TotalInLire = true;
    l.LumpSumOnNewPage = true;
    l.BlankLinesAfterLumpSum = 4;
    l.CategoryLevel = 3;
    l.HighlightLumpSum = true;
    // The values are the font's name, style, size and colour, the same order as its four lines in
    // the file.
    l.DefaultFont = RecFontPrSt{QStringLiteral("Courier New"), 4, 9, 0x010203};
    l.DescriptionFont = RecFontPrSt{QStringLiteral("Times New Roman"), 2, 11, 0x000080};
    l.TitleFont = RecFontPrSt{QStringLiteral("Arial"), 1, 18, 0xFF00FF};
    return l;
}

}  // namespace

// Many tests address the file by line position, so adding, removing or moving a line of the format
// means changing the fixture and the indices here together. Most indices count from 0, but the
// faulty-line table counts from 1.
class TestPrintLayout : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    void kindsHaveTheirCodesTitlesAndFiles_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("layoutL");
        QTest::addColumn<QString>("notesD");
        // A file name is the four-letter code, then "st", the target letter, "d" for a layout or
        // "a" for notes, and ".dat". Code Qcon with target L thus gives QconstLd.dat, and its
        // notes for target D are QconstDa.dat.
        const auto row = [](const char* name, int kind, const char* code, const char* title,
                            const char* layoutL, const char* notesD) {
            QTest::newRow(name) << kind << QString::fromLatin1(code) << QString::fromLatin1(title)
                                << QString::fromLatin1(layoutL) << QString::fromLatin1(notesD);
        };
        row("bill", 0, "Cmet", "Computo Metrico Estimativo", "CmetstLd.dat", "CmetstDa.dat");
        row("estimate", 3, "CmSL", "Stima dei Lavori", "CmSLstLd.dat", "CmSLstDa.dat");
        row("comparison", 8, "Qcon", "Quadro Comparativo", "QconstLd.dat", "QconstDa.dat");
        row("book", 30, "Lmis", "Libretto delle Misure", "LmisstLd.dat", "LmisstDa.dat");
        row("sal", 31, "Dsal", "DEFAULT (lo crea il programma)", "DsalstLd.dat", "DsalstDa.dat");
        row("certificate", 32, "Cpag", "Certificato di Pagamento", "CpagstLd.dat", "CpagstDa.dat");
        row("register", 33, "Rcon", "Registro di Contabilita'", "RconstLd.dat", "RconstDa.dat");
        // Kind 35 has a title of its own but the code of the bill, so it shares the bill's files.
        // The cover, unknown and negative kinds fall back to the same code with an empty title.
        row("sheets", 35, "Cmet", "Fogli da vidimare", "CmetstLd.dat", "CmetstDa.dat");
        row("recap book", 36, "Rxil", "Riepilogo per Corpi d'opera", "RxilstLd.dat", "RxilstDa.dat");
        row("rebar", 45, "Lfer", "Libretto dei Ferri", "LferstLd.dat", "LferstDa.dat");
        row("cover", 46, "Cmet", "", "CmetstLd.dat", "CmetstDa.dat");
        row("unknown", 99, "Cmet", "", "CmetstLd.dat", "CmetstDa.dat");
        row("negative", -1, "Cmet", "", "CmetstLd.dat", "CmetstDa.dat");
    }
    void kindsHaveTheirCodesTitlesAndFiles() {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, layoutL);
        QFETCH(QString, notesD);
        TempProgramFolder folder;
        // The kind must be set before the calls below, since none of them takes it as an argument.
        PrintDocumentKind = kind;
        QCOMPARE(GetPrintKindCode(), code);
        QCOMPARE(GetPrintKindTitle(), title);
        // Four letters of code, two of "st" and one for the target make seven.
        QCOMPARE(BuildPrintFilePrefix(LayoutTarget::L).size(), 7);
        QCOMPARE(PrintLayoutFilePath(LayoutTarget::L), folder.path(layoutL));
        QCOMPARE(PrintNotesFilePath(LayoutTarget::D), folder.path(notesD));
        // GetPrintTitle reads the title kept in the layout, so the defaults of this kind have to
        // be filled in first.
        SetDefaultPrintLayout();
        QCOMPARE(GetPrintTitle(), title);
    }

    // The two "off" columns list only the indices expected to be off; every other flag must be on.
    // The signature lists may be shorter than the arrays they describe, and the slots they leave
    // out must be empty.
    void kindDefaults_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<QList<int>>("optionsOff");
        QTest::addColumn<QList<int>>("columnsOff");
        QTest::addColumn<QStringList>("pageSignatures");
        QTest::addColumn<QStringList>("endSignatures");
        const QString dl = QStringLiteral("il Direttore dei Lavori");
        const QString tecnico = QStringLiteral("il Tecnico");
        const QString impresa = QStringLiteral("l'Impresa");
        QTest::newRow("0") << 0 << QList<int>{3, 14, 6, 7, 7, 7, 8, 9, 12} << QList<int>{0, 1, 7, 8, 11}
                           << QList<int>{} << QStringList{} << QStringList{tecnico};
        // Kinds 2, 46 and -7 expect the same values as kind 0, which shows that a kind with no
        // special defaults, even a negative one, gets the common ones.
        QTest::newRow("2") << 2 << QList<int>{3, 14, 6, 7, 7, 7, 8, 9, 12} << QList<int>{0, 1, 7, 8, 11}
                           << QList<int>{} << QStringList{} << QStringList{tecnico};
        QTest::newRow("46") << 46 << QList<int>{3, 14, 6, 7, 7, 7, 8, 9, 12} << QList<int>{0, 1, 7, 8, 11}
                            << QList<int>{} << QStringList{} << QStringList{tecnico};
        QTest::newRow("-7") << -7 << QList<int>{3, 14, 6, 7, 7, 7, 8, 9, 12} << QList<int>{0, 1, 7, 8, 11}
                            << QList<int>{} << QStringList{} << QStringList{tecnico};
        QTest::newRow("5") << 5 << QList<int>{3, 6, 11, 1, 1, 1, 1, 1, 1} << QList<int>{5, 6} << QList<int>{}
                           << QStringList{} << QStringList{};
        QTest::newRow("7") << 7 << QList<int>{13, 26, 13, 1, 1, 1, 1, 1, 1} << QList<int>{} << QList<int>{}
                           << QStringList{} << QStringList{impresa};
        QTest::newRow("8") << 8 << QList<int>{3, 9, 9, 9, 9, 12, 12, 12, 12} << QList<int>{} << QList<int>{}
                           << QStringList{} << QStringList{};
        QTest::newRow("10") << 10 << QList<int>{5, 5, 1, 1, 1, 1, 1, 9, 13} << QList<int>{} << QList<int>{}
                            << QStringList{} << QStringList{};
        QTest::newRow("38") << 38 << QList<int>{5, 5, 1, 1, 1, 1, 1, 9, 13} << QList<int>{} << QList<int>{}
                            << QStringList{} << QStringList{};
        QTest::newRow("30") << 30 << QList<int>{3, 5, 10, 6, 7, 7, 7, 9, 3} << QList<int>{0, 5, 6}
                            << QList<int>{8} << QStringList{dl, QStringLiteral("l'Appaltatore")}
                            << QStringList{dl, QStringLiteral("l'Appaltatore")};
        QTest::newRow("31") << 31 << QList<int>{4, 7, 1, 9, 11, 13, 1, 1, 1} << QList<int>{5, 6}
                            << QList<int>{5, 6, 7, 8} << QStringList{} << QStringList{dl, impresa};
        QTest::newRow("32") << 32 << QList<int>{5, 11, 12, 3, 13, 13, 1, 1, 1} << QList<int>{} << QList<int>{}
                            << QStringList{} << QStringList{};
        QTest::newRow("33") << 33 << QList<int>{3, 5, 10, 3, 4, 8, 10, 13, 13} << QList<int>{5, 6}
                            << QList<int>{} << QStringList{dl, impresa}
                            << QStringList{dl, QStringLiteral("l'Amministrazione")};
        // Kind 34 keeps "Riporto" (6) on: the summary ends on its "Totale".
        QTest::newRow("34") << 34 << QList<int>{4, 7, 1, 5, 8, 11, 13, 1, 1} << QList<int>{5}
                            << QList<int>{6, 7, 8} << QStringList{} << QStringList{tecnico};
        QTest::newRow("45") << 45 << QList<int>{4, 3, 6, 7, 6, 9, 9, 3, 1} << QList<int>{} << QList<int>{}
                            << QStringList{} << QStringList{};
    }
    void kindDefaults() {
        QFETCH(int, kind);
        QFETCH(QList<int>, percents);
        QFETCH(QList<int>, optionsOff);
        QFETCH(QList<int>, columnsOff);
        QFETCH(QStringList, pageSignatures);
        QFETCH(QStringList, endSignatures);
        const PrintLayoutRecord l = DefaultsOf(kind);
        for (std::size_t i = 0; i < 9; ++i) QCOMPARE(l.ColumnPercents[i], percents[qsizetype(i)]);
        // A flag must be on unless its index is listed. For kind 31, options 5 and 6 must be off
        // and the other eighteen on, so a flag turned off by mistake fails as surely as one left
        // on.
        for (int i = 0; i < 20; ++i) QCOMPARE(l.OptionFlags[std::size_t(i)], !optionsOff.contains(i));
        for (int i = 0; i < 9; ++i) QCOMPARE(l.ColumnPrintFlags[std::size_t(i)], !columnsOff.contains(i));
        // Slots past the end of the list must be empty. Kind 0 lists one end signature, so slot 0
        // holds "il Tecnico" and slots 1 to 5 hold nothing.
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(l.PageSignatures[i],
                     qsizetype(i) < pageSignatures.size() ? pageSignatures[qsizetype(i)] : QString());
        for (std::size_t i = 0; i < 6; ++i)
            QCOMPARE(l.EndSignatures[i],
                     qsizetype(i) < endSignatures.size() ? endSignatures[qsizetype(i)] : QString());
        // The fields no kind changes keep their common defaults.
        QCOMPARE(l.LineSpacingFactor, 1.1);
        QCOMPARE(l.TitleFont, (RecFontPrSt{QStringLiteral("Times New Roman"), 3, 14, 0x800000}));
        QCOMPARE(l.PageNumberPosition, kind == 32 ? 0 : 1);
        QCOMPARE(l.SortOrder, kind == 4 || kind == 5 ? 2 : 0);
        // The remainder in C++ keeps the sign of the kind, so 6 is added and the remainder taken
        // again. Kind -7 gives -1, then 5, then slot 5; kind 45 gives 3, then 9, then slot 3. The
        // other five slots must be empty.
        const int slot = ((kind % 6) + 6) % 6;
        for (int i = 0; i < 6; ++i)
            QCOMPARE(l.CustomTitles[std::size_t(i)], i == slot ? PrintKindTitleOf(kind) : QString());
    }

    // The golden file is written from the file's table, independently of the writer.
    void kind0DefaultsAreTheGoldenFile() {
        // No kind is set here, so the first half depends on the one that init() leaves.
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetDefaultPrintLayout();
        QVERIFY(SavePrintLayout(LayoutTarget::L));
        // The comparison is byte by byte, so the encoding, the line ends and the end of the last
        // line count as much as the values.
        QCOMPARE(ReadFileBytes(folder.path(GoldenName)), ReadFileBytes(FixturePath(GoldenName)));
        QCOMPARE(PrintLayoutLines().size(), PrintLayoutLineCount);

        // And it reads back to the defaults, for kinds 35 and 99 too, which share the file.
        for (int kind : {0, 35, 99}) {
            PrintDocumentKind = kind;
            // Filled with other values first, so that a match can only come from the load and not
            // from what was there before.
            PrintLayout = Unusual();
            QVERIFY(LoadPrintLayout(LayoutTarget::L));
            // The values in the file win over the kind's own defaults: kind 35 would put its title
            // in slot 5 (35 % 6), yet after the load it has the bill's title in slot 0 and nothing
            // in slot 5.
            QVERIFY(PrintLayout == DefaultsOf(0));
        }

        // A file saved when the code column had 5 % keeps its 5 %: only the defaults changed.
        QStringList older = GoldenLines();
        // Four margins come first, so index 5 is the second column width. The check makes sure the
        // right line is about to be replaced.
        QCOMPARE(older[5], QStringLiteral("14"));
        older[5] = QStringLiteral("5");
        QVERIFY(WriteLineFile(folder.path(GoldenName), older));
        PrintDocumentKind = 0;
        QVERIFY(LoadPrintLayout(LayoutTarget::L));
        QCOMPARE(PrintLayout.ColumnPercents, (std::array<std::int32_t, 9>{3, 5, 6, 7, 7, 7, 8, 9, 12}));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void everyFieldSurvivesSaveAndLoad() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PrintDocumentKind = 33;
        PrintLayout = Unusual();
        QVERIFY(SavePrintLayout(LayoutTarget::D));
        QVERIFY(QFileInfo::exists(folder.path(QStringLiteral("RconstDd.dat"))));
        // Overwrites the layout between save and load; otherwise the comparison would pass even if
        // the load did nothing.
        SetDefaultPrintLayout();
        QVERIFY(LoadPrintLayout(LayoutTarget::D));
        QVERIFY(PrintLayout == Unusual());
        // The L file of the kind is another file: it is missing, so the defaults stand.
        QVERIFY(!LoadPrintLayout(LayoutTarget::L));
        // A load that finds no file returns false but still replaces the layout, here the unusual
        // values just read, with the defaults of the kind. A missing file is a normal case and
        // raises no message.
        QVERIFY(PrintLayout == DefaultsOf(33));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void textsAreCleanedPlaceIncluded() {
        TempProgramFolder folder;
        PrintLayout.PrintPlace = QStringLiteral("  Roma\r\n");
        PrintLayout.PrintDate = QStringLiteral("\t01/02/2024 ");
        PrintLayout.EndSignatures[2] = QStringLiteral("il\nCollaudatore");
        PrintLayout.TitleFont.Cart = QStringLiteral(" Arial\x01");
        // The line break is removed and no space takes its place, hence "Titolosu" below. Each
        // value has one line, so a break left inside a text would push all later values down.
        SetPrintTitle(QStringLiteral("Titolo\r\nsu due righe"));
        const QStringList lines = PrintLayoutLines();
        QCOMPARE(lines.size(), PrintLayoutLineCount);
        // The date and place are at 64 and 65, three page signatures follow from 66, six end
        // signatures from 69 and six titles from 75. The third end signature is therefore at 69 +
        // 2 = 71.
        QCOMPARE(lines[64], QStringLiteral("01/02/2024"));
        QCOMPARE(lines[65], QStringLiteral("Roma"));
        QCOMPARE(lines[71], QStringLiteral("ilCollaudatore"));
        QCOMPARE(lines[75], QStringLiteral("Titolosu due righe"));
        QCOMPARE(lines[103], QStringLiteral("Arial"));
    }

    // One value a line: a line that does not read keeps its default and shifts nothing.
    void faultyLinesKeepTheirDefaults_data() {
        QTest::addColumn<int>("line");  // 1-based
        QTest::addColumn<QString>("text");
        QTest::newRow("empty margin") << 2 << QString();
        QTest::newRow("word for a width") << 7 << QStringLiteral("sei");
        QTest::newRow("two numbers") << 9 << QStringLiteral("7 7");
        QTest::newRow("decimal comma") << 45 << QStringLiteral("100,5");
        // The largest 32-bit signed value is 2147483647, so this number must be refused rather
        // than cut down to fit.
        QTest::newRow("beyond int32") << 55 << QStringLiteral("99999999999");
        QTest::newRow("flag word") << 52 << QStringLiteral("vero");
        QTest::newRow("spacing not a number") << 53 << QStringLiteral("1,1");
        // This is beyond the range of a double. Like "nan" below, it must not reach the layout as
        // a spacing, even though a number parser may accept such text.
        QTest::newRow("spacing infinite") << 53 << QStringLiteral("1E999");
        QTest::newRow("spacing nan") << 53 << QStringLiteral("nan");
        QTest::newRow("font size") << 98 << QStringLiteral("dieci");
    }
    void faultyLinesKeepTheirDefaults() {
        QFETCH(int, line);
        QFETCH(QString, text);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PrintDocumentKind = 30;
        // Every value but the faulty one differs from the defaults of kind 30.
        PrintLayout = Unusual();
        QStringList lines = PrintLayoutLines();
        // The table counts lines from 1 and the list from 0.
        lines[line - 1] = text;
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("LmisstLd.dat")), lines));
        // A faulty value does not make the load fail; the result is still true and no message is
        // shown.
        QVERIFY(LoadPrintLayout(LayoutTarget::L));
        PrintLayoutRecord expected = Unusual();
        const PrintLayoutRecord defaults = DefaultsOf(30);
        switch (line) {
        case 2: expected.RightMarginPercent = defaults.RightMarginPercent; break;
        case 7: expected.ColumnPercents[2] = defaults.ColumnPercents[2]; break;
        case 9: expected.ColumnPercents[4] = defaults.ColumnPercents[4]; break;
        case 45: expected.DescriptionMaxLines = defaults.DescriptionMaxLines; break;
        case 52: expected.ColourPrint = defaults.ColourPrint; break;
        case 53: expected.LineSpacingFactor = defaults.LineSpacingFactor; break;
        case 55: expected.ItemTo = defaults.ItemTo; break;
        case 98: expected.DefaultFont.Size = defaults.DefaultFont.Size; break;
        }
        // Comparing the whole record also proves that the lines after the faulty one still reached
        // their own fields.
        QVERIFY(PrintLayout == expected);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void aShortFileKeepsTheDefaultsOfWhatItLacks_data() {
        QTest::addColumn<int>("lineCount");
        // A file without lines still counts as loaded and gives all the defaults, while a missing
        // file makes the load return false.
        QTest::newRow("nothing") << 0;
        QTest::newRow("margins only") << 4;
        QTest::newRow("up to the notes position") << 64;
        QTest::newRow("up to the titles") << 81;
        // The default font starts at index 95, so 97 lines hold its name and style but not its
        // size and colour. Each missing part falls back alone, not the font as a whole.
        QTest::newRow("half a default font") << 97;
        QTest::newRow("all but the title font") << 103;
        QTest::newRow("all but its colour") << 106;
    }
    void aShortFileKeepsTheDefaultsOfWhatItLacks() {
        QFETCH(int, lineCount);
        TempProgramFolder folder;
        PrintDocumentKind = 6;
        PrintLayout = Unusual();
        const QStringList all = PrintLayoutLines();
        QVERIFY(
            WriteFileBytes(folder.path(QStringLiteral("LcatstDd.dat")), JoinLines(all.mid(0, lineCount))));
        QVERIFY(LoadPrintLayout(LayoutTarget::D));
        const PrintLayoutRecord defaults = DefaultsOf(6);
        // Compared line by line: the lines the file holds, the defaults of the others.
        const QStringList got = PrintLayoutLines();
        // PrintLayoutLines works on the global layout, so the loaded lines had to be taken before
        // the defaults replace it here.
        PrintLayout = defaults;
        const QStringList defaultLines = PrintLayoutLines();
        for (int i = 0; i < PrintLayoutLineCount; ++i) {
            if (i == 57) continue;  // reserved
            QCOMPARE(got[i], i < lineCount ? all[i] : defaultLines[i]);
        }
    }

    void aBlankFontNameMeansTheDefaultFont() {
        TempProgramFolder folder;
        QStringList lines = GoldenLines();
        // With a blank name the other three lines of the font are ignored too: style 2, size 12
        // and colour 255 must all disappear.
        lines[95] = QStringLiteral("   ");  // default font: blank name, italic 12 red
        lines[96] = QStringLiteral("2");
        lines[97] = QStringLiteral("12");
        lines[98] = QStringLiteral("255");
        lines[103] = QString();  // title font: empty name
        QVERIFY(WriteLineFile(folder.path(GoldenName), lines));
        QVERIFY(LoadPrintLayout(LayoutTarget::L));
        // The fallback is plain black Arial 10 for both fonts. The title font does not return to
        // its usual Times New Roman 14, which is its default only when its lines are missing.
        const RecFontPrSt arial{QStringLiteral("Arial"), 0, 10, 0};
        QCOMPARE(PrintLayout.DefaultFont, arial);
        // The description font lies between the two blanked fonts in the file and must come
        // through unchanged.
        QCOMPARE(PrintLayout.DescriptionFont, (RecFontPrSt{QStringLiteral("Arial"), 1, 10, 0x000080}));
        QCOMPARE(PrintLayout.TitleFont, arial);
    }

    void linesEndingInLfAloneReadAlike() {
        TempProgramFolder folder;
        QByteArray bytes = ReadFileBytes(FixturePath(GoldenName));
        bytes.replace("\r\n", "\n");
        // Changes one value as well, so that the test fails if the load gives up on the file and
        // leaves the defaults standing.
        bytes.replace("999999999", "123");
        QVERIFY(WriteFileBytes(folder.path(GoldenName), bytes));
        QVERIFY(LoadPrintLayout(LayoutTarget::L));
        PrintLayoutRecord expected = DefaultsOf(0);
        expected.ItemTo = 123;
        QVERIFY(PrintLayout == expected);
    }

    // Kinds 0, 6, 30 and 36 all keep their title in slot 0, each in its own file.
    void aTitleStaysWithItsKind() {
        TempProgramFolder folder;
        // All four are multiples of 6 and so share slot 0. If they also shared a file, each save
        // would overwrite the title before it and only the last would come back.
        for (int kind : {0, 6, 30, 36}) {
            PrintDocumentKind = kind;
            SetDefaultPrintLayout();
            SetPrintTitle(QStringLiteral("Titolo %1").arg(kind));
            QCOMPARE(PrintLayout.CustomTitles[0], QStringLiteral("Titolo %1").arg(kind));
            QVERIFY(SavePrintLayout(LayoutTarget::D));
        }
        for (int kind : {0, 6, 30, 36}) {
            PrintDocumentKind = kind;
            QVERIFY(LoadPrintLayout(LayoutTarget::D));
            QCOMPARE(GetPrintTitle(), QStringLiteral("Titolo %1").arg(kind));
        }
        // Slot of a negative kind: counted from the other end, never outside the six.
        PrintDocumentKind = -1;
        // -1 % 6 is -1, and adding 6 gives slot 5. Used directly, the negative remainder would
        // index before the start of the array.
        SetPrintTitle(QStringLiteral("meno uno"));
        QCOMPARE(PrintLayout.CustomTitles[5], QStringLiteral("meno uno"));
    }

    void itemRangeIsKeptWhenOff() {
        TempProgramFolder folder;
        // Switching the range off must not clear its limits, so that they are still there when it
        // is switched on again.
        PrintLayout.ItemRangeOn = false;
        PrintLayout.ItemFrom = 12;
        PrintLayout.ItemTo = 34;
        PrintLayout.CategoryLevel = 3;
        QVERIFY(SavePrintLayout(LayoutTarget::L));
        // Clears the values from memory, so the numbers checked below must come from the file.
        SetDefaultPrintLayout();
        QVERIFY(LoadPrintLayout(LayoutTarget::L));
        QCOMPARE(PrintLayout.ItemFrom, 12);
        QCOMPARE(PrintLayout.ItemTo, 34);
        QCOMPARE(PrintLayout.CategoryLevel, 3);
    }

    void columnWidthsUnpackModulo101() {
        // Each width becomes its remainder after division by 101: 205 = 2 x 101 + 3 gives 3, while
        // 101, 202 and 303 give 0. Since 100 stays 100, widths from 0 to 100 pass through
        // unchanged.
        PrintLayout.ColumnPercents = {205, 101, 100, 0, 7, 303, 202, 12, 99};
        UnpackColumnWidths();
        QCOMPARE(PrintLayout.ColumnPercents, (std::array<std::int32_t, 9>{3, 0, 100, 0, 7, 0, 0, 12, 99}));
    }

    void aFailedSaveIsReportedAndLeavesTheOldFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // An ordinary file takes the name that the next line uses as a folder, so nothing can be
        // created below it and both saves must fail.
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("plain")), "x"));
        ProgramFolder = folder.path(QStringLiteral("plain/"));  // a folder that cannot exist
        QVERIFY(!SavePrintLayout(LayoutTarget::D));
        QVERIFY(!SaveDialogNotes(LayoutTarget::D, {QStringLiteral("nota")}));
        // Each failed save shows one message of its own, in the order of the calls; the checks
        // below rely on that order.
        QCOMPARE(dialogs.shown.size(), 2);
        // Only the start of the message is compared, up to and including the full path, so text
        // may follow it.
        QVERIFY(dialogs.messages()[0].startsWith(QStringLiteral("Errore: Impossibile salvare il file ") +
                                                 folder.path(QStringLiteral("plain/CmetstDd.dat"))));
        QVERIFY(dialogs.messages()[1].startsWith(QStringLiteral("Errore: Impossibile salvare il file ") +
                                                 folder.path(QStringLiteral("plain/CmetstDa.dat"))));
    }

    void notesAreCleanedAndBlankNotesEraseTheFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PrintDocumentKind = 45;
        const QString path = folder.path(QStringLiteral("LferstLa.dat"));
        QVERIFY(LoadDialogNotes(LayoutTarget::L).isEmpty());  // no file: no notes

        QVERIFY(SaveDialogNotes(LayoutTarget::L, {QStringLiteral("  Nota sul ferro Ø 12 \t"), QString(),
                                                  QStringLiteral("fine\x07")}));
        // Spaces and tabs at the ends and the control character are gone, but the empty note
        // between the others keeps its line. The letter Ø takes the single byte D8, not the two of
        // UTF-8, and the last line ends in CR LF too.
        QCOMPARE(ReadFileBytes(path), QByteArray("Nota sul ferro \xD8 12\r\n\r\nfine\r\n"));
        QCOMPARE(LoadDialogNotes(LayoutTarget::L),
                 (QStringList{QStringLiteral("Nota sul ferro Ø 12"), QString(), QStringLiteral("fine")}));
        // The D notes have their own file, so saving the L notes must not make any appear here.
        QVERIFY(LoadDialogNotes(LayoutTarget::D).isEmpty());

        // Notes that are blank after cleaning count as no notes: the file is removed instead of
        // being written with empty lines, and the call still succeeds.
        QVERIFY(SaveDialogNotes(LayoutTarget::L, {QStringLiteral("   "), QStringLiteral("\t")}));
        QVERIFY(!QFileInfo::exists(path));
        // The file is already gone at this point, so erasing notes that do not exist must also
        // return true and stay silent.
        QVERIFY(SaveDialogNotes(LayoutTarget::L, {}));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(dialogs.shown.isEmpty());
    }
};

// Fonts are kept here as names and numbers and no test opens a window, so a main without a GUI is
// enough.
QUIB_TEST_GUILESS_MAIN(TestPrintLayout)
#include "tst_print_layout.moc"
