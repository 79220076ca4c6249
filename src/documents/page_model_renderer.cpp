/*
 * Draws the page model in memory, LoadedPageModel, on a preview bitmap, a printer page or a PDF
 * page. RenderPageModel picks the device, loads the model and passes control to DrawPageModel,
 * which finds the surface, sets the scales and has ModelPainter draw pictures, then shapes, then
 * texts. These stages share ModelRender, LoadedPageModel and PreviewBitmap instead of passing them
 * on, so device and model must be in place before the scales are computed, and the scales before
 * any position is converted. A stand-alone PDF is drawn into a temporary file that takes the
 * target's name once the drawing has succeeded.
 */
#include "documents/page_model_renderer.h"
#include "documents/model_list.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"
#include "documents/page_model.h"
#include "printing/output_device.h"
#include "printing/page_preview.h"
#include "printing/pdf_document.h"
#include "printing/printer_page.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quib {

ModelRenderState ModelRender;
bool ModelFrameFlag = false;
bool ModelThickLines = false;
bool ModelPdfFailed = false;
std::function<bool()> PageModelDrawCheck;

namespace {

// Not owned. It wins over the device's own surface on the preview too: DrawPageModel then leaves
// the pixels of PreviewBitmap alone but still takes the preview scale from its width.
PageSurface* SurfaceOverride = nullptr;
// Set at the start of RenderPageModel and read when a picture fails, so a direct call of
// DrawPageModel works with the value of the last render.
bool ShowErrors = false;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double x) { return int(std::lround(x)); }

// The font last set on the device, in model terms (points before PrinterFontDelta).
struct ModelFont {
    QString name;
    int size = 0;
    int style = 0;
    int colour = 0;
};

// Holds references to the surface and the model, so both must outlive it. The font in font_
// carries over from one text to the next, which makes the drawing order part of the result.
class ModelPainter {
public:
    ModelPainter(PageSurface& surface, const PageModel& model) : s_(surface), m_(model) {}

    // The left space is added in millimetres before scaling, the origin in device units after it:
    // with a left space of 10, x 20, scale 4 and origin 3 the pixel is (10 + 20) * 4 + 3 = 123.
    int px(double x) const { return Round((m_.LeftSpace + x) * ModelRender.xScale) + ModelRender.origin; }
    int py(double y) const { return Round((m_.TopSpace + y) * ModelRender.yScale) + ModelRender.origin; }

    // Points shown on the page: on paper and in PDF the model's own delta is added.
    int deviceSize(int points) const {
        const int size = ModelRender.device == ModelDevice::Preview ? points : points + m_.PrinterFontDelta;
        // A point is 25.4 / 72 mm, so 10 points at 4 units per mm give 14.1, rounded to 14. The
        // two lower bounds keep the size at one point and one unit at least, even when a negative
        // delta outweighs the points.
        return std::max(1, Round(std::max(1, size) * 25.4 / 72.0 * ModelRender.yScale));
    }

    // Changes to font_ reach the surface only through here, so it must run before a text is
    // measured or drawn. Styles 1, 2, 3 and 4 are bold, italic, both and underline; any other
    // value is plain. An unchanged font is not set again.
    void applyFont() {
        SurfaceFont f;
        f.family = font_.name;
        f.pixelSize = deviceSize(font_.size);
        f.bold = font_.style == 1 || font_.style == 3;
        f.italic = font_.style == 2 || font_.style == 3;
        f.underline = font_.style == 4;
        f.colour = WindowsColour(std::max(0, font_.colour));
        if (!(s_.font() == f)) s_.setFont(f);
    }

    // Gives the first texts a font to fall back on when their own name is blank or their size is
    // 0.
    void startFont(int size) {
        font_ = ModelFont{QStringLiteral("Arial"), size, 0, 0};
        applyFont();
    }

