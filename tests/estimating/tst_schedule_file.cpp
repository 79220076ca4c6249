/*
 * Exercises the schedule in the global Schedule and its text file: saving, loading, sorting, link
 * names, calendar, clipboard lines and the choice of file. Most tests fill or load Schedule, save
 * it to the path in the global ScheduleFile and compare bytes with golden fixtures, or change one
 * line of a golden file and check what loading makes of it. Each test gets a fresh folder and
 * scripted dialogs, but Schedule itself carries over from one test to the next, so a test that
 * depends on its content must reset, fill or load it first. Failure cases also check the message
 * shown and that the files on disk kept their bytes.
 */
#include "core/dates.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "estimating/schedule.h"
#include "estimating/schedule_file.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Held as a QString so that it compares directly with the lines from SplitLines and can be put
// into notes and table cells.
const QString kMarker = QString::fromLatin1(ScheduleEndMarker);

// Columns 1 to 16 of the two phases of the golden file.
const QStringList kPhase01 = {"01", "Allestimento cantiere e scavi è più", "10 000,00", "Lun 03/06/2024",
                              "Ven 14/06/2024", "12", "40", "10", "25", "160", "2", "8", "4 000,00", "", "", ""};
// Differs from the first phase in the blanks between its values, so a value that slips by one
// column on reading shows up. The dash is outside plain Latin-1, which puts the text encoding of
// the file to the test as well.
const QStringList kPhase02 = {"02", "Opere in c.a. – getti", "1 234,56", "Lun 17/06/2024", "Mer 19/06/2024", "3", "",
                              "3", "", "", "1", "8", "", "1", "Collaudo", ""};

// Writes columns 1 onwards from values, where values[0] is column 1. QStringList::value gives an
// empty string past the end, so a short list blanks the remaining columns instead of failing.
// Column 0, the row's ordinal, changes only when ordinal is not null; otherwise the number already
// in the row stays.
void SetPhase(int row, const QStringList& values, const QString& ordinal = QString()) {
    for (int c = 1; c < PhaseColumnCount; ++c) Schedule.Phases.setCell(row, c, values.value(c - 1));
    if (!ordinal.isNull()) Schedule.Phases.setCell(row, 0, ordinal);
}

// Leaves out column 0, because saving renumbers it: a phase that moves to another row still
// compares equal to its list of values. Tests that care about the ordinal read column 0
// themselves.
QStringList PhaseValues(int row) {
    QStringList values;
    for (int c = 1; c < PhaseColumnCount; ++c) values << Schedule.Phases.cell(row, c);
    return values;
}

// The two-phase schedule of the golden file, the phases in the wrong order for saving.
void SetTwoPhaseSchedule() {
    ResetSchedule();
    // The later phase goes into row 2 and the earlier one into row 3, with ordinals 7 and 9. After
    // a save the rows must have swapped and hold 1 and 2, so neither the sorting nor the numbering
    // can pass by accident.
    SetPhase(2, kPhase02, QStringLiteral("7"));
    SetPhase(3, kPhase01, QStringLiteral("9"));
    Schedule.CarriedText = QStringLiteral("riservato");
    Schedule.WorksStart = {3, 6, 2024};
    Schedule.DescriptionLevel = 1;
    Schedule.GanttLabel = 2;
    Schedule.MaxLabelLength = 30;
    Schedule.BadWeatherDaysOn = false;
    Schedule.GanttTitle = QStringLiteral("Diagramma di Gantt - Scuola");
    Schedule.LinksActive = false;
    // One value per month, January at index 0: 6 days in January, 5 in February, 4 in November and
    // 6 in December. The empty months must come through the file as empty cells.
    const QStringList badWeather = {"6", "5", "", "", "", "", "", "", "", "", "4", "6"};
    for (int m = 0; m < 12; ++m) Schedule.BadWeather.setCell(m, 1, badWeather[m]);
    Schedule.Links.setCell(1, LinkPredecessorColumn, QStringLiteral("01"));
    Schedule.Links.setCell(1, LinkSuccessorColumn, QStringLiteral("02"));
    // Fills the name cells of link row 1 from the phases numbered 01 and 02, so it has to come
    // after both phases and both link numbers are set.
    RefreshLinkNames(1);
    // The second note starts and ends with blanks, which have to survive the file: a reader or
    // writer that trims lines would fail the comparison of the notes.
    Schedule.Notes = {QStringLiteral("Prima nota: caffè"), QStringLiteral("  seconda riga, con spazi  ")};
    // Set last, so that a test can see a successful save clear it.
    Schedule.ScheduleModified = true;
}

// The lines of a file with line n (from 1) replaced.
QByteArray WithLine(const QByteArray& file, int n, const QString& text) {
    QStringList lines = SplitLines(file);
    lines[n - 1] = text;
    return JoinLines(lines);
}

