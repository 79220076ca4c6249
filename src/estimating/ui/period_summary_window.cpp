/*
 * Shows a period summary in a modal dialog, with the grid on the left and the chart choices, chart
 * title and print button on the right. The window keeps a reference to the caller's PeriodSummary,
 * so the grid, the charts and the printout start from the same TextGrid. A chart button writes
 * that grid and the title out as chart data, and the chart window opens only if the write
 * succeeded. The viewer installed at the end builds a new window for each summary and blocks until
 * it is closed.
 */
#include "estimating/ui/period_summary_window.h"

#include "core/dates.h"
#include "core/documents.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "printing/grid_print_service.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

namespace {

// Qt makes push buttons in a dialog auto-default, so Enter in the title field would press one of
// them. Turning that off leaves Enter to the field.
QPushButton* PeriodButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFormCrRiepil::TFormCrRiepil(PeriodSummary& summary, QWidget* parent)
    : QuibDialog(QStringLiteral("FormCrRiepil"), parent), summary_(summary) {
    setWindowTitle(PeriodSummaryCaption(summary.Kind));
    setSizeGripEnabled(true);
    resize(720, 480);
    auto* layout = new QHBoxLayout(this);

    Grid = new QTableView(this);
    // The model gets the address of the caller's grid and summary_ is itself a reference, so the
    // summary must outlive this window.
    model_ = new TextGridModel(&summary_.Grid, this);
    model_->setStripedRows(true);
    for (int c : {PeriodNumberColumn, PeriodAmountColumn, PeriodProgressiveColumn}) model_->setNumericColumn(c, true);
    Grid->setModel(model_);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->setVisible(false);
    Grid->horizontalHeader()->setHighlightSections(false);
    // Without this bar a column past the right edge is hard to reach, which is why layoutGrid
    // derives the widths from the viewport.
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetGridRowHeight(Grid, 18);
    layout->addWidget(Grid, 1);

    auto* panel = new QVBoxLayout;
    auto* chartBox = new QGroupBox(QStringLiteral("Grafico:"), this);
    auto* chartLayout = new QVBoxLayout(chartBox);
    HistogramButton = new QRadioButton(QStringLiteral("Istogramma"), chartBox);
    ScheduleButton = new QRadioButton(QStringLiteral("Cronoprogramma"), chartBox);
    auto* group = new QButtonGroup(chartBox);
    group->addButton(HistogramButton);
    group->addButton(ScheduleButton);
    chartLayout->addWidget(HistogramButton);
    chartLayout->addWidget(ScheduleButton);
    // Checked before the toggled connection exists, so the first title comes from the explicit
    // setChartTitle call below.
    ScheduleButton->setChecked(true);
    panel->addWidget(chartBox);
    panel->addWidget(new QLabel(QStringLiteral("Titolo:"), this));
    TitleEdit = new QLineEdit(this);
    TitleEdit->setMinimumWidth(220);
    panel->addWidget(TitleEdit);

    LineButton = PeriodButton(QStringLiteral("Grafico lineare"), this);
    AreaButton = PeriodButton(QStringLiteral("Grafico volumetrico"), this);
    BarButton = PeriodButton(QStringLiteral("Grafico a barre"), this);
    PieButton = PeriodButton(QStringLiteral("Grafico circolare"), this);
    HorizontalButton = PeriodButton(QStringLiteral("Grafico Orizzontale"), this);
    PointButton = PeriodButton(QStringLiteral("Grafico a punti"), this);
    PrintButton = PeriodButton(QStringLiteral("Stampa dati analisi"), this);
    ExitButton = PeriodButton(QStringLiteral("Esci"), this);
    for (QPushButton* b : {LineButton, AreaButton, BarButton, PieButton, HorizontalButton, PointButton}) panel->addWidget(b);
    panel->addSpacing(12);
    panel->addWidget(PrintButton);
    panel->addStretch();
    panel->addWidget(ExitButton);
    layout->addLayout(panel);

    // A line, an area or points need two periods to draw anything.
    const bool several = summary_.periodCount() >= 2;
    // With one period these three are disabled and their tooltip gives the reason; with two they
    // stay enabled. The bar, pie and horizontal charts are offered in either case.
    for (QPushButton* b : {LineButton, AreaButton, PointButton}) {
        b->setEnabled(several);
        if (!several) b->setToolTip(QStringLiteral("Servono almeno due periodi"));
    }
    setChartTitle();

    // One connection covers both choices: the group is exclusive, so picking either button toggles
    // Istogramma.
    connect(HistogramButton, &QRadioButton::toggled, this, [this] { setChartTitle(); });
    connect(LineButton, &QPushButton::clicked, this, [this] { showChart(ChartKind::Line, true); });
    connect(AreaButton, &QPushButton::clicked, this, [this] { showChart(ChartKind::Area, true); });
    connect(BarButton, &QPushButton::clicked, this, [this] { showChart(ChartKind::CostBar, false); });
    connect(PieButton, &QPushButton::clicked, this, [this] { showChart(ChartKind::CostPie, false); });
    connect(HorizontalButton, &QPushButton::clicked, this, [this] { showChart(ChartKind::HorizontalBar, false); });
    connect(PointButton, &QPushButton::clicked, this, [this] { showChart(ChartKind::Point, false); });
    connect(PrintButton, &QPushButton::clicked, this, &TFormCrRiepil::printSummary);
    connect(ExitButton, &QPushButton::clicked, this, &QDialog::accept);
    Grid->setFocus();
}

// Replaces the whole text, so a title typed by hand is lost when the chart choice changes.
void TFormCrRiepil::setChartTitle() {
    TitleEdit->setText(PeriodChartTitle(summary_.Kind, ScheduleButton->isChecked()));
}

void TFormCrRiepil::showChart(ChartKind kind, bool leadingZero) {
    if (WritePeriodChartData(summary_.Grid, TitleEdit->text(), ScheduleButton->isChecked(), leadingZero))
        OpenChartWindow(kind);
}

void TFormCrRiepil::printSummary() {
    const TextGrid& g = summary_.Grid;
    // The job is named by the summary and its schedule, not by the title's day stamp.
    const GridPrintJobScope job(PrintJobTitle(windowTitle(), ScheduleFile));
    // The report number 17 goes to PrintGrid and to both column helpers; the three must stay the
    // same or the column settings would belong to another report.
    PrintGrid(g, 17, 1, g.columnCount() - 1, 0, g.rowCount() - 1, 0, ReportLeftAlignedColumns(17),
              ReportColumnFlags(17), TodayStamp() + windowTitle(), QString(), QString());
}

// Runs on show as well as on resize, so the columns are fitted to the viewport before the user
// first sees them.
void TFormCrRiepil::layoutGrid() {
    const std::array<int, PeriodColumnCount> widths = LayoutPeriodGrid(Grid->viewport()->width());
    for (int c = 0; c < PeriodColumnCount; ++c) Grid->setColumnWidth(c, widths[std::size_t(c)]);
}

void TFormCrRiepil::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    layoutGrid();
}

void TFormCrRiepil::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    layoutGrid();
}

void InstallPeriodSummaryWindow(QWidget* parent) {
    // The lambda keeps the parent pointer, so the parent must live as long as this viewer can be
    // called. The window is a local and exec blocks, so its reference to the summary stays valid
    // until it closes.
    SetPeriodSummaryViewer([parent](PeriodSummary& summary) {
        TFormCrRiepil window(summary, parent);
        window.exec();
    });
}

}  // namespace quib
