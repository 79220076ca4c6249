#pragma once
// The names of the three category levels of a price list (work bodies, categories,
// sub-categories; numbers 1 to 600), their files (the list's ".cat" and the program-wide
// default "QUIBCODI.DAT") and the column clipboard of the category window.
#include "pricelists/article.h"  // PriceListSlot

#include <QString>
#include <QStringList>

#include <array>

namespace quib {

inline constexpr int CategoryCount = 600;
inline constexpr int CategoryLevels = 3;
// Levels: 0 work bodies ("Corpi d'opera"), 1 categories, 2 sub-categories.
inline constexpr int WorkBodyLevel = 0;
inline constexpr int CategoryNameLevel = 1;
inline constexpr int SubCategoryLevel = 2;
// Lines of a ".cat" or "QUIBCODI.DAT".
inline constexpr int CategoryFileLineCount = 1800;

inline constexpr char DefaultCategoryFileName[] = "QUIBCODI.DAT";
inline constexpr char CategoryClipboardFileName[] = "AppCat.tmp";

// Entry 0 of each level is unused; 1 to 600 hold the names (empty = not defined).
extern std::array<std::array<QString, CategoryCount + 1>, CategoryLevels> CategoryNames;
// Some work-body name is not blank; set by every load.
extern bool WorkBodiesInUse;

// The name of entry n of the level. A number above 600 is a whole CategoryCode whose part of
// the level is taken; a negative level counts as 0; empty outside 1-600 or above level 2.
QString GetCategoryName(int level, int n);
// The number right-aligned in 3 characters, a blank and the name, cut to maximum - 3
// characters and "..." when longer than maximum (63 when maximum <= 0).
QString FormatCategoryLabel(int level, int n, int maximum);
void ClearCategoryNames();

// The file line (0-based) that holds entry n (1-600) of a level.
int CategoryFileLine(int level, int n);
// The 1800 lines of the file from the table (each name through CleanText), and back.
QStringList CategoryFileLines();
void ApplyCategoryFileLines(const QStringList& lines);

// The slot's ".cat"; empty when the slot's PriceListFile is blank.
QString CategoryFilePath(PriceListSlot slot);
// "QUIBCODI.DAT" of the data folder.
QString DefaultCategoryFilePath();

// Clears the table, then reads the slot's ".cat" (fromList; slot 0 falls back to slot 1's),
// else "QUIBCODI.DAT". True when some file was read; with none the table stays empty.
bool LoadCategoryNames(bool fromList, PriceListSlot slot);
void LoadPriceListCategories(PriceListSlot slot);
// Loads the slot's names and returns WorkBodiesInUse.
bool HasWorkBodies(PriceListSlot slot);
// Writes the three levels to the slot's ".cat" (toList and the list is named), else to
// "QUIBCODI.DAT", through a temporary file. False, reported by file name, on failure.
bool SaveCategoryNames(bool toList, PriceListSlot slot);
// The file SaveCategoryNames writes.
QString CategorySaveFilePath(bool toList, PriceListSlot slot);
// Loads the three levels from a chosen ".cat" as if it were the slot's list (the slot's
// PriceListFile is put back afterwards); the fallbacks of LoadCategoryNames apply.
bool LoadCategoryNamesFromFile(const QString& path, PriceListSlot slot);

// --- Editing rules of the category window ----------------------------------------------------

// "Trasformare la descrizione": 0 "No", 1 "In MAIUSCOLO", 2 "In Minuscolo".
enum CategoryTransform { TransformNone = 0, TransformUpper = 1, TransformLower = 2 };
QString TransformCategoryName(const QString& name, int transform);
// The last index (0-based) of a non-blank name; -1 when all are blank.
int LastFilledCategoryIndex(const QStringList& names);
// Non-blank names moved up over the blank ones before them, order kept, blanks at the end.
QStringList RemoveBlankCategoryRows(const QStringList& names);

// "Copia in appunti": the names, each through CleanText, one per line in "AppCat.tmp".
bool CopyCategoryColumn(const QStringList& names);
// "Incolla da appunti": the lines of "AppCat.tmp" (at most 600); false when it can't be read.
bool ReadCategoryClipboard(QStringList& lines);

}  // namespace quib
