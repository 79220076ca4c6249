/*
 * Reads, writes and calculates dates held as day, month and year numbers, on a calendar with
 * Julian leap years before 1582 and Gregorian ones from then on. Typed text goes through
 * ParseDate, which accepts nearly anything, and DateToText, whose empty result tells that the
 * parts are no real day. Longer moves and differences go through a running day number and back.
 * Today's date, the order of the parts, the clock and the locale are shared state: DecodeToday and
 * DetectDateOrder must run again after the clock or the locale changes.
 */
#include "core/dates.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/rounding.h"
#include "core/settings.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace quib {

// These three hold the day of the last DecodeToday, not the running clock. ParseDate completes a
// typed date from the month and year here, so a change of day is noticed only after another
// DecodeToday.
int TodayDay = QDate::currentDate().day();
int TodayMonth = QDate::currentDate().month();
int TodayYear = QDate::currentDate().year();
// ParseDate and DateToText both follow this flag, so a text written under one setting should be
// read back under the same one.
bool DayFirstDates = true;

namespace {

// An empty clock means the system date, and an empty locale below means the system locale.
DateClock g_clock;
std::optional<QLocale> g_locale;

// Monday comes first in the weekday tables, so the index is DayOfWeek less 1. RemoveWeekdayName
// also searches for these exact spellings, capitals included.
const std::array<const char*, 7> kWeekdayShort = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
const std::array<const char*, 7> kWeekdayNames = {"Lunedi",  "Martedi", "Mercoledi", "Giovedi",
                                                  "Venerdi", "Sabato",  "Domenica"};
const std::array<const char*, 7> kWeekdayLabels = {"Lunedi",  "Martedi",  "Mercoledi", "Giovedi",
                                                   "Venerdi", "*SABATO*", "*DOMENICA*"};
const std::array<const char*, 12> kMonthShort = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                                 "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
const std::array<const char*, 12> kMonthNames = {"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                                 "Maggio",    "Giugno",   "Luglio",   "Agosto",
                                                 "Settembre", "Ottobre",  "Novembre", "Dicembre"};

// The last year the arithmetic reaches; far beyond any real date, well inside int.
constexpr int kMaxYear = 9999999;

// Division rounded down, where C++ rounds towards zero: -1 by 12 gives -1 here and not 0.
// DayOfWeek needs this for months and years below zero.
qint64 FloorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1 January of year 0 to 1 January of year y (y >= 0), with the leap rule of
// IsLeapYear: Julian before 1582, Gregorian from 1582.
qint64 DaysBeforeYear(qint64 y) {
    const qint64 julian = std::min<qint64>(y, 1582);
    // Counts the multiples of 4 from year 0 to the year before: y = 4 gives 1 (year 0), y = 5
    // gives 2 (years 0 and 4).
    qint64 leaps = (julian + 3) / 4;
    if (y > 1582) {
        auto gregorian = [](qint64 n) { return n / 4 - n / 100 + n / 400; };
        // Adds the leap years from 1582 to y - 1. For y = 1601 that is 388 - 383 = 5: 1584, 1588,
        // 1592, 1596 and 1600.
        leaps += gregorian(y - 1) - gregorian(1581);
    }
    return 365 * y + leaps;
}

qint64 DaysBeforeMonth(int month, int year) {
    qint64 days = 0;
    for (int m = 1; m < month; ++m) days += DaysInMonth(m, year);
    return days;
}

// A running day count of the calendar NextDay walks: consecutive days have consecutive
// numbers (no gap in 1582). Day 0 is 1 January of year 0. The day may lie outside its month.
qint64 DayNumber(int day, int month, int year) {
    return DaysBeforeYear(year) + DaysBeforeMonth(month, year) + day - 1;
}

// The inverse of DayNumber; numbers outside the calendar give its first or last day. Number 365
// gives 31 December of year 0, which is a leap year of 366 days.
DateParts FromDayNumber(qint64 n) {
    n = std::clamp<qint64>(n, 0, DayNumber(31, 12, kMaxYear));
    // A first guess from the mean length of a year, which the two loops correct until day n lies
    // inside year y. Starting close keeps them short even for years in the millions.
    qint64 y = std::max<qint64>(0, qint64(double(n) / 365.2425) - 1);
    while (y > 0 && DaysBeforeYear(y) > n) --y;
    while (DaysBeforeYear(y + 1) <= n) ++y;
    qint64 rest = n - DaysBeforeYear(y);
    int m = 1;
    while (m < 12 && rest >= DaysInMonth(m, int(y))) rest -= DaysInMonth(m++, int(y));
    return {int(rest) + 1, m, int(y)};
}

bool ValidMonth(int month) { return month >= 1 && month <= 12; }

// Weekday 1 Monday .. 7 Sunday of a Julian Day Number (day 0 was a Monday).
int WeekdayOfJdn(qint64 jdn) { return int(((jdn % 7) + 7) % 7) + 1; }

int ClampToInt(qint64 v, qint64 lo, qint64 hi) { return int(std::clamp(v, lo, hi)); }

// A part of a typed date: its digits as a number, kept in a sane range.
int PartNumber(const QString& part) {
    qint64 v = 0;
    for (QChar ch : part) {
        v = v * 10 + (ch.unicode() - '0');
        // Stopping here keeps a long run of digits from overflowing. The caller passes digits
        // only, since ParseDate has turned every other character into a separator.
        if (v > 99999) return 99999;
    }
    return int(v);
}

QString StripLeadingLetters(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isLetter()) ++i;
    return text.mid(i);
}

