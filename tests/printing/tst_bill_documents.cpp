// The bill documents (kinds 0 to 5), the category list and the offer (kinds 6 and 7),
// composed from a small job on disk and checked on their key lines through the composition
// dump; then each kind drawn into a PDF file and read back with poppler's tools.
//
// QUIB_DUMP=1 prints every composition; QUIB_KEEP_PAGES=<folder> keeps the PDF files.
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/row_file.h"
#include "estimating/bill_fixture.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"
#include "prints/bill_preview.h"
#include "prints/estimate_print.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "support/scripted_dialogs.h"
#include "support/pdf_tools.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

// Articles of the job besides those of the fixture.
struct ExtraArticle {
    FixtureArticle article;
    QStringList paragraphs;
    bool notPrinted = false;
};

const QList<ExtraArticle>& ExtraArticles() {
    static const QList<ExtraArticle> articles = {
        {{105, "E.01", "", 30, "kg"},
         {QStringLiteral("Acciaio in barre ad aderenza migliorata per cemento armato."),
          QStringLiteral("Compresi sfridi, legature e distanziatori."),
          QStringLiteral("Misurato a peso teorico.")}},
        {{106, "F.01", "", 7, "cad"}, {QStringLiteral("Voce riservata alla direzione lavori")}, true},
    };
    return articles;
}

void WriteExtraArticle(PriceListSlot slot, const ExtraArticle& extra) {
    ResetArticleData(false);
    ArticleData.Code = extra.article.code;
    ArticleData.AlphaCode = QString::fromUtf8(extra.article.alpha);
    ArticleData.Unit = QString::fromUtf8(extra.article.unit);
    ArticleData.Prices = {extra.article.price, 0, 0};
    ArticleData.NotPrinted = extra.notPrinted ? 1 : 0;
    for (const QString& paragraph : extra.paragraphs) {
        AppendDescriptionText(ArticleData.ShortText, paragraph);
        AppendDescriptionText(ArticleData.FullText, paragraph);
    }
    int node = NoArticle;
    if (OpenPriceListFiles(slot)) {
        SaveArticle(node, slot);
        ClosePriceListFiles();
    }
}

// The fixture job, the extra articles (and more) in the bill's own list, and the bill's summary.
QString WriteJob(const QString& folder, const RowList& rows, const RowFileHeader* header = nullptr,
                 const QList<ExtraArticle>& more = {}) {
    const QString bill = WriteFixtureJob(folder, rows);
    const QString base = StripExt(bill);
    LoadPriceList(base, 0);
    for (const ExtraArticle& extra : ExtraArticles() + more) WriteExtraArticle(0, extra);
    FreeArticleList(0);
    PriceListFile[0].clear();
    ResetArticleData(false);
    if (header) SaveRowFile(bill, rows, *header);
    return bill;
}

RowList Repeated(int times) {
    RowList rows;
    for (int i = 0; i < times; ++i)
        for (const RowNode& row : FixtureBillRows()) rows.push_back(row);
    return rows;
}

struct Job {
    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    EstimatePrintEngine engine;
    QString bill;
    QStringList dump;

