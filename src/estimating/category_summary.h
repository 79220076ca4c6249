#pragma once
// The category summary of a bill or measurement book: its rows summed by work body, category
// or sub-category, with each line's share of the total, sorted, adjusted by typed amounts or
// shares and charted. Its second use, the work-body table ("Tabella Corpi d'Opera"), keeps the
// amounts per work body of the document in its ".TbC" file (pricelists/work_body_amounts.h).
// The window's controls and grid are plain state here, so every rule runs without a screen;
// the window (TForm23) shows the state and calls these routines on each event.
#include "core/text_grid.h"
#include "estimating/row_model.h"
#include "pricelists/article.h"  // PriceListSlot

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace quib {

// Grid rows at the least (one heading row); more when there are more lines.
inline constexpr int SummaryGridRows = 602;
inline constexpr int SummaryColumnCount = 5;
enum SummaryColumn {
    SummaryNumberColumn = 0,  // "N."
    SummaryCodeColumn = 1,    // "Corpi", "Cat" or "Sub"
    SummaryDescriptionColumn = 2,
    SummaryShareColumn = 3,   // "  %"
    SummaryAmountColumn = 4,  // "Importo"
};
// " Ordinamento ".
enum SummaryOrder { SummaryOrderNone = 0, SummaryOrderCode = 1, SummaryOrderDescription = 2, SummaryOrderAmount = 3 };
// The level of the work-body table: lines by work body, read from the ".TbC" file.
inline constexpr int WorkBodyTableLevel = -1;
// Characters of a description sort key.
inline constexpr int SummarySortTextChars = 70;

inline constexpr char SummaryTableHelpTopic[] = "computo\\tabella_corpi_opera.html";
inline constexpr char SummaryHelpTopic[] = "contabilita\\riepilogo_categorie_cont.html";
inline constexpr char SaveTableQuestion[] = "Confermi salvataggio nella Tabella dei Corpi d'Opera";

// One line of the summary: a group of rows of one work body, category or sub-category.
struct SummaryLine {
    std::int32_t Ordinal = 0;       // "N.": 1..n in the order the lines were made
    std::int32_t CategoryCode = 0;  // the full code of the first row that made the line
    double Amount = 0;
    double SortKey = 0;  // keys of the current order
    QString SortText;
};

struct CategorySummaryState {
    // The document.
    int DocumentSide = 1;  // 1 bill, 0 measurement book
    bool TableMode = false;
    PriceListSlot Slot = 0;  // whose category names are shown
    int PrintFlag = 1;       // 1 bill, 0 book (for the print)
    int Level = 1;           // 0 work bodies, 1 categories, 2 sub-categories, -1 the work-body table
    // The document's codes: a bill's line is the sum of its article groups' amounts
    // (estimating/article_groups.h), a book's the sum of its groups a SAL period at a time
    // (estimating/book_amounts.h), so the summary's total is the document's to the cent.
    int QuantityCode = 10;
    int PriceCode = 24;
    int AmountCode = 12;
    RowList* Rows = nullptr;
    QString Path;  // the document without extension
    std::vector<SummaryLine> Lines;
    double Total = 0;  // of the lines as last shown
    // The next recalculation takes the amounts ("Importo") rather than the shares.
    bool LastEditWasAmount = true;
    // The shares as last shown, by grid row: a line whose share was not typed over keeps its
    // amount when the shares are taken.
    QStringList ShownShares;

    // The controls.
    int LevelChoice = 1;  // " Riepilogo ": 0 to 2, -1 none chosen
    int Order = SummaryOrderNone;
    bool Ascending = true;         // "Crescente"
    bool RecalcPercent = false;    // "Ricalcola %"
    bool UseDescriptions = true;   // "le descrizioni" (else "i codici") in the charts
    int LabelLength = 15;          // "con max" N "caratteri"

    // What the window shows.
    QString Caption;
    QString HelpTopic;
    QString TotalText;
    QString InitCaption = QStringLiteral("Inizializza");  // or "Aggiorna"
    QString InitHint;
    TextGrid Grid;
    bool LevelBoxVisible = true;
    bool AscendingVisible = false;
    bool LabelLengthVisible = true;
    bool SaveTableVisible = false;
    bool InitVisible = false;
    bool ShowTableVisible = false;
    bool ShowTableEnabled = false;
    bool RecalcButtonVisible = true;
};


// Loads the document's rows (with their header and rounding codes) and category names, and
// builds the first summary (categories, or the work-body table). A document whose row file did
// not read whole says so in the caption (" (letto in parte: 19 righe)").
void SetupCategorySummary(CategorySummaryState& state, int documentSide, bool tableMode, PriceListSlot slot,
                          int printFlag);
// Before the summary is printed: a document read in part is asked about; true: go on.
bool ConfirmSummaryDocumentReadPartly(const CategorySummaryState& state);
// The grid's size and heading row, "N." in every row, caption and help topic.
void SetupSummaryGrid(CategorySummaryState& state);
// The lines made again for the level chosen: from the ".TbC" file for the work-body table
// (when it can be read), else from the document's rows (never in table mode).
void RebuildCategorySummary(CategorySummaryState& state);
// Which controls show, by level, order and choices.
void UpdateSummaryControls(CategorySummaryState& state);
// The lines sorted by the order chosen (stable: equal keys keep their order; "nessuno" is the
// order the lines were made), then the grid and the total filled.
void SortAndFillSummary(CategorySummaryState& state);
void FillSummaryGrid(CategorySummaryState& state);
// Enter or Tab in a grid cell: "+" takes the cell above; a share or amount is written again
// by its code and remembered as the last edit; with "Ricalcola %" everything is recalculated.
void SummaryGridEnter(CategorySummaryState& state, int row, int column);
// "Ricalcola": the lines take the grid's amounts, or, when a share was edited last, the shares
// typed over become amounts of the total before the edit; then the total and every share again.
void RecalculateSummary(CategorySummaryState& state);
// "Inizializza" / "Aggiorna": an empty line for every named work body that has none.
void InitWorkBodyLines(CategorySummaryState& state);
// The grid's amounts into the lines and the first 600 lines into the ".TbC" file (more lines
// are warned about). True when written.
bool SaveWorkBodyTable(CategorySummaryState& state);
// "Salva Tab.": outside table mode only after "Si" to the question.
bool SaveWorkBodyTableCommand(CategorySummaryState& state);
// "Visualizza": the saved table (or the rows by work body when there is none).
void ShowWorkBodyTable(CategorySummaryState& state);
// The last grid row whose code or description is not blank; 0 when none.
int LastSummaryRow(const TextGrid& grid);
// "DGrafico.Tmp" from the grid: the caption, then label and "Importo" of every filled row.
// True when the file was written.
bool WriteCategoryChartData(const CategorySummaryState& state);
// The bar or pie chart button: the chart data, then the chart window when they were written.
void ShowCategoryChart(const CategorySummaryState& state, bool pie);
// Frees the lines and the document's rows and keeps the chart label length.
void CloseCategorySummary(CategorySummaryState& state);

// The window: shows the state modally. The program installs it; without it nothing is shown.
using CategorySummaryWindowFn = std::function<void(CategorySummaryState&)>;
void SetCategorySummaryWindow(CategorySummaryWindowFn window);
// "Riepilogo per Categorie" (tableMode false) and "Tabella Corpi d'Opera" of the bill
// (documentSide 1) or of the measurement book (0). Typed numbers may be formulas meanwhile.
void ShowCategorySummary(int documentSide, bool tableMode, PriceListSlot slot, int printFlag);

}  // namespace quib
