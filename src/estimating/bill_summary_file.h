#pragma once
// The bill's summary file: BillFile with the extension "c6t", 131 text lines in the code page
// with CR LF. Reals are written in the 23-character scientific form (" 9.30000000000000E+0002")
// and read back in any form written with a point.
//
//   1        "98" (read and ignored)
//   2, 3     BillVariationPercent, VariantVariationPercent
//   4, 5     BillWorksTotal, BillNetTotal
//   6        BillAutoRecalc "1" / "0" (read: true above 0)
//   7-66     20 x ComparisonTexts[i], ComparisonProjectAmounts[i], ComparisonVariantAmounts[i]
//   67-111   15 x BillSums[i] Desc, Perc, Imp
//   112-129  6 x BillFees[i] Desc, Perc, Imp
//   130, 131 BillSafetyTotal, BillLabourTotal
#include <QString>
#include <QStringList>

namespace quib {

inline constexpr char BillSummaryExt[] = "c6t";
inline constexpr int BillSummaryLineCount = 131;

// BillFile with the extension "c6t"; empty when BillFile is blank.
QString BillSummaryPath();

// The 131 lines of the summary in memory.
QStringList BillSummaryLines();

// Resets the summary and reads it from the summary file of BillFile. False, with nothing
// changed, when BillFile is blank; false with the reset values when the file is missing or
// can't be opened (no message). A file that ends early or holds a real that does not read
// is reported by name; what was read before the fault stays, and the result is false.
bool LoadBillSummary();

// Writes the summary file of BillFile (nothing when BillFile is blank): the whole file goes
// to a temporary file first, then the old file becomes its ".old" backup and the new one
// takes its place. A failed write is reported by name, leaves the old file as it was and
// gives false. So does a bill whose row file did not read whole (BillSaveBlocked): its summary
// is never written.
bool SaveBillSummary();

}  // namespace quib
