#pragma once
// The people who may appear on a job's daily work orders: a labour category (the row, 1 to 6,
// of the order's labour price tables that prices the person's hours) and a name each. The list
// is a text grid (row 0 the headings "Art.", "Nome") kept while the fortnight list is open, and
// a file next to the book (the book's path + ".TbP"): two lines per person, category then name,
// in grid order, text in the code page with CR LF, no header, count or end marker.
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

namespace quib {

enum PersonnelColumn { PersonnelCodeColumn = 0, PersonnelNameColumn = 1, PersonnelColumnCount = 2 };
inline constexpr int PersonnelStartRows = 12;
inline constexpr char PersonnelExt[] = "TbP";

// The list in hand.
extern TextGrid PersonnelGrid;
// The grid may be edited ("Modifica"); the window was closed by a choice.
extern bool PersonnelEditing;
extern bool PersonnelChosen;

// The grid blank at its starting size with its headings.
void ResetPersonnelGrid(TextGrid& grid = PersonnelGrid);
// The headings "Art." and "Nome" into row 0.
void WritePersonnelHeadings(TextGrid& grid = PersonnelGrid);
// The list's file for the current book; empty without one.
QString PersonnelFile();

// Each word's first letter upper case, the rest lower case.
QString NormalisePersonName(const QString& name);
// A person added unless the name (normalised) is in the list already, wherever it stands:
// the first row with a blank name takes it, the grid growing by 10 rows when none is left.
// A person present keeps the category it has. Nothing for a blank name.
void AddPersonnel(const QString& code, const QString& name, TextGrid& grid = PersonnelGrid);
// True, with the row's code and name, for a row from 1 inside the grid whose code and name
// together are not blank.
bool GetPersonnelRow(int row, QString& code, QString& name, const TextGrid& grid = PersonnelGrid);
// The last row whose name is not blank, searching up; 0 when none.
int LastPersonnelRow(const TextGrid& grid = PersonnelGrid);
// Every cell from row 1 blanked.
void ClearPersonnelGrid(TextGrid& grid = PersonnelGrid);
// Rows sorted by name (character values, upper case first), equal names keeping their order,
// rows with a blank name last.
void SortPersonnelByName(TextGrid& grid = PersonnelGrid);

// The file's lines for the grid: each row with a name, its category (blank allowed) and name.
QStringList PersonnelListLines(const TextGrid& grid);
// Line pairs into consecutive rows from firstRow (names normalised), the grid growing to 31
// rows past the last row filled when needed. Returns the rows filled.
int ReadPersonnelLines(const QStringList& lines, int firstRow, TextGrid& grid);
// The file read from firstRow; nothing when the path is blank or the file can't be read.
void LoadPersonnelList(const QString& path, int firstRow, TextGrid& grid = PersonnelGrid);
// The grid blanked from row 1 and the book's list read into it.
void LoadBookPersonnel();
// The book's list written from the grid through a temporary file (no ".old" copy). Without a
// book, or when the file can't be written, it is said: false.
bool SavePersonnelList();

}  // namespace quib
