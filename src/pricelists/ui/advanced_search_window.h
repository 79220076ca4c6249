#pragma once
// "Ricerca Articoli" (TForm6): the advanced search of one price list, page by page, and the
// small window "Ricerca frase" (TForm7) that shows the phrase scan going on.
#include "core/ui/quib_dialog.h"
#include "pricelists/advanced_search.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quib {

class TForm7 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    // Runs the scan once the window is on screen; "trovati".
    int Run(const PhraseSearchRequest& request, PriceListSlot slot);
    // The scan itself (started by the window's activation).
    void RunPhraseSearch();
    bool running() const { return running_; }

    QLabel* TotalLabel = nullptr;     // "totali"
    QLabel* ExaminedLabel = nullptr;  // "analizzati"
    QLabel* FoundLabel = nullptr;     // "trovati"
    QProgressBar* Progress = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

public slots:
    void reject() override;  // "Annulla", the close box: stops the scan

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowCounters(const PhraseScanCounters& counters, bool repaint);
    PhraseSearchRequest request_;
    PriceListSlot slot_ = 1;
    int found_ = 0;
    bool cancelled_ = false;
    bool running_ = false;
    bool started_ = false;
};

// Clears the slot's Selected flags and runs the phrase scan in "Ricerca frase"; the number of
// articles selected. 0 without a window when both phrases are blank or the list is empty.
int PhraseSearch(const QString& first, const QString& second, bool ignoreCase, PhraseDescription kind,
                 PriceListSlot slot);

class TForm6 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);

    // Shows the window modally on the slot; the result is the slot's Selected flags.
    void ShowArticleSearch(PriceListSlot slot);
    // "Ricerca" of the page shown.
    void Search();

    QTabWidget* Pages = nullptr;
    // "codice"
    QLineEdit* NumericCodeEdit = nullptr;
    QLineEdit* AlphaCodeEdit = nullptr;
    QCheckBox* PartialBox = nullptr;  // "anche parziale"
    // "descrizione"
    QLineEdit* DescriptionEdit = nullptr;
    // "da .. a .."
    QLineEdit* FromEdit = nullptr;
    QLineEdit* ToEdit = nullptr;
    // "frase"
    QLineEdit* FirstPhraseEdit = nullptr;
    QLineEdit* SecondPhraseEdit = nullptr;
    QCheckBox* CaseBox = nullptr;  // "controlla Maiuscolo/minuscolo"
    QRadioButton* ShortButton = nullptr;
    QRadioButton* FullButton = nullptr;
    QRadioButton* BothButton = nullptr;
    // "utilizzati dal"
    QCheckBox* BillBox = nullptr;
    QCheckBox* BookBox = nullptr;
    QPushButton* BillButton = nullptr;
    QPushButton* BookButton = nullptr;
    // "non   (not)" of each page, in page order.
    std::array<QCheckBox*, 5> NotBoxes{};
    std::array<QPushButton*, 5> SearchButtons{};
    // The bottom panel.
    QCheckBox* AdvancedOnlyBox = nullptr;  // "utilizza solo la Ricerca Avanzata"
    QCheckBox* ReturnBox = nullptr;        // "passa a Selezion Articoli"
    QPushButton* AllButton = nullptr;      // "Tutti"
    QPushButton* CancelButton = nullptr;   // "Annulla"
    QPushButton* HelpButton = nullptr;

    enum Page { CodePage = 0, DescriptionPage, RangePage, PhrasePage, UsedByPage };

public slots:
    void reject() override;

private:
    QWidget* pageWithSearch(QWidget* content, int page);
    void ChooseDocument(bool bill);
    void Finish();
    PriceListSlot slot_ = 1;
};

extern TForm6* Form6;
// The search window on the slot (created at the first call, kept for the run).
void ShowArticleSearch(PriceListSlot slot, QWidget* parent = nullptr);

}  // namespace quib
