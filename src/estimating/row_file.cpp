/*
 * Turns the rows of a bill or measurement book into fixed-size records and back, and reads and
 * replaces the files that hold them. Reading goes through ReadRowFileRecords, which hands the
 * first record to one callback and the later ones to another; the loaders, the path lookup and the
 * article flagging differ in what their callbacks do. ReadRowFileHeader is the exception and reads
 * one record itself. Saving encodes the header and the non-empty rows into a buffer, writes them
 * to a pending file and commits it over the old one. The file stamp taken by LoadRowFile is
 * renewed after each successful save.
 */
#include "estimating/row_file.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/paths.h"
#include "core/record_io.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace quib {

namespace {

// Six bytes, two each for day, month and year: 5 March 2024 is stored as 05 00 03 00 E8 07.
// GetDate reads the same order, so the two must change together.
void PutDate(char* p, const RowDate& date) {
    PutUInt16(p, date.Day);
    PutUInt16(p + 2, date.Month);
    PutUInt16(p + 4, date.Year);
}

RowDate GetDate(const char* p) {
    RowDate date;
    date.Day = GetUInt16(p);
    date.Month = GetUInt16(p + 2);
    date.Year = GetUInt16(p + 4);
    return date;
}

// Offsets within a RowRecord (a row file record adds 1 for its tag).
constexpr int OffCode = 0;
// A string field takes its capacity plus one length byte, so the 25 bytes from here to OffQuantity
// hold 24 characters. The fields follow each other without gaps: moving or widening one shifts all
// the later ones and makes existing files unreadable.
constexpr int OffAlphaCode = 4;
constexpr int OffQuantity = 29;
constexpr int OffPrice = 37;
constexpr int OffFactors = 45;
constexpr int OffTextLengths = 77;
// Each half takes 241 bytes, a length byte and 240 characters: 82 + 241 = 323, and 323 + 241 =
// 564.
constexpr int OffTextHalf1 = 82;
constexpr int OffTextHalf2 = 323;
constexpr int OffFactorIsFormula = 564;
constexpr int OffCategoryCode = 568;
constexpr int OffReserved1 = 572;
constexpr int OffRegisterPage = 573;
constexpr int OffBookPage = 577;
constexpr int OffBookNumber = 581;
constexpr int OffFigure = 585;
constexpr int OffMeasureDate = 589;
constexpr int OffRegisterDate = 595;
constexpr int OffReserved2 = 601;
constexpr int OffLumpSum = 602;
constexpr int OffLabourPercent = 603;
constexpr int OffSafetyPercent = 607;
// The last field is a 4-byte float, so 607 + 4 = 611 closes the record. This checks the end only;
// two overlapping fields in the middle would still compile.
static_assert(OffSafetyPercent + 4 == RowRecordSize);

// Offsets of the header record.
constexpr int HeadTag = 0;
constexpr int HeadPriceColumn = 1;
constexpr int HeadPriceCode = 2;
constexpr int HeadAmountCode = 6;
constexpr int HeadQuantityCode = 10;
// 14 + 1 length byte + 240 characters = 255, where the two flag bytes begin.
constexpr int HeadPath = 14;
constexpr int HeadNoDiscountOnSafety = 255;
constexpr int HeadNoDiscountOnLabour = 256;

}  // namespace

