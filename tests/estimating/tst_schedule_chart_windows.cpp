/*
 * Drives the work schedule's windows as a user would: the period summaries with their charts, the
 * Gantt diagram on screen and on paper, and the import from a bill. A test writes a schedule,
 * queues its checks with OnWindow and then calls RunScheduleCommand, which blocks while the modal
 * window is open. The checks run inside that window's event loop, and may queue further ones
 * before opening a window on top. Results are copied into local variables and compared after the
 * command returns. Printing goes to a PDF, which is then read back with external tools.
 */
#include "bill_fixture.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/chart_data.h"
#include "estimating/schedule.h"
#include "estimating/schedule_editing.h"
#include "estimating/schedule_file.h"
#include "estimating/schedule_import.h"
#include "estimating/ui/chart_window.h"
#include "estimating/ui/gantt_window.h"
#include "estimating/ui/period_summary_window.h"
#include "estimating/ui/phase_data_window.h"
#include "estimating/ui/schedule_import_window.h"
#include "estimating/ui/schedule_window.h"
#include "printing/grid_print_service.h"
#include "printing/ui/program_printer.h"
#include "support/dialog_checks.h"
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
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Runs the checks on the modal window of type T once it shows, then closes it (also after a
// failed check).
template <typename T>
void OnWindow(std::function<void(T*)> checks) {
    // The timer fires in the event loop of the modal window that opens next, so OnWindow has to be
    // called before the statement that opens it. The checks are captured by value because OnWindow
    // has returned by then.
    QTimer::singleShot(0, [checks] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        // A wrong or absent window fails here with the name of the class that was expected.
        QVERIFY2(w, T::staticMetaObject.className());
        // A failed QVERIFY or QCOMPARE inside the checks returns from that lambda only. Control
        // comes back here, so the window is still closed and the blocked command can return.
        checks(w);
        // The checks may have closed the window themselves, in which case there is nothing left to
        // reject.
        if (w->isVisible()) {
            Schedule.ScheduleModified = false;
            w->reject();
        }
    });
}

// Fills the cells as displayed text, not as dates and numbers. Amounts use a blank between
// thousands, which agrees with the BlankThousandsSep setting made in init().
void SetChartWindowPhase(int row, const char* number, const char* description, const QString& start,
                         const QString& end, const char* amount) {
    TextGrid& g = Schedule.Phases;
    g.setCell(row, PhaseNumberColumn, QString::fromUtf8(number));
    g.setCell(row, PhaseDescriptionColumn, QString::fromUtf8(description));
    g.setCell(row, PhaseStartColumn, start);
    g.setCell(row, PhaseEndColumn, end);
    g.setCell(row, PhaseAmountColumn, QString::fromUtf8(amount));
}

// The fixture schedule: three phases from 1 March 2024, linked one after the other.
void WriteFixtureSchedule() {
    ResetSchedule();
    Schedule.WorksStart = {1, 3, 2024};
    // The figures are chosen for the checks below. The amounts add up to 3100 + 1000 + 500 = 4600,
    // the last running total, and phase "02" starts on 15 March while "01" runs to the 31st, so
    // their bars overlap.
    SetChartWindowPhase(2, "01", "Scavi", QStringLiteral("Ven 01/03/2024"), QStringLiteral("Dom 31/03/2024"), "3 100,00");
    SetChartWindowPhase(3, "02", "Murature", QStringLiteral("Ven 15/03/2024"), QStringLiteral("Dom 14/04/2024"),
                        "1 000,00");
    SetChartWindowPhase(4, "03", "Finiture", QStringLiteral("Lun 15/04/2024"), QStringLiteral("Ven 26/04/2024"),
                        "500,00");
    // Linking comes after the rows are filled, since it works on the phases present. Three phases
    // in a chain give the two links that the Gantt test counts.
    LinkAllPhases(Schedule);
    Schedule.GanttTitle = QStringLiteral("Gantt di prova");
    // A failed check here leaves this helper only; the calling test goes on, although Qt Test has
    // already marked it as failed.
    QVERIFY(SaveScheduleFile());
}

}  // namespace

