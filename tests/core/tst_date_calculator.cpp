/*
 * Checks date arithmetic, the calculator's month calendar, its window, and the date field used in
 * other windows. DateCalculatorState holds the logic and is tested without widgets: open sets it
 * up, setMode and setUnit choose the sum, compute fills resultEdit and returnText gives what goes
 * back to the caller. TFormCalcDate and DateField are then driven by clicks and keys to show that
 * they follow the same rules. The tests share one fixed "today" and a fresh program folder, and
 * ScriptedDialogs records what would have been said to the user.
 */
#include "core/date_calculator.h"
#include "core/dates.h"
#include "core/ui/date_calculator_window.h"
#include "core/ui/date_field.h"
#include "support/date_field_driving.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// The calendar's cells as text, row by row (Monday first), "." for an empty cell.
QStringList CalendarRows(const CalendarDays& days) {
    QStringList rows;
    for (const auto& row : days) {
        QStringList cells;
        // 0 marks a cell without a day, in front of the first or after the last of the month.
        for (int day : row) cells << (day ? QString::number(day) : QStringLiteral("."));
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// A click on a radio button's own caption (its widget may be wider than what takes clicks).
void ClickRadio(QRadioButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

}  // namespace

class TestDateCalculator : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder_;  // the window's ".pos" file goes there

private slots:
    void init() {
        ResetProgramState();
        // Made anew for every test and data row, so a window position saved by one is not found by
        // the next.
        folder_ = std::make_unique<TempProgramFolder>();
        // The texts compared below depend on this locale: day before month, a comma in "8,57",
        // "Dicembre" and "Lun".
        SetDateLocale(QLocale(QLocale::Italian, QLocale::Italy));
        // Pins today to 16 March 2024. It is set before DecodeToday is called, and the tests
        // expect this date wherever today is filled in.
        SetDateClock([] { return QDate(2024, 3, 16); });
        DecodeToday();
        DetectDateOrder();
    }
    void cleanup() {
        ResetDateState();
        folder_.reset();
    }

    void opensOnToday() {
        ScriptedDialogs dialogs;
        DateCalculatorState s;
        s.open(QString(), false);
        // An empty start text opens on today's date; the amount starts at 6 and the unit at
        // months.
        QCOMPARE(s.startEdit, QStringLiteral("16/03/2024"));
        QCOMPARE(s.amountEdit, QStringLiteral("6"));
        QCOMPARE(s.mode, int(DateCalcAdding));
        QCOMPARE(s.shownMonth, 3);
        QCOMPARE(s.shownYear, 2024);
        QCOMPARE(s.amountLabel(), QStringLiteral("+ Mesi"));
        QCOMPARE(s.resultLabel(), QStringLiteral("Data finale"));
        QCOMPARE(s.computeCaption(), QStringLiteral("Calcola data finale"));
        QCOMPARE(s.quickCaption(), QStringLiteral(" Somma Mesi "));
        // Nothing was returned, so this is the text the calculator was opened with, here an empty
        // one.
        QCOMPARE(s.returnText(), QString());
    }

    void compute_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("result");
        // The day number is kept and runs over: 31 February 2023 is three days past the 28th, so 3
        // March. It is not cut back to the end of the month.
        QTest::newRow("1 month from 31 January") << 0 << 2 << "31/01/2023" << "1" << "03/03/2023";
        QTest::newRow("6 months") << 0 << 2 << "15/01/2023" << "6" << "15/07/2023";
        // 1,5 weeks are 10.5 days, which count as 10.
        QTest::newRow("1,5 weeks: 10 days") << 0 << 1 << "31/01/2023" << "1,5" << "10/02/2023";
        QTest::newRow("2 weeks") << 0 << 1 << "31/01/2023" << "2" << "14/02/2023";
        // 2024 is a leap year: 29 February is 29 days after 31 January, so day 30 is 1 March.
        QTest::newRow("30 days over February") << 0 << 0 << "31/01/2024" << "30" << "01/03/2024";
        QTest::newRow("minus 1 day") << 0 << 0 << "01/01/2024" << "-1" << "31/12/2023";
        // In mode 1 the amount column holds the end date, not a number. January's 31 and
        // February's 29 days make 60, and 60 / 7 gives the 8,57 weeks of the next row.
        QTest::newRow("days between") << 1 << 0 << "01/01/2024" << "01/03/2024" << "60";
        QTest::newRow("weeks between") << 1 << 1 << "01/01/2024" << "01/03/2024" << "8,57";
        QTest::newRow("months between") << 1 << 2 << "01/01/2024" << "01/03/2024" << "2,00";
        // An end date before the start gives a negative count, not an error.
        QTest::newRow("backwards") << 1 << 0 << "01/03/2024" << "01/01/2024" << "-60";
    }
    void compute() {
        QFETCH(int, mode);
        QFETCH(int, unit);
        QFETCH(QString, start);
        QFETCH(QString, amount);
        QFETCH(QString, result);
        ScriptedDialogs dialogs;
        DateCalculatorState s;
        s.open(start, true);
        // Mode and unit come before the amount, because setMode puts its own default into
        // amountEdit and would overwrite the row's value.
        s.setMode(mode);
        s.setUnit(unit);
        s.amountEdit = amount;
        s.compute();
        QCOMPARE(s.resultEdit, result);
        QVERIFY(dialogs.shown.isEmpty());
        // Only a date goes back into the calling field.
        QCOMPARE(s.returnEnabled(), mode == DateCalcAdding);
        // In difference mode the result is a number, so computeAndReturn refuses and the caller
        // gets its own start text back.
        QCOMPARE(s.computeAndReturn(), mode == DateCalcAdding);
        QCOMPARE(s.returnText(), mode == DateCalcAdding ? result : start);
    }

    void differenceModeCaptions() {
        ScriptedDialogs dialogs;
        DateCalculatorState s;
        s.open(QStringLiteral("01/01/2024"), true);
        s.setMode(DateCalcDifference);
        // Changing the mode replaces the amount, since a count makes no sense as a date: today for
        // a difference, 6 for adding.
        QCOMPARE(s.amountEdit, QStringLiteral("16/03/2024"));  // today
        QCOMPARE(s.amountLabel(), QStringLiteral("alla Data"));
        QCOMPARE(s.resultLabel(), QStringLiteral("Mesi"));
        QCOMPARE(s.computeCaption(), QStringLiteral("Calcola N° Mesi"));
        QVERIFY(!s.quickAmountsShown());
        s.setUnit(1);
        QCOMPARE(s.computeCaption(), QStringLiteral("Calcola N° Settimane"));
        QCOMPARE(s.amountEdit, QStringLiteral("16/03/2024"));  // a unit keeps the amount
        s.setMode(DateCalcAdding);
        QCOMPARE(s.amountEdit, QStringLiteral("6"));
        // The argument is the choice's position, not the amount: position 11 stands for 30.
        s.chooseQuickAmount(11);
        QCOMPARE(s.amountEdit, QStringLiteral("30"));
    }

    void upDownWraps_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("shownMonth");
        QTest::addColumn<int>("shownYear");
        QTest::newRow("below January") << 0 << 2024 << 12 << 2023;
        QTest::newRow("above December") << 13 << 2023 << 1 << 2024;
        QTest::newRow("plain step") << 5 << 2024 << 5 << 2024;
        // The years run from 1 to 2899. At either end a step that would leave the range is held at
        // the nearest month instead of wrapping.
        QTest::newRow("before year 1") << 0 << 1 << 1 << 1;
        QTest::newRow("after the last year") << 13 << 2899 << 12 << 2899;
    }
    void upDownWraps() {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, shownMonth);
        QFETCH(int, shownYear);
        ScriptedDialogs dialogs;
        DateCalculatorState s;
        s.open(QStringLiteral("10/03/2024"), false);
        // Sets the raw values an up-down leaves behind, 0 or 13 included; upDownReleased then
        // turns them into a real month and year.
        s.shownMonth = month;
        s.shownYear = year;
        s.upDownReleased();
        QCOMPARE(s.shownMonth, shownMonth);
        QCOMPARE(s.shownYear, shownYear);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void calendars_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("rows");
        // 1 December 2024 is a Sunday: 31 days over six weeks.
        QTest::newRow("December 2024") << 12 << 2024
                                        << QStringList{". 2 9 16 23 30", ". 3 10 17 24 31", ". 4 11 18 25 .",
                                                       ". 5 12 19 26 .", ". 6 13 20 27 .", ". 7 14 21 28 .",
                                                       "1 8 15 22 29 ."};
        // 1 February 2021 is a Monday: 28 days in exactly four weeks.
        QTest::newRow("February 2021") << 2 << 2021
                                        << QStringList{"1 8 15 22 . .", "2 9 16 23 . .", "3 10 17 24 . .",
                                                       "4 11 18 25 . .", "5 12 19 26 . .", "6 13 20 27 . .",
                                                       "7 14 21 28 . ."};
    }
    // Rows are weekdays and columns are weeks, so a month is read downwards. December 2024 has six
    // empty cells before its 31 days, 37 in all, and needs the sixth column; February 2021 leaves
    // two columns empty.
    void calendars() {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QStringList, rows);
        CalendarDays days{};
        QVERIFY(FillCalendarDays(month, year, days));
        QCOMPARE(CalendarRows(days), rows);
    }

    void october1582HasNoCalendar() {
        ScriptedDialogs dialogs;
        DateCalculatorState s;
        s.open(QStringLiteral("10/03/2024"), false);
        // A copy to compare with: a refused month must leave the calendar shown before untouched.
        const CalendarDays before = s.days;
        s.startEdit = QStringLiteral("15/10/1582");
        // October 1582 is the month in which the Gregorian calendar skipped ten days, so it has no
        // regular grid. The shown month stays at 3 as well.
        QVERIFY(!s.showStartMonth());
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Periodo indefinito")});
        QCOMPARE(s.days, before);
        QCOMPARE(s.shownMonth, 3);
        // The up-downs reach it too.
        s.shownMonth = 10;
        s.shownYear = 1582;
        QVERIFY(!s.showUpDownMonth());
        QCOMPARE(s.days, before);
    }

    void pickedDayGoesToTheLastField() {
        ScriptedDialogs dialogs;
        DateCalculatorState s;
        s.open(QStringLiteral("10/03/2024"), false);
        // No field has been left yet, so the day goes to the start date, in the month and year on
        // show.
        s.pickDay(5);
        QCOMPARE(s.startEdit, QStringLiteral("05/03/2024"));
        s.setMode(DateCalcDifference);
        // Leaving a field makes it the target of the next picked day. In difference mode the
        // amount is a date and can take one.
        s.amountEditLeft();
        s.shownMonth = 4;
        s.upDownReleased();
        s.pickDay(20);
        QCOMPARE(s.amountEdit, QStringLiteral("20/04/2024"));
        s.startEditLeft();
        // A number outside the month is ignored, so the start date still waits for the next pick.
        s.pickDay(32);  // not a day
        s.pickDay(1);
        // April, not March: the day is joined to the month on show, which is still the one set by
        // the up-down, not to the month in the field.
        QCOMPARE(s.startEdit, QStringLiteral("01/04/2024"));
        s.backToToday();
        QCOMPARE(s.startEdit, QStringLiteral("16/03/2024"));
        QCOMPARE(s.shownMonth, 3);
    }

    // --- The window -----------------------------------------------------------------------

    void windowShowsTheState() {
        ScriptedDialogs dialogs;
        RecordedHelpPages help;
        TFormCalcDate form(QStringLiteral("01/12/2024"), true);
        form.show();
        QCOMPARE(form.Panel1->text(), QStringLiteral("Dicembre"));
        QCOMPARE(form.Panel2->text(), QStringLiteral("2024"));
        QCOMPARE(form.StringGrid1->item(0, 0)->text(), QStringLiteral("Lun"));
        QCOMPARE(form.StringGrid1->item(6, 0)->text(), QStringLiteral("Dom"));
        // Column 0 holds the weekday names, so the first week is column 1. The 1st is a Sunday and
        // sits in row 6; the 31st is a Tuesday in the sixth week.
        QCOMPARE(form.StringGrid1->item(6, 1)->text(), QStringLiteral("1"));
        QCOMPARE(form.StringGrid1->item(1, 6)->text(), QStringLiteral("31"));
        QCOMPARE(form.StringGrid1->item(6, 1)->background().color(), QColor(255, 196, 196));
        QCOMPARE(form.StringGrid1->item(6, 1)->foreground().color(), QColor(255, 0, 0));
        // The 1st is a Sunday, so this Saturday cell is empty: the colours go with the row, not
        // with the day in it.
        QCOMPARE(form.StringGrid1->item(5, 1)->foreground().color(), QColor(128, 0, 0));
        QCOMPARE(form.StringGrid1->item(0, 1)->background().color(), QColor(Qt::white));
        QCOMPARE(form.Edit2->text(), QStringLiteral("6"));
        QVERIFY(form.RadioGroup3->isVisible());
        QCOMPARE(form.RadioGroup3->title(), QStringLiteral(" Somma Mesi "));
        QVERIFY(form.BitBtn2->isVisible());
        QVERIFY(form.BitBtn2->isEnabled());

        QTest::mouseClick(form.Button1n, Qt::LeftButton);
        // The amount is still 6 months, counted from 1 December 2024.
        QCOMPARE(form.Edit3->text(), QStringLiteral("01/06/2025"));

        // The up-down below January.
        form.UpDown2->setValue(12);
        // Eleven steps lead from 12 to January, taken one by one as a user would click them. The
        // twelfth goes below January and must also lower the year.
        form.UpDown2->stepDown();
        form.UpDown2->stepDown();
        form.UpDown2->stepDown();
        form.UpDown2->stepDown();
        form.UpDown2->stepDown();
        form.UpDown2->stepDown();
        form.UpDown2->stepDown();
        form.UpDown2->stepDown();
        form.UpDown2->stepDown();
        form.UpDown2->stepDown();
        form.UpDown2->stepDown();
        QCOMPARE(form.Panel1->text(), QStringLiteral("Gennaio"));
        form.UpDown2->stepDown();
        QCOMPARE(form.Panel1->text(), QStringLiteral("Dicembre"));
        QCOMPARE(form.Panel2->text(), QStringLiteral("2023"));
        // The year's own up-down has to follow, or its next step would start from the old year.
        QCOMPARE(form.UpDown1->value(), 2023);

        // Difference mode: no date to hand back.
        ClickRadio(form.ModeButtons[1]);
        QVERIFY(!form.RadioGroup3->isVisible());
        QCOMPARE(form.Label2->text(), QStringLiteral("alla Data"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("16/03/2024"));
        QVERIFY(form.BitBtn2->isVisible());
        // Opened with a result wanted, the button stays in view but is disabled: a difference is
        // no date to hand back.
        QVERIFY(!form.BitBtn2->isEnabled());
        ClickRadio(form.UnitButtons[0]);
        QCOMPARE(form.Button1n->text(), QStringLiteral("Calcola N° Giorni"));
        QTest::mouseClick(form.Edit3, Qt::LeftButton);  // a click on the result computes
        // From 1 December 2024 back to 16 March 2024 are 260 days.
        QCOMPARE(form.Edit3->text(), QStringLiteral("-260"));

        QTest::mouseClick(form.BitBtn2n, Qt::LeftButton);
        // The help page is recorded by RecordedHelpPages and compared by its relative name.
        QCOMPARE(help.pages, QStringList{QStringLiteral("utilita/calcola_date.html")});
        QTest::mouseClick(form.BitBtn1n, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        // Although results were computed, closing gives back the date the window was opened with.
        QCOMPARE(form.returnText(), QStringLiteral("01/12/2024"));  // closed, not returned
    }

    // A date that is no real day, typed into the window and left (Tab), or computed: it is said
    // and stays as typed, to be mended; there is no result. A real one is written again.
    void impossibleDateIsSaid_data() {
        QTest::addColumn<bool>("difference");
        QTest::addColumn<bool>("endField");
        QTest::newRow("start date, adding") << false << false;
        QTest::newRow("start date, difference") << true << false;
        QTest::newRow("end date, difference") << true << true;
    }
    void impossibleDateIsSaid() {
        QFETCH(bool, difference);
        QFETCH(bool, endField);
        ScriptedDialogs dialogs;
        TFormCalcDate form(QStringLiteral("01/12/2024"), true);
        form.show();
        form.activateWindow();
        // Leaving a field by Tab needs real keyboard focus, which a window has only once it is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        if (difference) ClickRadio(form.ModeButtons[1]);
        QLineEdit* edit = endField ? form.Edit2 : form.Edit1;
        edit->setFocus();
        // Selected first, so that the typed keys replace the old date instead of being added to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("31/02/2027"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("Data non valida: 31/02/2027"))});
        QCOMPARE(edit->text(), QStringLiteral("31/02/2027"));
        QTest::mouseClick(form.Button1n, Qt::LeftButton);
        // Computing checks the date again and gives a second message; the text is still not
        // corrected or emptied.
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(edit->text(), QStringLiteral("31/02/2027"));
        QCOMPARE(form.Edit3->text(), QString());
        // "Calcola e riporta" (adding only) says it again and stays open: the caller keeps its
        // own date.
        if (!difference) {
            QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
            QCOMPARE(dialogs.messages().size(), 3);
            QVERIFY(form.isVisible());
            // Rejected is also the result a dialog starts with, so together with the visible
            // window it shows that nothing was accepted.
            QCOMPARE(form.result(), int(QDialog::Rejected));
            QCOMPARE(form.Edit3->text(), QString());
            // Clearing here is why the adding rows expect 0 messages at the end, while the
            // difference row keeps its 2.
            dialogs.clear();
        }
        // Mended, it computes.
        edit->setFocus();
        edit->selectAll();
        // Dots and a two-digit year are accepted; the field is rewritten in full as 28/02/2027.
        QTest::keyClicks(edit, QStringLiteral("28.2.27"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), QStringLiteral("28/02/2027"));
        QTest::mouseClick(form.Button1n, Qt::LeftButton);
        QCOMPARE(dialogs.messages().size(), difference ? 2 : 0);
        QVERIFY(!form.Edit3->text().isEmpty());
    }

    // --- The date field of every window -----------------------------------------------------

    // A date typed over 14/12/2026 replaces it whole, however the field was entered and left;
    // a lone number goes to the part the cursor is in; what is no date is said and the date
    // stays.
    void dateFieldTakesADateTypedWhole_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");  // left with Enter, else Tab
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // Three ways into the field times three typed dates make nine rows. How the field was
        // entered must not change what a whole date does.
        for (DateFieldEntry entry : {DateFieldEntry::SelectAll, DateFieldEntry::Click, DateFieldEntry::TabIn}) {
            const int e = int(entry);
            const char* name = DateFieldEntryName(entry);
            QTest::addRow("%s, 11/01/2027", name) << e << "11/01/2027" << false << "11/01/2027" << "";
            // Eight digits without separators are read as day, month and year.
            QTest::addRow("%s, 11012027, Enter", name) << e << "11012027" << true << "11/01/2027" << "";
            QTest::addRow("%s, 31/02/2027", name)
                << e << "31/02/2027" << false << "14/12/2026" << "Data non valida: 31/02/2027";
        }
        QTest::newRow("click, a day alone") << int(DateFieldEntry::Click) << "3" << false << "03/12/2026" << "";
        // Four keys and four backspaces leave nothing typed, so the old date stays and no message
        // is due.
        QTest::newRow("Ctrl+A, typed then taken back") << int(DateFieldEntry::SelectAll) << "11/0\b\b\b\b" << false
                                                     << "14/12/2026" << "";
        QTest::newRow("Tab in, before the allowed dates")
            << int(DateFieldEntry::TabIn) << "01/01/1500" << false << "14/12/2026"
            << "Data non ammessa: 01/01/1500 (dal 01/01/1601 al 31/12/9999)";
    }
    void dateFieldTakesADateTypedWhole() {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, date);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        QWidget window;
        auto* field = new DateField(&window);
        field->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
        // Gives Tab a widget to move to, so that the field really loses the focus. It is placed
        // lower to keep it from covering the field. The window owns both.
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        field->setDate(QDate(2026, 12, 14));
        // Connected after setDate, so it counts signals from the typing alone. At least one must
        // arrive, even when the date was refused.
        QSignalSpy finished(field, &QAbstractSpinBox::editingFinished);
        TypeDateOver(field, DateFieldEntry(entry), typed, enter ? Qt::Key_Return : Qt::Key_Tab);
        QCOMPARE(field->date().toString(QStringLiteral("dd/MM/yyyy")), date);
        // The text is compared as well as the date: a refused entry must not stay on show in place
        // of the date kept.
        QCOMPARE(field->text(), date);
        QCOMPARE(dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{ErrorText(message)});
        QVERIFY(!finished.isEmpty());
    }

    // Enter on a date typed whole reaches the window's default button only when the date was
    // taken: a refused one leaves the window open, its date unchanged.
    void dateFieldEnterConfirmsOnlyATakenDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("date");
        QTest::newRow("31/02/2027") << "31/02/2027" << false << "14/12/2026";
        QTest::newRow("11/01/2027") << "11/01/2027" << true << "11/01/2027";
    }
    void dateFieldEnterConfirmsOnlyATakenDate() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, date);
        ScriptedDialogs dialogs;
        QDialog window;
        auto* field = new DateField(&window);
        field->setDate(QDate(2026, 12, 14));
        auto* ok = new QPushButton(QStringLiteral("OK"), &window);
        ok->move(0, 40);
        // In a QDialog, Enter presses the default button unless the focused widget keeps the key.
        // The field has to keep it for a refused date, or the window would close with the old date
        // as if confirmed.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        TypeDateOver(field, DateFieldEntry::SelectAll, typed, Qt::Key_Return);
        // Rejected is 0, the value before any answer, so the visibility check that follows tells
        // an open window from a cancelled one.
        QCOMPARE(window.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(window.isVisible(), !accepted);
        QCOMPARE(field->date().toString(QStringLiteral("dd/MM/yyyy")), date);
        QCOMPARE(dialogs.messages().size(), accepted ? 0 : 1);
    }

    // The arrow keys step the part under the cursor, also right after typing; the calendar
    // picks a date.
    void dateFieldArrowsAndCalendar() {
        ScriptedDialogs dialogs;
        QWidget window;
        auto* field = new DateField(&window);
        field->setDate(QDate(2026, 12, 14));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Entering by Tab puts the cursor in the day part, so Up adds one day.
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Up);
        QCOMPARE(field->date(), QDate(2026, 12, 15));
        // "20" typed, then Down: the 20th first, then one day back.
        QTest::keyClicks(field, QStringLiteral("20"));
        // The digits are still pending here; the date does not change until a key or a change of
        // focus takes them.
        QCOMPARE(field->typedText(), QStringLiteral("20"));
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(field->date(), QDate(2026, 12, 19));
        QVERIFY(field->calendarPopup());
        field->calendarWidget()->setSelectedDate(QDate(2027, 1, 11));
        // setSelectedDate alone does not emit clicked, so the signal is sent by hand to stand for
        // a mouse click in the popup, which is never opened.
        emit field->calendarWidget()->clicked(QDate(2027, 1, 11));
        QCOMPARE(field->date(), QDate(2027, 1, 11));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void showDateCalculatorReturns_data() {
        QTest::addColumn<bool>("withResult");
        QTest::addColumn<bool>("riporta");
        QTest::addColumn<QString>("expected");
        // Six months after 31 January is 31 July, which has a 31st, so no days run over. In the
        // other rows the computed date is dropped and the caller's own comes back.
        QTest::newRow("calcola e riporta") << true << true << "31/07/2024";
        QTest::newRow("chiudi after computing") << true << false << "31/01/2024";
        QTest::newRow("without result") << false << false << "31/01/2024";
    }
    void showDateCalculatorReturns() {
        QFETCH(bool, withResult);
        QFETCH(bool, riporta);
        QFETCH(QString, expected);
        ScriptedDialogs dialogs;
        // Set up before the call below, which does not return until the window is closed; both
        // choices in the second click close it.
        WhenModal<TFormCalcDate>([riporta](TFormCalcDate* form) {
            QTest::mouseClick(form->Button1n, Qt::LeftButton);
            QTest::mouseClick(riporta ? form->BitBtn2 : form->BitBtn1n, Qt::LeftButton);
        });
        QCOMPARE(ShowDateCalculator(QStringLiteral("31/01/2024"), withResult), expected);
    }
};

QUIB_TEST_MAIN(TestDateCalculator)
#include "tst_date_calculator.moc"
