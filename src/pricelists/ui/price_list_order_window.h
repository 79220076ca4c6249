#pragma once
// TForm4 "Ordina Prezzario" / "Nuova Numerazione Codice": orders a price list's index by a
// key, or gives its articles new codes.
#include "core/ui/quib_dialog.h"
#include "pricelists/article.h"
#include "pricelists/price_list_order.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace quib {

class TForm4 : public QuibDialog {
    Q_OBJECT
public:
    TForm4(PriceListSlot slot, bool renumber, QWidget* parent = nullptr);

    // The controls shown for the choice of "Ordinare per ...".
    void ArrangeControls();
    // The main button: the run, the index rewritten, the list reloaded, the window closed.
    void Run();

    QGroupBox* OrderGroup = nullptr;  // "Ordinare per ..."
    QRadioButton* ByNumericCode = nullptr;
    QRadioButton* ByAlphaCode = nullptr;
    QRadioButton* ByDescription = nullptr;
    QRadioButton* ByOther = nullptr;  // "altro ..."
    QGroupBox* RenumberGroup = nullptr;
    QCheckBox* NumericBox = nullptr;
    QCheckBox* AlphaBox = nullptr;
    QSpinBox* StartSpin = nullptr;
    QSpinBox* IncrementSpin = nullptr;
    QCheckBox* AlignRightBox = nullptr;
    QWidget* ProgressPanel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* ProgressLabel = nullptr;
    QPushButton* RunButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

private:
    void showProgress(int done, int total);
    PriceListSlot slot_;
};

// "Ordina EP" (renumber false) and "Nuova Numerazione Codice" on the slot: the error
// "Elenco Prezzi senza articoli" for an empty list, else the window, modally.
void SortPriceList(PriceListSlot slot, bool renumber, QWidget* parent = nullptr);

}  // namespace quib
