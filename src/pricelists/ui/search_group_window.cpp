/*
 * Shows the search groups of a price-list slot as a tree and lets the user choose one or, in edit
 * mode, change them. The flat list tree_ is the model; the widget is only a picture of it, rebuilt
 * by fillTree after a node is added, deleted, moved or given a label. Each item carries its index
 * in tree_, which links the two until the next rebuild. Changes stay in memory until a group is
 * chosen with edit mode on, when the file is written; cancelling drops them.
 */
#include "pricelists/ui/search_group_window.h"

#include "core/last_session.h"
#include "core/text.h"
#include "pricelists/categories.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

namespace {

// Data role under which an item stores its index in tree_.
constexpr int NodeRole = Qt::UserRole + 1;

// Indexed by level 0 to 2, as are the hints and the rows of CategoryNames.
const std::array<const char*, 3> LevelCaptions = {"Corpo d'opera", "Categoria", "Sub-Categoria"};
const std::array<const char*, 3> LevelHints = {"Riporta il corpo d'opera nella descrizione attiva",
                                               "Riporta la categoria nella descrizione attiva",
                                               "Riporta la sub-categoria nella descrizione attiva"};

}  // namespace

void SearchGroupTreeView::dropEvent(QDropEvent* event) {
    // The tree is rebuilt from its model after a move: the view's own move is never done.
    event->setDropAction(Qt::IgnoreAction);
    // Accepting marks the drop as handled, while the ignore action keeps Qt's drag code from
    // removing the dragged row afterwards, as it would after a move.
    event->accept();
    dropOnto(itemAt(event->position().toPoint()));
}

void SearchGroupTreeView::dropOnto(QTreeWidgetItem* target) {
    // The dragged item is taken to be the current one. A drop on empty space gives a null target
    // and is ignored. The receiver may rebuild the tree and delete both items, so neither pointer
    // may be used after the signal.
    QTreeWidgetItem* dragged = currentItem();
    if (dragged && target) emit nodeDropped(dragged, target);
}

