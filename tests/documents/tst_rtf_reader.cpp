/*
 * Checks that RTF bytes become the right paragraphs and runs, and that text documents survive
 * being written as RTF and read again. The reading tests give ReadRtf small inputs and flatten the
 * result into one string with Marked or Described, so a whole document is compared at once. Parts
 * the reader reports as left out are compared apart, through the dropped list. The writing tests
 * go through QTextDocument: FillTextDocument and WriteRtf carry a document there and back, and
 * UnwrittenRtfParts tells what a file would lose.
 */
#include "core/rtf_reader.h"
#include "support/file_bytes.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

#include <memory>

using namespace quib;

namespace {

// The runs of a document as "text[bi]" marks, paragraphs joined by "|".
QString Marked(const RtfDocument& doc) {
    QStringList paragraphs;
    for (const RtfParagraph& p : doc.paragraphs) {
        QString out;
        for (const RtfRun& r : p.runs) {
            out += r.text;
            // A run without these styles gets no brackets, so it flows into the next one: "cd[b]"
            // is a plain c followed by a bold d.
            if (r.bold || r.italic || r.underline)
                out += QStringLiteral("[") + (r.bold ? "b" : "") + (r.italic ? "i" : "") +
                       (r.underline ? "u" : "") + "]";
        }
        paragraphs << out;
    }
    return paragraphs.join('|');
}

// Builds an expected run for the font tests; attributes not passed here keep the defaults of
// RtfRun.
RtfRun Run(const QString& text, bool bold, const QString& font, int halfPoints) {
    RtfRun run;
    run.text = text;
    run.bold = bold;
    run.font = font;
    run.halfPoints = halfPoints;
    return run;
}

// A paragraph as its layout and its runs with every attribute that is not the default:
// "[qc li=20] Titolo{b,fs=28}" (layout in twips, sizes in half points).
QString Described(const RtfDocument& doc) {
    QStringList out;
    for (const RtfParagraph& p : doc.paragraphs) {
        QStringList layout;
        // The alignment is used as an index, so it must stay within 0 to 3 and keep this order:
        // left, right, centred, justified. Left is 0 and is not shown.
        const char* align[4] = {"", "qr", "qc", "qj"};
        if (p.alignment) layout << align[p.alignment];
        if (p.leftIndent) layout << QStringLiteral("li=%1").arg(p.leftIndent);
        if (p.rightIndent) layout << QStringLiteral("ri=%1").arg(p.rightIndent);
        if (p.firstIndent) layout << QStringLiteral("fi=%1").arg(p.firstIndent);
        if (p.spaceBefore) layout << QStringLiteral("sb=%1").arg(p.spaceBefore);
        if (p.spaceAfter) layout << QStringLiteral("sa=%1").arg(p.spaceAfter);
        // The sign carries the meaning: 280 is "at least", -300 is "exactly". A multiple such as
        // \sl360\slmult1 is expected to leave 0 and so prints nothing.
        if (p.lineSpacing) layout << QStringLiteral("sl=%1").arg(p.lineSpacing);
        if (p.bullet) layout << "bullet";
        QString text = layout.isEmpty() ? QString() : "[" + layout.join(' ') + "] ";
        for (const RtfRun& r : p.runs) {
            QStringList a;
            if (r.bold) a << "b";
            if (r.italic) a << "i";
            if (r.underline) a << "ul";
            if (!r.font.isEmpty()) a << "f=" + r.font;
            // Zero stands for a size the input did not give, so it is left out rather than shown
            // as fs=0.
            if (r.halfPoints) a << QStringLiteral("fs=%1").arg(r.halfPoints);
            if (r.colour.isValid()) a << "cf=" + r.colour.name();
            if (r.background.isValid()) a << "bg=" + r.background.name();
            if (r.vertical == RtfSuperscript) a << "super";
            if (r.vertical == RtfSubscript) a << "sub";
            if (r.protect) a << "protect";
            if (r.hidden) a << "v";
            if (!r.link.isEmpty()) a << "link=" + r.link;
            // Only the byte count is shown, so the picture's content is not compared here. Width
            // and height are the final ones, after scaling.
            if (!r.picture.isEmpty())
                a << QStringLiteral("%1 %2 bytes %3x%4")
                         .arg(QString::fromLatin1(r.pictureKind))
                         .arg(r.picture.size())
                         .arg(r.pictureWidth)
                         .arg(r.pictureHeight);
            QString t = r.text;
            // Both characters are hard to see in a failure message. A picture run must hold the
            // object replacement character as its text, or "<pict>" would be absent from the
            // description.
            t.replace(QChar::LineSeparator, QStringLiteral("<br>")).replace(QChar::ObjectReplacementCharacter, QStringLiteral("<pict>"));
            text += t + (a.isEmpty() ? QString() : "{" + a.join(',') + "}");
        }
        out << text;
    }
    return out.join(" | ");
}

// The semicolon right after \colortbl closes an empty entry 0, the automatic colour. Red is
// therefore \cf1 and dark blue, #000080, is \cf2.
const QByteArray kColours = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}";

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void reads_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("marked");
        // The line end after \par is source layout, not text. The last \par closes its paragraph
        // without opening an empty third one. After \i0 the first space ends the control word and
        // the second is text.
        QTest::newRow("paragraphs, bold and italic")
            << QByteArray(
                   "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                   "\\pard\\f0\\fs18{\\b Titolo}\\par\r\nTesto \\i corsivo\\i0  e {\\b\\i due}.\\par}")
            << "Titolo[b]|Testo corsivo[i] e due[bi].";
        // With no code page named, the bytes are still read as Windows-1252, where 80 is the euro
        // sign and 93 and 94 are curly quotes.
        QTest::newRow("code page characters")
            << QByteArray("{\\rtf1 pi\\'f9 \\'e8 \\'80 \\'93x\\'94}") << QString::fromUtf8("più è € “x”");
        // The numbers are signed 16-bit: -10179 + 65536 is 0xD83D and -8704 + 65536 is 0xDE00, the
        // two halves of one emoji. One "?" is skipped after each, so the "!" stays.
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
        // The starred groups, the title and the metafile vanish without leaving a space, while the
        // field's result stays as text.
        QTest::newRow("ignorable destinations and pictures")
            << QByteArray(
                   "{\\rtf1{\\*\\generator Writer;}{\\info{\\title x}}A{\\pict\\wmetafile8 0100}B"
                   "{\\*\\unknown y}C{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt D}}}")
            << "ABCD";
        QTest::newRow("line, tab and quotes")
            << QByteArray("{\\rtf1 a\\line b\\tab c \\ldblquote d\\rdblquote\\emdash e}")
            << QString("a") + QChar::LineSeparator + "b\tc \u201cd\u201d\u2014e";
        // \plain clears bold and italic inside the group only: c is plain, and the closing brace
        // brings back the bold of a for the d.
        QTest::newRow("plain resets, group restores")
            << QByteArray("{\\rtf1\\b a{\\i b\\plain c}d\\b0 e\\ul f\\ulnone g}") << "a[b]b[bi]cd[b]ef[u]g";
        QTest::newRow("empty paragraphs kept") << QByteArray("{\\rtf1 a\\par\\par b}") << "a||b";
        QTest::newRow("raw bytes") << QByteArray("{\\rtf1 caff\xe8\r\n latte}")
                                   << QString::fromUtf8("caffè latte");
        QTest::newRow("not rtf at all") << QByteArray("testo semplice") << "testo semplice";
        // A closing brace with no open group is passed over, and groups still open at the end of
        // the input close by themselves.
        QTest::newRow("unbalanced groups") << QByteArray("}a{{\\b b") << "ab[b]";
        // After the one space that ends \bin3, exactly three bytes are skipped. They are braces
        // here, so parsing them would close groups too early and show at once.
        QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a{\\bin3 }}}b}c}") << "abc";
        QTest::newRow("a cut escape: its digit is text") << QByteArray("{\\rtf1 a\\'e") << "ae";
    }
    // Marked shows neither fonts nor dropped parts, so these rows pass whatever the reader reports
    // as left out; subset compares that too.
    void reads() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, marked);
        QCOMPARE(Marked(ReadRtf(rtf)), marked);
    }

    // Each part of the editor's subset: a small input and the formats it gives.
    void subset_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("described");
        QTest::addColumn<QStringList>("dropped");
        // The group stays open here and the row helper adds its closing brace. A body that never
        // says \f gives runs without a font, which is why most expected strings name none.
        const QByteArray head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\froman Times New Roman;}}" + kColours;
        // Leaving out the last argument is a check in itself: the row then demands that nothing
        // was reported as dropped.
        auto row = [&](const char* name, const QByteArray& body, const char* described, QStringList dropped = {}) {
            QTest::newRow(name) << head + body + "}" << QString::fromUtf8(described) << dropped;
        };
        row("font and size", "\\f1\\fs24 a{\\f0\\fs17 b}", "a{f=Times New Roman,fs=24}b{f=Arial,fs=17}");
        // A double underline is kept as a plain one, so d and e differ only in being underlined.
        row("bold italic underline and their ends", "\\b a\\b0\\i b\\i0\\ul c\\ul0 d\\uldb e\\ulnone f",
            "a{b}b{i}c{ul}de{ul}f");
        // Two spaces follow \nosupersub: the first ends the control word, the second is the text
        // before H.
        row("superscript, subscript, back to normal", "m\\super 2\\nosupersub  H\\sub 2\\sub0 O",
            "m2{super} H2{sub}O");
        row("colour and highlight by the table", "\\cf1 r\\cf0 a\\highlight2 n\\highlight0 x",
            "r{cf=#ff0000}an{bg=#000080}x");
        row("a cell background reads as highlight", "\\cb1 y", "y{bg=#ff0000}");
        row("a colour beyond the table is automatic", "\\cf9 z", "z");
        row("protected and hidden", "\\protect p\\protect0 \\v h\\v0 e", "p{protect}h{v}e");
        row("plain ends every character format", "\\b\\cf1\\super\\v\\protect x\\plain y",
            "x{b,cf=#ff0000,super,protect,v}y");
        row("alignments", "\\ql a\\par\\qr b\\par\\qc c\\par\\qj d\\par", "a | [qr] b | [qc] c | [qj] d");
        row("indents and spacing in twips", "\\li567\\ri283\\fi-142\\sb120\\sa60 t\\par",
            "[li=567 ri=283 fi=-142 sb=120 sa=60] t");
        // \par does not reset the layout, so each paragraph gives its own \sl to replace the one
        // before.
        row("line spacing: at least, exactly, multiple", "\\sl280\\slmult0 a\\par\\sl-300\\slmult0 b\\par\\sl360\\slmult1 c\\par",
            "[sl=280] a | [sl=-300] b | c");
        row("pard puts the paragraph back", "\\qc\\li100 a\\par\\pard b\\par", "[qc li=100] a | b");
        // The \pntext group repeats the bullet for readers that do not know lists. Keeping its
        // text would show the bullet twice. \pard then takes the second paragraph out of the list.
        row("bullets from pn, their text left out",
            "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}uno\\par\\pard due\\par",
            "[bullet] uno | due");
        row("bullets from a list override", "{\\listtext\\'b7\\tab}\\ls1 voce\\par", "[bullet] voce");
        row("line and tab", "a\\line b\\tab c", "a<br>b\tc");
        row("code page and unicode", "pi\\'f9 \\'80 \\u322?", "più € ł");
        row("uc2: two stand-ins after each unicode", "\\uc2\\u322\\'3f\\'3fx\\u8364 ??y", "łx€y");
        // The quotes let the target hold a space, and the \o switch with its tip is not part of
        // it. The link ends with the field, so " dopo" has none.
        row("a link's target", "{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/a b\" \\\\o \"t\"}}{\\fldrslt{\\ul sito}}} dopo",
            "sito{ul,link=https://example.org/a b} dopo");
        row("another field: its text, named", "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}", "3", {"campi"});
        // The size comes from the goal values, 600 by 300, not from the 2 by 1 of \picw and \pich.
        // Eight hex digits make 4 bytes.
        row("a PNG picture and its size", "a{\\pict\\pngblip\\picw2\\pich1\\picwgoal600\\pichgoal300 89504e47}b",
            "a<pict>{png 4 bytes 600x300}b");
        // The scales are percentages of the goal size: 1000 at 50 is 500 and 500 at 200 is 1000.
        row("a JPEG picture scaled", "{\\pict\\jpegblip\\picwgoal1000\\pichgoal500\\picscalex50\\picscaley200 ffd8ff}",
            "<pict>{jpeg 3 bytes 500x1000}");
        // The metafile is only the alternative to a PNG that was kept, so nothing is lost and
        // nothing is named. A metafile on its own, as in the next row, is named.
        row("the PNG beside a metafile", "{\\*\\shppict{\\pict\\pngblip\\picwgoal15\\pichgoal30 89504e47}}{\\nonshppict{\\pict\\wmetafile8 0100}}",
            "<pict>{png 4 bytes 15x30}");
        row("another picture: named", "x{\\pict\\wmetafile8\\picw10 0100}y", "xy", {"immagini in altri formati"});
        // Each \cell becomes a tab, the last one too, and \row ends the paragraph. The words
        // survive, but the table is named because its structure does not.
        row("a table: its text, named", "\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row fine",
            "A\tB\t | fine", {"tabelle"});
        // The names come in the order in which the parts occur. Their text is left out, even the
        // result of the object.
        row("header, footer, footnote, object: named",
            "{\\header h}{\\footer f}t{\\footnote n}{\\object\\objemb{\\result r}}",
            "t", {"intestazioni", "piè di pagina", "note", "oggetti"});
        // The literal is split because "\x01b" would be read as a single hex escape. 65532 is the
        // character that marks a picture and 8233 a paragraph separator; as text they would look
        // like a picture or a break.
        row("control characters and breaks are no text", "a\x01" "b\\u65532?c\\u8233?d\\'07e", "abcde");
        row("a unicode character in a font's name", "{\\fonttbl{\\f5 Font\\u8209?X;}}\\f5 t", "t{f=Font‑X}");
        row("a link's target is one line", "{\\field{\\*\\fldinst{HYPERLINK \"a\tb\"}}{\\fldrslt x}}", "x{link=ab}");
        // Unlike headers or notes, these parts are left out without a name, so the dropped list
        // must stay empty.
        row("style sheet, information, page settings: silent",
            "{\\stylesheet{\\s1\\qc Titolo;}}{\\info{\\title x}}\\paperw11906\\margl1134 testo", "testo");
    }
    void subset() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, described);
        QFETCH(QStringList, dropped);
        const RtfDocument doc = ReadRtf(rtf);
        QCOMPARE(Described(doc), described);
        QCOMPARE(doc.dropped, dropped);
    }

    // A document with every format, as the editor writes it: read into a text document and
    // written again, the bytes come back unchanged.
    void goldenRoundTrip() {
        // An empty result fails at once in the next check, so a fixture that cannot be read is not
        // mistaken for a reader error.
        const QByteArray golden = quib::test::ReadFileBytes(quib::test::FixturePath("golden_rtf.rtf"));
        QVERIFY(!golden.isEmpty());
        const RtfDocument read = ReadRtf(golden);
        QVERIFY(read.dropped.isEmpty());
        QTextDocument doc;
        // Text without a font of its own is written with the document's default, so both documents
        // in this test start from the same one.
        doc.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
        FillTextDocument(read, doc, true);
        QCOMPARE(doc.blockCount(), 8);
        QCOMPARE(WriteRtf(doc), golden);
        // What a window shows: the picture at its size, the link, the bullets, hidden grey.
        QTextBlock picture = doc.findBlockByNumber(6);
        // Blocks are found by their position in the fixture: 3 and 4 are bullets, 5 starts with
        // the link, 6 with the picture. Changing the fixture means changing these numbers.
        const QTextImageFormat image = picture.begin().fragment().charFormat().toImageFormat();
        QCOMPARE(image.width(), 40.0);
        QCOMPARE(image.height(), 20.0);
        // The image format holds only a name. The picture shows only if its data is stored in the
        // document under that same name.
        QVERIFY(!doc.resource(QTextDocument::ImageResource, QUrl(image.name())).isNull());
        // Both bullets must belong to one list object. The first operand keeps two missing lists,
        // null and null, from counting as equal.
        QVERIFY(doc.findBlockByNumber(3).textList() && doc.findBlockByNumber(3).textList() == doc.findBlockByNumber(4).textList());
        const QTextCharFormat link = doc.findBlockByNumber(5).begin().fragment().charFormat();
        QCOMPARE(link.anchorHref(), QStringLiteral("https://example.org/capitolato"));
        // Twice through gives the same bytes too.
        QTextDocument again;
        again.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
        FillTextDocument(ReadRtf(WriteRtf(doc)), again, true);
        QCOMPARE(WriteRtf(again), golden);
        // Printing leaves the hidden text out, the rest stays.
        std::unique_ptr<QTextDocument> printed(CloneWithoutHiddenText(doc));
        // The second check guards the first: an empty copy would hold no hidden text either.
        QVERIFY(!printed->toPlainText().contains("nascosto"));
        QVERIFY(printed->toPlainText().contains("testo protetto"));
    }

    // A file written by another word processor: what the editor keeps and what it names.
    void externalFile() {
        const QByteArray bytes = quib::test::ReadFileBytes(quib::test::FixturePath("external.rtf"));
        QVERIFY(!bytes.isEmpty());
        const RtfDocument doc = ReadRtf(bytes);
        // The bullet paragraphs have no bullet character in their text, only the mark in the
        // layout. The table row is one paragraph with a tab after each cell.
        QCOMPARE(Described(doc),
                 QStringLiteral("[qc sa=200] Capitolato esterno{b,f=Arial,fs=28} | "
                                "[li=720 fi=-360 bullet] prima voce{f=Times New Roman,fs=22} | "
                                "[li=720 fi=-360 bullet] seconda voce{f=Times New Roman,fs=22} | "
                                "A1\tA2\t{f=Times New Roman,fs=22} | "
                                "Fine con {f=Times New Roman,fs=22}rosso{f=Times New Roman,fs=22,cf=#ff0000}.{f=Times New Roman,fs=22}"));
        QCOMPARE(doc.dropped, QStringList{"tabelle"});
    }

    // Files that are not RTF open as plain text: UTF-8 when valid, else the code page.
    void plainTextFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // CR LF counts as one break, and the final one does not open an empty paragraph.
        QTest::newRow("utf-8 with CR LF") << QByteArray("pi\xc3\xb9\r\nriga\r\n") << QString::fromUtf8("più\nriga");
        // F9 followed by a space is not valid UTF-8, so the whole input is read by the code page
        // instead, giving ù and, for 80, the euro sign.
        QTest::newRow("code page") << QByteArray("pi\xf9 \x80\nx") << QString::fromUtf8("più €\nx");
        // ReadRtf itself reads braces and control words even without an RTF header, as its row on
        // unbalanced groups shows. Here they must stay as they are.
        QTest::newRow("backslashes are text") << QByteArray("c:\\{b}\\par") << QString("c:\\{b}\\par");
        QTest::newRow("empty lines kept") << QByteArray("a\n\nb") << QString("a\n\nb");
    }
    void plainTextFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const RtfDocument doc = ReadRtfOrPlainText(bytes);
        QCOMPARE(doc.plainText(), text);
        QVERIFY(doc.dropped.isEmpty());
    }

    // \line gives a newline in plainText, but in the text document a line separator inside the
    // same block. That is why three lines of text make two blocks.
    void plainTextAndTextDocument() {
        const RtfDocument doc = ReadRtf("{\\rtf1 {\\b Titolo}\\par uno\\line due\\par}");
        QCOMPARE(doc.plainText(), QString("Titolo\nuno\ndue"));
        QTextDocument text;
        // The old text must be replaced, not added to: one block more would show in the count
        // below.
        text.setPlainText("vecchio");
        FillTextDocument(doc, text);
        QCOMPARE(text.blockCount(), 2);
        const QTextBlock first = text.firstBlock();
        QCOMPARE(first.text(), QString("Titolo"));
        QCOMPARE(first.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        const QTextBlock second = first.next();
        // Bold ended with its group, so the second block must not inherit it from the first.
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

    // The \panose group sits inside the font's entry, and its digits must not end up in the name.
    // \plain clears the size to 0 but leaves the font, so "tre" is still Courier New.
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
        // Inserted without a format, so the writer has to take font and size from the document's
        // default.
        cursor.insertText(special);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontFamilies({QStringLiteral("Arial")});
        bold.setFontPointSize(12);
        cursor.insertText(QStringLiteral("Titolo"), bold);
        // The first block ends the title and the second leaves an empty paragraph between. The
        // empty character format keeps the bold from running on into "fine".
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
        // 9 points are 18 half points: the default font is spelled out in the file, so the text
        // does not depend on the reader's own default.
        QCOMPARE(runs[0], Run(special, false, "Courier New", 18));
        QCOMPARE(runs[1], Run("Titolo", true, "Arial", 24));

        QTextDocument again;
        // This document is given no default font, so Courier New at 9 points can only come from
        // the runs read back.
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
        // The folder "manca" was never created, so the file cannot be opened. The call must return
        // false and give a message.
        QVERIFY(!WriteRtfFile(dir.filePath("manca/testo.rtf"), source, &error));
        QVERIFY(!error.isEmpty());
    }

    // Text pasted from a web page or another word processor: headings and sizes in pixels
    // are written at the size they show in, not at the body's.
    void pastedSizesKept() {
        QTextDocument doc;
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSize(8);
        doc.setDefaultFont(arial);
        // Qt stores a heading's size as a step relative to the default font and the span's in
        // pixels. Neither is a point size, so the writer has to work it out.
        doc.setHtml(QStringLiteral("<h1>Titolo</h1><h2>Capo</h2><p>Testo</p>"
                                   "<p><span style=\"font-size:16px\">Grande</span></p>"));
        const RtfDocument back = ReadRtf(WriteRtf(doc));
        QCOMPARE(back.plainText(), QStringLiteral("Titolo\nCapo\nTesto\nGrande"));
        // On 8 points a first-level heading shows twice as big, a second-level one half as
        // big again; 16 pixels are 12 points.
        QList<int> halfPoints;
        // value(0) gives a default run when a paragraph has none, so an empty paragraph shows up
        // as a size of 0 in the comparison instead of an invalid access.
        for (const RtfParagraph& p : back.paragraphs) halfPoints << p.runs.value(0).halfPoints;
        // In half points: 8 x 2 x 2 = 32, 8 x 1.5 x 2 = 24, 8 x 2 = 16 and 12 x 2 = 24.
        QCOMPARE(halfPoints, QList<int>({32, 24, 16, 24}));
        QVERIFY(back.paragraphs[0].runs[0].bold);
        QVERIFY(UnwrittenRtfParts(doc, 0, doc.characterCount()).isEmpty());
    }

    // What the file cannot keep is named, each once; a range names only what lies in it.
    void unwrittenParts_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("formats and bullets the file keeps")
            << "<p><b>a</b> <i>b</i> <u>c</u> <sup>2</sup></p><ul><li>punto</li></ul>" << QStringList();
        QTest::newRow("a table") << "<p>Prezzi</p><table><tr><td>Voce</td><td>1,00</td></tr>"
                                    "<tr><td>Altra</td><td>2,00</td></tr></table>"
                                 << QStringList{"tabelle"};
        // Text is struck both in the list and after it, yet the name appears once.
        QTest::newRow("numbered list and struck text")
            << "<ol><li>uno</li><li><s>due</s></li></ol><p><s>tre</s></p>"
            << QStringList{"elenchi numerati", "testo barrato"};
        // The document has only the image's name and no data for it, so there is nothing to write
        // and the picture is named.
        QTest::newRow("rule and a picture not in the text")
            << "<hr/><p><img src=\"nessuna-immagine.png\" width=\"10\" height=\"10\"/></p>"
            << QStringList{"linee orizzontali", "immagini"};
    }
    void unwrittenParts() {
        QFETCH(QString, html);
        QFETCH(QStringList, parts);
        QTextDocument doc;
        doc.setHtml(html);
        // The range runs from 0 to the character count, which takes in the whole document. The
        // narrower check after it stops at 3, inside the word "Prezzi".
        QCOMPARE(UnwrittenRtfParts(doc, 0, doc.characterCount()), parts);
        // The first paragraph alone ("Salva Selezionato...") holds no table.
        if (parts == QStringList{"tabelle"}) QVERIFY(UnwrittenRtfParts(doc, 0, 3).isEmpty());
    }

    void missingFile() {
        // Starts with a filled document on purpose: a failed read must empty it, so that the old
        // content is not taken for the file's.
        RtfDocument doc = ReadRtf("{\\rtf1 x}");
        QVERIFY(!ReadRtfFile("/nessuna/cartella/file.rtf", doc));
        QVERIFY(doc.paragraphs.isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included here, after the class.
QUIB_TEST_MAIN(TestRtfReader)
#include "tst_rtf_reader.moc"
