// A bill printed from the main window as a new user would: "Stampa Elaborati" asks for the
// bill, the chooser takes "Computo metrico estimativo", its settings dialog a margin and a
// title, the preview writes the PDF; the PDF holds the title and the bill's total.
#include "core/dialogs.h"
#include "core/line_file.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "app/main_window.h"
#include "estimating/bill_fixture.h"
#include "prints/print_chooser.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/print_settings.h"
#include "core/ui/info_windows.h"
#include "prints/ui/bill_preview_window.h"
#include "prints/ui/comparison_chooser_window.h"
#include "prints/ui/estimate_print_chooser.h"
#include "prints/ui/print_settings_window.h"
#include "support/dialog_checks.h"
#include "support/example_job.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

}  // namespace

class TestBillPrintRun : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    void cleanup() {
        SetPrintSettingsWindow(nullptr);
        SetEstimatePrintRunner(nullptr);
        SetEstimateChooserWindow(nullptr);
    }

    // The fixture's job, and the example job a new user starts on (its total worked by
    // tests/data/example_total.py).
    void fromTheMainWindowToPdf_data() {
        QTest::addColumn<bool>("example");
        QTest::addColumn<QString>("total");
        QTest::newRow("fixture") << false << QStringLiteral("11[. ]134,15");
        QTest::newRow("example") << true << QStringLiteral("122[. ]948,72");
    }
    void fromTheMainWindowToPdf() {
        QFETCH(bool, example);
        QFETCH(QString, total);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QString bill;
        if (example) {
            QVERIFY(CopyShippedExampleJob(folder.path(QStringLiteral("job"))));
            bill = folder.path(QStringLiteral("job/Esempio 1.c6d"));
        } else {
            bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        }
        const MainCommand* command = FindMainCommand(Action::PrintBill);
        QVERIFY(command && command->built);
        TForm1 main(folder.path(), {});
        InstallEstimateChooserWindow(&main);
        InstallPrintSettingsWindows(&main);
        BillFile.clear();
        dialogs.openFiles << bill;  // the bill asked for by "Stampa Elaborati"
        const QString pdf = folder.path(QStringLiteral("computo.pdf"));
        dialogs.saveFiles << pdf;

        QString chooserCaption, dialogCaption;
        bool previewed = false;
        WhenModal<TForm17>([&](TForm17* chooser) {
            chooserCaption = chooser->windowTitle();
            WhenModal<TFormDtStCmet>([&](TFormDtStCmet* dialog) {
                dialogCaption = dialog->windowTitle();
                dialog->PageControl1->setCurrentIndex(3);  // "Dimensioni"
                dialog->LeftEdit->setFocus();
                dialog->LeftEdit->selectAll();
                QTest::keyClicks(dialog->LeftEdit, QStringLiteral("12"));
                dialog->PageControl1->setCurrentIndex(4);  // "Data/Firme"
                dialog->TitleBox->setEditText(QStringLiteral("Lavori di via Roma"));
                WhenModal<TForm16>([&](TForm16* preview) {
                    previewed = true;
                    // The pages alone: the cover page has tests of its own (tst_bill_covers).
                    preview->CheckBox_Cop->setChecked(false);
                    preview->PdfAllButton->trigger();
                    preview->ExitButton->trigger();
                    WhenModal<TForm17>([](TForm17* again) { again->CloseButton->click(); });
                });
                dialog->PreviewButton->click();
            });
            chooser->Items->button(0)->click();  // "Computo metrico estimativo"
            chooser->SettingsButton->click();    // "&Dati di St."
        });
        main.RunCommand(Action::PrintBill);

        QCOMPARE(chooserCaption, QStringLiteral("Stampa - ") + DisplayFileName(BillFile));
        QCOMPARE(dialogCaption, QStringLiteral("Stampa Computo Metrico - ") + DisplayFileName(BillFile));
        QVERIFY(previewed);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("File ") + pdf + QStringLiteral(" creato")});
        // The print in hand carries the changes; the defaults stay unwritten.
        PrintDocumentKind = 0;
        QStringList layout;
        QVERIFY(ReadLineFile(PrintLayoutFilePath(LayoutTarget::L), layout));
        QCOMPARE(layout.at(0), QStringLiteral("12"));
        QCOMPARE(layout.at(75), QStringLiteral("Lavori di via Roma"));
        QVERIFY(!QFileInfo::exists(PrintLayoutFilePath(LayoutTarget::D)));
        // The PDF: the title typed and the bill's total.
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Lavori di via Roma")), qPrintable(text.left(400)));
        // (The thousands separator of the prints is the settings' own.)
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Totale euro +") + total)),
                 qPrintable(text.right(600)));
        QCOMPARE(LastEstimatePrintItem, 0);
    }

    // "Riepilogo x categorie" straight to the preview ("&Anteprima" of the chooser): the
    // defaults are the print in hand, the preview's pages hold the bill's total.
    void recapFromTheMainWindow() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        TForm1 main(folder.path(), {});
        InstallEstimateChooserWindow(&main);
        InstallPrintSettingsWindows(&main);
        BillFile.clear();
        dialogs.openFiles << bill;
        const QString pdf = folder.path(QStringLiteral("riepilogo.pdf"));
        dialogs.saveFiles << pdf;
        QString pages;
        QString about;
        WhenModal<TForm17>([&](TForm17* chooser) {
            WhenModal<TForm16>([&](TForm16* preview) {
                pages = preview->Label1->text();
                // "?" > "Sistema": the about box.
                WhenModal<TAboutBox>([&](TAboutBox* box) {
                    about = box->windowTitle();
                    box->CloseButton->click();
                });
                preview->AboutItem->trigger();
                preview->PdfAllButton->trigger();
                preview->ExitButton->trigger();
                WhenModal<TForm17>([](TForm17* again) { again->CloseButton->click(); });
            });
            chooser->Items->button(10)->click();  // "Riepilogo x categorie"
            chooser->PreviewButton->click();
        });
        main.RunCommand(Action::PrintBill);
        QCOMPARE(PrintDocumentKind, 10);
        QVERIFY2(pages.startsWith(QStringLiteral("1/1")), qPrintable(pages));
        QVERIFY(QFileInfo::exists(PrintLayoutFilePath(LayoutTarget::L)));
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("11[. ]134,15"))), qPrintable(text.right(600)));
        QCOMPARE(LastEstimatePrintItem, 10);
        QCOMPARE(about, QStringLiteral("Versione"));
    }

    // "Quadro comparativo" from the main window: both bills chosen in its window, "Stampa"
    // goes straight to the preview ("&Anteprima" of the chooser); the PDF has the preview's pages.
    void comparisonFromTheMainWindow() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString project = WriteFixtureJob(folder.path(QStringLiteral("progetto")));
        const QString variant = WriteFixtureJob(folder.path(QStringLiteral("perizia")));
        TForm1 main(folder.path(), {});
        InstallEstimateChooserWindow(&main);
        InstallComparisonChooserWindow(&main);
        InstallPrintSettingsWindows(&main);
        BillFile.clear();
        dialogs.openFiles << project << project << variant;
        const QString pdf = folder.path(QStringLiteral("quadro.pdf"));
        dialogs.saveFiles << pdf;
        QString pages;
        bool chosen = false;
        WhenModal<TForm17>([&](TForm17* chooser) {
            WhenModal<TForm20>([&](TForm20* comparison) {
                WhenModal<TForm16>([&](TForm16* preview) {
                    pages = preview->Label1->text();
                    preview->PdfAllButton->trigger();
                    preview->ExitButton->trigger();
                    WhenModal<TForm17>([](TForm17* again) { again->CloseButton->click(); });
                });
                comparison->ProjectBrowse->click();
                comparison->VariantBrowse->click();
                chosen = !comparison->ProjectName->text().isEmpty() && !comparison->VariantName->text().isEmpty();
                comparison->PrintButton->click();
            });
            chooser->Items->button(8)->click();  // "Quadro comparativo"
            chooser->PreviewButton->click();
        });
        main.RunCommand(Action::PrintBill);
        QVERIFY(chosen);
        QCOMPARE(PrintDocumentKind, 8);
        const qsizetype slash = pages.indexOf(QLatin1Char('/'));
        QVERIFY2(slash > 0, qPrintable(pages));
        const QString count = pages.mid(slash + 1).section(QLatin1Char(' '), 0, 0);
        QVERIFY2(count.toInt() > 0, qPrintable(pages));
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +") + count + QStringLiteral("\\b"))),
                 qPrintable(info));
        QCOMPARE(LastEstimatePrintItem, 8);
    }
};

QUIB_TEST_MAIN(TestBillPrintRun)
#include "tst_bill_print_run.moc"
