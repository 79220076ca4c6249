/*
 * Runs the modal editor for a rebar schedule and the smaller weight table opened from it. The
 * schedule lives in the global RebarEditor state and the window's grids and labels are views of
 * it: a handler copies the view's cursor into the state, calls a rule function on the state, then
 * reloads the views and puts the cursor back. The captioned buttons and menu items share one
 * dispatcher keyed by their text. The weight table instead works on a grid of its own and stores
 * it only on OK or a "yes" to the save question. The editor window is reused, so prepare() must
 * run before each showing.
 */
#include "accounting/ui/rebar_editor_window.h"

#include "accounting/rebar_commands.h"
#include "accounting/rebar_editing.h"
#include "accounting/rebar_file.h"
#include "accounting/rebar_state.h"
#include "core/colours.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/grid_utils.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/ui/calculator_window.h"
#include "core/ui/grid_cell_delegate.h"
#include "core/ui/text_grid_model.h"
#include "estimating/row_editor.h"
#include "printing/grid_print_service.h"

#include <QBrush>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace quib {

// The single editor window, made on the first ShowRebarScheduleEditor() call and reused later. The
// destructor clears it, so a window deleted by its parent is built again instead of being reached
// through a dangling pointer.
TForm34* Form34 = nullptr;

namespace {

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Hands Enter and Tab on a view that is not editing to the window's rule.
class KeyRule : public QObject {
public:
    // As a child of the window the filter is deleted with it, so a rule may capture the window's
    // this pointer.
    KeyRule(QObject* parent, std::function<void(bool down)> rule) : QObject(parent), rule_(std::move(rule)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A key held with Shift, Ctrl or Alt fails the modifier test and goes on to the view.
            if ((IsEnterKey(key->key()) || key->key() == Qt::Key_Tab) && key->modifiers() == Qt::NoModifier) {
                rule_(IsEnterKey(key->key()));
                // Consuming the key stops the view from moving its cursor as well, on top of the
                // move made by the rule.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> rule_;
};

// Hands a double click on a view's viewport to a rule; the click is consumed when the rule
// took it.
class DoubleClickRule : public QObject {
public:
    DoubleClickRule(QObject* parent, std::function<bool(const QPoint&)> rule) : QObject(parent), rule_(std::move(rule)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The rule runs only for a double click, because && stops at the first false part. The
        // point it gets is in the coordinates of the watched viewport.
        if (event->type() == QEvent::MouseButtonDblClick &&
            rule_(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QPoint&)> rule_;
};

// The editor's colours: structure in dark red, product in red, the current row marked,
// the number and diameter columns a shade darker.
class RebarGridModel : public TextGridModel {
public:
    using TextGridModel::TextGridModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (!grid() || !index.isValid()) return {};
        const int row = gridRow(index), column = index.column();
        if (role == Qt::ForegroundRole) {
            if (column == RebarStructureColumn) return QBrush(QColor(128, 0, 0));
            if (column == RebarProductColumn) return QBrush(QColor(255, 0, 0));
            return QBrush(Qt::black);
        }
        if (role == Qt::BackgroundRole) {
            // The current row wins over the banding: with currentRow 3, row 3 is pale blue
            // although other odd rows are white and even ones take the scheme colour.
            QColor c = row == grid()->currentRow ? QColor(230, 238, 242)
                       : row % 2 == 1            ? QColor(Qt::white)
                                                 : Colours.HighlightRows1.resolved();
            // Darkened after the row colour is chosen, so the two columns stand out in the current
            // row too.
            if (column == RebarNumberColumn || column == RebarDiameterColumn) c = c.darker(110);
            return QBrush(c);
        }
        return TextGridModel::data(index, role);
    }
};

// Set-up shared by the grids of both windows. A view does not own its model, so callers give the
// model a parent themselves.
QTableView* MakeView(QWidget* parent, TextGridModel* model) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(false);
    return view;
}

}  // namespace

// --- TForm35 ---------------------------------------------------------------------------------

TForm35::TForm35(QWidget* parent) : QuibDialog(QStringLiteral("Form35"), parent) {
    setWindowTitle(QStringLiteral("Pesi Specifici"));
    setHelpPage(QStringLiteral("utilita/unita_misura.html"));
    resize(260, 480);
    auto* layout = new QVBoxLayout(this);
    model_ = new TextGridModel(&grid_, this);
    model_->setEditable(true);
    model_->setStripedRows(true);
    model_->setNumericColumn(0, true);
    model_->setNumericColumn(1, true);
    Grid = MakeView(this, model_);
    Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    auto* delegate = new GridCellDelegate(Grid);
    // Enter or Tab inside an open cell editor arrives here, and on a closed cell through the
    // KeyRule below. Both end in enterCell(), which ignores the direction because the cursor's
    // path in this table is fixed.
    delegate->setLeaveByKey([this](bool) { enterCell(); });
    Grid->setItemDelegate(delegate);
    Grid->installEventFilter(new KeyRule(this, [this](bool) { enterCell(); }));
    // Typed edits set the flag through the model. The calculator writes to grid_ directly and so
    // sets it by hand.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { modified_ = true; });
    layout->addWidget(Grid, 1);
    auto* bar = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CalculatorButton = new QPushButton(QStringLiteral("Calcolatrice"), this);
    CalculatorButton->setToolTip(QStringLiteral("Consente l'utilizzo della calcolatrice interna al programma"));
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    QPushButton* help = helpButton();
    help->setText(QStringLiteral("&Help"));
    for (QPushButton* b : {OkButton, CalculatorButton, CancelButton, help}) {
        // Push buttons in a dialog are auto-default, so without this Enter could press one of them
        // while the user is filling in cells.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    layout->addLayout(bar);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        syncCurrent();
        if (!StoreRebarWeightGrid(grid_)) return;  // a weight that does not read: stays open
        modified_ = false;
        // The qualified call goes straight to QDialog, past the done() override and its question
        // about saving.
        QDialog::done(Accepted);
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(CalculatorButton, &QPushButton::clicked, this, [this] {
        syncCurrent();
        // Data rows start at 1, so with currentRow 0 the result goes to row 1.
        const int row = std::max(1, grid_.currentRow);
        const QString result = ShowCalculator(grid_.cell(row, RebarWeightValueColumn), CalculatorResult, this);
        // RebarWeightCellEntered() is given no position, so the weight cell is made current first,
        // even if the cursor was in the other column.
        grid_.setCurrent(row, RebarWeightValueColumn);
        grid_.setCell(row, RebarWeightValueColumn, result);
        RebarWeightCellEntered(grid_);
        modified_ = true;
        model_->reload();
    });
    FillRebarWeightGrid(grid_);
    model_->reload();
    // Cleared last, so that nothing raised by the filling counts as an edit and an untouched table
    // closes without a question.
    modified_ = false;
    Grid->setCurrentIndex(model_->indexOf(1, RebarWeightValueColumn));
}

// Brings the view's cursor into grid_, where the rule functions look for it. Without a valid index
// the earlier position stays.
void TForm35::syncCurrent() {
    const QModelIndex i = Grid->currentIndex();
    if (i.isValid()) grid_.setCurrent(model_->gridRow(i), i.column());
}

void TForm35::enterCell() {
    syncCurrent();
    const bool read = RebarWeightCellEntered(grid_);
    modified_ = true;
    model_->reload();
    // Read after the rule has run and before the view's cursor is set, so the next position is
    // worked out from the grid and not from the reloaded view.
    const int row = grid_.currentRow, column = grid_.currentColumn;
    // A cell that does not read keeps the cursor, for mending.
    if (!read) {
        Grid->setCurrentIndex(model_->indexOf(row, column));
        return;
    }
    // The cursor zigzags through the two columns: (5, 0) goes to (5, 1), and (5, 1) to (6, 0).
    // From (36, 1), min(37, 36) gives (36, 0), so it never passes row 36.
    const QModelIndex next = column == 0 ? model_->indexOf(row, 1) : model_->indexOf(std::min(row + 1, 36), 0);
    Grid->setCurrentIndex(next);
}

void TForm35::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    const int width = Grid->viewport()->width();
    // The second column takes the remainder of the integer division, so both fill the viewport
    // exactly: 250 pixels give 82 and 168.
    Grid->setColumnWidth(0, width * 33 / 100);
    Grid->setColumnWidth(1, width - width * 33 / 100);
}

// Cancel, Esc and the window's close button arrive here as a result other than Accepted. If there
// are changes, the answer decides: "yes" stores and accepts, "no" closes without storing, anything
// else keeps the table open. A failed store keeps it open too.
void TForm35::done(int result) {
    if (result != Accepted && modified_) {
        switch (AskQuestion(QStringLiteral("Pesi Specifici"), QStringLiteral("Salvare le modifiche"), false, true)) {
        case AnswerYes:
            syncCurrent();
            if (!StoreRebarWeightGrid(grid_)) return;
            modified_ = false;
            QDialog::done(Accepted);
            return;
        // Leaves the switch with the result unchanged, so ShowRebarWeightTable() returns false and
        // the editor does not recompute.
        case AnswerNo: break;
        default: return;
        }
    }
    QuibDialog::done(result);
}

// A new form for each call, so edits that were dropped do not come back at the next opening.
// Saving through the question on closing also returns true.
bool ShowRebarWeightTable(QWidget* parent) {
    TForm35 form(parent);
    return form.exec() == QDialog::Accepted;
}

// --- TForm34 ---------------------------------------------------------------------------------

TForm34::TForm34(QWidget* parent) : QuibDialog(QStringLiteral("Form34"), parent) {
    setHelpPage(QStringLiteral("allegati\\visualizza_libretto_ferri.html"));
    resize(980, 620);
    auto* layout = new QVBoxLayout(this);
    // Two rows of buttons: the files and prints, then the rows and tools.
    auto* bar = new QHBoxLayout;
    auto* tools = new QHBoxLayout;
    // These captions are also the command keys: command() and button() compare the whole string,
    // ampersand and spaces included. A caption changed here must be changed there as well.
    const QStringList texts = {"&Apri",          "&Salva",         "Salva con &Nome", "OK",
                               "&Esci",          "S&tampa Libretto", "Stampa Tabella", "&Cancella riga",
                               "&Riga",          "&Ripeti ultima riga", "Copia &Dato", "&Mod. Rapida Dati",
                               "&Ordina",        "&Pesi Specifici", "&Calcolatrice"};
    for (const QString& text : texts) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        if (text == QLatin1String("&Ripeti ultima riga") || text == QLatin1String("Copia &Dato")) b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, [this, text] { command(text); });
        // The size is tested after the append, so the first seven buttons, up to "Stampa Tabella",
        // go in the upper row and the other eight in the lower one.
        buttons_ << b;
        (buttons_.size() <= 7 ? bar : tools)->addWidget(b);
    }
    QPushButton* help = helpButton();
    help->setText(QStringLiteral("&Help"));
    tools->addWidget(help);
    bar->addStretch();
    tools->addStretch();
    // The commands of the menus, also in the grid's pop-up menu.
    MainMenu = new QMenuBar(this);
    layout->setMenuBar(MainMenu);
    auto* popup = new QMenu(this);
    const auto addMenu = [&](const QString& title, const QStringList& items) {
        QMenu* menu = MainMenu->addMenu(title);
        for (const QString& text : items) {
            QAction* a = menu->addAction(text);
            connect(a, &QAction::triggered, this, [this, text] { command(text); });
            actions_ << a;
            // The same QAction sits in the menu and in the pop-up, so one connection serves both.
            popup->addAction(a);
        }
        popup->addSeparator();
    };
    addMenu(QStringLiteral("&Inserisci"), {QStringLiteral("&Libretto")});
    addMenu(QStringLiteral("&Modifica"),
            {QStringLiteral("C&ancella gruppo di  righe"), QStringLiteral("Copia/incolla gruppo di righe"),
             QStringLiteral("Tabella Strutture"), QStringLiteral("Crea tabella Strutture"),
             QStringLiteral("Opzioni ...")});
    // Added to the last menu, "&Modifica", with no caption yet: prepare() and each cursor move set
    // it to suit the current column. It is not in actions_, so action() does not find it, and it
    // has its own handler instead of going through command().
    SpreadItem = MainMenu->actions().last()->menu()->addAction(QString());
    popup->addAction(SpreadItem);
    connect(SpreadItem, &QAction::triggered, this, [this] {
        syncCurrent();
        RebarEditor.spreadColumn = RebarSpreadColumnFrom(RebarEditor.grid.currentColumn);
        fitColumns();
    });
    layout->addLayout(bar);
    layout->addLayout(tools);

