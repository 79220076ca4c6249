#pragma once
// The output commands of the bill engine's preview without its window: the zoom steps and
// their limits, the page label, page ranges, the names proposed for PDF files and page images,
// and the print and PDF runs of a composed document.
//
// A PDF is written to a temporary file beside the chosen name and takes that name only once
// complete: a failed or abandoned run leaves no file behind, nor changes an older one.
#include "printing/pdf_document.h"
#include "prints/bill_print_engine.h"

#include <QPageLayout>
#include <QList>
#include <QString>

#include <functional>

namespace quib {

// Set when drawing into a PDF failed (the PDF is then not saved).
extern bool PrintFailed;

inline constexpr double MinZoomFactor = 0.25;
inline constexpr double MaxZoomFactor = 4;
inline constexpr char PrintRangeError[] = "Intervallo pagine in stampa errato";
// A print dialog that chose pages and another sheet: the pages composed on it are others.
inline constexpr char PagesChangedWithSheet[] =
    "Con il foglio scelto le pagine sono cambiate: scegliere di nuovo le pagine da stampare";
// A PDF run that wrote no file: followed by the file's name.
inline constexpr char PdfNotWrittenError[] = "PDF non creato: ";
inline constexpr char PdfFileTitle[] = "Nome da dare alla stampa in pdf";
inline constexpr char PdfFileFilter[] = "File pdf |*.pdf";
inline constexpr char BillPreviewCaption[] = "Anteprima di Stampa - ";
inline constexpr char BillPreviewHelpPage[] = "computo/anteprima_stampa.html";

// Print modes: all pages, the current page.
enum PrintMode { PrintAllPages = 1, PrintCurrentPage = 2 };

// Zoom in: a tenth less; at 0.25 or below it stays at 0.25 and beep is set. Zoom out: a tenth
// more, at most 4 (beep at the limit). Whole hundredths, so that steps never drift.
double ZoomInStep(double factor, bool& beep);
double ZoomOutStep(double factor, bool& beep);
struct ZoomButtonStates {
    bool zoomIn = true;
    bool zoomOut = true;
    bool normal = true;
};
ZoomButtonStates ZoomButtonsFor(double factor);

// "page/count", and " (printed number)" when the numbering does not start at 1 and page
// numbers are printed (layout in hand).
QString PreviewPageLabel(int page, int count);
// from > 0, to >= from, to <= count.
bool ValidPageRange(int from, int to, int count);

// BillFile + "_" + the kind's code.
QString DefaultPdfName();
// The bare bill name, the kind's code and the page: "<bill>_<code>_<page>.bmp".
QString DefaultPageImageName(int page);
// The save dialog for a PDF name: the folder and bare name of the default, the title and
// filter of PDF files; the chosen name with the extension "pdf", blank when cancelled.
QString AskPdfFileName(const QString& defaultName);

// A page drawn in front of the document's pages (the cover): its orientation on the job's
// paper, its drawing on the page begun for it, false when the drawing failed (the run then
// stops), and on a printer what turns the sheet back to the document's before its first page
// (the printer is opened with the leading page's orientation).
struct LeadingPage {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::function<bool()> draw;
    std::function<void()> nextSheet;
};

// Pages from..to of the composed document on the printer surface or the PDF in hand
// (CurrentPrinterSurface, CurrentPrintPdf), the geometry of the target computed first; the
// engine is back on the page bitmap afterwards. False when the surface is missing or the
// column layout failed.
// With pages (a list the user typed) only those pages are drawn, in that order, from..to
// left aside.
bool DrawEnginePages(BillPrintEngine& engine, int target, int from, int to, const LeadingPage* lead = nullptr,
                     const QList<int>& pages = {});
// Pages from..to to a PDF file written whole: to a temporary file beside it, renamed over the
// name once complete, so a failed run leaves no file of that name (nor changes an older one).
// The pages have the printer's paper; PdfScaleFactor gives the canvas units. False, with no
// message, when the range is outside the document or the file could not be written.
bool WritePagesToPdf(BillPrintEngine& engine, const QString& fileName, int from, int to,
                     const LeadingPage* lead = nullptr);
// The same, with "PDF non creato: " and the file name shown when it fails (PrintFailed set).
bool WriteEnginePdf(BillPrintEngine& engine, const QString& fileName, int from, int to,
                    const LeadingPage* lead = nullptr);

}  // namespace quib
