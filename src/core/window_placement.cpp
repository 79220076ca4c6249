/*
 * Works out where windows open and stores where they were left. Each window has a ".pos" file with
 * width, height, top and left, one per line. PlaceWindow reads it, applies the rules of the
 * placement mode against the screen and the main window, and finally pulls back a window that lies
 * off the desktop. The main window is to be restored first, because its noted bounds are the
 * reference for the others when no geometry source is installed.
 */
#include "core/window_placement.h"

#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/session.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace quib {

// Raised by RestoreMainWindowBounds around its PlaceWindow call. It switches off the rules that
// would place the main window relative to itself.
bool PlacingMainWindow = false;

namespace {

ScreenGeometryFn g_source;
WindowBounds g_mainWindow;
bool g_mainWindowKnown = false;

QString PosFile(const QString& windowName) { return DataFilePath(windowName + QStringLiteral(".pos")); }

// No screen reaches this far: a coordinate or size beyond it (a file edited by hand or
// damaged) would overflow the placement sums, and reads as 0 like any other bad line.
constexpr int kMaxCoordinate = 1000000;

// Text that is not a number, or lies out of range, gives 0: "12a" does, and so does "-5" where
// lowest is 0. A size of 0 then counts as not stored in PlaceWindow.
int LineToInt(const QString& text, int lowest, int highest) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= lowest && v <= highest ? v : 0;
}

int Round(double x) { return static_cast<int>(std::nearbyint(x)); }

// lo wins when the range is empty.
int Clamp(int v, int lo, int hi) {
    if (v <= lo || hi <= lo) return lo;
    if (v > hi) return hi;
    return v;
}

// The main screen's size with its origin: every screen position is measured from it.
struct Screen {
    int x, y, w, h;
};

Screen MainScreenOf(const ScreenGeometry& g) {
    return Screen{g.mainScreen.x(), g.mainScreen.y(), g.mainScreen.width(), g.mainScreen.height()};
}

// Keeps 30 pixels free at the bottom. On a 1920 x 1080 screen at the origin, an 800 x 600 window
// stored at top 900, left 1500 moves to top 450, left 1120. A window too tall for the screen gets
// the top edge, which keeps its title bar in view.
void PutOnMainScreen(WindowBounds& b, const Screen& s) {
    b.top = Clamp(b.top, s.y + 1, s.y + s.h - 30 - b.height);
    b.left = Clamp(b.left, s.x + 1, s.x + s.w - b.width);
}

}  // namespace

void SetScreenGeometrySource(ScreenGeometryFn source) { g_source = std::move(source); }
bool HasScreenGeometrySource() { return static_cast<bool>(g_source); }

void NoteMainWindowBounds(const WindowBounds& bounds) {
    g_mainWindow = bounds;
    g_mainWindowKnown = true;
}

// An installed source decides everything. Otherwise Qt's primary screen is used, or 1024 x 768
// when there is no GUI application.
ScreenGeometry CurrentScreenGeometry() {
    if (g_source) return g_source();
    ScreenGeometry g;
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    g.mainScreen = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    g.desktop = screen ? screen->virtualGeometry() : g.mainScreen;
    if (g_mainWindowKnown) {
        g.mainWindow = g_mainWindow;
    } else {
        const QRect r = g.mainScreen;
        // Until the main window's bounds are noted, the whole main screen stands in for them.
        // WindowBounds is filled in the order width, height, top, left, here and in the other
        // braces below.
        g.mainWindow = WindowBounds{r.width(), r.height(), r.top(), r.left()};
    }
    return g;
}

// False means the file could not be opened, and the bounds are then all zero. A file with damaged
// lines still gives true, with 0 for each of them.
bool ReadPosFile(const QString& windowName, WindowBounds& bounds) {
    bounds = WindowBounds();
    LineReader r;
    if (!r.open(PosFile(windowName))) return false;
    bounds.width = LineToInt(r.next(), 0, kMaxCoordinate);
    bounds.height = LineToInt(r.next(), 0, kMaxCoordinate);
    bounds.top = LineToInt(r.next(), -kMaxCoordinate, kMaxCoordinate);
    bounds.left = LineToInt(r.next(), -kMaxCoordinate, kMaxCoordinate);
    return true;
}

