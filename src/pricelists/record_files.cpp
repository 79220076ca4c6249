#include "pricelists/record_files.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/record_io.h"
#include "core/safe_save.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <cstring>

namespace quib {

QString RecordFileError;

bool SharedTextPool::get(const char* field, int capacity, QString& text) {
    const int n = std::min(static_cast<int>(static_cast<unsigned char>(field[0])), capacity);
    if (n < MaxChars) {
        for (const Entry& e : entries_)
            if (e.size == n && std::memcmp(e.bytes.data(), field + 1, static_cast<size_t>(n)) == 0) {
                text = e.text;
                // A length byte beyond the field's room is damage even when the text matches.
                return static_cast<unsigned char>(field[0]) <= capacity;
            }
    }
    const bool sound = GetString(field, capacity, text);
    if (n < MaxChars) {
        Entry e;
        e.size = n;
        std::memcpy(e.bytes.data(), field + 1, static_cast<size_t>(n));
        e.text = text;
        if (entries_.size() < MaxEntries)
            entries_.push_back(std::move(e));
        else
            entries_[next_++ % MaxEntries] = std::move(e);
    }
    return sound;
}

void EncodeIndexRecord(const ArticleSummary& s, char* out) {
    PutInt32(out + 0, s.Code);
    PutInt32(out + 4, s.ArticleNo);
    PutString(out + 8, s.AlphaCode, AlphaCodeChars);
    out[33] = static_cast<char>(s.WorkBody);
    out[34] = static_cast<char>(s.Category);
    out[35] = static_cast<char>(s.SubCategory);
    PutString(out + 36, s.Unit, UnitChars);
    for (int i = 0; i < 3; ++i) PutDouble(out + 52 + 8 * i, s.Prices[i]);
    PutString(out + 76, s.IndexText, IndexTextChars);
    std::memset(out + SummarySize, 0, IndexRecordSize - SummarySize);
}

bool DecodeIndexRecord(const char* in, ArticleSummary& s, SharedTextPool* units) {
    s.Code = GetInt32(in + 0);
    s.ArticleNo = GetInt32(in + 4);
    bool sound = GetString(in + 8, AlphaCodeChars, s.AlphaCode);
    s.WorkBody = static_cast<std::uint8_t>(in[33]);
    s.Category = static_cast<std::uint8_t>(in[34]);
    s.SubCategory = static_cast<std::uint8_t>(in[35]);
    sound &= units ? units->get(in + 36, UnitChars, s.Unit) : GetString(in + 36, UnitChars, s.Unit);
    for (int i = 0; i < 3; ++i) s.Prices[i] = GetDouble(in + 52 + 8 * i);
    sound &= GetString(in + 76, IndexTextChars, s.IndexText);
    return sound;
}

void EncodeArticleRecord(const ArticleRecord& r, char* out) {
    PutInt32(out + 0, r.ShortTextFirst);
    PutInt32(out + 4, r.FullTextFirst);
    PutString(out + 8, r.Unit, UnitChars);
    PutInt32(out + 24, r.Code);
    PutString(out + 28, r.AlphaCode, AlphaCodeChars);
    for (int i = 0; i < 3; ++i) PutDouble(out + 53 + 8 * i, r.Prices[i]);
    PutInt32(out + 77, r.CategoryCode);
    PutFloat(out + 81, r.LabourPercent);
    PutFloat(out + 85, r.SafetyPercent);
    out[89] = static_cast<char>(r.LumpSum);
    out[90] = static_cast<char>(r.NotPrinted);
    std::memcpy(out + 91, r.Reserved.data(), r.Reserved.size());
}

bool DecodeArticleRecord(const char* in, ArticleRecord& r) {
    r.ShortTextFirst = GetInt32(in + 0);
    r.FullTextFirst = GetInt32(in + 4);
    bool sound = GetString(in + 8, UnitChars, r.Unit);
    r.Code = GetInt32(in + 24);
    sound &= GetString(in + 28, AlphaCodeChars, r.AlphaCode);
    for (int i = 0; i < 3; ++i) r.Prices[i] = GetDouble(in + 53 + 8 * i);
    r.CategoryCode = GetInt32(in + 77);
    r.LabourPercent = GetFloat(in + 81);
    r.SafetyPercent = GetFloat(in + 85);
    r.LumpSum = static_cast<std::uint8_t>(in[89]);
    r.NotPrinted = static_cast<std::uint8_t>(in[90]);
    std::memcpy(r.Reserved.data(), in + 91, r.Reserved.size());
    return sound;
}

void EncodeDescriptionRecord(const DescriptionLineRecord& r, char* out) {
    PutInt32(out + 0, r.NextLine);
    out[4] = static_cast<char>(r.ParagraphEnd);
    out[5] = static_cast<char>(r.Kind);
    PutString(out + 6, r.Text, DescriptionLineChars);
    std::memcpy(out + 49, r.Reserved.data(), r.Reserved.size());
}

bool DecodeDescriptionRecord(const char* in, DescriptionLineRecord& r) {
    r.NextLine = GetInt32(in + 0);
    r.ParagraphEnd = static_cast<std::uint8_t>(in[4]);
    r.Kind = static_cast<std::uint8_t>(in[5]);
    const bool sound = GetString(in + 6, DescriptionLineChars, r.Text);
    std::memcpy(r.Reserved.data(), in + 49, r.Reserved.size());
    return sound;
}

// --- Damaged files -------------------------------------------------------------------------

namespace {
QSet<QString>& ReportedFiles() {
    static QSet<QString> reported;
    return reported;
}
}  // namespace

void ReportDamagedFile(const QString& path) {
    const QString key = path + QLatin1Char('|') + QString::number(QFileInfo(path).size());
    if (ReportedFiles().contains(key)) return;
    ReportedFiles().insert(key);
    RecordFileError = QStringLiteral("File danneggiato [") + path + QStringLiteral("]");
    ErrorBox(RecordFileError);
}

void ResetDamagedFileReports() { ReportedFiles().clear(); }

// --- The three program-wide handles ---------------------------------------------------------

namespace {

// Record numbers are int32 and 999999999 means none: a file may hold at most that many.
constexpr qint64 MaxRecords = NoRecord;

class RecordFile {
public:
    explicit RecordFile(int recordSize) : recordSize_(recordSize) {}

