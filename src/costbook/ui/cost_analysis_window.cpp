/*
 * Runs the cost analysis dialog: three pages of parameters, a result grid, and the commands that
 * compute, sort, chart, print, save and load. The parameters live in a CostAnalysisState owned by
 * the caller; pull copies the controls into its settings and push copies the settings back to the
 * controls and refreshes the grid. Commands that use the parameters pull first, work on the state,
 * then redraw what has changed. The grid's model points into the same state, so that state must
 * outlive the window. The entry function prepares it, runs the dialog, stores the preferences and
 * restores the current site.
 */
#include "costbook/ui/cost_analysis_window.h"

#include "core/colours.h"
#include "core/config_sets.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/ui/text_grid_model.h"
#include "costbook/cost_files.h"
#include "costbook/ui/cost_codes_windows.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace quib {

// The result grid: amounts dark red, shares navy, "Attivo" red; odd rows white, even rows the
// scheme's first band colour, the amount and "Attivo" columns a shade darker; numbers right.
class CostAnalysisGridModel : public TextGridModel {
public:
    using TextGridModel::TextGridModel;

    // Answers the colour and alignment roles here and leaves the others, the text among them, to
    // the base model. Row parity is taken from the grid's own row number, not from the view's.
    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
        case Qt::ForegroundRole:
            switch (index.column()) {
            case AnColValue: return QColor(128, 0, 0);
            case AnColPercent: return QColor(0, 0, 128);
            case AnColActive: return QColor(255, 0, 0);
            default: return QColor(Qt::black);
            }
        case Qt::BackgroundRole: {
            QColor back = gridRow(index) % 2 == 1 ? QColor(Qt::white) : QColor(Colours.HighlightRows1);
            // Shaded after the band colour is chosen, so these two columns stand out on white and
            // coloured rows alike.
            if (index.column() == AnColValue || index.column() == AnColActive) back = ShadeColor(back, -12);
            return back;
        }
        case Qt::TextAlignmentRole: {
            const bool right = index.column() == AnColValue || index.column() == AnColPercent ||
                               index.column() == AnColNumber;
            return QVariant::fromValue(Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        default: return TextGridModel::data(index, role);
        }
    }
};

namespace {

// A push button in a Qt dialog is auto-default unless told otherwise, and Enter in an edit field
// would then press one. Both flags are off so that confirming a filter or a divisor does not start
// a command.
QPushButton* AnalysisButton(const QString& caption, QWidget* parent, const QString& hint = QString()) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

// Fills the box with radio buttons column by column and gives each its position in items as its
// id. Those ids are stored in the settings and compared with the grouping, use, chart and order
// constants, so the captions must keep the order of the constants. The box receives a QGridLayout,
// which callers rely on when they add further controls below or beside the buttons.
QButtonGroup* RadioGroup(QGroupBox* box, const QStringList& items, QObject* owner, int columns = 1) {
    auto* group = new QButtonGroup(owner);
    auto* layout = new QGridLayout(box);
    // Rounded up, so the last column is the one left short. Nine items in two columns give (9 + 2
    // - 1) / 2 = 5 per column, and item 7 lands in row 2 of column 1.
    const int perColumn = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        layout->addWidget(b, i % perColumn, i / perColumn);
    }
    return group;
}

// An id without a button, as a stored configuration might hold, leaves the group's present choice
// in place. Checking a button from code does not emit idClicked, so the handlers on the groups do
// not run.
void CheckId(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

}  // namespace

