/*
 * Keeps one month's registrations in an editable grid, with amounts and totals in step with what
 * is typed. open() copies the global site, month and year, fills the cells from the global
 * Movements and frees them; from then on the cell texts are the data, read again for totals,
 * checks and the save. Typed text reaches leaveCell through setTypedCell or applyKey, which
 * normalises it and recomputes what depends on it. selectionChanged skips a cell it has already
 * seen, so a command needing a refresh in place clears lastRow_ and lastColumn_ first. save()
 * rebuilds the records from the cells before it writes.
 */
#include "costbook/month_sheet.h"

#include "core/busy_cursor.h"
#include "core/colours.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "costbook/cost_codes.h"
#include "costbook/cost_state.h"

#include <algorithm>

namespace quib {

namespace {

// The monthly sheet as the question about a file changed by another program names it.
constexpr DocumentNoun MonthSheetDocumentNoun{"La scheda", true};

// Names the figure past the bound: the quantity or the price typed, else the amount.
QString AmountBoundMessage(int row, double quantity, double price) {
    // The quantity is tested first, then the price; with both within the bound only their product
    // can be past it, so the amount is named last.
    const QString figure = !FigureHeldToTheCent(quantity) ? QStringLiteral("Quantità")
                           : !FigureHeldToTheCent(price)  ? QStringLiteral("Prezzo")
                                                          : QStringLiteral("Importo");
    return figure + QStringLiteral(" oltre ") + FormatNumber(12, false, LargestFigure) + QStringLiteral(" alla riga ") +
           QString::number(row);
}

}  // namespace

// The order of the columns must be that of SheetColumn, because the enum values are used as column
// indexes throughout. Only "Uscite" is given to the grid as the amount column; computeRowAmounts
// decides between it and "Entrate".
RowGridLayout MonthSheetLayout() {
    using K = GridCellKind;
    auto col = [](const char* title, K kind) {
        GridColumn c;
        c.shortTitle = QString::fromUtf8(title);
        c.longTitle = c.shortTitle;
        c.kind = kind;
        return c;
    };
    RowGridLayout l;
    l.columns = {col("gg", K::Integer),        col("Codice", K::AlphaCode), col("Annotazione", K::Comment),
                 col("U.M.", K::Text),         col("Q.tà", K::Quantity),    col("Prezzo", K::Price),
                 col("Uscite", K::Amount),     col("Entrate", K::Amount)};
    l.document = RowDocument::Bill;
    l.alphaCodeColumn = SheetCode;
    l.commentColumn = SheetNote;
    l.quantityColumn = SheetQuantity;
    l.priceColumn = SheetPrice;
    l.amountColumn = SheetExpense;
    l.fixedColumns = 0;
    return l;
}

// Row 0 holds the headings, so registrations start at row 1 and the row count is one more than
// SheetBaseRows. The style hook keeps a pointer to this object, which must therefore stay at its
// address while the grid can call it.
MonthSheet::MonthSheet() : grid(MonthSheetLayout()) {
    grid.setRowCount(SheetBaseRows + 1);
    for (int c = 0; c < SheetColumnCount; ++c) grid.cells.setCell(0, c, grid.layout().column(c).shortTitle);
    grid.setStyleHook([this](const CellStyleContext& context, CellStyle& style) { styleCell(context, style); });
}

QString MonthSheet::caption() const {
    return QStringLiteral("Scheda di ") + MonthName(month) + QLatin1Char(' ') + QString::number(year) +
           QStringLiteral("  -  ") + DisplayFileName(site);
}

// The two amount columns have fixed colours; the other columns take theirs from the row's code, so
// a changed code recolours the row when it is next drawn.
void MonthSheet::styleCell(const CellStyleContext& context, CellStyle& style) const {
    const int column = context.column;
    if (column == SheetExpense)
        style.text = QColor(255, 0, 0);
    else if (column == SheetIncome)
        style.text = QColor(0, 128, 0);
    else
        style.text = CostRowColour(grid.cell(context.row, SheetCode));
    if (context.currentRow)
        style.background = CurrentRowColour;
    else if (context.row % 2 == 1)
        style.background = Qt::white;
    else
        style.background = Colours.HighlightRows2;
    // The shading darkens whatever background was chosen above, so it must come after that choice;
    // the day, quantity and price columns then stand out on the current row too.
    if (column == SheetDay)
        style.background = ShadeColor(style.background, -24);
    else if (column == SheetQuantity || column == SheetPrice)
        style.background = ShadeColor(style.background, -12);
    const bool right = column == SheetUnit || column == SheetQuantity;
    style.align = right ? CellAlign::Right : CellAlign::Left;
    style.margin = right ? 3 : 2;
    style.leftShift = Settings.GridCellLeftShift;
}

// --- Opening ---------------------------------------------------------------------------------

void MonthSheet::open() {
    // These three come first because file() builds its name from them. Later changes of the
    // globals do not touch an open sheet, which saves under the site, month and year it was opened
    // with.
    site = CostSiteFile;
    month = CostMonth;
    year = CostYear;
    modified = false;
    // What is read now is what a later save of the sheet may replace without asking.
    RememberFileStamp(file());
    // The fault is set before any cell is filled, so isLocked() already holds when
    // fillFromMovements reaches showCodeDescription, and no defaults are added to a damaged sheet.
    LoadMonthSheet(file(), true, &fault);
    if (fault)
        ErrorBox(FileFaultMessage(file(), fault) +
                 QStringLiteral("\nLa scheda è aperta in sola lettura e non può essere salvata"));
    LoadSiteFiles(site, year, true);
    totals.previousKnown = MonthBalancesFaults.isEmpty();
    // The current month is left out, since SheetTotals adds it to get the year. For March the
    // argument is 2; for January it is 0.
    totals.previousIncome = SumIncomeMonths(month - 1);
    totals.previousExpense = SumExpenseMonths(month - 1);
    // Row r shows movement r - 1, so the sort must come before the fill. The movements can be
    // freed afterwards because the cells then hold everything the sheet works with.
    SortMovementsByDay();
    fillFromMovements();
    FreeMovements();
    // Cleared again because showCodeDescription, called during the fill, can set it, and opening a
    // sheet is not an edit.
    modified = false;
}

void MonthSheet::fillFromMovements() {
    // The heading counts among the rows: 60 movements still give 151, while 61 give 211. Either
    // way row n + 1 exists, and the cursor is put there.
    const int n = int(Movements.size());
    // 150 registration rows under the heading; a long sheet gets its count plus 150 rows.
    const int rows = n > 60 ? n + SheetBaseRows : SheetBaseRows + 1;
    grid.cells.setRowCount(rows);
    // Emptied from row 1, so that nothing of a sheet opened earlier remains and the headings in
    // row 0 are kept.
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < SheetColumnCount; ++c) grid.cells.setCell(r, c, QString());
    const RowGridCodes codes = GridCodes(grid.layout());
    for (int i = 0; i < n; ++i) {
        const RecPNCO& m = Movements[std::size_t(i)];
        const int r = i + 1;
        grid.cells.setCell(r, SheetDay, IntTo2Digits(m.gg00));
        grid.cells.setCell(r, SheetCode, m.CMOV);
        grid.cells.setCell(r, SheetNote, m.DESCR);
        grid.cells.setCell(r, SheetUnit, m.UM);
        double q = m.Qta, p = m.Prz;
        grid.cells.setCell(r, SheetQuantity, RoundAndFormat(q, codes.quantity, true));
        grid.cells.setCell(r, SheetPrice, RoundAndFormat(p, codes.price, true));
        // The quantity and price cells must be written before this call, because a value of 0
        // makes computeRowAmounts read the cell instead.
        computeRowAmounts(r, q, p);
    }
    grid.cells.setCurrent(n + 1, SheetDay);
    grid.notifyReset();
    lastRow_ = lastColumn_ = -1;
    // Counts all the movements, whereas selectionChanged later counts only down to the current
    // row.
    computeTotals(n);
    showCodeDescription();
    // Records the starting cell as already seen, so a selectionChanged for it does nothing and the
    // adder does not count it.
    lastRow_ = grid.currentRow();
    lastColumn_ = grid.currentColumn();
}

