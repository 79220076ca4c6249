#pragma once
// Text files of one value per line, in the code page, with CR LF line ends.
// Readers accept LF alone and a missing end on the last line.
#include "core/text_encoding.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace quib {

// Splits file bytes into lines (CR LF or LF; a lone CR inside a line is kept as text).
QStringList SplitLines(const QByteArray& bytes);
// Joins lines, each followed by CR LF, in the code page.
QByteArray JoinLines(const QStringList& lines);

// Reads the lines of a device to its end. False when a read failed: lines then holds the
// whole lines read before the fault (a last line without its end may be cut and is dropped)
// and error says why.
bool ReadLinesFrom(QIODevice& device, QStringList& lines, QString* error = nullptr);

// Reads a whole line file; false when the file can't be opened (a missing file is no error
// to report). A read that fails half-way keeps the whole lines read before the fault and
// reports the file by name ("Errore di lettura nel file [...]"); the result is then true
// when at least one line was read, so the caller uses them and defaults the rest.
bool ReadLineFile(const QString& path, QStringList& lines, QString* error = nullptr);

// The same for a text that may come from elsewhere: UTF-8 or the code page, by the rule of
// DetectTextEncoding; decoding (when given) says which, and which lines were UTF-8 in a text
// read in the code page.
bool ReadForeignLineFile(const QString& path, QStringList& lines, TextDecoding* decoding = nullptr,
                         QString* error = nullptr);

// A number line of a data file, read as TextToInt reads it. A character outside ASCII makes
// the line faulty too: typed numbers drop such characters (a currency sign), but in a file
// they are damage.
int NumberLineToInt(const QString& line, bool& faulty);

// A value to be written as one line: each CR or LF becomes a blank, so it can't split into
// lines that shift every value after it.
QString SingleLine(const QString& text);

// Writes a whole line file through a temporary file and a rename: a failed write leaves
// the previous file as it was. False (with the reason) on failure.
bool WriteLineFile(const QString& path, const QStringList& lines, QString* error = nullptr);

// Reads a line file one value after another; past the end every line reads as empty text,
// so a short file yields the defaults its reader gives to empty lines.
class LineReader {
public:
    LineReader() = default;
    explicit LineReader(QStringList lines) : lines_(std::move(lines)) {}
    bool open(const QString& path, QString* error = nullptr) { return ReadLineFile(path, lines_, error); }
    QString next() { return pos_ < lines_.size() ? lines_.at(pos_++) : (++pos_, QString()); }
    void skip(int n) { pos_ += n; }
    bool atEnd() const { return pos_ >= lines_.size(); }
    qsizetype position() const { return pos_; }
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
    qsizetype pos_ = 0;
};

// Collects the lines of a file to be written and writes them in one go.
class LineWriter {
public:
    LineWriter& operator<<(const QString& line) {
        lines_ << line;
        return *this;
    }
    void add(const QString& line) { lines_ << line; }
    const QStringList& lines() const { return lines_; }
    bool save(const QString& path, QString* error = nullptr) const {
        return WriteLineFile(path, lines_, error);
    }

private:
    QStringList lines_;
};

}  // namespace quib
