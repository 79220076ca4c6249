// The program's one printer between prints: a print sets the sheet, range and copies it needs
// and gives the printer back as it found it, so the next print (or PDF) is the same as if it
// were the first. Every print dialog is answered through the dialog seam.
#include "accounting/book_print_fixture.h"
#include "accounting/works_data_file.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ui/help_viewer.h"
#include "costbook/cost_analysis.h"
#include "costbook/cost_balance_sheet.h"
#include "costbook/cost_search.h"
#include "estimating/bill_document.h"
#include "estimating/bill_fixture.h"
#include "estimating/bill_state.h"
#include "estimating/book_rows.h"
#include "estimating/row_file.h"
#include "estimating/schedule_periods.h"
#include "estimating/ui/period_summary_window.h"
#include "estimating/ui/schedule_window.h"
#include "accounting/sal_summary.h"
#include "printing/grid_print_service.h"
#include "prints/accounting_print.h"
#include "prints/bill_preview.h"
#include "printing/grid_report.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "printing/printer_page.h"
#include "prints/ui/bill_preview_window.h"
#include "printing/ui/grid_report_window.h"
#include "printing/ui/program_printer.h"
#include "printing/ui/text_report_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/pdf_tools.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <csignal>
#include <memory>

#include <sys/prctl.h>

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

// A print dialog that chose pages by number and another sheet, on which the pages are others.
QString NewSheetPagesWarning() {
    return QStringLiteral(
        "ATTENZIONE: Con il foglio scelto le pagine sono cambiate: scegliere di nuovo le pagine da stampare");
}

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

// --- A print system of the test's own ---------------------------------------------------------

// The description of a printer that takes PDF as it is: the device gets the job's document
// through a filter that only passes it on (the print system's pdftopdf would fit each page to
// the queue's upright A4 sheet, a landscape page turned on it, so that the page size no longer
// told the orientation the program printed in).
constexpr char PdfPrinterPpd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QUIBPDF.PPD"
*Manufacturer: "quib"
*Product: "(PDF)"
*ModelName: "PDF file"
*ShortNickName: "PDF file"
*NickName: "PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea A3/A3: "0 0 842 1191"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A3/A3: "842 1191"
)ppd";

QString PrintSystemTool(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) path = QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin"});
    return path;
}

bool WriteTextFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// cupsd in the foreground, its configuration, spool and logs in a temporary folder, listening
// on a local socket there and nowhere else, so that no print system of the machine has a say;
// one queue "PDF" (the default) whose device is a file of that folder. Refusing, pausing and
// enabling the queue go through the daemon with its own tools. The daemon ends with the object
// (and with the test program, should that end first).
class OwnPrintSystem {
public:
    // Under /tmp whatever TMPDIR says: where the print system's own confinement (AppArmor's
    // profile of cupsd) lets the daemon read and write files of its own.
    OwnPrintSystem() : dir_(QStringLiteral("/tmp/quib-print-system-XXXXXX")) {
        // The print system's filters run as its own user: they read the spool through here.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    ~OwnPrintSystem() { stop(); }
    QString socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }
    // Where the queue's jobs come out.
    QString deviceFile() const { return dir_.filePath(QStringLiteral("out/PDF.pdf")); }
    bool running() const { return daemon_.state() == QProcess::Running; }

