// The measurement book printed for a SAL: its composition (rows of the SAL's period in article
// groups, "Sommano", carry lines, "Totale"), the same pages on the page bitmap, a PDF printer
// and a PDF file, and the definitive print's record in the job.
//
// Figures worked by hand: A.01 12,50 x 10,50 = 131,25 and x 8 = 100,00 (SAL 2: 18,50 m³,
// 231,25); B.01 5.000,00; C.01 18,40 x 56 = 1.030,40, labour 30 % = 309,12, in lire
// 1.030,40 x 1936,27 = 1.995.132,61 -> 1.995.133.
#include "accounting/book_print_fixture.h"
#include "estimating/book_rows.h"
#include "estimating/row_file.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/dialogs.h"
#include "core/file_dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "pricelists/work_body_amounts.h"
#include "prints/accounting_print.h"
#include "prints/accounting_print_chooser.h"
#include "prints/ui/accounting_print_chooser.h"
#include "prints/bill_preview.h"
#include "prints/estimate_print.h"
#include "prints/print_settings.h"
#include "printing/export_table.h"
#include "prints/ui/bill_preview_window.h"
#include "printing/ui/export_window.h"
#include "printing/ui/program_printer.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/preview_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

using namespace quib;
using namespace quib::test;

namespace {

// Shared base name for the book in each test's temporary folder. It carries no extension: tests
// that touch the row file append ".L6d" to the path that WriteDatedBook returns.
const QString Job = QStringLiteral("job");

// Returns an empty list when composition is refused, so callers test the dump with isEmpty()
// before reading it. After a success the engine and PrintPageCount still hold the composed pages,
// which the drawing tests go on to use.
QStringList Compose(AccountingPrintEngine& engine) {
    if (!ComposeAccountingDocument(engine)) return {};
    return DumpComposition(engine);
}

// Only the options listed are ticked.
std::function<void(PrintLayoutRecord&)> Options(QList<int> on, std::function<void(PrintLayoutRecord&)> more = {}) {
    // Both arguments are captured by value because the returned function runs after this call has
    // ended, when WriteDatedBook or a similar helper applies it to a layout.
    return [on, more](PrintLayoutRecord& l) {
        // Clearing first makes the result independent of whatever options the layout had ticked
        // before.
        l.OptionFlags.fill(false);
        for (int i : on) l.OptionFlags[std::size_t(i)] = true;
        // The extra settings run last, so they may also override an option flag set just above.
        if (more) more(l);
    };
}

// Lines of the dump matching a pattern.
QStringList Matching(const QStringList& dump, const QString& pattern) {
    // The pattern may match anywhere in a line. Tests that care about the page, the line kind or
    // the end of the line anchor it themselves with ^ or $.
    return dump.filter(QRegularExpression(pattern));
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison of two
// results tells about content, not about existence.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Texts drawn per page on a recording surface, pages numbered from 1 in drawing order.
std::map<int, QStringList> TextsByPage(const RecordingSurface& recorder) {
    // The recorder's own page numbers are translated through "number", so a surface that starts
    // counting elsewhere still compares equal. A page with no text on it gets no entry;
    // samePagesOnEveryTarget therefore compares the map's size with the page count.
    std::map<int, QStringList> pages;
    std::map<int, int> number;
    for (const RecordingSurface::Item& item : recorder.texts()) {
        if (!number.count(item.page)) {
            // The size is read before operator[] inserts the new key, so the first page seen gets
            // 0 + 1 = 1 and the second 1 + 1 = 2.
            const int next = int(number.size()) + 1;
            number[item.page] = next;
        }
        // Justified lines are widened to each target's own widths.
        pages[number[item.page]] << item.text.simplified();
    }
    return pages;
}

}  // namespace

// The tests drive global program state: the SAL in use, the definitive flag, SalTable, PrintLayout
// and BookRows. A typical test writes a book into a temporary folder, sets the SAL, composes
// through an AccountingPrintEngine, then checks the dump, the drawn pages or the files on disk.
// ScriptedDialogs stands in for the user, so messages can be checked and nothing waits for an
// answer.
class TestBookPrint : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row as well as before each plain test, so global state
    // left by one case does not reach the next.
    void init() { ResetProgramState(); }
    void cleanup() {
        // A failed QVERIFY or QCOMPARE returns from the test at once and skips any reset written
        // further down. The hooks are cleared here because the fault hook captures the test's
        // local variables by reference and must not outlive them.
        SafeSaveFaultHook = nullptr;
        SetAccountingPrintRunner(nullptr);
        SetAccountingChooserWindow(nullptr);
    }

