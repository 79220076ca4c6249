// The cover page of the bill's prints, driven from the main window as a user would: the
// preview shows the cover as page 0, "Crea Pdf di tutto" puts it in front of the pages, the
// commands of the current page leave it out, and a cover that fails to draw stops the PDF
// with one message and no file.
#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "documents/page_model.h"
#include "documents/page_model_renderer.h"
#include "estimating/bill_fixture.h"
#include "printing/page_preview.h"
#include "prints/print_chooser.h"
#include "prints/print_settings.h"
#include "printing/print_kinds.h"
#include "prints/ui/bill_preview_window.h"
#include "prints/ui/estimate_print_chooser.h"
#include "printing/ui/page_preview_window.h"
#include "prints/ui/print_settings_window.h"
#include "printing/ui/program_printer.h"
#include "support/dialog_checks.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/shipped_models.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

using namespace quib;
using namespace quib::test;

namespace {

// The fixture bill with the works data of its job.
QString WriteCoveredJob(const TempProgramFolder& folder) {
    const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
    ResetWorksData();
    WorksPage.value(u"01") = QStringLiteral("Comune di Roccaverde");
    WorksPage.value(u"18") = QStringLiteral("Rifacimento della piazza del mercato");
    SaveWorksDataFile(StripExt(bill));
    ResetWorksData();
    return bill;
}

// Whether the tool bar shows "Copertina".
bool CoverBoxShown(TForm16* preview) {
    for (QAction* action : preview->ToolBar1->actions())
        if (preview->ToolBar1->widgetForAction(action) == preview->CheckBox_Cop) return action->isVisible();
    return false;
}

int CoverPdfPages(const QString& pdf) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

// "Stampa Elaborati" from the main window on the bill, "Computo metrico estimativo" straight to
// its preview, where inPreview acts before "Esci".
void PreviewFromTheMainWindow(const TempProgramFolder& folder, ScriptedDialogs& dialogs, const QString& bill,
                              const std::function<void(TForm16*)>& inPreview) {
    TForm1 main(folder.path(), {});
    InstallEstimateChooserWindow(&main);
    InstallPrintSettingsWindows(&main);
    BillFile.clear();
    dialogs.openFiles << bill;
    WhenModal<TForm17>([&](TForm17* chooser) {
        WhenModal<TForm16>([&](TForm16* preview) {
            inPreview(preview);
            preview->ExitButton->trigger();
            WhenModal<TForm17>([](TForm17* again) { again->CloseButton->click(); });
        });
        chooser->Items->button(0)->click();  // "Computo metrico estimativo"
        chooser->PreviewButton->click();     // "&Anteprima"
    });
    main.RunCommand(Action::PrintBill);
}

}  // namespace

