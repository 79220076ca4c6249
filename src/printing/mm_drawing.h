#pragma once
// Pages laid out in millimetres: lines, frames and boxed texts placed by millimetres from the
// left and top margin, drawn on the preview's page bitmap, the printer or a PDF page, or only
// measured by a counting pass that runs the same layout without drawing, so that both passes
// agree on the page count.
//
// The preview draws one page at a time: a drawing pass on the screen code paints only the
// page asked for (TargetPage) into a bitmap of one page, and every other page is laid out
// without drawing. A report of a hundred pages at the largest zoom thus never holds more
// than one page bitmap.
#include "printing/page_surface.h"

#include <QImage>
#include <QString>

#include <memory>

namespace quib {

// Where the next operation goes.
enum MmDrawDevice : int {
    MmScreen = 1,        // the preview's page bitmap
    MmScreenCount = 2,   // counting pass for the screen
    MmPrinter = 6,       // the printer (CurrentPrinterSurface)
    MmPrinterCount = 7,  // counting pass measuring as the printer does
    MmPdf = 8,           // the current PDF page (CurrentPrintPdf)
    MmPdfCount = 9,      // counting pass measuring as the PDF page does
};

// What the two users of the layer do differently: the printouts of the time-and-materials
// lists, and the graphic grid report.
struct MmDrawingRules {
    double shrinkFactor = 0.33;  // a text that does not fit shrinks down to this part of its size...
    int shrinkFloor = 5;         // ...but never below this many points
    QString measureText = QStringLiteral("WpgX");  // measured for an empty text
    int maxStyle = 4;            // font styles are clamped to 0 .. maxStyle (bold 1, italic 2, underline 4)
    bool pdfBoxOutset = false;   // rectangles on a PDF page reach 2 units further right and down
    // The preview shows the fonts at the size they print (PrinterFontDelta included), so that
    // it shows the printed pages.
    bool printSizesOnScreen = false;
};
MmDrawingRules PrintoutDrawingRules();
MmDrawingRules GridReportDrawingRules();

// Round of the millimetre geometry: halves to the even neighbour.
int RoundHalfEven(double x);

class MmPageDrawing {
public:
    explicit MmPageDrawing(MmDrawingRules rules = PrintoutDrawingRules());
    ~MmPageDrawing();
    MmPageDrawing(const MmPageDrawing&) = delete;
    MmPageDrawing& operator=(const MmPageDrawing&) = delete;

    const MmDrawingRules& rules() const { return rules_; }

    // --- Page set-up (copied in by the printout before each pass) -------------------------------
    int DrawDevice = MmScreen;
    int LeftMargin = 6, RightMargin = 6, TopMargin = 10, BottomMargin = 10;  // mm
    int Copies = 1;
    int LineColour = 32768;  // 0x00BBGGRR
    int TextColour = 0;
    double LineSpacing = 1.1;
    int BlockSpacing = 2;  // mm
    int FontSize = 9;      // points
    int Orientation = 0;   // 1 landscape
    // Points added to every font size on the printer and the PDF page (on the bitmap too when
    // the rules show the print sizes on the screen).
    int PrinterFontDelta = 1;
    // The screen width the preview page is sized from (ScreenWidthCapped when 0) and the
    // preview zoom 0 to 10 (the page grows by a tenth per step).
    int ScreenWidth = 0;
    int Zoom = 0;
    // Page of a drawing pass on the screen code that is painted (the others are only laid out).
    int TargetPage = 1;

    // --- Derived and running state ---------------------------------------------------------
    int PageWidthMm = 210, PageHeightMm = 297;
    int PagePixelWidth = 1, PagePixelHeight = 1;
    double PixelsPerMmX = 1, PixelsPerMmY = 1;
    int UsableWidth = 0, UsableHeight = 0;  // mm
    double CurrentY = 0;                    // mm below the top margin
    // Added to every y: stays 0, each preview page being a bitmap of its own.
    int PageOffsetMm = 0;
    int PageNumber = 1;
    // The font in effect, so that unchanged values are not set again.
    QString FontName;
    int FontColour = 0, FontStyle = 0, CurrentFontSize = 0;

    // --- Surfaces ---------------------------------------------------------------------------
    // Draws and measures on this surface for every drawing code instead of the device's own
    // (a recording surface in tests); null puts the device's own back.
    void SetSurfaceOverride(PageSurface* surface) { override_ = surface; }
    // The page bitmap of the screen code (valid after CreateDrawBitmap).
    const QImage& PageImage() const;
    // Pages counted by the last counting pass of the preview (for CreateDrawBitmap's caller).
    int PreviewPages = 0;

    // --- Operations -------------------------------------------------------------------------
    // Page size in mm from Orientation; pixel size of one page for the device code.
    void SetupDrawPage();
    // Start of a pass: scales, forgotten font, CurrentY 0, usable size, pen LineColour, solid.
    void BeginDrawing();
    // The screen page bitmap: one page, Round(PagePixelWidth x 1.02) x Round(PagePixelHeight x
    // 1.02), white. "Anteprima su video" in the error box when called with the printer code.
    // pages is the number of pages the preview will show.
    void CreateDrawBitmap(int pages);
    // Starts a new page on the device in hand: a new printer or PDF page; on the screen a new
    // white page when the target page begins. Counting codes change nothing.
    void BeginDevicePage();
    // At the start of a screen pass: a white page bitmap whatever page is the target.
    void BeginTargetBitmap();
    // Set by the printout when a number failed to read while drawing; reported after the pass.
    bool BadNumber = false;

