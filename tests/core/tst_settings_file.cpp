/*
 * Checks how the global Settings are read from quibpsys.dat, corrected, and written back, and what
 * the user is told when the file is faulty. A typical test puts a file in a temporary program
 * folder, loads it, and compares single fields, or the text lines made from Settings, with the
 * expected values. Two fixtures anchor this: one holds the defaults, the other has values that
 * differ from them. The file is positional, so tests refer to settings by 1-based line number
 * while list indexes are one lower. ScriptedDialogs collects the messages, so a test can also
 * prove that nothing was said.
 */
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "pricelists/price_list_params.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>

#include <limits>

using namespace quib;
using namespace quib::test;

namespace {

// The default-constructed settings as file lines (with the backup folders they end up with).
QStringList DefaultLines() {
    // SystemSettingsLines works on the global Settings, so the defaults have to be put there for
    // the call. The caller's values are put back afterwards, because tests go on checking Settings
    // after calling this.
    const SystemSettings saved = Settings;
    Settings = SystemSettings();
    const QStringList lines = SystemSettingsLines();
    Settings = saved;
    return lines;
}

// The golden file of the defaults with line n (1-based) replaced.
QByteArray DefaultsWithLine(int n, const QString& text) {
    // n must name a line the fixture already has, since indexing does not lengthen the list. The
    // other lines stay as in the golden file, so a test sees the effect of a single changed line.
    QStringList lines = SplitLines(ReadFileBytes(FixturePath(QStringLiteral("quibpsys_defaults.dat"))));
    lines[n - 1] = text;
    return JoinLines(lines);
}

}  // namespace

