/*
 * Shows one site's balances for one year in a read-only grid, by month or by quarter, and opens a
 * month's sheet from it. The site and year boxes lead to the globals CostSiteFile, CostMonth and
 * CostYear; the balances are then loaded or recomputed, and the grid is rebuilt from them. The
 * window remembers the year and site last shown and compares them with the boxes before printing
 * or opening a sheet. Selecting a month also writes the globals, so the function that runs the
 * window saves them beforehand and restores them at the end.
 */
#include "costbook/ui/monthly_balances_window.h"

#include "core/colours.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/text.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/text_grid_model.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "costbook/monthly_balances.h"
#include "costbook/ui/month_sheet_window.h"
#include "estimating/row_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <climits>

namespace quib {

// Income green, expense red, the balance by its sign, the running balance black on a darker
// band; the current row tinted.
class BalancesGridModel : public TextGridModel {
public:
    using TextGridModel::TextGridModel;
    // Grid row to tint, written by updateSheetButton(); -1 matches no row. Changing it emits no
    // model signal, so the view has to be repainted by whoever sets it.
    int currentRow = -1;

    // Answers the colour and alignment roles here and leaves the others, the text among them, to
    // the base model. The balance colour is worked out from the cell's own text or figure at each
    // call, so it follows a rebuilt grid without extra state.
    QVariant data(const QModelIndex& index, int role) const override {
        const int row = gridRow(index);
        switch (role) {
        case Qt::ForegroundRole:
            switch (index.column()) {
            case MonthlyBalanceIncome: return QColor(0, 128, 0);
            case MonthlyBalanceExpense: return QColor(255, 0, 0);
            case MonthlyBalanceBalance: return SignColor(grid()->cell(row, MonthlyBalanceBalance));
            default: return QColor(Qt::black);
            }
        case Qt::BackgroundRole: {
            QColor back = row == currentRow ? CurrentRowColour
                                            : (row % 2 == 1 ? QColor(Qt::white) : QColor(Colours.HighlightRows2));
            // Shaded after the row colour is chosen, so the running balance column stays distinct
            // in the tinted row too.
            if (index.column() == MonthlyBalanceRunning) back = ShadeColor(back, -12);
            return back;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (index.column() == MonthlyBalancePeriod ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter));
        default: return TextGridModel::data(index, role);
        }
    }
};

// Builds the widgets first and connects them last, so filling the period list does not start a
// recomputation while the window is half built.
TFormpSalMen::TFormpSalMen(QWidget* parent) : QuibDialog(QStringLiteral("FormpSalMen"), parent) {
    setWindowTitle(QStringLiteral("Saldi Mensili"));
    setHelpPage(QStringLiteral("costi/saldi_mensili.html"));
    resize(720, 520);
    auto* top = new QVBoxLayout(this);
    grid = MonthlyBalancesGrid(false);
    grid.fixedRows = 1;
    // The model keeps a pointer to the member grid: later fills assign into that same object and
    // then call reload(), rather than replacing it.
    model_ = new BalancesGridModel(&grid, this);
    Grid = new QTableView(this);
    Grid->setModel(model_);
    Grid->verticalHeader()->hide();
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(Grid, 1);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Anno"), this));
    YearBox = new QSpinBox(this);
    // A spin box stops at 99 by default, which would clamp a year such as 2020.
    YearBox->setRange(INT_MIN / 2, INT_MAX / 2);
    row->addWidget(YearBox);
    row->addWidget(new QLabel(QStringLiteral("Cantiere"), this));
    SiteBox = new QLineEdit(this);
    row->addWidget(SiteBox, 1);
    BrowseButton = new QPushButton(QStringLiteral("Sfoglia..."), this);
    row->addWidget(BrowseButton);
    PeriodBox = new QComboBox(this);
    PeriodBox->addItems({QStringLiteral("Mensile"), QStringLiteral("Trimestrale")});
    row->addWidget(PeriodBox);
    top->addLayout(row);

    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    SheetButton = new QPushButton(QStringLiteral("Scheda"), this);
    ComputeButton = new QPushButton(QStringLiteral("Calcola"), this);
    ComputeButton->setToolTip(QStringLiteral("Ricalcola i saldi dell'anno dalle schede mensili"));
    PrintButton = new QPushButton(QStringLiteral("Stampa"), this);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), this);
    buttons->addWidget(helpButton());
    buttons->addWidget(SheetButton);
    buttons->addStretch(1);
    for (QPushButton* b : {BrowseButton, SheetButton, ComputeButton, PrintButton, CloseButton}) {
        // In a dialog, Enter presses an auto-default button; without this, confirming the site box
        // with Enter could also set off a command.
        b->setAutoDefault(false);
        if (b != BrowseButton && b != SheetButton) buttons->addWidget(b);
    }
    top->addWidget(panel);

    connect(Grid, &QTableView::clicked, this, [this] { updateSheetButton(); });
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateSheetButton(); });
    connect(Grid, &QTableView::doubleClicked, this, [this] { openSelectedSheet(true); });
    connect(SheetButton, &QPushButton::clicked, this, [this] { openSelectedSheet(false); });
    connect(ComputeButton, &QPushButton::clicked, this, &TFormpSalMen::recompute);
    // Switching between months and quarters recomputes the year from the sheets, not just the
    // grouping of the rows.
    connect(PeriodBox, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        followBoxes();
        // A year whose figures are unknown would print as a year without registrations.
        if (!MonthBalancesFaults.isEmpty()) {
            ErrorBox(YearNotRecomputedMessage(MonthBalancesFaults));
            return;
        }
        PrintMonthlyBalances(grid, shownYear_, shownSite_);
    });
    // A new year or site shows its balances, as at opening.
    connect(YearBox, &QSpinBox::valueChanged, this, [this] { followBoxes(); });
    // Also emitted when the box merely loses focus; followBoxes() compares the values, so an
    // unchanged site is not loaded again.
    connect(SiteBox, &QLineEdit::editingFinished, this, [this] { followBoxes(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        QString site = SiteBox->text();
        if (!ChooseCostSite(site)) return;
        SiteBox->setText(site);
        SetCostSite(site, true);
        // setText() does not emit editingFinished, so the new site's figures have to be requested
        // here.
        showBalances();
    });
}

