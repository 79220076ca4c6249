/*
 * Prints a grid through a graphic or a text renderer and remembers which one ran last for each
 * report number. PrintGrid puts header and footer into temporary files and calls RunGridReport,
 * which picks the renderer from the stored letters and goes on with the other one whenever a run
 * changes NextPrintTabular. The steps share globals, so SelectReportRenderer has to run before
 * GetReportSettingsName and StoreReportRenderer. The column choice travels by reference, so a
 * change made in one renderer reaches the next.
 */
#include "printing/grid_print_service.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/text.h"
#include "printing/text_report.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace quib {

int CurrentReportNumber = 0;
// One buffer serves header and footer: PrintGrid fills it twice to write the two files, and the
// text report loads each back into it. Lines a caller left here are lost when a grid is printed.
QStringList ReportMemo;
TextGrid ReportGrid;

namespace {

// Not owned: nothing here deletes it, so a window must stay alive for as long as it is installed.
TextReportView* InstalledTextView = nullptr;
GraphicGridRenderer InstalledGraphicRenderer;
QString JobNameInHand;

// Column choices that live until the program ends, by report number.
std::array<QString, kLastReportNumber + 1> RunColumnFlags;

struct ReportEntry {
    int number;
    const char* table;
    QSet<int> leftAligned;
    // The graphic renderer gets the grid cut to the report's columns, as the text renderer
    // prints them (a grid whose last columns are the window's own: row numbers, ticks).
    bool graphicColumnRange = false;
};

// Built on the first call and not changed afterwards, so the pointers FindEntry returns stay
// valid. A number without an entry, such as 21, can still be printed, but its columns are not cut.
const std::vector<ReportEntry>& Registry() {
    static const std::vector<ReportEntry> entries = {
        {1, "Unità di misura", {0}},
        {2, "Computo metrico", {1, 3}},
        {3, "Lista Categorie", {0, 1}},
        {4, "Somme a disposizione", {0, 1}},
        {5, "Riepilogo x categorie", {0, 1, 2}},
        {6, "Libretto delle misure", {1, 3, 8, 9}},
        {7, "Elenco SAL", {1, 2}},
        {8, "Tabella dei ferri", {1}},
        {9, "Totali per categorie", {0, 1, 2}},
        {10, "Lista", {1, 2, 3, 5, 7}},
        {11, "Personale", {0, 1}},
        {12, "Saldi mensili", {0}},
        {13, "Ricerca", {0, 1, 2, 3}, true},
        {14, "Bilancio", {0, 1}},
        {15, "Analisi", {0, 1, 2}, true},
        {16, "Cronoprogramma", {1, 2, 4, 5, 15}},
        {17, "Riepilogo periodi", {1}},
        {18, "Tabella", {0, 1, 2, 3, 4, 5}},
        {19, "Seleziona articoli", {0, 2, 3, 4}},
        {20, "Ricerca Articoli", {1, 3, 4, 11}},
        {25, "Riepilogo SAL", {0, 1, 2, 3}},
        {28, "Registrazioni standard", {0, 1, 2, 3, 8}},
    };
    return entries;
}

const ReportEntry* FindEntry(int number) {
    for (const ReportEntry& e : Registry())
        if (e.number == number) return &e;
    return nullptr;
}

// Each "|" starts a new line; an empty text is one empty line.
QStringList SplitReportText(const QString& text) { return text.split(QLatin1Char('|')); }

// Builds the whole text again on each pass, because the parameters confirmed in the window may
// have changed columnFlags. The column range goes only to the window, not into the text built
// here.
void RenderTextReport(const TextGrid& grid, int firstColumn, int lastColumn, int firstRow, int lastRow,
                      int bodyEndRow, const QSet<int>& leftAligned, QString& columnFlags, const QString& title,
                      bool hasHeader, bool hasFooter) {
    for (;;) {
        {
            BusyCursor busy;
            BeginTextReport();
            AddTextReportLine(title);
            AddTextReportLine(QString());
            if (hasHeader) {
                LoadReportMemo(QLatin1Char('1'));
                for (const QString& line : std::as_const(ReportMemo)) AddTextReportLine(line);
            }
            AddGridToTextReport(grid, firstRow, lastRow, bodyEndRow, leftAligned, columnFlags);
            if (hasFooter) {
                LoadReportMemo(QLatin1Char('2'));
                for (const QString& line : std::as_const(ReportMemo)) AddTextReportLine(line);
            }
        }
        if (ShowTextReport(grid, firstColumn, lastColumn, columnFlags, true)) return;
    }
}

void RenderGraphicReport(const TextGrid& grid, int lastRow, int bodyEndRow, const QSet<int>& leftAligned,
                         QString& columnFlags, const QString& title, bool hasHeader, bool hasFooter) {
    const int headerMode = hasHeader ? 2 : 0;
    const int footerMode = hasFooter ? 2 : 0;
    if (InstalledGraphicRenderer)
        InstalledGraphicRenderer(grid, lastRow, bodyEndRow, headerMode, footerMode, -1, leftAligned, columnFlags,
                                 GetReportSettingsName(), title);
    else
        PrintGridGraphic(grid, lastRow, bodyEndRow, headerMode, footerMode, -1, leftAligned, columnFlags,
                         GetReportSettingsName(), title);
}

void RunGridReport(const TextGrid& grid, int reportNumber, int firstColumn, int lastColumn, int firstRow,
                   int lastRow, int bodyEndRow, const QSet<int>& leftAligned, QString& columnFlags,
                   const QString& title, bool hasHeader, bool hasFooter) {
    SelectReportRenderer(reportNumber);
    const ReportEntry* entry = FindEntry(reportNumber);
    TextGrid cut;
    // A copy is made only when the range starts at column 0 and the grid has more columns to the
    // right: with 6 columns and lastColumn 3 it holds columns 0 to 3, with lastColumn 5 there is
    // nothing to cut. Column numbers stay the same, so leftAligned still fits.
    const bool cutColumns = entry && entry->graphicColumnRange && firstColumn == 0 && lastColumn >= 0 &&
                            lastColumn < grid.columnCount() - 1;
    if (cutColumns) {
        cut = TextGrid(grid.rowCount(), lastColumn + 1);
        cut.fixedRows = grid.fixedRows;
        cut.fixedColumns = std::min(grid.fixedColumns, lastColumn + 1);
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c <= lastColumn; ++c) cut.setCell(r, c, grid.cellText(r, c));
        cut.columnWidths = grid.columnWidths;
        if (cut.columnWidths.size() > std::size_t(lastColumn + 1)) cut.columnWidths.resize(std::size_t(lastColumn + 1));
    }
    // A renderer that ends because the user picked the other one hands over to it at once.
    for (;;) {
        // Noted before the run because the renderer may change NextPrintTabular. True (graphic)
        // coming back as false leads to a pass with the text report; an unchanged value ends the
        // loop.
        const bool tabular = NextPrintTabular;
        if (tabular)
            RenderGraphicReport(cutColumns ? cut : grid, lastRow, bodyEndRow, leftAligned, columnFlags, title, hasHeader,
                                hasFooter);
        else
            RenderTextReport(grid, firstColumn, lastColumn, firstRow, lastRow, bodyEndRow, leftAligned, columnFlags,
                             title, hasHeader, hasFooter);
        if (NextPrintTabular == tabular) break;
    }
    // Stored after the loop, so of several switches only the last one is remembered.
    StoreReportRenderer();
}

}  // namespace

