/*
 * Carries out the rebar editor's group commands on the editor state it is handed: ranges of rows,
 * quick edit, value copying, sorting, rounding, insertion of a schedule and printing. The
 * Ask-style commands end the copy mode, put their question and pass the answer to a function that
 * does the work and can be called alone. Work on cells ends by marking the state modified and
 * calling ComputeRebarTotals where figures may change. Rounding and insertion go another way: the
 * grid is read into a row list, the settings or rows change, and RefillRebarGrid writes everything
 * again. That reading has to come before the codes change, since the cell texts were formatted by
 * the old ones.
 */
#include "accounting/rebar_commands.h"

#include "accounting/hooks.h"
#include "accounting/rebar_file.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/grid_utils.h"
#include "core/paths.h"
#include "core/quick_edit.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/value_table.h"
#include "estimating/document_dialogs.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace quib {

namespace {

// Rows are kept this far from the end of the grid by a copy.
constexpr int CopyMargin = 30;

// The number column is left alone, so an emptied row keeps its place and its number; the rows
// below do not move up.
void EmptyRow(RebarEditorState& e, int row) {
    for (int c = RebarStructureColumn; c < RebarColumnCount; ++c) e.grid.setCell(row, c, QString());
}

// Returns false so that a caller can report and refuse in one statement.
bool BadRange() {
    ErrorBox(QString::fromLatin1(BadRangeMessage));
    return false;
}

// The rounding code a column is read and written with by the quick edit.
int QuickEditCode(int column) {
    if (column == RebarLengthColumn) return Settings.RoundRebarLengths;
    if (column == RebarDiameterColumn) return 0;
    return Settings.RoundRebarNumbers;
}

// The grid filled again from rows (by the codes in force), the cursor kept where it can be.
void RefillRebarGrid(RebarEditorState& e, RebarRowList rows, int row, int column) {
    // RebarRows serves here as the way into FillRebarGrid, which reads that shared list; it is
    // freed once the grid holds the rows.
    RebarRows = std::move(rows);
    RenumberRebarRows();
    RebarRowCount = int(RebarRows.size());
    FillRebarGrid(e);
    FreeRebarRows();
    // Filling puts the cursor on row 1, so it is set again afterwards. A row past the new end is
    // brought back to the last one: 40 in a grid of 25 rows becomes 24.
    e.grid.setCurrent(std::clamp(row, 1, e.grid.rowCount() - 1), std::clamp(column, 0, RebarColumnCount - 1));
    e.modified = true;
    ComputeRebarTotals(e);
}

}  // namespace

void EndRebarCopyMode(RebarEditorState& e) { e.copyMode = false; }

// --- Group commands ----------------------------------------------------------------------------

bool DeleteRebarRows(RebarEditorState& e, int from, int to) {
    if (from < 1 || to < from || to > e.grid.rowCount() - 1) return BadRange();
    for (int r = from; r <= to; ++r) EmptyRow(e, r);
    e.modified = true;
    ComputeRebarTotals(e);
    return true;
}

bool DeleteRebarRowGroup(RebarEditorState& e) {
    EndRebarCopyMode(e);
    // The range window works on three numbers, but a deletion has no use for target.
    int from = std::max(1, e.grid.currentRow), to = from, target = from;
    if (!AskRowRange(RowRangeDelete, QString::fromLatin1(RebarRangeTitle), from, target, to)) return false;
    return DeleteRebarRows(e, from, to);
}

bool CopyRebarRows(RebarEditorState& e, int from, int to, int target) {
    const int lastRow = e.grid.rowCount() - 1;
    // The target may be one past the last row, which lets a copy follow directly on a full grid;
    // the growth below makes that row exist before it is written.
    if (from < 1 || target < 1 || to < from || to > lastRow || target - 1 > lastRow) return BadRange();
    const int span = to - from;
    // Copying rows 1 to 3 to row 20 with 24 as last row: span is 2, 20 + 2 + 30 = 52 reaches past
    // 24, so 29 rows are added and the last row becomes 53.
    if (target + span + CopyMargin >= lastRow) GrowRebarGrid(e, target + span + CopyMargin - lastRow + 1);
    // The rows as they were: a target inside the range must not copy rows it overwrote.
    std::vector<QStringList> copied;
    for (int r = from; r <= to; ++r) {
        QStringList cells;
        for (int c = RebarStructureColumn; c < RebarColumnCount; ++c) cells << e.grid.cell(r, c);
        copied.push_back(cells);
    }
    // The target rows are overwritten, not pushed down.
    for (int i = 0; i <= span; ++i)
        for (int c = RebarStructureColumn; c < RebarColumnCount; ++c)
            e.grid.setCell(target + i, c, copied[std::size_t(i)][c - RebarStructureColumn]);
    e.modified = true;
    ComputeRebarTotals(e);
    return true;
}