    // Draws one line of text in a box that starts at x, is length mm wide and has y as its
    // vertical centre, not its top. A length or y below 1 means the placement is not used, and
    // such a text leaves font_ untouched.
    void boxText(QString text, Tallinea alignment, const QString& fontName, int colour, int size, int style, double length,
                 double y, double x) {
        text = TrimBlanks(text);
        if (ModelFrameFlag && text.isEmpty()) text = QStringLiteral("...");
        if (text.isEmpty() || length < 1 || y < 1) return;
        // A blank font name or a size of 0 keeps what the texts drawn before left in font_, while
        // style and colour are taken from the item every time.
        if (NotBlank(fontName)) font_.name = TrimBlanks(fontName);
        // A model built in memory (a tool's scaling) may hold a size past any page: drawn at
        // the largest the files take.
        if (size > 0) font_.size = std::min(size, MaxModelFontSize);
        font_.style = style;
        font_.colour = std::max(0, colour);
        applyFont();
        const int left = px(x);
        const int centre = py(y);
        const int w = Round(length * ModelRender.xScale);
        const int right = left + w;
        int width = s_.textWidth(text);
        // Shrinking stops at 5 points; a text still too wide at that size is drawn at 5 anyway.
        // The width must be measured again afterwards, because the alignment below depends on it.
        if (Settings.AutoShrinkFonts && width > w && font_.size > 5) {
            font_.size = largestFittingSize(text, w);
            applyFont();
            width = s_.textWidth(text);
        }
        const int height = s_.textHeight(text);
        const int top = centre - height / 2;
        const int spare = w - width;
        // With a box of 100 units and a text of 40, spare is 60: right alignment ends the text 3
        // units before the right edge, centring starts it at left + 30 and left alignment at left
        // + 2. A text that does not fit starts at the left edge whatever its alignment.
        int start = left;
        if (spare > 0) {
            if (alignment == Adx)
                start = right - width - std::min(3, spare);
            else if (alignment == Act)
                start = left + spare / 2;
            else
                start = left + std::min(2, spare);
        }
        // A QRect made from two points includes both corners, hence the two subtractions of 1: the
        // rectangle is exactly w by height.
        s_.drawText(QRect(QPoint(left, top), QPoint(right - 1, top + height - 1)), start, top, text);
        if (ModelFrameFlag) frame(left, top, right, top + height);
    }

    // The largest size from 5 up to one point below the current one at which the text fits
    // in w units, or 5 when none does: found by halving the interval, so a few trial fonts
    // are made, not one per point. The current size is known not to fit.
    int largestFittingSize(const QString& text, int w) {
        // From size 12 the interval is 5 to 11: 8 is tried first and, if it fits, 10, then 9 if 10
        // is too wide. The surface is left with the last size tried, not the one returned, so the
        // caller has to set the result and apply it.
        int fits = 5;
        int low = 5, high = font_.size - 1;
        while (low <= high) {
            font_.size = low + (high - low) / 2;
            applyFont();
            if (s_.probeWidth(text) <= w) {
                fits = font_.size;
                low = font_.size + 1;
            } else {
                high = font_.size - 1;
            }
        }
        return fits;
    }

    // Leaves the pen at 1 unit and black; shape() sets its own pen before drawing, so nothing
    // there depends on what was left.
    void frame(int x1, int y1, int x2, int y2) {
        s_.setPen(1, Qt::black);
        s_.drawBox(x1, y1, x2, y2);
    }

