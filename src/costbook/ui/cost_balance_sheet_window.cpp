/*
 * Collects the settings of the balance sheet from the controls, has it computed into sheet and
 * shows it in a grid. The path runs from params(), a snapshot of the controls, through compute(),
 * which fills sheet and keeps the snapshot in lastParams, to refresh(), which makes the model
 * reload. Printing works from sheet and lastParams, so settings touched after a computation have
 * no part in it until the next one. Several commands change the program-wide current site as they
 * go, and ShowCostBalanceSheet puts the earlier one back once the dialog has closed.
 */
#include "costbook/ui/cost_balance_sheet_window.h"

#include "core/busy_cursor.h"
#include "core/config_sets.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/grid_cell_delegate.h"
#include "costbook/cost_files.h"
#include "costbook/cost_search.h"
#include "costbook/cost_state.h"
#include "costbook/ui/cost_codes_windows.h"
#include "costbook/ui/cost_grid_model.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace quib {

// Written by ShowCostBalanceSheet whenever the window closes, even if nothing was computed; until
// then set is false and the opening range comes from the year.
CostBalanceRangeMemory CostBalanceRange;

namespace {

// Auto-default is switched off because a push button in a QDialog has it on by default, and Enter
// typed in one of the line edits would then press a button.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& hint = QString()) {
    auto* b = new QPushButton(caption, parent);
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Builds the rows from top to bottom, then connects the signals, and only then sets the starting
// state. Ticks made while building, such as the fifth position, reach no handler, so the three
// calls at the end are what bring visibility, buttons and grid into line.
TFormpBilanc::TFormpBilanc(QWidget* parent) : QuibDialog(QStringLiteral("FormpBilanc"), parent) {
    setWindowTitle(QStringLiteral("Bilancio"));
    setHelpPage(QStringLiteral("costi/bilancio.html"));
    resize(980, 640);
    auto* top = new QVBoxLayout(this);

    auto* mainRow = new QHBoxLayout;
    MainCheck = new QCheckBox(QStringLiteral("Cantiere"), this);
    MainCheck->setChecked(true);
    MainBox = new QLineEdit(this);
    MainBox->setObjectName(QStringLiteral("MainBox"));
    MainBrowse = MakeButton(this, QStringLiteral("Sfoglia..."));
    mainRow->addWidget(MainCheck);
    mainRow->addWidget(MainBox, 1);
    mainRow->addWidget(MainBrowse);
    mainRow->addWidget(new QLabel(QStringLiteral("dal "), this));
    FromDate = new CostDateBox(this);
    mainRow->addWidget(FromDate);
    mainRow->addWidget(new QLabel(QStringLiteral("al  "), this));
    ToDate = new CostDateBox(this);
    mainRow->addWidget(ToDate);
    top->addLayout(mainRow);

    auto* extras = new QGroupBox(QStringLiteral(" Inserire in bilancio anche i seguenti cantieri: "), this);
    auto* extrasRow = new QHBoxLayout(extras);
    for (std::size_t i = 0; i < 2; ++i) {
        ExtraChecks[i] = new QCheckBox(extras);
        ExtraBoxes[i] = new QLineEdit(extras);
        ExtraBrowse[i] = MakeButton(extras, QStringLiteral("Sfoglia..."));
        extrasRow->addWidget(ExtraChecks[i]);
        extrasRow->addWidget(ExtraBoxes[i], 1);
        extrasRow->addWidget(ExtraBrowse[i]);
    }
    top->addWidget(extras);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The model keeps a pointer to sheet.grid, so sheet must outlive it, which the destructor
    // takes care of. A computation changes the grid in place and the model needs only a reload.
    model_ = new CostGridModel(&sheet.grid, this);
    model_->shadedColumns = {{BalanceIncome, 12}, {BalanceExpense, 12}};
    model_->rightColumns = {BalancePercent, BalanceIncome, BalanceExpense, BalanceSum};
    // Runs while the grid is drawn and reads the sheet as it stands then, so the colours need no
    // update of their own after a computation.
    model_->textColour = [this](int row, int column) -> QColor {
        switch (column) {
        case BalanceIncome: return QColor(0, 128, 0);
        case BalanceExpense: return QColor(255, 0, 0);
        case BalancePercent:
            // The percentage takes the colour of the side it belongs to: a row with a blank income
            // cell is red like the expenses, a row with anything in that cell is green.
            return TrimBlanks(sheet.grid.cell(row, BalanceIncome)).isEmpty() ? QColor(255, 0, 0)
                                                                             : QColor(0, 128, 0);
        case BalanceSum: return SignColor(sheet.grid.cell(row, column));
        default: return QColor(Qt::black);
        }
    };
    Grid->setModel(model_);
    Grid->setItemDelegate(new GridCellDelegate(Grid));
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // No horizontal scrolling is needed, as fitColumns shares out the width of the viewport.
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(20);
    top->addWidget(Grid, 1);

    auto* options = new QHBoxLayout;
    GroupCheck = new QCheckBox(QStringLiteral(" Raggruppa codici"), this);
    options->addWidget(GroupCheck);
    for (std::size_t i = 0; i < 5; ++i) {
        PositionChecks[i] = new QCheckBox(this);
        options->addWidget(PositionChecks[i]);
    }
    // The position boxes stay hidden until grouping is ticked, but params() reads them either way,
    // so this tick counts from the start.
    PositionChecks[4]->setChecked(true);
    options->addSpacing(16);
    FilterCheck = new QCheckBox(QStringLiteral("Utilizza filtro sui codici"), this);
    FilterBox = new QLineEdit(this);
    FilterBox->setToolTip(QStringLiteral("* per indicare qualsiasi carattere"));
    FilterBox->setMaximumWidth(80);
    DifferentCheck = new QCheckBox(QStringLiteral("diverso"), this);
    options->addWidget(FilterCheck);
    options->addWidget(FilterBox);
    options->addWidget(DifferentCheck);
    options->addSpacing(16);
    SumCheck = new QCheckBox(QStringLiteral("Somma riga"), this);
    SumCheck->setToolTip(QStringLiteral("Per sommare gli importi della riga attiva"));
    SumBox = new QLineEdit(this);
    SumBox->setAlignment(Qt::AlignRight);
    SumClearButton = MakeButton(this, QStringLiteral("C"), QStringLiteral("Ripulisce casella somma"));
    options->addWidget(SumCheck);
    options->addWidget(SumBox);
    options->addWidget(SumClearButton);
    options->addStretch(1);
    top->addLayout(options);

    auto* buttons = new QHBoxLayout;
    ComputeButton = MakeButton(this, QStringLiteral("Calcola"));
    PrintButton = MakeButton(this, QStringLiteral("Stampa"));
    CodesButton = MakeButton(this, QStringLiteral("Codici"), QStringLiteral("Visualizza i Codici Movimento"));
    StoreButton =
        MakeButton(this, QStringLiteral("Memorizza"),
                   QStringLiteral("Memorizza la configurazione dei parametri utilizzati nella finestra"));
    LoadButton = MakeButton(this, QStringLiteral("Carica"),
                            QStringLiteral("Carica una configurazione precedentemente memorizzata"));
    CloseButton = MakeButton(this, QStringLiteral("Chiudi"));
    for (QPushButton* b : {ComputeButton, PrintButton, CodesButton, StoreButton, LoadButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    buttons->addWidget(helpButton());
    top->addLayout(buttons);

    // The cursor is read before setText, which would leave it at the end, and is put back
    // afterwards. setText does not emit textEdited, so the handler does not call itself.
    QObject::connect(FilterBox, &QLineEdit::textEdited, FilterBox, [this](const QString& text) {
        const QString upper = UpperText(text);
        if (upper == text) return;
        const int cursor = FilterBox->cursorPosition();
        FilterBox->setText(upper);
        FilterBox->setCursorPosition(cursor);
    });
    connect(FilterBox, &QLineEdit::editingFinished, this,
            [this] { FilterBox->setText(NormaliseCostCode(FilterBox->text(), false)); });
    // A site typed by hand becomes the current one when editing ends, not at each key; a blank box
    // leaves the current site alone.
    connect(MainBox, &QLineEdit::editingFinished, this, [this] {
        if (!TrimBlanks(MainBox->text()).isEmpty()) SetCostSite(MainBox->text().trimmed(), true);
        updateButtons();
    });
    // textChanged also fires when code sets the text, so browsing, loading a configuration and the
    // opening of the window refresh the buttons too.
    for (QLineEdit* box : {MainBox, ExtraBoxes[0], ExtraBoxes[1]})
        connect(box, &QLineEdit::textChanged, this, &TFormpBilanc::updateButtons);
    for (QCheckBox* check : {MainCheck, ExtraChecks[0], ExtraChecks[1]})
        connect(check, &QCheckBox::toggled, this, &TFormpBilanc::updateButtons);
    connect(MainBrowse, &QPushButton::clicked, this, [this] { browse(MainBox); });
    for (std::size_t i = 0; i < 2; ++i)
        connect(ExtraBrowse[i], &QPushButton::clicked, this, [this, i] { browse(ExtraBoxes[i]); });
    connect(GroupCheck, &QCheckBox::toggled, this, &TFormpBilanc::updateOptionalControls);
    connect(FilterCheck, &QCheckBox::toggled, this, &TFormpBilanc::updateOptionalControls);
    connect(SumClearButton, &QPushButton::clicked, this, [this] { SumBox->clear(); });
    connect(ComputeButton, &QPushButton::clicked, this, &TFormpBilanc::compute);
    connect(PrintButton, &QPushButton::clicked, this, &TFormpBilanc::print);
    connect(CodesButton, &QPushButton::clicked, this, &TFormpBilanc::pickCode);
    connect(StoreButton, &QPushButton::clicked, this, &TFormpBilanc::storeConfiguration);
    connect(LoadButton, &QPushButton::clicked, this, &TFormpBilanc::loadConfiguration);
    connect(CloseButton, &QPushButton::clicked, this, &TFormpBilanc::reject);
    // The view's index is turned into a row of sheet.grid first, since rowClicked and currentRow
    // both count in grid rows.
    connect(Grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) rowClicked(model_->gridRow(index));
    });
    updateOptionalControls();
    updateButtons();
    refresh();
}

// The view and the model are children of the dialog, which Qt would delete only after the member
// sheet is gone. Deleting them here, the view before its model, keeps the model's pointer valid to
// the end.
TFormpBilanc::~TFormpBilanc() {
    delete Grid;
    delete model_;
}

void TFormpBilanc::setRange(const DateParts& from, const DateParts& to) {
    FromDate->setParts(from);
    ToDate->setParts(to);
}

DateParts TFormpBilanc::fromDate() const { return FromDate->parts(); }

DateParts TFormpBilanc::toDate() const { return ToDate->parts(); }

// Sites are trimmed here, so a box holding only spaces counts as empty. Hidden controls are read
// like visible ones: the filter text is handed over even while the filter is off, with filterOn
// telling the two cases apart.
CostBalanceParams TFormpBilanc::params() const {
    CostBalanceParams p;
    p.mainTicked = MainCheck->isChecked();
    p.mainSite = MainBox->text().trimmed();
    for (std::size_t i = 0; i < 2; ++i) {
        p.extraTicked[i] = ExtraChecks[i]->isChecked();
        p.extraSites[i] = ExtraBoxes[i]->text().trimmed();
    }
    p.from = fromDate();
    p.to = toDate();
    p.filterOn = FilterCheck->isChecked();
    p.filterBox = FilterBox->text();
    p.different = DifferentCheck->isChecked();
    p.grouping = GroupCheck->isChecked();
    for (std::size_t i = 0; i < 5; ++i) p.positions[i] = PositionChecks[i]->isChecked();
    return p;
}

// Uses the same CostBalanceSites test as compute(), so the buttons are enabled exactly when
// compute() would find a site to work on.
void TFormpBilanc::updateButtons() {
    const bool any = !CostBalanceSites(params()).isEmpty();
    for (QPushButton* b : {ComputeButton, PrintButton, CodesButton}) {
        b->setEnabled(any);
    }
}

void TFormpBilanc::updateOptionalControls() {
    for (QCheckBox* c : PositionChecks) c->setVisible(GroupCheck->isChecked());
    FilterBox->setVisible(FilterCheck->isChecked());
    DifferentCheck->setVisible(FilterCheck->isChecked());
}

// A row number of -1 means that no row is current. The columns are fitted again after the reload.
void TFormpBilanc::refresh() {
    model_->currentRow = Grid->currentIndex().isValid() ? model_->gridRow(Grid->currentIndex()) : -1;
    model_->reload();
    fitColumns();
}

// The fixed columns get whole percentages of the viewport, rounded down, and the description takes
// the rest, so rounding leaves no gap. At 900 pixels the shares give 54, 54 and three times 117,
// 459 in all, and the description gets 441. It never falls below 40.
void TFormpBilanc::fitColumns() {
    const int width = Grid->viewport()->width();
    static const int shares[BalanceColumnCount] = {6, 0, 6, 13, 13, 13};
    int used = 0;
    for (int c = 0; c < BalanceColumnCount; ++c) {
        if (c == BalanceDescription) continue;
        const int w = width * shares[c] / 100;
        Grid->setColumnWidth(c, w);
        used += w;
    }
    Grid->setColumnWidth(BalanceDescription, std::max(40, width - used));
}

// Grid does not exist yet when the constructor calls resize, but Qt holds the resize event of a
// hidden widget back until it is about to be shown, so fitColumns finds it built.
void TFormpBilanc::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumns();
}