    explicit Job(const RowList& rows = FixtureBillRows(), const RowFileHeader* header = nullptr,
                 const QList<ExtraArticle>& more = {}) {
        Settings.AllJobsInWorkingFolder = false;
        bill = WriteJob(folder.path(QStringLiteral("job")), rows, header, more);
        SetCurrentBill(bill);
    }
    // The layout of the kind as a settings dialog leaves it for the print in hand, then the
    // document composed through the engine's entry.
    bool compose(int kind, const std::function<void(PrintLayoutRecord&)>& tweak = {}) {
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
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
    // The first line holding all the parts, or empty.
    QString line(const QStringList& parts) const {
        for (const QString& l : dump) {
            bool all = true;
            for (const QString& p : parts) all = all && l.contains(p);
            if (all) return l;
        }
        return QString();
    }
    QString line(const QString& part) const { return line(QStringList{part}); }
    int count(const QString& part) const {
        int n = 0;
        for (const QString& l : dump) n += l.contains(part) ? 1 : 0;
        return n;
    }
    // The cells of a dumped line (between its first and last "|").
    static QStringList cells(const QString& line) {
        const qsizetype first = line.indexOf(QLatin1Char('|'));
        const qsizetype last = line.lastIndexOf(QLatin1Char('|'));
        if (first < 0 || last <= first) return {};
        return line.mid(first + 1, last - first - 1).split(QLatin1Char('|'));
    }
    // The marks of a dumped line (after its last "|").
    static QStringList marks(const QString& line) {
        return line.mid(line.lastIndexOf(QLatin1Char('|')) + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // The descriptions of the table lines, joined by blanks (alignment signs dropped).
    QString descriptions() const {
        QStringList texts;
        for (const RigaStCmet& l : engine.BillLines.lines()) texts << l.Slav;
        for (const RigaStLcat& l : engine.CategoryLines.lines()) texts << l.Scol1d;
        return texts.join(QLatin1Char(' '));
    }
};

// Category codes of the by-category prints: four rows, repeated five times: 1/1/0 A.01 2 x
// 12,50 = 25,00; 1/2/0 A.02 1 x 85,00 = 85,00; 2/1/0 C.01 10 x 18,40 = 184,00; 1/1/0 A.01 4 x
// 12,50 = 50,00 (the bill 1 720,00).
RowList CategoryRows() {
    const auto in = [](RowNode row, int workBody, int category) {
        row.CategoryCode = workBody * 1000000 + category * 1000;
        return row;
    };
    RowList rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(in(FixtureRow(101, "A.01", {QStringLiteral("2")}, QString(), 12.5), 1, 1));
        rows.push_back(in(FixtureRow(102, "A.02", {QStringLiteral("1")}, QString(), 85), 1, 2));
        rows.push_back(in(FixtureRow(104, "C.01", {QStringLiteral("10")}, QString(), 18.4), 2, 1));
        rows.push_back(in(FixtureRow(101, "A.01", {QStringLiteral("4")}, QString(), 12.5), 1, 1));
    }
    return rows;
}

// The names of work bodies 1 and 2 and of categories 1 "Scavi" and 2 "Murature", in the
// bill's own list.
bool NameCategories(const Job& job, const QString& first, const QString& second) {
    LoadPriceList(StripExt(job.bill), 0);
    ClearCategoryNames();
    CategoryNames[0][1] = first;
    CategoryNames[0][2] = second;
    CategoryNames[1][1] = QStringLiteral("Scavi");
    CategoryNames[1][2] = QStringLiteral("Murature");
    const bool saved = SaveCategoryNames(true, 0);
    FreeArticleList(0);
    PriceListFile[0].clear();
    ClearCategoryNames();
    return saved;
}

// tests/data/carried_totals.py over a PDF: its exit code and its report.
std::pair<int, QString> CheckCarriedTotals(const QString& pdf) {
    QProcess check;
    check.start(QStringLiteral("python3"), {QStringLiteral(QUIB_TEST_DATA) + QStringLiteral("/carried_totals.py"), pdf});
    if (!check.waitForFinished(60000) || check.exitStatus() != QProcess::NormalExit) return {-1, QString()};
    return {check.exitCode(), QString::fromUtf8(check.readAllStandardOutput())};
}

QString Amount(double x) { return FormatNumber(12, true, x); }

// Table columns in the dump: 0 column 1, 1 column 2, 2 the description, 3 to 9 columns 3 to 9.
QString Column(const QString& dumpLine, int column) {
    const QStringList c = Job::cells(dumpLine);
    const int index = column == 0 ? 2 : (column <= 2 ? column - 1 : column);
    return index < c.size() ? c[index] : QStringLiteral("<none>");
}

}  // namespace

class TestBillDocuments : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetProgramState();
        ResetBillEditorState();
    }

    // An article group: its measurement lines, the positive and negative sums, "Sommano";
    // a price change starts a group of its own.
    void articleGroups_data() {
        QTest::addColumn<bool>("sums");
        QTest::newRow("positive and negative sums") << true;
        QTest::newRow("sums off") << false;
    }
    void articleGroups() {
        QFETCH(bool, sums);
        Job job({FixtureRow(101, "A.01", {QStringLiteral("5")}, QString(), 12.5),
                 FixtureRow(101, "A.01", {QStringLiteral("-2")}, QString(), 12.5),
                 FixtureRow(101, "A.01", {QStringLiteral("4")}, QString(), 13)});
        QVERIFY(job.compose(0, [&](PrintLayoutRecord& l) { l.OptionFlags[10] = sums; }));
        const int red = PrintLayout.NegativeColour;
        QVERIFY(red != 0);

        QCOMPARE(job.count(QStringLiteral(">Sommano m³")), 2);
        const QString first = job.line(QStringLiteral(">Sommano m³"));
        QCOMPARE(Column(first, 7), QStringLiteral("3,00"));
        QCOMPARE(Column(first, 8), QStringLiteral("12,50"));
        QCOMPARE(Column(first, 9), QStringLiteral("37,50"));
        const QString second = job.dump.filter(QStringLiteral(">Sommano m³")).last();
        QCOMPARE(Column(second, 7), QStringLiteral("4,00"));
        QCOMPARE(Column(second, 8), QStringLiteral("13,00"));
        QCOMPARE(Column(second, 9), QStringLiteral("52,00"));

        // The negative measurement is drawn in the negative colour, the others are not.
        int negativeLines = 0;
        for (const RigaStCmet& l : job.engine.BillLines.lines()) {
            if (l.Scol[6] == FormatNumber(12, true, -2.0)) {
                QCOMPARE(l.Colore, red);
                ++negativeLines;
            }
            if (l.Scol[6] == QStringLiteral("5,00")) QCOMPARE(l.Colore, 0);
        }
        QCOMPARE(negativeLines, sums ? 2 : 1);
        if (!sums) {
            QCOMPARE(job.count(QStringLiteral("Somme ")), 0);
            return;
        }
        QCOMPARE(Column(job.line(QStringLiteral(">Somme positive m³")), 7), QStringLiteral("5,00"));
        const QString negative = job.line(QStringLiteral(">Somme negative m³"));
        QVERIFY(negative.contains(QStringLiteral("c=%1").arg(red, 6, 16, QLatin1Char('0')).toUpper()));
        // Only the last group has no negative sum.
        QCOMPARE(job.count(QStringLiteral("Somme positive")), 1);
        // The rule under the values sits on the line before the sums.
        const qsizetype at = job.dump.indexOf(job.line(QStringLiteral(">Somme positive m³")));
        QVERIFY(Job::marks(job.dump[at - 1]).contains(QStringLiteral("v")));
    }

    // The columns and lines of each bill kind on the fixture.
    void billKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("0 priced bill") << 0
                                       << QStringList{QStringLiteral("|>Fondazioni|2,00|3,50|1,50||10,50|||"),
                                                      QStringLiteral("|>Sommano m³|||||27,50|12,50|343,75|"),
                                                      QStringLiteral("<(dodici/50)"),
                                                      QStringLiteral("<Manodopera: incidenza 30% costo 309,12"),
                                                      QStringLiteral("Totale euro")}
                                       << QStringList{QStringLiteral("Riportare")};
        QTest::newRow("1 quantities only") << 1
                                           << QStringList{QStringLiteral("|>Sommano m³|||||27,50|||"),
                                                          QStringLiteral("|>Fondazioni|2,00|3,50|1,50||10,50|||")}
                                           << QStringList{QStringLiteral("12,50"), QStringLiteral("343,75"),
                                                          QStringLiteral("Totale"), QStringLiteral("(dodici"),
                                                          QStringLiteral("Manodopera")};
        QTest::newRow("2 summary") << 2
                                   << QStringList{QStringLiteral("|>Sommano m³|||||27,50|12,50|343,75|"),
                                                  QStringLiteral("|<Piano terra|"), QStringLiteral("Totale euro")}
                                   << QStringList{QStringLiteral("Fondazioni"), QStringLiteral("10,50")};
        QTest::newRow("3 estimate") << 3
                                    << QStringList{QStringLiteral("|>Fondazioni|||||10,50|||"),
                                                   QStringLiteral("|>Sommano m³|||||27,50|12,50|343,75|")}
                                    << QStringList{QStringLiteral("3,50")};
        QTest::newRow("4 price list") << 4
                                      << QStringList{QStringLiteral("|1||<A.01)|"),
                                                     QStringLiteral("|>(dodici/50) / m³||||||12,50||"),
                                                     QStringLiteral("|>in Lire (ventiquattromiladuecentotre)||||||24 203||"),
                                                     QStringLiteral("|>30% Manodopera|")}
                                      << QStringList{QStringLiteral("Sommano"), QStringLiteral("riservata"),
                                                     QStringLiteral("F.01"), QStringLiteral("Totale"),
                                                     QStringLiteral("Fondazioni")};
        QTest::newRow("5 descriptive list") << 5 << QStringList{QStringLiteral("|>m³||||||||")}
                                            << QStringList{QStringLiteral("12,50"), QStringLiteral("Lire"),
                                                           QStringLiteral("dodici"), QStringLiteral("riservata")};
    }
    void billKinds() {
        QFETCH(int, kind);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        RowList rows = FixtureBillRows();
        rows.push_back(FixtureRow(106, "F.01", {QStringLiteral("3")}, QString(), 7));
        Job job(rows);
        QVERIFY(job.compose(kind));
        QCOMPARE(PrintPageCount, 1);
        const QString all = job.dump.join(QLatin1Char('\n'));
        for (const QString& text : present) QVERIFY2(all.contains(text), qPrintable(text + "\n" + all));
        for (const QString& text : absent) QVERIFY2(!all.contains(text), qPrintable(text + "\n" + all));
        // One page-end line, the last: the final total where amounts are carried.
        QCOMPARE(job.count(QStringLiteral(" t4 ")), 1);
        const QString end = job.dump.last();
        QVERIFY(end.contains(QStringLiteral(" t4 ")));
        const QString total = kind == 0 || kind == 2 || kind == 3 ? Amount(11134.15 + 21) : QString();
        QCOMPARE(Column(end, 9), total);
    }

    // The labour cost of the final total is the sum of the groups' shares as their lines show
    // them, each rounded once: the bill's labour total.
    void labourTotalSumsTheGroupShares() {
        RowNode walls = FixtureRow(104, "C.01", {QStringLiteral("3")}, QString(), 18.4);  // 55,20
        RowNode paint = FixtureRow(1234, "D.01", {QStringLiteral("1")}, QString(), 4.25);  // 4,25
        walls.LabourPercent = paint.LabourPercent = 3;  // 1,656 -> 1,66 and 0,1275 -> 0,13
        Job job({walls, paint});
        QVERIFY(job.compose(0));
        QVERIFY(!job.line(QStringLiteral("Manodopera: incidenza 3% costo 1,66")).isEmpty());
        QVERIFY(!job.line(QStringLiteral("Manodopera: incidenza 3% costo 0,13")).isEmpty());
        const QString end = job.line(QStringLiteral("Totale euro"));
        // 1,66 + 0,13; 1,79 of 59,45 is 3,01 %.
        QVERIFY2(end.contains(QStringLiteral("(Manodopera: 3,01% euro")) && end.contains(QStringLiteral(" 1,79)")),
                 qPrintable(end));
        QCOMPARE(Column(end, 9), QStringLiteral("59,45"));
    }

    // Carry lines over pages: "a Riportare" and "Riporto" with the same running total.
    void carryForward() {
        Job job(Repeated(4));
        QVERIFY(job.compose(0));
        QVERIFY(PrintPageCount >= 2);
        const QString out = job.line(QStringLiteral("a Riportare"));
        const QString in = job.line(QStringLiteral("Riporto"));
        QVERIFY(out.startsWith(QStringLiteral("p1 ")) && out.contains(QStringLiteral(" t4 ")));
        QVERIFY(in.startsWith(QStringLiteral("p2 l1 t3 ")));
        QVERIFY(!Column(out, 9).isEmpty());
        QCOMPARE(Column(in, 9), Column(out, 9));
        QCOMPARE(job.count(QStringLiteral(" t4 ")), PrintPageCount);
        QCOMPARE(Column(job.dump.last(), 9), Amount(4 * 11134.15));
    }

    // The recap: works, the shares kept out of the variation, the variation and its base.
    void recap() {
        RowNode row = FixtureRow(103, "B.01", {QStringLiteral("10")}, QString(), 5000);
        row.SafetyPercent = 2;
        row.LabourPercent = 4;
        RowFileHeader header = FixtureHeader(QString());
        header.NoDiscountOnSafety = true;
        header.NoDiscountOnLabour = true;
        Job job({row}, &header);
        BillVariationPercent = -10;
        BillAutoRecalc = true;
        QVERIFY(SaveBillSummary());
        QVERIFY(job.compose(0, [](PrintLayoutRecord& l) { l.OptionFlags[11] = true; }));

        QCOMPARE(job.count(QStringLiteral("^R I E P I L O G O")), 1);
        QCOMPARE(Column(job.line(QStringLiteral("Totale Computo Metrico")), 9), Amount(50000));
        QCOMPARE(Column(job.line(QStringLiteral("<di cui  per la sicurezza")), 9), Amount(1000));
        QCOMPARE(Column(job.line(QStringLiteral("< e per la manodopera")), 9), Amount(2000));
        const QString text = job.descriptions().simplified();
        const QRegularExpression variation(
            QStringLiteral("Ribasso 10(,00)?% su euro %1 \\(esclusi dal totale gli oneri per la sicurezza e la "
                           "manodopera\\)")
                .arg(QRegularExpression::escape(Amount(47000).simplified())));
        QVERIFY2(variation.match(text).hasMatch(), qPrintable(text));
        // The net amount beside the last line of the variation: 3 000 + 90 % of 47 000.
        const QString last = job.line(QStringLiteral("manodopera)"));
        QCOMPARE(Column(last, 9), Amount(45300));
        QCOMPARE(Column(job.line(QStringLiteral(">T o t a l e ")), 9), Amount(45300));
        // The recap comes after the final total.
        QVERIFY(job.dump.indexOf(job.line(QStringLiteral("Totale euro"))) <
                job.dump.indexOf(job.line(QStringLiteral("R I E P I L O G O"))));
    }

    // A description longer than the line limit ends with "...".
    void descriptionLimit_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("cut");
        QTest::newRow("two of three paragraphs") << 2 << true;
        QTest::newRow("three of three") << 3 << false;
    }
    void descriptionLimit() {
        QFETCH(int, limit);
        QFETCH(bool, cut);
        Job job({FixtureRow(105, "E.01", {QStringLiteral("100")}, QString(), 30)});
        for (int kind : {0, 7}) {
            QVERIFY(job.compose(kind, [&](PrintLayoutRecord& l) {
                l.LimitDescriptionLines = true;
                l.DescriptionMaxLines = limit;
            }));
            const QString text = job.descriptions().simplified();
            QVERIFY2(text.contains(QStringLiteral("legature e distanziatori.")), qPrintable(text));
            QCOMPARE(text.contains(QStringLiteral("distanziatori. ...")), cut);
            QCOMPARE(text.contains(QStringLiteral("Misurato a peso teorico.")), !cut);
        }
    }

    // "Categoria" and "Totali x categorie": the rows in category order, groups whole, each
    // category once with its whole total; a title row goes with the article below it (the
    // last one, at the end) and opens no category. Totals worked by hand: category 1
    // 2 x 12,50 + 10 x 18,40 = 209,00; category 2 85,00.
    void categoryBreaks_data() {
        QTest::addColumn<bool>("totals");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("sequence");
        const QString one = QStringLiteral("|^1 - ");
        const QString two = QStringLiteral("|^2 - ");
        const QString a01 = QStringLiteral("|<A.01)");
        const QString a02 = QStringLiteral("|<A.02)");
        const QString c01 = QStringLiteral("|<C.01)");
        const QString title = QStringLiteral("Intonaci interni");
        const QString end = QStringLiteral("Ultime voci");
        const QString total1 = QStringLiteral("|^TOTALE categoria (1 - ");
        const QString total2 = QStringLiteral("|^TOTALE categoria (2 - ");
        QTest::newRow("totals, ascending")
            << true << true << QStringList{one, a01, title, c01, end, total1, two, a02, total2};
        QTest::newRow("totals, descending")
            << true << false << QStringList{two, a02, total2, one, a01, title, c01, end, total1};
        QTest::newRow("order alone") << false << true << QStringList{a01, title, c01, end, a02};
    }
    void categoryBreaks() {
        QFETCH(bool, totals);
        QFETCH(bool, ascending);
        QFETCH(QStringList, sequence);
        const auto inCategory = [](RowNode row, int category) {
            row.CategoryCode = category * 1000000 + category * 1000 + category;
            return row;
        };
        Job job({inCategory(FixtureRow(101, "A.01", {QStringLiteral("2")}, QString(), 12.5), 1),
                 inCategory(FixtureRow(102, "A.02", {QStringLiteral("1")}, QString(), 85), 2),
                 FixtureRow(0, "", {}, QStringLiteral("Intonaci interni")),
                 inCategory(FixtureRow(104, "C.01", {QStringLiteral("10")}, QString(), 18.4), 1),
                 FixtureRow(0, "", {}, QStringLiteral("Ultime voci"))});
        QVERIFY(job.compose(0, [&](PrintLayoutRecord& l) {
            l.OptionFlags[1] = totals;
            l.SortOrder = totals ? 0 : 3;  // the totals ask for "Categoria" whatever the order
            l.SortAscending = ascending;
            l.CategoryLevel = 1;
        }));
        const QString all = job.dump.join(QLatin1Char('\n'));
        qsizetype previous = -1;
        for (const QString& part : sequence) {
            const qsizetype at = all.indexOf(part, previous + 1);
            QVERIFY2(at > previous, qPrintable(part + QStringLiteral(" out of place:\n") + all));
            previous = at;
        }
        // Each category once; no title row opens a category of its own.
        QCOMPARE(job.count(QStringLiteral("|^1 - ")), totals ? 1 : 0);
        QCOMPARE(job.count(QStringLiteral("|^2 - ")), totals ? 1 : 0);
        QCOMPARE(job.count(QStringLiteral("0 - ")), 0);
        const QStringList totalLines = job.dump.filter(QStringLiteral("^TOTALE categoria ("));
        QCOMPARE(totalLines.size(), totals ? 2 : 0);
        if (totals) {
            QCOMPARE(Column(job.line(QStringLiteral("|^TOTALE categoria (1 - ")), 9), Amount(209));
            QCOMPARE(Column(job.line(QStringLiteral("|^TOTALE categoria (2 - ")), 9), Amount(85));
        }
        QCOMPARE(Column(job.dump.last(), 9), Amount(294));
    }

    // "Totali x categorie" at each level of "Categorie da utilizzare nelle stampe", on a bill
    // with two categories in work body 1 and category 1 in both work bodies, the four rows
    // repeated five times: 1/1/0 A.01 2 x 12,50 = 25,00; 1/2/0 A.02 1 x 85,00 = 85,00;
    // 2/1/0 C.01 10 x 18,40 = 184,00; 1/1/0 A.01 4 x 12,50 = 50,00. Totals worked by hand:
    // "Tutte": 1/1/0 5 x 75 = 375,00, 1/2/0 425,00, 2/1/0 920,00; categories: 1 5 x 259 =
    // 1 295,00, 2 425,00; work bodies: 1 5 x 160 = 800,00, 2 920,00; the bill 1 720,00.
    // Each heading and each total once, in the order of its key, and the totals make the bill's.
    void categoryTotalsAtEachLevel_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("order");  // the order button, "Categoria" whatever it is
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("totals");
        QTest::newRow("Tutte") << 3 << 3 << true
                               << QStringList{QStringLiteral("1/1/0 - Edificio A/Scavi"),
                                              QStringLiteral("1/2/0 - Edificio A/Murature"),
                                              QStringLiteral("2/1/0 - Edificio B/Scavi")}
                               << QList<double>{375, 425, 920};
        QTest::newRow("Tutte, Nessuno, decrescente") << 3 << 0 << false
                                            << QStringList{QStringLiteral("2/1/0 - Edificio B/Scavi"),
                                                           QStringLiteral("1/2/0 - Edificio A/Murature"),
                                                           QStringLiteral("1/1/0 - Edificio A/Scavi")}
                                            << QList<double>{920, 425, 375};
        QTest::newRow("Categorie, Codice Numerico") << 1 << 1 << true
                                   << QStringList{QStringLiteral("1 - Scavi"), QStringLiteral("2 - Murature")}
                                   << QList<double>{1295, 425};
        QTest::newRow("Corpi d'opera, Codice Alfanumerico") << 0 << 2 << true
                                       << QStringList{QStringLiteral("1 - Edificio A"), QStringLiteral("2 - Edificio B")}
                                       << QList<double>{800, 920};
    }
    void categoryTotalsAtEachLevel() {
        QFETCH(int, level);
        QFETCH(int, order);
        QFETCH(bool, ascending);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, totals);
        Job job(CategoryRows());
        QVERIFY(NameCategories(job, QStringLiteral("Edificio A"), QStringLiteral("Edificio B")));

        QVERIFY(job.compose(0, [&](PrintLayoutRecord& l) {
            l.OptionFlags[1] = true;  // "Totali x categorie"
            l.OptionFlags[2] = true;  // "Riporto"
            l.SortOrder = order;
            l.SortAscending = ascending;
            l.CategoryLevel = level;
        }));
        const QString all = job.dump.join(QLatin1Char('\n'));
        const QStringList totalLines = job.dump.filter(QStringLiteral("^TOTALE categoria ("));
        QCOMPARE(totalLines.size(), labels.size());
        qsizetype previous = -1;
        double sum = 0;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QCOMPARE(job.count(QStringLiteral("|^") + labels[i] + QLatin1Char('|')), 1);
            const QString total = QStringLiteral("|^TOTALE categoria (") + labels[i] + QStringLiteral(")|");
            QCOMPARE(job.count(total), 1);
            QCOMPARE(Column(job.line(total), 9), Amount(totals[i]));
            // The heading, then its total, before the next heading.
            const qsizetype heading = all.indexOf(QStringLiteral("|^") + labels[i] + QLatin1Char('|'));
            QVERIFY2(heading > previous && all.indexOf(total) > heading, qPrintable(labels[i] + "\n" + all));
            previous = all.indexOf(total);
            sum += totals[i];
        }
        QCOMPARE(sum, 1720.0);
        QCOMPARE(Column(job.dump.last(), 9), Amount(1720));
        QVERIFY(job.dialogs.shown.isEmpty());

        // On paper, read apart from the program: every page's carried figure is the sum of the
        // amounts printed so far, the category totals not counted twice.
        if (!HavePoppler() || !HaveTools({"python3"})) QSKIP("poppler-utils or python3 are not installed");
        QTemporaryDir temp;
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        const QString folder = keep.isEmpty() ? temp.path() : QString::fromLocal8Bit(keep);
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/Categorie_%1_%2%3.pdf").arg(level).arg(order).arg(ascending ? "" : "_d");
        QVERIFY(job.compose(0, [&](PrintLayoutRecord& l) {
            l.OptionFlags[1] = true;
            l.OptionFlags[2] = true;
            l.SortOrder = order;
            l.SortAscending = ascending;
            l.CategoryLevel = level;
            l.BottomMarginPercent = 60;  // a few pages
        }));
        QVERIFY(PrintPageCount >= 2);
        QVERIFY(WritePagesToPdf(job.engine, file, 1, PrintPageCount));
        const auto [code, report] = CheckCarriedTotals(file);
        QVERIFY2(code == 0, qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("printed so far 1 720,00, carried 1 720,00: ok")), qPrintable(report));
    }

    // The check script: a page that carries no figure is wrong (the measurements alone,
    // "Computo Metrico", over two pages); by category at "Tutte", with names long enough that
    // "TOTALE categoria (...)" wraps onto a second line that holds its figure, the pages add up
    // and each category total is the sum of the amounts under it; a figure changed on paper
    // (an amount, a category total) is found.
    void carriedTotalsScript_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("changed");  // the first line's amount changed by a cent
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("no figure") << 1 << QString() << 1 << QStringLiteral("page 1: no carried figure: WRONG");
        QTest::newRow("sound") << 0 << QString() << 0 << QStringLiteral("printed so far 1 720,00, carried 1 720,00: ok");
        QTest::newRow("an amount") << 0 << QStringLiteral("Sommano") << 1
                                   << QStringLiteral("printed so far 25,01, carried 25,00: WRONG");
        QTest::newRow("a category total") << 0 << QStringLiteral("TOTALE categoria") << 1
                                          << QStringLiteral("!= the amounts under it 375,00: WRONG");
    }
    void carriedTotalsScript() {
        QFETCH(int, kind);
        QFETCH(QString, changed);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        if (!HavePoppler() || !HaveTools({"python3"})) QSKIP("poppler-utils or python3 are not installed");
        Job job(kind == 1 ? Repeated(4) : CategoryRows());
        const QString longName = QStringLiteral("Edificio A, corpo principale con autorimessa interrata e locali tecnici");
        QVERIFY(NameCategories(job, longName, QStringLiteral("Edificio B")));
        QVERIFY(job.compose(kind, [&](PrintLayoutRecord& l) {
            l.OptionFlags[1] = kind == 0;  // "Totali x categorie"
            l.OptionFlags[2] = true;       // "Riporto"
            l.CategoryLevel = 3;
            l.BottomMarginPercent = 60;
        }));
        QVERIFY(PrintPageCount >= 2);
        if (kind == 0) {
            // Each total's label, wrapped or not, on the page of its figure; the first one wraps
            // (its figure on a line without "TOTALE categoria").
            const QRegularExpression page(QStringLiteral("^p\\d+ "));
            int totals = 0;
            for (qsizetype i = 0; i < job.dump.size(); ++i) {
                if (!job.dump[i].contains(QStringLiteral("|^TOTALE categoria ("))) continue;
                qsizetype figure = i;
                // The carry lines between are not the label's.
                while (figure < job.dump.size() && (!job.dump[figure].contains(QStringLiteral(" t0 ")) ||
                                                    Column(job.dump[figure], 9).trimmed().isEmpty()))
                    ++figure;
                QVERIFY(figure < job.dump.size());
                QCOMPARE(page.match(job.dump[figure]).captured(), page.match(job.dump[i]).captured());
                if (totals++ == 0) QVERIFY2(figure > i && Column(job.dump[figure], 9) == QStringLiteral("375,00"),
                                            qPrintable(job.dump[figure]));
            }
            QCOMPARE(totals, 3);
        }
        if (!changed.isEmpty()) {
            // The figure as a faulty print would put it on paper.
            const auto& lines = job.engine.BillLines.lines();
            const auto at = std::find_if(lines.begin(), lines.end(), [&](const RigaStCmet& line) {
                // The total's figure stands on the last line of its wrapped label.
                return changed.startsWith(QLatin1Char('T'))
                           ? line.Tipo == LineNormal && line.Scol[8] == QStringLiteral("375,00")
                           : line.Slav.contains(changed);
            });
            QVERIFY(at != lines.end());
            QString& amount = const_cast<RigaStCmet&>(*at).Scol[8];
            amount = amount == QStringLiteral("25,00") ? QStringLiteral("25,01") : QStringLiteral("375,01");
        }
        QTemporaryDir temp;
        const QString file = temp.path() + QStringLiteral("/Stampa.pdf");
        QVERIFY(WritePagesToPdf(job.engine, file, 1, PrintPageCount));
        const auto [code, report] = CheckCarriedTotals(file);
        QVERIFY2(code == exitCode && report.contains(said), qPrintable(report));
    }

    // The bill as the user prints it to PDF: a cover in front, and category names long enough
    // that "TOTALE categoria (...)" goes on over a second line with its figure. The check
    // script passes the cover over and does not count the wrapped total as an amount. The
    // fixture, five times over: 1/1/0 A.01 2 x 12,50 = 25,00; 1/2/0 A.02 1 x 85,00 = 85,00;
    // the bill 5 x 110 = 550,00.
    void carriedTotalsScriptReadsCoverAndWrappedTotals() {
        RowList rows;
        for (int i = 0; i < 5; ++i) {
            RowNode a = FixtureRow(101, "A.01", {QStringLiteral("2")}, QString(), 12.5);
            a.CategoryCode = 1001000;
            rows.push_back(a);
            RowNode b = FixtureRow(102, "A.02", {QStringLiteral("1")}, QString(), 85);
            b.CategoryCode = 1002000;
            rows.push_back(b);
        }
        Job job(rows);
        LoadPriceList(StripExt(job.bill), 0);
        ClearCategoryNames();
        CategoryNames[0][1] = QStringLiteral("Edificio residenziale di due alloggi in via del Borgo");
        CategoryNames[1][1] = QStringLiteral("Scavi e movimenti di terra a sezione obbligata");
        CategoryNames[1][2] = QStringLiteral("Murature di tamponamento in blocchi termici");
        QVERIFY(SaveCategoryNames(true, 0));
        FreeArticleList(0);
        PriceListFile[0].clear();
        ClearCategoryNames();
        QVERIFY(job.compose(0, [&](PrintLayoutRecord& l) {
            l.OptionFlags[1] = true;  // "Totali x categorie"
            l.OptionFlags[2] = true;  // "Riporto"
            l.SortOrder = 3;          // "Categoria"
            l.CategoryLevel = 3;      // "Tutte"
            l.BottomMarginPercent = 60;
        }));
        QVERIFY(PrintPageCount >= 2);
        if (!HavePoppler() || !HaveTools({"python3"})) QSKIP("poppler-utils or python3 are not installed");
        QTemporaryDir temp;
        const QString file = temp.path() + QStringLiteral("/Categorie.pdf");
        LeadingPage cover;
        cover.draw = [] { return true; };
        QVERIFY(WritePagesToPdf(job.engine, file, 1, PrintPageCount, &cover));
        // The totals do wrap: a line holds the label alone.
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString layout = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(layout.contains(QRegularExpression(QStringLiteral("TOTALE categoria \\([^\\n]*[^0-9\\n]\\n"))),
                 qPrintable(layout));
        QProcess check;
        check.start(QStringLiteral("python3"), {QStringLiteral(QUIB_TEST_DATA) + QStringLiteral("/carried_totals.py"), file});
        QVERIFY(check.waitForFinished(60000));
        const QString report = QString::fromUtf8(check.readAllStandardOutput());
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, qPrintable(report));
        QVERIFY2(report.startsWith(QStringLiteral("page 1: cover, no figures")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("printed so far 550,00, carried 550,00: ok")), qPrintable(report));
    }

    // "Nuovo N° progressivo" on a sorted bill: the items numbered 1, 2, 3 ... as they print;
    // without it each keeps its number in the bill. The fixture by "Codice Numerico",
    // descending: D.01 (7), C.01 (4), B.01 (3), A.02 (2, and 6 for its second run), A.01 (1),
    // then the titles: "Piano terra" (no number), "Primo piano" (5), "Fine lavori" (8).
    void newProgressiveNumbers_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("renumber");
        QTest::addColumn<QStringList>("numbers");
        const QStringList renumbered{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("bill, renumbered") << 0 << true << renumbered;
        QTest::newRow("bill, own numbers") << 0 << false << QStringList{"7", "4", "3", "2", "6", "1", "5", "8"};
        QTest::newRow("summary, renumbered") << 2 << true << renumbered;
    }
    void newProgressiveNumbers() {
        QFETCH(int, kind);
        QFETCH(bool, renumber);
        QFETCH(QStringList, numbers);
        Job job;
        QVERIFY(job.compose(kind, [&](PrintLayoutRecord& l) {
            l.SortOrder = 1;  // "Codice Numerico"
            l.SortAscending = false;
            l.NewProgressiveNumber = renumber;
        }));
        QStringList printed;
        for (const QString& line : job.dump)
            if (!Column(line, 1).isEmpty() && Column(line, 1) != QStringLiteral("<none>")) printed << Column(line, 1);
        QCOMPARE(printed, numbers);
        QCOMPARE(Column(job.dump.last(), 9), Amount(11134.15));
    }

    // Measured and lump-sum works in sections of their own, with their partials.
    void lumpSumSections_data() {
        QTest::addColumn<bool>("measured");
        QTest::newRow("both sections") << true;
        QTest::newRow("lump-sum works only") << false;
    }
    void lumpSumSections() {
        QFETCH(bool, measured);
        RowNode lump = FixtureRow(103, "B.01", {QStringLiteral("1")}, QString(), 5000);
        lump.LumpSum = 1;
        RowList rows{lump};
        if (measured) rows.push_back(FixtureRow(101, "A.01", {QStringLiteral("2")}, QString(), 12.5));
        Job job(rows);
        for (int kind : {0, 7}) {
            QVERIFY(job.compose(kind, [](PrintLayoutRecord& l) { l.HighlightLumpSum = true; }));
            const QString all = job.dump.join(QLatin1Char('\n'));
            QCOMPARE(job.count(QStringLiteral("^LAVORI A CORPO")), 1);
            QCOMPARE(job.count(QStringLiteral("^LAVORI A MISURA")), measured ? 1 : 0);
            if (!measured) {
                QVERIFY2(!all.contains(QStringLiteral("Parziale")) && !all.contains(QStringLiteral("offerto lavori")),
                         qPrintable(all));
                continue;
            }
            // Measured works first, whatever the order of the rows.
            QVERIFY(all.indexOf(QStringLiteral("LAVORI A MISURA")) < all.indexOf(QStringLiteral("LAVORI A CORPO")));
            if (kind == 0) {
                QCOMPARE(Column(job.line(QStringLiteral(">Parziale Lavori a MISURA")), 9), Amount(25));
                QCOMPARE(Column(job.line(QStringLiteral(">Parziale Lavori a CORPO")), 9), Amount(5000));
            } else {
                QVERIFY(job.line(QStringLiteral(">Prezzo totale offerto lavori a MISURA")).contains(Amount(25) + "|"));
                QVERIFY(job.line(QStringLiteral(">Prezzo totale offerto lavori a CORPO")).contains(Amount(5000)));
            }
        }
    }

    // The category list and the offer in the four-column layout.
    void categoryListNarrow_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("6 list") << 6;
        QTest::newRow("7 offer") << 7;
    }
    void categoryListNarrow() {
        QFETCH(int, kind);
        RowList rows = FixtureBillRows();
        rows.push_back(FixtureRow(101, "A.01", {QStringLiteral("2")}, QString(), 13));  // a second price
        Job job(rows);
        QVERIFY(job.compose(kind));
        const bool offer = kind == 7;
        // Each article at each price once, quantities summed over the rows.
        QCOMPARE(job.line(QStringLiteral("|<1 - A.01|")),
                 QStringLiteral("p1 l2 t0 |<1 - A.01|m³ 27,50|%1|%2|").arg(offer ? "12,50" : "", offer ? "343,75" : ""));
        QCOMPARE(job.line(QStringLiteral("|<2 - A.02|")),
                 QStringLiteral("p1 l4 t0 |<2 - A.02|m² 51,00|%1|%2|").arg(offer ? "85,00" : "", offer ? "4 335,00" : ""));
        QVERIFY(!job.line(QStringLiteral("|<6 - A.01|m³ 2,00|")).isEmpty());
        // The words beside the description.
        QCOMPARE(job.count(QStringLiteral("|dodici/50|")), offer ? 1 : 0);
        QCOMPARE(job.count(QStringLiteral("|tredici|")), offer ? 1 : 0);

        // The closing lines, then the page-end line with the total (none for the list).
        const QString total = offer ? Amount(11134.15 + 26) : QString();
        const QStringList tail = job.dump.mid(job.dump.size() - 6);
        QCOMPARE(tail[0], QStringLiteral("p1 l14 t0 |>|||| a"));
        QCOMPARE(tail[1], QStringLiteral("p1 l15 t0 |>Prezzo complessivo offerto|||%1|").arg(total));
        QCOMPARE(tail[3], QStringLiteral("p1 l17 t0 |>Conseguente ribasso in %||||"));
        QCOMPARE(tail[5], QStringLiteral("p1 l18 t4 |>|||%1|").arg(total));
    }

    // The seven-column layout: number, unit, quantity, prices and amount on the first line of
    // an entry, the code on the second, the price in words over as many lines as it needs in
    // a column no narrower than 20 of its letters (a 4 % column is widened to them).
    void categoryListWide_data() {
        QTest::addColumn<bool>("codes");
        QTest::newRow("codes") << true;
        QTest::newRow("codes off") << false;
    }
    void categoryListWide() {
        QFETCH(bool, codes);
        Job job({FixtureRow(101, "A.01", {QStringLiteral("2")}, QString(), 12.5),
                 FixtureRow(103, "B.01", {QStringLiteral("1")}, QString(), 3777)});
        QVERIFY(job.compose(7, [&](PrintLayoutRecord& l) {
            l.TotalInLire = true;  // the wide layout
            l.ColumnPercents = {7, 8, 9, 10, 4, 12, 1, 1, 1};
            l.OptionFlags[1] = codes;
        }));
        QVERIFY(job.engine.WideCategoryLayout);
        // Column 1, the description, then columns 3 to 7.
        const auto entry = [&](const QString& number) {
            QStringList lines;
            for (const QString& l : job.dump) {
                if (lines.isEmpty() && Job::cells(l).value(0) != number) continue;
                lines << l;
                if (Job::marks(l).contains(QStringLiteral("a"))) break;
            }
            return lines;
        };
        const QStringList first = entry(QStringLiteral("1"));
        QVERIFY(first.size() >= (codes ? 2 : 1));
        const QStringList c = Job::cells(first[0]);
        QCOMPARE(c.mid(2), (QStringList{QStringLiteral("m³"), QStringLiteral(" 2,00"), QStringLiteral("12,50"),
                                        c[5], QStringLiteral("25,00")}));
        QCOMPARE(Job::cells(first[1]).value(0), codes ? QStringLiteral("A.01") : QString());

        // "dodici/50" stands whole on the entry's first line.
        QCOMPARE(c[5], QStringLiteral("dodici/50"));
        // "tremilasettecentosettantasette" does not fit its column on one line: the entry runs
        // as long as the words, each line of them many letters long.
        const QStringList second = entry(QStringLiteral("2"));
        QStringList words;
        for (const QString& l : second) words << Job::cells(l).value(5);
        QVERIFY2(second.size() >= 2, qPrintable(second.join('\n')));
        QCOMPARE(words.join(QString()).remove(QLatin1Char(' ')), QStringLiteral("tremilasettecentosettantasette"));
        for (const QString& piece : words)
            QVERIFY2(piece.trimmed().isEmpty() || piece == words.last() || piece.trimmed().size() >= 8,
                     qPrintable(words.join(QLatin1Char('|'))));
        QVERIFY(Job::marks(second.last()).contains(QStringLiteral("a")));
    }

    // The offer on seven columns as its layout comes by default (price, price in words and
    // amount 1 % each): every figure and every price in words reads whole, on the preview
    // (each column as wide as its widest text) and in the PDF (in the size of the text around
    // it, not shrunk). A.01 2 x 12,50 = 25,00; B.01 1 x 5 000,00; the offer 5 025,00.
    void wideOfferFiguresPrintWhole() {
        Job job({FixtureRow(101, "A.01", {QStringLiteral("2")}, QString(), 12.5),
                 FixtureRow(103, "B.01", {QStringLiteral("1")}, QString(), 5000)});
        QVERIFY(job.compose(7, [&](PrintLayoutRecord& l) {
            l.TotalInLire = true;  // "Stampa Lista Categorie allargata (su 7 colonne)"
            for (int i = 0; i <= 7; ++i) l.OptionFlags[std::size_t(i)] = true;
        }));
        QCOMPARE(PrintLayout.ColumnPercents[3], 1);
        QCOMPARE(PrintLayout.ColumnPercents[4], 1);
        QCOMPARE(PrintLayout.ColumnPercents[5], 1);
        QVERIFY(job.dialogs.shown.isEmpty());
        EstimatePrintEngine& engine = job.engine;
        engine.PrepareTarget(TargetPageBitmap);
        engine.Device.ApplyPrintFont(PrintLayout.DefaultFont, false);
        const auto width = [&](int column) {
            const auto cell = engine.CategoryColumnSpan(column);
            return cell.second - cell.first;
        };
        for (const auto& [column, text] : {std::pair{5, QStringLiteral("5 000,00")}, std::pair{6, QStringLiteral("cinquemila")},
                                           std::pair{7, QStringLiteral("5 025,00")}})
            QVERIFY2(width(column) > engine.Device.TextWidthOnTarget(text),
                     qPrintable(QStringLiteral("column %1: %2 for \"%3\"").arg(column).arg(width(column)).arg(text)));
        // Each figure on the first line of its entry, whole.
        QVERIFY(!job.line({QStringLiteral("|12,50|dodici/50|25,00|")}).isEmpty());
        QVERIFY(!job.line({QStringLiteral("|5 000,00|cinquemila|5 000,00|")}).isEmpty());

        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        QTemporaryDir temp;
        const QString file = temp.path() + QStringLiteral("/Offerta.pdf");
        QVERIFY(WritePagesToPdf(engine, file, 1, PrintPageCount));
        const double body = PdfTextHeight(file, QStringLiteral("Prezzo complessivo offerto"));
        QVERIFY(body > 0);
        for (const char* text : {"12,50", "dodici/50", "25,00", "5 000,00", "cinquemila", "5 025,00"}) {
            const double height = PdfTextHeight(file, QString::fromUtf8(text));
            QVERIFY2(height > 0.9 * body, qPrintable(QStringLiteral("%1: %2 high, the text %3\n").arg(text).arg(height).arg(body) +
                                                     PdfText(file)));
        }
    }

    // The summary of a bill whose articles have codes of 11 and 12 characters, as the layout
    // comes by default: in the PDF each code reads whole, in the size of the order number
    // beside it (not shrunk to fit its column).
    void summaryCodesPrintWhole_data() {
        QTest::addColumn<int>("codeChoice");
        QTest::newRow("alphanumeric") << 1;
        QTest::newRow("numeric") << 0;
    }
    void summaryCodesPrintWhole() {
        QFETCH(int, codeChoice);
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        static const char* const alpha[] = {"NP.COP.00012", "A.01.002.003", "01.A20.B15.5"};
        QList<ExtraArticle> articles;
        RowList rows;
        for (int i = 0; i < 3; ++i) {
            const std::int32_t code = 987654321 + i;
            articles.push_back({{code, alpha[i], "", 10.0 + i, "m"}, {QStringLiteral("Voce %1").arg(i + 1)}});
            rows.push_back(FixtureRow(code, alpha[i], {QStringLiteral("2")}, QString(), 10.0 + i));
        }
        Job job(rows, nullptr, articles);
        Settings.PrintArticleCodeInUse = codeChoice;
        QStringList codes;
        for (int i = 0; i < 3; ++i)
            codes << (codeChoice == 1 ? QString::fromLatin1(alpha[i]) : CodeToText(987654321 + i));
        QVERIFY(job.compose(2));
        QTemporaryDir temp;
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        const QString folder = keep.isEmpty() ? temp.path() : QString::fromLocal8Bit(keep);
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/Sommario_%1.pdf").arg(codeChoice);
        QVERIFY(WritePagesToPdf(job.engine, file, 1, PrintPageCount));

        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        // Words with their boxes: <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>.
        const QString boxes = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        struct Word {
            double top, bottom, left;
            QString text;
        };
        QList<Word> words;
        const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const auto m = it.next();
            words.push_back(
                {m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(1).toDouble(), m.captured(4)});
        }
        for (int i = 0; i < codes.size(); ++i) {
            const QString& code = codes[i];
            const QRegularExpression whole(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(code)));
            QVERIFY2(text.contains(whole), qPrintable(code + "\n" + text));
            // The order number, and the first word right of it on its line: the code's.
            const auto item = std::find_if(words.begin(), words.end(), [&](const Word& w) {
                return w.text == QString::number(i + 1) && w.left < 100;
            });
            QVERIFY2(item != words.end(), qPrintable(code));
            const double middle = (item->top + item->bottom) / 2;
            const auto first = std::find_if(words.begin(), words.end(), [&](const Word& w) {
                return w.left > item->left && std::abs((w.top + w.bottom) / 2 - middle) < 2;
            });
            QVERIFY2(first != words.end() && code.startsWith(first->text), qPrintable(code));
            const double height = item->bottom - item->top;
            QVERIFY2(std::abs((first->bottom - first->top) - height) < 0.05 * height,
                     qPrintable(QStringLiteral("%1: %2 high, its number %3")
                                    .arg(code)
                                    .arg(first->bottom - first->top)
                                    .arg(height)));
        }
        QVERIFY(job.dialogs.shown.isEmpty());
    }

    // Each kind in a PDF file: as many pages as composed, the total on the last page.
    void eachKindToPdf_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("onLastPage");
        QTest::addColumn<QStringList>("nowhere");
        const QString total = Amount(8 * 11134.15 + 21);  // the fixture eight times and F.01
        QTest::newRow("0 Computo Metrico Estimativo")
            << 0 << QStringList{QStringLiteral("Totale euro"), total} << QStringList{};
        QTest::newRow("1 Computo Metrico") << 1 << QStringList{QStringLiteral("Sommano m²")}
                                           << QStringList{total, QStringLiteral("343,75"), QStringLiteral("Riportare")};
        QTest::newRow("2 Sommario") << 2 << QStringList{QStringLiteral("Totale euro"), total}
                                    << QStringList{QStringLiteral("Fondazioni")};
        QTest::newRow("3 Stima dei Lavori") << 3 << QStringList{QStringLiteral("Totale euro"), total} << QStringList{};
        QTest::newRow("4 Elenco Prezzi") << 4 << QStringList{QStringLiteral("Tinteggiatura"), QStringLiteral("4,25")}
                                         << QStringList{QStringLiteral("riservata"), total};  // F.01 is not to be printed
        QTest::newRow("5 Elenco Descrittivo")
            << 5 << QStringList{QStringLiteral("Tinteggiatura")} << QStringList{QStringLiteral("4,25"), total};
        QTest::newRow("6 Lista Categorie")
            << 6 << QStringList{QStringLiteral("Prezzo complessivo offerto"), QStringLiteral("Conseguente ribasso in %")}
            << QStringList{total, QStringLiteral("12,50")};
        QTest::newRow("7 Offerta Lavori")
            << 7 << QStringList{QStringLiteral("Prezzo complessivo offerto"), total, QStringLiteral("Conseguente ribasso in %")}
            << QStringList{};
    }
    void eachKindToPdf() {
        QFETCH(int, kind);
        QFETCH(QStringList, onLastPage);
        QFETCH(QStringList, nowhere);
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        RowList rows = Repeated(8);
        rows.push_back(FixtureRow(106, "F.01", {QStringLiteral("3")}, QString(), 7));
        Job job(rows);
        QVERIFY(job.compose(kind));
        const int pages = PrintPageCount;
        if (kind <= 3) QVERIFY2(pages >= 2, "the document runs over pages");

        QTemporaryDir temp;
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        const QString folder = keep.isEmpty() ? temp.path() : QString::fromLocal8Bit(keep);
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/Lavoro_%1.pdf").arg(GetPrintKindCode());
        QVERIFY(WritePagesToPdf(job.engine, file, 1, pages));
        QVERIFY(job.dialogs.shown.isEmpty());

        const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Lavoro_%1\\n").arg(GetPrintKindCode()))),
                 qPrintable(info));
        const QString last = QString::number(pages);
        const QString lastPage =
            RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), last, QStringLiteral("-l"),
                                               last, file, QStringLiteral("-")});
        const QString all = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY(all.contains(GetPrintKindTitle()));
        for (const QString& text : onLastPage) QVERIFY2(lastPage.contains(text), qPrintable(text + "\n" + lastPage));
        for (const QString& text : nowhere) QVERIFY2(!all.contains(text), qPrintable(text));
    }
};

QUIB_TEST_MAIN(TestBillDocuments)
#include "tst_bill_documents.moc"
