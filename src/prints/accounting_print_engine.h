#pragma once
// The accounting print engine: the bill engine's composition and pagination (line slots, page
// break, CutPrintLine, notes, signatures, page drawing) on the accounting table, with what the
// accounting documents do their own way: columns 1 to 3 left of the description, the carry
// lines of the kind in its own columns and words, no page-end or carry-in line once the final
// total is written, the title rule of the accounting kinds and the two-row column heads.
//
// The measurement book (kind 30) is built here: the rows of the SAL in hand, in article groups
// (heading, measurement lines, "Sommano"), the final "Totale", notes and signatures. With a
// definitive print every printed row is stamped with its book number and page. A print order
// moves whole groups, each to the place of its first row, and each group has one order number:
// every amount, share and carry printed is a group's figure, whatever the order.
//
// The accounting register (kind 33) walks the same rows with its own columns: the book number
// and page of each row, the group's quantity, price and amount, the works total and the amount
// paid to date on the carry lines, opened by the advance and the certificates already issued.
//
// The SAL (kind 31) gathers the rows of the statement by article, lump-sum flag and price,
// wherever they stand in the book, and ends with its recap: the tender variation, the net amount and, for the final
// statement, the certificates already issued and the contractor's remaining credit
// (sal_print.cpp). The payment certificate (kind 32) lays out the composer's file on pages of
// their own, without table or furniture (certificate_print.h). The register summary (kind 34)
// and the summaries by work body, category and sub-category (kinds 36 to 38) are built in
// accounting_summaries.cpp.
#include "estimating/book_amounts.h"
#include "prints/bill_print_engine.h"
#include "prints/certificate_print.h"
#include "prints/sort_lists.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quib {

struct RowNode;

class AccountingPrintEngine : public BillPrintEngine {
public:
    AccountingPrintEngine();
    ~AccountingPrintEngine() override;

    // The kind composed (PrintDocumentKind when the build began) and the SAL in hand.
    int Kind = 30;
    int SalNumber = 1;
    // Rows are stamped with their book number and page (a definitive book print).
    bool StampBookRows = false;
    // Rows are stamped "R.C." with their group's order number (a definitive register print).
    bool StampRegisterRows = false;
    // The composition's messages are given: a later row of a group at a higher price, a
    // work-body amounts file that does not read (off while a document is composed again on
    // wider columns: each given once).
    bool ComposeMessages = true;

    // Options of the book, from OptionFlags.
    bool OnlySums = false;           // "solo Somme"
    bool Formulas = false;           // "Formule"
    bool Comments = false;           // "Commenti"
    bool CodeInDescription = false;  // "Codice in Lav." or a category option
    bool CategoryCodes = false;      // "Codici Categorie"
    bool CategoryNames = false;      // "Descriz. Categorie"
    bool NegativeSums = false;       // "Somme negative"
    bool LabourLines = false;        // "% Manodopera"
    bool WithoutAmounts = false;     // "Senza Importi"
    bool PreviousTotalLine = false;  // "Totale Precedente" (register)
    // The lump-sum options, acting with "Evidenziare voci a corpo/misura".
    bool LumpSumAmounts = false;      // "Importi a corpo"
    bool LumpSumPercentages = false;  // "Percentuali a corpo"
    bool LumpSumPartials = false;     // "\"sommano\" a corpo"

    // The measured ("a misura") and lump-sum ("a corpo") sections of the document.
    enum class Section { Absent, Pending, Open, Closed };
    Section MeasuredSection = Section::Absent;
    Section LumpSumSection = Section::Absent;
    bool SectionSubtotals = false;
    double MeasuredSubtotal = 0;
    double LumpSumSubtotal = 0;

    // Running values of the document (besides RunningTotal and LabourTotal of the engine).
    double GroupPrice = 0;
    double GroupPositive = 0;
    double GroupNegative = 0;
    double SafetyAmount = 0;  // not subject to the tender variation
    double LabourAmount = 0;
    double CurrentLabourPercent = 0;
    std::int32_t LastBookNumber = 0;
    std::int32_t LastBookPage = 0;
    // Register: the advance plus the certificates issued, and the works total before the SAL,
    // as far as the opening prints them ("Totale Precedente").
    double AmountPaid = 0;
    double PreviousWorksTotal = 0;
    // From the final total on: page breaks add no page-end or carry-in line.
    bool LastLines = false;

