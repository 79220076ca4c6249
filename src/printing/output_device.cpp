#include "printing/output_device.h"

#include "core/dialogs.h"
#include "core/settings.h"
#include "core/text.h"
#include "printing/pdf_document.h"
#include "printing/print_kinds.h"
#include "printing/printer_page.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace quib {

PageSurface* CurrentPrinterSurface = nullptr;
int PrintPageCount = 0;

namespace {

// Device coordinates stay far inside the int range, so sums of a few of them never overflow
// whatever a layout file holds.
constexpr double DeviceLimit = 100000000.0;

int ToDevice(double x) {
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::clamp(x, -DeviceLimit, DeviceLimit));
}

// Rounding of the geometry: halves to even.
int RoundToDevice(double x) { return ToDevice(std::nearbyint(std::clamp(x, -DeviceLimit, DeviceLimit))); }

// The widest font the device sets, in points: beyond it glyphs would take the whole memory.
constexpr int MaxFontSize = 500;

int NormalFontSize(int size) { return size < 3 ? 10 : std::min(size, MaxFontSize); }

int PrinterFontDelta() { return std::clamp(Settings.PrinterFontDelta, -5, 5); }

// The height of an A4 page is shortened by 28/29 on the PDF canvas.
constexpr double PdfHeightDivisor = 1.0357142857142858;

const QString WpgX = QStringLiteral("WpgX");

}  // namespace

TableSpec DefaultTableSpec(TableFamily family, bool jobNoteLine) {
    const PrintLayoutRecord& l = PrintLayout;
    TableSpec spec;
    spec.family = family;
    spec.ColumnOn = l.ColumnPrintFlags;
    if (family == TableFamily::Certificate) spec.AccountingSplit = 5;
    spec.HeaderBand = l.PageNumberPosition == 1 || l.PrintTitle || jobNoteLine;
    spec.TwoHeadRows = family == TableFamily::Comparison || family == TableFamily::Accounting;
    spec.CarryInSlot = false;
    spec.CarryOutSlot = family != TableFamily::Comparison;
    spec.FooterBand = l.PageNumberPosition == 2 || l.PrintPageSignatures || Settings.PrintFirstHeaderLine;
    spec.SignatureBand = l.PrintPageSignatures && Settings.PrintFirstHeaderLine;
    return spec;
}

PrintDevice::PrintDevice(PrintEngine engine) : engine_(engine) { ResetFontRecord(); }

PrintDevice::~PrintDevice() = default;

int PrintDevice::validTarget() const {
    return OutputTarget == TargetPrinter || OutputTarget == TargetPdf ? OutputTarget : TargetPageBitmap;
}

void PrintDevice::SetZoomFactor(double factor) {
    if (std::isnan(factor)) factor = 1;
    zoom_ = std::clamp(factor, 0.25, 4.0);
}

void PrintDevice::SetSurface(int target, PageSurface* surface) {
    if (target >= TargetPageBitmap && target <= TargetPdf) override_[std::size_t(target)] = surface;
}

PageSurface* PrintDevice::Surface() {
    const int target = validTarget();
    if (override_[std::size_t(target)]) return override_[std::size_t(target)];
    switch (target) {
    case TargetPrinter: return CurrentPrinterSurface;
    case TargetPdf: return CurrentPrintPdf ? &CurrentPrintPdf->surface() : nullptr;
    default: return &bitmap_;
    }
}

void PrintDevice::FreePageBitmap() {
    bitmap_.release();
    bitmapExists_ = false;
}

void PrintDevice::StartEngine() {
    OutputTarget = TargetPageBitmap;
    layoutErrorShown_ = false;
    layoutFits_ = true;
    ResetFontRecord();
}

void PrintDevice::ResetFontRecord() { CurrentFont = RecFontPrSt{QStringLiteral("Arial"), 0, 10, 0}; }

void PrintDevice::BeginOutputPage() {
    if (validTarget() != TargetPageBitmap) {
        if (PageSurface* s = Surface()) s->beginPage();
        ResetFontRecord();
    }
    PreparePageCanvas();
}

