// The bulk change, the monthly balances and the sheet's print driven offscreen from the main
// window, as a user would.
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/ui/question_dialog.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "costbook/monthly_balances.h"
#include "costbook/sheet_clipboard.h"
#include "costbook/ui/cost_bulk_change_window.h"
#include "costbook/ui/cost_codes_windows.h"
#include "costbook/ui/month_sheet_window.h"
#include "costbook/ui/monthly_balances_window.h"
#include "estimating/ui/row_grid_view.h"
#include "printing/grid_print_service.h"
#include "printing/text_report.h"
#include "printing/ui/grid_report_window.h"
#include "costbook/kept_reports.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Runs action on the modal window of type T once it is shown; fails after ten seconds.
template <typename T>
void WhenBulkModal(std::function<void(T*)> action, int triesLeft = 1000) {
    // A modal window blocks its caller in its own event loop, so the action has to be queued
    // before the window is opened, and the timer then fires inside that loop. The lambda takes
    // action and triesLeft by value because this function has returned long before the timer runs.
    QTimer::singleShot(10, [action, triesLeft] {
        // The cast gives null while no modal window is up or while one of another type is on top,
        // so with nested windows each queued action waits for its own type.
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            // Each try is a new 10 ms timer with one less to go: from 1000 down to 0 that makes
            // 1001 looks, a little over ten seconds. QFAIL marks the test as failed but returns
            // from this lambda alone.
            if (triesLeft > 0)
                WhenBulkModal<T>(action, triesLeft - 1);
            else
                QFAIL("the modal window did not come");
            return;
        }
        // The window's opening call is still on the stack here and returns only when the window
        // closes, so an action that leaves its window open holds up the test.
        action(window);
    });
}

// One run of the program over a temporary folder. The site is a path without extension, to which
// each file's extension is added: Ponte.B24 is the sheet of November 2024, Ponte.C24 that of
// December, Ponte.125 that of January 2025, and Ponte.S24 and Ponte.S25 hold the balances of the
// two years. Members are destroyed in reverse order, so the folder, declared first, outlasts the
// window and the files in use.
struct BulkRun {
    TempProgramFolder folder;
    std::unique_ptr<TForm1> window;
    QString site;
    BulkRun() {
        window = std::make_unique<TForm1>(folder.path(), QStringList());
        site = folder.path("Ponte");
        // The fixtures are copied byte for byte under the site's name, so a test may damage or
        // rewrite its files and still compare them with the untouched originals.
        for (const char* ext : {".B24", ".C24", ".125", ".S24", ".S25", ".csc", ".cdc"})
            WriteFileBytes(site + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext)));
    }
    ~BulkRun() {
        // The window goes before the two session hooks are emptied, and the hooks are emptied here
        // so that neither reaches the next test.
        window.reset();
        SetSessionObserver({});
        SetSessionClock({});
    }
};

}  // namespace

// Each test sets the site, year and month globals, queues its action with WhenBulkModal and then
// opens the window, which blocks until the action closes it. A check that fails inside an action
// leaves only that lambda, so the actions set a flag that the test verifies after the window has
// closed: still false, it shows that the action never came or stopped before that point.
class TestCostBulkWindows : public QObject {
    Q_OBJECT

private slots:
    // Qt runs this before every test function and every data row. The graphic print is chosen
    // after the reset, so that the reset cannot undo it.
    void init() {
        ResetProgramState();
        CostSheetPrintGraphic = true;
    }

