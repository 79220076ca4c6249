#pragma once
// "Seleziona articoli" (TFormSelezMan): the window through which every part of the program
// lets the user look through a price list, search it and choose articles. The articles
// chosen are handed back as Selected flags on the slot's nodes. Created once at start and
// prepared again by every SelectArticles.
#include "core/ui/quib_dialog.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"  // NoArticle

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace quib {

class ArticleListModel;

class TFormSelezMan : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormSelezMan(QWidget* parent = nullptr);

    // Shows the window modally on the request's slot (after its preset search); true when the
    // user chose at least one article.
    bool SelectArticles(const ArticleSelectionRequest& request);

    // Lists the articles (Listed := show all OR Selected OR keep AND Listed) and fills the table.
    void ShowArticleList(bool keepListed, bool showAll);
    // The user's actions on a row of the table (each acts on that row's own node).
    void ClickArticleRow(int row);
    void ToggleArticleRow(int row);
    void CopyRowCodeToSearch(int row);
    // "Ric. su tutto l'E.P." / "Ric. fra i selezionati" of the pages.
    void RunSearch(SearchScope scope);
    // "Ric. per gruppi": the group chosen in the search-group window is searched by its prefix.
    void SearchByGroup();
    void RunCategoryFilter(SearchScope scope);
    void RunDuplicateCheck(SearchScope scope);

    ArticleListModel* model() const { return model_; }
    int PickedArticle() const { return picked_; }
    int ListedCount() const;
    bool result() const { return result_; }

    QTableView* Grid = nullptr;
    QCheckBox* SingleBox = nullptr;  // "Seleziona un solo articolo"
    QLabel* CounterLabel = nullptr;  // "Articolo n/m"
    QLabel* SelectedLabel = nullptr;
    QTabWidget* Pages = nullptr;

    // "Ricerca "
    QComboBox* SearchBox = nullptr;
    QRadioButton* AndButton = nullptr;
    QRadioButton* OrButton = nullptr;
    QRadioButton* PhraseButton = nullptr;
    QCheckBox* NotBox = nullptr;
    QRadioButton* FieldDescription = nullptr;
    QRadioButton* FieldNumeric = nullptr;
    QRadioButton* FieldAlpha = nullptr;
    QRadioButton* FieldUnit = nullptr;
    QRadioButton* BeginsButton = nullptr;
    QRadioButton* ContainsButton = nullptr;
    QRadioButton* EqualsButton = nullptr;
    QPushButton* SearchAllButton = nullptr;
    QPushButton* SearchListedButton = nullptr;
    // "x Categorie"
    std::array<QCheckBox*, 3> CategoryTicks{};
    std::array<QComboBox*, 3> CategoryLists{};
    QPushButton* CategoryAllButton = nullptr;
    QPushButton* CategoryListedButton = nullptr;
    // "Segna Artc"
    QLabel* MarkedArticleLabel = nullptr;
    QPushButton* MarkButton = nullptr;
    QPushButton* UnmarkButton = nullptr;
    QPushButton* MarkRowsButton = nullptr;
    QPushButton* ShowMarkedButton = nullptr;
    QPushButton* ClearMarksButton = nullptr;
    QLabel* MarkedLabel = nullptr;
    // "    Varie     "
    QCheckBox* FullDescriptionBox = nullptr;
    QCheckBox* LowerCaseBox = nullptr;
    QCheckBox* AllDataBox = nullptr;
    QRadioButton* DuplicateNumeric = nullptr;
    QRadioButton* DuplicateAlpha = nullptr;
    QPushButton* DuplicateAllButton = nullptr;
    QPushButton* DuplicateListedButton = nullptr;
    // The article panel.
    QLabel* UnitLabel = nullptr;
    QLabel* PricesLabel = nullptr;
    QLabel* LabourLabel = nullptr;
    QLabel* SafetyLabel = nullptr;
    QLabel* CategoryLabel = nullptr;
    QPlainTextEdit* DescriptionPane = nullptr;
    // The buttons.
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ShowAllButton = nullptr;    // "Visualizza tutti" / "Vis. selezionati"
    QPushButton* SelectAllButton = nullptr;  // "Seleziona tutti" / "Togli selez."
    QPushButton* AdvancedButton = nullptr;
    QPushButton* MultiListButton = nullptr;
    QPushButton* GroupsButton = nullptr;
    QPushButton* ChooseListButton = nullptr;
    QPushButton* ParametersButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* HelpButton = nullptr;

public slots:
    void accept() override;  // "&OK"
    void reject() override;  // "Annulla", Esc, the close box

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSearchPage();
    QWidget* buildCategoryPage();
    QWidget* buildMarkedPage();
    QWidget* buildVariousPage();
    QWidget* buildArticlePanel();
    void InitArticleWindow(bool showAll);
    void ShowCurrentArticle();
    void UpdateCounters();
    void UpdateRowCounter();
    void UpdateWordOptions();
    void UpdateCategoryButtons();
    void FillCategoryChoices(bool force);
    // The search box's list := the texts searched so far, keeping the text in the box.
    void ShowSearchHistory();
    void LayoutColumns();
    void ChooseList();
    // "&Ric. avanzata" and "Ric. su più E.P.".
    void AdvancedSearch();
    void SearchOtherLists();
    void EditParameters();
    void ToggleShowAll();
    void ToggleSelectAll();
    void MarkCurrent(bool mark);
    void MarkSelectedRows();
    void ShowMarked();
    void RowsRangeSelected();
    void SetCurrentRow(int row);
    SearchField chosenField() const;
    MatchMode chosenMatch() const;
    WordMode chosenWords() const;
    int currentRow() const;
    int slot() const { return ArticleWindowSlot; }

    ArticleListModel* model_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QWidget* gradient_ = nullptr;
    int picked_ = NoArticle;
    bool result_ = false;
    bool singleAsked_ = false;
    bool selectAllMode_ = true;  // the next "Seleziona tutti" selects
    bool showAllMode_ = true;    // the next "Visualizza tutti" lists all
    bool refillCategories_ = true;
    bool filling_ = false;
};

// The one selection window (created at start by CreateFormSelezMan).
extern TFormSelezMan* FormSelezMan;
// Creates FormSelezMan and makes SelectArticles show it. The program calls it once at start;
// the window goes with its parent.
void CreateFormSelezMan(QWidget* parent = nullptr);

}  // namespace quib
