#pragma once
// The print output device: what the two print engines draw every page through. It hides the
// target (the page bitmap of the preview, the printer, the current PDF page) and owns the page
// geometry (page size, margins, column widths and positions, the vertical bands, line
// heights), the current font and pen, the text cell with shrink-to-fit and justification,
// and lines and boxes.
//
// Each engine has a device of its own; they share the layout of the kind in hand
// (PrintLayout), CurrentPrintPdf and CurrentPrinterSurface. All sizes are device units of the
// target in hand.
#include "printing/page_surface.h"
#include "printing/print_layout.h"

#include <QString>
#include <QStringList>

#include <array>

namespace quib {

// Text alignment: left, right, centre, justified.
enum Tallinea { Asx = 0, Adx = 1, Act = 2, Agf = 3 };

// The targets of OutputTarget.
enum : int { TargetPageBitmap = 1, TargetPrinter = 2, TargetPdf = 3 };

// The printer page being printed (set by a print run for its time); null otherwise, and the
// printer's page size then comes from CurrentPrinterPage().
extern PageSurface* CurrentPrinterSurface;

// The number of pages of the document composed last (shared by both engines).
extern int PrintPageCount;

// A print run that failed on the way (a cover or a page not drawn).
inline constexpr char PrintRunError[] = "Durante la stampa";
inline constexpr char ColumnDefinitionError[] = "Definizione colonne di stampa";

// The geometry of one target, recomputed whenever a pass on it begins.
struct PageGeometry {
    int PrintWidth = 0;
    int PrintHeight = 0;
    int GridUnit = 0;  // round(PrintWidth / 240): the gap between the frame and the margins
    int MarginLeft = 0;
    int MarginRight = 0;
    int MarginTop = 0;
    int MarginBottom = 0;
    std::array<int, 10> ColumnWidth{};  // 1 to 9: the nine optional columns
    std::array<int, 11> ColumnX{};      // 0 to 10: the column boundaries of the table
    // 0 top of the frame (column heads), 1 bottom of the heads, 2 top of the body (first line
    // slot), 3 lowest bottom of a body line, 4 bottom of the frame.
    std::array<int, 5> RowY{};
    int TextHeight = 0;       // "WpgX" in the body font
    int LineHeight = 0;       // one print line
    int TitleLineHeight = 0;  // one line of the title font
};

// How the columns of a document sit around its description column.
enum class TableFamily {
    Bill,                // columns 1, 2 left of the description, 3 to 9 right of it
    Comparison,          // column 1 left, 2 to 9 right; two head rows
    CategoryListWide,    // one column left, five fixed columns right (widths of columns 2 to 6)
    CategoryListNarrow,  // three fixed columns right (widths of columns 1 to 3)
    Accounting,          // the first AccountingSplit - 1 columns left, the others right; two head rows
    Certificate,         // the accounting columns (split 5) on a page without a table frame
};

// What a document puts on its pages besides the body: it decides the columns and the bands.
struct TableSpec {
    TableFamily family = TableFamily::Bill;
    // Accounting family: the number n of the layout (4; 5 for the payment certificate's list,
    // 2 for the rebar schedule): columns 1 to n - 1 stand left of the description.
    int AccountingSplit = 4;
    // Which of the nine optional columns take width (the fixed columns of the category lists
    // look only at the first one, the numbering column of the wide layout).
    std::array<bool, 9> ColumnOn = {true, true, true, true, true, true, true, true, true};
    bool HeaderBand = false;     // page number at the top, the title or the job's note printed
    bool TwoHeadRows = false;    // column heads of two rows
    bool CarryInSlot = false;    // the "Riporto" line under the heads
    bool CarryOutSlot = true;    // the "a Riportare" line above the frame's bottom
    bool FooterBand = false;     // page number at the bottom, page signatures or first header line
    bool SignatureBand = false;  // page signatures together with the first header line
    // Columns (by number, 1 to 9) whose widths are ceilings: the rebar schedule's diameters,
    // the one-line comparison's figures. They give up to half their width, in proportion, so
    // that the description keeps more than its share of the row.
    std::array<bool, 10> CeilingColumn = {};
};

// The TableSpec of a family from the layout in hand and the settings: columns by ColumnPrintFlags,
// head band by the page number position and the title (and the job's note when asked), foot
// band by the page number position, the page signatures and PrintFirstHeaderLine; two head
// rows and no carry-out slot as the family has them. The carry-in slot stays off.
TableSpec DefaultTableSpec(TableFamily family, bool jobNoteLine = false);

// a + b when the flag is set, a otherwise.
inline int AddIfFlag(int a, int b, bool flag) { return flag ? a + b : a; }

// Which engine a device serves: each adjusts the column widths of one kind of its own.
enum class PrintEngine { Bill, Accounting };

class PrintDevice {
public:
    explicit PrintDevice(PrintEngine engine = PrintEngine::Bill);
    ~PrintDevice();
    PrintDevice(const PrintDevice&) = delete;
    PrintDevice& operator=(const PrintDevice&) = delete;

