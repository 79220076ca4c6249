#include "printing/ui/program_printer.h"

#include "core/busy_cursor.h"
#include "core/documents.h"
#include "core/table_print.h"
#include "core/ui/print_run.h"
#include "printing/grid_print_service.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "printing/print_queue.h"

#include <QPrinterInfo>

#include <memory>

namespace quib {

namespace {

std::unique_ptr<QPrinter> g_printer;
bool g_standIn = false;

}  // namespace

void SetUpStandInPrinter(QPrinter& printer, const QString& fileName) {
    // The name first: Qt turns a printer without a file name to the print system's printer
    // when there is one.
    printer.setOutputFileName(fileName);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

QPrinter& ProgramPrinter() {
    if (!g_printer) {
        g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        g_standIn = QPrinterInfo::availablePrinters().isEmpty();
        if (g_standIn) SetUpStandInPrinter(*g_printer);
    }
    return *g_printer;
}

bool ProgramPrinterIsStandIn() {
    ProgramPrinter();
    return g_standIn;
}

PrinterPage PrinterPageOf(const QPrinter& printer) {
    PrinterPage page;
    page.dots = QSize(printer.width(), printer.height());
    page.resolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    page.paper = layout.pageSize();
    page.orientation = layout.orientation();
    page.standIn = false;
    return page;
}

// The stand-in profile on the sheet the user chose with "Scelta stampante": its paper and its
// orientation; A4 portrait stays the profile itself.
namespace {
PrinterPage StandInPageOf(const QPrinter& printer) {
    PrinterPage page = StandInPrinterPage();
    const QPageLayout layout = printer.pageLayout();
    if (layout.pageSize().isValid() && !layout.pageSize().isEquivalentTo(page.paper)) {
        page.paper = layout.pageSize();
        page.dots = page.paper.sizePixels(page.resolution);
    }
    page.orientation = layout.orientation();
    if (page.orientation == QPageLayout::Landscape) page.dots.transpose();
    return page;
}
}  // namespace

void InstallProgramPrinter() {
    // The stand-in reports the profile itself (the PDF printer rounds A4 to 4958 x 7017 dots),
    // so the preview has the same geometry whether or not this printer was installed.
    SetPrinterPageSource([] {
        return ProgramPrinterIsStandIn() ? StandInPageOf(ProgramPrinter()) : PrinterPageOf(ProgramPrinter());
    });
}

// The dialogs open over the active window (the seam's handler finds it).
void InstallCorePrints() {
    InstallTableGridPrinter([](const TextGrid& grid, int reportNumber, const QString& title) {
        PrintGrid(grid, reportNumber, 0, grid.columnCount() - 1, 0, LastNonBlankGridRow(grid), 0,
                  ReportLeftAlignedColumns(reportNumber), ReportColumnFlags(reportNumber), title, QString(),
                  QString());
    });
    InstallProgramPrintRun([](const QString& jobName, const PrintOnPrinter& print) {
        QPrinter& printer = ProgramPrinter();
        PrinterStateGuard keep(printer);
        // Texts are read upright, even where "Scelta stampante" turned the sheet for the
        // program's other prints.
        printer.setPageOrientation(QPageLayout::Portrait);
        if (!AskPrintDialog().accepted) return true;
        printer.setDocName(jobName);
        BusyCursor busy;
        return PrintWithWatch(printer, print);
    });
}

bool ChoosePrinter(QWidget*) { return AskPrintDialog().accepted; }

bool SetUpPrinterPage(QWidget*) {
    PrintDialogRequest request;
    request.printer = &ProgramPrinter();
    request.pageSetUp = true;
    return ChoosePrintSettings(request).accepted;
}

PrintDialogReply AskPrintDialog(int lastPage, int fromPage, int toPage, bool allPages) {
    PrintDialogRequest request;
    request.printer = &ProgramPrinter();
    request.lastPage = lastPage;
    request.fromPage = fromPage;
    request.toPage = toPage;
    request.allPages = allPages;
    const PrintDialogReply reply = ChoosePrintSettings(request);
    // The printer chosen stays (printing to a file makes it the PDF profile).
    if (reply.accepted) g_standIn = ProgramPrinter().outputFormat() == QPrinter::PdfFormat;
    return reply;
}

QString PrintJobName(const QString& documentFile) {
    QString name = GetPrintKindTitle();
    if (name.isEmpty() || name.startsWith(QLatin1String("DEFAULT"))) name = GetPrintTitle();
    return PrintJobTitle(name, documentFile);
}

namespace {

QString PrinterShownName(const QPrinter& printer) {
    const QString name = printer.printerName();
    return name.isEmpty() ? printer.outputFileName() : name;
}

// A queue of the print system: the printer prints through it, not into a file of its own.
bool IsPrintSystemQueue(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty() &&
           !printer.printerName().isEmpty();
}

}  // namespace

void ReportPrintRefused(const QPrinter& printer, const QString& reason) {
    QString text = QString::fromLatin1(PrintRefusedError) + PrinterShownName(printer);
    if (!reason.isEmpty()) text += QStringLiteral(": ") + reason;
    ErrorBox(text);
}

void ReportPrintHeld(const QPrinter& printer) {
    InfoBox(QStringLiteral("La stampante ") + PrinterShownName(printer) + QString::fromUtf8(PrintHeldMessage));
}

// --- PrintJobWatch --------------------------------------------------------------------------

PrintJobWatch::PrintJobWatch(const QPrinter& printer) : printer_(printer), queue_(IsPrintSystemQueue(printer)) {
    if (!queue_) return;
    const PrintQueueState state = QueryPrintQueue(printer.printerName());
    if (!state.answered || !state.accepting) {
        refused_ = true;
        reason_ = state.reason;
    }
}

bool PrintJobWatch::taken(bool ended) {
    if (refused_) return false;
    // Qt's printer knows of a job it could not end; a refusal by the print system it does
    // not see, nor a job held: the print system is asked at once, before anything else asks
    // it something.
    const QPrinter::PrinterState state = printer_.printerState();
    if (!ended || state == QPrinter::Error || state == QPrinter::Aborted) {
        refused_ = true;
        if (queue_) reason_ = LastPrintSystemRefusal();
        return false;
    }
    if (!queue_) return true;
    reason_ = LastPrintSystemRefusal();
    if (!reason_.isEmpty()) {
        refused_ = true;
        return false;
    }
    held_ = QueryPrintQueue(printer_.printerName()).paused;
    return true;
}

void PrintJobWatch::report() {
    if (reported_) return;
    if (refused_)
        ReportPrintRefused(printer_, reason_);
    else if (held_)
        ReportPrintHeld(printer_);
    else
        return;
    reported_ = true;
}

bool PrintWithWatch(QPrinter& printer, const std::function<bool(QPrinter& printer)>& draw) {
    PrintJobWatch watch(printer);
    if (!watch.refused()) {
        if (!draw(printer)) return false;
        watch.taken(true);
    }
    watch.report();
    return true;
}

// --- PrinterStateGuard ----------------------------------------------------------------------

PrinterStateGuard::PrinterStateGuard(QPrinter& printer)
    : printer_(printer),
      layout_(printer.pageLayout()),
      range_(printer.printRange()),
      fromPage_(printer.fromPage()),
      toPage_(printer.toPage()),
      copies_(printer.copyCount()),
      collate_(printer.collateCopies()),
      fullPage_(printer.fullPage()),
      docName_(printer.docName()) {}

PrinterStateGuard::~PrinterStateGuard() {
    // Full page first: it changes how the margins of the layout are read.
    if (printer_.fullPage() != fullPage_) printer_.setFullPage(fullPage_);
    printer_.setPageLayout(layout_);
    printer_.setPrintRange(range_);
    printer_.setFromTo(fromPage_, toPage_);
    printer_.setCopyCount(copies_);
    printer_.setCollateCopies(collate_);
    printer_.setDocName(docName_);
}

// --- PrinterSurface -------------------------------------------------------------------------

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer), watch_(printer) {
    if (!watch_.refused()) open_ = painter_.begin(&printer_);
    if (!open_) watch_.taken(false);
    restorePainterState();
}

PrinterSurface::~PrinterSurface() {
    if (painter_.isActive()) painter_.end();
}

QSize PrinterSurface::pageSize() const { return QSize(printer_.width(), printer_.height()); }

double PrinterSurface::unitsPerPoint() const { return printer_.resolution() / 72.0; }

void PrinterSurface::beginPage() {
    if (!painter_.isActive()) return;
    if (started_) {
        printer_.newPage();
        restorePainterState();
    }
    started_ = true;
    ++pages_;
}

bool PrinterSurface::finish() {
    const bool ended = painter_.isActive() && painter_.end();
    return watch_.taken(ended);
}

}  // namespace quib
