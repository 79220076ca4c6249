/*
 * Loads, edits, sorts, prints and saves two line-based tables: a site's movement codes, five lines
 * to a code, and its standard registrations, a "|"-separated line plus a comment line each. Both
 * loads fill a RowGrid whose row 0 holds the headings, key handling normalises a cell before the
 * cursor moves, and both saves turn the grid back into lines. The codes editor also tracks cells
 * whose numbers did not read; those marks must follow their rows and make a save refuse them. The
 * registrations keep the whole table in copy, from which filtering rebuilds the grid. A stamp
 * taken at load and renewed after a successful save lets the next save notice changes by another
 * program.
 */
#include "costbook/cost_codes.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/file_stamp.h"
#include "core/grid_utils.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/text.h"
#include "estimating/row_grid_editing.h"
#include "printing/text_report.h"

#include <QFileInfo>

#include <algorithm>

namespace quib {

// Starts false, so the first sort of a run is descending. It is shared by all editors, not kept
// per window.
bool CostCodesSortAscending = false;
QString CostCodesColumnFlags;

// An empty code passes, and must be tested first because at(0) needs a character. "E0012" passes,
// "E12" fails on length and "A0012" on its letter. The test is case-sensitive, so the code has to
// be normalised beforehand.
QString CostCodeError(const QString& code) {
    if (code.isEmpty()) return QString();
    const QChar first = code.at(0);
    if (first == QLatin1Char('E') || first == QLatin1Char('U') || first == QLatin1Char('X'))
        return code.size() == 5 ? QString() : QStringLiteral("Lunghezza codice errata");
    return QStringLiteral("Lettera iniziale codice errata");
}

// The message does not block the entry: the caller gets the wrong code back and stores it like a
// good one.
QString ValidateCostCode(const QString& text) {
    const QString code = NormaliseCostCode(text, true);
    const QString error = CostCodeError(code);
    if (!error.isEmpty()) ErrorBox(error);
    return code;
}

namespace {

// Titles are decoded as UTF-8 because some, such as "Q.tà", hold characters outside ASCII.
GridColumn Column(const char* title, GridCellKind kind) {
    GridColumn c;
    c.shortTitle = QString::fromUtf8(title);
    c.longTitle = c.shortTitle;
    c.kind = kind;
    return c;
}

// Headings are ordinary cells of row 0, so they must be written again whenever the rows are
// dropped and rebuilt. Data starts at row 1 throughout.
void WriteHeadings(RowGrid& grid) {
    for (int c = 0; c < grid.columnCount(); ++c) grid.cells.setCell(0, c, grid.layout().column(c).shortTitle);
}

// The two files as the question about a file changed by another program names them.
constexpr DocumentNoun CostCodesDocumentNoun{"I codici movimento", false, true};
constexpr DocumentNoun RegistrationsDocumentNoun{"La tabella delle registrazioni standard", true};

// Lines up to the last one holding more than blanks.
qsizetype UsedLines(const QStringList& lines) {
    qsizetype n = lines.size();
    while (n > 0 && IsBlank(lines.at(n - 1))) --n;
    return n;
}

// A missing file is not an error: the result is true with exists false, so callers that care must
// test both. A failed read is reported and gives false. A read that succeeds but leaves a message
// shows it and still gives true.
bool ReadLines(const QString& path, QStringList& lines, bool& exists) {
    const QString real = ResolveExistingPath(path);
    exists = QFileInfo(real).isFile();
    if (!exists) return true;
    QString error;
    if (!ReadLineFile(real, lines, &error)) {
        ErrorBox(error.isEmpty() ? QStringLiteral("Impossibile leggere il file ") + ToSlashes(real) : error);
        return false;
    }
    if (!error.isEmpty()) ErrorBox(error);
    return true;
}

// By description, the code's first letter goes in front, so codes of one letter stay together:
// "E0010" with "Vendite" sorts as "EVENDITE". By code, no upper-casing is needed because load has
// already normalised the code.
QByteArray SortKey(const QString& code, const QString& description, bool byCode) {
    if (byCode) return codepage::encode(code);
    return codepage::encode(codepage::upper(code.left(1) + description));
}

// Bytes are compared as unsigned because char may be signed, and accented characters, which lie
// above 127 in the code page, would then sort before the plain letters.
bool ByteLess(const QByteArray& a, const QByteArray& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return uchar(x) < uchar(y); });
}

}  // namespace

