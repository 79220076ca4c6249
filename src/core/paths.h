#pragma once
// File names, paths, file copies, backups and the recent-document lists.
//
// Documents are handled as paths without extension to which each subsystem adds its own
// (".c6d", ".k7y" ...). Paths written by existing users may use "\" as separator: every
// routine here accepts "\" and "/" alike; the paths it builds use "/".
#include <QString>
#include <QStringList>

namespace quib {

// The data folder, with a trailing "/"; a name without folder means a file in it.
extern QString ProgramFolder;
// The data folders this program ran in before the present one (the program's folder moved
// or copied), most recent first, each with a trailing "/": a job saved in the working folder
// they held is looked for in the working folder now. Kept by the data-folder history file.
extern QStringList EarlierDataFolders;

// --- Building paths -----------------------------------------------------------------------

// True for "/" and "\".
bool IsPathSeparator(QChar ch);
// Index of the last "/" or "\" of path; -1 when none.
qsizetype LastSeparatorIndex(const QString& path);
// Every "\" turned into "/".
QString ToSlashes(const QString& path);

// ProgramFolder + name (with a separator between them when needed); the name alone when
// ProgramFolder is empty.
QString DataFilePath(const QString& name);
// Folder + name. A blank name shows ErrorBox "Nome File Vuoto "<folder>"" and becomes
// "Temp". A folder goes through ExpandDotFolder; without a folder an absolute name (or one
// holding ":") stays as it is and any other lies in ProgramFolder.
QString MakeFilePath(const QString& folder, const QString& name);
// As MakeFilePath, but a name that holds a separator anywhere is a path of its own and is
// returned as it is, "\" turned into "/" ("sub\a" -> "sub/a").
QString MakeFilePathKeep(const QString& folder, const QString& name);
// MakeFilePath(folder, ChangeExt(BareFileName(path), ext)).
QString FileInFolderWithExt(const QString& folder, const QString& path, const QString& ext);
// A folder beginning with "." lies inside ProgramFolder (".Lavori" -> ProgramFolder + "Lavori").
QString ExpandDotFolder(const QString& folder);
// ExpandDotFolder of a non-blank folder, else ProgramFolder.
QString FolderOrProgramFolder(const QString& folder);
// The folder documents are proposed in: the expanded WorkingFolder with WorkingFolderMode 3,
// ProgramFolder otherwise (or when the working folder is blank).
QString DefaultDocFolder();
// The folder of path with its trailing separator; DefaultDocFolder when it has none.
QString FolderOfFile(const QString& path);
// FolderOfFile of BillFile (forBill) or BookFile.
QString CurrentDocFolder(bool forBill);
// Trimmed; the text up to and including the last separator standing before the last
// character; empty when none ("/a/b.txt" -> "/a/", "/a/" -> "/").
QString FolderPart(const QString& path);
// A file of the "Help" folder of the data folder; "rtf" is added when the name has no extension.
QString HelpFilePath(const QString& name);
// HelpFilePath(name + n + ".rtf"), n with two digits below 10.
QString NumberedHelpRtf(const QString& name, int n);
// HelpFilePath("Manuale.pdf").
QString ManualPdfPath();
// The outside remote-support tool (never started on this platform).
QString RemoteSupportToolPath();
// The program's own temporary folder, with a trailing "/": made on first use in the system's
// temporary folder, private to this run, removed when the program ends.
QString ProgramTempFolder();
// "Note" + c + "StGraf.tmp" in the program's temporary folder (the header and footer lines
// handed to the grid-report renderers).
QString NoteTempFile(QChar c);

// --- Splitting names ----------------------------------------------------------------------
// The extension is what follows the last point of the file name (after the last separator),
// provided that point lies among the last 8 characters (so an extension has at most 7
// characters). A point in a folder name is never an extension point.

// A blank path gives ""; otherwise the path without its extension, "." and ext.
QString ChangeExt(const QString& path, const QString& ext);
// name + "." + ext when the name is not blank and has no extension; else the name.
QString DefaultExt(const QString& name, const QString& ext);
// The path without its extension and its point.
QString StripExt(const QString& path);
// Extension without its point (at most 100 characters); empty when there is none.
QString ExtOf(const QString& path);
// ExtOf, or def when blank.
QString ExtOrDefault(const QString& path, const QString& def);
// File name without folder and extension.
QString BareFileName(const QString& path);
// File name with extension, without folder.
QString FileNameOf(const QString& path);
// What follows the last separator.
QString StripFolders(const QString& path);
// Only blanks, "-", digits, letters A-Z a-z and "_".
QString KeepFileNameChars(const QString& text);
// The text when every character is a blank, "!", "-", a digit, ":", a letter A-Z a-z, a
// separator, "^" or "_"; otherwise empty (so a name with a point is empty).
QString SafeDialogFileName(const QString& text);
// The two points of the first "..\" (or "../") removed.
QString DropParentMarker(const QString& text);
// "../" + BareFileName when the path (after DropParentMarker) has a folder, else BareFileName.
QString ShortDisplayName(const QString& path);
// What captions show of a document path: the full path with ShowFilePath, else ShortDisplayName.
QString DisplayFileName(const QString& path);

// --- Comparing documents ------------------------------------------------------------------

// With WorkingFolderMode 3 and AllJobsInWorkingFolder: where ResolveInJobsFolder finds the
// document, a relative path taken in the data folder; else the path.
QString JobsFolderName(const QString& path);
// The upper-case JobsFolderName of both are equal (either separator): two jobs of the same
// name in two folders are two documents.
bool SameFile(const QString& a, const QString& b);
bool DifferentFile(const QString& a, const QString& b);
// With WorkingFolderMode 3 and AllJobsInWorkingFolder: the path as it is when the document is
// there (the file itself, or a file of its name with any extension), a relative path as found
// in the data folder; a path with a folder of this machine that is not there now, as it is
// (the folder may be back at the next start: a folder of the user's own named like the working
// folder is no exception), unless it is the working folder inside an earlier data folder and
// the document is in the working folder now; else its file name in the working folder, so
// paths written on another machine ("C:\Lavori\...") and bare names open from there (an empty
// name stays empty). With the other settings, the path.
QString ResolveInJobsFolder(const QString& path);
// The file on disk a stored path means: separators turned into "/", and each part of the
// path whose case differs from the disk's replaced by the existing name (when exactly one
// matches, or the first in name order). Parts that exist nowhere are kept as written, so the
// result also serves for a file about to be created.
QString ResolveExistingPath(const QString& path);
// A document named without extension (a recent entry) as the disk spells it, found through
// its file with ext. A relative name, or one whose file is nowhere, keeps what the disk does
// not name as written.
QString ResolveExistingBase(const QString& base, const QString& ext);

// --- Files --------------------------------------------------------------------------------

// The backup name: the folder unchanged, the file name with every point removed, ".old"
// ("/p/Comp.c6d" -> "/p/Compc6d.old").
QString BackupName(const QString& path);
// Erases the file when it exists; true when it existed.
bool DeleteFileIfExists(const QString& path);
// Erases an existing backup, then renames the file to its backup name; true when the rename
// succeeded. Callers rewrite the file in any case.
bool RenameToOld(const QString& path);
// Copies a line file when the names differ (exactly): lines in the code page, CR LF. The
// target is replaced only once the copy is complete. False on any failure.
bool CopyTextFile(const QString& source, const QString& target);
// When the two names are two files (SameFileOnDisk) and the source exists: the target becomes
// a copy of the source, replaced only once complete. True on success; no message on failure.
bool CopyFileBlocks(const QString& source, const QString& target);
// Whether both names exist and are one file, as the file system tells (the same device and
// inode): names that differ only in case are two files where the file system tells case
// apart, one where it does not; a link and its target are one.
bool SameFileOnDisk(const QString& a, const QString& b);
// The five files of a price list ("k7y", "e7p", "d7s", "d7t", "cat"), when DifferentFile.
// True when every copy succeeded (or nothing had to be copied).
bool CopyPriceListFiles(const QString& sourceBase, const QString& targetBase);
// A blank or existing folder is fine; else it is created (with its parents). Failure shows
// ErrorBox "Nella creazione della directory: " + folder and gives false.
bool EnsureFolder(const QString& folder);

// The pending result of the last file operation (0 ok, 2 not found, other codes failures).
// The file routines of other subsystems set it; the checks read it.
extern int PendingIoResult;
// True when the pending result is 0; reading it clears it.
bool IoOk(const QString& context = QString());
// True when the pending result is 0 or 2 (file not found); reading it clears it.
bool IoOkOrNotFound(const QString& context = QString());
// True for 0 and 2.
bool IoCodeOk(int code);

// Whether "VersStore.txt" is in the data folder; checked once per data folder.
bool IsStoreVariant();
bool IsNotStoreVariant();

// --- Recent lists -------------------------------------------------------------------------

// Ten full paths in lower case without extension, most recent first; empty entries allowed.
using RecentList = QStringList;
constexpr int kRecentCount = 10;
// Puts path at the front of list; changed is set when the list changed.
void AddRecentFile(RecentList& list, const QString& path, bool& changed);
// Clears every entry equal (upper case) to an earlier non-empty one; changed is set when one was.
void RemoveDuplicateRecents(RecentList& list, bool& changed);
// The entry whose ShortDisplayName equals that of the lower-case text; empty when none.
QString FindRecentFile(const RecentList& list, const QString& text);

}  // namespace quib
