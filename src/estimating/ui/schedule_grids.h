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

#include <functional>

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

class SmallTableView;

// The program's small-grid look; Enter and Tab in an open cell editor: the text is committed,
// then the table's key rule runs as if no editor had been open.
class SmallTableDelegate : public GridCellDelegate {
    Q_OBJECT
public:
    explicit SmallTableDelegate(SmallTableView* view);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    QWidget* openEditor() const { return editor_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    SmallTableView* view_;
    mutable QPointer<QWidget> editor_;
};

// A small table typed into in place over a text grid: Enter and Tab run the table's key rule
// on the current cell, then Enter goes where the rule put the grid's current cell and Tab
// moves on as the table does. The schedule's tables and the work order's grids are of it.
class SmallTableView : public QTableView {
    Q_OBJECT
public:
    // The view takes a model over the grid it shows (parented to the view).
    SmallTableView(TextGridModel* model, QWidget* parent = nullptr);
    TextGridModel* gridModel() const { return gridModel_; }
    // The rule of Enter (true) or Tab (false) on the grid's current cell; true when cells changed.
    std::function<bool(bool enter)> keyRule;
    // Enter or Tab on the current cell: the table's rule, then the move.
    void applyKey(int key, Qt::KeyboardModifiers modifiers);
    // The grid's current cell into the view.
    void followGridCurrentCell();
    // The text being typed goes into the grid, as leaving the cell would do.
    void commitOpenEditor();
    // The model shown again after the grid was replaced.
    void reloadGrid();
    // Every cell shown again (after a rule changed cells behind the model's back).
    void refreshCells();
    // The columns share the visible width.
    virtual void fitColumns() {}

signals:
    // A cell changed: the window shows its document as modified.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    TextGridModel* gridModel_ = nullptr;
    SmallTableDelegate* delegate_ = nullptr;
};

class ScheduleTableView : public SmallTableView {
    Q_OBJECT
public:
    ScheduleTableView(ScheduleTable table, QWidget* parent = nullptr);
    ScheduleTableModel* tableModel() const { return model_; }
    // The columns share the visible width (the link table by LayoutLinkGrid).
    void fitColumns() override;

protected:
    // Delete on a cell not being edited empties it, as in the program's other grids.
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScheduleTableModel* model_ = nullptr;
};

}  // namespace quib
