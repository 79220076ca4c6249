#pragma once
// Bulk edit of the selected articles of a slot: prices by one arithmetic operation, category
// levels, alphanumeric codes, one field imported from a text file keyed by alphanumeric code,
// and words of the descriptions. Each run reads the article records of the selected nodes,
// changes them and writes each record back in place with its index entry. Messages go
// through the dialog seam; the window only gathers the choices and shows the progress.
#include "pricelists/article.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

// --- Choices kept from one opening of the window to the next (for the run of the program) --

enum class BulkCategoryOp { Copy, SetTo, AddValue, NamePrefix, FirstWord, LeadingChars };
enum class BulkCodeOp { InsertPrefix, InsertSuffix, ReplacePrefix, ReplaceChars, Upper };
enum class BulkImportField {
    Unit,
    Price1,
    Price2,
    Price3,
    WorkBody,
    Category,
    SubCategory,
    LabourPercent,
    SafetyPercent
};

struct BulkEditMemory {
    int Tab = 0;             // 0 "Prezzi" .. 4 "Descrizione"
    int PriceFrom = 0;       // " Partendo dal " (prezzo 1..3 as 0..2)
    int PriceTo = 1;         // " e metti il  risultano nel "
    int CategoryFrom = 1;    // " Partendo da... " (0 work body, 1 category, 2 sub-category)
    int CategoryTarget = 1;  // the target level
    BulkCategoryOp CategoryOp = BulkCategoryOp::SetTo;
    // The value of "valore" as typed: a percentage stays the percentage, not its factor.
    double PriceValue = 0;
};
extern BulkEditMemory BulkEditChoices;
void ResetBulkEditState();

// The captions of the import fields, in the order of the enum.
QString BulkImportFieldCaption(BulkImportField field);

// The articles label: "Elenco Prezzi Vuoto", "Tutti", or the numeric codes of the selected
// nodes joined by " - " while the text is under 50 characters, " ..." when some are left out.
QString BulkArticlesLabel(PriceListSlot slot);

// Percent done (0..100), called whenever the bar should move.
using BulkProgressFn = std::function<void(int percent)>;

struct BulkRunResult {
    bool ran = false;          // the run started (files opened, value accepted)
    bool interrupted = false;  // a write failed: the articles before it kept their changes
    int changed = 0;           // articles written back changed
    QString notFound;          // category words not found, each followed by "/"
    QStringList refused;       // articles left as they were (category out of range, code too long,
                               // price past the largest figure)
};

// "Applica": price[to] := price[from] op value, rounded by the target column's code, for each
// selected article whose unit is not "%". operationText's first character is the operation.
// A new price past LargestFigure leaves its article as it was; those are named at the end.
BulkRunResult RunBulkPriceEdit(PriceListSlot slot, const QString& operationText, const QString& valueText,
                               int from, int to, const BulkProgressFn& progress = {});

struct BulkCategoryRequest {
    BulkCategoryOp op = BulkCategoryOp::SetTo;
    int fromLevel = 1;
    int targetLevel = 1;
    QString setText;  // "Imposta a"
    QString addText;  // "Somma il valore"
    int chars = 2;    // "Ricava dai primi car del cod.alf. (01 02)"
};
BulkRunResult RunBulkCategoryEdit(PriceListSlot slot, const BulkCategoryRequest& request,
                                  const BulkProgressFn& progress = {});

// The new code of one article (upper-cased fields); false when it would pass 24 characters.
bool BulkNewAlphaCode(const QString& code, BulkCodeOp op, const QString& first, const QString& second,
                      bool repeat, QString& result);
BulkRunResult RunBulkCodeEdit(PriceListSlot slot, BulkCodeOp op, const QString& first, const QString& second,
                              bool repeat, const BulkProgressFn& progress = {});

// One line of an import file, as the import reads it.
struct BulkImportLine {
    bool blank = false;
    QString code;       // before the first "|", trimmed and upper-cased
    QString valueText;  // after the "|"
    double number = 0;  // the value read with four decimals (numeric fields)
    QString error;      // the line's error message, empty when it is good
};
BulkImportLine ParseBulkImportLine(const QString& line, BulkImportField field);

struct BulkImportResult {
    bool ran = false;
    bool interrupted = false;
    int linesRead = 0;
    int updated = 0;
    int errors = 0;
    int selectedAtStart = 0;
};
// "Importa": nothing when the file name is blank or the file is missing. Errors and the
// articles not updated go to "Appunti.txt" (reportPath; the data folder's when empty). A price
// past LargestFigure is an error of its line, and nothing is written for it.
BulkImportResult RunBulkImport(PriceListSlot slot, BulkImportField field, const QString& sourcePath,
                               bool listNotUpdated, const BulkProgressFn& progress = {},
                               const QString& reportPath = QString());

// "Sostituisci": word by replacement in the full description; in the short one too, or the
// short one rebuilt from the full one.
BulkRunResult RunBulkDescriptionEdit(PriceListSlot slot, const QString& word, const QString& replacement,
                                     bool alsoShort, bool rebuildShort, const BulkProgressFn& progress = {});

}  // namespace quib
