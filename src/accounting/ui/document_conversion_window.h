#pragma once
// TForm38 "Crea Libretto delle Misure" / "Crea Computo Metrico": a measurement book made from
// a bill, or a bill from a book. TForm39 "Aggiorna dati Computo Metrico" / "Aggiorna dati
// Libretto delle Misure": the rows of a document updated from the reference price list. Both
// are created when called, shown modally and freed.
#include "accounting/document_conversion.h"
#include "core/ui/quib_dialog.h"
#include "estimating/detail_update.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace quib {

class TForm38 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm38(int direction, QWidget* parent = nullptr);

    const ConversionChoice& choice() const { return choice_; }

    QGroupBox* SourceFrame = nullptr;  // " Computo Metrico Origine " ...
    QLabel* SourceLabel = nullptr;
    QPushButton* SourceBrowse = nullptr;  // "Sfoglia"
    QGroupBox* TargetFrame = nullptr;     // " Libretto delle Misure da creare " ...
    QLineEdit* TargetEdit = nullptr;
    QPushButton* TargetBrowse = nullptr;  // "Sfoglia"
    QPushButton* CreateButton = nullptr;  // "&Crea"
    QPushButton* CancelButton = nullptr;  // "&Annulla"
    QPushButton* HelpButton = nullptr;    // "&Help"

private:
    void refresh();
    ConversionChoice choice_;
};

class TForm39 : public QuibDialog {
    Q_OBJECT
public:
    TForm39(int kind, PriceListSlot slot, QWidget* parent = nullptr);

    // The choice as the boxes stand.
    DetailUpdateChoice choice() const;

    QGroupBox* DocumentFrame = nullptr;  // " Computo Metrico " / " Libretto delle Misure "
    QLabel* DocumentLabel = nullptr;
    QPushButton* DocumentBrowse = nullptr;  // "Sfoglia"
    QGroupBox* ArticlesFrame = nullptr;     // " Aggiornare gli Articoli "
    QCheckBox* DetailBox = nullptr;         // "Il dettaglio"
    QLabel* DetailText = nullptr;
    QCheckBox* ListBox = nullptr;  // "L'elenco "
    QLabel* ListText = nullptr;
    QGroupBox* DataFrame = nullptr;  // " Dati dettaglio da aggiornare "
    std::array<QCheckBox*, 3> PriceBoxes{};  // "Prezzo 1" to "Prezzo 3", at most one
    QCheckBox* NumericCodeBox = nullptr;     // "Codice Numerico"
    QCheckBox* AlphaCodeBox = nullptr;       // "Codice Alfanumerico", not with the other
    QCheckBox* WorkBodyBox = nullptr;        // "Corpo d'opera"
    QCheckBox* CategoryBox = nullptr;        // "Categoria"
    QCheckBox* SubCategoryBox = nullptr;     // "Sub-Categoria"
    QCheckBox* LabourBox = nullptr;          // "% Manodopera"
    QCheckBox* SafetyBox = nullptr;          // "% Sicurezza"
    QGroupBox* HelpFrame = nullptr;          // " Help "
    QTextEdit* HelpText = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* UpdateButton = nullptr;  // "Aggi&orna"
    QPushButton* CancelButton = nullptr;  // "Annulla"

private:
    void showDocument();
    void updateButtons();
    void showProgress(int percent);
    DetailUpdateChoice base_;
};

// Puts the two windows behind ShowDocumentConversion and ShowDetailUpdate (the program does
// it once at start).
void InstallDocumentConversionWindows(QWidget* parent);

}  // namespace quib