    // Starts the daemon and adds the queue; empty when both are there, else why not.
    QString start() {
        if (running()) return QString();
        if (!dir_.isValid()) return QStringLiteral("no temporary folder: ") + dir_.errorString();
        const QString cupsd = PrintSystemTool(QStringLiteral("cupsd"));
        if (cupsd.isEmpty()) return QStringLiteral("cupsd not found (Debian package cups, scripts/install-deps)");
        for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log", "out"})
            if (!QDir().mkpath(dir_.filePath(QLatin1String(sub)))) return QStringLiteral("cannot make ") + sub;
        const QByteArray root = QFile::encodeName(dir_.path());
        const QByteArray conf = "Listen " + root + "/cups.sock\n"
                                "LogLevel info\n"
                                "PageLogFormat %j %P %C %{job-name}\n"
                                "Browsing No\n"
                                "BrowseLocalProtocols none\n"
                                "DefaultShared No\n"
                                "WebInterface No\n"
                                "<Policy default>\n"
                                "  <Limit All>\n"
                                "    Order deny,allow\n"
                                "  </Limit>\n"
                                "</Policy>\n";
        const QByteArray files = "ServerRoot " + root + "/etc\n"
                                 "RequestRoot " + root + "/spool\n"
                                 "TempDir " + root + "/spool/tmp\n"
                                 "CacheDir " + root + "/cache\n"
                                 "StateDir " + root + "/state\n"
                                 "AccessLog " + root + "/log/access_log\n"
                                 "ErrorLog " + root + "/log/error_log\n"
                                 "PageLog " + root + "/log/page_log\n"
                                 "Printcap " + root + "/printcap\n"
                                 "FileDevice Yes\n"
                                 "Sandboxing Relaxed\n";
        if (!WriteTextFile(dir_.filePath(QStringLiteral("etc/cupsd.conf")), conf) ||
            !WriteTextFile(dir_.filePath(QStringLiteral("etc/cups-files.conf")), files) ||
            !WriteTextFile(dir_.filePath(QStringLiteral("pdf.ppd")), PdfPrinterPpd))
            return QStringLiteral("cannot write the configuration in ") + dir_.path();
        daemon_.setProgram(cupsd);
        daemon_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath(QStringLiteral("etc/cupsd.conf")),
                              QStringLiteral("-s"), dir_.filePath(QStringLiteral("etc/cups-files.conf"))});
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon_.start();
        if (!daemon_.waitForStarted(5000)) return QStringLiteral("cupsd did not start: ") + daemon_.errorString();
        // Up once it answers on its socket.
        const QDeadlineTimer deadline(10000);
        for (;;) {
            if (!running())
                return QStringLiteral("cupsd ended (exit code %1): ").arg(daemon_.exitCode()) +
                       QString::fromLocal8Bit(daemon_.readAll()) + errorLogTail();
            QString answer;
            if (run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &answer).isEmpty() &&
                answer.contains(QLatin1String("scheduler is running")))
                break;
            if (deadline.hasExpired()) return QStringLiteral("cupsd did not answer on ") + socket() + errorLogTail();
            QTest::qWait(20);
        }
        const QString added = run(QStringLiteral("lpadmin"),
                                  {QStringLiteral("-p"), QStringLiteral("PDF"), QStringLiteral("-E"), QStringLiteral("-v"),
                                   QStringLiteral("file://") + deviceFile(), QStringLiteral("-P"),
                                   dir_.filePath(QStringLiteral("pdf.ppd"))});
        if (!added.isEmpty()) return QStringLiteral("lpadmin could not add the queue: ") + added;
        const QString chosen = run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("PDF")});
        if (!chosen.isEmpty()) return QStringLiteral("lpadmin could not make it the default: ") + chosen;
        return QString();
    }

    void stop() {
        if (daemon_.state() == QProcess::NotRunning) return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(2000);
        }
    }

    // A tool of the print system (lpadmin, cupsreject, lpstat ...) run against this daemon: empty
    // when it went well, else what went wrong; output takes what it wrote.
    QString run(const QString& tool, const QStringList& arguments, QString* output = nullptr) const {
        const QString path = PrintSystemTool(tool);
        if (path.isEmpty()) return tool + QStringLiteral(" not found");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), socket());
        process.setProcessEnvironment(environment);
        process.start(path, arguments);
        if (!process.waitForFinished(10000)) return tool + QStringLiteral(" did not finish");
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        if (output) *output = out;
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return tool + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError()) + out;
        return QString();
    }

    // The queue refusing jobs, with the reason the user is told; paused; enabled again.
    QString refuse(const QString& reason) {
        refused_ = true;
        return run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, QStringLiteral("PDF")});
    }
    QString pause() {
        paused_ = true;
        return run(QStringLiteral("cupsdisable"), {QStringLiteral("PDF")});
    }
    QString enable() {
        paused_ = false;
        return run(QStringLiteral("cupsenable"), {QStringLiteral("PDF")});
    }

    // The queue as each case begins: taking jobs, enabled, empty, nothing come out.
    QString reset() {
        QString why;
        if (refused_) {
            refused_ = false;
            why = run(QStringLiteral("cupsaccept"), {QStringLiteral("PDF")});
        }
        // A job a case left waiting is not printed by the next one.
        if (why.isEmpty() && paused_) why = run(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("PDF")});
        if (why.isEmpty() && paused_) why = enable();
        QFile::remove(deviceFile());
        return why;
    }

    // The jobs the queue still holds.
    int jobsHeld() const {
        QString list;
        run(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("PDF")}, &list);
        return int(list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }

    // Waits (ten seconds at most) until count jobs have been printed since the daemon started:
    // the page log has a job's total once the job is done.
    bool waitUntilPrinted(int count) const {
        return QTest::qWaitFor([this, count] { return jobNames().size() >= count; }, 10000) &&
               QFileInfo(deviceFile()).size() > 0;
    }

    QStringList log(const QString& name) const {
        QFile file(dir_.filePath(QStringLiteral("log/") + name));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The names of the jobs printed since the daemon started, in order (the page log's totals).
    QStringList jobNames() const {
        QStringList names;
        static const QRegularExpression total(QStringLiteral("^\\d+ total \\d+ (.*)$"));
        for (const QString& line : log(QStringLiteral("page_log"))) {
            const auto match = total.match(line);
            if (match.hasMatch()) names << match.captured(1);
        }
        return names;
    }

private:
    // The last lines of the daemon's error log, for a failure's message.
    QString errorLogTail() const {
        const QStringList lines = log(QStringLiteral("error_log"));
        return QLatin1Char('\n') + lines.mid(std::max<qsizetype>(0, lines.size() - 15)).join(QLatin1Char('\n'));
    }

    QTemporaryDir dir_;
    QProcess daemon_;
    bool refused_ = false;
    bool paused_ = false;
};

// The text report in place of its window: the name a print from it would give its job.
class JobNameOfReport : public TextReportView {
public:
    JobNameOfReport() { InstallTextReportView(this); }
    ~JobNameOfReport() override { InstallTextReportView(nullptr); }
    QString jobName;
    bool showGridReport(const TextGrid&, int, int, QString&, bool) override {
        jobName = GridPrintJobName();
        return false;
    }
    void showFinishedReport() override {}
};

// The program's printer on the queue, as the print dialog leaves it when the user picks it.
void PrintOnQueue() {
    QPrinter& printer = ProgramPrinter();
    printer.setOutputFileName(QString());
    printer.setPrinterName(QStringLiteral("PDF"));
}

// Sheets of a PDF as they are seen, page by page: "P" or "L" for each A4 page (its size turned
// by the page's rotation), "?" for any other.
QString SheetsOf(const QString& pdf) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                             QStringLiteral("999"), pdf});
    QString sheets;
    static const QRegularExpression page(
        QStringLiteral("Page +\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts[^\\n]*\\nPage +\\d+ rot:\\s+(\\d+)"));
    for (auto it = page.globalMatch(info); it.hasNext();) {
        const auto match = it.next();
        QSize points(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()));
        if (match.captured(3).toInt() % 180 == 90) points.transpose();
        sheets += IsA4Portrait(points) ? QLatin1Char('P') : IsA4Landscape(points) ? QLatin1Char('L') : QLatin1Char('?');
    }
    return sheets;
}

}  // namespace

