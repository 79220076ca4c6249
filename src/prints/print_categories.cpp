#include "prints/print_categories.h"

#include "core/lookups.h"
#include "pricelists/categories.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"

#include <QStringList>

#include <algorithm>

namespace quib {

int CategoryLevelInUse() {
    switch (PrintDocumentKind) {
    case 9:
    case 36: return 0;
    case 10:
    case 37: return 1;
    case 11:
    case 38: return 2;
    default: return std::clamp(PrintLayout.CategoryLevel, 0, 3);
    }
}

int CategoryKey(std::int32_t code) {
    const int level = CategoryLevelInUse();
    // All three levels: the whole code, so that a total never joins two categories that
    // share a work body.
    return level == 3 ? code : CatLevel(level, code);
}

QString CategoryNumberText(std::int32_t code) {
    const int level = CategoryLevelInUse();
    if (level != 3) return QString::number(CatLevel(level, code));
    return QStringLiteral("%1/%2/%3").arg(CatLevel1(code)).arg(CatLevel2(code)).arg(CatLevel3(code));
}

QString CategoryNameText(std::int32_t code) {
    const int level = CategoryLevelInUse();
    if (level != 3) return GetCategoryName(level, CatLevel(level, code));
    QStringList names{GetCategoryName(0, CatLevel1(code)), GetCategoryName(1, CatLevel2(code)),
                      GetCategoryName(2, CatLevel3(code))};
    // A level without a name at the end (sub-category 0) adds no empty name.
    while (names.size() > 1 && names.last().trimmed().isEmpty()) names.removeLast();
    return names.join(QLatin1Char('/'));
}

QString CategoryKeyName(int key) {
    const int level = CategoryLevelInUse();
    if (level == 3) return key > 0 ? CategoryNameText(key) : QString();
    if (key < 1 || key > CategoryCount) return QString();
    return GetCategoryName(level, key);
}

}  // namespace quib