    // Key lines of the book of one SAL, as composed. The dump: page, line, kind, then columns
    // 1 to 3, the description (with its alignment sign) and columns 4 to 9.
    void composition_data() {
        // "book" and "dates" are names that composition() turns into rows and SAL dates; a name it
        // does not know, such as "fixture", gives the standard ones. "options" holds indexes into
        // OptionFlags. "present" and "absent" are regular expressions, each tried against the
        // whole dump.
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("dates");
        QTest::addColumn<int>("sal");
        QTest::addColumn<QList<int>>("options");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Option 2 prints the rows' comments, such as "Fondazioni" in the SAL 2 case.
        const QList<int> comments = {2};
        // A row dated on the SAL's own day belongs to that SAL. 30,00 x 85,00 = 2.550,00, and
        // 2.550,00 x 1936,27 = 4.937.488,50, which prints as 4 937 489: an exact half rounds up.
        QTest::newRow("SAL 1 takes the row dated on its day")
            << "fixture" << "fixture" << 1 << comments
            << QStringList{R"(^p1 l2 t0 \|1\|A\.02\|15/01/2024\|<Muratura in mattoni pieni\|)",
                           R"(=Prezzo euro 85,00 +Sommano m²\|\|\|\|\|30,00\|2 550,00\| a$)",
                           R"(^p1 l\d+ t4 \|\|\|\|>\(Totale in Lire 4 937 489\) +Totale euro +\|\|\|\|\|\|2 550,00\|$)"}
            << QStringList{R"(\|(A\.01|B\.01|C\.01)\|)"};
        // The counterpart of the case above: A.02 must not be counted twice. The total is 231,25 +
        // 5.000,00 = 5.231,25, in lire 10.129.112,44 -> 10.129.112. Everything fits on one page,
        // hence no "Riport" line of either kind.
        QTest::newRow("SAL 2 leaves it to SAL 1")
            << "fixture" << "fixture" << 2 << comments
            << QStringList{R"(\|2\|A\.01\|05/03/2024\|=Scavo +a +sezione)", R"(>Fondazioni\|2,00\|3,50\|1,50\|\|10,50\|\|$)",
                           R"(=Prezzo euro 12,50 +Sommano m³\|\|\|\|\|18,50\|231,25\| a$)",
                           R"(=Prezzo euro 5 000,00 +Sommano a corpo\|\|\|\|\|1,00\|5 000,00\| a$)",
                           R"(t4 \|\|\|\|>\(Totale in Lire 10 129 112\) +Totale euro +\|\|\|\|\|\|5 231,25\|$)"}
            << QStringList{R"(\|A\.02\|)", R"(\|C\.01\|)", R"(Riport)"};
        // With SAL 2 undated, the period of SAL 3 reaches back to the end of SAL 1: it holds A.01,
        // B.01 and C.01, 231,25 + 5.000,00 + 1.030,40 = 6.261,65, but not A.02, which SAL 1
        // already took.
        QTest::newRow("an undated SAL before takes nothing of the ones before it")
            << "fixture" << "undated SAL 2" << 3 << comments
            << QStringList{R"(\|A\.01\|05/03/2024\|)", R"(\|C\.01\|10/04/2024\|)",
                           R"(t4 \|\|\|\|>.*Totale euro +\|\|\|\|\|\|6 261,65\|$)"}
            << QStringList{R"(\|A\.02\|)"};
        // The price is part of what separates groups, not the article alone: 2 x 12,50 = 25,00 and
        // 3 x 13,00 = 39,00 are summed apart and meet only in the total, 64,00.
        QTest::newRow("one article at two prices makes two groups")
            << "two prices" << "fixture" << 2 << comments
            << QStringList{R"(=Prezzo euro 12,50 +Sommano m³\|\|\|\|\|2,00\|25,00\| a$)",
                           R"(=Prezzo euro 13,00 +Sommano m³\|\|\|\|\|3,00\|39,00\| a$)",
                           R"(t4 \|\|\|\|>.*Totale euro +\|\|\|\|\|\|64,00\|$)"}
            << QStringList{};
        // -2 x 3 = -6 and -1 give -7, and -7 x 12,50 = -87,50. Option 6 asks for the separate sums
        // by sign; a sign with no rows prints no line at all instead of a zero.
        QTest::newRow("only negative rows: no positive sum")
            << "negative" << "fixture" << 2 << QList<int>{2, 6}
            << QStringList{R"(>Somme negative m³\|\|\|\|\|-7,00\|\| C=0000FF$)",
                           R"(>Scavo meno\|-2,00\|3,00\|\|\|-6,00\|\| C=0000FF$)",
                           R"(=Prezzo euro 12,50 +Sommano m³\|\|\|\|\|-7,00\|-87,50\| a$)"}
            << QStringList{R"(Somme positive)"};
        // Option 8 is "Senza Importi". Quantities stay (20,00 x 2,80 = 56,00) and the closing t4
        // line is still composed, but with its text and amount empty, so code that looks for the
        // page's end by its kind keeps working.
        QTest::newRow("without amounts: figures, no prices, no carry lines")
            << "fixture" << "fixture" << 3 << QList<int>{2, 8}
            << QStringList{R"(>\|20,00\|2,80\|\|\|56,00\|7\| v$)", R"(>Sommano m²\|\|\|\|\|56,00\|\| a$)",
                           R"(^p1 l\d+ t4 \|\|\|\|>\|\|\|\|\|\|\|$)"}
            << QStringList{R"(Prezzo)", R"(Totale)", R"(Riport)", R"(1 030,40)"};
        // An empty selection is not a failure: composition succeeds and gives a "Sommano" with no
        // unit, quantity or amount, followed by a total line whose amount is blank, not 0,00.
        QTest::newRow("no row selected: one empty group and the total")
            << "fixture" << "before every row" << 1 << comments
            << QStringList{R"(^p1 l\d+ t0 \|\|\|\|>Sommano \|\|\|\|\|\|\| a$)", R"(t4 \|\|\|\|>.*Totale euro +\|\|\|\|\|\|\|$)"}
            << QStringList{R"(\|[ABC]\.0\d\|)"};
        // Option 7 adds labour in two places, under the article and in front of the lire in the
        // total. Without it the total line begins directly with the lire, as the SAL 1 and SAL 2
        // cases above expect.
        QTest::newRow("labour line, labour text and lire in the total")
            << "fixture" << "fixture" << 3 << QList<int>{2, 7}
            << QStringList{R"(<Manodopera: incidenza 30% costo 309,12\|)",
                           R"(t4 \|\|\|\|>\(Manodopera: 30% euro +309,12\) +\(Totale in Lire 1 995 133\) +Totale euro +\|\|\|\|\|\|1 030,40\|$)"}
            << QStringList{};
        // With a limit of one line the first paragraph stays and " ..." marks the cut. The pattern
        // accepts either alignment sign, < or =, as the alignment is not what this case checks.
        QTest::newRow("description cut after its line limit")
            << "two paragraphs" << "fixture" << 2 << comments
            << QStringList{R"(\|1\|E\.01\|01/02/2024\|[<=]Primo paragrafo \.\.\.\|)"}
            << QStringList{R"(Secondo)"};
    }
    void composition() {
        QFETCH(QString, book);
        QFETCH(QString, dates);
        QFETCH(int, sal);
        QFETCH(QList<int>, options);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The default rows; the names below replace them, and any other name keeps them.
        RowList rows = FixtureBookRows();
        if (book == QLatin1String("two prices")) {
            // Both rows have the same article number and code and differ in price and date, so a
            // split into two groups cannot come from the article.
            rows = {DatedRow(101, "A.01", {QStringLiteral("2")}, 12.5, 1, 2, 2024),
                    DatedRow(101, "A.01", {QStringLiteral("3")}, 13, 2, 2, 2024)};
        } else if (book == QLatin1String("negative")) {
            rows = {DatedRow(101, "A.01", {QStringLiteral("-2"), QStringLiteral("3")}, 12.5, 1, 2, 2024,
                             QStringLiteral("Scavo meno")),
                    DatedRow(101, "A.01", {QStringLiteral("-1")}, 12.5, 2, 2, 2024)};
        } else if (book == QLatin1String("two paragraphs")) {
            rows = {DatedRow(105, "E.01", {QStringLiteral("4")}, 2, 1, 2, 2024)};
        }
        // Held as a function because WriteDatedBook is the one that runs it.
        std::function<void()> dating = DateFixtureSals;
        if (dates == QLatin1String("undated SAL 2")) {
            // SAL 2 is left out on purpose, so that SAL 3 has an undated one just before it.
            dating = [] {
                DateSal(1, 15, 1, 2024);
                DateSal(3, 30, 4, 2024);
            };
        } else if (dates == QLatin1String("before every row")) {
            // The first of January precedes the dates of all the fixture's rows, so SAL 1 selects
            // nothing.
            dating = [] { DateSal(1, 1, 1, 2024); };
        }
        const auto layout = Options(options, [&](PrintLayoutRecord& l) {
            // With all columns ticked the expected patterns can name figures in any of them.
            l.ColumnPrintFlags.fill(true);
            l.ShortDescription = true;
            // The limit is switched on for the two-paragraph article alone; the value of one line
            // set below is the limit that case reads.
            l.LimitDescriptionLines = book == QLatin1String("two paragraphs");
            l.DescriptionMaxLines = 1;
            l.TotalInLire = true;
            l.NotesPosition = 0;
        });
        const QString path = WriteDatedBook(folder.path(Job), rows, dating, layout);
        // The article's text has to be in place before composition, which reads it for the group
        // heading.
        if (book == QLatin1String("two paragraphs")) WriteTwoParagraphArticle(path);
        CurrentSalNumber = sal;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        // Without this check a refused composition would satisfy all the "absent" patterns, since
        // nothing matches in an empty dump.
        QVERIFY(!dump.isEmpty());
        for (const QString& pattern : present)
            QVERIFY2(!Matching(dump, pattern).isEmpty(), qPrintable(pattern + QLatin1Char('\n') + dump.join('\n')));
        for (const QString& pattern : absent)
            QVERIFY2(Matching(dump, pattern).isEmpty(), qPrintable(pattern + QLatin1Char('\n') + dump.join('\n')));
        // The first slot of every page stays empty.
        QVERIFY(Matching(dump, R"(^p\d+ l1 t0 )").isEmpty());
        // None of these books, not even the one with no selected row, may raise a message.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The book and the SAL printed with no SAL chosen read SAL 1 and leave the SAL in use
    // unchosen, so a later merge still takes the last dated SAL.
    void salInUseLeftAsFound_data() {
        // The document kind: 30 prints the measurement book and 31 the SAL. Both go through the
        // same engine and the same choice of SAL.
        QTest::addColumn<int>("kind");
        QTest::newRow("book") << 30;
        QTest::newRow("SAL") << 31;
    }
    void salInUseLeftAsFound() {
        QFETCH(int, kind);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteDatedBook(folder.path(Job));
        PrintDocumentKind = kind;
        LoadPrintLayout(LayoutTarget::D);
        // 0 stands for no SAL chosen.
        CurrentSalNumber = 0;
        AccountingPrintEngine engine;
        QVERIFY(!Compose(engine).isEmpty());
        // The engine keeps the SAL it resolved in its own SalNumber. The global is compared
        // separately so that the fallback to 1 cannot leak into it.
        QCOMPARE(engine.SalNumber, 1);
        QCOMPARE(CurrentSalNumber, 0);
    }

    // A book of many pages: every page but the last ends with "a Riportare" and the amount
    // of the groups closed before its end; the next page begins with "Riporto" and the same
    // amount; the last page ends with the labour text, the lire and "Totale". 75 rows at 12,50
    // and 75 at 85,00: 7.312,50, labour 731,25 (10 %), in lire 14.158.974,38 -> 14.158.974.
    void carryLinesAtEveryBreak() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Option 2 prints the comments and option 7 the labour, which the last page's closing text
        // needs.
        WriteDatedBook(folder.path(Job), LongBookRows(150), DateFixtureSals,
                       Options({2, 7}, [](PrintLayoutRecord& l) {
                           l.ColumnPrintFlags.fill(true);
                           l.TotalInLire = true;
                       }));
        CurrentSalNumber = 2;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        const int pages = PrintPageCount;
        // Three pages give at least one in the middle, with both a "Riporto" and an "a Riportare".
        QVERIFY(pages >= 3);
        // Captures page, line, kind, columns 1 to 3 and the description; the non-capturing part
        // then skips columns 4 to 8, so capture 8 is column 9, the amount.
        const QRegularExpression lineRe(R"(^p(\d+) l(\d+) t(\d) \|([^|]*)\|([^|]*)\|([^|]*)\|([^|]*)\|(?:[^|]*\|){5}([^|]*)\|)");
        double closed = 0;  // amounts of the groups closed so far, from their "Sommano" lines
        std::map<int, QString> carriedOut;
        std::map<int, int> pageEnds;
        for (const QString& text : dump) {
            const QRegularExpressionMatch m = lineRe.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(text));
            const int page = m.captured(1).toInt();
            const int kind = m.captured(3).toInt();
            const QString description = m.captured(7);
            const QString amount = m.captured(8);
            // In this book each group closes at either 12,50 or 85,00, so the text of the amount
            // decides the number to add. Both values and their sums are exact in a double, and no
            // rounding error builds up over 150 groups.
            if (kind == 0 && description.contains(QStringLiteral("Sommano"))) closed += amount == QLatin1String("12,50") ? 12.5 : 85;
            // Written with a decimal comma and no thousands separator. The printed amount groups
            // thousands with a space, as in "7 312,50", so the comparison below removes its spaces
            // first.
            const QString expected = QString::number(closed, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
            if (kind == 4) {
                ++pageEnds[page];
                if (page < pages) {
                    QCOMPARE(description.simplified(), QStringLiteral(">a Riportare euro"));
                    QCOMPARE(QString(amount).remove(QLatin1Char(' ')), expected);
                    // The text is kept exactly as printed, so the next page's "Riporto" has to
                    // repeat it character for character.
                    carriedOut[page] = amount;
                } else {
                    QCOMPARE(description.simplified(),
                             QStringLiteral(">(Manodopera: 10% euro 731,25) (Totale in Lire 14 158 974) Totale euro"));
                    QCOMPARE(amount, QStringLiteral("7 312,50"));
                }
            }
            // The dump runs in page order, so the previous page's amount is already stored. Were
            // it missing, operator[] would give an empty string and the comparison would fail.
            if (kind == 3) {
                QCOMPARE(description.simplified(), QStringLiteral(">Riporto euro"));
                QCOMPARE(amount, carriedOut[page - 1]);
            }
        }
        // Exactly one closing line per page; a page without one reads as 0 here and fails.
        for (int page = 1; page <= pages; ++page) QCOMPARE(pageEnds[page], 1);
        // One "Riporto" for each page after the first.
        QCOMPARE(int(Matching(dump, R"( t3 )").size()), pages - 1);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The book printed with amounts ("Senza Importi" unticked) on its default widths: the
    // "Fig/Importo" column, 3 % for a figure number, is as wide as its widest amount, on the
    // preview and in the PDF, where each amount reads whole in the size of the text around
    // it. A.02 500 x 85,00 = 42 500,00; A.01 2 776,40 x 12,50 = 34 705,00; 77 205,00 in all.
    void amountsPrintWhole() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteDatedBook(folder.path(Job),
                       {DatedRow(102, "A.02", {QStringLiteral("500")}, 85, 10, 1, 2024, QStringLiteral("Muri")),
                        DatedRow(101, "A.01", {QStringLiteral("2776,4")}, 12.5, 12, 1, 2024, QStringLiteral("Scavo"))},
                       DateFixtureSals, [](PrintLayoutRecord& l) {
                           l.OptionFlags[8] = false;         // with amounts
                           l.ColumnPrintFlags[8] = true;     // "Fig/Importo"
                       });
        // Confirms the starting point: the column really begins at 3 %, too narrow for an amount,
        // so the width measured later comes from composition.
        QCOMPARE(PrintLayout.ColumnPercents[8], 3);
        CurrentSalNumber = 1;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        QVERIFY(!Matching(dump, R"(\|42 500,00\|)").isEmpty());
        QVERIFY(!Matching(dump, R"(t4 .*Totale euro.*\|77 205,00\|)").isEmpty());
        // Widths depend on the target and on its font, so both are set before the column is
        // measured against the text.
        engine.PrepareTarget(TargetPageBitmap);
        engine.Device.ApplyPrintFont(PrintLayout.DefaultFont, false);
        // Column 9 counts from 1, as in the dump; it is the same column as index 8 in
        // ColumnPrintFlags and ColumnPercents, which count from 0.
        const auto cell = engine.TableColumnSpan(9);
        QVERIFY2(cell.second - cell.first > engine.Device.TextWidthOnTarget(QStringLiteral("77 205,00")),
                 qPrintable(QString::number(cell.second - cell.first)));

        // The skip comes after the checks on the bitmap, so those run on machines without the
        // tools too.
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        // When QUIB_KEEP_PAGES names a folder, the PDF is written there and survives the test for
        // inspection by eye; otherwise it goes into the temporary folder.
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        const QString pdf = keep.isEmpty() ? folder.path(QStringLiteral("libretto.pdf"))
                                           : QString::fromLocal8Bit(keep) + QStringLiteral("/libretto_importi.pdf");
        QVERIFY(WritePagesToPdf(engine, pdf, 1, PrintPageCount));
        // The height of "Totale euro" is the reference for the surrounding text. The figures must
        // exceed nine tenths of it, which leaves room for small differences in glyph boxes but not
        // for an amount shrunk to fit its column.
        const double body = PdfTextHeight(pdf, QStringLiteral("Totale euro"));
        QVERIFY(body > 0);
        for (const char* figure : {"42 500,00", "34 705,00", "77 205,00"}) {
            const double height = PdfTextHeight(pdf, QString::fromUtf8(figure));
            QVERIFY2(height > 0.9 * body,
                     qPrintable(QStringLiteral("%1: %2 high, the text %3\n").arg(figure).arg(height).arg(body) + PdfText(pdf)));
        }
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The book in "Categoria" order: by the whole category at "Tutte" (work body, category,
    // sub-category), by the category alone at "Categorie". A.02 in 1/2/0, C.01 in 2/1/0, A.01
    // in 1/1/0, in that order in the book.
    void categoryOrder_data() {
        // The sign of the level carries the direction: categoryOrder() uses its absolute value as
        // CategoryLevel and sorts in descending order when it is negative.
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("codes");  // the groups' codes in print order
        QTest::newRow("Tutte") << 3 << QStringList{"A.01", "A.02", "C.01"};
        QTest::newRow("Tutte, decrescente") << -3 << QStringList{"C.01", "A.02", "A.01"};
        // At level 0 the work body alone counts. A.02 and A.01 are both in work body 1 and so tie,
        // and they keep the order they have in the book; C.01, in work body 2, follows.
        QTest::newRow("Corpi d'opera") << 0 << QStringList{"A.02", "A.01", "C.01"};
    }
    void categoryOrder() {
        QFETCH(int, level);
        QFETCH(QStringList, codes);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const auto in = [](RowNode row, int workBody, int category) {
            // Packs the three levels into one number with three digits each for category and
            // sub-category: 1/2/0 becomes 1 x 1000000 + 2 x 1000 + 0 = 1002000. Ordering by this
            // number orders by work body first.
            row.CategoryCode = workBody * 1000000 + category * 1000;
            return row;
        };
        WriteDatedBook(folder.path(Job),
                       {in(DatedRow(102, "A.02", {QStringLiteral("2")}, 85, 10, 1, 2024), 1, 2),
                        in(DatedRow(104, "C.01", {QStringLiteral("3")}, 18.4, 11, 1, 2024), 2, 1),
                        in(DatedRow(101, "A.01", {QStringLiteral("4")}, 12.5, 12, 1, 2024), 1, 1)},
                       DateFixtureSals, [&](PrintLayoutRecord& l) {
                           l.SortOrder = 3;  // "Categoria"
                           l.SortAscending = level >= 0;
                           l.CategoryLevel = std::abs(level);
                       });
        CurrentSalNumber = 1;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        QStringList printed;
        // Picks out the groups' heading lines. In this layout the article column is empty and the
        // code opens the description, closed by a parenthesis; rows without a progressive number
        // and date do not match.
        const QRegularExpression heading(R"(^p\d+ l\d+ t0 \|\d+\|\|[\d/]+\|<([A-C]\.0\d)\))");
        for (const QString& line : dump)
            if (const QRegularExpressionMatch m = heading.match(line); m.hasMatch()) printed << m.captured(1);
        QVERIFY2(printed == codes, qPrintable(dump.join(QLatin1Char('\n'))));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The book composed again on a column widened to its amounts tells once that its work-body
    // amounts file ("Evidenziare voci a corpo/misura") is cut short.
    void composedAgainTellsOnce() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = WriteDatedBook(
            folder.path(Job),
            {DatedRow(102, "A.02", {QStringLiteral("500")}, 85, 10, 1, 2024, QStringLiteral("Muri")),
             DatedRow(101, "A.01", {QStringLiteral("2776,4")}, 12.5, 12, 1, 2024, QStringLiteral("Scavo"))},
            DateFixtureSals, [](PrintLayoutRecord& l) {
                l.OptionFlags[8] = false;      // with amounts
                l.ColumnPrintFlags[8] = true;  // "Fig/Importo"
                l.HighlightLumpSum = true;
            });
        const QString amounts = WorkBodyAmountsFile(book);
        // A single line is too short for this file, which is what makes composition report it as
        // incomplete.
        QVERIFY(WriteLineFile(amounts, {QStringLiteral("0")}));
        CurrentSalNumber = 1;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        // Composed twice: the amounts' column was widened.
        QVERIFY(!Matching(dump, R"(\|42 500,00\|)").isEmpty());
        // Measuring the column proves that it was widened and the book therefore composed a second
        // time. Without that, finding a single message would show nothing about repetition.
        engine.PrepareTarget(TargetPageBitmap);
        engine.Device.ApplyPrintFont(PrintLayout.DefaultFont, false);
        const auto cell = engine.TableColumnSpan(9);
        QVERIFY(cell.second - cell.first > engine.Device.TextWidthOnTarget(QStringLiteral("42 500,00")));
        const QStringList messages = dialogs.messages();
        // One message about the incomplete file, and by the next line no message of another kind.
        QCOMPARE(messages.filter(QStringLiteral("File incompleto: ")).size(), 1);
        QCOMPARE(messages.size(), 1);
    }

    // The same lines on the same pages on the page bitmap, a PDF printer and a PDF file.
    void samePagesOnEveryTarget() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Option 2 prints each row's comment, "Riga 1", "Riga 2" and so on, the text by which rows
        // are found again on the pages.
        WriteDatedBook(folder.path(Job), LongBookRows(120), DateFixtureSals, Options({2}));
        CurrentSalNumber = 2;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        const int pages = PrintPageCount;
        QVERIFY(pages >= 2);

        // The recorder wraps the real page bitmap and notes the texts drawn on it. It is a local
        // object, so it is taken off the device again after the loop.
        RecordingSurface onBitmap(engine.Device.PageBitmap());
        engine.Device.SetSurface(TargetPageBitmap, &onBitmap);
        for (int page = 1; page <= pages; ++page) {
            // Here the test starts each page itself; for the printer below DrawEnginePages
            // receives the whole range of pages.
            onBitmap.beginPage();
            engine.DrawPage(page);
        }
        engine.Device.SetSurface(TargetPageBitmap, nullptr);

        const QString printed = folder.path(QStringLiteral("stampante.pdf"));
        std::map<int, QStringList> onPaper;
        {
            // The printer lives in its own block so that its file is finished and released before
            // pdfinfo opens it further down.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            PrinterSurface sheet(printer);
            QVERIFY(sheet.isOpen());
            RecordingSurface recorder(sheet);
            engine.Device.SetSurface(TargetPrinter, &recorder);
            // A global pointer to a local surface: it is set for the duration of the drawing and
            // cleared before the surface is destroyed.
            CurrentPrinterSurface = &sheet;
            QVERIFY(DrawEnginePages(engine, TargetPrinter, 1, pages));
            CurrentPrinterSurface = nullptr;
            engine.Device.SetSurface(TargetPrinter, nullptr);
            onPaper = TextsByPage(recorder);
            QVERIFY(sheet.finish());
        }
        const QString pdf = folder.path(QStringLiteral("libretto.pdf"));
        QVERIFY(WritePagesToPdf(engine, pdf, 1, pages));

        const std::map<int, QStringList> bitmap = TextsByPage(onBitmap);
        QCOMPARE(int(bitmap.size()), pages);
        // Compares page by page the full lists of texts in drawing order, so a line that moved to
        // another page or changed place fails, not just a missing one.
        QCOMPARE(onPaper, bitmap);
        for (const QString& file : {printed, pdf}) {
            const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        }
        // Captures the page and the comment of a row, to know from the dump which rows each page
        // must show.
        const QRegularExpression comment(R"(^p(\d+) .*\|>(Riga \d+)\|)");
        for (int page = 1; page <= pages; ++page) {
            const QString text = RunTool(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QStringList expected;
            for (const QString& line : dump) {
                const QRegularExpressionMatch m = comment.match(line);
                if (m.hasMatch() && m.captured(1).toInt() == page) expected << m.captured(2);
            }
            // A page with no expected row would make the loop below pass without checking
            // anything.
            QVERIFY(!expected.isEmpty());
            for (const QString& riga : expected) {
                QVERIFY2(bitmap.at(page).contains(riga), qPrintable(riga));
                // The word boundary keeps "Riga 1" from being found inside "Riga 12".
                QVERIFY2(text.contains(QRegularExpression(QRegularExpression::escape(riga) + QStringLiteral("\\b"))),
                         qPrintable(QStringLiteral("page %1: %2").arg(page).arg(riga)));
            }
            QVERIFY(text.contains(page < pages ? QStringLiteral("a Riportare") : QStringLiteral("Totale")));
            if (page > 1) QVERIFY(text.contains(QStringLiteral("Riporto")));
        }
    }

    // A definitive print stamps each printed row with the SAL's book and the page of its first
    // line (a row whose first line opens a page gets that page), marks SAL n printed, and
    // changes the works data file in SAL n's block only.
    void definitiveRecord() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = WriteDatedBook(folder.path(Job), LongBookRows(120), DateFixtureSals,
                                            Options({2}, [](PrintLayoutRecord& l) { l.FirstPageNumber = 5; }));
        // The SAL's book number is saved before the file is read into "before"; otherwise this
        // change would show up as one made by the print.
        SalTable[2].NumLibr = 3;
        SaveWorksData();
        const QString worksPath = WorksDataPath(book);
        QStringList before;
        QVERIFY(ReadLineFile(worksPath, before));
        CurrentSalNumber = 2;
        DefinitivePrint = true;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        QVERIFY(PrintPageCount >= 2);
        QVERIFY(RecordDefinitivePrint(engine));
        QVERIFY(dialogs.shown.isEmpty());

        QStringList after;
        QVERIFY(ReadLineFile(worksPath, after));
        // Equal lengths are needed before the two lists are compared index by index.
        QCOMPARE(after.size(), before.size());
        const int blockStart = 1 + SalBlockLineCount;  // the version line, then SAL 1's block
        for (int i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                QVERIFY2(i >= blockStart && i < blockStart + SalBlockLineCount, qPrintable(QString::number(i)));
        // The loop above would also accept a file with no change at all; this requires that
        // something was recorded.
        QVERIFY(after != before);

        // Memory is emptied and read again from disk, so the checks below see what was saved and
        // not what composition left in memory.
        FreeBookRows();
        ResetWorksData();
        QVERIFY(LoadWorksDataAndRows(true));
        QVERIFY(SalTable[2].StampatoLmis);
        QVERIFY(!SalTable[1].StampatoLmis);
        const QRegularExpression comment(R"(^p(\d+) .*\|>(Riga \d+)\|)");
        std::map<QString, int> pageOf;
        for (const QString& line : dump) {
            const QRegularExpressionMatch m = comment.match(line);
            if (m.hasMatch()) pageOf[m.captured(2)] = m.captured(1).toInt();
        }
        int stamped = 0;
        for (const RowNode& row : BookRows) {
            const QString text = GetRowComment(row);
            // A row whose comment is not in the dump was not printed and is not judged here; the
            // count at the end makes sure that none of the 120 was passed over this way.
            if (!pageOf.count(text)) continue;
            ++stamped;
            QCOMPARE(row.BookNumber, 3);
            // Page 1 of the print is page 5 of the book, so a row on the second page is stamped 5
            // + 2 - 1 = 6.
            QCOMPARE(row.BookPage, 5 + pageOf[text] - 1);
        }
        QCOMPARE(stamped, 120);
    }

    // A row whose first line opens a page: the page it opened, not the one before.
    void rowOpeningAPage() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // One article: its heading, then rows of one line each, so that some row opens page 2.
        RowList rows;
        // One article at one price and date gives one group, so no heading or "Sommano" falls
        // between the rows.
        for (int k = 1; k <= 80; ++k)
            rows.push_back(DatedRow(101, "A.01", {QStringLiteral("1")}, 12.5, 1, 2, 2024, QStringLiteral("Riga %1").arg(k)));
        WriteDatedBook(folder.path(Job), rows, DateFixtureSals, Options({2}));
        CurrentSalNumber = 2;
        DefinitivePrint = true;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        const QStringList opening = Matching(dump, R"(^p2 l2 t0 \|\|\|\|>Riga \d+\|)");
        QCOMPARE(opening.size(), 1);
        const QString riga = QRegularExpression(R"(Riga \d+)").match(opening.first()).captured(0);
        // RecordDefinitivePrint is not called here: with DefinitivePrint set, composition itself
        // stamps the rows in memory, and the record only saves them. Page 2 also shows that
        // numbering starts at 1 when no first page is set.
        for (const RowNode& row : BookRows)
            if (GetRowComment(row) == riga) QCOMPARE(row.BookPage, 2);
    }

    // A save that fails before either file takes its name leaves both files' bytes, SalTable
    // as it was, and says which file.
    void failedRecordKeepsBothFiles_data() {
        // The start of the failing file's extension. The hook compares by prefix, so a temporary
        // name built by adding to the real one is refused as well.
        QTest::addColumn<QString>("failing");
        QTest::newRow("works data") << "L6t";
        QTest::newRow("rows") << "L6d";
    }
    void failedRecordKeepsBothFiles() {
        QFETCH(QString, failing);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = WriteDatedBook(folder.path(Job), FixtureBookRows(), DateFixtureSals, Options({2}));
        const QString works = WorksDataPath(book);
        const QString rowsPath = book + QStringLiteral(".L6d");
        // Both files are read before composition, so the comparison covers the whole run, from
        // composing to the failed record.
        const QByteArray worksBytes = Bytes(works);
        const QByteArray rowBytes = Bytes(rowsPath);
        CurrentSalNumber = 2;
        DefinitivePrint = true;
        AccountingPrintEngine engine;
        QVERIFY(!Compose(engine).isEmpty());
        // Refuses every operation on the failing file once its new content is written.
        SafeSaveFaultHook = [&](const QString& path) { return !path.startsWith(book + QLatin1Char('.') + failing); };
        QVERIFY(!RecordDefinitivePrint(engine));
        SafeSaveFaultHook = nullptr;
        QCOMPARE(Bytes(works), worksBytes);
        QCOMPARE(Bytes(rowsPath), rowBytes);
        // The printed mark must not remain in memory either, or a later successful save would
        // write it for a print that was never recorded.
        QVERIFY(!SalTable[2].StampatoLmis);
        const QStringList messages = dialogs.messages();
        QVERIFY2(!messages.filter(QString::fromLatin1(DefinitiveNotRecorded) + QStringLiteral(": ") + book).isEmpty(),
                 qPrintable(messages.join('\n')));
    }

    // From the direct modes: a preview closed records the definitive print; a print whose
    // printer dialog is cancelled records nothing. A book without a row file prints nothing
    // and creates no file.
    void directModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("preview closed") << int(PrintSettingsPreview) << true;
        QTest::newRow("print cancelled") << int(PrintSettingsPrint) << false;
    }
    void directModes() {
        QFETCH(int, mode);
        QFETCH(bool, recorded);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = WriteDatedBook(folder.path(Job), FixtureBookRows(), DateFixtureSals, Options({2}));
        const QByteArray worksBytes = Bytes(WorksDataPath(book));
        // cleanup() removes the runner after each test, so a test that goes through the print
        // settings has to install it itself.
        SetAccountingPrintRunner(RunAccountingPrint);
        CurrentSalNumber = 2;
        DefinitivePrint = true;
        QString caption;
        QStringList hints;
        // The call below blocks while the preview is open, so the closing is queued beforehand and
        // runs inside the preview's own event loop. In print mode no preview is active, the cast
        // gives null and nothing is done.
        QTimer::singleShot(0, [&] {
            if (auto* form = qobject_cast<TForm29*>(QApplication::activeModalWidget())) {
                caption = form->windowTitle();
                // Caption and tips are only collected here and compared after the call returns,
                // since a failing QCOMPARE would leave the lambda and not the test.
                for (QAction* tool : {form->ZoomInButton, form->ZoomOutButton, form->CopyButton, form->ExportButton})
                    hints << tool->toolTip();
                form->reject();
            }
        });
        ShowAccountingPrintSettings(mode);
        if (mode == PrintSettingsPreview)
            QCOMPARE(hints, (QStringList{QStringLiteral("Ingrandisci"), QStringLiteral("Riduci"),
                                         QStringLiteral("Copia in appunti"), QStringLiteral("Esporta Dati")}));
        if (mode == PrintSettingsPreview)
            QVERIFY2(caption.startsWith(QStringLiteral("Anteprima di Stampa - ")) && caption.endsWith(QStringLiteral("Lavori")),
                     qPrintable(caption));
        // The works data file has to differ from its first state exactly when the print counts as
        // recorded.
        QCOMPARE(Bytes(WorksDataPath(book)) != worksBytes, recorded);
        ResetWorksData();
        LoadWorksData();
        QCOMPARE(SalTable[2].StampatoLmis, recorded);
        // The print frees the rows it loaded, and LoadWorksData does not bring them back.
        QVERIFY(BookRows.empty());
    }

