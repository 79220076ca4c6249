/*
 * Turns lengths in millimetres into device pixels and draws boxes, lines and texts on the preview
 * bitmap, the printer, a PDF page or a substitute surface, or on none while pages are counted. A
 * pass starts in RunMmPass, which sizes the page, begins it and hands control to the printout's
 * callbacks; AdvanceMmY breaks pages on the way. Counting and drawing run the same callbacks: the
 * device code and the current page decide whether drawSurface returns a surface or null. Font and
 * pen live in the drawing object and are pushed to the surfaces when they change and when a page
 * begins.
 */
#include "printing/mm_drawing.h"

#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "core/text.h"
#include "printing/output_device.h"
#include "printing/pdf_document.h"
#include "printing/printer_page.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace quib {

namespace {

// A surface that only measures: fonts at a given resolution, nothing drawn.
class MeasureSurface : public PainterSurface {
public:
    explicit MeasureSurface(double unitsPerPoint) : unitsPerPoint_(unitsPerPoint) {}
    QSize pageSize() const override { return QSize(1, 1); }
    double unitsPerPoint() const override { return unitsPerPoint_; }
    void beginPage() override {}
    int pageCount() const override { return 0; }

private:
    double unitsPerPoint_;
};

// The layout's measure: points at 96 dots per inch.
constexpr double LayoutUnitsPerPoint = 96.0 / 72.0;

// A4 in PDF points.
constexpr int A4WidthPoints = 595;
constexpr int A4HeightPoints = 842;

// Blank means empty or made only of characters up to code 32, spaces and control characters. A
// no-break space (160) counts as text.
bool IsBlankText(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 33) return false;
    return true;
}

}  // namespace

MmDrawingRules PrintoutDrawingRules() { return MmDrawingRules(); }

MmDrawingRules GridReportDrawingRules() {
    MmDrawingRules rules;
    rules.shrinkFactor = 0.5;
    rules.shrinkFloor = 3;
    rules.measureText = QStringLiteral("QWjgp");
    // Stands in for an empty text when a height is measured, so an empty row still has a line's
    // height.
    rules.maxStyle = 7;
    rules.pdfBoxOutset = true;
    rules.printSizesOnScreen = true;
    return rules;
}

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
// Infinities and NaN give 0, and the limits of two thousand million keep the cast to int within
// range.
int RoundHalfEven(double x) {
    if (!std::isfinite(x)) return 0;
    const double r = std::nearbyint(x);
    if (r > 2.0e9) return 2000000000;
    if (r < -2.0e9) return -2000000000;
    return int(r);
}

MmPageDrawing::MmPageDrawing(MmDrawingRules rules) : rules_(std::move(rules)) {}

MmPageDrawing::~MmPageDrawing() {
    if (bitmap_) bitmap_->release();
}

const QImage& MmPageDrawing::PageImage() const {
    // Lets the method return a reference when there is no bitmap; callers recognise that case by
    // the null image.
    static const QImage none;
    return bitmap_ ? bitmap_->image() : none;
}

// --- Page set-up -----------------------------------------------------------------------------

