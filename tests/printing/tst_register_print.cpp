// The accounting register printed for a SAL: the opening (advance, previous total, the last
// certificate issued), the groups' quantity, price and amount, the carry lines with the amount
// paid, and the definitive print's "R.C." stamps.
//
// Figures worked by hand. The job: advance 8 661,33; SALs on 31/03, 30/06 and 30/09/2024;
// certificate 1 of 28 520,00 on 05/04/2024, certificate 2 of 32 190,00 on 05/07/2024.
// Rows: A.02 85,00 x 500 = 42 500,00 (SAL 1), A.01 12,50 x 2 776,40 = 34 705,00 (SAL 2),
// A.01 12,50 x 1 708,20 = 21 352,50 (SAL 3). Up to SAL 2: 77 205,00; to SAL 3: 98 557,50.
// Paid before SAL 3: 8 661,33 + 28 520,00 = 37 181,33; with certificate 2: 69 371,33.
#include "accounting/book_print_fixture.h"
#include "estimating/book_rows.h"
#include "accounting/works_data_file.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "estimating/row_file.h"
#include "pricelists/work_body_amounts.h"
#include "prints/accounting_print.h"
#include "prints/bill_preview.h"
#include "prints/estimate_print.h"
#include "printing/page_surface.h"
#include "printing/print_layout.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <climits>

using namespace quib;
using namespace quib::test;

namespace {

const QString Job = QStringLiteral("job");

RowList ThreeSalRows() {
    return {DatedRow(102, "A.02", {QStringLiteral("500")}, 85, 10, 2, 2024, QStringLiteral("Muri")),
            DatedRow(101, "A.01", {QStringLiteral("2776,4")}, 12.5, 10, 5, 2024, QStringLiteral("Scavo")),
            DatedRow(101, "A.01", {QStringLiteral("1708,2")}, 12.5, 10, 8, 2024, QStringLiteral("Scavo 2"))};
}

void ThreeSalJob(bool advance) {
    DateSal(1, 31, 3, 2024);
    DateSal(2, 30, 6, 2024);
    DateSal(3, 30, 9, 2024);
    ContractAdvance = advance ? 8661.33 : 0;
    SalTable[1].TOTCPG = 28520;
    SalTable[1].EGG = 5, SalTable[1].EMM = 4, SalTable[1].EAA = 2024;
    SalTable[2].TOTCPG = 32190;
    SalTable[2].EGG = 5, SalTable[2].EMM = 7, SalTable[2].EAA = 2024;
}

// The register of the three-SAL job with the options listed ticked.
QString WriteRegister(const QString& folder, QList<int> options, bool advance = true,
                      const RowList& rows = ThreeSalRows()) {
    const QString book = WriteDatedBook(folder, rows, [advance] { ThreeSalJob(advance); });
    PrintDocumentKind = 33;
    LoadPrintLayout(LayoutTarget::D);
    PrintLayout.OptionFlags.fill(false);
    for (int i : options) PrintLayout.OptionFlags[std::size_t(i)] = true;
    PrintLayout.ColumnPrintFlags.fill(true);
    SavePrintLayout(LayoutTarget::L);
    return book;
}

QStringList Compose(AccountingPrintEngine& engine) {
    if (!ComposeAccountingDocument(engine)) return {};
    return DumpComposition(engine);
}

// The body lines of the dump (page, line and kind dropped) that match a pattern.
QStringList Matching(const QStringList& dump, const QString& pattern) {
    return dump.filter(QRegularExpression(pattern));
}

}  // namespace

