/*
 * Carries a graphic grid report's page set-up and working grid from opening to closing, as plain
 * data without widgets. OpenGridReport fills a GridReportForm from the stored settings, the notes
 * files and the caller's grid. The sort and row functions then change form.Visible, and
 * BuildPrintedGrid turns the form into the content to be drawn. CloseGridReport puts the form's
 * state back into the module variables, the column flags and the settings file. Visible has an
 * extra row on top, so the caller's row r is row r + 1 there, while LastRow and BodyEndRow keep
 * the caller's counting.
 */
#include "printing/grid_report.h"

#include "core/config_sets.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/grid_utils.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/wait_window.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace quib {

// OpenGridReport reads a settings file over these values; when that file does not exist, those of
// the report closed before stay in force.
GridReportSettings GridPrintSettings;
bool NextPrintTabular = true;

namespace {

QString GridFlag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// Reads the values of a settings file one after another, remembering a bad number.
struct SettingsLineReader {
    LineReader in;
    // Set by a number that does not read and not cleared again, so one check after the last field
    // covers the whole file.
    bool bad = false;
    // An unreadable line counts as 0 but still uses up its line, so the fields after it stay in
    // step.
    int integer() {
        bool error = false;
        const int v = TextToInt(in.next().trimmed(), error);
        if (error) bad = true;
        return error ? 0 : v;
    }
    bool flag() { return integer() > 0; }
    double real() {
        bool error = false;
        const double v = TextToFloat(in.next().trimmed(), 17, error);
        if (error) bad = true;
        return error ? 0.0 : v;
    }
    QString text() { return in.next(); }
};

void AddFont(QStringList& lines, const GridReportFont& font) {
    lines << CleanText(font.name) << QString::number(std::clamp(font.style, 0, 7)) << QString::number(font.size)
          << QString::number(font.colour);
}

GridReportFont ReadFont(SettingsLineReader& r) {
    GridReportFont font;
    font.name = CleanText(r.text());
    if (font.name.isEmpty()) font.name = QStringLiteral("Arial");
    font.style = std::clamp(r.integer(), 0, 7);
    font.size = r.integer();
    font.colour = r.integer();
    return font;
}

QStringList ReadNotes(QChar letter) {
    QStringList lines;
    const QString path = NoteTempFile(letter);
    if (QFileInfo::exists(path)) ReadLineFile(path, lines);
    return lines;
}

// Characters below code 33 count as blank, so spaces, tabs and an empty cell do; a no-break space
// (code 160) does not.
bool IsBlankCell(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 33) return false;
    return true;
}

bool OnlyDateCharacters(const QString& text) {
    for (const QChar c : text)
        if (c != QLatin1Char('/') && !c.isDigit()) return false;
    return true;
}

}  // namespace

// --- Settings file ---------------------------------------------------------------------------

QString GridPrintSettingsPath(const QString& settingsName) {
    const QString name = settingsName.trimmed().isEmpty() ? QStringLiteral("Default") : settingsName.trimmed();
    return DataFilePath(name + QLatin1Char('.') + QLatin1String(GridSettingsExt));
}

// The order is the file format: ParseGridSettingsLines reads by position alone, so a field added
// or moved here must be added or moved there too.
QStringList GridSettingsLines(const GridReportSettings& s) {
    QStringList lines;
    lines << QString::fromLatin1(GridSettingsVersion) << QString::number(s.LeftMargin)
          << QString::number(s.RightMargin) << QString::number(s.TopMargin) << QString::number(s.BottomMargin)
          << QString::number(s.Copies) << QString::number(s.LineColour) << FormatNumber(17, false, s.LineSpacing)
          << QString::number(s.BlockSpacing) << QString::number(s.FontSizeDelta) << QString::number(s.Orientation);
    AddFont(lines, s.GridFont);
    AddFont(lines, s.HeaderFont);
    AddFont(lines, s.FooterFont);
    lines << GridFlag(s.FooterPrinted) << GridFlag(s.HeaderPrinted) << GridFlag(s.HeaderEveryPage) << GridFlag(s.HeaderFrame)
          << GridFlag(s.FooterFrame) << GridFlag(s.GridRules) << GridFlag(s.AverageWidths) << QString::number(s.Zoom)
          << QString::number(s.MaxChars);
    return lines;
}