// The questions and refusals come before the sheet is cleared, so a computation turned down leaves
// the former sheet, its title and lastParams as they were.
void TFormpBilanc::compute() {
    const CostBalanceParams p = params();
    // Only the years count: 2010 to 2020 differs by 10 and goes ahead, 2010 to 2021 asks first.
    if (std::abs(p.to.year - p.from.year) > 10 &&
        !AskYesNo(QStringLiteral("Confermi elaborazione superiore a 10 anni")))
        return;
    // Equal dates pass, so a range of a single day is allowed.
    if (DateSortKey(p.to.day, p.to.month, p.to.year) < DateSortKey(p.from.day, p.from.month, p.from.year)) {
        ErrorBox(QStringLiteral("Intervallo errato"));
        return;
    }
    if (CostBalanceSites(p).isEmpty()) {
        ErrorBox(QStringLiteral("Nessun cantiere indicato"));
        return;
    }
    ClearCostBalanceSheet(sheet);
    // The main site is made current whenever its box is filled, even if its tick is off. This also
    // undoes a browse for an extra site, which had made that one current.
    if (!p.mainSite.isEmpty()) SetCostSite(p.mainSite, true);
    setWindowTitle(QStringLiteral("Bilancio dal ") + DateToText(p.from) + QStringLiteral(" al ") +
                   DateToText(p.to));
    {
        // The block ends the busy cursor before any message box opens.
        BusyCursor busy;
        ComputeCostBalanceSheet(sheet, p);
    }
    // Kept for print(), which must describe the sheet on show and not what the controls say by
    // then.
    lastParams = p;
    // The selection belonged to the former rows; with it cleared, refresh() sets the model's
    // current row to -1.
    Grid->setCurrentIndex(QModelIndex());
    refresh();
    // Messages come after the refresh, so the grid already holds the new result behind them.
    if (!sheet.missingCodes.isEmpty()) ErrorBox(MissingCodesMessage(sheet.missingCodes));
    if (!sheet.damaged.isEmpty()) ErrorBox(CostBalanceRefusal(sheet));
}