// The order matters: the menu bar, toolbar, pages, labels and grid are created before
// buildCommands and push, which use them without checking. The state is held by reference and must
// already be prepared, because push shows its settings and results at once.
TFormpStat::TFormpStat(CostAnalysisState& state, QWidget* parent)
    : QuibDialog(QStringLiteral("FormpStat"), parent), state_(state) {
    setPlacement(Placement::StoredOnly);
    resize(900, 680);
    setHelpPage(QStringLiteral("costi/grafici.html"));
    auto* layout = new QVBoxLayout(this);
    Menu = new QMenuBar(this);
    layout->setMenuBar(Menu);
    ToolBar = new QToolBar(this);
    layout->addWidget(ToolBar);

    Pages = new QTabWidget(this);
    DataPage = buildDataPage();
    FilterPage = buildFilterPage();
    VariousPage = buildVariousPage();
    Pages->addTab(DataPage, QStringLiteral(" Dati "));
    Pages->addTab(FilterPage, QStringLiteral(" Filtri "));
    Pages->addTab(VariousPage, QStringLiteral(" Vari "));
    layout->addWidget(Pages);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Movimenti analizzati:"), this));
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    bottom->addWidget(CountLabel);
    ChartKindLabel = new QLabel(this);
    bottom->addWidget(ChartKindLabel);
    bottom->addStretch();
    SaveConfigButton = AnalysisButton(QStringLiteral("Memorizza"), this,
                                      QStringLiteral("Memorizza la configurazione dei parametri utilizzati nella finestra"));
    LoadConfigButton = AnalysisButton(QStringLiteral("Carica"), this,
                                      QStringLiteral("Carica una configurazione precedentemente memorizzata"));
    RunButton = AnalysisButton(QStringLiteral("Elabora"), this);
    CloseButton = AnalysisButton(QStringLiteral("Chiudi"), this);
    for (QPushButton* b : {SaveConfigButton, LoadConfigButton, RunButton, CloseButton}) bottom->addWidget(b);
    QPushButton* help = helpButton();
    bottom->addWidget(help);
    layout->addLayout(bottom);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("AnalysisGrid"));
    // The model receives the address of the state's grid, not a copy. An analysis or a sort
    // therefore changes what the model reads, and refreshGrid has to tell the view about it.
    model_ = new CostAnalysisGridModel(&state_.grid, Grid);
    Grid->setModel(model_);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->setVisible(false);
    Grid->horizontalHeader()->setStretchLastSection(true);
    // Set after the model, because the header has no columns to resize until a model supplies
    // them.
    Grid->setColumnWidth(AnColLabel, 300);
    layout->addWidget(Grid, 1);

    buildCommands();
    connect(RunButton, &QPushButton::clicked, this, &TFormpStat::runAnalysis);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(SaveConfigButton, &QPushButton::clicked, this, &TFormpStat::saveConfiguration);
    connect(LoadConfigButton, &QPushButton::clicked, this, &TFormpStat::loadConfiguration);
    // The view's index is converted to the grid's row number, which is what ToggleCostAnalysisRow
    // expects.
    connect(Grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { toggleRow(model_->gridRow(index)); });
    push();
    SetCaption(this, state_.caption);
    Pages->setCurrentWidget(DataPage);
}

QWidget* TFormpStat::buildDataPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    auto* dates = new QGridLayout;
    FromEdit = new CostDateBox(page);
    ToEdit = new CostDateBox(page);
    TitleEdit = new QLineEdit(page);
    CreateTitleBox = new QCheckBox(QStringLiteral("crea "), page);
    dates->addWidget(new QLabel(QStringLiteral("dal"), page), 0, 0);
    dates->addWidget(FromEdit, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("al"), page), 1, 0);
    dates->addWidget(ToEdit, 1, 1);
    dates->addWidget(new QLabel(QStringLiteral("Titolo"), page), 2, 0);
    dates->addWidget(TitleEdit, 2, 1);
    dates->addWidget(CreateTitleBox, 3, 1);
    row->addLayout(dates);

    auto* groupBox = new QGroupBox(QStringLiteral(" Raggruppati per "), page);
    Groupings = RadioGroup(groupBox,
                           {QStringLiteral("Totali Mese"), QStringLiteral("gg Settimana"), QStringLiteral("Quindicina"),
                            QStringLiteral("Mese"), QStringLiteral("Trimestre"), QStringLiteral("Semestre"),
                            QStringLiteral("Anno"), QStringLiteral("Codici"), QStringLiteral("Conti")},
                           this, 2);
    row->addWidget(groupBox);
    auto* useBox = new QGroupBox(QStringLiteral(" Utilizzare "), page);
    Uses = RadioGroup(useBox, {QStringLiteral("Entrate"), QStringLiteral("Uscite"), QStringLiteral("Saldo")}, this);
    row->addWidget(useBox);
    auto* chartBox = new QGroupBox(QStringLiteral(" Grafico "), page);
    ChartKinds = RadioGroup(chartBox,
                            {QStringLiteral("normale"), QStringLiteral("valori medi"), QStringLiteral("cumulativo"),
                             QStringLiteral("con media"), QStringLiteral("media di")},
                            this);
    MeanCountEdit = new QSpinBox(chartBox);
    MeanCountEdit->setRange(1, 100);
    // Row 4, column 1 is the place beside "media di", the fifth button, to which the count
    // belongs. The cast holds because RadioGroup gave the box a grid layout.
    static_cast<QGridLayout*>(chartBox->layout())->addWidget(MeanCountEdit, 4, 1);
    AddToPreviousBox = new QCheckBox(QStringLiteral("Somma ai dati precedenti"), chartBox);
    static_cast<QGridLayout*>(chartBox->layout())->addWidget(AddToPreviousBox, 5, 0, 1, 2);
    row->addWidget(chartBox);

    // Takes the new choice into the settings and then shows or hides the controls that depend on
    // it. While push is running this must not happen: a check box set by push emits toggled, and a
    // pull at that moment would overwrite settings not yet shown with the old contents of their
    // controls.
    auto visibility = [this] {
        if (!pushing_) {
            pull();
            applyVisibility();
        }
    };
    connect(Groupings, &QButtonGroup::idClicked, this, visibility);
    connect(ChartKinds, &QButtonGroup::idClicked, this, visibility);
    // Unlike idClicked, toggled is also emitted when code changes the box, so this connection is
    // one that needs the pushing_ guard.
    connect(AddToPreviousBox, &QCheckBox::toggled, this, visibility);
    return page;
}

