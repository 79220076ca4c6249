#pragma once
// The row clipboard: "App_Elab.tmp" in the data folder, shared by the bill and the
// measurement-book editors and kept from one run to the next. Each row is a record of 24
// text lines (the cells as the editor shows them, each through CleanText), records back to
// back without header or separator. The line order is the measurement book's column order;
// the bill writes empty lines for the six fields it lacks and skips them when it pastes.
#include "core/text_grid.h"
#include "estimating/row_grid.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace quib {

inline constexpr char RowClipboardFileName[] = "App_Elab.tmp";
inline constexpr int RowClipboardLineCount = 24;

// Line indices (0-based) of a record.
enum RowClipboardLine {
    ClipCode = 0,          // numeric article code
    ClipComment = 1,       // row comment
    ClipNumber = 2,        // "Num."
    ClipLength = 3,        // "Lungh."
    ClipWidth = 4,         // "Largh."
    ClipHeight = 5,        // "H/Peso"
    ClipMeasureDate = 6,   // book only
    ClipRegisterDate = 7,  // book only
    ClipQuantity = 8,
    ClipPrice = 9,
    ClipAmount = 10,
    ClipLabourPercent = 11,
    ClipFigure = 12,  // book only
    ClipWorkBody = 13,
    ClipCategory = 14,
    ClipSubCategory = 15,
    ClipLumpSum = 16,
    ClipSafetyPercent = 17,
    ClipBookNumber = 18,    // book only, "N°lib"
    ClipBookPage = 19,      // book only, "N°pag"
    ClipRegisterPage = 20,  // book only, "R.C."
    ClipLabourAmount = 21,
    ClipSafetyAmount = 22,
    ClipAlphaCode = 23,
};

using RowClipboardRecord = std::array<QString, RowClipboardLineCount>;

// For each line of a record, the grid column that holds it; -1: the grid has no such column
// (written as an empty line, skipped on paste).
using RowClipboardColumns = std::array<int, RowClipboardLineCount>;

// The columns of the bill editor's grid. alphaFirst: the alphanumeric code is shown first
// (column 2) and the numeric code last (column 19).
RowClipboardColumns BillClipboardColumns(bool alphaFirst);
// The lines a bill record leaves empty and a bill paste skips.
bool IsBookOnlyClipboardLine(int line);

// "App_Elab.tmp" in the data folder.
QString GetRowClipboardPath();

// The record of one grid row: each mapped cell through CleanText.
RowClipboardRecord GridRowToClipboardRecord(const TextGrid& grid, int row,
                                            const RowClipboardColumns& columns);
// The records as file lines.
QStringList RowClipboardRecordLines(const QList<RowClipboardRecord>& records);

// Writes records to the clipboard: with replace the file then holds only them ("Copia in
// appunti"), otherwise they follow the records already there ("Aggiungi in appunti"). The
// file is replaced whole through a temporary file, so a failed write leaves the clipboard
// as it was; the failure shows ErrorBox "Scrittura su appunti" and gives false.
bool WriteRowClipboard(const QList<RowClipboardRecord>& records, bool replace);
// The same for any clipboard file: lines (CR LF) after the lines already there when append,
// the file replaced whole; ErrorBox "Scrittura su appunti" and false when it fails.
bool WriteClipboardLines(const QString& path, const QStringList& lines, bool append);

// Writes grid rows first..last (last cut to the grid's last row) as records. Nothing, and
// true, when first is below 1. The caller asks for the range first: the clipboard is only
// replaced once the range is known.
bool CopyGridRowsToClipboard(const TextGrid& grid, int first, int last, const RowClipboardColumns& columns,
                             bool replace);

// Reads the clipboard's records, trying up to 4 times with a short pause between attempts.
// A missing or unreadable file shows ErrorBox "Lettura da appunti" and gives false. A last
// record cut short is completed with empty lines.
bool ReadRowClipboard(QList<RowClipboardRecord>& records);

// "Incolla da appunti" into an editor grid at row `at`.
struct RowPasteOptions {
    RowClipboardColumns columns{};
    // A target row with any of these cells not blank is filled: the user must confirm its
    // overwriting (the bill: the first code column and the comment column).
    QList<int> confirmColumns;
    // The column that shows each row's number ("N."): the question names the rows by it, as
    // the user sees them (it is not renumbered when a row is inserted). -1: the grid's rows.
    int numberColumn = -1;
    // Lines read and dropped (the bill: the book-only lines).
    bool skipBookOnlyLines = false;
    // Makes the grid hold at least rowCount rows (title row included) when the records reach
    // past its end: the editor adds its spare rows and numbers them. Empty: blank rows added.
    std::function<void(int rowCount)> grow;
    // Asked for each existing row the records land on, after the overwrite question and
    // before anything is written (the book: a row printed in the register); false: nothing
    // is pasted.
    std::function<bool(int row)> confirmRow;
};
// The cells of an editor's row that make it filled for a paste (RowPasteOptions::
// confirmColumns): the first code column, the comment, and the figures typed (the factors and
// the quantity: a row holding only those is work the save keeps).
QList<int> PasteConfirmColumns(const RowGridLayout& layout);
// Overwrites grid rows from `at` down with the clipboard's records, one row per record; the
// grid grows to take them all. Every filled target row is asked about in one question
// before anything changes: "Confermi riscrittura riga" for the row at `at` alone, else the
// rows named ("Confermi riscrittura righe 5-7 e 9"); No pastes nothing; then
// options.confirmRow for each target row. Returns the number of rows pasted; -1 when
// nothing was done (row 0 or above, declined, clipboard unreadable).
int PasteRowClipboard(TextGrid& grid, int at, const RowPasteOptions& options);
// The question for the filled target rows of a paste at `at` (ascending, not empty); each
// row named by shownNumber (the number in the row's "N." cell) when given.
QString PasteOverwriteQuestion(int at, const QList<int>& filledRows,
                               const std::function<int(int row)>& shownNumber = {});

}  // namespace quib
