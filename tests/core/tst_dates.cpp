/*
 * Checks calendar arithmetic, date parsing and date formatting with tables of fixed cases and with
 * random cases compared against a plain walk of one day at a time. The walk leans on NextDay,
 * PrevDay and DayOfWeek, which have tables of their own here, so a fault in one of those can show
 * up in the random tests as well. Before a test or data row runs, init puts the clock at
 * 15/03/2024 under an Italian locale, and expected values with missing parts or Italian names
 * depend on that. Most calendar functions change day, month and year in place, so the tests copy
 * the start values before calling them.
 */
#include "core/dates.h"
#include "core/settings.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QRandomGenerator>
#include <QTest>

using namespace quib;

namespace {

// The random tests draw from a fixed seed, so a failure repeats; QUIB_TEST_SEED runs them
// with another. The seed is printed when a test fails.
class SeededRandom {
public:
    // A QUIB_TEST_SEED that is set but is not a number reads as 0, so the run uses seed 0 and not
    // the default.
    SeededRandom()
        : seed_(qEnvironmentVariableIsSet("QUIB_TEST_SEED")
                    ? quint32(qEnvironmentVariableIntValue("QUIB_TEST_SEED"))
                    : 20240315u),
          rng_(seed_) {}
    // A failing QCOMPARE or QVERIFY returns from the test function, which destroys this local
    // object while the failure is still the current one. That is why the seed can be printed from
    // here without any call in the tests.
    ~SeededRandom() {
        if (QTest::currentTestFailed()) qWarning("random cases drawn with seed %u (QUIB_TEST_SEED)", seed_);
    }
    QRandomGenerator* operator->() { return &rng_; }

private:
    // Must stay declared before rng_: members are initialised in declaration order, and rng_ is
    // built from this value.
    quint32 seed_;
    QRandomGenerator rng_;
};

// Writes the parts as they are, without padding or a check that the day exists, so that tests can
// compare results such as 31/2/2022, for which DateToText gives an empty text.
QString Dmy(const DateParts& d) { return QStringLiteral("%1/%2/%3").arg(d.day).arg(d.month).arg(d.year); }

// The walk one day at a time the calendar arithmetic must agree with.
bool WalkIsWorking(int d, int m, int y, const QString& holidays) {
    // Holidays are a text of dd/mm entries without a year, searched as a substring, so day and
    // month need both digits: 2 June must be looked up as "02/06". An entry counts in every year.
    const QString key =
        QStringLiteral("%1/%2").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    // DayOfWeek numbers Monday 1 to Sunday 7, so below 6 means Monday to Friday.
    return DayOfWeek(d, m, y) < 6 && !holidays.contains(key);
}

// Moves the date by count working days and returns the calendar days passed, which is positive in
// both directions. From Friday 10/06/2022 with count 1 it steps to Saturday, skips Sunday and
// lands on Monday 13/06, returning 3.
qint64 WalkWorkingDays(int& d, int& m, int& y, qint64 count, const QString& holidays) {
    qint64 counter = 0;
    // A count of 0 goes forward, so a start on a Sunday moves to the Monday after it.
    const bool forward = count >= 0;
    // Goes on in the direction of travel until a working day is reached. With every date listed as
    // a holiday this loop would never end.
    auto skip = [&] {
        while (!WalkIsWorking(d, m, y, holidays)) {
            forward ? NextDay(d, m, y) : PrevDay(d, m, y);
            ++counter;
        }
    };
    // A start on a free day is first moved to a working day, and this does not use up any of
    // count. Sunday 12/06/2022 with count -1 goes back to Friday here, then to Thursday 09/06 in
    // the loop, 3 days in all.
    skip();
    for (qint64 i = 0; i < (forward ? count : -count); ++i) {
        ++counter;
        forward ? NextDay(d, m, y) : PrevDay(d, m, y);
        skip();
    }
    return counter;
}

// Takes copies, because the two dates may be swapped and the first one is then moved forward. Both
// must be real dates: the loop ends only when the walk lands exactly on b.
qint64 WalkDaysBetween(DateParts a, DateParts b) {
    int sign = 1;
    // The walk only goes forward, so the earlier date has to come first; the sign remembers the
    // swap.
    if (DateSortKey(b.day, b.month, b.year) < DateSortKey(a.day, a.month, a.year)) {
        std::swap(a, b);
        sign = -1;
    }
    qint64 n = 0;
    while (!(a == b)) {
        NextDay(a.day, a.month, a.year);
        ++n;
    }
    return sign * n;
}

}  // namespace

// QTest runs the private slots as tests, feeds each one from the slot of the same name ending in
// _data if there is one, and calls init and cleanup around every row. Helpers such as setToday
// stay out of the slots section so that they are not run as tests.
class TestDates : public QObject {
    Q_OBJECT

private:
    // The clock has to be replaced before DecodeToday, which stores today's date from it; changing
    // the clock alone leaves the stored date as it was.
    void setToday(int d, int m, int y) {
        SetDateClock([=] { return QDate(y, m, d); });
        DecodeToday();
    }

private slots:
    // The locale is set before DetectDateOrder because the order is worked out from it, as
    // yearFirstLocale shows by calling the two again in the same sequence.
    void init() {
        test::ResetProgramState();
        SetDateLocale(QLocale(QLocale::Italian, QLocale::Italy));
        setToday(15, 3, 2024);
        DetectDateOrder();
    }
    // QTest calls this after a failed test too, so it does not depend on the test body reaching
    // its end.
    void cleanup() { ResetDateState(); }

