/*
 * Holds the state of the wait window and passes it to the installed view. A run calls
 * ShowWaitWindow, then UpdateWaitWindow or StepWaitWindow as it advances, and CloseWaitWindow at
 * the end; an update or step with no window open opens it first. Without a view the state and
 * flags are still kept.
 */
#include "core/wait_window.h"

#include "core/busy_cursor.h"

#include <algorithm>
#include <cmath>

namespace quib {

bool WaitWindowCreated = false;
bool WaitWindowShown = false;

namespace {
WaitWindowView* g_view = nullptr;
WaitWindowState g_state;
// Makes the busy cursor go on and off once per run, however often ShowWaitWindow is called.
bool g_cursorBusy = false;

// total must not be 0; both callers test it first. 30 of 120 with maximum 100 gives 25.
int BarPosition(int done, int total) {
    return static_cast<int>(std::nearbyint(static_cast<double>(done) * g_state.maximum / total));
}

void Repaint() {
    if (g_view) g_view->repaint(g_state);
}
}  // namespace

void InstallWaitWindowView(WaitWindowView* view) { g_view = view; }

const WaitWindowState& WaitWindow() { return g_state; }

void ShowWaitWindow(const QString& message, bool showBar) {
    if (!WaitWindowCreated) {
        if (g_view) g_view->create();
        WaitWindowCreated = true;
    }
    if (!g_cursorBusy) {
        SetBusyCursor(true);
        g_cursorBusy = true;
    }
    g_state.title = QStringLiteral("Attendere ...");
    g_state.message = message;
    g_state.barVisible = showBar;
    g_state.position = 0;
    if (!WaitWindowShown && g_view) g_view->show(g_state);
    WaitWindowShown = true;
    Repaint();
}

void UpdateWaitWindow(const QString& message, int done, int total) {
    if (!WaitWindowShown) {
        ShowWaitWindow(message, total > 0);
        return;
    }
    g_state.message = message;
    if (total > 0) {
        const int p = BarPosition(done, total);
        // Unlike StepWaitWindow, this may move the bar backwards, as for a new phase of the run.
        if (p != g_state.position) g_state.position = std::clamp(p, 0, g_state.maximum);
    }
    Repaint();
}

void StepWaitWindow(int done, int total) {
    if (!WaitWindowShown) {
        ShowWaitWindow(QString(), total > 0);
        return;
    }
    if (total <= 0) return;
    const int p = BarPosition(done, total);
    // Steps that do not advance the bar return here, so a loop over 10000 items repaints about 100
    // times.
    if (p <= g_state.position) return;
    g_state.position = std::clamp(p, 0, g_state.maximum);
    Repaint();
    if (g_view) g_view->processEvents();
}

void CloseWaitWindow() {
    const bool wasShown = WaitWindowShown;
    if (wasShown && g_view) g_view->hide();
    if (g_cursorBusy) {
        SetBusyCursor(false);
        g_cursorBusy = false;
    }
    // Cleared before events are processed, so a timer that fires there finds the window closed.
    WaitWindowShown = false;
    if (wasShown && g_view) g_view->processEvents();
}

}  // namespace quib