    bool isOpen() const { return file_.isOpen(); }
    const QString& path() const { return path_; }

    bool open(const QString& path, bool isIndex) {
        close();
        path_ = path;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!QFileInfo::exists(path)) createEmpty(isIndex);
            file_.setFileName(path);
            if (file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
                checkSize();
                return true;
            }
        }
        RecordFileError = QStringLiteral("File articoli non trovato [") + path + QStringLiteral("]");
        ErrorBox(RecordFileError);
        return false;
    }

    void close() {
        if (file_.isOpen()) file_.close();
        records_ = 0;
    }

    std::int32_t records() const { return isOpen() ? records_ : 0; }

    bool read(std::int32_t n, char* buffer) {
        if (!isOpen() || n < 0 || n >= records_) return false;
        if (!file_.seek(qint64(n) * recordSize_) || file_.read(buffer, recordSize_) != recordSize_) {
            ioError(false);
            return false;
        }
        return true;
    }

    // n == records() appends.
    bool write(std::int32_t n, const char* buffer) {
        if (!isOpen() || n < 0 || n > records_ || n >= MaxRecords) {
            ioError(true);
            return false;
        }
        if (!file_.seek(qint64(n) * recordSize_) || file_.write(buffer, recordSize_) != recordSize_) {
            ioError(true);
            return false;
        }
        if (n == records_) ++records_;
        return true;
    }

private:
    void createEmpty(bool isIndex) {
        QFile f(path_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
        const QByteArray header(recordSize_, '\0');
        f.write(header);
        f.close();
        if (isIndex) PriceListChanged = true;
    }

    // A size that is no whole number of records (a truncated last record) or too large to be
    // numbered: the sound records are used, the file is reported.
    void checkSize() {
        const RecordCount count = CountRecords(file_.size(), recordSize_, MaxRecords);
        records_ = static_cast<std::int32_t>(count.records);
        if (!count.sound) ReportDamagedFile(path_);
    }

    void ioError(bool writing) {
        RecordFileError = (writing ? QStringLiteral("Errore di scrittura nel file [")
                                   : QStringLiteral("Errore di lettura nel file [")) +
                          path_ + QStringLiteral("]");
        ErrorBox(RecordFileError);
    }

    int recordSize_;
    QFile file_;
    QString path_;
    std::int32_t records_ = 0;
};

RecordFile& DescriptionFile() {
    static RecordFile f(DescriptionRecordSize);
    return f;
}
RecordFile& ArticleFile() {
    static RecordFile f(ArticleRecordSize);
    return f;
}
RecordFile& IndexFile() {
    static RecordFile f(IndexRecordSize);
    return f;
}

}  // namespace

QString PriceListFileName(const QString& extension, PriceListSlot slot) {
    return ResolveExistingPath(ChangeExt(PriceListPath(slot), extension));
}

bool OpenDescriptionFile(PriceListSlot slot) {
    return DescriptionFile().open(PriceListFileName(QStringLiteral("d7s"), slot), false);
}
bool OpenArticleFile(PriceListSlot slot) {
    return ArticleFile().open(PriceListFileName(QStringLiteral("e7p"), slot), false);
}
bool OpenIndexFile(PriceListSlot slot) {
    return IndexFile().open(PriceListFileName(QStringLiteral("k7y"), slot), true);
}

