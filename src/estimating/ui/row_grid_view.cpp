/*
 * A table view that shows and edits the cells of a RowGrid, with its leading columns held in place
 * by a second table laid over the left edge. Both tables share one model and one selection model,
 * and their widths and vertical scrolling are kept in step. The grid keeps its own current cell:
 * moves made in the table are written to it, moves made by the key rule are followed back, and
 * following_ marks the second direction so that neither echoes the other. An edited text goes from
 * the delegate through commitData to the model, and one that is refused but kept is reopened in
 * its cell once the editor has closed.
 */
#include "estimating/ui/row_grid_view.h"

#include "core/ui/grid_widgets.h"
#include "estimating/row_grid.h"
#include "estimating/row_grid_model.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace quib {

// --- Delegate ------------------------------------------------------------------------------

void RowGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The focused cell goes through Qt's own painting even when the model asks for the grid's
    // drawing, so the current cell keeps the standard look.
    const bool own = index.data(CellOwnDrawingRole).toBool();
    const bool focused = option.state & QStyle::State_HasFocus;
    if (!own || focused) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QColor back = index.data(Qt::BackgroundRole).value<QBrush>().color();
    QColor fore = index.data(Qt::ForegroundRole).value<QBrush>().color();
    if (!back.isValid()) back = Qt::white;
    if (!fore.isValid()) fore = Qt::black;
    const QRect r = option.rect;
    painter->save();
    painter->setClipRect(r);
    painter->fillRect(r, back);
    const QString text = displayText(index.data(Qt::DisplayRole), option.locale);
    if (!text.isEmpty()) {
        painter->setPen(fore);
        painter->setFont(option.font);
        const int margin = index.data(CellMarginRole).toInt();
        const int shift = index.data(CellLeftShiftRole).toInt();
        const bool right = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
        // The shift widens the clipping to the left, as in every grid of the program; the text
        // keeps its margin inside the cell, or the first letter of a code next to the fixed
        // columns is lost under them.
        painter->setClipRect(r.adjusted(-shift, 0, 0, 0));
        // The margin is taken from the side the text is aligned to: with a margin of 3, a
        // right-aligned text ends 3 pixels before the right edge and a left-aligned one starts 3
        // pixels after the left edge.
        const QRect textRect = r.adjusted(right ? 0 : margin, 0, right ? -margin : 0, 0);
        painter->drawText(textRect, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                          text);
    }
    painter->restore();
}

// Each line break or tab becomes one space, so the text stays on a single line and keeps its
// length. This changes what is drawn, not what the model holds.
QString RowGridDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    QString text = QStyledItemDelegate::displayText(value, locale);
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

QWidget* RowGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    // Remembered so that the view can tell which widget and cell a later commit or reopening
    // belongs to; commitData, commitOpenEditor and reopenRefusedText rely on both values.
    editor_ = QStyledItemDelegate::createEditor(parent, option, index);
    editorIndex_ = index;
    return editor_;
}

// Enter and Tab are taken from the editor before Qt's delegate sees them: the text is committed,
// the editor closed, and the key then handed to the view's rule. A key pressed in an editor whose
// grandparent is not a RowGridView falls through to Qt's handling.
bool RowGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab) {
            auto* editor = qobject_cast<QWidget*>(object);
            // An item view's editor is a child of the viewport, so the view is two parents up.
            auto* view = editor ? qobject_cast<RowGridView*>(editor->parentWidget()
                                                                 ? editor->parentWidget()->parentWidget()
                                                                 : nullptr)
                                : nullptr;
            if (editor && view) {
                const Qt::KeyboardModifiers modifiers = key->modifiers();
                // committingKey_ is set just for the duration of the commit, so code run by it can
                // tell which key ended the editing.
                view->committingKey_ = k;
                emit commitData(editor);
                view->committingKey_ = 0;
                // NoHint keeps Qt from moving to a neighbouring cell by itself; where to go next
                // is decided by applyKeyFromEditor.
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                // A text kept for mending is not entered: the key has nothing to act on.
                if (!view->hasRefusedText()) view->applyKeyFromEditor(k, modifiers);
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// --- View ----------------------------------------------------------------------------------

RowGridView::RowGridView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new RowGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);  // Tab goes through the editor's rules first
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    SetGridRowHeight(this, 18);

    // The overlay takes no focus and opens no editors, so keys and editing stay with the main
    // table. Its scroll mode and row height must match the main table's, because raw scroll bar
    // values are passed between the two.
    fixed_ = new QTableView(this);
    fixed_->setItemDelegate(new RowGridDelegate(fixed_));
    fixed_->setFocusPolicy(Qt::NoFocus);
    fixed_->verticalHeader()->setVisible(false);
    fixed_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixed_->horizontalHeader()->setHighlightSections(false);
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollMode(ScrollPerPixel);
    fixed_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fixed_->setWordWrap(false);
    fixed_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    SetGridRowHeight(fixed_, 18);
    fixed_->hide();
    // The viewport has to lie below the overlay, or the scrolling columns would be painted over
    // the fixed ones.
    viewport()->stackUnder(fixed_);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section < fixedColumns_) {
            fixed_->setColumnWidth(section, size);
            placeFixedView();
        }
        // following_ is set while the program itself applies widths, so the callback is not told
        // of those as if the user had dragged a column.
        if (model_ && !following_ && onColumnResized) onColumnResized();
    });
    // The two bars drive each other without looping, because a slider emits valueChanged only when
    // its value really changes.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixed_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(fixed_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
}

