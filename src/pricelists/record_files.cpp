#include "pricelists/record_files.h"

#include "core/system_error.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/record_io.h"
#include "core/safe_save.h"
#include "core/text.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstring>

namespace quib {

QString RecordFileError;

namespace {

// Where each field lies in its record, named once; the writers and the readers both use these.

// Index file ".k7y": bytes 0-230 are the ArticleSummary, 231-233 the high bytes of its category
// levels (the summary holds their low bytes), the rest is zero. Lists written before the high
// bytes have zeros there and read as the low bytes alone.
constexpr int IdxCode = 0;
constexpr int IdxArticleNo = 4;
constexpr int IdxAlphaCode = 8;
constexpr int IdxWorkBody = 33;
constexpr int IdxCategory = 34;
constexpr int IdxSubCategory = 35;
constexpr int IdxUnit = 36;
constexpr int IdxPrices = 52;  // three doubles
constexpr int IdxIndexText = 76;
constexpr int IdxReserved = 231;
constexpr int IdxLevelHighBytes = 231;  // work body, category, sub-category
static_assert(IdxIndexText + 1 + IndexTextChars == IdxReserved && IdxReserved == SummarySize);

// Article file ".e7p": packed, the doubles sit at odd offsets.
constexpr int ArtShortTextFirst = 0;
constexpr int ArtFullTextFirst = 4;
constexpr int ArtUnit = 8;
constexpr int ArtCode = 24;
constexpr int ArtAlphaCode = 28;
constexpr int ArtPrices = 53;  // three doubles
constexpr int ArtCategoryCode = 77;
constexpr int ArtLabourPercent = 81;
constexpr int ArtSafetyPercent = 85;
constexpr int ArtLumpSum = 89;
constexpr int ArtNotPrinted = 90;
constexpr int ArtReserved = 91;
static_assert(ArtReserved + int(std::tuple_size_v<decltype(ArticleRecord::Reserved)>) == ArticleRecordSize);

// Description file ".d7s".
constexpr int DescNextLine = 0;
constexpr int DescParagraphEnd = 4;
constexpr int DescKind = 5;
constexpr int DescText = 6;
constexpr int DescReserved = 49;
static_assert(DescText + 1 + DescriptionLineChars == DescReserved);
static_assert(DescReserved + int(std::tuple_size_v<decltype(DescriptionLineRecord::Reserved)>) ==
              DescriptionRecordSize);

constexpr int PriceBytes = 8;

// A length-prefixed string field of Capacity bytes, as PutString and GetString write and read
// it, from and to the bytes a summary keeps.
template <int Capacity>
void PutBytes(char* p, const CodePageText<Capacity>& text) {
    p[0] = static_cast<char>(text.size());
    std::memcpy(p + 1, text.data(), std::size_t(text.size()));
    std::memset(p + 1 + text.size(), 0, std::size_t(Capacity - text.size()));
}

template <int Capacity>
bool GetBytes(const char* p, CodePageText<Capacity>& text) {
    const int n = static_cast<unsigned char>(p[0]);
    text.setBytes(p + 1, std::min(n, Capacity));
    return n <= Capacity;
}

}  // namespace

void EncodeIndexRecord(const ArticleSummary& s, char* out) {
    PutInt32(out + IdxCode, s.Code);
    PutInt32(out + IdxArticleNo, s.ArticleNo);
    PutBytes(out + IdxAlphaCode, s.AlphaCode);
    const std::array<std::uint16_t, 3> levels = {s.WorkBody, s.Category, s.SubCategory};
    out[IdxWorkBody] = static_cast<char>(levels[0] & 0xFF);
    out[IdxCategory] = static_cast<char>(levels[1] & 0xFF);
    out[IdxSubCategory] = static_cast<char>(levels[2] & 0xFF);
    PutBytes(out + IdxUnit, s.Unit);
    for (int i = 0; i < 3; ++i) PutDouble(out + IdxPrices + PriceBytes * i, s.Prices[i]);
    PutBytes(out + IdxIndexText, s.IndexText);
    std::memset(out + IdxReserved, 0, IndexRecordSize - IdxReserved);
    for (std::size_t i = 0; i < 3; ++i) out[IdxLevelHighBytes + int(i)] = static_cast<char>(levels[i] >> 8);
}

bool DecodeIndexRecord(const char* in, ArticleSummary& s) {
    s.Code = GetInt32(in + IdxCode);
    s.ArticleNo = GetInt32(in + IdxArticleNo);
    bool sound = GetBytes(in + IdxAlphaCode, s.AlphaCode);
    const auto level = [in](int low, int i) {
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(in[low]) |
                                          static_cast<std::uint8_t>(in[IdxLevelHighBytes + i]) << 8);
    };
    s.WorkBody = level(IdxWorkBody, 0);
    s.Category = level(IdxCategory, 1);
    s.SubCategory = level(IdxSubCategory, 2);
    sound &= GetBytes(in + IdxUnit, s.Unit);
    for (int i = 0; i < 3; ++i) s.Prices[i] = GetDouble(in + IdxPrices + PriceBytes * i);
    sound &= GetBytes(in + IdxIndexText, s.IndexText);
    return sound;
}

void EncodeArticleRecord(const ArticleRecord& r, char* out) {
    PutInt32(out + ArtShortTextFirst, r.ShortTextFirst);
    PutInt32(out + ArtFullTextFirst, r.FullTextFirst);
    PutString(out + ArtUnit, r.Unit, UnitChars);
    PutInt32(out + ArtCode, r.Code);
    PutString(out + ArtAlphaCode, r.AlphaCode, AlphaCodeChars);
    for (int i = 0; i < 3; ++i) PutDouble(out + ArtPrices + PriceBytes * i, r.Prices[i]);
    PutInt32(out + ArtCategoryCode, r.CategoryCode);
    PutFloat(out + ArtLabourPercent, r.LabourPercent);
    PutFloat(out + ArtSafetyPercent, r.SafetyPercent);
    out[ArtLumpSum] = static_cast<char>(r.LumpSum);
    out[ArtNotPrinted] = static_cast<char>(r.NotPrinted);
    std::memcpy(out + ArtReserved, r.Reserved.data(), r.Reserved.size());
}

bool DecodeArticleRecord(const char* in, ArticleRecord& r) {
    r.ShortTextFirst = GetInt32(in + ArtShortTextFirst);
    r.FullTextFirst = GetInt32(in + ArtFullTextFirst);
    bool sound = GetString(in + ArtUnit, UnitChars, r.Unit);
    r.Code = GetInt32(in + ArtCode);
    sound &= GetString(in + ArtAlphaCode, AlphaCodeChars, r.AlphaCode);
    for (int i = 0; i < 3; ++i) r.Prices[i] = GetDouble(in + ArtPrices + PriceBytes * i);
    r.CategoryCode = GetInt32(in + ArtCategoryCode);
    r.LabourPercent = GetFloat(in + ArtLabourPercent);
    r.SafetyPercent = GetFloat(in + ArtSafetyPercent);
    r.LumpSum = static_cast<std::uint8_t>(in[ArtLumpSum]);
    r.NotPrinted = static_cast<std::uint8_t>(in[ArtNotPrinted]);
    std::memcpy(r.Reserved.data(), in + ArtReserved, r.Reserved.size());
    return sound;
}

