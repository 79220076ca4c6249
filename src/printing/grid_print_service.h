#pragma once
// Printing a grid as a report: every window that shows a table prints it through PrintGrid,
// with the fixed number of its table (1 to 28). The report opens in the renderer last used
// for that number, the graphic report or the text report, and the user may switch between
// them as often as wanted. Also the line API with which a caller composes a text report, and
// the header and footer files handed to the renderers.
#include "core/text_grid.h"
#include "printing/grid_report.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

// ReportRendererChoices (core/last_session.h): one letter per report number (1-based), "S" the
// graphic report, "N" the text report; a missing letter or a blank selects the graphic report.
// The report in hand. The renderer to run next is NextPrintTabular (printing/grid_report.h).
extern int CurrentReportNumber;

inline constexpr int kFirstReportNumber = 1;
inline constexpr int kLastReportNumber = 28;

// --- The report registry ------------------------------------------------------------------
// The table a report number prints (empty for a number not in use).
QString ReportTableName(int reportNumber);
// The columns the table prints left-aligned; the editors add their code columns.
QSet<int> ReportLeftAlignedColumns(int reportNumber);
// The column choice of a report: the last-use value for the tables whose choice is kept
// from one run to the next (2, 6 and 8 shared, 12 to 16, 19, 20, 25), else a value of the run.
QString& ReportColumnFlags(int reportNumber);
// Whether the column choice of the report is kept in the last-use file.
bool ReportColumnFlagsStored(int reportNumber);
// The run's own column choices back to blank (tests, a new start).
void ResetReportColumnFlags();

// --- The service --------------------------------------------------------------------------
// Prints rows 0 to lastRow of the grid: firstColumn and lastColumn are the text report's
// default column range, firstRow the first row measured for its widths; bodyEndRow 0 the body
// runs to the last row, -3 no heading row, n > 0 the rows after n are totals. header and
// footer: lines separated by "|" (empty for none). A blank columnFlags becomes "SSSSSSSSS";
// the renderer that ran last writes the user's column choice back. The core's windows pass a
// flag of their own at the end, which changes nothing.
void PrintGrid(const TextGrid& grid, int reportNumber, int firstColumn, int lastColumn, int firstRow, int lastRow,
               int bodyEndRow, const QSet<int>& leftAligned, QString& columnFlags, const QString& title,
               const QString& header, const QString& footer, bool callerFlag = true);

// The name the print jobs of the grid prints made while it lives carry to the print system
// (the document's, PrintJobTitle of core/documents.h); outside one a job carries the
// report's title. Scopes do not nest: the inner one's name holds until it ends.
class GridPrintJobScope {
public:
    explicit GridPrintJobScope(const QString& jobName);
    ~GridPrintJobScope();
    GridPrintJobScope(const GridPrintJobScope&) = delete;
    GridPrintJobScope& operator=(const GridPrintJobScope&) = delete;

private:
    QString kept_;
};
// The name of the scope in hand; empty outside any.
QString GridPrintJobName();

// Searching upward from the last row (row 0 never examined): the first row whose cells in
// columns a and b, joined, are not blank; 0 when none.
int FindLastFilledGridRow(const TextGrid& grid, int columnA, int columnB);
// The same over every column: the last row below row 0 with a non-blank cell; 0 when none.
int LastNonBlankGridRow(const TextGrid& grid);

// CurrentReportNumber and NextPrintTabular from ReportRendererChoices.
void SelectReportRenderer(int reportNumber);
// NextPrintTabular written back as letter CurrentReportNumber ("S" padding before it).
void StoreReportRenderer();
// "Ds_" + the report number with at least two digits.
QString GetReportSettingsName();

// --- Header and footer files, and the line buffer ------------------------------------------
extern QStringList ReportMemo;
void ClearReportMemo();
void AddReportMemoLine(const QString& text);
// Writes the buffer to NoteTempFile(letter), replacing it; a failure is reported by name.
bool SaveReportMemo(QChar letter);
// NoteTempFile(letter) into the buffer; an empty buffer when there is no file.
void LoadReportMemo(QChar letter);

// --- The text report ----------------------------------------------------------------------
// The text-report window's own grid (CopyGridToReportGrid).
extern TextGrid ReportGrid;
void CopyGridToReportGrid(const TextGrid& grid);

// The window of the text report, installed by the program (tests install scripted ones).
class TextReportView {
public:
    virtual ~TextReportView() = default;
    // Shows TextReportLines as a grid report; true when closed through "Parametri" and then
    // the parameter dialog was confirmed (its choices taken, columnFlags rewritten). Whatever
    // way the dialog closed, NextPrintTabular holds its " Prossima stampa ".
    virtual bool showGridReport(const TextGrid& grid, int firstColumn, int lastColumn, QString& columnFlags,
                                bool showRendererChoice) = 0;
    // Shows TextReportLines as a finished text: no "Parametri", no "Salva".
    virtual void showFinishedReport() = 0;
};
void InstallTextReportView(TextReportView* view);

// True when the report is done, false when the caller must build it again with new
// parameters. Without a window the report is done at once.
bool ShowTextReport(const TextGrid& grid, int firstColumn, int lastColumn, QString& columnFlags,
                    bool showRendererChoice);
void ShowFinishedTextReport();

// --- The graphic report -------------------------------------------------------------------
// The graphic renderer (grid, last row, body end, header mode, footer mode, orientation,
// left-aligned columns, column flags, settings name, title); it sets NextPrintTabular.
// PrintGridGraphic unless another one is installed (tests).
using GraphicGridRenderer = std::function<void(const TextGrid&, int, int, int, int, int, const QSet<int>&, QString&,
                                               const QString&, const QString&)>;
void InstallGraphicGridRenderer(GraphicGridRenderer renderer);

// The service's and the text report's state back to the start of a run (tests).
void ResetGridReportState();

}  // namespace quib
