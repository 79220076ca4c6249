#pragma once
// The parts the print choosers share: the " Stampare ... " group of documents in two columns
// and their row of buttons.
#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace quib {

// The group " Stampare ... " with one radio button per item (id = item), in two columns of
// `rows` rows; `group` receives the buttons' group.
QGroupBox* PrintItemsGroup(QWidget* owner, const QStringList& items, int rows, QButtonGroup*& group);
// A button of a chooser's row: never the default button, with its hint.
QPushButton* ChooserButton(QWidget* owner, QHBoxLayout* row, const QString& caption, const QString& hint = QString());

}  // namespace quib
