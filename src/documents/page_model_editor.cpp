/*
 * Turns a page model into a set of text grids that can be edited cell by cell, and back again.
 * fill() keeps a whole copy of the model in settings and writes its fields and shapes to the
 * grids; build() starts from that copy and overwrites what the grids hold, so parts without a
 * grid, such as pictures and margins, pass through unchanged. Tools on the whole model go the long
 * way round: grids to model, the change, then fill() again, and a cell that does not read as a
 * number stops them. The free functions at the end work on a PageModel alone. Grid and row numbers
 * start at 1, with headings in row 0, while the model's arrays start at 0.
 */
#include "documents/page_model_editor.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace quib {

namespace {

// Grid numbers shown in the grid: two decimals, trailing zeros cut.
constexpr int EditorGridRealCode = 11;

// Indexed by kind - 1, so the order is that of the kinds 1 to 6. ShapeKindText checks the range
// before it reads here.
const char* const EditorShapeKindNames[] = {"Rettangolo",       "Linea",           "Rettangolo arrotondato",
                                      "Ellisse",          "Rettangolo pieno", "Rettangolo arrotondato pieno"};

QString EditorReal(double x) { return FormatNumber(EditorGridRealCode, true, x); }
// Zero becomes an empty cell, which lets an unused row pass as blank in EditorRowBlank.
QString EditorInt(int n) { return n == 0 ? QString() : QString::number(n); }

// The shapes grid is left out because its columns have other meanings: an Mf column number used on
// it would hit the wrong cell.
bool EditorIsFieldGrid(int grid) { return (grid >= 1 && grid <= ModelGridFixed) || grid == ModelGridHeader; }
// The field pages whose rows are fixed codes: rows are copied and cleared, never moved.
bool EditorHasFixedRows(int grid) { return (grid >= 1 && grid <= 5) || grid == ModelGridHeader; }
// Rows of these two grids have no fixed meaning, so they can be inserted, removed and pushed down.
bool EditorRowsMove(int grid) { return grid == ModelGridFixed || grid == ModelGridShapes; }

// Takes numbers from 1 and does not check them. Any grid other than the fixed and header ones is
// taken for a data group, so the shapes grid must not be passed. Grid 2, row 3 gives
// DataFields[1][2].
const RecParDoc2& EditorFieldOf(const PageModel& model, int grid, int row) {
    if (grid == ModelGridFixed) return model.FixedFields[std::size_t(row - 1)];
    if (grid == ModelGridHeader) return model.HeaderFields[std::size_t(row - 1)];
    return model.DataFields[std::size_t(grid - 1)][std::size_t(row - 1)];
}
RecParDoc2& EditorFieldOf(PageModel& model, int grid, int row) {
    // Casting const away is allowed here because the model came in as non-const; it keeps the
    // choice of array in one place.
    return const_cast<RecParDoc2&>(EditorFieldOf(static_cast<const PageModel&>(model), grid, row));
}
// Counts the data rows only; the constructor adds one for the headings.
int EditorFieldRows(int grid) {
    if (grid == ModelGridFixed) return ModelFixedCount;
    if (grid == ModelGridHeader) return ModelHeaderCount;
    if (grid == ModelGridShapes) return ModelShapeCount;
    return ModelGroupSize;
}
// The code that names a field to GetModelFieldValue. Grid 3, row 7 gives 307, which stays unique
// as long as a group has fewer than 100 rows.
int EditorFieldCode(int grid, int row) {
    if (grid == ModelGridFixed) return 1000 + row;
    if (grid == ModelGridHeader) return 600 + row;
    return grid * 100 + row;
}

// A row that holds nothing but defaults: an unused shape keeps its line width of 1.
bool EditorRowBlank(const TextGrid& g, int row, int firstColumn) {
    // The grid's number is not known here, so shapes are told apart by their column count. This
    // works only while the field grids have a different number of columns.
    const bool shapes = g.columnCount() == ModelShapeColumnCount;
    for (int c = firstColumn; c < g.columnCount(); ++c)
        if (NotBlank(g.cellText(row, c)) && !(shapes && c == MsWidth)) return false;
    return true;
}

// Reads the cells of a grid row, noting the ones that do not read as numbers.
class EditorCellReader {
public:
    // Keeps references to the grid and the list, so it must not outlive them. With a null list bad
    // cells are still read but not noted.
    EditorCellReader(const TextGrid& g, int grid, int row, std::vector<ModelBadCell>* bad)
        : g_(g), grid_(grid), row_(row), bad_(bad) {}
    double real(int column) const {
        bool error = false;
        const double x = TextToFloat(TrimBlanks(g_.cellText(row_, column)), EditorGridRealCode, error);
        if (error) note(column);
        return x;
    }
    int integer(int column) const {
        bool error = false;
        const int n = TextToInt(TrimBlanks(g_.cellText(row_, column)), error);
        if (error) note(column);
        return n;
    }
    // A font size: past any page it is refused as a bad number is.
    int size(int column) const {
        // A size over the limit is noted with the bigSize mark and read as 0. Text that is not a
        // number has already been noted by integer().
        const int n = integer(column);
        if (n <= MaxModelFontSize) return n;
        note(column, true);
        return 0;
    }
    QString text(int column) const { return TrimBlanks(g_.cellText(row_, column)); }

private:
    void note(int column, bool bigSize = false) const {
        // Stores the cell's text as typed, untrimmed, so that the message shows what the user
        // sees.
        if (bad_) bad_->push_back({grid_, row_, column, g_.cellText(row_, column), bigSize});
    }
    const TextGrid& g_;
    int grid_, row_;
    std::vector<ModelBadCell>* bad_;
};

// Leaves out MfCaption, because where the caption comes from depends on the grid; fill() sets it.
void EditorFillFieldRow(TextGrid& g, int row, const RecParDoc2& f) {
    g.setCell(row, MfL1, EditorReal(f.Lung1));
    g.setCell(row, MfX1, EditorReal(f.x1));
    g.setCell(row, MfY1, EditorReal(f.y1));
    g.setCell(row, MfFont1, f.Cart1);
    g.setCell(row, MfStyle1, EditorInt(f.Styl1t));
    g.setCell(row, MfSize1, EditorInt(f.Size1));
    g.setCell(row, MfColour1, EditorInt(f.Colr1));
    g.setCell(row, MfAlign1, EditorInt(f.Alln1));
    g.setCell(row, MfDisabled, f.DisParamOk ? QStringLiteral("S") : QString());
    g.setCell(row, MfL2, EditorReal(f.Lung2));
    g.setCell(row, MfX2, EditorReal(f.x2));
    g.setCell(row, MfY2, EditorReal(f.y2));
    g.setCell(row, MfFont2, f.Cart2);
    g.setCell(row, MfStyle2, EditorInt(f.Styl2t));
    g.setCell(row, MfSize2, EditorInt(f.Size2));
    g.setCell(row, MfColour2, EditorInt(f.Colr2));
    g.setCell(row, MfAlign2, EditorInt(f.Alln2));
    g.setCell(row, MfPrefix, f.Prefisso);
    g.setCell(row, MfSuffix, f.Suffisso);
}

// Reads the two placements of a field. With dropZeroLength on, a placement whose length is zero is
// left at its defaults: L1 0 and X1 12.5 give an x1 that is not 12.5 but the default. Its other
// cells are then not read, so bad text in them is not noted either.
RecParDoc2 EditorReadFieldRow(const EditorCellReader& in, bool dropZeroLength) {
    RecParDoc2 f;
    // When dropZeroLength is off the length is not read here, so a bad length cell is noted once,
    // by the read below, and not twice.
    const bool first = !dropZeroLength || IsNonZero(in.real(MfL1));
    const bool second = !dropZeroLength || IsNonZero(in.real(MfL2));
    if (first) {
        f.Lung1 = in.real(MfL1);
        f.x1 = in.real(MfX1);
        f.y1 = in.real(MfY1);
        f.Cart1 = in.text(MfFont1);
        f.Styl1t = in.integer(MfStyle1);
        f.Size1 = in.size(MfSize1);
        f.Colr1 = in.integer(MfColour1);
        f.Alln1 = in.integer(MfAlign1);
    }
    if (second) {
        f.Lung2 = in.real(MfL2);
        f.x2 = in.real(MfX2);
        f.y2 = in.real(MfY2);
        f.Cart2 = in.text(MfFont2);
        f.Styl2t = in.integer(MfStyle2);
        f.Size2 = in.size(MfSize2);
        f.Colr2 = in.integer(MfColour2);
        f.Alln2 = in.integer(MfAlign2);
    }
    const QString disabled = in.text(MfDisabled);
    // Only the first letter counts, in either case, so "si" disables the field too. The next
    // fill() writes it back as a plain S.
    f.DisParamOk = disabled.startsWith(QLatin1Char('S')) || disabled.startsWith(QLatin1Char('s'));
    f.Prefisso = in.text(MfPrefix);
    f.Suffisso = in.text(MfSuffix);
    return f;
}

// Both ends belong to the range, so a range with equal ends still catches items lying exactly on
// it.
bool EditorInRange(const ModelToolSettings& t, double x, double y) {
    return t.fromX <= x && x <= t.toX && t.fromY <= y && y <= t.toY;
}

// The size shrinks with the square root of the factor, more gently than lengths do: size 10 with
// factor 0.81 gives the root of 81, so 9. The factor must not be negative; ApplyModelTool ensures
// this by refusing reductions of 100 or more. The cast to double comes before the product, so a
// large size cannot overflow an int.
int EditorScaledSize(int size, double f) { return int(std::lround(std::sqrt(double(size) * size * f))); }

// Every placement of a model: header lines, data fields, fixed texts.
template <typename Fn>
void EditorForEachField(PageModel& model, Fn fn) {
    // Shapes are not visited; callers loop over them on their own.
    for (RecParDoc2& f : model.HeaderFields) fn(f);
    for (auto& group : model.DataFields)
        for (RecParDoc2& f : group) fn(f);
    for (RecParDoc2& f : model.FixedFields) fn(f);
}

// Both tests matter: an empty slot has a line width of 1 but kind 0, and a typed kind digit can
// lie outside 1 to 6.
bool EditorDrawnShape(const ModelShape& s) { return s.Kind >= 1 && s.Kind <= 6 && s.LineWidth > 0; }

bool EditorInFieldBox(double x, double y, double px, double py, double length, int size) {
    if (!(length > 0)) return false;
    // The box reaches a fifth of the font size above and below y: size 10 at y 50 covers 48 to 52.
    // With size 0 only the exact y is hit.
    const double s = size / 5.0;
    return px <= x && x <= px + length && py - s <= y && y <= py + s;
}

bool EditorFieldHit(const RecParDoc2& f, int x, int y) {
    // A disabled field cannot be picked, whichever placement the point lies on.
    if (f.DisParamOk) return false;
    return EditorInFieldBox(x, y, f.x1, f.y1, f.Lung1, f.Size1) || EditorInFieldBox(x, y, f.x2, f.y2, f.Lung2, f.Size2);
}

bool EditorShapeHit(const ModelShape& s, int x, int y) {
    if (!EditorDrawnShape(s)) return false;
    // The corners may be stored in either order, so they are sorted before the tests.
    const double left = std::min(s.x1, s.x2), right = std::max(s.x1, s.x2);
    const double top = std::min(s.y1, s.y2), bottom = std::max(s.y1, s.y2);
    // A line is hit anywhere in the box between its ends, widened by 1. The widening gives a level
    // or upright line, whose box has no thickness, something to hit.
    if (s.Kind == ShapeLine) return left - 1 <= x && x <= right + 1 && top - 1 <= y && y <= bottom + 1;
    const bool withinX = left - 1 <= x && x <= right + 1;
    const bool withinY = top - 1 <= y && y <= bottom + 1;
    // Other shapes are hit only within 1 of an edge, filled ones included. For a box from 10,20 to
    // 50,40 the points 10,30 and 30,41 hit, while 30,30 in the middle does not.
    const bool nearVertical = withinY && (std::abs(x - left) <= 1 || std::abs(x - right) <= 1);
    const bool nearHorizontal = withinX && (std::abs(y - top) <= 1 || std::abs(y - bottom) <= 1);
    return nearVertical || nearHorizontal;
}

// copyRow and pasteRows must agree on this path. Being a file, the copied rows outlast the editor
// that wrote them.
QString EditorClipboardPath() { return MakeFilePath(ProgramFolder, QString::fromLatin1(ModelClipboardFile)); }

}  // namespace