RowGrid* RowGridView::grid() const { return model_ ? model_->grid() : nullptr; }

void RowGridView::setGridModel(RowGridTableModel* model) {
    model_ = model;
    setModel(model);
    fixed_->setModel(model);
    // This must come after setModel, which gives the overlay a new selection model of its own.
    // Sharing one makes the current cell and the selection the same in both tables.
    fixed_->setSelectionModel(selectionModel());
    // Connected after both tables have taken the model, so their own reset handling has run before
    // widths and the current cell are restored.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        widenFigureColumns();
        syncFixedColumns();
        followGridCurrentCell();
    });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (topLeft.isValid() && bottomRight.isValid())
                    widenFigureColumns(model_->gridRow(topLeft), model_->gridRow(bottomRight));
            });
    syncFixedColumns();
}

namespace {

// The columns that hold figures are those drawn from the right. A factor holds a figure or a
// formula; only its figures count (a formula is a text the user reads in "Formula:").
bool FigureKind(GridCellKind kind) {
    return GridKindAlignment(kind) == CellAlign::Right;
}

constexpr char kFigureChars[] = "0123456789 .,:-+";

// "1.234,50" passes, while "2*3,5" fails on the asterisk and is left out of the width calculation.
bool IsFigureText(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 127 || !std::strchr(kFigureChars, char(c.unicode()))) return false;
    return true;
}

}  // namespace

// Widens scrolling figure columns until the figures in the given rows fit, and never narrows one.
// Rows are grid rows, where row 0 has no counterpart in the table; a lastRow that is negative or
// past the end means the last row.
void RowGridView::widenFigureColumns(int firstRow, int lastRow) {
    RowGrid* g = grid();
    if (!g || !model_) return;
    const RowGridLayout& layout = g->layout();
    if (lastRow < 0 || lastRow >= g->rowCount()) lastRow = g->rowCount() - 1;
    firstRow = std::max(firstRow, 1);
    if (firstRow > lastRow) return;
    const QFontMetrics metrics(font());
    // No figure character is wider than this: a text whose length times it fits is not
    // measured, so a change of a few cells costs next to nothing.
    int widestChar = 1;
    for (const char* c = kFigureChars; *c; ++c)
        widestChar = std::max(widestChar, metrics.horizontalAdvance(QLatin1Char(*c)));
    // The margin of the grid's drawing (3 pixels on the right) and of the table's own, which
    // draws the current cell: a few pixels on each side and the grid line.
    constexpr int kRoom = 10;
    bool widened = false;
    for (int c = layout.fixedColumns; c < g->columnCount() && c < layout.columnCount(); ++c) {
        if (!FigureKind(layout.column(c).kind)) continue;
        const int width = columnWidth(c);
        if (width <= 0 || isColumnHidden(c)) continue;  // a column put out of sight stays so
        int needed = 0;
        for (int r = firstRow; r <= lastRow; ++r) {
            const QString& text = g->cells.cellText(r, c);
            // The cheap test: with a widest character of 7 pixels, 8 characters need at most 8 * 7
            // + 10 = 66, so in a column of 70 the text is passed over unmeasured.
            if (text.isEmpty() || int(text.size()) * widestChar + kRoom <= width) continue;
            if (!IsFigureText(text)) continue;
            needed = std::max(needed, metrics.horizontalAdvance(text) + kRoom);
        }
        if (needed > width) {
            // Not a width the user chose: the grid's stored widths are not rewritten here.
            const bool following = std::exchange(following_, true);
            setColumnWidth(c, needed);
            following_ = following;
            widened = true;
        }
    }
    if (widened) syncFixedColumns();
}

void RowGridView::setFixedColumnCount(int columns) {
    fixedColumns_ = std::max(columns, 0);
    syncFixedColumns();
}

void RowGridView::setRowHeight(int height) {
    SetGridRowHeight(this, height);
    SetGridRowHeight(fixed_, height);
}