// Letters around a weekday abbreviation make it part of a longer word ("Marzo").
bool IsWordChar(QChar ch) { return ch.isLetter(); }

// Deletes the first weekday abbreviation (in table order) that stands as a word of its own.
QString RemoveWeekdayName(const QString& text) {
    for (const char* abbr : kWeekdayShort) {
        const QString name = QLatin1String(abbr);
        qsizetype from = 0;
        qsizetype pos;
        // A match inside a longer word is passed over and the search goes on one character later:
        // "5 Marzo 2027" keeps its month, while "Mar 05/03/2027" loses the weekday.
        while ((pos = text.indexOf(name, from)) >= 0) {
            const qsizetype end = pos + name.size();
            const bool wordStart = pos == 0 || !IsWordChar(text.at(pos - 1));
            const bool wordEnd = end >= text.size() || !IsWordChar(text.at(end));
            if (wordStart && wordEnd) {
                QString out = text;
                out.remove(pos, name.size());
                return out;
            }
            from = pos + 1;
        }
    }
    return text;
}

// Cuts every character up to and including the space at both ends, so tabs and line ends go too.
QString TrimControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() < 33) ++begin;
    while (end > begin && text.at(end - 1).unicode() < 33) --end;
    return text.mid(begin, end - begin);
}

// Which "dd/mm" occur in a holiday text.
struct HolidayTable {
    std::array<std::array<bool, 32>, 13> day{};
    // The text is searched once for each dd/mm, so the day by day walks only look up a flag:
    // "25/12" in the text sets day[12][25]. The arrays have one extra place so that months and
    // days index them directly.
    explicit HolidayTable(const QString& text) {
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d)
                day[m][d] = text.contains(IntTo2Digits(d) + QLatin1Char('/') + IntTo2Digits(m));
    }
    // Whether some date can ever be a working day: some weekday date not in the text.
    bool anyFreeDay() const {
        // Taken from a leap year so that 29/02 counts as a possible day. AddWorkingDays relies on
        // this answer to avoid searching for a working day that cannot exist.
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= DaysInMonth(m, 2000); ++d)
                if (!day[m][d]) return true;
        return false;
    }
};

bool IsWorkingDay(int d, int m, int y, const HolidayTable& holidays) {
    // Monday to Friday are 1 to 5. DayOfWeek answers 7 for all of October 1582, so that month has
    // no working days.
    return DayOfWeek(d, m, y) < 6 && !holidays.day[m][d];
}

int WorkingDaysInYear(int year, const HolidayTable& holidays) {
    int count = 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1, n = DaysInMonth(m, year); d <= n; ++d)
            if (IsWorkingDay(d, m, year, holidays)) ++count;
    return count;
}

}  // namespace

// --- Clock, locale and start-up --------------------------------------------------------------

void SetDateClock(DateClock clock) { g_clock = std::move(clock); }
void SetDateLocale(const QLocale& locale) { g_locale = locale; }
QLocale DateLocale() { return g_locale ? *g_locale : QLocale::system(); }

// The clock and the locale are dropped first because the two calls below read through them.
void ResetDateState() {
    g_clock = nullptr;
    g_locale.reset();
    DecodeToday();
    DetectDateOrder();
}