    // Composes the document of PrintDocumentKind from the works data and book rows in memory
    // and the layout in hand; false (nothing composed) for a kind not built yet.
    virtual bool BuildDocument();
    // The book, the SAL, the register and the summaries; the certificate and the rebar
    // schedule lay out their own figures.
    bool RaiseFigureFloors() override;
    void BuildBookOrRegisterPages();
    // The SAL: its groups, their closing lines and the recap.
    void BuildSalPages();
    void CloseSalArticleGroup();
    void PrintSalRecap();
    // The payment certificate from the composer's file; false (reported, nothing composed)
    // when the file is missing or does not read.
    bool BuildCertificatePages();
    bool IsSal() const { return Kind == 31; }
    bool IsCertificate() const { return Kind == 32; }

    // The SAL's figures, for the definitive record: the works total T (RunningTotal), the safety
    // S and labour L not subject to the variation, the variation V and the net N = T + V.
    double SalSafety = 0;
    double SalLabour = 0;
    double SalVariation = 0;
    double SalNet = 0;
    // SAL n's figures to date from every book row, whatever the print's options: what a
    // definitive print records, and the final statement's net to date.
    SalRecordFigures SalToDate;
    // The register's labour to date, for its "Totale" line.
    double LabourToDate = 0;
    // The book's article groups of the print, numbered on the rows (AmountGroup) before the
    // print sorts them: the book's and the register's groups break where they do, and a SAL
    // article's amount is the sum of its groups' amounts.
    BookGroups Groups;
    // The certificate's lines, in composition order (the previous certificates' box last,
    // placed back at the page and line remembered for it).
    std::vector<RigaStCpag> CertificateLines;

    void DrawPage(int n) override;
    void PrintArticleGroupHeading(int ordinal, const RowNode& row, const QString& dateText);
    void PrintBookRowLines(RowNode& row);
    void AccumulateBookRow(RowNode& row);
    void CloseBookArticleGroup();
    void CloseRegisterArticleGroup();
    // The advance, the works total before SAL n (the groups of the earlier periods) and the
    // certificates issued; without "Totale Precedente" the carry starts from the last
    // certificate alone.
    void PrintRegisterOpening(double previousWorks);
    // The sections' headings and subtotals before a row of the flag (lump-sum or measured).
    void SectionsBeforeRow(bool lumpSum);
    void SectionSubtotal(bool lumpSum);
    // "(A amount - B percentage)" of a lump-sum amount over the work-body amounts.
    QString LumpSumNote(const QString& labelA, const QString& labelB, double amount, bool withAmount) const;
    bool IsRegister() const { return Kind == 33; }

    // --- The register summary and the category summaries (accounting_summaries.cpp) ---
    bool RegisterSummaryPrevious = false;  // "S.A.L. precedenti"
    // The summaries' entries, in print order once sorted.
    std::vector<CategoryTotalEntry> CategoryTotals;
    void BuildRegisterSummaryPages();
    void BuildCategorySummaryPages();
    static bool IsCategorySummaryKind(int kind) { return kind >= 36 && kind <= 38; }
    // The column heads of kinds 34 and 36 to 38, and their columns from the dialog's lists.
    void SetSummaryHeads();
    void MapSummaryColumns();
    // Options 0 to 5, alike for every document over the book's rows: "solo Somme", "Formule",
    // "Commenti" and the codes in the description (which take the code column's place).
    void ReadArticleOptions();
    // The options of kinds 34 and 36 to 38 (NormaliseOptions).
    void NormaliseSummaryOptions();
    // The index of the amount column the carry lines and section subtotals use.
    std::size_t AmountColumnIndex() const;

    void PageFooter(bool last) override;
    void PageHead() override;
    QString CarryAmountText() const override;
    TableSpec MakeTableSpec() const override;

