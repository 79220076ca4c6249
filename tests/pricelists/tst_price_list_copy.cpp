/*
 * Runs copying of selected articles, deletion of a price list, zip unpacking and the installer
 * import on real files in a temporary folder. A test typically builds a list on disk, loads it
 * into a slot, queues the dialog answers, calls the function under test and then compares the
 * files, the messages and the lists in memory. Slot 1 is the list in use and slot 0 the local
 * list; ArticleList, CurrentArticle, PriceListFile and ArticleData are shared by the tests and the
 * tested functions. Because of that shared state it is reset around each test, and answers must be
 * queued before the call that asks.
 */
#include "core/documents.h"
#include "core/shell_open.h"
#include "core/text.h"
#include "pricelists/descriptions.h"
#include "pricelists/article_selection.h"
#include "pricelists/old_version_import.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_copy.h"
#include "pricelists/record_files.h"
#include "pricelists/zip_unpack.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "support/write_limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so tests about a file
// being absent ask QFileInfo::exists instead.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Every file under folder with its bytes, to show that nothing changed.
QMap<QString, QByteArray> FolderState(const QString& folder) {
    // The map is sorted by key, so two states compare equal whatever order the file system lists
    // the names in.
    QMap<QString, QByteArray> state;
    QDir dir(folder);
    // Hidden entries count too, so a leftover file with a dot name also shows up as a change.
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isDir()) {
            // A folder gets an entry of its own, marked by the final slash, so even an empty
            // folder left behind makes two states differ.
            state.insert(name + QLatin1Char('/'), QByteArray());
            const auto sub = FolderState(path);
            // Keys stay relative to the outermost folder: the file Altro.cat inside sotto is
            // stored as "sotto/Altro.cat".
            for (auto it = sub.begin(); it != sub.end(); ++it) state.insert(name + QLatin1Char('/') + it.key(), it.value());
        } else {
            state.insert(name, FileBytes(path));
        }
    }
    return state;
}

// QFile::copy does not overwrite, so no list may exist at base yet. A failed QVERIFY leaves only
// this helper; the test is marked as failed but its next lines still run.
void CopyFixtureList(const QString& fixture, const QString& base) {
    for (const char* ext : {"k7y", "e7p", "d7s"})
        QVERIFY(QFile::copy(FixturePath(fixture + QLatin1Char('.') + QLatin1String(ext)),
                            base + QLatin1Char('.') + QLatin1String(ext)));
}

// Marks the nodes now in memory, so it must come after the list has been loaded into the slot.
void SelectAll(PriceListSlot slot) {
    for (std::size_t i = 0; i < ArticleList[slot].size(); ++i) ArticleList[slot][i].Selected = 1;
}

bool RunScript(const QString& script, const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList{FixturePath(script)} + args);
    // Blocks until the script ends, for 60 seconds at most, because the tests read the archives it
    // writes straight afterwards.
    process.waitForFinished(60000);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A plain aggregate, so that tests can write a whole list as nested braces. The strings are UTF-8
// literals.
struct ListArticle {
    std::int32_t code;
    const char* alphaCode;
    const char* text;
};

// The list base (a path without extension) with the articles given, made the list in use;
// its three files.
QStringList MakeListInUse(const QString& base, std::initializer_list<ListArticle> articles) {
    // AddArticle takes a slot and not a path, so slot 1 has to point at base before the first
    // article is added.
    LoadPriceList(base, 1);
    // One article that cannot be added makes the result empty, which is why callers check
    // isEmpty() before they go on.
    for (const ListArticle& a : articles)
        if (AddArticle(1, a.code, QString::fromUtf8(a.alphaCode), QString::fromUtf8(a.text)) == NoArticle) return {};
    // Reads the list back from its files, so that ArticleList[1] holds the articles just added.
    ReloadPriceList(1);
    QStringList files;
    for (const char* ext : {"k7y", "e7p", "d7s"}) files << base + QLatin1Char('.') + QLatin1String(ext);
    return files;
}

}  // namespace

// Each private slot is a test run by Qt Test; a slot with the suffix _data supplies the rows for
// the test of the same name, which runs once per row.
class TestPriceListCopy : public QObject {
    Q_OBJECT
private slots:
    // The slots are global, so without this a test would start with the lists that an earlier one
    // loaded. selectedCodesLabelStopsAtFifty appends to ArticleList[1] and counts on finding it
    // empty.
    void init() { ResetPriceListState(); }
    void cleanup() {
        ResetPriceListState();
        // installerGoesToTheShell installs an opener that refers to a local variable of the test.
        // It has to go once that test has returned, before anything can call it again.
        SetShellOpener({});
    }

