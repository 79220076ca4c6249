#pragma once
// The movement codes of a site as the codes window edits them (income codes in one grid,
// expense and comment codes in the other), and the site's table of standard registrations
// with its "|"-separated line, as the registrations window and the monthly sheet use it.
// Every rule here runs without a screen.
#include "costbook/cost_files.h"
#include "estimating/row_grid.h"

#include <QSet>

#include <array>
#include <tuple>
#include <vector>

namespace quib {

// --- Codes -----------------------------------------------------------------------------------

// What is wrong with a normalised code: "Lunghezza codice errata" for an "E", "U" or "X" code
// not 5 characters long, "Lettera iniziale codice errata" for any other letter, else empty.
QString CostCodeError(const QString& code);
// NormaliseCostCode with pad; a wrong code is reported (and returned all the same).
QString ValidateCostCode(const QString& text);

// The codes file of the current site: its header read first (no header: the default codes),
// so UseDefaultCostCodes is the site's own and not what the last site loaded left.
QString CurrentCostCodesFile();

enum CodeColumn { CodeCode = 0, CodeDescription, CodeUnit, CodeQuantity, CodePrice, CodeColumnCount };

// The codes window's sort direction, for the whole run: ascending when set.
extern bool CostCodesSortAscending;
// The column flags of the code list print, for the whole run.
extern QString CostCodesColumnFlags;

class CostCodesEditor {
public:
    CostCodesEditor();

    RowGrid income;   // "Descrizione Entrate"
    RowGrid expense;  // "Descrizione Uscite": every code not income
    QString file;
    bool modified = false;
    bool lowerClicked = false;  // the grid a command works on: the upper one unless clicked
    FileFault fault;            // where the file read stopped making sense

    RowGrid& grid(bool lower) { return lower ? expense : income; }
    const RowGrid& grid(bool lower) const { return lower ? expense : income; }

    // Fills both grids from a codes file, in the order of CostCodesByDescription: 100 rows
    // each, or the codes read + 100 when more than 60. A damaged file is named; its cells
    // show what it holds. Does not mark the editor modified.
    void load(const QString& path);
    // How many times the code occurs in the code column of both grids (0 for a blank code).
    int countCode(const QString& code) const;
    // Typing into a cell of a grid: modified when the text changed; a cell the load could not
    // read counts as read again. Unless key is Enter or Tab (applyKey follows), the cell's
    // entry rule runs at once, as leaving it does (leaveCell).
    void typeCell(bool lower, int row, int column, const QString& text, int key = 0);
    // The entry rule of a cell being left: the "+" rule; a code validated and normalised with
    // padding, duplicates reported; a number normalised. Codes as loaded are left as the file
    // holds them until retyped.
    void leaveCell(bool lower, int row, int column);
    // Enter or Tab in a grid: the entry rule of the current cell, then the move. False for
    // any other key.
    bool applyKey(bool lower, int key);
    // Whether the load could not read the cell (a damaged number): it is saved only retyped.
    bool unread(bool lower, int row, int column) const;
    // "Cancella Riga ": the current row of the grid clicked last emptied.
    void clearCurrentRow();
    // Both grids sorted by a column with the run-wide direction, which then turns.
    void sortBy(int column);
    // The hints of the two sort buttons for the next sort.
    static QString codeSortHint();
    static QString descriptionSortHint();
    // The last row whose code and description are not both blank; 0 when none.
    static int lastUsedRow(const RowGrid& grid);
    // The codes of both grids (upper first) with a code; false naming the first row whose
    // default quantity or price does not read.
    bool codes(std::vector<RecCODM>& out, QString& error) const;
    // Writes the codes file through the safe save; stops on a number that does not read
    // and on a failed write, naming them. False when nothing was written.
    bool save();
    // The text report of the code list (TextReportLines): title, then each ticked block.
    void writeCodeListReport(bool withIncome, bool withExpense) const;

private:
    // Cells of each grid (upper, lower) that the load could not read, as row * columns + column.
    std::array<QSet<int>, 2> unread_;
    // The cell typed into last (grid, row, column), whose entry rule is still to run.
    std::tuple<bool, int, int> typed_{false, -1, -1};
};

// The grid layout of the codes window's grids.
RowGridLayout CostCodesLayout(bool lower);

// --- Standard registrations --------------------------------------------------------------------

// The fields of a registration line, in the line's order.
enum RegistrationField {
    RegNote = 0, RegDay, RegCode, RegUnit, RegQuantity, RegPrice, RegExpense, RegIncome, RegFieldCount
};
using RegistrationFields = std::array<QString, RegFieldCount>;

struct StandardRegistration {
    RegistrationFields fields;
    QString comment;
};

// The eight fields each "|"-terminated (a "|" inside one becomes a blank), CleanText on the whole.
QString RegistrationLine(const RegistrationFields& fields);
// The eight fields of a line (missing ones blank).
RegistrationFields SplitRegistrationLine(const QString& line);
// Whether a file's lines are a registrations table: every pair's first line holds eight "|"
// fields (an empty file is one). A document's comment table shares the name and is not.
bool IsRegistrationsTable(const QStringList& lines);
std::vector<StandardRegistration> ReadRegistrationLines(const QStringList& lines);
// The registrations whose code and annotation are not both blank.
QStringList RegistrationFileLines(const std::vector<StandardRegistration>& registrations);

enum RegistrationColumn {
    RegColDay = 0, RegColCode, RegColNote, RegColUnit, RegColQuantity, RegColPrice, RegColExpense, RegColIncome,
    RegColComment, RegColumnCount
};
RowGridLayout RegistrationsLayout();
inline constexpr int RegistrationBaseRows = 300;

class StandardRegistrations {
public:
    StandardRegistrations();

    RowGrid grid;
    TextGrid copy;  // the whole table as read, behind the view filter
    QString file;
    bool editMode = false;
    QString columnFlags;

    // Reads a table file into the grid (a missing file: an empty table); false, naming the
    // file, when it is not a registrations table (the grid is then empty).
    bool load(const QString& path);
    // "Cerca ...": the rows of the copy with a cell holding the text, any case; blank: all.
    void filter(const QString& text);
    // "Modifica": edit mode, every row of the copy shown again.
    void enterEditMode();
    int lastUsedRow() const;
    // The current row as a registration line.
    QString currentLine() const;
    QString rowLine(int row) const;
    // Enter or Tab: the entry rules and the move; false for other keys.
    bool applyKey(int key);
    void computeRowAmounts(int row);
    // "Ordina": rows 1 to the last used by the current column, ascending.
    void sortByCurrentColumn();
    // Exchanges the current row with the one above (-1) or below (+1).
    bool moveCurrentRow(int step);
    void clearAll();
    void clearCurrentRow();
    // A code chosen from the pick: into the code cell, with its defaults and description.
    void takeCode(const QString& code);
    // Writes the table through the safe save; false naming the file. A file that is not a
    // registrations table is never written over.
    bool save();

private:
    void grow(int used);
};

// Whether a site opens a table: its path trimmed is not blank and does not begin with ".".
bool SiteHasRegistrations(const QString& site);

}  // namespace quib
