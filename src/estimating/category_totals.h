#pragma once
// Totals of a document's rows by work body, category and sub-category, with each line's
// share, and by lump-sum and measured work. The bill and measurement-book editors drive it:
// ResetCategoryTotals, then for each grid row the AddTo... calls, then ShowCategoryTotals,
// which completes the three tables and hands them to the totals window. Nothing is stored.
#include "core/text_grid.h"
#include "estimating/article_groups.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quib {

// Lines of each table at the start (below the heading row); a table grows beyond them
// rather than drop an amount, and always keeps a row for its total line.
inline constexpr int CategoryTotalsLines = 181;
inline constexpr int CategoryTotalsColumnCount = 5;  // "N.", code, "Descrizione", "  %", "Importo"
inline constexpr int CategoryTotalsPageCount = 3;

enum CategoryTotalsColumn {
    TotalsNumberColumn = 0,
    TotalsCodeColumn = 1,
    TotalsDescriptionColumn = 2,
    TotalsShareColumn = 3,
    TotalsAmountColumn = 4,
};

// The tables: 0 work bodies, 1 categories, 2 sub-categories (also the category-name levels).
struct CategoryTotalsData {
    int AmountCode = 12;       // every amount read or written with it
    double LumpSumTotal = 0;   // "lavori a corpo"
    double MeasuredTotal = 0;  // "a misura"
    bool BadNumber = false;    // a stored line amount did not read
    int DocumentSide = 1;      // 1 bill, 0 book (passed on to the print)
    int CurrentPage = 1;       // 1 to 3
    bool Finished = false;     // share and total lines written since the reset
    std::array<TextGrid, CategoryTotalsPageCount> Grids;
};
extern CategoryTotalsData CategoryTotals;

// "Corpi d'opera", "Categorie", "Sub-categorie" for pages 1 to 3.
QString CategoryTotalsPageCaption(int page);
// The bottom captions.
inline constexpr char LumpSumTotalCaption[] = "Tolali:     lavori a corpo";
inline constexpr char MeasuredTotalCaption[] = "a misura";
inline constexpr char SumTotalCaption[] = "sommano";
inline constexpr char TotalLineCaption[] = "-------- Totale";

// Stores the code, clears the flag and both totals, empties columns 1 to 4 of every line and
// puts the tables back to their 181 lines.
void ResetCategoryTotals(int amountCode);
// To the lump-sum total when the flag text begins with "S" or "s", else to the measured one.
void AddToLumpSumOrMeasuredTotal(const QString& lumpSumFlag, double amount);
// Ignored when the amount is zero or the code is blank.
void AddToWorkBodyTotal(const QString& code, double amount);
// Ignored when the amount is zero; a blank code counts as "0".
void AddToCategoryTotal(const QString& code, double amount);
void AddToSubCategoryTotal(const QString& code, double amount);

// The last line (1 up) whose code or description is not blank; 0 when none.
int LastTotalsLine(const TextGrid& grid);
// Shares, the total line and nothing else; once per reset.
void FinishCategoryTotals();
// Descriptions of the lines from line 1 down to the first blank code, by category name.
void FillCategoryTotalNames();
// The three bottom values as the window shows them: lump sum, measured, their sum.
QString LumpSumTotalText();
QString MeasuredTotalText();
QString SumTotalText();
// The print's footer: each caption right-aligned to 30 characters and its value to 12,
// the three lines joined by "|".
QString CategoryTotalsFooterLines();

// Which grid columns of an editor hold what the totals read.
struct CategoryTotalsColumns {
    int Amount = 10;
    int LumpSum = 15;
    int WorkBody = 12;
    int Category = 13;
    int SubCategory = 14;
};
// The bill editor's columns.
inline CategoryTotalsColumns BillCategoryTotalsColumns() { return CategoryTotalsColumns(); }
// The additions for grid rows 1 to lastRow: each amount read with CategoryTotals.AmountCode
// (an unreadable one counts 0 and sets badNumber, which the caller reports).
void AddGridRowsToCategoryTotals(const TextGrid& grid, int lastRow, const CategoryTotalsColumns& columns,
                                 bool& badNumber);
// A bill's additions: each article group's amount (estimating/article_groups.h), with the
// lump-sum flag and category cells of its first grid row (the group's rows share them).
void AddGridGroupsToCategoryTotals(const TextGrid& grid, const BillAmounts& amounts,
                                   const CategoryTotalsColumns& columns);

// Completes the tables (FinishCategoryTotals, FillCategoryTotalNames), reports a bad stored
// amount once with "Dati numerici errati", selects page 1 and shows the totals window
// modally through the installed viewer (none installed: nothing is shown).
void ShowCategoryTotals(int documentSide);
using CategoryTotalsViewer = std::function<void()>;
void SetCategoryTotalsViewer(CategoryTotalsViewer viewer);

}  // namespace quib
