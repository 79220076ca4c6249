/*
 * Lets the user edit, sort, chart and print a five-column summary of amounts held in a
 * CategorySummaryState. The handlers that call a summary rule go through TForm23::run, which pulls
 * the controls into the state, calls the rule and pushes the state back; the state also carries
 * the flags that show or hide controls. SummaryGridModel sits directly on the state's grid, so
 * cell texts are not part of pull. The label length, printing and closing bypass run. The state is
 * borrowed and must outlive the window, which returns no result: what was done simply remains in
 * the state.
 */
#include "estimating/ui/category_summary_window.h"

#include "core/colours.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/grid_cell_delegate.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "printing/grid_print_service.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace quib {

namespace {

// In pixels, for the rows of the summary grid.
constexpr int kSummaryRowHeight = 18;

}  // namespace

// The summary grid: only "  %" and "Importo" are edited; descriptions in navy, shares in
// maroon, amounts in red; even rows in the band colour of the level; numbers on the right.
class SummaryGridModel : public TextGridModel {
public:
    // Keeps a reference to the whole state next to the grid, because the band colour depends on
    // the level that is current when a cell is painted.
    SummaryGridModel(TextGrid* grid, const CategorySummaryState& state, QObject* parent)
        : TextGridModel(grid, parent), state_(state) {
        setEditable(true);
        for (int column : {SummaryNumberColumn, SummaryShareColumn, SummaryAmountColumn})
            setNumericColumn(column, true);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
        case Qt::ForegroundRole:
            switch (index.column()) {
            case SummaryDescriptionColumn: return QColor(0, 0, 128);
            case SummaryShareColumn: return QColor(128, 0, 0);
            case SummaryAmountColumn: return QColor(255, 0, 0);
            default: return QColor(Qt::black);
            }
        // Grid rows count the header as row 0, so the first visible line is row 1 and white, the
        // second is row 2 and takes the band colour. The stripes are answered here and not by the
        // base class because the colour changes with the level.
        case Qt::BackgroundRole: return gridRow(index) % 2 == 1 ? QColor(Qt::white) : band();
        default: return TextGridModel::data(index, role);
        }
    }

    // setEditable(true) opens the grid as a whole; here the edit flag is taken away again outside
    // the share and amount columns. The other cells can still be selected, but typing or
    // double-clicking opens no editor there.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = TextGridModel::flags(index);
        if (index.column() != SummaryShareColumn && index.column() != SummaryAmountColumn)
            f &= ~Qt::ItemIsEditable;
        return f;
    }

    QColor band() const {
        // Reads Level and not LevelChoice: pull writes only LevelChoice, from the radio buttons,
        // and nothing in this window writes Level. Level 0 and values outside 1 and 2 share the
        // default colour.
        switch (state_.Level) {
        case 1: return Colours.HighlightRows3;
        case 2: return Colours.HighlightRows2;
        default: return Colours.HighlightRows1;
        }
    }

    // Every cell again; a reset only when the rows changed (an open editor stays open).
    void refresh() {
        // shownRows_ starts at -1, which no row count equals, so the first refresh always reloads.
        // After that, going from 12 to 30 rows reloads, while a new order of the same 30 only
        // repaints them. With no rows before and after, nothing is sent.
        if (rowCount() != shownRows_) {
            reload();
            shownRows_ = rowCount();
        } else if (rowCount() > 0) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            // The headings can change while the number of rows stays the same, and dataChanged
            // does not cover them.
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        }
    }

private:
    // A reference and not a copy, so that band sees a later change of Level.
    const CategorySummaryState& state_;
    int shownRows_ = -1;
};

