#pragma once
// The record files of a price list: the index ".k7y", the articles ".e7p" and the description
// lines ".d7s". Fixed-size little-endian records numbered from 0; record 0 is a zero header.
// One program-wide handle per file kind: the files of one list only are open at a time, and
// every routine that opens them closes them before it returns.
#include "pricelists/article.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace quib {

inline constexpr int IndexRecordSize = 253;
inline constexpr int ArticleRecordSize = 122;
inline constexpr int DescriptionRecordSize = 60;
// Bytes 0-230 of an index record are the summary; bytes 231-233 the high bytes of the three
// category levels, zero for levels under 256; the rest is zero.
inline constexpr int SummarySize = 231;

// A description file record.
struct DescriptionLineRecord {
    std::int32_t NextLine = NoRecord;
    std::uint8_t ParagraphEnd = 0;
    std::uint8_t Kind = 0;  // 1 short description, 0 full description
    QString Text;
    std::array<std::uint8_t, 11> Reserved{};
};

// --- Record bytes --------------------------------------------------------------------------
// Writers fill exactly the record size; readers return false when a string length was out of
// its capacity (the string is then cut to the capacity).

void EncodeIndexRecord(const ArticleSummary& summary, char* out);
// The summary keeps the texts' bytes as they are (no decoding).
bool DecodeIndexRecord(const char* in, ArticleSummary& summary);
void EncodeArticleRecord(const ArticleRecord& record, char* out);
bool DecodeArticleRecord(const char* in, ArticleRecord& record);
void EncodeDescriptionRecord(const DescriptionLineRecord& record, char* out);
bool DecodeDescriptionRecord(const char* in, DescriptionLineRecord& record);

// --- Files ---------------------------------------------------------------------------------

// The slot's list path with the extension ("k7y", "e7p", "d7s", "d7t").
QString PriceListFileName(const QString& extension, PriceListSlot slot);

// How a record file is opened. For reading: read-only, and the file is never written (a
// missing file reads as one without records and is not created; a file that ends inside a
// record is reported as damaged and its last part is not read). For writing: read and
// write; a missing file is created with its zero header record (creating an index file sets
// PriceListChanged); a damaged file (no whole header, or ending inside a record) is mended
// only when the user agrees (AskYesNo; a refusal holds for that file and size): it gets its
// header, or is filled to the record's end, an index entry cut short becoming a deleted
// entry so it never makes an article of a part. Refused: false, nothing written.
enum class RecordFileAccess { Read, Write };

