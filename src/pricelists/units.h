#pragma once
// The units of measure shared by every price list and document: "QUIBUMIS.DAT" of the data
// folder, one unit per line in the order the user left them, no header and no end marker.
// Also the editing rules of the grid of the units window ("Unità di misura").
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

namespace quib {

inline constexpr char UnitsFileName[] = "QUIBUMIS.DAT";
inline constexpr char UnitsHeading[] = "Un.Mis.";
// Rows the grid grows by while it is loaded, and the empty rows offered for new units in
// edit mode.
inline constexpr int UnitsGrowStep = 16;
inline constexpr int UnitsSpareRows = 15;

// Set at start-up and whenever the units file is written by the program: the article editor
// reloads its list of units when it finds it set, and clears it.
extern bool UnitsChanged;

// "QUIBUMIS.DAT" of the data folder.
QString UnitsFilePath();
// The non-empty lines of the file's bytes, unchanged.
QStringList ParseUnitsFile(const QByteArray& bytes);
// The units of the file; an empty list when it is missing or cannot be read.
QStringList ReadUnitsFile();
// Rewrites the file with one line per unit that is not blank, each through CleanText, in
// order, through a temporary file. A file that can't be written is reported by name and left
// as it was (false). Sets UnitsChanged when written.
bool WriteUnitsFile(const QStringList& units);
// Adds the unit (through CleanText) as the file's last line, creating the file when missing;
// a blank unit adds nothing. A failed write is reported by name (false) and leaves the file
// as it was.
bool AppendUnit(const QString& unit);
// The first stored unit whose search key (points and blanks removed, upper case) equals the
// text's: "m.q." finds "mq". Blank when the text's key is blank or nothing matches.
QString FindUnit(const QString& text);

// --- The grid of the units window: one column, the heading in row 0 ----------------------

// The heading "Un.Mis." and the file's units from row 1; in edit mode UnitsSpareRows more
// empty rows for new units. The current row becomes 1.
void LoadUnitsGrid(TextGrid& grid, bool edit);
// The cells of rows 1 to the last that are not blank, in grid order, each through CleanText.
QStringList UnitsOfGrid(const TextGrid& grid);
// WriteUnitsFile of the grid's units.
bool SaveUnitsGrid(const TextGrid& grid);
// Enter or Tab on a data row: a cell that is exactly "+" takes the unit of the row above
// (the heading is no unit: on the first row it stays); a unit longer than 15 characters is
// trimmed and cut to 15.
void ConfirmUnitCell(TextGrid& grid, int row);
// "Ordina": rows 1 to the last filled one by their upper-case text, equal texts keeping their
// order (the long-sort question from 1500 rows). True when sorted.
bool SortUnitsGrid(TextGrid& grid);

// The flag and the units remembered by FindUnit back to their start-of-run values.
void ResetUnitsState();

}  // namespace quib