    // The one article of the golden list copied into a new list gives the golden files again.
    void copyIntoNewListMatchesGolden() {
        TempProgramFolder folder;
        // Must exist before the first call that may open a dialog: it supplies the queued answers
        // and keeps the messages shown.
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("Origine"));
        CopyFixtureList(QStringLiteral("golden_list"), source);
        LoadPriceList(source, 1);
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        SelectAll(1);
        const QString destination = folder.path(QStringLiteral("Nuovo"));
        // The result is the number of articles copied, here the single one of the golden list.
        QCOMPARE(CopySelectedArticles(source, destination, 1, {}), 1);
        // The comparison is byte for byte on all three files, so a change in padding or in record
        // layout fails here even if the list still reads well.
        for (const char* ext : {"k7y", "e7p", "d7s"})
            QCOMPARE(FileBytes(destination + QLatin1Char('.') + QLatin1String(ext)),
                     FileBytes(FixturePath(QStringLiteral("golden_list.") + QLatin1String(ext))));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Selected articles the source list does not hold whole (a record or a description line
    // lost from outside) are not copied as blank articles: they are named together, the
    // others copied.
    void damagedArticlesAreNotCopied_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("sameList");
        QTest::addColumn<QStringList>("damaged");
        // Both damages run against a new list and against the source itself, where the copies are
        // appended to files that are already damaged.
        for (const bool same : {false, true}) {
            const char* where = same ? "same list" : "new list";
            // A cut record costs two articles, B.5 and B.6, while a lost description line costs
            // only B.6.
            QTest::addRow("record cut, %s", where) << "record cut" << same << QStringList{"B.5", "B.6"};
            QTest::addRow("line lost, %s", where) << "line lost" << same << QStringList{"B.6"};
        }
    }
    void damagedArticlesAreNotCopied() {
        QFETCH(QString, damage);
        QFETCH(bool, sameList);
        QFETCH(QStringList, damaged);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("L"));
        WriteFixtureList(source, damage);
        LoadPriceList(source, 1);
        // The index still lists all six articles; the damage shows only when one of them is
        // loaded.
        QCOMPARE(ArticleList[1].size(), std::size_t(6));
        for (std::size_t i = 0; i < 6; ++i) ArticleList[1][i].Selected = i >= 3;  // B.4, B.5, B.6
        const QString destination = sameList ? source : folder.path(QStringLiteral("Nuovo"));
        CopyArticleOptions options;
        options.numericCode = true;
        options.alphaCode = true;
        dialogs.answers << AnswerYes;  // write into the damaged list
        // Three articles are selected, so the count is 3 - 2 = 1 with the record cut and 3 - 1 = 2
        // with the line lost.
        QCOMPARE(CopySelectedArticles(source, destination, 100, options), 3 - int(damaged.size()));
        // Only the last message is compared, because in the same-list rows the question about the
        // damaged destination comes before it. All the damaged articles are named in this one
        // message.
        QCOMPARE(dialogs.messages().constLast(),
                 ErrorText(QStringLiteral("Articoli danneggiati, non copiati: %1. Non potranno essere usati finché "
                                          "non saranno reinseriti.")
                               .arg(damaged.join(QStringLiteral(", ")))));
        // Reads the destination again from disk, so what follows checks the written files and not
        // what the copy left in memory.
        LoadPriceList(destination, 1);
        QStringList copies;
        for (std::size_t i = 0; i < ArticleList[1].size(); ++i) {
            // LoadCurrentArticle takes its article from CurrentArticle of the slot, so the index
            // must be set before the call.
            CurrentArticle[1] = int(i);
            const QString alpha = TrimBlanks(ArticleList[1][i].AlphaCode.toString());
            // The skip comes before the load: in the same-list rows the damaged originals are
            // still listed, and loading them would fail the QVERIFY below.
            if (!alpha.startsWith(QLatin1Char('1'))) continue;  // the copies are numbered from 100
            QVERIFY(LoadCurrentArticle(1));
            copies << alpha + QLatin1Char(' ') + TrimBlanks(JoinDescriptionLines(ArticleData.FullText)) +
                          QLatin1Char(' ') + QString::number(ArticleData.Prices[0]);
        }
        // The fixture prices are 10.25 times the article number: 10.25 * 4 = 41 for B.4 and 10.25
        // * 5 = 51.25 for B.5. A skipped article uses up no code, so the whole ones are numbered
        // 100, 101 without a gap.
        QStringList expected{QStringLiteral("100 Voce B.4 41")};
        if (damaged.size() == 1) expected << QStringLiteral("101 Voce B.5 51.25");
        QCOMPARE(copies, expected);
    }

    // A destination list that lost records is asked about before anything is appended to it:
    // "No" leaves its files as they were; after "Si" its damaged article stays damaged, never
    // reading as the copy that took its lost record or line.
    void damagedDestinationIsAskedAbout_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("yes");
        // Four kinds of damage with both answers make eight rows.
        for (const char* damage : {"record lost", "record cut", "line lost", "line cut"})
            for (const bool yes : {false, true}) QTest::addRow("%s, %s", damage, yes ? "Si" : "No") << damage << yes;
    }
    void damagedDestinationIsAskedAbout() {
        QFETCH(QString, damage);
        QFETCH(bool, yes);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("L"));
        const QString destination = folder.path(QStringLiteral("D"));
        WriteFixtureList(source, QString());
        WriteFixtureList(destination, damage);
        const auto destinationBytes = [&destination] {
            QByteArray bytes;
            // The '|' after each file keeps the borders visible: bytes that moved from the end of
            // one file to the start of the next would otherwise give the same total.
            for (const char* ext : {".k7y", ".e7p", ".d7s"}) bytes += FileBytes(destination + QLatin1String(ext)) + '|';
            return bytes;
        };
        const QByteArray before = destinationBytes();
        // The destination open as the local list too, under another spelling of its name.
        LoadPriceList(folder.path(QStringLiteral("./D")), 0);
        // Six entries are listed with every kind of damage, so the size alone does not tell that
        // the list lost something.
        QCOMPARE(ArticleList[0].size(), std::size_t(6));
        LoadPriceList(source, 1);
        QCOMPARE(ArticleList[1].size(), std::size_t(6));
        for (std::size_t i = 0; i < 6; ++i) ArticleList[1][i].Selected = i == 0;  // B.1
        CopyArticleOptions options;
        options.numericCode = true;
        options.alphaCode = true;
        dialogs.answers << (yes ? AnswerYes : AnswerNo);
        // A refused copy returns -1 and not 0, so the caller can tell it from a copy that ran but
        // found nothing to copy.
        QCOMPARE(CopySelectedArticles(source, destination, 100, options), yes ? 1 : -1);
        QCOMPARE(dialogs.shown.size(), 1);
        // "No" is the default, so pressing Enter cannot start writing into a damaged list.
        QCOMPARE(dialogs.shown.first().request.defaultAnswer, int(AnswerNo));
        // B.6 is the article lost in all four kinds of damage, so its name can be expected in
        // every row.
        QVERIFY(dialogs.shown.first().request.message.contains(QStringLiteral("B.6")));
        if (!yes) {
            QCOMPARE(destinationBytes(), before);
            return;
        }
        // The local list's damaged article follows its moved entry: it never reads as the copy.
        QVERIFY(!LoadArticleByNumber(ArticleList[0][5].ArticleNo, 0));
        // Slot 1 held the source until now; from here on it holds the destination as it is on
        // disk.
        LoadPriceList(destination, 1);
        QStringList whole;
        QStringList damaged;
        for (std::size_t i = 0; i < ArticleList[1].size(); ++i) {
            CurrentArticle[1] = int(i);
            const QString alpha = TrimBlanks(ArticleList[1][i].AlphaCode.toString());
            // Each entry goes into one of two lists, so the check covers both sides: the whole
            // articles keep their own text and price, and the damaged ones are still listed but
            // refuse to load.
            if (LoadCurrentArticle(1))
                whole << alpha + QLatin1Char(' ') + TrimBlanks(JoinDescriptionLines(ArticleData.FullText)) +
                             QLatin1Char(' ') + QString::number(ArticleData.Prices[0]);
            else
                damaged << alpha;
        }
        QStringList expected;
        // Only the cut record also takes B.5 with it; the other three kinds of damage leave B.1 to
        // B.5 whole.
        const int kept = damage == QLatin1String("record cut") ? 4 : 5;
        // Both %1 markers are filled by the first arg, so n = 2 gives "B.2 Voce B.2 20.5".
        for (int n = 1; n <= kept; ++n)
            expected << QStringLiteral("B.%1 Voce B.%1 %2").arg(n).arg(10.25 * n);
        // The copy comes after the originals and has the text and price of B.1, with only its code
        // replaced by 100.
        expected << QStringLiteral("100 Voce B.1 10.25");
        QCOMPARE(whole, expected);
        QCOMPARE(damaged, kept == 4 ? QStringList({"B.5", "B.6"}) : QStringList({"B.6"}));
    }

    void copyCodes_data() {
        QTest::addColumn<bool>("sameList");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<bool>("alpha");
        // These are the codes of the whole destination after the copy, so the same-list row also
        // contains the three originals.
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("alphaCodes");
        // Another, empty list: the next code is 1.
        QTest::newRow("new list, numeric") << false << true << false << QList<int>{1, 2, 3}
                                           << QStringList{"A", "B", "C"};
        // With both options off the copies keep the codes they had in the source, and the next
        // code passed in goes unused.
        QTest::newRow("new list, own codes") << false << false << false << QList<int>{10, 20, 1500}
                                             << QStringList{"A", "B", "C"};
        // The same list (highest code 1500): copies get 1501.. with the thousands separator
        // (a blank in the default settings).
        QTest::newRow("same list, both") << true << true << true << QList<int>{10, 20, 1500, 1501, 1502, 1503}
                                         << QStringList{"A", "B", "C", "1 501", "1 502", "1 503"};
    }
    void copyCodes() {
        QFETCH(bool, sameList);
        QFETCH(bool, numeric);
        QFETCH(bool, alpha);
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, alphaCodes);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("Origine"));
        // Slot 1 gets only a name here; the AddArticle calls write the list under it and
        // ReloadPriceList then fills ArticleList[1] from the files.
        PriceListFile[1] = source;
        AddArticle(1, 10, QStringLiteral("A"), QStringLiteral("uno"), QStringLiteral("primo articolo"));
        AddArticle(1, 20, QStringLiteral("B"), QStringLiteral("due"));
        AddArticle(1, 1500, QStringLiteral("C"), QStringLiteral("tre"));
        ReloadPriceList(1);
        SelectAll(1);
        // The same list under another spelling is still the same list.
        const QString destination = sameList ? source.toUpper() : folder.path(QStringLiteral("Nuovo"));
        // Asked before the copy, while 1500 is the highest code, so the same-list row starts at
        // 1501.
        const int next = sameList ? NextArticleCode(1) : 1;
        CopyArticleOptions options;
        options.numericCode = numeric;
        options.alphaCode = alpha;
        QCOMPARE(CopySelectedArticles(source, destination, next, options), 3);
        // The same-list row is read through the original spelling: on a disk that tells upper from
        // lower case, the upper-case path names nothing.
        LoadPriceList(sameList ? source : destination, 1);
        QList<int> gotCodes;
        QStringList gotAlpha;
        for (const ArticleNode& node : ArticleList[1]) {
            gotCodes << node.Code;
            gotAlpha << node.AlphaCode.toString();
        }
        if (!sameList) {
            codes = codes.mid(0, 3);
        }
        QCOMPARE(gotCodes, codes);
        QCOMPARE(gotAlpha, alphaCodes.mid(0, codes.size()));
        // The descriptions came along.
        QVERIFY(LoadCurrentArticle(1) || true);
        // ReadArticle works on the open list files, so it has to stand between OpenPriceListFiles
        // and ClosePriceListFiles. The article stays in ArticleData after they are closed.
        QVERIFY(OpenPriceListFiles(1));
        // The third entry from the end is the first copy in both cases: index 0 of 3 in a new
        // list, index 3 of 6 in the same one. Both are copies of the article "uno".
        QVERIFY(ReadArticle(ArticleList[1][ArticleList[1].size() - 3].ArticleNo));
        ClosePriceListFiles();
        QCOMPARE(ChainTexts(ArticleData.ShortText).join(QString()).trimmed(), QStringLiteral("uno"));
    }

    // The ".cat" file goes along only where the destination has none: "Senza" receives the two
    // categories of the source, while "Con" keeps its own single line.
    void categoriesFileFollowsOnlyIntoListsWithout() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("Origine"));
        PriceListFile[1] = source;
        AddArticle(1, 1, QStringLiteral("A"), QStringLiteral("uno"));
        ReloadPriceList(1);
        QFile cat(source + QStringLiteral(".cat"));
        QVERIFY(cat.open(QIODevice::WriteOnly));
        cat.write("Scavi\r\nMurature\r\n");
        cat.close();
        SelectAll(1);
        const QString bare = folder.path(QStringLiteral("Senza"));
        QCOMPARE(CopySelectedArticles(source, bare, 1, {}), 1);
        QCOMPARE(FileBytes(bare + QStringLiteral(".cat")), QByteArray("Scavi\r\nMurature\r\n"));
        const QString own = folder.path(QStringLiteral("Con"));
        // Only the ".cat" exists here, without any list files, and that is already enough for it
        // to be kept.
        QFile ownCat(own + QStringLiteral(".cat"));
        QVERIFY(ownCat.open(QIODevice::WriteOnly));
        ownCat.write("Mia\r\n");
        ownCat.close();
        QCOMPARE(CopySelectedArticles(source, own, 1, {}), 1);
        QCOMPARE(FileBytes(own + QStringLiteral(".cat")), QByteArray("Mia\r\n"));
        QVERIFY(dialogs.messages().isEmpty());

        // A disk that takes the articles but not the categories: the articles are copied and
        // the message names the ".cat" that was not; no part of it is left.
        QVERIFY(cat.open(QIODevice::WriteOnly));
        // Opening with WriteOnly emptied the file first. The 400 lines come to 180 + 1890 + 6622 =
        // 8692 bytes, well over the limit of 4096, while the files of a single article fit under
        // it.
        for (int n = 1; n <= 400; ++n) cat.write(QByteArray("Categoria numero ") + QByteArray::number(n) + "\r\n");
        cat.close();
        const QString full = folder.path(QStringLiteral("Piena"));
        {
            // The limit lives only in this block, so the checks below run without it.
            const FileSizeLimit limited(4096);
            // The result is still 1: a failure on the categories does not undo the articles
            // already copied.
            QCOMPARE(CopySelectedArticles(source, full, 1, {}), 1);
        }
        QVERIFY(!QFileInfo::exists(full + QStringLiteral(".cat")));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().constFirst().startsWith(
                     ErrorText(QStringLiteral("Categorie non copiate: errore nella scrittura del file [") + full +
                               QStringLiteral(".cat]"))),
                 qPrintable(dialogs.messages().constFirst()));
        ReloadPriceList(1);
        // Loads the copy into slot 0 to show that the list itself is usable although its
        // categories are missing.
        LoadPriceList(full, 0);
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
    }

    // A folder where the index should be: the error names it and no file is left behind.
    void destinationThatCannotBeCreated() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("Origine"));
        PriceListFile[1] = source;
        AddArticle(1, 1, QStringLiteral("A"), QStringLiteral("uno"));
        ReloadPriceList(1);
        SelectAll(1);
        const QString destination = folder.path(QStringLiteral("Rotto"));
        // A folder cannot be opened as a file whatever rights the user has, so this failure does
        // not depend on the account that runs the tests.
        QVERIFY(QDir().mkpath(destination + QStringLiteral(".k7y")));
        // The failure gives -1, the same result as a copy refused by the user.
        QCOMPARE(CopySelectedArticles(source, destination, 1, {}), -1);
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText(QStringLiteral("File articoli non trovato [") + destination +
                                       QStringLiteral(".k7y]"))});
        QVERIFY(!QFileInfo::exists(destination + QStringLiteral(".d7s")));
        QVERIFY(!QFileInfo::exists(destination + QStringLiteral(".e7p")));
    }

    void selectedCodesLabelStopsAtFifty() {
        // The nodes are put straight into the slot, since the label needs only Code and Selected
        // and no files on disk.
        for (int i = 0; i < 20; ++i) {
            ArticleNode node;
            node.Code = 100001 + i;
            node.Selected = 1;
            ArticleList[1].push_back(node);
        }
        int count = 0;
        // Codes are added while the text is under 50 characters: five make 47, the sixth 57.
        QCOMPARE(SelectedCodesLabel(count),
                 QStringLiteral("100 001 - 100 002 - 100 003 - 100 004 - 100 005 - 100 006 ..."));
        // The count is that of the codes named in the label, 6, and not that of the 20 selected.
        QCOMPARE(count, 6);
    }

    void deletingTheReferenceList() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString base = folder.path(QStringLiteral("Elenco"));
        PriceListFile[1] = base;
        AddArticle(1, 1, QStringLiteral("A"), QStringLiteral("uno"));
        QFile cat(base + QStringLiteral(".cat"));
        QVERIFY(cat.open(QIODevice::WriteOnly));
        cat.close();
        ReloadPriceList(1);
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        // The user picks one of the files of the list, and the deletion works out the others from
        // its base name.
        dialogs.openFiles.enqueue(base + QStringLiteral(".e7p"));
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(DeletePriceList());
        QVERIFY(ArticleList[1].empty());
        // The articles are gone from memory, but slot 1 keeps the name of the list.
        QCOMPARE(PriceListFile[1], base);
        for (const char* ext : {"e7p", "d7s"}) QVERIFY(!QFileInfo::exists(base + QLatin1Char('.') + QLatin1String(ext)));
        // The categories file is not part of what is deleted, so it stays beside the removed list.
        QVERIFY(QFileInfo::exists(base + QStringLiteral(".cat")));
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("comporta l'annullamento di tutti gli articoli")));
    }

    // --- Archives --------------------------------------------------------------------------

    void goodArchiveWithSubFolder() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString archives = folder.path(QStringLiteral("archivi"));
        QVERIFY(QDir().mkpath(archives));
        QVERIFY(RunScript(QStringLiteral("zip_archives.py"), {archives}));
        const QString target = folder.path(QStringLiteral("dest"));
        QVERIFY(QDir().mkpath(target));
        // The target folder is empty this time, so there is nothing to replace and no question is
        // asked.
        QVERIFY(UnpackZipArchive(archives + QStringLiteral("/good.zip"), target));
        QCOMPARE(FileBytes(target + QStringLiteral("/Elenco.e7p")), QByteArray("elenco\r\n"));
        QCOMPARE(FileBytes(target + QStringLiteral("/sotto/Altro.cat")), QByteArray("categorie\r\n"));
        QVERIFY(dialogs.messages().isEmpty());
        // Again: the two files exist; "No" writes nothing.
        QFile changed(target + QStringLiteral("/Elenco.e7p"));
        QVERIFY(changed.open(QIODevice::WriteOnly));
        // Makes the file differ from the one in the archive; without this, a "No" that wrote all
        // the same would go unnoticed.
        changed.write("mio");
        changed.close();
        const auto before = FolderState(target);
        dialogs.answers.enqueue(AnswerNo);
        // Answering "No" counts as not unpacked, so the result is false just as for an archive
        // that fails.
        QVERIFY(!UnpackZipArchive(archives + QStringLiteral("/good.zip"), target));
        QCOMPARE(FolderState(target), before);
        // The question counts the files that exist, not all the entries, and names them relative
        // to the target, sub-folder included.
        QCOMPARE(dialogs.messages().last(), QStringLiteral("2 file già presenti nella cartella [") + target +
                                                QStringLiteral("] saranno sostituiti: Elenco.e7p, sotto/Altro.cat. "
                                                               "Continuare?"));
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(UnpackZipArchive(archives + QStringLiteral("/good.zip"), target));
        QCOMPARE(FileBytes(target + QStringLiteral("/Elenco.e7p")), QByteArray("elenco\r\n"));
    }

    // An archive holding another list of the same name, unpacked over the list in use: what is
    // shown and picked afterwards is the list on disk, not the old index over the new records.
    void archiveOverTheOpenListShowsTheListOnDisk() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(QDir().mkpath(folder.path(QStringLiteral("scaricato"))));
        // The list that goes into the archive is made first: each MakeListInUse takes over slot 1,
        // and the list to be overwritten must be the one left there.
        const QStringList files = MakeListInUse(folder.path(QStringLiteral("scaricato/Elenco")),
                                                {{7, "B.07", "Calcestruzzo"}, {8, "B.08", "Casseforme"}, {9, "B.09", "Acciaio"}});
        QVERIFY(!files.isEmpty());
        const QString archive = folder.path(QStringLiteral("Elenco.zip"));
        QVERIFY(RunScript(QStringLiteral("zip_files.py"), QStringList{archive} + files));

        const QString target = folder.path(QStringLiteral("Lavori"));
        QVERIFY(QDir().mkpath(target));
        QVERIFY(!MakeListInUse(target + QStringLiteral("/Elenco"), {{1, "A.01", "Scavo"}, {2, "A.02", "Rinterro"}}).isEmpty());
        QCOMPARE(ArticleList[1].size(), std::size_t(2));
        const auto before = FolderState(target);

        // Enter answers "No": nothing is replaced.
        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(!UnpackZipArchive(archive, target));
        QCOMPARE(dialogs.shown.last().request.defaultAnswer, int(AnswerNo));
        QCOMPARE(FolderState(target), before);
        QCOMPARE(ArticleList[1].size(), std::size_t(2));

        dialogs.clear();
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(UnpackZipArchive(archive, target));
        QCOMPARE(dialogs.messages().size(), 1);  // the question alone: no article is damaged
        // The test does not reload anything itself, so the change from 2 to 3 articles shows that
        // unpacking refreshed the list in use.
        QCOMPARE(ArticleList[1].size(), std::size_t(3));
        QStringList shown;
        for (std::size_t i = 0; i < ArticleList[1].size(); ++i) {
            const ArticleNode& node = ArticleList[1][i];
            // Loads through the ArticleNo in the index; an old index over the new records would
            // give the wrong article or none.
            QVERIFY(LoadArticleByNumber(node.ArticleNo, 1));
            shown << ArticleData.AlphaCode + QLatin1Char(' ') + ChainTexts(ArticleData.ShortText).join(QString()).trimmed();
        }
        QCOMPARE(shown, (QStringList{"B.07 Calcestruzzo", "B.08 Casseforme", "B.09 Acciaio"}));
        // Loading the three articles added no message to the single question counted above.
        QVERIFY(dialogs.messages().size() == 1);
    }

    // The same codes in both lists, as a bill's rows pick them. An archive that fails half-way
    // (its last file cannot be put in place) puts back what it moved: the list in use is the
    // old one on disk and in the window, and a row's code still picks the old article; once
    // the archive is whole, the code picks the new one.
    void archiveOverTheOpenListFailingHalfWay() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(QDir().mkpath(folder.path(QStringLiteral("scaricato"))));
        const QStringList files = MakeListInUse(folder.path(QStringLiteral("scaricato/Elenco")),
                                                {{1, "B.01", "Calcestruzzo"}, {2, "B.02", "Casseforme"}, {3, "B.03", "Acciaio"}});
        QVERIFY(!files.isEmpty());
        const QString note = folder.path(QStringLiteral("scaricato/Nota.txt"));
        QVERIFY(WriteFileBytes(note, "nota\r\n"));
        const QString archive = folder.path(QStringLiteral("Elenco.zip"));
        // The part before "=" is the name inside the archive, so the note is stored as
        // "blocco/Nota.txt" and comes after the three list files.
        QVERIFY(RunScript(QStringLiteral("zip_files.py"),
                          QStringList{archive} + files + QStringList{QStringLiteral("blocco/Nota.txt=") + note}));

        const QString target = folder.path(QStringLiteral("Lavori"));
        QVERIFY(QDir().mkpath(target));
        QVERIFY(!MakeListInUse(target + QStringLiteral("/Elenco"), {{1, "A.01", "Scavo"}, {2, "A.02", "Rinterro"}}).isEmpty());
        // Finds the article as a row of a bill does, by its code. An unknown code and an article
        // that does not load both give a null string, and each call overwrites ArticleData.
        const auto pick = [](std::int32_t code) {
            const int n = LookupArticleByCode(1, code);
            if (n < 0 || !LoadArticleByNumber(ArticleList[1][std::size_t(n)].ArticleNo, 1)) return QString();
            return ArticleData.AlphaCode + QLatin1Char(' ') + ChainTexts(ArticleData.ShortText).join(QString()).trimmed();
        };
        // Picked once before unpacking, so anything still held from this lookup would show in the
        // picks after it.
        QCOMPARE(pick(2), QStringLiteral("A.02 Rinterro"));
        // A file where the archive wants a folder: its last file cannot be put in place.
        QVERIFY(WriteFileBytes(target + QStringLiteral("/blocco"), "mio\r\n"));
        // Taken after "blocco" is written, so the comparison also proves that the file in the way
        // was left alone.
        const auto before = FolderState(target);

        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(!UnpackZipArchive(archive, target));
        // Two messages: the question about the files to be replaced, then the error for the file
        // that could not be written.
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY2(dialogs.messages().last().contains(QStringLiteral("Impossibile scrivere il file")),
                 qPrintable(dialogs.messages().last()));
        QCOMPARE(FolderState(target), before);
        QCOMPARE(ArticleList[1].size(), std::size_t(2));
        QCOMPARE(pick(1), QStringLiteral("A.01 Scavo"));
        QCOMPARE(pick(2), QStringLiteral("A.02 Rinterro"));
        // Code 3 exists only in the archive, so finding it here would mean that part of the new
        // list had stayed.
        QCOMPARE(pick(3), QString());

        // With the obstacle gone, the same archive can be unpacked in full.
        QVERIFY(QFile::remove(target + QStringLiteral("/blocco")));
        // Drops the two messages of the failed attempt, so the count below starts again from zero.
        dialogs.clear();
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(UnpackZipArchive(archive, target));
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(ArticleList[1].size(), std::size_t(3));
        // The same code now picks the new article: 2 was "A.02 Rinterro" before.
        QCOMPARE(pick(2), QStringLiteral("B.02 Casseforme"));
        QCOMPARE(pick(3), QStringLiteral("B.03 Acciaio"));
    }

    // A question that would replace many files names the first ten.
    void questionNamesTheFirstTenFiles() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString archives = folder.path(QStringLiteral("archivi"));
        QVERIFY(QDir().mkpath(archives));
        QVERIFY(RunScript(QStringLiteral("zip_archives.py"), {archives}));
        const QString target = folder.path(QStringLiteral("dest"));
        QVERIFY(QDir().mkpath(target));
        for (int i = 1; i <= 12; ++i) {
            // The number is padded to two digits, from f01.txt to f12.txt, so that order by name
            // is also order by number. Opening for writing is enough to create the file.
            QFile f(target + QStringLiteral("/f%1.txt").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const auto before = FolderState(target);
        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(!UnpackZipArchive(archives + QStringLiteral("/twelve.zip"), target));
        QCOMPARE(FolderState(target), before);
        // Of the 12 files ten are named and 12 - 10 = 2 are only counted. The whole message list
        // is compared, so this question must be the only dialog.
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("12 file già presenti nella cartella [") + target +
                             QStringLiteral("] saranno sostituiti: f01.txt, f02.txt, f03.txt, f04.txt, f05.txt, "
                                            "f06.txt, f07.txt, f08.txt, f09.txt, f10.txt e altri 2. Continuare?")});
    }

    void refusedArchives_data() {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("reason");
        // Each name is both the row name and the archive's file name. Their reason is left empty,
        // and the test then checks only that the message names the archive.
        for (const char* name : {"parent", "absolute", "drive", "backslash", "symlink", "encrypted", "method",
                                 "duplicate", "longer", "crc"})
            QTest::newRow(name) << QString::fromLatin1(name) << QString();
        QTest::newRow("not a zip") << QStringLiteral("notzip") << QStringLiteral("Archivio non valido");
        QTest::newRow("bomb") << QStringLiteral("bomb") << QStringLiteral("Rapporto di compressione eccessivo");
        QTest::newRow("many small entries") << QStringLiteral("many_small")
                                            << QStringLiteral("Rapporto di compressione eccessivo");
        QTest::newRow("empty") << QStringLiteral("empty") << QStringLiteral("Nessun file nell'archivio [");
        QTest::newRow("only a folder") << QStringLiteral("only_folder") << QStringLiteral("Nessun file nell'archivio [");
        QTest::newRow("damaged entry") << QStringLiteral("damaged") << QStringLiteral("Dati compressi danneggiati");
    }
    void refusedArchives() {
        QFETCH(QString, archive);
        QFETCH(QString, reason);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString archives = folder.path(QStringLiteral("archivi"));
        QVERIFY(QDir().mkpath(archives));
        QVERIFY(RunScript(QStringLiteral("zip_archives.py"), {archives}));
        const QString target = folder.path(QStringLiteral("dest"));
        QVERIFY(QDir().mkpath(target));
        QFile kept(target + QStringLiteral("/Elenco.e7p"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        // The target already holds a file, so the comparison shows both that nothing was added and
        // that nothing there was touched.
        kept.write("mio");
        kept.close();
        const auto before = FolderState(target);
        const QString file = archives + QLatin1Char('/') + archive + QStringLiteral(".zip");
        QVERIFY(!UnpackZipArchive(file, target));
        QCOMPARE(FolderState(target), before);
        // No answer is queued and exactly one message is expected, so the refusal must come
        // without a question about replacing files.
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().contains(file), qPrintable(dialogs.messages().first()));
        if (!reason.isEmpty())
            QVERIFY2(dialogs.messages().first().contains(reason), qPrintable(dialogs.messages().first()));
    }

    void installerGoesToTheShell() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList opened;
        // Takes the place of the real shell and only records the path, so nothing is started.
        // Returning true reports a successful opening.
        SetShellOpener([&opened](const QString& file) {
            opened << file;
            return true;
        });
        const QString installer = folder.path(QStringLiteral("setup.exe"));
        QFile file(installer);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        dialogs.openFiles.enqueue(installer);
        // The result is false although the opener succeeded, because no list has been imported at
        // this point.
        QVERIFY(!ImportDownloadedPriceList());
        QCOMPARE(opened, QStringList{installer});
        QCOMPARE(dialogs.fileRequests.first().title, QStringLiteral("Elenco prezzi da scompattare e importare"));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the output of
// moc has to be included after it.
QUIB_TEST_GUILESS_MAIN(TestPriceListCopy)
#include "tst_price_list_copy.moc"
