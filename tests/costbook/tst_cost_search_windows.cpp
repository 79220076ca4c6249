// The search and balance sheet windows driven from the main window: a search, its grouping
// and print; the balance sheet computed at opening and again after a change of range, its
// PDF; the configurations stored and loaded back into every control.
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/config_sets.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/session.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "costbook/ui/cost_balance_sheet_window.h"
#include "costbook/ui/cost_search_window.h"
#include "printing/grid_print_service.h"
#include "printing/grid_report.h"
#include "printing/grid_report_layout.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// The window tests copy the fixture files of two sites into a temporary program folder, open the
// search or balance sheet window and work its real controls. SearchRun holds what they share: the
// folder, a main window and Ponte as the current site. A menu command opens its window modally, so
// a test hands its script to WhenModal first and then triggers the command. Hooks take the place
// of the configuration dialog and the report window, and ScriptedDialogs collects the messages.
// Site, month and date ranges are globals, so their state passes from one window to the next
// within a test.
struct SearchRun {
    // Declared before window, so it is built first and destroyed last: the main window is given
    // this folder's path and must not outlive it.
    TempProgramFolder folder;
    std::unique_ptr<TForm1> window;
    QString ponte, scuola;
    SearchRun() {
        window = std::make_unique<TForm1>(folder.path(), QStringList());
        ponte = folder.path("Ponte");
        scuola = folder.path("Scuola");
        // A month sheet's extension is the month as one digit, with A to C for 10 to 12, then the
        // year in two digits: .B24 is November 2024, .C24 December 2024 and .125 January 2025.
        // Ponte therefore has registrations on both sides of a year end.
        for (const char* ext : {".csc", ".cdc", ".B24", ".C24", ".125", ".S24"})
            WriteFileBytes(ponte + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext)));
        for (const char* ext :
             {".csc", ".124", ".224", ".324", ".424", ".624", ".924", ".A24", ".B24", ".C24"})
            WriteFileBytes(scuola + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Scuola") + ext)));
        // Ponte in November 2024 is what the windows find as current. searchFromMainWindow relies
        // on it twice, for the site shown at opening and for the site that must be back after
        // closing.
        SetCostSite(ponte, true);
        CostYear = 2024;
        CostMonth = 11;
    }
    // The hooks are global and hold lambdas that capture the test's locals by reference, so a hook
    // left set would reach into a finished test. The main window goes first, before any hook is
    // cleared.
    ~SearchRun() {
        window.reset();
        SetSessionObserver({});
        SetSessionClock({});
        SetConfigurationDialog({});
        SetGridReportWindow({});
    }
};

// Takes day, month, year, the order of DateParts and of the dates on screen, and turns them round
// for QDate: 31, 1, 2025 becomes QDate(2025, 1, 31).
void SetPickerDate(QDateEdit* edit, int day, int month, int year) { edit->setDate(QDate(year, month, day)); }

}  // namespace