    // The model points at the global state's grid and holds no copy, so changes made by the rule
    // functions show after a reload().
    model_ = new RebarGridModel(&RebarEditor.grid, this);
    model_->setEditable(true);
    for (int c = 0; c < RebarColumnCount; ++c) model_->setNumericColumn(c, c != RebarStructureColumn);
    Grid = MakeView(this, model_);
    Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    auto* delegate = new GridCellDelegate(Grid);
    delegate->setLeaveByKey([this](bool down) { enterCell(down); });
    Grid->setItemDelegate(delegate);
    // A cell typed into and left by a click (on another cell or elsewhere) follows the same
    // rules as one left by Enter or Tab; the key path has taken its edit by the time this runs.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& i) {
        // Remembers the cell just typed into until a key or a closing editor deals with it.
        if (i.isValid()) editedCell_ = {model_->gridRow(i), i.column()};
    });
    // Queued delivery lets the click finish first. By then the view's cursor is on the clicked
    // cell, and if a key ended the edit, enterCell() has already cleared editedCell_.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { leaveEditedCell(); },
            Qt::QueuedConnection);
    Grid->installEventFilter(new KeyRule(this, [this](bool down) { enterCell(down); }));
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->exec(Grid->viewport()->mapToGlobal(at)); });
    connect(Grid, &QTableView::clicked, this,
            [this](const QModelIndex& i) { cellClicked(model_->gridRow(i), i.column()); });
    // A double click on the structure column picks from the structures table instead of editing.
    Grid->viewport()->installEventFilter(new DoubleClickRule(this, [this](const QPoint& at) {
        const QModelIndex i = Grid->indexAt(at);
        // Returning false passes the double click on, so the other columns open their cell editor
        // as usual.
        if (!i.isValid() || i.column() != RebarStructureColumn) return false;
        // command() starts from the view's cursor, so the clicked cell has to be current before
        // the call.
        setCurrentCell(model_->gridRow(i), i.column());
        command(QStringLiteral("Tabella Strutture"));
        return true;
    }));
    // Setting a model gives the view a new selection model, so this connection must come after
    // MakeView() and would be lost if the model were replaced.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        syncCurrent();
        SpreadItem->setText(RebarSpreadCaption(RebarEditor, RebarEditor.grid.currentColumn));
        // Only partial totals are recomputed on a cursor move. The labels are set one by one,
        // because refresh() would also reload the main grid in the middle of this cursor change.
        if (RebarEditor.partialTotals) {
            ComputeRebarTotals(RebarEditor);
            totalsModel_->reload();
            LengthLabel->setText(RebarEditor.lengthLabel);
            WeightLabel->setText(RebarEditor.weightLabel);
        }
        // The highlight covers a whole row and comes from currentRow in data(). The view by itself
        // repaints only the cells it knows to have changed, so the full viewport is asked for.
        Grid->viewport()->update();
    });
    layout->addWidget(Grid, 1);

    auto* bottom = new QHBoxLayout;
    totalsModel_ = new TextGridModel(&RebarEditor.totals, this);
    totalsModel_->setStripedRows(true);
    for (int c = 1; c <= RebarDiameterCount; ++c) totalsModel_->setNumericColumn(c, true);
    TotalsGrid = MakeView(this, totalsModel_);
    TotalsGrid->horizontalHeader()->setVisible(false);
    TotalsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TotalsGrid->setMaximumHeight(120);
    connect(TotalsGrid, &QTableView::clicked, this, [this] {
        ComputeRebarTotals(RebarEditor);
        refresh();
    });
    connect(TotalsGrid, &QTableView::doubleClicked, this, [this] { command(QStringLiteral("&Pesi Specifici")); });
    bottom->addWidget(TotalsGrid, 1);
    auto* right = new QVBoxLayout;
    LengthLabel = new QLabel(this);
    WeightLabel = new QLabel(this);
    auto* scope = new QGroupBox(QStringLiteral(" Calcola "), this);
    auto* scopeLayout = new QVBoxLayout(scope);
    PartialButton = new QRadioButton(QStringLiteral("parziali "), scope);
    TotalButton = new QRadioButton(QStringLiteral("totali  "), scope);
    TotalButton->setChecked(true);
    scopeLayout->addWidget(PartialButton);
    scopeLayout->addWidget(TotalButton);
    // The two radio buttons exclude each other inside the group box, so this one signal covers a
    // switch in either direction.
    connect(PartialButton, &QRadioButton::toggled, this, [this](bool on) {
        RebarEditor.partialTotals = on;
        ComputeRebarTotals(RebarEditor);
        refresh();
    });
    AutoWidthBox = new QCheckBox(QStringLiteral("Larghezza colonne auto"), this);
    // Ticking the box fits the columns at once; clearing it leaves the widths as they are.
    connect(AutoWidthBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on) fitColumns();
    });
    right->addWidget(LengthLabel);
    right->addWidget(WeightLabel);
    right->addWidget(scope);
    right->addWidget(AutoWidthBox);
    right->addWidget(new QLabel(QStringLiteral("Dato da copiare"), this));
    CopyEdit = new QLineEdit(this);
    // textEdited comes from typing and not from setText(), so showCopyMode() and cellClicked() can
    // fill the field without writing back to the state.
    connect(CopyEdit, &QLineEdit::textEdited, this, [](const QString& text) { RebarEditor.copyText = text; });
    right->addWidget(CopyEdit);
    bottom->addLayout(right);
    layout->addLayout(bottom);
}

