/*
 * Tests the schedule's phase logic without a window: how labour data turn into working days and an
 * end date, how a phase row is opened and confirmed, and how one command runs over many rows. The
 * early tests hand a local PhaseFields and ScheduleCalendar to the compute functions; the later
 * ones fill the global Schedule, run a command and read the grid cells back. A lambda given to
 * SetPhaseDataEditor plays the phase window, and messages land in ScriptedDialogs, where the tests
 * compare them. init and cleanup rebuild this shared state around each test.
 */
#include "core/dates.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "estimating/schedule.h"
#include "estimating/schedule_phases.h"
#include "pricelists/categories.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Gives the text form of the grid's date cells, so that a picker's date can be compared with a
// cell or an expected text: {11, 6, 2024} gives "Mar 11/06/2024".
QString Weekday(const DateParts& d) { return WeekdayDateText(d.day, d.month, d.year); }

// A phase row from its number, description, start, end (the start when not given) and the
// labour data that make its working days: hours (with one worker and eight hours a day).
void SetPhaseDates(int row, const QString& number, const QString& start, const QString& end, const QString& hours) {
    // With one worker of eight hours the working days are hours / 8: "40" gives 5 and "16" gives
    // 2. Cells not set here, such as the amount or the labour share, stay as they were.
    TextGrid& g = Schedule.Phases;
    g.setCell(row, PhaseNumberColumn, number);
    g.setCell(row, PhaseDescriptionColumn, QStringLiteral("Fase ") + number);
    g.setCell(row, PhaseStartColumn, start);
    // Tests for null, not for empty: QString() means that no end was given and copies the start,
    // even an unreadable one such as "abc", which then fails as an end too.
    g.setCell(row, PhaseEndColumn, end.isNull() ? start : end);
    g.setCell(row, PhaseHoursColumn, hours);
    g.setCell(row, PhaseWorkersColumn, QStringLiteral("1"));
    g.setCell(row, PhaseHoursPerDayColumn, QStringLiteral("8"));
}

QString PhaseGridCell(int row, int column) { return Schedule.Phases.cell(row, column); }

}  // namespace

