/*
 * Builds the two dialogs that choose an accounting document and the SAL it is printed for. In
 * both, a user's change goes into a state object and the controls are then filled from that state:
 * TForm48 owns its state and fills through refresh(), TForm31 works on one lent by its caller and
 * fills through push(). While they fill, pushing_ is set so that handlers which also hear changes
 * made by code do not write back. InstallAccountingChooserWindows registers a callback for each
 * window; TForm48 reaches the SAL choice through ChooseSalToPrint, which answers with a number, 0
 * meaning no choice.
 */
#include "printing/ui/stamp_sheets_window.h"
#include "prints/ui/accounting_print_chooser.h"

#include "core/lookups.h"
#include "core/ui/banded_grid_model.h"
#include "core/ui/grid_widgets.h"
#include "estimating/book_rows.h"
#include "printing/ui/chooser_widgets.h"
#include "prints/print_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

namespace {

// The four boxes of " Stampe definitive effettuate: ": they only mirror the table, so a click
// puts them back (the owner's refresh).
QGroupBox* PrintedFlagsGroup(QWidget* owner, const QStringList& captions, std::array<QCheckBox*, 4>& boxes,
                             const std::function<void()>& restore) {
    auto* group = new QGroupBox(QStringLiteral(" Stampe definitive effettuate: "), owner);
    group->setObjectName(QStringLiteral("PrintedGroup"));
    auto* layout = new QVBoxLayout(group);
    // captions must hold four texts, in the order of PrintedFlags, since ShowPrintedFlags matches
    // box and flag by index.
    for (int i = 0; i < 4; ++i) {
        boxes[std::size_t(i)] = new QCheckBox(captions[i], group);
        layout->addWidget(boxes[std::size_t(i)]);
        // clicked comes from the user and not from setChecked(), so restore can set the boxes
        // without calling itself again. The lambda keeps its own copy of restore, because the
        // reference passed in may be gone by the time a box is clicked.
        QObject::connect(boxes[std::size_t(i)], &QCheckBox::clicked, owner, [restore] { restore(); });
    }
    return group;
}

void ShowPrintedFlags(std::array<QCheckBox*, 4>& boxes, const PrintedFlags& flags) {
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(flags[i]);
}

}  // namespace

// --- TForm48 ------------------------------------------------------------------------------------