void EncodeDescriptionRecord(const DescriptionLineRecord& r, char* out) {
    PutInt32(out + DescNextLine, r.NextLine);
    out[DescParagraphEnd] = static_cast<char>(r.ParagraphEnd);
    out[DescKind] = static_cast<char>(r.Kind);
    PutString(out + DescText, r.Text, DescriptionLineChars);
    std::memcpy(out + DescReserved, r.Reserved.data(), r.Reserved.size());
}

bool DecodeDescriptionRecord(const char* in, DescriptionLineRecord& r) {
    r.NextLine = GetInt32(in + DescNextLine);
    r.ParagraphEnd = static_cast<std::uint8_t>(in[DescParagraphEnd]);
    r.Kind = static_cast<std::uint8_t>(in[DescKind]);
    const bool sound = GetString(in + DescText, DescriptionLineChars, r.Text);
    std::memcpy(r.Reserved.data(), in + DescReserved, r.Reserved.size());
    return sound;
}

// --- Damaged files -------------------------------------------------------------------------

namespace {
QSet<QString>& ReportedFiles() {
    static QSet<QString> reported;
    return reported;
}

// Files whose mending the user refused, by path and size.
QSet<QString>& RefusedMends() {
    static QSet<QString> refused;
    return refused;
}

// Refusals of a damaged list, by its files' paths and sizes.
QSet<QString>& RefusedDamagedLists() {
    static QSet<QString> refused;
    return refused;
}

// Files whose mending the user agreed to when their list was opened for writing, by path and
// size.
QSet<QString>& AgreedMends() {
    static QSet<QString> agreed;
    return agreed;
}

// The error boxes waiting for a HeldRecordFileErrors to end.
int ErrorHolds = 0;
QStringList HeldErrorTexts;
}  // namespace

HeldRecordFileErrors::HeldRecordFileErrors() { ++ErrorHolds; }

HeldRecordFileErrors::~HeldRecordFileErrors() {
    if (--ErrorHolds > 0) return;
    const QStringList texts = std::exchange(HeldErrorTexts, {});
    for (const QString& text : texts) ErrorBox(text);
}

QStringList HeldRecordFileErrors::take() { return std::exchange(HeldErrorTexts, {}); }

bool RecordFileErrorsAreHeld() { return ErrorHolds > 0; }

void RecordFileErrorBox(const QString& text) {
    if (ErrorHolds > 0)
        HeldErrorTexts.push_back(text);
    else
        ErrorBox(text);
}

void ReportDamagedFile(const QString& path) {
    const QString key = path + QLatin1Char('|') + QString::number(QFileInfo(path).size());
    if (ReportedFiles().contains(key)) return;
    ReportedFiles().insert(key);
    RecordFileError = QStringLiteral("File danneggiato [") + path + QStringLiteral("]");
    ErrorBox(RecordFileError);
}

void ReportDamagedArticle(const QString& path, const QString& article) {
    // Once for each state of the file, naming the first article met: a file cut short, or
    // missing, may leave many articles without their records, and a document asks for each.
    const QString key = path + QLatin1Char('|') + QString::number(QFileInfo(path).size()) + QStringLiteral("|article");
    if (ReportedFiles().contains(key)) return;
    ReportedFiles().insert(key);
    const bool lines = path.endsWith(QLatin1String(".d7s"), Qt::CaseInsensitive);
    RecordFileError = QStringLiteral("Articolo %1 danneggiato: il file [%2] non ne contiene %3. "
                                     "L'articolo non può essere usato finché non viene reinserito.")
                          .arg(article, path,
                               lines ? QStringLiteral("la descrizione intera") : QStringLiteral("il record intero"));
    ErrorBox(RecordFileError);
}

void ResetDamagedFileReports() {
    ReportedFiles().clear();
    RefusedMends().clear();
    AgreedMends().clear();
    RefusedDamagedLists().clear();
}

// --- The three program-wide handles ---------------------------------------------------------

std::function<qint64(const QString& path, qint64 offset, qint64 size)> RecordFileRoomHook;

qint64 WriteRecordBytes(QFile& file, const char* data, qint64 size) {
    if (!RecordFileRoomHook) return file.write(data, size);
    const qint64 room = std::clamp<qint64>(RecordFileRoomHook(file.fileName(), file.pos(), size), 0, size);
    const qint64 written = room > 0 ? file.write(data, room) : 0;
    if (written == room && room < size) errno = ENOSPC;
    return written;
}

