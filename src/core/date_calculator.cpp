/*
 * Keeps the date calculator's fields, mode and calendar month in step, leaving parsing and date
 * arithmetic to the date functions. A session starts with open(), which must set today's text, the
 * mode and the quick amount before the calendar is first filled. Edits then arrive as changes of
 * the public fields, followed by the handlers for a field left, a day picked or an up-down
 * released. compute() rewrites the typed dates, stops at one that is no real day, and otherwise
 * fills resultEdit; computeAndReturn() also sets the flag that returnText() reads.
 */
#include "core/date_calculator.h"

#include "core/dates.h"
#include "core/dialogs.h"
#include "core/rounding.h"
#include "core/text.h"

#include <algorithm>

namespace quib {

namespace {

constexpr int kHighestYear = 2899;  // the highest year a typed date reads as

}  // namespace

QStringList DateCalculatorQuickAmounts() {
    return {QStringLiteral("1"), QStringLiteral("2"),  QStringLiteral("3"),  QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("9"),
            QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("30")};
}

bool FillCalendarDays(int month, int year, CalendarDays& days) {
    const int first = FirstWeekdayOfMonth(month, year);
    // Weekdays run from 0 to 6, so a value of 7 or more marks the month without a calendar.
    // Leaving before the cells are cleared keeps the previous month in place.
    if (first >= 7) {
        ErrorBox(QStringLiteral("Periodo indefinito"));
        return false;
    }
    for (auto& row : days) row.fill(0);
    // i counts the cells from Monday of the first week: Sunday the 1st is the 7th cell.
    int i = first == 0 ? 7 : first;
    const int count = DaysInMonth(month, year);
    for (int day = 1; day <= count; ++day, ++i) {
        // Cells run down the weekdays and then to the next week. In a month starting on Saturday i
        // begins at 6: the 1st goes to row 5, the 2nd (i = 7) to row 6, both in column 0, and the
        // 3rd (i = 8) to row 0 of column 1.
        const int column = (i - 1) / 7;
        const int row = i % 7 == 0 ? 6 : i % 7 - 1;
        if (column < 6) days[std::size_t(row)][std::size_t(column)] = day;
    }
    return true;
}

void DateCalculatorState::open(const QString& startText, bool result) {
    givenText_ = startText;
    withResult = result;
    confirmed = false;
    endFieldLastLeft = false;
    todayText = TodayDateText();
    startEdit = startText.trimmed().isEmpty() ? todayText : startText;
    amountEdit = todayText;
    resultEdit.clear();
    lastShownText_.clear();
    for (auto& row : days) row.fill(0);
    mode = DateCalcAdding;
    unit = 2;
    quickIndex = DateCalculatorQuickDefault;
    setUpMode(true);
    // Both this flag and the cleared lastShownText_ are needed before the call below; otherwise
    // showStartMonth() could return early and leave the cells at 0.
    refreshAllowed_ = true;
    showStartMonth();
}

// The unit goes with whichever field holds a count: the amount when adding ("+ Mesi"), the result
// in a difference ("Mesi").
QString DateCalculatorState::amountLabel() const {
    return mode == DateCalcAdding ? QStringLiteral("+ ") + PeriodUnitName(unit) : QStringLiteral("alla Data");
}

QString DateCalculatorState::resultLabel() const {
    return mode == DateCalcAdding ? QStringLiteral("Data finale") : PeriodUnitName(unit);
}

QString DateCalculatorState::computeCaption() const {
    return mode == DateCalcAdding ? QStringLiteral("Calcola data finale")
                                  : QStringLiteral("Calcola N° ") + PeriodUnitName(unit);
}

QString DateCalculatorState::quickCaption() const {
    return QStringLiteral(" Somma ") + PeriodUnitName(unit) + QLatin1Char(' ');
}

void DateCalculatorState::setUpMode(bool resetAmount) {
    resultEdit.clear();
    if (mode == DateCalcAdding) {
        if (resetAmount) amountEdit = QStringLiteral("0");
        const QStringList amounts = DateCalculatorQuickAmounts();
        // A quick amount in range replaces the field even when resetAmount is false; with
        // quickIndex at -1 the amount stays as it is, or "0" after a reset.
        if (quickIndex >= 0 && quickIndex < amounts.size()) amountEdit = amounts.at(quickIndex);
    } else if (resetAmount) {
        amountEdit = todayText;
    }
}

void DateCalculatorState::setMode(int newMode) {
    mode = newMode == DateCalcDifference ? DateCalcDifference : DateCalcAdding;
    setUpMode(true);
    showStartMonth();
}

void DateCalculatorState::setUnit(int newUnit) {
    unit = std::clamp(newUnit, 0, 2);
    // Passing false keeps the end date in difference mode, while the old result, counted in
    // another unit, is cleared.
    setUpMode(false);
    showStartMonth();
}

void DateCalculatorState::chooseQuickAmount(int index) {
    const QStringList amounts = DateCalculatorQuickAmounts();
    if (index < 0 || index >= amounts.size()) return;
    quickIndex = index;
    amountEdit = amounts.at(index);
}

bool DateCalculatorState::showStartMonth() {
    if (!refreshAllowed_ || startEdit == lastShownText_) return true;
    const DateParts start = ParseDate(startEdit);
    // Remembered before the month is filled, so a start date in October 1582 raises its message
    // once and not at each later call with the same text.
    lastShownText_ = startEdit;
    if (!FillCalendarDays(start.month, start.year, days)) return false;
    shownMonth = start.month;
    shownYear = start.year;
    return true;
}

bool DateCalculatorState::showUpDownMonth() {
    if (!refreshAllowed_) return true;
    return FillCalendarDays(shownMonth, shownYear, days);
}

void DateCalculatorState::upDownReleased() {
    // The year is limited first so that the month steps below start from a valid one: month 0 of
    // 2027 becomes December 2026, and month 13 of 2899 stays at December 2899.
    shownYear = std::clamp(shownYear, 1, kHighestYear);
    if (shownMonth <= 0) {
        if (shownYear > 1) {
            shownMonth = 12;
            --shownYear;
        } else {
            shownMonth = 1;  // nothing before January of year 1
        }
    } else if (shownMonth >= 13) {
        if (shownYear < kHighestYear) {
            shownMonth = 1;
            ++shownYear;
        } else {
            shownMonth = 12;
        }
    }
    showUpDownMonth();
}

void DateCalculatorState::backToToday() {
    startEdit = todayText;
    showStartMonth();
}

void DateCalculatorState::pickDay(int day) {
    if (day < 1 || day > 31) return;
    const QString text = DateToText(day, shownMonth, shownYear);
    if (mode == DateCalcDifference && endFieldLastLeft)
        amountEdit = text;
    else
        startEdit = text;
}

namespace {

// A typed date written again in the program's form. One that is no real day (31/02/2027) is
// said and stays as typed, to be mended: wiping it would lose what was typed without a word.
bool NormalizeTypedDate(QString& text, bool plainParse) {
    // Both ways lead to ParseDate, but NormalizeDateText first drops any letters at the start. A
    // blank text gives an empty result too, which is accepted without a message.
    const QString normal = plainParse ? DateToText(ParseDate(text)) : NormalizeDateText(text);
    if (normal.isEmpty() && !IsBlank(text)) {
        ErrorBox(QStringLiteral("Data non valida: ") + text.trimmed());
        return false;
    }
    text = normal;
    return true;
}

}  // namespace

void DateCalculatorState::startEditLeft() {
    NormalizeTypedDate(startEdit, false);
    endFieldLastLeft = false;
}

void DateCalculatorState::amountEditLeft() {
    if (mode == DateCalcDifference) {
        NormalizeTypedDate(amountEdit, false);
        endFieldLastLeft = true;
    } else {
        amountEdit = NormalizeNumberText(amountEdit, 17, true);
    }
}

bool DateCalculatorState::compute() {
    if (mode == DateCalcAdding) {
        if (!NormalizeTypedDate(startEdit, false)) {
            resultEdit.clear();
            return false;
        }
        resultEdit = AddToDateText(startEdit, amountEdit, unit);
    } else {
        // Each date said once: the second is not looked at while the first is wrong.
        if (!NormalizeTypedDate(startEdit, true) || !NormalizeTypedDate(amountEdit, true)) {
            resultEdit.clear();
            return false;
        }
        resultEdit = DateDifferenceText(startEdit, amountEdit, unit);
    }
    // The start date may just have been rewritten, so its text can differ from the one last shown.
    // The outcome is ignored: a month without a calendar does not undo the result.
    showStartMonth();
    return true;
}

bool DateCalculatorState::computeAndReturn() {
    // A date that is no real day was said by compute(): the window stays open to mend it,
    // and the caller keeps its own date.
    if (!returnEnabled() || !compute()) return false;
    confirmed = true;
    return true;
}

QString DateCalculatorState::returnText() const {
    // Until computeAndReturn() succeeds the caller gets back the exact text it passed to open().
    return withResult && confirmed ? resultEdit : givenText_;
}

}  // namespace quib