// Brings the overlay in line with the main table: columns from fixedColumns_ on are hidden in it
// and the others take the main table's widths. Needed after a model reset, a change of the fixed
// count or new widths.
void RowGridView::syncFixedColumns() {
    if (!fixed_) return;
    if (!model_ || fixedColumns_ == 0) {
        fixed_->hide();
        return;
    }
    for (int c = 0; c < model_->columnCount(); ++c) {
        fixed_->setColumnHidden(c, c >= fixedColumns_);
        if (c < fixedColumns_) fixed_->setColumnWidth(c, columnWidth(c));
    }
    fixed_->show();
    placeFixedView();
}

// Lays the overlay inside the frame over the header and the viewport, leaving the horizontal
// scroll bar uncovered. Fixed columns of 40 and 60 give a width of 101, the extra pixel included.
// The null test covers layout calls that arrive before the overlay has been created.
void RowGridView::placeFixedView() {
    if (!fixed_ || fixedColumns_ == 0) return;
    int width = 0;
    for (int c = 0; c < fixedColumns_; ++c) width += columnWidth(c);
    fixed_->setGeometry(frameWidth(), frameWidth(), width + 1, viewport()->height() + horizontalHeader()->height());
    fixed_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void RowGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFixedView();
}

// Qt recomputes the layout here also without a resize, for instance when a scroll bar appears, and
// the overlay's height depends on the result.
void RowGridView::updateGeometries() {
    QTableView::updateGeometries();
    placeFixedView();
}

QModelIndex RowGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A scrolling column moving in under the fixed ones is scrolled back into sight.
    if (cursorAction == MoveLeft && current.column() >= fixedColumns_) {
        int fixedWidth = 0;
        for (int c = 0; c < fixedColumns_; ++c) fixedWidth += columnWidth(c);
        const int left = visualRect(current).left();
        // The difference is negative, so the table scrolls back: with 100 pixels of fixed columns
        // and a cell starting at 70, the bar moves by -30 and the cell starts at 100.
        if (left < fixedWidth) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - fixedWidth);
    }
    return current;
}

// Qt's scrollTo counts a cell as visible even when it lies under the overlay, so a scrolling
// column gets a second correction by the width of the fixed ones.
void RowGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    if (index.column() >= fixedColumns_) {
        QTableView::scrollTo(index, hint);
        int fixedWidth = 0;
        for (int c = 0; c < fixedColumns_; ++c) fixedWidth += columnWidth(c);
        const int left = visualRect(index).left();
        if (left < fixedWidth) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - fixedWidth);
        return;
    }
    // A fixed column is always in sight: only the row is scrolled to.
    const QModelIndex sameRow = model()->index(index.row(), std::min(fixedColumns_, model()->columnCount() - 1));
    const int x = horizontalScrollBar()->value();
    QTableView::scrollTo(sameRow, hint);
    horizontalScrollBar()->setValue(x);
}

// Returns true when the rule has used the key. The rule may have moved the grid's current cell, so
// the table is brought to it before returning.
bool RowGridView::applyKeyRule(int key, Qt::KeyboardModifiers modifiers) {
    if (!keyRule_ || !keyRule_(key, modifiers)) return false;
    followGridCurrentCell();
    return true;
}

void RowGridView::applyKeyFromEditor(int key, Qt::KeyboardModifiers modifiers) {
    if (applyKeyRule(key, modifiers)) return;
    // The table's own move (Tab to the next cell), as if no editor had been open.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    // Calls the base class directly: this class's keyPressEvent would put the same key through the
    // rule a second time.
    QTableView::keyPressEvent(&event);
}

// For commands that must not run on a half-typed cell. Returns true when no editor is open or its
// text has been dealt with, and false when the text was refused and kept, in which case the caller
// should give up its command.
bool RowGridView::commitOpenEditor() {
    auto* delegate = qobject_cast<RowGridDelegate*>(itemDelegate());
    QWidget* editor = delegate ? delegate->lastEditor() : nullptr;
    if (!editor || state() != QAbstractItemView::EditingState || !editor->isVisible()) return true;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!refusedIndex_.isValid()) return true;
    // The command waits: the text is back in its cell for the user to mend.
    reopenRefusedText();
    return false;
}

// After the normal commit the model's text is compared with the typed one. A difference alone is
// not a refusal, since the model may have rewritten the value, so keepsRefusedText decides whether
// the text is held for reopening.
void RowGridView::commitData(QWidget* editor) {
    QTableView::commitData(editor);
    auto* delegate = qobject_cast<RowGridDelegate*>(itemDelegate());
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!delegate || !line || delegate->lastEditor() != editor) return;
    const QModelIndex index = delegate->lastEditorIndex();
    if (!index.isValid() || index.data(Qt::EditRole).toString() == line->text()) return;
    if (keepsRefusedText && keepsRefusedText(model_->gridRow(index), index.column(), line->text())) {
        refusedIndex_ = index;
        refusedText_ = line->text();
    }
}

void RowGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    if (!refusedIndex_.isValid()) return;
    // After the click or the key that left the cell has had its way (the current cell moved):
    // then back to the cell.
    QTimer::singleShot(0, this, [this] { reopenRefusedText(); });
}

void RowGridView::reopenRefusedText() {
    // Both members are emptied before anything else, so that moving the current cell or opening
    // the editor below cannot lead to the same text being reopened twice. The index is persistent
    // and turns invalid if its row is gone; the text is then dropped.
    const QPersistentModelIndex index = std::exchange(refusedIndex_, QPersistentModelIndex());
    const QString text = std::exchange(refusedText_, QString());
    if (!index.isValid()) return;
    if (currentIndex() != index) setCurrentIndex(index);
    scrollTo(index);
    if (state() != QAbstractItemView::EditingState) edit(index);
    auto* delegate = qobject_cast<RowGridDelegate*>(itemDelegate());
    auto* line = qobject_cast<QLineEdit*>(delegate ? delegate->lastEditor() : nullptr);
    if (!line || delegate->lastEditorIndex() != QModelIndex(index)) return;
    // Set after edit(), which loads the editor with the model's value rather than the refused
    // text.
    line->setText(text);
    line->setFocus();
}

void RowGridView::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so the current cell has already moved to the clicked one when the
    // callback runs. Callbacks receive grid rows, which are one more than the table's.
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && onCellPressed) onCellPressed(index.row() + 1, index.column());
}

// The callback is asked before Qt: when it returns true the double click is used up and no editor
// opens.
void RowGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && onCellDoubleClicked && onCellDoubleClicked(index.row() + 1, index.column())) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void RowGridView::keyPressEvent(QKeyEvent* event) {
    // During editing the keys belong to the editor and reach the rule through the delegate, so the
    // rule is skipped here.
    if (state() != QAbstractItemView::EditingState && applyKeyRule(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    // Delete on a cell not being edited empties it, as typing nothing into it would.
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        state() != QAbstractItemView::EditingState && current.isValid() &&
        (model()->flags(current) & Qt::ItemIsEditable)) {
        if (onCellCleared)
            onCellCleared(current.row() + 1, current.column());
        else
            model()->setData(current, QString(), Qt::EditRole);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Passes a move made in the table on to the grid. While following_ is set the move came from the
// grid, and followGridCurrentCell reports it itself.
void RowGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    RowGrid* g = grid();
    if (following_ || !g || !current.isValid()) return;
    const int row = current.row() + 1;
    const int column = current.column();
    if (row == g->currentRow() && column == g->currentColumn()) return;
    g->setCurrentCell(row, column);
    if (onCurrentCellChanged) onCurrentCellChanged(row, column);
}

// Moves the table to the grid's current cell. The callback runs even if the cell is the same, so
// listeners also refresh after a reset or a key that changed the row's contents without moving.
void RowGridView::followGridCurrentCell() {
    RowGrid* g = grid();
    if (!g || !model_) return;
    const QModelIndex index = model_->indexOf(g->currentRow(), g->currentColumn());
    if (!index.isValid()) return;
    following_ = true;
    if (currentIndex() != index) setCurrentIndex(index);
    scrollTo(index);
    following_ = false;
    if (onCurrentCellChanged) onCurrentCellChanged(g->currentRow(), g->currentColumn());
}

void RowGridView::applyGridColumnWidths() {
    RowGrid* g = grid();
    if (!g) return;
    following_ = true;
    const std::vector<int>& widths = g->cells.columnWidths;
    // A width of 0 or less leaves the column as the table has it, and the stored list may be
    // shorter than the number of columns.
    for (int c = 0; c < int(widths.size()) && c < model_->columnCount(); ++c)
        if (widths[std::size_t(c)] > 0) setColumnWidth(c, widths[std::size_t(c)]);
    following_ = false;
    // Stored or fitted widths may be narrower than today's figures.
    widenFigureColumns();
    syncFixedColumns();
}

void RowGridView::storeColumnWidthsInGrid() {
    RowGrid* g = grid();
    if (!g || !model_) return;
    std::vector<int>& widths = g->cells.columnWidths;
    widths.resize(std::size_t(model_->columnCount()));
    // A hidden column reports a width of 0 and is stored so; applyGridColumnWidths later skips
    // that value.
    for (int c = 0; c < model_->columnCount(); ++c) widths[std::size_t(c)] = columnWidth(c);
    g->cells.clientWidth = viewport()->width();
}

}  // namespace quib