// --- Amounts and totals ----------------------------------------------------------------------

void MonthSheet::computeRowAmounts(int row, double quantity, double price) {
    const RowGridCodes codes = GridCodes(grid.layout());
    // 0 stands for "not given": the figure is then read from the cell and written back in its
    // rounded form. A text that does not read is left in the cell as typed.
    if (quantity == 0) {
        bool error = false;
        quantity = TextToFloat(grid.cell(row, SheetQuantity), codes.quantity, error);
        if (!error) grid.setCell(row, SheetQuantity, FormatNumber(codes.quantity, true, quantity));
    }
    if (price == 0) {
        bool error = false;
        price = TextToFloat(grid.cell(row, SheetPrice), codes.price, error);
        if (!error) grid.setCell(row, SheetPrice, FormatNumber(codes.price, true, price));
    }
    // An amount past the bound is not shown: it would add to the totals what no save keeps.
    const QString amount = RegistrationAmountInBounds(quantity, price)
                               ? FormatNumber(codes.amount, true, RegistrationAmount(quantity, price))
                               : QString();
    // Whichever column gets the amount, the other is emptied, so changing the code moves the
    // amount across instead of leaving it in both. With quantity 3 and price 2.50, an expense code
    // puts 7.50 under "Uscite"; an income code then puts it under "Entrate" and blanks "Uscite".
    const QString code = grid.cell(row, SheetCode);
    if (IsCommentCode(code)) {
        grid.setCell(row, SheetExpense, QString());
        grid.setCell(row, SheetIncome, QString());
    } else if (IsIncomeCode(code)) {
        grid.setCell(row, SheetIncome, amount);
        grid.setCell(row, SheetExpense, QString());
    } else {
        grid.setCell(row, SheetExpense, amount);
        grid.setCell(row, SheetIncome, QString());
    }
}

