#include "estimating/bill_grid_columns.h"

#include "core/lookups.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"

#include <algorithm>

namespace quib {

RowGridLayout BillGridLayout(int articleCodePriority) {
    using K = GridCellKind;
    const bool alphaFirst = articleCodePriority == 1;
    const GridColumn numeric{QStringLiteral("Cod.Num"), QStringLiteral("Cod.Numerico"), K::NumericCode, false};
    const GridColumn alpha{QStringLiteral("Cod.Alf"), QStringLiteral("Cod.Alfanumerico"), K::AlphaCode, false};
    const auto same = [](const char* title, K kind, bool shaded = false) {
        return GridColumn{QString::fromUtf8(title), QString::fromUtf8(title), kind, shaded};
    };
    RowGridLayout layout;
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
    layout.numericCodeColumn = alphaFirst ? BillColLastCode : BillColFirstCode;
    layout.alphaCodeColumn = alphaFirst ? BillColFirstCode : BillColLastCode;
    layout.commentColumn = BillColComment;
    layout.descriptionColumn = BillColDescription;
    layout.fixedColumns = 2;
    return layout;
}

namespace {

void SetRowCells(RowGrid& grid, int row, int column, const QString& text) { grid.cells.setCell(row, column, text); }

QString PercentText(float percent) { return GridNumberText(Settings.RoundPercentages, percent); }

}  // namespace

void ShowEmptyBillRowInGrid(RowGrid& grid, int counter, int row) {
    grid.cells.setCell(row, BillColNumber, QString::number(counter));
    for (int c = BillColFirstCode; c < grid.columnCount(); ++c) grid.cells.setCell(row, c, QString());
}

void ShowBillRowInGrid(RowGrid& grid, RowList& rows, RowList::iterator it, int counter, int row,
                       double defaultPrice, bool& badNumber) {
    const RowGridLayout& layout = grid.layout();
    ComputeRowQuantity(rows, it, true, defaultPrice);
    RowNode& node = *it;
    node.Price = RoundByCode(Settings.RoundBillPrices, node.Price);
    SetRowCells(grid, row, BillColNumber, QString::number(counter));
    SetRowCells(grid, row, BillColComment, GetRowComment(node));
    SetRowCells(grid, row, layout.numericCodeColumn, CodeToText(node.Code));
    SetRowCells(grid, row, BillColNum, GetRowNumberText(node));
    SetRowCells(grid, row, BillColLength, GetRowLengthText(node));
    SetRowCells(grid, row, BillColWidth, GetRowWidthText(node));
    SetRowCells(grid, row, BillColHeight, GetRowHeightText(node));
    // The quantity as stored: the recomputation below keeps a quantity without factors.
    SetRowCells(grid, row, BillColQuantity, GridNumberText(Settings.RoundBillQuantities, node.Quantity));
    SetRowCells(grid, row, BillColPrice, FormatNumber(Settings.RoundBillPrices, true, node.Price));
    SetRowCells(grid, row, BillColAmount, QString());
    SetRowCells(grid, row, BillColLabourPercent, PercentText(node.LabourPercent));
    SetRowCells(grid, row, BillColWorkBody, IntToTextOrBlank(CatLevel1(node.CategoryCode)));
    SetRowCells(grid, row, BillColCategory, IntToTextOrBlank(CatLevel2(node.CategoryCode)));
    SetRowCells(grid, row, BillColSubCategory, IntToTextOrBlank(CatLevel3(node.CategoryCode)));
    SetRowCells(grid, row, BillColLumpSum, node.LumpSum ? QStringLiteral("S") : QString());
    SetRowCells(grid, row, BillColSafetyPercent, PercentText(node.SafetyPercent));
    SetRowCells(grid, row, BillColLabourAmount, QString());
    SetRowCells(grid, row, BillColSafetyAmount, QString());
    SetRowCells(grid, row, layout.alphaCodeColumn, node.AlphaCode);
    RecomputeBillGridRow(grid, row, false, defaultPrice, badNumber);
}

void RecomputeBillGridRow(RowGrid& grid, int row, bool reformat, double articlePrice, bool& badNumber) {
    if (row < 1) row = grid.currentRow();
    if (row < 1 || row >= grid.rowCount()) return;
    const RowGridLayout& layout = grid.layout();
    TextGrid& cells = grid.cells;
    const int quantityCode = Settings.RoundBillQuantities;
    const int priceCode = Settings.RoundBillPrices;
    const int amountCode = Settings.RoundBillAmounts;
    const int numeric = layout.numericCodeColumn;
    const int alpha = layout.alphaCodeColumn;
    const auto before = [&](int c) { return cells.cell(row, c); };
    const QStringList old = [&] {
        QStringList l;
        for (int c = 0; c < cells.columnCount(); ++c) l << before(c);
        return l;
    }();

    // 1. An empty price: the row above's for the same article, else the article's.
    if (cells.cell(row, BillColPrice).isEmpty()) {
        if (row > 1 && SameTrimmed(cells.cell(row, numeric), cells.cell(row - 1, numeric)) &&
            SameTrimmed(cells.cell(row, alpha), cells.cell(row - 1, alpha)))
            cells.setCell(row, BillColPrice, cells.cell(row - 1, BillColPrice));
        else
            cells.setCell(row, BillColPrice, GridNumberText(priceCode, articlePrice));
    }
    // 2. A quantity without factors becomes the first factor (on a row of an article).
    bool factorsBlank = true;
    for (int c = BillColNum; c <= BillColHeight; ++c)
        if (NotBlank(cells.cell(row, c))) factorsBlank = false;
    if (factorsBlank && NotBlank(cells.cell(row, BillColQuantity)) &&
        (NotBlank(cells.cell(row, alpha)) || NotBlank(cells.cell(row, numeric))))
        cells.setCell(row, BillColNum, cells.cell(row, BillColQuantity));
    // 3.-5. Price, factors, quantity and amount.
    const double price = TextToFloat(cells.cell(row, BillColPrice), priceCode, badNumber);
    double product = 1;
    bool anyFactor = false;
    for (int c = BillColNum; c <= BillColHeight; ++c) {
        bool formula = false;
        const double factor = ParseNumberOrFormula(cells.cell(row, c), quantityCode, badNumber, formula);
        if (IsNonZero(factor)) {
            product *= factor;
            anyFactor = true;
        }
    }
    double amount = 0;
    if (anyFactor) {
        const double quantity = RoundByCode(quantityCode, product);
        amount = RoundByCode(amountCode, quantity * price);
        cells.setCell(row, BillColQuantity, FormatNumber(quantityCode, true, quantity));
        cells.setCell(row, BillColAmount, FormatNumber(amountCode, true, amount));
    } else {
        cells.setCell(row, BillColQuantity, QString());
        cells.setCell(row, BillColAmount, QString());
    }
    // 6. Share amounts, from the amount as shown.
    amount = TextToFloat(cells.cell(row, BillColAmount), amountCode, badNumber);
    const double labour = TextToFloat(cells.cell(row, BillColLabourPercent), Settings.RoundPercentages, badNumber);
    const double safety = TextToFloat(cells.cell(row, BillColSafetyPercent), Settings.RoundPercentages, badNumber);
    cells.setCell(row, BillColLabourAmount, GridNumberText(amountCode, amount * labour / 100));
    cells.setCell(row, BillColSafetyAmount, GridNumberText(amountCode, amount * safety / 100));
    // 7. The typed texts in the program's format.
    if (reformat) {
        bool bad = false;
        const int code = TextToInt(cells.cell(row, numeric), bad);
        if (!bad) cells.setCell(row, numeric, code == 0 ? QString() : IntToTextSep(code));
        badNumber = badNumber || bad;
        for (int c = BillColNum; c <= BillColHeight; ++c)
            cells.setCell(row, c, FormatNumberOrFormula(cells.cell(row, c), quantityCode, true));
        cells.setCell(row, BillColPrice, NormalizeNumberText(cells.cell(row, BillColPrice), priceCode, true));
    }
    int first = -1;
    int last = -1;
    for (int c = 0; c < cells.columnCount(); ++c)
        if (cells.cell(row, c) != old[c]) {
            if (first < 0) first = c;
            last = c;
        }
    if (first >= 0) grid.notifyCells(row, row, first, last);
}

BillGridTotals SumBillGrid(const RowGrid& grid, int currentRow) {
    BillGridTotals totals;
    const RowGridLayout& layout = grid.layout();
    const TextGrid& cells = grid.cells;
    const int numeric = layout.numericCodeColumn;
    const int alpha = layout.alphaCodeColumn;
    const int last = grid.lastFilledRow();
    if (currentRow < 1) currentRow = 1;
    const QString n = TrimBlanks(cells.cell(currentRow, numeric));
    const QString a = TrimBlanks(cells.cell(currentRow, alpha));
    const bool hasArticle = !(n.isEmpty() && a.isEmpty());
    bool runOpen = true;  // no row of another article met yet walking up from the row
    const auto add = [&](int r, bool walkingUp) {
        if (grid.isRowBlank(r)) return;
        const double q = TextToFloat(cells.cell(r, BillColQuantity), Settings.RoundBillQuantities, totals.badNumber);
        const double p = TextToFloat(cells.cell(r, BillColPrice), Settings.RoundBillPrices, totals.badNumber);
        const double amount = RoundByCode(Settings.RoundBillAmounts, p * q);
        if (NotBlank(cells.cell(r, BillColSafetyPercent)))
            totals.safetyTotal +=
                TextToFloat(cells.cell(r, BillColSafetyPercent), Settings.RoundPercentages, totals.badNumber) *
                amount / 100;
        if (NotBlank(cells.cell(r, BillColLabourPercent)))
            totals.labourTotal +=
                TextToFloat(cells.cell(r, BillColLabourPercent), Settings.RoundPercentages, totals.badNumber) *
                amount / 100;
        totals.billTotal += amount;
        const bool sameArticle =
            hasArticle && TrimBlanks(cells.cell(r, numeric)) == n && TrimBlanks(cells.cell(r, alpha)) == a;
        if (!walkingUp) {
            if (sameArticle) totals.articleQuantity += q;
            return;
        }
        totals.progressiveTotal += amount;
        if (!sameArticle) {
            runOpen = false;
            return;
        }
        if (runOpen) totals.partialQuantity += q;
        if (IsZero(totals.referencePrice))
            totals.referencePrice = p;
        else if (FloatsDiffer(p, totals.referencePrice))
            totals.pricesDiffer = true;
        totals.articleQuantity += q;
    };
    for (int r = std::min(currentRow, last); r >= 1; --r) add(r, true);
    for (int r = currentRow + 1; r <= last; ++r) add(r, false);
    return totals;
}

}  // namespace quib
