#pragma once
// The open measurement book's rows: loaded from and saved to its row file (BookFile with the
// extension "L6d"), with the reference price list its header names; and the flags of the
// accounting print in hand, reset with them at start.
#include "estimating/row_file.h"
#include "estimating/row_model.h"
#include "pricelists/article.h"  // PriceListSlot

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

// The print in hand (set by the accounting print chooser for one run).
extern bool DefinitivePrint;  // "Stampa definitiva"
extern bool FinalSal;         // "SAL Finale"
extern int CurrentSalNumber;  // 1 to 50; outside it the prints take the last SAL in use

// First and last row of the open book; nullptr when the list is empty.
inline RowNode* BookRowsHead() { return BookRows.empty() ? nullptr : &BookRows.front(); }
inline RowNode* BookRowsTail() { return BookRows.empty() ? nullptr : &BookRows.back(); }

// Start of a run: no rows, no reference list, no print in hand.
void ResetBookState();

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
// no-discount flags and rounding codes. Nothing is written when BookFile is blank or the list
// has no node; rows that are all blank give a file of the header alone. Refused, with a
// message, while BookSaveBlocked. True when the file was written.
bool SaveBookRows();

// Empties the book's row list.
void FreeBookRows();

// Loads a price list into a slot; when it comes up empty and AutoFindPriceList is on, looks
// for a list of the same name in the book's folder, then in the data folder. A list found so
// in slot 1 becomes BookPriceListPath, so the next save records where it was.
void BindBookPriceList(const QString& path, PriceListSlot slot);

}  // namespace quib