QString CurrentCostCodesFile() {
    QStringList lines;
    bool exists = false;
    // Set before the header is read, so a missing or unreadable header leaves the default in force
    // instead of the value of the site loaded before.
    UseDefaultCostCodes = true;
    if (ReadLines(GetSiteHeaderFileName(CostSiteFile), lines, exists) && exists)
        UseDefaultCostCodes = ReadSiteHeaderLines(lines);
    return GetCostCodesFileName(CostSiteFile, UseDefaultCostCodes);
}

RowGridLayout CostCodesLayout(bool lower) {
    using K = GridCellKind;
    RowGridLayout l;
    // The order must match CodeColumn, since cells are reached through those indexes. The two
    // grids differ just in the caption of the description.
    l.columns = {Column("Codice", K::AlphaCode), Column(lower ? "Descrizione Uscite" : "Descrizione Entrate", K::Comment),
                 Column("U.Mis.", K::Text), Column("Q.tà", K::Quantity), Column("Prezzo", K::Price)};
    l.document = RowDocument::Bill;
    l.alphaCodeColumn = CodeCode;
    l.commentColumn = CodeDescription;
    l.quantityColumn = CodeQuantity;
    l.priceColumn = CodePrice;
    l.fixedColumns = 0;
    return l;
}

CostCodesEditor::CostCodesEditor() : income(CostCodesLayout(false)), expense(CostCodesLayout(true)) {
    for (RowGrid* g : {&income, &expense}) {
        // One heading row plus 100 rows for codes.
        g->setRowCount(101);
        WriteHeadings(*g);
    }
}

// Works in three steps: the file is cut into entries, the entries are sorted as one list, then
// they are dealt out to the two grids. Damage is noted on the way and reported at the end, so the
// user sees whatever could be read.
void CostCodesEditor::load(const QString& path) {
    file = path;
    fault = FileFault();
    QStringList lines;
    bool exists = false;
    // What is read now is what a later save of the codes may replace without asking.
    RememberFileStamp(path);
    // With no file, lines stays empty and the steps below still run, leaving two blank grids with
    // headings.
    ReadLines(path, lines, exists);
    // Whole five-line groups, and what a cut-short group holds; numbers that read are shown
    // rounded, the others as the file holds them so that nothing is lost.
    struct Entry {
        std::array<QString, CodeColumnCount> cells;
        int unread = 0;  // bit per column the file's text did not read in
    };
    // Texts as the sheets read them (a code trimmed and in upper case, no control
    // characters), so that what is shown is what is saved and what the sheets find.
    std::vector<Entry> entries;
    const RowGridCodes codes = GridCodes(income.layout());
    const qsizetype n = UsedLines(lines);
    for (qsizetype i = 0; i < n; i += 5) {
        Entry e;
        if (i + 5 > n && !fault) fault.line = int(n + 1);
        e.cells[CodeCode] = SheetFileCode(lines.at(i));
        e.cells[CodeDescription] = i + 1 < n ? CleanText(lines.at(i + 1)) : QString();
        e.cells[CodeUnit] = i + 2 < n ? CleanText(lines.at(i + 2).left(15)) : QString();
        // k is both the offset inside the group and the grid column: 3 is the quantity, 4 the
        // price. A line missing from a cut-short group leaves its cell empty and unmarked.
        for (int k = 3; k < 5; ++k) {
            if (i + k >= n) continue;
            const QString& text = lines.at(i + k);
            double value = 0;
            if (TryParsePlainReal(text, value)) {
                e.cells[std::size_t(k)] = FormatNumber(k == 3 ? codes.quantity : codes.price, true,
                                                       RoundByCode(k == 3 ? codes.quantity : codes.price, value));
            } else {
                if (!fault) fault.line = int(i + k + 1);
                e.cells[std::size_t(k)] = TrimBlanks(text);
                // Sets the column's bit, 8 for the quantity and 16 for the price; the bits become
                // marks once the entry has a row.
                e.unread |= 1 << k;
            }
        }
        entries.push_back(e);
    }
    const bool byCode = !CostCodesByDescription;
    // A stable sort keeps entries with equal keys in file order, so duplicates do not change
    // places between loads.
    std::stable_sort(entries.begin(), entries.end(), [byCode](const Entry& a, const Entry& b) {
        return ByteLess(SortKey(a.cells[0], a.cells[1], byCode), SortKey(b.cells[0], b.cells[1], byCode));
    });
    // Each grid gets room for all the entries, as they may all belong to one of them. 60 entries
    // give 101 rows, 61 give 162, heading included.
    const int rows = (entries.size() > 60 ? int(entries.size()) + 100 : 100) + 1;
    for (RowGrid* g : {&income, &expense}) {
        // Shrinking to no rows first drops the texts of the previous file; setting the row count
        // alone could leave them below the new ones.
        g->cells.resize(0, CodeColumnCount);
        g->setRowCount(rows);
        WriteHeadings(*g);
    }
    // Next free row of the income grid and of the expense grid; row 0 is the heading.
    int next[2] = {1, 1};
    unread_[0].clear();
    unread_[1].clear();
    for (const Entry& e : entries) {
        // Whatever is not an income code goes to the lower grid, comment codes and unknown letters
        // included, so no entry is lost for its letter.
        const bool lower = !IsIncomeCode(e.cells[0]);
        RowGrid& g = grid(lower);
        int& row = next[lower ? 1 : 0];
        if (row >= g.rowCount()) continue;
        for (int c = 0; c < CodeColumnCount; ++c) {
            g.cells.setCell(row, c, e.cells[std::size_t(c)]);
            // A cell is identified as row * 5 + column, so the quantity in row 2 is 13. Every
            // reader and writer of these marks must use the same formula.
            if (e.unread & (1 << c)) unread_[lower ? 1 : 0].insert(row * CodeColumnCount + c);
        }
        ++row;
    }
    for (RowGrid* g : {&income, &expense}) {
        g->setCurrentCell(1, 0);
        g->notifyReset();
    }
    lowerClicked = false;
    if (fault) ErrorBox(FileFaultMessage(path, fault));
}

