#pragma once
// The scratch notes "Appunti.txt" of the data folder: the user's notes, the error lists the
// batch runs leave, and the text other windows hand over for editing in the notes window.
#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

inline constexpr char ScratchNotesFileName[] = "Appunti.txt";

// Set when the notes window was closed with "OK".
extern bool NotesConfirmed;

QString ScratchNotesPath();
// The file's lines; none when it is missing.
QStringList ReadNotesFile(const QString& path);
// Writes the lines (through a temporary file); when every line is blank, or there are none,
// the file is deleted instead, so an empty note leaves no file. False when it could not be
// written.
bool WriteNotesFile(const QString& path, const QStringList& lines);

// Shows the notes window on "Appunti.txt"; returns NotesConfirmed.
bool EditScratchNotes();
// The window installs itself here; without it nothing is shown and the answer is false.
void SetScratchNotesEditor(std::function<bool()> editor);

}  // namespace quib
