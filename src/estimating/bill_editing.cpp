#include "estimating/bill_editing.h"

#include "pricelists/article_editor.h"

#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/memo_reflow.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_row_commands.h"
#include "estimating/bill_state.h"
#include "estimating/row_grid_editing.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"

#include <QStringView>

#include <array>
#include <vector>

namespace quib {

BillEditorPanel BillPanel;
BillCellPosition BillGridBadCell;

namespace {

std::function<void()> PanelListener;

// The article whose description and price the panel shows (its codes as BillArticle had
// them); the panel is only rebuilt when the current row's article is another.
struct PanelArticle {
    bool valid = false;
    std::int32_t code = 0;
    QString alphaCode;
};
PanelArticle Shown;

// Position in BillRows of the node built from the first grid row at or below the current
// row; -1 when none.
int CurrentRowNodeIndex = -1;

// --- Recomputation cache ---------------------------------------------------------------------
// What a row's amount and shares were computed from, and the result: a row whose quantity,
// price and percentages read the same texts as last time is not read and written again.

struct RowFigures {
    bool valid = false;
    QString quantityText;
    QString priceText;
    QString labourText;
    QString safetyText;
    bool bad = false;
    double quantity = 0;
    double price = 0;
    double amount = 0;
    double labourPercent = 0;
    double safetyPercent = 0;
    bool labourBlank = true;
    bool safetyBlank = true;
    QString amountText;
    QString labourAmountText;
    QString safetyAmountText;
};

struct FiguresCache {
    std::array<int, 6> stamp{};
    std::vector<RowFigures> rows;
};
FiguresCache Figures;

std::array<int, 6> SettingsStamp() {
    return {Settings.RoundBillQuantities, Settings.RoundBillPrices,           Settings.RoundBillAmounts,
            Settings.RoundPercentages,    Settings.BlankThousandsSep ? 1 : 0, FormulasInNumbers ? 1 : 0};
}

const RowFigures& FiguresOf(const TextGrid& cells, int row) {
    RowFigures& f = Figures.rows[std::size_t(row)];
    const QString quantity = cells.cell(row, BillColQuantity);
    const QString price = cells.cell(row, BillColPrice);
    const QString labour = cells.cell(row, BillColLabourPercent);
    const QString safety = cells.cell(row, BillColSafetyPercent);
    if (f.valid && f.quantityText == quantity && f.priceText == price && f.labourText == labour &&
        f.safetyText == safety)
        return f;
    f.valid = true;
    f.quantityText = quantity;
    f.priceText = price;
    f.labourText = labour;
    f.safetyText = safety;
    f.bad = false;
    const int amountCode = Settings.RoundBillAmounts;
    f.quantity = TextToFloat(quantity, Settings.RoundBillQuantities, f.bad);
    f.price = TextToFloat(price, Settings.RoundBillPrices, f.bad);
    f.amount = RoundByCode(amountCode, f.price * f.quantity);
    f.labourBlank = IsBlank(labour);
    f.safetyBlank = IsBlank(safety);
    f.labourPercent = TextToFloat(labour, Settings.RoundPercentages, f.bad);
    f.safetyPercent = TextToFloat(safety, Settings.RoundPercentages, f.bad);
    f.amountText = FormatNumber(amountCode, true, f.amount);
    f.labourAmountText = GridNumberText(amountCode, f.amount * f.labourPercent / 100);
    f.safetyAmountText = GridNumberText(amountCode, f.amount * f.safetyPercent / 100);
    return f;
}

// The text without the blanks (characters below 33) at its ends.
QStringView Trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() < 33) ++begin;
    while (end > begin && text.at(end - 1).unicode() < 33) --end;
    return text.mid(begin, end - begin);
}

bool RowBlank(const TextGrid& cells, const RowGridLayout& layout, int row) {
    return IsBlank(cells.cell(row, layout.commentColumn)) &&
           IsBlank(cells.cell(row, layout.numericCodeColumn)) &&
           IsBlank(cells.cell(row, layout.alphaCodeColumn));
}

