// Importing XML price lists: the file and its encoding, the Six tables and products, the
// regional articles, the preview, the error list and the import into a price list.
#include "core/codepage.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"
#include "pricelists/xml_import.h"
#include "pricelists/xml_import_regional.h"
#include "pricelists/xml_import_six.h"
#include "pricelists/xml_source.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace quib;
using namespace quib::test;

namespace {

// Gives an empty text when the fixture can't be opened, so a missing file shows up later, as a
// failed comparison or an empty list from LinesOf, and not here. The bytes are decoded as UTF-8,
// whatever the test then turns them into.
QString FixtureText(const QString& name) {
    QFile f(FixturePath(QStringLiteral("xml/") + name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The same document laid out otherwise.
enum class Layout { Lines, OneLine, CrLf, SplitAttributes };

// Works on its own copy, so one fixture text can serve several layouts. The input is expected to
// end its lines with a bare LF: the OneLine and CrLf cases look for that character, and a text
// that already had CR LF would come out with doubled CRs.
QString WithLayout(QString text, Layout layout) {
    switch (layout) {
    case Layout::Lines: break;
    // Takes the indentation after the line end as well, so "<a>\n  <b/>" becomes "<a><b/>" and no
    // blanks are left between the elements. A line end inside an attribute or a text would vanish
    // in the same way.
    case Layout::OneLine: text.replace(QRegularExpression(QStringLiteral("\n\\s*")), QString()); break;
    case Layout::CrLf: text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); break;
    case Layout::SplitAttributes:
        // Breaks before the second and later attributes of a tag, as the pattern needs the closing
        // quote of the one before: a="1" b="2" gets a line end and eight blanks before b, while
        // the first attribute stays on the line of its tag name.
        text.replace(QRegularExpression(QStringLiteral("\" (\\w+=)")), QStringLiteral("\"\n        \\1"));
        break;
    }
    return text;
}

// The text in Windows-1252, what the code page lacks as character references.
QByteArray InCodePage(const QString& text) {
    // Goes by UTF-16 units, so the text must have no characters beyond U+FFFF: a surrogate pair
    // would become two references, neither of them a character. A sign such as ≥ (U+2265), which
    // Windows-1252 lacks, is written as "&#8805;".
    QByteArray out;
    for (const QChar ch : text) {
        if (codepage::canEncode(ch))
            out.append(static_cast<char>(codepage::fromUnicode(ch)));
        else
            out.append("&#" + QByteArray::number(ch.unicode()) + ";");
    }
    return out;
}

// Little-endian, mark FF FE first and then the low byte of each unit before the high one: €
// (U+20AC) is written as AC 20. Surrogate pairs need no care here, as both units are simply
// copied.
QByteArray InUtf16WithMark(const QString& text) {
    QByteArray out("\xFF\xFE", 2);
    for (const QChar ch : text) {
        out.append(static_cast<char>(ch.unicode() & 0xFF));
        out.append(static_cast<char>(ch.unicode() >> 8));
    }
    return out;
}

// The 0-based line of each occurrence of a text.
QList<int> LinesOf(const QString& text, const QString& what) {
    // The list is empty when the text does not occur, so callers that take first() on the result
    // rely on the wording being in the fixture.
    QList<int> lines;
    int line = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Compared before the line number moves on, so an occurrence is given the line it starts
        // on. The search goes on one character further, not past the match.
        if (text.mid(i, what.size()) == what) lines << line;
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) ++line;
        if (c == QLatin1Char('\r') && (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n'))) ++line;
    }
    return lines;
}

// Columns 1 to 14 of a preview row, joined by "|" (the line of column 15 apart).
QString RowText(const XmlImportSession& s, int row) {
    QStringList cells;
    // Needs the preview columns from PreviewCode up to PreviewLine to be consecutive. The line
    // column is kept apart because it changes with the layout of the file, while the other cells
    // must not.
    for (int c = PreviewCode; c < PreviewLine; ++c) cells << s.preview.cell(row, c);
    return cells.join(QLatin1Char('|'));
}

// Reads from row 0, as the preview has no heading row; an empty preview gives an empty list.
QStringList PreviewTexts(const XmlImportSession& s) {
    QStringList rows;
    for (int r = 0; r < s.preview.rowCount(); ++r) rows << RowText(s, r);
    return rows;
}

// A cell that holds no number would come out as 0, which is also a valid line, so a missing number
// is noticed only where the expected line is another one.
QList<int> PreviewLines(const XmlImportSession& s) {
    QList<int> lines;
    for (int r = 0; r < s.preview.rowCount(); ++r) lines << s.preview.cell(r, PreviewLine).toInt();
    return lines;
}

// Starts at row 1 because row 0 of these tables is their heading. A table with nothing but its
// heading gives an empty list, which is what the tests without categories compare with.
QStringList Column(const TextGrid& grid, int column) {
    QStringList out;
    for (int r = 1; r < grid.rowCount(); ++r) out << grid.cell(r, column);
    return out;
}

// Columns 1 to 3 without the running number of column 0, which the tests check through Column. Row
// 0, the heading, is left out here too.
QStringList TableRows3(const TextGrid& grid) {
    QStringList out;
    for (int r = 1; r < grid.rowCount(); ++r)
        out << grid.cell(r, 1) + QLatin1Char('|') + grid.cell(r, 2) + QLatin1Char('|') + grid.cell(r, 3);
    return out;
}

// Joins with the same sign as RowText, so expected and actual rows compare as plain strings. An
// expected preview row must give all 14 cells, the empty ones at its end included, or the number
// of "|" signs differs.
QString Row(const QStringList& cells) { return cells.join(QLatin1Char('|')); }

// The texts as they read once the XML is decoded: the ampersand here and the quotes in Short1 are
// plain characters. The preview and the imported articles are both compared with these two
// constants.
const QString Full1 = QStringLiteral(
    "Scavo di sbancamento eseguito con mezzi meccanici, fino a 1000 m³ & oltre, compresa l'area di cantiere");
const QString Short1 = QStringLiteral("Scavo di sbancamento \"a sezione aperta\"");

// The preview the Six fixture gives with the lists 301, 302 and 303.
QStringList SixPreview() {
    // After the unit come the prices of the three chosen lists, a 0, the category, the
    // sub-category, the labour percentage and the safety column. A price cell is empty where the
    // product has no price in that list. Row 2 is a sub-article, so its texts are those of row 1
    // with its own added after " - ". The "?" in row 4 stands where the source has a character the
    // code page lacks.
    return {
        Row({"1", "AT.10.010", Short1, Full1, "m³", "12,345", "10,5", "1 234,5", "0", "1", "1", "35,25", "", ""}),
        Row({"2", "AT.10.010.A", Short1 + " - in terreno sciolto", Full1 + " - in terreno sciolto di qualsiasi natura",
             "m³", "8", "", "", "0", "1", "1", "", "", ""}),
        Row({"3", "AT.10.020", "Maggiorazione per lavori notturni (Percentuale del 20%)",
             "Maggiorazione per lavori eseguiti in orario notturno (Percentuale del 20%)", "%", "", "", "", "0", "1",
             "1", "", "", ""}),
        Row({"4", "AT.20", "Trasporto a discarica", "Trasporto a discarica autorizzata oltre i 10 km ? 15 t", "",
             "8,4", "", "", "0", "2", "1", "", "", ""}),
        Row({"5", "AT.30.010", "Muratura di mattoni pieni, più città",
             "Muratura di mattoni pieni è posata con malta bastarda, perché duri", "cad", "", "95", "", "0", "1", "2",
             "", "", ""}),
    };
}

// A Six document of one price list with these tables and products.
QString SixDocument(const QString& products, const QString& extraTables = QString()) {
    // Supplies the ids that Product and the tests refer to: unit 201, group value 1001 and price
    // list 301. The products go inside the prezzario element and extraTables after it, so the
    // latter can hold a whole second prezzario. As 301 is the one list here, the second and third
    // price columns stay empty when readSix asks for 302 and 303 too.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Documento xmlns=\"six.xsd\">\n"
               "  <gruppo gruppoId=\"2\">\n"
               "    <grpValore grpValoreId=\"1001\" vlrId=\"G1\">\n"
               "      <vlrDescrizione lingua=\"it\" breve=\"Edilizia\" />\n"
               "    </grpValore>\n"
               "  </gruppo>\n"
               "  <prezzario prezzarioId=\"1\">\n"
               "    <unitaDiMisura unitaDiMisuraId=\"201\" udmId=\"m\" simbolo=\"m\">\n"
               "      <udmDescrizione lingua=\"it\" breve=\"m\" />\n"
               "    </unitaDiMisura>\n"
               "    <listaQuotazione listaQuotazioneId=\"301\" lqtId=\"01\">\n"
               "      <lqtDescrizione lingua=\"it\" breve=\"Base\" />\n"
               "    </listaQuotazione>\n") +
           products + QStringLiteral("  </prezzario>\n") + extraTables + QStringLiteral("</Documento>\n");
}

QString Product(const QString& prdId, const QString& breve, const QString& estesa = QString(),
                const QString& extra = QString()) {
    // The texts go into the attributes as they are, so they must already be escaped for XML. One
    // arg call with four values fills the places in a single pass, so a "%1" within a description
    // would not be replaced in turn. Without estesa the attribute is empty, and the tests then
    // expect the short text as the full one too. The prodottoId is 9 throughout, which leaves
    // prdId to tell products apart.
    return QStringLiteral("    <prodotto prodottoId=\"9\" prdId=\"%1\" unitaDiMisuraId=\"201\">\n"
                          "      <prdDescrizione lingua=\"it\" breve=\"%2\" estesa=\"%3\" />\n"
                          "      <prdQuotazione valore=\"1\" listaQuotazioneId=\"301\" />\n%4"
                          "    </prodotto>\n")
        .arg(prdId, breve, estesa, extra);
}

// Alpha code, short and full description, category and sub-category of each row.
QStringList Brief(const XmlImportSession& s) {
    // Leaves out the unit, the prices and the line, which the edge cases don't vary or which
    // depend on the layout, so one expected list does for the three layouts.
    QStringList rows;
    for (int r = 0; r < s.preview.rowCount(); ++r)
        rows << Row({s.preview.cell(r, PreviewAlpha), s.preview.cell(r, PreviewShort), s.preview.cell(r, PreviewFull),
                     s.preview.cell(r, PreviewCategory), s.preview.cell(r, PreviewSubCategory)});
    return rows;
}

}  // namespace

// Drives the import as the window does: session() writes the file and resets the state,
// RunReadTables reads the tables (XmlImportState 1), RunXmlCheck fills the preview and the error
// list (2), and RunXmlImport writes the price list (3). The program's state is global (Settings,
// PriceListFile, ArticleList, CategoryNames, ArticleData), so tests work on slot 1 in a temporary
// folder made anew for each run. After an import they call ReloadPriceList before looking at
// fields, so that the files on disk are tested and not just memory.
class TestXmlImport : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    // Takes the messages the import would show and keeps them in order. Tests that check the
    // messages of one step call clear() before that step.
    std::unique_ptr<ScriptedDialogs> dialogs_;
    // Owned here because session() and readSix() hand out references to it. Such a reference ends
    // with the next call of either, or with cleanup().
    std::unique_ptr<XmlImportSession> s_;

