#pragma once
// Small shared helpers: the three levels of a category code, the division of a grid's width
// into columns, row heights, colour shading and the colour cycle of charts, integer helpers.
#include <QColor>
#include <QString>

#include <cstdint>

namespace quib {

// --- Category codes: work body x 1 000 000 + category x 1 000 + sub-category ---------------

std::int32_t PackCategory(int workBody, int category, int subCategory);
// PackCategory for typed levels: false (code untouched) when a level is outside 0-999, so a
// value never spills into the neighbouring level. Callers report "Categoria errata".
bool TryPackCategory(int workBody, int category, int subCategory, std::int32_t& code);
int CatLevel1(std::int32_t code);  // work body, "corpo d'opera"
int CatLevel2(std::int32_t code);  // category
int CatLevel3(std::int32_t code);  // sub-category
// level 1 CatLevel2, level 2 CatLevel3, any other CatLevel1.
int CatLevel(int level, std::int32_t code);

// --- Grid columns (one layout at a time) -----------------------------------------------------

// Starts dividing totalWidth among columns.
void ColumnLayoutBegin(int totalWidth);
// A column of fraction x the total width (halves to even); returns its width.
int ColumnLayoutShare(double fraction);
// The width left for the last column.
int ColumnLayoutRest();

// Grid row height for a font size: 1-9 18, 10-11 21, 12-15 24, else 27.
int RowHeightForFont(int fontSize);
// The primary screen's width, at most 1024 (1024 without a screen).
int ScreenWidthCapped();
// The short heading below 721 pixels, else the long one.
QString ShortOrLongCaption(const QString& shortText, const QString& longText, int width);
// start + (space - size) / 2 (toward zero), at least 1.
int CenterOffset(int start, int space, int size);

// --- Colours ---------------------------------------------------------------------------------

// Lighter (delta > 0) or darker: each part scaled by (average + delta) / average.
QColor ShadeColor(const QColor& colour, int delta);
QColor DarkenColor(const QColor& colour);  // ShadeColor(colour, -32)
struct RGBParts {
    int red = 0;
    int green = 0;
    int blue = 0;
};
RGBParts ColorToRGBParts(const QColor& colour);
// The next colour of the 24-colour chart cycle (the first call of a run gives entry 1).
QColor NextChartColor();
// Where the chart cycle stands (program-wide, 0 at start-up).
extern int ChartColorCounter;

// --- Integers and sums -----------------------------------------------------------------------

// low when value <= low, else the smaller of value and high.
int ClampInt(int value, int low, int high);
// 0 stays 0; an index below count stays; otherwise count - 1.
int ClampItemIndex(int index, int count);
int MaxOf(int a, int b);
int MinOf(int a, int b);
// def when value < minimum, else value.
int DefaultIfBelow(int value, int minimum, int def);
// (value1 when include1) + (value2 when include2).
double SumIncluded(bool include1, bool include2, double value1, double value2);

}  // namespace quib
