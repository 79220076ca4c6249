/*
 * Draws two paged documents, a work order and a fortnight list of labour and materials, on one
 * shared base. Each DrawBody runs its sections in print order, and a section starts at CurrentY
 * and leaves it below what it drew. Most tables give DrawBlock a row count and drawing callbacks;
 * DrawBlock cuts the rows into page-sized parts, repeats the frame and headings on each, and has
 * the total drawn once. CopySettings must run before drawing, as it sets S, the font size the
 * others derive from. DrawPageHeader records pageTop_, by which sections recognise a page still
 * empty.
 */
#include "accounting/time_materials_print.h"

#include "accounting/economy_list_build.h"
#include "accounting/economy_list_grid.h"
#include "core/rounding.h"
#include "core/settings.h"

#include <algorithm>
#include <cmath>

namespace quib {

// Can be changed at run time; CanvasFontName falls back to Arial when it has been emptied.
QString WorkOrderCanvasFont = QStringLiteral("Arial");

namespace {
constexpr int kLeft = 0, kRight = 1, kCentre = 2;
constexpr int kPlain = 0, kBold = 1;
}  // namespace

// Scans upwards and stops at the first row with text, so blank rows in between still count: text
// in rows 1 and 4 gives 4. Row 0 holds the headings and is not examined, which leaves 0 free to
// mean that there are no rows.
int LastRowWithText(const TextGrid& g, int firstColumn, int lastColumn) {
    for (int r = g.rowCount() - 1; r >= 1; --r)
        for (int c = firstColumn; c <= lastColumn && c < g.columnCount(); ++c)
            if (!g.cell(r, c).trimmed().isEmpty()) return r;
    return 0;
}

// Widths are measured in the font size current on d, so the caller must set the size it will print
// with first. Empty text gives one empty piece, so that a blank line keeps its row.
QStringList BreakTextMm(MmPageDrawing& d, const QString& text, double width) {
    QStringList pieces;
    if (text.isEmpty()) return {QString()};
    const auto fits = [&](const QString& s) { return d.LayoutTextWidth(s) / MmPageDrawing::LayoutPixelsPerMm <= width; };
    QString rest = text;
    while (!rest.isEmpty()) {
        if (fits(rest)) {
            pieces << rest;
            break;
        }
        // The longest prefix that fits, by halving: widths grow with the prefix.
        int lo = 0, hi = int(rest.size());
        // The midpoint is rounded up so that the range shrinks on each turn: with lo 3 and hi 4, a
        // midpoint of 3 that fits would repeat for ever. For 10 characters of which 4 fit, it
        // tries 5, 2, 3 and 4 and ends with lo at 4.
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (fits(rest.left(mid))) lo = mid;
            else hi = mid - 1;
        }
        if (lo == 0) break;  // not even one character fits: the rest is dropped
        int cut = lo;
        const int blank = int(rest.left(lo).lastIndexOf(QLatin1Char(' ')));
        // The blank stays at the end of its piece. If 7 characters of "posa tubi nuovi" fit, the
        // last blank among them is at 4, so "posa " is cut off and "tubi nuovi" remains. A word
        // with no blank before the limit is cut at the limit itself; either way at least one
        // character is taken, so the loop ends.
        if (blank >= 0) cut = blank + 1;
        pieces << rest.left(cut);
        rest = rest.mid(cut);
    }
    return pieces;
}

bool TimeMaterialsPrintout::CopySettings(MmPageDrawing& d) {
    d.LeftMargin = settings_.LeftMargin;
    d.RightMargin = settings_.RightMargin;
    d.TopMargin = settings_.TopMargin;
    d.BottomMargin = settings_.BottomMargin;
    d.Copies = settings_.Copies;
    d.LineColour = settings_.LineColour;
    d.TextColour = settings_.TextColour;
    d.LineSpacing = settings_.LineSpacing;
    d.BlockSpacing = settings_.BlockSpacing;
    d.Orientation = settings_.Orientation;
    // DrawDevice must already be set. Both screen modes take the same font size, so their rows
    // have the same height and the pages break alike.
    const bool screen = d.DrawDevice == MmScreen || d.DrawDevice == MmScreenCount;
    d.FontSize = screen ? settings_.ScreenFontSize : settings_.PrinterFontSize;
    // The two sizes of the settings are the sizes shown and printed: nothing is added.
    d.PrinterFontDelta = 0;
    S = d.FontSize;
    return true;
}

