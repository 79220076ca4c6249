/*
 * Draws a grid report onto an MmPageDrawing: header notes, the table in blocks that fit a page,
 * then the footer notes. DrawGridReportPass prepares the device and runs one GridReportPass;
 * counting, screen and PDF share that pass, so one set of rules decides the page breaks. Inside it
 * FitBlockOnPage settles how many rows go on the page, the block functions draw them and
 * AdvanceGridY moves down or begins a page, handing on their results in first_, lastFit_, bottom_
 * and overflow_. A counting pass has to come first where the titles show the page total.
 */
#include "printing/grid_report_layout.h"

#include "core/dialogs.h"
#include "core/settings.h"
#include "core/text.h"
#include "printing/output_device.h"
#include "printing/pdf_document.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace quib {

namespace {

bool IsBlankLine(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 33) return false;
    return true;
}

// Notes made of blank lines alone count as no notes, so they get no block and no frame.
bool HasText(const QStringList& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const QString& l) { return !IsBlankLine(l); });
}

// The state of one pass.
class GridReportPass {
public:
    GridReportPass(MmPageDrawing& d, const GridReportSettings& s, const GridReportContent& c, int pageCount)
        : d_(d), s_(s), c_(c), pageCount_(pageCount) {}

    void run();

private:
    void setFont(const GridReportFont& font);
    void headerBlock();
    void AdvanceGridY(double y);
    // Fits rows first .. last of a block on the page: lastFit_, bottom_, overflow_; true when
    // something is to be drawn.
    bool FitBlockOnPage(bool frame, double h, double extra);
    void LayoutGridColumns();
    void DrawGridBlock();
    void footerBlock();
    void cell(int row, int column, double y, int style, int size);

    // References to the caller's objects, which must outlive the pass; DrawGridReportPass builds
    // it on the stack and runs it at once.
    MmPageDrawing& d_;
    const GridReportSettings& s_;
    const GridReportContent& c_;
    int pageCount_;
    int columns_ = 0;
    // Column edges in mm, one more than there are columns: column c lies between x_[c] and x_[c +
    // 1].
    std::vector<double> x_;
    double r_ = 0;
    bool headingRule_ = true;
    // The current block.
    int first_ = 0, last_ = 0, lastFit_ = 0;
    double lineHeight_ = 0, bottom_ = 0;
    bool overflow_ = false;
    bool forced_ = false;  // the block is drawn past the page's end
    // Nothing of a table or footer block is on the page yet: a block that fits nowhere is
    // then given one row, so the pages always move on.
    bool pageFresh_ = true;
};

void GridReportPass::setFont(const GridReportFont& font) {
    d_.SetDrawFontName(font.name.isEmpty() ? QStringLiteral("Arial") : font.name);
    d_.SetDrawFontStyle(font.style);
    d_.SetDrawFontSize(font.size);
    d_.SetDrawFontColor(font.colour);
}

void GridReportPass::headerBlock() {
    setFont(s_.HeaderFont);
    const double lh = d_.TextHeightMm(QString());
    const double step = lh * s_.LineSpacing;
    const double top = d_.CurrentY;
    // With a text height of 4 mm and spacing 1.5 a step is 6 mm, so three notes end 3.3 * 6 = 19.8
    // mm below the top.
    const double bottom = (c_.HeaderNotes.size() + 0.3) * step + top;
    if (s_.HeaderFrame) d_.DrawRectMm(1, top, d_.UsableWidth, bottom);
    double y = top + 0.7 * step;
    for (const QString& line : c_.HeaderNotes) {
        d_.DrawTextBoxMm(line, 0, s_.HeaderFont.name, 2, y, d_.UsableWidth - 3, s_.HeaderFont.style,
                         s_.HeaderFont.size, s_.HeaderFont.colour);
        y += step;
    }
    d_.CurrentY = bottom + s_.BlockSpacing;
}

// A y past the page end begins a new page at 0, and the excess is dropped. run() uses this to
// force a page by passing bottom_ + UsableHeight.
void GridReportPass::AdvanceGridY(double y) {
    if (y <= d_.UsableHeight) {
        d_.CurrentY = y;
        return;
    }
    ++d_.PageNumber;
    d_.CurrentY = 0;
    d_.BeginDevicePage();
    if (d_.DrawDevice == MmScreen) DrawMmScreenFrame(d_);
    d_.SetDrawFontStyle(0);
    d_.FontColour = -1;  // the next colour is set whatever it is
    d_.SetDrawPenColor(s_.LineColour);
    pageFresh_ = true;
    if (s_.HeaderPrinted && s_.HeaderEveryPage && HasText(c_.HeaderNotes)) {
        headerBlock();
        // headerBlock leaves the header font set, so the grid font is put back for the table that
        // goes on.
        setFont(s_.GridFont);
    }
}

