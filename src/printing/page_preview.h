#pragma once
// What the page preview window shows, and what it does with a page, without the window:
// page sources drawn one page at a time on demand, the model coordinates of a clicked point,
// and page images saved as bitmap files.
//
// A caller that drew one picture (a cover, a form model) puts it in PreviewBitmap and calls
// ShowPagePreview; a caller with pages (a millimetre drawing, a grid report) gives the window
// a page source, which draws only the page in view: a page at a high resolution is tens of
// megabytes as a bitmap, so no source keeps more than the page asked for.
#include "printing/page_surface.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <algorithm>
#include <functional>
#include <utility>

namespace quib {

// The pages a preview shows, numbered 1 to pageCount().
class PreviewPageSource {
public:
    virtual ~PreviewPageSource() = default;
    virtual int pageCount() const = 0;
    // Page n (1 to pageCount()) as a picture, drawn when asked; a null image when it can't be.
    virtual QImage pageImage(int n) = 0;
};

// The format of a page bitmap: its size in pixels and its resolution.
struct PreviewPageFormat {
    QSize size{1, 1};
    double dotsPerInch = 96;
};

// A source that draws its pages through the page surfaces: page n is drawn on a fresh white
// page bitmap of its format, so the same drawing code serves the preview, the printer and PDF.
class SurfacePageSource : public PreviewPageSource {
public:
    virtual PreviewPageFormat pageFormat(int n) const = 0;
    // Draws page n on the surface, which has begun a white page of pageFormat(n).
    virtual void drawPage(int n, PageSurface& surface) = 0;
    QImage pageImage(int n) final;
};

// Pages drawn by a function of the page number, for drawings that count their pages first
// (the grid report, the millimetre prints).
class FunctionPageSource : public PreviewPageSource {
public:
    FunctionPageSource(int pages, std::function<QImage(int)> render) : pages_(pages), render_(std::move(render)) {}
    int pageCount() const override { return render_ ? std::max(pages_, 0) : 0; }
    QImage pageImage(int n) override { return n >= 1 && n <= pageCount() ? render_(n) : QImage(); }

private:
    int pages_;
    std::function<QImage(int)> render_;
};

// One picture as a one-page source.
class ImagePageSource : public PreviewPageSource {
public:
    explicit ImagePageSource(QImage image) : image_(std::move(image)) {}
    int pageCount() const override { return image_.isNull() ? 0 : 1; }
    QImage pageImage(int n) override { return n == 1 ? image_ : QImage(); }

private:
    QImage image_;
};

// The shared page bitmap that callers draw a single picture into before they show the simple
// preview; null when there is none (the preview is then not shown).
extern QImage PreviewBitmap;

// The model coordinates of the last point clicked in the simple preview.
extern int PreviewPointX;
extern int PreviewPointY;
// Set when the user chose "Modifica Modulo"; cleared at every showing.
extern bool ModifyModelChosen;
// The image file saved last by the simple preview (kept while the program runs).
extern QString LastPreviewImageName;

// How a pixel of the picture maps to the caller's model: device pixels per model unit and the
// model's offsets, and the border around the drawing.
struct PreviewPointMapping {
    double xScale = 1;
    double yScale = 1;
    double xOffset = 1;
    double yOffset = 1;
    double border = 0;
    // The border as given by a caller: above 1 it counts as b - 2.
    static double borderOf(double given) { return given > 1 ? given - 2 : given; }
};

// The model point of pixel (x, y): round(x / xScale - xOffset - border), the same for y; a
// zero scale gives 0 for the quotient.
QPoint MapPreviewPoint(const PreviewPointMapping& mapping, int x, int y);
// The hint of the picture after a click: "x,y".
QString PreviewPointHint(QPoint point);
// "Le coordinate del punto sono: x = ..     y = ..".
QString PreviewPointMessage(QPoint point);

// Pixel formats of a saved page image.
enum PageImageKind {
    PageImageMono = 1,     // one bit
    PageImageColour8 = 2,  // eight bits, with a palette
    PageImageColour16 = 3, // sixteen bits (5-5-5)
    PageImageAsShown = 4,  // the picture unchanged (any other kind too)
};

// The picture as a bitmap file of the kind's pixel format, named with the extension "bmp"
// whatever extension the name had, written whole or not at all (an old file of that name is
// replaced only by a complete new one). Returns the name written; empty after reporting a
// file that could not be written.
QString SavePageImage(const QImage& image, int kind, const QString& fileName);
// The bytes of a 16-bit bitmap file (5-5-5, bottom-up), which Qt's writer does not make.
QByteArray Bitmap16Bytes(const QImage& image);

}  // namespace quib