QString TimeMaterialsPrintout::CanvasFontName() const {
    return WorkOrderCanvasFont.isEmpty() ? QStringLiteral("Arial") : WorkOrderCanvasFont;
}

void TimeMaterialsPrintout::DrawPageHeader(MmPageDrawing& d) {
    const double W = d.UsableWidth;
    const double y = d.CurrentY;
    d.SetDrawFontSize(S);
    // The header's height is three text lines at size S, measured after that size is set; the
    // larger titles inside do not make the box taller.
    const double lh = d.TextHeightMm(FieldValues[0]);
    d.SetDrawPenSolid(true);
    d.DrawRectMm(1, y, W, y + 3 * lh);
    // The dividing line sits on a whole millimetre: a width of 190 gives 95. The left texts then
    // run from 2 to 94 and the right ones from 96 to 189.
    const int m = RoundHalfEven(W * 0.5);
    d.DrawLineMm(m, y, m, y + 3 * lh);
    const int tc = d.TextColour;
    d.DrawTextBoxMm(FieldValues[0], kCentre, QString(), 2, y + 0.96 * lh, m - 3, kBold, S + 4, tc);
    d.DrawTextBoxMm(FieldValues[1], kCentre, QString(), 2, y + 2.18 * lh, m - 3, kBold, S + 2, tc);
    d.DrawTextBoxMm(FieldCaptions[3] + QLatin1Char(' ') + FieldValues[3], kCentre, QString(), m + 1, y + 0.96 * lh,
                    W - m - 2, kBold, S, tc);
    d.DrawTextBoxMm(PageLine(d.PageNumber), kCentre, QString(), m + 1, y + 2.18 * lh, W - m - 2, kPlain, S - 1, tc);
    d.CurrentY = y + 3 * lh + d.BlockSpacing;
    // Where the body of this page begins. A section that finds CurrentY still here knows that
    // another page would give it no more room.
    pageTop_ = d.CurrentY;
}

// Prints b.rows rows over as many pages as they need. The callbacks receive the top and bottom of
// the part, the index of its first row and its row count; extraSteps is the height, in row steps,
// kept for titles, headings and the total. A block without rows prints nothing, not even its
// title.
void TimeMaterialsPrintout::DrawBlock(MmPageDrawing& d, const Block& b) {
    if (b.rows <= 0) return;
    int next = 0;
    for (;;) {
        // Set and measured again on each turn, because the page header drawn after a break changes
        // the font size.
        d.SetDrawFontSize(b.baseSize);
        const double lh = d.TextHeightMm(QString());
        const double step = lh * d.LineSpacing;
        const double y = d.CurrentY;
        const double bottom = d.UsableHeight;
        // Starts from the rows left and drops one at a time until the part fits. With y 100,
        // bottom 150, step 5 and extraSteps 2.5, eight rows would need 52.5 and seven need 47.5,
        // so seven are drawn here and the part ends at 147.5.
        int n = b.rows - next;
        while (n > 0 && y + (n + b.extraSteps) * step > bottom) --n;
        double end = y + (n + b.extraSteps) * step;
        if (n == 0) {
            if (y <= pageTop_ + 1e-9) {
                // Not even one row fits on an empty page: the row is drawn, cut at the page's
                // end, and the print goes on (breaking the page again would never end).
                n = 1;
                end = std::max(y, bottom);
            } else if (b.titleAlone && y + b.extraSteps * step <= bottom) {
                // The title is drawn with a count of 0 and next is not moved, so the first row
                // still opens the following page. Blocks without titleAlone go to the next page
                // whole instead of leaving a bare heading behind.
                b.drawPart(y, y + b.extraSteps * step, next, 0, step, lh);
                // A position beyond the usable height is what makes AdvanceMmY begin a new page.
                AdvanceMmY(d, *this, bottom + 1);
                continue;
            } else {
                AdvanceMmY(d, *this, bottom + 1);
                continue;
            }
        }
        b.drawPart(y, end, next, n, step, lh);
        next += n;
        if (next < b.rows) {
            AdvanceMmY(d, *this, bottom + 1);
            continue;
        }
        // Reached only when the last row has been drawn, so count is at least 1 here and covers
        // the final part alone. The total's room is reserved on the earlier parts as well, where
        // it stays empty.
        if (b.drawTotal) b.drawTotal(y, end, n, step, lh);
        AdvanceMmY(d, *this, end + d.BlockSpacing);
        return;
    }
}

