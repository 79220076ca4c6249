#pragma once
// Text files of one value per line, in the code page, with CR LF line ends.
// Readers accept LF alone and a missing end on the last line.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quib {

// Splits file bytes into lines (CR LF or LF; a lone CR inside a line is kept as text).
QStringList SplitLines(const QByteArray& bytes);
// Joins lines, each followed by CR LF, in the code page.
QByteArray JoinLines(const QStringList& lines);

// Reads a whole line file; false when the file can't be opened or read.
bool ReadLineFile(const QString& path, QStringList& lines, QString* error = nullptr);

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
