/*
 * Lays a second table view over the left edge of the first and keeps the two aligned. Model,
 * selection model and look are taken over once, in the constructor; after that, signals and the
 * event filter keep widths, scroll and geometry in step. sync decides which columns the overlay
 * shows and ends in place, which sets its rectangle, scroll position and visibility. uncover works
 * on the table itself, moving it sideways when the current cell lies under the overlay.
 */
#include "core/ui/fixed_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace quib {

FixedColumns::FixedColumns(QTableView* table, int count)
    : QObject(table), table_(table), viewport_(table->viewport()), overlay_(new QTableView(table)), count_(count) {
    overlay_->setObjectName(table->objectName() + QStringLiteral("Fixed"));
    // The table needs its model by now: the connections below are made to this model and selection
    // model only. The model goes in before the shared selection, because setModel gives the view a
    // new selection model.
    overlay_->setModel(table->model());
    overlay_->setSelectionModel(table->selectionModel());
    overlay_->setFocusPolicy(Qt::NoFocus);
    overlay_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    overlay_->setSelectionMode(table->selectionMode());
    overlay_->setSelectionBehavior(table->selectionBehavior());
    overlay_->verticalHeader()->setVisible(false);
    overlay_->verticalHeader()->setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
    overlay_->verticalHeader()->setMinimumSectionSize(table->verticalHeader()->minimumSectionSize());
    overlay_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    overlay_->horizontalHeader()->setVisible(!table->horizontalHeader()->isHidden());
    overlay_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    overlay_->horizontalHeader()->setHighlightSections(false);
    overlay_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay_->setVerticalScrollMode(table->verticalScrollMode());
    overlay_->setWordWrap(false);
    overlay_->setFrameShape(QFrame::NoFrame);
    // Both are children of the table, so the overlay must be stacked above the viewport to be
    // seen.
    table->viewport()->stackUnder(overlay_);

    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section < count_) {
            overlay_->setColumnWidth(section, size);
            place();
        }
    });
    // Tied both ways, so scrolling over either view moves the other. This does not loop, since
    // setValue emits valueChanged only when the value changes.
    connect(table->verticalScrollBar(), &QAbstractSlider::valueChanged, overlay_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(overlay_->verticalScrollBar(), &QAbstractSlider::valueChanged, table->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) uncover(current.column());
            });
    QAbstractItemModel* model = table->model();
    connect(model, &QAbstractItemModel::modelReset, this, &FixedColumns::sync);
    connect(model, &QAbstractItemModel::columnsInserted, this, &FixedColumns::sync);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FixedColumns::place);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FixedColumns::place);
    table->installEventFilter(this);
    viewport_->installEventFilter(this);
    sync();
}

void FixedColumns::setCount(int count) {
    if (count == count_) return;
    count_ = std::max(count, 0);
    sync();
}

int FixedColumns::width() const {
    int width = 0;
    for (int c = 0; c < count_; ++c) width += table_->columnWidth(c);
    return width;
}

void FixedColumns::sync() {
    const int columns = table_->model() ? table_->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        // The overlay has the whole model, so the scrolling columns must be hidden in it,
        // including those inserted later.
        overlay_->setColumnHidden(c, c >= count_);
        if (c < count_) overlay_->setColumnWidth(c, table_->columnWidth(c));
    }
    place();
}

void FixedColumns::place() {
    const int frame = table_->frameWidth();
    const int header = table_->horizontalHeader()->isVisible() ? table_->horizontalHeader()->height() : 0;
    // In the table's coordinates, inside its frame; the header's height is added because the
    // overlay draws its own header above its rows.
    overlay_->setGeometry(frame, frame, width(), table_->viewport()->height() + header);
    overlay_->verticalScrollBar()->setValue(table_->verticalScrollBar()->value());
    overlay_->setVisible(count_ > 0);
}

void FixedColumns::uncover(int column) {
    if (column < count_) return;
    // Only the left edge matters, so row 0 serves when there is no current row.
    const QModelIndex index = table_->model()->index(std::max(table_->currentIndex().row(), 0), column);
    const int left = table_->visualRect(index).left();
    const int fixedWidth = width();
    if (left < fixedWidth) {
        QScrollBar* bar = table_->horizontalScrollBar();
        // With the bar counting pixels: a cell at left 40 under fixed columns 100 wide takes the
        // bar from 300 to 240, which puts the cell at 100, just clear of them.
        bar->setValue(bar->value() + left - fixedWidth);
    }
}

bool FixedColumns::eventFilter(QObject* watched, QEvent* event) {
    // The viewport is watched too, as its height changes without the table's when a horizontal
    // scroll bar comes or goes.
    if (watched == table_ || watched == viewport_) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest: place(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quib
