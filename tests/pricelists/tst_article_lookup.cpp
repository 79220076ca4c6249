/*
 * Exercises article look-ups, selection helpers and code checks on a small in-memory price list in
 * slot 1. FindArticle reports success through its return value and leaves the position it found in
 * CurrentArticle, so the look-up tests check both. Much of the code covers a list that changes
 * between look-ups: nodes are edited, swapped, removed, appended or written through a kept
 * reference, and the next look-up must answer for the list as it stands. The tests share global
 * state (ArticleList, CurrentArticle, Settings, the price columns), so it is rebuilt before each
 * one.
 */
#include "core/documents.h"
#include "core/settings.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <utility>
#include <vector>

using namespace quib;
using namespace quib::test;

namespace {

// Appends a node whose IndexNo is its one-based position: the first node in a slot gets 1.
// ArticleNo defaults to that same number, and a negative argument also selects the default, so a
// deleted entry is made by changing the node afterwards.
void AddNode(PriceListSlot slot, std::int32_t code, const QString& alpha, std::int32_t articleNo = -1) {
    ArticleNode node;
    node.Code = code;
    node.AlphaCode = alpha;
    node.ArticleNo = articleNo < 0 ? std::int32_t(ArticleList[slot].size()) + 1 : articleNo;
    node.IndexNo = std::int32_t(ArticleList[slot].size()) + 1;
    ArticleList[slot].push_back(node);
}

}  // namespace

// Qt Test runs each private slot as a test, takes the rows for a test from the slot with the same
// name plus "_data", and calls init and cleanup around every row.
class TestArticleLookup : public QObject {
    Q_OBJECT
private slots:
    // Expected positions throughout the class refer to these six nodes, numbered in the trailing
    // comments. Nodes 0 and 2 share an alphanumeric code and nodes 0 and 3 share a numeric one, so
    // a test can tell a first match from a later one. Inserting a node in the middle would shift
    // the expected results.
    void init() {
        ResetProgramState();
        ResetPriceListState();
        ResetPriceListParameters();
        AddNode(1, 100, QStringLiteral("A.1"));        // 0
        AddNode(1, 200, QStringLiteral(" b.2 "));      // 1
        AddNode(1, 300, QStringLiteral("A.1"));        // 2
        AddNode(1, 100, QStringLiteral("C.3"));        // 3
        // 999999999 stands for "no numeric code" in these look-ups: the rows below expect it never
        // to match by number, although this node holds it.
        AddNode(1, 999999999, QStringLiteral("D.4"));  // 4
        AddNode(1, 500, QStringLiteral("città"));      // 5
        CurrentArticle[1] = NoArticle;
    }
    void cleanup() { ResetPriceListState(); }

