#pragma once
// The program's version as the user sees it (the date its file was last changed), the
// documents that describe it and the remote-support tool.
#include <QString>

#include <functional>

namespace quib {

// The update notes of the data folder.
inline constexpr char UpdateNotesFileName[] = "quAggior.rtf";

// The date the file was last changed as the program writes dates; blank when there is no file.
QString FileDateText(const QString& path);
// FileDateText of the program's own file.
QString ProgramFileDateText();
// Tests give the program another file to date (an empty path puts the real one back).
void SetProgramFileForDates(const QString& path);

// The document of an information kind (3 support, 7 uninstalling, 8 USB stick) in the
// "Help" folder; empty for any other kind.
QString InfoDocumentPath(int kind);

// Starts the remote-support tool of the "Help" folder when it is there; false when not.
bool RunRemoteSupport();

}  // namespace quib
