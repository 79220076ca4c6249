#pragma once
// The measurement book on the row-grid engine: its 26 columns. The two code columns (2 and
// 25) swap with the code the prints show: with PrintArticleCode 1 the alphanumeric code is in
// column 2 and the numeric code in column 25; use the layout's numericCodeColumn and
// alphaCodeColumn.
#include "estimating/row_grid.h"

namespace quib {

inline constexpr int BookGridColumnCount = 26;

enum BookGridColumn {
    BookColNumber = 0,       // "N."
    BookColDescription = 1,  // "Descrizione Lavori"
    BookColFirstCode = 2,
    BookColComment = 3,
    BookColNum = 4,  // "Num."
    BookColLength = 5,
    BookColWidth = 6,
    BookColHeight = 7,
    BookColMeasureDate = 8,   // "data Mis"
    BookColRegisterDate = 9,  // "data Reg"
    BookColQuantity = 10,
    BookColPrice = 11,
    BookColAmount = 12,
    BookColLabourPercent = 13,
    BookColFigure = 14,
    BookColWorkBody = 15,
    BookColCategory = 16,
    BookColSubCategory = 17,
    BookColLumpSum = 18,  // "a Corpo": "S" or " "
    BookColSafetyPercent = 19,
    BookColBookNumber = 20,    // "N°lib"
    BookColBookPage = 21,      // "N°pag"
    BookColRegisterPage = 22,  // "R.C.": the row was printed in the accounting register
    BookColLabourAmount = 23,
    BookColSafetyAmount = 24,
    BookColLastCode = 25,
};

// The book's columns for a PrintArticleCode (1: the alphanumeric code in column 2).
RowGridLayout BookGridLayout(int printArticleCode);

}  // namespace quib
