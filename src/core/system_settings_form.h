#pragma once
// What the system settings window edits, without the window: the system settings and the few
// last-use values shown beside them, the rules that take them back on "OK", and the small
// mappings of its controls.
#include "core/settings.h"

#include <QString>

#include <array>

namespace quib {

struct SystemSettingsForm {
    SystemSettings settings;
    bool showHorizontalMenu = false;
    bool showVerticalMenu = true;
    int windowPlacementMode = 0;
    bool fileDialogMode = false;
    // "Ultimo salvataggio" of each backup folder: the date and whether its field is shown.
    std::array<qint32, 3> backupLastDay{};
    std::array<bool, 3> lastDayShown{};
    // The firm data fields were edited.
    bool headerLinesChanged = false;
};

// The values in force.
SystemSettingsForm CurrentSettingsForm();
// The defaults of the system settings ("&Default"): only the settings of "quibpsys.dat"
// change; the firm data and the values of the last-use file stay those of base.
SystemSettingsForm DefaultSettingsForm(const SystemSettingsForm& base);

// "OK": the form becomes the values in force (the firm data only when edited; "Riportare la
// prima riga" only with a first line; the backup dates only where shown), then
// "quibpsys.dat" is written. False when the file could not be written (reported).
bool StoreSettingsForm(const SystemSettingsForm& form);

// Whether "Ultimo salvataggio" is shown for a folder: switched on, with a backup done.
bool LastBackupShown(bool folderOn, qint32 lastDay);

// The preview resolution's track bar: positions 0 to 20 for 500 to 2500.
int PreviewResolutionPosition(int resolution);
int PreviewResolutionFromPosition(int position);

// The picture of the " Menu " page: "menu-o", "menu-v", "menu-o-v" or "menu", with ".png".
QString MenuPreviewFileName(bool horizontal, bool vertical);

// The rounding codes the window edits, in its order: the six of "Arrotondamento prezzi"
// (bill prices and amounts, book prices and amounts, lire total, schedule) and the seven of
// "Altri Arrotondamenti" (bill and book quantities, rebar numbers, lengths and weights,
// percentages, hours).
constexpr int kSettingsRoundingCodes = 13;
int& SettingsRoundingCode(SystemSettings& settings, int index);

}  // namespace quib
