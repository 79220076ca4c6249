#pragma once
// The category level a bill-side print groups by, and the number and name texts of a
// category at that level.
#include <QString>

#include <cstdint>

namespace quib {

// The level in use: the summary kinds have their own (9 and 36 work bodies, 10 and 37
// categories, 11 and 38 sub-categories); the others CategoryLevel of the layout (0 work bodies,
// 1 categories, 2 sub-categories, 3 all three).
int CategoryLevelInUse();
// The part of a CategoryCode at the level in use; the whole code (work body, category and
// sub-category) for level 3.
int CategoryKey(std::int32_t code);
// The number of the code at the level in use; the three numbers joined with "/" for level 3.
QString CategoryNumberText(std::int32_t code);
// The name of the code at the level in use; the three names joined with "/" for level 3
// (the last ones left out while they have no name).
QString CategoryNameText(std::int32_t code);
// The name of a key (a number at the level in use; for level 3 a whole code, its three names
// joined with "/").
QString CategoryKeyName(int key);

}  // namespace quib
