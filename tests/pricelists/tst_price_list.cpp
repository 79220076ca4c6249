/*
 * Exercises price lists both in memory and on disk: small lists are built in temporary folders,
 * then their entries, record numbers, file sizes and reloaded content are compared with what is
 * expected. Path, entries and current article are kept in globals indexed by list slot, while one
 * ArticleData buffer and one set of parameters serve both slots. An article is changed by filling
 * ArticleData, opening the slot's files, saving and closing them. Reloading then shows what
 * reached the disk, as opposed to what was only updated in memory.
 */
#include "core/documents.h"
#include "core/line_file.h"
#include "pricelists/article_lookup.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A new QFileInfo for each call avoids a cached size after a write; a missing file counts as 0
// bytes.
qint64 SizeOf(const QString& path) { return QFileInfo(path).size(); }

// Deletes the node's article as the article windows do: blank index entry and blank article
// record in place; the descriptions stay.
void DeleteArticle(PriceListSlot slot, int node) {
    // A failed QVERIFY here returns from this helper only, so the calling test goes on with its
    // own checks.
    QVERIFY(OpenPriceListFiles(slot));
    // A copy is blanked, so the list in memory still holds the article until the caller reloads
    // it.
    ArticleNode blank = ArticleList[slot][node];
    // Both record numbers are taken before the node is cleared, because the blank records must
    // land on the article's own positions.
    std::int32_t articleNo = blank.ArticleNo;
    std::int32_t indexNo = blank.IndexNo;
    ClearArticle(blank);
    // The article record is written from the shared ArticleData, so that buffer must be blank
    // first. Whatever article a caller had loaded there is lost.
    ResetArticleData(false);
    QVERIFY(WriteArticleRecord(articleNo));
    QVERIFY(WriteIndexRecord(indexNo, blank));
    ClosePriceListFiles();
}

// Writes 62 lines whose order matters: three roundings, three currencies, four numbers, fifty
// zeros and two end markers. The third of the four numbers is 80, the value expected later in
// ShortDescHeadChars.
void WriteParameters(const QString& base, int rounding, const QString& currency) {
    QStringList lines;
    for (int i = 0; i < 3; ++i) lines << QString::number(rounding);
    for (int i = 0; i < 3; ++i) lines << currency;
    lines << QStringLiteral("100") << QStringLiteral("50") << QStringLiteral("80") << QStringLiteral("40");
    for (int i = 0; i < 50; ++i) lines << QStringLiteral("0");
    lines << QStringLiteral("##FineDatiArch##") << QStringLiteral("##FineDatiArch##");
    QVERIFY(WriteLineFile(base + QStringLiteral(".d7t"), lines));
}

}  // namespace