// Fills s while reading, so s is already changed when the result is false. Each read is a
// statement of its own, because the reader moves on one line per call and the order must match
// GridSettingsLines.
bool ParseGridSettingsLines(const QStringList& lines, GridReportSettings& s) {
    SettingsLineReader r{LineReader(lines)};
    // Read to step past the line; its text is not compared with GridSettingsVersion.
    r.text();  // the version
    s.LeftMargin = r.integer();
    s.RightMargin = r.integer();
    s.TopMargin = r.integer();
    s.BottomMargin = r.integer();
    s.Copies = r.integer();
    s.LineColour = r.integer();
    s.LineSpacing = r.real();
    // A spacing of 0 or less would lay every row on one line, a huge one a row on each page.
    if (!(s.LineSpacing > 0 && s.LineSpacing <= 100)) s.LineSpacing = 1.5;
    s.BlockSpacing = r.integer();
    s.FontSizeDelta = r.integer();
    s.Orientation = r.integer();
    s.GridFont = ReadFont(r);
    s.HeaderFont = ReadFont(r);
    s.FooterFont = ReadFont(r);
    s.FooterPrinted = r.flag();
    s.HeaderPrinted = r.flag();
    s.HeaderEveryPage = r.flag();
    s.HeaderFrame = r.flag();
    s.FooterFrame = r.flag();
    s.GridRules = r.flag();
    s.AverageWidths = r.flag();
    s.Zoom = std::clamp(r.integer(), 0, 10);
    s.MaxChars = r.integer();
    return !r.bad;
}

void ReadGridPrintSettings(const QString& settingsName, GridReportSettings& settings) {
    const QString path = GridPrintSettingsPath(settingsName);
    QStringList lines;
    if (!QFileInfo::exists(path) || !ReadLineFile(path, lines)) return;
    const bool ok = ParseGridSettingsLines(lines, settings);
    ReportBadNumber(!ok, path);
}