QWidget* TFormpStat::buildFilterPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    auto* codes = new QGroupBox(QStringLiteral(" Codici "), page);
    auto* codeLayout = new QGridLayout(codes);
    RegroupBox = new QCheckBox(QStringLiteral("Ragguppa"), codes);
    codeLayout->addWidget(RegroupBox, 0, 0, 1, 5);
    // The five boxes share row 1, one per column, which is why the check boxes above and below
    // them span five columns. The tooltip counts from 1 while the array counts from 0.
    for (int i = 0; i < 5; ++i) {
        PositionBoxes[std::size_t(i)] = new QCheckBox(codes);
        PositionBoxes[std::size_t(i)]->setToolTip(QStringLiteral("Posizione %1").arg(i + 1));
        codeLayout->addWidget(PositionBoxes[std::size_t(i)], 1, i);
    }
    UseFilterBox = new QCheckBox(QStringLiteral("utilizza filtro"), codes);
    FilterEdit = new QLineEdit(codes);
    DifferentBox = new QCheckBox(QStringLiteral("diversi"), codes);
    codeLayout->addWidget(UseFilterBox, 2, 0, 1, 5);
    codeLayout->addWidget(FilterEdit, 3, 0, 1, 3);
    codeLayout->addWidget(DifferentBox, 3, 3, 1, 2);
    row->addWidget(codes);

    auto* sites = new QGroupBox(QStringLiteral(" Cantieri da analizzare: "), page);
    auto* siteLayout = new QGridLayout(sites);
    for (int i = 0; i < CostAnalysisSites; ++i) {
        SiteBoxes[std::size_t(i)] = new QCheckBox(sites);
        SiteEdits[std::size_t(i)] = new QLineEdit(sites);
        SiteButtons[std::size_t(i)] = AnalysisButton(QStringLiteral("..."), sites);
        siteLayout->addWidget(SiteBoxes[std::size_t(i)], i, 0);
        siteLayout->addWidget(SiteEdits[std::size_t(i)], i, 1);
        siteLayout->addWidget(SiteButtons[std::size_t(i)], i, 2);
        // The index is captured by value, since the click comes long after the loop variable has
        // gone.
        connect(SiteButtons[std::size_t(i)], &QPushButton::clicked, this, [this, i] { chooseSite(i); });
    }
    row->addWidget(sites, 1);

    // The same guarded handler as on the data page. It matters here too, because push sets both
    // check boxes connected to it.
    auto visibility = [this] {
        if (!pushing_) {
            pull();
            applyVisibility();
        }
    };
    connect(RegroupBox, &QCheckBox::toggled, this, visibility);
    connect(UseFilterBox, &QCheckBox::toggled, this, visibility);
    // The code is normalised when the user leaves the field or presses Enter, not at each key.
    // Setting the text from code does not emit editingFinished, so the handler does not call
    // itself.
    connect(FilterEdit, &QLineEdit::editingFinished, this,
            [this] { FilterEdit->setText(NormaliseCostCode(FilterEdit->text(), false)); });
    return page;
}

