/*
 * Runs the poppler command-line tools and turns their output into values a test can compare. The
 * PDF readers go through RunTool, which gives an empty string on failure, so a failed run shows up
 * as empty text or height 0. InkNearTheEdges works on an image alone, such as the one PdfPageImage
 * loads.
 */
#include "support/pdf_tools.h"

#include <QColor>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

namespace quib::test {

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the program could not start; one still running at the
    // timeout is killed when process is destroyed.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool HaveTools(std::initializer_list<const char*> tools) {
    for (const char* tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
    return true;
}

bool HavePoppler() { return HaveTools({"pdfinfo", "pdftotext"}); }

QString PdfText(const QString& pdf) {
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

double PdfTextHeight(const QString& pdf, const QString& text) {
    const QString boxes = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    struct Word {
        double top, bottom;
        QString text;
    };
    QList<Word> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(boxes))
        words.push_back({m.captured(2).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Slides over the words: "Totale 12,50" needs two neighbours with exactly these texts and tops
    // less than 1 apart. The height returned is the first word's.
    for (qsizetype i = 0; i + parts.size() <= words.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < parts.size() && all; ++k) {
            const Word& w = words[i + k];
            all = w.text == parts[k] && std::abs(w.top - words[i].top) < 1;
        }
        if (all) return words[i].bottom - words[i].top;
    }
    return 0;
}

QImage PdfPageImage(const QString& pdf) {
    // With -singlefile pdftoppm adds no page number: a.pdf gives a.pdf-page.png, left beside the
    // PDF.
    const QString png = pdf + QStringLiteral("-page");
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, png});
    return QImage(png + QStringLiteral(".png"));
}

QString InkNearTheEdges(const QImage& page, int clear) {
    // With clear 10 on a page 595 wide, columns 0-9 and 585-594 count as edge. A null image has no
    // pixels, so it gives an empty string too.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((x < clear || y < clear || x >= page.width() - clear || y >= page.height() - clear) &&
                page.pixelColor(x, y) != QColor(Qt::white))
                return QStringLiteral("ink at %1,%2").arg(x).arg(y);
    return QString();
}

}  // namespace quib::test