    // Draws one value at up to two placements, each with its own position, font and alignment. A
    // field with neither length above 0 is dropped here; a single unused placement is dropped by
    // boxText.
    void field(const RecParDoc2& f, const QString& value, const QString& caption, Tallinea defaultAlignment) {
        if (f.DisParamOk || !(f.Lung1 > 0 || f.Lung2 > 0)) return;
        for (int p = 1; p <= 2; ++p) {
            // The last two digits choose the alignment and 100 or more puts the caption before the
            // value: 103 is right-aligned with caption, 100 has the caption and the default
            // alignment.
            const int alln = p == 1 ? f.Alln1 : f.Alln2;
            Tallinea alignment = defaultAlignment;
            switch (alln % 100) {
            case 1: alignment = Asx; break;
            case 2: alignment = Act; break;
            case 3: alignment = Adx; break;
            default: break;
            }
            QString text = value;
            // A blank value takes its caption with it, so no label is printed without a value.
            if (alln >= 100 && NotBlank(caption))
                text = IsBlank(value) ? QString() : caption + QLatin1Char(' ') + value;
            // Prefix and suffix go outside the caption: caption "N.", value "12", prefix "Doc" and
            // suffix "/A" give "Doc N. 12 /A". An empty text gets neither and stays empty for
            // boxText to skip.
            if (!TrimBlanks(text).isEmpty()) {
                if (NotBlank(f.Prefisso)) text = f.Prefisso + QLatin1Char(' ') + text;
                if (NotBlank(f.Suffisso)) text = text + QLatin1Char(' ') + f.Suffisso;
            }
            if (p == 1)
                boxText(text, alignment, f.Cart1, f.Colr1, f.Size1, f.Styl1t, f.Lung1, f.y1, f.x1);
            else
                boxText(text, alignment, f.Cart2, f.Colr2, f.Size2, f.Styl2t, f.Lung2, f.y2, f.x2);
        }
    }

    void shape(const ModelShape& sh) {
        // x2 and y2 are end positions, not sizes; a shape with either of them at 0 or below counts
        // as not filled in.
        if (sh.Kind <= 0 || !(sh.x2 > 0) || !(sh.y2 > 0) || sh.LineWidth <= 0) return;
        const bool pdf = ModelRender.device == ModelDevice::Pdf;
        int width = std::max(1, sh.LineWidth);
        if (ModelThickLines && ModelRender.device == ModelDevice::Preview) width += 2;
        s_.setPen(width, WindowsColour(std::max(0, sh.LineColour)));
        int x1 = px(sh.x1), x2 = px(sh.x2), y1 = py(sh.y1), y2 = py(sh.y2);
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        const QRect box(QPoint(x1, y1), QPoint(x2, y2));
        // A quarter of the shorter side: a box of 100 by 40 units gets a radius of 10, or 5 in
        // PDF. The corners must already be in order, or the differences would be negative.
        int r = std::min(Round((x2 - x1) / 4.0), Round((y2 - y1) / 4.0));
        if (pdf) r /= 2;
        const QColor fill = WindowsColour(std::max(0, sh.FillColour));
        switch (sh.Kind) {
        case ShapeRectangle:
            if (pdf)
                s_.drawBox(x1, y1, x2 + 2, y2 + 2);
            else
                s_.drawBox(x1, y1, x2, y2);
            break;
        case ShapeLine: s_.drawLine(x1, y1, x2, y2); break;
        case ShapeRoundRect: s_.drawRoundedRect(box, r, QColor()); break;
        case ShapeEllipse: s_.drawEllipse(box); break;
        case ShapeFilledRect:
            // The fill goes first so that the outline drawn after it stays visible.
            s_.fillRect(box, fill);
            s_.drawBox(x1, y1, x2, y2);
            break;
        case ShapeFilledRoundRect: s_.drawRoundedRect(box, r, fill); break;
        default: break;
        }
    }