// Sums the amount cells as shown, from row 1 down to row n or the end of the grid, whichever comes
// first. The message waits until after the loop, so several bad cells give a single box.
bool MonthSheet::computeTotals(int n) {
    const int amountCode = GridCodes(grid.layout()).amount;
    bool error = false;
    double income = 0, expense = 0;
    for (int r = 1; r <= n && r < grid.rowCount(); ++r) {
        income += TextToFloat(grid.cell(r, SheetIncome), amountCode, error);
        expense += TextToFloat(grid.cell(r, SheetExpense), amountCode, error);
    }
    if (error) ErrorBox(QStringLiteral("Dati numerici errati"));
    totals.monthIncome = RoundByCode(amountCode, income);
    totals.monthExpense = RoundByCode(amountCode, expense);
    return !error;
}

// --- Selection ---------------------------------------------------------------------------

void MonthSheet::showCodeDescription() {
    const int row = grid.currentRow();
    const QString code = grid.cell(row, SheetCode);
    const CODM* found = FindCostCode(code);
    // Both descriptions are cleared before the lookup result is tested, so an unknown code shows
    // none and a known one appears on one side only.
    incomeDescription.clear();
    expenseDescription.clear();
    if (!found) return;
    const RowGridCodes codes = GridCodes(grid.layout());
    const RecCODM& c = found->Rec;
    // What is filled in is shown, printed and saved: the sheet is modified. A locked sheet
    // shows its file as it is.
    const auto fill = [&](int column, const QString& text) {
        // Only blank cells are filled, so a quantity or price already typed survives a change of
        // code; a blank default is not written and does not mark the sheet modified.
        if (isLocked() || !IsBlank(grid.cell(row, column)) || IsBlank(text)) return;
        grid.setCell(row, column, text);
        modified = true;
    };
    fill(SheetUnit, c.UM);
    fill(SheetQuantity, FormatNumber(codes.quantity, true, c.Qta));
    fill(SheetPrice, FormatNumber(codes.price, true, c.Prz));
    // A bracketed note of the description (a supplier, a contract) stays out of annotations.
    if (CostCopyCodeDescription) fill(SheetNote, StripBracketPart(c.DESCR));
    if (IsIncomeCode(code))
        incomeDescription = c.DESCR;
    else
        expenseDescription = c.DESCR;
}

