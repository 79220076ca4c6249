/*
 * Builds and runs the dialog that edits the users, their access to each module, the administrator
 * password and the controlled start. Everything edited gathers in form_: the user grid's model
 * works on form_.users, and takeVariousPage copies the second page's widgets. Selecting a user
 * spreads the access letters over StateGrid and the radio buttons; choosing a state or pressing
 * the toggle goes the other way, through StateGrid back to letters in the user's row. Only confirm
 * hands form_ on to be stored. Grid rows and modules count from 1, StateGrid's rows from 0.
 */
#include "core/ui/access_control_window.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/ui/grid_cell_delegate.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/question_dialog.h"
#include "core/ui/text_file_window.h"
#include "core/ui/text_grid_model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quib {

// The user grid: "N." is the grid's fixed column, shown as a heading and never edited.
class UserGridModel : public TextGridModel {
public:
    using TextGridModel::TextGridModel;

    // Overrides just the background and alignment of the number column; its text and the other
    // roles still come from the base model.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() == UserColNumber) {
            if (role == Qt::BackgroundRole) return QColor(Colours.Table1);
            if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
        return TextGridModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = TextGridModel::flags(index);
        // Only the editable flag is removed, so the cell keeps whatever else the base model
        // allows, such as being selected.
        if (index.column() == UserColNumber) f &= ~Qt::ItemIsEditable;
        return f;
    }
};