// Gives text such as "1-Rettangolo". The leading digit is what ShapeKindOfText reads back, so it
// must stay first.
QString ShapeKindText(int kind) {
    if (kind < 1 || kind > 6) return {};
    return QString::number(kind) + QLatin1Char('-') + QString::fromUtf8(EditorShapeKindNames[kind - 1]);
}

int ShapeKindOfText(const QString& text) {
    const QString t = TrimBlanks(text);
    if (t.isEmpty() || !t.at(0).isDigit()) return 0;
    // Only the first digit counts and the name after it is ignored. Values such as 0 or 9 are
    // returned as they are; EditorDrawnShape later treats them as not drawn.
    return t.at(0).digitValue();
}

// The order must match the Ms and Mf column numbers: the constructor sizes each grid from this
// list and badCellsMessage looks headings up by column.
QStringList ModelGridHeadings(int grid) {
    if (grid == ModelGridShapes)
        return {QStringLiteral("N."),   QStringLiteral("Note"),      QStringLiteral("Disegno"),
                QStringLiteral("X1"),   QStringLiteral("Y1"),        QStringLiteral("X2"),
                QStringLiteral("Y2"),   QStringLiteral("Col.Linee"), QStringLiteral("Spessore"),
                QStringLiteral("Col.Sfondo.")};
    return {QStringLiteral("N."),          QStringLiteral("Campo"),    QStringLiteral("L1"),
            QStringLiteral("X1"),          QStringLiteral("Y1"),       QStringLiteral("Carattere-1"),
            QStringLiteral("Stile-1"),     QStringLiteral("Dim-1"),    QStringLiteral("Colore-1"),
            QStringLiteral("Allinea-1"),   QStringLiteral("Disattiva"), QStringLiteral("L2"),
            QStringLiteral("X2"),          QStringLiteral("Y2"),       QStringLiteral("Carattere-2"),
            QStringLiteral("Stile-2"),     QStringLiteral("Dim-2"),    QStringLiteral("Colore-2"),
            QStringLiteral("Allinea-2"),   QStringLiteral("Prefisso"), QStringLiteral("Suffisso")};
}

