/*
 * Paints a PDF through Qt's writer at a fixed 1200 dots per inch, with a base transform that
 * scales canvas units onto those dots. The constructor sets resolution, paper and title before the
 * painter begins, since that opens the first page. The caller then draws on surface() and calls
 * beginPage() for each page; the first call only counts the page already open. New paper set
 * meanwhile waits in the surface until the next page break. finish() ends the painter and checks
 * the file on disk, and the destructor calls it if nobody did.
 */
#include "printing/pdf_document.h"

#include <QFileInfo>
#include <QPdfWriter>

#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quib {

PdfDocument* CurrentPrintPdf = nullptr;
QString PdfFileName;

namespace {

// Qt's writer compresses every page through two fresh buffers of 10 MB. glibc gives such
// blocks back to the system when they are freed and faults them in again for the next page,
// which cost a PDF of a thousand pages more time than the compressing itself: the freed heap
// is kept instead (up to 64 MB; set once, for the whole process).
void KeepPageBuffers() {
#if defined(__GLIBC__)
    static const bool kept = [] {
        // Must stay above the 10 MB of one buffer, or the buffers would be mapped and unmapped for
        // each page again.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)kept;
#endif
}

// The writer's own resolution; the canvas units are scaled onto it.
constexpr int WriterResolution = 1200;

QPageLayout LayoutOf(const QPageSize& paper, QPageLayout::Orientation orientation) {
    return QPageLayout(paper, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

class PdfSurface : public PainterSurface {
public:
    PdfSurface(QPdfWriter& writer, double unitsPerPoint) : writer_(writer), unitsPerPoint_(unitsPerPoint) {
        // Writer dots per canvas unit: at 1.332 units per point, 1200 / (72 * 1.332) is about
        // 12.51.
        const double scale = WriterResolution / (72.0 * unitsPerPoint_);
        baseTransform_ = QTransform::fromScale(scale, scale);
        setDrawsShapedText(true);
    }

    bool open() {
        if (!painter_.begin(&writer_)) return false;
        restorePainterState();
        return true;
    }
    bool close() { return painter_.isActive() ? painter_.end() : false; }

    // Reads the layout the writer has now, so a pending one does not show until its page begins.
    QSize pointsOfPage() const {
        const QSizeF size = writer_.pageLayout().fullRect(QPageLayout::Point).size();
        return QSize(int(std::lround(size.width())), int(std::lround(size.height())));
    }
    QSize pageSize() const override {
        const QSize pts = pointsOfPage();
        return QSize(int(std::lround(pts.width() * unitsPerPoint_)),
                     int(std::lround(pts.height() * unitsPerPoint_)));
    }
    double unitsPerPoint() const override { return unitsPerPoint_; }
    void beginPage() override {
        if (!painter_.isActive()) return;
        if (started_) {
            // The layout has to reach the writer before newPage(), which makes the page from it.
            // One set before the first beginPage() waits for the second call, as page 1 is already
            // open.
            if (pending_) {
                writer_.setPageLayout(*pending_);
                pending_.reset();
            }
            writer_.newPage();
            restorePainterState();
        }
        started_ = true;
        ++pages_;
    }
    int pageCount() const override { return pages_; }
    // Several calls before a page break leave only the last layout.
    void setPending(const QPageLayout& layout) {
        if (painter_.isActive())
            pending_ = std::make_unique<QPageLayout>(layout);
        else
            writer_.setPageLayout(layout);
    }

private:
    QPdfWriter& writer_;
    double unitsPerPoint_;
    bool started_ = false;
    int pages_ = 0;
    std::unique_ptr<QPageLayout> pending_;
};

}  // namespace

// The surface keeps a reference to the writer, so the writer must be declared first: it is then
// built before the surface and destroyed after it.
struct PdfDocument::Impl {
    Impl(const QString& name, double upp) : fileName(name), writer(name), surface(writer, upp) {}
    QString fileName;
    QPdfWriter writer;
    PdfSurface surface;
    bool open = false;
    bool finished = false;
};

PdfDocument::PdfDocument(const QString& fileName, const QPageSize& paper,
                         QPageLayout::Orientation orientation, double unitsPerPoint, const QString& title) {
    // The negated test also catches NaN. Zero would otherwise end up as a divisor in the surface's
    // scale.
    if (!(unitsPerPoint >= 0.01) || !std::isfinite(unitsPerPoint)) unitsPerPoint = 1.332;
    KeepPageBuffers();
    d = std::make_unique<Impl>(fileName, unitsPerPoint);
    d->writer.setResolution(WriterResolution);
    d->writer.setPageLayout(LayoutOf(paper, orientation));
    d->writer.setCreator(QStringLiteral("quib"));
    d->writer.setTitle(title.isEmpty() ? QFileInfo(fileName).completeBaseName() : title);
    d->open = d->surface.open();
}

PdfDocument::~PdfDocument() {
    if (d && !d->finished) finish();
}

bool PdfDocument::isOpen() const { return d->open; }
QString PdfDocument::fileName() const { return d->fileName; }
double PdfDocument::unitsPerPoint() const { return d->surface.unitsPerPoint(); }

void PdfDocument::setPageLayout(const QPageSize& paper, QPageLayout::Orientation orientation) {
    d->surface.setPending(LayoutOf(paper, orientation));
}

QSize PdfDocument::pageSizePoints() const { return d->surface.pointsOfPage(); }

PageSurface& PdfDocument::surface() { return d->surface; }

bool PdfDocument::finish() {
    // Only the first call can report success; a later one returns false even if the file is
    // complete.
    if (d->finished) return false;
    d->finished = true;
    if (!d->open) return false;
    const bool ok = d->surface.close();
    const QFileInfo info(d->fileName);
    return ok && info.isFile() && info.size() > 0;
}

}  // namespace quib