// Fills all 611 bytes, since the fields adjoin and strings are padded with zeros; the buffer needs
// no clearing first. The offsets here are relative to the row, without the tag byte of a file
// record.
void EncodeRowRecord(const RowRecord& row, char* out) {
    PutInt32(out + OffCode, row.Code);
    PutString(out + OffAlphaCode, row.AlphaCode, RowAlphaCodeChars);
    PutDouble(out + OffQuantity, row.Quantity);
    PutDouble(out + OffPrice, row.Price);
    for (int i = 0; i < RowFactorCount; ++i) PutDouble(out + OffFactors + 8 * i, row.Factors[i]);
    for (int i = 0; i < RowTextPartCount; ++i)
        out[OffTextLengths + i] = static_cast<char>(row.TextLengths[i]);
    PutString(out + OffTextHalf1, row.TextHalf1, RowTextHalfChars);
    PutString(out + OffTextHalf2, row.TextHalf2, RowTextHalfChars);
    for (int i = 0; i < RowFactorCount; ++i)
        out[OffFactorIsFormula + i] = static_cast<char>(row.FactorIsFormula[i]);
    PutInt32(out + OffCategoryCode, row.CategoryCode);
    out[OffReserved1] = static_cast<char>(row.Reserved1);
    PutInt32(out + OffRegisterPage, row.RegisterPage);
    PutInt32(out + OffBookPage, row.BookPage);
    PutInt32(out + OffBookNumber, row.BookNumber);
    PutInt32(out + OffFigure, row.Figure);
    PutDate(out + OffMeasureDate, row.MeasureDate);
    PutDate(out + OffRegisterDate, row.RegisterDate);
    out[OffReserved2] = static_cast<char>(row.Reserved2);
    out[OffLumpSum] = static_cast<char>(row.LumpSum);
    PutFloat(out + OffLabourPercent, row.LabourPercent);
    PutFloat(out + OffSafetyPercent, row.SafetyPercent);
}

// Every field of the row is overwritten, so a caller may reuse one RowRecord for many records. The
// result is gathered with &=, which does not short-circuit: an overlong string is noted and the
// fields after it are still decoded.
bool DecodeRowRecord(const char* in, RowRecord& row) {
    row.Code = GetInt32(in + OffCode);
    bool sound = GetString(in + OffAlphaCode, RowAlphaCodeChars, row.AlphaCode);
    row.Quantity = GetDouble(in + OffQuantity);
    row.Price = GetDouble(in + OffPrice);
    for (int i = 0; i < RowFactorCount; ++i) row.Factors[i] = GetDouble(in + OffFactors + 8 * i);
    int textTotal = 0;
    for (int i = 0; i < RowTextPartCount; ++i) {
        // The cast keeps lengths above 127 positive where char is signed: the byte 200 would
        // otherwise count as -56 and lower the total.
        row.TextLengths[i] = static_cast<std::uint8_t>(in[OffTextLengths + i]);
        textTotal += row.TextLengths[i];
    }
    sound &= textTotal <= RowTextTotalChars;  // the five parts share the two halves
    sound &= GetString(in + OffTextHalf1, RowTextHalfChars, row.TextHalf1);
    sound &= GetString(in + OffTextHalf2, RowTextHalfChars, row.TextHalf2);
    for (int i = 0; i < RowFactorCount; ++i)
        row.FactorIsFormula[i] = static_cast<std::uint8_t>(in[OffFactorIsFormula + i]);
    row.CategoryCode = GetInt32(in + OffCategoryCode);
    row.Reserved1 = static_cast<std::uint8_t>(in[OffReserved1]);
    row.RegisterPage = GetInt32(in + OffRegisterPage);
    row.BookPage = GetInt32(in + OffBookPage);
    row.BookNumber = GetInt32(in + OffBookNumber);
    row.Figure = GetInt32(in + OffFigure);
    row.MeasureDate = GetDate(in + OffMeasureDate);
    row.RegisterDate = GetDate(in + OffRegisterDate);
    row.Reserved2 = static_cast<std::uint8_t>(in[OffReserved2]);
    row.LumpSum = static_cast<std::uint8_t>(in[OffLumpSum]);
    row.LabourPercent = GetFloat(in + OffLabourPercent);
    row.SafetyPercent = GetFloat(in + OffSafetyPercent);
    return sound;
}

void EncodeRowFileHeader(const RowFileHeader& header, char* out) {
    // Clears the whole record first, so the bytes after the last flag, 257 to 800, are zero.
    std::memset(out, 0, RowFileRecordSize);
    out[HeadTag] = 1;
    out[HeadPriceColumn] = static_cast<char>(header.PriceColumn);
    PutInt32(out + HeadPriceCode, header.PriceCode);
    PutInt32(out + HeadAmountCode, header.AmountCode);
    PutInt32(out + HeadQuantityCode, header.QuantityCode);
    // Stores PriceListPath, the resolved path in use; StoredPriceListPath is filled on reading and
    // is not written back.
    PutString(out + HeadPath, header.PriceListPath, RowFilePathChars);
    out[HeadNoDiscountOnSafety] = header.NoDiscountOnSafety ? 1 : 0;
    out[HeadNoDiscountOnLabour] = header.NoDiscountOnLabour ? 1 : 0;
}

