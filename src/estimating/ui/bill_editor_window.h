#pragma once
// TForm11 "Computo Metrico": the bill-of-quantities editor. One 20-column grid over the bill's
// rows, the toolbar, the pages "Dati" (the current article, partial and bill totals, the
// formula and the active price list) and "Vari" (row kind, shares, preferences, rounding,
// categories), and the bottom panel. Created once at start and shown modally by
// RunBillEditor; the document side (estimating/bill_document.h) fills its grid.
#include "core/ui/quib_dialog.h"
#include "estimating/bill_document.h"

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;

namespace quib {

class RowGridTableModel;
class RowGridView;

class TForm11 : public QuibDialog, public BillEditorView {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);
    ~TForm11() override;

    // RunBillEditor: prepares the editor on the current bill and shows it modally.
    void RunEditor();
    // Esc, "&Annulla": closes after the close question.
    void reject() override;

    // The toolbar's commands, by their hints; the menu items, by their captions as built.
    QAction* ToolAction(const QString& hint) const;
    QAction* MenuItem(const QString& caption) const;

    QMenuBar* Menus = nullptr;
    QMenu* GridMenu = nullptr;  // the grid's pop-up menu
    RowGridView* Grid = nullptr;
    QToolBar* Tools = nullptr;
    QLineEdit* CopyDataBox = nullptr;  // "Dato da copiare"
    QTabWidget* Pages = nullptr;
    // "Dati"
    QGroupBox* ArticleFrame = nullptr;
    QPlainTextEdit* DescriptionMemo = nullptr;
    QPushButton* EditArticleButton = nullptr;  // "Modifica"
    QLabel* PriceLabel = nullptr;
    QGroupBox* PartialsFrame = nullptr;  // "Parziali"
    QLabel* PartialQuantity = nullptr;
    QLabel* PartialAmount = nullptr;
    QLabel* TotalQuantity = nullptr;
    QLabel* TotalAmount = nullptr;
    QLabel* ProgressiveTotal = nullptr;  // " Computo: "
    QLabel* BillTotal = nullptr;
    QPushButton* FormulaButton = nullptr;  // "Formula:"
    QLineEdit* FormulaBox = nullptr;
    QLabel* PriceListBox = nullptr;  // " Elenco prezzi attivo "
    QPushButton* ChangePriceListButton = nullptr;
    // "Vari"
    QRadioButton* MeasuredButton = nullptr;  // "a misura"
    QRadioButton* LumpSumButton = nullptr;   // "a corpo"
    QLabel* LabourTotal = nullptr;
    QLabel* SafetyTotal = nullptr;
    QCheckBox* ShowPathBox = nullptr;
    QCheckBox* FullDescriptionBox = nullptr;
    QCheckBox* NoDiscountSafetyBox = nullptr;
    QCheckBox* NoDiscountLabourBox = nullptr;
    QCheckBox* AutoWidthBox = nullptr;
    QCheckBox* FirstColumnsWidthBox = nullptr;
    std::array<QRadioButton*, 3> PriceButtons{};
    QLabel* RoundingLabel = nullptr;
    QLineEdit* PriceRoundingBox = nullptr;
    QLineEdit* AmountRoundingBox = nullptr;
    QLineEdit* QuantityRoundingBox = nullptr;
    QPushButton* ChangeParametersButton = nullptr;
    std::array<QComboBox*, 3> CategoryCombos{};
    // Bottom panel
    QProgressBar* Progress = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* OkButton = nullptr;

    // BillEditorView
    void captionChanged() override;
    void documentOptionsChanged() override;
    void activePriceListChanged() override;
    void gridFilled() override;

    // The side panel, page "Vari" and the captions that follow the current row (BillPanel).
    void ShowPanel();
    // "Opzioni ...", "Prezzi e arrotondamenti", "Cambia parametri".
    void EditParameters();
    // "&Apri": another bill into the editor.
    void OpenOtherBill();
    // AutoSizeBillColumns: columns 0 to the last fitted column to their contents.
    void AutoSizeBillColumns();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void applyColours() override;

private:
    void buildToolbar();
    QWidget* buildDataPage();
    QWidget* buildVariousPage();
    QWidget* buildBottomPanel();
    void connectControls();
    void connectToolbar();
    void buildMenus();
    // Runs a command of the editor, then brings the view up to date.
    void runCommand(const std::function<void()>& command);
    void fillCategoryCombos();
    void applyGridFont();
    void applyColumnWidths();
    void finishEditing();
    std::function<bool()> saveAsFunction();
    std::function<void()> commandFor(int command);

    RowGridTableModel* model_ = nullptr;
    QList<QAction*> toolActions_;
    QList<QAction*> menuItems_;
    QList<QAction*> highlightItems_;  // "Evidenzia Art." in the menu and the pop-up
    QList<QAction*> spanItems_;       // "Ottimizza larghezza colonne" in the menu and the pop-up
    QAction* editArticleItem_ = nullptr;  // "Modifica …"
    bool closing_ = false;                // the close question was answered
    bool muted_ = false;  // the page controls are being set from the row
};

extern TForm11* Form11;
// Creates Form11 and makes RunBillEditor show it. The program calls it once at start.
void CreateForm11(QWidget* parent = nullptr);
void DestroyForm11();

}  // namespace quib
