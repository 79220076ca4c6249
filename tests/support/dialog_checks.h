#pragma once
// Checks shared by the window tests: the help pages a window asks for, and what it leaves
// in its ".pos" file.
#include "core/window_placement.h"

#include <QStringList>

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

// Moves the shown window one pixel to the right and closes it; its bounds just before closing.
WindowBounds MoveAndClose(QuibDialog* window);

}  // namespace quib::test
