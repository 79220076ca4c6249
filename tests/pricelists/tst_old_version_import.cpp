#include "pricelists/article_selection.h"
#include "pricelists/old_version_import.h"
#include "pricelists/price_list.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "support/write_limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QTest>

#include <array>
#include <cstring>

using namespace quib;
using namespace quib::test;

namespace {

QByteArray OldFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void WriteOldFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The version-6 list "vecchio" and the index its conversion must give (expected.k7y).
void WriteVersion6List(const QString& folder) {
    QProcess process;
    process.start(QStringLiteral("python3"), {FixturePath(QStringLiteral("golden_v6.py")), folder});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
}

// Record layouts written here by hand, apart from the program's writers: a length byte and the
// string's bytes zero-filled to its capacity; little-endian numbers.
QByteArray OldString(const QByteArray& bytes, int capacity) {
    return char(bytes.size()) + bytes + QByteArray(capacity - bytes.size(), '\0');
}
QByteArray OldInt(qint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }
QByteArray OldDouble(double v) { return QByteArray(reinterpret_cast<const char*>(&v), 8); }

// An article record (122 bytes): no descriptions, the unit, codes, three prices, the category
// code, then zeros.
QByteArray OldArticle(const QByteArray& alpha, qint32 code, double price, qint32 categoryCode) {
    QByteArray r = OldInt(999999999) + OldInt(999999999) + OldString("m", 15) + OldInt(code) + OldString(alpha, 24) +
                   OldDouble(price) + OldDouble(0) + OldDouble(0) + OldInt(categoryCode);
    return r + QByteArray(122 - r.size(), '\0');
}

// A version-6 index record (150 bytes): codes, the description, the three category bytes.
QByteArray OldIndexV6(qint32 code, qint32 articleNo, const QByteArray& alpha, const QByteArray& text,
                      const QByteArray& levels) {
    QByteArray r = OldInt(code) + OldInt(articleNo) + OldString(alpha, 24) + OldString(text, 100) + levels;
    return r + QByteArray(150 - r.size(), '\0');
}

// A version-7 index record (253 bytes).
QByteArray OldIndexV7(qint32 code, qint32 articleNo, const QByteArray& alpha, double price) {
    QByteArray r = OldInt(code) + OldInt(articleNo) + OldString(alpha, 24) + QByteArray(3, '\0') + OldString("m", 15) +
                   OldDouble(price) + OldDouble(0) + OldDouble(0) + OldString("VOCE", 154);
    return r + QByteArray(253 - r.size(), '\0');
}

}  // namespace

