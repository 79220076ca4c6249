/*
 * Stands between the text-file window and the file on disk: loading tells a missing file from an
 * unreadable one, and saving tidies each line before writing it.
 */
#include "core/text_file_lines.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/text.h"

#include <QFileInfo>

namespace quib {

bool TextFileWindowLines(const QString& path, QStringList& lines) {
    QString error;
    // A read broken half-way keeps the lines before the fault (and was reported).
    if (ReadLineFile(path, lines, &error)) return error.isEmpty();
    // A failed read still counts as success when no file exists; an existing file makes it a
    // failure.
    return !QFileInfo::exists(path);
}

bool SaveTextFileWindowLines(const QString& path, const QStringList& lines) {
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines) out << CollapseBlanks(SingleLine(line));
    QString reason;
    if (WriteLineFile(path, out, &reason)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + FileNameOf(path) +
             (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
    return false;
}

}  // namespace quib
