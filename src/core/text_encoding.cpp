/*
 * Sorts foreign bytes into UTF-8 or the code page and turns them into lines of text.
 * DecodeTextLines first scans the whole text to settle on one encoding, then splits it and decodes
 * each line with that choice. In a code-page text it also tests each line alone, so the lines that
 * were UTF-8 can be named. Both tests run on Utf8Check, whose state lasts from one feed to the
 * next.
 */
#include "core/text_encoding.h"

#include "core/codepage.h"

#include <cstring>

namespace quib {

QByteArray Utf8ByteOrderMark() { return QByteArrayLiteral("\xEF\xBB\xBF"); }

// need_ counts the continuation bytes still due, so a sequence may be cut between two calls. Once
// valid_ is false it stays false and further input is skipped. Example: C3 sets need_ to 1, then
// A8 lies within 80..BF and brings it back to 0.
void Utf8Check::feed(const char* data, qint64 size) {
    for (qint64 i = 0; i < size && valid_; ++i) {
        if (need_ == 0) {
            // Plain ASCII, eight bytes at a time: large files are mostly that.
            while (i + 8 <= size) {
                quint64 word;
                std::memcpy(&word, data + i, sizeof word);
                // The mask picks the top bit of all eight bytes; a single one set sends the block
                // to the byte-by-byte path.
                if ((word & 0x8080808080808080ULL) != 0) break;
                i += 8;
            }
            if (i >= size) break;
        }
        const auto b = static_cast<unsigned char>(data[i]);
        if (need_ == 0) {
            if (b < 0x80) continue;
            beyondAscii_ = true;
            lower_ = 0x80;
            upper_ = 0xBF;
            // C0 and C1 fall through to the invalid branch: they could only start overlong forms.
            if (b >= 0xC2 && b <= 0xDF) {
                need_ = 1;
            } else if (b == 0xE0) {
                need_ = 2;
                // E0 followed by less than A0 would be an overlong form; after ED, anything above
                // 9F would be a surrogate.
                lower_ = 0xA0;
            } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
                need_ = 2;
            } else if (b == 0xED) {
                need_ = 2;
                upper_ = 0x9F;
            } else if (b == 0xF0) {
                need_ = 3;
                lower_ = 0x90;
            } else if (b >= 0xF1 && b <= 0xF3) {
                need_ = 3;
            } else if (b == 0xF4) {
                need_ = 3;
                upper_ = 0x8F;
            } else {
                valid_ = false;
            }
        } else {
            if (b < lower_ || b > upper_) {
                valid_ = false;
                return;
            }
            // Only the first continuation byte has a narrowed range; later ones take the full
            // 80..BF.
            lower_ = 0x80;
            upper_ = 0xBF;
            --need_;
        }
    }
}

bool IsUtf8BeyondAscii(QByteArrayView bytes) {
    Utf8Check check;
    check.feed(bytes.data(), bytes.size());
    return check.utf8();
}

TextEncoding DetectTextEncoding(const QByteArray& bytes) {
    if (bytes.startsWith(Utf8ByteOrderMark())) return TextEncoding::Utf8WithMark;
    Utf8Check check;
    check.feed(bytes.constData(), bytes.size());
    // Pure ASCII ends up as CodePage, since nothing in it calls for UTF-8.
    return check.utf8() ? TextEncoding::Utf8 : TextEncoding::CodePage;
}

QString DecodeTextLine(QByteArrayView bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::CodePage) return codepage::decode(bytes.data(), bytes.size());
    return QString::fromUtf8(bytes);
}

void TextDecoding::noteUtf8Line(qint64 line) {
    ++utf8Lines;
    if (firstUtf8Lines.size() < LinesNamed) firstUtf8Lines << line;
}

QStringList DecodeTextLines(const QByteArray& bytes, TextDecoding* decoding) {
    TextDecoding found;
    found.encoding = DetectTextEncoding(bytes);
    const qsizetype skip = found.encoding == TextEncoding::Utf8WithMark ? 3 : 0;
    QStringList lines;
    ForEachLine(bytes, skip, [&](QByteArrayView line) {
        lines << DecodeTextLine(line, found.encoding);
        // The line is already appended, so the list's size is its number counted from 1.
        if (found.encoding == TextEncoding::CodePage && IsUtf8BeyondAscii(line)) found.noteUtf8Line(lines.size());
    });
    if (decoding) *decoding = found;
    return lines;
}

QString Utf8LinesText(const TextDecoding& decoding) {
    if (decoding.firstUtf8Lines.isEmpty()) return QString();
    QString text = decoding.firstUtf8Lines.size() == 1 ? QStringLiteral("riga ") : QStringLiteral("righe ");
    for (qsizetype i = 0; i < decoding.firstUtf8Lines.size(); ++i) {
        if (i > 0) text += QStringLiteral(", ");
        text += QString::number(decoding.firstUtf8Lines.at(i));
    }
    if (decoding.utf8Lines > decoding.firstUtf8Lines.size()) text += QStringLiteral(" ...");
    return text;
}

}  // namespace quib
