/*
 * Holds the working rules of the rebar schedule editor: filling its grid, computing rows and
 * totals, reacting to edits, loading and saving, and the table of weights by diameter. The cell
 * texts are the working data: ComputeRebarRow parses a row's factors and writes product and
 * weights back as text, and ComputeRebarTotals then reads the products and gathers them by
 * diameter in the shared table. So a change to a row needs the row computed first and the totals
 * after. Loading passes from the file through the shared RebarRows into the grid, and saving goes
 * the reverse way, then reloads. The rounding codes in Settings govern both reading and writing of
 * the cells.
 */
#include "accounting/rebar_editing.h"

#include "accounting/rebar_file.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/file_stamp.h"
#include "core/grid_utils.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace quib {

// The functions here work on the state passed to them; AskOpenRebarSchedule is the exception and
// asks about unsaved changes in this one.
RebarEditorState RebarEditor;

namespace {

const QString kRebarFilter = QStringLiteral("Libretto dei Ferri|*.LdF");
// The rebar schedule as the question about a file changed by another program names it.
constexpr DocumentNoun RebarDocumentNoun{"Il libretto dei ferri"};

// Fetched from Settings at each use and not kept, because the codes can change while the grid is
// open.
int NumbersCode() { return Settings.RoundRebarNumbers; }
int LengthsCode() { return Settings.RoundRebarLengths; }
int WeightsCode() { return Settings.RoundRebarWeights; }

// The code a factor column is read and written with.
int FactorCode(int column) { return column == RebarLengthColumn ? LengthsCode() : NumbersCode(); }

QString Cell(const RebarEditorState& e, int row, int column) { return e.grid.cell(row, column); }

// An integer cell (diameter, figure): the number rounded, 0 when blank.
int IntegerCell(const QString& text, bool& bad) {
    double value = 0;
    if (!ParseNumber(text, 1, value)) {
        bad = true;
        return 0;
    }
    // Written as a negated comparison so that a value that is not a number fails it too. The bound
    // keeps the conversion to int defined: 3000000000 gives 0 and the flag.
    if (!(std::fabs(value) < 2147483647.0)) {
        bad = true;
        return 0;
    }
    return int(value);
}

// The number is simply the row's index, so this has to run again after rows are added or moved in.
void Renumber(RebarEditorState& e) {
    for (int r = 1; r < e.grid.rowCount(); ++r) e.grid.setCell(r, RebarNumberColumn, QString::number(r));
}

void FillRow(RebarEditorState& e, int r, const RLfer& row) {
    e.grid.setCell(r, RebarStructureColumn, row.Struttura6);
    e.grid.setCell(r, RebarDiameterColumn, IntToTextOrBlank(row.Diametro));
    e.grid.setCell(r, RebarSimilarColumn, FormatNumber(NumbersCode(), true, row.Psimili));
    e.grid.setCell(r, RebarLengthColumn, FormatNumber(LengthsCode(), true, row.Lungh));
    e.grid.setCell(r, RebarEqualColumn, FormatNumber(NumbersCode(), true, row.Puguali));
    e.grid.setCell(r, RebarFigureColumn, QString::number(row.Figura));
    // The product is worked from the texts just written, not taken from the stored quantity. Those
    // texts are already formatted, so nothing is written back to the factors.
    ComputeRebarRow(e, r, false);
}

}  // namespace

// The long headings also serve as keys: SaveRebarEditor finds the column of a bad cell by them, so
// they must stay different from each other. The two forms for the diameter must differ as well,
// since FillRebarGrid tells the heading style by them.
QString RebarColumnHeading(int column, bool longText) {
    static const char* const kShort[RebarColumnCount] = {"N.",       "Struttura e posizione ferri", "d",
                                                         "P.Simili", "Lunghezza",                   "N.Ferri Ug.",
                                                         "Fig",      "Prodotto",                    "Peso Unit.",
                                                         "Peso Tot."};
    static const char* const kLong[RebarColumnCount] = {"N.",           "Struttura e posizione ferri", "diametro",
                                                        "Pezzi Simili", "Lunghezza",  "N.Ferri Uguali",
                                                        "Figura",       "Prodotto",   "Peso Unitario",
                                                        "Peso Totale"};
    if (column < 0 || column >= RebarColumnCount) return QString();
    return QString::fromLatin1(longText ? kLong[column] : kShort[column]);
}

