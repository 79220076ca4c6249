#pragma once
// TForm5 "Elenco Prezzi": the window of the article editor. It shows the editor's form
// (pricelists/article_editor.h), writes back what the user types and runs the editor's
// commands; the editor decides everything else.
#include "core/ui/quib_dialog.h"
#include "pricelists/article_editor.h"

#include <QHash>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace quib {

class TForm5 : public QuibDialog, public ArticleEditorView {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    // ArticleEditorView.
    void showEditor() override;
    void runModal() override;
    void showModeless() override;
    void closeEditor() override;

    QLineEdit* CodeBox = nullptr;       // "Codice numerico"
    QLineEdit* AlphaCodeBox = nullptr;  // "Codice alfanumerico"
    QPlainTextEdit* ShortBox = nullptr;
    QPlainTextEdit* FullBox = nullptr;
    QLabel* SizeLabel = nullptr;
    QGroupBox* PriceGroup = nullptr;  // " Prezzi "
    std::array<QLabel*, 3> PriceLabels{};
    std::array<QLineEdit*, 3> PriceBoxes{};
    QComboBox* UnitBox = nullptr;
    QRadioButton* MeasureButton = nullptr;  // "misura"
    QRadioButton* LumpSumButton = nullptr;  // "a corpo"
    QLineEdit* LabourBox = nullptr;
    QLineEdit* SafetyBox = nullptr;
    std::array<QLabel*, 3> CategoryLabels{};
    std::array<QComboBox*, 3> CategoryBoxes{};
    QCheckBox* NotPrintedBox = nullptr;
    QCheckBox* AutoShortBox = nullptr;  // "crea descr. ridotta"

    QWidget* NavigationBar = nullptr;
    QLabel* NavigationLabel = nullptr;
    QScrollBar* NavigationScroll = nullptr;
    QPushButton* PreviousButton = nullptr;  // "Prec."
    QPushButton* NextButton = nullptr;      // "Succ."

    QPushButton* SaveButton = nullptr;  // "&Salva" / "&Ok"
    QPushButton* FineButton = nullptr;  // "&Fine"
    QPushButton* HelpButton = nullptr;

    // The tool buttons, their hints being the commands' names.
    QToolButton* ShortDescriptionTool = nullptr;  // "Crea descrizione ridotta"
    QToolButton* UnwrapFullTool = nullptr;        // "Allinea la descrizione intera"
    QToolButton* UnwrapShortTool = nullptr;       // "Allinea la descrizione ridotta"
    QToolButton* CategoriesTool = nullptr;        // "Modifica Categorie"
    QToolButton* UnitsTool = nullptr;             // "Modifica Unità di misura"
    QToolButton* ParametersTool = nullptr;        // "Modifica Parametri"
    QToolButton* CalculatorTool = nullptr;        // "Visualizza la calcolatrice"
    QToolButton* DuplicateTool = nullptr;         // "Duplica articolo"
    QToolButton* ResetTool = nullptr;             // "Azzera dati"
    QToolButton* ReplaceTool = nullptr;           // "Ricerca e sostituisce una parola ..."
    QToolButton* ContinueReplaceTool = nullptr;   // "Continua la ricerca, sostituisce e salva ..."
    QToolButton* FinalLineTool = nullptr;         // "Aggiunge una determinata riga finale ..."
    QToolButton* AppendFinalLineTool = nullptr;   // "Aggiunge la riga finale, precedentemente ..."

public slots:
    void reject() override;  // "&Fine", Esc and the close box: the close question first

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTools(QLayout* layout);
    QWidget* buildArticlePanel();
    QWidget* buildDataPanel();
    QWidget* buildButtonPanel();
    void connectControls();
    // The controls that follow the form without refilling everything.
    void updateState();
    // A number box left, or Enter pressed in it: its text written again (once per text).
    void normalizeBox(QLineEdit* box);
    ArticleEditor& editor() const { return TheArticleEditor; }

    QWidget* buttonPanel_ = nullptr;
    QWidget* gradient_ = nullptr;
    bool filling_ = false;
    bool closing_ = false;
    // The text each number box was last rewritten from: an unreadable number is reported
    // once, not again at every focus change.
    QHash<QLineEdit*, QString> normalized_;
};

// The one editor window (created at start by CreateForm5); it installs itself as the view of
// TheArticleEditor and the "Sostituisci" window as the editor's find-and-replace question.
extern TForm5* Form5;
void CreateForm5(QWidget* parent = nullptr);

}  // namespace quib
