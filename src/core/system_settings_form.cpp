/*
 * Moves the system settings between the global state and a form object that can be edited without
 * touching it. CurrentSettingsForm copies the globals in and DefaultSettingsForm builds a reset
 * form from another one; StoreSettingsForm writes the form back, repairs values that are out of
 * range and saves the file. The rest are small conversions and lookups for showing and editing
 * single values.
 */
#include "core/system_settings_form.h"

#include "core/last_session.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>

namespace quib {

SystemSettingsForm CurrentSettingsForm() {
    SystemSettingsForm form;
    form.settings = Settings;
    form.showHorizontalMenu = ShowHorizontalMenu;
    form.showVerticalMenu = ShowVerticalMenu;
    form.windowPlacementMode = WindowPlacementMode;
    form.fileDialogMode = FileDialogMode;
    form.backupLastDay = BackupLastDay;
    for (std::size_t k = 0; k < 3; ++k)
        form.lastDayShown[k] = LastBackupShown(form.settings.BackupFolderOn[k], form.backupLastDay[k]);
    return form;
}

// Only the settings part goes back to defaults; menus, window placement, file dialog mode and last
// backup days stay as in base.
SystemSettingsForm DefaultSettingsForm(const SystemSettingsForm& base) {
    SystemSettingsForm form = base;
    const SystemSettings& from = base.settings;
    SystemSettings& s = form.settings;
    s = SystemSettings();
    // Not settings of the installation: the firm's own data and the unused stored value.
    s.UserHeaderLines = from.UserHeaderLines;
    s.Reserved28 = from.Reserved28;
    form.headerLinesChanged = base.headerLinesChanged;
    for (std::size_t k = 0; k < 3; ++k)
        form.lastDayShown[k] = LastBackupShown(s.BackupFolderOn[k], form.backupLastDay[k]);
    return form;
}

bool StoreSettingsForm(const SystemSettingsForm& form) {
    // Kept aside before the assignment below replaces the whole struct.
    const std::array<QString, 8> headerLines = Settings.UserHeaderLines;
    const double reserved = Settings.Reserved28;
    Settings = form.settings;
    SystemSettings& s = Settings;
    s.Reserved28 = reserved;
    s.UserHeaderLines = form.headerLinesChanged ? form.settings.UserHeaderLines : headerLines;
    s.PrintFirstHeaderLine = form.settings.PrintFirstHeaderLine && NotBlank(form.settings.UserHeaderLines[0]);
    s.PrintArticleCodeInUse = s.PrintArticleCode;
    // A margin of 2 gives a shift of 1.
    s.GridCellLeftShift = 3 - s.GridCellLeftMargin;
    if (s.MaxDescriptionChars < 1) s.MaxDescriptionChars = 30;
    // Written as a negation so that NaN, for which >= is false, also becomes 1.332.
    if (!(s.PdfScaleFactor >= 0.01)) s.PdfScaleFactor = 1.332;
    for (QString& folder : s.BackupFolders) folder = folder.trimmed();
    // A day that was hidden in the form leaves its global as it was.
    for (std::size_t k = 0; k < 3; ++k)
        if (form.lastDayShown[k]) BackupLastDay[k] = form.backupLastDay[k];
    ShowHorizontalMenu = form.showHorizontalMenu;
    ShowVerticalMenu = form.showVerticalMenu;
    WindowPlacementMode = form.windowPlacementMode;
    FileDialogMode = form.fileDialogMode;
    return SaveSystemSettings();
}

bool LastBackupShown(bool folderOn, qint32 lastDay) { return folderOn && lastDay > 100; }

int PreviewResolutionPosition(int resolution) {
    // Steps of 100 counted from 500: 900 gives position 4, 1230 gives 7.3 and so 7, and 2600 is
    // held at 20.
    return std::clamp(int(std::nearbyint((resolution - 500) / 100.0)), 0, 20);
}

int PreviewResolutionFromPosition(int position) { return position * 100 + 500; }

QString MenuPreviewFileName(bool horizontal, bool vertical) {
    if (horizontal && vertical) return QStringLiteral("menu-o-v.png");
    if (horizontal) return QStringLiteral("menu-o.png");
    if (vertical) return QStringLiteral("menu-v.png");
    return QStringLiteral("menu.png");
}

// Returns a reference, so assigning to the result changes s itself. An index outside 0 to 11 falls
// to RoundHours.
int& SettingsRoundingCode(SystemSettings& s, int index) {
    switch (index) {
    case 0: return s.RoundBillPrices;
    case 1: return s.RoundBillAmounts;
    case 2: return s.RoundBookPrices;
    case 3: return s.RoundBookAmounts;
    case 4: return s.RoundLireTotal;
    case 5: return s.RoundSchedule;
    case 6: return s.RoundBillQuantities;
    case 7: return s.RoundBookQuantities;
    case 8: return s.RoundRebarNumbers;
    case 9: return s.RoundRebarLengths;
    case 10: return s.RoundRebarWeights;
    case 11: return s.RoundPercentages;
    default: return s.RoundHours;
    }
}

}  // namespace quib