void EncodeRowFileRecord(const RowRecord& row, char* out) {
    // The tag is 0 for a row and 1 for the header. The readers here tell the header by its
    // position as record 0, not by this byte.
    out[0] = 0;
    EncodeRowRecord(row, out + 1);
    // 801 - 1 - 611 leaves 189 bytes to clear. SaveRowFile reuses its buffer, so without this the
    // tail could carry bytes of an earlier record.
    std::memset(out + 1 + RowRecordSize, 0, RowFileRecordSize - 1 - RowRecordSize);
}

// --- Reading -------------------------------------------------------------------------------

namespace {

// Reads a row file record by record: the header to onHeader, every row record to onRow.
// Missing: no such file (nothing called). Unreadable: it could not be opened, is shorter than
// its header, ends inside a record or failed to read; the whole records before the fault
// have been passed on.
RowFileStatus ReadRowFileRecords(const QString& path, const std::function<void(const char*)>& onHeader,
                                 const std::function<void(const char*)>& onRow) {
    const QString real = ResolveExistingPath(path);
    const QFileInfo info(real);
    // Must come before the open: a file that does not exist is a new document, while one that
    // exists and does not open is an error the user has to hear about.
    if (!info.exists()) return RowFileStatus::Missing;
    QFile file(real);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) return RowFileStatus::Unreadable;
    const qint64 size = file.size();
    // Judged before reading, but reading goes on regardless. A file of 2503 bytes has 3 whole
    // records and 100 bytes over: the header and two rows reach the callbacks, and the status is
    // still Unreadable.
    bool sound = size >= RowFileRecordSize && size % RowFileRecordSize == 0;
    const qint64 records = size / RowFileRecordSize;
    constexpr qint64 BlockRecords = 4096;
    const bool read =
        ReadRecordBlocks(file, RowFileRecordSize, records, BlockRecords, [&](const char* record, qint64 n) {
            if (n == 0)
                onHeader(record);
            else
                onRow(record);
        });
    if (!read) sound = false;
    return sound ? RowFileStatus::Loaded : RowFileStatus::Unreadable;
}

// False when the stored path's length byte exceeds its room.
bool HeaderSound(const char* record) {
    // The text itself is thrown away; only the verdict on its length byte matters here.
    QString stored;
    return GetString(record + HeadPath, RowFilePathChars, stored);
}

// The reference price-list path goes into the header in the code page: a character it lacks
// would be stored as "?" and the list not found again, so the user is told.
void CheckPathEncodable(const QString& path) {
    // This only warns. Loading or saving goes on whatever the path contains.
    if (codepage::canEncode(path)) return;
    WarningBox(QStringLiteral("Il percorso dell'elenco prezzi di riferimento contiene caratteri che non "
                              "possono essere registrati nel documento:\n") +
               path + QStringLiteral("\nVerranno registrati come \"?\": rinominare la cartella o il file."));
}

// ask: a quantity code outside 10 to 30 is taken when the user confirms it; else it is not.
void ApplyHeader(const char* record, RowFileHeader& header, bool ask) {
    const int column = static_cast<unsigned char>(record[HeadPriceColumn]);
    if (column <= 2) header.PriceColumn = column;  // a damaged byte must not pick a fourth price
    // With local rounding off, the three codes keep what the caller put in the header, and the
    // quantity question is not asked.
    if (Settings.UseLocalRounding) {
        header.PriceCode = GetInt32(record + HeadPriceCode);
        header.AmountCode = GetInt32(record + HeadAmountCode);
        const int quantityCode = GetInt32(record + HeadQuantityCode);
        // A code in range is taken without a question: 12 goes straight in, while 5 is asked about
        // when ask is set and otherwise dropped, leaving the caller's code in place.
        if ((quantityCode >= 10 && quantityCode <= 30) ||
            (ask && AskYesNo(QStringLiteral("Arrotondamento quantità non decimale. Confermi"))))
            header.QuantityCode = quantityCode;
    }
    // Both forms are kept: the text exactly as the file holds it, and the path after the jobs
    // folder rule, which is the one a save writes.
    QString stored;
    GetString(record + HeadPath, RowFilePathChars, stored);
    header.StoredPriceListPath = stored;
    header.PriceListPath = ResolveInJobsFolder(stored);
    header.NoDiscountOnSafety = record[HeadNoDiscountOnSafety] != 0;
    header.NoDiscountOnLabour = record[HeadNoDiscountOnLabour] != 0;
}

}  // namespace

