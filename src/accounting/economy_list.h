#pragma once
// The time-and-materials list of one half month of a job: the sixteen daily work orders as the
// file holds them, the list's internal notes, its totals texts and its fields, and the list
// file (the book's path + "1" or "0" + month + year + ".L6e"): text in the code page with CR LF,
// one value per line.
//
//   1        "VersListQu_6.07_2003"
//   2-4      total, first and last date of the half month
//   5-8      totals of ordinary, overtime and holiday labour and of materials (never read)
//   9-39     "0" thirty times, the list marker "##FineListaListQu##"
//   then for each day index 1 to 16 the lines of its work order and the marker;
//   "0" six times and the marker; the notes and the marker; the price column; the ordinary
//   hours from and to; the eighteen default labour codes (ordinary, overtime, holiday of
//   categories 1 to 6); six pairs caption, value of fields 1 to 6; the lunch break from and
//   to; the net-hours and names flags ("1"/"0"); "0" thirty times and the marker.
//
// Loading a list makes its price column, hours, lunch break, default labour codes and the two
// flags the program's values (core/last_session.h, core/documents.h).
#include <QString>
#include <QStringList>

#include <array>

namespace quib {

inline constexpr char EconomyListExt[] = "L6e";
inline constexpr char EconomyListVersion[] = "VersListQu_6.07_2003";
inline constexpr char EconomyListMarker[] = "##FineListaListQu##";
// The section marker of a work order's own text.
inline constexpr char WorkOrderMarker[] = "##FineListaBuoLav##";
inline constexpr int EconomyDayCount = 16;
// Fields 1 to 6 belong to the list, 7 and 8 to the work order.
inline constexpr int EconomyFieldCount = 8;
inline constexpr int EconomyListFieldCount = 6;
// The caption that hides a field's value box.
inline constexpr char EconomyHiddenCaption[] = "[...]";

// The half month in hand: days 1 to 15 (first half) or 16 to the month's end.
extern int EconomyListMonth;
extern int EconomyListYear;
extern bool EconomyListFirstHalf;

// The list's grand total and its first and last date, as the documents' keys read them.
extern QString TimeMaterialsTotal;
extern QString TimeMaterialsFrom;
extern QString TimeMaterialsTo;

// Captions and values of the time-and-materials fields 1 to 8 (index 0 is field 1).
extern std::array<QString, EconomyFieldCount> EconomyFieldCaptions;
extern std::array<QString, EconomyFieldCount> EconomyFieldValues;

struct EconomyList {
    // Day index i (0-based) is day i + 1 of the first half, or day 16 + i of the second half.
    // Each holds its work order's lines exactly as read; empty: a day without an order.
    std::array<QStringList, EconomyDayCount> EconomyDayOrders;
    QStringList Notes;  // "Appunti (interni)"
    // Lines 5 to 8: the labour and materials totals, kept as read until the list is built.
    std::array<QString, 4> SectionTotals;
    bool operator==(const EconomyList&) const = default;
};

// The list in hand.
extern EconomyList EconomyListInHand;

// Everything above to its start-of-run value (the half month: none chosen yet).
void ResetEconomyListState();
// Releases the sixteen day lists and the notes.
void FreeEconomyDayLists();

// The list file of the half month in hand for the current book.
QString GetEconomyListPath();
// The same for a book path (without extension) and a half month.
QString EconomyListPathOf(const QString& bookPath, int month, int year, bool firstHalf);
// Day number (1..31) of day index i (1..16) of the half month in hand; 0 when the index has no
// day (past the month's end in the second half).
int EconomyDayNumber(int dayIndex);
// The number of days of the half month in hand (15, or 13 to 16).
int EconomyDaysInHalf();

// A line of user text as written: equal, once trimmed, to a section marker, it loses its first
// "#", so that it can never end its section when read back.
QString EscapeMarkerLine(const QString& line);

// The lines of the list file for the list and the program's values; TimeMaterialsFrom and
// TimeMaterialsTo are refreshed from the half month in hand first.
QStringList EconomyListLines(const EconomyList& list);

// What a reading met.
struct EconomyListReading {
    bool versionMatched = false;
    bool badNumber = false;
    // -1: every section there and closed by its marker; else the line the list ends at (the
    // line count of a file cut short, 0 for an empty one): nothing was read.
    qsizetype endsShortAt = -1;
};
// -1 when the lines hold a whole list: the header (when its version line is there), the
// sixteen days, the reserved lines and the notes each closed by its marker, then every line of
// the settings and the closing marker. Else the line number where the list stops short.
qsizetype EconomyListEndsShortAt(const QStringList& lines);
// Reads the lines into the list and the program's values (full) or only the totals texts.
// Lines that are not a whole list change nothing. A number that does not read, a blank one, a
// price column outside 0 to 2 and hours outside 0 to 24 count as bad numbers and leave the
// value in force.
EconomyListReading ReadEconomyListLines(const QStringList& lines, EconomyList& list, bool full);

// "Prima" or "Seconda" + " lista relativa alla  quindicina del mese di " + month name + " del "
// + year + ".": how messages name a list.
QString EconomyListDescription(int month, int year, bool firstHalf);

// Reads the list file of the half month in hand into EconomyListInHand (full) or only its
// totals texts. The totals texts and the captions of fields 1 to 6 are cleared first; bad
// numbers are reported once; the field defaults apply in every case. True when the file was
// there to read. A file that is cut short or can't be read to its end is refused: it is named
// in an error, with its ".old" backup when there is one, nothing changes and refused is set.
bool LoadEconomyList(bool full, bool* refused = nullptr);
// The same check alone for a half month of the current book, before a window is filled: false
// (said) when its file is there but damaged.
bool EconomyListFileUsable(int month, int year, bool firstHalf);
// Writes EconomyListInHand to the file of the half month in hand: the new file goes to a
// temporary file, the old one becomes its ".old" backup, the new one takes its place. Without
// a book, or when the file can't be written, the list is named in an error: false.
bool SaveEconomyList();

// The list, then the book's personnel list (accounting/personnel_list.h); false when either
// could not be written (it is said).
bool SaveEconomyListAndPersonnel();

// Blank captions 1 to 6 take their defaults, then "Ente", "Ufficio", "Ditta", "Lavoro in
// Economia - Lista N.", "[...]", "[...]". Values are filled only withValues or when values 1 to
// 3 are all blank: a blank value takes its default; values 1 and 2 then the first and second
// user header line; value 3 the contract-data "Nome Impresa" of the book's works data.
void ApplyEconomyFieldDefaults(bool withValues);
// "default": captions and values of fields 1 to 6 from the defaults, then the rule above.
void ResetEconomyFieldsToDefaults();
// "Salva in default": captions and values of fields 1 to 6 become the defaults.
void StoreEconomyFieldDefaults();

}  // namespace quib
