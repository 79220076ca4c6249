// The comparison table (kind 8) of a project bill and its variant, and the recaps by work
// body, category and sub-category (kinds 9 to 11), composed from small jobs on disk and read
// through the composition dump; then each kind written to a PDF file and read back.
//
// The expected figures are worked by hand from the rows below (see each test).
// QUIB_DUMP=1 prints every composition; QUIB_KEEP_PAGES=<folder> keeps the PDF files.
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_fixture.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/row_file.h"
#include "pricelists/article_lookup.h"
#include "prints/bill_preview.h"
#include "prints/estimate_print.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

RowNode Row(std::int32_t code, const char* alpha, const QString& quantity, double price, std::int32_t category = 0,
            float safety = 0, float labour = 0) {
    RowNode row = FixtureRow(code, alpha, {quantity}, QString(), price);
    row.CategoryCode = category;
    row.SafetyPercent = safety;
    row.LabourPercent = labour;
    return row;
}

// The bills of tests/data/comparison_figures.py, whose figures are worked there: C.01 in three
// runs on each side (labour 30%, safety 2%), A.02 at two prices in the variant (safety 5%),
// D.01 priced apart on the two sides.
RowList FiguresProjectRows() {
    return {Row(101, "A.01", QStringLiteral("2,35"), 12.5),
            Row(104, "C.01", QStringLiteral("1,15"), 18.43, 0, 2, 30),
            Row(102, "A.02", QStringLiteral("4"), 85, 0, 5),
            Row(104, "C.01", QStringLiteral("1,15"), 18.43, 0, 2, 30),
            Row(1234, "D.01", QStringLiteral("10,15"), 4.25),
            Row(104, "C.01", QStringLiteral("1,15"), 18.43, 0, 2, 30)};
}
RowList FiguresVariantRows() {
    return {Row(101, "A.01", QStringLiteral("2,35"), 12.5),
            Row(104, "C.01", QStringLiteral("1,15"), 18.43, 0, 2, 30),
            Row(102, "A.02", QStringLiteral("3"), 85, 0, 5),
            Row(102, "A.02", QStringLiteral("1"), 87.5, 0, 5),
            Row(104, "C.01", QStringLiteral("1,15"), 18.43, 0, 2, 30),
            Row(1234, "D.01", QStringLiteral("10,15"), 4.4),
            Row(104, "C.01", QStringLiteral("2,15"), 18.43, 0, 2, 30)};
}

// Project: A.01 10 x 12,50 = 125,00; A.02 4 x 85 = 340,00; C.01 20 x 18,40 = 368,00 (safety
// 10% = 36,80).
RowList ProjectRows() {
    return {Row(101, "A.01", QStringLiteral("10"), 12.5), Row(102, "A.02", QStringLiteral("4"), 85),
            Row(104, "C.01", QStringLiteral("20"), 18.4, 0, 10)};
}

// Variant: A.01 12 x 12,50 = 150,00; A.02 3 x 90 = 270,00; C.01 as in the project; D.01 only
// here, 10 x 4,25 = 42,50.
RowList VariantRows() {
    return {Row(101, "A.01", QStringLiteral("12"), 12.5), Row(102, "A.02", QStringLiteral("3"), 90),
            Row(104, "C.01", QStringLiteral("20"), 18.4, 0, 10), Row(1234, "D.01", QStringLiteral("10"), 4.25)};
}

struct ComparisonJob {
    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    EstimatePrintEngine engine;
    QString bill;
    QString variant;
    QStringList dump;

