/*
 * Checks how the program's remembered settings, kept in global variables, go to disk and come
 * back: the 213-line last-session file, the history of data folders, the column-width files and a
 * few file helpers. A typical test makes a temporary program folder, writes bytes or sets globals,
 * calls a load or save function, then compares globals, file bytes and the messages caught by the
 * scripted dialogs. The load and save functions take no path, so the temporary folder has to exist
 * before they are called. The globals outlive each test, which is why several tests first set
 * values that differ from the expected ones, and some restore state at the end.
 */
#include "core/access_control.h"
#include "core/codepage.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "pricelists/price_list_params.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTest>

#include <limits>

using namespace quib;
using namespace quib::test;

namespace {

// The clock returns this same day for the whole run, so a value taken from the current date cannot
// change from one run to the next.
const QDate kSessionDay(2022, 6, 11);

// Worked out on each call and not kept as a constant, so it follows whatever DefaultDocFolder()
// returns while the calling test runs.
QString DefaultDocPath() { return MakeFilePath(DefaultDocFolder(), QStringLiteral("Esempio 1")); }

// The golden file of the defaults, with the data folder's document path.
QByteArray GoldenDefaults() {
    // The placeholder is replaced in decoded text and the result encoded again, so the path passes
    // through the same code page as the rest of the file and can be compared byte for byte.
    QString text = codepage::decode(ReadFileBytes(FixturePath(QStringLiteral("ultimasl_defaults.dat"))));
    text.replace(QStringLiteral("@DOC@"), DefaultDocPath());
    return codepage::encode(text);
}

QByteArray FullFixture() { return ReadFileBytes(FixturePath(QStringLiteral("ultimasl_full.dat"))); }

QString LastUsePath(const TempProgramFolder& folder) { return folder.path(QStringLiteral("UltimaSL.DAT")); }

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named with the suffix
// _data supplies the rows for the test of the same name. A test therefore starts with the globals
// as the one before it left them.
class TestLastSession : public QObject {
    Q_OBJECT
private slots:
    // Before anything ran, the globals hold the values of the defaults.
    void initTestCase() {
        // The lines must be taken before the reset. Taken after it, the comparison would only set
        // the reset values against themselves.
        const QStringList initial = LastSessionLines();
        ResetLastSessionState();
        QCOMPARE(initial, LastSessionLines());
        SetDateClock([] { return kSessionDay; });
    }

    // Passes an empty function in place of the fixed clock, so the lambda does not stay installed
    // after the last test.
    void cleanupTestCase() { SetDateClock({}); }

    // The data folders the program ran in: the present one heads the file, the earlier ones
    // follow (five in all at most) and are the ones a stored path may name.
    void dataFolderHistory() {
        TempProgramFolder folder;
        const QString file = folder.path(QString::fromLatin1(DataFolderHistoryFileName));
        // There is no history file yet: loading gives an empty list, and recording then creates
        // the file with the present folder as its single line.
        LoadDataFolderHistory();
        QVERIFY(EarlierDataFolders.isEmpty());
        QVERIFY(RecordDataFolder());
        QCOMPARE(SplitLines(ReadFileBytes(file)), QStringList{ProgramFolder});
        LoadDataFolderHistory();
        QVERIFY(EarlierDataFolders.isEmpty());

        // The folder moved here from "/vecchio", which had run in four others before.
        QVERIFY(WriteFileBytes(file, JoinLines({"/vecchio", "", "/a/", "/b/", "/vecchio/", "/c/", "/d/"})));
        LoadDataFolderHistory();
        // Seven lines give five folders: the blank one is dropped, "/vecchio" gains its closing
        // slash, and the later "/vecchio/" is then a duplicate of it.
        QCOMPARE(EarlierDataFolders, (QStringList{"/vecchio/", "/a/", "/b/", "/c/", "/d/"}));
        QVERIFY(RecordDataFolder());
        // The present folder takes the first of the five places, so "/d/" falls off the end. The
        // file keeps "/vecchio" as it was spelled there; the closing slash is added only in the
        // loaded list.
        QCOMPARE(SplitLines(ReadFileBytes(file)), (QStringList{ProgramFolder, "/vecchio", "/a/", "/b/", "/c/"}));
        LoadDataFolderHistory();
        // The head of the file is now the folder the program runs in, so it is left out and four
        // earlier ones remain.
        QCOMPARE(EarlierDataFolders, (QStringList{"/vecchio/", "/a/", "/b/", "/c/"}));
        // Already at the head: the file is not written again.
        const QDateTime written = QFileInfo(file).lastModified();
        QVERIFY(RecordDataFolder());
        QCOMPARE(QFileInfo(file).lastModified(), written);
    }

