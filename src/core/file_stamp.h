#pragma once
// What the program last read or wrote of each document file: its size, time and a checksum
// of its bytes. A save under the document's own name looks at the file first, so that it never
// silently replaces what another program (a second copy of this one, say) saved there since.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace quib {

struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QByteArray checksum;  // of the whole content
};

// The file as it is now (a missing or unreadable file does not exist).
FileStamp TakeFileStamp(const QString& path);
// Whether the two stamps are of the same content. The time is not enough: a copy or a
// restore changes it without changing a byte, and a file system with a coarse clock keeps it
// across two saves.
bool SameFileContent(const FileStamp& a, const FileStamp& b);

// The program reads or writes path now: its present state is remembered. Readers call it
// before reading (a change made meanwhile is then still seen as one), writers after writing.
void RememberFileStamp(const QString& path);
// As RememberFileStamp, for a file already remembered only (a file a set of files put in place).
void RefreshKnownFileStamp(const QString& path);
// Forgets every remembered file.
void ForgetFileStamps();
// True when path is not what the program last read or wrote there: changed, or created where
// there was no file. False for a file this run never read nor wrote, and for a file that is
// gone (a save then loses nothing).
bool FileChangedOnDisk(const QString& path);

// The noun of a document kind as the question names it, with its article ("Il computo");
// its gender and number make the rest of the sentence agree.
struct DocumentNoun {
    const char* withArticle;
    bool feminine = false;
    bool plural = false;
};

// "<Il computo> «<name>» è stato modificato da un altro programma dopo l'apertura.
// Sovrascriverlo?", agreeing with the noun.
QString ChangedOnDiskQuestion(const QString& name, const DocumentNoun& noun);
// Before a save writes a document over its own file: when the file changed on the disk since
// the program read or wrote it, asks ChangedOnDiskQuestion with the file's name ("No" the
// default). True to write (nothing changed, or "Si"); false for "No", and the caller then
// saves nothing.
bool ConfirmSaveOverChangedFile(const QString& path, const DocumentNoun& noun);

}  // namespace quib