namespace {

QPushButton* AccessButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // Enter belongs to the grid and the fields: no button takes it.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

// Both pages must be built before selectUser at the end, which uses the user grid, StateGrid, the
// name label and the state buttons.
TFormDatiPassword::TFormDatiPassword(QWidget* parent)
    : QuibDialog(QStringLiteral("FormDatiPassword"), parent), form_(CurrentAccessControlForm()) {
    setPlacement(Placement::StoredOnly);
    setWindowTitle(QStringLiteral("Controlli accessi al programma"));
    resize(1000, 580);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(buildUsersPage(), QStringLiteral("Utenti"));
    // The tab's index is kept so that the page-change handler can tell when this page is being
    // left.
    variousPage_ = PageControl1->addTab(buildVariousPage(), QStringLiteral(" Vari "));
    layout->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    OkButton = AccessButton(QStringLiteral("OK"), this);
    CancelButton = AccessButton(QStringLiteral("Annulla"), this);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &TFormDatiPassword::confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // currentChanged gives only the new page. The mutable lambda therefore keeps its own copy of
    // shownPage, updated at each change, to know which page was shown before. The local variable
    // itself stays 0.
    int shownPage = 0;
    connect(PageControl1, &QTabWidget::currentChanged, this, [this, shownPage](int page) mutable {
        if (shownPage == variousPage_ && page != variousPage_) leaveVariousPage();
        shownPage = page;
    });
    PageControl1->setCurrentIndex(0);
    // No cell is current yet, so this call only sets the current index; the selection signal then
    // calls selectUser again, and that second call fills the access side.
    selectUser(1);
}

QWidget* TFormDatiPassword::buildUsersPage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);

    StringGrid1 = new QTableView(page);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The model is given the address of form_.users, so edits need no copying back before the form
    // is stored. The view is its parent and deletes it.
    model_ = new UserGridModel(&form_.users, StringGrid1);
    model_->setEditable(true);
    model_->setStripedRows(true);
    StringGrid1->setModel(model_);
    StringGrid1->verticalHeader()->hide();
    // The narrow last columns show the start of their headings.
    StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    SetGridRowHeight(StringGrid1, GridFontRowHeight(StringGrid1->font()));
    StringGrid1->setItemDelegate(new GridCellDelegate(StringGrid1, [this](const QModelIndex& index) {
        userCellEntered(model_->gridRow(index), index.column());
    }));
    StringGrid1->installEventFilter(this);
    // Must follow setModel, which gives the view the selection model connected here. Moving along
    // the same row is ignored, so the access side is not filled again for the same user.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.isValid() && current.row() != previous.row())
                    selectUser(model_->gridRow(current));
            });
    layout->addWidget(StringGrid1, 1);

    auto* access = new QGroupBox(QStringLiteral(" Accessi "), page);
    auto* al = new QVBoxLayout(access);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Nome Utente: "), access));
    UserNameLabel = new QLabel(access);
    UserNameLabel->setObjectName(QStringLiteral("UserNameLabel"));
    UserNameLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    nameRow->addWidget(UserNameLabel, 1);
    al->addLayout(nameRow);

    auto* middle = new QHBoxLayout;
    auto* stateBox = new QGroupBox(QStringLiteral(" Stato "), access);
    auto* sl = new QVBoxLayout(stateBox);
    stateGroup_ = new QButtonGroup(stateBox);
    // The choice serves as index into StateButtons and as button id, so the id that idClicked
    // delivers can go straight to chooseState.
    for (int choice = StateFree; choice <= StateNoChanges; ++choice) {
        auto* b = new QRadioButton(AccessStateOfChoice(choice), stateBox);
        StateButtons[std::size_t(choice)] = b;
        stateGroup_->addButton(b, choice);
        sl->addWidget(b);
    }
    sl->addStretch();
    // idClicked fires on a user's click but not on setChecked. selectState and pressToggle can
    // thus set a button without chooseState running and rewriting the letters.
    connect(stateGroup_, &QButtonGroup::idClicked, this, &TFormDatiPassword::chooseState);
    middle->addWidget(stateBox);

    ToggleButton = AccessButton(QStringLiteral("Liberi"), access);
    ToggleButton->setMinimumWidth(110);
    connect(ToggleButton, &QPushButton::clicked, this, &TFormDatiPassword::pressToggle);
    middle->addWidget(ToggleButton, 0, Qt::AlignTop);
    middle->addStretch();
    al->addLayout(middle);
    StateGrid = new QTableWidget(kAccessModules, 2, access);
    StateGrid->setObjectName(QStringLiteral("StateGrid"));
    StateGrid->setHorizontalHeaderLabels({QStringLiteral("Accesso al modulo"), QStringLiteral("Stato")});
    StateGrid->verticalHeader()->hide();
    StateGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StateGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StateGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StateGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StateGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetGridRowHeight(StateGrid, GridFontRowHeight(StateGrid->font()));
    // Every cell gets its item here. rebuildAccessLetters reads the state items without a null
    // check, so none may be left out.
    for (int m = 1; m <= kAccessModules; ++m) {
        StateGrid->setItem(m - 1, 0, new QTableWidgetItem(ModuleName(m)));
        StateGrid->setItem(m - 1, 1, new QTableWidgetItem);
    }
    // With both scroll bars off, the height must hold every row. For example, a heading of 24,
    // eight rows of 20 and a frame of 1 would need 24 + 160 + 2 = 186 pixels.
    StateGrid->setFixedHeight(StateGrid->horizontalHeader()->sizeHint().height() +
                              kAccessModules * StateGrid->verticalHeader()->defaultSectionSize() +
                              2 * StateGrid->frameWidth());
    // The row is -1 when no cell is current. A move between the two columns of one row changes no
    // module and is passed over.
    connect(StateGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row >= 0 && row != previousRow) selectState(row + 1);
    });
    al->addWidget(StateGrid);

    HelpLines = new QListWidget(access);
    HelpLines->addItems({QStringLiteral("Controllo accessi"), QString(),
                         QStringLiteral("Tramite la tabella a lato è possibile regolare gli"),
                         QStringLiteral("accessi dell'utente ad alcune funzioni del programma.")});
    HelpLines->setSelectionMode(QAbstractItemView::NoSelection);
    HelpLines->setFocusPolicy(Qt::NoFocus);
    HelpLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpLines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The factor 4 matches the four items added above, the empty one included; with the scroll
    // bars off, a further line would be cut off.
    HelpLines->setFixedHeight(4 * HelpLines->sizeHintForRow(0) + 2 * HelpLines->frameWidth() + 4);
    al->addWidget(HelpLines);
    al->addStretch();
    access->setFixedWidth(380);
    layout->addWidget(access);
    return page;
}