    // A data folder whose name the code page cannot write is read back with its stand-ins:
    // it is still the present one at the head, so the file is written once and names no
    // earlier folder.
    void dataFolderHistoryOfAFolderTheCodePageCannotSpell() {
        TempProgramFolder folder;
        QVERIFY(QDir().mkpath(folder.path(QStringLiteral("Łódź"))));
        // ProgramFolder is pointed at the subfolder by hand, after the folder has been created,
        // because the history file is written inside it.
        ProgramFolder = folder.path(QStringLiteral("Łódź/"));
        const QString file = ProgramFolder + QString::fromLatin1(DataFolderHistoryFileName);
        QVERIFY(RecordDataFolder());
        const QStringList lines = SplitLines(ReadFileBytes(file));
        QCOMPARE(lines.size(), 1);
        LoadDataFolderHistory();
        // The line read back differs from ProgramFolder as Unicode text. A plain comparison of the
        // two would list the present folder as an earlier one.
        QVERIFY(EarlierDataFolders.isEmpty());
        // A blank line put after it is left as it is: the file is not written again.
        const QByteArray marked = ReadFileBytes(file) + "\r\n";
        QVERIFY(WriteFileBytes(file, marked));
        QVERIFY(RecordDataFolder());
        QCOMPARE(ReadFileBytes(file), marked);
    }

    // A history file grown long (by hand, or damaged) counts for its first five folders, and
    // the next start writes it back as five lines.
    void longDataFolderHistoryCountsForItsFirstFolders() {
        TempProgramFolder folder;
        const QString file = folder.path(QString::fromLatin1(DataFolderHistoryFileName));
        QStringList lines;
        for (int n = 1; n <= 100000; ++n) lines << QStringLiteral("/d%1/").arg(n);
        QVERIFY(WriteFileBytes(file, JoinLines(lines)));
        LoadDataFolderHistory();
        // None of these is the present folder, so all five places go to earlier ones. Once the
        // present folder is recorded at the head, only four of them fit.
        QCOMPARE(EarlierDataFolders, (QStringList{"/d1/", "/d2/", "/d3/", "/d4/", "/d5/"}));
        QVERIFY(RecordDataFolder());
        QCOMPARE(SplitLines(ReadFileBytes(file)), (QStringList{ProgramFolder, "/d1/", "/d2/", "/d3/", "/d4/"}));
    }

    // Fixes the length of the layout. Values are found by line number alone, so a line added or
    // removed in the middle would shift the meaning of those after it.
    void theTableHas213Lines() {
        TempProgramFolder folder;
        QCOMPARE(LastSessionLines().size(), 213);
    }

    void savingTheDefaultsWritesTheGoldenFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetLastSessionDefaults();
        QVERIFY(SaveLastSession());
        const QByteArray bytes = ReadFileBytes(LastUsePath(folder));
        QCOMPARE(bytes, GoldenDefaults());
        const QStringList lines = SplitLines(bytes);
        QCOMPARE(lines.at(3), QStringLiteral("1"));    // 4
        QCOMPARE(lines.at(4), QString());              // 5 false
        QCOMPARE(lines.at(6), QStringLiteral("100"));  // 7
        QCOMPARE(lines.at(160), QString());            // 161 inverted true
        QCOMPARE(lines.at(162), QStringLiteral("1"));  // 163 inverted false
        QCOMPARE(lines.at(212), QString());            // 213
        QVERIFY(dialogs.shown.isEmpty());
    }

