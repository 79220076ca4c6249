#include "printing/printer_page.h"

namespace quib {

namespace {
std::function<PrinterPage()> g_source;
const PrinterPage* g_composedSheet = nullptr;
}  // namespace

PrinterPage StandInPrinterPage() { return PrinterPage(); }

PrinterPage CurrentPrinterPage() {
    if (g_composedSheet) return *g_composedSheet;
    if (g_source) {
        PrinterPage page = g_source();
        if (page.dots.width() > 0 && page.dots.height() > 0 && page.resolution > 0) return page;
    }
    return StandInPrinterPage();
}

void SetPrinterPageSource(std::function<PrinterPage()> source) { g_source = std::move(source); }

// kept_ holds the previous sheet, so nested scopes must end in reverse order of their making.
ComposedSheetScope::ComposedSheetScope(const PrinterPage& sheet) : kept_(g_composedSheet), sheet_(sheet) {
    g_composedSheet = &sheet_;
}

ComposedSheetScope::~ComposedSheetScope() { g_composedSheet = kept_; }

}  // namespace quib
