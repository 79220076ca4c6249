#pragma once
// TForm_ImpVers6 "Importazione dati dalle Versioni precedenti di quib": brings price lists and
// documents of versions 6 and 7 into a folder.
#include "core/ui/quib_dialog.h"
#include "pricelists/old_version_import.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace quib {

class TForm_ImpVers6 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm_ImpVers6(QWidget* parent = nullptr);

    // 6 or 7: the default source folder, the group caption and the list follow.
    void setVersion(int version);
    int version() const;
    void listOldPriceLists();
    void runImport();

    QRadioButton* Version6 = nullptr;
    QRadioButton* Version7 = nullptr;
    QGroupBox* SourceGroup = nullptr;
    QLineEdit* Edit_Orig = nullptr;
    QLineEdit* Edit_Dest = nullptr;
    QPushButton* SourceButton = nullptr;
    QPushButton* DestinationButton = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QCheckBox* CheckBox_cmet = nullptr;
    QCheckBox* CheckBox_lmis = nullptr;
    QCheckBox* CheckBox_dati = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QPushButton* ImportButton = nullptr;
    QProgressBar* Progress = nullptr;

private:
    void updateImportButton();
    std::vector<OldPriceList> lists_;
    bool ticking_ = false;
};

// "Importa dati dalla versione 6 o 7".
void ImportOldVersionData(QWidget* parent = nullptr);

}  // namespace quib
