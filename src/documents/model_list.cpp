/*
 * Lists, looks up and lets the user choose the page models lying in ProgramFolder. The folder is
 * read afresh at each call and nothing is cached, so an added or removed file shows at the next
 * one. An entry keeps the file's own spelling beside its sentence-case name, and ModelFilePath
 * turns such a bare name back into a path, preferring the exact spelling.
 */
#include "documents/model_list.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quib {

bool ModelListEnlarged = false;

namespace {

bool IsModelFile(const QFileInfo& info) {
    return info.isFile() && info.suffix().compare(QStringLiteral("pcp"), Qt::CaseInsensitive) == 0;
}

QString BareModelName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

}  // namespace

QString ModelListShownName(const QString& name) {
    // Both marks are needed: "Cop-1   lavori" shows as "Cop-1", while "Cop-1 lavori" shows whole.
    if (name.contains(QLatin1Char('-')) && name.contains(QStringLiteral("   ")))
        return name.left(name.indexOf(QLatin1Char(' ')));
    return name;
}

QVector<ModelListEntry> ModelListEntries(int filter) {
    QVector<ModelListEntry> entries;
    if (ProgramFolder.isEmpty()) return entries;
    const QFileInfoList files = QDir(ProgramFolder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        if (!IsModelFile(info)) continue;
        const QString file = BareModelName(info.fileName());
        const QString name = SentenceCase(file);
        if (IsBlank(name)) continue;
        // Tested on the sentence-case name, not on the file's own; with ModelListBoth names with
        // other initials are listed too.
        if (filter == ModelListEstimating && !name.startsWith(QLatin1Char('P'))) continue;
        if (filter == ModelListAccounting && !name.startsWith(QLatin1Char('C'))) continue;
        entries.append(ModelListEntry{name, ModelListShownName(name), file});
    }
    // Names made equal by the sentence case keep the folder's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ModelListEntry& a, const ModelListEntry& b) { return a.name < b.name; });
    return entries;
}

QString ModelFilePath(const QString& bareName) {
    if (IsBlank(bareName) || ProgramFolder.isEmpty()) return QString();
    const QString wanted = BareModelName(StripFolders(bareName.trimmed()));
    const QFileInfoList files = QDir(ProgramFolder).entryInfoList(QDir::Files);
    QString caseless;
    for (const QFileInfo& info : files) {
        if (!IsModelFile(info)) continue;
        const QString file = BareModelName(info.fileName());
        if (file == wanted) return info.absoluteFilePath();
        // Only a fallback: the loop goes on, since an exact match may still follow.
        if (caseless.isEmpty() && file.compare(wanted, Qt::CaseInsensitive) == 0) caseless = info.absoluteFilePath();
    }
    return caseless;
}

QString ChooseModelByDialog(const QString& currentName, const QString& slotText) {
    FileDialogRequest request;
    request.title = QStringLiteral("Parametri per la stampa su modulo prestampato ") + slotText;
    request.filter = QStringLiteral("File Parametri |*.pcp");
    request.startFolder = ProgramFolder;
    const QString chosen = ChooseOpenFile(request);
    if (IsBlank(chosen)) return currentName;
    const QFileInfo info(chosen);
    // Canonical paths make a folder reached through a symbolic link equal to the real one. A
    // missing folder gives an empty path, which the test below refuses before two empty paths
    // could compare equal.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString data = QFileInfo(ProgramFolder).canonicalFilePath();
    if (folder.isEmpty() || folder != data) {
        ErrorBox(QString::fromUtf8(ModelOutsideDataFolderError));
        return currentName;
    }
    return BareModelName(info.fileName()) + QStringLiteral(".pcp");
}

}  // namespace quib
