/*
 * Checks that SortRowList orders rows by the chosen key type in both directions, keeps equal rows
 * in their order and moves contents between nodes that stay in place. Rows carry a tag that
 * travels with their contents, so a list of tags describes the resulting order. Hand-made lists
 * pin down the keys and the padded sort texts, and a random list is compared with a plain
 * neighbour-exchange sort run on the same keys. Sort texts may come from the local article list,
 * so a test adds its articles before it sorts.
 */
#include "estimating/row_sort.h"
#include "pricelists/price_list.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using namespace quib;
using namespace quib::test;

namespace {

// The tag is written to a plain field and to the packed comment text, so a test can tell that both
// kinds of contents moved together.
RowNode& Row(RowList& rows, std::int32_t code, const QString& alpha, int tag) {
    RowNode& row = AppendRowNode(rows);
    row.Code = code;
    row.AlphaCode = alpha;
    row.OrderNumber = tag;  // follows its row's contents
    SetRowComment(row, QString::number(tag));
    return row;
}

QList<int> Tags(const RowList& rows) {
    QList<int> tags;
    for (const RowNode& row : rows) tags << row.OrderNumber;
    return tags;
}

// Article numbers follow the position in the local list, counted from 1: the first article added
// to an empty list gets 1.
void AddLocalArticle(std::int32_t code, const QString& alpha) {
    ArticleNode article;
    article.Code = code;
    article.ArticleNo = std::int32_t(ArticleList[0].size()) + 1;
    article.AlphaCode = alpha;
    ArticleList[0].push_back(article);
}

// The exchange sort of neighbours, pass after pass from the tail, as a reference.
void ReferenceSort(int type, std::vector<RowNode>& rows, bool ascending) {
    // Texts compare by their Latin-1 bytes, without regard to language rules. "É" is byte 0xC9 and
    // therefore comes after the digits and the unaccented letters.
    auto less = [](const QString& a, const QString& b) { return a.toLatin1() < b.toLatin1(); };
    // Passes repeat until one makes no exchange. The comparisons are strict, so equal neighbours
    // stay as they are and the sort is stable in both directions. The list must hold at least one
    // row, because size() - 1 is unsigned.
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (std::size_t i = rows.size() - 1; i > 0; --i) {
            const RowNode& x = rows[i];
            const RowNode& p = rows[i - 1];
            bool swap;
            // Types above 2 compare the key alone. Type 2 puts the text first and uses the key for
            // ties, and types 0 and 1 do the reverse.
            if (type > 2)
                swap = ascending ? x.SortKey < p.SortKey : x.SortKey > p.SortKey;
            else if (type == 2)
                swap = ascending ? (less(x.SortText, p.SortText) ||
                                    (x.SortText == p.SortText && x.SortKey < p.SortKey))
                                 : (less(p.SortText, x.SortText) ||
                                    (x.SortText == p.SortText && x.SortKey > p.SortKey));
            else
                swap =
                    ascending
                        ? (x.SortKey < p.SortKey || (x.SortKey == p.SortKey && less(x.SortText, p.SortText)))
                        : (x.SortKey > p.SortKey || (x.SortKey == p.SortKey && less(p.SortText, x.SortText)));
            if (swap) {
                std::swap(rows[i], rows[i - 1]);
                exchanged = true;
            }
        }
    }
}

}  // namespace

