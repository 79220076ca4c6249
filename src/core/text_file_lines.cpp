#include "core/text_file_lines.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/text.h"

namespace quib {

QStringList TextFileWindowLines(const QString& path, const QString& caption) {
    QStringList lines;
    if (!ReadLineFile(path, lines)) return QStringList{caption};
    return lines;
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
