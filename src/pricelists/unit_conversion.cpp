/*
 * Translates the units of measure found in an imported text into the units to assign, through a
 * two-column grid that is both the editable table and the lookup data. The grid is filled from
 * pairs of lines of a file, searched by UnitConverter, edited by the mark, copy and add commands,
 * and written back as pairs. A search walks down from row 1 and ends at the first blank unit read,
 * so a row placed below a gap is not found. Matching goes by search key, and the keys are worked
 * out once per row and kept by the converter.
 */
#include "pricelists/unit_conversion.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/text.h"
#include "pricelists/article.h"  // UnitChars
#include "pricelists/units.h"

namespace quib {

namespace {

// Widens a grid that is too narrow but leaves a wider one as it is, so the two heading cells exist
// before they are set.
void SetHeadings(TextGrid& grid) {
    if (grid.columnCount() < 2) grid.setColumnCount(2);
    grid.setCell(0, UnitReadColumn, QStringLiteral("UM letta"));
    grid.setCell(0, UnitAssignedColumn, QStringLiteral("UM da assegnare"));
}

// The mark of a unit to assign, and the unit without it.
bool IsMarked(const QString& assigned) { return TrimBlanks(assigned).startsWith(QLatin1Char('#')); }
QString WithoutMark(const QString& assigned) {
    const QString t = TrimBlanks(assigned);
    return t.startsWith(QLatin1Char('#')) ? TrimBlanks(t.mid(1)) : t;
}

}  // namespace

QString UnitConversionTablePath() {
    return ResolveExistingPath(DataFilePath(QString::fromLatin1(UnitConversionFileName)));
}

void ResetUnitConversionTable(TextGrid& grid) {
    grid.resize(UnitConversionStartRows, 2);
    grid.clearRange(0, grid.rowCount() - 1);
    SetHeadings(grid);
    grid.setCurrent(1, 0);
}

bool ReadUnitConversionTable(TextGrid& grid, const QString& path) {
    // The grid is resized just when it is too small to hold the table; a larger one keeps its size
    // and is emptied. This happens before the file is read, so a failed read leaves the headings
    // and no old pairs.
    if (grid.rowCount() < 1 || grid.columnCount() < 2) grid.resize(UnitConversionStartRows, 2);
    grid.clearRange(0, grid.rowCount() - 1);
    SetHeadings(grid);
    QStringList lines;
    if (!ReadLineFile(path, lines)) return false;
    int row = 0;
    // Two lines make one row: five lines fill rows 1 to 3, and the third row gets an empty unit to
    // assign.
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        ++row;
        // Row 1 in a grid of 30 rows has 28 rows below it, so the grid grows to 32, which leaves
        // 30.
        if (grid.rowCount() - 1 - row < UnitConversionStartRows) grid.setRowCount(row + 1 + UnitConversionStartRows);
        grid.setCell(row, UnitReadColumn, lines.at(i));
        grid.setCell(row, UnitAssignedColumn, i + 1 < lines.size() ? lines.at(i + 1) : QString());
    }
    return true;
}

bool ReadUnitConversionTable(TextGrid& grid) { return ReadUnitConversionTable(grid, UnitConversionTablePath()); }