    // From the main window: "Stampa Elaborati" of the book, "Libretto delle misure", SAL 1,
    // "Stampa definitiva", "&Anteprima", "Crea Pdf di tutto", the preview closed: the PDF is
    // written and the chooser shows the book of SAL 1 printed.
    void definitiveBookFromMainWindow() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const MainCommand* command = FindMainCommand(Action::PrintBook);
        // Stops here if the command is missing or not available, before anything tries to run it.
        QVERIFY(command && command->built);
        TForm1 main(folder.path(), {});
        WriteDatedBook(folder.path(Job), FixtureBookRows(), DateFixtureSals, Options({2}));
        InstallAccountingChooserWindows(&main);
        SetAccountingPrintRunner(RunAccountingPrint);
        const QString pdf = folder.path(QStringLiteral("libretto.pdf"));
        // The answer to the file dialog that "Crea Pdf di tutto" opens; it must be queued before
        // the preview asks for it.
        dialogs.saveFiles.enqueue(pdf);
        bool ticked = false;
        // Starts as true so that the check after the run fails if the chooser never opened and the
        // value was never read.
        bool tickedBefore = true;
        WhenModal<TForm48>([&](TForm48* chooser) {
            chooser->Items->button(0)->click();
            chooser->SalEdit->setValue(1);
            chooser->DefinitiveBox->setChecked(true);
            tickedBefore = chooser->PrintedBoxes[0]->isChecked();
            // The handler for the preview is registered before the click, because the click
            // returns only once the preview has closed. Reading the box afterwards then shows the
            // state after the record.
            WhenModal<TForm29>([](TForm29* preview) { PdfOfAllPagesThenExit(preview); });
            chooser->PreviewButton->click();
            ticked = chooser->PrintedBoxes[0]->isChecked();
            chooser->CloseButton->click();
        });
        main.RunCommand(Action::PrintBook);
        QVERIFY(!tickedBefore);
        QVERIFY(ticked);
        QVERIFY2(dialogs.messages().contains(QStringLiteral("File ") + pdf + QStringLiteral(" creato")),
                 qPrintable(dialogs.messages().join('\n')));
        // This is the text of A.02, the article that belongs to SAL 1, so the right SAL was
        // printed.
        QVERIFY(PdfText(pdf).contains(QStringLiteral("Muratura in mattoni pieni")));
        ResetWorksData();
        LoadWorksData();
        QVERIFY(SalTable[1].StampatoLmis);
    }

    // A book cut inside its fourth row prints the three rows read only when the user says so;
    // a definitive print, which marks the book's rows as printed, never.
    void bookReadInPartAsksBeforePrinting_data() {
        QTest::addColumn<bool>("definitive");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("composed");
        QTest::newRow("No") << false << int(AnswerNo) << false;
        QTest::newRow("Si") << false << int(AnswerYes) << true;
        // -1 means that no answer is queued, because no question may be asked: the definitive
        // print refuses by itself.
        QTest::newRow("definitive print") << true << -1 << false;
    }
    void bookReadInPartAsksBeforePrinting() {
        QFETCH(bool, definitive);
        QFETCH(int, answer);
        QFETCH(bool, composed);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = WriteDatedBook(folder.path(Job));
        const QString rows = book + QStringLiteral(".L6d");
        {
            QFile cut(rows);
            // Keeps four whole records and 300 bytes of the next. The question below speaks of 3
            // rows, so the first record is not a row, and the cut falls inside the fourth row.
            QVERIFY(cut.resize(4 * RowFileRecordSize + 300));
        }
        CurrentSalNumber = 2;
        DefinitivePrint = definitive;
        if (answer >= 0) dialogs.answers.enqueue(answer);
        AccountingPrintEngine engine;
        // The result follows the answer: refused with "No", composed from the three rows with
        // "Si", and refused without a question in the definitive case.
        QCOMPARE(ComposeAccountingDocument(engine), composed);
        DefinitivePrint = false;
        const QString loadError = ErrorText(QStringLiteral("Impossibile leggere il file ") + rows +
                                            QStringLiteral("\nIl documento non verrà salvato su questo file"));
        // The whole list of messages is compared, order included: first the load error, then
        // either the refusal or the question, and nothing after it.
        if (definitive)
            QCOMPARE(dialogs.messages(), (QStringList{loadError, ErrorText(QStringLiteral("Il file ") + rows +
                                                                           QStringLiteral(" non è stato letto per "
                                                                                          "intero: stampa annullata"))}));
        else
            QCOMPARE(dialogs.messages(),
                     (QStringList{loadError, QStringLiteral("Il libretto delle misure è stato letto solo in parte (3 "
                                                            "righe su un file danneggiato): continuare?")}));
    }

    // The book's preview proposes the book's names for the PDF and the page images, and
    // exports the composed table with the book's heads.
    void previewNamesAndExport() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteDatedBook(folder.path(Job), FixtureBookRows(), DateFixtureSals, Options({2}));
        CurrentSalNumber = 2;
        AccountingPrintEngine engine;
        QVERIFY(ComposeAccountingDocument(engine));
        // The window is never shown; its actions are triggered directly.
        TForm29 form(engine);
        form.PdfAllButton->trigger();  // cancelled
        QCOMPARE(dialogs.fileRequests.last().fileName, QStringLiteral("Lavori_Lmis"));
        form.SaveColourItem->trigger();  // cancelled
        QCOMPARE(dialogs.fileRequests.last().fileName, QStringLiteral("Lavori_Lmis_1.bmp"));
        bool shown = false;
        // Queued before the trigger, which blocks while the export window is open. The check that
        // the active window is the export one is stored and verified after it closes.
        QTimer::singleShot(0, [&] {
            shown = QApplication::activeModalWidget() == FormExpoSt;
            if (FormExpoSt) FormExpoSt->reject();
        });
        form.ExportButton->trigger();
        QVERIFY(shown);
        // One table row for each composed line, plus row 0 for the heads.
        QCOMPARE(ExportTable.rowCount(), int(engine.BillLines.size()) + 1);
        const QStringList heads = {QStringLiteral("N."), QStringLiteral("Art."), QStringLiteral("data"),
                                   QStringLiteral("L A V O R I   O   P R O V V I S T E"), QStringLiteral("Num"),
                                   QStringLiteral("Lung"), QStringLiteral("Larg"), QStringLiteral("H/peso"),
                                   QStringLiteral("Quant"), QStringLiteral("Fg")};
        for (int column = 0; column < heads.size(); ++column) QCOMPARE(ExportTable.cell(0, column), heads[column]);
        // Row 1 is the first composed line, the heading of A.01 with its date, so lines follow the
        // heads with no gap.
        QCOMPARE(ExportTable.cell(1, 1), QStringLiteral("A.01"));
        QCOMPARE(ExportTable.cell(1, 2), QStringLiteral("05/03/2024"));
        FreeBookRows();
    }

    // The row file is deleted under an otherwise complete book. Composition must fail, name the
    // file in a message and not leave a new empty one in its place, which would pass for a book
    // without rows.
    void missingRowFileStopsThePrint() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = WriteDatedBook(folder.path(Job));
        QVERIFY(QFile::remove(book + QStringLiteral(".L6d")));
        DefinitivePrint = true;
        AccountingPrintEngine engine;
        QVERIFY(!ComposeAccountingDocument(engine));
        QVERIFY(!QFileInfo::exists(book + QStringLiteral(".L6d")));
        QVERIFY(!dialogs.messages().filter(book + QStringLiteral(".L6d")).isEmpty());
    }
};

// The moc file is included at the end because the class with Q_OBJECT is declared in this source
// file and not in a header, so its generated code has to see the declaration above.
QUIB_TEST_MAIN(TestBookPrint)
#include "tst_book_print.moc"
