#pragma once
// Checks shared by the window tests: acting on a modal window, the help pages a window asks
// for, and what it leaves in its ".pos" file.
#include "core/window_placement.h"

#include <QApplication>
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

// Moves the shown window one pixel to the right and closes it; its bounds just before closing.
WindowBounds MoveAndClose(QuibDialog* window);

}  // namespace quib::test
