#pragma once
// Sorting a row list by key, in place: the prints and the measurement book use it.
//
// Key types:
//   0, 1  article code, ties by the text key     (SortKey := Code, SortText built)
//   2     text key, ties by the article code     (SortText built, SortKey := Code)
//   3     measure date   4  register date         (SortKey := DateSortKey, 0 without date)
//   5     work body      6  category      7  sub-category
//   8     lump sum (1) or measured (0)
// The text key is the row's alphanumeric code, or when it has none the alphanumeric code of
// its article in the local price list, padded with zeros in front when it begins with a digit
// (so "2..." comes before "10...").
#include "estimating/row_model.h"

#include <vector>

namespace quib {

inline constexpr int RowSortKeyTypeCount = 9;

// SortText of every row (see above); cut to 24 characters.
void BuildRowSortTexts(RowList& rows);
// SortKey of every row by the key type.
void ComputeRowSortKeys(int type, RowList& rows);

// Sorts the rows by the key type, ascending or descending. Stable in both directions: rows
// with equal keys keep their order. Texts compare by character value
// (CompareByCharValue, the program's one text order).
// The nodes stay where they are and their contents move between them (the whole row: the
// record, OrderNumber, SortKey, SortText, PrintGroup, PrintMark), so references to the first
// and last node stay valid. A type outside 0 to 8 sorts by SortKey as it is.
void SortRowList(int type, RowList& rows, bool ascending);
// The rows in the order SortRowList would give them, the list left as it is (SortKey and
// SortText set as for the sort).
std::vector<RowNode*> RowSortOrder(int type, RowList& rows, bool ascending);

}  // namespace quib