class TestScheduleChartWindows : public QObject {
    Q_OBJECT

private:
    // Both are made anew for each test, so files and recorded messages do not pass from one to the
    // next.
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void initTestCase() {
        // The two forms are created once for the whole class and shared by its tests;
        // cleanupTestCase() deletes them in the reverse order.
        CreateFormCronoPdati(nullptr);
        CreateFormCronoP(nullptr);
        InstallChartWindows();
    }
    void cleanupTestCase() {
        delete FormCronoP;
        delete FormCronoPdati;
    }
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // A fixed date keeps texts that contain today's date, such as the stamp before the printed
        // title, the same on any day the tests run.
        TodayDay = 11;
        TodayMonth = 6;
        TodayYear = 2024;
        Settings.BlankThousandsSep = true;
        ScheduleFile = folder_->path(QStringLiteral("Lavoro.CrP"));
        ScheduleImportFields = ScheduleImportRequest();
    }
    void cleanup() {
        // The choosers set by the Gantt tests capture their local variables by reference, so they
        // must not outlive the test that installed them.
        SetChartPrinterChooser({});
        dialogs_.reset();
        folder_.reset();
    }

    // "Mensile": the grid by month; "Grafico a barre" opens on the running total.
    void monthlySummary() {
        WriteFixtureSchedule();
        QStringList grid;
        bool barSeen = false;
        bool lineEnabled = false;
        QString printed;
        OnWindow<TFormCronoP>([&](TFormCronoP* w) {
            // The inner checks are queued before the menu entry is triggered, because trigger()
            // opens the summary as a modal window and returns when it has closed. The chart window
            // further in follows the same pattern.
            OnWindow<TFormCrRiepil>([&](TFormCrRiepil* p) {
                QCOMPARE(p->windowTitle(), QStringLiteral("Cronoprogramma Mensile"));
                QVERIFY(p->TitleEdit->text().startsWith(QStringLiteral("Cronoprogramma Mensile - ")));
                QAbstractItemModel* m = p->Grid->model();
                QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Mese"));
                // Flattens the grid row by row, so the expected list below reads as period number,
                // month, amount and running total, twice.
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c) grid << m->index(r, c).data().toString();
                lineEnabled = p->LineButton->isEnabled();
                OnWindow<TChartWindow>([&](TChartWindow* chart) {
                    barSeen = true;
                    QCOMPARE(chart->windowTitle(), QStringLiteral("Grafico a barre"));
                    QCOMPARE(chart->series().Points.size(), 2);
                    // The last bar carries the running total of 4600, not April's own 966,67.
                    QCOMPARE(chart->series().Points.last().Value, 4600.0);
                });
                QTest::mouseClick(p->BarButton, Qt::LeftButton);
                // "Stampa dati analisi": the grid as report 17, under the window's caption.
                InstallGraphicGridRenderer([&](const TextGrid& g, int lastRow, int, int, int, int, const QSet<int>&,
                                               QString&, const QString&, const QString& title) {
                    printed = title + QLatin1Char('|') + QString::number(lastRow) + QLatin1Char('|') +
                              g.cell(lastRow, 3);
                });
                QTest::mouseClick(p->PrintButton, Qt::LeftButton);
                // Taken out again at once, because the renderer writes to a local variable of this
                // test.
                InstallGraphicGridRenderer(nullptr);
            });
            w->MenuItem(QStringLiteral("Mensile"))->trigger();
        });
        RunScheduleCommand(false);
        // March: all of "01" and 16 of the 30 days of "02"; April: the rest.
        QCOMPARE(grid, QStringList({"1", "Mar 24", "3 633,33", "3 633,33", "2", "Apr 24", "966,67", "4 600,00"}));
        QVERIFY(lineEnabled);
        QVERIFY(barSeen);
        QCOMPARE(printed, TodayStamp() + QStringLiteral("Cronoprogramma Mensile|2|4 600,00"));
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // One period: the line, area and point charts stay disabled.
    void onePeriod() {
        // The fixture lies wholly within 2024, so yearly intervals give a single period. A line or
        // an area needs at least two values to join, while bars and a pie can show one.
        WriteFixtureSchedule();
        OnWindow<TFormCronoP>([&](TFormCronoP* w) {
            OnWindow<TFormCrRiepil>([&](TFormCrRiepil* p) {
                QCOMPARE(p->summary().periodCount(), 1);
                for (QPushButton* b : {p->LineButton, p->AreaButton, p->PointButton}) QVERIFY(!b->isEnabled());
                for (QPushButton* b : {p->BarButton, p->PieButton, p->HorizontalButton}) QVERIFY(b->isEnabled());
            });
            w->ToolAction(QStringLiteral("Cronopr. con intervalli annuali"))->trigger();
        });
        RunScheduleCommand(false);
    }

    // "Gantt": a bar per phase, a line per link, printed on a landscape page.
    void gantt() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is missing");
        WriteFixtureSchedule();
        const QString pdf = folder_->path(QStringLiteral("gantt.pdf"));
        SetChartPrinterChooser([&](QWidget*) {
            // The dialog opens on the sheet the chart asks for, and is accepted as it is.
            const QPageLayout::Orientation shown = ProgramPrinter().pageLayout().orientation();
            SetUpStandInPrinter(ProgramPrinter(), pdf);
            ProgramPrinter().setPageOrientation(shown);
            return true;
        });
        int bars = 0;
        int links = 0;
        bool coloured = false;
        OnWindow<TFormCronoP>([&](TFormCronoP* w) {
            OnWindow<TFormCrGraf>([&](TFormCrGraf* g) {
                QCOMPARE(g->windowTitle(), QStringLiteral("Diagramma di Gantt"));
                QVERIFY(g->ThreeDBox->isChecked());
                QVERIFY(g->ColoursBox->isChecked());
                QVERIFY(!g->LegendBox->isChecked());
                QVERIFY(!g->MarksBox->isChecked());
                // grab() paints the widget at once, without waiting for a paint event. The bar
                // rectangles and the link count are read after it, so they belong to a finished
                // drawing.
                g->Chart->grab();
                bars = int(g->Chart->barRects().size());
                links = g->Chart->drawnLinks();
                coloured = g->Chart->colours().first() != QColor(Qt::red);
                // The bars follow the dates: the second starts within the first.
                QVERIFY(g->Chart->barRects().at(1).left() < g->Chart->barRects().at(0).right());
                QVERIFY(g->Chart->axisLabels().contains(QStringLiteral("01/03/2024")));
                // Turning the colours off must make each bar plain red, which is also why the
                // first colour was checked to be something else before.
                g->ColoursBox->setChecked(false);
                for (const QColor& c : g->Chart->colours()) QCOMPARE(c, QColor(Qt::red));
                g->MarksBox->setChecked(true);
                g->LegendBox->setChecked(true);
                QTest::mouseClick(g->PrintButton, Qt::LeftButton);
            });
            w->ToolAction(QStringLiteral("Visualizza diagramma di Gantt"))->trigger();
        });
        RunScheduleCommand(false);
        QCOMPARE(bars, 3);
        QCOMPARE(links, 2);
        QVERIFY(coloured);
        QVERIFY(QFileInfo::exists(pdf));
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        // A4 is about 595 x 842 points, so a width of 841 or 842 in front of 595 means landscape.
        // The pattern allows decimals because tools and paper definitions round differently.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.[0-9]+)? x 595"))),
                 qPrintable(info));
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Gantt di prova")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Murature")), qPrintable(text));
        // The landscape setting is meant for this one sheet; the shared printer must be back to
        // portrait for whatever prints next.
        QCOMPARE(ProgramPrinter().pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // Two chained phases, 28/01 -> 29/01/2027 and 29/01 -> 02/02/2027 (an end date is the day
    // the next phase starts): on screen and on paper the first bar ends where the second
    // begins, the first takes one day of the five the axis spans, and the axis ends on
    // 02/02/2027. Printed on a printer that reports no margins, the sheet keeps 10 mm clear.
    void ganttBarsEndOnTheirDates() {
        if (!HaveTools({"pdftoppm", "pdftotext"})) QSKIP("poppler-utils are missing");
        ResetSchedule();
        Schedule.WorksStart = {28, 1, 2027};
        SetChartWindowPhase(2, "01", "Scavi", QStringLiteral("Gio 28/01/2027"), QStringLiteral("Ven 29/01/2027"), "100,00");
        SetChartWindowPhase(3, "02", "Murature", QStringLiteral("Ven 29/01/2027"), QStringLiteral("Mar 02/02/2027"),
                            "400,00");
        LinkAllPhases(Schedule);
        Schedule.GanttTitle = QStringLiteral("Fasi in catena");
        QVERIFY(SaveScheduleFile());
        const QString pdf = folder_->path(QStringLiteral("catena.pdf"));
        SetChartPrinterChooser([&](QWidget*) {
            const QPageLayout::Orientation shown = ProgramPrinter().pageLayout().orientation();
            SetUpStandInPrinter(ProgramPrinter(), pdf);
            ProgramPrinter().setPageOrientation(shown);
            ProgramPrinter().setFullPage(false);  // no margins of its own
            return true;
        });
        QList<QRectF> bars;
        QStringList labels;
        OnWindow<TFormCronoP>([&](TFormCronoP* w) {
            OnWindow<TFormCrGraf>([&](TFormCrGraf* g) {
                // Red bars are needed for the printed sheet, where the pixel scan below recognises
                // a bar by that colour.
                g->ColoursBox->setChecked(false);
                g->Chart->grab();
                bars = g->Chart->barRects();
                labels = g->Chart->axisLabels();
                QTest::mouseClick(g->PrintButton, Qt::LeftButton);
            });
            w->ToolAction(QStringLiteral("Visualizza diagramma di Gantt"))->trigger();
        });
        RunScheduleCommand(false);
        QCOMPARE(dialogs_->messages(), QStringList());
        QCOMPARE(bars.size(), 2);
        QVERIFY(qAbs(bars[0].right() - bars[1].left()) < 0.01);
        // From 28 January to 2 February is five days and the first phase lasts one, so five times
        // its width must equal the distance from the first bar's left edge to the second's right
        // edge.
        QVERIFY(qAbs(bars[0].width() * 5 - (bars[1].right() - bars[0].left())) < 0.01);
        QCOMPARE(labels.last(), QStringLiteral("02/02/2027"));

        // The sheet at 72 dpi: a point a pixel.
        const QImage sheet = PdfPageImage(pdf);
        QVERIFY(!sheet.isNull());
        QVERIFY(sheet.width() > sheet.height());  // landscape
        // The strip tested is 27 points wide, a little over one point less than the margin, so
        // that rounding at the edge of the drawing does not count as ink.
        const QString ink = InkNearTheEdges(sheet, 27);  // 10 mm is 28,3 points
        QVERIFY2(ink.isEmpty(), qPrintable(ink));
        // Each bar's red run on its middle line.
        struct Run {
            // A value of -1 means that no red pixel has been found yet on the line being scanned.
            int first = -1, last = -1;
        };
        QList<Run> runs;
        bool inBar = false;
        for (int y = 0; y < sheet.height(); ++y) {
            Run run;
            for (int x = 0; x < sheet.width(); ++x) {
                const QColor c = sheet.pixelColor(x, y);
                // The thresholds accept slightly blended reds but not white, black or grey, where
                // the three channels are close together.
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                    if (run.first < 0) run.first = x;
                    run.last = x;
                }
            }
            // A run is added when red appears after a line without any, so a bar many pixels high
            // yields one entry. While the band lasts, that entry is replaced by the current line's
            // run, and a clear line between the bars makes the next one count as new.
            if (run.first >= 0 && !inBar) runs << run;
            if (run.first >= 0) runs.last() = run;  // the band's last full line
            inBar = run.first >= 0;
        }
        QCOMPARE(runs.size(), 2);
        // At one pixel per point, two pixels of tolerance absorb the rounding of the edges, while
        // a bar drawn a whole day too long would be far beyond it.
        QVERIFY2(qAbs(runs[0].last - runs[1].first) <= 2,
                 qPrintable(QStringLiteral("%1 %2").arg(runs[0].last).arg(runs[1].first)));
        // The length of a day is measured from the sheet itself, the full span divided by five, so
        // the check does not depend on the chart's scale.
        const double day = (runs[1].last - runs[0].first) / 5.0;
        QVERIFY2(qAbs((runs[0].last - runs[0].first) - day) <= 2, qPrintable(QString::number(day)));
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("02/02/2027")), qPrintable(text));
        // The day after the last end must not appear, which would happen if the axis treated the
        // end date as a full day still to be drawn.
        QVERIFY2(!text.contains(QStringLiteral("03/02/2027")), qPrintable(text));
    }

    // "da Computo Metrico" on the fixture bill: the window's fields, then the phases and totals.
    void importFromBill() {
        const QString bill = WriteFixtureJob(folder_->path(QStringLiteral("job")));
        // BillFile holds the path without its extension, so the four characters of ".c6d" are cut
        // from the path of the job just written.
        BillFile = bill.chopped(4);  // without ".c6d"
        WriteFixtureSchedule();
        QStringList numbers;
        QString total;
        OnWindow<TFormCronoP>([&](TFormCronoP* w) {
            OnWindow<TFormCronoPImporta>([&](TFormCronoPImporta* i) {
                QCOMPARE(i->windowTitle(), QStringLiteral("Importa da Computo Metrico"));
                QCOMPARE(i->SourceBox->title(), QStringLiteral("Computo Metrico Origine"));
                QCOMPARE(i->SourceEdit->text(), DisplayFileName(BillFile));
                QVERIFY(i->GroupingButtons[2]->isChecked());
                QVERIFY(i->ChainBox->isChecked());
                QVERIFY(!i->AddBox->isChecked());
                // The start date offered is the fixture schedule's own start of works, 1 March
                // 2024.
                QCOMPARE(i->StartPicker->date(), QDate(2024, 3, 1));
                // "Sfoglia...": the bill chosen becomes the current one and is shown.
                dialogs_->openFiles.enqueue(bill);
                QTest::mouseClick(i->BrowseButton, Qt::LeftButton);
                QCOMPARE(dialogs_->fileRequests.last().title, QStringLiteral("Computo Metrico Origine"));
                QCOMPARE(i->SourceEdit->text(), DisplayFileName(BillFile));
                // Unticked before OK, so the import runs without the working days option.
                i->WorkingDaysBox->setChecked(false);
                QTest::mouseClick(i->OkButton, Qt::LeftButton);
            });
            w->MenuItem(QStringLiteral("da Computo Metrico"))->trigger();
            // Runs after trigger() has returned, when the import window is closed but the schedule
            // window is still open. The numbers and the total have to be copied here, because the
            // window is rejected as soon as these checks end.
            for (int r = FirstPhaseRow; r <= LastPhaseRow(); ++r) numbers << Schedule.Phases.cell(r, PhaseNumberColumn);
            total = w->WorksAmountEdit->text();
            QVERIFY(w->windowTitle().endsWith(QStringLiteral(" [modificato]")));
        });
        RunScheduleCommand(false);
        // The site set-up, the rows without a category, sub-category 3.
        QCOMPARE(numbers, QStringList({" 0", "00", "03"}));
        // The comparison includes the blank at the end of the field's text.
        QCOMPARE(total, QStringLiteral("11 134,15 "));
    }
};

// Uses the main macro for programs with a user interface, because the tests open real widgets and
// need a QApplication.
QUIB_TEST_MAIN(TestScheduleChartWindows)
#include "tst_schedule_chart_windows.moc"
