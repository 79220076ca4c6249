/*
 * Runs small texts through the price list importer and compares what it stores, reports and
 * announces with exact expected values. A typical import test builds a ListFixture, writes bytes
 * as a source file in its temporary folder, calls RunTextImport on slot 1, and reads the list back
 * from disk through StoredArticles. The report file and the scripted dialogs show the rest of the
 * outcome. Importer and readers work on program-wide state such as ArticleList, ArticleData and
 * FormulasInNumbers, so init() resets it before each test and data row. Tables hold a function
 * that changes default options, so a row states only what differs. The remaining tests call the
 * line reader, the field splitter, the preview and the code helpers directly.
 */
#include "core/codepage.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/scratch_notes.h"
#include "core/text.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "pricelists/text_import.h"
#include "pricelists/unit_conversion.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "text_import_setup.h"
#include "pricelists/price_list_builder.h"

#include <QDir>
#include <QTest>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

using Setup = TextImportSetup;

// A data folder with an empty reference list "Listino" whose first price has three decimals.
struct ListFixture {
    // As the first member it is constructed before the others and destroyed after them, and the
    // constructor body takes the list's path from it.
    TempProgramFolder folder;
    // Collects the messages of the runs made while the fixture lives. They add up from run to run,
    // so a test that checks a later run by itself calls clear() first.
    ScriptedDialogs dialogs;
    // Path of the list without an extension; file() adds the extension of the single file wanted.
    QString list;
    // Handed to each run, but it changes units only when UseUnitTable is set: the rows that leave
    // that option alone store "mq" as written.
    TextGrid units;

    // The rounding is set after the list is loaded and before the parameters are written. Price 1
    // needs its three decimals for a row such as "point as decimal comma", which expects 1.234
    // back from the files. Failures use qFatal because a QVERIFY here would only leave the
    // constructor and let the test go on with a half-built list.
    ListFixture() {
        list = folder.path(QStringLiteral("Listino"));
        LoadPriceList(list, 1);
        PriceColumnRounding = {13, 12, 12};
        if (!WritePriceListParameters(1, {})) qFatal("parameters not written");
        ResetUnitConversionTable(units);
        // Column 0 holds the unit as a text may write it, column 1 the unit to store. The match
        // ignores case and the final point: "MQ" in a source finds "mq." and becomes "m2".
        units.setCell(1, 0, QStringLiteral("mq."));
        units.setCell(1, 1, QStringLiteral("m2"));
        // A "#" before the new unit asks for the old one to be kept in the description:
        // "Recinzione" with unit "ml" is stored as "Recinzione ml" with unit "m".
        units.setCell(2, 0, QStringLiteral("ml"));
        units.setCell(2, 1, QStringLiteral("# m"));
    }
    // Writes the bytes untouched, so encoding and line ends are exactly those of the test. The
    // default name is the same for each call, so a second source replaces the first one on disk.
    QString source(const QByteArray& bytes, const QString& name = QStringLiteral("sorgente.txt")) const {
        const QString path = folder.path(name);
        if (!WriteFileBytes(path, bytes)) qFatal("source not written");
        return path;
    }
    // Raw bytes of one of the list's files, for checking that a run left it as it was.
    QByteArray file(const char* ext) const { return ReadFileBytes(list + QLatin1Char('.') + QLatin1String(ext)); }
    // Undecoded bytes of the report; tests that look at its text pass them through
    // codepage::decode first.
    QByteArray report() const { return ReadFileBytes(ScratchNotesPath()); }
};

// The articles of slot 1 as read back from its files: alphanumeric code, unit, price 1,
// labour / safety shares and the full description.
QStringList StoredArticles(const QString& list) {
    // Loading the slot again replaces what the run left in memory, so the result shows what
    // reached the files. ArticleList[1] is then the reloaded list, which some tests go on to
    // inspect.
    LoadPriceList(list, 1);
    QStringList out;
    for (std::size_t i = 0; i < ArticleList[1].size(); ++i) {
        // Fills the global ArticleData, which the next statement reads. An article that cannot be
        // loaded gives the single entry "unreadable", which matches no expected list, instead of a
        // shorter list that might.
        if (!LoadArticleByNumber(ArticleList[1][i].ArticleNo, 1)) return {QStringLiteral("unreadable")};
        // Gives entries such as "A.1|m|12.5|0/0|Muro". QString::number keeps six significant
        // digits here, so a price of 999999999.99 appears as "1e+09" and 1234.5 in full.
        out << ArticleData.AlphaCode + QLatin1Char('|') + ArticleData.Unit + QLatin1Char('|') +
                   QString::number(ArticleData.Prices[0]) + QLatin1Char('|') +
                   QString::number(double(ArticleData.LabourPercent)) + QLatin1Char('/') +
                   QString::number(double(ArticleData.SafetyPercent)) + QLatin1Char('|') +
                   TrimBlanks(JoinDescriptionLines(ArticleData.FullText));
    }
    return out;
}

// The defaults with storing switched on. The setup runs last, so a row can also switch
// ImportArticles off again, as the checking row of nothingStored_data does.
TextImportOptions Importing(const Setup& setup = {}) {
    TextImportOptions o;
    o.ImportArticles = true;
    // A default-constructed Setup is empty and calling it would throw; it stands for "no change to
    // the defaults".
    if (setup) setup(o);
    return o;
}

}  // namespace


// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, if there is one. A failing QCOMPARE or QVERIFY returns from the function it stands in,
// so the checks after it are skipped.
class TestTextImport : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so lists,
    // options and switches left in global state by one row cannot reach the next.
    void init() { ResetProgramState(); }

    // How the options split a text into articles, imported and read back from the list.
    void importedArticles_data() {
        // Names and types must agree with the QFETCH lines of importedArticles(), which look the
        // columns up at run time. The expected entries have the form built by StoredArticles.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");
        // Delimiter 3 goes with the semicolons of these texts. Labour is on by default and would
        // ask for a fifth field, so rows with four fields switch it off.
        const Setup csv = [](TextImportOptions& o) {
            o.CsvFile = true;
            o.Qualifier = QualifierDoubleQuote;
            o.Delimiter = 3;
            o.ReadLabour = false;
        };
        // A doubled quote inside a field becomes an apostrophe. The three quotes after 3/4 shrink
        // to one, which closes the field, so the inch mark is not stored.
        QTest::newRow("quote pairs and triples")
            << csv
            << QByteArray("\"A.1\";\"Muro \"\"alto\"\" in c.a.\";\"m\";\"12,5\"\r\n"
                          "\"A.2\";\"Vite 3/4\"\"\";\"cad\";\"1,5\"\r\n")
            << QStringList{"A.1|m|12.5|0/0|Muro 'alto' in c.a.", "A.2|cad|1.5|0/0|Vite 3/4"};
        // The quoted field takes the next line into its record, and the line break between them is
        // stored as one blank. A.4 shows that the following record still starts in the right
        // place.
        QTest::newRow("field on two lines")
            << csv << QByteArray("\"A.3\";\"Prima riga\r\nseconda riga\";\"m\";\"2\"\r\n\"A.4\";\"Dopo\";\"m\";\"3\"\r\n")
            << QStringList{"A.3|m|2|0/0|Prima riga seconda riga", "A.4|m|3|0/0|Dopo"};
        // Blanks between a closing quote and the delimiter, or between the delimiter and an
        // opening quote, belong to neither field.
        QTest::newRow("blanks around the delimiters")
            << csv << QByteArray("\"A.10\" ; \"Muro\" ; \"m\" ; \"4\" \r\n\"A.11\";\"Tetto\";\"m\";\"5\"\r\n")
            << QStringList{"A.10|m|4|0/0|Muro", "A.11|m|5|0/0|Tetto"};
        QTest::newRow("delimiter inside quotes")
            << csv << QByteArray("\"A.5\";\"Muro; alto 3 m\";\"m\";\"4\"\r\n")
            << QStringList{"A.5|m|4|0/0|Muro; alto 3 m"};
        // Captures csv by value: the row's function is called after this data function has
        // returned, when a reference to the local would no longer be valid.
        const Setup csvSkipping = [csv](TextImportOptions& o) {
            csv(o);
            o.SkipBlankLines = true;
        };
        // The three mark bytes must go before the first field is read, or they would stand in
        // front of its opening quote and become part of the code.
        QTest::newRow("mark, empty lines, LF only")
            << csvSkipping << QByteArray("\xEF\xBB\xBF" "\"A.6\";\"Caff\xC3\xA8\";\"m\";\"1\"\n\n\"A.7\";\"Pi\xC3\xB9\";\"m\";\"2\"\n\n")
            << QStringList{"A.6|m|1|0/0|Caff\u00e8", "A.7|m|2|0/0|Pi\u00f9"};
        // A lone E0 followed by a blank or a quote is not valid UTF-8, so the text is read in the
        // code page, where E0 is "à" and 80 is the euro sign.
        QTest::newRow("code page accents, CR LF, empty lines")
            << csvSkipping << QByteArray("\"A.8\";\"Attivit\xE0 \x80\";\"m\";\"1\"\r\n\r\n\"A.9\";\"Citt\xE0\";\"m\";\"2\"\r\n")
            << QStringList{"A.8|m|1|0/0|Attivit\u00e0 \u20ac", "A.9|m|2|0/0|Citt\u00e0"};
        // The last line holds only tabs and still counts as blank. The literal is split after the
        // mark because "B" is a hexadecimal digit and would be taken into the \xBF escape.
        QTest::newRow("tab, mark, empty lines") << Setup([](TextImportOptions& o) {
            o.ReadLabour = false;
            o.SkipBlankLines = true;
        }) << QByteArray("\xEF\xBB\xBF" "B.1\tScavo\tm\t1\r\n\r\nB.2\tRinterro\tm\t2\r\n\r\n\t\t\r\n")
            << QStringList{"B.1|m|1|0/0|Scavo", "B.2|m|2|0/0|Rinterro"};
        const Setup tabSkipping = [](TextImportOptions& o) {
            o.ReadLabour = false;
            o.SkipBlankLines = true;
        };
        // 40,000 line ends of two bytes make 80,000 bytes, so the run of blank lines must be
        // passed over across at least one block border.
        const QByteArray manyBlankLines = QByteArray("\r\n").repeated(40000);  // beyond a read block
        QTest::newRow("long blank run, then an article")
            << tabSkipping << QByteArray("C.1\tx\tm\t1\r\n") + manyBlankLines + QByteArray("C.2\ty\tm\t2\r\n")
            << QStringList{"C.1|m|1|0/0|x", "C.2|m|2|0/0|y"};
        // The text ends in blanks without a line end; that tail must not be read as one more
        // article.
        QTest::newRow("long blank tail") << tabSkipping << QByteArray("C.3\tz\tm\t3\r\n") + manyBlankLines + "  \t"
                                         << QStringList{"C.3|m|3|0/0|z"};
        // Without a delimiter the whole line is field 1, the code, and is stored in upper case.
        // Description, unit and price are read as empty, and the record is taken without the
        // missing-field error that a delimited line would give.
        QTest::newRow("niente") << Setup([](TextImportOptions& o) {
            o.Delimiter = DelimiterNone;
            o.ReadLabour = false;
        }) << QByteArray("ab;cd ef\r\n") << QStringList{"AB;CD EF||0|0/0|"};
        // A point with no comma after it is the decimal sign, so 1.234 stays below two. With a
        // comma present the point only groups digits, and 1.234,50 is 1234.5. A blank between
        // digits is dropped.
        QTest::newRow("point as decimal comma")
            << Setup([](TextImportOptions& o) { o.ReadLabour = false; })
            << QByteArray("A\tx\tm\t1.234\r\nB\ty\tm\t1.234,50\r\nC\tz\tm\t1 234.5\r\n")
            << QStringList{"A|m|1.234|0/0|x", "B|m|1234.5|0/0|y", "C|m|1234.5|0/0|z"};
        // The fifth field is an amount of money here, and the stored share is its percentage of
        // price 1: 25 on a price of 100 gives 25.
        QTest::newRow("labour as an amount") << Setup([](TextImportOptions& o) { o.LabourAsAmount = true; })
                                             << QByteArray("A\tx\tm\t100\t25\r\n")
                                             << QStringList{"A|m|100|25/0|x"};
        // With price 1 not read there is no base for the percentage, and the share is stored as 0
        // instead of being worked out from the amount.
        QTest::newRow("amount without price 1") << Setup([](TextImportOptions& o) {
            o.LabourAsAmount = true;
            o.ReadPrice[0] = false;
        }) << QByteArray("A\tx\tm\t100\t25\r\n") << QStringList{"A|m|0|0/0|x"};
        // With no labour field read, the initial values are what each article gets. They are typed
        // as text and accept a decimal comma.
        QTest::newRow("initial shares") << Setup([](TextImportOptions& o) {
            o.ReadLabour = false;
            o.InitialLabour = QStringLiteral("12,5");
            o.InitialSafety = QStringLiteral("3");
        }) << QByteArray("A\tx\tm\t1\r\n") << QStringList{"A|m|1|12.5/3|x"};
        // Codes are compared without regard to case or trailing blanks, so the first three lines
        // share one code. The first keeps it as it is, the second gets B and the third C; a
        // different code starts again without a letter.
        QTest::newRow("sub-item letters")
            << Setup([](TextImportOptions& o) {
                   o.SubItemLetters = true;
                   o.ReadLabour = false;
               })
            << QByteArray("A.1\ta\tm\t1\r\na.1\tb\tm\t1\r\nA.1 \tc\tm\t1\r\nA.2\td\tm\t1\r\n")
            << QStringList{"A.1|m|1|0/0|a", "A.1B|m|1|0/0|b", "A.1C|m|1|0/0|c", "A.2|m|1|0/0|d"};
        // A code of exactly three characters marks a main item, whose description is put before
        // those of the items under it. A01.a takes the text of A01, while B, which does not start
        // with A01, stays as written.
        QTest::newRow("main item by length") << Setup([](TextImportOptions& o) {
            o.CarryMainItem = true;
            o.MainBySuffix = false;
            o.MainCodeLength = 3;
            o.ReadLabour = false;
        }) << QByteArray("A01\tScavo generale\tm\t1\r\nA01.a\tin roccia\tm\t2\r\nB\taltro\tm\t3\r\n")
           << QStringList{"A01|m|1|0/0|Scavo generale", "A01.A|m|2|0/0|Scavo generale in roccia",
                          "B|m|3|0/0|altro"};
        // Only the middle suffix is filled in. The empty ones must match nothing: since any code
        // ends with an empty string, B.1 would otherwise count as a main item and lose the text of
        // B.0.
        QTest::newRow("main item by suffix") << Setup([](TextImportOptions& o) {
            o.CarryMainItem = true;
            o.MainByLength = false;
            o.MainSuffixes = {QString(), QStringLiteral(".0"), QString()};
            o.ReadLabour = false;
        }) << QByteArray("B.0\tMuratura\tm\t1\r\nB.1\tin mattoni\tm\t2\r\n")
           << QStringList{"B.0|m|1|0/0|Muratura", "B.1|m|2|0/0|Muratura in mattoni"};
        // A percentage is no price per unit: the 12 moves into the description as "(12%)", and
        // both unit and price are left empty.
        QTest::newRow("unit %") << Setup([](TextImportOptions& o) { o.ReadLabour = false; })
                                << QByteArray("A\tOneri di discarica\t%\t12\r\n")
                                << QStringList{"A||0|0/0|Oneri di discarica (12%)"};
        QTest::newRow("unit marked in the table")
            << Setup([](TextImportOptions& o) {
                   o.UseUnitTable = true;
                   o.ReadLabour = false;
               })
            << QByteArray("A\tRecinzione\tml\t5\r\nB\tPavimento\tMQ\t6\r\n")
            << QStringList{"A|m|5|0/0|Recinzione ml", "B|m2|6|0/0|Pavimento"};
        // Each line is one field: code, description, unit, price. Lines after the price continue
        // the description until the mark "\?"; text after the mark is dropped, and a mark on its
        // own line adds nothing. A.3 has no mark, and the end of the text closes it.
        QTest::newRow("one field per line") << Setup([](TextImportOptions& o) {
            o.Delimiter = DelimiterLines;
            o.ReadLabour = false;
        }) << QByteArray("A.1\r\nScavo\r\nm\r\n12\r\ncontinua \\? note\r\nA.2\r\nMuro\r\nmq\r\n7\r\n\\?\r\nA.3\r\nUltimo\r\nm\r\n1\r\nriga finale\r\n")
           << QStringList{"A.1|m|12|0/0|Scavo continua", "A.2|mq|7|0/0|Muro", "A.3|m|1|0/0|Ultimo riga finale"};
        // Two lines make one article. The tab ending the first line leaves unit and price at
        // positions 3 and 4 of the joined record. The line of tabs between the articles is skipped
        // as blank and must not count as one of the two.
        QTest::newRow("two records per article") << Setup([](TextImportOptions& o) {
            o.RecordsPerArticle = true;
            o.ArticleRecords = 2;
            o.ReadLabour = false;
            o.SkipBlankLines = true;
        }) << QByteArray("A\tScavo\t\r\nm\t4\r\n\t\t\r\nB\tMuro\t\r\nmq\t5\r\n")
           << QStringList{"A|m|4|0/0|Scavo", "B|mq|5|0/0|Muro"};
    }
    // Compares the count the run returns, the articles read back from the files, and the messages.
    // The single closing message also shows that the row raised no error, since errors would
    // change its text.
    void importedArticles() {
        QFETCH(Setup, setup);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        ListFixture f;
        TextImportOptions o = Importing(setup);
        const TextImportResult r = RunTextImport(o, f.units, f.source(text), 1);
        QCOMPARE(r.articles, expected.size());
        QCOMPARE(StoredArticles(f.list), expected);
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("Importazione terminata")});
        // Reading numbers may involve this global switch; it must be found off once the run is
        // over.
        QCOMPARE(FormulasInNumbers, false);
    }

    // The report of a check lists several types of error with the line read under each.
    void goldenErrorReport() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The slot is given a fixed name without loading a list. The report is compared byte for
        // byte, so nothing that changes from one run to the next may get into it.
        PriceListFile[1] = QStringLiteral("C:/Lavori/Listino");
        // ImportArticles is left at its default, which only checks. The six articles are therefore
        // counted as read, not stored.
        TextImportOptions o;
        o.ReadNumericCode = true;
        o.InitNumericCode = false;
        o.NumericCodePosition = 6;
        // Several checks are on at once so that one record can raise more than one error: six
        // lines give eleven.
        o.CheckCapital = o.CheckMinLength = o.CheckDecimals = o.CheckZeroPrice = o.CheckCodeText = true;
        o.ReportRecord = true;
        TextGrid units;
        SourceLineReader source;
        QVERIFY(source.open(FixturePath(QStringLiteral("golden_import_source.txt")), SourceEncoding::CodePage));
        // This entry takes a reader that is already open and a name for the source, so a constant
        // name stands in for the fixture's path, which depends on where the tests run.
        const TextImportResult r = RunTextImportFrom(source, 6, QStringLiteral("listino.txt"), o, units, 1,
                                                     ScratchNotesPath());
        QCOMPARE(r.errors, 11);
        QCOMPARE(r.articles, 6);
        QCOMPARE(r.linesRead, qint64(6));
        QCOMPARE(ReadFileBytes(ScratchNotesPath()), ReadFileBytes(FixturePath(QStringLiteral("golden_import_report.txt"))));
        // The closing message is left to the caller: RunTextImport, given the same errors, would
        // announce how many were found.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Import mode stores the articles after those of the list; check mode leaves the list's
    // bytes as they were and writes the same report; a stop after the first article keeps
    // exactly that one.
    void checkImportAndStop() {
        // Three runs share one fixture, and each depends on the list left by the one before: a
        // check, an import of three articles, and an import stopped after one.
        ListFixture f;
        AddArticle(1, 7, QStringLiteral("Z.9"), QStringLiteral("esistente"), QStringLiteral("Articolo esistente"));
        // Taken after AddArticle, so the three snapshots include the existing article and any
        // write by the checking run would show.
        const QByteArray k7y = f.file("k7y");
        const QByteArray e7p = f.file("e7p");
        const QByteArray d7s = f.file("d7s");
        const QString source = f.source(QByteArray("A\tprimo\tm\t1\r\nB\tsecondo\tm\t0\r\nC\tterzo\tm\t3\r\n"));
        TextImportOptions o;
        o.ReadLabour = false;
        o.CheckZeroPrice = true;
        TextImportResult r = RunTextImport(o, f.units, source, 1);
        // A price of zero is reported but does not exclude the article: B counts here and is
        // stored with price 0 by the import below.
        QCOMPARE(r.articles, 3);
        QCOMPARE(r.errors, 1);
        QCOMPARE(f.file("k7y"), k7y);
        QCOMPARE(f.file("e7p"), e7p);
        QCOMPARE(f.file("d7s"), d7s);
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("Errore: Rilevati 1 errori")});
        // Kept because the importing run writes its own report to the same path.
        const QByteArray checkReport = f.report();

        // Messages add up, so the check's message must go before the stopped run below is
        // compared. The options are kept, and only storing is switched on.
        f.dialogs.clear();
        o.ImportArticles = true;
        r = RunTextImport(o, f.units, source, 1);
        QCOMPARE(f.report(), checkReport);
        QCOMPARE(StoredArticles(f.list), (QStringList{"Z.9|m|1|0/0|Articolo esistente", "A|m|1|0/0|primo",
                                                      "B|m|0|0/0|secondo", "C|m|3|0/0|terzo"}));
        // Index 1 is article A, after Z.9 at index 0, in the list StoredArticles has just
        // reloaded. The text is in upper case, and its trailing blank is part of the stored value.
        QCOMPARE(ArticleList[1][1].IndexText, QStringLiteral("PRIMO "));  // short from the full one

        // Stopped after the first article: one more article.
        bool stop = false;
        // Counts calls of the hook, to show that no second article is finished once the stop is
        // asked for.
        int seen = 0;
        TextImportHooks hooks;
        // The run reads the flag through this pointer, so the variable must outlive the call.
        hooks.stopRequested = &stop;
        // A failing comparison in here leaves only the lambda, before the stop is set; the run
        // would then go to its end and fail the check on r.stopped. The list already holds four
        // articles at this point, so the 1 in "1 / A" is not a place in the list.
        hooks.articleDone = [&](const TextImportProgress& p) {
            ++seen;
            QCOMPARE(p.articleCodes, QStringLiteral("1 / A"));
            stop = true;
        };
        f.dialogs.clear();
        r = RunTextImport(o, f.units, source, 1, hooks);
        QVERIFY(r.stopped);
        QCOMPARE(seen, 1);
        QCOMPARE(f.dialogs.messages(),
                 QStringList{"Importazione interrotta con \"Stop\": importato 1 articolo, letta 1 riga del file su 3"});
        // Four articles from before plus the one finished before the stop. A is stored a second
        // time, as an import does not merge equal codes.
        QCOMPARE(StoredArticles(f.list).size(), 5);
        QCOMPARE(StoredArticles(f.list).last(), QStringLiteral("A|m|1|0/0|primo"));
    }

    // What the run says when it cannot start, and when it ends without errors.
    void messages() {
        // Five runs write into one list of messages, compared at the end in order. The first four
        // must each stop with a single message of their own, and only the fifth reads the text.
        ListFixture f;
        TextImportOptions o;
        RunTextImport(o, f.units, QStringLiteral(" "), 1);
        RunTextImport(o, f.units, f.folder.path(QStringLiteral("manca.txt")), 1);
        // A copy, so that the options switched off here do not reach the later runs. Assigning {}
        // to ReadPrice clears the flags of all the price columns.
        TextImportOptions none = o;
        none.ReadAlphaCode = none.ReadFullText = none.ReadUnit = none.ReadLabour = false;
        none.ReadPrice = {};
        RunTextImport(none, f.units, f.source("A\r\n"), 1);
        TextImportOptions badShare = o;
        badShare.ReadLabour = false;
        // Not a number: the run must refuse it before reading the source, and the message repeats
        // the text as typed.
        badShare.InitialLabour = QStringLiteral("dieci");
        RunTextImport(badShare, f.units, f.source("A\r\n"), 1);
        // A formula in a number field; no errors: the final message.
        const TextImportResult r = RunTextImport(o, f.units, f.source("A\tx\tm\t2*3,5\t10\r\n"), 1);
        QCOMPARE(r.errors, 0);
        QCOMPARE(f.dialogs.messages(),
                 (QStringList{"Errore: Nome file di testo errato",
                              "Errore: File " + f.folder.path(QStringLiteral("manca.txt")) + " non trovato",
                              "Errore: Nessuna posizione da leggere",
                              "Errore: Incidenza mano d'opera iniziale errata: dieci",
                              "Controllo terminato"}));
        // The same formula with storing on: 2*3,5 is worked out with a decimal comma and stored as
        // 7, and the fifth field gives a labour share of 10.
        o.ImportArticles = true;
        RunTextImport(o, f.units, f.source("A\tx\tm\t2*3,5\t10\r\n"), 1);
        QCOMPARE(StoredArticles(f.list), QStringList{"A|m|7|10/0|x"});
        QCOMPARE(FormulasInNumbers, false);
    }

    // A list whose files cannot be opened: nothing is read, and no end of import is announced.
    void listNotOpened() {
        ListFixture f;
        // A folder with the name of one of the list's files keeps that file from being opened.
        // mkpath would fail if a file of that name existed, so this must come before anything is
        // written under it.
        QVERIFY(QDir().mkpath(f.list + QStringLiteral(".d7s")));
        TextImportOptions o = Importing();
        const TextImportResult r = RunTextImport(o, f.units, f.source("A\tx\tm\t1\t2\r\n"), 1);
        QVERIFY(r.failed);
        QCOMPARE(r.articles, 0);
        // One message and no more: the failure is announced, and the usual closing message does
        // not follow it.
        QCOMPARE(f.dialogs.messages().size(), 1);
        // Only the start is compared; what the brackets hold is left open.
        QVERIFY(f.dialogs.messages().first().startsWith(QStringLiteral("Errore: File articoli non trovato [")));
    }

    // A report replaces the last one; notes of the user found there are kept as their backup.
    void userNotesKept() {
        ListFixture f;
        const QString notes = ScratchNotesPath();
        // Text without ImportReportMark at its start, which is how a run tells the user's notes
        // from a report of its own.
        QVERIFY(WriteFileBytes(notes, "Telefonare al direttore lavori\r\n"));
        TextImportOptions o;
        // Together with the price of 0 this makes each run find an error and write a report.
        o.CheckZeroPrice = true;
        const QString source = f.source("A\tx\tm\t0\r\n");
        RunTextImport(o, f.units, source, 1);
        QCOMPARE(ReadFileBytes(BackupName(notes)), QByteArray("Telefonare al direttore lavori\r\n"));
        QVERIFY(f.report().startsWith(ImportReportMark));
        // The second run finds a report, not notes, and must replace it without a backup; backing
        // it up would overwrite the user's notes with the first report.
        RunTextImport(o, f.units, source, 1);
        QCOMPARE(ReadFileBytes(BackupName(notes)), QByteArray("Telefonare al direttore lavori\r\n"));
        // Removes the report itself and must leave the backup with the notes in place.
        QVERIFY(ClearImportReport(notes));
        QVERIFY(!QFile::exists(notes));
        QCOMPARE(ReadFileBytes(BackupName(notes)), QByteArray("Telefonare al direttore lavori\r\n"));
    }

    // Errors the fifteen types don't cover: a quote left open at the end of the text (that
    // record is not imported), characters the list cannot hold, a category above 999.
    void faultyRecords() {
        ListFixture f;
        // Delimiter 1 goes with the commas of this text, and the category is read from the fifth
        // field, after the price.
        TextImportOptions o = Importing([](TextImportOptions& o) {
            o.CsvFile = true;
            o.Qualifier = QualifierDoubleQuote;
            o.Delimiter = 1;
            o.ReadLabour = false;
            o.ReadCategory = true;
            o.CategoryPosition = 5;
        });
        // Written as UTF-8 so that the arrow reaches the importer intact; the list's code page has
        // no such character. The quote opened in record C never closes, so it takes in the line
        // "fine" and runs to the end of the text.
        const QByteArray text = QStringLiteral("\"A\",\"Perché → sì\",\"m\",\"1\",\"12\"\r\n"
                                               "\"B\",\"Troppa\",\"m\",\"2\",\"1000\"\r\n"
                                               "\"C\",\"aperta,m,3\r\nfine\r\n")
                                    .toUtf8();
        const TextImportResult r = RunTextImport(o, f.units, f.source(text), 1);
        // One error for each of the three records, of three different types. Only the open quote
        // keeps its record out of the list.
        QCOMPARE(r.errors, 3);
        QCOMPARE(r.typeCounts[ErrorUnencodable], 1);
        QCOMPARE(r.typeCounts[8], 1);
        QCOMPARE(r.typeCounts[ErrorOpenQuote], 1);
        // The fourth line counts as read although it was taken into the record of the third.
        QCOMPARE(r.linesRead, qint64(4));
        // The arrow is stored as "?", while "é" and "ì" exist in the code page and survive. B is
        // stored in spite of its category.
        QCOMPARE(StoredArticles(f.list), (QStringList{"A|m|1|0/0|Perché ? sì", "B|m|2|0/0|Troppa"}));
        QCOMPARE(ArticleList[1][0].Category, std::uint8_t(12));
        // The refused 1000 leaves the category at 0; the article itself is kept.
        QCOMPARE(ArticleList[1][1].Category, std::uint8_t(0));
        // The report is written in the code page, so it is decoded before being compared with
        // accented text. Its error lines give a running number, the source line, the message, and
        // the text concerned in brackets.
        const QString report = codepage::decode(f.report());
        QVERIFY2(report.contains(QStringLiteral("     1       1 * Caratteri non ammessi nel prezzario, salvati come \"?\" (Perch")),
                 qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("     2       2 * Categoria articolo errata (1000)")));
        QVERIFY(report.contains(
            QStringLiteral("     3       4 * righe 3-4: virgolette non chiuse, articolo non importato (\"C\",\"aperta,m,3 fine)")));
        // After the single errors the report sums them up by type, here one open quote.
        QVERIFY(report.contains(QStringLiteral("       1 --> Virgolette non chiuse, articolo non importato")));
    }

    // A double quote inside a quoted field that no delimiter or line end follows is a
    // character of the field: the five articles of the fixture are all stored, and the
    // counters name the last one created.
    void strayQuoteInAField() {
        ListFixture f;
        TextImportOptions o = Importing([](TextImportOptions& o) {
            o.CsvFile = true;
            o.Qualifier = QualifierDoubleQuote;
            o.Delimiter = 3;
            o.ReadLabour = false;
        });
        // The hook overwrites both values for each article, so after the run they hold those of
        // the last one.
        QString lastCodes;
        int counted = 0;
        TextImportHooks hooks;
        hooks.articleDone = [&](const TextImportProgress& p) {
            lastCodes = p.articleCodes;
            counted = p.articles;
        };
        const TextImportResult r = RunTextImport(o, f.units, FixturePath(QStringLiteral("import_stray_quote.csv")), 1, hooks);
        // The stray quotes raise no error. Unlike a doubled quote, which turns into an apostrophe,
        // a single one is stored as it is: Tubo da 3" pollici.
        QCOMPARE(r.errors, 0);
        QCOMPARE(r.articles, 5);
        QCOMPARE(r.linesRead, qint64(5));
        QCOMPARE(counted, 5);
        QCOMPARE(lastCodes, QStringLiteral("5 / Q.05"));
        QCOMPARE(StoredArticles(f.list),
                 (QStringList{"Q.01|m|12.5|0/0|Tubo in PVC da 2 pollici", "Q.02|m|18.2|0/0|Tubo da 3\" pollici",
                              "Q.03|cad|4.1|0/0|Curva da 3\" con bicchiere", "Q.04|cad|2.3|0/0|Manicotto",
                              "Q.05|cad|35|0/0|Pozzetto 40x40"}));
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("Importazione terminata")});
    }

    // A record with fewer fields than the options read is an error line naming the field it
    // lacks, and no article (never one at 0); a present but empty last field reads 0, its line
    // named.
    void cutRecords_data() {
        // The expected error lines are complete lines of the report, running number and source
        // line included, so spacing matters.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("errorLines");
        const Setup tabs = [](TextImportOptions& o) { o.ReadLabour = false; };
        // T.03 has three fields and is left out; T.04 after it is stored, so a short line does not
        // disturb the next one.
        QTest::newRow("tab line cut before its price (fixture)")
            << tabs << ReadFileBytes(FixturePath(QStringLiteral("import_cut_line.txt")))
            << QStringList{"T.01|mc|8.4|0/0|Scavo di sbancamento", "T.02|mc|5.1|0/0|Rinterro con materiale di scavo",
                           "T.04|mq|12|0/0|Intonaco civile"}
            << QStringList{"     1       3 * riga 3: manca il campo Prezzo 1, articolo non importato "
                           "(T.03\tMassetto in calcestruzzo\tmq)"};
        // The empty Setup keeps the defaults, which read a labour share as the fifth field. B is
        // complete up to its price and is still left out, because a field the options ask for is
        // absent.
        QTest::newRow("labour share read, line without it")
            << Setup() << QByteArray("A\tx\tm\t1\t10\r\nB\ty\tm\t2\r\n") << QStringList{"A|m|1|10/0|x"}
            << QStringList{"     1       2 * riga 2: manca il campo Incidenza mano d'opera, articolo non importato "
                           "(B\ty\tm\t2)"};
        // An empty line still has a first field, an empty code. The first field it lacks is
        // therefore the second, and the message names the description.
        QTest::newRow("blank line, not skipped")
            << tabs << QByteArray("A\tx\tm\t1\r\n\r\nB\ty\tm\t2\r\n") << QStringList{"A|m|1|0/0|x", "B|m|2|0/0|y"}
            << QStringList{"     1       2 * riga 2: manca il campo Descrizione intera, articolo non importato ()"};
        // The delimiter inside "y; z" splits nothing, so the record has two fields and the unit is
        // the first one absent. The message quotes the record as written, quotes included.
        QTest::newRow("quoted csv")
            << Setup([](TextImportOptions& o) {
                   o.CsvFile = true;
                   o.Qualifier = QualifierDoubleQuote;
                   o.Delimiter = 3;
                   o.ReadLabour = false;
               })
            << QByteArray("\"A\";\"x\";\"m\";\"1\"\r\n\"B\";\"y; z\"\r\n") << QStringList{"A|m|1|0/0|x"}
            << QStringList{"     1       2 * riga 2: manca il campo Unità di Misura, articolo non importato "
                           "(\"B\";\"y; z\")"};
        QTest::newRow("one field per line, text ends early")
            << Setup([](TextImportOptions& o) {
                   o.Delimiter = DelimiterLines;
                   o.ReadLabour = false;
               })
            << QByteArray("A.1\r\nScavo\r\nm\r\n12\r\n\\?\r\nA.2\r\nMuro\r\nmq\r\n")
            << QStringList{"A.1|m|12|0/0|Scavo"}
            << QStringList{"     1       8 * righe 6-8: manca il campo Prezzo 1, articolo non importato ()"};
        // The tab after the unit makes the price field present though empty, so the article is
        // stored at 0. The empty field is reported, and the zero check adds a second error for the
        // same line.
        QTest::newRow("empty price field present")
            << Setup([](TextImportOptions& o) {
                   o.ReadLabour = false;
                   o.CheckZeroPrice = true;
               })
            << QByteArray("A\tx\tm\t\r\n") << QStringList{"A|m|0|0/0|x"}
            << QStringList{"     1       1 * riga 1: il campo Prezzo 1 è vuoto, letto come 0 (A\tx\tm\t)",
                           "     2       1 * prezzo uguale a zero ()"};
        // The report names the file's own lines, the skipped first ones counted.
        QTest::newRow("after the skipped first lines")
            << Setup([](TextImportOptions& o) {
                   o.ReadLabour = false;
                   o.SkipFirstLines = true;
                   o.FirstLinesSkipped = 2;
               })
            << QByteArray("Listino 2026\r\nCodice\tDescrizione\tUM\tPrezzo\r\nA\tx\tm\t1\r\nB\ty\tm\r\n")
            << QStringList{"A|m|1|0/0|x"}
            << QStringList{"     1       4 * riga 4: manca il campo Prezzo 1, articolo non importato (B\ty\tm)"};
        // A price past the largest figure is refused as the article editor refuses it.
        QTest::newRow("price past the largest figure")
            << tabs << QByteArray("A\tx\tm\t2000000000\r\nB\ty\tm\t-1 000 000 000\r\nC\tz\tm\t999999999,99\r\n")
            << QStringList{"C|m|1e+09|0/0|z"}
            << QStringList{"     1       1 * Prezzo 1 supera 999 999 999,99, il numero più grande accettato, articolo non "
                           "importato (2000000000)",
                           "     2       2 * Prezzo 1 supera 999 999 999,99, il numero più grande accettato, articolo non "
                           "importato (-1 000 000 000)"};
        // An empty last field reads 0, by rule, and its line is named.
        QTest::newRow("empty last field (fixture)")
            << tabs << ReadFileBytes(FixturePath(QStringLiteral("import_empty_last_field.txt")))
            << QStringList{"C.01|mc|8.4|0/0|Scavo di sbancamento", "C.02|mc|5.1|0/0|Rinterro", "C.03|mq|0|0/0|Massetto",
                           "C.04|mq|12|0/0|Intonaco civile"}
            << QStringList{"     1       3 * riga 3: il campo Prezzo 1 è vuoto, letto come 0 (C.03\tMassetto\tmq\t)"};
        // A text cut between the CR and the LF of its last line: the CR ends the line, so the
        // quoted last field closes.
        QTest::newRow("last line ends in a lone CR (fixture)")
            << Setup([](TextImportOptions& o) {
                   o.CsvFile = true;
                   o.Qualifier = QualifierDoubleQuote;
                   o.Delimiter = 3;
                   o.ReadLabour = false;
               })
            << ReadFileBytes(FixturePath(QStringLiteral("import_lone_cr.csv")))
            << QStringList{"Q.01|m|12.5|0/0|Tubo in PVC", "Q.02|cad|4.1|0/0|Curva a 90 gradi"} << QStringList();
    }
    // Each row's error lines decide three checks: the number of errors, the lines in the report,
    // and the closing message.
    void cutRecords() {
        QFETCH(Setup, setup);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, errorLines);
        ListFixture f;
        TextImportOptions o = Importing(setup);
        const TextImportResult r = RunTextImport(o, f.units, f.source(text), 1);
        QCOMPARE(StoredArticles(f.list), stored);
        // Unlike the zero-price case, records that lack a field are not counted as articles, so
        // the count equals what is stored.
        QCOMPARE(r.articles, stored.size());
        QCOMPARE(r.errors, errorLines.size());
        const QStringList report = codepage::decode(f.report()).split(QStringLiteral("\r\n"));
        // Six lines of heading come before the first error, so the errors start at index 6. With
        // none expected there is nothing to compare here.
        if (!errorLines.isEmpty()) QCOMPARE(report.mid(6, errorLines.size()), errorLines);
        // The message keeps the plural "errori" even for a single error.
        QCOMPARE(f.dialogs.messages(),
                 QStringList{errorLines.isEmpty() ? QStringLiteral("Importazione terminata")
                                                  : "Errore: Rilevati " + QString::number(errorLines.size()) + " errori"});
    }

    // A quoted field left open takes later lines into its record only up to 20 lines or 64 KB:
    // the line that would pass the limit begins the next record, and the open one is named.
    void openQuoteLimits_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("errorLine");
        QByteArray lines = "A.1;uno;m;1\r\nA.2;\"aperta;m;2\r\n";
        for (int i = 3; i <= 25; ++i) lines += "B." + QByteArray::number(i) + ";riga;m;" + QByteArray::number(i) + "\r\n";
        QTest::newRow("20 lines") << lines << QStringList{"A.1|m|1|0/0|uno", "B.22|m|22|0/0|riga", "B.23|m|23|0/0|riga",
                                                          "B.24|m|24|0/0|riga", "B.25|m|25|0/0|riga"}
                                  << "     1      21 * righe 2-21: virgolette non chiuse entro 20 righe, articolo "
                                     "non importato (A.2;\"aperta;m;2 B.3;riga;m;3 B.4;riga;m;4 B.5;riga;m;5 B.6;r)";
        // Two such lines exceed 64 KB (65,536 bytes) while one does not, so the size limit ends
        // the record after its first line. The second line becomes a record of its own and is not
        // stored. The quoted text in the report stops at 60 characters, here five of the record's
        // start and 55 of the x's.
        const QByteArray longLine(40000, 'x');
        QTest::newRow("64 KB") << QByteArray("A.2;\"" + longLine + "\r\n" + longLine + "\r\nC;ultima;m;3\r\n")
                               << QStringList{"C|m|3|0/0|ultima"}
                               << "     1       1 * riga 1: virgolette non chiuse entro 64 KB, articolo non importato (A.2;\"" +
                                      QString(55, QLatin1Char('x')) + ")";
    }
    // Only the first error line is compared, because the lines set free by a limit can raise
    // errors of their own.
    void openQuoteLimits() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, stored);
        QFETCH(QString, errorLine);
        ListFixture f;
        TextImportOptions o = Importing([](TextImportOptions& o) {
            o.CsvFile = true;
            o.Qualifier = QualifierDoubleQuote;
            o.Delimiter = 3;
            o.ReadLabour = false;
        });
        const TextImportResult r = RunTextImport(o, f.units, f.source(text), 1);
        QCOMPARE(r.typeCounts[ErrorOpenQuote], 1);
        QCOMPARE(StoredArticles(f.list), stored);
        // value() returns an empty string when the report is shorter than that, so a short report
        // fails the comparison instead of ending the program.
        QCOMPARE(codepage::decode(f.report()).split(QStringLiteral("\r\n")).value(6), errorLine);
    }

    // A file of UTF-8 lines with one line in the code page is read in the code page, as a
    // whole; the report names the lines that were UTF-8 (they are stored garbled).
    void mixedEncoding() {
        ListFixture f;
        TextImportOptions o = Importing([](TextImportOptions& o) { o.ReadLabour = false; });
        const QString path = FixturePath(QStringLiteral("import_mixed_encoding.txt"));
        // One line that is not valid UTF-8 decides for the whole file; the encoding is not chosen
        // line by line.
        QCOMPARE(ScanSourceFile(path).encoding, SourceEncoding::CodePage);
        const TextImportResult r = RunTextImport(o, f.units, path, 1);
        QCOMPARE(r.articles, 4);
        // The mix counts as one error for the file, however many lines it concerns, and excludes
        // no article.
        QCOMPARE(r.errors, 1);
        // The two bytes of a UTF-8 "è", C3 A8, are read as two characters and stored as "Ã¨". M.03
        // was in the code page and comes out right.
        QCOMPARE(StoredArticles(f.list),
                 (QStringList{QStringLiteral("M.01|mq|32|0/0|Gr\u00C3\u00A8s fine pi\u00C3\u00B9 resistente"),
                              "M.02|mq|20|0/0|Piastrelle in gres", QStringLiteral("M.03|m|6.5|0/0|Battiscopa in gr\u00E8s"),
                              QStringLiteral("M.04|m|45|0/0|Soglia in marmo pi\u00C3\u00B9 dura")}));
        const QStringList report = codepage::decode(f.report()).split(QStringLiteral("\r\n"));
        QCOMPARE(report.value(6), QStringLiteral("     1       1 * File non tutto in UTF-8, letto come Windows-1252: 2 righe "
                                                 "in UTF-8 hanno le lettere accentate errate (righe 1, 4)"));
        QCOMPARE(report.value(10), QStringLiteral("       1 --> Righe in UTF-8 in un file letto come Windows-1252"));
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("Errore: Rilevati 1 errori")});
    }

    // A source is UTF-8 when marked so or when its bytes say so; otherwise the code page.
    void sourceEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("description");
        // E8 followed by a tab cannot be UTF-8, so the code page applies and gives "è".
        QTest::newRow("code page") << QByteArray("A\tCaff\xE8\tm\t1\r\n") << int(SourceEncoding::CodePage)
                                   << QStringLiteral("Caffè");
        // C3 A8 is a complete UTF-8 sequence for "è". No mark is needed for the text to be
        // recognised.
        QTest::newRow("utf-8") << QByteArray("A\tCaff\xC3\xA8\tm\t1\n") << int(SourceEncoding::Utf8)
                               << QStringLiteral("Caffè");
        // The text is plain ASCII, so the mark alone decides. It has no line end either, and must
        // still count as one line.
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF" "A\tCaffe\tm\t1") << int(SourceEncoding::Utf8WithMark)
                                    << QStringLiteral("Caffe");
        // C3 starts a two-byte sequence that the tab cuts short. The file falls back to the code
        // page, where C3 is "Ã".
        QTest::newRow("cut sequence") << QByteArray("A\tCaff\xC3\tm\t1\r\n") << int(SourceEncoding::CodePage)
                                      << QStringLiteral("CaffÃ");
    }
    void sourceEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QString, description);
        ListFixture f;
        const QString path = f.source(bytes);
        const SourceFileInfo info = ScanSourceFile(path);
        // The table column is an int, so both sides of the comparison are cast to it.
        QCOMPARE(int(info.encoding), encoding);
        QCOMPARE(info.lines, qint64(1));
        TextImportOptions o = Importing([](TextImportOptions& o) { o.ReadLabour = false; });
        RunTextImport(o, f.units, path, 1);
        QCOMPARE(StoredArticles(f.list), QStringList{"A|m|1|0/0|" + description});

        // The Test page writes an edited text back in the encoding it was read in.
        QString text;
        SourceEncoding read = SourceEncoding::CodePage;
        QVERIFY(ReadSourceText(path, text, read));
        QCOMPARE(int(read), encoding);
        // The added line contains a euro sign, which takes one byte in the code page and three in
        // UTF-8, so writing in another encoding than the one read would show in the checks below.
        QVERIFY(WriteSourceText(path, text + QStringLiteral("\nB\tNuovo €\tm\t2"), read));
        // For the marked file this also shows that the mark is written back; without it the scan
        // would answer Utf8.
        QCOMPARE(ScanSourceFile(path).encoding, SourceEncoding(encoding));
        QString again;
        QVERIFY(ReadSourceText(path, again, read));
        QCOMPARE(again, text + QStringLiteral("\nB\tNuovo €\tm\t2"));
    }

    // CR, LF and CR LF each end a line: a text gives the same articles whichever its lines
    // end with, and its line count is the same. The progress bar ends at 100%, the skipped
    // lines counted as passed.
    void lineEnds_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QByteArray>("text");  // lines ending in LF, changed for each ending
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("lines");
        // The number of lines to skip is left at its default, one. The skipped heading still
        // counts in the three lines expected.
        QTest::newRow("tab, a heading line skipped") << Setup([](TextImportOptions& o) {
            o.ReadLabour = false;
            o.SkipFirstLines = true;
        }) << QByteArray("Codice\tDescrizione\tUM\tPrezzo\nA.1\tScavo\tm\t12,5\nA.2\tMuro\tmq\t7\n")
           << QStringList{"A.1|m|12.5|0/0|Scavo", "A.2|mq|7|0/0|Muro"} << 3;
        // Blank lines are skipped as content but counted as lines: five lines, two blank, five
        // more, one blank make 13.
        QTest::newRow("one field per line, blank lines") << Setup([](TextImportOptions& o) {
            o.Delimiter = DelimiterLines;
            o.ReadLabour = false;
            o.SkipBlankLines = true;
        }) << QByteArray("A.1\nScavo\nm\n12\n\\?\n\n\nA.2\nMuro\nmq\n7\n\\?\n\n")
           << QStringList{"A.1|m|12|0/0|Scavo", "A.2|mq|7|0/0|Muro"} << 13;
        // The field on two lines gives two lines for one article, and the last line counts though
        // nothing ends it.
        QTest::newRow("quoted csv, a field on two lines, no last line end") << Setup([](TextImportOptions& o) {
            o.CsvFile = true;
            o.Qualifier = QualifierDoubleQuote;
            o.Delimiter = 3;
            o.ReadLabour = false;
        }) << QByteArray("\"A.3\";\"Prima riga\nseconda riga\";\"m\";\"2\"\n\"A.4\";\"Dopo\";\"m\";\"3\"")
           << QStringList{"A.3|m|2|0/0|Prima riga seconda riga", "A.4|m|3|0/0|Dopo"} << 3;
    }
    void lineEnds() {
        QFETCH(Setup, setup);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QFETCH(int, lines);
        for (const char* end : {"\n", "\r\n", "\r"}) {
            // A new fixture for each line ending: on a shared one the second run would add its
            // articles after those of the first.
            ListFixture f;
            QByteArray bytes = text;
            bytes.replace('\n', end);
            const QString path = f.source(bytes);
            QCOMPARE(ScanSourceFile(path).lines, qint64(lines));
            TextImportOptions o = Importing(setup);
            int bar = 0;
            TextImportHooks hooks;
            // Keeps the last position given, so after the run it shows where the bar stopped.
            hooks.progress = [&bar](int position) { bar = position; };
            const TextImportResult r = RunTextImport(o, f.units, path, 1, hooks);
            QCOMPARE(StoredArticles(f.list), expected);
            QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("Importazione terminata")});
            QCOMPARE(r.articles, expected.size());
            QCOMPARE(bar, 100);
        }
    }

    // A run that stores no article never ends as if it had imported: it says how many it
    // read and why none was taken.
    void nothingStored_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const Setup tabs = [](TextImportOptions& o) { o.ReadLabour = false; };
        const Setup heading = [](TextImportOptions& o) {
            o.ReadLabour = false;
            o.SkipFirstLines = true;
        };
        // The message picks the reason that fits: here lines exist, but the skipping option took
        // them all.
        QTest::newRow("only the heading line") << heading << QByteArray("Codice\tDescrizione\tUM\tPrezzo\r\n")
                                               << "ATTENZIONE: Nessun articolo importato: letti 0 articoli, il file ha 1 "
                                                  "riga, saltata con \"Salta le prime\"";
        QTest::newRow("empty file") << tabs << QByteArray() << "ATTENZIONE: Nessun articolo importato: letti 0 articoli, "
                                                               "il file è vuoto";
        // The second line holds a blank and a tab, and is as empty as the others for the purpose
        // of skipping.
        QTest::newRow("blank lines skipped") << Setup([](TextImportOptions& o) {
            o.ReadLabour = false;
            o.SkipBlankLines = true;
        }) << QByteArray("\r\n \t\r\n\r\n")
           << "ATTENZIONE: Nessun articolo importato: letti 0 articoli, le righe del file sono vuote";
        // The number of errors and the reason come in one dialog, on two lines. The first record
        // lacks its price, the second its unit as well.
        QTest::newRow("every article left out") << tabs << QByteArray("A\tx\tm\r\nB\ty\r\n")
                                                << "Errore: Rilevati 2 errori\nNessun articolo importato: letti 2 "
                                                   "articoli, tutti con errori che li escludono";
        QTest::newRow("checked, the one article left out")
            << Setup([](TextImportOptions& o) {
                   o.ReadLabour = false;
                   // Runs after Importing() has switched storing on, so the row only checks. The
                   // message then speaks of valid articles instead of imported ones, and uses the
                   // singular for one.
                   o.ImportArticles = false;
               })
            << QByteArray("A\tx\tm\r\n")
            << "Errore: Rilevati 1 errori\nNessun articolo valido: letto 1 articolo, con errori che lo escludono";
    }
    void nothingStored() {
        QFETCH(Setup, setup);
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        ListFixture f;
        TextImportOptions o = Importing(setup);
        const TextImportResult r = RunTextImport(o, f.units, f.source(text), 1);
        // Records read but left out appear in the message, not in the count of articles.
        QCOMPARE(r.articles, 0);
        QCOMPARE(f.dialogs.messages(), QStringList{message});
        QCOMPARE(StoredArticles(f.list), QStringList());
    }

    // One field per line with blank lines ending each article: the description's further
    // lines are read before them, and an article whose lines do not end where its blank line
    // should be is named and not stored, never stored from the next one's lines.
    void trailingBlankLines_data() {
        QTest::addColumn<bool>("skipBlank");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("errorLines");
        // Seven lines for each article: code, first description line, unit, price, labour share,
        // second description line, and one blank line as its end.
        const QByteArray text = "L.01\nScavo\nm\n1234,5\n10\nin roccia\n\nL.02\nMuro\nmq\n7\n5\nin mattoni\n\n";
        const QStringList both = {"L.01|m|1234.5|10/0|Scavo in roccia", "L.02|mq|7|5/0|Muro in mattoni"};
        QTest::newRow("blank lines read as the article's end") << false << text << both << QStringList();
        // The reader drops the blank lines first, so the run must not go on asking for one at the
        // end of each article.
        QTest::newRow("blank lines skipped in the text") << true << text << both << QStringList();
        QTest::newRow("an article a line short")
            << false << QByteArray("L.01\nScavo\nm\n1234,5\nin roccia\n\nL.02\nMuro\nmq\n7\n5\nin mattoni\n\n")
            << QStringList{"L.02|mq|7|5/0|Muro in mattoni"}
            << QStringList{"     1       5 * Incidenza manodopera errata (in roccia)",
                           "     2       6 * righe 1-6: la riga 7 non è vuota (\"Righe vuote finali\"), articolo non "
                           "importato (L.02)"};
        QTest::newRow("an article a line long")
            << false << QByteArray("L.01\nScavo\nm\n1234,5\n10\nin roccia\nin più\n\nL.02\nMuro\nmq\n7\n5\nin mattoni\n\n")
            << QStringList{"L.02|mq|7|5/0|Muro in mattoni"}
            << QStringList{"     1       7 * righe 1-7: la riga 7 non è vuota (\"Righe vuote finali\"), articolo non "
                           "importato (in più)"};
    }
    void trailingBlankLines() {
        QFETCH(bool, skipBlank);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, errorLines);
        ListFixture f;
        // These options take a fixed number of description lines instead of reading up to the "\?"
        // mark, so an article has a known length and its closing line can be checked. Labour stays
        // on, as it is by default.
        TextImportOptions o = Importing([skipBlank](TextImportOptions& o) {
            o.Delimiter = DelimiterLines;
            o.FullTextToString = false;
            o.FullTextByLines = true;
            o.FullTextLines = 2;
            o.SkipTrailingLines = true;
            o.SkipBlankLines = skipBlank;
        });
        const TextImportResult r = RunTextImport(o, f.units, f.source(text), 1);
        QCOMPARE(StoredArticles(f.list), stored);
        QCOMPARE(r.errors, errorLines.size());
        if (!errorLines.isEmpty())
            QCOMPARE(codepage::decode(f.report()).split(QStringLiteral("\r\n")).mid(6, errorLines.size()), errorLines);
    }

    // The stream gives every line whatever the blocks it reads: long lines, CR LF split
    // across a block, lines ending in a CR alone, a last line without its end.
    void streamedLines() {
        TempProgramFolder folder;
        // A CR LF whose CR ends the first block read: one line end.
        QByteArray bytes = QByteArray(65535, 'z') + "\r\n";
        // The CR is byte 65,536 and its LF opens the next block. Taking the two as separate line
        // ends would put an empty line after this one.
        QStringList expected{QString(65535, QLatin1Char('z'))};
        const char* const ends[] = {"\n", "\r\n", "\r"};
        for (int i = 0; i < 3000; ++i) {
            // Each line starts with its number, so none is empty and a lone CR is never followed
            // by an LF that would join it. Lengths change with i % 97, which moves the line ends
            // to different places in the blocks.
            const QByteArray line = QByteArray::number(i) + QByteArray(i % 97, 'x');
            bytes += line + ends[i % 3];
            expected << QString::fromLatin1(line);
        }
        // Longer than a block and without an end, so the last line must be put together from
        // several reads.
        bytes += QByteArray(70000, 'y');
        expected << QString(70000, QLatin1Char('y'));
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("lungo.txt")), bytes));
        QCOMPARE(ScanSourceFile(folder.path(QStringLiteral("lungo.txt"))).lines, qint64(expected.size()));
        SourceLineReader reader;
        QVERIFY(reader.open(folder.path(QStringLiteral("lungo.txt")), SourceEncoding::CodePage));
        QStringList lines;
        while (!reader.atEnd()) lines << reader.next();
        QCOMPARE(lines, expected);
        // The position counts bytes, line ends included, so at the end it equals the size of the
        // file.
        QCOMPARE(reader.position(), qint64(bytes.size()));
    }

    // Fields are numbered from 1, and a number outside the record gives an empty string. Qualifier
    // -1 means none, 1 the double quote and 2 the apostrophe. The "quoted" column says whether a
    // delimiter between qualifiers belongs to the field.
    void extractField_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<int>("qualifier");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "a;b;c" << 2 << ";" << false << -1 << "b";
        QTest::newRow("past the end") << "a;b" << 3 << ";" << false << -1 << "";
        QTest::newRow("position 0") << "a;b" << 0 << ";" << false << -1 << "";
        QTest::newRow("quoted delimiter") << "\"a;b\";\"c\"" << 1 << ";" << true << 1 << "a;b";
        QTest::newRow("after a quoted one") << "\"a;b\";\"c\"" << 2 << ";" << true << 1 << "c";
        // Without CSV reading the delimiter splits even between quotes: field 1 is the piece
        // before it, and its lone quote is removed.
        QTest::newRow("quotes, not csv") << "\"a;b\";c" << 1 << ";" << false << 1 << "a";
        QTest::newRow("apostrophes") << "'x';y" << 1 << ";" << false << 2 << "x";
        // An empty delimiter makes the whole record field 1, which is what the option without a
        // delimiter relies on.
        QTest::newRow("niente") << "a;b" << 1 << "" << false << -1 << "a;b";
        QTest::newRow("niente, field 2") << "a;b" << 2 << "" << false << -1 << "";
        // The quote after the 3 has neither a delimiter nor the end of the record behind it, so it
        // does not close the field and stays in the text.
        QTest::newRow("stray quote in a quoted field") << "\"3\" tubo\";x" << 1 << ";" << true << 1 << "3\" tubo";
        QTest::newRow("after a stray quote") << "\"3\" tubo\";x" << 2 << ";" << true << 1 << "x";
        QTest::newRow("blanks after the closing quote") << "\"a\" ;\"b\"  " << 2 << ";" << true << 1 << "b";
        // In a field that does not start with a quote, a quote is removed instead of kept, unlike
        // in the quoted rows above.
        QTest::newRow("quote in a field not quoted") << "a;3\" tubo;c" << 2 << ";" << true << 1 << "3 tubo";
        // Blanks after a closing quote are passed over, but a tab that is the delimiter must end
        // the field there, or field 2 would be lost.
        QTest::newRow("tab delimiter right after the quote") << "\"a\"\tb" << 2 << "\t" << true << 1 << "b";
    }
    void extractField() {
        QFETCH(QString, record);
        QFETCH(int, n);
        QFETCH(QString, delimiter);
        QFETCH(bool, quoted);
        QFETCH(int, qualifier);
        QFETCH(QString, expected);
        QCOMPARE(ExtractField(record, n, delimiter, quoted, qualifier), expected);
    }

    // A run of quotes is replaced as a whole: an even run, two or four here, becomes an
    // apostrophe, and an odd one, three or five, a single quote. Lone quotes stay, so they can
    // still mark where fields begin and end.
    void csvQuotes_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pair") << "\"a \"\"b\"\" c\"" << "\"a 'b' c\"";
        QTest::newRow("triple") << "\"3/4\"\"\";x" << "\"3/4\";x";
        QTest::newRow("four") << "\"\"\"\"" << "'";
        QTest::newRow("five") << "\"\"\"\"\"" << "\"";
        QTest::newRow("none") << "abc" << "abc";
    }
    void csvQuotes() {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceCsvQuotes(line), expected);
    }

    // The number is the item's place among equal codes, 1 being the one that gets no letter. Up to
    // 26 gives one letter; after that two, counted as (n - 1) / 26 and its remainder: 53 gives 2
    // and 0, hence BA.
    void subItemLetters_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2") << "A.1" << 2 << "A.1B";
        QTest::newRow("26") << "A.1" << 26 << "A.1Z";
        QTest::newRow("27") << "A.1" << 27 << "A.1AA";
        QTest::newRow("53") << "A.1" << 53 << "A.1BA";
        QTest::newRow("234") << "A.1" << 234 << "A.1HZ";
        // (235 - 1) / 26 is 9, which would be the letter I; it is passed over for J. The remainder
        // 0 gives A.
        QTest::newRow("235 skips I") << "A.1" << 235 << "A.1JA";
        QTest::newRow("255") << "A.1" << 255 << "A.1JU";
        // 255 is the last number that gets letters; from this one the code comes back unchanged.
        QTest::newRow("256") << "A.1" << 256 << "A.1";
        // The code is already 24 characters long. Dashes are dropped from the left, one for each
        // letter added, so the result is again 24 characters.
        QTest::newRow("dash dropped") << "01-02-03-04-05-06-07-089" << 3 << "0102-03-04-05-06-07-089C";
        QTest::newRow("two dashes dropped") << "01-02-03-04-05-06-07-089" << 30 << "010203-04-05-06-07-089AD";
    }
    void subItemLetters() {
        QFETCH(QString, code);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(AppendSubItemLetters(code, n), expected);
    }

    // The preview: one column per position, one row per article as the run reads it (the
    // skipped first lines and blank lines passed over as the run passes them).
    void previewGrid() {
        TextImportOptions o;
        o.ReadLabour = false;
        o.CsvFile = true;
        o.Qualifier = QualifierDoubleQuote;
        o.Delimiter = 1;
        o.SkipFirstLines = true;
        // The first line is the heading to skip, article A spans two lines, and ",,," is a record
        // with only empty fields.
        const QString csv = QStringLiteral("\"Codice\",\"Descrizione\",\"UM\",\"Prezzo\"\n\"A\",\"due\n righe\",\"m\",\"1\"\n"
                                           ",,,\n\"B\",\"b\",\"m\",\"2\"");
        // Takes the options by reference, so the changes made to them further down apply to the
        // next call. Each call opens a new reader, because building the grid uses up its lines.
        auto preview = [&o](const QString& text) {
            SourceLineReader lines;
            lines.openText(text);
            return BuildPreviewGrid(o, lines);
        };
        TextGrid grid = preview(csv);
        QCOMPARE(grid.columnCount(), 4);
        // One heading row plus a fixed number of rows, however few records the text has; the rows
        // left over are empty.
        QCOMPARE(grid.rowCount(), 1 + PreviewRows);
        QCOMPARE(grid.cell(0, 3), QStringLiteral("Pos-4"));
        QCOMPARE(grid.cell(1, 0), QStringLiteral("A"));
        // The line break became a blank, and the field's own leading blank follows it, hence two.
        QCOMPARE(grid.cell(1, 1), QStringLiteral("due  righe"));
        // Without blank lines being skipped, ",,," keeps a row of its own, and B stands in row 3.
        QCOMPARE(grid.cell(2, 0), QString());
        QCOMPARE(grid.cell(3, 3), QStringLiteral("2"));
        o.SkipBlankLines = true;
        grid = preview(csv);
        // With blank lines skipped B moves up to row 2, and row 3 is left empty.
        QCOMPARE(grid.cell(2, 0), QStringLiteral("B"));
        QCOMPARE(grid.cell(3, 0), QString());

        // Line mode, blank lines skipped, descriptions running to "\?" over a varying number
        // of lines: every row is the article the import stores, none shifted.
        ListFixture f;
        o = Importing([](TextImportOptions& o) {
            o.Delimiter = DelimiterLines;
            o.ReadLabour = false;
            o.SkipBlankLines = true;
        });
        // A.1 has a further description line, A.2 has none, and A.3 ends without a mark line of
        // its own. A preview that assumed a fixed number of lines would start the later rows in
        // the wrong place.
        const QString lines = QStringLiteral("A.1\nScavo\nm\n12\nin roccia\n\\?\n\nA.2\nMuro\nmq\n7\n\\?\n\n\n"
                                             "A.3\nTetto\nm2\n9\na falde \\? note\n");
        grid = preview(lines);
        // The preview shows the description with the mark and what follows it, while the stored
        // text below ends before the mark. The fourth row is empty, since the text holds three
        // articles.
        const QStringList rows[] = {{"A.1", "Scavo in roccia \\?", "m", "12"},
                                    {"A.2", "Muro \\?", "mq", "7"},
                                    {"A.3", "Tetto a falde \\? note", "m2", "9"},
                                    {"", "", "", ""}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) QCOMPARE(grid.cell(r + 1, c), rows[r].at(c));
        RunTextImport(o, f.units, f.source(lines.toUtf8()), 1);
        QCOMPARE(StoredArticles(f.list), (QStringList{"A.1|m|12|0/0|Scavo in roccia", "A.2|mq|7|0/0|Muro",
                                                      "A.3|m2|9|0/0|Tetto a falde"}));

        // With no position left to read there are no columns at all; labour was already off.
        o.ReadAlphaCode = o.ReadFullText = o.ReadUnit = o.ReadAllPositions = false;
        o.ReadPrice = {};
        QCOMPARE(preview(csv).columnCount(), 0);
    }

    // "Visualizza riga": the file's own line, 1 to the last, as the report and the caret name
    // it, whatever lines the run skips first.
    void viewedLine_data() {
        // Numbers count from 1 and the result is an index from 0. Outside the file's ten lines,
        // zero included, the answer is -1.
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << 1 << 0;
        QTest::newRow("last") << 10 << 9;
        QTest::newRow("past the end") << 11 << -1;
        QTest::newRow("zero") << 0 << -1;
    }
    void viewedLine() {
        QFETCH(int, number);
        QFETCH(int, expected);
        QCOMPARE(ViewedLineIndex(number, 10), expected);
    }
};

// Runs the class from a main without a user interface. As the class is declared in a source file,
// the generated .moc file must be included after it for its slots to be found.
QUIB_TEST_GUILESS_MAIN(TestTextImport)
#include "tst_text_import.moc"