void MonthSheet::selectionChanged() {
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    // Without this test a repeated notice for the same cell would make the adder count the row
    // again. The stored cell starts at -1, which matches no cell, so the first call runs in full.
    if (row == lastRow_ && column == lastColumn_) return;
    lastRow_ = row;
    lastColumn_ = column;
    showCodeDescription();
    // The month's totals run down to the selected row: with the cursor on row 10 they cover rows 1
    // to 10.
    computeTotals(row);
    if (adderOn) {
        const int code = Settings.RoundBillPrices;
        const int amountCode = GridCodes(grid.layout()).amount;
        bool error = false;
        // The running sum lives only in adderText, so it is read from there and written back
        // rounded at each selection. From 10, a row with income 5 gives 15, and a row with expense
        // 3 then gives 12.
        double sum = TextToFloat(adderText, code, error);
        sum += TextToFloat(grid.cell(row, SheetIncome), amountCode, error);
        sum -= TextToFloat(grid.cell(row, SheetExpense), amountCode, error);
        if (error) ErrorBox(QStringLiteral("Valore numerico errato"));
        adderText = FormatNumber(code, false, sum);
    }
}

void MonthSheet::moveTo(int row, int column) {
    grid.setCurrentCell(row, column);
    // Called directly, so that the refresh does not depend on the grid reporting the move; if it
    // does report it, the second call stops at the test for the same cell.
    selectionChanged();
}

// --- Typing ------------------------------------------------------------------------------

bool MonthSheet::setTypedCell(int row, int column, const QString& text, int key) {
    if (isLocked()) return false;
    // The comparison must come before the write, which replaces the old text.
    if (grid.cell(row, column) != text) modified = true;
    grid.setCell(row, column, text);
    // Enter and Tab run the entry rule themselves (applyKey); any other way of leaving the cell
    // (a click, Delete, a button with the editor open) runs it here.
    const bool keyFollows = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
    if (!keyFollows) leaveCell(row, column, false);
    return true;
}

// Figures that do not read give no message here; registrations() refuses them, with the row, when
// the sheet is saved.
QString MonthSheet::amountTooLarge(int row) const {
    const RowGridCodes codes = GridCodes(grid.layout());
    bool error = false;
    const double q = TextToFloat(grid.cell(row, SheetQuantity), codes.quantity, error);
    const double p = TextToFloat(grid.cell(row, SheetPrice), codes.price, error);
    return !error && !RegistrationAmountInBounds(q, p) ? AmountBoundMessage(row, q, p) : QString();
}

bool MonthSheet::takeTypedAmount(int row, int column) {
    const RowGridCodes codes = GridCodes(grid.layout());
    // The typed text is kept aside because computeRowAmounts overwrites both amount cells with the
    // row's own figures.
    const QString typed = grid.cell(row, column);
    // What the row's quantity and price give: the cell as it was, unless typed over.
    computeRowAmounts(row);
    const TypedAmount amount =
        TakeTypedAmount(typed, grid.cell(row, column), column == SheetIncome, grid.cell(row, SheetCode),
                        grid.cell(row, SheetQuantity), grid.cell(row, SheetPrice), row);
    // A refusal needs no undoing: computeRowAmounts has already put the row's own amount back in
    // the cell.
    if (amount.outcome == TypedAmount::Refused) {
        ErrorBox(amount.message);
        return false;
    }
    // With quantity 4, a blank price and 10 typed under "Uscite", the price becomes 2.50, and
    // computing the row again shows 10.00 from the two figures the file keeps.
    if (amount.outcome == TypedAmount::Taken) {
        grid.setCell(row, SheetQuantity, FormatNumber(codes.quantity, true, amount.quantity));
        grid.setCell(row, SheetPrice, FormatNumber(codes.price, true, amount.price));
        computeRowAmounts(row);
    }
    return true;
}