// --- Geometry ------------------------------------------------------------------------------------

void PrintDevice::ComputePageSize() {
    PageGeometry& g = geometry();
    switch (validTarget()) {
    case TargetPageBitmap: {
        const PrinterPage page = CurrentPrinterPage();
        // The scale grows by tenths from 1 while the printer page is wider than the preview
        // resolution; counted in whole tenths so that no sum of 0.1 drifts.
        const std::int64_t limit = std::clamp(Settings.PreviewResolution, 100, 100000);
        const std::int64_t width = page.dots.width();
        const std::int64_t tenths = std::max<std::int64_t>(10, (width * 10 + limit - 1) / limit);
        bitmapScale_ = double(tenths) / 10.0 * zoom_;
        g.PrintWidth = RoundToDevice(page.dots.width() / bitmapScale_);
        g.PrintHeight = RoundToDevice(page.dots.height() / bitmapScale_);
        bitmapDotsPerInch_ = page.resolution / bitmapScale_;
        break;
    }
    case TargetPrinter: {
        const QSize size = CurrentPrinterSurface || override_[TargetPrinter] ? Surface()->pageSize()
                                                                             : CurrentPrinterPage().dots;
        g.PrintWidth = size.width();
        g.PrintHeight = size.height();
        break;
    }
    case TargetPdf: {
        if (!(Settings.PdfScaleFactor >= 0.01) || !std::isfinite(Settings.PdfScaleFactor))
            Settings.PdfScaleFactor = 1.332;
        QSize points;
        if (CurrentPrintPdf) {
            points = CurrentPrintPdf->pageSizePoints();
        } else {
            const PrinterPage page = CurrentPrinterPage();
            points = page.paper.sizePoints();
            if (page.orientation == QPageLayout::Landscape) points.transpose();
        }
        g.PrintWidth = RoundToDevice(points.width() * Settings.PdfScaleFactor);
        g.PrintHeight = RoundToDevice(points.height() * Settings.PdfScaleFactor / PdfHeightDivisor);
        break;
    }
    }
    g.GridUnit = RoundToDevice(g.PrintWidth / 240.0);
}

void PrintDevice::ComputeColumnWidths() {
    PageGeometry& g = geometry();
    const PrintLayoutRecord& l = PrintLayout;
    const double w = double(g.PrintWidth) - 6.0 * g.GridUnit;
    const double h = double(g.PrintHeight) - 6.0 * g.GridUnit;
    g.MarginTop = RoundToDevice(h * l.TopMarginPercent / 100);
    g.MarginBottom = RoundToDevice(h * l.BottomMarginPercent / 100);
    g.MarginLeft = RoundToDevice(w * l.LeftMarginPercent / 100);
    g.MarginRight = RoundToDevice(w * l.RightMarginPercent / 100);
    const double usable = w - g.MarginLeft - g.MarginRight - 6.0 * g.GridUnit;
    double factor = 1;
    const int body = BodyFontSize();
    if (l.FitColumnsToFont && body != 10) factor = body / 10.0;
    g.ColumnWidth[0] = 0;
    for (std::size_t i = 1; i <= 9; ++i)
        g.ColumnWidth[i] = RoundToDevice(usable * factor * l.ColumnPercents[i - 1] / 100);
    // The price lists print the price where the bill has its quantity, and the other way round.
    if (engine_ == PrintEngine::Bill && (PrintDocumentKind == 4 || PrintDocumentKind == 5))
        std::swap(g.ColumnWidth[3], g.ColumnWidth[8]);
    // The rebar schedule's column 6 holds one sub-column per diameter printed.
    if (engine_ == PrintEngine::Accounting && PrintDocumentKind == 45)
        g.ColumnWidth[6] = ToDevice(double(g.ColumnWidth[6]) * std::max(1, RebarPrintDiameterCount));
}