// Takes rows off the end until the bottom edge is on the page. With h 4, spacing 1.5, rows 1 to
// 40, extra 3.5, CurrentY 0 and a height of 180 mm, the 40 rows would end at 255 mm; row 27 is the
// last that fits, ending at 177 mm. overflow_ keeps the answer of the first estimate, which tells
// run() that rows may be left.
bool GridReportPass::FitBlockOnPage(bool frame, double h, double extra) {
    lastFit_ = last_;
    if (h == 0) h = d_.TextHeightMm(QString());
    lineHeight_ = h;
    auto bottomOf = [&](int fit) { return ((fit - first_) + extra) * h * s_.LineSpacing + d_.CurrentY; };
    // A table without rows still has its title and headings: it fits with no row.
    const int fewest = std::min(first_, last_);
    bottom_ = bottomOf(lastFit_);
    overflow_ = bottom_ > d_.UsableHeight;
    while (bottom_ > d_.UsableHeight && lastFit_ >= fewest) {
        --lastFit_;
        bottom_ = bottomOf(lastFit_);
    }
    // When nothing fits, lastFit_ has ended one below fewest, so run() still sees rows left and
    // begins a page. The block functions return without moving first_, and the same rows are tried
    // again there.
    bool fits = bottom_ <= d_.UsableHeight && lastFit_ >= fewest;
    forced_ = false;
    if (!fits && pageFresh_) {
        // Not even one row on an empty page (a repeated header filling it): one row all the
        // same, else the pages would be begun without end.
        lastFit_ = fewest;
        bottom_ = bottomOf(lastFit_);
        overflow_ = true;
        forced_ = true;
        fits = true;
    }
    if (fits && frame) d_.DrawRectMm(1, d_.CurrentY, d_.UsableWidth, bottom_);
    return fits;
}

void GridReportPass::cell(int row, int column, double y, int style, int size) {
    const double left = x_[std::size_t(column)];
    // The text starts 0.5 mm inside the column and its box is 0.9 mm narrower, which leaves 0.4 mm
    // before the next rule.
    const double width = x_[std::size_t(column) + 1] - left - 0.9;
    const int alignment = c_.Alignment.mid(column, 1) == QLatin1String("S") ? 0 : 1;
    d_.DrawTextBoxMm(c_.Grid.cellText(row, column), alignment, s_.GridFont.name, left + 0.5, y, width, style,
                     size, s_.GridFont.colour);
}

// Measures rows 1 to LastRow and not the headings, so a long heading does not widen its column. A
// cell counts its width in pixels plus 3, and at least 6: cells of 40, 0 and 20 give a maximum of
// 43 and a sum of 43 + 6 + 23 = 72.
void GridReportPass::LayoutGridColumns() {
    const int maxChars = s_.MaxChars < 1 ? 75 : s_.MaxChars;
    setFont(s_.GridFont);
    std::vector<int> max(std::size_t(columns_), 6), sum(std::size_t(columns_), 0);
    std::vector<bool> numeric(std::size_t(columns_), false);
    for (int row = 1; row <= c_.LastRow; ++row) {
        for (int c = 0; c < columns_; ++c) {
            const QString& text = c_.Grid.cellText(row, c);
            // Characters past maxChars do not widen the column, but cell() still passes on the
            // whole text.
            const int w = text.isEmpty() ? 0 : d_.LayoutTextWidth(text.left(maxChars));
            if (w >= 3) {
                sum[std::size_t(c)] += w + 3;
                max[std::size_t(c)] = std::max(max[std::size_t(c)], w + 3);
            } else {
                sum[std::size_t(c)] += 6;
            }
        }
    }
    if (s_.AverageWidths)
        for (int c = 0; c < columns_; ++c) numeric[std::size_t(c)] = IsNumericGridColumn(c_.Grid, c, c_.LastRow);
    x_ = GridColumnEdges(max, sum, numeric, c_.LastRow, d_.UsableWidth - 1.3, MmPageDrawing::LayoutPixelsPerMm,
                         s_.AverageWidths);
    // GridColumnEdges does not work out the last edge, so it is set here. The 1.3 mm taken off
    // above are the 1 mm before the first edge and the 0.3 mm after this one.
    x_.back() = d_.UsableWidth - 0.3;
}

