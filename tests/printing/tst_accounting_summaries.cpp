// The register summary (kind 34) and the summaries of the book by work body, category and
// sub-category (kinds 36 to 38), as composed and as PDF pages.
//
// Figures worked by hand. SALs on 31/03, 30/06 and 30/09/2024. Rows in book order:
//   1 A.01 12,50 x 10 = 125,00 on 10/02 (SAL 1), "Scavo 1", R.C. 7
//   2 A.02 85,00 x 4 = 340,00 on 10/05 (SAL 2), "Muri", R.C. 8
//   3 A.01 12,50 x 6 = 75,00 on 10/08 (SAL 3), "Scavo 3", R.C. 9
// Summary of SAL 3: A.01 16,00 -> 200,00 and A.02 4,00 -> 340,00, total 540,00.
#include "accounting/book_print_fixture.h"
#include "estimating/book_rows.h"
#include "accounting/works_data_file.h"
#include "pricelists/categories.h"
#include "prints/accounting_print.h"
#include "prints/bill_preview.h"
#include "prints/estimate_print.h"
#include "printing/print_layout.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

const QString SummaryJob = QStringLiteral("job");

RowNode SummaryRow(std::int32_t code, const char* alpha, const char* quantity, double price, int day, int month,
                   const char* comment, int register_) {
    RowNode row = DatedRow(code, alpha, {QString::fromLatin1(quantity)}, price, day, month, 2024,
                           QString::fromLatin1(comment));
    row.RegisterPage = register_;
    return row;
}

RowList SummaryRows() {
    return {SummaryRow(101, "A.01", "10", 12.5, 10, 2, "Scavo 1", 7), SummaryRow(102, "A.02", "4", 85, 10, 5, "Muri", 8),
            SummaryRow(101, "A.01", "6", 12.5, 10, 8, "Scavo 3", 9)};
}

void SummarySals() {
    DateSal(1, 31, 3, 2024);
    DateSal(2, 30, 6, 2024);
    DateSal(3, 30, 9, 2024);
}

// The book written and the layout of the kind in hand, changed by edit.
void WriteSummaryJob(const QString& folder, int kind, const RowList& rows,
                     const std::function<void(PrintLayoutRecord&)>& edit) {
    WriteDatedBook(folder, rows, SummarySals);
    PrintDocumentKind = kind;
    LoadPrintLayout(LayoutTarget::D);
    if (edit) edit(PrintLayout);
    SavePrintLayout(LayoutTarget::L);
}

// The category summaries' book: A.01 125,00 of work body 1, category 2, sub-category 3 (SAL
// 1); A.02 340,00 of 2/2/5 (SAL 2); A.01 75,00 without category, measured after every SAL.
RowList CategoryRows() {
    RowList rows = SummaryRows();
    auto row = rows.begin();
    (row++)->CategoryCode = 1 * 1000000 + 2 * 1000 + 3;
    (row++)->CategoryCode = 2 * 1000000 + 2 * 1000 + 5;
    row->MeasureDate = FixtureDate(10, 11, 2024);
    return rows;
}

// The names of the book's own list.
void WriteCategoryNames() {
    ClearCategoryNames();
    CategoryNames[0][1] = QStringLiteral("Strade");
    CategoryNames[0][2] = QStringLiteral("Edifici");
    CategoryNames[1][2] = QStringLiteral("Opere edili");
    CategoryNames[2][3] = QStringLiteral("Scavi");
    CategoryNames[2][4] = QStringLiteral("Scavi in roccia");
    CategoryNames[2][5] = QStringLiteral("Murature");
    QVERIFY(SaveCategoryNames(true, 0));
    ClearCategoryNames();
}

void WriteCategoryJob(const QString& folder, int kind, const std::function<void(PrintLayoutRecord&)>& edit = {}) {
    WriteSummaryJob(folder, kind, CategoryRows(), [&](PrintLayoutRecord& l) {
        l.OptionFlags.fill(false);
        for (int i = 0; i < 4; ++i) l.OptionFlags[std::size_t(i)] = true;
        l.SortOrder = 0;
        if (edit) edit(l);
    });
    WriteCategoryNames();
}