    // The rows show the modes at work: 1 looks by number, 2 by alphanumeric code, 4 by both, and 3
    // leaves the choice to the setting passed as priority (0 number, 1 alphanumeric, 2 both). A
    // row that does not use mode 3 passes priority 2.
    void find_data() {
        QTest::addColumn<QString>("alpha");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("found");  // node, or -1
        QTest::newRow("nothing given") << "  " << 0 << 1 << 2 << -1;
        QTest::newRow("no code given") << "" << 999999999 << 4 << 2 << -1;
        QTest::newRow("numeric: first in list order") << "" << 100 << 1 << 2 << 0;
        QTest::newRow("numeric absent") << "A.1" << 101 << 1 << 2 << -1;
        QTest::newRow("alphanumeric: case and blanks") << " B.2" << 0 << 2 << 2 << 1;
        QTest::newRow("alphanumeric accents") << QStringLiteral("CITTÀ") << 0 << 2 << 2 << 5;
        // Both codes must match on the same node: node 0 also has A.1 but carries 100, so the
        // answer is node 2.
        QTest::newRow("both") << "a.1" << 300 << 4 << 2 << 2;
        QTest::newRow("both, one differs") << "C.3" << 200 << 4 << 2 << -1;
        // In mode 4 a blank alphanumeric code, or a numeric code of 0 or 999999999, drops out and
        // the other code decides alone.
        QTest::newRow("both without alpha: numeric") << " " << 100 << 4 << 2 << 0;
        QTest::newRow("both without code: alpha") << "c.3" << 999999999 << 4 << 2 << 3;
        QTest::newRow("both with code 0: alpha") << "c.3" << 0 << 4 << 2 << 3;
        QTest::newRow("setting 0: numeric") << "C.3" << 300 << 3 << 0 << 2;
        QTest::newRow("setting 1: alphanumeric") << " c.3 " << 300 << 3 << 1 << 3;
        QTest::newRow("setting 2: both") << "A.1" << 300 << 3 << 2 << 2;
        QTest::newRow("alpha of an article without code") << "d.4" << 0 << 2 << 2 << 4;
    }
    void find() {
        QFETCH(QString, alpha);
        QFETCH(int, code);
        QFETCH(int, mode);
        QFETCH(int, priority);
        QFETCH(int, found);
        Settings.ArticleCodePriority = priority;
        // A starting position other than NoArticle shows that a failed look-up leaves
        // CurrentArticle as it was.
        CurrentArticle[1] = 4;
        QCOMPARE(FindArticle(alpha, code, mode, 1), found >= 0);
        QCOMPARE(CurrentArticle[1], found >= 0 ? found : 4);
    }

    void deletedEntriesAreSkipped() {
        // The look-up goes on past a deleted entry to the next match.
        QVERIFY(FindArticle(QString(), 100, LookupNumeric, 1));
        ArticleList[1][0].ArticleNo = NoRecord;
        QVERIFY(FindArticle(QString(), 100, LookupNumeric, 1));
        QCOMPARE(CurrentArticle[1], 3);
        QVERIFY(FindArticle(QStringLiteral("a.1"), 0, LookupAlphanumeric, 1));
        QCOMPARE(CurrentArticle[1], 2);
        // An ArticleNo of 0 counts as deleted just like NoRecord. Node 3 was the only one with
        // C.3, so the look-up fails and the position stays at 2 from the previous hit.
        ArticleList[1][3].ArticleNo = 0;
        QVERIFY(!FindArticle(QStringLiteral("C.3"), 100, LookupBoth, 1));
        QCOMPARE(CurrentArticle[1], 2);
    }

    // The first look-up comes before the additions, so nodes 6 and 7 are appended to a list that
    // has already been searched.
    void appendedNodesAreFound() {
        QVERIFY(FindArticle(QString(), 100, LookupNumeric, 1));
        QCOMPARE(CurrentArticle[1], 0);
        AddNode(1, 700, QStringLiteral("N.7"));
        AddNode(1, 100, QStringLiteral("N.8"));
        QVERIFY(FindArticle(QStringLiteral("N.7"), 0, LookupAlphanumeric, 1));
        QCOMPARE(CurrentArticle[1], 6);
        QVERIFY(FindArticle(QStringLiteral("n.8"), 100, LookupBoth, 1));
        QCOMPARE(CurrentArticle[1], 7);
        QVERIFY(FindArticle(QString(), 100, LookupNumeric, 1));  // a first match stays first
        QCOMPARE(CurrentArticle[1], 0);
    }

