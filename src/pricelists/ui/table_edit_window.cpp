/*
 * Lets the user retype figures of many articles in one grid and write them back together. The grid
 * data lives in one ArticleTable: the model reads and edits it, fill() rebuilds it, and save()
 * hands it to SaveArticleTable. The three check boxes decide how many leading columns are locked
 * and whether saving is allowed. Keys pressed in the view, with or without an open cell editor,
 * end in confirmCell(), which rewrites the cell and moves on. fill() must run before the window is
 * shown, as EditArticlesInTable does.
 */
#include "pricelists/ui/table_edit_window.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/rounding.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/text_grid_model.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

// The table's model: the fixed columns are shown in the fixed-cell colour and never edited.
class ArticleTableModel : public TextGridModel {
public:
    using TextGridModel::TextGridModel;
    // The number of locked columns is read at each call, so a ticked box takes effect without a
    // model reset. grid() is null while fill() rebuilds the table, hence the test.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = TextGridModel::flags(index);
        if (grid() && index.column() < grid()->fixedColumns) f &= ~Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::BackgroundRole && grid() && index.column() < grid()->fixedColumns)
            return QColor(Colours.Table1);
        return TextGridModel::data(index, role);
    }
};

namespace {

// The grid view: Enter and Tab confirm the cell, typed or not, and move on.
class ArticleTableView : public QTableView {
public:
    // The view keeps the form as a plain pointer; the form is also its parent, so it outlives the
    // view.
    ArticleTableView(TFormModTab* form, QWidget* parent) : QTableView(parent), form_(form) {}

protected:
    // With no editor open, Enter and Tab go to confirmCell() instead of the base view's own
    // handling. While a cell is being edited the keys are left to the editor, and closeEditor()
    // makes the move.
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) && state() != EditingState) {
            form_->confirmCell(key != Qt::Key_Tab);
            return;
        }
        QTableView::keyPressEvent(event);
    }
    // A cell the user typed into is saved as typed, even as the rounded figure it showed.
    void commitData(QWidget* editor) override {
        // isModified() is true for typing but not for text set by the program, so a cell that was
        // merely opened isn't marked. The mark is set before the base class passes the text to the
        // model.
        const auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && line->isModified()) form_->cellTyped(currentIndex());
        QTableView::commitData(editor);
    }
    // Enter closes an editor with SubmitModelCache and Tab with EditNextItem; both confirm the
    // cell. The base gets NoHint so that it doesn't move as well, which would skip a cell. Escape
    // or a lost focus closes the editor without a move.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        const bool confirm = hint == QAbstractItemDelegate::SubmitModelCache || hint == QAbstractItemDelegate::EditNextItem;
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (confirm) form_->confirmCell(hint == QAbstractItemDelegate::SubmitModelCache);
    }

private:
    TFormModTab* form_;
};

}  // namespace

TFormModTab::TFormModTab(PriceListSlot slot, QWidget* parent)
    : QuibDialog(QStringLiteral("FormModTab"), parent), slot_(slot) {
    setWindowTitle(QStringLiteral("Modifica rapida dei dati degli articoli"));
    setHelpPage(QStringLiteral("elencoP\\modifica_prezzi.html"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);

    auto* params = new QGroupBox(QStringLiteral(" Parametri "), this);
    auto* pl = new QVBoxLayout(params);
    PathLabel = new QLabel(params);
    pl->addWidget(PathLabel);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Aggiornare:"), params));
    PricesBox = new QCheckBox(QStringLiteral("Prezzi"), params);
    LabourBox = new QCheckBox(QStringLiteral("% Manodopera"), params);
    SafetyBox = new QCheckBox(QStringLiteral("% Sicurezza"), params);
    // Ticked before the signals are connected below: applyColumnState() uses Grid and SaveButton,
    // which don't exist yet.
    LabourBox->setChecked(true);
    for (QCheckBox* b : {PricesBox, LabourBox, SafetyBox}) {
        row->addWidget(b);
        connect(b, &QCheckBox::toggled, this, [this] { applyColumnState(); });
    }
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Max caratteri descr."), params));
    MaxCharsBox = new QSpinBox(params);
    MaxCharsBox->setRange(0, 9999);
    MaxCharsBox->setValue(TableEditDescriptionChars);
    row->addWidget(MaxCharsBox);
    ReloadButton = new QPushButton(QStringLiteral("Rileggi"), params);
    // Without this, Enter elsewhere in the dialog could press the button.
    ReloadButton->setAutoDefault(false);
    ReloadButton->setToolTip(
        QStringLiteral("Rilegge tutti gli articoli in tabella caricando i max caratteri descrizione indicati al lato"));
    row->addWidget(ReloadButton);
    pl->addLayout(row);
    layout->addWidget(params);

    Grid = new ArticleTableView(this, this);
    model_ = new ArticleTableModel(&table_.grid, this);
    model_->setEditable(true);
    for (int c = TablePriceColumn; c < TableEditColumnCount; ++c) model_->setNumericColumn(c, true);
    Grid->setModel(model_);
    Grid->verticalHeader()->setVisible(false);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    layout->addWidget(Grid, 1);

    Progress = new QProgressBar(this);
    Progress->setRange(0, 100);
    Progress->setVisible(false);
    layout->addWidget(Progress);

    QWidget* panel = nullptr;
    QHBoxLayout* bar = NewButtonBar(this, panel);
    SaveButton = new QPushButton(QStringLiteral("Salva"), panel);
    HelpButton = new QPushButton(QStringLiteral("&Help"), panel);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), panel);
    for (QPushButton* b : {SaveButton, HelpButton, CancelButton}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    layout->addWidget(panel);

    connect(ReloadButton, &QPushButton::clicked, this, [this] { fill(); });
    // The window stays open when save() returns false, so the typed figures are kept.
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });
    connect(HelpButton, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The table goes before the views that show it: they must not read it on their way out.
TFormModTab::~TFormModTab() { model_->setGrid(nullptr); }

TableEditBoxes TFormModTab::boxes() const {
    TableEditBoxes b;
    b.prices = PricesBox->isChecked();
    b.labour = LabourBox->isChecked();
    b.safety = SafetyBox->isChecked();
    return b;
}

// Moving the focus from the open editor to the grid makes the editor commit its text. When the
// focus is outside the grid there is nothing to do.
void TFormModTab::commitOpenEditor() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != Grid && Grid->isAncestorOf(focus)) Grid->setFocus();
}