// Shares the width in proportion to the character counts and returns one edge more than there are
// columns. Counts of 10 and 30 in a width of 181.3 give the edges 1, 46 and 181. The last edge is
// set directly, so that rounding errors in the sum cannot move it off the frame.
std::vector<double> TimeMaterialsPrintout::ColumnEdges(const std::vector<int>& chars, double width) {
    std::vector<double> x(chars.size() + 1, 1.0);
    double total = 0;
    for (int c : chars) total += c;
    // Keeps the division below defined when no column has any width.
    if (total <= 0) total = 1;
    double sum = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        sum += chars[i];
        x[i + 1] = 1 + (width - 1.3) * sum / total;
    }
    x.back() = width - 0.3;
    return x;
}

// A column weighs its longest text plus one, between 3 and the cap: with a cap of 45, lengths 3, 4
// and 60 give 3, 5 and 45. The cap keeps one long description from squeezing the other columns.
int TimeMaterialsPrintout::ColumnChars(const TextGrid& g, int column, int firstRow, int lastRow, int cap) {
    int longest = 0;
    for (int r = firstRow; r <= lastRow && r < g.rowCount(); ++r) longest = std::max(longest, int(g.cell(r, column).size()));
    return longest > 3 ? std::min(longest + 1, cap) : 3;
}

// The text may span from column to lastColumn, which needs an edge at lastColumn + 1. It is kept
// 0.6 mm away from the rule on either side.
void TimeMaterialsPrintout::DrawCell(MmPageDrawing& d, const std::vector<double>& x, int column, int lastColumn,
                                     double y, const QString& text, int alignment, int style, int size) {
    const double left = x[std::size_t(column)], right = x[std::size_t(lastColumn) + 1];
    d.DrawTextBoxMm(text, alignment, QString(), left + 0.6, y, right - left - 1.2, style, size, d.TextColour);
}

// Adds the numbers as the cells show them; empty texts and texts that do not parse count as
// nothing. The sum is rounded once more at the end, which also removes the residue of binary
// fractions.
double TimeMaterialsPrintout::SumColumn(const TextGrid& g, int column, int firstRow, int lastRow, int code) {
    double sum = 0;
    for (int r = firstRow; r <= lastRow && r < g.rowCount(); ++r) {
        const QString text = g.cell(r, column).trimmed();
        double v = 0;
        if (!text.isEmpty() && ParseNumber(text, code, v)) sum += v;
    }
    return RoundByCode(code, sum);
}

// --- The work order ----------------------------------------------------------------------------

QString WorkOrderPrintout::PageLine(int page) const {
    return QStringLiteral("Buono Lavoro di ") + dateLabel_ + QStringLiteral("   Pg.") + QString::number(page);
}

void WorkOrderPrintout::DrawBody(MmPageDrawing& d) {
    drawDataBox(d);
    drawWorksDone(d);
    drawPeople(d);
    // Indexed by grid column, so entry 0 belongs to column 0, which is not printed, and
    // drawPriceTable reads from entry 1.
    const std::array<int, 7> materialAlign = {kLeft, kLeft, kLeft, kCentre, kRight, kRight, kRight};
    const std::array<int, 7> labourAlign = {kLeft, kLeft, kLeft, kRight, kRight, kRight, kRight};
    std::vector<int> materialChars, labourChars;
    const int lastMaterial = LastMaterialRow(order_);
    for (int c = 1; c <= 6; ++c) materialChars.push_back(ColumnChars(order_.Materials, c, 0, lastMaterial, 45));
    // A work order prints ordinary labour and one second table, chosen by the kind of day: festive
    // or overtime, not both.
    const int second = order_.DayKind == HolidayOrder ? int(HolidayLabour) : int(OvertimeLabour);
    for (int c = 1; c <= 6; ++c) {
        const int a = ColumnChars(order_.Labour[0], c, 0, LastLabourRow(order_, OrdinaryLabour), 45);
        const int b = ColumnChars(order_.Labour[std::size_t(second)], c, 0, LastLabourRow(order_, second), 45);
        // Both labour tables share the larger weight, so their columns line up one under the
        // other: 10 and 17 give 17 in both.
        labourChars.push_back(std::max(a, b));
    }
    // Each table returns the rounded sum it printed, and 0 when it has no rows and draws nothing.
    // The grand total therefore agrees with the subtotals on the paper.
    double total = 0;
    total += drawPriceTable(d, order_.Materials,
                            QStringLiteral("M A T E R I A L I   E   N O L E G G I   I M P I E G A T I"), materialChars,
                            materialAlign);
    total += drawPriceTable(d, order_.Labour[0], QStringLiteral("L A V O R O     O R D I N A R I O"), labourChars,
                            labourAlign);
    total += drawPriceTable(d, order_.Labour[std::size_t(second)],
                            second == HolidayLabour ? QStringLiteral("L A V O R O     F E S T I V O")
                                                    : QStringLiteral("L A V O R O     S T R A O R D I N A R I O"),
                            labourChars, labourAlign);
    drawFooter(d, RoundByCode(Settings.RoundBookAmounts, total));
}