    // Nodes changed in place after the tables were built, with nobody telling the tables:
    // every look-up still gives the first match in list order of the list as it now is.
    void changesInPlaceAreFollowed_data() {
        // The number selects a case of the switch in the test below; found is the position
        // expected after that change, or -1.
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("alpha");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("found");
        QTest::newRow("new code found") << 0 << "" << 150 << int(LookupNumeric) << 0;
        QTest::newRow("old code gone") << 0 << "" << 100 << int(LookupNumeric) << 3;
        QTest::newRow("code taken by an earlier node") << 1 << "" << 300 << int(LookupNumeric) << 1;
        QTest::newRow("new alphanumeric code") << 2 << "x.9" << 0 << int(LookupAlphanumeric) << 5;
        // X.9 is now on node 5, but that node's numeric code is still 500, so the pair does not
        // match.
        QTest::newRow("both codes") << 2 << "X.9" << 150 << int(LookupBoth) << -1;
        QTest::newRow("deleted in place") << 3 << "" << 100 << int(LookupNumeric) << 3;
        // Swapping nodes 0 and 2 puts the node with code 300 first. Both carry A.1, so the
        // alphanumeric look-up must answer 0 as well, not the position the former first node moved
        // to.
        QTest::newRow("sorted") << 4 << "A.1" << 0 << int(LookupAlphanumeric) << 0;
        QTest::newRow("sorted, numeric") << 4 << "" << 300 << int(LookupNumeric) << 0;
        QTest::newRow("every node touched") << 5 << "" << 150 << int(LookupNumeric) << 3;
        QTest::newRow("last node removed") << 6 << QStringLiteral("città") << 0 << int(LookupAlphanumeric) << -1;
        QTest::newRow("removed and replaced") << 7 << "" << 800 << int(LookupNumeric) << 5;
    }
    void changesInPlaceAreFollowed() {
        QFETCH(int, change);
        QFETCH(QString, alpha);
        QFETCH(int, code);
        QFETCH(int, mode);
        QFETCH(int, found);
        // Build the tables, then change the list behind them.
        QVERIFY(FindArticle(QStringLiteral("A.1"), 100, LookupBoth, 1));
        auto& list = ArticleList[1];
        switch (change) {
        case 0: list[0].Code = 150; break;
        case 1: list[1].Code = 300; break;
        case 2: list[5].AlphaCode = QStringLiteral("X.9"); break;
        case 3: list[0].ArticleNo = NoRecord; break;
        case 4: std::swap(list[2], list[0]); break;
        case 5:
            // Touching every node must not hide the one change that matters: node 3 now has 150
            // and must be found by it.
            for (ArticleNode& node : list) node.Selected = 1;  // a selection pass ...
            list[3].Code = 150;                                 // ... and one code changed
            break;
        case 6: list.pop_back(); break;
        // The list ends with six nodes as before, so its size alone cannot reveal that the last
        // one is different.
        case 7: {
            list.pop_back();
            ArticleNode node = list[0];
            node.Code = 800;
            list.push_back(node);
            break;
        }
        }
        // A row with found -1 relies on NoArticle being -1, since the position must stay untouched
        // when nothing matches.
        CurrentArticle[1] = NoArticle;
        QCOMPARE(FindArticle(alpha, code, mode, 1), found >= 0);
        QCOMPARE(CurrentArticle[1], found);
    }

    // A node reference kept across a look-up and changed after it, against the rule: a hit on
    // that node is still checked, by code and by the alphanumeric code the node now has.
    void changesThroughAKeptReferenceAreCaught() {
        // The nodes replaced whole, as a load gives them: none handed out yet.
        const auto& nodes = std::as_const(ArticleList[1]);
        ArticleList[1].assign(std::vector<ArticleNode>(nodes.begin(), nodes.end()));
        QVERIFY(!nodes.handedOut(0));
        ArticleNode& kept = ArticleList[1][0];
        QVERIFY(FindArticle(QStringLiteral("A.1"), 100, LookupBoth, 1));
        // Written after the look-up that hit node 0, without asking the list for the node again.
        // Code 100 must then pass over node 0 and land on node 3.
        kept.Code = 150;
        QVERIFY(FindArticle(QString(), 100, LookupNumeric, 1));
        QCOMPARE(CurrentArticle[1], 3);
        ArticleNode& again = ArticleList[1][3];
        QVERIFY(FindArticle(QStringLiteral("C.3"), 100, LookupBoth, 1));
        again.AlphaCode = QStringLiteral("Z.1");
        QVERIFY(FindArticle(QStringLiteral("z.1"), 100, LookupBoth, 1));
        QCOMPARE(CurrentArticle[1], 3);
        QVERIFY(!FindArticle(QStringLiteral("C.3"), 100, LookupBoth, 1));
    }

