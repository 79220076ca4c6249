// The version-6 index conversion: one of the list's two files (index ".k6y" or articles
// ".e6p") comes from the input, the other is a small sound one.
//
// Input: a selector byte (bit 0: the input is the article file), then the file's bytes.
#include "fuzz_support.h"

#include "pricelists/old_version_import.h"
#include "pricelists/record_files.h"

#include <QtEndian>

#include <cstring>

namespace quib::fuzz {

namespace {

QByteArray SoundIndex() {
    QByteArray bytes(ArticleIndexRecordV6Size * 3, '\0');
    for (int i = 1; i < 3; ++i) {
        char* r = bytes.data() + i * ArticleIndexRecordV6Size;
        qToLittleEndian<qint32>(i * 10, r);
        qToLittleEndian<qint32>(i, r + 4);
        r[8] = 1;
        r[9] = 'A';
        r[33] = 5;
        std::memcpy(r + 34, "SCAVO", 5);
    }
    return bytes;
}

QByteArray SoundArticles() {
    QByteArray bytes(ArticleRecordSize * 3, '\0');
    return bytes;
}

}  // namespace

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    ClearDataFolder();
    ResetState();
    const Selected in = Select(input);
    const bool articles = in.selector & 1;
    WriteBytes(DataPath(QStringLiteral("vecchio.k6y")), articles ? SoundIndex() : in.rest);
    WriteBytes(DataPath(QStringLiteral("vecchio.e6p")), articles ? in.rest : SoundArticles());
    const QString target = DataPath(QStringLiteral("vecchio.k7y"));
    if (ConvertOldArticleIndex(DataPath(QStringLiteral("vecchio.k6y")), target, DataPath(QStringLiteral("vecchio.e6p")))) {
        // Whole new records only, never more than the old index held (header included): an
        // article that cannot be read is left out, not written at price 0.
        const qint64 oldSize = ReadBytes(DataPath(QStringLiteral("vecchio.k6y"))).size();
        const qint64 records = (oldSize + ArticleIndexRecordV6Size - 1) / ArticleIndexRecordV6Size;
        const qint64 newSize = ReadBytes(target).size();
        if (newSize % IndexRecordSize != 0 || newSize > records * IndexRecordSize) std::abort();
    }
}

QList<QByteArray> WriteSeeds() {
    return {WithSelector(0, SoundIndex()), WithSelector(1, SoundArticles())};
}

}  // namespace quib::fuzz