// The pages of the composed document as PDF, in temp (or in $QUIB_KEEP_PAGES, to look at);
// empty when not written.
QString SummaryPdf(AccountingPrintEngine& engine, const QTemporaryDir& temp, const QString& name) {
    const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
    const QString out = keep.isEmpty() ? temp.path() : QString::fromLocal8Bit(keep);
    QDir().mkpath(out);
    const QString pdf = out + QLatin1Char('/') + name + QStringLiteral(".pdf");
    return WritePagesToPdf(engine, pdf, 1, PrintPageCount) ? pdf : QString();
}

QStringList ComposeSummary(AccountingPrintEngine& engine) {
    if (!ComposeAccountingDocument(engine)) return {};
    return DumpComposition(engine);
}

}  // namespace

class TestAccountingSummaries : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // Key lines of the register summary of SAL 3 (dump: columns 1 to 3, the description with
    // its alignment sign, columns 4 to 9). Options: 0 "solo Somme", 2 "Commenti", 6
    // "Riporto", 7 "S.A.L. precedenti", 8 "% Manodopera".
    void registerSummary_data() {
        QTest::addColumn<QList<int>>("options");
        QTest::addColumn<int>("itemTo");  // 0: every item
        QTest::addColumn<QStringList>("inOrder");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("an article of SAL 1 and 3 with \"S.A.L. precedenti\": both subtotals")
            << QList<int>{2, 6, 7} << 0
            << QStringList{R"(^p1 l2 t0 \|1\|A\.01\|\|<)", R"(>Scavo 1\|7\|10,00\|12,50\|125,00\|\|\|)",
                           R"(>Totale al S\.A\.L\. 1  m³\|\|10,00\|\|125,00\|\|\|)",
                           R"(>Scavo 3\|9\|6,00\|12,50\|75,00\|\|\|)",
                           R"(>Totale al S\.A\.L\. 3  m³\|\|16,00\|\|200,00\|\|\| a$)", R"(\|2\|A\.02\|\|<)",
                           R"(>Muri\|8\|4,00\|85,00\|340,00\|\|\|)", R"(>Totale al S\.A\.L\. 2  m²\|\|4,00\|\|340,00\|)",
                           R"(>Totale al S\.A\.L\. 3  m²\|\|4,00\|\|340,00\|\|\| a$)",
                           R"(t4 \|\|\|\|>Totale euro +\|\|\|\|540,00\|\|\|$)"}
            << QStringList{R"(Manodopera)"};
        QTest::newRow("without \"S.A.L. precedenti\": the subtotal of SAL 3 only, cumulative")
            << QList<int>{2, 6} << 0
            << QStringList{R"(>Scavo 1\|7\|10,00\|)", R"(>Scavo 3\|9\|6,00\|)",
                           R"(>Totale al S\.A\.L\. 3  m³\|\|16,00\|\|200,00\|)", R"(>Muri\|8\|4,00\|)",
                           R"(>Totale al S\.A\.L\. 3  m²\|\|4,00\|\|340,00\|)",
                           R"(t4 \|\|\|\|>Totale euro +\|\|\|\|540,00\|\|\|$)"}
            << QStringList{R"(S\.A\.L\. 1)", R"(S\.A\.L\. 2)"};
        QTest::newRow("items 1 to 2: the third row neither printed nor summed")
            << QList<int>{2, 6, 7} << 2
            << QStringList{R"(>Scavo 1\|7\|10,00\|)", R"(>Totale al S\.A\.L\. 3  m³\|\|10,00\|\|125,00\|)",
                           R"(t4 \|\|\|\|>Totale euro +\|\|\|\|465,00\|\|\|$)"}
            << QStringList{R"(Scavo 3)", R"(6,00)"};
        QTest::newRow("\"Riporto\" off: an empty end-of-page line")
            << QList<int>{2} << 0 << QStringList{R"(>Totale al S\.A\.L\. 3  m²\|)", R"(t4 \|\|\|\|>\|\|\|\|\|\|\|$)"}
            << QStringList{R"(Totale euro)"};
        // Labour 10 % of each row: 20,00 + 34,00 = 54,00, 10 % of 540,00. The subtotals of
        // SALs 1 and 2 show their labour line but do not add it again.
        QTest::newRow("\"% Manodopera\" with \"S.A.L. precedenti\": the labour of SAL 3 counted once")
            << QList<int>{2, 6, 7, 8} << 0
            << QStringList{R"(>Totale al S\.A\.L\. 1  m³\|)", R"(<Manodopera: incidenza 10(,0+)?% costo 12,50\|)",
                           R"(>Totale al S\.A\.L\. 3  m³\|)", R"(<Manodopera: incidenza 10(,0+)?% costo 20,00\|)",
                           R"(t4 .*>\(Manodopera: 10(,0+)?% euro +54,00\) +Totale euro +\|\|\|\|540,00\|)"}
            << QStringList{};
    }
    void registerSummary() {
        QFETCH(QList<int>, options);
        QFETCH(int, itemTo);
        QFETCH(QStringList, inOrder);
        QFETCH(QStringList, absent);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RowList rows = SummaryRows();
        for (RowNode& row : rows) row.LabourPercent = 10;
        WriteSummaryJob(folder.path(SummaryJob), 34, rows, [&](PrintLayoutRecord& l) {
            l.OptionFlags.fill(false);
            for (int i : options) l.OptionFlags[std::size_t(i)] = true;
            l.ColumnPrintFlags.fill(true);
            l.ItemRangeOn = itemTo > 0;
            l.ItemFrom = 1;
            l.ItemTo = itemTo;
        });
        CurrentSalNumber = 3;
        // A definitive print asked by an earlier print records nothing for the summary.
        DefinitivePrint = true;
        AccountingPrintEngine engine;
        const QStringList dump = ComposeSummary(engine);
        QVERIFY(!dump.isEmpty());
        VerifyDumpLines(dump, inOrder, absent);
        if (QTest::currentTestFailed()) return;
        QVERIFY(RecordDefinitivePrint(engine));
        LoadWorksData();
        for (int n = 1; n <= 3; ++n) QVERIFY(!SalTable[n].StampatoRcon && !SalTable[n].StampatoLmis);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The measured and lump-sum sections (option 9 "Importi a corpo" of the summary): the
    // measured works first with their subtotal 540,00 in column 7, then B.01 5 000,00 of SAL 2,
    // subtotal 5 540,00 - 540,00 = 5 000,00; the total 5 540,00.
    void registerSummarySections() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RowList rows = SummaryRows();
        RowNode lump = SummaryRow(103, "B.01", "1", 5000, 20, 5, "Impianto", 11);
        lump.LumpSum = 1;
        rows.push_front(lump);
        WriteSummaryJob(folder.path(SummaryJob), 34, rows, [](PrintLayoutRecord& l) {
            l.OptionFlags.fill(false);
            l.OptionFlags[2] = l.OptionFlags[6] = l.OptionFlags[9] = true;
            l.ColumnPrintFlags.fill(true);
            l.HighlightLumpSum = true;
        });
        CurrentSalNumber = 3;
        AccountingPrintEngine engine;
        const QStringList dump = ComposeSummary(engine);
        VerifyDumpLines(dump,
                        {R"(\^LAVORI A MISURA\|)", R"(\|1\|A\.01\|)", R"(\|2\|A\.02\|)",
                         R"(>Parziale Lavori a MISURA euro +\|\|\|\|540,00\|\|\|)", R"(\^LAVORI A CORPO\|)",
                         R"(\|3\|B\.01\|)", R"(>Impianto\|11\|1,00\|5 000,00\|5 000,00\|)",
                         R"(>Totale al S\.A\.L\. 3  a corpo\|\|1,00\|\|5 000,00\|)",
                         R"(>\(\)\|\|\|\|5 000,00\|\|\|)", R"(t4 \|\|\|\|>Totale euro +\|\|\|\|5 540,00\|\|\|$)"},
                        {R"(Totale al S\.A\.L\. 2)"});
        if (QTest::currentTestFailed()) return;
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The register summary of SAL 3 written to PDF: the heads over their columns, the subtotals
    // and the "Totale" in the amount column.
    void registerSummaryPdf() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteSummaryJob(folder.path(SummaryJob), 34, SummaryRows(), [](PrintLayoutRecord& l) {
            l.OptionFlags.fill(false);
            l.OptionFlags[2] = l.OptionFlags[6] = l.OptionFlags[7] = true;
            l.ColumnPrintFlags.fill(true);
        });
        CurrentSalNumber = 3;
        AccountingPrintEngine engine;
        QVERIFY(ComposeAccountingDocument(engine));
        QTemporaryDir temp;
        const QString pdf = SummaryPdf(engine, temp, QStringLiteral("sommario"));
        QVERIFY(!pdf.isEmpty());
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const char* expected : {R"(Sommario del Registro di Contabilita')", R"(Reg\.\s)", R"(Quantita')",
                                     R"(Totale al S\.A\.L\. 1 +m³ +10,00 +125,00)",
                                     R"(Scavo 3 +9 +6,00 +12,50 +75,00)",
                                     R"(Totale al S\.A\.L\. 3 +m³ +16,00 +200,00)", R"(Totale euro +540,00)"})
            QVERIFY2(text.contains(QRegularExpression(QString::fromUtf8(expected))),
                     qPrintable(QString::fromUtf8(expected) + "\n" + text));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // "solo Somme": the rows of one SAL and one book group make one line without text. SAL 3
    // has A.01 6 (R.C. 9), 2 (R.C. 9) and -1 (R.C. 10, of work body 1: a group of its own):
    // 8,00 -> 100,00 and -1,00 -> -12,50 in red; A.01 in all 10 + 6 + 2 - 1 = 17,00 -> 212,50;
    // the total 552,50.
    void registerSummaryOnlySums() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RowList rows = SummaryRows();
        rows.push_back(SummaryRow(101, "A.01", "2", 12.5, 10, 9, "Scavo 4", 9));
        rows.push_back(SummaryRow(101, "A.01", "-1", 12.5, 15, 9, "Scavo 5", 10));
        rows.back().CategoryCode = 1000000;
        WriteSummaryJob(folder.path(SummaryJob), 34, rows, [](PrintLayoutRecord& l) {
            l.OptionFlags.fill(false);
            l.OptionFlags[0] = l.OptionFlags[6] = true;
            l.ColumnPrintFlags.fill(true);
            l.ColourPrint = true;
        });
        CurrentSalNumber = 3;
        AccountingPrintEngine engine;
        const QStringList dump = ComposeSummary(engine);
        VerifyDumpLines(dump,
                           {R"(\|1\|A\.01\|\|<)", R"(^p1 l\d+ t0 \|\|\|\|>\|7\|10,00\|12,50\|125,00\|\|\|( v)?$)",
                            R"(^p1 l\d+ t0 \|\|\|\|>\|9\|8,00\|12,50\|100,00\|\|\|( v)?$)",
                            R"(^p1 l\d+ t0 \|\|\|\|>\|10\|-1,00\|12,50\|-12,50\|\|\|.* C=0000FF$)",
                            R"(>Totale al S\.A\.L\. 3  m³\|\|17,00\|\|212,50\|)",
                            R"(t4 \|\|\|\|>Totale euro +\|\|\|\|552,50\|\|\|$)"},
                           {R"(>Scavo \d)"});
        if (QTest::currentTestFailed()) return;
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The entries of each level (number, code, name, share, amount) and the total. The book
    // has 540,00; work body 0 (75,00) is left out of kind 36, category 0 kept for 37 and 38.
    void categorySummary_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("total");
        QTest::newRow("36 work bodies") << 36 << QStringList{"1|1||<Strade|||||26,88|125,00|", "2|2||<Edifici|||||73,12|340,00|"}
                                        << "465,00";
        QTest::newRow("37 categories") << 37 << QStringList{"1|2||<Opere edili|||||86,11|465,00|", "2|0||<|||||13,89|75,00|"}
                                       << "540,00";
        QTest::newRow("38 sub-categories")
            << 38 << QStringList{"1|3||<Scavi|||||23,15|125,00|", "2|5||<Murature|||||62,96|340,00|", "3|0||<|||||13,89|75,00|"}
            << "540,00";
    }
    void categorySummary() {
        QFETCH(int, kind);
        QFETCH(QStringList, entries);
        QFETCH(QString, total);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteCategoryJob(folder.path(SummaryJob), kind);
        AccountingPrintEngine engine;
        const QStringList dump = ComposeSummary(engine);
        const QStringList lines = dump.filter(QRegularExpression(R"(^p1 l\d+ t0 \|\d)"));
        QStringList bodies;
        double shares = 0;
        for (const QString& line : lines) {
            bodies << line.section(QLatin1Char('|'), 1);
            shares += line.section(QLatin1Char('|'), 9, 9).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        }
        QCOMPARE(bodies, entries);
        QCOMPARE(qRound(shares * 100), 10000);
        VerifyDumpLines(dump, {R"(t4 \|\|\|\|>Totale euro +\|\|\|\|\|\|)" + QRegularExpression::escape(total) + R"(\|$)"}, {});
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Kind 38 sorted: the codes in print order, and the numbers kept or renumbered.
    void categorySorts_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<bool>("renumber");
        QTest::addColumn<QStringList>("numberAndCode");
        QTest::newRow("none") << 0 << true << true << QStringList{"1|3", "2|5", "3|0"};
        QTest::newRow("code, ascending") << 1 << true << false << QStringList{"3|0", "1|3", "2|5"};
        QTest::newRow("code, descending, renumbered") << 1 << false << true << QStringList{"1|5", "2|3", "3|0"};
        QTest::newRow("name, ascending") << 2 << true << true << QStringList{"1|0", "2|5", "3|3"};
        QTest::newRow("name, descending") << 2 << false << false << QStringList{"1|3", "2|5", "3|0"};
        QTest::newRow("amount, ascending") << 3 << true << true << QStringList{"1|0", "2|3", "3|5"};
        QTest::newRow("amount, descending") << 3 << false << false << QStringList{"2|5", "1|3", "3|0"};
    }
    void categorySorts() {
        QFETCH(int, order);
        QFETCH(bool, ascending);
        QFETCH(bool, renumber);
        QFETCH(QStringList, numberAndCode);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteCategoryJob(folder.path(SummaryJob), 38, [&](PrintLayoutRecord& l) {
            l.SortOrder = order;
            l.SortAscending = ascending;
            l.NewProgressiveNumber = renumber;
        });
        AccountingPrintEngine engine;
        QStringList got;
        for (const QString& line : ComposeSummary(engine).filter(QRegularExpression(R"(^p1 l\d+ t0 \|\d)")))
            got << line.section(QLatin1Char('|'), 1, 2);
        QCOMPARE(got, numberAndCode);
    }

    // The last page of a category summary long enough for three pages, as PDF: the "Totale"
    // with the book's total. Page 1 shows 27 entries and carries all of them: 337,50.
    void categorySummaryPdf() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // 60 sub-categories of 12,50 each (A.01 x 1): 750,00.
        RowList rows;
        for (int k = 1; k <= 60; ++k) {
            RowNode row = SummaryRow(101, "A.01", "1", 12.5, 10, 2, "Scavo", 0);
            row.CategoryCode = 1 * 1000000 + 2 * 1000 + k;
            rows.push_back(row);
        }
        WriteSummaryJob(folder.path(SummaryJob), 38, rows, [](PrintLayoutRecord& l) {
            for (int i = 0; i < 4; ++i) l.OptionFlags[std::size_t(i)] = true;
        });
        WriteCategoryNames();
        AccountingPrintEngine engine;
        QVERIFY(ComposeAccountingDocument(engine));
        QVERIFY(PrintPageCount >= 2);
        QTemporaryDir temp;
        const QString pdf = SummaryPdf(engine, temp, QStringLiteral("riepilogo"));
        QVERIFY(!pdf.isEmpty());
        const QString last = QString::number(PrintPageCount);
        const QString text = RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), QStringLiteral("-f"), last, QStringLiteral("-l"), last, pdf,
                                      QStringLiteral("-")});
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral(R"(Totale euro +750,00)"))), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Riporto")), qPrintable(text));
        const QString first = RunTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-layout"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
        for (const char* expected : {R"(C +A +T +E +G +O +R +I +E)", R"(%\s+Importo)", R"(3 +3 +Scavi +1,67 +12,50)",
                                     R"(27 +27 +1,67 +12,50)", R"(a Riportare euro +337,50)"})
            QVERIFY2(first.contains(QRegularExpression(QString::fromUtf8(expected))),
                     qPrintable(QString::fromUtf8(expected) + "\n" + first));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The export table of the register summary: its printed columns under their heads.
    void exportHeads() {
        AccountingPrintEngine engine;
        engine.Kind = 34;
        auto heads = engine.ExportHeads();
        QCOMPARE(QStringList(heads.begin(), heads.end()),
                 (QStringList{"L A V O R I   O   P R O V V I S T E", "N.", "Art.", "", "Reg.", "Quantita'", "Prezzo",
                              "Importo", "", ""}));
        engine.Kind = 37;
        heads = engine.ExportHeads();
        QCOMPARE(QStringList(heads.begin(), heads.end()),
                 (QStringList{"C  A  T  E  G  O  R  I  E", "N.", "Cod.", "", "", "", "", "", "%", "Importo"}));
    }
};

QUIB_TEST_MAIN(TestAccountingSummaries)
#include "tst_accounting_summaries.moc"