    // Draws a picture into the box from x1, y1 to x2, y2. A missing or unreadable picture is
    // skipped and the rest of the page still drawn, so it does not make the drawing fail.
    void picture(ModelPicture& pic) {
        if (!pic.Insert || IsBlank(pic.FileName)) return;
        const QString name = TrimBlanks(pic.FileName);
        const QString bare = BareFileName(ToSlashes(name));
        // Placeholder logos show on screen, never on paper.
        if (ModelRender.device != ModelDevice::Preview && UpperText(bare).contains(QStringLiteral("FACSIMILE"))) return;
        const QString path = PictureFile(name);
        if (!QFileInfo::exists(path)) {
            if (ShowErrors) ErrorBox(QStringLiteral("File immagine \"") + path + QStringLiteral("\" non trovato"));
            return;
        }
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
            if (ShowErrors) ErrorBox(QStringLiteral("File immagine \"") + path + QStringLiteral("\" non leggibile"));
            return;
        }
        // With neither end position given the picture is made 15 mm high. This is written into the
        // loaded model itself, which is why the parameter is not const; the ends derived below
        // stay local.
        if (pic.x2 < 1 && pic.y2 < 1) pic.y2 = pic.y1 + 15;
        double x1 = pic.x1, y1 = pic.y1, x2 = pic.x2, y2 = pic.y2;
        // The missing side follows from the proportions of the image: 400 by 200 pixels placed at
        // 10, 10 with y2 at 25 gives x2 = 10 + 400 * 15 / 200 = 40.
        if (x2 < 1) x2 = x1 + Round(image.width() * (y2 - y1) / image.height());
        if (y2 < 1) y2 = y1 + Round(image.height() * (x2 - x1) / image.width());
        double left = x1, top = y1, w = x2 - x1, h = y2 - y1;
        // Without a centring flag the picture is stretched to fill the box. With one it keeps its
        // proportions: an image of 300 by 100 in a box of 60 by 40 mm has sx 0.2 and sy 0.4, so it
        // becomes 60 by 20 mm and vertical centring moves it down by 10.
        if (pic.CentreH || pic.CentreV) {
            const double sx = (x2 - x1) / image.width();
            const double sy = (y2 - y1) / image.height();
            if (sy >= sx) {
                w = Round(x2 - x1);
                h = std::trunc(image.height() * sx);
            } else {
                w = std::trunc(image.width() * sy);
                h = Round(y2 - y1);
            }
            if (pic.CentreH) left += std::trunc(((x2 - x1) - w) / 2);
            if (pic.CentreV) top += std::trunc(((y2 - y1) - h) / 2);
        }
        // Both ends go through px and py, so the rounding agrees with other items at the same
        // position; the -1 is there because QRect includes its last row and column.
        const QRect target(QPoint(px(left), py(top)), QPoint(px(left + w) - 1, py(top + h) - 1));
        s_.drawPicture(target, image);
        // Outlines the box set in the model, which can be larger than the fitted picture.
        if (ModelFrameFlag) frame(px(x1), py(y1), px(x2), py(y2));
    }

    // A name with a folder is read as written ("\" read as "/"), else from the data folder; a
    // picture missing where a folder names it is looked for by its bare name in the data folder.
    static QString PictureFile(const QString& name) {
        const QString slashed = ToSlashes(name);
        if (!slashed.contains(QLatin1Char('/'))) return ResolveExistingPath(DataFilePath(slashed));
        const QString path = ResolveExistingPath(slashed);
        if (QFileInfo::exists(path)) return path;
        const QString local = ResolveExistingPath(DataFilePath(FileNameOf(slashed)));
        // When neither place has the picture the path as first written is returned, so the error
        // message names the folder the model asks for.
        return QFileInfo::exists(local) ? local : path;
    }

    // Later items cover earlier ones, so texts stay readable over shapes and pictures.
    void drawAll(PageModel& model) {
        for (ModelPicture& pic : model.Pictures) picture(pic);
        for (const ModelShape& sh : model.Shapes) shape(sh);
        s_.setPen(1, Qt::black);
        // The first field of every group is drawn before the second of any group. Swapping the
        // loops would change which font a field without its own font or size takes over.
        for (int i = 1; i <= ModelGroupSize; ++i)
            for (int g = 1; g <= ModelDataGroups; ++g) {
                // Group 2, field 5 has code 205, the same numbering that DefaultAlignment uses.
                const int code = g * 100 + i;
                field(*model.field(code), GetModelFieldValue(code, false), GetModelFieldValue(code, true),
                      DefaultAlignment(code));
            }
        for (int k = 0; k < ModelFixedCount; ++k)
            field(model.FixedFields[std::size_t(k)], WithHeaderLines(model.FixedTexts[std::size_t(k)]), QString(), Asx);
        for (int code = 601; code <= 608; ++code)
            field(*model.field(code), GetModelFieldValue(code, false), GetModelFieldValue(code, true), Asx);
    }

    // Used when the field's own alignment digits are not 1, 2 or 3. Fixed texts and header lines
    // do not come through here and default to the left.
    static Tallinea DefaultAlignment(int code) {
        switch (code) {
        case 205: case 222: case 223: case 224: case 401: case 403: case 405: case 406: case 407: case 415:
        case 416: return Adx;
        default: return Asx;
        }
    }

    // "[RigaInd1]" .. "[RigaInd8]" become the user's header lines.
    static QString WithHeaderLines(QString text) {
        // Placeholders count from 1 and the settings array from 0: "[RigaInd3]" takes element 2.
        // The text is a copy, so the model keeps its placeholders.
        for (int n = 1; n <= 8; ++n)
            text.replace(QStringLiteral("[RigaInd") + QString::number(n) + QLatin1Char(']'),
                         Settings.UserHeaderLines[std::size_t(n - 1)]);
        return text;
    }

