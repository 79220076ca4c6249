/*
 * Exercises the editing of a works schedule: grid widths and cell looks, totals, row deletion,
 * clipboard, keys of the small tables, and opening and saving. The tests act on the global
 * Schedule and ScheduleFile, which init() sets up again before each one, so no test builds on what
 * another has left. A typical test writes phases straight into the grid, queues the replies the
 * dialogs will give, calls the editing function, then compares cells, the ScheduleModified flag
 * and the recorded messages. Replies are used up in order, so they must be queued before the call
 * that asks.
 */
#include "core/colours.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "estimating/schedule.h"
#include "estimating/schedule_editing.h"
#include "estimating/schedule_file.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>
#include <type_traits>

using namespace quib;
using namespace quib::test;

namespace {

// Holds one phase as the text of its grid cells, in UTF-8. The fields do not follow the grid's
// column order; SetPhaseRow() pairs each with its column constant.
struct PhaseRow {
    const char* number;
    const char* description;
    const char* amount;
    const char* start;
    const char* end;
    const char* workingDays;
    const char* hours;
    const char* hoursPerDay;
    const char* labour;
};

// Three phases of a small job, June and July 2024.
constexpr PhaseRow kThreePhases[] = {
    {"01", "Scavi", "10 000,00", "Lun 03/06/2024", "Lun 17/06/2024", "10", "160", "8", "4 000,00"},
    {"02", "Murature", "20 000,00", "Mar 18/06/2024", "Ven 05/07/2024", "14", "300", "8", "6 000,00"},
    {"03", "Finiture", "5 000,00", "Lun 08/07/2024", "Ven 19/07/2024", "10", "90", "6", "1 500,00"},
};

// Writes the cells directly, without going through an editing function, so ScheduleModified stays
// as it was. The ordinal column is left alone, because it belongs to the grid row and not to the
// phase.
void SetPhaseRow(int row, const PhaseRow& p) {
    TextGrid& g = Schedule.Phases;
    g.setCell(row, PhaseNumberColumn, QString::fromUtf8(p.number));
    g.setCell(row, PhaseDescriptionColumn, QString::fromUtf8(p.description));
    g.setCell(row, PhaseAmountColumn, QString::fromUtf8(p.amount));
    g.setCell(row, PhaseStartColumn, QString::fromUtf8(p.start));
    g.setCell(row, PhaseEndColumn, QString::fromUtf8(p.end));
    g.setCell(row, PhaseWorkingDaysColumn, QString::fromUtf8(p.workingDays));
    g.setCell(row, PhaseHoursColumn, QString::fromUtf8(p.hours));
    g.setCell(row, PhaseHoursPerDayColumn, QString::fromUtf8(p.hoursPerDay));
    g.setCell(row, PhaseLabourAmountColumn, QString::fromUtf8(p.labour));
}

// Fills three consecutive rows. With the default they are rows 2, 3 and 4, below the two heading
// rows 0 and 1, and the tests use these row numbers literally.
void SetThreePhasesFrom(int firstRow = FirstPhaseRow) {
    for (const PhaseRow& p : kThreePhases) SetPhaseRow(firstRow++, p);
}

// Reads the global Schedule, so it shows the state after the last call; the result is a copy that
// later edits do not change.
QString PhaseCell(int row, int column) { return Schedule.Phases.cell(row, column); }

// type_identity_t keeps the list out of template deduction, so T comes from the queue alone and
// the items convert to it. A QQueue<QString> would thus accept a list of string literals, which
// would otherwise give a conflicting T.
template <typename T>
void Enqueue(QQueue<T>& queue, std::initializer_list<std::type_identity_t<T>> items) {
    for (const T& item : items) queue.enqueue(item);
}

}  // namespace