QString ModelGridPageCaption(int grid) {
    static const char* const captions[] = {"Dimensioni", "Generali", "Dati vari",    "Date",        "SAL e Certif.",
                                           "Personalizzabili", "Costanti", "Schema", "Intestazione"};
    // The list is indexed by grid number and needs an entry for each one below ModelGridCount.
    // Page 0 has a caption although no grid is filled for it.
    if (grid < 0 || grid >= ModelGridCount) return {};
    return QString::fromUtf8(captions[grid]);
}

bool IsModelNumberColumn(int grid, int column) {
    // Only the coordinates count for shapes. Line colour and width are left as typed by cellLeft,
    // though build() reads them as whole numbers.
    if (grid == ModelGridShapes) return column >= MsX1 && column <= MsY2;
    if (!EditorIsFieldGrid(grid)) return false;
    switch (column) {
    case MfL1: case MfX1: case MfY1: case MfStyle1: case MfSize1: case MfColour1: case MfAlign1:
    case MfL2: case MfX2: case MfY2: case MfStyle2: case MfSize2: case MfColour2: case MfAlign2:
        return true;
    default:
        return false;
    }
}

QString ModelToolCaption(ModelToolMode mode) {
    switch (mode) {
    case ModelToolMode::Scale: return QStringLiteral("Riduci");
    case ModelToolMode::Clear: return QStringLiteral("Azzera");
    default: return QStringLiteral("Trasla");
    }
}