    // The grid follows the year and site boxes, and the print's title names the figures it
    // prints: a year set without "Calcola", then a site typed in its box.
    void balancesPrintNamesWhatIsShown() {
        ScriptedDialogs dialogs;
        BulkRun run;
        KeptTextReports view;
        ReportRendererChoices = QString(11, QLatin1Char('S')) + QLatin1Char('N');
        // The window takes its first site and year from these globals, so they are set before it
        // opens.
        CostSiteFile = run.site;
        CostYear = 2024;
        const QString other = run.folder.path("Scuola");
        bool checked = false;
        WhenBulkModal<TFormpSalMen>([&](TFormpSalMen* w) {
            // Closed however the checks end, so that a failure cannot leave the test waiting.
            struct Closer {
                QDialog* window;
                ~Closer() {
                    if (window->isVisible()) window->reject();
                }
            } closer{w};
            QCOMPARE(w->grid.cell(12, MonthlyBalanceIncome).trimmed(), QString("5 000,00"));
            // Changing the year must be enough to refill the grid. December's 5 000,00 belongs to
            // 2024 and goes blank, while January, row 1, shows the 1 145,00 of 2025.
            w->YearBox->setValue(2025);
            QVERIFY(w->grid.cell(12, MonthlyBalanceIncome).trimmed().isEmpty());
            QCOMPARE(w->grid.cell(1, MonthlyBalanceExpense).trimmed(), QString("1 145,00"));
            QTest::mouseClick(w->PrintButton, Qt::LeftButton);
            QCOMPARE(view.shown.size(), 1);
            // The two spaces after the year belong to the title; trimmed() only takes blanks off
            // the ends.
            QCOMPARE(view.shown[0].first().trimmed(), "Saldi relativi al 2025  del cantiere: " + run.site);
            QVERIFY(view.shown[0].join('\n').contains("1 145,00"));
            QVERIFY(!view.shown[0].join('\n').contains("5 000,00"));
            // "Scheda" opens the year shown.
            w->Grid->setCurrentIndex(w->Grid->model()->index(0, 0));
            // CostYear was 2024 when the window opened. It must follow the year box by the time a
            // row is chosen, or "Scheda" would open January of the wrong year.
            QCOMPARE(CostYear, 2025);
            // No files were made for this site, so its print must carry the new name and none of
            // the figures that Ponte had in the grid.
            w->SiteBox->setText(other);
            QTest::mouseClick(w->PrintButton, Qt::LeftButton);
            QCOMPARE(view.shown.size(), 2);
            QCOMPARE(view.shown[1].first().trimmed(), "Saldi relativi al 2025  del cantiere: " + other);
            QVERIFY(!view.shown[1].join('\n').contains("1 145,00"));
            checked = true;
        });
        ShowMonthlyBalances();
        QVERIFY(checked);
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // A damaged balances file over a November cut short: the window names both once, shows
    // no figure, prints nothing and "Calcola" writes nothing; mended, "Calcola" writes the year.
    void unknownYearNeitherShownNorPrinted() {
        ScriptedDialogs dialogs;
        BulkRun run;
        KeptTextReports view;
        ReportRendererChoices = QString(11, QLatin1Char('S')) + QLatin1Char('N');
        QVERIFY(WriteFileBytes(run.site + ".S24", JoinLines(QStringList(20, " 7.00000000000000E+0000"))));
        // Two different states are kept: the balances as already damaged, to show that nothing
        // rewrites them, and November while still whole, to mend it later.
        const QByteArray balances = ReadFileBytes(run.site + ".S24");
        const QByteArray november = ReadFileBytes(run.site + ".B24");
        QStringList lines;
        QVERIFY(ReadLineFile(run.site + ".B24", lines));
        lines.removeLast();
        QVERIFY(WriteFileBytes(run.site + ".B24", JoinLines(lines)));
        // Both faults and the refusal come in a single message, the balances file first and then
        // the sheet, with paths in the form ToSlashes gives them.
        const QString refused = ErrorText("File danneggiato [" + ToSlashes(run.site + ".S24") + "], riga 21\n" +
                                          "File danneggiato [" + ToSlashes(run.site + ".B24") + "], riga 19\n" +
                                          "I saldi dell'anno non sono stati ricalcolati: correggere le schede danneggiate");
        CostSiteFile = run.site;
        CostYear = 2024;
        bool checked = false;
        WhenBulkModal<TFormpSalMen>([&](TFormpSalMen* w) {
            struct Closer {
                QDialog* window;
                ~Closer() {
                    if (window->isVisible()) window->reject();
                }
            } closer{w};
            QCOMPARE(dialogs.messages(), QStringList{refused});
            // Rows 1 to 12 are the months and row 13 the total. Column 0 names the row, so the
            // check begins at the first column of figures.
            for (int r = 1; r <= 13; ++r)
                for (int c = MonthlyBalanceIncome; c < MonthlyBalanceColumnCount; ++c)
                    QVERIFY(w->grid.cell(r, c).trimmed().isEmpty());
            // Print and "Calcola" each refuse with the message already given at the opening, hence
            // three equal messages in all.
            QTest::mouseClick(w->PrintButton, Qt::LeftButton);
            QTest::mouseClick(w->ComputeButton, Qt::LeftButton);
            QCOMPARE(dialogs.messages(), (QStringList{refused, refused, refused}));
            QVERIFY(view.shown.isEmpty());
            QCOMPARE(ReadFileBytes(run.site + ".S24"), balances);

            // Only November is mended. The balances file is still damaged, but it can be worked
            // out again from the sheets, so "Calcola" now goes through and writes it whole.
            QVERIFY(WriteFileBytes(run.site + ".B24", november));
            dialogs.clear();
            QTest::mouseClick(w->ComputeButton, Qt::LeftButton);
            QCOMPARE(dialogs.messages().size(), 1);  // the damaged balances file, recomputed
            QCOMPARE(w->grid.cell(13, MonthlyBalanceIncome).trimmed(), QString("15 000,00"));
            QCOMPARE(ReadFileBytes(run.site + ".S24"), ReadFileBytes(FixturePath("golden_costbook_Ponte.S24")));
            QTest::mouseClick(w->PrintButton, Qt::LeftButton);
            QCOMPARE(view.shown.size(), 1);
            checked = true;
        });
        ShowMonthlyBalances();
        QVERIFY(checked);
    }

    // "Saldi mensili": the stored year, "Calcola" over a zeroed balances file, December's sheet
    // by a double click; afterwards the site and month are as before.
    void monthlyBalancesFromTheMainWindow() {
        ScriptedDialogs dialogs;
        BulkRun run;
        // A zeroed balances file makes the stored figures differ from what the sheets give, so the
        // figures seen after "Calcola" can only come from a new computation.
        QVERIFY(WriteFileBytes(run.site + ".S24", ReadFileBytes(FixturePath("golden_cost_bulk_zero.S"))));
        CostSiteFile = run.site;
        CostYear = 2024;
        // March is none of the months opened below, so finding it again at the end proves that the
        // window put the month back.
        CostMonth = 3;
        QAction* action = run.window->MenuAction(Action::MonthlyBalances);
        QVERIFY(action && action->isEnabled());
        bool checked = false, sheetShown = false;
        WhenBulkModal<TFormpSalMen>([&](TFormpSalMen* w) {
            QCOMPARE(w->YearBox->value(), 2024);
            QVERIFY(w->grid.cell(12, 1).trimmed().isEmpty());  // the zeroed file
            QTest::mouseClick(w->ComputeButton, Qt::LeftButton);
            QCOMPARE(w->grid.cell(12, 1).trimmed(), QString("5 000,00"));
            // Column 4 is the running balance and not the month's own: December alone gives 5
            // 000,00 - 1 326,00 = 3 674,00, while 15 000,00 - 3 576,47 over the whole work gives
            // 11 423,53.
            QCOMPARE(w->grid.cell(12, 4).trimmed(), QString("11 423,53"));
            QCOMPARE(ReadFileBytes(run.site + ".S24"), ReadFileBytes(FixturePath("golden_costbook_Ponte.S24")));
            // The model counts from 0 without the heading and the grid's cells from 1, so December
            // is model row 11 and grid row 12.
            const QModelIndex december = w->Grid->model()->index(11, 0);
            w->Grid->setCurrentIndex(december);
            QVERIFY(w->SheetButton->isVisible());
            QCOMPARE(w->SheetButton->text(), QString("Vis. P.N. di Dicembre"));
            // With the second choice the rows are numbered periods, the fourth being "4°". None is
            // a single month, so there is no sheet to open and the button hides.
            w->PeriodBox->setCurrentIndex(1);
            QVERIFY(!w->SheetButton->isVisible());
            QCOMPARE(w->grid.cell(4, 0), QString("4°"));
            w->PeriodBox->setCurrentIndex(0);
            // Queued before the double click, since emit does not return until the sheet it opens
            // has closed.
            WhenBulkModal<TFormpScheda>([&](TFormpScheda* sheet) {
                sheetShown = true;
                QVERIFY(sheet->windowTitle().startsWith("Scheda di Dicembre 2024"));
                sheet->reject();
            });
            w->Grid->setCurrentIndex(w->Grid->model()->index(11, 1));
            emit w->Grid->doubleClicked(w->Grid->model()->index(11, 1));
            QVERIFY(sheetShown);
            // A sheet saved from "Scheda": the grid shows the balances file again at once.
            w->Grid->setCurrentIndex(w->Grid->model()->index(11, 1));
            bool saved = false;
            WhenBulkModal<TFormpScheda>([&](TFormpScheda* sheet) {
                // The new row goes under the last used one: 1 x 100 on an income code brings
                // December from 5 000,00 to 5 100,00 and the total from 15 000,00 to 15 100,00.
                const int row = sheet->sheet.lastUsedRow() + 1;
                sheet->sheet.grid.cells.setCell(row, SheetDay, "20");
                sheet->sheet.grid.cells.setCell(row, SheetCode, "E0001");
                sheet->sheet.grid.cells.setCell(row, SheetQuantity, "1");
                sheet->sheet.grid.cells.setCell(row, SheetPrice, "100");
                // The values were put straight into the cells and not typed, so the sheet is
                // marked as changed by hand before it is saved.
                sheet->sheet.modified = true;
                sheet->saveAndClose();
                saved = !sheet->isVisible();
            });
            QTest::mouseClick(w->SheetButton, Qt::LeftButton);
            QVERIFY(saved);
            QCOMPARE(w->grid.cell(12, 1).trimmed(), QString("5 100,00"));
            QCOMPARE(w->grid.cell(13, 1).trimmed(), QString("15 100,00"));
            checked = true;
            w->CloseButton->click();
        });
        action->trigger();
        QVERIFY(checked);
        QCOMPARE(CostMonth, 3);
        QCOMPARE(CostSiteFile, run.site);
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // "Modifica/Cancella" with a typed site, range and codes.
    void bulkChangeFromTheMainWindow() {
        ScriptedDialogs dialogs;
        BulkRun run;
        // The current site differs from the one typed in the window, so the last checks can tell
        // whether the change reached the typed site and left the current one alone.
        const QString other = run.folder.path("Altro");
        CostSiteFile = other;
        CostYear = 2024;
        QAction* action = run.window->MenuAction(Action::CostBulkChange);
        QVERIFY(action && action->isEnabled());
        bool checked = false;
        WhenBulkModal<TFormpModDaa>([&](TFormpModDaa* w) {
            QCOMPARE(w->windowTitle(), QString("Modifica / Cancel. rapida delle registrazioni"));
            QVERIFY(w->OldCodeBox->text().isEmpty());
            w->SiteBox->setText(run.site);
            // The range crosses the end of the year, so a single run has to rewrite the sheets of
            // December 2024 and January 2025.
            w->FromDate->setDate(QDate(2024, 12, 15));
            w->ToDate->setDate(QDate(2025, 1, 10));
            QTest::keyClicks(w->OldCodeBox, "u1");
            // Typing only turns the code to upper case; the zeros are added when the action runs,
            // which is why the box reads U1 here and U0001 afterwards.
            QCOMPARE(w->OldCodeBox->text(), QString("U1"));
            QTest::keyClicks(w->NewCodeBox, "u4");
            QTest::mouseClick(w->ActionButton, Qt::LeftButton);
            QCOMPARE(w->ResultLabel->text(), QString("Modificate 2 reg."));
            QCOMPARE(w->OldCodeBox->text(), QString("U0001"));
            // Only the look of the window is checked for a deletion: it is closed without pressing
            // "Cancella", so the files compared below hold the code change alone.
            w->DeleteChoice->setChecked(true);
            QCOMPARE(w->ActionButton->text(), QString("Cancella"));
            QVERIFY(!w->NewCodeBox->isVisible());
            checked = true;
            w->CloseButton->click();
        });
        action->trigger();
        QVERIFY(checked);
        QCOMPARE(ReadFileBytes(run.site + ".C24"), ReadFileBytes(FixturePath("golden_cost_bulk_Ponte.C24")));
        QCOMPARE(ReadFileBytes(run.site + ".125"), ReadFileBytes(FixturePath("golden_cost_bulk_Ponte.125")));
        QCOMPARE(CostSiteFile, other);  // the site current before
        // The next opening proposes the range used last.
        bool again = false;
        WhenBulkModal<TFormpModDaa>([&](TFormpModDaa* w) {
            QCOMPARE(w->FromDate->date(), QDate(2024, 12, 15));
            QCOMPARE(w->ToDate->date(), QDate(2025, 1, 10));
            again = true;
            w->CloseButton->click();
        });
        action->trigger();
        QVERIFY(again);
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // "Cancella" over a range asks first, on the program's own question window: Enter alone
    // answers "No", and every sheet and balance stays as it was.
    void deletionQuestionEnterKeepsEverything() {
        // The real question window is wanted here, not scripted answers. The handler is declared
        // before the run, so it outlives the main window that may call on it.
        WidgetDialogHandler handler;
        InstallDialogHandler(&handler);
        BulkRun run;
        const char* const exts[] = {".B24", ".C24", ".125", ".S24", ".S25"};
        QMap<QString, QByteArray> before;
        for (const char* ext : exts) before[ext] = ReadFileBytes(run.site + ext);
        CostSiteFile = run.site;
        CostYear = 2024;
        QString asked;
        bool checked = false;
        WhenBulkModal<TFormpModDaa>([&](TFormpModDaa* w) {
            // The range covers all three months whole and no code is typed, so a "Yes" would empty
            // every sheet of the site.
            w->FromDate->setDate(QDate(2024, 11, 1));
            w->ToDate->setDate(QDate(2025, 1, 31));
            w->DeleteChoice->setChecked(true);
            WhenModalThenClose<TForm40>([&](TForm40* q) {
                asked = q->Label1->text();
                // The focus may come a little after the window shows, so it is waited for; Enter
                // sent earlier would not prove which button answers it.
                QTRY_VERIFY(q->Button2_no->hasFocus());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY(!q->isVisible());
                QCOMPARE(q->answer(), int(AnswerNo));
            });
            QTest::mouseClick(w->ActionButton, Qt::LeftButton);
            QCOMPARE(w->ResultLabel->text(), QString());
            checked = true;
            w->CloseButton->click();
        });
        run.window->MenuAction(Action::CostBulkChange)->trigger();
        // The handler is a local object, so it is taken out before the first check of this
        // function: a failing check returns at once and would leave a pointer to a dead handler.
        InstallDialogHandler(nullptr);
        QVERIFY(checked);
        QVERIFY2(asked.contains("Cancellare tutte le registrazioni"), qPrintable(asked));
        for (const char* ext : exts) QCOMPARE(ReadFileBytes(run.site + ext), before[ext]);
    }

    // From the codes window: a change of the row's own code hands the new code back; a
    // change of another code or a deletion hands back the code it was opened with.
    void codesWindowTakesTheChangedCode_data() {
        QTest::addColumn<QString>("oldCode");
        QTest::addColumn<bool>("deletion");
        QTest::addColumn<QString>("cell");
        QTest::newRow("own code") << "U0001" << false << "U0009";
        QTest::newRow("another code") << "U0003" << false << "U0001";
        QTest::newRow("deletion") << "" << true << "U0001";
    }
    // The codes window is the outer modal one and the bulk change opens over it, so its action is
    // queued from inside the first. All three rows start from U0001; "cell" is what that row must
    // hold once the inner window has closed.
    void codesWindowTakesTheChangedCode() {
        QFETCH(QString, oldCode);
        QFETCH(bool, deletion);
        QFETCH(QString, cell);
        ScriptedDialogs dialogs;
        // Deleting asks for confirmation, so the answer is queued before any window opens.
        dialogs.answers.enqueue(AnswerYes);
        BulkRun run;
        CostSiteFile = run.site;
        CostYear = 2024;
        bool checked = false;
        WhenBulkModal<TFormpCodMov>([&](TFormpCodMov* codes) {
            QVERIFY(codes->BulkChangeButton->isEnabled());
            // The expense grid is the lower one. This flag tells the editor which of its two grids
            // the user was last in, and so which row's code the bulk change starts from.
            codes->editor.lowerClicked = true;
            RowGrid& g = codes->editor.expense;
            int row = 0;
            // Row 0 is the heading, so row stays 0 when U0001 is not found and the check below
            // stops there.
            for (int r = 1; r < g.rowCount(); ++r)
                if (g.cell(r, 0) == "U0001") row = r;
            QVERIFY(row > 0);
            g.setCurrentCell(row, 0);
            WhenBulkModal<TFormpModDaa>([&](TFormpModDaa* w) {
                QCOMPARE(w->OldCodeBox->text(), QString("U0001"));
                QVERIFY(!w->SiteBox->isVisible());
                QVERIFY(w->SiteLabel->text().startsWith("Sul Cantiere "));
                w->FromDate->setDate(QDate(2024, 1, 1));
                w->ToDate->setDate(QDate(2025, 12, 31));
                if (deletion) {
                    w->DeleteChoice->setChecked(true);
                } else {
                    w->OldCodeBox->setText(oldCode);
                    w->NewCodeBox->setText("U0009");
                }
                QTest::mouseClick(w->ActionButton, Qt::LeftButton);
                w->CloseButton->click();
            });
            QTest::mouseClick(codes->BulkChangeButton, Qt::LeftButton);
            QCOMPARE(g.cell(row, 0), cell);
            // Only a code really replaced in the row counts as an edit of the codes; the other two
            // cases must leave nothing to save.
            QCOMPARE(codes->editor.modified, cell != "U0001");
            checked = true;
            codes->editor.modified = false;
            codes->reject();
        });
        run.window->MenuAction(Action::CostCodes)->trigger();
        QVERIFY(checked);
    }

    // December's "Stampa" through the graphic report to a PDF: the grid and, in the footer,
    // the totals.
    void decemberPrintedToPdf() {
        if (!HavePoppler()) QSKIP("poppler-utils not installed");
        ScriptedDialogs dialogs;
        BulkRun run;
        InstallGridReportWindow();
        const QString pdf = run.folder.path("dicembre.pdf");
        // The answer to the file question is queued ahead, and the PDF button then writes to this
        // path.
        dialogs.saveFiles << pdf;
        CostSiteFile = run.site;
        CostMonth = 12;
        CostYear = 2024;
        bool printed = false;
        WhenBulkModal<TFormpScheda>([&](TFormpScheda* sheet) {
            QVERIFY(sheet->PrintButton->isEnabled());
            QVERIFY(sheet->DefaultCodesBox->isChecked());  // the graphic report at first
            sheet->PrintTotalsBox->setChecked(true);
            WhenBulkModal<TFormAntStGrf>([&](TFormAntStGrf* graphic) {
                // The second action is armed before the PDF button is clicked and runs when a
                // report window is the active modal one again. Closing it is what lets the click
                // on PrintButton return.
                WhenBulkModal<TFormAntStGrf>([&](TFormAntStGrf* again) {
                    printed = true;
                    again->CloseButton->click();
                });
                graphic->PdfButton->click();
            });
            QTest::mouseClick(sheet->PrintButton, Qt::LeftButton);
            sheet->reject();
        });
        ShowMonthSheet(run.window.get());
        // The report window is taken out before the first check of this function, as a failing
        // check would return and leave it installed for later tests.
        SetGridReportWindow({});
        QVERIFY(printed);
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains("Secondo acconto"), qPrintable(text));
        // The footer has two sums: the month's own, and the one from the start of the work, whose
        // 11 423,53 is also December's running balance in the monthly balances.
        QVERIFY2(text.contains("del mese: 5 000,00 - 1 326,00 = 3 674,00"), qPrintable(text));
        QVERIFY2(text.contains("totale: 15 000,00 - 3 576,47 = 11 423,53"), qPrintable(text));
    }
};

QUIB_TEST_MAIN(TestCostBulkWindows)
#include "tst_cost_bulk_windows.moc"
