/*
 * Holds the open bill in shared variables: its rows, the marks of how its row file was read, and
 * the figures of its summary. ResetBillState clears them all and ends in ResetBillSummary, which
 * also runs alone before a summary file is read, so values that file does not supply are defaults
 * rather than the previous bill's.
 */
#include "estimating/bill_state.h"

namespace quib {

RowList BillRows;
QString BillPriceListPath;
QString BillPriceListLink;
bool BillSaveBlocked = false;
int BillRowsReadPartly = 0;
ArticleBuffer BillArticle;
QString CompareBillFile;

std::array<RRiepSomme, BillSumCount> BillSums;
std::array<RRiepSomme, BillFeeCount> BillFees;
double BillVariationPercent = 0;
double VariantVariationPercent = 0;
std::array<QString, ComparisonSumCount> ComparisonTexts;
std::array<double, ComparisonSumCount> ComparisonProjectAmounts{};
std::array<double, ComparisonSumCount> ComparisonVariantAmounts{};
double BillWorksTotal = 0;
double BillSafetyTotal = 0;
double BillLabourTotal = 0;
double BillNetTotal = 0;
bool BillAutoRecalc = true;

void ResetBillSummary() {
    BillSums.fill(RRiepSomme());
    BillFees.fill(RRiepSomme());
    BillVariationPercent = 0;
    VariantVariationPercent = 0;
    ComparisonTexts.fill(QString());
    ComparisonProjectAmounts.fill(0);
    ComparisonVariantAmounts.fill(0);
    BillWorksTotal = 0;
    BillSafetyTotal = 0;
    BillLabourTotal = 0;
    BillNetTotal = 0;
    BillAutoRecalc = true;
    // The fills above empty every description, so the default texts must be set after them; until
    // this function has run, the initialisers leave them blank.
    BillSums[0].Desc = QStringLiteral("IVA sui lavori");
    BillFees[0].Desc = QStringLiteral("Competenze Professionista");
    BillFees[1].Desc = QStringLiteral("Contributo Cassa");
    BillFees[2].Desc = QStringLiteral("IVA sul compenso");
}

void ResetBillState() {
    BillRows.clear();
    BillPriceListPath.clear();
    BillPriceListLink.clear();
    BillSaveBlocked = false;
    BillRowsReadPartly = 0;
    BillArticle = ArticleBuffer();
    CompareBillFile.clear();
    ResetBillSummary();
}

}  // namespace quib