// A code in the program's own number format: groups of three digits after a blank or a point.
bool IsGroupedCode(const QString& text) {
    const qsizetype n = text.size();
    if (n < 5) return false;
    qsizetype lead = 0;
    while (lead < n && text.at(lead).isDigit() && text.at(lead).unicode() < 128) ++lead;
    if (lead < 1 || lead > 3 || (n - lead) % 4 != 0) return false;
    for (qsizetype at = lead; at < n; at += 4) {
        const QChar sep = text.at(at);
        if (sep != QLatin1Char(' ') && sep != QLatin1Char('.')) return false;
        for (qsizetype k = 1; k <= 3; ++k) {
            const QChar ch = text.at(at + k);
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
        }
    }
    return true;
}

QString DigitsOnly(const QString& text) {
    QString digits;
    for (QChar ch : text)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits += ch;
    return digits;
}

QString CodeLabel(const ArticleBuffer& article) {
    const QString code = CodeToText(article.Code);
    switch (Settings.ArticleCodePriority) {
    case 0: return QStringLiteral("  ") + code + QStringLiteral("  ");
    case 1: return QStringLiteral("  ") + article.AlphaCode + QStringLiteral("  ");
    default:
        return QStringLiteral("  ") + code + QStringLiteral("  ( ") + article.AlphaCode +
               QStringLiteral(" )  ");
    }
}

QStringList DescriptionMemo(const ArticleBuffer& article) {
    const DescriptionChain& chain = ShowFullDescription ? article.FullText : article.ShortText;
    QStringList lines;
    std::size_t cursor = 0;
    while (cursor < chain.size()) lines << ReadDescriptionParagraph(chain, cursor, 999999999);
    return JustifyDescriptions ? UnwrapLines(lines) : lines;
}

double ArticlePrice(const ArticleBuffer& article) {
    return PriceColumn >= 0 && PriceColumn < 3 ? article.Prices[std::size_t(PriceColumn)] : 0.0;
}

// Page "Dati" for the article of the current row (BillArticle; found or not).
void ShowArticleInPanel(RowGrid& grid, int row, bool found) {
    const RowGridLayout& layout = grid.layout();
    BillPanel.memo.clear();
    QString description;
    if (found) {
        const QString label = CodeLabel(BillArticle);
        BillPanel.codeLabel = label;
        BillPanel.priceLabel = CurrentBillActivePriceList().PriceCaption + QLatin1Char(' ') +
                               FormatNumber(Settings.RoundBillPrices, false, ArticlePrice(BillArticle)) +
                               QLatin1Char('/') + BillArticle.Unit;
        BillPanel.memo = DescriptionMemo(BillArticle);
        BillPanel.partialsCaption = QStringLiteral("  Art.") + label;
        BillPanel.editItemCaption = QStringLiteral("Modifica") + BillPanel.partialsCaption;
        BillPanel.editHint = QStringLiteral("Consente la Modifica dell’articolo") + label;
        const int numeric = layout.numericCodeColumn;
        const int alpha = layout.alphaCodeColumn;
        if (row > 1 && SameTrimmed(grid.cell(row, numeric), grid.cell(row - 1, numeric)) &&
            SameTrimmed(grid.cell(row, alpha), grid.cell(row - 1, alpha)) && NotBlank(grid.cell(row, alpha)))
            description = DittoMark();
        else
            description = BillDescriptionText(BillArticle);
    } else {
        BillPanel.codeLabel.clear();
        BillPanel.priceLabel.clear();
        BillPanel.partialsCaption.clear();
        BillPanel.editItemCaption = QStringLiteral("Modifica");
        BillPanel.editHint = QStringLiteral("Consente la Modifica dell’articolo");
    }
    BillPanel.articleKnown = found;
    if (row >= 1) grid.setCell(row, BillColDescription, description);
    Shown.valid = true;
    Shown.code = BillArticle.Code;
    Shown.alphaCode = BillArticle.AlphaCode;
}

