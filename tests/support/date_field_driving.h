#pragma once
// Typing a date over a date field as a user does: the field entered first (Ctrl+A on it, a
// click on its first part, Tab into it), the keys, then the field left with Tab or Enter.
#include <QString>
#include <Qt>

class QDateEdit;

namespace quib::test {

enum class DateFieldEntry { SelectAll, Click, TabIn };
// "Ctrl+A", "click", "Tab in": names of the table rows.
const char* DateFieldEntryName(DateFieldEntry entry);

// The field's window made active (keys go where a user's would), the field entered as said,
// text typed and the field left with leave (Tab moves the focus on, as the window does).
void TypeDateOver(QDateEdit* field, DateFieldEntry entry, const QString& text, Qt::Key leave = Qt::Key_Tab);

}  // namespace quib::test