TForm34::~TForm34() {
    if (Form34 == this) Form34 = nullptr;
}

// Finds the action by its exact text, ampersand included, and returns nullptr if none matches.
QAction* TForm34::action(const QString& text) const {
    for (QAction* a : actions_)
        if (a->text() == text) return a;
    return nullptr;
}

// Brings the button, the mouse cursor, the edit triggers and the text field into line with the
// state. While copy mode is on no cell editor opens, so a click is left to RebarCellClicked().
// Call it after each change of copyMode, or the grid stays locked for typing.
void TForm34::showCopyMode() {
    if (QPushButton* b = button(QStringLiteral("Copia &Dato"))) b->setChecked(RebarEditor.copyMode);
    if (RebarEditor.copyMode)
        Grid->viewport()->setCursor(Qt::DragCopyCursor);
    else
        Grid->viewport()->unsetCursor();
    Grid->setEditTriggers(RebarEditor.copyMode ? QAbstractItemView::NoEditTriggers
                                               : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                                     QAbstractItemView::EditKeyPressed);
    CopyEdit->setText(RebarEditor.copyText);
}

void TForm34::cellClicked(int row, int column) {
    const bool changed = RebarCellClicked(RebarEditor, row, column);
    if (changed) {
        refresh();
        // The reload in refresh() can lose the view's cursor, so it is put back on the clicked
        // cell.
        setCurrentCell(row, column);
    }
    CopyEdit->setText(RebarEditor.copyText);
}

