/*
 * Checks the path, file-copy, recent-list and file-dialog helpers against real files in a
 * temporary program folder. init() makes that folder before every test and every table row, and
 * keeps its path in pf, from which expected values are built. Tests set globals such as Settings,
 * ProgramFolder, BillFile and PendingIoResult directly and do not put them back, so a clean start
 * for the next test rests on the folder object that init() makes and cleanup() drops. Tables write
 * "@" for the program folder, and the test slot replaces it. Where a helper may ask or tell the
 * user something, a ScriptedDialogs object records it and supplies queued answers.
 */
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/paths.h"
#include "core/settings.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace quib;

namespace {

// A file that cannot be opened gives the text "<missing>" and not an empty array, so a comparison
// with empty contents cannot pass because the file is absent. copyFileBlocks() depends on this
// when it copies an empty file.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row, with init() before and cleanup() after
// each row.
class TestPaths : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempProgramFolder> folder;
    QString pf;  // ProgramFolder, ending with "/"

private slots:
    void init() {
        folder = std::make_unique<test::TempProgramFolder>();
        // Read only after the folder object is made, because its constructor is what points
        // ProgramFolder at the new folder.
        pf = ProgramFolder;
        // Expected paths are written as pf + "a.txt" with nothing between, so without the final
        // separator nearly every comparison here would be wrong.
        QVERIFY(pf.endsWith(QLatin1Char('/')));
    }
    // Dropping the folder here ends the old object before init() builds the next. With the
    // assignment in init() alone, the new object would be constructed first and the old one's
    // destructor would run after it.
    void cleanup() { folder.reset(); }

    void dataFilePath() {
        QCOMPARE(DataFilePath(QStringLiteral("a.txt")), pf + "a.txt");
        QCOMPARE(DataFilePath(QStringLiteral("Help\\a.rtf")), pf + "Help/a.rtf");
        // A program folder without a final separator gets one before the name is added; an empty
        // one adds nothing, so the name stays relative instead of becoming "/a.txt".
        ProgramFolder = QStringLiteral("/p");
        QCOMPARE(DataFilePath(QStringLiteral("a.txt")), QStringLiteral("/p/a.txt"));
        ProgramFolder.clear();
        QCOMPARE(DataFilePath(QStringLiteral("a.txt")), QStringLiteral("a.txt"));
    }

