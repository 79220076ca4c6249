/*
 * Works directly on the TextGrid its caller passes, setting column widths, moving the current
 * cell, swapping rows and rewriting cells. Row 0 is taken as the heading, so sorting, quick
 * editing and the search for the last used row begin at row 1. The quick edit needs a window
 * installed beforehand; the window leaves its answer in shared globals, which are read only after
 * it confirms. The rest converts ticks to flag strings and back, extends a list of remembered
 * texts and words the message about unreadable cells.
 */
#include "core/grid_utils.h"

#include "core/busy_cursor.h"
#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/quick_edit.h"
#include "core/text.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace quib {

namespace {

QuickEditDialogFn g_quickEditDialog;

int DefaultTextWidth(const QString& text) {
    // Without a window system there are no fonts: a fixed width per character.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 7 * static_cast<int>(text.size());
    // Built once, on the first call that gets past the check above: QFontMetrics needs a running
    // QGuiApplication.
    static const QFontMetrics metrics{QFont()};
    return metrics.horizontalAdvance(text);
}

}  // namespace

void AutoSizeGridColumns(TextGrid& grid, int firstColumn, int lastColumn, int firstRow, int lastRow,
                         int maxChars, const TextWidthFn& width) {
    const int columns = grid.columnCount();
    const int rows = grid.rowCount();
    if (columns == 0) return;
    // The last bound is settled before the first, which is compared with it. With no rows lastRow
    // becomes -1, nothing is measured and each column gets 1 + 9 = 10 pixels.
    if (lastColumn < 0 || lastColumn >= columns) lastColumn = columns - 1;
    if (firstColumn < 0 || firstColumn > lastColumn) firstColumn = 0;
    if (lastRow < 0 || lastRow >= rows) lastRow = rows - 1;
    if (firstRow < 0 || firstRow > lastRow) firstRow = 0;
    if (lastRow - firstRow > 300) lastRow = firstRow + 300;
    const TextWidthFn& measure = width ? width : TextWidthFn(DefaultTextWidth);

    int sum = 0;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        int widest = 1;
        for (int r = firstRow; r <= lastRow; ++r) {
            QString text = grid.cell(r, c);
            if (maxChars > 1) text.truncate(maxChars);
            widest = std::max(widest, measure(text));
        }
        grid.columnWidths[c] = widest + 9;
        sum += widest + 9;
    }
    // One pixel more is counted for each column. Widths 50 and 30 in a client width of 164 give
    // 164 / (80 + 2) = 2, so they become 100 and 60.
    const int count = lastColumn - firstColumn + 1;
    if (sum + count < grid.clientWidth) {
        const double factor = static_cast<double>(grid.clientWidth) / (sum + count);
        for (int c = firstColumn; c <= lastColumn; ++c)
            grid.columnWidths[c] = static_cast<int>(std::nearbyint(grid.columnWidths[c] * factor));
    }
}

bool FindInGrid(int minRow, int minColumn, int startRow, int startColumn, int& foundColumn, TextGrid& grid,
                const QString& text) {
    if (text.isEmpty()) return false;
    const QString wanted = UpperText(text);
    const int firstRow = std::max(startRow, minRow);
    const int firstColumn = std::max(startColumn, minColumn);
    for (int c = std::max(firstColumn, 0); c < grid.columnCount(); ++c) {
        // startRow holds for the first column alone; the columns after it are searched from
        // minRow.
        for (int r = std::max(c == firstColumn ? firstRow : minRow, 0); r < grid.rowCount(); ++r) {
            if (!UpperText(grid.cell(r, c)).contains(wanted)) continue;
            foundColumn = c;
            // A hit may lie in a fixed row or column, where the current cell is not put: with one
            // fixed row, a hit in row 0 selects row 1, while foundColumn keeps the true column.
            // The inner minimum keeps the lower bound from passing the upper one, which std::clamp
            // requires.
            const int lastRow = grid.rowCount() - 1;
            const int lastColumn = grid.columnCount() - 1;
            grid.setCurrent(std::clamp(r, std::min(grid.fixedRows, lastRow), lastRow),
                            std::clamp(c, std::min(grid.fixedColumns, lastColumn), lastColumn));
            return true;
        }
    }
    return false;
}

bool IsGridRowBlank(const TextGrid& grid, int row, int firstColumn, int lastColumn) {
    if (lastColumn < 0) lastColumn = grid.columnCount() - 1;
    if (lastColumn < firstColumn) lastColumn = firstColumn;
    // A range wholly outside the grid reads no cell and so counts as blank.
    for (int c = std::max(firstColumn, 0); c <= lastColumn && c < grid.columnCount(); ++c)
        if (NotBlank(grid.cell(row, c))) return false;
    return true;
}

int LastUsedGridRow(const TextGrid& grid, int firstColumn, int lastColumn) {
    for (int r = grid.rowCount() - 1; r > 0; --r)
        if (!IsGridRowBlank(grid, r, firstColumn, lastColumn)) return r;
    return 0;
}