QWidget* TFormpStat::buildVariousPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    auto* labels = new QGroupBox(QStringLiteral(" Utilizzare nei grafici  "), page);
    LabelKinds = RadioGroup(labels,
                            {QStringLiteral("i codici"), QStringLiteral("le descrizioni intere"),
                             QStringLiteral("le descrizioni con lunghezza max")},
                            this);
    LabelLengthEdit = new QSpinBox(labels);
    LabelLengthEdit->setRange(0, 999);
    // Placed beside the third button, id 2, the choice that needs a maximum length and the one for
    // which applyVisibility shows this field.
    static_cast<QGridLayout*>(labels->layout())->addWidget(LabelLengthEdit, 2, 1);
    row->addWidget(labels);

    auto* divide = new QVBoxLayout;
    DivideBox = new QCheckBox(QStringLiteral("Dividere gli importi per il valore"), page);
    DivisorEdit = new QLineEdit(page);
    divide->addWidget(DivideBox);
    divide->addWidget(DivisorEdit);
    DifferenceBox = new QCheckBox(QStringLiteral("Differenza valore - media"), page);
    divide->addWidget(DifferenceBox);
    divide->addStretch();
    row->addLayout(divide);

    auto* orderBox = new QGroupBox(QStringLiteral(" Ordinare per ... "), page);
    Orders = RadioGroup(orderBox,
                        {QStringLiteral("descrizione"), QStringLiteral("valore"), QStringLiteral("percentuale"),
                         QStringLiteral("nessuno")},
                        this);
    // The four order buttons occupy rows 0 to 3 of the layout made by RadioGroup, so the extra
    // controls begin at row 4. Another order choice would push them down.
    auto* orderLayout = static_cast<QGridLayout*>(orderBox->layout());
    AscendingBox = new QCheckBox(QStringLiteral("ordinamento crescente"), orderBox);
    SortNextBox = new QCheckBox(QStringLiteral("ordinare le successive analisi"), orderBox);
    SortButton = AnalysisButton(QStringLiteral("Ordina"), orderBox);
    orderLayout->addWidget(AscendingBox, 4, 0);
    orderLayout->addWidget(SortNextBox, 5, 0);
    orderLayout->addWidget(SortButton, 6, 0);
    row->addWidget(orderBox);

    connect(LabelKinds, &QButtonGroup::idClicked, this, [this] {
        if (!pushing_) {
            pull();
            applyVisibility();
        }
    });
    // Tidied only when editing ends, so a half-typed number is not changed under the user's hands.
    // The settings keep the divisor as text.
    connect(DivisorEdit, &QLineEdit::editingFinished, this,
            [this] { DivisorEdit->setText(NormalizeNumberText(DivisorEdit->text(), 17, false)); });
    connect(SortButton, &QPushButton::clicked, this, &TFormpStat::sortRows);
    return page;
}

