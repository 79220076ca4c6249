/*
 * Draws one preview page at a time, turns a clicked pixel into model coordinates and their texts,
 * and saves a page picture as a BMP file. A page runs from the source's drawPage through a
 * temporary bitmap surface into a QImage that outlives it. Saving encodes the whole file in memory
 * first, with Qt's writer or the 16-bit encoder here, and only then writes to disk.
 */
#include "printing/page_preview.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quib {

QImage PreviewBitmap;
int PreviewPointX = 0;
int PreviewPointY = 0;
bool ModifyModelChosen = false;
QString LastPreviewImageName;

QImage SurfacePageSource::pageImage(int n) {
    // Numbers out of range stop here, so pageFormat and drawPage are called from here only with 1
    // to pageCount().
    if (n < 1 || n > pageCount()) return QImage();
    const PreviewPageFormat format = pageFormat(n);
    PageBitmapSurface bitmap;
    bitmap.setPageFormat(format.size, format.dotsPerInch);
    bitmap.beginPage();
    drawPage(n, bitmap);
    // A copy of its own: the bitmap's painter ends with it.
    QImage page = bitmap.image().copy();
    bitmap.release();
    return page;
}

namespace {

// With pixel 300, scale 2, offset 1 and border 2 the result is 150 - 1 - 2 = 147. NaN and infinity
// give 0, and the clamp keeps the conversion to int within range. A zero scale still subtracts
// offset and border.
int Quotient(int pixel, double scale, double offset, double border) {
    const double q = scale == 0 ? 0.0 : pixel / scale;
    const double v = q - offset - border;
    if (!std::isfinite(v)) return 0;
    return int(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

void PutLe16(QByteArray& bytes, int at, quint16 v) {
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char(v >> 8);
}

void PutLe32(QByteArray& bytes, int at, quint32 v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

QPoint MapPreviewPoint(const PreviewPointMapping& m, int x, int y) {
    const double border = PreviewPointMapping::borderOf(m.border);
    return QPoint(Quotient(x, m.xScale, m.xOffset, border), Quotient(y, m.yScale, m.yOffset, border));
}

QString PreviewPointHint(QPoint point) {
    return FormatNumber(0, false, point.x()) + QLatin1Char(',') + FormatNumber(0, false, point.y());
}

QString PreviewPointMessage(QPoint point) {
    return QStringLiteral("Le coordinate del punto sono: x = ") + FormatNumber(0, false, point.x()) +
           QStringLiteral("     y = ") + FormatNumber(0, false, point.y());
}

QByteArray Bitmap16Bytes(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Rows are padded to four bytes: a width of 3 is 48 bits, (48 + 31) / 32 = 2 words, so 8
    // bytes. The 64-bit arithmetic lets the size check below see totals beyond an int.
    const qint64 stride = ((qint64(w) * 16 + 31) / 32) * 4;
    const qint64 total = 54 + stride * h;
    if (image.isNull() || total > std::numeric_limits<int>::max()) return QByteArray();
    QByteArray bytes(int(total), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe32(bytes, 2, quint32(total));
    // Pixels start after the 14-byte file header and the 40-byte info header. Fields not written,
    // such as the compression, keep the zeros of the fill; zero compression at 16 bits means
    // 5-5-5.
    PutLe32(bytes, 10, 54);
    PutLe32(bytes, 14, 40);
    PutLe32(bytes, 18, quint32(w));
    PutLe32(bytes, 22, quint32(h));
    PutLe16(bytes, 26, 1);
    PutLe16(bytes, 28, 16);
    PutLe32(bytes, 34, quint32(stride * h));
    PutLe32(bytes, 38, quint32(std::max(0, image.dotsPerMeterX())));
    PutLe32(bytes, 42, quint32(std::max(0, image.dotsPerMeterY())));
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const int at = int(54 + stride * (h - 1 - y));  // bottom-up
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            // Each channel loses its low three bits: red 255, green 128, blue 8 become 31, 16, 1,
            // packed as 31744 + 512 + 1 = 32257.
            const quint16 v = quint16(((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3));
            PutLe16(bytes, at + 2 * x, v);
        }
    }
    return bytes;
}

QString SavePageImage(const QImage& image, int kind, const QString& fileName) {
    const QString name = ChangeExt(fileName, QStringLiteral("bmp"));
    if (name.isEmpty() || image.isNull()) return QString();
    QByteArray bytes;
    if (kind == PageImageColour16) {
        bytes = Bitmap16Bytes(image);
    } else {
        QImage converted = image;
        if (kind == PageImageMono)
            converted = image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
        else if (kind == PageImageColour8) {
            converted = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
            // A full palette: with few colours the writer would pack the pixels in 4 bits.
            QList<QRgb> palette = converted.colorTable();
            while (palette.size() < 256) palette << qRgb(0, 0, 0);
            converted.setColorTable(palette);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A failed save may leave part of a file in the buffer; clearing it makes the failure
        // visible to the test below.
        if (!converted.save(&buffer, "BMP")) bytes.clear();
    }
    QString error;
    // Empty bytes mean that the encoding failed in either branch. The write is then skipped, so an
    // existing file stays as it was.
    if (bytes.isEmpty()) error = QStringLiteral("immagine non convertibile");
    if (bytes.isEmpty() || !WriteFileAtomically(name, bytes, &error)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + name + QLatin1Char('\n') + error);
        return QString();
    }
    return name;
}

}  // namespace quib