// Compares trimmed texts, with case significant. A code already in the grid counts itself, so a
// unique one gives 1 and a duplicate at least 2.
int CostCodesEditor::countCode(const QString& code) const {
    const QString c = TrimBlanks(code);
    if (c.isEmpty()) return 0;
    int count = 0;
    for (const RowGrid* g : {&income, &expense})
        for (int r = 1; r < g->rowCount(); ++r)
            if (TrimBlanks(g->cell(r, CodeCode)) == c) ++count;
    return count;
}

bool CostCodesEditor::unread(bool lower, int row, int column) const {
    return unread_[lower ? 1 : 0].contains(row * CodeColumnCount + column);
}

void CostCodesEditor::typeCell(bool lower, int row, int column, const QString& text, int key) {
    RowGrid& g = grid(lower);
    if (row < 1 || row >= g.rowCount()) return;
    // Must be compared before the cell is overwritten. Typing the same text again changes nothing,
    // so a damaged number keeps its mark.
    if (g.cell(row, column) != text) {
        modified = true;
        unread_[lower ? 1 : 0].remove(row * CodeColumnCount + column);
    }
    g.setCell(row, column, text);
    // Recorded before leaveCell can run, which uses it to tell a typed code from one merely passed
    // over.
    typed_ = {lower, row, column};
    // With Enter or Tab the rule is left to applyKey; running it here as well would report a
    // duplicate code twice.
    const bool keyFollows = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
    if (!keyFollows) leaveCell(lower, row, column);
}

void CostCodesEditor::leaveCell(bool lower, int row, int column) {
    RowGrid& g = grid(lower);
    if (row < 1 || row >= g.rowCount()) return;
    // Kept to find out at the end whether the rule itself altered the cell, for instance by
    // padding a code.
    const QString before = g.cell(row, column);
    const bool typed = typed_ == std::make_tuple(lower, row, column);
    // Used up at once, so that a later visit to the cell without typing does not validate it
    // again. Row -1 matches no real cell.
    typed_ = {false, -1, -1};
    const RowGridCodes codes = GridCodes(g.layout());
    // A code copied from the row above counts as typed: it is validated, and reported as a
    // duplicate of its source.
    const bool repeated = CopyCellAboveOnPlus(g, row, column);
    switch (column) {
    case CodeCode: {
        // Only a code typed is padded: one the file holds stays as the sheets know it.
        if (IsBlank(g.cell(row, column)) || !(typed || repeated)) break;
        const QString code = ValidateCostCode(g.cell(row, CodeCode));
        // Stored before counting, so the cell is one of the occurrences and more than 1 means that
        // another cell has the same code.
        g.setCell(row, CodeCode, code);
        if (countCode(code) > 1) ErrorBox(QStringLiteral("Codice \"") + code + QStringLiteral("\" duplicato"));
        break;
    }
    case CodeDescription:
    // The unit is cut to 15 characters before cleaning, in the same order as in load and codes, so
    // the cell shows what will be saved.
    case CodeUnit: g.setCell(row, column, CleanText(column == CodeUnit ? g.cell(row, column).left(15) : g.cell(row, column))); break;
    case CodeQuantity:
        // A number the load could not read stays as the file's text until it is retyped.
        if (!unread(lower, row, column)) g.setCell(row, column, NormalizeNumberCell(g.cell(row, column), codes.quantity));
        break;
    case CodePrice:
        if (!unread(lower, row, column)) g.setCell(row, column, NormalizeNumberCell(g.cell(row, column), codes.price));
        break;
    default: break;
    }
    if (g.cell(row, column) != before) modified = true;
}