QDate CurrentDate() { return g_clock ? g_clock() : QDate::currentDate(); }

void DecodeToday() {
    const QDate today = CurrentDate();
    TodayDay = today.day();
    TodayMonth = today.month();
    TodayYear = today.year();
}

void DetectDateOrder() {
    // The sample day is 11 and its month 6, so a text starting with "2" can only have the year
    // first. Any other order leaves DayFirstDates true.
    const QString text = DateLocale().toString(QDate(2022, 6, 11), QLocale::ShortFormat);
    DayFirstDates = !text.startsWith(QLatin1Char('2'));
}

// --- Conversions and text --------------------------------------------------------------------

qint32 PackDate(int day, int month, int year) {
    // The largest month and day together stay below 500 (35 * 12 + 31 = 451), so the parts do not
    // overlap and later dates give larger numbers. 05/03/2027 packs to 5 + 105 + 1013500 =
    // 1013610. The limits matter for years in the millions, whose product exceeds 32 bits.
    const qint64 v = qint64(day) + 35 * qint64(month) + 500 * qint64(year);
    return qint32(std::clamp<qint64>(v, INT32_MIN, INT32_MAX));
}

DateParts UnpackDate(qint32 packed) {
    // Zero and negative numbers unpack to 0/0/0. For 1013610 the rest is 110, which gives day 5
    // and month 3, and the quotient is 2027.
    const qint32 p = std::max(packed, 0);
    const qint32 rest = p % 500;
    return {rest % 35, rest / 35, p / 500};
}

int DateSortKey(int day, int month, int year) {
    if (day == 0 || month == 0) return 0;
    // Each month takes 31 places and each year 372, so keys of real dates rise in date order:
    // 31/12 of a year is directly followed by 01/01 of the next. The 0 above stands for a missing
    // date.
    return day + 31 * month + 372 * year;
}

// Short years get their century: 30 becomes 2030 and 31 becomes 1931. Years from 100 to 2899 pass
// unchanged, as do negative ones.
int YearWindow(int year) {
    if (year >= 0 && year <= 30) return year + 2000;
    if (year >= 31 && year <= 99) return year + 1900;
    if (year >= 2900) return 2899;
    return year;
}

bool ReadTypedDate(const QString& typed, const DateParts& shown, int section, DateParts& date) {
    // The runs of digits; anything else parts them.
    QStringList parts;
    QString run;
    // The added space closes a run of digits that reaches the end of the text.
    for (const QChar c : typed + QLatin1Char(' ')) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            run += c;
        } else if (!run.isEmpty()) {
            parts << run;
            run.clear();
        }
    }
    // Four digits are taken as the year itself, one or two go through YearWindow, and any other
    // length is refused.
    const auto yearOf = [](const QString& digits, int& year) {
        if (digits.size() != 1 && digits.size() != 2 && digits.size() != 4) return false;
        year = digits.size() == 4 ? digits.toInt() : YearWindow(digits.toInt());
        return true;
    };
    const auto dayMonth = [](const QString& digits, int& value) {
        if (digits.isEmpty() || digits.size() > 2) return false;
        value = digits.toInt();
        return true;
    };
    // Work is done on a copy of the date shown: parts not typed keep its values, and the caller's
    // date changes only when everything is accepted.
    DateParts d = shown;
    bool ok = false;
    if (parts.size() == 3) {
        ok = dayMonth(parts[0], d.day) && dayMonth(parts[1], d.month) && yearOf(parts[2], d.year);
    } else if (parts.size() == 2) {
        ok = dayMonth(parts[0], d.day) && dayMonth(parts[1], d.month);
    } else if (parts.size() == 1) {
        const QString& digits = parts[0];
        // Digits without separators are split by length: "05032027" and "050327" both give
        // 05/03/2027. Four digits mean day and month, except in the year section (2), where they
        // are a year.
        if (digits.size() == 8 || digits.size() == 6) {
            ok = dayMonth(digits.left(2), d.day) && dayMonth(digits.mid(2, 2), d.month) &&
                 yearOf(digits.mid(4), d.year);
        } else if (digits.size() == 4 && section != 2) {
            ok = dayMonth(digits.left(2), d.day) && dayMonth(digits.mid(2), d.month);
        } else if (section == 2) {
            ok = yearOf(digits, d.year);
        } else if (section == 1) {
            ok = dayMonth(digits, d.month);
        } else {
            ok = dayMonth(digits, d.day);
        }
    }
    // The empty text serves as the test for a real day, including parts taken over from the date
    // shown: "29/02" is refused while 2027 is shown.
    if (!ok || d.year < 1 || DateToText(d.day, d.month, d.year).isEmpty()) return false;
    date = d;
    return true;
}