class TestPrintState : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<OwnPrintSystem> printSystem_;

    // The test's print system running, its queue empty, taking jobs and enabled, and the
    // program's printer on it; empty when so, else why not.
    QString queueReady() {
        QString why = printSystem_->start();
        if (why.isEmpty()) why = printSystem_->reset();
        if (!why.isEmpty()) return QStringLiteral("the test's own print system is not there: ") + why;
        PrintOnQueue();
        if (ProgramPrinter().outputFormat() != QPrinter::NativeFormat ||
            ProgramPrinter().printerName() != QLatin1String("PDF"))
            return QStringLiteral("the program's printer did not take the queue PDF");
        return QString();
    }

    // A bill of count times the fixture's rows, as the open bill, to print as "Computo metrico
    // estimativo" without cover; returns its file's name.
    QString OpenBill(int count) {
        Settings.AllJobsInWorkingFolder = false;
        RowList rows;
        for (int i = 0; i < count; ++i)
            for (const RowNode& row : FixtureBillRows()) rows.push_back(row);
        SetCurrentBill(WriteFixtureJob(folder_->path(QStringLiteral("job")), rows));
        PrintDocumentKind = 0;
        SetDefaultPrintLayout();
        SavePrintLayout(LayoutTarget::L);
        BillPrintCover = false;
        return QFileInfo(BillFile).fileName();
    }

