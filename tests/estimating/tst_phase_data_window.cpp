/*
 * Checks the window that edits one phase of the works schedule: its row in Schedule.Phases is
 * loaded into the fields, the figures are computed as the user types, and "OK" writes them back to
 * the row. One window is created for the whole class and used again by each test, while init
 * rebuilds the schedule, the fixed date and the phase in row 2. A test registers its checks with
 * OnPhaseWindow and then calls EditPhaseRow, which blocks while they run; afterwards it reads the
 * row again. The figures in the tests rest on the hourly cost, workers and hours per day set in
 * init.
 */
#include "core/dates.h"
#include "core/documents.h"
#include "estimating/schedule.h"
#include "estimating/schedule_phases.h"
#include "estimating/ui/phase_data_window.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Replaces the text of a field as a user would. The selection makes the typed text overwrite the
// old one, and Return makes the window take the figure, reformat it and recompute what depends on
// it.
void TypeInPhaseField(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Reads the schedule itself and not the window, from the one phase row that init fills.
QString Cell(int column) { return Schedule.Phases.cell(2, column); }

// Runs the checks on the phase window once it shows; a failed check still closes it.
void OnPhaseWindow(std::function<void(TFormCronoPdati*)> checks) {
    // The checks are copied into the script because it runs after this function has returned. What
    // a test captures by reference inside them stays valid, since the test is still waiting in
    // EditPhaseRow.
    OnModal<TFormCronoPdati>([checks](TFormCronoPdati* w) {
        checks(w);
        // A failed QCOMPARE just returns from the checks and would leave EditPhaseRow waiting.
        // After a normal "OK" or "Annulla" the window is already hidden and must not be rejected
        // again.
        if (w->isVisible()) w->reject();
    });
}

}  // namespace

// The window belongs to the class and lives from initTestCase to cleanupTestCase, so a test has to
// leave it closed for the next one.
class TestPhaseDataWindow : public QObject {
    Q_OBJECT

private slots:
    // Created without a parent, so nothing else deletes it and cleanupTestCase has to.
    void initTestCase() { CreateFormCronoPdati(nullptr); }
    void cleanupTestCase() { delete FormCronoPdati; }

    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // A fixed "today", so the results do not depend on the day the tests run.
        TodayDay = 11;
        TodayMonth = 6;
        TodayYear = 2024;
        ScheduleFile = folder_->path(QStringLiteral("Lavoro.CrP"));
        ResetSchedule();
        // Saturday 1 June 2024. The phase below starts on the Monday after it, so its start is
        // valid until a test moves it.
        Schedule.WorksStart = {1, 6, 2024};
        TextGrid& g = Schedule.Phases;
        g.setCell(2, PhaseNumberColumn, QStringLiteral("01"));
        g.setCell(2, PhaseDescriptionColumn, QStringLiteral("Scavi"));
        g.setCell(2, PhaseStartColumn, QStringLiteral("Lun 03/06/2024"));
        g.setCell(2, PhaseEndColumn, QStringLiteral("Lun 03/06/2024"));
        // With 2 workers at 8 hours each, a day of the phase is 16 hours of labour. The hours of
        // labour are the labour amount divided by this cost of 25.
        g.setCell(2, PhaseHourlyCostColumn, QStringLiteral("25"));
        g.setCell(2, PhaseWorkersColumn, QStringLiteral("2"));
        g.setCell(2, PhaseHoursPerDayColumn, QStringLiteral("8"));
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // The amount and the labour share typed: the labour, hours, days and end follow, and "OK"
    // writes the phase back to its row.
    void typedAmountComputesThePhase() {
        // A failed check leaves just the script, not the test. This flag, set at the end of the
        // script, shows that the checks were reached and passed up to there.
        bool ran = false;
        OnPhaseWindow([&](TFormCronoPdati* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Dati cronoprogramma"));
            QCOMPARE(w->PhaseEdit->text(), QStringLiteral("01"));
            QCOMPARE(w->DescriptionBox->currentText(), QStringLiteral("Scavi"));
            QCOMPARE(w->focusWidget(), w->PhaseEdit);
            // Missing inputs show in the info colour.
            QVERIFY(w->isInfoShaded(w->AmountEdit));
            QVERIFY(w->isInfoShaded(w->ShareEdit));
            QVERIFY(!w->CalculateButton->isVisible());
            QVERIFY(w->BadWeatherEdit->isVisible());
            QVERIFY(!w->ReasonEdit->isVisible());

            TypeInPhaseField(w->AmountEdit, QStringLiteral("10000"));
            QCOMPARE(w->AmountEdit->text(), QStringLiteral("10 000,00"));
            QVERIFY(!w->isInfoShaded(w->AmountEdit));
            TypeInPhaseField(w->ShareEdit, QStringLiteral("40"));
            // Traced from the inputs: 40% of 10 000 is 4 000; at 25 an hour that makes 160 hours;
            // at 16 hours a day, 10 working days.
            QCOMPARE(w->LabourAmountEdit->text(), QStringLiteral("4 000,00"));
            QCOMPARE(w->HoursEdit->text(), QStringLiteral("160"));
            QCOMPARE(w->WorkingDaysEdit->text(), QStringLiteral("10"));
            QVERIFY(w->isInfoShaded(w->WorkingDaysEdit));
            // The 10 working days from Monday 3 June fill two weeks up to Friday the 14th, and the
            // end falls on the next working day, Monday the 17th. That is 14 calendar days after
            // the start, with two weekends skipped.
            QCOMPARE(w->TotalDaysEdit->text(), QStringLiteral("14"));
            QCOMPARE(w->EndPicker->date(), QDate(2024, 6, 17));
            QCOMPARE(w->StartLabel->text(), QStringLiteral("Data inizio (Lunedi)"));
            QCOMPARE(w->EndLabel->text(), QStringLiteral("Data fine (Lunedi)"));
            // The info colour also marks computed fields such as the working days and the end
            // date, and not just inputs that are missing.
            QVERIFY(w->isInfoShaded(w->EndPicker));
            // The whole computation must run without a message.
            QVERIFY(dialogs_->shown.isEmpty());
            ran = true;
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
        });
        QVERIFY(EditPhaseRow(2, PhaseEditInteractive));
        QVERIFY(ran);
        QCOMPARE(Cell(PhaseAmountColumn), QStringLiteral("10 000,00"));
        QCOMPARE(Cell(PhaseLabourShareColumn), QStringLiteral("40"));
        QCOMPARE(Cell(PhaseLabourAmountColumn), QStringLiteral("4 000,00"));
        QCOMPARE(Cell(PhaseHoursColumn), QStringLiteral("160"));
        QCOMPARE(Cell(PhaseWorkingDaysColumn), QStringLiteral("10"));
        QCOMPARE(Cell(PhaseTotalDaysColumn), QStringLiteral("14"));
        QCOMPARE(Cell(PhaseStartColumn), QStringLiteral("Lun 03/06/2024"));
        QCOMPARE(Cell(PhaseEndColumn), QStringLiteral("Lun 17/06/2024"));
        QVERIFY(Schedule.ScheduleModified);
    }