// Gives parts for any text and reports no error, so the result may be no real day; callers find
// out from DateToText. "5 Marzo 2027" becomes "5 03 2027" and then "5/03/2027" before it is split.
DateParts ParseDate(const QString& text) {
    QString t = TrimControls(text);
    const bool wasEmpty = t.isEmpty();
    // The weekday must go before the change to capitals, because its abbreviations are matched
    // with their exact case.
    t = TrimControls(RemoveWeekdayName(t));
    t = codepage::upper(t);
    for (int m = 0; m < 12; ++m) {
        const QString name = codepage::upper(QLatin1String(kMonthNames[m]));
        const qsizetype pos = t.indexOf(name);
        if (pos >= 0) {
            t.replace(pos, name.size(), IntTo2Digits(m + 1));
            break;
        }
    }
    for (QChar& ch : t)
        if (ch.unicode() < '0' || ch.unicode() > '9') ch = QLatin1Char('/');
    const QStringList parts = t.split(QLatin1Char('/'));
    auto part = [&](int i) { return i < parts.size() ? parts.at(i) : QString(); };
    DateParts date;
    date.day = PartNumber(part(0));
    const QString monthPart = part(1);
    const QString yearPart = part(2);
    // A day typed alone is completed with today's month and year. With day 0 the missing parts
    // stay 0, so a blank text is not taken for a date.
    date.month = !monthPart.isEmpty() ? PartNumber(monthPart) : (date.day > 0 ? TodayMonth : 0);
    date.year = !yearPart.isEmpty() ? PartNumber(yearPart) : (date.day > 0 ? TodayYear : 0);
    if (!DayFirstDates && !wasEmpty) std::swap(date.day, date.year);
    // With FourDigitYears "27" becomes 2027; without it the year is cut to its last two digits,
    // 2027 to 27.
    date.year = Settings.FourDigitYears ? YearWindow(date.year) : date.year % 100;
    return date;
}

QString DateToText(int day, int month, int year) {
    // An empty text for parts that are no real day is the validity test of ReadTypedDate and of
    // the date calculator's typed fields.
    if (!ValidMonth(month) || day <= 0 || day > DaysInMonth(month, year)) return QString();
    if (!DayFirstDates) {
        // QDate applies the Gregorian leap rule to early years as well, so 29/02/1500 is real by
        // IsLeapYear but not valid here and is written by the lines below.
        const QDate date(year, month, day);
        // The locale writes only the years a date value holds; others are written year first.
        if (date.isValid() && year >= 1 && year <= 9999)
            return DateLocale().toString(date, QLocale::ShortFormat);
        return IntTo2Digits(year) + QLatin1Char('/') + IntTo2Digits(month) + QLatin1Char('/') +
               IntTo2Digits(day);
    }
    return IntTo2Digits(day) + QLatin1Char('/') + IntTo2Digits(month) + QLatin1Char('/') + IntTo2Digits(year);
}

QString DateToText(const DateParts& date) { return DateToText(date.day, date.month, date.year); }

qint32 DateTextToPacked(const QString& text) {
    // Needed because the parts of a blank text can still carry a year: YearWindow turns year 0
    // into 2000, which would pack to 1000000 and not to 0.
    if (TrimControls(text).isEmpty()) return 0;
    const DateParts d = ParseDate(text);
    return PackDate(d.day, d.month, d.year);
}

QString PackedDateToText(qint32 packed) {
    if (packed <= 0) return QString();
    return DateToText(UnpackDate(packed));
}

QString PackedDateToWeekdayText(qint32 packed) {
    const DateParts d = UnpackDate(packed);
    return WeekdayDateText(d.day, d.month, d.year);
}

// Letters at the start go whatever their case, so "lun 05/03/2027" is read although ParseDate
// alone removes only "Lun". Trimming comes first so that leading blanks do not hide them.
QString NormalizeDateText(const QString& text) {
    return DateToText(ParseDate(StripLeadingLetters(TrimControls(text))));
}

