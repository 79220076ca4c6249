#pragma once
// The manual: HTML pages in the folder "Manuale" of the data folder and their index
// "IndiceHelp.txt", one entry a line, nested by leading tabs, each "number|caption|link".
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace quib {

inline constexpr char HelpFolderName[] = "Manuale";
inline constexpr char HelpIndexFileName[] = "IndiceHelp.txt";
inline constexpr char HelpIntroductionPage[] = "introduzione.html";
// Stands for a blank caption or link of an edited entry.
inline constexpr char HelpLinkPlaceholder[] = "  ...  ";
inline constexpr int HelpLinkCount = 300;

// The link of each link number 1-300 (index 0 unused); cleared before an index is loaded.
extern std::array<QString, HelpLinkCount + 1> HelpLinks;
// The full path of the index loaded last.
extern QString HelpIndexPath;
// The full path of the page shown last ("" before the first).
extern QString CurrentHelpPage;
// An entry was given another caption or link in this showing (never written back).
extern bool HelpIndexChanged;

struct HelpIndexEntry {
    int depth = 0;   // 0 for a top entry
    int number = 0;  // link number; outside 1-300 the entry opens nothing
    QString caption;
    bool operator==(const HelpIndexEntry&) const = default;
};

// The entries of the index text, in order. A line's depth is its count of leading tabs, at
// most one more than the line before; blank lines are skipped. Fills HelpLinks (cleared
// first) with the links of the numbers 1-300.
QList<HelpIndexEntry> ParseHelpIndex(const QStringList& lines);
// Reads the index file (the program's code page); a missing file gives no entries.
QList<HelpIndexEntry> LoadHelpIndex(const QString& path);

// The link an entry opens: HelpLinks of its number, ">>Err:" + number outside 1-300.
QString HelpLinkOf(int number);
// True when the link names a page to open (not blank, not the placeholder, not an error).
bool HelpLinkOpens(const QString& link);

// The full path of a page of the manual: "\" read as "/", folders and file matched
// without regard to case to what is on disk.
QString HelpPageFullPath(const QString& page);
// True when the manual is there: its introduction exists.
bool HelpIndexExists();

}  // namespace quib
