#pragma once
// Draws the cells of the program's small editable grids as every grid of the program is drawn
// (background and text colour from the model, texts 2 pixels from the left edge and numbers 3
// from the right, the cell first moved left by GridCellLeftShift), and tells its owner when an
// edit ended with Enter or Tab, once the editor is closed.
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;
class QKeyEvent;

namespace quib {

class GridCellDelegate : public QStyledItemDelegate {
public:
    using EnteredFn = std::function<void(const QModelIndex&)>;
    explicit GridCellDelegate(QObject* parent, EnteredFn entered = {});

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // An open editor shown again (the window refreshes its cells after each rule) keeps its
    // text chosen, so that typing replaces it as in a cell just opened.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // For a grid whose window moves along itself: Enter and Tab in an open editor commit the
    // text, close the editor and hand over at once (down: Enter), instead of the view's own
    // move to the next cell.
    using LeaveFn = std::function<void(bool down)>;
    void setLeaveByKey(LeaveFn leave) { leave_ = std::move(leave); }
    // For a grid whose cells compute on leaving: an edit committed by any way out (a click on
    // another cell or field included, Esc excepted) tells the owner as Enter does.
    void setEnterOnAnyCommit(bool on) { anyCommit_ = on; }

    // Delete on the view's current cell, editable and not being edited: the cell is emptied and
    // the owner told as after Enter, so what depends on it follows as when the text is typed
    // away. True when the key was used.
    bool clearCurrentCell(QAbstractItemView* view, const QKeyEvent* key);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    EnteredFn entered_;
    LeaveFn leave_;
    mutable QPersistentModelIndex committed_;
    bool enterPending_ = false;
    bool anyCommit_ = false;
};

}  // namespace quib