// Qt Test runs a slot once for each row its _data slot adds, with init before and cleanup after
// each run, so a row can't see what the row before it did to the global Schedule.
class TestSchedulePhases : public QObject {
    Q_OBJECT

private slots:
    // The folder comes first because ScheduleFile is a path inside it. Schedule is global, so it
    // is reset here, before a test writes its own rows.
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // Today is pinned to Tuesday 11 June 2024, because newPhaseDefaults expects that day as
        // the date of a first phase; the real clock would break it.
        TodayDay = 11;
        TodayMonth = 6;
        TodayYear = 2024;
        ScheduleFile = folder_->path(QStringLiteral("Lavoro.CrP"));
        ResetSchedule();
        // An early works start keeps phases of 2024 clear of the message about starting before the
        // works. Tests that want that message move this date past their phase starts.
        Schedule.WorksStart = {1, 1, 2024};
    }
    void cleanup() {
        // The installed lambdas may capture a test's locals by reference. One left in place would
        // let a later EditPhaseRow reach variables that are gone, and would spoil the check of
        // what happens without an editor.
        SetPhaseDataEditor(nullptr);
        dialogs_.reset();
        folder_.reset();
    }

    // --- The duration of one phase ----------------------------------------------------------

    void duration_data() {
        // The columns up to the holidays are input, the others expected results. A row must stream
        // its values in this order and with these exact types, since Qt Test checks each value
        // against its column.
        QTest::addColumn<DateParts>("start");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("workers");
        QTest::addColumn<QString>("typedDays");
        QTest::addColumn<QString>("extraDays");
        QTest::addColumn<bool>("badWeatherOn");
        QTest::addColumn<QString>("typedBadWeather");
        QTest::addColumn<float>("monthlyBadWeather");
        QTest::addColumn<QString>("holidays");
        // What the fields show afterwards.
        QTest::addColumn<QString>("labour");
        QTest::addColumn<QString>("hoursShown");
        QTest::addColumn<QString>("workingDays");
        QTest::addColumn<DateParts>("end");
        QTest::addColumn<QString>("totalDays");
        QTest::addColumn<QString>("badWeather");
        // True when the working days were computed from the hours, false when the typed figure was
        // left to count. It is read from the shade of the working-days field.
        QTest::addColumn<bool>("daysComputed");

        // 3 June 2024. The end is the start moved on by the working days, so it is the working day
        // after the last one worked: 5 days from this Monday end on Monday 10, and 10 days on
        // Monday 17.
        const DateParts monday{3, 6, 2024};
        // 4000 of labour at 25 an hour: 160 hours for 2 workers of 8 hours, 10.491 -> 10.
        QTest::newRow("amount and labour data")
            << monday << "10000" << "40" << "25" << "" << "2" << "" << "" << true << "" << 0.0f << ""
            << "4 000,00" << "160" << "10" << DateParts{17, 6, 2024} << "14" << "" << true;
        // 10.0125 + 0.491 rounds up.
        QTest::newRow("any fraction above 0.009 is a day")
            << monday << "" << "" << "" << "160,2" << "2" << "" << "" << true << "" << 0.0f << ""
            << "" << "160,2" << "11" << DateParts{18, 6, 2024} << "15" << "" << true;
        // No hourly cost: the hours stay as typed (none), so the typed working days count.
        QTest::newRow("zero hourly cost") << monday << "10000" << "40" << "" << "" << "2" << "7" << "" << true << ""
                                          << 0.0f << "" << "4 000,00" << "" << "7" << DateParts{12, 6, 2024} << "9"
                                          << "" << false;
        // A start on a weekend counts from the next working day: Saturday 8 moves on to Monday 10,
        // and one working day later is Tuesday 11. The total still runs from the 8th, hence 3
        // days.
        QTest::newRow("saturday and one day")
            << DateParts{8, 6, 2024} << "" << "" << "" << "8" << "1" << "" << "" << true << "" << 0.0f << "" << ""
            << "8" << "1" << DateParts{11, 6, 2024} << "3" << "" << true;
        QTest::newRow("monday and five days") << monday << "" << "" << "" << "40" << "1" << "" << "" << true << ""
                                              << 0.0f << "" << "" << "40" << "5" << DateParts{10, 6, 2024} << "7"
                                              << "" << true;
        // Extra days join the computed ones before the end is looked for: 5 + 2 = 7 working days
        // from 3 June reach Wednesday 12, and the working-days field shows the sum.
        QTest::newRow("extra days") << monday << "" << "" << "" << "40" << "1" << "" << "2" << true << "" << 0.0f << ""
                                    << "" << "40" << "7" << DateParts{12, 6, 2024} << "9" << "" << true;
        QTest::newRow("a holiday is skipped")
            << DateParts{14, 8, 2024} << "" << "" << "" << "8" << "1" << "" << "" << true << "" << 0.0f << "15/08 "
            << "" << "8" << "1" << DateParts{16, 8, 2024} << "2" << "" << true;
        // 8 days span 10: 3 x 10 / 31 = 0.97 -> 1 bad day, so 9 days, spanning 11: still 1.
        QTest::newRow("bad weather found with the span")
            << DateParts{2, 9, 2024} << "" << "" << "" << "64" << "1" << "" << "" << true << "" << 3.0f << "" << ""
            << "64" << "9" << DateParts{13, 9, 2024} << "11" << "1" << true;
        // Off: the typed bad days count for nothing and the field is emptied, in one pass.
        QTest::newRow("bad weather off") << DateParts{2, 9, 2024} << "" << "" << "" << "64" << "1" << "" << "" << false
                                         << "5" << 3.0f << "" << "" << "64" << "8" << DateParts{12, 9, 2024} << "10"
                                         << "" << true;
    }
    // Puts one row through ComputePhaseDuration, which changes the fields in place: amount x share
    // / 100 gives the labour, labour / hourly cost the hours, and hours / (workers x hours a day)
    // the working days, from which the end follows. Without an hourly cost the hours are not
    // replaced, and without hours the typed working days count.
    void duration() {
        QFETCH(DateParts, start);
        QFETCH(QString, amount);
        QFETCH(QString, share);
        QFETCH(QString, cost);
        QFETCH(QString, hours);
        QFETCH(QString, workers);
        QFETCH(QString, typedDays);
        QFETCH(QString, extraDays);
        QFETCH(bool, badWeatherOn);
        QFETCH(QString, typedBadWeather);
        QFETCH(float, monthlyBadWeather);
        QFETCH(QString, holidays);
        PhaseFields phase;
        phase.Start = start;
        phase.End = start;
        phase.Amount = amount;
        phase.LabourShare = share;
        phase.HourlyCost = cost;
        phase.Hours = hours;
        phase.Workers = workers;
        phase.HoursPerDay = QStringLiteral("8");
        phase.WorkingDays = typedDays;
        phase.ExtraDays = extraDays;
        phase.BadWeatherOn = badWeatherOn;
        phase.BadWeatherDays = typedBadWeather;
        ScheduleCalendar calendar;
        calendar.HolidayText = holidays;
        calendar.MonthlyBadWeatherDays.fill(monthlyBadWeather);

        // The last argument would force the computation. With false the phase's own AutoCompute
        // decides, so these rows also rely on its being on by default.
        const PhaseCheck check = ComputePhaseDuration(phase, calendar, false);
        QVERIFY(!check.badNumber);
        QVERIFY(check.dateProblem.isEmpty());
        QTEST(phase.LabourAmount, "labour");
        QTEST(phase.Hours, "hoursShown");
        QTEST(phase.WorkingDays, "workingDays");
        QTEST(phase.End, "end");
        QTEST(phase.TotalDays, "totalDays");
        QTEST(phase.BadWeatherDays, "badWeather");
        QTEST(phase.InfoShade[PhaseWorkingDaysColumn], "daysComputed");
        QCOMPARE(phase.Start, start);  // a start on a weekend stays
        // Problems come back in the PhaseCheck and showing them is left to the caller, so nothing
        // may pop up here.
        QVERIFY(dialogs_->shown.isEmpty());
    }

    // Cases for the inner step on its own. A month gives its bad days x the days spanned in it /
    // 31, also when the month is shorter, and a month wholly inside gives its full figure; the sum
    // is rounded to the nearest whole number.
    void endDateAndBadWeather_data() {
        QTest::addColumn<DateParts>("start");
        QTest::addColumn<int>("workingDays");
        QTest::addColumn<DateParts>("end");
        QTest::addColumn<QString>("totalDays");
        QTest::addColumn<QString>("badWeather");
        // Bad days a month: January 2, February 3, March 4, August 4, September 3.
        QTest::newRow("inside one month: 3 x 10 / 31") << DateParts{2, 9, 2024} << 8 << DateParts{12, 9, 2024}
                                                       << "10" << "1";
        // The first month counts 31 - 26 = 5 days and the last 9 - 1 = 8. That makes 0.65 + 0.77 =
        // 1.42, so 1.
        QTest::newRow("two months: 4 x 5 / 31 + 3 x 8 / 31")
            << DateParts{26, 8, 2024} << 10 << DateParts{9, 9, 2024} << "14" << "1";
        // 1.03 + 3 + 1.29 = 5.32, so 5. Forty working days are eight full weeks, hence 56 days in
        // all.
        QTest::newRow("a whole month between: 2 x 16 / 31 + 3 + 4 x 10 / 31")
            << DateParts{15, 1, 2024} << 40 << DateParts{11, 3, 2024} << "56" << "5";
        // January 2024 2 x 16 / 31, February to December 14, 2025 16, January 2026 2 x 11 / 31.
        QTest::newRow("two years") << DateParts{15, 1, 2024} << 520 << DateParts{12, 1, 2026} << "728" << "32";
        // Without working days the end stays on the start, and the two totals are empty text
        // rather than "0".
        QTest::newRow("no working days") << DateParts{3, 6, 2024} << 0 << DateParts{3, 6, 2024} << "" << "";
    }
    // ComputePhaseEndDate reports the bad days but does not lengthen the phase by them: 8 days
    // from 2 September still end on the 12th, with 1 bad day. Adding them and looking for the end
    // again is the work of ComputePhaseDuration, which is why duration() gets 9 days from the same
    // start.
    void endDateAndBadWeather() {
        QFETCH(DateParts, start);
        QFETCH(int, workingDays);
        ScheduleCalendar calendar;
        calendar.MonthlyBadWeatherDays = {2, 3, 4, 0, 0, 0, 0, 4, 3, 0, 0, 0};
        PhaseFields phase;
        phase.Start = start;
        ComputePhaseEndDate(phase, workingDays, calendar);
        QTEST(phase.End, "end");
        QTEST(phase.TotalDays, "totalDays");
        QTEST(phase.BadWeatherDays, "badWeather");
        // The label names the weekday of the start, so it is set even when there are no working
        // days.
        QCOMPARE(phase.StartLabel, QStringLiteral("Data inizio (") + WeekdayLabel(start.day, start.month, start.year) +
                                       QStringLiteral(")"));
    }

    // Each failing row breaks just one of the two rules, so its message can't be owed to the other
    // one.
    void datesChecked_data() {
        QTest::addColumn<DateParts>("start");
        QTest::addColumn<DateParts>("end");
        QTest::addColumn<qint32>("worksStart");
        QTest::addColumn<QString>("message");
        QTest::newRow("right") << DateParts{3, 6, 2024} << DateParts{5, 6, 2024} << PackDate(1, 6, 2024) << "";
        QTest::newRow("end before start") << DateParts{3, 6, 2024} << DateParts{2, 6, 2024} << PackDate(1, 6, 2024)
                                          << "Data iniziale successiva a quella finale";
        QTest::newRow("start before the works") << DateParts{3, 6, 2024} << DateParts{5, 6, 2024}
                                                << PackDate(4, 6, 2024)
                                                << "Data iniziale precedente a quella di consegna lavori";
        // A packed works start of 0 means that none is set, which turns that rule off.
        QTest::newRow("no works start") << DateParts{3, 6, 2024} << DateParts{5, 6, 2024} << qint32(0) << "";
    }
    void datesChecked() {
        QFETCH(DateParts, start);
        QFETCH(DateParts, end);
        QFETCH(qint32, worksStart);
        PhaseFields phase;
        phase.Start = start;
        phase.End = end;
        QTEST(CheckPhaseDates(phase, worksStart), "message");
    }

    // With AutoCompute off a plain call leaves the working days empty, while true as the last
    // argument computes all the same: 40 / 8 = 5. The order matters, because the second call fills
    // the field the first check wants empty.
    void automaticComputationOff() {
        PhaseFields phase;
        phase.Start = phase.End = {3, 6, 2024};
        phase.Hours = QStringLiteral("40");
        phase.Workers = QStringLiteral("1");
        phase.HoursPerDay = QStringLiteral("8");
        phase.AutoCompute = false;
        ComputePhaseDuration(phase, ScheduleCalendar(), false);
        QVERIFY(phase.WorkingDays.isEmpty());
        ComputePhaseDuration(phase, ScheduleCalendar(), true);  // "Calcola"
        QCOMPARE(phase.WorkingDays, QStringLiteral("5"));
    }

    // On leaving a field a readable number is rewritten with a blank between thousands and two
    // decimals. An unreadable one stays as typed, so that the user can correct it, and is reported
    // through badNumber.
    void leavingAFieldReformatsIt() {
        PhaseFields phase;
        phase.Start = phase.End = {3, 6, 2024};
        phase.Amount = QStringLiteral("10000,5");
        PhaseCheck check = LeavePhaseField(phase, PhaseAmountColumn, ScheduleCalendar());
        QCOMPARE(phase.Amount, QStringLiteral("10 000,50"));
        QVERIFY(!check.badNumber);
        QVERIFY(!phase.InfoShade[PhaseAmountColumn]);
        phase.LabourShare = QStringLiteral("quaranta");
        check = LeavePhaseField(phase, PhaseLabourShareColumn, ScheduleCalendar());
        QCOMPARE(phase.LabourShare, QStringLiteral("quaranta"));
        QVERIFY(check.badNumber);
        QVERIFY(phase.InfoShade[PhaseLabourShareColumn]);  // counts as zero: missing
    }

    // --- Opening a phase row ----------------------------------------------------------------

    void newPhaseDefaults_data() {
        QTest::addColumn<QStringList>("phases");  // "row;number;end;hourly cost;workers"
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("start");  // empty: the date did not read, the picker kept
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("workers");
        QTest::addColumn<QString>("hoursPerDay");
        const QString today = QStringLiteral("Mar 11/06/2024");
        QTest::newRow("first phase") << QStringList() << 2 << "01" << today << today << "" << "1" << "8";
        // A new phase takes the last number plus one and the last hourly cost and workers. It
        // starts on the next calendar day, not the next working day: an end on Friday 14 June
        // gives Saturday 15.
        QTest::newRow("after the last phase")
            << QStringList{"2;01;Ven 14/06/2024;25;3"} << 3 << "02" << "Sab 15/06/2024" << "Sab 15/06/2024" << "25"
            << "3" << "8";
        // The last phase is the one furthest down the grid, not the one just above the gap: row 4
        // with number 07 gives 08, and its end on Monday 17 June gives Tuesday 18.
        QTest::newRow("in a gap: the last phase gives them")
            << QStringList{"2;01;Ven 14/06/2024;25;3", "4;07;Lun 17/06/2024;30;2"} << 3 << "08" << "Mar 18/06/2024"
            << "Mar 18/06/2024" << "30" << "2" << "8";
        // With no end to start from, the start picker keeps its date and startRead is false, while
        // the end falls back to today.
        QTest::newRow("last phase without end") << QStringList{"2;05;;25;3"} << 3 << "06" << "" << today << "25"
                                                << "3" << "8";
        // Row 2 is the first phase row. The phase below it gives nothing, so the number is 01 and
        // the date today.
        QTest::newRow("first row with phases below")
            << QStringList{"3;04;Ven 14/06/2024;25;3"} << 2 << "01" << today << today << "" << "1" << "8";
        // The spec "3;;;;" leaves its cells empty, but newPhaseDefaults() writes a description for
        // each spec, and that is enough to make the row an existing phase. It is read as it
        // stands, and its empty dates leave the pickers alone.
        QTest::newRow("a row with a description is no new phase")
            << QStringList{"2;01;Ven 14/06/2024;25;3", "3;;;;"} << 3 << "" << "" << "" << "" << "" << "";
    }
    void newPhaseDefaults() {
        QFETCH(QStringList, phases);
        QFETCH(int, row);
        for (const QString& spec : phases) {
            const QStringList p = spec.split(QLatin1Char(';'));
            const int r = p[0].toInt();
            Schedule.Phases.setCell(r, PhaseNumberColumn, p[1]);
            Schedule.Phases.setCell(r, PhaseDescriptionColumn, QStringLiteral("Lavori"));
            Schedule.Phases.setCell(r, PhaseEndColumn, p[2]);
            Schedule.Phases.setCell(r, PhaseHourlyCostColumn, p[3]);
            Schedule.Phases.setCell(r, PhaseWorkersColumn, p[4]);
        }
        const QString before =
            PhaseGridCell(row, PhaseNumberColumn) + PhaseGridCell(row, PhaseStartColumn) + PhaseGridCell(row, PhaseWorkersColumn);
        PhaseFields phase;
        // A date that no row expects, so that a picker left alone can be told from one that was
        // set.
        const DateParts kept{1, 1, 2001};
        phase.Start = phase.End = kept;
        const PhaseOpenResult opened = OpenPhaseRow(Schedule, row, PhaseEditInteractive, phase);
        QTEST(phase.Phase, "number");
        QFETCH(QString, start);
        QFETCH(QString, end);
        QCOMPARE(opened.startRead, !start.isEmpty());
        QCOMPARE(Weekday(phase.Start), start.isEmpty() ? Weekday(kept) : start);
        QCOMPARE(Weekday(phase.End), end.isEmpty() ? Weekday(kept) : end);
        QTEST(phase.HourlyCost, "cost");
        QTEST(phase.Workers, "workers");
        QTEST(phase.HoursPerDay, "hoursPerDay");
        // Nothing is written to the row until the phase is confirmed.
        QCOMPARE(PhaseGridCell(row, PhaseNumberColumn) + PhaseGridCell(row, PhaseStartColumn) + PhaseGridCell(row, PhaseWorkersColumn),
                 before);
    }

    // With automatic computation off the labour amount is not worked out again, so 99,99 survives
    // although the row has no share it could come from. The amount is reformatted and keeps its
    // value.
    void confirmedPhaseKeepsItsAmount() {
        SetPhaseDates(2, QStringLiteral("01"), QStringLiteral("Lun 03/06/2024"), QStringLiteral("Lun 03/06/2024"),
                 QString());
        Schedule.Phases.setCell(2, PhaseAmountColumn, QStringLiteral("1234,56"));
        Schedule.Phases.setCell(2, PhaseLabourAmountColumn, QStringLiteral("99,99"));
        Schedule.AutoCompute = false;
        int shown = 0;
        // Returning true stands for the user's OK. Tying it to a filled amount means that an
        // editor handed an empty one would cancel, and the check on "1 234,56" would then fail.
        SetPhaseDataEditor([&](PhaseFields& phase) {
            ++shown;
            return !phase.Amount.isEmpty();
        });
        QVERIFY(EditPhaseRow(2, PhaseEditInteractive));
        QCOMPARE(shown, 1);
        QCOMPARE(PhaseGridCell(2, PhaseAmountColumn), QStringLiteral("1 234,56"));
        QCOMPARE(PhaseGridCell(2, PhaseLabourAmountColumn), QStringLiteral("99,99"));
        QVERIFY(Schedule.ScheduleModified);
    }

    // The result of EditPhaseRow tells whether the phase has errors, not whether it was confirmed:
    // here it is false both after Annulla and after a confirmed edit, since the start lies before
    // the works start. The steps build on each other and must stay in this order.
    void interactiveEditing() {
        // Without a window nothing happens.
        QVERIFY(EditPhaseRow(2, PhaseEditInteractive));
        QVERIFY(!IsPhaseRowFilled(Schedule, 2));

        Schedule.WorksStart = {5, 6, 2024};
        SetPhaseDates(2, QStringLiteral("01"), QStringLiteral("Lun 03/06/2024"), QStringLiteral("zzz"), QStringLiteral("8"));
        QStringList seen;
        SetPhaseDataEditor([&](PhaseFields& phase) {
            seen << phase.Phase << Weekday(phase.End) << phase.WorkingDays;
            phase.AutoCompute = false;  // the user unticks the box, then leaves with Annulla
            phase.Description = QStringLiteral("cambiata");
            return false;
        });
        // The end did not read; the phase is computed before the window shows.
        QVERIFY(!EditPhaseRow(2, PhaseEditInteractive));
        // Three entries mean that the editor ran once. 8 hours make 1 working day, so the end
        // became Tuesday 4 June before the window opened, and no message about the unreadable end
        // follows.
        QCOMPARE(seen, QStringList({"01", "Mar 04/06/2024", "1"}));
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: Data iniziale precedente a quella di consegna lavori"});
        QCOMPARE(PhaseGridCell(2, PhaseDescriptionColumn), QStringLiteral("Fase 01"));
        QCOMPARE(PhaseGridCell(2, PhaseEndColumn), QStringLiteral("zzz"));
        QVERIFY(!Schedule.AutoCompute);  // the box is the schedule's option, stored with it
        QVERIFY(Schedule.ScheduleModified);
        // Cleared so that the last check proves that the confirmed edit set it again.
        Schedule.ScheduleModified = false;

        SetPhaseDataEditor([](PhaseFields& phase) {
            phase.Description = QStringLiteral("cambiata");
            return true;
        });
        QVERIFY(!EditPhaseRow(2, PhaseEditInteractive));
        QCOMPARE(PhaseGridCell(2, PhaseDescriptionColumn), QStringLiteral("cambiata"));
        QCOMPARE(PhaseGridCell(2, PhaseEndColumn), QStringLiteral("Mar 04/06/2024"));  // the picker's date
        QVERIFY(Schedule.ScheduleModified);
    }

    // --- Over many phases -------------------------------------------------------------------

    void recalculateChainingRows() {
        // A chained phase starts on the very day its predecessor ends, since that end is already
        // the first day after the work: 5 days from 3 June give the 10th, 2 more the 12th, 1 more
        // the 13th. The January starts are there to be replaced.
        SetPhaseDates(2, QStringLiteral("01"), QStringLiteral("Lun 03/06/2024"), QString(), QStringLiteral("40"));
        SetPhaseDates(3, QStringLiteral("02"), QStringLiteral("Lun 01/01/2024"), QString(), QStringLiteral("16"));
        // Row 4 has no phase: passed over, and the chain goes on past it.
        SetPhaseDates(5, QStringLiteral("03"), QStringLiteral("Lun 01/01/2024"), QString(), QStringLiteral("8"));
        // The first argument asks for all rows, so the two row numbers hold no selection. The
        // fourth chains by row order, the fifth by the link table.
        RecalculatePhases(true, 0, 0, true, false, false);
        QVERIFY(dialogs_->shown.isEmpty());
        QCOMPARE(PhaseGridCell(2, PhaseEndColumn), QStringLiteral("Lun 10/06/2024"));
        QCOMPARE(PhaseGridCell(3, PhaseStartColumn), QStringLiteral("Lun 10/06/2024"));
        QCOMPARE(PhaseGridCell(3, PhaseEndColumn), QStringLiteral("Mer 12/06/2024"));
        QCOMPARE(PhaseGridCell(5, PhaseStartColumn), QStringLiteral("Mer 12/06/2024"));
        QCOMPARE(PhaseGridCell(5, PhaseEndColumn), QStringLiteral("Gio 13/06/2024"));
        QVERIFY(!IsPhaseRowFilled(Schedule, 4));
        QVERIFY(PhaseGridCell(4, PhaseStartColumn).isEmpty());
        QVERIFY(Schedule.ScheduleModified);
    }

    void recalculateChainingLinks() {
        SetPhaseDates(2, QStringLiteral("01"), QStringLiteral("Lun 03/06/2024"), QString(), QStringLiteral("40"));
        SetPhaseDates(3, QStringLiteral("02"), QStringLiteral("Lun 03/06/2024"), QString(), QStringLiteral("8"));
        SetPhaseDates(4, QStringLiteral("03"), QStringLiteral("Lun 01/01/2024"), QString(), QStringLiteral("8"));
        // Link rows count from 1 and phase rows from 2. A link names its phases by their number
        // text, not by grid row.
        Schedule.Links.setCell(1, LinkPredecessorColumn, QStringLiteral("01"));
        Schedule.Links.setCell(1, LinkSuccessorColumn, QStringLiteral("03"));
        RecalculatePhases(true, 0, 0, false, true, false);
        QCOMPARE(PhaseGridCell(3, PhaseStartColumn), QStringLiteral("Lun 03/06/2024"));  // not linked
        QCOMPARE(PhaseGridCell(4, PhaseStartColumn), QStringLiteral("Lun 10/06/2024"));
        QCOMPARE(PhaseGridCell(4, PhaseEndColumn), QStringLiteral("Mar 11/06/2024"));

        // Only the selection.
        Schedule.Phases.setCell(3, PhaseHoursColumn, QStringLiteral("16"));
        // Both rows get new hours but only row 3 is selected: 16 / 8 = 2 days from 3 June give the
        // 5th, while row 4 keeps the end it had.
        Schedule.Phases.setCell(4, PhaseHoursColumn, QStringLiteral("16"));
        RecalculatePhases(false, 3, 3, false, true, false);
        QCOMPARE(PhaseGridCell(3, PhaseEndColumn), QStringLiteral("Mer 05/06/2024"));
        QCOMPARE(PhaseGridCell(4, PhaseEndColumn), QStringLiteral("Mar 11/06/2024"));
    }

    // A run over many rows gathers its errors and shows one message for each kind. The row numbers
    // in them are one less than the grid rows, because phases start in grid row 2: grid rows 3 and
    // 5 are named 2 and 4.
    void recalculateReportsOnce() {
        Schedule.WorksStart = {4, 6, 2024};
        SetPhaseDates(2, QStringLiteral("01"), QStringLiteral("Lun 03/06/2024"), QString(), QStringLiteral("8"));
        SetPhaseDates(3, QStringLiteral("02"), QStringLiteral("abc"), QString(), QStringLiteral("8"));
        SetPhaseDates(4, QStringLiteral("03"), QStringLiteral("Lun 03/06/2024"), QString(), QStringLiteral("otto"));
        // A date of the right form that the calendar does not have counts as unreadable, both as
        // start and, copied by SetPhaseDates, as end.
        SetPhaseDates(5, QStringLiteral("04"), QStringLiteral("31/02/2024"), QString(), QStringLiteral("8"));
        SetPhaseDates(6, QStringLiteral("05"), QStringLiteral("Lun 03/06/2024"), QStringLiteral("Lun 03/06/2024"),
                 QStringLiteral("8"));
        // Replaces the good end. As the start can be read, the end is reported under row 5 and yet
        // computed: 1 day from 3 June gives the 4th.
        Schedule.Phases.setCell(6, PhaseEndColumn, QStringLiteral("no"));
        RecalculatePhases(true, 0, 0, false, false, false);
        QCOMPARE(dialogs_->messages(),
                 QStringList({"Errore: Data inizio errata, righe 2, 4", "Errore: Data fine errata, righe 2, 4, 5",
                              "Errore: Data iniziale precedente a quella di consegna lavori, righe 1, 3, 5",
                              "Errore: Dati numerici errati"}));
        // Rows without a start to compute from stay as they were; a missing end is computed.
        QCOMPARE(PhaseGridCell(3, PhaseStartColumn), QStringLiteral("abc"));
        QVERIFY(PhaseGridCell(3, PhaseWorkingDaysColumn).isEmpty());
        QCOMPARE(PhaseGridCell(6, PhaseEndColumn), QStringLiteral("Mar 04/06/2024"));

        // With automatic computation off an end that does not read can't be written back.
        dialogs_->clear();
        Schedule.AutoCompute = false;
        Schedule.Phases.setCell(6, PhaseEndColumn, QStringLiteral("no"));
        QVERIFY(!EditPhaseRow(6, PhaseEditBatch));
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: Data fine errata, riga 5"});
        QCOMPARE(PhaseGridCell(6, PhaseEndColumn), QStringLiteral("no"));
    }

    // A phase whose end would fall after 31/12/9999 is not computed: the row stays as it was,
    // passes nothing on to the phase chained after it, and is named once.
    void recalculateRefusesWhatTheCalendarCannotHold() {
        // 8 000 000 000 / 8 is a thousand million working days, about 1 400 million calendar days
        // or 3.8 million years.
        SetPhaseDates(2, QStringLiteral("01"), QStringLiteral("Lun 03/06/2024"), QString(), QStringLiteral("8000000000"));
        // Results of an earlier computation, which a half-done write would empty or replace.
        Schedule.Phases.setCell(2, PhaseWorkingDaysColumn, QStringLiteral("5"));
        Schedule.Phases.setCell(2, PhaseTotalDaysColumn, QStringLiteral("7"));
        SetPhaseDates(3, QStringLiteral("02"), QStringLiteral("Lun 01/07/2024"), QString(), QStringLiteral("8"));
        QStringList before;
        for (int c = 0; c < PhaseColumnCount; ++c) before << PhaseGridCell(2, c);
        RecalculatePhases(true, 0, 0, true, false, false);
        QStringList after;
        for (int c = 0; c < PhaseColumnCount; ++c) after << PhaseGridCell(2, c);
        QCOMPARE(after, before);
        // Chaining by rows is on, but the refused phase has no end to hand on, so 02 is computed
        // from its own start, Monday 1 July.
        QCOMPARE(PhaseGridCell(3, PhaseStartColumn), QStringLiteral("Lun 01/07/2024"));
        QCOMPARE(PhaseGridCell(3, PhaseEndColumn), QStringLiteral("Mar 02/07/2024"));
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: La data fine supererebbe il 31/12/9999: troppi giorni "
                                                   "lavorativi, fase non calcolata, riga 1"});
    }

    // The calls share one request and change only some of its fields in between, so days = -1 and
    // recalculate = true still hold for the call that meets the unreadable start.
    void shiftStarts() {
        SetPhaseDates(2, QStringLiteral("01"), QStringLiteral("Lun 03/06/2024"), QStringLiteral("Mar 04/06/2024"),
                 QStringLiteral("8"));
        SetPhaseDates(3, QStringLiteral("02"), QStringLiteral("Ven 07/06/2024"), QStringLiteral("Lun 10/06/2024"),
                 QStringLiteral("8"));
        ShiftRequest request;
        // Calendar days: Friday 7 June plus 3 is Monday 10, weekend included.
        request.days = 3;
        request.recalculate = false;
        ShiftPhaseStarts(request);
        QCOMPARE(PhaseGridCell(2, PhaseStartColumn), QStringLiteral("Gio 06/06/2024"));
        QCOMPARE(PhaseGridCell(3, PhaseStartColumn), QStringLiteral("Lun 10/06/2024"));
        QCOMPARE(PhaseGridCell(2, PhaseEndColumn), QStringLiteral("Mar 04/06/2024"));  // ends move only by recalculating
        QVERIFY(Schedule.ScheduleModified);

        // One working day back, the selection only, then recomputed.
        request.days = -1;
        // In working days Monday 10 June less 1 is Friday 7, and the recalculation puts the end 1
        // working day on, back on Monday 10.
        request.workingDays = true;
        request.all = false;
        request.selectionFirst = 3;
        // Reaches past the last phase in row 3; the empty rows are passed over without a message.
        request.selectionLast = 9;
        request.recalculate = true;
        ShiftPhaseStarts(request);
        QCOMPARE(PhaseGridCell(2, PhaseStartColumn), QStringLiteral("Gio 06/06/2024"));
        QCOMPARE(PhaseGridCell(3, PhaseStartColumn), QStringLiteral("Ven 07/06/2024"));
        QCOMPARE(PhaseGridCell(3, PhaseEndColumn), QStringLiteral("Lun 10/06/2024"));
        QVERIFY(dialogs_->shown.isEmpty());

        // An unreadable start is reported once, shift and recalculation together.
        Schedule.Phases.setCell(2, PhaseStartColumn, QStringLiteral("?"));
        request.all = true;
        ShiftPhaseStarts(request);
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: Data inizio errata, riga 1"});

        Schedule.ScheduleModified = false;
        // A shift by no days must not mark the schedule as modified, even with recalculate still
        // on.
        request.days = 0;
        ShiftPhaseStarts(request);
        QVERIFY(!Schedule.ScheduleModified);
    }

    // Links each phase to the next filled one: three phases give two links, and the empty row 3
    // breaks neither the chain nor the link table.
    void linkAllPhases() {
        SetPhaseDates(2, QStringLiteral("01"), QString(), QString(), QString());
        SetPhaseDates(4, QStringLiteral("02"), QString(), QString(), QString());
        SetPhaseDates(5, QStringLiteral("03"), QString(), QString(), QString());
        // A link from before the call. That LastLinkRow() is 2 afterwards shows that the table is
        // rebuilt and not added to.
        Schedule.Links.setCell(7, LinkPredecessorColumn, QStringLiteral("09"));
        LinkAllPhases();
        QCOMPARE(LastLinkRow(), 2);
        QCOMPARE(Schedule.Links.cell(1, LinkPredecessorColumn), QStringLiteral("01"));
        QCOMPARE(Schedule.Links.cell(1, LinkSuccessorColumn), QStringLiteral("02"));
        QCOMPARE(Schedule.Links.cell(2, LinkPredecessorColumn), QStringLiteral("02"));
        QCOMPARE(Schedule.Links.cell(2, LinkSuccessorColumn), QStringLiteral("03"));
        QCOMPARE(Schedule.Links.cell(2, LinkSuccessorNameColumn), QStringLiteral("Fase 03"));
    }

    // The list opens with a fixed entry and goes on with the names of the chosen level by index,
    // whatever the order they were set in: 1 before 5, with the blank name at 3 left out. Choosing
    // another level replaces the list.
    void descriptionList() {
        CategoryNames[SubCategoryLevel][5] = QStringLiteral("Murature");
        CategoryNames[SubCategoryLevel][1] = QStringLiteral("Scavi");
        CategoryNames[SubCategoryLevel][3] = QStringLiteral("  ");
        CategoryNames[WorkBodyLevel][2] = QStringLiteral("Edificio A");
        SetPhaseDescriptionLevel(false, SubCategoryLevel);
        QCOMPARE(PhaseDescriptionList, QStringList({"Allestimento Cantiere", "Scavi", "Murature"}));
        SetPhaseDescriptionLevel(false, WorkBodyLevel);
        QCOMPARE(PhaseDescriptionList, QStringList({"Allestimento Cantiere", "Edificio A"}));
        QCOMPARE(PhaseDescriptionListLevel, 0);
    }

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

// A main without a GUI is enough, since the phase editor is a lambda here and the messages are
// scripted.
QUIB_TEST_GUILESS_MAIN(TestSchedulePhases)
#include "tst_schedule_phases.moc"
