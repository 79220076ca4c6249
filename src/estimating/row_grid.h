#pragma once
// The row-grid engine of the document editors: a table of text cells (a TextGrid) with a
// column map that says what each column holds, the look of each cell as a pure function of
// its kind and place, and the questions its editing rules ask, through an injected prompts
// interface so that every rule runs without a screen. The bill of quantities uses it with
// its 20 columns, the measurement book with its 26.
#include "core/text_grid.h"

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

namespace quib {

// What a column holds; the cell style and the editing rules go by it.
enum class GridCellKind {
    RowNumber,    // "N."
    Description,  // the article's description, filled by the editor, never stored
    NumericCode,
    AlphaCode,
    Comment,
    Factor,  // "Num.", "Lungh.", "Largh.", "H/Peso": a number or a formula
    Quantity,
    Price,
    Amount,
    Percent,
    Category,  // work body, category, sub-category numbers
    LumpSum,   // "S" or blank
    ShareAmount,
    Date,
    Integer,  // page and book numbers, figures
    Text,
};

enum class CellAlign { Left, Right };

struct GridColumn {
    QString shortTitle;
    QString longTitle;  // the heading when the grid is 721 pixels wide or more
    GridCellKind kind = GridCellKind::Text;
    bool shaded = false;  // background darkened, to pick the column out
    QColor textColour = QColor();  // invalid: the colour of the kind
};

// Which document's rounding codes and rows a grid holds.
enum class RowDocument { Bill, Book };

// The four measurement factors of a row are in consecutive columns.
inline constexpr int GridFactorCount = 4;

// The columns of one editor, and the column of each field of a row (-1: the editor has no
// such column).
struct RowGridLayout {
    std::vector<GridColumn> columns;
    RowDocument document = RowDocument::Bill;
    int numericCodeColumn = -1;
    int alphaCodeColumn = -1;
    int commentColumn = -1;
    int descriptionColumn = -1;
    int firstFactorColumn = -1;  // "Num.", then "Lungh.", "Largh.", "H/Peso"
    int quantityColumn = -1;
    int priceColumn = -1;
    int amountColumn = -1;
    int labourPercentColumn = -1;
    int workBodyColumn = -1;  // then category and sub-category
    int lumpSumColumn = -1;
    int safetyPercentColumn = -1;
    int labourAmountColumn = -1;
    int safetyAmountColumn = -1;
    int measureDateColumn = -1;
    int registerDateColumn = -1;
    int figureColumn = -1;
    int bookNumberColumn = -1;    // "N°lib"
    int bookPageColumn = -1;      // "N°pag"
    int registerPageColumn = -1;  // "R.C."
    // A quantity typed without factors becomes "Num." only on a row with an alphanumeric
    // code (else on a row with either code).
    bool quantityToFactorNeedsAlphaCode = false;
    int fixedColumns = 2;  // the row number and the description never scroll
    bool fixedCellsTable2 = false;  // the fixed cells in the scheme's Table2 (else Table1)
    int columnCount() const { return int(columns.size()); }
    const GridColumn& column(int c) const { return columns[std::size_t(c)]; }
    bool hasColumn(int c) const { return c >= 0 && c < columnCount(); }
    // The first column whose kind is k; -1 when none.
    int firstOfKind(GridCellKind k) const;
    bool isFactorColumn(int c) const {
        return firstFactorColumn >= 0 && c >= firstFactorColumn && c < firstFactorColumn + GridFactorCount;
    }
    int categoryColumn() const { return workBodyColumn < 0 ? -1 : workBodyColumn + 1; }
    int subCategoryColumn() const { return workBodyColumn < 0 ? -1 : workBodyColumn + 2; }
};

// The rounding codes of the document a grid holds (the bill's or the book's settings).
struct RowGridCodes {
    int quantity = 10;
    int price = 12;
    int amount = 12;
};
RowGridCodes DocumentCodes(RowDocument document);
inline RowGridCodes GridCodes(const RowGridLayout& layout) { return DocumentCodes(layout.document); }

// --- Cell style ----------------------------------------------------------------------------

inline const QColor CommentTextColour{0, 0, 128};  // navy
inline const QColor PriceTextColour{255, 0, 0};
inline const QColor CurrentRowColour{230, 238, 242};
// Darkening of the shaded columns.
inline constexpr int ShadedColumnDelta = -24;

// Where the cell stands and what the editor knows about its row.
struct CellStyleContext {
    int row = 0;     // grid row; 0 is the heading row
    int column = 0;  // grid column
    bool currentRow = false;
    bool highlightedArticle = false;  // the row's alphanumeric code is the highlighted article
    bool focused = false;             // the cell being edited
};

struct CellStyle {
    bool ownDrawing = true;  // false: heading row, fixed columns and the focused cell look plain
    QColor text;
    QColor background;
    CellAlign align = CellAlign::Left;
    int margin = 2;     // pixels from the edge the text is aligned to
    int leftShift = 0;  // the cell's left edge moved left before drawing (GridCellLeftShift)
};

// The look of one cell (reads Colours and Settings.GridCellLeftShift): the heading row and
// the fixed columns in Table1 or Table2, the rows of the highlighted article in SelectedRows,
// the even rows in HighlightRows1.
CellStyle GridCellStyle(const RowGridLayout& layout, const CellStyleContext& context);
// Right-aligned kinds: numbers of every sort.
CellAlign GridKindAlignment(GridCellKind kind);

// --- Prompts ---------------------------------------------------------------------------------

// A range of rows for a group command (AskRowRange).
struct RowRangeRequest {
    int mode = 0;  // 0 delete, 1 copy within the grid, 2 copy to the row clipboard
    QString titleSuffix;
    int firstRow = 1;
    int targetRow = 1;
    int lastRow = 1;
};

// The questions the editing rules ask. The program forwards them to its windows; tests
// answer them from a script.
class GridPrompts {
public:
    virtual ~GridPrompts() = default;
    virtual int askQuestion(const QString& title, const QString& message, bool showAll, bool showCancel);
    // The same question opening on "No" (Enter keeps what "Si" would change).
    virtual int askQuestionDefaultNo(const QString& title, const QString& message, bool showAll, bool showCancel);
    virtual bool askYesNo(const QString& message);
    virtual void errorBox(const QString& message);
    virtual void warningBox(const QString& message);
    virtual void message(const QString& title, const QString& text);
    // False when cancelled (the request then unchanged).
    virtual bool askRowRange(RowRangeRequest& request);
    // The key index, -1 when cancelled; ascending in every case.
    virtual int askSortKey(int listKind, bool& ascending);
    // The calculator in result mode: the text the user confirmed, or the text unchanged.
    virtual QString calculator(const QString& text);
    // The half month of a time-and-materials list (month 1..12, year, first half); false when
    // none was chosen (the outputs then unchanged).
    virtual bool chooseFortnight(int& month, int& year, bool& firstHalf);
};

// The windows behind askRowRange, askSortKey, the calculator and chooseFortnight (installed by the program's
// windows; without them the row range and the sort key are cancelled, the calculator
// gives its text back).
using RowRangeDialogFn = std::function<bool(RowRangeRequest&)>;
using SortKeyDialogFn = std::function<int(int listKind, bool& ascending)>;
using CalculatorFn = std::function<QString(const QString&)>;
using FortnightDialogFn = std::function<bool(int& month, int& year, bool& firstHalf)>;
void SetRowRangeDialog(RowRangeDialogFn dialog);
void SetSortKeyDialog(SortKeyDialogFn dialog);
void SetGridCalculator(CalculatorFn calculator);
// The half-month chooser of the time-and-materials lists; without it nothing is chosen.
void SetFortnightDialog(FortnightDialogFn dialog);
// Whether a calculator window is installed (a "Calcolatrice" command is disabled without).
bool GridCalculatorInstalled();
// The prompts through the program's dialog seam (core/dialogs.h) and the windows above.
GridPrompts& DefaultGridPrompts();

// --- The grid ------------------------------------------------------------------------------

// Told about changes by the grid (the table model of the window).
class RowGridObserver {
public:
    virtual ~RowGridObserver() = default;
    // Rows, columns or most cells changed.
    virtual void gridReset() = 0;
    // Cells of the rectangle changed (grid rows and columns, inclusive).
    virtual void cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) = 0;
    virtual void headingsChanged() = 0;
};

