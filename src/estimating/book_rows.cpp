/*
 * Keeps the open measurement book in globals and moves it between memory, its row file and two
 * price-list slots. Header values pass through CurrentBookHeader and ApplyBookHeader, which gather
 * and spread the same seven fields, so loading, saving and TakeBookFileSettings agree on them.
 * LoadBookRows reads the rows, computes their quantities and then binds the lists; SaveBookRows
 * writes the rows back unless that read set BookSaveBlocked. The row file's path is derived from
 * BookFile, so BookFile must be set before either of them runs.
 */
#include "estimating/book_rows.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/row_editor.h"
#include "pricelists/article_lookup.h"
#include "pricelists/price_list.h"

namespace quib {

RowList BookRows;
QString BookPriceListPath;
bool BookSaveBlocked = false;
int BookRowsReadPartly = 0;
ArticleBuffer BookCurrentArticle;
bool DefinitivePrint = false;
bool FinalSal = false;
int CurrentSalNumber = 0;

void ResetBookState() {
    BookRows.clear();
    BookPriceListPath.clear();
    BookSaveBlocked = false;
    BookCurrentArticle = ArticleBuffer();
    DefinitivePrint = false;
    FinalSal = false;
    CurrentSalNumber = 0;
}

void FreeBookRows() { FreeRowList(BookRows); }

bool ConfirmBookReadPartly() {
    return !BookSaveBlocked || AskYesNo(PartlyReadQuestion(false, BookRowsReadPartly));
}

// Mirror of ApplyBookHeader: a field added to one must be added to the other, or a load followed
// by a save loses it.
RowFileHeader CurrentBookHeader() {
    RowFileHeader header;
    header.PriceColumn = PriceColumn;
    header.PriceCode = Settings.RoundBookPrices;
    header.AmountCode = Settings.RoundBookAmounts;
    header.QuantityCode = Settings.RoundBookQuantities;
    header.PriceListPath = BookPriceListPath;
    header.NoDiscountOnSafety = Settings.BookNoDiscountOnSafety;
    header.NoDiscountOnLabour = Settings.BookNoDiscountOnLabour;
    return header;
}

void ApplyBookHeader(const RowFileHeader& header) {
    PriceColumn = header.PriceColumn;
    Settings.RoundBookPrices = header.PriceCode;
    Settings.RoundBookAmounts = header.AmountCode;
    Settings.RoundBookQuantities = header.QuantityCode;
    BookPriceListPath = header.PriceListPath;
    Settings.BookNoDiscountOnSafety = header.NoDiscountOnSafety;
    Settings.BookNoDiscountOnLabour = header.NoDiscountOnLabour;
}

namespace {

QString BookRowFilePath() { return ChangeExt(BookFile, QString::fromLatin1(BookRowFileExt)); }

}  // namespace

bool TakeBookFileSettings() {
    if (IsBlank(BookFile)) return false;
    // Starts from the values in memory, so that a field the reader leaves alone is applied back
    // unchanged.
    RowFileHeader header = CurrentBookHeader();
    if (!ReadRowFileHeader(BookRowFilePath(), header)) return false;
    // Only the codes and the flags: the price column and the lists stay those in memory.
    header.PriceColumn = PriceColumn;
    header.PriceListPath = BookPriceListPath;
    ApplyBookHeader(header);
    return true;
}

RowFileStatus LoadBookRows(bool withHeader) {
    RowFileHeader header = CurrentBookHeader();
    const RowFileStatus status = LoadRowFile(BookRowFilePath(), BookRows, withHeader, header);
    // Other statuses, a missing file among them, leave saving allowed.
    BookSaveBlocked = status == RowFileStatus::Unreadable;
    BookRowsReadPartly = BookSaveBlocked ? CountStoredRows(BookRows) : 0;
    if (withHeader) ApplyBookHeader(header);

    // The header's values, before the price lists may bring their own.
    const RowFileHeader noted = CurrentBookHeader();
    ComputeRowQuantities(BookRows, false);

    if (withHeader && !BookPriceListPath.isEmpty()) {
        // Loading the first list clears the flag: both decisions see it as it was.
        const bool changed = PriceListChanged;
        // A reference list that could not be loaded is bound again, so that it is looked
        // for beside the book.
        if (changed || DifferentFile(BookPriceListPath, PriceListFile[1]) || PriceListSlotMissing(1))
            BindBookPriceList(BookPriceListPath, 1);
        if (changed || DifferentFile(BookFile, PriceListFile[0])) BindBookPriceList(BookFile, 0);
    }
    if (Settings.UseLocalRounding) {
        const QString path = BookPriceListPath;  // BindBookPriceList may have corrected it
        // noted still has the path from before the binding, so applying it alone would undo a
        // corrected path; the next line puts that back.
        ApplyBookHeader(noted);
        BookPriceListPath = path;
    }
    return status;
}

bool SaveBookRows() {
    if (IsBlank(BookFile) || BookRows.empty()) return false;
    const QString path = BookRowFilePath();
    if (BookSaveBlocked) {
        ErrorBox(QStringLiteral("Il file ") + path +
                 QStringLiteral(" non è stato letto per intero: salvataggio annullato"));
        return false;
    }
    return SaveRowFile(path, BookRows, CurrentBookHeader());
}

void BindBookPriceList(const QString& path, PriceListSlot slot) {
    if (slot < 0 || slot >= PriceListSlotCount) return;
    // Slot 0 holds the list named like the book, so a list found elsewhere for it must not become
    // the reference path.
    if (BindMovedPriceList(path, slot, BookFile) && slot == 1) BookPriceListPath = PriceListFile[1];
}

// --- The current book and its articles ----------------------------------------------------

void SelectMeasurementBook(const QString& path) {
    // Kept without its extension: BookRowFilePath adds the one of the row file, and the book's own
    // price list goes by the bare name.
    BookFile = StripExt(path);
    if (Settings.OpenSameJobInBoth) BillFile = BookFile;
    BookSaveBlocked = false;
    // Takes just the list's path from the header; the rows in BookRows are not touched until
    // LoadBookRows.
    const QString listPath = ReadRowFilePriceListPath(path, QString::fromLatin1(BookRowFileExt));
    if (!listPath.isEmpty() &&
        (DifferentFile(listPath, PriceListFile[1]) || SameFile(BookFile, PriceListFile[1])))
        LoadPriceList(listPath, 1);
    LoadBookOwnPriceList();
}

void LoadBookOwnPriceList() {
    if (IsBlank(BookFile)) return;
    if (DifferentFile(BookFile, PriceListFile[0]) || SameFile(BookFile, PriceListFile[1]))
        LoadPriceList(BookFile, 0);
}

bool LookupBookArticle(std::int32_t code, const QString& alphaCode) {
    // The code asked for is cut to AlphaCodeChars before the comparison: a longer one could never
    // equal a stored code of that length, and each call would fetch again.
    if (code != BookCurrentArticle.Code || alphaCode.left(AlphaCodeChars) != BookCurrentArticle.AlphaCode)
        FetchRowArticle(BookCurrentArticle, code, alphaCode);
    // An article known by its alphanumeric code alone counts as found; code 999999999 with an
    // empty alphanumeric code does not.
    return BookCurrentArticle.Code < NoRecord || !BookCurrentArticle.AlphaCode.isEmpty();
}

}  // namespace quib