    explicit ComparisonJob(const RowList& rows = ProjectRows(), const RowList& variantRows = VariantRows()) {
        Settings.AllJobsInWorkingFolder = false;
        const QString job = folder.path(QStringLiteral("job"));
        bill = WriteFixtureJob(job, rows);
        variant = job + QStringLiteral("/Variante.c6d");
        SaveRowFile(variant, variantRows, FixtureHeader(job + QStringLiteral("/Prezzari/Regionale")));
        SetCurrentBill(bill);
        CompareBillFile = variant;
    }
    // The bill's summary as given, written to its file.
    void summary(const std::function<void()>& set) {
        LoadBillSummary();
        set();
        QVERIFY(SaveBillSummary());
    }
    bool compose(int kind, const std::function<void(PrintLayoutRecord&)>& tweak = {}) {
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
        // Room for the description beside all eight value columns of the one-line layout.
        if (kind == 8) PrintLayout.ColumnPercents = {3, 7, 7, 7, 7, 10, 10, 10, 10};
        if (tweak) tweak(PrintLayout);
        SavePrintLayout(LayoutTarget::L);
        const bool ok = ComposeBillDocument(engine, kind);
        dump = DumpComposition(engine);
        if (qEnvironmentVariableIsSet("QUIB_DUMP")) {
            qInfo().noquote() << "--- kind" << kind << "pages" << PrintPageCount;
            for (const QString& line : dump) qInfo().noquote() << line;
        }
        return ok;
    }
    // The lines whose description holds text.
    QStringList lines(const QString& text) const {
        QStringList found;
        for (const QString& l : dump)
            if (cell(l, 1).contains(text)) found << l;
        return found;
    }
    // The lines whose description is text, with its alignment sign.
    QStringList exactly(const QString& text) const {
        QStringList found;
        for (const QString& l : dump)
            if (cell(l, 1) == text) found << l;
        return found;
    }
    // The descriptions from line first on, joined by blanks, blanks runs made one.
    QString textFrom(const QString& first) const {
        QStringList texts;
        for (qsizetype i = dump.indexOf(first); i >= 0 && i < dump.size(); ++i) texts << cell(dump[i], 1).mid(1);
        return texts.join(QLatin1Char(' ')).simplified();
    }
    QString line(const QString& text) const {
        const QStringList found = lines(text);
        return found.isEmpty() ? QString() : found.first();
    }
    // Cell i of a dumped line: the comparison has column 1, the description, columns 2 to 9
    // (so column k >= 2 is cell k); the table documents column 1, column 2, the description
    // and columns 3 to 9.
    static QString cell(const QString& line, int i) {
        const qsizetype first = line.indexOf(QLatin1Char('|'));
        const qsizetype last = line.lastIndexOf(QLatin1Char('|'));
        if (first < 0 || last <= first) return QStringLiteral("<none>");
        const QStringList cells = line.mid(first + 1, last - first - 1).split(QLatin1Char('|'));
        return i < cells.size() ? cells[i] : QStringLiteral("<none>");
    }
};

QString ComparisonAmount(double x) { return FormatNumber(12, true, x); }

// Columns 2 to 9 of a comparison line, blank for zero.
QStringList Values(const QString& line) {
    QStringList values;
    for (int k = 2; k <= 9; ++k) values << ComparisonJob::cell(line, k);
    return values;
}
QStringList Expect(std::initializer_list<double> amounts) {
    QStringList values;
    for (double x : amounts) values << ComparisonAmount(x);
    return values;
}

}  // namespace