QString CategoryComboText(const RowGrid& grid, int row, int level) {
    bool bad = false;
    const int n = TextToInt(grid.cell(row, BillColWorkBody + level), bad);
    if (bad || n <= 0) return QString();
    return AlignRight(QString::number(n), 3) + QLatin1Char(' ') + GetCategoryName(level, n);
}

// The share amounts of one row from its amount and percentages.
void WriteShareAmounts(RowGrid& grid, int row, GridChangeBatch& batch) {
    bool bad = false;
    const int amountCode = Settings.RoundBillAmounts;
    const double amount = TextToFloat(grid.cell(row, BillColAmount), amountCode, bad);
    const double labour = TextToFloat(grid.cell(row, BillColLabourPercent), Settings.RoundPercentages, bad);
    const double safety = TextToFloat(grid.cell(row, BillColSafetyPercent), Settings.RoundPercentages, bad);
    batch.setCell(row, BillColLabourAmount, GridNumberText(amountCode, amount * labour / 100));
    batch.setCell(row, BillColSafetyAmount, GridNumberText(amountCode, amount * safety / 100));
}

// ShowRowArticle; found tells whether the row has an article at all.
bool ShowRowArticleFound(bool force, bool& found) {
    RowGrid& grid = BillGrid();
    const RowGridLayout& layout = grid.layout();
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    BillPanel.formulaEnabled = column >= BillColNum && column <= BillColHeight;
    BillPanel.highlightCaption = QStringLiteral("Evidenzia Art. ") + grid.cell(row, layout.alphaCodeColumn);
    bool bad = false;
    const std::int32_t code = TextToInt(grid.cell(row, layout.numericCodeColumn), bad);
    const QString alpha = grid.cell(row, layout.alphaCodeColumn);
    bool written = false;
    const bool sameArticle = code == BillArticle.Code && alpha == BillArticle.AlphaCode;
    const bool panelCurrent =
        Shown.valid && Shown.code == BillArticle.Code && Shown.alphaCode == BillArticle.AlphaCode;
    if (sameArticle && panelCurrent && !force) {
        found = BillArticle.Code != NoRecord || !BillArticle.AlphaCode.isEmpty();
    } else {
        found = LookUpRowArticle(code, alpha);
        if (found && row >= 1) {
            const bool rowShowsIt = TrimBlanks(alpha) == BillArticle.AlphaCode && code == BillArticle.Code;
            if (force || !rowShowsIt) {
                GridChangeBatch batch(grid);
                const auto blankOrForced = [&](int c) { return force || IsBlank(grid.cell(row, c)); };
                batch.setCell(row, layout.alphaCodeColumn, BillArticle.AlphaCode);
                batch.setCell(row, layout.numericCodeColumn, CodeToText(BillArticle.Code));
                const std::int32_t categories = BillArticle.CategoryCode;
                if (blankOrForced(BillColWorkBody))
                    batch.setCell(row, BillColWorkBody, IntToTextOrBlank(CatLevel1(categories)));
                if (blankOrForced(BillColCategory))
                    batch.setCell(row, BillColCategory, IntToTextOrBlank(CatLevel2(categories)));
                if (blankOrForced(BillColSubCategory))
                    batch.setCell(row, BillColSubCategory, IntToTextOrBlank(CatLevel3(categories)));
                if (blankOrForced(BillColLabourPercent))
                    batch.setCell(row, BillColLabourPercent,
                                  GridNumberText(Settings.RoundPercentages, BillArticle.LabourPercent));
                if (blankOrForced(BillColSafetyPercent))
                    batch.setCell(row, BillColSafetyPercent,
                                  GridNumberText(Settings.RoundPercentages, BillArticle.SafetyPercent));
                WriteShareAmounts(grid, row, batch);
                written = true;
            }
        }
        ShowArticleInPanel(grid, row, found);
    }
    RecomputeBillGrid();
    BillPanel.formulaText = BillPanel.formulaEnabled ? grid.cell(row, column) : QString();
    BillPanel.workBody = CategoryComboText(grid, row, 0);
    BillPanel.category = CategoryComboText(grid, row, 1);
    BillPanel.subCategory = CategoryComboText(grid, row, 2);
    BillPanel.lumpSum = grid.cell(row, BillColLumpSum).startsWith(QLatin1Char('S'), Qt::CaseInsensitive);
    const int spanned = column < BillColNum ? BillColAmount : column;
    BillPanel.spanCaption =
        QStringLiteral("Spazia col. da \"N.\" a \"") + grid.cell(0, spanned) + QLatin1Char('"');
    ReportBadNumber(bad, QStringLiteral("nel calcolo dei totali"));
    if (BillEditorView* view = CurrentBillEditorView()) view->activePriceListChanged();
    NotifyBillPanel();
    return written;
}