TFormRicCat::TFormRicCat(PriceListSlot slot, QWidget* parent)
    : QuibDialog(QStringLiteral("FormRicCat"), parent), slot_(slot) {
    setWindowTitle(QStringLiteral("Gruppi per la Ricerca"));
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* body = new QHBoxLayout;
    Tree = new SearchGroupTreeView(this);
    Tree->setHeaderHidden(true);
    Tree->setColumnCount(1);
    Tree->setDragDropMode(QAbstractItemView::InternalMove);
    body->addWidget(Tree, 1);

    EditPanel = new QWidget(this);
    auto* edit = new QVBoxLayout(EditPanel);
    edit->setContentsMargins(4, 0, 0, 0);
    edit->addWidget(new QLabel(QStringLiteral(" Inserisci "), EditPanel));
    InsertEdit = new QLineEdit(QStringLiteral("  . . .   "), EditPanel);
    edit->addWidget(InsertEdit);
    auto* editButtons = new QHBoxLayout;
    GroupButton = new QPushButton(QStringLiteral("Gruppo"), EditPanel);
    SubgroupButton = new QPushButton(QStringLiteral("Sottogruppo"), EditPanel);
    DeleteButton = new QPushButton(QStringLiteral("Cancella"), EditPanel);
    for (QPushButton* b : {GroupButton, SubgroupButton, DeleteButton}) editButtons->addWidget(b);
    edit->addLayout(editButtons);
    EditPathLabel = new QLabel(EditPanel);
    edit->addWidget(EditPathLabel);
    auto* levels = new QGridLayout;
    for (int level = 0; level < 3; ++level) {
        LevelBoxes[std::size_t(level)] = new QCheckBox(QString::fromUtf8(LevelCaptions[std::size_t(level)]), EditPanel);
        LevelLists[std::size_t(level)] = new QListWidget(EditPanel);
        LevelButtons[std::size_t(level)] = new QPushButton(QStringLiteral(">>"), EditPanel);
        LevelButtons[std::size_t(level)]->setToolTip(QString::fromUtf8(LevelHints[std::size_t(level)]));
        // Each level takes two grid rows, the box above its list and button: level 0 uses rows 0
        // and 1, level 1 rows 2 and 3, level 2 rows 4 and 5.
        levels->addWidget(LevelBoxes[std::size_t(level)], level * 2, 0, 1, 2);
        levels->addWidget(LevelLists[std::size_t(level)], level * 2 + 1, 0);
        levels->addWidget(LevelButtons[std::size_t(level)], level * 2 + 1, 1, Qt::AlignTop);
        connect(LevelBoxes[std::size_t(level)], &QCheckBox::toggled, this, [this] { arrangeCategoryControls(); });
        connect(LevelButtons[std::size_t(level)], &QPushButton::clicked, this, [this, level] { appendLevelLabel(level); });
        connect(LevelLists[std::size_t(level)], &QListWidget::itemClicked, this, [this, level] { levelItemChosen(level); });
    }
    edit->addLayout(levels, 1);
    AutoCopyBox = new QCheckBox(QStringLiteral("Rip. cat. in automatico"), EditPanel);
    SkipFirstWordBox = new QCheckBox(QStringLiteral("Salta prima parola"), EditPanel);
    edit->addWidget(AutoCopyBox);
    edit->addWidget(SkipFirstWordBox);
    connect(AutoCopyBox, &QCheckBox::toggled, this, [this] { arrangeCategoryControls(); });
    body->addWidget(EditPanel, 1);
    layout->addLayout(body, 1);

    PathLabel = new QLabel(this);
    layout->addWidget(PathLabel);
    auto* bar = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    EditBox = new QCheckBox(QStringLiteral("Modifica Gruppi"), this);
    SingleClickBox = new QCheckBox(QStringLiteral("click"), this);
    SingleClickBox->setToolTip(QStringLiteral("Scelta del gruppo con un solo click"));
    NumbersButton = new QPushButton(QStringLiteral("Vis. Num + Cat"), this);
    bar->addWidget(OkButton);
    bar->addWidget(CancelButton);
    bar->addWidget(EditBox);
    bar->addWidget(SingleClickBox);
    bar->addStretch();
    bar->addWidget(NumbersButton);
    layout->addLayout(bar);

    connect(OkButton, &QPushButton::clicked, this, [this] { choose(Tree->currentItem()); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(EditBox, &QCheckBox::toggled, this, [this] { applyEditing(); });
    // Works one way: the button disappears and the lists stay numbered for the life of this
    // window.
    connect(NumbersButton, &QPushButton::clicked, this, [this] {
        numbered_ = true;
        NumbersButton->hide();
        fillCategoryLists();
    });
    connect(GroupButton, &QPushButton::clicked, this, [this] { addNode(false); });
    connect(SubgroupButton, &QPushButton::clicked, this, [this] { addNode(true); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { deleteNode(); });
    connect(Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { nodeClicked(item); });
    // In edit mode a double click chooses nothing, so the window does not close while texts are
    // being worked on.
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!EditBox->isChecked()) choose(item);
    });
    connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { textEdited(item); });
    connect(Tree, &SearchGroupTreeView::nodeDropped, this,
            [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) { moveNode(dragged, target); });

    // The message takes the place of the path under the tree. A failed read that brings no message
    // shows nothing.
    QString error;
    if (!ReadSearchGroupFile(SearchGroupFileName(slot_), tree_, &error) && !error.isEmpty())
        PathLabel->setText(error);
    fillTree(-1);
    SingleClickBox->setChecked(GroupSingleClick);
    // Brings the controls in line with the unticked edit box, which has sent no signal yet;
    // without it the edit panel would be visible at the start.
    applyEditing();
}

// Saves the click setting whichever way the window closes, also on cancel, so the next window
// starts with it.
void TFormRicCat::hideEvent(QHideEvent* event) {
    GroupSingleClick = SingleClickBox->isChecked();
    QuibDialog::hideEvent(event);
}

// Gives -1 for no item, a value the callers either test or pass on as "no node".
int TFormRicCat::nodeOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, NodeRole).toInt() : -1;
}