TForm48::TForm48(QWidget* parent) : QuibDialog(QStringLiteral("Form48"), parent) {
    SetCaption(this, AccountingChooserCaption());
    setHelpPage(QString::fromLatin1(AccountingChooserHelpPage));
    setPlacement(Placement::StoredOnly);
    // Opened before the controls are filled: the refresh() that ends the constructor reads it, and
    // done() hands it to CloseAccountingChooser.
    state_ = OpenAccountingChooserState();
    auto* top = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;

    // The button ids in Items are the values of state_.Item: idClicked stores one, and refresh()
    // finds the button by it.
    RadioGroup1 = PrintItemsGroup(this, AccountingPrintItems(), 5, Items);
    middle->addWidget(RadioGroup1, 2);

    auto* side = new QVBoxLayout;
    SalPanel = new QGroupBox(this);
    SalPanel->setObjectName(QStringLiteral("SalPanel"));
    auto* sal = new QGridLayout(SalPanel);
    SalEdit = new QSpinBox(SalPanel);
    // The spin box holds values to this range. A state_.Sal of 60 would be shown as 50 while the
    // state kept 60, because pushing_ stops the handler during refresh().
    SalEdit->setRange(1, 50);
    DefinitiveBox = new QCheckBox(QStringLiteral("Stampa definitiva"), SalPanel);
    FinalBox = new QCheckBox(SalPanel);
    AllItemsBox = new QCheckBox(QStringLiteral("Stampa tutte le voci"), SalPanel);
    SalDataButton = new QPushButton(QStringLiteral("Dati SAL"), SalPanel);
    // In a dialog a push button is auto-default unless told otherwise, and Enter in the SAL box
    // could then press this one.
    SalDataButton->setAutoDefault(false);
    sal->addWidget(new QLabel(QStringLiteral("SAL"), SalPanel), 0, 0);
    sal->addWidget(SalEdit, 0, 1);
    sal->addWidget(SalDataButton, 0, 2);
    sal->addWidget(DefinitiveBox, 1, 0, 1, 3);
    sal->addWidget(FinalBox, 2, 0, 1, 3);
    sal->addWidget(AllItemsBox, 3, 0, 1, 3);
    side->addWidget(SalPanel);
    PrintedGroup = PrintedFlagsGroup(this,
                                     {QStringLiteral("Libretto delle misure"), QStringLiteral("S.A.L"),
                                      QStringLiteral("Certificato di pagamento"), QStringLiteral("Registro di contabilità")},
                                     PrintedBoxes, [this] { refresh(); });
    side->addWidget(PrintedGroup);
    side->addStretch(1);
    middle->addLayout(side, 1);
    top->addLayout(middle);

    PeriodLabel1 = new QLabel(this);
    PeriodLabel1->setObjectName(QStringLiteral("PeriodLabel1"));
    PeriodLabel2 = new QLabel(this);
    PeriodLabel2->setObjectName(QStringLiteral("PeriodLabel2"));
    top->addWidget(PeriodLabel1);
    top->addWidget(PeriodLabel2);

    auto* row = new QHBoxLayout;
    SettingsButton = ChooserButton(this, row, QStringLiteral("&Dati st."), QStringLiteral("Per modificare i dati di stampa"));
    PreviewButton = ChooserButton(this, row, QStringLiteral("&Anteprima"), QStringLiteral("Visualizza l'anteprima di stampa"));
    PrintButton = ChooserButton(this, row, QStringLiteral("&Stampa"), QStringLiteral("Stampa direttamente l'elaborato"));
    HelpButton = ChooserButton(this, row, QStringLiteral("&Help"));
    CloseButton = ChooserButton(this, row, QStringLiteral("Chiudi"));
    top->addLayout(row);
    resize(620, 340);

    // The warning of a definitive print made already, after the window shows the new choice.
    connect(Items, &QButtonGroup::idClicked, this, [this](int id) {
        // idClicked is emitted for a user's click only, so no pushing_ test is needed here
        // although refresh() checks a button too.
        state_.Item = id;
        refresh();
        CheckChooserDefinitiveDone(state_);
    });
    connect(SalEdit, &QSpinBox::valueChanged, this, [this](int value) {
        // After chooseSal() moves the SAL from 3 to 5, setValue(5) in refresh() emits
        // valueChanged. Without this test it would start a second refresh() inside the first and
        // check for the warning once more.
        if (pushing_) return;
        state_.Sal = value;
        refresh();
        CheckChooserDefinitiveDone(state_);
    });
    connect(DefinitiveBox, &QCheckBox::toggled, this, [this](bool on) {
        if (pushing_) return;
        state_.Definitive = on;
        CheckChooserDefinitiveDone(state_);
    });
    connect(FinalBox, &QCheckBox::toggled, this, [this](bool on) {
        // toggled, unlike clicked, is emitted for setChecked() as well, so the state is written
        // only when refresh() is not the one changing the box.
        if (!pushing_) state_.Final = on;
    });
    connect(AllItemsBox, &QCheckBox::toggled, this, [this](bool on) {
        if (pushing_) return;
        state_.AllItems = on;
        refresh();
    });
    connect(SalDataButton, &QPushButton::clicked, this, &TForm48::chooseSal);
    // The three buttons share one path and differ only in the mode passed on to
    // DispatchAccountingPrint.
    connect(SettingsButton, &QPushButton::clicked, this, [this] { dispatch(PrintSettingsEdit); });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { dispatch(PrintSettingsPreview); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { dispatch(PrintSettingsPrint); });
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

// Fills the values from state_ and takes what is visible, the captions and the periods from the
// view computed out of it. pushing_ is a plain flag and not a counter: a refresh() nested in this
// one would clear it too early, which is why the handlers that setValue() and setChecked() can
// reach test it first.
void TForm48::refresh() {
    pushing_ = true;
    const AccountingChooserView view = AccountingChooserViewOf(state_);
    // An Item without a button of that id leaves the checked button as it is.
    if (QAbstractButton* b = Items->button(state_.Item)) b->setChecked(true);
    SalEdit->setValue(state_.Sal);
    DefinitiveBox->setChecked(state_.Definitive);
    FinalBox->setChecked(state_.Final);
    AllItemsBox->setChecked(state_.AllItems);
    SettingsButton->setVisible(view.SettingsShown);
    PreviewButton->setVisible(view.PreviewShown);
    // One flag drives both the SAL panel and the group of prints already made, so they appear and
    // disappear together.
    SalPanel->setVisible(view.SalPanelShown);
    PrintedGroup->setVisible(view.SalPanelShown);
    FinalBox->setVisible(view.FinalShown);
    FinalBox->setText(view.FinalCaption);
    FinalBox->setToolTip(view.FinalHint);
    AllItemsBox->setVisible(view.AllItemsShown);
    PeriodLabel1->setText(view.Period1);
    PeriodLabel2->setText(view.Period2);
    ShowPrintedFlags(PrintedBoxes, view.Printed);
    pushing_ = false;
}

void TForm48::dispatch(int mode) {
    DispatchAccountingPrint(state_, mode);
    // Filled again because the dispatch works on state_ itself, and the window stays open after
    // it.
    refresh();
}

void TForm48::chooseSal() {
    // The SAL is chosen for the document selected here.
    const int sal = ChooseSalToPrint(AccountingPrintKindBase + state_.Item);
    // A cancelled SAL window gives 0, and the SAL, definitive and final choices then stay as they
    // were.
    if (sal > 0) {
        state_.Sal = sal;
        // ChooseSalToPrint returns only the number. The other two choices are taken from the
        // shared DefinitivePrint and FinalSal, so they must be read before another run can change
        // them.
        state_.Definitive = DefinitivePrint;
        state_.Final = FinalSal;
        // "Dati SAL" has given the warning for its choice already.
        CheckChooserDefinitiveDone(state_, true);
    }
    // Runs after a cancel too, since "Dati ..." in the SAL window can be used before the window is
    // cancelled.
    refresh();
}

// QDialog leads accept(), reject() and Esc here, so the state is closed however the window ends.
// It is closed before the base class ends the dialog and lets exec() return.
void TForm48::done(int result) {
    CloseAccountingChooser(state_);
    QuibDialog::done(result);
}

// --- TForm31 ------------------------------------------------------------------------------------

TForm31::TForm31(SalChoiceState& state, QWidget* parent) : QuibDialog(QStringLiteral("Form31"), parent), state_(state) {
    setHelpPage(QString::fromLatin1(SalChoiceHelpPage));
    // Its own size until the user has sized it.
    setPlacement(Placement::StoredOnly);
    resize(600, 520);
    auto* top = new QVBoxLayout(this);

    Table = new QTableView(this);
    Table->setObjectName(QStringLiteral("Table"));
    // The model reads the table inside the caller's state through this pointer, so the state must
    // outlive the window.
    model_ = new BandedGridModel(&state_.Table, Table);
    model_->setEditable(false);
    model_->tintCurrentRow = false;
    model_->shade = true;
    model_->shadeDelta = -24;
    model_->shadeFromColumn = 2;
    model_->columnColours = {{SalChoiceTotalColumn, QColor(128, 0, 0)}, {SalChoiceCertificateColumn, QColor(255, 0, 0)}};
    model_->rightColumns = {SalChoiceTotalColumn, SalChoiceCertificateColumn};
    Table->setModel(model_);
    // One whole row at a time, to match state_.Row, the single row that push() selects.
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->setVisible(false);
    // No bar is needed, as layOutColumns() divides the width of the viewport among the columns.
    Table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetGridRowHeight(Table, 18);
    top->addWidget(Table, 1);

    PeriodLabel1 = new QLabel(this);
    PeriodLabel2 = new QLabel(this);
    top->addWidget(PeriodLabel1);
    top->addWidget(PeriodLabel2);

    auto* options = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    DefinitiveBox = new QCheckBox(QStringLiteral("Stampa definitiva"), this);
    FinalBox = new QCheckBox(QStringLiteral("Stampa finale"), this);
    auto* book = new QHBoxLayout;
    BookNumberLabel = new QLabel(QStringLiteral("Libretto N°"), this);
    BookNumberEdit = new QLineEdit(this);
    BookNumberEdit->setMaximumWidth(60);
    book->addWidget(BookNumberLabel);
    book->addWidget(BookNumberEdit);
    book->addStretch(1);
    boxes->addWidget(DefinitiveBox);
    boxes->addWidget(FinalBox);
    boxes->addLayout(book);
    options->addLayout(boxes, 1);
    PrintedGroup = PrintedFlagsGroup(this,
                                     {QStringLiteral("Libretto delle mis."), QStringLiteral("S.A.L"),
                                      QStringLiteral("Certificato di pag."), QStringLiteral("Registro di cont.")},
                                     PrintedBoxes, [this] { push(); });
    options->addWidget(PrintedGroup);
    top->addLayout(options);

    auto* row = new QHBoxLayout;
    PrintButton = ChooserButton(this, row, QStringLiteral("Stampa"), QStringLiteral("Stampa Tabella"));
    DataButton = ChooserButton(this, row, QStringLiteral("Dati ..."));
    row->addStretch(1);
    OkButton = ChooserButton(this, row, QStringLiteral("OK"));
    CancelButton = ChooserButton(this, row, QStringLiteral("Annulla"));
    HelpButton = ChooserButton(this, row, QStringLiteral("Help"));
    top->addLayout(row);

    // Driven by the click and not by a change of selection: push() sets the current row itself and
    // would otherwise come back here.
    connect(Table, &QTableView::clicked, this, [this](const QModelIndex& index) { selectRow(model_->gridRow(index)); });
    // The first click of a double click has already gone through selectRow(), so confirm() works
    // on the state of that row.
    connect(Table, &QTableView::doubleClicked, this, [this] { confirm(); });
    // clicked keeps the warning for the user's own choice; push() setting the box from code does
    // not raise it.
    connect(DefinitiveBox, &QCheckBox::clicked, this, [this](bool on) {
        state_.Definitive = on;
        CheckDefinitiveDone(state_);
    });
    connect(FinalBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!pushing_) state_.Final = on;
    });
    // textEdited is emitted for typing and not for setText(), so push() can fill the field without
    // a pushing_ test.
    connect(BookNumberEdit, &QLineEdit::textEdited, this, [this](const QString& text) { state_.BookNumber = text; });
    connect(DataButton, &QPushButton::clicked, this, [this] {
        SalChoiceEditData(state_);
        // The edit works on the state, so the whole window is filled again from it.
        push();
    });
    connect(OkButton, &QPushButton::clicked, this, &TForm31::confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintSalChoiceTable(state_); });
    push();
}

