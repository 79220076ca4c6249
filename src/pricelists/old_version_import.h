#pragma once
// Bringing price lists and documents of the two previous major versions into a folder.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace quib {

inline constexpr int ArticleIndexRecordV6Size = 150;

// The version-6 index record (150 bytes, little-endian, record 0 a header).
struct ArticleIndexRecordV6 {
    std::int32_t Code = 0;
    std::int32_t ArticleNo = 0;
    QByteArray AlphaCode;    // code-page bytes, at most 24
    QByteArray Description;  // code-page bytes, at most 100
    std::uint8_t WorkBody = 0;
    std::uint8_t Category = 0;
    std::uint8_t SubCategory = 0;
};
// Reads a record; a string length past its capacity is cut to the capacity (false then).
bool DecodeArticleIndexRecordV6(const char* in, ArticleIndexRecordV6& record);

// A price list found in the old data folder.
struct OldPriceList {
    QString shown;  // the name as listed (capital initials), which the written files take
    QString base;   // the name as the disk spells it, without folder and extension
};

// The lists of folder: every file with extension "k6y" (version 6) or "k7y" (version 7),
// matched without regard to case, in name order.
std::vector<OldPriceList> ListOldPriceLists(const QString& folder, int version);

// Writes newIndex (253-byte records) from a version-6 index and its article file, record for
// record. The new index is written to a temporary file and renamed, so it appears whole or
// not at all (within a FileSetReplacement, it waits for the set's commit). False when the
// names are the same, the old index is missing, or a file could not be opened
// ("Nell'apertura del file: " + path) or written.
// The articles whose record cannot be read (out of the file, cut short, damaged) are left out
// and named in unreadable; a last index record cut short is left out and named in damaged, as
// is an article file that ends inside a record. A category level above 255 keeps its high
// byte in the index (bytes 231-233), taken from the article record.
bool ConvertOldArticleIndex(const QString& oldIndex, const QString& newIndex, const QString& oldArticles,
                            QStringList* unreadable = nullptr, QStringList* damaged = nullptr);

struct OldImportRequest {
    int version = 7;  // 6 or 7
    QString sourceFolder;
    QString destinationFolder;
    std::vector<OldPriceList> lists;  // those to import
    bool bills = true;    // "Computi"
    bool books = true;    // "Contabilità"
    bool others = true;   // "Altri dati (costi, cronoprogramma, ecc.)"
};

struct OldImportReport {
    int listsImported = 0;
    int filesCopied = 0;
    QStringList failed;           // files that could not be copied or converted
    QStringList listsNotImported; // lists left as the destination had them (a file failed)
    QStringList unreadable;       // articles left out of the version-6 lists converted
    QStringList damagedArticles;  // version-7 articles whose record cannot be read (copied as they are)
    QStringList damaged;          // files cut inside a record
    bool cancelled = false;
};

using ImportLog = std::function<void(const QString& line)>;
using ImportProgress = std::function<void(int done, int steps)>;

// The files of one run that already exist in the destination folder (asked about once).
int CountFilesToReplace(const OldImportRequest& request);

// The whole run: lists, then the ticked document groups, each line logged. Files that would be
// replaced are counted first and asked about once ("No": nothing written, cancelled). The
// files of one list replace those of the destination together, once all were written: a list
// a file of which fails keeps its old files and is named as not imported. A version-7 list is
// copied as it is, checked as a conversion reads a version-6 one (files cut inside a record,
// index entries naming records that cannot be read). Ends with InfoBox
// "Importazione terminata."; with a WarningBox that also gives the count of files not copied
// and the lists not imported, and names the damage found, when there was some.
OldImportReport RunOldVersionImport(const OldImportRequest& request, const ImportLog& log,
                                    const ImportProgress& progress = {});

}  // namespace quib