namespace {

QPushButton* SummaryButton(const QString& caption, QWidget* parent, const QString& hint = QString()) {
    auto* b = new QPushButton(caption, parent);
    // Enter belongs to the grid: no button takes it.
    b->setAutoDefault(false);
    b->setDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

}  // namespace

// --- TForm23 -----------------------------------------------------------------------------------

TForm23::TForm23(CategorySummaryState& state, QWidget* parent)
    : QuibDialog(QStringLiteral("Form23"), parent), state_(state) {
    setPlacement(Placement::StoredOnly);
    resize(860, 640);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildControls());

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("SummaryGrid"));
    // The model is created before push, which refreshes it, and the view owns it. The delegate's
    // lambda below reads model_ when it is called, so it needs no copy of the pointer.
    model_ = new SummaryGridModel(&state_.Grid, state_, Grid);
    Grid->setModel(model_);
    Grid->setItemDelegate(new GridCellDelegate(Grid, [this](const QModelIndex& index) {
        gridEnter(model_->gridRow(index), index.column());
    }));
    Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->verticalHeader()->setVisible(false);
    Grid->horizontalHeader()->setStretchLastSection(false);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetGridRowHeight(Grid, kSummaryRowHeight);
    Grid->installEventFilter(this);
    layout->addWidget(Grid, 1);

    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    auto* totalCaption = new QLabel(QStringLiteral("Totale"), this);
    TotalLabel = new QLabel(this);
    TotalLabel->setObjectName(QStringLiteral("TotalLabel"));
    TotalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TotalLabel->setFrameShape(QFrame::StyledPanel);
    TotalLabel->setMinimumWidth(140);
    QFont bold = TotalLabel->font();
    bold.setBold(true);
    TotalLabel->setFont(bold);
    totalRow->addWidget(totalCaption);
    totalRow->addWidget(TotalLabel);
    layout->addLayout(totalRow);
    layout->addWidget(buildButtonPanel());
    push();
    // Set after push, because the first refresh resets the model and a reset drops the current
    // cell. Starting on the first amount with the focus in the grid lets the user type at once.
    Grid->setCurrentIndex(model_->index(0, SummaryAmountColumn));
    Grid->setFocus();
}

// The grid is still alive here: children are deleted later, by the base class destructor. Without
// this, events of the dying grid would reach eventFilter of a window that is already partly
// destroyed.
TForm23::~TForm23() { Grid->removeEventFilter(this); }

