/*
 * Exercises the three files behind a price list: .d7s description lines, .e7p articles and the
 * .k7y index, in fixed records of 60, 122 and 253 bytes whose record 0 is a zeroed header. An
 * index entry links to an article record, which links to the first lines of its short and full
 * texts. The tests build a list in a temporary folder, in places change or cut its bytes directly,
 * then read it back through shared global state: PriceListFile, ArticleList and CurrentArticle by
 * slot, and the single buffer ArticleData. ScriptedDialogs supplies the answers and records what
 * was shown, so the damage tests check the messages as well as the bytes. As loading and building
 * an article both go through ArticleData, a value needed later has to be copied out first.
 */
#include "core/documents.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_copy.h"
#include "pricelists/record_files.h"
#include "pricelists/text_import.h"
#include "pricelists/unit_conversion.h"
#include "core/text.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include <sys/resource.h>
#include <csignal>

using namespace quib;
using namespace quib::test;

namespace {

// The article of the golden files: accented text, three prices, a category whose third level
// does not fit a byte, two descriptions.
void MakeGoldenArticle() {
    // The texts below are appended to the buffer's chains, so the buffer has to be emptied first.
    // This lets a test call the function again after ArticleData has been filled from a file.
    ResetArticleData(false);
    ArticleData.Code = 123;
    ArticleData.AlphaCode = QStringLiteral("01.A.001/à");
    ArticleData.Unit = QStringLiteral("m³");
    ArticleData.Prices = {12.5, 1234.56, 0.1};
    // The levels are packed into one number. 300 needs two bytes (1 * 256 + 44), while 2 and 15
    // fit in one.
    ArticleData.CategoryCode = PackCategory(2, 15, 300);
    ArticleData.LabourPercent = 12.5f;
    ArticleData.SafetyPercent = 3.25f;
    ArticleData.LumpSum = 1;
    AppendDescriptionText(ArticleData.ShortText, QStringLiteral("Scavo di sbancamento"));
    AppendDescriptionText(ArticleData.FullText,
                          QStringLiteral("Scavo di sbancamento eseguito con mezzi meccanici, anche in "
                                         "presenza d'acqua è compreso"));
    // A second append to the same chain, so the full text covers more than one description record
    // and the links between lines are exercised too.
    AppendDescriptionText(ArticleData.FullText, QStringLiteral("Prezzo in € al m³ però così"));
}

// Joins the three files of a list into one value, so that a single comparison shows whether a
// refused write touched any of them. The '|' after each file marks where it ends, so bytes moving
// from the end of one file to the start of the next still change the result.
QByteArray ListBytes(const QString& path) {
    QByteArray bytes;
    for (const char* ext : {".k7y", ".e7p", ".d7s"}) bytes += ReadFileBytes(path + QLatin1String(ext)) + '|';
    return bytes;
}

}  // namespace