bool MonthSheet::leaveCell(int row, int column, bool byKey) {
    if (isLocked() || row < 1 || row >= grid.rowCount()) return true;
    // The whole row is kept, since a rule for one cell can rewrite others: a typed amount changes
    // the price, a code moves the amount. Comparing at the end marks the sheet modified only when
    // some text really differs.
    QStringList before;
    for (int c = 0; c < SheetColumnCount; ++c) before << grid.cell(row, c);
    const RowGridCodes codes = GridCodes(grid.layout());
    // Row 1 is excluded because the row above it is the heading. The copied text then goes through
    // the column's own rule below, as if it had been typed.
    if (row >= 2 && grid.cell(row, column) == QStringLiteral("+")) grid.setCell(row, column, grid.cell(row - 1, column));
    bool ok = true;
    switch (column) {
    case SheetDay: {
        const QString text = TrimBlanks(grid.cell(row, column));
        // An emptied day stays empty; Enter or Tab on it asks for today's.
        if (text.isEmpty() && !byKey) break;
        bool error = false;
        int day = TextToInt(text, error);
        // A day past the month's end would be saved as a date that does not exist.
        if (error || day > DaysInMonth(month, year)) {
            ErrorBox(QStringLiteral("Giorno errato"));
            ok = false;
            break;
        }
        // Today's day is held within the sheet's month: on the 31st, a sheet for April gets 30. A
        // typed 0 is treated like a blank day asked for with Enter or Tab.
        if (day < 1) day = std::min(TodayDay, DaysInMonth(month, year));
        grid.setCell(row, column, IntTo2Digits(day));
        break;
    }
    case SheetCode:
        // Enter or Tab on a blank code repeats the row above; an emptied code stays empty.
        if (byKey && row >= 2 && IsBlank(grid.cell(row, column))) grid.setCell(row, column, grid.cell(row - 1, column));
        grid.setCell(row, column, NormaliseCostCode(grid.cell(row, column), true));
        break;
    case SheetNote: grid.setCell(row, column, CleanText(grid.cell(row, column))); break;  // as the save writes it
    // The same limit of 15 characters as in registrations(), so the screen shows the unit at the
    // length the save keeps.
    case SheetUnit: grid.setCell(row, column, CleanText(grid.cell(row, column).left(15))); break;
    case SheetQuantity: grid.setCell(row, column, NormalizeNumberCell(grid.cell(row, column), codes.quantity)); break;
    case SheetPrice: grid.setCell(row, column, NormalizeNumberCell(grid.cell(row, column), codes.price)); break;
    default: break;
    }
    // Relies on SheetColumn placing the price and both amounts after the quantity. The day,
    // annotation and unit do not enter the amount, so leaving them computes nothing.
    const bool amounts = column == SheetCode || column >= SheetQuantity;
    if (column == SheetExpense || column == SheetIncome) {
        // Must receive the text as typed: calling computeRowAmounts here first would overwrite it.
        // takeTypedAmount calls it at the right moment.
        ok = takeTypedAmount(row, column);
    } else if (amounts) {
        computeRowAmounts(row);
    }
    if (amounts) {
        // Skipped when the typed amount has already been refused, so one entry does not raise two
        // messages.
        if (const QString bound = ok ? amountTooLarge(row) : QString(); !bound.isEmpty()) {
            ErrorBox(bound);
            ok = false;
        }
    }
    for (int c = 0; c < SheetColumnCount; ++c)
        if (grid.cell(row, c) != before.at(c)) modified = true;
    if (amounts) computeTotals(grid.currentRow());
    // showCodeDescription works on the current row, which after a click may no longer be the row
    // being left; its defaults would then belong to another code.
    if (column == SheetCode && row == grid.currentRow()) showCodeDescription();
    return ok;
}

