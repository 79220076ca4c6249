#pragma once
// The bill engine's composition and pagination: a document is composed once, on the page
// bitmap, into print lines placed on pages and line slots, and any page is then drawn from
// them on whichever target is in hand (preview, printer, PDF).
//
// Line slots: with b = RowY[2] and h = LineHeight, line k of a page takes b + (k - 1)h to
// b + kh. Every page starts at line 1 and its first line takes line 2. AdvanceLine takes the
// next slot; when no further slot would fit under the one just taken (y2 + h > RowY[3]) the
// page ends first: its page-end line, the next page, its carry-in line, and the line takes
// line 2 there. A page always takes at least one line, however small its body.
//
// Page-end lines (kind 4, drawn in the band RowY[3]..RowY[4]) and carry-in lines (kind 3,
// drawn in RowY[1]..RowY[2]) carry the running total from page to page when carry-forward is
// on: "a Riportare ", "Riporto ", and on the last page the final "Totale " line (the offer's
// closing lines for the category list). Every page drawn gets its frame, its column heads and
// its furniture (title, the job's print note, page number, page signatures, first header line).
//
// The documents themselves (which rows, which columns, their heads and how a line is drawn)
// are built on top: a builder sets the family and the flags, overrides the hooks it needs and
// composes with the line operations here.
#include "printing/output_device.h"
#include "printing/print_lines.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quib {

// Engine mode: composing lines or drawing a page.
enum class EngineMode { Compose = 1, Draw = 3 };

// The document families of the bill engine.
enum class BillFamily {
    Table,         // bill documents, summaries, price lists, recaps (RigaStCmet)
    Comparison,    // the comparison table (RigaStCmet; one column left of the description)
    CategoryList,  // category list and offer (RigaStLcat), seven or four columns
    Accounting,    // the accounting documents (RigaStLmis): columns 1 to 3 left of the description
};

// A document composed for the first time asks what its files need (a row file read only in
// part) and warns; composed again on another sheet, the answers given stand and nothing is
// asked or warned again.
enum class ComposeRun { First, Again };

// Which column CutPrintLine measures: the description column of the family, or the column of
// the price in words of the category layouts.
enum class CutColumn { Description, Words };

class BillPrintEngine {
public:
    BillPrintEngine();
    // An engine drawing through a device of another engine (the accounting engine).
    explicit BillPrintEngine(PrintEngine engine);
    virtual ~BillPrintEngine();
    BillPrintEngine(const BillPrintEngine&) = delete;
    BillPrintEngine& operator=(const BillPrintEngine&) = delete;

    PrintDevice Device{PrintEngine::Bill};

    // --- Document and flags (set by the builder before BeginComposition) -----------------
    BillFamily Family = BillFamily::Table;
    bool WideCategoryLayout = false;  // category list: seven columns (else four)
    bool CarryForward = false;        // carry-forward lines on
    bool PricesOn = true;             // columns 8 and 9 drawn (table family)
    int AccountingSplit = 4;          // accounting family: first column right of the description

    // --- Position and state ------------------------------------------------------------
    EngineMode Mode = EngineMode::Compose;
    int Npag = 1;  // current page
    int Nrig = 1;  // current line number
    int y1 = 0;    // top and bottom of the current line slot
    int y2 = 0;
    bool JobNoteOn = false;  // the job's print note is printed
    QString JobNote;

    // Document totals, cleared by BeginComposition.
    double RunningTotal = 0;  // carried from page to page
    double LabourTotal = 0;
    double CategoryTotal = 0;
    double MeasuredPartial = 0;
    double LumpSumPartial = 0;
    QString CurrentUnit;
    // The highest line number any page reached while composing.
    int HighestLine = 0;

    // The composed document.
    PrintLineList<RigaStCmet> BillLines;
    PrintLineList<RigaStLcat> CategoryLines;

    // Column heads drawn by the default DrawHeads: [0] the description, [1..9] the columns
    // (the category layouts: [1..7] or [1..4] in their own order, the description included).
    // Upper texts go in the upper half of the head band when there are lower texts.
    std::array<QString, 10> HeadTexts;
    std::array<QString, 10> LowerHeadTexts;

