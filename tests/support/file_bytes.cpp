/*
 * Reads and writes whole files as raw bytes; without the Text flag no line ending is translated,
 * and writing makes the parent folder first.
 */
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quib::test {

QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace quib::test