// A sheet with damaged data is refused with the message compute() gave. A totals row of 0 stands
// for a sheet not computed yet.
void TFormpBilanc::print() {
    if (!sheet.damaged.isEmpty()) {
        ErrorBox(CostBalanceRefusal(sheet));
        return;
    }
    if (sheet.totalsRow == 0) {
        ErrorBox(QStringLiteral("Calcolare il bilancio prima di stamparlo"));
        return;
    }
    PrintCostBalanceSheet(sheet, lastParams, windowTitle());
}

// PickCostCode is given no site, so the one in MainBox is made current beforehand. The code picked
// goes into the filter only while that box is on screen, that is with the filter ticked; otherwise
// it is dropped.
void TFormpBilanc::pickCode() {
    if (!TrimBlanks(MainBox->text()).isEmpty()) SetCostSite(MainBox->text().trimmed(), true);
    const QString code = PickCostCode(this);
    if (!code.isEmpty() && FilterBox->isVisible()) FilterBox->setText(code);
}

// Serves the main and the extra boxes alike. Cancelling changes neither the box nor the current
// site; a choice makes the site current even when it is an extra one.
void TFormpBilanc::browse(QLineEdit* box) {
    QString site = box->text().trimmed();
    if (!ChooseCostSite(site)) return;
    box->setText(site);
    SetCostSite(site, true);
    updateButtons();
}