// True means the key has been dealt with, even when the entry was refused and the cursor stays.
// False leaves the key to the caller, as for a locked sheet.
bool MonthSheet::applyKey(int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Tab) return false;
    if (isLocked()) return false;
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    // A refused cell keeps the cursor, so that it is typed again.
    if (!leaveCell(row, column, true)) return true;
    int nextRow = row, nextColumn = column;
    if (enter) {
        // Enter steps right as far as the price, then starts the next row: from the price on row 5
        // it goes to the day on row 6, passing over the amounts. Tab visits the amounts too. On
        // the last row Enter returns to that row's day, while Tab on "Entrate" stays where it is.
        if (column <= SheetQuantity) {
            nextColumn = column + 1;
        } else {
            nextColumn = SheetDay;
            if (row + 1 < grid.rowCount()) nextRow = row + 1;
        }
    } else if (column + 1 < SheetColumnCount) {
        nextColumn = column + 1;
    } else if (row + 1 < grid.rowCount()) {
        nextRow = row + 1;
        nextColumn = SheetDay;
    }
    moveTo(nextRow, nextColumn);
    return true;
}

// --- Commands ------------------------------------------------------------------------------

void MonthSheet::clearCurrentRow() {
    if (isLocked()) return;
    const int row = grid.currentRow();
    for (int c = 0; c < SheetColumnCount; ++c) grid.setCell(row, c, QString());
    modified = true;
    // The cursor has not moved, so the remembered cell is cleared; otherwise selectionChanged
    // would return at once and leave the old description and totals showing.
    lastRow_ = lastColumn_ = -1;
    selectionChanged();
}

void MonthSheet::reportDescription() {
    if (isLocked()) return;
    const int row = grid.currentRow();
    // showCodeDescription fills at most one of the two descriptions, so joining them gives the one
    // that is shown.
    grid.setCell(row, SheetNote,
                 TrimBlanks(grid.cell(row, SheetNote) + QStringLiteral("   ") +
                            StripBracketPart(expenseDescription + incomeDescription)));
    modified = true;
}

// Searches upwards and stops before the heading, so 0 can only mean that no row below it holds
// text.
int MonthSheet::lastUsedRow() const {
    for (int r = grid.rowCount() - 1; r >= 1; --r)
        for (int c = 0; c < SheetColumnCount; ++c)
            if (NotBlank(grid.cell(r, c))) return r;
    return 0;
}

void MonthSheet::copyCurrentRow() {
    if (isLocked()) return;
    const int r = grid.currentRow();
    int last = lastUsedRow();
    if (last < r) return;  // nothing below to duplicate into
    // A full grid grows, so that no registration is pushed out.
    if (last + 1 >= grid.rowCount()) grid.setRowCount(grid.rowCount() + 1);
    ++last;
    // Copies from the bottom up, so each row is read before it is overwritten; from the top down,
    // the current row would fill all those below. With the cursor on row 3 and text down to row 5,
    // 5 goes to 6, 4 to 5 and 3 to 4. The cells are written directly and reported once as a block.
    for (int k = last - 1; k >= r; --k)
        for (int c = 0; c < SheetColumnCount; ++c) grid.cells.setCell(k + 1, c, grid.cells.cell(k, c));
    grid.notifyCells(r, last, 0, SheetColumnCount - 1);
    modified = true;
}

void MonthSheet::chooseDescription(const QString& description) {
    if (isLocked()) return;
    const QString code = CostCodeByDescription(description);
    if (code.isEmpty()) return;
    const int row = grid.currentRow();
    // The code must be in its cell first, because showCodeDescription looks it up there. The
    // defaults it fills in are then what computeRowAmounts reads.
    grid.setCell(row, SheetCode, code);
    showCodeDescription();
    computeRowAmounts(row);
    modified = true;
}

QString MonthSheet::rowAsRegistrationLine(int row) const {
    RegistrationFields f;
    f[RegNote] = grid.cell(row, SheetNote);
    f[RegDay] = grid.cell(row, SheetDay);
    f[RegCode] = grid.cell(row, SheetCode);
    f[RegUnit] = grid.cell(row, SheetUnit);
    f[RegQuantity] = grid.cell(row, SheetQuantity);
    f[RegPrice] = grid.cell(row, SheetPrice);
    f[RegExpense] = grid.cell(row, SheetExpense);
    f[RegIncome] = grid.cell(row, SheetIncome);
    return RegistrationLine(f);
}

