#include "support/pdf_tools.h"

#include <QColor>
#include <QProcess>
#include <QStandardPaths>

namespace quib::test {

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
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

QImage PdfPageImage(const QString& pdf) {
    const QString png = pdf + QStringLiteral("-page");
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, png});
    return QImage(png + QStringLiteral(".png"));
}

QString InkNearTheEdges(const QImage& page, int clear) {
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((x < clear || y < clear || x >= page.width() - clear || y >= page.height() - clear) &&
                page.pixelColor(x, y) != QColor(Qt::white))
                return QStringLiteral("ink at %1,%2").arg(x).arg(y);
    return QString();
}

}  // namespace quib::test
