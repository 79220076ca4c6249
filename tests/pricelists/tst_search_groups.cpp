/*
 * Checks the search group tree without any window: how article codes and a pattern become group
 * keys, how descriptions become labels, how the tree is written, read back and edited, and how the
 * main command asks its questions. The tree is a flat list of nodes in display order, each with a
 * depth and a text, so a node's children are the deeper nodes right after it. The build is checked
 * twice, byte for byte against stored files and, on random codes, against a slow reference build.
 * Dialog replies are queued before the call that asks for them, and the settings are globals that
 * init sets again for each test.
 */
#include "core/dialogs.h"
#include "core/price_list_values.h"
#include "core/text.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/search_groups.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// The build as first written, row by row, with "$" markers for the depth and every article
// compared with every other one: the fast build must give the same file lines.
QStringList ReferenceGroupLines(const std::vector<SearchGroupSource>& articles, const QString& pattern) {
    QStringList codes;
    // Blanks inside a code become backslashes, because further down the first blank of a row marks
    // the end of its code.
    for (const auto& a : articles) codes << QString(a.code).replace(' ', '\\');
    QStringList rows;
    // One pass for each length of the pattern, from the shortest keys to the longest, with every
    // article selected again at its start.
    for (int k = 1; k <= pattern.size(); ++k) {
        std::vector<bool> selected(std::size_t(codes.size()), true);
        for (int i = 0; i < codes.size(); ++i) {
            if (!selected[std::size_t(i)]) continue;
            const QString key = ExpandGroupCode(codes[i], pattern, k);
            // A key that uses up the whole code leaves nothing to hang below the group, so no
            // group is made. With the pattern ".", the code "AB" gives "AB.", which is longer than
            // the code itself.
            if (key.size() >= codes[i].size()) {
                selected[std::size_t(i)] = false;
                continue;
            }
            bool found = false;
            // An article whose code is the key, or the key without its last character, serves as
            // the group itself. With the codes "A" and "A.1" the key "A." is not added, and "A.1"
            // ends up below the article "A".
            for (const QString& c : codes) found = found || c == key || c == key.left(key.size() - 1);
            if (!found) rows << key;
            // Later articles that share the key are done for this pass, so "A.1" and "A.2" give
            // one row "A.".
            for (int j = i + 1; j < codes.size(); ++j)
                if (codes[j].startsWith(key)) selected[std::size_t(j)] = false;
        }
    }
    // Articles follow as rows of their own; the label begins with three blanks, which part it from
    // the code.
    for (int i = 0; i < codes.size(); ++i) rows << codes[i] + BuildGroupLabel(articles[std::size_t(i)].indexText);
    // Exchange sort from the bottom on the upper-cased rows.
    for (int pass = 0; pass < rows.size(); ++pass)
        for (int i = rows.size() - 1; i > pass; --i)
            if (UpperText(rows[i]) < UpperText(rows[i - 1])) rows.swapItemsAt(i, i - 1);
    // Of a run of equal rows only the last is kept, so two articles with the same code and label
    // become one node.
    QStringList unique;
    for (int i = 0; i < rows.size(); ++i)
        if (i + 1 == rows.size() || rows[i] != rows[i + 1]) unique << rows[i];
    rows = unique;
    // Turns shared prefixes into depth, from the top down. "01.", "01.A-", "01.A-1" first become
    // "01.", "$A-", "$A-1"; then the row "$A-" turns the third into "$$1". This works only on
    // sorted rows, where those with a common prefix stand together, since the inner loop stops at
    // the first row that doesn't match.
    for (int i = 0; i < rows.size(); ++i) {
        const QString prefix = rows[i].section(' ', 0, 0);
        int markers = 0;
        while (markers < prefix.size() && prefix[markers] == '$') ++markers;
        // One marker more than the row itself has, which puts the rows below it one level deeper.
        const QString marker(markers + 1, '$');
        for (int j = i + 1; j < rows.size() && rows[j].startsWith(prefix); ++j)
            rows[j] = marker + rows[j].mid(prefix.size());
    }
    QStringList lines;
    for (const QString& r : rows) lines << CleanText(r).replace('$', '\t');
    return lines;
}

}  // namespace