// Draws without testing the room left, which relies on its being the first section under the page
// header.
void WorkOrderPrintout::drawDataBox(MmPageDrawing& d) {
    const double W = d.UsableWidth, y = d.CurrentY;
    d.SetDrawFontSize(S);
    const double lh = d.TextHeightMm(FieldValues[2]);
    d.DrawRectMm(1, y, W, y + 2.5 * lh);
    d.DrawTextBoxMm(FieldCaptions[2] + QLatin1Char(' ') + FieldValues[2], kLeft, QString(), 2, y + 0.87 * lh, W - 2.5,
                    kPlain, S, d.TextColour);
    d.DrawTextBoxMm(FieldCaptions[6] + QLatin1Char(' ') + FieldValues[6] + QStringLiteral("     ") + FieldCaptions[7] +
                        QLatin1Char(' ') + FieldValues[7],
                    kLeft, QString(), 2, y + 1.93 * lh, W - 2.5, kPlain, S, d.TextColour);
    AdvanceMmY(d, *this, y + 2.5 * lh + d.BlockSpacing);
}

void WorkOrderPrintout::drawWorksDone(MmPageDrawing& d) {
    Block b;
    b.baseSize = S;
    b.rows = int(order_.WorksDone.size());
    // One and a half steps hold the "Lavori eseguiti:" label above the rows. Each entry takes
    // exactly one row here, with no line breaking.
    b.extraSteps = 1.5;
    b.titleAlone = true;
    b.drawPart = [&](double y, double end, int first, int count, double step, double lh) {
        const double W = d.UsableWidth;
        d.DrawRectMm(1, y, W, end);
        d.DrawTextBoxMm(QStringLiteral("Lavori eseguiti:"), kLeft, QString(), 2, y + 0.75 * lh, W - 2.5, kPlain, S - 2,
                        d.TextColour);
        for (int i = 0; i < count; ++i)
            d.DrawTextBoxMm(order_.WorksDone[first + i], kLeft, QString(), 2, y + 0.75 * lh + (i + 1) * step, W - 2.5,
                            kPlain, S, d.TextColour);
    };
    DrawBlock(d, b);
}

