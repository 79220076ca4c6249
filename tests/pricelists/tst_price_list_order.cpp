/*
 * Checks how the articles of price list slot 1 are sorted, renumbered and written back to disk. A
 * test fills ArticleList[1], by adding articles or from copied golden files, then calls
 * SortArticles or RenumberArticles and looks at the list, the files or the recorded messages.
 * SortArticles rearranges the list in memory, and StoreArticleOrder has to follow to bring the
 * index into line. RenumberArticles asks for confirmation, so the answer is queued before the
 * call. The list and its file name are globals, which is why they are reset around each test.
 */
#include "core/dialogs.h"
#include "core/documents.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_order.h"
#include "pricelists/record_files.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// The numeric or alphanumeric codes of slot 1 in list order.
QList<int> OrderCodes() {
    QList<int> out;
    for (const ArticleNode& node : std::as_const(ArticleList[1])) out << node.Code;
    return out;
}
QStringList OrderAlphaCodes() {
    QStringList out;
    for (const ArticleNode& node : std::as_const(ArticleList[1])) out << node.AlphaCode.toString();
    return out;
}
// Record numbers tell apart articles whose codes are equal, which the two functions above cannot
// do.
QList<int> OrderArticleNos() {
    QList<int> out;
    for (const ArticleNode& node : std::as_const(ArticleList[1])) out << node.ArticleNo;
    return out;
}

}  // namespace

