/*
 * Checks what the program derives from a schedule: phase amounts spread over calendar periods,
 * chart data files for those periods and for the Gantt, and phases built from the rows of a bill
 * or a book. The tests fill the global Schedule through small helpers, call one function or
 * command, then compare grid cells, file bytes and the messages caught by the scripted dialogs.
 * Schedule, Settings, the document paths and the category names are globals, so each test depends
 * on init() having run first. Import and summary windows are replaced by callbacks that a test
 * installs and cleanup() takes away.
 */
#include "core/dates.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/bill_state.h"
#include "estimating/chart_data.h"
#include "estimating/gantt_chart.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"
#include "estimating/schedule.h"
#include "estimating/schedule_import.h"
#include "estimating/schedule_periods.h"
#include "estimating/book_rows.h"
#include "pricelists/categories.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFileInfo>
#include <QTest>

#include <memory>
#include <utility>

using namespace quib;
using namespace quib::test;

namespace {

// One phase as a test table spells it. Number and amount are text because the grid holds text:
// "03" keeps its zero, and an amount such as "7 777,77" goes through the same parsing as one typed
// by a user.
struct ChartPhase {
    const char* number;
    const char* description;
    DateParts start;  // day 0: no date
    DateParts end;
    const char* amount;
};

// Day 0 must give an empty cell and not a formatted date, since an empty cell is how the grid
// marks a phase without dates.
QString DateCell(const DateParts& d) { return d.day == 0 ? QString() : WeekdayDateText(d.day, d.month, d.year); }

// Writes five columns per phase, from FirstPhaseRow down, and touches nothing else. Other columns
// and rows below the list keep what they held, so a test that wants exactly these phases needs the
// ResetSchedule() done by init().
void SetChartPhases(std::initializer_list<ChartPhase> phases) {
    int row = FirstPhaseRow;
    for (const ChartPhase& p : phases) {
        TextGrid& g = Schedule.Phases;
        g.setCell(row, PhaseNumberColumn, QString::fromUtf8(p.number));
        g.setCell(row, PhaseDescriptionColumn, QString::fromUtf8(p.description));
        g.setCell(row, PhaseStartColumn, DateCell(p.start));
        g.setCell(row, PhaseEndColumn, DateCell(p.end));
        g.setCell(row, PhaseAmountColumn, QString::fromUtf8(p.amount));
        ++row;
    }
}

// The Gantt fixture in an order the sort by start changes: "06" before "04", the undated "05".
void SetGanttFixture() {
    // The phases fill grid rows 2 to 7 in this order. Sorted by start, the undated "05" comes
    // first, so the rows become "05", "01", "02", "03", "04", "06"; ganttFiles() checks rows 2, 6
    // and 7 against that.
    SetChartPhases({
        {"01", "Scavi", {3, 6, 2024}, {14, 6, 2024}, "100"},
        {"02", "Fondazioni", {17, 6, 2024}, {28, 6, 2024}, "100"},
        {"03", "Murature portanti", {1, 7, 2024}, {12, 7, 2024}, "100"},
        {"06", "Finiture", {29, 7, 2024}, {9, 8, 2024}, "100"},
        {"04", "Solai interpiano", {15, 7, 2024}, {26, 7, 2024}, "100"},
        {"05", "Da programmare", {}, {}, "0"},
    });
    // The first four links form the chain of dated phases. The last two must be dropped when the
    // chart is written: "03" points to itself and "99" is no phase. That leaves 4 links for the
    // whole chart.
    const char* const links[][2] = {{"01", "02"}, {"02", "03"}, {"03", "04"}, {"04", "06"}, {"03", "03"}, {"06", "99"}};
    int row = 1;
    for (const auto& link : links) {
        Schedule.Links.setCell(row, LinkPredecessorColumn, QString::fromLatin1(link[0]));
        Schedule.Links.setCell(row, LinkSuccessorColumn, QString::fromLatin1(link[1]));
        ++row;
    }
    Schedule.GanttTitle = QStringLiteral("Diagramma di Gantt - Lavoro");
}

// Builds a document row from the fields the import looks at. The category code packs three levels
// as level 0 x 1000000 + level 1 x 1000 + level 2: 1002012 is 1, 2 and 12, and a plain 3 is
// sub-category 3 with the upper levels at 0. The default date leaves the row without a measure
// date.
RowNode ImportRow(std::int32_t code, std::int32_t category, double quantity, double price, float labour = 0,
                  const RowDate& date = {}) {
    RowNode row;
    row.Code = code;
    row.CategoryCode = category;
    row.Quantity = quantity;
    row.Price = price;
    row.LabourPercent = labour;
    row.MeasureDate = date;
    return row;
}

QString ChartPhaseCell(int row, int column) { return Schedule.Phases.cell(row, column); }

}  // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after each data row.
// A slot named like a test plus "_data" supplies its rows, and QFETCH reads them by the column
// names given there, so a renamed column has to change in both places.
class TestScheduleCharts : public QObject {
    Q_OBJECT

private:
    // Made anew for each data row, so files and queued dialog answers from one row can't reach the
    // next.
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    // Brings the globals back to a known state. The folder has to exist before ScheduleFile is
    // set, because the path is taken from it.
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // A fixed today, 11 June 2024. It differs from the 3 June used as works start in the
        // import tests, so a start date wrongly taken from today would show up in the compared
        // cells.
        TodayDay = 11;
        TodayMonth = 6;
        TodayYear = 2024;
        // The expected texts rely on these two settings: a blank between thousands, as in "3
        // 100,00", and the rounding code 12 that the tests also pass to FormatNumber,
        // TextToFloatOrZero and the import.
        Settings.BlankThousandsSep = true;
        Settings.RoundSchedule = 12;
        ScheduleFile = folder_->path(QStringLiteral("Lavoro.CrP"));
        ResetSchedule();
        // Cleared after the reset, so a later true value can only come from what the test itself
        // did.
        Schedule.ScheduleModified = false;
        // The import keeps its last fields in this global and offers them again, as
        // importCommand() checks. Without the reset the choices of one test would be the defaults
        // of the next.
        ScheduleImportFields = ScheduleImportRequest();
    }
    void cleanup() {
        // The installed callbacks capture locals of the test function by reference. Those locals
        // are gone once the test returns, so a callback left in place would refer to dead
        // variables.
        SetScheduleImportAsker(nullptr);
        SetPeriodSummaryViewer(nullptr);
        dialogs_.reset();
        folder_.reset();
    }

    // --- Period summary ----------------------------------------------------------------------

    void periods_data() {
        // The kind is stored as int because ComputePeriodSummary() takes an int. The rows share
        // one counting rule: a phase's start day carries no amount and its end day does, so 5 to
        // 12 June counts 7 days. A phase that starts and ends on one day is the exception.
        QTest::addColumn<int>("kind");
        // For weekly periods this date sets the first label and the count of days. Weeks run from
        // Monday, yet the first label is the works start itself: works from Wednesday 5 June give
        // "05/06/2024", then "10/06/2024". Day 7 after the Monday still belongs to the week
        // before, which is why 10 June falls in the first one.
        QTest::addColumn<DateParts>("worksStart");
        QTest::addColumn<DateParts>("start");
        QTest::addColumn<DateParts>("end");
        QTest::addColumn<QString>("amount");
        // For periods longer than a week the label names the calendar unit and not the works
        // start: "Lug 24" stands for the quarter from July although the works begin on 15 August.
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("amounts");
        // 700 over 6 to 12 June, 100 a day: 6 to 10 June in the week of 3 June, 11 and 12 in the next.
        QTest::newRow("weekly from a Wednesday")
            << int(WeeklyPeriods) << DateParts{5, 6, 2024} << DateParts{5, 6, 2024} << DateParts{12, 6, 2024}
            << QStringLiteral("700") << QStringList{"05/06/2024", "10/06/2024"} << QStringList{"500,00", "200,00"};
        // 3100 over 2 to 31 March, one period; the first day adds nothing.
        QTest::newRow("monthly, one month")
            << int(MonthlyPeriods) << DateParts{1, 3, 2024} << DateParts{1, 3, 2024} << DateParts{31, 3, 2024}
            << QStringLiteral("3 100") << QStringList{"Mar 24"} << QStringList{"3 100,00"};
        // Start and end on one day: the whole amount on that day (day 7 of week 1).
        QTest::newRow("one-day phase")
            << int(WeeklyPeriods) << DateParts{3, 6, 2024} << DateParts{10, 6, 2024} << DateParts{10, 6, 2024}
            << QStringLiteral("250") << QStringList{"03/06/2024"} << QStringList{"250,00"};
        // 200 over 28 May to 16 June, 10 a day: the 7 days before the works start and days 1
        // to 7 in week 1 (140), days 8 to 13 in week 2 (60).
        QTest::newRow("start before the works start")
            << int(WeeklyPeriods) << DateParts{3, 6, 2024} << DateParts{27, 5, 2024} << DateParts{16, 6, 2024}
            << QStringLiteral("200") << QStringList{"03/06/2024", "10/06/2024"} << QStringList{"140,00", "60,00"};
        // 1000 over 184 days (16 August 2024 to 15 February 2025): the calendar quarters hold
        // 46 (16 August to 30 September), 92 (October to December) and 46 of them.
        QTest::newRow("quarterly")
            << int(QuarterlyPeriods) << DateParts{15, 8, 2024} << DateParts{15, 8, 2024} << DateParts{15, 2, 2025}
            << QStringLiteral("1 000") << QStringList{"Lug 24", "Ott 24", "Gen 25"}
            << QStringList{"250,00", "500,00", "250,00"};
        // The half-years of the calendar: 138 days to 31 December, 46 after.
        QTest::newRow("half-yearly")
            << int(HalfYearlyPeriods) << DateParts{15, 8, 2024} << DateParts{15, 8, 2024} << DateParts{15, 2, 2025}
            << QStringLiteral("1 000") << QStringList{"Lug 24", "Gen 25"} << QStringList{"750,00", "250,00"};
        // 2900 over 29 days (3 February to 3 March 2025): February holds its 26 days left, the
        // three days of March go to March.
        QTest::newRow("monthly, across a short February")
            << int(MonthlyPeriods) << DateParts{2, 2, 2025} << DateParts{2, 2, 2025} << DateParts{3, 3, 2025}
            << QStringLiteral("2 900") << QStringList{"Feb 25", "Mar 25"} << QStringList{"2 600,00", "300,00"};
        // 3650 over 1 January to 1 January: 2025 holds 364 days, 2026 its first one.
        QTest::newRow("yearly, the last day in the next year")
            << int(YearlyPeriods) << DateParts{1, 1, 2025} << DateParts{1, 1, 2025} << DateParts{1, 1, 2026}
            << QStringLiteral("3 650") << QStringList{"2025", "2026"} << QStringList{"3 640,00", "10,00"};
        // Years from 1 January 2024: 138 and 46 days.
        QTest::newRow("yearly")
            << int(YearlyPeriods) << DateParts{15, 8, 2024} << DateParts{15, 8, 2024} << DateParts{15, 2, 2025}
            << QStringLiteral("1 000") << QStringList{"2024", "2025"} << QStringList{"750,00", "250,00"};
        // 100 over 3 days, two in week 1 and one in week 2: the rounded running shares 66,67
        // and 100,00 give 66,67 and 33,33, never 99,99 together.
        QTest::newRow("thirds add up")
            << int(WeeklyPeriods) << DateParts{3, 6, 2024} << DateParts{8, 6, 2024} << DateParts{11, 6, 2024}
            << QStringLiteral("100") << QStringList{"03/06/2024", "10/06/2024"} << QStringList{"66,67", "33,33"};
    }
    // Runs one phase through the summary and checks the grid from three sides: labels, amounts per
    // period, and the running total on the last row.
    void periods() {
        QFETCH(int, kind);
        QFETCH(DateParts, worksStart);
        QFETCH(DateParts, start);
        QFETCH(DateParts, end);
        QFETCH(QString, amount);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, amounts);
        Schedule.WorksStart = worksStart;
        SetChartPhases({{"01", "Fase", start, end, ""}});
        // Set apart from the helper because the data column is a QString while ChartPhase holds a
        // const char*. It replaces the empty amount written just above.
        Schedule.Phases.setCell(FirstPhaseRow, PhaseAmountColumn, amount);
        const PeriodSummary s = ComputePeriodSummary(Schedule, kind);
        // Row 0 is the heading, so the grid has one row more than there are periods, and period r
        // sits on row r.
        QCOMPARE(s.Grid.rowCount(), labels.size() + 1);
        QCOMPARE(s.Grid.cell(0, PeriodLabelColumn), PeriodUnitHeading(kind));
        QStringList shownLabels;
        QStringList shownAmounts;
        for (int r = 1; r < s.Grid.rowCount(); ++r) {
            QCOMPARE(s.Grid.cell(r, PeriodNumberColumn), QString::number(r));
            shownLabels << s.Grid.cell(r, PeriodLabelColumn);
            shownAmounts << s.Grid.cell(r, PeriodAmountColumn);
        }
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shownAmounts, amounts);
        // The running total ends on the phase's amount: nothing is lost on the way.
        QCOMPARE(s.Grid.cell(s.Grid.rowCount() - 1, PeriodProgressiveColumn),
                 FormatNumber(12, false, TextToFloatOrZero(amount, 12)));
        QVERIFY(!s.BadNumber);
        // No day was left out of the periods. This holds also for the phase that starts before the
        // works: its early days are counted in week 1.
        QCOMPARE(s.OutsideDays, 0);
    }

    // A schedule of five phases over fourteen months: each month, quarter, half-year and year
    // holds the amounts of its own calendar days, and the periods add up to the phases.
    // Figures worked out by tests/data/schedule_periods.py.
    void periodsOverAYear_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("amounts");
        // Each amount is the difference of two rounded running totals, so equal months can differ
        // by a cent. "Impianti" spreads 40 000 over 274 days, which gives 4 525,547 for 31 days:
        // July shows 4 525,54 and August 4 525,55. Don't level these figures, or the sum would no
        // longer be 85 777,77.
        QTest::newRow("monthly") << int(MonthlyPeriods)
                                 << QStringList{"Nov 24", "Dic 24", "Gen 25", "Feb 25", "Mar 25", "Apr 25", "Mag 25",
                                                "Giu 25", "Lug 25", "Ago 25", "Set 25", "Ott 25", "Nov 25", "Dic 25",
                                                "Gen 26"}
                                 << QStringList{"1 043,48", "3 234,78", "3 234,78", "8 173,44", "6 837,33",
                                                "9 335,62", "9 797,65", "9 481,61", "4 525,54", "4 525,55",
                                                "4 379,56", "4 525,55", "4 379,56", "9 311,87", "2 991,45"};
        // The quarter is labelled by its first month even when that lies before the works start:
        // "Ott 24" for works from 20 November. Its amount is that of the two months it covers
        // here, 1 043,48 + 3 234,78 = 4 278,26.
        QTest::newRow("quarterly") << int(QuarterlyPeriods)
                                   << QStringList{"Ott 24", "Gen 25", "Apr 25", "Lug 25", "Ott 25", "Gen 26"}
                                   << QStringList{"4 278,26", "18 245,55", "28 614,88", "13 430,65", "18 216,98",
                                                  "2 991,45"};
        QTest::newRow("half-yearly") << int(HalfYearlyPeriods) << QStringList{"Lug 24", "Gen 25", "Lug 25", "Gen 26"}
                                     << QStringList{"4 278,26", "46 860,43", "31 647,63", "2 991,45"};
        QTest::newRow("yearly") << int(YearlyPeriods) << QStringList{"2024", "2025", "2026"}
                                << QStringList{"4 278,26", "78 508,06", "2 991,45"};
    }
    // The phases overlap, so a period collects shares from several of them, and the smaller kinds
    // have to add up to the same total as the larger ones.
    void periodsOverAYear() {
        QFETCH(int, kind);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, amounts);
        Schedule.WorksStart = {20, 11, 2024};
        // Example for November 2024: "Scavi" lasts 115 days after its start day, 10 of them in
        // November, and 12 000 x 10 / 115 = 1 043,48. "Collaudo" starts and ends on 28 February,
        // so its 1 000 goes whole into that month: 2 921,74 + 4 251,70 + 1 000 = 8 173,44.
        SetChartPhases({
            {"01", "Scavi", {20, 11, 2024}, {15, 3, 2025}, "12 000"},
            {"02", "Strutture", {3, 2, 2025}, {30, 6, 2025}, "25 000"},
            {"03", "Impianti", {1, 4, 2025}, {31, 12, 2025}, "40 000"},
            {"04", "Finiture", {15, 12, 2025}, {10, 1, 2026}, "7 777,77"},
            {"05", "Collaudo", {28, 2, 2025}, {28, 2, 2025}, "1 000"},
        });
        const PeriodSummary s = ComputePeriodSummary(Schedule, kind);
        QStringList shownLabels, shownAmounts;
        double sum = 0;
        for (int r = 1; r < s.Grid.rowCount(); ++r) {
            shownLabels << s.Grid.cell(r, PeriodLabelColumn);
            shownAmounts << s.Grid.cell(r, PeriodAmountColumn);
            // Adds the amounts as shown, after rounding, so a cent lost in the display of one
            // period would reach the sum.
            sum += TextToFloatOrZero(s.Grid.cell(r, PeriodAmountColumn), 12);
        }
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shownAmounts, amounts);
        // The rows add up to the phases, and so does the last running total.
        QCOMPARE(FormatNumber(12, false, sum), QStringLiteral("85 777,77"));
        QCOMPARE(s.Grid.cell(s.Grid.rowCount() - 1, PeriodProgressiveColumn), QStringLiteral("85 777,77"));
        QCOMPARE(s.OutsideDays, 0);
    }

    // Faults named once after the spreading; a phase ending before it starts adds nothing.
    void periodFaults() {
        Schedule.WorksStart = {3, 6, 2024};
        // Phases 2 and 3 end before they start, and phase 4 has an amount but no dates. Of the
        // four only "Scavi" may add to the periods: its 7 counted days, 4 to 10 June, are all in
        // week 1.
        SetChartPhases({
            {"01", "Scavi", {3, 6, 2024}, {10, 6, 2024}, "700"},
            {"02", "Rovescio", {20, 6, 2024}, {12, 6, 2024}, "500"},
            {"03", "Rovescio", {21, 6, 2024}, {13, 6, 2024}, "500"},
            {"04", "Senza data", {}, {}, "90"},
        });
        QStringList shown;
        // The viewer stands in for the summary window and gets the computed summary. Its rows are
        // copied into shown because the test has no other hold on the summary once
        // ShowPeriodSummary() returns.
        SetPeriodSummaryViewer([&](PeriodSummary& s) {
            for (int r = 1; r < s.Grid.rowCount(); ++r) shown << s.Grid.cell(r, PeriodAmountColumn);
        });
        ShowPeriodSummary(WeeklyPeriods);
        // The periods run to the latest end, even one before its start.
        QCOMPARE(shown, QStringList({"700,00", "0,00"}));
        // The two reversed phases share one message that lists them by ordinal, 2 and 3, though
        // they sit on grid rows 3 and 4. The message about wrong numbers follows it and also comes
        // once.
        QCOMPARE(dialogs_->messages(),
                 QStringList({ErrorText("Data iniziale successiva a quella finale, righe 2, 3"),
                              ErrorText("Dati numerici errati")}));
    }

    // With an empty phase table the command must stop before the viewer: one message and no
    // window.
    void periodWithoutPhases() {
        bool opened = false;
        SetPeriodSummaryViewer([&](PeriodSummary&) { opened = true; });
        ShowPeriodSummary(MonthlyPeriods);
        QVERIFY(!opened);
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(dialogs_->messages().first().contains(QStringLiteral("Nessuna fase")));
    }

    void periodChartFiles_data() {
        // The running total or the amount of each period is chosen by the first flag; the second
        // adds the zero the line starts from. Each combination has its own expected file.
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<bool>("leadingZero");
        QTest::addColumn<QString>("golden");
        QTest::newRow("bars of the running total") << true << false << QStringLiteral("golden_period_chart.tmp");
        QTest::newRow("line from zero") << true << true << QStringLiteral("golden_period_chart_line.tmp");
        QTest::newRow("histogram") << false << false << QStringLiteral("golden_period_histogram.tmp");
    }
    void periodChartFiles() {
        QFETCH(bool, progressive);
        QFETCH(bool, leadingZero);
        QFETCH(QString, golden);
        Schedule.WorksStart = {1, 3, 2024};
        // Gives two monthly periods. "Murature" counts 30 days, 16 in March and 14 in April, so
        // March holds 3 100 + 533,33 and April 466,67; the running total goes from 3 633,33 to 4
        // 100,00.
        SetChartPhases({
            {"01", "Scavi", {1, 3, 2024}, {31, 3, 2024}, "3 100"},
            {"02", "Murature", {15, 3, 2024}, {14, 4, 2024}, "1 000"},
        });
        const PeriodSummary s = ComputePeriodSummary(Schedule, MonthlyPeriods);
        const QString title = (progressive ? QStringLiteral("Cronoprogramma") : QStringLiteral("Istogramma")) +
                              QStringLiteral(" Mensile - Lavoro");
        QVERIFY(WritePeriodChartData(s.Grid, title, progressive, leadingZero));
        // Compared byte for byte, so line ends, encoding and number format are part of what the
        // test fixes.
        QCOMPARE(ReadFileBytes(ChartDataPath()), ReadFileBytes(FixturePath(golden)));
    }

    // --- Gantt ---------------------------------------------------------------------------------

    void ganttFiles_data() {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("linksActive");
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("golden");
        QTest::newRow("every phase with its links") << true << true << int(GanttLabelFullDescriptions)
                                                    << QStringLiteral("golden_gantt_all.tmp");
        QTest::newRow("rows 3 to 5: their phases, their links") << false << true << int(GanttLabelPhases)
                                                                << QStringLiteral("golden_gantt_selected.tmp");
        QTest::newRow("link table off, short labels") << true << false << int(GanttLabelShortDescriptions)
                                                      << QStringLiteral("golden_gantt_nolinks.tmp");
    }
    // Writes the Gantt data, checks the side effects on the schedule, then reads the file back.
    // Writing is not neutral: it sorts and renumbers the phase table, and that is why the modified
    // flag matters here.
    void ganttFiles() {
        QFETCH(bool, all);
        QFETCH(bool, linksActive);
        QFETCH(int, label);
        QFETCH(QString, golden);
        SetGanttFixture();
        Schedule.LinksActive = linksActive;
        Schedule.GanttLabel = label;
        // Six lies between "Scavi", with 5 letters, and the other descriptions, which are longer,
        // so the short-label row has both cases in it.
        Schedule.MaxLabelLength = 6;
        // The range 3 to 5 counts grid rows after the sort, which then hold "01", "02" and "03";
        // before it they held "02", "03" and "06". With all set the range has no effect, as the 5
        // bars below show.
        QVERIFY(WriteGanttChartData(Schedule, all, 3, 5));
        QCOMPARE(ReadFileBytes(ChartDataPath()), ReadFileBytes(FixturePath(golden)));
        // The phases stay sorted by start, numbered again; the change is one to save.
        QCOMPARE(ChartPhaseCell(2, PhaseNumberColumn), QStringLiteral("05"));
        QCOMPARE(ChartPhaseCell(6, PhaseNumberColumn), QStringLiteral("04"));
        QCOMPARE(ChartPhaseCell(7, PhaseNumberColumn), QStringLiteral("06"));
        // The ordinals run on past the last phase on row 7: rows 8 and 9 are empty but still
        // numbered 7 and 8.
        for (int r = FirstPhaseRow; r < 10; ++r) QCOMPARE(ChartPhaseCell(r, PhaseOrdinalColumn), QString::number(r - 1));
        QVERIFY(Schedule.ScheduleModified);
        // The undated phase, the link to itself and the link to "99" are left out quietly. None of
        // them is reported as an error.
        QCOMPARE(dialogs_->messages(), QStringList());

        // Read back: the bars in file order, the links between them.
        GanttChartData data;
        QVERIFY(ReadGanttChartData(ChartDataPath(), data));
        QCOMPARE(data.Title, QStringLiteral("Diagramma di Gantt - Lavoro"));
        // The undated "05" gets no bar, hence 5 bars from 6 phases. It also explains why the first
        // bar is "01" although row 2 holds "05".
        QCOMPARE(data.Bars.size(), all ? 5 : 3);
        QCOMPARE(data.Bars.first().Start, QDate(2024, 6, 3));
        QCOMPARE(data.Bars.first().End, QDate(2024, 6, 14));
        // Links in the file name bars by position from 0, not by phase number. With "01" as bar 0,
        // "02" and "03" are 1 and 2, in the whole chart and in the selected one alike.
        if (linksActive) QVERIFY(data.Links.contains(GanttLink{1, 2}));  // "02" -> "03"
        // In the selected chart a link needs both ends among the chosen rows, so "03" to "04" goes
        // and two remain. With the link table off none is written.
        QCOMPARE(data.Links.size(), !linksActive ? 0 : all ? 4 : 2);

        // A second writing of the sorted table changes nothing to save.
        Schedule.ScheduleModified = false;
        QVERIFY(WriteGanttChartData(Schedule, all, 3, 5));
        QVERIFY(!Schedule.ScheduleModified);
    }

    // A date that can't exist doesn't stop the writing: the phase keeps its bar, the call
    // succeeds, and one message tells the user.
    void ganttBadDate() {
        SetChartPhases({{"01", "Scavi", {3, 6, 2024}, {14, 6, 2024}, "1"}});
        Schedule.Phases.setCell(3, PhaseNumberColumn, QStringLiteral("02"));
        Schedule.Phases.setCell(3, PhaseStartColumn, QStringLiteral("Lun 03/06/2024"));
        // Written into the cell directly, because this text has to reach the parser as a user
        // would have typed it, without passing through the date formatting of DateCell().
        Schedule.Phases.setCell(3, PhaseEndColumn, QStringLiteral("31/02/2024"));
        QVERIFY(WriteGanttChartData(Schedule, true, 0, 0));
        GanttChartData data;
        QVERIFY(ReadGanttChartData(ChartDataPath(), data));
        QCOMPARE(data.Bars.size(), 2);
        QCOMPARE(dialogs_->messages(), QStringList({ErrorText("Dati numerici errati")}));
    }

    void ganttUnwritable() {
        SetGanttFixture();
        // A folder in the way of the file: nothing can be written there.
        QVERIFY(QDir().mkpath(ChartDataPath()));
        QVERIFY(!WriteGanttChartData(Schedule, true, 0, 0));
        QCOMPARE(dialogs_->messages(), QStringList({ErrorText("Impossibile scrivere il file " + ChartDataPath())}));
    }

    // The text format, one item a line: the title, then for each bar its description followed by
    // day, month and year of the start and of the end. A marker line introduces a link and is
    // followed by two bar positions counted from 0.
    void ganttReader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bars");
        QTest::addColumn<QDate>("lastEnd");
        QTest::addColumn<int>("links");
        // Bar "B" breaks off after the month of its start. It is kept all the same, and a date
        // that can't be formed reads as 1 January 2001, which is the end expected here.
        QTest::newRow("missing integers: an invalid date")
            << QStringLiteral("T\nA\n1\n2\n2024\n5\n2\n2024\nB\n3\n4") << 2 << QDate(2001, 1, 1) << 0;
        // With a single bar, position 0 is the only valid one: 0 to 7, 0 to itself and -1 to 0 are
        // each dropped.
        QTest::newRow("links naming no bar, or itself, left out")
            << QStringLiteral("T\nA\n1\n2\n2024\n5\n2\n2024\n##LegamiDelleFasi##\n0\n7\n##LegamiDelleFasi##\n0\n0\n"
                              "##LegamiDelleFasi##\n-1\n0")
            << 1 << QDate(2024, 2, 5) << 0;
        // The link comes before bars 0 and 1 have been read, so positions can be checked only once
        // the whole text is in. The "x" in place of a day spoils that start date but neither drops
        // bar "B" nor shifts the lines after it: the end is still 9 March.
        QTest::newRow("a link before its bars, blank lines, letters")
            << QStringLiteral("T\n##LegamiDelleFasi##\n0\n1\n\nA\n1\n2\n2024\n5\n2\n2024\n\n  \nB\nx\n2\n2024\n9\n3\n2024")
            << 2 << QDate(2024, 3, 9) << 1;
        // The date is a placeholder: with no bars there is no last end to compare.
        QTest::newRow("title alone") << QStringLiteral("T") << 0 << QDate() << 0;
    }
    void ganttReader() {
        QFETCH(QString, text);
        QFETCH(int, bars);
        QFETCH(QDate, lastEnd);
        QFETCH(int, links);
        // This reader is lenient and takes what it can. Opening a copy is strict and refuses the
        // same kinds of fault, as ganttDamagedCopyRefused() checks.
        const GanttChartData data = ParseGanttChartLines(text.split(QLatin1Char('\n')));
        QCOMPARE(data.Title, QStringLiteral("T"));
        QCOMPARE(data.Bars.size(), bars);
        if (bars > 0) QCOMPARE(data.Bars.last().End, lastEnd);
        QCOMPARE(data.Links.size(), links);
        GanttChartData none;
        // A missing file must be told apart from an empty chart: the call returns false and leaves
        // the data without bars.
        QVERIFY(!ReadGanttChartData(folder_->path(QStringLiteral("nessuno.dac")), none));
        QVERIFY(none.Bars.isEmpty());
    }

    // "Salva" without extension gives a ".dac"; "Apri" puts it back over "DGrafico.Tmp", also
    // when the chart's title was left empty.
    void ganttCopies_data() {
        QTest::addColumn<bool>("blankTitle");
        QTest::newRow("with its title") << false;
        QTest::newRow("title left empty") << true;
    }
    // Goes the full circle: write the chart, save a copy, spoil the chart file, open the copy. The
    // bytes must be those of the first writing.
    void ganttCopies() {
        QFETCH(bool, blankTitle);
        SetGanttFixture();
        if (blankTitle) Schedule.GanttTitle.clear();
        QVERIFY(WriteGanttChartData(Schedule, true, 0, 0));
        const QByteArray written = ReadFileBytes(ChartDataPath());
        // Answers queued beforehand, since the command asks for the file name while it runs. The
        // name lacks an extension on purpose, here and in the opening below.
        dialogs_->saveFiles.enqueue(folder_->path(QStringLiteral("copia")));
        QVERIFY(SaveGanttChartData());
        const QString copy = folder_->path(QStringLiteral("copia.dac"));
        QCOMPARE(ReadFileBytes(copy), written);
        QCOMPARE(dialogs_->fileRequests.last().title, QStringLiteral("Dati Cronoprogramma"));
        QCOMPARE(dialogs_->fileRequests.last().filter, QStringLiteral("Analisi|*.dac"));

        // Without other content in the chart file the comparison after the opening would succeed
        // even if nothing had been copied back.
        QVERIFY(WriteFileBytes(ChartDataPath(), QByteArray("Altro\r\n")));
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("copia")));
        QVERIFY(OpenGanttChartData());
        QCOMPARE(ReadFileBytes(ChartDataPath()), written);
        GanttChartData data;
        QVERIFY(ReadGanttChartData(ChartDataPath(), data));
        QCOMPARE(data.Bars.size(), 5);
        // The empty title has to remain a line of its own. Were it skipped like other blank lines,
        // the first phase's description would be read as the title and the 5 bars would not come
        // out.
        QCOMPARE(data.Title.isEmpty(), blankTitle);
        QVERIFY(dialogs_->messages().isEmpty());
    }

    // "Apri" of a copy that is no Gantt data: refused with a message naming the line, and
    // "DGrafico.Tmp" (the chart shown) stays as it was.
    void ganttDamagedCopyRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault");
        const QByteArray good = "T\r\nA\r\n1\r\n2\r\n2024\r\n5\r\n2\r\n2024\r\n";
        QTest::newRow("empty") << QByteArray() << "riga 1: manca il titolo";
        // The length is given because the bytes include a zero, at which a plain C string would
        // end.
        QTest::newRow("random bytes") << QByteArray("\x01\xff\x7f\x00\x10garbage\r\n\x02", 15)
                                      << "riga 1: caratteri non validi";
        QTest::newRow("cut short") << good.left(good.indexOf("5\r\n")) << "riga 6: manca una data della fase \"A\"";
        QTest::newRow("a number that is not") << QByteArray(good).replace("2024\r\n5", "2O24\r\n5")
                                              << "riga 5: manca una data della fase \"A\"";
        QTest::newRow("31 February") << QByteArray(good).replace("5\r\n2", "31\r\n2")
                                     << "riga 8: data non valida della fase \"A\"";
        QTest::newRow("a link to no phase") << good + "##LegamiDelleFasi##\r\n0\r\n1\r\n"
                                            << "riga 11: legame tra fasi inesistenti";
    }
    void ganttDamagedCopyRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        // A valid chart unlike any of the damaged copies, so even a partial overwriting would be
        // seen in the last comparison.
        const QByteArray shown = "Grafico\r\nA\r\n1\r\n2\r\n2024\r\n5\r\n2\r\n2024\r\n";
        QVERIFY(WriteFileBytes(ChartDataPath(), shown));
        const QString copy = folder_->path(QStringLiteral("danneggiato.dac"));
        QVERIFY(WriteFileBytes(copy, bytes));
        dialogs_->openFiles.enqueue(copy);
        QVERIFY(!OpenGanttChartData());
        QCOMPARE(dialogs_->messages(), QStringList{ErrorText(QStringLiteral("Il file ") + copy +
                                                             QStringLiteral(" non contiene dati validi (") + fault +
                                                             QStringLiteral("): non è stato aperto"))});
        QCOMPARE(ReadFileBytes(ChartDataPath()), shown);
    }

    // --- Import --------------------------------------------------------------------------------

    // Sub-categories 3 and 12 make phases "03" and "12", after the site set-up; comments none.
    void importFromBill() {
        CategoryNames[2][3] = QStringLiteral("Scavi");
        CategoryNames[2][12] = QStringLiteral("Intonaci");
        RowList rows;
        rows.push_back(ImportRow(0, 0, 0, 0));  // a comment
        rows.push_back(ImportRow(101, 1002012, 10, 18.4, 30));
        rows.push_back(ImportRow(102, 1002003, 2, 50));
        rows.push_back(ImportRow(103, 3001003, 1.5, 10, 50));
        ScheduleImportRequest r;
        r.Start = {3, 6, 2024};
        r.HourlyCost = QStringLiteral("30,00");
        r.Workers = QStringLiteral("2");
        r.HoursPerDay = QStringLiteral("8");
        r.SetupDays = QStringLiteral("5");
        bool bad = false;
        // The result counts the site set-up too: two groups and the set-up make 3.
        QCOMPARE(ImportRowsIntoSchedule(Schedule, rows, 12, r, bad), 3);
        QVERIFY(!bad);
        // Phases come in the order in which their group is first met, here 12 before 3. The sort
        // gives fixed positions to compare; the set-up is numbered " 0" with a leading blank,
        // which puts it ahead of "03".
        SortPhaseRows(Schedule, PhaseNumberColumn, true);
        const QString monday = QStringLiteral("Lun 03/06/2024");
        const QStringList expected[] = {
            // number, description, amount, labour, share, start, days
            {" 0", "Allestimento Cantiere", "0,00", "0,00", "", monday, "5"},
            {"03", "Scavi", "115,00", "7,50", "6,52", monday, ""},
            {"12", "Intonaci", "184,00", "55,20", "30", monday, ""},
        };
        for (int i = 0; i < 3; ++i) {
            const int row = FirstPhaseRow + i;
            const QStringList shown = {ChartPhaseCell(row, PhaseNumberColumn),       ChartPhaseCell(row, PhaseDescriptionColumn),
                                       ChartPhaseCell(row, PhaseAmountColumn),       ChartPhaseCell(row, PhaseLabourAmountColumn),
                                       ChartPhaseCell(row, PhaseLabourShareColumn),  ChartPhaseCell(row, PhaseStartColumn),
                                       ChartPhaseCell(row, PhaseWorkingDaysColumn)};
            QCOMPARE(shown, expected[i]);
            // The hourly cost and the workers of the request go to each phase, the set-up
            // included, while the set-up days go to its row alone.
            QCOMPARE(ChartPhaseCell(row, PhaseHourlyCostColumn), QStringLiteral("30,00"));
            QCOMPARE(ChartPhaseCell(row, PhaseWorkersColumn), QStringLiteral("2"));
        }
        QCOMPARE(LastPhaseRow(Schedule), FirstPhaseRow + 2);
        QVERIFY(Schedule.ScheduleModified);
    }

    // Every row with an amount lands in a phase, an article or not, and the phases add up to the
    // document's total to the cent: SC.05 at 0,33 x 18,50 = 6,105 in four runs of its own,
    // between rows of another article, each run an article group of 6,11 (labour 30 %: 1,83);
    // a priced row without code (a bill's) or the "Totale Lav. in Economia" row (a book's,
    // without categories) lands in "00"; a comment makes no phase. By hand:
    //   "01"  4 x 6,11 + 3 x 10,00 = 54,44   labour 4 x 1,83 = 7,32
    //   "02"  2 x 6,11 + 20,00     = 32,22   labour 2 x 1,83 = 3,66
    //   "00"  5 506,65
    //   total 5 593,31, the document's as its editor adds it.
    void importEveryAmountToTheCent_data() {
        QTest::addColumn<bool>("fromBill");
        QTest::addColumn<int>("grouping");
        // Crosses both sources with the three groupings, six rows in all, and each must give the
        // same phases.
        for (bool fromBill : {true, false})
            for (int grouping : {int(GroupByWorkBodies), int(GroupByCategories), int(GroupBySubCategories)})
                QTest::addRow("%s, grouping %d", fromBill ? "bill" : "book", grouping) << fromBill << grouping;
    }
    void importEveryAmountToTheCent() {
        QFETCH(bool, fromBill);
        QFETCH(int, grouping);
        // The three levels are equal inside each code: 1, 1, 1 and 2, 2, 2. So whichever level the
        // rows are grouped by, the phases are "01" and "02", and one table of expected values
        // serves the three groupings.
        const std::int32_t a = 1001001, b = 2002002;
        RowList rows;
        RowNode comment = ImportRow(0, 0, 0, 0);
        SetRowComment(comment, QStringLiteral("Lavori al piano terra"));
        rows.push_back(comment);
        // The rows of article 200 in between keep the four runs apart. The cents depend on it:
        // four runs rounded singly make 4 x 6,11 = 24,44, while one run of 1,32 x 18,50 would make
        // 24,42.
        for (int run = 0; run < 4; ++run) {
            rows.push_back(ImportRow(105, a, 0.33, 18.5, 30));
            if (run < 3) rows.push_back(ImportRow(200, a, 1, 10));
        }
        rows.push_back(ImportRow(105, b, 0.33, 18.5, 30));
        rows.push_back(ImportRow(201, b, 2, 10));
        rows.push_back(ImportRow(105, b, 0.33, 18.5, 30));
        // Code and category are both 0, as on a comment row. What sets it apart is its amount, and
        // that must be enough to give it a phase.
        RowNode total = ImportRow(0, 0, 1, 5506.65);
        SetRowComment(total, QStringLiteral("Lavori in economia dal 01/08/2024  al 15/08/2024"));
        if (fromBill) total.Code = 0;
        rows.push_back(total);
        // The same comment closes the list, so one stands at each end and neither may add to the
        // count of 3 phases.
        rows.push_back(comment);
        ScheduleImportRequest r;
        r.FromBill = fromBill;
        r.Grouping = grouping;
        // Without the set-up phase, the count and the rows below hold the three groups and nothing
        // else.
        r.SiteSetup = false;
        r.Start = {3, 6, 2024};
        bool bad = false;
        QCOMPARE(ImportRowsIntoSchedule(Schedule, rows, 12, r, bad), 3);
        QVERIFY(!bad);
        SortPhaseRows(Schedule, PhaseNumberColumn, true);
        const QStringList expected[] = {{"00", "5 506,65", "0,00"}, {"01", "54,44", "7,32"}, {"02", "32,22", "3,66"}};
        double sum = 0;
        for (int i = 0; i < 3; ++i) {
            const int row = FirstPhaseRow + i;
            QCOMPARE((QStringList{ChartPhaseCell(row, PhaseNumberColumn), ChartPhaseCell(row, PhaseAmountColumn),
                                  ChartPhaseCell(row, PhaseLabourAmountColumn)}),
                     expected[i]);
            sum += TextToFloatOrZero(ChartPhaseCell(row, PhaseAmountColumn), 12);
        }
        QCOMPARE(LastPhaseRow(Schedule), FirstPhaseRow + 2);
        // Rounded before the comparison because a sum of binary fractions can be off in its last
        // digits.
        QCOMPARE(RoundByCode(12, sum), 5593.31);
        // The editor's own sum of the same rows.
        double safety = 0, labour = 0;
        RowList copy = rows;
        // Ties the import to the total the user sees in the document. If one side changes how it
        // rounds article groups, this check fails even though the phases still agree with each
        // other. Labour is 7,32 + 3,66 = 10,98.
        QCOMPARE(SumRowAmounts(copy, 10, 24, 12, safety, labour), 5593.31);
        QCOMPARE(labour, 10.98);
    }

    // "Ordina le fasi": the ordinals follow the sorted rows.
    void importSortedRenumbered() {
        Schedule.WorksStart = {3, 6, 2024};
        BillFile = folder_->path(QStringLiteral("Computo"));
        RowList rows;
        // Written out of order so that the sort has something to do. The code is 100 plus the
        // category, which makes each row an article of its own.
        for (int category : {12, 3, 7, 1, 9}) rows.push_back(ImportRow(100 + category, category, 1, 10));
        QVERIFY(SaveRowFile(BillFile + QStringLiteral(".c6d"), rows, RowFileHeader()));
        // The asker stands in for the import window: it may change the request, and returning true
        // means "OK". It must be set before the command runs.
        SetScheduleImportAsker([&](ScheduleImportRequest& r) {
            r.ComputeWorkingDays = false;
            r.SiteSetup = true;
            r.Sort = true;
            return true;
        });
        ImportScheduleFromDocument(true);
        QStringList numbers, ordinals;
        for (int row = FirstPhaseRow; row <= LastPhaseRow(Schedule); ++row) {
            numbers << ChartPhaseCell(row, PhaseNumberColumn);
            ordinals << ChartPhaseCell(row, PhaseOrdinalColumn);
        }
        // The set-up and five groups make six phases. Numbers and ordinals are checked together,
        // because a sort that carried the old ordinals along would show them here out of sequence.
        QCOMPARE(numbers, (QStringList{" 0", "01", "03", "07", "09", "12"}));
        QCOMPARE(ordinals, (QStringList{"1", "2", "3", "4", "5", "6"}));
    }

    // Grouping by work bodies: the level-0 names; by categories: the level-1 names.
    void importGrouping_data() {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("names");
        // The same three rows, two views. By level 0 they split into 1, 1 and 3; by level 1 into
        // 2, 2 and 1. No sort is asked for, so the second case expects "02" before "01", the order
        // of first appearance.
        QTest::newRow("work bodies") << int(GroupByWorkBodies) << QStringList{"01", "03"}
                                     << QStringList{"Edificio A", "Esterni"};
        QTest::newRow("categories") << int(GroupByCategories) << QStringList{"02", "01"}
                                    << QStringList{"Murature", "Movimenti terra"};
    }
    void importGrouping() {
        QFETCH(int, grouping);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, names);
        // The first index is the level and the second the number within it. Number 1 has a
        // different name on levels 0 and 1, so taking the name from the wrong level would be
        // noticed.
        CategoryNames[0][1] = QStringLiteral("Edificio A");
        CategoryNames[0][3] = QStringLiteral("Esterni");
        CategoryNames[1][1] = QStringLiteral("Movimenti terra");
        CategoryNames[1][2] = QStringLiteral("Murature");
        RowList rows;
        rows.push_back(ImportRow(101, 1002012, 1, 10));
        rows.push_back(ImportRow(102, 1002003, 1, 20));
        rows.push_back(ImportRow(103, 3001003, 1, 40));
        ScheduleImportRequest r;
        r.Grouping = grouping;
        r.SiteSetup = false;
        r.Start = {3, 6, 2024};
        bool bad = false;
        QCOMPARE(ImportRowsIntoSchedule(Schedule, rows, 12, r, bad), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(ChartPhaseCell(FirstPhaseRow + i, PhaseNumberColumn), numbers[i]);
            QCOMPARE(ChartPhaseCell(FirstPhaseRow + i, PhaseDescriptionColumn), names[i]);
        }
        // Both groupings put the first two rows together.
        QCOMPARE(ChartPhaseCell(FirstPhaseRow, PhaseAmountColumn), QStringLiteral("30,00"));
    }

    // A book: each phase from the earliest to the latest measure date of its rows.
    void importFromBookDates() {
        // The dates are out of order, with an undated row among them. That row adds its 10,00 to
        // the amount, 40,00 in all, but must leave the range 4 to 20 June alone. The phase with a
        // single date starts and ends on it.
        RowList rows;
        rows.push_back(ImportRow(101, 3, 1, 10, 0, RowDate{12, 6, 2024}));
        rows.push_back(ImportRow(101, 3, 1, 10, 0, RowDate{4, 6, 2024}));
        rows.push_back(ImportRow(101, 3, 1, 10, 0, RowDate{}));
        rows.push_back(ImportRow(101, 3, 1, 10, 0, RowDate{20, 6, 2024}));
        rows.push_back(ImportRow(102, 7, 1, 10, 0, RowDate{5, 7, 2024}));
        ScheduleImportRequest r;
        r.FromBill = false;
        r.SiteSetup = false;
        bool bad = false;
        QCOMPARE(ImportRowsIntoSchedule(Schedule, rows, 12, r, bad), 2);
        QCOMPARE(ChartPhaseCell(2, PhaseStartColumn), QStringLiteral("Mar 04/06/2024"));
        QCOMPARE(ChartPhaseCell(2, PhaseEndColumn), QStringLiteral("Gio 20/06/2024"));
        QCOMPARE(ChartPhaseCell(2, PhaseAmountColumn), QStringLiteral("40,00"));
        QCOMPARE(ChartPhaseCell(3, PhaseStartColumn), QStringLiteral("Ven 05/07/2024"));
        QCOMPARE(ChartPhaseCell(3, PhaseEndColumn), QStringLiteral("Ven 05/07/2024"));
    }

    // Added to the schedule: a group already there grows, the others keep their own data.
    void importAddsToPhases() {
        // "03" is met again by the import and "09" is not. The new rows are worth 20,00 for "03"
        // and 5,00 for "04", which is not in the table yet and goes below the last phase.
        SetChartPhases({{"03", "Scavi", {3, 6, 2024}, {7, 6, 2024}, "100,00"},
                        {"09", "Altro", {3, 6, 2024}, {7, 6, 2024}, "50,00"}});
        // Differs from the 30,00 of the request, so an import that wrote its fields over untouched
        // phases would be caught at "09".
        Schedule.Phases.setCell(3, PhaseHourlyCostColumn, QStringLiteral("25,00"));
        RowList rows;
        rows.push_back(ImportRow(101, 3, 2, 10));
        rows.push_back(ImportRow(102, 4, 1, 5));
        ScheduleImportRequest r;
        r.AddToSchedule = true;
        r.SiteSetup = false;
        r.HourlyCost = QStringLiteral("30,00");
        r.Start = {10, 6, 2024};
        bool bad = false;
        // Counts the phases that received rows, "03" grown and "04" new. The table holds three,
        // since "09" is not part of the count.
        QCOMPARE(ImportRowsIntoSchedule(Schedule, rows, 12, r, bad), 2);
        QCOMPARE(ChartPhaseCell(2, PhaseAmountColumn), QStringLiteral("120,00"));
        QCOMPARE(ChartPhaseCell(3, PhaseNumberColumn), QStringLiteral("09"));
        QCOMPARE(ChartPhaseCell(3, PhaseHourlyCostColumn), QStringLiteral("25,00"));
        QCOMPARE(ChartPhaseCell(4, PhaseNumberColumn), QStringLiteral("04"));
        QCOMPARE(ChartPhaseCell(4, PhaseAmountColumn), QStringLiteral("5,00"));
    }

    // 160 sub-categories: the table grows beyond its 150 rows so every one lands.
    void importManyGroups() {
        RowList rows;
        // Row n has quantity 1 and price n, so the total is 160 x 161 / 2 = 12 880 and a lost
        // group would be missing from it.
        for (int n = 1; n <= 160; ++n) rows.push_back(ImportRow(100 + n, n, 1, n));
        ScheduleImportRequest r;
        bool bad = false;
        // The request is left at its defaults, which include the site set-up: 160 groups and one
        // more phase. The set-up takes the first row, so group n lands on row FirstPhaseRow + n.
        QCOMPARE(ImportRowsIntoSchedule(Schedule, rows, 12, r, bad), 161);
        QCOMPARE(LastPhaseRow(Schedule), FirstPhaseRow + 160);
        QCOMPARE(ChartPhaseCell(FirstPhaseRow + 160, PhaseNumberColumn), QStringLiteral("160"));
        QCOMPARE(ChartPhaseCell(FirstPhaseRow + 160, PhaseOrdinalColumn), QStringLiteral("161"));
        double sum = 0;
        for (int row = FirstPhaseRow; row <= LastPhaseRow(Schedule); ++row)
            sum += TextToFloatOrZero(ChartPhaseCell(row, PhaseAmountColumn), 12);
        QCOMPARE(sum, 160.0 * 161.0 / 2.0);
    }

    // The whole command on a bill file: "Annulla" changes nothing; "OK" imports, sorted.
    void importCommand() {
        SetChartPhases({{"07", "Esistente", {3, 6, 2024}, {7, 6, 2024}, "10,00"}});
        Schedule.WorksStart = {3, 6, 2024};
        BillFile = folder_->path(QStringLiteral("Computo"));
        RowList rows;
        rows.push_back(ImportRow(101, 12, 2, 10));
        rows.push_back(ImportRow(102, 3, 1, 5));
        QVERIFY(SaveRowFile(BillFile + QStringLiteral(".c6d"), rows, RowFileHeader()));
        const TextGrid before = Schedule.Phases;
        ScheduleImportRequest seen;
        // First run: keeps the request as the command prepared it, then returns false for
        // "Annulla".
        SetScheduleImportAsker([&](ScheduleImportRequest& r) {
            seen = r;
            return false;
        });
        ImportScheduleFromDocument(true);
        QCOMPARE(seen.SourceName, BillFile);
        QVERIFY(seen.Chain);
        // The start offered is the works start of the schedule, not today's 11 June.
        QCOMPARE(seen.Start, (DateParts{3, 6, 2024}));
        QCOMPARE(seen.HoursPerDay, QStringLiteral("8"));
        // Compares the grid cell by cell, so a phase cleared or renumbered before the user had
        // confirmed would be found.
        for (int r = 0; r < before.rowCount(); ++r)
            for (int c = 0; c < PhaseColumnCount; ++c) QCOMPARE(Schedule.Phases.cell(r, c), before.cell(r, c));
        QVERIFY(!Schedule.ScheduleModified);

        // Second run, confirmed. The request is not told to add to the schedule, so the phase "07"
        // is replaced: the set-up, "03" and "12" fill rows 2 to 4. They are sorted although the
        // file has 12 first.
        SetScheduleImportAsker([&](ScheduleImportRequest& r) {
            r.ComputeWorkingDays = false;
            r.SiteSetup = true;
            return true;
        });
        ImportScheduleFromDocument(true);
        QCOMPARE(ChartPhaseCell(2, PhaseDescriptionColumn), QStringLiteral("Allestimento Cantiere"));
        QCOMPARE(ChartPhaseCell(3, PhaseNumberColumn), QStringLiteral("03"));
        QCOMPARE(ChartPhaseCell(4, PhaseNumberColumn), QStringLiteral("12"));
        QCOMPARE(ChartPhaseCell(4, PhaseAmountColumn), QStringLiteral("20,00"));
        QCOMPARE(LastPhaseRow(Schedule), 4);
        QVERIFY(Schedule.ScheduleModified);
        QCOMPARE(dialogs_->messages(), QStringList());
        // The fields are offered again at the next import.
        QVERIFY(ScheduleImportFields.SiteSetup);
    }

    // The phases take the names of the source document's own list: a bill and its book of
    // another name each have a list of their own, and the schedule window holds the book's.
    void importNamesTheSourcesCategories_data() {
        QTest::addColumn<bool>("fromBill");
        QTest::addColumn<QString>("name");
        QTest::newRow("from the bill") << true << "Scavi del computo";
        QTest::newRow("from the book") << false << "Scavi del libretto";
    }
    void importNamesTheSourcesCategories() {
        QFETCH(bool, fromBill);
        QFETCH(QString, name);
        Settings.OpenSameJobInBoth = false;
        Schedule.WorksStart = {3, 6, 2024};
        BillFile = folder_->path(QStringLiteral("Computo"));
        BookFile = folder_->path(QStringLiteral("Libretto"));
        // The row file and its extension depend on the source. Only the chosen document gets one,
        // while both get a category list below.
        const QString extension = QString::fromLatin1(fromBill ? BillRowFileExt : BookRowFileExt);
        RowNode row = ImportRow(101, 3, 1, 10);
        // A book keeps a quantity without factors only on a row with an alphanumeric code.
        if (!fromBill) row.AlphaCode = QStringLiteral("A.01");
        QVERIFY(SaveRowFile((fromBill ? BillFile : BookFile) + QLatin1Char('.') + extension, {row},
                            RowFileHeader()));
        for (const auto& [document, text] :
             {std::pair{BillFile, "Scavi del computo"}, std::pair{BookFile, "Scavi del libretto"}}) {
            // Cleared before each list, as CategoryFileLines() takes its text from the global
            // names and the first document's list would otherwise still be in them.
            ClearCategoryNames();
            CategoryNames[SubCategoryLevel][3] = QString::fromUtf8(text);
            QVERIFY(WriteLineFile(document + QStringLiteral(".cat"), CategoryFileLines()));
        }
        // As the schedule window leaves them: the book's own list in slot 0.
        PriceListFile[0] = BookFile;
        // Leaves the book's names loaded. An import from the bill that used whatever was loaded
        // would call the phase "Scavi del libretto" and fail.
        LoadPriceListCategories(0);
        SetScheduleImportAsker([](ScheduleImportRequest& r) {
            r.ComputeWorkingDays = false;
            r.SiteSetup = false;
            return true;
        });
        ImportScheduleFromDocument(fromBill);
        QCOMPARE(ChartPhaseCell(FirstPhaseRow, PhaseNumberColumn), QStringLiteral("03"));
        QCOMPARE(ChartPhaseCell(FirstPhaseRow, PhaseDescriptionColumn), name);
        // The import may need the bill's names for a while, but slot 0 has to name the book again
        // when it is done.
        QCOMPARE(PriceListFile[0], BookFile);
    }

    // With the working days computed and the phases in succession: each phase linked to the
    // next and starting where the one before ended.
    void importComputesWorkingDays() {
        Schedule.WorksStart = {3, 6, 2024};
        BillFile = folder_->path(QStringLiteral("Computo"));
        RowList rows;
        // Labour is half of each amount. At 25 an hour, 500 gives 20 hours and 800 gives 32, so
        // with one worker at 8 hours the phases last 2,5 and 4 working days.
        rows.push_back(ImportRow(101, 3, 10, 100, 50));  // 1000, labour 500
        rows.push_back(ImportRow(102, 12, 10, 160, 50));  // 1600, labour 800
        QVERIFY(SaveRowFile(BillFile + QStringLiteral(".c6d"), rows, RowFileHeader()));
        // Leaves the computing of days and the succession as offered, which is on for both. The
        // set-up is turned off, or it would be the first phase of the chain and bring a link of
        // its own.
        SetScheduleImportAsker([&](ScheduleImportRequest& r) {
            r.SiteSetup = false;
            r.HourlyCost = QStringLiteral("25,00");
            r.Workers = QStringLiteral("1");
            r.HoursPerDay = QStringLiteral("8");
            return true;
        });
        ImportScheduleFromDocument(true);
        QCOMPARE(dialogs_->messages(), QStringList());
        QCOMPARE(LastLinkRow(Schedule), 1);
        QCOMPARE(Schedule.Links.cell(1, LinkPredecessorColumn), QStringLiteral("03"));
        QCOMPARE(Schedule.Links.cell(1, LinkSuccessorColumn), QStringLiteral("12"));
        // 500 of labour at 25 an hour, 8 hours a day: 20 hours, 2,5 working days.
        QCOMPARE(ChartPhaseCell(2, PhaseHoursColumn), QStringLiteral("20"));
        QVERIFY(!ChartPhaseCell(2, PhaseEndColumn).isEmpty());
        // Starting later than the first phase is the sign that the link was applied: as imported,
        // without succession, both would have the same start.
        QVERIFY(ChartPhaseCell(3, PhaseStartColumn) != ChartPhaseCell(2, PhaseStartColumn));
        QVERIFY(Schedule.ScheduleModified);
    }
};

// The class with Q_OBJECT is declared in this .cpp and not in a header, so the code moc generates
// for it has to be included here, after the class.
QUIB_TEST_GUILESS_MAIN(TestScheduleCharts)
#include "tst_schedule_charts.moc"
