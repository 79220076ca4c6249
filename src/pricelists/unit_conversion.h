#pragma once
// The conversion table of units of measure of the delimited-text import ("TabConUM.Tab" of the
// data folder): pairs of lines, the unit as the source texts write it ("UM letta") and the
// unit to assign ("UM da assegnare"). A unit to assign beginning with "#" assigns the unit
// after the "#" and adds the unit read to the end of the article's full description.
//
// In memory the table is the window's grid: two columns, the headings in row 0.
#include "core/text_grid.h"

#include <QColor>
#include <QString>

#include <vector>

namespace quib {

inline constexpr char UnitConversionFileName[] = "TabConUM.Tab";
// Rows of the grid at start, and the empty rows kept below the last row read.
inline constexpr int UnitConversionStartRows = 30;
// Rows added when a unit read is put in the grid's last row or beyond it.
inline constexpr int UnitConversionGrowRows = 15;
inline constexpr int UnitReadColumn = 0;
inline constexpr int UnitAssignedColumn = 1;

QString UnitConversionTablePath();

// An empty table: the headings and UnitConversionStartRows rows.
void ResetUnitConversionTable(TextGrid& grid);
// The headings in row 0, every other cell emptied, then the pairs of the file from row 1 (the
// second line of a last pair blank when missing); the grid grows so that 30 empty rows stay
// below the last row read. False when the file can't be opened (the grid is then empty).
bool ReadUnitConversionTable(TextGrid& grid, const QString& path);
bool ReadUnitConversionTable(TextGrid& grid);
// The rows 1 to the last one with text, rows with both cells blank left out, each cell
// through CleanText, unit read first; through a temporary file. A failure is reported by
// file name (false) and leaves the old file.
bool WriteUnitConversionTable(const TextGrid& grid, const QString& path);
bool WriteUnitConversionTable(const TextGrid& grid);

// Converts units through the grid, remembering the search keys of its rows: many articles
// are converted by one table. The grid changes only through the converter while it lives.
class UnitConverter {
public:
    explicit UnitConverter(TextGrid& grid) : grid_(grid) {}
    // The unit to assign for a unit read (already trimmed). unitToAdd becomes the row's unit
    // read when the unit to assign begins with "#". A unit the table lacks comes back as it
    // is; with update (and, with overMaxOnly, only when longer than 15 characters) it is put
    // in the table's first empty row, beside the matching unit of the units of measure.
    QString convert(const QString& unitRead, bool update, bool overMaxOnly, QString& unitToAdd);

private:
    QString keyOf(int row);
    TextGrid& grid_;
    std::vector<QString> keys_;  // search keys of rows 1.. (index row - 1), filled on demand
    std::vector<bool> known_;
};

// One conversion over the grid.
QString ConvertUnit(TextGrid& grid, const QString& unitRead, bool update, bool overMaxOnly, QString& unitToAdd);

// --- The commands of the grid ------------------------------------------------------------

// "#": a unit to assign that is not blank gets the mark, or loses it.
void ToggleUnitMark(TextGrid& grid, int row);
// "UM letta => da assegnare".
void CopyUnitReadToAssigned(TextGrid& grid, int row);
// "Aggiungi nella Tabella U.M.": the unit read appended to the units of measure, and copied
// into a blank unit to assign. False when the units file could not be written (reported).
bool AddUnitReadToUnits(TextGrid& grid, int row);

// The colours of a cell of the grid's data rows.
struct ConversionCellColours {
    QColor text;
    QColor background;
};
ConversionCellColours UnitConversionCellColours(const TextGrid& grid, int row, int column);

}  // namespace quib