QWidget* TFormDatiPassword::buildVariousPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    auto* passwordBox = new QGroupBox(page);
    auto* pl = new QVBoxLayout(passwordBox);
    ChangePasswordBox = new QCheckBox(QStringLiteral("Modifica password amministratore"), passwordBox);
    pl->addWidget(ChangePasswordBox);
    passwordFields_ = new QWidget(passwordBox);
    auto* fl = new QGridLayout(passwordFields_);
    fl->setContentsMargins(0, 0, 0, 0);
    OldPasswordEdit = new QLineEdit(passwordFields_);
    NewPasswordEdit = new QLineEdit(passwordFields_);
    NewPasswordAgainEdit = new QLineEdit(passwordFields_);
    for (QLineEdit* e : {OldPasswordEdit, NewPasswordEdit, NewPasswordAgainEdit}) {
        MakePasswordField(e);
        e->setMaximumWidth(220);
    }
    fl->addWidget(new QLabel(QStringLiteral("Inserire vecchia password"), passwordFields_), 0, 0);
    fl->addWidget(OldPasswordEdit, 1, 0);
    fl->addWidget(new QLabel(QStringLiteral("Inserire nuova password 2 volte"), passwordFields_), 2, 0);
    fl->addWidget(NewPasswordEdit, 3, 0);
    fl->addWidget(NewPasswordAgainEdit, 4, 0);
    fl->setColumnStretch(1, 1);
    pl->addWidget(passwordFields_);
    // The box starts unticked and toggled fires only on a change, so the fields have to be hidden
    // by hand once.
    passwordFields_->setVisible(false);
    connect(ChangePasswordBox, &QCheckBox::toggled, passwordFields_, &QWidget::setVisible);
    layout->addWidget(passwordBox);

    auto* startBox = new QGroupBox(QStringLiteral(" Accesso iniziale al programma "), page);
    auto* sl = new QVBoxLayout(startBox);
    // The two buttons share a parent and so exclude each other; takeVariousPage needs to read only
    // one of them.
    FreeStartButton = new QRadioButton(QStringLiteral("Libero"), startBox);
    ControlledStartButton =
        new QRadioButton(QStringLiteral("Controllato con nome utente e password"), startBox);
    (form_.controlOn ? ControlledStartButton : FreeStartButton)->setChecked(true);
    sl->addWidget(FreeStartButton);
    sl->addWidget(ControlledStartButton);
    layout->addWidget(startBox);

    auto* logBox = new QGroupBox(page);
    auto* ll = new QHBoxLayout(logBox);
    ViewLogButton = AccessButton(QStringLiteral("Visualizza Accessi"), logBox);
    connect(ViewLogButton, &QPushButton::clicked, this, [this] {
        ShowTextFileWindow(QStringLiteral("File Accessi"), DataFilePath(QString::fromLatin1(kAccessLogName)),
                           true, true, true, this);
    });
    DeleteLogBox = new QCheckBox(QStringLiteral("Cancella Archivio Accessi"), logBox);
    DeleteLogButton = AccessButton(QStringLiteral("Cancella"), logBox);
    // The button appears only while the box beside it is ticked, so deleting the log takes two
    // deliberate steps.
    DeleteLogButton->setVisible(false);
    connect(DeleteLogBox, &QCheckBox::toggled, DeleteLogButton, &QWidget::setVisible);
    // Runs at the click and does not pass through form_, so it does not wait for OK.
    connect(DeleteLogButton, &QPushButton::clicked, this, [] { DeleteAccessLog(); });
    ll->addWidget(ViewLogButton);
    ll->addSpacing(24);
    ll->addWidget(DeleteLogBox);
    ll->addWidget(DeleteLogButton);
    ll->addStretch();
    layout->addWidget(logBox);
    layout->addStretch();
    return page;
}

void TFormDatiPassword::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    layoutColumns();
    StringGrid1->setFocus();
}

void TFormDatiPassword::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    layoutColumns();
}

