#pragma once
// The monthly sheet of a site's cost book as an editable grid: one registration per row
// (day, code, annotation, unit, quantity, price and its amount under "Uscite" or "Entrate"),
// the rules of typing into it, the totals of the month up to a row, of the months before and
// of the year, and its save. The window shows it; every rule here runs without a screen.
#include "costbook/cost_files.h"
#include "estimating/row_grid.h"

namespace quib {

enum SheetColumn {
    SheetDay = 0,  // "gg"
    SheetCode,     // "Codice"
    SheetNote,     // "Annotazione"
    SheetUnit,     // "U.M."
    SheetQuantity,
    SheetPrice,
    SheetExpense,  // "Uscite"
    SheetIncome,   // "Entrate"
    SheetColumnCount
};

// The sheet's columns on the bill's rounding codes.
RowGridLayout MonthSheetLayout();
// Registration rows of a new or short sheet.
inline constexpr int SheetBaseRows = 150;

// "del mese", "mesi precedenti" and "totale" of income, expense and balance.
struct SheetTotals {
    double monthIncome = 0, monthExpense = 0;
    double previousIncome = 0, previousExpense = 0;
    // False while the year's balances cannot be known (MonthBalancesFaults at opening): the
    // previous months and the year then show and print no figure, only the month's.
    bool previousKnown = true;
    double monthBalance() const { return monthIncome - monthExpense; }
    double previousBalance() const { return previousIncome - previousExpense; }
    double yearIncome() const { return monthIncome + previousIncome; }
    double yearExpense() const { return monthExpense + previousExpense; }
    double yearBalance() const { return yearIncome() - yearExpense(); }
};

class MonthSheet {
public:
    MonthSheet();

    RowGrid grid;
    QString site;
    int month = 1;
    int year = 2000;
    bool modified = false;
    // Locked: nothing is typed, deleted or moved. A damaged sheet is always locked and never
    // saved, so its file keeps what it holds.
    bool locked = false;
    FileFault fault;
    SheetTotals totals;
    // What the two code lists show for the current row's code.
    QString incomeDescription, expenseDescription;
    // "Somma importi riga attiva": on, each selection adds the row's income less its expense.
    bool adderOn = false;
    QString adderText;

    QString file() const { return GetMonthSheetFileName(site, month, year); }
    bool damaged() const { return bool(fault); }
    bool isLocked() const { return locked || damaged(); }

    // Opens the sheet of CostMonth and CostYear of CostSiteFile: the registrations sorted by
    // day, the year's balances and the site's codes (CostCodes) loaded, the current row the
    // first after them. A damaged file is reported by name and line.
    void open();
    // "Scheda di " + month + " " + year + "  -  " + site.
    QString caption() const;

    // Quantity x price into "Uscite" or "Entrate" by the code ("X": neither). A quantity or
    // price of 0 is read from its cell and written back rounded.
    void computeRowAmounts(int row, double quantity = 0, double price = 0);
    // The month's totals of rows 1 to n, read from the amount cells as shown; false when a
    // cell did not read ("Dati numerici errati", once).
    bool computeTotals(int n);
    // The current row's code: its description into the lists, its defaults into the blank
    // unit, quantity and price cells, and into a blank annotation when asked; a cell filled
    // makes the sheet modified. A locked sheet gets nothing filled.
    void showCodeDescription();
    // After the current cell moved: the description, the totals up to the row, the adder.
    // A second call for the same cell does nothing.
    void selectionChanged();
    // Moves the current cell, then selectionChanged.
    void moveTo(int row, int column);

    // Typing into a cell (refused when locked); modified when the text changed. The column's
    // entry rule runs at once, as leaving the cell does, unless key is Enter or Tab: applyKey
    // then runs it.
    bool setTypedCell(int row, int column, const QString& text, int key = 0);
    // The entry rule of a cell being left: "+" repeats the cell above; a day checked and
    // written with two digits; a code normalised with padding; a number normalised. From the
    // code on, the row's amounts and the totals are computed again. With byKey (Enter, Tab) a
    // blank day becomes today's and a blank code repeats the row above. Modified when the row
    // changed. False when the day or the amount was refused (with its message).
    bool leaveCell(int row, int column, bool byKey);
    // Enter or Tab on the current cell: the entry rules, then the move (none when refused).
    // False for other keys.
    bool applyKey(int key);

    // "Cancella": the current row emptied.
    void clearCurrentRow();
    // " Riporta ": the shown description (without its bracket part) after the annotation.
    void reportDescription();
    // "Copia riga": the current row duplicated into the next, the rows below moved down; a
    // full grid grows by one row.
    void copyCurrentRow();
    // A description chosen in either code list: its code into the current row.
    void chooseDescription(const QString& description);
    // "Calcolatrice" on the current cell (through the grid's calculator).
    void applyCalculator();
    // "Tabella": the row as the registrations table's line, and the line chosen there taken
    // back into the current row when it differs from the one handed over (a chosen row with
    // neither code nor annotation leaves the row as it was). True when the row changed.
    QString rowAsRegistrationLine(int row) const;
    bool takeRegistration(const QString& handed, const QString& chosen);

    // The last row with text in any cell; 0 when none.
    int lastUsedRow() const;
    // The registrations of rows first to last (those whose code and annotation are not both
    // blank; a row with only a day or a unit is no registration). A row that cannot be kept
    // as shown stops it: a day not of the month, a number that does not read, an amount past
    // the bound, a quantity or price without code and annotation. Its message then names
    // the row, and ok is false.
    std::vector<RecPNCO> registrations(int first, int last, bool& ok, QString& message) const;
    // The first of rows first to last with a quantity, price or amount but neither code nor
    // annotation (0: none), and its message "Registrazione senza codice né annotazione alla riga n".
    int rowWithoutCode(int first, int last) const;
    static QString noCodeMessage(int row);
    // Writes the sheet and the month's totals into the site files. Stops, naming the row, on
    // a row registrations() refuses ("...: la scheda non è stata salvata"), writing nothing;
    // a damaged sheet is never saved. False when nothing or not everything was written (the
    // sheet then stays modified).
    bool save();

private:
    // The message for a row whose quantity, price or amount is past LargestFigure; empty when
    // none is (or a figure does not read).
    QString amountTooLarge(int row) const;
    // An amount typed into "Uscite" or "Entrate": the file keeps only quantity and price, so
    // it is taken as the blank one of them (quantity 1 when both are blank) when the product
    // gives it back to the cent, in the column the code puts it in. Otherwise the cell gets
    // the row's own amount back and the message says why. False when refused.
    bool takeTypedAmount(int row, int column);
    void fillFromMovements();
    void styleCell(const CellStyleContext& context, CellStyle& style) const;
    int lastRow_ = -1, lastColumn_ = -1;  // the cell selectionChanged last saw
};

}  // namespace quib