class TestOldVersionImport : public QObject {
    Q_OBJECT
private slots:
    // Deleted entries (record 0, negative) get a blank unit and zero prices; an entry naming a
    // record past the end is left out and named; a 100-character description fills 100 of the
    // 154 characters; the ".K6Y" is found.
    void version6IndexConvertedToGolden() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("v6"));
        const QString target = folder.path(QStringLiteral("v8"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(target));
        WriteVersion6List(source);
        const auto lists = ListOldPriceLists(source, 6);
        QCOMPARE(lists.size(), std::size_t(1));
        QCOMPARE(lists[0].shown, QStringLiteral("Vecchio"));
        QCOMPARE(lists[0].base, QStringLiteral("vecchio"));
        OldImportRequest request;
        request.version = 6;
        request.sourceFolder = source;
        request.destinationFolder = target;
        request.lists = lists;
        request.bills = request.books = request.others = false;
        QStringList log;
        const OldImportReport report = RunOldVersionImport(request, [&log](const QString& line) { log << line; });
        QCOMPARE(report.listsImported, 1);
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Vecchio.k7y")), OldFileBytes(source + QStringLiteral("/expected.k7y")));
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Vecchio.e7p")), OldFileBytes(source + QStringLiteral("/vecchio.e6p")));
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/Vecchio.d7s")));
        QCOMPARE(log, (QStringList{QStringLiteral(" > > > > > > Inizio Importazione"),
                                   QStringLiteral("- Importazione di 1 E. P."), QStringLiteral("1 - Vecchio"),
                                   QStringLiteral("Importati 1 E. P."),
                                   QStringLiteral(" > > > > > >   F i n e   < < < < < <")}));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("ATTENZIONE: Importazione terminata.\n1 articoli non "
                                                                "leggibili, non importati: E.5")});
    }

    // A list whose article file was cut inside a record and whose index ends inside its last
    // record: the whole articles come in with their prices, the others are named, none at
    // price 0.
    void cutShortArticlesLeftOutAndNamed() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("v6"));
        const QString target = folder.path(QStringLiteral("v8"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(target));
        WriteVersion6List(source);
        // B.2's record (the second) loses its last 22 bytes; the index gains half a record.
        QByteArray e6p = OldFileBytes(source + QStringLiteral("/vecchio.e6p"));
        e6p.chop(22);
        WriteOldFile(source + QStringLiteral("/vecchio.e6p"), e6p);
        QByteArray k6y = OldFileBytes(source + QStringLiteral("/vecchio.K6Y"));
        k6y += k6y.mid(150, 75);
        WriteOldFile(source + QStringLiteral("/vecchio.K6Y"), k6y);
        OldImportRequest request;
        request.version = 6;
        request.sourceFolder = source;
        request.destinationFolder = target;
        request.lists = ListOldPriceLists(source, 6);
        request.bills = request.books = request.others = false;
        QCOMPARE(RunOldVersionImport(request, {}).listsImported, 1);
        // The files cut short are named apart: they are no articles.
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("ATTENZIONE: Importazione terminata.\nFile danneggiati: file [vecchio.e6p] "
                                            "troncato, record 6 di [vecchio.K6Y] troncato\n2 articoli non leggibili, "
                                            "non importati: B.2, E.5")});
        // The new index: the header, A.1 with its prices, the two deleted entries.
        const QByteArray k7y = OldFileBytes(target + QStringLiteral("/Vecchio.k7y"));
        QCOMPARE(k7y.size(), 4 * 253);
        double price = 0;
        std::memcpy(&price, k7y.constData() + 253 + 52, 8);
        QCOMPARE(price, 1.5);
        QCOMPARE(k7y.mid(253 + 9, 3), QByteArray("A.1"));
        QCOMPARE(k7y.mid(2 * 253 + 9, 3), QByteArray("C.3"));
        QCOMPARE(k7y.mid(3 * 253 + 9, 3), QByteArray("D.4"));
    }

    // A version-7 list cut inside a record in its index and in its article file: copied as it
    // is, with the damage named at the end of the import, not first when the list is opened.
    void version7DamageNamedAtImport() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("v7"));
        const QString target = folder.path(QStringLiteral("v8"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(target));
        // B.2's record loses its second half; the index ends 50 bytes into a third entry.
        const QByteArray k7y = QByteArray(253, '\0') + OldIndexV7(1, 1, "A.1", 12.5) + OldIndexV7(2, 2, "B.2", 15938.35) +
                               OldIndexV7(3, 3, "C.3", 44.44).left(50);
        const QByteArray e7p = QByteArray(122, '\0') + OldArticle("A.1", 1, 12.5, 0) + OldArticle("B.2", 2, 15938.35, 0).left(61);
        WriteOldFile(source + QStringLiteral("/sette.k7y"), k7y);
        WriteOldFile(source + QStringLiteral("/sette.e7p"), e7p);
        WriteOldFile(source + QStringLiteral("/sette.d7s"), QByteArray(60, '\0'));
        WriteOldFile(source + QStringLiteral("/Strada.c6d"), "computo");
        OldImportRequest request;
        request.version = 7;
        request.sourceFolder = source;
        request.destinationFolder = target;
        request.lists = ListOldPriceLists(source, 7);
        QStringList log;
        const OldImportReport report = RunOldVersionImport(request, [&log](const QString& line) { log << line; });
        QCOMPARE(report.listsImported, 1);
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Sette.k7y")), k7y);
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Sette.e7p")), e7p);
        // One list among the three groups of documents.
        QVERIFY(log.contains(QStringLiteral("- Importazione di 1 E. P.")));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("ATTENZIONE: Importazione terminata.\nFile danneggiati: file [sette.k7y] "
                                            "troncato, file [sette.e7p] troncato\n1 articoli danneggiati, importati "
                                            "come sono: B.2")});
        // Brought in as any list: read without being mended, B.2 named and not read.
        dialogs.clear();
        LoadPriceList(target + QStringLiteral("/Sette"), 0);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
        CurrentArticle[0] = 1;
        QVERIFY(!LoadCurrentArticle(0));
        QVERIFY(dialogs.messages().filter(QStringLiteral("Articolo B.2 danneggiato")).size() == 1);
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Sette.k7y")), k7y);
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Sette.e7p")), e7p);
    }

    // A version-6 article of category 300 (its index keeps 44, the low byte; its record the
    // whole code) is found by the category search once converted; a code of accented letters
    // is named as the code page writes it.
    void version6CategoryAbove255AndAccentedCode() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("v6"));
        const QString target = folder.path(QStringLiteral("v8"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(target));
        const qint32 category300 = 1 * 1000000 + 300 * 1000 + 2;
        WriteOldFile(source + QStringLiteral("/sei.k6y"),
                     QByteArray(150, '\0') + OldIndexV6(1, 1, "A.1", "SCAVO", QByteArray("\x01\x2C\x02", 3)) +
                         OldIndexV6(2, 7, "Z-\xC0\xC8\xCC\xD2\xD9", "OLTRE LA FINE", QByteArray(3, '\0')));
        WriteOldFile(source + QStringLiteral("/sei.e6p"), QByteArray(122, '\0') + OldArticle("A.1", 1, 3.5, category300));
        WriteOldFile(source + QStringLiteral("/sei.d6s"), QByteArray(60, '\0'));
        OldImportRequest request;
        request.version = 6;
        request.sourceFolder = source;
        request.destinationFolder = target;
        request.lists = ListOldPriceLists(source, 6);
        request.bills = request.books = request.others = false;
        QCOMPARE(RunOldVersionImport(request, {}).listsImported, 1);
        QCOMPARE(dialogs.messages(),
                 QStringList{QString::fromUtf8("ATTENZIONE: Importazione terminata.\n1 articoli non leggibili, non "
                                               "importati: Z-ÀÈÌÒÙ")});
        // The entry: the low bytes where they were, the high byte of the category after the summary.
        const QByteArray k7y = OldFileBytes(target + QStringLiteral("/Sei.k7y"));
        QCOMPARE(k7y.size(), 2 * 253);
        QCOMPARE(k7y.mid(253 + 33, 3), QByteArray("\x01\x2C\x02", 3));
        QCOMPARE(k7y.mid(253 + 231, 3), QByteArray("\x00\x01\x00", 3));
        LoadPriceList(target + QStringLiteral("/Sei"), 1);
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        QCOMPARE(int(ArticleList[1][0].Category), 300);
        std::array<CategoryLevelFilter, 3> levels{};
        levels[1] = {true, 300};
        QCOMPARE(FilterArticlesByCategory(SearchScope::WholeList, levels, 1), 1);
    }

    void failedWriteKeepsTheOldList_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("version 6, index converted") << 6;
        QTest::newRow("version 7, index copied") << 7;
    }

    // A list replacing one of the destination whose article file cannot be written (a size
    // limit past the new index, below the article file): every file of the destination stays
    // as it was, no temporary file is left, and neither the log nor the message calls the
    // list imported. Without the limit the same run replaces it.
    void failedWriteKeepsTheOldList() {
        QFETCH(int, version);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("vecchi"));
        const QString target = folder.path(QStringLiteral("v8"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(target));
        // The new index 506 bytes, the article file 1 342: a limit of 1 000 stops the second.
        QByteArray articles(122, '\0');
        for (int i = 1; i <= 10; ++i) articles += OldArticle("A." + QByteArray::number(i), i, 1.5 * i, 0);
        if (version == 6) {
            WriteOldFile(source + QStringLiteral("/sei.k6y"),
                         QByteArray(150, '\0') + OldIndexV6(1, 1, "A.1", "SCAVO", QByteArray(3, '\0')));
            WriteOldFile(source + QStringLiteral("/sei.e6p"), articles);
            WriteOldFile(source + QStringLiteral("/sei.d6s"), QByteArray(60, '\0'));
        } else {
            WriteOldFile(source + QStringLiteral("/sei.k7y"), QByteArray(253, '\0') + OldIndexV7(1, 1, "A.1", 1.5));
            WriteOldFile(source + QStringLiteral("/sei.e7p"), articles);
            WriteOldFile(source + QStringLiteral("/sei.d7s"), QByteArray(60, '\0'));
        }
        for (const char* ext : {"k7y", "e7p", "d7s"})
            WriteOldFile(target + QStringLiteral("/Sei.") + QLatin1String(ext), QByteArray("vecchio ") + ext);
        const auto destination = [&target] {
            QMap<QString, QByteArray> files;
            QDirIterator it(target, QDir::Files | QDir::Hidden);
            while (it.hasNext()) {
                const QString path = it.next();
                files.insert(QFileInfo(path).fileName(), OldFileBytes(path));
            }
            return files;
        };
        const auto before = destination();
        OldImportRequest request;
        request.version = version;
        request.sourceFolder = source;
        request.destinationFolder = target;
        request.lists = ListOldPriceLists(source, version);
        request.bills = request.books = request.others = false;
        const QString articleFile = version == 6 ? QStringLiteral("sei.e6p") : QStringLiteral("sei.e7p");

        dialogs.answers.enqueue(AnswerYes);  // 3 files replaced
        QStringList log;
        OldImportReport report;
        {
            const FileSizeLimit limited(1000);
            report = RunOldVersionImport(request, [&log](const QString& line) { log << line; });
        }
        QCOMPARE(report.listsImported, 0);
        QCOMPARE(destination(), before);
        QCOMPARE(log, (QStringList{QStringLiteral(" > > > > > > Inizio Importazione"),
                                   QStringLiteral("- Importazione di 1 E. P."),
                                   QStringLiteral("Non copiato: ") + articleFile, QStringLiteral("Non importato: Sei"),
                                   QStringLiteral(" > > > > > >   F i n e   < < < < < <")}));
        QCOMPARE(dialogs.messages().last(), QStringLiteral("ATTENZIONE: Importazione terminata.\nFile non copiati: "
                                                           "1\nE. P. non importati: Sei"));

        dialogs.clear();
        dialogs.answers.enqueue(AnswerYes);
        QCOMPARE(RunOldVersionImport(request, {}).listsImported, 1);
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Sei.e7p")), articles);
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Sei.k7y")).size(), 2 * 253);
        QCOMPARE(dialogs.messages().last(), QStringLiteral("Importazione terminata."));
    }

    // A version-7 list imported into its own folder: its files are already in place, nothing
    // is asked or written, and the list counts as imported, whatever the case of its file
    // names. A folder whose name differs only in case is another folder here: the files are
    // copied into it, named after the list.
    void version7IntoItsOwnFolder_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("name");  // the list's files in the source folder, without the extension
        QTest::addColumn<QString>("ext");   // "k7y" or "K7Y": the case of every extension
        QTest::newRow("the same folder") << "v7" << "Sette" << "k7y";
        QTest::newRow("the same folder, lower-case names") << "v7" << "sette" << "k7y";
        QTest::newRow("the same folder, upper-case names") << "v7" << "SETTE" << "K7Y";
        QTest::newRow("a folder differing in case") << "V7" << "Sette" << "k7y";
        QTest::newRow("a folder differing in case, lower-case names") << "V7" << "sette" << "k7y";
    }
    void version7IntoItsOwnFolder() {
        QFETCH(QString, destination);
        QFETCH(QString, name);
        QFETCH(QString, ext);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("v7"));
        const QString target = folder.path(destination);
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(target));
        const bool upper = ext == QLatin1String("K7Y");
        const QString k7yName = QLatin1Char('/') + name + (upper ? QStringLiteral(".K7Y") : QStringLiteral(".k7y"));
        const QString e7pName = QLatin1Char('/') + name + (upper ? QStringLiteral(".E7P") : QStringLiteral(".e7p"));
        const QByteArray k7y = QByteArray(253, '\0') + OldIndexV7(1, 1, "A.1", 12.5);
        const QByteArray e7p = QByteArray(122, '\0') + OldArticle("A.1", 1, 12.5, 0);
        WriteOldFile(source + k7yName, k7y);
        WriteOldFile(source + e7pName, e7p);
        // A bill of the folder too: it is in place as well.
        const QByteArray bill = QByteArray(4096, '\x01');
        WriteOldFile(source + QStringLiteral("/Lavoro.c6d"), bill);
        OldImportRequest request;
        request.version = 7;
        request.sourceFolder = source;
        request.destinationFolder = target;
        request.lists = ListOldPriceLists(source, 7);
        request.bills = true;
        request.books = request.others = false;
        const OldImportReport report = RunOldVersionImport(request, {});
        QCOMPARE(report.listsImported, 1);
        QVERIFY(report.listsNotImported.isEmpty());
        QVERIFY(report.failed.isEmpty());
        QCOMPARE(report.filesCopied, source == target ? 0 : 3);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Importazione terminata.")});
        // The source keeps its files as they were; another folder gets them under the list's name.
        QCOMPARE(OldFileBytes(source + k7yName), k7y);
        QCOMPARE(OldFileBytes(source + e7pName), e7p);
        QCOMPARE(OldFileBytes(source + QStringLiteral("/Lavoro.c6d")), bill);
        QCOMPARE(QDir(source).entryList(QDir::Files).size(), 3);
        if (source != target) {
            QCOMPARE(OldFileBytes(target + QStringLiteral("/Sette.k7y")), k7y);
            QCOMPARE(OldFileBytes(target + QStringLiteral("/Sette.e7p")), e7p);
            QCOMPARE(OldFileBytes(target + QStringLiteral("/Lavoro.c6d")), bill);
        }
        // The list opens from where it was imported, by its shown name.
        LoadPriceList(target + QStringLiteral("/Sette"), 1);
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        QCOMPARE(ArticleList[1][0].Prices[0], 12.5);
    }

    // An empty folder: nothing to import, said with the folder.
    void emptyFolderSaysSo() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("vuota"));
        QVERIFY(QDir().mkpath(source));
        OldImportRequest request;
        request.version = 7;
        request.sourceFolder = source;
        request.destinationFolder = folder.path(QStringLiteral("v8"));
        request.lists = ListOldPriceLists(source, 7);
        const OldImportReport report = RunOldVersionImport(request, {});
        QCOMPARE(report.listsImported, 0);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Nessun file da importare nella cartella [") + source +
                                                 QStringLiteral("]")});
    }

    // A list whose article file cannot be opened is reported and skipped; the next comes in.
    void unreadableListSkipped() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("v6"));
        const QString target = folder.path(QStringLiteral("v8"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(target));
        WriteVersion6List(source);
        WriteOldFile(source + QStringLiteral("/amonco.k6y"), QByteArray(150, '\0'));  // no ".e6p"
        OldImportRequest request;
        request.version = 6;
        request.sourceFolder = source;
        request.destinationFolder = target;
        request.lists = ListOldPriceLists(source, 6);
        QCOMPARE(request.lists.size(), std::size_t(2));
        request.bills = request.books = request.others = false;
        const OldImportReport report = RunOldVersionImport(request, {});
        QCOMPARE(report.listsImported, 1);
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("/Amonco.k7y")));
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/Vecchio.k7y")));
        const QStringList messages = dialogs.messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0], ErrorText(QStringLiteral("Nell'apertura del file: ") + source + QStringLiteral("/amonco.e6p")));
        QVERIFY(messages[1].startsWith(QStringLiteral("ATTENZIONE: Importazione terminata.")));
    }

    // Version 7 documents: existing files are asked about once; a copy that fails is named and
    // counted; the units file goes to the destination folder.
    void documentsCopiedAskedAndCounted() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("v7"));
        const QString target = folder.path(QStringLiteral("v8"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(target));
        WriteOldFile(source + QStringLiteral("/Strada.c6d"), "computo");
        WriteOldFile(source + QStringLiteral("/Ponte.C6T"), "testo");
        WriteOldFile(source + QStringLiteral("/Quibumis.dat"), "m\r\n");
        WriteOldFile(source + QStringLiteral("/Libretto.L6d"), "libretto");
        WriteOldFile(target + QStringLiteral("/Strada.c6d"), "vecchio");
        QVERIFY(QDir().mkpath(target + QStringLiteral("/Libretto.L6d")));  // cannot be replaced
        OldImportRequest request;
        request.version = 7;
        request.sourceFolder = source;
        request.destinationFolder = target;

        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(RunOldVersionImport(request, {}).cancelled);
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Strada.c6d")), QByteArray("vecchio"));
        QCOMPARE(dialogs.shown.size(), 1);

        dialogs.clear();
        dialogs.answers.enqueue(AnswerYes);
        QStringList log;
        const OldImportReport report = RunOldVersionImport(request, [&log](const QString& line) { log << line; });
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Strada.c6d")), QByteArray("computo"));
        QCOMPARE(OldFileBytes(target + QStringLiteral("/Ponte.C6T")), QByteArray("testo"));
        QCOMPARE(OldFileBytes(target + QStringLiteral("/QUIBUMIS.DAT")), QByteArray("m\r\n"));
        QCOMPARE(report.failed, QStringList{QStringLiteral("Libretto.L6d")});
        QVERIFY(log.contains(QStringLiteral("Non copiato: Libretto.L6d")));
        QVERIFY(log.contains(QStringLiteral("- Computi metrici")));
        QVERIFY(dialogs.messages().last().contains(QStringLiteral("File non copiati: 1")));
    }
};

QUIB_TEST_GUILESS_MAIN(TestOldVersionImport)
#include "tst_old_version_import.moc"