bool WriteGridPrintSettings(const QString& settingsName, const GridReportSettings& settings) {
    const QString path = GridPrintSettingsPath(settingsName);
    QString error;
    if (WriteLineFile(path, GridSettingsLines(settings), &error)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
    return false;
}

// --- Opening and closing ---------------------------------------------------------------------

QString LineSpacingText(double spacing) { return QLatin1Char(' ') + FormatNumber(12, false, spacing); }

// Searches upward, so the first hit is the answer. Column 0 is left out because it may hold row
// numbers (RenumberReportRows writes them there), which would make an empty row look filled. The
// test is isEmpty, so a cell with one space counts as filled.
int LastFilledReportRow(const TextGrid& grid, int firstRow) {
    for (int row = grid.rowCount() - 1; row >= firstRow; --row)
        for (int c = 1; c < grid.columnCount(); ++c)
            if (!grid.cellText(row, c).isEmpty()) return row;
    return 0;
}

// The stored settings come first, then the request's orientation and modes are laid over them in
// form.Settings. GridPrintSettings keeps the stored values until CloseGridReport copies the form
// back, and the overrides are then saved as well.
void OpenGridReport(GridReportForm& form, const GridReportRequest& request, QString& columnFlags) {
    ReadGridPrintSettings(request.SettingsName, GridPrintSettings);
    form.Settings = GridPrintSettings;
    if (request.Orientation == 0 || request.Orientation == 1) form.Settings.Orientation = request.Orientation;
    form.LineSpacingText = LineSpacingText(form.Settings.LineSpacing);
    form.Title = request.Title;
    form.HeaderNotes = request.HeaderMode == 0 ? QStringList() : ReadNotes(QLatin1Char('1'));
    form.FooterNotes = request.FooterMode == 0 ? QStringList() : ReadNotes(QLatin1Char('2'));
    // Modes 0 and 1 clear the tick and mode 2 sets it, whatever the settings file held.
    if (request.HeaderMode != 3) form.Settings.HeaderPrinted = request.HeaderMode == 2;
    if (request.FooterMode != 3) form.Settings.FooterPrinted = request.FooterMode == 2;
    form.HeaderButtonEnabled = true;
    form.NextTabular = NextPrintTabular;
    form.LeftAligned = request.LeftAligned;
    form.BodyEndRow = request.BodyEndRow;

    static const TextGrid empty(1, 1);
    const TextGrid& grid = request.Grid ? *request.Grid : empty;
    const int columns = std::max(1, grid.columnCount());
    // Row 0 takes the source column indices. BuildPrintedGrid reads them back to find a column's
    // tick and alignment, so an index has to stay with its column.
    form.Visible = TextGrid(grid.rowCount() + 1, columns);
    form.Visible.fixedRows = 2;
    form.Visible.fixedColumns = 1;
    for (int c = 0; c < columns; ++c) {
        form.Visible.setCell(0, c, QString::number(c));
        for (int row = 0; row < grid.rowCount(); ++row) form.Visible.setCell(row + 1, c, grid.cellText(row, c));
    }
    // The first data cell is row 2, column 1; the minimums keep the position inside a smaller
    // grid. A source of one row gives two visible rows, so the current row becomes 1.
    form.Visible.setCurrent(std::min(2, form.Visible.rowCount() - 1), std::min(1, columns - 1));
    form.DisplayOrder.resize(std::size_t(columns));
    std::iota(form.DisplayOrder.begin(), form.DisplayOrder.end(), 0);

    // Nine marks need not match the column count, because a column beyond the end of the string
    // counts as ticked: "SN" with four columns gives true, false, true, true.
    if (IsBlank(columnFlags)) columnFlags = QStringLiteral("SSSSSSSSS");
    form.ColumnTicks.clear();
    for (int c = 0; c < columns; ++c)
        form.ColumnTicks << (c >= columnFlags.size() || columnFlags.at(c) == QLatin1Char('S'));

    form.LastRow = request.LastRow;
    // Row 0 of the caller's grid holds the headings, so the index found is also the number of data
    // rows down to it.
    if (form.LastRow < 1) form.LastRow = std::max(0, LastFilledReportRow(grid, 0));
}

bool ReadBackGridSettings(GridReportForm& form) {
    bool error = false;
    const double spacing = TextToFloat(form.LineSpacingText.trimmed(), 12, error);
    // The negated comparison also refuses a NaN, which a test for spacing <= 0 would let through.
    if (error || !(spacing > 0)) {
        ErrorBox(QStringLiteral("interlinea errata"));
        return false;
    }
    form.Settings.LineSpacing = spacing;
    return true;
}

// The form is saved even when the typed spacing is refused; ReadBackGridSettings has then shown
// its message and kept the old spacing. That call has to come before the copy to
// GridPrintSettings, or a newly typed spacing would miss the file.
void CloseGridReport(GridReportForm& form, const QString& settingsName, QString& columnFlags) {
    NextPrintTabular = form.NextTabular;
    ReadBackGridSettings(form);
    GridPrintSettings = form.Settings;
    columnFlags = CheckListToFlags(form.ColumnTicks);
    WriteGridPrintSettings(settingsName, GridPrintSettings);
}

// --- The printed grid ------------------------------------------------------------------------

GridReportContent BuildPrintedGrid(const GridReportForm& form) {
    GridReportContent content;
    const TextGrid& v = form.Visible;
    std::vector<int> printed;
    for (int column : form.DisplayOrder) {
        bool numberOk = false;
        const int source = v.cellText(0, column).toInt(&numberOk);
        // A row 0 cell that is no valid source index drops its column instead of reading outside
        // ColumnTicks.
        if (numberOk && source >= 0 && source < form.ColumnTicks.size() && form.ColumnTicks.at(source)) {
            printed.push_back(column);
            content.Alignment += form.LeftAligned.contains(source) ? QLatin1Char('S') : QLatin1Char('N');
        }
    }
    // The index row is dropped, so the headings land in row 0. With no column ticked the grid has
    // no columns, and GridReportPass::run skips the table.
    content.Grid = TextGrid(std::max(1, v.rowCount() - 1), int(printed.size()));
    for (std::size_t i = 0; i < printed.size(); ++i)
        for (int row = 1; row < v.rowCount(); ++row) content.Grid.setCell(row - 1, int(i), v.cellText(row, printed[i]));
    content.LastRow = std::clamp(form.LastRow, 0, content.Grid.rowCount() - 1);
    content.BodyEndRow = form.BodyEndRow;
    content.Title = form.Title;
    content.HeaderNotes = form.HeaderNotes;
    content.FooterNotes = form.FooterNotes;
    return content;
}

// --- Sorting and rows ------------------------------------------------------------------------

SortKeyKind ReportSortKeyKind(const TextGrid& visible, int column) {
    bool any = false, numbers = true, dates = true;
    for (int row = 2; row < visible.rowCount(); ++row) {
        const QString& text = visible.cellText(row, column);
        if (IsBlankCell(text)) continue;
        any = true;
        bool error = false;
        TextToFloat(text, 17, error);
        if (error) numbers = false;
        // Digits and slashes alone are not enough: the text must also parse to a date that
        // DateToText can show.
        if (dates && (!OnlyDateCharacters(text.trimmed()) || DateToText(ParseDate(text)).isEmpty())) dates = false;
        if (!numbers && !dates) break;
    }
    if (!any) return SortKeyKind::Text;
    if (numbers) return SortKeyKind::Number;
    return dates ? SortKeyKind::Date : SortKeyKind::Text;
}

// Sorts a list of row numbers and moves the rows afterwards. Whole rows move, column 0 included,
// so row numbers travel with their rows until RenumberReportRows is called.
bool SortReportGrid(TextGrid& visible, int column, bool ascending) {
    if (column < 0 || column >= visible.columnCount()) return false;
    const int last = LastFilledReportRow(visible, 2);
    if (last <= 1) return false;
    // The user can decline here, before a cell has been changed or the wait window is up.
    if (CancelLongSort(last)) return false;
    ShowWaitWindow(QStringLiteral("Ordino Tabella"), false);
    const SortKeyKind kind = ReportSortKeyKind(visible, column);
    // Date cells are replaced by packed dates for the length of the sort, so that they compare as
    // numbers, and turned back into text at the end. A return added between these two steps would
    // leave the packed numbers in the visible grid.
    if (kind == SortKeyKind::Date)
        for (int row = 2; row <= last; ++row)
            visible.setCell(row, column, FormatNumber(0, true, DateTextToPacked(visible.cellText(row, column))));

    // Rows swap only when strictly out of order, so equal keys keep their order: a stable
    // sort gives the same order as the passes of neighbouring swaps.
    std::vector<int> order(std::size_t(last - 1));
    // order[i] is the old row that goes to row i + 2. With last = 5 it starts as 2, 3, 4, 5.
    std::iota(order.begin(), order.end(), 2);
    if (kind == SortKeyKind::Text) {
        // QString compares character codes, so as text 10 comes before 9. Descending swaps the
        // operands instead of negating the result: a negated < is true for equal keys, which
        // breaks the ordering stable_sort requires.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QString& ka = visible.cellText(a, column);
            const QString& kb = visible.cellText(b, column);
            return ascending ? ka < kb : kb < ka;
        });
    } else {
        // Indexed by visible row, which leaves entries 0 and 1 unused; each cell is parsed once
        // here instead of in every comparison.
        std::vector<double> key(std::size_t(last + 1), 0.0);
        for (int row = 2; row <= last; ++row)
            key[std::size_t(row)] = TextToFloatOrZero(visible.cellText(row, column), 17);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return ascending ? key[std::size_t(a)] < key[std::size_t(b)] : key[std::size_t(b)] < key[std::size_t(a)];
        });
    }
    // The rows are gathered in a copy, because writing straight into visible would overwrite rows
    // still to be read.
    TextGrid sorted = visible;
    for (std::size_t i = 0; i < order.size(); ++i)
        for (int c = 0; c < visible.columnCount(); ++c)
            sorted.setCell(int(i) + 2, c, visible.cellText(order[i], c));
    for (int row = 2; row <= last; ++row)
        for (int c = 0; c < visible.columnCount(); ++c) visible.setCell(row, c, sorted.cellText(row, c));

    if (kind == SortKeyKind::Date)
        for (int row = 2; row <= last; ++row)
            visible.setCell(row, column, PackedDateToText(TextToIntOrZero(visible.cellText(row, column))));
    CloseWaitWindow();
    return true;
}