// The chosen line replaces the whole current row, blank fields included. The same line coming back
// means nothing was chosen, so the row and the modified flag stay as they are.
bool MonthSheet::takeRegistration(const QString& handed, const QString& chosen) {
    if (isLocked() || chosen == handed) return false;
    const RegistrationFields f = SplitRegistrationLine(chosen);
    // An empty row of the table would blank the registration and date it today.
    if (IsBlank(f[RegCode]) && IsBlank(f[RegNote])) return false;
    const int row = grid.currentRow();
    grid.setCell(row, SheetNote, f[RegNote]);
    bool error = false;
    int day = TextToInt(TrimBlanks(f[RegDay]), error);
    if (error || day > DaysInMonth(month, year)) {
        ErrorBox(QStringLiteral("Giorno errato"));
        // The rejected text is left in the cell to be corrected while the other fields are still
        // taken; registrations() will not let such a day be saved.
        grid.setCell(row, SheetDay, f[RegDay]);
    } else {
        if (day < 1) day = std::min(TodayDay, DaysInMonth(month, year));
        grid.setCell(row, SheetDay, IntTo2Digits(day));
    }
    grid.setCell(row, SheetCode, NormaliseCostCode(f[RegCode], true));
    grid.setCell(row, SheetUnit, f[RegUnit]);
    grid.setCell(row, SheetQuantity, f[RegQuantity]);
    grid.setCell(row, SheetPrice, f[RegPrice]);
    grid.setCell(row, SheetExpense, QString());
    grid.setCell(row, SheetIncome, QString());
    // The amounts count as well, so a line with only an amount still reaches takeTypedAmount,
    // which can turn it into a quantity and price.
    const bool numbers = !IsBlank(f[RegQuantity]) || !IsBlank(f[RegPrice]) || !IsBlank(f[RegExpense]) ||
                         !IsBlank(f[RegIncome]);
    modified = true;
    if (numbers) {
        computeRowAmounts(row);
        // An amount of the table goes in as if typed: kept as quantity x price, or refused
        // with the reason, never dropped without a word.
        for (int column : {int(SheetExpense), int(SheetIncome)}) {
            const QString& amount = column == SheetExpense ? f[RegExpense] : f[RegIncome];
            if (IsBlank(amount)) continue;
            grid.setCell(row, column, amount);
            takeTypedAmount(row, column);
        }
        moveTo(std::min(row + 1, grid.rowCount() - 1), grid.currentColumn());
    } else if (IsBlank(f[RegNote])) {
        // With no figures in the line, the cursor goes to what remains to be typed: the annotation
        // if blank, otherwise the unit for income or the quantity for the rest.
        moveTo(row, SheetNote);
    } else {
        moveTo(row, IsIncomeCode(f[RegCode]) ? SheetUnit : SheetQuantity);
    }
    // The row's contents have changed even if the cursor has not moved, so the remembered cell is
    // cleared to bring the description and totals up to date.
    lastRow_ = lastColumn_ = -1;
    selectionChanged();
    return true;
}

void MonthSheet::applyCalculator() {
    if (isLocked()) return;
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    const QString text = grid.cell(row, column);
    const QString result = grid.prompts().calculator(text);
    // A quantity or price is replaced by the result; in the other columns the result is added
    // after the existing text, so an annotation keeps its words.
    if (column == SheetQuantity || column == SheetPrice)
        grid.setCell(row, column, result);
    else
        grid.setCell(row, column, text + QLatin1Char(' ') + result);
    modified = true;
}

// --- Save --------------------------------------------------------------------------------

QString MonthSheet::noCodeMessage(int row) {
    return QStringLiteral("Registrazione senza codice né annotazione alla riga ") + QString::number(row);
}

int MonthSheet::rowWithoutCode(int first, int last) const {
    for (int r = std::max(first, 1); r <= last && r < grid.rowCount(); ++r) {
        // Tests the code in the form the file uses, as registrations() does, so both agree on
        // which rows have none.
        if (NotBlank(SheetFileCode(grid.cell(r, SheetCode))) || NotBlank(grid.cell(r, SheetNote))) continue;
        // Money without code or annotation would be counted on screen and lost by the file.
        for (int c : {SheetQuantity, SheetPrice, SheetExpense, SheetIncome})
            if (NotBlank(grid.cell(r, c))) return r;
    }
    return 0;
}