void GridReportPass::DrawGridBlock() {
    // Of the 3.5 extra lines one belongs to the rows, as lastFit_ - first_ is one less than their
    // number; the other 2.5 hold the title and the headings.
    if (!FitBlockOnPage(true, r_, 3.5)) return;
    pageFresh_ = false;
    const GridReportFont& g = s_.GridFont;
    const double s1 = r_ * s_.LineSpacing * 1.05;
    QString title = SpaceOutText(c_.Title, QStringLiteral(" "));
    // The counting pass has a page count of 1 and so shows no number; the row breaks do not depend
    // on the title's text.
    if (pageCount_ >= 2) title += QStringLiteral("   Pag. %1/%2").arg(d_.PageNumber).arg(pageCount_);
    d_.DrawTextBoxMm(title, 2, g.name, 2, d_.CurrentY + 0.5 * s1, d_.UsableWidth - 2.5, 1, g.size + 1, g.colour);
    d_.DrawLineMm(1, d_.CurrentY + 1.2 * s1, d_.UsableWidth, d_.CurrentY + 1.2 * s1);
    if (headingRule_) d_.DrawLineMm(1, d_.CurrentY + 2.2 * s1, d_.UsableWidth, d_.CurrentY + 2.2 * s1);
    // A block given its row on a full page stays on that page.
    if (forced_)
        d_.CurrentY += 1.2 * s1;
    else
        AdvanceGridY(d_.CurrentY + 1.2 * s1);
    // CurrentY now lies below the title band, so the column rules do not cut through the title.
    for (int c = 1; c < columns_; ++c) d_.DrawLineMm(x_[std::size_t(c)], d_.CurrentY, x_[std::size_t(c)], bottom_);

    double y = d_.CurrentY + 0.5 * s1;
    const int headingSize = headingRule_ ? g.size - 2 : g.size;
    for (int c = 0; c < columns_; ++c) cell(0, c, y, 1, headingSize);
    const double s2 = r_ * s_.LineSpacing;
    for (int row = first_; row <= lastFit_; ++row) {
        y += s2;
        for (int c = 0; c < columns_; ++c) cell(row, c, y, g.style, g.size);
        // The rule under BodyEndRow does not depend on GridRules. The plain rules skip the block's
        // last row, where the frame closes the table.
        if (row == c_.BodyEndRow || (s_.GridRules && row != lastFit_))
            d_.DrawLineMm(x_.front(), y + 0.5 * s2, x_.back(), y + 0.5 * s2);
    }
    first_ = lastFit_ + 1;
}

// Here lastFit_ is one past the last note drawn, while in the table it is the last row itself, so
// first_ takes it over without adding 1. The height 0 makes FitBlockOnPage measure the footer font
// set just before.
void GridReportPass::footerBlock() {
    setFont(s_.FooterFont);
    if (!FitBlockOnPage(s_.FooterFrame, 0, 1.1)) return;
    // A block fits with lastFit == first and no line: give the fresh page one line.
    if (lastFit_ <= first_ && pageFresh_) {
        lastFit_ = std::min(first_ + 1, last_);
        overflow_ = lastFit_ < last_;
    }
    if (lastFit_ > first_) pageFresh_ = false;
    const double lh = lineHeight_;
    double y = d_.CurrentY + 0.75 * lh;
    const GridReportFont& f = s_.FooterFont;
    for (int i = first_; i < lastFit_; ++i) {
        d_.DrawTextBoxMm(c_.FooterNotes.value(i), 0, f.name, 2, y, d_.UsableWidth - 2.5, f.style, f.size, f.colour);
        y += lh * s_.LineSpacing;
    }
    first_ = lastFit_;
}