QWidget* TForm23::buildControls() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);

    LevelBox = new QGroupBox(QStringLiteral(" Riepilogo "), box);
    auto* levelLayout = new QVBoxLayout(LevelBox);
    WorkBodyLevel = new QRadioButton(QStringLiteral("Corpi d'opera"), LevelBox);
    CategoryLevel = new QRadioButton(QStringLiteral("Categorie"), LevelBox);
    SubCategoryLevel = new QRadioButton(QStringLiteral("Sub-categorie"), LevelBox);
    levels_ = new QButtonGroup(this);
    int id = 0;
    for (QRadioButton* b : {WorkBodyLevel, CategoryLevel, SubCategoryLevel}) {
        // The ids follow the order of the list: 0 for "Corpi d'opera", 1 for "Categorie", 2 for
        // "Sub-categorie". They are stored as they are in LevelChoice, and push looks the button
        // up by the same number, so reordering the list would change their meaning.
        levels_->addButton(b, id++);
        levelLayout->addWidget(b);
    }
    row->addWidget(LevelBox);

    OrderBox = new QGroupBox(QStringLiteral(" Ordinamento "), box);
    auto* orderLayout = new QGridLayout(OrderBox);
    OrderNone = new QRadioButton(QStringLiteral("nessuno"), OrderBox);
    OrderCode = new QRadioButton(QStringLiteral("codice"), OrderBox);
    OrderDescription = new QRadioButton(QStringLiteral("descrizione"), OrderBox);
    OrderAmount = new QRadioButton(QStringLiteral("importo"), OrderBox);
    orders_ = new QButtonGroup(this);
    // The ids are the SummaryOrder constants themselves, so checkedId can go into the state
    // without translation.
    orders_->addButton(OrderNone, SummaryOrderNone);
    orders_->addButton(OrderCode, SummaryOrderCode);
    orders_->addButton(OrderDescription, SummaryOrderDescription);
    orders_->addButton(OrderAmount, SummaryOrderAmount);
    orderLayout->addWidget(OrderNone, 0, 0);
    orderLayout->addWidget(OrderCode, 1, 0);
    orderLayout->addWidget(OrderDescription, 0, 1);
    orderLayout->addWidget(OrderAmount, 1, 1);
    AscendingBox = new QCheckBox(QStringLiteral("Crescente"), OrderBox);
    AscendingBox->setToolTip(QStringLiteral("Ordinamento crescente dei dati"));
    orderLayout->addWidget(AscendingBox, 2, 0, 1, 2);
    row->addWidget(OrderBox);

    auto* recalc = new QVBoxLayout;
    RecalcPercentBox = new QCheckBox(QStringLiteral("Ricalcola %"), box);
    RecalcPercentBox->setToolTip(
        QStringLiteral("Consente il ricalcolo, in modo automatico, del totale e di tutte le percentuali"));
    RecalcButton = SummaryButton(QStringLiteral("Ricalcola"), box);
    recalc->addWidget(RecalcPercentBox);
    recalc->addWidget(RecalcButton);
    recalc->addStretch();
    row->addLayout(recalc);

    auto* charts = new QGroupBox(QStringLiteral(" Grafici "), box);
    auto* chartLayout = new QGridLayout(charts);
    chartLayout->addWidget(new QLabel(QStringLiteral("Utilizza nei grafici:"), charts), 0, 0, 1, 3);
    CodesLabels = new QRadioButton(QStringLiteral("i codici"), charts);
    DescriptionLabels = new QRadioButton(QStringLiteral("le descrizioni"), charts);
    // Needs no member: the window owns the group, and pull reads the choice from DescriptionLabels
    // alone.
    auto* labelKinds = new QButtonGroup(this);
    labelKinds->addButton(CodesLabels);
    labelKinds->addButton(DescriptionLabels);
    chartLayout->addWidget(CodesLabels, 1, 0);
    chartLayout->addWidget(DescriptionLabels, 2, 0);
    LengthLabel = new QLabel(QStringLiteral("con max"), charts);
    LabelLengthEdit = new QSpinBox(charts);
    // The spin box clamps what push gives it: a length of 12000 in the state would show as 9999,
    // and pull would then store 9999.
    LabelLengthEdit->setRange(0, 9999);
    LabelLengthEdit->setToolTip(QStringLiteral("Max caratteri per la descrizione"));
    CharactersLabel = new QLabel(QStringLiteral("caratteri"), charts);
    auto* length = new QHBoxLayout;
    length->addWidget(LengthLabel);
    length->addWidget(LabelLengthEdit);
    length->addWidget(CharactersLabel);
    chartLayout->addLayout(length, 3, 0, 1, 2);
    BarChartButton = SummaryButton(QStringLiteral("Grafico a barre"), charts);
    PieChartButton = SummaryButton(QStringLiteral("Grafico circolare"), charts);
    chartLayout->addWidget(BarChartButton, 1, 1);
    chartLayout->addWidget(PieChartButton, 2, 1);
    row->addWidget(charts);
    row->addStretch();

    // A new level rebuilds the summary, while a new order below only updates the controls and
    // sorts. idClicked comes from the user and not from setChecked, so push cannot set off either
    // of them.
    connect(levels_, &QButtonGroup::idClicked, this, [this] { run([this] { RebuildCategorySummary(state_); }); });
    // Shared by the order buttons and the "Crescente" box; pull has stored both settings before
    // the rule reads them.
    auto reorder = [this] {
        run([this] {
            UpdateSummaryControls(state_);
            SortAndFillSummary(state_);
        });
    };
    connect(orders_, &QButtonGroup::idClicked, this, reorder);
    connect(AscendingBox, &QCheckBox::clicked, this, reorder);
    connect(RecalcPercentBox, &QCheckBox::clicked, this, [this] {
        run([this] {
            // pull has already stored the new state of the box: ticking it recalculates at once,
            // clearing it only updates the controls.
            if (state_.RecalcPercent) RecalculateSummary(state_);
            UpdateSummaryControls(state_);
        });
    });
    connect(RecalcButton, &QPushButton::clicked, this, [this] { run([this] { RecalculateSummary(state_); }); });
    connect(labelKinds, &QButtonGroup::buttonClicked, this, [this] { run([this] { UpdateSummaryControls(state_); }); });
    // valueChanged comes from setValue in push as well as from the user, so the handler only
    // stores the number. It runs no rule, and a chart picks the length up when it is opened.
    connect(LabelLengthEdit, &QSpinBox::valueChanged, this, [this](int value) { state_.LabelLength = value; });
    // The flag selects the chart: false for bars, true for the pie. Going through run makes sure
    // the chosen labels and their length are in the state before the chart is drawn.
    connect(BarChartButton, &QPushButton::clicked, this, [this] { run([this] { ShowCategoryChart(state_, false); }); });
    connect(PieChartButton, &QPushButton::clicked, this, [this] { run([this] { ShowCategoryChart(state_, true); }); });
    return box;
}

