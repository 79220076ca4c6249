/*
 * Drives the main window's commands for category summaries, category lists and work-body tables on
 * a temporary job, and checks the windows, their cells and the files they write. Before each test
 * a fixture bill is written with known category codes, together with its list of names, so the
 * expected amounts can be worked out by hand. The windows run modally inside RunCommand, so the
 * checks are queued as zero-delay timers before the command starts. Prompts are answered from
 * queues in ScriptedDialogs, which have to be filled before the step that asks. Current document,
 * settings and name lists are globals, so tests set the ones they depend on.
 */
#include "estimating/book_rows.h"
#include "bill_fixture.h"
#include "core/colours.h"
#include "core/documents.h"
#include "core/help_topic.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "app/main_window.h"
#include "estimating/bill_state.h"
#include "estimating/category_summary.h"
#include "estimating/chart_data.h"
#include "estimating/ui/category_summary_window.h"
#include "estimating/ui/chart_window.h"
#include "pricelists/categories.h"
#include "pricelists/work_body_amounts.h"
#include "pricelists/ui/category_lists_dialog.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/row_grid_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

// Grid rows count from 1 here while the model counts from 0, so grid row 1 is model row 0. The
// column number is passed on unchanged.
QString SummaryCell(QTableView* view, int gridRow, int column) {
    return view->model()->index(gridRow - 1, column).data().toString();
}

// Reads grid rows 1 to rows from the top, so one comparison covers the order of the lines as well
// as their texts.
QStringList Column(QTableView* view, int column, int rows) {
    QStringList cells;
    for (int row = 1; row <= rows; ++row) cells << SummaryCell(view, row, column);
    return cells;
}

// Types text into a grid cell's editor and leaves it with the key, as the user would.
void TypeInSummaryCell(QTableView* view, int gridRow, int column, const QString& text, Qt::Key key) {
    TypeInViewCell(view, view->model()->index(gridRow - 1, column), text, key);
}

// Runs a main-window command with check driving the summary while it shows; the window is
// closed in any case so that a failed check does not block the test.
void RunSummary(TForm1& main, Action action, const std::function<void(TForm23*)>& check) {
    // The timer can fire only once an event loop runs, which is the modal window's own loop inside
    // RunCommand. Queued after the command, the check would come too late, as the call returns
    // only when the window has closed.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TForm23*>(QApplication::activeModalWidget());
        if (!w) return;
        seen = true;
        // A failing QCOMPARE or QVERIFY in check returns from that lambda alone, so control comes
        // back here and the window can still be closed.
        check(w);
        if (w->isVisible()) w->reject();
    });
    main.RunCommand(action);
    // Without this a command that opens no summary would pass, because none of the checks in the
    // callback would have run. A failure here leaves RunSummary but not the calling test, which
    // goes on with its next statement.
    QVERIFY(seen);
}

// The fixture's rows with work bodies and categories:
//   work body 1: 131,25 + 100 + 112,50 (cat. 1), 2.550 (cat. 2), 1.030,40 (1/2/3)
//   work body 2: 5.000 (cat. 3), 1.275 + 510 (cat. 2)
//   none: 425 (no category)
RowList CategorisedRows() {
    RowList rows = FixtureBillRows();
    // PackCategory takes work body, category and sub-category in that order; 0 means none of them.
    // Codes are matched to rows by position, so a change in the order or number of the fixture's
    // rows needs the same change here. By category this gives 343,75 for 1, 5.365,40 for 2 (2.550
    // + 1.030,40 + 1.275 + 510), 5.000 for 3 and 425 without one.
    const std::int32_t codes[] = {0,
                                  PackCategory(1, 1, 0),
                                  PackCategory(1, 1, 0),
                                  PackCategory(1, 1, 0),
                                  PackCategory(1, 2, 0),
                                  PackCategory(2, 3, 0),
                                  PackCategory(1, 2, 3),
                                  0,
                                  PackCategory(2, 2, 1),
                                  PackCategory(2, 2, 1),
                                  0,
                                  0};
    int i = 0;
    // The array has twelve entries and the index is not checked, so the fixture may have at most
    // twelve rows.
    for (RowNode& row : rows) row.CategoryCode = codes[i++];
    return rows;
}

