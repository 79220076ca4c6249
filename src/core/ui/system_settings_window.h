#pragma once
// TFormDatSys "Parametri di sistema": the system settings window, with its pages of rounding
// codes, display and print preferences, firm data, working folder, backups and menu layout,
// and a help pane for the control under the mouse.
#include "core/system_settings_form.h"
#include "core/ui/date_field.h"
#include "core/ui/quib_dialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace quib {

class FieldHelpPane;

class TFormDatSys : public QuibDialog {
    Q_OBJECT
public:
    // Fills the controls from the values in force; menuPage: opens on " Menu " without
    // "&Default".
    explicit TFormDatSys(bool menuPage, QWidget* parent = nullptr);
    ~TFormDatSys() override;

    // The help of a control or page number in the pane (a negative number shows it again).
    void ShowSettingHelp(int number);
    // The controls as a form (what "OK" stores).
    SystemSettingsForm formFromControls() const;
    void fillControls(const SystemSettingsForm& form);
    // The rounding code of index (SettingsRoundingCode's order) edited in the working copy.
    void editRounding(int index);
    void chooseGridFont();
    void chooseWorkingFolder();
    void chooseBackupFolder(int index);
    void restoreDefaults();
    // "OK": the controls stored and the file written; the window closes when it was.
    void confirm();
    int roundingCode(int index) const { return codes_[std::size_t(index)]; }

    QTabWidget* PageControl = nullptr;
    QWidget* PagePrezzi = nullptr;
    QWidget* PageAltri = nullptr;
    QWidget* PageVari = nullptr;
    QWidget* PageIntestatario = nullptr;
    QWidget* PagePreferenze = nullptr;
    QWidget* PageSalvataggi = nullptr;
    QWidget* PageMenu = nullptr;

    std::array<QLineEdit*, kSettingsRoundingCodes> RoundingEdits{};
    std::array<QPushButton*, kSettingsRoundingCodes> RoundingButtons{};

    // " Vari "
    QSlider* ResolutionBar = nullptr;
    QSpinBox* PrinterFontSpin = nullptr;
    QSpinBox* CellMarginSpin = nullptr;
    QSpinBox* MaxDescriptionSpin = nullptr;
    QPushButton* FontButton = nullptr;
    std::array<QRadioButton*, 3> PriorityButtons{};
    std::array<QRadioButton*, 3> PrintCodeButtons{};
    QCheckBox* PdfScaleBox = nullptr;
    QLineEdit* PdfScaleEdit = nullptr;
    std::array<QRadioButton*, 4> PlacementButtons{};

    // "Intestatario"
    std::array<QLineEdit*, 8> HeaderEdits{};
    QCheckBox* FirstLineBox = nullptr;

    // " Preferenze "
    QCheckBox* ShowFilePathBox = nullptr;
    QCheckBox* FourDigitYearsBox = nullptr;
    QCheckBox* AlwaysShowFoundBox = nullptr;
    QCheckBox* OpenSameJobBox = nullptr;
    QCheckBox* NewDocInEditorBox = nullptr;
    QCheckBox* InitAccountingBox = nullptr;
    QCheckBox* AutoFindPriceListBox = nullptr;
    QCheckBox* LocalRoundingBox = nullptr;
    QCheckBox* BlankThousandsBox = nullptr;
    QCheckBox* AutoShrinkBox = nullptr;
    QCheckBox* FileDialogBox = nullptr;
    QCheckBox* AllowCoversBox = nullptr;
    std::array<QRadioButton*, 4> WorkingFolderButtons{};  // "Origine", "No", "Default", "Si"
    QLineEdit* WorkingFolderEdit = nullptr;
    QPushButton* WorkingDefaultButton = nullptr;
    QPushButton* WorkingSelectButton = nullptr;
    QCheckBox* AllJobsBox = nullptr;
    std::array<QRadioButton*, 4> DecimalsButtons{};

    // "Salvataggi"
    QCheckBox* BackupEnabledBox = nullptr;
    QGroupBox* SaveGroup = nullptr;
    QGroupBox* FoldersGroup = nullptr;
    QCheckBox* ConfirmBox = nullptr;
    QCheckBox* ByDateBox = nullptr;
    QCheckBox* AtStartBox = nullptr;
    QCheckBox* AtExitBox = nullptr;
    QCheckBox* AtTimeBox = nullptr;
    QLabel* HourLabel = nullptr;
    QSpinBox* HourSpin = nullptr;
    QLabel* MinuteLabel = nullptr;
    QSpinBox* MinuteSpin = nullptr;
    std::array<QCheckBox*, 3> FolderBoxes{};
    std::array<QLineEdit*, 3> FolderEdits{};
    std::array<QPushButton*, 3> FolderSelectButtons{};
    std::array<QPushButton*, 3> FolderDefaultButtons{};
    std::array<QSpinBox*, 3> DaysSpins{};
    QLabel* DaysLabel = nullptr;
    std::array<QLabel*, 3> LastLabels{};
    std::array<DateField*, 3> LastDateEdits{};
    QCheckBox* Folder3MonthlyBox = nullptr;

    // " Menu "
    QCheckBox* HorizontalBox = nullptr;
    QCheckBox* VerticalBox = nullptr;
    QLabel* MenuPreview = nullptr;

    FieldHelpPane* HelpPane = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* DefaultButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildRoundingPages();
    void buildVariousPage();
    void buildFirmPage();
    void buildPreferencesPage();
    void buildBackupPage();
    void buildMenuPage();
    void buildButtons();
    void connectControls();
    void updateBackupControls();
    void updateWorkingFolderControls();
    void updateMenuPreview();
    std::array<int, kSettingsRoundingCodes> codes_{};
    // The font chosen in the dialog, taken over by "OK".
    QString fontName_;
    int fontSize_ = 0;
    int fontColour_ = 0;
    std::array<qint32, 3> lastDay_{};
    bool headerLinesChanged_ = false;
    SystemSettingsForm base_;
};

// The font of the document grids: name, size (4 to 35) and colour.
class GridFontDialog : public QuibDialog {
    Q_OBJECT
public:
    GridFontDialog(const QString& name, int size, int colour, QWidget* parent = nullptr);
    QString fontName() const;
    int fontSize() const;
    int fontColour() const { return colour_; }
    void setFontColour(int colour);

    QFontComboBox* NameBox = nullptr;
    QSpinBox* SizeSpin = nullptr;
    QPushButton* ColourButton = nullptr;
    QLabel* Sample = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void updateSample();
    int colour_ = 0;
};

// Re-reads the settings from their file, then shows the window modally; true after "OK".
bool ShowSystemSettings(bool menuPage, QWidget* parent = nullptr);

}  // namespace quib