void RenumberReportRows(TextGrid& visible) {
    for (int row = 2; row < visible.rowCount(); ++row) visible.setCell(row, 0, IntToTextBlank(row - 1));
}

bool InsertReportRow(GridReportForm& form, int row) {
    TextGrid& v = form.Visible;
    // Rows 0 and 1 hold the indices and the headings, so 2 is the first row that can be pushed
    // down.
    if (row <= 1 || row >= v.rowCount()) return false;
    v.insertRow(row);
    ++form.LastRow;
    if (form.Renumber) RenumberReportRows(v);
    v.currentRow = row;
    return true;
}

// A grid of three rows has a single data row, and removing it would leave nothing to edit. It is
// cleared instead, and LastRow keeps its value. With four rows or more the row goes, and LastRow
// drops by one but not below 0.
bool DeleteReportRow(GridReportForm& form, int row) {
    TextGrid& v = form.Visible;
    if (row <= 1 || row >= v.rowCount()) return false;
    if (v.rowCount() < 4) {
        for (int r = row; r + 1 < v.rowCount(); ++r)
            for (int c = 0; c < v.columnCount(); ++c) v.setCell(r, c, v.cellText(r + 1, c));
        v.clearRange(v.rowCount() - 1, v.rowCount() - 1);
    } else {
        v.removeRow(row);
        form.LastRow = std::max(0, form.LastRow - 1);
    }
    if (form.Renumber) RenumberReportRows(v);
    v.currentRow = std::min(row, v.rowCount() - 1);
    return true;
}

