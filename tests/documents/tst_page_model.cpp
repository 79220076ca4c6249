// The page model file ".pcp": written byte for byte as tests/data/golden_page_model.py lays it
// out and read back field by field; its faulty inputs; and the field codes' captions and values
// over a small job.
#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/works_data.h"
#include "core/dates.h"
#include "core/paths.h"
#include "core/settings.h"
#include "documents/page_model.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// The model of golden_page_model.py, built field by field.
PageModel GoldenModel() {
    // Values are chosen so that a mix-up shows in the bytes: neighbouring members differ, some are
    // negative, and reals have up to four decimals. Changing one here means changing the golden
    // file too, or goldenBytes fails.
    PageModel m;
    m.Annotation = QStringLiteral("Modello di prova: città, perché €");
    m.PageHeight = 297;
    m.PageWidth = 210;
    m.TopSpace = 5;
    m.LeftSpace = -3;
    m.StretchPictures = true;
    m.OwnHeaderTexts = true;
    m.PrinterFontDelta = -2;
    // The eight header lines are also reached by code: HeaderFields[0] is the record that
    // field(601) gives, as fontSizePastAnyPageRefused relies on.
    RecParDoc2& h = m.HeaderFields[0];
    h.Lung1 = 80;
    h.Cart1 = QStringLiteral("Arial");
    h.Alln1 = 1;
    h.Size1 = 10;
    h.x1 = 20;
    h.y1 = 15;
    m.HeaderTexts[0] = QStringLiteral("Impresa Società €");
    // field() gives a pointer into the model, dereferenced here without a null check, so the code
    // must be one the model holds. This record fills both placements, the members ending in 1 and
    // those in 2, with different values so that swapping them is noticed.
    RecParDoc2& t = *m.field(101);
    t.Lung1 = 150.5;
    t.Lung2 = 40.25;
    t.Cart1 = QStringLiteral("Times New Roman");
    t.Cart2 = QStringLiteral("Courier New");
    // Alignment and style share one line of the file, alignment times 100 plus style: 102 and 1
    // give 10201, and below 103 and 4 give 10304.
    t.Alln1 = 102;
    t.Styl1t = 1;
    t.Alln2 = 103;
    t.Styl2t = 4;
    t.Size1 = 20;
    t.Size2 = 8;
    t.Colr1 = 255;
    t.Colr2 = 16711680;
    t.x1 = 30.1234;
    t.x2 = 1234.5678;
    t.y1 = 100;
    t.y2 = 250.5;
    t.Prefisso = QStringLiteral("«");
    t.Suffisso = QStringLiteral("»");
    RecParDoc2& a = *m.field(403);
    a.Lung1 = 50;
    // No style is set for this record, so its packed line is 3 x 100 + 0 = 300, the case where the
    // style part must come back as 0.
    a.Alln1 = 3;
    a.Size1 = 11;
    a.x1 = 120;
    a.y1 = 210;
    a.DisParamOk = true;
    RecParDoc2& c = *m.field(560);
    c.Lung1 = 12;
    c.Styl1t = 2;
    c.Size1 = 9;
    // A negative real smaller than one: both the sign and the leading zero have to survive writing
    // and reading.
    c.x1 = -0.25;
    c.y1 = 5;
    RecParDoc2& f = *m.field(1001);
    f.Lung1 = 100;
    f.Alln1 = 2;
    f.Size1 = 12;
    f.x1 = 55;
    f.y1 = 130;
    m.FixedTexts[0] = QStringLiteral("Perizia n° 1 – è così");
    // One row for each shape kind from 1 to 6. The columns follow this struct and not ModelShape,
    // which has two members between the kind and the width, so the rows are copied member by
    // member below.
    const struct {
        const char* name;
        int kind, colour, width;
        double x1, x2, y1, y2;
        int fill;
    } shapes[] = {{"Cornice", 1, 0, 2, 10, 200, 10, 287, 0},          {"Verticale", 2, 255, 1, 105, 105, 20, 280, 0},
                  {"Angoli", 3, 65280, 3, 20, 60.5, 30, 50.75, 0},     {"Ovale", 4, 16711680, 1, 70, 90, 30, 45, 0},
                  {"Piena", 5, 0, 1, 100, 120, 30, 40, 12632256},      {"Piena tonda", 6, 128, 2, 130, 150, 30, 40, 8421504}};
    // Row k has kind k + 1, which is why goldenBytes expects ShapeFilledRoundRect, the sixth kind,
    // at Shapes[5]. Shapes past the sixth keep their defaults and are written as such.
    for (std::size_t k = 0; k < std::size(shapes); ++k) {
        ModelShape& s = m.Shapes[k];
        s.Name = QString::fromUtf8(shapes[k].name);
        s.Kind = shapes[k].kind;
        s.LineColour = shapes[k].colour;
        s.LineWidth = shapes[k].width;
        s.x1 = shapes[k].x1;
        s.x2 = shapes[k].x2;
        s.y1 = shapes[k].y1;
        s.y2 = shapes[k].y2;
        s.FillColour = shapes[k].fill;
    }
    ModelPicture& p = m.Pictures[0];
    p.Insert = true;
    p.FileName = QStringLiteral("facsimile_Logo1.bmp");
    p.x1 = 10;
    p.y1 = 20;
    // The two centring flags differ so that exchanging them on the way to the file or back would
    // be caught.
    p.CentreH = true;
    p.CentreV = false;
    m.MultiLineWidth = 40;
    return m;
}