void PrintDevice::PreparePageCanvas() {
    const PageGeometry& g = geometry();
    if (validTarget() == TargetPageBitmap) {
        bitmap_.setPageFormat(QSize(g.PrintWidth, g.PrintHeight), bitmapDotsPerInch_);
        if (PageSurface* s = Surface()) s->beginPage();
        bitmapExists_ = true;
    }
    // The whole body font, whatever the record says: a new canvas starts from nothing.
    const RecFontPrSt& body = PrintLayout.DefaultFont;
    SetFontName(body.Cart);
    SetFontSize(body.Size);
    SetFontColour(body.Colr);
    SetFontStyle(body.Styl);
    ApplyPrintFont(body, false);
    SetPenWidth(PrintLayout.RuleThickness);
    SetPenColour(PrintLayout.RuleColour);
}

int PrintDevice::ColumnWidthForText(const QString& text) {
    if (text.isEmpty()) return 0;
    ApplyPrintFont(PrintLayout.DefaultFont, false);
    // Besides the units DrawTextInCell keeps from the edges, two digits' room: a figure that
    // fills its column still stands apart from the one in the column before it.
    return TextWidthOnTarget(text + QStringLiteral("00")) + 6;
}

bool PrintDevice::LayoutColumns(const TableSpec& spec) {
    PageGeometry& g = geometry();
    const PrintLayoutRecord& l = PrintLayout;
    const int left = g.MarginLeft + g.GridUnit;
    const int right = g.PrintWidth - g.MarginRight - g.GridUnit;
    const auto width = [&](int column) { return g.ColumnWidth[std::size_t(column)]; };
    const auto on = [&](int column) { return spec.ColumnOn[std::size_t(column - 1)]; };
    auto& x = g.ColumnX;
    // A figure is never cut nor shrunk: its column is as wide as its widest text, whatever
    // its share of the row, the room taken from the description as far as the description
    // keeps the share its width check asks (beyond that the figures shrink as they did).
    // takes(i): the column takes width in the family; taken: the width the columns take.
    const auto raiseToFloors = [&](const auto& takes, std::int64_t taken, int divisor) {
        std::array<std::int64_t, 10> lack{};
        std::int64_t lacking = 0;
        for (std::size_t i = 1; i <= 9; ++i) {
            if (ColumnFloorTexts[i].isEmpty() || !takes(int(i))) continue;
            lack[i] = std::max<std::int64_t>(0, ColumnWidthForText(ColumnFloorTexts[i]) - g.ColumnWidth[i]);
            lacking += lack[i];
        }
        if (lacking == 0) return;
        const std::int64_t room = std::max<std::int64_t>(0, (right - left) - taken - ((right - left) / divisor + 1));
        for (std::size_t i = 1; i <= 9; ++i)
            if (lack[i] > 0)
                g.ColumnWidth[i] = int(g.ColumnWidth[i] + (lacking <= room ? lack[i] : lack[i] * room / lacking));
    };

    int descriptionLeft = 0;
    int descriptionRight = 0;
    int divisor = 5;
    switch (spec.family) {
    case TableFamily::Bill:
    case TableFamily::Comparison:
    case TableFamily::Accounting:
    case TableFamily::Certificate: {
        // The ceiling columns give what the description lacks, each in proportion to its
        // width, down to half of it: past that the layout is the user's to mend.
        std::int64_t taken = 0, ceilings = 0;
        for (int i = 1; i <= 9; ++i) {
            if (!on(i)) continue;
            taken += width(i);
            if (spec.CeilingColumn[std::size_t(i)]) ceilings += width(i);
        }
        const std::int64_t lacking = (right - left) / 5 + 1 - ((right - left) - taken);
        if (lacking > 0 && ceilings > 0 && lacking <= ceilings / 2) {
            for (int i = 1; i <= 9; ++i)
                if (on(i) && spec.CeilingColumn[std::size_t(i)])
                    g.ColumnWidth[std::size_t(i)] = int(width(i) * (ceilings - lacking) / ceilings);
        }
        taken = 0;
        for (int i = 1; i <= 9; ++i)
            if (on(i)) taken += width(i);
        raiseToFloors(on, taken, 5);
        // Columns 1 to split - 1 from the left edge rightwards, the others from the right
        // edge leftwards; the description takes the gap at the split.
        int split = 3;
        if (spec.family == TableFamily::Comparison) split = 2;
        if (spec.family == TableFamily::Accounting || spec.family == TableFamily::Certificate)
            split = std::clamp(spec.AccountingSplit, 1, 10);
        x[0] = left;
        for (int i = 1; i < split; ++i) x[std::size_t(i)] = AddIfFlag(x[std::size_t(i - 1)], width(i), on(i));
        x[10] = right;
        for (int i = 9; i >= split; --i)
            x[std::size_t(i)] = AddIfFlag(x[std::size_t(i + 1)], -width(i), on(i));
        descriptionLeft = x[std::size_t(split - 1)];
        descriptionRight = x[std::size_t(split)];
        break;
    }
    case TableFamily::CategoryListWide: {
        const auto takes = [&](int i) { return i == 1 ? on(1) : i <= 6; };
        std::int64_t taken = 0;
        for (int i = 1; i <= 6; ++i)
            if (takes(i)) taken += width(i);
        raiseToFloors(takes, taken, 8);
        x[0] = left;
        x[1] = AddIfFlag(left, width(1), on(1));
        for (std::size_t i = 7; i <= 10; ++i) x[i] = right;
        for (int i = 6; i >= 2; --i) x[std::size_t(i)] = x[std::size_t(i + 1)] - width(i);
        descriptionLeft = x[1];
        descriptionRight = x[2];
        divisor = 8;
        break;
    }
    case TableFamily::CategoryListNarrow: {
        const auto takes = [](int i) { return i <= 3; };
        std::int64_t taken = 0;
        for (int i = 1; i <= 3; ++i) taken += width(i);
        raiseToFloors(takes, taken, 5);
        x[0] = left;
        for (std::size_t i = 4; i <= 10; ++i) x[i] = right;
        for (int i = 3; i >= 1; --i) x[std::size_t(i)] = x[std::size_t(i + 1)] - width(i);
        descriptionLeft = x[0];
        descriptionRight = x[1];
        break;
    }
    }
    bool fits = true;
    if (descriptionRight - descriptionLeft <= (right - left) / divisor) {
        if (!layoutErrorShown_) {
            layoutErrorShown_ = true;
            QString document = PrintKindTitleOf(PrintDocumentKind);
            if (document.isEmpty() || document.startsWith(QLatin1String("DEFAULT"))) document = GetPrintTitle();
            ErrorBox(QString::fromLatin1(ColumnDefinitionError) + QStringLiteral(": in \"") + document +
                     QStringLiteral("\" le colonne lasciano alla descrizione non più di ") +
                     (divisor == 8 ? QStringLiteral("un ottavo") : QStringLiteral("un quinto")) +
                     QStringLiteral(" della riga.\nRidurre le larghezze in \" Colonne in % \" delle impostazioni "
                                    "di stampa.\nAnteprima non mostrata, PDF non creato."));
        }
        fits = false;
    }
    layoutFits_ = fits;

    // Line heights. The printer and the PDF page keep the lines per page of the bitmap pass.
    const double spacing = l.LineSpacingFactor;
    const int target = validTarget();
    ApplyPrintFont(l.DefaultFont, false);
    g.TextHeight = TextHeightOnTarget(WpgX);
    const PageGeometry& bitmap = Geometry[TargetPageBitmap];
    if (target == TargetPageBitmap || bitmap.PrintHeight <= 0 || bitmap.LineHeight <= 0) {
        g.LineHeight = RoundToDevice(g.TextHeight * spacing);
        ApplyPrintFont(l.TitleFont, false);
        g.TitleLineHeight = RoundToDevice(TextHeightOnTarget(WpgX) * spacing);
        ApplyPrintFont(l.DefaultFont, false);
    } else {
        const double ratio = double(g.PrintHeight) / bitmap.PrintHeight;
        g.LineHeight = ToDevice(std::trunc(ratio * bitmap.LineHeight));
        if (g.TextHeight / 2 >= g.LineHeight) g.LineHeight = RoundToDevice(g.TextHeight * spacing);
        g.TitleLineHeight = ToDevice(std::trunc(ratio * bitmap.TitleLineHeight));
    }
    // Nothing divides by a line height of 0.
    g.LineHeight = std::max(1, g.LineHeight);
    g.TitleLineHeight = std::max(0, g.TitleLineHeight);

    // Vertical bands.
    if (spec.family == TableFamily::Certificate) {
        g.RowY[0] = g.RowY[1] = g.RowY[2] = g.RowY[3] = g.MarginTop;
        g.RowY[4] = g.PrintHeight - g.MarginBottom;
        return fits;
    }
    const int lh = g.LineHeight;
    const int headRow = spacing < 2 ? 2 * g.TextHeight : lh;
    g.RowY[0] = g.MarginTop + g.GridUnit;
    if (spec.HeaderBand) g.RowY[0] += RoundToDevice(lh * 1.5) + g.TitleLineHeight;
    g.RowY[1] = g.RowY[0] + (spec.TwoHeadRows ? 2 * headRow : headRow);
    g.RowY[2] = AddIfFlag(g.RowY[1], lh, spec.CarryInSlot);
    g.RowY[4] = g.PrintHeight - g.MarginBottom - g.GridUnit - g.TextHeight;
    if (spec.FooterBand) g.RowY[4] -= 3 * lh;
    if (spec.SignatureBand) g.RowY[4] -= 2 * lh;
    g.RowY[3] = spec.CarryOutSlot ? g.RowY[4] - lh : g.RowY[4];
    return fits;
}

