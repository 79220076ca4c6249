#pragma once
// The fields of the fixed-size binary data files: little-endian numbers, short texts in the
// code page behind a length byte, and reading a file of such records in large blocks.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quib {

inline void PutInt32(char* p, std::int32_t v) { qToLittleEndian<qint32>(v, p); }
inline std::int32_t GetInt32(const char* p) { return qFromLittleEndian<qint32>(p); }
inline void PutUInt16(char* p, std::uint16_t v) { qToLittleEndian<quint16>(v, p); }
inline std::uint16_t GetUInt16(const char* p) { return qFromLittleEndian<quint16>(p); }

inline void PutDouble(char* p, double v) {
    quint64 u;
    std::memcpy(&u, &v, sizeof u);
    qToLittleEndian<quint64>(u, p);
}

inline double GetDouble(const char* p) {
    const quint64 u = qFromLittleEndian<quint64>(p);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

inline void PutFloat(char* p, float v) {
    quint32 u;
    std::memcpy(&u, &v, sizeof u);
    qToLittleEndian<quint32>(u, p);
}

inline float GetFloat(const char* p) {
    const quint32 u = qFromLittleEndian<quint32>(p);
    float v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// A length byte and capacity bytes in the code page, zero-filled after the text; a longer
// text is cut to the capacity.
void PutString(char* p, const QString& text, int capacity);
// Bytes after the length are ignored (earlier versions left whatever was there). False when
// the length byte exceeds the capacity; the text is then cut to it.
bool GetString(const char* p, int capacity, QString& text);

// How many whole records a file of size bytes holds, at most maxRecords. Not sound when the
// size ends inside a record or holds more than maxRecords.
struct RecordCount {
    qint64 records = 0;
    bool sound = true;
};
RecordCount CountRecords(qint64 size, int recordSize, qint64 maxRecords);

// Reads records records of recordSize bytes from the file's position, blockRecords at a
// time, and calls onRecord(const char* record, qint64 n) for each, n counting from 0. False
// when the file ended or failed before them all (the whole records read up to then have
// been passed on).
template <typename OnRecord>
bool ReadRecordBlocks(QIODevice& file, int recordSize, qint64 records, qint64 blockRecords,
                      OnRecord&& onRecord) {
    QByteArray block;
    qint64 n = 0;
    while (n < records) {
        const qint64 count = std::min(blockRecords, records - n);
        block.resize(qsizetype(count * recordSize));
        const qint64 got = file.read(block.data(), block.size());
        const qint64 whole = std::max<qint64>(got, 0) / recordSize;
        for (qint64 k = 0; k < whole; ++k, ++n) onRecord(block.constData() + k * recordSize, n);
        if (whole < count) return false;
    }
    return true;
}

}  // namespace quib