QString ReportTableName(int reportNumber) {
    const ReportEntry* e = FindEntry(reportNumber);
    return e ? QString::fromUtf8(e->table) : QString();
}

QSet<int> ReportLeftAlignedColumns(int reportNumber) {
    const ReportEntry* e = FindEntry(reportNumber);
    return e ? e->leftAligned : QSet<int>();
}

// These numbers have to match the cases of ReportColumnFlags that return a last-use value; a
// number added to just one of the two switches would make this answer wrong.
bool ReportColumnFlagsStored(int reportNumber) {
    switch (reportNumber) {
    case 2:
    case 6:
    case 8:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 19:
    case 20:
    case 25: return true;
    default: return false;
    }
}

QString& ReportColumnFlags(int reportNumber) {
    switch (reportNumber) {
    case 2: return BillTableColumnKinds;
    // The measurement book and the rebar schedule share one choice.
    case 6:
    case 8: return BookTableColumnKinds;
    case 12: return CostReportColumnKinds[1];
    case 13: return CostReportColumnKinds[2];
    case 14: return CostReportColumnKinds[3];
    case 15: return CostReportColumnKinds[4];
    case 16: return CostReportColumnKinds[5];
    case 19: return ArticleListColumnKinds;
    case 20: return MultiListColumnKinds;
    case 25: return ProgressSummaryColumnKinds;
    default: break;
    }
    // Numbers outside 1 to 28 share slot 0. The array has one element more than the highest
    // number, so a valid number is its own index.
    const int slot = (reportNumber >= kFirstReportNumber && reportNumber <= kLastReportNumber) ? reportNumber : 0;
    return RunColumnFlags[std::size_t(slot)];
}

void ResetReportColumnFlags() {
    for (QString& flags : RunColumnFlags) flags.clear();
}

void PrintGrid(const TextGrid& grid, int reportNumber, int firstColumn, int lastColumn, int firstRow, int lastRow,
               int bodyEndRow, const QSet<int>& leftAligned, QString& columnFlags, const QString& title,
               const QString& header, const QString& footer, bool callerFlag) {
    (void)callerFlag;
    ClearReportMemo();
    for (const QString& line : SplitReportText(header)) AddReportMemoLine(line);
    bool written = SaveReportMemo(QLatin1Char('1'));
    ClearReportMemo();
    // The footer file starts with an empty line that sets it apart from the table: footer "T" is
    // written as an empty line and then T.
    AddReportMemoLine(QString());
    for (const QString& line : SplitReportText(footer)) AddReportMemoLine(line);
    // The save stands before && so that the footer is still written when the header failed. One
    // failure drops both from the report, since written decides for header and footer alike.
    written = SaveReportMemo(QLatin1Char('2')) && written;
    // This changes the caller's own string, and so the kept choice when the reference came from
    // ReportColumnFlags.
    if (IsBlank(columnFlags)) columnFlags = QStringLiteral("SSSSSSSSS");
    // A header or footer that could not be written is left out rather than read stale.
    RunGridReport(grid, reportNumber, firstColumn, lastColumn, firstRow, lastRow, bodyEndRow, leftAligned,
                  columnFlags, title, written && !IsBlank(header), written && !IsBlank(footer));
    // The files have to last until RunGridReport returns, since the text report reads them again
    // on each pass.
    QFile::remove(NoteTempFile(QLatin1Char('1')));
    QFile::remove(NoteTempFile(QLatin1Char('2')));
}