void TFormpStat::buildCommands() {
    QMenu* charts = Menu->addMenu(QStringLiteral("&Grafici"));
    // Each chart command is one action placed in both the menu and the toolbar, so the two share
    // caption, state and handler. The kind is captured by value and passed to showChart when the
    // action is triggered.
    auto chart = [this, charts](const QString& caption, ChartKind kind) {
        QAction* a = charts->addAction(caption);
        connect(a, &QAction::triggered, this, [this, kind] { showChart(kind); });
        ToolBar->addAction(a);
        return a;
    };
    BarChartAction = chart(QStringLiteral("a &Barre"), ChartKind::CostBar);
    PieChartAction = chart(QStringLiteral("&Circolare"), ChartKind::CostPie);
    LineChartAction = chart(QStringLiteral("&Lineare"), ChartKind::Line);
    HorizontalChartAction = chart(QStringLiteral("&Orizzontale"), ChartKind::HorizontalBar);
    AreaChartAction = chart(QStringLiteral("&Volumetrico"), ChartKind::Area);
    PointChartAction = chart(QStringLiteral("a &Punti"), ChartKind::Point);
    MultiBarAction = chart(QStringLiteral("&Multiplo a barre"), ChartKind::MultiBar);
    MultiLineAction = chart(QStringLiteral("M&ultiplo lineare"), ChartKind::MultiLine);
    charts->addSeparator();
    ExitAction = charts->addAction(QStringLiteral("&Esci"));
    connect(ExitAction, &QAction::triggered, this, &QDialog::accept);

    QMenu* tools = Menu->addMenu(QStringLiteral("&Utilità"));
    SortAction = tools->addAction(QStringLiteral("&Ordina"));
    SortAction->setToolTip(QStringLiteral("Ordina dati"));
    connect(SortAction, &QAction::triggered, this, &TFormpStat::sortRows);
    CodesAction = tools->addAction(QStringLiteral("&Codici Movimento"));
    connect(CodesAction, &QAction::triggered, this, &TFormpStat::pickCode);

    // The chart actions are already on the toolbar, so the separator falls between them and the
    // sort and print actions. Sorting reuses the menu's action, while printing has its action on
    // the toolbar alone.
    ToolBar->addSeparator();
    ToolBar->addAction(SortAction);
    PrintAction = ToolBar->addAction(QStringLiteral("Stampa"));
    PrintAction->setToolTip(QStringLiteral("Stampa dati analisi"));
    connect(PrintAction, &QAction::triggered, this, &TFormpStat::printAnalysis);
}

// Copies every control into the settings without checking the values. It has to run before
// anything that reads the settings, since most controls do not report their changes as they
// happen.
void TFormpStat::pull() {
    CostAnalysisSettings& s = state_.settings;
    s.from = FromEdit->parts();
    s.to = ToEdit->parts();
    s.title = TitleEdit->text();
    s.createTitle = CreateTitleBox->isChecked();
    // checkedId is -1 while no button in the group is checked, which would be no valid choice for
    // the analysis. Each group therefore falls back to a fixed one, here the grouping by month.
    s.grouping = Groupings->checkedId() >= 0 ? Groupings->checkedId() : GroupMonth;
    s.use = Uses->checkedId() >= 0 ? Uses->checkedId() : UseExpense;
    s.chartKind = ChartKinds->checkedId() >= 0 ? ChartKinds->checkedId() : ChartPlain;
    s.meanCount = MeanCountEdit->value();
    s.addToPrevious = AddToPreviousBox->isChecked();
    s.regroup = RegroupBox->isChecked();
    for (int i = 0; i < 5; ++i) s.positions[std::size_t(i)] = PositionBoxes[std::size_t(i)]->isChecked();
    s.useFilter = UseFilterBox->isChecked();
    s.filter = FilterEdit->text();
    s.different = DifferentBox->isChecked();
    for (int i = 0; i < CostAnalysisSites; ++i) {
        s.siteTicked[std::size_t(i)] = SiteBoxes[std::size_t(i)]->isChecked();
        s.sites[std::size_t(i)] = SiteEdits[std::size_t(i)]->text();
    }
    // The fallback 1 is the second button, the full descriptions.
    s.chartLabels = LabelKinds->checkedId() >= 0 ? LabelKinds->checkedId() : 1;
    s.labelLength = LabelLengthEdit->value();
    s.divide = DivideBox->isChecked();
    s.divisorText = DivisorEdit->text();
    s.order = Orders->checkedId() >= 0 ? Orders->checkedId() : OrderByNone;
    s.ascending = AscendingBox->isChecked();
    s.sortNext = SortNextBox->isChecked();
    s.difference = DifferenceBox->isChecked();
}