    // --- State -------------------------------------------------------------------------------
    int OutputTarget = TargetPageBitmap;   // 1 page bitmap, 2 printer, 3 PDF page
    std::array<PageGeometry, 4> Geometry;  // by target, 1 to 3
    RecFontPrSt CurrentFont;               // what the canvas font was last set to
    int CurrentLineColour = 0;             // last colour given to the text
    bool DescriptionFontOn = false;        // set by ApplyPrintFont
    int RebarPrintDiameterCount = 1;       // accounting engine, rebar schedule: sub-columns of column 6
    // The widest text each column (1 to 9 of ColumnWidth) prints whole: LayoutColumns widens
    // a column that takes width and is narrower than its text in the body font, on every
    // target, taking the room from the description as far as the description keeps the share
    // its width check asks. Empty: the column's width as laid out.
    std::array<QString, 10> ColumnFloorTexts;

    PageGeometry& geometry() { return Geometry[std::size_t(validTarget())]; }
    const PageGeometry& geometry() const { return Geometry[std::size_t(validTarget())]; }

    // The preview zoom (0.25 to 4): it changes only the page bitmap, which shrinks as the
    // factor grows.
    double ZoomFactor() const { return zoom_; }
    void SetZoomFactor(double factor);
    // The scale of the last page-bitmap geometry: printer dots per bitmap pixel.
    double BitmapScale() const { return bitmapScale_; }

    // --- Surfaces ----------------------------------------------------------------------------
    // Draws on another surface for a target (a recording surface in tests); null puts the
    // target's own back: the device's page bitmap, CurrentPrinterSurface, CurrentPrintPdf.
    void SetSurface(int target, PageSurface* surface);
    // The surface of the target in hand; null when there is none (nothing is then drawn and
    // every text measures 0).
    PageSurface* Surface();
    // The page bitmap of target 1 (PrintPageBitmap) and whether one was created.
    PageBitmapSurface& PageBitmap() { return bitmap_; }
    bool PageBitmapExists() const { return bitmapExists_; }
    void FreePageBitmap();

    // --- Runs --------------------------------------------------------------------------------
    // Start of an engine: the page bitmap target and the font record reset.
    void StartEngine();
    // The font record back to "Arial", 0, 10, 0, so that the next font change is applied whole.
    void ResetFontRecord();
    // The next page of a print or PDF run (on the page bitmap: a new bitmap): the surface's new
    // page, the font record reset, the canvas prepared again.
    void BeginOutputPage();
    // End of a print or PDF run: back to the page bitmap.
    void EndOutputRun() { OutputTarget = TargetPageBitmap; }