QPushButton* TForm34::button(const QString& text) const {
    for (QPushButton* b : buttons_)
        if (b->text() == text) return b;
    return nullptr;
}

// Makes the reused window ready for a showing: it resets the modes, opens the schedule, then sets
// font, column widths and cursor. The spread column and the automatic-width box come from globals
// that done() filled at an earlier close.
void TForm34::prepare() {
    RebarEditor.spreadColumn = DefaultIfBelow(RebarLastFittedColumn, 2, 5);
    RebarEditor.deleteAll = false;
    RebarEditor.repeatMode = false;
    RebarEditor.copyMode = false;
    AutoWidthBox->setChecked(RebarAutoColumnWidths);
    longHeadings_ = Grid->viewport()->width() > 700;
    SetRebarHeadings(RebarEditor, longHeadings_);
    OpenRebarEditor(RebarEditor);
    // A size outside 4 to 35 leaves the view's own font and row height in place.
    if (Settings.GridFontSize >= 4 && Settings.GridFontSize <= 35) {
        QFont font(Settings.GridFontName, Settings.GridFontSize);
        Grid->setFont(font);
        Grid->verticalHeader()->setDefaultSectionSize(RowHeightForFont(Settings.GridFontSize));
    }
    if (QPushButton* b = button(QStringLiteral("&Ripeti ultima riga"))) b->setChecked(false);
    PartialButton->setChecked(RebarEditor.partialTotals);
    refresh();
    TextGrid& g = RebarEditor.grid;
    // Missing entries start at 64 pixels. Stored widths above 0 then replace them one by one, so a
    // column without a stored width keeps what it has.
    g.columnWidths.resize(RebarColumnCount, 64);
    if (AutoWidthBox->isChecked()) {
        fitColumns();
    } else {
        if (LoadColumnWidths(kRebarEditorNumber)) {
            // The factor never falls below 1: at 120 dpi it is 1.25 and a stored 80 becomes 100,
            // while at 72 dpi the widths stay as stored.
            const double scale = std::max(1.0, logicalDpiX() / 96.0);
            for (int c = 0; c < RebarColumnCount; ++c)
                if (ColumnWidths[c] > 0) g.columnWidths[c] = int(std::lround(ColumnWidths[c] * scale));
        }
        ApplyColumnWidths(Grid, g);
    }
    // Taken once the widths are in place, as the baseline that storeColumnWidths() compares with
    // to see whether the user changed them.
    widthChecksum_ = ColumnWidthChecksum(g);
    setCurrentCell(1, RebarStructureColumn);
    // currentChanged fires only when the index really changes, so the caption is set here as well.
    SpreadItem->setText(RebarSpreadCaption(RebarEditor, RebarStructureColumn));
}