void TFormDatiPassword::layoutColumns() {
    // The shares 0.05, 0.35, 0.24, 0.24 and the rest, with "Tipo Accesso" as wide as "Attivo
    // S/N", fill 112 % of a width: they are taken of the width that makes the six columns fit,
    // so that the letters are never scrolled out of sight.
    ColumnLayoutBegin(StringGrid1->viewport()->width() * 100 / 112);
    // For a viewport of 560 pixels the base is 500: the shares give 25, 175, 120 and 120, the rest
    // is 60, and using it twice fills 560. The rest must be asked for after the shares, since it
    // is what they leave over.
    StringGrid1->setColumnWidth(UserColNumber, ColumnLayoutShare(0.05));
    StringGrid1->setColumnWidth(UserColFullName, ColumnLayoutShare(0.35));
    StringGrid1->setColumnWidth(UserColUserName, ColumnLayoutShare(0.24));
    StringGrid1->setColumnWidth(UserColPassword, ColumnLayoutShare(0.24));
    const int rest = ColumnLayoutRest();
    StringGrid1->setColumnWidth(UserColActive, rest);
    StringGrid1->setColumnWidth(UserColAccess, rest);
    // In a font wider than the one the shares were made for, the name gives way to the headings.
    WidenColumnsToHeadings(StringGrid1, UserColFullName);
    // The layout calls name no grid, so the first grid's shares and rest must all be taken before
    // a new width is begun for StateGrid.
    ColumnLayoutBegin(StateGrid->viewport()->width());
    StateGrid->setColumnWidth(0, ColumnLayoutShare(0.7));
    StateGrid->setColumnWidth(1, ColumnLayoutRest());
}

// Falls back to grid row 1, the first user, because row 0 holds the headings.
int TFormDatiPassword::currentUserRow() const {
    const QModelIndex current = StringGrid1->currentIndex();
    return current.isValid() ? model_->gridRow(current) : 1;
}

// Writes through the model, unlike userCellEntered, where the cell is changed beneath the model
// and the change has to be announced separately.
void TFormDatiPassword::setUserCell(int gridRow, int column, const QString& text) {
    model_->setData(model_->indexOf(gridRow, column), text, Qt::EditRole);
}

void TFormDatiPassword::setStateRow(int module, const QString& state) {
    if (QTableWidgetItem* item = StateGrid->item(module - 1, 1)) item->setText(state);
}

// Works in two passes when the row differs: the first only moves the current index, and the signal
// it causes calls back with the same row, now current, to fill the access side. The column is
// kept, or the full name is taken when no cell is current. Rows outside 1..kUserSlots, the heading
// row among them, are ignored.
void TFormDatiPassword::selectUser(int gridRow) {
    if (gridRow < 1 || gridRow > kUserSlots) return;
    const QModelIndex target =
        model_->indexOf(gridRow, StringGrid1->currentIndex().isValid() ? StringGrid1->currentIndex().column()
                                                                       : UserColFullName);
    if (StringGrid1->currentIndex().row() != target.row()) {
        // The row change comes back here through the selection.
        StringGrid1->setCurrentIndex(target);
        return;
    }
    for (int m = 1; m <= kAccessModules; ++m) setStateRow(m, QString());
    UserNameLabel->setText(form_.users.cell(gridRow, UserColUserName));
    const QStringList states = AccessStatesOf(form_.users.cell(gridRow, UserColAccess));
    // AccessStatesOf has to return at least kAccessModules entries, as at() does not accept an
    // index past the end.
    for (int m = 1; m <= kAccessModules; ++m) setStateRow(m, states.at(m - 1));
    // Setting a current cell that is already in row 0 would signal no row change, and the radio
    // buttons would keep the previous user's state. In that case selectState is called directly;
    // otherwise the signal calls it.
    if (StateGrid->currentRow() == 0)
        selectState(1);
    else
        StateGrid->setCurrentCell(0, 0);
}

// Rewrites the cell from its first letter and shows the matching button. The user's letters are
// not rebuilt, so merely browsing users and modules leaves the access column as it was.
void TFormDatiPassword::selectState(int module) {
    QTableWidgetItem* item = StateGrid->item(module - 1, 1);
    if (!item) return;
    item->setText(AccessStateText(item->text().left(1)));
    // The choice is used as an index unchecked, so it must be one of those the buttons were built
    // for.
    StateButtons[std::size_t(AccessStateChoiceOf(item->text()))]->setChecked(true);
}

// Joins the states of all modules, in module order, into the current user's access cell. StateGrid
// must therefore already show that user; otherwise one user's rights would be written to another.
void TFormDatiPassword::rebuildAccessLetters() {
    QStringList states;
    for (int m = 1; m <= kAccessModules; ++m) states << StateGrid->item(m - 1, 1)->text();
    setUserCell(currentUserRow(), UserColAccess, AccessLettersFromStates(states));
}

