/*
 * Converts article text between QString and the one-byte code page, one byte per character, and
 * tests stored bytes for upper case against a table built on first use.
 */
#include "pricelists/article.h"

#include "core/codepage.h"

#include <algorithm>

namespace quib {

namespace {

struct UpperTable {
    std::array<unsigned char, 256> up{};
    UpperTable() {
        for (int b = 0; b < 256; ++b)
            up[std::size_t(b)] = codepage::fromUnicode(codepage::toUpper(codepage::toUnicode(static_cast<unsigned char>(b))));
    }
};

}  // namespace

const std::array<unsigned char, 256>& CodePageUpperBytes() {
    static const UpperTable table;
    return table.up;
}

// Gathers the differing bits of the whole text instead of leaving at the first one; a size of zero
// counts as upper case.
bool IsUpperCodePageText(const char* bytes, int size) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    const auto& up = CodePageUpperBytes();
    unsigned changed = 0;
    for (int i = 0; i < size; ++i) changed |= up[b[i]] ^ b[i];
    return changed == 0;
}

// Cuts the text at capacity and writes no terminator, so the caller has to keep the returned
// length.
int EncodeCodePageText(const QString& text, char* out, int capacity) {
    const int n = static_cast<int>(std::min<qsizetype>(text.size(), capacity));
    const QChar* src = text.constData();
    for (int i = 0; i < n; ++i) out[i] = static_cast<char>(codepage::fromUnicode(src[i]));
    return n;
}

QString DecodeCodePageText(const char* bytes, int size) {
    // The code page equals Latin-1 but for the bytes 0x80-0x9F.
    QString text = QString::fromLatin1(bytes, size);
    for (int i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b <= 0x9F) text[i] = codepage::toUnicode(b);
    }
    return text;
}

}  // namespace quib