// A day that this calendar or QDate does not have becomes 1 January 2001, so the caller receives a
// valid date in each case.
QDate DateToDateTime(int day, int month, int year) {
    if (ValidMonth(month) && day >= 1 && day <= DaysInMonth(month, year)) {
        const QDate date(year, month, day);
        if (date.isValid()) return date;
    }
    return QDate(2001, 1, 1);
}

QString DateToTextOrDefault(int day, int month, int year) {
    // Only a date with both day and month 0 gets the default; other parts that are no real day
    // still give an empty text.
    if (day == 0 && month == 0) return DateToText(1, 1, 2001);
    return DateToText(day, month, year);
}

// The year comes first whatever DayFirstDates says, so that years of equal length sort as text in
// date order.
QString DateToSortText(const QString& text) {
    const DateParts d = ParseDate(text);
    return IntTo2Digits(d.year) + QLatin1Char('/') + IntTo2Digits(d.month) + QLatin1Char('/') +
           IntTo2Digits(d.day);
}

QString SwapDateText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3) return text;
    std::array<int, 3> v{};
    for (int i = 0; i < 3; ++i) {
        const QString& p = parts.at(i);
        // Nine digits at most keep the conversion to int from overflowing. A text that is not
        // three runs of digits comes back unchanged; whether it is a real date is not checked.
        if (p.isEmpty() || p.size() > 9) return text;
        for (QChar ch : p)
            if (ch.unicode() < '0' || ch.unicode() > '9') return text;
        v[i] = p.toInt();
    }
    return IntTo2Digits(v[2]) + QLatin1Char('/') + IntTo2Digits(v[1]) + QLatin1Char('/') + IntTo2Digits(v[0]);
}

// Written day first whatever DayFirstDates says, and without checking that the day is real; only
// day and month both 0 give an empty text.
QString WeekdayDateText(int day, int month, int year) {
    if (day == 0 && month == 0) return QString();
    return WeekdayShortName(day, month, year) + QLatin1Char(' ') + IntTo2Digits(day) + QLatin1Char('/') +
           IntTo2Digits(month) + QLatin1Char('/') + IntTo2Digits(year);
}

QString MonthYearText(int month, int year) {
    // The second remainder keeps the two digits positive for a negative year: -1 gives 99.
    return MonthShortName(month) + QLatin1Char(' ') + IntTo2Digits(((year % 100) + 100) % 100);
}

QString MonthShortName(int month) {
    return ValidMonth(month) ? QString(QLatin1String(kMonthShort[month - 1])) : QString();
}

QString MonthName(int month) {
    return ValidMonth(month) ? QString(QLatin1String(kMonthNames[month - 1])) : QString();
}

QString WeekdayShortName(int day, int month, int year) {
    // DayOfWeek stays within 1 to 7 for any parts, so the index needs no check.
    return QLatin1String(kWeekdayShort[DayOfWeek(day, month, year) - 1]);
}

QString WeekdayNameOfText(const QString& text) {
    const DateParts d = ParseDate(text);
    return QLatin1String(kWeekdayNames[DayOfWeek(d.day, d.month, d.year) - 1]);
}

QString WeekdayLabel(int day, int month, int year) {
    return QLatin1String(kWeekdayLabels[DayOfWeek(day, month, year) - 1]);
}

DateParts TodayParts() { return {TodayDay, TodayMonth, TodayYear}; }

QString TodayText() { return DateToText(TodayDay, TodayMonth, TodayYear); }

QString TodayStamp() { return QLatin1Char('[') + TodayText() + QStringLiteral("] "); }

DateParts TodayDMY() {
    const QDate today = CurrentDate();
    return {today.day(), today.month(), today.year()};
}

QString TodayDateText() {
    // Reads the clock directly, unlike TodayText, which uses the stored day. Passing the locale's
    // text through NormalizeDateText brings it into the form the typed dates get.
    return NormalizeDateText(DateLocale().toString(CurrentDate(), QLocale::ShortFormat));
}

void NextMonth(int& month, int& year) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

int PreviousMonth(int month) { return month <= 1 ? 12 : month - 1; }

QString PeriodUnitName(int unit) {
    if (unit == 1) return QStringLiteral("Settimane");
    if (unit == 2) return QStringLiteral("Mesi");
    return QStringLiteral("Giorni");
}

