#pragma once
// Whole-list maintenance: copying chosen articles into another list or the same list, and
// deleting a list's files.
#include <QString>

#include <functional>

namespace quib {

// How the copied articles are changed on the way.
struct CopyArticleOptions {
    bool numericCode = false;   // "numerico ": Code := the next code
    bool alphaCode = false;     // "alfanumerico ": AlphaCode := the next code as text
    bool shortDescription = false;  // "descrizione ridotta": rebuilt from the full one
};

// Progress of a copy in percent (0-100).
using CopyProgress = std::function<void(int percent)>;

// Copies the selected nodes of slot 1 (which holds source) into destination. nextCode is the
// first code given to a copy (and grows by one per article). When source and destination are
// the same list (SameFile) the copies are appended to slot 1; else the destination's files
// are written through their own handles, each article's descriptions and record before its
// index entry. Returns the number of articles copied; -1 when nothing could be copied
// (reported).
int CopySelectedArticles(const QString& source, const QString& destination, int nextCode,
                         const CopyArticleOptions& options, const CopyProgress& progress = {});

// Copies a text file line by line; false (nothing written) when the source cannot be read.
bool CopyListTextFile(const QString& from, const QString& to);

// The numeric codes of the selected nodes of slot 1 joined by " - ", while the text is
// shorter than 50 characters; " ..." when codes were left out. count := codes listed.
QString SelectedCodesLabel(int& count);

// Erases the list's ".k7y", ".e7p", ".d7s" and ".d7t" files. A file that exists but cannot be
// erased is reported by name (the others are still erased). When the reference list is that
// list it is reloaded (empty, same name). False when a file could not be erased.
bool DeletePriceListFiles(const QString& path);
// Asks for a list and for confirmation, then DeletePriceListFiles. False when nothing erased.
bool DeletePriceList();

}  // namespace quib
