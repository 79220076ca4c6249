/*
 * Keeps the list of units of measure in a text file, an in-memory copy for searches and a
 * one-column grid for editing. FindUnit reads the file at its first search and then works from the
 * copy, so code that writes the file must also bring the copy up to date. WriteUnitsFile replaces
 * the copy, AppendUnit extends it, and LoadUnitsGrid refreshes it from what it has just read. Both
 * ways of writing also set UnitsChanged, which tells other code that its own list is out of date.
 */
#include "pricelists/units.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/grid_utils.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "core/text.h"
#include "pricelists/article.h"  // UnitChars

#include <QFile>

namespace quib {

bool UnitsChanged = true;

namespace {

// The units FindUnit compares, read once and kept in step with every write of the program.
QStringList KnownUnits;
bool KnownUnitsLoaded = false;

void ReportWriteFailure(const QString& path, const QString& reason) {
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path +
             (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
}

}  // namespace

QString UnitsFilePath() { return ResolveExistingPath(DataFilePath(QString::fromLatin1(UnitsFileName))); }

// Lines made of blanks are kept here, as just empty ones are left out; WriteUnitsFile drops them
// when the list is saved.
QStringList ParseUnitsFile(const QByteArray& bytes) {
    QStringList units;
    for (const QString& line : SplitLines(bytes))
        if (!line.isEmpty()) units << line;
    return units;
}

QStringList ReadUnitsFile() {
    QStringList lines;
    if (!ReadLineFile(UnitsFilePath(), lines)) return {};
    QStringList units;
    for (const QString& line : std::as_const(lines))
        if (!line.isEmpty()) units << line;
    return units;
}

bool WriteUnitsFile(const QStringList& units) {
    QStringList lines;
    for (const QString& unit : units)
        if (NotBlank(unit)) lines << CleanText(unit);
    const QString path = UnitsFilePath();
    QString reason;
    if (!WriteLineFile(path, lines, &reason)) {
        ReportWriteFailure(path, reason);
        return false;
    }
    // The copy changes after the write has succeeded, so after a failure it still matches the file
    // left on disk.
    KnownUnits = lines;
    KnownUnitsLoaded = true;
    UnitsChanged = true;
    return true;
}

// Works on the bytes of the file rather than on a list of units, so the lines already there are
// written back exactly as they were.
bool AppendUnit(const QString& unit) {
    const QString line = CleanText(unit);
    // Nothing to add counts as success, and the file is not touched.
    if (line.isEmpty()) return true;
    const QString path = UnitsFilePath();
    QByteArray bytes;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            ReportWriteFailure(path, file.errorString());
            return false;
        }
        bytes = file.readAll();
        // A read that breaks off halfway must stop here: writing back the part that was read would
        // lose the remaining units.
        if (file.error() != QFileDevice::NoError) {
            ReportWriteFailure(path, file.errorString());
            return false;
        }
        // Closed before the file is replaced, since an open handle can block a replacement on
        // Windows.
        file.close();
    }
    // A last line without its end would otherwise run into the new unit.
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += "\r\n";
    bytes += codepage::encode(line) + "\r\n";
    QString reason;
    if (!WriteFileAtomically(path, bytes, &reason)) {
        ReportWriteFailure(path, reason);
        return false;
    }
    // Before the first load there is nothing to extend, because that load will find the new line
    // in the file. After it FindUnit reads no more, so the line has to be added here.
    if (KnownUnitsLoaded) KnownUnits << line;
    UnitsChanged = true;
    return true;
}

QString FindUnit(const QString& text) {
    const QString key = SearchKey(text);
    // A text made of points alone has a blank key, which would match any stored unit whose key is
    // blank too.
    if (IsBlank(key)) return QString();
    if (!KnownUnitsLoaded) {
        KnownUnits = ReadUnitsFile();
        KnownUnitsLoaded = true;
    }
    for (const QString& unit : std::as_const(KnownUnits))
        if (SearchKey(unit) == key) return unit;
    return QString();
}

void LoadUnitsGrid(TextGrid& grid, bool edit) {
    grid.resize(1 + UnitsGrowStep, 1);
    grid.clearRange(0, grid.rowCount() - 1);
    grid.setCell(0, 0, QString::fromLatin1(UnitsHeading));
    const QStringList units = ReadUnitsFile();
    int row = 1;
    for (const QString& unit : units) {
        // The grid starts with 17 rows, enough for the heading and 16 units; the seventeenth unit
        // makes it grow to 33.
        if (row >= grid.rowCount()) grid.setRowCount(grid.rowCount() + UnitsGrowStep);
        grid.setCell(row++, 0, unit);
    }
    if (edit) grid.setRowCount(grid.rowCount() + UnitsSpareRows);
    grid.setCurrent(1, 0);
    // Refreshes the copy used by FindUnit as well, so changes made to the file outside the program
    // are seen from here on.
    KnownUnits = units;
    KnownUnitsLoaded = true;
}

QStringList UnitsOfGrid(const TextGrid& grid) {
    QStringList units;
    for (int row = 1; row < grid.rowCount(); ++row) {
        const QString unit = grid.cell(row, 0);
        if (NotBlank(unit)) units << CleanText(unit);
    }
    return units;
}

bool SaveUnitsGrid(const TextGrid& grid) { return WriteUnitsFile(UnitsOfGrid(grid)); }

void ConfirmUnitCell(TextGrid& grid, int row) {
    if (row < 1 || row >= grid.rowCount()) return;
    QString unit = grid.cell(row, 0);
    if (unit == QLatin1String("+") && row > 1) unit = grid.cell(row - 1, 0);
    // The length is tested before trimming: a unit of 15 characters or fewer keeps its outer
    // blanks, a longer one is trimmed and then cut. A unit taken from the row above goes through
    // the same test.
    if (unit.size() > UnitChars) unit = TrimBlanks(unit).left(UnitChars);
    grid.setCell(row, 0, unit);
}

// The range ends at the last filled row, so the empty rows below it take no part in the sort.
bool SortUnitsGrid(TextGrid& grid) { return SortGridColumn(grid, 0, true, LastUsedGridRow(grid, 0, 0)); }

void ResetUnitsState() {
    UnitsChanged = true;
    KnownUnits.clear();
    KnownUnitsLoaded = false;
}

}  // namespace quib
