// The day's work order without its window: the split of worked hours and where the hours go,
// the labour tables and their amounts, the articles of the rows, and the order's text.
#include "accounting/economy_list.h"
#include "accounting/economy_list_build.h"
#include "accounting/economy_list_grid.h"
#include "accounting/work_order.h"
#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text_grid.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "work_order_fixture.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// A labour row: code, description, price.
void SetLabourRow(WorkOrder& order, int table, int row, const QString& code, const QString& price) {
    // Rows are filled from 1: a table for six labour rows has a rowCount() of 7, as
    // labourCountTwelve checks.
    TextGrid& g = order.Labour[std::size_t(table)];
    g.setCell(row, LabourAlphaCodeColumn, code);
    // The table's name stands in as the description, so rows of one table share it. Tests that
    // must tell rows apart compare the alpha code.
    g.setCell(row, LabourDescriptionColumn, LabourTableName(table));
    g.setCell(row, LabourPriceColumn, price);
}

// Writes the typed cells of one person and leaves the ordinary and overtime cells to the
// recomputation. A category of "1" or "2" sends the hours to row 1 or 2 of the labour tables.
// Empty hours with a start and an end ask for the span to be worked out, and hours without a span
// are taken as typed.
void SetPerson(WorkOrder& order, int row, const QString& category, const QString& name, const QString& hours,
               const QString& start, const QString& end) {
    TextGrid& g = order.People;
    g.setCell(row, PersonCategoryColumn, category);
    g.setCell(row, PersonNameColumn, name);
    g.setCell(row, PersonHoursColumn, hours);
    g.setCell(row, PersonStartColumn, start);
    g.setCell(row, PersonEndColumn, end);
}

// A blank cell reads as 0 here, so an expected 0.0 does not tell a blank from a written zero.
// Tests that care about the difference compare the cell's text instead.
double Hours(const QString& text) { return TextToFloatOrZero(text, Settings.RoundHours); }

// The order of the golden text, as golden_work_order.py describes it.
WorkOrder GoldenOrder() {
    WorkOrder o;
    // The seven cells follow the grid's columns from 1 on. The sixth, the amount, is blank because
    // it is worked out below from quantity and price.
    const QStringList materials[] = {
        {"A.01", "Scavo a sezione obbligata", "m³", "3", "12,50", "", "101"},
        {"D.01", "Tinteggiatura", "m²", "10", "4,25", "", "1234"},
    };
    // The arrays count from 0 and the grid cells from 1, hence the + 1 on both indexes.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 7; ++c) o.Materials.setCell(r + 1, c + 1, materials[r][c]);
    // This must come after the cells are filled, as the amount derives from them: 3 x 12,50 =
    // 37,50 and 10 x 4,25 = 42,50.
    for (int r = 1; r <= 2; ++r) RecomputeMaterialAmount(o, r);
    // Both rows give a span without hours, and nothing in this function works the hours out.
    SetPerson(o, 1, "1", "Mario Rossi", "", "8", "17");
    SetPerson(o, 2, "2", "Luigi Bianchi", "", "6", "18");
    // The outer index is the labour table and the inner one the row. Two tables are filled and the
    // third stays blank, so the text is also tested with an empty table.
    const QStringList labour[2][2] = {
        {{"OP.1", "Operaio specializzato", "30,50", "ora", "501"}, {"OP.2", "Operaio qualificato", "36,60", "ora", "502"}},
        {{"ST.1", "Straordinario specializzato", "35,00", "ora", "511"},
         {"ST.2", "Straordinario qualificato", "40,00", "ora", "512"}},
    };
    for (int t = 0; t < 2; ++t)
        for (int r = 0; r < 2; ++r) {
            TextGrid& g = o.Labour[std::size_t(t)];
            const QStringList& cells = labour[t][r];
            g.setCell(r + 1, LabourAlphaCodeColumn, cells[0]);
            g.setCell(r + 1, LabourDescriptionColumn, cells[1]);
            g.setCell(r + 1, LabourPriceColumn, cells[2]);
            g.setCell(r + 1, LabourUnitColumn, cells[3]);
            g.setCell(r + 1, LabourCodeColumn, cells[4]);
        }
    o.WorksDone = QStringList{"Scavo per la condotta in via Roma", "Tinteggiatura del locale pompe"};
    o.Notes = QStringList{"Consegnato il materiale alle 8"};
    // Captions and values are parallel lists: entry 0 of one belongs to entry 0 of the other.
    o.FieldCaptions = {QStringLiteral("Parte d'opera"), QStringLiteral("Comune")};
    o.FieldValues = {QStringLiteral("Fognatura"), QStringLiteral("Roma")};
    return o;
}

