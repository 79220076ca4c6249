#pragma once
// Messages that name many items (articles refused, rows not found): the count, the first
// twenty items in lines that fit the message window, how many more; the whole list, one a
// line, is the window's details, shown on request.
#include <QString>
#include <QStringList>

namespace quib {

// "heading: N noun", the first twenty items in lines of about sixty characters, "… e altri N".
QString ItemListText(const QString& heading, const QString& noun, const QStringList& items);

// ErrorBox of ItemListText, with the whole list as the details when some are left out.
void ErrorListBox(const QString& heading, const QString& noun, const QStringList& items);

// The details of the message being shown (empty when it has none): read by the message
// window while it is asked.
const QString& MessageDetails();

}  // namespace quib