std::vector<RecPNCO> MonthSheet::registrations(int first, int last, bool& ok, QString& message) const {
    ok = true;
    message.clear();
    std::vector<RecPNCO> out;
    const RowGridCodes codes = GridCodes(grid.layout());
    // Returns an empty list with the reason, so a refusal never hands back the rows read so far as
    // if they were the whole sheet.
    auto refuse = [&](const QString& text) {
        ok = false;
        message = text;
        return std::vector<RecPNCO>();
    };
    for (int r = std::max(first, 1); r <= last && r < grid.rowCount(); ++r) {
        // The code as the reader takes it back, so that the file counts it where the sheet does.
        const QString code = SheetFileCode(grid.cell(r, SheetCode));
        const QString note = grid.cell(r, SheetNote);
        if (IsBlank(code) && IsBlank(note)) {
            if (rowWithoutCode(r, r) == r) return refuse(noCodeMessage(r));
            continue;
        }
        RecPNCO m;
        const QString day = TrimBlanks(grid.cell(r, SheetDay));
        bool error = false;
        // A blank day is kept as 0 and accepted here; only leaveCell and takeRegistration replace
        // it with today's.
        m.gg00 = day.isEmpty() ? 0 : TextToInt(day, error);
        if (error || m.gg00 < 0 || m.gg00 > DaysInMonth(month, year))
            return refuse(QStringLiteral("Data errata alla riga ") + QString::number(r));
        m.CMOV = code;
        m.DESCR = note;
        m.UM = grid.cell(r, SheetUnit).left(15);
        m.Qta = TextToFloat(grid.cell(r, SheetQuantity), codes.quantity, error);
        m.Prz = TextToFloat(grid.cell(r, SheetPrice), codes.price, error);
        if (error) return refuse(QStringLiteral("Dati numerici errati alla riga ") + QString::number(r));
        // The same bound at which computeRowAmounts leaves the amount blank, so a row whose amount
        // is not shown for that reason is not written either.
        if (!RegistrationAmountInBounds(m.Qta, m.Prz)) return refuse(AmountBoundMessage(r, m.Qta, m.Prz));
        out.push_back(m);
    }
    return out;
}

bool MonthSheet::save() {
    if (damaged()) {
        ErrorBox(FileFaultMessage(file(), fault) + QStringLiteral("\nLa scheda danneggiata non viene salvata"));
        return false;
    }
    bool ok = false;
    QString message;
    // All rows are converted before anything is written, so a refused row leaves the file as it
    // was.
    const std::vector<RecPNCO> rows = registrations(1, grid.rowCount() - 1, ok, message);
    if (!ok) {
        ErrorBox(message + QStringLiteral(": la scheda non è stata salvata"));
        return false;
    }
    // Another program (a second copy of this one) may have saved the sheet since it was read.
    if (!ConfirmSaveOverChangedFile(file(), MonthSheetDocumentNoun)) return false;
    QString error;
    {
        BusyCursor busy;
        if (!WriteMonthSheet(file(), rows, &error)) {
            ErrorBox(QStringLiteral("Nel salvataggio scheda [") + ToSlashes(file()) + QStringLiteral("]\n") + error);
            return false;
        }
    }
    // Renewed after our own write; with the old stamp, the next save would take this one for a
    // change by another program.
    RememberFileStamp(file());
    double income = 0, expense = 0;
    // Computed from the rows just written, not taken from the totals member, which may cover only
    // the rows down to the cursor. Months count from 1 and the arrays from 0, so March goes to
    // index 2.
    MovementTotals(rows, income, expense);
    MonthIncome[std::size_t(month - 1)] = income;
    MonthExpense[std::size_t(month - 1)] = expense;
    // The sheet's own file is already written here. If the site files fail, modified stays set, so
    // the sheet still counts as unsaved and a further save writes both again.
    if (!SaveSiteFiles(site, year)) return false;
    modified = false;
    return true;
}

}  // namespace quib