bool CopyRebarRowGroup(RebarEditorState& e) {
    EndRebarCopyMode(e);
    // On an empty grid the last filled row is 0, so the proposed target is row 1.
    int from = std::max(1, e.grid.currentRow), to = from, target = LastFilledRebarRow(e) + 1;
    if (!AskRowRange(RowRangeCopy, QString::fromLatin1(RebarRangeTitle), from, target, to)) return false;
    return CopyRebarRows(e, from, to, target);
}

// --- Quick edit and copied value ---------------------------------------------------------------

bool QuickEditRebarColumn(RebarEditorState& e) {
    EndRebarCopyMode(e);
    const int column = e.grid.currentColumn;
    if (column < RebarStructureColumn || column >= RebarColumnCount) return false;
    const int last = LastFilledRebarRow(e);
    if (!QuickEditGridColumn(e.grid, QuickEditCode(column), last, {RebarStructureColumn})) return false;
    e.modified = true;
    if (column >= RebarDiameterColumn && column <= RebarEqualColumn) {
        const QuickEditRequest request = CurrentQuickEditRequest();
        // An end before the start makes the loop below do nothing unless QuickEditRowRange gives
        // real rows.
        int first = 0, end = -1;
        QuickEditRowRange(request, last, first, end);
        // Blank rows are passed over, and the factors are written back in their rounded form.
        for (int r = std::max(first, 1); r <= end; ++r)
            if (!IsBlankRebarRow(e, r)) ComputeRebarRow(e, r, true);
        ComputeRebarTotals(e);
        if (column == RebarDiameterColumn) SayAbsentRebarDiameters(e, std::max(first, 1), end);
        return true;
    }
    // Other columns do not feed the row's product, so the rows are not worked again. The totals
    // are, because they read the product column, which can itself be the one edited.
    ComputeRebarTotals(e);
    return true;
}

// The text to copy is not touched: the mode starts with that of the cell last clicked before it.
void ToggleRebarCopyMode(RebarEditorState& e) { e.copyMode = !e.copyMode; }

bool RebarCellClicked(RebarEditorState& e, int row, int column) {
    if (!e.grid.contains(row, column) || row < 1) return false;
    if (!e.copyMode) {
        // Picking up a value works from the number column too; writing one there is refused below.
        e.copyText = e.grid.cell(row, column);
        return false;
    }
    if (column < RebarStructureColumn) return false;
    e.grid.setCell(row, column, e.copyText);
    e.modified = true;
    // A copied factor or diameter changes the row as typing it would.
    if (RebarColumnRecomputes(column)) ComputeRebarRow(e, row, false);
    ComputeRebarTotals(e);
    if (column == RebarDiameterColumn) SayAbsentRebarDiameters(e, row, row);
    return true;
}

// --- Sort --------------------------------------------------------------------------------------

void SortRebarGrid(RebarEditorState& e, int key, bool ascending) {
    static const int kColumns[] = {RebarNumberColumn,   RebarStructureColumn, RebarDiameterColumn,
                                   RebarSimilarColumn,  RebarLengthColumn,    RebarEqualColumn,
                                   RebarProductColumn,  RebarUnitWeightColumn, RebarWeightColumn};
    // The table has no entry for the figure column, so from key 6 on key and column differ: 6
    // sorts by the product, column 7. Keys outside 1 to 8 fall back to the row number.
    const int column = key >= 1 && key <= 8 ? kColumns[key] : RebarNumberColumn;
    const bool numeric = key != 1;
    const int last = LastFilledRebarRow(e);
    // Bubble passes from the end: only rows out of order are exchanged, so equal keys keep
    // their order.
    for (int top = 1;;) {
        int lastExchange = 0;
        for (int r = last; r > top; --r) {
            // The lower row is passed first, so true means that it belongs above its neighbour.
            if (IsInOrder(numeric, ascending, e.grid.cell(r, column), e.grid.cell(r - 1, column))) {
                e.grid.swapRows(r, r - 1);
                lastExchange = r;
            }
        }
        if (lastExchange == 0) break;
        // Rows above the last exchange are settled, so the next pass stops there. Ascending 3, 1,
        // 2 becomes 1, 3, 2 with the last exchange at row 2, then 1, 2, 3 at row 3, and the third
        // pass finds nothing. The limit rises with each pass that exchanges, so the loop ends.
        top = lastExchange;
    }
    e.modified = true;
    // Partial totals stop at the current row, so a new order can change them even though no figure
    // did.
    ComputeRebarTotals(e);
}

bool SortRebarEditor(RebarEditorState& e) {
    EndRebarCopyMode(e);
    // The key stays negative when no choice is made, which is how a cancelled question is told
    // from key 0.
    int key = -1;
    bool ascending = true;
    AskSortKey(key, ascending, SortListRebar);
    if (key < 0) return false;
    SortRebarGrid(e, key, ascending);
    return true;
}