// The reverse of nodeOf. The pointer is valid only until the next fillTree, which deletes the
// items.
QTreeWidgetItem* TFormRicCat::itemOf(int node) const {
    return node >= 0 && node < int(items_.size()) ? items_[std::size_t(node)] : nullptr;
}

QString TFormRicCat::chosenText() const {
    return chosen_ >= 0 && chosen_ < int(tree_.size()) ? tree_[std::size_t(chosen_)].text : QString();
}

// Rebuilds the widget from the depths in tree_, where a node follows its parent. The vector
// parents holds the path to the last item and is cut to the new node's depth. With depths 0, 1, 2,
// 1 the fourth node cuts it to one entry, so its parent is the first node. A depth may exceed the
// one before by at most 1; otherwise the cut would grow the path with null entries and the item
// would not be attached.
void TFormRicCat::fillTree(int current) {
    // Filling sets off itemChanged, and a new item has no index yet when its text is set, so
    // nodeOf reads it as 0. Without this flag textEdited would overwrite the text of the first
    // node.
    filling_ = true;
    Tree->clear();
    items_.assign(tree_.size(), nullptr);
    std::vector<QTreeWidgetItem*> parents;
    const bool editing = EditBox && EditBox->isChecked();
    for (std::size_t i = 0; i < tree_.size(); ++i) {
        const SearchGroupNode& node = tree_[i];
        parents.resize(std::size_t(node.depth));
        auto* item = parents.empty() ? new QTreeWidgetItem(Tree) : new QTreeWidgetItem(parents.back());
        item->setText(0, node.text);
        item->setData(0, NodeRole, int(i));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editing) flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        item->setFlags(flags);
        items_[i] = item;
        parents.push_back(item);
    }
    // After the rebuild everything is collapsed, so the ancestors of the current node are opened
    // to make it visible. An index out of range, such as -1, leaves nothing selected.
    if (QTreeWidgetItem* item = itemOf(current)) {
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
        Tree->setCurrentItem(item);
    }
    filling_ = false;
}

void TFormRicCat::applyEditing() {
    const bool editing = EditBox->isChecked();
    EditPanel->setVisible(editing);
    SingleClickBox->setVisible(!editing);
    // While editing, OK gives up both default settings, so that Enter typed in a text field does
    // not choose a group and close the window.
    OkButton->setDefault(!editing);
    OkButton->setAutoDefault(!editing);
    Tree->setDragEnabled(editing);
    Tree->setAcceptDrops(editing);
    Tree->viewport()->setAcceptDrops(editing);
    Tree->setEditTriggers(editing ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                  : QAbstractItemView::NoEditTriggers);
    // The items carry their own edit and drag flags, so a change of mode needs a rebuild. The
    // current index is read before the tree is cleared, which keeps the selection.
    fillTree(nodeOf(Tree->currentItem()));
    if (editing) fillCategoryLists();
    arrangeCategoryControls();
}

// The two options below the lists make sense only with a list in view, so they show when at least
// one level is ticked, and the second only while the first is ticked too.
void TFormRicCat::arrangeCategoryControls() {
    bool any = false;
    for (std::size_t level = 0; level < 3; ++level) {
        const bool shown = LevelBoxes[level]->isChecked();
        LevelLists[level]->setVisible(shown);
        LevelButtons[level]->setVisible(shown);
        any = any || shown;
    }
    AutoCopyBox->setVisible(any);
    SkipFirstWordBox->setVisible(any && AutoCopyBox->isChecked());
}

void TFormRicCat::fillCategoryLists() {
    LoadPriceListCategories(slot_);
    for (int level = 0; level < 3; ++level) {
        QListWidget* list = LevelLists[std::size_t(level)];
        list->clear();
        // Numbers start at 1, and blank names are left out, so a row is not a category number:
        // with names at 1 and 3 only, category 3 stands in row 1. Later steps therefore use the
        // text of the row, numbered or not as shown.
        for (int n = 1; n <= CategoryCount; ++n) {
            const QString name = CategoryNames[std::size_t(level)][std::size_t(n)];
            if (IsBlank(name)) continue;
            list->addItem(numbered_ ? FormatCategoryLabel(level, n, 70) : SentenceCase(TrimBlanks(name)));
        }
    }
}