bool CostCodesEditor::applyKey(bool lower, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Tab) return false;
    RowGrid& g = grid(lower);
    const int row = g.currentRow(), column = g.currentColumn();
    if (row < 1) return false;
    // Runs while the cell is still current, before the cursor moves away.
    leaveCell(lower, row, column);
    int nextRow = row, nextColumn = column;
    if (enter && column < CodePrice) {
        nextColumn = column + 1;
    } else if (enter || column == CodePrice) {
        nextColumn = CodeCode;
        // After the price the cursor goes to the next row's code. On the last row it returns to
        // that row's own code cell, as no row is added here.
        if (row + 1 < g.rowCount()) nextRow = row + 1;
    } else {
        nextColumn = column + 1;
    }
    g.setCurrentCell(nextRow, nextColumn);
    return true;
}

// The row stays in place as a blank one; saving skips it because it has no code.
void CostCodesEditor::clearCurrentRow() {
    RowGrid& g = grid(lowerClicked);
    const int row = g.currentRow();
    if (row < 1) return;
    for (int c = 0; c < CodeColumnCount; ++c) {
        g.setCell(row, c, QString());
        // A mark left behind would make save refuse a new code entered in this row, even with its
        // number cells blank.
        unread_[lowerClicked ? 1 : 0].remove(row * CodeColumnCount + c);
    }
    modified = true;
}

// Rows holding just a unit or a number do not count, so sorting and printing leave them out when
// they come last.
int CostCodesEditor::lastUsedRow(const RowGrid& grid) {
    for (int r = grid.rowCount() - 1; r >= 1; --r)
        if (!IsBlank(grid.cell(r, CodeCode)) || !IsBlank(grid.cell(r, CodeDescription))) return r;
    return 0;
}

void CostCodesEditor::sortBy(int column) {
    for (RowGrid* g : {&income, &expense}) {
        const int last = lastUsedRow(*g);
        // Skips this grid alone; the other is still sorted and the direction turns all the same. A
        // blank row above the last used one is sorted as an empty text.
        if (last < 1 || CancelLongSort(last)) continue;
        // Character values, as the files hold them; equal texts keep their order.
        std::vector<int> order;
        for (int r = 1; r <= last; ++r) order.push_back(r);
        const bool ascending = CostCodesSortAscending;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QString& ta = g->cells.cellText(a, column);
            const QString& tb = g->cells.cellText(b, column);
            // Descending swaps the operands instead of negating the test, because equal texts must
            // compare as false both ways for the sort to be valid and stable.
            return ascending ? ta < tb : tb < ta;
        });
        // Rows are written over while others are still to be read, so both the cells and the marks
        // are taken from copies.
        TextGrid before = g->cells;
        QSet<int>& marks = unread_[g == &expense ? 1 : 0];
        const QSet<int> marked = marks;
        marks.clear();
        for (int i = 0; i < int(order.size()); ++i)
            for (int c = 0; c < CodeColumnCount; ++c) {
                const int from = order[std::size_t(i)];
                g->cells.setCell(i + 1, c, before.cell(from, c));
                // The mark moves with its row: if row 4 becomes row 1, its quantity mark changes
                // from 23 to 8. Otherwise a good number would be refused and the damaged one
                // missed.
                if (marked.contains(from * CodeColumnCount + c)) marks.insert((i + 1) * CodeColumnCount + c);
            }
        g->notifyReset();
    }
    // Turned after both grids, so that they are sorted the same way.
    CostCodesSortAscending = !CostCodesSortAscending;
}

QString CostCodesEditor::codeSortHint() {
    return CostCodesSortAscending ? QStringLiteral("Ordinamento per codice") : QStringLiteral("Ordinamento per codice decrescente");
}

QString CostCodesEditor::descriptionSortHint() {
    return CostCodesSortAscending ? QStringLiteral("Ordinamento per descrizione")
                                  : QStringLiteral("Ordinamento per descrizione decrescente");
}

