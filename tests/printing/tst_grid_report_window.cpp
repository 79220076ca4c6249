// The window "Parametri di Stampa" driven offscreen: what it shows, sorting and rows from its
// buttons, moved columns printed in their new order, the column group's click, and the loop
// of outputs (a PDF, then "Chiudi") that writes the settings and returns the column choice.
#include "core/paths.h"
#include "core/settings.h"
#include "printing/grid_report.h"
#include "printing/ui/grid_export_window.h"
#include "printing/ui/grid_report_window.h"
#include "printing/ui/page_preview_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

// A heading row, three data rows and a last row left empty. The dates are out of order and without
// leading zeros, so sorting them as text would put 1/6/2024 first, while as dates 15/12/2023 comes
// first.
TextGrid Caller() {
    TextGrid g(5, 3);
    const QStringList heads{QStringLiteral("N."), QStringLiteral("Descrizione"), QStringLiteral("Data")};
    for (int c = 0; c < 3; ++c) g.setCell(0, c, heads[c]);
    const QStringList dates{QStringLiteral("3/1/2024"), QStringLiteral("15/12/2023"), QStringLiteral("1/6/2024")};
    for (int r = 1; r <= 3; ++r) {
        g.setCell(r, 0, QString::number(r));
        g.setCell(r, 1, QStringLiteral("Voce %1").arg(r));
        g.setCell(r, 2, dates[r - 1]);
    }
    return g;
}

}  // namespace