// True for columns 2 to 5 and 7 to 9. The worked columns are included so that text typed over a
// product or weight is replaced by the figure the factors give; structure and figure number take
// no part.
bool RebarColumnRecomputes(int column) {
    return (column >= RebarDiameterColumn && column <= RebarEqualColumn) ||
           (column >= RebarProductColumn && column <= RebarWeightColumn);
}

// Held to the last column, so that the caption built from it reads a heading inside the grid.
int RebarSpreadColumnFrom(int column) { return std::min(DefaultIfBelow(column, 2, 5), RebarColumnCount - 1); }

QString RebarSpreadCaption(const RebarEditorState& e, int column) {
    return QStringLiteral("Spazia col. da \"") + e.grid.cell(0, RebarNumberColumn) + QStringLiteral("\" a \"") +
           e.grid.cell(0, RebarSpreadColumnFrom(column)) + QStringLiteral("\"");
}

QString RebarEditorCaption(const RebarEditorState& e) {
    return QStringLiteral("Libretto dei Ferri - ") + RebarFile + ModifiedTag(e.modified);
}

void SetRebarHeadings(RebarEditorState& e, bool longText) {
    for (int c = 0; c < RebarColumnCount; ++c) e.grid.setCell(0, c, RebarColumnHeading(c, longText));
}

// Factors and figure number are not looked at: a row holding nothing else counts as blank unless a
// product was worked from it. Saving leaves such rows out, and Enter may fill them.
bool IsBlankRebarRow(const RebarEditorState& e, int row) {
    return IsBlank(Cell(e, row, RebarStructureColumn)) && IsBlank(Cell(e, row, RebarDiameterColumn)) &&
           IsBlank(Cell(e, row, RebarProductColumn));
}

int LastFilledRebarRow(const RebarEditorState& e) {
    for (int r = e.grid.rowCount() - 1; r >= 1; --r)
        if (!IsBlankRebarRow(e, r)) return r;
    return 0;
}

void FillRebarGrid(RebarEditorState& e, int spareRows) {
    // The heading style lives nowhere but in the grid's own row 0, so it is read before the grid
    // is resized and the headings are written again.
    const bool longText = e.grid.cell(0, RebarDiameterColumn) == RebarColumnHeading(RebarDiameterColumn, true);
    e.grid.resize(1 + int(RebarRows.size()) + spareRows, RebarColumnCount);
    // Resizing alone may leave the cells of the previous schedule in rows that survive.
    e.grid.clearRange(1, e.grid.rowCount() - 1);
    SetRebarHeadings(e, longText);
    Renumber(e);
    int r = 1;
    for (const RLfer& row : RebarRows) FillRow(e, r++, row);
    e.grid.setCurrent(1, RebarStructureColumn);
}

void GrowRebarGrid(RebarEditorState& e, int spareRows) {
    // The index of the last row, or 0 for a grid without rows. With 25 rows and 30 spare ones
    // asked, 24 + 1 + 30 gives 55.
    const int keep = std::max(LastFilledRebarRow(e), e.grid.rowCount() - 1);
    e.grid.setRowCount(keep + 1 + spareRows);
    Renumber(e);
}

