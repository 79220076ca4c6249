#include "costbook/month_sheet.h"

#include "core/busy_cursor.h"
#include "core/colours.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "costbook/cost_codes.h"

#include <algorithm>

namespace quib {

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

MonthSheet::MonthSheet() : grid(MonthSheetLayout()) {
    grid.setRowCount(SheetBaseRows + 1);
    for (int c = 0; c < SheetColumnCount; ++c) grid.cells.setCell(0, c, grid.layout().column(c).shortTitle);
    grid.setStyleHook([this](const CellStyleContext& context, CellStyle& style) { styleCell(context, style); });
}

QString MonthSheet::caption() const {
    return QStringLiteral("Scheda di ") + MonthName(month) + QLatin1Char(' ') + QString::number(year) +
           QStringLiteral("  -  ") + DisplayFileName(site);
}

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
    site = CostSiteFile;
    month = CostMonth;
    year = CostYear;
    modified = false;
    LoadMonthSheet(file(), true, &fault);
    if (fault)
        ErrorBox(FileFaultMessage(file(), fault) +
                 QStringLiteral("\nLa scheda è aperta in sola lettura e non può essere salvata"));
    LoadSiteFiles(site, year, true);
    totals.previousIncome = SumIncomeMonths(month - 1);
    totals.previousExpense = SumExpenseMonths(month - 1);
    SortMovementsByDay();
    fillFromMovements();
    FreeMovements();
    modified = false;
}

void MonthSheet::fillFromMovements() {
    const int n = int(Movements.size());
    // 150 registration rows under the heading; a long sheet gets its count plus 150 rows.
    const int rows = n > 60 ? n + SheetBaseRows : SheetBaseRows + 1;
    grid.cells.setRowCount(rows);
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
        computeRowAmounts(r, q, p);
    }
    grid.cells.setCurrent(n + 1, SheetDay);
    grid.notifyReset();
    lastRow_ = lastColumn_ = -1;
    computeTotals(n);
    showCodeDescription();
    lastRow_ = grid.currentRow();
    lastColumn_ = grid.currentColumn();
}

// --- Amounts and totals ----------------------------------------------------------------------

void MonthSheet::computeRowAmounts(int row, double quantity, double price) {
    const RowGridCodes codes = GridCodes(grid.layout());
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
    const QString amount = FormatNumber(codes.amount, true, RegistrationAmount(quantity, price));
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
    incomeDescription.clear();
    expenseDescription.clear();
    if (!found) return;
    const RowGridCodes codes = GridCodes(grid.layout());
    const RecCODM& c = found->Rec;
    if (IsBlank(grid.cell(row, SheetUnit))) grid.setCell(row, SheetUnit, c.UM);
    if (IsBlank(grid.cell(row, SheetQuantity))) grid.setCell(row, SheetQuantity, FormatNumber(codes.quantity, true, c.Qta));
    if (IsBlank(grid.cell(row, SheetPrice))) grid.setCell(row, SheetPrice, FormatNumber(codes.price, true, c.Prz));
    // A bracketed note of the description (a supplier, a contract) stays out of annotations.
    if (CostCopyCodeDescription && IsBlank(grid.cell(row, SheetNote)))
        grid.setCell(row, SheetNote, StripBracketPart(c.DESCR));
    if (IsIncomeCode(code))
        incomeDescription = c.DESCR;
    else
        expenseDescription = c.DESCR;
}

void MonthSheet::selectionChanged() {
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    if (row == lastRow_ && column == lastColumn_) return;
    lastRow_ = row;
    lastColumn_ = column;
    showCodeDescription();
    computeTotals(row);
    if (adderOn) {
        const int code = Settings.RoundBillPrices;
        const int amountCode = GridCodes(grid.layout()).amount;
        bool error = false;
        double sum = TextToFloat(adderText, code, error);
        sum += TextToFloat(grid.cell(row, SheetIncome), amountCode, error);
        sum -= TextToFloat(grid.cell(row, SheetExpense), amountCode, error);
        if (error) ErrorBox(QStringLiteral("Valore numerico errato"));
        adderText = FormatNumber(code, false, sum);
    }
}

void MonthSheet::moveTo(int row, int column) {
    grid.setCurrentCell(row, column);
    selectionChanged();
}

// --- Typing ------------------------------------------------------------------------------

bool MonthSheet::setTypedCell(int row, int column, const QString& text) {
    if (isLocked()) return false;
    grid.setCell(row, column, text);
    return true;
}

bool MonthSheet::applyKey(int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Tab) return false;
    if (isLocked()) return false;
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    const RowGridCodes codes = GridCodes(grid.layout());
    if (row >= 2 && grid.cell(row, column) == QStringLiteral("+")) grid.setCell(row, column, grid.cell(row - 1, column));
    switch (column) {
    case SheetDay: {
        const QString text = TrimBlanks(grid.cell(row, column));
        bool error = false;
        int day = TextToInt(text, error);
        // A day past the month's end would be saved as a date that does not exist.
        if (error || day > DaysInMonth(month, year)) {
            ErrorBox(QStringLiteral("Giorno errato"));
            return true;
        }
        if (day < 1) day = std::min(TodayDay, DaysInMonth(month, year));
        grid.setCell(row, column, IntTo2Digits(day));
        break;
    }
    case SheetCode:
        if (row >= 2 && IsBlank(grid.cell(row, column))) grid.setCell(row, column, grid.cell(row - 1, column));
        grid.setCell(row, column, NormaliseCostCode(grid.cell(row, column), true));
        break;
    case SheetQuantity: grid.setCell(row, column, NormalizeNumberCell(grid.cell(row, column), codes.quantity)); break;
    case SheetPrice: grid.setCell(row, column, NormalizeNumberCell(grid.cell(row, column), codes.price)); break;
    default: break;
    }
    if (column >= SheetQuantity) computeRowAmounts(row);
    modified = true;
    int nextRow = row, nextColumn = column;
    if (enter) {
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
    lastRow_ = lastColumn_ = -1;
    selectionChanged();
}