// The lines of a model file as bytes (CR LF).
QByteArray FileOf(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(); }

}  // namespace

// The load and save tests work on the global LoadedPageModel: SavePageModel writes it,
// LoadPageModel replaces it or, on failure, empties it. They create a ScriptedDialogs before
// acting, and its messages() then tells what the user would have been shown. A function ending in
// _data supplies the rows of the test with the same name.
class TestPageModel : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so settings,
    // works data and the loaded model set by one row don't reach the next.
    void init() { ResetProgramState(); }

    void goldenBytes() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.BlankThousandsSep = true;
        const QByteArray golden = ReadFileBytes(FixturePath(QStringLiteral("golden_page_model.pcp")));
        // Counting line ends checks the fixture itself first: the count equals the number of lines
        // because the last line ends with CR LF as well.
        QCOMPARE(golden.count("\r\n"), PageModelLineCount);

        LoadedPageModel = GoldenModel();
        const QString written = folder.path(QStringLiteral("prova.pcp"));
        // SavePageModel takes its content from LoadedPageModel, so the global has to be filled
        // before the call.
        QVERIFY(SavePageModel(written));
        QCOMPARE(ReadFileBytes(written), golden);

        // Read back field by field: the packed lines 10201, 10304 and 300 split again.
        QVERIFY(LoadPageModel(FixturePath(QStringLiteral("golden_page_model.pcp"))));
        // A reference to the global, not a copy: it shows whatever the latest load left there.
        const PageModel& m = LoadedPageModel;
        QCOMPARE(m.field(101)->Alln1, 102);
        QCOMPARE(m.field(101)->Styl1t, 1);
        QCOMPARE(m.field(101)->Alln2, 103);
        QCOMPARE(m.field(101)->Styl2t, 4);
        QCOMPARE(m.field(101)->x2, 1234.5678);
        QCOMPARE(m.field(403)->Alln1, 3);
        QCOMPARE(m.field(403)->Styl1t, 0);
        QCOMPARE(m.Annotation, QStringLiteral("Modello di prova: città, perché €"));
        QCOMPARE(m.FixedTexts[0], QStringLiteral("Perizia n° 1 – è così"));
        QCOMPARE(m.Shapes[5].Kind, int(ShapeFilledRoundRect));
        // The single checks above point to the member at fault; this one covers the rest of what
        // the comparison looks at. Reals are compared as read, so the file has to carry enough
        // decimals for values such as 30.1234.
        QVERIFY(m == GoldenModel());
        QVERIFY(dialogs.messages().isEmpty());

        // Saved again, the same bytes.
        QVERIFY(SavePageModel(written));
        // This second save starts from the model read from the file, not from the one built in
        // memory, so a value that reading altered would show here.
        QCOMPARE(ReadFileBytes(written), golden);
    }

    // The first line must be the header exactly (a trailing blank is enough to refuse it), and
    // the file whole: one cut short, even after its last shape, is a damaged model.
    void damagedFileLeavesAnEmptyModel_data() {
        // Each row gives the text put on the first line and how many lines of the golden model are
        // kept. Rows with the right header fail by length alone, rows with the whole length by the
        // header alone.
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("lineCount");
        const int whole = PageModelLineCount;
        const QString header = QString::fromLatin1(PageModelHeader);
        QTest::newRow("trailing blank") << QStringLiteral("File parametri copertine per quib ") << whole;
        QTest::newRow("other file") << QStringLiteral("File parametri stampa") << whole;
        // The file is not empty in this row: its first line is, and the other lines all follow.
        QTest::newRow("empty") << QString() << whole;
        QTest::newRow("the header line alone") << header << 1;
        // Twelve lines come before the first header field, so this file ends exactly between two
        // parts of the layout, where no record is left half read.
        QTest::newRow("cut after the page values") << header << 12;
        // This drops 4 x 8 + 1 + 100 = 133 lines from the end.
        QTest::newRow("cut among the shapes") << header << whole - 4 * 8 - 1 - 100;
        QTest::newRow("the last line missing") << header << whole - 1;
    }
    void damagedFileLeavesAnEmptyModel() {
        QFETCH(QString, first);
        QFETCH(int, lineCount);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = PageModelLines(GoldenModel());
        // The line counts in the rows are measured against PageModelLineCount, so the list must
        // have exactly that length for "whole" and "whole - 1" to mean what they say.
        QCOMPARE(lines.size(), PageModelLineCount);
        lines[0] = first;
        const QString path = folder.path(QStringLiteral("m.pcp"));
        QVERIFY(WriteFileBytes(path, FileOf(lines.mid(0, lineCount))));
        // The global is filled first. After init it could already equal an empty model, and the
        // check below would then pass even if a refused load left the old content in place.
        LoadedPageModel = GoldenModel();
        QVERIFY(!LoadPageModel(path));
        QVERIFY(LoadedPageModel == PageModel());
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("File parametri errato: ") + path)});
        QVERIFY(PageModelDamaged);
    }

    // Models found by fuzzing with reals of 20 digits: saved twice, the same bytes, and the
    // value read is the one the file names.
    void fuzzedLongRealsStable_data() {
        // The value has 20 digits and is larger than a 64-bit integer can hold, so a conversion
        // passing through one could not write it back.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("value");  // the file's text of the value, as first saved (when known)
        QTest::newRow("huge real") << "fuzz_page_model-huge-real-oscillates.bin" << "92233720368547758080";
        QTest::newRow("crash 8a114aca") << "fuzz_page_model-crash-8a114aca.bin" << QString();
    }
    void fuzzedLongRealsStable() {
        QFETCH(QString, fixture);
        QFETCH(QString, value);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QByteArray input = ReadFileBytes(FixturePath("fuzzed/" + fixture));
        // The first byte of a fuzzed fixture is not part of the model: its lowest bit chooses the
        // thousands separator setting, and the file proper starts at the second byte.
        Settings.BlankThousandsSep = (input.at(0) & 1) != 0;
        const QString path = folder.path(QStringLiteral("Modello.pcp"));
        // Made whole with empty lines: a model cut short is refused.
        QVERIFY(WriteFileBytes(path, input.mid(1) + QByteArray("\r\n").repeated(PageModelLineCount)));
        // The padding adds PageModelLineCount line ends after the input, so there are enough lines
        // however short it is. The surplus at the end must not make the load fail.
        QVERIFY(LoadPageModel(path));
        QVERIFY(SavePageModel(path));
        // The first save may differ from the fuzzed input, which need not be in the form the
        // program writes. From here on the bytes are the reference, and each further load and save
        // must reproduce them.
        const QByteArray first = ReadFileBytes(path);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(LoadPageModel(path));
            QVERIFY(SavePageModel(path));
            QCOMPARE(ReadFileBytes(path), first);
        }
        // The value must fill a line by itself: with the line ends on both sides, a longer number
        // containing the same digits does not match. A row without a known value checks stability
        // only.
        if (!value.isEmpty())
            QVERIFY2(first.contains("\r\n" + value.toLatin1() + "\r\n"), first.left(400).constData());
    }

    void missingFileIsSilent() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // As with a damaged file, the load returns false and empties a model that was filled, but
        // here no message may appear.
        LoadedPageModel = GoldenModel();
        QVERIFY(!LoadPageModel(folder.path(QStringLiteral("nessuno.pcp"))));
        QVERIFY(LoadedPageModel == PageModel());
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A number that does not parse reads as 0 and the file is named once.
    void badNumberNamesTheFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = PageModelLines(GoldenModel());
        // The last character is the letter O, not a zero, so the text is no number although it
        // looks like 210.
        lines[3] = QStringLiteral("21O");  // PageWidth
        lines[12] = QStringLiteral("8x");  // Lung1 of the first header line
        const QString path = folder.path(QStringLiteral("guasto.pcp"));
        QVERIFY(WriteFileBytes(path, FileOf(lines)));
        // Bad numbers don't make the load fail: it returns true and the other values, such as
        // PageHeight, are kept. Two lines are wrong here, yet one message is expected.
        QVERIFY(LoadPageModel(path));
        QCOMPARE(LoadedPageModel.PageWidth, 0);
        QCOMPARE(LoadedPageModel.HeaderFields[0].Lung1, 0.0);
        QCOMPARE(LoadedPageModel.PageHeight, 297);
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("Dati numerici errati: ") + path)});
    }

    // A font size past any page (2000 points) reads as 0, the size in use, and the file is named
    // with the line of the first one; saved, the model reads back without a word. Lines worked
    // by hand: the first header line's Size1 is line 12 + 7 = 19; code 101's Size2 is line
    // 12 + 8 x 18 + 8 = 164; the fixture (the shipped C_Sal-01 with its first fixed text at
    // 100 000 points) holds it on line 12 + 144 + 300 x 17 + 7 = 5263.
    void fontSizePastAnyPageRefused_data() {
        QTest::addColumn<QString>("fixture");  // or the golden model with one line changed
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");  // the field whose size is looked at
        QTest::addColumn<int>("placement");
        QTest::addColumn<int>("size");  // as read
        QTest::addColumn<int>("line");  // named in the message; 0: none
        // 2000 is itself still accepted; the next row, 2001, is the first size refused.
        QTest::newRow("2000 kept") << QString() << 18 << "2000" << 601 << 1 << 2000 << 0;
        QTest::newRow("2001 refused") << QString() << 18 << "2001" << 601 << 1 << 0 << 19;
        QTest::newRow("second size of 101") << QString() << 163 << "8388608" << 101 << 2 << 0 << 164;
        // With a fixture named, the index and text columns are not used. Code 1001 is the first
        // fixed text, whose record comes after the header fields and 300 others.
        QTest::newRow("fixture 100 000 pt") << "fuzzed/page_model-font-100000pt.pcp" << 0 << "" << 1001 << 1 << 0 << 5263;
    }
    void fontSizePastAnyPageRefused() {
        QFETCH(QString, fixture);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(int, placement);
        QFETCH(int, size);
        QFETCH(int, line);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("grande.pcp"));
        if (fixture.isEmpty()) {
            QStringList lines = PageModelLines(GoldenModel());
            lines[index] = text;
            QVERIFY(WriteFileBytes(path, FileOf(lines)));
        } else {
            QVERIFY(WriteFileBytes(path, ReadFileBytes(FixturePath(fixture))));
        }
        // A refused size does not refuse the model: the load returns true and the message is a
        // warning.
        QVERIFY(LoadPageModel(path));
        const RecParDoc2& f = *LoadedPageModel.field(code);
        // The placement column picks which of the record's two sizes is looked at, 1 for Size1 and
        // 2 for Size2.
        QCOMPARE(placement == 1 ? f.Size1 : f.Size2, size);
        QCOMPARE(dialogs.messages(),
                 line == 0 ? QStringList()
                           : QStringList{ErrorText(QStringLiteral("Dimensione del carattere oltre 2000 punti alla riga ") +
                                                   QString::number(line) + QStringLiteral(" del file ") + path +
                                                   QStringLiteral(": non è utilizzata"))});
        // The rest of the model as it was.
        if (fixture.isEmpty()) QCOMPARE(LoadedPageModel.PageWidth, 210);
        else QCOMPARE(LoadedPageModel.FixedTexts[0].isEmpty(), false);
        // The first load's warning is dropped so that the last check sees just what the second
        // load says. That load stays silent because the save wrote the 0 in use in place of the
        // refused size.
        dialogs.clear();
        QVERIFY(SavePageModel(path));
        QVERIFY(LoadPageModel(path));
        // The field is asked for again after the reload instead of going through f, so the check
        // doesn't depend on where the model keeps its records.
        QCOMPARE(placement == 1 ? LoadedPageModel.field(code)->Size1 : LoadedPageModel.field(code)->Size2, size);
        QVERIFY(dialogs.messages().isEmpty());
    }

    void unnamedShapesTakeTheirDirection_data() {
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("x2");
        QTest::addColumn<double>("y1");
        QTest::addColumn<double>("y2");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::newRow("vertical") << 10.0 << 10.0 << 5.0 << 50.0 << 1 << QStringLiteral("Verticale");
        QTest::newRow("horizontal") << 10.0 << 80.0 << 5.0 << 5.0 << 1 << QStringLiteral("Orizzontale");
        // Both directions fit a point, with x1 = x2 and y1 = y2; the expected name shows that the
        // vertical test wins.
        QTest::newRow("a point is vertical") << 10.0 << 10.0 << 5.0 << 5.0 << 1 << QStringLiteral("Verticale");
        QTest::newRow("oblique") << 10.0 << 80.0 << 5.0 << 50.0 << 1 << QString();
        QTest::newRow("no width") << 10.0 << 10.0 << 5.0 << 50.0 << 0 << QString();
        // The line is vertical, x1 = x2, but a start at 0 counts as unset and gives no name. The
        // next row does the same for a horizontal line with y1 = y2 = 0.
        QTest::newRow("x1 at 0") << 0.0 << 0.0 << 5.0 << 50.0 << 1 << QString();
        QTest::newRow("y1 at 0") << 10.0 << 80.0 << 0.0 << 0.0 << 1 << QString();
    }
    void unnamedShapesTakeTheirDirection() {
        QFETCH(double, x1);
        QFETCH(double, x2);
        QFETCH(double, y1);
        QFETCH(double, y2);
        QFETCH(int, width);
        QFETCH(QString, name);
        PageModel m;
        // The eighth shape is used, so the naming has to reach past the first ones. The
        // initialiser follows ModelShape's member order, with the width fifth and then x1, x2, y1,
        // y2; reordering the members would silently change the case.
        m.Shapes[7] = ModelShape{QString(), ShapeLine, 0, 0, width, x1, x2, y1, y2};
        PageModel read;
        // Starting from true proves that ReadPageModelLines sets the flag itself when all numbers
        // are good, rather than leaving it as the caller had it.
        bool bad = true;
        QVERIFY(ReadPageModelLines(PageModelLines(m), read, bad));
        QVERIFY(!bad);
        QCOMPARE(read.Shapes[7].Name, name);
    }

    // A write that fails names the file and leaves the old one.
    void saveFailureNamesTheFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        LoadedPageModel = GoldenModel();
        // The folder "manca" is not created, so the file can't be opened for writing.
        const QString path = folder.path(QStringLiteral("manca/m.pcp"));
        QVERIFY(!SavePageModel(path));
        QCOMPARE(dialogs.messages().size(), 1);
        // The comparison stops at the path, leaving room for whatever the message says after it.
        QVERIFY(dialogs.messages().first().startsWith(ErrorText(QStringLiteral("Impossibile scrivere il file ") + path)));
    }

    // --- Field codes --------------------------------------------------------------------------

    void fieldValues_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("ownHeaders");
        QTest::addColumn<bool>("regNum");
        // Codes that continue the one above, such as the further lines of a memo, have a single
        // double quote as caption.
        const QString ditto = QStringLiteral("\"");
        QTest::newRow("101 title") << 101 << "Titolo Elaborato" << "Computo metrico" << false << true;
        QTest::newRow("102 d02") << 102 << "Operatore" << "45/2024" << false << true;
        // The width is 20. "Comune di Roccaverde" has exactly 20 characters and stays whole;
        // "Ufficio tecnico comunale" has 24 and breaks at a blank into 15 and 8. The memo's two
        // lines thus fill codes 119 to 121, and 122 is blank.
        QTest::newRow("119 reflowed") << 119 << "Intestazione dei documenti (nome Ente)" << "Comune di Roccaverde"
                                      << false << true;
        QTest::newRow("120 reflowed") << 120 << ditto << "Ufficio tecnico" << false << true;
        QTest::newRow("121 reflowed") << 121 << ditto << "comunale" << false << true;
        QTest::newRow("122 past the memo") << 122 << ditto << "" << false << true;
        QTest::newRow("134 works") << 134 << "Lavori di" << "Strada comunale" << false << true;
        QTest::newRow("201 with RegNum")
            << 201 << "Contratto"
            << "Contratto N. 125 del 10/01/2024 registrato a Roma il 15/01/2024 N. 3456 serie 1T" << false << true;
        // An empty registration number takes its "N." with it, while the place, date and series
        // around it stay.
        QTest::newRow("201 without RegNum")
            << 201 << "Contratto" << "Contratto N. 125 del 10/01/2024 registrato a Roma il 15/01/2024 serie 1T"
            << false << false;
        QTest::newRow("204 amount") << 204 << "Importo contratto" << "1 234 567,89" << false << true;
        // This act has neither registration number nor series, so the text ends at the
        // registration date. Code 209 reads SubmissionActs[1], and 210 the next act, which is left
        // empty.
        QTest::newRow("209 act 1") << 209 << "Atto di sottomissione"
                                   << "Atto di sottomissione N. 7 del 01/06/2024 registrato a Latina il 03/06/2024"
                                   << false << true;
        QTest::newRow("210 act 2 blank") << 210 << "Atto di sottomissione" << "" << false << true;
        // The variation is stored as -12.25 and shown without its sign.
        QTest::newRow("222 variation") << 222 << "Variazione d'Asta %" << "12,25" << false << true;
        // "today" is a marker that the test replaces with TodayText() just before comparing, since
        // the date can't be written in a table.
        QTest::newRow("307 today") << 307 << "Data Odierna" << "today" << false << true;
        QTest::newRow("310 other date") << 310 << "Altra data 1" << "Verbale di consegna il 05/02/2024" << false
                                        << true;
        QTest::newRow("311 empty row") << 311 << "Altra data 2" << "" << false << true;
        QTest::newRow("402 last SAL") << 402 << "SAL Data" << "30/06/2024" << false << true;
        QTest::newRow("403 amount") << 403 << "SAL Importo" << "82 500,50" << false << true;
        // Codes 426 and 427 show the same signer role, the first with the article and the second
        // without.
        QTest::newRow("426 signer") << 426 << "La Firma" << "IL DIRETTORE DEI LAVORI" << false << true;
        QTest::newRow("427 signer") << 427 << "Firma" << "DIRETTORE DEI LAVORI" << false << true;
        QTest::newRow("501 custom") << 501 << "CIG" << "ZA12345678" << false << true;
        QTest::newRow("560 custom blank") << 560 << "" << "" << false << true;
        // The caption is the model's own header text in both 601 rows. The value is the user's
        // header line from the settings unless OwnHeaderTexts is on, when the model's text takes
        // its place.
        QTest::newRow("601 user lines") << 601 << "Impresa Verdi" << "Studio Tecnico Rossi" << false << true;
        QTest::newRow("601 own texts") << 601 << "Impresa Verdi" << "Impresa Verdi" << true << true;
        QTest::newRow("1001 fixed") << 1001 << "Il progettista" << "Il progettista" << false << true;
        // Codes outside the known groups give an empty caption and an empty value. Several lie
        // right at an edge: 560 is the last custom field and 561 is unknown, and the eight header
        // lines end at 608, so 609 is unknown.
        for (int code : {0, 100, 150, 200, 227, 300, 325, 400, 428, 500, 561, 600, 609, 1000, 1241})
            QTest::newRow(qPrintable(QStringLiteral("%1 unknown").arg(code))) << code << "" << "" << false << true;
    }
    void fieldValues() {
        QFETCH(int, code);
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(bool, ownHeaders);
        QFETCH(bool, regNum);
        // The expected amounts, such as "1 234 567,89", need the blank as thousands separator.
        Settings.BlankThousandsSep = true;
        ResetWorksData();
        // The keys are those of the works page, not field codes: "02" is shown by code 102, "01"
        // by 119 onwards and "18" by 134 onwards.
        WorksPage.value(u"02") = QStringLiteral("45/2024");
        WorksPage.value(u"01") = QStringLiteral("Comune di Roccaverde\nUfficio tecnico comunale");
        WorksPage.value(u"18") = QStringLiteral("Strada comunale\ndi Valle Scura");
        // The initialiser goes by position: number, date, registration number, registration date,
        // series, amount, place. The amount has three decimals so that code 204 also shows the
        // rounding to two.
        MainContract = RContratti{QStringLiteral("125"), QStringLiteral("10/01/2024"),
                                  regNum ? QStringLiteral("3456") : QString(), QStringLiteral("15/01/2024"),
                                  QStringLiteral("1T"), 1234567.891, QStringLiteral("Roma")};
        SubmissionActs[1] = RContratti{QStringLiteral("7"), QStringLiteral("01/06/2024"), QString(),
                                       QStringLiteral("03/06/2024"), QString(), 5000, QStringLiteral("Latina")};
        TenderVariationPercent = -12.25;
        WorksPage.OtherDates[0] = OtherDate{QStringLiteral("Verbale di consegna"), QStringLiteral("05/02/2024")};
        // SAL entries start at index 1. Two are filled with different dates and amounts, so codes
        // 402 and 403 reveal which one was taken: the second, with 30/06/2024 and 82500.5.
        SalTable[1].SGG = 15, SalTable[1].SMM = 3, SalTable[1].SAA = 2024;
        SalTable[1].TotSAL2 = 40000;
        SalTable[2].SGG = 30, SalTable[2].SMM = 6, SalTable[2].SAA = 2024;
        SalTable[2].TotSAL2 = 82500.5;
        // Zero means that no SAL is chosen, which makes the field codes fall back on the last one
        // in use.
        CurrentSalNumber = 0;
        SignerRole = SignerWorksDirector;
        WorksPage.CustomFields[0] = CustomField{QStringLiteral("CIG"), QStringLiteral("ZA12345678")};
        Settings.UserHeaderLines[0] = QStringLiteral("Studio Tecnico Rossi");
        LoadedPageModel = PageModel();
        // This width is what reflows the memo for codes 119 to 122. The first line of code 134,
        // with 15 characters, is within it and stays as typed.
        LoadedPageModel.MultiLineWidth = 20;
        LoadedPageModel.HeaderTexts[0] = QStringLiteral("Impresa Verdi");
        LoadedPageModel.OwnHeaderTexts = ownHeaders;
        LoadedPageModel.FixedTexts[0] = QStringLiteral("Il progettista");
        ModelDocumentTitle = QStringLiteral("Computo metrico");
        if (value == QLatin1String("today")) value = TodayText();

        // The second argument chooses what is returned: true for the caption, false for the value.
        QCOMPARE(GetModelFieldValue(code, true), caption);
        QCOMPARE(GetModelFieldValue(code, false), value);
        // The models refer to the last SAL in use, and reading a code chooses none.
        QCOMPARE(CurrentSalNumber, 0);
    }

    // Without a limit, or with the lines within it, the memo keeps its lines.
    void memoKeptWithinTheWidth() {
        ResetWorksData();
        WorksPage.value(u"18") = QStringLiteral("Strada comunale\ndi Valle Scura");
        // Zero stands for no limit, and 15 is exactly the length of "Strada comunale", the longer
        // of the two lines, so a line as long as the width must not be broken.
        for (int width : {0, 15}) {
            LoadedPageModel.MultiLineWidth = width;
            QCOMPARE(GetModelFieldValue(134, false), QStringLiteral("Strada comunale"));
            QCOMPARE(GetModelFieldValue(135, false), QStringLiteral("di Valle Scura"));
        }
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included after it;
// without that the test's meta-object is not defined and the program does not link.
QUIB_TEST_MAIN(TestPageModel)
#include "tst_page_model.moc"
