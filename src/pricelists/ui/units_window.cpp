/*
 * Shows the units of measure in a grid, either to edit the list or to pick one unit from it. The
 * grid data sits in grid_, which the helper functions change directly, so the model must be told
 * afterwards for the view to follow. Each run goes through ShowUnits, which loads the list, blocks
 * in exec and then reads the unit from the current row if selectCurrent closed the window. One
 * shared window serves successive calls, so ShowUnits sets the mode and clears the selection each
 * time.
 */
#include "pricelists/ui/units_window.h"

#include "core/ui/grid_cell_delegate.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "pricelists/units.h"
#include "printing/grid_print_service.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace quib {

TForm_Umis* Form_Umis = nullptr;

namespace {

// Auto-default is off so that Enter in the dialog does not press one of these buttons.
QPushButton* Button(const QString& caption, const QString& hint, QWidget* parent, QBoxLayout* layout) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    if (!hint.isEmpty()) button->setToolTip(hint);
    layout->addWidget(button);
    return button;
}

}  // namespace

TForm_Umis::TForm_Umis(QWidget* parent) : QuibDialog(QStringLiteral("Form_Umis"), parent) {
    setWindowTitle(QStringLiteral("Unità di misura"));
    setFixedCellsTable2(true);
    setHelpPage(QStringLiteral("utilita/unita_misura.html"));
    auto* layout = new QHBoxLayout(this);
    Grid = new QTableView(this);
    model_ = new TextGridModel(&grid_, this);
    model_->setEditable(true);
    Grid->setModel(model_);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    Grid->verticalHeader()->setVisible(false);
    Grid->horizontalHeader()->setStretchLastSection(true);
    SetGridRowHeight(Grid, GridFontRowHeight(Grid->font()));
    auto* delegate = new GridCellDelegate(Grid);
    // The event filter on Grid sees keys sent to the grid itself, not to an open cell editor; this
    // callback brings the delegate's case to the same confirmRow.
    delegate->setLeaveByKey([this](bool down) { confirmRow(down); });
    Grid->setItemDelegate(delegate);
    Grid->installEventFilter(this);
    layout->addWidget(Grid, 1);

    auto* buttons = new QVBoxLayout;
    SelectButton = Button(QStringLiteral("Seleziona"), QStringLiteral("Seleziona l'unità di misura attiva"),
                          this, buttons);
    SaveButton = Button(QStringLiteral("Salva"), QStringLiteral("Salva l'elenco delle unità di misura"), this,
                        buttons);
    PrintButton = Button(QStringLiteral("Stampa"), QStringLiteral("Stampa l'elenco delle unità di misura"), this,
                         buttons);
    SortButton =
        Button(QStringLiteral("Ordina"),
               QStringLiteral("Effettua l'ordinamento alfabetico delle unità di misura"), this, buttons);
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("Help"));
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    HelpButton->setAutoDefault(false);
    buttons->addWidget(HelpButton);
    CloseButton = Button(QStringLiteral("Chiudi"), QString(), this, buttons);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(SelectButton, &QPushButton::clicked, this, &TForm_Umis::selectCurrent);
    connect(SaveButton, &QPushButton::clicked, this, &TForm_Umis::save);
    connect(SortButton, &QPushButton::clicked, this, &TForm_Umis::sort);
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        PrintGrid(grid_, 1, 0, 0, 0, FindLastFilledGridRow(grid_, 0, 0), 0, ReportLeftAlignedColumns(1),
                  ReportColumnFlags(1), QStringLiteral("Unità di misura"), QString(), QString());
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // While editing, a double click opens the cell instead of choosing the unit.
    connect(Grid, &QTableView::doubleClicked, this, [this] {
        if (!edit_) selectCurrent();
    });
    resize(260, 420);
}

// Result takes the initial value first, so a cancelled window hands it back with false. In edit
// mode a successful save also counts as a selection and returns true with the current row's unit.
bool TForm_Umis::ShowUnits(bool edit, const QString& initial, QString& result) {
    result = initial;
    edit_ = edit;
    selected_ = false;
    // A unit is picked with a double click in pick mode: there the cells are not edited.
    Grid->setEditTriggers(edit ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    LoadUnitsGrid(grid_, edit);
    model_->reload();
    SelectButton->setVisible(!edit);
    setCurrentRow(1);
    Grid->setFocus();
    exec();
    if (!selected_) return false;
    result = grid_.cell(currentRow(), 0);
    return true;
}

// Without a current cell this falls back to row 1, the row ShowUnits starts on.
int TForm_Umis::currentRow() const {
    const QModelIndex i = Grid->currentIndex();
    return i.isValid() ? model_->gridRow(i) : 1;
}

// Moves the view and grid_ together, so both agree on the current row; a row the model has no
// index for is ignored.
void TForm_Umis::setCurrentRow(int row) {
    const QModelIndex i = model_->indexOf(row, 0);
    if (!i.isValid()) return;
    Grid->setCurrentIndex(i);
    Grid->scrollTo(i);
    grid_.setCurrent(row, 0);
}

// ConfirmUnitCell works on grid_ behind the model's back, hence the explicit dataChanged. The move
// stops at the last row: with a rowCount of 5, row 3 goes to 4 and row 4 stays.
void TForm_Umis::confirmRow(bool moveDown) {
    const int row = currentRow();
    ConfirmUnitCell(grid_, row);
    const QModelIndex i = model_->indexOf(row, 0);
    emit model_->dataChanged(i, i);
    if (moveDown && row + 1 < grid_.rowCount()) setCurrentRow(row + 1);
}

void TForm_Umis::selectCurrent() {
    selected_ = true;
    accept();
}

// A failed save leaves the window open. A successful one closes it in edit mode only.
void TForm_Umis::save() {
    if (!SaveUnitsGrid(grid_)) return;
    if (edit_) selectCurrent();
}

void TForm_Umis::sort() {
    if (SortUnitsGrid(grid_)) model_->reload();
}

bool TForm_Umis::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter confirms and moves down, Tab confirms and stays. Returning true keeps the key from
        // the view's and dialog's own handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            confirmRow(key != Qt::Key_Tab);
            return true;
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

// Leaves 22 pixels beside the column but never goes below 20: a grid 200 wide gives 178, one 30
// wide gives 20.
void TForm_Umis::fitColumn() { Grid->setColumnWidth(0, std::max(20, Grid->width() - 22)); }

void TForm_Umis::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumn();
}

void TForm_Umis::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    fitColumn();
}


// An existing window is kept, and the parent passed then has no effect. The destroyed handler
// clears the pointer, so the next call builds a new window instead of using a dangling one.
void CreateForm_Umis(QWidget* parent) {
    if (Form_Umis) return;
    Form_Umis = new TForm_Umis(parent);
    QObject::connect(Form_Umis, &QObject::destroyed, [] { Form_Umis = nullptr; });
}

bool ShowUnitsOfMeasure(bool edit, const QString& initial, QString& result) {
    CreateForm_Umis(nullptr);
    return Form_Umis->ShowUnits(edit, initial, result);
}

}  // namespace quib