void MmPageDrawing::SetupDrawPage() {
    if (Orientation == 1) {
        PageWidthMm = 297;
        PageHeightMm = 210;
    } else {
        PageWidthMm = 210;
        PageHeightMm = 297;
    }
    const bool landscape = Orientation == 1;
    if (onPrinterCanvas()) {
        QSize dots = CurrentPrinterSurface ? CurrentPrinterSurface->pageSize() : CurrentPrinterPage().dots;
        // The printer is turned to the report's orientation before it prints; a count made
        // before that measures the page the print will have.
        if ((dots.width() > dots.height()) != landscape) dots.transpose();
        PagePixelWidth = dots.width();
        PagePixelHeight = dots.height();
    } else if (onPdfCanvas()) {
        // Corrects the shared setting itself, so the page size here and the font scale in
        // unitsPerPoint start from the same factor. At 1.332 a portrait A4 of 595 by 842 points
        // becomes 793 by 1122 pixels.
        if (Settings.PdfScaleFactor < 0.01 || !std::isfinite(Settings.PdfScaleFactor)) Settings.PdfScaleFactor = 1.332;
        QSize points = CurrentPrintPdf ? CurrentPrintPdf->pageSizePoints() : QSize(A4WidthPoints, A4HeightPoints);
        if ((points.width() > points.height()) != landscape) points.transpose();
        PagePixelWidth = RoundHalfEven(points.width() * Settings.PdfScaleFactor);
        PagePixelHeight = RoundHalfEven(points.height() * Settings.PdfScaleFactor);
    } else {
        const int screen = ScreenWidth > 0 ? ScreenWidth : ScreenWidthCapped();
        const int zoom = std::clamp(Zoom, 0, 10);
        // Screens wider than 1024 give no larger sheet; each zoom step adds a tenth. A 1920 pixel
        // screen gives 942 pixels at zoom 0 and 1413 at zoom 5; the height follows the sheet's
        // proportions, 1332 for 942 in portrait.
        PagePixelWidth = RoundHalfEven(std::min(screen, 1024) * 0.92 * (1 + zoom / 10.0));
        PagePixelHeight = RoundHalfEven(double(PagePixelWidth) * PageHeightMm / PageWidthMm);
        if (PagePixelHeight == 0) PagePixelHeight = PagePixelWidth;
    }
    PagePixelWidth = std::max(1, PagePixelWidth);
    PagePixelHeight = std::max(1, PagePixelHeight);
}

// Needs the pixel sizes from SetupDrawPage and the margins already in place, since scales and
// usable area derive from them.
void MmPageDrawing::BeginDrawing() {
    PixelsPerMmX = double(PagePixelWidth) / PageWidthMm;
    PixelsPerMmY = double(PagePixelHeight) / PageHeightMm;
    FontName.clear();
    FontColour = 0;
    FontStyle = 0;
    // With 0 here, the first text box that asks for a size always sets it. The points last set
    // stay in fontPoints_ until then.
    CurrentFontSize = 0;
    CurrentY = 0;
    // One millimetre is held back across and ten down. Portrait A4 with margins of 7 left, right
    // and top and 9 at the bottom leaves 195 by 271 mm.
    UsableWidth = PageWidthMm - LeftMargin - RightMargin - 1;
    UsableHeight = PageHeightMm - TopMargin - BottomMargin - 10;
    SetDrawPenColor(LineColour);
    SetDrawPenSolid(true);
}

void MmPageDrawing::CreateDrawBitmap(int pages) {
    if (DrawDevice == MmPrinter) ErrorBox(QStringLiteral("Anteprima su video"));
    // The device code is swapped for a counting one only while the page is measured, so that
    // SetupDrawPage sizes a screen page, and is then put back.
    const int device = DrawDevice;
    if (DrawDevice != MmScreen && DrawDevice != MmScreenCount) DrawDevice = MmScreenCount;
    SetupDrawPage();
    DrawDevice = device;
    PreviewPages = std::max(1, pages);
    if (bitmap_) bitmap_->release();  // the bitmap of an earlier preview goes first
    bitmap_ = std::make_unique<PageBitmapSurface>();
    // The bitmap is 2% larger than the sheet each way, 961 pixels for 942, which leaves room for
    // the frame's shadow: it reaches 5 pixels beyond the sheet's right edge. The second argument
    // is the resolution in pixels per inch.
    bitmap_->setPageFormat(QSize(RoundHalfEven(PagePixelWidth * 1.02), RoundHalfEven(PagePixelHeight * 1.02)),
                           PagePixelWidth / (PageWidthMm / 25.4));
    bitmap_->beginPage();
}

