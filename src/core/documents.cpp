/*
 * Defines the program-wide paths of the current documents, empties them all in one call, and
 * composes print job titles from a title and a path.
 */
#include "core/documents.h"

#include <QFileInfo>

namespace quib {

QString BillFile;
QString BookFile;
QString RebarFile;
std::array<QString, 2> PriceListFile;
QString CostSiteFile;
QString ScheduleFile;
int PriceColumn = 0;

void ResetDocumentPaths() {
    BillFile.clear();
    BookFile.clear();
    RebarFile.clear();
    PriceListFile = {};
    CostSiteFile.clear();
    ScheduleFile.clear();
    PriceColumn = 0;
}

QString PrintJobTitle(const QString& title, const QString& documentFile) {
    const QString name = title.trimmed();
    const QString file = QFileInfo(documentFile).fileName();
    // With both blank this returns the empty file name.
    if (name.isEmpty()) return file;
    return file.isEmpty() ? name : name + QStringLiteral(" - ") + file;
}

}  // namespace quib
