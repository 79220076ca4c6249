#pragma once
// The open bill of quantities in memory: its rows, what its row file's header names, and its
// summary (works total, shares, variation, sums at disposal, technical fees and the sums of
// the comparison table), which the ".c6t" file beside the rows keeps.
#include "estimating/row_model.h"
#include "pricelists/article.h"

#include <QString>

#include <array>

namespace quib {

// The rows of the open bill (front: head, back: tail).
extern RowList BillRows;
// The reference price-list path of the bill's row-file header.
extern QString BillPriceListPath;
// That path as the row file stored it when the bill was read: a name beside the bill (or in
// the jobs folder) is written back as it was, so a moved job folder still finds its list.
extern QString BillPriceListLink;
// Set when the bill's row file exists but could not be read: the rows in memory must not be
// written over it. Cleared when the bill is loaded again or another bill becomes current.
extern bool BillSaveBlocked;
// The rows read from it then (while BillSaveBlocked): the titles and questions name them.
extern int BillRowsReadPartly;
// The article of the bill editor's current row as last looked up (a reset article, Code
// 999999999 and no prices, when the row has none); its codes are the look-up's cache.
extern ArticleBuffer BillArticle;
// The variant bill of the comparison table.
extern QString CompareBillFile;

// First and last row of the open bill; nullptr when the list is empty.
inline RowNode* BillRowsHead() { return BillRows.empty() ? nullptr : &BillRows.front(); }
inline RowNode* BillRowsTail() { return BillRows.empty() ? nullptr : &BillRows.back(); }

// --- Summary -------------------------------------------------------------------------------

// One row of the sums at disposal or of the technical fees.
struct RRiepSomme {
    QString Desc;     // description
    double Perc = 0;  // percentage of its base
    double Imp = 0;   // amount
    friend bool operator==(const RRiepSomme&, const RRiepSomme&) = default;
};

inline constexpr int BillSumCount = 15;
inline constexpr int BillFeeCount = 6;
inline constexpr int ComparisonSumCount = 20;

// Sums at disposal ("somme a disposizione"): percentages of BillNetTotal, or fixed amounts
// where Perc is 0.
extern std::array<RRiepSomme, BillSumCount> BillSums;
// Technical fees. Bases: [0] BillWorksTotal, [1] fee [0], [2] fees [0] + [1], [3..5] fee [0].
extern std::array<RRiepSomme, BillFeeCount> BillFees;
// Signed variation of the tender: below 0 a discount, above 0 an increase. Also the project
// percentage of the comparison table.
extern double BillVariationPercent;
// Signed variation of the variant bill of the comparison table.
extern double VariantVariationPercent;
// The comparison table's sums at disposal, row by row.
extern std::array<QString, ComparisonSumCount> ComparisonTexts;
extern std::array<double, ComparisonSumCount> ComparisonProjectAmounts;
extern std::array<double, ComparisonSumCount> ComparisonVariantAmounts;
// Sum of the rounded row amounts.
extern double BillWorksTotal;
// Sums of amount x % safety / 100 and amount x % labour / 100 over the rows (not rounded).
extern double BillSafetyTotal;
extern double BillLabourTotal;
// The works amount after the variation.
extern double BillNetTotal;
// Recompute the summary whenever the bill is loaded.
extern bool BillAutoRecalc;

// Every value 0, every text empty, BillAutoRecalc on, then the default descriptions
// ("IVA sui lavori"; "Competenze Professionista", "Contributo Cassa", "IVA sul compenso").
void ResetBillSummary();

// Start of a run: no rows, no reference list, nothing blocked, the summary reset.
void ResetBillState();

}  // namespace quib