private:
    PageSurface& s_;
    const PageModel& m_;
    ModelFont font_;
};

// Null when there is no printer page or PDF in hand, and for the preview without an override;
// DrawPageModel treats null as a failed drawing.
PageSurface* DeviceSurface() {
    if (SurfaceOverride) return SurfaceOverride;
    switch (ModelRender.device) {
    case ModelDevice::Printer: return CurrentPrinterSurface;
    case ModelDevice::Pdf: return CurrentPrintPdf ? &CurrentPrintPdf->surface() : nullptr;
    default: return nullptr;
    }
}

// Must run after the model is loaded and, for the preview, after PreviewBitmap has its final size.
// The width is held at 1 or more so that it can be divided by.
void SetScales(PageSurface* surface) {
    const PageModel& m = LoadedPageModel;
    const double width = std::max(1, m.PageWidth);
    if (ModelRender.device == ModelDevice::Preview) {
        // The sheet takes 98% of the bitmap width, leaving room for the origin and the shadow
        // lines: 1000 pixels for a page of 210 mm give about 4.67 pixels per mm on both axes.
        ModelRender.xScale = PreviewBitmap.width() * 0.98 / width;
        ModelRender.yScale = ModelRender.xScale;
        ModelRender.origin = 3;
        return;
    }
    const QSize page = surface ? surface->pageSize() : QSize(1, 1);
    ModelRender.xScale = page.width() / width;
    // A page height of 1 or less counts as not given and the horizontal scale serves for both
    // axes. Otherwise each axis fills the page by itself: 4200 by 5940 units for 210 by 297 mm
    // give 20 and 20.
    ModelRender.yScale = m.PageHeight > 1 ? page.height() / double(m.PageHeight) : ModelRender.xScale;
    ModelRender.origin = 0;
}

bool DrawOn(PageSurface& surface, bool preview) {
    ModelPainter painter(surface, LoadedPageModel);
    painter.startFont(Settings.GridFontSize > 0 ? Settings.GridFontSize : 10);
    if (preview) {
        const PageModel& m = LoadedPageModel;
        const int o = ModelRender.origin;
        const int right = Round(m.PageWidth * ModelRender.xScale) + o;
        const int bottom = Round(m.effectiveHeight() * ModelRender.yScale) + o;
        surface.setPen(1, QColor(0x80, 0x80, 0x80));
        surface.drawBox(o, o, right, bottom);
        surface.setPen(1, Qt::black);
        // Three lines, each one pixel further right and down, make a shadow at the right and
        // bottom edges of the sheet.
        for (int k = 1; k <= 3; ++k) {
            surface.drawLine(right + k, o + k, right + k, bottom + k);
            surface.drawLine(o + k, bottom + k, right + k, bottom + k);
        }
    }
    surface.setPen(1, Qt::black);
    painter.drawAll(LoadedPageModel);
    return true;
}

