/*
 * Checks article descriptions in both their forms: in memory a chain of lines of at most 42
 * characters, on disk linked records in a .d7s file. AppendDescriptionText cuts a text into lines
 * and marks where its paragraph ends; the tests then compare those lines, the rejoined text, or
 * the shortened and reflowed chains made from them. The disk tests set PriceListFile[0] before
 * OpenDescriptionFile(0) and carry a first record number from write to write, because
 * WriteDescriptionChain both reads and updates it. They close the file before the temporary folder
 * goes out of scope.
 */
#include "core/documents.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/record_files.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Only the last line is marked as a paragraph end, so the chain is one paragraph and its last text
// gains a blank: count 2 with stem "x" gives "x1" and "x2 ".
DescriptionChain LinesChain(int count, const QString& stem) {
    DescriptionChain chain;
    for (int i = 1; i <= count; ++i) AppendDescriptionLine(chain, stem + QString::number(i), i == count);
    return chain;
}

// The lines of the chain stored from first in the open description file.
QStringList StoredChain(std::int32_t first) {
    DescriptionChain chain;
    ReadDescriptionChain(chain, first);
    return ChainTexts(chain);
}

// Fetches a record by its number instead of following links, so a test can also look at records
// that no chain reaches any more.
DescriptionLineRecord Record(std::int32_t n) {
    DescriptionLineRecord r;
    ReadDescriptionRecord(n, r);
    return r;
}

// Words "w001 w002 ..." up to length characters.
QString Words(int length) {
    QString text;
    // Each word takes five characters with its blank, so Words(400) is 80 whole words ending in a
    // blank, while Words(164) breaks off after "w033". The lengths and cut points expected below
    // rest on this.
    for (int i = 1; text.size() < length; ++i) text += QStringLiteral("w%1 ").arg(i, 3, 10, QLatin1Char('0'));
    return text.left(length);
}

}  // namespace

class TestDescriptions : public QObject {
    Q_OBJECT
private slots:
    // PriceListFile is global and the disk tests point slot 0 at their own folder, so the state is
    // reset on both sides of each test.
    void init() { ResetPriceListState(); }
    void cleanup() { ResetPriceListState(); }

