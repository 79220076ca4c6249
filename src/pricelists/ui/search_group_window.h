#pragma once
// "Gruppi per la Ricerca" (TFormRicCat): the search-group tree of a price list, to choose a
// group (its code prefix) and to edit the tree by hand.
#include "core/ui/quib_dialog.h"
#include "pricelists/search_groups.h"

#include <QTreeWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quib {

// The tree view: a drop moves the node being dragged (the current one) by the tree's rules.
class SearchGroupTreeView : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    // The end of a drag of the current node onto target.
    void dropOnto(QTreeWidgetItem* target);
signals:
    void nodeDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

protected:
    void dropEvent(QDropEvent* event) override;
};

class TFormRicCat : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormRicCat(PriceListSlot slot, QWidget* parent = nullptr);

    const SearchGroupTree& tree() const { return tree_; }
    // The tree's node of an item, and back.
    int nodeOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* itemOf(int node) const;
    // The node chosen when the window closed with a choice (-1 otherwise).
    int chosenNode() const { return chosen_; }
    QString chosenText() const;

    SearchGroupTreeView* Tree = nullptr;
    QLabel* PathLabel = nullptr;
    QCheckBox* EditBox = nullptr;         // "Modifica Gruppi"
    QCheckBox* SingleClickBox = nullptr;  // "click"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* NumbersButton = nullptr;  // "Vis. Num + Cat"
    QWidget* EditPanel = nullptr;
    QLineEdit* InsertEdit = nullptr;
    QPushButton* GroupButton = nullptr;
    QPushButton* SubgroupButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QLabel* EditPathLabel = nullptr;
    std::array<QCheckBox*, 3> LevelBoxes{};
    std::array<QListWidget*, 3> LevelLists{};
    std::array<QPushButton*, 3> LevelButtons{};
    QCheckBox* AutoCopyBox = nullptr;       // "Rip. cat. in automatico"
    QCheckBox* SkipFirstWordBox = nullptr;  // "Salta prima parola"

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void fillTree(int current);
    void applyEditing();
    void arrangeCategoryControls();
    void fillCategoryLists();
    void nodeClicked(QTreeWidgetItem* item);
    void choose(QTreeWidgetItem* item);
    void addNode(bool child);
    void deleteNode();
    void moveNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    void levelItemChosen(int level);
    void appendLevelLabel(int level);
    void textEdited(QTreeWidgetItem* item);

    PriceListSlot slot_;
    SearchGroupTree tree_;
    std::vector<QTreeWidgetItem*> items_;
    int chosen_ = -1;
    bool numbered_ = false;
    bool filling_ = false;
};

// Shows the window on the slot's tree; true when the user chose a node: result is its text
// and SearchGroupPrefix its code prefix.
bool ChooseSearchGroup(PriceListSlot slot, QString& result, QWidget* parent = nullptr);

}  // namespace quib
