#pragma once
// The program-wide price-list parameters: the values the settings and last-use files read and
// the list's parameters file (".d7t", pricelists/price_list_params.h) sets. They live here so
// that the foundation reads them without the price-list subsystem.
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

// The four lengths as the last-use file gave them, the fallback of a list without a ".d7t".
// Taken from the values in force the first time a list's parameters are read in a run (the
// last-use file is read before any list); the last-use loader may take them itself.
void RememberSessionDescLengths();
// RememberSessionDescLengths the first time only: before a list's parameters are read.
void RememberSessionDescLengthsOnce();

// The fixed values of a list without parameters: codes 12, "euro ", "euro ", "lire " and the
// lengths of the last-use file.
void ApplyDefaultPriceListParameters();

}  // namespace quib