PageModelEditor::PageModelEditor() {
    // Starts at 1 because page 0 has no rows to edit.
    for (int n = 1; n < ModelGridCount; ++n) {
        const QStringList headings = ModelGridHeadings(n);
        TextGrid& g = grid(n);
        // One row more than the model has entries, for the headings in row 0.
        g.resize(EditorFieldRows(n) + 1, int(headings.size()));
        for (int c = 0; c < headings.size(); ++c) g.setCell(0, c, headings.at(c));
        for (int r = 1; r < g.rowCount(); ++r) g.setCell(r, 0, QString::number(r));
        g.fixedColumns = 1;
        g.setCurrent(1, 1);
    }
}

void PageModelEditor::fill(const PageModel& model) {
    // Must come before showHeaderTexts(), which takes the texts from settings and not from the
    // model passed in.
    settings = model;
    for (int n = 1; n < ModelGridCount; ++n) {
        TextGrid& g = grid(n);
        g.clearRange(1, g.rowCount() - 1);
        for (int r = 1; r < g.rowCount(); ++r) g.setCell(r, 0, QString::number(r));
        if (n == ModelGridShapes) {
            for (int r = 1; r < g.rowCount(); ++r) {
                const ModelShape& s = model.Shapes[std::size_t(r - 1)];
                g.setCell(r, MsName, s.Name);
                g.setCell(r, MsKind, ShapeKindText(s.Kind));
                g.setCell(r, MsX1, EditorReal(s.x1));
                g.setCell(r, MsY1, EditorReal(s.y1));
                g.setCell(r, MsX2, EditorReal(s.x2));
                g.setCell(r, MsY2, EditorReal(s.y2));
                g.setCell(r, MsLineColour, EditorInt(s.LineColour));
                g.setCell(r, MsWidth, EditorInt(s.LineWidth));
                g.setCell(r, MsFillColour, EditorInt(s.FillColour));
            }
            continue;
        }
        for (int r = 1; r < g.rowCount(); ++r) {
            EditorFillFieldRow(g, r, EditorFieldOf(model, n, r));
            // Fixed fields show their own text and data fields a name looked up by code. Header
            // captions wait for showHeaderTexts() after the loop.
            if (n == ModelGridFixed)
                g.setCell(r, MfCaption, model.FixedTexts[std::size_t(r - 1)]);
            else if (n != ModelGridHeader)
                g.setCell(r, MfCaption, GetModelFieldValue(EditorFieldCode(n, r), true));
        }
    }
    showHeaderTexts();
    // The extent is stored, not followed: edits to cells do not show in it until the next fill()
    // or centre().
    extent = CollectModelExtent(model);
}

// Reads each row whether or not earlier ones had bad cells, so the list covers them all in one
// pass. The model returned is complete even then, and it is for the caller to look at the list
// before using it.
PageModel PageModelEditor::build(std::vector<ModelBadCell>* bad) const {
    PageModel model = settings;
    for (int n = 1; n < ModelGridCount; ++n) {
        const TextGrid& g = grid(n);
        if (n == ModelGridShapes) {
            for (int r = 1; r < g.rowCount() && r <= ModelShapeCount; ++r) {
                const EditorCellReader in(g, n, r, bad);
                ModelShape& s = model.Shapes[std::size_t(r - 1)];
                // Clears the slot first, so nothing from the settings copy survives under the
                // values read from the grid.
                s = ModelShape{};
                s.Name = in.text(MsName);
                s.Kind = ShapeKindOfText(g.cellText(r, MsKind));
                s.x1 = in.real(MsX1);
                s.y1 = in.real(MsY1);
                s.x2 = in.real(MsX2);
                s.y2 = in.real(MsY2);
                s.LineColour = in.integer(MsLineColour);
                s.LineWidth = in.integer(MsWidth);
                s.FillColour = in.integer(MsFillColour);
            }
            continue;
        }
        for (int r = 1; r < g.rowCount() && r <= EditorFieldRows(n); ++r) {
            const EditorCellReader in(g, n, r, bad);
            EditorFieldOf(model, n, r) = EditorReadFieldRow(in, dropZeroLength);
            // Only fixed texts are read back from the caption column. Captions of data and header
            // fields are for display, and typing over them does not change the model.
            if (n == ModelGridFixed) model.FixedTexts[std::size_t(r - 1)] = in.text(MfCaption);
        }
    }
    return model;
}

