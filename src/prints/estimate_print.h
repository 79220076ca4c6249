#pragma once
// The bill-side documents of the bill engine, composed from the open bill (BillRows, its
// price lists and its summary) and the layout of the print in hand:
//   0 "Computo Metrico Estimativo"  1 "Computo Metrico"  2 "Sommario del Computo Metrico"
//   3 "Stima dei Lavori"  4 "Elenco Prezzi"  5 "Elenco Descrittivo"   (the bill documents)
//   6 "Lista Categorie di Lavoro"  7 "Offerta Lavori"                 (the category list)
//   8 "Quadro comparativo"                                           (two bills side by side)
//   9 "Riepilogo per Corpi d'opera"  10 "Riepilogo per Categorie"  11 "Riepilogo per Sub-Categorie"
//
// Use from the preview and the print commands:
//
//   EstimatePrintEngine engine;
//   if (ComposeBillDocument(engine, kind)) {          // loads the bill and the L layout
//       engine.DrawPage(n);                          // page n on the page bitmap
//       WritePagesToPdf(engine, path, 1, PrintPageCount);   // prints/bill_preview.h
//   }
//
// A zoom change recomputes the bitmap's geometry with engine.PrepareTarget(TargetPageBitmap)
// before the page is drawn again; a printer run is DrawEnginePages on TargetPrinter with
// CurrentPrinterSurface set for its time.
#include "estimating/article_groups.h"
#include "prints/bill_print_engine.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quib {

struct DescriptionLine;
struct RowNode;

// Section states of the measured ("a misura") and the lump-sum ("a corpo") works.
enum SectionState { SectionHeadingDue = 0, SectionOpen = 1, SectionClosed = 2 };

class EstimatePrintEngine : public BillPrintEngine {
public:
    EstimatePrintEngine();
    ~EstimatePrintEngine() override;

    // The kind being composed (PrintDocumentKind when the composition began).
    int Kind = 0;

    // Flags of the option normalisation (besides CarryForward and PricesOn of the engine).
    bool OnlySums = false;
    bool ByCategory = false;
    bool CodeInDescription = false;
    bool CategoryNumberOn = false;
    bool CategoryNameOn = false;
    bool SeparateLumpSum = false;

    SectionState MeasuredState = SectionClosed;
    SectionState LumpSumState = SectionClosed;

    // Composes the document of PrintDocumentKind from the bill in memory and the layout in
    // hand; false (nothing composed) for a kind this engine does not build.
    bool BuildDocument();
    // Kinds 0 to 5.
    void BuildBillDocument();
    // Kinds 6 and 7.
    void BuildCategoryList();
    // Kind 8: the bill in memory (the project) beside the rows of CompareBillFile (the
    // variant). False, with a message naming the file, when the variant's rows cannot be read;
    // BillFile is the project's again on every path, the rows in memory the variant's.
    bool BuildComparison();
    // Kinds 9 to 11.
    void BuildCategoryRecap();

    // The comparison table's line: AdvanceLine and the line, texts of columns not printed
    // dropped. values: columns 2 to 9.
    void AddComparisonLine(const QString& column1, const QString& description, Tallinea alignment,
                           const std::array<QString, 8>& values = {});
    // The description wrapped into comparison lines, the values on the first line only.
    void AddComparisonLines(QString description, Tallinea alignment, const std::array<QString, 8>& values = {},
                            bool justify = false);
    // A recap group's line: the amount in column 9, the percentage in column 8.
    void AddRecapLine(const QString& number, const QString& code, const QString& description, const QString& amount,
                      const QString& percentage, Tallinea alignment);

    // The composed line of the category layouts: AdvanceLine and the line (compose mode).
    // columns: the texts of the other columns in the order of RigaStLcat (Scol2a to Scol7b).
    void CategoryLine(const QString& description, Tallinea alignment, const std::array<QString, 6>& columns);

    // The column heads of the family (page frame).
    void DrawBillHeads();
    void DrawRecapHeads();
    void DrawCategoryHeads();
    void DrawComparisonHeads();

    // The comparison's four totals as composed: project, variant, negative and positive
    // differences.
    double ProjectTotal = 0;
    double VariantTotal = 0;
    double NegativeTotal = 0;
    double PositiveTotal = 0;

    // The code an article shows by PrintCodeChoice: 0 numeric, 1 alphanumeric, 2 both.
    static QString ArticleCodeText(std::int32_t code, const QString& alphaCode);

protected:
    void NormaliseOptions() override;
    void DrawHeads() override;
    void DrawBillLine(const RigaStCmet& line) override;
    double RaisedTotal(double total, double amount) const override;

private:
    struct Group;

    // --- bill documents ---
    void billLine(const std::array<QString, 9>& columns, const QString& description, Tallinea alignment);
    // The text wrapped into lines, lastColumns on the last; carried joins the running total
    // with that line.
    void textLines(QString text, Tallinea alignment, const std::array<QString, 9>& lastColumns, bool justify,
                   std::optional<double> carried = std::nullopt);
    void articleHeading(const RowNode& row, Group& group);
    void descriptionLines(const QString& item, const QString& code, const QString& secondCode);
    void rowLines(RowNode& row, Group& group);
    void closeGroup(Group& group);
    void categoryBreak(bool closePrevious, std::int32_t previousCode, bool openNext, std::int32_t nextCode);
    void sectionHeading(bool lumpSum);
    void sectionPartial(bool lumpSum);
    void recap();
    void startSections();

    // --- comparison ---
    bool twoLineComparison() const;
    void comparisonEntry(std::size_t index);
    void comparisonTotals(const QString& label, bool fullRule);
    void comparisonVariation(double percent, double safety, double labour, double& total, int column);
    void comparisonRecap();

    // --- category list ---
    void entryLines(std::size_t index);
    void listSectionHeading(bool lumpSum);
    void listSectionPartial(bool lumpSum);

    QString amountText(double x, bool blankIfZero = true) const;
    QString currencyText() const;

    // The running total when the first of the two sections closed (0 while none has).
    double sectionBase_ = 0;
    // Both sections are in the document: their partials are written.
    bool partialsOn_ = false;
    // The bill's article groups (AmountGroup of the rows indexes them), with their figures.
    std::vector<ArticleGroup> amountGroups_;
};

// Sets PrintDocumentKind, loads the open bill (LoadBill with its header), the L layout and
// notes of the kind, and composes its document: PrintPageCount pages on engine. False when
// no bill is open, the kind is not one of 0 to 11, or (kind 8) a bill's rows cannot be read.
bool ComposeBillDocument(EstimatePrintEngine& engine, int kind, ComposeRun run = ComposeRun::First);

// The composed document as text, one line per print line, in composition order:
//   p<page> l<line> t<kind> |<columns and description in the order they stand>| <marks>
// The description comes with its alignment sign ('<' left, '>' right, '^' centre, '=' justified);
// marks: "v" rule under the values, "a" rule under the whole table, "d" description font,
// "c=<colour>" the Windows colour when it is not 0. Table documents put column 1, column 2,
// the description and columns 3 to 9 (the accounting documents columns 1 to 3 before it); the wide category layout its column 1, the description
// and its columns 3 to 7; the narrow one the description and its columns 2 to 4.
QStringList DumpComposition(const BillPrintEngine& engine);

}  // namespace quib