void TForm34::storeColumnWidths() {
    TextGrid& g = RebarEditor.grid;
    g.columnWidths.resize(RebarColumnCount, 64);
    // Widths are read back from the view, because a column dragged by the user changes only there.
    for (int c = 0; c < RebarColumnCount; ++c) g.columnWidths[c] = Grid->columnWidth(c);
    if (ColumnWidthChecksum(g) == widthChecksum_) return;
    ClearColumnWidths();
    for (int c = 0; c < RebarColumnCount; ++c) ColumnWidths[c] = g.columnWidths[c];
    // The baseline moves only when the save succeeded.
    if (SaveColumnWidths(kRebarEditorNumber)) widthChecksum_ = ColumnWidthChecksum(g);
}

void TForm34::fitColumns() {
    // An empty schedule still passes rows 0 to 1 for measuring.
    const int last = std::max(1, LastFilledRebarRow(RebarEditor));
    AutoSizeGridColumns(RebarEditor.grid, 0, RebarEditor.spreadColumn, 0, last, 60, ViewTextWidth(Grid));
    ApplyColumnWidths(Grid, RebarEditor.grid);
}

// Shows the state as it stands and computes nothing, so totals and rows must be computed before
// the call. Callers that need the cursor set it again afterwards.
void TForm34::refresh() {
    setWindowTitle(RebarEditorCaption(RebarEditor));
    model_->reload();
    totalsModel_->reload();
    LengthLabel->setText(RebarEditor.lengthLabel);
    WeightLabel->setText(RebarEditor.weightLabel);
}