// Enter or Tab on the first code column.
void ConfirmCodeCell(RowGrid& grid, int row) {
    ClearGridRowValues(row);
    QString words = grid.cell(row, BillColFirstCode);
    if (grid.layout().numericCodeColumn == BillColFirstCode) {
        const QString text = TrimBlanks(words);
        if (text.isEmpty()) {
            // nothing typed: nothing to look for
        } else if (AllDigits(text)) {
            bool bad = false;
            TextToInt(text, bad);
            if (bad) grid.setCell(row, BillColFirstCode, QString());
        } else if (IsGroupedCode(text)) {
            // The code as the grid shows it, confirmed again: still that code.
            words = DigitsOnly(text);
        } else {
            grid.setCell(row, BillColFirstCode, QString());
        }
    }
    bool found = false;
    ShowRowArticleFound(true, found);
    if (!found && IsBlank(grid.cell(row, BillColQuantity)) && NotBlank(words))
        SearchArticleByText(1, true, TrimBlanks(words));
    RecomputeGridRow(row, true);
}

}  // namespace

void SetBillPanelListener(std::function<void()> listener) { PanelListener = std::move(listener); }

void NotifyBillPanel() {
    if (PanelListener) PanelListener();
}

void InvalidateBillPanel() { Shown.valid = false; }

void ResetBillEditing() {
    BillPanel = BillEditorPanel();
    Shown = PanelArticle();
    Figures = FiguresCache();
    CurrentRowNodeIndex = -1;
    BillGridBadCell = BillCellPosition();
    BillEditor.LastWarnedRow = 0;
}

// --- Keys, cells and clicks ------------------------------------------------------------------

BillKeyResult BillGridKeyPress(int key, Qt::KeyboardModifiers modifiers) {
    (void)modifiers;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Tab) return {};
    RowGrid& grid = BillGrid();
    BillKeyResult result;
    result.handled = enter;
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    if (row < 1 || row >= grid.rowCount() || column < FirstRowDataColumn || column >= grid.columnCount())
        return result;
    CopyCellAboveOnPlus(grid, row, column);
    SetBillModified(true, false);
    if (column == BillColFirstCode) {
        ConfirmCodeCell(grid, row);
    } else if (column >= BillColNum && column <= BillColAmount) {
        RecomputeGridRow(row, true);
        ShowRowArticle(false);
    }
    if (enter) {
        if (column < BillColHeight) {
            result.move = true;
            result.row = row;
            result.column = column + 1;
        } else if (column == BillColHeight) {
            result.move = true;
            result.row = row;
            result.column = BillColFirstCode;
            if (row < grid.rowCount() - 1) {
                PrefillNewRow(row + 1);
                result.row = row + 1;
            }
        }
    }
    if (column > BillColHeight) {
        if (column == BillColLumpSum) {
            const bool lumpSum = grid.cell(row, column).startsWith(QLatin1Char('S'), Qt::CaseInsensitive);
            grid.setCell(row, column, lumpSum ? QStringLiteral("S") : QStringLiteral(" "));
        }
        // % labour too: its share amount must follow what was typed.
        if ((column >= BillColLabourPercent && column <= BillColSafetyAmount) ||
            column == grid.layout().alphaCodeColumn)
            ShowRowArticle(false);
    }
    if (result.move) grid.setCurrentCell(result.row, result.column);
    return result;
}