void GridReportPass::run() {
    columns_ = c_.Grid.columnCount();
    // With a BodyEndRow of -3 the rule under the headings depends on GridRules; with other values
    // it is drawn. DrawGridBlock also sets the headings two sizes smaller when there is a rule.
    headingRule_ = c_.BodyEndRow == -3 ? s_.GridRules : true;
    if (d_.DrawDevice == MmScreen) DrawMmScreenFrame(d_);
    if (s_.HeaderPrinted && HasText(c_.HeaderNotes)) headerBlock();

    const bool footer = s_.FooterPrinted && HasText(c_.FooterNotes);
    // After the last block nothing is advanced past the page: no empty page at the end.
    if (columns_ > 0 && c_.LastRow >= 0) {
        first_ = 1;
        last_ = c_.LastRow;
        // Done once, so the columns keep their edges from page to page. It leaves the grid font
        // set, which the measurement of r_ needs.
        LayoutGridColumns();
        r_ = d_.TextHeightMm(QString());
        for (;;) {
            DrawGridBlock();
            // Both tests count: a forced block sets overflow_ even when it is the last one, and
            // then the second test ends the loop.
            if (overflow_ && last_ - lastFit_ > 0) {
                AdvanceGridY(bottom_ + d_.UsableHeight);
                continue;
            }
            if (footer) AdvanceGridY(bottom_ + s_.BlockSpacing);
            break;
        }
    }

    if (footer) {
        first_ = 0;
        last_ = int(c_.FooterNotes.size());
        for (;;) {
            footerBlock();
            if (overflow_ && last_ - lastFit_ > 0) {
                AdvanceGridY(bottom_ + d_.UsableHeight);
                continue;
            }
            break;
        }
    }
}

}  // namespace

// Judges by characters and not by value: 1.250,00 and 12/05/2003 both pass, 12 kg does not. A
// column of blanks is not numeric.
bool IsNumericGridColumn(const TextGrid& grid, int column, int lastRow) {
    static const QString allowed = QStringLiteral(" ,-./0123456789");
    bool any = false;
    for (int row = 1; row <= lastRow; ++row) {
        const QString text = grid.cellText(row, column).trimmed();
        if (text.isEmpty()) continue;
        for (const QChar ch : text)
            if (!allowed.contains(ch)) return false;
        any = true;
    }
    return any;
}

// Returns n + 1 edges in mm from 1.0 on; the last keeps 1.0 for the caller to set, so the last
// column takes what is left. The maxima, in pixels, must not add up to 0, because the widths are
// divided by their total.
std::vector<double> GridColumnEdges(const std::vector<int>& max, const std::vector<int>& sum,
                                    const std::vector<bool>& numeric, int lastRow, double avail, double pixelsPerMm,
                                    bool averageWidths) {
    const std::size_t n = max.size();
    std::vector<double> x(n + 1, 1.0);
    if (n == 0) return x;
    auto mm = [&](double p) { return pixelsPerMm > 0 ? p / pixelsPerMm : 0.0; };
    double totalMax = 0;
    for (int m : max) totalMax += m;
    auto proportional = [&] {
        for (std::size_t c = 0; c + 1 < n; ++c) x[c + 1] = x[c] + max[c] * avail / totalMax;
    };
    // If the widest cells fit side by side, or averages are off, the width is shared in proportion
    // to them: maxima 30, 60 and 10 over 200 mm put the edges at 1, 61 and 181.
    if (mm(totalMax) <= avail || !averageWidths) {
        proportional();
        return x;
    }
    std::vector<double> avg(n, 0);
    for (std::size_t c = 0; c < n; ++c) avg[c] = lastRow > 0 ? double(sum[c] / lastRow) : 0.0;
    double numMax = 0, textMax = 0, textAvg = 0;
    for (std::size_t c = 0; c < n; ++c) {
        if (c < numeric.size() && numeric[c]) {
            numMax += max[c];
        } else {
            textMax += max[c];
            textAvg += avg[c];
        }
    }
    if (mm(numMax) <= avail) {
        // Numeric columns keep their full width and text columns share the rest by maximum plus
        // average. At 4 pixels per mm and 100 mm, a numeric column of 80 pixels takes 20 mm and
        // leaves 100 - 81 / 4 = 79.75 mm; text columns of 300 + 100 and 200 + 80 pixels get about
        // 46.9 and 32.8 mm.
        const double rest = avail - mm(numMax + 1);
        for (std::size_t c = 0; c + 1 < n; ++c) {
            if (c < numeric.size() && numeric[c])
                x[c + 1] = x[c] + mm(max[c]);
            else
                x[c + 1] = x[c] + (textMax + textAvg > 0 ? (max[c] + avg[c]) * rest / (textMax + textAvg) : 0.0);
        }
        return x;
    }
    double sumAvg = 0;
    for (std::size_t c = 0; c < n; ++c) {
        // The numeric columns alone are too wide. Counting their maximum twice makes them shrink
        // less than text columns whose average lies below their maximum.
        if (c < numeric.size() && numeric[c]) avg[c] = max[c];
        sumAvg += avg[c];
    }
    for (std::size_t c = 0; c + 1 < n; ++c) x[c + 1] = x[c] + (max[c] + avg[c]) * avail / (totalMax + sumAvg);
    return x;
}

