#include "core/line_file.h"

#include "core/system_error.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/text_encoding.h"

#include <QFile>

namespace quib {

QStringList SplitLines(const QByteArray& bytes) {
    QStringList lines;
    ForEachLine(bytes, 0, [&](QByteArrayView line) { lines << codepage::decode(line.data(), line.size()); });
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

namespace {

// The bytes of a device to its end; on a read fault only the whole lines before it.
bool ReadBytesFrom(QIODevice& device, QByteArray& bytes, QString* error) {
    bytes.clear();
    constexpr qint64 Chunk = 1 << 16;
    for (;;) {
        const qsizetype used = bytes.size();
        bytes.resize(used + Chunk);
        const qint64 got = device.read(bytes.data() + used, Chunk);
        if (got < 0) {
            bytes.resize(used);
            // Only whole lines: the last one may have been cut by the fault.
            bytes.truncate(bytes.lastIndexOf('\n') + 1);
            // A file's own error text is the system's, in English: ours is in Italian.
            if (error) *error = qobject_cast<QFileDevice*>(&device) ? LastSystemErrorText() : device.errorString();
            return false;
        }
        bytes.resize(used + got);
        if (got == 0) return true;
    }
}

// A whole file's bytes, as ReadLineFile reads them: false when it can't be opened; a read
// that fails half-way is reported by file name, and true when some lines were read.
bool ReadFileLinesBytes(const QString& path, QByteArray& bytes, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = LastSystemErrorText();
        bytes.clear();
        return false;
    }
    QString reason;
    if (ReadBytesFrom(f, bytes, &reason)) return true;
    if (error) *error = reason;
    ErrorBox(QStringLiteral("Errore di lettura nel file [") + path + QStringLiteral("]\n") + reason);
    return !bytes.isEmpty();
}

}  // namespace

bool ReadLinesFrom(QIODevice& device, QStringList& lines, QString* error) {
    QByteArray bytes;
    const bool whole = ReadBytesFrom(device, bytes, error);
    lines = SplitLines(bytes);
    return whole;
}

bool ReadLineFile(const QString& path, QStringList& lines, QString* error) {
    QByteArray bytes;
    const bool read = ReadFileLinesBytes(path, bytes, error);
    lines = SplitLines(bytes);
    return read;
}

bool ReadForeignLineFile(const QString& path, QStringList& lines, TextDecoding* decoding, QString* error) {
    QByteArray bytes;
    const bool read = ReadFileLinesBytes(path, bytes, error);
    lines = DecodeTextLines(bytes, decoding);
    return read;
}

int NumberLineToInt(const QString& line, bool& faulty) {
    for (const QChar c : line)
        if (c.unicode() >= 0x80) faulty = true;
    return TextToInt(line, faulty);
}

QString SingleLine(const QString& text) {
    // Most lines hold no break: they are shared, not copied.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
    QString out = text;
    for (QChar& c : out)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return out;
}

bool WriteLineFile(const QString& path, const QStringList& lines, QString* error) {
    return WriteFileAtomically(path, JoinLines(lines), error);
}

}  // namespace quib
