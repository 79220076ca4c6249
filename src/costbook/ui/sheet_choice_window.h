#pragma once
// TFormpScSche "Visualizza scheda del": the choice of a monthly sheet (month, year, site).
#include "core/ui/quib_dialog.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace quib {

class TFormpScSche : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormpScSche(QWidget* parent = nullptr);

    QButtonGroup* MonthGroup = nullptr;  // " Mese ... ": ids 0 (Gennaio) to 11 (Dicembre)
    QSpinBox* YearBox = nullptr;         // "Anno"
    QLineEdit* SiteBox = nullptr;        // "Cantiere:"
    QPushButton* BrowseButton = nullptr;    // "Sfoglia..."
    QPushButton* PreviousButton = nullptr;  // "Mese Precedente"
    QPushButton* NextButton = nullptr;      // "Mese Successivo"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;    // "Annulla"

    // The controls from CostMonth, CostYear and CostSiteFile.
    void preset();
    // OK follows the site box.
    void updateOk();
    int chosenMonth() const;  // 1 to 12
    void stepMonth(int delta);
};

// The one instance, created on first use.
TFormpScSche* FormpScSche(QWidget* parent = nullptr);

// Shows the choice preset from the globals; on OK CostMonth, CostYear and the current site
// (without ".csc", nothing loaded) take the chosen values and the result is true.
bool ChooseCostSheet(QWidget* parent = nullptr);

}  // namespace quib