// Draws into a temporary file beside the target and renames it at the end, so a failure at any
// step leaves an existing PDF as it was. The model must already be loaded, since its page gives
// the orientation.
bool WriteStandAlonePdf() {
    const QFileInfo target(PdfFileName);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) return false;
    const QString temporaryName = temporary.fileName();
    // Closed so that PdfDocument can write the file by name; the object still removes the file on
    // the early returns below.
    temporary.close();
    const PrinterPage page = CurrentPrinterPage();
    const QPageLayout::Orientation orientation =
        ModelIsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    bool written = false;
    {
        PdfDocument pdf(temporaryName, page.paper, orientation, Settings.PdfScaleFactor, target.completeBaseName());
        if (pdf.isOpen()) {
            PdfDocument* previous = CurrentPrintPdf;
            // DeviceSurface finds the document through this pointer, so it has to be in place
            // while drawing; the previous one is put back because pdf ends with this block.
            CurrentPrintPdf = &pdf;
            ModelPdfFailed = false;
            written = DrawPageModel(false) && !ModelPdfFailed;
            CurrentPrintPdf = previous;
            // finish() stands first in the condition so that it runs even after a failed drawing.
            written = pdf.finish() && written;
        }
    }
    if (!written) return false;
    // QTemporaryFile creates the file for its owner alone; the usual read rights are given before
    // it appears under its final name.
    QFile::setPermissions(temporaryName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(temporaryName).constData(), QFile::encodeName(PdfFileName).constData()) != 0)
        return false;
    // The temporary name no longer exists after the rename, so there is nothing left to remove.
    temporary.setAutoRemove(false);
    return true;
}

}  // namespace

void SetPageModelSurface(PageSurface* surface) { SurfaceOverride = surface; }

void ResetPageModelState() {
    LoadedPageModel = PageModel();
    ModelDocumentTitle.clear();
    ModelRender = ModelRenderState();
    ModelFrameFlag = false;
    ModelThickLines = false;
    ModelListEnlarged = false;
    ModelPdfFailed = false;
    PageModelDamaged = false;
    ShowErrors = false;
    SurfaceOverride = nullptr;
    PageModelDrawCheck = nullptr;
}

bool LoadRenderModel(const QString& name, bool forPdf) {
    // A width of 0 marks that nothing is loaded: without it the page size of the model drawn
    // before would pass the tests below, and the requested model would not be read.
    LoadedPageModel.PageWidth = 0;
    PageModelDamaged = false;
    const QString bare = BareFileName(ToSlashes(TrimBlanks(name)));
    if (bare.isEmpty()) return false;
    if (forPdf) LoadPageModel(PageModelPath(bare + QStringLiteral("_PDF")));
    // Reached for every device: it loads the plain model when no PDF variant was wanted or when
    // the variant gave no page size.
    if (LoadedPageModel.PageWidth <= 0 || LoadedPageModel.PageHeight <= 0) LoadPageModel(PageModelPath(bare));
    return LoadedPageModel.PageWidth > 0 && LoadedPageModel.PageHeight > 0;
}

bool CoverModelReady(const QString& model, bool forPdf) {
    if (IsBlank(model)) {
        ErrorBox(QString::fromLatin1(NoModelNameError));
        return false;
    }
    if (LoadRenderModel(model, forPdf)) return true;
    ReportModelNotReady(model);
    return false;
}

QString ModelSizeError(const QString& name) {
    return QStringLiteral("Parametri foglio non definiti (") + name + QStringLiteral(")");
}

void ReportModelNotReady(const QString& name) {
    if (!PageModelDamaged) ErrorBox(ModelSizeError(name));
}

QString GetModelPreviewCaption() { return QString(); }

bool ModelIsLandscape() { return LoadedPageModel.PageWidth > LoadedPageModel.effectiveHeight(); }