// The order of the lines must match ReadPosFile, as nothing in the file names them.
void WritePosFile(const QString& windowName, const WindowBounds& b) {
    LineWriter w;
    w << QString::number(b.width) << QString::number(b.height) << QString::number(b.top)
      << QString::number(b.left);
    w.save(PosFile(windowName));
}

// Measured from a screen at 0, 0, so callers add the screen's origin. 1920 x 1080 gives 1024 x 768
// at top 156, left 448; 800 x 600 gives 792 x 522 at top 39, left 4.
WindowBounds DefaultWindowBounds(int screenWidth, int screenHeight) {
    WindowBounds b;
    b.width = std::min(1024, Round(screenWidth * 0.99));
    b.height = std::min(768, Round(screenHeight * 0.87));
    b.top = (screenHeight - b.height) / 2;
    b.left = (screenWidth - b.width) / 2;
    return b;
}

// b is output only: the stored bounds overwrite it before any rule runs. The rules build on each
// other, so their order matters; rule 4 may change the mode and rule 5 the size that the later
// ones test.
bool PlaceWindow(const QString& windowName, WindowBounds& b, const ScreenGeometry& geometry) {
    const Screen s = MainScreenOf(geometry);
    const WindowBounds& m = geometry.mainWindow;
    const bool read = ReadPosFile(windowName, b);
    bool result = read;

    int mode = ForceMainScreenPlacement ? 0 : WindowPlacementMode;
    bool fitsInside = false;
    if (PlacingMainWindow) {
        // The main window cannot open inside itself, so its mode 1 becomes 2, which keeps the
        // stored bounds as they are.
        if (mode == 1) mode = 2;
    } else {
        // Rule 4: "second screen" only counts while the main window is elsewhere.
        if (mode == 3 && m.top >= s.y && m.top < s.y + Round(s.h - m.height * 0.3) && m.left >= s.x &&
            m.left < s.x + Round(s.w - m.width * 0.3))
            mode = 0;
        // Rule 5: no stored size.
        if (b.width < 300 && b.height < 240) {
            if (mode == 1) {
                // A main window of 1000 x 700 at top 50, left 100 gives 970 x 670 at top 58, left
                // 108. That fits inside it, so rule 6 then leaves it in place.
                b = WindowBounds{m.width - 30, m.height - 30, m.top + 8, m.left + 8};
            } else {
                const WindowBounds d = DefaultWindowBounds(s.w, s.h);
                b = WindowBounds{d.width, d.height, s.y + d.top, s.x + d.left};
            }
        }
    }

    // Rule 6: inside the main window when it fits.
    if (mode == 1 && m.width >= b.width && m.height >= b.height) {
        fitsInside = true;
        b.height = Clamp(b.height, 240, m.height);
        b.width = Clamp(b.width, 300, m.width);
        // Each axis is judged by itself: one that sticks out is centred, the other keeps its
        // stored position. With the main window at left 100 and 1000 wide, a window 400 wide
        // stored at left 900 would end at 1300, past 1100, and moves to left 400.
        if (b.top < m.top || b.top + b.height > m.top + m.height) b.top = m.top + (m.height - b.height) / 2;
        if (b.left < m.left || b.left + b.width > m.left + m.width) b.left = m.left + (m.width - b.width) / 2;
    }

    if (!fitsInside) {
        const bool bigMain = m.width >= 640 && m.height >= 480;
        if (mode == 1 && bigMain) {  // 7a
            b = WindowBounds{m.width - 30, m.height - 30, m.top + 24, m.left + 24};
            result = true;
        } else if (b.width < 300) {  // 7b
            // Reached by a stored width under 300 whose height was enough to pass rule 5, and by a
            // main window with no file, since rule 5 is skipped for it. On a first start at 1920 x
            // 1080 the reference is 1024 x 768 at 156, 448, so the window opens as 994 x 738 at
            // top 180, left 472.
            if (bigMain) {
                b = WindowBounds{m.width - 30, m.height - 30, m.top + 24, m.left + 24};
            } else {
                const WindowBounds d = DefaultWindowBounds(s.w, s.h);
                b = WindowBounds{d.width, d.height, m.top + 8, m.left + 8};
            }
        } else if (mode != 2) {
            // 7d: size.
            if (mode == 0) {
                // Mode 0 also limits the size to the screen, so that PutOnMainScreen has room to
                // work with. The other modes only raise it to the 300 x 240 minimum.
                b.height = Clamp(b.height, 240, s.h);
                b.width = Clamp(b.width, 300, s.w);
            } else {
                b.height = std::max(b.height, 240);
                b.width = std::max(b.width, 300);
            }
            // 7e: position.
            if (mode == 3) {
                if (!PlacingMainWindow) {
                    const QRect& d = geometry.desktop;
                    // A position anywhere on the joined desktop is kept, on a second screen too.
                    // Only the coordinate that lies outside falls back to 8 pixels from the main
                    // window's corner.
                    if (b.top < d.top() || b.top > d.top() + d.height()) b.top = m.top + 8;
                    if (b.left < d.left() || b.left > d.left() + d.width()) b.left = m.left + 8;
                }
            } else if (mode == 4) {
                if (!PlacingMainWindow) {
                    b.top = m.top + 8;
                    b.left = m.left + 8;
                }
            } else {
                // For mode 0, and for mode 1 when the main window is too small for the rules
                // above.
                PutOnMainScreen(b, s);
            }
        }
    }

    // A window that would open where no screen is (a screen since removed, a file edited
    // by hand) could never be reached: it comes back onto the main screen.
    const QRect desktop = geometry.desktop.isEmpty() ? geometry.mainScreen : geometry.desktop;
    // The sizes are raised to at least 1 because an empty QRect intersects nothing. Any overlap
    // with the desktop is enough to leave the window where it is.
    if (!QRect(b.left, b.top, std::max(b.width, 1), std::max(b.height, 1)).intersects(desktop)) {
        // Shrunk before it is moved, since the limits in PutOnMainScreen depend on the size.
        b.width = std::min(b.width, s.w);
        b.height = std::min(b.height, s.h);
        PutOnMainScreen(b, s);
    }
    return result;
}

