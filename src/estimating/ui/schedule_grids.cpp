/*
 * Keeps the schedule's tables in step with the text grids behind them. Text typed into a small
 * table reaches its grid through setData, which sets ScheduleModified and leads to the view's
 * changed signal. Enter and Tab take one path, applyKey, whether they come from an open editor or
 * from the table itself: the grid is told the view's current cell, the key rule works on the grid,
 * and the cells are shown again. The current cell is held by both sides, so currentChanged carries
 * it to the grid and followGridCurrentCell brings it back.
 */
#include "estimating/ui/schedule_grids.h"

#include "core/ui/grid_widgets.h"
#include "estimating/row_grid_model.h"

#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace quib {

namespace {

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
bool IsRuleKey(int key) { return IsEnterKey(key) || key == Qt::Key_Tab; }

}  // namespace

// --- Phase grid --------------------------------------------------------------------------------

PhaseGridModel::PhaseGridModel(TextGrid* grid, QObject* parent)
    : StyledGridModel(grid, [](int row, int column) { return PhaseCellLook(row, column, false); }, parent) {
    setTwoRowHeading(true);
    for (int c = 0; c < PhaseColumnCount; ++c) setNumericColumn(c, IsNumericPhaseColumn(c));
}

// The selected branch names QStyledItemDelegate outright, passing over RowGridDelegate, whose cell
// colours would otherwise cover the highlight.
void PhaseGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (option.state & QStyle::State_Selected)
        QStyledItemDelegate::paint(painter, option, index);
    else
        RowGridDelegate::paint(painter, option, index);
}

// --- Small tables ------------------------------------------------------------------------------

ScheduleTableModel::ScheduleTableModel(ScheduleTable table, QObject* parent)
    : TextGridModel(&ScheduleTableGrid(Schedule, table), parent), table_(table) {
    setStripedRows(true);
    if (table == ScheduleTable::BadWeather) setNumericColumn(1, true);
    if (table == ScheduleTable::Links) {
        setNumericColumn(LinkPredecessorColumn, true);
        setNumericColumn(LinkSuccessorColumn, true);
    }
    if (table == ScheduleTable::Holidays)
        for (int c : {HolidayNumberColumn, HolidayDayColumn, HolidayMonthColumn}) setNumericColumn(c, true);
}

Qt::ItemFlags ScheduleTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = TextGridModel::flags(index);
    if (index.isValid() && IsScheduleTableCellEditable(table_, index.column())) f |= Qt::ItemIsEditable;
    return f;
}

// Text equal to the cell's counts as accepted but changes nothing, so opening an editor and
// leaving it does not mark the schedule as modified.
bool ScheduleTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!grid() || !index.isValid() || role != Qt::EditRole) return false;
    const int row = gridRow(index);
    const QString text = value.toString();
    if (grid()->cell(row, index.column()) == text) return true;
    grid()->setCell(row, index.column(), text);
    Schedule.ScheduleModified = true;
    if (table_ == ScheduleTable::Links) {
        // The names are looked up after setCell, from the numbers now in the row. They stand in
        // other columns than the one typed into, so the whole row is announced as changed.
        RefreshLinkNames(Schedule, row);
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    } else {
        emit dataChanged(index, index);
    }
    emit edited();
    return true;
}

void ScheduleTableModel::refreshCells() {
    // An empty table has no last cell to name, so nothing is announced.
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

SmallTableDelegate::SmallTableDelegate(SmallTableView* view) : GridCellDelegate(view), view_(view) {}

QWidget* SmallTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    // The editor is remembered so that commitOpenEditor can find it; the QPointer turns null by
    // itself once the editor is deleted.
    editor_ = QStyledItemDelegate::createEditor(parent, option, index);
    return editor_;
}

bool SmallTableDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && IsRuleKey(key->key()) && key->modifiers() == Qt::NoModifier) {
            // The order matters: commitData brings the text into the grid, closeEditor ends the
            // editing, and only then does the rule run, so that it reads the new text. Returning
            // true keeps the key from the base filter, which would commit and move a second time.
            const int k = key->key();
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            view_->applyKey(k, Qt::NoModifier);
            return true;
        }
    }
    return GridCellDelegate::eventFilter(object, event);
}

SmallTableView::SmallTableView(TextGridModel* model, QWidget* parent) : QTableView(parent), gridModel_(model) {
    // From here the view owns the model and deletes it with itself.
    gridModel_->setParent(this);
    setModel(gridModel_);
    delegate_ = new SmallTableDelegate(this);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    // The tables are narrow: their columns fit the view (fitColumns), so nothing scrolls sideways.
    horizontalHeader()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetGridRowHeight(this, 18);
}

void SmallTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
    // Fitting the columns can leave the bar off zero, and with the bar hidden the user could not
    // scroll back.
    horizontalScrollBar()->setValue(0);
}

void SmallTableView::reloadGrid() {
    gridModel_->reload();
    followGridCurrentCell();
}