void PrintDevice::ClearPageBitmap() {
    if (validTarget() != TargetPageBitmap) return;
    const PageGeometry& g = geometry();
    if (PageSurface* s = Surface()) s->fillRect(QRect(0, 0, g.PrintWidth, g.PrintHeight), Qt::white);
    SetPenColour(PrintLayout.RuleColour);
}

// --- Pen and font ------------------------------------------------------------------------------

void PrintDevice::pushPen() {
    if (PageSurface* s = Surface()) s->setPen(penWidth_, WindowsColour(penColour_));
}

void PrintDevice::pushFont() {
    if (PageSurface* s = Surface()) s->setFont(canvasFont_);
}

void PrintDevice::DrawLine(int x1, int y1, int x2, int y2) {
    if (PageSurface* s = Surface()) s->drawLine(x1, y1, x2, y2);
}

void PrintDevice::DrawBox(int x1, int y1, int x2, int y2) {
    if (PageSurface* s = Surface()) s->drawBox(x1, y1, x2, y2);
}

void PrintDevice::SetPenWidth(int width) {
    penWidth_ = width < 1 || width > 100 ? 1 : width;
    pushPen();
}

void PrintDevice::SetPenColour(int colour) {
    penColour_ = std::max(0, colour);
    pushPen();
}