// --- Calendar facts and arithmetic -----------------------------------------------------------

bool IsLeapYear(int year) {
    // Adding 4 makes the remainder usable for negative years. By this rule 1500 is a leap year,
    // while 1700, under the rule below, is not.
    if (year < 1582) return ((year % 4) + 4) % 4 == 0;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    // Numbers outside 1 to 12 also end here, so callers that need a real month test it first.
    // October 1582 counts its full 31 days.
    default: return 31;
    }
}

int DayOfWeek(int day, int month, int year) {
    // Any month number is brought into 1-12 with its years.
    const qint64 months = qint64(year) * 12 + (month - 1);
    const qint64 y = FloorDiv(months, 12);
    const int m = int(months - y * 12) + 1;
    // The whole of October 1582 gets 7, because the change of calendar leaves it without one run
    // of weekdays.
    if (y == 1582 && m == 10) return 7;
    // The year is counted from March (a is 1 for January and February), so the leap day falls at
    // its end and (153 * mm + 2) / 5 gives the days before the month: 31 for April, where mm is 1.
    const qint64 a = (14 - m) / 12;
    const qint64 yy = y + 4800 - a;
    const qint64 mm = m + 12 * a - 3;
    const qint64 base = day + (153 * mm + 2) / 5 + 365 * yy + FloorDiv(yy, 4);
    const bool julian = y < 1582 || (y == 1582 && m < 10);
    // For 11/06/2022 base is 2491838 and the number 2491838 - 68 + 17 - 32045 = 2459742, whose
    // remainder by 7 is 5: weekday 6, Saturday.
    const qint64 jdn = julian ? base - 32083 : base - FloorDiv(yy, 100) + FloorDiv(yy, 400) - 32045;
    return WeekdayOfJdn(jdn);
}

int FirstWeekdayOfMonth(int month, int year) {
    // 10 lies outside the 0 (Sunday) to 6 (Saturday) of other months, and FillCalendarDays refuses
    // it. Without this line the month would seem to start on a Sunday.
    if (year == 1582 && month == 10) return 10;
    return DayOfWeek(1, month, year) % 7;
}

void NextDay(int& day, int& month, int& year) {
    if (day >= DaysInMonth(month, year)) {
        day = 1;
        NextMonth(month, year);
    } else {
        ++day;
    }
}

void PrevDay(int& day, int& month, int& year) {
    if (day <= 1) {
        if (--month < 1) {
            month = 12;
            // The year does not go below 0. AddWorkingDays stops at 1 January of year 0 before it
            // would step back from there.
            if (year > 0) --year;
        }
        day = DaysInMonth(month, year);
    } else {
        --day;
    }
}

void AddDays(int& day, int& month, int& year, qint64 days) {
    if (!ValidMonth(month) || year < 0 || days == 0) return;
    // A day beyond its month's end counts from the month's last day going forward, as the
    // walk day by day does; a day 0 is the day before the 1st.
    const int dim = DaysInMonth(month, year);
    // 31/02/2027 plus 1 day is therefore 01/03/2027. Going back, the extra days are kept and run
    // into the next month: the same date less 1 day is 02/03/2027.
    const int from = days > 0 ? std::clamp(day, 0, dim) : std::max(day, 1);
    const qint64 limit = DayNumber(31, 12, kMaxYear);
    // The limit keeps the sum from overflowing and still lets a move cross the whole calendar;
    // FromDayNumber then cuts the result to its ends.
    const qint64 moved = std::clamp<qint64>(days, -limit - 400, limit + 400);
    const DateParts d = FromDayNumber(DayNumber(from, month, year) + moved);
    day = d.day;
    month = d.month;
    year = d.year;
}