// Qt Test runs the private slots; a _data function feeds the test of the same name one row at a
// time. The two helpers stand outside the slots so that they are not run as tests.
class TestPriceListOrder : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

    // A list from the golden files of three articles out of order.
    QString loadGoldenOrder() {
        const QString base = folder_->path(QStringLiteral("Ordine"));
        for (const char* ext : {"d7s", "e7p", "k7y"})
            if (!QFile::copy(FixturePath(QStringLiteral("golden_order.") + QLatin1String(ext)),
                             base + QLatin1Char('.') + QLatin1String(ext)))
                return QString();
        // A copy takes over the permissions of its fixture, which may be read-only, and the tests
        // write to these files.
        for (const char* ext : {"d7s", "e7p", "k7y"})
            QFile(base + QLatin1Char('.') + QLatin1String(ext))
                .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        LoadPriceList(base, 1);
        return base;
    }

    // Record numbers follow the order of the pairs from 1: of five pairs the second is record 2
    // and the last record 5. The list is not sorted by code, so 50, 40, 30 stays in that order.
    void buildList(const QList<QPair<int, QString>>& articles) {
        LoadPriceList(folder_->path(QStringLiteral("Listino")), 1);
        for (const auto& a : articles) AddArticle(1, a.first, a.second, QStringLiteral("Articolo ") + a.second);
        ReloadPriceList(1);
    }

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        ResetPriceListState();
    }
    // Runs even when a failed check has made the test return early. The globals are reset while
    // the folder still exists.
    void cleanup() {
        ResetPriceListState();
        dialogs_.reset();
        folder_.reset();
    }

    void sortsByKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("expected");
        // Codes: 3 "9", 1 "10", 2 "A1", 3 "b", 1 "10" (the second "10" and the second 3 come later).
        QTest::newRow("numeric, equal codes keep their order")
            << int(ArticleSortKey::NumericCode) << QStringList{"10", "10", "A1", "9", "b"};
        // Compared character by character: "10" comes before "9" because '1' is less than '9', and
        // 'A' comes before 'b'.
        QTest::newRow("alphanumeric as stored") << int(ArticleSortKey::AlphaCode)
                                                << QStringList{"10", "10", "9", "A1", "b"};
        // Here "9" moves before "10", as if it were " 9". The single letter "b" still comes last,
        // so a short code does not go first merely for its length.
        QTest::newRow("alphanumeric aligned to the right")
            << int(ArticleSortKey::AlphaCodeRightAligned) << QStringList{"9", "10", "10", "A1", "b"};
    }
    // By numeric code the list 3, 1, 2, 3, 1 becomes 1, 1, 2, 3, 3, so the alphanumeric codes read
    // 10, 10, A1, 9, b. The "9" stays before the "b" because both have code 3 and "9" was added
    // first.
    void sortsByKey() {
        QFETCH(int, key);
        QFETCH(QStringList, expected);
        buildList({{3, "9"}, {1, "10"}, {2, "A1"}, {3, "b"}, {1, "10"}});
        const QList<int> articleNos = OrderArticleNos();
        SortArticles(1, ArticleSortKey(key));
        QCOMPARE(OrderAlphaCodes(), expected);
        QVERIFY(StoreArticleOrder(1));
        // Storing must leave the order in memory as the sort made it.
        QCOMPARE(OrderAlphaCodes(), expected);
        QVERIFY(PriceListChanged);
        // Equal keys: the first "10" (record 2) stays before the second (record 5).
        const QList<int> now = OrderArticleNos();
        QVERIFY(now.indexOf(2) < now.indexOf(5));
        QCOMPARE(OrderArticleNos().size(), articleNos.size());
    }

    // Only the summaries move: the index gets the golden bytes, and the article file is untouched.
    void sortByDescriptionWritesTheGoldenIndex() {
        const QString base = loadGoldenOrder();
        QVERIFY(!base.isEmpty());
        QCOMPARE(ArticleList[1].size(), std::size_t(3));
        SortArticles(1, ArticleSortKey::Description);
        QVERIFY(StoreArticleOrder(1));
        QCOMPARE(ReadFileBytes(base + ".k7y"), ReadFileBytes(FixturePath("golden_order_by_text.k7y")));
        QCOMPARE(ReadFileBytes(base + ".e7p"), ReadFileBytes(FixturePath("golden_order.e7p")));
    }

    // Descriptions alike in their first 16 bytes and more, and one the start of another.
    void sortsLongDescriptions() {
        LoadPriceList(folder_->path(QStringLiteral("Testi")), 1);
        AddArticle(1, 1, "A", "Calcestruzzo armato classe C25");
        AddArticle(1, 2, "B", "Calcestruzzo armato classe C20");
        AddArticle(1, 3, "C", "Calcestruzzo armato");
        AddArticle(1, 4, "D", "Calcestruzzo armato classe C20");
        AddArticle(1, 5, "E", "Acciaio");
        ReloadPriceList(1);
        SortArticles(1, ArticleSortKey::Description);
        // A description that is the start of another comes first, so C precedes B. The texts of A
        // and B differ only in their 30th character; B and D are equal and keep the order in which
        // they were added.
        QCOMPARE(OrderAlphaCodes(), (QStringList{"E", "C", "B", "D", "A"}));
    }

    void indexInOrderKeepsItsBytes() {
        // The codes are already in order, and the two equal ones would show up in the bytes if the
        // sort exchanged them.
        buildList({{1, "A"}, {2, "B"}, {2, "C"}, {7, "D"}});
        const QString index = PriceListFileName("k7y", 1);
        const QByteArray before = ReadFileBytes(index);
        int calls = 0;
        // The progress function gets the number of articles as its second argument, and is called
        // even though nothing has to move.
        SortArticles(1, ArticleSortKey::NumericCode, [&](int, int total) {
            ++calls;
            QCOMPARE(total, 4);
        });
        QVERIFY(calls > 0);
        QVERIFY(StoreArticleOrder(1));
        QCOMPARE(ReadFileBytes(index), before);
    }

    void renumbersToTheGoldenFiles() {
        const QString base = loadGoldenOrder();
        QVERIFY(!base.isEmpty());
        dialogs_->answers.enqueue(AnswerYes);
        RenumberOptions options;
        options.numeric = options.alpha = true;
        // With three articles these options ask for the codes 100, 110 and 120.
        options.start = 100;
        options.increment = 10;
        QVERIFY(RenumberArticles(1, options));
        QVERIFY(StoreArticleOrder(1));
        QVERIFY(dialogs_->messages().first().contains("Confermi numerazione?"));
        // Enter, or a key typed for something else, does not rewrite every code.
        QCOMPARE(dialogs_->shown.first().request.defaultAnswer, int(AnswerNo));
        QCOMPARE(ReadFileBytes(base + ".e7p"), ReadFileBytes(FixturePath("golden_order_renumbered.e7p")));
        QCOMPARE(ReadFileBytes(base + ".k7y"), ReadFileBytes(FixturePath("golden_order_renumbered.k7y")));
        QCOMPARE(CurrentArticle[1], 0);
    }

    // Ten articles from 999990 fit exactly under 999999 (the zero record is not an article);
    // from 999995 the start is lowered to fit. The closing message counts them and names the
    // first and last code.
    void fitsUnderTheHighestCode_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("first");
        // The last code is start + 9 * 1: from 999990 this gives 999999, still allowed. From
        // 999995 it would be 1000004, five too many, so the start goes down by five.
        QTest::newRow("fits exactly") << qint64(999990) << 999990;
        QTest::newRow("lowered") << qint64(999995) << 999990;
    }
    void fitsUnderTheHighestCode() {
        QFETCH(qint64, start);
        QFETCH(int, first);
        QList<QPair<int, QString>> articles;
        for (int i = 1; i <= 10; ++i) articles << qMakePair(i, QString::number(i));
        buildList(articles);
        dialogs_->answers.enqueue(AnswerYes);
        RenumberOptions options;
        // The other options keep their defaults: numeric codes on, alphanumeric codes off,
        // increment 1.
        options.start = start;
        QVERIFY(RenumberArticles(1, options));
        QList<int> expected;
        for (int i = 0; i < 10; ++i) expected << first + i;
        QCOMPARE(OrderCodes(), expected);
        QCOMPARE(OrderAlphaCodes().first(), "1");  // "numerico" alone
        QCOMPARE(dialogs_->messages().last(),
                 QStringLiteral("Nuova numerazione terminata: 10 articoli, dal codice 999990 al codice 999999"));
        // The article records hold the same codes.
        QVERIFY(OpenArticleFile(1));
        // StoreArticleOrder has not been called, so the new codes must have reached the records
        // during the renumbering itself. ArticleData keeps the record after the file is closed.
        QVERIFY(ReadArticleRecord(ArticleList[1].back().ArticleNo));
        CloseArticleFile();
        QCOMPARE(ArticleData.Code, 999999);
    }

    // The refusal counts the articles renumbered: 3 articles with increment 500000 pass 999999.
    void refusalCountsTheArticles() {
        buildList({{5, "C"}, {6, "D"}, {7, "E"}});
        dialogs_->answers.enqueue(AnswerYes);
        RenumberOptions options;
        // Lowering the start cannot help: the third code lies 1000000 above the first, and 999999
        // - 1000000 is below 1.
        options.increment = 500000;
        QVERIFY(!RenumberArticles(1, options));
        QCOMPARE(dialogs_->messages().last(),
                 ErrorText("Numerazione impossibile: 3 articoli con incremento 500000 superano il codice 999999"));
    }

    // The question names the open bill and book that take their articles from the list.
    void questionNamesTheDocuments() {
        buildList({{5, "C"}});
        // Slots 0 and 1 now name the same list, and with both document paths set the question
        // lists the bill and the book in brackets.
        PriceListFile[0] = PriceListFile[1];
        BillFile = QStringLiteral("/lavori/Scuola");
        BookFile = QStringLiteral("/lavori/Scuola");
        dialogs_->answers.enqueue(AnswerNo);
        QVERIFY(!RenumberArticles(1, RenumberOptions()));
        QVERIFY2(dialogs_->messages().first().contains(
                     "(computo [/lavori/Scuola], libretto [/lavori/Scuola]). Confermi numerazione?"),
                 qPrintable(dialogs_->messages().first()));
        ResetDocumentPaths();
    }

    void alphanumericOnly() {
        buildList({{50, "X.1"}, {40, "X.2"}, {30, "X.3"}});
        dialogs_->answers.enqueue(AnswerYes);
        RenumberOptions options;
        // The numeric codes stay as they are, while the alphanumeric ones are numbered from 1 in
        // list order, not in the order of the numeric codes.
        options.numeric = false;
        options.alpha = true;
        QVERIFY(RenumberArticles(1, options));
        QVERIFY(StoreArticleOrder(1));
        QCOMPARE(OrderCodes(), (QList<int>{50, 40, 30}));
        QCOMPARE(OrderAlphaCodes(), (QStringList{"1", "2", "3"}));
    }

    void refusedRuns_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("increment");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("not confirmed") << qint64(1) << qint64(1) << int(AnswerNo) << QString();
        // An increment of 0 would give the three articles the same code.
        QTest::newRow("increment 0") << qint64(1) << qint64(0) << int(AnswerYes) << "L'incremento deve essere almeno 1";
        QTest::newRow("start 0") << qint64(0) << qint64(1) << int(AnswerYes) << "Il valore iniziale deve essere almeno 1";
        // Three articles from 1 with increment 500000 leave no code under 999999.
        QTest::newRow("overfull") << qint64(1) << qint64(500000) << int(AnswerYes) << "Numerazione impossibile";
    }
    void refusedRuns() {
        QFETCH(qint64, start);
        QFETCH(qint64, increment);
        QFETCH(int, answer);
        QFETCH(QString, message);
        buildList({{5, "C"}, {6, "D"}, {7, "E"}});
        const QByteArray e7p = ReadFileBytes(PriceListFileName("e7p", 1));
        dialogs_->answers.enqueue(answer);
        RenumberOptions options;
        // Both kinds of code are selected, so a run that went ahead in spite of the refusal would
        // show in either list.
        options.alpha = true;
        options.start = start;
        options.increment = increment;
        QVERIFY(!RenumberArticles(1, options));
        // Storing after a refused run still succeeds, and must leave the codes and the bytes of
        // the article file as they were.
        QVERIFY(StoreArticleOrder(1));
        QCOMPARE(OrderCodes(), (QList<int>{5, 6, 7}));
        QCOMPARE(OrderAlphaCodes(), (QStringList{"C", "D", "E"}));
        QCOMPARE(ReadFileBytes(PriceListFileName("e7p", 1)), e7p);
        if (!message.isEmpty()) QVERIFY2(dialogs_->messages().last().contains(message), qPrintable(dialogs_->messages().last()));
    }

    void startFromArticles_data() {
        QTest::addColumn<qint64>("articles");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("increment");
        QTest::addColumn<qint64>("used");
        QTest::newRow("room enough") << qint64(11) << qint64(1) << qint64(1) << qint64(1);
        // The highest usable start is 999999 - (articles - 1) * increment, here 999999 - 10 =
        // 999989.
        QTest::newRow("exactly full") << qint64(11) << qint64(999989) << qint64(1) << qint64(999989);
        QTest::newRow("lowered") << qint64(11) << qint64(999990) << qint64(1) << qint64(999989);
        // 500000 + 3 * 200000 would be 1100000, so the start drops to 999999 - 600000 = 399999.
        QTest::newRow("large increment") << qint64(4) << qint64(500000) << qint64(200000) << qint64(399999);
    }
    void startFromArticles() {
        QFETCH(qint64, articles);
        QFETCH(qint64, start);
        QFETCH(qint64, increment);
        QFETCH(qint64, used);
        RenumberOptions options;
        options.start = start;
        options.increment = increment;
        QCOMPARE(RenumberStart(articles, options), used);
        // A start that merely has to be lowered gives no refusal.
        QVERIFY(RenumberRefusal(articles, options).isEmpty());
    }
};

QUIB_TEST_GUILESS_MAIN(TestPriceListOrder)
#include "tst_price_list_order.moc"
