#pragma once
// The grids of the work schedule window: the phase grid (two heading rows shown as a two-line
// header, whole rows selected, no typing in place, cells drawn by the row grids' delegate from
// the phase cell look) and the three small tables typed into in place, with their Enter and
// Tab rules.
#include "core/ui/grid_cell_delegate.h"
#include "core/ui/text_grid_model.h"
#include "estimating/schedule_editing.h"
#include "estimating/ui/row_grid_view.h"
#include "estimating/ui/styled_grid_model.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace quib {

// The phase table with both heading rows in the header, and the cell look of PhaseCellLook in
// the row grids' style roles.
class PhaseGridModel : public StyledGridModel {
    Q_OBJECT
public:
    explicit PhaseGridModel(TextGrid* grid, QObject* parent = nullptr);
};

// The row grids' drawing; the selected rows keep the table's own highlight, so that a
// selection of several phases shows.
class PhaseGridDelegate : public RowGridDelegate {
    Q_OBJECT
public:
    using RowGridDelegate::RowGridDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A small table of the schedule: only its data cells are typed into; a change sets
// ScheduleModified (and, in the link table, brings the row's phase names up to date).
class ScheduleTableModel : public TextGridModel {
    Q_OBJECT
public:
    ScheduleTableModel(ScheduleTable table, QObject* parent = nullptr);
    ScheduleTable table() const { return table_; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Every cell shown again (after a rule changed cells behind the model's back).
    void refreshCells();

signals:
    void edited();

private:
    ScheduleTable table_;
};

class ScheduleTableView;

// The program's small-grid look; Enter and Tab in an open cell editor: the text is committed,
// then the table's key rule runs as if no editor had been open.
class ScheduleTableDelegate : public GridCellDelegate {
    Q_OBJECT
public:
    explicit ScheduleTableDelegate(ScheduleTableView* view);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    QWidget* openEditor() const { return editor_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    ScheduleTableView* view_;
    mutable QPointer<QWidget> editor_;
};

class ScheduleTableView : public QTableView {
    Q_OBJECT
public:
    ScheduleTableView(ScheduleTable table, QWidget* parent = nullptr);
    ScheduleTableModel* tableModel() const { return model_; }
    // Enter or Tab on the current cell: the table's rule (ScheduleTableKey), then the move.
    void applyKey(int key, Qt::KeyboardModifiers modifiers);
    // The grid's current cell into the view.
    void followGridCurrentCell();
    // The text being typed goes into the grid, as leaving the cell would do.
    void commitOpenEditor();
    // The model shown again after the grid was replaced (a schedule read).
    void reloadGrid();
    // The columns share the visible width (the link table by LayoutLinkGrid).
    void fitColumns();

signals:
    // A cell changed: the window shows the schedule as modified.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    ScheduleTableModel* model_ = nullptr;
    ScheduleTableDelegate* delegate_ = nullptr;
};

}  // namespace quib
