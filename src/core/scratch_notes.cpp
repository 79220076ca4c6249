/*
 * Reads and writes the user's notes as lines of text and runs an editing window plugged in as a
 * callback, so nothing here depends on a window class. The answer of the last edit stays in
 * NotesConfirmed.
 */
#include "core/scratch_notes.h"

#include "core/line_file.h"
#include "core/paths.h"
#include "core/text.h"

#include <QFile>

#include <algorithm>

namespace quib {

bool NotesConfirmed = false;

namespace {
std::function<bool()> g_editor;
}

QString ScratchNotesPath() { return DataFilePath(QString::fromLatin1(ScratchNotesFileName)); }

QStringList ReadNotesFile(const QString& path) {
    QStringList lines;
    if (!QFile::exists(path) || !ReadLineFile(path, lines)) return {};
    return lines;
}

bool WriteNotesFile(const QString& path, const QStringList& lines) {
    const bool empty = std::all_of(lines.begin(), lines.end(), [](const QString& l) { return IsBlank(l); });
    if (empty) {
        DeleteFileIfExists(path);
        return true;
    }
    return WriteLineFile(path, lines);
}

void SetScratchNotesEditor(std::function<bool()> editor) { g_editor = std::move(editor); }

bool EditScratchNotes() {
    // Cleared first, so that without an editor the answer is false, not that of an earlier edit.
    NotesConfirmed = false;
    if (g_editor) NotesConfirmed = g_editor();
    return NotesConfirmed;
}

}  // namespace quib
