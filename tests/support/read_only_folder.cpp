/*
 * Takes write access from a folder in two stages and checks each by really trying to write. Owner
 * permission bits come first; if Writable still succeeds, chattr sets the immutable attribute and
 * the check runs again. When that does not help either, MakeFolderWritable undoes the changes
 * before false is returned.
 */
#include "support/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace quib::test {

namespace {

QStringList FilesIn(const QString& folder) {
    QStringList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files << info.absoluteFilePath();
    return files;
}

// Whether this process can still change the folder or its files.
bool Writable(const QString& folder) {
    QFile probe(folder + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        return true;
    }
    for (const QString& file : FilesIn(folder)) {
        QFile f(file);
        // ReadWrite opens without truncating, so the files keep their contents.
        if (f.open(QIODevice::ReadWrite)) return true;
    }
    return false;
}

}  // namespace

bool MakeFolderReadOnly(const QString& folder) {
    for (const QString& file : FilesIn(folder)) QFile::setPermissions(file, QFileDevice::ReadOwner);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!Writable(folder)) return true;
    QStringList arguments{QStringLiteral("+i")};
    arguments << FilesIn(folder) << folder;
    if (QProcess::execute(QStringLiteral("chattr"), arguments) != 0) {
        // chattr may have marked some of the files before failing, so the undo is needed here too.
        MakeFolderWritable(folder);
        return false;
    }
    if (!Writable(folder)) return true;
    MakeFolderWritable(folder);
    return false;
}

void MakeFolderWritable(const QString& folder) {
    QStringList arguments{QStringLiteral("-i"), folder};
    // The attribute goes before the permissions, since an immutable folder or file refuses a
    // change of mode.
    QProcess::execute(QStringLiteral("chattr"), arguments);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    arguments = QStringList{QStringLiteral("-i")} << FilesIn(folder);
    // With no files the list holds only the option, leaving chattr nothing to work on.
    if (arguments.size() > 1) QProcess::execute(QStringLiteral("chattr"), arguments);
    for (const QString& file : FilesIn(folder))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace quib::test
