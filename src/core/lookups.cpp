/*
 * Packs category levels into one integer and back, divides a grid's width into columns, shades
 * colours, hands out chart colours and clamps integers. Two parts keep program-wide state. The
 * column layout has to be run in order (begin, shares, rest) and for one grid at a time, since a
 * new begin discards the widths counted so far. The chart cycle moves on by one entry with each
 * call.
 */
#include "core/lookups.h"

#include "core/rounding.h"

#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <cmath>

namespace quib {

// No range check: 12, 34, 5 gives 12034005, but a category of 1000 would be read back as the next
// work body with category 0.
std::int32_t PackCategory(int workBody, int category, int subCategory) {
    return workBody * 1000000 + category * 1000 + subCategory;
}
bool TryPackCategory(int workBody, int category, int subCategory, std::int32_t& code) {
    for (int level : {workBody, category, subCategory})
        if (level < 0 || level > 999) return false;
    code = PackCategory(workBody, category, subCategory);
    return true;
}
int CatLevel1(std::int32_t code) { return code / 1000000; }
int CatLevel2(std::int32_t code) { return (code / 1000) % 1000; }
int CatLevel3(std::int32_t code) { return code % 1000; }
int CatLevel(int level, std::int32_t code) {
    if (level == 1) return CatLevel2(code);
    if (level == 2) return CatLevel3(code);
    return CatLevel1(code);
}

namespace {
int LayoutTotal = 0;
int LayoutUsed = 0;
}  // namespace

void ColumnLayoutBegin(int totalWidth) {
    LayoutTotal = totalWidth;
    // Two are taken before the first column, and each share then takes its width plus one. With
    // 500 in all, a share of 0.25 returns 125 and leaves 500 - 128 = 372.
    LayoutUsed = 2;
}

int ColumnLayoutShare(double fraction) {
    const int width = static_cast<int>(std::nearbyint(LayoutTotal * fraction));
    LayoutUsed += width + 1;
    return width;
}

int ColumnLayoutRest() { return LayoutTotal - LayoutUsed; }

int RowHeightForFont(int fontSize) {
    if (fontSize >= 1 && fontSize <= 9) return 18;
    if (fontSize >= 10 && fontSize <= 11) return 21;
    if (fontSize >= 12 && fontSize <= 15) return 24;
    return 27;
}

int ScreenWidthCapped() {
    // With a plain QCoreApplication, or no application at all, the cast gives null and no screen
    // is asked for.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen) return 1024;
    return std::min(screen->geometry().width(), 1024);
}

QString ShortOrLongCaption(const QString& shortText, const QString& longText, int width) {
    return width < 721 ? shortText : longText;
}

int CenterOffset(int start, int space, int size) { return std::max(start + (space - size) / 2, 1); }

QColor ShadeColor(const QColor& colour, int delta) {
    const QColor rgb = colour.toRgb();
    const int r = rgb.red(), g = rgb.green(), b = rgb.blue();
    const int average = (r + g + b) / 3;
    // One factor for all three parts keeps the hue: (200, 100, 60) has average 120, so delta -32
    // gives 88 / 120 and the result (147, 73, 44). Lightening can push a strong part past 255,
    // hence the clamp below.
    const double factor = SafeDiv(ClampInt(average + delta, 0, 255), average);
    auto part = [factor](int p) { return ClampInt(static_cast<int>(std::nearbyint(p * factor)), 0, 255); };
    return QColor(part(r), part(g), part(b));
}

QColor DarkenColor(const QColor& colour) { return ShadeColor(colour, -32); }

RGBParts ColorToRGBParts(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return {rgb.red(), rgb.green(), rgb.blue()};
}

int ChartColorCounter = 0;

QColor NextChartColor() {
    static constexpr std::array<std::array<int, 3>, 24> Cycle = {{
        {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {255, 255, 0}, {128, 128, 255}, {255, 0, 255},
        {0, 255, 255},   {128, 255, 128}, {255, 255, 128}, {0, 0, 128},   {0, 128, 0},     {128, 0, 0},
        {255, 128, 255}, {128, 128, 0},   {128, 255, 255}, {128, 0, 128}, {0, 128, 128},   {255, 128, 128},
        {255, 128, 0},   {128, 0, 255},   {0, 255, 128},   {128, 255, 0}, {255, 0, 128},   {0, 128, 255},
    }};
    // Steps before reading, so from 0 the red entry 0 comes last. The + 24 keeps the index in
    // range when the counter was set negative: -1 gives 0.
    ChartColorCounter = ((ChartColorCounter % 24) + 24 + 1) % 24;
    const auto& c = Cycle[ChartColorCounter];
    return QColor(c[0], c[1], c[2]);
}

int ClampInt(int value, int low, int high) { return value <= low ? low : std::min(value, high); }

int ClampItemIndex(int index, int count) {
    // A negative index passes through unless count is lower still; index 3 with count 0 gives -1.
    if (index == 0 || index < count) return index;
    return count - 1;
}

int MaxOf(int a, int b) { return a > b ? a : b; }
int MinOf(int a, int b) { return a < b ? a : b; }
int DefaultIfBelow(int value, int minimum, int def) { return value < minimum ? def : value; }

double SumIncluded(bool include1, bool include2, double value1, double value2) {
    return (include1 ? value1 : 0.0) + (include2 ? value2 : 0.0);
}

}  // namespace quib