void PrintDevice::SetTextColour(int colour) {
    colour = std::max(0, colour);
    CurrentFont.Colr = colour;
    CurrentLineColour = colour;
    canvasFont_.colour = WindowsColour(colour);
    pushFont();
}

void PrintDevice::SetFontName(const QString& name) {
    const QString effective = IsBlank(name) ? QStringLiteral("Arial") : name;
    CurrentFont.Cart = effective;
    canvasFont_.family = effective;
    pushFont();
}

int PrintDevice::canvasPixels(int size) {
    double points = 0;
    if (validTarget() == TargetPageBitmap)
        points = std::max(3, RoundToDevice(size / zoom_));
    else
        points = std::max(1, size - 1 + PrinterFontDelta());
    PageSurface* s = Surface();
    const double perPoint = s ? s->unitsPerPoint() : 96.0 / 72.0;
    return std::max(1, RoundToDevice(points * perPoint));
}

void PrintDevice::SetFontSize(int size) {
    size = NormalFontSize(size);
    CurrentFont.Size = size;
    canvasFont_.pixelSize = canvasPixels(size);
    pushFont();
}

void PrintDevice::SetFontColour(int colour) {
    if (colour < 0 || !PrintLayout.ColourPrint) colour = 0;
    CurrentFont.Colr = colour;
    CurrentLineColour = colour;
    canvasFont_.colour = WindowsColour(colour);
    pushFont();
}