class TestRegisterPrint : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // Key lines of the register, as composed (dump: columns 1 to 3, the description with its
    // alignment sign, columns 4 to 9). Options: 2 "Commenti", 7 "Riporto", 8 "Totale Precedente".
    void composition_data() {
        QTest::addColumn<int>("sal");
        QTest::addColumn<bool>("advance");
        QTest::addColumn<QList<int>>("options");
        QTest::addColumn<QStringList>("inOrder");
        QTest::addColumn<QStringList>("absent");
        const QList<int> all = {2, 7, 8};
        QTest::newRow("SAL 1 opens with the advance")
            << 1 << true << all
            << QStringList{R"(^p1 l2 t0 \|\|\|\|>Anticipazione contrattuale\|\|\|\|\|\|8 661,33\|$)",
                           R"(^p1 l3 t0 \|\|\|\|<\|)",
                           R"(\|1\|A\.02\|)",
                           R"(>Muri\|\|\|500,00\|\|\|\| v$)",
                           R"(>Sommano m²\|\|\|500,00\|85,00\|42 500,00\|\|)",
                           R"(t4 \|\|\|\|>.*Totale euro +\|\|\|\|\|42 500,00\|8 661,33\|$)"}
            << QStringList{R"(A\.01)", R"(Emesso)", R"(Totale Precedente)"};
        QTest::newRow("SAL 1 without advance: no opening, no blank line")
            << 1 << false << all
            << QStringList{R"(^p1 l2 t0 \|1\|A\.02\|)", R"(t4 \|\|\|\|>.*Totale euro +\|\|\|\|\|42 500,00\|\|$)"}
            << QStringList{R"(Anticipazione)", R"(Emesso)"};
        QTest::newRow("SAL 3 carries the previous works and certificates")
            << 3 << true << all
            << QStringList{R"(^p1 l2 t0 \|\|\|\|>Totale Precedente\|\|\|\|\|77 205,00\|37 181,33\|$)",
                           R"(^p1 l3 t0 \|\|\|\|>Emesso certificato di pagamento N\. 2 il\|\|\|\|\|\|\|$)",
                           R"(^p1 l4 t0 \|\|\|\|>05/07/2024 per euro +\|\|\|\|\|\|32 190,00\|$)",
                           R"(^p1 l5 t0 \|\|\|\|<\|)",
                           R"(\|\d\|A\.01\|)",
                           R"(>Sommano m³\|\|\|1 708,20\|12,50\|21 352,50\|\|)",
                           R"(t4 \|\|\|\|>.*Totale euro +\|\|\|\|\|98 557,50\|69 371,33\|$)"}
            << QStringList{R"(Anticipazione)", R"(A\.02)", R"(2 776,40)"};
        // The totals are the sums of the lines printed: this SAL's works, the last certificate.
        QTest::newRow("SAL 3 without \"Totale Precedente\": the certificate line only")
            << 3 << true << QList<int>{2, 7}
            << QStringList{R"(^p1 l2 t0 \|\|\|\|>Emesso certificato di pagamento N\. 2 il\|)",
                           R"(^p1 l3 t0 \|\|\|\|>05/07/2024 per euro +\|\|\|\|\|\|32 190,00\|$)",
                           R"(t4 \|\|\|\|>.*Totale euro +\|\|\|\|\|21 352,50\|32 190,00\|$)"}
            << QStringList{R"(Totale Precedente)", R"(98 557,50)", R"(69 371,33)"};
        QTest::newRow("\"Riporto\" off: an empty end-of-page line, no total")
            << 3 << true << QList<int>{2, 8}
            << QStringList{R"(>Totale Precedente\|)", R"(t4 \|\|\|\|>\|\|\|\|\|\|\|$)"}
            << QStringList{R"(Totale euro)", R"(Riport)"};
    }
    void composition() {
        QFETCH(int, sal);
        QFETCH(bool, advance);
        QFETCH(QList<int>, options);
        QFETCH(QStringList, inOrder);
        QFETCH(QStringList, absent);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteRegister(folder.path(Job), options, advance);
        CurrentSalNumber = sal;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        QVERIFY(!dump.isEmpty());
        VerifyDumpLines(dump, inOrder, absent);
        if (QTest::currentTestFailed()) return;
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A definitive book print stamps the rows' book number and page; the register then shows
    // them, and a definitive register writes "R.C." into its printed rows and nothing else.
    void definitiveStamps() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString book = WriteRegister(folder.path(Job), {2, 7, 8});
        SalTable[2].NumLibr = 4;
        SaveWorksData();
        PrintDocumentKind = 30;
        LoadPrintLayout(LayoutTarget::D);
        PrintLayout.FirstPageNumber = 7;
        SavePrintLayout(LayoutTarget::L);
        CurrentSalNumber = 2;
        DefinitivePrint = true;
        {
            AccountingPrintEngine bookEngine;
            QVERIFY(!Compose(bookEngine).isEmpty());
            QVERIFY(RecordDefinitivePrint(bookEngine));
        }

        const QString rowsPath = ChangeExt(book, QString::fromLatin1(BookRowFileExt));
        const QByteArray before = ReadFileBytes(rowsPath);
        PrintDocumentKind = 33;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        QVERIFY2(!Matching(dump, R"(>Scavo\|4\|7\|2 776,40\|\|\|\| v$)").isEmpty(), qPrintable(dump.join(QLatin1Char('\n'))));
        QVERIFY(RecordDefinitivePrint(engine));
        QVERIFY(dialogs.shown.isEmpty());

        FreeBookRows();
        ResetWorksData();
        QVERIFY(LoadWorksDataAndRows(true));
        QVERIFY(SalTable[2].StampatoRcon);
        QVERIFY(!SalTable[1].StampatoRcon && !SalTable[3].StampatoRcon);
        // Only the row of SAL 2 (measured in May) was printed.
        for (const RowNode& row : BookRows)
            QCOMPARE(row.RegisterPage, row.MeasureDate.Month == 5 ? row.OrderNumber : 0);

        // In the row file only the "R.C." field of one record changed (records of 801 bytes, the
        // field 4 bytes at 573 of its record).
        const QByteArray after = ReadFileBytes(rowsPath);
        QCOMPARE(after.size(), before.size());
        QSet<int> records;
        for (int i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            QVERIFY2(i % 801 >= 573 && i % 801 < 577, qPrintable(QString::number(i)));
            records << i / 801;
        }
        QCOMPARE(records.size(), 1);
    }

    // The lump-sum and measured sections over a SAL 1 of one measured row (A.01 12,50 x 8 =
    // 100,00) and one lump-sum row of work body 2 (B.01 5 000,00), work-body amounts 20 000,00
    // (body 2) and 30 000,00 (body 1): share of body 2 = 40 %, of the group 5 000 / 50 000 = 10 %.
    // Options by kind: the book's lump-sum options are 9 to 11, the register's 10 to 12.
    void sections_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("amountsFile");
        QTest::addColumn<bool>("newPage");
        QTest::addColumn<QList<int>>("lumpOptions");  // 0 amounts, 1 percentages, 2 "sommano"
        QTest::addColumn<QStringList>("inOrder");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("register, amounts and percentages, subtotals")
            << 33 << true << false << QList<int>{0, 1, 2}
            << QStringList{R"(\^LAVORI A MISURA\|.* C=FF0000$)", R"(\|A\.01\|)",
                           R"(>Parziale Lavori a MISURA euro +\|\|\|\|\|100,00\|\|)",
                           R"(\^LAVORI A CORPO\|)",
                           R"(\^\(Totale importo euro +50 000,00 - 100(,0+)?%\)\|)",
                           R"(\|B\.01\|)",
                           R"(<\(Importo categoria euro +20 000,00 -\|)", R"(<Aliquota 40(,0+)?%\)\|)",
                           R"(>Sommano a corpo\|\|\|1,00\|5 000,00\|5 000,00\|\|)",
                           R"(<\(Parziale euro +5 000,00 - Incidenza 10(,0+)?%\)\|)",
                           R"(>\(Parziale Lavori a CORPO 10(,0+)?%\)\|\|\|\|\|5 000,00\|\|)",
                           R"(t4 .*Totale euro +\|\|\|\|\|5 100,00\|)"}
            << QStringList{};
        QTest::newRow("register, amounts only")
            << 33 << true << false << QList<int>{0}
            << QStringList{R"(\^\(Totale importo euro +50 000,00\)\|)", R"(<\(Importo categoria euro +20 000,00\)\|)",
                           R"(>\(\)\|\|\|\|\|5 000,00\|\|)"}
            << QStringList{R"(Aliquota)", R"(Parziale euro)", R"(%)"};
        QTest::newRow("register, percentages only, no work-body amounts: 0 %")
            << 33 << false << false << QList<int>{1}
            << QStringList{R"(<\(Aliquota 0(,0+)?%\)\|)", R"(>\(Parziale Lavori a CORPO 0(,0+)?%\)\|)"}
            << QStringList{R"(Totale importo)", R"(Importo categoria)"};
        QTest::newRow("book: sections without subtotals, lump-sum works on a new page")
            << 30 << true << true << QList<int>{0, 1, 2}
            << QStringList{R"(^p1 .*\^LAVORI A MISURA\|)", R"(^p2 l\d+ t0 .*\^LAVORI A CORPO\|)",
                           // The amounts' column as wide as its figures: the note wraps.
                           R"(^p2 l\d+ t0 .*<\(Importo categoria euro +20 000,00 - Aliquota)", R"(40(,0+)?%\)\|)",
                           R"(<\(Parziale euro +5 000,00 - Incidenza 10(,0+)?%\)\|)"}
            << QStringList{R"(Parziale Lavori)"};
    }
    void sections() {
        QFETCH(int, kind);
        QFETCH(bool, amountsFile);
        QFETCH(bool, newPage);
        QFETCH(QList<int>, lumpOptions);
        QFETCH(QStringList, inOrder);
        QFETCH(QStringList, absent);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RowNode measured = DatedRow(101, "A.01", {QStringLiteral("8")}, 12.5, 10, 2, 2024, QStringLiteral("Scavo"));
        RowNode lump = DatedRow(103, "B.01", {QStringLiteral("1")}, 5000, 10, 2, 2024, QStringLiteral("Impianto"));
        lump.LumpSum = 1;
        lump.CategoryCode = 2 * 1000000 + 1000 + 1;
        // The lump-sum row first: the sections put the measured works before it.
        const QString book = WriteDatedBook(folder.path(Job), {lump, measured}, [] { ThreeSalJob(false); });
        if (amountsFile) {
            ClearWorkBodyAmounts();
            WorkBodyAmounts[0] = {20000, 2};
            WorkBodyAmounts[1] = {30000, 1};
            QVERIFY(SaveWorkBodyAmounts(book));
            ClearWorkBodyAmounts();
        }
        PrintDocumentKind = kind;
        LoadPrintLayout(LayoutTarget::D);
        PrintLayout.OptionFlags.fill(false);
        PrintLayout.OptionFlags[2] = true;
        PrintLayout.OptionFlags[7] = kind == 33;  // the register's "Riporto"
        for (int i : lumpOptions) PrintLayout.OptionFlags[std::size_t((kind == 30 ? 9 : 10) + i)] = true;
        PrintLayout.ColumnPrintFlags.fill(true);
        PrintLayout.HighlightLumpSum = true;
        PrintLayout.LumpSumOnNewPage = newPage;
        SavePrintLayout(LayoutTarget::L);
        CurrentSalNumber = 1;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        VerifyDumpLines(dump, inOrder, absent);
        if (QTest::currentTestFailed()) return;
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The register of SAL 2 over pages, with and without "Totale Precedente": SAL 1's works
    // (A.02 500 x 85,00 = 42 500,00), then six A.01 10 x 12,50 = 125,00 and six A.02 2 x 85,00
    // = 170,00 in SAL 2's period, 1 770,00. Every page's "a Riportare" is the sum of the figures
    // printed so far, read from the PDF apart from the program: with the line, 42 500,00 +
    // 1 770,00 = 44 270,00 paid 8 661,33 + 28 520,00 = 37 181,33; without it 1 770,00 and the
    // certificate alone, 28 520,00. With the sections and a lump-sum B.01 1 x 5 000,00 in SAL 2,
    // the measured subtotal is this SAL's 1 770,00 and the total 6 770,00.
    void carriedOverPages_data() {
        QTest::addColumn<bool>("previousLine");
        QTest::addColumn<bool>("sections");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("paid");
        QTest::newRow("\"Totale Precedente\"") << true << false << QStringLiteral("44 270,00") << QStringLiteral("37 181,33");
        QTest::newRow("without \"Totale Precedente\"") << false << false << QStringLiteral("1 770,00") << QStringLiteral("28 520,00");
        QTest::newRow("without it, with the sections") << false << true << QStringLiteral("6 770,00") << QStringLiteral("28 520,00");
    }
    void carriedOverPages() {
        QFETCH(bool, previousLine);
        QFETCH(bool, sections);
        QFETCH(QString, total);
        QFETCH(QString, paid);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RowList rows{DatedRow(102, "A.02", {QStringLiteral("500")}, 85, 10, 2, 2024, QStringLiteral("Muri"))};
        for (int k = 0; k < 6; ++k) {
            rows.push_back(DatedRow(101, "A.01", {QStringLiteral("10")}, 12.5, 10, 5, 2024, QStringLiteral("Scavo %1").arg(k)));
            rows.push_back(DatedRow(102, "A.02", {QStringLiteral("2")}, 85, 10, 5, 2024, QStringLiteral("Muro %1").arg(k)));
        }
        RowNode lump = DatedRow(103, "B.01", {QStringLiteral("1")}, 5000, 10, 5, 2024, QStringLiteral("Impianto"));
        lump.LumpSum = 1;
        if (sections) rows.push_back(lump);
        QList<int> options{2, 7};  // "Commenti", "Riporto"
        if (previousLine) options << 8;
        if (sections) options << 11;  // the lump-sum subtotal named, with its share
        WriteRegister(folder.path(Job), options, true, rows);
        PrintLayout.BottomMarginPercent = 55;
        PrintLayout.HighlightLumpSum = sections;
        QVERIFY(SavePrintLayout(LayoutTarget::L));
        CurrentSalNumber = 2;
        AccountingPrintEngine engine;
        const QStringList dump = Compose(engine);
        QVERIFY(!dump.isEmpty());
        QVERIFY2(PrintPageCount >= 3, qPrintable(dump.join(QLatin1Char('\n'))));
        VerifyDumpLines(dump,
                        {QStringLiteral(R"(t4 \|\|\|\|>.*Totale euro +\|\|\|\|\|%1\|%2\|$)")
                             .arg(QRegularExpression::escape(total), QRegularExpression::escape(paid))},
                        previousLine ? QStringList{} : QStringList{R"(42 500,00)", R"(Totale Precedente)"});
        if (sections)
            VerifyDumpLines(dump, {R"(>Parziale Lavori a MISURA euro +\|\|\|\|\|1 770,00\|\|)"}, {});
        if (QTest::currentTestFailed()) return;

        if (!HavePoppler() || !HaveTools({"python3"})) QSKIP("poppler-utils or python3 are not installed");
        QTemporaryDir temp;
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        const QString out = keep.isEmpty() ? temp.path() : QString::fromLocal8Bit(keep);
        QDir().mkpath(out);
        const QString pdf = out + QStringLiteral("/registro_%1%2.pdf").arg(int(previousLine)).arg(int(sections));
        QVERIFY(WritePagesToPdf(engine, pdf, 1, PrintPageCount));
        const QString report = RunTool(QStringLiteral("python3"),
                                       {QStringLiteral(QUIB_TEST_DATA) + QStringLiteral("/carried_totals.py"), pdf});
        QVERIFY2(!report.contains(QStringLiteral("WRONG")) &&
                     report.count(QStringLiteral(": ok")) == PrintPageCount,
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("carried %1: ok").arg(total)), qPrintable(report));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The register of SAL 3 written to PDF: the two-row heads ("Libretto" over "n." and "pag",
    // "Importo" over "liquidato" and "pagato") and the opening on the page.
    void pdfPage() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteRegister(folder.path(Job), {2, 7, 8});
        CurrentSalNumber = 3;
        AccountingPrintEngine engine;
        QVERIFY(ComposeAccountingDocument(engine));
        QTemporaryDir temp;
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        const QString out = keep.isEmpty() ? temp.path() : QString::fromLocal8Bit(keep);
        QDir().mkpath(out);
        const QString pdf = out + QStringLiteral("/registro.pdf");
        QVERIFY(WritePagesToPdf(engine, pdf, 1, PrintPageCount));
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const char* expected : {"Libretto", "Importo", "LAVORI O PROVVISTE", "liquidato", "pagato", "unitario",
                                     "Totale Precedente", "77 205,00", "37 181,33", "98 557,50", "69 371,33"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + QStringLiteral("\n") + text));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A head over two or three columns is not struck through: the rules between its columns
    // start below it, those at its edges run from the top of the head band.
    void spannedHeads_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<QList<int>>("innerRules");
        QTest::newRow("register") << 33 << QStringList{"Libretto", "Importo"} << QList<int>{1, 1};
        QTest::newRow("book") << 30 << QStringList{"FATTORI"} << QList<int>{2};
    }
    void spannedHeads() {
        QFETCH(int, kind);
        QFETCH(QStringList, heads);
        QFETCH(QList<int>, innerRules);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteRegister(folder.path(Job), {2, 7, 8});
        PrintDocumentKind = kind;
        if (kind != 33) {
            LoadPrintLayout(LayoutTarget::D);
            PrintLayout.ColumnPrintFlags.fill(true);
            QVERIFY(SavePrintLayout(LayoutTarget::L));
        }
        CurrentSalNumber = 3;
        AccountingPrintEngine engine;
        QVERIFY(ComposeAccountingDocument(engine));
        RecordingSurface page(engine.Device.PageBitmap());
        engine.Device.SetSurface(TargetPageBitmap, &page);
        page.beginPage();
        engine.DrawPage(1);
        engine.Device.SetSurface(TargetPageBitmap, nullptr);

        QList<RecordingSurface::Item> verticals;
        for (const auto& item : page.items())
            if (item.kind == RecordingSurface::ItemKind::Line && item.x1 == item.x2) verticals << item;
        for (qsizetype h = 0; h < heads.size(); ++h) {
            QRect cell;
            for (const auto& text : page.texts())
                if (text.text == heads[h]) cell = text.rect;
            QVERIFY2(cell.isValid(), qPrintable(heads[h]));
            const int left = cell.left(), right = cell.left() + cell.width();
            int inside = 0;
            int leftEdge = -1, rightEdge = -1;  // the tops of the nearest rules either side
            int leftX = INT_MIN, rightX = INT_MAX;
            for (const auto& rule : verticals) {
                const int x = rule.x1, top = std::min(rule.y1, rule.y2);
                if (x > left && x < right) {
                    ++inside;
                    QVERIFY2(top >= cell.top() + cell.height(),
                             qPrintable(heads[h] + QStringLiteral(": a rule at x %1 from y %2, the head %3 to %4")
                                                       .arg(x).arg(top).arg(cell.top()).arg(cell.bottom())));
                } else if (x <= left && x > leftX) {
                    leftX = x;
                    leftEdge = top;
                } else if (x >= right && x < rightX) {
                    rightX = x;
                    rightEdge = top;
                }
            }
            QCOMPARE(inside, innerRules[h]);
            QVERIFY(leftEdge >= 0 && leftEdge <= cell.top());
            QVERIFY(rightEdge >= 0 && rightEdge <= cell.top());
        }
        FreeBookRows();
    }

    // The export table's heads of the register.
    void exportHeads() {
        AccountingPrintEngine engine;
        engine.Kind = 33;
        const auto heads = engine.ExportHeads();
        QCOMPARE(QStringList(heads.begin(), heads.end()),
                 (QStringList{"LAVORI O PROVVISTE", "N.", "Art.", "data", "n.", "pag", "Quant", "Prezzo", "liquidato",
                              "pagato"}));
    }
};

QUIB_TEST_MAIN(TestRegisterPrint)
#include "tst_register_print.moc"