RowFileStatus LoadRowFile(const QString& path, RowList& rows, bool readHeader, RowFileHeader& header) {
    // Set before reading because the file may be missing or readHeader may be off; the header
    // record replaces it when it is applied.
    header.PriceListPath = PriceListFile[1];
    FreeRowList(rows);
    // What is read now is what a later save of the document may replace without asking.
    RememberFileStamp(path);
    bool sound = true;
    const RowFileStatus status = ReadRowFileRecords(
        path,
        [&](const char* record) {
            // The header's length byte is checked even when readHeader is false, so damage there
            // is still reported.
            sound &= HeaderSound(record);
            if (readHeader) ApplyHeader(record, header, true);
        },
        [&](const char* record) { sound &= DecodeRowRecord(record + 1, AppendRowNode(rows)); });
    // One message at most: an unreadable file gets the stronger one, even if some of its texts
    // were also cut. A missing file gets neither, because no callback ran and sound is still true.
    if (status == RowFileStatus::Unreadable)
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + path +
                 QStringLiteral("\nIl documento non verrà salvato su questo file"));
    else if (!sound)
        ReportDamagedFile(ResolveExistingPath(path));  // texts cut to their room; the rest is loaded
    // The path the next save stores.
    CheckPathEncodable(header.PriceListPath);
    // Covers a missing file, a file holding the header alone, and one too short for any row.
    if (rows.empty()) AppendRowNode(rows);
    NumberArticleRuns(rows);
    return status;
}

// On false, rows may hold the records read before the fault, without the blank row or the
// numbering, and the header may already have been changed. The verdicts of DecodeRowRecord are
// ignored, so cut texts alone do not make the result false.
bool ReadRowFileForCheck(const QString& path, RowList& rows, RowFileHeader& header) {
    FreeRowList(rows);
    const RowFileStatus status = ReadRowFileRecords(
        path, [&](const char* record) { ApplyHeader(record, header, false); },
        [&](const char* record) { DecodeRowRecord(record + 1, AppendRowNode(rows)); });
    if (status != RowFileStatus::Loaded) return false;
    if (rows.empty()) AppendRowNode(rows);
    NumberArticleRuns(rows);
    return true;
}