void TFormDatiPassword::chooseState(int choice) {
    const int row = StateGrid->currentRow();
    // Without a current module there is nothing to set, and the letters stay untouched.
    if (row < 0) return;
    setStateRow(row + 1, AccessStateOfChoice(choice));
    // After a click the button is already checked; this matters only when the choice arrives some
    // other way.
    if (StateButtons[std::size_t(choice)] && !StateButtons[std::size_t(choice)]->isChecked())
        StateButtons[std::size_t(choice)]->setChecked(true);
    rebuildAccessLetters();
}

// Gives every module the same state, so the radio button is right whichever module is current. The
// caption is read after the press, so that it follows the new position of the toggle.
void TFormDatiPassword::pressToggle() {
    const QString state = PressAccessToggle();
    for (int m = 1; m <= kAccessModules; ++m) setStateRow(m, state);
    StateButtons[std::size_t(AccessStateChoiceOf(state))]->setChecked(true);
    ToggleButton->setText(AccessToggleCaption());
    rebuildAccessLetters();
}

void TFormDatiPassword::userCellEntered(int gridRow, int column) {
    // UserGridCellEntered gets the grid itself and may alter the text without the model knowing.
    // Comparing with the earlier text shows whether the view has to be told to repaint the cell.
    const QString before = form_.users.cell(gridRow, column);
    UserGridCellEntered(form_.users, gridRow, column);
    if (form_.users.cell(gridRow, column) != before) {
        const QModelIndex index = model_->indexOf(gridRow, column);
        emit model_->dataChanged(index, index);
    }
    // The label belongs to the selected user, so a name entered in another row must not replace
    // it.
    if (gridRow == currentUserRow() && column == UserColUserName)
        UserNameLabel->setText(form_.users.cell(gridRow, UserColUserName));
}

// The password fields are copied even when the box is unticked; changeAdminPassword records
// whether a change was asked for.
void TFormDatiPassword::takeVariousPage() {
    form_.changeAdminPassword = ChangePasswordBox->isChecked();
    form_.oldPassword = OldPasswordEdit->text();
    form_.newPassword = NewPasswordEdit->text();
    form_.newPasswordAgain = NewPasswordAgainEdit->text();
    form_.controlOn = ControlledStartButton->isChecked();
}

// The tab has already changed when this runs, so a problem is reported but the user is not held on
// the page. form_ is refreshed first, because the check reads the passwords from there.
void TFormDatiPassword::leaveVariousPage() {
    takeVariousPage();
    const QString problem = AdminPasswordProblem(form_);
    if (!problem.isEmpty()) ErrorBox(problem);
}

// Text in an open editor is not in the model yet. It is committed first and the editor closed
// afterwards; closing alone would lose what was typed. With no editor open, indexWidget gives null
// and nothing happens.
void TFormDatiPassword::commitEditor() {
    const QModelIndex current = StringGrid1->currentIndex();
    if (QWidget* editor = StringGrid1->indexWidget(current)) {
        emit StringGrid1->itemDelegate()->commitData(editor);
        emit StringGrid1->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// The open cell and the second page must both reach form_ before it is stored. If storing fails,
// the window stays open with the entries still in it.
void TFormDatiPassword::confirm() {
    commitEditor();
    takeVariousPage();
    if (StoreAccessControlForm(form_)) accept();
}

bool TFormDatiPassword::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Enter || key == Qt::Key_Return;
        if (enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // An editor's own Enter is the delegate's; this is Enter or Tab on a cell at rest.
            const QModelIndex current = StringGrid1->currentIndex();
            if (current.isValid() && !StringGrid1->indexWidget(current))
                userCellEntered(model_->gridRow(current), current.column());
            // Enter stops here, while Tab and Backtab are passed on so that they can still move
            // between cells.
            if (enter) return true;
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

// The user file is loaded before the window is constructed, because the constructor takes its form
// from the current data. False means either that the gate refused or that the window was
// cancelled; the caller cannot tell which.
bool ShowAccessControl(QWidget* parent) {
    LoadUserFile();
    if (!AdminGate()) return false;
    TFormDatiPassword form(parent);
    return form.exec() == QDialog::Accepted;
}

}  // namespace quib
