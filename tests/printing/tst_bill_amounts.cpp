// One total and one labour amount for a bill. A bill with deductions, fractional
// factors, labour and safety percentages, categories and both sections ("a misura" and "a
// corpo") shows one works, one labour and one safety figure in the editor, the recap, the
// summary file ".c6t", the category totals and summary, the chart data and its printed PDF
// (read back with pdftotext). The expected figures are worked here in whole cents from the
// rows' factors and prices (integer arithmetic, not the code under test), and checked against
// those of tests/data/bill_amounts.py, which works the same rows with decimal arithmetic.
// Then, over generated bills, the printed group amounts add up to the total the editor shows
// and the recap stores.
//
// QUIB_KEEP_PAGES=<folder> keeps the PDF file.
#include "core/documents.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_editing.h"
#include "estimating/bill_editing_harness.h"
#include "estimating/bill_files.h"
#include "estimating/bill_recap.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_totals.h"
#include "estimating/category_summary.h"
#include "estimating/category_totals.h"
#include "estimating/chart_data.h"
#include "estimating/row_file.h"
#include "prints/bill_preview.h"
#include "prints/estimate_print.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "support/scripted_dialogs.h"
#include "support/pdf_tools.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

using namespace quib;
using namespace quib::test;

namespace {

// --- The rows in integers --------------------------------------------------------------------

// A row: factors in hundredths, price in cents, percentages in hundredths of a percent.
struct IntRow {
    std::int32_t code = 0;
    const char* alpha = "";
    std::int64_t price = 0;
    std::vector<std::int64_t> factors;
    std::int64_t labour = 0;
    std::int64_t safety = 0;
    int lumpSum = 0;
    int workBody = 0;
    int category = 0;
    int subCategory = 0;
    const char* comment = "";
};

// The fixture (the ROWS of tests/data/bill_amounts.py).
const std::vector<IntRow>& FixtureIntRows() {
    static const std::vector<IntRow> rows = {
        {0, "", 0, {}, 0, 0, 0, 0, 0, 0, "Scavi e rinterri"},
        {101, "A.01", 1250, {215, 113, 35}, 2315, 0, 0, 1, 1, 0, ""},
        {101, "A.01", 1250, {105, 73, 45}, 2315, 0, 0, 1, 1, 0, ""},
        {101, "A.01", 1250, {-100, 37, 45}, 2315, 0, 0, 1, 1, 0, "a dedurre"},
        {101, "A.01", 1250, {315, 35}, 2315, 0, 0, 1, 1, 0, ""},
        {102, "A.02", 8515, {333, 70}, 3000, 250, 0, 1, 2, 0, ""},
        {102, "A.02", 8515, {117, 70}, 3000, 250, 0, 1, 2, 0, ""},
        {102, "A.02", 8515, {-45, 70}, 3000, 250, 0, 1, 2, 0, "vano porta"},
        {0, "", 0, {}, 0, 0, 0, 0, 0, 0, "Impianti"},
        {103, "B.01", 500033, {35}, 4135, 315, 1, 2, 3, 0, ""},
        {103, "B.01", 500033, {45}, 4135, 315, 1, 2, 3, 0, ""},
        {104, "C.01", 1843, {37}, 3000, 315, 0, 1, 2, 0, ""},
        {104, "C.01", 1843, {37}, 3000, 315, 0, 1, 2, 0, ""},
        {104, "C.01", 1843, {37}, 3000, 315, 0, 1, 2, 0, ""},
        {104, "C.01", 1843, {-13}, 3000, 315, 0, 1, 2, 0, "a dedurre"},
        {1234, "D.01", 425, {33}, 1555, 0, 1, 2, 3, 0, ""},
        {1234, "D.01", 425, {33}, 1555, 0, 1, 2, 3, 0, ""},
        {1234, "D.01", 425, {33}, 1555, 0, 1, 2, 3, 0, ""},
        {101, "A.01", 1250, {33}, 2315, 0, 0, 1, 1, 0, ""},
        {101, "A.01", 1250, {33}, 2315, 0, 0, 1, 1, 0, ""},
        {0, "", 0, {}, 0, 0, 0, 0, 0, 0, "Fine lavori"},
    };
    return rows;
}

// n / d rounded to an integer, halves towards +infinity (the program's rule), d > 0.
std::int64_t DivRound(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    std::int64_t r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    return 2 * r >= d ? q + 1 : q;
}

// A row's quantity in hundredths: the product of its non-zero factors, rounded.
std::int64_t RowQuantity(const IntRow& row) {
    std::int64_t product = 1;
    std::int64_t scale = 1;
    bool none = true;
    for (std::int64_t f : row.factors) {
        if (f == 0) continue;
        if (!none) scale *= 100;
        product *= f;
        none = false;
    }
    return none ? 0 : DivRound(product, scale);
}

struct Expected {
    std::int64_t works = 0;
    std::int64_t labour = 0;
    std::int64_t safety = 0;
    std::int64_t measured = 0;
    std::int64_t lumpSum = 0;
    std::map<int, std::int64_t> byCategory;  // by the category number
    std::map<int, std::int64_t> byWorkBody;
    std::vector<std::int64_t> groupAmounts;  // in the stored order
};

bool SameGroup(const IntRow& a, const IntRow& b) {
    return a.code == b.code && QByteArray(a.alpha) == QByteArray(b.alpha) && a.price == b.price &&
           a.labour == b.labour && a.safety == b.safety && a.lumpSum == b.lumpSum && a.workBody == b.workBody &&
           a.category == b.category && a.subCategory == b.subCategory;
}

Expected Work(const std::vector<IntRow>& rows) {
    Expected e;
    std::size_t i = 0;
    while (i < rows.size()) {
        std::int64_t quantity = 0;
        std::size_t j = i;
        for (; j < rows.size() && SameGroup(rows[i], rows[j]); ++j) quantity += RowQuantity(rows[j]);
        const IntRow& g = rows[i];
        const std::int64_t amount = DivRound(quantity * g.price, 100);
        e.works += amount;
        e.labour += DivRound(amount * g.labour, 10000);
        e.safety += DivRound(amount * g.safety, 10000);
        (g.lumpSum ? e.lumpSum : e.measured) += amount;
        e.byCategory[g.category] += amount;
        if (g.workBody > 0) e.byWorkBody[g.workBody] += amount;
        e.groupAmounts.push_back(amount);
        i = j;
    }
    return e;
}

QString HundredthsText(std::int64_t n) {
    const QString sign = n < 0 ? QStringLiteral("-") : QString();
    const std::int64_t m = n < 0 ? -n : n;
    return sign + QStringLiteral("%1,%2").arg(m / 100).arg(m % 100, 2, 10, QLatin1Char('0'));
}

RowList ToRowList(const std::vector<IntRow>& rows) {
    RowList list;
    for (const IntRow& r : rows) {
        QStringList factors;
        for (std::int64_t f : r.factors) factors << HundredthsText(f);
        RowNode row = FixtureRow(r.code, r.alpha, factors, QString::fromUtf8(r.comment), double(r.price) / 100);
        row.LabourPercent = float(double(r.labour) / 100);
        row.SafetyPercent = float(double(r.safety) / 100);
        row.LumpSum = std::uint8_t(r.lumpSum);
        row.CategoryCode = r.workBody * 1000000 + r.category * 1000 + r.subCategory;
        list.push_back(row);
    }
    return list;
}

// --- Reading figures back ----------------------------------------------------------------------

// A written amount ("4.299,11", "4 299,11", "-2,12") in cents; -1 marks one that is not.
constexpr std::int64_t NotAnAmount = INT64_MIN;
std::int64_t TextCents(QString text) {
    text = text.trimmed();
    text.remove(QLatin1Char('.')).remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    static const QRegularExpression amount(QStringLiteral("^(-?)(\\d+),(\\d\\d)$"));
    const QRegularExpressionMatch m = amount.match(text);
    if (!m.hasMatch()) return NotAnAmount;
    const std::int64_t cents = m.captured(2).toLongLong() * 100 + m.captured(3).toLongLong();
    return m.captured(1).isEmpty() ? cents : -cents;
}

std::int64_t Cents(double x) { return std::llround(x * 100); }

// A label of the editor's panel with the currency in front.
std::int64_t LabelCents(const QString& label) { return TextCents(label.mid(label.lastIndexOf(QLatin1Char(' ')) + 1)); }

// Line k (from 1) of the bill's summary file, a real in scientific form, in cents.
std::int64_t SummaryLineCents(const QString& bill, int k) {
    QFile file(StripExt(bill) + QStringLiteral(".c6t"));
    if (!file.open(QIODevice::ReadOnly)) return NotAnAmount;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (k > lines.size()) return NotAnAmount;
    bool ok = false;
    const double value = QString::fromLatin1(lines[k - 1]).trimmed().toDouble(&ok);
    return ok ? Cents(value) : NotAnAmount;
}

// Every match of a pattern's first group, in cents.
QList<std::int64_t> AllCents(const QString& text, const QString& pattern) {
    QList<std::int64_t> out;
    const QRegularExpression re(pattern);
    for (auto it = re.globalMatch(text); it.hasNext();) out << TextCents(it.next().captured(1));
    return out;
}
std::int64_t OneCents(const QString& text, const QString& pattern) {
    const QList<std::int64_t> all = AllCents(text, pattern);
    return all.size() == 1 ? all.first() : NotAnAmount;
}
std::int64_t Sum(const QList<std::int64_t>& values) {
    std::int64_t s = 0;
    for (std::int64_t v : values) s += v;
    return s;
}

constexpr char kAmountPattern[] = "(-?\\d{1,3}(?:[. ]\\d{3})*,\\d\\d)";

// --- The job -----------------------------------------------------------------------------------

// The bill of the rows on disk with both shares exempt from a 10 % discount; it becomes the
// open bill. Returns its ".c6d" path.
QString WriteBill(const TempProgramFolder& folder, const RowList& rows, bool safetyExempt = true,
                  bool labourExempt = true) {
    Settings.AllJobsInWorkingFolder = false;
    Settings.UseLocalRounding = true;  // the bill's own codes: two decimals
    Settings.BlankThousandsSep = false;
    Settings.RoundPercentages = 10;
    Settings.ArticleCodePriority = 2;
    ShowFullDescription = false;
    const QString job = folder.path(QStringLiteral("job"));
    const QString bill = WriteFixtureJob(job, rows);
    RowFileHeader header = FixtureHeader(job + QStringLiteral("/Prezzari/Regionale"));
    header.NoDiscountOnSafety = safetyExempt;
    header.NoDiscountOnLabour = labourExempt;
    SaveRowFile(bill, rows, header);
    SetCurrentBill(bill);
    ResetBillSummary();
    BillVariationPercent = -10;
    BillAutoRecalc = true;
    SaveBillSummary();
    return bill;
}

void OpenInEditor() {
    ResetBillEditorState();
    ResetBillEditing();
    ReloadBillIntoEditor(true, 0);
    BillCurrentCellChanged(1, BillColFirstCode);
}

// The recap opened from the editor with its totals, confirmed: it stores the summary file.
bool StoreRecapFromEditor(const std::function<void(RecapWindowState&)>& checks = {}) {
    SetBillRecapWindow([&](RecapWindowState& recap) {
        if (checks) checks(recap);
        return StoreRecapWindow(recap);
    });
    const bool stored =
        ShowBillRecapFromEditor(BillEditor.GridWorksTotal, BillEditor.GridSafetyTotal, BillEditor.GridLabourTotal);
    SetBillRecapWindow({});
    return stored;
}

// Kind 0 composed with the labour lines, the recap and the two sections, and the tweak.
QStringList Compose(EstimatePrintEngine& engine, const std::function<void(PrintLayoutRecord&)>& tweak = {}) {
    PrintDocumentKind = 0;
    SetDefaultPrintLayout();
    PrintLayout.OptionFlags[9] = true;   // prices
    PrintLayout.OptionFlags[11] = true;  // the recap
    PrintLayout.OptionFlags[12] = true;  // "Manodopera: incidenza"
    PrintLayout.HighlightLumpSum = true;
    if (tweak) tweak(PrintLayout);
    SavePrintLayout(LayoutTarget::L);
    if (!ComposeBillDocument(engine, 0)) return {};
    return DumpComposition(engine);
}

// The amounts (column 9) of the composed "Sommano" lines.
QList<std::int64_t> SommanoAmounts(const QStringList& dump) {
    QList<std::int64_t> out;
    for (const QString& line : dump) {
        if (!line.contains(QStringLiteral("|>Sommano "))) continue;
        const qsizetype last = line.lastIndexOf(QLatin1Char('|'));
        const qsizetype before = line.lastIndexOf(QLatin1Char('|'), last - 1);
        out << TextCents(line.mid(before + 1, last - before - 1));
    }
    return out;
}

// The cells of a dumped line, between its first and last "|".
QStringList DumpCells(const QString& line) {
    const qsizetype first = line.indexOf(QLatin1Char('|'));
    const qsizetype last = line.lastIndexOf(QLatin1Char('|'));
    if (first < 0 || last <= first) return {};
    return line.mid(first + 1, last - first - 1).split(QLatin1Char('|'));
}

// The offer (kind 7) of the open bill: the amount of "Prezzo complessivo offerto".
std::int64_t OfferTotalCents() {
    EstimatePrintEngine engine;
    PrintDocumentKind = 7;
    SetDefaultPrintLayout();
    SavePrintLayout(LayoutTarget::L);
    if (!ComposeBillDocument(engine, 7)) return NotAnAmount;
    const QString line = DumpComposition(engine).filter(QStringLiteral("|>Prezzo complessivo offerto|")).value(0);
    const QStringList cells = DumpCells(line);
    return cells.isEmpty() ? NotAnAmount : TextCents(cells.last());
}

// The comparison (kind 8) of the open bill against itself: its totals line(s), columns 2 to 9.
QList<QStringList> SelfComparisonTotals(bool twoLines) {
    CompareBillFile = BillFile + QStringLiteral(".c6d");
    EstimatePrintEngine engine;
    PrintDocumentKind = 8;
    SetDefaultPrintLayout();
    PrintLayout.ColumnPercents = {3, 7, 7, 7, 7, 10, 10, 10, 10};
    PrintLayout.OptionFlags[2] = twoLines;
    PrintLayout.OptionFlags[3] = false;
    SavePrintLayout(LayoutTarget::L);
    if (!ComposeBillDocument(engine, 8)) return {};
    QList<QStringList> totals;
    for (const QString& line : DumpComposition(engine))
        if (line.contains(QStringLiteral("|<Importo totale"))) totals << DumpCells(line).mid(2);
    return totals;
}

}  // namespace