void TForm34::setCurrentCell(int row, int column) {
    // The state comes first: setCurrentIndex() fires currentChanged, whose handler works from the
    // state's cursor for the caption and the partial totals.
    RebarEditor.grid.setCurrent(row, column);
    const QModelIndex i = model_->indexOf(row, column);
    Grid->setCurrentIndex(i);
    Grid->scrollTo(i);
}

void TForm34::syncCurrent() {
    const QModelIndex i = Grid->currentIndex();
    if (i.isValid()) RebarEditor.grid.setCurrent(model_->gridRow(i), i.column());
}

// Applies the cell rules to a cell that was left by a click, and keeps the cursor where the click
// put it. The pair (-1, -1) means that no edit is pending, as after Enter or Tab, and the method
// returns at once.
void TForm34::leaveEditedCell() {
    // The binding holds a copy, so the reset on the next line does not touch row and column.
    const auto [row, column] = editedCell_;
    editedCell_ = {-1, -1};
    if (row < 1) return;
    syncCurrent();
    // The target is saved because the rule and the reload may move the cursor: text typed in (3,
    // 2) and a click on (7, 4) run the rules on (3, 2) and end on (7, 4).
    const int toRow = RebarEditor.grid.currentRow, toColumn = RebarEditor.grid.currentColumn;
    RebarCellEdited(RebarEditor, row, column);
    refresh();
    setCurrentCell(toRow, toColumn);
}

