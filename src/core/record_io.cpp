/*
 * Converts short texts to and from length-prefixed fields and works out how many whole records a
 * file size allows.
 */
#include "core/record_io.h"

#include "core/codepage.h"

namespace quib {

void PutString(char* p, const QString& text, int capacity) {
    const int n = static_cast<int>(std::min<qsizetype>(text.size(), capacity));
    // One byte holds the length, so the capacity must not exceed 255.
    p[0] = static_cast<char>(n);
    const QChar* src = text.constData();
    for (int i = 0; i < n; ++i) p[1 + i] = static_cast<char>(codepage::fromUnicode(src[i]));
    std::memset(p + 1 + n, 0, static_cast<size_t>(capacity - n));
}

bool GetString(const char* p, int capacity, QString& text) {
    int n = static_cast<unsigned char>(p[0]);
    const bool sound = n <= capacity;
    // Keeps a damaged length byte from reading past the field.
    if (!sound) n = capacity;
    // The code page equals Latin-1 but for the bytes 0x80-0x9F.
    text = QString::fromLatin1(p + 1, n);
    // Converts in bulk first, then patches only the bytes where the two encodings differ.
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[1 + i]);
        if (b >= 0x80 && b <= 0x9F) text[i] = codepage::toUnicode(b);
    }
    return sound;
}

RecordCount CountRecords(qint64 size, int recordSize, qint64 maxRecords) {
    RecordCount count;
    count.records = size / recordSize;
    // 1050 bytes in records of 100 give 10 records, not sound; recordSize must not be 0.
    count.sound = size % recordSize == 0;
    if (count.records > maxRecords) {
        count.records = maxRecords;
        count.sound = false;
    }
    return count;
}

}  // namespace quib
