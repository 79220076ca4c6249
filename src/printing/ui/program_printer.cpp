#include "printing/ui/program_printer.h"

#include "core/busy_cursor.h"
#include "core/table_print.h"
#include "core/ui/print_run.h"
#include "printing/grid_print_service.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"

#include <QPrinterInfo>

#include <memory>

namespace quib {

namespace {

std::unique_ptr<QPrinter> g_printer;
bool g_standIn = false;

}  // namespace

void SetUpStandInPrinter(QPrinter& printer, const QString& fileName) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setOutputFileName(fileName);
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
        PrinterStateGuard keep(ProgramPrinter());
        if (!AskPrintDialog().accepted) return true;
        ProgramPrinter().setDocName(jobName);
        BusyCursor busy;
        return print(ProgramPrinter());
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

void ReportPrintRefused(const QPrinter& printer) {
    QString name = printer.printerName();
    if (name.isEmpty()) name = printer.outputFileName();
    ErrorBox(QString::fromLatin1(PrintRefusedError) + name);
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

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer) {
    open_ = painter_.begin(&printer_);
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
    if (!painter_.isActive() || !painter_.end()) return false;
    // The print system's answer, as far as Qt's printer tells it: a job it could not take
    // leaves the printer in error or aborted.
    const QPrinter::PrinterState state = printer_.printerState();
    return state != QPrinter::Error && state != QPrinter::Aborted;
}

}  // namespace quib