// The list follows the grids as shown, so the last sort decides the order in the file. On failure,
// out holds the codes before the refused row and must not be used.
bool CostCodesEditor::codes(std::vector<RecCODM>& out, QString& error) const {
    out.clear();
    const RowGridCodes rc = GridCodes(income.layout());
    for (const RowGrid* g : {&income, &expense}) {
        for (int r = 1; r < g->rowCount(); ++r) {
            // A row without a code is left out even when it has a description.
            if (IsBlank(g->cell(r, CodeCode))) continue;
            RecCODM c;
            // Saved as shown: typed codes were normalised when their cell was left.
            c.COD = SheetFileCode(g->cell(r, CodeCode));
            c.DESCR = CleanText(g->cell(r, CodeDescription));
            c.UM = CleanText(g->cell(r, CodeUnit).left(15));
            const bool lower = g == &expense;
            // Starts from the load's marks, so a damaged number is refused until it is retyped or
            // its row cleared. The same flag is handed to both conversions below.
            bool bad = unread(lower, r, CodeQuantity) || unread(lower, r, CodePrice);
            c.Qta = RoundByCode(rc.quantity, TextToFloat(g->cell(r, CodeQuantity), rc.quantity, bad));
            c.Prz = RoundByCode(rc.price, TextToFloat(g->cell(r, CodePrice), rc.price, bad));
            if (bad) {
                error = QStringLiteral("Dati numerici errati: codice ") + c.COD + QStringLiteral(" (") +
                        (g == &income ? QStringLiteral("Entrate") : QStringLiteral("Uscite")) +
                        QStringLiteral(", riga ") + QString::number(r) + QLatin1Char(')');
                return false;
            }
            out.push_back(c);
        }
    }
    return true;
}

bool CostCodesEditor::save() {
    std::vector<RecCODM> list;
    QString error;
    // All rows are checked before the file is touched, so a bad number leaves the file on disk as
    // it was.
    if (!codes(list, error)) {
        ErrorBox(error);
        return false;
    }
    const QString real = ResolveExistingPath(file);
    // Another program (a second copy of this one, on another site of the same codes) may have
    // saved the codes since they were read.
    if (!ConfirmSaveOverChangedFile(real, CostCodesDocumentNoun)) return false;
    if (!WriteFileWithBackup(real, JoinLines(CostCodeFileLines(list)), BackupName(real), &error)) {
        ErrorBox(QStringLiteral("Nel salvataggio codici costi [") + ToSlashes(real) + QStringLiteral("]: ") + error);
        return false;
    }
    // Without this, the next save would take this one for a change by another program and ask
    // about it.
    RememberFileStamp(real);
    // The file has been rewritten from the grids, so the damage found at load no longer describes
    // it.
    fault = FileFault();
    modified = false;
    return true;
}

// Builds the report from the grids as they stand, unsaved edits and current order included.
void CostCodesEditor::writeCodeListReport(bool withIncome, bool withExpense) const {
    BeginTextReport();
    AddTextReportLine(TodayStamp() + QStringLiteral("Elenco Codici"));
    const QSet<int> left{0, 1, 2};
    // Widths from the heading row on: codes without unit or defaults would cut its captions.
    if (withIncome) {
        AddTextReportLine(QString());
        AddTextReportLine(QStringLiteral("Entrate"));
        // An empty grid gives 0 as the last row, which leaves just the headings under the title.
        AddGridToTextReport(income.cells, 0, lastUsedRow(income), 0, left, CostCodesColumnFlags);
    }
    if (withExpense) {
        AddTextReportLine(QString());
        AddTextReportLine(QStringLiteral("Uscite"));
        AddGridToTextReport(expense.cells, 0, lastUsedRow(expense), 0, left, CostCodesColumnFlags);
    }
}

// --- Standard registrations --------------------------------------------------------------------

QString RegistrationLine(const RegistrationFields& fields) {
    QString line;
    for (const QString& f : fields) line += PipeField(f);
    return CleanText(line);
}

RegistrationFields SplitRegistrationLine(const QString& line) {
    RegistrationFields out;
    QString rest = line;
    // Each call takes one field off the front of rest. "a|b|" gives "a", "b" and six blank fields;
    // text after the eighth field is ignored.
    for (QString& f : out) f = rest.isEmpty() ? QString() : SplitPipeField(rest);
    return out;
}

bool IsRegistrationsTable(const QStringList& lines) {
    const qsizetype n = UsedLines(lines);
    // Looks at every other line, since the comment lines between may hold anything. More than
    // eight "|" is accepted, and one short line rejects the whole file.
    for (qsizetype i = 0; i < n; i += 2)
        if (lines.at(i).count(QLatin1Char('|')) < RegFieldCount) return false;
    return true;
}