QStringList PageModelEditor::extentLines() const {
    const auto num = [](double x) { return FormatNumber(EditorGridRealCode, false, x); };
    return {QStringLiteral("Dimensioni Schema: - Orizzontali Min ") + num(extent.minX) + QStringLiteral("   Max ") +
                num(extent.maxX),
            QStringLiteral("- Verticali Min ") + num(extent.minY) + QStringLiteral("   Max ") + num(extent.maxY)};
}

void PageModelEditor::cellLeft(int n, int row, int column, bool enter) {
    if (n < 1 || n >= ModelGridCount) return;
    TextGrid& g = grid(n);
    if (!g.contains(row, column) || row < 1) return;
    // A lone "+" repeats the cell above. Row 1 is excluded because the cell above it is a heading.
    // This step comes first so that the copied value goes through the clean-up below.
    if (TrimBlanks(g.cellText(row, column)) == QLatin1String("+") && row > 1)
        g.setCell(row, column, g.cell(row - 1, column));
    if (IsModelNumberColumn(n, column)) g.setCell(row, column, NormalizeNumberCell(g.cellText(row, column), EditorGridRealCode));
    if (EditorIsFieldGrid(n) && column == MfDisabled) g.setCell(row, column, UpperText(TrimBlanks(g.cellText(row, column))));
    // The name of a shape steers its second corner: an upright line takes X2 from X1, a level one
    // Y2 from Y1. This happens only when the cell is left with enter, and after the number has
    // been normalized, so both cells hold the same text.
    if (n == ModelGridShapes && enter) {
        const QString name = UpperText(g.cellText(row, MsName));
        if (column == MsX1 && name.contains(QLatin1String("VERTICALE"))) g.setCell(row, MsX2, g.cell(row, MsX1));
        if (column == MsY1 && name.contains(QLatin1String("ORIZZONTALE"))) g.setCell(row, MsY2, g.cell(row, MsY1));
    }
}

bool PageModelEditor::duplicateRow(int n, int row) {
    if (n < 1 || n >= ModelGridCount) return false;
    TextGrid& g = grid(n);
    const int last = g.rowCount() - 1;
    // The last row has no row below it to receive the copy.
    if (row < 1 || row >= last) return false;
    // On pages with fixed codes the copy overwrites the next row's values, from MfL1 on, and
    // leaves that row's caption alone.
    if (EditorHasFixedRows(n)) {
        for (int c = MfL1; c < g.columnCount(); ++c) g.setCell(row + 1, c, g.cell(row, c));
        return true;
    }
    // The row that would drop off the end must hold nothing.
    if (!EditorRowBlank(g, last, 1)) {
        WarningBox(QString::fromUtf8(LastRowInUseMessage));
        return false;
    }
    // Removing the blank last row before inserting keeps the row count constant, which the model's
    // fixed arrays rely on. Duplicating row 3 makes the old row 4 row 5.
    g.removeRow(last);
    g.insertRow(row + 1);
    for (int c = 1; c < g.columnCount(); ++c) g.setCell(row + 1, c, g.cell(row, c));
    // Row numbers are plain cell text and moved along with their rows, so they are written again.
    for (int r = 1; r < g.rowCount(); ++r) g.setCell(r, 0, QString::number(r));
    return true;
}

void PageModelEditor::deleteRow(int n, int row) {
    if (n < 1 || n >= ModelGridCount) return;
    TextGrid& g = grid(n);
    if (row < 1 || row >= g.rowCount()) return;
    if (EditorHasFixedRows(n)) {
        // Starting at MfL1 keeps the number and caption, which belong to the fixed code.
        for (int c = MfL1; c < g.columnCount(); ++c) g.setCell(row, c, QString());
        return;
    }
    g.removeRow(row);
    // An empty row at the end makes up for the one removed, so the grid keeps its size.
    g.insertRow(g.rowCount());
    for (int r = 1; r < g.rowCount(); ++r) g.setCell(r, 0, QString::number(r));
}

void PageModelEditor::setRowDisabled(int n, int row, bool disabled) {
    if (!EditorIsFieldGrid(n)) return;
    grid(n).setCell(row, MfDisabled, disabled ? QStringLiteral("S") : QString());
}

bool PageModelEditor::copyRow(int n, int row, bool append) const {
    if (!EditorIsFieldGrid(n)) return false;
    const TextGrid& g = grid(n);
    if (row < 1 || row >= g.rowCount()) return false;
    QString line;
    // Column 0 is left out, since a row number has no meaning at the place of pasting. The caption
    // comes first, and pasteRows counts on that.
    for (int c = 1; c < g.columnCount(); ++c) line += PipeField(g.cellText(row, c));
    QStringList lines;
    const QString path = EditorClipboardPath();
    // A file that can't be read is written anew.
    if (append && QFileInfo::exists(path) && !ReadLineFile(path, lines)) lines.clear();
    if (!append) lines.clear();
    // Appending means reading the old lines and writing the whole file again with the new one at
    // the end.
    lines << line;
    if (!WriteLineFile(path, lines)) {
        ErrorBox(QStringLiteral("Impossibile scrivere il file ") + path);
        return false;
    }
    return true;
}