// The running sum lives only as the text of SumBox, which is passed in and replaced by the result.
// On an error the text stays for the user to correct, and the clicked row still becomes the
// current one.
void TFormpBilanc::rowClicked(int gridRow) {
    if (SumCheck->isChecked()) {
        bool error = false;
        const QString sum =
            AddCostRowToSum(SumBox->text(), sheet.grid, gridRow, BalanceIncome, BalanceExpense, error);
        if (error)
            ErrorBox(QStringLiteral("Valore numerico errato"));
        else
            SumBox->setText(sum);
    }
    model_->currentRow = gridRow;
    model_->refresh();
}

// Takes the texts as they stand in the boxes, without the trimming done by params(). The sum box
// is stored too, but the computed sheet is not. An empty path means that no configuration was
// chosen.
void TFormpBilanc::storeConfiguration() {
    const QString path = ChooseConfiguration(QString(), QString(), QString(), QStringLiteral("~02"),
                                             QString(), QString(), true, false);
    if (path.isEmpty()) return;
    CostBalanceConfig c;
    c.sumRow = SumCheck->isChecked();
    for (std::size_t i = 0; i < 5; ++i) c.positions[i] = PositionChecks[i]->isChecked();
    for (std::size_t i = 0; i < 2; ++i) {
        c.extraTicked[i] = ExtraChecks[i]->isChecked();
        c.extraSites[i] = ExtraBoxes[i]->text();
    }
    c.different = DifferentCheck->isChecked();
    c.filterOn = FilterCheck->isChecked();
    c.grouping = GroupCheck->isChecked();
    c.from = fromDate();
    c.to = toDate();
    c.sumBox = SumBox->text();
    c.filterBox = FilterBox->text();
    c.mainSite = MainBox->text();
    QString error;
    if (!WriteCostBalanceConfig(path, c, &error))
        ErrorBox(QStringLiteral("Impossibile scrivere il file ") + path +
                 (error.isEmpty() ? QString() : "\n" + error));
}