    void packedDatesAndSortKeys() {
        QCOMPARE(PackDate(11, 6, 2022), 1011221);
        QCOMPARE(UnpackDate(1011221), (DateParts{11, 6, 2022}));
        // A negative packed value unpacks to 0/0/0, the form used for no date.
        QCOMPARE(UnpackDate(-7), (DateParts{0, 0, 0}));
        // The value equals 2022 x 372 + 6 x 31 + 11. A zero day or month gives key 0, which sorts
        // before real dates.
        QCOMPARE(DateSortKey(11, 6, 2022), 752381);
        QCOMPARE(DateSortKey(0, 6, 2022), 0);
        QCOMPARE(DateSortKey(11, 0, 2022), 0);
        // Month and year ends are the delicate places for the order: the day falls from 31 to 1
        // while the key still has to rise.
        QVERIFY(DateSortKey(31, 1, 2022) < DateSortKey(1, 2, 2022));
        QVERIFY(DateSortKey(31, 12, 2021) < DateSortKey(1, 1, 2022));
        QCOMPARE(DateTextToPacked(QStringLiteral("  ")), 0);
        QCOMPARE(DateTextToPacked(QStringLiteral("11/06/2022")), 1011221);
        QCOMPARE(PackedDateToText(1011221), QStringLiteral("11/06/2022"));
        QCOMPARE(PackedDateToText(0), QString());
        QCOMPARE(PackedDateToText(-3), QString());
        QCOMPARE(PackedDateToWeekdayText(1011221), QStringLiteral("Sab 11/06/2022"));
        QCOMPARE(PackedDateToWeekdayText(0), QString());
    }