// Shows state_ in the controls and selects its row again. Anything that changes the state from
// outside a control has to be followed by this call.
void TForm31::push() {
    pushing_ = true;
    SetCaption(this, state_.Caption);
    // Refreshed before indexOf() is asked for the row, so that the index belongs to the table as
    // it is now.
    model_->refresh();
    DefinitiveBox->setVisible(state_.DefinitiveShown);
    DefinitiveBox->setChecked(state_.Definitive);
    FinalBox->setVisible(state_.FinalShown);
    FinalBox->setChecked(state_.Final);
    BookNumberLabel->setVisible(state_.BookNumberShown);
    BookNumberEdit->setVisible(state_.BookNumberShown);
    BookNumberEdit->setText(state_.BookNumber);
    PeriodLabel1->setText(state_.Period1);
    PeriodLabel2->setText(state_.Period2);
    ShowPrintedFlags(PrintedBoxes, state_.Printed);
    // Column 0 stands for the row; the Rows flag below extends the selection across it.
    const QModelIndex current = model_->indexOf(state_.Row, 0);
    Table->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    pushing_ = false;
}

void TForm31::selectRow(int row) {
    // The state decides which row ends up selected: push() goes by state_.Row and not by the row
    // clicked.
    SalChoiceRowSelected(state_, row);
    push();
}

