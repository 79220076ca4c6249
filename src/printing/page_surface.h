#pragma once
// Where the print device draws: one interface for a page bitmap, the printer and a PDF page,
// so that every document is drawn by one code whatever its target. Sizes and coordinates are
// device units of the surface (bitmap pixels, printer dots, PDF canvas units); fonts are
// given in device units too, the print device converting points for each target.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

namespace quib {

// The fonts the layouts name ("Arial", "Times New Roman", "Courier New") are drawn with their
// metric-compatible stand-ins ("Liberation Sans", "Liberation Serif", "Liberation Mono"), so
// texts take the widths the layouts were made for; other names are kept.
QString ResolvePrintFontFamily(const QString& name);
// A Windows colour value (0x00BBGGRR) as a colour; the top byte is ignored.
QColor WindowsColour(int colour);

// The font a surface draws with.
struct SurfaceFont {
    QString family = QStringLiteral("Arial");  // as the layout names it
    int pixelSize = 13;                        // device units
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
    bool operator==(const SurfaceFont&) const = default;
};
// The QFont of a surface font (family resolved, pixel size at least 1).
QFont MakeQFont(const SurfaceFont& font);

class PageSurface {
public:
    virtual ~PageSurface() = default;

    // The whole page in device units.
    virtual QSize pageSize() const = 0;
    // Device units in one typographic point: what a font size in points becomes.
    virtual double unitsPerPoint() const = 0;
    // Starts the next page: a fresh white bitmap, or a new printer or PDF page after the
    // first. Pages are counted from 1.
    virtual void beginPage() = 0;
    virtual int pageCount() const = 0;

    virtual void setFont(const SurfaceFont& font) = 0;
    virtual const SurfaceFont& font() const = 0;
    // Pen of lines and boxes.
    virtual void setPen(int width, const QColor& colour) = 0;
    // Dotted lines from now on (solid when false); the pen's width and colour stay.
    virtual void setPenDotted(bool dotted) { (void)dotted; }

    // Size of a text in the current font.
    virtual int textWidth(const QString& text) const = 0;
    // The same width for a text that is only tried, not drawn (a trial size or spacing): a
    // surface that keeps the shaping of a measured text for its drawing need not keep this.
    virtual int probeWidth(const QString& text) const { return textWidth(text); }
    // Height of a line of the current font (ascent and descent), whatever the text.
    virtual int textHeight(const QString& text) const = 0;

    // The text with its top-left corner at (x, y), clipped to the cell.
    virtual void drawText(const QRect& cell, int x, int y, const QString& text) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    // The outline (x1, y1) - (x2, y1) - (x2, y2) - (x1, y2) - (x1, y1).
    virtual void drawBox(int x1, int y1, int x2, int y2) = 0;
    virtual void fillRect(const QRect& rect, const QColor& colour) = 0;
    // A rectangle with rounded corners (radius in device units), filled with fill when it is
    // valid, outlined with the pen.
    virtual void drawRoundedRect(const QRect& rect, int radius, const QColor& fill) = 0;
    // The ellipse filling the rectangle, outlined with the pen.
    virtual void drawEllipse(const QRect& rect) = 0;
    // The picture stretched into the rectangle.
    virtual void drawPicture(const QRect& rect, const QImage& picture) = 0;
};

// The drawing shared by the surfaces that paint through a QPainter.
class PainterSurface : public PageSurface {
public:
    PainterSurface();
    ~PainterSurface() override;