bool ReadRowFileHeader(const QString& path, RowFileHeader& header) {
    // Both tests are needed: RowFileSizeSound answers true for a file that does not exist.
    if (!RowFileSizeSound(path) || !QFileInfo::exists(ResolveExistingPath(path))) return false;
    QFile file(ResolveExistingPath(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray record = file.read(RowFileRecordSize);
    // Everything that can fail comes before ApplyHeader, so the caller's header is either filled
    // from a sound record or left as it was.
    if (record.size() != RowFileRecordSize || !HeaderSound(record.constData())) return false;
    ApplyHeader(record.constData(), header, false);
    return true;
}

// Uses the same IsRowEmpty test as SaveRowFile, so the count equals the row records a save would
// write.
int CountStoredRows(const RowList& rows) {
    int count = 0;
    for (const RowNode& node : rows)
        if (!IsRowEmpty(node)) ++count;
    return count;
}

bool RowFileSizeSound(const QString& path) {
    const QFileInfo info(ResolveExistingPath(path));
    // A missing file is no obstacle to a first save. A directory at the path fails the next test
    // through isFile.
    if (!info.exists()) return true;
    return info.isFile() && info.size() >= RowFileRecordSize && info.size() % RowFileRecordSize == 0;
}

namespace {

// Italian needs the singular for one row: "1 riga", but "0 righe" and "19 righe".
QString PartlyReadRowsText(int rows) {
    return rows == 1 ? QStringLiteral("1 riga") : QStringLiteral("%1 righe").arg(rows);
}

}  // namespace

QString PartlyReadTitleTag(int rows) { return QStringLiteral(" (letto in parte: ") + PartlyReadRowsText(rows) + QLatin1Char(')'); }

QString PartlyReadQuestion(bool bill, int rows) {
    return (bill ? QStringLiteral("Il computo") : QStringLiteral("Il libretto delle misure")) +
           QStringLiteral(" è stato letto solo in parte (") + PartlyReadRowsText(rows) +
           QStringLiteral(" su un file danneggiato): continuare?");
}

// The status is not looked at: a file that ends inside a later record still gives the path from
// its whole header. With no whole header the result stays empty.
QString ReadRowFilePriceListPath(const QString& path, const QString& extension) {
    QString stored;
    ReadRowFileRecords(
        ChangeExt(path, extension.left(5)),
        [&](const char* record) { GetString(record + HeadPath, RowFilePathChars, stored); },
        [](const char*) {});
    return stored;
}

void FlagArticlesUsedByDocument(const QString& path, bool isBill, PriceListSlot slot) {
    // The slot indexes ArticleList below, so one out of range is refused before anything is read.
    if (slot < 0 || slot >= PriceListSlotCount) return;
    QSet<std::int32_t> codes;
    QSet<QString> alphaKeys;
    RowRecord row;
    ReadRowFileRecords(
        ChangeExt(path, QString::fromLatin1(isBill ? BillRowFileExt : BookRowFileExt)), [](const char*) {},
        [&](const char* record) {
            DecodeRowRecord(record + 1, row);
            // A row goes into one set only: its alphanumeric code counts just when the numeric one
            // is 0. Rows with neither code are passed over.
            if (row.Code != 0)
                codes.insert(row.Code);
            else if (!AlphaCodeKey(row.AlphaCode).isEmpty())
                alphaKeys.insert(AlphaCodeKey(row.AlphaCode));
        });
    // Nothing to match, as with a missing file or rows without codes, so the price list is not
    // walked.
    if (codes.isEmpty() && alphaKeys.isEmpty()) return;
    ArticleSlotList& list = ArticleList[slot];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ArticleNode& article = std::as_const(list)[i];
        // Code 0 is never put in codes, so an article without a numeric code can match by its key
        // alone. The isEmpty test spares building a key for each article when no row needs one.
        if (codes.contains(article.Code) ||
            (!alphaKeys.isEmpty() && alphaKeys.contains(AlphaCodeKey(article.AlphaCode))))
            list.selected(i) = 1;
    }
}

// --- Writing -------------------------------------------------------------------------------

bool SaveRowFile(const QString& path, const RowList& rows, const RowFileHeader& header) {
    const QString real = ResolveExistingPath(path);
    CheckPathEncodable(header.PriceListPath);
    // The new contents go to a pending file, so the existing one stays in place until commit.
    PendingFile out(real);
    QString error;
    bool ok = out.open(&error);
    if (ok) {
        constexpr int ChunkRecords = 1024;
        QByteArray chunk(qsizetype(ChunkRecords) * RowFileRecordSize, '\0');
        // Slot 0 of the first chunk is the header, so rows start at slot 1. Later chunks start
        // again at 0.
        int used = 1;
        EncodeRowFileHeader(header, chunk.data());
        for (const RowNode& node : rows) {
            if (IsRowEmpty(node)) continue;
            EncodeRowFileRecord(node, chunk.data() + qsizetype(used) * RowFileRecordSize);
            // The header and 1023 stored rows make a full chunk of 1024, which is written at once;
            // used returns to 0 and the write after the loop then has no bytes left unless more
            // rows follow.
            if (++used == ChunkRecords) {
                if (!out.write(chunk.constData(), chunk.size())) break;
                used = 0;
            }
        }
        // A failed write is remembered: commit then fails with its reason.
        out.write(chunk.constData(), qint64(used) * RowFileRecordSize);
        // The old file becomes the backup only here, after all records have been handed over.
        ok = out.commit(ResolveExistingPath(BackupName(real)), &error);
    }
    // The stamp is renewed only on success, so the document's own save does not look like a change
    // made by someone else. After a failure the earlier stamp still describes the file on disk.
    if (!ok) ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
    else
        RememberFileStamp(real);
    return ok;
}

}  // namespace quib
