// "Stampa" of the category lists and of the article selection, driven offscreen: the first
// print opens the graphic report, which writes a PDF and then hands over to the text report;
// the text report prints a PDF too; both are read back, and the choice is remembered.
#include "core/last_session.h"
#include "core/paths.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/ui/article_selection_window.h"
#include "pricelists/ui/category_lists_dialog.h"
#include "printing/grid_print_service.h"
#include "printing/grid_report.h"
#include "printing/ui/grid_report_window.h"
#include "printing/ui/text_report_window.h"
#include "support/dialog_checks.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

// The graphic report writes graphicPdf, then switches to the text report, which is printed
// to textPdf and closed.
void DriveBothReports(const QString& textPdf, bool& graphicShown, bool& textShown) {
    // The click that starts a print comes after this function has returned, so each handler keeps
    // its own copy of textPdf, while the two flags are held by reference and must outlive the
    // windows. The handlers are nested because each one is registered just before the click that
    // brings up its window.
    WhenModal<TFormAntStGrf>([&, textPdf](TFormAntStGrf* graphic) {
        graphicShown = true;
        // Writing the PDF brings the graphic window up a second time, hence a second handler for
        // the same class; it has to be in place before PdfButton is clicked.
        WhenModal<TFormAntStGrf>([&, textPdf](TFormAntStGrf* again) {
            WhenModal<TFormAnteprimaSt>([&, textPdf](TFormAnteprimaSt* text) {
                textShown = true;
                // A QPrinter set to PDF output writes a file, so this step needs no real printer.
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(textPdf);
                text->printTo(printer);
                QTest::mouseClick(text->ExitButton, Qt::LeftButton);
            });
            again->TextReportButton->click();
        });
        graphic->PdfButton->click();
    });
}

}  // namespace

class TestGridReportPrints : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    // Declared after folder_, so it is also destroyed before it, the same order that cleanup()
    // follows.
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void initTestCase() {
        CreateFormAnteprimaSt(nullptr);
        CreateFormSelezMan(nullptr);
    }
    void cleanupTestCase() {
        DestroyFormAnteprimaSt();
        delete FormSelezMan;
    }
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        // Default settings again, so that what one print leaves in this global cannot change the
        // next test.
        GridPrintSettings = GridReportSettings();
        InstallGridReportWindow();
    }
    void cleanup() {
        SetGridReportWindow({});
        dialogs_.reset();
        folder_.reset();
    }

    void categoryLists() {
        PriceListFile[1] = folder_->path(QStringLiteral("Lista"));
        const QString graphicPdf = folder_->path(QStringLiteral("categorie.pdf"));
        const QString textPdf = folder_->path(QStringLiteral("categorie_testo.pdf"));
        // The scripted answer has no extension, yet the report is read back from categorie.pdf:
        // the print adds the suffix.
        dialogs_->saveFiles << folder_->path(QStringLiteral("categorie"));
        TForm13 form(1, QString(), 1);
        form.show();
        form.setGridNames({QStringLiteral("Scavi e movimenti di terra"), QStringLiteral("Murature portanti")});
        bool graphicShown = false, textShown = false;
        DriveBothReports(textPdf, graphicShown, textShown);
        form.PrintButton->click();
        QVERIFY(graphicShown);
        QVERIFY(textShown);
        // The last letter is this list's own and has become N through the switch to the text
        // report; the letters before it are S.
        QCOMPARE(ReportRendererChoices, QStringLiteral("SSN"));
        QVERIFY(QFile::exists(folder_->path(QStringLiteral("Ds_03.Dst"))));
        const QString graphic = PdfText(graphicPdf);
        QVERIFY2(graphic.contains(QStringLiteral("Murature portanti")), qPrintable(graphic));
        // The heading names the price list by the last part of its path, as set in
        // PriceListFile[1] above.
        QVERIFY(graphic.contains(QStringLiteral("Relative all'E.P. Lista")));
        const QString text = PdfText(textPdf);
        QVERIFY2(text.contains(QStringLiteral("Scavi e movimenti di terra")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Relative all'E.P. Lista")));
        QVERIFY(text.contains(QStringLiteral("Categorie")));
        form.reject();
    }

    void articleSelection() {
        LoadPriceList(folder_->path(QStringLiteral("Listino")), 1);
        AddArticle(1, 1, "A.1", "Scavo di sbancamento");
        AddArticle(1, 2, "A.2", "Muratura in mattoni");
        ReloadPriceList(1);
        const QString graphicPdf = folder_->path(QStringLiteral("articoli.pdf"));
        const QString textPdf = folder_->path(QStringLiteral("articoli_testo.pdf"));
        dialogs_->saveFiles << folder_->path(QStringLiteral("articoli"));
        bool graphicShown = false, textShown = false;
        // SelectArticles blocks while its window is open, so the handler that prints and then
        // rejects is registered first; without reject() the call would not return.
        WhenModal<TFormSelezMan>([&](TFormSelezMan* w) {
            DriveBothReports(textPdf, graphicShown, textShown);
            w->PrintButton->click();
            w->reject();
        });
        SelectArticles(false, 1, 0, QString());
        QVERIFY(graphicShown);
        QVERIFY(textShown);
        // The third letter is S here, so the N that categoryLists stores there must not carry over
        // from one test to the other.
        QCOMPARE(ReportRendererChoices, QStringLiteral("SSSSSSSSSSSSSSSSSSN"));
        for (const QString& pdf : {graphicPdf, textPdf}) {
            const QString text = PdfText(pdf);
            QVERIFY2(text.contains(QStringLiteral("Scavo di sbancamento")), qPrintable(pdf + "\n" + text));
            QVERIFY(text.contains(QStringLiteral("A.2")));
        }
    }
};

QUIB_TEST_MAIN(TestGridReportPrints)
#include "tst_grid_report_prints.moc"
