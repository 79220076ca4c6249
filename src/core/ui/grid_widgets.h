#pragma once
// The shared grid and text-box routines on the widgets themselves.
#include <QString>

class QComboBox;
class QFont;
class QListWidget;
class QPlainTextEdit;
class QTableView;

namespace quib {

// Re-flows the box's lines into paragraphs of at most width characters (nothing for width
// 3 or less); UnwrapMemo puts each paragraph on one line.
void ReflowMemo(QPlainTextEdit* box, int width);
void UnwrapMemo(QPlainTextEdit* box);

// One "S" or "N" per item of a check list, and back (an empty text ticks every item).
QString CheckListToFlags(const QListWidget* list);
void FlagsToCheckList(const QString& flags, QListWidget* list);

// The row height of a grid in this font: RowHeightForFont of its size in points.
int GridFontRowHeight(const QFont& font);
// Every row of the grid, and each row added later, at that height (Qt's own default is the
// height of a button, about 30 pixels).
void SetGridRowHeight(QTableView* view, int height);

// Widens every column narrower than its heading (the header's own measure, in its font) to
// that heading; what it adds is taken from the column `giver` when there is one, never
// below that column's own heading. Layouts in shares of a width made for another font leave
// captions cut without it.
void WidenColumnsToHeadings(QTableView* view, int giver = -1);

// Adds the box's text to its drop-down list when it is not blank and not there yet.
void RememberComboText(QComboBox* box);

}  // namespace quib