bool PageModelEditor::pasteRows(int n, int row) {
    if (!EditorIsFieldGrid(n)) return false;
    TextGrid& g = grid(n);
    if (row < 1 || row >= g.rowCount()) return false;
    QStringList lines;
    if (!ReadLineFile(EditorClipboardPath(), lines)) return false;  // no clipboard: nothing to paste
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& l) { return IsBlank(l); }), lines.end());
    // Lines that would run past the grid's end are dropped. With 10 rows, pasting 5 lines at row 8
    // fills rows 8 to 10.
    const int count = std::min(int(lines.size()), g.rowCount() - row);
    if (count <= 0) return true;
    // The check covers all the rows needed before anything is changed, so a refused paste leaves
    // the grid as it was.
    if (EditorRowsMove(n)) {
        // Each pasted row pushes the rows below it down by one: the last rows must be free.
        for (int r = g.rowCount() - count; r < g.rowCount(); ++r)
            if (!EditorRowBlank(g, r, 1)) {
                WarningBox(QString::fromUtf8(LastRowInUseMessage));
                return false;
            }
    }
    for (int k = 0; k < count; ++k) {
        const int r = row + k;
        QString rest = lines.at(k);
        int column = MfCaption;
        if (EditorRowsMove(n)) {
            // Makes room by pushing row r down; the copy left at r is then overwritten. On the
            // last row duplicateRow returns false and does nothing, which is fine because that row
            // was found blank above.
            duplicateRow(n, r);
        } else {
            SplitPipeField(rest);  // the caption belongs to the row
            column = MfL1;
        }
        // Each call to SplitPipeField takes one field off the front of rest. When the line runs
        // out, the remaining cells keep what they held.
        for (; column < g.columnCount() && !rest.isEmpty(); ++column) g.setCell(r, column, SplitPipeField(rest));
    }
    return true;
}

// The model is overwritten even when the result is false, so callers must stop there and not use
// it. The bad cells stay in refusedCells after the message.
bool PageModelEditor::modelFromGrids(PageModel& model) {
    refusedCells.clear();
    model = build(&refusedCells);
    if (refusedCells.empty()) return true;
    ErrorBox(badCellsMessage(refusedCells, false));
    return false;
}

bool PageModelEditor::applyTool(const ModelToolSettings& tool) {
    PageModel model;
    if (!modelFromGrids(model)) return false;
    if (!ApplyModelTool(model, tool)) return false;
    // The grids are rewritten only here, after both the reading and the tool have succeeded. A
    // refusal at either step leaves them untouched.
    fill(model);
    InfoBox(QString::fromUtf8(ToolDoneMessage));
    return true;
}

bool PageModelEditor::centre() {
    PageModel model;
    if (!modelFromGrids(model)) return false;
    extent = CollectModelExtent(model);
    // Only the left margin in settings changes. No grid shows it, so fill() is not needed.
    settings.LeftSpace = CentredLeftSpace(settings.PageWidth, extent);
    return true;
}

// Only cells that already name a font are changed, so empty placements stay empty. The header and
// shapes grids are not touched.
void PageModelEditor::assignFont(const QString& name) {
    for (int n = 1; n <= ModelGridFixed; ++n) {
        TextGrid& g = grid(n);
        for (int r = 1; r < g.rowCount(); ++r)
            for (int c : {int(MfFont1), int(MfFont2)})
                if (NotBlank(g.cellText(r, c))) g.setCell(r, c, name);
    }
    InfoBox(QString::fromUtf8(AssignFontsDone));
}

void PageModelEditor::setDefaultLogo(int which) {
    // The shapes as the grid holds them; a cell that does not read counts as 0 here.
    const PageModel model = build();
    double minX = 0, maxX = 0;
    bool anyMin = false;
    for (const ModelShape& s : model.Shapes) {
        // An empty slot passes this test with its default width of 1, but its zero coordinates
        // neither lower minX, which takes only values above 0, nor raise maxX.
        if (s.LineWidth <= 0) continue;
        if (s.x1 > 0 && (!anyMin || s.x1 < minX)) {
            minX = s.x1;
            anyMin = true;
        }
        maxX = std::max(maxX, s.x2);
    }
    if (!anyMin) minX = settings.PageWidth;
    // Splits the drawn width in two. Shapes from 10 to 200 give 105: choice 0 spans 10 to 105,
    // choice 1 spans 105 to 200, and the full-width one 16 to 194.
    const int middle = int(std::lround(minX + (maxX - minX) / 2));
    // Choices 0 and 1 share the first picture, so one replaces the other. Choice 2 has the second
    // to itself.
    ModelPicture& p = settings.Pictures[std::size_t(which == 2 ? 1 : 0)];
    switch (which) {
    case 0:
        p.FileName = QStringLiteral("facsimile_Logo1.bmp");
        p.x1 = int(std::lround(minX));
        p.x2 = middle;
        p.y1 = 1;
        p.y2 = 42;
        p.CentreH = true;
        break;
    case 1:
        p.FileName = QStringLiteral("facsimile_Logo1.bmp");
        p.x1 = middle;
        p.x2 = int(std::lround(maxX));
        p.y1 = 1;
        p.y2 = 42;
        p.CentreH = true;
        break;
    default:
        p.FileName = QStringLiteral("facsimile_Logo1-f.bmp");
        p.x1 = int(std::lround(minX + 6));
        p.x2 = int(std::lround(maxX - 6));
        p.y1 = 111;
        p.y2 = 222;
        p.CentreH = true;
        p.CentreV = true;
        break;
    }
}

