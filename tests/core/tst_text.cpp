/*
 * Compares the results of the text helpers in core/text.h with literal expected values, so a
 * change in their rules shows up as a failing case. Qt Test calls the private slots one by one; a
 * slot whose name ends in _data fills a table, and the slot with the same name without that ending
 * runs once per row, reading the columns by name. The cases share no fields, and init() runs
 * before each of them. Words, captions, number formats and flag letters are Italian, and several
 * cases fix how bytes of the Windows-1252 code page are ordered.
 */
#include "core/text.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;

class TestText : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so a case must
    // not rely on program state that an earlier one set up.
    void init() { test::ResetProgramState(); }

    void blanksAndCleaning() {
        // Only the ends are trimmed; the blank between the letters stays.
        QCOMPARE(TrimBlanks(QStringLiteral(" a b ")), QStringLiteral("a b"));
        // Control characters count as blanks at the ends: tab, CR, LF and 0x01 all go.
        QCOMPARE(TrimBlanks(QStringLiteral("\t\r\na\x01")), QStringLiteral("a"));
        QVERIFY(IsBlank(QStringLiteral("\t  \t")));
        QVERIFY(IsBlank(QString()));
        QVERIFY(NotBlank(QStringLiteral(" x ")));
        // CleanText drops control characters and also trims. Compare DropControlChars below, which
        // gives " ab " with its outer blanks kept, and ControlsToBlanks, which puts one blank in
        // place of each control character and so keeps the length.
        QCOMPARE(CleanText(QStringLiteral("a\tb ")), QStringLiteral("ab"));
        QCOMPARE(CleanText(QStringLiteral(" a\r\nb ")), QStringLiteral("ab"));
        QCOMPARE(DropControlChars(QStringLiteral(" a\tb ")), QStringLiteral(" ab "));
        QCOMPARE(ControlsToBlanks(QStringLiteral("a\tb\n")), QStringLiteral("a b "));
        QCOMPARE(CollapseBlanks(QStringLiteral("a   b  c")), QStringLiteral("a b c"));
        QCOMPARE(RemoveBlanks(QStringLiteral("\t a b c ")), QStringLiteral("abc"));
        QCOMPARE(DeleteBlanks(QStringLiteral(" a b ")), QStringLiteral("ab"));
        // The leading, middle and trailing blanks are counted alike, which makes 3.
        QCOMPARE(CountBlanks(QStringLiteral(" a b ")), 3);
        // Colon, brackets and degree sign go without leaving a blank, so "[n°1]" becomes "n1";
        // accented letters and inner blanks stay, and the ends are trimmed.
        QCOMPARE(KeepKeyChars(QStringLiteral(" Città: [n°1] perché ")), QStringLiteral("Città n1 perché"));
        // The key loses points and blanks and is put in capitals, so "m. q." and "MQ" give the
        // same key.
        QCOMPARE(SearchKey(QStringLiteral("m. q.")), QStringLiteral("MQ"));
        // An empty text passes as all digits, so a caller that needs a number has to test for
        // emptiness separately.
        QVERIFY(AllDigits(QString()));
        QVERIFY(AllDigits(QStringLiteral("0123")));
        QVERIFY(!AllDigits(QStringLiteral("12a")));
        QVERIFY(SameTrimmed(QStringLiteral(" a "), QStringLiteral("a\t")));
        QCOMPARE(TrimUpper(QStringLiteral(" città ")), QStringLiteral("CITTÀ"));
    }

    void upperCaseKeepsLength() {
        // Full Unicode capitals would turn "ß" into "SS" and make the text longer. Leaving it as
        // it is keeps the 9 characters, so positions found in one form hold in the other.
        QCOMPARE(UpperText(QStringLiteral("straße àè")), QStringLiteral("STRAßE ÀÈ"));
        QCOMPARE(LowerText(QStringLiteral("ÀÈ ABC")), QStringLiteral("àè abc"));
        QCOMPARE(SentenceCase(QStringLiteral("SCAVO A MANO")), QStringLiteral("Scavo a mano"));
        // An accented first letter is lowered with the rest and does not get its capital back,
        // unlike the plain "S" in the case above.
        QCOMPARE(SentenceCase(QStringLiteral("ÈCCO")), QStringLiteral("ècco"));
    }

    void capitalizeWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lowerArticles");
        QTest::addColumn<QString>("expected");
        // A lone "E" is lowered even when lowerArticles is false; "DEI" gets its capital with
        // either setting.
        QTest::newRow("e stays lower") << "VIA DEI MILLE E ROMA" << false << "Via Dei Mille e Roma";
        QTest::newRow("same with articles") << "VIA DEI MILLE E ROMA" << true << "Via Dei Mille e Roma";
        // The flag makes the difference for "di": lowered with true, capitalised with false in the
        // next row.
        QTest::newRow("di lowered") << "scavo di sbancamento" << true << "Scavo di Sbancamento";
        QTest::newRow("di kept") << "scavo di sbancamento" << false << "Scavo Di Sbancamento";
        // A word of one letter stays lower even when it is the whole text.
        QTest::newRow("one letter") << "a" << false << "a";
        // Only the start of the text or a blank opens a word here. A hyphen or a point does not,
        // hence "Via-roma" and "S.p.a.".
        QTest::newRow("after hyphen") << "via-roma" << false << "Via-roma";
        QTest::newRow("after point") << "s.p.a. rossi" << false << "S.p.a. Rossi";
        QTest::newRow("trimmed") << "  muro  " << false << "Muro";
        QTest::newRow("empty") << "   " << false << "";
    }
    void capitalizeWords() {
        // QFETCH looks a column up by name and checks its type, so the names and types here must
        // match the addColumn calls.
        QFETCH(QString, text);
        QFETCH(bool, lowerArticles);
        QFETCH(QString, expected);
        QCOMPARE(CapitalizeWords(text, lowerArticles), expected);
    }

    void lowerArticles() {
        QCOMPARE(LowerArticles(QStringLiteral("Posa In Opera Di Tubi Con Giunti")),
                 QStringLiteral("Posa in Opera di Tubi con Giunti"));
        // Two articles sharing a blank are both lowered.
        QCOMPARE(LowerArticles(QStringLiteral("Calce E E Sabbia")), QStringLiteral("Calce e e Sabbia"));
        // An opening "Il" keeps its capital.
        QCOMPARE(LowerArticles(QStringLiteral("Il Muro")), QStringLiteral("Il Muro"));
    }

    void titleCase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("keepRoman");
        // The two functions differ only on Roman numerals: TitleCaseWords lowers the tail of "III"
        // to "Iii", while CapitalizeKeepRoman leaves it in capitals.
        QTest::newRow("roman") << "CAT. III"
                               << "Cat. Iii"
                               << "Cat. III";
        QTest::newRow("sentence") << "SCAVO DI SBANCAMENTO CAT. III"
                                  << "Scavo Di Sbancamento Cat. Iii"
                                  << "Scavo Di Sbancamento Cat. III";
        QTest::newRow("points inside") << "S.P.A."
                                       << "S.p.a."
                                       << "S.p.a.";
        // Digits end a word, so the "X" after "100" gets a capital again; the points in the row
        // above do not have this effect.
        QTest::newRow("digits between") << "TUBO DN100X2"
                                        << "Tubo Dn100X2"
                                        << "Tubo Dn100X2";
        // The lone "E" keeps its capital, where CapitalizeWords would lower it. The accented
        // letter counts as part of the word, so it is lowered and opens no new one.
        QTest::newRow("accented letter of the word") << "CITTÀ E PERCHÉ"
                                                     << "Città E Perché"
                                                     << "Città E Perché";
        QTest::newRow("lower input") << "muro in c.a."
                                     << "Muro In C.a."
                                     << "Muro In C.a.";
    }
    void titleCase() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, keepRoman);
        QCOMPARE(TitleCaseWords(text), title);
        QCOMPARE(CapitalizeKeepRoman(text), keepRoman);
    }

    void fileTitle() {
        // The folder holds a point too; only the extension of the last name is cut, and the rest
        // is put in title case.
        QCOMPARE(FileTitle(QStringLiteral("/home/a.b/COMPUTO SCUOLA.c6d")), QStringLiteral("Computo Scuola"));
        // Backslashes separate folders whatever the platform, so a Windows path gives the same
        // kind of title elsewhere.
        QCOMPARE(FileTitle(QStringLiteral("C:\\Lavori\\PONTE.c6d")), QStringLiteral("Ponte"));
        QCOMPARE(FileTitle(QStringLiteral("  ")), QString());
    }

    void wordsAndLines() {
        QCOMPARE(FirstWord(QStringLiteral("  uno due tre ")), QStringLiteral("uno"));
        // The double blank after the first word is skipped and the end is trimmed, so the rest
        // starts and ends on a letter.
        QCOMPARE(AfterFirstWord(QStringLiteral("  uno  due tre ")), QStringLiteral("due tre"));
        QCOMPARE(FirstWord(QStringLiteral("uno")), QStringLiteral("uno"));
        // With a single word the result is that word, not an empty text. A loop that eats words
        // this way cannot wait for an empty rest.
        QCOMPARE(AfterFirstWord(QStringLiteral("uno")), QStringLiteral("uno"));

        QString text = QStringLiteral("uno due tre");
        // TakeLine returns the line and removes it from its argument, so the calls below depend on
        // their order. Six characters would be "uno du", which splits a word; the cut goes back to
        // the last blank, and that blank stays on the returned line.
        QCOMPARE(TakeLine(text, 6), QStringLiteral("uno "));
        QCOMPARE(text, QStringLiteral("due tre"));
        QCOMPARE(TakeLine(text, 6), QStringLiteral("due "));
        QCOMPARE(TakeLine(text, 6), QStringLiteral("tre"));
        QCOMPARE(text, QString());
        text = QStringLiteral("precipitevolissimevolmente");
        // With no blank in the first 10 characters there is nowhere to go back to, so the word is
        // cut at the width.
        QCOMPARE(TakeLine(text, 10), QStringLiteral("precipitev"));
        QCOMPARE(text, QStringLiteral("olissimevolmente"));
        // A width below 1 still takes something: a wrapping loop always ends.
        text = QStringLiteral("abc");
        QCOMPARE(TakeLine(text, 0), QStringLiteral("a"));

        // The first six characters, "abc de", end inside a word, so the cut goes back to the
        // blank. The dots are added beyond the width: this result has 7 characters, and
        // "abcdef..." below has 9.
        QCOMPARE(Abbreviate(QStringLiteral("abc defgh"), 6), QStringLiteral("abc ..."));
        QCOMPARE(Abbreviate(QStringLiteral("abc"), 6), QStringLiteral("abc"));
        QCOMPARE(Abbreviate(QStringLiteral("abcdefghij"), 6), QStringLiteral("abcdef..."));
        // Width 0 gives an empty text, without the dots.
        QCOMPARE(Abbreviate(QStringLiteral("abc"), 0), QString());
    }

    void alignment() {
        QCOMPARE(AlignRight(QStringLiteral("abc"), 5), QStringLiteral("  abc"));
        // The text is trimmed before it is measured, then cut from the right: "abcdef" keeps
        // "abcd" even though the alignment is to the right.
        QCOMPARE(AlignRight(QStringLiteral(" abcdef "), 4), QStringLiteral("abcd"));
        QCOMPARE(AlignLeft(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
        QCOMPARE(AlignLeft(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
        QCOMPARE(CenterText(QStringLiteral("ab"), 6), QStringLiteral("  ab  "));
        // One spare place adds no blank at all, so the result can be shorter than the width asked
        // for. With three spare places, in the next case, one blank goes before and two after.
        QCOMPARE(CenterText(QStringLiteral("abc"), 4), QStringLiteral("abc"));
        QCOMPARE(CenterText(QStringLiteral("abc"), 6), QStringLiteral(" abc  "));
        QCOMPARE(CenterText(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
        QCOMPARE(ZeroPadCode(QStringLiteral("123")), QStringLiteral("000000000000000000000123"));
        // Only a code made of digits is padded. One with a letter comes back unchanged, and an
        // empty one stays empty although AllDigits accepts it.
        QCOMPARE(ZeroPadCode(QStringLiteral("A12")), QStringLiteral("A12"));
        QCOMPARE(ZeroPadCode(QString()), QString());
        // The separator follows every character, the last one included, hence the blank at the
        // end.
        QCOMPARE(SpaceOutText(QStringLiteral("Calcola"), QStringLiteral(" ")),
                 QStringLiteral("C a l c o l a "));
    }

    void replacingAndFields() {
        QCOMPARE(ReplaceChar(QStringLiteral("a.b.c"), QLatin1Char('.'), QLatin1Char(',')),
                 QStringLiteral("a,b,c"));
        // Searched again from the start: "aaa" collapses to "a".
        QCOMPARE(ReplaceAll(QStringLiteral("aaaa"), QStringLiteral("aa"), QStringLiteral("a")),
                 QStringLiteral("a"));
        // Runs shrink step by step: three blanks become two, then one, because the result is
        // searched again.
        QCOMPARE(ReplaceAll(QStringLiteral("a  b   c"), QStringLiteral("  "), QStringLiteral(" ")),
                 QStringLiteral("a b c"));
        // Old and new text are the same here, so a search that restarts after each replacement
        // would find it again without end; the call has to return the text unchanged.
        QCOMPARE(ReplaceAll(QStringLiteral("abc"), QStringLiteral("b"), QStringLiteral("b")),
                 QStringLiteral("abc"));
        // A new text holding the old one is replaced once instead of looping for ever.
        QCOMPARE(ReplaceAll(QStringLiteral("a-b"), QStringLiteral("-"), QStringLiteral("--")),
                 QStringLiteral("a--b"));
        QCOMPARE(ReplaceFirst(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+")),
                 QStringLiteral("a+b-c"));
        // A pipe inside the value turns into a blank and one pipe is added as the end mark, so
        // that SplitPipeField cannot cut the value in two.
        QCOMPARE(PipeField(QStringLiteral("a|b")), QStringLiteral("a b|"));

        QString line = QStringLiteral("a|b|c");
        // The field is returned and removed from the line together with its separator, so repeated
        // calls walk through the fields in order.
        QCOMPARE(SplitPipeField(line), QStringLiteral("a"));
        QCOMPARE(line, QStringLiteral("b|c"));
        line = QStringLiteral("abc");
        // Without a separator the whole line is the last field and the line is left empty.
        QCOMPARE(SplitPipeField(line), QStringLiteral("abc"));
        QCOMPARE(line, QString());
        // Nothing is cut from a long rest.
        line = QStringLiteral("x;") + QString(5000, QLatin1Char('y'));
        QCOMPARE(SplitField(line, QLatin1Char(';')), QStringLiteral("x"));
        QCOMPARE(line.size(), 5000);
    }

    void flags() {
        // Positions count from 0: in "SNS" position 1 is "N" and position 2 is "S".
        QVERIFY(!IsFlagSet(QStringLiteral("SNS"), 1));
        QVERIFY(IsFlagSet(QStringLiteral("SNS"), 2));
        // An empty text means that the flags are all set, while a position past the end of a text
        // that has letters is not set. A negative position is not set either.
        QVERIFY(IsFlagSet(QString(), 5));
        QVERIFY(!IsFlagSet(QStringLiteral("S"), 3));
        QVERIFY(!IsFlagSet(QStringLiteral("S"), -1));
        // The empty text counts as all set, so it is first filled with "S" to length 3, and then
        // position 1 becomes "N".
        QCOMPARE(SetFlagAt(QString(), 1, false, 3), QStringLiteral("SNS"));
        // A text that already has letters is filled with "N" up to the position, which agrees with
        // how IsFlagSet reads positions past its end.
        QCOMPARE(SetFlagAt(QStringLiteral("S"), 3, true), QStringLiteral("SNNS"));
        QCOMPARE(FlagToS(true), QStringLiteral("S"));
        // The false form is a blank here but "N" in FlagToSN, so the two are not interchangeable
        // in stored text.
        QCOMPARE(FlagToS(false), QStringLiteral(" "));
        QCOMPARE(FlagToSN(false), QStringLiteral("N"));
        QCOMPARE(BoolToShortStr(true), QStringLiteral("1"));
        QVERIFY(TextIsYes(QStringLiteral("si")));
        QVERIFY(!TextIsYes(QString()));
        QVERIFY(TextIsYesOrBlank(QString()));
        // The leading blank is enough for a yes, since the text is not trimmed first; "No" without
        // it is refused below.
        QVERIFY(TextIsYesOrBlank(QStringLiteral(" no")));
        QVERIFY(!TextIsYesOrBlank(QStringLiteral("No")));
        QCOMPARE(DefaultIfBlank(QStringLiteral(" \t"), QStringLiteral("x")), QStringLiteral("x"));
        QCOMPARE(TextOrDots(QString()), QStringLiteral(" . . . . . . "));
        QCOMPARE(AppendIfNotBlank(QStringLiteral("a"), QStringLiteral(";")), QStringLiteral("a;"));
        // A blank first text gives an empty result, not the blank itself.
        QCOMPARE(AppendIfNotBlank(QStringLiteral(" "), QStringLiteral(";")), QString());
        QCOMPARE(PrependIfNotBlank(QStringLiteral("n. "), QStringLiteral("3")), QStringLiteral("n. 3"));
        QCOMPARE(PrependWordIfNotBlank(QStringLiteral("Via"), QStringLiteral("Roma")),
                 QStringLiteral("Via Roma"));
        // The second text decides: when it is empty, the word in front goes as well.
        QCOMPARE(PrependWordIfNotBlank(QStringLiteral("Via"), QString()), QString());
        QCOMPARE(ModifiedTag(true), QStringLiteral(" [modificato]"));
        QCOMPARE(ModifiedTag(false), QString());
        // Zero is shown as nothing, so a caller cannot tell it from a missing number by the text.
        QCOMPARE(IntToTextOrBlank(0), QString());
        QCOMPARE(IntToTextOrBlank(-12), QStringLiteral("-12"));
    }

    void numberInWords_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("words");
        QTest::newRow("0") << 0.0 << "zero";
        QTest::newRow("1") << 1.0 << "uno";
        QTest::newRow("18") << 18.0 << "diciotto";
        QTest::newRow("21") << 21.0 << "ventuno";
        // "venti" loses its final vowel before "otto", as it does before "uno" in "ventuno".
        QTest::newRow("28") << 28.0 << "ventotto";
        QTest::newRow("38") << 38.0 << "trentotto";
        QTest::newRow("100") << 100.0 << "cento";
        // "cento" drops its vowel before "otto" and "ottanta", but "mille" keeps it in "milleotto"
        // below.
        QTest::newRow("108") << 108.0 << "centotto";
        QTest::newRow("180") << 180.0 << "centottanta";
        QTest::newRow("1000") << 1000.0 << "mille";
        QTest::newRow("1001") << 1001.0 << "milleuno";
        QTest::newRow("1008") << 1008.0 << "milleotto";
        QTest::newRow("2000") << 2000.0 << "duemila";
        QTest::newRow("21000") << 21000.0 << "ventunomila";
        // A single million or milliard takes "un" and the singular, joined in one word; from two
        // on the plural is used.
        QTest::newRow("1000000") << 1000000.0 << "unmilione";
        QTest::newRow("2500000") << 2500000.0 << "duemilionicinquecentomila";
        QTest::newRow("1000000000") << 1000000000.0 << "unmiliardo";
        // Groups of three digits are read from the left: 3, 001, 001, 001. A thousands group of
        // one is "mille", not "unomila".
        QTest::newRow("3001001001") << 3001001001.0 << "tremiliardiunmilionemilleuno";
        QTest::newRow("999999999999") << 999999999999.0
                                      << "novecentonovantanovemiliardinovecentonovantanovemilioninovecentonov"
                                         "antanovemilanovecentonovantanove";
        QTest::newRow("-5") << -5.0 << "-cinque";
        // NumberInWords cuts the fraction off: 12.9 is 12. AmountInWords rounds instead.
        QTest::newRow("fraction dropped") << 12.9 << "dodici";
        // The sign is dropped once the whole part is zero, so no "-zero" appears.
        QTest::newRow("-0.5 is zero") << -0.5 << "zero";
        // The row with twelve nines is the highest whole number with words; from 10^12 on the
        // result is empty.
        QTest::newRow("10^12 has no words") << 1e12 << "";
    }
    void numberInWords() {
        QFETCH(double, value);
        QFETCH(QString, words);
        QCOMPARE(NumberInWords(value), words);
    }

    void amountInWords_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("words");
        // The style picks separator and form of the decimals: 0 slash and digits, 1 comma and
        // words, 2 comma and digits, 3 slash and words. The leading zero of "05" is spoken,
        // otherwise it would read as fifty or five alike.
        QTest::newRow("style 1") << 12 << 1 << 1234.05 << "milleduecentotrentaquattro,zerocinque";
        QTest::newRow("style 2") << 12 << 2 << 1234.05 << "milleduecentotrentaquattro,05";
        QTest::newRow("style 3") << 12 << 3 << 1234.05 << "milleduecentotrentaquattro/zerocinque";
        QTest::newRow("style 0") << 12 << 0 << 1234.05 << "milleduecentotrentaquattro/05";
        QTest::newRow("no decimals") << 12 << 2 << 10.0 << "dieci";
        QTest::newRow("fifty not shortened") << 12 << 1 << 0.5 << "zero,cinquanta";
        QTest::newRow("code 1 no decimals") << 1 << 1 << 1234.05 << "milleduecentotrentaquattro";
        QTest::newRow("three decimals") << 15 << 2 << 1.005 << "uno,005";
        // 3.25 rounds to 3,3 with one decimal, and that is then spoken as 30 cents, hence
        // "trenta".
        QTest::newRow("one decimal, cents in words") << 21 << 1 << 3.25 << "tre,trenta";
        QTest::newRow("six decimals") << 27 << 2 << 2.000012 << "due,000012";
        // Rounded first: the fraction that rounds to a whole unit carries.
        QTest::newRow("carry 0.995") << 12 << 1 << 0.995 << "uno";
        // At two decimals 1234.999 is 1235,00; the carry reaches the whole part and a zero
        // fraction is left out.
        QTest::newRow("carry 1234.999") << 12 << 2 << 1234.999 << "milleduecentotrentacinque";
        QTest::newRow("carry 999.9999999") << 12 << 1 << 999.9999999 << "mille";
        QTest::newRow("code 1 rounds") << 1 << 1 << 1234.7 << "milleduecentotrentacinque";
        QTest::newRow("negative") << 12 << 2 << -1234.05 << "-milleduecentotrentaquattro,05";
        // The sign stays when the whole part is zero but the decimals are not.
        QTest::newRow("negative below one") << 12 << 2 << -0.5 << "-zero,50";
        // The decimals are those the amount's text shows, never the code's padding.
        QTest::newRow("17 907,07") << 17 << 0 << 907.07 << "novecentosette/07";
        QTest::newRow("24 907,07") << 24 << 0 << 907.07 << "novecentosette/07";
        QTest::newRow("12 907,07") << 12 << 0 << 907.07 << "novecentosette/07";
        QTest::newRow("12 907,07 in words") << 12 << 1 << 907.07 << "novecentosette,zerosette";
        QTest::newRow("17 907,07 in words") << 17 << 3 << 907.07 << "novecentosette/zerosette";
        // Code 18 shows four decimals where code 17 shows two, so the same amount gives "0700"
        // here and "07" above.
        QTest::newRow("18 907,0700") << 18 << 0 << 907.07 << "novecentosette/0700";
        QTest::newRow("16 907,0700") << 16 << 0 << 907.07 << "novecentosette/0700";
        // "0700" is spoken as its leading zero followed by 700: "zero" and "settecento".
        QTest::newRow("18 907,0700 in words") << 18 << 1 << 907.07 << "novecentosette,zerosettecento";
        QTest::newRow("15 1,235") << 15 << 0 << 1.235 << "uno/235";
        QTest::newRow("23 1,235") << 23 << 0 << 1.235 << "uno/235";
        QTest::newRow("23 1,20") << 23 << 2 << 1.2 << "uno,20";
        // A code that cuts zeros writes «1,5»; the words keep the cents' two digits (one
        // decimal codes keep their one).
        QTest::newRow("14 1,5") << 14 << 1 << 1.5 << "uno,cinquanta";
        QTest::newRow("11 0,5") << 11 << 1 << 0.5 << "zero,cinquanta";
        QTest::newRow("11 1,10 slash") << 11 << 0 << 1.1 << "uno/10";
        QTest::newRow("14 907,10 slash") << 14 << 0 << 907.1 << "novecentosette/10";
        QTest::newRow("17 1,10 slash words") << 17 << 3 << 1.1 << "uno/dieci";
        QTest::newRow("26 1,10 slash") << 26 << 0 << 1.1 << "uno/10";
        QTest::newRow("21 5,0 no decimals") << 21 << 1 << 5.0 << "cinque";
        QTest::newRow("22 5,0 no decimals") << 22 << 0 << 5.0 << "cinque";
        // One-decimal codes write «5,2»; in words the price still has its cents: «cinque/20»,
        // never «cinque/2» (which a contract reads as 5,02). Worked by hand, four styles.
        const struct {
            double value;
            // Indexed by style, 0 to 3, so the four texts in each entry must keep that order.
            const char* words[4];
        } oneDecimal[] = {{1.1, {"uno/10", "uno,dieci", "uno,10", "uno/dieci"}},
                          {5.2, {"cinque/20", "cinque,venti", "cinque,20", "cinque/venti"}},
                          {907.1, {"novecentosette/10", "novecentosette,dieci", "novecentosette,10",
                                   "novecentosette/dieci"}}};
        // Two codes, three amounts and four styles make 24 rows; code, amount and style go into
        // the row name so that a failure can be told apart.
        for (int code : {21, 22})
            for (const auto& c : oneDecimal)
                for (int style = 0; style < 4; ++style)
                    QTest::addRow("%d %s style %d", code, qPrintable(QString::number(c.value, 'f', 2)), style)
                        << code << style << c.value << QString::fromLatin1(c.words[style]);
        QTest::newRow("11 1,25 slash") << 11 << 0 << 1.25 << "uno/25";
        QTest::newRow("28 2,50") << 28 << 3 << 2.5 << "due/cinquanta";
        QTest::newRow("26 2,000012") << 26 << 2 << 2.000012 << "due,000012";
        // Code 17 writes two decimals for 907.07 but keeps four when the amount needs them.
        QTest::newRow("17 0,0005") << 17 << 0 << 0.0005 << "zero/0005";
        QTest::newRow("hours as hundredths") << 20 << 2 << 7.5 << "sette,50";
        // Code 3 rounds to hundreds: 1250 is halfway and goes up to 1300.
        QTest::newRow("3 1 300") << 3 << 0 << 1250.0 << "milletrecento";
        // Negative halves as they are stored: -0,125 is kept as -0,12.
        QTest::newRow("12 -0,125") << 12 << 2 << -0.125 << "-zero,12";
        // -0.001 rounds to zero at two decimals, and the sign goes with it.
        QTest::newRow("12 -0,00") << 12 << 2 << -0.001 << "zero";
        // Above the limit the decimals are dropped too: the result is empty, not a lone "/50".
        QTest::newRow("no words at 10^12") << 12 << 0 << 1e12 + 0.5 << "";
    }
    void amountInWords() {
        QFETCH(int, code);
        QFETCH(int, style);
        QFETCH(double, value);
        QFETCH(QString, words);
        QCOMPARE(AmountInWords(code, style, value), words);
    }

    void ordinals() {
        QCOMPARE(OrdinalFeminine(1), QStringLiteral("la Prima"));
        // The article is shortened before a vowel: "l'Ottava", not "la Ottava".
        QCOMPARE(OrdinalFeminine(8), QStringLiteral("l'Ottava"));
        QCOMPARE(OrdinalFeminine(17), QStringLiteral("la Diciassettesina"));
        QCOMPARE(OrdinalFeminine(30), QStringLiteral("la Trentesima"));
        // Ordinals exist for 1 to 30; on either side of that range the result is empty.
        QCOMPARE(OrdinalFeminine(31), QString());
        QCOMPARE(OrdinalFeminine(0), QString());
    }

    void isInOrder_data() {
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("inOrder");
        QTest::newRow("numbers") << true << true << "9"
                                 << "10" << true;
        // As texts, "10" comes before "9" because "1" is compared with "9" first.
        QTest::newRow("as texts") << false << true << "9"
                                  << "10" << false;
        QTest::newRow("descending") << true << false << "9"
                                    << "10" << false;
        // The point groups thousands and the comma marks decimals, so this is 1234.5 against 999.
        // Read with a decimal point it would be 1.234 and come out in order.
        QTest::newRow("decimal comma and groups") << true << true << "1.234,5"
                                                  << "999" << false;
        QTest::newRow("no number falls back to text") << true << true << "abc"
                                                      << "abd" << true;
        QTest::newRow("case ignored") << false << true << "abc"
                                      << "ABD" << true;
        // Equal values are not in order in either direction. A sort needs this strict rule, or it
        // would keep swapping equal rows.
        QTest::newRow("equal never in order") << false << true << "abc"
                                              << "ABC" << false;
        QTest::newRow("equal numbers") << true << false << "5"
                                       << "5,0" << false;
        // By character value (code-page bytes), whatever the machine's locale.
        QTest::newRow("accented after Z") << false << true << "zeta"
                                          << "èra" << true;
        // The euro sign is byte 0x80 in Windows-1252, above "Z" at 0x5A.
        QTest::newRow("euro sign after letters") << false << true << "Z"
                                                 << "€" << true;
        // Case is ignored by comparing capitals: "B" is 0x42, below the underscore at 0x5F.
        // Compared in lower case, "b" at 0x62 would come after it and the row would fail.
        QTest::newRow("underscore after capitals") << false << true << "ab"
                                                   << "a_" << true;
        QTest::newRow("blank before digits") << false << true << " 9"
                                             << "1" << true;
        QTest::newRow("digits before letters") << false << true << "9"
                                               << "A" << true;
        QTest::newRow("a beginning first") << false << true << "ab"
                                           << "abc" << true;
        QTest::newRow("descending texts") << false << false << "èra"
                                          << "zeta" << true;
    }
    void isInOrder() {
        QFETCH(bool, numeric);
        QFETCH(bool, ascending);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, inOrder);
        QCOMPARE(IsInOrder(numeric, ascending, a, b), inOrder);
    }

    void compareByCharValue_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << "Àb"
                               << "Àb" << 0;
        QTest::newRow("empty first") << ""
                                     << "a" << -1;
        QTest::newRow("prefix first") << "ab"
                                      << "a" << 1;
        // Case is not folded here, unlike in IsInOrder: "a" is 0x61 and "B" is 0x42.
        QTest::newRow("case counts") << "a"
                                     << "B" << 1;
        // "à" is byte 0xE0. Taken as a signed char it would be negative and sort before "z" at
        // 0x7A.
        QTest::newRow("bytes unsigned: à after z") << "à"
                                                   << "z" << 1;
        // By Unicode value the order would be the reverse, U+0152 against U+00A0; the code-page
        // bytes decide.
        QTest::newRow("Œ (0x8C) before the no-break space (0xA0)") << "Œ" << QStringLiteral("\u00A0") << -1;
    }
    void compareByCharValue() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(CompareByCharValue(a, b), order);
        // Swapping the arguments must flip the sign exactly, so the results have to be -1, 0 or 1
        // and not just any negative or positive number.
        QCOMPARE(CompareByCharValue(b, a), -order);
    }

    void sortCaptions() {
        QCOMPARE(SortCaption(QStringLiteral("Codice"), 10), QStringLiteral("Ordina x Codice"));
        // The limit includes the closing point: nine letters and the point make 10.
        QCOMPARE(SortCaption(QStringLiteral("Descrizione estesa"), 10),
                 QStringLiteral("Ordina x Descrizio."));
        QCOMPARE(SortByColumnCaption(QStringLiteral("Prezzo")),
                 QStringLiteral("Ordina rispetto alla colonna \"Prezzo\""));
    }
};

// TestText has Q_OBJECT inside a .cpp, so the moc output has to be included below, after the
// class.
QUIB_TEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