void MmPageDrawing::BeginDevicePage() {
    // A substitute surface takes the place of every drawing device, and it too begins a page only
    // when that page is to be drawn.
    if (override_ && DrawingCode()) {
        if (DrawsNow()) override_->beginPage();
        return;
    }
    switch (DrawDevice) {
    case MmScreen:
        // One bitmap serves the whole preview, so pages other than the target must not begin on
        // it, or they would replace the picture wanted.
        if (bitmap_ && PageNumber == TargetPage) bitmap_->beginPage();
        break;
    case MmPrinter:
        if (CurrentPrinterSurface) CurrentPrinterSurface->beginPage();
        break;
    case MmPdf:
        if (CurrentPrintPdf) {
            CurrentPrintPdf->setPageLayout(QPageSize(QPageSize::A4),
                                           Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
            CurrentPrintPdf->surface().beginPage();
        }
        break;
    default: break;
    }
    // Pen changes made on preview pages that are not drawn reach no surface and are only
    // remembered. Pushing here brings the target page up to date before its first line.
    pushFont();
    pushPen(penColour_);
}

void MmPageDrawing::BeginTargetBitmap() {
    // A fresh page even when the target page is never reached: no stale picture is shown.
    if (bitmap_ && PageNumber != TargetPage) bitmap_->beginPage();
}

// --- Surfaces --------------------------------------------------------------------------------

bool MmPageDrawing::DrawingCode() const {
    return DrawDevice == MmScreen || DrawDevice == MmPrinter || DrawDevice == MmPdf;
}

// Counting codes never draw; a screen pass draws only the target page, though it lays out the
// others to reach it.
bool MmPageDrawing::DrawsNow() const {
    if (!DrawingCode()) return false;
    return DrawDevice != MmScreen || PageNumber == TargetPage;
}

PageSurface* MmPageDrawing::drawSurface() {
    if (!DrawsNow()) return nullptr;
    if (override_) return override_;
    switch (DrawDevice) {
    case MmScreen: return bitmap_.get();
    case MmPrinter: return CurrentPrinterSurface;
    case MmPdf: return CurrentPrintPdf ? &CurrentPrintPdf->surface() : nullptr;
    default: return nullptr;
    }
}

// Pixels per typographic point, the factor between font sizes and the canvas. A preview sheet 942
// pixels wide over 210 mm gives about 1.58, so a 10 point font is 16 pixels; a 600 dpi printer
// gives 8.33.
double MmPageDrawing::unitsPerPoint() {
    if (override_) return override_->unitsPerPoint();
    if (onPrinterCanvas())
        return CurrentPrinterSurface ? CurrentPrinterSurface->unitsPerPoint()
                                     : CurrentPrinterPage().resolution / 72.0;
    if (onPdfCanvas())
        return CurrentPrintPdf ? CurrentPrintPdf->unitsPerPoint()
                               : (Settings.PdfScaleFactor >= 0.01 ? Settings.PdfScaleFactor : 1.332);
    // The page bitmap is the sheet drawn PagePixelWidth pixels wide: a point on it is a point
    // of the sheet, whatever the screen and the zoom, and the preview shows the printed page.
    return double(PagePixelWidth) / PageWidthMm * 25.4 / 72.0;
}

PageSurface& MmPageDrawing::measureSurface() {
    if (override_) return *override_;
    // A drawing code measures on the surface it draws on, when there is one: the same metrics.
    switch (DrawDevice) {
    case MmPrinter:
        if (CurrentPrinterSurface) return *CurrentPrinterSurface;
        break;
    case MmPdf:
        if (CurrentPrintPdf) return CurrentPrintPdf->surface();
        break;
    default: break;
    }
    const double upp = unitsPerPoint();
    // The measuring surface is rebuilt when the scale changes, for instance with the zoom. It must
    // be stored before pushFont, which hands the current font only to surfaces that exist.
    if (!measure_ || measureUnitsPerPoint_ != upp) {
        measure_ = std::make_unique<MeasureSurface>(upp);
        measureUnitsPerPoint_ = upp;
        pushFont();
    }
    return *measure_;
}

// Measures at a fixed 96 dots per inch, so heights used to place rows do not shift with the zoom
// or the printer's resolution.
PageSurface& MmPageDrawing::layoutSurface() {
    if (!layout_) {
        layout_ = std::make_unique<MeasureSurface>(LayoutUnitsPerPoint);
        pushFont();
    }
    return *layout_;
}

// Codes above 5 get the font delta; lower ones get it only when the rules ask for print sizes on
// screen. 7 points with a delta of 2 become 9, and the result never drops below 1.
int MmPageDrawing::fontPointsOnCanvas() const {
    const bool printSize = DrawDevice > 5 || rules_.printSizesOnScreen;
    return std::max(1, fontPoints_ + (printSize ? PrinterFontDelta : 0));
}

// Sends one font to the measuring and the drawing surfaces together; if one were left out, widths
// would be measured in a different font from the one drawn. Only the layout surface gets its own
// pixel size: 7 points are 9 pixels there, but 11 on a 942 pixel sheet.
void MmPageDrawing::pushFont() {
    const int points = fontPointsOnCanvas();
    SurfaceFont font;
    font.family = FontName.isEmpty() ? QStringLiteral("Arial") : FontName;
    font.pixelSize = std::max(1, RoundHalfEven(points * unitsPerPoint()));
    font.bold = (FontStyle & 1) != 0;
    font.italic = (FontStyle & 2) != 0;
    font.underline = (FontStyle & 4) != 0;
    font.colour = WindowsColour(FontColour);
    if (measure_) measure_->setFont(font);
    // The bitmap gets the font even on pages that are not drawn, unlike the pen.
    if (layout_) {
        SurfaceFont measured = font;
        measured.pixelSize = std::max(1, RoundHalfEven(points * LayoutUnitsPerPoint));
        layout_->setFont(measured);
    }
    if (override_) override_->setFont(font);
    if (PageSurface* s = drawSurface(); s && s != override_) s->setFont(font);
    if (DrawDevice == MmScreen && bitmap_) bitmap_->setFont(font);
    if (DrawDevice == MmPrinter && CurrentPrinterSurface) CurrentPrinterSurface->setFont(font);
    if (DrawDevice == MmPdf && CurrentPrintPdf) CurrentPrintPdf->surface().setFont(font);
}

void MmPageDrawing::pushPen(int colour) {
    if (PageSurface* s = drawSurface()) {
        s->setPen(1, WindowsColour(colour));
        s->setPenDotted(!penSolid_);
    }
}

// --- Geometry --------------------------------------------------------------------------------

int MmPageDrawing::MmToPixelsX(double length) const { return RoundHalfEven(length * PixelsPerMmX); }
// Coordinates count from the margin, not the sheet's edge: with a left margin of 7 and 942 pixels
// over 210 mm, x = 10 falls on pixel 76. Negative values reach into the margin, as the screen
// frame does.
int MmPageDrawing::MmToDeviceX(double x) const { return RoundHalfEven((LeftMargin + x) * PixelsPerMmX); }
int MmPageDrawing::MmToDeviceY(double y) const {
    return RoundHalfEven((TopMargin + y + PageOffsetMm) * PixelsPerMmY);
}

void MmPageDrawing::DrawRectMm(double x1, double y1, double x2, double y2) {
    PageSurface* s = drawSurface();
    if (!s) return;
    int right = MmToDeviceX(x2), bottom = MmToDeviceY(y2);
    if (rules_.pdfBoxOutset && DrawDevice == MmPdf) right += 2, bottom += 2;
    s->drawBox(MmToDeviceX(x1), MmToDeviceY(y1), right, bottom);
}

// The shadow, six lines stepping outwards below and to the right, appears on screen only. The pen
// is left black afterwards, so a caller that needs its colour must restore it.
void MmPageDrawing::DrawShadowBoxMm(double x1, double y1, double x2, double y2) {
    PageSurface* s = drawSurface();
    if (!s) return;
    DrawRectMm(x1, y1, x2, y2);
    if (DrawDevice != MmScreen) return;
    const int X1 = MmToDeviceX(x1), Y1 = MmToDeviceY(y1), X2 = MmToDeviceX(x2), Y2 = MmToDeviceY(y2);
    SetDrawPenColor(0);
    for (int i = 0; i <= 5; ++i) {
        s->drawLine(X1 + 6, Y2 + i, X2 + i, Y2 + i);
        s->drawLine(X2 + i, Y2 + i, X2 + i, Y1 + 6);
    }
}

void MmPageDrawing::DrawPixelLine(int x1, int y1, int x2, int y2) {
    if (DrawDevice != MmScreen) return;
    if (PageSurface* s = drawSurface()) s->drawLine(x1, y1, x2, y2);
}

void MmPageDrawing::DrawLineMm(double x1, double y1, double x2, double y2) {
    if (PageSurface* s = drawSurface()) s->drawLine(MmToDeviceX(x1), MmToDeviceY(y1), MmToDeviceX(x2), MmToDeviceY(y2));
}

void MmPageDrawing::EraseLineMm(double x1, double y1, double x2, double y2) {
    PageSurface* s = drawSurface();
    if (!s) return;
    const int kept = penColour_;
    SetDrawPenColor(0xFFFFFF);
    // Stops one pixel short at both ends of a vertical line, so that horizontal rules meeting it
    // there are kept.
    s->drawLine(MmToDeviceX(x1), MmToDeviceY(y1) + 1, MmToDeviceX(x2), MmToDeviceY(y2) - 1);
    SetDrawPenColor(kept);
}

// --- Fonts and texts -------------------------------------------------------------------------

double MmPageDrawing::TextHeightMm(const QString& text) {
    const QString measured = text.isEmpty() ? rules_.measureText : text;
    return layoutSurface().textHeight(measured) / LayoutPixelsPerMm;
}

int MmPageDrawing::LayoutTextWidth(const QString& text) { return layoutSurface().textWidth(text); }

int MmPageDrawing::TextWidthPixels(const QString& text) { return measureSurface().textWidth(text); }

void MmPageDrawing::SetDrawFontName(const QString& name) {
    FontName = name;
    pushFont();
}

void MmPageDrawing::SetDrawFontSize(int size) {
    CurrentFontSize = size;
    fontPoints_ = size;
    pushFont();
}

void MmPageDrawing::SetDrawFontColor(int colour) {
    FontColour = std::max(0, colour);
    pushFont();
}

void MmPageDrawing::SetDrawFontStyle(int style) {
    FontStyle = std::clamp(style, 0, rules_.maxStyle);
    pushFont();
}

int MmPageDrawing::GetBoxTextWidth(const QString& text) {
    return DrawingCode() ? measureSurface().textWidth(text) : 0;
}

// Like the width, 0 in a counting pass; layout that must agree between counting and drawing uses
// TextHeightMm instead.
int MmPageDrawing::GetBoxTextHeight(const QString& text) {
    return DrawingCode() ? measureSurface().textHeight(text) : 0;
}

// Here y is the vertical centre of the text, not its top. A negative style or colour, a size of 0
// or an empty font name keeps the current value; whatever is set stays set for later boxes.
void MmPageDrawing::DrawTextBoxMm(const QString& text, int alignment, const QString& fontName, double x, double y,
                                  double width, int style, int size, int colour) {
    // Counting passes, and pages of the preview other than the one drawn, lay nothing out here.
    if (!DrawsNow() || IsBlankText(text) || width < 1 || y < 1) return;
    if (style >= 0 && std::clamp(style, 0, rules_.maxStyle) != FontStyle) SetDrawFontStyle(style);
    if (size > 0 && size != CurrentFontSize) SetDrawFontSize(size);
    if (colour >= 0 && colour != FontColour) SetDrawFontColor(colour);
    if (!fontName.isEmpty() && fontName != FontName) SetDrawFontName(fontName);

    const int left = MmToDeviceX(x);
    const int centre = MmToDeviceY(y);
    const int w = RoundHalfEven(width * PixelsPerMmX);
    const int right = left + w;
    int tw = GetBoxTextWidth(text);

    // Steps down a point at a time until the text fits or the floor is reached. With a factor of
    // 0.5 and a floor of 3, size 8 tries 7, 6, 5 and 4. The reduced size remains in
    // CurrentFontSize, so the next box asking for 8 sees a difference and restores it.
    if (Settings.AutoShrinkFonts && w < tw && size > 0) {
        const int scaled = RoundHalfEven(size * rules_.shrinkFactor);
        const int floor = (size <= rules_.shrinkFloor || scaled <= rules_.shrinkFloor) ? rules_.shrinkFloor : scaled;
        int s = size;
        do {
            --s;
            SetDrawFontSize(s);
            tw = GetBoxTextWidth(text);
        } while (tw > w && s > floor);
    }

    const int th = GetBoxTextHeight(text);
    const int top = centre - th / 2;
    const int bottom = top + th;
    int start;
    // Alignment 0 is left, 1 right, any other centred. In a box of 100 pixels a text of 80 starts
    // at 17 when right aligned, keeping 3 pixels from the edge, and at 10 when centred. A text
    // that fills or exceeds the box starts at its left edge.
    if (tw < w && alignment != 0) {
        start = alignment == 1 ? right - tw - std::min(3, w - tw) : left + (w - tw) / 2;
    } else {
        start = w > tw ? left + std::min(2, w - tw) : left;
    }
    // QRect built from two points includes both corners, hence the 1 taken off right and bottom.
    if (PageSurface* s = drawSurface()) s->drawText(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), start, top, text);
}