    // The heads of the export table of the kind: [0] the description, [1..9] the columns.
    std::array<QString, 10> ExportHeads() const;
    // The title the document's pages print (the cover carries it too).
    QString DocumentTitle() const { return PageTitle(); }

protected:
    void NormaliseOptions() override;
    void LoadJobNote() override;
    // The works data were loaded with the rows.
    bool LoadJobWorksData() override { return true; }
    QString PageTitle() const override;
    void DrawHeads() override;
    int ColumnRuleTop(int x) const override;
    // The register's works total in column 8 of its carry lines, the register summary's in 7.
    void DrawCarryColumns(const RigaStCmet& line, int top, int bottom) override;
    // The category summaries' percentage centred in NegativeColour.
    void DrawBillLine(const RigaStCmet& line) override;

private:
    // The start of the book's documents: the rows in the print's order (the book order kept to
    // put them back), the running values cleared, the composition begun, the notes at the
    // start and the sections pending; and their end: notes, signatures, the book order back.
    using BookOrder = std::unordered_map<const RowNode*, std::size_t>;
    BookOrder BeginBookDocument();
    // The rows in the print's order, whole groups moved, and the groups numbered; the book
    // order to put back (empty: the rows did not move).
    BookOrder orderBookRows();
    void CloseOpenSection();
    void EndBookDocument(const BookOrder& bookOrder);
    // AdvanceLine and a line of the table.
    void tableLine(const std::array<QString, 9>& columns, const QString& description, Tallinea alignment);
    // The text wrapped to the description column; the last line carries lastColumns, and
    // carried joins the running total with it.
    void textLines(QString text, Tallinea alignment, const std::array<QString, 9>& lastColumns,
                   std::optional<double> carried = std::nullopt);
    QString finalTotalText() const;
    // The carry values of the kind: the works total, and the amount paid in the register.
    void putCarryValues(std::array<QString, 9>& columns) const;
    void closeGroup();
    // The SAL's columns: the dialog's five flags become columns 1, 2, 4, 5 and 6.
    std::array<bool, 9> salDialogColumns_{};
    // The certificate: its text file read and laid out, and a page of it drawn.
    void composeCertificate(const CertificateFile& file);
    void drawCertificatePage(int n);
    struct GroupFigures {
        double price = 0;
        double quantity = 0;
        double amount = 0;
        double safety = 0;  // the shares of the book's groups (salArticleFigures)
        double labour = 0;
    };
    GroupFigures groupFigures();
    void signedSumLines(int column);
    // "Manodopera: incidenza p% costo labour"; counted: the labour joins the labour incidence
    // total.
    void printLabourLine(double labour, bool counted = true);
    // The book's group of that index (a row's AmountGroup); nullptr for a row of no group.
    const ArticleGroup* bookGroup(int index) const;
    // The labour share of the group in hand (book and register): its book group's; a row of no
    // group has the share of its figures at the labour percent in hand.
    double groupLabour(const GroupFigures& g) const;
    void highlightedLines(const QString& text, Tallinea alignment, const std::array<QString, 9>& lastColumns);
    void headingLines(int ordinal, const RowNode& row, const QString& dateText);
    // "Parziale" and "Incidenza" of a lump-sum group's amount.
    void groupPartialNote(double amount);
    // The register summary: a row's lines (its amount its share of its group's: the rows of a
    // group add up to the group's amount), the "solo Somme" line of one book group's rows, and
    // "Totale al S.A.L. k".
    void summaryRowLines(RowNode& row);
    void summarySumLine(const std::vector<RowNode*>& rows);
    void summarySubtotal(int sal, bool last);
    // The quantity of each book group the register summary's article has printed so far.
    std::unordered_map<int, double> summaryGroupQuantity_;
    // What the register summary's article has carried so far: the amounts of its printed lines.
    double summaryArticleCarried_ = 0;
    bool groupLumpSum_ = false;
    // The SAL lists every row up to its date (SAL 1, "Stampa tutte le voci").
    bool salToDate_ = false;
    // The book's groups met by the SAL article in hand: how many of their rows it holds and
    // those rows' quantity.
    struct SalGroupPart {
        int group = -1;
        int rows = 0;
        double quantity = 0;
    };
    std::vector<SalGroupPart> salGroupParts_;
    void addGroupPart(const RowNode& row);
    // The figures of one part, and the sums of the parts' figures.
    quib::GroupFigures partFigures(const SalGroupPart& part) const;
    GroupFigures salArticleFigures();
    // The book's group of the article group in hand (book and register).
    int groupIndex_ = -1;

    // The page of the first line the row in hand printed; 0 while it printed none.
    int rowFirstPage_ = 0;
};

// The SAL's default title: "STATO FINALE DEI LAVORI DEL <date>" for the final statement, else
// "STATO DI AVANZAMENTO DEI LAVORI N. <n>  A TUTTO IL <date>", with the date of SAL n.
QString SalTitle(int n, bool final);

inline constexpr char BookHeadDescription[] = "L A V O R I   O   P R O V V I S T E";
inline constexpr char RegisterHeadDescription[] = "LAVORI O PROVVISTE";
inline constexpr char CategorySummaryHeadDescription[] = "C  A  T  E  G  O  R  I  E";
inline constexpr char WrongPriceSuffix[] = " ha il prezzo errato";

}  // namespace quib