QWidget* TForm23::buildButtonPanel() {
    buttonPanel_ = new QWidget(this);
    buttonPanel_->setObjectName(QStringLiteral("ButtonPanel"));
    buttonPanel_->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(buttonPanel_);
    frame->setContentsMargins(2, 2, 2, 2);
    auto* bar = new GradientBar(buttonPanel_);
    frame->addWidget(bar);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(6, 6, 6, 6);

    InitButton = SummaryButton(QStringLiteral("Inizializza"), bar);
    SaveTableButton = SummaryButton(QStringLiteral("Salva Tab."), bar, QStringLiteral("Salva la tabella dei Corpi d'opera"));
    ShowTableButton =
        SummaryButton(QStringLiteral("Visualizza"), bar, QStringLiteral("Visualizza la tabella dei Corpi d'opera"));
    PrintButton = SummaryButton(QStringLiteral("Stampa"), bar, QStringLiteral("Stampa la tabella"));
    CloseButton = SummaryButton(QStringLiteral("&Chiudi"), bar);
    HelpButton = helpButton();
    // The base class makes this button; here it gets the caption of this window, and its width
    // limits are lifted so that the layout can size it like the others in the bar.
    HelpButton->setText(QStringLiteral("&Help"));
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    for (QPushButton* b : {InitButton, SaveTableButton, ShowTableButton}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {PrintButton, CloseButton, HelpButton}) buttons->addWidget(b);

    connect(InitButton, &QPushButton::clicked, this, [this] { run([this] { InitWorkBodyLines(state_); }); });
    connect(SaveTableButton, &QPushButton::clicked, this,
            [this] { run([this] { SaveWorkBodyTableCommand(state_); }); });
    connect(ShowTableButton, &QPushButton::clicked, this, [this] { run([this] { ShowWorkBodyTable(state_); }); });
    // Accepting or rejecting makes no difference here, as RunCategorySummaryWindow does not look
    // at the result.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        // A false answer ends the command before anything is printed.
        if (!ConfirmSummaryDocumentReadPartly(state_)) return;
        // Every print shows all five columns.
        QString flags = QStringLiteral("SSSSS");
        // Prints the state's grid and not the view, with the window's caption as title. The total
        // is taken from the label, so the paper carries the same figure as the screen.
        PrintGrid(state_.Grid, 5, 0, 0, 0, FindLastFilledGridRow(state_.Grid, 2, 4), 0, ReportLeftAlignedColumns(5),
                  flags, windowTitle(), QString(), QStringLiteral("Totale ") + TotalLabel->text());
    });
    return buttonPanel_;
}

template <typename Fn>
void TForm23::run(Fn&& rule) {
    // A handler reached while another runs, for instance because a rule opened a message box and a
    // control lost the focus, is dropped and not queued. Rules have to return normally, because
    // busy_ is cleared only after push.
    if (busy_) return;
    busy_ = true;
    pull();
    rule();
    push();
    busy_ = false;
}

void TForm23::pull() {
    // checkedId is -1 when no level button is checked. That value is kept, since push reads a
    // choice outside 0 to 2 as the work-body table.
    state_.LevelChoice = levels_->checkedId();
    // For the order, the -1 of a group with nothing checked becomes 0, so the state never receives
    // a negative order from here.
    state_.Order = std::max(orders_->checkedId(), 0);
    state_.Ascending = AscendingBox->isChecked();
    state_.RecalcPercent = RecalcPercentBox->isChecked();
    state_.UseDescriptions = DescriptionLabels->isChecked();
    state_.LabelLength = LabelLengthEdit->value();
}

void TForm23::push() {
    SetCaption(this, state_.Caption);
    setHelpPage(state_.HelpTopic);
    // The range check guards the call on the next line: button() returns null for an id the group
    // does not have. A choice of -1 goes to the other branch, which acts only if a button is still
    // checked.
    if (state_.LevelChoice >= 0 && state_.LevelChoice <= 2) {
        levels_->button(state_.LevelChoice)->setChecked(true);
    } else if (QAbstractButton* checked = levels_->checkedButton()) {
        // No level chosen: the work-body table.
        levels_->setExclusive(false);
        // An exclusive group does not let its checked button be cleared, so exclusivity is off for
        // this one call. Afterwards checkedId is -1, and the next pull stores the same "no level"
        // again.
        checked->setChecked(false);
        levels_->setExclusive(true);
    }
    // If Order matches none of the four ids there is no such button, and the previous choice stays
    // checked.
    if (QAbstractButton* order = orders_->button(state_.Order)) order->setChecked(true);
    AscendingBox->setChecked(state_.Ascending);
    RecalcPercentBox->setChecked(state_.RecalcPercent);
    (state_.UseDescriptions ? DescriptionLabels : CodesLabels)->setChecked(true);
    if (LabelLengthEdit->value() != state_.LabelLength) LabelLengthEdit->setValue(state_.LabelLength);

    // The rules decide what is visible or enabled through these flags; the window only copies
    // them. A new mode therefore needs its flags set in the state before push runs.
    LevelBox->setVisible(state_.LevelBoxVisible);
    AscendingBox->setVisible(state_.AscendingVisible);
    for (QWidget* w : {static_cast<QWidget*>(LengthLabel), static_cast<QWidget*>(LabelLengthEdit),
                       static_cast<QWidget*>(CharactersLabel)})
        w->setVisible(state_.LabelLengthVisible);
    SaveTableButton->setVisible(state_.SaveTableVisible);
    InitButton->setVisible(state_.InitVisible);
    InitButton->setText(state_.InitCaption);
    InitButton->setToolTip(state_.InitHint);
    ShowTableButton->setVisible(state_.ShowTableVisible);
    ShowTableButton->setEnabled(state_.ShowTableEnabled);
    RecalcButton->setVisible(state_.RecalcButtonVisible);
    TotalLabel->setText(state_.TotalText);
    // Picks a reload or a repaint by itself. A repaint leaves an open editor alone, so push can
    // follow an entry while the next cell is already being edited.
    model_->refresh();
}

