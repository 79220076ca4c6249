/*
 * Keeps the people of the open book in a two-column grid and in a text file beside it.
 * LoadBookPersonnel blanks the grid and fills it through LoadPersonnelList and ReadPersonnelLines;
 * SavePersonnelList turns it back into lines with PersonnelListLines. A person is a pair of lines
 * in the file, and a row with a blank name is not written. The file's stamp, remembered at load
 * and after a save, lets the next save notice a change made elsewhere. Row 0 holds the headings,
 * so people start at row 1 and 0 can stand for "no row".
 */
#include "accounting/personnel_list.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/text.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace quib {

TextGrid PersonnelGrid;
bool PersonnelEditing = false;
bool PersonnelChosen = false;

namespace {

// The personnel list as the question about a file changed by another program names it.
constexpr DocumentNoun PersonnelDocumentNoun{"L'elenco del personale"};

}  // namespace

void WritePersonnelHeadings(TextGrid& grid) {
    grid.setCell(0, PersonnelCodeColumn, QStringLiteral("Art."));
    grid.setCell(0, PersonnelNameColumn, QStringLiteral("Nome"));
}

void ResetPersonnelGrid(TextGrid& grid) {
    // Going down to zero rows first is what drops the old cells; there is no other clearing here.
    grid.resize(0, PersonnelColumnCount);
    grid.resize(PersonnelStartRows, PersonnelColumnCount);
    grid.fixedRows = 1;
    grid.setCurrent(1, PersonnelNameColumn);
    WritePersonnelHeadings(grid);
}

QString PersonnelFile() {
    if (IsBlank(BookFile)) return QString();
    // The extension is added to the whole book path, not put in place of one: "lavori/casa" gives
    // "lavori/casa.TbP".
    return BookFile + QLatin1Char('.') + QLatin1String(PersonnelExt);
}

// Cleaned as the file writes it, so that a name reads back as it was written.
QString NormalisePersonName(const QString& name) { return CapitalizeWords(CleanText(name), false); }

void AddPersonnel(const QString& code, const QString& name, TextGrid& grid) {
    if (IsBlank(name)) return;
    if (grid.columnCount() < PersonnelColumnCount) grid.setColumnCount(PersonnelColumnCount);
    const QString normal = NormalisePersonName(name);
    int free = 0;
    // The whole list is looked through: a row blanked in the middle does not hide the people
    // below it.
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString& present = grid.cellText(r, PersonnelNameColumn);
        // The cells are compared as they stand, so a match relies on the list holding names in
        // normalised form.
        if (present == normal) return;
        if (free == 0 && IsBlank(present)) free = r;
    }
    if (free == 0) {
        // With 12 rows all taken the new person goes to row 12 and the grid grows to 22. The lower
        // bound of 1 keeps row 0 for the headings when the grid has no rows.
        free = std::max(grid.rowCount(), 1);
        grid.setRowCount(free + 10);
    }
    grid.setCell(free, PersonnelCodeColumn, CleanText(code));
    grid.setCell(free, PersonnelNameColumn, normal);
}

bool GetPersonnelRow(int row, QString& code, QString& name, const TextGrid& grid) {
    // Emptied before the range check, so that a refused row leaves no text of an earlier call with
    // the caller.
    code.clear();
    name.clear();
    if (row < 1 || row >= grid.rowCount()) return false;
    code = grid.cell(row, PersonnelCodeColumn);
    name = grid.cell(row, PersonnelNameColumn);
    return !IsBlank(code + name);
}

int LastPersonnelRow(const TextGrid& grid) {
    for (int r = grid.rowCount() - 1; r >= 1; --r)
        if (!IsBlank(grid.cellText(r, PersonnelNameColumn))) return r;
    return 0;
}

void ClearPersonnelGrid(TextGrid& grid) { grid.clearRange(1, grid.rowCount() - 1); }