void MmPageDrawing::SetDrawPenColor(int colour) {
    penColour_ = std::max(0, colour);
    pushPen(penColour_);
}

void MmPageDrawing::SetDrawPenSolid(bool solid) {
    penSolid_ = solid;
    pushPen(penColour_);
}

// --- Pass protocol ---------------------------------------------------------------------------

void DrawMmScreenFrame(MmPageDrawing& d) {
    if (d.DrawDevice != MmScreen) return;
    const int pen = d.GetDrawPenColor();
    d.SetDrawPenColor(0x808080);
    // Subtracting the margins cancels the offset added by the conversion: the box starts 1 mm
    // inside the sheet, and its right side falls on the sheet's full width.
    d.DrawShadowBoxMm(1 - d.LeftMargin, 1 - d.TopMargin, d.UsableWidth + d.RightMargin + 1,
                      d.UsableHeight + d.BottomMargin + 1);
    d.SetDrawPenColor(pen);
}

// A y equal to the usable height still fits. Beyond it the requested y is dropped and the new page
// starts at 0, where the header callback takes over.
void AdvanceMmY(MmPageDrawing& d, MmPrintout& printout, double y) {
    if (y <= d.UsableHeight) {
        d.CurrentY = y;
        return;
    }
    // The number must rise before the page begins, because it is compared with the target page
    // there. It rises in counting passes too, which is how the total is found.
    ++d.PageNumber;
    d.CurrentY = 0;
    d.BeginDevicePage();
    if (d.DrawDevice == MmScreen && printout.ScreenFrame()) DrawMmScreenFrame(d);
    printout.DrawPageHeader(d);
}