// Works in three stages: parse the factors, check that each figure typed or formed is within
// bounds, then write. A refusal at either check blanks the worked columns, shows a message and
// returns false with the typed text untouched. Totals are left to the caller.
bool ComputeRebarRow(RebarEditorState& e, int row, bool writeBack) {
    // A row whose figures do not stand: the text stays for the user to mend, and nothing
    // worked from it, from the other factors alone or from the figures it replaced is shown
    // or counted in the totals.
    const auto leaveUnworked = [&] {
        for (int c = RebarProductColumn; c <= RebarWeightColumn; ++c) e.grid.setCell(row, c, QString());
    };
    bool bad = false;
    double factors[3] = {};
    const int columns[3] = {RebarSimilarColumn, RebarLengthColumn, RebarEqualColumn};
    // The loop does not stop at the first unreadable factor, but one message is shown however many
    // there are.
    for (int i = 0; i < 3; ++i) {
        bool error = false;
        factors[i] = TextToFloat(Cell(e, row, columns[i]), FactorCode(columns[i]), error);
        if (error) bad = true;
    }
    if (bad) {
        leaveUnworked();
        ErrorBox(QStringLiteral("dati numerici errati"));
        return false;
    }
    const double product = RebarRowProduct(factors[0], factors[1], factors[2]);
    bool diameterBad = false;
    // An unreadable diameter does not stop the row: it counts as 0 here, and is reported by
    // ComputeRebarTotals and named cell by cell when saving.
    const double w = GetRebarUnitWeight(IntegerCell(Cell(e, row, RebarDiameterColumn), diameterBad));
    const double unitWeight = RoundByCode(WeightsCode(), RoundByCode(LengthsCode(), factors[1]) * w);
    // Formed from the product and not from the rounded unit weight, so the two can differ
    // slightly. With weights to two decimals, a length of 3.5 at 0.888 shows 3.11, while a product
    // of 70 gives 62.16 and not 20 times 3.11, which is 62.2.
    const double weight = RoundByCode(WeightsCode(), product * w);
    // The bound of every figure typed or formed: the typed factors first, then what they form.
    BadCellNote beyond;
    const auto refuse = [&](int column, const QString& text) {
        beyond = {row, RebarColumnHeading(column, true), text, FigureBeyondText()};
    };
    for (int i = 0; i < 3 && beyond.row == 0; ++i)
        if (!FigureHeldToTheCent(factors[i])) refuse(columns[i], TrimBlanks(Cell(e, row, columns[i])));
    if (beyond.row == 0 && !FigureHeldToTheCent(product))
        refuse(RebarProductColumn, FormatNumber(LengthsCode(), false, product));
    if (beyond.row == 0 && !FigureHeldToTheCent(unitWeight))
        refuse(RebarUnitWeightColumn, FormatNumber(WeightsCode(), false, unitWeight));
    if (beyond.row == 0 && !FigureHeldToTheCent(weight))
        refuse(RebarWeightColumn, FormatNumber(WeightsCode(), false, weight));
    if (beyond.row != 0) {
        leaveUnworked();
        ErrorBox(BadCellsMessage({beyond}, QStringLiteral("la riga non è calcolata")));
        return false;
    }
    // A zero product is an unfinished row and not an error: the worked columns are blanked and the
    // result is still true.
    if (!IsNonZero(product)) {
        leaveUnworked();
    } else {
        e.grid.setCell(row, RebarProductColumn, FormatNumber(LengthsCode(), true, product));
        e.grid.setCell(row, RebarUnitWeightColumn, FormatNumber(WeightsCode(), true, unitWeight));
        e.grid.setCell(row, RebarWeightColumn, FormatNumber(WeightsCode(), true, weight));
    }
    // Reached after the checks have passed, so rounding cannot replace text that the user still
    // has to mend.
    if (writeBack)
        for (int i = 0; i < 3; ++i)
            e.grid.setCell(row, columns[i], FormatNumber(FactorCode(columns[i]), true, factors[i]));
    return true;
}

// Rebuilds the whole summary at each call: the lengths by diameter in the shared table, the small
// grid with one column per diameter in use, and the two labels of the footer. Nothing is carried
// over from the previous call, so any change of rows, cursor or mode that matters to the totals
// needs a new call.
void ComputeRebarTotals(RebarEditorState& e) {
    ClearRebarDiameterTotals();
    bool bad = false;
    // Partial totals run from row 1 to the current row, that one included.
    const int last = e.partialTotals ? std::min(e.grid.currentRow, e.grid.rowCount() - 1) : e.grid.rowCount() - 1;
    for (int r = last; r >= 1; --r) {
        // Read from the product cell as shown, so a row whose figures were refused, and so left
        // blank, adds no length.
        const double length = TextToFloat(Cell(e, r, RebarProductColumn), LengthsCode(), bad);
        const int diameter = IntegerCell(Cell(e, r, RebarDiameterColumn), bad);
        AddRebarLengthByDiameter(diameter, length);
    }
    e.totals.fixedRows = 0;
    // Back to the column of captions alone; the diameters of the previous call go, and the loop
    // below adds those now in use.
    e.totals.resize(4, 1);
    e.totals.setCell(0, 0, QStringLiteral("Diametro"));
    e.totals.setCell(1, 0, QStringLiteral("Peso spec."));
    e.totals.setCell(2, 0, QStringLiteral("Lunghezza"));
    e.totals.setCell(3, 0, QStringLiteral("Peso totale"));
    double sumLength = 0, sumWeight = 0;
    for (int i = 1; i <= RebarDiameterCount; ++i) {
        const RebarDiameterEntry& d = RebarDiameterTable[i];
        // The table's entries start at 1, and a diameter without length gets no column.
        if (!IsNonZero(d.Length)) continue;
        // Rounded per diameter and then summed, so the total agrees with the columns shown.
        // Lengths of 70 and 30 at 0.888 give one weight of 88.8, which may differ from the sum of
        // the rows' own rounded weights.
        const double weight = RoundByCode(WeightsCode(), d.Length * d.Weight);
        const int c = e.totals.columnCount();
        e.totals.setColumnCount(c + 1);
        e.totals.setCell(0, c, QString::number(d.Diameter));
        e.totals.setCell(1, c, FormatNumber(WeightsCode(), false, d.Weight));
        e.totals.setCell(2, c, FormatNumber(LengthsCode(), false, d.Length));
        e.totals.setCell(3, c, FormatNumber(WeightsCode(), false, weight));
        sumLength += d.Length;
        sumWeight += weight;
    }
    e.lengthLabel = QStringLiteral("Lunghezza ") + FormatNumber(LengthsCode(), false, sumLength) + QStringLiteral(" m");
    e.weightLabel = QStringLiteral("Peso ") + FormatNumber(WeightsCode(), false, sumWeight) + QStringLiteral(" Kg");
    // Said once at the end, after the readable rows have been totalled.
    ReportBadNumber(bad, QString());
}