    // Searches, filters and the duplicate check change only the marks: the look-ups keep
    // trusting their tables instead of reading every node they land on.
    void searchesLeaveTheNodesTrusted() {
        // The list is inspected through a const view, so the check itself does not ask for a
        // writable node.
        const auto& nodes = std::as_const(ArticleList[1]);
        ArticleList[1].assign(std::vector<ArticleNode>(nodes.begin(), nodes.end()));
        ArticleSearch search;
        search.field = SearchField::AlphaCode;
        search.text = QStringLiteral("C");
        QVERIFY(SearchArticles(search, 1) > 0);
        FilterArticlesByCategory(SearchScope::WholeList, {}, 1);
        CheckDuplicateArticles(SearchScope::WholeList, DuplicateCode::Numeric, 1);
        MarkListedArticles(false, true, 1);
        for (std::size_t i = 0; i < nodes.size(); ++i) QVERIFY2(!nodes.handedOut(i), qPrintable(QString::number(i)));
        QVERIFY(FindArticle(QStringLiteral("C.3"), 100, LookupBoth, 1));
        QCOMPARE(CurrentArticle[1], 3);
    }

    // Many look-ups between single changes: each change is compared, not rebuilt for.
    void manyChangesBetweenLookups() {
        // These nodes take positions 6 to 2005 with codes 1000 to 2999, none of which the first
        // six nodes use.
        for (int i = 0; i < 2000; ++i) AddNode(1, 1000 + i, QStringLiteral("M.%1").arg(i));
        for (int i = 0; i < 2000; i += 7) {
            QVERIFY(FindArticle(QString(), 1000 + i, LookupNumeric, 1));
            const int node = CurrentArticle[1];
            // The negated code belongs to no other node, so the old code must vanish and the new
            // one must lead back to the same position.
            ArticleList[1][std::size_t(node)].Code = -(1000 + i);
            ArticleList[1][std::size_t(node)].Selected = 1;
            QVERIFY(!FindArticle(QString(), 1000 + i, LookupNumeric, 1));
            QVERIFY(FindArticle(QString(), -(1000 + i), LookupNumeric, 1));
            QCOMPARE(CurrentArticle[1], node);
        }
    }

    // The second argument of the walkers and counters is the position to start from, except in
    // NthSelectedArticle, which takes the ordinal first and the slot second. NextSelectedArticle
    // starts after the given node, so from 1 it answers 4.
    void selectionWalkers() {
        auto& list = ArticleList[1];
        QCOMPARE(NthSelectedArticle(3, 1), 0);  // none selected: the first node
        list[1].Selected = 1;
        list[4].Selected = 1;
        list[2].SavedSelected = 1;
        QCOMPARE(FirstSelectedArticle(1, 0), 1);
        QCOMPARE(FirstSelectedArticle(1, 2), 4);
        QCOMPARE(NextSelectedArticle(1, 1), 4);
        QCOMPARE(NextSelectedArticle(1, 4), NoArticle);
        QCOMPARE(CountSelectedArticles(1, 0), 2);
        QCOMPARE(CountSelectedArticles(1, 2), 1);
        QCOMPARE(CountSavedSelection(1, 0), 1);
        QCOMPARE(CountArticles(1, 4), 2);
        // Ordinals outside the selection are pulled to its ends: 0 gives the first selected node
        // and 3 of 2 gives the last.
        QCOMPARE(NthSelectedArticle(0, 1), 1);
        QCOMPARE(NthSelectedArticle(2, 1), 4);
        QCOMPARE(NthSelectedArticle(3, 1), 4);
        // Clears the marks from node 2 onwards, so node 4 loses its mark and node 1 keeps it.
        SetArticlesSelected(1, 2, false);
        QCOMPARE(CountSelectedArticles(1, 0), 1);
        // Starting from NoArticle finds nothing even though node 1 is still selected.
        QCOMPARE(FirstSelectedArticle(1, NoArticle), NoArticle);
        QCOMPARE(NthSelectedArticle(1, 0), NoArticle);  // empty list
    }

