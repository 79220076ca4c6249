#pragma once
// The text report without its window: a grid written as lines of fixed-width character
// columns for a monospaced font, fitted to the width of the sheet in characters, with rules,
// line spacing and long cells continued on extra lines. The lines are the content of the
// text-report editor; the window shows them in Courier New at TextReportFontSize.
//
// Every line is written through the pending line, which starts as one blank: so every line
// begins with a blank, and a table row with a blank and the column separator.
#include "core/text_grid.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace quib {

// The sheet is landscape (taken from the printer set-up; false at every start).
extern bool TextReportLandscape;

// The editor's content: one text per line.
extern QStringList TextReportLines;
// The font the editor shows the lines in (QFont::toString()); empty: Courier New at
// TextReportFontSize. A report written in a font of the user's choice sets it and clears it after.
extern QString TextReportEditorFont;
// "Larghezza stampa car. ..." of the last table written, and whether it is a warning (red).
extern QString TextReportFitLabel;
extern bool TextReportFitWarning;

// Font size, line spacing and sheet widths brought back into their ranges.
void ClampTextReportSettings();
// The sheet width in millimetres of the current orientation.
int TextReportSheetWidth();
// Characters a line holds: Round(width x 0.91 / (font size x 0.21)) - 1.
int TextReportCharsPerLine(int sheetWidthMm, int fontSize);

// Layout of one grid written into the report.
struct TextReportLayout {
    int CharsPerLine = 0;
    int FirstColumn = 0;  // first and last flagged column (at most 100)
    int LastColumn = -1;
    std::vector<int> Widths;       // by column index, 0 to LastColumn
    std::vector<bool> Flagged;     // by column index
    QChar Separator = QLatin1Char(' ');
    QString Underline;  // "_" across the table
    QString Dash;       // "-" across the table
    bool Wrap = false;  // long cells go on continuation lines
    QString Label;      // the fit label
    bool Warning = false;
    bool printed(int column) const {
        return column >= FirstColumn && column <= LastColumn && Flagged[std::size_t(column)];
    }
};

// The columns flagged "S" in flags, fitted to the sheet (see the text report's rules:
// measuring, narrowing the widest columns by halves, scaling to fill the line). Given the
// left-aligned columns, a right-aligned column printed after another one, either holding
// a number with blanks among its digits, is measured one
// character wider when the separator and the thousands separator are both blanks, so two
// adjacent amounts never read as one number.
TextReportLayout FitTextReportColumns(const TextGrid& grid, int firstRow, int lastRow, const QString& columnFlags,
                                      int fontSize, const QSet<int>* leftAligned = nullptr);

// The pending line and the separator of the table being written.
extern QString PendingReportLine;
extern QChar ReportColumnSeparator;

// BeginTextReport: editor emptied, settings into range, pending line one blank.
void BeginTextReport();
// Appends text to the pending line (after the separator when the line is still its one blank
// and the text holds the separator) and writes it as a new editor line.
void AddTextReportLine(const QString& text);
// Rows 0 to lastRow of the grid in the layout (firstRow only affects measuring).
void WriteTextReportRows(const TextGrid& grid, int lastRow, int bodyEndRow, const QSet<int>& leftAligned,
                         TextReportLayout& layout);
// Fits and writes the grid; a blank columnFlags becomes "SSSSSSSSS"; nothing is written
// when no column is flagged "S".
void AddGridToTextReport(const TextGrid& grid, int firstRow, int lastRow, int bodyEndRow,
                         const QSet<int>& leftAligned, QString& columnFlags);

// The parameters of "Parametri di Stampa" as the dialog shows them.
struct TextReportParameters {
    int FontSize = 9;
    int LineSpacing = 1;
    int PortraitWidth = 210;  // "Larghezza foglio mm": the field shows the current orientation's
    int LandscapeWidth = 297;
    bool Landscape = false;
    bool Wrap = true;       // "Dividere i dati lunghi su più righe"
    int WrapLines = 1;      // "Righe aggiuntive"
    bool CutWords = false;  // "Troncare le parole"
    bool RowRules = false;
    bool ColumnRules = false;
    bool MinimiseWidth = false;
    QStringList ColumnCaptions;  // trimmed headings of grid row 0
    QList<bool> ColumnTicks;
    bool NextTabular = false;  // " Prossima stampa ": "Tabellare"
};
// The dialog's starting values: the settings, the headings, the ticks from columnFlags (a
// column beyond the string ticked when it lies between firstColumn and lastColumn).
TextReportParameters TextReportParametersFor(const TextGrid& grid, int firstColumn, int lastColumn,
                                             const QString& columnFlags);
// "OK": every setting taken and brought into range, columnFlags one "S"/"N" per item.
void ApplyTextReportParameters(const TextReportParameters& parameters, QString& columnFlags);

}  // namespace quib
