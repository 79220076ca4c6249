// The windows of the accounting summaries: TForm45 "Fogli da vidimare" printing on a PDF
// printer, the chooser's entries of the sheets and the summaries, TFormRplSal "Riepilogo Stati
// di Avanzamento Lavori" with its totals and print, and the main window's "Riepilogo SAL".
//
// The SAL job, worked by hand: variation -12,37 %, safety not discounted, labour discounted.
//   SAL 1 on 31/03/2026: lordo 36 235,004 (shown 36 235,00), safety 1 000,00; netto =
//     36 235,004 + round((36 235,004 - 1 000) x -0,1237) = 36 235,004 - 4 358,57 -> 31 876,43;
//     certificate 30 000,00 of 05/04/2026, retention 150,126 (shown 150,13), policy "P-77" of
//     01/03/2026, labour 12,5 %, an added sum of 200,00 and a retention of 50,00.
//   SAL 2 without a date: lordo 5 000,00 (netto 5 000 - 618,50 = 4 381,50 when dated 30/06).
//   SAL 3 on 30/09/2026: lordo 60 000,00, netto 60 000 - 7 422,00 = 52 578,00, certificate
//     50 000,00.
// Days: 31/03 to 30/06 = 30 + 31 + 30 = 91; 30/06 to 30/09 = 31 + 31 + 30 = 92.
#include "accounting/accounting_state.h"
#include "accounting/book_print_fixture.h"
#include "accounting/sal_summary.h"
#include "accounting/ui/sal_summary_window.h"
#include "accounting/works_data_file.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "prints/accounting_print_chooser.h"
#include "printing/grid_report.h"
#include "printing/grid_report_layout.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "printing/stamp_sheets.h"
#include "prints/ui/accounting_print_chooser.h"
#include "prints/ui/bill_preview_window.h"
#include "prints/ui/print_settings_window.h"
#include "printing/ui/program_printer.h"
#include "printing/ui/stamp_sheets_window.h"
#include "support/dialog_checks.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

void SetUpSalSummaryJob(bool sal2Dated) {
    Settings.BookNoDiscountOnSafety = true;
    Settings.BookNoDiscountOnLabour = false;
    ResetWorksData();
    TenderVariationPercent = -12.37;
    TRecSAL& s1 = SalTable[1];
    DateSal(1, 31, 3, 2026);
    s1.EGG = 5, s1.EMM = 4, s1.EAA = 2026;
    s1.TotSAL2 = 36235.004;
    s1.TotSicr = 1000;
    s1.TOTCPG = 30000;
    s1.RITGAR = 150.126;
    s1.Polizza = QStringLiteral("P-77");
    s1.PGG = 1, s1.PMM = 3, s1.PAA = 2026;
    s1.PercMan = 12.5;
    s1.SommeRit[1] = 200;
    s1.SommeOk[1] = true;
    s1.SommeRit[2] = 50;
    s1.SommeOk[2] = false;
    SalTable[2].TotSAL2 = 5000;
    if (sal2Dated) DateSal(2, 30, 6, 2026);
    DateSal(3, 30, 9, 2026);
    SalTable[3].TotSAL2 = 60000;
    SalTable[3].TOTCPG = 50000;
    SalTable[3].RITGAR = 262.89;  // to date
}

// The book's works data on disk, the book current.
void SaveSalSummaryJob(const TempProgramFolder& folder, bool sal2Dated) {
    QDir().mkpath(folder.path(QStringLiteral("job")));
    BookFile = folder.path(QStringLiteral("job/Strada"));
    SetUpSalSummaryJob(sal2Dated);
    QVERIFY(SaveWorksDataFile(BookFile));
    ResetWorksData();
}

// A row of the table as "cell|cell|...".
QString SalSummaryRowText(const TextGrid& grid, int row) {
    QStringList cells;
    for (int c = 0; c < SalSummaryColumnCount; ++c) cells << grid.cell(row, c);
    return cells.join(QLatin1Char('|'));
}

// The PDF printer of the sheets: the program's printer writing file, the print dialog
// confirmed once.
QString SheetsPdf(const QString& folder) { return folder + QStringLiteral("/fogli.pdf"); }

}  // namespace

class TestSummaryWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    void cleanup() {
        SetAccountingChooserWindow(nullptr);
        SetSalChoiceWindow(nullptr);
        SetStampSheetsWindow(nullptr);
        SetSalSummaryWindow(nullptr);
        SetGridReportWindow(nullptr);
    }

    // The line of a sheet: the margin's blanks (one at least), the prefix, a blank, the number.
    void stampSheetLine_data() {
        QTest::addColumn<int>("margin");
        QTest::addColumn<QString>("line");
        QTest::newRow("margin 0: still one blank") << 0 << " Pagina  5";
        QTest::newRow("margin 1") << 1 << " Pagina  5";
        QTest::newRow("margin 4") << 4 << "    Pagina  5";
    }
    void stampSheetLine() {
        QFETCH(int, margin);
        QFETCH(QString, line);
        QCOMPARE(StampSheetLine(QStringLiteral("Pagina "), 5, margin), line);
    }

    // "&Stampa" on a PDF printer: one page per number; with "a numero" below "da numero" no
    // printer dialog and no job.
    void stampSheetsOnPdf_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("5 to 7") << 5 << 7 << 1 << QStringList{"Pagina 5", "Pagina 6", "Pagina 7"};
        QTest::newRow("margin 0") << 9 << 9 << 0 << QStringList{"Pagina 9"};
        QTest::newRow("7 to 5: nothing") << 7 << 5 << 1 << QStringList{};
    }
    void stampSheetsOnPdf() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, margin);
        QFETCH(QStringList, pages);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString pdf = SheetsPdf(folder.path());
        SetUpStandInPrinter(ProgramPrinter(), pdf);
        dialogs.printReplies.enqueue(PrintDialogReply{true});
        TForm45 window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Fogli da vidimare"));
        QCOMPARE(window.Edit1->text(), QStringLiteral("Pagina "));
        QCOMPARE(window.PrintFont.family(), QStringLiteral("Arial"));
        QCOMPARE(window.PrintFont.pixelSize(), 15);
        window.SpinEdit1->setValue(from);
        window.SpinEdit2->setValue(to);
        window.SpinEdit3->setValue(margin);
        window.PrintButton->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(dialogs.messages().isEmpty());
        if (pages.isEmpty()) {
            QVERIFY(dialogs.printRequests.isEmpty());
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(dialogs.printRequests.size(), 1);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(
            QStringLiteral("Pages: +%1\\n").arg(pages.size()))));
        for (int p = 1; p <= pages.size(); ++p) {
            const QString n = QString::number(p);
            const QString text =
                RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
            QCOMPARE(text.simplified(), pages[p - 1]);
        }
    }

    // The chooser's "Fogli da vidimare" with "&Stampa": TForm45, no settings dialog, no SAL panel.
    void chooserOpensStampSheets() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SaveSalSummaryJob(folder, false);
        InstallAccountingChooserWindows(nullptr);
        InstallPrintSettingsWindows(nullptr);
        TForm48 chooser;
        chooser.Items->button(5)->click();
        QVERIFY(chooser.SalPanel->isHidden());
        QVERIFY(chooser.SettingsButton->isHidden() && chooser.PreviewButton->isHidden());
        QString seen;
        WhenModal<QDialog>([&](QDialog* w) {
            seen = QString::fromLatin1(w->metaObject()->className());
            w->reject();
        });
        chooser.PrintButton->click();
        QCOMPARE(seen, QStringLiteral("quib::TForm45"));
        QCOMPARE(PrintDocumentKind, 35);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "Riepilogo x categorie" with "&Anteprima": the preview of kind 37 at once.
    void chooserPreviewsCategorySummary() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteDatedBook(folder.path(QStringLiteral("job")));
        InstallAccountingChooserWindows(nullptr);
        InstallPrintSettingsWindows(nullptr);
        TForm48 chooser;
        chooser.Items->button(7)->click();
        QString caption;
        int pages = 0;
        WhenModal<TForm29>([&](TForm29* preview) {
            caption = preview->windowTitle();
            pages = PrintPageCount;
            preview->close();
        });
        chooser.PreviewButton->click();
        QCOMPARE(PrintDocumentKind, 37);
        QCOMPARE(caption, QStringLiteral("Anteprima di Stampa - ") + DisplayFileName(BookFile));
        QCOMPARE(pages, 1);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The table of a job whose SAL 2 holds amounts without a date: numbers, intervals,
    // lordo and netto, and the "Totali" row two below the last dated SAL when ticked. The
    // amounts to date (lordo, netto, "Ritenuta Gar", Sicurezza, Manodopera, Somme, Ritenute)
    // total as SAL 3's, the last dated one, blank where it is: the guarantee retention 262,89,
    // not 150,13 + 262,89; "tot. Certif" 30 000 + 50 000 are each SAL's own and add up.
    void salSummaryTable_data() {
        QTest::addColumn<bool>("sal2Dated");
        QTest::addColumn<bool>("totals");
        QTest::addColumn<QStringList>("rows");  // rows 1 to 5
        const QString first = "1|%1|31/03/2026|05/04/2026|36 235,00|31 876,43|30 000,00|150,13|P-77|01/03/2026|1|"
                              "1 000,00|12,50||200,00|50,00";
        const QString third = "3||30/09/2026||60 000,00|52 578,00|50 000,00|262,89|||1|||||";
        QTest::newRow("SAL 2 without a date: its row empty but numbered, totals ticked")
            << false << true
            << QStringList{first.arg(QString()), "2|||||||||||||||", third, QString(15, QLatin1Char('|')),
                           "||Totali||60 000,00|52 578,00|80 000,00|262,89||||||||"};
        QTest::newRow("SAL 2 dated: the intervals to the next SAL")
            << true << true
            << QStringList{first.arg("91"), "2|92|30/06/2026||5 000,00|4 381,50|||||1|||||",
                           third, QString(15, QLatin1Char('|')),
                           "||Totali||60 000,00|52 578,00|80 000,00|262,89||||||||"};
        QTest::newRow("totals unticked: no \"Totali\" row")
            << false << false
            << QStringList{first.arg(QString()), "2|||||||||||||||", third, QString(15, QLatin1Char('|')),
                           QString(15, QLatin1Char('|'))};
    }
    void salSummaryTable() {
        QFETCH(bool, sal2Dated);
        QFETCH(bool, totals);
        QFETCH(QStringList, rows);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SaveSalSummaryJob(folder, sal2Dated);
        SalSummaryState state = OpenSalSummary();
        state.Totals = totals;
        FillSalSummary(state);
        QCOMPARE(SalSummaryRowText(state.Table, 0).split(QLatin1Char('|')),
                 (QStringList{"N.", "Giorni", "data SAL", "data Certificato", "totale lordo SAL", "totale netto SAL",
                              "tot. Certif", "Ritenuta Gar", "N. Polizza", "data Pol", "N.libr", "Sicurezza",
                              "% Manodopera", "Manodopera", "Somme", "Ritenute"}));
        QStringList got;
        for (int r = 1; r <= 5; ++r) got << SalSummaryRowText(state.Table, r);
        QCOMPARE(got, rows);
        QCOMPARE(state.LastRow, 3);
        QCOMPARE(state.TotalsRow, totals ? 5 : 0);
        QCOMPARE(state.Row, 1);
        // Only the texts are rounded: the job keeps its figures.
        QCOMPARE(SalTable[1].TotSAL2, 36235.004);
        QCOMPARE(SalTable[1].RITGAR, 150.126);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The window: a click on "CalcolaTotali" toggles the totals; "Stampa" prints report 25,
    // titled with today and the caption, whose PDF holds the rows.
    void salSummaryWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SaveSalSummaryJob(folder, false);
        TFormRplSal window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Riepilogo Stati di Avanzamento Lavori"));
        QVERIFY(window.TotalsBox->isChecked());
        QCOMPARE(window.state().Table.cell(5, SalSumDate), QStringLiteral("Totali"));
        QTest::mouseClick(window.TotalsLabel, Qt::LeftButton);
        QVERIFY(!window.TotalsBox->isChecked());
        QCOMPARE(window.state().TotalsRow, 0);
        QVERIFY(window.state().Table.cell(5, SalSumDate).isEmpty());
        window.TotalsBox->click();
        QCOMPARE(window.state().TotalsRow, 5);

        const QString pdf = folder.path(QStringLiteral("riepilogo_sal.pdf"));
        QString title;
        int lastRow = -1;
        SetGridReportWindow([&](GridReportForm& form, const GridReportRequest& request, QString& flags) {
            title = request.Title;
            lastRow = request.LastRow;
            OpenGridReport(form, request, flags);
            QVERIFY(WriteGridReportPdf(form.Settings, BuildPrintedGrid(form), pdf));
        });
        window.PrintButton->click();
        QCOMPARE(title, TodayStamp() + QStringLiteral("Riepilogo Stati di Avanzamento Lavori"));
        QCOMPARE(lastRow, 3);
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const char* expected : {"31/03/2026", "36 235,00", "31 876,43", "P-77", "30/09/2026", "52 578,00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + "\n" + text));
        QVERIFY(!text.contains(QStringLiteral("Totali")));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The main window's "Riepilogo SAL" opens the summary of the current book.
    void salSummaryFromMainWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const MainCommand* command = FindMainCommand(Action::SalSummary);
        QVERIFY(command && command->built);
        TForm1 main(folder.path(), {});
        SaveSalSummaryJob(folder, false);
        InstallSalSummaryWindow(&main);
        QVERIFY(main.MenuAction(Action::SalSummary)->isEnabled());
        QString net;
        WhenModal<TFormRplSal>([&](TFormRplSal* w) {
            net = w->state().Table.cell(1, SalSumNet);
            w->CloseButton->click();
        });
        main.RunCommand(Action::SalSummary);
        QCOMPARE(net, QStringLiteral("31 876,43"));
    }
};

QUIB_TEST_MAIN(TestSummaryWindows)
#include "tst_summary_windows.moc"
