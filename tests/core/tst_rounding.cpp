/*
 * Pins the rules by which numbers are rounded, written and read in the program's Italian notation,
 * where an integer code picks the rounding and the look of the text. The central rule is that
 * FormatNumber writes the value RoundByCode would store, and that ParseNumber reads such a text
 * back to the same value. Tables fix single cases by hand, a run over a million sampled values
 * checks the rule broadly, and round trips join writer and reader. The results depend on two
 * globals, Settings.BlankThousandsSep and FormulasInNumbers, which have to be set before the call
 * under test.
 */
#include "core/number_text_property.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

using namespace quib;

namespace {
// Exact comparison of reals: a rounding routine that is off by one unit must fail.
bool SameReal(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

// Real results go mostly through SameReal and not QCOMPARE, which compares doubles with a relative
// tolerance and would let a last-digit error pass. SameReal takes two NaNs as equal, and -0 equals
// +0 in it, so the sign of a zero is checked through the text.
class TestRounding : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row, so a row that changes the separator or the formula switch doesn't
    // affect the next one. The tests of formulas turn the switch on themselves.
    void init() {
        test::ResetProgramState();
        FormulasInNumbers = false;
    }

    // The codes differ in the number of decimals and in what happens to zeros at the end.
    // blankIfZero and the thousands separator are independent of the code, so they have columns of
    // their own.
    void formatNumber_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("blankIfZero");
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("blankSep");
        QTest::addColumn<QString>("expected");
        QTest::newRow("12 blank sep") << 12 << false << 1234.5 << true << "1 234,50";
        QTest::newRow("12 point sep") << 12 << false << 1234.5 << false << "1.234,50";
        // Code 10 shows two decimals or none: 3.996 rounds to 4.00 and loses them, while 2.5 keeps
        // both as "2,50". Code 12 always shows two, and code 11 cuts just the zeros at the end.
        QTest::newRow("10 3.996 no decimals") << 10 << false << 3.996 << true << "4";
        QTest::newRow("12 3.996") << 12 << false << 3.996 << true << "4,00";
        QTest::newRow("11 cuts zeros") << 11 << false << 2.5 << true << "2,5";
        QTest::newRow("10 keeps two") << 10 << false << 2.5 << true << "2,50";
        QTest::newRow("10 below a cent") << 10 << false << 7.004 << true << "7";
        QTest::newRow("0 no separators") << 0 << false << 1234567.0 << true << "1234567";
        QTest::newRow("1 separators") << 1 << false << 1234567.0 << true << "1 234 567";
        QTest::newRow("1 point separators") << 1 << false << 1234567.0 << false << "1.234.567";
        // Code 20 writes decimal hours as hours and minutes: 0.5 * 60 = 30 gives "07:30". Hours
        // have at least two digits and aren't limited to a day, as "100:30" shows.
        QTest::newRow("20 7.5") << 20 << false << 7.5 << true << "07:30";
        QTest::newRow("20 12.25") << 20 << false << 12.25 << true << "12:15";
        QTest::newRow("20 zero") << 20 << false << 0.0 << true << "00:00";
        QTest::newRow("20 zero blank") << 20 << true << 0.0 << true << "";
        QTest::newRow("20 rounds to ten") << 20 << false << 9.999 << true << "10:00";
        QTest::newRow("20 hundred") << 20 << false << 100.5 << true << "100:30";
        QTest::newRow("20 negative") << 20 << false << -7.5 << true << "-07:30";
        // Code 23 has at least two decimals and a third when it isn't zero: 1.125 keeps it, 1.5 is
        // filled up to "1,50". Codes 24 and 28 do the same with up to four and six.
        QTest::newRow("23 1.5") << 23 << false << 1.5 << true << "1,50";
        QTest::newRow("23 1.125") << 23 << false << 1.125 << true << "1,125";
        QTest::newRow("23 1") << 23 << false << 1.0 << true << "1,00";
        // A negative code rounds to a multiple of its absolute value: 12 / 5 = 2.4 goes to 2, and
        // 2 * 5 = 10.
        QTest::newRow("-5 of 12") << -5 << false << 12.0 << true << "10";
        // Blanking looks at the rounded value, not at the input: 0.3 is not zero, but what would
        // be written is.
        QTest::newRow("1 blanks 0.3") << 1 << true << 0.3 << true << "";
        QTest::newRow("1 -0.3 no sign") << 1 << false << -0.3 << true << "0";
        QTest::newRow("12 -0.001 no sign on zero") << 12 << false << -0.001 << true << "0,00";
        // The double nearest to 1.005 lies slightly below it, so plain arithmetic would give 1,00.
        // The expected text relies on the small tolerance below a half that RoundHalfUp has.
        QTest::newRow("12 1.005 as RoundByCode stores it") << 12 << false << 1.005 << true << "1,01";
        QTest::newRow("12 negative") << 12 << false << -1234.5 << true << "-1 234,50";
        // Three decimals come in the same styles as two: code 13 shows all or none, 14 cuts the
        // zeros at the end, 15 always shows all. Codes 16 to 18 repeat this with four decimals and
        // 25 to 27 with six.
        QTest::newRow("13") << 13 << false << 1.5 << true << "1,500";
        QTest::newRow("13 below") << 13 << false << 2.0004 << true << "2";
        QTest::newRow("14") << 14 << false << 1.5 << true << "1,5";
        QTest::newRow("15") << 15 << false << 2.0 << true << "2,000";
        QTest::newRow("16 below") << 16 << false << 0.00004 << true << "0";
        QTest::newRow("16") << 16 << false << 0.1234 << true << "0,1234";
        QTest::newRow("17") << 17 << false << 1.25 << true << "1,25";
        QTest::newRow("17 integer") << 17 << false << 3.0 << true << "3";
        QTest::newRow("18") << 18 << false << 1.0 << true << "1,0000";
        // With one decimal there is nothing to cut, so two styles are enough: 21 drops a zero
        // decimal, 22 keeps it.
        QTest::newRow("21 below") << 21 << false << 0.04 << true << "0";
        QTest::newRow("21 half up") << 21 << false << 1.25 << true << "1,3";
        QTest::newRow("22") << 22 << false << 1.0 << true << "1,0";
        QTest::newRow("24 cut to two") << 24 << false << 1.2 << true << "1,20";
        QTest::newRow("24 four") << 24 << false << 1.23456 << true << "1,2346";
        QTest::newRow("24 below") << 24 << false << 5.00004 << true << "5,00";
        QTest::newRow("25 below") << 25 << false << 0.0000004 << true << "0";
        QTest::newRow("25") << 25 << false << 0.000001 << true << "0,000001";
        QTest::newRow("26") << 26 << false << 0.5 << true << "0,5";
        QTest::newRow("27") << 27 << false << 1.0 << true << "1,000000";
        QTest::newRow("28") << 28 << false << 1.5 << true << "1,50";
        QTest::newRow("28 six") << 28 << false << 1.123456 << true << "1,123456";
        // Codes 2, 3 and 4 round to tens, hundreds and thousands: 1250 / 100 = 12.5 goes up to 13,
        // hence 1 300. Codes 5, 19 and 29 are written as integers.
        QTest::newRow("2 tens") << 2 << false << 1234.0 << true << "1 230";
        QTest::newRow("3 hundreds") << 3 << false << 1250.0 << true << "1 300";
        QTest::newRow("4 thousands") << 4 << false << 1500.0 << true << "2 000";
        QTest::newRow("5 integer") << 5 << false << 2.5 << true << "3";
        QTest::newRow("19 integer") << 19 << false << 1234.4 << true << "1 234";
        QTest::newRow("29 integer") << 29 << false << 9.5 << true << "10";
        // A negative value is written as it is stored: halves go up, toward zero.
        QTest::newRow("1 -2.5 stored -2") << 1 << false << -2.5 << true << "-2";
        QTest::newRow("1 -2.6") << 1 << false << -2.6 << true << "-3";
        // -60383.4685 * 1000 ends in exactly half a unit as typed, and up means toward zero for a
        // negative value, so the last decimal is 8 and not 9.
        QTest::newRow("14 -60 383,4685 stored -60 383,468")
            << 14 << false << -60383.4685 << true << "-60 383,468";
        QTest::newRow("12 -0.125") << 12 << false << -0.125 << true << "-0,12";
        QTest::newRow("12 -0.135") << 12 << false << -0.135 << true << "-0,13";
        QTest::newRow("21 -1.25") << 21 << false << -1.25 << true << "-1,2";
        // The double for -2.675 is a little nearer to zero than the typed number, and the half
        // goes toward zero anyway. The positive 2.675 further down gives 2,68, so the two signs
        // are not mirror images.
        QTest::newRow("10 -2.675 binary just above") << 10 << false << -2.675 << true << "-2,67";
        // The hours are first rounded to hundredths: -7.125 becomes -7.12, and 0.12 * 60 = 7.2
        // gives 7 minutes. Rounding away from zero to -7.13 would have given 8.
        QTest::newRow("20 -7.125") << 20 << false << -7.125 << true << "-07:07";
        QTest::newRow("3 -1250") << 3 << false << -1250.0 << true << "-1 200";
        QTest::newRow("-5 -12.5") << -5 << false << -12.5 << true << "-10";
        QTest::newRow("5 -2.5 as code 1") << 5 << false << -2.5 << true << "-2";
        // At this size a separate range of RoundHalfUp applies; the expected text still has the
        // half going toward zero.
        QTest::newRow("1 -1e10-0.5 beyond the range")
            << 1 << false << -1e10 - 0.5 << true << "-10 000 000 000";
        // Far beyond any amount the doubles are a sixteenth apart, and a stored value can lie
        // exactly on a half of the last decimal: it goes up, as RoundByCode takes halves.
        QTest::newRow("14 half of the last decimal up")
            << 14 << false << 547428932455500.0625 << true << "547 428 932 455 500,063";
        // The double is exactly between ,062 and ,063. The positive value in the row before goes
        // up to ,063, and this one goes up too, which for a negative number is ,062.
        QTest::newRow("14 negative half toward zero")
            << 14 << false << -547428932455500.0625 << true << "-547 428 932 455 500,062";
        QTest::newRow("12 half of the last decimal up")
            << 12 << false << 70368744177663.875 << true << "70 368 744 177 663,88";
        // Rounding to zero from below: whether -0 or +0 is stored, a zero has no sign.
        QTest::newRow("1 -0.5 stored -0") << 1 << false << -0.5 << true << "0";
        // -0.005 * 100 = -0.5 rounds up to a zero that may carry a minus sign in the double. The
        // sign of the text must come from the rounded value being below zero, not from the input.
        QTest::newRow("12 -0.005 stored -0") << 12 << false << -0.005 << true << "0,00";
        QTest::newRow("20 -0.004 stored -0") << 20 << false << -0.004 << true << "00:00";
        QTest::newRow("12 -1e-9 stored +0") << 12 << false << -1e-9 << true << "0,00";
        QTest::newRow("12 -0") << 12 << false << -0.0 << true << "0,00";
        QTest::newRow("17 -0.00004") << 17 << false << -0.00004 << true << "0";
        // Separators go once the text would pass 24 characters (decimals included).
        QTest::newRow("1 19 digits") << 1 << false << 1e18 << true << "1000000000000000000";
        // 18 digits with 5 separators make 23 characters and still fit. One digit more needs 6
        // separators, 25 in all, and the separators are dropped.
        QTest::newRow("1 18 digits") << 1 << false << 1e17 << true << "100 000 000 000 000 000";
        QTest::newRow("12 17 digits") << 12 << false << 1e16 << true << "10000000000000000,00";
        // 16 digits, 5 separators and ",00" are exactly 24 characters, the longest text that keeps
        // them. The row above has one digit more and comes to 25.
        QTest::newRow("12 16 digits") << 12 << false << 1e15 << true << "1 000 000 000 000 000,00";
        // Code 18 is exempt from the limit: this text is 32 characters long and still grouped.
        QTest::newRow("18 keeps separators")
            << 18 << false << 1e20 << true << "100 000 000 000 000 000 000,0000";
        // The text is that of the rounded value, digit for digit: halves of integer codes go up,
        // a fraction just below half of the last decimal keeps its decimals, and the minutes
        // carry into the hour.
        QTest::newRow("1 3.5") << 1 << false << 3.5 << true << "4";
        QTest::newRow("1 11.5") << 1 << false << 11.5 << true << "12";
        QTest::newRow("1 37.5") << 1 << false << 37.5 << true << "38";
        QTest::newRow("1 -3.5") << 1 << false << -3.5 << true << "-3";
        // Just below 2^52 doubles are half a unit apart, so this is the largest value that still
        // has a fraction. Adding 0.5 carelessly at this size can land on the wrong integer.
        QTest::newRow("0 4503599627370495.5") << 0 << false << 4503599627370495.5 << true << "4503599627370496";
        // 9.994999 * 100 = 999.4999 is too far below the half for the tolerance and stays 9,99,
        // while 9.995 carries through both nines into 10,00.
        QTest::newRow("12 9.994999") << 12 << false << 9.994999 << true << "9,99";
        QTest::newRow("12 9.995") << 12 << false << 9.995 << true << "10,00";
        QTest::newRow("13 7.9994995") << 13 << false << 7.9994995 << true << "7,999";
        QTest::newRow("10 0.995 carries") << 10 << false << 0.995 << true << "1";
        // The carry runs through all four decimals into a new thousand, so grouping and the
        // cutting of zeros have to work on the rounded value: "1 000", not "999,10000".
        QTest::newRow("17 999.99995 carries") << 17 << false << 999.99995 << true << "1 000";
        QTest::newRow("10 2.675 binary just below") << 10 << false << 2.675 << true << "2,68";
        QTest::newRow("26 half a millionth") << 26 << false << 0.0000005 << true << "0,000001";
        // Hundredths come first: 1.994975 becomes 1.99, and 0.99 * 60 = 59.4 gives 59 minutes.
        // Taking minutes straight from the input, 0.994975 * 60 = 59.7 would round to 60 and write
        // "01:60".
        QTest::newRow("20 1.994975 not 01:60") << 20 << false << 1.994975 << true << "01:59";
        QTest::newRow("20 9.995 carries") << 20 << false << 9.995 << true << "10:00";
        QTest::newRow("20 59.999 carries") << 20 << false << 59.999 << true << "60:00";
        // Hundredths are shown to the nearest minute, so typed minutes come back as typed
        // ("0:02" is stored as 0.03 hours).
        QTest::newRow("20 0.03 is 00:02") << 20 << false << 0.03 << true << "00:02";
        // 0.08 * 60 = 4.8, so cutting the minutes instead of rounding them would show 08:04 for a
        // time typed as 08:05.
        QTest::newRow("20 8.08 is 08:05") << 20 << false << 8.08 << true << "08:05";
        QTest::newRow("20 0.01 is 00:01") << 20 << false << 0.01 << true << "00:01";
        QTest::newRow("20 0.99 is 00:59") << 20 << false << 0.99 << true << "00:59";
        // A multiple beyond the largest double is no number.
        QTest::newRow("-3 largest double") << -3 << false << std::numeric_limits<double>::max() << true
                                           << QString::fromLatin1(NonFiniteMark);
        // The same on the negative side: the mark stands alone, with no sign before it.
        QTest::newRow("-7 largest negative") << -7 << false << -std::numeric_limits<double>::max() << true
                                             << QString::fromLatin1(NonFiniteMark);
        // 1e20 is a multiple of 5 already and comes out digit for digit. Its 21 digits with 6
        // separators would pass 24 characters, so it isn't grouped.
        QTest::newRow("-5 1e20") << -5 << false << 1e20 << true << "100000000000000000000";
        // Infinity and NaN are caught whatever the code, before any digits are produced; code 0
        // and code 12 stand for the two kinds of number style.
        QTest::newRow("0 infinity") << 0 << false << std::numeric_limits<double>::infinity() << true
                                    << QString::fromLatin1(NonFiniteMark);
        QTest::newRow("12 nan") << 12 << false << std::numeric_limits<double>::quiet_NaN() << true
                                << QString::fromLatin1(NonFiniteMark);
    }
    void formatNumber() {
        QFETCH(int, code);
        QFETCH(bool, blankIfZero);
        QFETCH(double, x);
        QFETCH(bool, blankSep);
        QFETCH(QString, expected);
        // FormatNumber reads the separator from the global settings, so it is set after init() has
        // reset them and before the call.
        Settings.BlankThousandsSep = blankSep;
        QCOMPARE(FormatNumber(code, blankIfZero, x), expected);
    }

