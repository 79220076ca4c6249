#include "core/line_file.h"

#include "core/codepage.h"
#include "core/safe_save.h"

#include <QFile>

namespace quib {

QStringList SplitLines(const QByteArray& bytes) {
    QStringList lines;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != '\n') continue;
        qsizetype end = i;
        if (end > start && data[end - 1] == '\r') --end;
        lines << codepage::decode(data + start, end - start);
        start = i + 1;
    }
    if (start < size) {
        qsizetype end = size;
        if (data[end - 1] == '\r') --end;
        lines << codepage::decode(data + start, end - start);
    }
    return lines;
}

QByteArray JoinLines(const QStringList& lines) {
    QByteArray out;
    qsizetype total = 0;
    for (const QString& l : lines) total += l.size() + 2;
    out.reserve(total);
    for (const QString& l : lines) {
        out += codepage::encode(l);
        out += "\r\n";
    }
    return out;
}

bool ReadLineFile(const QString& path, QStringList& lines, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        lines.clear();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error) *error = f.errorString();
        lines.clear();
        return false;
    }
    lines = SplitLines(bytes);
    return true;
}

bool WriteLineFile(const QString& path, const QStringList& lines, QString* error) {
    return WriteFileAtomically(path, JoinLines(lines), error);
}

}  // namespace quib