// The open editor is closed while its grid is still attached. The model is then detached, so that
// the view can't read rows while FillArticleTable replaces them, and attached again before widths
// and the current cell are set.
void TFormModTab::fill() {
    Progress->setVisible(false);
    PathLabel->setText(PriceListFile[std::size_t(slot_)]);
    commitOpenEditor();
    model_->setGrid(nullptr);
    FillArticleTable(table_, slot_, MaxCharsBox->value(), ViewTextWidth(Grid));
    model_->setGrid(&table_.grid);
    ApplyColumnWidths(Grid, table_.grid);
    applyColumnState();
    table_.grid.setCurrent(1, TableEditFixedColumns(boxes()));
    showCurrent();
}

// If the current cell falls among the locked columns it moves right to the first free one: with
// the current column at 3 and 4 columns locked, it becomes 4. The repaint shows the new fixed-cell
// colours.
void TFormModTab::applyColumnState() {
    table_.grid.fixedColumns = TableEditFixedColumns(boxes());
    SaveButton->setEnabled(TableEditCanSave(boxes()));
    if (table_.grid.currentColumn < table_.grid.fixedColumns) {
        table_.grid.currentColumn = table_.grid.fixedColumns;
        showCurrent();
    }
    Grid->viewport()->update();
}

void TFormModTab::showCurrent() {
    const QModelIndex i = model_->indexOf(table_.grid.currentRow, table_.grid.currentColumn);
    if (i.isValid()) Grid->setCurrentIndex(i);
}

void TFormModTab::cellTyped(const QModelIndex& index) {
    if (index.isValid()) MarkArticleTableCellTyped(table_, model_->gridRow(index), index.column());
}

// The cell is rewritten in the grid directly, past the model, so dataChanged must be emitted here.
// Enter leaves the next cell to NextArticleTableCell, which depends on the ticked boxes. Tab goes
// one column right, then to the first free column of the next row, and stays put on the last cell
// of the last row.
void TFormModTab::confirmCell(bool enter) {
    const QModelIndex i = Grid->currentIndex();
    if (!i.isValid()) return;
    int row = model_->gridRow(i);
    int column = i.column();
    ConfirmArticleTableCell(table_.grid, row, column);
    emit model_->dataChanged(i, i);
    if (enter) {
        NextArticleTableCell(boxes(), table_.grid.rowCount(), row, column);
    } else if (column + 1 < TableEditColumnCount) {
        ++column;
    } else if (row + 1 < table_.grid.rowCount()) {
        ++row;
        column = table_.grid.fixedColumns;
    }
    table_.grid.setCurrent(row, column);
    showCurrent();
}

// On BadNumber the view goes to the grid's current cell and takes the focus, ready for retyping.
// Any result but Saved hides the progress bar and keeps the window open.
bool TFormModTab::save() {
    // An open cell editor gives its text to the grid as it loses the focus.
    commitOpenEditor();
    Progress->setValue(0);
    Progress->setVisible(true);
    const TableSaveResult result = SaveArticleTable(table_, boxes(), [this](int percent) { Progress->setValue(percent); });
    if (result == TableSaveResult::Saved) return true;
    Progress->setVisible(false);
    if (result == TableSaveResult::BadNumber) {
        showCurrent();
        Grid->setFocus();
    }
    return false;
}

// An out-of-range slot does nothing. FormulasInNumbers is a shared setting, so its former value is
// put back after the window closes; it is switched on before fill(). The description length is
// remembered even when the user cancels.
void EditArticlesInTable(PriceListSlot slot, QWidget* parent) {
    if (slot < 0 || slot >= PriceListSlotCount) return;
    TFormModTab w(slot, parent);
    w.MaxCharsBox->setValue(TableEditDescriptionChars);
    const bool formulas = FormulasInNumbers;
    FormulasInNumbers = true;
    w.fill();
    w.Grid->setFocus();
    w.exec();
    TableEditDescriptionChars = w.MaxCharsBox->value();
    FormulasInNumbers = formulas;
}

}  // namespace quib