    void makeFilePath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        // The table is filled before init() has made the row's folder, so a row cannot use pf and
        // needs a mark that is replaced later.
        QTest::addColumn<QString>("path");  // "@" stands for ProgramFolder
        // A leading point stands for the program folder, and the separator after it may be left
        // out: ".Lavori" and ".\Lavori" both lead to "@Lavori/".
        QTest::newRow("dot folder") << ".Lavori"
                                    << "Comp.c6d"
                                    << "@Lavori/Comp.c6d";
        QTest::newRow("dot folder with separator") << ".\\Lavori"
                                                   << "Comp.c6d"
                                                   << "@Lavori/Comp.c6d";
        // A name that starts with a drive or a root separator is already complete: it is not put
        // below the program folder, and only its backslashes change to "/".
        QTest::newRow("drive name kept") << ""
                                         << "D:\\x.txt"
                                         << "D:/x.txt";
        QTest::newRow("backslash root kept") << ""
                                             << "\\x.txt"
                                             << "/x.txt";
        QTest::newRow("slash root kept") << ""
                                         << "/x.txt"
                                         << "/x.txt";
        // With neither a folder nor a root in the name, the program folder is used.
        QTest::newRow("bare name in data folder") << ""
                                                  << "x.txt"
                                                  << "@x.txt";
        // The separator between folder and name is added only when the folder lacks one, so
        // "/data" and "/data/" give the same path.
        QTest::newRow("folder without separator") << "/data"
                                                  << "a"
                                                  << "/data/a";
        QTest::newRow("folder with separator") << "/data/"
                                               << "a"
                                               << "/data/a";
        QTest::newRow("folder with backslashes") << "\\srv\\dati"
                                                 << "a"
                                                 << "/srv/dati/a";
    }
    void makeFilePath() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        path.replace(QLatin1Char('@'), pf);
        test::ScriptedDialogs dialogs;
        QCOMPARE(MakeFilePath(folder, name), path);
        // Ordinary names must pass without a message; only a blank name may cause one, as
        // makeFilePathBlankName() checks.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A blank name is replaced by "Temp" and reported in a message that quotes the folder as it
    // was passed, empty in the first case. A name of spaces counts as blank too. Only the end of
    // the message is compared, so the text before it may change.
    void makeFilePathBlankName() {
        test::ScriptedDialogs dialogs;
        QCOMPARE(MakeFilePath(QString(), QString()), pf + "Temp");
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().first().endsWith(QStringLiteral("Nome File Vuoto \"\"")));
        QCOMPARE(MakeFilePath(QStringLiteral("/f"), QStringLiteral("  ")), QStringLiteral("/f/Temp"));
        QVERIFY(dialogs.messages().last().endsWith(QStringLiteral("Nome File Vuoto \"/f\"")));
    }

    // A name that contains a separator is kept and the folder is ignored: "/f" with "sub/a" gives
    // "sub/a", not "/f/sub/a". Only a bare name is joined to the folder, by the same rules for a
    // leading point and an empty folder as in MakeFilePath().
    void makeFilePathKeep() {
        QCOMPARE(MakeFilePathKeep(QStringLiteral("/f"), QStringLiteral("sub/a")), QStringLiteral("sub/a"));
        // "\" separates folders as "/" does: the same relative path either way.
        QCOMPARE(MakeFilePathKeep(QStringLiteral("/f"), QStringLiteral("sub\\a")), QStringLiteral("sub/a"));
        QCOMPARE(MakeFilePathKeep(QStringLiteral("/f"), QStringLiteral("\\srv\\x\\a")),
                 QStringLiteral("/srv/x/a"));
        QCOMPARE(MakeFilePathKeep(QString(), QStringLiteral("D:\\x\\a")), QStringLiteral("D:/x/a"));
        QCOMPARE(MakeFilePathKeep(QStringLiteral("/f"), QStringLiteral("a")), QStringLiteral("/f/a"));
        QCOMPARE(MakeFilePathKeep(QStringLiteral(".Lavori"), QStringLiteral("a")), pf + "Lavori/a");
        QCOMPARE(MakeFilePathKeep(QString(), QStringLiteral("a")), pf + "a");
        test::ScriptedDialogs dialogs;
        // The blank-name rule holds here as well: "Temp" in the given folder, and one message.
        QCOMPARE(MakeFilePathKeep(QStringLiteral("/f"), QString()), QStringLiteral("/f/Temp"));
        QCOMPARE(dialogs.shown.size(), 1);
        // Only the bare name of the second argument is used: "/x/Comp.c6d" loses its folder and
        // extension, becomes "Comp", and is then joined to "/f" with "k7y".
        QCOMPARE(
            FileInFolderWithExt(QStringLiteral("/f"), QStringLiteral("/x/Comp.c6d"), QStringLiteral("k7y")),
            QStringLiteral("/f/Comp.k7y"));
    }

    void expandDotFolder() {
        QCOMPARE(ExpandDotFolder(QStringLiteral(".Lavori")), pf + "Lavori");
        QCOMPARE(ExpandDotFolder(QStringLiteral("./Lavori")), pf + "Lavori");
        // A point alone is the program folder itself, with its final separator. A path that does
        // not start with a point comes back unchanged.
        QCOMPARE(ExpandDotFolder(QStringLiteral(".")), pf);
        QCOMPARE(ExpandDotFolder(QStringLiteral("/srv/x")), QStringLiteral("/srv/x"));
        // An empty folder also means the program folder here, so callers can pass a setting that
        // was never filled in.
        QCOMPARE(FolderOrProgramFolder(QString()), pf);
        QCOMPARE(FolderOrProgramFolder(QStringLiteral(".Salva1")), pf + "Salva1");
    }

    // An extension is the text after the last point, if that point is in the last part of the path
    // and at most seven characters follow it. The rows take the two conditions apart, so that
    // dropping either one makes a row fail.
    void extensions_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("plain") << "Comp.c6d"
                               << "c6d"
                               << "Comp";
        QTest::newRow("point in folder") << "/home/a.b/xy"
                                         << ""
                                         << "/home/a.b/xy";
        // Only four characters, "B\xy", follow the point, so the length limit alone would accept
        // them. The separator among them is what rules the extension out.
        QTest::newRow("short point in folder") << "C:\\A.B\\xy"
                                               << ""
                                               << "C:\\A.B\\xy";
        QTest::newRow("long folder point") << "C:\\Dati.2\\Archivio\\Comp"
                                           << ""
                                           << "C:\\Dati.2\\Archivio\\Comp";
        // This row and the next hold the limit: seven characters are an extension, while with
        // eight the point belongs to the name and StripExt() removes nothing.
        QTest::newRow("seven characters") << "file.abcdefg"
                                          << "abcdefg"
                                          << "file";
        QTest::newRow("eight characters") << "file.abcdefgh"
                                          << ""
                                          << "file.abcdefgh";
        QTest::newRow("last point counts") << "/p/Comp.prova.c6d"
                                           << "c6d"
                                           << "/p/Comp.prova";
        QTest::newRow("point in folder, name has one") << "/home/a.b/xy.L6d"
                                                       << "L6d"
                                                       << "/home/a.b/xy";
        QTest::newRow("no extension") << "/p/Comp"
                                      << ""
                                      << "/p/Comp";
    }
    void extensions() {
        QFETCH(QString, path);
        QFETCH(QString, ext);
        QFETCH(QString, stripped);
        QCOMPARE(ExtOf(path), ext);
        QCOMPARE(StripExt(path), stripped);
        // ChangeExt() must cut exactly where StripExt() does. Where no extension is recognised the
        // new one is appended, so "file.abcdefgh" becomes "file.abcdefgh.old".
        QCOMPARE(ChangeExt(path, QStringLiteral("old")), stripped + ".old");
        QCOMPARE(ExtOrDefault(path, QStringLiteral("dflt")), ext.isEmpty() ? QStringLiteral("dflt") : ext);
    }

    void changeAndDefaultExt() {
        QCOMPARE(ChangeExt(QStringLiteral("Comp"), QStringLiteral("c6d")), QStringLiteral("Comp.c6d"));
        QCOMPARE(ChangeExt(QStringLiteral("Comp.c6d"), QStringLiteral("old")), QStringLiteral("Comp.old"));
        // A blank name stays empty; otherwise the result would be a file called only ".c6d".
        // DefaultExt() keeps the same rule below.
        QCOMPARE(ChangeExt(QStringLiteral("  "), QStringLiteral("c6d")), QString());
        // A point in a folder name never redirects a save.
        QCOMPARE(ChangeExt(QStringLiteral("/home/a.b/xy"), QStringLiteral("c6d")),
                 QStringLiteral("/home/a.b/xy.c6d"));
        // DefaultExt() adds the extension only when the name has none, unlike ChangeExt(), which
        // replaces it: "Guida.pdf" stays a pdf.
        QCOMPARE(DefaultExt(QStringLiteral("Guida"), QStringLiteral("rtf")), QStringLiteral("Guida.rtf"));
        QCOMPARE(DefaultExt(QStringLiteral("Guida.pdf"), QStringLiteral("rtf")), QStringLiteral("Guida.pdf"));
        QCOMPARE(DefaultExt(QString(), QStringLiteral("rtf")), QString());
    }

    void namesAndDisplay() {
        QCOMPARE(BareFileName(QStringLiteral("C:\\P\\Comp.c6d")), QStringLiteral("Comp"));
        QCOMPARE(BareFileName(QStringLiteral("/p/Comp.c6d")), QStringLiteral("Comp"));
        QCOMPARE(FileNameOf(QStringLiteral("C:\\P\\Comp.c6d")), QStringLiteral("Comp.c6d"));
        // Both separators count within one path, so the cut is after whichever comes last.
        QCOMPARE(StripFolders(QStringLiteral("/a\\b/c")), QStringLiteral("c"));
        // The "../" in front tells the user that a folder was left out. A bare name therefore gets
        // none, and a name that already has the marker does not get a second one.
        QCOMPARE(ShortDisplayName(QStringLiteral("C:\\P\\Comp.c6d")), QStringLiteral("../Comp"));
        QCOMPARE(ShortDisplayName(QStringLiteral("Comp.c6d")), QStringLiteral("Comp"));
        QCOMPARE(ShortDisplayName(QStringLiteral("..\\Comp")), QStringLiteral("../Comp"));
        // Only the two points are removed, and only at their first occurrence; the separators
        // around them stay. That is why "a/../b/..\c" becomes "a//b/..\c". The first case leaves a
        // path that starts with a separator, which the recent list shows again in
        // addRecentFileToFullList().
        QCOMPARE(DropParentMarker(QStringLiteral("..\\Comp")), QStringLiteral("\\Comp"));
        QCOMPARE(DropParentMarker(QStringLiteral("a/../b/..\\c")), QStringLiteral("a//b/..\\c"));
        QCOMPARE(DropParentMarker(QStringLiteral("Comp")), QStringLiteral("Comp"));
        // With the setting off the display name is the short form of ShortDisplayName(); with it
        // on, the whole path is shown.
        Settings.ShowFilePath = false;
        QCOMPARE(DisplayFileName(QStringLiteral("/p/Comp")), QStringLiteral("../Comp"));
        Settings.ShowFilePath = true;
        QCOMPARE(DisplayFileName(QStringLiteral("/p/Comp")), QStringLiteral("/p/Comp"));
        // The point, the slash and the accented letter are dropped, while plain letters, digits,
        // "_", "-" and the space remain.
        QCOMPARE(KeepFileNameChars(QStringLiteral("Comp.1/à_b-c d")), QStringLiteral("Comp1_b-c d"));
        QCOMPARE(SafeDialogFileName(QStringLiteral("Comp 1")), QStringLiteral("Comp 1"));
        // A name with a point is refused as a whole, giving an empty string, and is not shortened
        // to the permitted characters. The drive colon and the backslashes in the next case do not
        // cause a refusal.
        QCOMPARE(SafeDialogFileName(QStringLiteral("Comp.c6d")), QString());
        QCOMPARE(SafeDialogFileName(QStringLiteral("C:\\Lavori\\Comp_1")),
                 QStringLiteral("C:\\Lavori\\Comp_1"));
    }

    void folders() {
        QCOMPARE(FolderPart(QStringLiteral("C:\\A\\b.txt")), QStringLiteral("C:\\A\\"));
        // A separator at the very end is not the one to cut at, so a folder path gives its parent:
        // "C:\A\" becomes "C:\". FolderPart() keeps the separators as written, while
        // FolderOfFile() below turns them into "/".
        QCOMPARE(FolderPart(QStringLiteral("C:\\A\\")), QStringLiteral("C:\\"));
        QCOMPARE(FolderPart(QStringLiteral(" /a/b.txt ")), QStringLiteral("/a/"));
        // FolderPart() has nothing to return for a bare name, whereas FolderOfFile() falls back to
        // the working folder.
        QCOMPARE(FolderPart(QStringLiteral("b.txt")), QString());
        QCOMPARE(FolderOfFile(QStringLiteral("/x/y/Comp")), QStringLiteral("/x/y/"));
        QCOMPARE(FolderOfFile(QStringLiteral("c:\\x\\Comp")), QStringLiteral("c:/x/"));
        QCOMPARE(FolderOfFile(QStringLiteral("Comp")), pf + "Lavori/");
        // The argument chooses the document: true takes the folder of BillFile, false that of
        // BookFile.
        BillFile = QStringLiteral("/a/b/Comp");
        BookFile = QStringLiteral("/c/Lib");
        QCOMPARE(CurrentDocFolder(true), QStringLiteral("/a/b/"));
        QCOMPARE(CurrentDocFolder(false), QStringLiteral("/c/"));
    }

    void defaultDocFolder() {
        // With the default settings the result is the working folder "Lavori" below the program
        // folder. The result ends with a separator even when the setting has none, so a file name
        // can be appended directly.
        QCOMPARE(DefaultDocFolder(), pf + "Lavori/");
        Settings.WorkingFolder = QStringLiteral("/srv/lavori");
        QCOMPARE(DefaultDocFolder(), QStringLiteral("/srv/lavori/"));
        // A setting of spaces counts as unset and falls back to the program folder.
        Settings.WorkingFolder = QStringLiteral(" ");
        QCOMPARE(DefaultDocFolder(), pf);
        Settings.WorkingFolder = QStringLiteral(".Lavori");
        // Mode 0 ignores the working folder although one is set: ".Lavori" would otherwise give pf
        // + "Lavori/".
        Settings.WorkingFolderMode = 0;
        QCOMPARE(DefaultDocFolder(), pf);
    }

    void helpFiles() {
        // Names without an extension get "rtf" and those with one keep it, as with DefaultExt().
        QCOMPARE(HelpFilePath(QStringLiteral("Guida")), pf + "Help/Guida.rtf");
        QCOMPARE(HelpFilePath(QStringLiteral("Manuale.pdf")), pf + "Help/Manuale.pdf");
        QCOMPARE(ManualPdfPath(), pf + "Help/Manuale.pdf");
        // The number is padded to two digits, so 3 gives "03" and 12 stays "12".
        QCOMPARE(NumberedHelpRtf(QStringLiteral("FormDatSys"), 3), pf + "Help/FormDatSys03.rtf");
        QCOMPARE(NumberedHelpRtf(QStringLiteral("FormDatSys"), 12), pf + "Help/FormDatSys12.rtf");
        // The grid report's notes lie in the run's own temporary folder, not in the data folder.
        QCOMPARE(NoteTempFile(QLatin1Char('A')), ProgramTempFolder() + "NoteAStGraf.tmp");
        QVERIFY(!ProgramTempFolder().startsWith(pf));
        QVERIFY(QFileInfo(ProgramTempFolder()).isDir());
    }

    // A stored document path is looked for where it says; a bare name or another machine's
    // path, by its name in the working folder. The program folder holds "Lavori/Comp.c6d" and a job of the user's own,
    // "Miei/Scuola/Comp.c6d" with "Miei/Scuola/Elenco.k7y"; "@" stands for the program folder.
    void jobsFolderRules_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("job of its own, without extension") << "@Miei/Scuola/Comp"
                                                           << "@Miei/Scuola/Comp";
        QTest::newRow("job of its own, with extension") << "@Miei/Scuola/Comp.c6d"
                                                        << "@Miei/Scuola/Comp.c6d";
        // The file is found whatever the case, but the path comes back as it was stored, not with
        // the spelling on disk. ResolveExistingPath() is the function that changes the spelling.
        QTest::newRow("other case than the disk's") << "@miei/scuola/comp"
                                                    << "@miei/scuola/comp";
        // Only "Elenco.k7y" exists under this name, so a stored name without an extension is not
        // tied to "c6d".
        QTest::newRow("a list beside the job") << "@Miei/Scuola/Elenco"
                                               << "@Miei/Scuola/Elenco";
        // The job's folder holds other files: a schedule still to be saved stays with them.
        QTest::newRow("new schedule of the job") << "@Miei/Scuola/Comp.CrP"
                                                 << "@Miei/Scuola/Comp.CrP";
        // A drive, a share or a leading backslash marks a path of another machine. Its folders
        // mean nothing here, so only the name is kept and placed in the working folder.
        QTest::newRow("another machine's path") << "C:\\Lavori\\Comp"
                                                << "@Lavori/Comp";
        QTest::newRow("another machine's share") << "\\\\server\\Lavori\\Comp"
                                                 << "@Lavori/Comp";
        QTest::newRow("root of another machine's drive") << "\\Lavori\\Comp"
                                                         << "@Lavori/Comp";
        // A folder of this machine that is not there now (renamed, a stick not mounted) keeps
        // the path: the job is found there again when the folder is back.
        QTest::newRow("folder that is not here") << "/altrove/Comp"
                                                 << "/altrove/Comp";
        // The working folder moved with its jobs (the program's folder moved or copied from
        // "/vecchio/", as the data-folder history says): its documents are found in the working
        // folder where it is now.
        QTest::newRow("working folder that moved") << "/vecchio/Lavori/Comp"
                                                   << "@Lavori/Comp";
        // The folder part is matched without regard to case, while the name keeps its stored
        // spelling: "comp" is returned although the disk has "Comp.c6d".
        QTest::newRow("working folder that moved, as a recent entry") << "/vecchio/lavori/comp"
                                                                      << "@Lavori/comp";
        // The move is assumed only if the document is really in today's working folder. "Palestra"
        // is not, so its path stays as stored.
        QTest::newRow("working folder that moved, document not there") << "/vecchio/Lavori/Palestra"
                                                                       << "/vecchio/Lavori/Palestra";
        // Only the working folder below an earlier data folder is carried over. "Lavori/Comp.c6d"
        // exists, but must not be taken for the "Comp" that was in "Miei".
        QTest::newRow("another folder of the earlier data folder") << "/vecchio/Miei/Comp"
                                                                   << "/vecchio/Miei/Comp";
        // A folder of the user's own that bears the working folder's name (a copy of it on a
        // stick not mounted): the job is the stick's, never the working folder's of that name.
        QTest::newRow("stick's folder named like the working folder") << "/media/chiavetta/Lavori/Comp"
                                                                      << "/media/chiavetta/Lavori/Comp";
        QTest::newRow("stick's folder, other case") << "/media/chiavetta/LAVORI/Comp"
                                                    << "/media/chiavetta/LAVORI/Comp";
        // The folder is there and only the file is gone, so the path stays. Falling back to the
        // working folder could open another job of the same name.
        QTest::newRow("file gone from its folder") << "@Miei/Scuola/Palestra"
                                                   << "@Miei/Scuola/Palestra";
        QTest::newRow("bare name") << "Comp"
                                   << "@Lavori/Comp";
        // A bare name is not searched for in the user's folders: it goes to the working folder
        // even though the only "Elenco" is in "Miei/Scuola".
        QTest::newRow("bare name of the user's folder") << "Elenco"
                                                        << "@Lavori/Elenco";
        // A relative path is looked for in the data folder, and names the file found there.
        QTest::newRow("relative path in the data folder") << "Miei/Scuola/Comp"
                                                          << "@Miei/Scuola/Comp";
        QTest::newRow("relative path, with extension") << "Miei\\Scuola\\Comp.c6d"
                                                       << "@Miei/Scuola/Comp.c6d";
        QTest::newRow("relative path not in the data folder") << "Altrove/Comp"
                                                              << "Altrove/Comp";
        // When nothing but spaces follows the last separator there is no document, and the folder
        // is dropped as well.
        QTest::newRow("blank name") << "/altrove/ "
                                    << "";
    }
    void jobsFolderRules() {
        QFETCH(QString, stored);
        QFETCH(QString, resolved);
        QVERIFY(test::WriteFileBytes(pf + "Lavori/Comp.c6d", "x"));
        QVERIFY(test::WriteFileBytes(pf + "Miei/Scuola/Comp.c6d", "x"));
        QVERIFY(test::WriteFileBytes(pf + "Miei/Scuola/Elenco.k7y", "x"));
        stored.replace(QLatin1Char('@'), pf);
        resolved.replace(QLatin1Char('@'), pf);
        // The first entry must not affect "/altrove/Comp", which lies outside "/altrove/dati/".
        // The second is the one that lets the "/vecchio/Lavori" rows be recognised as a moved
        // working folder.
        EarlierDataFolders = {QStringLiteral("/altrove/dati/"), QStringLiteral("/vecchio/")};
        // Defaults: working folder mode 3, every job in the working folder.
        QCOMPARE(ResolveInJobsFolder(stored), resolved);
        // Comparing must follow the same rules as resolving; otherwise one document could be taken
        // for two, depending on how its path was stored.
        QVERIFY(SameFile(stored, resolved));
        // With the other settings a path is taken as it is.
        Settings.AllJobsInWorkingFolder = false;
        QCOMPARE(ResolveInJobsFolder(stored), stored);
        // Switched back on so that the mode alone is different in the last check. The lookup needs
        // both the flag and mode 3, and either one missing turns it off.
        Settings.AllJobsInWorkingFolder = true;
        Settings.WorkingFolderMode = 2;
        QCOMPARE(ResolveInJobsFolder(stored), stored);
    }

    // A relative path found in the data folder is opened there, not in the current folder,
    // which may hold another file of that path.
    void relativePathOpensWhereFound() {
        QVERIFY(test::WriteFileBytes(pf + "Miei/Scuola/Comp.c6d", "dati"));
        // The same relative path exists below this second folder with other contents, so the bytes
        // read tell which of the two files was opened.
        const QString elsewhere = pf + "Altrove/";
        QVERIFY(test::WriteFileBytes(elsewhere + "Miei/Scuola/Comp.c6d", "altro"));
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere));
        const QString resolved = ResolveInJobsFolder(QStringLiteral("Miei/Scuola/Comp.c6d"));
        // Read into a variable, with the comparison left until the current folder is back. A
        // failing QCOMPARE returns from the slot at once and would leave the process in a folder
        // that cleanup() is about to drop.
        const QByteArray read = ReadBytes(resolved);
        QVERIFY(QDir::setCurrent(current));
        QCOMPARE(read, QByteArray("dati"));
    }

    // Two documents are the same where they are found: two jobs of one name in two folders
    // are two documents (the local list of one must never stand for the other's).
    void sameFileComparesWhereFound() {
        QVERIFY(test::WriteFileBytes(pf + "Lavori/Comp.c6d", "x"));
        QVERIFY(test::WriteFileBytes(pf + "Miei/Scuola/Comp.c6d", "x"));
        QVERIFY(DifferentFile(pf + "Miei/Scuola/Comp", pf + "Lavori/Comp"));
        QVERIFY(SameFile(pf + "Miei/Scuola/Comp", pf + "MIEI/scuola/COMP"));
        // The other machine's path is first resolved to "Lavori/Comp" and then compared without
        // regard to case, so it equals "Lavori/comp".
        QVERIFY(SameFile(QStringLiteral("C:\\Lavori\\Comp"), pf + "Lavori/comp"));
        QVERIFY(SameFile(QStringLiteral("Comp"), pf + "Lavori/Comp"));
        QVERIFY(SameFile(QStringLiteral("Miei/Scuola/Comp"), pf + "Miei/Scuola/Comp"));
        // A bare name means the working folder's job, and so not the one of that name in
        // "Miei/Scuola".
        QVERIFY(DifferentFile(QStringLiteral("Comp"), pf + "Miei/Scuola/Comp"));
        // A folder of this machine that is not there now is still where the job was saved: it
        // is not the working folder's job of that name.
        QCOMPARE(JobsFolderName(QStringLiteral("/a/Comp")), QStringLiteral("/a/Comp"));
        QVERIFY(DifferentFile(QStringLiteral("/a/Comp"), pf + "Lavori/Comp"));
        QCOMPARE(JobsFolderName(QStringLiteral("C:\\a\\Comp")), pf + "Lavori/Comp");
        // With the flag off nothing is looked up and the paths themselves are compared, ignoring
        // case and the kind of separator. The folder still counts: "/a/Comp" and "/b/COMP" are
        // different.
        Settings.AllJobsInWorkingFolder = false;
        QVERIFY(DifferentFile(QStringLiteral("/a/Comp"), QStringLiteral("/b/COMP")));
        QVERIFY(SameFile(QStringLiteral("c:\\a\\Comp"), QStringLiteral("C:/A/comp")));
    }

    void resolveExistingPath() {
        QVERIFY(test::WriteFileBytes(pf + "Lavori/Sub/Comp.c6d", "x"));
        // Each part that exists takes its spelling from the disk, which matters on file systems
        // that distinguish case.
        QCOMPARE(ResolveExistingPath(pf + "lavori/sub/comp.c6d"), pf + "Lavori/Sub/Comp.c6d");
        QCOMPARE(ResolveExistingPath(pf + "LAVORI\\SUB\\COMP.C6D"), pf + "Lavori/Sub/Comp.c6d");
        // A file still to be made keeps its name, in the folder that exists.
        QCOMPARE(ResolveExistingPath(pf + "lavori/sub/Nuovo.c6d"), pf + "Lavori/Sub/Nuovo.c6d");
        // From the first part that does not exist onwards, the given spelling is kept: "lavori"
        // becomes "Lavori", while "nuova/x" stays.
        QCOMPARE(ResolveExistingPath(pf + "lavori/nuova/x"), pf + "Lavori/nuova/x");
        QCOMPARE(ResolveExistingPath(pf + "lavori/"), pf + "Lavori/");
        QCOMPARE(ResolveExistingPath(QString()), QString());
    }

    void renameToOld() {
        // The folder has a point of its own, to show that the backup name changes only the last
        // part of the path.
        const QString dir = pf + "Dati.2/";
        QVERIFY(test::WriteFileBytes(dir + "Comp.c6d", "new"));
        // An older backup is already in place, so the rename has to replace it. QFile::rename()
        // does not overwrite an existing file by itself.
        QVERIFY(test::WriteFileBytes(dir + "Compc6d.old", "older"));
        // The point before the extension is removed and ".old" added, so the old extension
        // survives in the name: "Comp.c6d" becomes "Compc6d.old". Documents that differ only in
        // extension thus have separate backups.
        QCOMPARE(BackupName(dir + "Comp.c6d"), dir + "Compc6d.old");
        QCOMPARE(BackupName(QStringLiteral("C:\\Dati.2\\Comp.c6d")),
                 QStringLiteral("C:\\Dati.2\\Compc6d.old"));
        QVERIFY(RenameToOld(dir + "Comp.c6d"));
        QVERIFY(!QFile::exists(dir + "Comp.c6d"));
        QCOMPARE(ReadBytes(dir + "Compc6d.old"), QByteArray("new"));
        QVERIFY(!RenameToOld(dir + "Comp.c6d"));  // nothing to rename
        // A stored name whose case differs still finds the file.
        QVERIFY(test::WriteFileBytes(dir + "Comp.c6d", "again"));
        QVERIFY(RenameToOld(pf + "dati.2/comp.c6d"));
        QCOMPARE(ReadBytes(dir + "Compc6d.old"), QByteArray("again"));
    }

    void deleteFileIfExists() {
        QVERIFY(test::WriteFileBytes(pf + "x.tmp", "x"));
        // The result says whether a file was removed. A name in another case finds the file, and
        // the second call below returns false because nothing is left.
        QVERIFY(DeleteFileIfExists(pf + "X.TMP"));
        QVERIFY(!QFile::exists(pf + "x.tmp"));
        QVERIFY(!DeleteFileIfExists(pf + "x.tmp"));
    }

    void copyFileBlocks() {
        QByteArray big;
        // Since 7 is odd, the values run through all 256 bytes before repeating, so zero bytes and
        // line-end characters are included. The odd length leaves a short last block for any even
        // block size.
        for (int i = 0; i < 200001; ++i) big.append(char(i * 7));
        QVERIFY(test::WriteFileBytes(pf + "a.bin", big));
        // The old target is longer than the source. If it were not cut off, 99999 bytes of "z"
        // would remain after the 200001 copied ones.
        QVERIFY(test::WriteFileBytes(pf + "b.bin", QByteArray(300000, 'z')));
        QVERIFY(CopyFileBlocks(pf + "a.bin", pf + "b.bin"));
        QCOMPARE(ReadBytes(pf + "b.bin"), big);
        QVERIFY(CopyFileBlocks(pf + "a.bin", pf + "c.bin"));
        QCOMPARE(ReadBytes(pf + "c.bin"), big);
        QVERIFY(test::WriteFileBytes(pf + "empty.bin", QByteArray()));
        // Copying an empty file is a success and has to empty the target, which still holds the
        // large copy from the step before.
        QVERIFY(CopyFileBlocks(pf + "empty.bin", pf + "c.bin"));
        QCOMPARE(ReadBytes(pf + "c.bin"), QByteArray());
    }

    void failedCopyLeavesTheTarget() {
        QVERIFY(test::WriteFileBytes(pf + "a.bin", "source"));
        QVERIFY(test::WriteFileBytes(pf + "t.bin", "target"));
        // Onto itself apart from case: nothing done.
        QVERIFY(!CopyFileBlocks(pf + "a.bin", pf + "A.BIN"));
        QCOMPARE(ReadBytes(pf + "a.bin"), QByteArray("source"));
        // A missing source or a folder as source: the target stays as it was.
        QVERIFY(!CopyFileBlocks(pf + "missing.bin", pf + "t.bin"));
        // Being a folder, "dir.bin" is not counted by QDir::Files at the end of the test, where
        // only "a.bin" and "t.bin" may be found.
        QVERIFY(QDir().mkpath(pf + "dir.bin"));
        QVERIFY(!CopyFileBlocks(pf + "dir.bin", pf + "t.bin"));
        QCOMPARE(ReadBytes(pf + "t.bin"), QByteArray("target"));
        // A target folder that does not exist.
        QVERIFY(!CopyFileBlocks(pf + "a.bin", pf + "nowhere/t.bin"));
        QVERIFY(!CopyTextFile(pf + "missing.txt", pf + "t.bin"));
        QCOMPARE(ReadBytes(pf + "t.bin"), QByteArray("target"));
        // A failed copy must not have created the missing target folder either.
        QVERIFY(!QFileInfo::exists(pf + "nowhere"));
        // No temporary file is left behind.
        QCOMPARE(QDir(pf).entryList(QDir::Files).size(), 2);
    }

    void copyTextFile() {
        // The text holds a bare line feed, a full line end and a last line with none. Each line is
        // written with "\r\n": the first gains the "\r", the second is not doubled, and "tre" gets
        // an ending.
        QVERIFY(test::WriteFileBytes(pf + "a.txt", "uno\ndue\r\ntre"));
        QVERIFY(CopyTextFile(pf + "a.txt", pf + "b.txt"));
        QCOMPARE(ReadBytes(pf + "b.txt"), QByteArray("uno\r\ndue\r\ntre\r\n"));
        // Copying a file onto itself is refused before it is altered, so its mixed line ends are
        // still there.
        QVERIFY(!CopyTextFile(pf + "a.txt", pf + "a.txt"));
        QCOMPARE(ReadBytes(pf + "a.txt"), QByteArray("uno\ndue\r\ntre"));
    }

    void copyPriceListFiles() {
        for (const char* ext : {"k7y", "e7p", "d7s", "d7t"})
            QVERIFY(test::WriteFileBytes(pf + "Prezzi." + ext, QByteArray("list ") + ext));
        // The two names have no extension, because the copy covers a group of files told apart
        // only by theirs. The contents include the extension, so files swapped between them would
        // be noticed.
        QVERIFY(CopyPriceListFiles(pf + "Prezzi", pf + "Copia"));
        for (const char* ext : {"k7y", "e7p", "d7s", "d7t"})
            QCOMPARE(ReadBytes(pf + "Copia." + ext), QByteArray("list ") + ext);
        // No "Prezzi.cat" was made, so a missing member of the group is passed over: the call
        // still succeeds and creates no empty file for it.
        QVERIFY(!QFile::exists(pf + "Copia.cat"));
        // The same list (in the working folder, and named as another machine stored it) is not
        // copied onto itself.
        QVERIFY(test::WriteFileBytes(pf + "Lavori/Prezzi.k7y", "list k7y"));
        // The target resolves to "Lavori/prezzi", the source itself apart from case. That counts
        // as success with nothing to do, unlike CopyFileBlocks(), which returns false for a copy
        // onto itself.
        QVERIFY(CopyPriceListFiles(pf + "Lavori/Prezzi", QStringLiteral("C:\\Lavori\\prezzi")));
        QVERIFY(!QFile::exists(QStringLiteral("C:/Lavori/prezzi.k7y")));
        // Besides the source there must be no second file, such as a lower-case "prezzi.k7y" on a
        // file system that distinguishes case.
        QCOMPARE(QDir(pf + "Lavori").entryList(QDir::Files), QStringList{"Prezzi.k7y"});
    }

    void ensureFolder() {
        test::ScriptedDialogs dialogs;
        // An empty folder name needs nothing made and counts as success.
        QVERIFY(EnsureFolder(QString()));
        // Neither "Salva1" nor "sub" exists yet, so both levels have to be created.
        QVERIFY(EnsureFolder(pf + "Salva1/sub"));
        QVERIFY(QFileInfo(pf + "Salva1/sub").isDir());
        QVERIFY(EnsureFolder(pf + "salva1"));  // exists, other case
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(test::WriteFileBytes(pf + "file.txt", "x"));
        // A plain file stands where a parent folder is needed, so the folder cannot be made. The
        // call returns false and tells the user once, with the full path at the end of the
        // message.
        QVERIFY(!EnsureFolder(pf + "file.txt/sub"));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().first().endsWith(QStringLiteral("Nella creazione della directory: ") + pf +
                                                    "file.txt/sub"));
    }

    void ioResults() {
        // PendingIoResult keeps the code of the last operation until it is asked for. IoOk() reads
        // and clears it, so a result can be tested only once and the second call reports success.
        PendingIoResult = 2;
        QVERIFY(!IoOk());
        QVERIFY(IoOk());  // reading cleared it
        // Set again because IoOk() has cleared it. The same code 2 that fails in IoOk() is
        // accepted by IoOkOrNotFound(), while 5 fails in both senses.
        PendingIoResult = 2;
        QVERIFY(IoOkOrNotFound());
        PendingIoResult = 5;
        QVERIFY(!IoOkOrNotFound());
        // IoCodeOk() judges the code it is given and accepts 0 and 2 only, so a caller holding a
        // code need not go through PendingIoResult.
        QVERIFY(IoCodeOk(0));
        QVERIFY(IoCodeOk(2));
        QVERIFY(!IoCodeOk(3));
    }

    void storeVariant() {
        QVERIFY(!IsStoreVariant());
        QVERIFY(IsNotStoreVariant());
        // Remembered for the run: a marker that appears later changes nothing.
        QVERIFY(test::WriteFileBytes(pf + "VersStore.txt", ""));
        QVERIFY(!IsStoreVariant());
        // Making another program folder also makes the remembered answer void; otherwise the last
        // check would still see false. The marker file is empty, so its presence alone decides.
        // The variable pf still names the first folder.
        test::TempProgramFolder other;
        QVERIFY(test::WriteFileBytes(other.path("VersStore.txt"), ""));
        QVERIFY(IsStoreVariant());
    }

    void addRecentFile() {
        // The list starts with kRecentCount empty entries; the empty ones are free places and stay
        // in the list, so its size does not change.
        RecentList list(kRecentCount);
        list[0] = QStringLiteral("/p/uno");
        list[1] = QStringLiteral("/p/due");
        list[2] = QStringLiteral("/p/comp");
        bool changed = false;
        // The name is compared and stored in lower case without its extension, so "/P/Comp.c6d" is
        // the existing "/p/comp". It moves from third place to first, and the two before it move
        // down by one.
        AddRecentFile(list, QStringLiteral("/P/Comp.c6d"), changed);
        QVERIFY(changed);
        QCOMPARE(list.mid(0, 4), (QStringList{"/p/comp", "/p/uno", "/p/due", ""}));
        QCOMPARE(list.size(), kRecentCount);

        // Reset by hand so that the next checks show only what those calls do. The same document
        // with another extension is already first, and a blank name is ignored, so neither reports
        // a change.
        changed = false;
        AddRecentFile(list, QStringLiteral("/p/COMP.L6d"), changed);
        QVERIFY(!changed);
        AddRecentFile(list, QStringLiteral("  "), changed);
        QVERIFY(!changed);

        // A new name fills the first gap.
        AddRecentFile(list, QStringLiteral("/p/Nuovo.c6d"), changed);
        QCOMPARE(list.mid(0, 5), (QStringList{"/p/nuovo", "/p/comp", "/p/uno", "/p/due", ""}));
    }

    void addRecentFileToFullList() {
        RecentList list;
        // The entries run from n0, the newest, to n9. Adding one to the full list pushes n9 out
        // and makes n8 the last.
        for (int i = 0; i < kRecentCount; ++i) list << QStringLiteral("/p/n%1").arg(i);
        bool changed = false;
        AddRecentFile(list, QStringLiteral("..\\Altro.c6d"), changed);
        QVERIFY(changed);
        QCOMPARE(list.size(), kRecentCount);
        // The two points are removed as in DropParentMarker(), leaving "\Altro.c6d", which then
        // loses its extension and is stored in lower case with "/".
        QCOMPARE(list.first(), QStringLiteral("/altro"));
        QCOMPARE(list.last(), QStringLiteral("/p/n8"));  // the tenth dropped
        QVERIFY(!list.contains(QStringLiteral("/p/n9")));
    }

    void addRecentFileRemovesDuplicates() {
        // The first and third entries are one document in two spellings, and the list is shorter
        // than kRecentCount. One call has to remove the later duplicate, move "/p/due" to the
        // front and fill the list up with empty entries.
        RecentList list = {"c:\\p\\comp", "/p/uno", "C:/P/COMP", "/p/due"};
        bool changed = false;
        AddRecentFile(list, QStringLiteral("/p/due.c6d"), changed);
        QVERIFY(changed);
        QCOMPARE(list.size(), kRecentCount);
        QCOMPARE(list.mid(0, 4), (QStringList{"/p/due", "c:\\p\\comp", "/p/uno", ""}));
        // Either separator names the same entry.
        AddRecentFile(list, QStringLiteral("C:/P/Comp.c6d"), changed);
        // The entry takes the spelling of the latest call: "c:\p\comp" is replaced by "c:/p/comp"
        // and not kept beside it.
        QCOMPARE(list.mid(0, 4), (QStringList{"c:/p/comp", "/p/due", "/p/uno", ""}));
    }

    void findRecentFile() {
        const RecentList list = {"/p/uno", "/q/comp", "", "due"};
        // The short form shown to the user is turned back into a full entry by its name alone,
        // while a whole path must match as a whole. The result is the stored entry, not the text
        // that was asked for.
        QCOMPARE(FindRecentFile(list, QStringLiteral("../Comp")), QStringLiteral("/q/comp"));
        QCOMPARE(FindRecentFile(list, QStringLiteral("/Q/COMP")), QStringLiteral("/q/comp"));
        QCOMPARE(FindRecentFile(list, QStringLiteral("Due")), QStringLiteral("due"));
        QCOMPARE(FindRecentFile(list, QStringLiteral("../Tre")), QString());
        // A blank name finds nothing, as a name that is not in the list does; both give an empty
        // string.
        QCOMPARE(FindRecentFile(list, QStringLiteral(" ")), QString());
    }

    void dialogFolder_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("dialogFolder");
        QTest::addColumn<QString>("callerFolder");
        QTest::addColumn<QString>("expected");  // "@" stands for ProgramFolder
        // Modes 0 and 3 fix the folder, so both "/d" and "/c" are ignored: mode 0 gives the
        // program folder, mode 3 the working folder.
        QTest::newRow("mode 0") << 0 << ""
                                << "/d"
                                << "/c"
                                << "@";
        QTest::newRow("mode 3") << 3 << ""
                                << "/d"
                                << "/c"
                                << "@Lavori";
        QTest::newRow("mode 1 keeps the dialog's folder") << 1 << "x.c6d"
                                                          << "/d"
                                                          << "/c"
                                                          << "/d";
        // Mode 1 keeps a folder the dialog already has. Without one it takes the working folder,
        // not the caller's.
        QTest::newRow("mode 1, no folder, name with folder") << 1 << "/a/x.c6d"
                                                             << ""
                                                             << "/c"
                                                             << "@Lavori";
        QTest::newRow("mode 2 keeps the dialog's folder") << 2 << "/a/x.c6d"
                                                          << "/d"
                                                          << "/c"
                                                          << "/d";
        // Mode 2 falls back to the caller's folder "/c" when the name contains a folder; the
        // name's own "/a" is not used. With a bare name, as in the next row, the result is empty.
        QTest::newRow("mode 2, no folder, name with folder") << 2 << "/a/x.c6d"
                                                             << ""
                                                             << "/c"
                                                             << "/c";
        QTest::newRow("mode 2, nothing") << 2 << "x.c6d"
                                         << ""
                                         << "/c"
                                         << "";
    }
    void dialogFolder() {
        QFETCH(int, mode);
        QFETCH(QString, fileName);
        QFETCH(QString, dialogFolder);
        QFETCH(QString, callerFolder);
        QFETCH(QString, expected);
        expected.replace(QLatin1Char('@'), pf);
        Settings.WorkingFolderMode = mode;
        QCOMPARE(DialogFolder(fileName, dialogFolder, callerFolder), expected);
    }

    void prepareDialogs() {
        // The folder must exist on disk, since the stored ".lavori" can only become "Lavori" by
        // looking up the real spelling.
        QVERIFY(QDir().mkpath(pf + "Lavori"));
        Settings.WorkingFolder = QStringLiteral(".lavori");  // stored in another case
        FileDialogRequest request;
        request.fileName = QStringLiteral("/old/place/Comp.c6d");
        PrepareSaveDialog(request);
        QCOMPARE(request.startFolder, pf + "Lavori");
        // The old folder is removed from the name, so that it cannot compete with the start folder
        // that was just set.
        QCOMPARE(request.fileName, QStringLiteral("Comp.c6d"));

        Settings.WorkingFolderMode = 2;
        FileDialogRequest untouched;
        untouched.fileName = QStringLiteral("Comp.c6d");
        PrepareOpenDialog(untouched, QStringLiteral("/c"));
        // This is the "mode 2, nothing" row of dialogFolder_data(): a bare name and no folder in
        // the request, so "/c" is not used.
        QCOMPARE(untouched.startFolder, QString());
        QCOMPARE(untouched.fileName, QStringLiteral("Comp.c6d"));

        test::ScriptedDialogs dialogs;
        // The answer is queued before the call, and the dialog returns it without showing
        // anything. The request it was given is recorded, which lets the start folder and the name
        // be checked afterwards.
        dialogs.openFiles.enqueue(pf + "Lavori/Comp.c6d");
        FileDialogRequest ask;
        ask.title = QStringLiteral("Apri");
        ask.fileName = QStringLiteral("\\vecchio\\Comp.c6d");
        QCOMPARE(ChooseOpenFileIn(ask, pf + "Lavori"), pf + "Lavori/Comp.c6d");
        QCOMPARE(dialogs.fileRequests.size(), 1);
        // Mode 2 is still set, but this time the name has a folder, so the caller's folder is
        // used, in contrast to the request before.
        QCOMPARE(dialogs.fileRequests.first().startFolder, pf + "Lavori");
        QCOMPARE(dialogs.fileRequests.first().fileName, QStringLiteral("Comp.c6d"));
    }
};

QUIB_TEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