void SortPersonnelByName(TextGrid& grid) {
    const int last = LastPersonnelRow(grid);
    if (last < 2) return;
    struct Person {
        QString code, name;
    };
    std::vector<Person> people;
    for (int r = 1; r <= last; ++r) people.push_back({grid.cell(r, PersonnelCodeColumn), grid.cell(r, PersonnelNameColumn)});
    // Blank rows go last, so that they never stand between people.
    std::stable_sort(people.begin(), people.end(), [](const Person& a, const Person& b) {
        const bool blankA = IsBlank(a.name), blankB = IsBlank(b.name);
        // When just one name is blank, a goes first exactly if the blank one is b.
        if (blankA != blankB) return blankB;
        return CompareByCharValue(a.name, b.name) < 0;
    });
    for (int r = 1; r <= last; ++r) {
        grid.setCell(r, PersonnelCodeColumn, people[std::size_t(r - 1)].code);
        grid.setCell(r, PersonnelNameColumn, people[std::size_t(r - 1)].name);
    }
}

QStringList PersonnelListLines(const TextGrid& grid) {
    QStringList lines;
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (IsBlank(grid.cellText(r, PersonnelNameColumn))) continue;
        // A blank category still gives its line: without it the name would be read back as a
        // category and the later pairs would shift.
        lines << CleanText(grid.cellText(r, PersonnelCodeColumn)) << CleanText(grid.cellText(r, PersonnelNameColumn));
    }
    return lines;
}

int ReadPersonnelLines(const QStringList& lines, int firstRow, TextGrid& grid) {
    if (grid.columnCount() < PersonnelColumnCount) grid.setColumnCount(PersonnelColumnCount);
    int row = std::max(firstRow, 1);
    int filled = 0;
    for (qsizetype i = 0; i < lines.size(); i += 2, ++row, ++filled) {
        if (row >= grid.rowCount()) grid.setRowCount(row + 1);
        grid.setCell(row, PersonnelCodeColumn, CleanText(lines.at(i)));
        // An odd last line is a category without a name: five lines fill three rows, the third
        // with a blank name.
        grid.setCell(row, PersonnelNameColumn, i + 1 < lines.size() ? NormalisePersonName(lines.at(i + 1)) : QString());
        // Leaves 30 blank rows below the one just filled, so the check above matters just for a
        // first row beyond the grid's end.
        if (grid.rowCount() < row + 31) grid.setRowCount(row + 31);
    }
    return filled;
}

void LoadPersonnelList(const QString& path, int firstRow, TextGrid& grid) {
    if (IsBlank(path)) return;
    const QString existing = ResolveExistingPath(path);
    if (!QFileInfo(existing).isFile()) return;
    // What is read now is what a later save of the list may replace without asking.
    RememberFileStamp(existing);
    QStringList lines;
    if (!ReadLineFile(existing, lines)) return;
    ReadPersonnelLines(lines, firstRow, grid);
}

void LoadBookPersonnel() {
    if (PersonnelGrid.rowCount() < 2 || PersonnelGrid.columnCount() < PersonnelColumnCount) ResetPersonnelGrid();
    // Reading does not blank the rows it leaves unfilled, so the grid is cleared first; with no
    // book or no file it stays blank.
    ClearPersonnelGrid();
    WritePersonnelHeadings(PersonnelGrid);
    LoadPersonnelList(PersonnelFile(), 1);
}

bool SavePersonnelList() {
    const QString path = PersonnelFile();
    if (path.isEmpty()) {
        ErrorBox(QStringLiteral("Nessuna contabilità aperta: elenco del Personale non salvato"));
        return false;
    }
    // Another program (a second copy of this one) may have saved the list since it was read.
    if (!ConfirmSaveOverChangedFile(path, PersonnelDocumentNoun)) return false;
    QString error;
    if (!WriteLineFile(path, PersonnelListLines(PersonnelGrid), &error)) {
        ErrorBox(QStringLiteral("Errore di scrittura nel file ") + path + (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
        return false;
    }
    // Stamped again after writing, or the next save would take this one for another program's
    // change.
    RememberFileStamp(path);
    return true;
}

}  // namespace quib