// Qt Test runs the private slots one after another, and a slot whose name ends in _data supplies
// the rows for the slot without that ending. Settings is shared by them all, so each test sets up
// its own TempProgramFolder before it loads or changes anything.
class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void defaultsOfTheStructAreThoseOfTheFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // These values differ from the defaults on purpose: if the load merely left Settings alone
        // when the file is missing, the comparison below would fail.
        Settings.RoundBillAmounts = 3;
        Settings.GridFontName = QStringLiteral("Arial");
        Settings.UserHeaderLines[2] = QStringLiteral("x");
        LoadSystemSettings();  // no file: the defaults
        QCOMPARE(SystemSettingsLines(), DefaultLines());
        // The shift is derived as 3 minus GridCellLeftMargin, and with the default margin of 0 it
        // is 3.
        QCOMPARE(Settings.GridCellLeftShift, 3);
        QCOMPARE(Settings.PrintArticleCodeInUse, 1);
        QCOMPARE(Settings.BackupFolders[2], QStringLiteral(".Salva3"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // SetSystemSettingsDefaults alone does less than a load. It resets RoundHours from 12 to 10,
    // but keeps Reserved28 and leaves the backup folder names empty; names such as .Salva3 are
    // there only after LoadSystemSettings.
    void defaultsDoNotTouchTheReservedReal() {
        TempProgramFolder folder;
        Settings.Reserved28 = 4.5;
        Settings.RoundHours = 12;
        SetSystemSettingsDefaults();
        QCOMPARE(Settings.Reserved28, 4.5);
        QCOMPARE(Settings.RoundHours, 10);
        QVERIFY(Settings.BackupFolders[0].isEmpty());
    }

    void savingTheDefaultsWritesTheGoldenFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Nothing is loaded or set before this save, so the test relies on Settings being at the
        // defaults when it starts, whatever an earlier test left there.
        QVERIFY(SaveSystemSettings());
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("quibpsys.dat"))),
                 ReadFileBytes(FixturePath(QStringLiteral("quibpsys_defaults.dat"))));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void theGoldenFileReadsBackToTheDefaults() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("quibpsys_full.dat")),
                            folder.path(QStringLiteral("quibpsys.dat"))));
        LoadSystemSettings();
        // Proves that the full fixture really moved Settings away from the defaults. Without this,
        // the second load could do nothing and the test would still pass.
        QVERIFY(SystemSettingsLines() != DefaultLines());
        // QFile::copy refuses to overwrite an existing file, so the first fixture has to go before
        // the second takes its name.
        QFile::remove(folder.path(QStringLiteral("quibpsys.dat")));
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("quibpsys_defaults.dat")),
                            folder.path(QStringLiteral("quibpsys.dat"))));
        LoadSystemSettings();
        QCOMPARE(SystemSettingsLines(), DefaultLines());
        QCOMPARE(Settings.PdfScaleFactor, 1.332);
        QCOMPARE(Settings.GridFontName, QStringLiteral("MS Sans Serif"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Every line holds a value other than its default (accented texts, negative numbers,
    // thousands in reals): what is read is written back byte for byte.
    void everyLineRoundTrips() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QByteArray fixture = ReadFileBytes(FixturePath(QStringLiteral("quibpsys_full.dat")));
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("quibpsys.dat")), fixture));
        LoadSystemSettings();
        QVERIFY(dialogs.shown.isEmpty());

        const SystemSettings& s = Settings;
        QCOMPARE(s.RoundBillQuantities, 1004);
        QCOMPARE(s.RoundBookQuantities, -6);
        QCOMPARE(s.PrintArticleCode, 1013);
        QCOMPARE(s.PrintArticleCodeInUse, 1013);
        QCOMPARE(s.FourDigitYears, false);
        QCOMPARE(s.ShowFilePath, true);
        QCOMPARE(s.Reserved28, 1028.225);
        QCOMPARE(s.InitAccountingForPublicBodies, true);
        QCOMPARE(s.GridFontName, QStringLiteral("Riga 36: città, perché più €"));
        QCOMPARE(s.BackupEnabled, false);
        QCOMPARE(s.BackupFolderOn[2], false);
        QCOMPARE(s.BackupDays[0], 54);
        QCOMPARE(s.BackupDays[2], 1056);
        QCOMPARE(s.BackupFolders[0], QStringLiteral("Riga 57: città, perché più €"));
        QCOMPARE(s.GridCellLeftMargin, 61);
        // Not a line of its own but computed from the margin just read: 3 - 61 = -58.
        QCOMPARE(s.GridCellLeftShift, 3 - 61);
        QCOMPARE(s.PrinterFontDelta, -3);
        QCOMPARE(s.BackupHour, 18);
        QCOMPARE(s.MaxDescriptionChars, 45);
        QCOMPARE(s.AllJobsInWorkingFolder, false);
        QCOMPARE(s.PdfScaleFactor, 2.5);
        QCOMPARE(s.UserHeaderLines[0], QStringLiteral("Riga 69: città, perché più €"));
        QCOMPARE(s.UserHeaderLines[7], QStringLiteral("Riga 76: città, perché più €"));

        // Settings is reset below before the second load, so the first result is kept here for
        // comparison. The reset makes sure that the values come from the saved file and not from
        // memory.
        const SystemSettings read = Settings;
        QVERIFY(SaveSystemSettings());
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("quibpsys.dat"))), fixture);
        Settings = SystemSettings();
        LoadSystemSettings();
        QCOMPARE(SystemSettingsLines(), SplitLines(fixture));
        QCOMPARE(Settings.UserHeaderLines, read.UserHeaderLines);
    }

    void textsAreCleanedWhenWritten() {
        TempProgramFolder folder;
        // The outer blanks, the inner tab and the line break must all go, giving "C:\Lavori". A
        // line break left inside a value would push every later setting down one line when the
        // file is read again.
        Settings.WorkingFolder = QStringLiteral("  C:\\La\tvori \r\n");
        QVERIFY(SaveSystemSettings());
        LoadSystemSettings();
        QCOMPARE(Settings.WorkingFolder, QStringLiteral("C:\\Lavori"));
    }

    // A file the program never writes: named, and every setting keeps its default (read as
    // empty lines they would be zeros: rounding to units, backups every 0 days).
    void anEmptyFileIsNamedAndGivesTheDefaults() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("quibpsys.dat")), QByteArray()));
        // A value other than the default, so that the load has to replace it and can't pass by
        // leaving Settings untouched.
        Settings.RoundBillAmounts = 3;
        LoadSystemSettings();
        QCOMPARE(SystemSettingsLines(), DefaultLines());
        QCOMPARE(Settings.BackupFolders[0], QStringLiteral(".Salva1"));
        QCOMPARE(Settings.GridCellLeftShift, 3);
        // An empty file has its own message, different from the one for a file that is cut short,
        // and it gives the full path with native separators.
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("Il file ") +
                                       QDir::toNativeSeparators(folder.path(QStringLiteral("quibpsys.dat"))) +
                                       QStringLiteral(" è vuoto. I dati mancanti hanno i valori predefiniti."))});
    }

    // A file cut short keeps what it still holds, names itself once however often it is read,
    // and what it lost takes the defaults, not zeros.
    void aCutFileIsNamedOnceAndLacksOnlyWhatItLost_data() {
        QTest::addColumn<int>("keep");     // whole lines kept of the 76 of quibpsys_full.dat
        QTest::addColumn<QByteArray>("tail");  // bytes after them
        QTest::addColumn<int>("named");    // the line the message says it ends at; -1: none
        QTest::newRow("at a line boundary") << 40 << QByteArray() << 40;
        QTest::newRow("inside a line") << 53 << QByteArray("5") << 53;
        QTest::newRow("last break missing") << 75 << QByteArray("Riga 76") << 75;
        QTest::newRow("among the firm lines") << 70 << QByteArray() << 70;
        QTest::newRow("the older layout is whole") << 68 << QByteArray() << -1;
        QTest::newRow("the whole file") << 76 << QByteArray() << -1;
    }
    void aCutFileIsNamedOnceAndLacksOnlyWhatItLost() {
        QFETCH(int, keep);
        QFETCH(QByteArray, tail);
        QFETCH(int, named);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QStringList full = SplitLines(ReadFileBytes(FixturePath(QStringLiteral("quibpsys_full.dat"))));
        // The loop below and the row values count on 76 lines, so a fixture of another length must
        // stop the test here.
        QCOMPARE(full.size(), 76);
        const QString path = folder.path(QStringLiteral("quibpsys.dat"));
        // The kept lines end with a line break, so the tail starts a new line instead of
        // lengthening the last kept one.
        QVERIFY(WriteFileBytes(path, JoinLines(full.mid(0, keep)) + tail));
        LoadSystemSettings();
        const QStringList expected = DefaultLines();
        // Still the loaded values: DefaultLines swaps the defaults in and out of Settings before
        // it returns.
        QStringList read = SystemSettingsLines();
        for (int i = 0; i < 76; ++i) {
            // Lines 57-59 (backup folders) are filled after reading; lines 64 and 68 corrected.
            const QString want = i < keep ? full.at(i) : expected.at(i);
            QVERIFY2(read.at(i) == want, qPrintable(QStringLiteral("riga %1: %2").arg(i + 1).arg(read.at(i))));
        }
        // Only the row that keeps 40 lines gets here. It checks the fields themselves, where a
        // missing line read as empty would have given 0 or false.
        if (keep < 43) {  // lines 43, 54 and 68 lost
            QCOMPARE(Settings.BackupDays[0], 7);
            QCOMPARE(Settings.BackupConfirm, true);
            QCOMPARE(Settings.PdfScaleFactor, 1.332);
        }
        const QStringList message =
            named < 0 ? QStringList()
                      : QStringList{ErrorText(QStringLiteral("Il file ") + QDir::toNativeSeparators(path) +
                                              QStringLiteral(" è incompleto: termina alla riga %1. I dati "
                                                             "mancanti hanno i valori predefiniti.")
                                                  .arg(named))};
        QCOMPARE(dialogs.messages(), message);
        // Read again (the settings window, the backup window): not said again.
        LoadSystemSettings();
        // The recorded messages add up, so finding the same list after a second load means that
        // nothing was added.
        QCOMPARE(dialogs.messages(), message);
        // Once saved the file is whole, and silent.
        QVERIFY(SaveSystemSettings());
        // Messages stay recorded until cleared, so the earlier warning has to go before silence
        // can be checked.
        dialogs.clear();
        LoadSystemSettings();
        QVERIFY(dialogs.shown.isEmpty());
        // Saving wrote all the lines, including the defaults that stood in for the lost ones, so
        // the next load gives the same settings as the cut file did.
        QCOMPARE(SystemSettingsLines(), read);
    }

    void backupLineIsInverted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("0 means on") << QStringLiteral("0") << true;
        QTest::newRow("1 means off") << QStringLiteral("1") << false;
        QTest::newRow("empty means on") << QString() << true;
        QTest::newRow("2 is not 0: off") << QStringLiteral("2") << false;
        QTest::newRow("-1 is not 0: off") << QStringLiteral("-1") << false;
    }
    void backupLineIsInverted() {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("quibpsys.dat")), DefaultsWithLine(42, text)));
        LoadSystemSettings();
        QCOMPARE(Settings.BackupEnabled, enabled);
        QVERIFY(SaveSystemSettings());
        QCOMPARE(SplitLines(ReadFileBytes(folder.path(QStringLiteral("quibpsys.dat")))).at(41),
                 enabled ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // Loading keeps the rounding code as it stands in the file, and a wrong one is replaced only
    // when SanitiseRoundingCodes runs. So 29 is still 29 after the load and becomes 10 afterwards,
    // while 0, 4 and 28 are valid codes and stay.
    void roundingCodeOfLine4_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("sanitised");
        QTest::newRow("7") << QStringLiteral("7") << 7 << 10;
        QTest::newRow("-5") << QStringLiteral("-5") << -5 << 10;
        QTest::newRow("29") << QStringLiteral("29") << 29 << 10;
        QTest::newRow("4 valid") << QStringLiteral("4") << 4 << 4;
        QTest::newRow("28 valid") << QStringLiteral("28") << 28 << 28;
        QTest::newRow("0 valid") << QStringLiteral("0") << 0 << 0;
    }
    void roundingCodeOfLine4() {
        QFETCH(QString, text);
        QFETCH(int, read);
        QFETCH(int, sanitised);
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("quibpsys.dat")), DefaultsWithLine(4, text)));
        LoadSystemSettings();
        QCOMPARE(Settings.RoundBillQuantities, read);
        SanitiseRoundingCodes();
        QCOMPARE(Settings.RoundBillQuantities, sanitised);
    }

    // Text that is not a number reads as 0, and does not fall back to the default as an
    // out-of-range number does: "mezz" gives minute 0, whereas 60 would give 30. Reading goes on
    // to the last line, and the message comes once at the end however many lines were bad.
    void lettersOnLine53AreReportedOnceAfterTheWholeFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = SplitLines(DefaultsWithLine(53, QStringLiteral("mezz")));
        lines[3] = QStringLiteral("abc");  // a second bad number: still one message
        lines[67] = QStringLiteral("2,25");
        lines[68] = QStringLiteral("Impresa Rossi");
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("quibpsys.dat")), JoinLines(lines)));
        LoadSystemSettings();
        QCOMPARE(Settings.BackupMinute, 0);
        QCOMPARE(Settings.RoundBillQuantities, 0);
        QCOMPARE(Settings.BackupHour, 13);
        QCOMPARE(Settings.PdfScaleFactor, 2.25);  // read after the bad line
        QCOMPARE(Settings.UserHeaderLines[0], QStringLiteral("Impresa Rossi"));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Dati numerici errati: quibpsys.dat")});
    }

    // Values that are too low are replaced by the default: a character count below 1 becomes 30
    // and a scale below 0.01 becomes 1.332. The limits themselves are accepted. The scale may have
    // a decimal comma, or a leading blank and an exponent.
    void correctedValues_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<double>("scale");
        QTest::newRow("64 zero") << 64 << QStringLiteral("0") << 30 << 1.332;
        QTest::newRow("64 negative") << 64 << QStringLiteral("-3") << 30 << 1.332;
        QTest::newRow("64 one") << 64 << QStringLiteral("1") << 1 << 1.332;
        QTest::newRow("68 small") << 68 << QStringLiteral("0,009") << 30 << 1.332;
        QTest::newRow("68 limit") << 68 << QStringLiteral("0,01") << 30 << 0.01;
        QTest::newRow("68 exponent") << 68 << QStringLiteral(" 1.50000000000000E+0000") << 30 << 1.5;
    }
    void correctedValues() {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(int, maxChars);
        QFETCH(double, scale);
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("quibpsys.dat")), DefaultsWithLine(line, text)));
        LoadSystemSettings();
        QCOMPARE(Settings.MaxDescriptionChars, maxChars);
        QCOMPARE(Settings.PdfScaleFactor, scale);
    }

    // Values the program computes with are checked before use: one out of its range is a bad
    // number of the file (reported once) and keeps its default.
    void outOfRangeValues_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("reported");
        const QString min = QString::number(std::numeric_limits<int>::min());
        const QString max = QString::number(std::numeric_limits<int>::max());
        // The lowest int shows why the margin is checked before use: 3 - (-2147483648) is
        // 2147483651, which does not fit in an int. The margin falls back to 0 and the shift to 3.
        QTest::newRow("61 lowest int") << 61 << min << "GridCellLeftMargin" << 0.0 << true;
        QTest::newRow("61 highest int") << 61 << max << "GridCellLeftMargin" << 0.0 << true;
        // The bounds belong to the range: -100 is kept without a message, while 101 in the next
        // row is refused.
        QTest::newRow("61 at its bound") << 61 << "-100"
                                         << "GridCellLeftMargin" << -100.0 << false;
        QTest::newRow("61 beyond its bound") << 61 << "101"
                                             << "GridCellLeftMargin" << 0.0 << true;
        QTest::newRow("20 highest int") << 20 << max << "PreviewResolution" << 900.0 << true;
        QTest::newRow("20 below the track bar") << 20 << "400"
                                                << "PreviewResolution" << 900.0 << true;
        QTest::newRow("20 at its top") << 20 << "2500"
                                       << "PreviewResolution" << 2500.0 << false;
        QTest::newRow("32 beyond -5") << 32 << "-6"
                                      << "PrinterFontDelta" << 0.0 << true;
        QTest::newRow("35 lowest int") << 35 << min << "GridFontSize" << 0.0 << true;
        QTest::newRow("52 hour 24") << 52 << "24"
                                    << "BackupHour" << 13.0 << true;
        QTest::newRow("53 minute 60") << 53 << "60"
                                      << "BackupMinute" << 30.0 << true;
        QTest::newRow("54 negative days") << 54 << "-1"
                                          << "BackupDays1" << 7.0 << true;
        QTest::newRow("54 highest int") << 54 << max << "BackupDays1" << 7.0 << true;
        // Zero days is a valid wait and must not be confused with a missing value; only a negative
        // or too large number falls back to 7.
        QTest::newRow("54 no wait") << 54 << "0"
                                    << "BackupDays1" << 0.0 << false;
        QTest::newRow("64 highest int") << 64 << max << "MaxDescriptionChars" << 30.0 << true;
        QTest::newRow("64 lowest int: below 1, silently")
            << 64 << min << "MaxDescriptionChars" << 30.0 << false;
        QTest::newRow("68 huge") << 68 << " 1.00000000000000E+0300"
                                 << "PdfScaleFactor" << 1.332 << true;
        QTest::newRow("68 at its top") << 68 << "100"
                                       << "PdfScaleFactor" << 100.0 << false;
    }
    void outOfRangeValues() {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, setting);
        QFETCH(double, value);
        QFETCH(bool, reported);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("quibpsys.dat")), DefaultsWithLine(line, text)));
        LoadSystemSettings();
        const SystemSettings& s = Settings;
        // Every setting is held as a double, so that one column of expected values serves both the
        // integers and the PDF scale. The keys must match the names in the setting column.
        const QHash<QString, double> read = {{"GridCellLeftMargin", s.GridCellLeftMargin},
                                             {"PreviewResolution", s.PreviewResolution},
                                             {"PrinterFontDelta", s.PrinterFontDelta},
                                             {"GridFontSize", s.GridFontSize},
                                             {"BackupHour", s.BackupHour},
                                             {"BackupMinute", s.BackupMinute},
                                             {"BackupDays1", s.BackupDays[0]},
                                             {"MaxDescriptionChars", s.MaxDescriptionChars},
                                             {"PdfScaleFactor", s.PdfScaleFactor}};
        // QHash::value gives 0.0 for a key it does not have, so a misspelt name would pass in the
        // rows that expect 0.
        QVERIFY(read.contains(setting));
        QCOMPARE(read.value(setting), value);
        // The shift must follow the margin that was kept, not the one in the file: a refused 101
        // gives 3 - 0 = 3, and an accepted -100 gives 103.
        QCOMPARE(s.GridCellLeftShift, 3 - s.GridCellLeftMargin);
        QCOMPARE(dialogs.messages(),
                 reported ? QStringList{QStringLiteral("Errore: Dati numerici errati: quibpsys.dat")}
                          : QStringList());
        // What is kept is what the next save writes: the file is clean again.
        QVERIFY(SaveSystemSettings());
        dialogs.clear();
        LoadSystemSettings();
        QVERIFY(dialogs.shown.isEmpty());
    }

    void aBlankBackupFolderGetsItsDefault() {
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("quibpsys.dat")),
                               DefaultsWithLine(58, QStringLiteral("   "))));
        LoadSystemSettings();
        QCOMPARE(Settings.BackupFolders[1], QStringLiteral(".Salva2"));
    }

    void sanitiseResetsEveryCodeToItsOwnDefault() {
        TempProgramFolder folder;
        SystemSettings& s = Settings;
        struct Code {
            int* value;
            int replacement;
        };
        // Each code is paired with the value that replaces it when it is invalid; the replacements
        // differ, even among the three price columns (24, 24 and 1). A new rounding code handled
        // by SanitiseRoundingCodes needs an entry here to be covered.
        const Code codes[] = {
            {&s.RoundBillAmounts, 12},    {&s.RoundSchedule, 12},        {&s.RoundBillPrices, 24},
            {&s.RoundBillQuantities, 10}, {&PriceColumnRounding[0], 24}, {&PriceColumnRounding[1], 24},
            {&PriceColumnRounding[2], 1}, {&s.RoundBookAmounts, 12},     {&s.RoundBookPrices, 24},
            {&s.RoundBookQuantities, 10}, {&s.RoundRebarNumbers, 10},    {&s.RoundRebarLengths, 10},
            {&s.RoundRebarWeights, 13},   {&s.RoundHours, 10},           {&s.RoundPercentages, 10},
            {&s.RoundLireTotal, 1}};
        // 9 is not a valid code, nor is it the replacement of any entry, so an entry that was
        // skipped would still show 9.
        for (const Code& c : codes) *c.value = 9;
        s.PreviewResolution = 9;  // not a code
        SanitiseRoundingCodes();
        for (const Code& c : codes) QCOMPARE(*c.value, c.replacement);
        QCOMPARE(s.PreviewResolution, 9);
        // 3 is valid for every entry but is nobody's replacement, so this shows that valid codes
        // are kept and not simply reset to their defaults.
        for (const Code& c : codes) *c.value = 3;
        SanitiseRoundingCodes();
        for (const Code& c : codes) QCOMPARE(*c.value, 3);
        // The price column codes are not part of Settings and were left at 3 by the loop above, so
        // they need a reset of their own before other tests run.
        ResetPriceListParameters();
    }

    void aFileThatCannotBeReadKeepsTheDefaultsAndIsReported() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // A folder with the name of the file exists but can't be read as a file, whatever rights
        // the test runs with. The case differs from a missing file, which gives the defaults
        // without a message.
        QVERIFY(QDir().mkpath(folder.path(QStringLiteral("quibpsys.dat"))));
        Settings.RoundBillAmounts = 3;
        LoadSystemSettings();
        QCOMPARE(SystemSettingsLines(), DefaultLines());
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Impossibile leggere il file quibpsys.dat")});
    }

    void aFailedSaveIsReportedByName() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // A plain file stands where the program folder should be, so nothing can be created below
        // it and the save has to fail.
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("plain")), "x"));
        ProgramFolder = folder.path(QStringLiteral("plain/"));  // a folder that cannot exist
        QVERIFY(!SaveSystemSettings());
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Impossibile salvare il file quibpsys.dat")});
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included at
// its end, after the class is complete.
QUIB_TEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
