/*
 * Checks the tools that edit article descriptions: splitting the lines of a text box into a chain
 * of short lines and joining them again, shortening, replacing words, adding text and showing the
 * size. Most tests come in pairs, where the function ending in _data fills a table and its partner
 * runs once for each row, fetching the columns by name. The article, the remembered final line and
 * the find and replace words are globals, so the program state is reset before each run. Questions
 * to the user are answered by scripted replies or by a callback set in the test.
 */
#include "pricelists/description_tools.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Appends each string as a text of its own. The chain stores a text with a closing blank, which is
// why "intatta" is later expected as "intatta ".
DescriptionChain ChainOf(const QStringList& paragraphs) {
    DescriptionChain chain;
    for (const QString& p : paragraphs) AppendDescriptionText(chain, p);
    return chain;
}

// Gives one number per chain line, 1 where a paragraph ends and 0 where it goes on, so a single
// comparison checks both the number of pieces and where the paragraphs break.
QList<int> ParagraphEnds(const DescriptionChain& chain) {
    QList<int> ends;
    for (const DescriptionLine& line : chain) ends << line.ParagraphEnd;
    return ends;
}

}  // namespace

// Each data row counts as a run of its own, with init called before it.
class TestDescriptionTools : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // A box line of 100 characters becomes three chain lines of 41, 41 and 18 characters,
    // only the last one ending the paragraph.
    void longLineCutInPieces() {
        // The line already ends in a blank, so nothing is added to it and it can come back from
        // the chain unchanged.
        const QString line = QString(99, QLatin1Char('a')) + QLatin1Char(' ');
        // The old text must be gone afterwards: storing the box replaces the chain and doesn't
        // append to it.
        DescriptionChain chain = ChainOf({QStringLiteral("vecchio")});
        StoreBoxInChain({line}, chain);
        QCOMPARE(chain.size(), std::size_t(3));
        QCOMPARE(chain[0].Text.size(), 41);
        QCOMPARE(chain[1].Text.size(), 41);
        QCOMPARE(chain[2].Text.size(), 18);
        QCOMPARE(ParagraphEnds(chain), (QList<int>{0, 0, 1}));
        QCOMPARE(ChainToBoxLines(chain), QStringList{line});
    }

    void boxLinesToChain_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("ends");
        // Lines of blanks count as empty too, so both closing lines go and "Scavo" ends the only
        // paragraph.
        QTest::newRow("blank lines at the end dropped")
            << QStringList{"Scavo", "", "  "} << QStringList{"Scavo "} << QList<int>{1};
        // Between filled lines an empty one is kept, as a paragraph holding a single blank;
        // dropping it would lose the spacing the user typed.
        QTest::newRow("an empty line inside is an empty paragraph")
            << QStringList{"Scavo", "", "a mano."} << QStringList{"Scavo ", " ", "a mano. "}
            << QList<int>{1, 1, 1};
        QTest::newRow("all blank: no description") << QStringList{"", " "} << QStringList{} << QList<int>{};
        // The closing blank makes 42 characters, yet there is one paragraph end and so one chain
        // line: the blank doesn't start a second piece.
        QTest::newRow("exactly 41 characters")
            << QStringList{QString(41, 'b')} << QStringList{QString(41, 'b') + " "} << QList<int>{1};
    }
    void boxLinesToChain() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, ends);
        DescriptionChain chain;
        StoreBoxInChain(lines, chain);
        QCOMPARE(ChainTexts(chain), texts);
        QCOMPARE(ParagraphEnds(chain), ends);
    }

    // Head and tail are numbers of characters to keep from the start and the end of the
    // description.
    void shortDescription_data() {
        QTest::addColumn<QStringList>("full");
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("tail");
        QTest::addColumn<QStringList>("expected");
        // The lines have 21 + 19 = 40 characters, which head and tail cover exactly with 30 + 10,
        // so nothing is left out and the line breaks stay.
        QTest::newRow("short enough: copied line for line")
            << QStringList{"Scavo di sbancamento ", "in terreno sciolto "} << 30 << 10
            << QStringList{"Scavo di sbancamento ", "in terreno sciolto "};
        // The first 10 characters are "alfa beta ", blank included, and the mark brings its own
        // blank, hence the two blanks. The last 8 are "ta theta", and the broken word in front is
        // dropped, leaving "theta".
        QTest::newRow("one line: head, mark, whole last word")
            << QStringList{"alfa beta gamma delta epsilon zeta eta theta"} << 10 << 8
            << QStringList{"alfa beta  [...] theta"};
        // "Scavo " uses 6 of the 12 characters. The other 6 would be "alfa b", which is cut back
        // to "alfa " so that no broken word is left before the mark.
        QTest::newRow("whole lines first, then joined with the head")
            << QStringList{"Scavo ", "alfa beta gamma delta epsilon"} << 12 << 8
            << QStringList{"Scavo alfa  [...] epsilon"};
        // With a tail of 2 nothing follows the mark, and the mark then has no closing blank.
        QTest::newRow("no tail wanted") << QStringList{"alfa beta gamma delta epsilon zeta eta theta"} << 10
                                        << 2 << QStringList{"alfa beta  [...]"};
        const QString x(200, 'x'), y(100, 'y');
        // There is no blank to cut at, so the head is simply the first 5 characters. The tail of
        // 300 would take in both long lines, but only 151 of the 200 x are left: what is too long
        // goes from the front of the tail, and the end of the description is kept whole.
        QTest::newRow("long tail cut from the front")
            << QStringList{"abcdefghij", x, y} << 5 << 300
            << QStringList{"abcde [...] " + QString(151, 'x') + " " + y};
    }
    void shortDescription() {
        QFETCH(QStringList, full);
        QFETCH(int, head);
        QFETCH(int, tail);
        QFETCH(QStringList, expected);
        QCOMPARE(MakeShortDescriptionLines(full, head, tail), expected);
    }

    void replaceInLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QStringList>("expected");
        // The lines are joined before the search, and after a replacement the result stays one
        // line.
        QTest::newRow("three lines become one")
            << QStringList{"Scavo in terreno ", "di qualsiasi ", "natura "} << "qualsiasi"
            << "ogni" << true << QStringList{"Scavo in terreno di ogni natura "};
        // The search goes on after the inserted text. Starting again inside it would find the word
        // there without end.
        QTest::newRow("a replacement holding the word") << QStringList{"a-a"} << "a"
                                                        << "aa" << true << QStringList{"aa-aa"};
        QTest::newRow("case counts") << QStringList{"Malta malta"} << "malta"
                                     << "calce" << true << QStringList{"Malta calce"};
        // The blank belongs to the word, so both occurrences go together with their blanks and
        // only "x" is left.
        QTest::newRow("word removed") << QStringList{"abc abc x"} << "abc "
                                      << "" << true << QStringList{"x"};
        // Matches are taken from the left and don't overlap: the first two letters become "b" and
        // the third stays.
        QTest::newRow("overlapping occurrences") << QStringList{"aaa"} << "aa"
                                                 << "b" << true << QStringList{"ba"};
        // The lines are joined with nothing between them, so "cestr" is found across the break in
        // "calcestruzzo".
        QTest::newRow("across two lines") << QStringList{"calce", "struzzo"} << "cestr"
                                          << "c-estr" << true << QStringList{"calc-estruzzo"};
        // Without a match the box keeps its separate lines, so an unsuccessful search doesn't
        // change the layout.
        QTest::newRow("not found: lines kept") << QStringList{"uno ", "due "} << "tre"
                                               << "3" << false << QStringList{"uno ", "due "};
        // An empty word would match at each position, so it counts as not found.
        QTest::newRow("empty word") << QStringList{"uno ", "due "} << ""
                                    << "x" << false << QStringList{"uno ", "due "};
    }
    void replaceInLines() {
        QFETCH(QStringList, lines);
        QFETCH(QString, word);
        QFETCH(QString, replacement);
        QFETCH(bool, replaced);
        QFETCH(QStringList, expected);
        QCOMPARE(ReplaceInDescriptionBox(lines, word, replacement), replaced);
        QCOMPARE(lines, expected);
    }

    // The column "text" has two meanings: with replace false it is the text to add at the end, and
    // the replacement is left empty; with replace true it is the word to look for.
    void rewriteDescription_data() {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("paragraphs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("after a full stop: a new paragraph")
            << true << QStringList{"Scavo a mano."} << "Compreso il trasporto"
            << "" << false << QStringList{"Scavo a mano. ", "Compreso il trasporto "};
        QTest::newRow("after a question mark") << true << QStringList{"Scavo?"} << "Si"
                                               << "" << false << QStringList{"Scavo? ", "Si "};
        // The stored text already ends in a blank, and the added text follows it directly, so
        // there is one blank between them and not two.
        QTest::newRow("otherwise joined after one blank")
            << true << QStringList{"Scavo a mano"} << "compreso il trasporto"
            << "" << false << QStringList{"Scavo a mano compreso il trasporto "};
        // Replacing joins the two paragraphs into one line, as it does in the box.
        QTest::newRow("every occurrence replaced")
            << true << QStringList{"Scavo a mano.", "Rinterro a mano."} << "mano"
            << "macchina" << true << QStringList{"Scavo a macchina. Rinterro a macchina. "};
        QTest::newRow("the short description") << false << QStringList{"Muratura"} << "in mattoni"
                                               << "" << false << QStringList{"Muratura in mattoni "};
    }
    // Only the chosen description may change. The other chain is given a marker text first, so a
    // rewrite of the wrong one, or of both, would show at the end.
    void rewriteDescription() {
        QFETCH(bool, full);
        QFETCH(QStringList, paragraphs);
        QFETCH(QString, text);
        QFETCH(QString, replacement);
        QFETCH(bool, replace);
        QFETCH(QStringList, expected);
        ResetArticleData(false);
        // References, not copies: the functions under test take no chain and work on the global
        // article.
        DescriptionChain& chain = full ? ArticleData.FullText : ArticleData.ShortText;
        DescriptionChain& other = full ? ArticleData.ShortText : ArticleData.FullText;
        chain = ChainOf(paragraphs);
        other = ChainOf({QStringLiteral("intatta")});
        if (full)
            RewriteFullDescription(text, replacement, replace);
        else
            RewriteShortDescription(text, replacement, replace);
        QCOMPARE(ChainToBoxLines(chain), expected);
        QCOMPARE(ChainToBoxLines(other), QStringList{"intatta "});
    }

    void finalLine_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("remembered");
        // The typed line is trimmed before it is added and remembered. On cancel the earlier line
        // stays remembered, while confirming an empty line forgets it and adds nothing.
        QTest::newRow("confirmed") << true << "  Compreso ogni onere " << true << "Compreso ogni onere";
        QTest::newRow("cancelled") << false << "altro" << false << "Riga di prima";
        QTest::newRow("confirmed empty adds nothing") << true << "" << false << "";
    }
    void finalLine() {
        QFETCH(bool, confirmed);
        QFETCH(QString, typed);
        QFETCH(bool, added);
        QFETCH(QString, remembered);
        ScriptedDialogs dialogs;
        FinalDescriptionLine = QStringLiteral("Riga di prima");
        // The reply is queued before the call, which takes it in place of a user's input.
        dialogs.textReplies.enqueue(AskTextReply{confirmed, typed, false});
        QStringList lines{QStringLiteral("Scavo ")};
        QCOMPARE(AskFinalDescriptionLine(lines), added);
        QCOMPARE(dialogs.textRequests.size(), 1);
        QCOMPARE(dialogs.textRequests[0].caption, "Aggiungi riga nella descrizione dell'articolo");
        QCOMPARE(dialogs.textRequests[0].label, "Riga da aggiungere");
        // The line remembered from the last time is offered as the default.
        QCOMPARE(dialogs.textRequests[0].defaultText, "Riga di prima");
        QCOMPARE(FinalDescriptionLine, remembered);
        QCOMPARE(lines, (added ? QStringList{"Scavo ", remembered} : QStringList{"Scavo "}));
    }

    void findAndReplaceWords() {
        QVERIFY(!AskFindReplaceWords());  // no window: nothing asked
        FindWord = QStringLiteral("malta");
        QStringList asked;
        bool answer = false;
        // The callback changes both words even when it returns false. That the globals keep their
        // values then shows that they are taken over only after a confirmation.
        SetFindReplaceDialog([&](QString& find, QString& replace) {
            asked << find << replace;
            find = QStringLiteral("calce");
            replace = QStringLiteral(" gesso");
            return answer;
        });
        QVERIFY(!AskFindReplaceWords());
        QCOMPARE(FindWord, QStringLiteral("malta"));  // Annulla keeps the old words
        answer = true;
        QVERIFY(AskFindReplaceWords());
        // Two calls with two words each. The second call is offered "malta" again, not the "calce"
        // from the cancelled one.
        QCOMPARE(asked, (QStringList{"malta", "", "malta", ""}));
        QCOMPARE(FindWord, QStringLiteral("calce"));
        QCOMPARE(ReplaceWord, QStringLiteral(" gesso"));
        // The callback refers to local variables of this test, so it has to be removed before they
        // go out of scope.
        SetFindReplaceDialog({});
    }

    void sizeText_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty box") << QStringList{} << "";
        // With no characters to count, the second part is left out altogether.
        QTest::newRow("one empty line") << QStringList{""} << "1 rig";
        QTest::newRow("lines and characters") << QStringList{"abc", "de"} << "2 rig  5 car";
        // Thousands are set apart by a blank, and two blanks separate the line count from the
        // character count.
        QTest::newRow("thousands") << QStringList{QString(1234, 'a')} << "1 rig  1 234 car";
    }
    void sizeText() {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QCOMPARE(DescriptionSizeText(lines), text);
    }
};

QUIB_TEST_MAIN(TestDescriptionTools)
#include "tst_description_tools.moc"
