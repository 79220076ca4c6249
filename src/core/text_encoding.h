#pragma once
// Text that comes from elsewhere (a price list to import, a table written by another program)
// may be UTF-8 or the data files' code page. One rule decides for every reader: a text is
// UTF-8 when it starts with the UTF-8 byte-order mark, or when it is valid UTF-8 all through
// and holds bytes beyond ASCII; otherwise every byte is read in the code page. A text that
// is mostly UTF-8 with one line in the code page is therefore read in the code page, and the
// UTF-8 lines come out garbled: the readers name those lines to the user.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstring>

namespace quib {

// Calls take(QByteArrayView) with each line of text from the byte from on: a line ends at LF,
// a CR just before the LF is dropped (a lone CR inside a line is text), and a last line
// without its end counts. The code-page reader and the reader of foreign text split here.
template <typename Take>
void ForEachLine(QByteArrayView text, qsizetype from, Take&& take) {
    const char* data = text.data();
    const qsizetype size = text.size();
    qsizetype start = from;
    while (start < size) {
        const void* lf = std::memchr(data + start, '\n', size_t(size - start));
        const qsizetype stop = lf ? qsizetype(static_cast<const char*>(lf) - data) : size;
        qsizetype end = stop;
        if (end > start && data[end - 1] == '\r') --end;
        take(QByteArrayView(data + start, end - start));
        start = stop + 1;
    }
}

enum class TextEncoding { CodePage, Utf8, Utf8WithMark };

// The UTF-8 byte-order mark.
QByteArray Utf8ByteOrderMark();

// Checks bytes as strict UTF-8 (no overlong forms, no surrogates), fed piece by piece.
class Utf8Check {
public:
    void feed(const char* data, qint64 size);
    // Valid so far, with no sequence left open.
    bool valid() const { return valid_ && need_ == 0; }
    // No byte so far breaks UTF-8 (a sequence cut by the end of what was fed is no break).
    bool unbroken() const { return valid_; }
    bool beyondAscii() const { return beyondAscii_; }
    // Valid UTF-8 holding bytes beyond ASCII: only UTF-8 reads it right.
    bool utf8() const { return valid() && beyondAscii_; }

private:
    int need_ = 0;
    unsigned lower_ = 0x80;
    unsigned upper_ = 0xBF;
    bool valid_ = true;
    bool beyondAscii_ = false;
};

// Whether one line's bytes are valid UTF-8 beyond ASCII.
bool IsUtf8BeyondAscii(QByteArrayView bytes);

// The encoding of a whole text's bytes.
TextEncoding DetectTextEncoding(const QByteArray& bytes);

// One line's bytes in the encoding (the mark already dropped).
QString DecodeTextLine(QByteArrayView bytes, TextEncoding encoding);

// What decoding a whole text found.
struct TextDecoding {
    TextEncoding encoding = TextEncoding::CodePage;
    // In a text read in the code page: how many lines were UTF-8 beyond ASCII on their own,
    // and the numbers (from 1) of the first of them.
    qint64 utf8Lines = 0;
    QList<qint64> firstUtf8Lines;
    static constexpr int LinesNamed = 10;
    // Notes a line (from 1) read in the code page whose bytes were UTF-8.
    void noteUtf8Line(qint64 line);
    bool mixed() const { return encoding == TextEncoding::CodePage && utf8Lines > 0; }
};

// The lines of a whole text (CR LF or LF, a last line without its end counts, the mark
// dropped), decoded by the rule above.
QStringList DecodeTextLines(const QByteArray& bytes, TextDecoding* decoding = nullptr);

// "righe 2, 3, 7 ...": the lines a mixed text had in UTF-8, as far as they were noted.
QString Utf8LinesText(const TextDecoding& decoding);

}  // namespace quib
