/*
 * Drives the cost analysis window through its own controls, on copies of two fixture sites, and
 * checks the grid, the chart data, the prints and the saved settings. Three tests open the window
 * from the main window's menu, a call that returns only once the window is closed, so their checks
 * are queued before it. The other two build the window directly on a state they hold. Charts,
 * graphic prints and the configuration file dialog reach the tests through program-wide hooks that
 * capture test locals, so these are cleared when a test ends.
 */
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/config_sets.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/session.h"
#include "costbook/cost_analysis.h"
#include "costbook/ui/cost_analysis_window.h"
#include "estimating/chart_data.h"
#include "printing/grid_print_service.h"
#include "printing/grid_report.h"
#include "printing/grid_report_layout.h"
#include "printing/text_report.h"
#include "costbook/kept_reports.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Runs check on the analysis window as soon as it is on screen, then closes it.
void WhenAnalysisOpen(std::function<void(TFormpStat*)> check, int tries = 200) {
    // Call this before the action that opens the window: that action blocks in the modal loop, and
    // only a timer already queued can run there. With the default of 200 tries the window is
    // looked for 201 times, 5 ms apart, so it has about a second to appear.
    QTimer::singleShot(5, [check, tries] {
        auto* w = qobject_cast<TFormpStat*>(QApplication::activeModalWidget());
        if (!w) {
            if (tries > 0)
                WhenAnalysisOpen(check, tries - 1);
            else
                QFAIL("the window did not open");
            return;
        }
        // A failing QCOMPARE or QVERIFY inside check returns from check alone, so control still
        // comes back here and the window gets closed. Otherwise the modal loop would go on and the
        // test would hang.
        check(w);
        // The qualified call goes straight to QDialog's done(), past any override in the window
        // class. The test on isVisible() covers a check that has already closed the window.
        if (w->isVisible()) w->QDialog::done(QDialog::Rejected);
    });
}

// Sets up one test: a temporary folder with both sites in it and a main window working on that
// folder. folder is declared first because the initializers of ponte and scuola call it.
struct AnalysisRun {
    TempProgramFolder folder;
    std::unique_ptr<TForm1> window;
    QString ponte = folder.path("Ponte");
    QString scuola = folder.path("Scuola");
    AnalysisRun() {
        // Only what precedes the first dot is replaced, so golden_costbook_Ponte.C24 is copied as
        // Ponte.C24 and the year's extension survives.
        const QDir data(FixturePath(QString()));
        for (const QString& name : data.entryList({"golden_costbook_Ponte.*", "golden_costbook_Scuola.*"}, QDir::Files))
            WriteFileBytes((name.contains("Ponte") ? ponte : scuola) + name.mid(name.indexOf('.')),
                           ReadFileBytes(FixturePath(name)));
        // Built in the body rather than in an initializer, so that the site files are in place
        // before the main window starts.
        window = std::make_unique<TForm1>(folder.path(), QStringList());
    }
    // The window goes first, while its folder and the hooks still exist. The chart hook holds
    // references to locals of the test, so it must not stay set for the next one.
    ~AnalysisRun() {
        window.reset();
        SetSessionObserver({});
        SetSessionClock({});
        SetChartWindowOpener({});
    }
};

}  // namespace