    void clearArticle() {
        ArticleSummary s = ArticleList[1][5];
        s.Unit = QStringLiteral("m");
        s.WorkBody = 3;
        s.Prices = {1, 2, 3};
        ClearArticle(s);
        QCOMPARE(s.Code, NoRecord);
        QCOMPARE(s.ArticleNo, NoRecord);
        QVERIFY(s.AlphaCode.isEmpty() && s.Unit.isEmpty() && s.IndexText.isEmpty());
        QCOMPARE(int(s.WorkBody), 0);
        QCOMPARE(s.Prices[2], 0.0);
    }

    // The first price is written even when it is zero; later zero prices are left out. {1234.5, 0,
    // 7} therefore skips the second column, while {0, 2, 0} keeps "euro 0,00".
    void pricesText() {
        PriceColumnRounding = {12, 12, 10};
        PriceColumnCurrency = {QStringLiteral("euro"), QStringLiteral("euro"), QStringLiteral("lire")};
        ArticleData.Prices = {1234.5, 0, 7};
        QCOMPARE(ArticlePricesText(), QStringLiteral("euro 1 234,50 - lire 7"));
        ArticleData.Prices = {0, 2, 0};
        QCOMPARE(ArticlePricesText(), QStringLiteral("euro 0,00 - euro 2,00"));
        PriceColumn = 2;
        QCOMPARE(CurrencyPrefix(), QStringLiteral("lire "));
        // PriceColumn counts from 0, so 3 lies past the three columns and gives an empty prefix.
        PriceColumn = 3;
        QCOMPARE(CurrencyPrefix(), QString());
    }

    // Letters, digits and blanks are not special characters, and the others come back in order of
    // appearance. The outer blanks of " b.2 " do not count as blanks in a code; the one inside
    // "01.02-03 x" does.
    void codePatterns() {
        QCOMPARE(SpecialCodeChars(QStringLiteral("A.01-b/2 x")), QStringLiteral(".-/"));
        CodePatterns p = ScanCodePatterns(1, 0);
        QCOMPARE(p.Separators, QStringLiteral("."));
        QVERIFY(!p.CodeWithoutSeparators);  // "città" counts "à"
        QVERIFY(!p.CodeWithBlanks);
        AddNode(1, 9, QStringLiteral("01.02-03 x"));
        p = ScanCodePatterns(1, 0);
        QCOMPARE(p.Separators, QStringLiteral(".-"));
        QVERIFY(p.CodeWithBlanks);
        QVERIFY(!p.CodeWithoutSeparators);
        // A blank code has no separators: the warning is given for it too.
        AddNode(1, 10, QStringLiteral("  "));
        QVERIFY(ScanCodePatterns(1, 0).CodeWithoutSeparators);
        AddNode(1, 11, QStringLiteral("ABC "));
        // The scan starts at node 8, the "ABC " just added, which leaves the earlier codes out of
        // the answer.
        QVERIFY(ScanCodePatterns(1, 8).CodeWithoutSeparators);
        QVERIFY(!ScanCodePatterns(1, 8).CodeWithBlanks);  // trailing blanks are not inside
    }
};

// The generated moc code is included below because a class with Q_OBJECT is defined in this source
// file and not in a header.
QUIB_TEST_GUILESS_MAIN(TestArticleLookup)
#include "tst_article_lookup.moc"