class TestBillAmounts : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetProgramState();
        ResetBillEditorState();
    }
    void cleanup() {
        SetBillRecapWindow({});
        ResetBillEditorState();
    }

    // The figures worked here agree with those of tests/data/bill_amounts.py; under the old
    // rule (each row's amount summed, shares unrounded) the bill would show 4 299,12, labour
    // 1 740,78 and safety 132,62.
    void fixtureFigures() {
        const Expected e = Work(FixtureIntRows());
        QCOMPARE(e.works, std::int64_t(429911));
        QCOMPARE(e.labour, std::int64_t(174077));
        QCOMPARE(e.safety, std::int64_t(13263));
        QCOMPARE(e.measured, std::int64_t(29464));
        QCOMPARE(e.lumpSum, std::int64_t(400447));
        QCOMPARE(e.byCategory.at(1), std::int64_t(3475));
        QCOMPARE(e.byCategory.at(2), std::int64_t(25989));
        QCOMPARE(e.byCategory.at(3), std::int64_t(400447));
        QCOMPARE(e.groupAmounts, (std::vector<std::int64_t>{0, 2650, 24183, 0, 400026, 1806, 421, 825, 0}));
    }

    // The fixture: one works, labour and safety figure everywhere.
    void oneFigureEverywhere() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const Expected e = Work(FixtureIntRows());
        const std::int64_t exempt = e.labour + e.safety;
        // The discount spares the two shares: 1 873,40 + 90 % of 2 425,71 = 4 056,539.
        const std::int64_t net = exempt + DivRound((e.works - exempt) * 9, 10);
        QCOMPARE(net, std::int64_t(405654));
        const QString bill = WriteBill(folder, ToRowList(FixtureIntRows()));

        // Loaded from the main window: the bill's summary.
        LoadBill(true);
        QCOMPARE(Cents(BillWorksTotal), e.works);
        QCOMPARE(Cents(BillLabourTotal), e.labour);
        QCOMPARE(Cents(BillSafetyTotal), e.safety);
        QCOMPARE(Cents(BillNetTotal), net);

        // The editor: its total, its "Vari" page, the progressive total at the last row (the
        // footer of "Stampa Tabella" is the total's label).
        OpenInEditor();
        QCOMPARE(LabelCents(BillPanel.documentTotal), e.works);
        QCOMPARE(TextCents(BillPanel.labourTotal), e.labour);
        QCOMPARE(TextCents(BillPanel.safetyTotal), e.safety);
        QCOMPARE(Cents(BillEditor.GridWorksTotal), e.works);
        const int last = int(FixtureIntRows().size());
        BillCurrentCellChanged(last, BillColFirstCode);
        QCOMPARE(LabelCents(BillPanel.progressiveTotal), e.works);
        // Up to the row of the deduction of A.01: 0,85 + 0,34 - 0,17 = 1,02 at 12,50.
        BillCurrentCellChanged(4, BillColFirstCode);
        QCOMPARE(LabelCents(BillPanel.progressiveTotal), std::int64_t(1275));
        // A row shows its own amount: 0,85 x 12,50 = 10,625 -> 10,63.
        QCOMPARE(TextCents(BillGrid().cell(2, BillGrid().layout().amountColumn)), std::int64_t(1063));

        // The category totals of the editor: sections, work bodies, categories.
        ShowBillCategoryTotals();
        QCOMPARE(Cents(CategoryTotals.MeasuredTotal), e.measured);
        QCOMPARE(Cents(CategoryTotals.LumpSumTotal), e.lumpSum);
        QCOMPARE(TextCents(SumTotalText()), e.works);
        for (int level = 0; level < CategoryTotalsPageCount; ++level) {
            const TextGrid& grid = CategoryTotals.Grids[std::size_t(level)];
            const int total = LastTotalsLine(grid);
            QCOMPARE(grid.cell(total, TotalsDescriptionColumn), QString::fromLatin1(TotalLineCaption));
            QCOMPARE(TextCents(grid.cell(total, TotalsAmountColumn)), e.works);
        }
        QCOMPARE(TextCents(CategoryTotals.Grids[0].cell(1, TotalsAmountColumn)), e.byWorkBody.at(1));
        QCOMPARE(TextCents(CategoryTotals.Grids[1].cell(1, TotalsAmountColumn)), e.byCategory.at(1));

        // The recap from the editor, confirmed: it shows the editor's figures and stores them.
        const bool stored = StoreRecapFromEditor([&](RecapWindowState& recap) {
            QCOMPARE(TextCents(recap.WorksText), e.works);
            QCOMPARE(TextCents(recap.LabourText), e.labour);
            QCOMPARE(TextCents(recap.SafetyText), e.safety);
            QCOMPARE(TextCents(recap.NetText), net);
        });
        QVERIFY(stored);
        QCOMPARE(SummaryLineCents(bill, 4), e.works);
        QCOMPARE(SummaryLineCents(bill, 5), net);
        QCOMPARE(SummaryLineCents(bill, 130), e.safety);
        QCOMPARE(SummaryLineCents(bill, 131), e.labour);

        // The category summary, by category and by work body, and its chart data.
        CategorySummaryState summary;
        SetupCategorySummary(summary, 1, false, 0, 1);
        QCOMPARE(TextCents(summary.TotalText), e.works);
        std::map<int, std::int64_t> lines;
        for (const SummaryLine& line : summary.Lines) lines[CatLevel2(line.CategoryCode)] = Cents(line.Amount);
        QCOMPARE(lines, (std::map<int, std::int64_t>{{1, e.byCategory.at(1)}, {2, e.byCategory.at(2)},
                                                      {3, e.byCategory.at(3)}}));
        QVERIFY(WriteCategoryChartData(summary));
        QStringList chart;
        QVERIFY(ReadLineFile(ChartDataPath(), chart));
        std::int64_t charted = 0;
        for (int i = 2; i < chart.size(); i += 2) charted += TextCents(chart[i]);
        QCOMPARE(charted, e.works);
        summary.LevelChoice = 0;
        RebuildCategorySummary(summary);
        QCOMPARE(TextCents(summary.TotalText), e.byWorkBody.at(1) + e.byWorkBody.at(2));
        QCOMPARE(Cents(summary.Lines.at(0).Amount), e.byWorkBody.at(1));
        CloseCategorySummary(summary);

        // The print: every "Sommano", every labour line, the partials of the two sections, the
        // final total and the recap.
        EstimatePrintEngine engine;
        const QStringList dump = Compose(engine);
        QVERIFY(!dump.isEmpty());
        QCOMPARE(Sum(SommanoAmounts(dump)), e.works);
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        QTemporaryDir temp;
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        const QString pdfFolder = keep.isEmpty() ? temp.path() : QString::fromLocal8Bit(keep);
        QDir().mkpath(pdfFolder);
        const QString pdf = pdfFolder + QStringLiteral("/Importi.pdf");
        QVERIFY(WritePagesToPdf(engine, pdf, 1, PrintPageCount));
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(!text.isEmpty());
        const QString a = QString::fromLatin1(kAmountPattern);
        QCOMPARE(Sum(AllCents(text, QStringLiteral("Sommano [^\\n]*\\s") + a + QStringLiteral("\\s*\\n"))), e.works);
        QCOMPARE(OneCents(text, QStringLiteral("Totale euro\\s+") + a), e.works);
        QCOMPARE(OneCents(text, QStringLiteral("Totale Computo Metrico euro\\s+") + a), e.works);
        QCOMPARE(OneCents(text, QStringLiteral("Parziale Lavori a MISURA euro\\s+") + a), e.measured);
        QCOMPARE(OneCents(text, QStringLiteral("Parziale Lavori a CORPO euro\\s+") + a), e.lumpSum);
        QCOMPARE(Sum(AllCents(text, QStringLiteral("incidenza [\\d,]+% costo ") + a)), e.labour);
        QCOMPARE(OneCents(text, QStringLiteral("\\(Manodopera: [\\d,]+% euro\\s+") + a + QStringLiteral("\\)")),
                 e.labour);
        QCOMPARE(OneCents(text, QStringLiteral("per la manodopera euro\\s+") + a), e.labour);
        QCOMPARE(OneCents(text, QStringLiteral("per la sicurezza euro\\s+") + a), e.safety);
        QCOMPARE(OneCents(text, QStringLiteral("Ribasso\\s[^)]*su euro\\s+") + a), e.works - exempt);
        QCOMPARE(OneCents(text, QStringLiteral("manodopera\\)\\s+") + a), net);
    }

    // A variation of 12,35% either way, with safety and labour each spared or not: the recap
    // window, the summary file and the printed recap give one net amount and one total (a sum
    // at 10% of the net), worked here in cents; the word carries the sign.
    void recapOneRule_data() {
        QTest::addColumn<bool>("increase");
        QTest::addColumn<bool>("safetyExempt");
        QTest::addColumn<bool>("labourExempt");
        for (bool increase : {false, true})
            for (bool safety : {false, true})
                for (bool labour : {false, true})
                    QTest::addRow("%s, safety %s, labour %s", increase ? "increase" : "discount",
                                  safety ? "exempt" : "subject", labour ? "exempt" : "subject")
                        << increase << safety << labour;
    }
    void recapOneRule() {
        QFETCH(bool, increase);
        QFETCH(bool, safetyExempt);
        QFETCH(bool, labourExempt);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const Expected e = Work(FixtureIntRows());
        const std::int64_t exempt = (safetyExempt ? e.safety : 0) + (labourExempt ? e.labour : 0);
        // 4 299,11 works, 132,63 safety, 1 740,77 labour; the rest varies by 12,35%.
        const std::int64_t net = exempt + DivRound((e.works - exempt) * (increase ? 11235 : 8765), 10000);
        const std::int64_t sum = DivRound(net * 10, 100);
        const std::int64_t total = net + sum;
        const QString bill = WriteBill(folder, ToRowList(FixtureIntRows()), safetyExempt, labourExempt);
        OpenInEditor();
        QVERIFY(StoreRecapFromEditor([&](RecapWindowState& recap) {
            recap.AutoRecalc = true;
            recap.PercentText = QStringLiteral("12,35");
            RecapFieldLeft(recap, RecapField::Percent);
            RecapVariationClicked(recap, increase);
            QCOMPARE(TextCents(recap.NetText), net);
            recap.Sums.setCell(1, RecapDescColumn, QStringLiteral("IVA"));
            recap.Sums.setCell(1, RecapPercColumn, QStringLiteral("10"));
            RecapGridEnter(recap, RecapGrid::Sums, 1, RecapPercColumn);
            QCOMPARE(TextCents(recap.Sums.cell(1, RecapAmountColumn)), sum);
            QCOMPARE(TextCents(recap.TotalText.mid(recap.TotalText.lastIndexOf(QLatin1Char(' ')) + 1)), total);
        }));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.messages().join(QLatin1Char('\n'))));
        QCOMPARE(SummaryLineCents(bill, 2), increase ? 1235 : -1235);
        QCOMPARE(SummaryLineCents(bill, 5), net);
        QCOMPARE(SummaryLineCents(bill, 69), sum);

        // Loaded again (the print's way): the same figures.
        LoadBill(true);
        QCOMPARE(Cents(BillNetTotal), net);
        QCOMPARE(Cents(ComputeBillGrandTotal()), total);

        EstimatePrintEngine engine;
        QVERIFY(!Compose(engine).isEmpty());
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        QTemporaryDir temp;
        const QString pdf = temp.path() + QStringLiteral("/Riepilogo.pdf");
        QVERIFY(WritePagesToPdf(engine, pdf, 1, PrintPageCount));
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        const QRegularExpressionMatch said = QRegularExpression(QStringLiteral("(Aumento|Ribasso)\\s+12,35%")).match(text);
        QVERIFY2(said.hasMatch(), qPrintable(text));
        QCOMPARE(said.captured(1), increase ? QStringLiteral("Aumento") : QStringLiteral("Ribasso"));
        QVERIFY(!text.contains(QStringLiteral("-12,35")));
        const qsizetype at = said.capturedEnd();
        // The net amount: the last figure before the sums.
        const QString variation = text.mid(at, text.indexOf(QStringLiteral("Somme a disposizione"), at) - at);
        const QList<std::int64_t> figures = AllCents(variation, QString::fromLatin1(kAmountPattern));
        QVERIFY2(!figures.isEmpty(), qPrintable(variation));
        QCOMPARE(figures.last(), net);
        if (exempt != 0) QCOMPARE(figures.first(), e.works - exempt);  // "su euro ..." whole
        QCOMPARE(OneCents(text, QStringLiteral("IVA\\s+10%\\s+") + QString::fromLatin1(kAmountPattern)), sum);
        const QList<std::int64_t> totals =
            AllCents(text, QStringLiteral("T\\s*o\\s*t\\s*a\\s*l\\s*e\\s+") + QString::fromLatin1(kAmountPattern));
        QVERIFY2(!totals.isEmpty(), qPrintable(text));
        QCOMPARE(totals.last(), total);
    }

    // The panel's "Parziali" and "Totali" sum the article's group amounts; after typing,
    // "Salva" writes the computed figures into the bill's summary ("Ricalcolo automatico" on),
    // and the recap's "OK" finds and keeps them.
    void panelAndSummaryAfterTyping() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // C.01 at 1,45: 0,50 in category 1 and 1,50 in category 2, two groups: 0,725 -> 0,73
        // and 2,175 -> 2,18 (not 2,00 x 1,45 = 2,90). A.02: 2 x 85 = 170,00.
        RowNode first = FixtureRow(104, "C.01", {QStringLiteral("0,5")}, QString(), 1.45);
        first.CategoryCode = PackCategory(0, 1, 0);
        RowNode second = FixtureRow(104, "C.01", {QStringLiteral("1,5")}, QString(), 1.45);
        second.CategoryCode = PackCategory(0, 2, 0);
        const QString bill = WriteBill(folder, {first, second, FixtureRow(102, "A.02", {QStringLiteral("2")}, QString(), 85)});
        OpenInEditor();
        BillCurrentCellChanged(2, BillColFirstCode);
        QCOMPARE(LabelCents(BillPanel.partialAmount), std::int64_t(291));
        QCOMPARE(LabelCents(BillPanel.totalAmount), std::int64_t(291));
        BillCurrentCellChanged(1, BillColFirstCode);
        QCOMPARE(LabelCents(BillPanel.partialAmount), std::int64_t(73));
        QCOMPARE(LabelCents(BillPanel.totalAmount), std::int64_t(291));
        QCOMPARE(LabelCents(BillPanel.documentTotal), std::int64_t(17291));

        // A.02 typed to 3: 255,00; the bill 257,91, 10% off 232,119 -> 232,12.
        const int factor = BillGrid().layout().firstFactorColumn;
        PlayKeys(QStringLiteral("@3,%1|=3|E").arg(factor));
        QCOMPARE(LabelCents(BillPanel.documentTotal), std::int64_t(25791));
        QCOMPARE(SummaryLineCents(bill, 4), std::int64_t(0));  // not saved yet
        QCOMPARE(SaveBillOrAsk({}), BillSaveOutcome::Saved);  // "Salva"
        QCOMPARE(SummaryLineCents(bill, 4), std::int64_t(25791));
        QCOMPARE(SummaryLineCents(bill, 5), std::int64_t(23212));
        QVERIFY(StoreRecapFromEditor([](RecapWindowState& recap) {
            QCOMPARE(TextCents(recap.WorksText), std::int64_t(25791));
            QCOMPARE(TextCents(recap.NetText), std::int64_t(23212));
        }));
        QCOMPARE(SummaryLineCents(bill, 4), std::int64_t(25791));
        QCOMPARE(SummaryLineCents(bill, 5), std::int64_t(23212));

        // With "Ricalcolo automatico" off the summary keeps what was typed in it, and its works
        // amount is the rows' all the same: A.02 typed to 4 is 340,00, the bill 342,91.
        LoadBillSummary();
        BillAutoRecalc = false;
        BillNetTotal = 100;
        BillSums[1] = {QStringLiteral("Allacciamenti"), 0, 250};
        QVERIFY(SaveBillSummary());
        PlayKeys(QStringLiteral("@3,%1|=4|E").arg(factor));
        QCOMPARE(SaveBillOrAsk({}), BillSaveOutcome::Saved);
        QCOMPARE(SummaryLineCents(bill, 4), std::int64_t(34291));
        QCOMPARE(SummaryLineCents(bill, 5), std::int64_t(10000));
        QCOMPARE(SummaryLineCents(bill, 72), std::int64_t(25000));  // the second sum's amount
        QCOMPARE(SummaryLineCents(bill, 6), std::int64_t(0));        // still off
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.messages().join(QLatin1Char('\n'))));
    }

    // A sorted print keeps the bill's groups: the same "Sommano" amounts, total and labour.
    void sortedPrintKeepsTheGroups_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("ascending");
        QTest::newRow("by code") << 1 << true;
        QTest::newRow("by alphanumeric code, descending") << 2 << false;
        QTest::newRow("by work body") << 5 << true;
        QTest::newRow("by category") << 6 << false;
    }
    void sortedPrintKeepsTheGroups() {
        QFETCH(int, order);
        QFETCH(bool, ascending);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const Expected e = Work(FixtureIntRows());
        WriteBill(folder, ToRowList(FixtureIntRows()));
        EstimatePrintEngine engine;
        const QStringList dump = Compose(engine, [&](PrintLayoutRecord& l) {
            l.SortOrder = order;
            l.SortAscending = ascending;
            l.HighlightLumpSum = false;
        });
        QList<std::int64_t> printed = SommanoAmounts(dump);
        std::vector<std::int64_t> amounts(printed.begin(), printed.end());
        std::vector<std::int64_t> groups;
        for (std::int64_t amount : e.groupAmounts)
            if (amount != 0) groups.push_back(amount);  // the comment rows have no "Sommano"
        std::sort(amounts.begin(), amounts.end());
        std::sort(groups.begin(), groups.end());
        QCOMPARE(amounts, groups);
        const QString end = dump.filter(QStringLiteral("Totale euro")).value(0);
        QVERIFY2(end.contains(QStringLiteral("|%1|").arg(FormatNumber(12, true, double(e.works) / 100))),
                 qPrintable(end));
        QVERIFY2(end.contains(QStringLiteral(" %1)").arg(FormatNumber(12, true, double(e.labour) / 100))),
                 qPrintable(end));
    }

    // Property: over generated bills, the printed group amounts add up to the total the editor
    // shows and the recap stores in ".c6t", and to the rows worked in whole cents.
    void randomBillsShowOneTotal() {
        std::mt19937 random(4141);
        static const struct {
            std::int32_t code;
            const char* alpha;
        } articles[] = {{101, "A.01"}, {102, "A.02"}, {103, "B.01"}, {104, "C.01"}, {1234, "D.01"}};
        for (int round = 0; round < 12; ++round) {
            TempProgramFolder folder;
            ScriptedDialogs dialogs;
            std::vector<IntRow> rows;
            const int count = 5 + int(random() % 40);
            IntRow previous;
            for (int i = 0; i < count; ++i) {
                if (random() % 12 == 0) {
                    rows.push_back(IntRow{0, "", 0, {}, 0, 0, 0, 0, 0, 0, "Capitolo"});
                    continue;
                }
                IntRow r = previous;
                if (i == 0 || previous.code == 0 || random() % 3 == 0) {
                    const auto& a = articles[random() % 5];
                    r.code = a.code;
                    r.alpha = a.alpha;
                }
                if (i == 0 || r.price == 0 || random() % 6 == 0) r.price = 1 + std::int64_t(random() % 300000);
                if (i == 0 || random() % 6 == 0) r.labour = random() % 3 ? std::int64_t(random() % 6000) : 0;
                if (i == 0 || random() % 8 == 0) r.safety = random() % 2 ? std::int64_t(random() % 600) : 0;
                if (i == 0 || random() % 8 == 0) r.lumpSum = int(random() % 4 == 0);
                if (i == 0 || random() % 8 == 0) {
                    r.workBody = int(random() % 3);
                    r.category = int(random() % 4);
                }
                r.factors.clear();
                const int factors = 1 + int(random() % 3);
                for (int k = 0; k < factors; ++k) {
                    std::int64_t f = 1 + std::int64_t(random() % 2000);
                    if (k == 0 && random() % 6 == 0) f = -f;  // a deduction
                    r.factors.push_back(f);
                }
                r.comment = "";
                previous = r;
                rows.push_back(r);
            }
            const Expected e = Work(rows);
            const QString bill = WriteBill(folder, ToRowList(rows));
            OpenInEditor();
            QCOMPARE(LabelCents(BillPanel.documentTotal), e.works);
            QCOMPARE(TextCents(BillPanel.labourTotal), e.labour);
            QVERIFY(StoreRecapFromEditor());
            QCOMPARE(SummaryLineCents(bill, 4), e.works);
            QCOMPARE(SummaryLineCents(bill, 131), e.labour);
            QCOMPARE(SummaryLineCents(bill, 130), e.safety);
            const int order = std::array<int, 4>{0, 1, 2, 6}[random() % 4];
            EstimatePrintEngine engine;
            const QStringList dump = Compose(engine, [&](PrintLayoutRecord& l) {
                l.SortOrder = order;
                l.HighlightLumpSum = random() % 2 == 0;
            });
            QCOMPARE(Sum(SommanoAmounts(dump)), e.works);
            const QString end = dump.filter(QStringLiteral("Totale euro")).value(0);
            QVERIFY2(end.contains(QStringLiteral("|%1|").arg(FormatNumber(12, true, double(e.works) / 100))),
                     qPrintable(end));
            // The offer prices the same groups.
            QCOMPARE(OfferTotalCents(), e.works);
            // The bill against itself: each side its total, no difference, in either layout.
            const bool twoLines = random() % 2 == 0;
            const QList<QStringList> totals = SelfComparisonTotals(twoLines);
            const QString works = FormatNumber(12, true, double(e.works) / 100);
            if (twoLines) {
                QCOMPARE(totals.size(), 2);
                QCOMPARE(totals[0], QStringList({"", "", "", "", "", works, "", ""}));
                QCOMPARE(totals[1], QStringList({"", "", "", "", "", works, "", ""}));
            } else {
                QCOMPARE(totals.size(), 1);
                QCOMPARE(totals[0], QStringList({"", "", "", "", works, works, "", ""}));
            }
        }
    }
};

QUIB_TEST_MAIN(TestBillAmounts)
#include "tst_bill_amounts.moc"