void TForm34::enterCell(bool down) {
    // Must be cleared here, or the queued closeEditor call would run the rules on the same cell a
    // second time.
    editedCell_ = {-1, -1};
    syncCurrent();
    RebarCellEntered(RebarEditor, down);
    // Picked up after the rule, which decides where the cursor goes next, and before the reload.
    const int row = RebarEditor.grid.currentRow, column = RebarEditor.grid.currentColumn;
    refresh();
    setCurrentCell(row, column);
}

// Runs the command whose caption is passed in. The cursor is synced first because the rule
// functions receive only the state, and its starting cell is kept for the last line. Text that
// matches no branch just ends copy mode.
void TForm34::command(const QString& text) {
    syncCurrent();
    RebarEditorState& e = RebarEditor;
    const int row = e.grid.currentRow, column = e.grid.currentColumn;
    // Other commands end copy mode. Its own button is left out, since the toggle further down
    // needs to see the mode as it was.
    if (text != QLatin1String("Copia &Dato")) EndRebarCopyMode(e);
    showCopyMode();
    if (text == QLatin1String("&Apri")) {
        if (AskOpenRebarSchedule(true)) {
            OpenRebarEditor(e);
            refresh();
            setCurrentCell(1, RebarStructureColumn);
        }
    } else if (text == QLatin1String("&Salva") || text == QLatin1String("Salva con &Nome") ||
               text == QLatin1String("OK") || text == QLatin1String("S&tampa Libretto")) {
        // Only "Salva con &Nome" asks for a file: for the other captions || stops at its first
        // part. A declined dialog returns before anything is saved.
        const bool named = text != QLatin1String("Salva con &Nome") || AskSaveRebarAs();
        if (!named) return;
        const bool saved =
            text == QLatin1String("S&tampa Libretto") ? SaveAndPrintRebarSchedule(e) : SaveRebarEditor(e);
        if (!saved) {
            // A cell that does not read: the cursor is where the mending is due.
            setCurrentCell(e.grid.currentRow, e.grid.currentColumn);
            return;
        }
        if (text == QLatin1String("OK")) {
            QDialog::done(Accepted);
            return;
        }
        refresh();
    } else if (text == QLatin1String("&Esci")) {
        // reject() leads to the done() override, which may ask about saving and keep the window
        // open.
        reject();
    } else if (text == QLatin1String("C&ancella gruppo di  righe")) {
        DeleteRebarRowGroup(e);
        refresh();
    } else if (text == QLatin1String("Copia/incolla gruppo di righe")) {
        CopyRebarRowGroup(e);
        refresh();
    } else if (text == QLatin1String("&Mod. Rapida Dati")) {
        QuickEditRebarColumn(e);
        refresh();
    } else if (text == QLatin1String("Copia &Dato")) {
        ToggleRebarCopyMode(e);
        showCopyMode();
    } else if (text == QLatin1String("&Ordina")) {
        SortRebarEditor(e);
        refresh();
    } else if (text == QLatin1String("Opzioni ...")) {
        EditRebarRounding(e);
        refresh();
    } else if (text == QLatin1String("&Libretto")) {
        AskInsertRebarSchedule(e);
        refresh();
    } else if (text == QLatin1String("Crea tabella Strutture")) {
        SaveRebarStructuresTable(e);
    } else if (text == QLatin1String("Tabella Strutture")) {
        PickRebarStructure(e);
        refresh();
    } else if (text == QLatin1String("Stampa Tabella")) {
        PrintGrid(e.grid, 8, 0, 0, 0, LastFilledRebarRow(e), 0, ReportLeftAlignedColumns(8), ReportColumnFlags(8),
                  windowTitle(), QString(), RebarTotalsFooter(e));
    } else if (text == QLatin1String("&Cancella riga")) {
        DeleteRebarRow(e);
        refresh();
    } else if (text == QLatin1String("&Riga")) {
        InsertRebarRow(e);
        refresh();
    } else if (text == QLatin1String("&Ripeti ultima riga")) {
        ToggleRebarRepeat(e);
        // The click has already flipped the checkable button, so it is set again from the state,
        // which has the last word.
        if (QPushButton* b = button(text)) b->setChecked(e.repeatMode);
        refresh();
    } else if (text == QLatin1String("&Pesi Specifici")) {
        // False means the weights were not stored, and the schedule is then left as it was.
        if (ShowRebarWeightTable(this)) {
            ComputeRebarTotals(e);
            for (int r = 1; r <= LastFilledRebarRow(e); ++r) ComputeRebarRow(e, r, false);
            // The recomputed rows count as a change, so closing the editor asks about saving.
            e.modified = true;
            refresh();
        }
    } else if (text == QLatin1String("&Calcolatrice")) {
        // The calculator does not open for column 0 or for a row above the first data row.
        if (row >= 1 && column >= 1) {
            const QString result = ShowCalculator(e.grid.cell(row, column), CalculatorResult, this);
            ApplyRebarCellText(e, result);
            refresh();
        }
    }
    // Puts the cursor back on the starting cell, unless the command removed that row or there was
    // no data cell to begin with.
    if (e.grid.contains(row, column) && row >= 1) setCurrentCell(row, column);
}

