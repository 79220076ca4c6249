#pragma once
// The view of a row grid (bill, measurement book): a QTableView over a RowGridTableModel with
// the grid's cell look (colours, alignment and margins from the grid's cell style), the fixed
// columns kept in place while the others scroll, the grid's current cell followed both ways,
// and the keys handed to the editor's rules before the table's own handling.
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace quib {

class RowGrid;
class RowGridTableModel;

// Draws a cell of the row grid as the model's style roles say; cells whose style says the
// grid draws them itself (heading, fixed columns) get the table's own look.
class RowGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // A text kept for mending may hold a tab or a line break (two cells or lines pasted into
    // one): shown on one line, those as blanks, or a row one line high would show none of it.
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    // The editor of the cell being typed into (nullptr when none was opened or it is gone), and
    // its cell.
    QWidget* lastEditor() const { return editor_; }
    QModelIndex lastEditorIndex() const { return editorIndex_; }

protected:
    // Enter and Tab in an open cell editor: the text is committed, then the key goes on to the
    // view's key rules as if no editor had been open.
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex editorIndex_;
};

class RowGridView : public QTableView {
    Q_OBJECT
public:
    explicit RowGridView(QWidget* parent = nullptr);

    void setGridModel(RowGridTableModel* model);
    RowGridTableModel* gridModel() const { return model_; }
    RowGrid* grid() const;

    // The editor's key rules: true when the key was handled (the view then moves to the
    // grid's current cell). Keys it leaves go to the table.
    using KeyRule = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
    void setKeyRule(KeyRule rule) { keyRule_ = std::move(rule); }
    // Runs a key through the rules (also for the delegate's Enter and Tab); a key the rules
    // leave gets the table's own handling.
    bool applyKeyRule(int key, Qt::KeyboardModifiers modifiers);
    void applyKeyFromEditor(int key, Qt::KeyboardModifiers modifiers);
    // The text of the cell being typed into goes into the grid and its editor closes, as
    // leaving the cell would do. Commands reached without moving the focus (menus, toolbar
    // buttons, the window's close button) call it first, so that they see what was typed.
    // False when the text was refused and kept for the user to mend (the editor open again):
    // the command must not go on.
    bool commitOpenEditor();
    // Asked after a text typed into a cell did not reach the grid: true when the text is to be
    // kept for the user to mend (too long for its row) rather than dropped (a change refused).
    // The cell's editor then opens again with the text, wherever the focus went; Esc in it
    // gives back the cell's old text.
    std::function<bool(int row, int column, const QString& text)> keepsRefusedText;
    // A refused text waits to be shown again in its cell.
    bool hasRefusedText() const { return refusedIndex_.isValid(); }
    // While an editor's text is committed by Enter or Tab (the key's rules run next): the key;
    // 0 for any other commit (a click elsewhere, a button, the focus leaving).
    int committingKey() const { return committingKey_; }

    // Called after the current cell moved (by the user or by the rules), with grid row and column.
    std::function<void(int row, int column)> onCurrentCellChanged;
    // Called when the user resized a column.
    std::function<void()> onColumnResized;
    // Delete on a cell not being edited; without it the cell is emptied through the model.
    std::function<void(int row, int column)> onCellCleared;
    // Called when the mouse is pressed on a cell (grid row and column).
    std::function<void(int row, int column)> onCellPressed;
    // Called on a double click on a cell (before any editing starts); true when it was used.
    std::function<bool(int row, int column)> onCellDoubleClicked;

    // The grid's current cell into the view (after the rules or a refill moved it).
    void followGridCurrentCell();
    // Column widths: the grid's widths onto the view, and the view's back into the grid.
    void applyGridColumnWidths();
    void storeColumnWidthsInGrid();
    // The columns of figures (right-aligned numbers) never narrower than their widest figure:
    // drawn from the right, a figure that does not fit loses its first digits, and 35 000,00
    // would read 5 000,00. Rows firstRow to lastRow (grid rows; lastRow -1: to the end) are
    // measured; the columns only ever widen. Run on every width set, fill and cell change.
    void widenFigureColumns(int firstRow = 1, int lastRow = -1);
    // Columns that stay in place at the left (0: none).
    void setFixedColumnCount(int columns);
    int fixedColumnCount() const { return fixedColumns_; }
    // The row height of every row.
    void setRowHeight(int height);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void placeFixedView();
    void syncFixedColumns();
    // The editor of a refused text open again on its cell, with that text.
    void reopenRefusedText();

    RowGridTableModel* model_ = nullptr;
    QTableView* fixed_ = nullptr;  // the fixed columns drawn over the left of the view
    int fixedColumns_ = 0;
    KeyRule keyRule_;
    bool following_ = false;
    int committingKey_ = 0;
    friend class RowGridDelegate;
    // A text refused and kept: its cell and the text.
    QPersistentModelIndex refusedIndex_;
    QString refusedText_;
};

}  // namespace quib