class TestSearchGroups : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

    // Stands outside the private slots, so Qt Test doesn't run it as a test. The numeric codes
    // count up from 1 in the order given, and the list's name "Gruppi" is also that of the tree
    // file.
    void buildList(const QList<QPair<QString, QString>>& articles) {
        LoadPriceList(folder_->path(QStringLiteral("Gruppi")), 1);
        int code = 1;
        for (const auto& a : articles) AddArticle(1, code++, a.first, a.second);
        ReloadPriceList(1);
    }

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        ResetPriceListState();
        // The label tests change these two globals, and init runs before every data row, so no row
        // inherits the lengths of another.
        GroupDescHeadChars = 50;
        GroupDescTailChars = 45;
    }
    void cleanup() {
        ResetPriceListState();
        dialogs_.reset();
        folder_.reset();
    }

    // k is how many pattern characters are used. A digit from 1 to 9 takes that many characters of
    // the code; any other character takes all up to and including its next occurrence. For
    // "AB12.3" with "2.", the 2 takes "AB" and the dot then takes "12.", which gives "AB12.".
    void expandGroupCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("key");
        QTest::newRow("separator") << "A.1" << "." << 1 << "A.";
        QTest::newRow("digits, first level") << "AB12.3" << "2." << 1 << "AB";
        QTest::newRow("digits then separator") << "AB12.3" << "2." << 2 << "AB12.";
        QTest::newRow("separator missing is still appended") << "AB" << "." << 1 << "AB.";
        QTest::newRow("two separator levels") << "01.A.001" << ".." << 2 << "01.A.";
        // The digit asks for three characters and gets the two there are. The key is then as long
        // as the code, which the reference build takes as no group.
        QTest::newRow("digits past the end") << "AB" << "3" << 1 << "AB";
        QTest::newRow("two kinds of separator") << "A-B.C" << "-." << 2 << "A-B.";
        QTest::newRow("zero is a separator") << "X0Y" << "0" << 1 << "X0";
        // A k past the end of the pattern counts as its full length, so the key stays "A." and
        // doesn't go on to "A.B.".
        QTest::newRow("k beyond the pattern") << "A.B.C" << "." << 3 << "A.";
        QTest::newRow("no level") << "A.B" << "." << 0 << "";
    }
    void expandGroupCode() {
        QFETCH(QString, code);
        QFETCH(QString, pattern);
        QFETCH(int, k);
        QFETCH(QString, key);
        QCOMPARE(ExpandGroupCode(code, pattern, k), key);
    }

    void buildGroupLabel_data() {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("tail");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("label");
        QTest::newRow("short") << 10 << 6 << "SCAVO" << "   Scavo";
        // The limit is inclusive: 16 characters fit in 10 + 6 and stay whole.
        QTest::newRow("exactly head + tail") << 10 << 6 << "ABCDEFGHIJKLMNOP" << "   Abcdefghijklmnop";
        // 26 letters: the first 10, then 6 ending two before the end (S-X).
        QTest::newRow("shortened") << 10 << 6 << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << "   Abcdefghij [...] stuvwx";
        QTest::newRow("both 5 or less: whole") << 5 << 5 << "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                               << "   Abcdefghijklmnopqrstuvwxyz";
        // With no head the label's three blanks are followed at once by " [...] ", hence the four
        // blanks. The tail is the 8 letters that end two before the end, Q to X.
        QTest::newRow("tail alone") << 0 << 8 << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << "    [...] qrstuvwx";
        QTest::newRow("code-page letters") << 50 << 45 << QStringLiteral("CITTÀ") << QStringLiteral("   Città");
    }
    void buildGroupLabel() {
        QFETCH(int, head);
        QFETCH(int, tail);
        QFETCH(QString, description);
        QFETCH(QString, label);
        GroupDescHeadChars = head;
        GroupDescTailChars = tail;
        QCOMPARE(BuildGroupLabel(description), label);
    }

    void goldenTreeFiles_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("golden");
        QTest::newRow("separator") << "." << QStringList{"A.1", "A.2", "B.1"}
                                   << QStringList{"Scavo", "Muratura", "Intonaco"} << "separator";
        // The digit and the separator each make a level: "AB", below it "12.", and the article "3"
        // at the bottom.
        QTest::newRow("levels") << "2." << QStringList{"AB12.3"} << QStringList{"Pittura"} << "levels";
        QTest::newRow("code is the group") << "." << QStringList{"A", "A.1"}
                                           << QStringList{QStringLiteral("Capitolo à"), "Scavo"} << "code_is_group";
        QTest::newRow("duplicate") << "." << QStringList{"C.1", "C.1"} << QStringList{"Scavo", "Scavo"} << "duplicate";
        QTest::newRow("blanks") << "." << QStringList{"A 1.1", "A 1.2"} << QStringList{"Scavo", "Muratura"}
                                << "blanks";
    }
    void goldenTreeFiles() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, texts);
        QFETCH(QString, golden);
        QList<QPair<QString, QString>> articles;
        for (int i = 0; i < codes.size(); ++i) articles << qMakePair(codes[i], texts[i]);
        buildList(articles);
        QVERIFY(!HasSearchGroups(1));
        int nodes = 0;
        QVERIFY(BuildSearchGroupIndex(1, pattern, &nodes));
        QVERIFY(HasSearchGroups(1));
        const QString path = SearchGroupFileName(1);
        QVERIFY(path.endsWith("Gruppi.tvw"));
        const QByteArray expected = ReadFileBytes(FixturePath("golden_groups_" + golden + ".tvw"));
        // Compared as bytes, so the line ends and the encoding of the letters count as well as the
        // text.
        QCOMPARE(ReadFileBytes(path), expected);
        // Read back: the same nodes.
        SearchGroupTree tree;
        QVERIFY(ReadSearchGroupFile(path, tree));
        QCOMPARE(int(tree.size()), nodes);
        // Writing back what was read must give the same bytes, which shows that reading loses
        // nothing.
        QVERIFY(WriteSearchGroupFile(path, tree));
        QCOMPARE(ReadFileBytes(path), expected);
        // The codes come back as prefixes, blanks and all.
        for (int i = 0; i < int(tree.size()); ++i)
            if (tree[std::size_t(i)].text.contains("   ")) QVERIFY(codes.contains(GroupPath(tree, i)));
    }

    void choosingGivesThePrefix() {
        const SearchGroupTree tree = ParseSearchGroupLines({"A.", "\t1   Scavo", "\t2   Muratura", "B.", "\t1   X"});
        QCOMPARE(GroupPath(tree, 1), "A.1");
        QCOMPARE(GroupPath(tree, 4), "B.1");
        QCOMPARE(GroupPath(tree, 3), "B.");
        // A backslash in the file stands for a blank in the code, and the label is left out:
        // "A\1." and "2\b" give "A 1.2 b".
        const SearchGroupTree blanks = ParseSearchGroupLines({"A\\1.", "\t2\\b   Label"});
        QCOMPARE(GroupPath(blanks, 1), "A 1.2 b");
    }

    void fastBuildEqualsTheReference() {
        // The fixed seed gives the same lists in every run, so a failure can be repeated.
        QRandomGenerator random(67);
        // Few characters and short codes make shared prefixes and duplicates frequent. The "$" is
        // left out, because the reference build uses it as its depth marker.
        const QString alphabet = QStringLiteral("AB12.-");
        const QStringList patterns{".", "1.", "2", ".-", "1.2", "-2."};
        for (int round = 0; round < 60; ++round) {
            std::vector<SearchGroupSource> articles;
            const int n = 1 + int(random.bounded(40));
            for (int i = 0; i < n; ++i) {
                QString code;
                const int length = 1 + int(random.bounded(7));
                for (int c = 0; c < length; ++c) code += alphabet[int(random.bounded(alphabet.size()))];
                // The label follows the code: two articles with one code are one row.
                articles.push_back({code, QStringLiteral("ART ") + code});
            }
            // Sixty rounds over six patterns use each of them ten times.
            const QString pattern = patterns[round % patterns.size()];
            const QStringList fast = SearchGroupLines(BuildSearchGroupTree(articles, pattern));
            QCOMPARE(fast, ReferenceGroupLines(articles, pattern));
        }
    }

    void treeFileReading() {
        // Depth jumps are held to one level below the line before; blank lines are passed over.
        const SearchGroupTree tree = ParseSearchGroupLines({"\t\tA.", "", "\t\t\t1", "B.", "\t"});
        QCOMPARE(tree, (SearchGroupTree{{0, "A."}, {1, "1"}, {0, "B."}}));
        // A text with a TAB or a line break can't re-nest the tree when written.
        QCOMPARE(SearchGroupLines({{0, "A\tB"}, {1, "C\r\nD"}}), (QStringList{"A B", "\tC  D"}));
    }

    void emptyTreeDeletesTheFile() {
        const QString path = folder_->path("Vuoto.tvw");
        QVERIFY(WriteSearchGroupFile(path, {{0, "A."}}));
        QVERIFY(QFile::exists(path));
        QVERIFY(WriteSearchGroupFile(path, {}));
        QVERIFY(!QFile::exists(path));
        // Starts with a node in it, so that the check below proves the read empties the tree and
        // doesn't just leave it alone.
        SearchGroupTree tree{{0, "x"}};
        QVERIFY(ReadSearchGroupFile(path, tree));  // missing: an empty tree
        QVERIFY(tree.empty());
    }

    void unwritableTreeIsReported() {
        // The folder "manca" is not created, so the file can't be opened; the message must name
        // the path.
        const QString path = folder_->path("manca/Gruppi.tvw");
        QVERIFY(!WriteSearchGroupFile(path, {{0, "A."}}));
        QVERIFY(dialogs_->messages().last().contains(path));
    }

    void treeEdits() {
        // A. {1, 2}, B. {1}
        SearchGroupTree tree = ParseSearchGroupLines({"A.", "\t1", "\t2", "B.", "\t1"});
        QCOMPARE(AddSearchGroup(tree, 1, "  3  "), 3);  // after the last sibling of "1"
        QCOMPARE(tree[3], (SearchGroupNode{1, "3"}));
        QCOMPARE(AddSearchSubgroup(tree, 0, "   "), 4);  // last child of "A.", blank text
        QCOMPARE(tree[4], (SearchGroupNode{1, "  ...  "}));
        // The two insertions have pushed "B." to 5 and its child to 6, so the end of the tree is
        // 7.
        QCOMPARE(AddSearchGroup(tree, 0, "C."), 7);  // top level: at the end
        QCOMPARE(AddSearchGroup(tree, -1, "x"), -1);  // nothing selected
        QVERIFY(DeleteSearchGroup(tree, 0));  // "A." with its four children
        QCOMPARE(tree, (SearchGroupTree{{0, "B."}, {1, "1"}, {0, "C."}}));
        // Three nodes are left, 0 to 2; a number outside them is refused.
        QVERIFY(!DeleteSearchGroup(tree, 5));
    }

    // node and target are numbered before the move, while at is the place of the moved node
    // afterwards, or -1 when nothing moves. A node always takes its subtree along.
    void treeMoves_data() {
        QTest::addColumn<int>("node");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("at");
        QTest::addColumn<QStringList>("lines");
        const QStringList start{"A.", "\t1", "\t2", "B.", "\t1"};
        QTest::newRow("same level: before the target") << 3 << 0 << 0 << QStringList{"B.", "\t1", "A.", "\t1", "\t2"};
        // Node 1 is already right before its target, so the move succeeds with the tree unchanged
        // and still returns its place, not -1.
        QTest::newRow("same level downwards") << 1 << 2 << 1 << QStringList{"A.", "\t1", "\t2", "B.", "\t1"};
        // Taking "2" out moves "B." up to 2 and its child to 3, so the new last child is number 4.
        QTest::newRow("one level below: last child") << 2 << 3 << 4 << QStringList{"A.", "\t1", "B.", "\t1", "\t2"};
        // "B." takes the depth of its target, 1, and its own child goes down with it to 2.
        QTest::newRow("onto a deeper node: before it") << 3 << 2 << 2
                                                        << QStringList{"A.", "\t1", "\tB.", "\t\t1", "\t2"};
        QTest::newRow("onto itself") << 1 << 1 << -1 << start;
        QTest::newRow("into its own subtree") << 0 << 1 << -1 << start;
        QTest::newRow("a child onto another group") << 4 << 0 << 3 << QStringList{"A.", "\t1", "\t2", "\t1", "B."};
    }
    void treeMoves() {
        QFETCH(int, node);
        QFETCH(int, target);
        QFETCH(int, at);
        QFETCH(QStringList, lines);
        SearchGroupTree tree = ParseSearchGroupLines({"A.", "\t1", "\t2", "B.", "\t1"});
        QCOMPARE(MoveSearchGroup(tree, node, target), at);
        QCOMPARE(SearchGroupLines(tree), lines);
    }

    void labelsFromCategories() {
        SearchGroupTree tree = ParseSearchGroupLines({"A.", "\tABCDEFGHI"});
        QVERIFY(AppendGroupLabel(tree, 0, "SCAVI E RINTERRI", false));
        QCOMPARE(tree[0].text, "A.   Scavi e rinterri");
        QVERIFY(!AppendGroupLabel(tree, 1, "Murature", false));  // 9 characters already
        QVERIFY(!AppendGroupLabel(tree, 0, "   ", false));
        tree = ParseSearchGroupLines({"B."});
        // The last argument drops the first word of the name, here the number "1" with the blanks
        // around it.
        QVERIFY(AppendGroupLabel(tree, 0, "  1 Murature portanti", true));
        QCOMPARE(tree[0].text, "B.   Murature portanti");
    }

    // The main window's "Crea Gruppi di Ricerca": the proposal, the warnings, the question.
    void createFromTheMainWindow() {
        // The first two codes hold both separators, "." before "-", the order in which they are
        // proposed. "0 2" has neither of them and contains a blank, so it alone raises both
        // warnings.
        buildList({{"01.A-1", "Scavo"}, {"01.A-2", "Muratura"}, {"0 2", "Intonaco"}});
        const SeparatorProposal p = ProposeSearchGroupSeparators(1);
        QCOMPARE(p.separators, ".-");
        QVERIFY(p.codeWithoutSeparators);
        QVERIFY(p.codeWithBlank);
        dialogs_->textReplies.enqueue({true, ".-", false});
        QVERIFY(CreateSearchGroups(1));
        QCOMPARE(dialogs_->messages().mid(0, 2),
                 (QStringList{"Attenzione! Esiste un codice articolo senza separatori",
                              "Attenzione! Un codice articolo contiene spazi all'interno"}));
        QCOMPARE(dialogs_->textRequests.size(), 1);
        const AskTextRequest ask = dialogs_->textRequests.first();
        QCOMPARE(ask.caption, "Crea gruppi di ricerca");
        QCOMPARE(ask.label, "Caratteri separatori del codice alfanumerico (Es. 01.A-1)");
        QCOMPARE(ask.defaultText, ".-");
        QCOMPARE(ask.fontSize, 14);
        QCOMPARE(SearchGroupSeparators, ".-");
        // Three articles in groups: the articles are counted, not the groups.
        QVERIFY2(dialogs_->messages().last().startsWith("Creazione terminata (3 art. "),
                 qPrintable(dialogs_->messages().last()));
        QVERIFY(HasSearchGroups(1));
        const QByteArray first = ReadFileBytes(SearchGroupFileName(1));
        // '1' sorts before the backslash that stands for the blank.
        QCOMPARE(first, QByteArray("01.\r\n\tA-\r\n\t\t1   Scavo\r\n\t\t2   Muratura\r\n0\\2   Intonaco\r\n"));

        // Again: the file exists, so the rewrite is asked first; No leaves it.
        dialogs_->clear();
        // Emptied so that messages() below holds only what the second call shows: the rewrite
        // question and neither of the warnings, which shows that the question comes first.
        dialogs_->shown.clear();
        dialogs_->answers.enqueue(AnswerNo);
        QVERIFY(!CreateSearchGroups(1));
        QCOMPARE(dialogs_->messages(), QStringList{"Confermi RISCRITTURA indici per gruppi di ricerca"});
        // Yes, then the input cancelled: nothing built, the file stays.
        dialogs_->answers.enqueue(AnswerYes);
        // The reply is marked as cancelled, so its text "." is not used.
        dialogs_->textReplies.enqueue({false, ".", false});
        QVERIFY(!CreateSearchGroups(1));
        QCOMPARE(ReadFileBytes(SearchGroupFileName(1)), first);
    }
};

QUIB_TEST_GUILESS_MAIN(TestSearchGroups)
#include "tst_search_groups.moc"
