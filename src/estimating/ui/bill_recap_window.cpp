/*
 * Puts a RecapWindowState on screen as a modal dialog with five text fields, two editable grids
 * and a total, leaving the arithmetic to the recap functions it calls. Handlers that work on the
 * recap go through run, which copies the widgets into the state, calls one rule and copies the
 * state back, so a rule deals with the state and not with widgets. The grids differ: their models
 * sit directly on the state's Sums and Fees, and only the computing that follows an entry goes
 * through run. The state is borrowed by reference and has to outlive the window.
 * InstallBillRecapWindow must have run before the recap hook can open it.
 */
#include "estimating/ui/bill_recap_window.h"

#include "core/dialogs.h"
#include "core/ui/calculator_window.h"
#include "core/ui/grid_cell_delegate.h"

#include "core/ui/gradient_bar.h"

#include "core/colours.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "estimating/hooks.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

// The recap grids: the description in navy, the amount in red, the percentage in black;
// odd rows white, even rows in the scheme's band colour; numbers on the right.
class RecapGridModel : public TextGridModel {
public:
    // The grid belongs to the recap state and not to the model, so it has to live longer than the
    // view that is given as parent.
    RecapGridModel(TextGrid* grid, QObject* parent) : TextGridModel(grid, parent) {
        setEditable(true);
        setStripedRows(true);
        setNumericColumn(RecapPercColumn, true);
        setNumericColumn(RecapAmountColumn, true);
    }

    // Answers only the text colour itself. Everything else, the stripes and the right alignment
    // included, comes from the base class through the flags set in the constructor. The percentage
    // column takes the default branch.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::ForegroundRole) return TextGridModel::data(index, role);
        switch (index.column()) {
        case RecapDescColumn: return QColor(0, 0, 128);
        case RecapAmountColumn: return QColor(255, 0, 0);
        default: return QColor(Qt::black);
        }
    }

    // Every cell again, without a reset: an editor open on the next cell stays open.
    void refresh() {
        // An empty grid has no last cell: rowCount() - 1 would be -1 and the signal would carry an
        // invalid index. dataChanged tells a view nothing about added or removed rows, so this
        // serves only while the number of rows stays the same.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
};

namespace {

// In pixels. buildGrid uses it both for the rows and for the minimum height of the view, so the
// two stay in step.
constexpr int kRowHeight = 18;

QPushButton* MakeButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // Enter belongs to the fields and grids: no button takes it.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLineEdit* MakeAmountEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(120);
    return edit;
}

}  // namespace

// --- TForm22 ---------------------------------------------------------------------------------

TForm22::TForm22(RecapWindowState& recap, QWidget* parent)
    : QuibDialog(QStringLiteral("Form22"), parent), recap_(recap) {
    setPlacement(Placement::StoredOnly);
    setFixedCellsTable2(true);
    setHelpPage(QString::fromLatin1(RecapHelpPage));
    resize(720, 660);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFields());
    // buildGrid also hands back the model through its second argument; push needs both models, so
    // both grids are built before it is called.
    SumsView = buildGrid(RecapGrid::Sums, sumsModel_);
    FeesView = buildGrid(RecapGrid::Fees, feesModel_);
    // The grids share the height in the ratio 15 to 6: 420 pixels would give 300 and 120, as long
    // as the minimum heights allow it.
    layout->addWidget(SumsView, 15);
    layout->addWidget(FeesView, 6);
    TotalLabel = new QLabel(this);
    TotalLabel->setObjectName(QStringLiteral("TotalLabel"));
    TotalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = TotalLabel->font();
    bold.setBold(true);
    TotalLabel->setFont(bold);
    layout->addWidget(TotalLabel);
    layout->addWidget(buildButtonPanel());
    // Needs the fields, TotalLabel and both models to exist already. It shows the state as the
    // caller filled it and runs no rule, because setText and setChecked do not emit the signals
    // connected in buildFields.
    push();
    WorksEdit->setFocus();
}

TForm22::~TForm22() {
    // The dying children must not reach a half-destroyed window.
    for (QObject* watched : {static_cast<QObject*>(SumsView), static_cast<QObject*>(FeesView)})
        watched->removeEventFilter(this);
}

