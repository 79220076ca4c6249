#pragma once
// The row file of a bill (".c6d") or of a measurement book (".L6d"): fixed 801-byte records,
// little-endian. Record 0 is the header with the document's own price column, rounding codes,
// reference price list and no-discount flags; then one record per non-empty row, whose bytes
// 1 to 611 are the row's RowRecord. Strings are a length byte and their capacity in the code
// page, zero-filled when written; a reader clamps a length beyond the capacity.
#include "estimating/row_model.h"
#include "pricelists/article.h"  // PriceListSlot

#include <QString>

namespace quib {

inline constexpr int RowFileRecordSize = 801;
inline constexpr int RowRecordSize = 611;
// The reference price-list path of the header keeps at most this many characters.
inline constexpr int RowFilePathChars = 240;

inline constexpr char BillRowFileExt[] = "c6d";
inline constexpr char BookRowFileExt[] = "L6d";

// The header's values. The same struct goes in and out of LoadRowFile: what the file does
// not replace keeps the value the caller put in.
struct RowFileHeader {
    int PriceColumn = 0;    // 0 to 2
    int PriceCode = 0;      // rounding code of unit prices
    int AmountCode = 0;     // rounding code of amounts
    int QuantityCode = 0;   // rounding code of quantities
    QString PriceListPath;  // reference price list, without extension
    QString StoredPriceListPath;  // read: the path as the file holds it
    bool NoDiscountOnSafety = false;
    bool NoDiscountOnLabour = false;
};

// --- Record bytes --------------------------------------------------------------------------

// RowRecordSize bytes; strings cut to their capacity.
void EncodeRowRecord(const RowRecord& row, char* out);
// False when a length byte exceeded its room: a string's beyond its capacity (it is then cut
// to it), or text-part lengths beyond the two halves together.
bool DecodeRowRecord(const char* in, RowRecord& row);
// A whole header record (RowFileRecordSize bytes): tag 1, the values, zeros.
void EncodeRowFileHeader(const RowFileHeader& header, char* out);
// A whole row record: tag 0, the row, zeros.
void EncodeRowFileRecord(const RowRecord& row, char* out);

// --- Files ---------------------------------------------------------------------------------

enum class RowFileStatus {
    Loaded,      // the file was read whole
    Missing,     // no such file: a new document
    Unreadable,  // the file exists but could not be read whole (reported by name)
};

// Replaces rows with the file's rows, then NumberArticleRuns; an empty result gets one blank
// row, so an editor always has a row. header.PriceListPath first becomes the reference list
// of slot 1. With readHeader the file's header replaces the price column, the path (through
// the jobs folder rule), the no-discount flags and, only while UseLocalRounding is on, the
// price and amount codes and the quantity code (one outside 10 to 30 only when the user
// confirms it). An unreadable file is reported by name; the whole records it held are loaded
// and the caller must not save over it. A file whose length bytes exceed their room is loaded
// with the texts cut and reported ("File danneggiato [file]"). A reference price-list path
// the code page cannot hold is reported, as the next save would store it with "?".
RowFileStatus LoadRowFile(const QString& path, RowList& rows, bool readHeader, RowFileHeader& header);
// The rows and the header's values as LoadRowFile takes them, read for a check: nothing asked
// or said, and the file's stamp left alone (an editor's document keeps the one it read). A
// quantity code outside 10 to 30 is not taken. False unless the file was read whole.
bool ReadRowFileForCheck(const QString& path, RowList& rows, RowFileHeader& header);
// The header's values as ReadRowFileForCheck takes them, without the rows. False, header
// untouched, when there is no such file or its size is not that of whole records.
bool ReadRowFileHeader(const QString& path, RowFileHeader& header);

// Writes the header and every non-empty row (in order) to a new file; once it is complete
// the old file becomes its ".old" backup and the new one takes its place. A list whose rows
// are all empty gives a file of the header alone. On failure the file is reported by name
// with the reason, the old file and its backup stay as they were, and the result is false.
// A reference price-list path the code page cannot hold is reported (it is stored with "?").
bool SaveRowFile(const QString& path, const RowList& rows, const RowFileHeader& header);

// The rows of a list that a row file would store (the rows that are not empty).
int CountStoredRows(const RowList& rows);
// False when the row file at path exists and its size is no header followed by whole records:
// it cannot be read whole, and what belongs with it (a bill's summary) must not be written.
bool RowFileSizeSound(const QString& path);

// What a document read from a damaged row file says wherever it shows: the title's ending
// " (letto in parte: 19 righe)", and the question asked before it is printed, exported or saved
// under another name ("Il computo è stato letto solo in parte (19 righe su un file
// danneggiato): continuare?"; bill: the bill, else the measurement book).
QString PartlyReadTitleTag(int rows);
QString PartlyReadQuestion(bool bill, int rows);

// The reference price-list path stored in the header of path with the extension (at most 5
// characters), as stored; empty when the file can't be read.
QString ReadRowFilePriceListPath(const QString& path, const QString& extension);

// Sets Selected on every article of the slot that the document's rows use: the bill's ".c6d"
// (isBill) or the book's ".L6d" beside path. Articles match by numeric code; a row without
// numeric code matches by its alphanumeric code. No flag is cleared.
void FlagArticlesUsedByDocument(const QString& path, bool isBill, PriceListSlot slot);

}  // namespace quib
