/*
 * Runs a manual backup into one of three folders. ShowBackupWindow checks access and re-reads the
 * system settings, then the constructor copies them into the widgets. Salva stays disabled until a
 * folder is selected. It then builds the settings of this run from the system ones and the
 * widgets, runs the backup, reports it and closes the window when the run was done. Folder paths
 * and the date option edited here go into that run and are not written back to Settings by this
 * code.
 */
#include "core/ui/backup_window.h"

#include "core/access_control.h"
#include "core/dates.h"
#include "core/file_choice.h"
#include "core/last_session.h"
#include "core/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quib {

TFormSavPer::TFormSavPer(QWidget* parent) : QuibDialog(QStringLiteral("FormSavPer"), parent) {
    setPlacement(Placement::StoredOnly);
    setWindowTitle(QStringLiteral("Salvataggi Dati"));
    setHelpPage(QStringLiteral("utilita\\salvataggio_dati.html"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("Consente di effettuare delle copie di salvataggio (backup) dei dati del programma "),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    ByDateBox = new QCheckBox(QStringLiteral("Ottimizzare controllando la data di archiviazione"), this);
    ByDateBox->setChecked(Settings.BackupByDate);
    layout->addWidget(ByDateBox);

    auto* group = new QGroupBox(QStringLiteral(" Selezionare una cartella di salvataggio  "), this);
    auto* grid = new QGridLayout(group);
    auto* exclusive = new QButtonGroup(group);
    for (int k = 0; k < 3; ++k) {
        const std::size_t i = std::size_t(k);
        FolderButtons[i] = new QRadioButton(QStringLiteral("Cartella ") + QString::number(k + 1), group);
        exclusive->addButton(FolderButtons[i], k);
        FolderEdits[i] = new QLineEdit(Settings.BackupFolders[i], group);
        FolderEdits[i]->setMinimumWidth(260);
        SelectButtons[i] = new QPushButton(QStringLiteral("Seleziona"), group);
        // A stored day of 100 or less counts as no backup yet and is passed on as 0; a larger
        // value goes through unchanged.
        LastLabels[i] = new QLabel(PackedDateToText(BackupLastDay[i] > 100 ? BackupLastDay[i] : 0), group);
        LastLabels[i]->setMinimumWidth(80);
        grid->addWidget(FolderButtons[i], k, 0);
        grid->addWidget(FolderEdits[i], k, 1);
        grid->addWidget(SelectButtons[i], k, 2);
        grid->addWidget(LastLabels[i], k, 3);
        // k is captured by value because the click comes long after the loop has ended.
        connect(SelectButtons[i], &QPushButton::clicked, this, [this, k] { chooseFolder(k); });
        // Moving the choice fires this twice, for the button going off and the one going on;
        // updateSaveButton looks at all three, so the order does not matter.
        connect(FolderButtons[i], &QRadioButton::toggled, this, [this] { updateSaveButton(); });
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    SaveButton = new QPushButton(QStringLiteral("Salva"), this);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), this);
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("Help"));
    // Captioned, not the narrow "?": its width follows the text.
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(CloseButton);
    buttons->addWidget(HelpButton);
    layout->addLayout(buttons);
    connect(SaveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // No folder is preselected, so this first call leaves Salva disabled.
    updateSaveButton();
}

void TFormSavPer::updateSaveButton() {
    bool chosen = false;
    for (QRadioButton* b : FolderButtons) chosen = chosen || b->isChecked();
    SaveButton->setEnabled(chosen);
}

// index runs from 0 to 2 and is not checked. Whatever PickFolder returns replaces the text of the
// field.
void TFormSavPer::chooseFolder(int index) {
    static const char* const titles[3] = {"Prima directory di salvataggio",
                                          "Seconda directory di salvataggio",
                                          "Terza directory di salvataggio"};
    QLineEdit* edit = FolderEdits[std::size_t(index)];
    edit->setText(PickFolder(edit->text(), QString::fromLatin1(titles[index])));
}

// Starts from the system settings so that fields without a control here keep their values. The
// radio buttons exclude each other, so at most one folderOn is true: with "Cartella 2" selected
// the three are false, true, false.
BackupSettings TFormSavPer::chosenSettings() const {
    BackupSettings s = SystemBackupSettings();
    s.enabled = true;
    s.confirm = false;
    s.byDate = ByDateBox->isChecked();
    for (std::size_t k = 0; k < 3; ++k) {
        s.days[k] = 0;
        s.folderOn[k] = FolderButtons[k]->isChecked();
        s.folders[k] = FolderEdits[k]->text().trimmed();
    }
    return s;
}

void TFormSavPer::save() {
    const BackupResult result = RunBackup(chosenSettings(), BackupMode::Manual);
    ReportBackup(result, BackupMode::Manual);
    // A failed or empty run leaves the window open for another folder.
    if (result.done()) accept();
}

void ShowBackupWindow(QWidget* parent) {
    if (!CheckModuleAccess(ModuleUtilities, false, true)) return;
    // Must come before the window is built, since its constructor reads Settings. A refused user
    // never gets this far.
    LoadSystemSettings();
    TFormSavPer window(parent);
    window.exec();
}

}  // namespace quib