void WorkOrderPrintout::drawPeople(MmPageDrawing& d) {
    const TextGrid& g = order_.People;
    const int last = LastPersonRow(order_);
    std::vector<int> chars;
    for (int c = 1; c <= 3; ++c) chars.push_back(ColumnChars(g, c, 0, last, 70));
    // Summed over the whole table before any paging, so the total on the last page includes the
    // rows of the earlier ones.
    const double ore = SumColumn(g, PersonHoursColumn, 1, last, Settings.RoundHours);
    Block b;
    b.baseSize = S;
    b.rows = last;
    b.extraSteps = 2.6;
    b.drawPart = [&](double y, double end, int first, int count, double step, double lh) {
        const double W = d.UsableWidth;
        const std::vector<double> x = ColumnEdges(chars, W);
        d.DrawRectMm(1, y, W, end);
        d.DrawLineMm(1, y + 1.15 * step, W, y + 1.15 * step);
        for (int c = 1; c < 3; ++c) d.DrawLineMm(x[std::size_t(c)], y, x[std::size_t(c)], end);
        for (int c = 0; c < 3; ++c)
            DrawCell(d, x, c, c, y + 0.6 * lh, g.cell(0, c + 1), c == 2 ? kRight : kLeft, kBold, S - 1);
        // Grid row 0 is the heading, so data row first + i is found at grid row first + 1 + i.
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                DrawCell(d, x, c, c, y + 0.6 * lh + (i + 1) * step, g.cell(first + 1 + i, c + 1), c == 2 ? kRight : kLeft,
                         kPlain, S);
    };
    b.drawTotal = [&](double y, double end, int count, double step, double lh) {
        const std::vector<double> x = ColumnEdges(chars, d.UsableWidth);
        // Lies 0.6 of a step below the text of the last row. It follows the row formula of
        // drawPart and must change together with it.
        const double line = y + 0.6 * lh + count * step + 0.6 * step;
        d.DrawLineMm(x[1], line, x[3], line);
        DrawCell(d, x, 1, 1, end - 0.7 * step, QStringLiteral("Totale"), kCentre, kBold, S);
        DrawCell(d, x, 2, 2, end - 0.7 * step, FormatNumber(Settings.RoundHours, false, ore), kRight, kBold, S);
    };
    DrawBlock(d, b);
}

// Draws one priced table with its title and returns its rounded total for DrawBody to add. The
// grid's columns 1 to 6 are printed, the sixth being the one summed.
double WorkOrderPrintout::drawPriceTable(MmPageDrawing& d, const TextGrid& g, const QString& title,
                                         const std::vector<int>& chars, const std::array<int, 7>& alignments) {
    const int last = LastRowWithText(g, 1, 6);
    if (last == 0) return 0;
    const int code = Settings.RoundBookAmounts;
    const double sum = SumColumn(g, 6, 1, last, code);
    Block b;
    b.baseSize = S;
    b.rows = last;
    // The title and heading bands take 1.05 steps each; the remaining 1.4 hold the total line.
    b.extraSteps = 3.5;
    b.drawPart = [&](double y, double end, int first, int count, double step, double lh) {
        const double W = d.UsableWidth;
        const std::vector<double> x = ColumnEdges(chars, W);
        const double h = 1.05 * step;
        d.DrawRectMm(1, y, W, end);
        d.DrawTextBoxMm(title, kCentre, QString(), 2, y + 0.6 * lh, W - 2.5, kBold, S + 1, d.TextColour);
        d.DrawLineMm(1, y + h, W, y + h);
        d.DrawLineMm(1, y + 2 * h, W, y + 2 * h);
        const double top = y + h;
        for (int c = 1; c < 6; ++c) d.DrawLineMm(x[std::size_t(c)], top, x[std::size_t(c)], end);
        for (int c = 0; c < 6; ++c) DrawCell(d, x, c, c, top + 0.6 * lh, g.cell(0, c + 1), kCentre, kPlain, S - 1);
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 6; ++c)
                DrawCell(d, x, c, c, top + 0.6 * lh + (i + 1) * step, g.cell(first + 1 + i, c + 1),
                         alignments[std::size_t(c) + 1], kPlain, S);
    };
    b.drawTotal = [&](double y, double end, int count, double step, double lh) {
        const std::vector<double> x = ColumnEdges(chars, d.UsableWidth);
        const double line = y + 1.05 * step + 0.6 * lh + count * step + 0.6 * step;
        d.DrawLineMm(x[1], line, x[6], line);
        DrawCell(d, x, 1, 1, end - 0.7 * step, QStringLiteral("Totale"), kCentre, kBold, S);
        DrawCell(d, x, 5, 5, end - 0.7 * step, FormatNumber(code, false, sum), kRight, kBold, S);
    };
    DrawBlock(d, b);
    return sum;
}