void TForm34::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    const bool longText = Grid->viewport()->width() > 700;
    // The headings change only when the width crosses the limit: going from 690 to 720 pixels
    // swaps them, from 720 to 900 does not.
    if (longText != longHeadings_) {
        longHeadings_ = longText;
        SetRebarHeadings(RebarEditor, longText);
        model_->reload();
    }
    if (AutoWidthBox && AutoWidthBox->isChecked()) fitColumns();
}

// A close without Accepted asks about unsaved work first. If that is refused the window stays
// open, with the cursor where the state now has it. Otherwise the width settings go to the globals
// that the next prepare() reads.
void TForm34::done(int result) {
    if (result != Accepted && !AskSaveRebarEditor(RebarEditor)) {
        setCurrentCell(RebarEditor.grid.currentRow, RebarEditor.grid.currentColumn);
        return;
    }
    RebarAutoColumnWidths = AutoWidthBox->isChecked();
    RebarLastFittedColumn = RebarEditor.spreadColumn;
    FormulasInNumbers = false;
    storeColumnWidths();
    QuibDialog::done(result);
}

// Both messages are only notices: the editor opens after either of them, and only a cancelled file
// dialog stops it.
void OpenRebarFromMenu(bool newDocument, QWidget* parent) {
    if (!AskOpenRebarSchedule(false)) return;
    const bool exists = QFileInfo::exists(ResolveExistingPath(RebarScheduleFile()));
    if (newDocument && exists)
        OkMessageBox(QString(), QStringLiteral("Attenzione! Libretto dei ferri esistente"));
    else if (!newDocument && !exists)
        OkMessageBox(QString(), QStringLiteral("Attenzione! Libretto dei ferri non trovato"));
    ShowRebarScheduleEditor(parent);
}

void ShowRebarScheduleEditor(QWidget* parent) {
    if (!Form34) Form34 = new TForm34(parent);
    // Switched on before prepare(), so it holds while the schedule is read as well as during
    // editing, and off again after exec() so that it does not stay on for the rest of the program.
    FormulasInNumbers = true;
    Form34->prepare();
    Form34->exec();
    FormulasInNumbers = false;
    // What was not saved was declined on closing: nothing is left to ask about.
    RebarEditor.modified = false;
    // The state is global and outlives the showing, so its grid is cut back here; the next
    // prepare() opens the schedule again.
    RebarEditor.grid.setRowCount(10);
}

}  // namespace quib