    // An amount whose working days would end the phase after 31/12/9999 is refused with a
    // message: the figures stay as they were, the amount stays for mending, and "OK" does not
    // store the phase until it is mended.
    void amountBeyondTheCalendarIsRefused() {
        const QString refused =
            QStringLiteral("Errore: La data fine supererebbe il 31/12/9999: troppi giorni lavorativi, fase non calcolata");
        bool ran = false;
        OnPhaseWindow([&](TFormCronoPdati* w) {
            TypeInPhaseField(w->AmountEdit, QStringLiteral("10000"));
            TypeInPhaseField(w->ShareEdit, QStringLiteral("40"));
            QCOMPARE(w->EndPicker->date(), QDate(2024, 6, 17));
            // 40% of this amount at 25 an hour and 16 hours a day gives about a thousand million
            // working days, far more than the calendar holds up to the year 9999.
            TypeInPhaseField(w->AmountEdit, QStringLiteral("999999999999"));
            QCOMPARE(dialogs_->messages(), QStringList{refused});
            QCOMPARE(w->AmountEdit->text(), QStringLiteral("999 999 999 999,00"));
            // These are the figures of the 10 000 typed before, so the refused amount stands next
            // to results that do not belong to it until it is mended.
            QCOMPARE(w->LabourAmountEdit->text(), QStringLiteral("4 000,00"));
            QCOMPARE(w->HoursEdit->text(), QStringLiteral("160"));
            QCOMPARE(w->WorkingDaysEdit->text(), QStringLiteral("10"));
            QCOMPARE(w->TotalDaysEdit->text(), QStringLiteral("14"));
            QCOMPARE(w->EndPicker->date(), QDate(2024, 6, 17));
            // "OK" refuses it (leaving the field on the way may say it once more).
            dialogs_->clear();
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(w->isVisible());
            QVERIFY(!dialogs_->messages().isEmpty());
            // filter() keeps the messages that contain the refusal, so equal sizes mean that no
            // other message was shown, however often this one came.
            QCOMPARE(dialogs_->messages().filter(refused).size(), dialogs_->messages().size());
            dialogs_->clear();
            TypeInPhaseField(w->AmountEdit, QStringLiteral("20000"));
            // Twice the first amount gives twice the days: 8 000 of labour, 320 hours, 20 days.
            // The window computes again once the amount is mended.
            QCOMPARE(w->WorkingDaysEdit->text(), QStringLiteral("20"));
            ran = true;
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QVERIFY(EditPhaseRow(2, PhaseEditInteractive));
        QVERIFY(ran);
        QCOMPARE(Cell(PhaseAmountColumn), QStringLiteral("20 000,00"));
        QCOMPARE(Cell(PhaseWorkingDaysColumn), QStringLiteral("20"));
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    void checkBoxesAndCalculate() {
        Schedule.Phases.setCell(2, PhaseExtraDaysColumn, QStringLiteral("2"));
        Schedule.Phases.setCell(2, PhaseExtraReasonColumn, QStringLiteral("Collaudo"));
        // 48 hours at 16 a day are 3 working days, the base to which the extra days are added.
        Schedule.Phases.setCell(2, PhaseHoursColumn, QStringLiteral("48"));
        OnPhaseWindow([](TFormCronoPdati* w) {
            // Extra days present: "gg aggiuntivi" ticked and its fields shown.
            QVERIFY(w->ExtraDaysBox->isChecked());
            QVERIFY(w->ReasonEdit->isVisible());
            QVERIFY(w->ReasonLabel->isVisible());
            QCOMPARE(w->WorkingDaysEdit->text(), QStringLiteral("5"));  // 3 + 2 extra

            // Turns automatic computing off, after which the button for computing by hand appears.
            QTest::mouseClick(w->AutoComputeBox, Qt::LeftButton);
            QVERIFY(w->CalculateButton->isVisible());
            TypeInPhaseField(w->ExtraDaysEdit, QStringLiteral("4"));
            QCOMPARE(w->WorkingDaysEdit->text(), QStringLiteral("5"));  // not computed by itself
            QTest::mouseClick(w->CalculateButton, Qt::LeftButton);
            // 3 days from the hours plus the 4 extra days typed above, taken into account just
            // now.
            QCOMPARE(w->WorkingDaysEdit->text(), QStringLiteral("7"));

            QTest::mouseClick(w->BadWeatherBox, Qt::LeftButton);
            QVERIFY(!w->BadWeatherEdit->isVisible());
            QTest::mouseClick(w->ExtraDaysBox, Qt::LeftButton);
            QVERIFY(!w->ReasonEdit->isVisible());
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
        EditPhaseRow(2, PhaseEditInteractive);
        // Annulla: the row is as it was, but the two stored boxes are the schedule's (and
        // the file stores them).
        QCOMPARE(Cell(PhaseWorkingDaysColumn), QString());
        // The 4 typed in the window was dropped with the rest of the phase.
        QCOMPARE(Cell(PhaseExtraDaysColumn), QStringLiteral("2"));
        QVERIFY(Schedule.ScheduleModified);
        QVERIFY(!Schedule.AutoCompute);
        QVERIFY(!Schedule.BadWeatherDaysOn);
    }

    void datePickersAndHelp() {
        RecordedHelpPages help;
        OnPhaseWindow([&](TFormCronoPdati* w) {
            QCOMPARE(w->StartLabel->text(), QStringLiteral("Data inizio (Lunedi)"));
            // Changing a date resets its label; leaving it recomputes.
            w->StartPicker->setFocus();
            // A Saturday, and the very day the works start. It gets the starred label but no
            // error: the message list further down holds just the one for 31 May.
            w->StartPicker->setDate(QDate(2024, 6, 1));
            QCOMPARE(w->StartLabel->text(), QStringLiteral("Data inizio"));
            QTest::keyClick(w->StartPicker, Qt::Key_Return);
            QCOMPARE(w->StartLabel->text(), QStringLiteral("Data inizio (*SABATO*)"));
            QCOMPARE(w->EndPicker->date(), QDate(2024, 6, 3));
            // A start before the works start is reported; the window stays usable.
            w->StartPicker->setDate(QDate(2024, 5, 31));
            QTest::keyClick(w->StartPicker, Qt::Key_Return);
            QCOMPARE(dialogs_->messages(),
                     QStringList{"Errore: Data iniziale precedente a quella di consegna lavori"});
            QTest::mouseClick(w->HelpButton, Qt::LeftButton);
            QCOMPARE(help.pages, QStringList{"allegati/scheda_cronoprogramma.html"});
            // Unlike an end date beyond the calendar, an early start is a warning: "OK" still
            // closes the window and the date is stored.
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
        });
        QVERIFY(EditPhaseRow(2, PhaseEditInteractive));
        QCOMPARE(Cell(PhaseStartColumn), QStringLiteral("Ven 31/05/2024"));
        // Leaving the picker and "OK" checked the dates again, with the same message.
        QVERIFY(dialogs_->messages().size() >= 2);
        QStringList messages = dialogs_->messages();
        // How often the dates are checked on the way out is not fixed here, so repeats are removed
        // and just the text is compared.
        messages.removeDuplicates();
        QCOMPARE(messages, QStringList{"Errore: Data iniziale precedente a quella di consegna lavori"});
    }

private:
    // Rebuilt by init for each test, so neither the schedule's folder nor the recorded messages
    // carry over.
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

QUIB_TEST_MAIN(TestPhaseDataWindow)
#include "tst_phase_data_window.moc"