// The reverse of pull, with the handlers held off by pushing_ while the controls are filled one
// after another. A control added to the window needs its line in both methods, or its value is
// lost on the way in or out.
void TFormpStat::push() {
    pushing_ = true;
    const CostAnalysisSettings& s = state_.settings;
    FromEdit->setParts(s.from);
    ToEdit->setParts(s.to);
    TitleEdit->setText(s.title);
    CreateTitleBox->setChecked(s.createTitle);
    CheckId(Groupings, s.grouping);
    CheckId(Uses, s.use);
    CheckId(ChartKinds, s.chartKind);
    MeanCountEdit->setValue(s.meanCount);
    AddToPreviousBox->setChecked(s.addToPrevious);
    RegroupBox->setChecked(s.regroup);
    for (int i = 0; i < 5; ++i) PositionBoxes[std::size_t(i)]->setChecked(s.positions[std::size_t(i)]);
    UseFilterBox->setChecked(s.useFilter);
    FilterEdit->setText(s.filter);
    DifferentBox->setChecked(s.different);
    for (int i = 0; i < CostAnalysisSites; ++i) {
        SiteBoxes[std::size_t(i)]->setChecked(s.siteTicked[std::size_t(i)]);
        SiteEdits[std::size_t(i)]->setText(s.sites[std::size_t(i)]);
    }
    CheckId(LabelKinds, s.chartLabels);
    LabelLengthEdit->setValue(s.labelLength);
    DivideBox->setChecked(s.divide);
    DivisorEdit->setText(s.divisorText);
    CheckId(Orders, s.order);
    AscendingBox->setChecked(s.ascending);
    SortNextBox->setChecked(s.sortNext);
    DifferenceBox->setChecked(s.difference);
    // Lowered only after the last control is set. The visibility is then worked out once from the
    // complete settings, in place of the calls the guard suppressed.
    pushing_ = false;
    applyVisibility();
    refreshGrid();
}

// Works from the settings and not from the controls, so callers must pull or push first. Hidden
// controls keep their values, and pull still reads them.
void TFormpStat::applyVisibility() {
    const CostAnalysisSettings& s = state_.settings;
    const bool codes = s.grouping == GroupCodes;
    RegroupBox->setVisible(codes);
    // The positions need both the grouping by codes and the regroup tick. Changing to another
    // grouping hides them but leaves the ticks for when codes are chosen again.
    for (QCheckBox* b : PositionBoxes) b->setVisible(codes && s.regroup);
    FilterEdit->setVisible(s.useFilter);
    DifferentBox->setVisible(s.useFilter);
    LabelLengthEdit->setVisible(s.chartLabels == 2);
    // Offered for the three chart kinds that work with a mean, since the option is the difference
    // between value and mean.
    DifferenceBox->setVisible(s.chartKind == ChartRunningMean || s.chartKind == ChartWithMean ||
                              s.chartKind == ChartMovingMean);
    ChartKindLabel->setText(CostChartKindLabel(s.chartKind));
    // The period is locked while the results are to be added to the previous data, and is freed
    // again when that box is unticked.
    FromEdit->setEnabled(!s.addToPrevious);
    ToEdit->setEnabled(!s.addToPrevious);
}

// Has to follow each change to the state's grid, count or caption, because the model and the
// labels do not notice such changes by themselves.
void TFormpStat::refreshGrid() {
    model_->reload();
    CountLabel->setText(QString::number(state_.analysed));
    SetCaption(this, state_.caption);
}

// Pulls so that the run uses what is on screen, then pushes whether or not the run succeeded, so
// the controls and the grid show the state as the run left it. The first row is selected only when
// there is a result row to select.
void TFormpStat::runAnalysis() {
    pull();
    const bool done = RunCostAnalysis(state_);
    push();
    if (done && CostAnalysisLastRow(state_) > 0) Grid->selectRow(0);
}

// Draws the chart from the last analysis, running one first if there is none. The chart's data
// goes through a file, which must be written before the window is opened; if writing fails, no
// chart appears.
void TFormpStat::showChart(ChartKind kind) {
    pull();
    // A negative groupingRun means that no analysis has been made. If it is still negative after
    // the run, there is nothing to draw and the command ends quietly.
    if (state_.groupingRun < 0) {
        runAnalysis();
        if (state_.groupingRun < 0) return;
    }
    const bool multiple = kind == ChartKind::MultiBar || kind == ChartKind::MultiLine;
    const CostChartData data = CostAnalysisChartData(state_, multiple);
    // Rows can be switched off by double-clicking them, so a finished analysis may still leave
    // nothing to chart.
    if (data.activeRows == 0) {
        WarningBox(QStringLiteral("Nessuna riga attiva da rappresentare"));
        return;
    }
    if (!WriteChartDataFile(data.title, data.pairs)) return;
    // The multiple charts need the number of points in each series to divide the pairs among them;
    // the other kinds pass 0.
    OpenChartWindow(kind, multiple ? data.pointsPerSeries : 0);
}