    void setFont(const SurfaceFont& font) override;
    const SurfaceFont& font() const override { return font_; }
    void setPen(int width, const QColor& colour) override;
    void setPenDotted(bool dotted) override;
    int textWidth(const QString& text) const override;
    int probeWidth(const QString& text) const override;
    int textHeight(const QString& text) const override;
    void drawText(const QRect& cell, int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawBox(int x1, int y1, int x2, int y2) override;
    void fillRect(const QRect& rect, const QColor& colour) override;
    void drawRoundedRect(const QRect& rect, int radius, const QColor& fill) override;
    void drawEllipse(const QRect& rect) override;
    void drawPicture(const QRect& rect, const QImage& picture) override;

protected:
    // Texts drawn from the glyphs their measuring shaped, so that a text is shaped once (the
    // PDF page, where the painter would shape every text again); off, the painter shapes the
    // string it is given.
    void setDrawsShapedText(bool on) { drawsShaped_ = on; }

    // The painter the subclass has begun on its device (null when none: nothing is drawn).
    QPainter* activePainter();
    // The active painter holding the line pen, or the text colour.
    QPainter* linePainter();
    QPainter* textPainter();
    // Puts the font, pen and base transform on the painter again (after a begin or newPage).
    void restorePainterState();
    QPainter painter_;
    QTransform baseTransform_;

private:
    // A text measured in a font: its width and, once it is to be drawn, its glyphs placed
    // from the start of its baseline.
    struct MeasuredText {
        int width = 0;
        bool shaped = false;  // glyphs holds the shaping (none for a text drawn as a string)
        QList<QGlyphRun> glyphs;
    };
    const MeasuredText& measure(const QString& text, bool forDrawing) const;

    SurfaceFont font_;
    QFont qfont_;
    QFontMetrics metrics_;
    QPen pen_;
    bool drawsShaped_ = false;
    // The text measured last and its width: a text drawn right after it was measured, and
    // lying inside its cell, needs no clip (one graphics state less per text in a PDF page).
    mutable QString measured_;
    mutable int measuredWidth_ = 0;
    // Texts by font and text: a document measures the same numbers and descriptions again
    // and again, and shaping a text costs far more than looking it up.
    mutable QHash<QString, QHash<QString, MeasuredText>> widths_;
    mutable QHash<QString, MeasuredText>* fontWidths_ = nullptr;
};

// The page bitmap of the preview: a new white image for every page.
class PageBitmapSurface : public PainterSurface {
public:
    PageBitmapSurface() = default;
    ~PageBitmapSurface() override { release(); }  // the painter ends before its image goes
    // The size of the next images, and their resolution (dots per inch, kept in the image so
    // that a saved page has the paper's size).
    void setPageFormat(QSize size, double dotsPerInch);
    QSize pageSize() const override { return size_; }
    // Fonts are measured as on the screen: 96 dots per inch.
    double unitsPerPoint() const override { return 96.0 / 72.0; }
    void beginPage() override;
    int pageCount() const override { return pages_; }
    // The page drawn so far (the painter's work is in it).
    const QImage& image() const { return image_; }
    // Ends the painting, frees the image.
    void release();

private:
    QImage image_;
    QSize size_{1, 1};
    double dotsPerInch_ = 96;
    int pages_ = 0;
};

// Logs every text, line, box and fill drawn through it, with its page, place, font and
// colour, and passes everything on to the surface it wraps (which also measures).
class RecordingSurface : public PageSurface {
public:
    enum class ItemKind { Text, Line, Box, Fill, RoundRect, Ellipse, Picture };
    struct Item {
        ItemKind kind = ItemKind::Text;
        int page = 0;
        QRect rect;                          // text: its cell; fill, shapes, pictures: the rectangle
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text: where it starts (x1, y1); lines and boxes: ends
        QString text;
        SurfaceFont font;  // text only
        int penWidth = 0;  // lines and boxes
        QColor colour;     // text, pen or fill colour
        QColor fill;       // rounded rectangles: the fill (invalid when none)
        int radius = 0;    // rounded rectangles
        QSize pictureSize; // pictures: the size of the picture drawn
    };

    explicit RecordingSurface(PageSurface& inner) : inner_(inner) {}

    QSize pageSize() const override { return inner_.pageSize(); }
    double unitsPerPoint() const override { return inner_.unitsPerPoint(); }
    // Counts the pages begun through it; items carry that number.
    void beginPage() override;
    int pageCount() const override { return page_; }
    // Numbers the page in hand where the pages begun are no document pages (the page bitmap:
    // a new image whenever the canvas is prepared).
    void setPage(int page) { page_ = page; }
    void setFont(const SurfaceFont& font) override { inner_.setFont(font); }
    const SurfaceFont& font() const override { return inner_.font(); }
    void setPen(int width, const QColor& colour) override;
    void setPenDotted(bool dotted) override { inner_.setPenDotted(dotted); }
    int textWidth(const QString& text) const override { return inner_.textWidth(text); }
    int probeWidth(const QString& text) const override { return inner_.probeWidth(text); }
    int textHeight(const QString& text) const override { return inner_.textHeight(text); }
    void drawText(const QRect& cell, int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawBox(int x1, int y1, int x2, int y2) override;
    void fillRect(const QRect& rect, const QColor& colour) override;
    void drawRoundedRect(const QRect& rect, int radius, const QColor& fill) override;
    void drawEllipse(const QRect& rect) override;
    void drawPicture(const QRect& rect, const QImage& picture) override;

    const QList<Item>& items() const { return items_; }
    // The texts only, in drawing order.
    QList<Item> texts() const;
    void clear() { items_.clear(); }

private:
    PageSurface& inner_;
    QList<Item> items_;
    int penWidth_ = 1;
    QColor penColour_ = Qt::black;
    int page_ = 0;
};

}  // namespace quib