void PrintDevice::SetFontStyle(int style) {
    style = std::clamp(style, 0, 4);
    CurrentFont.Styl = style;
    canvasFont_.bold = style == 1 || style == 3;
    canvasFont_.italic = style == 2 || style == 3;
    canvasFont_.underline = style == 4;
    pushFont();
}

void PrintDevice::ApplyPrintFont(const RecFontPrSt& font, bool descriptionFont) {
    DescriptionFontOn = descriptionFont;
    if (font.Styl != CurrentFont.Styl) SetFontStyle(font.Styl);
    if (font.Size != CurrentFont.Size) SetFontSize(font.Size);
    if (font.Colr != CurrentFont.Colr) SetFontColour(font.Colr);
    if (font.Cart != CurrentFont.Cart) SetFontName(font.Cart);
}

int PrintDevice::BodyFontSize() const {
    const int size = NormalFontSize(PrintLayout.DefaultFont.Size);
    if (validTarget() == TargetPageBitmap) return size;
    return size - 1 + PrinterFontDelta();
}

// --- Text --------------------------------------------------------------------------------------

int PrintDevice::TextWidthOnTarget(const QString& text) {
    PageSurface* s = Surface();
    return s ? s->textWidth(text) : 0;
}

int PrintDevice::TextHeightOnTarget(const QString& text) {
    PageSurface* s = Surface();
    return s ? s->textHeight(text) : 0;
}

int PrintDevice::ShrinkFloor(int body) const { return std::max(5, std::min(RoundToDevice(body * 0.5), body)); }

int PrintDevice::FittingFontSize(const QStringList& texts, int width) {
    const int body = NormalFontSize(PrintLayout.DefaultFont.Size);
    PageSurface* s = Surface();
    if (!s || !Settings.AutoShrinkFonts || texts.isEmpty()) return body;
    const auto widest = [&] {
        int w = 0;
        for (const QString& t : texts) w = std::max(w, s->probeWidth(t));
        return w;
    };
    const int floor = ShrinkFloor(body);
    int size = body;
    while (size > floor && size > 3 && widest() > width) SetFontSize(--size);
    SetFontSize(body);
    return size;
}

void PrintDevice::DrawTextInCell(int x1, int y1, int x2, int y2, const QString& text, Tallinea alignment) {
    const std::int64_t cellWidth = std::int64_t(x2) - x1;
    if (text.isEmpty() || cellWidth < 3 || std::int64_t(y2) - y1 < 3) return;
    PageSurface* s = Surface();
    if (!s) return;
    // The body size in points of the layout: SetFontSize maps it onto the target once.
    const int body = NormalFontSize(PrintLayout.DefaultFont.Size);

    // Only the width of the text drawn, at the size drawn, is measured for drawing: the
    // trial sizes and the justified text's source are merely tried.
    const bool justifying = alignment == Agf && validTarget() != TargetPageBitmap && PrintLayout.Justified;
    QString shown = text;
    if (Settings.AutoShrinkFonts && (justifying ? s->probeWidth(shown) : s->textWidth(shown)) > cellWidth) {
        const int floor = ShrinkFloor(body);
        int size = body;
        do {
            if (size <= 3) break;
            SetFontSize(--size);
        } while (s->probeWidth(shown) > cellWidth && size > floor);
    }
    const int y = int((std::int64_t(y1) + y2 - TextHeightOnTarget(shown)) / 2);

    if (alignment == Agf) {
        if (justifying) shown = JustifyText(shown, int(cellWidth), alignment);
        alignment = Asx;
    }
    const std::int64_t textWidth = TextWidthOnTarget(shown);
    const std::int64_t room = cellWidth - textWidth;
    std::int64_t x = 0;
    if (textWidth < cellWidth && alignment != Asx)
        x = alignment == Act ? x1 + room / 2 : x2 - textWidth - std::min<std::int64_t>(3, room);
    else
        x = x1 + std::min<std::int64_t>(2, room);
    const auto toInt = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); };
    s->drawText(QRect(x1, y1, toInt(cellWidth), toInt(std::int64_t(y2) - y1)), toInt(x), y, shown);
    SetFontSize(body);
}