namespace {

// Record numbers are int32 and 999999999 means none: a file may hold at most that many.
constexpr qint64 MaxRecords = NoRecord;

// The bytes of an article or description record before its reserved ones: a record cut
// after them lost nothing that is read.
int UsedRecordBytes(int recordSize) {
    return recordSize == ArticleRecordSize ? ArtReserved : recordSize == DescriptionRecordSize ? DescReserved : recordSize;
}

QString LastRecordFilledText() {
    return QStringLiteral("l'ultimo record ha perso solo i byte di riserva, che saranno completati con zeri");
}

QString WithReason(const QString& text, const QString& reason) {
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

// The slot whose article and description files a HeldArticleFiles keeps open; -1 when none.
int HeldSlot = -1;

class RecordFile {
public:
    explicit RecordFile(int recordSize) : recordSize_(recordSize) {}

    const QString& path() const { return path_; }

    bool isOpen() const { return file_.isOpen() || absent_; }
    bool writable() const { return file_.isOpen() && writable_; }

    // For reading the file is opened read-only and never written: a missing file reads as
    // one without records (nothing is created), and a record cut short is not read (the
    // article it belongs to is named by its reader). For writing the file is mended first,
    // when the user agrees.
    bool open(const QString& path, bool isIndex, RecordFileAccess access) {
        close();
        path_ = path;
        if (access == RecordFileAccess::Read) {
            if (!QFileInfo::exists(path)) {
                absent_ = true;
                records_ = 0;
                RecordFileError.clear();
                return true;
            }
            file_.setFileName(path);
            if (file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                writable_ = false;
                countWholeRecords();
                RecordFileError.clear();
                return true;
            }
        } else {
            for (int attempt = 0; attempt < 2; ++attempt) {
                if (!QFileInfo::exists(path)) createEmpty(isIndex);
                file_.setFileName(path);
                if (file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
                    writable_ = true;
                    if (!completeRecords(isIndex)) {
                        close();
                        return false;
                    }
                    RecordFileError.clear();
                    return true;
                }
            }
        }
        RecordFileError = WithReason(QStringLiteral("File articoli non trovato [") + path + QStringLiteral("]"),
                                     LastSystemErrorText());
        ErrorBox(RecordFileError);
        return false;
    }

    void close() {
        flush();
        if (file_.isOpen()) file_.close();
        absent_ = false;
        writable_ = false;
        records_ = 0;
        cachedCount_ = 0;
        keepBlocks(false);
        reported_ = false;
        // Whoever closes a file also ends a hold on the files (see HeldArticleFiles).
        HeldSlot = -1;
    }

    // Reports the open file as damaged, once while it is open.
    void reportDamage() {
        if (reported_) return;
        reported_ = true;
        ReportDamagedFile(path_);
    }

    std::int32_t records() const { return isOpen() ? records_ : 0; }

    bool read(std::int32_t n, char* buffer) {
        if (!isOpen() || n < 0 || n >= records_) return false;
        if (!pending_.isEmpty() && n >= pendingFirst_) {
            std::memcpy(buffer, pending_.constData() + qint64(n - pendingFirst_) * recordSize_, recordSize_);
            return true;
        }
        if (const char* kept = keptRecord(n)) {
            std::memcpy(buffer, kept, size_t(recordSize_));
            return true;
        }
        // Records are read in small runs (an article, then its description lines, which lie
        // mostly one after another): a block read ahead saves a seek and a read per record.
        if (n < cachedFirst_ || n >= cachedFirst_ + cachedCount_) {
            // Only what is on the disk is read ahead; the records held in memory follow it.
            const std::int32_t onDisk = pending_.isEmpty() ? records_ : pendingFirst_;
            const std::int32_t count = std::min(ReadAheadRecords, onDisk - n);
            cache_.resize(qsizetype(count) * recordSize_);
            if (!seekTo(qint64(n) * recordSize_) || file_.read(cache_.data(), cache_.size()) != cache_.size()) {
                cachedCount_ = 0;
                ioError(false);
                return false;
            }
            cachedFirst_ = n;
            cachedCount_ = count;
        }
        std::memcpy(buffer, cache_.constData() + qsizetype(n - cachedFirst_) * recordSize_, size_t(recordSize_));
        return true;
    }

    // n == records() appends. The header record 0 is written only when the file is opened.
    bool write(std::int32_t n, const char* buffer) {
        if (!writable() || n < 1 || n > records_ || n >= MaxRecords) {
            ioError(true);
            return false;
        }
        // What was read ahead no longer holds this record.
        cachedCount_ = 0;
        dropBlock(n / blockRecords());
        if (buffered_ && (n == records_ || (!pending_.isEmpty() && n >= pendingFirst_))) {
            if (pending_.isEmpty()) pendingFirst_ = n;
            if (n == records_) {
                pending_.append(buffer, recordSize_);
                ++records_;
            } else {
                std::memcpy(pending_.data() + qint64(n - pendingFirst_) * recordSize_, buffer, recordSize_);
            }
            return true;
        }
        stored_ = 0;
        if (!storeAt(qint64(n) * recordSize_, buffer, recordSize_)) {
            // An append cut short leaves no part of a record behind.
            if (n == records_) cutBack(records_);
            ioError(true);
            return false;
        }
        if (n == records_) ++records_;
        return true;
    }

    // Writes count consecutive records from n on, in place, in one write; records the file
    // does not hold yet, or held in memory for appending, go one by one.
    bool writeRun(std::int32_t n, const char* data, std::int32_t count) {
        if (count <= 0) return true;
        const std::int32_t onDisk = pending_.isEmpty() ? records_ : pendingFirst_;
        if (!writable() || n < 1 || count > onDisk - n) {
            for (std::int32_t k = 0; k < count; ++k)
                if (!write(n + k, data + qint64(k) * recordSize_)) return false;
            return true;
        }
        cachedCount_ = 0;
        for (std::int32_t b = n / blockRecords(); b <= (n + count - 1) / blockRecords(); ++b) dropBlock(b);
        const qint64 bytes = qint64(count) * recordSize_;
        stored_ = 0;
        if (!storeAt(qint64(n) * recordSize_, data, bytes)) {
            ioError(true);
            return false;
        }
        return true;
    }

    // The bytes the last write that failed stored before it stopped (a write cut short by a
    // full disk or a size limit keeps its first part).
    qint64 stored() const { return stored_; }

    // count records from n on as the file holds them, bytes untouched; false when the file
    // does not hold them all or the read failed (reported).
    bool readBytes(std::int32_t n, std::int32_t count, char* out) {
        for (std::int32_t k = 0; k < count; ++k)
            if (!read(n + k, out + qint64(k) * recordSize_)) return false;
        return true;
    }

    // Writes bytes read before back over the first size bytes of record n on, the part a
    // failed write stored. Reports nothing: the caller names the article and the files.
    bool putBack(std::int32_t n, const char* bytes, qint64 size) {
        if (size <= 0) return true;
        if (!writable() || n < 1) return false;
        cachedCount_ = 0;
        for (std::int32_t b = n / blockRecords(); b <= std::int32_t((n + size / recordSize_) / blockRecords()); ++b)
            dropBlock(b);
        const qint64 kept = stored_;
        const bool ok = storeAt(qint64(n) * recordSize_, bytes, size);
        stored_ = kept;
        return ok;
    }

    // Appends count copies of one record in large writes (after what is kept in memory).
    bool appendCopies(const char* buffer, std::int32_t count) {
        if (!writable() || count < 0 || count >= MaxRecords - records_) {
            ioError(true);
            return false;
        }
        if (!flush()) return false;
        const std::int32_t before = records_;
        cachedCount_ = 0;
        constexpr std::int32_t Run = 4096;
        QByteArray run;
        for (std::int32_t i = 0; i < std::min(count, Run); ++i) run.append(buffer, recordSize_);
        while (count > 0) {
            const std::int32_t n = std::min(count, Run);
            const qint64 bytes = qint64(n) * recordSize_;
            if (!seekTo(qint64(records_) * recordSize_) || put(run.constData(), bytes) != bytes) {
                cutBack(before);
                ioError(true);
                return false;
            }
            records_ += n;
            count -= n;
        }
        return true;
    }

    // While on, the blocks of records read stay in memory until the file is closed (up to
    // KeptBlockBytes): reading many articles in no particular order (the descriptions of a
    // long document) then reads each part of the file once instead of once per article.
    void keepBlocks(bool on) {
        keepBlocks_ = on;
        // Some blocks' memory stays for the next hold: memory new to the process costs more
        // to touch than the file costs to read.
        for (auto& [block, bytes] : blocks_)
            if (qsizetype(spare_.size()) * KeptBlockSize < SpareBlockBytes) spare_.push_back(std::move(bytes));
        std::unordered_map<std::int32_t, QByteArray>().swap(blocks_);
        keptBytes_ = 0;
    }

    // Appends kept in memory until flush(); reads see them.
    void setBuffered(bool on) { buffered_ = on; }

    // Writes the records kept in memory. On a failure they are dropped and the file cut back
    // to what it held before (reported).
    bool flush() {
        if (pending_.isEmpty()) return true;
        const bool written = isOpen() && seekTo(qint64(pendingFirst_) * recordSize_) &&
                             put(pending_.constData(), pending_.size()) == pending_.size();
        if (!written) {
            cutBack(pendingFirst_);
            ioError(true);
            return false;
        }
        pending_.clear();
        return true;
    }

    // The records on the disk (those kept in memory for appending follow them).
    std::int32_t onDisk() const { return pending_.isEmpty() ? records_ : pendingFirst_; }

    // Makes the file hold count records, as it did before the records after them were added:
    // the records kept in memory past count are dropped and the disk is cut to count records
    // (with any part of a record a failed write left). False when the disk could not be cut
    // (nothing reported: the caller names the file).
    bool cutBack(std::int32_t count) {
        if (!writable() || count < 1) return true;
        count = std::min(count, records_);
        if (!pending_.isEmpty()) {
            if (count > pendingFirst_)
                pending_.truncate(qsizetype(count - pendingFirst_) * recordSize_);
            else
                pending_.clear();
        }
        records_ = count;
        cachedCount_ = 0;
        for (auto it = blocks_.begin(); it != blocks_.end();) {
            if (qint64(it->first + 1) * blockRecords() > count) {
                keptBytes_ -= it->second.size();
                it = blocks_.erase(it);
            } else {
                ++it;
            }
        }
        const qint64 keep = qint64(onDisk()) * recordSize_;
        if (file_.size() <= keep) return true;
        const bool cut = file_.resize(keep);
        // The position after a cut is not trusted: the next write seeks.
        file_.seek(0);
        return cut;
    }

private:
    // Writes at the position; a write cut short keeps its reason for the message.
    qint64 put(const char* data, qint64 size) {
        errno = 0;
        const qint64 written = WriteRecordBytes(file_, data, size);
        if (written != size) writeErrno_ = errno != 0 ? errno : EIO;
        return written;
    }

    // Sequential records need no seek: the file is already there.
    bool seekTo(qint64 offset) { return file_.pos() == offset || file_.seek(offset); }

    // Writes size bytes at offset; on failure stored_ holds the bytes the write kept.
    bool storeAt(qint64 offset, const char* data, qint64 size) {
        if (!seekTo(offset)) return false;
        const qint64 written = put(data, size);
        if (written == size) return true;
        stored_ = std::max<qint64>(written, 0);
        // The position after a short write is not trusted: the next write seeks.
        file_.seek(offset);
        return false;
    }

    std::int32_t blockRecords() const { return std::max(1, KeptBlockSize / recordSize_); }

    void dropBlock(std::int32_t block) {
        const auto it = blocks_.find(block);
        if (it == blocks_.end()) return;
        keptBytes_ -= it->second.size();
        blocks_.erase(it);
    }

    // Record n (on the disk, below the records kept for appending) from the kept blocks, its
    // block read first when needed; nullptr when blocks are not kept, the limit is reached or
    // the read failed (the plain read then tries again and reports).
    const char* keptRecord(std::int32_t n) {
        if (!keepBlocks_) return nullptr;
        const std::int32_t block = n / blockRecords();
        const std::int32_t first = block * blockRecords();
        auto it = blocks_.find(block);
        // A block read when the file was shorter lacks the records appended since.
        if (it != blocks_.end() && qint64(n - first + 1) * recordSize_ > it->second.size()) {
            dropBlock(block);
            it = blocks_.end();
        }
        if (it == blocks_.end()) {
            if (keptBytes_ >= KeptBlockBytes) return nullptr;
            const std::int32_t onDisk = pending_.isEmpty() ? records_ : pendingFirst_;
            const std::int32_t count = std::min(blockRecords(), onDisk - first);
            if (n - first >= count) return nullptr;
            QByteArray bytes;
            if (!spare_.empty()) {
                bytes = std::move(spare_.back());
                spare_.pop_back();
            }
            bytes.resize(qsizetype(count) * recordSize_);
            if (!seekTo(qint64(first) * recordSize_) || file_.read(bytes.data(), bytes.size()) != bytes.size())
                return nullptr;
            keptBytes_ += bytes.size();
            it = blocks_.emplace(block, std::move(bytes)).first;
        }
        return it->second.constData() + qsizetype(n - first) * recordSize_;
    }

    void createEmpty(bool isIndex) {
        QFile f(path_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
        const QByteArray header(recordSize_, '\0');
        WriteRecordBytes(f, header.constData(), header.size());
        f.close();
        if (isIndex) PriceListChanged = true;
    }

    // The records of a file opened for reading: the whole ones only. A file cut inside a
    // record is reported; the record cut short is not read.
    void countWholeRecords() {
        const qint64 size = file_.size();
        if (size % recordSize_ != 0) reportDamage();
        const RecordCount count = CountRecords(size / recordSize_ * recordSize_, recordSize_, MaxRecords);
        records_ = static_cast<std::int32_t>(count.records);
        if (!count.sound) reportDamage();
    }

    // Whether the user lets a damaged file be mended before it is written (asked once per
    // file and size: a "No" holds until the file changes, and every later write it stops
    // says so). A question a list's opening for writing asked already is not asked again.
    bool mayMend(bool isIndex, qint64 size) {
        const QString key = path_ + QLatin1Char('|') + QString::number(size);
        if (AgreedMends().contains(key)) return true;
        if (RefusedMends().contains(key)) {
            RecordFileErrorBox(QStringLiteral("File danneggiato [") + path_ +
                               QStringLiteral("]: non riparato, nulla è stato scritto"));
            return false;
        }
        if (size < recordSize_) {
            if (AskYesNo(QStringLiteral("File danneggiato [") + path_ +
                         QStringLiteral("]: l'intestazione del file è incompleta.\nPer scrivere nel prezzario il "
                                        "file va riparato. Ripararlo ora?")))
                return true;
        } else {
            // The part of a record is taken away: "Sì" loses bytes, so the question opens on "No".
            const QString what = isIndex ? QStringLiteral("l'ultima voce dell'indice è incompleta e sarà tolta")
                                 : size % recordSize_ >= UsedRecordBytes(recordSize_)
                                     ? LastRecordFilledText()
                                     : QStringLiteral("l'ultimo record è incompleto e sarà tolto (l'articolo "
                                                      "che lo nomina resterà danneggiato finché non viene "
                                                      "reinserito)");
            if (AskYesNoDefaultNo(QStringLiteral("File danneggiato [") + path_ + QStringLiteral("]: ") + what +
                                  QStringLiteral(".\nPer scrivere nel prezzario il file va riparato. Ripararlo ora?")))
                return true;
        }
        RefusedMends().insert(key);
        return false;
    }

    // Makes the open file a whole number of records with its header, before anything is
    // appended. A file without a whole header (empty, or cut inside it) gets its zero header,
    // as a new file would; otherwise the first article would land in record 0, which no
    // reader takes as data. The part of a record a file ends with is taken away: filled with
    // zeros it would read as an article (or a line) of made-up figures, while lost it keeps
    // what names it damaged; only a record that lost no more than its reserved bytes is
    // filled, its fields being whole. Both are reported (an empty file is not: it is a file never
    // written). Too many records to be numbered: the first ones are used, the file is
    // reported.
    bool completeRecords(bool isIndex) {
        const qint64 size = file_.size();
        const bool damaged = (size > 0 && size < recordSize_) || size % recordSize_ != 0;
        if (damaged && !mayMend(isIndex, size)) {
            RecordFileError = QStringLiteral("File danneggiato [") + path_ + QStringLiteral("]: non riparato");
            return false;
        }
        if (size < recordSize_) {
            const QByteArray header(recordSize_, '\0');
            if (!file_.seek(0) || put(header.constData(), recordSize_) != recordSize_) {
                file_.resize(size);
                ioError(true);
                return false;
            }
            if (isIndex) PriceListChanged = true;
        } else if (size % recordSize_ != 0) {
            const qint64 start = size / recordSize_ * recordSize_;
            bool completed = false;
            if (isIndex) {
                // An entry cut short is no article: its part would make a live entry whose
                // prices and texts are zero. It becomes a deleted entry.
                char deleted[IndexRecordSize];
                EncodeIndexRecord(ArticleSummary(), deleted);
                completed = file_.seek(start) && put(deleted, IndexRecordSize) == IndexRecordSize;
            } else {
                completed = file_.resize(size - start >= UsedRecordBytes(recordSize_) ? start + recordSize_ : start);
            }
            if (!completed) {
                file_.resize(size);
                ioError(true);
                return false;
            }
        }
        const RecordCount count = CountRecords(file_.size(), recordSize_, MaxRecords);
        records_ = static_cast<std::int32_t>(count.records);
        if (!count.sound) reportDamage();
        return true;
    }

    void ioError(bool writing) {
        const QString reason = writing && writeErrno_ != 0         ? SystemErrorText(writeErrno_)
                               : file_.error() == QFileDevice::NoError ? QString()
                                                                       : LastSystemErrorText();
        writeErrno_ = 0;
        RecordFileError = WithReason((writing ? QStringLiteral("Errore di scrittura nel file [")
                                              : QStringLiteral("Errore di lettura nel file [")) +
                                         path_ + QStringLiteral("]"),
                                     reason);
        RecordFileErrorBox(RecordFileError);
    }

    int recordSize_;
    QFile file_;
    QString path_;
    int writeErrno_ = 0;  // why the last write was cut short
    bool absent_ = false;    // opened for reading, but there is no file: no records
    bool writable_ = false;  // opened for writing
    std::int32_t records_ = 0;
    bool reported_ = false;
    // Records read ahead: cachedCount_ records from cachedFirst_ (none after a write or close).
    static constexpr std::int32_t ReadAheadRecords = 16;
    QByteArray cache_;
    std::int32_t cachedFirst_ = 0;
    std::int32_t cachedCount_ = 0;
    // Blocks of about KeptBlockSize bytes kept while keepBlocks is on, by block number.
    static constexpr int KeptBlockSize = 4096;
    static constexpr qsizetype KeptBlockBytes = qsizetype(32) << 20;
    static constexpr qsizetype SpareBlockBytes = qsizetype(2) << 20;
    bool keepBlocks_ = false;
    std::unordered_map<std::int32_t, QByteArray> blocks_;
    std::vector<QByteArray> spare_;
    qsizetype keptBytes_ = 0;
    bool buffered_ = false;
    qint64 stored_ = 0;
    QByteArray pending_;             // records pendingFirst_ to records_ - 1, not yet written
    std::int32_t pendingFirst_ = 0;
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

bool OpenDescriptionFile(PriceListSlot slot, RecordFileAccess access) {
    return DescriptionFile().open(PriceListFileName(QStringLiteral("d7s"), slot), false, access);
}
bool OpenArticleFile(PriceListSlot slot, RecordFileAccess access) {
    return ArticleFile().open(PriceListFileName(QStringLiteral("e7p"), slot), false, access);
}
bool OpenIndexFile(PriceListSlot slot, RecordFileAccess access) {
    return IndexFile().open(PriceListFileName(QStringLiteral("k7y"), slot), true, access);
}

namespace {

// Record numbers from here up lie past the end of any file a disk holds (a description file
// would need 54 GB to reach them): a link moved there names nothing whatever is appended.
constexpr std::int32_t LostRecordFloor = 900000000;
// Where the links to lost description lines are moved.
constexpr std::int32_t LostLineLink = NoRecord - 1;

// A link to a record a file lost from its end, which the next record appended would take.
bool NamesLostRecord(std::int32_t link, std::int32_t records) { return link >= records && link < LostRecordFloor; }

// A record file's whole records, read-only, mapped where the system can.
class WholeRecords {
public:
    WholeRecords(const QString& path, int recordSize) : recordSize_(recordSize), file_(path) {
        if (!file_.open(QIODevice::ReadOnly)) return;
        size_ = file_.size();
        count_ = std::min<qint64>(size_ / recordSize, LostRecordFloor);
        // A last record that lost no more than its reserved bytes is filled, and stays: its
        // fields are read from what the file holds of it.
        filled_ = size_ >= recordSize && size_ % recordSize >= UsedRecordBytes(recordSize);
        const qint64 bytes = filled_ ? size_ : count_ * recordSize;
        if (filled_) ++count_;
        if (bytes == 0) return;
        data_ = reinterpret_cast<const char*>(file_.map(0, bytes));
        if (data_) return;
        copy_ = file_.read(bytes);
        if (copy_.size() == bytes)
            data_ = copy_.constData();
        else
            count_ = 0;
    }
    qint64 size() const { return size_; }
    // Records as they will be numbered once the file is mended (a header at least).
    std::int32_t records() const { return std::int32_t(std::max<qint64>(count_, 1)); }
    // Data record n (1 to count - 1).
    const char* record(std::int32_t n) const {
        return n >= 1 && n < count_ && data_ ? data_ + qint64(n) * recordSize_ : nullptr;
    }
    bool cut() const { return size_ >= recordSize_ && size_ % recordSize_ != 0; }
    bool filled() const { return filled_; }

private:
    int recordSize_;
    QFile file_;
    qint64 size_ = 0;
    qint64 count_ = 0;
    bool filled_ = false;
    const char* data_ = nullptr;
    QByteArray copy_;
};

// What a write would find damaged in a list's files: records lost from the end of the article
// or description file (cut short from outside), and the articles whose records or lines they
// were. Lost numbers are taken by the next records appended: before anything is written the
// links that name them are moved past any end, so those articles stay damaged (never a
// blank article at 0,00, never another article's lines) until they are entered again.
struct ListDamage {
    QString descriptionPath, articlePath, indexPath;
    QString key;                  // the three files' paths and sizes
    bool descriptionCut = false;  // ends inside a record
    bool articleCut = false;
    bool descriptionFilled = false;  // ... that lost only its reserved bytes
    bool articleFilled = false;
    QStringList lostRecords;  // articles whose record the article file lacks
    QStringList lostLines;    // articles whose descriptions lead to lines the file lacks
    std::vector<std::pair<std::int32_t, std::int32_t>> entryMoves;  // index entry, its new article number
    std::vector<std::int32_t> articleLinks;                         // article records naming lost lines
    std::vector<std::int32_t> lineLinks;                            // lines whose next line is lost

    bool asks() const { return descriptionCut || articleCut || !lostRecords.isEmpty() || !lostLines.isEmpty(); }
    bool moves() const { return !entryMoves.empty() || !articleLinks.empty() || !lineLinks.empty(); }
};

QString EntryName(const char* entry) {
    ArticleSummary summary;
    DecodeIndexRecord(entry, summary);
    const QString alpha = TrimBlanks(summary.AlphaCode.toString());
    if (!alpha.isEmpty()) return alpha;
    if (summary.Code != NoRecord) return QString::number(summary.Code);
    return QStringLiteral("n. ") + QString::number(summary.ArticleNo);
}

ListDamage SurveyListDamage(const QString& descriptionPath, const QString& articlePath, const QString& indexPath) {
    ListDamage damage;
    damage.descriptionPath = descriptionPath;
    damage.articlePath = articlePath;
    damage.indexPath = indexPath;
    const WholeRecords lines(damage.descriptionPath, DescriptionRecordSize);
    const WholeRecords articles(damage.articlePath, ArticleRecordSize);
    const WholeRecords index(damage.indexPath, IndexRecordSize);
    damage.key = damage.descriptionPath + QLatin1Char('|') + QString::number(lines.size()) + QLatin1Char('|') +
                 damage.articlePath + QLatin1Char('|') + QString::number(articles.size()) + QLatin1Char('|') +
                 damage.indexPath + QLatin1Char('|') + QString::number(index.size());
    damage.descriptionCut = lines.cut();
    damage.articleCut = articles.cut();
    damage.descriptionFilled = lines.filled();
    damage.articleFilled = articles.filled();
    const std::int32_t lineCount = lines.records();
    const std::int32_t articleCount = articles.records();

    // Index entries naming lost article records; the far numbers already taken stay distinct.
    QSet<std::int32_t> farTaken;
    std::vector<std::int32_t> lostEntries;
    for (std::int32_t i = 1; i < index.records(); ++i) {
        const std::int32_t articleNo = GetInt32(index.record(i) + IdxArticleNo);
        if (!IsLiveArticleNo(articleNo)) continue;
        if (articleNo >= LostRecordFloor)
            farTaken.insert(articleNo);
        else if (articleNo >= articleCount)
            lostEntries.push_back(i);
    }
    std::int32_t far = NoRecord - 1;
    for (const std::int32_t i : lostEntries) {
        while (farTaken.contains(far)) --far;
        damage.entryMoves.emplace_back(i, far--);
        damage.lostRecords.push_back(EntryName(index.record(i)));
    }

    // Links to lost description lines, from the article records and from the lines.
    for (std::int32_t n = 1; n < articleCount; ++n) {
        const char* record = articles.record(n);
        if (NamesLostRecord(GetInt32(record + ArtShortTextFirst), lineCount) ||
            NamesLostRecord(GetInt32(record + ArtFullTextFirst), lineCount))
            damage.articleLinks.push_back(n);
    }
    for (std::int32_t n = 1; n < lineCount; ++n)
        if (NamesLostRecord(GetInt32(lines.record(n) + DescNextLine), lineCount)) damage.lineLinks.push_back(n);
    if (damage.articleLinks.empty() && damage.lineLinks.empty()) return damage;

    // Which chains lead to a lost line: each line's answer is worked out once.
    enum : std::uint8_t { Unknown, Visiting, Whole, Cut };
    std::vector<std::uint8_t> state(std::size_t(lineCount), Unknown);
    std::vector<std::int32_t> path;
    const auto leadsToLostLine = [&](std::int32_t n) {
        path.clear();
        bool cut = false;
        while (true) {
            if (n <= 0 || n >= LostRecordFloor) break;
            if (n >= lineCount) {
                cut = true;
                break;
            }
            const std::uint8_t known = state[std::size_t(n)];
            if (known == Cut) cut = true;
            if (known != Unknown) break;  // a line met before on this chain: a loop, no lost line
            state[std::size_t(n)] = Visiting;
            path.push_back(n);
            n = GetInt32(lines.record(n) + DescNextLine);
        }
        for (const std::int32_t p : path) state[std::size_t(p)] = cut ? Cut : Whole;
        return cut;
    };
    for (std::int32_t i = 1; i < index.records(); ++i) {
        const std::int32_t articleNo = GetInt32(index.record(i) + IdxArticleNo);
        if (!IsLiveArticleNo(articleNo) || articleNo >= articleCount) continue;
        const char* record = articles.record(articleNo);
        const bool shortCut = leadsToLostLine(GetInt32(record + ArtShortTextFirst));
        const bool fullCut = leadsToLostLine(GetInt32(record + ArtFullTextFirst));
        if (shortCut || fullCut) damage.lostLines.push_back(EntryName(index.record(i)));
    }
    return damage;
}

// "dell'articolo A" or "degli articoli A, B e C" (the first ten, then how many more).
QString OfArticles(const QStringList& names) {
    if (names.size() == 1) return QStringLiteral("dell'articolo ") + names.front();
    constexpr qsizetype Shown = 10;
    QStringList shown = names.mid(0, Shown);
    QString text = QStringLiteral("degli articoli ");
    if (names.size() > Shown)
        return text + shown.join(QStringLiteral(", ")) + QStringLiteral(" e di altri %1").arg(names.size() - Shown);
    const QString last = shown.takeLast();
    return text + shown.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

// Asks before writing into a list whose files lost records. "Sì" mends them and keeps what
// named the lost records damaged, and the lost numbers go to new records, so the question
// opens on "No". A "No" holds for the files as they are; every write it stops says so.
bool MayWriteDamagedList(const ListDamage& damage) {
    if (!damage.asks()) return true;
    const QString first = damage.articleCut || !damage.lostRecords.isEmpty() ? damage.articlePath : damage.descriptionPath;
    if (RefusedDamagedLists().contains(damage.key)) {
        RecordFileError = QStringLiteral("File danneggiato [") + first + QStringLiteral("]: non riparato, nulla è stato scritto");
        RecordFileErrorBox(RecordFileError);
        return false;
    }
    QStringList lines;
    const auto cut = [](const QString& path, bool filled) {
        return QStringLiteral("File danneggiato [") + path + QStringLiteral("]: ") +
               (filled ? LastRecordFilledText() : QStringLiteral("l'ultimo record è incompleto e sarà tolto")) +
               QLatin1Char('.');
    };
    if (damage.articleCut) lines << cut(damage.articlePath, damage.articleFilled);
    if (!damage.lostRecords.isEmpty())
        lines << QStringLiteral("Il file [%1] non contiene il record intero %2.")
                     .arg(damage.articlePath, OfArticles(damage.lostRecords));
    if (damage.descriptionCut) lines << cut(damage.descriptionPath, damage.descriptionFilled);
    if (!damage.lostLines.isEmpty())
        lines << QStringLiteral("Il file [%1] non contiene la descrizione intera %2.")
                     .arg(damage.descriptionPath, OfArticles(damage.lostLines));
    if (!damage.lostRecords.isEmpty() || !damage.lostLines.isEmpty())
        lines << QStringLiteral("Gli articoli danneggiati non potranno essere usati finché non saranno reinseriti.");
    lines << QStringLiteral("Riparare i file e scrivere nel prezzario?");
    if (!AskYesNoDefaultNo(lines.join(QLatin1Char('\n')))) {
        RefusedDamagedLists().insert(damage.key);
        RecordFileError = QStringLiteral("File danneggiato [") + first + QStringLiteral("]: non riparato");
        return false;
    }
    // The files' own mending is not asked again.
    for (const QString& path : {damage.articlePath, damage.descriptionPath})
        AgreedMends().insert(path + QLatin1Char('|') + QString::number(QFileInfo(path).size()));
    return true;
}

// Moves the links to lost records past any end (the files are open for writing). Nothing is
// appended yet, so every link names no record both before and after its move.
bool MoveLinksToLostRecords(const ListDamage& damage) {
    RecordFile& index = IndexFile();
    RecordFile& articles = ArticleFile();
    RecordFile& lines = DescriptionFile();
    char entry[IndexRecordSize];
    std::unordered_map<std::int32_t, std::int32_t> moved;  // index entry -> its new article number
    for (const auto& [indexNo, articleNo] : damage.entryMoves) {
        if (!index.read(indexNo, entry)) return false;
        PutInt32(entry + IdxArticleNo, articleNo);
        if (!index.write(indexNo, entry)) return false;
        PriceListChanged = true;
        moved.emplace(indexNo, articleNo);
    }
    // The nodes in memory follow, in every slot holding this list (under whatever name).
    for (PriceListSlot slot = 0; slot < PriceListSlotCount && !moved.empty(); ++slot) {
        if (ArticleList[slot].empty() || PriceListFile[std::size_t(slot)].isEmpty() ||
            !SameFileOnDisk(PriceListFileName(QStringLiteral("k7y"), slot), damage.indexPath))
            continue;
        for (std::size_t i = 0; i < ArticleList[slot].size(); ++i) {
            const auto it = moved.find(std::as_const(ArticleList[slot])[i].IndexNo);
            if (it != moved.end()) ArticleList[slot][i].ArticleNo = it->second;
        }
    }
    const std::int32_t lineCount = lines.records();
    char record[ArticleRecordSize];
    for (const std::int32_t n : damage.articleLinks) {
        if (!articles.read(n, record)) return false;
        for (const int at : {ArtShortTextFirst, ArtFullTextFirst})
            if (NamesLostRecord(GetInt32(record + at), lineCount)) PutInt32(record + at, LostLineLink);
        if (!articles.write(n, record)) return false;
    }
    char line[DescriptionRecordSize];
    for (const std::int32_t n : damage.lineLinks) {
        if (!lines.read(n, line)) return false;
        PutInt32(line + DescNextLine, LostLineLink);
        if (!lines.write(n, line)) return false;
    }
    return true;
}

// Opens the three files the survey read for writing (all or none), mending them and moving
// the links to lost records.
bool OpenSurveyedFiles(const ListDamage& damage) {
    if (!DescriptionFile().open(damage.descriptionPath, false, RecordFileAccess::Write)) return false;
    if (!ArticleFile().open(damage.articlePath, false, RecordFileAccess::Write)) {
        CloseDescriptionFile();
        return false;
    }
    if (!IndexFile().open(damage.indexPath, true, RecordFileAccess::Write)) {
        CloseArticleAndDescriptionFiles();
        return false;
    }
    if (damage.moves() && !MoveLinksToLostRecords(damage)) {
        ClosePriceListFiles();
        return false;
    }
    return true;
}

}  // namespace

bool OpenPriceListFiles(PriceListSlot slot) {
    // What is held in memory goes to the files first: the survey reads them as they are.
    ClosePriceListFiles();
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    const ListDamage damage =
        SurveyListDamage(PriceListFileName(QStringLiteral("d7s"), slot), PriceListFileName(QStringLiteral("e7p"), slot),
                         PriceListFileName(QStringLiteral("k7y"), slot));
    return MayWriteDamagedList(damage) && OpenSurveyedFiles(damage);
}

bool MendListBeforeAppending(const QString& list) {
    ClosePriceListFiles();
    const ListDamage damage = SurveyListDamage(list + QStringLiteral(".d7s"), list + QStringLiteral(".e7p"),
                                               list + QStringLiteral(".k7y"));
    if (!MayWriteDamagedList(damage)) return false;
    if (!damage.asks()) return true;
    const bool mended = OpenSurveyedFiles(damage);
    ClosePriceListFiles();
    return mended;
}

HeldArticleFiles::HeldArticleFiles(PriceListSlot slot, RecordFileAccess access) {
    if (!OpenArticleAndDescriptionFiles(slot, access)) return;
    ArticleFile().keepBlocks(true);
    DescriptionFile().keepBlocks(true);
    HeldSlot = slot;
    slot_ = slot;
}

HeldArticleFiles::~HeldArticleFiles() {
    if (slot_ >= 0 && HeldSlot == slot_) CloseArticleAndDescriptionFiles();
}

bool ArticleFilesHeld(PriceListSlot slot) {
    return slot >= 0 && HeldSlot == slot && ArticleFile().isOpen() && DescriptionFile().isOpen();
}

bool OpenArticleAndDescriptionFiles(PriceListSlot slot, RecordFileAccess access) {
    if (!OpenDescriptionFile(slot, access)) return false;
    if (!OpenArticleFile(slot, access)) {
        CloseDescriptionFile();
        return false;
    }
    return true;
}

void BufferPriceListWrites(bool on) {
    if (!on) FlushPriceListWrites();
    for (RecordFile* f : {&DescriptionFile(), &ArticleFile(), &IndexFile()}) f->setBuffered(on);
}

bool FlushPriceListWrites() {
    // Descriptions and articles first: an index entry on the disk never names records that
    // are not.
    const std::array<RecordFile*, 3> files = {&DescriptionFile(), &ArticleFile(), &IndexFile()};
    std::array<std::int32_t, 3> before{};
    for (std::size_t i = 0; i < files.size(); ++i) before[i] = files[i]->onDisk();
    const HeldRecordFileErrors held;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i]->flush()) continue;
        // The files written before the one that failed go back too: the articles held are
        // then in none of them.
        for (std::size_t j = 0; j < files.size(); ++j)
            if (!files[j]->cutBack(before[j]))
                RecordFileErrorBox(QStringLiteral("Impossibile ripristinare il file [") + files[j]->path() +
                                   QStringLiteral("]: può contenere articoli incompleti"));
        return false;
    }
    return true;
}

PriceListFileSizes NotePriceListFileSizes() {
    return {DescriptionFile().records(), ArticleFile().records(), IndexFile().records()};
}

bool CutBackPriceListFiles(const PriceListFileSizes& sizes, QStringList* failed) {
    bool ok = true;
    const std::array<std::pair<RecordFile*, std::int32_t>, 3> files = {
        std::pair{&DescriptionFile(), sizes.descriptions}, std::pair{&ArticleFile(), sizes.articles},
        std::pair{&IndexFile(), sizes.index}};
    for (const auto& [file, size] : files) {
        if (file->cutBack(size)) continue;
        ok = false;
        if (failed) failed->push_back(file->path());
    }
    return ok;
}

void CloseDescriptionFile() { DescriptionFile().close(); }
void CloseArticleFile() { ArticleFile().close(); }
void CloseIndexFile() { IndexFile().close(); }
void ClosePriceListFiles() {
    // What is held in memory goes to the three files together, or to none.
    FlushPriceListWrites();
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
QString ArticleFilePath() { return ArticleFile().isOpen() ? ArticleFile().path() : QString(); }

bool ReadArticleRecord(std::int32_t recordNo) {
    ResetArticleData(false);
    RecordFile& f = ArticleFile();
    if (recordNo < 1 || recordNo >= f.records()) {
        // An index entry naming an article the file does not hold: shown blank, and said.
        if (recordNo >= f.records() && recordNo != NoRecord && f.isOpen()) ReportDamagedFile(f.path());
        return true;
    }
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

bool WriteArticleRecordRun(std::int32_t recordNo, const char* records, std::int32_t count) {
    return ArticleFile().writeRun(recordNo, records, count);
}

bool WriteIndexRecordRun(std::int32_t recordNo, const char* records, std::int32_t count) {
    if (!IndexFile().writeRun(recordNo, records, count)) return false;
    if (count > 0) PriceListChanged = true;
    return true;
}

ArticleRunWrite WriteArticleRun(std::int32_t articleNo, std::int32_t indexNo, const char* records,
                                const char* entries, std::int32_t count) {
    ArticleRunWrite result;
    if (count <= 0) return result;
    RecordFile& articles = ArticleFile();
    RecordFile& index = IndexFile();
    // The write's error comes up once what it left is put back.
    const HeldRecordFileErrors held;
    const auto notPutBack = [&result](const RecordFile& f) {
        if (!result.notPutBack.contains(f.path())) result.notPutBack.push_back(f.path());
    };
    const qint64 recordBytes = qint64(count) * ArticleRecordSize;
    const qint64 entryBytes = qint64(count) * IndexRecordSize;
    // What both files hold now, to put back what a failed write leaves half done.
    std::vector<char> recordsBefore(std::size_t(recordBytes), '\0');
    std::vector<char> entriesBefore(std::size_t(entryBytes), '\0');
    if (!articles.readBytes(articleNo, count, recordsBefore.data()) ||
        !index.readBytes(indexNo, count, entriesBefore.data())) {
        result.failed = true;
        return result;
    }
    // Records first: an entry never names a record that was not written.
    std::int32_t recordsDone = count;
    if (!articles.writeRun(articleNo, records, count)) {
        result.failed = true;
        const qint64 stored = std::min(articles.stored(), recordBytes);
        recordsDone = std::int32_t(stored / ArticleRecordSize);
        const qint64 whole = qint64(recordsDone) * ArticleRecordSize;
        if (!articles.putBack(articleNo + recordsDone, recordsBefore.data() + whole, stored - whole))
            notPutBack(articles);
    }
    std::int32_t done = recordsDone;
    if (recordsDone > 0 && !index.writeRun(indexNo, entries, recordsDone)) {
        result.failed = true;
        const qint64 stored = std::min(index.stored(), qint64(recordsDone) * IndexRecordSize);
        done = std::int32_t(stored / IndexRecordSize);
        const qint64 whole = qint64(done) * IndexRecordSize;
        if (!index.putBack(indexNo + done, entriesBefore.data() + whole, stored - whole)) notPutBack(index);
        // The records whose entries were not written go back as they were.
        const qint64 from = qint64(done) * ArticleRecordSize;
        if (!articles.putBack(articleNo + done, recordsBefore.data() + from,
                              qint64(recordsDone - done) * ArticleRecordSize))
            notPutBack(articles);
    }
    result.written = done;
    if (done > 0) PriceListChanged = true;
    return result;
}

QString ArticleFilesPutBackText(const QString& article, const QStringList& files) {
    QString named;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i > 0) named += i + 1 == files.size() ? QStringLiteral(" e ") : QStringLiteral(", ");
        named += QLatin1Char('[') + files[i] + QLatin1Char(']');
    }
    // Only the article and index files hold what the two halves of an article must agree on.
    const bool halves = std::any_of(files.begin(), files.end(), [](const QString& f) {
        return f.endsWith(QLatin1String(".e7p"), Qt::CaseInsensitive) ||
               f.endsWith(QLatin1String(".k7y"), Qt::CaseInsensitive);
    });
    return QStringLiteral("Impossibile ripristinare l'articolo %1 %2 %3: ")
               .arg(article, files.size() > 1 ? QStringLiteral("nei file") : QStringLiteral("nel file"), named) +
           (halves ? QStringLiteral("l'articolo e la sua voce d'indice possono non corrispondere")
                   : QStringLiteral("le sue descrizioni possono essere incomplete"));
}

QString ArticleRunStoppedText(const QString& what, const QString& article, int changedBefore, const QString& stem,
                              const QStringList& notPutBack) {
    QString text = what + QStringLiteral(" all'articolo ") + article;
    text += changedBefore > 0 ? QStringLiteral(": gli articoli precedenti (%1) sono stati %2i, %3 e i seguenti sono "
                                               "invariati")
                                    .arg(changedBefore)
                                    .arg(stem, article)
                              : QStringLiteral(": nessun articolo è stato ") + stem + QLatin1Char('o');
    if (!notPutBack.isEmpty()) text += QLatin1Char('\n') + ArticleFilesPutBackText(article, notPutBack);
    return text;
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

bool ReadDescriptionRecordBytes(std::int32_t recordNo, char* out) {
    return DescriptionFile().readBytes(recordNo, 1, out);
}

bool PutBackDescriptionRecord(std::int32_t recordNo, const char* bytes, int size) {
    return DescriptionFile().putBack(recordNo, bytes, std::clamp(size, 0, DescriptionRecordSize));
}

bool ReadArticleRecordBytes(std::int32_t recordNo, std::int32_t count, char* out) {
    return ArticleFile().readBytes(recordNo, count, out);
}

bool PutBackArticleRecords(std::int32_t recordNo, const char* bytes, std::int64_t size) {
    return ArticleFile().putBack(recordNo, bytes, size);
}

std::int64_t ArticleFileBytesStored() { return ArticleFile().stored(); }

bool RewriteIndexFile(PriceListSlot slot) {
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    const QString path = PriceListFileName(QStringLiteral("k7y"), slot);
    if (IndexFile().isOpen() && IndexFile().path() == path) CloseIndexFile();

    // The new index is complete on the disk before it replaces the old one, which keeps its
    // name until then and stays as the ".old" backup.
    PendingFile out(path);
    QString error;
    bool ok = out.open(&error);
    if (ok) {
        QByteArray chunk;
        constexpr int ChunkRecords = 4096;
        chunk.reserve(qsizetype(ChunkRecords) * IndexRecordSize);
        chunk.append(QByteArray(IndexRecordSize, '\0'));
        char record[IndexRecordSize];
        for (const ArticleNode& node : std::as_const(ArticleList[slot])) {
            EncodeIndexRecord(node, record);
            chunk.append(record, IndexRecordSize);
            if (chunk.size() >= qsizetype(ChunkRecords) * IndexRecordSize) {
                if (!out.write(chunk)) break;
                chunk.clear();
            }
        }
        out.write(chunk);  // a failed write is remembered: commit then fails with its reason
        ok = out.commit(BackupName(path), &error);
    }
    if (!ok) {
        RecordFileError =
            WithReason(QStringLiteral("Errore di scrittura nel file [") + path + QStringLiteral("]"), error);
        RecordFileErrorBox(RecordFileError);
        return false;
    }
    PriceListChanged = true;
    return true;
}

}  // namespace quib
