#include "core/window_placement.h"

#include "core/line_file.h"
#include "core/paths.h"

#include <cmath>

namespace quib {

namespace {
QString PosFile(const QString& windowName) { return DataFilePath(windowName + QStringLiteral(".pos")); }

int LineToInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}
}  // namespace

bool ReadPosFile(const QString& windowName, WindowBounds& bounds) {
    bounds = WindowBounds();
    LineReader r;
    if (!r.open(PosFile(windowName))) return false;
    bounds.width = LineToInt(r.next());
    bounds.height = LineToInt(r.next());
    bounds.top = LineToInt(r.next());
    bounds.left = LineToInt(r.next());
    return true;
}

void WritePosFile(const QString& windowName, const WindowBounds& b) {
    LineWriter w;
    w << QString::number(b.width) << QString::number(b.height) << QString::number(b.top)
      << QString::number(b.left);
    w.save(PosFile(windowName));
}

WindowBounds DefaultWindowBounds(int screenWidth, int screenHeight) {
    WindowBounds b;
    b.width = std::min(1024, static_cast<int>(std::nearbyint(screenWidth * 0.99)));
    b.height = std::min(768, static_cast<int>(std::nearbyint(screenHeight * 0.87)));
    b.top = (screenHeight - b.height) / 2;
    b.left = (screenWidth - b.width) / 2;
    return b;
}

WindowBounds RestoreMainWindowBounds(int screenWidth, int screenHeight) {
    WindowBounds b;
    if (!ReadPosFile(QStringLiteral("Form1"), b) || b.width < 300 || b.height < 240)
        return DefaultWindowBounds(screenWidth, screenHeight);
    // Keep the stored window on the screen.
    b.width = std::min(b.width, screenWidth);
    b.height = std::min(b.height, screenHeight);
    b.top = std::clamp(b.top, 0, std::max(0, screenHeight - 30));
    b.left = std::clamp(b.left, 0, std::max(0, screenWidth - 100));
    return b;
}

void SaveMainWindowBounds(const WindowBounds& bounds) { WritePosFile(QStringLiteral("Form1"), bounds); }

}  // namespace quib
