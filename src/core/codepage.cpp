/*
 * Converts between bytes and UTF-16 units with a small table for 0x80..0x9F, the identity for the
 * other bytes, and a reverse table built from both on first use. Case changes take the same route:
 * a character is encoded, its partner byte looked up and the result decoded. One unit always
 * matches one byte, so lengths agree in both directions.
 */
#include "core/codepage.h"

#include <array>

namespace quib::codepage {

namespace {

// Unicode of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

struct ReverseHigh {
    // One entry for each char16_t value, so a lookup needs no range check.
    std::array<unsigned char, 0x10000> table{};  // 0 = not in the code page
    ReverseHigh() {
        for (int b = 0; b < 256; ++b) {
            // Byte 0x80 fills the entry of U+20AC, which leaves the entry of U+0080 at 0: that
            // control cannot be encoded, while U+0081 can, since its table value is itself.
            const char16_t u = (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char16_t(b);
            table[u] = static_cast<unsigned char>(b);
        }
    }
};

const ReverseHigh& reverse() {
    static const ReverseHigh r;
    return r;
}

// Upper/lower pairs inside the code page, as bytes.
struct CaseTables {
    std::array<unsigned char, 256> up{};
    std::array<unsigned char, 256> down{};
    CaseTables() {
        // Starting from the identity lets bytes without a pair below map to themselves.
        for (int b = 0; b < 256; ++b) up[b] = down[b] = static_cast<unsigned char>(b);
        auto pair = [this](int lo, int hi) {
            up[lo] = static_cast<unsigned char>(hi);
            down[hi] = static_cast<unsigned char>(lo);
        };
        for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
        for (int c = 0xE0; c <= 0xFE; ++c)
            if (c != 0xF7) pair(c, c - 32);  // à..þ; ÷ has no partner
        pair(0x9A, 0x8A);                    // š Š
        pair(0x9C, 0x8C);                    // œ Œ
        pair(0x9E, 0x8E);                    // ž Ž
        // Set by hand because 0xFF - 32 is 0xDF, the byte of ß.
        pair(0xFF, 0x9F);                    // ÿ Ÿ
    }
};

const CaseTables& cases() {
    static const CaseTables t;
    return t;
}

}  // namespace

QChar toUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHigh[byte - 0x80]);
    return QChar(byte);
}

bool canEncode(QChar ch) {
    const char16_t u = ch.unicode();
    // U+0000 is tested apart because its valid byte 0 looks like the mark for a missing character.
    return u == 0 || reverse().table[u] != 0;
}

bool canEncode(const QString& text) {
    for (const QChar ch : text)
        if (!canEncode(ch)) return false;
    return true;
}

unsigned char fromUnicode(QChar ch) {
    const char16_t u = ch.unicode();
    if (u == 0) return 0;
    const unsigned char b = reverse().table[u];
    return b ? b : static_cast<unsigned char>('?');
}

QString decode(const char* data, qsizetype size) {
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) dst[i] = toUnicode(static_cast<unsigned char>(data[i]));
    return out;
}

QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }

QByteArray encode(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    const QChar* src = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) dst[i] = static_cast<char>(fromUnicode(src[i]));
    return out;
}

QChar toUpper(QChar ch) {
    // Without this test a letter outside the code page would come back as '?'.
    if (!canEncode(ch)) return ch;
    return toUnicode(cases().up[fromUnicode(ch)]);
}

QChar toLower(QChar ch) {
    if (!canEncode(ch)) return ch;
    return toUnicode(cases().down[fromUnicode(ch)]);
}

QString upper(const QString& text) {
    QString out = text;
    for (QChar& c : out) c = toUpper(c);
    return out;
}

QString lower(const QString& text) {
    QString out = text;
    for (QChar& c : out) c = toLower(c);
    return out;
}

}  // namespace quib::codepage
