#pragma once
// The two computations of the bill's summary: the totals from the rows, with the variation,
// the sums at disposal and the fees; and the grand total of the whole project.
#include "estimating/bill_state.h"

namespace quib {

// The works amount after a variation of p percent (signed). The shares exempt from it
// (safety and/or labour, by the flags) are taken out before the variation and added back:
// S + (1 + p / 100) x (total - S). With p zero the total itself.
double BillNetAmount(double total, double safety, double labour, double p, bool noDiscountOnSafety,
                     bool noDiscountOnLabour);

// Recomputes BillWorksTotal, BillSafetyTotal, BillLabourTotal (the sums of the figures of the
// article groups of BillRows, estimating/article_groups.h; the rows' quantities and prices are
// rounded and stored by the bill's codes), BillNetTotal (BillNetAmount with the bill's
// no-discount flags, the exempt shares those sums), and the amounts of the sums and fees that
// have a percentage; a sum or fee with Perc 0 keeps its amount. The net amount and every
// computed line are rounded by the amount code, as the recap window writes them.
void ComputeBillSummary();

// BillWorksTotal, BillSafetyTotal and BillLabourTotal alone, from BillRows (the first half of
// ComputeBillSummary): the bill's own figures, whatever "Ricalcolo automatico" says.
void ComputeBillRowSums();

// What a summary takes from the rows: everything (ComputeBillSummary) with BillAutoRecalc on;
// with it off the rows' own sums (ComputeBillRowSums), and the net amount with them unless the
// user typed another; the lines typed in the recap stay as they were, so that "Calcola"
// recomputes from the rows' figures.
void FollowBillRowsInSummary();

// The amounts of the sums and fees with a percentage, from BillWorksTotal and BillNetTotal
// as they are, each rounded by the amount code (the second half of ComputeBillSummary).
void ComputeBillSumsAndFees();

// The amount of the whole project: BillNetTotal and every non-zero sum and fee amount, each
// rounded by the bill's amount code before it is added.
double ComputeBillGrandTotal();

}  // namespace quib