// Compares rows 0 to rows inclusive, over the columns of a, so further columns in b would go
// unnoticed. A failing QCOMPARE leaves just this helper: the test counts as failed, but the caller
// carries on with its next line.
void CompareGrids(const TextGrid& a, const TextGrid& b, int rows) {
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < a.columnCount(); ++c) QCOMPARE(b.cell(r, c), a.cell(r, c));
}

}  // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, and
// again for each row of a _data slot. Tests therefore share no order, folder or recorded messages,
// but they do work on the program's global settings, which init() has to put back.
class TestWorkOrder : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Tests leave globals changed behind them, such as WorkOrderAutoHours switched off, so the
        // reset comes before anything else is set up.
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // A Monday, so tests that set no date work on a weekday. It is set after the reset, which
        // could otherwise undo it.
        WorkOrderDate = DateParts{5, 8, 2024};
    }
    void cleanup() {
        // Qt Test calls cleanup() after a failed test too, so the folder and the dialogs do not
        // outlive their test. They go in the reverse order of their making.
        dialogs_.reset();
        folder_.reset();
    }

    // The hours of one person, with the defaults of the program (ordinary 7 to 22, lunch 12 to
    // 13, at most 8 ordinary hours, automatic), worked by hand.
    void hoursSplit_data() {
        // The values of each row below are streamed in the order of these columns, and their types
        // must match exactly: 8.0 fits a double column where a plain 8 would not.
        QTest::addColumn<int>("day");  // of August 2024
        QTest::addColumn<int>("kind");  // -1: from the weekday
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("typed");
        // The hour at which ordinary time begins. It is 7 except in the last row, which moves it
        // into the lunch break.
        QTest::addColumn<double>("ordinaryFrom");
        // Goes into TimeListNetOfOvertime. The two holiday rows differ in this value and show its
        // effect on the ordinary table.
        QTest::addColumn<bool>("net");
        // The three figures of the person's own row: total, ordinary and overtime. In each case
        // the last two add up to the first.
        QTest::addColumn<double>("ore");
        QTest::addColumn<double>("norm");
        QTest::addColumn<double>("stra");
        // Hours in the ordinary, overtime and holiday tables.
        QTest::addColumn<double>("ordinaryTable");
        QTest::addColumn<double>("overtimeTable");
        QTest::addColumn<double>("holidayTable");

        // 8 to 17 is 9 hours, less the lunch hour 8, which just reaches the cap without passing
        // it.
        QTest::newRow("lunch") << 5 << -1 << "8" << "17" << "" << 7.0 << true << 8.0 << 8.0 << 0.0 << 8.0 << 0.0 << 0.0;
        // 7,5 to 17 is 9,5 hours, less lunch 8,5: the cap keeps 8 as ordinary and the remaining
        // half hour is overtime.
        QTest::newRow("cap") << 5 << -1 << "7,5" << "17" << "" << 7.0 << true << 8.5 << 8.0 << 0.5 << 8.0 << 0.5 << 0.0;
        // 6 to 18 less lunch is 11 hours. The hour from 6 to 7 lies before the ordinary window,
        // and the 10 hours inside it pass the cap by 2, so overtime is 1 + 2 = 3.
        QTest::newRow("before window and cap") << 5 << -1 << "6" << "18" << "" << 7.0 << true << 11.0 << 8.0 << 3.0
                                               << 8.0 << 3.0 << 0.0;
        // 14 to 22 fills the cap exactly with 8 hours, and 22 to 23,5 lies past the window. Lunch
        // is not touched, so nothing is deducted.
        QTest::newRow("past 22") << 5 << -1 << "14" << "23,5" << "" << 7.0 << true << 9.5 << 8.0 << 1.5 << 8.0 << 1.5
                                 << 0.0;
        // Overtime without reaching the cap: 20 to 22 is ordinary and the hour after 22 is not.
        QTest::newRow("evening") << 5 << -1 << "20" << "23" << "" << 7.0 << true << 3.0 << 2.0 << 1.0 << 2.0 << 1.0 << 0.0;
        // 3 August 2024 is a Saturday. The 5 hours left after lunch are all overtime, although
        // they lie inside the window and under the cap.
        QTest::newRow("saturday") << 3 << -1 << "8" << "14" << "" << 7.0 << true << 5.0 << 0.0 << 5.0 << 0.0 << 5.0 << 0.0;
        // 4 August is a Sunday. The weekday alone gives it the Saturday kind, so its hours go to
        // the overtime table and not to the holiday one.
        QTest::newRow("sunday as saturday") << 4 << -1 << "8" << "17" << "" << 7.0 << true << 8.0 << 0.0 << 8.0 << 0.0
                                            << 8.0 << 0.0;
        // 15 August 2024 is a Thursday, so the holiday kind has to be given. The person's row
        // shows the 8 hours as overtime, while the tables count them as holiday hours.
        QTest::newRow("holiday") << 15 << int(HolidayOrder) << "8" << "17" << "" << 7.0 << true << 8.0 << 0.0 << 8.0
                                 << 0.0 << 0.0 << 8.0;
        // With the net setting off the same 8 hours stand in the ordinary table as well as in the
        // holiday one. The person's own row does not change.
        QTest::newRow("holiday, net off") << 15 << int(HolidayOrder) << "8" << "17" << "" << 7.0 << false << 8.0 << 0.0
                                          << 8.0 << 8.0 << 0.0 << 8.0;
        // 22 to 6 ends before it starts, so the typed 8 hours count in its place.
        QTest::newRow("reversed span, typed") << 5 << -1 << "22" << "6" << "8" << 7.0 << true << 8.0 << 8.0 << 0.0 << 8.0
                                              << 0.0 << 0.0;
        // Typed hours pass through the cap as well: 10 become 8 ordinary and 2 overtime.
        QTest::newRow("reversed span, typed past cap") << 5 << -1 << "22" << "6" << "10" << 7.0 << true << 10.0 << 8.0
                                                       << 2.0 << 8.0 << 2.0 << 0.0;
        // Without a span there is no lunch to deduct: the typed 9 hours count in full and split at
        // the cap.
        QTest::newRow("typed only") << 5 << -1 << "" << "" << "9" << 7.0 << true << 9.0 << 8.0 << 1.0 << 8.0 << 1.0 << 0.0;
        // The span is all lunch, and the window opens at 12,5 in the middle of it. The deduction
        // has to take the half hour before the window from overtime and the half hour after it
        // from ordinary time, leaving both at 0 and neither below.
        QTest::newRow("lunch over overtime then ordinary") << 5 << -1 << "12" << "13" << "" << 12.5 << true << 0.0 << 0.0
                                                           << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void hoursSplit() {
        QFETCH(int, day);
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, typed);
        QFETCH(double, ordinaryFrom);
        QFETCH(bool, net);
        // The settings are globals read during the recomputation, and the date also feeds
        // DayKindFromCode() below, so they are set before the order is built.
        WorkOrderDate = DateParts{day, 8, 2024};
        WorkOrderOrdinaryFrom = ordinaryFrom;
        TimeListNetOfOvertime = net;
        WorkOrder o;
        // Code 0 names no day kind, so the kind comes from the weekday of WorkOrderDate.
        o.DayKind = kind >= 0 ? kind : DayKindFromCode(0);
        // Each table gets an article in row 1, the row of category 1, so the hours find a row
        // whichever table they go to.
        for (int t = 0; t < 3; ++t) SetLabourRow(o, t, 1, QStringLiteral("L%1").arg(t), QStringLiteral("10"));
        SetPerson(o, 1, QStringLiteral("1"), QStringLiteral("Mario Rossi"), typed, start, end);
        RecomputeAllHours(o, false);
        // This also holds for the reversed spans: with hours typed beside them they raise no
        // message.
        QCOMPARE(dialogs_->messages(), QStringList());
        // QTEST compares with the data column named in its second argument.
        QTEST(Hours(o.People.cell(1, PersonHoursColumn)), "ore");
        QTEST(Hours(o.People.cell(1, PersonOrdinaryColumn)), "norm");
        QTEST(Hours(o.People.cell(1, PersonOvertimeColumn)), "stra");
        QTEST(Hours(o.Labour[OrdinaryLabour].cell(1, LabourHoursColumn)), "ordinaryTable");
        QTEST(Hours(o.Labour[OvertimeLabour].cell(1, LabourHoursColumn)), "overtimeTable");
        QTEST(Hours(o.Labour[HolidayLabour].cell(1, LabourHoursColumn)), "holidayTable");
    }

    // Without the automatic recomputation typed hours stay; forced, they are overwritten.
    void typedHoursKeptUnlessForced() {
        // The switch protects hours already typed, not blank cells: the recomputation below still
        // fills the ordinary cell.
        WorkOrderAutoHours = false;
        WorkOrder o;
        SetLabourRow(o, 0, 1, QStringLiteral("L"), QStringLiteral("10"));
        SetPerson(o, 1, QStringLiteral("1"), QStringLiteral("Mario Rossi"), QStringLiteral("5"), QStringLiteral("8"),
                  QStringLiteral("17"));
        // The typed 5 disagrees on purpose with the span, where 8 to 17 less lunch gives 8, so the
        // two sources can be told apart.
        RecomputeAllHours(o, false);
        QCOMPARE(o.People.cell(1, PersonHoursColumn), QStringLiteral("5"));
        QCOMPARE(o.People.cell(1, PersonOrdinaryColumn), QStringLiteral("8"));  // was blank
        // The second argument forces the span's result over the typed hours even with the
        // automatic recomputation off.
        RecomputeAllHours(o, true);
        QCOMPARE(o.People.cell(1, PersonHoursColumn), QStringLiteral("8"));
    }

    // A span that ends before it starts, with no hours typed, is named instead of counting 0.
    void reversedSpanWithoutHoursIsNamed() {
        WorkOrder o;
        SetLabourRow(o, 0, 1, QStringLiteral("L"), QStringLiteral("10"));
        SetPerson(o, 1, QStringLiteral("1"), QStringLiteral("Mario Rossi"), QString(), QStringLiteral("8"),
                  QStringLiteral("17"));
        SetPerson(o, 2, QStringLiteral("1"), QStringLiteral("Luigi Bianchi"), QString(), QStringLiteral("22"),
                  QStringLiteral("6"));
        RecomputeAllHours(o, false);
        // A different size ends the test here, so first() below is not called on an empty list.
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(dialogs_->messages().first().endsWith(QStringLiteral("riga 2")));
        // The cell stays blank and gets no 0, so the row still shows that its hours are open.
        QCOMPARE(o.People.cell(2, PersonHoursColumn), QString());
        // Two people are entered, but the one with the reversed span does not count among those
        // present.
        QCOMPARE(o.Labour[0].cell(1, LabourPeopleColumn), QStringLiteral("1"));
    }

    // The tables from the people present, the amounts worked by hand.
    void labourTables() {
        WorkOrder o;
        SetLabourRow(o, OrdinaryLabour, 1, QStringLiteral("OP.1"), QStringLiteral("30,50"));
        SetLabourRow(o, OvertimeLabour, 1, QStringLiteral("ST.1"), QStringLiteral("36,60"));
        // A price with four decimals, chosen so that the amount ends on half a cent.
        SetLabourRow(o, OrdinaryLabour, 2, QStringLiteral("OP.2"), QStringLiteral("20,0125"));
        SetPerson(o, 1, QStringLiteral("1"), QStringLiteral("Mario Rossi"), QString(), QStringLiteral("6"), QStringLiteral("18"));
        SetPerson(o, 2, QStringLiteral("1"), QStringLiteral("Luigi Bianchi"), QString(), QStringLiteral("6"), QStringLiteral("18"));
        // This person has typed hours and no span, and the 6 hours go to row 2 of the ordinary
        // table by the category "2".
        SetPerson(o, 3, QStringLiteral("2"), QStringLiteral("Anna Verdi"), QStringLiteral("6"), QString(), QString());
        // The first two people work 6 to 18, which is 11 hours each after lunch: 8 ordinary and 3
        // overtime.
        RecomputeAllHours(o, false);
        const TextGrid& ord = o.Labour[OrdinaryLabour];
        const TextGrid& over = o.Labour[OvertimeLabour];
        QCOMPARE(ord.cell(1, LabourPeopleColumn), QStringLiteral("2"));
        QCOMPARE(ord.cell(1, LabourHoursColumn), QStringLiteral("16"));
        // Two people with 8 ordinary hours make 16, and 16 x 30,50 = 488,00.
        QCOMPARE(ord.cell(1, LabourAmountColumn), QStringLiteral("488,00"));
        QCOMPARE(over.cell(1, LabourPeopleColumn), QStringLiteral("2"));
        QCOMPARE(over.cell(1, LabourHoursColumn), QStringLiteral("6"));
        // Two people with 3 overtime hours make 6, and 6 x 36,60 = 219,60.
        QCOMPARE(over.cell(1, LabourAmountColumn), QStringLiteral("219,60"));
        // 6 x 20,0125 = 120,075: the half goes up.
        QCOMPARE(ord.cell(2, LabourAmountColumn), QStringLiteral("120,08"));

        // The second order is a holiday and has a grid of its own, so nothing of the first one's
        // sums can reach it.
        WorkOrderDate = DateParts{15, 8, 2024};
        WorkOrder h;
        h.DayKind = HolidayOrder;
        SetLabourRow(h, OrdinaryLabour, 1, QStringLiteral("OP.1"), QStringLiteral("30,50"));
        SetLabourRow(h, HolidayLabour, 1, QStringLiteral("FE.1"), QStringLiteral("42,70"));
        SetPerson(h, 1, QStringLiteral("1"), QStringLiteral("Mario Rossi"), QString(), QStringLiteral("8"), QStringLiteral("17"));
        RecomputeAllHours(h, false);
        // 8 to 17 less lunch is 8 hours, and 8 x 42,70 = 341,60.
        QCOMPARE(h.Labour[HolidayLabour].cell(1, LabourAmountColumn), QStringLiteral("341,60"));
        // The holiday hours are not counted a second time as ordinary ones, and the unused row
        // shows a blank amount, not 0,00.
        QCOMPARE(h.Labour[OrdinaryLabour].cell(1, LabourAmountColumn), QString());
        // Messages collect from init() on, so this check covers both orders.
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // People of a category without a labour row: one message for all, their hours left out.
    void unknownCategoriesOnce() {
        WorkOrder o;
        SetLabourRow(o, OrdinaryLabour, 1, QStringLiteral("OP.1"), QStringLiteral("30,50"));
        // A blank category appears as 0 in the message below.
        SetPerson(o, 1, QString(), QStringLiteral("Mario Rossi"), QStringLiteral("8"), QString(), QString());
        SetPerson(o, 2, QStringLiteral("7"), QStringLiteral("Luigi Bianchi"), QStringLiteral("8"), QString(), QString());
        // The second person of category 7 must not add another 7 to the message, which names each
        // missing category once.
        SetPerson(o, 3, QStringLiteral("7"), QStringLiteral("Anna Verdi"), QStringLiteral("8"), QString(), QString());
        RecomputeAllHours(o, false);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Codice Articolo (0, 7) inestistente")});
        // With nobody counted the cell stays blank and does not become "0".
        QCOMPARE(o.Labour[0].cell(1, LabourPeopleColumn), QString());
    }

    // The text of golden_work_order.py, written and read back.
    void goldenText() {
        WorkOrder o = GoldenOrder();
        const QByteArray written = JoinLines(SaveWorkOrder(o));
        // The comparison is of bytes, so it also pins the encoding of characters such as "m³" and
        // the line ends.
        QCOMPARE(written, ReadFileBytes(FixturePath(QStringLiteral("golden_work_order.L6e"))));
        QStringList lines;
        QVERIFY(ReadLineFile(FixturePath(QStringLiteral("golden_work_order.L6e")), lines));
        WorkOrder back;
        LoadWorkOrder(back, lines, false);
        QCOMPARE(dialogs_->messages(), QStringList());
        // Two rows are filled. The third is compared as well, to show that nothing spilled into
        // the row after them.
        CompareGrids(o.Materials, back.Materials, 3);
        CompareGrids(o.People, back.People, 3);
        for (int t = 0; t < 3; ++t) CompareGrids(o.Labour[std::size_t(t)], back.Labour[std::size_t(t)], 6);
        QCOMPARE(back.WorksDone, o.WorksDone);
        QCOMPARE(back.Notes, o.Notes);
        QCOMPARE(back.DayKind, int(WeekdayOrder));
        QCOMPARE(back.FieldCaptions, o.FieldCaptions);
        QCOMPARE(back.FieldValues, o.FieldValues);
        // Writing the loaded order again must give the same bytes, which also covers the parts the
        // comparisons above leave out.
        QCOMPARE(JoinLines(WorkOrderText(back)), written);
        const WorkOrderCounts counts = WorkOrderTextCounts(lines);
        QCOMPARE(counts.materialRows, 2);
        QCOMPARE(counts.personRows, 2);
        // One row count serves the labour tables together: two tables with two rows each give 2,
        // not 4.
        QCOMPARE(counts.labourRows, 2);
        QCOMPARE(counts.labourColumns, 8);
    }

    // The stored day kind, or the date's weekday when it is none of 1 to 3.
    void storedDayKind_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("day");  // of August 2024
        QTest::addColumn<int>("dayKind");
        QTest::newRow("2") << "2" << 5 << int(SaturdayOrder);
        QTest::newRow("3") << "3" << 5 << int(HolidayOrder);
        // 9 is no day kind, so the date decides: 3 August 2024 is a Saturday.
        QTest::newRow("9, a Saturday") << "9" << 3 << int(SaturdayOrder);
        // 4 August is a Sunday, which falls to the Saturday kind, as in hoursSplit.
        QTest::newRow("blank, a Sunday") << "" << 4 << int(SaturdayOrder);
        QTest::newRow("0, a Monday") << "0" << 5 << int(WeekdayOrder);
    }
    // Takes the stored text as it is and replaces a single line, so the stored day kind is what
    // varies beside the date.
    void storedDayKind() {
        QFETCH(QString, text);
        QFETCH(int, day);
        QStringList lines;
        QVERIFY(ReadLineFile(FixturePath(QStringLiteral("golden_work_order.L6e")), lines));
        QCOMPARE(lines[104], QString::fromUtf8(WorkOrderEndMark));  // the notes' end: the day kind follows
        lines[105] = text;
        // The date must stand before the loading, because the fallback takes its weekday.
        WorkOrderDate = DateParts{day, 8, 2024};
        WorkOrder o;
        LoadWorkOrder(o, lines, false);
        QTEST(o.DayKind, "dayKind");
        // The captions come after the day kind, so this shows that an odd value there does not
        // shift the lines read next.
        QCOMPARE(o.FieldCaptions[1], QStringLiteral("Comune"));
    }

    // A labour row count of 12 reads as the six rows of the tables.
    void labourCountTwelve() {
        WorkOrder o;
        for (int k = 1; k <= 6; ++k) SetLabourRow(o, OrdinaryLabour, k, QStringLiteral("OP.%1").arg(k), QStringLiteral("10"));
        o.WorksDone = QStringList{QStringLiteral("Scavo")};
        QStringList lines = WorkOrderText(o);
        QCOMPARE(lines[5], QStringLiteral("6"));
        // The lines still carry six rows for each table, unlike the text in
        // labourRowsToTwelveKept, where the count 12 is true.
        lines[5] = QStringLiteral("12");
        WorkOrder back;
        LoadWorkOrder(back, lines, false);
        // Row 0 plus the six labour rows.
        QCOMPARE(back.Labour[OrdinaryLabour].rowCount(), 7);
        QCOMPARE(back.Labour[OrdinaryLabour].cell(6, LabourAlphaCodeColumn), QStringLiteral("OP.6"));
        // The works done follow the labour tables in the text. Had the reader taken twelve rows
        // for each table, it would have swallowed them.
        QCOMPARE(back.WorksDone, o.WorksDone);
    }

    // Labour rows up to 12 (the fuzzed text: row 12 of each table; and rows typed 1 to 12) are
    // written with the count 12 and read back as written, again and again.
    void labourRowsToTwelveKept() {
        // The first byte of the fuzzed file is dropped before the rest is split into lines.
        const QStringList fuzzed =
            SplitLines(ReadFileBytes(FixturePath(QStringLiteral("fuzzed/fuzz_work_order-labour-row-12.bin"))).mid(1));
        WorkOrder o;
        LoadWorkOrder(o, fuzzed, false);
        for (const TextGrid& g : o.Labour) QCOMPARE(g.cell(12, LabourAlphaCodeColumn), QStringLiteral("Voce 12"));
        // Replaces the ordinary table's codes alone. The other tables keep the "Voce 12" they were
        // loaded with, which is checked again after the reading back.
        for (int k = 1; k <= 12; ++k)
            SetLabourRow(o, OrdinaryLabour, k, QStringLiteral("OP.%1").arg(k), QStringLiteral("10"));
        const QStringList text = WorkOrderText(o);
        QCOMPARE(text[5], QStringLiteral("12"));
        WorkOrder back;
        LoadWorkOrder(back, text, false);
        for (int k = 1; k <= 12; ++k)
            QCOMPARE(back.Labour[OrdinaryLabour].cell(k, LabourAlphaCodeColumn), QStringLiteral("OP.%1").arg(k));
        QCOMPARE(back.Labour[HolidayLabour].cell(12, LabourAlphaCodeColumn), QStringLiteral("Voce 12"));
        // The text does not change on a second round: what was read writes the same lines again.
        QCOMPARE(WorkOrderText(back), text);
    }

    // Counts of a million rows over a million one-letter lines: every table holds no more rows
    // than the lines fill, plus the blank rows for typing. With a million columns the materials
    // take one row, then nothing is left; with none, a row holds nothing and none is made.
    void millionCountsTakeWhatTheLinesHold_data() {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("firstCode");
        QTest::newRow("a million columns") << "1000000" << "v";
        QTest::newRow("no columns") << "0" << "";
    }
    void millionCountsTakeWhatTheLinesHold() {
        QFETCH(QString, columns);
        QFETCH(QString, firstCode);
        // The head of the text is built by hand: the version, three pairs of row and column
        // counts, ten further lines and the end mark, 18 lines in all. The cells come after it.
        QStringList lines{QString::fromLatin1(WorkOrderVersion)};
        for (int i = 0; i < 3; ++i) lines << QStringLiteral("1000000") << columns;
        for (int i = 0; i < 10; ++i) lines << QStringLiteral("0");
        lines << QString::fromLatin1(WorkOrderEndMark);
        for (int i = 0; i < 1000000; ++i) lines << QStringLiteral("v");
        WorkOrder o;
        LoadWorkOrder(o, lines, false);
        // With a million columns the first row starts on the first "v". With none it has no cell
        // to take, and the blank starting row shows.
        QCOMPARE(o.Materials.cell(1, MaterialAlphaCodeColumn), firstCode);
        // The size is that of a new grid: a row count of a million must not by itself create rows.
        QCOMPARE(o.Materials.rowCount(), WorkOrderStartRows);
        QCOMPARE(o.People.rowCount(), WorkOrderStartRows);
        for (const TextGrid& g : o.Labour) QCOMPARE(g.rowCount(), LabourCategories + 1);
        // Through the fortnight list's build too.
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyList list;
        list.EconomyDayOrders[4] = lines;
        TextGrid grid, totals;
        BuildEconomyList(list, grid, totals, nullptr);
        // The list stays at its starting size too, so the huge counts of a day's order do not pass
        // into its grid.
        QCOMPARE(grid.rowCount(), ListStartRows);
    }

    // The daily cap is the person's: 7-12 and 13-18 on two rows of Mario Rossi (window 7-22,
    // lunch 12-13, cap 8) give 5 + 5 hours, of which 5 + 3 ordinary and 2 overtime on the later
    // row. By hand: Norm 8, Stra 2.
    void dailyCapOfAPerson() {
        WorkOrder o;
        SetLabourRow(o, OrdinaryLabour, 1, QStringLiteral("OP.1"), QStringLiteral("10"));
        SetLabourRow(o, OvertimeLabour, 1, QStringLiteral("ST.1"), QStringLiteral("12"));
        // 7 to 12 ends where lunch begins, and 13 to 18 on row 3 starts where it ends, so each
        // span gives its full 5 hours.
        SetPerson(o, 1, "1", "Mario Rossi", "", "7", "12");
        // Another person stands between the two rows, and his 5 hours must not use up any of Mario
        // Rossi's cap.
        SetPerson(o, 2, "1", "Luigi Bianchi", "", "7", "12");
        // The lower case and the trailing space are deliberate: names are matched without regard
        // to either.
        SetPerson(o, 3, "1", "mario rossi ", "", "13", "18");
        RecomputeAllHours(o, true);
        QCOMPARE(o.People.cell(1, PersonOrdinaryColumn), QStringLiteral("5"));
        QCOMPARE(o.People.cell(1, PersonOvertimeColumn), QString());
        // Row 1 has used 5 of the 8 hours, so 3 remain ordinary here and the other 2 of this row
        // become overtime.
        QCOMPARE(o.People.cell(3, PersonOrdinaryColumn), QStringLiteral("3"));
        QCOMPARE(o.People.cell(3, PersonOvertimeColumn), QStringLiteral("2"));
        QCOMPARE(o.Labour[OvertimeLabour].cell(1, LabourHoursColumn), QStringLiteral("2"));
        QCOMPARE(EarlierRowOfPerson(o, 3), 1);
        // 0 means that no earlier row has the same person. It cannot be mistaken for a row, as
        // people start at row 1.
        QCOMPARE(EarlierRowOfPerson(o, 2), 0);
        QVERIFY(dialogs_->messages().isEmpty());
    }

    // Hours past a day, or that are no number, are faults of their cell; a person's rows
    // together past 24 too. A stored order with them opens as it is and says so.
    void hoursPastADay_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // The fault names the cell and its value, while the message on opening below gives a
        // general reason. An empty text means that there is no fault.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("opening");  // the message as the stored order opens
        const QString pastADay = QStringLiteral("Ore oltre le 24 di un giorno, non ricalcolate: riga 1");
        const QString badNumber = QStringLiteral("Dati numerici errati");
        // 24 itself is allowed, both as hours and as an end. The limit is passed from 25 on.
        QTest::newRow("24 hours") << "24" << "" << "" << QString() << QString();
        QTest::newRow("25 hours") << "25" << "" << ""
                                  << "Riga 1: \"Ore\" 25: in un giorno non si lavorano più di 24 ore." << pastADay;
        QTest::newRow("end 24") << "" << "8" << "24" << QString() << QString();
        QTest::newRow("end 25") << "" << "8" << "25"
                                << "Riga 1: l'orario \"alle\" 25 deve essere compreso tra 0 e 24." << pastADay;
        QTest::newRow("start -1") << "" << "-1" << "12"
                                  << "Riga 1: l'orario \"dalle\" -1 deve essere compreso tra 0 e 24." << pastADay;
        QTest::newRow("hours no number") << "otto" << "" << "" << "Riga 1: \"Ore\" otto non è un numero."
                                         << badNumber;
        QTest::newRow("end no number") << "" << "8" << "17 e 30"
                                       << "Riga 1: \"alle\" 17 e 30 non è un numero." << badNumber;
    }
    void hoursPastADay() {
        QFETCH(QString, hours);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, fault);
        QFETCH(QString, opening);
        WorkOrder o;
        SetLabourRow(o, OrdinaryLabour, 1, QStringLiteral("OP.1"), QStringLiteral("10"));
        SetPerson(o, 1, "1", "Mario Rossi", hours, start, end);
        // Checked on the order as typed, before the text is written, so the function finds the
        // fault without any recomputation.
        QCOMPARE(PersonDayHoursFault(o, 1), fault);
        const QStringList text = WorkOrderText(o);
        WorkOrder back;
        LoadWorkOrder(back, text, false);
        // The cases without a fault end here: their order must open without a message, and the
        // checks below concern cells left as they were.
        if (fault.isEmpty()) {
            QVERIFY(dialogs_->messages().isEmpty());
            return;
        }
        // The wrong text comes back exactly as typed, so the user can see it and correct it.
        QCOMPARE(back.People.cell(1, PersonHoursColumn), hours);
        QCOMPARE(back.People.cell(1, PersonEndColumn), end);
        // No ordinary hours are worked out from a faulty row.
        QCOMPARE(back.People.cell(1, PersonOrdinaryColumn), QString());
        // One message for the whole opening, in the form that ErrorText() gives it.
        QCOMPARE(dialogs_->messages(), QStringList{ErrorText(opening)});
    }

    // Neither row passes 24 alone, but 13 + 12 = 25 does. The categories differ, so the rows are
    // joined by the name and not by the category.
    void personPastADayOnTwoRows() {
        WorkOrder o;
        SetPerson(o, 1, "1", "Mario Rossi", "13", "", "");
        SetPerson(o, 2, "2", "Mario Rossi", "12", "", "");
        QCOMPARE(PersonDayHoursFault(o, 1),
                 QStringLiteral("Riga 1: Mario Rossi ha in tutto 25 ore nel giorno: in un giorno non si lavorano più "
                                "di 24 ore."));
    }

    // An empty order: blank counts, and it reads back empty; a Saturday stores 2.
    void emptyOrderAndSaturday() {
        WorkOrder o;
        o.DayKind = SaturdayOrder;
        const QStringList lines = SaveWorkOrder(o);
        // Three pairs of row and column counts. An empty table stores a blank row count, not 0,
        // but still its number of columns.
        QCOMPARE(lines.mid(1, 6), (QStringList{"", "7", "", "7", "", "8"}));
        QCOMPARE(lines.size(), 18 + 2 + 2 + 2 + 1 + 1 + 1 + 4 + 16);
        QCOMPARE(lines[26], QStringLiteral("2"));
        // A Monday, so the Saturday kind checked below must come from the stored 2 and not from
        // the date.
        WorkOrderDate = DateParts{5, 8, 2024};
        WorkOrder back;
        LoadWorkOrder(back, lines, false);
        // 0 stands for no filled row, as the rows start at 1.
        QCOMPARE(LastMaterialRow(back), 0);
        QCOMPARE(LastPersonRow(back), 0);
        QCOMPARE(back.DayKind, int(SaturdayOrder));
        // Blank captions take their fallbacks.
        QCOMPARE(back.FieldCaptions[0], QStringLiteral("Parte d'opera"));
        QCOMPARE(back.FieldCaptions[1], QStringLiteral("Comune"));
    }

    // Counts beyond the text are cut to the lines left, negative ones read 0.
    void countsBeyondTheText() {
        // The sizes are chosen to pass 32 bits when multiplied: 2000000000 x 7 and 999999 x
        // 999999. The limit has to come from the lines left, not from such a product.
        QStringList lines = {QString::fromUtf8(WorkOrderVersion), "2000000000", "7", "-5", "7", "999999", "999999"};
        for (int i = 0; i < 10; ++i) lines << "0";
        // Just two cells follow the head, fewer than one materials row has. They must still land
        // in its first two columns.
        lines << QString::fromUtf8(WorkOrderEndMark) << "A.01" << "Scavo";
        WorkOrder o;
        const WorkOrderCounts counts = LoadWorkOrder(o, lines, false);
        QVERIFY(counts.materialRows <= lines.size());
        QCOMPARE(counts.personRows, 0);
        // The 50 leaves room for blank rows beyond those the text can fill.
        QVERIFY(o.Materials.rowCount() <= lines.size() + 50);
        QVERIFY(o.Labour[0].rowCount() <= lines.size() + 1);
        QCOMPARE(o.Materials.cell(1, 1), QStringLiteral("A.01"));
        QCOMPARE(o.Materials.cell(1, 2), QStringLiteral("Scavo"));
    }

    // User text that would end a section, here or in the fortnight list, loses its first "#".
    void markerLinesInUserText() {
        WorkOrder o;
        // The spaces around the mark are part of the case: the line is recognised without them,
        // and it comes back trimmed as well as one "#" shorter.
        o.WorksDone = QStringList{QStringLiteral("  ##FineListaBuoLav## "), QStringLiteral("Scavo")};
        o.Notes = QStringList{QStringLiteral("##FineListaListQu##")};
        o.Materials.setCell(1, MaterialAlphaCodeColumn, QStringLiteral("X"));
        // A cell of a grid is written as a line of its own, so it needs the same treatment as the
        // works and the notes.
        o.Materials.setCell(1, MaterialDescriptionColumn, QStringLiteral("##FineListaListQu##"));
        const QStringList lines = WorkOrderText(o);
        // contains() on a string list compares whole lines, so the shortened "#FineListaListQu##"
        // does not count as a match.
        QVERIFY(!lines.contains(QStringLiteral("##FineListaListQu##")));
        WorkOrder back;
        LoadWorkOrder(back, lines, false);
        QCOMPARE(back.WorksDone, (QStringList{QStringLiteral("#FineListaBuoLav##"), QStringLiteral("Scavo")}));
        QCOMPARE(back.Notes, QStringList{QStringLiteral("#FineListaListQu##")});
        QCOMPARE(back.Materials.cell(1, MaterialDescriptionColumn), QStringLiteral("#FineListaListQu##"));
    }

    // A row filled only in the overtime table is kept by the text.
    void overtimeRowBeyondOrdinaryKept() {
        WorkOrder o;
        SetLabourRow(o, OrdinaryLabour, 1, QStringLiteral("OP.1"), QStringLiteral("30,50"));
        // Row 3 lies beyond the single row of the ordinary table. The common row count has to
        // follow the last filled row of the tables together, or this one would be cut off.
        SetLabourRow(o, OvertimeLabour, 3, QStringLiteral("ST.3"), QStringLiteral("40"));
        WorkOrder back;
        LoadWorkOrder(back, WorkOrderText(o), false);
        QCOMPARE(back.Labour[OvertimeLabour].cell(3, LabourAlphaCodeColumn), QStringLiteral("ST.3"));
    }

    // Rows filled from the book's articles; the default labour articles in and out.
    void articlesOfTheBook() {
        // The job must be written first, since the rows below take their data from its articles.
        WriteWorkOrderJob(folder_->path(QStringLiteral("job")));
        WorkOrder o;
        o.Materials.setCell(1, MaterialAlphaCodeColumn, QStringLiteral("A.01"));
        o.Materials.setCell(1, MaterialQuantityColumn, QStringLiteral("3"));
        // The code finds the article and the typed quantity stays: 3 x 12,50 = 37,50.
        FillMaterialRow(o, 1, false);
        QCOMPARE(o.Materials.cell(1, MaterialDescriptionColumn), QStringLiteral("Scavo a sezione obbligata in terreno di qualsiasi natura"));
        QCOMPARE(o.Materials.cell(1, MaterialUnitColumn), QStringLiteral("m³"));
        QCOMPARE(o.Materials.cell(1, MaterialPriceColumn), QStringLiteral("12,50"));
        QCOMPARE(o.Materials.cell(1, MaterialAmountColumn), QStringLiteral("37,50"));
        QCOMPARE(o.Materials.cell(1, MaterialCodeColumn), QStringLiteral("101"));
        // The second price, from the price column.
        PriceColumn = 1;
        // The row is already filled, so it takes the forced call to bring in the other price.
        FillMaterialRow(o, 1, true);
        QCOMPARE(o.Materials.cell(1, MaterialPriceColumn), QStringLiteral("25,00"));
        PriceColumn = 0;

        for (int t = 0; t < 3; ++t) LoadDefaultLabourArticles(o, t, false);
        QCOMPARE(o.Labour[OrdinaryLabour].cell(1, LabourAlphaCodeColumn), QStringLiteral("OP.1"));
        QCOMPARE(o.Labour[OrdinaryLabour].cell(2, LabourPriceColumn), QStringLiteral("36,60"));
        QCOMPARE(o.Labour[OvertimeLabour].cell(2, LabourDescriptionColumn), QStringLiteral("Straordinario qualificato"));
        QCOMPARE(o.Labour[HolidayLabour].cell(1, LabourUnitColumn), QStringLiteral("ora"));
        // The job has a single default article for holidays, and the rows after it stay blank.
        QCOMPARE(LastLabourRow(o, HolidayLabour), 1);
        // A table with a code is left alone unless forced.
        o.Labour[HolidayLabour].setCell(1, LabourCodeColumn, QStringLiteral("502"));
        LoadDefaultLabourArticles(o, HolidayLabour, false);
        QCOMPARE(o.Labour[HolidayLabour].cell(1, LabourCodeColumn), QStringLiteral("502"));
        // Forcing puts the default article back over the code set by hand.
        LoadDefaultLabourArticles(o, HolidayLabour, true);
        QCOMPARE(o.Labour[HolidayLabour].cell(1, LabourAlphaCodeColumn), QStringLiteral("FE.1"));
        // Stored, and taken by a kind without defaults.
        o.Labour[HolidayLabour].setCell(2, LabourCodeColumn, QStringLiteral("512"));
        StoreDefaultLabourArticles(o, HolidayLabour);
        // The first index is the labour row counted from 0, so row 2 of the table is stored at 1.
        QCOMPARE(WorkOrderDataTexts[1][HolidayLabour], QStringLiteral("512"));
        // Empties the overtime defaults while the order keeps its two overtime rows.
        // AdoptLabourDefaults() then takes the defaults from those rows.
        for (auto& row : WorkOrderDataTexts) row[OvertimeLabour].clear();
        AdoptLabourDefaults(o);
        QCOMPARE(WorkOrderDataTexts[0][OvertimeLabour], QStringLiteral("511"));
        QCOMPARE(WorkOrderDataTexts[1][OvertimeLabour], QStringLiteral("512"));
    }

    // "Ricerca articolo": the article chosen in the list goes into the row, filled.
    void searchedArticle() {
        WriteWorkOrderJob(folder_->path(QStringLiteral("job")));
        QList<ArticleSelectionRequest> requests;
        // Stands in for the selection window: it keeps the request, marks OP.2 as the one chosen
        // article, unmarks the others and returns true for a confirmed choice.
        SetArticleSelector([&requests](const ArticleSelectionRequest& r) {
            requests.append(r);
            for (std::size_t n = 0; n < ArticleList[1].size(); ++n)
                ArticleList[1][n].Selected = ArticleList[1][n].AlphaCode == QStringLiteral("OP.2") ? 1 : 0;
            return true;
        });
        WorkOrder o;
        QVERIFY(SearchWorkOrderArticle(o, OvertimeTarget, 4, QStringLiteral("OP")));
        // The selector holds a reference to the local list of requests, so it is removed before
        // that list goes out of scope.
        SetArticleSelector({});
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].text, QStringLiteral("OP"));
        // The search works in list 1, the same list in which the selector above marks its choice.
        QCOMPARE(requests[0].slot, 1);
        QVERIFY(requests[0].single);
        // Code 502 belongs to an ordinary labour article. The target decides which table and row
        // are filled, not which articles may be chosen.
        QCOMPARE(o.Labour[OvertimeLabour].cell(4, LabourCodeColumn), QStringLiteral("502"));
        QCOMPARE(o.Labour[OvertimeLabour].cell(4, LabourDescriptionColumn), QStringLiteral("Operaio qualificato"));
        QCOMPARE(o.Labour[OvertimeLabour].cell(4, LabourPriceColumn), QStringLiteral("36,60"));
    }

    // Enter in the grids: the "+" rule, the fill, the amount and where the cursor goes.
    void gridKeys() {
        WriteWorkOrderJob(folder_->path(QStringLiteral("job")));
        WorkOrder o;
        o.Materials.setCell(1, MaterialAlphaCodeColumn, QStringLiteral("D.01"));
        o.Materials.setCurrent(1, MaterialAlphaCodeColumn);
        // Enter on a code fills the row from the book and moves straight to the quantity, past the
        // cells just filled.
        QVERIFY(WorkOrderGridKey(o, WorkOrderGrid::Materials, 0, true));
        QCOMPARE(o.Materials.currentColumn, int(MaterialQuantityColumn));
        o.Materials.setCell(1, MaterialQuantityColumn, QStringLiteral("10"));
        WorkOrderGridKey(o, WorkOrderGrid::Materials, 0, true);
        // 10 x 4,25 = 42,50, after which the cursor goes to the first column of the next row.
        QCOMPARE(o.Materials.cell(1, MaterialAmountColumn), QStringLiteral("42,50"));
        QCOMPARE(o.Materials.currentRow, 2);
        QCOMPARE(o.Materials.currentColumn, 1);
        // A "+" in the code column repeats the article of the row above, here D.01.
        o.Materials.setCell(2, 1, QStringLiteral("+"));
        WorkOrderGridKey(o, WorkOrderGrid::Materials, 0, true);
        QCOMPARE(o.Materials.cell(2, MaterialDescriptionColumn), QStringLiteral("Tinteggiatura"));

        o.People.setCell(1, PersonNameColumn, QStringLiteral("mario ROSSI"));
        o.People.setCurrent(1, PersonNameColumn);
        WorkOrderGridKey(o, WorkOrderGrid::People, 0, true);
        // Leaving the name sets its capitals, whatever the case it was typed in.
        QCOMPARE(o.People.cell(1, PersonNameColumn), QStringLiteral("Mario Rossi"));
        QCOMPARE(o.People.currentColumn, int(PersonHoursColumn));
        // "Ore" empty: on to "dalle"; from "alle" to the next row.
        WorkOrderGridKey(o, WorkOrderGrid::People, 0, true);
        QCOMPARE(o.People.currentColumn, int(PersonStartColumn));
        // The cursor is placed by hand at the end of the span, the last cell of the row to be
        // typed.
        o.People.setCurrent(1, PersonEndColumn);
        WorkOrderGridKey(o, WorkOrderGrid::People, 0, true);
        QCOMPARE(o.People.currentRow, 2);

        // Row 2 repeats D.01 and moves up with the number 1. As both rows have the same code, it
        // is the last filled row, now 1 instead of 2, that shows the deletion.
        DeleteWorkOrderRow(o, WorkOrderGrid::Materials, 0, 1);
        QCOMPARE(o.Materials.cell(1, MaterialAlphaCodeColumn), QStringLiteral("D.01"));
        QCOMPARE(o.Materials.cell(1, MaterialNumberColumn), QStringLiteral("1"));
        QCOMPARE(LastMaterialRow(o), 1);
    }

private:
    // Made anew by init() for each test and released by cleanup(), so files written by one test
    // are not found by the next.
    std::unique_ptr<TempProgramFolder> folder_;
    // Records the messages the program would show, so the tests can compare their text and number
    // without a window.
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

// The include after it brings in the moc code, which a Q_OBJECT class declared in a .cpp file
// needs in the same file.
QUIB_TEST_MAIN(TestWorkOrder)
#include "tst_work_order.moc"
