#pragma once
// TForm41 "Modifica rapida dei dati degli articoli": one run over the selected articles of a
// slot, by tab: prices, categories, alphanumeric codes, one field from a text file, words of
// the descriptions.
#include "core/ui/quib_dialog.h"
#include "pricelists/article.h"
#include "pricelists/bulk_edit.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace quib {

class TForm41 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm41(PriceListSlot slot, QWidget* parent = nullptr);

    // The remembered choices into the controls, and back.
    void restoreChoices();
    void rememberChoices();
    // The two labels of the frames.
    void refreshLabels();
    // Shows, hides, enables and titles the controls as the chosen operations want.
    void arrangeControls();
    // The run button: the current tab's operation, then the window closes.
    void runOperation();
    void chooseList();
    void chooseArticles();
    void chooseImportFile();

    PriceListSlot slot() const { return slot_; }

    QLabel* ListLabel = nullptr;
    QPushButton* ListButton = nullptr;
    QLabel* CodesLabel = nullptr;
    QPushButton* SelectButton = nullptr;
    QTabWidget* PageControl = nullptr;
    // "Prezzi"
    std::array<QRadioButton*, 3> PriceFrom{};
    QComboBox* OperationBox = nullptr;
    QLineEdit* ValueEdit = nullptr;
    std::array<QRadioButton*, 3> PriceTo{};
    // "Categorie"
    QGroupBox* CategoryFromGroup = nullptr;
    std::array<QRadioButton*, 3> CategoryFrom{};
    QGroupBox* CategoryTargetGroup = nullptr;
    std::array<QRadioButton*, 3> CategoryTarget{};
    std::array<QRadioButton*, 6> CategoryOps{};
    QLineEdit* SetEdit = nullptr;
    QLineEdit* AddEdit = nullptr;
    QSpinBox* CharsSpin = nullptr;
    // "Codice"
    std::array<QRadioButton*, 5> CodeOps{};
    QLabel* FirstLabel = nullptr;
    QLineEdit* FirstEdit = nullptr;
    QLabel* SecondLabel = nullptr;
    QLineEdit* SecondEdit = nullptr;
    QCheckBox* RepeatBox = nullptr;
    // "Importa"
    std::array<QRadioButton*, 9> ImportFields{};
    QLineEdit* FileEdit = nullptr;
    QPushButton* FileButton = nullptr;
    QCheckBox* NotUpdatedBox = nullptr;
    // "Descrizione"
    QLineEdit* WordEdit = nullptr;
    QLineEdit* ReplacementEdit = nullptr;
    QCheckBox* AlsoShortBox = nullptr;
    QCheckBox* AutoShortBox = nullptr;

    QProgressBar* Progress = nullptr;
    QPushButton* RunButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void operationChanged();
    void normalizeValue();
    void tabChanged(int tab);
    template <std::size_t N>
    static int CheckedIndex(const std::array<QRadioButton*, N>& buttons, int fallback);
    BulkProgressFn progressFn();

    PriceListSlot slot_;
};

extern TForm41* Form41;

// "Modifica Rapida": the window on the slot's list, every article selected, modal.
void EditArticlesInBulk(PriceListSlot slot, QWidget* parent = nullptr);

}  // namespace quib