    // The file is closed when f goes out of scope on return, so its bytes are on disk before the
    // caller loads it. Writing the same name again replaces the content. A failed open is not
    // reported here; the path comes back regardless.
    QString writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("listino.xml")) {
        const QString path = folder_->path(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        return path;
    }

    // A session on the list "Listino" of slot 1 for the file.
    XmlImportSession& session(const QByteArray& bytes, int dialect = DialectSix) {
        // Destroys the session made before, so references to it must no longer be used. The
        // options are filled after ResetXmlImport, so nothing the reset sets can replace the file
        // name or the dialect.
        s_ = std::make_unique<XmlImportSession>();
        s_->slot = 1;
        ResetXmlImport(*s_);
        s_->options.fileName = writeFile(bytes);
        // Six is left as a dialect nobody chose, so the Six tests also cover a window where the
        // user has not picked one. The regional tests make the choice explicit.
        s_->options.dialectChosen = dialect != DialectSix;
        s_->options.dialect = dialect;
        return *s_;
    }

    // "Leggi Tabelle", the three price lists chosen, "Controlla".
    XmlImportSession& readSix(const QByteArray& bytes, const std::function<void(XmlImportOptions&)>& options = {}) {
        // Gives back the session also when a step fails, and drops the result of RunXmlCheck, so a
        // test has to look at the state, the preview or the errors itself.
        XmlImportSession& s = session(bytes);
        if (!RunReadTables(s)) return s;
        // Set after the tables are read, because that step puts a price list of its own in the
        // first place. The order gives the price columns: 301 is price 1, 302 price 2, 303 price
        // 3.
        s.options.priceLists = {QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("303")};
        // Called last before the check, so a test can override what reading the tables or the line
        // above has set. An empty std::function tests false and is skipped; calling it would
        // throw.
        if (options) options(s.options);
        RunXmlCheck(s);
        return s;
    }

private slots:
    // Qt Test calls this before each test function and again before each of its data rows, so rows
    // don't see each other's files or messages. PriceListFile holds a path without extension; the
    // list's files are named by adding ".k7y", ".cat" or ".d7s" to it.
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        PriceListFile[1] = folder_->path(QStringLiteral("Listino"));
    }
    // Undoes init in the opposite order: the session goes first, while the dialogs and the folder
    // with its file still exist, and the folder last.
    void cleanup() {
        s_.reset();
        dialogs_.reset();
        folder_.reset();
    }

    // --- The file ---------------------------------------------------------------------------

    void fileEncodingAndLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QStringList>("rows");  // the view's texts
        QTest::addColumn<QList<int>>("rowLines");
        // The encoding travels as an int, so the enum needs no registration as a meta type for the
        // data table.
        const auto e = [](XmlEncoding x) { return int(x); };
        // Without mark or declaration the bytes decide: C3 A8 is a well-formed UTF-8 sequence, so
        // it is one è. The LF at the very end opens no fourth line.
        QTest::newRow("LF, undeclared UTF-8") << QByteArray("<a>\n<b>\xC3\xA8</b>\n</a>\n") << e(XmlEncoding::Utf8)
                                              << QStringList{"<a>", "<b>è</b>", "</a>"} << QList<int>{0, 1, 2};
        // CR LF is one line end, a CR alone is one as well, and the text after the last of them is
        // a line although nothing ends it.
        QTest::newRow("CR LF, lone CR, no end on the last line")
            << QByteArray("<a>\r\n<b/>\r<c/>\n</a>") << e(XmlEncoding::Utf8)
            << QStringList{"<a>", "<b/>", "<c/>", "</a>"} << QList<int>{0, 1, 2, 3};
        // E9 followed by a blank can't be UTF-8, so the file falls back to Windows-1252, where E9
        // is é and 80 is €.
        QTest::newRow("undeclared, not UTF-8: Windows-1252")
            << QByteArray("<a>perch\xE9 \x80</a>\n") << e(XmlEncoding::Windows1252) << QStringList{"<a>perché €</a>"}
            << QList<int>{0};
        // The declaration wins over what the bytes look like: C3 A8 would be è in UTF-8 but is
        // read as the two letters Ã and ¨. Single quotes around the encoding name must be
        // understood too.
        QTest::newRow("declared Windows-1252 although valid UTF-8")
            << QByteArray("<?xml version=\"1.0\" encoding='windows-1252'?>\n<a>\xC3\xA8</a>")
            << e(XmlEncoding::Windows1252)
            << QStringList{"<?xml version=\"1.0\" encoding='windows-1252'?>", "<a>Ã¨</a>"} << QList<int>{0, 1};
        // The three bytes of the mark set the encoding and are not part of the first row's text.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF<a>\xC3\xA0</a>") << e(XmlEncoding::Utf8)
                                    << QStringList{"<a>à</a>"} << QList<int>{0};
        QTest::newRow("UTF-16 mark") << InUtf16WithMark(QStringLiteral("<a>\n€</a>")) << e(XmlEncoding::Utf16LE)
                                     << QStringList{"<a>", "€</a>"} << QList<int>{0, 1};
        // A line longer than a view row is shown in pieces, never cut inside a letter.
        const QByteArray longLine = "<a>" + QByteArray(XmlTextFile::ViewRowBytes - 4, 'x') + "\xC3\xA8\xC3\xA8</a>";
        QTest::newRow("a long line in pieces")
            << longLine + "\n<b/>" << e(XmlEncoding::Utf8)
            << QStringList{"<a>" + QString(XmlTextFile::ViewRowBytes - 4, QLatin1Char('x')) + "è", "è</a>", "<b/>"}
            << QList<int>{0, 0, 1};
        // Rows past the first blocks the view keeps one start of: a line in three rows across a
        // block's edge, a CR LF at the next edge, a lone CR, a line end as the last byte.
        QByteArray many;
        QStringList manyRows;
        QList<int> manyLines;
        for (int line = 0; line < 200; ++line) {
            QByteArray text = "<r" + QByteArray::number(line) + "/>";
            if (line == 62) text += QByteArray(2 * XmlTextFile::ViewRowBytes, 'y');
            many += text + (line == 126 ? "\r\n" : line == 150 ? "\r" : "\n");
            // The expected rows come from plain cuts of ViewRowBytes, which is right only because
            // this text is ASCII and has no letter that must be kept whole.
            for (qsizetype at = 0; at < text.size(); at += XmlTextFile::ViewRowBytes) {
                manyRows << QString::fromLatin1(text.mid(at, XmlTextFile::ViewRowBytes));
                manyLines << line;
            }
        }
        QTest::newRow("rows past a block") << many << e(XmlEncoding::Utf8) << manyRows << manyLines;
    }
    void fileEncodingAndLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, rowLines);
        XmlTextFile file;
        QVERIFY(file.load(writeFile(bytes)));
        QCOMPARE(int(file.encoding()), encoding);
        QCOMPARE(file.viewRowCount(), rows.size());
        // The last row belongs to the last line, so its number plus one is the count; an LF at the
        // end of the file must not add one.
        QCOMPARE(file.lineCount(), rowLines.last() + 1);
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(file.viewRowText(r), rows[r]);
            QCOMPARE(file.viewRowLine(r), rowLines[r]);
            // A row continues the one above when both lie on the same line; row 0 has nothing
            // above it and so starts a line.
            QCOMPARE(file.viewRowContinues(r), r > 0 && rowLines[r] == rowLines[r - 1]);
        }
        // Backwards too: each line's first row, and the line of each row's first byte.
        qint64 offset = file.textStart();
        // Asked from the last line up, after the rows were read downwards, so the answers can't
        // depend on the view being walked in order. Rows that continue a line are passed over,
        // since the call gives the first row of a line.
        for (int r = rows.size() - 1; r >= 0; --r)
            if (r == 0 || rowLines[r] != rowLines[r - 1]) QCOMPARE(file.firstViewRowOfLine(rowLines[r]), r);
        // Just for UTF-8, because offsets count bytes of the file and the rows turned to UTF-8
        // have the same length as in the file in that encoding alone. The offset begins at
        // textStart(), past any mark.
        for (int r = 0; r < rows.size() && file.encoding() == XmlEncoding::Utf8; ++r) {
            QCOMPARE(file.lineOfOffset(offset), rowLines[r]);
            // The last byte of the row, which for "è" is the second byte of a letter: an offset
            // inside a letter still has the line of its row. This needs rows that are not empty.
            QCOMPARE(file.lineOfOffset(offset + rows[r].toUtf8().size() - 1), rowLines[r]);
            // Moves to the end of the row, and the loop below then passes over the line ends. It
            // would also pass over blank lines, so the data must have none. Between two rows of
            // one long line there is nothing to skip.
            offset += rows[r].toUtf8().size();
            while (offset < bytes.size() && (bytes[offset] == '\r' || bytes[offset] == '\n')) ++offset;
        }
        // Holds because the last line in each data row fits in one view row; a long last line
        // would start further up.
        QCOMPARE(file.firstViewRowOfLine(rowLines.last()), rows.size() - 1);
    }

    // A file that can't be read leaves the window as it was, saying why; a blank name says
    // nothing.
    void unreadableFilesAreReported() {
        // The declaration is well formed but names an encoding that doesn't exist, so the load is
        // refused and the message quotes the name.
        XmlImportSession& s = session("<?xml version=\"1.0\" encoding=\"x-martian\"?><a/>");
        QVERIFY(!RunReadTables(s));
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: Codifica dei caratteri non riconosciuta [x-martian]"});
        s.options.fileName = folder_->path(QStringLiteral("manca.xml"));
        QVERIFY(!RunReadTables(s));
        // The message gives the full path, so the expected text is built from the option just set.
        QCOMPARE(dialogs_->messages().last(), "Errore: File non trovato [" + s.options.fileName + "]");
        s.options.fileName = QStringLiteral("  ");
        QVERIFY(!RunReadTables(s));
        // Still the two messages of the earlier attempts: the blank name was refused without a
        // third.
        QCOMPARE(dialogs_->messages().size(), 2);
        // After three refusals the session stands as ResetXmlImport left it, with no step done and
        // no file held.
        QCOMPARE(s.XmlImportState, 0);
        QVERIFY(!s.file.isLoaded());
    }

    // References to control characters are blanks, also when a piece of the file ends
    // inside one; the rest passes as it is.
    void controlReferences_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        // The first two references count as a pair and give one blank, then the decimal ones give
        // one each: 31 is the last control character below the blank.
        QTest::newRow("hex and decimal") << QByteArray("a&#x3;&#x1;b&#1;c&#31;d") << QByteArray("a b c d");
        // "&#x3;&#x1;" together is one blank; either alone is one blank too.
        QTest::newRow("the pair and its halves") << QByteArray("a&#x3;&#x1;&#x3; &#x1;&#x3;&#x3;&#x1;b")
                                                 << QByteArray("a      b");
        // These are the control characters XML allows. They must stay references: a parser turns a
        // literal tab or line end inside an attribute into a blank, so writing the character out
        // would lose it.
        QTest::newRow("tab, LF and CR stay references") << QByteArray("&#x9;&#xA;&#xD;&#10;")
                                                         << QByteArray("&#x9;&#xA;&#xD;&#10;");
        QTest::newRow("other references and entities stay") << QByteArray("&#179;&amp;&#x20AC;&quot;")
                                                             << QByteArray("&#179;&amp;&#x20AC;&quot;");
        // The length 8 is given because the bytes include a NUL, where a plain string would end.
        // The literals are split so that the letters b and c are not read as further hex digits.
        // The raw tab and LF pass through.
        QTest::newRow("a control byte itself") << QByteArray("a\x1A" "b\x00" "c\tx\n", 8)
                                               << QByteArray("a b c\tx\n");
        // No digits, no semicolon after the 3, and a reference the text breaks off in. The last
        // one may be held back while more could follow, but has to come out unchanged once the
        // piece is marked as the last.
        QTest::newRow("not quite references") << QByteArray("&#x;&#3 &#x3") << QByteArray("&#x;&#3 &#x3");
    }
    void controlReferences() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QByteArray carry;
        // The whole text as one last piece is the reference result; nothing may be left in carry
        // after it, or text would be lost.
        QCOMPARE(BlankControlReferences(in, carry, true), out);
        QVERIFY(carry.isEmpty());
        // Splits the text at each inner position. The hard cuts are inside a reference and between
        // the halves of a pair: "a&#x3;" followed by "&#x1;b" must still give one blank, so the
        // first call has to pass on through its carry what it can't decide yet.
        for (qsizetype cut = 1; cut < in.size(); ++cut) {
            QByteArray c;
            QByteArray joined = BlankControlReferences(in.left(cut), c, false);
            joined += BlankControlReferences(in.mid(cut), c, true);
            QVERIFY2(joined == out, qPrintable(QString("cut at %1").arg(cut)));
        }
    }

    // The products left out of the tables step keep their lines; what lies around them is the
    // same text, whatever the pieces the file comes in.
    void elementsLeftOut_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<int>("firstLine");
        QTest::newRow("products, prefixed and in any case")
            << QByteArray("<d>\n<u/>\n<prodotto a=\"x>y\">\n<p b='1'/>\r\n</prodotto><s:PRODOTTO/>\n<u/>\n</d>")
            << QByteArray("<d>\n<u/>\n\n\r\n\n<u/>\n</d>") << 2;
        // The inner product has to be counted, or its end tag would end the outer one too early.
        // The end tags in the CDATA section and in the instruction are mere text and don't count.
        // The commented <prodotto> opens nothing.
        QTest::newRow("nested products, comments, CDATA and instructions")
            << QByteArray(
                   "<d><!-- <prodotto> --><prodotto><prodotto></prodotto><![CDATA[</prodotto>]]>"
                   "<?x </prodotto>?></prodotto><u/></d>")
            << QByteArray("<d><u/></d>") << 0;
        // Comments are dropped while their line ends stay, so line numbers hold. No element was
        // left out, hence -1 as the first skipped line.
        QTest::newRow("comments go, their line breaks stay")
            << QByteArray("<d>\n<!-- a\r\nb\n --><u/><!---->\n</d>") << QByteArray("<d>\n\r\n\n<u/>\n</d>")
            << -1;
        // Without its root the document would have nothing to parse, so the outermost element
        // stays even when it bears the name to leave out; the product inside it still goes.
        QTest::newRow("the root is never left out") << QByteArray("<prodotto><prodotto/><u/></prodotto>")
                                                    << QByteArray("<prodotto><u/></prodotto>") << 0;
        // The quote opened after b= never closes. Read strictly, it would swallow the end tag and
        // the rest of the file; here the product still ends at </prodotto>, and the <u/> after it
        // is kept.
        QTest::newRow("a missing quote inside a product stays inside it")
            << QByteArray("<d><prodotto><p b=\"1/>\n</prodotto><u/></d>") << QByteArray("<d>\n<u/></d>") << 0;
    }
    void elementsLeftOut() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QFETCH(int, firstLine);
        // Starts at 0, so an empty first piece is covered as well. Each cut gets a new skipper,
        // since it keeps its depth, its line count and any unfinished tag from one piece to the
        // next.
        for (qsizetype cut = 0; cut < in.size(); ++cut) {
            XmlElementSkipper skipper("prodotto");
            QByteArray joined = skipper.filter(in.left(cut), false);
            joined += skipper.filter(in.mid(cut), true);
            QVERIFY2(joined == out, qPrintable(QString("cut at %1: ").arg(cut) + QString::fromLatin1(joined)));
            // The line is counted over the whole input and not per piece, so it must be the same
            // wherever the cut falls.
            QCOMPARE(skipper.firstSkippedLine(), firstLine);
        }
    }

    void numbersOfXml_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("pointThousands");
        QTest::addColumn<QString>("out");
        // In XML the point is the decimal sign, so 12.345 is twelve and a bit, not twelve
        // thousand. It is written with the comma the preview uses.
        QTest::newRow("three decimals are decimals") << "12.345" << false << "12,345";
        QTest::newRow("thousands grouped") << "1234.5" << false << "1 234,5";
        QTest::newRow("point thousands setting") << "1234.5" << true << "1.234,5";
        // With points as thousands separator the text "12.345" would be read as 12345 further on,
        // so the conversion to a comma matters most here.
        QTest::newRow("three decimals with point thousands") << "12.345" << true << "12,345";
        QTest::newRow("sign and leading point") << "-.5" << false << "-0,5";
        QTest::newRow("exponent") << " 1.5E3 " << false << "1 500";
        QTest::newRow("integer") << "+20" << false << "20";
        // Rounded to six decimals, not cut: the seventh digit, 7, raises 0,123456 to 0,123457.
        QTest::newRow("beyond six decimals") << "0.1234567" << false << "0,123457";
        // A comma is not part of an XML number, so the text is passed on untouched for the import
        // to judge, as are words.
        QTest::newRow("a comma is left to the import") << "12,50" << false << "12,50";
        QTest::newRow("words are left to the import") << "circa 5" << false << "circa 5";
        QTest::newRow("empty") << "" << false << "";
    }
    void numbersOfXml() {
        QFETCH(QString, in);
        QFETCH(bool, pointThousands);
        QFETCH(QString, out);
        // Settings is global and keeps this value after the test, so each data row sets it for
        // itself.
        Settings.BlankThousandsSep = !pointThousands;
        QCOMPARE(XmlNumberText(in), out);
    }

    void cleanText_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Trimmed at both ends; CR LF counts as one blank, LF, U+0001 and the control character
        // U+0085 as one each. The literal is split after \x01 because the d would otherwise be
        // taken as a hex digit.
        QTest::newRow("CR LF is one blank, controls are blanks") << "  a\r\nb\nc\x01" "d\u0085e  " << "a b c d e";
        // The letters è and ’ were encoded in UTF-8, read as Windows-1252 and saved again: è
        // became Ã¨ and ’ became â€™. They are put back, and the dash and the curly apostrophe
        // then come out as the plain signs of the keyboard.
        QTest::newRow("letters of a double encoding") << "Ã¨ giÃ caffÃ¨ â€“ lâ€™albero" << "è già caffè - l'albero";
        // The ≥ is not in Windows-1252 and still passes, so the "?" seen in the preview is put in
        // by another step than this one.
        QTest::newRow("plain text is only trimmed") << " m³ ≥ 5 " << "m³ ≥ 5";
    }
    void cleanText() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(CleanXmlText(in), out);
    }

    // --- Six --------------------------------------------------------------------------------

    // The fixture in every layout and encoding gives the same tables and preview; the line of
    // each row is where its product ends in that file.
    void sixPreviewInEveryLayout_data() {
        // The two columns must agree: bytes is what the import loads, text the same document
        // decoded, from which the test works out the expected line numbers.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const QString six = FixtureText(QStringLiteral("six_listino.xml"));
        const QString declared = QStringLiteral("encoding=\"UTF-8\"");
        auto add = [](const char* name, const QString& text, const QByteArray& bytes) {
            QTest::newRow(name) << text << bytes;
        };
        add("lines", six, six.toUtf8());
        const QString oneLine = WithLayout(six, Layout::OneLine);
        add("one line", oneLine, oneLine.toUtf8());
        const QString crlf = WithLayout(six, Layout::CrLf);
        add("CR LF", crlf, crlf.toUtf8());
        const QString split = WithLayout(six, Layout::SplitAttributes);
        add("attributes over several lines", split, split.toUtf8());
        // The declaration is changed along with the bytes, since a declared encoding is followed.
        // Characters Windows-1252 lacks go in as references and must decode to the same text.
        QString ansi = six;
        ansi.replace(declared, QStringLiteral("encoding=\"windows-1252\""));
        add("Windows-1252 declared", ansi, InCodePage(ansi));
        // Cuts off the first line, which holds the declaration, so the accented bytes alone have
        // to give the encoding away. The shortened text goes into the text column too, as the
        // lines are then one less.
        const QString undeclared = six.mid(six.indexOf(QLatin1Char('\n')) + 1);
        add("Windows-1252 undeclared", undeclared, InCodePage(undeclared));
        add("UTF-8 with its mark", six, "\xEF\xBB\xBF" + six.toUtf8());
        // The declaration in the text still says UTF-8 while the bytes are UTF-16: the mark has to
        // win over it.
        add("UTF-16 with its mark", six, InUtf16WithMark(six));
    }
    void sixPreviewInEveryLayout() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        XmlImportSession& s = session(bytes);
        QVERIFY(RunReadTables(s));
        QCOMPARE(s.XmlImportState, 1);
        // The middle column joins the unit's code and its description with a dash, the last one is
        // the symbol; the first is the id that products refer to.
        QCOMPARE(TableRows3(s.tables.units),
                 QStringList({"201|M3  -  m³|m³", "202|PERC  -  %|%", "203|cad  -  cad|cad"}));
        QCOMPARE(TableRows3(s.tables.categories), QStringList{"OG1|102|Edifici civili e industriali"});
        QCOMPARE(TableRows3(s.tables.groups), QStringList({"1001|W06.00|Opere edili", "1002|W06.01|Impianti & reti"}));
        QCOMPARE(TableRows3(s.tables.quotations),
                 QStringList({"301|01|Prezzi base", "302|BASE|Prezzi minimi", "303|L22|Listino 2022"}));
        QCOMPARE(Column(s.tables.units, 0), QStringList({"1", "2", "3"}));
        // Two languages: said once, and the descriptions of one are taken from now on.
        QCOMPARE(s.options.languagesFound, " it  en ");
        // Finding two languages turns this option on by itself. Tests that want it off must
        // therefore clear it after the tables are read, as readSix allows.
        QVERIFY(s.options.languages);
        QVERIFY(s.showParameters);
        QCOMPARE(dialogs_->messages(), QStringList{"ATTENZIONE: Elenco prezzi in diverse lingue"});
        // The first price list found is chosen beforehand; the test replaces it with three below.
        QCOMPARE(s.options.priceLists[0], "301");
        // The products are left out of the tables step but their line ends are kept, so the number
        // is that of the file. "<prodotto" does not match an end tag because of the slash.
        QCOMPARE(s.firstProductLine, LinesOf(text, QStringLiteral("<prodotto")).first());
        QCOMPARE(s.initialPartText, "  Parte iniziale fino a linea " + QString::number(s.firstProductLine));
        QCOMPARE(s.errorCount, 0);

        s.options.priceLists = {QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("303")};
        // Drops the message about the languages, so the comparison at the end sees what the check
        // alone has said.
        dialogs_->clear();
        QVERIFY(RunXmlCheck(s));
        QCOMPARE(s.XmlImportState, 2);
        QCOMPARE(PreviewTexts(s), SixPreview());
        const QList<int> ends = LinesOf(text, QStringLiteral("</prodotto>"));
        // The fixture has more products than rows: those at positions 0, 1 and 6 give no row. A
        // row's line is where its product's end tag stands, counted from 0.
        QCOMPARE(PreviewLines(s), QList<int>({ends[2], ends[3], ends[4], ends[5], ends[7]}));
        QCOMPARE(Column(s.tables.categoryGrid, 1), QStringList({"AT.10 - Scavi", "AT.30 - Murature"}));
        QCOMPARE(Column(s.tables.categoryGrid, 0), QStringList({"1", "2"}));
        QCOMPARE(s.statusText, "Linee " + IntToTextSep(s.file.lineCount()));

        // The one character the code page lacks is listed with its article, and the list saved.
        QCOMPARE(s.errorCount, 1);
        // An error line holds its number, the 0-based line in the file, the number of preview
        // rows, the message, the element and the article's code. The row is 4 because AT.20 is the
        // fourth of the preview.
        const QString error = "Er=1 linea=" + QString::number(ends[5]) +
                              " riga Ant.=4 * 1 caratteri non rappresentabili nell'elenco prezzi sostituiti da \"?\" "
                              "(<PRODOTTO)  -> AT.20      ";
        // Five lines of heading come first, with indexes 0 to 4, so the first error is at index 5.
        // Other tests rely on that when they read errorLines[5].
        QCOMPARE(s.errorLines,
                 QStringList({" * * * * *    ERRORI  rilevati durante la lettura ",
                              " del prezzario : " + PriceListFile[1], " dal file testo " + s.options.fileName, "",
                              QString(61, QLatin1Char('-')), error, ""}));
        QStringList saved;
        // The file on disk is read back and must be the same list line by line, as the message
        // sends the user to that file.
        QVERIFY(ReadLineFile(XmlErrorFilePath(), saved));
        QCOMPARE(saved, s.errorLines);
        QCOMPARE(dialogs_->messages(), QStringList{"Errore: Attenzione! Trovati 1 errori (lo = Err_Imp.txt"});
    }

    // The preview becomes the price list: codes, descriptions, prices (XML decimals whatever
    // the thousands setting), percentages and categories, field by field.
    void sixImportFieldByField_data() {
        QTest::addColumn<bool>("pointThousands");
        QTest::newRow("blank thousands") << false;
        QTest::newRow("point thousands") << true;
    }
    // The thousands setting shapes the preview's text and the way the import reads it back: 1234.5
    // is "1 234,5" or "1.234,5". Both must end in the same stored price, and 12.345 must not turn
    // into 12345.
    void sixImportFieldByField() {
        QFETCH(bool, pointThousands);
        Settings.BlankThousandsSep = !pointThousands;
        XmlImportSession& s = readSix(FixtureText(QStringLiteral("six_listino.xml")).toUtf8());
        QCOMPARE(s.preview.rowCount(), 5);
        QVERIFY(!QFile::exists(PriceListFile[1] + ".k7y"));  // nothing written before "Importa"
        dialogs_->clear();
        QCOMPARE(RunXmlImport(s), 5);
        QCOMPARE(s.XmlImportState, 3);
        QCOMPARE(dialogs_->messages(), QStringList{"Importati 5 articoli"});

        // Reads the list again from its files, so the checks below look at what was written and
        // not at what the import left in memory.
        ReloadPriceList(1);
        QCOMPARE(ArticleList[1].size(), std::size_t(5));
        struct Expected {
            const char* alpha;
            QString shortText, fullText;
            const char* unit;
            std::array<double, 3> prices;
            int category, subCategory;
            float labour;
        };
        // The rows of SixPreview as the price list holds them: an empty price cell is 0, and the
        // sub-article carries the joined texts. Labour is given for the first article alone.
        const std::array<Expected, 5> expected = {{
            {"AT.10.010", Short1, Full1, "m³", {12.345, 10.5, 1234.5}, 1, 1, 35.25f},
            {"AT.10.010.A", Short1 + " - in terreno sciolto", Full1 + " - in terreno sciolto di qualsiasi natura",
             "m³", {8, 0, 0}, 1, 1, 0},
            {"AT.10.020", "Maggiorazione per lavori notturni (Percentuale del 20%)",
             "Maggiorazione per lavori eseguiti in orario notturno (Percentuale del 20%)", "%", {0, 0, 0}, 1, 1, 0},
            {"AT.20", "Trasporto a discarica", "Trasporto a discarica autorizzata oltre i 10 km ? 15 t", "",
             {8.4, 0, 0}, 2, 1, 0},
            {"AT.30.010", "Muratura di mattoni pieni, più città",
             "Muratura di mattoni pieni è posata con malta bastarda, perché duri", "cad", {0, 95, 0}, 1, 2, 0},
        }};
        for (int i = 0; i < 5; ++i) {
            const Expected& e = expected[std::size_t(i)];
            const ArticleNode& node = ArticleList[1][std::size_t(i)];
            // Fills the global ArticleData, so the comparisons that follow belong to this article
            // until the next load.
            QVERIFY(LoadArticleByNumber(node.ArticleNo, 1));
            // Articles are numbered from 1 in the order of the preview, whatever their
            // alphanumeric code.
            QCOMPARE(ArticleData.Code, i + 1);
            QCOMPARE(ArticleData.AlphaCode, QString::fromUtf8(e.alpha));
            QCOMPARE(ArticleData.Unit, QString::fromUtf8(e.unit));
            // Descriptions are kept as separate lines, so they are joined again before the
            // comparison, and blanks at either end don't count.
            QCOMPARE(JoinDescriptionLines(ArticleData.ShortText).trimmed(), e.shortText);
            QCOMPARE(JoinDescriptionLines(ArticleData.FullText).trimmed(), e.fullText);
            // The expected prices go through the same rounding as the stored ones, so the
            // comparison doesn't hang on how a figure like 12.345 is held in a double.
            for (int p = 0; p < 3; ++p)
                QCOMPARE(ArticleData.Prices[std::size_t(p)], RoundByCode(12, e.prices[std::size_t(p)]));
            QCOMPARE(ArticleData.CategoryCode, PackCategory(0, e.category, e.subCategory));
            QCOMPARE(ArticleData.LabourPercent, e.labour);
            QCOMPARE(ArticleData.SafetyPercent, 0.0f);
            // The list in memory keeps its own copy of some fields of the article; these two lines
            // check that it agrees with the record.
            QCOMPARE(node.Code, i + 1);
            QCOMPARE(node.SubCategory, std::uint8_t(e.subCategory));
        }
        // The names: categories from the groups, sub-categories from the category grid.
        LoadPriceListCategories(1);
        QCOMPARE(GetCategoryName(1, 1), "Opere edili");
        QCOMPARE(GetCategoryName(1, 2), "Impianti & reti");
        QCOMPARE(GetCategoryName(2, 1), "AT.10 - Scavi");
        QCOMPARE(GetCategoryName(2, 2), "AT.30 - Murature");
        // Two sub-categories were found, so the third place must be empty and not hold something
        // left over.
        QCOMPARE(GetCategoryName(2, 3), "");
    }

    // The edge cases of products, each in three layouts that must give the same preview.
    void sixEdgeCases_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("codeType");
        QTest::addColumn<int>("maxSubRows");
        QTest::addColumn<bool>("languages");
        QTest::addColumn<QStringList>("rows");  // alpha|short|full|category|sub
        QTest::addColumn<QStringList>("categoryGrid");

        // With code type 1 the category is the code with one point. AT gives neither row nor
        // category, AT.10 gives the category, AT.10.010 is an article and AT.10.010.a its
        // sub-article, whose code comes out in capitals and whose texts are joined to the
        // article's. The category stays 0, as Product names no group value.
        QTest::newRow("with one point: chapter, category, article, sub-article")
            << SixDocument(Product("AT", "Capitolo") + Product("AT.10", "Categoria") + Product("AT.10.010", "Articolo") +
                           Product("AT.10.010.a", "sotto"))
            << 1 << 150 << false
            << QStringList({"AT.10.010|Articolo|Articolo|0|1", "AT.10.010.A|Articolo - sotto|Articolo - sotto|0|1"})
            << QStringList{"AT.10 - Categoria"};
        // With code type 0 each level sits one point higher: AT is the category and AT.10 the
        // article. AT.10.b.1 is one level too deep and gives no row, and no error either, since
        // the test expects none.
        QTest::newRow("without points: category, article, sub-article")
            << SixDocument(Product("AT", "Categoria") + Product("AT.10", "Articolo") + Product("AT.10.a", "sotto") +
                           Product("AT.10.b.1", "troppo fondo"))
            << 0 << 150 << false
            << QStringList({"AT.10|Articolo|Articolo|0|1", "AT.10.A|Articolo - sotto|Articolo - sotto|0|1"})
            << QStringList{"AT - Categoria"};
        // The sub-article comes after another article, so its own article lies two rows up in the
        // preview. The next two cases differ just in how many rows may be searched.
        const QString subFarAway = SixDocument(Product("A.1", "Cat") + Product("A.1.010", "Primo") +
                                               Product("A.1.020", "Secondo") + Product("A.1.010.a", "sotto"));
        // Two rows are searched: A.1.020 first, then A.1.010, which is the article, so the text
        // becomes "Primo - sotto".
        QTest::newRow("sub-article within the rows searched")
            << subFarAway << 1 << 2 << false
            << QStringList({"A.1.010|Primo|Primo|0|1", "A.1.020|Secondo|Secondo|0|1", "A.1.010.A|Primo - sotto|Primo - sotto|0|1"})
            << QStringList{"A.1 - Cat"};
        // One row is searched, and that is A.1.020. The article isn't found, so the row stays in
        // the preview with its own text alone.
        QTest::newRow("sub-article beyond the rows searched")
            << subFarAway << 1 << 1 << false
            << QStringList({"A.1.010|Primo|Primo|0|1", "A.1.020|Secondo|Secondo|0|1", "A.1.010.A|sotto|sotto|0|1"})
            << QStringList{"A.1 - Cat"};
        const QString twoLanguages =
            SixDocument(QStringLiteral("    <prodotto prdId=\"B.1.010\" unitaDiMisuraId=\"201\">\n"
                                       "      <prdDescrizione lingua=\"it\" breve=\"Italiano\" />\n"
                                       "      <prdDescrizione lingua=\"en\" breve=\"English\" />\n"
                                       "      <prdQuotazione valore=\"1\" listaQuotazioneId=\"301\" />\n"
                                       "    </prodotto>\n"));
        // The code B.1.010 has no product B.1 before it, so there is no category in the grid and
        // the sub-category is 0.
        QTest::newRow("without the languages ticked the last description wins")
            << twoLanguages << 1 << 150 << false << QStringList{"B.1.010|English|English|0|0"} << QStringList();
        QTest::newRow("with the languages ticked the chosen one")
            << twoLanguages << 1 << 150 << true << QStringList{"B.1.010|Italiano|Italiano|0|0"} << QStringList();
        // &eacute; is an entity of HTML that XML doesn't define, yet it has to be resolved. In the
        // long text the control pair gives one blank, and the CR LF gives one more after the blank
        // already there: "a b  c". The group value 1001 is the first group, hence category 1.
        QTest::newRow("blanks around the equals sign, single quotes, entities")
            << SixDocument(QStringLiteral("    <prodotto prdId = 'C.1.010' unitaDiMisuraId=\"201\">\n"
                                          "      <prdDescrizione lingua=\"it\" breve='perch&eacute; &#224; &lt;5&gt;'"
                                          " estesa=\"a&#x3;&#x1;b &#xD;&#xA;c\" />\n"
                                          "      <prdGrpValore grpValoreId = \"1001\" />\n"
                                          "      <prdQuotazione valore=\"1\" listaQuotazioneId=\"301\" />\n"
                                          "    </prodotto>\n"))
            << 1 << 150 << false << QStringList{"C.1.010|perché à <5>|a b  c|1|0"} << QStringList();
        // The label of a chapter is no category of the one after it.
        QTest::newRow("a chapter's description is no category")
            << SixDocument(Product("D", "Capitolo") + Product("D.1", "") + Product("D.1.010", "Articolo")) << 1 << 150
            << false << QStringList{"D.1.010|Articolo|Articolo|0|0"} << QStringList();
    }
    void sixEdgeCases() {
        QFETCH(QString, document);
        QFETCH(int, codeType);
        QFETCH(int, maxSubRows);
        QFETCH(bool, languages);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, categoryGrid);
        // The document is loaded afresh for each layout, and s refers to the newest session. No
        // line numbers are compared, as those do change with the layout.
        for (Layout layout : {Layout::Lines, Layout::OneLine, Layout::CrLf}) {
            dialogs_->clear();
            // The lambda holds references to the fetched values, which is enough because readSix
            // calls it before it returns.
            XmlImportSession& s = readSix(WithLayout(document, layout).toUtf8(), [&](XmlImportOptions& o) {
                o.codeType = codeType;
                o.maxSubRows = maxSubRows;
                o.languages = languages;
            });
            // None of these cases is an error: codes that are too deep, parents not found and
            // missing categories pass without a line in the list.
            QCOMPARE(s.errorCount, 0);
            QCOMPARE(Brief(s), rows);
            QCOMPARE(Column(s.tables.categoryGrid, 1), categoryGrid);
        }
    }

    // Exports with several price lists: the tables of all of them are read; products without
    // a price in the chosen lists are counted in one line.
    void severalPriceListsInOneFile() {
        // A second price list with ids of its own: unit 401 and list 501. One product is priced in
        // list 501 and the other has no price at all, so the two fall out of the count for
        // different reasons.
        const QString second = QStringLiteral(
            "  <prezzario prezzarioId=\"2\">\n"
            "    <unitaDiMisura unitaDiMisuraId=\"401\" udmId=\"kg\" simbolo=\"kg\">\n"
            "      <udmDescrizione lingua=\"it\" breve=\"kg\" />\n"
            "    </unitaDiMisura>\n"
            "    <listaQuotazione listaQuotazioneId=\"501\" lqtId=\"02\">\n"
            "      <lqtDescrizione lingua=\"it\" breve=\"Altro\" />\n"
            "    </listaQuotazione>\n"
            "    <prodotto prdId=\"Z.1.010\" unitaDiMisuraId=\"401\">\n"
            "      <prdDescrizione lingua=\"it\" breve=\"Ferro\" />\n"
            "      <prdQuotazione valore=\"2.5\" listaQuotazioneId=\"501\" />\n"
            "    </prodotto>\n"
            "    <prodotto prdId=\"Z.1.020\" unitaDiMisuraId=\"401\">\n"
            "      <prdDescrizione lingua=\"it\" breve=\"Rame\" />\n"
            "    </prodotto>\n"
            "  </prezzario>\n");
        const QString document = SixDocument(Product("A.1.010", "Sabbia"), second);
        XmlImportSession& s = readSix(document.toUtf8());
        QCOMPARE(TableRows3(s.tables.units), QStringList({"201|m  -  m|m", "401|kg  -  kg|kg"}));
        QCOMPARE(Column(s.tables.quotations, 1), QStringList({"301", "501"}));
        QCOMPARE(Column(s.tables.units, 0), QStringList({"1", "2"}));
        // With 301, 302 and 303 chosen, both products of the second price list lack a price. They
        // are in the preview all the same, with empty price cells and the unit of their own table.
        QCOMPARE(PreviewTexts(s),
                 QStringList({Row({"1", "A.1.010", "Sabbia", "Sabbia", "m", "1", "", "", "0", "0", "0", "", "", ""}),
                              Row({"2", "Z.1.010", "Ferro", "Ferro", "kg", "", "", "", "0", "0", "0", "", "", ""}),
                              Row({"3", "Z.1.020", "Rame", "Rame", "kg", "", "", "", "0", "0", "0", "", "", ""})}));
        QCOMPARE(s.errorCount, 1);
        QVERIFY2(s.errorLines[5].contains("* 2 articoli senza prezzo nelle liste di quotazione scelte (301, 302, 303)"),
                 qPrintable(s.errorLines[5]));
        // With the list of the second price list chosen, they have their price.
        s.options.priceLists = {QStringLiteral("301"), QStringLiteral("501"), QString()};
        // The check can be run again on the same session without reading the tables anew. The
        // preview and the error list start afresh, so the count is 1 again and not 2.
        QVERIFY(RunXmlCheck(s));
        // List 501 is in the second place, so the price of Z.1.010 lands in the second price
        // column although it is that product's one price.
        QCOMPARE(s.preview.cell(1, PreviewPrice2), "2,5");
        QCOMPARE(s.errorCount, 1);
        // Z.1.020 alone is left without a price. The third choice is empty and isn't named in the
        // message.
        QVERIFY(s.errorLines[5].contains("* 1 articoli senza prezzo nelle liste di quotazione scelte (301, 501)"));
    }

    // A malformed file: the parser's message with its line in the list and in "Err_Imp.txt",
    // the rows read before it in the preview, nothing in the list until "Importa".
    void malformedFile() {
        QString text = FixtureText(QStringLiteral("six_listino.xml"));
        // Takes away the closing quote of one attribute, so its value runs on to the next quote
        // and the tag can't be parsed.
        text.replace(QStringLiteral("notturni\" estesa"), QStringLiteral("notturni estesa"));
        XmlImportSession& s = readSix(text.toUtf8());
        // The check still reaches state 2: the rows read before the fault can be looked at and
        // imported, as the end of this test does.
        QCOMPARE(s.XmlImportState, 2);
        QCOMPARE(s.preview.rowCount(), 2);
        QCOMPARE(s.errorCount, 1);
        const int line = LinesOf(text, QStringLiteral("notturni estesa")).first();
        const QString error = s.errorLines[5];
        // The column is left out of the comparison, as it depends on where the parser gives up;
        // line and number of rows read are fixed.
        QVERIFY2(error.startsWith("Er=1 linea=" + QString::number(line) + " riga Ant.=2 * XML non corretto, colonna "),
                 qPrintable(error));
        QStringList saved;
        QVERIFY(ReadLineFile(XmlErrorFilePath(), saved));
        QCOMPARE(saved, s.errorLines);
        QVERIFY(dialogs_->messages().contains("Errore: Attenzione! Trovati 1 errori (lo = Err_Imp.txt"));
        QVERIFY(ArticleList[1].empty());
        QVERIFY(!QFile::exists(PriceListFile[1] + ".k7y"));
        QVERIFY(!QFile::exists(PriceListFile[1] + ".cat"));
        // The user may still import what was read, and then those two articles are the whole list.
        QCOMPARE(RunXmlImport(s), 2);
        QCOMPARE(ArticleList[1].size(), std::size_t(2));
    }

    // Bytes meant as UTF-8: each ill-formed sequence is one U+FFFD, whatever the pieces the
    // text comes in; a sequence cut by the end of the last piece is ill-formed too.
    void utf8Mended_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<int>("invalid");
        QTest::addColumn<int>("first");
        // U+FFFD, the replacement character, in its three UTF-8 bytes.
        const QByteArray r("\xEF\xBF\xBD");
        QTest::newRow("valid, 2 to 4 bytes")
            << QByteArray("a\xC3\xA8 \xE2\x82\xAC \xF0\x9F\x98\x80")
            << QByteArray("a\xC3\xA8 \xE2\x82\xAC \xF0\x9F\x98\x80") << 0 << -1;
        // E9 opens a sequence that the blank after it breaks, and F9 can't open one. Each is
        // replaced by itself, and the first bad byte is at offset 5, after "perch".
        QTest::newRow("Windows-1252 letters")
            << QByteArray("perch\xE9 pi\xF9!") << "perch" + r + " pi" + r + "!" << 2 << 5;
        // Six bad bytes, each counted alone: the lone 80, then C0, which opens nothing in UTF-8,
        // with the 80 after it, then ED A0 80, where A0 is not allowed after ED as it would encode
        // a surrogate.
        QTest::newRow("a lone continuation, an overlong, a surrogate")
            << QByteArray("\x80x\xC0\x80y\xED\xA0\x80") << r + "x" + r + r + "y" + r + r + r << 6 << 0;
        // E2 82 is the proper start of a longer sequence, so the two bytes together count as one
        // fault. The x that breaks it is kept.
        QTest::newRow("a sequence broken by ASCII") << QByteArray("\xE2\x82x") << r + "x" << 1 << 0;
        QTest::newRow("cut at the end") << QByteArray("pi\xC3") << "pi" + r << 1 << 2;
        // After F4 the next byte may go up to 8F, so 90 ends the sequence at once and the three
        // bytes after F4 each stand alone: four replacements.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << r + r + r + r << 4 << 0;
    }
    void utf8Mended() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QFETCH(int, invalid);
        QFETCH(int, first);
        // Runs from 0 to the full size, so an empty piece on either side is covered too.
        for (qsizetype cut = 0; cut <= in.size(); ++cut) {
            QByteArray carry;
            // Both calls add to the same count, so it is the total for the text and not for the
            // last piece.
            qint64 count = 0;
            qsizetype at = -1;
            QByteArray joined = MendUtf8(in.left(cut), carry, false, count, &at);
            // Offsets count from the start of what was carried over.
            const qsizetype carried = carry.size();
            qsizetype atSecond = -1;
            joined += MendUtf8(in.mid(cut), carry, true, count, &atSecond);
            // Turns an offset in the second call into one of the whole text. For "pi\xC3" cut at
            // 3, the byte C3 is carried over, the second call reports 0, and 3 - 1 + 0 gives 2.
            // The size of the carry has to be taken before that call, which empties it.
            if (at < 0 && atSecond >= 0) at = cut - carried + atSecond;
            QVERIFY2(joined == out, qPrintable(QString("cut at %1").arg(cut)));
            QCOMPARE(count, qint64(invalid));
            QCOMPARE(int(at), first);
            QVERIFY(carry.isEmpty());
        }
    }

    // A UTF-8 file without a declaration, cut inside a letter: still UTF-8, the rows before
    // the cut as they are meant; the cut letter and the cut document are listed.
    void utf8FileCutInsideALetter() {
        QByteArray bytes = FixtureText(QStringLiteral("six_listino.xml")).toUtf8();
        bytes.remove(0, bytes.indexOf('\n') + 1);  // no declaration: the bytes decide
        // Keeps "pi" and the first byte of ù, so the file ends on an unfinished sequence. That
        // must not count as proof against UTF-8 when the encoding is worked out from the bytes.
        bytes.truncate(bytes.indexOf("pi\xC3\xB9") + 3);
        // Worked out on the cut bytes, since without the declaration the lines are one less than
        // in the fixture.
        const int line = LinesOf(QString::fromUtf8(bytes), QStringLiteral("Muratura di mattoni")).first();
        XmlImportSession& s = readSix(bytes);
        QCOMPARE(s.file.encoding(), XmlEncoding::Utf8);
        // The four articles before the cut are complete; the fifth, cut in its description, gives
        // no row.
        QCOMPARE(PreviewTexts(s), SixPreview().mid(0, 4));
        const QStringList errors = s.errorLines.filter(QStringLiteral("Er="));
        QCOMPARE(errors.size(), 3);  // the letter the code page lacks in row 4, the cut letter, the cut text
        QVERIFY2(errors[1].startsWith("Er=2 linea=" + QString::number(line) +
                                      " riga Ant.=4 * 1 sequenze di byte non valide per la codifica UTF-8"),
                 qPrintable(errors[1]));
        QVERIFY2(
            errors[2].startsWith("Er=3 linea=" + QString::number(line) + " riga Ant.=4 * XML non corretto"),
            qPrintable(errors[2]));
    }

    // A file that says UTF-8 and is not is read as UTF-8: each bad byte is replaced, and they
    // are counted once, at the line of the first.
    void mislabelledFileIsCounted() {
        QString text = FixtureText(QStringLiteral("six_listino.xml"));
        QByteArray bytes = text.toUtf8();
        // Puts the single Windows-1252 bytes E8 and E9 in place of two UTF-8 letters, while the
        // declaration goes on saying UTF-8. No line end is touched, so the lines of the original
        // text stay valid for the expected error.
        bytes.replace("\xC3\xA8 posata", "\xE8 posata");
        bytes.replace("perch\xC3\xA9", "perch\xE9");
        const int line = LinesOf(text, QStringLiteral("è posata")).first();
        XmlImportSession& s = readSix(bytes);
        QCOMPARE(s.file.encoding(), XmlEncoding::Utf8);
        QCOMPARE(s.preview.rowCount(), 5);
        // Each bad byte becomes one "?" and the letters around it stay, so the text can still be
        // read.
        QCOMPARE(s.preview.cell(4, PreviewFull),
                 "Muratura di mattoni pieni ? posata con malta bastarda, perch? duri");
        // Filters for this message instead of counting the list, which also holds lines about
        // characters the code page lacks.
        const QStringList invalid = s.errorLines.filter(QStringLiteral("sequenze di byte non valide"));
        QCOMPARE(invalid.size(), 1);
        QVERIFY2(invalid.first().startsWith("Er=") &&
                     invalid.first().contains(" linea=" + QString::number(line) + " riga Ant.=") &&
                     invalid.first().contains("* 2 sequenze di byte non valide per la codifica UTF-8"),
                 qPrintable(invalid.first()));
        QStringList saved;
        QVERIFY(ReadLineFile(XmlErrorFilePath(), saved));
        QCOMPARE(saved, s.errorLines);
    }

    // A valid start followed by NUL bytes: what comes before is read, the rest is neither
    // scanned nor read, and the list says where the file stopped being XML.
    void nulTailIsRefused() {
        QFile head(FixturePath(QStringLiteral("xml/six_nul_tail_head.xml")));
        QVERIFY(head.open(QIODevice::ReadOnly));
        const QByteArray start = head.readAll();
        // The NUL tail is over 3 MB while the real text is two lines, so scanning or showing the
        // tail would be noticed in the line count and the view.
        XmlImportSession& s = readSix(start + QByteArray(3 * 1024 * 1024 + 7, '\0'));
        QCOMPARE(s.file.lineCount(), 2);
        // The offset of the first NUL is the length of what comes before it, counted in bytes of
        // the file.
        QCOMPARE(s.file.nulOffset(), start.size());
        QCOMPARE(s.file.viewRowText(1), "<Documento xmlns=\"six.xsd\"><prezzario>");
        QCOMPARE(s.XmlImportState, 2);
        // The head has no product, so the preview is empty, yet the check is complete and the one
        // error explains why.
        QCOMPARE(s.preview.rowCount(), 0);
        QCOMPARE(s.errorCount, 1);
        QCOMPARE(s.errorLines[5],
                 "Er=1 linea=1 riga Ant.=0 * Carattere nullo alla posizione " +
                     QString::number(start.size()) +
                     " del file: il file non è XML da qui in poi e non è letto oltre ()  ->       ");
        QVERIFY(dialogs_->messages().contains("Errore: Attenzione! Trovati 1 errori (lo = Err_Imp.txt"));
        // In UTF-16 a NUL is a unit of two zero bytes.
        XmlTextFile wide;
        QVERIFY(wide.load(writeFile(InUtf16WithMark(QStringLiteral("<a>\n</a>")) + QByteArray(10, '\0'),
                                    QStringLiteral("wide.xml"))));
        // The mark takes 2 bytes and "<a>\n</a>" 8 units of 2 bytes each, so the NUL is at byte
        // 18. The zero high byte of each ASCII letter must not be taken for it.
        QCOMPARE(wide.nulOffset(), 2 + 2 * 8);
        QCOMPARE(wide.lineCount(), 2);
    }

    // Files made to hurt: an external entity leaves a hole in the texts that use it, deep
    // nesting hides the articles; each is listed.
    void hostileFilesAreReported_data() {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("error");  // the first error line, from " * "
        const QByteArray doctype =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY esterna SYSTEM \"/etc/hostname\">]>\n";
        // The place where other errors give the article's code holds the name of the file that was
        // not read.
        const QString entityError = QStringLiteral(
            "Er=1 linea=1 riga Ant.=0 * Entità esterna &esterna; non letta: i testi che la usano restano "
            "senza "
            "(<!DOCTYPE)  -> /etc/hostname      ");
        // The article still gives its row: the entity costs the short description that uses it,
        // not the article.
        QTest::newRow("regional, external entity")
            << int(DialectLiguria)
            << doctype +
                   "<Prezzario>\n<Articolo codice=\"25.A05\">\n<capitolo>Scavi</capitolo>\n"
                   "<descrizionebreve>&esterna;</descrizionebreve>\n<prezzo valore=\"7.35\"/>\n"
                   "</Articolo>\n</Prezzario>\n"
            << 1 << entityError;
        QTest::newRow("Six, external entity")
            << int(DialectSix)
            << doctype +
                   "<d><prodotto prdId=\"A.1.0\"><prdDescrizione breve=\"x\"/>\n"
                   "<incidenzaManodopera>&esterna;</incidenzaManodopera></prodotto></d>"
            << 1 << entityError;
        // A hundred times the 1000 levels that are read, so a reader that followed each level by
        // recursion would be at risk of using up its stack.
        const int deep = 100000;
        const QByteArray open = QByteArray("<x>").repeated(deep), close = QByteArray("</x>").repeated(deep);
        QTest::newRow("regional, deep nesting")
            << int(DialectLiguria)
            << "<Prezzario>\n" + open + "<Articolo codice=\"A\"><capitolo>Scavi</capitolo></Articolo>" +
                   close + "\n</Prezzario>\n"
            << 0
            << "Er=1 linea=1 riga Ant.=0 * Elementi annidati oltre 1000 livelli: il file non è letto oltre "
               "()  ->       ";
        QTest::newRow("Six, deep nesting")
            << int(DialectSix)
            << "<d>\n" + open + "<prodotto prdId=\"A.1.0\"><prdDescrizione breve=\"x\"/></prodotto>" + close +
                   "\n</d>"
            << 0
            << "Er=1 linea=1 riga Ant.=0 * Elementi annidati oltre 1000 livelli: il file non è letto oltre "
               "()  ->       ";
        // Long runs: line ends, and control characters (blanks to the parser) ending the file
        // or following a fault on their line; the line and column are the file's.
        const QByteArray start = "<Documento><prezzario>";
        QTest::newRow("Six, 200 000 line ends")
            << int(DialectSix) << start + QByteArray(200000, '\n') << 0
            << "Er=1 linea=200000 riga Ant.=0 * XML non corretto, colonna 0: Premature end of document. ()  ->       ";
        // The opening text is 22 characters long and the control characters follow on the same
        // line, so the column is 22 + 300000 = 300022. They are blanks to the parser but still
        // count as characters of the file.
        QTest::newRow("Six, 300 000 control characters")
            << int(DialectSix) << start + QByteArray(300000, '\x01') << 0
            << "Er=1 linea=0 riga Ant.=0 * XML non corretto, colonna 300022: Premature end of document. ()  ->       ";
        QTest::newRow("Six, CR LF line ends then control characters")
            << int(DialectSix) << start + QByteArray("\r\n").repeated(10000) + QByteArray(10000, '\x01') << 0
            << "Er=1 linea=10000 riga Ant.=0 * XML non corretto, colonna 10000: Premature end of document. ()  ->       ";
        // The two opening tags take 11 + 23 = 34 characters, and the fault is reported at the end
        // of the second one. The run of control characters after it must not push the column
        // further.
        QTest::newRow("Six, control characters after a fault")
            << int(DialectSix) << "<Documento><prezzario a=\"1\" a=\"2\">" + QByteArray(300000, '\x01') + "\n</x>"
            << 0 << "Er=1 linea=0 riga Ant.=0 * XML non corretto, colonna 34: Attribute 'a' redefined. ()  ->       ";
    }
    void hostileFilesAreReported() {
        QFETCH(int, dialect);
        QFETCH(QByteArray, bytes);
        QFETCH(int, rows);
        QFETCH(QString, error);
        XmlImportSession& s = session(bytes, dialect);
        // These files pass the tables step; what is wrong with them is reported by the check.
        QVERIFY(RunReadTables(s));
        QVERIFY(RunXmlCheck(s));
        QCOMPARE(s.preview.rowCount(), rows);
        // Guards the index below: with no error the list could be shorter, and reading past its
        // end would stop the whole test program.
        QVERIFY2(s.errorLines.size() > 5, qPrintable(s.errorLines.join('\n')));
        QCOMPARE(s.errorLines[5], error);
    }

    // --- The preview and the import -----------------------------------------------------------

    // The import takes the preview as edited: rows without descriptions are not imported, an
    // edited price is. The categories choice decides what happens to the list's names.
    void previewEditsAndCategoryChoice_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("categories");     // names of level 1
        QTest::addColumn<QStringList>("subCategories");  // names of level 2
        QTest::addColumn<QList<int>>("codes");           // CategoryCode of the three articles
        // With choice 0 the list's old names stay and the articles get no category, so their codes
        // are 0.
        QTest::newRow("0: names unchanged") << 0 << QStringList({"Vecchia", ""}) << QStringList({"Vecchia sub", ""})
                                            << QList<int>({0, 0, 0});
        // The code is the category times 1000 plus the sub-category. The grid supplies the
        // categories here, so AT.20, read while AT.10 was the current one, gets 1000 like the
        // article before it, and AT.30.010 gets 2000.
        QTest::newRow("1: categories from the category grid")
            << 1 << QStringList({"AT.10 - Scavi", "AT.30 - Murature"}) << QStringList({"", ""})
            << QList<int>({1000, 1000, 2000});
        // The group gives the thousands and the grid the rest: AT.20 is group 2 under grid entry
        // 1, so 2001, and AT.30.010 is group 1 under entry 2, so 1002.
        QTest::newRow("2: categories from the groups, sub-categories from the grid")
            << 2 << QStringList({"Opere edili", "Impianti & reti"}) << QStringList({"AT.10 - Scavi", "AT.30 - Murature"})
            << QList<int>({1001, 2001, 1002});
    }
    void previewEditsAndCategoryChoice() {
        QFETCH(int, choice);
        QFETCH(QStringList, categories);
        QFETCH(QStringList, subCategories);
        QFETCH(QList<int>, codes);
        // The first index is the level (0 work bodies, 1 categories, 2 sub-categories) and the
        // second the number, from 1. Saved to disk before the import, so there are old names to
        // keep or replace.
        CategoryNames[0][1] = QStringLiteral("Corpo vecchio");
        CategoryNames[1][1] = QStringLiteral("Vecchia");
        CategoryNames[2][1] = QStringLiteral("Vecchia sub");
        QVERIFY(SaveCategoryNames(true, 1));
        XmlImportSession& s = readSix(FixtureText(QStringLiteral("six_listino.xml")).toUtf8());
        // Set after the check, as the choice is taken into account by the import and the preview
        // need not be made again.
        s.options.categories = choice;
        // Rows 2 and 3 deleted, a price edited.
        for (int row : {1, 2}) {
            // Clearing both descriptions is how a row is dropped; its code and prices are still in
            // the preview and don't bring it back.
            s.preview.setCell(row, PreviewShort, QString());
            s.preview.setCell(row, PreviewFull, QString());
        }
        s.preview.setCell(0, PreviewPrice1, QStringLiteral("99,5"));
        QCOMPARE(RunXmlImport(s), 3);
        ReloadPriceList(1);
        QCOMPARE(ArticleList[1].size(), std::size_t(3));
        QVERIFY(LoadArticleByNumber(ArticleList[1][0].ArticleNo, 1));
        QCOMPARE(ArticleData.Prices[0], 99.5);
        QList<int> got;
        QStringList alphas;
        for (const ArticleNode& node : std::as_const(ArticleList[1])) {
            QVERIFY(LoadArticleByNumber(node.ArticleNo, 1));
            got << ArticleData.CategoryCode;
            alphas << node.AlphaCode;
        }
        // The articles left keep the order of the preview, with AT.10.010.A and AT.10.020 gone.
        QCOMPARE(alphas, QStringList({"AT.10.010", "AT.20", "AT.30.010"}));
        QCOMPARE(got, codes);
        LoadPriceListCategories(1);
        QCOMPARE(QStringList({GetCategoryName(1, 1), GetCategoryName(1, 2)}), categories);
        QCOMPARE(QStringList({GetCategoryName(2, 1), GetCategoryName(2, 2)}), subCategories);
        // Replaced names leave no work body behind.
        QCOMPARE(GetCategoryName(0, 1), choice == 0 ? QStringLiteral("Corpo vecchio") : QString());
    }

    // A price past the largest figure, typed in the preview: that article is named and not
    // stored, as the article editor could not save it; the largest figure itself is stored.
    void pricePastTheLargestFigure() {
        XmlImportSession& s = readSix(FixtureText(QStringLiteral("six_listino.xml")).toUtf8());
        const int rows = s.preview.rowCount();
        s.preview.setCell(0, PreviewPrice1, QStringLiteral("2 000 000 000"));
        s.preview.setCell(1, PreviewPrice1, QStringLiteral("999 999 999,99"));
        // Taken from the preview before the import, in the trimmed and capital form the list
        // stores.
        const QString second = s.preview.cell(1, PreviewAlpha).trimmed().toUpper();
        // One article is refused and the others go on, so the result is one less than the rows.
        QCOMPARE(RunXmlImport(s), rows - 1);
        QVERIFY2(s.errorLines.join("\n").contains("Prezzo 1 supera 999 999 999,99, il numero più grande accettato "
                                                  "[2 000 000 000], articolo non importato"),
                 qPrintable(s.errorLines.join("\n")));
        ReloadPriceList(1);
        QCOMPARE(ArticleList[1].size(), std::size_t(rows - 1));
        // The refused article leaves no gap: the second row of the preview is now the first in the
        // list, and its price is the largest figure itself.
        QCOMPARE(ArticleList[1][0].AlphaCode.toString(), second);
        QCOMPARE(ArticleList[1][0].Prices[0], 999999999.99);
    }

    // Files that cannot be opened: nothing imported, and the list's names stay as they were.
    void categoriesKeptWhenTheFilesCannotBeOpened() {
        CategoryNames[1][1] = QStringLiteral("Vecchia");
        QVERIFY(SaveCategoryNames(true, 1));
        XmlImportSession& s = readSix(FixtureText(QStringLiteral("six_listino.xml")).toUtf8());
        // A folder with the name of one of the list's files can't be opened as a file, which makes
        // the import fail before it writes. It is made after the check, so that the preview is
        // ready.
        QVERIFY(QDir().mkdir(PriceListFile[1] + ".d7s"));
        dialogs_->clear();
        // -1 tells an import that could not start from one that stored no article. The state stays
        // at 2, so the user can try again with the same preview.
        QCOMPARE(RunXmlImport(s), -1);
        QCOMPARE(s.XmlImportState, 2);
        QVERIFY(dialogs_->messages().first().startsWith("Errore: File articoli non trovato"));
        // Read from disk again: the new names must not be saved before the files are known to
        // open.
        LoadPriceListCategories(1);
        QCOMPARE(GetCategoryName(1, 1), "Vecchia");
    }

    // A write that fails half-way: the articles before it are in the list, which reads back
    // whole; the first article not written is named.
    void failedWriteStopsAndNamesTheArticle() {
        // Codes E.1.001 to E.1.300, filled up to three digits. Each article has a short and a full
        // description, so the description file grows with each one.
        QString products;
        for (int i = 1; i <= 300; ++i)
            products += Product(QStringLiteral("E.1.%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Articolo %1").arg(i),
                                QStringLiteral("Descrizione dell'articolo numero %1, di prova per la scrittura").arg(i));
        XmlImportSession& s = readSix(SixDocument(products).toUtf8());
        QCOMPARE(s.preview.rowCount(), 300);
        dialogs_->clear();
        // The description file may not grow beyond the records of about 200 articles.
        rlimit old{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        // By default this signal ends the process when a file passes its size limit. Ignored, it
        // lets the write fail with an error, which is what the import has to deal with.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Lowers the soft limit alone; the hard one stays, so the old value can be set again
        // afterwards. The limit holds for each file the process writes.
        small.rlim_cur = 200 * 3 * DescriptionRecordSize;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const int imported = RunXmlImport(s);
        // Put back before any comparison, because a failing QCOMPARE leaves the function at once
        // and the limit would then hit the tests after this one.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        // The count takes in the articles that are wholly written. It must agree with the list in
        // memory, with the list read again from disk, and with the message, which names row 129 as
        // the first not stored.
        QCOMPARE(imported, 128);
        QCOMPARE(ArticleList[1].size(), std::size_t(128));
        ReloadPriceList(1);
        QCOMPARE(ArticleList[1].size(), std::size_t(128));
        QCOMPARE(ArticleList[1].back().AlphaCode, "E.1.128");
        // The last article is loaded in full, as its descriptions are the part nearest to the
        // failed write.
        QVERIFY(LoadArticleByNumber(ArticleList[1].back().ArticleNo, 1));
        QCOMPARE(JoinDescriptionLines(ArticleData.ShortText).trimmed(), "Articolo 128");
        // One message, the write's error said once in it.
        const QStringList messages = dialogs_->messages();
        QVERIFY2(messages.size() == 1, qPrintable(messages.join(" / ")));
        QVERIFY(messages[0].startsWith("Errore: Importazione interrotta all'articolo della riga 129, codice E.1.129: "
                                       "importati 128 articoli di 300; Errore di scrittura nel file ["));
        // The cause comes from a lower level and could be shown or added twice, so it is counted.
        QCOMPARE(messages[0].count("Errore di scrittura"), 1);
        QVERIFY(s.errorLines.join("\n").contains(
            "Importazione interrotta: articolo non scritto (riga 129, codice E.1.129)"));
    }

    // A list of 700 categories, one article each: the names of categories 1 to 600 are kept,
    // the other 100 are counted in the error list and in the closing message.
    void categoryNamesPastTheCapacity() {
        QString products;
        for (int i = 1; i <= 700; ++i) {
            // Three digits with leading zeros, so the codes run from AT.001 to AT.700 and have one
            // point, the form of a category; the article below it adds ".010".
            const QString code = QStringLiteral("AT.%1").arg(i, 3, 10, QLatin1Char('0'));
            products += QStringLiteral("    <prodotto prodottoId=\"9\" prdId=\"%1\">\n"
                                       "      <prdDescrizione lingua=\"it\" breve=\"Cat %2\" estesa=\"Cat %2\" />\n"
                                       "    </prodotto>\n")
                            .arg(code)
                            .arg(i);
            products += Product(code + QStringLiteral(".010"), QStringLiteral("Articolo %1").arg(i));
        }
        XmlImportSession& s = readSix(SixDocument(products).toUtf8());
        // The categories come from the grid, which has 700 entries here, 100 more than there is
        // room for names.
        s.options.categories = 1;
        dialogs_->clear();
        QCOMPARE(RunXmlImport(s), 700);
        const QString note = QStringLiteral("100 nomi di categoria oltre il 600 non memorizzati (601–700)");
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Importati 700 articoli\n") + note});
        // The same words are in the message and in the error list, and in the latter on one line
        // instead of one for each name.
        QCOMPARE(s.errorLines.filter(note).size(), 1);
        LoadPriceListCategories(1);
        QCOMPARE(GetCategoryName(1, 1), "AT.001 - Cat 1");
        QCOMPARE(GetCategoryName(1, 600), "AT.600 - Cat 600");
        // The articles keep their category numbers past 600.
        ReloadPriceList(1);
        QCOMPARE(int(ArticleList[1].back().Category), 700);
    }

    // --- The regional layout --------------------------------------------------------------------

    void liguriaInEveryLayout_data() {
        // The layout is passed as an int and cast back in the test, so the enum needs no meta
        // type.
        QTest::addColumn<int>("layout");
        QTest::newRow("lines") << int(Layout::Lines);
        QTest::newRow("one line") << int(Layout::OneLine);
        QTest::newRow("CR LF") << int(Layout::CrLf);
    }
    void liguriaInEveryLayout() {
        QFETCH(int, layout);
        const QString text = WithLayout(FixtureText(QStringLiteral("liguria_listino.xml")), Layout(layout));
        XmlImportSession& s = session(text.toUtf8(), DialectLiguria);
        QVERIFY(RunReadTables(s));
        // In the regional layout the table of groups is empty after the first step; the types are
        // gathered from the articles during the check.
        QCOMPARE(TableRows(s.tables.groups), 0);
        QVERIFY(RunXmlCheck(s));
        const QString full1 = QStringLiteral(
            "Scavi Scavo di sbancamento in terreno di qualsiasi natura, compresa l'area \"di cantiere\"");
        // The full text starts with the name of the chapter. Row 4 has the same text as short and
        // as full description and no type, so its category is 0, although the article before it is
        // in category 2.
        QCOMPARE(PreviewTexts(s),
                 QStringList({Row({"1", "25.A05.A10.010", "Scavo di sbancamento in terreno", full1, "mc", "7,35", "",
                                   "", "0", "1", "0", "42,5", "0,15", ""}),
                              Row({"2", "25.A05.A10.020", "Scavo a sezione obbligata",
                                   "Scavi Scavo a sezione obbligata fino a 2 m di profondità", "mc", "1 234,567", "",
                                   "", "0", "1", "0", "30", "", ""}),
                              Row({"3", "95.B10.A05.010", "Tubo in PVC Ø 110", "Tubazioni Tubo in PVC diametro 110 mm",
                                   "m", "18", "", "", "0", "2", "0", "", "", ""}),
                              Row({"4", "95.B10.A05.020", "Tubazioni Tubo in PVC diametro 160 mm",
                                   "Tubazioni Tubo in PVC diametro 160 mm", "m", "24,5", "", "", "0", "0", "0", "",
                                   "", ""})}));
        const QList<int> ends = LinesOf(text, QStringLiteral("</Articolo>"));
        // Each article gives a row here, so the end tags are compared as they are, with none
        // picked out as in the Six test.
        QCOMPARE(PreviewLines(s), ends);
        // The types are the categories.
        QCOMPARE(Column(s.tables.groups, 3), QStringList({"Opere edili", "Impianti"}));
        QCOMPARE(Column(s.tables.groups, 0), QStringList({"1", "2"}));
        // The session didn't choose this; the check sets it, as the types fill the table the
        // categories come from.
        QCOMPARE(s.options.categories, int(CategoriesFromTable));
        QCOMPARE(s.errorCount, 0);

        QCOMPARE(RunXmlImport(s), 4);
        ReloadPriceList(1);
        QVERIFY(LoadArticleByNumber(ArticleList[1][0].ArticleNo, 1));
        QCOMPARE(ArticleData.Prices[0], 7.35);
        // Labour is a percentage in the file and stored as it is. Safety is an amount, 0,15 on a
        // price of 7,35, so the stored figure is 0.15 * 100 / 7.35, about 2.04 percent.
        QCOMPARE(ArticleData.LabourPercent, 42.5f);
        // The safety amount as a share of the price.
        QCOMPARE(ArticleData.SafetyPercent, float(0.15 * 100 / 7.35));
        QCOMPARE(ArticleData.CategoryCode, PackCategory(0, 1, 0));
        LoadPriceListCategories(1);
        QCOMPARE(GetCategoryName(1, 1), "Opere edili");
        QCOMPARE(GetCategoryName(1, 2), "Impianti");
    }

    // Values outside any article (a header before the first, a stray type between two) belong
    // to none: every article and category number is as in the file without them, and each
    // stray element is one line of the error list, with its line.
    void regionalValuesOutsideAnArticle() {
        const QString clean = FixtureText(QStringLiteral("liguria_listino.xml"));
        XmlImportSession& plain = session(clean.toUtf8(), DialectLiguria);
        QVERIFY(RunReadTables(plain));
        QVERIFY(RunXmlCheck(plain));
        // Copied out now, as the next call of session() destroys the session that plain refers to.
        const QStringList expected = PreviewTexts(plain);
        const QStringList categories = Column(plain.tables.groups, 3);
        QCOMPARE(expected.size(), 4);

        QString text = clean;
        // Puts five elements before the first article. The line of the root must match to the
        // letter, or nothing is replaced and the count of six errors below fails.
        text.replace(QStringLiteral("<Prezzario regione=\"Liguria\" anno=\"2024\">\n"),
                     QStringLiteral("<Prezzario regione=\"Liguria\" anno=\"2024\">\n"
                                    "  <descrizionebreve>Prezzario regionale</descrizionebreve>\n"
                                    "  <tipo>Intestazione</tipo>\n"
                                    "  <um>kg</um>\n"
                                    "  <prezzo valore=\"99\"/>\n"
                                    "  <sicurezza>5</sicurezza>\n"));
        const qsizetype last = text.lastIndexOf(QStringLiteral("  <Articolo"));
        // Goes right before the last article, the one without a type of its own, which would take
        // "Vagante" as its category if a stray value were carried over.
        text.insert(last, QStringLiteral("  <tipo>Vagante</tipo>\n"));
        XmlImportSession& s = session(text.toUtf8(), DialectLiguria);
        QVERIFY(RunReadTables(s));
        QVERIFY(RunXmlCheck(s));
        QCOMPARE(PreviewTexts(s), expected);
        QCOMPARE(Column(s.tables.groups, 3), categories);
        // Five elements at the head and one between the articles, each with a line of its own.
        QCOMPARE(s.errorCount, 6);
        const QStringList errors = s.errorLines.filter(QStringLiteral("Elemento fuori da un articolo, ignorato"));
        QCOMPARE(errors.size(), 6);
        // The search texts include the value, since the same element names occur in the articles
        // too and first() must find the stray one.
        const QList<int> lines = {LinesOf(text, QStringLiteral("<descrizionebreve>Prezzario")).first(),
                                  LinesOf(text, QStringLiteral("<tipo>Intestazione")).first(),
                                  LinesOf(text, QStringLiteral("<um>kg")).first(),
                                  LinesOf(text, QStringLiteral("<prezzo valore=\"99")).first(),
                                  LinesOf(text, QStringLiteral("<sicurezza>5")).first(),
                                  LinesOf(text, QStringLiteral("<tipo>Vagante")).first()};
        // The error list gives the element names in capitals, in the order of the file.
        const QStringList tags = {"DESCRIZIONEBREVE", "TIPO", "UM", "PREZZO", "SICUREZZA", "TIPO"};
        for (int i = 0; i < 6; ++i) {
            QVERIFY2(errors[i].contains(QStringLiteral(" linea=%1 ").arg(lines[i])), qPrintable(errors[i]));
            QVERIFY2(errors[i].contains(QStringLiteral("(<") + tags[i] + QLatin1Char(')')), qPrintable(errors[i]));
        }
    }
};

// The test class is declared in this source file and not in a header, so the moc output for its
// Q_OBJECT is included below, after the class is known.
QUIB_TEST_GUILESS_MAIN(TestXmlImport)
#include "tst_xml_import.moc"
