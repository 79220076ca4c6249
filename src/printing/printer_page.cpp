#include "printing/printer_page.h"

namespace quib {

namespace {
std::function<PrinterPage()> g_source;
}

PrinterPage StandInPrinterPage() { return PrinterPage(); }

PrinterPage CurrentPrinterPage() {
    if (g_source) {
        PrinterPage page = g_source();
        if (page.dots.width() > 0 && page.dots.height() > 0 && page.resolution > 0) return page;
    }
    return StandInPrinterPage();
}

void SetPrinterPageSource(std::function<PrinterPage()> source) { g_source = std::move(source); }

}  // namespace quib
