/*
 * Carries editor rows through a shared text file as records of a fixed number of lines, with a
 * column map translating between a grid and the record order. Copying builds records from cells
 * and replaces the file whole, with the old content put in front when appending. Pasting reads all
 * records first, then asks its questions, then grows the grid, and only then writes cells, so a
 * refusal leaves the grid unchanged.
 */
#include "estimating/row_clipboard.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/text.h"
#include "estimating/row_grid_editing.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace quib {

namespace {

constexpr int ReadAttempts = 4;
// Another program (or the other editor of a second run) may hold the file for a moment.
constexpr int ReadRetryPauseMs = 50;

}  // namespace

RowClipboardColumns BillClipboardColumns(bool alphaFirst) {
    RowClipboardColumns c;
    // Lines not assigned below stay at -1, which means no column. They are the six that
    // IsBookOnlyClipboardLine names, so the two must be kept in step.
    c.fill(-1);
    // Only the grid columns of the two codes change places, not their record lines, so rows copied
    // with one code shown first paste correctly with the other first.
    c[ClipCode] = alphaFirst ? 19 : 2;
    c[ClipComment] = 3;
    c[ClipNumber] = 4;
    c[ClipLength] = 5;
    c[ClipWidth] = 6;
    c[ClipHeight] = 7;
    c[ClipQuantity] = 8;
    c[ClipPrice] = 9;
    c[ClipAmount] = 10;
    c[ClipLabourPercent] = 11;
    c[ClipWorkBody] = 12;
    c[ClipCategory] = 13;
    c[ClipSubCategory] = 14;
    c[ClipLumpSum] = 15;
    c[ClipSafetyPercent] = 16;
    c[ClipLabourAmount] = 17;
    c[ClipSafetyAmount] = 18;
    c[ClipAlphaCode] = alphaFirst ? 2 : 19;
    return c;
}

bool IsBookOnlyClipboardLine(int line) {
    switch (line) {
    case ClipMeasureDate:
    case ClipRegisterDate:
    case ClipFigure:
    case ClipBookNumber:
    case ClipBookPage:
    case ClipRegisterPage: return true;
    default: return false;
    }
}

QString GetRowClipboardPath() { return DataFilePath(QString::fromLatin1(RowClipboardFileName)); }

RowClipboardRecord GridRowToClipboardRecord(const TextGrid& grid, int row,
                                            const RowClipboardColumns& columns) {
    RowClipboardRecord record;
    for (int line = 0; line < RowClipboardLineCount; ++line)
        if (columns[line] >= 0) record[line] = CleanText(grid.cell(row, columns[line]));
    return record;
}

QStringList RowClipboardRecordLines(const QList<RowClipboardRecord>& records) {
    // Nothing in the file separates records, so each must give all its lines, empty ones included;
    // one line too few would shift every record after it.
    QStringList lines;
    lines.reserve(records.size() * RowClipboardLineCount);
    for (const RowClipboardRecord& record : records)
        for (const QString& line : record) lines << CleanText(line);
    return lines;
}

bool WriteRowClipboard(const QList<RowClipboardRecord>& records, bool replace) {
    return WriteClipboardLines(GetRowClipboardPath(), RowClipboardRecordLines(records), !replace);
}

bool WriteClipboardLines(const QString& path, const QStringList& lines, bool append) {
    QByteArray bytes;
    if (append) {
        QFile old(path);
        if (old.exists()) {
            // An existing file that cannot be read ends the append, since going on would replace
            // the earlier records with the new ones alone.
            if (!old.open(QIODevice::ReadOnly)) {
                ErrorBox(QStringLiteral("Scrittura su appunti"));
                return false;
            }
            bytes = old.readAll();
            // A file whose last line lacks its end would glue the next record to it.
            if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += "\r\n";
        }
    }
    bytes += JoinLines(lines);
    if (!WriteFileAtomically(path, bytes)) {
        ErrorBox(QStringLiteral("Scrittura su appunti"));
        return false;
    }
    return true;
}

bool CopyGridRowsToClipboard(const TextGrid& grid, int first, int last, const RowClipboardColumns& columns,
                             bool replace) {
    // Row 0 is the title row, so a lower bound under 1 means there is no range; the clipboard is
    // left as it was.
    if (first < 1) return true;
    last = std::min(last, grid.rowCount() - 1);
    QList<RowClipboardRecord> records;
    for (int row = first; row <= last; ++row) records << GridRowToClipboardRecord(grid, row, columns);
    return WriteRowClipboard(records, replace);
}