QWidget* TForm22::buildFields() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    auto label = [box](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, box);
        l->setBuddy(buddy);
        return l;
    };
    WorksEdit = MakeAmountEdit(box);
    PercentEdit = new QLineEdit(box);
    PercentEdit->setAlignment(Qt::AlignRight);
    PercentEdit->setMaximumWidth(80);
    IncreaseButton = new QRadioButton(QStringLiteral("Aumento"), box);
    DiscountButton = new QRadioButton(QStringLiteral("Ribasso"), box);
    // The group makes the pair exclusive, so push checks one button and the other clears itself.
    variation_ = new QButtonGroup(this);
    variation_->addButton(IncreaseButton);
    variation_->addButton(DiscountButton);
    SafetyEdit = MakeAmountEdit(box);
    LabourEdit = MakeAmountEdit(box);
    NetEdit = MakeAmountEdit(box);
    SafetyLabel = label(QStringLiteral("Sicurezza"), SafetyEdit);
    LabourLabel = label(QStringLiteral("Manodopera"), LabourEdit);
    AutoRecalcBox = new QCheckBox(QStringLiteral("Ricalcolo automatico"), box);
    CalculateButton = MakeButton(QStringLiteral("Calcola"), box);

    grid->addWidget(label(QStringLiteral("Importo computo"), WorksEdit), 0, 0);
    grid->addWidget(WorksEdit, 0, 1);
    auto* variation = new QHBoxLayout;
    variation->addWidget(label(QStringLiteral("% "), PercentEdit));
    variation->addWidget(PercentEdit);
    variation->addWidget(IncreaseButton);
    variation->addWidget(DiscountButton);
    variation->addStretch();
    grid->addLayout(variation, 0, 2, 1, 2);
    grid->addWidget(SafetyLabel, 1, 0);
    grid->addWidget(SafetyEdit, 1, 1);
    grid->addWidget(LabourLabel, 1, 2);
    grid->addWidget(LabourEdit, 1, 3);
    grid->addWidget(label(QStringLiteral("Netto"), NetEdit), 2, 0);
    grid->addWidget(NetEdit, 2, 1);
    auto* recalc = new QHBoxLayout;
    recalc->addWidget(AutoRecalcBox);
    recalc->addWidget(CalculateButton);
    recalc->addStretch();
    grid->addLayout(recalc, 2, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    const std::pair<QLineEdit*, RecapField> fields[] = {{WorksEdit, RecapField::Works},
                                                        {PercentEdit, RecapField::Percent},
                                                        {SafetyEdit, RecapField::Safety},
                                                        {LabourEdit, RecapField::Labour},
                                                        {NetEdit, RecapField::Net}};
    // editingFinished comes with Enter or when the focus leaves the field, not at each keystroke,
    // so a rule sees a finished text. The init capture copies the field out of the structured
    // binding, which a C++17 lambda cannot capture directly.
    for (const auto& [edit, field] : fields)
        connect(edit, &QLineEdit::editingFinished, this, [this, field = field] { fieldLeft(field); });
    // clicked comes from the user and not from setChecked, so push can set these buttons without
    // starting the rule. By the time the rule runs, pull has already stored the new choice in
    // Increase.
    connect(IncreaseButton, &QRadioButton::clicked, this,
            [this] { run([this] { RecapVariationClicked(recap_, true); }); });
    connect(DiscountButton, &QRadioButton::clicked, this,
            [this] { run([this] { RecapVariationClicked(recap_, false); }); });
    // The empty rule is enough: pull stores the tick in AutoRecalc, and push then hides or shows
    // the "Calcola" button. Ticking the box does not compute anything by itself.
    connect(AutoRecalcBox, &QCheckBox::clicked, this, [this] { run([] {}); });
    connect(CalculateButton, &QPushButton::clicked, this,
            [this] { run([this] { RecapCalculate(recap_); }); });
    return box;
}