    void theGoldenFileReadsBackToTheDefaults() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Loading the full fixture first moves the globals away from their defaults. Without it, a
        // loader that assigned nothing could still pass.
        QVERIFY(WriteFileBytes(LastUsePath(folder), FullFixture()));
        LoadLastSession();
        QVERIFY(WriteFileBytes(LastUsePath(folder), GoldenDefaults()));
        LoadLastSession();
        QCOMPARE(LastSessionLines(), SplitLines(GoldenDefaults()));
        QCOMPARE(BillFile, DefaultDocPath());
        QCOMPARE(ActiveTabTag, 2);
        QCOMPARE(ShowHorizontalMenu, false);
        QCOMPARE(ShowAboutAtStart, true);
        QCOMPARE(ColourSchemeNumber, 0);
        QCOMPARE(TimeListPrint, (SheetPrintOptions{6, 6, 10, 10, 1, 32768, 0, 1.2, 2, 10, 1, 10}));
        QCOMPARE(BackupLastDay[1], 0);  // never backed up
        QCOMPARE(CoverModelNames[9], QStringLiteral("Preventivazione-03B"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Every line holds a value other than its default (accented texts, negative numbers,
    // reals with thousands): what is read is written back byte for byte.
    void everyLineRoundTrips() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteFileBytes(LastUsePath(folder), FullFixture()));
        LoadLastSession();
        QVERIFY(dialogs.shown.isEmpty());

        const QString text = QStringLiteral("Riga %1: città, perché più €");
        QCOMPARE(BillFile, text.arg(1));
        QCOMPARE(PriceListFile[1], text.arg(3));
        QCOMPARE(AutoShortDescription, false);
        QCOMPARE(ShortDescHeadChars, 1007);
        QCOMPARE(RebarFile, text.arg(8));
        QCOMPARE(ShortDescTailChars, 1011);
        QCOMPARE(ActiveTabTag, 1014);
        QCOMPARE(RecentBills[0], text.arg(15));
        QCOMPARE(RecentBooks[0], text.arg(16));
        QCOMPARE(RecentPriceLists[0], text.arg(17));
        QCOMPARE(RecentPriceLists[9], text.arg(44));
        QCOMPARE(WorkOrderOrdinaryFrom, 6.25);
        QCOMPARE(WorkOrderDataTexts[5][2], text.arg(65));
        QCOMPARE(HoursPerDay, 9.45);
        QCOMPARE(CustomFieldLabels[0], text.arg(69));
        QCOMPARE(CustomFieldTexts[7], text.arg(84));
        QCOMPARE(WorkOrderPrint.LineColour, -90);
        QCOMPARE(TimeListPrint.ScreenFontSize, 104);
        QCOMPARE(TimeListPrint.Orientation, 1106);
        QCOMPARE(WorkOrderLunchTo, 13.15);
        QCOMPARE(TextReportFontSize, 114);
        QCOMPARE(CostSiteFile, text.arg(116));
        QCOMPARE(ScheduleFile, text.arg(122));
        QCOMPARE(ShowHorizontalMenu, true);
        QCOMPARE(ShowVerticalMenu, false);
        QCOMPARE(CostReportColumnKinds[5], text.arg(141));
        QCOMPARE(LastSeenVersion, text.arg(143));
        QCOMPARE(ActiveOutlookPage, 1146);
        QCOMPARE(ShowAboutAtStart, false);
        QCOMPARE(PriceListFile[0], text.arg(151));
        QCOMPARE(Reserved156, true);
        QCOMPARE(TotalUseTime, 1234.5678);
        QCOMPARE(ColourSchemeNumber, 1158);
        QCOMPARE(AccountingPrintAllItems, false);
        QCOMPARE(ExportFixedWidth, true);
        QCOMPARE(ExportFieldDelimiter, qint64(-167));
        QCOMPARE(BackupLastDay[2], 1011221 + 171);
        QCOMPARE(CurrentUser, text.arg(177));
        QCOMPARE(AccessControlOnCopy, true);
        QCOMPARE(RebarAutoColumnWidths, false);
        QCOMPARE(CoverModelNames[0], text.arg(186));
        QCOMPARE(CoverModelNames[18], text.arg(204));
        QCOMPARE(ProgressSummaryColumnKinds, text.arg(209));
        QCOMPARE(GroupDescHeadChars, 210);
        QCOMPARE(GroupDescTailChars, 1211);
        QCOMPARE(WindowPlacementMode, -213);

        QVERIFY(SaveLastSession());
        QCOMPARE(ReadFileBytes(LastUsePath(folder)), FullFixture());
        // The globals go back to their defaults before the second load. Otherwise the values left
        // from the first load would satisfy the comparison on their own.
        SetLastSessionDefaults();
        LoadLastSession();
        QCOMPARE(LastSessionLines(), SplitLines(FullFixture()));
    }

    void advancedSearchIsOffAfterLoading() {
        TempProgramFolder folder;
        QStringList lines = SplitLines(GoldenDefaults());
        lines[8] = QStringLiteral("1");
        QVERIFY(WriteFileBytes(LastUsePath(folder), JoinLines(lines)));
        AdvancedSearchOnly = true;
        LoadLastSession();
        QCOMPARE(AdvancedSearchOnly, false);
        QFile::remove(LastUsePath(folder));
        AdvancedSearchOnly = true;
        // The option is also cleared when there is nothing to read, so the clearing must not
        // depend on the file having been opened.
        LoadLastSession();  // no file
        QCOMPARE(AdvancedSearchOnly, false);
    }

    // An older layout of 150 lines: the rest read as empty lines, without a message.
    void aFileOf150Lines() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteFileBytes(LastUsePath(folder), JoinLines(SplitLines(FullFixture()).mid(0, 150))));
        LoadLastSession();
        QCOMPARE(LastSeenVersion, QStringLiteral("Riga 143: città, perché più €"));
        QCOMPARE(BookTableColumnKinds, QStringLiteral("Riga 150: città, perché più €"));
        QVERIFY(PriceListFile[0].isEmpty());
        QCOMPARE(TotalUseTime, 0.0);
        QCOMPARE(ColourSchemeNumber, 0);
        QCOMPARE(CalculatorDecimals, 0);
        // An empty line means true for an inverted flag, so the missing lines switch all of these
        // on.
        for (bool inverted :
             {AccountingPrintAllItems, CostHighlightRows, ExportFixedWidth, ExportFieldNames,
              ExportSameFileName, BillAutoColumnWidths, BookAutoColumnWidths, RebarAutoColumnWidths})
            QVERIFY(inverted);
        for (const QString& name : CoverModelNames) QVERIFY(name.isEmpty());
        QCOMPARE(BackupLastDay[0], 0);
        // A missing line gives 0 here, whereas a number out of range on the same line gives the
        // default of 100, as outOfRangeValues shows.
        QCOMPARE(GroupDescHeadChars, 0);
        QCOMPARE(WindowPlacementMode, 0);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A file that exists but holds no bytes is read as if all its lines were empty. ActiveTabTag
    // therefore becomes 0 and not its default of 2, and HoursPerDay becomes 0 and not 8.
    void anEmptyFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteFileBytes(LastUsePath(folder), QByteArray()));
        LoadLastSession();
        QVERIFY(BillFile.isEmpty());
        QCOMPARE(ActiveTabTag, 0);
        QCOMPARE(ShowVerticalMenu, false);
        QCOMPARE(HoursPerDay, 0.0);
        // The list keeps its fixed length of kRecentCount with blank entries; it does not shrink
        // to nothing.
        QCOMPARE(RecentBills, RecentList(kRecentCount));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void aBadNumberIsReportedOnceAndTheRestKept() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = SplitLines(FullFixture());
        // Two lines are spoiled on purpose, far apart, to show that one load gives one message
        // however many bad numbers it meets.
        lines[13] = QStringLiteral("due");     // 14 ActiveTabTag
        lines[156] = QStringLiteral("molto");  // 157 TotalUseTime
        QVERIFY(WriteFileBytes(LastUsePath(folder), JoinLines(lines)));
        LoadLastSession();
        QCOMPARE(ActiveTabTag, 0);
        QCOMPARE(TotalUseTime, 0.0);
        QCOMPARE(ColourSchemeNumber, 1158);
        QCOMPARE(WindowPlacementMode, -213);
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Dati numerici errati: UltimaSL.DAT")});
    }

    // Values the program computes with are checked before use: one out of its range is a bad
    // number of the file (reported once) and keeps its default; an empty line (an older
    // layout) takes the default silently.
    void outOfRangeValues_data() {
        // The line column counts from 1, as in the file. The expected value is a double so that
        // one column serves both whole and real globals; every 32-bit integer fits a double
        // exactly.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("global");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("reported");
        const QString min = QString::number(std::numeric_limits<int>::min());
        const QString max = QString::number(std::numeric_limits<int>::max());
        QTest::newRow("85 lowest int") << 85 << min << "LeftMargin" << 6.0 << true;
        QTest::newRow("85 highest int") << 85 << max << "LeftMargin" << 6.0 << true;
        QTest::newRow("89 no copies") << 89 << "0"
                                      << "Copies" << 1.0 << true;
        QTest::newRow("89 empty: silently") << 89 << ""
                                            << "Copies" << 1.0 << false;
        QTest::newRow("46 hour 25") << 46 << "25"
                                    << "OrdinaryFrom" << 7.0 << true;
        QTest::newRow("66 negative hours") << 66 << "-1"
                                           << "HoursPerDay" << 8.0 << true;
        // The upper limit is inclusive: 24 hours is kept, while 25 as an hour of the day and -1 as
        // a number of hours are refused.
        QTest::newRow("66 a whole day") << 66 << "24"
                                        << "HoursPerDay" << 24.0 << false;
        QTest::newRow("114 highest int") << 114 << max << "TextReportFontSize" << 9.0 << true;
        QTest::newRow("121 at its bound") << 121 << "9999"
                                          << "PortraitWidth" << 9999.0 << false;
        QTest::newRow("157 negative use") << 157 << "-5"
                                          << "TotalUseTime" << 0.0 << true;
        QTest::newRow("169 lowest int") << 169 << min << "BackupLastDay1" << 0.0 << true;
        QTest::newRow("210 highest int") << 210 << max << "GroupDescHeadChars" << 100.0 << true;
        // 1E+300 still fits a double, so this is a readable number that is refused for its size.
        QTest::newRow("119 huge divisor") << 119 << " 1.00000000000000E+0300"
                                          << "CostAnalysisDivisor" << 1.0 << true;
        // This line has no range check: even the highest int is taken over as it stands and
        // nothing is reported.
        QTest::newRow("213 a mode of its own: kept")
            << 213 << max << "WindowPlacementMode" << double(std::numeric_limits<int>::max()) << false;
    }
    void outOfRangeValues() {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, global);
        QFETCH(double, value);
        QFETCH(bool, reported);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = SplitLines(GoldenDefaults());
        lines[line - 1] = text;
        QVERIFY(WriteFileBytes(LastUsePath(folder), JoinLines(lines)));
        LoadLastSession();
        // The table copies the values, so it has to be built after the load. It turns the name
        // given in a data row into the global to check.
        const QHash<QString, double> read = {{"LeftMargin", WorkOrderPrint.LeftMargin},
                                             {"Copies", WorkOrderPrint.Copies},
                                             {"OrdinaryFrom", WorkOrderOrdinaryFrom},
                                             {"HoursPerDay", HoursPerDay},
                                             {"TextReportFontSize", TextReportFontSize},
                                             {"PortraitWidth", TextReport.PortraitWidth},
                                             {"TotalUseTime", TotalUseTime},
                                             {"BackupLastDay1", BackupLastDay[0]},
                                             {"GroupDescHeadChars", GroupDescHeadChars},
                                             {"CostAnalysisDivisor", CostAnalysisDivisor},
                                             {"WindowPlacementMode", WindowPlacementMode}};
        // Looking up an unknown name would return 0.0, which is also the expected value of some
        // rows. This check stops a misspelt name from passing unnoticed.
        QVERIFY(read.contains(global));
        QCOMPARE(read.value(global), value);
        QCOMPARE(dialogs.messages(),
                 reported ? QStringList{QStringLiteral("Errore: Dati numerici errati: UltimaSL.DAT")}
                          : QStringList());
        ResetPriceListParameters();
    }

    void sixtyFourBitLinesKeepTheLow32Bits_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("readBack");
        QTest::newRow("small") << qint64(5) << QStringLiteral("5") << qint64(5);
        QTest::newRow("negative") << qint64(-5) << QStringLiteral("-5") << qint64(-5);
        QTest::newRow("zero") << qint64(0) << QString() << qint64(0);
        // 2^32 + 7 has 7 in its low 32 bits, and only those are written.
        QTest::newRow("above 32 bits") << (qint64(1) << 32) + 7 << QStringLiteral("7") << qint64(7);
        // The low 32 bits are all ones, which is -1 as a signed 32-bit number, so a positive value
        // comes back negative.
        QTest::newRow("low bits all set") << qint64(0xFFFFFFFF) << QStringLiteral("-1") << qint64(-1);
    }
    void sixtyFourBitLinesKeepTheLow32Bits() {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QFETCH(qint64, readBack);
        TempProgramFolder folder;
        ExportFieldDelimiter = value;
        QVERIFY(SaveLastSession());
        QCOMPARE(SplitLines(ReadFileBytes(LastUsePath(folder))).at(166), text);
        LoadLastSession();
        QCOMPARE(ExportFieldDelimiter, readBack);
    }

    void resetLeavesOtherOwnersAlone() {
        TempProgramFolder folder;
        BillFile = QStringLiteral("c:\\lavori\\ponte");
        CurrentUser = QStringLiteral("MARIO");
        ActiveTabTag = 7;
        // The two resets differ in reach. This one returns ActiveTabTag to 2 but must leave the
        // bill's path and the user's name alone, while SetLastSessionDefaults() below replaces
        // those as well.
        ResetLastSessionState();
        QCOMPARE(ActiveTabTag, 2);
        QCOMPARE(BillFile, QStringLiteral("c:\\lavori\\ponte"));
        QCOMPARE(CurrentUser, QStringLiteral("MARIO"));
        SetLastSessionDefaults();
        QCOMPARE(BillFile, DefaultDocPath());
        QVERIFY(CurrentUser.isEmpty());
        CurrentUser.clear();
        ResetPriceListParameters();
    }

    void defaultCoverModels_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("estimating");
        QTest::addColumn<bool>("accounting");
        // 0 sets the estimating names only, 1 both groups and 2 the accounting names only.
        QTest::newRow("0") << 0 << true << false;
        QTest::newRow("1") << 1 << true << true;
        QTest::newRow("2") << 2 << false << true;
    }
    void defaultCoverModels() {
        QFETCH(int, which);
        QFETCH(bool, estimating);
        QFETCH(bool, accounting);
        // Every name gets a value that is no default, so an entry the call did not touch can be
        // told from one it set.
        CoverModelNames.fill(QStringLiteral("mio"));
        SetDefaultCoverModelNames(which);
        QCOMPARE(CoverModelNames[0],
                 estimating ? QStringLiteral("Preventivazione-03B") : QStringLiteral("mio"));
        QCOMPARE(CoverModelNames[4],
                 estimating ? QStringLiteral("Preventivazione-01B") : QStringLiteral("mio"));
        // Elements 9 and 10 lie on either side of the boundary: 0 to 9 belong to estimating, 10 to
        // 18 to accounting.
        QCOMPARE(CoverModelNames[9],
                 estimating ? QStringLiteral("Preventivazione-03B") : QStringLiteral("mio"));
        QCOMPARE(CoverModelNames[10],
                 accounting ? QStringLiteral("C_Libretto_Misure-01") : QStringLiteral("mio"));
        QCOMPARE(CoverModelNames[18],
                 accounting ? QStringLiteral("C_Lavori_in_Economia-01") : QStringLiteral("mio"));
        // Puts the default names back in both groups, so that "mio" does not remain for the tests
        // that follow.
        SetDefaultCoverModelNames(1);
    }

    void aFailedSaveIsReportedByName() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("plain")), "x"));
        // "plain" is an ordinary file used as if it were a folder. Nothing can be created beneath
        // it, so the save fails without any need to change permissions.
        ProgramFolder = folder.path(QStringLiteral("plain/"));
        QVERIFY(!SaveLastSession());
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Impossibile salvare il file UltimaSL.DAT")});
    }

    // --- Column widths ----------------------------------------------------------------------

    void columnWidthFileNames() {
        QCOMPARE(ColumnWidthsFileName(kBillEditorNumber), QStringLiteral("LarCol11.DAT"));
        QCOMPARE(ColumnWidthsFileName(kBookEditorNumber), QStringLiteral("LarCol25.DAT"));
        QCOMPARE(ColumnWidthsFileName(kRebarEditorNumber), QStringLiteral("LarCol34.DAT"));
    }

    void aMissingWidthFileGivesFalseAndZeros() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Non-zero widths beforehand show that loading clears the array even when there is no file
        // to read.
        ColumnWidths.fill(80);
        QVERIFY(!LoadColumnWidths(kBillEditorNumber));
        for (qint32 w : ColumnWidths) QCOMPARE(w, 0);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void widthsRoundTrip() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ClearColumnWidths();
        ColumnWidths[0] = 64;
        ColumnWidths[1] = 300;
        ColumnWidths[30] = 12;
        QVERIFY(SaveColumnWidths(kBookEditorNumber));
        // Unused widths are written as "0", one line for each of the kColumnWidthCount entries,
        // unlike the last-session line above, where zero becomes an empty line.
        QStringList expected(kColumnWidthCount, QStringLiteral("0"));
        expected[0] = QStringLiteral("64");
        expected[1] = QStringLiteral("300");
        expected[30] = QStringLiteral("12");
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("LarCol25.DAT"))), JoinLines(expected));
        // A copy is needed because the array is cleared before loading; otherwise the old widths
        // would still be there to match.
        const auto saved = ColumnWidths;
        ClearColumnWidths();
        QVERIFY(LoadColumnWidths(kBookEditorNumber));
        QCOMPARE(ColumnWidths, saved);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void aBadWidthIsReportedWithTheFileName() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("LarCol34.DAT")), "10\r\nlargo\r\n30\r\n"));
        // The result is true although one width is unreadable: a bad number is reported and
        // becomes 0, while false is the answer to a missing file. Lines beyond the end of the file
        // also give 0, but without a message.
        QVERIFY(LoadColumnWidths(kRebarEditorNumber));
        QCOMPARE(ColumnWidths[0], 10);
        QCOMPARE(ColumnWidths[1], 0);
        QCOMPARE(ColumnWidths[2], 30);
        QCOMPARE(ColumnWidths[3], 0);
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Dati numerici errati: LarCol34.DAT")});
    }

    void widthsBeyondAnyScreenAreReported() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("LarCol11.DAT")),
                               "10\r\n-2147483648\r\n2147483647\r\n99999\r\n-1\r\n"));
        QVERIFY(LoadColumnWidths(kBillEditorNumber));
        QCOMPARE(ColumnWidths[0], 10);
        QCOMPARE(ColumnWidths[1], 0);
        QCOMPARE(ColumnWidths[2], 0);
        // 99999 is still accepted. The two extreme ints and -1 become 0, and these three bad lines
        // together give a single message.
        QCOMPARE(ColumnWidths[3], 99999);
        QCOMPARE(ColumnWidths[4], 0);
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Dati numerici errati: LarCol11.DAT")});
    }

    // --- Files ------------------------------------------------------------------------------

    void countFileLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("lines");
        QTest::newRow("empty") << QByteArray() << qint64(0);
        QTest::newRow("one without end") << QByteArray("a") << qint64(1);
        QTest::newRow("one") << QByteArray("a\r\n") << qint64(1);
        // Text after the last line end counts as a line of its own, but a file that ends with a
        // line end gets no extra one.
        QTest::newRow("two, last without end") << QByteArray("a\r\nb") << qint64(2);
        // A bare line feed ends a line just as a carriage return and line feed do, so the three
        // line feeds here make three lines.
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n\n") << qint64(3);
    }
    void countFileLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, lines);
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("f.txt")), bytes));
        QCOMPARE(CountFileLines(folder.path(QStringLiteral("f.txt"))), lines);
        // A missing file counts as 0 lines, the same answer as for an empty one.
        QCOMPARE(CountFileLines(folder.path(QStringLiteral("none.txt"))), qint64(0));
    }

    void copyFileOverwrite() {
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("a")), "nuovo"));
        // The old content is longer than the new, so a copy that wrote over it without shortening
        // the file would leave a tail behind.
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("b")), "vecchio contenuto"));
        QVERIFY(CopyFileOverwrite(folder.path(QStringLiteral("a")), folder.path(QStringLiteral("b"))));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("b"))), QByteArray("nuovo"));
        // When the source is missing the target must survive, so it may not be removed or emptied
        // before the source is known to be readable.
        QVERIFY(!CopyFileOverwrite(folder.path(QStringLiteral("none")), folder.path(QStringLiteral("b"))));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("b"))), QByteArray("nuovo"));
    }
};

// The generated meta-object code is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QUIB_TEST_GUILESS_MAIN(TestLastSession)
#include "tst_last_session.moc"