bool SortGridColumn(TextGrid& grid, int column, bool ascending, int lastRow) {
    if (column < 0 || column >= grid.columnCount() || lastRow <= 0) return false;
    // Limited before the question about a long sort, so that it is asked for the rows really
    // there.
    lastRow = std::min(lastRow, grid.rowCount() - 1);
    if (lastRow <= 0) return false;
    if (CancelLongSort(lastRow)) return false;
    BusyCursor busy;
    // The keys are the code-page bytes of the upper-cased texts, kept beside the rows.
    std::vector<QByteArray> keys(static_cast<size_t>(lastRow) + 1);
    for (int r = 1; r <= lastRow; ++r) keys[r] = codepage::encode(UpperText(grid.cell(r, column)));
    // Each pass runs from the bottom up and carries the first key in order to the top. Rows above
    // the last exchange are settled, so the next pass stops there: A, B, D, C exchanges only rows
    // 4 and 3, top becomes 4 and the next pass finds nothing to do.
    int top = 1;
    for (;;) {
        int lastExchange = 0;
        for (int r = lastRow; r > top; --r) {
            const int cmp = keys[r].compare(keys[r - 1]);
            // The comparison is strict: equal keys never change places, which keeps their order
            // and lets the passes end.
            if (ascending ? cmp < 0 : cmp > 0) {
                grid.swapRows(r, r - 1);
                std::swap(keys[r], keys[r - 1]);
                lastExchange = r;
            }
        }
        if (lastExchange == 0) break;
        top = lastExchange;
    }
    return true;
}

void SetQuickEditDialog(QuickEditDialogFn dialog) { g_quickEditDialog = std::move(dialog); }

bool QuickEditGridColumn(TextGrid& grid, int roundingCode, int lastRow, const QSet<int>& textColumns) {
    const int column = grid.currentColumn;
    if (!g_quickEditDialog || column < 0 || column >= grid.columnCount()) return false;
    // A column index above 255 is edited as numbers even when textColumns holds it.
    const bool textColumn = column <= 255 && textColumns.contains(column);
    if (!g_quickEditDialog(grid.cell(0, column), grid.cell(grid.currentRow, column),
                           textColumn ? QuickEditTextColumn : QuickEditNumericColumn, lastRow))
        return false;
    const QuickEditRequest request = CurrentQuickEditRequest();
    int first = 0;
    int last = -1;
    QuickEditRowRange(request, std::min(lastRow, grid.rowCount() - 1), first, last);
    // Values that cannot be read change no cell, yet the result is true because the window was
    // confirmed.
    if (request.kind == QuickEditChangeValue && !QuickEditValuesReadable(request, textColumn, roundingCode)) {
        ErrorBox(QStringLiteral("Valori da..a errati"));
        return true;
    }
    bool badNumber = false;
    // The heading is skipped, but r - first still counts from the start of the range: if first is
    // 0, row 1 is step 1.
    for (int r = std::max(first, 1); r <= last; ++r)
        grid.setCell(r, column,
                     ApplyQuickEditToCell(request, grid.cell(r, column), textColumn, roundingCode, r - first,
                                          badNumber));
    ReportBadNumber(badNumber, QString::fromLatin1(QuickEditPlace));
    return true;
}

QString CheckListToFlags(const QList<bool>& ticks) {
    QString flags;
    for (bool t : ticks) flags += t ? QLatin1Char('S') : QLatin1Char('N');
    return flags;
}

QList<bool> FlagsToCheckList(const QString& flags, int count) {
    QList<bool> ticks;
    for (int i = 0; i < count; ++i) ticks << IsFlagSet(flags, i);
    return ticks;
}

bool RememberComboText(QStringList& items, const QString& text) {
    // The comparison is exact, so texts that differ only in case are both kept.
    if (IsBlank(text) || items.contains(text)) return false;
    items << text;
    return true;
}

QString BadCellsMessage(const QList<BadCellNote>& cells, const QString& outcome) {
    // Enough lines to mend a few cells at a time; a message box taller than the screen helps
    // nobody.
    constexpr qsizetype shownCells = 10;
    constexpr int shownChars = 40;
    QStringList lines;
    for (qsizetype i = 0; i < cells.size() && i < shownCells; ++i) {
        const BadCellNote& cell = cells.at(i);
        // The texts go in through a single arg call: chained calls would take a "%1" typed in a
        // cell for a placeholder.
        lines << QStringLiteral("Riga %1, %2: \"%3\" %4")
                     .arg(QString::number(cell.row), cell.heading, Abbreviate(cell.text, shownChars),
                          cell.reason);
    }
    // With 13 bad cells, ten lines are followed by "... e altre 3 celle errate".
    if (cells.size() > shownCells)
        lines << QStringLiteral("... e altre %1 celle errate").arg(cells.size() - shownCells);
    if (outcome.isEmpty()) return lines.join(QLatin1Char('\n'));
    if (cells.size() == 1) return lines.constFirst() + QStringLiteral(": ") + outcome;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + outcome.left(1).toUpper() + outcome.mid(1);
}

}  // namespace quib