// On failure ErrorBox "File articoli non trovato [file]" with the reason, and false.
bool OpenDescriptionFile(PriceListSlot slot, RecordFileAccess access = RecordFileAccess::Write);
bool OpenArticleFile(PriceListSlot slot, RecordFileAccess access = RecordFileAccess::Write);
bool OpenIndexFile(PriceListSlot slot, RecordFileAccess access = RecordFileAccess::Write);
// The three files for writing, all or none (description, article, index). Files that lost
// records from their end (cut short from outside) are written only when the user agrees, asked
// once with the articles named whose records or description lines are lost (the question opens
// on "No"; a refusal holds for the files as they are, and each write it stops says so). The
// files are then mended, and the links to lost records moved to numbers no file reaches, so
// those articles stay damaged, never read as a blank article or with another article's lines,
// until they are entered again.
bool OpenPriceListFiles(PriceListSlot slot);
// The same question and mending for the list at path list (without extension) that another
// writer appends to through its own handles: true when nothing is damaged or the user agreed
// and the files were mended; the program-wide handles are left closed.
bool MendListBeforeAppending(const QString& list);
// The description and article files, all or none; the readers open them for reading.
bool OpenArticleAndDescriptionFiles(PriceListSlot slot, RecordFileAccess access = RecordFileAccess::Read);
// Keeps the article and description files of a slot open while it lives, so that reading many
// articles (the descriptions of a long document) opens them once, and keeps the parts of them
// read in memory, so that each part is read once; the readers that find them held use them as
// they are. Any routine that opens or closes a price list's files ends the hold.
class HeldArticleFiles {
public:
    // Opened for reading unless asked otherwise (the tests of blocks kept across writes).
    explicit HeldArticleFiles(PriceListSlot slot, RecordFileAccess access = RecordFileAccess::Read);
    ~HeldArticleFiles();
    HeldArticleFiles(const HeldArticleFiles&) = delete;
    HeldArticleFiles& operator=(const HeldArticleFiles&) = delete;

private:
    PriceListSlot slot_ = -1;
};
bool ArticleFilesHeld(PriceListSlot slot);
// While on, the records appended to the open files stay in memory (reads see them) until
// FlushPriceListWrites, so a run that appends many articles writes each file once per article
// rather than once per record. Turning it off, and closing a file, writes what is held.
void BufferPriceListWrites(bool on);
// Writes what the three files hold in memory: descriptions, articles, then the index, so an
// index entry on the disk never names records that are not there. False on a write error
// (reported); the records held are then dropped and the three files cut back to what they
// held before, so none keeps part of what was held.
bool FlushPriceListWrites();
void CloseDescriptionFile();
void CloseArticleFile();
void CloseIndexFile();
void ClosePriceListFiles();
void CloseArticleAndDescriptionFiles();

// Record counts of the open files, header included (0 when closed).
std::int32_t DescriptionFileSize();
std::int32_t ArticleFileSize();
std::int32_t IndexFileSize();
// The path of the open description file (empty when closed).
QString OpenDescriptionFilePath();
// The path of the open article file (empty when closed).
QString ArticleFilePath();

// Text of the last error of the record files, as shown to the user (empty after an open that
// succeeded).
extern QString RecordFileError;

// A stand-in for a small disk in the tests: of a write of size bytes at offset of the file at
// path, the bytes that find room; the rest fails as on a full disk. Unset: every byte does.
extern std::function<qint64(const QString& path, qint64 offset, qint64 size)> RecordFileRoomHook;
// Writes at the file's position as QFile::write does, within the room the hook gives (errno
// ENOSPC when it cut the write short).
qint64 WriteRecordBytes(QFile& file, const char* data, qint64 size);

// While one lives, the error boxes of the record files wait, so that whoever saw a write fail
// first puts back what it left and the box comes up over files that are as they were (a
// program closed or killed while the box is up keeps them so). The boxes held are shown when
// the outermost one ends, in order, unless taken first.
class HeldRecordFileErrors {
public:
    HeldRecordFileErrors();
    ~HeldRecordFileErrors();
    HeldRecordFileErrors(const HeldRecordFileErrors&) = delete;
    HeldRecordFileErrors& operator=(const HeldRecordFileErrors&) = delete;
    // The texts held so far, which are then not shown (the caller says them its own way).
    static QStringList take();
};
// Whether a HeldRecordFileErrors lives.
bool RecordFileErrorsAreHeld();
// ErrorBox of a text of the record files (held while a HeldRecordFileErrors lives).
void RecordFileErrorBox(const QString& text);

// The record counts of the three open files (the records held in memory included), noted
// before a write that adds to them; CutBackPriceListFiles makes each file what it was at
// that count, on the disk and in memory (nothing when a file is closed). False when a file
// could not be cut back; the paths of those files are added to failed.
struct PriceListFileSizes {
    std::int32_t descriptions = 0;
    std::int32_t articles = 0;
    std::int32_t index = 0;
};
PriceListFileSizes NotePriceListFileSizes();
bool CutBackPriceListFiles(const PriceListFileSizes& sizes, QStringList* failed = nullptr);