// --- Rounding and rebuilding -------------------------------------------------------------------

bool EditRebarRounding(RebarEditorState& e) {
    EndRebarCopyMode(e);
    // The price column and the two flags just fill the window's parameter list; what comes back in
    // them is not used.
    int priceColumn = 0;
    int lengths = Settings.RoundRebarLengths;
    int weights = Settings.RoundRebarWeights;
    int numbers = Settings.RoundRebarNumbers;
    bool noLabour = false, noSafety = false;
    if (!EditDocumentParameters(priceColumn, lengths, numbers, true, noLabour, noSafety, weights)) return false;
    // The cells are read by the codes they were written with, then written by the new ones.
    const RebarRowList rows = RebarRowsFromGrid(e, true, nullptr);
    Settings.RoundRebarLengths = lengths;
    Settings.RoundRebarWeights = weights;
    Settings.RoundRebarNumbers = numbers;
    if (!Settings.UseLocalRounding) SaveSystemSettings();
    RefillRebarGrid(e, rows, e.grid.currentRow, e.grid.currentColumn);
    return true;
}

// --- Inserting a schedule ----------------------------------------------------------------------

bool InsertRebarSchedule(RebarEditorState& e, const QString& file) {
    const QString path = ResolveExistingPath(DefaultExt(file, QString::fromLatin1(RebarFileExt)));
    if (!QFileInfo(path).isFile()) {
        ErrorBox(QStringLiteral("Impossibile aprire il file ") + path);
        return false;
    }
    // The grid's rows are read by the codes they were written with, before the inserted
    // schedule brings its own.
    RebarRowList rows = RebarRowsFromGrid(e, true, nullptr);
    const QString own = RebarFile;
    // LoadRebarSchedule reads the file named by RebarFile, so the name is lent to it and put back
    // before the result is looked at: a failed load must not leave the editor pointing at the
    // other schedule.
    RebarFile = StripExt(path);
    const bool loaded = LoadRebarSchedule();
    RebarFile = own;
    if (!loaded) return false;
    // Taken out of the shared list, because RefillRebarGrid replaces that list with the merged
    // rows.
    RebarRowList inserted = std::move(RebarRows);
    const int at = std::max(1, e.grid.currentRow);
    auto before = rows.begin();
    // With 5 rows and the cursor on row 3 the iterator moves 2 places, so the new rows go before
    // the third. On row 20 it is held to 5 and they go at the end.
    std::advance(before, std::min<std::size_t>(std::size_t(at - 1), rows.size()));
    rows.splice(before, inserted);
    RefillRebarGrid(e, std::move(rows), at, RebarStructureColumn);
    return true;
}

bool AskInsertRebarSchedule(RebarEditorState& e) {
    EndRebarCopyMode(e);
    FileDialogRequest request;
    request.title = QStringLiteral("Libretto da inserire");
    request.filter = QStringLiteral("Libretto dei Ferri|*.LdF");
    request.startFolder = FolderOfFile(RebarFile);
    const QString chosen = ChooseOpenFileIn(request, FolderOfFile(RebarFile));
    if (chosen.isEmpty()) return false;
    return InsertRebarSchedule(e, chosen);
}

// --- Structures table ----------------------------------------------------------------------------

bool SaveRebarStructuresTable(const RebarEditorState& e) {
    if (!AskYesNo(QStringLiteral("Confermi riscrittura tabella Strutture"))) return false;
    return SaveColumnAsValueTable(e.grid, RebarFile, RebarStructureColumn);
}

bool PickRebarStructure(RebarEditorState& e) {
    EndRebarCopyMode(e);
    const int row = e.grid.currentRow;
    if (row < 1 || row >= e.grid.rowCount()) return false;
    QString result = e.grid.cell(row, RebarStructureColumn);
    // The current text goes in as the starting value and the same string receives the choice.
    PickFromValueTable(QStringLiteral("Strutture"), RebarFile, result, true, true, -1, result);
    e.grid.setCell(row, RebarStructureColumn, result);
    if (!TablePickChanged) return false;
    e.modified = true;
    return true;
}

// --- Print -------------------------------------------------------------------------------------

bool SaveAndPrintRebarSchedule(RebarEditorState& e) {
    EndRebarCopyMode(e);
    // The print reads the file: what is on screen goes there first.
    if (!SaveRebarEditor(e)) return false;
    // Reloading moves the cursor to row 1, so its place is taken first and restored if the grid
    // still has that cell.
    const int row = e.grid.currentRow, column = e.grid.currentColumn;
    if (EnsureRebarScheduleOpen()) StartRebarSchedulePrint();
    ReloadRebarEditor(e);
    if (e.grid.contains(row, column)) e.grid.setCurrent(row, column);
    return true;
}

}  // namespace quib