// Shows the model's own header lines if it has them, otherwise the user's lines from the
// program-wide Settings, which is a different object from the member settings.
void PageModelEditor::showHeaderTexts() {
    TextGrid& g = grid(ModelGridHeader);
    for (int r = 1; r < g.rowCount() && r <= ModelHeaderCount; ++r)
        g.setCell(r, MfCaption, settings.OwnHeaderTexts ? settings.HeaderTexts[std::size_t(r - 1)]
                                                        : Settings.UserHeaderLines[std::size_t(r - 1)]);
}

bool PageModelEditor::importModel(const QString& path) {
    // On failure the grids are left alone. On success the model is picked up from the global
    // LoadedPageModel.
    if (!LoadPageModel(path)) return false;
    fill(LoadedPageModel);
    return true;
}

QString PageModelEditor::badCellsMessage(const std::vector<ModelBadCell>& bad, bool saving) {
    QString text = saving ? QStringLiteral("Valori numerici errati, il modello non è stato salvato:")
                          : QStringLiteral("Valori numerici errati, l'operazione non è stata eseguita:");
    // At most 20 cells are listed, to keep the message box readable; with 25 bad cells the text
    // ends in dots after the twentieth.
    const int shown = std::min<int>(int(bad.size()), 20);
    for (int i = 0; i < shown; ++i) {
        const ModelBadCell& b = bad[std::size_t(i)];
        const QStringList headings = ModelGridHeadings(b.grid);
        text += QStringLiteral("\n") + ModelGridPageCaption(b.grid) + QStringLiteral(" riga ") +
                QString::number(b.row) + QStringLiteral(" colonna ") + headings.value(b.column) +
                QStringLiteral(": \"") + b.text + QStringLiteral("\"");
        if (b.bigSize) text += QStringLiteral(" (oltre %1 punti)").arg(MaxModelFontSize);
    }
    if (int(bad.size()) > shown) text += QStringLiteral("\n...");
    return text;
}

// --- Tools on the model ------------------------------------------------------------------------

bool ApplyModelTool(PageModel& model, const ModelToolSettings& t) {
    bool valid = t.toX >= t.fromX && t.toX > 0 && t.toY >= t.fromY && t.toY > 0;
    if (t.mode == ModelToolMode::Shift)
        valid = valid && ((t.useX && IsNonZero(t.amountX)) || (t.useY && IsNonZero(t.amountY)));
    // A reduction of 100 % or more would shrink every item to nothing or turn it over.
    if (t.mode == ModelToolMode::Scale)
        valid = valid && (t.useX || t.useY) && IsNonZero(t.amountX) && t.amountX < 100;
    if (!valid) {
        ErrorBox(QString::fromUtf8(ToolValuesError));
        return false;
    }
    switch (t.mode) {
    case ModelToolMode::Clear:
        EditorForEachField(model, [&](RecParDoc2& f) {
            // One placement in range is enough to clear the whole field, prefix and suffix
            // included. The words of a fixed text are kept in FixedTexts and stay.
            if (EditorInRange(t, f.x1, f.y1) || EditorInRange(t, f.x2, f.y2)) f = RecParDoc2{};
        });
        for (ModelShape& s : model.Shapes)
            if (EditorInRange(t, s.x1, s.y1) || EditorInRange(t, s.x2, s.y2)) s = ModelShape{};
        break;
    case ModelToolMode::Shift: {
        // A coordinate of 0 means not set and stays 0. The range is tested before either value
        // changes. Both ends of a shape are tested separately, so with a range up to 100 and a
        // shift of 5, a line from 90 to 120 becomes 95 to 120.
        const auto shift = [&](double& x, double& y) {
            if (!EditorInRange(t, x, y)) return;
            if (t.useX && x != 0) x += t.amountX;
            if (t.useY && y != 0) y += t.amountY;
        };
        EditorForEachField(model, [&](RecParDoc2& f) {
            shift(f.x1, f.y1);
            shift(f.x2, f.y2);
        });
        for (ModelShape& s : model.Shapes) {
            shift(s.x1, s.y1);
            shift(s.x2, s.y2);
        }
        break;
    }
    case ModelToolMode::Scale: {
        // Both axes use amountX: 25 gives 0.75 for X and for Y alike.
        const double f = 1 - t.amountX / 100;
        const auto placement = [&](double& x, double& y, double& length, int& size) {
            if (!EditorInRange(t, x, y)) return;
            // Length and font size go with the horizontal scaling, so scaling Y alone moves a text
            // without changing how it looks.
            if (t.useX && x != 0) {
                x *= f;
                length *= f;
                size = EditorScaledSize(size, f);
            }
            if (t.useY && y != 0) y *= f;
        };
        EditorForEachField(model, [&](RecParDoc2& r) {
            placement(r.x1, r.y1, r.Lung1, r.Size1);
            placement(r.x2, r.y2, r.Lung2, r.Size2);
        });
        // Unlike placement, this needs no test for 0, since 0 times the factor is still 0.
        const auto corner = [&](double& x, double& y) {
            if (!EditorInRange(t, x, y)) return;
            if (t.useX) x *= f;
            if (t.useY) y *= f;
        };
        for (ModelShape& s : model.Shapes) {
            corner(s.x1, s.y1);
            corner(s.x2, s.y2);
        }
        const auto scaled = [f](int v) { return int(std::lround(v * f)); };
        // The page, its margin and the pictures shrink only if the range spans the full width;
        // otherwise just part of the content was meant. A width of 210 reduced by 10 becomes 189.
        if (t.useX && t.fromX <= 1 && t.toX >= model.PageWidth) {
            model.PageWidth = scaled(model.PageWidth);
            model.LeftSpace = scaled(model.LeftSpace);
            for (ModelPicture& p : model.Pictures) {
                p.x1 = scaled(p.x1);
                p.x2 = scaled(p.x2);
            }
        }
        // The same rule for the height, tested against effectiveHeight() although it is PageHeight
        // that is scaled. A PageHeight of 0 stays 0.
        if (t.useY && t.fromY <= 1 && t.toY >= model.effectiveHeight()) {
            model.PageHeight = scaled(model.PageHeight);
            model.TopSpace = scaled(model.TopSpace);
            for (ModelPicture& p : model.Pictures) {
                p.y1 = scaled(p.y1);
                p.y2 = scaled(p.y2);
            }
        }
        break;
    }
    }
    return true;
}