class TestBillCovers : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    void cleanup() {
        PageModelDrawCheck = nullptr;
        SetPrintSettingsWindow(nullptr);
        SetEstimatePrintRunner(nullptr);
        SetEstimateChooserWindow(nullptr);
    }

    void coverFromTheMainWindow() {
        if (!HaveTools({"pdfinfo", "pdftotext", "pdfimages"})) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(CopyShippedModels(folder.path()));
        const QString bill = WriteCoveredJob(folder);
        SetDefaultCoverModelNames(1);
        Settings.AllowCovers = true;
        BillPrintCover = true;
        TForm1 main(folder.path(), {});
        InstallEstimateChooserWindow(&main);
        InstallPrintSettingsWindows(&main);
        BillFile.clear();
        dialogs.openFiles << bill;
        const QString all = folder.path(QStringLiteral("tutto.pdf"));
        const QString current = folder.path(QStringLiteral("pagina.pdf"));
        const QString failed = folder.path(QStringLiteral("fallito.pdf"));
        dialogs.saveFiles << current << all << failed;

        int pages = 0;
        QString coverLabel, title;
        bool coverShown = false, coverBox = false, editOffered = false, editEnabled = true;
        QStringList messagesBeforeFailure;
        WhenModal<TForm17>([&](TForm17* chooser) {
            WhenModal<TForm16>([&](TForm16* preview) {
                pages = PrintPageCount;
                coverBox = CoverBoxShown(preview) && preview->CheckBox_Cop->isChecked() &&
                           preview->CoverPreviewButton->isVisible() && preview->CoverPrintButton->isVisible();
                QCOMPARE(preview->ScrollBar1->minimum(), 0);
                // Page 0: the cover.
                preview->ScrollBar1->setValue(0);
                coverLabel = preview->Label1->text();
                title = ModelDocumentTitle;
                coverShown = preview->currentPage() == 0 && preview->pageImage() == PreviewBitmap &&
                             !PreviewBitmap.isNull();
                // The current page's commands have no page 0.
                preview->PrintPageButton->trigger();
                // "Visualizza/Modifica copertina elaborato": the cover in the simple preview,
                // "Modifica Modulo" offered.
                WhenModal<TFormAntpSt>([&](TFormAntpSt* cover) {
                    editOffered = cover->ModifyModelItem->isVisible();
                    editEnabled = cover->ModifyModelItem->isEnabled();
                    cover->reject();
                });
                preview->CoverPreviewButton->trigger();
                preview->ScrollBar1->setValue(1);
                preview->PdfPageButton->trigger();
                preview->PdfAllButton->trigger();
                messagesBeforeFailure = dialogs.messages();
                PageModelDrawCheck = [] { return false; };
                preview->PdfAllButton->trigger();
                PageModelDrawCheck = nullptr;
                preview->ExitButton->trigger();
                WhenModal<TForm17>([](TForm17* again) { again->CloseButton->click(); });
            });
            chooser->Items->button(0)->click();  // "Computo metrico estimativo"
            chooser->PreviewButton->click();     // "&Anteprima"
        });
        main.RunCommand(Action::PrintBill);

        QVERIFY(pages >= 1);
        QVERIFY(coverBox);
        QCOMPARE(coverLabel, QStringLiteral("0/%1").arg(pages));
        QVERIFY(coverShown);
        QVERIFY(editOffered);
        QVERIFY(editEnabled);
        QCOMPARE(messagesBeforeFailure,
                 QStringList({ErrorText(QStringLiteral("Intervallo pagine in stampa errato")),
                              QStringLiteral("File ") + current + QStringLiteral(" creato"),
                              QStringLiteral("File ") + all + QStringLiteral(" creato")}));
        // The failed cover: one message, no file.
        QCOMPARE(dialogs.messages().mid(messagesBeforeFailure.size()),
                 QStringList{ErrorText(QStringLiteral("PDF non creato: ") + failed)});
        QVERIFY(!QFileInfo::exists(failed));

        // All pages: the cover first, with the job's works and the document's title.
        QCOMPARE(CoverPdfPages(all), pages + 1);
        const QString cover =
            RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                  QStringLiteral("1"), QStringLiteral("-layout"), all, QStringLiteral("-")});
        QVERIFY2(cover.contains(QStringLiteral("Rifacimento della piazza del mercato")), qPrintable(cover));
        QVERIFY2(cover.contains(QStringLiteral("Comune di Roccaverde")), qPrintable(cover));
        QVERIFY2(cover.contains(title), qPrintable(title + QStringLiteral(" / ") + cover));
        QVERIFY(cover.contains(QStringLiteral("COMPUTO METRICO")));
        // The placeholder logo shows in the preview only.
        const QStringList images =
            RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), all}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2);  // the list's two head lines
        // The page shown: no cover.
        QCOMPARE(CoverPdfPages(current), 1);
        QVERIFY(!PdfText(current).contains(QStringLiteral("COMPUTO METRICO")));
    }

    // Without AllowCovers nothing of covers shows, and the pages start at 1.
    void coversNotAllowed() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = WriteCoveredJob(folder);
        TForm1 main(folder.path(), {});
        Settings.AllowCovers = false;  // after the start, which reads the settings
        InstallEstimateChooserWindow(&main);
        InstallPrintSettingsWindows(&main);
        BillFile.clear();
        dialogs.openFiles << bill;
        bool hidden = false;
        int minimum = -1;
        WhenModal<TForm17>([&](TForm17* chooser) {
            WhenModal<TForm16>([&](TForm16* preview) {
                hidden = !CoverBoxShown(preview) && !preview->CoverPreviewButton->isVisible() &&
                         !preview->CoverPrintButton->isVisible();
                minimum = preview->ScrollBar1->minimum();
                preview->ExitButton->trigger();
                WhenModal<TForm17>([](TForm17* again) { again->CloseButton->click(); });
            });
            chooser->Items->button(0)->click();
            chooser->PreviewButton->click();
        });
        main.RunCommand(Action::PrintBill);
        QVERIFY(hidden);
        QCOMPARE(minimum, 1);
    }

    // On the cover, the commands of all pages still work: "Stampa tutto" opens the print
    // dialog; "Crea Pdf pagina corrente" says the page is none before asking for a file.
    void allPagesFromTheCover() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(CopyShippedModels(folder.path()));
        const QString bill = WriteCoveredJob(folder);
        SetDefaultCoverModelNames(1);
        int requests = -1;
        PreviewFromTheMainWindow(folder, dialogs, bill, [&](TForm16* preview) {
            preview->ScrollBar1->setValue(0);
            preview->PrintAllButton->trigger();  // cancelled at the dialog
            requests = dialogs.printRequests.size();
            preview->PdfPageButton->trigger();
        });
        QCOMPARE(requests, 1);
        QCOMPARE(dialogs.fileRequests.size(), 1);  // the bill only: no PDF name asked for
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("Intervallo pagine in stampa errato"))});
    }

    // A landscape cover in front of a portrait bill keeps its orientation on the same paper.
    void landscapeCoverOnPortraitPages() {
        if (!HaveTools({"pdfinfo"})) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(CopyShippedModels(folder.path()));
        const QString bill = WriteCoveredJob(folder);
        SetDefaultCoverModelNames(1);
        QStringList lines;
        QVERIFY(ReadLineFile(folder.path(QStringLiteral("Preventivazione-03B.pcp")), lines));
        lines[2] = QStringLiteral("210");  // PageHeight
        lines[3] = QStringLiteral("297");  // PageWidth
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("Preventivazione-03B.pcp")), lines));
        const QString all = folder.path(QStringLiteral("tutto.pdf"));
        dialogs.saveFiles << all;
        PreviewFromTheMainWindow(folder, dialogs, bill, [](TForm16* preview) { preview->PdfAllButton->trigger(); });
        const QString info = RunTool(QStringLiteral("pdfinfo"),
                                     {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), all});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +842 x 595 pts"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +595 x 842 pts"))),
                 qPrintable(info));
    }

    // "Stampa la sola copertina": the print dialog, then the cover alone, in the model's
    // orientation; the printer's sheet is put back afterwards.
    void coverPrintedAlone() {
        if (!HaveTools({"pdfinfo", "pdftotext", "pdfimages"})) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(CopyShippedModels(folder.path()));
        const QString bill = WriteCoveredJob(folder);
        SetDefaultCoverModelNames(1);
        QStringList lines;
        QVERIFY(ReadLineFile(folder.path(QStringLiteral("Preventivazione-03B.pcp")), lines));
        lines[2] = QStringLiteral("210");  // PageHeight
        lines[3] = QStringLiteral("297");  // PageWidth
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("Preventivazione-03B.pcp")), lines));
        QPrinter& printer = ProgramPrinter();
        const QString printed = folder.path(QStringLiteral("copertina.pdf"));
        printer.setOutputFileName(printed);
        const QPageLayout::Orientation before = printer.pageLayout().orientation();
        bool cancelled = false;
        PreviewFromTheMainWindow(folder, dialogs, bill, [&](TForm16* preview) {
            preview->CoverPrintButton->trigger();  // cancelled at the dialog
            cancelled = !QFileInfo::exists(printed);
            dialogs.printReplies << PrintDialogReply{true, true, 0, 0};
            preview->CoverPrintButton->trigger();
        });
        printer.setOutputFileName(QString());
        QVERIFY(cancelled);
        QCOMPARE(dialogs.printRequests.size(), 2);
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(printer.pageLayout().orientation(), before);
        const QString info = RunTool(QStringLiteral("pdfinfo"), {printed});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size: +842 x 595 pts"))), qPrintable(info));
        const QString text = PdfText(printed);
        QVERIFY2(text.contains(QStringLiteral("Rifacimento della piazza del mercato")), qPrintable(text));
        QCOMPARE(RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), printed})
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                     .size(),
                 2);
    }

    // A cover model that is not there is named, and the print goes on without it.
    void missingCoverModel() {
        if (!HaveTools({"pdfinfo"})) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = WriteCoveredJob(folder);
        SetDefaultCoverModelNames(1);
        const QString all = folder.path(QStringLiteral("tutto.pdf"));
        dialogs.saveFiles << all;
        int pages = 0;
        PreviewFromTheMainWindow(folder, dialogs, bill, [&](TForm16* preview) {
            pages = PrintPageCount;
            preview->PdfAllButton->trigger();
        });
        QCOMPARE(dialogs.messages(),
                 QStringList({ErrorText(QStringLiteral("Parametri foglio non definiti (Preventivazione-03B)")),
                              QStringLiteral("File ") + all + QStringLiteral(" creato")}));
        QCOMPARE(CoverPdfPages(all), pages);
    }
};

QUIB_TEST_MAIN(TestBillCovers)
#include "tst_bill_covers.moc"
