// The program's one printer between prints: a print sets the sheet, range and copies it needs
// and gives the printer back as it found it, so the next print (or PDF) is the same as if it
// were the first. Every print dialog is answered through the dialog seam.
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/bill_fixture.h"
#include "estimating/bill_state.h"
#include "prints/bill_preview.h"
#include "printing/grid_report.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "printing/printer_page.h"
#include "prints/ui/bill_preview_window.h"
#include "printing/ui/grid_report_window.h"
#include "printing/ui/program_printer.h"
#include "printing/ui/text_report_window.h"
#include "support/scripted_dialogs.h"
#include "support/pdf_tools.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

// What pdfinfo says of a file: its page count and the size of its first page in points.
struct PdfSheet {
    int pages = -1;
    QSize points;
};

PdfSheet SheetOf(const QString& file) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    PdfSheet sheet;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    if (pages.hasMatch()) sheet.pages = pages.captured(1).toInt();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (size.hasMatch())
        sheet.points = QSize(qRound(size.captured(1).toDouble()), qRound(size.captured(2).toDouble()));
    return sheet;
}

// A4 within the rounding of the PDF writers (595.28 x 841.89 points).
bool IsA4Portrait(QSize points) { return points.width() == 595 && std::abs(points.height() - 842) <= 1; }
bool IsA4Landscape(QSize points) { return points.height() == 595 && std::abs(points.width() - 842) <= 1; }

QString Describe(const PdfSheet& sheet) {
    return QStringLiteral("%1 pages of %2 x %3 pts").arg(sheet.pages).arg(sheet.points.width()).arg(sheet.points.height());
}

// The printer's state a print may change.
struct PrinterState {
    QPageLayout::Orientation orientation;
    QSizeF paper;
    QPrinter::PrintRange range;
    int from, to, copies;
    bool operator==(const PrinterState&) const = default;
};

PrinterState StateOf(const QPrinter& printer) {
    return {printer.pageLayout().orientation(), printer.pageLayout().pageSize().size(QPageSize::Millimeter),
            printer.printRange(), printer.fromPage(), printer.toPage(), printer.copyCount()};
}

PrintDialogReply AllPages() { return PrintDialogReply{true, true, 0, 0}; }

// A report of 120 rows (several pages) printed landscape from its window: the window's
// "Stampa", the print dialog answered by the seam, then "Chiudi".
void PrintLandscapeReport(ScriptedDialogs& dialogs) {
    TextGrid grid(121, 2);
    grid.setCell(0, 1, QStringLiteral("Descrizione"));
    for (int r = 1; r <= 120; ++r) {
        grid.setCell(r, 0, QString::number(r));
        grid.setCell(r, 1, QStringLiteral("Voce di prova numero %1").arg(r));
    }
    dialogs.printReplies << AllPages();
    InstallGridReportWindow();
    int shown = 0;
    std::function<void()> drive = [&] {
        auto* window = qobject_cast<TFormAntStGrf*>(QApplication::activeModalWidget());
        if (!window) {
            QTimer::singleShot(20, drive);
            return;
        }
        if (++shown == 1) {
            window->LandscapeButton->setChecked(true);
            window->PrintButton->click();
            QTimer::singleShot(20, drive);
        } else {
            window->CloseButton->click();
        }
    };
    QTimer::singleShot(20, drive);
    QString flags;
    PrintGridGraphic(grid, 120, 0, 0, 0, -1, {1}, flags, QStringLiteral("Ds_02"), QStringLiteral("Elenco"));
    SetGridReportWindow({});
}

// The bill's "Crea Pdf di tutto" from its preview.
void BillPdf(ScriptedDialogs& dialogs, const QString& pdf) {
    dialogs.saveFiles << pdf;
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TForm16*>(QApplication::activeModalWidget());
        if (!form) return;
        form->PdfAllButton->trigger();
        form->ExitButton->trigger();
    });
    RunEstimatePrint(true);
}

}  // namespace

class TestPrintState : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;

