/*
 * Turns grids into lines of fixed-width text, gathered in TextReportLines. BeginTextReport empties
 * that list and brings the settings into range; AddGridToTextReport then fits a grid's columns to
 * the sheet and writes its rows. Both steps share ReportColumnSeparator and PendingReportLine:
 * fitting sets them, and writing builds each line in the second and blanks the first after the
 * body, so a grid must be fitted before its rows are written. TextReportParametersFor and
 * ApplyTextReportParameters carry the settings and column flags out to a parameter block and back.
 */
#include "printing/text_report.h"

#include "core/last_session.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>

namespace quib {

bool TextReportLandscape = false;
QStringList TextReportLines;
QString TextReportEditorFont;
QString TextReportFitLabel;
bool TextReportFitWarning = false;
QString PendingReportLine = QStringLiteral(" ");
QChar ReportColumnSeparator = QLatin1Char(' ');

namespace {

constexpr int kMaxReportColumn = 100;
constexpr int kMaxContinuationLines = 10;
constexpr int kMaxNarrowingSteps = 100;

bool IsFlagged(const QString& flags, int column) {
    return column >= 0 && column < flags.size() && flags.at(column) == QLatin1Char('S');
}

int NearestInt(double value) { return int(std::nearbyint(value)); }

// Some cell of the column holds a number with a blank among its digits ("1 234,00").
bool HoldsBlankThousands(const TextGrid& grid, int column, int lastRow) {
    for (int r = 0; r <= lastRow && r < grid.rowCount(); ++r) {
        const QString text = grid.cellText(r, column);
        for (qsizetype i = 1; i + 1 < text.size(); ++i)
            if (text.at(i) == QLatin1Char(' ') && text.at(i - 1).isDigit() && text.at(i + 1).isDigit()) return true;
    }
    return false;
}

}  // namespace

// A value out of range goes back to a default, not to the nearest limit: font size 3 becomes 9,
// line spacing 301 becomes 1, and sheet widths of 10 or less become A4's 210 and 297 mm.
void ClampTextReportSettings() {
    if (TextReportFontSize < 4) TextReportFontSize = 9;
    if (TextReport.LineSpacing > 300) TextReport.LineSpacing = 1;
    if (TextReport.PortraitWidth <= 10) TextReport.PortraitWidth = 210;
    if (TextReport.LandscapeWidth <= 10) TextReport.LandscapeWidth = 297;
}

int TextReportSheetWidth() { return TextReportLandscape ? TextReport.LandscapeWidth : TextReport.PortraitWidth; }

int TextReportCharsPerLine(int sheetWidthMm, int fontSize) {
    if (fontSize < 1) fontSize = 9;
    // A 210 mm sheet at size 9 gives 191.1 / 1.89 = 101.1, so 101 less 1 is 100 characters; 297 mm
    // gives 142.
    return NearestInt(sheetWidthMm * 0.91 / (fontSize * 0.21)) - 1;
}

TextReportLayout FitTextReportColumns(const TextGrid& grid, int firstRow, int lastRow, const QString& columnFlags,
                                      int fontSize, const QSet<int>* leftAligned) {
    TextReportLayout layout;
    layout.Separator = TextReport.VerticalRule ? QLatin1Char('|') : QLatin1Char(' ');
    ReportColumnSeparator = layout.Separator;
    PendingReportLine = QStringLiteral(" ");
    const int line = TextReportCharsPerLine(TextReportSheetWidth(), fontSize);
    layout.CharsPerLine = line;

    // The range shrinks to the outermost flagged columns, but unflagged ones can still lie inside
    // it, so the loops below test printed() as well.
    int last = grid.columnCount() - 1;
    while (last > 0 && !IsFlagged(columnFlags, last)) --last;
    int first = 0;
    while (first < last && !IsFlagged(columnFlags, first)) ++first;
    layout.FirstColumn = std::min(first, kMaxReportColumn);
    layout.LastColumn = std::min(last, kMaxReportColumn);
    const int columns = std::max(layout.LastColumn + 1, 0);
    layout.Widths.assign(std::size_t(columns), 1);
    layout.Flagged.assign(std::size_t(columns), false);
    for (int c = layout.FirstColumn; c <= layout.LastColumn; ++c) layout.Flagged[std::size_t(c)] = IsFlagged(columnFlags, c);
    std::vector<bool> halvable(std::size_t(columns), true);
    // Right-aligned columns right after another right-aligned one: with blanks between the
    // columns and within the amounts, "1 234 5 678" would read as one number.
    std::vector<bool> gapped(std::size_t(columns), false);
    if (leftAligned && layout.Separator == QLatin1Char(' ') && Settings.BlankThousandsSep) {
        int previous = -1;
        for (int c = layout.FirstColumn; c <= layout.LastColumn; ++c) {
            if (!layout.printed(c)) continue;
            // The gap goes to the second column of a right-aligned pair when at least one of the
            // two holds blank-separated digits.
            gapped[std::size_t(c)] = previous >= 0 && !leftAligned->contains(previous) && !leftAligned->contains(c) &&
                                     (HoldsBlankThousands(grid, previous, lastRow) || HoldsBlankThousands(grid, c, lastRow));
            previous = c;
        }
    }

    int sum = 0;
    int count = 0;
    // Takes the longest cell text of each column from fromRow to lastRow, at least 1. The widths
    // start afresh, so a second call forgets the rows it leaves out.
    auto measure = [&](int fromRow) {
        std::fill(layout.Widths.begin(), layout.Widths.end(), 1);
        for (int r = std::max(fromRow, 0); r <= lastRow && r < grid.rowCount(); ++r)
            for (int c = layout.FirstColumn; c <= layout.LastColumn; ++c)
                layout.Widths[std::size_t(c)] =
                    std::max<int>(layout.Widths[std::size_t(c)], int(grid.cellText(r, c).size()));
        for (int c = layout.FirstColumn; c <= layout.LastColumn; ++c)
            if (gapped[std::size_t(c)]) ++layout.Widths[std::size_t(c)];
        sum = count = 0;
        for (int c = layout.FirstColumn; c <= layout.LastColumn; ++c)
            if (layout.printed(c)) {
                sum += layout.Widths[std::size_t(c)];
                ++count;
            }
    };
    measure(firstRow);
    // The heading row no longer counts when the table is too wide with it.
    if (sum > line && firstRow == 0) measure(1);

    layout.Label = QStringLiteral("Larghezza stampa car. ") + IntToText2(sum + count) + QStringLiteral(" / ") +
                   IntToText2(line);
    // One separator follows each printed column: 100 characters and 3 columns leave 97 for the
    // texts.
    const int usable = line - count;
    // Label and warning describe the widths as measured; they stay even when the narrowing below
    // makes the table fit.
    if (sum > usable) {
        layout.Wrap = TextReport.ExtraLines > 0;
        layout.Label += layout.Wrap ? QStringLiteral(" (Dati divisi su più righe)")
                                    : QStringLiteral(" (Attenzione st. troppo larga)");
        layout.Warning = true;
    }

    // The widest columns give up to half their width each, until the table fits.
    for (int step = 0; step < kMaxNarrowingSteps && sum > usable; ++step) {
        int widest = -1;
        for (int c = layout.FirstColumn; c <= layout.LastColumn; ++c)
            if (layout.printed(c) && halvable[std::size_t(c)] &&
                (widest < 0 || layout.Widths[std::size_t(c)] > layout.Widths[std::size_t(widest)]))
                widest = c;
        if (widest >= 0 && layout.Widths[std::size_t(widest)] <= 0) widest = -1;
        // A column is cut once a round; when none is left, all may be cut again. This turn uses up
        // a step too. The step limit ends the loop when nothing can shrink, since a width of 1
        // halves to a cut of 0.
        if (widest < 0) {
            std::fill(halvable.begin(), halvable.end(), true);
            continue;
        }
        // Widths 10, 60 and 40 are 13 over a usable 97: the 60 gives up the smaller of 30 and 13
        // and becomes 47.
        const int cut = std::min(layout.Widths[std::size_t(widest)] / 2, sum - usable);
        layout.Widths[std::size_t(widest)] -= cut;
        halvable[std::size_t(widest)] = false;
        sum -= cut;
    }
    // Scales a table that is still too wide, or one that is too narrow unless MinimiseWidth is
    // set. Widths 10 and 30 with 98 usable become 24.5 and 73.5, rounded to the even 24 and 74.
    // The lower bound of 0 matters when the separators alone exceed the line and usable is
    // negative.
    if (sum > 0 && (sum > usable || (!TextReport.MinimiseWidth && sum < usable))) {
        for (int c = layout.FirstColumn; c <= layout.LastColumn; ++c)
            layout.Widths[std::size_t(c)] =
                std::max(0, NearestInt(double(layout.Widths[std::size_t(c)]) * usable / sum));
    }

    // The 1 at the start matches the separator that AppendPending puts before the first cell; each
    // column then adds its width and one separator. Widths 24 and 74 make 1 + 25 + 75 = 101.
    int total = 1;
    for (int c = layout.FirstColumn; c <= layout.LastColumn; ++c)
        if (layout.printed(c)) total += layout.Widths[std::size_t(c)] + 1;
    layout.Underline = QString(total, QLatin1Char('_'));
    layout.Dash = QString(total, QLatin1Char('-'));
    return layout;
}

void BeginTextReport() {
    TextReportLines.clear();
    ClampTextReportSettings();
    PendingReportLine = QStringLiteral(" ");
}

namespace {

// Appends to the pending line: a line still at its one blank takes the separator first when
// the text holds it.
void AppendPending(const QString& text) {
    if (PendingReportLine == QStringLiteral(" ") && text.contains(ReportColumnSeparator))
        PendingReportLine += ReportColumnSeparator;
    PendingReportLine += text;
}

void WritePending() {
    TextReportLines.append(PendingReportLine);
    PendingReportLine = QStringLiteral(" ");
}

}  // namespace

void AddTextReportLine(const QString& text) {
    AppendPending(text);
    WritePending();
}

void WriteTextReportRows(const TextGrid& grid, int lastRow, int bodyEndRow, const QSet<int>& leftAligned,
                         TextReportLayout& layout) {
    // A positive bodyEndRow is the last row before the totals, and 0 takes all rows as body. -3
    // does the same but leaves out the rule between the heading and row 1. Another negative value
    // matches no row, so no closing rule is written and the column separator stays.
    const bool headingRule = bodyEndRow != -3;
    const int bodyEnd = (bodyEndRow == 0 || bodyEndRow == -3) ? lastRow : bodyEndRow;
    const int continuations = layout.Wrap ? std::min(TextReport.ExtraLines, kMaxContinuationLines) : 0;

    for (int r = 0; r <= lastRow; ++r) {
        if (r == 0 || (r == 1 && headingRule)) {
            AddTextReportLine(layout.Underline);
        } else {
            // A line spacing of 3 puts two lines of one blank each before the row; 1 or less puts
            // none.
            for (int n = 1; n < TextReport.LineSpacing; ++n) AddTextReportLine(QString());
            if (TextReport.HorizontalRule && (r <= bodyEnd || bodyEndRow < 0)) AddTextReportLine(layout.Dash);
        }

        QStringList more(continuations);
        for (int c = layout.FirstColumn; c <= layout.LastColumn; ++c) {
            if (!layout.printed(c)) continue;
            const int width = layout.Widths[std::size_t(c)];
            const bool left = leftAligned.contains(c);
            auto format = [&](const QString& piece) {
                return (left ? AlignLeft(piece, width) : AlignRight(piece, width)) + ReportColumnSeparator;
            };
            QString text = grid.cell(r, c);
            if (continuations > 0) {
                auto take = [&]() {
                    if (TextReport.TruncateWords) {
                        const QString piece = text.left(std::max(width, 0));
                        text = text.mid(std::max(width, 0));
                        return piece;
                    }
                    return TakeLine(text, width);
                };
                AppendPending(format(take()));
                // Each continuation line gets this column's field even when the text has run out,
                // so that later columns keep their places.
                for (int n = 0; n < continuations; ++n) more[n] += format(take());
            } else {
                AppendPending(format(text));
            }
        }
        WritePending();
        for (const QString& extra : std::as_const(more)) {
            QString bare = extra;
            // Column rules alone do not make a line worth printing, so separators count as blanks
            // here. The first blank continuation ends the row.
            bare.replace(ReportColumnSeparator, QLatin1Char(' '));
            if (bare.trimmed().isEmpty()) break;
            AddTextReportLine(extra);
        }

        if (r == bodyEnd) {
            AddTextReportLine(layout.Underline);
            // The rows after the body (totals) have no column rules.
            ReportColumnSeparator = QLatin1Char(' ');
            layout.Separator = ReportColumnSeparator;
        }
    }
}

void AddGridToTextReport(const TextGrid& grid, int firstRow, int lastRow, int bodyEndRow,
                         const QSet<int>& leftAligned, QString& columnFlags) {
    // Blank flags become nine S, handed back to the caller through the reference: columns 0 to 8
    // may print, later ones do not. Flags without an S write nothing and leave the fit label and
    // warning as they were.
    if (IsBlank(columnFlags)) columnFlags = QStringLiteral("SSSSSSSSS");
    if (!columnFlags.contains(QLatin1Char('S'))) return;
    TextReportLayout layout = FitTextReportColumns(grid, firstRow, lastRow, columnFlags, TextReportFontSize, &leftAligned);
    TextReportFitLabel = layout.Label;
    TextReportFitWarning = layout.Warning;
    WriteTextReportRows(grid, lastRow, bodyEndRow, leftAligned, layout);
}

TextReportParameters TextReportParametersFor(const TextGrid& grid, int firstColumn, int lastColumn,
                                             const QString& columnFlags) {
    ClampTextReportSettings();
    TextReportParameters p;
    p.FontSize = TextReportFontSize;
    p.LineSpacing = TextReport.LineSpacing;
    p.Landscape = TextReportLandscape;
    p.PortraitWidth = TextReport.PortraitWidth;
    p.LandscapeWidth = TextReport.LandscapeWidth;
    p.Wrap = TextReport.ExtraLines > 0;
    p.WrapLines = TextReport.ExtraLines;
    p.CutWords = TextReport.TruncateWords;
    p.RowRules = TextReport.HorizontalRule;
    p.ColumnRules = TextReport.VerticalRule;
    p.MinimiseWidth = TextReport.MinimiseWidth;
    for (int c = 0; c < grid.columnCount(); ++c) {
        p.ColumnCaptions << grid.cell(0, c).trimmed();
        // A column beyond the flags is ticked by the given range: flags "SN" and range 0 to 2 over
        // four columns give yes, no, yes, no.
        p.ColumnTicks << (c < columnFlags.size() ? columnFlags.at(c) == QLatin1Char('S')
                                                 : (c >= firstColumn && c <= lastColumn));
    }
    return p;
}

void ApplyTextReportParameters(const TextReportParameters& p, QString& columnFlags) {
    TextReportFontSize = p.FontSize;
    TextReport.LineSpacing = p.LineSpacing;
    TextReportLandscape = p.Landscape;
    TextReport.PortraitWidth = p.PortraitWidth;
    TextReport.LandscapeWidth = p.LandscapeWidth;
    // Zero extra lines means no wrapping, so with Wrap set the count is at least 1, even for a
    // WrapLines of 0. Up to 99 is stored, but WriteTextReportRows uses at most 10.
    TextReport.ExtraLines = p.Wrap ? std::clamp(p.WrapLines, 1, 99) : 0;
    TextReport.TruncateWords = p.CutWords;
    TextReport.HorizontalRule = p.RowRules;
    TextReport.VerticalRule = p.ColumnRules;
    TextReport.MinimiseWidth = p.MinimiseWidth;
    ClampTextReportSettings();
    columnFlags.clear();
    for (bool tick : p.ColumnTicks) columnFlags += tick ? QLatin1Char('S') : QLatin1Char('N');
}

}  // namespace quib