    void wholeDayNumbers_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        // The origin is 0 and 31/12/1899 is 1, which makes 01/01/1900 number 2.
        QTest::addColumn<qint64>("number");  // Python's date difference from 30/12/1899
        QTest::newRow("origin") << 30 << 12 << 1899 << qint64(0);
        QTest::newRow("1900") << 1 << 1 << 1900 << qint64(2);
        QTest::newRow("leap day") << 29 << 2 << 2000 << qint64(36585);
        QTest::newRow("range start") << 1 << 11 << 2024 << qint64(45597);
        QTest::newRow("range end") << 31 << 1 << 2025 << qint64(45688);
    }
    void wholeDayNumbers() {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(qint64, number);
        // Checked in both directions, so the two conversions must be exact inverses on these rows.
        QCOMPARE(WholeDayNumber({day, month, year}), number);
        QCOMPARE(DateOfWholeDayNumber(number), (DateParts{day, month, year}));
    }

    void parseDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // d/m/y
        // Tells whether DateToText accepts the parsed parts. ParseDate itself hands back
        // impossible dates without refusing them.
        QTest::addColumn<bool>("valid");
        QTest::newRow("two-digit year") << "11/6/22"
                                        << "11/6/2022" << true;
        QTest::newRow("points") << "11.6.99"
                                << "11/6/1999" << true;
        // Missing parts are taken from today, which init has set to 15/03/2024: here the month and
        // year, in the next row only the year.
        QTest::newRow("day only") << "11"
                                  << "11/3/2024" << true;
        QTest::newRow("day and month") << "11/6"
                                       << "11/6/2024" << true;
        QTest::newRow("weekday and month name") << "Sab 11 Giugno 2022"
                                                << "11/6/2022" << true;
        QTest::newRow("month name any case") << "11 giugno 2022"
                                             << "11/6/2022" << true;
        // Years above the accepted window are cut to its last year, 2899, and the date stays
        // valid.
        QTest::newRow("year beyond window") << "11/6/3000"
                                            << "11/6/2899" << true;
        // Two-digit years turn over between 30 and 31: 30 is read as 2030 and 31 as 1931.
        QTest::newRow("year 30") << "1/1/30"
                                 << "1/1/2030" << true;
        QTest::newRow("year 31") << "1/1/31"
                                 << "1/1/1931" << true;
        QTest::newRow("blanks and tab") << " \t11/06/2022 "
                                        << "11/6/2022" << true;
        // Weekday abbreviations go only as whole words: "Mar" of "Marzo" stays.
        QTest::newRow("Marzo keeps its month") << "11 Marzo 2022"
                                               << "11/3/2022" << true;
        QTest::newRow("Mar before Marzo") << "Mar 15 Marzo 2022"
                                          << "15/3/2022" << true;
        QTest::newRow("Dom glued to digits") << "Dom13/03/2022"
                                             << "13/3/2022" << true;
        // Lower-case weekday: its letters become separators, the first parts are empty.
        QTest::newRow("lower-case weekday") << "sab 11/06/2022"
                                            << "0/0/2000" << false;
        // Day 0 and month 0 mark that nothing was read. The year still comes out as 2000, so it
        // cannot be used to recognise an empty text.
        QTest::newRow("empty") << ""
                               << "0/0/2000" << false;
        // The number is too large for a 32-bit int; it must be held at 99999 and not wrap round
        // into something that could pass for a day.
        QTest::newRow("huge parts stay in range") << "99999999999/6/2022"
                                                  << "99999/6/2022" << false;
        QTest::newRow("impossible day") << "31/02/2022"
                                        << "31/2/2022" << false;
    }
    void parseDate() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, valid);
        const DateParts d = ParseDate(text);
        QCOMPARE(Dmy(d), expected);
        QCOMPARE(!DateToText(d).isEmpty(), valid);
    }

    // With the setting off, the year is shortened while parsing, so the DateParts hold 22 and not
    // 2022. Code that goes on to calculate with such parts works on year 22.
    void twoDigitYearsWhenFourDigitYearsOff() {
        Settings.FourDigitYears = false;
        const DateParts d = ParseDate(QStringLiteral("11/6/2022"));
        QCOMPARE(Dmy(d), QStringLiteral("11/6/22"));
        QCOMPARE(DateToText(d), QStringLiteral("11/06/22"));
    }

    void dateToText_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << 11 << 6 << 2022 << "11/06/2022";
        QTest::newRow("31 February") << 31 << 2 << 2022 << "";
        QTest::newRow("day 0") << 0 << 1 << 2022 << "";
        QTest::newRow("month 13") << 1 << 13 << 2022 << "";
        QTest::newRow("leap 2024") << 29 << 2 << 2024 << "29/02/2024";
        // 1500 is a leap year only under the Julian rule of every fourth year. Under the Gregorian
        // rule a century year must divide by 400, which 1900 fails and 2000 passes.
        QTest::newRow("Julian leap 1500") << 29 << 2 << 1500 << "29/02/1500";
        QTest::newRow("1900 not leap") << 29 << 2 << 1900 << "";
        QTest::newRow("2000 leap") << 29 << 2 << 2000 << "29/02/2000";
    }
    void dateToText() {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QString, text);
        QCOMPARE(DateToText(day, month, year), text);
    }

    // More forgiving than ParseDate, which reads no date from the lower-case "sab 11/06/2022". An
    // impossible date gives an empty text, and no message is shown in any of these cases.
    void normalizeDateText() {
        test::ScriptedDialogs dialogs;
        QCOMPARE(NormalizeDateText(QStringLiteral("sab 11/06/2022")), QStringLiteral("11/06/2022"));
        QCOMPARE(NormalizeDateText(QStringLiteral("11 Marzo 2022")), QStringLiteral("11/03/2022"));
        QCOMPARE(NormalizeDateText(QStringLiteral("11.6.22")), QStringLiteral("11/06/2022"));
        QCOMPARE(NormalizeDateText(QStringLiteral("31/02/2022")), QString());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A date typed in a date field over 14/12/2026: the whole date in any form, or a lone
    // number into the part the cursor is in; what is no real day is refused.
    void readTypedDate_data() {
        QTest::addColumn<QString>("typed");
        // The part the cursor is in: 0 the day, 1 the month, 2 the year. It matters for a lone
        // number and is ignored when a whole date is typed.
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("date");  // empty: refused
        QTest::newRow("whole, slashes") << "11/01/2027" << 0 << "11/01/2027";
        QTest::newRow("whole, typed in the year") << "03/02/2027" << 2 << "03/02/2027";
        QTest::newRow("whole, no separators") << "11012027" << 0 << "11/01/2027";
        // Six digits are split as day, month and two-digit year even though the cursor is in the
        // month.
        QTest::newRow("six digits") << "110127" << 1 << "11/01/2027";
        QTest::newRow("points, short parts") << "1.1.27" << 0 << "01/01/2027";
        QTest::newRow("dashes, two-digit year of the last century") << "5-6-85" << 0 << "05/06/1985";
        QTest::newRow("day and month, the shown year") << "20/3" << 0 << "20/03/2026";
        QTest::newRow("day alone") << "20" << 0 << "20/12/2026";
        QTest::newRow("month alone") << "03" << 1 << "14/03/2026";
        QTest::newRow("year alone") << "2030" << 2 << "14/12/2030";
        QTest::newRow("two-digit year alone") << "27" << 2 << "14/12/2027";
        // Four digits typed in the day are read as day and month, while "2030" typed in the year
        // is read as a year, so the section decides between the two.
        QTest::newRow("four digits, day and month") << "1101" << 0 << "11/01/2026";
        QTest::newRow("31 February") << "31/02/2027" << 0 << "";
        QTest::newRow("29 February of a common year") << "29022027" << 0 << "";
        QTest::newRow("29 February of a leap year") << "29022028" << 0 << "29/02/2028";
        QTest::newRow("month 13") << "13" << 1 << "";
        QTest::newRow("day 0") << "0" << 0 << "";
        // These digits could be 1/11/2027 or 11/1/2027, and the text is refused rather than read
        // either way.
        QTest::newRow("seven digits") << "1112027" << 0 << "";
        QTest::newRow("three-digit year") << "1/1/202" << 0 << "";
        QTest::newRow("four parts") << "1/1/2027/5" << 0 << "";
        QTest::newRow("letters only") << "abc" << 0 << "";
    }
    void readTypedDate() {
        QFETCH(QString, typed);
        QFETCH(int, section);
        QFETCH(QString, date);
        // A value that no row expects, so that a refused text can be seen to leave the caller's
        // date as it was.
        DateParts read{1, 1, 1};
        const bool ok = ReadTypedDate(typed, DateParts{14, 12, 2026}, section, read);
        QCOMPARE(ok, !date.isEmpty());
        QCOMPARE(ok ? DateToText(read) : QString(), date);
        if (!ok) QCOMPARE(read, (DateParts{1, 1, 1}));  // untouched
    }

    void otherForms() {
        QCOMPARE(DateToDateTime(11, 6, 2022), QDate(2022, 6, 11));
        // The fallback for a date that does not exist is 1 January 2001, the same one
        // DateToTextOrDefault writes below.
        QCOMPARE(DateToDateTime(31, 2, 2022), QDate(2001, 1, 1));
        QCOMPARE(DateToTextOrDefault(0, 0, 0), QStringLiteral("01/01/2001"));
        QCOMPARE(DateToTextOrDefault(11, 6, 2022), QStringLiteral("11/06/2022"));
        QCOMPARE(DateToSortText(QStringLiteral("11/6/2022")), QStringLiteral("2022/06/11"));
        QCOMPARE(SwapDateText(QStringLiteral("2022/06/11")), QStringLiteral("11/06/2022"));
        QCOMPARE(SwapDateText(QStringLiteral("2022/6/1")), QStringLiteral("01/06/2022"));
        // A text that does not consist of three numeric parts comes back unchanged, not empty.
        QCOMPARE(SwapDateText(QStringLiteral("2022/x/11")), QStringLiteral("2022/x/11"));
        QCOMPARE(SwapDateText(QStringLiteral("2022/06")), QStringLiteral("2022/06"));
        QCOMPARE(WeekdayDateText(11, 6, 2022), QStringLiteral("Sab 11/06/2022"));
        QCOMPARE(WeekdayDateText(0, 0, 2022), QString());
        QCOMPARE(MonthYearText(6, 2022), QStringLiteral("Giu 22"));
        QCOMPARE(MonthYearText(1, 2005), QStringLiteral("Gen 05"));
        QCOMPARE(MonthShortName(12), QStringLiteral("Dic"));
        QCOMPARE(MonthName(9), QStringLiteral("Settembre"));
        QCOMPARE(MonthName(0), QString());
        QCOMPARE(MonthName(13), QString());
        QCOMPARE(WeekdayShortName(13, 6, 2022), QStringLiteral("Lun"));
        QCOMPARE(WeekdayNameOfText(QStringLiteral("15/06/2022")), QStringLiteral("Mercoledi"));
        // Saturday and Sunday are written in capitals between asterisks, the other days plainly.
        QCOMPARE(WeekdayLabel(11, 6, 2022), QStringLiteral("*SABATO*"));
        QCOMPARE(WeekdayLabel(12, 6, 2022), QStringLiteral("*DOMENICA*"));
        QCOMPARE(WeekdayLabel(10, 6, 2022), QStringLiteral("Venerdi"));
        QCOMPARE(PeriodUnitName(1), QStringLiteral("Settimane"));
        QCOMPARE(PeriodUnitName(2), QStringLiteral("Mesi"));
        // A unit other than those for weeks and months falls back to days.
        QCOMPARE(PeriodUnitName(7), QStringLiteral("Giorni"));
    }

    void todayFromTheClock() {
        QCOMPARE(TodayParts(), (DateParts{15, 3, 2024}));
        QCOMPARE(TodayText(), QStringLiteral("15/03/2024"));
        QCOMPARE(TodayStamp(), QStringLiteral("[15/03/2024] "));
        // The stored today stays the start-up date; TodayDMY reads the clock at each call.
        SetDateClock([] { return QDate(2024, 3, 16); });
        QCOMPARE(TodayText(), QStringLiteral("15/03/2024"));
        QCOMPARE(TodayDMY(), (DateParts{16, 3, 2024}));
        QCOMPARE(TodayDateText(), QStringLiteral("16/03/2024"));
    }

    void yearFirstLocale() {
        SetDateLocale(QLocale(QLocale::Swedish, QLocale::Sweden));
        DetectDateOrder();
        QVERIFY(!DayFirstDates);
        const QString written = DateToText(11, 6, 2022);
        // Compared with what QLocale writes and not with a fixed text, because the separators come
        // from Qt's locale data.
        QCOMPARE(
            written,
            QLocale(QLocale::Swedish, QLocale::Sweden).toString(QDate(2022, 6, 11), QLocale::ShortFormat));
        QVERIFY(written.startsWith(QLatin1String("2022")));
        QCOMPARE(ParseDate(written), (DateParts{11, 6, 2022}));
        // A year the locale cannot write is written year first by hand.
        Settings.FourDigitYears = false;
        QCOMPARE(DateToText(11, 6, 0), QStringLiteral("00/06/11"));

        SetDateLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        DetectDateOrder();
        // The United States write the month first, yet the flag is true. It tells year-first
        // locales from the rest and says nothing about whether day or month leads.
        QVERIFY(DayFirstDates);
    }

    // The names the month captions are made of, the month before included.
    void monthCaptions_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("previous");
        QTest::newRow("January: the month before is December") << 1 << "Gennaio"
                                                               << "Gen"
                                                               << "Dicembre";
        QTest::newRow("June") << 6 << "Giugno"
                              << "Giu"
                              << "Maggio";
        QTest::newRow("December") << 12 << "Dicembre"
                                  << "Dic"
                                  << "Novembre";
    }
    void monthCaptions() {
        QFETCH(int, month);
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QFETCH(QString, previous);
        QCOMPARE(MonthName(month), name);
        QCOMPARE(MonthShortName(month), shortName);
        QCOMPARE(MonthName(PreviousMonth(month)), previous);
    }

    void calendarFacts() {
        // A leap year only in the Julian calendar, which applies up to the 1582 reform; 1700 below
        // is the same kind of century year after it and is not one.
        QVERIFY(IsLeapYear(1500));
        QVERIFY(IsLeapYear(1580));
        QVERIFY(!IsLeapYear(1700));
        QVERIFY(IsLeapYear(2000));
        QVERIFY(!IsLeapYear(2023));
        QCOMPARE(DaysInMonth(2, 2024), 29);
        QCOMPARE(DaysInMonth(2, 2023), 28);
        QCOMPARE(DaysInMonth(4, 2023), 30);
        QCOMPARE(DaysInMonth(12, 2023), 31);
    }

    void dayOfWeek_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        // Monday is 1 and Sunday 7. FirstWeekdayOfMonth counts differently and gives Sunday as 0.
        QTest::addColumn<int>("weekday");
        QTest::newRow("11/06/2022 Saturday") << 11 << 6 << 2022 << 6;
        QTest::newRow("01/01/2000 Saturday") << 1 << 1 << 2000 << 6;
        QTest::newRow("15/03/2024 Friday") << 15 << 3 << 2024 << 5;
        QTest::newRow("October 1582") << 15 << 10 << 1582 << 7;
        QTest::newRow("October 1582 first") << 1 << 10 << 1582 << 7;
        // Julian calendar before the reform: 4 October 1582 was a Thursday.
        QTest::newRow("04/09/1582 Julian") << 4 << 9 << 1582 << 2;
        QTest::newRow("12/10/1492 Julian") << 12 << 10 << 1492 << 5;
        // Gregorian from November 1582: 1 January 1590 was a Monday.
        QTest::newRow("01/01/1590") << 1 << 1 << 1590 << 1;
        QTest::newRow("01/11/1582") << 1 << 11 << 1582 << 1;
    }
    void dayOfWeek() {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, weekday);
        QCOMPARE(DayOfWeek(day, month, year), weekday);
    }

    void firstWeekdayOfMonth() {
        // October 1582 has a value of its own, 10, outside the 0 to 6 of the other months, so a
        // caller must not use the result as a weekday index without checking.
        QCOMPARE(FirstWeekdayOfMonth(10, 1582), 10);
        QCOMPARE(FirstWeekdayOfMonth(6, 2022), 3);  // Wednesday
        QCOMPARE(FirstWeekdayOfMonth(5, 2022), 0);  // Sunday
    }

    void nextAndPreviousDayAndMonth() {
        int d = 31, m = 12, y = 2023;
        NextDay(d, m, y);
        QCOMPARE((DateParts{d, m, y}), (DateParts{1, 1, 2024}));
        PrevDay(d, m, y);
        QCOMPARE((DateParts{d, m, y}), (DateParts{31, 12, 2023}));
        d = 1, m = 3, y = 2024;
        PrevDay(d, m, y);
        QCOMPARE((DateParts{d, m, y}), (DateParts{29, 2, 2024}));
        // At the first day of the calendar PrevDay wraps to 31 December of the same year 0, since
        // the year does not go below 0. AddDays differs: it stops on 01/01/0, as addDaysFarAhead
        // checks.
        d = 1, m = 1, y = 0;
        PrevDay(d, m, y);
        QCOMPARE((DateParts{d, m, y}), (DateParts{31, 12, 0}));
        QCOMPARE(PreviousMonth(1), 12);
        QCOMPARE(PreviousMonth(0), 12);
        QCOMPARE(PreviousMonth(7), 6);
        m = 12, y = 2024;
        NextMonth(m, y);
        QCOMPARE(m, 1);
        QCOMPARE(y, 2025);
    }

    void addDaysMatchesTheWalk() {
        SeededRandom rng;
        for (int i = 0; i < 300; ++i) {
            // bounded leaves out its upper limit: years run to 2099, months to 12, and the + 1
            // below lets the last day of the month be drawn. Starting at 1500 covers both
            // calendars and the change between them.
            int y = rng->bounded(1500, 2100);
            int m = rng->bounded(1, 13);
            int d = rng->bounded(1, DaysInMonth(m, y) + 1);
            const int days = rng->bounded(-1500, 1500);
            int wd = d, wm = m, wy = y;
            for (int k = 0; k < std::abs(days); ++k) days > 0 ? NextDay(wd, wm, wy) : PrevDay(wd, wm, wy);
            // Copied before AddDays overwrites d, m and y, because DaysBetween needs the original
            // start to show that it gives back the same number of days.
            const DateParts start{d, m, y};
            AddDays(d, m, y, days);
            QCOMPARE((DateParts{d, m, y}), (DateParts{wd, wm, wy}));
            QCOMPARE(DaysBetween(start, {d, m, y}), qint64(days));
        }
    }

    void addDaysFarAhead() {
        // Gregorian throughout: the result agrees with QDate.
        int d = 1, m = 1, y = 2000;
        // Some 273790 years, far too many steps for the walk, so QDate is the reference. It uses
        // Gregorian rules for all dates and would differ from this calendar before the 1582
        // reform.
        AddDays(d, m, y, 100000000);
        const QDate expected = QDate(2000, 1, 1).addDays(100000000);
        QCOMPARE((DateParts{d, m, y}), (DateParts{expected.day(), expected.month(), expected.year()}));
        AddDays(d, m, y, -100000000);
        QCOMPARE((DateParts{d, m, y}), (DateParts{1, 1, 2000}));
        // Back beyond the first day of the calendar stops on it.
        AddDays(d, m, y, -100000000);
        QCOMPARE((DateParts{d, m, y}), (DateParts{1, 1, 0}));
    }

    void addWorkingDays_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("holidays");
        QTest::addColumn<QString>("end");
        // Calendar days passed, positive even when count is negative.
        QTest::addColumn<int>("moved");
        QTest::newRow("Friday + 1") << "10/06/2022" << 1 << ""
                                    << "13/06/2022" << 3;
        QTest::newRow("Friday + 1, holiday 13/06") << "10/06/2022" << 1 << "02/06 13/06"
                                                   << "14/06/2022" << 4;
        QTest::newRow("Saturday + 0") << "11/06/2022" << 0 << ""
                                      << "13/06/2022" << 2;
        QTest::newRow("Monday - 1") << "13/06/2022" << -1 << ""
                                    << "10/06/2022" << 3;
        QTest::newRow("Sunday - 0") << "12/06/2022" << 0 << ""
                                    << "13/06/2022" << 1;
        QTest::newRow("Sunday - 1") << "12/06/2022" << -1 << ""
                                    << "09/06/2022" << 3;
        // 23/12/2022 is a Friday. The 24th is a Saturday and the 25th and 26th are holidays, so
        // the first working day is the 27th and the second the 28th, 5 days on.
        QTest::newRow("over Christmas") << "23/12/2022" << 2 << "25/12 26/12 01/01"
                                        << "28/12/2022" << 5;
    }
    void addWorkingDays() {
        QFETCH(QString, start);
        QFETCH(int, count);
        QFETCH(QString, holidays);
        QFETCH(QString, end);
        QFETCH(int, moved);
        DateParts d = ParseDate(start);
        QCOMPARE(AddWorkingDays(d.day, d.month, d.year, count, holidays), qint64(moved));
        QCOMPARE(DateToText(d), end);
    }

    void addWorkingDaysMatchesTheWalk() {
        // No holidays, ten fixed ones, and one that exists only in leap years, so that the number
        // of working days differs between years of the same length pattern. The index i % 3 gives
        // each text 100 of the 300 cases.
        const QStringList holidayTexts = {
            QString(), QStringLiteral("01/01 06/01 25/04 01/05 02/06 15/08 01/11 08/12 25/12 26/12"),
            QStringLiteral("29/02")};
        SeededRandom rng;
        for (int i = 0; i < 300; ++i) {
            const QString& holidays = holidayTexts.at(i % holidayTexts.size());
            // Starting at 1570 lets some of the walks pass through October 1582, where the
            // calendar changes.
            int y = rng->bounded(1570, 2100);
            int m = rng->bounded(1, 13);
            int d = rng->bounded(1, DaysInMonth(m, y) + 1);
            const int count = rng->bounded(-900, 900);
            int wd = d, wm = m, wy = y;
            const qint64 walked = WalkWorkingDays(wd, wm, wy, count, holidays);
            QCOMPARE(AddWorkingDays(d, m, y, count, holidays), walked);
            QCOMPARE((DateParts{d, m, y}), (DateParts{wd, wm, wy}));
        }
        // Long enough to jump whole 400-year blocks, and back again.
        const QString holidays = holidayTexts.at(1);
        // 400 Gregorian years have 146097 days, exactly 20871 weeks, so weekdays and dates repeat
        // together. A block holds at most 20871 x 5 = 104355 working days, so 300000 passes more
        // than two. The backward run starts in 3600 to stay clear of the 1582 change.
        for (const qint64 count : {300000LL, -300000LL}) {
            int d = 10, m = 6, y = count > 0 ? 2022 : 3600;
            int wd = d, wm = m, wy = y;
            const qint64 walked = WalkWorkingDays(wd, wm, wy, count, holidays);
            QCOMPARE(AddWorkingDays(d, m, y, count, holidays), walked);
            QCOMPARE((DateParts{d, m, y}), (DateParts{wd, wm, wy}));
        }
    }

    void addWorkingDaysFarAhead() {
        // Five working days a week: 100000000 of them from a Friday end on a Friday
        // 140000000 days later.
        int d = 10, m = 6, y = 2022;
        QCOMPARE(AddWorkingDays(d, m, y, 100000000, QString()), qint64(140000000));
        int ed = 10, em = 6, ey = 2022;
        AddDays(ed, em, ey, 140000000);
        QCOMPARE((DateParts{d, m, y}), (DateParts{ed, em, ey}));
        QCOMPARE(DayOfWeek(d, m, y), 5);
    }

    void addWorkingDaysWithEveryDayAHoliday() {
        QString all;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d)
                all +=
                    QStringLiteral("%1/%2 ").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
        int d = 10, m = 6, y = 2022;
        // With no working day to be found, the call must return 0 and leave the date alone instead
        // of searching forever. WalkWorkingDays cannot serve as the reference here, as it would
        // not end.
        QCOMPARE(AddWorkingDays(d, m, y, 5, all), qint64(0));
        QCOMPARE((DateParts{d, m, y}), (DateParts{10, 6, 2022}));
    }

    void addMonths_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<double>("months");
        QTest::addColumn<QString>("end");
        // Going forward the day is not cut to the month's length but carried over: 31/02/2023 is 3
        // days past the 28th and becomes 03/03.
        QTest::newRow("31/01 + 1") << "31/01/2023" << 1.0 << "03/03/2023";
        // The fraction counts as a part of 31 days: 0.5 x 31 rounds to 16, so 15/02 becomes day 31
        // of February, which carries to 03/03.
        QTest::newRow("15/01 + 1.5") << "15/01/2023" << 1.5 << "03/03/2023";
        QTest::newRow("10/01 + 2.7") << "10/01/2023" << 2.7 << "01/04/2023";
        QTest::newRow("15/11 + 3") << "15/11/2023" << 3.0 << "15/02/2024";
        QTest::newRow("15/11 + 26") << "15/11/2023" << 26.0 << "15/01/2026";
        QTest::newRow("15/03 - 1") << "15/03/2023" << -1.0 << "15/02/2023";
        QTest::newRow("15/01 - 1 borrows a year") << "15/01/2023" << -1.0 << "15/12/2022";
        QTest::newRow("15/01 - 13") << "15/01/2023" << -13.0 << "15/12/2021";
        // 10 - 16 gives day -6 of March, which counted back from the 28 days of February is the
        // 22nd.
        QTest::newRow("10/03 - 0.5 borrows days") << "10/03/2023" << -0.5 << "22/02/2023";
        QTest::newRow("15/01 - 1.5") << "15/01/2023" << -1.5 << "29/11/2022";
        QTest::newRow("31/01 + 1.5") << "31/01/2023" << 1.5 << "19/03/2023";
        // 0.99 x 31 rounds to 31, giving day 62 of February. Less 28 that is day 34 of March, and
        // less 31 it is 03/04, so a single carry would not be enough.
        QTest::newRow("31/01 + 1.99 carries twice") << "31/01/2023" << 1.99 << "03/04/2023";
        // Back from a month's end: the day is cut to the target month's last, then the
        // fraction's days (round(0,5 x 31) = 16) go back from there.
        QTest::newRow("31/03 - 1 leap") << "31/03/2024" << -1.0 << "29/02/2024";
        QTest::newRow("31/03 - 1 common") << "31/03/2023" << -1.0 << "28/02/2023";
        QTest::newRow("31/05 - 1") << "31/05/2024" << -1.0 << "30/04/2024";
        QTest::newRow("31/12 - 3") << "31/12/2023" << -3.0 << "30/09/2023";
        QTest::newRow("31/03 - 13") << "31/03/2025" << -13.0 << "29/02/2024";
        QTest::newRow("31/03 - 1.5") << "31/03/2024" << -1.5 << "13/02/2024";
        QTest::newRow("30/04 - 2 stays") << "30/04/2024" << -2.0 << "29/02/2024";
        QTest::newRow("28/02 - 0.5") << "28/02/2024" << -0.5 << "12/02/2024";
        QTest::newRow("31/01 + 1 still carries") << "31/01/2024" << 1.0 << "02/03/2024";
    }
    void addMonths() {
        QFETCH(QString, start);
        QFETCH(double, months);
        QFETCH(QString, end);
        DateParts d = ParseDate(start);
        AddMonths(d.day, d.month, d.year, months);
        QCOMPARE(DateToText(d), end);
    }

    void daysBetween_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<qint64>("days");
        QTest::newRow("a year") << "31/12/2020"
                                << "31/12/2021" << qint64(365);
        QTest::newRow("a year and a day") << "31/12/2020"
                                          << "01/01/2022" << qint64(366);
        QTest::newRow("backward") << "01/03/2024"
                                  << "01/01/2024" << qint64(-60);
        QTest::newRow("400 years") << "01/01/2000"
                                   << "01/01/2400" << qint64(146097);
        // October 1582 is counted with all its days: the ten dates left out by the reform are
        // included, which gives 11 and not 1.
        QTest::newRow("through October 1582") << "04/10/1582"
                                              << "15/10/1582" << qint64(11);
        QTest::newRow("same day") << "11/06/2022"
                                  << "11/06/2022" << qint64(0);
    }
    void daysBetween() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(qint64, days);
        const DateParts a = ParseDate(from);
        const DateParts b = ParseDate(to);
        QCOMPARE(DaysBetween(a, b), days);
        // The walk takes one step a day, so it is left out for the 400-year row.
        if (std::abs(days) < 5000) QCOMPARE(WalkDaysBetween(a, b), days);
        bool error = false;
        QCOMPARE(DaysFromDateText(a.day, a.month, a.year, error, to), days);
        QVERIFY(!error);
    }

    void daysBetweenNoDate() {
        // A date with a zero day or month counts as no date, and the difference is then 0 on
        // either side. A caller cannot tell this from two equal dates.
        QCOMPARE(DaysBetween({0, 6, 2022}, {11, 6, 2022}), qint64(0));
        QCOMPARE(DaysBetween({11, 6, 2022}, {0, 0, 0}), qint64(0));
    }

    void monthsBetween() {
        // Two whole months lead from 15/01 to 15/03, and the 15 days left over count as 15/31 of a
        // month. Swapping the dates only changes the sign.
        QCOMPARE(MonthsBetween({15, 1, 2024}, {30, 3, 2024}), 2 + 15.0 / 31);
        QCOMPARE(MonthsBetween({30, 3, 2024}, {15, 1, 2024}), -(2 + 15.0 / 31));
    }

    void addToDateText_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("result");
        QTest::newRow("days") << "10/06/2022"
                              << "3" << 0 << "13/06/2022";
        QTest::newRow("days back") << "10/06/2022"
                                   << "-10" << 0 << "31/05/2022";
        // The amount is typed with a decimal comma, and a half is rounded to the even neighbour:
        // 2,5 becomes 2 days and not 3.
        QTest::newRow("half day to even") << "10/06/2022"
                                          << "2,5" << 0 << "12/06/2022";
        QTest::newRow("weeks") << "10/06/2022"
                               << "1" << 1 << "17/06/2022";
        QTest::newRow("months") << "10/06/2022"
                                << "1" << 2 << "10/07/2022";
        QTest::newRow("typed with month name") << "Ven 10 Giugno 2022"
                                               << "1" << 0 << "11/06/2022";
        // Follows the rule of AddMonths for going back: the 31st is cut to the last day of April.
        QTest::newRow("months back from a month's end") << "31/05/2024"
                                                        << "-1" << 2 << "30/04/2024";
    }
    void addToDateText() {
        QFETCH(QString, date);
        QFETCH(QString, amount);
        QFETCH(int, unit);
        QFETCH(QString, result);
        QCOMPARE(AddToDateText(date, amount, unit), result);
    }

    void addToDateTextBadAmount() {
        // Has to exist before the call, so that the message is recorded in shown and can be
        // checked afterwards.
        test::ScriptedDialogs dialogs;
        QCOMPARE(AddToDateText(QStringLiteral("10/06/2022"), QStringLiteral("tre"), 0), QString());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().first().endsWith(QStringLiteral("N° di giorni/mesi errato")));
    }

    void dateDifferenceText() {
        const QString a = QStringLiteral("01/01/2024");
        const QString b = QStringLiteral("01/03/2024");
        // 31 days of January and 29 of February 2024 make 60. Days are written without decimals,
        // the other units with two and a comma: 60 / 7 = 8,57 weeks.
        QCOMPARE(DateDifferenceText(a, b, 0), QStringLiteral("60"));
        QCOMPARE(DateDifferenceText(a, b, 1), QStringLiteral("8,57"));
        QCOMPARE(DateDifferenceText(a, b, 2), QStringLiteral("2,00"));
        // Years follow from the months, 2 / 12 = 0,17; dividing the 60 days by 365 would give
        // 0,16.
        QCOMPARE(DateDifferenceText(a, b, 3), QStringLiteral("0,17"));
        QCOMPARE(DateDifferenceText(b, a, 0), QStringLiteral("-60"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included here by name,
// after the class definition; without it the link fails.
QUIB_TEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
