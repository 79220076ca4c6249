/*
 * Shows the selected articles of a slot as a grid and writes the changed price, labour and safety
 * figures back to the article and index files. FillArticleTable makes the rows and remembers, for
 * each one, its place in ArticleList and the texts first shown; the cell functions note and tidy
 * what is typed; SaveArticleTable compares, checks every changed figure and then rewrites one
 * article at a time. Grid row r belongs to entry r - 1 of rowNodes, filledTexts and typedCells.
 * Those places are positions in the list, so its order must not change between filling and saving.
 */
#include "pricelists/table_edit.h"

#include "core/dialogs.h"
#include "core/grid_utils.h"
#include "core/price_list_values.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <utility>

namespace quib {

int TableEditDescriptionChars = 100;

namespace {

// The text of a percentage or a price as the table shows it: zero blank.
QString PercentText(double value) { return FormatNumber(Settings.RoundPercentages, true, value); }

// Names an article in messages: its code, or the first 40 characters of the index text when the
// code is blank.
QString ArticleName(const ArticleNode& node) {
    const QString alpha = QString(node.AlphaCode).trimmed();
    if (!alpha.isEmpty()) return alpha;
    return QString(node.IndexText).left(40).trimmed();
}

}  // namespace

void SetArticleTableHeadings(TextGrid& grid) {
    if (grid.columnCount() != TableEditColumnCount || grid.rowCount() < 1)
        grid.resize(std::max(grid.rowCount(), 1), TableEditColumnCount);
    // The order is that of the columns, and the write array in SaveArticleTable follows it too.
    static const char* const kHeadings[TableEditColumnCount] = {"Descrizione", "Codice Artc.", "Prezzo 1",
                                                                  "% Manodopera", "% Sicurezza"};
    for (int c = 0; c < TableEditColumnCount; ++c) grid.setCell(0, c, QString::fromUtf8(kHeadings[c]));
    grid.fixedRows = 1;
}

bool FillArticleTable(ArticleTable& table, PriceListSlot slot, int maxChars, const TextWidthFn& width) {
    table.slot = slot;
    // The three vectors are emptied together with the grid, since their entries are matched to its
    // rows by position.
    table.rowNodes.clear();
    table.filledTexts.clear();
    table.typedCells.clear();
    table.grid.resize(1, TableEditColumnCount);
    SetArticleTableHeadings(table.grid);
    // Stays true for an empty list or a slot out of range: there was no file to open.
    bool opened = true;
    if (slot >= 0 && slot < PriceListSlotCount && !ArticleList[slot].empty()) {
        if (OpenArticleFile(slot, RecordFileAccess::Read)) {
            const ArticleSlotList& list = ArticleList[slot];
            const std::int32_t records = ArticleFileSize();
            for (int n = 0; n < int(list.size()); ++n) {
                const ArticleNode& node = list[std::size_t(n)];
                // An article number at or past the record count has no record in the file to read.
                if (!node.Selected || node.ArticleNo >= records) continue;
                // A record that does not read gives no row: its values could not be shown,
                // and writing the row back would put blanks over it.
                if (!ReadArticleRecord(node.ArticleNo)) continue;
                // The count before growing is the index of the new row, because row 0 holds the
                // headings.
                const int row = table.grid.rowCount();
                table.grid.setRowCount(row + 1);
                table.grid.setCell(row, TableDescriptionColumn,
                                   Abbreviate(SentenceCase(QString(node.IndexText)), maxChars));
                table.grid.setCell(row, TableAlphaCodeColumn, QString(node.AlphaCode));
                // ReadArticleRecord has left the record in the shared ArticleData, so the figures
                // must be taken before the next one is read.
                table.grid.setCell(row, TablePriceColumn, FormatNumber(PriceColumnRounding[0], true, ArticleData.Prices[0]));
                table.grid.setCell(row, TableLabourColumn, PercentText(ArticleData.LabourPercent));
                table.grid.setCell(row, TableSafetyColumn, PercentText(ArticleData.SafetyPercent));
                // The three vectors grow here, once the row exists, so skipped articles leave no
                // gap between rows and entries.
                table.rowNodes.push_back(n);
                // Taken back from the grid, so a later comparison sets the grid's own text against
                // itself.
                table.filledTexts.push_back({table.grid.cell(row, TablePriceColumn),
                                             table.grid.cell(row, TableLabourColumn),
                                             table.grid.cell(row, TableSafetyColumn)});
                table.typedCells.push_back({});
            }
            CloseArticleFile();
        } else {
            opened = false;
        }
    }
    // The blank row has no entry in rowNodes, so saving does not touch it.
    if (table.grid.rowCount() < 2) table.grid.setRowCount(2);  // one blank row to show
    AutoSizeGridColumns(table.grid, 0, -1, 0, -1, 70, width);
    table.grid.setCurrent(1, std::min(TableEditColumnCount - 1, 2));
    return opened;
}

// The columns to the left of the first ticked one are fixed. An unticked column further right
// stays outside them, as labour does between price and safety, but SaveArticleTable leaves it
// unwritten.
int TableEditFixedColumns(const TableEditBoxes& boxes) {
    if (boxes.prices) return 2;
    if (boxes.labour) return 3;
    return 4;
}

bool TableEditCanSave(const TableEditBoxes& boxes) { return boxes.prices || boxes.labour || boxes.safety; }

int TableEditColumnRounding(int column) {
    if (column == TablePriceColumn) return PriceColumnRounding[0];
    if (column == TableLabourColumn || column == TableSafetyColumn) return Settings.RoundPercentages;
    // Marks a column without figures; ConfirmArticleTableCell does nothing for a negative code.
    return -1;
}

void MarkArticleTableCellTyped(ArticleTable& table, int row, int column) {
    const auto i = std::size_t(row - 1);
    if (row < 1 || i >= table.typedCells.size() || column < TablePriceColumn || column >= TableEditColumnCount) return;
    // The flag makes a cell count as changed even when its text is the one first shown. If 10.126
    // is shown as 10.13, typing 10.13 again stores 10.13, while an untouched cell keeps 10.126.
    table.typedCells[i][std::size_t(column - TablePriceColumn)] = true;
}

void ConfirmArticleTableCell(TextGrid& grid, int row, int column) {
    const int code = TableEditColumnRounding(column);
    if (row < 1 || row >= grid.rowCount() || code < 0) return;
    // A lone "+" repeats the figure above. Row 1 is left out because the row above it holds the
    // headings.
    if (grid.cell(row, column) == QLatin1String("+") && row > 1) grid.setCell(row, column, grid.cell(row - 1, column));
    // A price the program cannot hold to the cent stays as typed, for mending, as in the
    // article editor.
    double price = 0;
    if (column == TablePriceColumn && ParseNumber(grid.cell(row, column).trimmed(), code, price) &&
        !FigureHeldToTheCent(price)) {
        ErrorBox(PriceBeyondMessage(0));
        // Leaves before the normalizing below, which would rewrite the typed text.
        return;
    }
    grid.setCell(row, column, NormalizeNumberText(grid.cell(row, column), code, true));
}

void NextArticleTableCell(const TableEditBoxes& boxes, int rowCount, int& row, int& column) {
    // Filled from left to right; the search below depends on that order to find the nearest ticked
    // column. With prices and safety ticked, the price cell leads to safety in the same row, and
    // safety to the price of the next row.
    std::vector<int> ticked;
    if (boxes.prices) ticked.push_back(TablePriceColumn);
    if (boxes.labour) ticked.push_back(TableLabourColumn);
    if (boxes.safety) ticked.push_back(TableSafetyColumn);
    // At least 1, so the cursor cannot land on the headings.
    const int lastRow = std::max(1, rowCount - 1);
    auto down = [&] { row = std::min(row + 1, lastRow); };
    // With one column ticked, or none, the move is straight down and the column stays as it is.
    if (ticked.size() <= 1) {
        down();
        return;
    }
    for (int c : ticked) {
        if (c > column) {
            column = c;
            return;
        }
    }
    if (row >= lastRow) return;  // the last ticked cell of the last row: stay
    down();
    column = ticked.front();
}

TableSaveResult SaveArticleTable(ArticleTable& table, const TableEditBoxes& boxes,
                                 const std::function<void(int)>& progress) {
    const PriceListSlot slot = table.slot;
    if (slot < 0 || slot >= PriceListSlotCount) return TableSaveResult::FilesFailed;
    TextGrid& grid = table.grid;
    const std::array<bool, TableEditColumnCount> write = {false, false, boxes.prices, boxes.labour, boxes.safety};

    // Every cell is read before anything is written: a typing slip found half-way would leave
    // the list half-changed. A cell as it was filled is not read: its article keeps its value
    // (the table shows it rounded, and may show a figure the editor would now refuse).
    const int rows = std::min<int>(int(table.rowNodes.size()), grid.rowCount() - 1);
    // Both vectors start out as zeros and false; a value counts only where changed is true.
    std::vector<std::array<double, TableEditColumnCount>> values(std::size_t(std::max(rows, 0)));
    std::vector<std::array<bool, TableEditColumnCount>> changed(std::size_t(std::max(rows, 0)));
    // A cell is untouched when it was not marked as typed and still has its first text. A row
    // without a remembered text counts as changed.
    const auto asFilled = [&table, &grid](int r, int c) {
        const auto i = std::size_t(r - 1);
        const auto k = std::size_t(c - TablePriceColumn);
        return i < table.filledTexts.size() && !(i < table.typedCells.size() && table.typedCells[i][k]) &&
               grid.cell(r, c) == table.filledTexts[i][k];
    };
    for (int r = 1; r <= rows; ++r) {
        for (int c = TablePriceColumn; c < TableEditColumnCount; ++c) {
            if (!write[std::size_t(c)] || asFilled(r, c)) continue;
            changed[std::size_t(r - 1)][std::size_t(c)] = true;
            // The limit for the shares is tested as "not within", so a value that is not a number
            // fails as well.
            double v = 0;
            // A share is kept in a single.
            if (!ParseNumber(grid.cell(r, c).trimmed(), TableEditColumnRounding(c), v) ||
                (c != TablePriceColumn && !(std::fabs(v) <= double(FLT_MAX)))) {
                // Puts the cursor on the cell to mend; the files are not yet open, so nothing has
                // to be undone.
                grid.setCurrent(r, c);
                ErrorBox(QStringLiteral("dati numerici errati"));
                return TableSaveResult::BadNumber;
            }
            // Past the largest figure the article editor could not save the article again.
            if (c == TablePriceColumn && !FigureHeldToTheCent(v)) {
                grid.setCurrent(r, c);
                ErrorBox(PriceBeyondMessage(0));
                return TableSaveResult::BadNumber;
            }
            values[std::size_t(r - 1)][std::size_t(c)] = v;
        }
    }

    if (!OpenArticleFile(slot)) return TableSaveResult::FilesFailed;
    if (!OpenIndexFile(slot)) {
        // The article file is already open at this point and must not stay so.
        CloseArticleFile();
        return TableSaveResult::FilesFailed;
    }
    ArticleSlotList& list = ArticleList[slot];
    const std::int32_t records = ArticleFileSize();
    const std::int32_t entries = IndexFileSize();
    TableSaveResult result = TableSaveResult::Saved;
    // shown is the last percentage reported; saved counts the articles written and goes into the
    // message when the run stops.
    int shown = 0;
    int saved = 0;
    const auto step = [&](int r) {
        const int percent = int(std::lround(double(r) / double(rows) * 100.0));
        // Reports after a rise of more than 3 points: from 0 the first report comes at 4, the next
        // at 8 or later. rows cannot be 0 here, as the loop would not have run.
        if (percent > shown + 3) {
            shown = percent;
            if (progress) progress(percent);
        }
    };
    for (int r = 1; r <= rows; ++r) {
        const auto& cells = changed[std::size_t(r - 1)];
        // A row without changes costs no reading or writing and just moves the progress on.
        if (std::find(cells.begin(), cells.end(), true) == cells.end()) {
            step(r);
            continue;
        }
        const int n = table.rowNodes[std::size_t(r - 1)];
        if (n < 0 || n >= int(list.size())) continue;
        const ArticleNode& current = std::as_const(list)[std::size_t(n)];
        // A record or entry outside its file would be appended by the writers, not rewritten.
        if (!IsLiveArticleNo(current.ArticleNo) || current.ArticleNo >= records || current.IndexNo < 1 ||
            current.IndexNo >= entries)
            continue;
        std::int32_t articleNo = current.ArticleNo;
        std::int32_t indexNo = current.IndexNo;
        // The record is read afresh into ArticleData, so the fields the table does not show go
        // back to the file as they were.
        if (!ReadArticleRecord(articleNo)) {
            ErrorBox(QStringLiteral("Impossibile leggere l'articolo ") + ArticleName(current) +
                     QStringLiteral(": salvataggio interrotto"));
            result = TableSaveResult::WriteFailed;
            // Rows saved before this one stay saved.
            break;
        }
        const auto& v = values[std::size_t(r - 1)];
        // The node in memory takes the change once both files hold it.
        ArticleNode node = current;
        if (cells[TablePriceColumn]) {
            // The price is set in both places, because the index entry is encoded from the node
            // and the article record from ArticleData. The two shares below go into the article
            // record alone.
            ArticleData.Prices[0] = v[TablePriceColumn];
            node.Prices[0] = v[TablePriceColumn];
        }
        if (cells[TableLabourColumn]) ArticleData.LabourPercent = float(v[TableLabourColumn]);
        if (cells[TableSafetyColumn]) ArticleData.SafetyPercent = float(v[TableSafetyColumn]);
        char record[ArticleRecordSize];
        char entry[IndexRecordSize];
        EncodeArticleRecord(ArticleData, record);
        EncodeIndexRecord(node, entry);
        // Record and entry go out together as a run of one article, so a failure concerns this row
        // and not the ones before it.
        const ArticleRunWrite written = WriteArticleRun(articleNo, indexNo, record, entry, 1);
        if (written.failed) {
            ErrorBox(ArticleRunStoppedText(QStringLiteral("Salvataggio interrotto"), ArticleName(current), saved,
                                           QStringLiteral("salvat"), written.notPutBack));
            result = TableSaveResult::WriteFailed;
            break;
        }
        // Copies just the ArticleSummary part of the node; whatever else the list's node holds
        // stays as it is.
        static_cast<ArticleSummary&>(list[std::size_t(n)]) = node;
        // What the article now holds is what a later save compares with.
        if (std::size_t(r - 1) < table.filledTexts.size())
            for (int c = TablePriceColumn; c < TableEditColumnCount; ++c)
                if (cells[std::size_t(c)]) {
                    // Together with the cleared flag this makes the cell count as untouched, so a
                    // second save does not write the article again for it.
                    table.filledTexts[std::size_t(r - 1)][std::size_t(c - TablePriceColumn)] = grid.cell(r, c);
                    if (std::size_t(r - 1) < table.typedCells.size())
                        table.typedCells[std::size_t(r - 1)][std::size_t(c - TablePriceColumn)] = false;
                }
        ++saved;
        step(r);
    }
    // Reached after a stopped run as well, so both files are closed on every way out of the loop.
    CloseIndexFile();
    CloseArticleFile();
    return result;
}

}  // namespace quib
