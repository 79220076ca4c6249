#pragma once
// The date calculator's state without its window: the start date, the amount or end date, the
// result, the two modes (adding to a date, the difference between two dates) and the month
// its calendar shows.
#include <QString>
#include <QStringList>

#include <array>

namespace quib {

enum DateCalculatorMode { DateCalcAdding = 0, DateCalcDifference = 1 };

// The quick amounts, in three columns: "1" ... "30".
QStringList DateCalculatorQuickAmounts();
// The index of the quick amount selected at opening ("6").
inline constexpr int DateCalculatorQuickDefault = 5;

// The day numbers of a month as its calendar shows them: rows Monday (0) to Sunday (6),
// columns the weeks; 0 where there is no day.
using CalendarDays = std::array<std::array<int, 6>, 7>;
// The month filled in; false (days untouched) for a month without weekdays, October 1582.
bool FillCalendarDays(int month, int year, CalendarDays& days);

class DateCalculatorState {
public:
    // Sets up the window's opening: a blank start text means today.
    void open(const QString& startText, bool withResult);

    int mode = DateCalcAdding;
    int unit = 2;  // 0 days, 1 weeks, 2 months
    int quickIndex = DateCalculatorQuickDefault;  // -1: none chosen
    QString startEdit;   // "dalla Data"
    QString amountEdit;  // the amount (adding) or the end date (difference)
    QString resultEdit;  // the result, read-only
    QString todayText;
    // The month and year of the up-downs (month 0 and 13 step into the next years).
    int shownMonth = 0;
    int shownYear = 0;
    CalendarDays days{};
    bool withResult = false;
    bool confirmed = false;
    // In difference mode: the end date was the last field left, so a day picked goes there.
    bool endFieldLastLeft = false;

    // Captions that follow the mode and the unit.
    QString amountLabel() const;
    QString resultLabel() const;
    QString computeCaption() const;
    QString quickCaption() const;
    bool quickAmountsShown() const { return mode == DateCalcAdding; }
    // Only a date can go back into the calling date field: a count of days, weeks or months
    // cannot.
    bool returnEnabled() const { return withResult && mode == DateCalcAdding; }

    // The mode or unit changed; resetAmount starts the amount field again.
    void setUpMode(bool resetAmount);
    void setMode(int newMode);
    void setUnit(int newUnit);
    void chooseQuickAmount(int index);

    // Shows the month of the start date when it changed since last shown. False when that
    // month has no calendar ("Periodo indefinito" shown, the calendar left as it was).
    bool showStartMonth();
    // Shows the month of the up-downs.
    bool showUpDownMonth();
    // An up-down was released: month 0 and 13 step into the year before or after.
    void upDownReleased();
    // "Oggi".
    void backToToday();
    // A day of the month shown picked on the calendar (only 1 to 31 count).
    void pickDay(int day);
    // A field left: its date written again in the program's form; a date that is no real day
    // is said ("Data non valida: 31/02/2027") and stays as typed.
    void startEditLeft();
    void amountEditLeft();
    // Computes the result and shows the month of the start date again; a date that is no
    // real day is said instead, there is no result, and false is returned.
    bool compute();
    // "Calcola e riporta": computes and closes; false when the button is not offered or a
    // date is no real day (the window then stays open).
    bool computeAndReturn();

    // What ShowDateCalculator gives back.
    QString returnText() const;

private:
    QString givenText_;
    QString lastShownText_;
    bool refreshAllowed_ = false;
};

}  // namespace quib