// Brings the page with the order options to the front, so the user sees which order is applied,
// then sorts the existing rows without a new analysis.
void TFormpStat::sortRows() {
    Pages->setCurrentWidget(VariousPage);
    pull();
    SortCostAnalysis(state_);
    refreshGrid();
}

// Like the charts, printing makes the missing analysis first and gives up if that produces none.
void TFormpStat::printAnalysis() {
    pull();
    if (state_.groupingRun < 0) {
        runAnalysis();
        if (state_.groupingRun < 0) return;
    }
    PrintCostAnalysis(state_);
}

// The code list opens even when no filter is in use, and the choice is then dropped. An empty
// choice leaves the filter as it was.
void TFormpStat::pickCode() {
    const QString code = PickCostCode(this);
    // A widget on a tab that is not in front counts as not visible, so the check box is tested
    // too; otherwise a code picked from another page would be lost.
    if (FilterEdit->isVisible() || UseFilterBox->isChecked()) {
        if (!code.trimmed().isEmpty()) FilterEdit->setText(code);
    }
}

// The choice starts from the site in the box, or from the current site when the box is empty. If
// the user cancels, neither the box nor the current site changes.
void TFormpStat::chooseSite(int box) {
    QString site = SiteEdits[std::size_t(box)]->text().trimmed();
    if (site.isEmpty()) site = CostSiteFile;
    if (!ChooseCostSite(site)) return;
    SiteEdits[std::size_t(box)]->setText(site);
    // Makes the next empty box start from the site just chosen. ShowCostAnalysis puts the former
    // site back when the window closes.
    CostSiteFile = site;
}

// A blank path means nothing was chosen, and nothing is written. The controls are pulled just
// before saving, so edits made since the last run are included.
void TFormpStat::saveConfiguration() {
    const QString path = ChooseConfiguration(QString(), QString(), QString(), QString::fromLatin1(CostAnalysisConfigExt),
                                             QString(), QString(), true, false);
    if (path.trimmed().isEmpty()) return;
    pull();
    SaveCostAnalysisConfig(path, state_.settings);
}

void TFormpStat::loadConfiguration() {
    const QString path = ChooseConfiguration(QString(), QString(), QString(), QString::fromLatin1(CostAnalysisConfigExt),
                                             QString(), QString(), false, false);
    if (path.trimmed().isEmpty()) return;
    // Pulled before loading, so that if the load fails, the settings still agree with the
    // controls, which are then left alone. Only a successful load is pushed to the screen; the
    // analysis is not run again.
    pull();
    if (LoadCostAnalysisConfig(path, state_.settings)) push();
}

// Switches the row in the state first and then redraws, as the model reads the grid that was just
// changed.
void TFormpStat::toggleRow(int gridRow) {
    ToggleCostAnalysisRow(state_, gridRow);
    refreshGrid();
}

// Accepting and rejecting a Qt dialog both end here, so the last edits reach the settings however
// the window is closed. ShowCostAnalysis stores its preferences from them afterwards.
void TFormpStat::done(int result) {
    pull();
    QuibDialog::done(result);
}

// Remembers the current site before anything else, because choosing sites in the window changes
// CostSiteFile. The window is destroyed at the inner brace, while the state it refers to still
// exists and can be stored.
void ShowCostAnalysis(QWidget* parent) {
    const QString remembered = CostSiteFile;
    CostAnalysisState state;
    PrepareCostAnalysis(state);
    {
        TFormpStat window(state, parent);
        window.exec();
    }
    StoreCostAnalysisPreferences(state.settings);
    // A blank site is simply put back. A real one goes through SetCostSite, so it is made current
    // again by the usual route and not just as a name.
    if (remembered.trimmed().isEmpty())
        CostSiteFile = remembered;
    else
        SetCostSite(remembered, true);
}

}  // namespace quib