void MonthSheet::reportDescription() {
    if (isLocked()) return;
    const int row = grid.currentRow();
    grid.setCell(row, SheetNote,
                 TrimBlanks(grid.cell(row, SheetNote) + QStringLiteral("   ") +
                            StripBracketPart(expenseDescription + incomeDescription)));
    modified = true;
}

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

bool MonthSheet::takeRegistration(const QString& handed, const QString& chosen) {
    if (isLocked() || chosen == handed) return false;
    const RegistrationFields f = SplitRegistrationLine(chosen);
    // An empty row of the table would blank the registration and date it today.
    if (IsBlank(f[RegCode]) && IsBlank(f[RegNote])) return false;
    const int row = grid.currentRow();
    const RowGridCodes codes = GridCodes(grid.layout());
    grid.setCell(row, SheetNote, f[RegNote]);
    bool error = false;
    int day = TextToInt(TrimBlanks(f[RegDay]), error);
    if (error || day > DaysInMonth(month, year)) {
        ErrorBox(QStringLiteral("Giorno errato"));
        grid.setCell(row, SheetDay, f[RegDay]);
    } else {
        if (day < 1) day = std::min(TodayDay, DaysInMonth(month, year));
        grid.setCell(row, SheetDay, IntTo2Digits(day));
    }
    grid.setCell(row, SheetCode, f[RegCode]);
    grid.setCell(row, SheetUnit, f[RegUnit]);
    grid.setCell(row, SheetQuantity, f[RegQuantity]);
    grid.setCell(row, SheetPrice, f[RegPrice]);
    grid.setCell(row, SheetExpense, NormalizeNumberCell(f[RegExpense], codes.amount));
    grid.setCell(row, SheetIncome, NormalizeNumberCell(f[RegIncome], codes.amount));
    const bool numbers = !IsBlank(f[RegQuantity]) || !IsBlank(f[RegPrice]) || !IsBlank(f[RegExpense]) ||
                         !IsBlank(f[RegIncome]);
    modified = true;
    if (numbers) {
        computeRowAmounts(row);
        moveTo(std::min(row + 1, grid.rowCount() - 1), grid.currentColumn());
    } else if (IsBlank(f[RegNote])) {
        moveTo(row, SheetNote);
    } else {
        moveTo(row, IsIncomeCode(f[RegCode]) ? SheetUnit : SheetQuantity);
    }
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
    if (column == SheetQuantity || column == SheetPrice)
        grid.setCell(row, column, result);
    else
        grid.setCell(row, column, text + QLatin1Char(' ') + result);
    modified = true;
}

// --- Save --------------------------------------------------------------------------------

std::vector<RecPNCO> MonthSheet::rowsToSave(bool& ok) const {
    ok = true;
    std::vector<RecPNCO> out;
    const RowGridCodes codes = GridCodes(grid.layout());
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString code = grid.cell(r, SheetCode).left(5);
        const QString note = grid.cell(r, SheetNote);
        if (IsBlank(code) && IsBlank(note)) continue;
        RecPNCO m;
        const QString day = TrimBlanks(grid.cell(r, SheetDay));
        bool error = false;
        m.gg00 = day.isEmpty() ? 0 : TextToInt(day, error);
        if (error || m.gg00 < 0 || m.gg00 > DaysInMonth(month, year)) {
            ErrorBox(QStringLiteral("Data errata alla riga ") + QString::number(r) +
                     QStringLiteral(": la scheda non è stata salvata"));
            ok = false;
            return {};
        }
        m.CMOV = code;
        m.DESCR = note;
        m.UM = grid.cell(r, SheetUnit).left(15);
        m.Qta = TextToFloat(grid.cell(r, SheetQuantity), codes.quantity, error);
        m.Prz = TextToFloat(grid.cell(r, SheetPrice), codes.price, error);
        if (error) {
            ErrorBox(QStringLiteral("Dati numerici errati alla riga ") + QString::number(r) +
                     QStringLiteral(": la scheda non è stata salvata"));
            ok = false;
            return {};
        }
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
    const std::vector<RecPNCO> rows = rowsToSave(ok);
    if (!ok) return false;
    QString error;
    {
        BusyCursor busy;
        if (!WriteMonthSheet(file(), rows, &error)) {
            ErrorBox(QStringLiteral("Nel salvataggio scheda [") + ToSlashes(file()) + QStringLiteral("]\n") + error);
            return false;
        }
    }
    double income = 0, expense = 0;
    MovementTotals(rows, income, expense);
    MonthIncome[std::size_t(month - 1)] = income;
    MonthExpense[std::size_t(month - 1)] = expense;
    if (!SaveSiteFiles(site, year)) return false;
    modified = false;
    return true;
}

}  // namespace quib