void TForm31::confirm() {
    const int chosen = ConfirmSalChoice(state_);
    // A result of 0 or less keeps the window open and chosen_ unchanged. On success chosen_ is set
    // before accept(), because the caller reads it once exec() has returned.
    if (chosen <= 0) return;
    chosen_ = chosen;
    accept();
}

// ColumnLayoutBegin must come first, as the shares are fractions of the width it is given. With a
// viewport 600 wide they are about 48, 126, 126 and 150, which leaves about 150 for the last
// column.
void TForm31::layOutColumns() {
    // 8%, 21%, 21%, 25% of the width and the rest.
    ColumnLayoutBegin(Table->viewport()->width());
    Table->setColumnWidth(SalChoiceNumberColumn, ColumnLayoutShare(0.08));
    Table->setColumnWidth(SalChoiceDateColumn, ColumnLayoutShare(0.21));
    Table->setColumnWidth(SalChoiceCertDateColumn, ColumnLayoutShare(0.21));
    Table->setColumnWidth(SalChoiceTotalColumn, ColumnLayoutShare(0.25));
    // Comes last, so that what rounding takes from or adds to the shares ends up in this column.
    Table->setColumnWidth(SalChoiceCertificateColumn, ColumnLayoutRest());
}

void TForm31::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    layOutColumns();
}

// A resize before the first show can find a viewport that the layout has not sized yet, so the
// columns are laid out again here.
void TForm31::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    layOutColumns();
}

// Call this before either window is asked for. The callbacks keep the parent pointer, so the
// parent must still exist whenever they run.
void InstallAccountingChooserWindows(QWidget* parent) {
    InstallStampSheetsWindow(parent);
    SetAccountingChooserWindow([parent] {
        // A new window for each call pairs the state opened by the constructor with the one closed
        // in done().
        TForm48 chooser(parent);
        chooser.exec();
    });
    SetSalChoiceWindow([parent](SalChoiceState& state) {
        // The window changes the caller's state directly, so a cancel does not undo what was
        // clicked; the 0 returned is what tells the caller that nothing was chosen.
        TForm31 window(state, parent);
        return window.exec() == QDialog::Accepted ? window.chosen() : 0;
    });
}

}  // namespace quib