bool ReadRowClipboard(QList<RowClipboardRecord>& records) {
    records.clear();
    const QString path = GetRowClipboardPath();
    QStringList lines;
    bool read = false;
    // At most three pauses, 150 ms in all. A missing file fails the first attempt and ends the
    // loop on the second without a pause.
    for (int attempt = 0; attempt < ReadAttempts && !read; ++attempt) {
        if (attempt > 0) {
            if (!QFileInfo::exists(path)) break;  // nothing to wait for
            QThread::msleep(ReadRetryPauseMs);
        }
        read = QFileInfo(path).isFile() && ReadLineFile(path, lines);
    }
    if (!read) {
        ErrorBox(QStringLiteral("Lettura da appunti"));
        return false;
    }
    // The last record may be short: 50 lines give records of 24, 24 and 2 lines, and the other 22
    // lines of the third stay empty.
    for (qsizetype at = 0; at < lines.size(); at += RowClipboardLineCount) {
        RowClipboardRecord record;
        const qsizetype n = std::min<qsizetype>(RowClipboardLineCount, lines.size() - at);
        for (qsizetype k = 0; k < n; ++k) record[std::size_t(k)] = lines.at(at + k);
        records << record;
    }
    return true;
}

QList<int> PasteConfirmColumns(const RowGridLayout& layout) {
    QList<int> columns = {FirstRowDataColumn, layout.commentColumn, layout.quantityColumn};
    if (layout.firstFactorColumn >= 0)
        for (int i = 0; i < GridFactorCount; ++i) columns << layout.firstFactorColumn + i;
    // A layout marks a column it lacks with -1, which must not be looked up as a cell.
    columns.removeAll(-1);
    return columns;
}

// Runs are formed from the shown numbers, not the grid rows. Numbers 5, 6, 7, 9, 10 give the parts
// "5-7", "9" and "10", joined as "5-7, 9 e 10"; a run of two stays as two numbers.
QString PasteOverwriteQuestion(int at, const QList<int>& filledRows, const std::function<int(int row)>& shownNumber) {
    if (filledRows == QList<int>{at}) return QStringLiteral("Confermi riscrittura riga");
    QList<int> numbers;
    numbers.reserve(filledRows.size());
    for (int row : filledRows) numbers << (shownNumber ? shownNumber(row) : row);
    // Runs of three or more rows as "5-7", so that a long paste still fits in the box.
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers.at(j + 1) == numbers.at(j) + 1) ++j;
        if (j - i >= 2) {
            parts << QString::number(numbers.at(i)) + QLatin1Char('-') + QString::number(numbers.at(j));
        } else {
            for (qsizetype k = i; k <= j; ++k) parts << QString::number(numbers.at(k));
        }
        i = j + 1;
    }
    const bool one = numbers.size() == 1;
    // Needs at least one part, hence the rule that filledRows is not empty.
    QString list = parts.constLast();
    if (parts.size() > 1)
        list = parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + list;
    return (one ? QStringLiteral("Confermi riscrittura riga ")
                : QStringLiteral("Confermi riscrittura righe ")) +
           list;
}

int PasteRowClipboard(TextGrid& grid, int at, const RowPasteOptions& options) {
    // The paste must start on an existing row below the title rows; only its end may lie beyond
    // the grid.
    if (at < std::max(grid.fixedRows, 1) || at >= grid.rowCount()) return -1;
    QList<RowClipboardRecord> records;
    if (!ReadRowClipboard(records)) return -1;
    const int count = int(records.size());
    // Every row the records land on, asked about at once: nothing is written over unasked.
    QList<int> filled;
    // Rows past the end of the grid do not exist yet, so there is nothing in them to ask about.
    for (int row = at; row < at + count && row < grid.rowCount(); ++row)
        if (std::any_of(options.confirmColumns.begin(), options.confirmColumns.end(),
                        [&](int column) { return NotBlank(grid.cell(row, column)); }))
            filled << row;
    const auto shownNumber = [&](int row) {
        // A row whose "N." cell holds no number is named by its place.
        const int number = TextToIntOrZero(grid.cell(row, options.numberColumn));
        return number > 0 ? number : row;
    };
    if (!filled.isEmpty() &&
        !AskYesNo(PasteOverwriteQuestion(at, filled,
                                         options.numberColumn >= 0 ? std::function<int(int)>(shownNumber)
                                                                   : std::function<int(int)>())))
        return -1;
    // All rows are confirmed before the first is written, so a refusal on the last one still
    // leaves the earlier ones untouched.
    if (options.confirmRow)
        for (int row = at; row < at + count && row < grid.rowCount(); ++row)
            if (!options.confirmRow(row)) return -1;
    // The grid takes every record, as a copied group of rows does.
    if (at + count > grid.rowCount()) {
        // The value passed is a row count, not an index: three records at row 5 fill rows 5 to 7
        // and need 8 rows. The size is checked again afterwards, so a missing callback, or one
        // that adds too few rows, is made up with blank rows.
        if (options.grow) options.grow(at + count);
        if (at + count > grid.rowCount()) grid.setRowCount(at + count);
    }

    int pasted = 0;
    for (const RowClipboardRecord& record : records) {
        const int row = at + pasted;
        for (int line = 0; line < RowClipboardLineCount; ++line) {
            if (options.columns[line] < 0) continue;
            if (options.skipBookOnlyLines && IsBookOnlyClipboardLine(line)) continue;
            // Empty record lines are written too and clear the old cell, while columns skipped
            // above keep what they held.
            grid.setCell(row, options.columns[line], record[line]);
        }
        ++pasted;
    }
    return pasted;
}

}  // namespace quib
