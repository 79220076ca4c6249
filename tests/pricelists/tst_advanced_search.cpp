/*
 * Checks the searches that mark articles of a price list as selected: by code, by code range, by
 * the start of the description, by phrases and by use in other documents. Each test runs on a new
 * list of five articles, written to a temporary folder and loaded in slot 1, where node n holds
 * numeric code n + 1. A search leaves its result in the Selected flags of the global ArticleList.
 * The tests read those flags back as node indexes, not article codes, and compare them along with
 * returned counts and the error boxes the scripted dialogs caught.
 */
#include "core/text.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"
#include "pricelists/advanced_search.h"
#include "pricelists/article_selection.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// The error boxes shown, as the scripted dialogs record them.
QStringList ErrorBoxes(const QStringList& texts) {
    QStringList out;
    // No texts give an empty list, so a row without messages also checks that no box was shown.
    for (const QString& t : texts) out << QStringLiteral("Errore: ") + t;
    return out;
}

// Walks the list in order, so the indexes come out ascending and the expected lists must be
// written that way too.
QList<int> SelectedOfSlot1() {
    QList<int> nodes;
    for (int i = 0; i < int(ArticleList[1].size()); ++i)
        if (ArticleList[1][std::size_t(i)].Selected) nodes << i;
    return nodes;
}

// 70 words of four characters: 280 characters, so that the seven 41-character lines of the
// first 250-character piece end inside the phrase that follows.
QString LongFiller() {
    QString s;
    // The blank that ends each word also separates the filler from the text appended to it. Seven
    // lines of 41 hold at most 287 characters, seven more than the filler, which is room for
    // "trave" but not for the whole phrase.
    for (int i = 0; i < 70; ++i) s += QStringLiteral("abc ");
    return s;
}

}  // namespace

class TestAdvancedSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    // The program state is reset before the list is loaded, and the list is reloaded last so that
    // ArticleList[1] holds the five articles just added.
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        LoadPriceList(folder_->path("Listino"), 1);
        AddArticle(1, 1, "A.1", "Scavo di sbancamento", "Scavo di sbancamento in terreno di qualsiasi natura");
        // The full text has two blanks in "portante  in" on purpose: the phrase rows look for it
        // with one.
        AddArticle(1, 2, "A.2", "Muratura in mattoni e malta", "Muratura portante  in mattoni pieni e malta");
        AddArticle(1, 3, "B.1", "Trave in acciaio", LongFiller() + "trave in acciaio zincato");
        // The line break makes two paragraphs, and the odd capitals of "Trave IN" let the
        // case-sensitive rows tell this article from B.1.
        AddArticle(1, 4, "B.2", "Intonaco civile", "Intonaco civile per interni\nTrave IN legno");
        AddArticle(1, 5, "C.1", "Pittura lavabile", "Pittura lavabile a due mani");
        ReloadPriceList(1);
    }
    // Taken down in the reverse order of init.
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // With exact codes both boxes must name the same article. A number that does not read is
    // reported and then left out of the search, and a search left with no code selects the whole
    // list.
    void codePage_data() {
        QTest::addColumn<QString>("numeric");
        QTest::addColumn<QString>("alpha");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("messages");
        const QList<int> all{0, 1, 2, 3, 4};
        // The blanks around the number are ignored: " 2 " finds code 2, which is node 1.
        QTest::newRow("numeric code found") << " 2 " << "" << false << QList<int>{1} << QStringList{};
        QTest::newRow("alphanumeric code found") << "" << "b.1" << false << QList<int>{2} << QStringList{};
        QTest::newRow("both codes found") << "3" << "B.1" << false << QList<int>{2} << QStringList{};
        // Code 3 is node 2 and A.1 is node 0. No article has both, so the result is the error and
        // not the two articles together.
        QTest::newRow("codes of two articles") << "3" << "A.1" << false << QList<int>{}
                                               << QStringList{"Articolo non in elenco"};
        QTest::newRow("no such code") << "9" << "" << false << QList<int>{} << QStringList{"Articolo non in elenco"};
        QTest::newRow("bad number, no code left") << "x2" << "" << false << all
                                                  << QStringList{"Codice numerico errato"};
        QTest::newRow("bad number, alphanumeric code") << "x2" << "A.2" << false << QList<int>{1}
                                                       << QStringList{"Codice numerico errato"};
        QTest::newRow("both empty") << "" << "" << false << all << QStringList{};
        // The part "a." fits A.1 and A.2 whatever the case, and the 2 in the numeric box does not
        // narrow the result to A.2.
        QTest::newRow("partial") << "2" << "a." << true << QList<int>{0, 1} << QStringList{};
        QTest::newRow("partial, empty") << "" << "  " << true << all << QStringList{};
    }
    void codePage() {
        QFETCH(QString, numeric);
        QFETCH(QString, alpha);
        QFETCH(bool, partial);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, messages);
        ArticleList[1].selected(4) = 1;  // a selection left from before counts for nothing
        const int n = SearchCodePage(numeric, alpha, partial, 1);
        QCOMPARE(SelectedOfSlot1(), selected);
        // The count returned has to agree with the flags set in the list.
        QCOMPARE(n, int(selected.size()));
        QCOMPARE(dialogs_->messages(), ErrorBoxes(messages));
    }

    // Both pages share one table: "page" chooses the function called, and "second" has no use in
    // the description rows.
    void rangeAndDescription_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("messages");
        const QStringList bad{"Codici \"da .. a\" errati"};
        // An empty bound leaves that side open, so "to 3" takes codes 1 to 3, nodes 0 to 2.
        QTest::newRow("range: to only") << "range" << "" << "3" << QList<int>{0, 1, 2} << QStringList{};
        QTest::newRow("range: from only") << "range" << "4" << "" << QList<int>{3, 4} << QStringList{};
        QTest::newRow("range: both empty") << "range" << " " << "" << QList<int>{0, 1, 2, 3, 4} << QStringList{};
        // A bound that does not read is 0 and not open. From 0 to 2 still takes codes 1 and 2.
        QTest::newRow("range: bad from counts as 0") << "range" << "uno" << "2" << QList<int>{0, 1} << bad;
        // Here the same rule gives the range 2 to 0, which holds no code, so nothing is selected.
        // An open bound would have selected nodes 1 to 4.
        QTest::newRow("range: bad to counts as 0") << "range" << "2" << "due" << QList<int>{} << bad;
        // The leading blank is dropped and case is ignored, so this matches the beginning of
        // "Muratura in mattoni e malta".
        QTest::newRow("description start") << "description" << " muratura" << "" << QList<int>{1} << QStringList{};
        QTest::newRow("description: not the middle") << "description" << "MATTONI" << "" << QList<int>{}
                                                     << QStringList{};
        QTest::newRow("description empty") << "description" << "  " << "" << QList<int>{0, 1, 2, 3, 4}
                                           << QStringList{};
    }
    void rangeAndDescription() {
        QFETCH(QString, page);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, messages);
        if (page == "range")
            SearchCodeRange(first, second, 1);
        else
            SearchDescriptionPage(first, 1);
        QCOMPARE(SelectedOfSlot1(), selected);
        QCOMPARE(dialogs_->messages(), ErrorBoxes(messages));
    }

    // The fixture's long paragraph really is cut inside the phrase by 250-character pieces.
    void fixtureCutsThePhrase() {
        // Guards the row "across a former cut" below: if the fixture text changed so that the
        // phrase fitted in one piece, that row would pass without testing anything.
        QVERIFY(LoadArticleByNumber(ArticleList[1][2].ArticleNo, 1));
        std::size_t cursor = 0;
        const QString piece = UpperText(ReadDescriptionParagraph(ArticleData.FullText, cursor, 250));
        QVERIFY(piece.contains("TRAVE"));
        QVERIFY(!piece.contains("TRAVE IN ACCIAIO"));
    }

    // A row lists the nodes whose chosen description holds each phrase that is not blank. The kind
    // of description travels through the table as an int and is cast back in the test.
    void phrases_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("selected");
        using K = PhraseDescription;
        QTest::newRow("across a former cut") << "trave in acciaio" << "" << true << int(K::Full) << QList<int>{2};
        QTest::newRow("case ignored") << "TRAVE IN" << "" << true << int(K::Full) << QList<int>{2, 3};
        // The full text of B.1 has "trave in" in small letters, so with case checked just the
        // second paragraph of B.2 fits.
        QTest::newRow("case checked") << "Trave IN" << "" << false << int(K::Full) << QList<int>{3};
        QTest::newRow("case checked, no hit") << "TRAVE in" << "" << false << int(K::Full) << QList<int>{};
        QTest::newRow("second phrase only") << "  " << "malta" << true << int(K::Short) << QList<int>{1};
        QTest::newRow("blanks in the text collapsed") << "portante in" << "" << true << int(K::Full)
                                                      << QList<int>{1};
        QTest::newRow("blanks collapsed for the second phrase") << "malta" << "portante in" << true << int(K::Full)
                                                                << QList<int>{1};
        // The two phrases are looked for independently and may stand in different paragraphs of
        // one article.
        QTest::newRow("two phrases, two paragraphs") << "interni" << "legno" << true << int(K::Full)
                                                     << QList<int>{3};
        // One phrase has to lie within a paragraph: "interni" ends the first and "Trave" begins
        // the second, and the two are not joined.
        QTest::newRow("a phrase across paragraphs") << "interni trave" << "" << true << int(K::Full)
                                                    << QList<int>{};
        // With Both, one and the same description must hold the two phrases. "terreno" is in the
        // full text alone, but "sbancamento" is there as well, so A.1 is found.
        QTest::newRow("Tutto: both in the full one") << "sbancamento" << "terreno" << true << int(K::Both)
                                                     << QList<int>{0};
        // The first phrase in the short description only, the second in the full one only.
        QTest::newRow("Tutto: split over the two") << "mattoni e malta" << "portante" << true << int(K::Both)
                                                   << QList<int>{};
        QTest::newRow("Tutto: both in the short one") << "pittura" << "lavabile" << true << int(K::Both)
                                                      << QList<int>{4};
        // The short description has "pittura" but not "mani". The full one has both, so the
        // article counts.
        QTest::newRow("Tutto: the second in the full one") << "pittura" << "mani" << true << int(K::Both)
                                                           << QList<int>{4};
        QTest::newRow("Ridotta: not in the short one") << "terreno" << "" << true << int(K::Short) << QList<int>{};
    }
    void phrases() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, ignoreCase);
        QFETCH(int, kind);
        QFETCH(QList<int>, selected);
        // A flag left from before must not survive the scan, or node 1 would turn up in rows that
        // do not expect it.
        ArticleList[1].selected(1) = 1;
        const PhraseSearchRequest request{first, second, ignoreCase, PhraseDescription(kind)};
        QCOMPARE(RunPhraseScan(request, 1), int(selected.size()));
        QCOMPARE(SelectedOfSlot1(), selected);
        // The last article examined is the current one and the working article.
        QCOMPARE(CurrentArticle[1], 4);
        QCOMPARE(ArticleData.AlphaCode, QStringLiteral("C.1"));
    }

    void countersAndCancel() {
        const PhraseSearchRequest request{"in", "", true, PhraseDescription::Short};
        QList<PhraseScanCounters> seen;
        int found = RunPhraseScan(request, 1, [&](const PhraseScanCounters& c) { seen << c; });
        QCOMPARE(found, 3);  // "Muratura in", "Trave in", "Intonaco"
        // The last report carries the final figures, so a progress display ends on the true
        // totals.
        QCOMPARE(seen.last().total, 5);
        QCOMPARE(seen.last().examined, 5);
        QCOMPARE(seen.last().found, 3);

        // Stopped before the third article: two examined, what they held found.
        int asked = 0;
        seen.clear();
        // The stop question comes before each article. It is false for the first two and true the
        // third time, so A.1 and A.2 are examined and A.2 alone contains "in". The selection made
        // up to then is kept, while that of the full run above is gone.
        found = RunPhraseScan(request, 1, [&](const PhraseScanCounters& c) { seen << c; },
                              [&] { return ++asked > 2; });
        QCOMPARE(seen.last().examined, 2);
        QCOMPARE(found, 1);
        QCOMPARE(SelectedOfSlot1(), QList<int>{1});
    }

    // One phrase that is not blank is enough to start a scan, in either box, but an empty list has
    // nothing to scan. The list is freed last because the checks before it need its articles.
    void nothingToLookFor() {
        QVERIFY(!PhraseSearchWanted({" ", "", true, PhraseDescription::Full}, 1));
        QVERIFY(PhraseSearchWanted({"", "x", true, PhraseDescription::Full}, 1));
        FreeArticleList(1);
        QVERIFY(!PhraseSearchWanted({"x", "", true, PhraseDescription::Full}, 1));
    }

    // "utilizzati dal": the articles of the bill and of the book add up; "non" leaves those
    // of neither.
    void usedByDocuments() {
        // The paths are passed to the search without an extension. The files are saved as .c6d for
        // the bill and .L6d for the book.
        const QString bill = folder_->path("Lavoro");
        const QString book = folder_->path("Contabilita");
        RowList billRows;
        AppendRowNode(billRows).Code = 1;
        // A second row with the same code: the search returns the number of articles, so code 1
        // still counts once.
        AppendRowNode(billRows).Code = 1;
        QVERIFY(SaveRowFile(bill + ".c6d", billRows, RowFileHeader()));
        RowList bookRows;
        AppendRowNode(bookRows).Code = 3;
        // This row names its article by the alphanumeric code alone, in small letters, and still
        // finds C.1 at node 4.
        AppendRowNode(bookRows).AlphaCode = QStringLiteral("c.1");
        QVERIFY(SaveRowFile(book + ".L6d", bookRows, RowFileHeader()));

        QCOMPARE(SearchUsedByDocuments(true, bill, false, book, 1), 1);
        QCOMPARE(SelectedOfSlot1(), (QList<int>{0}));
        // A document that is switched off adds nothing, even though its path is passed and the
        // file exists.
        QCOMPARE(SearchUsedByDocuments(false, bill, true, book, 1), 2);
        QCOMPARE(SelectedOfSlot1(), (QList<int>{2, 4}));
        QCOMPARE(SearchUsedByDocuments(true, bill, true, book, 1), 3);
        QCOMPARE(SelectedOfSlot1(), (QList<int>{0, 2, 4}));
        // Returns how many articles are selected afterwards: three of five were, so two are now.
        QCOMPARE(InvertSelection(1), 2);
        QCOMPARE(SelectedOfSlot1(), (QList<int>{1, 3}));
        // A document that can't be read selects nothing for it.
        QCOMPARE(SearchUsedByDocuments(true, folder_->path("Manca"), true, book, 1), 2);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QUIB_TEST_GUILESS_MAIN(TestAdvancedSearch)
#include "tst_advanced_search.moc"