ModelExtent CollectModelExtent(const PageModel& model) {
    ModelExtent e;
    const auto add = [&e](double x1, double x2, double y) {
        if (!e.any) {
            // The first item sets all four limits. Comparing it with the zeros of a new extent
            // would hold the minimum at 0.
            e = {true, x1, x2, y, y};
            return;
        }
        e.minX = std::min(e.minX, x1);
        e.maxX = std::max(e.maxX, x2);
        e.minY = std::min(e.minY, y);
        e.maxY = std::max(e.maxY, y);
    };
    // EditorForEachField wants a non-const model, but the function given to it below only reads.
    PageModel& m = const_cast<PageModel&>(model);
    EditorForEachField(m, [&](RecParDoc2& f) {
        if (f.DisParamOk) return;
        if (f.Lung1 > 0) add(f.x1, f.x1 + f.Lung1, f.y1);
        if (f.Lung2 > 0) add(f.x2, f.x2 + f.Lung2, f.y2);
    });
    // Empty shape slots (kind 0) lie at 0 and would pull every extent to the page's corner.
    for (const ModelShape& s : model.Shapes) {
        if (!EditorDrawnShape(s)) continue;
        // add() takes one y at a time, so a shape is added twice, once for each corner's height.
        add(std::min(s.x1, s.x2), std::max(s.x1, s.x2), s.y1);
        add(std::min(s.x1, s.x2), std::max(s.x1, s.x2), s.y2);
    }
    return e;
}

int CentredLeftSpace(int width, const ModelExtent& extent) {
    if (!extent.any) return 0;
    // Finds the shift that makes the two side margins equal. For a width of 210 and content from
    // 20 to 180 it is 11 / 2, cut to 5, which moves the content to 25 and 185, with 25 left on
    // each side.
    const int space = int(std::trunc((width - extent.maxX - extent.minX + 1) / 2));
    // Content that already leans right would need a negative shift and gets 0. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow.
    return std::clamp(space, 0, std::max(0, width));
}

// The first hit wins, so the order is a priority: data fields, fixed texts, header lines, then
// shapes. A text on a frame's edge is therefore picked before the frame. The result holds grid and
// row numbers from 1, and an empty place means no hit.
ModelItemPlace FindModelItemAt(const PageModel& model, int x, int y) {
    if (x <= 0 || y <= 0) return {};
    for (int g = 1; g <= ModelDataGroups; ++g)
        for (int i = 1; i <= ModelGroupSize; ++i)
            if (EditorFieldHit(model.DataFields[std::size_t(g - 1)][std::size_t(i - 1)], x, y)) return {g, i};
    for (int i = 1; i <= ModelFixedCount; ++i)
        if (EditorFieldHit(model.FixedFields[std::size_t(i - 1)], x, y)) return {ModelGridFixed, i};
    for (int i = 1; i <= ModelHeaderCount; ++i)
        if (EditorFieldHit(model.HeaderFields[std::size_t(i - 1)], x, y)) return {ModelGridHeader, i};
    for (int i = 1; i <= ModelShapeCount; ++i)
        if (EditorShapeHit(model.Shapes[std::size_t(i - 1)], x, y)) return {ModelGridShapes, i};
    return {};
}

}  // namespace quib
