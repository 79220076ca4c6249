/*
 * Sums a bill's or book's article groups, or the saved work-body amounts, into lines, and keeps
 * these in step with a text grid the user edits. RebuildCategorySummary makes the lines, then
 * SortAndFillSummary computes keys, sorts and writes the grid with total and shares. Edits go the
 * other way: SummaryGridEnter notes which column was typed in, and TakeSummaryGrid brings that
 * column back into the lines before they are sorted and shown again. The ordinal ties a grid row
 * to its line, whatever the order. ShowCategorySummary runs the whole course, from loading the
 * document's rows to freeing them.
 */
#include "estimating/category_summary.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/article_groups.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/book_amounts.h"
#include "estimating/book_rows.h"
#include "estimating/chart_data.h"
#include "estimating/row_file.h"
#include "pricelists/categories.h"
#include "pricelists/work_body_amounts.h"

#include <algorithm>
#include <unordered_map>

namespace quib {

namespace {

// Empty until SetCategorySummaryWindow installs one; ShowCategorySummary tests it before the call.
CategorySummaryWindowFn SummaryWindow;

const char* const LevelNames[3] = {"Corpi d'opera", "Categorie", "Sub-Categorie"};
const char* const CodeHeadings[3] = {"Corpi", "Cat", "Sub"};

// The level whose names and code part a line shows: the work-body table counts as work bodies.
int NameLevel(int level) { return level < 0 || level > 2 ? 0 : level; }

int GroupOf(const CategorySummaryState& state, std::int32_t code) { return CatLevel(state.Level, code); }

void SetSummaryCaption(CategorySummaryState& state) {
    const QString document = DisplayFileName(state.Path);
    if (state.TableMode)
        state.Caption = QStringLiteral("Tabella Corpi d'Opera - ") + document;
    else
        state.Caption = QStringLiteral("Riepilogo ") + QString::fromLatin1(LevelNames[NameLevel(state.Level)]) +
                        QStringLiteral(" - ") + document;
    // Sums of a document that did not read whole are not the document's: the caption says so.
    const bool bill = state.DocumentSide == 1;
    if (bill ? BillSaveBlocked : BookSaveBlocked)
        state.Caption += PartlyReadTitleTag(bill ? BillRowsReadPartly : BookRowsReadPartly);
    state.Grid.setCell(0, SummaryCodeColumn, QString::fromLatin1(CodeHeadings[NameLevel(state.Level)]));
}

// Adds an amount to the line of its group, or to a new line made with the code. index finds
// the lines of the rebuild in hand by group.
void AddToSummaryLine(CategorySummaryState& state, std::unordered_map<int, std::size_t>& index,
                      std::int32_t code, double amount) {
    // A group without an amount makes no line. The zero lines of the work-body table come from
    // InitWorkBodyLines instead.
    if (IsZero(amount)) return;
    const int group = GroupOf(state, code);
    auto found = index.find(group);
    if (found == index.end()) {
        // The index keeps positions, not pointers, because push_back may move the lines. The size
        // taken before the push is the position the new line will get.
        found = index.emplace(group, state.Lines.size()).first;
        SummaryLine line;
        line.CategoryCode = code;
        state.Lines.push_back(line);
    }
    // Later codes of the same group add their amount only: the line keeps the code it was made
    // with.
    state.Lines[found->second].Amount += amount;
}

void AddRowsToSummary(CategorySummaryState& state, std::unordered_map<int, std::size_t>& index) {
    if (!state.Rows) return;
    // The lines are sums of article groups, each of one category, so they add up to the
    // document's total: a bill's groups (estimating/article_groups.h), a book's a SAL period at
    // a time as its register has them (estimating/book_amounts.h).
    const AmountCodes codes{state.QuantityCode, state.PriceCode, state.AmountCode, Settings.RoundPercentages};
    // The codes serve the bill alone; ComputeBookGroups is given nothing but the rows.
    const BillAmounts amounts =
        state.DocumentSide == 1 ? ComputeBillAmounts(*state.Rows, codes) : ComputeBookGroups(*state.Rows).amounts;
    for (const ArticleGroup& group : amounts.groups) {
        // At this level a group without a work body gets no line, so the total can fall short of
        // the document's.
        if (state.Level == 0 && CatLevel1(group.categoryCode) <= 0) continue;
        AddToSummaryLine(state, index, group.categoryCode, group.amount);
    }
}

// The entries of the ".TbC" file with an amount, each on the line of its work body. True when
// the file was read.
bool LoadWorkBodyTable(CategorySummaryState& state, std::unordered_map<int, std::size_t>& index) {
    // On false the caller may sum the document's rows instead.
    if (!LoadWorkBodyAmounts(state.Path)) return false;
    for (const WorkBodyAmount& entry : WorkBodyAmounts) {
        if (IsZero(entry.Amount)) continue;
        // A work body the code cannot hold (a damaged file) has no line to go to.
        const qint64 code = qint64(entry.WorkBody) * 1000000;
        if (code < INT32_MIN || code > INT32_MAX) continue;
        AddToSummaryLine(state, index, std::int32_t(code), entry.Amount);
    }
    return true;
}

// Must run before the first sort: the ordinal records the order in which the lines were made,
// which SummaryOrderNone restores and by which FindSummaryLine finds a line again.
void NumberSummaryLines(CategorySummaryState& state) {
    std::int32_t n = 0;
    for (SummaryLine& line : state.Lines) line.Ordinal = ++n;
}

double SumOfLines(const CategorySummaryState& state) {
    double total = 0;
    for (const SummaryLine& line : state.Lines) total += line.Amount;
    return total;
}

void ComputeSummarySortKeys(CategorySummaryState& state) {
    for (SummaryLine& line : state.Lines) {
        const int group = GroupOf(state, line.CategoryCode);
        // Description order fills SortText and the others SortKey; SortSummaryLines reads the same
        // one, so a new order has to be handled in both places.
        switch (state.Order) {
        case SummaryOrderCode: line.SortKey = group; break;
        case SummaryOrderDescription:
            line.SortText = UpperText(GetCategoryName(NameLevel(state.Level), group)).left(SummarySortTextChars);
            break;
        case SummaryOrderAmount: line.SortKey = line.Amount; break;
        default: line.SortKey = line.Ordinal; break;
        }
    }
}

void SortSummaryLines(CategorySummaryState& state) {
    // Without an order the direction is ignored, so a cleared "Crescente" does not turn the lines
    // round.
    const bool ascending = state.Order == SummaryOrderNone || state.Ascending;
    if (state.Order == SummaryOrderDescription) {
        std::stable_sort(state.Lines.begin(), state.Lines.end(), [ascending](const SummaryLine& a, const SummaryLine& b) {
            return IsInOrder(false, ascending, a.SortText, b.SortText);
        });
    } else {
        std::stable_sort(state.Lines.begin(), state.Lines.end(), [ascending](const SummaryLine& a, const SummaryLine& b) {
            // Descending swaps the operands rather than negating the test: equal keys must compare
            // false both ways, as std::stable_sort requires, and so keep their order.
            return ascending ? a.SortKey < b.SortKey : b.SortKey < a.SortKey;
        });
    }
}

// Searches by number because sorting changes a line's position. With 5 lines, grid row 7 shows
// number 7, no line has it, and TakeSummaryGrid passes over whatever was typed there.
SummaryLine* FindSummaryLine(CategorySummaryState& state, int ordinal) {
    for (SummaryLine& line : state.Lines)
        if (line.Ordinal == ordinal) return &line;
    return nullptr;
}

// The grid's amounts (or shares) into the lines; an unreadable one counts 0 and is reported
// once.
void TakeSummaryGrid(CategorySummaryState& state) {
    // The total before the edit is the base for each typed share, so the result does not depend on
    // the order of the rows.
    const double before = state.Total;
    bool bad = false;
    const TextGrid& grid = state.Grid;
    for (int row = 1; row < grid.rowCount(); ++row) {
        const QString amountText = grid.cell(row, SummaryAmountColumn);
        if (IsBlank(grid.cell(row, SummaryCodeColumn)) && IsBlank(amountText)) continue;
        SummaryLine* line = FindSummaryLine(state, TextToIntOrZero(grid.cell(row, SummaryNumberColumn)));
        if (!line) continue;
        // One column is taken for the whole grid, the one edited last; the two are never mixed in
        // one pass.
        if (state.LastEditWasAmount) {
            line->Amount = TextToFloat(amountText, state.AmountCode, bad);
        } else {
            const QString shareText = grid.cell(row, SummaryShareColumn);
            // A share left as shown is a rounded figure: its line keeps its exact amount.
            if (row < state.ShownShares.size() && shareText == state.ShownShares.at(row)) continue;
            const double share = TextToFloat(shareText, Settings.RoundPercentages, bad);
            // Rounded as the amounts shown, so that the lines add up to the total shown.
            line->Amount = RoundByCode(state.AmountCode, share * before / 100.0);
        }
    }
    ReportBadNumber(bad, QString());
    // Once taken, amounts and shares agree again: a second recalculation must not take the
    // rounded shares for exact ones.
    state.LastEditWasAmount = true;
}

void EnsureGridRows(CategorySummaryState& state) {
    // The two extra rows are the heading and a blank row at the end: 600 lines still fit the 602
    // rows, 601 lines need 603.
    const int rows = std::max<int>(SummaryGridRows, int(state.Lines.size()) + 2);
    if (state.Grid.rowCount() < rows || state.Grid.columnCount() != SummaryColumnCount) {
        // Rows that already have their number are left alone, since it may be a line's ordinal
        // after a sort. A grid with other columns is numbered from row 1.
        const int old = state.Grid.columnCount() == SummaryColumnCount ? state.Grid.rowCount() : 0;
        // The grid never gets shorter here; FillSummaryGrid blanks the rows that fewer lines leave
        // over.
        state.Grid.resize(std::max(rows, state.Grid.rowCount()), SummaryColumnCount);
        for (int row = std::max(old, 1); row < state.Grid.rowCount(); ++row)
            state.Grid.setCell(row, SummaryNumberColumn, QString::number(row));
    }
}

}  // namespace

void SetupSummaryGrid(CategorySummaryState& state) {
    EnsureGridRows(state);
    TextGrid& grid = state.Grid;
    grid.fixedRows = 1;
    grid.fixedColumns = 3;
    grid.setCell(0, SummaryNumberColumn, QStringLiteral("N."));
    grid.setCell(0, SummaryDescriptionColumn, QStringLiteral("Descrizione"));
    grid.setCell(0, SummaryShareColumn, QStringLiteral("  %"));
    grid.setCell(0, SummaryAmountColumn, QStringLiteral("Importo"));
    state.HelpTopic = QString::fromLatin1(state.TableMode ? SummaryTableHelpTopic : SummaryHelpTopic);
    SetSummaryCaption(state);
}

void SetupCategorySummary(CategorySummaryState& state, int documentSide, bool tableMode, PriceListSlot slot,
                          int printFlag) {
    state.DocumentSide = documentSide;
    state.TableMode = tableMode;
    state.Slot = slot;
    state.PrintFlag = printFlag;
    state.Level = 1;
    state.Lines.clear();
    state.LastEditWasAmount = true;
    if (documentSide == 1) {
        LoadBillRows(true);
        state.QuantityCode = Settings.RoundBillQuantities;
        state.PriceCode = Settings.RoundBillPrices;
        state.AmountCode = Settings.RoundBillAmounts;
        state.Rows = &BillRows;
        state.Path = BillFile;
    } else {
        // Loading comes before the codes are copied: the file's header and the price lists bound
        // with it can change the settings read below.
        LoadBookRows(true);
        state.QuantityCode = Settings.RoundBookQuantities;
        state.PriceCode = Settings.RoundBookPrices;
        state.AmountCode = Settings.RoundBookAmounts;
        state.Rows = &BookRows;
        state.Path = BookFile;
    }
    // Comes after the rows, whose loading may have put another list into the slot.
    LoadPriceListCategories(slot);
    // Table mode asks for level -1 through LevelChoice. Level itself stays 1 until
    // RebuildCategorySummary copies the choice, which then writes caption and heading again.
    state.LevelChoice = tableMode ? WorkBodyTableLevel : state.Level;
    state.LabelLength = ChartLabelLength;
    SetupSummaryGrid(state);
    RebuildCategorySummary(state);
}

bool ConfirmSummaryDocumentReadPartly(const CategorySummaryState& state) {
    return state.DocumentSide == 1 ? ConfirmBillReadPartly() : ConfirmBookReadPartly();
}

void RebuildCategorySummary(CategorySummaryState& state) {
    // The choice takes effect here and nowhere else, so the lines and the level they are grouped
    // by change together.
    state.Level = state.LevelChoice;
    EnsureGridRows(state);
    SetSummaryCaption(state);
    UpdateSummaryControls(state);
    state.Lines.clear();
    std::unordered_map<int, std::size_t> index;
    bool fromTable = false;
    if (state.Level == WorkBodyTableLevel) fromTable = LoadWorkBodyTable(state, index);
    // Outside table mode an unread table falls back to the rows. In table mode the lines stay
    // empty, and ShowCategorySummary then makes one for each named work body.
    if (!fromTable && !state.TableMode) AddRowsToSummary(state, index);
    NumberSummaryLines(state);
    // The lines are new and nothing has been typed yet: a recalculation now must read the amounts,
    // not shares left from an earlier edit.
    state.LastEditWasAmount = true;
    SortAndFillSummary(state);
}

void UpdateSummaryControls(CategorySummaryState& state) {
    state.LevelBoxVisible = !state.TableMode;
    state.AscendingVisible = state.Order != SummaryOrderNone;
    state.LabelLengthVisible = state.UseDescriptions;
    // Saving and initializing work on work bodies, so they are offered just at the two levels
    // whose lines are work bodies.
    state.SaveTableVisible = state.Level == 0 || state.Level == WorkBodyTableLevel;
    state.InitVisible = state.SaveTableVisible;
    state.ShowTableVisible = state.SaveTableVisible && !state.TableMode;
    // At level -1 the button stays in view but disabled, as the table is the level already chosen.
    state.ShowTableEnabled = state.Level == 0;
    state.RecalcButtonVisible = !state.RecalcPercent;
}

// The keys are computed on each call because an edit may have changed the amounts; sorting by the
// old keys would leave a line in its former place.
void SortAndFillSummary(CategorySummaryState& state) {
    ComputeSummarySortKeys(state);
    SortSummaryLines(state);
    FillSummaryGrid(state);
}

void FillSummaryGrid(CategorySummaryState& state) {
    EnsureGridRows(state);
    const double total = SumOfLines(state);
    // Kept as the base by which TakeSummaryGrid turns typed shares into amounts.
    state.Total = total;
    TextGrid& grid = state.Grid;
    const int level = NameLevel(state.Level);
    // One entry for each grid row, heading included, so that the grid's row number indexes it
    // directly.
    state.ShownShares = QStringList(grid.rowCount(), QString());
    for (int row = 1; row < grid.rowCount(); ++row) {
        const std::size_t i = std::size_t(row - 1);
        if (i < state.Lines.size()) {
            const SummaryLine& line = state.Lines[i];
            const int group = GroupOf(state, line.CategoryCode);
            // Lines of 50 and -50 sum to zero: their shares are shown as 0 instead of being
            // divided by it.
            const double share = IsZero(total) ? 0.0 : line.Amount * 100.0 / total;
            grid.setCell(row, SummaryNumberColumn, QString::number(line.Ordinal));
            grid.setCell(row, SummaryCodeColumn, QString::number(group));
            grid.setCell(row, SummaryDescriptionColumn, GetCategoryName(level, group));
            grid.setCell(row, SummaryShareColumn, FormatNumber(Settings.RoundPercentages, false, share));
            grid.setCell(row, SummaryAmountColumn, FormatNumber(state.AmountCode, false, line.Amount));
            // Read back from the cell, so that an untouched share later compares equal as text.
            state.ShownShares[row] = grid.cell(row, SummaryShareColumn);
        } else {
            // Clears what a longer summary left in the row; TakeSummaryGrid would otherwise still
            // find old codes and amounts there.
            grid.setCell(row, SummaryNumberColumn, QString::number(row));
            for (int column = SummaryCodeColumn; column < SummaryColumnCount; ++column)
                grid.setCell(row, column, QString());
        }
    }
    state.TotalText = FormatNumber(state.AmountCode, false, total);
}

void SummaryGridEnter(CategorySummaryState& state, int row, int column) {
    TextGrid& grid = state.Grid;
    // The heading row and rows outside the grid take no input.
    if (row < 1 || row >= grid.rowCount()) return;
    // The heading above the first row is no value to copy.
    if (row > 1 && grid.cell(row, column) == QStringLiteral("+"))
        grid.setCell(row, column, grid.cell(row - 1, column));
    if (column != SummaryShareColumn && column != SummaryAmountColumn) return;
    const int code = column == SummaryShareColumn ? Settings.RoundPercentages : state.AmountCode;
    // Done after the "+" above, so that a copied number is also written by the code of its column.
    grid.setCell(row, column, NormalizeNumberText(grid.cell(row, column), code, true));
    state.LastEditWasAmount = column == SummaryAmountColumn;
    if (state.RecalcPercent) RecalculateSummary(state);
}

// The lines must be taken from the grid first, because filling overwrites the cells that hold the
// typed figures.
void RecalculateSummary(CategorySummaryState& state) {
    TakeSummaryGrid(state);
    SortAndFillSummary(state);
}

void InitWorkBodyLines(CategorySummaryState& state) {
    std::int32_t ordinal = 0;
    // Takes the highest ordinal, not that of the last line: after a sort by amount the last line
    // may well be number 1, and a number given twice would make FindSummaryLine return the wrong
    // line.
    for (const SummaryLine& line : state.Lines) ordinal = std::max(ordinal, line.Ordinal);
    for (int workBody = 1; workBody <= CategoryCount; ++workBody) {
        // Work bodies without a name in the price list get no line.
        if (IsBlank(GetCategoryName(WorkBodyLevel, workBody))) continue;
        const bool present = std::any_of(state.Lines.begin(), state.Lines.end(), [&](const SummaryLine& line) {
            return GroupOf(state, line.CategoryCode) == workBody;
        });
        if (present) continue;
        // The amount stays 0, so the line adds nothing to the total until one is typed.
        SummaryLine line;
        line.CategoryCode = PackCategory(workBody, 0, 0);
        // After the lines there are, whatever their order now.
        line.Ordinal = ++ordinal;
        state.Lines.push_back(line);
    }
    SortAndFillSummary(state);
}

bool SaveWorkBodyTable(CategorySummaryState& state) {
    // Empties the entries first, so that those of a longer table saved before do not remain behind
    // the lines written now.
    ClearWorkBodyAmounts();
    // The table stores amounts, so the amount column is the one taken, whichever was edited last.
    state.LastEditWasAmount = true;
    TakeSummaryGrid(state);
    SortAndFillSummary(state);
    if (int(state.Lines.size()) > WorkBodyAmountCount)
        WarningBox(QStringLiteral("Le righe sono %1: nella Tabella dei Corpi d'Opera vengono salvate solo le prime %2")
                       .arg(state.Lines.size())
                       .arg(WorkBodyAmountCount));
    const std::size_t count = std::min<std::size_t>(state.Lines.size(), WorkBodyAmountCount);
    // The lines go out in the order just shown. Beyond the table's limit, the order chosen
    // therefore decides which ones are kept.
    for (std::size_t i = 0; i < count; ++i)
        WorkBodyAmounts[i] = WorkBodyAmount{state.Lines[i].Amount, CatLevel1(state.Lines[i].CategoryCode)};
    SumWorkBodyAmounts();
    return SaveWorkBodyAmounts(state.Path);
}

bool SaveWorkBodyTableCommand(CategorySummaryState& state) {
    if (!state.TableMode && !AskYesNo(QString::fromLatin1(SaveTableQuestion))) return false;
    return SaveWorkBodyTable(state);
}

void ShowWorkBodyTable(CategorySummaryState& state) {
    // Sets the choice, not Level, which RebuildCategorySummary overwrites with it.
    state.LevelChoice = WorkBodyTableLevel;
    RebuildCategorySummary(state);
}

// Searches upward from the end, so blank rows between filled ones do not stop it. The number and
// amount columns do not count, since blank rows are numbered too.
int LastSummaryRow(const TextGrid& grid) {
    for (int row = grid.rowCount() - 1; row >= 1; --row)
        if (NotBlank(grid.cell(row, SummaryCodeColumn)) || NotBlank(grid.cell(row, SummaryDescriptionColumn)))
            return row;
    return 0;
}

bool WriteCategoryChartData(const CategorySummaryState& state) {
    QList<ChartDataPair> pairs;
    const TextGrid& grid = state.Grid;
    const int last = LastSummaryRow(grid);
    // QString::left returns the whole text for a negative length; raised to 0, such a length gives
    // empty labels instead.
    const int length = std::max(state.LabelLength, 0);
    // For an empty grid last is 0, and the file gets the caption without any pair.
    for (int row = 1; row <= last; ++row) {
        const QString label =
            grid.cell(row, state.UseDescriptions ? SummaryDescriptionColumn : SummaryCodeColumn).left(length);
        pairs.append(ChartDataPair{CleanText(label), CleanText(grid.cell(row, SummaryAmountColumn))});
    }
    return WriteChartDataFile(state.Caption, pairs);
}

void ShowCategoryChart(const CategorySummaryState& state, bool pie) {
    if (WriteCategoryChartData(state)) OpenChartWindow(pie ? ChartKind::Pie : ChartKind::Bar);
}

void CloseCategorySummary(CategorySummaryState& state) {
    state.Lines.clear();
    if (state.DocumentSide == 1)
        FreeBillRows();
    else
        FreeBookRows();
    // The list belongs to the document, not to this state. With the pointer cleared,
    // AddRowsToSummary returns at once instead of summing a freed document.
    state.Rows = nullptr;
    // Carries the length over to the next summary, which SetupCategorySummary starts with it.
    ChartLabelLength = state.LabelLength;
}

void SetCategorySummaryWindow(CategorySummaryWindowFn window) { SummaryWindow = std::move(window); }

void ShowCategorySummary(int documentSide, bool tableMode, PriceListSlot slot, int printFlag) {
    CategorySummaryState state;
    SetupCategorySummary(state, documentSide, tableMode, slot, printFlag);
    // The former setting is put back once the window returns, so formulas are accepted just while
    // this window is open.
    const bool formulas = FormulasInNumbers;
    FormulasInNumbers = true;
    // Runs before the caption is chosen: an empty table with named work bodies already has lines
    // by then and offers "Aggiorna", while "Inizializza" remains for a summary still without
    // lines.
    if (tableMode && state.Lines.empty()) InitWorkBodyLines(state);
    state.InitCaption = state.Lines.empty() ? QStringLiteral("Inizializza") : QStringLiteral("Aggiorna");
    state.InitHint = state.InitCaption + QStringLiteral(" la tabella dei Corpi d\u2019opera");
    if (SummaryWindow) SummaryWindow(state);
    FormulasInNumbers = formulas;
    CloseCategorySummary(state);
}

}  // namespace quib
