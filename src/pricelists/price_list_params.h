#pragma once
// The program-wide price-list parameters: the list loaded last into either slot sets them.
#include <QString>

#include <array>

namespace quib {

// Rounding codes of "Prezzo 1", "Prezzo 2", "Prezzo 3".
extern std::array<int, 3> PriceColumnRounding;
// Currency names written before a formatted price of each column.
extern std::array<QString, 3> PriceColumnCurrency;
// Characters kept at the start and at the end of a description: in the automatic short
// description and in the labels of the search groups. Also kept in the last-use file.
extern int ShortDescHeadChars;
extern int ShortDescTailChars;
extern int GroupDescHeadChars;
extern int GroupDescTailChars;

// The start-up values of the parameters above.
void ResetPriceListParameters();

}  // namespace quib
