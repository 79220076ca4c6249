/*
 * Keeps one shared table of names and moves it between memory and flat text files. Loading clears
 * the table, tries the list's own file, then the program-wide default, and spreads the lines over
 * the three levels; saving runs the same line mapping the other way. GetCategoryName sees whatever
 * the latest load left, so loading one price list replaces the names of another. The editing and
 * clipboard functions work on the names passed to them and leave the table alone.
 */
#include "pricelists/categories.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/text.h"

namespace quib {

std::array<std::array<QString, CategoryCount + 1>, CategoryLevels> CategoryNames;
bool WorkBodiesInUse = false;

QString GetCategoryName(int level, int n) {
    if (level < 0) level = 0;
    if (level > 2) return QString();
    // The code may be split only after the check on level; a part of 0 then fails the next test
    // and gives an empty name.
    if (n > CategoryCount) n = CatLevel(level, n);
    if (n < 1 || n > CategoryCount) return QString();
    return CategoryNames[std::size_t(level)][std::size_t(n)];
}

QString FormatCategoryLabel(int level, int n, int maximum) {
    if (maximum <= 0) maximum = 63;
    QString label = AlignRight(QString::number(n), 3) + QLatin1Char(' ') + GetCategoryName(level, n);
    // At 63, a label of 70 characters keeps 60 plus the dots. Without the bound of 0,
    // QString::left would return the whole string for a negative count.
    if (label.size() > maximum) label = label.left(std::max(0, maximum - 3)) + QStringLiteral("...");
    return label;
}

void ClearCategoryNames() {
    for (auto& level : CategoryNames)
        for (QString& name : level) name.clear();
    WorkBodiesInUse = false;
}

// Loading and saving share this mapping, so it must stay one to one over 0 to 1799. Entry 180
// gives 358, 359 and, as a work body, 539.
int CategoryFileLine(int level, int n) {
    // Lines 1-360: category i, sub-category i for i = 1..180; 361-540 work bodies 1..180;
    // 541-1800: category i, sub-category i, work body i for i = 181..600.
    if (n <= 180) {
        if (level == WorkBodyLevel) return 360 + (n - 1);
        return (n - 1) * 2 + (level == CategoryNameLevel ? 0 : 1);
    }
    const int base = 540 + (n - 181) * 3;
    if (level == CategoryNameLevel) return base;
    if (level == SubCategoryLevel) return base + 1;
    return base + 2;
}

QStringList CategoryFileLines() {
    QStringList lines(CategoryFileLineCount);
    for (int level = 0; level < CategoryLevels; ++level)
        for (int n = 1; n <= CategoryCount; ++n)
            lines[CategoryFileLine(level, n)] = CleanText(CategoryNames[std::size_t(level)][std::size_t(n)]);
    return lines;
}

void ApplyCategoryFileLines(const QStringList& lines) {
    for (int level = 0; level < CategoryLevels; ++level)
        for (int n = 1; n <= CategoryCount; ++n) {
            const int i = CategoryFileLine(level, n);
            // A file shorter than 1800 lines leaves the entries past its end empty; surplus lines
            // are ignored.
            CategoryNames[std::size_t(level)][std::size_t(n)] = i < lines.size() ? lines.at(i) : QString();
        }
    WorkBodiesInUse = false;
    for (int n = 1; n <= CategoryCount; ++n)
        if (NotBlank(CategoryNames[WorkBodyLevel][std::size_t(n)])) {
            WorkBodiesInUse = true;
            break;
        }
}

QString CategoryFilePath(PriceListSlot slot) {
    if (slot < 0 || slot >= PriceListSlotCount) return QString();
    const QString& list = PriceListFile[std::size_t(slot)];
    if (IsBlank(list)) return QString();
    return ResolveExistingPath(ChangeExt(list, QStringLiteral("cat")));
}

QString DefaultCategoryFilePath() {
    return ResolveExistingPath(DataFilePath(QString::fromLatin1(DefaultCategoryFileName)));
}

namespace {

bool TryRead(const QString& path, QStringList& lines) {
    if (path.isEmpty()) return false;
    // What is read now is what a later save of the names may replace without asking.
    RememberFileStamp(path);
    return ReadLineFile(path, lines);
}

}  // namespace

bool LoadCategoryNames(bool fromList, PriceListSlot slot) {
    // Clearing first means a load that finds no file leaves no names of the previous list behind.
    ClearCategoryNames();
    QStringList lines;
    bool opened = false;
    if (fromList) {
        opened = TryRead(CategoryFilePath(slot), lines);
        if (!opened && slot == 0) opened = TryRead(CategoryFilePath(1), lines);
    }
    if (!opened) opened = TryRead(DefaultCategoryFilePath(), lines);
    if (opened) ApplyCategoryFileLines(lines);
    return opened;
}

void LoadPriceListCategories(PriceListSlot slot) { LoadCategoryNames(true, slot); }

bool HasWorkBodies(PriceListSlot slot) {
    // Asking this question replaces the shared table as a side effect.
    LoadPriceListCategories(slot);
    return WorkBodiesInUse;
}

QString CategorySaveFilePath(bool toList, PriceListSlot slot) {
    const QString path = toList ? CategoryFilePath(slot) : QString();
    return path.isEmpty() ? DefaultCategoryFilePath() : path;
}

bool SaveCategoryNames(bool toList, PriceListSlot slot) {
    const QString path = CategorySaveFilePath(toList, slot);
    if (!WriteLineFile(path, CategoryFileLines())) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path);
        return false;
    }
    // The stamp now describes the file just written instead of the state seen at load time.
    RememberFileStamp(path);
    return true;
}

bool LoadCategoryNamesFromFile(const QString& path, PriceListSlot slot) {
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    QString& list = PriceListFile[std::size_t(slot)];
    const QString saved = list;
    // CategoryFilePath builds its path from this global, so the chosen file is put there for the
    // load. Because of the fallbacks, true does not prove that this file was the one read.
    list = StripExt(path);
    const bool opened = LoadCategoryNames(true, slot);
    list = saved;
    return opened;
}

QString TransformCategoryName(const QString& name, int transform) {
    switch (transform) {
    case TransformUpper: return UpperText(TrimBlanks(name));
    // Control characters become blanks before runs are collapsed, so a tab next to a blank leaves
    // one blank.
    case TransformLower: return SentenceCase(TrimBlanks(CollapseBlanks(ControlsToBlanks(name))));
    default: return TrimBlanks(name);
    }
}

int LastFilledCategoryIndex(const QStringList& names) {
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        if (NotBlank(names.at(i))) return int(i);
    return -1;
}

QStringList RemoveBlankCategoryRows(const QStringList& names) {
    // The row count is kept by padding: A, blank, B becomes A, B, blank.
    QStringList out;
    out.reserve(names.size());
    for (const QString& name : names)
        if (NotBlank(name)) out << name;
    while (out.size() < names.size()) out << QString();
    return out;
}

bool CopyCategoryColumn(const QStringList& names) {
    QStringList lines;
    lines.reserve(names.size());
    for (const QString& name : names) lines << CleanText(name);
    const QString path = DataFilePath(QString::fromLatin1(CategoryClipboardFileName));
    if (!WriteLineFile(path, lines)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path);
        return false;
    }
    return true;
}

bool ReadCategoryClipboard(QStringList& lines) {
    lines.clear();
    if (!ReadLineFile(DataFilePath(QString::fromLatin1(CategoryClipboardFileName)), lines)) return false;
    // A shorter list is not padded; the caller gets the lines that were there.
    if (lines.size() > CategoryCount) lines = lines.mid(0, CategoryCount);
    return true;
}

}  // namespace quib