bool BillCellEdit(int row, int column, const QString& text) {
    RowGrid& grid = BillGrid();
    if (row < 1 || row >= grid.rowCount() || column < FirstRowDataColumn || column >= grid.columnCount())
        return false;
    if (grid.cell(row, column) == text) return true;
    int room = 0;
    static const QList<int> textColumns = {BillColComment, BillColNum, BillColLength, BillColWidth,
                                           BillColHeight};
    if (!RowTextFits(grid, row, column, text, textColumns, room)) {
        grid.prompts().errorBox(TextTooLongMessage(room));
        return false;
    }
    grid.setCell(row, column, text);
    // The last factor emptied: the quantity they gave goes with them (a quantity left behind
    // would come back as "Num." at the next recomputation).
    if (column >= BillColNum && column <= BillColHeight && IsBlank(text)) {
        bool factorsBlank = true;
        for (int c = BillColNum; c <= BillColHeight && factorsBlank; ++c)
            factorsBlank = IsBlank(grid.cell(row, c));
        if (factorsBlank) {
            grid.setCell(row, BillColQuantity, QString());
            grid.setCell(row, BillColAmount, QString());
        }
    }
    // What was typed is a change even when the cell is left without Enter.
    SetBillModified(true, false);
    return true;
}

void BillCurrentCellChanged(int row, int column) {
    RowGrid& grid = BillGrid();
    if (!grid.cells.contains(row, column)) return;
    grid.setCurrentCell(row, column);
    ShowRowArticle(false);
}

// --- Rows and totals -----------------------------------------------------------------------

bool ShowRowArticle(bool force) {
    bool found = false;
    return ShowRowArticleFound(force, found);
}

double BillRowArticlePrice(int row) {
    const RowGrid& grid = BillGrid();
    bool bad = false;
    const std::int32_t code = TextToInt(grid.cell(row, grid.layout().numericCodeColumn), bad);
    const QString alpha = grid.cell(row, grid.layout().alphaCodeColumn);
    if (code == 0 && IsBlank(alpha)) return 0;
    return LookUpRowArticle(code, alpha) ? ArticlePrice(BillArticle) : 0.0;
}

void RecomputeGridRow(int row, bool reformat) {
    RowGrid& grid = BillGrid();
    if (row < 1) row = grid.currentRow();
    if (row < 1 || row >= grid.rowCount()) return;
    // The article's price only matters to an empty price cell.
    const double price = grid.cell(row, BillColPrice).isEmpty() ? BillRowArticlePrice(row) : 0.0;
    bool bad = false;
    RecomputeBillGridRow(grid, row, reformat, price, bad);
    ReportBadNumber(bad, QStringLiteral("nella riga attiva"));
}