// Nine blanks and a double quote: the description of a row whose article is the one above.
QString DittoMark();

class RowGrid {
public:
    explicit RowGrid(RowGridLayout layout = RowGridLayout());

    const RowGridLayout& layout() const { return layout_; }
    void setLayout(RowGridLayout layout);

    // The cells; changes made straight on them are announced with notifyReset or
    // notifyCells.
    TextGrid cells;

    int rowCount() const { return cells.rowCount(); }
    int columnCount() const { return cells.columnCount(); }
    QString cell(int row, int column) const { return cells.cell(row, column); }
    // Writes and announces the cell when its text changes.
    void setCell(int row, int column, const QString& text);
    // Grid rows below the heading; the cells kept.
    void setRowCount(int rows);

    // Heading row: the short headings below 721 pixels of width, else the long ones.
    void writeHeadings(int clientWidth);

    // A row whose comment, numeric code and alphanumeric code are all blank.
    bool isRowBlank(int row) const;
    // The highest non-blank row; at least 1.
    int lastFilledRow() const;

    int currentRow() const { return cells.currentRow; }
    int currentColumn() const { return cells.currentColumn; }
    void setCurrentCell(int row, int column);

    // "Evidenzia Art.": rows with this alphanumeric code are shown highlighted.
    QString highlightedArticle;
    bool isHighlighted(int row) const;
    CellStyle styleOf(int row, int column, bool focused = false) const;
    // An editor whose cells look otherwise than the bill's and the book's (colour by a row's
    // code, other bands and shades) restyles the cells the grid draws itself; the heading and
    // the focused cell keep their plain look.
    using StyleHook = std::function<void(const CellStyleContext& context, CellStyle& style)>;
    void setStyleHook(StyleHook hook) { styleHook_ = std::move(hook); }

    GridPrompts& prompts() const { return prompts_ ? *prompts_ : DefaultGridPrompts(); }
    void setPrompts(GridPrompts* prompts) { prompts_ = prompts; }

    void setObserver(RowGridObserver* observer) { observer_ = observer; }
    RowGridObserver* observer() const { return observer_; }
    void notifyReset();
    void notifyCells(int firstRow, int lastRow, int firstColumn, int lastColumn);

private:
    RowGridLayout layout_;
    GridPrompts* prompts_ = nullptr;
    RowGridObserver* observer_ = nullptr;
    StyleHook styleHook_;
};

// What a number cell shows: the rounded value written by the code, blank when zero.
QString GridNumberText(int code, double value);

}  // namespace quib