// Builds one of the two grids on the matching part of the state. The model is returned through the
// reference and is owned by the view.
QTableView* TForm22::buildGrid(RecapGrid which, RecapGridModel*& model) {
    TextGrid* grid = which == RecapGrid::Sums ? &recap_.Sums : &recap_.Fees;
    auto* view = new QTableView(this);
    view->setObjectName(which == RecapGrid::Sums ? QStringLiteral("SumsView") : QStringLiteral("FeesView"));
    model = new RecapGridModel(grid, view);
    view->setModel(model);
    // The lambda copies the model pointer, so it has to be created after the assignment above.
    // gridRow turns a view row into a row of the grid, where row 0 is the header: the first
    // visible row is grid row 1.
    auto* delegate = new GridCellDelegate(view, [this, which, model](const QModelIndex& index) {
        gridEnter(which, model->gridRow(index), index.column());
    });
    // A percentage or amount left by a click computes as after Enter: the total never shows
    // a line that does not follow its base.
    delegate->setEnterOnAnyCommit(true);
    view->setItemDelegate(delegate);
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setStretchLastSection(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetGridRowHeight(view, kRowHeight);
    // Leaves out the header row. The minimum height has room for at most eight rows: a grid of 12
    // rows has 11 below the header, is cut to 8 and asks for 144 pixels plus header and margin,
    // while one of 5 rows asks for 4 * 18 = 72.
    const int rows = grid->rowCount() - 1;
    view->setMinimumHeight(std::min(rows, 8) * kRowHeight + view->horizontalHeader()->sizeHint().height() +
                           4);
    view->installEventFilter(this);
    return view;
}

QWidget* TForm22::buildButtonPanel() {
    buttonPanel_ = new QWidget(this);
    buttonPanel_->setObjectName(QStringLiteral("ButtonPanel"));
    buttonPanel_->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(buttonPanel_);
    frame->setContentsMargins(2, 2, 2, 2);
    auto* bar = new GradientBar(buttonPanel_);
    frame->addWidget(bar);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(6, 6, 6, 6);

    CopyButton = MakeButton(QStringLiteral("Copia da ..."), bar);
    WorksDataButton = MakeButton(QStringLiteral("Dati lavoro"), bar);
    CalculatorButton = MakeButton(QStringLiteral("Calcolatrice"), bar);
    CalculatorButton->setToolTip(QStringLiteral("Calcolatrice"));
    OkButton = MakeButton(QStringLiteral("OK"), bar);
    CloseButton = MakeButton(QStringLiteral("&Chiudi"), bar);
    // The button is made by the base class. Its width limits are lifted so that the layout can
    // size it like its neighbours, and adding it to the bar's layout moves it into the bar.
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("&Help"));
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    for (QPushButton* b : {CopyButton, WorksDataButton, CalculatorButton}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {OkButton, CloseButton, HelpButton}) buttons->addWidget(b);

    connect(CopyButton, &QPushButton::clicked, this, [this] { run([this] { CopyRecapFromBill(recap_); }); });
    // The works data and the calculator receive nothing of recap_, so neither is wrapped in a pull
    // and a push.
    connect(WorksDataButton, &QPushButton::clicked, this, [] { ShowBillWorksData(); });
    connect(CalculatorButton, &QPushButton::clicked, this,
            [this] { ShowCalculator(QString(), CalculatorPlain, this); });
    connect(OkButton, &QPushButton::clicked, this, &TForm22::confirm);
    // Closing this way does not undo what earlier handlers put into recap_; the caller learns of
    // it only from the false that RunRecapWindow returns.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    return buttonPanel_;
}

template <typename Fn>
void TForm22::run(Fn&& rule) {
    // A nested call is dropped, not queued. The rule has to return normally, since busy_ is
    // cleared only after push.
    if (busy_) return;
    busy_ = true;
    pull();
    rule();
    push();
    busy_ = false;
}

// Copies the texts as typed, without parsing them. The grids are absent because their models
// already work on the state's own grids.
void TForm22::pull() {
    recap_.WorksText = WorksEdit->text();
    recap_.PercentText = PercentEdit->text();
    recap_.SafetyText = SafetyEdit->text();
    recap_.LabourText = LabourEdit->text();
    recap_.NetText = NetEdit->text();
    // Read from the discount button, so with neither button checked the variation counts as an
    // increase.
    recap_.Increase = !DiscountButton->isChecked();
    recap_.AutoRecalc = AutoRecalcBox->isChecked();
}

void TForm22::push() {
    // Stays set while the widgets are being written and is cleared as the last step, so push must
    // not return in between.
    recap_.Filling = true;
    SetCaption(this, recap_.Caption);
    const std::pair<QLineEdit*, const QString*> texts[] = {{WorksEdit, &recap_.WorksText},
                                                           {PercentEdit, &recap_.PercentText},
                                                           {SafetyEdit, &recap_.SafetyText},
                                                           {LabourEdit, &recap_.LabourText},
                                                           {NetEdit, &recap_.NetText}};
    // Rewrites a field only when its text differs: setText would otherwise move the cursor to the
    // end and drop the selection in a field the user is working in.
    for (const auto& [edit, text] : texts)
        if (edit->text() != *text) edit->setText(*text);
    (recap_.Increase ? IncreaseButton : DiscountButton)->setChecked(true);
    SafetyLabel->setText(recap_.SafetyCaption);
    LabourLabel->setText(recap_.LabourCaption);
    TotalLabel->setText(recap_.TotalText);
    AutoRecalcBox->setChecked(recap_.AutoRecalc);
    CalculateButton->setVisible(!recap_.AutoRecalc);
    sumsModel_->refresh();
    feesModel_->refresh();
    recap_.Filling = false;
}

