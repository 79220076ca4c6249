#pragma once
// The pages of a graphic grid report: an optional block of header notes, the table in one
// block per page it spans (title line with the page label, heading row, rows, rules), and an
// optional block of footer notes, laid out in millimetres and drawn on the preview's page
// bitmap, the printer or a PDF page. A counting pass runs the same arithmetic without drawing,
// so that every output can carry "Pag. n/N".
#include "core/text_grid.h"
#include "printing/mm_drawing.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace quib {

// A font of the report: name, style (bold 1 + italic 2 + underline 4), size in points, colour.
struct GridReportFont {
    QString name = QStringLiteral("Arial");
    int style = 0;
    int size = 7;
    int colour = 0;
    bool operator==(const GridReportFont&) const = default;
};

// The page set-up of the graphic grid report. The values live from one report to the next in
// a program run; each report's settings file overwrites them when it is read.
struct GridReportSettings {
    int LeftMargin = 7, RightMargin = 7, TopMargin = 7, BottomMargin = 9;  // mm
    int Copies = 1;
    int LineColour = 32768;  // 0x00BBGGRR
    double LineSpacing = 1.5;
    int BlockSpacing = 2;   // mm
    int FontSizeDelta = 0;  // points added to the printed fonts (the preview shows them so too)
    int Orientation = 0;    // 1 landscape
    GridReportFont GridFont{QStringLiteral("Arial"), 0, 7, 0};
    GridReportFont HeaderFont{QStringLiteral("Courier New"), 3, 9, 0};
    GridReportFont FooterFont{QStringLiteral("Courier New"), 0, 8, 0};
    bool FooterPrinted = false;    // footer "Stampare "
    bool HeaderPrinted = false;    // header "Stampare "
    bool HeaderEveryPage = false;  // "su ogni inizio pagina"
    bool HeaderFrame = false;      // header "con bordo"
    bool FooterFrame = false;      // footer "con bordo"
    bool GridRules = true;         // "Stampare griglia"
    bool AverageWidths = true;     // "Media colonne"
    int Zoom = 0;                  // "Ingrandimento anteprima", 0 to 10
    int MaxChars = 0;              // "Max car. colonna" (0: 75)
    bool operator==(const GridReportSettings&) const = default;
};

// What one report prints.
struct GridReportContent {
    // The printed grid: row 0 the headings, rows 1 onward the data.
    TextGrid Grid;
    // One letter per printed column: "S" aligned left, any other right.
    QString Alignment;
    int LastRow = 0;     // last data row printed
    int BodyEndRow = 0;  // 0 none; -3 no heading rule of its own; n the last body row
    QString Title;
    QStringList HeaderNotes;
    QStringList FooterNotes;
};

// Column edges from the measured cells (pixels): widest cell and sum per printed column,
// whether the column is numeric, the data rows measured, the width available (mm), pixels
// per mm of the measure, and "Media colonne". X[0] = 1; X[n] is left for the caller.
std::vector<double> GridColumnEdges(const std::vector<int>& max, const std::vector<int>& sum,
                                    const std::vector<bool>& numeric, int lastRow, double avail, double pixelsPerMm,
                                    bool averageWidths);
// A column whose non-empty trimmed cells of rows 1 to lastRow hold only blanks and
// ",-./0123456789", at least one of them.
bool IsNumericGridColumn(const TextGrid& grid, int column, int lastRow);

// One pass of the report with a device code; pageCount is the total of the page labels (a
// label only from 2). The pages begun are left in d.PageNumber. False after "Durante la
// stampa" when the pass failed.
bool DrawGridReportPass(MmPageDrawing& d, const GridReportSettings& settings, const GridReportContent& content,
                        int code, int pageCount);

// Sets the drawing layer up for the report (margins, colours, spacing, the font delta, the zoom).
void ApplyGridReportSettings(MmPageDrawing& d, const GridReportSettings& settings);

// Pages of the report counted on a counting code (2 screen, 7 printer, 9 PDF).
int CountGridReportPages(MmPageDrawing& d, const GridReportSettings& settings, const GridReportContent& content,
                         int countCode);
// One page of the preview (pages from 1), with the page total of the count.
QImage RenderGridReportPage(MmPageDrawing& d, const GridReportSettings& settings, const GridReportContent& content,
                            int page, int pageCount);
// The report as a PDF file: the count, then the drawing pass into a temporary file that takes
// the name only when the pass succeeded (an older file of that name stays otherwise). False
// when nothing was written.
bool WriteGridReportPdf(const GridReportSettings& settings, const GridReportContent& content,
                        const QString& fileName);

}  // namespace quib