bool WriteUnitConversionTable(const TextGrid& grid, const QString& path) {
    QStringList lines;
    for (int row = 1; row < grid.rowCount(); ++row) {
        const QString read = grid.cell(row, UnitReadColumn);
        const QString assigned = grid.cell(row, UnitAssignedColumn);
        if (IsBlank(read) && IsBlank(assigned)) continue;
        // A row with one blank cell still gives two lines. Leaving one out would shift the pairs
        // after it when the file is read back.
        lines << CleanText(read) << CleanText(assigned);
    }
    QString reason;
    if (WriteLineFile(path, lines, &reason)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path +
             (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
    return false;
}

bool WriteUnitConversionTable(const TextGrid& grid) { return WriteUnitConversionTable(grid, UnitConversionTablePath()); }

QString UnitConverter::keyOf(int row) {
    const std::size_t i = std::size_t(row - 1);
    // Row 1 has index 0. The two vectors grow together, and new places start as not known, so a
    // row added to the grid later gets its key at its first comparison.
    if (keys_.size() <= i) {
        keys_.resize(i + 1);
        known_.resize(i + 1, false);
    }
    if (!known_[i]) {
        keys_[i] = SearchKey(grid_.cell(row, UnitReadColumn));
        known_[i] = true;
    }
    return keys_[i];
}

// unitToAdd is set just for a marked unit; in the other cases it keeps the caller's value, so the
// caller must empty it beforehand.
QString UnitConverter::convert(const QString& unitRead, bool update, bool overMaxOnly, QString& unitToAdd) {
    if (IsBlank(unitRead)) return unitRead;
    const QString key = SearchKey(unitRead);
    int row = 1;
    for (; row < grid_.rowCount(); ++row) {
        if (IsBlank(grid_.cell(row, UnitReadColumn))) break;
        if (keyOf(row) != key) continue;
        const QString assigned = grid_.cell(row, UnitAssignedColumn);
        // A match without a unit to assign ends the search as if nothing was found, but row stays
        // on it. An update then refills this same row instead of adding a second one for the unit.
        if (IsBlank(assigned)) break;
        if (!IsMarked(assigned)) return assigned;
        unitToAdd = grid_.cell(row, UnitReadColumn);
        return WithoutMark(assigned);
    }
    if (update && (!overMaxOnly || unitRead.size() > UnitChars)) {
        // Keeps an empty row below the one about to be filled: row 29 of a 30-row grid makes it
        // grow to 44 rows.
        if (row >= grid_.rowCount() - 1) grid_.setRowCount(row + UnitConversionGrowRows);
        grid_.setCell(row, UnitReadColumn, unitRead);
        grid_.setCell(row, UnitAssignedColumn, FindUnit(unitRead));
        // The row has a new unit read, so a key remembered for its former content must be worked
        // out again.
        if (std::size_t(row - 1) < known_.size()) known_[std::size_t(row - 1)] = false;
    }
    return unitRead;
}

QString ConvertUnit(TextGrid& grid, const QString& unitRead, bool update, bool overMaxOnly, QString& unitToAdd) {
    UnitConverter converter(grid);
    return converter.convert(unitRead, update, overMaxOnly, unitToAdd);
}

void ToggleUnitMark(TextGrid& grid, int row) {
    if (row < 1 || row >= grid.rowCount()) return;
    const QString assigned = grid.cell(row, UnitAssignedColumn);
    if (IsBlank(assigned)) return;
    // "mq" becomes "# mq", and both "# mq" and "#mq" go back to "mq".
    grid.setCell(row, UnitAssignedColumn,
                 IsMarked(assigned) ? WithoutMark(assigned) : QStringLiteral("# ") + TrimBlanks(assigned));
}

void CopyUnitReadToAssigned(TextGrid& grid, int row) {
    if (row < 1 || row >= grid.rowCount()) return;
    grid.setCell(row, UnitAssignedColumn, grid.cell(row, UnitReadColumn));
}

bool AddUnitReadToUnits(TextGrid& grid, int row) {
    if (row < 1 || row >= grid.rowCount()) return true;
    const QString read = grid.cell(row, UnitReadColumn);
    if (IsBlank(read)) return true;
    // The units file comes first: when it can't be written the grid stays unchanged.
    if (!AppendUnit(read)) return false;
    if (IsBlank(grid.cell(row, UnitAssignedColumn))) grid.setCell(row, UnitAssignedColumn, read);
    return true;
}

ConversionCellColours UnitConversionCellColours(const TextGrid& grid, int row, int column) {
    ConversionCellColours c;
    const QString read = TrimBlanks(grid.cell(row, UnitReadColumn));
    const QString assigned = grid.cell(row, UnitAssignedColumn);
    // The length is measured without the mark, as the mark is not part of the unit assigned: "#
    // mq" counts as 2 characters.
    c.text = WithoutMark(assigned).size() > UnitChars ? QColor(Qt::red) : QColor(Qt::black);
    if (IsBlank(assigned))
        c.background = Colours.HighlightRows1;
    else if (read.size() > UnitChars)
        c.background = Colours.SelectedRows;
    else
        c.background = QColor(Qt::white);
    if (column == UnitReadColumn) c.background = ShadeColor(c.background, -12);
    return c;
}

}  // namespace quib