QString PrintDevice::JustifyText(const QString& text, int width, Tallinea& alignment) {
    alignment = Asx;
    // The trials are measured, never drawn.
    PageSurface* s = Surface();
    const auto widthOf = [s](const QString& trial) { return s ? s->probeWidth(trial) : 0; };
    const QString t = CollapseBlanks(TrimBlanks(text));
    const QString twoBlanks = QStringLiteral("  ");
    if (widthOf(t + twoBlanks) > width || t.size() <= 5 || QStringLiteral("!.:;?").contains(t.back()) ||
        !t.contains(QLatin1Char(' ')))
        return t;
    // Bounded for a blank that measures nothing or a width far beyond the text.
    constexpr qsizetype MaxLength = 1024;
    const qsizetype most = std::max<qsizetype>(0, MaxLength - t.size());
    if (most == 0) return t;

    // Blanks go into the gaps one at a time, from the last gap leftwards and round again
    // from the end, until the text with two blanks more is wider than the width. The text
    // after k blanks is built at once, and the k sought is found with a few measurements.
    const QStringList words = t.split(QLatin1Char(' '));
    const qsizetype gaps = words.size() - 1;
    const auto widened = [&](qsizetype k) {
        const qsizetype rounds = k / gaps;
        const qsizetype rest = k % gaps;
        QString out;
        out.reserve(t.size() + k);
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (i > 0) out += QString(1 + rounds + (i - 1 >= gaps - rest ? 1 : 0), QLatin1Char(' '));
            out += words.at(i);
        }
        return out;
    };
    const auto tooWide = [&](qsizetype k) { return widthOf(widened(k) + twoBlanks) > width; };
    alignment = Agf;
    const int blank = widthOf(QStringLiteral(" "));
    // A blank that measures nothing widens nothing: one round of the gaps and no more.
    if (blank <= 0) return widened(std::min(gaps, most));

    // The first k (1 to most) whose text is too wide: a guess from the width of a blank,
    // then outwards from it in growing steps and halving between the last two measured.
    const double room = double(width) - widthOf(t + twoBlanks);
    const qsizetype guess = qsizetype(std::clamp(std::floor(room / blank) + 1, 1.0, double(most)));
    qsizetype fits = 0;        // widened(fits) still fits (0: the text as it is)
    qsizetype wide = most + 1;  // widened(wide) is too wide (most + 1: none is)
    if (tooWide(guess)) {
        wide = guess;
        for (qsizetype step = 1; wide - step > fits; step *= 2) {
            if (!tooWide(wide - step)) {
                fits = wide - step;
                break;
            }
            wide -= step;
        }
    } else {
        fits = guess;
        for (qsizetype step = 1; fits + step < wide; step *= 2) {
            if (tooWide(fits + step)) {
                wide = fits + step;
                break;
            }
            fits += step;
        }
    }
    while (wide - fits > 1) {
        const qsizetype middle = fits + (wide - fits) / 2;
        if (tooWide(middle))
            wide = middle;
        else
            fits = middle;
    }
    return widened(std::min(wide, most));
}

}  // namespace quib