bool RestoreWindowPlacement(const QString& windowName, WindowBounds& bounds, const ScreenGeometry& screen) {
    return PlaceWindow(windowName, bounds, screen);
}

bool RestoreWindowPlacement(const QString& windowName, WindowBounds& bounds) {
    return PlaceWindow(windowName, bounds, CurrentScreenGeometry());
}

bool SaveWindowPlacement(const QString& windowName, const WindowBounds& current,
                         const WindowBounds& applied) {
    // applied is what the window was given when it opened. Nothing is written when that was below
    // the minimum size or when the window has not changed since.
    if (applied.width < 300 || applied.height < 240 || current == applied) return false;
    WritePosFile(windowName, current);
    return true;
}

WindowBounds RestoreMainWindowBounds(const ScreenGeometry& screen) {
    PlacingMainWindow = true;
    WindowBounds b;
    PlaceWindow(QStringLiteral("Form1"), b, screen);
    PlacingMainWindow = false;
    // From here on CurrentScreenGeometry gives these bounds as the main window, unless a source is
    // installed.
    NoteMainWindowBounds(b);
    return b;
}

// The two sizes count only when no geometry source is installed.
WindowBounds RestoreMainWindowBounds(int screenWidth, int screenHeight) {
    ScreenGeometry g;
    if (HasScreenGeometrySource()) {
        g = CurrentScreenGeometry();
    } else {
        g.mainScreen = QRect(0, 0, screenWidth, screenHeight);
        g.desktop = g.mainScreen;
        QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
        // The real screen replaces the plain rectangle only when its size agrees with the one
        // passed in; that adds its true origin and the desktop across all screens.
        if (screen && screen->geometry().size() == QSize(screenWidth, screenHeight)) {
            g.mainScreen = screen->geometry();
            g.desktop = screen->virtualGeometry();
        }
    }
    // The main window's design bounds stand in for its current ones.
    const WindowBounds d = DefaultWindowBounds(g.mainScreen.width(), g.mainScreen.height());
    g.mainWindow = WindowBounds{d.width, d.height, g.mainScreen.y() + d.top, g.mainScreen.x() + d.left};
    return RestoreMainWindowBounds(g);
}

// Writes each time, without the comparison SaveWindowPlacement makes, and notes the bounds so
// windows opened later follow the new position.
void SaveMainWindowBounds(const WindowBounds& bounds) {
    NoteMainWindowBounds(bounds);
    WritePosFile(QStringLiteral("Form1"), bounds);
}

}  // namespace quib
