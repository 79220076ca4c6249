/*
 * Builds the description by which the row-grid engine shows a measurement book: first the ordered
 * column list, then a map from roles such as price or quantity to column indexes. A column's index
 * is its position in the list, while the roles use the BookCol constants, so adding or moving a
 * column means changing both together. Nothing is kept between calls, and the result depends on
 * the code argument alone.
 */
#include "accounting/book_grid_columns.h"

namespace quib {

RowGridLayout BookGridLayout(int printArticleCode) {
    using K = GridCellKind;
    // Only 1 puts the alphanumeric code first; any other value, such as 0 or 2, leaves the numeric
    // code in column 2 and the alphanumeric one in column 25.
    const bool alphaFirst = printArticleCode == 1;
    const GridColumn numeric{QStringLiteral("Cod.Num"), QStringLiteral("Cod.Numerico"), K::NumericCode, false};
    const GridColumn alpha{QStringLiteral("Cod.Alf"), QStringLiteral("Cod.Alfanumerico"), K::AlphaCode, false};
    // Titles go through fromUtf8 because some, such as "Quantità" and "N°lib", hold characters
    // outside ASCII.
    const auto same = [](const char* title, K kind, bool shaded = false) {
        return GridColumn{QString::fromUtf8(title), QString::fromUtf8(title), kind, shaded};
    };
    const auto named = [](const char* shortTitle, const char* longTitle, K kind, bool shaded = false) {
        return GridColumn{QString::fromUtf8(shortTitle), QString::fromUtf8(longTitle), kind, shaded};
    };
    const QColor maroon(128, 0, 0);
    // Built apart from the list because the helpers take no text colour.
    GridColumn measureDate = named("data Mis", "data Misura", K::Date, true);
    measureDate.textColour = maroon;
    RowGridLayout layout;
    layout.fixedCellsTable2 = true;
    layout.columns = {
        same("N.", K::RowNumber),
        same("Descrizione Lavori", K::Description),
        alphaFirst ? alpha : numeric,
        named("Commento", "Commento alla riga", K::Comment),
        named("Num.", "Numero", K::Factor, true),
        named("Lungh.", "Lunghezza", K::Factor),
        named("Largh.", "Larghezza", K::Factor),
        named("H/Peso", "Altezza/Peso", K::Factor),
        measureDate,
        named("data Reg", "data Registro", K::Date),
        same("Quantità", K::Quantity, true),
        same("Prezzo", K::Price),
        same("Importo", K::Amount),
        same("% Manodopera", K::Percent),
        named("Fig", "Figura", K::Integer),
        same("Corpo", K::Category),
        same("Cat", K::Category),
        same("Sub", K::Category),
        same("a Corpo", K::LumpSum),
        same("% Sicurezza", K::Percent),
        same("N°lib", K::Integer),
        same("N°pag", K::Integer),
        same("R.C.", K::Integer),
        same("Imp.Manod", K::ShareAmount),
        same("Imp.Sicur", K::ShareAmount),
        alphaFirst ? numeric : alpha,
    };
    layout.document = RowDocument::Book;
    // These two must follow the same alphaFirst as the list above: with code 1 the numeric column
    // is 25 and the alphanumeric 2.
    layout.numericCodeColumn = alphaFirst ? BookColLastCode : BookColFirstCode;
    layout.alphaCodeColumn = alphaFirst ? BookColFirstCode : BookColLastCode;
    layout.commentColumn = BookColComment;
    layout.descriptionColumn = BookColDescription;
    // Only the first factor is given a role, though four Factor columns stand side by side at 4 to
    // 7; keep them adjacent and in this order.
    layout.firstFactorColumn = BookColNum;
    layout.measureDateColumn = BookColMeasureDate;
    layout.registerDateColumn = BookColRegisterDate;
    layout.quantityColumn = BookColQuantity;
    layout.priceColumn = BookColPrice;
    layout.amountColumn = BookColAmount;
    layout.labourPercentColumn = BookColLabourPercent;
    layout.figureColumn = BookColFigure;
    layout.workBodyColumn = BookColWorkBody;
    layout.lumpSumColumn = BookColLumpSum;
    layout.safetyPercentColumn = BookColSafetyPercent;
    layout.bookNumberColumn = BookColBookNumber;
    layout.bookPageColumn = BookColBookPage;
    layout.registerPageColumn = BookColRegisterPage;
    layout.labourAmountColumn = BookColLabourAmount;
    layout.safetyAmountColumn = BookColSafetyAmount;
    // A quantity typed without factors becomes "Num." on a row with an alphanumeric code.
    layout.quantityToFactorNeedsAlphaCode = true;
    layout.fixedColumns = 2;
    return layout;
}

}  // namespace quib
