/*
 * Applies plain text, list and size rules to live Qt widgets: a routine reads what it needs from
 * the widget, works out the answer, mostly with a helper on plain values, and writes it back. No
 * state is kept between calls. The widget forms of the check-list and combo routines call
 * overloads of the same name that work on lists.
 */
#include "core/ui/grid_widgets.h"

#include "core/grid_utils.h"
#include "core/lookups.h"
#include "core/memo_reflow.h"

#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace quib {

void ReflowMemo(QPlainTextEdit* box, int width) {
    if (width <= 3) return;
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString text = box->toPlainText();
    // Splitting an empty text would give one empty line, so an empty box is passed on as no lines.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    box->setPlainText(ReflowLines(lines, width).join(QLatin1Char('\n')));
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void UnwrapMemo(QPlainTextEdit* box) { ReflowMemo(box, 999999999); }

QString CheckListToFlags(const QListWidget* list) {
    QList<bool> ticks;
    for (int i = 0; i < list->count(); ++i) ticks << (list->item(i)->checkState() == Qt::Checked);
    return CheckListToFlags(ticks);
}

void FlagsToCheckList(const QString& flags, QListWidget* list) {
    // The item count is passed along because the loop reads one tick per item with at(), which
    // needs a list at least that long.
    const QList<bool> ticks = FlagsToCheckList(flags, list->count());
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticks.at(i) ? Qt::Checked : Qt::Unchecked);
}

int GridFontRowHeight(const QFont& font) {
    // A font sized in pixels counts at 96 pixels to the inch, as the sizes of the grids do.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    // Rounded to whole points: 15 pixels make 11.25 points and count as 11.
    return RowHeightForFont(int(std::lround(points)));
}

void SetGridRowHeight(QTableView* view, int height) {
    QHeaderView* rows = view->verticalHeader();
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), height));
    rows->setDefaultSectionSize(height);
}

void WidenColumnsToHeadings(QTableView* view, int giver) {
    QHeaderView* header = view->horizontalHeader();
    if (header->isHidden()) return;
    int added = 0;
    for (int c = 0; c < header->count(); ++c) {
        const int needed = header->sectionSizeHint(c);
        if (view->columnWidth(c) < needed) {
            added += needed - view->columnWidth(c);
            view->setColumnWidth(c, needed);
        }
    }
    if (giver < 0 || giver >= header->count() || added == 0) return;
    // With 30 pixels added, a giver 200 wide and 80 at its heading drops to 170; one 100 wide
    // stops at 80, and the grid grows by the rest.
    const int width = std::max(view->columnWidth(giver) - added, header->sectionSizeHint(giver));
    view->setColumnWidth(giver, width);
}

void RememberComboText(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    const QString text = box->currentText();
    if (RememberComboText(items, text)) {
        // The text itself does not change, so listeners of the box are not told of the new item.
        const QSignalBlocker block(box);
        box->addItem(text);
        box->setCurrentText(text);
    }
}

}  // namespace quib