// Returns false without a message when CopySettings refuses, and after an error box when a
// standard exception ends the pass. PageNumber then holds the last page begun.
bool RunMmPass(MmPageDrawing& d, MmPrintout& printout, int code) {
    d.DrawDevice = code;
    d.PageNumber = 1;
    d.PageOffsetMm = 0;
    d.BadNumber = false;
    if (!printout.CopySettings(d)) return false;
    bool ok = true;
    try {
        // Must follow CopySettings, which may change orientation or zoom, and precede the fonts,
        // whose pixel size on screen depends on the page width.
        d.SetupDrawPage();
        if (code == MmPrinter && !CurrentPrinterSurface) throw std::runtime_error("no printer");
        if (code == MmPdf && !CurrentPrintPdf) throw std::runtime_error("no PDF");
        d.BeginDevicePage();
        if (code == MmScreen) d.BeginTargetBitmap();
        d.SetDrawFontName(printout.CanvasFontName());
        d.SetDrawFontSize(d.FontSize);
        d.BeginDrawing();
        if (code == MmScreen && printout.ScreenFrame()) DrawMmScreenFrame(d);
        printout.DrawPageHeader(d);
        printout.DrawBody(d);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) ErrorBox(QStringLiteral("Errore durante la stampa"));
    ReportBadNumber(d.BadNumber, QString());
    return ok;
}

int CountMmPreviewPages(MmPageDrawing& d, MmPrintout& printout) {
    d.DrawDevice = MmScreenCount;
    d.CreateDrawBitmap(1);
    const int pages = RunMmPass(d, printout, MmScreenCount) ? std::max(1, d.PageNumber) : 1;
    // Made again because the pass may have changed the settings that size the page. A failed count
    // still gives a preview of one page.
    d.CreateDrawBitmap(pages);
    return pages;
}

// Runs the whole report for each page asked for, drawing only that one. A failed pass returns a
// null image.
QImage RenderMmPreviewPage(MmPageDrawing& d, MmPrintout& printout, int page) {
    if (d.PageImage().isNull()) d.CreateDrawBitmap(std::max(1, d.PreviewPages));
    d.TargetPage = std::max(1, page);
    QImage image;
    // A deep copy, since the next page is drawn on the same bitmap.
    if (RunMmPass(d, printout, MmScreen)) image = d.PageImage().copy();
    d.DrawDevice = MmScreenCount;  // a later preview does not meet the printer code
    return image;
}

}  // namespace quib