    int MmToPixelsX(double length) const;
    int MmToDeviceX(double x) const;
    int MmToDeviceY(double y) const;

    void DrawRectMm(double x1, double y1, double x2, double y2);
    void DrawShadowBoxMm(double x1, double y1, double x2, double y2);
    void DrawPixelLine(int x1, int y1, int x2, int y2);
    void DrawLineMm(double x1, double y1, double x2, double y2);
    void EraseLineMm(double x1, double y1, double x2, double y2);

    // The layout is measured at one resolution whatever the device: the preview, the printer
    // and the PDF page then break their pages at the same rows and give their columns the
    // same widths (a font rounded to whole pixels or dots is a little taller or wider on one
    // device than on another).
    static constexpr double LayoutPixelsPerMm = 96 / 25.4;
    // The height of a line of the current font in mm, as the layout measures it.
    double TextHeightMm(const QString& text);
    // The width of a text in the current font in layout pixels (LayoutPixelsPerMm).
    int LayoutTextWidth(const QString& text);
    // The width of a text in the current font on the device in hand (its pixels or dots).
    int TextWidthPixels(const QString& text);

    void SetDrawFontName(const QString& name);
    void SetDrawFontSize(int size);
    void SetDrawFontColor(int colour);
    void SetDrawFontStyle(int style);
    int GetBoxTextWidth(const QString& text);
    int GetBoxTextHeight(const QString& text);
    // The boxed text: y is its centre line, x and width its box (mm). Alignment: 0 left,
    // 1 right, any other centred. A negative style or colour, a size of 0 or less and an empty
    // name keep what is in effect.
    void DrawTextBoxMm(const QString& text, int alignment, const QString& fontName, double x, double y,
                       double width, int style, int size, int colour);

    void SetDrawPenColor(int colour);
    void SetDrawPenSolid(bool solid);
    int GetDrawPenColor() const { return penColour_; }

    // Whether the code in hand draws (1, 6, 8), and whether it draws on the page in hand.
    bool DrawingCode() const;
    bool DrawsNow() const;

private:
    bool onPrinterCanvas() const { return DrawDevice == MmPrinter || DrawDevice == MmPrinterCount; }
    bool onPdfCanvas() const { return DrawDevice == MmPdf || DrawDevice == MmPdfCount; }
    PageSurface* drawSurface();
    PageSurface& measureSurface();
    PageSurface& layoutSurface();
    int fontPointsOnCanvas() const;
    double unitsPerPoint();
    void pushFont();
    void pushPen(int colour);

    MmDrawingRules rules_;
    PageSurface* override_ = nullptr;
    std::unique_ptr<PageBitmapSurface> bitmap_;
    std::unique_ptr<PainterSurface> measure_;
    std::unique_ptr<PainterSurface> layout_;
    double measureUnitsPerPoint_ = 0;
    int fontPoints_ = 9;  // the canvas font size, before the printer's delta
    bool penSolid_ = true;
    int penColour_ = 0;
};

// Pages in millimetres drawn by a printout: the page header and the body, laid out by the
// same code on every pass. The pass protocol runs it.
class MmPrintout {
public:
    virtual ~MmPrintout() = default;
    // Copies the print settings into the drawing layer for the device code in hand (screen
    // font size for the screen codes, printer size otherwise). False when they do not read
    // (the printout has shown why).
    virtual bool CopySettings(MmPageDrawing& d) = 0;
    // The canvas font of the pass (name and size in points).
    virtual QString CanvasFontName() const { return QStringLiteral("Arial"); }
    virtual void DrawPageHeader(MmPageDrawing& d) = 0;
    // The body: every line advance goes through AdvanceMmY.
    virtual void DrawBody(MmPageDrawing& d) = 0;
    // Whether the screen page frame is drawn on each page.
    virtual bool ScreenFrame() const { return true; }
};

// The screen page frame: a mid-grey frame with a shadow, around the whole sheet.
void DrawMmScreenFrame(MmPageDrawing& d);
// Line advance: when y is below UsableHeight it becomes CurrentY; else a new page begins
// (PageNumber + 1, CurrentY 0, the device's new page, the frame on the screen) and the page
// header is laid out again, on every code.
void AdvanceMmY(MmPageDrawing& d, MmPrintout& printout, double y);
// One pass of the printout with the device code: settings, page set-up, pass start, frame,
// header, body. A failure shows "Errore durante la stampa" and gives false. A bad number met
// while drawing is reported at the end.
bool RunMmPass(MmPageDrawing& d, MmPrintout& printout, int code);
// The preview's counting pass: the page count (at least 1), also left in PreviewPages, and
// the page bitmap created for it.
int CountMmPreviewPages(MmPageDrawing& d, MmPrintout& printout);
// One preview page drawn on its bitmap (pages from 1); a null image when the pass failed.
QImage RenderMmPreviewPage(MmPageDrawing& d, MmPrintout& printout, int page);

}  // namespace quib