// Qt Test runs each private slot as a test, apart from init and cleanup and the slots ending in
// _data. Those fill the table for the test of the same name, which then runs once per row and
// reads its columns with QFETCH.
class TestRecordFiles : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The list paths, nodes and article buffer are
    // globals, so without a reset on both sides a test that stops at a failed check would hand its
    // list to the next one.
    void init() { ResetPriceListState(); }
    void cleanup() { ResetPriceListState(); }

    void newListGetsZeroHeaders() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("Nuovo"));
        // Cleared by hand so that the check after closing proves that creating the files sets the
        // flag.
        PriceListChanged = false;
        QVERIFY(OpenPriceListFiles(0));
        ClosePriceListFiles();
        QVERIFY(PriceListChanged);
        // A new list holds just the header record of each file: 60, 122 and 253 zero bytes. The
        // first article therefore gets record 1, and 0 is free to mean "no link".
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Nuovo.d7s"))), QByteArray(60, '\0'));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Nuovo.e7p"))), QByteArray(122, '\0'));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Nuovo.k7y"))), QByteArray(253, '\0'));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Sub-category 300 puts its high byte into the index record's byte 233; with every level
    // under 256 (44) the index is the layout lists always had, byte for byte.
    void goldenArticleIsWrittenByteForByte_data() {
        QTest::addColumn<int>("subCategory");
        QTest::addColumn<QString>("golden");
        // Both rows have the same low byte, since 300 = 256 + 44. They differ in the high byte
        // alone, 1 against 0.
        QTest::newRow("a level above 255") << 300 << "golden_list";
        QTest::newRow("every level under 256") << 44 << "golden_list_low";
    }
    void goldenArticleIsWrittenByteForByte() {
        QFETCH(int, subCategory);
        QFETCH(QString, golden);
        TempProgramFolder folder;
        PriceListFile[0] = folder.path(QStringLiteral("Golden"));
        MakeGoldenArticle();
        // Replaces the category set by MakeGoldenArticle, whose third level is 300, with the one
        // of this row.
        ArticleData.CategoryCode = PackCategory(2, 15, subCategory);
        const int node = SaveNewArticle(0);
        QCOMPARE(node, 0);
        for (const char* ext : {"d7s", "e7p", "k7y"}) {
            // The description file does not hold the category: one golden for both.
            const QString name = (QLatin1String(ext) == QLatin1String("d7s") ? QStringLiteral("golden_list") : golden) +
                                 QLatin1Char('.') + QLatin1String(ext);
            // Compares whole files, header included, so a change in field order, padding, text
            // encoding or number format shows up here even if reading and writing still agree with
            // each other.
            QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Golden.") + QLatin1String(ext))),
                     ReadFileBytes(FixturePath(name)));
        }
    }

    // Lists number categories past 255 (a real one: 181 articles in categories 256-389): the
    // index keeps the whole levels, and a category search finds its own articles only, not
    // those whose level has the same low byte.
    void categoriesAbove255SurviveTheIndex() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("Sei"));
        struct Levels {
            int workBody, category, subCategory;
        };
        QList<Levels> written;
        // 134 articles, with the sub-category running down while the category runs up: 256 pairs
        // with 389 and 300 with 345. A search that looked at the wrong level would thus find a
        // different article.
        for (int n = 256; n <= 389; ++n) written.append({1, n, 389 + 256 - n});
        // 47 more articles, all in category 44, the low byte of 300. The first has work body 389
        // and the others 2. Their sub-categories run from 0 to 46, so one of them is 44 as well
        // and would turn up in a search for sub-category 300 that compared low bytes.
        for (int n = 0; n < 47; ++n) written.append({n == 0 ? 389 : 2, 300 - 256, n});  // low-byte twins of 300
        QCOMPARE(written.size(), 181);
        for (qsizetype i = 0; i < written.size(); ++i) {
            // Codes run from 1 in the order of the list written, so code - 1 leads back to the
            // expected levels after loading.
            MakeArticle(std::int32_t(i + 1), QStringLiteral("A.%1").arg(i + 1));
            ArticleData.CategoryCode = PackCategory(written[i].workBody, written[i].category, written[i].subCategory);
            QVERIFY(SaveNewArticle(0) != NoArticle);
        }
        // The record of category 300: low byte 44 at offset 34, high byte 1 at 232.
        const QByteArray k7y = ReadFileBytes(folder.path(QStringLiteral("Sei.k7y")));
        // Category 300 is the 45th article written (300 - 256 + 1) and the header takes record 0,
        // so its record starts at 253 * 45.
        const qsizetype record = 253 * (300 - 256 + 1);
        QCOMPARE(int(quint8(k7y[record + 34])), 44);
        QCOMPARE(int(quint8(k7y[record + 232])), 1);

        // Loaded into slot 1 while slot 0 still holds the nodes just saved, so the levels checked
        // below come from the file and not from memory.
        LoadPriceList(folder.path(QStringLiteral("Sei")), 1);
        QCOMPARE(ArticleList[1].size(), std::size_t(181));
        for (std::size_t i = 0; i < ArticleList[1].size(); ++i) {
            const ArticleNode& node = ArticleList[1][i];
            // Looks the levels up by code and not by position, so the check doesn't depend on the
            // order in which the list was loaded.
            const Levels& w = written[qsizetype(node.Code - 1)];
            QCOMPARE(int(node.WorkBody), w.workBody);
            QCOMPARE(int(node.Category), w.category);
            QCOMPARE(int(node.SubCategory), w.subCategory);
        }

        // Filters the whole list on one level and returns the codes left selected. The number goes
        // through its label and back, as text, so a label that lost part of a number above 255
        // would fail here too. The other two filters keep their default values.
        const auto search = [](int level, int number) {
            std::array<CategoryLevelFilter, 3> levels{};
            levels[std::size_t(level)] = {true, CategoryLabelNumber(FormatCategoryLabel(level, number, 0))};
            FilterArticlesByCategory(SearchScope::WholeList, levels, 1);
            QList<int> codes;
            for (const ArticleNode& node : ArticleList[1])
                if (node.Selected) codes << node.Code;
            return codes;
        };
        QCOMPARE(search(CategoryNameLevel, 300), QList<int>{300 - 256 + 1});
        // Sub-category 300 belongs to category 645 - 300 = 345, whose code is 345 - 256 + 1 = 90.
        QCOMPARE(search(SubCategoryLevel, 300), QList<int>{389 + 256 - 300 - 256 + 1});
        // Code 135 is the first of the 47 twins, the single article with work body 389. The next
        // check searches for 133, the low byte of 389, and must find nothing.
        QCOMPARE(search(WorkBodyLevel, 389), QList<int>{135});
        QCOMPARE(search(WorkBodyLevel, 389 - 256), QList<int>{});
        QList<int> twins;
        for (int code = 135; code <= 181; ++code) twins << code;
        // The search in the other direction: 44 finds the 47 twins with codes 135 to 181, but not
        // code 45, whose category is 300.
        QCOMPARE(search(CategoryNameLevel, 44), twins);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void goldenArticleReadsBackEqual() {
        TempProgramFolder folder;
        for (const char* ext : {"d7s", "e7p", "k7y"})
            QVERIFY(QFile::copy(FixturePath(QStringLiteral("golden_list.") + QLatin1String(ext)),
                                folder.path(QStringLiteral("Golden.") + QLatin1String(ext))));
        // Reads files that this run did not write, so the reader is tested apart from the writer.
        LoadPriceList(folder.path(QStringLiteral("Golden")), 1);
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        const ArticleNode& node = ArticleList[1][0];
        QCOMPARE(node.Code, 123);
        QCOMPARE(node.ArticleNo, 1);
        QCOMPARE(node.IndexNo, 1);
        QCOMPARE(node.AlphaCode, QStringLiteral("01.A.001/à"));
        QCOMPARE(node.Unit, QStringLiteral("m³"));
        QCOMPARE(int(node.WorkBody), 2);
        QCOMPARE(int(node.Category), 15);
        QCOMPARE(int(node.SubCategory), 300);
        QCOMPARE(node.IndexText, QStringLiteral("SCAVO DI SBANCAMENTO "));
        // Loading also selects the first article, which LoadCurrentArticle relies on just below.
        QCOMPARE(CurrentArticle[1], 0);

        QVERIFY(LoadCurrentArticle(1));
        ArticleBuffer read;
        // The expected article is built in ArticleData too, so what was read is copied aside
        // before MakeGoldenArticle overwrites it.
        CopyArticleBuffer(read, ArticleData);
        MakeGoldenArticle();
        QCOMPARE(read.Code, ArticleData.Code);
        QCOMPARE(read.AlphaCode, ArticleData.AlphaCode);
        QCOMPARE(read.Unit, ArticleData.Unit);
        QVERIFY(read.Prices == ArticleData.Prices);
        QCOMPARE(read.CategoryCode, PackCategory(2, 15, 300));
        QCOMPARE(read.LabourPercent, 12.5f);
        QCOMPARE(read.SafetyPercent, 3.25f);
        QCOMPARE(int(read.LumpSum), 1);
        QCOMPARE(int(read.NotPrinted), 0);
        // The short text takes description record 1, right after the header, and the full text
        // starts at record 2.
        QCOMPARE(read.ShortTextFirst, 1);
        QCOMPARE(read.FullTextFirst, 2);
        QCOMPARE(ChainTexts(read.ShortText), ChainTexts(ArticleData.ShortText));
        QCOMPARE(ChainTexts(read.FullText), ChainTexts(ArticleData.FullText));
        QCOMPARE(JoinDescriptionLines(read.FullText), JoinDescriptionLines(ArticleData.FullText));
    }

    void writeArticleRecordNumber_data() {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("sizeAfter");
        // The file holds the header and two articles (size 3).
        QTest::newRow("no record appends") << 999999999 << 3 << 4;
        // Sizes count the header, so with two articles the valid numbers are 1 and 2, and 3 is the
        // first free one. A number outside 1 to 2 appends at 3, which means that 50 leaves no gap
        // and 0 can't overwrite the header.
        QTest::newRow("file size appends") << 3 << 3 << 4;
        QTest::newRow("beyond the end appends") << 50 << 3 << 4;
        QTest::newRow("zero appends") << 0 << 3 << 4;
        QTest::newRow("negative appends") << -7 << 3 << 4;
        QTest::newRow("existing overwritten") << 2 << 2 << 3;
    }
    void writeArticleRecordNumber() {
        QFETCH(int, requested);
        QFETCH(int, used);
        QFETCH(int, sizeAfter);
        TempProgramFolder folder;
        PriceListFile[0] = folder.path(QStringLiteral("L"));
        AddArticle(0, 1, QStringLiteral("A"));
        AddArticle(0, 2, QStringLiteral("B"));
        QVERIFY(OpenPriceListFiles(0));
        QCOMPARE(ArticleFileSize(), 3);
        MakeArticle(9, QStringLiteral("Z"));
        // Passed by reference: WriteArticleRecord puts the number it really used into n, which the
        // caller needs for the index entry. A request for 50 comes back as 3.
        std::int32_t n = requested;
        QVERIFY(WriteArticleRecord(n));
        QCOMPARE(n, used);
        QCOMPARE(ArticleFileSize(), sizeAfter);
        QVERIFY(ReadArticleRecord(n));
        QCOMPARE(ArticleData.Code, 9);
        ClosePriceListFiles();
        // Checked again on disk after closing: four records after an append are 4 * 122 = 488
        // bytes, and three after an overwrite are 366.
        QCOMPARE(QFileInfo(folder.path(QStringLiteral("L.e7p"))).size(), qint64(sizeAfter) * 122);
    }

    // Held files keep the parts they read in memory: a record written over, or appended after
    // a part read while the file was shorter, reads back as written during the hold.
    void heldFilesReadWhatIsWrittenDuringTheHold() {
        TempProgramFolder folder;
        PriceListFile[0] = folder.path(QStringLiteral("L"));
        AddArticle(0, 1, QStringLiteral("A"), QStringLiteral("breve"), QStringLiteral("intera"));
        AddArticle(0, 2, QStringLiteral("B"));
        // Holds the article files open for writing until the end of the test, when its destructor
        // lets them go. The loads and writes below share these open files.
        const HeldArticleFiles held(0, RecordFileAccess::Write);
        QVERIFY(ArticleFilesHeld(0));
        // Read before the write on purpose: it brings record 2 into memory, so the load after the
        // write would return code 2 again if the write didn't reach the copy in memory.
        QVERIFY(LoadArticleByNumber(2, 0));
        QCOMPARE(ArticleData.Code, 2);
        MakeArticle(9, QStringLiteral("Z"));
        std::int32_t n = 2;
        QVERIFY(WriteArticleRecord(n));
        QVERIFY(LoadArticleByNumber(2, 0));
        QCOMPARE(ArticleData.Code, 9);
        MakeArticle(10, QStringLiteral("Y"));
        // NoRecord asks for an append. The file has three records, so the article becomes record
        // 3, past the end of what was read so far.
        n = NoRecord;
        QVERIFY(WriteArticleRecord(n));
        QCOMPARE(n, 3);
        QVERIFY(LoadArticleByNumber(3, 0));
        QCOMPARE(ArticleData.Code, 10);
        QCOMPARE(ArticleData.AlphaCode, QStringLiteral("Y"));
        QVERIFY(LoadArticleByNumber(1, 0));
        QCOMPARE(ArticleData.Code, 1);
        // Trimmed because a stored line comes back with a blank at its end, as "breve " does in
        // emptyOrShortFileTakesAnArticle.
        QCOMPARE(ChainTexts(ArticleData.ShortText).join(QString()).trimmed(), QStringLiteral("breve"));
        QCOMPARE(ChainTexts(ArticleData.FullText).join(QString()).trimmed(), QStringLiteral("intera"));
        QVERIFY(ArticleFilesHeld(0));
    }

    void readOutsideTheFileLeavesTheArticleBlank_data() {
        QTest::addColumn<int>("recordNo");
        QTest::newRow("header") << 0;
        QTest::newRow("negative") << -1;
        // The file holds the header and one article, so 2 is the first number past its end.
        QTest::newRow("file size") << 2;
        QTest::newRow("no record") << 999999999;
    }
    void readOutsideTheFileLeavesTheArticleBlank() {
        QFETCH(int, recordNo);
        TempProgramFolder folder;
        PriceListFile[0] = folder.path(QStringLiteral("L"));
        AddArticle(0, 1, QStringLiteral("A"), QStringLiteral("breve"), QStringLiteral("intera"));
        QVERIFY(OpenArticleAndDescriptionFiles(0));
        // Fills the buffer with a real article first. Without this the checks below would pass
        // even if a read outside the file left ArticleData untouched.
        QVERIFY(ReadArticle(1));
        QCOMPARE(ArticleData.Code, 1);
        // The result is not checked here, since what matters is the buffer: a caller that goes on
        // regardless must find a blank article and not the previous one.
        ReadArticle(recordNo);
        CloseArticleAndDescriptionFiles();
        QCOMPARE(ArticleData.Code, NoRecord);
        QVERIFY(ArticleData.AlphaCode.isEmpty());
        QVERIFY(ArticleData.ShortText.empty());
        QVERIFY(ArticleData.FullText.empty());
        QCOMPARE(ArticleData.ShortTextFirst, NoRecord);
    }

    void missingFolderIsReportedByName() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("manca/Lista"));
        // The "manca" folder does not exist, so the files can be neither opened nor created. One
        // message is expected, naming the .d7s file, although the other two are missing as well.
        QVERIFY(!OpenPriceListFiles(0));
        // The name, then the reason on a line of its own.
        QCOMPARE(dialogs.messages().size(), 1);
        const QStringList message = dialogs.messages().first().split(QLatin1Char('\n'));
        QCOMPARE(message.size(), 2);
        QCOMPARE(message.first(), QStringLiteral("Errore: File articoli non trovato [") +
                                      folder.path(QStringLiteral("manca/Lista.d7s")) + QStringLiteral("]"));
        QVERIFY(!message.last().isEmpty());
        // RecordFileError keeps the same text without the "Errore: " prefix, reason included, for
        // callers that show it in their own way.
        QCOMPARE(RecordFileError, dialogs.messages().first().mid(QStringLiteral("Errore: ").size()));
        // After the failed open the size reads as 0 and a load fails, so a caller that goes on
        // does not work with files that are partly open.
        QCOMPARE(DescriptionFileSize(), 0);
        QVERIFY(!LoadCurrentArticle(0));
    }

    void rewriteIndexKeepsLiveArticlesInListOrder() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("Ord"));
        AddArticle(0, 1, QStringLiteral("A"));
        AddArticle(0, 2, QStringLiteral("B"));
        AddArticle(0, 3, QStringLiteral("C"));
        // Delete B as the editors do: its index entry is cleared in place.
        QVERIFY(OpenPriceListFiles(0));
        // A copy, so that clearing it leaves the list in memory as it was and changes just the
        // entry in the file.
        ArticleNode deleted = ArticleList[0][1];
        ClearArticle(deleted);
        // Taken after ClearArticle, which has to leave IndexNo alone. If the number were lost, the
        // blank entry would not land on B's record and B would still be there after the reload.
        std::int32_t indexNo = deleted.IndexNo;
        QVERIFY(WriteIndexRecord(indexNo, deleted));
        ClosePriceListFiles();
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
        // The list is now C, A while the file still holds A, the blank entry and C. Rewriting has
        // to follow the list.
        std::swap(ArticleList[0][0], ArticleList[0][1]);  // a sort
        const QByteArray before = ReadFileBytes(folder.path(QStringLiteral("Ord.k7y")));
        const QByteArray e7p = ReadFileBytes(folder.path(QStringLiteral("Ord.e7p")));
        PriceListChanged = false;
        QVERIFY(RewriteIndexFile(0));
        QVERIFY(PriceListChanged);
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Ordk7y.old"))), before);
        // The article file stays as it was, B's record included. A rewrite renumbers index entries
        // but not the article records they link to.
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Ord.e7p"))), e7p);
        const QByteArray after = ReadFileBytes(folder.path(QStringLiteral("Ord.k7y")));
        // The header and two entries, 759 bytes, where the old index had four records, 1012 bytes:
        // the blank entry is gone.
        QCOMPARE(after.size(), 3 * 253);
        QCOMPARE(after.left(253), QByteArray(253, '\0'));
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
        QCOMPARE(ArticleList[0][0].Code, 3);
        // IndexNo follows the new place in the file: C moves from entry 3 to 1 and A from 1 to 2.
        // Nodes loaded before a rewrite would hold old numbers.
        QCOMPARE(ArticleList[0][0].IndexNo, 1);
        QCOMPARE(ArticleList[0][1].Code, 1);
        QCOMPARE(ArticleList[0][1].IndexNo, 2);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void failedRewriteLeavesTheIndexInPlace() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("Big"));
        // Twenty articles and the header make an index of 21 * 253 = 5313 bytes, well over the
        // limit set below.
        for (int i = 1; i <= 20; ++i) AddArticle(0, i, QString::number(i));
        ReloadPriceList(0);
        const QByteArray before = ReadFileBytes(folder.path(QStringLiteral("Big.k7y")));
        // Let no file grow beyond 1000 bytes: the new index cannot be written.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered. The hard one stays as it was, so the process may raise
        // the soft one again afterwards.
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool ok = RewriteIndexFile(0);
        // The limit is put back before the first check, because a failed check returns from the
        // test at once and the limit would then hold for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!ok);
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Big.k7y"))), before);
        // No backup may be left behind either: it is expected only when the new index has taken
        // the place of the old one.
        QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("Bigk7y.old"))));
        QCOMPARE(dialogs.shown.size(), 1);
        // The file by name, and why (the reason was once dropped on the way).
        const QStringList message = dialogs.messages().first().split(QLatin1Char('\n'));
        QCOMPARE(message.size(), 2);
        QVERIFY(message.first().contains(folder.path(QStringLiteral("Big.k7y"))));
        QVERIFY(!message.last().isEmpty());
    }

    // Articles appended while the writes are held in memory give the same files; what is held
    // is read back before it reaches the disk. A held write that fails leaves no index entry
    // naming records that are not there.
    void heldWritesGiveTheSameFiles() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Saves the same two articles to a new list, directly or with the writes held in memory. A
        // failed check inside returns from the lambda only, so the test goes on but is still
        // marked as failed.
        auto saveTwo = [](const QString& path, bool held) {
            PriceListFile[0] = path;
            QVERIFY(OpenPriceListFiles(0));
            BufferPriceListWrites(held);
            for (int i = 0; i < 2; ++i) {
                MakeGoldenArticle();
                ArticleData.Code = 123 + i;
                // Copied out now, because ReadArticle replaces ArticleData further down.
                const QStringList fullText = ChainTexts(ArticleData.FullText);
                int node = NoArticle;
                QVERIFY(SaveArticle(node, 0));
                if (held) {
                    // The index on disk lags one article behind: 253 bytes (just the header) while
                    // the first is held, then 506 while the second is held, as the first was
                    // flushed at the end of its round.
                    QCOMPARE(ReadFileBytes(path + QStringLiteral(".k7y")).size(), qsizetype(IndexRecordSize * (1 + i)));
                    // SaveArticle has put the new list position into node, and the node carries
                    // the number of the article record, although neither is on disk yet.
                    const std::int32_t articleNo = ArticleList[0][std::size_t(node)].ArticleNo;
                    QVERIFY(ReadArticle(articleNo));
                    QCOMPARE(ArticleData.Code, 123 + i);
                    QCOMPARE(ChainTexts(ArticleData.FullText), fullText);
                    QVERIFY(FlushPriceListWrites());
                }
            }
            BufferPriceListWrites(false);
            ClosePriceListFiles();
            // The second call has to start from an empty list as the first did, or the files could
            // not come out the same.
            ResetPriceListState();
        };
        saveTwo(folder.path(QStringLiteral("Direct")), false);
        saveTwo(folder.path(QStringLiteral("Held")), true);
        for (const char* ext : {".d7s", ".e7p", ".k7y"})
            QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Held") + QLatin1String(ext))),
                     ReadFileBytes(folder.path(QStringLiteral("Direct") + QLatin1String(ext))));
        QVERIFY(dialogs.shown.isEmpty());

        // The description file may not hold a second article: its flush fails, and neither
        // the article record nor the index entry is written after it.
        PriceListFile[0] = folder.path(QStringLiteral("Full"));
        QVERIFY(OpenPriceListFiles(0));
        BufferPriceListWrites(true);
        MakeGoldenArticle();
        int first = NoArticle;
        QVERIFY(SaveArticle(first, 0));
        // The first article has to be on disk before the limit is set, since its files are what
        // must still be intact at the end.
        QVERIFY(FlushPriceListWrites());
        const QByteArray index = ReadFileBytes(folder.path(QStringLiteral("Full.k7y")));
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Leaves room for one more description record. The golden article needs at least two, one
        // for its short text and one for its full text, so its lines can't all be written.
        small.rlim_cur = QFileInfo(folder.path(QStringLiteral("Full.d7s"))).size() + DescriptionRecordSize;
        setrlimit(RLIMIT_FSIZE, &small);
        MakeGoldenArticle();
        int second = NoArticle;
        // The save succeeds because it only reaches memory. The failure shows up at the flush, so
        // a caller that holds its writes has to check the result of FlushPriceListWrites.
        QVERIFY(SaveArticle(second, 0));
        const bool flushed = FlushPriceListWrites();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!flushed);
        BufferPriceListWrites(false);
        ClosePriceListFiles();
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Full.k7y"))), index);
        // The header and the first article. The flush must write descriptions before articles and
        // articles before the index, so that stopping at any point leaves nothing that links to a
        // record not yet written.
        QCOMPARE(QFileInfo(folder.path(QStringLiteral("Full.e7p"))).size(), qint64(2 * ArticleRecordSize));
        QCOMPARE(dialogs.shown.size(), 1);
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
    }

    void truncatedIndexReadsTheSoundRecords() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("T"));
        AddArticle(0, 1, QStringLiteral("A"));
        AddArticle(0, 2, QStringLiteral("B"));
        const QString k7y = folder.path(QStringLiteral("T.k7y"));
        // Cuts the index to 659 bytes: the header, A's entry and 153 of the 253 bytes of B's. The
        // incomplete entry is dropped and the rest of the list still loads.
        QVERIFY(WriteFileBytes(k7y, ReadFileBytes(k7y).left(253 * 3 - 100)));
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
        QCOMPARE(ArticleList[0][0].Code, 1);
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: File danneggiato [") + k7y + QStringLiteral("]")});
        ReloadPriceList(0);  // reported once
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void badStringLengthIsClamped() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("S"));
        AddArticle(0, 1, QStringLiteral("ABC"), QStringLiteral("breve"));
        const QString k7y = folder.path(QStringLiteral("S.k7y"));
        const QString e7p = folder.path(QStringLiteral("S.e7p"));
        QByteArray index = ReadFileBytes(k7y);
        // Texts are stored as a length byte followed by a field of fixed size. The first entry
        // starts at 253, and its code has 24 characters at offset 8, so a length of 200 would run
        // on into the fields that follow.
        index[253 + 8] = char(200);   // AlphaCode
        index[253 + 76] = char(255);  // IndexText
        QVERIFY(WriteFileBytes(k7y, index));
        QByteArray articles = ReadFileBytes(e7p);
        // One more than the 15 characters the unit can hold, the smallest length that is wrong.
        articles[122 + 8] = char(16);  // Unit
        QVERIFY(WriteFileBytes(e7p, articles));
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
        // Cut to the size of the field and not to the text once written: the result is "ABC"
        // followed by whatever fills the other 21 places.
        QCOMPARE(ArticleList[0][0].AlphaCode.size(), 24);
        QVERIFY(ArticleList[0][0].AlphaCode.toString().startsWith(QStringLiteral("ABC")));
        QCOMPARE(ArticleList[0][0].IndexText.size(), 154);
        QVERIFY(LoadCurrentArticle(0));
        QCOMPARE(ArticleData.Unit.size(), 15);
        QCOMPARE(ArticleData.Code, 1);
        // One message for each file, although the index has two bad lengths, and the article file
        // is not reported until its record is read.
        QCOMPARE(dialogs.messages(),
                 QStringList({QStringLiteral("Errore: File danneggiato [") + k7y + QStringLiteral("]"),
                              QStringLiteral("Errore: File danneggiato [") + e7p + QStringLiteral("]")}));
    }

    void damagedUnitLengthIsReportedEvenWhenTheTextRepeats() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("U"));
        AddArticle(0, 1, QStringLiteral("A"));
        AddArticle(0, 2, QStringLiteral("B"));
        const QString k7y = folder.path(QStringLiteral("U.k7y"));
        QByteArray index = ReadFileBytes(k7y);
        // The length byte 15 and then 15 characters, 16 bytes in all. The literal is in two parts
        // because a hex escape takes in all the hex digits that follow, so "\x0fABC..." in one
        // piece would swallow the letters A to F.
        const QByteArray unit =
            "\x0f"
            "ABCDEFGHIJKLMNO";  // a full 15-character unit
        // The field is replaced by as many bytes as it had, so the offsets after it stay valid.
        index.replace(253 + 36, 16, unit);
        index.replace(2 * 253 + 36, 16, unit);
        // Clamped to 15 characters, this unit equals that of the first entry. A reader that reuses
        // a unit it has already seen still has to check the length byte before the text, or this
        // damage would go unnoticed.
        index[2 * 253 + 36] = char(200);  // the second one's length byte is damaged
        QVERIFY(WriteFileBytes(k7y, index));
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
        QCOMPARE(ArticleList[0][1].Unit, QStringLiteral("ABCDEFGHIJKLMNO"));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: File danneggiato [") + k7y + QStringLiteral("]")});
    }

    // Record links that name no record of their file (negative, or past its end) cut what
    // they lead to, and the user is told which file is damaged. 0 and 999999999 are "none".
    void linksOutsideTheFileAreReported_data() {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("offset");  // of the link in the first data record
        QTest::addColumn<int>("link");
        QTest::addColumn<bool>("reported");
        QTest::newRow("short text past the end") << "e7p" << 0 << 40 << true;
        QTest::newRow("full text negative") << "e7p" << 4 << -2 << true;
        // Record 1 of the .d7s file is the line "breve", whose first four bytes link to the next
        // line of the text. With the header and two lines the file has three records, so 7 is past
        // its end.
        QTest::newRow("next line past the end") << "d7s" << 0 << 7 << true;
        QTest::newRow("next line negative") << "d7s" << 0 << -1 << true;
        QTest::newRow("short text none") << "e7p" << 0 << 999999999 << false;
        QTest::newRow("full text zero") << "e7p" << 4 << 0 << false;
        // Offset 4 of an index entry is the link to the article record. The article file has the
        // header and one record, so 9 does not exist.
        QTest::newRow("article past the end") << "k7y" << 4 << 9 << true;
    }
    void linksOutsideTheFileAreReported() {
        QFETCH(QString, ext);
        QFETCH(int, offset);
        QFETCH(int, link);
        QFETCH(bool, reported);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("P"));
        AddArticle(0, 1, QStringLiteral("A"), QStringLiteral("breve"), QStringLiteral("intera"));
        const QString path = folder.path(QStringLiteral("P.") + ext);
        QByteArray bytes = ReadFileBytes(path);
        // One record size is also the offset of record 1, the first after the header.
        const int recordSize = ext == "e7p" ? 122 : ext == "d7s" ? 60 : 253;
        // Links are 32-bit little-endian numbers whatever the machine, so the bytes are written in
        // that order explicitly.
        qToLittleEndian<qint32>(link, bytes.data() + recordSize + offset);
        QVERIFY(WriteFileBytes(path, bytes));
        ReloadPriceList(0);
        // The article stays in the list even if its record can't be found, because the list is
        // built from the index alone.
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
        // An article that lost its record or lines of its descriptions is not offered.
        QCOMPARE(LoadCurrentArticle(0), !reported);
        // Named by its code, with the file that lacks its record or lines.
        const QString damaged = folder.path(QStringLiteral("P.") + (ext == "k7y" ? "e7p" : "d7s"));
        const QString message = QStringLiteral("Articolo A danneggiato: il file [") + damaged +
                                QStringLiteral("] non ne contiene %1. L'articolo non può essere usato finché non "
                                               "viene reinserito.")
                                    .arg(ext == "k7y" ? QStringLiteral("il record intero")
                                                      : QStringLiteral("la descrizione intera"));
        QCOMPARE(dialogs.messages(), reported ? QStringList{ErrorText(message)} : QStringList());
    }

    // A record file that exists but holds no whole header (empty, or cut inside it) gets its
    // header before anything is appended: the first article is record 1, not the header
    // record that no reader takes as data.
    void emptyOrShortFileTakesAnArticle_data() {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("size");
        for (const char* ext : {"d7s", "e7p", "k7y"}) {
            QTest::addRow("empty %s", ext) << QString::fromLatin1(ext) << 0;
            // 17 bytes are less than the smallest header, 60, so this size is a cut header for all
            // three files.
            QTest::addRow("short %s", ext) << QString::fromLatin1(ext) << 17;
        }
    }
    void emptyOrShortFileTakesAnArticle() {
        QFETCH(QString, ext);
        QFETCH(int, size);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("V"));
        const QString path = folder.path(QStringLiteral("V.") + ext);
        // Filled with 'x' so that the check for a header of zeros fails if the old bytes are kept
        // and only the rest is filled up.
        QVERIFY(WriteFileBytes(path, QByteArray(size, 'x')));
        // Used by the rows with a cut header. An empty file raises no question, and the answer
        // stays in the queue.
        dialogs.answers << AnswerYes;  // mend it
        QCOMPARE(AddArticle(0, 7, QStringLiteral("A.7"), QStringLiteral("breve"), QStringLiteral("intera")), 0);

        const int recordSize = ext == "d7s" ? 60 : ext == "e7p" ? 122 : 253;
        const QByteArray bytes = ReadFileBytes(path);
        QCOMPARE(bytes.left(recordSize), QByteArray(recordSize, '\0'));
        // Something has to follow the header in the file under test: the entry, the article or its
        // lines. The reload below then proves that they were numbered from 1.
        QVERIFY(bytes.size() > recordSize);
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
        QCOMPARE(ArticleList[0][0].Code, 7);
        QCOMPARE(ArticleList[0][0].ArticleNo, 1);
        QCOMPARE(ArticleList[0][0].IndexNo, 1);
        QVERIFY(LoadCurrentArticle(0));
        QCOMPARE(ArticleData.AlphaCode, QStringLiteral("A.7"));
        QCOMPARE(ChainTexts(ArticleData.ShortText), QStringList{QStringLiteral("breve ")});
        QCOMPARE(ChainTexts(ArticleData.FullText), QStringList{QStringLiteral("intera ")});
        // A file cut inside its header is damage, mended once the user agrees; an empty one is
        // a file never written.
        const QStringList asked = size == 0 ? QStringList()
                                            : QStringList{QStringLiteral("File danneggiato [") + path +
                                                          QStringLiteral("]: l'intestazione del file è incompleta.\nPer "
                                                                         "scrivere nel prezzario il file va riparato. "
                                                                         "Ripararlo ora?")};
        QCOMPARE(dialogs.messages(), asked);
    }

    // An article file that lost records the index still names: a new article never takes one
    // of their numbers, whether the file ends inside a record or at a record's end; the write
    // asks first, and the articles that lost their records stay damaged.
    void cutArticleFileKeepsReferencedRecords_data() {
        QTest::addColumn<int>("keptBytes");
        QTest::addColumn<int>("firstLost");  // the first article whose record was lost or cut
        // The four articles fill 5 * 122 = 610 bytes. Cutting to 416 leaves records 0 to 2 and 50
        // bytes of record 3, so A3 and A4 are lost.
        QTest::newRow("inside a record") << 122 * 3 + 50 << 3;
        QTest::newRow("at a record's end") << 122 * 2 << 2;
        // 487 bytes leave records 0 to 2 and 121 bytes of record 3. A3 lacks a single byte and is
        // kept, so A4 is the first one lost.
        QTest::newRow("one byte short") << 122 * 4 - 1 << 4;
    }
    void cutArticleFileKeepsReferencedRecords() {
        QFETCH(int, keptBytes);
        QFETCH(int, firstLost);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("E"));
        for (int code = 1; code <= 4; ++code)
            AddArticle(0, code, QStringLiteral("A%1").arg(code), QStringLiteral("articolo %1").arg(code));
        const QString e7p = folder.path(QStringLiteral("E.e7p"));
        QVERIFY(WriteFileBytes(e7p, ReadFileBytes(e7p).left(keptBytes)));
        ReloadPriceList(0);
        // All four are still listed, as the index was not touched.
        QCOMPARE(ArticleList[0].size(), std::size_t(4));

        dialogs.answers << AnswerYes;
        QCOMPARE(AddArticle(0, 9, QStringLiteral("NUOVO"), QStringLiteral("nuovo")), 4);
        // The part of a record is taken away; the new article follows the whole records.
        const int whole = keptBytes / 122 + (keptBytes % 122 >= 91 ? 1 : 0);
        QCOMPARE(ArticleList[0][4].ArticleNo, whole);
        QCOMPARE(QFileInfo(e7p).size(), qint64(whole + 1) * 122);
        QCOMPARE(dialogs.shown.size(), 1);
        const QString question = dialogs.messages().constFirst();
        // A record that lost only its reserved bytes (the last one) is filled and kept.
        const QString cut = keptBytes % 122 == 0 ? QString()
                            : keptBytes % 122 >= 91
                                ? QStringLiteral("l'ultimo record ha perso solo i byte di riserva, che saranno completati con zeri.")
                                : QStringLiteral("l'ultimo record è incompleto e sarà tolto.");
        // In the row cut at a record's end no record is incomplete, so cut is empty and the
        // message must not start with this sentence. The comparison with !cut.isEmpty() covers
        // both cases.
        QCOMPARE(question.startsWith(QStringLiteral("File danneggiato [") + e7p + QStringLiteral("]: ") + cut),
                 !cut.isEmpty());
        QStringList lost;
        for (int code = firstLost; code <= 4; ++code) lost << QStringLiteral("A%1").arg(code);
        // Names are joined with commas and a last "e": A2, A3 and A4 become "degli articoli A2, A3
        // e A4.". The cut runs to the end of the file, so A4 is in each list and comes last.
        QVERIFY2(question.contains(lost.size() == 1 ? QStringLiteral("dell'articolo A4.")
                                                    : QStringLiteral("degli articoli ") + lost.mid(0, lost.size() - 1).join(", ") +
                                                          QStringLiteral(" e A4.")),
                 qPrintable(question));
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(5));
        for (int node = 0; node < 5; ++node) {
            CurrentArticle[0] = node;
            // Node n holds code n + 1 for the first four. Node 4 is the new article, which has to
            // load even though its record number was once that of a lost one.
            const bool lostRecord = node + 1 >= firstLost && node < 4;
            // A record lost reads as no article, never as a blank one or another article's record.
            QCOMPARE(LoadCurrentArticle(0), !lostRecord);
            if (lostRecord) continue;
            QCOMPARE(ArticleData.Code, ArticleList[0][std::size_t(node)].Code);
            QCOMPARE(ChainTexts(ArticleData.ShortText).join(QString()).trimmed(),
                     node < 4 ? QStringLiteral("articolo %1").arg(node + 1) : QStringLiteral("nuovo"));
        }
    }

    // A list whose index is whole but whose article file was cut inside its last record by
    // damage from outside. Reading it writes nothing; the article is named and not read (its
    // blank record would give price 0); opening it for writing asks before mending it.
    void cutLastRecordIsReadNotMended() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("L"));
        AddArticle(0, 1, QStringLiteral("A.1"), QStringLiteral("primo"), QStringLiteral("primo intero"));
        MakeArticle(2, QStringLiteral("C.03"), QStringLiteral("massetto"), QStringLiteral("massetto intero"), 15938.35);
        SaveNewArticle(0);
        const QString e7p = folder.path(QStringLiteral("L.e7p"));
        // Leaves the header, the first article and 60 bytes of the second, fewer than the 91 from
        // which a record is kept.
        QVERIFY(WriteFileBytes(e7p, ReadFileBytes(e7p).left(122 * 2 + 60)));
        QStringList paths;
        for (const char* ext : {"k7y", "e7p", "d7s", "d7t"}) paths << folder.path(QStringLiteral("L.") + QLatin1String(ext));
        QList<QByteArray> before;
        for (const QString& path : paths) before << ReadFileBytes(path);
        // True if the files are as they were before. A missing file reads as empty, just like an
        // empty one, so the second test catches a file that was created with nothing in it.
        const auto unchanged = [&] {
            for (int i = 0; i < paths.size(); ++i) {
                if (ReadFileBytes(paths[i]) != before[i]) return false;
                if (before[i].isEmpty() && QFileInfo::exists(paths[i])) return false;
            }
            return true;
        };
        // Forgets what was shown while the list was being set up, so the counts below cover the
        // reads only.
        dialogs.clear();

        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
        QCOMPARE(ArticleList[0][1].Prices[0], 15938.35);  // the index entry is whole
        CurrentArticle[0] = 0;
        QVERIFY(LoadCurrentArticle(0));
        // The price AddArticle gives when none is passed. It shows that the article before the
        // damaged one still reads normally.
        QCOMPARE(ArticleData.Prices[0], 1.0);
        CurrentArticle[0] = 1;
        QVERIFY(!LoadCurrentArticle(0));
        QCOMPARE(ArticleData.Code, NoRecord);
        QVERIFY(!LoadCurrentArticle(0));  // said once
        {
            const HeldArticleFiles held(0);
            QVERIFY(!LoadArticleByNumber(2, 0));
            QVERIFY(LoadArticleByNumber(1, 0));
        }
        QCOMPARE(dialogs.messages(),
                 (QStringList{ErrorText(QStringLiteral("File danneggiato [") + e7p + QStringLiteral("]")),
                              ErrorText(QStringLiteral("Articolo C.03 danneggiato: il file [") + e7p +
                                        QStringLiteral("] non ne contiene il record intero. L'articolo non può "
                                                       "essere usato finché non viene reinserito."))}));
        QVERIFY(unchanged());

        // For writing: asked first, naming the article; "No" writes nothing and is not asked
        // again for those files: each later write says that nothing was written.
        dialogs.clear();
        // One answer for three attempts, since only the first may ask. The other two show an error
        // and need no answer.
        dialogs.answers << AnswerNo;
        QVERIFY(!OpenPriceListFiles(0));
        QVERIFY(!OpenPriceListFiles(0));
        QVERIFY(!OpenPriceListFiles(0));
        QCOMPARE(dialogs.shown.size(), 3);
        QCOMPARE(dialogs.shown.constFirst().request.defaultAnswer, int(AnswerNo));
        QCOMPARE(dialogs.messages().constFirst(),
                 QStringLiteral("File danneggiato [") + e7p +
                     QStringLiteral("]: l'ultimo record è incompleto e sarà tolto.\nIl file [") + e7p +
                     QStringLiteral("] non contiene il record intero dell'articolo C.03.\nGli articoli danneggiati "
                                    "non potranno essere usati finché non saranno reinseriti.\nRiparare i file e "
                                    "scrivere nel prezzario?"));
        for (int i : {1, 2})
            QCOMPARE(dialogs.messages().at(i), ErrorText(QStringLiteral("File danneggiato [") + e7p +
                                                         QStringLiteral("]: non riparato, nulla è stato scritto")));
        QVERIFY(unchanged());
        // "Sì" mends it: the part of the record is taken away and an article appended after
        // the whole ones; C.03 stays damaged.
        ResetDamagedFileReports();
        dialogs.clear();
        dialogs.answers << AnswerYes;
        QCOMPARE(AddArticle(0, 3, QStringLiteral("N.1"), QStringLiteral("nuovo")), 2);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(QFileInfo(e7p).size(), qint64(122) * 3);
        // The new article takes record 2, the number that C.03 had before the cut. The load of
        // C.03 below must still fail and not return N.1's data.
        QCOMPARE(ArticleList[0][2].ArticleNo, 2);
        ReloadPriceList(0);
        CurrentArticle[0] = 1;
        QVERIFY(!LoadCurrentArticle(0));
        CurrentArticle[0] = 2;
        QVERIFY(LoadCurrentArticle(0));
        QCOMPARE(ArticleData.AlphaCode, QStringLiteral("N.1"));
    }

    // A new article saved into a list that lost records from outside, by each way a list
    // takes one: the write asks first (on "No") naming the damaged articles; "No" writes
    // nothing and every later write says so; "Sì" saves the new article, and the damaged ones
    // stay damaged (named, never a blank article at 0,00, never another article's lines)
    // through later saves, until one is entered again.
    void saveIntoDamagedListKeepsDamagedArticles_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("file");          // the file that lost the articles' part
        QTest::addColumn<QStringList>("damaged");   // the articles it leaves damaged
        QTest::addColumn<QStringList>("question");  // the question's lines before its last two
        // The file appears by extension only, because the temporary folder does not exist yet when
        // the rows are built. The test puts in the full path later.
        const QString cut = QStringLiteral("File danneggiato [%1]: l'ultimo record è incompleto e sarà tolto.");
        const QString record = QStringLiteral("Il file [%1] non contiene il record intero %2.");
        const QString lines = QStringLiteral("Il file [%1] non contiene la descrizione intera %2.");
        // Four ways to write times four kinds of damage make 16 rows, so each way in is shown to
        // ask the same question and to keep the same articles damaged.
        for (const char* way : {"save", "import", "Copia EP", "reference copy"}) {
            QTest::addRow("record lost, %s", way)
                << "record lost" << way << "e7p" << QStringList{"B.6"}
                << QStringList{record.arg("e7p", "dell'articolo B.6")};
            QTest::addRow("record cut, %s", way)
                << "record cut" << way << "e7p" << QStringList{"B.5", "B.6"}
                << QStringList{cut.arg("e7p"), record.arg("e7p", "degli articoli B.5 e B.6")};
            QTest::addRow("line lost, %s", way) << "line lost" << way << "d7s" << QStringList{"B.6"}
                                                << QStringList{lines.arg("d7s", "dell'articolo B.6")};
            QTest::addRow("line cut, %s", way) << "line cut" << way << "d7s" << QStringList{"B.6"}
                                               << QStringList{cut.arg("d7s"), lines.arg("d7s", "dell'articolo B.6")};
        }
    }
    void saveIntoDamagedListKeepsDamagedArticles() {
        QFETCH(QString, damage);
        QFETCH(QString, way);
        QFETCH(QString, file);
        QFETCH(QStringList, damaged);
        QFETCH(QStringList, question);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString list = folder.path(QStringLiteral("L"));
        const QString path = list + QLatin1Char('.') + file;
        // Creates the list of six articles, B.1 to B.6, and applies the damage named in the row.
        WriteFixtureList(list, damage);
        // The reference copy writes into the document's own list (slot 0) from the reference list.
        const bool reference = way == QLatin1String("reference copy");
        const PriceListSlot slot = reference ? 0 : 1;
        int referenceNode = NoArticle;
        if (reference) {
            // A second list for the copy to take its article from. It sits in slot 1, so in these
            // rows the damaged list has to be in slot 0.
            LoadPriceList(folder.path(QStringLiteral("Rif")), 1);
            referenceNode = AddArticle(1, 50, QStringLiteral("N.1"), QStringLiteral("nuovo"), QStringLiteral("Articolo nuovo"));
            QCOMPARE(referenceNode, 0);
        }
        LoadPriceList(list, slot);
        QCOMPARE(ArticleList[slot].size(), std::size_t(6));
        TextGrid units;
        ResetUnitConversionTable(units);
        const QString source = folder.path(QStringLiteral("sorgente.txt"));
        // One article as a line of tab-separated fields: code, text, unit and price. It matches
        // the article that the "save" way builds in memory.
        QVERIFY(WriteFileBytes(source, "N.1\tArticolo nuovo\tm\t7\r\n"));
        // The new article: "N.1" (50 for the copy of B.1), and the text it brings.
        const QString newText = way == QLatin1String("Copia EP") ? QStringLiteral("Voce B.1") : QStringLiteral("Articolo nuovo");
        // Does the same write in the way this row names. It is called once for the "No", twice
        // after the refusal and once for the "Sì", so it can't count on anything left by an
        // earlier call.
        const auto write = [&] {
            if (way == QLatin1String("save")) {
                MakeArticle(50, QStringLiteral("N.1"), QStringLiteral("nuovo"), QStringLiteral("Articolo nuovo"), 7);
                SaveNewArticle(1);
            } else if (way == QLatin1String("import")) {
                TextImportOptions o;
                o.ImportArticles = true;
                o.ReadLabour = false;
                RunTextImport(o, units, source, 1);
            } else if (way == QLatin1String("Copia EP")) {
                // Selects B.1 alone, since the copy takes the selected articles. It is set again
                // on each call because a write may have changed the selection.
                for (std::size_t i = 0; i < ArticleList[1].size(); ++i) ArticleList[1].selected(i) = i == 0;
                CopyArticleOptions options;
                options.numericCode = true;
                CopySelectedArticles(list, list, 50, options);
            } else {
                AddArticleToLocalList(referenceNode);
            }
        };
        // Taken after loading, so the comparisons show what the write did and not what opening the
        // list did.
        const QByteArray before = ListBytes(list);

        // "No": nothing written; asked once, then each write says why it wrote nothing.
        dialogs.answers << AnswerNo;
        write();
        QCOMPARE(ListBytes(list), before);
        QVERIFY(!dialogs.shown.isEmpty());
        // A copy, as the list of shown windows is cleared before this is compared with the
        // question asked the second time.
        const QuestionRequest asked = dialogs.shown.constFirst().request;
        QCOMPARE(asked.defaultAnswer, int(AnswerNo));
        QStringList expected = question;
        // Puts the real paths in place of the short "[e7p]" and "[d7s]". The brackets are part of
        // the search so that nothing else in the text is touched.
        for (QString& line : expected) line.replace(QStringLiteral("[e7p]"), QLatin1Char('[') + list + QStringLiteral(".e7p]"));
        for (QString& line : expected) line.replace(QStringLiteral("[d7s]"), QLatin1Char('[') + list + QStringLiteral(".d7s]"));
        expected << QStringLiteral("Gli articoli danneggiati non potranno essere usati finché non saranno reinseriti.")
                 << QStringLiteral("Riparare i file e scrivere nel prezzario?");
        QCOMPARE(asked.message.split(QLatin1Char('\n')), expected);
        const QString refused = ErrorText(QStringLiteral("File danneggiato [") + path +
                                          QStringLiteral("]: non riparato, nulla è stato scritto"));
        for (int again = 0; again < 2; ++again) {
            dialogs.clear();
            write();
            QCOMPARE(ListBytes(list), before);
            // Looks for the refusal among the messages and not as the only one, since an import or
            // a copy may add a message of its own. The loop after it makes sure that none is a
            // question.
            QVERIFY2(dialogs.messages().contains(refused), qPrintable(dialogs.messages().join(QStringLiteral(" / "))));
            for (const ShownWindow& shown : std::as_const(dialogs.shown)) QVERIFY(!shown.request.message.endsWith(QLatin1Char('?')));
        }

        // "Sì": the new article is saved; the damaged ones stay damaged.
        ResetDamagedFileReports();
        dialogs.clear();
        dialogs.answers << AnswerYes;
        write();
        // After the reset the question has to be word for word the same, which also shows that the
        // refused writes left the damage as it was.
        QCOMPARE(dialogs.shown.constFirst().request.message, asked.message);
        // The articles in list order: B.1 to B.6, the new one, then "N.2".
        const auto check = [&](const QStringList& stillDamaged, std::size_t count) {
            ReloadPriceList(slot);
            QCOMPARE(ArticleList[slot].size(), count);
            for (std::size_t i = 0; i < ArticleList[slot].size(); ++i) {
                const ArticleNode node = std::as_const(ArticleList[slot])[i];
                const QString name = TrimBlanks(node.AlphaCode.toString());
                // A damaged article is reported once, so the record of reports is cleared before
                // each load. Otherwise the second call of check would find no message to compare.
                ResetDamagedFileReports();
                dialogs.clear();
                CurrentArticle[slot] = int(i);
                const bool loaded = LoadCurrentArticle(slot);
                const QString text = TrimBlanks(JoinDescriptionLines(ArticleData.FullText));
                if (stillDamaged.contains(name)) {
                    QVERIFY2(!loaded, qPrintable(name));
                    // The new lines may lie in the places that the lost ones had. A damaged
                    // article that followed its old link would show the text of the new one.
                    QVERIFY(!text.contains(newText));
                    QCOMPARE(dialogs.messages(),
                             QStringList{ErrorText(QStringLiteral("Articolo %1 danneggiato: il file [%2] non ne contiene %3. "
                                                                  "L'articolo non può essere usato finché non viene reinserito.")
                                                       .arg(name, path,
                                                            file == QLatin1String("e7p") ? QStringLiteral("il record intero")
                                                                                         : QStringLiteral("la descrizione intera")))});
                    continue;
                }
                QVERIFY2(loaded, qPrintable(name));
                QCOMPARE(ArticleData.AlphaCode, name);
                QCOMPARE(ArticleData.Prices[0], node.Prices[0]);
                QVERIFY(ArticleData.Prices[0] != 0);
                // By position: the first six have the text "Voce " and their code, the seventh has
                // what the write brought, and the eighth is the "N.2" saved later.
                QCOMPARE(text, i < 6 ? QStringLiteral("Voce ") + name : i == 6 ? newText : QStringLiteral("Altro articolo"));
            }
        };
        check(damaged, 7);

        // A later save asks nothing more and leaves them damaged; one entered again is whole.
        dialogs.clear();
        MakeArticle(51, QStringLiteral("N.2"), QStringLiteral("altro"), QStringLiteral("Altro articolo"), 8);
        QVERIFY(SaveNewArticle(slot) != NoArticle);
        // The files were mended by the "Sì", so they have whole records again and opening them
        // raises no question, although some articles are still damaged.
        QCOMPARE(dialogs.messages(), QStringList());
        check(damaged, 8);
        CurrentArticle[slot] = 5;
        // Fails, as B.6 is damaged in every row, and so the fields are filled in by hand below, as
        // a user entering the article again would do.
        LoadCurrentArticle(slot);
        ArticleData.AlphaCode = QStringLiteral("B.6");
        ArticleData.Code = 6;
        ArticleData.Unit = QStringLiteral("m²");
        ArticleData.Prices = {61.5, 123, 0};
        // Drops any lines still in the buffer, so the new text does not end up behind what was
        // left of the old one.
        FreeArticleText(ArticleData);
        AppendDescriptionText(ArticleData.FullText, QStringLiteral("Voce B.6"));
        QVERIFY(OpenPriceListFiles(slot));
        // Saved to its existing place in the list, so the entry is reused and the count stays at
        // 8. With "record cut", B.5 has to remain damaged after this.
        QVERIFY(SaveArticle(CurrentArticle[slot], slot));
        ClosePriceListFiles();
        QStringList left = damaged;
        left.removeAll(QStringLiteral("B.6"));
        check(left, 8);
    }

    // A reader never creates the files of a list that has none.
    void readingCreatesNoFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("Niente"));
        // Opening for reading succeeds even though there are no files, and the size then reads as
        // 0. A reader can't take success here as proof that the list exists.
        QVERIFY(OpenArticleAndDescriptionFiles(0));
        QCOMPARE(ArticleFileSize(), 0);
        CloseArticleAndDescriptionFiles();
        QVERIFY(!LoadArticleByNumber(1, 0));
        for (const char* ext : {"k7y", "e7p", "d7s"})
            QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("Niente.") + QLatin1String(ext))));
    }

    // A damaged index entry naming an article far past the end of the file: the write asks
    // first; the new article is appended after the file's records (no blank records fill the
    // disk up to the number named), and the entry stays damaged.
    void indexNamingARecordFarPastTheEndStaysDamaged() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("E"));
        for (int code = 1; code <= 2; ++code)
            AddArticle(0, code, QStringLiteral("A%1").arg(code), QStringLiteral("articolo %1").arg(code));
        // The file has three records, so this is 200000 past its first free number. Filling up to
        // it would take over 24 million bytes.
        const std::int32_t farRecord = 3 + 200000;
        ArticleNode damaged = ArticleList[0][1];
        damaged.ArticleNo = farRecord;
        QVERIFY(OpenPriceListFiles(0));
        // Writes the changed copy over A2's own entry. The article file is not touched, so the
        // damage is in the link alone.
        QVERIFY(WriteIndexRecord(damaged.IndexNo, damaged));
        ClosePriceListFiles();
        const QString e7p = folder.path(QStringLiteral("E.e7p"));
        ReloadPriceList(0);

        dialogs.answers << AnswerYes;
        QCOMPARE(AddArticle(0, 9, QStringLiteral("NUOVO"), QStringLiteral("nuovo")), 2);
        // The header, the two articles and the new one, 488 bytes. The new article gets record 3,
        // as if the far link were not there.
        QCOMPARE(QFileInfo(e7p).size(), qint64(4) * 122);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().at(0).contains(QStringLiteral("non contiene il record intero dell'articolo A2.")));
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(3));
        CurrentArticle[0] = 1;
        QVERIFY(!LoadCurrentArticle(0));
        CurrentArticle[0] = 2;
        QVERIFY(LoadCurrentArticle(0));
        QCOMPARE(ArticleData.Code, 9);
    }
};

// The test needs no GUI session, as its dialogs are scripted. The .moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QUIB_TEST_GUILESS_MAIN(TestRecordFiles)
#include "tst_record_files.moc"
