#pragma once
// Window sizes and positions kept between runs in "<window name>.pos" files, and the rules
// that place a window when it is shown.
#include <QRect>
#include <QString>

#include <functional>

namespace quib {

struct WindowBounds {
    int width = 0;
    int height = 0;
    int top = 0;
    int left = 0;
    bool operator==(const WindowBounds&) const = default;
};

// What the placement rules look at: the main screen, the whole desktop (every screen) and
// the main window's current bounds. Tests put their own in.
struct ScreenGeometry {
    QRect mainScreen;
    QRect desktop;
    WindowBounds mainWindow;
};

// Set while the main window restores its own bounds.
extern bool PlacingMainWindow;

// The geometry the windows are placed on; an empty function means the real screens (QtGui),
// where the main window's bounds are those last reported through NoteMainWindowBounds.
using ScreenGeometryFn = std::function<ScreenGeometry()>;
void SetScreenGeometrySource(ScreenGeometryFn source);
bool HasScreenGeometrySource();
ScreenGeometry CurrentScreenGeometry();
// The main window reports where it is (the real-screen source reads it).
void NoteMainWindowBounds(const WindowBounds& bounds);

// Four lines: width, height, top, left. All zero (and false) when the file can't be read;
// unreadable lines read as 0, and so do sizes outside 0 to 100000 and positions outside
// -100000 to 100000.
bool ReadPosFile(const QString& windowName, WindowBounds& bounds);
// Silent when the file can't be written.
void WritePosFile(const QString& windowName, const WindowBounds& bounds);

// The placement rules. Reads the window's ".pos" file into bounds and fits it by
// WindowPlacementMode (0 when ForceMainScreenPlacement); true when the file was read, and
// when a window too big for the main window was put over it in mode 1.
bool PlaceWindow(const QString& windowName, WindowBounds& bounds, const ScreenGeometry& screen);
bool RestoreWindowPlacement(const QString& windowName, WindowBounds& bounds, const ScreenGeometry& screen);
bool RestoreWindowPlacement(const QString& windowName, WindowBounds& bounds);
// Writes the file when the window was shown at a real size (at least 300 x 240) and has
// been moved or resized since.
bool SaveWindowPlacement(const QString& windowName, const WindowBounds& current, const WindowBounds& applied);

// The main window's own pair: it always writes its file when it closes. Without a stored
// size the main window takes its design bounds (the default size, centred) as its own.
WindowBounds RestoreMainWindowBounds(const ScreenGeometry& screen);
WindowBounds RestoreMainWindowBounds(int screenWidth, int screenHeight);
void SaveMainWindowBounds(const WindowBounds& bounds);

// Default size of a window without a stored one: 99% x 87% of the screen, at most 1024 x 768,
// centred on it.
WindowBounds DefaultWindowBounds(int screenWidth, int screenHeight);

}  // namespace quib