QColor TForm23::bandColour() const { return model_->band(); }

void TForm23::gridEnter(int gridRow, int column) {
    // The row counts the header as row 0, so the first line is 1. The cell's text is not passed
    // along: the rule finds it in the state's grid.
    run([this, gridRow, column] { SummaryGridEnter(state_, gridRow, column); });
}

bool TForm23::eventFilter(QObject* watched, QEvent* event) {
    // Enter or Tab on a cell that is not being edited acts on that cell as well, and so does
    // Delete, which empties it first; an editor's Enter is the delegate's.
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // When the delegate has handled the key, the event ends here and is not offered to the
        // view again.
        if (static_cast<GridCellDelegate*>(Grid->itemDelegate())->clearCurrentCell(Grid, keyEvent)) return true;
        const int key = keyEvent->key();
        const bool enter =
            key == Qt::Key_Enter || key == Qt::Key_Return || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        const QModelIndex current = Grid->currentIndex();
        if (enter && current.isValid()) {
            // An open editor counts as an index widget. Its text is not committed yet, so the
            // entry is left to the delegate, which calls gridEnter once the value is in the grid.
            if (!Grid->indexWidget(current)) gridEnter(model_->gridRow(current), current.column());
            // Enter is used up here, while Tab and Backtab go on so that the view can move to the
            // next or previous cell.
            if (key == Qt::Key_Enter || key == Qt::Key_Return) return true;  // never a button's
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

void TForm23::layoutCategorySummary() {
    // The viewport can still be without a width before the first layout; the grid's own width is
    // used then.
    const int width = Grid->viewport()->width() > 0 ? Grid->viewport()->width() : Grid->width();
    // Fixes the width the shares below refer to, so it has to come first. The four shares add up
    // to 0.44: at 1000 pixels they ask for 70, 70, 120 and 180, and about 560 remain for the
    // description, which is therefore set last. With the horizontal scroll bar off, columns wider
    // than the view could not be reached by it.
    ColumnLayoutBegin(width);
    Grid->setColumnWidth(SummaryNumberColumn, ColumnLayoutShare(0.07));
    Grid->setColumnWidth(SummaryCodeColumn, ColumnLayoutShare(0.07));
    Grid->setColumnWidth(SummaryShareColumn, ColumnLayoutShare(0.12));
    Grid->setColumnWidth(SummaryAmountColumn, ColumnLayoutShare(0.18));
    Grid->setColumnWidth(SummaryDescriptionColumn, ColumnLayoutRest());
}

// The shares depend on the width of the view, so they are computed again whenever the dialog
// changes size.
void TForm23::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    layoutCategorySummary();
}

void TForm23::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    // Done once more on showing, after the base class, so that the columns fit the size the window
    // opens with.
    layoutCategorySummary();
}

// --- Installation ----------------------------------------------------------------------------

void RunCategorySummaryWindow(CategorySummaryState& state, QWidget* parent) {
    // Lives on the stack: exec returns only when the window is closed, so the borrowed state is in
    // use no longer than this call.
    TForm23 window(state, parent);
    window.exec();
}

// Has to run before the summary hook is used. The parent is looked up at each opening, so the
// dialog is modal over the window that is active then.
void InstallCategorySummaryWindow() {
    SetCategorySummaryWindow(
        [](CategorySummaryState& state) { RunCategorySummaryWindow(state, QApplication::activeWindow()); });
}

}  // namespace quib
