#include "estimating/bill_totals.h"

#include "core/rounding.h"
#include "core/settings.h"

namespace quib {

double BillNetAmount(double total, double safety, double labour, double p, bool noDiscountOnSafety,
                     bool noDiscountOnLabour) {
    if (!IsNonZero(p)) return total;
    const double exempt = (noDiscountOnSafety ? safety : 0.0) + (noDiscountOnLabour ? labour : 0.0);
    return exempt + (1.0 + p / 100.0) * (total - exempt);
}

void ComputeBillSumsAndFees() {
    // Each amount as the recap writes it, rounded by the amount code: the next fee builds on
    // the rounded one, so the window, the file and the print show one figure.
    const int code = Settings.RoundBillAmounts;
    for (RRiepSomme& sum : BillSums)
        if (IsNonZero(sum.Perc)) sum.Imp = RoundByCode(code, sum.Perc / 100.0 * BillNetTotal);

    // In this order: fees 2 and 3 build on the amounts just computed.
    RRiepSomme& professional = BillFees[0];
    if (IsNonZero(professional.Perc)) professional.Imp = RoundByCode(code, professional.Perc / 100.0 * BillWorksTotal);
    if (IsNonZero(BillFees[1].Perc)) BillFees[1].Imp = RoundByCode(code, BillFees[1].Perc / 100.0 * professional.Imp);
    if (IsNonZero(BillFees[2].Perc))
        BillFees[2].Imp = RoundByCode(code, (professional.Imp + BillFees[1].Imp) * BillFees[2].Perc / 100.0);
    for (int k = 3; k < BillFeeCount; ++k)
        if (IsNonZero(BillFees[k].Perc)) BillFees[k].Imp = RoundByCode(code, BillFees[k].Perc / 100.0 * professional.Imp);
}

void ComputeBillRowSums() {
    BillWorksTotal = SumRowAmounts(BillRows, Settings.RoundBillQuantities, Settings.RoundBillPrices,
                                   Settings.RoundBillAmounts, BillSafetyTotal, BillLabourTotal);
}

namespace {

// The net amount the recap works out of the works, safety and labour totals in hand.
double DerivedBillNet() {
    return RoundByCode(Settings.RoundBillAmounts,
                       BillNetAmount(BillWorksTotal, BillSafetyTotal, BillLabourTotal, BillVariationPercent,
                                     Settings.BillNoDiscountOnSafety, Settings.BillNoDiscountOnLabour));
}

}  // namespace

void FollowBillRowsInSummary() {
    if (BillAutoRecalc) {
        ComputeBillSummary();
        return;
    }
    // The net follows the works with them unless the user typed another: a net left as the
    // recap worked it out would otherwise print a total that no longer adds up.
    const bool netWorkedOut = RoundByCode(Settings.RoundBillAmounts, BillNetTotal) == DerivedBillNet();
    ComputeBillRowSums();
    if (netWorkedOut) BillNetTotal = DerivedBillNet();
}

void ComputeBillSummary() {
    ComputeBillRowSums();
    // Rounded as the recap window writes it ("Netto"): the sums build on that figure.
    BillNetTotal = DerivedBillNet();
    ComputeBillSumsAndFees();
}

double ComputeBillGrandTotal() {
    const int code = Settings.RoundBillAmounts;
    double total = RoundByCode(code, BillNetTotal);
    for (const RRiepSomme& sum : BillSums)
        if (IsNonZero(sum.Imp)) total += RoundByCode(code, sum.Imp);
    for (const RRiepSomme& fee : BillFees)
        if (IsNonZero(fee.Imp)) total += RoundByCode(code, fee.Imp);
    return total;
}

}  // namespace quib
