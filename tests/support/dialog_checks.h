#pragma once
// Checks shared by the window tests: acting on a modal window (at once, or once it comes), the
// help pages a window asks for, and what it leaves in its ".pos" file.
#include "core/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace quib {
class QuibDialog;
}

namespace quib::test {

// Records the help pages asked for while it lives, instead of showing them.
class RecordedHelpPages {
public:
    RecordedHelpPages();
    ~RecordedHelpPages();
    RecordedHelpPages(const RecordedHelpPages&) = delete;
    RecordedHelpPages& operator=(const RecordedHelpPages&) = delete;
    QStringList pages;
};

// Runs action on the modal window of type T as soon as it is shown.
template <typename T>
void OnModal(std::function<void(T*)> action) {
    QTimer::singleShot(0, [action] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        QVERIFY(window);
        action(window);
    });
}

// Runs action on the modal window of type T once it is the active modal window and shown: it
// may come up a little later than the call that leads to it (a composition in between), or
// after another one closes. Fails the test when none comes within ten seconds.
template <typename T>
void WhenModal(std::function<void(T*)> action, int triesLeft = 1000) {
    QTimer::singleShot(10, [action, triesLeft] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            if (triesLeft > 0)
                WhenModal<T>(action, triesLeft - 1);
            else
                QFAIL("the modal window did not come");
            return;
        }
        action(window);
    });
}

// WhenModal for a dialog driven by the keyboard: it is made the active window first, and closed
// (rejected) when the action leaves it open, so that a failed check does not leave the test
// waiting.
template <typename T>
void WhenModalThenClose(std::function<void(T*)> action) {
    WhenModal<T>([action](T* window) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        action(window);
        if (window->isVisible()) window->done(QDialog::Rejected);
    });
}

// Triggers the first action of the window (menu item or tool button) with that text; false
// when it has none.
inline bool TriggerAction(QWidget* window, const QString& text) {
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == text) {
            action->trigger();
            return true;
        }
    return false;
}

// Moves the shown window one pixel to the right and closes it; its bounds just before closing.
WindowBounds MoveAndClose(QuibDialog* window);

}  // namespace quib::test
