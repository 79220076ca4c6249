#include "core/ui/grid_cell_delegate.h"

#include "core/settings.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace quib {

GridCellDelegate::GridCellDelegate(QObject* parent, EnteredFn entered)
    : QStyledItemDelegate(parent), entered_(std::move(entered)) {
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, EndEditHint) {
        if (!enterPending_) return;
        enterPending_ = false;
        if (!entered_) return;
        // After the view has closed the editor: what the rule shows (a message box included)
        // must not meet an editor half closed.
        const QPersistentModelIndex index = committed_;
        QMetaObject::invokeMethod(
            this,
            [this, index] {
                if (index.isValid()) entered_(index);
            },
            Qt::QueuedConnection);
    });
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    painter->save();
    QColor back = selected ? option.palette.color(QPalette::Highlight) : index.data(Qt::BackgroundRole).value<QColor>();
    QColor fore =
        selected ? option.palette.color(QPalette::HighlightedText) : index.data(Qt::ForegroundRole).value<QColor>();
    if (!back.isValid()) back = Qt::white;
    if (!fore.isValid()) fore = Qt::black;
    painter->setClipRect(r);
    painter->fillRect(r, back);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        painter->setClipRect(r.adjusted(-Settings.GridCellLeftShift, 0, 0, 0));
        painter->setPen(fore);
        painter->setFont(option.font);
        const bool right = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
        const QRect textRect = r.adjusted(2, 0, -3, 0);
        painter->drawText(textRect, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
    }
    painter->restore();
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    QStyledItemDelegate::setModelData(editor, model, index);
    committed_ = index;
    // Enter and Tab tell the owner once the editor is closed; any other way out (a click on
    // another cell, the focus gone elsewhere) tells it here, after the commit.
    if (anyCommit_ && !enterPending_ && entered_) {
        const QPersistentModelIndex committed = index;
        QMetaObject::invokeMethod(
            const_cast<GridCellDelegate*>(this),
            [this, committed] {
                if (committed.isValid()) entered_(committed);
            },
            Qt::QueuedConnection);
    }
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // Setting the same text again would drop the selection and leave the cursor at the end,
    // and a digit typed next would be added to the old value instead of replacing it.
    if (line->text() == index.data(Qt::EditRole).toString()) return;
    QStyledItemDelegate::setEditorData(editor, index);
    line->selectAll();
}

bool GridCellDelegate::clearCurrentCell(QAbstractItemView* view, const QKeyEvent* key) {
    if (key->key() != Qt::Key_Delete || key->modifiers() != Qt::NoModifier) return false;
    const QModelIndex current = view->currentIndex();
    // An open editor takes Delete for its own text.
    if (!current.isValid() || view->indexWidget(current) || !(view->model()->flags(current) & Qt::ItemIsEditable))
        return false;
    view->model()->setData(current, QString(), Qt::EditRole);
    if (entered_) entered_(current);
    return true;
}

bool GridCellDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (leave_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab)) {
            auto* widget = qobject_cast<QWidget*>(editor);
            emit commitData(widget);
            emit closeEditor(widget, QAbstractItemDelegate::NoHint);
            leave_(key != Qt::Key_Tab);
            return true;
        }
        switch (key) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: enterPending_ = true; break;
        case Qt::Key_Escape: enterPending_ = false; break;
        default: break;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

}  // namespace quib