void CreateModelPreviewBitmap() {
    const PageModel& m = LoadedPageModel;
    // Worked in double: a page of 2147483647 mm would overflow an int on the way.
    const double screen = ScreenWidthCapped();
    // A page 210 mm wide takes 92% of the screen width. With a screen of 1000 an A4 page gives w
    // 920 and h 1301, and the extra 2% makes a bitmap of 938 by 1327.
    const double w = std::nearbyint(screen * 0.92 * m.PageWidth / 210.0);
    // A height below 2 means no height was given, and the sheet gets the proportions of A4.
    const double W = m.PageHeight < 2 ? 210 : m.PageWidth;
    const double H = m.PageHeight < 2 ? 297 : m.PageHeight;
    double h = std::nearbyint(w * H / W);
    if (h == 0) h = w;
    double bitmapW = w * 1.02, bitmapH = h * 1.02;
    // A large page is drawn smaller, in proportion: a 9999 mm square would ask for gigabytes.
    const double longest = std::max(bitmapW, bitmapH), bound = 4 * screen;
    // Both sides shrink by the same factor: with a screen of 1000 a 9999 mm square would need
    // about 44681 pixels a side and gets 4000. SetScales reads the real bitmap width, so the
    // drawing shrinks along with it.
    if (longest > bound) {
        bitmapW *= bound / longest;
        bitmapH *= bound / longest;
    }
    // At least one pixel, so a very narrow page still gets a bitmap, and an upper limit that fits
    // in an int.
    const auto side = [](double x) { return int(std::clamp(std::nearbyint(x), 1.0, 1e9)); };
    PreviewBitmap = QImage(side(bitmapW), side(bitmapH), QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::white);
}

bool DrawPageModel(bool embedded) {
    const bool preview = ModelRender.device == ModelDevice::Preview;
    bool ok = !PageModelDrawCheck || PageModelDrawCheck();
    if (ok) {
        // The bitmap surface takes its size from PreviewBitmap, so CreateModelPreviewBitmap has to
        // run first. The result is copied before the surface is released.
        if (preview && !SurfaceOverride) {
            PageBitmapSurface bitmap;
            bitmap.setPageFormat(PreviewBitmap.size(), 96);
            bitmap.beginPage();
            SetScales(&bitmap);
            ok = DrawOn(bitmap, true);
            PreviewBitmap = bitmap.image().copy();
            bitmap.release();
        } else {
            PageSurface* surface = DeviceSurface();
            ok = surface != nullptr;
            if (ok) {
                // An embedded drawing goes on the page the caller has already begun; beginning one
                // here would split the caller's output.
                if (!preview && !embedded) surface->beginPage();
                SetScales(preview ? nullptr : surface);
                ok = DrawOn(*surface, preview);
            }
        }
    }
    if (ok) {
        // An embedded success leaves the flag alone, so it cannot hide an earlier failure in the
        // same run.
        if (ModelRender.device == ModelDevice::Pdf && !embedded) ModelPdfFailed = false;
        return true;
    }
    if (ModelRender.device == ModelDevice::Pdf) ModelPdfFailed = true;
    // An embedded drawing fails the caller's run, which reports it once.
    if (!embedded) ErrorBox(QString::fromLatin1(DrawFailedError));
    return false;
}

// Preview wins when both toPreview and toPdf are set. Embedded has no effect on a preview; for a
// PDF it decides between the page in hand and a file of its own.
bool RenderPageModel(const QString& name, const QString& title, bool toPreview, bool toPdf, bool showErrors,
                     bool embedded) {
    ModelDocumentTitle = IsBlank(title) ? QString::fromLatin1(DefaultModelTitle) : title;
    ShowErrors = showErrors;
    if (IsBlank(name)) {
        if (showErrors) ErrorBox(QString::fromLatin1(NoModelNameError));
        return false;
    }
    ModelRender.device = toPreview ? ModelDevice::Preview : toPdf ? ModelDevice::Pdf : ModelDevice::Printer;
    if (!LoadRenderModel(name, !toPreview && toPdf)) {
        if (showErrors) ReportModelNotReady(name);
        return false;
    }
    BusyCursor busy;
    switch (ModelRender.device) {
    case ModelDevice::Preview:
        // Needs the page size of the model just loaded, and must come before the drawing that
        // takes its scale from this bitmap.
        CreateModelPreviewBitmap();
        return DrawPageModel(false);
    case ModelDevice::Printer: return DrawPageModel(embedded);
    case ModelDevice::Pdf:
        if (embedded) return DrawPageModel(true);
        ModelPdfFailed = false;
        return WriteStandAlonePdf();
    }
    return false;
}

}  // namespace quib
