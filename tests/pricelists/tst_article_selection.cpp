/*
 * Checks article searching, prefix and category selection, duplicate detection, listing, table
 * display and price list choice with Qt Test. Nearly everything runs on shared global state:
 * ArticleList, whose nodes carry Selected, Listed and SavedSelected flags. A typical test sets
 * some flags, calls one function on slot 1, then reads the flags back as a list of article codes
 * and compares it with the codes expected. A nine-article list is rebuilt before each test
 * function and each data row, so results don't leak from one to the next. The later tests replace
 * user interaction with an installed selector callback or with queued file dialog answers.
 */
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/wait_window.h"
#include "pricelists/article_list_model.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_choice.h"
#include "pricelists/price_list_params.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QTest>

using namespace quib;
using namespace quib::test;

// QTest::addColumn and QFETCH pass these enums through Qt's metatype system. The macro has to
// stand at global scope, with the qualified type name, and before the first use as a column type.
Q_DECLARE_METATYPE(quib::SearchField)
Q_DECLARE_METATYPE(quib::MatchMode)
Q_DECLARE_METATYPE(quib::WordMode)

namespace {

using Codes = QList<int>;

// Appends one article to a slot. Flags and prices stay as ArticleNode sets them, and the three
// category numbers default to 0, the value the category tests treat as "none given".
void AddArticleNode(PriceListSlot slot, std::int32_t code, const QString& alpha, const QString& unit,
             const QString& text, int workBody = 0, int category = 0, int sub = 0) {
    ArticleNode node;
    node.Code = code;
    node.AlphaCode = alpha;
    node.Unit = unit;
    node.IndexText = text;
    node.WorkBody = std::uint16_t(workBody);
    node.Category = std::uint16_t(category);
    node.SubCategory = std::uint16_t(sub);
    // The size is read before the push, so numbers start at 1: the article stored at index 8 gets
    // ArticleNo 9.
    node.ArticleNo = std::int32_t(ArticleList[slot].size()) + 1;
    node.IndexNo = node.ArticleNo;
    ArticleList[slot].push_back(node);
}

// A small list with accented letters, repeated words, a lower-case code, an empty article and
// a description that begins with a sign.
void LoadFixtureList() {
    // Cleared first because tests address nodes by position: code 10 must sit at index 0, code 40
    // at index 3 and code 90 at index 8. Inserting or reordering articles here shifts those
    // indices and changes most of the expected code lists.
    ArticleList[1].clear();
    AddArticleNode(1, 10, "A.01.001", "MC", "SCAVO DI SBANCAMENTO IN TERRENO DI QUALSIASI NATURA", 1, 2, 3);
    AddArticleNode(1, 20, "A.01.002", "M2", "MURATURA IN MATTONI PIENI E MALTA DI CALCE", 1, 2, 0);
    AddArticleNode(1, 30, "B.02.001", "MC", "CALCESTRUZZO PER FONDAZIONI, CALCESTRUZZO DOSATO A 300 KG", 1, 5, 0);
    // The trailing blank matters: an "equals" search typed without it must still find this
    // article, and the table must show the blank.
    AddArticleNode(1, 40, "B.02.002", "KG", "ACCIAIO IN BARRE PER CEMENTO ARMATO ", 2, 5, 0);  // as stored
    AddArticleNode(1, 50, "C.03.001", "CAD", QStringLiteral("PORTA IN LEGNO DI CILIEGIO, QUALITÀ EXTRA"), 2, 0, 0);
    AddArticleNode(1, 60, "C.03.002", "M2", "PITTURA LAVABILE PER ESTERNI, RESA ELEVATA", 0, 7, 0);
    AddArticleNode(1, 70, "c.03.003", "m2", QStringLiteral("INTONACO CIVILE PER INTERNI, PERCHÉ PIÙ RESISTENTE"), 0,
            0, 0);
    // An empty description meets an "equals" search for empty text and the inverted searches, but
    // must not count as beginning with a sign.
    AddArticleNode(1, 80, "", "M", "", 0, 0, 0);
    AddArticleNode(1, 90, "D.01", "M", "(*) VOCE A CORPO", 0, 0, 0);
}

// Codes come back in node order, not sorted, so expected lists have to follow the order of the
// list. A code stored twice would appear twice.
Codes SelectedCodes(PriceListSlot slot = 1) {
    Codes codes;
    for (const ArticleNode& node : ArticleList[slot])
        if (node.Selected) codes << node.Code;
    return codes;
}

// Same reading for the Listed flag. Searches and the category filter are checked through both
// helpers, because they must leave the two flags in agreement.
Codes ListedCodes(PriceListSlot slot = 1) {
    Codes codes;
    for (const ArticleNode& node : ArticleList[slot])
        if (node.Listed) codes << node.Code;
    return codes;
}

// Replaces a flag across slot 1 rather than adding to it: nodes whose code isn't in the list are
// cleared. The member pointer lets one helper serve Selected, Listed and SavedSelected.
void SetFlags(std::uint8_t ArticleNode::*flag, const Codes& codes) {
    for (ArticleNode& node : ArticleList[1]) node.*flag = codes.contains(node.Code);
}

}  // namespace