std::vector<StandardRegistration> ReadRegistrationLines(const QStringList& lines) {
    std::vector<StandardRegistration> out;
    const qsizetype n = UsedLines(lines);
    for (qsizetype i = 0; i < n; i += 2) {
        StandardRegistration r;
        r.fields = SplitRegistrationLine(lines.at(i));
        // A blank comment at the end of the file is dropped with the trailing blank lines, so the
        // last pair may have one line.
        if (i + 1 < n) r.comment = lines.at(i + 1);
        out.push_back(r);
    }
    return out;
}

QStringList RegistrationFileLines(const std::vector<StandardRegistration>& registrations) {
    QStringList lines;
    for (const StandardRegistration& r : registrations) {
        if (IsBlank(r.fields[RegCode]) && IsBlank(r.fields[RegNote])) continue;
        // The comment line is written even when empty: the reader steps by two, and a missing line
        // would make it take comments for registrations.
        lines << RegistrationLine(r.fields) << CleanText(r.comment);
    }
    return lines;
}

bool SiteHasRegistrations(const QString& site) {
    const QString s = TrimBlanks(site);
    return !s.isEmpty() && !s.startsWith(QLatin1Char('.'));
}

RowGridLayout RegistrationsLayout() {
    using K = GridCellKind;
    RowGridLayout l;
    l.columns = {Column("gg", K::Integer),    Column("Codice", K::AlphaCode), Column("Annotazione", K::Comment),
                 Column("U.M.", K::Text),     Column("Q.tà", K::Quantity),    Column("Prezzo", K::Price),
                 Column("Uscite", K::Amount), Column("Entrate", K::Amount),   Column("Commento", K::Text)};
    l.document = RowDocument::Bill;
    l.alphaCodeColumn = RegColCode;
    l.commentColumn = RegColNote;
    l.quantityColumn = RegColQuantity;
    l.priceColumn = RegColPrice;
    l.amountColumn = RegColExpense;
    l.fixedColumns = 0;
    return l;
}

namespace {

// Grid column of each line field.
constexpr int kFieldColumn[RegFieldCount] = {RegColNote,     RegColDay,   RegColCode,    RegColUnit,
                                             RegColQuantity, RegColPrice, RegColExpense, RegColIncome};

}  // namespace

StandardRegistrations::StandardRegistrations() : grid(RegistrationsLayout()) {
    grid.setRowCount(RegistrationBaseRows + 1);
    WriteHeadings(grid);
}

// Keeps at least 30 blank rows below the row in use. Starting from 301 rows, the first growth
// comes at row 271, to 302.
void StandardRegistrations::grow(int used) {
    if (grid.rowCount() < used + 31) grid.setRowCount(used + 31);
}

// The grid is emptied before reading, so a refused file leaves a blank table rather than the old
// one. Unlike the codes editor's load, this does not set file, which is where save writes.
bool StandardRegistrations::load(const QString& path) {
    grid.cells.resize(0, RegColumnCount);
    grid.setRowCount(RegistrationBaseRows + 1);
    WriteHeadings(grid);
    QStringList lines;
    bool exists = false;
    // What is read now is what a later save of the table may replace without asking.
    RememberFileStamp(path);
    bool ok = ReadLines(path, lines, exists);
    if (ok && exists && !IsRegistrationsTable(lines)) {
        ErrorBox(QStringLiteral("Il file ") + ToSlashes(ResolveExistingPath(path)) +
                 QStringLiteral(" non è una tabella di registrazioni standard"));
        ok = false;
    }
    if (ok) {
        int row = 1;
        for (const StandardRegistration& r : ReadRegistrationLines(lines)) {
            grow(row);
            // The line and the grid order their fields differently: the annotation is field 0 but
            // goes to column 2, after day and code.
            for (int f = 0; f < RegFieldCount; ++f) grid.cells.setCell(row, kFieldColumn[f], r.fields[std::size_t(f)]);
            grid.cells.setCell(row, RegColComment, r.comment);
            ++row;
        }
    }
    // Taken in the failed case too, so that filtering cannot bring back rows of the table loaded
    // before.
    copy = grid.cells;
    grid.setCurrentCell(1, 0);
    grid.notifyReset();
    return ok;
}