private slots:
    void initTestCase() {
        printSystem_ = std::make_unique<OwnPrintSystem>();
        // The program asks this print system, and no other, once it runs: said before anything
        // asks for a printer. Until then there is none, and the program's printer is the stand-in.
        qputenv("CUPS_SERVER", QFile::encodeName(printSystem_->socket()));
    }
    void cleanupTestCase() {
        // The transcript of the cases: what the daemon did with each request about a job or
        // the queue, and the jobs it printed.
        for (const QString& line : printSystem_->log(QStringLiteral("access_log")))
            if (!line.contains(QLatin1String("Get-"))) qInfo().noquote() << line;
        for (const QString& line : printSystem_->log(QStringLiteral("error_log")))
            if (line.contains(QLatin1String("[Job ")) || line.contains(QLatin1String("Rejecting")))
                qInfo().noquote() << line;
        for (const QString& line : printSystem_->log(QStringLiteral("page_log"))) qInfo().noquote() << line;
        printSystem_.reset();
    }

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
        // The stand-in again, as a print dialog leaves it where the user picks a PDF file (a
        // case on the queue left the program's printer a printer of the print system).
        ScriptedDialogs dialogs;
        dialogs.printReplies << AllPages();
        AskPrintDialog();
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
        QTest::newRow("bill, all pages") << QStringLiteral("bill, all");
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
        if (path.startsWith(QLatin1String("bill"))) {
            OpenBill(12);
            const bool all = path.endsWith(QLatin1String("all"));
            dialogs.printReplies << (all ? AllPages() : PrintDialogReply{true, false, 2, 2});
            RunEstimatePrint(false);
            const QString printed = folder_->path(QStringLiteral("stampa.pdf"));
            if (all) {
                // Every page composed again on the sheet the dialog chose.
                QVERIFY(dialogs.messages().isEmpty());
                if (HaveTools({"pdfinfo"})) {
                    const PdfSheet sheet = SheetOf(printed);
                    QVERIFY2(sheet.pages == PrintPageCount && IsA4Landscape(sheet.points), qPrintable(Describe(sheet)));
                }
            } else {
                // Page 2 of the pages composed upright is no page of the turned ones: nothing
                // is printed, and the user is told to choose again.
                QCOMPARE(dialogs.messages(), QStringList{NewSheetPagesWarning()});
                QVERIFY(!QFileInfo::exists(printed));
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

    // The sheet turned in the print dialog of the preview composes the document again: all
    // pages print at once, every one turned; pages chosen by number (numbers of the upright
    // pages) print nothing, which is said once, the preview shows the turned pages, and chosen
    // again they print. What the first composition asked or warned (a file read in part, a
    // certificate not recorded) is not asked or warned again: the answer given stands.
    void aNewSheetFromThePreviewsDialog_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("allPages");
        QTest::newRow("bill, all pages") << QStringLiteral("bill") << true;
        QTest::newRow("bill, page 1") << QStringLiteral("bill") << false;
        QTest::newRow("bill read in part, all pages") << QStringLiteral("bill in part") << true;
        QTest::newRow("register read in part, page 1") << QStringLiteral("register in part") << false;
    }
    void aNewSheetFromThePreviewsDialog() {
        QFETCH(QString, document);
        QFETCH(bool, allPages);
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        ScriptedDialogs dialogs;
        const bool bill = document.startsWith(QLatin1String("bill"));
        QString rows;
        if (bill) {
            OpenBill(6);
            rows = ChangeExt(BillFile, QString::fromLatin1(BillRowFileExt));
        } else {
            // The register of SAL 2, certificate 1 not recorded: the register warns of it.
            WriteDatedBook(folder_->path(QStringLiteral("job")));
            PrintDocumentKind = 33;
            LoadPrintLayout(LayoutTarget::D);
            SavePrintLayout(LayoutTarget::L);
            CurrentSalNumber = 2;
            AccountingPrintCover = false;
            rows = ChangeExt(BookFile, QString::fromLatin1(BookRowFileExt));
        }
        if (document.endsWith(QLatin1String("in part"))) {
            // Cut inside its last row: read in part, printed once the user says so.
            QFile cut(rows);
            QVERIFY(cut.resize(cut.size() - RowFileRecordSize / 2));
            dialogs.answers.enqueue(AnswerYes);
        }
        const QString pdf = folder_->path(QStringLiteral("stampa.pdf"));
        ProgramPrinter().setOutputFileName(pdf);
        dialogs.onPrinter = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); };
        const PrintDialogReply reply = allPages ? AllPages() : PrintDialogReply{true, false, 1, 1};
        QStringList messages;
        QString printed, printedAgain, pageText;
        int pages = 0;
        bool shownTurned = false;
        const auto sheets = [&] { return QFileInfo::exists(pdf) ? SheetsOf(pdf) : QString(); };
        WhenModal<TForm16>([&](TForm16* preview) {
            dialogs.printReplies << reply;
            preview->PrintAllButton->trigger();
            messages = dialogs.messages();
            printed = sheets();
            pages = PrintPageCount;
            shownTurned = preview->pageImage().width() > preview->pageImage().height();
            if (!allPages) {
                // Chosen again on the sheet the preview now shows.
                dialogs.printReplies << reply;
                preview->PrintAllButton->trigger();
                printedAgain = sheets();
                pageText = PdfText(pdf);
            }
            preview->ExitButton->trigger();
        });
        if (bill)
            RunEstimatePrint(true);
        else
            RunAccountingPrint(true);

        QVERIFY(shownTurned);
        int questions = 0;
        for (const ShownWindow& window : dialogs.shown) questions += window.request.messageBox ? 0 : 1;
        QCOMPARE(questions, document.endsWith(QLatin1String("in part")) ? 1 : 0);
        const QString unrecorded = QStringLiteral("Certificato di pagamento N. 1 non registrato");
        QCOMPARE(dialogs.messages().filter(unrecorded).size(), bill ? 0 : 1);
        if (allPages) {
            QVERIFY(!messages.contains(NewSheetPagesWarning()));
            QCOMPARE(printed, QString(pages, QLatin1Char('L')));
        } else {
            QCOMPARE(messages.filter(NewSheetPagesWarning()).size(), 1);
            QCOMPARE(printed, QString());
            QCOMPARE(printedAgain, QStringLiteral("L"));
            QVERIFY2(pageText.contains(QStringLiteral("Pag. 1")), qPrintable(pageText));
        }
        QCOMPARE(dialogs.messages().filter(NewSheetPagesWarning()).size(), allPages ? 0 : 1);
    }

    // A text print the printer cannot take (its output cannot be opened) is said by name, from
    // the report's editor as from its page preview, and leaves no file.
    void aTextPrintThePrinterCannotTake_data() {
        QTest::addColumn<bool>("editor");
        QTest::newRow("editor") << true;
        QTest::newRow("page preview") << false;
    }
    void aTextPrintThePrinterCannotTake() {
        QFETCH(bool, editor);
        ScriptedDialogs dialogs;
        const QString refused = folder_->path(QStringLiteral("manca/testo.pdf"));
        ProgramPrinter().setOutputFileName(refused);
        dialogs.printReplies << AllPages();
        if (editor) {
            TFormAnteprimaSt report;
            report.Editor->setPlainText(QStringLiteral("Riga di prova"));
            report.print();
        } else {
            const QString rtf = folder_->path(QStringLiteral("testo.rtf"));
            QFile file(rtf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\\rtf1\\ansi Riga di prova\\par }");
            file.close();
            TFormAnteprimaSt3 preview(rtf);
            preview.print();
        }
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("Stampa non accettata dalla stampante ") + refused)});
        QVERIFY(!QFileInfo::exists(refused));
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

    // A grid print's job is named after its document, not after its title and the day's date.
    void gridPrintsNameTheirJobs_data() {
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("job");
        QTest::newRow("SAL summary") << "SAL summary" << "Riepilogo Stati di Avanzamento Lavori - Strada";
        QTest::newRow("schedule") << "schedule" << "Cronoprogramma - Piano.crn";
        QTest::newRow("period summary") << "period summary" << "Cronoprogramma Mensile - Piano.crn";
        QTest::newRow("cost balance sheet") << "balance" << "Bilancio - Primo";
        QTest::newRow("cost search") << "search" << "Ricerca - Cantiere";
        QTest::newRow("cost analysis") << "analysis" << "Analisi Manodopera - Cantiere";
    }
    void gridPrintsNameTheirJobs() {
        QFETCH(QString, print);
        QFETCH(QString, job);
        ScriptedDialogs dialogs;
        JobNameOfReport report;
        ReportRendererChoices = QString(30, QLatin1Char('N'));
        BookFile = folder_->path(QStringLiteral("Strada"));
        ScheduleFile = folder_->path(QStringLiteral("Piano.crn"));
        CostSiteFile = folder_->path(QStringLiteral("Cantiere"));
        if (print == QLatin1String("SAL summary")) {
            SalSummaryState state;
            PrintSalSummary(state);
        } else if (print == QLatin1String("schedule")) {
            TFormCronoP window;
            window.openScheduleWindow();
            QVERIFY(TriggerAction(&window, QStringLiteral("Stampa")));
        } else if (print == QLatin1String("period summary")) {
            PeriodSummary summary;
            summary.Grid = TextGrid(2, 3);
            TFormCrRiepil window(summary);
            window.printSummary();
        } else if (print == QLatin1String("balance")) {
            CostBalanceParams params;
            params.mainSite = folder_->path(QStringLiteral("Primo"));
            PrintCostBalanceSheet(CostBalanceSheet(), params, QStringLiteral("Bilancio"));
        } else if (print == QLatin1String("search")) {
            PrintCostSearch(CostSearch(), false, QStringLiteral("Ricerca"));
        } else {
            CostAnalysisState state;
            state.printTitle = QStringLiteral("Manodopera");
            PrintCostAnalysis(state);
        }
        QCOMPARE(report.jobName, job);
    }

    // The bill's preview against a real print system, printing again after each try as the
    // user would: a queue that refuses the job is said with the print system's reason, nothing
    // comes out and the preview stays open; taking jobs again, "Pagine 2,4" comes out as those
    // two pages, the job named after the document; paused, the job is held, which is said, and
    // "Stampa tutto" comes out whole once the queue is enabled.
    void aBillPreviewThroughThePrintSystem() {
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        const QString why = queueReady();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        ScriptedDialogs dialogs;
        const int jobsBefore = int(printSystem_->jobNames().size());
        const QString jobName = QStringLiteral("Computo Metrico Estimativo - ") + OpenBill(6);
        const QString device = printSystem_->deviceFile();
        struct Try {
            QStringList messages;
            bool open = false;
            int held = -1;
            bool cameOut = false;  // before the queue was enabled again
            QString sheets;
            QStringList pageTexts;
        };
        Try refused, accepted, paused;
        int pages = 0;
        const auto print = [&](TForm16* preview, Try& outcome, const PrintDialogReply& reply) {
            dialogs.shown.clear();
            dialogs.printReplies << reply;
            preview->PrintAllButton->trigger();
            outcome.messages = dialogs.messages();
            outcome.open = preview->isVisible();
            outcome.held = printSystem_->jobsHeld();
            outcome.cameOut = QFileInfo::exists(device);
        };
        const auto cameOut = [&](Try& outcome, int jobs) {
            if (!printSystem_->waitUntilPrinted(jobsBefore + jobs)) return;
            outcome.sheets = SheetsOf(device);
            for (const QString& n : {QStringLiteral("1"), QStringLiteral("2")})
                outcome.pageTexts << RunTool(QStringLiteral("pdftotext"), {"-f", n, "-l", n, device, "-"});
        };
        PrintDialogReply listed{true, false, 2, 4};
        listed.pages = {2, 4};
        WhenModal<TForm16>([&](TForm16* preview) {
            pages = PrintPageCount;
            if (printSystem_->refuse(QStringLiteral("Carta esaurita")).isEmpty()) print(preview, refused, listed);
            if (printSystem_->reset().isEmpty()) {
                print(preview, accepted, listed);
                cameOut(accepted, 1);
            }
            if (printSystem_->reset().isEmpty() && printSystem_->pause().isEmpty()) {
                print(preview, paused, AllPages());
                if (printSystem_->enable().isEmpty()) cameOut(paused, 2);
            }
            preview->ExitButton->trigger();
        });
        RunEstimatePrint(true);
        QVERIFY(pages >= 4);

        QCOMPARE(refused.messages,
                 QStringList{ErrorText(QStringLiteral("Stampa non accettata dalla stampante PDF: Carta esaurita"))});
        QVERIFY(refused.open);
        QCOMPARE(refused.held, 0);
        QVERIFY(!refused.cameOut);

        QVERIFY2(accepted.messages.isEmpty(), qPrintable(accepted.messages.join(QLatin1Char('\n'))));
        QVERIFY(accepted.open);
        QCOMPARE(accepted.sheets, QStringLiteral("PP"));
        QVERIFY2(accepted.pageTexts.value(0).contains(QStringLiteral("Pag. 2")), qPrintable(accepted.pageTexts.value(0)));
        QVERIFY2(accepted.pageTexts.value(1).contains(QStringLiteral("Pag. 4")), qPrintable(accepted.pageTexts.value(1)));

        QCOMPARE(paused.messages,
                 QStringList{QStringLiteral("La stampante PDF è in pausa: la stampa uscirà quando sarà riattivata")});
        QVERIFY(paused.open);
        QCOMPARE(paused.held, 1);
        QVERIFY(!paused.cameOut);
        QCOMPARE(paused.sheets, QString(pages, QLatin1Char('P')));
        QVERIFY(paused.pageTexts.value(1).contains(QStringLiteral("Pag. 2")));

        QCOMPARE(printSystem_->jobNames().mid(jobsBefore), (QStringList{jobName, jobName}));
    }

    // The definitive register of SAL 2 printed at once ("&Stampa") against a real print system:
    // a queue that takes the job prints it and the print is recorded; one that refuses it is
    // said with the print system's reason and nothing is recorded (the book's rows unchanged);
    // a paused one holds it, which is said, the print is recorded, and it comes out once the
    // queue is enabled.
    void aDefinitiveRegisterThroughThePrintSystem_data() {
        QTest::addColumn<QString>("queue");
        QTest::newRow("accepts") << QStringLiteral("accepts");
        QTest::newRow("refuses") << QStringLiteral("refuses");
        QTest::newRow("paused") << QStringLiteral("paused");
    }
    void aDefinitiveRegisterThroughThePrintSystem() {
        QFETCH(QString, queue);
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        const QString why = queueReady();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        ScriptedDialogs dialogs;
        if (queue == QLatin1String("refuses")) QCOMPARE(printSystem_->refuse(QStringLiteral("Carta esaurita")), QString());
        if (queue == QLatin1String("paused")) QCOMPARE(printSystem_->pause(), QString());
        const int jobsBefore = int(printSystem_->jobNames().size());
        WriteDatedBook(folder_->path(QStringLiteral("job")));
        // Its certificate 1 issued, so that the register prints without a warning; no cover.
        SalTable[1].StampatoCpag = true;
        QVERIFY(SaveWorksData());
        AccountingPrintCover = false;
        const QString jobName = QStringLiteral("Registro di Contabilita' - ") + QFileInfo(BookFile).fileName();
        PrintDocumentKind = 33;
        LoadPrintLayout(LayoutTarget::D);
        SavePrintLayout(LayoutTarget::L);
        CurrentSalNumber = 2;
        DefinitivePrint = true;
        const QString rowsPath = ChangeExt(BookFile, QString::fromLatin1(BookRowFileExt));
        const QByteArray rowsBefore = ReadFileBytes(rowsPath);
        dialogs.printReplies << AllPages();
        RunAccountingPrint(false);
        const int pages = PrintPageCount;
        FreeBookRows();
        ResetWorksData();
        QVERIFY(LoadWorksDataAndRows(true));
        QCOMPARE(dialogs.printRequests.size(), 1);
        const QString device = printSystem_->deviceFile();
        if (queue == QLatin1String("refuses")) {
            QCOMPARE(dialogs.messages(),
                     QStringList{ErrorText(QStringLiteral("Stampa non accettata dalla stampante PDF: Carta esaurita"))});
            QCOMPARE(printSystem_->jobsHeld(), 0);
            QVERIFY(!QFileInfo::exists(device));
            QVERIFY(!SalTable[2].StampatoRcon);
            QCOMPARE(ReadFileBytes(rowsPath), rowsBefore);
            return;
        }
        if (queue == QLatin1String("paused")) {
            QCOMPARE(dialogs.messages(),
                     QStringList{QStringLiteral("La stampante PDF è in pausa: la stampa uscirà quando sarà riattivata")});
            QCOMPARE(printSystem_->jobsHeld(), 1);
            QVERIFY(!QFileInfo::exists(device));
            QCOMPARE(printSystem_->enable(), QString());
        } else {
            QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(QLatin1Char('\n'))));
        }
        // A job the print system took is a definitive print, held or not.
        QVERIFY(SalTable[2].StampatoRcon);
        QVERIFY(ReadFileBytes(rowsPath) != rowsBefore);
        QVERIFY2(printSystem_->waitUntilPrinted(jobsBefore + 1),
                 qPrintable(printSystem_->log(QStringLiteral("error_log")).join('\n')));
        QCOMPARE(SheetsOf(device), QString(pages, QLatin1Char('P')));
        QVERIFY2(PdfText(device).contains(QStringLiteral("Scavo a sezione")), qPrintable(PdfText(device)));
        QCOMPARE(printSystem_->jobNames().mid(jobsBefore), QStringList{jobName});
    }

    // The definitive SAL 2 previewed against a real print system, the queue refusing the job:
    // "Stampa tutto" is refused and said; closing the preview then records nothing (the book's
    // rows and the works data with the SAL records byte for byte as before) and says so, and
    // so does a PDF that could not be written after it. A PDF written, or the print taken once
    // the queue accepts jobs again, is a copy of the document: the close records the SAL. A
    // print dialog cancelled tries nothing: the close records, as after only looking.
    void aDefinitiveSalRefusedFromThePreview_data() {
        QTest::addColumn<QStringList>("tries");  // "refused", "taken", "cancelled", "pdf", "no pdf"
        QTest::addColumn<bool>("recorded");
        QTest::newRow("refused") << QStringList{"refused"} << false;
        QTest::newRow("refused, then a PDF not written") << QStringList{"refused", "no pdf"} << false;
        QTest::newRow("refused, then a PDF") << QStringList{"refused", "pdf"} << true;
        QTest::newRow("refused, then taken") << QStringList{"refused", "taken"} << true;
        QTest::newRow("dialog cancelled") << QStringList{"cancelled"} << true;
    }
    void aDefinitiveSalRefusedFromThePreview() {
        QFETCH(QStringList, tries);
        QFETCH(bool, recorded);
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        const QString why = queueReady();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        ScriptedDialogs dialogs;
        const int jobsBefore = int(printSystem_->jobNames().size());
        WriteDatedBook(folder_->path(QStringLiteral("job")));
        AccountingPrintCover = false;
        PrintDocumentKind = 31;
        LoadPrintLayout(LayoutTarget::D);
        SavePrintLayout(LayoutTarget::L);
        CurrentSalNumber = 2;
        DefinitivePrint = true;
        const QString rowsPath = ChangeExt(BookFile, QString::fromLatin1(BookRowFileExt));
        const QString worksPath = WorksDataPath(BookFile);
        const QByteArray rowsBefore = ReadFileBytes(rowsPath);
        const QByteArray worksBefore = ReadFileBytes(worksPath);
        QVERIFY(!rowsBefore.isEmpty() && !worksBefore.isEmpty());
        const QString pdf = folder_->path(QStringLiteral("job/sal.pdf"));
        const QString noPdf = folder_->path(QStringLiteral("manca/sal.pdf"));
        QStringList expected;
        bool previewed = false;
        WhenModal<TForm16>([&](TForm16* preview) {
            previewed = true;
            for (const QString& attempt : tries) {
                if (attempt == QLatin1String("refused")) {
                    QCOMPARE(printSystem_->refuse(QStringLiteral("Carta esaurita")), QString());
                    dialogs.printReplies << AllPages();
                    preview->PrintAllButton->trigger();
                    expected << ErrorText(QStringLiteral("Stampa non accettata dalla stampante PDF: Carta esaurita"));
                } else if (attempt == QLatin1String("taken")) {
                    QCOMPARE(printSystem_->reset(), QString());
                    dialogs.printReplies << AllPages();
                    preview->PrintAllButton->trigger();
                } else if (attempt == QLatin1String("cancelled")) {
                    preview->PrintAllButton->trigger();
                } else {
                    const QString name = attempt == QLatin1String("pdf") ? pdf : noPdf;
                    dialogs.saveFiles << name;
                    preview->PdfAllButton->trigger();
                    expected << (attempt == QLatin1String("pdf")
                                     ? QStringLiteral("File ") + name + QStringLiteral(" creato")
                                     : ErrorText(QString::fromLatin1(PdfNotWrittenError) + name));
                }
            }
            preview->ExitButton->trigger();
        });
        RunAccountingPrint(true);
        QVERIFY(previewed);
        if (!recorded)
            expected << QStringLiteral("ATTENZIONE: ") + QString::fromLatin1(DefinitiveNotPrinted);
        QCOMPARE(dialogs.messages(), expected);
        QCOMPARE(ReadFileBytes(rowsPath), rowsBefore);
        if (recorded)
            QVERIFY(ReadFileBytes(worksPath) != worksBefore);
        else
            QCOMPARE(ReadFileBytes(worksPath), worksBefore);
        ResetWorksData();
        QVERIFY(LoadWorksDataAndRows(true));
        QCOMPARE(SalTable[2].StampatoDsal, recorded);
        FreeBookRows();
        QVERIFY(!QFileInfo::exists(noPdf));
        if (tries.contains(QLatin1String("taken"))) QVERIFY(printSystem_->waitUntilPrinted(jobsBefore + 1));
    }

    // The orientation chosen in the print dialog: the bill composed upright comes out turned,
    // every page, composed again on that sheet (the preview then shows it so); the printer is
    // upright again afterwards. A help page printed next comes out upright, though the printer
    // was turned for the later prints ("Scelta stampante"); a queue that refuses it is said.
    void theDialogsOrientationThenAHelpPage() {
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        const QString why = queueReady();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        ScriptedDialogs dialogs;
        const int jobsBefore = int(printSystem_->jobNames().size());
        const QString bill = OpenBill(2);
        dialogs.printReplies << AllPages();
        dialogs.onPrinter = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); };
        int uprightPages = 0, turnedPages = 0;
        bool shownTurned = false;
        WhenModal<TForm16>([&](TForm16* preview) {
            uprightPages = PrintPageCount;
            preview->PrintAllButton->trigger();
            turnedPages = PrintPageCount;
            shownTurned = preview->pageImage().width() > preview->pageImage().height();
            preview->ExitButton->trigger();
        });
        RunEstimatePrint(true);
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(shownTurned);
        QVERIFY(uprightPages >= 1 && turnedPages >= 1);
        const QString device = printSystem_->deviceFile();
        QVERIFY(printSystem_->waitUntilPrinted(jobsBefore + 1));
        QCOMPARE(SheetsOf(device), QString(turnedPages, QLatin1Char('L')));
        QCOMPARE(ProgramPrinter().pageLayout().orientation(), QPageLayout::Portrait);

        InstallCorePrints();
        QDir().mkpath(folder_->path(QStringLiteral("Manuale")));
        QFile page(folder_->path(QStringLiteral("Manuale/pagina.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Pagina</title></head><body><p>Testo della pagina.</p></body></html>");
        page.close();
        TFormHelpHtml help(QStringLiteral("Help"), QStringLiteral("IndiceHelp.txt"));
        help.navigate(QStringLiteral("pagina.html"));
        dialogs.onPrinter = nullptr;
        // The printer turned for the later prints, as "Scelta stampante" leaves it.
        ProgramPrinter().setPageOrientation(QPageLayout::Landscape);
        QFile::remove(device);
        dialogs.printReplies << AllPages();
        help.PrintButton->click();
        QVERIFY(printSystem_->waitUntilPrinted(jobsBefore + 2));
        QCOMPARE(SheetsOf(device), QStringLiteral("P"));
        QVERIFY(PdfText(device).contains(QStringLiteral("Testo della pagina.")));
        QCOMPARE(ProgramPrinter().pageLayout().orientation(), QPageLayout::Landscape);
        QVERIFY(dialogs.messages().isEmpty());
        // The queue refusing: the help page is not printed, and that is said.
        QCOMPARE(printSystem_->refuse(QStringLiteral("Manutenzione")), QString());
        QFile::remove(device);
        dialogs.printReplies << AllPages();
        help.PrintButton->click();
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("Stampa non accettata dalla stampante PDF: Manutenzione"))});
        const QString helpJob = QStringLiteral("Help - pagina.html");
        QCOMPARE(printSystem_->jobNames().mid(jobsBefore),
                 (QStringList{QStringLiteral("Computo Metrico Estimativo - ") + bill, helpJob}));
    }

    // A queue that stops taking jobs between the program's look at it and the job's handing
    // over: the print system's answer to the job is said, and the job is not taken.
    void aJobRefusedAtItsHandingOver() {
        const QString why = queueReady();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        ScriptedDialogs dialogs;
        QPrinter& printer = ProgramPrinter();
        PrinterStateGuard keep(printer);
        printer.setDocName(QStringLiteral("Prova"));
        PrinterSurface surface(printer);
        QVERIFY(surface.isOpen());
        surface.beginPage();
        surface.drawText(QRect(0, 0, 2000, 400), 100, 100, QStringLiteral("Prova"));
        QCOMPARE(printSystem_->refuse(QStringLiteral("Fine turno")), QString());
        QVERIFY(!surface.finish());
        surface.report();
        surface.report();
        const QString prefix = ErrorText(QStringLiteral("Stampa non accettata dalla stampante PDF: "));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().startsWith(prefix) && dialogs.messages().first().size() > prefix.size(),
                 qPrintable(dialogs.messages().first()));
        // The daemon writes its log a moment later.
        QVERIFY(QTest::qWaitFor(
            [this] {
                return !printSystem_->log(QStringLiteral("access_log"))
                            .filter(QStringLiteral("Create-Job server-error-not-accepting-jobs"))
                            .isEmpty();
            },
            5000));
        QCOMPARE(printSystem_->jobsHeld(), 0);
    }

    // The print system gone after the printer was chosen: the print says so once, and draws
    // nothing. (Ends the test's print system: the last case.)
    void aPrintSystemGone() {
        const QString why = queueReady();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        ScriptedDialogs dialogs;
        OpenBill(1);
        printSystem_->stop();
        dialogs.printReplies << AllPages();
        RunEstimatePrint(false);
        const QString prefix = ErrorText(QStringLiteral("Stampa non accettata dalla stampante PDF"));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().startsWith(prefix), qPrintable(dialogs.messages().first()));
    }
};

QUIB_TEST_MAIN(TestPrintState)
#include "tst_print_state.moc"