// The prefix follows the mode at once, but the figures are those of the last ComputeRebarTotals,
// which has to run after the mode changes.
QString RebarTotalsFooter(const RebarEditorState& e) {
    return (e.partialTotals ? QStringLiteral("Parziali: ") : QStringLiteral("Totali: ")) + e.lengthLabel +
           QStringLiteral("  ") + e.weightLabel;
}

void RebarCellEdited(RebarEditorState& e, int row, int column) {
    TextGrid& g = e.grid;
    if (!g.contains(row, column) || row < 1) return;
    e.modified = true;
    // A lone "+" repeats the cell above. Row 1 is left out because above it are the headings. It
    // comes before the computing, which could not read "+" as a number.
    if (row > 1 && g.cell(row, column) == QLatin1String("+")) g.setCell(row, column, g.cell(row - 1, column));
    if (RebarColumnRecomputes(column)) {
        ComputeRebarRow(e, row, true);
        ComputeRebarTotals(e);
    }
    // A diameter not in the table weighs nothing: said as the cell is left.
    if (column == RebarDiameterColumn) SayAbsentRebarDiameters(e, row, row);
}

// Goes through the rows with a quiet lookup and repeats it aloud for a missing diameter. Each is
// named once per call: with 13 absent, rows holding 12, 13, 13 give one message. Blank and
// unreadable cells and values below 1 are passed over.
void SayAbsentRebarDiameters(const RebarEditorState& e, int first, int last) {
    QList<int> said;
    for (int r = std::max(first, 1); r <= last && r < e.grid.rowCount(); ++r) {
        const QString text = Cell(e, r, RebarDiameterColumn);
        if (IsBlank(text)) continue;
        bool bad = false;
        const int diameter = IntegerCell(text, bad);
        if (bad || said.contains(diameter) || FindRebarDiameter(diameter, false) != 0 || diameter < 1)
            continue;
        said << diameter;
        // Called for its message; the result is already known to be 0.
        FindRebarDiameter(diameter, true);
    }
}

void RebarCellEntered(RebarEditorState& e, bool enter) {
    TextGrid& g = e.grid;
    const int row = g.currentRow, column = g.currentColumn;
    if (!g.contains(row, column) || row < 1) return;
    // The cell is settled before the cursor moves, so that row and totals are right before
    // anything is copied to the next row.
    RebarCellEdited(e, row, column);
    // Without Enter the cursor moves one cell right, from the last column to the next row's
    // structure, and stays put in the grid's last cell.
    if (!enter) {
        if (column + 1 < RebarColumnCount) g.setCurrent(row, column + 1);
        else if (row + 1 < g.rowCount())
            g.setCurrent(row + 1, RebarStructureColumn);
        return;
    }
    // Enter walks the typed columns up to the number of equal bars; from there on it goes to the
    // next row.
    if (column < RebarEqualColumn) {
        g.setCurrent(row, column + 1);
        return;
    }
    // The next row must exist before it is tested and written.
    if (row + 1 >= g.rowCount()) GrowRebarGrid(e);
    const int next = row + 1;
    if (IsBlankRebarRow(e, next)) {
        if (e.repeatMode) {
            for (int c = RebarStructureColumn; c < RebarColumnCount; ++c) g.setCell(next, c, g.cell(row, c));
        } else {
            // Outside repeat mode the diameter alone is carried down. The next row then no longer
            // counts as blank.
            g.setCell(next, RebarDiameterColumn, g.cell(row, RebarDiameterColumn));
        }
    }
    g.setCurrent(next, RebarStructureColumn);
    // A repeated row brings a product with it, so the totals worked above are out of date; a
    // carried diameter adds no length.
    if (e.repeatMode) ComputeRebarTotals(e);
}

