#pragma once
// The wait window: the one progress indicator of long runs. The run keeps the one thread;
// the window repaints and lets queued messages run only at the steps below. The window
// itself is drawn by the view the program installs (none in logic tests).
#include <QString>

namespace quib {

struct WaitWindowState {
    QString title;  // "Attendere ..."
    QString message;
    bool barVisible = false;
    int position = 0;
    int maximum = 100;
};

class WaitWindowView {
public:
    virtual ~WaitWindowView() = default;
    virtual void create() {}
    virtual void show(const WaitWindowState& state) = 0;  // on screen, modeless, on top
    virtual void repaint(const WaitWindowState& state) = 0;
    virtual void hide() = 0;
    // Lets repaint and timer messages run; never user input.
    virtual void processEvents() {}
};

// The view (not owned); nullptr keeps only the state.
void InstallWaitWindowView(WaitWindowView* view);

extern bool WaitWindowCreated;
extern bool WaitWindowShown;
// What the window shows (read by the view and the tests).
const WaitWindowState& WaitWindow();

void ShowWaitWindow(const QString& message, bool showBar);
void UpdateWaitWindow(const QString& message, int done, int total);
void StepWaitWindow(int done, int total);
void CloseWaitWindow();

// Shows the window for a run and closes it however the run ends.
class WaitWindowRun {
public:
    WaitWindowRun(const QString& message, bool showBar) { ShowWaitWindow(message, showBar); }
    ~WaitWindowRun() { CloseWaitWindow(); }
    WaitWindowRun(const WaitWindowRun&) = delete;
    WaitWindowRun& operator=(const WaitWindowRun&) = delete;
};

}  // namespace quib