// Qt Test runs the private slots as tests. Those that use WhenAnalysisOpen set checked as the last
// statement of the lambda and verify it outside, since a failed check inside only leaves the
// lambda early.
class TestCostAnalysisWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test. The analysis window remembers its last range, so
    // without the reset a test could start from the 2030 dates that fromMainWindow leaves behind.
    void init() {
        ResetProgramState();
        ResetCostAnalysisMemory();
    }

    // "Grafici" of the main window: the window on the current site, "Elabora", the charts
    // through the opener, the print, and the site current again afterwards.
    void fromMainWindow() {
        ScriptedDialogs dialogs;
        AnalysisRun run;
        KeptTextReports view;
        // The last of the fifteen characters picks the renderer here: N sends the print to the
        // text reports kept in view, S to the graphic report.
        ReportRendererChoices = QString(14, QLatin1Char('S')) + QLatin1Char('N');
        QList<QPair<ChartKind, int>> opened;
        QStringList chartFiles;
        // The data file is read during the call, so each chart opened keeps its own copy for the
        // checks below.
        SetChartWindowOpener([&](ChartKind kind, int points) {
            opened.append({kind, points});
            chartFiles << QString::fromLatin1(ReadFileBytes(ChartDataPath()));
        });
        CostSiteFile = run.ponte;
        // Gives the window its first range, the whole of the year: 2024 becomes 01/01/2024 to
        // 31/12/2024.
        CostYear = 2024;
        QAction* charts = run.window->MenuAction(Action::CostCharts);
        QVERIFY(charts->isEnabled());
        bool checked = false;
        WhenAnalysisOpen([&](TFormpStat* w) {
            QCOMPARE(w->windowTitle(), QString("Analisi"));
            QCOMPARE(w->FromEdit->text(), QString("01/01/2024"));
            QCOMPARE(w->ToEdit->text(), QString("31/12/2024"));
            QCOMPARE(w->SiteEdits[0]->text(), run.ponte);
            QVERIFY(w->SiteBoxes[0]->isChecked());
            QCOMPARE(w->Groupings->checkedId(), int(GroupMonth));
            QCOMPARE(w->Uses->checkedId(), int(UseExpense));
            // Visibility: "Ragguppa" only with "Codici"; the filter box only with its tick.
            QVERIFY(w->RegroupBox->isHidden());
            QVERIFY(w->FilterEdit->isHidden());
            w->Groupings->button(GroupCodes)->click();
            QVERIFY(!w->RegroupBox->isHidden());
            QVERIFY(w->PositionBoxes[0]->isHidden());
            w->RegroupBox->click();
            QVERIFY(!w->PositionBoxes[0]->isHidden());
            w->Groupings->button(GroupMonth)->click();
            w->ChartKinds->button(ChartCumulative)->click();
            QCOMPARE(w->ChartKindLabel->text(), QString("Grafico cumulativo"));
            // Ticked and then unticked: while it is on the dates are locked, and the runs below
            // need them free and must start afresh.
            w->AddToPreviousBox->click();
            QVERIFY(!w->FromEdit->isEnabled());
            w->AddToPreviousBox->click();
            w->ChartKinds->button(ChartPlain)->click();

            w->FromEdit->setDate(QDate(2024, 11, 1));
            w->ToEdit->setDate(QDate(2025, 1, 31));
            w->TitleEdit->setText("Uscite");
            QTest::mouseClick(w->RunButton, Qt::LeftButton);
            QCOMPARE(w->windowTitle(), QString("Analisi dal 01/11/2024 al 31/01/2025"));
            QCOMPARE(w->CountLabel->text(), QString("10"));
            const QAbstractItemModel* m = w->Grid->model();
            QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("Mese"));
            QCOMPARE(m->index(0, AnColLabel).data().toString(), QString("Nov.2024"));
            QCOMPARE(m->index(0, AnColValue).data().toString(), QString("2 250,47"));
            QCOMPARE(m->index(0, AnColValue).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));

            w->BarChartAction->trigger();
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened[0].first, ChartKind::CostBar);
            // The chart file begins with the title, then a label line and a value line for the
            // first row, each ended by CRLF.
            QVERIFY(chartFiles[0].startsWith("Uscite\r\nNov.2024\r\n2 250,47\r\n"));

            // A double click switches a row off; it leaves the chart.
            w->toggleRow(2);
            // toggleRow counts grid rows, where row 0 is the headings, while the model counts data
            // rows from 0. Grid row 2 is therefore model row 1, December 2024.
            QCOMPARE(m->index(1, AnColActive).data().toString(), QString("No"));
            w->LineChartAction->trigger();
            QCOMPARE(opened.last().first, ChartKind::Line);
            QVERIFY(!chartFiles.last().contains("Dic.2024"));
            // A second toggle switches December on again.
            w->toggleRow(2);

            // Two sites over two years, month by month: twelve points a series.
            w->SiteBoxes[1]->setChecked(true);
            w->SiteEdits[1]->setText(run.scuola);
            w->FromEdit->setDate(QDate(2024, 1, 1));
            w->ToEdit->setDate(QDate(2025, 12, 31));
            w->Uses->button(UseBalance)->click();
            QTest::mouseClick(w->RunButton, Qt::LeftButton);
            w->MultiBarAction->trigger();
            QCOMPARE(opened.last().first, ChartKind::MultiBar);
            // The range covers 24 months, yet the number handed to the opener must be 12.
            QCOMPARE(opened.last().second, 12);

            w->PrintAction->trigger();
            QCOMPARE(view.shown.size(), 1);
            QCOMPARE(view.shown[0].join('\n').count(" - Cantiere: "), 2);

            // A run that leaves no row opens no chart and says why.
            w->Uses->button(UseIncome)->click();
            w->FromEdit->setDate(QDate(2030, 1, 1));
            w->ToEdit->setDate(QDate(2030, 1, 31));
            QTest::mouseClick(w->RunButton, Qt::LeftButton);
            // Counted after the run and just before the chart is asked for, so that only this
            // request is measured.
            const int before = opened.size();
            w->PieChartAction->trigger();
            QCOMPARE(opened.size(), before);
            QCOMPARE(dialogs.messages().last(), QString("ATTENZIONE: Nessuna riga attiva da rappresentare"));
            checked = true;
        });
        charts->trigger();
        QVERIFY(checked);
        QCOMPARE(CostSiteFile, run.ponte);
        // The range is remembered for the next opening.
        WhenAnalysisOpen([&](TFormpStat* w) { QCOMPARE(w->FromEdit->text(), QString("01/01/2030")); });
        charts->trigger();
    }

    // The print names the run it prints: its sites and period, whatever the boxes say since;
    // a blank or impossible date runs nothing. The graphic renderer prints the columns of the
    // text one, without "Attivo" and "N." (read back from its PDF).
    void printNamesTheRun() {
        ScriptedDialogs dialogs;
        AnalysisRun run;
        KeptTextReports view;
        QStringList headings;
        QString pdfText;
        const QString pdf = run.folder.path("analisi.pdf");
        // OpenGridReport comes first because the PDF is then built from the same form. Row 0 of
        // the requested grid holds the headings, which are gathered column by column.
        SetGridReportWindow([&](GridReportForm& form, const GridReportRequest& request, QString& flags) {
            OpenGridReport(form, request, flags);
            for (int c = 0; c < request.Grid->columnCount(); ++c) headings << request.Grid->cellText(0, c);
            if (WriteGridReportPdf(form.Settings, BuildPrintedGrid(form), pdf)) pdfText = PdfText(pdf);
        });
        CostSiteFile = run.ponte;
        CostYear = 2024;
        bool checked = false;
        WhenAnalysisOpen([&](TFormpStat* w) {
            w->SiteBoxes[1]->setChecked(true);
            w->SiteEdits[1]->setText(run.scuola);
            w->FromEdit->setDate(QDate(2024, 1, 1));
            w->ToEdit->setDate(QDate(2025, 12, 31));
            w->CreateTitleBox->setChecked(false);
            w->TitleEdit->setText("Uscite");
            QTest::mouseClick(w->RunButton, Qt::LeftButton);
            QCOMPARE(dialogs.messages(), QStringList());
            const QString caption = w->windowTitle();
            // Unticked and retitled after the run: the print still names the run.
            w->SiteBoxes[1]->setChecked(false);
            w->TitleEdit->setText("Altro");
            ReportRendererChoices = QString(14, QLatin1Char('S')) + QLatin1Char('N');
            w->PrintAction->trigger();
            QCOMPARE(view.shown.size(), 1);
            const QStringList lines = view.shown.first();
            QVERIFY2(lines.first().endsWith("Analisi Uscite"), qPrintable(lines.first()));
            const QString text = lines.join('\n');
            QVERIFY2(text.contains("dal 01/01/2024 al 31/12/2025"), qPrintable(text));
            QVERIFY(text.contains(" - Cantiere: \"" + DisplayFileName(run.ponte) + "\""));
            QVERIFY(text.contains(" - Cantiere: \"" + DisplayFileName(run.scuola) + "\""));

            // The graphic renderer: columns 0 to 2 only.
            ReportRendererChoices = QString(15, QLatin1Char('S'));
            w->PrintAction->trigger();
            // Also shows that the text print did not come through the hook: its headings would
            // have been added to the same list.
            QCOMPARE(headings.size(), 3);
            QVERIFY(!headings.contains("Attivo") && !headings.contains("N."));
            // Reading text back from the PDF needs Poppler; without it the headings alone are
            // checked.
            if (HavePoppler()) {
                QVERIFY2(pdfText.contains("Totale"), qPrintable(pdfText));
                QVERIFY2(!pdfText.contains("Attivo") && !pdfText.contains("N."), qPrintable(pdfText));
            }

            // The date boxes hold real days only: a month typed as 00 is not taken.
            w->FromEdit->setFocus();
            // Selects the month, so that the typed digits land there and not in the day. Tab then
            // ends the edit.
            w->FromEdit->setSelectedSection(QDateTimeEdit::MonthSection);
            QTest::keyClicks(w->FromEdit, "00");
            QTest::keyClick(w->FromEdit, Qt::Key_Tab);
            QVERIFY(w->FromEdit->date().isValid());
            // The box held 01/01/2024, so the month must still be 1.
            QCOMPARE(w->FromEdit->date().month(), 1);
            checked = true;
        });
        run.window->MenuAction(Action::CostCharts)->trigger();
        QVERIFY(checked);
        // AnalysisRun does not clear this hook, and it refers to locals of this function.
        SetGridReportWindow({});
    }

    // A month of Ponte cut short: "Elabora" names the sheet and totals nothing, the print and
    // the charts run it again and print or draw nothing. Mended, the same run totals the
    // whole month and the print shows it.
    void damagedMonthRefused() {
        ScriptedDialogs dialogs;
        AnalysisRun run;
        const QString december = run.ponte + ".C24";
        // Kept as raw bytes, to put the month back exactly as it was further down.
        const QByteArray whole = ReadFileBytes(december);
        QStringList lines;
        QVERIFY(ReadLineFile(december, lines));
        // December keeps its crane hire (510,00) and is cut inside the labour that follows.
        QVERIFY(WriteFileBytes(december, JoinLines(lines.mid(0, 11))));
        int prints = 0;
        QString pdfText;
        const QString pdf = run.folder.path("analisi.pdf");
        SetGridReportWindow([&](GridReportForm& form, const GridReportRequest& request, QString& flags) {
            ++prints;
            OpenGridReport(form, request, flags);
            if (WriteGridReportPdf(form.Settings, BuildPrintedGrid(form), pdf)) pdfText = PdfText(pdf);
        });
        QList<ChartKind> opened;
        SetChartWindowOpener([&](ChartKind kind, int) { opened.append(kind); });
        ReportRendererChoices = QString(15, QLatin1Char('S'));
        CostSiteFile = run.ponte;
        CostYear = 2024;
        // One text serves for the run, the print and the chart, as all three must refuse in the
        // same words.
        const QString refused = ErrorText("File danneggiato " + ResolveExistingPath(december) +
                                          "\nL'analisi non è stata eseguita: correggere le schede danneggiate");
        // Passes only if the last row is 0, the headings, and every cell below them is blank, so
        // no partial sum or total can linger in the grid.
        auto noRows = [](TFormpStat* w) {
            QCOMPARE(CostAnalysisLastRow(w->state()), 0);
            for (int r = 1; r < w->state().grid.rowCount(); ++r)
                for (int c = 0; c < AnColumnCount; ++c) QVERIFY(w->state().grid.cell(r, c).isEmpty());
            QCOMPARE(w->CountLabel->text(), QString("0"));
        };
        bool checked = false;
        WhenAnalysisOpen([&](TFormpStat* w) {
            w->FromEdit->setDate(QDate(2024, 11, 1));
            w->ToEdit->setDate(QDate(2025, 1, 31));
            QTest::mouseClick(w->RunButton, Qt::LeftButton);
            QCOMPARE(dialogs.messages(), QStringList{refused});
            noRows(w);
            w->PrintAction->trigger();
            w->BarChartAction->trigger();
            // The list accumulates: one message from the run, one from the print and one from the
            // chart, each of which runs the analysis again.
            QCOMPARE(dialogs.messages(), (QStringList{refused, refused, refused}));
            QCOMPARE(prints, 0);
            QVERIFY(opened.isEmpty());
            noRows(w);
            // A run added to the refused one adds to nothing.
            w->AddToPreviousBox->click();
            QTest::mouseClick(w->RunButton, Qt::LeftButton);
            noRows(w);
            // Off again, so that the run on the mended file replaces the result instead of adding
            // to it.
            w->AddToPreviousBox->click();

            QVERIFY(WriteFileBytes(december, whole));
            // Drops the refusals gathered so far; the empty list expected below then speaks for
            // the new run alone.
            dialogs.clear();
            QTest::mouseClick(w->RunButton, Qt::LeftButton);
            QCOMPARE(dialogs.messages(), QStringList());
            // December whole: 6 x 85,00 + 32 x 25,50 = 1 326,00 out; with November's 2 250,47
            // and January's 1 145,00 the total is 4 721,47.
            QCOMPARE(w->CountLabel->text(), QString("10"));
            // Row 0 is the headings, rows 1 to 3 are November, December and January, and row 4 is
            // the total.
            QCOMPARE(w->state().grid.cell(2, AnColValue), QString("1 326,00"));
            QCOMPARE(w->state().grid.cell(4, AnColValue), QString("4 721,47"));
            w->PrintAction->trigger();
            QCOMPARE(prints, 1);
            if (HavePoppler()) {
                QVERIFY2(pdfText.contains("1 326,00") && pdfText.contains("4 721,47"), qPrintable(pdfText));
                // 510,00 is the 6 x 85,00 of the crane hire, what December would come to if only
                // the part before the cut were counted.
                QVERIFY2(!pdfText.contains("510,00"), qPrintable(pdfText));
            }
            checked = true;
        });
        run.window->MenuAction(Action::CostCharts)->trigger();
        QVERIFY(checked);
        SetGridReportWindow({});
    }

    // A chart asked before any run runs "Elabora" first.
    void chartRunsFirst() {
        ScriptedDialogs dialogs;
        AnalysisRun run;
        QList<ChartKind> opened;
        SetChartWindowOpener([&](ChartKind kind, int) { opened.append(kind); });
        // Site and year must be set before PrepareCostAnalysis, which fills the state with its
        // starting range and site.
        CostSiteFile = run.ponte;
        CostYear = 2024;
        CostAnalysisState state;
        PrepareCostAnalysis(state);
        // Shown without a modal loop, so the checks can follow in line. The window works on the
        // caller's state, which is declared first and so outlives it.
        TFormpStat w(state);
        w.show();
        QCOMPARE(CostAnalysisLastRow(state), 0);
        w.AreaChartAction->trigger();
        QCOMPARE(opened, QList<ChartKind>{ChartKind::Area});
        // The range is the whole of 2024, and the two months with entries give 2: the total row is
        // not counted.
        QCOMPARE(CostAnalysisLastRow(state), 2);  // November and December 2024
        QVERIFY(w.grab().save(QDir::temp().filePath("cost_analysis_window.png")));
    }

    // The two configuration buttons: a name asked in save and in select mode, the file
    // written and read back onto the controls; a cancelled name does nothing and says nothing.
    void configurationButtons() {
        ScriptedDialogs dialogs;
        AnalysisRun run;
        CostAnalysisState state;
        PrepareCostAnalysis(state);
        TFormpStat w(state);
        QList<bool> modes;
        // The hook captures this by reference, so changing it later changes what the dialog
        // answers. An empty string stands for a cancelled dialog.
        QString answer = run.folder.path("Mia.~03");
        QStringList extensions;
        SetConfigurationDialog([&](const ConfigDialogRequest& request) -> QString {
            modes << request.save;
            extensions << request.extension;
            return answer;
        });
        w.FromEdit->setDate(QDate(2024, 11, 1));
        w.Groupings->button(GroupQuarter)->click();
        w.SiteEdits[2]->setText(run.scuola);
        QTest::mouseClick(w.SaveConfigButton, Qt::LeftButton);
        // The controls were changed but never run, so a match also shows that saving brings
        // state.settings up to date with them first.
        QCOMPARE(ReadFileBytes(answer), JoinLines(CostAnalysisConfigLines(state.settings)));
        // Moves the controls away from what was saved; otherwise the load could do nothing and
        // still pass.
        w.Groupings->button(GroupYear)->click();
        w.SiteEdits[2]->clear();
        QTest::mouseClick(w.LoadConfigButton, Qt::LeftButton);
        QCOMPARE(w.Groupings->checkedId(), int(GroupQuarter));
        QCOMPARE(w.SiteEdits[2]->text(), run.scuola);
        QCOMPARE(w.FromEdit->text(), QString("01/11/2024"));
        QCOMPARE(modes, (QList<bool>{true, false}));
        QCOMPARE(extensions, (QStringList{"~03", "~03"}));
        answer.clear();
        QTest::mouseClick(w.LoadConfigButton, Qt::LeftButton);
        QVERIFY(dialogs.messages().isEmpty());
        SetConfigurationDialog({});
    }
};

// Q_OBJECT is used in a source file here, so the moc output has to be included after the class.
QUIB_TEST_MAIN(TestCostAnalysisWindow)
#include "tst_cost_analysis_window.moc"