void InsertUserHeaderLines(GridReportForm& form) {
    form.Settings.HeaderPrinted = true;
    form.HeaderButtonEnabled = false;
    const auto& lines = Settings.UserHeaderLines;
    // The first user line decides for the group: when it is blank nothing is inserted, and when
    // the notes already hold it the group is not added a second time. The tick and the disabled
    // button above apply in these cases too.
    if (IsBlank(lines[0]) || form.HeaderNotes.contains(lines[0])) return;
    QStringList top;
    for (const QString& line : lines)
        if (!IsBlank(line)) top << line;
    form.HeaderNotes = top + form.HeaderNotes;
}

// --- Named configurations --------------------------------------------------------------------

QStringList GridConfigurationLines(const GridReportForm& form) {
    const GridReportSettings& s = form.Settings;
    ConfigSetWriter w;
    w.addFlag(form.EditFirstCells);
    w.addFlag(s.FooterPrinted);
    w.addFlag(s.HeaderPrinted);
    w.addFlag(s.HeaderEveryPage);
    w.addFlag(s.HeaderFrame);
    w.addFlag(s.FooterFrame);
    w.addFlag(s.GridRules);
    w.addFlag(s.AverageWidths);
    w.addText(CheckListToFlags(form.ColumnTicks));
    w.addText(form.LineSpacingText);
    w.addText(form.Title);
    w.addInt(s.LineColour);
    w.addInt(form.NextTabular ? 1 : 0);
    w.addInt(s.Orientation == 1 ? 1 : 0);
    w.addInt(s.MaxChars);
    w.addInt(s.Copies);
    w.addInt(s.LeftMargin);
    w.addInt(s.RightMargin);
    w.addInt(s.TopMargin);
    w.addInt(s.BottomMargin);
    w.addInt(s.BlockSpacing);
    w.addInt(s.FontSizeDelta);
    w.addInt(s.Zoom);
    for (const GridReportFont* f : {&s.GridFont, &s.HeaderFont, &s.FooterFont}) {
        w.addText(CleanText(f->name));
        w.addInt(std::clamp(f->style, 0, 7));
        w.addInt(f->size);
        w.addInt(f->colour);
    }
    w.endFixedPart(ConfigReservedLines(QString::fromLatin1(GridConfigurationExt)));
    return w.lines();
}