void WorkOrderPrintout::drawFooter(MmPageDrawing& d, double total) {
    const double W = d.UsableWidth;
    d.SetDrawFontSize(S - 1);
    double lh = d.TextHeightMm(QString());
    double step = lh * d.LineSpacing;
    double height = 8.5 * step;
    // The total and the signatures stay together on one page. The second test prevents a break on
    // a page that is still empty, where a new one would offer no more room.
    if (d.CurrentY + height > d.UsableHeight && d.CurrentY > pageTop_ + 1e-9) {
        AdvanceMmY(d, *this, d.UsableHeight + 1);
        // The new page's header has changed the font size, so the size is set and the heights are
        // measured again before drawing.
        d.SetDrawFontSize(S - 1);
        lh = d.TextHeightMm(QString());
        step = lh * d.LineSpacing;
        height = 8.8 * step;
    }
    const double y = d.CurrentY;
    d.DrawLineMm(1, y + 1.6 * lh, W, y + 1.6 * lh);
    const int tc = d.TextColour;
    d.DrawTextBoxMm(QStringLiteral("Totale Complessivo:      ") + FormatNumber(Settings.RoundBookAmounts, false, total),
                    kRight, QString(), 2, y + 0.6 * lh, W - 2.5, kBold, S, tc);
    const double half = W / 2;
    const double sign = y + 0.6 * lh + 4 * step, dots = sign + 2 * step;
    d.DrawTextBoxMm(QStringLiteral("PER L'UFFICIO"), kCentre, QString(), 2, sign, half - 3, kPlain, S - 2, tc);
    d.DrawTextBoxMm(QStringLiteral("PER LA DITTA"), kCentre, QString(), half + 1, sign, W - half - 2, kPlain, S - 2, tc);
    const QString dotted = QStringLiteral(". . . . . . . . . . . . . . . .");
    d.DrawTextBoxMm(dotted, kCentre, QString(), 2, dots, half - 3, kPlain, S - 2, tc);
    d.DrawTextBoxMm(dotted, kCentre, QString(), half + 1, dots, W - half - 2, kPlain, S - 2, tc);
    // The footer ends the document: no page is begun after it.
    d.CurrentY = y + height;
}

// --- The fortnight list ----------------------------------------------------------------------

QString EconomyListPrintout::PageLine(int page) const {
    return QStringLiteral("del ") + firstDate_ + QStringLiteral(" al ") + lastDate_ + QStringLiteral("   Pg.") +
           QString::number(page);
}

// The works done and the summary disappear when they have no rows, while the list always prints at
// least its total line.
void EconomyListPrintout::DrawBody(MmPageDrawing& d) {
    drawListTable(d);
    drawWorksDone(d);
    drawSummary(d);
}