    // --- Geometry ----------------------------------------------------------------------------
    // Page size and GridUnit of the target. On the PDF target a PdfScaleFactor below 0.01 is
    // set to 1.332 first (the setting itself keeps it).
    void ComputePageSize();
    // Margins and ColumnWidth[1..9] of the target.
    void ComputeColumnWidths();
    // A new page bitmap (target 1) or the canvas set up for a page: body font, pen.
    void PreparePageCanvas();
    // The width a column needs for a text drawn whole in the body font: the text, the gaps
    // DrawTextInCell leaves at its edges and two digits' room apart from the column before.
    int ColumnWidthForText(const QString& text);
    // ColumnX, line heights and RowY of the target; the columns first widened to their
    // ColumnFloorTexts. False when the description column is
    // too narrow even with the ceiling columns narrowed: the error "Definizione colonne di
    // stampa", naming the document and " Colonne in % ", is shown once per engine run (from
    // StartEngine); the line heights and bands are computed all the same.
    bool LayoutColumns(const TableSpec& spec);
    // Whether the last LayoutColumns fitted.
    bool LayoutFits() const { return layoutFits_; }
    // A white page (target 1 only); the pen gets RuleColour.
    void ClearPageBitmap();

    // --- Pen and font ------------------------------------------------------------------------
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawBox(int x1, int y1, int x2, int y2);
    void SetPenWidth(int width);            // outside 1 to 100: 1
    void SetPenColour(int colour);          // negative: 0
    void SetTextColour(int colour);         // negative: 0; becomes CurrentLineColour
    void SetFontName(const QString& name);  // blank: "Arial"
    // A size below 3 becomes 10. Page bitmap: round(size / zoom) points, at least 3; printer
    // and PDF: size - 1 + PrinterFontDelta points.
    void SetFontSize(int size);
    void SetFontColour(int colour);  // 0 when negative or when ColourPrint is off
    void SetFontStyle(int style);    // 0 to 4 (4: underline only)
    // DescriptionFontOn := flag; then each attribute that differs from the font record.
    void ApplyPrintFont(const RecFontPrSt& font, bool descriptionFont);
    // The body font size of the target: the size of DefaultFont on the page bitmap, one point
    // less plus PrinterFontDelta on the printer and the PDF page.
    int BodyFontSize() const;

    // --- Text --------------------------------------------------------------------------------
    int TextWidthOnTarget(const QString& text);
    int TextHeightOnTarget(const QString& text);
    // The text in the cell x1..x2, y1..y2, shrunk to fit when AutoShrinkFonts is on, centred
    // vertically, aligned, clipped to the cell; the body size is set again afterwards.
    void DrawTextInCell(int x1, int y1, int x2, int y2, const QString& text, Tallinea alignment);
    // The body size, or with AutoShrinkFonts the largest smaller one (down to the floor
    // DrawTextInCell shrinks to) at which every text is at most width wide: figures side by
    // side are drawn at one size (set it with SetFontSize before each DrawTextInCell).
    int FittingFontSize(const QStringList& texts, int width);
    // The text, trimmed and with single blanks, widened with blanks towards the width;
    // alignment becomes Agf when blanks were added, Asx otherwise.
    QString JustifyText(const QString& text, int width, Tallinea& alignment);

private:
    int validTarget() const;
    int ShrinkFloor(int body) const;  // the smallest size DrawTextInCell shrinks a text to
    int canvasPixels(int size);
    void pushFont();
    void pushPen();

    PrintEngine engine_;
    double zoom_ = 1;
    double bitmapScale_ = 1;
    double bitmapDotsPerInch_ = 96;
    PageBitmapSurface bitmap_;
    bool bitmapExists_ = false;
    bool layoutFits_ = true;
    bool layoutErrorShown_ = false;  // the column error of this engine run was shown
    std::array<PageSurface*, 4> override_{};
    SurfaceFont canvasFont_;
    int penWidth_ = 1;
    int penColour_ = 0;
};

}  // namespace quib