// Both branches rebuild the grid from copy, so changes made in the grid alone do not survive a
// filter.
void StandardRegistrations::filter(const QString& text) {
    const QString search = UpperText(text);
    if (search.isEmpty()) {
        grid.cells = copy;
    } else {
        grid.cells.resize(0, RegColumnCount);
        // Dropping the rows and adding them back clears the old texts while keeping the size of
        // copy. Matches are then packed from row 1, with blank rows after them.
        grid.cells.resize(copy.rowCount(), RegColumnCount);
        for (int c = 0; c < RegColumnCount; ++c) grid.cells.setCell(0, c, copy.cell(0, c));
        int row = 1;
        for (int r = 1; r < copy.rowCount(); ++r) {
            bool hit = false;
            for (int c = 0; c < RegColumnCount && !hit; ++c) hit = UpperText(copy.cellText(r, c)).contains(search);
            if (!hit) continue;
            for (int c = 0; c < RegColumnCount; ++c) grid.cells.setCell(row, c, copy.cell(r, c));
            ++row;
        }
    }
    grid.setCurrentCell(1, 0);
    grid.notifyReset();
}

void StandardRegistrations::enterEditMode() {
    editMode = true;
    // save writes the rows the grid holds, so those hidden by a filter must be back before
    // editing, or they would be missing from the file.
    grid.cells = copy;
    grid.notifyReset();
}

int StandardRegistrations::lastUsedRow() const {
    for (int r = grid.rowCount() - 1; r >= 1; --r)
        if (!IsBlank(grid.cell(r, RegColCode)) || !IsBlank(grid.cell(r, RegColNote))) return r;
    return 0;
}

QString StandardRegistrations::rowLine(int row) const {
    RegistrationFields f;
    for (int i = 0; i < RegFieldCount; ++i) f[std::size_t(i)] = grid.cell(row, kFieldColumn[i]);
    return RegistrationLine(f);
}

QString StandardRegistrations::currentLine() const { return rowLine(grid.currentRow()); }

// Puts the amount on one side: under income for an income code, nowhere for a comment code, under
// expense otherwise. The other side is emptied, so an amount changes column when its code changes
// kind.
void StandardRegistrations::computeRowAmounts(int row) {
    const RowGridCodes codes = GridCodes(grid.layout());
    const double quantity = TextToFloatOrZero(grid.cell(row, RegColQuantity), codes.quantity);
    const double price = TextToFloatOrZero(grid.cell(row, RegColPrice), codes.price);
    const QString amount = FormatNumber(codes.amount, true, RegistrationAmount(quantity, price));
    const QString code = grid.cell(row, RegColCode);
    const bool comment = IsCommentCode(code), income = IsIncomeCode(code);
    grid.setCell(row, RegColExpense, comment || income ? QString() : amount);
    grid.setCell(row, RegColIncome, income ? amount : QString());
}

bool StandardRegistrations::applyKey(int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Tab) return false;
    const int row = grid.currentRow(), column = grid.currentColumn();
    if (row < 1) return false;
    const RowGridCodes codes = GridCodes(grid.layout());
    CopyCellAboveOnPlus(grid, row, column);
    switch (column) {
    case RegColCode: {
        const QString code = NormaliseCostCode(grid.cell(row, column), true);
        grid.setCell(row, column, code);
        // An annotation already entered is kept; a blank one is filled from the code's
        // description.
        if (IsBlank(grid.cell(row, RegColNote))) grid.setCell(row, RegColNote, StripBracketPart(CostCodeDescription(code)));
        break;
    }
    case RegColQuantity: grid.setCell(row, column, NormalizeNumberCell(grid.cell(row, column), codes.quantity)); break;
    case RegColPrice: grid.setCell(row, column, NormalizeNumberCell(grid.cell(row, column), codes.price)); break;
    default: break;
    }
    if (column == RegColExpense || column == RegColIncome) {
        // A typed amount is kept as quantity x price, or refused with the reason; the cursor
        // then stays on it.
        const QString typed = grid.cell(row, column);
        // Overwrites the amount cells, so the typed text has to be saved first. The computed text
        // is then passed on beside the typed one.
        computeRowAmounts(row);
        const TypedAmount amount = TakeTypedAmount(typed, grid.cell(row, column), column == RegColIncome,
                                                   grid.cell(row, RegColCode), grid.cell(row, RegColQuantity),
                                                   grid.cell(row, RegColPrice), row);
        if (amount.outcome == TypedAmount::Refused) {
            ErrorBox(amount.message);
            // The key counts as handled although the cursor has not moved; the cell now shows the
            // computed amount, not the refused one.
            return true;
        }
        if (amount.outcome == TypedAmount::Taken) {
            grid.setCell(row, RegColQuantity, FormatNumber(codes.quantity, true, amount.quantity));
            grid.setCell(row, RegColPrice, FormatNumber(codes.price, true, amount.price));
            // Computed again from the quantity and price just stored, so that the three cells
            // agree as they are shown.
            computeRowAmounts(row);
        }
    } else if (column >= RegColQuantity && column <= RegColIncome) {
        // Reached for the quantity and the price, as the two amount columns were dealt with above.
        computeRowAmounts(row);
    }
    // Past the comment column the cursor goes to the first cell of the next row; at the end of the
    // last row it stays.
    if (column + 1 < RegColumnCount)
        grid.setCurrentCell(row, column + 1);
    else if (row + 1 < grid.rowCount())
        grid.setCurrentCell(row + 1, 0);
    return true;
}