// Each private slot is run by Qt Test as a test, except init(), cleanup() and the slots ending in
// _data, which supply rows to the slot of the same name. A failing QVERIFY or QCOMPARE returns
// from the slot at once, so later steps of a test may count on the earlier ones.
class TestScheduleEditing : public QObject {
    Q_OBJECT

private:
    // Lives for one test; the schedule files are created inside it, so their names cannot clash
    // between tests.
    std::unique_ptr<TempProgramFolder> folder_;
    // Stands in for the user: it hands out the queued answers and file names and records the text
    // of questions and errors in messages().
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    // Runs before every test and before every data row. The folder must exist first, because
    // ScheduleFile is built from its path.
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // A fixed current date, 11 June 2024, keeps results from depending on the day the tests
        // are run.
        TodayDay = 11;
        TodayMonth = 6;
        TodayYear = 2024;
        ScheduleFile = folder_->path(QStringLiteral("Lavoro.CrP"));
        ResetSchedule();
        // Day, month, year. Set after ResetSchedule() so that the reset cannot replace it. It
        // equals the start of the first sample phase, so the three phases alone cause no early
        // start error.
        Schedule.WorksStart = {3, 6, 2024};
    }
    // Also runs after a failed test. The objects go in the reverse order of their creation.
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // --- Phase grid layout and look ---------------------------------------------------------

    void phaseGridLayout() {
        // One width for each of the 17 columns. They add up to 1800, well over the 1029 passed in,
        // so the columns are not squeezed to fit the grid.
        const std::array<int, PhaseColumnCount> expected{40, 40, 370, 110, 120, 120, 50, 50, 50,
                                                         90, 60, 60, 70, 100, 70, 330, 70};
        QCOMPARE(LayoutPhaseGrid(1029), expected);
        // A grid narrower than the reserve gives no negative widths.
        for (int w : LayoutPhaseGrid(10)) QVERIFY(w >= 0);
        // The link grid: the names take what the two numbers leave.
        const std::array<int, LinkColumnCount> links = LayoutLinkGrid(502);
        // The two names do not get equal shares: the predecessor's takes 211 and the successor's
        // 206. With two numbers of 40 that makes 497 of the 502.
        QCOMPARE(links[LinkPredecessorNameColumn], 211);
        QCOMPARE(links[LinkPredecessorColumn], 40);
        QCOMPARE(links[LinkSuccessorColumn], 40);
        QCOMPARE(links[LinkSuccessorNameColumn], 502 - 2 - 211 - 40 - 40 - 3);
    }

    // Qt Test calls this once, before init(), so the rows may use only globals that need no
    // set-up, such as Colours. The values of a row must follow the order of the addColumn() calls,
    // as they are matched by position and type.
    void phaseCellLook_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("right");
        // Even rows have the band colour and odd rows white; the two date columns, 4 and 5, darken
        // whichever of the two applies.
        const QColor white(255, 255, 255), band = Colours.HighlightRows1, black(0, 0, 0);
        const QColor navy(0, 0, 128), red(255, 0, 0), maroon(128, 0, 0), green(0, 128, 0);
        QTest::newRow("phase number, odd row") << 3 << 1 << false << true << navy << white << false;
        QTest::newRow("description, even row") << 2 << 2 << false << true << navy << band << false;
        QTest::newRow("works amount") << 3 << 3 << false << true << red << white << true;
        QTest::newRow("start, odd row shaded") << 3 << 4 << false << true << maroon << ShadeColor(white, -12) << false;
        QTest::newRow("end, even row shaded") << 4 << 5 << false << true << maroon << ShadeColor(band, -12) << false;
        QTest::newRow("total days") << 2 << 6 << false << true << red << band << true;
        QTest::newRow("labour share") << 2 << 7 << false << true << black << band << true;
        QTest::newRow("working days") << 5 << 8 << false << true << green << white << true;
        QTest::newRow("labour amount") << 5 << 13 << false << true << red << white << true;
        QTest::newRow("reason") << 5 << 15 << false << true << black << white << false;
        QTest::newRow("bad weather") << 6 << 16 << false << true << black << band << true;
        // Column 0, the headings and the focused cell look plain.
        QTest::newRow("ordinal") << 3 << 0 << false << false << black << QColor(Colours.Table1) << false;
        QTest::newRow("heading") << 1 << 3 << false << false << black << QColor(Colours.Table1) << true;
        // The same cell as "works amount" above, but with focus: it loses the red text and the own
        // drawing, yet keeps its right alignment.
        QTest::newRow("focused") << 3 << 3 << true << false << black << white << true;
    }
    void phaseCellLook() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, focused);
        const CellStyle style = PhaseCellLook(row, column, focused);
        QTEST(style.ownDrawing, "own");
        QTEST(style.text, "text");
        QTEST(style.background, "background");
        QTEST(style.align == CellAlign::Right, "right");
        // The margin follows from the alignment, so it is derived here and has no data column.
        QCOMPARE(style.margin, style.align == CellAlign::Right ? 3 : 2);
        // The separate colour functions must agree with the combined style, but only for cells
        // with their own drawing; headings, column 0 and the focused cell take their colours
        // elsewhere.
        if (style.ownDrawing) {
            QCOMPARE(PhaseColumnFontColour(column), style.text);
            QCOMPARE(PhaseRowBackground(row, column), style.background);
        }
    }

    // --- Totals ------------------------------------------------------------------------------

    void totalsOfThreePhases() {
        SetThreePhasesFrom();
        const ScheduleTotals t = ShowScheduleTotals();
        QCOMPARE(t.firstStart, QStringLiteral("Lun 03/06/2024"));
        QCOMPARE(t.lastEnd, QStringLiteral("Ven 19/07/2024"));
        // 10 + 14 + 10. The numeric totals end in a blank, which is part of the expected text; the
        // dates have none.
        QCOMPARE(t.workingDays, QStringLiteral("34 "));
        // The difference of the two dates: 27 days to 30 June plus 19 in July. Counting both end
        // days would give 47.
        QCOMPARE(t.continuousDays, QStringLiteral("46 "));  // 3 June to 19 July
        QCOMPARE(t.worksAmount, QStringLiteral("35 000,00 "));
        QCOMPARE(t.labourAmount, QStringLiteral("11 500,00 "));
        // 11 500 / 35 000 = 0,32857, shown as a percentage.
        QCOMPARE(t.labourShare, QStringLiteral("32,86 "));
        QCOMPARE(t.averageCost, QStringLiteral("63,64 "));  // works amount / 550 hours
        QCOMPARE(t.hours, QStringLiteral("550 "));
        // 20 + 37,5 + 15 man-days: part of a day counts whole.
        QCOMPARE(t.manDays, QStringLiteral("73 "));
        QCOMPARE(t.hoursPerDay, QStringLiteral("7,59 "));  // 550 / 72,5
        // The unrounded hours per day go into the division, so this equals 72,5 man-days / 34
        // working days = 2,132.
        QCOMPARE(t.workers, QStringLiteral("2,13 "));      // 550 / (34 x 7,586)
        QCOMPARE(t.days, QStringLiteral("46 "));
        // 46 / 7 = 6,571.
        QCOMPARE(t.weeks, QStringLiteral("6,57 "));
        // 3 June to 3 July is the whole month; the 16 days left up to 19 July are the fraction.
        QCOMPARE(t.months, QStringLiteral("1,52 "));  // 1 + 16/31
        QCOMPARE(t.years, QStringLiteral("0,13 "));
        QVERIFY(!t.badNumber);
        QCOMPARE(dialogs_->messages(), QStringList());

        // "Giorni continuativi" counts from the works start, the weeks from the first phase.
        Schedule.WorksStart = {1, 6, 2024};
        // Row 3 is the second phase. Its 300 hours can no longer be read and drop out of the sum,
        // 550 - 300 = 250, while the other totals are still worked out.
        Schedule.Phases.setCell(3, PhaseHoursColumn, QStringLiteral("tre"));
        const ScheduleTotals later = ShowScheduleTotals();
        // Moving the works start back two days adds two to 46, but the span in weeks still runs
        // from 3 June.
        QCOMPARE(later.continuousDays, QStringLiteral("48 "));
        QCOMPARE(later.weeks, QStringLiteral("6,57 "));
        QCOMPARE(later.hours, QStringLiteral("250 "));
        // The list covers both calls, so the single entry shows that the error came from the
        // second one.
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: Dati numerici errati"});
    }

    void earlyStartIsReportedOnce() {
        SetThreePhasesFrom();
        // Two phases start before the works start: the last one met is named.
        Schedule.Phases.setCell(4, PhaseStartColumn, QStringLiteral("Mer 05/06/2024"));
        // Rows 2 (3 June) and 4 (5 June) now start too early, row 3 (18 June) does not. Row 4 is
        // met last, so its date is reported, although 3 June remains the first start.
        Schedule.WorksStart = {10, 6, 2024};
        const ScheduleTotals t = ShowScheduleTotals();
        QCOMPARE(t.earlyStart, QStringLiteral("Mer 05/06/2024"));
        QCOMPARE(t.firstStart, QStringLiteral("Lun 03/06/2024"));
        QCOMPARE(dialogs_->messages(),
                 QStringList{"Errore: Data iniziale [Mer 05/06/2024] precedente alla consegna lavori"});
    }

    void noPhaseGivesBlankTotals() {
        // Rows with numbers but neither phase number nor description are no phases.
        Schedule.Phases.setCell(2, PhaseAmountColumn, QStringLiteral("100"));
        const ScheduleTotals t = ShowScheduleTotals();
        // Pointers let one loop check many fields without copying the strings.
        for (const QString* field : {&t.firstStart, &t.lastEnd, &t.workingDays, &t.continuousDays, &t.worksAmount,
                                     &t.labourAmount, &t.averageCost, &t.hours, &t.manDays, &t.days, &t.years})
            QVERIFY(field->isEmpty());
        // Phases without dates: no span to count in weeks, months or years.
        Schedule.Phases.setCell(2, PhaseNumberColumn, QStringLiteral("01"));
        const ScheduleTotals undated = ShowScheduleTotals();
        QCOMPARE(undated.worksAmount, QStringLiteral("100,00 "));
        QVERIFY(undated.weeks.isEmpty() && undated.months.isEmpty() && undated.years.isEmpty());
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // --- Rows --------------------------------------------------------------------------------

    void deletingRows() {
        SetThreePhasesFrom();
        const int last = Schedule.Phases.rowCount() - 1;
        // A phase in the very last row shows whether the shift after a deletion reaches the end of
        // the grid.
        SetPhaseRow(last, kThreePhases[0]);
        // Row 1 is a heading: the deletion is refused and must not mark the schedule as modified.
        QVERIFY(!DeletePhaseRow(Schedule, 1));
        QVERIFY(!Schedule.ScheduleModified);
        QVERIFY(DeletePhaseRow(Schedule, 2));
        QCOMPARE(PhaseCell(2, PhaseDescriptionColumn), QStringLiteral("Murature"));
        QCOMPARE(PhaseCell(3, PhaseDescriptionColumn), QStringLiteral("Finiture"));
        QCOMPARE(PhaseCell(4, PhaseDescriptionColumn), QString());
        QCOMPARE(PhaseCell(2, PhaseOrdinalColumn), QStringLiteral("1"));  // the ordinals stay
        // Everything below the deleted row has moved up by one, including the phase placed at the
        // bottom.
        QCOMPARE(PhaseCell(last - 1, PhaseDescriptionColumn), QStringLiteral("Scavi"));
        QVERIFY(Schedule.ScheduleModified);
        // The last grid row can be deleted too.
        QVERIFY(DeletePhaseRow(Schedule, last - 1));
        // With the bottom phase gone, only "Murature" and "Finiture" remain, in rows 2 and 3.
        QCOMPARE(LastPhaseRow(), 3);

        Schedule.Links.setCell(1, LinkPredecessorColumn, QStringLiteral("01"));
        Schedule.Links.setCell(2, LinkPredecessorColumn, QStringLiteral("02"));
        Schedule.Links.setCell(2, LinkSuccessorNameColumn, QStringLiteral("nome"));
        // The link grid has a single heading row, so row 1 is its first link and row 0 is refused
        // below. The whole row moves up, names included.
        QVERIFY(DeleteLinkRow(Schedule, 1));
        QCOMPARE(Schedule.Links.cell(1, LinkPredecessorColumn), QStringLiteral("02"));
        QCOMPARE(Schedule.Links.cell(1, LinkSuccessorNameColumn), QStringLiteral("nome"));
        QCOMPARE(LastLinkRow(), 1);
        QVERIFY(!DeleteLinkRow(Schedule, 0));

        QVERIFY(DeleteHolidayRow(Schedule, 1));  // 01/01 goes, 06/01 moves up
        QCOMPARE(Schedule.Holidays.cell(1, HolidayDayColumn), QStringLiteral("06"));
        // As with the phases, the number column is fixed to the row: the content moves, the "1"
        // stays.
        QCOMPARE(Schedule.Holidays.cell(1, HolidayNumberColumn), QStringLiteral("1"));
        QCOMPARE(LastHolidayRow(), 24);
    }

    void clearingTablesAsks() {
        SetThreePhasesFrom();
        // Set to false so that the later check proves LinkAllPhasesAndActivate() turned the links
        // on.
        Schedule.LinksActive = false;
        // In order: refuse clearing the phases, accept it, accept filling the holidays, decline
        // the summer closing, accept clearing the holidays. The five messages below match these
        // one by one.
        Enqueue(dialogs_->answers, {AnswerNo, AnswerYes, AnswerYes, AnswerNo, AnswerYes});
        QVERIFY(!AskClearPhaseTable());
        QCOMPARE(LastPhaseRow(), 4);
        QVERIFY(!Schedule.ScheduleModified);
        QVERIFY(AskClearPhaseTable());
        // An empty phase table gives 1, the last heading row, whereas the holiday and link tables,
        // with one heading row, give 0.
        QCOMPARE(LastPhaseRow(), 1);
        QVERIFY(Schedule.ScheduleModified);
        // "Inizializza" asks for the summer closing: without it only 15 August.
        QVERIFY(AskInitHolidayTable());
        QCOMPARE(LastHolidayRow(), 10);
        QVERIFY(AskClearHolidayTable());
        QCOMPARE(LastHolidayRow(), 0);
        QCOMPARE(dialogs_->messages(),
                 QStringList({"Confermi azzeramento tabella Dati", "Confermi azzeramento tabella Dati",
                              "Confermi inizializzazione tabella Festività", "Inserire le ferie",
                              "Confermi azzeramento tabella Festività"}));

        SetThreePhasesFrom();
        LinkAllPhasesAndActivate();
        QVERIFY(Schedule.LinksActive);
        // Three phases chained in sequence make two links, 01 to 02 and 02 to 03.
        QCOMPARE(LastLinkRow(), 2);
        QCOMPARE(Schedule.Links.cell(2, LinkSuccessorNameColumn), QStringLiteral("Finiture"));
        Enqueue(dialogs_->answers, {AnswerYes});
        QVERIFY(AskClearLinkTable());
        QCOMPARE(LastLinkRow(), 0);
    }

    // --- Clipboard ---------------------------------------------------------------------------

    void clipboardCopyAppendPaste() {
        SetThreePhasesFrom();
        QVERIFY(CopyPhasesToClipboard(3, 2, false));  // either order
        // The true appends: row 4 is added behind rows 2 and 3 already on the clipboard.
        QVERIFY(CopyPhasesToClipboard(4, 4, true));
        QStringList lines;
        QVERIFY(ReadLineFile(ScheduleClipboardPath(), lines));
        // The clipboard is a text file with a fixed number of lines per phase, the phase number
        // first and the description second. Phase k, counted from 0, therefore starts at line k *
        // ClipboardLinesPerPhase.
        QCOMPARE(lines.size(), 3 * ClipboardLinesPerPhase);
        QCOMPARE(lines.at(0), QStringLiteral("01"));
        QCOMPARE(lines.at(ClipboardLinesPerPhase + 1), QStringLiteral("Murature"));
        QCOMPARE(lines.at(2 * ClipboardLinesPerPhase), QStringLiteral("03"));
        // "Copia" replaces what was there; heading rows are not copied.
        QVERIFY(CopyPhasesToClipboard(0, 2, false));
        QVERIFY(ReadLineFile(ScheduleClipboardPath(), lines));
        // Of rows 0 to 2 only row 2 holds a phase, so a single record is left.
        QCOMPARE(lines.size(), ClipboardLinesPerPhase);

        QVERIFY(CopyPhasesToClipboard(2, 4, false));
        // Pasting over empty rows asks nothing; over any filled row it asks once.
        QCOMPARE(PastePhasesFromClipboard(10), 3);
        QCOMPARE(PhaseCell(12, PhaseDescriptionColumn), QStringLiteral("Finiture"));
        // The ordinal is that of the target row, 12 - 1, and is not brought along from the source
        // row.
        QCOMPARE(PhaseCell(12, PhaseOrdinalColumn), QStringLiteral("11"));
        QVERIFY(Schedule.ScheduleModified);
        Schedule.ScheduleModified = false;
        // The current row is empty, the third row to be overwritten is not.
        SetPhaseRow(7, kThreePhases[0]);
        Enqueue(dialogs_->answers, {AnswerNo});
        // Three phases from row 5 would reach row 7, which is filled. After the refusal even the
        // empty rows 5 and 6 stay untouched, so the question has to come before the first write.
        QCOMPARE(PastePhasesFromClipboard(5), 0);
        QCOMPARE(PhaseCell(5, PhaseDescriptionColumn), QString());
        QVERIFY(!Schedule.ScheduleModified);
        Enqueue(dialogs_->answers, {AnswerYes});
        QCOMPARE(PastePhasesFromClipboard(5), 3);
        QCOMPARE(PhaseCell(7, PhaseDescriptionColumn), QStringLiteral("Finiture"));
        QCOMPARE(PhaseCell(8, PhaseDescriptionColumn), QString());
        // Just two questions for three pastes: the one at row 10 met only empty rows.
        QCOMPARE(dialogs_->messages(), QStringList({"Confermi riscrittura riga", "Confermi riscrittura riga"}));

        // Heading rows take nothing; a missing clipboard is reported.
        QCOMPARE(PastePhasesFromClipboard(1), 0);
        QVERIFY(QFile::remove(ScheduleClipboardPath()));
        // Drops the two questions recorded above, so that the next comparison sees the read error
        // alone.
        dialogs_->clear();
        QCOMPARE(PastePhasesFromClipboard(20), 0);
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: Lettura da appunti"});
    }

    // --- Keys of the small tables -----------------------------------------------------------

    void tableKeys_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextColumn");
        const int bad = int(ScheduleTable::BadWeather), links = int(ScheduleTable::Links),
                  holidays = int(ScheduleTable::Holidays);
        QTest::newRow("bad weather: down") << bad << 3 << 1 << true << 4 << 1;
        // Bad weather has twelve rows, 0 to 11, and no heading, so it wraps to row 0; links and
        // holidays stop at their last row instead.
        QTest::newRow("bad weather: December to January") << bad << 11 << 1 << true << 0 << 1;
        QTest::newRow("bad weather: Tab stays") << bad << 11 << 1 << false << 11 << 1;
        QTest::newRow("links: Prec to Suc") << links << 2 << 2 << true << 2 << 3;
        QTest::newRow("links: Suc to next Prec") << links << 2 << 3 << true << 3 << 2;
        QTest::newRow("links: last Suc stays") << links << 9 << 3 << true << 9 << 3;
        QTest::newRow("holidays: day to month") << holidays << 4 << 1 << true << 4 << 2;
        QTest::newRow("holidays: month to next day") << holidays << 4 << 2 << true << 5 << 1;
        QTest::newRow("holidays: last month stays") << holidays << 50 << 2 << true << 50 << 2;
    }
    void tableKeys() {
        QFETCH(int, table);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, enter);
        // A reference into Schedule, so the current cell set here is the one ScheduleTableKey()
        // starts from.
        TextGrid& g = ScheduleTableGrid(Schedule, ScheduleTable(table));
        g.setCurrent(row, column);
        // The result tells whether a cell changed its content. Moving on is no change, so it is
        // false and the schedule stays unmodified.
        QVERIFY(!ScheduleTableKey(Schedule, ScheduleTable(table), enter));
        QTEST(g.currentRow, "nextRow");
        QTEST(g.currentColumn, "nextColumn");
        QVERIFY(!Schedule.ScheduleModified);
    }

    void plusCopiesTheCellAbove() {
        // Holidays: row 3 takes the day of row 2; row 1 would take the heading: it stays.
        Schedule.Holidays.setCell(3, HolidayDayColumn, QStringLiteral("+"));
        Schedule.Holidays.setCurrent(3, HolidayDayColumn);
        // The "+" is replaced on Tab as well as on Enter; the following calls pass true.
        QVERIFY(ScheduleTableKey(Schedule, ScheduleTable::Holidays, false));
        QCOMPARE(Schedule.Holidays.cell(3, HolidayDayColumn), QStringLiteral("06"));
        QVERIFY(Schedule.ScheduleModified);
        Schedule.Holidays.setCell(1, HolidayDayColumn, QStringLiteral("+"));
        Schedule.Holidays.setCurrent(1, HolidayDayColumn);
        QVERIFY(!ScheduleTableKey(Schedule, ScheduleTable::Holidays, true));
        QCOMPARE(Schedule.Holidays.cell(1, HolidayDayColumn), QStringLiteral("+"));
        // Bad weather has no heading: February takes January's days.
        Schedule.BadWeather.setCell(0, 1, QStringLiteral("5"));
        Schedule.BadWeather.setCell(1, 1, QStringLiteral("+"));
        Schedule.BadWeather.setCurrent(1, 1);
        QVERIFY(ScheduleTableKey(Schedule, ScheduleTable::BadWeather, true));
        QCOMPARE(Schedule.BadWeather.cell(1, 1), QStringLiteral("5"));
        // A link copied from the row above gets its names.
        SetThreePhasesFrom();
        Schedule.Links.setCell(1, LinkSuccessorColumn, QStringLiteral("02"));
        Schedule.Links.setCell(2, LinkSuccessorColumn, QStringLiteral("+"));
        Schedule.Links.setCurrent(2, LinkSuccessorColumn);
        QVERIFY(ScheduleTableKey(Schedule, ScheduleTable::Links, true));
        QCOMPARE(Schedule.Links.cell(2, LinkSuccessorNameColumn), QStringLiteral("Murature"));
    }

    // --- Opening and saving ------------------------------------------------------------------

    void openingAnUnreadableFileKeepsTheSchedule() {
        SetThreePhasesFrom();
        QVERIFY(SaveScheduleFile());
        // A damaged file: its header counts more phases than it holds.
        QStringList lines;
        QVERIFY(ReadLineFile(ScheduleFile, lines));
        // The second line of the file holds the phase count; 500 is far more than the three phases
        // written.
        lines[1] = QStringLiteral("500");
        const QString damaged = folder_->path(QStringLiteral("Rotto.CrP"));
        QVERIFY(WriteFileBytes(damaged, JoinLines(lines)));
        const QByteArray damagedBytes = ReadFileBytes(damaged);

        const QString kept = ScheduleFile;
        // Changed after the save, so this text exists only on screen. Had the failed opening reset
        // or reloaded anything, the cell would be empty or read "Scavi".
        Schedule.Phases.setCell(2, PhaseDescriptionColumn, QStringLiteral("Scavi a mano"));
        Schedule.ScheduleModified = true;
        // "No" to the question about the unsaved changes does not stop the opening: the file
        // choice still follows.
        Enqueue(dialogs_->answers, {AnswerNo});
        Enqueue(dialogs_->openFiles, {damaged});
        QVERIFY(!OpenOtherSchedule());
        QCOMPARE(ScheduleFile, kept);
        QCOMPARE(PhaseCell(2, PhaseDescriptionColumn), QStringLiteral("Scavi a mano"));
        QVERIFY(Schedule.ScheduleModified);
        QCOMPARE(dialogs_->messages().size(), 2);  // the question and the damaged file
        // "Salva" writes the schedule on screen to its own file, not over the chosen one.
        QVERIFY(SaveScheduleFile());
        QCOMPARE(ReadFileBytes(damaged), damagedBytes);

        // A name that does not exist starts a new schedule under it.
        Enqueue(dialogs_->openFiles, {folder_->path(QStringLiteral("Nuovo"))});
        QVERIFY(OpenOtherSchedule());
        // The missing extension is added to the typed name before it becomes ScheduleFile.
        QCOMPARE(ScheduleFile, folder_->path(QStringLiteral("Nuovo.CrP")));
        QCOMPARE(LastPhaseRow(), 1);
        QVERIFY(!Schedule.ScheduleModified);
        QCOMPARE(Schedule.GanttTitle, QStringLiteral("Diagramma di Gantt - ") + DisplayFileName(ScheduleFile));
    }

    void saveAs() {
        SetThreePhasesFrom();
        QVERIFY(SaveScheduleFile());
        const QString other = folder_->path(QStringLiteral("Altro.CrP"));
        // Known content that is no schedule, so any write to the file after the refusal would
        // show.
        QVERIFY(WriteFileBytes(other, "vecchio"));
        // Typed without extension, the name is still that of an existing file: asked first.
        Enqueue(dialogs_->saveFiles, {folder_->path(QStringLiteral("Altro"))});
        Enqueue(dialogs_->answers, {AnswerNo});
        QVERIFY(!SaveScheduleAs());
        QCOMPARE(ReadFileBytes(other), QByteArray("vecchio"));
        QCOMPARE(dialogs_->fileRequests.last().filter, QStringLiteral("Cronoprogramma |*.CrP"));

        Enqueue(dialogs_->saveFiles, {folder_->path(QStringLiteral("Altro"))});
        Enqueue(dialogs_->answers, {AnswerYes});
        QVERIFY(SaveScheduleAs());
        QCOMPARE(ScheduleFile, other);
        QCOMPARE(ScheduleCaption(), QStringLiteral("Cronoprogramma - ") + DisplayFileName(other));
        // With the flag set, the print title must still be the bare name, with no extension and no
        // sign of unsaved changes.
        Schedule.ScheduleModified = true;
        QCOMPARE(SchedulePrintTitle(), QStringLiteral("Cronoprogramma - Altro"));
        Schedule.ScheduleModified = false;
        // Read into a separate object, so "Murature" is bound to come from the saved file and not
        // from the global Schedule.
        WorkScheduleData read;
        bool bad = false;
        QStringList lines;
        QVERIFY(ReadLineFile(other, lines));
        QCOMPARE(ReadScheduleLines(lines, read, bad), ScheduleReadStatus::Read);
        QCOMPARE(read.Phases.cell(3, PhaseDescriptionColumn), QStringLiteral("Murature"));

        // A failed save keeps the old name: the end marker as a note refuses it.
        Schedule.Notes = QStringList{QString::fromLatin1(ScheduleEndMarker)};
        Enqueue(dialogs_->saveFiles, {folder_->path(QStringLiteral("Terzo.CrP"))});
        QVERIFY(!SaveScheduleAs());
        QCOMPARE(ScheduleFile, other);
        // The refused save must not leave an empty or partial file behind either.
        QVERIFY(!QFileInfo::exists(folder_->path(QStringLiteral("Terzo.CrP"))));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it;
// without that the program would lack the class's meta-object and fail to link.
QUIB_TEST_MAIN(TestScheduleEditing)
#include "tst_schedule_editing.moc"
