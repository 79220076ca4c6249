#include "core/rtf_reader.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using namespace quib;

namespace {

// The runs of a document as "text[bi]" marks, paragraphs joined by "|".
QString Marked(const RtfDocument& doc) {
    QStringList paragraphs;
    for (const RtfParagraph& p : doc.paragraphs) {
        QString out;
        for (const RtfRun& r : p.runs) {
            out += r.text;
            if (r.bold || r.italic || r.underline)
                out += QStringLiteral("[") + (r.bold ? "b" : "") + (r.italic ? "i" : "") +
                       (r.underline ? "u" : "") + "]";
        }
        paragraphs << out;
    }
    return paragraphs.join('|');
}

RtfRun Run(const QString& text, bool bold, const QString& font, int halfPoints) {
    RtfRun run;
    run.text = text;
    run.bold = bold;
    run.font = font;
    run.halfPoints = halfPoints;
    return run;
}

}  // namespace

class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void reads_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("marked");
        QTest::newRow("paragraphs, bold and italic")
            << QByteArray(
                   "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                   "\\pard\\f0\\fs18{\\b Titolo}\\par\r\nTesto \\i corsivo\\i0  e {\\b\\i due}.\\par}")
            << "Titolo[b]|Testo corsivo[i] e due[bi].";
        QTest::newRow("code page characters")
            << QByteArray("{\\rtf1 pi\\'f9 \\'e8 \\'80 \\'93x\\'94}") << QString::fromUtf8("più è € “x”");
        QTest::newRow("unicode with its stand-in")
            << QByteArray("{\\rtf1 \\u8364?uro \\u-10179?\\u-8704?!}")
            << QString::fromUtf8("€uro ") + QChar(0xD83D) + QChar(0xDE00) + "!";
        QTest::newRow("uc2: two stand-ins, a \\'hh counts as one")
            << QByteArray("{\\rtf1\\uc2 a\\u233\\'e9\\'e9b}") << QString::fromUtf8("aéb");
        QTest::newRow("uc0: no stand-in") << QByteArray("{\\rtf1\\uc0\\u233 b}") << QString::fromUtf8("éb");
        QTest::newRow("stand-ins end with the group")
            << QByteArray("{\\rtf1{\\uc3\\u233}x}") << QString::fromUtf8("éx");
        QTest::newRow("escapes") << QByteArray("{\\rtf1 a\\\\b\\{c\\}d\\~e\\-f}")
                                 << QString::fromUtf8("a\\b{c}d\u00a0ef");
        QTest::newRow("ignorable destinations and pictures")
            << QByteArray(
                   "{\\rtf1{\\*\\generator Writer;}{\\info{\\title x}}A{\\pict\\wmetafile8 0100}B"
                   "{\\*\\unknown y}C{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt D}}}")
            << "ABCD";
        QTest::newRow("line, tab and quotes")
            << QByteArray("{\\rtf1 a\\line b\\tab c \\ldblquote d\\rdblquote\\emdash e}")
            << QString("a") + QChar::LineSeparator + "b\tc \u201cd\u201d\u2014e";
        QTest::newRow("plain resets, group restores")
            << QByteArray("{\\rtf1\\b a{\\i b\\plain c}d\\b0 e\\ul f\\ulnone g}") << "a[b]b[bi]cd[b]ef[u]g";
        QTest::newRow("empty paragraphs kept") << QByteArray("{\\rtf1 a\\par\\par b}") << "a||b";
        QTest::newRow("raw bytes") << QByteArray("{\\rtf1 caff\xe8\r\n latte}")
                                   << QString::fromUtf8("caffè latte");
        QTest::newRow("not rtf at all") << QByteArray("testo semplice") << "testo semplice";
        QTest::newRow("unbalanced groups") << QByteArray("}a{{\\b b") << "ab[b]";
        QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a{\\bin3 }}}b}c}") << "abc";
        QTest::newRow("a cut escape: its digit is text") << QByteArray("{\\rtf1 a\\'e") << "ae";
    }
    void reads() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, marked);
        QCOMPARE(Marked(ReadRtf(rtf)), marked);
    }

    void plainTextAndTextDocument() {
        const RtfDocument doc = ReadRtf("{\\rtf1 {\\b Titolo}\\par uno\\line due\\par}");
        QCOMPARE(doc.plainText(), QString("Titolo\nuno\ndue"));
        QTextDocument text;
        text.setPlainText("vecchio");
        FillTextDocument(doc, text);
        QCOMPARE(text.blockCount(), 2);
        const QTextBlock first = text.firstBlock();
        QCOMPARE(first.text(), QString("Titolo"));
        QCOMPARE(first.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        const QTextBlock second = first.next();
        QCOMPARE(second.begin().fragment().charFormat().fontWeight(), int(QFont::Normal));
        QCOMPARE(second.text(), QString("uno") + QChar::LineSeparator + "due");
    }

    // Numbers beyond any meaning neither overflow nor change the skipping of stand-ins.
    void hugeNumbers() {
        const QString text =
            ReadRtf("{\\rtf1\\uc99999999999999999999 a\\u-99999999999999999999?b\\bin99999999999999999999")
                .plainText();
        QCOMPARE(text.size(), 3);
        QVERIFY(text.startsWith('a') && text.endsWith('b'));
    }

    void fontsAndSizes() {
        const RtfDocument doc = ReadRtf(
            "{\\rtf1{\\fonttbl{\\f0\\fmodern{\\*\\panose 02070309}Courier New;}{\\f1 Arial;}}"
            "\\f0\\fs18 uno {\\f1\\fs24 due}\\plain tre}");
        QCOMPARE(doc.paragraphs.size(), 1);
        const QList<RtfRun>& runs = doc.paragraphs[0].runs;
        QCOMPARE(runs.size(), 3);
        QCOMPARE(runs[0], Run("uno ", false, "Courier New", 18));
        QCOMPARE(runs[1], Run("due", false, "Arial", 24));
        QCOMPARE(runs[2], Run("tre", false, "Courier New", 0));
    }

    // What the writer writes, the reader reads back: texts, fonts, sizes and styles.
    void writesWhatItReads() {
        QTextDocument source;
        QFont courier(QStringLiteral("Courier New"));
        courier.setPointSize(9);
        source.setDefaultFont(courier);
        QTextCursor cursor(&source);
        const QString special = QString::fromUtf8("  |più € {x} \\ ł|");
        cursor.insertText(special);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontFamilies({QStringLiteral("Arial")});
        bold.setFontPointSize(12);
        cursor.insertText(QStringLiteral("Titolo"), bold);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(QStringLiteral("fine"));

        const QByteArray rtf = WriteRtf(source);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        QVERIFY(rtf.contains("{\\f0\\fnil Courier New;}"));
        QVERIFY(rtf.contains("pi\\'f9 \\'80 \\{x\\} \\\\ \\u322?"));

        const RtfDocument back = ReadRtf(rtf);
        QCOMPARE(back.plainText(), special + "Titolo\n\nfine");
        const QList<RtfRun>& runs = back.paragraphs[0].runs;
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0], Run(special, false, "Courier New", 18));
        QCOMPARE(runs[1], Run("Titolo", true, "Arial", 24));

        QTextDocument again;
        FillTextDocument(back, again, true);
        const QTextCharFormat first = again.firstBlock().begin().fragment().charFormat();
        QCOMPARE(first.fontFamilies().toStringList(), QStringList{"Courier New"});
        QCOMPARE(first.fontPointSize(), 9.0);

        QTemporaryDir dir;
        const QString path = dir.filePath("testo.rtf");
        QVERIFY(WriteRtfFile(path, source));
        RtfDocument fromFile;
        QVERIFY(ReadRtfFile(path, fromFile));
        QCOMPARE(fromFile.plainText(), back.plainText());
        QString error;
        QVERIFY(!WriteRtfFile(dir.filePath("manca/testo.rtf"), source, &error));
        QVERIFY(!error.isEmpty());
    }

    void missingFile() {
        RtfDocument doc = ReadRtf("{\\rtf1 x}");
        QVERIFY(!ReadRtfFile("/nessuna/cartella/file.rtf", doc));
        QVERIFY(doc.paragraphs.isEmpty());
    }
};

QUIB_TEST_MAIN(TestRtfReader)
#include "tst_rtf_reader.moc"