// The names of the job's own list (its ".cat").
void WriteCategoryNames(const QString& document) {
    // Saving works on the list that PriceListFile[0] points to, so the slot is turned to the
    // document for the save and put back afterwards.
    const QString kept = PriceListFile[0];
    PriceListFile[0] = StripExt(document);
    ClearCategoryNames();
    CategoryNames[WorkBodyLevel][1] = QStringLiteral("Opere edili");
    CategoryNames[WorkBodyLevel][2] = QStringLiteral("Impianti");
    CategoryNames[WorkBodyLevel][3] = QStringLiteral("Sistemazioni esterne");
    CategoryNames[CategoryNameLevel][1] = QStringLiteral("Scavi");
    CategoryNames[CategoryNameLevel][2] = QStringLiteral("Murature");
    CategoryNames[CategoryNameLevel][3] = QStringLiteral("Impianto elettrico");
    QVERIFY(SaveCategoryNames(true, 0));
    // The names are wiped from memory once saved, so a window that shows "Scavi" later must have
    // loaded it from the document's list.
    ClearCategoryNames();
    PriceListFile[0] = kept;
}

}  // namespace

// The window tests share one installation of the summary and chart windows, while the job folder,
// the scripted answers and the bill are made anew for each test.
class TestCategorySummaryWindow : public QObject {
    Q_OBJECT

private:
    // Holds the job on disk for one test; it is created before the dialogs and released after
    // them.
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    // Full path of the fixture bill with its extension. StripExt of it is the base from which the
    // names of the ".cat" and ".TbC" files are formed.
    QString bill_;

private slots:
    // The main window's commands reach these windows through installed openers, so they must be in
    // place before the first command runs.
    void initTestCase() {
        InstallCategorySummaryWindow();
        InstallChartWindows();
    }
    void cleanupTestCase() {
        SetCategorySummaryWindow({});
        SetChartWindowOpener({});
    }

    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // The expected texts have a point between the thousands, as in "5.365,40".
        Settings.BlankThousandsSep = false;
        bill_ = WriteFixtureJob(folder_->path(QStringLiteral("job")), CategorisedRows());
        WriteCategoryNames(bill_);
    }
    void cleanup() {
        // A test's handler may hold a reference to a local list of pages, so it must not outlive
        // that test.
        SetHelpTopicHandler({});
        dialogs_.reset();
        folder_.reset();
    }

    // "Riepilogo per Categorie" with no bill current: the bill is chosen, summed by category;
    // the level changed to the work bodies, then "Grafico a barre" writes the chart's data and
    // opens it.
    void summaryOfTheBillAndItsChart() {
        for (Action a : {Action::BillCategorySummary, Action::BillWorkBodies, Action::BookCategorySummary,
                         Action::BookWorkBodies})
            QVERIFY(FindMainCommand(a)->built);
        TForm1 main(folder_->path(), {});
        Settings.BlankThousandsSep = false;  // the start has read the settings
        // With no current bill the command has to ask for one, and the queued path is the answer
        // it gets.
        BillFile.clear();
        dialogs_->openFiles.enqueue(bill_);
        QStringList help;
        SetHelpTopicHandler([&](const QString& page) { help << page; });
        const QString name = DisplayFileName(StripExt(bill_));
        bool charted = false;

        RunSummary(main, Action::BillCategorySummary, [&](TForm23* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Riepilogo Categorie - ") + name);
            // The flag is on while the summary is open and is expected to be off again once the
            // command has returned, as checked after the run.
            QVERIFY(FormulasInNumbers);
            QVERIFY(w->CategoryLevel->isChecked());
            QVERIFY(w->LevelBox->isVisibleTo(w));
            QCOMPARE(w->Grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cat"));
            // The row without a category is not dropped: its 425,00 appears under code 0 with a
            // blank description and counts in the total.
            QCOMPARE(Column(w->Grid, SummaryCodeColumn, 4), (QStringList{"1", "2", "3", "0"}));
            QCOMPARE(Column(w->Grid, SummaryDescriptionColumn, 4),
                     (QStringList{"Scavi", "Murature", "Impianto elettrico", ""}));
            QCOMPARE(Column(w->Grid, SummaryAmountColumn, 4),
                     (QStringList{"343,75", "5.365,40", "5.000,00", "425,00"}));
            // Shares are rounded one by one: 343,75 / 11.134,15 is 3,087 %, shown as 3,09. The
            // four texts add up to 100,01, so the rounding difference is not spread over the
            // lines.
            QCOMPARE(Column(w->Grid, SummaryShareColumn, 4), (QStringList{"3,09", "48,19", "44,91", "3,82"}));
            // The bill's works total, to the cent.
            QCOMPARE(w->TotalLabel->text(), QStringLiteral("11.134,15"));
            // The heading is not a model row, hence one row less than SummaryGridRows; SummaryCell
            // subtracts 1 for the same reason.
            QCOMPARE(w->Grid->model()->rowCount(), SummaryGridRows - 1);
            // Saving a table makes sense for work bodies alone, so the button is hidden at
            // category level and expected after the change of level below.
            QVERIFY(!w->SaveTableButton->isVisibleTo(w));
            QVERIFY(w->PrintButton->isEnabled());
            QCOMPARE(w->PrintButton->toolTip(), QStringLiteral("Stampa la tabella"));
            QCOMPARE(w->bandColour(), QColor(255, 220, 185));
            // Clicked once at category level; the page it asked for is compared after the window
            // has closed.
            QTest::mouseClick(w->HelpButton, Qt::LeftButton);

            // The work bodies: the rows without one are left out.
            QTest::mouseClick(w->WorkBodyLevel, Qt::LeftButton);
            QCOMPARE(w->windowTitle(), QStringLiteral("Riepilogo Corpi d'opera - ") + name);
            QCOMPARE(w->Grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Corpi"));
            // The third line is blank although work body 3 has a name, because no row of the bill
            // belongs to it.
            QCOMPARE(Column(w->Grid, SummaryDescriptionColumn, 3), (QStringList{"Opere edili", "Impianti", ""}));
            QCOMPARE(Column(w->Grid, SummaryAmountColumn, 2), (QStringList{"3.924,15", "6.785,00"}));
            // 11.134,15 less the 425,00 that has no work body.
            QCOMPARE(w->TotalLabel->text(), QStringLiteral("10.709,15"));
            QVERIFY(w->SaveTableButton->isVisibleTo(w));
            QVERIFY(w->ShowTableButton->isVisibleTo(w) && w->ShowTableButton->isEnabled());
            QCOMPARE(w->bandColour(), Colours.HighlightRows1);

            // Sorted by amount, descending.
            QTest::mouseClick(w->OrderAmount, Qt::LeftButton);
            // The box for the direction is visible once an order by amount is chosen. Clicking it
            // turns the order round, so 6.785,00 comes before 3.924,15.
            QVERIFY(w->AscendingBox->isVisibleTo(w));
            w->AscendingBox->click();
            // The line numbers travel with their lines instead of being given out again, so the
            // sorted column reads 2, 1.
            QCOMPARE(Column(w->Grid, SummaryNumberColumn, 2), (QStringList{"2", "1"}));

            // The chart, with the descriptions.
            QVERIFY(w->DescriptionLabels->isChecked());
            QVERIFY(w->LabelLengthEdit->isVisibleTo(w));
            QCOMPARE(w->LabelLengthEdit->value(), ChartLabelLength);
            // Eight characters cut "Opere edili" to "Opere ed", while "Impianti" has exactly eight
            // and stays whole.
            w->LabelLengthEdit->setValue(8);
            // The chart is modal too, so its check must be queued before the button is clicked. It
            // runs nested inside the summary's check.
            QTimer::singleShot(0, [&] {
                auto* chart = qobject_cast<TChartWindow*>(QApplication::activeModalWidget());
                if (!chart) return;
                charted = true;
                // The comparisons sit in a lambda of their own so that a failed one leaves just
                // that lambda and the chart is still closed; otherwise the test would hang in the
                // chart's loop.
                [&] {
                    QCOMPARE(QString::fromLatin1(chart->metaObject()->className()), QStringLiteral("quib::TFormGbar"));
                    QCOMPARE(chart->chartTitle(), QStringLiteral("Riepilogo Corpi d'opera - ") + name);
                    // The points follow the sorted order of the grid. The amount 3.924,15 becomes
                    // the point 3924, whereas the data file compared below keeps the cents.
                    QCOMPARE(chart->series().Points,
                             (QList<ChartPoint>{{QStringLiteral("Impianti"), 6785}, {QStringLiteral("Opere ed"), 3924}}));
                }();
                chart->close();
            });
            QTest::mouseClick(w->BarChartButton, Qt::LeftButton);
            // The data file holds the title on its first line, then a label line and an amount
            // line for each bar, with the label already cut.
            QCOMPARE(ReadFileBytes(ChartDataPath()),
                     JoinLines({QStringLiteral("Riepilogo Corpi d'opera - ") + name, "Impianti", "6.785,00",
                                "Opere ed", "3.924,15"}));
            // Closing the chart must leave the summary open behind it.
            QVERIFY(w->isVisible());
            QTest::mouseClick(w->CloseButton, Qt::LeftButton);
        });
        // The chart's callback returns quietly if no chart is active, so its having run is checked
        // separately.
        QVERIFY(charted);
        QCOMPARE(help, QStringList{QStringLiteral("contabilita\\riepilogo_categorie_cont.html")});
        QVERIFY(!FormulasInNumbers);
        // The bill was loaded just for the summary, and its rows must not stay behind in the
        // shared list.
        QVERIFY(BillRows.empty());
        // The length typed in the window outlives it and becomes the starting value for the next
        // chart.
        QCOMPARE(ChartLabelLength, 8);
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // Delete on a cell of "Importo" or "  %" empties it as typing it away would: with
    // "Ricalcola %" the line counts nothing and the total and shares follow at once. The
    // other columns are not edited and keep their text.
    void deleteClearsTheCell_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");  // row 1 afterwards
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("shares");
        // 343,75 + 5.365,40 + 5.000,00 + 425,00; without the first line 10.790,40.
        QTest::newRow("Importo") << int(SummaryAmountColumn) << "0,00" << "10.790,40"
                                 << QStringList{"0", "49,72", "46,34", "3,94"};
        // Clearing the share takes the line's amount out of the total as well, so the total and
        // shares expected are those of the row above.
        QTest::newRow("  %") << int(SummaryShareColumn) << "0" << "10.790,40"
                             << QStringList{"0", "49,72", "46,34", "3,94"};
        // The counter-case: the description is not editable, so neither the text nor the figures
        // change.
        QTest::newRow("Descrizione") << int(SummaryDescriptionColumn) << "Scavi" << "11.134,15"
                                     << QStringList{"3,09", "48,19", "44,91", "3,82"};
    }
    void deleteClearsTheCell() {
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, total);
        QFETCH(QStringList, shares);
        TForm1 main(folder_->path(), {});
        Settings.BlankThousandsSep = false;  // the start has read the settings
        SetCurrentBill(bill_);
        RunSummary(main, Action::BillCategorySummary, [&](TForm23* w) {
            // A click toggles the box, so it is made only when the box is off. With it off, total
            // and shares would wait for the "Ricalcola" button.
            if (!w->RecalcPercentBox->isChecked()) w->RecalcPercentBox->click();
            QVERIFY(w->RecalcPercentBox->isChecked());
            w->Grid->setFocus();
            // Delete acts on the current cell, so the grid needs both the focus and a current
            // index before the key is sent.
            w->Grid->setCurrentIndex(w->Grid->model()->index(0, column));
            QTest::keyClick(w->Grid, Qt::Key_Delete);
            QCOMPARE(SummaryCell(w->Grid, 1, column), cell);
            QCOMPARE(w->TotalLabel->text(), total);
            QCOMPARE(Column(w->Grid, SummaryShareColumn, 4), shares);
            QVERIFY(w->isVisible());
            QTest::mouseClick(w->CloseButton, Qt::LeftButton);
        });
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // "Lista Categorie" of the bill and of the book: the names of the document's own list from
    // the categories on, with the area's help page. With no document current one is asked
    // for; a name that is not there is told and opens nothing.
    void categoryListsOfTheDocument_data() {
        QTest::addColumn<bool>("bill");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("missing");
        QTest::newRow("Computo") << true << "computo/categorie_comp.html"
                                 << "Attenzione! Computo metrico non trovato";
        QTest::newRow("Contabilità") << false << "contabilita/categorie_cont.html"
                                     << "Attenzione! Libretto delle misure non trovato";
    }
    void categoryListsOfTheDocument() {
        QFETCH(bool, bill);
        QFETCH(QString, help);
        QFETCH(QString, missing);
        QString document = bill_;
        // The bill and its names were already written by init; the book needs a row file and a
        // name list of its own.
        if (!bill) {
            document = folder_->path(QStringLiteral("job/Libretto.L6d"));
            QVERIFY(SaveRowFile(document, CategorisedRows(), FixtureHeader(QString())));
            WriteCategoryNames(document);
        }
        const Action action = bill ? Action::BillCategories : Action::BookCategories;
        TForm1 main(folder_->path(), {});
        QVERIFY(main.MenuAction(action)->isEnabled());
        BillFile.clear();
        BookFile.clear();
        // Emptied so that the comparison at the end shows that the command itself pointed the slot
        // at the chosen document.
        PriceListFile[0].clear();

        const QString ext = bill ? QStringLiteral(".c6d") : QStringLiteral(".L6d");
        // First round: the name chosen has the right extension but no file behind it.
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("job/Manca") + ext));
        QString opened;
        // Closes whatever modal window might open, so that a wrong opening shows up as a class
        // name in the comparison instead of blocking the test.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        main.RunCommand(action);
        QCoreApplication::processEvents();  // the watch above ends here when nothing opened
        QCOMPARE(opened, QString());
        QCOMPARE(dialogs_->messages(), QStringList{missing});

        // Second round: the message of the first one is dropped, and both current documents are
        // emptied so that the command asks again.
        dialogs_->clear();
        BillFile.clear();
        BookFile.clear();
        dialogs_->openFiles.enqueue(document);
        bool seen = false;
        OnModal<TForm13>([&](TForm13* form) {
            seen = true;
            QCOMPARE(form->windowTitle(), QStringLiteral("Lista Categorie"));
            // Level 1 is the list of categories; the work bodies come before it.
            QCOMPARE(form->shownLevel(), 1);
            QCOMPARE(form->helpPage(), help);
            QCOMPARE(form->ListLabel->text(), QStringLiteral("Relative all'E.P. ") + BareFileName(StripExt(document)));
            // Names are held by code and the table rows count from 0, so row 0 shows category 1
            // and row 2 category 3.
            QCOMPARE(form->Grid->item(0, 1)->text(), QStringLiteral("Scavi"));
            QCOMPARE(form->Grid->item(2, 1)->text(), QStringLiteral("Impianto elettrico"));
            form->CancelButton->click();
        });
        main.RunCommand(action);
        QVERIFY(seen);
        QVERIFY(SameFile(PriceListFile[0], StripExt(document)));
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // "Tabella Corpi d'Opera": an empty table starts with the named work bodies; amounts typed
    // and "Salva Tab." reach the ".TbC", which the next opening shows.
    void workBodyTable() {
        TForm1 main(folder_->path(), {});
        Settings.BlankThousandsSep = false;  // the start has read the settings
        SetCurrentBill(bill_);
        const QString table = StripExt(bill_) + QStringLiteral(".TbC");

        RunSummary(main, Action::BillWorkBodies, [&](TForm23* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Tabella Corpi d'Opera - ") + DisplayFileName(StripExt(bill_)));
            QVERIFY(!w->LevelBox->isVisibleTo(w));
            // No table has been saved yet, so the lines come from the names of the work bodies.
            // The third is included although no row of the bill uses it, and the amounts start at
            // zero instead of being summed from the bill.
            QCOMPARE(Column(w->Grid, SummaryDescriptionColumn, 3),
                     (QStringList{"Opere edili", "Impianti", "Sistemazioni esterne"}));
            QCOMPARE(Column(w->Grid, SummaryAmountColumn, 3), (QStringList{"0,00", "0,00", "0,00"}));
            // The button reads "Aggiorna" when the table already has lines and "Inizializza" when
            // it is empty, as the test without names shows.
            QCOMPARE(w->InitButton->text(), QStringLiteral("Aggiorna"));
            QCOMPARE(w->InitButton->toolTip(), QStringLiteral("Aggiorna la tabella dei Corpi d\u2019opera"));
            QVERIFY(!w->ShowTableButton->isVisibleTo(w));
            QCOMPARE(w->helpPage(), QStringLiteral("computo\\tabella_corpi_opera.html"));
            // One amount is left with Return and the other with Tab, so both ways of ending an
            // edit must store the text.
            TypeInSummaryCell(w->Grid, 1, SummaryAmountColumn, QStringLiteral("1000"), Qt::Key_Return);
            TypeInSummaryCell(w->Grid, 2, SummaryAmountColumn, QStringLiteral("2500,5"), Qt::Key_Tab);
            QCOMPARE(SummaryCell(w->Grid, 2, SummaryAmountColumn), QStringLiteral("2.500,50"));
            // "Ricalcola" (shown while "Ricalcola %" is off) brings total and shares up to date.
            QVERIFY(w->RecalcButton->isVisibleTo(w));
            QTest::mouseClick(w->RecalcButton, Qt::LeftButton);
            // 1.000 + 2.500,50; the first share is 1.000 / 3.500,50 = 28,57 %.
            QCOMPARE(w->TotalLabel->text(), QStringLiteral("3.500,50"));
            QCOMPARE(SummaryCell(w->Grid, 1, SummaryShareColumn), QStringLiteral("28,57"));
            QTest::mouseClick(w->SaveTableButton, Qt::LeftButton);
            QTest::mouseClick(w->CloseButton, Qt::LeftButton);
        });
        QCOMPARE(dialogs_->messages(), QStringList());  // the table's own window asks nothing
        // Reads the file back into the shared WorkBodyAmounts, where entry 0 is the first grid
        // line.
        QVERIFY(LoadWorkBodyAmounts(StripExt(bill_)));
        QCOMPARE(WorkBodyAmounts[0].Amount, 1000.0);
        QCOMPARE(WorkBodyAmounts[0].WorkBody, 1);
        QCOMPARE(WorkBodyAmounts[1].Amount, 2500.5);
        QCOMPARE(WorkBodyAmounts[1].WorkBody, 2);
        QCOMPARE(WorkBodyAmounts[2].WorkBody, 3);
        // The file has a fixed length of two text lines per entry for the whole table, not just
        // for the three work bodies in use.
        QCOMPARE(SplitLines(ReadFileBytes(table)).size(), 2 * WorkBodyAmountCount);

        // Read back.
        RunSummary(main, Action::BillWorkBodies, [&](TForm23* w) {
            QCOMPARE(Column(w->Grid, SummaryAmountColumn, 2), (QStringList{"1.000,00", "2.500,50"}));
            // Work body 3 was saved without an amount, and such a line is not shown when the table
            // is read back.
            QCOMPARE(SummaryCell(w->Grid, 3, SummaryCodeColumn), QString());
            QCOMPARE(w->InitButton->text(), QStringLiteral("Aggiorna"));
            // "Aggiorna" adds the named work body without amount.
            QTest::mouseClick(w->InitButton, Qt::LeftButton);
            QCOMPARE(SummaryCell(w->Grid, 3, SummaryDescriptionColumn), QStringLiteral("Sistemazioni esterne"));
            QTest::mouseClick(w->CloseButton, Qt::LeftButton);
        });
    }

    // Without work-body names the user is asked whether to define them first; "No" goes on to
    // an empty table.
    void workBodyTableWithoutNames() {
        // Replaces the names written by init with an empty list. The slot must point to the bill
        // before saving, or another list would be written.
        ClearCategoryNames();
        PriceListFile[0] = StripExt(bill_);
        QVERIFY(SaveCategoryNames(true, 0));
        TForm1 main(folder_->path(), {});
        Settings.BlankThousandsSep = false;  // the start has read the settings
        SetCurrentBill(bill_);
        // The question comes before the window opens, so the answer must be waiting when the
        // command starts.
        dialogs_->answers.enqueue(AnswerNo);
        RunSummary(main, Action::BillWorkBodies, [&](TForm23* w) {
            QCOMPARE(SummaryCell(w->Grid, 1, SummaryCodeColumn), QString());
            QCOMPARE(w->InitButton->text(), QStringLiteral("Inizializza"));
            QTest::mouseClick(w->CloseButton, Qt::LeftButton);
        });
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Corpi d\u2019opera non definiti. Vuoi definirli")});
    }

    // The book's summary, with the book's rounding codes and the saved work-body table shown
    // through "Visualizza" after "Salva Tab." and its question.
    void summaryOfTheBook() {
        // The book has a row file of its own, so its header can carry rounding codes different
        // from the bill's.
        const QString book = folder_->path(QStringLiteral("job/Libretto.L6d"));
        RowFileHeader header = FixtureHeader(QString());
        header.AmountCode = 10;  // two decimals only when needed
        QVERIFY(SaveRowFile(book, CategorisedRows(), header));
        WriteCategoryNames(book);
        TForm1 main(folder_->path(), {});
        Settings.BlankThousandsSep = false;  // the start has read the settings
        Settings.UseLocalRounding = true;    // the book's own codes
        BookFile.clear();
        dialogs_->openFiles.enqueue(book);
        RunSummary(main, Action::BookCategorySummary, [&](TForm23* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Riepilogo Categorie - ") + DisplayFileName(StripExt(book)));
            // The same amounts as for the bill, but 5.000 and 425 lose their zero decimals under
            // the book's code, while 343,75 keeps its own.
            QCOMPARE(Column(w->Grid, SummaryAmountColumn, 4), (QStringList{"343,75", "5.365,40", "5.000", "425"}));
            QCOMPARE(w->TotalLabel->text(), QStringLiteral("11.134,15"));
            QTest::mouseClick(w->WorkBodyLevel, Qt::LeftButton);
            // Saving from the summary asks first, unlike the table's own window, so the answer is
            // queued just before the click.
            dialogs_->answers.enqueue(AnswerYes);
            QTest::mouseClick(w->SaveTableButton, Qt::LeftButton);
            QTest::mouseClick(w->ShowTableButton, Qt::LeftButton);
            // The saved table is a third view beside the two levels: neither level stays selected,
            // and the button that opened it is disabled while it is shown.
            QVERIFY(!w->WorkBodyLevel->isChecked() && !w->CategoryLevel->isChecked());
            QVERIFY(!w->ShowTableButton->isEnabled());
            QCOMPARE(Column(w->Grid, SummaryAmountColumn, 2), (QStringList{"3.924,15", "6.785"}));
            QTest::mouseClick(w->CloseButton, Qt::LeftButton);
        });
        QCOMPARE(dialogs_->messages(), QStringList{QString::fromLatin1(SaveTableQuestion)});
        QVERIFY(BookRows.empty());
        // Loaded again from disk, so the amount compared is the one saved and not what the window
        // left in memory.
        QVERIFY(LoadWorkBodyAmounts(StripExt(book)));
        QCOMPARE(WorkBodyAmounts[1].Amount, 6785.0);
    }
};

// The Q_OBJECT class is declared in this source file, so its generated moc code has to be included
// after it.
QUIB_TEST_MAIN(TestCategorySummaryWindow)
#include "tst_category_summary_window.moc"
