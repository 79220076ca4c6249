/*
 * Sends synthetic mouse and key events to a grid or view and checks the outcome with QtTest
 * macros. Typing starts on the grid, then moves to the line editor that the first key opened. A
 * failed QVERIFY or QCOMPARE returns only from the helper, so the calling test goes on.
 */
#include "support/row_grid_driving.h"

#include "estimating/row_grid.h"
#include "estimating/row_grid_model.h"
#include "estimating/ui/row_grid_view.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace quib::test {

void ClickCell(RowGridView* grid, int row, int column) {
    const QModelIndex index = grid->gridModel()->indexOf(row, column);
    // The click uses viewport coordinates, so the cell must be scrolled into view before its
    // rectangle is taken.
    static_cast<QTableView*>(grid)->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

QLineEdit* OpenCellEditor(RowGridView* grid) {
    for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible()) return editor;
    return nullptr;
}

void TypeInCell(RowGridView* grid, const QString& text) {
    // text must not be empty. For "12,5" the grid gets "1" and the editor "2,5"; the final compare
    // shows that no key was lost.
    QTest::keyClick(grid, text.at(0).toLatin1());
    QLineEdit* editor = OpenCellEditor(grid);
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QCOMPARE(editor->text(), text);
}

void PressEnter(RowGridView* grid) {
    if (QLineEdit* editor = OpenCellEditor(grid))
        QTest::keyClick(editor, Qt::Key_Return);
    else
        QTest::keyClick(grid, Qt::Key_Return);
}

void TypeAndEnter(RowGridView* grid, const QString& text) {
    TypeInCell(grid, text);
    PressEnter(grid);
}

void CheckCurrentCell(RowGridView* grid, int row, int column) {
    QCOMPARE(grid->grid()->currentRow(), row);
    QCOMPARE(grid->grid()->currentColumn(), column);
    QCOMPARE(grid->currentIndex(), grid->gridModel()->indexOf(row, column));
}

void TypeInViewCell(QAbstractItemView* view, const QModelIndex& index, const QString& text, Qt::Key key) {
    view->setCurrentIndex(index);
    // Lets calls queued by leaving the previous cell run before the new editor opens.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    view->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(index));
    QVERIFY(editor);
    // The selected text is replaced by the first key typed, or removed by Delete when text is
    // empty.
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key);
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

}  // namespace quib::test
