/*
 * Holds the editors' table of text cells, decides how each cell looks and passes questions to the
 * windows. A RowGridLayout says what each column holds; GridCellStyle derives colours and
 * alignment from it, and RowGrid adds the current and highlighted row before calling an optional
 * style hook. Changes made through RowGrid's setters reach the observer, if one is set.
 * GridPrompts forwards to the common dialogs or to windows installed through the Set functions;
 * until one is installed, its question counts as cancelled or gives its input back.
 */
#include "estimating/row_grid.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"

#include <utility>

namespace quib {

int RowGridLayout::firstOfKind(GridCellKind k) const {
    for (int c = 0; c < columnCount(); ++c)
        if (columns[std::size_t(c)].kind == k) return c;
    return -1;
}

// Reads Settings on each call, so a changed rounding setting takes effect at the next one. The
// values fill RowGridCodes by position (quantity, price, amount); all three are int, so a swapped
// pair would compile unnoticed.
RowGridCodes DocumentCodes(RowDocument document) {
    if (document == RowDocument::Book)
        return {Settings.RoundBookQuantities, Settings.RoundBookPrices, Settings.RoundBookAmounts};
    return {Settings.RoundBillQuantities, Settings.RoundBillPrices, Settings.RoundBillAmounts};
}

// --- Cell style ----------------------------------------------------------------------------

CellAlign GridKindAlignment(GridCellKind kind) {
    // A kind added to GridCellKind falls to the left unless it is listed here.
    switch (kind) {
    case GridCellKind::Factor:
    case GridCellKind::Quantity:
    case GridCellKind::Price:
    case GridCellKind::Amount:
    case GridCellKind::Percent:
    case GridCellKind::Category:
    case GridCellKind::ShareAmount:
    case GridCellKind::Integer: return CellAlign::Right;
    default: return CellAlign::Left;
    }
}

CellStyle GridCellStyle(const RowGridLayout& layout, const CellStyleContext& context) {
    CellStyle style;
    // Also catches a column the layout does not have. This must stay first: layout.column does not
    // check its index, and the code below relies on the column being there.
    if (context.row < 1 || context.column < layout.fixedColumns || context.focused ||
        !layout.hasColumn(context.column)) {
        // The heading row, the fixed columns and the cell being edited keep the plain look.
        style.ownDrawing = false;
        style.text = Qt::black;
        // Heading and fixed cells take the scheme's table colour, even when focused; what remains,
        // the cell being edited or an unknown column, is white.
        if (context.row < 1 || context.column < layout.fixedColumns)
            style.background = layout.fixedCellsTable2 ? Colours.Table2 : Colours.Table1;
        else
            style.background = QColor(Qt::white);
        style.align = CellAlign::Left;
        // A focused number stays right-aligned while it is edited. Headings stay on the left
        // whatever the column holds.
        if (layout.hasColumn(context.column) && context.row >= 1)
            style.align = GridKindAlignment(layout.column(context.column).kind);
        return style;
    }
    const GridColumn& column = layout.column(context.column);
    switch (column.kind) {
    case GridCellKind::Comment: style.text = CommentTextColour; break;
    case GridCellKind::Price: style.text = PriceTextColour; break;
    default: style.text = Qt::black; break;
    }
    // A colour set on the column wins over the colour of its kind.
    if (column.textColour.isValid()) style.text = column.textColour;
    // The order is the precedence: the highlighted article hides the current-row colour, and both
    // hide the bands. Otherwise row 1 is white, row 2 takes HighlightRows1, and so on.
    if (context.highlightedArticle)
        style.background = Colours.SelectedRows;
    else if (context.currentRow)
        style.background = CurrentRowColour;
    else if (context.row % 2 == 1)
        style.background = Qt::white;
    else
        style.background = Colours.HighlightRows1;
    // Comes after the background is chosen, so a shaded column also stands out on current and
    // highlighted rows.
    if (column.shaded) style.background = ShadeColor(style.background, ShadedColumnDelta);
    style.align = GridKindAlignment(column.kind);
    style.margin = style.align == CellAlign::Right ? 3 : 2;
    style.leftShift = Settings.GridCellLeftShift;
    return style;
}

// --- Prompts -------------------------------------------------------------------------------

namespace {

// A static inside a function is built on first use, so a window can be installed at any point of
// start-up. It stays an empty function until then.
RowRangeDialogFn& RowRangeDialog() {
    static RowRangeDialogFn dialog;
    return dialog;
}

SortKeyDialogFn& SortKeyDialog() {
    static SortKeyDialogFn dialog;
    return dialog;
}

CalculatorFn& Calculator() {
    static CalculatorFn calculator;
    return calculator;
}

FortnightDialogFn& FortnightDialog() {
    static FortnightDialogFn dialog;
    return dialog;
}

}  // namespace

int GridPrompts::askQuestion(const QString& title, const QString& message, bool showAll, bool showCancel) {
    return AskQuestion(title, message, showAll, showCancel);
}
int GridPrompts::askQuestionDefaultNo(const QString& title, const QString& message, bool showAll,
                                      bool showCancel) {
    return AskQuestionDefaultNo(title, message, showAll, showCancel);
}
bool GridPrompts::askYesNo(const QString& message) { return AskYesNo(message); }
void GridPrompts::errorBox(const QString& message) { ErrorBox(message); }
void GridPrompts::warningBox(const QString& message) { WarningBox(message); }
void GridPrompts::message(const QString& title, const QString& text) { OkMessageBox(title, text); }

bool GridPrompts::askRowRange(RowRangeRequest& request) {
    // Calling an empty std::function would throw, so a missing window is treated as a cancelled
    // one and the request is left as it was.
    if (!RowRangeDialog()) return false;
    return RowRangeDialog()(request);
}

int GridPrompts::askSortKey(int listKind, bool& ascending) {
    if (!SortKeyDialog()) return -1;
    return SortKeyDialog()(listKind, ascending);
}

QString GridPrompts::calculator(const QString& text) {
    if (!Calculator()) return text;
    return Calculator()(text);
}

bool GridPrompts::chooseFortnight(int& month, int& year, bool& firstHalf) {
    if (!FortnightDialog()) return false;
    return FortnightDialog()(month, year, firstHalf);
}

// The last function installed replaces the one before; an empty one uninstalls the window. The
// setting is global, shared by every grid that uses the default prompts.
void SetRowRangeDialog(RowRangeDialogFn dialog) { RowRangeDialog() = std::move(dialog); }
void SetSortKeyDialog(SortKeyDialogFn dialog) { SortKeyDialog() = std::move(dialog); }
void SetGridCalculator(CalculatorFn calculator) { Calculator() = std::move(calculator); }
void SetFortnightDialog(FortnightDialogFn dialog) { FortnightDialog() = std::move(dialog); }
bool GridCalculatorInstalled() { return bool(Calculator()); }

GridPrompts& DefaultGridPrompts() {
    static GridPrompts prompts;
    return prompts;
}

// --- The grid ------------------------------------------------------------------------------

QString DittoMark() { return QStringLiteral("         \""); }

// The value is rounded before it is formatted, so an amount that rounds to zero is treated as
// zero.
QString GridNumberText(int code, double value) { return FormatNumber(code, true, RoundByCode(code, value)); }

RowGrid::RowGrid(RowGridLayout layout) : layout_(std::move(layout)) {
    // The heading and one row are the smallest grid; setRowCount keeps the same minimum.
    cells.resize(2, layout_.columnCount());
    cells.fixedRows = 1;
    cells.fixedColumns = layout_.fixedColumns;
    // Starts on row 1 in column 2, the first one after the two default fixed columns. With fewer
    // columns it is the last one, and 0 for an empty layout.
    cells.setCurrent(1, std::min(2, std::max(0, layout_.columnCount() - 1)));
}

void RowGrid::setLayout(RowGridLayout layout) {
    layout_ = std::move(layout);
    // The column count must match the new layout before the observer is told to reset. The heading
    // texts are not rewritten here; writeHeadings does that.
    cells.setColumnCount(layout_.columnCount());
    cells.fixedColumns = layout_.fixedColumns;
    notifyReset();
}

void RowGrid::setCell(int row, int column, const QString& text) {
    // A cell outside the grid is ignored, and an unchanged text is not announced, which spares
    // needless repainting.
    if (!cells.contains(row, column)) return;
    if (cells.cell(row, column) == text) return;
    cells.setCell(row, column, text);
    if (row == 0) {
        if (observer_) observer_->headingsChanged();
        return;
    }
    notifyCells(row, row, column, column);
}

void RowGrid::setRowCount(int rows) {
    if (rows < 2) rows = 2;
    if (rows == cells.rowCount()) return;
    cells.setRowCount(rows);
    notifyReset();
}

void RowGrid::writeHeadings(int clientWidth) {
    for (int c = 0; c < layout_.columnCount(); ++c) {
        const GridColumn& column = layout_.column(c);
        // Written straight to the cells, so the observer gets a single call after the loop instead
        // of one for each column.
        cells.setCell(0, c, ShortOrLongCaption(column.shortTitle, column.longTitle, clientWidth));
    }
    if (observer_) observer_->headingsChanged();
}

// Only the comment and the two codes count: a row holding just a quantity or factors is blank
// here.
bool RowGrid::isRowBlank(int row) const {
    return IsBlank(cells.cellText(row, layout_.commentColumn)) && IsBlank(cells.cellText(row, layout_.numericCodeColumn)) &&
           IsBlank(cells.cellText(row, layout_.alphaCodeColumn));
}

int RowGrid::lastFilledRow() const {
    // Row 1 is not tested, so a result of 1 does not prove that row 1 is filled.
    for (int r = cells.rowCount() - 1; r > 1; --r)
        if (!isRowBlank(r)) return r;
    return 1;
}

void RowGrid::setCurrentCell(int row, int column) {
    // Taken before setCurrent changes it, since the row being left has to be repainted too. A move
    // within the same row announces nothing.
    const int previous = cells.currentRow;
    cells.setCurrent(row, column);
    // The current row's colour follows.
    if (observer_ && previous != row) {
        // Either row may lie outside the grid, for example after rows were removed, and is then
        // not announced.
        if (cells.contains(previous, 0)) notifyCells(previous, previous, 0, columnCount() - 1);
        if (cells.contains(row, 0)) notifyCells(row, row, 0, columnCount() - 1);
    }
}

bool RowGrid::isHighlighted(int row) const {
    // Without the empty test, each row with a blank alphanumeric code would match when no article
    // is highlighted.
    if (highlightedArticle.isEmpty() || layout_.alphaCodeColumn < 0) return false;
    return cells.cell(row, layout_.alphaCodeColumn) == highlightedArticle;
}

CellStyle RowGrid::styleOf(int row, int column, bool focused) const {
    CellStyleContext context;
    context.row = row;
    context.column = column;
    context.currentRow = row == cells.currentRow;
    context.highlightedArticle = isHighlighted(row);
    context.focused = focused;
    CellStyle style = GridCellStyle(layout_, context);
    // The hook runs last and can override any part of the style, but only for cells the grid draws
    // itself; heading, fixed and focused cells do not reach it.
    if (styleHook_ && style.ownDrawing) styleHook_(context, style);
    return style;
}

void RowGrid::notifyReset() {
    if (observer_) observer_->gridReset();
}

void RowGrid::notifyCells(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    if (observer_) observer_->cellsChanged(firstRow, lastRow, firstColumn, lastColumn);
}

}  // namespace quib