void TFormRicCat::nodeClicked(QTreeWidgetItem* item) {
    const int node = nodeOf(item);
    if (node < 0) return;
    const bool editing = EditBox->isChecked();
    // Node 0 is excluded from the single click: clicking it only shows its path, and choosing it
    // takes a double click or OK.
    if (SingleClickBox->isChecked() && !editing && node != 0) {
        choose(item);
        return;
    }
    const QString path = GroupPath(tree_, node);
    PathLabel->setText(QStringLiteral("Codice  ") + path);
    if (editing) EditPathLabel->setText(Abbreviate(path, 18));
}

// Leaves two results: the index for chosenText and the group's path in the global
// SearchGroupPrefix. The file is written only if edit mode is on at this moment, which a choice by
// single or double click rules out.
void TFormRicCat::choose(QTreeWidgetItem* item) {
    const int node = nodeOf(item);
    if (node < 0) return;  // nothing chosen: the window stays
    chosen_ = node;
    SearchGroupPrefix = GroupPath(tree_, node);
    if (EditBox->isChecked()) WriteSearchGroupFile(SearchGroupFileName(slot_), tree_);
    accept();
}

void TFormRicCat::addNode(bool child) {
    // With nothing selected the index is -1. A negative result means nothing was added, and the
    // tree is left as it is; otherwise the new node becomes the current one.
    const int selected = nodeOf(Tree->currentItem());
    const int at = child ? AddSearchSubgroup(tree_, selected, InsertEdit->text())
                         : AddSearchGroup(tree_, selected, InsertEdit->text());
    if (at >= 0) fillTree(at);
}

void TFormRicCat::deleteNode() {
    const int selected = nodeOf(Tree->currentItem());
    if (!DeleteSearchGroup(tree_, selected)) return;
    // Selects the node that moved into the deleted place, or the last one left: deleting index 4
    // of 5 single nodes selects index 3. An emptied tree gives -1 and no selection.
    fillTree(std::min(selected, int(tree_.size()) - 1));
}

void TFormRicCat::moveNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
    if (!EditBox->isChecked()) return;
    // The result is the node's index after the move, so the selection follows it; a negative one
    // means no move and no rebuild.
    const int at = MoveSearchGroup(tree_, nodeOf(dragged), nodeOf(target));
    if (at >= 0) fillTree(at);
}

// Takes over what the user typed in the tree. No rebuild is needed, as the item already shows the
// new text.
void TFormRicCat::textEdited(QTreeWidgetItem* item) {
    if (filling_) return;
    const int node = nodeOf(item);
    if (node >= 0 && node < int(tree_.size())) tree_[std::size_t(node)].text = item->text(0);
}

void TFormRicCat::levelItemChosen(int level) {
    QListWidgetItem* item = LevelLists[std::size_t(level)]->currentItem();
    if (!item) return;
    // With automatic copying a click adds the label to the current group at once; otherwise the
    // label goes to the clipboard for pasting.
    if (AutoCopyBox->isChecked())
        appendLevelLabel(level);
    else
        QApplication::clipboard()->setText(item->text());
}

void TFormRicCat::appendLevelLabel(int level) {
    if (!EditBox->isChecked()) return;
    QListWidgetItem* item = LevelLists[std::size_t(level)]->currentItem();
    const int node = nodeOf(Tree->currentItem());
    if (!item) return;
    // The rebuild shows the changed text and keeps the same node current, so labels from several
    // levels can be added one after another.
    if (AppendGroupLabel(tree_, node, item->text(), SkipFirstWordBox->isChecked())) fillTree(node);
}

// The result is cleared first, so it is empty after a cancel whatever the caller had in it. It
// receives the group's own text; the full path is in SearchGroupPrefix.
bool ChooseSearchGroup(PriceListSlot slot, QString& result, QWidget* parent) {
    result.clear();
    TFormRicCat form(slot, parent);
    if (form.exec() != QDialog::Accepted) return false;
    result = form.chosenText();
    return form.chosenNode() >= 0;
}

}  // namespace quib