    void textIsCutIntoLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("ends");
        // Text is cut after 41 characters, not 42, which leaves room for the blank that closes a
        // paragraph.
        const QString a41(41, QLatin1Char('a'));
        QTest::newRow("41 characters") << a41 << QStringList{a41 + QLatin1Char(' ')} << QList<int>{1};
        QTest::newRow("42 characters")
            << a41 + QLatin1Char('b') << QStringList{a41, QStringLiteral("b ")} << QList<int>{0, 1};
        QTest::newRow("82 characters")
            << a41 + a41 << QStringList{a41, a41 + QLatin1Char(' ')} << QList<int>{0, 1};
        QTest::newRow("ends in a blank")
            << QStringLiteral("muro ") << QStringList{QStringLiteral("muro ")} << QList<int>{1};
        // An empty text still yields one line, so an empty paragraph keeps its place in the chain.
        QTest::newRow("empty") << QString() << QStringList{QStringLiteral(" ")} << QList<int>{1};
    }
    void textIsCutIntoLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, ends);
        DescriptionChain chain;
        AppendDescriptionText(chain, text);
        QCOMPARE(ChainTexts(chain), lines);
        QList<int> got;
        for (const auto& l : chain) got << l.ParagraphEnd;
        QCOMPARE(got, ends);
    }

    void aLineHoldsAtMost42Characters() {
        DescriptionChain chain;
        // Unlike AppendDescriptionText, this adds a single line: the 8 characters past 42 are
        // dropped, not carried over to a next line.
        AppendDescriptionLine(chain, QString(50, QLatin1Char('x')), true);
        QCOMPARE(chain.back().Text, QString(42, QLatin1Char('x')));  // full: no blank appended
        AppendDescriptionLine(chain, QStringLiteral("abc"), false);
        QCOMPARE(chain.back().Text, QStringLiteral("abc"));
    }

    void paragraphsAndTheirJoins() {
        DescriptionChain chain;
        AppendDescriptionText(chain, QStringLiteral("uno"));
        AppendDescriptionText(chain, QString(45, QLatin1Char('d')));
        AppendDescriptionText(chain, QStringLiteral("tre"));
        std::size_t cursor = 0;
        // NoRecord as the limit reads the whole paragraph. The cursor counts lines, not
        // characters, so it stands at 1 afterwards.
        QCOMPARE(ReadDescriptionParagraph(chain, cursor, NoRecord), QStringLiteral("uno "));
        QCOMPARE(cursor, std::size_t(1));
        // The limit stops the reading only between lines: the first 41 characters already exceed
        // 10, so the call returns them whole and the next one goes on inside the same paragraph.
        QCOMPARE(ReadDescriptionParagraph(chain, cursor, 10), QString(41, QLatin1Char('d')));  // limit passed
        QCOMPARE(ReadDescriptionParagraph(chain, cursor, 10), QStringLiteral("dddd "));
        QCOMPARE(DescriptionTextLength(chain), 4 + 46 + 4);
        QCOMPARE(JoinDescriptionLines(chain),
                 QStringLiteral("uno ") + QString(45, QLatin1Char('d')) + QStringLiteral(" tre "));
        DescriptionChain three;
        for (const char* p : {"uno", "Però", "tre"}) AppendDescriptionText(three, QString::fromUtf8(p));
        QCOMPARE(BuildSummaryDescription(three), QStringLiteral("UNO PERÒ TRE "));
    }

    void summaryStopsAt154Characters() {
        DescriptionChain chain;
        AppendDescriptionText(chain, Words(400));
        const QString summary = BuildSummaryDescription(chain);
        // Three lines give 123 characters, still under 154, so a fourth is taken whole and brings
        // 164.
        QCOMPARE(summary.size(), 164);  // four lines, the last one passing 154
        QCOMPARE(summary, Words(164).toUpper());
    }

    void chainRewrite_data() {
        QTest::addColumn<int>("oldLines");
        QTest::addColumn<int>("newLines");
        // Counted in records with the header as record 0: 5 lines take 6 records, a rewrite with 3
        // lines frees none, and one with 7 adds two, making 8.
        QTest::addColumn<int>("sizeAfter");
        QTest::newRow("5 to 3") << 5 << 3 << 6;
        QTest::newRow("5 to 7") << 5 << 7 << 8;
        QTest::newRow("5 to 5") << 5 << 5 << 6;
        QTest::newRow("new chain of 3") << 0 << 3 << 4;
    }
    void chainRewrite() {
        QFETCH(int, oldLines);
        QFETCH(int, newLines);
        QFETCH(int, sizeAfter);
        TempProgramFolder folder;
        PriceListFile[0] = folder.path(QStringLiteral("D"));
        QVERIFY(OpenDescriptionFile(0));
        // NoRecord stands for "no chain yet": the write appends and hands back the number of its
        // first record, which is 1 because the header takes 0.
        std::int32_t first = NoRecord;
        if (oldLines > 0) {
            QVERIFY(WriteDescriptionChain(LinesChain(oldLines, QStringLiteral("vecchia ")), first, 0));
            QCOMPARE(first, 1);
        }
        const DescriptionChain fresh = LinesChain(newLines, QStringLiteral("nuova "));
        // The last argument ends up in Kind. The old chain was written with 0, so the 1 found in
        // each record below shows that reused records are updated too.
        QVERIFY(WriteDescriptionChain(fresh, first, 1));
        QCOMPARE(first, 1);
        QCOMPARE(DescriptionFileSize(), sizeAfter);
        QCOMPARE(StoredChain(first), ChainTexts(fresh));
        // Record by record: the new chain runs 1, 2, ... in order and ends at its last line.
        for (int n = 1; n <= newLines; ++n) {
            const DescriptionLineRecord r = Record(n);
            QCOMPARE(r.NextLine, n == newLines ? NoRecord : n + 1);
            QCOMPARE(int(r.Kind), 1);
        }
        // Lines of the old chain beyond the new end stay, unreferenced.
        for (int n = newLines + 1; n <= oldLines; ++n)
            QCOMPARE(Record(n).Text, QStringLiteral("vecchia ") + QString::number(n) +
                                         (n == oldLines ? QStringLiteral(" ") : QString()));
        CloseDescriptionFile();
    }

    void emptyChainCutsTheLink() {
        TempProgramFolder folder;
        PriceListFile[0] = folder.path(QStringLiteral("D"));
        QVERIFY(OpenDescriptionFile(0));
        std::int32_t first = NoRecord;
        QVERIFY(WriteDescriptionChain(LinesChain(2, QStringLiteral("x")), first, 0));
        // An empty chain resets first to NoRecord but does not shrink the file: the header and the
        // two old records still make 3.
        QVERIFY(WriteDescriptionChain(DescriptionChain(), first, 0));
        QCOMPARE(first, NoRecord);
        QCOMPARE(DescriptionFileSize(), 3);
        CloseDescriptionFile();
    }

    void overwriteKeepsReservedBytesAndNeverTheHeader() {
        TempProgramFolder folder;
        PriceListFile[0] = folder.path(QStringLiteral("D"));
        QVERIFY(OpenDescriptionFile(0));
        std::int32_t first = NoRecord;
        QVERIFY(WriteDescriptionChain(LinesChain(1, QStringLiteral("x")), first, 0));
        DescriptionLineRecord r = Record(1);
        // A direct record write plants the 7, then a chain is written over the same record: the
        // new text beside a kept 7 shows that Reserved survives the overwrite.
        r.Reserved[3] = 7;
        QVERIFY(WriteDescriptionRecord(1, r));
        QVERIFY(WriteDescriptionChain(LinesChain(1, QStringLiteral("y")), first, 1));
        QCOMPARE(first, 1);
        QCOMPARE(int(Record(1).Reserved[3]), 7);
        QCOMPARE(Record(1).Text, QStringLiteral("y1 "));
        // A first record that names the header or lies beyond the end: the chain is appended.
        for (std::int32_t offset : {-1000, -1003, 0, 500}) {
            // The offsets are partly codes: -1000 stands for first record 0 and -1003 for -3,
            // while 0 and 500 are added to the size. The size is also the number of the next
            // record appended, so f must come back equal to it.
            const std::int32_t size = DescriptionFileSize();
            std::int32_t f = offset == -1000 ? 0 : offset == -1003 ? -3 : size + offset;
            QVERIFY(WriteDescriptionChain(LinesChain(1, QStringLiteral("z")), f, 0));
            QCOMPARE(f, size);
        }
        CloseDescriptionFile();
        // Looks at the bytes on disk once the file is closed: the leading zeros show that passing
        // 0 as first record did not put the "z1" line over the header.
        QVERIFY(ReadFileBytes(folder.path(QStringLiteral("D.d7s"))).startsWith(QByteArray(60, '\0')));
    }

    void loopingChainIsCut() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[0] = folder.path(QStringLiteral("L"));
        QVERIFY(OpenDescriptionFile(0));
        std::int32_t first = NoRecord;
        QVERIFY(WriteDescriptionChain(LinesChain(2, QStringLiteral("riga ")), first, 0));
        DescriptionLineRecord r = Record(2);
        r.NextLine = 1;  // 1 -> 2 -> 1 -> ...
        QVERIFY(WriteDescriptionRecord(2, r));
        // Reading stops where the link leads back to record 1, keeps the two lines read so far and
        // reports the damaged file once.
        QCOMPARE(StoredChain(first).size(), 2);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: File danneggiato [") +
                                                 folder.path(QStringLiteral("L.d7s")) + QStringLiteral("]")});
        // Writing over the looping records reuses each once and appends the rest.
        const DescriptionChain fresh = LinesChain(4, QStringLiteral("nuova "));
        QVERIFY(WriteDescriptionChain(fresh, first, 0));
        QCOMPARE(first, 1);
        QCOMPARE(StoredChain(first), ChainTexts(fresh));
        QCOMPARE(DescriptionFileSize(), 5);
        CloseDescriptionFile();
    }

    void shortDescriptionCopiesAShortText() {
        ArticleBuffer a;
        AppendDescriptionText(a.FullText, QStringLiteral("Calcestruzzo per strutture"));
        AppendDescriptionText(a.FullText, Words(100));
        AppendDescriptionLine(a.ShortText, QStringLiteral("vecchia"), true);
        // The full text has 27 + 100 = 127 characters, under the 150 of head and tail together,
        // and is copied whole. The old short text is replaced, not extended.
        BuildShortDescription(a, 100, 50);
        QCOMPARE(JoinDescriptionLines(a.ShortText), JoinDescriptionLines(a.FullText));
    }

    void shortDescriptionKeepsHeadAndTail() {
        ArticleBuffer a;
        const QString text = Words(400);  // ends in a blank
        QCOMPARE(text.size(), 400);
        AppendDescriptionText(a.FullText, text);
        BuildShortDescription(a, 100, 50);
        // One paragraph: head, " [...] ", tail.
        QCOMPARE(int(std::count_if(a.ShortText.begin(), a.ShortText.end(),
                                   [](const DescriptionLine& l) { return l.ParagraphEnd != 0; })),
                 1);
        std::size_t cursor = 0;
        const QString shortText = ReadDescriptionParagraph(a.ShortText, cursor, NoRecord);
        // The head keeps the blank it was cut at and the mark brings its own, so two blanks meet
        // there. The search matches from the second one, at position 100.
        const qsizetype mark = shortText.indexOf(QStringLiteral(" [...] "));
        QVERIFY(mark > 0);
        const QString head = shortText.left(mark);
        const QString tail = shortText.mid(mark + 7).trimmed();
        QVERIFY(head.size() <= 100);
        QVERIFY(text.startsWith(head));
        QVERIFY(text.at(head.size() - 1) == QLatin1Char(' '));  // cut at a blank
        QCOMPARE(head, text.left(100).left(text.left(100).lastIndexOf(QLatin1Char(' ')) + 1));
        QVERIFY2(tail.size() <= 51, qPrintable(tail));
        const QString end = text.trimmed();
        QVERIFY(end.endsWith(tail));
        QVERIFY(end.at(end.size() - tail.size() - 1) == QLatin1Char(' '));  // a whole word
        // Ten words and the nine blanks between them make 49 characters, within the 50 asked for;
        // an eleventh word would need 54.
        QCOMPARE(tail, QStringLiteral("w071 w072 w073 w074 w075 w076 w077 w078 w079 w080"));
    }

    void shortDescriptionWithoutTail() {
        ArticleBuffer a;
        AppendDescriptionText(a.FullText, Words(400));
        // A tail of 2 characters cannot hold a four-character word, so the text ends with the
        // mark. The head is exactly twelve words, 60 characters.
        BuildShortDescription(a, 60, 2);
        QCOMPARE(JoinDescriptionLines(a.ShortText), Words(400).left(60) + QStringLiteral(" [...] "));
    }

    void shortDescriptionOfSeveralParagraphs() {
        ArticleBuffer a;
        AppendDescriptionText(a.FullText, QStringLiteral("Primo capoverso."));
        AppendDescriptionText(a.FullText, Words(300));
        AppendDescriptionText(a.FullText, QStringLiteral("Ultimo capoverso finale."));
        // Head and tail cross paragraph borders: the head takes the first paragraph and goes on
        // into the words, and the last paragraph, 24 characters long, fits whole into the tail.
        BuildShortDescription(a, 100, 50);
        const QString joined = JoinDescriptionLines(a.ShortText);
        QVERIFY(joined.startsWith(QStringLiteral("Primo capoverso. w001 ")));
        QVERIFY(joined.contains(QStringLiteral(" [...] ")));
        QVERIFY(joined.trimmed().endsWith(QStringLiteral("Ultimo capoverso finale.")));
    }

    void reflow_data() {
        QTest::addColumn<QStringList>("paragraphs");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // At width 10 "uno due tre" would need 11 characters, so the line breaks after "due"; "tre
        // quattro." does not fit on one line either.
        QTest::newRow("sentence cut at once")
            << QStringList{QStringLiteral("uno due tre quattro."), QStringLiteral("cinque")} << 10
            << QStringList{QStringLiteral("uno due "), QStringLiteral("tre "), QStringLiteral("quattro. "),
                           QStringLiteral("cinque ")};
        // The first paragraph leaves the line unfilled and the next one joins it: 12 characters
        // with the closing blank, exactly the width.
        QTest::newRow("remainder waits for the next paragraph")
            << QStringList{QStringLiteral("uno due"), QStringLiteral("tre")} << 12
            << QStringList{QStringLiteral("uno due tre ")};
        QTest::newRow("width 3 leaves the chain")
            << QStringList{QStringLiteral("uno"), QStringLiteral("due")} << 3
            << QStringList{QStringLiteral("uno "), QStringLiteral("due ")};
    }
    void reflow() {
        QFETCH(QStringList, paragraphs);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        DescriptionChain chain;
        for (const QString& p : paragraphs) AppendDescriptionText(chain, p);
        ReflowDescription(chain, width);
        QCOMPARE(ChainTexts(chain), lines);
    }
};

QUIB_TEST_GUILESS_MAIN(TestDescriptions)
#include "tst_descriptions.moc"
