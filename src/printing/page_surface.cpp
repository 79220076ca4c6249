/*
 * Draws text, lines, boxes and pictures through a QPainter, on a white bitmap page or behind a
 * recorder that notes the calls it is given and passes them on. The font and pen are kept in the
 * surface, so they can be set before a page exists and are given to the painter when a page
 * begins. Measuring and drawing text share one cache per font, so a text that was measured can be
 * drawn from glyphs already laid out. Drawing calls need a page begun: without an active painter
 * they draw nothing.
 */
#include "printing/page_surface.h"

#include <QPolygon>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quib {

// The Liberation families have the same advance widths as the three fonts they stand in for, so
// text keeps its measured layout. Other names come back trimmed but otherwise unchanged.
QString ResolvePrintFontFamily(const QString& name) {
    const QString key = name.trimmed();
    if (key.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (key.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (key.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return key;
}

// Red sits in the low byte: 255 is pure red and 16711680 (0xFF0000) pure blue. The top byte is
// ignored.
QColor WindowsColour(int colour) {
    const unsigned v = static_cast<unsigned>(colour);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QFont MakeQFont(const SurfaceFont& font) {
    QFont f(ResolvePrintFontFamily(font.family));
    // The size is in pixels, so it doesn't depend on the resolution of the paint device; Qt
    // refuses sizes of 0 or less, hence the lower bound.
    f.setPixelSize(std::clamp(font.pixelSize, 1, 100000));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // The same glyph widths on every target: no hinting that depends on the device.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// --- PainterSurface --------------------------------------------------------------------------

PainterSurface::PainterSurface() : qfont_(MakeQFont(font_)), metrics_(qfont_), pen_(Qt::black, 1) {}

PainterSurface::~PainterSurface() = default;

QPainter* PainterSurface::activePainter() { return painter_.isActive() ? &painter_ : nullptr; }

// A painter that has just begun carries Qt's defaults, so the kept font, pen and base transform
// must be applied again.
void PainterSurface::restorePainterState() {
    if (!painter_.isActive()) return;
    painter_.setWorldTransform(baseTransform_);
    painter_.setFont(qfont_);
    painter_.setPen(pen_);
    painter_.setBrush(Qt::NoBrush);
    painter_.setBackgroundMode(Qt::TransparentMode);
}

void PainterSurface::setFont(const SurfaceFont& font) {
    if (font == font_) return;
    font_ = font;
    qfont_ = MakeQFont(font);
    metrics_ = QFontMetrics(qfont_);
    // The remembered width belongs to the old font; without this the same text would return it
    // again.
    measured_.clear();
    // Kept to the fonts of a document: a run that tries many sizes (a text shrunk to fit)
    // starts again rather than keeping every one.
    const QString key = qfont_.key();
    constexpr qsizetype MostFonts = 64;
    // Clearing drops the maps of all fonts, and fontWidths_ points into one of them, so the
    // pointer must be taken again afterwards, as the next line does.
    if (widths_.size() >= MostFonts && !widths_.contains(key)) widths_.clear();
    fontWidths_ = &widths_[key];
    if (QPainter* p = activePainter()) p->setFont(qfont_);
}

// The painter takes the line pen or the text colour only when it draws with the other one: a
// PDF page records every change of pen, and a table flipping between them for each cell made
// its pages slow to write.
void PainterSurface::setPen(int width, const QColor& colour) {
    // The dotted or solid style is carried over from the old pen. Width 0 would be Qt's cosmetic
    // pen, so it becomes 1.
    pen_ = QPen(colour, std::max(1, width), pen_.style(), Qt::RoundCap, Qt::RoundJoin);
}

void PainterSurface::setPenDotted(bool dotted) { pen_.setStyle(dotted ? Qt::DotLine : Qt::SolidLine); }

QPainter* PainterSurface::linePainter() {
    QPainter* p = activePainter();
    if (p && p->pen() != pen_) p->setPen(pen_);
    return p;
}

QPainter* PainterSurface::textPainter() {
    QPainter* p = activePainter();
    // Only colour and style are compared, as the pen's width has no effect on text: a solid line
    // pen of the text's colour stays in place.
    if (p && (p->pen().color() != font_.colour || p->pen().style() != Qt::SolidLine)) p->setPen(QPen(font_.colour));
    return p;
}

namespace {

// Texts the surface shapes itself: left-to-right text of the European scripts, punctuation
// and currency signs, with no controls, where one layout gives just what the painter would
// draw. Others (tabs, breaks, soft hyphens, format marks, right-to-left scripts) are drawn
// as strings.
bool ShapedDrawable(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x0590 && u != 0xAD) ||
                           (u >= 0x2010 && u < 0x2028) || (u >= 0x2030 && u < 0x2060) ||
                           (u >= 0x20A0 && u < 0x20D0) || (u >= 0x2100 && u < 0x2150);
        // Characters beyond the basic plane arrive as surrogates, which are outside these ranges,
        // so they fail here too.
        if (!plain) return false;
    }
    return true;
}

}  // namespace

// Looks the text up in the current font's map and measures it on a miss, either by a layout that
// also gives glyphs or by the font metrics alone. The returned reference points into the cache, so
// use it before the next measure or setFont, which may clear the map.
const PainterSurface::MeasuredText& PainterSurface::measure(const QString& text, bool forDrawing) const {
    if (!fontWidths_) fontWidths_ = &widths_[qfont_.key()];
    forDrawing = forDrawing && drawsShaped_ && !qfont_.underline() && ShapedDrawable(text);
    auto known = fontWidths_->find(text);
    // A shaped entry serves both uses. An entry with only a width serves a probe, or a text that
    // can't be shaped; otherwise it is measured again and overwritten below.
    if (known != fontWidths_->end() && (known->shaped || !forDrawing)) return *known;
    MeasuredText measured;
    if (forDrawing) {
        // One layout gives the width and the glyphs; the glyphs are kept relative to the
        // baseline, where the painter puts the string's.
        QTextLayout layout(text, qfont_);
        QTextOption option;
        // Without wrapping, the single createLine below takes the whole text.
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            // The advance to the text's end, as QFontMetrics gives it (the natural width
            // would add the overhang of the last glyph).
            measured.width = qRound(line.cursorToX(int(text.size())));
            // For a line at 0, 0 with ascent 12, a glyph at (5, 12) is stored as (5, 0); drawing
            // then only adds the text's x and baseline.
            const QPointF base(line.x(), line.y() + line.ascent());
            measured.glyphs = line.glyphRuns();
            for (QGlyphRun& run : measured.glyphs) {
                QList<QPointF> positions = run.positions();
                for (QPointF& point : positions) point -= base;
                run.setPositions(positions);
            }
        }
        measured.shaped = true;
    } else {
        measured.width = metrics_.horizontalAdvance(text);
    }
    if (known != fontWidths_->end()) {
        *known = std::move(measured);
        return *known;
    }
    // Kept small: a long document holds many texts measured once.
    constexpr qsizetype MostWidths = 20000;
    if (fontWidths_->size() >= MostWidths) fontWidths_->clear();
    return *fontWidths_->insert(text, std::move(measured));
}

// Shapes the text where it can, so that a drawText that follows finds the glyphs ready.
int PainterSurface::textWidth(const QString& text) const {
    // An empty text is always measured, since it would equal the cleared measured_ and take a
    // width left from another font.
    if (text.isEmpty() || text != measured_) {
        measured_ = text;
        measuredWidth_ = measure(text, true).width;
    }
    return measuredWidth_;
}

// Asks for the width only and spares the layout, which suits sizes that are tried and dropped. If
// the text is drawn after all, drawText shapes it then.
int PainterSurface::probeWidth(const QString& text) const {
    if (text.isEmpty() || text != measured_) {
        measured_ = text;
        measuredWidth_ = measure(text, false).width;
    }
    return measuredWidth_;
}

// The height depends on the font alone, so texts of one font placed at the same y share a
// baseline.
int PainterSurface::textHeight(const QString&) const { return metrics_.ascent() + metrics_.descent(); }

// The y given is the top of the text, not its baseline: y 100 with ascent 12 draws on 112.
void PainterSurface::drawText(const QRect& cell, int x, int y, const QString& text) {
    QPainter* p = textPainter();
    if (!p) return;
    const int baseline = y + metrics_.ascent();
    const MeasuredText* shaped = nullptr;
    if (drawsShaped_ && !text.isEmpty()) {
        shaped = &measure(text, true);
        if (!shaped->shaped) shaped = nullptr;
    }
    const auto draw = [&] {
        if (!shaped) {
            p->drawText(QPoint(x, baseline), text);
            return;
        }
        for (const QGlyphRun& run : shaped->glyphs) p->drawGlyphRun(QPointF(x, baseline), run);
    };
    // The clip is skipped only when the text is the one last measured, so that measuredWidth_ is
    // its own, and it lies inside the cell. QRect::right() is left + width - 1, hence the + 1: in
    // a cell from 10, 100 wide, right() is 109, and a text at 20 that is 90 wide ends at 110 and
    // still fits.
    if (!text.isEmpty() && text == measured_ && x >= cell.left() && x + measuredWidth_ <= cell.right() + 1 &&
        y >= cell.top() && baseline + metrics_.descent() <= cell.bottom() + 1) {
        draw();
        return;
    }
    // The save and restore confine the clip to this text; otherwise it would cut whatever is drawn
    // next.
    p->save();
    p->setClipRect(cell);
    draw();
    p->restore();
}

void PainterSurface::drawLine(int x1, int y1, int x2, int y2) {
    if (QPainter* p = linePainter()) p->drawLine(x1, y1, x2, y2);
}

void PainterSurface::drawBox(int x1, int y1, int x2, int y2) {
    QPainter* p = linePainter();
    if (!p) return;
    QPolygon outline;
    // The first corner is repeated because a polyline doesn't close itself; nor is it ever filled,
    // so what lies inside the box stays visible.
    outline << QPoint(x1, y1) << QPoint(x2, y1) << QPoint(x2, y2) << QPoint(x1, y2) << QPoint(x1, y1);
    p->drawPolyline(outline);
}

void PainterSurface::fillRect(const QRect& rect, const QColor& colour) {
    if (QPainter* p = activePainter()) p->fillRect(rect, colour);
}

void PainterSurface::drawRoundedRect(const QRect& rect, int radius, const QColor& fill) {
    QPainter* p = linePainter();
    if (!p) return;
    p->save();
    // An invalid colour, such as a default QColor, draws the outline only. The restore below takes
    // the fill brush off again.
    p->setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    p->drawRoundedRect(rect, radius, radius);
    p->restore();
}

void PainterSurface::drawEllipse(const QRect& rect) {
    QPainter* p = linePainter();
    if (!p) return;
    p->save();
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(rect);
    p->restore();
}

void PainterSurface::drawPicture(const QRect& rect, const QImage& picture) {
    QPainter* p = activePainter();
    if (!p || picture.isNull()) return;
    // The picture is stretched to the rectangle; a caller who wants its proportions kept must
    // choose the rectangle accordingly.
    p->drawImage(rect, picture);
}

// --- PageBitmapSurface ----------------------------------------------------------------------

void PageBitmapSurface::setPageFormat(QSize size, double dotsPerInch) {
    // A QImage with a zero side is null, so each side is at least 1. A resolution that is not
    // positive and finite leaves the previous one in force. Both values take effect at the next
    // beginPage.
    size_ = QSize(std::max(1, size.width()), std::max(1, size.height()));
    if (dotsPerInch > 0 && std::isfinite(dotsPerInch)) dotsPerInch_ = dotsPerInch;
}

void PageBitmapSurface::beginPage() {
    // The painter must end before its image is replaced, as it must not outlive the device it
    // paints on.
    if (painter_.isActive()) painter_.end();
    image_ = QImage(size_, QImage::Format_RGB32);
    image_.fill(Qt::white);
    // An inch is 0.0254 m: 96 dots per inch give 3779.5, stored as 3780 dots per metre.
    const int dpm = int(std::lround(dotsPerInch_ / 0.0254));
    image_.setDotsPerMeterX(dpm);
    image_.setDotsPerMeterY(dpm);
    // An image too large to allocate is null: no painter begins and drawing calls do nothing, yet
    // the page is still counted.
    if (!image_.isNull()) {
        painter_.begin(&image_);
        restorePainterState();
    }
    ++pages_;
}

void PageBitmapSurface::release() {
    if (painter_.isActive()) painter_.end();
    image_ = QImage();
}

// --- RecordingSurface -----------------------------------------------------------------------

void RecordingSurface::beginPage() {
    inner_.beginPage();
    ++page_;
}

// The pen is kept here as the caller gave it, because line and shape items copy it from these
// fields.
void RecordingSurface::setPen(int width, const QColor& colour) {
    penWidth_ = width;
    penColour_ = colour;
    inner_.setPen(width, colour);
}

// Recorded before it is drawn, so a text that the cell clips away is still listed. Its colour
// comes from the font, not from the pen.
void RecordingSurface::drawText(const QRect& cell, int x, int y, const QString& text) {
    Item item;
    item.kind = ItemKind::Text;
    item.page = page_;
    item.rect = cell;
    item.x1 = x;
    item.y1 = y;
    item.text = text;
    item.font = inner_.font();
    item.colour = item.font.colour;
    items_ << item;
    inner_.drawText(cell, x, y, text);
}

void RecordingSurface::drawLine(int x1, int y1, int x2, int y2) {
    Item item;
    item.kind = ItemKind::Line;
    item.page = page_;
    item.x1 = x1, item.y1 = y1, item.x2 = x2, item.y2 = y2;
    item.penWidth = penWidth_;
    item.colour = penColour_;
    items_ << item;
    inner_.drawLine(x1, y1, x2, y2);
}

void RecordingSurface::drawBox(int x1, int y1, int x2, int y2) {
    Item item;
    item.kind = ItemKind::Box;
    item.page = page_;
    item.x1 = x1, item.y1 = y1, item.x2 = x2, item.y2 = y2;
    item.penWidth = penWidth_;
    item.colour = penColour_;
    items_ << item;
    inner_.drawBox(x1, y1, x2, y2);
}

void RecordingSurface::fillRect(const QRect& rect, const QColor& colour) {
    Item item;
    item.kind = ItemKind::Fill;
    item.page = page_;
    item.rect = rect;
    item.colour = colour;
    items_ << item;
    inner_.fillRect(rect, colour);
}

void RecordingSurface::drawRoundedRect(const QRect& rect, int radius, const QColor& fill) {
    Item item;
    item.kind = ItemKind::RoundRect;
    item.page = page_;
    item.rect = rect;
    item.radius = radius;
    item.fill = fill;
    item.penWidth = penWidth_;
    item.colour = penColour_;
    items_ << item;
    inner_.drawRoundedRect(rect, radius, fill);
}

void RecordingSurface::drawEllipse(const QRect& rect) {
    Item item;
    item.kind = ItemKind::Ellipse;
    item.page = page_;
    item.rect = rect;
    item.penWidth = penWidth_;
    item.colour = penColour_;
    items_ << item;
    inner_.drawEllipse(rect);
}

void RecordingSurface::drawPicture(const QRect& rect, const QImage& picture) {
    Item item;
    item.kind = ItemKind::Picture;
    item.page = page_;
    item.rect = rect;
    // Only the picture's size is kept, so a recording doesn't hold on to the pixels.
    item.pictureSize = picture.size();
    items_ << item;
    inner_.drawPicture(rect, picture);
}

// Returns copies of the text items of all pages, in the order they were drawn.
QList<RecordingSurface::Item> RecordingSurface::texts() const {
    QList<Item> out;
    for (const Item& item : items_)
        if (item.kind == ItemKind::Text) out << item;
    return out;
}

}  // namespace quib