// Moves the date by working days and returns how many calendar days it moved, without sign. From
// Saturday 11/06/2022 with count 1 and no holidays the start first shifts to Monday, then Tuesday
// 14/06 is counted, and 3 is returned. A count of 0 still moves a day off forward to a working
// one.
qint64 AddWorkingDays(int& day, int& month, int& year, qint64 count, const QString& holidayText) {
    if (!ValidMonth(month) || year < 0 || year > kMaxYear || day < 1 || day > DaysInMonth(month, year))
        return 0;
    const HolidayTable holidays(TrimControls(holidayText));
    if (!holidays.anyFreeDay()) return 0;  // no day could ever be a working one
    const qint64 start = DayNumber(day, month, year);
    const bool forward = count >= 0;
    int d = day;
    int m = month;
    int y = year;
    bool stopped = false;  // the calendar's first or last day was reached
    auto step = [&]() {
        if (forward) {
            if (y >= kMaxYear && m == 12 && d == 31) return false;
            NextDay(d, m, y);
        } else {
            if (y == 0 && m == 1 && d == 1) return false;
            PrevDay(d, m, y);
        }
        return true;
    };
    while (!IsWorkingDay(d, m, y, holidays))
        if (!step()) {
            stopped = true;
            break;
        }

    // 400 Gregorian years repeat every weekday and every dd/mm: their working days are the
    // same whatever the block, which lets long moves jump whole blocks and years.
    constexpr int kBlockStart = 1600;
    std::optional<qint64> blockDays;
    auto blockCount = [&]() {
        if (!blockDays) {
            qint64 sum = 0;
            for (int yr = kBlockStart; yr < kBlockStart + 400; ++yr) sum += WorkingDaysInYear(yr, holidays);
            blockDays = sum;
        }
        return *blockDays;
    };

    qint64 remaining = forward ? count : -count;
    while (remaining > 0 && !stopped) {
        // Whole years (and 400-year blocks) only for a move beyond the next year: a shorter
        // one never pays for counting a block.
        if (forward && m == 12 && d == 31 && y + 1 < kMaxYear && remaining > WorkingDaysInYear(y + 1, holidays)) {
            // Every year of the block must be from 1600 on, because earlier ones may follow the
            // Julian rule and have other weekdays.
            if (y + 1 >= kBlockStart && remaining > blockCount() && blockCount() > 0) {
                // Taking 1 from remaining leaves at least one working day to walk: with exactly
                // two blocks left only one is jumped. Without it the move could end on 31 December
                // even when that is a day off.
                const qint64 blocks =
                    std::min<qint64>((remaining - 1) / blockCount(), (kMaxYear - 1 - y) / 400);
                y += int(blocks * 400);
                remaining -= blocks * blockCount();
            }
            while (y + 1 < kMaxYear) {
                const int w = WorkingDaysInYear(y + 1, holidays);
                // The target lies inside the coming year, so the walk by single days takes over
                // from 31 December.
                if (remaining <= w) break;
                remaining -= w;
                ++y;
            }
        } else if (!forward && m == 1 && d == 1 && y - 1 >= 0 && remaining > WorkingDaysInYear(y - 1, holidays)) {
            // The mirror of the forward jump, standing on 1 January: the years passed are y - 400
            // to y - 1, and all must be from 1600 on.
            if (y - 400 >= kBlockStart && remaining > blockCount() && blockCount() > 0) {
                const qint64 blocks =
                    std::min<qint64>((remaining - 1) / blockCount(), (y - kBlockStart) / 400);
                y -= int(blocks * 400);
                remaining -= blocks * blockCount();
            }
            while (y - 1 >= 0) {
                const int w = WorkingDaysInYear(y - 1, holidays);
                if (remaining <= w) break;
                remaining -= w;
                --y;
            }
        }
        // At the calendar's first or last day the move ends there, even with working days still to
        // count.
        if (!step()) break;
        if (IsWorkingDay(d, m, y, holidays)) --remaining;
    }
    day = d;
    month = m;
    year = y;
    const qint64 moved = DayNumber(d, m, y) - start;
    return moved < 0 ? -moved : moved;
}

