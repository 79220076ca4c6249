#pragma once
// TFormSavPer "Salvataggi Dati": the manual backup into one chosen backup folder.
#include "core/backups.h"
#include "core/ui/quib_dialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quib {

class TFormSavPer : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormSavPer(QWidget* parent = nullptr);

    // The settings of a run into the chosen folder: the system ones with the window's choices.
    BackupSettings chosenSettings() const;
    void chooseFolder(int index);
    // "Salva": the run, its report; the window closes when the backup was done.
    void save();

    QCheckBox* ByDateBox = nullptr;
    std::array<QRadioButton*, 3> FolderButtons{};
    std::array<QLineEdit*, 3> FolderEdits{};
    std::array<QPushButton*, 3> SelectButtons{};
    std::array<QLabel*, 3> LastLabels{};
    QPushButton* SaveButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* HelpButton = nullptr;

private:
    void updateSaveButton();
};

// After the access check of the utilities (reading is enough), re-reads the settings from
// their file and shows the window modally.
void ShowBackupWindow(QWidget* parent = nullptr);

}  // namespace quib