GridPrintJobScope::GridPrintJobScope(const QString& jobName) : kept_(JobNameInHand) { JobNameInHand = jobName; }

GridPrintJobScope::~GridPrintJobScope() { JobNameInHand = kept_; }

QString GridPrintJobName() { return JobNameInHand; }

int FindLastFilledGridRow(const TextGrid& grid, int columnA, int columnB) {
    for (int r = grid.rowCount() - 1; r >= 1; --r)
        if (!IsBlank(grid.cellText(r, columnA) + grid.cellText(r, columnB))) return r;
    return 0;
}

int LastNonBlankGridRow(const TextGrid& grid) {
    for (int r = grid.rowCount() - 1; r >= 1; --r)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (!IsBlank(grid.cellText(r, c))) return r;
    return 0;
}

// A number past the end of the letters reads as a blank, which means graphic. With "SN", report 2
// finds N and gets the text report, while report 3 finds no letter and gets the graphic one.
void SelectReportRenderer(int reportNumber) {
    CurrentReportNumber = reportNumber;
    const int i = reportNumber - 1;
    const QChar letter = (i >= 0 && i < ReportRendererChoices.size()) ? ReportRendererChoices.at(i) : QChar(' ');
    NextPrintTabular = letter.unicode() < 33 || letter == QLatin1Char('S') || letter == QLatin1Char('s');
}

// With "S" stored and report 3 last printed as text, the letters grow to "SSS" and then become
// "SSN". The padding leaves report 2 graphic, just as its missing letter did.
void StoreReportRenderer() {
    if (CurrentReportNumber < kFirstReportNumber || CurrentReportNumber > kLastReportNumber) return;
    while (ReportRendererChoices.size() < CurrentReportNumber) ReportRendererChoices += QLatin1Char('S');
    ReportRendererChoices[CurrentReportNumber - 1] = NextPrintTabular ? QLatin1Char('S') : QLatin1Char('N');
}

QString GetReportSettingsName() { return QStringLiteral("Ds_") + IntToText2(CurrentReportNumber); }

void ClearReportMemo() { ReportMemo.clear(); }

void AddReportMemoLine(const QString& text) { ReportMemo.append(text); }

bool SaveReportMemo(QChar letter) {
    const QString path = NoteTempFile(letter);
    QString error;
    if (WriteLineFile(path, ReportMemo, &error)) return true;
    ErrorBox(QStringLiteral("Impossibile scrivere il file ") + path + (error.isEmpty() ? QString() : "\n" + error));
    return false;
}

void LoadReportMemo(QChar letter) {
    ReportMemo.clear();
    ReadLineFile(NoteTempFile(letter), ReportMemo);
}

// Copies the cell texts only; fixed rows, fixed columns and column widths are not carried over.
void CopyGridToReportGrid(const TextGrid& grid) {
    ReportGrid = TextGrid(grid.rowCount(), grid.columnCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c) ReportGrid.setCell(r, c, grid.cellText(r, c));
}

void InstallTextReportView(TextReportView* view) { InstalledTextView = view; }

// The window's answer is turned round: it says true when new parameters were confirmed, and the
// false returned here makes RenderTextReport build the report again.
bool ShowTextReport(const TextGrid& grid, int firstColumn, int lastColumn, QString& columnFlags,
                    bool showRendererChoice) {
    if (!InstalledTextView) return true;
    return !InstalledTextView->showGridReport(grid, firstColumn, lastColumn, columnFlags, showRendererChoice);
}

void ShowFinishedTextReport() {
    if (InstalledTextView) InstalledTextView->showFinishedReport();
}

void InstallGraphicGridRenderer(GraphicGridRenderer renderer) { InstalledGraphicRenderer = std::move(renderer); }

// The installed window and renderer, the job name and ReportRendererChoices keep their values.
void ResetGridReportState() {
    CurrentReportNumber = 0;
    NextPrintTabular = true;
    ReportMemo.clear();
    ReportGrid = TextGrid();
    ResetReportColumnFlags();
    TextReportLines.clear();
    TextReportLandscape = false;
    TextReportFitLabel.clear();
    TextReportFitWarning = false;
    PendingReportLine = QStringLiteral(" ");
    ReportColumnSeparator = QLatin1Char(' ');
}

}  // namespace quib
