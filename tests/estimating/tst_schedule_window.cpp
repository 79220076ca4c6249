/*
 * Drives the real schedule and phase windows with simulated keys, clicks and commands, and checks
 * their fields, the global Schedule and the file on disk. A test usually fills Schedule, saves it,
 * registers its checks through OnScheduleWindow and calls ShowSchedule, which runs the window
 * modally and returns only once it is closed; the checks must therefore be registered first.
 * ScriptedDialogs hands out queued answers and records the messages, so an unexpected question
 * shows up in the message list. The two windows are created once for the whole run, while the
 * folder, the dialogs and the file name are new for each test.
 */
#include "core/dates.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "app/main_window.h"
#include "estimating/schedule.h"
#include "estimating/schedule_editing.h"
#include "estimating/schedule_file.h"
#include "estimating/schedule_phases.h"
#include "estimating/ui/phase_data_window.h"
#include "estimating/ui/schedule_grids.h"
#include "estimating/ui/schedule_import_window.h"
#include "estimating/ui/schedule_window.h"
#include "support/date_field_driving.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "printing/grid_report.h"
#include "printing/ui/grid_report_window.h"
#include "printing/ui/program_printer.h"
#include "support/row_grid_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Writes into the global grid with eight hours a day and leaves the workers unset. Callers do this
// before the window opens, so that it starts from these rows.
void SetPhaseRow(int row, const QString& number, const QString& description, const QString& start,
              const QString& end, const QString& amount, const QString& hours) {
    TextGrid& g = Schedule.Phases;
    g.setCell(row, PhaseNumberColumn, number);
    g.setCell(row, PhaseDescriptionColumn, description);
    g.setCell(row, PhaseStartColumn, start);
    g.setCell(row, PhaseEndColumn, end);
    g.setCell(row, PhaseAmountColumn, amount);
    g.setCell(row, PhaseHoursColumn, hours);
    g.setCell(row, PhaseHoursPerDayColumn, QStringLiteral("8"));
}

// Several tests rely on the totals of these rows: 10 000 + 20 000 + 5 000 = 35 000 of amount, 160
// + 300 + 90 = 550 hours, first start 3 June and last end 19 July 2024. A figure changed here
// changes their expected values.
void SetThreePhases() {
    SetPhaseRow(2, QStringLiteral("01"), QStringLiteral("Scavi"), QStringLiteral("Lun 03/06/2024"),
             QStringLiteral("Lun 17/06/2024"), QStringLiteral("10 000,00"), QStringLiteral("160"));
    SetPhaseRow(3, QStringLiteral("02"), QStringLiteral("Murature"), QStringLiteral("Mar 18/06/2024"),
             QStringLiteral("Ven 05/07/2024"), QStringLiteral("20 000,00"), QStringLiteral("300"));
    SetPhaseRow(4, QStringLiteral("03"), QStringLiteral("Finiture"), QStringLiteral("Lun 08/07/2024"),
             QStringLiteral("Ven 19/07/2024"), QStringLiteral("5 000,00"), QStringLiteral("90"));
}

