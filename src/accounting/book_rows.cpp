/*
 * Keeps the open book's rows and print flags in globals and moves the rows between memory and the
 * book's row file. PriceColumn, the reference path and the book's settings travel with them in a
 * RowFileHeader, gathered before a read or write and put back after a read. BookFile must be set
 * before loading or saving, since the file path is derived from it. An unreadable load sets a flag
 * that makes later saves refuse.
 */
#include "accounting/book_rows.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/price_list.h"

namespace quib {

RowList BookRows;
QString BookPriceListPath;
bool BookSaveBlocked = false;
bool DefinitivePrint = false;
bool FinalSal = false;
int CurrentSalNumber = 0;

void ResetBookState() {
    BookRows.clear();
    BookPriceListPath.clear();
    BookSaveBlocked = false;
    DefinitivePrint = false;
    FinalSal = false;
    CurrentSalNumber = 0;
}

void FreeBookRows() { FreeRowList(BookRows); }

namespace {

// Must cover the same fields as ApplyBookHeader: one missing here would not be saved, one missing
// there would not be restored on load.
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

QString BookRowFilePath() { return ChangeExt(BookFile, QString::fromLatin1(BookRowFileExt)); }

}  // namespace

RowFileStatus LoadBookRows(bool withHeader) {
    // Filled with the present values first, so a field the reader leaves alone is applied back
    // unchanged.
    RowFileHeader header = CurrentBookHeader();
    const RowFileStatus status = LoadRowFile(BookRowFilePath(), BookRows, withHeader, header);
    // Assigned on every load, so a readable or missing file also lifts a block left by an earlier
    // one.
    BookSaveBlocked = status == RowFileStatus::Unreadable;
    if (withHeader) ApplyBookHeader(header);

    // The header's values, before the price lists may bring their own.
    const RowFileHeader noted = CurrentBookHeader();
    // Done before any price list is bound, so the quantities do not depend on settings a list may
    // bring.
    ComputeRowQuantities(BookRows, false);

    // An empty reference path skips both slots, the book's own list included.
    if (withHeader && !BookPriceListPath.isEmpty()) {
        if (PriceListChanged || DifferentFile(BookPriceListPath, PriceListFile[1]))
            BindBookPriceList(BookPriceListPath, 1);
        if (PriceListChanged || DifferentFile(BookFile, PriceListFile[0])) BindBookPriceList(BookFile, 0);
    }
    if (Settings.UseLocalRounding) {
        const QString path = BookPriceListPath;  // BindBookPriceList may have corrected it
        // This puts back every header field, the reference path too, which is why the path is set
        // again just after. Otherwise a list found in another folder would be recorded at its old
        // location by the next save.
        ApplyBookHeader(noted);
        BookPriceListPath = path;
    }
    return status;
}

bool SaveBookRows() {
    // Returns false without a message, unlike the blocked case below.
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
    // Checked first because slot indexes ArticleList below.
    if (slot < 0 || slot >= PriceListSlotCount) return;
    LoadPriceList(path, slot);
    if (!ArticleList[slot].empty() || !Settings.AutoFindPriceList) return;
    // Only the file name is kept, so a list moved along with the book can still be found beside
    // it.
    const QString name = BareFileName(path);
    if (IsBlank(name)) return;
    LoadPriceList(MakeFilePath(FolderOfFile(BookFile), name), slot);
    if (ArticleList[slot].empty()) LoadPriceList(DataFilePath(name), slot);
    // Slot 0 holds the book's own list, so finding that one elsewhere must not change the
    // reference path.
    if (slot == 1 && !ArticleList[slot].empty()) BookPriceListPath = PriceListFile[1];
}

}  // namespace quib
