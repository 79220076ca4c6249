/*
 * Builds the radio group and the command buttons for a print chooser's dialog; Qt parents own the
 * widgets, and the id checked in the button group tells the caller which item was chosen.
 */
#include "printing/ui/chooser_widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace quib {

QGroupBox* PrintItemsGroup(QWidget* owner, const QStringList& items, int rows, QButtonGroup*& group) {
    auto* box = new QGroupBox(QStringLiteral(" Stampare ... "), owner);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    auto* grid = new QGridLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], box);
        group->addButton(r, i);
        // Filled column by column: with 6 rows, item 7 lands in row 1, column 1. A rows value of 0
        // would divide by zero.
        grid->addWidget(r, i % rows, i / rows);
    }
    return box;
}

QPushButton* ChooserButton(QWidget* owner, QHBoxLayout* row, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, owner);
    b->setAutoDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    row->addWidget(b);
    return b;
}

}  // namespace quib