bool TFormpSalMen::quarterly() const { return PeriodBox->currentIndex() == 1; }

void TFormpSalMen::fillGrid() {
    // Read before the reload, since the row number is what carries the selection over to the new
    // grid. It is restored only if that row still exists: row 11 is dropped when the new grid has
    // 11 rows or fewer. Row 0, the heading, counts as no selection.
    const int keep = selectedRow();
    grid = MonthlyBalancesGrid(quarterly());
    grid.fixedRows = 1;
    model_->reload();
    fitColumns();
    if (keep > 0 && keep < grid.rowCount()) Grid->setCurrentIndex(model_->indexOf(keep, 0));
    updateSheetButton();
}

// The site is set first because CostSiteFile is what gets loaded. The shown year must be stored
// before fillGrid(), which ends in updateSheetButton(), where it is copied to CostYear.
void TFormpSalMen::showBalances() {
    SetCostSite(SiteBox->text(), false);
    shownYear_ = YearBox->value();
    shownSite_ = SiteBox->text();
    LoadSiteFiles(CostSiteFile, shownYear_, false);
    fillGrid();
}

void TFormpSalMen::followBoxes() {
    if (YearBox->value() != shownYear_ || SiteBox->text() != shownSite_) showBalances();
}

// Takes year and site straight from the boxes, so callers need no followBoxes() first.
void TFormpSalMen::recompute() {
    updateSheetButton();
    SetCostSite(SiteBox->text(), false);
    shownYear_ = YearBox->value();
    shownSite_ = SiteBox->text();
    RecomputeMonthlyBalances(CostSiteFile, shownYear_);
    fillGrid();
}

int TFormpSalMen::selectedRow() const {
    const QModelIndex current = Grid->currentIndex();
    return current.isValid() ? model_->gridRow(current) : 0;
}

// Does more than show the button: in the monthly view, selecting row 3 sets CostMonth to 3 and
// CostYear to the shown year, which is the month the sheet then opens on. Other rows and the
// quarterly view hide the button and leave both globals alone.
void TFormpSalMen::updateSheetButton() {
    const int row = selectedRow();
    model_->currentRow = row;
    const bool show = !quarterly() && row >= 1 && row <= 12;
    SheetButton->setVisible(show);
    if (show) {
        CostMonth = row;
        CostYear = shownYear_;
        SheetButton->setText(QStringLiteral("Vis. P.N. di ") + MonthName(row));
        SheetButton->setToolTip(QStringLiteral("Visualizza la scheda di Prima Nota del mese di ") + MonthName(row));
    }
    // Repaints the rows whose tint changed with currentRow.
    Grid->viewport()->update();
}

void TFormpSalMen::openSelectedSheet(bool thenRecompute) {
    followBoxes();
    updateSheetButton();
    // The button's visibility doubles as the test for a valid month, so a double click on a
    // quarter or a heading opens nothing.
    if (!SheetButton->isVisible()) return;
    SetCostSite(SiteBox->text(), false);
    ShowMonthSheet(this);
    // The sheet may have been saved: the grid never keeps figures the files no longer hold.
    if (thenRecompute)
        recompute();
    else
        showBalances();
}

void TFormpSalMen::fitColumns() {
    // One pixel less per column keeps the sum within the viewport; below 40 pixels each, the
    // columns stop shrinking and the grid scrolls sideways.
    const int width = Grid->viewport()->width() / MonthlyBalanceColumnCount - 1;
    for (int c = 0; c < MonthlyBalanceColumnCount; ++c) Grid->setColumnWidth(c, std::max(width, 40));
}

void TFormpSalMen::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumns();
}

void TFormpSalMen::applyColours() {
    QuibDialog::applyColours();
    const QString table = QColor(Colours.Table1).name();
    SiteBox->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(table));
    PeriodBox->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; }").arg(table));
}

// Runs the window modally and puts the three globals back afterwards, because browsing and
// selecting months overwrite them.
void ShowMonthlyBalances(QWidget* parent) {
    const int month = CostMonth, year = CostYear;
    const QString site = CostSiteFile;
    TFormpSalMen window(parent);
    window.SiteBox->setText(CostSiteFile);
    {
        // The boxes are filled first and the year read once, so a damaged file is named once.
        const QSignalBlocker blockYear(window.YearBox);
        const QSignalBlocker blockPeriod(window.PeriodBox);
        // With no current year, that is zero or less, the window starts on today's.
        window.YearBox->setValue(CostYear > 0 ? CostYear : TodayYear);
        window.PeriodBox->setCurrentIndex(0);
    }
    window.showBalances();
    window.exec();
    if (CostSiteFile != site) SetCostSite(site, true);
    CostMonth = month;
    CostYear = year;
}

}  // namespace quib
