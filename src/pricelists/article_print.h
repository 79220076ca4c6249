#pragma once
// The printed list of articles: for each chosen article its code line, its description
// wrapped to the page, its data line and its category lines, as plain text lines that go to
// the printer one after another or to the text report window. The lines are built here
// against a text-width measure the caller gives (the printer's, or a fixed one in tests).
#include "pricelists/article.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quib {

// The check boxes of " Stampare ", in the order of their letters in ArticlePrintFields.
enum ArticlePrintBox {
    PrintNumericCode = 0,  // "codice art. numerico"
    PrintAlphaCode,        // "codice art. alfanumerico"
    PrintUnit,             // "unità di misura"
    PrintPrice1,           // "Prezzo 1"
    PrintPrice2,           // "Prezzo 2"
    PrintPrice3,           // "Prezzo 3"
    PrintWorkBodyCode,     // "Corpo d'opera codice"
    PrintWorkBodyName,     // "Corpo d'opera descrizione"
    PrintCategoryCode,     // "Categoria codice"
    PrintCategoryName,     // "Categoria descrizione"
    PrintSubCategoryCode,  // "Sub-Categoria codice"
    PrintSubCategoryName,  // "Sub-Categoria descrizione"
    PrintLabour,           // "% Mano d'opera"
    PrintSafety,           // "% Sicurezza"
    ArticlePrintBoxCount
};
using ArticlePrintBoxes = std::array<bool, ArticlePrintBoxCount>;

// The caption of a box.
QString ArticlePrintBoxCaption(int box);
// The boxes of a remembered "S"/"N" text: blank reads as "SNSS"; a box past its end is not
// ticked.
ArticlePrintBoxes ArticlePrintBoxesFromFlags(const QString& flags);
// All 14 letters.
QString ArticlePrintFlagsFromBoxes(const ArticlePrintBoxes& boxes);

struct ArticlePrintOptions {
    ArticlePrintBoxes boxes{};
    bool shortDescription = false;  // " Articoli con descrizione ": "ridotta"
    int margin = 10;                // " Margine sinistro ", in blanks (0 to 300)
};
// Loading the category names is needed for these boxes.
bool ArticlePrintNeedsCategoryNames(const ArticlePrintBoxes& boxes);

// The width of a text in the print font, in the units of the page width.
using PrintTextWidth = std::function<double(const QString&)>;

// One paragraph cut into printed lines, the margin in front of each. usableWidth is the room
// of a line, margin included: the margin is narrowed on a line where it leaves no room for
// the next character. A line ends after the last blank that lets it fit, else after the
// longest part that fits (at least one character: no text is lost). usableWidth 3 or less
// gives one line holding the margin.
QStringList WrapPrintParagraph(const QString& text, const QString& margin, double usableWidth,
                               const PrintTextWidth& width);
// 93% of the page width, rounded.
double ArticlePrintUsableWidth(double pageWidth);

// The lines of one article (its record and descriptions), each with the margin in front.
QStringList ArticlePrintLines(const ArticleBuffer& article, const ArticlePrintOptions& options, double pageWidth,
                              const PrintTextWidth& width);
// The lines of the slot's selected articles in list order; none when the list is empty or its
// files do not open. Loads the category names when a name box is ticked.
QStringList BuildArticlePrintLines(PriceListSlot slot, const ArticlePrintOptions& options, double pageWidth,
                                   const PrintTextWidth& width);

}  // namespace quib
