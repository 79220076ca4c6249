/*
 * Builds the description of the bill's grid that the row-grid engine works from: an ordered list
 * of columns with titles and cell kinds, then the index of each column that has a role. Both
 * halves depend on the code priority and must agree, since nothing here checks one against the
 * other.
 */
#include "estimating/bill_grid_columns.h"


namespace quib {

RowGridLayout BillGridLayout(int articleCodePriority) {
    using K = GridCellKind;
    // Any priority other than 1, even an unexpected one, puts the numeric code first.
    const bool alphaFirst = articleCodePriority == 1;
    const GridColumn numeric{QStringLiteral("Cod.Num"), QStringLiteral("Cod.Numerico"), K::NumericCode, false};
    const GridColumn alpha{QStringLiteral("Cod.Alf"), QStringLiteral("Cod.Alfanumerico"), K::AlphaCode, false};
    // For columns whose two titles are equal; the text is read as UTF-8 because "Quantità" is not
    // plain ASCII.
    const auto same = [](const char* title, K kind, bool shaded = false) {
        return GridColumn{QString::fromUtf8(title), QString::fromUtf8(title), kind, shaded};
    };
    RowGridLayout layout;
    // Position is the column index, so the order must match BillGridColumn: "Prezzo" is the tenth
    // entry, hence index 9, BillColPrice.
    layout.columns = {
        same("N.", K::RowNumber),
        same("Descrizione Lavori", K::Description),
        alphaFirst ? alpha : numeric,
        {QStringLiteral("Commento"), QStringLiteral("Commento alla riga"), K::Comment, false},
        {QStringLiteral("Num."), QStringLiteral("Numero"), K::Factor, true},
        {QStringLiteral("Lungh."), QStringLiteral("Lunghezza"), K::Factor, false},
        {QStringLiteral("Largh."), QStringLiteral("Larghezza"), K::Factor, false},
        {QStringLiteral("H/Peso"), QStringLiteral("Altezza/Peso"), K::Factor, false},
        same("Quantità", K::Quantity, true),
        same("Prezzo", K::Price),
        same("Importo", K::Amount),
        same("% Manodopera", K::Percent),
        same("Corpo", K::Category),
        same("Cat", K::Category),
        same("Sub", K::Category),
        same("a Corpo", K::LumpSum),
        same("% Sicurezza", K::Percent),
        same("Imp.Manod", K::ShareAmount),
        same("Imp.Sicur", K::ShareAmount),
        alphaFirst ? numeric : alpha,
    };
    // Follows the swap made in the list: priority 1 gives numeric 19 and alphanumeric 2, otherwise
    // 2 and 19.
    layout.numericCodeColumn = alphaFirst ? BillColLastCode : BillColFirstCode;
    layout.alphaCodeColumn = alphaFirst ? BillColFirstCode : BillColLastCode;
    layout.commentColumn = BillColComment;
    layout.descriptionColumn = BillColDescription;
    layout.document = RowDocument::Bill;
    // Only the first of the four adjacent factor columns, 4 to 7, is named.
    layout.firstFactorColumn = BillColNum;
    layout.quantityColumn = BillColQuantity;
    layout.priceColumn = BillColPrice;
    layout.amountColumn = BillColAmount;
    layout.labourPercentColumn = BillColLabourPercent;
    layout.workBodyColumn = BillColWorkBody;
    layout.lumpSumColumn = BillColLumpSum;
    layout.safetyPercentColumn = BillColSafetyPercent;
    layout.labourAmountColumn = BillColLabourAmount;
    layout.safetyAmountColumn = BillColSafetyAmount;
    layout.fixedColumns = 2;
    return layout;
}

}  // namespace quib