class TestGridReportWindow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // outputLoop changes the left margin and showsAndEdits expects the default of 7, so every
        // test starts from reset state and default settings.
        ResetProgramState();
        GridPrintSettings = GridReportSettings();
        NextPrintTabular = true;
    }

    void showsAndEdits() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const TextGrid caller = Caller();
        GridReportRequest request;
        request.Grid = &caller;
        request.LeftAligned = {1};
        request.Title = QStringLiteral("Elenco");
        GridReportForm form;
        QString flags;
        OpenGridReport(form, request, flags);
        // The window edits the form it is given, so the checks below read results from
        // form.Visible and form.LastRow. It is shown with show(), not run modally, and the test
        // can press its buttons directly.
        TFormAntStGrf window(form);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Parametri di Stampa"));
        QCOMPARE(window.LeftMarginEdit->value(), 7);
        QCOMPARE(window.BottomMarginEdit->value(), 9);
        QCOMPARE(window.LineSpacingBox->currentText(), QStringLiteral(" 1,50"));
        QCOMPARE(window.ColumnList->count(), 3);
        QCOMPARE(window.ColumnList->item(2)->text(), QStringLiteral("Data"));
        // isVisible() is also false for a child of a hidden window, so this pair of checks needs
        // the show() above.
        QVERIFY(!window.HeaderEveryPageBox->isVisible());
        window.HeaderPrintBox->setChecked(true);
        QVERIFY(window.HeaderEveryPageBox->isVisible());
        // "Esporta" hands the visible grid to the export window: the headings name the fields,
        // every data row follows.
        QString exportTitle;
        QString exportFirstCell;
        int exportRows = 0;
        // The export window is modal and the click on ExportButton does not return until it
        // closes. The timer is therefore queued first and fires inside that window's event loop,
        // where it notes the contents and closes it.
        QTimer::singleShot(0, [&] {
            auto* exporter = qobject_cast<TFormExpTot*>(QApplication::activeModalWidget());
            if (!exporter) return;
            exportTitle = exporter->windowTitle();
            exportRows = exporter->StringGrid1->model()->rowCount();
            exportFirstCell = exporter->StringGrid1->model()->index(0, 1).data().toString();
            exporter->close();
        });
        window.ExportButton->click();
        QVERIFY2(exportTitle.endsWith(QStringLiteral("Elenco")), qPrintable(exportTitle));
        QCOMPARE(exportRows, form.LastRow);
        // Row 0 of the export is row 2 of the visible grid, because the latter has two rows above
        // its data: the one at 0 and the headings at 1.
        QCOMPARE(exportFirstCell, form.Visible.cell(2, 1));

        // Sorting the date column from its cell.
        auto* model = window.StringGrid->model();
        window.StringGrid->setCurrentIndex(model->index(2, 2));
        QCOMPARE(window.SortGroup->title(), QStringLiteral("Ordina x Data"));
        window.SortUpButton->click();
        QCOMPARE(form.Visible.cell(2, 2), QStringLiteral("15/12/2023"));
        QCOMPARE(form.Visible.cell(3, 2), QStringLiteral("03/01/2024"));
        // The whole row moves with its date: the December date belonged to row 2 of the caller.
        QCOMPARE(form.Visible.cell(2, 1), QStringLiteral("Voce 2"));

        // The fixed rows and column are not editable until "Mod. dati 1° c.r." is ticked.
        QVERIFY(!(model->flags(model->index(1, 1)) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(2, 1)) & Qt::ItemIsEditable);
        window.EditFirstBox->setChecked(true);
        QVERIFY(model->flags(model->index(1, 1)) & Qt::ItemIsEditable);
        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));

        // Insert and delete from the buttons, renumbered.
        window.RenumberBox->setChecked(true);
        // Row 3 holds Voce 1 after the sort. The insertion puts an empty row there and pushes Voce
        // 1 to row 4 and Voce 3 to row 5, which is numbered 4 as the fourth data row.
        window.StringGrid->setCurrentIndex(model->index(3, 1));
        window.InsertRowButton->click();
        QCOMPARE(form.Visible.rowCount(), 7);
        QCOMPARE(form.Visible.cell(3, 1), QString());
        QCOMPARE(form.Visible.cell(5, 0), QStringLiteral("4"));
        QCOMPARE(form.LastRow, 4);
        // The inserted row is still the current one, so the deletion takes it away again and Voce
        // 1 returns to row 3.
        window.DeleteRowButton->click();
        QCOMPARE(form.Visible.rowCount(), 6);
        QCOMPARE(form.Visible.cell(3, 1), QStringLiteral("Voce 1"));

        // A moved column prints where it was put, its alignment following its source.
        window.StringGrid->horizontalHeader()->moveSection(2, 0);
        // The list keeps the source order after the move: item 0 is still N., so Data and
        // Descrizione remain.
        window.ColumnList->item(0)->setCheckState(Qt::Unchecked);
        // BuildPrintedGrid is given only the form, so column order and ticks have to be read from
        // the widgets first.
        window.readForm();
        const GridReportContent content = BuildPrintedGrid(form);
        QCOMPARE(content.Grid.columnCount(), 2);
        QCOMPARE(content.Grid.cell(0, 0), QStringLiteral("Data"));
        // S belongs to Descrizione, source column 1 named in LeftAligned, although it now prints
        // second; Data gets N.
        QCOMPARE(content.Alignment, QStringLiteral("NS"));

        // A click on the group turns every item to the opposite of the first.
        window.toggleAllColumns();
        // Item 0 was unticked above, so all three end up ticked.
        for (int i = 0; i < 3; ++i) QCOMPARE(window.ColumnList->item(i)->checkState(), Qt::Checked);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The loop: "PDF ->" writes the file and says so, the window opens again, "Chiudi" ends it;
    // the settings file is written and the column choice returned.
    void outputLoop() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString pdf = folder.path(QStringLiteral("elenco.pdf"));
        dialogs.saveFiles.enqueue(folder.path(QStringLiteral("elenco")));
        InstallGridReportWindow();
        int shown = 0;
        // Polls every 20 ms until the report window is the active modal one. PrintGridGraphic
        // blocks, so this runs inside its event loops; the lambda refers to drive by reference to
        // queue itself again, and drive must outlive the timers.
        std::function<void()> drive = [&] {
            auto* window = qobject_cast<TFormAntStGrf*>(QApplication::activeModalWidget());
            if (!window) {
                QTimer::singleShot(20, drive);
                return;
            }
            ++shown;
            if (shown == 1) {
                window->ColumnList->item(1)->setCheckState(Qt::Unchecked);
                window->PdfButton->click();
            } else {
                window->LeftMarginEdit->setValue(12);
                window->CloseButton->click();
            }
            if (shown < 2) QTimer::singleShot(20, drive);
        };
        QTimer::singleShot(20, drive);
        const TextGrid caller = Caller();
        QString flags = QStringLiteral("SSS");
        PrintGridGraphic(caller, 3, 0, 0, 0, -1, {1}, flags, QStringLiteral("Ds_05"), QStringLiteral("Elenco"));
        SetGridReportWindow({});
        QCOMPARE(shown, 2);
        QCOMPARE(flags, QStringLiteral("SNS"));
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("File ") + pdf + QStringLiteral(" creato")});
        // 12 was entered just before the click on CloseButton, so closing stores the settings as
        // well.
        QCOMPARE(GridPrintSettings.LeftMargin, 12);
        QVERIFY(QFile::exists(folder.path(QStringLiteral("Ds_05.Dst"))));

        // The PDF dialog cancelled: nothing written, nothing said.
        dialogs.clear();
        // The file from the first round has to go, or its presence would hide whether the second
        // round wrote one. With shown back at 0 the same driver presses PdfButton again, this time
        // with no file name queued.
        QFile::remove(pdf);
        shown = 0;
        InstallGridReportWindow();
        QTimer::singleShot(20, drive);
        PrintGridGraphic(caller, 3, 0, 0, 0, -1, {1}, flags, QStringLiteral("Ds_05"), QStringLiteral("Elenco"));
        SetGridReportWindow({});
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "Anteprima" counts the pages and hands the preview a page drawn on demand; without a
    // preview the command is disabled.
    void preview() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        // Row 0 is left for the headings, and 200 data rows are enough for more than one page.
        TextGrid caller(201, 2);
        for (int r = 1; r <= 200; ++r) caller.setCell(r, 1, QStringLiteral("Voce %1").arg(r));
        GridReportForm form;
        GridReportRequest request;
        request.Grid = &caller;
        QString flags;
        OpenGridReport(form, request, flags);
        {
            // This window is built before SetGridReportPreview is called, and in a scope of its
            // own so that it is gone before the printing starts.
            TFormAntStGrf window(form);
            QVERIFY(!window.PreviewButton->isEnabled());
        }
        int pages = 0;
        QImage last;
        SetGridReportPreview([&](int count, std::function<QImage(int)> render) {
            pages = count;
            // Pages are numbered from 1, so the count is also the number of the last page.
            last = render(count);
        });
        InstallGridReportWindow();
        int shown = 0;
        std::function<void()> drive = [&] {
            auto* window = qobject_cast<TFormAntStGrf*>(QApplication::activeModalWidget());
            if (!window) {
                QTimer::singleShot(20, drive);
                return;
            }
            ++shown;
            if (shown == 1) {
                window->PreviewButton->click();
                QTimer::singleShot(20, drive);
            } else {
                window->CloseButton->click();
            }
        };
        QTimer::singleShot(20, drive);
        PrintGridGraphic(caller, 200, 0, 0, 0, -1, {1}, flags, QStringLiteral("Ds_02"), QStringLiteral("Elenco"));
        SetGridReportWindow({});
        // The preview hook refers to pages and last on this stack, so it is cleared before the
        // test returns.
        SetGridReportPreview({});
        QVERIFY(pages >= 2);
        QVERIFY(!last.isNull());
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The program's page preview shows the report page by page, "1/N" first.
    void previewWindow() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        TextGrid caller(201, 2);
        for (int r = 1; r <= 200; ++r) caller.setCell(r, 1, QStringLiteral("Voce %1").arg(r));
        QString flags;
        InstallGridReportWindow();
        InstallGridReportPreview();
        int reportShown = 0;
        QString label;
        bool pageDrawn = false;
        std::function<void()> drive = [&] {
            // The active modal window alternates: report, preview, report. Choosing by class on
            // every tick lets one driver serve both, and the second report window is closed
            // without queuing another tick.
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* preview = qobject_cast<TFormAntpSt*>(modal)) {
                // The label is read before showPage(2), while the first page is still shown.
                label = preview->Label1->text();
                preview->showPage(2);
                pageDrawn = preview->currentPage() == 2 && !preview->Image1->pixmap().isNull();
                preview->close();
            } else if (auto* window = qobject_cast<TFormAntStGrf*>(modal)) {
                if (++reportShown == 1)
                    window->PreviewButton->click();
                else {
                    window->CloseButton->click();
                    return;
                }
            }
            QTimer::singleShot(20, drive);
        };
        QTimer::singleShot(20, drive);
        PrintGridGraphic(caller, 200, 0, 0, 0, -1, {1}, flags, QStringLiteral("Ds_02"), QStringLiteral("Elenco"));
        SetGridReportWindow({});
        SetGridReportPreview({});
        QVERIFY2(label.startsWith(QStringLiteral("1/")), qPrintable(label));
        QVERIFY(pageDrawn);
        QVERIFY(dialogs.messages().isEmpty());
    }
};

QUIB_TEST_MAIN(TestGridReportWindow)
#include "tst_grid_report_window.moc"
