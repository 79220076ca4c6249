#pragma once
// The window of a document's row grid (the bill of quantities, the measurement book): the
// menus and the grid's pop-up menu built from a table of commands, the toolbar built from a
// table of buttons by their hints, the grid, the pages "Dati" (the current article, the
// partial and document totals, the formula and the active price list) and "Vari" (row kind,
// shares, preferences, rounding, categories), and the bottom panel. Each document's window
// derives from it with its tables, its texts and the commands that are its own.
#include "core/ui/quib_dialog.h"
#include "estimating/row_editor.h"

#include <array>
#include <functional>
#include <vector>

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

// The commands of the row editors' menus, pop-up menu and toolbar.
enum class RowEditorCommand {
    None,
    Open,
    Save,
    SaveAs,
    Archive,
    Print,
    PrintTable,
    Exit,
    CopyRow,
    AddRow,
    CopyRange,
    AddRange,
    Paste,
    DeleteRow,
    DeleteGroup,
    CopyGroup,
    QuickEdit,
    CopyData,
    RepeatRow,
    Highlight,
    InsertRow,
    Formula,
    Calculator,
    DateCalculator,
    InsertDocument,
    EconomyTotal,
    EconomySummary,
    SearchReference,
    SearchDocument,
    NewArticle,
    EditArticles,
    EditRowArticle,
    ChangeReference,
    Recap,
    ComparisonSums,
    WorksData,
    Categories,
    CreateCommentTable,
    CommentTable,
    Sort,
    CategoryTotals,
    FitColumns,
    Options,
};

struct RowEditorMenuItem {
    const char* menu;  // the menu's caption; "": the grid's pop-up menu alone
    const char* caption;  // "": a separator
    RowEditorCommand command;
    bool popup = false;  // also in the grid's pop-up menu
};

// A toolbar button: its face and its hint; an empty hint is a separator.
struct RowEditorToolButton {
    const char* face;
    const char* hint;
    RowEditorCommand command;
};

// The texts in which the windows differ.
struct RowEditorWindowTexts {
    QString documentFrame;        // " Computo: "
    QString fullDescriptionBox;   // "Visualizzare la descrizione intera"
    QString categoriesHelp;       // "computo/categorie_comp.html"
    int fittedColumnDefault = 10;  // "Ottimizza larghezza colonne" below column 4
    // The rounding boxes in the order "prezzi un.", "importi", "quantità" (else quantities first).
    bool pricesFirst = true;
    // The toolbar's separator after which the box "Dato da copiare" stands (1-based).
    int copyBoxAfterSeparator = 4;
    int tableReport = 2;  // "Stampa Tabella": the grid report's number
};

class RowEditorWindow : public QuibDialog, public RowEditorView {
    Q_OBJECT
public:
    RowEditorWindow(const QString& windowName, RowEditor& editor, QWidget* parent = nullptr);
    ~RowEditorWindow() override;

    RowEditor& editor() const { return editor_; }
    // "&Annulla", "&Esci", the close button: closes after the close question. Esc never comes
    // here: in the grid it only cancels the cell being typed into.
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
    QLabel* ProgressiveTotal = nullptr;  // the document's frame
    QLabel* BillTotal = nullptr;         // its total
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

    // RowEditorView
    void captionChanged() override;
    void documentOptionsChanged() override;
    void activePriceListChanged() override;
    void gridFilled() override;
    void currentCellMoved() override;

    // The side panel, page "Vari" and the captions that follow the current row.
    void ShowPanel();
    // "Opzioni ...", the toolbar's parameters button, "Cambia parametri".
    void EditParameters();
    // "&Apri": another document into the editor.
    void OpenOtherDocument();
    // Columns 0 to the last fitted column to their contents.
    void AutoSizeColumns();

protected:
    // Builds the window from the document's tables (the derived window's constructor calls it).
    void build(const RowEditorWindowTexts& texts, const std::vector<RowEditorMenuItem>& menu,
               const std::vector<RowEditorToolButton>& tools);

    // --- What the document gives -----------------------------------------------------------
    // What runs a command; nothing: shown disabled until its work is built. The derived
    // window gives its own commands and leaves the others to this.
    virtual std::function<void()> commandFor(RowEditorCommand command);
    // "Stampa Tabella": the grid up to its last used row as grid report reportNumber, titled
    // with the document's print title, the document's total as footer, texts and both codes left-aligned.
    void printGridTable(const RowGrid& grid, int reportNumber);
    // The close question (true: the window may close).
    virtual bool confirmClose() = 0;
    // "&Apri": the close question, then another document into the editor; true when loaded.
    virtual bool openDocumentInEditor() = 0;
    // "Archivia in ...": true when archived (the window then closes).
    virtual bool archiveDocument() = 0;
    // "Ok": true when the window should close (the document saved).
    virtual bool okCloses() = 0;
    // The document parameters ("Opzioni ...").
    virtual void editDocumentParameters() = 0;
    virtual DocumentOptionsShown documentOptions() = 0;
    virtual ActivePriceListShown activePriceList() = 0;
    virtual bool changeReferencePriceList() = 0;
    // The document's keys in the grid (Enter, Tab, and every key the document watches).
    virtual bool gridKey(int key, Qt::KeyboardModifiers modifiers) = 0;
    // Typing into a cell.
    virtual bool cellEdit(int row, int column, const QString& text) { return editor_.cellEdit(row, column, text); }
    virtual void setShowFilePath(bool on) = 0;
    virtual void setNoDiscountOnSafety(bool on) = 0;
    virtual void setNoDiscountOnLabour(bool on) = 0;
    // The remembered options: automatic column widths and the last column they cover.
    virtual bool& autoColumnWidths() = 0;
    virtual int& lastFittedColumn() = 0;

    // Shows the editor on the current document (load: fills the grid) and runs it modally.
    void runModal(const std::function<void()>& load);
    // Runs a command of the editor, then brings the view up to date.
    // saves: the command saves the document ("Salva", "Salva con Nome").
    void runCommand(const std::function<void()>& command, bool saves = false);
    void fillCategoryCombos();
    void applyColumnWidths();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    bool closing_ = false;  // the close question was answered
    RowEditorWindowTexts texts_;

private:
    void buildToolbar(const std::vector<RowEditorToolButton>& tools);
    void buildMenus(const std::vector<RowEditorMenuItem>& menu);
    QWidget* buildDataPage();
    QWidget* buildVariousPage();
    QWidget* buildBottomPanel();
    void connectControls();
    void applyGridFont();
    void finishEditing();
    // The current cell's text through the calculator (result or formula mode); what comes
    // back replaces the cell and the row is recomputed.
    void calculateCurrentCell(int mode);
    void fitHeadingsToGrid(bool refit);

    RowEditor& editor_;
    RowGridTableModel* model_ = nullptr;
    QList<QAction*> toolActions_;
    QList<QAction*> menuItems_;
    QList<QAction*> highlightItems_;  // "Evidenzia Art." in the menu and the pop-up
    QList<QAction*> spanItems_;       // "Ottimizza larghezza colonne" in the menu and the pop-up
    QAction* editArticleItem_ = nullptr;  // "Modifica …"
    bool muted_ = false;  // the page controls are being set from the row
};

}  // namespace quib
