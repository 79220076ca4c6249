#pragma once
// TForm17 "Stampa:": the chooser of the bill's documents. Its buttons hand the chosen item
// over in a mode ("&Dati di St." edit, "&Anteprima" preview, "&Stampa" print); it stays open
// after each print until "Chiudi".
#include "core/ui/quib_dialog.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace quib {

class TForm17 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1 = nullptr;  // " Stampare ... "
    QButtonGroup* Items = nullptr;
    QPushButton* SettingsButton = nullptr;  // "&Dati di St."
    QPushButton* PreviewButton = nullptr;   // "&Anteprima"
    QPushButton* PrintButton = nullptr;     // "&Stampa"
    QPushButton* HelpButton = nullptr;      // "&Help"
    QPushButton* CloseButton = nullptr;     // "Chiudi"

private:
    void dispatch(int mode);
};

// Installs the chooser as the window of ShowEstimatePrintChooser.
void InstallEstimateChooserWindow(QWidget* parent);

}  // namespace quib
