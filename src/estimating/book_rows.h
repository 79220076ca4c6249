#pragma once
// The open measurement book: which book is current and its price lists, its rows loaded from
// and saved to its row file (BookFile with the extension "L6d") with the reference price list
// its header names, the article of the row last looked up, and the flags of the accounting
// print in hand, reset with them at start.
#include "estimating/row_file.h"
#include "estimating/row_model.h"
#include "pricelists/article.h"  // PriceListSlot, ArticleBuffer

#include <QString>

namespace quib {

// The rows of the open book (front: head, back: tail). The conversion between bill and book
// moves whole lists (std::swap / std::move with BillRows).
extern RowList BookRows;
// The reference price-list path of the book's row-file header.
extern QString BookPriceListPath;
// Set when the book's row file exists but could not be read: SaveBookRows then refuses to
// write over it. Cleared by the next LoadBookRows, by ResetBookState, and by whoever makes
// another book current with rows of its own.
extern bool BookSaveBlocked;
// The rows read from it then (while BookSaveBlocked): the titles and questions name them.
extern int BookRowsReadPartly;

// The print in hand (set by the accounting print chooser for one run).
extern bool DefinitivePrint;  // "Stampa definitiva"
extern bool FinalSal;         // "SAL Finale"
extern int CurrentSalNumber;  // 1 to 50; outside it the prints take the last SAL in use

// The article of the book row last looked up (LookupBookArticle): a reset article (code
// 999999999, no alphanumeric code, no prices) when that row had none. Its codes are the
// look-up's cache.
extern ArticleBuffer BookCurrentArticle;

// First and last row of the open book; nullptr when the list is empty.
inline RowNode* BookRowsHead() { return BookRows.empty() ? nullptr : &BookRows.front(); }
inline RowNode* BookRowsTail() { return BookRows.empty() ? nullptr : &BookRows.back(); }

// Start of a run: no rows, no reference list, a reset current article, no print in hand.
void ResetBookState();

// A book whose row file did not read whole (BookSaveBlocked) is printed, exported or saved
// under another name only when the user says so ("Il libretto delle misure è stato letto solo
// in parte (19 righe su un file danneggiato): continuare?"); true otherwise.
bool ConfirmBookReadPartly();

// Makes the book of a ".L6d" path current (BookFile; BillFile too with OpenSameJobInBoth)
// and binds its price lists: the reference list its header names into slot 1 when slot 1
// holds another (or holds the book's own name), then LoadBookOwnPriceList.
void SelectMeasurementBook(const QString& path);
// Slot 0 := the book's own list (named like the book) when slot 0 holds another list or
// slot 1 holds the book's name. Nothing without a current book.
void LoadBookOwnPriceList();
// BookCurrentArticle := the article with these codes: the book's own list first, then the
// reference list (whose article is then copied into the own list). Nothing is done when the
// codes are those of BookCurrentArticle already. True when BookCurrentArticle is an article
// (a code below 999999999 or an alphanumeric code).
bool LookupBookArticle(std::int32_t code, const QString& alphaCode);

// Reads the book's row file into BookRows (a missing file: one blank row) and computes every
// row's quantity with the book's codes. With withHeader the header sets PriceColumn,
// BookPriceListPath, the book's no-discount flags and, while UseLocalRounding is on, the
// book's three rounding codes; then, when BookPriceListPath is not empty, the reference list
// is bound into slot 1 and the book's own list (named like the book) into slot 0, each when
// it is not the list there or PriceListChanged is set; with UseLocalRounding the header's
// values win over those the lists brought. An unreadable file is reported by the reader and
// blocks saving (BookSaveBlocked).
RowFileStatus LoadBookRows(bool withHeader);

// Writes the book's row file from BookRows with PriceColumn, BookPriceListPath, the book's
// no-discount flags and rounding codes. Rows that are all blank (an emptied book: the editor
// keeps one blank row) give a file of the header alone. Nothing is written when BookFile is
// blank or the list has no node: such a list was never loaded, and must not replace the rows
// on disk. Refused, with a
// message, while BookSaveBlocked. True when the file was written.
bool SaveBookRows();

// The book's header values as they stand now (the codes, flags, price column and list), and
// set again from such a header.
RowFileHeader CurrentBookHeader();
void ApplyBookHeader(const RowFileHeader& header);
// The book's own no-discount flags and (while UseLocalRounding is on) rounding codes from the
// header of BookFile's row file, so that its figures are worked by them whatever was read
// before; its rows, price column and price lists are left alone. False, nothing changed, when
// the book has no row file or its file is not whole.
bool TakeBookFileSettings();

// Empties the book's row list.
void FreeBookRows();

// Loads a price list into a slot; when it comes up empty and AutoFindPriceList is on, looks
// for a list of the same name in the book's folder, then in the data folder. A list found so
// in slot 1 becomes BookPriceListPath, so the next save records where it was.
void BindBookPriceList(const QString& path, PriceListSlot slot);

}  // namespace quib
