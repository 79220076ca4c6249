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
#include <QListWidget>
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

    // The example bill as a user asks for it in the settings dialog, to PDF: by "Categoria"
    // with "Totali x categorie" each category once, with the whole total the category summary
    // shows (tests/data/example_categories.py); by "Codice Numerico", descending, with "Nuovo
    // N° progressivo" the items numbered 1, 2, 3 ... down the codes.
    void exampleOrdersFromTheDialog_data() {
        QTest::addColumn<bool>("byCategory");
        QTest::newRow("Categoria, Totali x categorie") << true;
        QTest::newRow("Codice Numerico, Nuovo N° progressivo") << false;
    }
    void exampleOrdersFromTheDialog() {
        QFETCH(bool, byCategory);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(CopyShippedExampleJob(folder.path(QStringLiteral("job"))));
        TForm1 main(folder.path(), {});
        InstallEstimateChooserWindow(&main);
        InstallPrintSettingsWindows(&main);
        BillFile.clear();
        dialogs.openFiles << folder.path(QStringLiteral("job/Esempio 1.c6d"));
        const QString pdf = folder.path(QStringLiteral("computo.pdf"));
        dialogs.saveFiles << pdf;
        bool ticked = false;
        WhenModal<TForm17>([&](TForm17* chooser) {
            WhenModal<TFormDtStCmet>([&](TFormDtStCmet* dialog) {
                dialog->PageControl1->setCurrentIndex(0);  // "Articoli"
                if (byCategory) {
                    dialog->SortGroup->button(3)->click();  // "Categoria"
                    dialog->PageControl1->setCurrentIndex(1);  // "Dati "
                    QListWidget* options = dialog->OptionList;
                    options->setFocus();
                    options->setCurrentRow(1);  // "Totali x categorie"
                    QTest::keyClick(options, Qt::Key_Space);
                    ticked = options->item(1)->checkState() == Qt::Checked;
                } else {
                    dialog->SortGroup->button(1)->click();  // "Codice Numerico"
                    if (dialog->AscendingBox->isChecked()) dialog->AscendingBox->click();
                    if (!dialog->NewProgressiveBox->isChecked()) dialog->NewProgressiveBox->click();
                    ticked = !dialog->AscendingBox->isChecked() && dialog->NewProgressiveBox->isChecked();
                }
                WhenModal<TForm16>([&](TForm16* preview) {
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
        QVERIFY(ticked);
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Totale euro +122[. ]948,72"))),
                 qPrintable(text.right(600)));
        // The thousands separator of the prints is the settings' own.
        const auto figure = [](QString amount) { return amount.replace(QRegularExpression(QStringLiteral("[. ]")), QString()); };
        if (byCategory) {
            const QStringList expected{"3281,77",  "30334,68", "16161,88", "17912,88",
                                       "16549,70", "21150,00", "14357,81", "3200,00"};
            const QRegularExpression total(
                QStringLiteral("TOTALE categoria \\((\\d+) - ([^)]*)\\) +([\\d. ]*\\d,\\d\\d)"));
            QStringList numbers, amounts;
            for (auto it = total.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                numbers << m.captured(1);
                amounts << figure(m.captured(3));
            }
            QCOMPARE(numbers, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
            QCOMPARE(amounts, expected);
            QVERIFY2(text.contains(QStringLiteral("TOTALE categoria (2 - Calcestruzzi e acciaio)")), qPrintable(text));
            // Each category's heading once, and no title row opens one.
            for (const char* heading : {"1 - Scavi e movimenti di terra", "7 - Opere di finitura"})
                QCOMPARE(text.count(QRegularExpression(QStringLiteral("^ +") + QString::fromUtf8(heading) + " *$",
                                                       QRegularExpression::MultilineOption)),
                         1);
            QVERIFY2(!text.contains(QStringLiteral("0 - ")), qPrintable(text));
        } else {
            // The heading lines: the item number, then the article's code (the example's
            // layout shows it in the description). Down the numeric codes: SI.01 is the
            // highest (60), then FI.10 (59) and the finishes the bill uses.
            const QRegularExpression heading(QStringLiteral("^ *(\\d+) +([A-Z]{2}\\.\\d\\d)\\)"),
                                             QRegularExpression::MultilineOption);
            QStringList items, codes;
            for (auto it = heading.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                items << m.captured(1);
                codes << m.captured(2);
            }
            QVERIFY2(items.size() > 30, qPrintable(text.left(3000)));
            for (qsizetype i = 0; i < items.size(); ++i) QCOMPARE(items[i].toInt(), int(i) + 1);
            QCOMPARE(codes.mid(0, 6), (QStringList{"SI.01", "FI.10", "FI.05", "FI.04", "FI.03", "FI.01"}));
        }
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
