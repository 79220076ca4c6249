#pragma once
// File names, paths and the recent-document lists.
#include <QString>
#include <QStringList>

namespace quib {

// The data folder, with a trailing separator; a name without folder means a file in it.
extern QString ProgramFolder;

// ProgramFolder + name.
QString DataFilePath(const QString& name);
// Extension without its point; empty when there is none.
QString ExtOf(const QString& path);
// The path without its extension and its point.
QString StripExt(const QString& path);
// File name without folder and extension.
QString BareFileName(const QString& path);
// What captions show of a document path.
QString DisplayFileName(const QString& path);
// A stored document path resolved against the working folder rules.
QString ResolveInJobsFolder(const QString& path);
// A folder beginning with "." lies inside ProgramFolder.
QString ExpandDotFolder(const QString& folder);
// The folder documents are proposed in.
QString DefaultDocFolder();
// A file of the "Help" folder of the data folder.
QString HelpFilePath(const QString& name);
// Whether the store-variant marker "VersStore.txt" is in the data folder.
bool IsStoreVariant();

// Recent lists: ten full paths in lower case without extension, most recent first.
using RecentList = QStringList;
constexpr int kRecentCount = 10;
// Puts path at the front of list; changed is set when the list changed.
void AddRecentFile(RecentList& list, const QString& path, bool& changed);
// The entry whose short display form equals that of text; empty when none.
QString FindRecentFile(const RecentList& list, const QString& text);

}  // namespace quib