// The first two grid rows are headings and the data starts at row 2, so a last row below 2 means
// an empty list.
void EconomyListPrintout::drawListTable(MmPageDrawing& d) {
    const TextGrid& g = grid_;
    const int last = LastListRow(g);
    const int code = Settings.RoundBookAmounts;
    const double sum = last >= 2 ? SumColumn(g, ListAmountColumn, 2, last, code) : 0.0;
    std::vector<int> chars;
    // Only data rows are weighed, so a long heading does not widen its column. An empty list gives
    // 3 for each column, hence equal widths.
    for (int c = 0; c <= ListAmountColumn; ++c) chars.push_back(ColumnChars(g, c, 2, last, 24));
    const auto alignment = [](int c) {
        if (c == 0 || c == ListHoursColumn || c == ListPriceColumn || c == ListAmountColumn) return kRight;
        if (c == 1 || c == 2) return kLeft;
        return kCentre;
    };
    const auto drawTotal = [&](double lineY, double end) {
        const std::vector<double> x = ColumnEdges(chars, d.UsableWidth);
        d.SetDrawPenSolid(true);
        d.DrawLineMm(x[0], lineY, x[24], lineY);
        // Removes the rule between the last two columns beside the total, because the amount is
        // written across both.
        d.EraseLineMm(x[23], lineY, x[23], end);
        // The two heights passed in must be 1.5 steps apart, as the call below does with 0.5 and
        // 2; the step is recovered from them.
        const double step = (end - lineY) / 1.5;
        DrawCell(d, x, 2, 2, end - 0.7 * step, QStringLiteral("Totale"), kCentre, kBold, S);
        DrawCell(d, x, 22, 23, end - 0.7 * step, FormatNumber(code, false, sum), kRight, kBold, S);
    };
    if (last < 2) {
        // No rows: the table's total row alone, zero shown.
        d.SetDrawFontSize(S - 3);
        const double step = d.TextHeightMm(QString()) * d.LineSpacing;
        double y = d.CurrentY;
        if (y + 2 * step > d.UsableHeight && y > pageTop_ + 1e-9) {
            AdvanceMmY(d, *this, d.UsableHeight + 1);
            y = d.CurrentY;
        }
        drawTotal(y + 0.5 * step, y + 2 * step);
        AdvanceMmY(d, *this, y + 2 * step + d.BlockSpacing);
        return;
    }
    Block b;
    b.baseSize = S - 3;
    b.rows = last - 1;
    b.extraSteps = 5.3;
    b.drawPart = [&](double y, double end, int first, int count, double step, double lh) {
        const double W = d.UsableWidth;
        const std::vector<double> x = ColumnEdges(chars, W);
        const int tc = d.TextColour;
        const double h = 1.05 * step;
        d.SetDrawPenSolid(true);
        d.DrawRectMm(1, y, W, end);
        d.DrawTextBoxMm(QStringLiteral("PERSONALE – NOLO - MATERIALE"), kCentre, QString(), 2, y + 0.6 * lh, x[4] - 3,
                        kBold, S - 2, tc);
        d.DrawTextBoxMm(QStringLiteral("Quantità, Ore di lavoro/nolo per ogni singola giornata"), kCentre, QString(),
                        x[4] + 1, y + 0.6 * lh, x[20] - 1 - (x[4] + 1), kBold, S - 3, tc);
        d.DrawTextBoxMm(QStringLiteral("Totale"), kCentre, QString(), x[20] + 1, y + 0.6 * lh, x[22] - 1 - (x[20] + 1),
                        kBold, S - 3, tc);
        d.DrawLineMm(x[0], y + h, x[24], y + h);
        // In the title band only the rules between the three groups are drawn, at columns 4, 20
        // and 22. The rules for the single columns start below it.
        for (int c : {4, 20, 22}) d.DrawLineMm(x[std::size_t(c)], y, x[std::size_t(c)], y + h);
        const double top = y + h;
        d.DrawLineMm(x[0], top + 2 * h, x[24], top + 2 * h);
        for (int c = 1; c < 24; ++c) d.DrawLineMm(x[std::size_t(c)], top, x[std::size_t(c)], end);
        for (int c = 0; c < 24; ++c) {
            DrawCell(d, x, c, c, top + 0.6 * lh, g.cell(0, c), kCentre, kPlain, S - 3);
            DrawCell(d, x, c, c, top + 0.6 * lh + step, g.cell(1, c), kCentre, kPlain, S - 3);
        }
        // Rows are lowered by 0.45 mm to clear the heading rule. The drawTotal callback repeats
        // this formula to find the last row.
        const double firstRow = top + 0.6 * lh + 2 * step + 0.45;
        for (int i = 0; i < count; ++i) {
            const double ry = firstRow + i * step;
            for (int c = 0; c < 24; ++c) DrawCell(d, x, c, c, ry, g.cell(first + 2 + i, c), alignment(c), kPlain, S - 1);
            // The lighter rule separates rows from column 4 on and is omitted after the last one.
            // The solid pen is restored at once, since later lines depend on it.
            if (i + 1 < count) {
                d.SetDrawPenSolid(false);
                d.DrawLineMm(x[4], ry + 0.5 * step, x[24], ry + 0.5 * step);
                d.SetDrawPenSolid(true);
            }
        }
    };
    b.drawTotal = [&](double y, double end, int count, double step, double lh) {
        const double firstRow = y + 1.05 * step + 0.6 * lh + 2 * step + 0.45;
        const double line = firstRow + (count - 1) * step + 0.6 * step;
        const std::vector<double> x = ColumnEdges(chars, d.UsableWidth);
        d.SetDrawPenSolid(true);
        d.DrawLineMm(x[0], line, x[24], line);
        d.EraseLineMm(x[23], line, x[23], end);
        DrawCell(d, x, 2, 2, end - 0.7 * step, QStringLiteral("Totale"), kCentre, kBold, S);
        DrawCell(d, x, 22, 23, end - 0.7 * step, FormatNumber(code, false, sum), kRight, kBold, S);
    };
    DrawBlock(d, b);
}