void RecomputeBillGrid() {
    RowGrid& grid = BillGrid();
    TextGrid& cells = grid.cells;
    const RowGridLayout& layout = grid.layout();
    const auto stamp = SettingsStamp();
    if (Figures.stamp != stamp) {
        Figures.rows.clear();
        Figures.stamp = stamp;
    }
    if (Figures.rows.size() < std::size_t(cells.rowCount()))
        Figures.rows.resize(std::size_t(cells.rowCount()));

    const int last = grid.lastFilledRow();
    const int current = std::clamp(grid.currentRow(), 1, std::max(cells.rowCount() - 1, 1));
    const int numeric = layout.numericCodeColumn;
    const int alpha = layout.alphaCodeColumn;
    const QString n = TrimBlanks(cells.cell(current, numeric));
    const QString a = TrimBlanks(cells.cell(current, alpha));
    const bool hasCodes = !(n.isEmpty() && a.isEmpty());

    bool bad = false;
    bool runOpen = true;  // no row of another article met yet walking up from the current row
    bool pricesDiffer = false;
    double partial = 0;
    double articleQuantity = 0;
    double referencePrice = 0;
    double progressive = 0;
    double safetyTotal = 0;
    double labourTotal = 0;
    GridChangeBatch batch(grid);

    const auto computeRow = [&](int r) -> const RowFigures& {
        const RowFigures& f = FiguresOf(cells, r);
        bad = bad || f.bad;
        if (IsNonZero(f.quantity) && NotBlank(f.quantityText)) {
            // A quantity typed without factors on a row of an article becomes "Num.".
            bool factorsBlank = true;
            for (int c = BillColNum; c <= BillColHeight && factorsBlank; ++c)
                factorsBlank = IsBlank(cells.cell(r, c));
            if (factorsBlank && (NotBlank(cells.cell(r, alpha)) || NotBlank(cells.cell(r, numeric))))
                batch.setCell(r, BillColNum, f.quantityText);
        }
        batch.setCell(r, BillColAmount, f.amountText);
        batch.setCell(r, BillColLabourAmount, f.labourAmountText);
        batch.setCell(r, BillColSafetyAmount, f.safetyAmountText);
        if (!f.safetyBlank) safetyTotal += f.safetyPercent * f.amount / 100;
        if (!f.labourBlank) labourTotal += f.labourPercent * f.amount / 100;
        return f;
    };
    const auto sameArticle = [&](int r) {
        return hasCodes && Trimmed(cells.cell(r, numeric)) == n && Trimmed(cells.cell(r, alpha)) == a;
    };

    for (int r = std::min(current, last); r >= 1; --r) {
        if (RowBlank(cells, layout, r)) continue;
        const RowFigures& f = computeRow(r);
        if (sameArticle(r)) {
            if (runOpen) partial += f.quantity;
            if (IsZero(referencePrice))
                referencePrice = f.price;
            else if (FloatsDiffer(f.price, referencePrice))
                pricesDiffer = true;
            articleQuantity += f.quantity;
        } else {
            runOpen = false;
        }
        progressive += f.amount;
    }
    double billTotal = progressive;
    for (int r = current + 1; r <= last; ++r) {
        if (RowBlank(cells, layout, r)) continue;
        const RowFigures& f = computeRow(r);
        if (sameArticle(r)) articleQuantity += f.quantity;
        billTotal += f.amount;
    }
    batch.flush();

    const int quantityCode = Settings.RoundBillQuantities;
    const int amountCode = Settings.RoundBillAmounts;
    const QString currency = CurrencyPrefix();
    const QString unit = BillArticle.Unit + QLatin1Char(' ');
    BillPanel.partialQuantity = unit + RoundAndFormat(partial, quantityCode, false);
    BillPanel.partialAmount =
        currency + FormatNumber(amountCode, false, RoundByCode(amountCode, partial * referencePrice));
    BillPanel.totalQuantity = unit + RoundAndFormat(articleQuantity, quantityCode, false);
    BillPanel.totalAmount =
        currency + FormatNumber(amountCode, false, RoundByCode(amountCode, articleQuantity * referencePrice));
    BillPanel.progressiveTotal = currency + FormatNumber(amountCode, false, progressive);
    BillPanel.billTotal = currency + FormatNumber(amountCode, false, billTotal);
    BillPanel.safetyTotal = FormatNumber(amountCode, false, safetyTotal);
    BillPanel.labourTotal = FormatNumber(amountCode, false, labourTotal);
    BillEditor.GridWorksTotal = billTotal;
    BillEditor.GridSafetyTotal = safetyTotal;
    BillEditor.GridLabourTotal = labourTotal;

    if (bad) {
        ReportBadNumber(true, QStringLiteral("nel calcolo totali"));
    } else if (pricesDiffer && current != BillEditor.LastWarnedRow) {
        BillEditor.LastWarnedRow = current;
        grid.prompts().errorBox(QStringLiteral("prezzo articolo diverso"));
    }
    NotifyBillPanel();
}

