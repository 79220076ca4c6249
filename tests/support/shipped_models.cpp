/*
 * Copies page models and bitmaps from the shipped data folder, stopping at the first failure.
 * QFile::copy never overwrites, so a name already in folder gives false, as does finding nothing
 * to copy.
 */
#include "support/shipped_models.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace quib::test {

bool CopyShippedModels(const QString& folder) {
    const QDir shipped(QStringLiteral(QUIB_SHIPPED_DATA));
    const QDir into(folder);
    const QStringList names =
        shipped.entryList({QStringLiteral("*.pcp"), QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) return false;
    for (const QString& name : names)
        if (!QFile::copy(shipped.filePath(name), into.filePath(name))) return false;
    return true;
}

}  // namespace quib::test