private slots:
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        GridPrintSettings = GridReportSettings();
        InstallProgramPrinter();
        if (!ProgramPrinterIsStandIn()) QSKIP("a printer is installed here");
        // Each case starts from the stand-in as the program sets it up.
        QPrinter& printer = ProgramPrinter();
        SetUpStandInPrinter(printer);
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
        printer.setCopyCount(1);
    }
    void cleanup() {
        SetUpStandInPrinter(ProgramPrinter());
        folder_.reset();
    }

    // A landscape report, then the bill: printed and as PDF, the bill is on A4 portrait with
    // as many pages as when it is printed alone.
    void aLandscapeReportThenTheBill() {
        if (!HaveTools({"pdfinfo"})) QSKIP("poppler-utils are not installed");
        ScriptedDialogs dialogs;
        Settings.AllJobsInWorkingFolder = false;
        RowList rows;
        for (int i = 0; i < 12; ++i)
            for (const RowNode& row : FixtureBillRows()) rows.push_back(row);
        SetCurrentBill(WriteFixtureJob(folder_->path(QStringLiteral("job")), rows));
        PrintDocumentKind = 0;
        SetDefaultPrintLayout();
        SavePrintLayout(LayoutTarget::L);
        BillPrintCover = false;
        QPrinter& printer = ProgramPrinter();

        // The bill alone.
        const QString alone = folder_->path(QStringLiteral("computo_solo.pdf"));
        printer.setOutputFileName(alone);
        dialogs.printReplies << AllPages();
        RunEstimatePrint(false);
        const PdfSheet first = SheetOf(alone);
        QVERIFY2(first.pages >= 2 && IsA4Portrait(first.points), qPrintable(Describe(first)));

        // The landscape report, on the same printer.
        const QString report = folder_->path(QStringLiteral("elenco.pdf"));
        printer.setOutputFileName(report);
        PrintLandscapeReport(dialogs);
        const PdfSheet reportSheet = SheetOf(report);
        QVERIFY2(reportSheet.pages >= 2 && IsA4Landscape(reportSheet.points), qPrintable(Describe(reportSheet)));

        // The bill again: printed, then as PDF from its preview.
        const QString printed = folder_->path(QStringLiteral("computo_stampato.pdf"));
        printer.setOutputFileName(printed);
        dialogs.printReplies << AllPages();
        RunEstimatePrint(false);
        const QString pdf = folder_->path(QStringLiteral("computo.pdf"));
        BillPdf(dialogs, pdf);
        for (const QString& file : {printed, pdf}) {
            const PdfSheet sheet = SheetOf(file);
            QVERIFY2(IsA4Portrait(sheet.points), qPrintable(file + QStringLiteral(": ") + Describe(sheet)));
            QCOMPARE(sheet.pages, first.pages);
        }
        QCOMPARE(dialogs.printRequests.size(), 3);
        QCOMPARE(dialogs.printRequests[0].lastPage, first.pages);  // the bill's dialog offers its pages
        QCOMPARE(dialogs.printRequests[1].lastPage, 0);            // the report's prints them all
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("File ") + pdf + QStringLiteral(" creato")});
    }

    // "Pagine" from the bill's print: the pages listed print once each and in the job only
    // (the printer is left with no range for the print system to pick again); the job carries
    // the document's name; a printer that cannot take the job is said by name.
    void listedPagesPrintOnce_data() {
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("2,4") << QList<int>{2, 4};
        QTest::newRow("3") << QList<int>{3};
        QTest::newRow("1-2,4") << QList<int>{1, 2, 4};
    }
    void listedPagesPrintOnce() {
        QFETCH(QList<int>, pages);
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        ScriptedDialogs dialogs;
        Settings.AllJobsInWorkingFolder = false;
        RowList rows;
        for (int i = 0; i < 30; ++i)
            for (const RowNode& row : FixtureBillRows()) rows.push_back(row);
        SetCurrentBill(WriteFixtureJob(folder_->path(QStringLiteral("job")), rows));
        PrintDocumentKind = 0;
        SetDefaultPrintLayout();
        SavePrintLayout(LayoutTarget::L);
        BillPrintCover = false;
        QPrinter& printer = ProgramPrinter();

        const QString all = folder_->path(QStringLiteral("tutto.pdf"));
        printer.setOutputFileName(all);
        dialogs.printReplies << AllPages();
        RunEstimatePrint(false);
        QVERIFY(SheetOf(all).pages >= 4);

        const QString listed = folder_->path(QStringLiteral("pagine.pdf"));
        printer.setOutputFileName(listed);
        PrintDialogReply reply{true, false, pages.constFirst(), pages.constLast()};
        reply.pages = pages;
        dialogs.printReplies << reply;
        RunEstimatePrint(false);
        QCOMPARE(SheetOf(listed).pages, int(pages.size()));
        for (int i = 0; i < pages.size(); ++i) {
            const QString n = QString::number(i + 1), source = QString::number(pages[i]);
            QCOMPARE(RunTool(QStringLiteral("pdftotext"), {"-layout", "-f", n, "-l", n, listed, "-"}),
                     RunTool(QStringLiteral("pdftotext"), {"-layout", "-f", source, "-l", source, all, "-"}));
        }
        const QString info = RunTool(QStringLiteral("pdfinfo"), {listed});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Computo Metrico Estimativo - \\S"))),
                 qPrintable(info));
        QCOMPARE(printer.printRange(), QPrinter::AllPages);
        QVERIFY(printer.pageRanges().isEmpty());
        QVERIFY(dialogs.messages().isEmpty());

        // A printer that cannot take the job (its output cannot be opened).
        const QString refused = folder_->path(QStringLiteral("manca/stampa.pdf"));
        printer.setOutputFileName(refused);
        dialogs.printReplies << AllPages();
        RunEstimatePrint(false);
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("Stampa non accettata dalla stampante ") + refused)});
        QVERIFY(!QFileInfo::exists(refused));
    }

    // What the print dialog of a print chose (a range, copies, the other orientation) lasts
    // for that print: the printer is as it was before the dialog, whichever print path ran.
    void everyPrintGivesThePrinterBack_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("bill, pages 2 to 2") << QStringLiteral("bill");
        QTest::newRow("landscape report") << QStringLiteral("report");
        QTest::newRow("text report preview") << QStringLiteral("text preview");
    }
    void everyPrintGivesThePrinterBack() {
        QFETCH(QString, path);
        ScriptedDialogs dialogs;
        QPrinter& printer = ProgramPrinter();
        printer.setOutputFileName(folder_->path(QStringLiteral("stampa.pdf")));
        const PrinterState before = StateOf(printer);
        dialogs.onPrinter = [](QPrinter& p) {
            p.setCopyCount(3);
            p.setPageOrientation(QPageLayout::Landscape);
        };
        if (path == QLatin1String("bill")) {
            Settings.AllJobsInWorkingFolder = false;
            RowList rows;
            for (int i = 0; i < 12; ++i)
                for (const RowNode& row : FixtureBillRows()) rows.push_back(row);
            SetCurrentBill(WriteFixtureJob(folder_->path(QStringLiteral("job")), rows));
            PrintDocumentKind = 0;
            SetDefaultPrintLayout();
            SavePrintLayout(LayoutTarget::L);
            dialogs.printReplies << PrintDialogReply{true, false, 2, 2};
            RunEstimatePrint(false);
            if (HaveTools({"pdfinfo"})) {
                // Printed on the sheet the pages were composed on, the range of the dialog.
                const PdfSheet sheet = SheetOf(folder_->path(QStringLiteral("stampa.pdf")));
                QVERIFY2(sheet.pages == 1 && IsA4Portrait(sheet.points), qPrintable(Describe(sheet)));
            }
        } else if (path == QLatin1String("report")) {
            PrintLandscapeReport(dialogs);
        } else {
            const QString rtf = folder_->path(QStringLiteral("testo.rtf"));
            QFile file(rtf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray body = "{\\rtf1\\ansi ";
            for (int i = 1; i <= 200; ++i) body += "Riga di prova " + QByteArray::number(i) + "\\par ";
            file.write(body + "}");
            file.close();
            TFormAnteprimaSt3 preview(rtf);
            QVERIFY(preview.pageCount() >= 2);
            dialogs.printReplies << PrintDialogReply{true, false, 1, 1};
            preview.print();
            QCOMPARE(dialogs.printRequests.last().lastPage, preview.pageCount());
        }
        QCOMPARE(dialogs.printRequests.size(), 1);
        QVERIFY(StateOf(printer) == before);
        QCOMPARE(printer.printRange(), QPrinter::AllPages);
        QCOMPARE(printer.copyCount(), 1);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    }

    // A range left on a printer by anyone but the print in hand does not cut a text print.
    void aStaleRangeDoesNotCutATextPrint() {
        if (!HaveTools({"pdfinfo"})) QSKIP("poppler-utils are not installed");
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = folder_->path(QStringLiteral("testo.pdf"));
        SetUpStandInPrinter(printer, pdf);
        printer.setFromTo(2, 2);  // range left over, the print range itself "all pages"
        QTextDocument document;
        QString text;
        for (int i = 1; i <= 200; ++i) text += QStringLiteral("Riga di prova %1\n").arg(i);
        document.setPlainText(text);
        PrintTextDocumentPages(document, printer, false);
        QVERIFY(SheetOf(pdf).pages >= 3);
    }
};

QUIB_TEST_MAIN(TestPrintState)
#include "tst_print_state.moc"