    // --- Composition -------------------------------------------------------------------
    // Empties the lists, then: page 1, the job's print note, totals cleared, zoom 1, the page
    // bitmap's geometry (page size, canvas, NormaliseOptions, column layout).
    void BeginComposition();
    // PrintPageCount := the page reached.
    void FinishComposition();
    // The page size, canvas, options and column layout of a target (the bitmap pass must have
    // run before a printer or PDF pass). False after "Definizione colonne di stampa".
    bool PrepareTarget(int target);
    // The table the document's pages have (columns, bands).
    virtual TableSpec MakeTableSpec() const;

    void AdvanceLine();
    // The next count lines on one page: when they would not all fit under the line in hand,
    // the page ends here (its page-end line, the next page and its carry-in line), unless no
    // line is on it yet. Lines too many for any page still break where they must.
    void KeepLinesTogether(int count);
    // The next page, line 1 (draw mode: the page bitmap cleared). No page-end line is added
    // for the page left.
    void NewPage();
    // A line at the current page and line, with the current colour and description-font flag;
    // column texts cut to 24 characters. Kinds 1 and 2 set their rule.
    void AddBillLine(const std::array<QString, 9>& columns, const QString& description, int kind,
                     Tallinea alignment);
    // Texts in the order of RigaStLcat: description, then Scol2a to Scol7b.
    void AddCategoryLine(const std::array<QString, 7>& texts, int kind, Tallinea alignment);
    // AdvanceLine and a description line of the family (empty columns).
    void AddDescriptionLine(const QString& text, Tallinea alignment);
    // The page-end line of the family (the offer's closing lines before it when last).
    virtual void PageFooter(bool last);
    // The carry-in line of the family.
    virtual void PageHead();
    // Compose: the rule under the line composed last; draw: the rule under the current slot.
    void RuleUnderValues();
    void RuleUnderAll();

    // Cuts the next line off text to the width of the column x 0.91 (see the source for the
    // rule); with justify the line is widened with blanks when Justified is on and text remains.
    void CutPrintLine(QString& text, bool justify, CutColumn column, QString& line, Tallinea& alignment);
    // The lines a text takes in the description column, cut as CutPrintLine cuts it (an empty
    // text one line).
    int DescriptionLineCount(QString text, bool justify);
    // The text as as many description lines as it needs (one empty line for an empty text).
    void AddWrappedLines(QString text, Tallinea alignment);
    // The notes of the print in hand when position is NotesPosition (1 before the works, 2
    // after the final total, 3 at the very end).
    void NotesAt(int position);
    // Place and date, and the end signatures.
    void AddEndSignatures();

    // The texts of the page-end and carry-in lines, as composed now.
    virtual QString CarryAmountText() const;

    // The amount the next body line prints joins RunningTotal when that line is placed on its
    // page, after the advance that may have broken the page: every "a Riportare" then holds
    // the amounts printed on its page and the pages before it, and no other. A document calls
    // it just before the line that shows the amount (amounts not printed join RunningTotal
    // directly).
    void CarryWithNextLine(double amount);
    // An amount still waiting for its line joins RunningTotal now (the final total).
    void SettleCarry();

    // After a composition: the widest figure of each column right of the description (the
    // category layouts: their quantity, price and amount columns), measured in the body font
    // on the page bitmap, becomes the column's floor (Device.ColumnFloorTexts) where the
    // column is narrower than it. True when a floor was raised: the document is composed
    // again, on the wider columns.
    virtual bool RaiseFigureFloors();

    // --- Drawing -----------------------------------------------------------------------
    // Draws page n from the lists on the target in hand.
    virtual void DrawPage(int n);
    // Pages from..to on the target in hand, a new output page before each but the first.
    void DrawPages(int from, int to);