bool OpenPriceListFiles(PriceListSlot slot) {
    if (!OpenDescriptionFile(slot)) return false;
    if (!OpenArticleFile(slot)) {
        CloseDescriptionFile();
        return false;
    }
    if (!OpenIndexFile(slot)) {
        CloseArticleAndDescriptionFiles();
        return false;
    }
    return true;
}

bool OpenArticleAndDescriptionFiles(PriceListSlot slot) {
    if (!OpenDescriptionFile(slot)) return false;
    if (!OpenArticleFile(slot)) {
        CloseDescriptionFile();
        return false;
    }
    return true;
}

void CloseDescriptionFile() { DescriptionFile().close(); }
void CloseArticleFile() { ArticleFile().close(); }
void CloseIndexFile() { IndexFile().close(); }
void ClosePriceListFiles() {
    CloseDescriptionFile();
    CloseArticleFile();
    CloseIndexFile();
}
void CloseArticleAndDescriptionFiles() {
    CloseDescriptionFile();
    CloseArticleFile();
}

std::int32_t DescriptionFileSize() { return DescriptionFile().records(); }
std::int32_t ArticleFileSize() { return ArticleFile().records(); }
std::int32_t IndexFileSize() { return IndexFile().records(); }
QString OpenDescriptionFilePath() {
    return DescriptionFile().isOpen() ? DescriptionFile().path() : QString();
}

bool ReadArticleRecord(std::int32_t recordNo) {
    ResetArticleData(false);
    RecordFile& f = ArticleFile();
    if (recordNo < 1 || recordNo >= f.records()) return true;
    char buffer[ArticleRecordSize];
    if (!f.read(recordNo, buffer)) return false;
    ArticleRecord record;
    if (!DecodeArticleRecord(buffer, record)) ReportDamagedFile(f.path());
    static_cast<ArticleRecord&>(ArticleData) = record;
    return true;
}

bool ReadArticle(std::int32_t recordNo) {
    if (!ReadArticleRecord(recordNo)) return false;
    ReadDescriptionChain(ArticleData.ShortText, ArticleData.ShortTextFirst);
    ReadDescriptionChain(ArticleData.FullText, ArticleData.FullTextFirst);
    return true;
}

bool WriteArticleRecord(std::int32_t& recordNo) {
    RecordFile& f = ArticleFile();
    std::int32_t n = recordNo;
    if (n <= 0 || n > f.records()) n = f.records();
    char buffer[ArticleRecordSize];
    EncodeArticleRecord(ArticleData, buffer);
    if (!f.write(n, buffer)) return false;
    recordNo = n;
    return true;
}

bool WriteIndexRecord(std::int32_t& recordNo, const ArticleNode& node) {
    RecordFile& f = IndexFile();
    std::int32_t n = recordNo;
    if (n <= 0 || n > f.records()) n = f.records();
    char buffer[IndexRecordSize];
    EncodeIndexRecord(node, buffer);
    if (!f.write(n, buffer)) return false;
    recordNo = n;
    PriceListChanged = true;
    return true;
}

bool ReadDescriptionRecord(std::int32_t recordNo, DescriptionLineRecord& record) {
    RecordFile& f = DescriptionFile();
    char buffer[DescriptionRecordSize];
    if (!f.read(recordNo, buffer)) return false;
    if (!DecodeDescriptionRecord(buffer, record)) ReportDamagedFile(f.path());
    return true;
}

bool WriteDescriptionRecord(std::int32_t recordNo, const DescriptionLineRecord& record) {
    char buffer[DescriptionRecordSize];
    EncodeDescriptionRecord(record, buffer);
    return DescriptionFile().write(recordNo, buffer);
}

bool RewriteIndexFile(PriceListSlot slot) {
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    const QString path = PriceListFileName(QStringLiteral("k7y"), slot);
    if (IndexFile().isOpen() && IndexFile().path() == path) CloseIndexFile();

    // The new index is complete on disk before the old one becomes its backup.
    PendingFile out(path);
    QString error;
    bool ok = out.open(&error);
    if (ok) {
        QByteArray chunk;
        constexpr int ChunkRecords = 4096;
        chunk.reserve(qsizetype(ChunkRecords) * IndexRecordSize);
        chunk.append(QByteArray(IndexRecordSize, '\0'));
        char record[IndexRecordSize];
        for (const ArticleNode& node : ArticleList[slot]) {
            EncodeIndexRecord(node, record);
            chunk.append(record, IndexRecordSize);
            if (chunk.size() >= qsizetype(ChunkRecords) * IndexRecordSize) {
                if (!(ok = out.write(chunk))) break;
                chunk.clear();
            }
        }
        if (ok && !chunk.isEmpty()) ok = out.write(chunk);
        if (ok) ok = out.commit(BackupName(path), &error);
    }
    if (!ok) {
        RecordFileError = QStringLiteral("Errore di scrittura nel file [") + path + QStringLiteral("]");
        ErrorBox(RecordFileError);
        return false;
    }
    PriceListChanged = true;
    return true;
}

}  // namespace quib