// Turns the grid into rows up to the last filled one. Bad cells do not stop the reading: each is
// noted with its grid row, heading, text and reason when a list is given, and passed over in
// silence when badCells is null. The caller decides what a non-empty list means.
RebarRowList RebarRowsFromGrid(const RebarEditorState& e, bool keepBlank, QList<BadCellNote>* badCells) {
    RebarRowList rows;
    const int last = LastFilledRebarRow(e);
    auto noteBad = [&](int r, int c, const QString& reason = QStringLiteral("non è un numero")) {
        if (badCells) badCells->push_back({r, RebarColumnHeading(c, true), Cell(e, r, c), reason});
    };
    auto real = [&](int r, int c, int code) {
        bool bad = false;
        const double value = TextToFloat(Cell(e, r, c), code, bad);
        if (bad) noteBad(r, c);
        else if (!FigureHeldToTheCent(value)) noteBad(r, c, FigureBeyondText());
        return value;
    };
    auto integer = [&](int r, int c) {
        bool bad = false;
        const int value = IntegerCell(Cell(e, r, c), bad);
        if (bad) noteBad(r, c);
        return value;
    };
    std::int32_t n = 0;
    for (int r = 1; r <= last; ++r) {
        if (!keepBlank && IsBlankRebarRow(e, r)) continue;
        RLfer row;
        row.Struttura6 = Cell(e, r, RebarStructureColumn);
        // In the grid's order, so that the first cell named is the first met.
        row.Diametro = integer(r, RebarDiameterColumn);
        row.Psimili = real(r, RebarSimilarColumn, NumbersCode());
        row.Lungh = real(r, RebarLengthColumn, LengthsCode());
        row.Puguali = real(r, RebarEqualColumn, NumbersCode());
        row.Figura = integer(r, RebarFigureColumn);
        row.Quant = real(r, RebarProductColumn, LengthsCode());
        // Counts the rows kept and not the grid's rows: with row 2 blank and left out, grid row 3
        // gets number 2.
        row.NumProg = ++n;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Replaces what is in the window by what the file holds, so unsaved edits are lost. RebarRows is
// not freed here, which lets OpenRebarEditor examine the loaded rows.
void ReloadRebarEditor(RebarEditorState& e) {
    LoadRebarSchedule();
    FillRebarGrid(e);
    e.modified = false;
    ComputeRebarTotals(e);
}

void OpenRebarEditor(RebarEditorState& e) {
    ReloadRebarEditor(e);
    ReportRebarRowProblems(RebarRows, false);
}

// Each step that can refuse comes before the shared rows are replaced: a name for the file,
// readable cells, consent to overwrite a changed file. A false result leaves the grid's texts as
// they were, still marked modified if they were.
bool SaveRebarEditor(RebarEditorState& e) {
    if (IsBlank(RebarFile) && !AskSaveRebarAs()) return false;
    QList<BadCellNote> bad;
    // Blank rows are left out, so after the reload the rows below a gap close up and take new
    // numbers.
    RebarRowList rows = RebarRowsFromGrid(e, false, &bad);
    if (!bad.isEmpty()) {
        // The typed text stays: nothing is written until it reads. The cursor goes where the
        // first mending is due.
        const BadCellNote& first = bad.constFirst();
        // The note carries the heading and not the column number, so the column is found by
        // comparing the long headings.
        for (int c = 0; c < RebarColumnCount; ++c)
            if (RebarColumnHeading(c, true) == first.heading) e.grid.setCurrent(first.row, c);
        ErrorBox(BadCellsMessage(bad, QStringLiteral("il libretto dei ferri non è stato salvato")));
        return false;
    }
    // Another program (a second copy of this one) may have saved the schedule since it was
    // read: "No" keeps the rows in the window, unsaved.
    if (!ConfirmSaveOverChangedFile(RebarScheduleFile(), RebarDocumentNoun)) return false;
    RebarRows = std::move(rows);
    RebarRowCount = int(RebarRows.size());
    if (!SaveRebarSchedule()) return false;
    const int row = e.grid.currentRow, column = e.grid.currentColumn;
    ReloadRebarEditor(e);
    // The same cell position is restored, though closed gaps may have brought another row there.
    if (e.grid.contains(row, column)) e.grid.setCurrent(row, column);
    return true;
}

// True means that the caller may go on: nothing to save, saved, or "No". Any other answer, or a
// save that fails, gives false and keeps the window as it is.
bool AskSaveRebarEditor(RebarEditorState& e) {
    if (!e.modified) return true;
    switch (AskQuestion(QStringLiteral("Libretto dei Ferri"), QStringLiteral("Salvare le modifiche"), false, true)) {
    case AnswerYes: return SaveRebarEditor(e);
    case AnswerNo: return true;
    default: return false;
    }
}

void DeleteRebarRow(RebarEditorState& e) {
    const int row = e.grid.currentRow;
    if (row < 1 || row >= e.grid.rowCount()) return;
    if (!e.deleteAll) {
        const int answer = AskQuestion(QStringLiteral("Cancella riga"), QStringLiteral("Confermi cancellazione riga"),
                                       true, false);
        // The answer "all" is remembered in the state, so later deletions go ahead without asking.
        if (answer == AnswerAll) e.deleteAll = true;
        else if (answer != AnswerYes)
            return;
    }
    // The row is emptied in place; its number stays and the rows below do not move.
    for (int c = RebarStructureColumn; c < RebarColumnCount; ++c) e.grid.setCell(row, c, QString());
    e.modified = true;
    ComputeRebarTotals(e);
}

void InsertRebarRow(RebarEditorState& e) {
    TextGrid& g = e.grid;
    const int row = std::max(1, g.currentRow);
    // The insertion drops the last row, so the grid grows first if that row is in use or the
    // cursor is near the end. With 30 rows and the cursor on 10, rows 10 to 28 move to 11 to 29
    // and blank row 29 goes.
    if (row >= g.rowCount() - 2 || !IsBlankRebarRow(e, g.rowCount() - 1)) GrowRebarGrid(e);
    g.insertRow(row);
    g.setRowCount(g.rowCount() - 1);  // the last (blank) row makes room
    Renumber(e);
    e.modified = true;
    ComputeRebarTotals(e);
}

void ToggleRebarRepeat(RebarEditorState& e) {
    e.repeatMode = !e.repeatMode;
    const int row = e.grid.currentRow;
    // Turning the mode off changes no cells, and row 1 has just the headings above it to repeat.
    if (!e.repeatMode || row < 2 || row >= e.grid.rowCount()) return;
    // A row that already has a product is left as it is; one without is overwritten from column 1
    // on by the row above.
    if (!IsBlankRebarRow(e, row) && NotBlank(Cell(e, row, RebarProductColumn))) return;
    for (int c = RebarStructureColumn; c < RebarColumnCount; ++c) e.grid.setCell(row, c, Cell(e, row - 1, c));
    e.modified = true;
    ComputeRebarTotals(e);
}

void ApplyRebarCellText(RebarEditorState& e, const QString& text) {
    const int row = e.grid.currentRow, column = e.grid.currentColumn;
    if (!e.grid.contains(row, column) || row < 1 || column < 1) return;
    e.grid.setCell(row, column, text);
    e.modified = true;
    // Done whichever column receives the text, so the factors are also rewritten in their rounded
    // form.
    ComputeRebarRow(e, row, true);
    ComputeRebarTotals(e);
    if (column == RebarDiameterColumn) SayAbsentRebarDiameters(e, row, row);
}

// Chooses the name and nothing more: RebarFile changes, but the rows and the grid stay those of
// the previous schedule until the caller loads.
bool AskOpenRebarSchedule(bool askSaveFirst) {
    if (askSaveFirst && !AskSaveRebarEditor(RebarEditor)) return false;
    FileDialogRequest request;
    request.title = QStringLiteral("Libretto da aprire");
    request.filter = kRebarFilter;
    request.fileName = SafeDialogFileName(RebarFile);
    request.startFolder = FolderOfFile(RebarFile);
    request.allowNewFile = true;
    const QString chosen = ChooseOpenFileIn(request, FolderOfFile(RebarFile));
    if (chosen.isEmpty()) return false;
    // RebarFile is kept without its extension, here as in AskSaveRebarAs.
    RebarFile = StripExt(chosen);
    return true;
}

// The dialog opens just when no schedule is named, and without a question about unsaved changes.
bool EnsureRebarScheduleOpen() { return NotBlank(RebarFile) || AskOpenRebarSchedule(false); }

bool AskSaveRebarAs() {
    FileDialogRequest request;
    request.title = QStringLiteral("Salva con nome");
    request.filter = kRebarFilter;
    request.fileName = SafeDialogFileName(RebarFile);
    request.confirmsOverwrite = true;
    const QString chosen = ChooseSaveFileIn(request, FolderOfFile(RebarFile));
    if (chosen.isEmpty()) return false;
    // The extension is completed before the overwrite question, so that the question is about the
    // file that will be written.
    const QString file = DefaultExt(chosen, QString::fromLatin1(RebarFileExt));
    if (!ConfirmOverwrite(ResolveExistingPath(file))) return false;
    // The user agreed to replace that file as it is now: no second question about it.
    RememberFileStamp(file);
    // Set last: a cancelled dialog or a refused overwrite leaves the current name as it was.
    RebarFile = StripExt(file);
    return true;
}

// --- Weight table ----------------------------------------------------------------------------

QString RebarWeightRowMessage(int row) {
    return QStringLiteral("Dati numerici errati: riga ") + QString::number(row);
}

void FillRebarWeightGrid(TextGrid& grid) {
    grid.resize(RebarDiameterCount + 1, 2);
    grid.setCell(0, RebarWeightDiameterColumn, QStringLiteral("Diametro"));
    grid.setCell(0, RebarWeightValueColumn, QStringLiteral("Peso Spec."));
    for (int i = 1; i <= RebarDiameterCount; ++i) {
        RebarDiameterEntry& d = RebarDiameterTable[i];
        // The rounded weight goes back into the table as well, so that cell and table hold the
        // same figure. Grid row and table index are the same number, both starting at 1.
        d.Weight = RoundByCode(WeightsCode(), d.Weight);
        grid.setCell(i, RebarWeightDiameterColumn, IntToTextOrBlank(d.Diameter));
        grid.setCell(i, RebarWeightValueColumn, FormatNumber(WeightsCode(), false, d.Weight));
    }
    grid.setCurrent(1, RebarWeightValueColumn);
}

bool RebarWeightCellEntered(TextGrid& grid) {
    const int row = grid.currentRow, column = grid.currentColumn;
    // Nothing to check outside the data rows, so the caller is free to move on.
    if (!grid.contains(row, column) || row < 1) return true;
    if (row > 1 && grid.cell(row, column) == QLatin1String("+")) grid.setCell(row, column, grid.cell(row - 1, column));
    double value = 0;
    bool read = false;
    if (column == RebarWeightValueColumn) {
        read = ParseNumber(grid.cell(row, column), WeightsCode(), value);
        if (read) grid.setCell(row, column, FormatNumber(WeightsCode(), false, value));
    } else {
        // The bound is tested after a successful parse and before the conversion to a whole
        // number.
        read = ParseNumber(grid.cell(row, column), 1, value) && std::fabs(value) < 2147483647.0;
        if (read) grid.setCell(row, column, IntToTextOrBlank(qint64(value)));
    }
    // Said at once, the text kept for mending: "OK" would refuse it anyway.
    if (!read) ErrorBox(RebarWeightRowMessage(row));
    return read;
}

bool StoreRebarWeightGrid(const TextGrid& grid) {
    // Works on a copy, so one bad row leaves the table in use untouched, earlier rows included.
    auto table = RebarDiameterTable;
    for (int i = 1; i <= RebarDiameterCount && i < grid.rowCount(); ++i) {
        bool bad = false;
        const int diameter = TextToInt(grid.cell(i, RebarWeightDiameterColumn).trimmed(), bad);
        const double weight = TextToFloat(grid.cell(i, RebarWeightValueColumn), WeightsCode(), bad);
        if (bad) {
            ErrorBox(RebarWeightRowMessage(i));
            return false;
        }
        table[i].Diameter = diameter;
        table[i].Weight = weight;
    }
    RebarDiameterTable = table;
    // The rows may have been typed in any order, so the table is sorted again. The schedule's rows
    // are not worked again here and show the old weights until they are computed.
    SortRebarDiameterTable();
    return true;
}

}  // namespace quib