// Qt Test finds the private slots by name through the meta-object and pairs each test with the
// slot of the same name plus "_data". Renaming one without the other leaves the test without its
// rows.
class TestArticleSelection : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row as well as each plain test. The list is loaded last, so neither
    // reset can disturb it.
    void init() {
        ResetProgramState();
        ResetArticleSelectionState();
        LoadFixtureList();
    }
    // Runs after a failed test too. The selector must be dropped here because the one installed by
    // selectArticlesSeam captures a local list by reference, and calling it after that test has
    // ended would touch a dead object.
    void cleanup() {
        SetArticleSelector(nullptr);
        ResetPriceListState();
    }

    // --- SearchArticles ---------------------------------------------------------------------

    void searchArticles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SearchField>("field");
        QTest::addColumn<MatchMode>("match");
        QTest::addColumn<WordMode>("words");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<Codes>("expected");
        // Short names keep each row readable. Values are streamed in column order: text, field,
        // match, words, invert, expected codes.
        const auto D = SearchField::Description, A = SearchField::AlphaCode, U = SearchField::Unit,
                   N = SearchField::NumericCode;
        const auto B = MatchMode::BeginsWith, C = MatchMode::Contains, E = MatchMode::Equals;
        const auto And = WordMode::And, Or = WordMode::Or, Ph = WordMode::Phrase;

        // Descriptions, "contengono".
        QTest::newRow("and: both words, any order") << "malta mattoni" << D << C << And << false << Codes{20};
        // Article 30 has the first word and article 20 the second, but no single description has
        // both.
        QTest::newRow("and: one word missing") << "calcestruzzo malta" << D << C << And << false << Codes{};
        QTest::newRow("and: repeated word")
            << "calcestruzzo calcestruzzo" << D << C << And << false << Codes{30};
        QTest::newRow("and: runs of blanks") << "  malta    mattoni " << D << C << And << false << Codes{20};
        // Matching is by substring: "PER" also occurs inside "PERCHÉ" in article 70, which has the
        // separate word as well.
        QTest::newRow("and: single word is a phrase")
            << "per" << D << C << And << false << Codes{30, 40, 60, 70};
        QTest::newRow("and: blanks only, no word: all")
            << "   " << D << C << And << false << Codes{10, 20, 30, 40, 50, 60, 70, 80, 90};
        // With no words typed, "and" has no condition left to fail and takes all nine articles,
        // while "or" has no word that could match and takes none.
        QTest::newRow("or: blanks only, no word: none") << "   " << D << C << Or << false << Codes{};
        QTest::newRow("or: either word") << "calcestruzzo malta" << D << C << Or << false << Codes{20, 30};
        // The typed text is compared in upper case, accents included: "qualità" finds QUALITÀ in
        // 50 and "più" finds PIÙ in 70.
        QTest::newRow("or: accented, typed lower case")
            << QStringLiteral("qualità più") << D << C << Or << false << Codes{50, 70};
        QTest::newRow("phrase: blanks kept") << "di calce" << D << C << Ph << false << Codes{20};
        QTest::newRow("phrase: words apart don't match")
            << "malta mattoni" << D << C << Ph << false << Codes{};
        // The exact complement of the plain "per" search: nine articles less 30, 40, 60 and 70.
        // The article with the empty description is part of it.
        QTest::newRow("not: the others among all")
            << "per" << D << C << And << true << Codes{10, 20, 50, 80, 90};
        QTest::newRow("not: accented")
            << QStringLiteral("perché") << D << C << Ph << true << Codes{10, 20, 30, 40, 50, 60, 80, 90};
        // Descriptions, "iniziano con".
        QTest::newRow("begins: or") << "scavo pittura" << D << B << Or << false << Codes{10, 60};
        QTest::newRow("begins: and is a phrase") << "scavo di" << D << B << And << false << Codes{10};
        // Both words occur in article 10, yet nothing is found: with "begins" and "and" the text
        // is compared as one phrase, and no description starts with "SCAVO TERRENO".
        QTest::newRow("begins: and, words apart") << "scavo terreno" << D << B << And << false << Codes{};
        // In a "begins" search on descriptions this text is a special pattern, met by article 90,
        // which starts with "(". The empty description of 80 doesn't meet it, so inverting the
        // search brings 80 back. With "contains", or on alphanumeric codes, the same three
        // characters find nothing here.
        QTest::newRow("begins: #@# never the empty text") << "#@#" << D << B << Ph << false << Codes{90};
        QTest::newRow("begins: #@# with or") << "#@#" << D << B << Or << false << Codes{90};
        QTest::newRow("begins: #@# inverted")
            << "#@#" << D << B << Ph << true << Codes{10, 20, 30, 40, 50, 60, 70, 80};
        QTest::newRow("contains: #@# is a plain text") << "#@#" << D << C << Ph << false << Codes{};
        // Descriptions, "sono uguali a": the whole text, and/or ignored.
        QTest::newRow("equals: whole text with and")
            << "acciaio in barre per cemento armato" << D << E << And << false << Codes{40};
        QTest::newRow("equals: whole text with or")
            << "acciaio in barre per cemento armato" << D << E << Or << false << Codes{40};
        // Blanks are disregarded on both sides: the typed text has two in front, the stored one
        // has one behind, and they still count as equal.
        QTest::newRow("equals: blanks around don't count")
            << "  acciaio in barre per cemento armato" << D << E << Ph << false << Codes{40};
        // Even with "or" the typed text isn't split for "equals"; otherwise this word could have
        // matched article 40.
        QTest::newRow("equals: a word is not the text") << "acciaio" << D << E << Or << false << Codes{};
        QTest::newRow("equals: empty text") << "" << D << E << Ph << false << Codes{80};
        // Alphanumeric codes (stored lower case compares in upper case).
        QTest::newRow("alpha begins") << "a.01" << A << B << Ph << false << Codes{10, 20};
        // The search compares stored codes in upper case, so "c.03.003" of article 70 is found.
        // SelectByAlphaCodePrefix differs on this point and misses it.
        QTest::newRow("alpha begins, lower stored") << "C.03" << A << B << Ph << false << Codes{50, 60, 70};
        QTest::newRow("alpha contains, or") << "002 003" << A << C << Or << false << Codes{20, 40, 60, 70};
        QTest::newRow("alpha equals") << "c.03.003" << A << E << Ph << false << Codes{70};
        QTest::newRow("alpha #@#: none") << "#@#" << A << B << Ph << false << Codes{};
        // Units.
        QTest::newRow("unit equals") << "m2" << U << E << Ph << false << Codes{20, 60, 70};
        QTest::newRow("unit begins") << "m" << U << B << Ph << false << Codes{10, 20, 30, 60, 70, 80, 90};
        QTest::newRow("unit contains, and") << "c" << U << C << And << false << Codes{10, 30, 50};
        QTest::newRow("unit not equals") << "m" << U << E << Ph << true << Codes{10, 20, 30, 40, 50, 60, 70};
        // Numeric codes as plain integers.
        QTest::newRow("code begins") << "5" << N << B << Ph << false << Codes{50};
        // Each fixture code has a 0 among its decimal digits, so all nine match as text.
        QTest::newRow("code contains")
            << "0" << N << C << And << false << Codes{10, 20, 30, 40, 50, 60, 70, 80, 90};
        QTest::newRow("code equals") << "40" << N << E << Ph << false << Codes{40};
        QTest::newRow("code or") << "1 9" << N << B << Or << false << Codes{10, 90};
    }
    void searchArticles() {
        QFETCH(QString, text);
        QFETCH(SearchField, field);
        QFETCH(MatchMode, match);
        QFETCH(WordMode, words);
        QFETCH(bool, invert);
        QFETCH(Codes, expected);
        // The scope is left at its default. Rows expect matches although no article has been
        // listed beforehand, so the search must cover the whole list.
        ArticleSearch search;
        search.text = text;
        search.field = field;
        search.match = match;
        search.words = words;
        search.invert = invert;
        // The returned count has to equal the number of nodes left selected, for inverted searches
        // too.
        const int count = SearchArticles(search, 1);
        QCOMPARE(SelectedCodes(), expected);
        QCOMPARE(count, expected.size());
        // The articles found become the listed ones.
        QCOMPARE(ListedCodes(), expected);
    }

    void searchAmongListedOnly_data() {
        QTest::addColumn<bool>("invert");
        QTest::addColumn<Codes>("expected");
        QTest::newRow("match") << false << Codes{30};
        // Inverting stays inside the listed articles. Of 10, 20 and 30 only 30 contains "PER", so
        // the inverse is 10 and 20, not the remaining articles of the whole list.
        QTest::newRow("not: only listed ones") << true << Codes{10, 20};
    }
    void searchAmongListedOnly() {
        QFETCH(bool, invert);
        QFETCH(Codes, expected);
        SetFlags(&ArticleNode::Listed, {10, 20, 30});
        // These two are selected but not listed, so they aren't candidates. The search must still
        // clear them, or they would mix with its result.
        SetFlags(&ArticleNode::Selected, {40, 50});
        ArticleSearch search;
        search.scope = SearchScope::ListedOnly;
        search.text = "per";
        search.invert = invert;
        SearchArticles(search, 1);
        QCOMPARE(SelectedCodes(), expected);
        QCOMPARE(ListedCodes(), expected);
    }

    void searchWordsAndHistory() {
        ArticleSearch search;
        search.text = "  muro   di  mattoni ";
        search.match = MatchMode::Contains;
        search.words = WordMode::Or;
        QStringList words;
        // Words are split on runs of blanks and turned to upper case. Lung has to agree with the
        // length of Parola for each of them.
        for (const RecLoc& w : SearchWords(search)) {
            QCOMPARE(w.Lung, w.Parola.size());
            words << w.Parola;
        }
        QCOMPARE(words, QStringList({"MURO", "DI", "MATTONI"}));
        // An "equals" search compares the whole text, so it yields no word list at all.
        search.match = MatchMode::Equals;
        QVERIFY(SearchWords(search).empty());

        // Five searches leave three entries: the blank text isn't recorded, the second "PIETRA"
        // adds nothing, and the result is in alphabetical order rather than order of use. The text
        // split above is absent because SearchWords doesn't record it; SearchArticles does.
        for (const char* text : {"PIETRA", "  ", "ACCIAIO", "PIETRA", "MALTA"}) {
            search.text = QString::fromLatin1(text);
            SearchArticles(search, 1);
        }
        QCOMPARE(SearchHistory, QStringList({"ACCIAIO", "MALTA", "PIETRA"}));
    }

    // --- Elementary operations ------------------------------------------------------------

    void elementaryOperations() {
        // The steps below build on one another's flags, so their order matters. This one selects
        // all nine nodes, giving the next something to clear.
        QCOMPARE(SetAllSelected(true, 1), 9);
        QCOMPARE(SelectedCodes().size(), 9);
        SetFlags(&ArticleNode::Listed, {20, 40});
        // All nine were selected before, and only the listed 20 and 40 remain: the call also
        // clears articles that aren't listed.
        SelectListed(true, 1);
        QCOMPARE(SelectedCodes(), Codes({20, 40}));
        SelectListed(false, 1);
        QCOMPARE(SelectedCodes(), Codes{});
        SetFlags(&ArticleNode::SavedSelected, {10, 90});
        // Overwrites the current selection with the saved flags; it doesn't merge them.
        RestoreSelection(1);
        QCOMPARE(SelectedCodes(), Codes({10, 90}));
        // Clearing the saved flags and then restoring must empty the selection, which shows that
        // an empty saved state is copied as well.
        SetAllSavedSelection(false, 1);
        RestoreSelection(1);
        QCOMPARE(SelectedCodes(), Codes{});
        // Both ends belong to the range: 30 and 50 are selected along with 40.
        SelectByCodeRange(30, 50, 1);
        QCOMPARE(SelectedCodes(), Codes({30, 40, 50}));
        QCOMPARE(SetAllSelected(false, 0), 0);  // an empty slot
    }

    void prefixSelections_data() {
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Codes>("expected");
        // The typed text is trimmed and turned to upper case before comparing, so "  b.02 "
        // becomes "B.02".
        QTest::newRow("alpha: lower case, blanks around") << true << "  b.02 " << Codes{30, 40};
        // Only the typed side is changed to upper case. The stored "c.03.003" of article 70
        // therefore doesn't match "C.03".
        QTest::newRow("alpha: compared as stored") << true << "c.03" << Codes{50, 60};
        QTest::newRow("alpha: 24 characters must be whole")
            << true << "A.01.001XXXXXXXXXXXXXXXXXX" << Codes{};
        QTest::newRow("description prefix") << false << " muratura in " << Codes{20};
        QTest::newRow("description accented") << false << QStringLiteral("porta in legno") << Codes{50};
        QTest::newRow("description empty: every live one")
            << false << "" << Codes{10, 20, 30, 40, 50, 60, 70, 80};
    }
    void prefixSelections() {
        QFETCH(bool, alpha);
        QFETCH(QString, text);
        QFETCH(Codes, expected);
        // NoRecord in ArticleNo marks the entry as deleted. Index 8 is code 90, which is why the
        // empty prefix, matching any description, expects eight codes and not nine.
        ArticleList[1][8].ArticleNo = NoRecord;  // a deleted entry is never selected
        const int count = alpha ? SelectByAlphaCodePrefix(text, 1) : SelectByDescriptionPrefix(text, 1);
        QCOMPARE(SelectedCodes(), expected);
        QCOMPARE(count, expected.size());
    }

    // Covers the limit of 24 characters for alphanumeric codes. The two added codes differ in the
    // last character alone, so a comparison that stopped at 23 would select both.
    void wholeLengthCodeMustBeEqual() {
        const QString code(24, QLatin1Char('X'));
        AddArticleNode(1, 100, code, "M", "A");
        AddArticleNode(1, 101, code.left(23) + "Y", "M", "B");
        // The typed 26 characters lose "ZZ" in the cut; what remains equals the code of article
        // 100.
        QCOMPARE(SelectByAlphaCodePrefix(code + "ZZ", 1), 1);  // cut to 24 first
        QCOMPARE(SelectedCodes(), Codes{100});
    }

    // --- Category filter -----------------------------------------------------------------

    void categoryFilter_data() {
        QTest::addColumn<QStringList>("labels");  // one per level; "-" unticked
        QTest::addColumn<bool>("listedOnly");
        QTest::addColumn<Codes>("expected");
        // The number is read from the start of the label, past leading blanks: "  1 Opere edili"
        // gives 1, the work body of 10, 20 and 30.
        QTest::newRow("work body") << QStringList{"  1 Opere edili", "-", "-"} << false << Codes{10, 20, 30};
        QTest::newRow("work body and category")
            << QStringList{"  2 Impianti", "  5 Strutture", "-"} << false << Codes{40};
        // Ticked levels must all match. Article 20 shares work body 1 and category 2 but has
        // subcategory 0, so it drops out.
        QTest::newRow("three levels") << QStringList{"  1 A", "  2 B", "  3 C"} << false << Codes{10};
        QTest::newRow("empty label is 0") << QStringList{"", "-", "-"} << false << Codes{60, 70, 80, 90};
        QTest::newRow("not a number is 0") << QStringList{"-", "abc", "-"} << false << Codes{50, 70, 80, 90};
        // Cut to eight bits, 256 would become 0 and match 60, 70, 80 and 90. The row makes sure
        // that this doesn't happen.
        QTest::newRow("above 255 never matches") << QStringList{"256 Oltre", "-", "-"} << false << Codes{};
        QTest::newRow("nothing ticked: all candidates")
            << QStringList{"-", "-", "-"} << false << Codes{10, 20, 30, 40, 50, 60, 70, 80, 90};
        // Candidates are the listed 20, 40 and 60; only 20 has work body 1.
        QTest::newRow("among the listed") << QStringList{"  1 A", "-", "-"} << true << Codes{20};
    }
    void categoryFilter() {
        QFETCH(QStringList, labels);
        QFETCH(bool, listedOnly);
        QFETCH(Codes, expected);
        // Set for every row, so the whole-list rows also prove that existing Listed flags are
        // ignored there and replaced afterwards.
        SetFlags(&ArticleNode::Listed, {20, 40, 60});
        std::array<CategoryLevelFilter, 3> levels;
        for (int i = 0; i < 3; ++i) {
            // An unticked level still receives a number, which the filter must ignore. With all
            // three unticked, each candidate is kept.
            levels[std::size_t(i)].ticked = labels[i] != "-";
            levels[std::size_t(i)].number = CategoryLabelNumber(labels[i]);
        }
        const int count = FilterArticlesByCategory(
            listedOnly ? SearchScope::ListedOnly : SearchScope::WholeList, levels, 1);
        QCOMPARE(SelectedCodes(), expected);
        QCOMPARE(ListedCodes(), expected);
        QCOMPARE(count, expected.size());
    }

    // --- Duplicate check ------------------------------------------------------------------

    void duplicates_data() {
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<bool>("listedOnly");
        QTest::addColumn<QList<int>>("expected");  // node indices
        // Nodes 9-11 share "X.1"; node 12 has " X.1" (compared whole: no duplicate);
        // nodes 9 and 13 share the numeric code 500, node 14 repeats 20.
        QTest::newRow("alphanumeric: second and third") << false << false << QList<int>{10, 11};
        // Node 13 repeats the 500 of node 9, and node 14 repeats the 20 of the fixture article at
        // index 1. The first holder of a code isn't selected.
        QTest::newRow("numeric") << true << false << QList<int>{13, 14};
        // Node 10 isn't listed and so isn't compared. Node 11 is still a duplicate because node 9,
        // also listed, has the same code.
        QTest::newRow("among the listed") << false << true << QList<int>{11};
    }
    void duplicates() {
        QFETCH(bool, numeric);
        QFETCH(bool, listedOnly);
        QFETCH(QList<int>, expected);
        // The nine fixture articles occupy indices 0 to 8, so these start at 9. Results are
        // compared by index because 500 and 20 each occur twice and wouldn't identify a node.
        AddArticleNode(1, 500, "X.1", "M", "");   // 9
        AddArticleNode(1, 501, "X.1", "M", "");   // 10
        AddArticleNode(1, 502, "X.1", "M", "");   // 11
        AddArticleNode(1, 503, " X.1", "M", "");  // 12
        AddArticleNode(1, 500, "Y.1", "M", "");   // 13
        AddArticleNode(1, 20, "Y.2", "M", "");    // 14
        for (ArticleNode& node : ArticleList[1]) node.Listed = 0;
        ArticleList[1][9].Listed = ArticleList[1][11].Listed = 1;
        const int count =
            CheckDuplicateArticles(listedOnly ? SearchScope::ListedOnly : SearchScope::WholeList,
                                   numeric ? DuplicateCode::Numeric : DuplicateCode::Alphanumeric, 1);
        QList<int> selected;
        for (int i = 0; i < int(ArticleList[1].size()); ++i)
            if (ArticleList[1][std::size_t(i)].Selected) selected << i;
        QCOMPARE(selected, expected);
        QCOMPARE(count, expected.size());
        // The check must have closed its wait window by the time it returns, while the message
        // stays readable. Only its first 19 characters are compared, the length of the expected
        // heading, so any text after them is free to vary.
        QVERIFY(!WaitWindowShown);
        QCOMPARE(WaitWindow().message.left(19), QStringLiteral("Controllo duplicati"));
    }

    // --- Listing and the table ------------------------------------------------------------

    void markListed_data() {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<Codes>("expected");
        // Without "keep" the old listing is discarded: 10 was listed but not selected, so it goes.
        // With "keep" the result is the union of both sets.
        QTest::newRow("neither: the selected") << false << false << Codes{20, 30};
        QTest::newRow("keep: the listed too") << true << false << Codes{10, 20, 30};
        QTest::newRow("show all") << false << true << Codes{10, 20, 30, 40, 50, 60, 70, 80, 90};
    }
    void markListed() {
        QFETCH(bool, keep);
        QFETCH(bool, showAll);
        QFETCH(Codes, expected);
        SetFlags(&ArticleNode::Selected, {20, 30});
        SetFlags(&ArticleNode::Listed, {10, 20});
        QCOMPARE(MarkListedArticles(keep, showAll, 1), expected.size());
        QCOMPARE(ListedCodes(), expected);
    }

    void tableRows_data() {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("rows");  // the heading row included
        QTest::newRow("none") << 0 << 30;
        QTest::newRow("10") << 10 << 30;
        QTest::newRow("29") << 29 << 30;
        // The table has at least 30 rows with its heading, hence room for 29 articles. The
        // thirtieth makes it grow to 31.
        QTest::newRow("30") << 30 << 31;
        QTest::newRow("45") << 45 << 46;
    }
    void tableRows() {
        QFETCH(int, listed);
        QFETCH(int, rows);
        ArticleList[1].clear();
        // Codes run from 1 to 50 in list order, so the article in table row n, counted from 0, has
        // code n + 1.
        for (int i = 0; i < 50; ++i) AddArticleNode(1, i + 1, QString::number(i + 1), "M", "VOCE");
        for (int i = 0; i < listed; ++i) ArticleList[1][std::size_t(i)].Selected = 1;
        MarkListedArticles(false, false, 1);
        QCOMPARE(ArticleTableRowCount(listed), rows);
        ArticleListModel model;
        model.fill(1, false, true);
        // rowCount leaves out the heading row that ArticleTableRowCount includes, hence the 1
        // added.
        QCOMPARE(model.rowCount() + 1, rows);
        QCOMPARE(model.listedCount(), listed);
        // Every listed article has its row; the rows after them are empty.
        if (listed > 0) QCOMPARE(model.cellText(listed - 1, ColCode), QString::number(listed));
        // Skipped when the listed articles fill the model: with 29 listed there are 29 model rows
        // and no empty one to read.
        if (listed < model.rowCount()) QCOMPARE(model.cellText(listed, ColCode), QString());
    }

    void tableCells() {
        PriceColumnRounding = {24, 24, 1};
        ArticleList[1][3].Prices = {12.5, 0, 3};
        ArticleList[1][3].Selected = 1;
        // Listing everything makes table rows coincide with node indices, so row 3 below is the
        // article with code 40.
        MarkListedArticles(false, true, 1);
        ArticleListModel model;
        model.fill(1, true, true);
        QCOMPARE(model.columnCount(), 11);
        QCOMPARE(model.headerData(ColDescription, Qt::Horizontal, Qt::DisplayRole).toString(), "Descrizione");
        QCOMPARE(model.cellText(3, ColSelected), "#####");
        QCOMPARE(model.cellText(2, ColSelected), QString());
        QCOMPARE(model.cellText(3, ColCode), "40");
        // Shown with a capital first letter and the rest in lower case, accents included; the
        // trailing blank is kept.
        QCOMPARE(model.cellText(3, ColDescription), "Acciaio in barre per cemento armato ");
        QCOMPARE(model.cellText(4, ColDescription),
                 QStringLiteral("Porta in legno di ciliegio, qualità extra"));
        QCOMPARE(model.cellText(3, ColPrice2), QString());  // blank when zero
        QCOMPARE(model.cellText(3, ColPrice3), "3");
        QCOMPARE(model.cellText(0, ColSubCategory), "3");
        // A subcategory of 0 is shown as blank, like a zero price.
        QCOMPARE(model.cellText(1, ColSubCategory), QString());
        // Colours: the code in red, selected rows in maroon on their own background.
        QCOMPARE(model.data(model.index(3, ColAlphaCode), Qt::ForegroundRole).value<QColor>(),
                 QColor(255, 0, 0));
        QCOMPARE(model.data(model.index(3, ColDescription), Qt::ForegroundRole).value<QColor>(),
                 QColor(128, 0, 0));
        QCOMPARE(model.data(model.index(2, ColDescription), Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::black));
        QCOMPARE(model.data(model.index(3, ColDescription), Qt::BackgroundRole).value<QColor>(),
                 ArticleListModel::selectedRowsColour());
        QCOMPARE(model.data(model.index(2, ColDescription), Qt::BackgroundRole).value<QColor>(),
                 QColor(Qt::white));
        // The selection column has a background of its own, even on a row that isn't selected.
        QVERIFY(model.data(model.index(2, ColSelected), Qt::BackgroundRole).value<QColor>() !=
                QColor(Qt::white));
        // Alignment is a set of flags and may include a vertical part, so a single bit is tested
        // instead of comparing the whole value.
        QVERIFY(model.data(model.index(3, ColCode), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        QVERIFY(model.data(model.index(3, ColAlphaCode), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);

        // Refilling the same model must replace its layout: fewer columns, and descriptions
        // exactly as stored.
        model.fill(1, false, false);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.cellText(3, ColDescription), "ACCIAIO IN BARRE PER CEMENTO ARMATO ");
        // The rows read the nodes: a flag set later shows at once.
        ArticleList[1][2].Selected = 1;
        QCOMPARE(model.cellText(2, ColSelected), "#####");
        // One model row remains, which makes two with the heading.
        model.shrink();
        QCOMPARE(model.rowCount() + 1, 2);
    }

    // --- Preset searches and the seam -------------------------------------------------------

    void presetSearch_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<SearchField>("field");  // of the search that ran last
        QTest::addColumn<Codes>("expected");
        QTest::newRow("description") << 1 << " malta " << true << SearchField::Description << Codes{20};
        // No description contains "B.02", so a second search runs on the alphanumeric codes and
        // finds 30 and 40. Kind 1 reports failure only when that one finds nothing either.
        QTest::newRow("description, then codes")
            << 1 << "b.02" << true << SearchField::AlphaCode << Codes{30, 40};
        QTest::newRow("description, nothing") << 1 << "zzz" << false << SearchField::AlphaCode << Codes{};
        QTest::newRow("alpha begins")
            << 2 << "c.03.00" << true << SearchField::AlphaCode << Codes{50, 60, 70};
        // Kind 2 reports true even with no match, unlike kind 1, so callers can't take the result
        // as proof that something was selected.
        QTest::newRow("alpha, nothing still shows")
            << 2 << "zzz" << true << SearchField::AlphaCode << Codes{};
        QTest::newRow("numeric begins") << 3 << "9" << true << SearchField::NumericCode << Codes{90};
    }
    void presetSearch() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(SearchField, field);
        QFETCH(Codes, expected);
        // Filled in by the call with the search that ran last, including its normalised text. For
        // kind 1 the match stays "contains" even after moving on to the codes.
        ArticleSearch search;
        QCOMPARE(RunPresetSearch(kind, text, 1, search), found);
        QCOMPARE(search.field, field);
        QCOMPARE(search.text, text.trimmed().toUpper());
        QCOMPARE(search.match, kind == 1 ? MatchMode::Contains : MatchMode::BeginsWith);
        QCOMPARE(SelectedCodes(), expected);
    }

    void selectArticlesSeam() {
        SetFlags(&ArticleNode::Selected, {10, 20});
        // Without a window nothing is chosen, and nothing stays selected.
        QVERIFY(!PickArticles(false, 1));
        QCOMPARE(SelectedCodes(), Codes{});

        QList<ArticleSelectionRequest> asked;
        // Stands in for the selection window: it records the request, selects article 60 and
        // refuses when the text is "NO". It selects before refusing, so the callers have to undo
        // that selection themselves.
        SetArticleSelector([&](const ArticleSelectionRequest& r) {
            asked << r;
            SetFlags(&ArticleNode::Selected, {60});
            return r.text != "NO";
        });
        QVERIFY(PickArticleByText(true, 1, true, "pittura"));
        QCOMPARE(SelectedCodes(), Codes{60});
        // With false as third argument the request carries search kind 0 instead of 1.
        QVERIFY(PickArticleByText(true, 1, false, "x"));
        QVERIFY(PickArticleBy(false, 1, 3, "7"));
        QVERIFY(!PickArticleBy(false, 1, 2, "NO"));
        QCOMPARE(SelectedCodes(), Codes{});  // a false answer leaves nothing selected
        // The first PickArticles call isn't counted, as it came before the selector was installed.
        QCOMPARE(asked.size(), 4);
        QCOMPARE(asked[0].searchKind, 1);
        QVERIFY(asked[0].single);
        QCOMPARE(asked[1].searchKind, 0);
        QCOMPARE(asked[2].searchKind, 3);
        QCOMPARE(asked[2].text, "7");
        // The selector would accept this empty text, so the refusal comes from the slot number.
        QVERIFY(!SelectArticles(false, 5, 0, QString()));  // no such slot
    }

    // --- Choosing a price list --------------------------------------------------------------

    void choosePriceListFile_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("no title") << ""
                                  << "Listino 2024"
                                  << "Elenco prezzi da aprire"
                                  << "Listino 2024";
        // Only the last part of the path is proposed as file name; the folder is dropped.
        QTest::newRow("title, name with folder") << "Elenco prezzi da selezionare"
                                                 << "/dati/Lavori/Listino_B"
                                                 << "Elenco prezzi da selezionare"
                                                 << "Listino_B";
        // A name containing a point isn't proposed at all, and the dialog starts with an empty
        // name.
        QTest::newRow("a point: no name") << "X"
                                          << "Listino.v2"
                                          << "X"
                                          << "";
    }
    void choosePriceListFile() {
        QFETCH(QString, title);
        QFETCH(QString, path);
        QFETCH(QString, shownTitle);
        QFETCH(QString, proposed);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // With the working folder mode set below, the dialog has to start in the folder of this
        // reference list, not in the folder of the path passed in.
        PriceListFile[1] = folder.path("Riferimento/Regione");
        QDir().mkpath(folder.path("Riferimento"));
        Settings.WorkingFolderMode = 1;
        // One answer is queued. The first call uses it up, and the second finds the queue empty,
        // which counts as a cancelled dialog.
        dialogs.openFiles.enqueue(folder.path("Nuovo elenco.e7p"));
        QString chosen = path;
        QVERIFY(ChoosePriceListFile(title, chosen));
        // The chosen path is returned without its ".e7p" extension, the form in which
        // PriceListFile holds paths.
        QCOMPARE(chosen, folder.path("Nuovo elenco"));
        QCOMPARE(dialogs.fileRequests.size(), 1);
        const FileDialogRequest& r = dialogs.fileRequests.first();
        QCOMPARE(r.title, shownTitle);
        QCOMPARE(r.filter, "Elenco prezzi|*.e7p");
        QCOMPARE(r.fileName, proposed);
        // Both sides are normalised so that a trailing slash or doubled separator can't make equal
        // folders differ.
        QCOMPARE(QDir::cleanPath(r.startFolder), QDir::cleanPath(folder.path("Riferimento")));
        QVERIFY(r.allowNewFile);

        // Cancelled: the path stays.
        QString kept = path;
        QVERIFY(!ChoosePriceListFile(title, kept));
        QCOMPARE(kept, path);
    }

    void chooseReferencePriceList() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // A list on disk with two articles, and an empty one in slot 1.
        LoadPriceList(folder.path("Regione"), 1);
        // Added while "Regione" is the list in slot 1. Loading "Vuoto" next empties the slot, so
        // finding these two articles again later shows that they were stored with their list.
        AddArticle(1, 7, "R.1", "Prima voce");
        AddArticle(1, 8, "R.2", "Seconda voce");
        LoadPriceList(folder.path("Vuoto"), 1);
        QCOMPARE(ArticleList[1].size(), std::size_t(0));

        // Cancelled: nothing changes and nothing is reloaded.
        ArticleList[1].push_back(ArticleNode());
        // The blank node added just before exists in memory only. A reload of "Vuoto" would bring
        // the size back to 0, so a size of 1 proves that cancelling didn't reload.
        QVERIFY(!ChooseReferencePriceList("Elenco prezzi da selezionare"));
        QCOMPARE(PriceListFile[1], folder.path("Vuoto"));
        QCOMPARE(ArticleList[1].size(), std::size_t(1));

        dialogs.openFiles.enqueue(folder.path("Regione.e7p"));
        QVERIFY(ChooseReferencePriceList("Elenco prezzi da selezionare"));
        QCOMPARE(dialogs.fileRequests.last().title, "Elenco prezzi da selezionare");
        QCOMPARE(PriceListFile[1], folder.path("Regione"));
        // Two articles and not three: choosing a list replaces the contents of the slot, blank
        // node included.
        QCOMPARE(ArticleList[1].size(), std::size_t(2));
        QCOMPARE(ArticleList[1][1].AlphaCode, "R.2");
        QCOMPARE(DisplayFileName(PriceListFile[1]), DisplayFileName(folder.path("Regione")));

        // A name that does not exist yet starts an empty list of that name.
        dialogs.openFiles.enqueue(folder.path("Nuovo"));
        QVERIFY(ChooseReferencePriceList("Nuovo Elenco Prezzi"));
        QCOMPARE(PriceListFile[1], folder.path("Nuovo"));
        QVERIFY(ArticleList[1].empty());
    }
};

// The generated ".moc" file has to be included after the class, because a Q_OBJECT class defined
// in a .cpp file needs its meta-object code compiled in the same unit.
QUIB_TEST_GUILESS_MAIN(TestArticleSelection)
#include "tst_article_selection.moc"