class TestComparisonDocuments : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetProgramState();
        ResetBillEditorState();
    }

    // The entries of both layouts: an article only in the variant, a price that differs.
    void entries_data() {
        QTest::addColumn<bool>("twoLines");
        QTest::newRow("one line") << false;
        QTest::newRow("two lines") << true;
    }
    void entries() {
        QFETCH(bool, twoLines);
        ComparisonJob job;
        QVERIFY(job.compose(8, [&](PrintLayoutRecord& l) {
            l.OptionFlags[2] = twoLines;
            l.OptionFlags[3] = false;
        }));
        QVERIFY2(job.dialogs.shown.isEmpty(), qPrintable(job.dialogs.messages().join(QLatin1Char('\n'))));
        const QString unit = QStringLiteral("/m²");
        if (!twoLines) {
            // One line: A.02 priced apart shows both prices, each side at its own (340,00
            // against 270,00), as the bills made their amounts.
            const QString a02 = job.line(QStringLiteral("Progetto (ottantacinque)"));
            QVERIFY2(job.textFrom(a02).startsWith(QStringLiteral("Progetto (ottantacinque) 85,00") + unit +
                                                  QStringLiteral(" Perizia (novanta) 90,00") + unit),
                     qPrintable(job.textFrom(a02)));
            QCOMPARE(Values(a02), Expect({4, 3, 1, 0, 340, 270, 70, 0}));
            // D.01 only in the variant: no project quantity, its whole amount a positive difference.
            QCOMPARE(Values(job.line(QStringLiteral("4,25") + unit)), Expect({0, 10, 0, 10, 0, 42.5, 0, 42.5}));
            QCOMPARE(Values(job.line(QStringLiteral("12,50/m³"))), Expect({10, 12, 0, 2, 125, 150, 0, 25}));
            QCOMPARE(Values(job.line(QStringLiteral("Importo totale "))), Expect({0, 0, 0, 0, 833, 830.5, 70, 67.5}));
            QVERIFY(job.line(QStringLiteral("- Progetto")).isEmpty());
        } else {
            // Each side at its own price.
            QVERIFY(job.line(QStringLiteral("85,00") + unit).contains(QStringLiteral(">- Progetto  (ottantacinque)")));
            QCOMPARE(Values(job.line(QStringLiteral("85,00") + unit)), Expect({0, 4, 0, 0, 0, 340, 0, 0}));
            QVERIFY(job.line(QStringLiteral("90,00") + unit).contains(QStringLiteral(">- Perizia  (novanta)")));
            QCOMPARE(Values(job.line(QStringLiteral("90,00") + unit)), Expect({0, 3, 1, 0, 0, 270, 70, 0}));
            QCOMPARE(Values(job.line(QStringLiteral("4,25") + unit)), Expect({0, 10, 0, 10, 0, 42.5, 0, 42.5}));
            QCOMPARE(Values(job.line(QStringLiteral("Importo totale progetto "))), Expect({0, 0, 0, 0, 0, 833, 0, 0}));
            QCOMPARE(Values(job.line(QStringLiteral("Importo totale perizia "))),
                     Expect({0, 0, 0, 0, 0, 830.5, 70, 67.5}));
        }
        // Four articles, numbered, each after an empty line; no recap asked.
        QCOMPARE(job.lines(QStringLiteral("Importo netto")).size(), 0);
        int numbered = 0;
        for (const QString& l : job.dump) numbered += ComparisonJob::cell(l, 0).isEmpty() ? 0 : 1;
        QCOMPARE(numbered, 4);
        // The project's rows are those of the variant now; BillFile is the project's again.
        QCOMPARE(BillFile, StripExt(job.bill));
        QCOMPARE(int(BillRows.size()), 4);
    }

    // The recap: an increase of 5% on the project and a reduction of 3% on the variant, safety
    // excluded from both; two comparison sums with an empty one between them.
    void recap_data() {
        QTest::addColumn<bool>("twoLines");
        QTest::addColumn<double>("projectWorks");  // the project's total of the works
        QTest::newRow("one line") << false << 833.0;
        QTest::newRow("two lines") << true << 833.0;
    }
    void recap() {
        QFETCH(bool, twoLines);
        QFETCH(double, projectWorks);
        ComparisonJob job;
        job.summary([] {
            BillVariationPercent = 5;
            VariantVariationPercent = -3;
            ComparisonTexts[0] = QStringLiteral("Imprevisti");
            ComparisonProjectAmounts[0] = 100;
            ComparisonVariantAmounts[0] = 150;
            ComparisonTexts[2] = QStringLiteral("Spese tecniche");
            ComparisonProjectAmounts[2] = 50.004;
        });
        QVERIFY(job.compose(8, [&](PrintLayoutRecord& l) {
            l.OptionFlags[2] = twoLines;
            l.OptionFlags[3] = true;
        }));
        const QString currency = CurrencyPrefix();
        // Project: 833,00 - 36,80 of safety; 5% of 796,20 is 39,81 (in both layouts: each side
        // is its bill).
        const double projectBase = projectWorks - 36.8;
        const double projectIncrease = 39.81;
        const auto percent = [](double x) { return FormatNumber(Settings.RoundPercentages, false, x); };
        const QString increase = job.line(QStringLiteral("A sommare"));
        QVERIFY2(job.textFrom(increase).startsWith(QStringLiteral("A sommare l'aumento del ") + percent(5) +
                                                   QStringLiteral("% su ") + currency.trimmed() + QLatin1Char(' ') +
                                                   ComparisonAmount(projectBase)),
                 qPrintable(job.textFrom(increase)));
        QCOMPARE(ComparisonJob::cell(increase, twoLines ? 7 : 6), ComparisonAmount(projectIncrease));
        // Variant: 830,50 - 36,80 = 793,70; 3% of it is 23,811, rounded 23,81, taken off.
        const QString reduction = job.line(QStringLiteral("A dedurre"));
        QVERIFY2(job.textFrom(reduction).startsWith(QStringLiteral("A dedurre il ribasso del ") + percent(3) +
                                                    QStringLiteral("% su ") + currency.trimmed() + QLatin1Char(' ') +
                                                    ComparisonAmount(793.7)),
                 qPrintable(job.textFrom(reduction)));
        QCOMPARE(ComparisonJob::cell(reduction, 7), ComparisonAmount(-23.81));

        const double project = projectWorks + projectIncrease;  // 872,81
        const double variant = 806.69;  // 830,50 - 23,81
        const double net = project - variant;  // a negative difference
        if (twoLines) {
            QCOMPARE(Values(job.line(QStringLiteral("Importo netto progetto "))), Expect({0, 0, 0, 0, 0, project, 0, 0}));
            QCOMPARE(Values(job.line(QStringLiteral("Importo netto perizia "))), Expect({0, 0, 0, 0, 0, variant, net, 0}));
        } else {
            QCOMPARE(Values(job.line(QStringLiteral("Importo netto "))), Expect({0, 0, 0, 0, project, variant, net, 0}));
        }
        QVERIFY(job.textFrom(job.line(QStringLiteral("SOMME A"))).startsWith(QStringLiteral("SOMME A DISPOSIZIONE")));
        // Sums 1 to 3 (the empty one between listed, the rest not), 50,004 rounded to 50,00.
        if (twoLines) {
            const QStringList progetto = job.exactly(QStringLiteral(">Progetto"));
            QCOMPARE(progetto.size(), 2);
            QCOMPARE(Values(progetto[0]), Expect({0, 0, 0, 0, 0, 100, 0, 0}));
            const QStringList perizia = job.exactly(QStringLiteral(">Perizia"));
            QCOMPARE(perizia.size(), 2);
            QCOMPARE(Values(perizia[0]), Expect({0, 0, 0, 0, 0, 150, 0, 50}));
            QCOMPARE(Values(perizia[1]), Expect({0, 0, 0, 0, 0, 0, 50, 0}));
            const int sumsAt = int(job.dump.indexOf(job.line(QStringLiteral("SOMME A DISPOSIZIONE"))));
            const int totalAt = int(job.dump.indexOf(job.line(QStringLiteral("Importo complessivo netto"))));
            // Text, "Progetto", "Perizia"; the empty sum's line; text, "Progetto", "Perizia".
            QCOMPARE(totalAt - sumsAt - 1, 7);
        } else {
            QCOMPARE(Values(job.line(QStringLiteral("Imprevisti"))), Expect({0, 0, 0, 0, 100, 150, 0, 50}));
            QCOMPARE(Values(job.line(QStringLiteral("Spese"))), Expect({0, 0, 0, 0, 50, 0, 50, 0}));
        }
        QCOMPARE(ComparisonProjectAmounts[2], 50.0);

        const double total = project + 150;  // 100 and 50 of sums
        const double totalVariant = variant + 150;
        const double negative = net + 50;
        if (twoLines)
            QCOMPARE(Values(job.line(QStringLiteral("Importo complessivo netto perizia "))),
                     Expect({0, 0, 0, 0, 0, totalVariant, negative, 50}));
        else
            QCOMPARE(Values(job.line(QStringLiteral("Importo complessivo"))),
                     Expect({0, 0, 0, 0, total, totalVariant, negative, 50}));
        const QString difference = job.line(QStringLiteral("Differenze di progetto"));
        QCOMPARE(Values(difference), Expect({0, 0, 0, 0, 0, 0, total - totalVariant, 0}));
        QVERIFY(job.line(QStringLiteral("Differenze di perizia")).isEmpty());
    }

    // No percentages and no sums: the totals, one empty sums row, the difference line.
    void bareRecap() {
        ComparisonJob job;
        QVERIFY(job.compose(8, [](PrintLayoutRecord& l) {
            l.OptionFlags[2] = false;
            l.OptionFlags[3] = true;
        }));
        QVERIFY(job.line(QStringLiteral("A sommare")).isEmpty());
        QVERIFY(job.line(QStringLiteral("A dedurre")).isEmpty());
        const int sumsAt = int(job.dump.indexOf(job.line(QStringLiteral("DISPOSIZIONE"))));
        const int totalAt = int(job.dump.indexOf(job.line(QStringLiteral("Importo complessivo"))));
        QCOMPARE(totalAt - sumsAt, 2);
        QCOMPARE(ComparisonJob::cell(job.dump[sumsAt + 1], 1), QStringLiteral("<"));
        // 833,00 against 830,50.
        QCOMPARE(Values(job.line(QStringLiteral("Differenze di progetto"))), Expect({0, 0, 0, 0, 0, 0, 2.5, 0}));
        QVERIFY(job.line(QStringLiteral("Differenze di perizia")).isEmpty());
    }

    // Each side's figures are its bill's (tests/data/comparison_figures.py): the sums of its
    // article groups, every price the amounts were made with shown, the recap's shares the
    // bill's, the totals those of each bill's summary; on the page as in the composition.
    void billsFigures_data() {
        QTest::addColumn<bool>("twoLines");
        QTest::newRow("one line") << false;
        QTest::newRow("two lines") << true;
    }
    void billsFigures() {
        QFETCH(bool, twoLines);
        ComparisonJob job(FiguresProjectRows(), FiguresVariantRows());
        // Both bills: 10% off, safety spared (the fixture's header), labour not.
        for (const QString& bill : {job.variant, job.bill}) {
            SetCurrentBill(bill);
            job.summary([] {
                BillVariationPercent = -10;
                VariantVariationPercent = -10;
                BillAutoRecalc = true;
            });
        }
        // Each bill's own figures, as its summary loads them.
        const auto cents = [](double x) { return std::llround(x * 100); };
        SetCurrentBill(job.variant);
        LoadBill(true);
        QCOMPARE(cents(BillWorksTotal), 49854);
        QCOMPARE(cents(BillSafetyTotal), 1876);
        QCOMPARE(cents(BillLabourTotal), 2461);
        QCOMPARE(cents(BillNetTotal), 45056);
        SetCurrentBill(job.bill);
        LoadBill(true);
        QCOMPARE(cents(BillWorksTotal), 47609);
        QCOMPARE(cents(BillSafetyTotal), 1826);
        QCOMPARE(cents(BillLabourTotal), 1908);
        QCOMPARE(cents(BillNetTotal), 43031);
        CompareBillFile = job.variant;

        QVERIFY(job.compose(8, [&](PrintLayoutRecord& l) {
            l.OptionFlags[1] = false;  // no words: the prices' texts stay on one line
            l.OptionFlags[2] = twoLines;
            l.OptionFlags[3] = true;
            l.SummaryOnNewPage = false;
        }));
        QVERIFY2(job.dialogs.shown.isEmpty(), qPrintable(job.dialogs.messages().join(QLatin1Char('\n'))));
        const QString m2 = QStringLiteral("/m²");
        if (twoLines) {
            // C.01: 3 x 21,19 = 63,57 against 21,19 + 21,19 + 39,62 = 82,00 (not 3,45 and 4,45 x 18,43).
            const QStringList c01 = job.lines(QStringLiteral("18,43") + m2);
            QCOMPARE(c01.size(), 2);
            QCOMPARE(Values(c01[0]), Expect({0, 3.45, 0, 0, 0, 63.57, 0, 0}));
            QCOMPARE(Values(c01[1]), Expect({0, 4.45, 0, 1, 0, 82, 0, 18.43}));
            // A.02: the variant at both its prices, 3 x 85 + 1 x 87,50.
            QVERIFY(!job.exactly(QStringLiteral(">- Progetto  85,00") + m2).isEmpty());
            const QString a02 = job.line(QStringLiteral("- Perizia  85,00") + m2);
            QVERIFY2(job.textFrom(a02).startsWith(QStringLiteral("- Perizia 85,00") + m2 + QStringLiteral(" e 87,50") + m2),
                     qPrintable(job.textFrom(a02)));
            QCOMPARE(Values(a02), Expect({0, 4, 0, 0, 0, 342.5, 0, 2.5}));
            // D.01 at its own price on each side.
            QCOMPARE(Values(job.line(QStringLiteral("- Progetto  4,25") + m2)), Expect({0, 10.15, 0, 0, 0, 43.14, 0, 0}));
            QCOMPARE(Values(job.line(QStringLiteral("- Perizia  4,40") + m2)), Expect({0, 10.15, 0, 0, 0, 44.66, 0, 1.52}));
            QCOMPARE(Values(job.line(QStringLiteral("Importo totale progetto "))), Expect({0, 0, 0, 0, 0, 476.09, 0, 0}));
            QCOMPARE(Values(job.line(QStringLiteral("Importo totale perizia "))),
                     Expect({0, 0, 0, 0, 0, 498.54, 0, 22.45}));
        } else {
            QCOMPARE(Values(job.exactly(QStringLiteral(">18,43") + m2).value(0)),
                     Expect({3.45, 4.45, 0, 1, 63.57, 82, 0, 18.43}));
            // Priced apart: both sides' prices, each amount at its own.
            const QString a02 = job.line(QStringLiteral("Progetto 85,00") + m2);
            QVERIFY2(job.textFrom(a02).startsWith(QStringLiteral("Progetto 85,00") + m2 + QStringLiteral(" Perizia 85,00") + m2 +
                                                  QStringLiteral(" e 87,50") + m2),
                     qPrintable(job.textFrom(a02)));
            QCOMPARE(Values(a02), Expect({4, 4, 0, 0, 340, 342.5, 0, 2.5}));
            const QString d01 = job.line(QStringLiteral("Progetto 4,25") + m2);
            QVERIFY2(job.textFrom(d01).startsWith(QStringLiteral("Progetto 4,25") + m2 + QStringLiteral(" Perizia 4,40") + m2),
                     qPrintable(job.textFrom(d01)));
            QCOMPARE(Values(d01), Expect({10.15, 10.15, 0, 0, 43.14, 44.66, 0, 1.52}));
            QCOMPARE(Values(job.exactly(QStringLiteral(">12,50/m³")).value(0)), Expect({2.35, 2.35, 0, 0, 29.38, 29.38, 0, 0}));
            QCOMPARE(Values(job.line(QStringLiteral("Importo totale "))), Expect({0, 0, 0, 0, 476.09, 498.54, 0, 22.45}));
        }
        // The recap: the bills' safety spared, 10% off each: 476,09 - 18,26 = 457,83 -> -45,78;
        // 498,54 - 18,76 = 479,78 -> -47,98; the nets those of the bills' summaries.
        const QString currency = CurrencyPrefix().trimmed() + QLatin1Char(' ');
        QVERIFY2(job.textFrom(job.line(QStringLiteral("A dedurre"))).contains(currency + ComparisonAmount(457.83)),
                 qPrintable(job.textFrom(job.line(QStringLiteral("A dedurre")))));
        const QStringList reductions = job.lines(QStringLiteral("A dedurre"));
        QCOMPARE(reductions.size(), 2);
        QCOMPARE(ComparisonJob::cell(reductions[0], twoLines ? 7 : 6), ComparisonAmount(-45.78));
        QCOMPARE(ComparisonJob::cell(reductions[1], 7), ComparisonAmount(-47.98));
        QVERIFY(job.textFrom(reductions[1]).contains(currency + ComparisonAmount(479.78)));
        if (twoLines) {
            QCOMPARE(Values(job.line(QStringLiteral("Importo netto progetto "))), Expect({0, 0, 0, 0, 0, 430.31, 0, 0}));
            QCOMPARE(Values(job.line(QStringLiteral("Importo netto perizia "))), Expect({0, 0, 0, 0, 0, 450.56, 0, 20.25}));
        } else {
            QCOMPARE(Values(job.line(QStringLiteral("Importo netto "))), Expect({0, 0, 0, 0, 430.31, 450.56, 0, 20.25}));
        }

        // On the page.
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        QTemporaryDir temp;
        const QString file = temp.path() + QStringLiteral("/Quadro.pdf");
        QVERIFY(WritePagesToPdf(job.engine, file, 1, PrintPageCount));
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        const auto row = [&](const QString& label) {
            const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral("[^\\n]*"));
            return re.match(text).captured(0).simplified();
        };
        const QString amounts = twoLines ? QString() : ComparisonAmount(476.09) + QLatin1Char(' ');
        if (twoLines) {
            QCOMPARE(row(QStringLiteral("Importo totale progetto")), QStringLiteral("Importo totale progetto ") + currency +
                                                                      ComparisonAmount(476.09));
            QCOMPARE(row(QStringLiteral("Importo totale perizia")), QStringLiteral("Importo totale perizia ") + currency +
                                                                     ComparisonAmount(498.54) + QLatin1Char(' ') +
                                                                     ComparisonAmount(22.45));
            QCOMPARE(row(QStringLiteral("Importo netto perizia")), QStringLiteral("Importo netto perizia ") + currency +
                                                                    ComparisonAmount(450.56) + QLatin1Char(' ') +
                                                                    ComparisonAmount(20.25));
            QVERIFY2(text.contains(QStringLiteral("87,50") + m2), qPrintable(text));
        } else {
            QCOMPARE(row(QStringLiteral("Importo totale")), QStringLiteral("Importo totale ") + currency + amounts +
                                                             ComparisonAmount(498.54) + QLatin1Char(' ') +
                                                             ComparisonAmount(22.45));
            QCOMPARE(row(QStringLiteral("Importo netto")), QStringLiteral("Importo netto ") + currency +
                                                            ComparisonAmount(430.31) + QLatin1Char(' ') +
                                                            ComparisonAmount(450.56) + QLatin1Char(' ') +
                                                            ComparisonAmount(20.25));
            QVERIFY2(text.contains(QStringLiteral("4,40") + m2), qPrintable(text));
        }
    }

    // A variant that is missing stops the print with a message naming it.
    void missingVariant() {
        ComparisonJob job;
        const QString variant = job.variant;
        QVERIFY(QFile::remove(variant));
        QVERIFY(!job.compose(8));
        QVERIFY(job.dump.isEmpty());
        const QStringList messages = job.dialogs.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(variant), qPrintable(messages.first()));
        QCOMPARE(BillFile, StripExt(job.bill));
    }

    // The recaps: one line per group with its share, sorted by amount descending, the numbers
    // of the collection order kept. Rows: A.01 125,00 in 1/2/3, A.02 340,00 in 2/2/0, C.01
    // 368,00 in 0/0/0, D.01 42,50 in 1/5/3.
    void categoryRecaps_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<double>>("amounts");
        // Work bodies 1 and 2; body 0 left out.
        QTest::newRow("9 work bodies") << 9 << QList<int>{2, 1} << QList<int>{2, 1} << QList<double>{340, 167.5};
        // Categories 2, 0 (kept) and 5.
        QTest::newRow("10 categories") << 10 << QList<int>{1, 2, 3} << QList<int>{2, 0, 5}
                                       << QList<double>{465, 368, 42.5};
        QTest::newRow("11 sub-categories") << 11 << QList<int>{2, 1} << QList<int>{0, 3} << QList<double>{708, 167.5};
    }
    void categoryRecaps() {
        QFETCH(int, kind);
        QFETCH(QList<int>, numbers);
        QFETCH(QList<int>, keys);
        QFETCH(QList<double>, amounts);
        ComparisonJob job({Row(101, "A.01", QStringLiteral("10"), 12.5, 1002003), Row(102, "A.02", QStringLiteral("4"), 85, 2002000),
                 Row(104, "C.01", QStringLiteral("20"), 18.4), Row(1234, "D.01", QStringLiteral("10"), 4.25, 1005003)});
        QVERIFY(job.compose(kind, [](PrintLayoutRecord& l) {
            for (int i = 0; i < 4; ++i) l.OptionFlags[std::size_t(i)] = true;
            l.SortOrder = 3;
            l.SortAscending = false;
            l.NewProgressiveNumber = false;
        }));
        QVERIFY2(job.dialogs.shown.isEmpty(), qPrintable(job.dialogs.messages().join(QLatin1Char('\n'))));
        QStringList groups;
        for (const QString& l : job.dump)
            if (l.contains(QStringLiteral(" t0 ")) && !ComparisonJob::cell(l, 0).isEmpty()) groups << l;
        QCOMPARE(groups.size(), numbers.size());
        double shares = 0;
        double total = 0;
        for (int i = 0; i < groups.size(); ++i) {
            QCOMPARE(ComparisonJob::cell(groups[i], 0), QString::number(numbers[i]));
            QCOMPARE(ComparisonJob::cell(groups[i], 1), QString::number(keys[i]));
            QCOMPARE(ComparisonJob::cell(groups[i], 9), ComparisonAmount(amounts[i]));
            bool ok = false;
            shares += QLocale(QLocale::Italian).toDouble(ComparisonJob::cell(groups[i], 8), &ok);
            QVERIFY2(ok, qPrintable(groups[i]));
            total += amounts[i];
        }
        QVERIFY2(qAbs(shares - 100) <= 0.01 * groups.size(), qPrintable(QString::number(shares)));
        // The final line carries the whole.
        const QStringList ends = job.dump.filter(QStringLiteral(" t4 "));
        QVERIFY(!ends.isEmpty());
        QVERIFY2(ends.last().contains(ComparisonAmount(total)), qPrintable(ends.last()));
    }

    // Without the amount column no page-end line carries an amount.
    void recapWithoutAmounts() {
        RowList rows;
        for (int body = 1; body <= 60; ++body) rows.push_back(Row(101, "A.01", QStringLiteral("1"), 10 * body, body * 1000000));
        ComparisonJob job(rows);
        QVERIFY(job.compose(9, [](PrintLayoutRecord& l) {
            for (int i = 0; i < 4; ++i) l.OptionFlags[std::size_t(i)] = i != 3;
        }));
        QVERIFY(PrintPageCount >= 2);
        const QStringList ends = job.dump.filter(QStringLiteral(" t4 "));
        QCOMPARE(ends.size(), PrintPageCount);
        const auto noAmount = [](const QString& line) {
            return !line.mid(line.indexOf(QLatin1Char('|'))).contains(QRegularExpression(QStringLiteral("\\d")));
        };
        for (const QString& end : ends) QVERIFY2(noAmount(end), qPrintable(end));
    }

    // Each kind in a PDF file: as many pages as composed, the total on the last page.
    void eachKindToPdf_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("total");
        // The comparison's project and variant works: 833,00 and 830,50 (one line).
        QTest::newRow("8 Quadro comparativo") << 8 << ComparisonAmount(830.5);
        QTest::newRow("9 Corpi d'opera") << 9 << ComparisonAmount(507.5 * 30);
        QTest::newRow("10 Categorie") << 10 << ComparisonAmount(875.5 * 30);
        QTest::newRow("11 Sub-Categorie") << 11 << ComparisonAmount(875.5 * 30);
    }
    void eachKindToPdf() {
        QFETCH(int, kind);
        QFETCH(QString, total);
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        // Thirty copies of the rows, each copy in work bodies and categories of its own.
        RowList rows;
        RowList variant;
        for (int copy = 0; copy < 30; ++copy) {
            const auto code = [copy](int body, int category, int sub) {
                return (body + 3 * copy) * 1000000 + (category + 6 * copy) * 1000 + (sub ? sub + 4 * copy : 0);
            };
            rows.push_back(Row(101, "A.01", QStringLiteral("10"), 12.5, code(1, 2, 3)));
            rows.push_back(Row(102, "A.02", QStringLiteral("4"), 85, code(2, 2, 0)));
            rows.push_back(Row(104, "C.01", QStringLiteral("20"), 18.4));
            rows.push_back(Row(1234, "D.01", QStringLiteral("10"), 4.25, code(1, 5, 3)));
        }
        if (kind == 8) {
            rows = ProjectRows();
            variant = VariantRows();
        }
        ComparisonJob job(rows, kind == 8 ? variant : VariantRows());
        QVERIFY(job.compose(kind, [&](PrintLayoutRecord& l) {
            if (kind == 8) {
                l.OptionFlags[2] = false;
                l.OptionFlags[3] = false;
                l.SummaryOnNewPage = false;
            } else {
                for (int i = 0; i < 4; ++i) l.OptionFlags[std::size_t(i)] = true;
            }
        }));
        const int pages = PrintPageCount;
        if (kind != 8) QVERIFY2(pages >= 2, "the recap runs over pages");
        QTemporaryDir temp;
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        const QString folder = keep.isEmpty() ? temp.path() : QString::fromLocal8Bit(keep);
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/Lavoro_%1.pdf").arg(GetPrintKindCode());
        QVERIFY(WritePagesToPdf(job.engine, file, 1, pages));
        QVERIFY2(job.dialogs.shown.isEmpty(), qPrintable(job.dialogs.messages().join(QLatin1Char('\n'))));
        const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        const QString last = QString::number(pages);
        const QString lastPage =
            RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), last, QStringLiteral("-l"),
                                               last, file, QStringLiteral("-")});
        QVERIFY2(lastPage.contains(total), qPrintable(total + QLatin1Char('\n') + lastPage));
    }
};

QUIB_TEST_MAIN(TestComparisonDocuments)
#include "tst_comparison_documents.moc"