void ApplyGridReportSettings(MmPageDrawing& d, const GridReportSettings& s) {
    d.LeftMargin = s.LeftMargin;
    d.RightMargin = s.RightMargin;
    d.TopMargin = s.TopMargin;
    d.BottomMargin = s.BottomMargin;
    d.Copies = s.Copies;
    d.LineColour = s.LineColour;
    d.LineSpacing = s.LineSpacing;
    d.BlockSpacing = s.BlockSpacing;
    d.Orientation = s.Orientation;
    d.PrinterFontDelta = s.FontSizeDelta;
    d.Zoom = s.Zoom;
    d.FontSize = s.HeaderFont.size;
}

// PageNumber starts at 1 and AdvanceGridY raises it, so after the pass it is the number of the
// last page, which CountGridReportPages reads. Bad numbers are reported but do not make the result
// false.
bool DrawGridReportPass(MmPageDrawing& d, const GridReportSettings& settings, const GridReportContent& content,
                        int code, int pageCount) {
    ApplyGridReportSettings(d, settings);
    d.DrawDevice = code;
    d.PageNumber = 1;
    d.PageOffsetMm = 0;
    d.BadNumber = false;
    bool ok = true;
    try {
        d.SetupDrawPage();
        // These throws end in the catch below, so a missing output gives the same message as a
        // failed drawing.
        if (code == MmPrinter && !CurrentPrinterSurface) throw std::runtime_error("no printer");
        if (code == MmPdf && !CurrentPrintPdf) throw std::runtime_error("no PDF");
        d.BeginDevicePage();
        if (code == MmScreen) d.BeginTargetBitmap();
        d.SetDrawFontName(settings.HeaderFont.name);
        d.SetDrawFontSize(settings.HeaderFont.size);
        d.BeginDrawing();
        GridReportPass pass(d, settings, content, pageCount);
        pass.run();
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) ErrorBox(QStringLiteral("Durante la stampa"));
    ReportBadNumber(d.BadNumber, QString());
    return ok;
}

int CountGridReportPages(MmPageDrawing& d, const GridReportSettings& settings, const GridReportContent& content,
                         int countCode) {
    if (!DrawGridReportPass(d, settings, content, countCode, 1)) return 1;
    return std::max(1, d.PageNumber);
}

QImage RenderGridReportPage(MmPageDrawing& d, const GridReportSettings& settings, const GridReportContent& content,
                            int page, int pageCount) {
    ApplyGridReportSettings(d, settings);
    d.DrawDevice = MmScreenCount;
    d.CreateDrawBitmap(pageCount);
    d.TargetPage = std::max(1, page);
    QImage image;
    // The whole report is drawn for one page, because where a page starts depends on the rows
    // before it. copy() gives the caller an image of its own, and a failed pass returns a null
    // one.
    if (DrawGridReportPass(d, settings, content, MmScreen, pageCount)) image = d.PageImage().copy();
    d.DrawDevice = MmScreenCount;
    return image;
}

bool WriteGridReportPdf(const GridReportSettings& settings, const GridReportContent& content,
                        const QString& fileName) {
    MmPageDrawing d(GridReportDrawingRules());
    const int pages = CountGridReportPages(d, settings, content, MmPdfCount);
    const QFileInfo target(fileName);
    // report.pdf is first written as .report.pdf.tmp in the same folder, so an earlier PDF stays
    // untouched until the new one is complete.
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".tmp");
    // Declared outside the inner block, whose end destroys the PdfDocument before its file is
    // renamed or removed.
    bool passOk = false, written = false;
    {
        PdfDocument pdf(temporary, QPageSize(QPageSize::A4),
                        settings.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                        Settings.PdfScaleFactor, target.completeBaseName());
        if (pdf.isOpen()) {
            // The earlier pointer is put back after the pass, so CurrentPrintPdf does not go on
            // pointing at this local document.
            PdfDocument* kept = CurrentPrintPdf;
            CurrentPrintPdf = &pdf;
            passOk = DrawGridReportPass(d, settings, content, MmPdf, pages);
            CurrentPrintPdf = kept;
            written = pdf.finish();
        } else {
            passOk = true;  // the pass never ran: the file is what failed
        }
    }
    // The rename is tried only after a good pass and a finished file.
    const bool ok = passOk && written &&
                    std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(fileName).constData()) == 0;
    if (!ok) {
        QFile::remove(temporary);
        // A failed pass has already shown its own message, so this one is for a failure of the
        // file.
        if (passOk) ErrorBox(QStringLiteral("Impossibile scrivere il file ") + fileName);
    }
    return ok;
}

}  // namespace quib
