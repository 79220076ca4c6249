#pragma once
// The graphic grid report without its window: the page set-up kept from one report to the
// next and in each report's settings file ("<name>.Dst"), the named configurations ("~16"),
// the working copy of the caller's grid that the user edits, sorts and prints (the visible
// grid), the printed grid rebuilt from it before every output, and the PDF file name.
//
// Settings file (data folder, one value a line, code page, CR LF):
//   1 "Vesione291203"; 2-5 margins left, right, top, bottom; 6 copies; 7 line colour;
//   8 line spacing (FormatNumber code 17); 9 block spacing; 10 font size delta;
//   11 orientation; 12-15 grid font name, style (bold 1 + italic 2 + underline 4), size,
//   colour; 16-19 header notes font; 20-23 footer notes font; 24 footer printed; 25 header
//   printed; 26 header on every page; 27 header frame; 28 footer frame; 29 rules between
//   rows; 30 average-based widths; 31 preview zoom; 32 "Max car. colonna". Flags "1"/"0".
#include "core/text_grid.h"
#include "printing/grid_report_layout.h"
#include "printing/pdf_document.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quib {

// The page set-up of the graphic report (module state of the run).
extern GridReportSettings GridPrintSettings;
// The renderer to run next: true the graphic report ("Tabellare"), false the text report.
extern bool NextPrintTabular;

inline constexpr char GridSettingsVersion[] = "Vesione291203";
inline constexpr char GridSettingsExt[] = "Dst";
inline constexpr char GridConfigurationExt[] = "~16";

// The settings file of a settings name: data folder, name + ".Dst" ("Default" when blank).
QString GridPrintSettingsPath(const QString& settingsName);
QStringList GridSettingsLines(const GridReportSettings& settings);
// Reads the lines into settings; false when a number did not read (its value is then 0).
bool ParseGridSettingsLines(const QStringList& lines, GridReportSettings& settings);
// A missing file changes nothing and says nothing; bad numbers: "Dati numerici errati" with
// the file name.
void ReadGridPrintSettings(const QString& settingsName, GridReportSettings& settings);
// Written whole through a temporary file; a failure is reported with the file name.
bool WriteGridPrintSettings(const QString& settingsName, const GridReportSettings& settings);

// What the window shows, widget-free: the page set-up, the texts, the ticks and the visible grid.
struct GridReportForm {
    GridReportSettings Settings;
    QString LineSpacingText;  // "Interlinea" as typed
    QString Title;            // "Titolo"
    QStringList HeaderNotes, FooterNotes;
    QList<bool> ColumnTicks;     // " Dati da stampare ", by source column
    bool EditFirstCells = false;  // "Mod. dati 1° c.r."
    bool Renumber = false;        // "Rinumera"
    bool NextTabular = true;      // " Prossima stampa ": "Tabellare"
    bool HeaderButtonEnabled = true;  // "Ins. Intestazione"
    // Row 0 the source column indices, row 1 the headings, rows 2 onward the data.
    TextGrid Visible;
    // Source columns in the order they are shown.
    std::vector<int> DisplayOrder;
    QSet<int> LeftAligned;
    int LastRow = 0;  // counted as in the caller's grid
    int BodyEndRow = 0;
};

struct GridReportRequest {
    const TextGrid* Grid = nullptr;
    int LastRow = 0;
    int BodyEndRow = 0;
    int HeaderMode = 0;    // 0 none, 1 loaded, 2 loaded and ticked, 3 loaded, stored tick kept
    int FooterMode = 0;
    int Orientation = -1;  // 0 or 1 overrides the stored one
    QSet<int> LeftAligned;
    QString SettingsName;
    QString Title;
};

// "Interlinea" as shown: the spacing with two decimals and a blank in front.
QString LineSpacingText(double spacing);
// Opening: the settings file read, the orientation and modes applied, the visible grid
// filled, the ticks from columnFlags (a blank string becomes "SSSSSSSSS" and ticks all),
// LastRow found when below 1.
void OpenGridReport(GridReportForm& form, const GridReportRequest& request, QString& columnFlags);
// The settings read back from the form: "Interlinea" must read as a positive number
// (else "interlinea errata" and the spacing stays). False when it did not.
bool ReadBackGridSettings(GridReportForm& form);
// Closing: NextPrintTabular, settings read back, the column ticks into columnFlags, the
// settings file written.
void CloseGridReport(GridReportForm& form, const QString& settingsName, QString& columnFlags);

// The last row below the headings that holds a non-empty cell in any column but the first,
// counted from the top of the grid (0 when none).
int LastFilledReportRow(const TextGrid& grid, int firstRow);
// The printed grid from the visible grid: ticked columns in display order, alignment "S"
// for the left-aligned source columns.
GridReportContent BuildPrintedGrid(const GridReportForm& form);

// Key kind of a column: numeric, date or text.
enum class SortKeyKind { Number, Date, Text };
SortKeyKind ReportSortKeyKind(const TextGrid& visible, int column);
// Sorts rows 2 to the last non-empty row by the column; equal keys keep their order. False
// when nothing was sorted (no rows, or the user declined a long sort).
bool SortReportGrid(TextGrid& visible, int column, bool ascending);
// Before the current row (above 1): a blank row, LastRow + 1, renumbered when asked.
bool InsertReportRow(GridReportForm& form, int row);
// The row removed (blanked when the grid has fewer than four rows), LastRow - 1 when removed.
bool DeleteReportRow(GridReportForm& form, int row);
void RenumberReportRows(TextGrid& visible);
// "Ins. Intestazione": header ticked, the button disabled, the user's header lines on top.
void InsertUserHeaderLines(GridReportForm& form);

// Named configurations ("~16").
QStringList GridConfigurationLines(const GridReportForm& form);
// False when a number did not read.
bool ParseGridConfigurationLines(const QStringList& lines, GridReportForm& form);
bool SaveGridReportConfiguration(const GridReportForm& form);
bool LoadGridReportConfiguration(GridReportForm& form);

// The graphic renderer of grid reports: the window "Parametri di Stampa" on a working copy of
// the grid, with the settings of settingsName (".Dst"), until the user closes it without an
// output. On return columnFlags holds one "S"/"N" per grid column and NextPrintTabular the
// user's " Prossima stampa ". Header and footer modes: 0 none, 1 the temporary notes files
// loaded, 2 loaded and ticked, 3 loaded with the stored tick. Orientation 0 or 1 overrides
// the stored one.
void PrintGridGraphic(const TextGrid& grid, int lastRow, int bodyEndRow, int headerMode, int footerMode,
                      int orientation, const QSet<int>& leftAligned, QString& columnFlags,
                      const QString& settingsName, const QString& title);
// The window behind PrintGridGraphic (installed by the program); without one the report
// opens and closes at once, writing its settings.
using GridReportWindowFn = std::function<void(GridReportForm&, const GridReportRequest&, QString&)>;
void SetGridReportWindow(GridReportWindowFn window);

// The PDF file name: the save dialog in the documents folder with the title's file name;
// the name gets ".pdf". Empty when cancelled.
QString ChooseGridReportPdfName(const QString& title);

}  // namespace quib