void TFormpBilanc::loadConfiguration() {
    const QString path = ChooseConfiguration(QString(), QString(), QString(), QStringLiteral("~02"),
                                             QString(), QString(), false, false);
    if (path.isEmpty()) return;
    CostBalanceConfig c;
    // The dates on show go in first, so they stay wherever reading sets no others. If reading
    // fails, no control is touched.
    c.from = fromDate();
    c.to = toDate();
    if (!ReadCostBalanceConfig(path, c)) return;
    SumCheck->setChecked(c.sumRow);
    for (std::size_t i = 0; i < 5; ++i) PositionChecks[i]->setChecked(c.positions[i]);
    for (std::size_t i = 0; i < 2; ++i) {
        ExtraChecks[i]->setChecked(c.extraTicked[i]);
        ExtraBoxes[i]->setText(c.extraSites[i]);
    }
    DifferentCheck->setChecked(c.different);
    FilterCheck->setChecked(c.filterOn);
    GroupCheck->setChecked(c.grouping);
    setRange(c.from, c.to);
    SumBox->setText(c.sumBox);
    FilterBox->setText(c.filterBox);
    // setText does not emit editingFinished, so loading does not make this site current; compute()
    // and pickCode() do that when they run. The sheet on show also stays until the next
    // computation.
    MainBox->setText(c.mainSite);
    updateOptionalControls();
    updateButtons();
}

void ShowCostBalanceSheet(QWidget* parent) {
    const QString before = CostSiteFile;
    TFormpBilanc window(parent);
    // Must come before the test of ComputeButton below: filling the box is what enables it.
    window.MainBox->setText(CostSiteFile);
    if (CostBalanceRange.set) {
        window.setRange(CostBalanceRange.from, CostBalanceRange.to);
    } else {
        const int year = CostYear > 0 ? CostYear : TodayYear;
        window.setRange(DateParts{1, 1, year}, DateParts{31, 12, year});
    }
    window.updateOptionalControls();
    // Up to three calendar years are computed at once; longer runs wait for "Calcola".
    const DateParts from = window.fromDate(), to = window.toDate();
    // Counted in years alone: 2020 to 2022 differs by 2 and is computed, 2020 to 2023 waits.
    if (to.year - from.year <= 2 && window.ComputeButton->isEnabled()) window.compute();
    window.updateButtons();
    window.exec();
    // The dates are read while the window still exists, however it was closed.
    CostBalanceRange = {true, window.fromDate(), window.toDate()};
    if (CostSiteFile != before) SetCostSite(before, true);
}

}  // namespace quib