// selectAll makes the keys replace the text instead of adding to it, and Return finishes the
// entry, so that the window has taken it over before the next field is typed.
void TypeInScheduleField(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Types into a cell of a small table and leaves it with the key, as the user would.
void TypeInCell(ScheduleTableView* view, int gridRow, int column, const QString& text, Qt::Key key) {
    // The row is one of the stored table, which indexOf turns into an index of the view. Holidays
    // and links count from 1 there, the bad-weather months from 0 for January.
    TypeInViewCell(view, view->tableModel()->indexOf(gridRow, column), text, key);
}

// Takes grid rows, which are FirstPhaseRow higher than the model's rows: 2 to 4 become 0 to 2.
void SelectPhaseRows(TFormCronoP* w, int first, int last) {
    QAbstractItemModel* model = w->PhaseGrid->model();
    w->PhaseGrid->setCurrentIndex(model->index(first - FirstPhaseRow, 1));
    // The block is selected after the current index is set, because setting that changes the
    // selection as well. The other way round the block would shrink to one row.
    w->PhaseGrid->selectionModel()->select(
        QItemSelection(model->index(first - FirstPhaseRow, 0), model->index(last - FirstPhaseRow, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Runs the checks on the schedule window once it shows; a failed check still closes it.
void OnScheduleWindow(std::function<void(TFormCronoP*)> checks) {
    // Only registers the checks and returns. They run later, inside the modal loop of the call
    // that opens the window, while the caller's locals that they refer to are still alive.
    OnModal<TFormCronoP>([checks](TFormCronoP* w) {
        checks(w);
        // A failed QVERIFY returns from the checks only, so this point is reached either way. The
        // flag is cleared first because closing with changes asks whether to save, and no answer
        // is queued for that. Checks that closed the window themselves skip all this.
        if (w->isVisible()) {
            Schedule.ScheduleModified = false;
            w->reject();
        }
    });
}

QStringList FileLines(const QString& path) {
    QStringList lines;
    ReadLineFile(path, lines);
    return lines;
}

// Passed through the data table as int, so the enum needs no registration with Qt's type system.
enum PartCase { NoPhase, EnterOnDecember, PlusInHoliday, PasteThreeAtSecondToLast, AverageCost };

}  // namespace

// Qt Test calls initTestCase and cleanupTestCase once around the whole run, and init and cleanup
// around each test and each of its data rows.
class TestScheduleWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void initTestCase() {
        // Built once and reached through global pointers, so the same two window objects serve the
        // whole run and open again in one test after another.
        CreateFormCronoPdati(nullptr);
        CreateFormCronoP(nullptr);
    }
    void cleanupTestCase() {
        delete FormCronoP;
        delete FormCronoPdati;
    }

    // Schedule itself is not reset here. Tests that need known phases call ResetSchedule and save,
    // while the NoPhase case and openFromMainWindowAndSave begin with a file that does not exist
    // yet.
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        TodayDay = 11;
        TodayMonth = 6;
        TodayYear = 2024;
        ScheduleFile = folder_->path(QStringLiteral("Lavoro.CrP"));
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // The cases the window is known by, each on the real window.
    void partCases_data() {
        QTest::addColumn<int>("kase");
        QTest::newRow("no phase: blank totals, focus on the works start") << int(NoPhase);
        QTest::newRow("Enter on December goes to January") << int(EnterOnDecember);
        QTest::newRow("'+' in a holiday day copies the day above") << int(PlusInHoliday);
        QTest::newRow("three rows pasted at the second-to-last row") << int(PasteThreeAtSecondToLast);
        QTest::newRow("average cost is works amount per hour") << int(AverageCost);
    }
    // One body for the listed cases: the schedule is prepared and saved, then the checks of the
    // fetched case run inside the open window.
    void partCases() {
        QFETCH(int, kase);
        if (kase != NoPhase) {
            ResetSchedule();
            Schedule.WorksStart = {3, 6, 2024};
            SetThreePhases();
            // Sets the labour total apart from the works total, so that the average-cost case can
            // show which of the two is divided by the hours.
            Schedule.Phases.setCell(2, PhaseLabourAmountColumn, QStringLiteral("4 000,00"));
            QVERIFY(SaveScheduleFile());
        }
        // If the window never opened, none of the checks would run and the test would pass for
        // nothing; this flag catches that.
        bool ran = false;
        OnScheduleWindow([&](TFormCronoP* w) {
            ran = true;
            switch (kase) {
            case NoPhase:
                QCOMPARE(w->Pages->currentIndex(), 0);
                for (QLineEdit* field : {w->FirstStartEdit, w->LastEndEdit, w->WorkingDaysEdit, w->ContinuousEdit,
                                         w->WorksAmountEdit, w->LabourAmountEdit, w->AverageCostEdit, w->HoursEdit,
                                         w->ManDaysEdit, w->WorkersEdit, w->DaysEdit, w->YearsEdit})
                    QCOMPARE(field->text(), QString());
                // Asking the window, not the application, for its focus widget keeps the check
                // independent of whether the window is active on the desktop.
                QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->WorksStartPicker));
                QCOMPARE(w->WorksStartPicker->date(), QDate(2024, 6, 11));
                break;
            case EnterOnDecember: {
                ScheduleTableView* grid = w->BadWeatherGrid;
                // Row 11 is December and column 1 holds the days. Return on the last row wraps to
                // row 0 and stays in the same column.
                grid->setCurrentIndex(grid->tableModel()->index(11, 1));
                QTest::keyClick(grid, Qt::Key_Return);
                QCOMPARE(grid->currentIndex().row(), 0);
                QCOMPARE(grid->currentIndex().column(), 1);
                break;
            }
            case PlusInHoliday:
                // Rows 1 to 3 hold 01/01, 06/01 and 25/04.
                TypeInCell(w->HolidayGrid, 3, HolidayDayColumn, QStringLiteral("+"), Qt::Key_Return);
                // '+' replaces the 25 of row 3 with the 06 of row 2, and Return moves on to the
                // month of the same row. The stored table, the view and the title must all follow.
                QCOMPARE(Schedule.Holidays.cell(3, HolidayDayColumn), QStringLiteral("06"));
                QCOMPARE(w->HolidayGrid->tableModel()->indexOf(3, HolidayDayColumn).data().toString(),
                         QStringLiteral("06"));
                QCOMPARE(w->HolidayGrid->currentIndex(), w->HolidayGrid->tableModel()->indexOf(3, HolidayMonthColumn));
                QVERIFY(w->windowTitle().endsWith(QStringLiteral(" [modificato]")));
                break;
            case PasteThreeAtSecondToLast: {
                SelectPhaseRows(w, 2, 4);
                w->ToolAction(QStringLiteral("Copia in Appunti"))->trigger();
                // Three rows pasted here need one row more than the grid has: with n rows the
                // paste covers n - 2 to n, so the grid must grow to n + 1, which is secondToLast +
                // 3.
                const int secondToLast = Schedule.Phases.rowCount() - 2;
                SelectPhaseRows(w, secondToLast, secondToLast);
                w->MenuItem(QStringLiteral("Incolla da appunti"))->trigger();
                QCOMPARE(Schedule.Phases.rowCount(), secondToLast + 3);
                QCOMPARE(w->PhaseGrid->model()->rowCount(), secondToLast + 3 - FirstPhaseRow);
                // Phase numbers are pasted as copied, 01 to 03 once more, while the ordinal goes
                // by position and is one less than the grid row.
                for (int k = 0; k < 3; ++k)
                    QCOMPARE(Schedule.Phases.cell(secondToLast + k, PhaseNumberColumn), IntToText2(k + 1));
                QCOMPARE(Schedule.Phases.cell(secondToLast + 2, PhaseOrdinalColumn),
                         QString::number(secondToLast + 1));
                // The three phases now count twice: 2 x 35 000. The number fields of the totals
                // end in a blank, the date fields do not.
                QCOMPARE(w->WorksAmountEdit->text(), QStringLiteral("70 000,00 "));
                QCOMPARE(w->currentPhaseRow(), secondToLast);
                break;
            }
            // 35 000 / 550 is 63.636, shown as 63,64; dividing the labour amount instead would
            // give 7,27.
            case AverageCost:
                // 35 000 over 550 hours, not the labour amount 4 000 over them.
                QCOMPARE(w->AverageCostEdit->text(), QStringLiteral("63,64 "));
                QCOMPARE(w->LabourAmountEdit->text(), QStringLiteral("4 000,00 "));
                QCOMPARE(w->FirstStartEdit->text(), QStringLiteral("Lun 03/06/2024"));
                QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->PhaseGrid));
                break;
            }
        });
        // Returns only when the checks have closed the window, so ran has its final value on the
        // next line.
        QVERIFY(ShowSchedule());
        QVERIFY(ran);
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // Each date field of the schedule's windows, showing 14/12/2026: 11/01/2027 typed over it
    // gives 11/01/2027, then 03/02/2027 typed over that gives 03/02/2027, however the field is
    // entered ("Data fine" takes no Tab; being computed, the phase window puts its own end back
    // once the field is left, after the typed date came through whole). The phase window's
    // fields stay where they are while their labels grow to name the weekday.
    void dateFieldsTakeADateTypedWhole_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("entry");
        // Four fields in three ways, less the one left out, make 11 rows. The way in is stored as
        // int and turned back into a DateFieldEntry when used.
        for (const char* field : {"Inizio lavori", "Data inizio lavori", "Data inizio", "Data fine"})
            for (DateFieldEntry entry : {DateFieldEntry::SelectAll, DateFieldEntry::Click, DateFieldEntry::TabIn})
                if (QByteArray(field) != "Data fine" || entry != DateFieldEntry::TabIn)
                    QTest::addRow("%s, %s", field, DateFieldEntryName(entry)) << QString::fromLatin1(field)
                                                                              << int(entry);
    }
    void dateFieldsTakeADateTypedWhole() {
        QFETCH(QString, field);
        QFETCH(int, entry);
        // The end of a phase is worked out from its other data, so for that field only the
        // reported changes are checked, not the date the picker shows afterwards.
        const bool computed = field == QLatin1String("Data fine");
        // A failed check leaves only this lambda; the code around it goes on and still closes its
        // window.
        const auto typeBoth = [&](QDateEdit* picker) {
            QCOMPARE(picker->date(), QDate(2026, 12, 14));
            // The spy keeps the dates in the order they were reported. Looking at the first one
            // makes sure that no half-typed date, such as 11/12/2026 after the day alone, went out
            // before the whole one.
            QSignalSpy changes(picker, &QDateEdit::dateChanged);
            TypeDateOver(picker, DateFieldEntry(entry), QStringLiteral("11/01/2027"));
            QVERIFY(!changes.isEmpty());
            QCOMPARE(changes.first().first().toDate(), QDate(2027, 1, 11));
            if (!computed) QCOMPARE(picker->date(), QDate(2027, 1, 11));
            // Without this, first() would still give the change to 11/01/2027.
            changes.clear();
            TypeDateOver(picker, DateFieldEntry(entry), QStringLiteral("03/02/2027"));
            QVERIFY(!changes.isEmpty());
            QCOMPARE(changes.first().first().toDate(), QDate(2027, 2, 3));
            if (!computed) QCOMPARE(picker->date(), QDate(2027, 2, 3));
        };
        ResetSchedule();
        // typeBoth expects its field to show 14/12/2026. Here that is the works start; the other
        // branches give their own field the same date.
        Schedule.WorksStart = {14, 12, 2026};
        if (field == QLatin1String("Inizio lavori")) {
            QVERIFY(SaveScheduleFile());
            bool ran = false;
            OnScheduleWindow([&](TFormCronoP* w) {
                ran = true;
                typeBoth(w->WorksStartPicker);
            });
            QVERIFY(ShowSchedule());
            QVERIFY(ran);
        } else if (field == QLatin1String("Data inizio lavori")) {
            // A window of its own, not one of the two shared ones, filled through setRequest and
            // typed into without ShowSchedule. request() must then give back the last typed date.
            TFormCronoPImporta w;
            ScheduleImportRequest request;
            request.Start = {14, 12, 2026};
            w.setRequest(request);
            typeBoth(w.StartPicker);
            QCOMPARE(w.request().Start, (DateParts{3, 2, 2027}));
        } else {
            // Moved before the phase, so that neither its start nor the dates typed over it bring
            // up the message about the works start; the test ends by expecting no message.
            Schedule.WorksStart = {1, 12, 2026};
            SetPhaseRow(2, QStringLiteral("01"), QStringLiteral("Scavi"), QStringLiteral("Lun 14/12/2026"),
                        QStringLiteral("Lun 14/12/2026"), QStringLiteral("1 000,00"), QStringLiteral("80"));
            bool ran = false;
            OnModal<TFormCronoPdati>([&](TFormCronoPdati* w) {
                ran = true;
                QDateEdit* picker = field == QLatin1String("Data inizio") ? w->StartPicker : w->EndPicker;
                // Positions relative to the window, taken before typing. A label that pushes the
                // pickers aside when its weekday changes would show as a difference below.
                const int startX = w->StartPicker->mapTo(w, QPoint()).x();
                const int endX = w->EndPicker->mapTo(w, QPoint()).x();
                typeBoth(picker);
                // Only the beginning is compared, because the weekday that follows in brackets
                // changes with the date.
                QVERIFY(w->StartLabel->text().startsWith(QStringLiteral("Data inizio")));
                QCOMPARE(w->StartPicker->mapTo(w, QPoint()).x(), startX);
                QCOMPARE(w->EndPicker->mapTo(w, QPoint()).x(), endX);
                w->reject();
            });
            EditPhaseRow(2, PhaseEditInteractive);
            QVERIFY(ran);
        }
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // "Stampa": the phases printed from the grid report's "Stampa" (here to a PDF); the job
    // carries the schedule's name, not the report's title with the day's stamp.
    void printJobCarriesTheScheduleName() {
        // The PDF is read back with poppler's tools; where they are not installed the test is
        // skipped rather than failed.
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        ResetSchedule();
        Schedule.WorksStart = {3, 6, 2024};
        SetThreePhases();
        QVERIFY(SaveScheduleFile());
        // Needed for "Stampa" to open the real report window. SetGridReportWindow({}) below takes
        // it out again, so that it does not stay installed for later tests.
        InstallGridReportWindow();
        const QString pdf = folder_->path(QStringLiteral("cronoprogramma.pdf"));
        // The scripted reply takes the place of the print dialog, and onPrinter then points the
        // job at the PDF file. Both must be in place before the print button is clicked.
        dialogs_->printReplies << PrintDialogReply{true, true, 0, 0};
        dialogs_->onPrinter = [&](QPrinter& printer) { SetUpStandInPrinter(printer, pdf); };
        OnScheduleWindow([&](TFormCronoP* w) {
            // Armed before the menu item is triggered, because the report window is modal and
            // trigger() does not return while it is open. The inner handler is armed after the
            // print click and closes the report.
            WhenModal<TFormAntStGrf>([&](TFormAntStGrf* report) {
                report->PrintButton->click();
                WhenModal<TFormAntStGrf>([](TFormAntStGrf* again) { again->CloseButton->click(); });
            });
            w->MenuItem(QStringLiteral("Stampa"))->trigger();
        });
        QVERIFY(ShowSchedule());
        SetGridReportWindow({});
        QVERIFY(QFileInfo::exists(pdf));
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        // The pattern has the line end right behind CrP, so a title with a date after the name
        // would not match.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Cronoprogramma - Lavoro\\.CrP\\n"))),
                 qPrintable(info));
        // Text from the second phase shows that the rows themselves were printed.
        QVERIFY2(PdfText(pdf).contains(QStringLiteral("Murature")), qPrintable(PdfText(pdf)));
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // What the window shows of a schedule, and the commands that wait for their windows.
    void layoutAndLook() {
        ResetSchedule();
        Schedule.WorksStart = {3, 6, 2024};
        SetThreePhases();
        Schedule.Notes = QStringList{QStringLiteral("Prima nota"), QStringLiteral("seconda")};
        Schedule.LinksActive = false;
        QVERIFY(SaveScheduleFile());
        OnScheduleWindow([&](TFormCronoP* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Cronoprogramma - ") + DisplayFileName(ScheduleFile));
            QStringList pages;
            for (int i = 0; i < w->Pages->count(); ++i) pages << w->Pages->tabText(i);
            QCOMPARE(pages, QStringList({"Totali", "Dettaglio", "Tabelle", "Preferenze", "Traslazioni", "Note"}));
            QCOMPARE(w->phaseModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                     QStringLiteral("Descrizione gruppi\nomogenei di lavorazione"));
            // Model row 1 is grid row 3, the second phase.
            QCOMPARE(w->PhaseGrid->model()->index(1, PhaseDescriptionColumn).data().toString(),
                     QStringLiteral("Murature"));
            QCOMPARE(w->PhaseGrid->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(w->PhaseGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
            // The expected widths come from the layout function itself, given the grid's real
            // width, so the check does not depend on the size of the window.
            const std::array<int, PhaseColumnCount> widths = LayoutPhaseGrid(w->PhaseGrid->width());
            for (int c = 0; c < PhaseColumnCount; ++c) QCOMPARE(w->PhaseGrid->columnWidth(c), widths[std::size_t(c)]);
            QCOMPARE(w->NotesEdit->toPlainText(), QStringLiteral("Prima nota\nseconda"));
            QVERIFY(!w->LinksActiveBox->isChecked());
            // Level 2 here and the label length 24 below are not set by this test; they are what a
            // schedule holds after ResetSchedule.
            QVERIFY(w->LevelButtons[2]->isChecked());
            QCOMPARE(w->LabelLengthBox->value(), 24);
            QVERIFY(w->RecalcButton->isEnabled());
            QVERIFY(!w->windowTitle().contains(QStringLiteral("[modificato]")));
            QVERIFY(w->MenuItem(QStringLiteral("Stampa"))->isEnabled());
            // Every command of the window works.
            for (QAction* a : w->findChildren<QAction*>()) {
                // Separators and entries that only open a submenu are not commands.
                if (a->isSeparator() || a->menu()) continue;
                QVERIFY2(a->isEnabled(), qPrintable(a->text()));
                QVERIFY2(!a->toolTip().contains(QStringLiteral("Non ancora disponibile")), qPrintable(a->text()));
            }
            for (const char* item : {"Gantt", "Settimanale", "Mensile", "Trimestrale", "Semestrale", "Annuale",
                                     "da Computo Metrico", "da Libretto delle Misure"})
                QVERIFY2(w->MenuItem(QString::fromUtf8(item)), item);
            for (const char* hint : {"Visualizza diagramma di Gantt", "Cronopr. con intervalli settimanali",
                                     "Cronopr. con intervalli annuali"})
                QVERIFY2(w->ToolAction(QString::fromUtf8(hint)), hint);
            QVERIFY(w->ToolAction(QStringLiteral("Salva e continua"))->isEnabled());
        });
        QVERIFY(ShowSchedule());
    }

    // Every change to what the file stores shows as unsaved; the Traslazioni options do not.
    void storedOptionsMarkTheScheduleModified() {
        ResetSchedule();
        SetThreePhases();
        QVERIFY(SaveScheduleFile());
        OnScheduleWindow([&](TFormCronoP* w) {
            const QString clean = w->windowTitle();
            // These two belong to the Traslazioni options, so neither the title nor the flag may
            // change.
            w->ShiftDaysBox->setValue(5);
            w->RecalcChainBox->setChecked(true);
            QCOMPARE(w->windowTitle(), clean);
            QVERIFY(!Schedule.ScheduleModified);

            // The click lands near the left edge at half height, on the box itself, because a
            // check box that is wider than its text does not react over the empty part.
            QTest::mouseClick(w->HolidaysActiveBox, Qt::LeftButton, {}, QPoint(4, w->HolidaysActiveBox->height() / 2));
            QVERIFY(!Schedule.HolidaysActive);
            QCOMPARE(w->windowTitle(), clean + QStringLiteral(" [modificato]"));
            // Cleared by hand so that the next change has to set it again. Assigning the flag does
            // not touch the title, so the later steps look at the flag.
            Schedule.ScheduleModified = false;
            w->NotesEdit->setFocus();
            QTest::keyClicks(w->NotesEdit, QStringLiteral("nota"));
            QCOMPARE(Schedule.Notes, QStringList{QStringLiteral("nota")});
            QVERIFY(Schedule.ScheduleModified);
            Schedule.ScheduleModified = false;
            w->WorksStartPicker->setDate(QDate(2024, 6, 20));
            QCOMPARE(Schedule.WorksStart, (DateParts{20, 6, 2024}));
            QVERIFY(Schedule.ScheduleModified);
            Schedule.ScheduleModified = false;
            w->LevelButtons[0]->setChecked(true);
            QCOMPARE(Schedule.DescriptionLevel, 0);
            QVERIFY(Schedule.ScheduleModified);
            Schedule.ScheduleModified = false;
            // Deleting the current phase row, and "Lega tutte".
            SelectPhaseRows(w, 2, 2);
            // The rows below move up by one, so 02 is now in grid row 2 and the works amount falls
            // to 20 000 + 5 000.
            w->ToolAction(QStringLiteral("Cancella Riga"))->trigger();
            QCOMPARE(Schedule.Phases.cell(2, PhaseNumberColumn), QStringLiteral("02"));
            QCOMPARE(w->WorksAmountEdit->text(), QStringLiteral("25 000,00 "));
            QVERIFY(Schedule.ScheduleModified);
            // Two phases are left, which makes one link, from 02 to 03, with Finiture as the
            // successor's name.
            QTest::mouseClick(w->LinkAllButton, Qt::LeftButton);
            QCOMPARE(w->LinkGrid->tableModel()->indexOf(1, LinkSuccessorNameColumn).data().toString(),
                     QStringLiteral("Finiture"));
        });
        QVERIFY(ShowSchedule());
    }

    // "Giorni continuativi" counts from the works start: a start typed wrong and then
    // corrected shows the right count at once, not after the next phase edit.
    void worksStartRefreshesContinuousDays() {
        ResetSchedule();
        Schedule.WorksStart = {3, 6, 2024};
        SetThreePhases();  // the last phase ends on 19/07/2024
        QVERIFY(SaveScheduleFile());
        OnScheduleWindow([&](TFormCronoP* w) {
            // 3 June to 19 July: 27 + 19 days.
            QCOMPARE(w->ContinuousEdit->text(), QStringLiteral("46 "));
            // 21/02/2025 is after the end: 12 + 153 + 31 + 21 days before it.
            w->WorksStartPicker->setDate(QDate(2025, 2, 21));
            // The count goes below zero instead of stopping there, and the days field shows the
            // same figure.
            QCOMPARE(w->ContinuousEdit->text(), QStringLiteral("-217 "));
            QCOMPARE(w->DaysEdit->text(), QStringLiteral("-217 "));
            // Back on the first date the count must be 46 again, with no phase edited in between.
            w->WorksStartPicker->setDate(QDate(2024, 6, 3));
            QCOMPARE(w->ContinuousEdit->text(), QStringLiteral("46 "));
        });
        QVERIFY(ShowSchedule());
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // Delete on a cell of the holiday, bad-weather and link tables empties it, as typing it
    // away would; the cells the user does not type into stay.
    void deleteEmptiesSmallTableCells_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("gridRow");
        QTest::addColumn<int>("column");
        // The text expected after the key. Empty also means that the cell may be emptied; any
        // other value means that nothing may change, the title included.
        QTest::addColumn<QString>("after");
        QTest::newRow("holiday day") << int(ScheduleTable::Holidays) << 3 << int(HolidayDayColumn) << "";
        QTest::newRow("holiday month") << int(ScheduleTable::Holidays) << 3 << int(HolidayMonthColumn) << "";
        QTest::newRow("holiday number stays") << int(ScheduleTable::Holidays) << 3 << int(HolidayNumberColumn) << "3";
        QTest::newRow("bad-weather days") << int(ScheduleTable::BadWeather) << 1 << 1 << "";
        QTest::newRow("month name stays") << int(ScheduleTable::BadWeather) << 1 << 0 << "Febbraio";
        // LinkAllPhases makes row 1 the link from 01 to 02, whose successor name is Murature.
        QTest::newRow("link predecessor") << int(ScheduleTable::Links) << 1 << int(LinkPredecessorColumn) << "";
        QTest::newRow("link name stays") << int(ScheduleTable::Links) << 1 << int(LinkSuccessorNameColumn)
                                         << "Murature";
    }
    void deleteEmptiesSmallTableCells() {
        QFETCH(int, table);
        QFETCH(int, gridRow);
        QFETCH(int, column);
        QFETCH(QString, after);
        ResetSchedule();
        SetThreePhases();
        // Gives February a figure, so that the key has something to remove. It must be set before
        // the save, like the links.
        ScheduleTableGrid(Schedule, ScheduleTable::BadWeather).setCell(1, 1, QStringLiteral("3"));
        LinkAllPhases(Schedule);
        QVERIFY(SaveScheduleFile());
        OnScheduleWindow([&](TFormCronoP* w) {
            // The tables are on this page, and the view must be visible to take the focus and the
            // key.
            w->Pages->setCurrentIndex(2);  // "Tabelle"
            ScheduleTableView* view = table == int(ScheduleTable::Holidays) ? w->HolidayGrid
                                      : table == int(ScheduleTable::BadWeather) ? w->BadWeatherGrid
                                                                                 : w->LinkGrid;
            const QString clean = w->windowTitle();
            // Shows the view's side of the change while ScheduleTableGrid shows the stored side.
            // It stays usable after the key, since emptying a cell removes no row.
            const QModelIndex cell = view->tableModel()->indexOf(gridRow, column);
            view->setFocus();
            view->setCurrentIndex(cell);
            QTest::keyClick(view, Qt::Key_Delete);
            QCOMPARE(ScheduleTableGrid(Schedule, ScheduleTable(table)).cell(gridRow, column), after);
            QCOMPARE(cell.data().toString(), after);
            QVERIFY(!view->indexWidget(cell));  // no editor opened
            QCOMPARE(w->windowTitle(), after.isEmpty() ? clean + QStringLiteral(" [modificato]") : clean);
            // The predecessor's name follows from its number, so emptying the number must empty
            // the name as well.
            if (table == int(ScheduleTable::Links) && after.isEmpty())
                QCOMPARE(view->tableModel()->indexOf(gridRow, LinkPredecessorNameColumn).data().toString(), QString());
        });
        QVERIFY(ShowSchedule());
    }

    // "Si" writes once before the window closes, "Annulla" keeps the window, "No" leaves the
    // file as it was; a save that fails keeps the window and the changes.
    void saveCycle() {
        ResetSchedule();
        Schedule.WorksStart = {3, 6, 2024};
        SetThreePhases();
        QVERIFY(SaveScheduleFile());
        const QByteArray first = ReadFileBytes(ScheduleFile);
        const QString backup = BackupName(ScheduleFile);
        // The first save had no older file to keep. A backup appears only when an existing file is
        // written over, so its absence later proves that nothing was saved.
        QVERIFY(!QFileInfo::exists(backup));

        OnScheduleWindow([&](TFormCronoP* w) {
            w->NotesEdit->setPlainText(QStringLiteral("da salvare"));
            // Queued before close(), which asks its question and needs the reply before it
            // returns.
            dialogs_->answers.enqueue(AnswerCancel);
            w->close();
            QVERIFY(w->isVisible());
            QVERIFY(w->windowTitle().endsWith(QStringLiteral(" [modificato]")));
            dialogs_->answers.enqueue(AnswerNo);
            // The close button asks just as close() does, and No lets the window go without
            // writing.
            QTest::mouseClick(w->CloseButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QVERIFY(ShowSchedule());
        QCOMPARE(ReadFileBytes(ScheduleFile), first);
        QVERIFY(!QFileInfo::exists(backup));
        QCOMPARE(dialogs_->messages(), QStringList({"Salvare le modifiche", "Salvare le modifiche"}));

        dialogs_->clear();
        OnScheduleWindow([&](TFormCronoP* w) {
            // Nothing was kept of the changes answered No.
            QCOMPARE(w->NotesEdit->toPlainText(), QString());
            w->NotesEdit->setPlainText(QStringLiteral("da salvare"));
            dialogs_->answers.enqueue(AnswerYes);
            // Escape also asks first. Had Yes led to two saves, the backup would hold the new text
            // instead of the first contents.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
        QVERIFY(ShowSchedule());
        const QByteArray second = ReadFileBytes(ScheduleFile);
        QVERIFY(second != first);
        QVERIFY(FileLines(ScheduleFile).contains(QStringLiteral("da salvare")));
        // Written once: the backup is the file before this session.
        QCOMPARE(ReadFileBytes(backup), first);
        QCOMPARE(dialogs_->messages(), QStringList{"Salvare le modifiche"});
        QVERIFY(!Schedule.ScheduleModified);

        // "OK" with a note the file cannot hold: refused, the window stays with its changes.
        dialogs_->clear();
        OnScheduleWindow([&](TFormCronoP* w) {
            // The format keeps this marker for itself, so a note that consists of it is refused
            // with a message before anything is written.
            w->NotesEdit->setPlainText(QString::fromLatin1(ScheduleEndMarker));
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(w->isVisible());
            QVERIFY(w->windowTitle().endsWith(QStringLiteral(" [modificato]")));
            QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: ") + ScheduleNotesMarkerMessage()});
            w->NotesEdit->setPlainText(QStringLiteral("terza"));
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QVERIFY(ShowSchedule());
        QVERIFY(FileLines(ScheduleFile).contains(QStringLiteral("terza")));
        // The backup holds the state from before this session, which shows that the refused save
        // touched neither the file nor its backup.
        QCOMPARE(ReadFileBytes(backup), second);
        // The refusal is the only message: OK saves without asking.
        QCOMPARE(dialogs_->messages().size(), 1);
    }

    // From the main window: "Apri Cronoprogramma" on a new file, a phase typed in the phase
    // window on a new row, "OK", "OK": the file holds what the window showed.
    void openFromMainWindowAndSave() {
        // Checked first, since the rest of the test runs these two commands.
        for (Action action : {Action::OpenSchedule, Action::ViewSchedule}) {
            const MainCommand* command = FindMainCommand(action);
            QVERIFY(command && command->built);
        }
        TForm1 main(folder_->path(), {});
        const QString path = folder_->path(QStringLiteral("Scuola.CrP"));
        // The name is chosen without an extension; ScheduleFile must come out with .CrP added.
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Scuola")));
        bool shown = false;
        QStringList before;
        OnScheduleWindow([&](TFormCronoP* w) {
            shown = true;
            QCOMPARE(ScheduleFile, path);
            QCOMPARE(w->windowTitle(), QStringLiteral("Cronoprogramma - ") + DisplayFileName(path));
            // Row 1 is the one before the first phase row, so this means that there are no phases.
            QCOMPARE(LastPhaseRow(), 1);
            SelectPhaseRows(w, 2, 2);
            // Registered before the menu item opens the phase window, which comes up with the
            // defaults of a first phase, number 01 among them.
            OnModal<TFormCronoPdati>([](TFormCronoPdati* p) {
                QCOMPARE(p->PhaseEdit->text(), QStringLiteral("01"));
                p->DescriptionBox->setEditText(QStringLiteral("Scavi di fondazione"));
                // 10 000 x 40 / 100 = 4 000 of labour, and 4 000 / 25 = 160 hours. The hours are
                // not typed, so the 160 found in the file at the end was computed by the window.
                TypeInScheduleField(p->AmountEdit, QStringLiteral("10000"));
                TypeInScheduleField(p->ShareEdit, QStringLiteral("40"));
                TypeInScheduleField(p->HourlyCostEdit, QStringLiteral("25"));
                QTest::mouseClick(p->OkButton, Qt::LeftButton);
            });
            w->MenuItem(QStringLiteral("Dati lavoro"))->trigger();
            QCOMPARE(Schedule.Phases.cell(2, PhaseDescriptionColumn), QStringLiteral("Scavi di fondazione"));
            QCOMPARE(w->PhaseGrid->model()->index(0, PhaseAmountColumn).data().toString(),
                     QStringLiteral("10 000,00"));
            QCOMPARE(w->WorksAmountEdit->text(), QStringLiteral("10 000,00 "));
            QVERIFY(w->windowTitle().endsWith(QStringLiteral(" [modificato]")));
            // Taken just before OK. Comparing it with the lines made from the file read back
            // covers whatever the format stores, not just the cells named in this test.
            before = ScheduleFileLines(Schedule);
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        main.RunCommand(Action::OpenSchedule);
        QVERIFY(shown);
        QCOMPARE(dialogs_->messages(), QStringList());

        // Read into a separate object, so that the global schedule can't make up for something the
        // file lacks.
        WorkScheduleData read;
        bool bad = false;
        QCOMPARE(ReadScheduleLines(FileLines(path), read, bad), ScheduleReadStatus::Read);
        QVERIFY(!bad);
        QCOMPARE(ScheduleFileLines(read), before);
        QCOMPARE(read.Phases.cell(2, PhaseHoursColumn), QStringLiteral("160"));

        // "Visualizza Cronoprogramma" opens the same schedule without asking.
        shown = false;
        OnScheduleWindow([&](TFormCronoP* w) {
            shown = true;
            QCOMPARE(w->PhaseGrid->model()->index(0, PhaseDescriptionColumn).data().toString(),
                     QStringLiteral("Scavi di fondazione"));
        });
        main.RunCommand(Action::ViewSchedule);
        QVERIFY(shown);
        // The single request is the one made by OpenSchedule; ViewSchedule added none.
        QCOMPARE(dialogs_->fileRequests.size(), 1);
    }
};

// Unlike the phase tests this one shows widgets, so it needs the main with a GUI application.
QUIB_TEST_MAIN(TestScheduleWindow)
#include "tst_schedule_window.moc"
