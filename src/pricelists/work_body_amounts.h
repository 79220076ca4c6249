#pragma once
// The amounts by work body of the open document, kept beside it in its ".TbC" file.
#include <QString>

#include <array>
#include <cstdint>

namespace quib {

inline constexpr int WorkBodyAmountCount = 600;

struct WorkBodyAmount {
    double Amount = 0.0;
    std::int32_t WorkBody = 0;
};

extern std::array<WorkBodyAmount, WorkBodyAmountCount> WorkBodyAmounts;
extern double WorkBodyAmountsTotal;

// The document's file: its path with the extension "TbC".
QString WorkBodyAmountsFile(const QString& documentPath);

// Every entry and the total to 0.
void ClearWorkBodyAmounts();
// The amount of the first entry of that work body; 0 when none.
double FindWorkBodyAmount(int workBody);
// WorkBodyAmountsTotal := the amounts up to the first entry whose amount (within 0.00005)
// and work body are both zero; returns it.
double SumWorkBodyAmounts();
// Clears the table, then reads the document's file: 600 pairs of lines, the amount in the
// 23-character scientific form and the work body as an integer. True when the file was read;
// a missing file gives false silently, a damaged one false with an error and the table cleared.
bool LoadWorkBodyAmounts(const QString& documentPath);
// Writes all 600 pairs through a temporary file; false, reported by file name, on failure.
bool SaveWorkBodyAmounts(const QString& documentPath);

}  // namespace quib