class TestCostSearchWindows : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function, so a site, range or option left in the
    // globals by one test does not reach the next.
    void init() { ResetProgramState(); }

    void commandsBuilt() {
        for (Action a : {Action::CostSearch, Action::CostBalance}) {
            const MainCommand* command = FindMainCommand(a);
            // The pointer is tested first, so a command that is not found fails the check instead
            // of being dereferenced.
            QVERIFY(command && command->built);
        }
    }

    // "Ricerca", a search over the worked example, "mese", "Stampa"; the site current before
    // comes back after the window chose another one.
    void searchFromMainWindow() {
        ScriptedDialogs dialogs;
        SearchRun run;
        QVERIFY(run.window->MenuAction(Action::CostSearch)->isEnabled());
        // A QCOMPARE or QVERIFY that fails inside the script only returns from the lambda, not
        // from the test. The flag is set after the script's last check, so the test on it after
        // trigger() also catches a script that stopped early or never ran.
        bool done = false;
        QString title;
        int lastRow = -1, bodyEnd = -1;
        QStringList headings;
        // The request is only borrowed for the call, so what the later checks need is copied out
        // here before the report is opened as usual.
        SetGridReportWindow([&](GridReportForm& form, const GridReportRequest& request, QString& flags) {
            title = request.Title;
            lastRow = request.LastRow;
            bodyEnd = request.BodyEndRow;
            for (int c = 0; c < request.Grid->columnCount(); ++c) headings << request.Grid->cellText(0, c);
            OpenGridReport(form, request, flags);
        });
        quib::test::WhenModal<TFormpRicerc>([&](TFormpRicerc* w) {
            QCOMPARE(w->SiteBox->text(), run.ponte);
            QCOMPARE(w->fromDate(), (DateParts{1, 1, 2024}));
            QVERIFY(!w->GroupingGroup->isVisible());
            SetPickerDate(w->FromDate, 1, 11, 2024);
            SetPickerDate(w->ToDate, 31, 1, 2025);
            // Typed key by key in lower case to pass through the box's own input handling: the
            // text must turn to capitals and tick its check without further help.
            QTest::keyClicks(w->CodeBox, "u0001");
            QCOMPARE(w->CodeBox->text(), QStringLiteral("U0001"));
            QVERIFY(w->CodeCheck->isChecked());
            w->SearchButton->click();
            QCOMPARE(w->ResultLabel->text(), QStringLiteral("Trovate 3 reg."));
            // Row 0 is the heading, so the third registration is row 3. The balance column runs on
            // from row to row, which makes this the balance of all three.
            QCOMPARE(w->search.grid.cell(3, SearchBalance), QStringLiteral("-2 252,00"));
            QCOMPARE(w->windowTitle(), "Ricerca dal 01/11/2024 al 31/01/2025 sul cantiere " + run.ponte);
            // Emptying the box also unticks its check, so the next search is no longer limited to
            // U0001 and finds ten registrations instead of three.
            w->CodeBox->clear();
            QVERIFY(!w->CodeCheck->isChecked());
            w->SearchButton->click();
            QCOMPARE(w->ResultLabel->text(), QStringLiteral("Trovate 10 reg."));
            QVERIFY(w->GroupingGroup->isVisible());
            QVERIFY(w->SumGroup->isVisible());
            // The ten registrations fall in November, December and January, so grouping leaves
            // three rows, the last being 01/2025. Its running balance is the same 14 278,53 that
            // row 10 of the ungrouped list shows in damagedMonthRefused.
            w->MonthButton->click();
            QVERIFY(!w->GroupingGroup->isVisible());
            QCOMPARE(w->search.grid.cell(3, SearchDate), QStringLiteral("01/2025"));
            QCOMPARE(w->search.grid.cell(3, SearchBalance), QStringLiteral("14 278,53"));
            QCOMPARE(w->ResultLabel->text(), QStringLiteral("Trovate 3 reg."));
            // The adder over two rows.
            w->SumCheck->setChecked(true);
            // The adder takes income less expense, though the cells selected are in the income
            // column. November and December give 15 000,00 - 3 576,47 = 11 423,53, the 2024 totals
            // of the balance sheet test. The view's model counts rows from 0 below the heading,
            // while grid.cell() counts the heading as row 0.
            w->Grid->setCurrentIndex(w->Grid->model()->index(0, SearchIncome));
            w->Grid->setCurrentIndex(w->Grid->model()->index(1, SearchIncome));
            QCOMPARE(w->SumBox->text(), QStringLiteral("11 423,53"));
            QCOMPARE(w->SortButton->toolTip(), QStringLiteral("Ordina rispetto alla colonna \"Entrate\""));
            // Printed while Ponte is still the site searched, before the switch to Scuola, so the
            // title caught by the hook must end with Ponte's path.
            w->PrintButton->click();
            // Another site made current from the window.
            w->SiteBox->setText(run.scuola);
            w->SearchButton->click();
            QCOMPARE(CostSiteFile, run.scuola);
            done = true;
            w->CloseButton->click();
        });
        run.window->MenuAction(Action::CostSearch)->trigger();
        QVERIFY(done);
        QCOMPARE(title.right(QStringLiteral(" sul cantiere ").size() + run.ponte.size()),
                 " sul cantiere " + run.ponte);
        // The three months are rows 1 to 3 and make up the body; the request goes on for two more
        // rows after it.
        QCOMPARE(lastRow, 5);
        QCOMPARE(bodyEnd, 3);
        // The graphic print has the text print's columns: "Data" to "Saldo", no "N.".
        QCOMPARE(headings.first(), QString("Data"));
        QCOMPARE(headings.last(), QString("Saldo"));
        QVERIFY(!headings.contains("N."));
        QCOMPARE(CostSiteFile, run.ponte);
        // The range chosen outlives the window in this global.
        QVERIFY(CostSearchRange.set);
        QCOMPARE(CostSearchRange.from, (DateParts{1, 11, 2024}));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // The range checks: a reversed range is refused.
    void searchReversedRange() {
        ScriptedDialogs dialogs;
        SearchRun run;
        // Built directly instead of from the menu, so there is no modal loop and runSearch() can
        // be called from the test itself.
        TFormpRicerc w;
        w.SiteBox->setText(run.ponte);
        SetPickerDate(w.FromDate, 1, 2, 2025);
        SetPickerDate(w.ToDate, 1, 1, 2025);
        w.runSearch();
        QCOMPARE(dialogs.messages(), QStringList{ErrorText("Intervallo errato")});
        // Cleared so that the count below is of the second search's messages alone.
        dialogs.clear();
        // From 1/1/2010 to 1/1/2025 the range is in order again but fifteen years long.
        SetPickerDate(w.FromDate, 1, 1, 2010);
        w.runSearch();  // more than ten years: asked, and "No" stops
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(w.search.results, 0);
    }

    // "Memorizza" then "Carica" in a fresh window: every control back.
    void searchConfigurationRoundTrip() {
        ScriptedDialogs dialogs;
        SearchRun run;
        const QString path = run.folder.path("Prova.~01");
        // The same path answers both "Memorizza" and "Carica", but only for the search window's
        // own extension, ~01; a request for another one gets no path.
        SetConfigurationDialog([&](const ConfigDialogRequest& request) {
            return request.extension == QStringLiteral("~01") ? path : QString();
        });
        {
            // This window is destroyed at the end of the block, before the second is built, so the
            // values can come back only through the file.
            TFormpRicerc w;
            w.SiteBox->setText(QStringLiteral("Ponte"));
            SetPickerDate(w.FromDate, 1, 11, 2024);
            SetPickerDate(w.ToDate, 31, 1, 2025);
            w.CodeBox->setText(QStringLiteral("U0*"));
            w.DescriptionBox->setText(QStringLiteral("MANODOPERA"));
            // Unticked after the text is set, because a change of text sets the check. The other
            // order would tick it again and lose the case tested here: a text stored with its
            // check off.
            w.DescriptionCheck->setChecked(false);
            // The accented letter makes the byte comparison below cover the encoding of the file
            // as well.
            w.AnnotationBox->setText(QStringLiteral("acconto è"));
            w.SumCheck->setChecked(true);
            w.SumBox->setText(QStringLiteral("-1.020,00"));
            w.DeleteCodeBox->setText(QStringLiteral("U0002"));
            w.StoreButton->click();
        }
        // Compared byte for byte, so a change in the order or format of the stored values fails
        // here even if store and load still agree with each other.
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath("golden_cost_config.~01")));
        TFormpRicerc w;
        // These two checks are set to the opposite of what was stored, so the load has to change
        // them; left at their defaults they would pass even if it skipped them.
        w.PrintTotalsCheck->setChecked(false);
        w.DifferentCheck->setChecked(true);
        w.LoadButton->click();
        QCOMPARE(w.SiteBox->text(), QStringLiteral("Ponte"));
        QCOMPARE(w.fromDate(), (DateParts{1, 11, 2024}));
        QCOMPARE(w.toDate(), (DateParts{31, 1, 2025}));
        QCOMPARE(w.CodeBox->text(), QStringLiteral("U0*"));
        QVERIFY(w.CodeCheck->isChecked());
        QVERIFY(!w.DescriptionCheck->isChecked());
        QCOMPARE(w.DescriptionBox->text(), QStringLiteral("MANODOPERA"));
        QVERIFY(w.AnnotationCheck->isChecked());
        QCOMPARE(w.AnnotationBox->text(), QStringLiteral("acconto è"));
        QVERIFY(w.SumCheck->isChecked());
        QCOMPARE(w.SumBox->text(), QStringLiteral("-1.020,00"));
        QCOMPARE(w.DeleteCodeBox->text(), QStringLiteral("U0002"));
        QVERIFY(w.PrintTotalsCheck->isChecked());
        QVERIFY(!w.DifferentCheck->isChecked());
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // "Bilancio" computes 2024 at opening; "Calcola" after a change of range; the PDF of the
    // graphic report holds "Totali".
    void balanceSheetFromMainWindow() {
        // Skipped before anything is built, since the text of the PDF cannot be read back without
        // these tools.
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        ScriptedDialogs dialogs;
        SearchRun run;
        const QString pdf = run.folder.path("bilancio.pdf");
        // The report is opened first because the PDF is written from the form, its settings and
        // its printed grid, and so needs the form already filled.
        SetGridReportWindow([&](GridReportForm& form, const GridReportRequest& request, QString& flags) {
            OpenGridReport(form, request, flags);
            QVERIFY(WriteGridReportPdf(form.Settings, BuildPrintedGrid(form), pdf));
        });
        bool done = false;
        quib::test::WhenModal<TFormpBilanc>([&](TFormpBilanc* w) {
            QCOMPARE(w->MainBox->text(), run.ponte);
            QCOMPARE(w->windowTitle(), QStringLiteral("Bilancio dal 01/01/2024 al 31/12/2024"));
            // Ponte's 2024: 15 000,00 in, 1 836,00 + 1 230,47 + 510,00 out.
            QCOMPARE(w->sheet.grid.cell(w->sheet.totalsRow, BalanceIncome), QStringLiteral("15 000,00"));
            QCOMPARE(w->sheet.grid.cell(w->sheet.totalsRow, BalanceExpense), QStringLiteral("3 576,47"));
            QVERIFY(w->ComputeButton->isEnabled());
            // The new range crosses the year end, so the sheets .C24 and .125 are both needed. The
            // totals are read through totalsRow, not a fixed row, as the number of rows may differ
            // between computations.
            SetPickerDate(w->FromDate, 1, 12, 2024);
            SetPickerDate(w->ToDate, 31, 1, 2025);
            w->ComputeButton->click();
            QCOMPARE(w->windowTitle(), QStringLiteral("Bilancio dal 01/12/2024 al 31/01/2025"));
            QCOMPARE(w->sheet.grid.cell(w->sheet.totalsRow, BalanceIncome), QStringLiteral("9 000,00"));
            QCOMPARE(w->sheet.grid.cell(w->sheet.totalsRow, BalanceExpense), QStringLiteral("2 471,00"));
            w->PrintButton->click();
            // No site: the commands say there is nothing to total.
            w->MainCheck->setChecked(false);
            QVERIFY(!w->ComputeButton->isEnabled());
            w->MainCheck->setChecked(true);
            done = true;
            w->CloseButton->click();
        });
        run.window->MenuAction(Action::CostBalance)->trigger();
        QVERIFY(done);
        // E0001 and U0002 are not in Ponte's list: named once per computation.
        QCOMPARE(dialogs.messages(), (QStringList{ErrorText("Codici non trovati: \"E0001\", \"U0002\""),
                                                  ErrorText("Codici non trovati: \"E0001\", \"U0002\"")}));
        QVERIFY(QFileInfo::exists(pdf));
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Totali")), qPrintable(text));
        // The print came after the second computation, so the PDF must hold the income of December
        // and January, not the 15 000,00 of the opening.
        QVERIFY2(text.contains(QStringLiteral("9 000,00")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Cantiere:")), qPrintable(text));
        QCOMPARE(CostBalanceRange.from, (DateParts{1, 12, 2024}));
    }

    // A month of Ponte cut short: the balance sheet at opening and the search list nothing,
    // name the sheet and that nothing was totalled, and "Stampa" prints nothing but says so
    // again. Mended, the same commands total the whole months and print them.
    void damagedMonthRefused() {
        ScriptedDialogs dialogs;
        SearchRun run;
        const QString december = run.ponte + ".C24";
        // Kept whole so that the file can be mended while a window is still open.
        const QByteArray whole = ReadFileBytes(december);
        QStringList lines;
        QVERIFY(ReadLineFile(december, lines));
        // A registration takes six lines, day, code, annotation, unit, quantity and price, so
        // dropping the last line leaves the final one with five.
        lines.removeLast();  // the last registration loses its price
        QVERIFY(WriteFileBytes(december, JoinLines(lines)));
        // A range already set is the one the window opens with. One year is short enough to be
        // computed at once, so the refusal is already among the messages when the script starts.
        CostBalanceRange = {true, {1, 1, 2024}, {31, 12, 2024}};
        int prints = 0;
        // Only counts the calls and opens no report, so prints shows whether "Stampa" got as far
        // as printing.
        SetGridReportWindow([&](GridReportForm&, const GridReportRequest&, QString&) { ++prints; });
        const QString named = "File danneggiato " + ResolveExistingPath(december);
        const QString balanceRefused = ErrorText(named + "\nIl bilancio non è stato calcolato: correggere le schede danneggiate");
        const QString searchRefused = ErrorText(named + "\nLa ricerca non è stata eseguita: correggere le schede danneggiate");
        bool balanceDone = false;
        quib::test::WhenModal<TFormpBilanc>([&](TFormpBilanc* w) {
            QCOMPARE(dialogs.messages(), QStringList{balanceRefused});
            // A totalsRow of 0 means that nothing has been computed; row 0 is the heading and can
            // never hold totals.
            QCOMPARE(w->sheet.totalsRow, 0);
            for (int r = 1; r < w->sheet.grid.rowCount(); ++r)
                for (int c = 0; c < BalanceColumnCount; ++c) QVERIFY(w->sheet.grid.cell(r, c).isEmpty());
            w->PrintButton->click();
            QCOMPARE(dialogs.messages(), (QStringList{balanceRefused, balanceRefused}));
            QVERIFY(WriteFileBytes(december, whole));
            dialogs.clear();
            // The file was mended behind the open window, so this passes only if "Calcola" reads
            // the sheets again.
            w->ComputeButton->click();
            // Ponte's 2024: 15 000,00 in, 1 836,00 + 1 230,47 + 510,00 out.
            QCOMPARE(w->sheet.grid.cell(w->sheet.totalsRow, BalanceIncome), QStringLiteral("15 000,00"));
            QCOMPARE(w->sheet.grid.cell(w->sheet.totalsRow, BalanceExpense), QStringLiteral("3 576,47"));
            // Still 0 after the earlier "Stampa": the refused print never reached the report hook.
            QCOMPARE(prints, 0);
            w->PrintButton->click();
            QCOMPARE(prints, 1);
            balanceDone = true;
            w->CloseButton->click();
        });
        run.window->MenuAction(Action::CostBalance)->trigger();
        QVERIFY(balanceDone);

        QVERIFY(WriteFileBytes(december, JoinLines(lines)));
        // Drops whatever the mended computation said, such as the codes not found that the balance
        // sheet names each time, so that the search's refusal stands alone.
        dialogs.clear();
        bool searchDone = false;
        quib::test::WhenModal<TFormpRicerc>([&](TFormpRicerc* w) {
            // December lies in the middle of this range. November and January are whole, yet the
            // search must list nothing rather than give a balance that leaves a month out.
            SetPickerDate(w->FromDate, 1, 11, 2024);
            SetPickerDate(w->ToDate, 31, 1, 2025);
            w->SearchButton->click();
            QCOMPARE(dialogs.messages(), QStringList{searchRefused});
            QCOMPARE(w->search.results, 0);
            // The two spaces are meant: the count is left blank when no search was carried out,
            // which is not the same as finding 0.
            QCOMPARE(w->ResultLabel->text(), QStringLiteral("Trovate  reg."));
            for (int r = 1; r < w->search.grid.rowCount(); ++r)
                for (int c = 0; c < SearchColumnCount; ++c) QVERIFY(w->search.grid.cell(r, c).isEmpty());
            QVERIFY(!w->GroupingGroup->isVisible());
            w->PrintButton->click();
            QCOMPARE(dialogs.messages(), (QStringList{searchRefused, searchRefused}));
            QVERIFY(WriteFileBytes(december, whole));
            dialogs.clear();
            w->SearchButton->click();
            QCOMPARE(w->ResultLabel->text(), QStringLiteral("Trovate 10 reg."));
            QCOMPARE(w->search.grid.cell(10, SearchBalance), QStringLiteral("14 278,53"));
            w->PrintButton->click();
            // The counter is shared by both windows: one print from the balance sheet and one from
            // the search.
            QCOMPARE(prints, 2);
            searchDone = true;
            w->CloseButton->click();
        });
        run.window->MenuAction(Action::CostSearch)->trigger();
        QVERIFY(searchDone);
        // Nothing was said after the mend. Unlike the balance sheet, the search does not name
        // codes missing from the site's list.
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // A range of four years opens without computing; "Calcola" computes it.
    void balanceSheetLongRange() {
        ScriptedDialogs dialogs;
        SearchRun run;
        CostBalanceRange = {true, {1, 1, 2021}, {31, 12, 2024}};
        bool done = false;
        quib::test::WhenModal<TFormpBilanc>([&](TFormpBilanc* w) {
            QCOMPARE(w->sheet.totalsRow, 0);
            // The title carries no dates until a range has been computed.
            QCOMPARE(w->windowTitle(), QStringLiteral("Bilancio"));
            w->ComputeButton->click();
            QVERIFY(w->sheet.totalsRow > 0);
            done = true;
            w->CloseButton->click();
        });
        run.window->MenuAction(Action::CostBalance)->trigger();
        QVERIFY(done);
        // Set after the first window has closed, because a window leaves its own range in this
        // global. With both end years counted, 2022 to 2024 is three years and 2021 to 2024 four,
        // so the limit is tested on each side.
        CostBalanceRange = {true, {1, 1, 2022}, {31, 12, 2024}};  // three years: at once
        quib::test::WhenModal<TFormpBilanc>([&](TFormpBilanc* w) {
            QVERIFY(w->sheet.totalsRow > 0);
            w->CloseButton->click();
        });
        run.window->MenuAction(Action::CostBalance)->trigger();
    }

    // "Memorizza" then "Carica": every stored control back; "Cantiere" is not stored.
    void balanceConfigurationRoundTrip() {
        ScriptedDialogs dialogs;
        SearchRun run;
        const QString path = run.folder.path("Prova.~02");
        SetConfigurationDialog([&](const ConfigDialogRequest& request) {
            return request.extension == QStringLiteral("~02") ? path : QString();
        });
        {
            TFormpBilanc w;
            w.MainBox->setText(QStringLiteral("Ponte"));
            w.ExtraBoxes[0]->setText(QStringLiteral("Scuola"));
            w.ExtraBoxes[1]->setText(QStringLiteral("Magazzino città"));
            // Two extra sites are named but only the second is ticked, so the load must tell a
            // site that is merely written from one that is to be counted.
            w.ExtraChecks[1]->setChecked(true);
            SetPickerDate(w.FromDate, 1, 1, 2024);
            SetPickerDate(w.ToDate, 31, 12, 2024);
            // Positions 0 and 3 on and the others off is an uneven pattern: stored in reverse or
            // shifted by one place, it would come back different.
            w.PositionChecks[0]->setChecked(true);
            w.PositionChecks[3]->setChecked(true);
            w.PositionChecks[4]->setChecked(false);
            w.GroupCheck->setChecked(true);
            w.FilterCheck->setChecked(true);
            w.FilterBox->setText(QStringLiteral("U0*"));
            w.DifferentCheck->setChecked(true);
            // The sum is filled while its check stays off, so the text must be stored even when it
            // is not in use.
            w.SumBox->setText(QStringLiteral("12,50"));
            w.StoreButton->click();
        }
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath("golden_cost_config.~02")));
        TFormpBilanc w;
        // Unticked before the load to show that the load leaves it alone: the site's name comes
        // back into MainBox, the tick does not.
        w.MainCheck->setChecked(false);
        w.LoadButton->click();
        QVERIFY(!w.MainCheck->isChecked());
        QCOMPARE(w.MainBox->text(), QStringLiteral("Ponte"));
        QCOMPARE(w.ExtraBoxes[0]->text(), QStringLiteral("Scuola"));
        QCOMPARE(w.ExtraBoxes[1]->text(), QStringLiteral("Magazzino città"));
        QVERIFY(!w.ExtraChecks[0]->isChecked());
        QVERIFY(w.ExtraChecks[1]->isChecked());
        QCOMPARE(w.fromDate(), (DateParts{1, 1, 2024}));
        QCOMPARE(w.toDate(), (DateParts{31, 12, 2024}));
        const std::array<bool, 5> positions{true, false, false, true, false};
        for (std::size_t i = 0; i < 5; ++i) QCOMPARE(w.PositionChecks[i]->isChecked(), positions[i]);
        QVERIFY(w.GroupCheck->isChecked());
        QVERIFY(w.FilterCheck->isChecked());
        QCOMPARE(w.FilterBox->text(), QStringLiteral("U0*"));
        QVERIFY(w.DifferentCheck->isChecked());
        QVERIFY(!w.SumCheck->isChecked());
        QCOMPARE(w.SumBox->text(), QStringLiteral("12,50"));
        QCOMPARE(dialogs.messages(), QStringList());
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so the moc output has to be included here,
// after the class, for its slots to be found and linked.
QUIB_TEST_MAIN(TestCostSearchWindows)
#include "tst_cost_search_windows.moc"
