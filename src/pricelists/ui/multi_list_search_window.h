#pragma once
// "Ricerca Articoli" (TFormAr_Ric): the articles of every price list of a folder searched at
// once, listed with the list each comes from; the user may choose one of the lists, which
// then becomes the reference list (slot 1).
#include "core/ui/quib_dialog.h"
#include "pricelists/multi_list_search.h"

#include <QAbstractTableModel>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace quib {

// The result rows as a table: the rows found, then empty rows up to the next ten.
class MultiListResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setResult(MultiListResult result);
    const MultiListResult& result() const { return result_; }
    // The row's article (nullptr for an empty row).
    const FoundArticleRow* rowAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    MultiListResult result_;
};

class TFormAr_Ric : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormAr_Ric(QWidget* parent = nullptr);

    // Shows the window; true when a list was chosen (it is then loaded in slot 1). Otherwise
    // slot 1 holds again the list it held before.
    bool ShowMultiListSearch();
    // The list of lists from the folder shown.
    void FillListChoices();
    void SearchAllPriceLists();
    void ShowFoundArticle();
    // "Seleziona E.P.".
    void ChooseFoundList();

    MultiListResultModel* model() const { return model_; }
    const std::vector<PriceListChoice>& choices() const { return choices_; }
    QString folder() const;

    QComboBox* FolderBox = nullptr;
    QPushButton* FolderButton = nullptr;
    QListWidget* ListChoices = nullptr;
    QTabWidget* Pages = nullptr;
    QComboBox* SearchBox = nullptr;
    QRadioButton* AndButton = nullptr;
    QRadioButton* OrButton = nullptr;
    QRadioButton* PhraseButton = nullptr;
    QRadioButton* FieldDescription = nullptr;
    QRadioButton* FieldAlpha = nullptr;
    QRadioButton* FieldNumeric = nullptr;
    QRadioButton* FieldUnit = nullptr;
    QRadioButton* BeginsButton = nullptr;
    QRadioButton* ContainsButton = nullptr;
    QRadioButton* EqualsButton = nullptr;
    QPushButton* SearchButton = nullptr;  // "Ricerca"
    QProgressBar* Progress = nullptr;
    QTableView* Grid = nullptr;
    QLabel* FoundLabel = nullptr;
    QLabel* PricesLabel = nullptr;
    QLabel* UnitLabel = nullptr;
    QLabel* CategoriesLabel = nullptr;
    QCheckBox* FullDescriptionBox = nullptr;  // "Visualizza descrizione intera"
    QPlainTextEdit* DescriptionPane = nullptr;
    QPushButton* SelectButton = nullptr;  // "Seleziona E.P."
    QPushButton* CloseButton = nullptr;   // "Chiudi"
    QPushButton* HelpButton = nullptr;
    QPushButton* PrintButton = nullptr;  // "Stampa"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateWordOptions();
    void LayoutColumns();
    void ShowOptions(const MultiListOptions& options);
    MultiListOptions chosenOptions() const;
    void ListClicked();
    void ChooseFolderClicked();
    const FoundArticleRow* currentFound() const;

    MultiListResultModel* model_ = nullptr;
    std::vector<PriceListChoice> choices_;
    QWidget* viewPage_ = nullptr;
    bool chosen_ = false;
};

extern TFormAr_Ric* FormAr_Ric;
// The window (created at the first call, kept for the run).
bool ShowMultiListSearch(QWidget* parent = nullptr);

}  // namespace quib