void AddMonths(int& day, int& month, int& year, double months) {
    if (!std::isfinite(months) || !ValidMonth(month) || day < 1 || year < 0) return;
    // Truncation splits -1.5 into -1 whole month and -0.5, so both parts move the same way. The
    // limits come first so that the conversion to an integer below is defined.
    const double whole = std::trunc(std::clamp(months, -1e8, 1e8));
    const double fraction = std::clamp(months, -1e8, 1e8) - whole;
    qint64 index = qint64(year) * 12 + (month - 1) + qint64(whole);
    index = std::clamp<qint64>(index, 0, qint64(kMaxYear) * 12 + 11);
    int y = int(index / 12);
    int m = int(index % 12) + 1;
    // Backwards, whole months land in the target month (31/03 less one month is 29/02, not
    // 02/03): the day is cut to its last; the fraction then moves the days back from there.
    const int base = months < 0 ? std::min(day, DaysInMonth(m, y)) : day;
    // A fraction is taken of a 31-day month, so half a month is 16 days: 31/03/2027 less 1.5
    // months is cut to 28/02 and ends on 12/02/2027. Forward the day is not cut, and the loop
    // below carries it over: 31/01/2027 plus 1 month is 03/03/2027.
    int d = base + int(std::nearbyint(fraction * 31));
    while (d > DaysInMonth(m, y)) {
        if (y >= kMaxYear && m == 12) {
            d = 31;
            break;
        }
        d -= DaysInMonth(m, y);
        NextMonth(m, y);
    }
    // Days below 1 are borrowed from the month before: 05/03/2027 less half a month gives -11, and
    // February's 28 days make it 17/02/2027.
    while (d < 1) {
        if (y == 0 && m == 1) {
            d = 1;
            break;
        }
        if (--m < 1) {
            m = 12;
            --y;
        }
        d += DaysInMonth(m, y);
    }
    day = d;
    month = m;
    year = y;
}

qint64 WholeDayNumber(const DateParts& date) {
    // Day 0 is 30/12/1899, so 01/01/1900 is 2 and earlier dates are negative. DateOfWholeDayNumber
    // adds the same offset back.
    return DayNumber(date.day, date.month, ClampToInt(date.year, 0, kMaxYear)) - DayNumber(30, 12, 1899);
}

DateParts DateOfWholeDayNumber(qint64 number) { return FromDayNumber(number + DayNumber(30, 12, 1899)); }

qint64 DaysBetween(const DateParts& from, const DateParts& to) {
    // A key of 0 means day or month is missing, and the distance is then 0 instead of a count from
    // the start of the calendar. Otherwise the result is negative when the second date is the
    // earlier one.
    if (DateSortKey(from.day, from.month, from.year) == 0 || DateSortKey(to.day, to.month, to.year) == 0)
        return 0;
    if (!ValidMonth(from.month) || !ValidMonth(to.month)) return 0;
    const auto number = [](const DateParts& d) {
        return DayNumber(d.day, d.month, ClampToInt(d.year, 0, kMaxYear));
    };
    return number(to) - number(from);
}

double MonthsBetween(const DateParts& from, const DateParts& to) {
    // Days count as 31sts of a month whatever the month's length: from 15/01/2027 to 01/03/2027 is
    // 2 - 14/31, about 1.55.
    return 12.0 * (to.year - from.year) + (to.month - from.month) + (to.day - from.day) / 31.0;
}

QString AddToDateText(const QString& dateText, const QString& amountText, int unit) {
    DateParts d = ParseDate(dateText);
    double amount = 0;
    if (!ParseNumber(amountText, 10, amount) || !std::isfinite(amount)) {
        ErrorBox(QStringLiteral("N° di giorni/mesi errato"));
        return QString();
    }
    // More days than the whole calendar holds, yet small enough for the conversion to qint64.
    // Weeks are turned into days before rounding, so a fraction of a week still counts.
    constexpr double kMaxDays = 1e10;
    if (unit == 1)
        AddDays(d.day, d.month, d.year, qint64(std::nearbyint(std::clamp(amount * 7, -kMaxDays, kMaxDays))));
    else if (unit == 2)
        AddMonths(d.day, d.month, d.year, amount);
    else
        AddDays(d.day, d.month, d.year, qint64(std::nearbyint(std::clamp(amount, -kMaxDays, kMaxDays))));
    return DateToText(d);
}

QString DateDifferenceText(const QString& text1, const QString& text2, int unit) {
    const DateParts a = ParseDate(text1);
    const DateParts b = ParseDate(text2);
    // The sign follows the order of the texts, positive when the second date is later. Unit 3
    // gives years as twelfths of the month count; the calculator itself sets only 0 to 2.
    switch (unit) {
    case 1: return FormatNumber(12, false, double(DaysBetween(a, b)) / 7.0);
    case 2: return FormatNumber(12, false, MonthsBetween(a, b));
    case 3: return FormatNumber(12, false, MonthsBetween(a, b) / 12.0);
    default: return FormatNumber(1, false, double(DaysBetween(a, b)));
    }
}

qint64 DaysFromDateText(int day, int month, int year, bool& error, const QString& text) {
    (void)error;  // every text reads as a date
    return DaysBetween({day, month, year}, ParseDate(text));
}

}  // namespace quib