    // 1e300 has 301 digits before the comma, far more than a 64-bit integer holds, so the writer
    // can't go through one. Ending at all is part of what is checked.
    void formatNumberOfHugeValuesEnds() {
        const QString text = FormatNumber(1, false, 1e300);
        QCOMPARE(text.size(), 301);
        QVERIFY(text.startsWith(QLatin1Char('1')));
        QVERIFY(!text.contains(QLatin1Char(' ')));
        // The largest double has 309 integer digits; with the minus sign and ",00" that makes 313
        // characters.
        QCOMPARE(FormatNumber(12, false, -std::numeric_limits<double>::max()).size(), 313);
    }

    // Here the number itself is checked and not its text. Codes that differ just in style, such as
    // 10 and 12, round alike, so one row for each number of decimals says enough.
    void roundByCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("12 1.005 up") << 12 << 1.005 << 1.01;
        QTest::newRow("3 1250") << 3 << 1250.0 << 1300.0;
        QTest::newRow("2 15") << 2 << 15.0 << 20.0;
        // 1499.9 / 1000 = 1.4999 is below the half by more than the tolerance, so it goes down to
        // 1000.
        QTest::newRow("4 1499.9") << 4 << 1499.9 << 1000.0;
        QTest::newRow("-5 13") << -5 << 13.0 << 15.0;
        // -12.5 / 5 = -2.5, and up means toward zero: -2 * 5 = -10.
        QTest::newRow("-5 -12.5 halves up") << -5 << -12.5 << -10.0;
        QTest::newRow("1 -2.5 halves up") << 1 << -2.5 << -2.0;
        QTest::newRow("0 2.5") << 0 << 2.5 << 3.0;
        QTest::newRow("10 2.345") << 10 << 2.345 << 2.35;
        QTest::newRow("20 two decimals") << 20 << 1.005 << 1.01;
        QTest::newRow("21 one decimal") << 21 << 0.05 << 0.1;
        QTest::newRow("13 three") << 13 << 1.0005 << 1.001;
        QTest::newRow("17 four") << 17 << 1.23456 << 1.2346;
        QTest::newRow("25 six") << 25 << 1.0000005 << 1.000001;
        QTest::newRow("7 unchanged") << 7 << 3.3 << 3.3;
        // Codes 19 and 29 leave the stored value alone even though FormatNumber writes them as
        // integers, so for these two the text shows less than is stored.
        QTest::newRow("19 unchanged") << 19 << 3.3 << 3.3;
        QTest::newRow("29 unchanged") << 29 << 1.5 << 1.5;
        // The multiple is 2147483648, which an int can't hold, so the code can't be negated as an
        // int. 1e10 divided by it is about 4.66, which rounds to 5 multiples.
        QTest::newRow("INT_MIN code") << INT_MIN << 1e10 << 5 * 2147483648.0;
        // From 2^52 on a double has no decimals: kept, never scaled into an infinity.
        QTest::newRow("12 largest double kept")
            << 12 << std::numeric_limits<double>::max() << std::numeric_limits<double>::max();
        // An odd integer above 2^52: scaling it by a million and back could lose the last unit, so
        // it has to come back untouched.
        QTest::newRow("27 2^52 + 1 kept") << 27 << 4503599627370497.0 << 4503599627370497.0;
        // Going back from the rounded quotient to the multiple leaves the range of a double. The
        // infinity is passed on, and FormatNumber turns it into NonFiniteMark.
        QTest::newRow("-3 multiple beyond the range")
            << -3 << std::numeric_limits<double>::max() << std::numeric_limits<double>::infinity();
        QTest::newRow("12 nan") << 12 << std::numeric_limits<double>::quiet_NaN()
                                << std::numeric_limits<double>::quiet_NaN();
    }
    void roundByCode() {
        QFETCH(int, code);
        QFETCH(double, x);
        QFETCH(double, expected);
        // The failure text prints 17 digits, enough to tell any two doubles apart; fewer could
        // show the wrong and the expected value as the same number.
        QVERIFY2(SameReal(RoundByCode(code, x), expected),
                 qPrintable(QString::number(RoundByCode(code, x), 'g', 17)));
    }

    // The rounding to a whole number on its own, without scaling by a code.
    void roundHalfUp_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.5") << 2.5 << 3.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("-2.6") << -2.6 << -3.0;
        // Values a hair below the half count as the half: 2.499995 goes up to 3, 2.4999 doesn't.
        // This is what lets 1.005, stored slightly too small, become 1.01 after scaling by 100.
        QTest::newRow("2.499995") << 2.499995 << 3.0;
        QTest::newRow("2.4999") << 2.4999 << 2.0;
        // Past 1e10 the rule changes: an exact half above it goes down to 1e10 here, whereas 2.5
        // goes to 3. Anything clearly beyond the half still goes to the nearest integer, on either
        // side of zero.
        QTest::newRow("beyond the range, half") << 1e10 + 0.5 << 1e10;
        QTest::newRow("beyond the range, 0.6") << 1e10 + 0.6 << 1e10 + 1;
        QTest::newRow("below the range") << -1e10 - 0.6 << -1e10 - 1;
    }
    void roundHalfUp() {
        QFETCH(double, x);
        QFETCH(double, expected);
        QVERIFY(SameReal(RoundHalfUp(x), expected));
    }

    // The text is that of the stored value for either sign; RoundAndFormat stores and writes
    // the same.
    void formatterWritesTheStoredValue() {
        // Each value is checked twice, as a number from RoundByCode and as text from FormatNumber,
        // so a change to one of them alone is noticed.
        QCOMPARE(RoundByCode(1, -2.5), -2.0);
        QCOMPARE(FormatNumber(1, false, -2.5), QStringLiteral("-2"));
        QCOMPARE(RoundByCode(-5, -12.5), -10.0);
        QCOMPARE(FormatNumber(-5, false, -12.5), QStringLiteral("-10"));
        QCOMPARE(FormatNumber(12, false, 1.005), QStringLiteral("1,01"));
        // -1.005 * 100 = -100.5 rounds up to -100, so the negative twin of 1.005 ends at -1,00 and
        // not at -1,01.
        QVERIFY(SameReal(RoundByCode(12, -1.005), -1.0));
        QCOMPARE(FormatNumber(12, false, -1.005), QStringLiteral("-1,00"));
        double x = 1.005;
        // RoundAndFormat also changes its argument: x holds the rounded 1.01 afterwards, so
        // callers keep the same number that they show.
        QCOMPARE(RoundAndFormat(x, 12, false), QStringLiteral("1,01"));
        QVERIFY(SameReal(x, 1.01));
        double negative = -60383.4685;
        QCOMPARE(RoundAndFormat(negative, 14, false), QStringLiteral("-60 383,468"));
        QVERIFY(SameReal(negative, -60383.468));
        double zero = 0.3;
        // The value is set to zero even when its text is blank, so the hidden 0.3 can't turn up in
        // a later sum.
        QCOMPARE(RoundAndFormat(zero, 1, true), QString());
        QCOMPARE(zero, 0.0);
    }

    // Blank text is a valid zero, while text that can't be read gives zero together with a false
    // result. A caller that has to tell the two apart needs the result, not the value.
    void parseNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("blankSep");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 12 << true << true << 0.0;
        QTest::newRow("blanks only") << "   " << 12 << true << true << 0.0;
        // With a comma present the points can only be thousands separators, so this text reads the
        // same under both settings.
        QTest::newRow("comma and point, blank") << "1.234,56" << 12 << true << true << 1234.56;
        QTest::newRow("comma and point, point") << "1.234,56" << 12 << false << true << 1234.56;
        QTest::newRow("rounded by the code") << "12,345" << 12 << true << true << 12.35;
        // Each plus sign at the end multiplies by 1000: "5+" is 5000 and "5++" is 5 000 000.
        QTest::newRow("plus") << "5+" << 12 << true << true << 5000.0;
        QTest::newRow("two plus") << "5++" << 0 << true << true << 5000000.0;
        QTest::newRow("negative") << "-7,5" << 12 << true << true << -7.5;
        // Typed negative halves go away from zero, to -3, while RoundByCode takes -2.5 to -2.
        // Don't replace one rounding by the other.
        QTest::newRow("negative halves away") << "-2,5" << 0 << true << true << -3.0;
        QTest::newRow("letters") << "abc" << 12 << true << false << 0.0;
        QTest::newRow("lone minus") << "-" << 12 << true << false << 0.0;
        // Without a comma the point is ambiguous. With the point as separator, three digits after
        // it make a thousands group (1234), and one or two make decimals (12.5).
        QTest::newRow("point 1.234") << "1.234" << 12 << false << true << 1234.0;
        QTest::newRow("point 12.5") << "12.5" << 12 << false << true << 12.5;
        QTest::newRow("point 12.50") << "12.50" << 12 << false << true << 12.5;
        QTest::newRow("point 0.5") << "0.5" << 12 << false << true << 0.5;
        QTest::newRow("point .5") << ".5" << 12 << false << true << 0.5;
        QTest::newRow("point 1.234.567") << "1.234.567" << 12 << false << true << 1234567.0;
        // With the blank as separator the same text is a decimal number, 1.234, which code 12 then
        // rounds to 1.23.
        QTest::newRow("blank 1.234") << "1.234" << 12 << true << true << 1.23;
        QTest::newRow("blank 1 234") << "1 234" << 12 << true << true << 1234.0;
        QTest::newRow("blank 1 234 567,5") << "1 234 567,5" << 12 << true << true << 1234567.5;
        QTest::newRow("blank .5") << ".5" << 12 << true << true << 0.5;
        // Groups after a separator need exactly three digits. A wrong group is refused instead of
        // being joined to 1234, which would hide a typing error.
        QTest::newRow("bad group") << "12 34" << 12 << true << false << 0.0;
        QTest::newRow("two separators") << "1  234" << 12 << true << false << 0.0;
        QTest::newRow("leading separator") << ".234,5" << 12 << true << false << 0.0;
        // With code 20 a colon divides hours and minutes: 1 + 30 / 60 = 1.5. A number without a
        // colon is taken as whole hours.
        QTest::newRow("hours") << "1:30" << 20 << true << true << 1.5;
        QTest::newRow("hours whole") << "7" << 20 << true << true << 7.0;
        QTest::newRow("euro sign dropped") << QStringLiteral("12,50€") << 12 << true << true << 12.5;
        QTest::newRow("controls trimmed") << "\t42\r\n" << 0 << true << true << 42.0;
        // Two cells or two lines pasted into one are two numbers, not one of their digits.
        QTest::newRow("tab inside") << "18\t12" << 12 << true << false << 0.0;
        QTest::newRow("CR LF inside") << "18\r\n12" << 12 << true << false << 0.0;
        QTest::newRow("LF inside") << "5\n3" << 12 << true << false << 0.0;
        QTest::newRow("CR inside, point separator") << "1.234\r5" << 12 << false << false << 0.0;
        QTest::newRow("tab after the decimals") << "1,5\t2" << 12 << true << false << 0.0;
        QTest::newRow("paragraph separator inside") << QStringLiteral("5\u20293") << 12 << true << false << 0.0;
        QTest::newRow("next line inside") << QStringLiteral("5\u00853") << 12 << true << false << 0.0;
        // At the ends they close a pasted line, as CR LF does.
        QTest::newRow("next line at the end") << QStringLiteral("42,5\u0085") << 12 << true << true << 42.5;
        // U+2028 and U+2029 are Unicode line and paragraph separators, not ASCII controls, so a
        // trim limited to characters below the blank would miss them.
        QTest::newRow("line separator at the end") << QStringLiteral("42,5\u2028") << 12 << true << true << 42.5;
        QTest::newRow("paragraph separators around")
            << QStringLiteral("\u2029 1.234,5\u2029") << 12 << false << true << 1234.5;
        QTest::newRow("next line before") << QStringLiteral("\u0085-7") << 0 << true << true << -7.0;
        // The control character is refused between the plus signs too, so the check has to come
        // before they are taken off or look at what is left.
        QTest::newRow("tab inside a plus") << "5+\t+" << 12 << true << false << 0.0;
        QTest::newRow("thousands blank kept") << "1 812" << 12 << true << true << 1812.0;
        QTest::newRow("lines around") << "\r\n 1 812,5 \t\r\n" << 12 << true << true << 1812.5;
        // Up to seven decimals are read and then rounded by the code. An eighth makes the text
        // invalid even with code 27, which itself shows six.
        QTest::newRow("seven decimals") << "1,1234567" << 25 << true << true << 1.123457;
        QTest::newRow("eight decimals") << "1,12345678" << 27 << true << false << 0.0;
        QTest::newRow("bad decimals") << "1,2a" << 12 << true << false << 0.0;
        // 400 digits are more than a double can hold, so the reader refuses the text instead of
        // returning infinity.
        QTest::newRow("too large") << QString(400, QLatin1Char('9')) << 1 << true << false << 0.0;
        QTest::newRow("formula without the switch") << "2*3" << 12 << true << false << 0.0;
    }
    void parseNumber() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(bool, blankSep);
        QFETCH(bool, ok);
        QFETCH(double, value);
        Settings.BlankThousandsSep = blankSep;
        // Starts at a value that no row expects, so the failing rows prove that ParseNumber writes
        // 0 into the result and doesn't leave it alone.
        double v = -99;
        QCOMPARE(ParseNumber(text, code, v), ok);
        QVERIFY2(SameReal(v, value), qPrintable(QString::number(v, 'g', 17)));
    }

    // These rows run with the formula switch on and code 10. Text that is a plain number still
    // follows the plain rules, including the rounding: 1 234,567 gives 1234.57.
    void formulasInNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("product") << "2*3" << true << 6.0;
        QTest::newRow("not rounded by the code") << "10/4" << true << 2.5;
        QTest::newRow("bracket missing") << "2*(3" << false << 0.0;
        QTest::newRow("plain number still plain") << "1 234,567" << true << 1234.57;
        QTest::newRow("tab between two numbers") << "18\t12" << false << 0.0;
        // A line break within the formula is refused like one within a number, while at either end
        // it is trimmed first.
        QTest::newRow("line break in a product") << "2*3\n4" << false << 0.0;
        QTest::newRow("line break after a product") << "2*3\r\n" << true << 6.0;
        QTest::newRow("paragraph separator after a product") << QStringLiteral("2*3\u2029") << true << 6.0;
        QTest::newRow("next line before a product") << QStringLiteral("\u00852*3") << true << 6.0;
        QTest::newRow("line separator in a product") << QStringLiteral("2*\u20283") << false << 0.0;
    }
    void formulasInNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        FormulasInNumbers = true;
        double v = -99;
        QCOMPARE(ParseNumber(text, 10, v), ok);
        QVERIFY2(SameReal(v, value), qPrintable(QString::number(v, 'g', 17)));
    }

    // A number with two decimal commas is no number, whatever the thousands separator and
    // whether or not the text may be a formula.
    void twoDecimalCommasRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blankSep");
        // The label is added to the row name because each text appears once for each separator,
        // and a failing row could not be told from its twin otherwise.
        for (bool blank : {true, false}) {
            const char* sep = blank ? "blank" : "point";
            QTest::addRow("1,5,0 %s", sep) << "1,5,0" << blank;
            QTest::addRow("1,5,0 in a product %s", sep) << "2*1,5,0" << blank;
            QTest::addRow("1,5,0 as a percentage %s", sep) << "100+1,5,0%" << blank;
            QTest::addRow("thousands and two commas %s", sep) << "1.234,5,6" << blank;
        }
    }
    void twoDecimalCommasRefused() {
        QFETCH(QString, text);
        QFETCH(bool, blankSep);
        Settings.BlankThousandsSep = blankSep;
        // Both settings of the switch are tried, because a text refused as a plain number gets a
        // second chance as a formula, where 1,5,0 must not slip through as an operand.
        for (bool formulas : {false, true}) {
            FormulasInNumbers = formulas;
            double v = -99;
            QVERIFY2(!ParseNumber(text, 12, v), qPrintable(QString::number(v, 'g', 17)));
            QCOMPARE(v, 0.0);
        }
        // One decimal comma is still read by either rule.
        FormulasInNumbers = true;
        // Shows that the refusal isn't too wide: 2 * 1.5 = 3 and 1000.5 * 2 = 2001 are read as
        // formulas under whichever separator the row has set.
        double v = 0;
        QVERIFY(ParseNumber(QStringLiteral("2*1,50"), 12, v));
        QCOMPARE(v, 3.0);
        QVERIFY(ParseNumber(QStringLiteral("1.000,50*2"), 12, v));
        QCOMPARE(v, 2001.0);
    }

    void integerReaders_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "1 234" << true << 1234;
        QTest::newRow("empty") << "" << true << 0;
        // The integer readers round instead of cutting off the decimals, so "2,5" is 3.
        QTest::newRow("rounded") << "2,5" << true << 3;
        // The two ends of the int range have to pass exactly. One above is an error with value 0,
        // not a value cut to the limit or wrapped round.
        QTest::newRow("largest") << "2147483647" << true << INT_MAX;
        QTest::newRow("smallest") << "-2147483648" << true << INT_MIN;
        QTest::newRow("one above") << "2147483648" << false << 0;
        QTest::newRow("far above") << "99999999999" << false << 0;
        QTest::newRow("far below") << "-5000000000" << false << 0;
        QTest::newRow("letters") << "x1" << false << 0;
    }
    void integerReaders() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // Has to exist before the readers run, since it records their messages. A text that can't
        // be read passes through five calls and leaves exactly two messages, in the order of the
        // calls; a good text leaves none.
        test::ScriptedDialogs dialogs;
        bool error = false;
        QCOMPARE(TextToInt(text, error), value);
        QCOMPARE(error, !ok);
        QCOMPARE(TextToIntOrZero(text), value);
        QCOMPARE(TextToIntMsg(text), value);
        QCOMPARE(TextToIntMsgIf(text, false), value);
        QCOMPARE(TextToIntMsgIf(text, true), value);
        const QStringList expected = ok ? QStringList()
                                        : QStringList{QStringLiteral("Errore: Valore numerico errato"),
                                                      QStringLiteral("Errore: dati numerici errati")};
        QCOMPARE(dialogs.messages(), expected);
    }

    // The flag is the caller's: a success never clears it.
    void errorFlagIsSticky() {
        // One flag can therefore cover a whole form: the caller clears it once, reads many fields
        // and looks at it at the end. Reusing it without clearing reports the old error again.
        bool error = false;
        QCOMPARE(TextToFloat(QStringLiteral("zz"), 12, error), 0.0);
        QVERIFY(error);
        QCOMPARE(TextToFloat(QStringLiteral("1,5"), 12, error), 1.5);
        QVERIFY(error);
        error = false;
        QCOMPARE(TextToInt(QStringLiteral("7"), error), 7);
        QVERIFY(!error);
    }

    void floatReaders() {
        test::ScriptedDialogs dialogs;
        QCOMPARE(TextToFloatOrZero(QStringLiteral("q"), 12), 0.0);
        QCOMPARE(TextToFloatOrZero(QStringLiteral("3,456"), 12), 3.46);
        // Checked before the next calls, so that silence is proved for TextToFloatOrZero on both
        // bad and good text.
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(TextToFloatMsg(QStringLiteral("q"), 12), 0.0);
        QCOMPARE(TextToFloatMsgIf(QStringLiteral("q"), 12, false), 0.0);
        QCOMPARE(TextToFloatMsgIf(QStringLiteral("q"), 12, true), 0.0);
        QCOMPARE(dialogs.messages(), QStringList({QStringLiteral("Errore: Valore numerico errato"),
                                                  QStringLiteral("Errore: dati numerici errati")}));
        // Starts at -1 to show that a failed read stores 0. Code 13 below keeps all three decimals
        // of -0,125, an exact binary fraction.
        double v = -1;
        QVERIFY(!TryTextToFloat(QStringLiteral("q"), 12, v));
        QCOMPARE(v, 0.0);
        QVERIFY(TryTextToFloat(QStringLiteral("-0,125"), 13, v));
        QCOMPARE(v, -0.125);
    }

    // The reader takes two notations: the program's own with comma and separators, and the
    // scientific form that FormatScientific writes, with a point.
    void numberWithExponent_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("code 17 text") << "1 234,5678" << true << 1234.5678;
        QTest::newRow("scientific") << " 1.23450000000000E+0003" << true << 1234.5;
        QTest::newRow("scientific small") << " 1.54000000000000E-0001" << true << 0.154;
        QTest::newRow("scientific negative") << "-2.50000000000000E+0000" << true << -2.5;
        // An E this near the start isn't taken as an exponent, although the text looks like one;
        // it is read as an ordinary number and fails. Only the long form of FormatScientific is
        // meant to be recognised.
        QTest::newRow("early E goes to code 17") << "1.5E+0003" << false << 0.0;
        QTest::newRow("late E, bad") << "abcdefghijkE" << false << 0.0;
        QTest::newRow("empty") << "" << true << 0.0;
    }
    void numberWithExponent() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        bool error = false;
        QVERIFY(SameReal(ParseNumberWithExponent(text, error), value));
        QCOMPARE(error, !ok);
    }

    // The form has a fixed width of 23: a blank or minus sign, one digit, the point, 14 decimals,
    // E, its sign and four exponent digits.
    void scientificForm_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234.5") << 1234.5 << " 1.23450000000000E+0003";
        QTest::newRow("0.154") << 0.154 << " 1.54000000000000E-0001";
        QTest::newRow("1.1") << 1.1 << " 1.10000000000000E+0000";
        QTest::newRow("zero") << 0.0 << " 0.00000000000000E+0000";
        QTest::newRow("negative") << -2.5 << "-2.50000000000000E+0000";
        QTest::newRow("large") << 1e300 << " 1.00000000000000E+0300";
        QTest::newRow("third") << 1.0 / 3 << " 3.33333333333333E-0001";
        // The form has no way to write infinity, so a zero is written, and reading it back
        // succeeds with 0.
        QTest::newRow("non-finite as zero")
            << std::numeric_limits<double>::infinity() << " 0.00000000000000E+0000";
    }
    void scientificForm() {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(FormatScientific(x), text);
        QCOMPARE(text.size(), 23);
        bool error = false;
        const double back = ParseNumberWithExponent(FormatScientific(x), error);
        QVERIFY(!error);
        // 15 significant digits don't fix a double exactly, so reading back is allowed a relative
        // error of 1e-14. Infinity is left out, as it comes back as 0.
        if (std::isfinite(x)) QVERIFY(std::fabs(back - x) <= std::fabs(x) * 1e-14);
    }

    // This reader takes the point as decimal sign whatever the settings are, and knows neither
    // comma nor thousands separators.
    void plainReal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << "1.5" << true << 1.5;
        QTest::newRow("exponent") << "-2E3" << true << -2000.0;
        QTest::newRow("plus sign") << "+4.25e-1" << true << 0.425;
        QTest::newRow("blanks around") << "  7  " << true << 7.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("comma") << "1,5" << false << 0.0;
        // Too large is an error, too small is not: 1e-400 is read as 0, which is the nearest
        // double.
        QTest::newRow("overflow") << "1e400" << false << 0.0;
        QTest::newRow("underflow") << "1e-400" << true << 0.0;
        QTest::newRow("point only") << "." << false << 0.0;
        QTest::newRow("exponent only") << "E5" << false << 0.0;
        QTest::newRow("no exponent digits") << "5E+" << false << 0.0;
        // The C library's strtod would accept this and the next two texts, so the reader has to
        // check the characters itself or refuse such results.
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("trailing text") << "1.5x" << false << 0.0;
    }
    void plainReal() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // Both readers are run on the same text and have to agree; one reports success by its
        // result, the other failure by the flag.
        double v = -1;
        QCOMPARE(TryParsePlainReal(text, v), ok);
        QVERIFY(SameReal(v, value));
        bool error = false;
        QVERIFY(SameReal(ParsePlainReal(text, error), value));
        QCOMPARE(error, !ok);
    }

    void normalize() {
        test::ScriptedDialogs dialogs;
        QCOMPARE(NormalizeNumberText(QStringLiteral("1234,5"), 12, false), QStringLiteral("1 234,50"));
        QCOMPARE(NormalizeNumberText(QStringLiteral("0"), 12, true), QString());
        // Text that can't be read is returned as typed, so the user can correct it, and a message
        // is shown.
        QCOMPARE(NormalizeNumberText(QStringLiteral("x1"), 12, true), QStringLiteral("x1"));
        QCOMPARE(NormalizeNumberCell(QStringLiteral("0"), 12), QString());
        // The shorthand is expanded on the way: "5+" is read as 5000 and written with its
        // separator, without decimals under code 10.
        QCOMPARE(NormalizeNumberCell(QStringLiteral("5+"), 10), QStringLiteral("5 000"));
        QCOMPARE(NormalizeNumberCell(QStringLiteral("abc"), 12), QStringLiteral("abc"));
        // Exactly two messages for six calls: the good texts add none, and the cell version names
        // the wrong text in its message.
        QCOMPARE(dialogs.messages(), QStringList({QStringLiteral("Errore: dati numerici errati"),
                                                  QStringLiteral("Errore: Numero \"abc\" errato")}));
    }

    void sums() {
        bool error = false;
        QCOMPARE(AddNumberTexts(QStringLiteral("1,5"), QStringLiteral("2,25"), 12, error),
                 QStringLiteral("3,75"));
        // Two empty texts add up to an empty text, but a sum that comes to zero from real numbers,
        // 1.5 - 1.5 below, is written as "0,00".
        QCOMPARE(AddNumberTexts(QString(), QString(), 12, error), QString());
        QVERIFY(!error);
        QCOMPARE(AddToNumberText(QStringLiteral("1,5"), 12, error, -1.5), QStringLiteral("0,00"));
        QVERIFY(!error);
        // A term that can't be read counts as 0 and the sum is still written, so the flag is the
        // one sign that a term is missing. This case stands last because it leaves the flag set.
        QCOMPARE(AddNumberTexts(QStringLiteral("x"), QStringLiteral("2"), 12, error), QStringLiteral("2,00"));
        QVERIFY(error);
    }

    void integerWriters() {
        QCOMPARE(IntToTextSep(1234567), QStringLiteral("1 234 567"));
        QCOMPARE(IntToTextSep(0), QStringLiteral("0"));
        // INT_MIN has no positive counterpart in an int, so a writer that first negates the number
        // would overflow here.
        QCOMPARE(IntToTextSep(INT_MIN), QStringLiteral("-2 147 483 648"));
        QCOMPARE(IntToTextBlank(0), QString());
        QCOMPARE(IntToTextBlank(-12), QStringLiteral("-12"));
        QCOMPARE(IntToText2(5), QStringLiteral("05"));
        QCOMPARE(IntToText2(0), QStringLiteral("00"));
        QCOMPARE(IntToText2(12), QStringLiteral("12"));
        // The two writers part on negative numbers: IntToText2 keeps the sign, IntTo2Digits gives
        // "00" for -3. Neither shortens a longer number, as 1234 shows.
        QCOMPARE(IntToText2(-1), QStringLiteral("-1"));
        QCOMPARE(IntTo2Digits(0), QStringLiteral("00"));
        QCOMPARE(IntTo2Digits(-3), QStringLiteral("00"));
        QCOMPARE(IntTo2Digits(7), QStringLiteral("07"));
        QCOMPARE(IntTo2Digits(1234), QStringLiteral("1234"));
        // Both the absent code and 0 become an empty text, so the text alone can't tell them
        // apart.
        QCOMPARE(CodeToText(AbsentCode), QString());
        QCOMPARE(CodeToText(0), QString());
        QCOMPARE(CodeToText(1234), QStringLiteral("1 234"));
        QCOMPARE(CodeToText(999999998), QStringLiteral("999 999 998"));
        Settings.BlankThousandsSep = false;
        QCOMPARE(CodeToText(1234), QStringLiteral("1.234"));
        // FormatHours takes its code from this setting and not from an argument. Zero hours come
        // out blank, although FormatNumber with code 20 can write "00:00".
        Settings.RoundHours = 20;
        QCOMPARE(FormatHours(7.5), QStringLiteral("07:30"));
        QCOMPARE(FormatHours(0), QString());
    }

    void zeroPadLeft_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << "123" << 6 << "000123";
        // Text that is too long loses its right end: the first six characters stay. For a number
        // this changes its value, so the width has to suit the data.
        QTest::newRow("cut") << "1234567" << 6 << "123456";
        QTest::newRow("empty") << "" << 3 << "000";
        QTest::newRow("width 0") << "12" << 0 << "";
        QTest::newRow("negative width") << "12" << -4 << "";
        // At most 30 zeros are added, so a width of 40 gives 31 characters here and not 40.
        QTest::newRow("at most 30 zeros") << "1" << 40 << QString(30, QLatin1Char('0')) + "1";
    }
    void zeroPadLeft() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(ZeroPadLeft(text, width), expected);
    }

    void smallHelpers() {
        // The limit 0.00005 itself still counts as zero, on both sides. It is half a unit of the
        // fourth decimal, the precision of codes 16 to 18.
        QVERIFY(IsZero(0.00005));
        QVERIFY(IsZero(-0.00005));
        QVERIFY(!IsZero(0.0000501));
        QVERIFY(IsNonZero(-0.0000501));
        QVERIFY(!FloatsDiffer(1.0, 1.00004));
        QVERIFY(FloatsDiffer(1.0, 1.0001));
        QCOMPARE(SafeDiv(5, 0), 0.0);
        QCOMPARE(SafeDiv(6, 3), 2.0);
        // The quotient is cut toward zero, as C++ does: -3.5 becomes -3, not -4.
        QCOMPARE(IntDivOrZero(-7, 2), -3);
        QCOMPARE(IntDivOrZero(7, 0), 0);
        // The true quotient, 2147483648, is one more than an int holds, and the plain division
        // would be undefined behaviour, so the result is held at INT_MAX.
        QCOMPARE(IntDivOrZero(INT_MIN, -1), INT_MAX);
        QCOMPARE(SignColor(QStringLiteral("-1,5")), QColor(255, 0, 0));
        // Zero and text that can't be read share the colour of positive numbers; just a value
        // below zero is red.
        QCOMPARE(SignColor(QStringLiteral("0")), QColor(0, 128, 0));
        QCOMPARE(SignColor(QStringLiteral("abc")), QColor(0, 128, 0));
    }

    // The rule of number text over a million values of every sign, each through one code in
    // turn so that every code meets all kinds of values: the text is the one the independent
    // writer gives for the value RoundByCode stores, which is rounded as the code says; one
    // value in four is also stored and written by RoundAndFormat, blanked and read back.
    void numberTextIsThatOfTheStoredValue() {
        // A fixed seed makes each run meet the same values, so a failure can be repeated from the
        // seed and index in the message.
        constexpr std::uint64_t seed = 0x5EED2026;
        constexpr int kCodes = int(std::size(test::kNumberTextCodes));
        test::NumberSampler sampler(seed);
        for (int i = 0; i < 1000000; ++i) {
            const double x = sampler.value();
            const int code = test::kNumberTextCodes[i % kCodes];
            // The separator changes every seven values while the code changes with each one, so
            // the two don't move in step.
            Settings.BlankThousandsSep = (i / 7) % 2 == 0;
            // CheckNumberText returns nothing when all is well and a description of the fault
            // otherwise; its last argument asks for the extra check by RoundAndFormat.
            if (const std::optional<QString> fault = test::CheckNumberText(code, x, i % 4 == 0))
                QFAIL(qPrintable(QStringLiteral("seed %1, value %2: %3").arg(seed).arg(i).arg(*fault)));
        }
    }

    // What is written is read back to the same rounded value, for every code and separator.
    void roundTrip() {
        const int codes[] = {0, 1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28};
        const double values[] = {
            0, 1, -1, 0.5, 2.345, 1234.5678, -98765.4321, 1e9 + 0.25, 123456789.123456, 0.000123};
        for (bool blank : {true, false}) {
            Settings.BlankThousandsSep = blank;
            for (int code : codes) {
                for (double x : values) {
                    // A copy, because RoundAndFormat overwrites its argument. The value read back
                    // is compared with this rounded one, not with x, whose further decimals the
                    // text no longer has.
                    double rounded = x;
                    const QString text = RoundAndFormat(rounded, code, false);
                    double back = 0;
                    QVERIFY2(ParseNumber(text, code, back), qPrintable(text));
                    // The allowance is relative, so for a value rounded to zero it is zero as well
                    // and the text has to read back as exactly 0.
                    QVERIFY2(std::fabs(back - rounded) <= std::fabs(rounded) * 1e-15,
                             qPrintable(
                                 QStringLiteral("%1 code %2: %3").arg(text).arg(code).arg(back, 0, 'g', 17)));
                }
            }
        }
    }

    // Numbers of 16 digits and more are converted once, correctly rounded: read, written and
    // read again they give the same double and the same text, with either thousands
    // separator. The doubles were worked apart (Python float(), written as hex floats).
    void longNumbersStable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("blankSep");
        for (bool blank : {false, true}) {
            const char* sep = blank ? " blank" : " point";
            // 0x1.4p+66 is 1.25 * 2^66, which is 10 * 2^63. The text is longer than a 64-bit
            // integer can take, so gathering the digits in one would overflow.
            QTest::newRow(qPrintable(QStringLiteral("2^63 x 10") + sep)) << "92233720368547758080" << 0x1.4p+66 << blank;
            // 2^53 + 1 lies halfway between two doubles and goes to the even one, 2^53. Converting
            // in more than one step could round twice and end elsewhere.
            QTest::newRow(qPrintable(QStringLiteral("2^53 + 1") + sep)) << "9007199254740993" << 0x1.0p+53 << blank;
            QTest::newRow(qPrintable(QStringLiteral("1.234,56") + sep)) << "1.234,56" << 0x1.34a3d70a3d70ap+10 << blank;
            QTest::newRow(qPrintable(QStringLiteral("0,0001") + sep)) << "0,0001" << 0x1.a36e2eb1c432dp-14 << blank;
            QTest::newRow(qPrintable(QStringLiteral("-60.383,4685") + sep))
                << "-60.383,4685" << -0x1.d7beefdf3b646p+15 << blank;
        }
    }
    void longNumbersStable() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QFETCH(bool, blankSep);
        Settings.BlankThousandsSep = blankSep;
        // The page models' reals: four decimals.
        const int code = 17;
        double read = 0;
        QVERIFY(ParseNumber(text, code, read));
        // Compared with == on purpose: QCOMPARE would accept a neighbouring double, which is the
        // error looked for here.
        QVERIFY2(read == expected, qPrintable(QString::number(read, 'g', 21)));
        // The text is made from the value read and not compared with the input, since it may be
        // grouped differently; what has to hold is that a second pass changes nothing.
        const QString written = FormatNumber(code, false, read);
        double again = 0;
        QVERIFY2(ParseNumber(written, code, again), qPrintable(written));
        QVERIFY2(again == read, qPrintable(written + " -> " + QString::number(again, 'g', 21)));
        QCOMPARE(FormatNumber(code, false, again), written);
    }

    // The figures held to the cent: up to 999 999 999,99 either way, named as the program
    // writes numbers. Every cent up to the bound reads back as typed, and so does the
    // amount of the two largest figures' sums over many rows (worked by hand: 10 000 rows of
    // 999 999 999,99 are 9 999 999 999 900,00).
    void figuresHeldToTheCent_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("held");
        QTest::newRow("the largest") << 999999999.99 << true;
        QTest::newRow("its negative") << -999999999.99 << true;
        // One cent above 999 999 999,99 is exactly 1 000 000 000, the first amount refused.
        // Infinity and NaN have to be refused too, and NaN fails every ordinary comparison, so the
        // test has to be written so that it falls on the refused side.
        QTest::newRow("a cent more") << 1000000000.0 << false;
        QTest::newRow("the order's price") << 99999999999.0 << false;
        QTest::newRow("infinite") << double(INFINITY) << false;
        QTest::newRow("not a number") << double(NAN) << false;
    }
    void figuresHeldToTheCent() {
        QFETCH(double, value);
        QFETCH(bool, held);
        QCOMPARE(FigureHeldToTheCent(value), held);
        // The message writes the limit with the current separator, so it is checked under both
        // settings.
        Settings.BlankThousandsSep = true;
        QCOMPARE(FigureBeyondText(), QStringLiteral("supera 999 999 999,99, il numero più grande accettato"));
        Settings.BlankThousandsSep = false;
        QCOMPARE(FigureBeyondText(), QStringLiteral("supera 999.999.999,99, il numero più grande accettato"));
        double sum = 0;
        // Rounding after each addition keeps the binary error of a single step from piling up over
        // 10 000 rows; the total has to be right to the cent.
        for (int i = 0; i < 10000; ++i) sum = RoundByCode(12, sum + LargestFigure);
        // The points in the expected text come from the setting made just above, before the sum.
        QCOMPARE(FormatNumber(12, false, sum), QStringLiteral("9.999.999.999.900,00"));
        Settings.BlankThousandsSep = true;
    }
};

QUIB_TEST_GUILESS_MAIN(TestRounding)
#include "tst_rounding.moc"
