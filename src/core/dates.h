#pragma once
// Dates: day/month/year triples, packed dates of the record files, typed and shown texts,
// Italian month and weekday names, and the calendar arithmetic of the work schedule and the
// date calculator.
//
// The calendar is Julian before 1582 and Gregorian from 1582 on (leap years, month lengths);
// October 1582 is shown whole, every one of its days with the weekday 7.
#include <QDate>
#include <QLocale>
#include <QString>

#include <functional>

namespace quib {

// Today's date, decoded once at start-up by DecodeToday: the date TodayText shows and the
// default month and year of a typed date.
extern int TodayDay;
extern int TodayMonth;
extern int TodayYear;
// Set by DetectDateOrder: dates are written dd/mm/yyyy and typed dates read day first.
// When clear the locale's short date form is written and typed dates are read year first.
extern bool DayFirstDates;

// Where the system date and the locale come from (tests put their own).
using DateClock = std::function<QDate()>;
void SetDateClock(DateClock clock);
void SetDateLocale(const QLocale& locale);
QLocale DateLocale();
// The system clock and locale back, then DecodeToday and DetectDateOrder.
void ResetDateState();
// The system date now, through the clock.
QDate CurrentDate();

// Start-up: today's date into TodayDay/TodayMonth/TodayYear.
void DecodeToday();
// Start-up: DayFirstDates unless the locale writes 11 June 2022 beginning with "2".
void DetectDateOrder();

struct DateParts {
    int day = 0;
    int month = 0;
    int year = 0;
    bool operator==(const DateParts&) const = default;
};

// --- Conversions and text ------------------------------------------------------------------

// day + 35 x month + 500 x year; 0 means no date.
qint32 PackDate(int day, int month, int year);
DateParts UnpackDate(qint32 packed);  // a negative value counts as 0
// day + 31 x month + 372 x year; 0 when day or month is 0.
int DateSortKey(int day, int month, int year);
// Years as typed: 0-30 -> 2000-2030, 31-99 -> 1931-1999, 100-2899 kept, above -> 2899.
int YearWindow(int year);
// Reads a typed date; never fails (DateToText says whether it is a real date). Weekday
// abbreviations are dropped as whole words, Italian month names become numbers, missing month
// and year default to today's.
DateParts ParseDate(const QString& text);
// A date typed in a date field in place of the date shown: day, month and year parted by any
// other characters ("11/01/2027", "11.1.27") or digits alone ("11012027", "110127"). A part
// left out is the shown date's ("20/3": the shown year); a lone number of one or two digits
// (four for the year) goes where section says (0 day, 1 month, 2 year), four digits elsewhere
// are day and month. Years of one or two digits by YearWindow. False when what was typed is
// no real date (date then unchanged).
bool ReadTypedDate(const QString& typed, const DateParts& shown, int section, DateParts& date);
// dd/mm/yyyy (or the locale's short form); empty when not a valid date.
QString DateToText(int day, int month, int year);
QString DateToText(const DateParts& date);
// 0 for a blank text.
qint32 DateTextToPacked(const QString& text);
// Empty for 0 and below.
QString PackedDateToText(qint32 packed);
QString PackedDateToWeekdayText(qint32 packed);
// Leading letters stripped, read and written again; an impossible date becomes empty.
QString NormalizeDateText(const QString& text);
// For date pickers; 1 January 2001 when not a valid date.
QDate DateToDateTime(int day, int month, int year);
// DateToText, or the text of 1 January 2001 when day and month are both 0.
QString DateToTextOrDefault(int day, int month, int year);
// The date read by ParseDate written yyyy/mm/dd.
QString DateToSortText(const QString& text);
// a/b/c -> c/b/a (two digits each); unchanged when a part is not a whole number.
QString SwapDateText(const QString& text);
// "Sab 11/06/2022"; empty when day and month are both 0.
QString WeekdayDateText(int day, int month, int year);
// "Giu 22".
QString MonthYearText(int month, int year);
QString MonthShortName(int month);                       // "Gen" ... "Dic"; empty outside 1-12
QString MonthName(int month);                            // "Gennaio" ... "Dicembre"; empty outside 1-12
QString WeekdayShortName(int day, int month, int year);  // "Lun" ... "Dom"
QString WeekdayNameOfText(const QString& text);          // "Lunedi" ... "Domenica"
QString WeekdayLabel(int day, int month, int year);      // weekend as "*SABATO*", "*DOMENICA*"
DateParts TodayParts();
// DateToText of the stored today.
QString TodayText();
// "[" + TodayText + "] ".
QString TodayStamp();
// The system date at the moment of the call.
DateParts TodayDMY();
// The system date written by the locale and read back through NormalizeDateText.
QString TodayDateText();
// month + 1, into January of the next year after December.
void NextMonth(int& month, int& year);
// month - 1; January (and 0) give 12; the year is not touched.
int PreviousMonth(int month);
// 1 "Settimane", 2 "Mesi", other "Giorni".
QString PeriodUnitName(int unit);

// --- Calendar facts and arithmetic ---------------------------------------------------------

bool IsLeapYear(int year);
int DaysInMonth(int month, int year);
// 1 Monday to 7 Sunday (Julian calendar before October 1582; 7 in October 1582).
int DayOfWeek(int day, int month, int year);
// Weekday of the 1st: 0 Sunday, 1 Monday to 6 Saturday; 10 for October 1582.
int FirstWeekdayOfMonth(int month, int year);
void NextDay(int& day, int& month, int& year);
void PrevDay(int& day, int& month, int& year);
// Moved by that many calendar days (negative moves back). Takes the same time for any count.
void AddDays(int& day, int& month, int& year, qint64 days);
// A day is not working on Saturday, Sunday and when its "dd/mm" occurs in holidays. A start
// that is not working first moves to the nearest working day in the count's direction.
// Returns the number of calendar days moved.
qint64 AddWorkingDays(int& day, int& month, int& year, qint64 count, const QString& holidays);
// Moved by whole months and round(fraction x 31) days; a day beyond the month's end carries
// into the next month, a day below 1 borrows from the previous one.
void AddMonths(int& day, int& month, int& year, double months);
// Signed calendar days from date 1 to date 2; 0 when either has day or month 0.
qint64 DaysBetween(const DateParts& from, const DateParts& to);
// 12 x (year2 - year1) + (month2 - month1) + (day2 - day1) / 31.
double MonthsBetween(const DateParts& from, const DateParts& to);
// The date text moved by the amount (unit 0 days, 1 weeks, 2 months). An amount that is not
// a number shows ErrorBox "N° di giorni/mesi errato" and gives an empty text.
QString AddToDateText(const QString& dateText, const QString& amountText, int unit);
// The difference from text 1 to text 2 (unit 0 days, 1 weeks, 2 months, 3 years) as text.
QString DateDifferenceText(const QString& text1, const QString& text2, int unit);
// DaysBetween from the triple to the date of the text; error is left as it was.
qint64 DaysFromDateText(int day, int month, int year, bool& error, const QString& text);
// Whole day numbers, as configuration files store dates: days from 30 December 1899
// (1 January 1900 is 2). The date of a number is clamped to the calendar's years.
qint64 WholeDayNumber(const DateParts& date);
DateParts DateOfWholeDayNumber(qint64 number);

}  // namespace quib