void StandardRegistrations::sortByCurrentColumn() {
    const int last = lastUsedRow();
    if (last < 2 || CancelLongSort(last)) return;
    // A current column of -1, meaning no current cell, falls back to the first column.
    SortGridRows(grid, std::max(grid.currentColumn(), 0), GridSortKey::Number, true, 1, last);
    grid.notifyReset();
}

bool StandardRegistrations::moveCurrentRow(int step) {
    const int row = grid.currentRow(), other = row + step;
    // Row 0 is the heading, so the first row cannot move up, nor the last one down.
    if (row < 1 || other < 1 || other >= grid.rowCount()) return false;
    for (int c = 0; c < RegColumnCount; ++c) {
        const QString t = grid.cell(row, c);
        grid.setCell(row, c, grid.cell(other, c));
        grid.setCell(other, c, t);
    }
    grid.setCurrentCell(other, grid.currentColumn());
    return true;
}

// Empties the grid and leaves copy and the file alone, so filtering or entering edit mode shows
// the rows again.
void StandardRegistrations::clearAll() {
    for (int r = 1; r < grid.rowCount(); ++r)
        for (int c = 0; c < RegColumnCount; ++c) grid.cells.setCell(r, c, QString());
    grid.notifyReset();
}

void StandardRegistrations::clearCurrentRow() {
    const int row = grid.currentRow();
    if (row < 1) return;
    for (int c = 0; c < RegColumnCount; ++c) grid.setCell(row, c, QString());
}

// Unit, quantity and price are filled in where blank, so values already entered win over the
// code's defaults. The annotation is replaced in any case, and emptied for a code not found.
void StandardRegistrations::takeCode(const QString& code) {
    const int row = grid.currentRow();
    if (row < 1 || IsBlank(code)) return;
    const RowGridCodes codes = GridCodes(grid.layout());
    grid.setCell(row, RegColCode, code);
    const CODM* c = FindCostCode(code);
    if (c) {
        if (IsBlank(grid.cell(row, RegColUnit))) grid.setCell(row, RegColUnit, c->Rec.UM);
        if (IsBlank(grid.cell(row, RegColQuantity)))
            grid.setCell(row, RegColQuantity, FormatNumber(codes.quantity, true, c->Rec.Qta));
        if (IsBlank(grid.cell(row, RegColPrice))) grid.setCell(row, RegColPrice, FormatNumber(codes.price, true, c->Rec.Prz));
    }
    grid.setCell(row, RegColNote, c ? StripBracketPart(c->Rec.DESCR) : QString());
}

bool StandardRegistrations::save() {
    const QString real = ResolveExistingPath(file);
    QStringList existing;
    bool exists = false;
    // The file on disk is read again, as it may not be the one loaded. A missing file passes and
    // is created by the write; an unreadable one stops the save.
    if (!ReadLines(real, existing, exists)) return false;
    if (exists && !IsRegistrationsTable(existing)) {
        ErrorBox(QStringLiteral("Il file ") + ToSlashes(real) +
                 QStringLiteral(" non è una tabella di registrazioni standard: non viene sovrascritto"));
        return false;
    }
    std::vector<StandardRegistration> rows;
    // Every row is collected, blank ones included; RegistrationFileLines drops those with neither
    // code nor annotation, even if they have a comment.
    for (int r = 1; r < grid.rowCount(); ++r) {
        StandardRegistration s;
        for (int f = 0; f < RegFieldCount; ++f) s.fields[std::size_t(f)] = grid.cell(r, kFieldColumn[f]);
        s.comment = grid.cell(r, RegColComment);
        rows.push_back(s);
    }
    // Another program (a second copy of this one) may have saved the table since it was read.
    if (!ConfirmSaveOverChangedFile(real, RegistrationsDocumentNoun)) return false;
    QString error;
    if (!WriteFileWithBackup(real, JoinLines(RegistrationFileLines(rows)), BackupName(real), &error)) {
        ErrorBox(QStringLiteral("Nel salvataggio della tabella [") + ToSlashes(real) + QStringLiteral("]: ") + error);
        return false;
    }
    // Renewed so that the next save compares the file with what was just written.
    RememberFileStamp(real);
    return true;
}

}  // namespace quib
