#pragma once
// Window sizes and positions kept between runs in "<window name>.pos" files.
#include <QString>

namespace quib {

struct WindowBounds {
    int width = 0;
    int height = 0;
    int top = 0;
    int left = 0;
    bool operator==(const WindowBounds&) const = default;
};

// Four lines: width, height, top, left. All zero (and false) when the file can't be read;
// unreadable lines read as 0.
bool ReadPosFile(const QString& windowName, WindowBounds& bounds);
// Silent when the file can't be written.
void WritePosFile(const QString& windowName, const WindowBounds& bounds);

// The main window's own pair: it always writes its file when it closes.
WindowBounds RestoreMainWindowBounds(int screenWidth, int screenHeight);
void SaveMainWindowBounds(const WindowBounds& bounds);

// Default size of a window without a stored one: 99% x 87% of the screen, at most 1024 x 768.
WindowBounds DefaultWindowBounds(int screenWidth, int screenHeight);

}  // namespace quib
