#pragma once
// The printouts of the time-and-materials documents, drawn in millimetres: the daily work
// order (header, data box, works done, people, materials, labour, footer with the grand total
// and the signatures) and the fortnight list (header, the list table, the works done broken
// into pieces, the labour summary). Both lay their tables out through one block routine that
// fits the rows left on the page, repeats frame, title and headers after a page break and
// ends with the block's total row.
#include "accounting/work_order.h"
#include "core/last_session.h"
#include "core/text_grid.h"
#include "printing/mm_drawing.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quib {

// The canvas font of both printouts: the family of the work order's works-done memo, kept
// program-wide so that the list prints without that window.
extern QString WorkOrderCanvasFont;

// Breaks a text into pieces no wider than width mm in the drawing's current font: a piece
// ends at the last blank (kept in it) whose prefix fits, else at the last character that
// fits; a text of which not even one character fits gives no piece.
QStringList BreakTextMm(MmPageDrawing& d, const QString& text, double width);

// The shared parts of the two printouts: settings, the page header and the block routine.
class TimeMaterialsPrintout : public MmPrintout {
public:
    explicit TimeMaterialsPrintout(const SheetPrintOptions& settings) : settings_(settings) {}
    bool CopySettings(MmPageDrawing& d) override;
    QString CanvasFontName() const override;
    void DrawPageHeader(MmPageDrawing& d) override;
    void SetOrientation(int orientation) { settings_.Orientation = orientation; }
    const SheetPrintOptions& PrintSettings() const { return settings_; }

    // One table of the printout, fitted part by part across pages.
    struct Block {
        int baseSize = 10;      // points: the size lh is measured at
        int rows = 0;           // rows (or pieces) to print
        double extraSteps = 0;  // steps needed besides the rows
        bool titleAlone = false;  // the frame and title may close a page without rows
        // Draws the part's frame, title, headers and rows first .. first + count - 1 from y to end.
        std::function<void(double y, double end, int first, int count, double step, double lh)> drawPart;
        // The total row of a finished block (may be empty).
        std::function<void(double y, double end, int lastRowCount, double step, double lh)> drawTotal;
    };
    void DrawBlock(MmPageDrawing& d, const Block& block);

    // Column edges (count + 1 values) sharing W from 1 mm to W - 0.3 in proportion to the
    // characters each column counts: 3, or its longest text + 1 when longer than 3, at most cap.
    static std::vector<double> ColumnEdges(const std::vector<int>& chars, double width);
    static int ColumnChars(const TextGrid& g, int column, int firstRow, int lastRow, int cap);
    // A cell text inside its column: 0.6 mm in and 1.2 mm narrower. Alignment 0 left, 1 right.
    void DrawCell(MmPageDrawing& d, const std::vector<double>& x, int column, int lastColumn, double y,
                  const QString& text, int alignment, int style, int size);
    // The sum of the amounts a column prints, rounded as book amounts.
    static double SumColumn(const TextGrid& g, int column, int firstRow, int lastRow, int code);

    // Header texts: field values 1, 2 on the left; caption 4 + value 4 and the page line on the right.
    std::array<QString, 8> FieldCaptions, FieldValues;

protected:
    virtual QString PageLine(int page) const = 0;
    SheetPrintOptions settings_;
    double pageTop_ = 0;  // y where the body starts on a page after its header
    int S = 10;           // the font size of the pass
};

// The daily work order shown in the work-order window.
class WorkOrderPrintout : public TimeMaterialsPrintout {
public:
    WorkOrderPrintout(const WorkOrder& order, const QString& dateLabel, const SheetPrintOptions& settings)
        : TimeMaterialsPrintout(settings), order_(order), dateLabel_(dateLabel) {}
    void DrawBody(MmPageDrawing& d) override;

protected:
    QString PageLine(int page) const override;

private:
    void drawDataBox(MmPageDrawing& d);
    void drawWorksDone(MmPageDrawing& d);
    void drawPeople(MmPageDrawing& d);
    double drawPriceTable(MmPageDrawing& d, const TextGrid& g, const QString& title, const std::vector<int>& chars,
                          const std::array<int, 7>& alignments);
    void drawFooter(MmPageDrawing& d, double total);
    WorkOrder order_;
    QString dateLabel_;
};

// The fortnight list: the built table, its labour summary and its works done.
class EconomyListPrintout : public TimeMaterialsPrintout {
public:
    EconomyListPrintout(const TextGrid& grid, const TextGrid& totals, const QStringList& worksDone,
                        const QString& firstDate, const QString& lastDate, const SheetPrintOptions& settings)
        : TimeMaterialsPrintout(settings), grid_(grid), totals_(totals), worksDone_(worksDone),
          firstDate_(firstDate), lastDate_(lastDate) {}
    void DrawBody(MmPageDrawing& d) override;

protected:
    QString PageLine(int page) const override;

private:
    void drawListTable(MmPageDrawing& d);
    void drawWorksDone(MmPageDrawing& d);
    void drawSummary(MmPageDrawing& d);
    TextGrid grid_, totals_;
    QStringList worksDone_;
    QString firstDate_, lastDate_;
};

// The last row from 1 holding any text in the given columns; 0 when none.
int LastRowWithText(const TextGrid& g, int firstColumn, int lastColumn);

}  // namespace quib