void SmallTableView::refreshCells() {
    const int rows = gridModel_->rowCount();
    const int columns = gridModel_->columnCount();
    if (rows > 0 && columns > 0) emit gridModel_->dataChanged(gridModel_->index(0, 0), gridModel_->index(rows - 1, columns - 1));
}

void SmallTableView::followGridCurrentCell() {
    const TextGrid* g = gridModel_->grid();
    // When the grid's current cell has no place in the model, the first row is taken instead, in
    // its second column if there is one: column 1 of a three-column table, column 0 of a
    // single-column one. A table without rows gives no valid index and is left alone.
    QModelIndex index = gridModel_->indexOf(g->currentRow, g->currentColumn);
    if (!index.isValid()) index = gridModel_->index(0, g->columnCount() > 1 ? 1 : 0);
    if (!index.isValid()) return;
    if (currentIndex() != index) setCurrentIndex(index);
    scrollTo(index);
    horizontalScrollBar()->setValue(0);
}

void SmallTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // An invalid index, as when the table loses its current cell, leaves the grid's own position
    // as it was.
    if (current.isValid()) gridModel_->grid()->setCurrent(gridModel_->gridRow(current), current.column());
}

void SmallTableView::commitOpenEditor() {
    QWidget* editor = delegate_->openEditor();
    // A closed editor may live on until its delayed deletion, so the pointer alone does not prove
    // that a cell is being typed into; the view must be in its editing state and the editor
    // visible.
    if (!editor || state() != QAbstractItemView::EditingState || !editor->isVisible()) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SmallTableView::applyKey(int key, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    // The rule reads the position from the grid, not from the view, so it is set here first.
    if (current.isValid()) gridModel_->grid()->setCurrent(gridModel_->gridRow(current), current.column());
    const bool changedCells = keyRule && keyRule(IsEnterKey(key));
    refreshCells();
    if (changedCells) emit changed();
    if (IsEnterKey(key)) {
        followGridCurrentCell();
        return;
    }
    // Tab goes on to the table's own move to the next cell.
    QKeyEvent tab(QEvent::KeyPress, key, modifiers);
    QTableView::keyPressEvent(&tab);
}

void SmallTableView::keyPressEvent(QKeyEvent* event) {
    // While a cell is being edited the delegate's filter deals with these keys, so the rule is not
    // run here as well.
    if (state() != QAbstractItemView::EditingState && IsRuleKey(event->key()) &&
        event->modifiers() == Qt::NoModifier) {
        applyKey(event->key(), event->modifiers());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

ScheduleTableView::ScheduleTableView(ScheduleTable table, QWidget* parent)
    : SmallTableView(new ScheduleTableModel(table), parent) {
    // The cast holds because the line above has just passed a ScheduleTableModel to the base
    // class.
    model_ = static_cast<ScheduleTableModel*>(gridModel());
    if (table == ScheduleTable::BadWeather) horizontalHeader()->setVisible(false);
    keyRule = [table](bool enter) { return ScheduleTableKey(Schedule, table, enter); };
    // Typed changes reach changed by this connection, those made by the key rule through applyKey.
    connect(model_, &ScheduleTableModel::edited, this, &ScheduleTableView::changed);
}

void ScheduleTableView::keyPressEvent(QKeyEvent* event) {
    if (static_cast<GridCellDelegate*>(itemDelegate())->clearCurrentCell(this, event)) {
        event->accept();
        return;
    }
    SmallTableView::keyPressEvent(event);
}

void ScheduleTableView::fitColumns() {
    const int width = viewport()->width();
    switch (model_->table()) {
    case ScheduleTable::Holidays: {
        // The number column takes 34 pixels, or a quarter of a view narrower than 136; day and
        // month halve the rest, the month taking the odd pixel. A width of 201 gives 34, 83 and
        // 84; a width of 100 gives 25, 37 and 38.
        const int number = std::min(34, width / 4);
        const int day = (width - number) / 2;
        setColumnWidth(HolidayNumberColumn, number);
        setColumnWidth(HolidayDayColumn, day);
        setColumnWidth(HolidayMonthColumn, std::max(width - number - day, 0));
        break;
    }
    case ScheduleTable::BadWeather: {
        // Three fifths for the first column and the remainder for the second: a width of 200 gives
        // 120 and 80.
        const int month = width * 3 / 5;
        setColumnWidth(0, month);
        setColumnWidth(1, std::max(width - month, 0));
        break;
    }
    case ScheduleTable::Links: {
        // The widths the window gives when the "Tabelle" page shows, kept on resizing.
        const std::array<int, LinkColumnCount> widths = LayoutLinkGrid(width);
        for (int c = 0; c < LinkColumnCount; ++c) setColumnWidth(c, widths[std::size_t(c)]);
        break;
    }
    }
    horizontalScrollBar()->setValue(0);
}

}  // namespace quib