// The working article := the article record number (blank when the number is not a data
// record of the open article file). False on a read error or a damaged record.
bool ReadArticleRecord(std::int32_t recordNo);
// ReadArticleRecord, then both descriptions from the open description file.
bool ReadArticle(std::int32_t recordNo);
// Writes the record part of the working article at recordNo; a number <= 0 or at or beyond
// the end appends, and recordNo becomes the number used.
bool WriteArticleRecord(std::int32_t& recordNo);
// The same for the node's summary in the index file; sets PriceListChanged.
bool WriteIndexRecord(std::int32_t& recordNo, const ArticleNode& node);
// Count encoded records written in place from recordNo on, in one write where the file holds
// them all (runs of a bulk change); the index one sets PriceListChanged. False on a write
// error (reported).
bool WriteArticleRecordRun(std::int32_t recordNo, const char* records, std::int32_t count);
bool WriteIndexRecordRun(std::int32_t recordNo, const char* records, std::int32_t count);
// Writes count articles whose records (from articleNo on, encoded) and index entries (from
// indexNo on) both follow one another in the open files: the records, then the entries. A
// write that fails part-way may have stored part of what it was given; each article it did not
// wholly write in both files is then put back in both from the bytes they held before (read
// first), so an article is wholly changed or wholly as before. The write error is reported.
// The write error is held (HeldRecordFileErrors) until the put back is done.
struct ArticleRunWrite {
    std::int32_t written = 0;  // articles wholly written, from the first on
    bool failed = false;       // article `written` and those after it are as before
    QStringList notPutBack;    // ... except in these files, where putting them back failed
};
ArticleRunWrite WriteArticleRun(std::int32_t articleNo, std::int32_t indexNo, const char* records,
                                const char* entries, std::int32_t count);
// The message for an article that could not be put back in the files named (paths).
QString ArticleFilesPutBackText(const QString& article, const QStringList& files);
// The message of a run stopped at an article: "<what> all'articolo A: gli articoli precedenti
// (n) sono stati <stem>i, A e i seguenti sono invariati" (or "nessun articolo è stato
// <stem>o"), with the put-back failure when there was one.
QString ArticleRunStoppedText(const QString& what, const QString& article, int changedBefore, const QString& stem,
                              const QStringList& notPutBack);

// Description records of the open description file (used by the description chains).
bool ReadDescriptionRecord(std::int32_t recordNo, DescriptionLineRecord& record);
bool WriteDescriptionRecord(std::int32_t recordNo, const DescriptionLineRecord& record);

// Records as the open files hold them, bytes untouched, and written back over what a failed
// change left (nothing reported: the caller names the article).
bool ReadDescriptionRecordBytes(std::int32_t recordNo, char* out);
// The first size bytes of the record.
bool PutBackDescriptionRecord(std::int32_t recordNo, const char* bytes, int size = DescriptionRecordSize);
bool ReadArticleRecordBytes(std::int32_t recordNo, std::int32_t count, char* out);
bool PutBackArticleRecords(std::int32_t recordNo, const char* bytes, std::int64_t size);
// The bytes the last failed write of the article file stored before it stopped.
std::int64_t ArticleFileBytesStored();

// Writes the slot's index file anew from its in-memory list, header first, one record per
// node in list order. The new file is complete before the old one becomes its ".old"
// backup. Nodes keep their IndexNo: the caller reloads the slot. False on failure
// (reported; the old index stays in place).
bool RewriteIndexFile(PriceListSlot slot);

// Reports a damaged file once per file and size (a truncated record, a bad string length, a
// chain that loops), with "File danneggiato [file]".
void ReportDamagedFile(const QString& path);
// Reports an article whose record the open article file at path does not hold whole (the
// file cut inside it, or short of it), or whose description lines the description file at
// path lost: "Articolo <article> danneggiato ...", once for each state of the file.
void ReportDamagedArticle(const QString& path, const QString& article);
// Forgets the files already reported and the mendings refused (tests).
void ResetDamagedFileReports();

}  // namespace quib