class TestRowSort : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }

    // Zero padding puts "2..." before "10..."; a row without alphanumeric code takes its
    // article's code from the local list.
    void textKeyPadsNumbers() {
        // Row 2 has the code 77 and no text of its own, so it sorts as "3.B.01". Compared as plain
        // text, "10" would come before "2"; padded, the order is 2, 3, 10, and "A.01" follows
        // because letters come after digits.
        AddLocalArticle(77, QStringLiteral("3.B.01"));
        RowList rows;
        Row(rows, 1, QStringLiteral("10.A.01"), 1);
        Row(rows, 77, QString(), 2);
        Row(rows, 2, QStringLiteral("2.A.01"), 3);
        Row(rows, 5, QStringLiteral("A.01"), 4);
        Row(rows, 999, QString(), 5);  // no article: empty text, first
        SortRowList(2, rows, true);
        QCOMPARE(Tags(rows), (QList<int>{5, 3, 2, 1, 4}));
        QCOMPARE(rows.front().SortText, QString());
        QCOMPARE(std::next(rows.begin())->SortText, QStringLiteral("0000000000000000002.A.01"));
        QCOMPARE(std::next(rows.begin(), 2)->SortText, QStringLiteral("0000000000000000003.B.01"));
        QCOMPARE(CurrentArticle[0], NoArticle);  // the look-up does not move the current article
    }

    void keysOfEachType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<int>>("order");
        // Rows 1..4: see keysOfEachType.
        QTest::newRow("0 code, ties by text") << 0 << true << QList<int>{2, 4, 3, 1};
        QTest::newRow("0 descending") << 0 << false << QList<int>{1, 3, 4, 2};
        QTest::newRow("3 measure date, no date first") << 3 << true << QList<int>{2, 4, 3, 1};
        QTest::newRow("4 register date") << 4 << true << QList<int>{1, 2, 3, 4};
        QTest::newRow("5 work body") << 5 << true << QList<int>{3, 1, 2, 4};
        QTest::newRow("6 category") << 6 << true << QList<int>{4, 3, 1, 2};
        QTest::newRow("7 sub-category, descending") << 7 << false << QList<int>{1, 2, 4, 3};
        QTest::newRow("8 measured before lump sum") << 8 << true << QList<int>{2, 4, 1, 3};
        QTest::newRow("8 descending keeps equal rows in order") << 8 << false << QList<int>{1, 3, 2, 4};
    }
    void keysOfEachType() {
        QFETCH(int, type);
        QFETCH(bool, ascending);
        QFETCH(QList<int>, order);
        RowList rows;
        RowNode& a = Row(rows, 30, QStringLiteral("C"), 1);
        a.MeasureDate = {1, 2, 2024};
        // The code packs three numbers by thousands: 2003004 is work body 2, category 3 and
        // sub-category 4. Types 5, 6 and 7 sort by one of these parts each.
        a.CategoryCode = 2003004;
        a.LumpSum = 1;
        RowNode& b = Row(rows, 10, QStringLiteral("B"), 2);
        b.RegisterDate = {5, 1, 2024};
        b.CategoryCode = 2004003;
        RowNode& c = Row(rows, 20, QStringLiteral("A"), 3);
        c.MeasureDate = {31, 1, 2024};
        c.RegisterDate = {6, 1, 2024};
        c.CategoryCode = 1002002;
        c.LumpSum = 1;
        RowNode& d = Row(rows, 10, QStringLiteral("D"), 4);
        d.RegisterDate = {1, 1, 2025};
        d.CategoryCode = 3001003;
        SortRowList(type, rows, ascending);
        QCOMPARE(Tags(rows), order);
    }

    // The nodes stay in place; only their contents move.
    void nodesStayWhereTheyAre() {
        RowList rows;
        Row(rows, 3, QString(), 1).PrintGroup = 7;
        Row(rows, 1, QString(), 2).PrintMark = 1;
        // Addresses are taken before sorting, so the checks show that pointers to nodes stay valid
        // but then see another row's contents: the head node goes from tag 1 to tag 2.
        const RowNode* head = &rows.front();
        const RowNode* tail = &rows.back();
        SortRowList(0, rows, true);
        QCOMPARE(&rows.front(), head);
        QCOMPARE(&rows.back(), tail);
        QCOMPARE(head->OrderNumber, 2);
        QCOMPARE(head->PrintMark, std::uint8_t(1));
        QCOMPARE(GetRowComment(*head), QStringLiteral("2"));
        QCOMPARE(tail->PrintGroup, 7);
        // An empty list has no front or back node and must pass through the sort without being
        // touched.
        RowList empty;
        SortRowList(0, empty, true);
        QVERIFY(empty.empty());
    }

    // Every key type in both directions gives the order of the exchange sort, ties and all.
    void sameOrderAsTheExchangeSort_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ascending");
        // The loop runs up to RowSortKeyTypeCount, so a key type added below that count is covered
        // in both directions without a new line here.
        for (int type = 0; type < RowSortKeyTypeCount; ++type)
            for (bool ascending : {true, false})
                QTest::addRow("type %d %s", type, ascending ? "asc" : "desc") << type << ascending;
    }
    void sameOrderAsTheExchangeSort() {
        QFETCH(int, type);
        QFETCH(bool, ascending);
        // The fixed seed makes a failure repeatable and gives both directions of a type the same
        // rows.
        QRandomGenerator random(1234 + type);
        for (int k = 1; k <= 20; ++k)
            AddLocalArticle(k, QString::number(random.bounded(30)) + QStringLiteral(".X"));
        RowList rows;
        for (int i = 0; i < 300; ++i) {
            // Articles exist for codes 1 to 20 while rows draw from 0 to 24, so some rows without
            // text find no article. With 300 rows over such small ranges, ties are certain and
            // test the stability.
            const std::int32_t code = random.bounded(25);
            const int alphaKind = random.bounded(3);
            const QString alpha = alphaKind == 0 ? QString()
                                  : alphaKind == 1
                                      ? QString::number(random.bounded(40)) + QStringLiteral(".A")
                                      : QStringLiteral("É") + QChar(u'a' + random.bounded(3));
            RowNode& row = Row(rows, code, alpha, i);
            row.MeasureDate =
                random.bounded(3) == 0 ? RowDate{} : RowDate{std::uint16_t(1 + random.bounded(3)), 2, 2024};
            row.RegisterDate = {std::uint16_t(random.bounded(2)), 3, 2024};
            row.CategoryCode = PackedForTest(random.bounded(3), random.bounded(3), random.bounded(3));
            row.LumpSum = std::uint8_t(random.bounded(2));
        }
        RowList copy = rows;
        // Texts and keys are prepared on a copy because the reference sort only reads them. The
        // original goes to SortRowList unprepared, which has to build its own.
        BuildRowSortTexts(copy);
        ComputeRowSortKeys(type, copy);
        std::vector<RowNode> expected(copy.begin(), copy.end());
        ReferenceSort(type, expected, ascending);
        SortRowList(type, rows, ascending);
        QList<int> want;
        for (const RowNode& row : expected) want << row.OrderNumber;
        QCOMPARE(Tags(rows), want);
    }

private:
    // Gives each part three decimal digits, which holds as long as the second and third stay below
    // 1000.
    static std::int32_t PackedForTest(int a, int b, int c) { return a * 1000000 + b * 1000 + c; }
};

QUIB_TEST_GUILESS_MAIN(TestRowSort)
#include "tst_row_sort.moc"