// In the tests that copy between lists, slot 1 is the reference list and slot 0 the local one.
class TestPriceList : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so no global list or
    // parameter carries over from the one before.
    void init() {
        ResetPriceListState();
        ResetPriceListParameters();
    }
    void cleanup() { ResetPriceListState(); }

    void headerOnlyIndexGivesAnEmptyList() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Vuoto"));
        ReloadPriceList(1);  // no files at all: empty, silent
        QVERIFY(ArticleList[1].empty());
        // Opening succeeds although no file exists yet, and leaves PriceListChanged raised; the
        // next reload lowers it.
        QVERIFY(OpenPriceListFiles(1));
        ClosePriceListFiles();
        QVERIFY(PriceListChanged);
        ReloadPriceList(1);
        QVERIFY(!PriceListChanged);
        QVERIFY(ArticleList[1].empty());
        QCOMPARE(CurrentArticle[1], NoArticle);
        QCOMPARE(NextArticleCode(1), 1);
        // With no current article the load fails quietly and leaves the buffer blank, its code
        // being NoRecord.
        QVERIFY(!LoadCurrentArticle(1));
        QCOMPARE(ArticleData.Code, NoRecord);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void emptyPathUsesTheDefaultList() {
        TempProgramFolder folder;
        PriceListFile[0].clear();
        // Asking for a file name has a side effect: the empty path of the slot is replaced by the
        // default one.
        const QString name = PriceListFileName(QStringLiteral("k7y"), 0);
        QVERIFY(name.endsWith(QStringLiteral("Esempio 1.k7y")));
        QCOMPARE(PriceListFile[0], GetDefaultPriceListPath());
    }

    void savingANewArticleAppendsOneRecordEach() {
        TempProgramFolder folder;
        const QString base = folder.path(QStringLiteral("L"));
        PriceListFile[0] = base;
        // The first article also brings the files into being. Sizes are measured after it, so that
        // the growth seen next belongs to the second article alone.
        AddArticle(0, 1, QStringLiteral("A"), QStringLiteral("breve"), QStringLiteral("intera"));
        const qint64 k7y = SizeOf(base + QStringLiteral(".k7y"));
        const qint64 e7p = SizeOf(base + QStringLiteral(".e7p"));
        const qint64 d7s = SizeOf(base + QStringLiteral(".d7s"));
        PriceListChanged = false;
        const int node = AddArticle(0, 2, QStringLiteral("B"), QStringLiteral("uno"), QStringLiteral("due"));
        QCOMPARE(node, 1);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
        QVERIFY(PriceListChanged);
        QCOMPARE(SizeOf(base + QStringLiteral(".k7y")), k7y + 253);
        QCOMPARE(SizeOf(base + QStringLiteral(".e7p")), e7p + 122);
        // One 60-byte record for the short text and one for the full text, as each fits on a
        // single line.
        QCOMPARE(SizeOf(base + QStringLiteral(".d7s")), d7s + 2 * 60);
        // Nodes count from 0 but records from 1, since record 0 is the header: node 1 is in record
        // 2.
        QCOMPARE(ArticleList[0][1].ArticleNo, 2);
        QCOMPARE(ArticleList[0][1].IndexNo, 2);
        QCOMPARE(ArticleList[0][1].IndexText, QStringLiteral("UNO "));

        // Storing it again overwrites in place and reuses its description records.
        CurrentArticle[0] = 1;
        // Loading first brings the article's description record numbers into ArticleData; saving
        // needs them to reuse those records instead of appending.
        QVERIFY(LoadCurrentArticle(0));
        ArticleData.Prices[0] = 99;
        ArticleData.ShortText.clear();
        AppendDescriptionText(ArticleData.ShortText, QStringLiteral("nuova"));
        QVERIFY(OpenPriceListFiles(0));
        // SaveArticle takes the node by reference. An existing node is overwritten and its number
        // must come back unchanged.
        int n = 1;
        QVERIFY(SaveArticle(n, 0));
        ClosePriceListFiles();
        QCOMPARE(n, 1);
        QCOMPARE(SizeOf(base + QStringLiteral(".k7y")), k7y + 253);
        QCOMPARE(SizeOf(base + QStringLiteral(".d7s")), d7s + 2 * 60);
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0][1].Prices[0], 99.0);
        QCOMPARE(ArticleList[0][1].IndexText, QStringLiteral("NUOVA "));
    }

    void deletedEntriesAreSkipped() {
        TempProgramFolder folder;
        const QString base = folder.path(QStringLiteral("Del"));
        PriceListFile[0] = base;
        AddArticle(0, 1, QStringLiteral("A"), QStringLiteral("a"));
        AddArticle(0, 2, QStringLiteral("B"), QStringLiteral("b"));
        AddArticle(0, 3, QStringLiteral("C"), QStringLiteral("c"));
        const qint64 e7p = SizeOf(base + QStringLiteral(".e7p"));
        const qint64 d7s = SizeOf(base + QStringLiteral(".d7s"));
        DeleteArticle(0, 1);
        QCOMPARE(SizeOf(base + QStringLiteral(".e7p")), e7p);
        QCOMPARE(SizeOf(base + QStringLiteral(".d7s")), d7s);
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
        QCOMPARE(ArticleList[0][0].IndexNo, 1);
        // The blank entry keeps its place in the file, so positions and record numbers drift
        // apart: C is now at position 1 but still in index record 3.
        QCOMPARE(ArticleList[0][1].IndexNo, 3);
        QCOMPARE(ArticleList[0][1].Code, 3);
        QVERIFY(!FindArticle(QString(), 2, LookupNumeric, 0));
        // The search ignores case and, on success, makes the article found the current one.
        QVERIFY(FindArticle(QStringLiteral("c"), 0, LookupAlphanumeric, 0));
        QCOMPARE(CurrentArticle[0], 1);
    }

    // The next code is the highest in use plus one, up to 999999998; once that is taken the answer
    // is 0, meaning none is left. 999999999 marks an article without a code and is not counted, so
    // {5, 999999999} gives 6.
    void nextArticleCode_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("next");
        QTest::newRow("two codes") << QList<int>{5, 3} << 6;
        QTest::newRow("highest possible") << QList<int>{999999997} << 999999998;
        QTest::newRow("limit reached") << QList<int>{4, 999999998} << 0;
        QTest::newRow("article without code ignored") << QList<int>{5, 999999999} << 6;
        QTest::newRow("only articles without code") << QList<int>{999999999} << 1;
    }
    void nextArticleCode() {
        QFETCH(QList<int>, codes);
        QFETCH(int, next);
        // The entries are put straight into the list, since the next code is worked out from
        // memory and needs no files.
        for (int c : codes) {
            ArticleNode node;
            node.Code = c;
            node.ArticleNo = int(ArticleList[0].size()) + 1;
            ArticleList[0].push_back(node);
        }
        QCOMPARE(NextArticleCode(0), next);
    }

    void referenceArticleIsCopiedIntoTheLocalList() {
        TempProgramFolder folder;
        PriceListFile[1] = folder.path(QStringLiteral("Rif"));
        PriceListFile[0] = folder.path(QStringLiteral("Locale"));
        AddArticle(1, 10, QStringLiteral("R.10"), QStringLiteral("riferimento"));
        MakeArticle(11, QStringLiteral("R.11"), QStringLiteral("muratura in mattoni pieni"),
                    QStringLiteral("Muratura in mattoni pieni e malta bastarda, compreso ogni onere"), 42.5);
        // These fields must be set between MakeArticle and SaveNewArticle, because the save stores
        // whatever ArticleData holds at that moment.
        ArticleData.CategoryCode = 1002003;
        ArticleData.LabourPercent = 30;
        QCOMPARE(SaveNewArticle(1), 1);
        AddArticle(0, 500, QStringLiteral("L.500"), QStringLiteral("locale"),
                   QStringLiteral("locale intera"));
        ReloadPriceList(1);
        ReloadPriceList(0);
        const QString d7s = folder.path(QStringLiteral("Locale.d7s"));
        const qint64 localDescriptions = SizeOf(d7s);

        // The argument is a node of the reference list: 1 is R.11.
        AddArticleToLocalList(1);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
        QCOMPARE(CurrentArticle[0], 1);
        const ArticleNode& copy = ArticleList[0][1];
        QCOMPARE(copy.Code, 11);
        QCOMPARE(copy.AlphaCode, QStringLiteral("R.11"));
        QCOMPARE(copy.ArticleNo, 2);  // new records of the local files
        QCOMPARE(copy.IndexNo, 2);
        QVERIFY(SizeOf(d7s) > localDescriptions);

        QVERIFY(LoadCurrentArticle(0));
        QCOMPARE(ArticleData.Prices[0], 42.5);
        QCOMPARE(ArticleData.CategoryCode, 1002003);
        QCOMPARE(ArticleData.LabourPercent, 30.0f);
        // Description records count from 0, so the old file size divided by 60 is the first record
        // appended: 180 bytes would give 3.
        QCOMPARE(ArticleData.ShortTextFirst, int(localDescriptions / 60));
        QCOMPARE(JoinDescriptionLines(ArticleData.FullText),
                 QStringLiteral("Muratura in mattoni pieni e malta bastarda, compreso ogni onere "));

        // A second time: already there.
        const qint64 sizeAfter = SizeOf(d7s);
        AddArticleToLocalList(1);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
        QCOMPARE(SizeOf(d7s), sizeAfter);
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
    }

    void unreadableReferenceArticleIsNotCopied() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("manca/Rif"));
        PriceListFile[0] = folder.path(QStringLiteral("Locale"));
        // The entry exists only in memory and its folder does not exist, so loading the article
        // must fail before any local file is created.
        ArticleNode ghost;
        ghost.Code = 7;
        ghost.ArticleNo = 1;
        ArticleList[1].push_back(ghost);
        AddArticleToLocalList(0);
        QVERIFY(ArticleList[0].empty());
        QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("Locale.k7y"))));
    }

    void localArticleIsUpdatedInPlace() {
        TempProgramFolder folder;
        PriceListFile[1] = folder.path(QStringLiteral("Rif"));
        PriceListFile[0] = folder.path(QStringLiteral("Locale"));
        AddArticle(1, 10, QStringLiteral("X"), QStringLiteral("vecchia"), QStringLiteral("vecchia intera"));
        ReloadPriceList(1);
        AddArticleToLocalList(0);
        const QString d7s = folder.path(QStringLiteral("Locale.d7s"));
        const qint64 size = SizeOf(d7s);

        // The reference article changes; the local copy follows without growing its files.
        CurrentArticle[1] = 0;
        QVERIFY(LoadCurrentArticle(1));
        ArticleData.Prices[0] = 7.25;
        ArticleData.ShortText.clear();
        AppendDescriptionText(ArticleData.ShortText, QStringLiteral("nuova"));
        QVERIFY(OpenPriceListFiles(1));
        int node = 0;
        QVERIFY(SaveArticle(node, 1));
        ClosePriceListFiles();

        // The lower-case "x" must still match "X". The new content goes into the description
        // records the local copy already has, so the file keeps its size.
        UpdateLocalArticle(QStringLiteral("x"), 10, LookupBoth);
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
        QCOMPARE(SizeOf(d7s), size);
        ReloadPriceList(0);
        QCOMPARE(ArticleList[0][0].Prices[0], 7.25);
        QCOMPARE(ArticleList[0][0].IndexText, QStringLiteral("NUOVA "));

        // Absent from the local list: appended.
        AddArticle(1, 20, QStringLiteral("Y"), QStringLiteral("altra"));
        ReloadPriceList(1);
        UpdateLocalArticle(QStringLiteral("Y"), 20, LookupBoth);
        QCOMPARE(ArticleList[0].size(), std::size_t(2));
        QCOMPARE(ArticleList[0][1].Code, 20);
    }

    void parametersOfTheListLoadedLast() {
        TempProgramFolder folder;
        const QString a = folder.path(QStringLiteral("A"));
        const QString b = folder.path(QStringLiteral("B"));
        WriteParameters(a, 10, QStringLiteral("euro"));
        WriteParameters(b, 13, QStringLiteral("lire"));
        // Parameters are not kept per slot: the latest load replaces them, even for a list already
        // loaded before.
        LoadPriceList(b, 1);
        LoadPriceList(a, 0);
        QCOMPARE(PriceColumnRounding[0], 10);
        QCOMPARE(ShortDescHeadChars, 80);
        LoadPriceList(b, 1);
        QCOMPARE(PriceColumnRounding[0], 13);
        QCOMPARE(PriceColumnCurrency[2], QStringLiteral("lire"));
    }

    void resetKeepsOrDropsTheContent() {
        MakeArticle(5, QStringLiteral("K"), QStringLiteral("breve"), QStringLiteral("intera"), 3);
        ArticleData.ShortTextFirst = 4;
        ArticleData.FullTextFirst = 5;
        ArticleData.Reserved[0] = 9;
        // With true only the links to description records are dropped, so the same content can be
        // stored as a new article; with false everything is blanked.
        ResetArticleData(true);
        QCOMPARE(ArticleData.ShortTextFirst, NoRecord);
        QCOMPARE(ArticleData.FullTextFirst, NoRecord);
        QCOMPARE(ArticleData.Code, 5);
        QCOMPARE(ArticleData.ShortText.size(), std::size_t(1));
        ResetArticleData(false);
        QCOMPARE(ArticleData.Code, NoRecord);
        QVERIFY(ArticleData.AlphaCode.isEmpty());
        QVERIFY(ArticleData.FullText.empty());
        QCOMPARE(ArticleData.Prices[0], 0.0);
        QCOMPARE(int(ArticleData.Reserved[0]), 0);
    }

    void summaryOfABuffer() {
        ArticleBuffer b;
        b.Code = 77;
        b.AlphaCode = QString(30, QLatin1Char('c'));
        b.Unit = QStringLiteral("metri cubi al giorno");
        b.CategoryCode = 12345678;
        b.Prices = {1, 2, 3};
        AppendDescriptionText(b.ShortText, QString(200, QLatin1Char('d')));
        ArticleSummary s;
        // The record number is not part of the buffer, so building the summary must leave the one
        // already set.
        s.ArticleNo = 42;
        BuildArticleSummary(s, b);
        QCOMPARE(s.ArticleNo, 42);
        QCOMPARE(s.AlphaCode.size(), 24);
        // Text is cut to the capacity of its field: 24 characters for the code, 15 for the unit,
        // 154 for the upper-case index text.
        QCOMPARE(s.Unit, QStringLiteral("metri cubi al g"));
        // The category code packs three levels in decimal: 12345678 is 12 millions, 345 thousands
        // and 678.
        QCOMPARE(int(s.WorkBody), 12);
        QCOMPARE(int(s.Category), 345);  // whole: the index keeps the high bytes too
        QCOMPARE(int(s.SubCategory), 678);
        // A negative code keeps the low bytes of its levels, as lists have always stored them.
        b.CategoryCode = -2003004;
        BuildArticleSummary(s, b);
        QCOMPARE(int(s.WorkBody), (-2) & 0xFF);
        QCOMPARE(int(s.Category), (-3) & 0xFF);
        QCOMPARE(int(s.SubCategory), (-4) & 0xFF);
        QCOMPARE(s.IndexText, QString(154, QLatin1Char('D')));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QUIB_TEST_GUILESS_MAIN(TestPriceList)
#include "tst_price_list.moc"