// Changes the form while reading, so a false result does not mean it was left alone. The spacing
// arrives as LineSpacingText; Settings.LineSpacing keeps its old value until ReadBackGridSettings
// runs.
bool ParseGridConfigurationLines(const QStringList& lines, GridReportForm& form) {
    GridReportSettings& s = form.Settings;
    ConfigSetReader in(lines);
    form.EditFirstCells = in.readFlag();
    s.FooterPrinted = in.readFlag();
    s.HeaderPrinted = in.readFlag();
    s.HeaderEveryPage = in.readFlag();
    s.HeaderFrame = in.readFlag();
    s.FooterFrame = in.readFlag();
    s.GridRules = in.readFlag();
    s.AverageWidths = in.readFlag();
    // The count comes from the form, so OpenGridReport must have filled ColumnTicks first.
    form.ColumnTicks = FlagsToCheckList(in.readText(), int(form.ColumnTicks.size()));
    form.LineSpacingText = in.readText();
    form.Title = in.readText();
    s.LineColour = in.readInt();
    form.NextTabular = in.readInt() == 1;
    s.Orientation = in.readInt() == 1 ? 1 : 0;
    s.MaxChars = in.readInt();
    s.Copies = in.readInt();
    s.LeftMargin = in.readInt();
    s.RightMargin = in.readInt();
    s.TopMargin = in.readInt();
    s.BottomMargin = in.readInt();
    s.BlockSpacing = in.readInt();
    s.FontSizeDelta = in.readInt();
    s.Zoom = std::clamp(in.readInt(), 0, 10);
    for (GridReportFont* f : {&s.GridFont, &s.HeaderFont, &s.FooterFont}) {
        f->name = CleanText(in.readText());
        // A cleaned name may come out as the closing line, which the file cannot hold as a value.
        if (f->name.isEmpty() || f->name == QLatin1String(ConfigClosingLine)) f->name = QStringLiteral("Arial");
        f->style = std::clamp(in.readInt(), 0, 7);
        f->size = in.readInt();
        f->colour = in.readInt();
    }
    return !in.faulty();
}

bool SaveGridReportConfiguration(const GridReportForm& form) {
    const QString path = ChooseConfiguration(QString(), QString(), QString(), QString::fromLatin1(GridConfigurationExt),
                                             QString(), QString(), true, true);
    if (path.isEmpty()) return false;
    QString error;
    if (!WriteLineFile(path, GridConfigurationLines(form), &error)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
        return false;
    }
    return true;
}

bool LoadGridReportConfiguration(GridReportForm& form) {
    const QString path = ChooseConfiguration(QString(), QString(), QString(), QString::fromLatin1(GridConfigurationExt),
                                             QString(), QString(), false, true);
    if (path.isEmpty()) return false;
    QStringList lines;
    if (!ReadLineFile(path, lines)) {
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + path);
        return false;
    }
    const bool ok = ParseGridConfigurationLines(lines, form);
    ReportBadNumber(!ok, path);
    // True even when a number did not read, because the form has been changed by then.
    return true;
}

namespace {
GridReportWindowFn g_window;
}

void SetGridReportWindow(GridReportWindowFn window) { g_window = std::move(window); }

void PrintGridGraphic(const TextGrid& grid, int lastRow, int bodyEndRow, int headerMode, int footerMode,
                      int orientation, const QSet<int>& leftAligned, QString& columnFlags,
                      const QString& settingsName, const QString& title) {
    GridReportRequest request;
    // A pointer to the caller's grid and not a copy, so the request must not be kept beyond this
    // call.
    request.Grid = &grid;
    request.LastRow = lastRow;
    request.BodyEndRow = bodyEndRow;
    request.HeaderMode = headerMode;
    request.FooterMode = footerMode;
    request.Orientation = orientation;
    request.LeftAligned = leftAligned;
    request.SettingsName = settingsName;
    request.Title = title;
    GridReportForm form;
    // An installed window receives a form that has not been opened; this function calls neither
    // OpenGridReport nor CloseGridReport for it.
    if (g_window) {
        g_window(form, request, columnFlags);
        return;
    }
    OpenGridReport(form, request, columnFlags);
    CloseGridReport(form, settingsName, columnFlags);
}

QString ChooseGridReportPdfName(const QString& title) {
    FileDialogRequest request;
    request.title = QStringLiteral("Nome da dare alla stampa in pdf");
    request.filter = QStringLiteral("File pdf |*.pdf");
    request.startFolder = FolderOrProgramFolder(DefaultDocFolder());
    request.fileName = KeepFileNameChars(title);
    const QString chosen = ChooseSaveFile(request);
    // Returns before PdfFileName is touched, so cancelling keeps the earlier name.
    if (chosen.isEmpty()) return QString();
    PdfFileName = ChangeExt(chosen, QStringLiteral("pdf"));
    return PdfFileName;
}

}  // namespace quib