void TForm22::fieldLeft(RecapField field) {
    run([this, field] { RecapFieldLeft(recap_, field); });
}

void TForm22::gridEnter(RecapGrid which, int gridRow, int column) {
    run([this, which, gridRow, column] { RecapGridEnter(recap_, which, gridRow, column); });
}

void TForm22::confirm() {
    if (busy_) return;
    bool stored = false;
    // run pushes the state back even when storing fails, so the window shows whatever the rule
    // left there. It stays open in that case; accept comes after run has finished.
    run([this, &stored] { stored = StoreRecapWindow(recap_); });
    if (stored) accept();
}

bool TForm22::eventFilter(QObject* watched, QEvent* event) {
    // Enter or Tab on a grid cell that is not being edited acts on that cell as well, and so
    // does Delete, which empties it first. An editor's Enter comes here too (the line edit
    // passes it on) before its text is committed: the delegate handles that one.
    if (event->type() == QEvent::KeyPress && (watched == SumsView || watched == FeesView)) {
        auto* view = static_cast<QTableView*>(watched);
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // A true result means the key has been used up here, so neither the view nor the base
        // class sees it.
        if (static_cast<GridCellDelegate*>(view->itemDelegate())->clearCurrentCell(view, keyEvent)) return true;
        const int key = keyEvent->key();
        const bool enter =
            key == Qt::Key_Enter || key == Qt::Key_Return || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        const QModelIndex current = view->currentIndex();
        if (enter && current.isValid()) {
            // indexWidget also returns an open editor. Its text is not in the grid yet, so acting
            // now would compute on the old value; the delegate calls gridEnter after the commit.
            // The + 1 skips the grid's header row.
            if (!view->indexWidget(current))
                gridEnter(view == SumsView ? RecapGrid::Sums : RecapGrid::Fees, current.row() + 1,
                          current.column());
            // Enter stops here, while Tab and Backtab are passed on so that the view can still
            // move to the neighbouring cell.
            if (key == Qt::Key_Enter || key == Qt::Key_Return) return true;  // never a button's
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

void TForm22::LayoutRecapGrids() {
    for (QTableView* view : {SumsView, FeesView}) {
        // Before the first layout the viewport may have no width yet; the view's own width stands
        // in for it.
        const int width = view->viewport()->width() > 0 ? view->viewport()->width() : view->width();
        // Sets the width that the following share calls refer to, so one view has to be finished
        // before the next one begins. At 700 pixels the shares ask for 56 and 126; the description
        // comes last because it takes what they leave. The columns must fit, as the horizontal
        // scroll bar is off.
        ColumnLayoutBegin(width);
        view->setColumnWidth(RecapPercColumn, ColumnLayoutShare(0.08));
        view->setColumnWidth(RecapAmountColumn, ColumnLayoutShare(0.18));
        view->setColumnWidth(RecapDescColumn, ColumnLayoutRest());
    }
}

void TForm22::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    LayoutRecapGrids();
}

void TForm22::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    // Repeated on showing, after the base class has done its part, so the widths follow the size
    // the window really opens with.
    LayoutRecapGrids();
}


// --- Installation ----------------------------------------------------------------------------

bool RunRecapWindow(RecapWindowState& recap, QWidget* parent) {
    TForm22 window(recap, parent);
    window.exec();
    // Both conditions must hold: leaving with "Chiudi" gives false even if the state's Result is
    // set, and "OK" gives false if it is not.
    return window.result() == QDialog::Accepted && recap.Result;
}

// The active window is looked up at each opening, not at installation, so the dialog is modal over
// the window the user is in at that moment.
void InstallBillRecapWindow() {
    SetBillRecapWindow(
        [](RecapWindowState& recap) { return RunRecapWindow(recap, QApplication::activeWindow()); });
}

}  // namespace quib