// Lists hidden files too, since the temporary file of a save has a name starting with a dot.
// Sorting by name gives a fixed order to compare with.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after it, and once
// more for every row of a _data function. A test that fails part way still reaches cleanup, so
// what it left in the folder, dialogs or save hook does not reach the next one.
class TestScheduleFile : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // A fixed day, 11/06/2024, keeps the results from depending on the date on which the tests
        // run.
        TodayDay = 11;
        TodayMonth = 6;
        TodayYear = 2024;
        // Names a file that does not exist yet in the new folder. Tests that need one write it
        // first, and missingFileStartsNew relies on its absence.
        ScheduleFile = folder_->path(QStringLiteral("Nuovo.CrP"));
    }
    void cleanup() {
        // The hook is global and would outlive the test that set it, failing later saves. It goes
        // first, before the folder its lambda works on is removed.
        SafeSaveStepHook = nullptr;
        dialogs_.reset();
        folder_.reset();
    }

    // --- Golden bytes ---------------------------------------------------------------------

    void newScheduleWritesTheGoldenFile() {
        // Compares whole files byte for byte, so line ends, encoding, the padding before each
        // marker and the minimum sizes of the blocks are all covered, not just the values.
        ResetSchedule();
        QVERIFY(SaveScheduleFile());
        QCOMPARE(ReadFileBytes(ScheduleFile), ReadFileBytes(FixturePath("golden_schedule_new.CrP")));
        QVERIFY(dialogs_->shown.isEmpty());
    }

    void twoPhaseScheduleWritesTheGoldenFileSorted() {
        SetTwoPhaseSchedule();
        QVERIFY(SaveScheduleFile());
        QCOMPARE(ReadFileBytes(ScheduleFile), ReadFileBytes(FixturePath("golden_schedule_two.CrP")));
        QVERIFY(!Schedule.ScheduleModified);
        // Saving sorted the window's rows too and numbered them.
        QCOMPARE(PhaseValues(2), kPhase01);
        // The ordinals 7 and 9 given by SetTwoPhaseSchedule have been replaced by the position
        // after sorting, which is the row number less 1.
        QCOMPARE(Schedule.Phases.cell(2, 0), QStringLiteral("1"));
        QCOMPARE(Schedule.Phases.cell(3, 0), QStringLiteral("2"));
    }

    void goldenFileReadsBackEqual() {
        QVERIFY(WriteFileBytes(ScheduleFile, ReadFileBytes(FixturePath("golden_schedule_two.CrP"))));
        // Set before loading to show that LoadScheduleFile does not touch the flag: a caller that
        // wants it cleared after a load has to do so itself.
        Schedule.ScheduleModified = true;
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QVERIFY(dialogs_->shown.isEmpty());
        QVERIFY(Schedule.ScheduleModified);  // loading leaves it alone
        QCOMPARE(PhaseValues(2), kPhase01);
        QCOMPARE(PhaseValues(3), kPhase02);
        QCOMPARE(LastPhaseRow(), 3);
        QCOMPARE(Schedule.CarriedText, QStringLiteral("riservato"));
        QCOMPARE(Schedule.WorksStart, (DateParts{3, 6, 2024}));
        QCOMPARE(Schedule.DescriptionLevel, 1);
        QCOMPARE(Schedule.GanttLabel, 2);
        QCOMPARE(Schedule.MaxLabelLength, 30);
        QVERIFY(Schedule.AutoCompute);
        QVERIFY(!Schedule.BadWeatherDaysOn);
        QVERIFY(Schedule.HolidaysActive);
        QVERIFY(!Schedule.LinksActive);
        QCOMPARE(Schedule.GanttTitle, QStringLiteral("Diagramma di Gantt - Scuola"));
        // The names in the link row must match the descriptions of phases 01 and 02, which sit at
        // index 1 of the value lists, that is in column 2.
        QCOMPARE(Schedule.Links.cell(1, LinkPredecessorNameColumn), kPhase01[1]);
        QCOMPARE(Schedule.Links.cell(1, LinkSuccessorNameColumn), kPhase02[1]);
        QCOMPARE(Schedule.Notes, QStringList({"Prima nota: caffè", "  seconda riga, con spazi  "}));
        // The numbers behind the table, indexed by month from 0: cell texts \"6\" for January and
        // \"4\" for November. They are ready right after loading, as are WorksStartDate and
        // HolidayText below, with no separate call to refresh the calendar.
        QCOMPARE(Schedule.MonthlyBadWeatherDays[0], 6.0f);
        QCOMPARE(Schedule.MonthlyBadWeatherDays[10], 4.0f);
        QCOMPARE(Schedule.WorksStartDate, PackDate(3, 6, 2024));
        QVERIFY(Schedule.HolidayText.startsWith(QStringLiteral("01/01 06/01 25/04 01/05 02/06 01/08 ")));
        QVERIFY(Schedule.HolidayText.endsWith(QStringLiteral("16/08 01/11 08/12 25/12 26/12 ")));

        // Saving what was just read must give the same bytes, so reading loses nothing that the
        // writer puts out. The file already exists this time, which makes the save leave a backup.
        QVERIFY(SaveScheduleFile());
        QCOMPARE(ReadFileBytes(ScheduleFile), ReadFileBytes(FixturePath("golden_schedule_two.CrP")));
        // The previous file is the backup.
        QCOMPARE(ReadFileBytes(BackupName(ScheduleFile)), ReadFileBytes(FixturePath("golden_schedule_two.CrP")));
    }

    // A layout with 18 values per phase row: the surplus value of each row is dropped and the
    // rows after it stay aligned.
    void widerPhaseRowsReadAligned() {
        QVERIFY(WriteFileBytes(ScheduleFile, ReadFileBytes(FixturePath("golden_schedule_wide.CrP"))));
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QCOMPARE(PhaseValues(2), kPhase01);
        QCOMPARE(PhaseValues(3), kPhase02);
        QCOMPARE(Schedule.Notes.size(), 2);
        // Saving goes back to the usual row width, so the result equals the golden two-phase file
        // and not the wide one that was read.
        QVERIFY(SaveScheduleFile());
        QCOMPARE(ReadFileBytes(ScheduleFile), ReadFileBytes(FixturePath("golden_schedule_two.CrP")));
    }

    // --- The cases of the file -------------------------------------------------------------

    void scheduleWithoutPhases() {
        ResetSchedule();
        QVERIFY(SaveScheduleFile());
        // The header takes 21 lines, indexes 0 to 20, followed by ScheduleMarkerZeros lines and
        // the marker at index 21 + ScheduleMarkerZeros. The search starts just after it. With no
        // phase rows the next block is only its own run of ScheduleMarkerZeros lines, so its
        // marker falls at 21 + 2 * ScheduleMarkerZeros + 1.
        const QStringList lines = SplitLines(ReadFileBytes(ScheduleFile));
        QCOMPARE(lines.at(1), QStringLiteral("1"));
        // Header, its end, then at once the end of the (empty) phase block.
        QCOMPARE(lines.indexOf(kMarker, 21 + ScheduleMarkerZeros + 1), 21 + 2 * ScheduleMarkerZeros + 1);
        // Shrinks the table first, so that the check for at least 61 rows proves that loading
        // restores the size instead of finding it left over from the reset.
        Schedule.Phases.setRowCount(3);
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QCOMPARE(LastPhaseRow(), 1);
        QVERIFY(Schedule.Phases.rowCount() >= 61);
        for (int r = FirstPhaseRow; r < Schedule.Phases.rowCount(); ++r) {
            QCOMPARE(Schedule.Phases.cell(r, 0), QString::number(r - 1));
            QVERIFY(!IsPhaseRowFilled(Schedule, r));
        }
    }

    void headerValuesRead_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("label");
        QTest::addColumn<bool>("badNumber");
        QTest::newRow("level 5 reads 2") << 12 << "5" << 2 << 2 << false;
        QTest::newRow("label 3 reads 0") << 13 << "3" << 1 << 0 << false;
        QTest::newRow("negative level") << 12 << "-1" << 2 << 2 << false;
        QTest::newRow("level not a number") << 12 << "due" << 0 << 2 << true;
        QTest::newRow("label length not a number") << 14 << "x" << 1 << 2 << true;
    }
    void headerValuesRead() {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(int, level);
        QFETCH(int, label);
        QFETCH(bool, badNumber);
        const QByteArray golden = ReadFileBytes(FixturePath("golden_schedule_two.CrP"));
        QVERIFY(WriteFileBytes(ScheduleFile, WithLine(golden, line, text)));
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QCOMPARE(Schedule.DescriptionLevel, level);
        QCOMPARE(Schedule.GanttLabel, label);
        // Compares the whole list of messages, so one bad number must give exactly one message and
        // a number out of range none.
        QCOMPARE(dialogs_->messages(), badNumber ? QStringList{"Errore: Dati numerici errati"} : QStringList());
        // The rest of the file reads as before.
        QCOMPARE(PhaseValues(3), kPhase02);
        QCOMPARE(Schedule.Notes.size(), 2);
    }

    void worksStartWithoutDayAndMonth() {
        const QByteArray golden = ReadFileBytes(FixturePath("golden_schedule_two.CrP"));
        QVERIFY(WriteFileBytes(ScheduleFile, WithLine(WithLine(golden, 9, "0"), 10, "0")));
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QCOMPARE(Schedule.WorksStart, (DateParts{1, 1, 2001}));
    }

    void undatedPhaseSortsFirst() {
        ResetSchedule();
        SetPhase(2, kPhase01);
        SetPhase(3, kPhase02);
        QStringList undated = kPhase02;
        undated[0] = QStringLiteral("03");
        // Index 3 is column 4, the start date. The phase keeps its end date, so its place at the
        // top comes from the missing start alone.
        undated[3].clear();
        SetPhase(4, undated);
        QVERIFY(SaveScheduleFile());
        // Entered as 01, 02, 03 in rows 2 to 4 and saved as 03, 01, 02: the undated phase first,
        // then 3 June and 17 June. Column 0 is renumbered to follow the new order.
        QCOMPARE(Schedule.Phases.cell(2, PhaseNumberColumn), QStringLiteral("03"));
        QCOMPARE(Schedule.Phases.cell(3, PhaseNumberColumn), QStringLiteral("01"));
        QCOMPARE(Schedule.Phases.cell(4, PhaseNumberColumn), QStringLiteral("02"));
        for (int r = 2; r <= 4; ++r) QCOMPARE(Schedule.Phases.cell(r, 0), QString::number(r - 1));
    }

    void defaultHolidays() {
        ResetSchedule();
        QStringList days;
        for (int r = 1; r <= LastHolidayRow(); ++r)
            days << Schedule.Holidays.cell(r, HolidayDayColumn) + "/" + Schedule.Holidays.cell(r, HolidayMonthColumn);
        // The table after a reset, filled without a question: 5 fixed days, 1 to 16 August and 4
        // more fixed days, 25 rows in date order. The arg call pads the day to two digits, so 1
        // becomes 01/08.
        QStringList expected = {"01/01", "06/01", "25/04", "01/05", "02/06"};
        for (int d = 1; d <= 16; ++d) expected << QStringLiteral("%1/08").arg(d, 2, 10, QLatin1Char('0'));
        expected << "01/11" << "08/12" << "25/12" << "26/12";
        QCOMPARE(days, expected);
        QVERIFY(dialogs_->shown.isEmpty());

        // Asked, and answered No: the 15th of August alone.
        dialogs_->answers.enqueue(AnswerNo);
        InitHolidayTable(false);
        QCOMPARE(dialogs_->messages(), QStringList{"Inserire le ferie"});
        // 5 fixed days, the single 15 August and 4 more make 10 rows. August therefore takes row 6
        // alone and 01/11 moves up to row 7.
        QCOMPARE(LastHolidayRow(), 10);
        QCOMPARE(Schedule.Holidays.cell(6, HolidayDayColumn), QStringLiteral("15"));
        QCOMPARE(Schedule.Holidays.cell(7, HolidayDayColumn), QStringLiteral("01"));
        QCOMPARE(Schedule.Holidays.cell(7, HolidayMonthColumn), QStringLiteral("11"));
    }

    // The link and holiday blocks hold their filled rows, never fewer than a new schedule's:
    // loading and saving again and again keeps the file as it is. A file of the older layout,
    // whose blocks grew at every save, comes back to that size.
    void loadAndSaveCyclesKeepTheSize() {
        // Ten rounds would show a block that grows by even one row at each save, since the final
        // bytes are compared with those of the first save.
        SetTwoPhaseSchedule();
        QVERIFY(SaveScheduleFile());
        const QByteArray first = ReadFileBytes(ScheduleFile);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
            QVERIFY(SaveScheduleFile());
        }
        QCOMPARE(ReadFileBytes(ScheduleFile), first);

        // Older layout: 38 link rows and 79 holiday rows, all but the filled ones empty.
        const QStringList lines = SplitLines(first);
        QList<qsizetype> markers;  // header, phases, bad weather, links, holidays, notes
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i] == kMarker) markers << i;
        QCOMPARE(markers.size(), 6);
        // Index of the first line after the 9 link rows that the current layout writes: markers[2]
        // ends the bad-weather block, and each link row takes LinkColumnCount lines.
        const qsizetype linksEnd = markers[2] + 1 + 9 * LinkColumnCount;
        // Builds the older file by copying up to the end of the link rows, adding 38 - 9 = 29
        // empty link rows, copying on to the end of the 50 holiday rows and adding rows 51 to 79.
        // The extra rows go in before the padding and marker of their block, so each block still
        // ends where the reader expects it.
        QStringList older = lines.mid(0, linksEnd);
        for (int i = 0; i < (38 - 9) * LinkColumnCount; ++i) older << QString();
        const qsizetype holidaysEnd = markers[3] + 1 + 50 * HolidayColumnCount;
        older += lines.mid(linksEnd, holidaysEnd - linksEnd);
        // An unused holiday row is not fully blank: its first column carries the row number, and
        // the day and month follow as empty lines.
        for (int r = 51; r <= 79; ++r) older << QString::number(r) << QString() << QString();
        older += lines.mid(holidaysEnd);
        older[5] = QStringLiteral("38");
        older[19] = QStringLiteral("79");
        QVERIFY(WriteFileBytes(ScheduleFile, JoinLines(older)));
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        // Loading leaves 30 spare rows beyond the count in the file, giving 68 and 109 rows. The
        // save below must not write them out, which is how the file gets back to 9 and 50 rows.
        QCOMPARE(Schedule.Links.rowCount(), 38 + 30);
        QCOMPARE(Schedule.Holidays.rowCount(), 79 + 30);
        QVERIFY(SaveScheduleFile());
        QCOMPARE(ReadFileBytes(ScheduleFile), first);
    }

    // 12 filled links exceed the 9 rows of a new schedule, so the written count has to follow the
    // last filled row and not stop at the minimum. Row 12 links phase 12 to 13, and finding 13
    // there after loading shows that the last row was not cut off.
    void manyLinksAreAllWritten() {
        ResetSchedule();
        Schedule.Links.setRowCount(20);
        for (int r = 1; r <= 12; ++r) {
            Schedule.Links.setCell(r, LinkPredecessorColumn, QString::number(r));
            Schedule.Links.setCell(r, LinkSuccessorColumn, QString::number(r + 1));
        }
        QVERIFY(SaveScheduleFile());
        QCOMPARE(SplitLines(ReadFileBytes(ScheduleFile)).at(5), QStringLiteral("12"));
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QCOMPARE(LastLinkRow(), 12);
        QCOMPARE(Schedule.Links.cell(12, LinkSuccessorColumn), QStringLiteral("13"));
    }

    void noteLineReadingAsTheMarker() {
        // Written by hand: the notes end at that line.
        QByteArray bytes = ReadFileBytes(FixturePath("golden_schedule_two.CrP"));
        // Works on the raw bytes, where è is the single byte e8. The second note stays in the file
        // behind the new marker, and since reading stops at the first one, both notes are gone
        // after loading.
        bytes.replace("Prima nota: caff\xe8", "##FineDatiCronoP##");
        QVERIFY(WriteFileBytes(ScheduleFile, bytes));
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QVERIFY(Schedule.Notes.isEmpty());

        // Saving refuses such a line, and the file stays as it was.
        Schedule.Notes = {QStringLiteral("prima"), kMarker, QStringLiteral("dopo")};
        QVERIFY(!SaveScheduleFile());
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: " + ScheduleNotesMarkerMessage()});
        QCOMPARE(ReadFileBytes(ScheduleFile), bytes);

        // Nor can a table hold it: its block would end there.
        Schedule.Notes.clear();
        Schedule.Phases.setCell(3, PhaseExtraReasonColumn, kMarker);
        // Forgets the message about the notes, so that the next comparison sees just the one about
        // the table.
        dialogs_->clear();
        QVERIFY(!SaveScheduleFile());
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: " + ScheduleTableMarkerMessage()});
        QCOMPARE(ReadFileBytes(ScheduleFile), bytes);
    }

    // Inputs found by fuzzing (a selector byte, then the file): schedules that load must save
    // into files that load, and a file read and saved again is the same file. The marker text
    // with a blank in front, in a holiday row's number or a link row's name beyond the last
    // filled row, was once written out as the marker and the file no longer opened.
    void fuzzedFilesSaveAndReadBack_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("sound");  // nothing to report when read
        QTest::newRow("marker in an empty holiday row") << "fuzz_schedule_file-marker-in-holiday-row.bin" << true;
        QTest::newRow("marker in an empty link row") << "fuzz_schedule_file-marker-in-link-row.bin" << true;
        // A link with one side empty once took the name of a phase left without a number when
        // read again, so the second save differed from the first.
        QTest::newRow("crash 660596b8") << "fuzz_schedule_file-crash-660596b8.bin" << false;
    }
    void fuzzedFilesSaveAndReadBack() {
        QFETCH(QString, fixture);
        QFETCH(bool, sound);
        // mid(1) drops the selector byte, which is not part of the schedule file.
        QVERIFY(WriteFileBytes(ScheduleFile, ReadFileBytes(FixturePath("fuzzed/" + fixture)).mid(1)));
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QVERIFY(SaveScheduleFile());
        const QByteArray saved = ReadFileBytes(ScheduleFile);
        // The marker text with a blank in front must not be carried over from the input. The two
        // rounds that follow start from the saved file, not from the fixture, because the first
        // save may tidy up the input and only its result has to stay the same.
        QVERIFY(!saved.contains("\r\n ##FineDatiCronoP##\r\n"));
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
            QVERIFY(SaveScheduleFile());
            QCOMPARE(ReadFileBytes(ScheduleFile), saved);
        }
        // For the input that is not sound, messages are allowed but not required.
        if (sound) QVERIFY(dialogs_->messages().isEmpty());
    }

    // A negative count of the header reads no rows, and says so.
    void negativeCountIsReported_data() {
        QTest::addColumn<int>("line");
        QTest::newRow("last phase row") << 2;
        QTest::newRow("bad-weather rows") << 5;
        QTest::newRow("link rows") << 6;
        QTest::newRow("holiday rows") << 20;
    }
    // Unlike a count that is too large, a negative one still lets the file load. The single
    // message shows that the later blocks were found in their place and raised no further errors.
    void negativeCountIsReported() {
        QFETCH(int, line);
        QVERIFY(WriteFileBytes(ScheduleFile, WithLine(ReadFileBytes(FixturePath("golden_schedule_two.CrP")), line, "-3")));
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY2(dialogs_->messages().at(0).contains(QStringLiteral("Dati numerici errati")),
                 qPrintable(dialogs_->messages().at(0)));
    }

    // --- Failures ---------------------------------------------------------------------------

    void missingFileStartsNew() {
        // A missing file has a result of its own and shows no message, so the caller can tell a
        // new schedule from a file that could not be read.
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Missing);
        QVERIFY(dialogs_->shown.isEmpty());
    }

    void damagedCountIsNotOpened_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("last phase row") << 2 << "2000000000";
        QTest::newRow("values per phase") << 3 << "2000000000";
        QTest::newRow("bad-weather values") << 4 << "2000000000";
        QTest::newRow("bad-weather rows") << 5 << "2000000000";
        QTest::newRow("link rows") << 6 << "2000000000";
        // The largest 32-bit int, which any further addition or multiplication in int would
        // overflow.
        QTest::newRow("values per link") << 7 << "2147483647";
        QTest::newRow("holiday rows") << 20 << "2000000000";
        QTest::newRow("values per holiday") << 21 << "2000000000";
        // Small counts that still run past the end of their block.
        QTest::newRow("two phases too many") << 2 << "5";
        QTest::newRow("values per phase past the block") << 3 << "40";
        // The link block of the golden file holds 9 rows, so 17 runs 8 rows past its end.
        QTest::newRow("link rows past the block") << 6 << "17";
    }
    void damagedCountIsNotOpened() {
        QFETCH(int, line);
        QFETCH(QString, text);
        const QByteArray damaged = WithLine(ReadFileBytes(FixturePath("golden_schedule_two.CrP")), line, text);
        QVERIFY(WriteFileBytes(ScheduleFile, damaged));
        // Puts known content into memory before the load that fails, so that a partly read file
        // would show in the comparison of row 2 below.
        SetTwoPhaseSchedule();
        const QStringList before = PhaseValues(2);
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Unreadable);
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(dialogs_->messages().at(0).startsWith(QStringLiteral("Errore: File danneggiato [") + ScheduleFile));
        QCOMPARE(PhaseValues(2), before);  // the schedule in memory is untouched

        // The window may start a new schedule, but it is never saved over the damaged file.
        ResetSchedule();
        // The refusal has to survive ResetSchedule: a schedule started anew after the failed load
        // still has the damaged file's name in ScheduleFile, and saving it would destroy what
        // might be recovered.
        QVERIFY(!SaveScheduleFile());
        QCOMPARE(ReadFileBytes(ScheduleFile), damaged);
        QVERIFY(dialogs_->messages().last().contains(QStringLiteral("salvataggio annullato")));
    }

    void failedSaveIsReportedAndKeepsTheFiles() {
        SetTwoPhaseSchedule();
        QVERIFY(SaveScheduleFile());
        const QByteArray first = ReadFileBytes(ScheduleFile);
        // The second save makes the live file and its backup differ: the backup holds the first
        // version and the live file \"seconda\". A failed third save that disturbed either one
        // would then be noticed.
        Schedule.Phases.setCell(2, PhaseDescriptionColumn, QStringLiteral("seconda"));
        QVERIFY(SaveScheduleFile());
        const QByteArray saved = ReadFileBytes(ScheduleFile);
        QCOMPARE(ReadFileBytes(BackupName(ScheduleFile)), first);
        Schedule.Phases.setCell(2, PhaseDescriptionColumn, QStringLiteral("cambiata"));
        Schedule.ScheduleModified = true;
        // The new file disappears before it takes the live name, as a failing disk would lose it.
        const QString folder = folder_->path();
        // Runs inside SaveScheduleFile and acts at the NewFileWritten step alone, removing the
        // hidden .tmp file so that there is nothing left to take the live name. The folder is
        // captured by value, and folder + name relies on its path ending with a separator.
        SafeSaveStepHook = [folder](SafeSaveStep step) {
            if (step != SafeSaveStep::NewFileWritten) return;
            for (const QString& name : FilesIn(folder))
                if (name.startsWith(QLatin1Char('.')) && name.endsWith(QStringLiteral(".tmp")))
                    QFile::remove(folder + name);
        };
        QVERIFY(!SaveScheduleFile());
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(dialogs_->messages().at(0).startsWith(QStringLiteral("Errore: Impossibile salvare il file ") + ScheduleFile));
        // The change to \"cambiata\" is still not on disk, so the schedule has to keep counting as
        // modified.
        QVERIFY(Schedule.ScheduleModified);
        // Both files as they were: the live one and its backup.
        QCOMPARE(ReadFileBytes(ScheduleFile), saved);
        QCOMPARE(ReadFileBytes(BackupName(ScheduleFile)), first);
        // The exact list shows that no temporary file stays behind, and gives the form of the
        // backup name: the dot of the extension goes and .old is added.
        QCOMPARE(FilesIn(folder), QStringList({"Nuovo.CrP", "NuovoCrP.old"}));
    }

    // --- Tables -----------------------------------------------------------------------------

    void sortPhaseRows_data() {
        // Each row puts its cells into the given column of phases 01, 02 and so on, from row 2
        // down, and lists the phase numbers expected afterwards. The column is converted to int
        // because Qt Test requires the type of a value to match the declared column.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("order");  // the phase numbers after sorting
        QTest::newRow("dates, unreadable first, equal keep order")
            << int(PhaseStartColumn) << true
            << QStringList{"Mer 05/06/2024", "03/06/2024", "", "Lun 03/06/2024", "xyz"}
            << QStringList{"03", "05", "02", "04", "01"};
        // Turning the order round does not turn round equal rows: 02 and 05 share 31/12/2024 and
        // stay in that order. The blank date, first when ascending, now comes last.
        QTest::newRow("dates descending") << int(PhaseEndColumn) << false
                                          << QStringList{"01/01/2023", "31/12/2024", "", "15/06/2024", "31/12/2024"}
                                          << QStringList{"02", "05", "04", "01", "03"};
        // Compared as numbers, with a blank between thousands and a comma for decimals: -5, 30.5,
        // 200, 200, 1000. As texts, \"1 000,00\" would come before \"200\".
        QTest::newRow("amounts as numbers") << int(PhaseAmountColumn) << true
                                            << QStringList{"1 000,00", "200", "-5", "200", "30,5"}
                                            << QStringList{"03", "05", "02", "04", "01"};
        QTest::newRow("descriptions as upper-case texts")
            << int(PhaseDescriptionColumn) << true << QStringList{"scavi", "Allestimento", "opere", "SCAVI", "b"}
            << QStringList{"02", "05", "03", "01", "04"};
    }
    void sortPhaseRows() {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, order);
        ResetSchedule();
        for (int i = 0; i < cells.size(); ++i) {
            Schedule.Phases.setCell(2 + i, PhaseNumberColumn, QStringLiteral("0%1").arg(i + 1));
            Schedule.Phases.setCell(2 + i, column, cells[i]);
        }
        SortPhaseRows(column, ascending);
        QStringList numbers;
        for (int i = 0; i < cells.size(); ++i) numbers << Schedule.Phases.cell(2 + i, PhaseNumberColumn);
        QCOMPARE(numbers, order);
        if (column == PhaseStartColumn) {
            // Dates come back as weekday date texts; no date as blank.
            QCOMPARE(Schedule.Phases.cell(2, column), QString());
            QCOMPARE(Schedule.Phases.cell(4, column), QStringLiteral("Lun 03/06/2024"));
            QCOMPARE(Schedule.Phases.cell(6, column), QStringLiteral("Mer 05/06/2024"));
        }
    }

    void findingPhasesAndLinkNames() {
        ResetSchedule();
        SetPhase(2, kPhase01);
        // LastPhaseRow must give 4 although row 3 is empty, so it cannot stop at the first gap.
        SetPhase(4, kPhase02);  // row 3 empty
        Schedule.Phases.setCell(3, PhaseNumberColumn, QString());
        QCOMPARE(LastPhaseRow(), 4);
        int row = 0;
        QVERIFY(FindPhaseRow(QStringLiteral("02"), row));
        QCOMPARE(row, 4);
        QVERIFY(!FindPhaseRow(QStringLiteral("2"), row));  // exactly the text
        QVERIFY(!FindPhaseRow(QString(), row));             // an empty row is no phase
        // Starts at a value that is no ordinal, so the 3 below must have been written by the call.
        // It is the number that the reset left in column 0 of row 4, the row number less 1; a
        // negative text there makes the search fail.
        int ordinal = -5;
        QVERIFY(FindGanttOrdinal(QStringLiteral("02"), ordinal));
        QCOMPARE(ordinal, 3);
        Schedule.Phases.setCell(4, 0, QStringLiteral("-1"));
        QVERIFY(!FindGanttOrdinal(QStringLiteral("02"), ordinal));

        Schedule.Links.setCell(2, LinkPredecessorColumn, QStringLiteral("02"));
        Schedule.Links.setCell(2, LinkSuccessorColumn, QStringLiteral("09"));
        // No phase has the number 09, so RefreshLinkNames must clear this old name rather than
        // leave it beside a number it does not belong to.
        Schedule.Links.setCell(2, LinkSuccessorNameColumn, QStringLiteral("vecchio"));
        RefreshLinkNames(2);
        QCOMPARE(Schedule.Links.cell(2, LinkPredecessorNameColumn), kPhase02[1]);
        QCOMPARE(Schedule.Links.cell(2, LinkSuccessorNameColumn), QString());
        QCOMPARE(LastLinkRow(), 2);
    }

    void calendarFromTheTables() {
        ResetSchedule();
        // Rounded to whole days, so 2,6 counts as 3. Bad-weather rows count from 0 for January,
        // while holiday rows count from 1.
        Schedule.BadWeather.setCell(0, 1, QStringLiteral("2,6"));
        Schedule.BadWeather.setCell(11, 1, QStringLiteral("4"));
        Schedule.Holidays.setCell(2, HolidayDayColumn, QStringLiteral("6"));
        // Clears 25/04 in the third holiday row. The emptied row still takes a place in
        // HolidayText, as 00/00, and the days after it keep their positions.
        Schedule.Holidays.setCell(3, HolidayDayColumn, QString());
        Schedule.Holidays.setCell(3, HolidayMonthColumn, QString());
        Schedule.WorksStart = {3, 6, 2024};
        // False means that every number could be read; the text \"tre\" below turns it to true.
        // The call also writes back to the table, padding the day 6 to 06.
        QVERIFY(!RefreshScheduleCalendar());
        QCOMPARE(Schedule.MonthlyBadWeatherDays[0], 3.0f);  // whole days
        QCOMPARE(Schedule.MonthlyBadWeatherDays[11], 4.0f);
        QCOMPARE(Schedule.MonthlyBadWeatherDays[5], 0.0f);
        QVERIFY(Schedule.HolidayText.startsWith(QStringLiteral("01/01 06/01 00/00 01/05 ")));
        QCOMPARE(Schedule.Holidays.cell(2, HolidayDayColumn), QStringLiteral("06"));
        QCOMPARE(Schedule.WorksStartDate, PackDate(3, 6, 2024));

        Schedule.HolidaysActive = false;
        Schedule.BadWeather.setCell(3, 1, QStringLiteral("tre"));
        QVERIFY(RefreshScheduleCalendar());
        QVERIFY(Schedule.HolidayText.isEmpty());
    }

    void clipboardLinesOfAPhase() {
        ResetSchedule();
        SetPhase(2, kPhase01);
        Schedule.Phases.setCell(2, PhaseExtraReasonColumn, QStringLiteral(" pioggia\tforte "));
        const QStringList lines = PhaseClipboardLines(Schedule.Phases, 2) + PhaseClipboardLines(Schedule.Phases, 2);
        QCOMPARE(lines.size(), 32);
        QCOMPARE(lines.at(14), QStringLiteral("pioggiaforte"));
        // A phase takes 16 lines, so 16 is where the second copy starts. At 32 no lines are left,
        // and the call returns false instead of reading past the list.
        QVERIFY(PhaseFromClipboardLines(Schedule.Phases, 5, lines, 16));
        QCOMPARE(Schedule.Phases.cell(5, PhaseDescriptionColumn), kPhase01[1]);
        QVERIFY(!PhaseFromClipboardLines(Schedule.Phases, 6, lines, 32));
        QCOMPARE(ScheduleClipboardPath(), folder_->path(QStringLiteral("AppCrono.tmp")));
    }

    // --- Choosing the file ------------------------------------------------------------------

    void askOpenSchedule() {
        // The chosen name ends in .txt, and the program's own extension replaces it. The file does
        // not exist, which the dialog allows so that a new schedule can be named here.
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Scuola.txt")));
        QVERIFY(AskOpenSchedule(false));
        QCOMPARE(ScheduleFile, folder_->path(QStringLiteral("Scuola.CrP")));
        QCOMPARE(dialogs_->fileRequests.size(), 1);
        const FileDialogRequest& request = dialogs_->fileRequests.first();
        QCOMPARE(request.title, QStringLiteral("Cronoprogramma da aprire"));
        QCOMPARE(request.filter, QStringLiteral("Cronoprogrammi|*.CrP"));
        QVERIFY(request.allowNewFile);

        // Asked to save first: Annulla stops before the dialog.
        Schedule.ScheduleModified = true;
        dialogs_->answers.enqueue(AnswerCancel);
        QVERIFY(!AskOpenSchedule(true));
        QCOMPARE(dialogs_->fileRequests.size(), 1);
        QCOMPARE(dialogs_->messages(), QStringList{"Salvare le modifiche"});
        // Si saves first.
        dialogs_->answers.enqueue(AnswerYes);
        dialogs_->openFiles.enqueue(QString());
        // An empty path stands for a cancelled dialog, so the call returns false. The save asked
        // for by the answer Yes has been done by then, to the Scuola.CrP chosen earlier, and it is
        // not undone.
        QVERIFY(!AskOpenSchedule(true));
        QVERIFY(QFileInfo::exists(folder_->path(QStringLiteral("Scuola.CrP"))));
        QVERIFY(!Schedule.ScheduleModified);
    }

    void ensureScheduleChosen() {
        // An existing file needs no dialog; a missing one asks.
        ResetSchedule();
        QVERIFY(SaveScheduleFile());
        QVERIFY(EnsureScheduleChosen());
        QVERIFY(dialogs_->fileRequests.isEmpty());
        ScheduleFile = folder_->path(QStringLiteral("Altro.CrP"));
        // No path is queued for the dialog, so nothing is chosen and the call returns false; the
        // request count shows that it did ask.
        QVERIFY(!EnsureScheduleChosen());
        QCOMPARE(dialogs_->fileRequests.size(), 1);
    }

private:
    // Held by pointer so that init and cleanup can create and destroy both for each test, instead
    // of once for the whole class.
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

// The moc file is included below because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit.
QUIB_TEST_GUILESS_MAIN(TestScheduleFile)
#include "tst_schedule_file.moc"