void ClearGridRowValues(int row) {
    RowGrid& grid = BillGrid();
    if (row < 1 || row >= grid.rowCount()) return;
    GridChangeBatch batch(grid);
    for (int c : {int(BillColPrice), int(BillColLabourPercent), int(BillColWorkBody), int(BillColCategory),
                  int(BillColSubCategory), int(BillColSafetyPercent), int(BillColLabourAmount),
                  int(BillColSafetyAmount), int(BillColLastCode)})
        batch.setCell(row, c, QString());
}

void ClearGridRow(int row) { ClearGridCells(BillGrid(), row); }

bool SearchArticleByText(PriceListSlot slot, bool searchDescriptions, const QString& words) {
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    if (!PickArticleByText(false, slot, searchDescriptions, words)) return false;
    const int count = CountSelectedArticles(slot, 0);
    if (count == 0) return false;
    int node = NoArticle;
    if (count != 1 || Settings.AlwaysShowFoundItem) {
        // The user browses the chosen articles and confirms one.
        if (!ConfirmChosenArticle(slot)) return false;
        node = CurrentArticle[slot];
    } else {
        node = FirstSelectedArticle(slot, 0);
    }
    if (node == NoArticle) return false;
    CurrentArticle[slot] = node;
    const std::int32_t code = ArticleList[slot][std::size_t(node)].Code;
    const QString alphaCode = ArticleList[slot][std::size_t(node)].AlphaCode;
    RowGrid& grid = BillGrid();
    const int row = grid.currentRow();
    if (row < 1 || row >= grid.rowCount()) return false;
    ClearGridRowValues(row);
    grid.setCell(row, grid.layout().numericCodeColumn, CodeToText(code));
    grid.setCell(row, grid.layout().alphaCodeColumn, alphaCode);
    SetBillModified(true, false);
    ShowRowArticle(true);
    RecomputeGridRow(row, true);
    if (slot == 1) AddArticleToLocalList(node);
    return true;
}

bool SearchArticlesForRow(PriceListSlot slot) {
    EndCopyDataMode();
    return SearchArticleByText(slot, false, QString());
}

// --- Grid to rows, saving ----------------------------------------------------------------------

RowList::iterator BillCurrentRowNode() {
    if (CurrentRowNodeIndex < 0 || CurrentRowNodeIndex >= CountRows(BillRows)) return BillRows.end();
    return std::next(BillRows.begin(), CurrentRowNodeIndex);
}

