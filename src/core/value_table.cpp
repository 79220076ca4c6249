/*
 * Loads, saves and searches value tables and carries out a pick from one. In the grid, row 0 holds
 * the headings and each later row a value in column 0 with its comment in column 1; in the file
 * such a row takes two lines. PickFromValueTable finds the file, hands a request to the installed
 * picker, writes an edited grid back and turns the reply into the result text. The picker is a
 * stored function, so nothing here depends on a window.
 */
#include "core/value_table.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/text.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <set>

namespace quib {

bool TablePickChanged = false;

namespace {
// Empty until SetValueTablePicker is called; until then PickFromValueTable just gives back the
// initial text.
ValueTablePickerFn g_picker;

// The user's edits or the new table would otherwise be lost without a word.
bool ReportUnwritable(bool written, const QString& file) {
    if (!written) ErrorBox(QStringLiteral("Impossibile scrivere il file ") + file);
    return written;
}
}

QString ValueTablePath(const QString& tableName) {
    const QString name = TrimBlanks(tableName);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return QString();
    const QString file = ChangeExt(name, QStringLiteral("tab"));
    if (LastSeparatorIndex(file) >= 0) return file;
    return DataFilePath(file);
}

int LoadValueTable(TextGrid& grid, const QString& file, bool upperCase, const TextWidthFn& width) {
    if (grid.columnCount() < 2) grid.setColumnCount(2);
    // The grid is grown but not shrunk. Rows left by a longer table are emptied by the clearRange
    // below, so they cannot show under the new one.
    if (grid.rowCount() < ValueTableMinRows) grid.setRowCount(ValueTableMinRows);
    grid.setCell(0, 0, QStringLiteral("Valore"));
    grid.setCell(0, 1, QStringLiteral("Commento"));
    grid.clearRange(1, grid.rowCount() - 1);
    QStringList lines;
    int pairs = 0;
    // A table may come from another program in UTF-8: it is read as the text import reads.
    TextDecoding decoding;
    if (QFile::exists(file) && ReadForeignLineFile(file, lines, &decoding)) {
        if (decoding.mixed())
            WarningBox(QStringLiteral("Il file ") + file +
                       QStringLiteral(" non è tutto in UTF-8: letto come Windows-1252, le righe in UTF-8 hanno "
                                      "le lettere accentate errate") +
                       QStringLiteral(" (") + Utf8LinesText(decoding) + QLatin1Char(')'));
        // Rounded up so that an odd last line still counts: 5 lines give 3 pairs, the third with
        // an empty comment.
        pairs = static_cast<int>((lines.size() + 1) / 2);
        // 270 pairs need 270 + 1 + 30 = 301 rows and just fit the minimum; 271 pairs make the grid
        // grow to 302.
        if (grid.rowCount() < pairs + 1 + ValueTableSpareRows)
            grid.setRowCount(pairs + 1 + ValueTableSpareRows);
        for (int i = 0; i < pairs; ++i) {
            const QString value = lines.at(2 * i);
            grid.setCell(i + 1, 0, upperCase ? TrimUpper(value) : value);
            grid.setCell(i + 1, 1, 2 * i + 1 < lines.size() ? lines.at(2 * i + 1) : QString());
        }
    }
    AutoSizeGridColumns(grid, -1, -1, -1, -1, 70, width);
    return pairs;
}

bool SaveValueTable(const TextGrid& grid, const QString& file) {
    QStringList lines;
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString value = CleanText(grid.cell(r, 0));
        const QString comment = CleanText(grid.cell(r, 1));
        // A row is dropped only when both cells are blank. A lone comment still writes two lines,
        // since LoadValueTable tells values from comments by their position alone. Blank rows
        // between pairs are gone after a reload.
        if (IsBlank(value) && IsBlank(comment)) continue;
        lines << value << comment;
    }
    return WriteLineFile(file, lines);
}

bool SaveColumnAsValueTable(const TextGrid& grid, const QString& name, int column) {
    // Stays 0 for an empty column; the loop below then adds nothing and an empty list is written.
    int last = 0;
    for (int r = grid.rowCount() - 1; r > 0; --r)
        if (!grid.cell(r, column).isEmpty()) {
            last = r;
            break;
        }
    // Walking up, a text is written at its last occurrence only.
    std::set<QString> seen;
    QStringList reversed;
    for (int r = last; r >= 1; --r) {
        const QString text = grid.cell(r, column);
        if (IsBlank(text) || !seen.insert(text).second) continue;
        // The comment goes in before its value because the whole list is reversed afterwards. A
        // column A, B, A collects "", A, "", B and ends as B, "", A, "", which is value before
        // comment again.
        reversed << QString() << CleanText(text);
    }
    std::reverse(reversed.begin(), reversed.end());
    const QString file = ChangeExt(name, QStringLiteral("tab"));
    return ReportUnwritable(WriteLineFile(file, reversed), file);
}

// Both sides are upper-cased, so case does not matter. Row 0 is searched too when startRow is 0 or
// less, and there the heading itself can match; start at 1 for data only, or one past the last hit
// to continue.
int SearchValueTable(const TextGrid& grid, const QString& text, int column, int startRow) {
    const QString wanted = UpperText(text);
    for (int r = std::max(startRow, 0); r < grid.rowCount(); ++r)
        if (UpperText(grid.cell(r, column)).contains(wanted)) return r;
    return -1;
}

// For 10 pairs on a screen 768 high, the height is 19 * 12 + 74 = 302 and the top (768 - 302 - 30)
// / 2 = 218. With 100 pairs the sum is 1808, so 90% of the screen, 691, limits it.
ValueTableWindowSize ValueTableWindowHeight(int pairs, int screenHeight) {
    ValueTableWindowSize s;
    s.rowHeight = pairs < 31 ? 18 : 16;
    const int wanted =
        std::min((s.rowHeight + 1) * (pairs + 2) + 74, static_cast<int>(std::nearbyint(screenHeight * 0.9)));
    // The low limit wins when the range is empty, a case std::clamp does not allow: on a screen
    // 240 high the upper limit is 210, and the height is still 223.
    const auto clampLow = [](int v, int lo, int hi) { return (v <= lo || hi <= lo) ? lo : std::min(v, hi); };
    s.height = clampLow(wanted, 223, screenHeight - 30);
    s.top = clampLow((screenHeight - wanted - 30) / 2, 1, 3000);
    return s;
}

void SetValueTablePicker(ValueTablePickerFn picker) { g_picker = std::move(picker); }

void PickFromValueTable(const QString& title, const QString& tableName, const QString& initial, bool showOk,
                        bool show, int importMode, QString& result) {
    // Set before the first return, so each path that picks nothing leaves the caller with the
    // initial text.
    result = initial;
    TablePickChanged = false;
    const QString file = ValueTablePath(tableName);
    if (file.isEmpty() || !show || !g_picker) return;
    ValueTablePickRequest request;
    request.caption = QStringLiteral("Tabella ") + title;
    request.file = file;
    request.showOk = showOk;
    request.importMode = importMode;
    const ValueTablePickReply reply = g_picker(request);
    if (!reply.picked) return;
    // Written before the blank-row test, so edits are kept even when the chosen row is blank. A
    // failed write is reported but does not cancel the pick.
    if (reply.changed) ReportUnwritable(SaveValueTable(reply.grid, file), file);
    // "OK" on a blank row (an empty table, say) chose nothing: the text stays as it was.
    if (IsBlank(reply.value) && IsBlank(reply.comment)) return;
    result = (IsBlank(reply.value) || reply.useComment) ? reply.comment : reply.value;
    TablePickChanged = true;
}

}  // namespace quib
