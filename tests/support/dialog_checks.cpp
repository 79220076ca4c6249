/*
 * Collects help page requests through one global handler, and nudges and closes a dialog.
 */
#include "support/dialog_checks.h"

#include "core/help_topic.h"
#include "core/ui/quib_dialog.h"

namespace quib::test {

RecordedHelpPages::RecordedHelpPages() {
    SetHelpTopicHandler([this](const QString& page) { pages << page; });
}

// The handler captures this, so it must be cleared here; an earlier handler is not restored.
RecordedHelpPages::~RecordedHelpPages() { SetHelpTopicHandler({}); }

WindowBounds MoveAndClose(QuibDialog* window) {
    const QRect g = window->geometry().translated(1, 0);
    window->setGeometry(g);
    const WindowBounds moved = window->currentBounds();
    window->close();
    return moved;
}

}  // namespace quib::test