void EconomyListPrintout::drawWorksDone(MmPageDrawing& d) {
    // The lines are broken before fitting, so that the block reserves and prints the same
    // pieces, each once.
    d.SetDrawFontSize(S);
    QStringList pieces;
    // Must equal the width of the text box used in drawPart, or the pieces broken here would not
    // match the room they are printed in.
    const double width = d.UsableWidth - 2.5;
    for (const QString& line : worksDone_) pieces << BreakTextMm(d, line, width);
    Block b;
    // The row pitch comes from size S - 2, while the texts are measured and drawn at S.
    b.baseSize = S - 2;
    b.rows = int(pieces.size());
    b.extraSteps = 1.8;
    b.titleAlone = true;
    b.drawPart = [&](double y, double end, int first, int count, double step, double lh) {
        const double W = d.UsableWidth;
        d.SetDrawPenSolid(true);
        d.DrawRectMm(1, y, W, end);
        d.DrawTextBoxMm(QStringLiteral("Lavori eseguiti:"), kLeft, QString(), 2, y + 0.75 * lh, W - 2.5, kPlain, S - 3,
                        d.TextColour);
        for (int i = 0; i < count; ++i)
            d.DrawTextBoxMm(pieces[first + i], kLeft, QString(), 2, y + 0.75 * lh + (i + 1) * step, W - 2.5, kPlain, S,
                            d.TextColour);
    };
    DrawBlock(d, b);
}

// Row 0 of the totals grid is its heading; when no other row holds text the section is left out
// altogether.
void EconomyListPrintout::drawSummary(MmPageDrawing& d) {
    const TextGrid& g = totals_;
    const int last = LastRowWithText(g, 0, EconomyTotalsColumnCount - 1);
    if (last == 0) return;
    const int code = Settings.RoundBookAmounts;
    const double sum = SumColumn(g, EconomyTotalsAmountColumn, 1, last, code);
    std::vector<int> chars;
    for (int c = 0; c < EconomyTotalsColumnCount; ++c) chars.push_back(ColumnChars(g, c, 0, last, 50));
    const auto alignment = [](int c) { return c <= 1 ? kLeft : c == 2 ? kCentre : kRight; };
    Block b;
    b.baseSize = S - 1;
    b.rows = last;
    // Two bands of 1.05 steps for title and headings, and two steps for the 0.45 mm offset and the
    // total.
    b.extraSteps = 4.1;
    b.drawPart = [&](double y, double end, int first, int count, double step, double lh) {
        const double W = d.UsableWidth;
        const std::vector<double> x = ColumnEdges(chars, W);
        const double h = 1.05 * step;
        d.SetDrawPenSolid(true);
        d.DrawRectMm(1, y, W, end);
        d.DrawTextBoxMm(QStringLiteral("R I E P I L O G O    M A N O D O P E R A"), kCentre, QString(), 2,
                        y + 0.6 * lh, W - 2.5, kBold, S, d.TextColour);
        d.DrawLineMm(1, y + h, W, y + h);
        d.DrawLineMm(1, y + 2 * h, W, y + 2 * h);
        const double top = y + h;
        for (int c = 1; c < EconomyTotalsColumnCount; ++c) d.DrawLineMm(x[std::size_t(c)], top, x[std::size_t(c)], end);
        for (int c = 0; c < EconomyTotalsColumnCount; ++c)
            DrawCell(d, x, c, c, top + 0.6 * lh, g.cell(0, c), kCentre, kPlain, S - 3);
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < EconomyTotalsColumnCount; ++c)
                DrawCell(d, x, c, c, top + 0.6 * lh + (i + 1) * step + 0.45, g.cell(first + 1 + i, c), alignment(c),
                         kPlain, S - 1);
    };
    b.drawTotal = [&](double y, double end, int count, double step, double lh) {
        const std::vector<double> x = ColumnEdges(chars, d.UsableWidth);
        const double line = y + 1.05 * step + 0.6 * lh + count * step + 0.45 + 0.6 * step;
        d.DrawLineMm(x[0], line, x[6], line);
        // The rule before the last column is erased beside the total, which spans the last two
        // columns.
        d.EraseLineMm(x[5], line, x[5], end);
        DrawCell(d, x, 1, 1, end - 0.7 * step, QStringLiteral("Totale"), kCentre, kBold, S);
        DrawCell(d, x, 4, 5, end - 0.7 * step, FormatNumber(code, false, sum), kRight, kBold, S);
    };
    DrawBlock(d, b);
}

}  // namespace quib
