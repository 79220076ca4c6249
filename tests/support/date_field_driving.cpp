/*
 * Types dates into a date field through simulated mouse and key events, making its window active
 * first and checking the focus before a key is sent.
 */
#include "support/date_field_driving.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

namespace quib::test {

const char* DateFieldEntryName(DateFieldEntry entry) {
    switch (entry) {
    case DateFieldEntry::SelectAll: return "Ctrl+A";
    case DateFieldEntry::Click: return "click";
    case DateFieldEntry::TabIn: return "Tab in";
    }
    return "";
}

void TypeDateOver(QDateEdit* field, DateFieldEntry entry, const QString& text, Qt::Key leave) {
    QWidget* window = field->window();
    if (!window->isVisible()) window->show();
    window->activateWindow();
    // A failed QVERIFY returns from this function alone, so the calling test goes on unless it
    // checks for the failure itself.
    QVERIFY(QTest::qWaitForWindowActive(window));
    switch (entry) {
    case DateFieldEntry::SelectAll:
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        break;
    case DateFieldEntry::Click: {
        QLineEdit* line = field->findChild<QLineEdit*>();
        QVERIFY(line);
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
        // Offscreen a click does not always move the focus by itself.
        if (!field->hasFocus()) field->setFocus(Qt::MouseFocusReason);
        break;
    }
    case DateFieldEntry::TabIn: field->setFocus(Qt::TabFocusReason); break;
    }
    // Keys are sent straight to the field, so without this check they could change its text even
    // when entering it had not worked.
    QVERIFY(field->hasFocus());
    QTest::keyClicks(field, text);
    QTest::keyClick(field, leave);
}

}  // namespace quib::test