    // Columns of the table family: 0 the description, 1 to 9 the optional columns.
    std::pair<int, int> TableColumnSpan(int column) const;
    // Columns of the category layouts: wide 1 to 7 (2 the description), narrow 1 to 4 (1 the
    // description).
    std::pair<int, int> CategoryColumnSpan(int column) const;
    // Column boundaries in use: 11 (table), 8 (wide category list), 5 (narrow).
    int BoundaryCount() const;
    // The table families' first column right of the description: 3 (bill), 2 (comparison),
    // AccountingSplit (accounting: 4, 2 for the rebar schedule).
    int DescriptionSplit() const;
    // The slot of line k on the page.
    int SlotTop(int k) const;
    int SlotBottom(int k) const { return SlotTop(k + 1); }

protected:
    // Per-kind flags and the column widths (ComputeColumnWidths); every pass runs it again.
    virtual void NormaliseOptions();
    // What the documents' own normalisations begin with: the column widths; without
    // ColourPrint every colour of the layout black; without ItemRangeOn every item.
    void NormaliseCommonOptions();
    // The job's print note of the document (JobNote, JobNoteOn), at the start of a composition.
    virtual void LoadJobNote();
    // The works data of the job in hand (the bill's, or the book's with OpenSameJobInBoth);
    // true when they were read.
    virtual bool LoadJobWorksData();
    // The title drawn at the top of every page.
    virtual QString PageTitle() const;
    // The column heads in the band RowY[0]..RowY[1].
    virtual void DrawHeads();
    // Where the frame's column rule at x starts: the top of the head band, or lower where a
    // head spans the columns on both sides of it (the comparison table's rules start below
    // its own heads).
    virtual int ColumnRuleTop(int x) const;
    // The head of one column in a cell of the head band: HeadTexts[index] alone, or over
    // LowerHeadTexts[index] when that is not empty.
    void DrawHeadCell(std::pair<int, int> cell, int index);
    // A line of kind 0, 1 or 2 at y1..y2.
    virtual void DrawBillLine(const RigaStCmet& line);
    virtual void DrawCategoryLine(const RigaStLcat& line);
    // The texts of a page-end or carry-in line in its band.
    virtual void DrawCarryLine(const QString& description, const QString& amount, int top, int bottom);
    // Values of a carry line in columns other than the amount's (none here).
    virtual void DrawCarryColumns(const RigaStCmet& line, int top, int bottom);
    // RunningTotal raised by an amount (the bill documents round it as they round amounts).
    virtual double RaisedTotal(double total, double amount) const { return total + amount; }

private:
    // The current page, line, colour and description-font flag, the alignment and the kind
    // with its rule, for a line of either family.
    template <typename Line>
    void placeLine(Line& line, int kind, Tallinea alignment) const;
    void setSlot(int k);
    void breakPage();
    // The page-end line, the next page and its carry-in line, in the body colour and font.
    void endPage();
    void addCarryOut(bool last);
    void addOfferClosingLines();
    void drawPageFurniture();
    void drawPageFrame();
    void drawRule(bool wholeTable, int bottom);
    int columnWidthFor(CutColumn column) const;
    // Widths of the prefixes of a text summed from the widths of its characters in the font
    // in hand: where to start measuring a cut.
    std::vector<int> approximatePrefixWidths(const QString& text);
    int descriptionLeft() const;
    int descriptionRight() const;

    // The page that received a page-end line last: a page takes one at most.
    int pageEndPage_ = 0;
    // The amount waiting for the body line that prints it (CarryWithNextLine).
    double pendingCarry_ = 0;
    bool carryPending_ = false;
    // Character widths by font.
    QHash<QString, QHash<char16_t, int>> advances_;
};

// The page-end and carry-in captions.
inline constexpr char CarryOutCaption[] = "a Riportare ";
inline constexpr char CarryInCaption[] = "Riporto ";
inline constexpr char FinalTotalCaption[] = "Totale ";
inline constexpr char OfferTotalCaption[] = "Prezzo complessivo offerto";
inline constexpr char OfferDiscountCaption[] = "Conseguente ribasso in %";
// Lire per euro.
inline constexpr double LireRate = 1936.27;

}  // namespace quib
