#pragma once
// Value tables: small lists of reusable values with a comment each, kept as ".tab" files
// (the value on one line, its comment on the next), from which the user picks a value for a
// grid cell in the "Tabella" window.
#include "core/grid_utils.h"
#include "core/text_grid.h"

#include <QString>

#include <functional>

namespace quib {

// Set after every PickFromValueTable to whether the user picked a row; the editors then
// mark their document modified.
extern bool TablePickChanged;

// The rows the picker's grid has at least, heading included, and the empty rows kept after
// the last pair.
inline constexpr int ValueTableMinRows = 301;
inline constexpr int ValueTableSpareRows = 30;

// The file of a table: a name with a folder is used as given, a bare name lies in the data
// folder; the extension becomes "tab". Empty for a blank name or one beginning with ".".
QString ValueTablePath(const QString& tableName);

// Headings "Valore" | "Commento", every data cell cleared, the pairs in rows 1, 2 ... (values
// trimmed and upper-cased when asked), at least 30 empty rows after the last; the columns
// fitted. Returns the number of pairs; a file that cannot be read leaves the grid empty. The
// file is read in UTF-8 or the code page as imported texts are (DetectTextEncoding); one read
// in the code page whose lines are partly UTF-8 is warned about, naming those lines.
int LoadValueTable(TextGrid& grid, const QString& file, bool upperCase, const TextWidthFn& width = {});
// Writes rows 1 to the end of the grid as pairs (cleaned; blank pairs skipped) through a
// temporary file. False, with the file unchanged, when it cannot be written.
bool SaveValueTable(const TextGrid& grid, const QString& file);
// The distinct non-blank texts of a column, each at its last occurrence, with empty
// comments, into name + ".tab" (the name as given). Rows 1 to the last non-empty cell. A file
// that cannot be written is reported (ErrorBox) and gives false.
bool SaveColumnAsValueTable(const TextGrid& grid, const QString& name, int column);

// The row of the first value (column 0) or comment (column 1) holding the text, upper case,
// from startRow down; -1 when none.
int SearchValueTable(const TextGrid& grid, const QString& text, int column, int startRow);

// The picker's height for a table: row height 18 below 31 pairs, else 16.
struct ValueTableWindowSize {
    int rowHeight = 18;
    int height = 0;
    int top = 0;
};
ValueTableWindowSize ValueTableWindowHeight(int pairs, int screenHeight);

// What the picker window is asked to show, and what it answers.
struct ValueTablePickRequest {
    QString caption;  // "Tabella " + title
    QString file;
    bool showOk = true;
    int importMode = -1;
};
struct ValueTablePickReply {
    bool picked = false;
    QString value;
    QString comment;
    bool useComment = false;  // the "Commento" box
    bool changed = false;     // edited or imported: the grid is to be written when picked
    TextGrid grid;
};
using ValueTablePickerFn = std::function<ValueTablePickReply(const ValueTablePickRequest&)>;
// The window installs itself; without it nothing is picked.
void SetValueTablePicker(ValueTablePickerFn picker);

// result starts as initial; with show set the picker runs on the table and a picked row
// gives its value (its comment when the value is blank or "Commento" is ticked); "OK" on a
// blank row chooses nothing and result stays. A table edited and then closed with "OK" is
// written back.
void PickFromValueTable(const QString& title, const QString& tableName, const QString& initial, bool showOk,
                        bool show, int importMode, QString& result);

}  // namespace quib