bool GridToBillRows(bool keepBlankRows) {
    const RowGrid& grid = BillGrid();
    const RowGridLayout& layout = grid.layout();
    const int last = [&] {
        for (int r = grid.rowCount() - 1; r >= 1; --r)
            if (!grid.isRowBlank(r)) return r;
        return 0;
    }();
    const int quantityCode = Settings.RoundBillQuantities;
    QString errors;
    BillCellPosition firstBad;
    const auto heading = [&](int c) {
        const QString shown = grid.cell(0, c);
        return shown.isEmpty() ? layout.column(c).shortTitle : shown;
    };
    const auto noteBad = [&](int row, int c) {
        errors += QLatin1Char('/') + heading(c);
        if (firstBad.row == 0) firstBad = {row, c};
    };
    RowList rows;
    int currentIndex = -1;
    for (int r = 1; r <= last; ++r) {
        if (!keepBlankRows && grid.isRowBlank(r)) continue;
        RowNode node;
        ClearRow(node);
        const auto number = [&](int c, int code) {
            bool bad = false;
            const double value = TextToFloat(grid.cell(r, c), code, bad);
            if (bad) noteBad(r, c);
            return value;
        };
        const auto integer = [&](int c) {
            bool bad = false;
            const int value = TextToInt(grid.cell(r, c), bad);
            if (bad) noteBad(r, c);
            return value;
        };
        const double code = number(layout.numericCodeColumn, 0);
        if (code < 0 || code > NoRecord) {
            noteBad(r, layout.numericCodeColumn);
        } else {
            node.Code = std::int32_t(code);
        }
        node.AlphaCode = grid.cell(r, layout.alphaCodeColumn).left(RowAlphaCodeChars);
        if (!SetRowComment(node, grid.cell(r, BillColComment))) noteBad(r, BillColComment);
        for (int i = 0; i < RowFactorCount; ++i) {
            const int c = BillColNum + i;
            const QString text = grid.cell(r, c);
            bool bad = false;
            bool formula = false;
            node.Factors[std::size_t(i)] = ParseNumberOrFormula(text, quantityCode, bad, formula);
            node.FactorIsFormula[std::size_t(i)] = formula ? 1 : 0;
            if (bad || !SetRowText(node, RowTextPart(RowNumberPart + i), text)) noteBad(r, c);
        }
        node.Quantity = number(BillColQuantity, quantityCode);
        node.Price = number(BillColPrice, Settings.RoundBillPrices);
        node.LabourPercent = float(number(BillColLabourPercent, Settings.RoundPercentages));
        node.SafetyPercent = float(number(BillColSafetyPercent, Settings.RoundPercentages));
        const int workBody = integer(BillColWorkBody);
        const int category = integer(BillColCategory);
        const int subCategory = integer(BillColSubCategory);
        // A level beyond 999 would spill into the next one.
        if (!TryPackCategory(workBody, category, subCategory, node.CategoryCode)) {
            if (workBody < 0 || workBody > 999) noteBad(r, BillColWorkBody);
            if (category < 0 || category > 999) noteBad(r, BillColCategory);
            if (subCategory < 0 || subCategory > 999) noteBad(r, BillColSubCategory);
        }
        node.LumpSum = grid.cell(r, BillColLumpSum).startsWith(QLatin1Char('S'), Qt::CaseInsensitive) ? 1 : 0;
        node.OrderNumber = integer(BillColNumber);
        if (currentIndex < 0 && r >= grid.currentRow()) currentIndex = int(rows.size());
        rows.push_back(std::move(node));
    }
    BillGridBadCell = firstBad;
    if (!errors.isEmpty()) {
        grid.prompts().errorBox(errors);
        return false;
    }
    BillRows.swap(rows);
    CurrentRowNodeIndex = currentIndex;
    return true;
}

bool SaveBill() {
    if (BillFile.isEmpty()) return false;
    if (!GridToBillRows(false)) return false;
    // Every row deleted: the file keeps its header alone, so that the rows do not come back.
    if (BillRows.empty()) AppendRowNode(BillRows);
    if (!SaveBillRows()) return false;
    SetBillModified(false, false);
    return true;
}

BillSaveOutcome SaveBillOrAsk(const std::function<bool()>& saveAs) {
    EndCopyDataMode();
    if (BillFile.isEmpty()) {
        if (!saveAs || !saveAs())
            return BillFile.isEmpty() ? BillSaveOutcome::NotNamed : BillSaveOutcome::Failed;
        return BillSaveOutcome::Saved;
    }
    return SaveBill() ? BillSaveOutcome::Saved : BillSaveOutcome::Failed;
}

BillSaveOutcome SaveBillAndContinue(const std::function<bool()>& saveAs) {
    const BillSaveOutcome outcome = SaveBillOrAsk(saveAs);
    if (outcome == BillSaveOutcome::Saved) {
        ReloadBillIntoEditor(false, 0);
        ShowRowArticle(false);
    }
    return outcome;
}

bool BillOkCloses(const std::function<bool()>& saveAs) {
    return SaveBillOrAsk(saveAs) != BillSaveOutcome::Failed;
}

}  // namespace quib
