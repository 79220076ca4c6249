#pragma once
// The page of the program's printer as the print device needs it: the drawable size in
// printer dots, the resolution and the paper. The printer itself (QPrinter) lives with the
// windows; it installs a source here. Without one, or when no printer is installed, a printer
// profile stands in: A4 portrait at 600 dpi, so previews and PDF files work on any machine.
#include <QPageLayout>
#include <QPageSize>
#include <QSize>

#include <functional>

namespace quib {

struct PrinterPage {
    QSize dots{4960, 7016};  // drawable page in printer dots
    int resolution = 600;    // dots per inch
    QPageSize paper{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool standIn = true;  // the profile, not a real printer
};

// A4 portrait at 600 dpi: 4960 x 7016 dots.
PrinterPage StandInPrinterPage();
// The page of the program's printer, asked each time; the stand-in without a source.
PrinterPage CurrentPrinterPage();
// Installed by the printer's owner; an empty function removes it.
void SetPrinterPageSource(std::function<PrinterPage()> source);

// While it lives, CurrentPrinterPage() is this sheet instead of the printer's: a document in
// view that was composed again on the sheet one print chose keeps being shown, zoomed and
// written to PDF on it after the printer went back to its own. The one made last holds.
class ComposedSheetScope {
public:
    explicit ComposedSheetScope(const PrinterPage& sheet);
    ~ComposedSheetScope();
    ComposedSheetScope(const ComposedSheetScope&) = delete;
    ComposedSheetScope& operator=(const ComposedSheetScope&) = delete;

private:
    const PrinterPage* kept_;
    PrinterPage sheet_;
};

}  // namespace quib
