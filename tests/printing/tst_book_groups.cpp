// One figure in the measurement book: the register, the SAL, the register summary, the
// category summaries and the record all add the book's article groups, a SAL period at a time.
//
// The half-cent book of accounting/half_cent_book.h, and the same with its third SAL.
// Every expected figure comes from tests/data/half_cent_book.py, which works them apart from
// the program in exact decimals; rounding each row would give 86,94 for the book, 35,41 for
// SAL 1 and 29,29 for the two CA.04 rows of SAL 2.
// The example job's book ("Esempio 1", two SALs): its figures come from
// tests/data/example_book.py. Its rows' amounts are whole cents, so its works figures are those
// added row by row; its safety (2,5 %) and labour shares are not, and there the groups' figures
// differ from the rows': labour to SAL 2 21 520,77 (rows 21 520,76), safety of SAL 2's period
// 895,24 (895,25) and to date 1 239,25 (1 239,27).
#include "accounting/accounting_state.h"
#include "accounting/payment_certificate.h"
#include "accounting/sal_records.h"
#include "accounting/sal_summary.h"
#include "accounting/ui/sal_summary_window.h"
#include "estimating/book_amounts.h"
#include "accounting/book_print_fixture.h"
#include "accounting/half_cent_book.h"
#include "estimating/book_rows.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "core/last_session.h"
#include "core/rounding.h"
#include "estimating/category_summary.h"
#include "estimating/row_file.h"
#include "prints/accounting_print.h"
#include "prints/accounting_print_chooser.h"
#include "prints/ui/accounting_print_chooser.h"
#include "printing/print_layout.h"
#include "prints/ui/bill_preview_window.h"
#include "support/dialog_checks.h"
#include "support/example_job.h"
#include "support/pdf_tools.h"
#include "support/preview_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace quib;
using namespace quib::test;

namespace {

// pdftotext's lines with the thousands separators taken out of the figures.
QStringList PdfLines(const QString& pdf) {
    QString text = PdfText(pdf);
    text.replace(QRegularExpression(QStringLiteral(R"((?<=\d)[ .](?=\d{3}(?:[ ,.]|$)))"),
                                    QRegularExpression::MultilineOption),
                 QString());
    return text.split(QLatin1Char('\n'));
}

// How many lines hold the label and, after it, the figure.
int LinesWith(const QStringList& lines, const QString& label, const QString& figure) {
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral(R"(.*(?<![\d,])-?)") +
                                QRegularExpression::escape(figure) + QStringLiteral(R"((?![\d,]))"));
    return int(lines.filter(re).size());
}

// The figures of a composed document as tokens, in print order: "N:7" a group's heading
// (its order number; book and register), "H:MISURA" / "H:CORPO" the sections' headings, "S:" a
// "Sommano", "M:" a labour line's cost, "P:" "Totale Precedente", "T:" "Totale al S.A.L.",
// "L:rc:amount" a "solo Somme" line of the register summary, "PM:" / "PC:" the sections'
// subtotals, "NS:", "SIC:", "NET:" the SAL's recap, "MT:" the labour of the final line and
// "TOT:" its total.
QStringList BookGroupsTokens(const AccountingPrintEngine& engine) {
    const int kind = engine.Kind;
    const std::size_t amount = kind == 31 ? 5 : kind == 33 ? 7 : kind == 34 ? 6 : 8;
    QStringList tokens;
    for (const RigaStCmet& line : engine.BillLines.lines()) {
        const QString text = line.Slav.trimmed();
        const QString value = line.Scol[amount];
        if (line.Tipo == 3) continue;
        if (line.Tipo == 4) {
            const QRegularExpressionMatch labour =
                QRegularExpression(QStringLiteral(R"(\(Manodopera: [\d,]+% euro ([\d ,.-]+)\))")).match(text);
            if (labour.hasMatch()) tokens << QStringLiteral("MT:") + labour.captured(1).trimmed();
            if (text.contains(QLatin1String("Totale "))) tokens << QStringLiteral("TOT:") + value;
            continue;
        }
        if ((kind == 30 || kind == 33) && !line.Scol[0].isEmpty()) tokens << QStringLiteral("N:") + line.Scol[0];
        if (text == QLatin1String("LAVORI A MISURA")) tokens << QStringLiteral("H:MISURA");
        else if (text == QLatin1String("LAVORI A CORPO")) tokens << QStringLiteral("H:CORPO");
        else if (text.startsWith(QLatin1String("Sommano i Lavori"))) tokens << QStringLiteral("NS:") + value;
        else if (text.startsWith(QLatin1String("a cui si sommano per la sicurezza"))) tokens << QStringLiteral("SIC:") + value;
        else if (text.startsWith(QLatin1String("IMPORTO NETTO"))) tokens << QStringLiteral("NET:") + value;
        else if (text.startsWith(QLatin1String("Manodopera: incidenza")))
            tokens << QStringLiteral("M:") + text.section(QStringLiteral("costo "), 1);
        else if (text.startsWith(QLatin1String("Totale Precedente"))) tokens << QStringLiteral("P:") + value;
        else if (text.startsWith(QLatin1String("Totale al S.A.L."))) tokens << QStringLiteral("T:") + value;
        else if (text.startsWith(QLatin1String("Parziale Lavori a MISURA"))) tokens << QStringLiteral("PM:") + value;
        else if (text.contains(QLatin1String("Parziale Lavori a CORPO"))) tokens << QStringLiteral("PC:") + value;
        else if (text.contains(QLatin1String("Sommano "))) tokens << QStringLiteral("S:") + value;
        else if (kind == 34 && text.isEmpty() && !value.isEmpty())
            tokens << QStringLiteral("L:") + line.Scol[3] + QLatin1Char(':') + value;
    }
    return tokens;
}

// A printed amount in cents ("1 234,56").
qint64 BookGroupsCents(QString text) {
    text.remove(QLatin1Char(' '));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return qRound64(text.toDouble() * 100);
}

// The tokens' value (after the last ':').
qint64 BookGroupsValue(const QString& token) { return BookGroupsCents(token.section(QLatin1Char(':'), -1)); }

// The lines of a document add up to the totals printed below them: a register's "Totale
// Precedente" and "Sommano" to its "Totale", a section's "Sommano" (SAL) or "Totale al S.A.L."
// (summary) to its subtotal, a summary article's "solo Somme" lines to its "Totale al S.A.L.",
// the SAL's "Sommano" to its works with their safety, the subtotals to the total.
void VerifyBookGroupsSums(int kind, const QStringList& tokens) {
    qint64 all = 0, section = 0, lines = 0, subtotals = 0, safety = 0;
    for (const QString& token : tokens) {
        const QString tag = token.section(QLatin1Char(':'), 0, 0);
        const qint64 value = BookGroupsValue(token);
        if (tag == QLatin1String("P") || ((kind == 30 || kind == 33 || kind == 31) && tag == QLatin1String("S"))) {
            all += value;
            section += value;
        } else if (tag == QLatin1String("L")) {
            lines += value;
        } else if (tag == QLatin1String("T")) {
            QVERIFY2(lines == value, qPrintable(token + QStringLiteral(": its lines add to %1\n").arg(lines) +
                                                tokens.join(QLatin1Char(' '))));
            lines = 0;
            all += value;
            section += value;
        } else if (tag == QLatin1String("PM") || tag == QLatin1String("PC")) {
            QVERIFY2(section == value, qPrintable(token + QStringLiteral(": its section adds to %1\n").arg(section) +
                                                  tokens.join(QLatin1Char(' '))));
            section = 0;
            subtotals += value;
        } else if (tag == QLatin1String("SIC")) {
            safety = value;
        } else if (tag == QLatin1String("NS")) {
            subtotals = -1;  // the recap: checked with the safety below
            section = value;
        } else if (tag == QLatin1String("TOT")) {
            QVERIFY2(all == value, qPrintable(token + QStringLiteral(": the lines add to %1\n").arg(all) +
                                              tokens.join(QLatin1Char(' '))));
        }
    }
    if (kind == 31) QVERIFY2(all == section + safety, qPrintable(tokens.join(QLatin1Char(' '))));
    Q_UNUSED(subtotals);
}

// The options of the documents over the book's rows: "solo Somme", carry lines and the total,
// the labour lines and ("Percentuali a corpo") the lump-sum subtotal's label.
void SetBookGroupsOptions(int kind) {
    auto& option = PrintLayout.OptionFlags;
    option.fill(false);
    option[0] = true;
    switch (kind) {
    case 30: option[7] = true; break;
    case 31: option[8] = option[10] = true; break;
    case 33: option[7] = option[8] = option[9] = true; break;
    case 34: option[6] = option[8] = option[10] = true; break;
    default: break;
    }
}

// SALs of the book in hand printed definitively (their figures to date recorded).
void RecordHalfCentSals(std::initializer_list<int> sals) {
    for (int n : sals) {
        PrintDocumentKind = 31;
        LoadPrintLayout(LayoutTarget::D);
        SavePrintLayout(LayoutTarget::L);
        CurrentSalNumber = n;
        DefinitivePrint = true;
        AccountingPrintEngine engine;
        QVERIFY(ComposeAccountingDocument(engine));
        QVERIFY(RecordDefinitivePrint(engine));
        DefinitivePrint = false;
        FreeBookRows();
    }
}

// The certificate composer's amounts, "description|Parziali|Totali" for each row not empty (the
// description without its trailing blanks).
QStringList CertificateGridRows(const CertificateComposition& cert) {
    QStringList rows;
    for (int r = 1; r < cert.Grid.rowCount(); ++r) {
        const QString row = cert.Grid.cell(r, CertificateDescriptionColumn).trimmed() + QLatin1Char('|') +
                            cert.Grid.cell(r, CertificatePartialColumn) + QLatin1Char('|') +
                            cert.Grid.cell(r, CertificateTotalColumn);
        if (row != QLatin1String("||")) rows << row;
    }
    return rows;
}

const QString UnrecordedCertificateOne =
    QStringLiteral("ATTENZIONE: Certificato di pagamento N. 1 non registrato: gli acconti stampati non lo comprendono");

}  // namespace

class TestBookGroups : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // Each document of the half-cent book and of the example job printed to PDF and read back:
    // every "label|figure|n" is on n lines (n omitted: at least one).
    void documents_data() {
        QTest::addColumn<bool>("example");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sal");
        QTest::addColumn<bool>("allItems");
        QTest::addColumn<QStringList>("figures");
        QTest::newRow("half-cent: register of SAL 1")
            << false << 33 << 1 << false
            << QStringList{"Sommano kg|29,29|1", "Sommano m³|6,11|1", "(Manodopera: 24,83% euro|8,79",
                           "Totale euro|35,40"};
        QTest::newRow("half-cent: register of SAL 2: the earlier groups, the category breaks the run")
            << false << 33 << 2 << false
            << QStringList{"Totale Precedente|35,40", "Sommano kg|14,65|2", "Sommano m³|6,11|1",
                           "Sommano a corpo|10,01|1", "(Manodopera: 21,76% euro|17,59", "Totale euro|80,82"};
        QTest::newRow("half-cent: SAL 2 by its period: the register's groups added")
            << false << 31 << 2 << false
            << QStringList{"Sommano kg|29,30|1", "Sommano m³|6,11|1", "Sommano a corpo|10,01|1",
                           "a cui si sommano per la sicurezza|0,61", "IMPORTO NETTO S.A.L.|40,94"};
        QTest::newRow("half-cent: SAL 2 with every item: both periods' groups")
            << false << 31 << 2 << true
            << QStringList{"Sommano kg|58,59|1", "Sommano m³|12,22|1", "a cui si sommano per la sicurezza|1,22",
                           "IMPORTO NETTO S.A.L.|72,86"};
        QTest::newRow("half-cent: register summary of SAL 2")
            << false << 34 << 2 << false
            << QStringList{"Totale al S.A.L. 2|58,59", "Totale al S.A.L. 2|12,22", "Totale euro|80,82"};
        for (int kind : {36, 37, 38})
            QTest::newRow(qPrintable(QStringLiteral("half-cent: category summary, kind %1").arg(kind)))
                << false << kind << 2 << false << QStringList{"|57,63", "|14,65|2", "Totale euro|86,93"};

        QTest::newRow("example: register of SAL 1")
            << true << 33 << 1 << false << QStringList{"(Manodopera: 35,62% euro|4901,46", "Totale euro|13760,28"};
        QTest::newRow("example: register of SAL 2")
            << true << 33 << 2 << false
            << QStringList{"Totale Precedente|13760,28", "(Manodopera: 43,42% euro|21520,77", "Totale euro|49569,81"};
        // CA.08 and MU.02: groups of two and three rows.
        QTest::newRow("example: SAL 2 by its period")
            << true << 31 << 2 << false
            << QStringList{"Sommano m²|12393,44|1", "Sommano m²|12307,68|1",
                           "Sommano i Lavori (al netto della sicurezza)|34914,29",
                           "a cui si sommano per la sicurezza|895,24", "IMPORTO NETTO S.A.L.|31445,24"};
        // CA.04: a group in each period.
        QTest::newRow("example: SAL 2 with every item")
            << true << 31 << 2 << true
            << QStringList{"Sommano kg|7921,35|1", "Sommano i Lavori (al netto della sicurezza)|48330,56",
                           "a cui si sommano per la sicurezza|1239,25", "IMPORTO NETTO S.A.L.|43528,49"};
        QTest::newRow("example: register summary of SAL 2")
            << true << 34 << 2 << false
            << QStringList{"Totale al S.A.L. 2|7921,35|1", "(Manodopera: 43,42% euro|21520,77", "Totale euro|49569,81"};
        // One work body; four categories; no sub-category (the book's total on one line).
        QTest::newRow("example: work bodies")
            << true << 36 << 2 << false << QStringList{"|57882,45|2", "Totale euro|57882,45"};
        QTest::newRow("example: categories")
            << true << 37 << 2 << false
            << QStringList{"|3457,60|1", "|30353,53|1", "|15758,68|1", "|8312,64|1", "Totale euro|57882,45"};
        QTest::newRow("example: sub-categories")
            << true << 38 << 2 << false << QStringList{"|57882,45|2", "Totale euro|57882,45"};
    }
    void documents() {
        QFETCH(bool, example);
        QFETCH(int, kind);
        QFETCH(int, sal);
        QFETCH(bool, allItems);
        QFETCH(QStringList, figures);
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        if (example) {
            QVERIFY(CopyShippedExampleJob(folder.path(QStringLiteral("job"))));
            SelectMeasurementBook(folder.path(QStringLiteral("job/%1.L6d").arg(QLatin1String(ExampleJobName))));
        } else {
            WriteHalfCentBook(folder.path(QStringLiteral("job")));
        }
        PrintDocumentKind = kind;
        LoadPrintLayout(LayoutTarget::D);
        PrintLayout.OptionFlags[0] = false;  // "solo Somme" off: the lines of every group
        if (kind == 33) PrintLayout.OptionFlags[8] = true;  // "Totale Precedente"
        SavePrintLayout(LayoutTarget::L);
        CurrentSalNumber = sal;
        AccountingPrintAllItems = allItems;
        const QString pdf = folder.path(QStringLiteral("stampa.pdf"));
        dialogs.saveFiles.enqueue(pdf);
        WhenModal<TForm29>([](TForm29* preview) { PdfOfAllPagesThenExit(preview); });
        RunAccountingPrint(true);
        const QStringList lines = PdfLines(pdf);
        QVERIFY2(!lines.join(QString()).trimmed().isEmpty(), qPrintable(dialogs.messages().join('\n')));
        for (const QString& figure : figures) {
            const QStringList part = figure.split(QLatin1Char('|'));
            const int found = LinesWith(lines, part[0], part[1]);
            const bool ok = part.size() > 2 ? found == part[2].toInt() : found >= 1;
            QVERIFY2(ok, qPrintable(figure + QStringLiteral(": %1 lines\n").arg(found) + lines.join('\n')));
        }
    }

    // The register of SAL 2 ends where the SAL to date and its record do, whatever the print.
    void recordIsTheRegistersFigure() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteHalfCentBook(folder.path(QStringLiteral("job")));
        PrintDocumentKind = 31;
        LoadPrintLayout(LayoutTarget::D);
        SavePrintLayout(LayoutTarget::L);
        DefinitivePrint = true;
        for (bool allItems : {false, true}) {
            AccountingPrintAllItems = allItems;
            CurrentSalNumber = 2;
            AccountingPrintEngine engine;
            QVERIFY(ComposeAccountingDocument(engine));
            QVERIFY(RecordDefinitivePrint(engine));
            FreeBookRows();
            ResetWorksData();
            QVERIFY(LoadWorksData());
            QCOMPARE(qRound64(SalTable[2].TotSAL2 * 100), 8082);
            QCOMPARE(qRound64(SalTable[2].TotSicr * 100), 122);
            // The file keeps four decimals of the percentage: 21,7644.
            QCOMPARE(qRound64(SalTable[2].PercMan * 1e4), qRound64(1759.0 / 8082.0 * 1e6));
            if (allItems) QCOMPARE(qRound64(engine.RunningTotal * 100), 8082);
        }
    }

    // The book with its third SAL, each document composed and read line by line: its figures in
    // print order (BookGroupsTokens) as the script gives them, and its lines adding up to its
    // totals. In another order than the book's, a group moves whole to the place of its first
    // row: SC.05 rows 10 and 11 (22/07, 24/07) around MU.03's row 9 (23/07) stay one group of
    // 12,21 (6,11 + 6,11 apart), CA.04 rows 13 and 14 (register dates 29/07, 27/07) one of
    // 10,25 (14,65 - 4,39 apart); each group has one number, its place among the book's groups.
    void thirdSalDocuments_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sal");
        QTest::addColumn<bool>("allItems");
        QTest::addColumn<bool>("sections");  // "Evidenziare voci a corpo/misura"
        QTest::addColumn<int>("order");      // the button: 0 the book's, 4 "data Misura", 5 "data Registro"
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("tokens");
        // The groups of SAL 3 and their labour lines, as the script numbers them.
        const QMap<int, QStringList> group = {
            {7, {"N:7", "S:6,11"}},           {8, {"N:8", "S:13,59", "M:2,72"}},
            {9, {"N:9", "S:12,21"}},          {10, {"N:10", "S:14,65", "M:4,40"}},
            {11, {"N:11", "S:10,25", "M:3,08"}}, {12, {"N:12", "S:13,59", "M:2,72"}},
        };
        const auto groups = [&](std::initializer_list<int> numbers) {
            QStringList out;
            for (int n : numbers) out << group[n];
            return out;
        };
        struct Order {
            const char* name;
            int key;
            bool ascending;
            std::initializer_list<int> numbers;
        };
        const Order orders[] = {
            {"the book's order", 0, true, {7, 8, 9, 10, 11, 12}},
            {"data Misura, ascending", 4, true, {7, 9, 8, 10, 11, 12}},
            {"data Misura, descending", 4, false, {12, 11, 10, 8, 9, 7}},
            {"data Registro, ascending", 5, true, {7, 8, 10, 9, 11, 12}},
            {"data Registro, descending", 5, false, {12, 11, 9, 10, 8, 7}},
        };
        for (const Order& o : orders) {
            QTest::newRow(qPrintable(QStringLiteral("register of SAL 3, ") + QLatin1String(o.name)))
                << 33 << 3 << false << false << o.key << o.ascending
                << QStringList{"P:80,82"} + groups(o.numbers) + QStringList{"MT:30,51", "TOT:151,22"};
            if (o.key != 0)
                QTest::newRow(qPrintable(QStringLiteral("book of SAL 3, ") + QLatin1String(o.name)))
                    << 30 << 3 << false << false << o.key << o.ascending
                    << groups(o.numbers) + QStringList{"MT:12,92", "TOT:70,40"};
        }
        // CA.04 "a misura" and "a corpo" at one price: once in each section. The labour lines
        // are the sums of the groups' shares (CA.04: 20,67, where 68,84 at 30 % gives 20,65),
        // and add to the register's 30,51.
        QTest::newRow("SAL 3 with every item, sections")
            << 31 << 3 << true << true << 0 << true
            << QStringList{"H:MISURA", "S:68,84", "M:20,67", "S:30,54", "S:27,18", "M:5,44", "PM:126,56",
                           "H:CORPO",  "S:10,01", "S:14,65", "M:4,40",  "PC:24,66", "NS:148,17", "SIC:3,05",
                           "NET:136,40"};
        QTest::newRow("SAL 3 with every item, sorted by date, no sections")
            << 31 << 3 << true << false << 4 << true
            << QStringList{"S:68,84", "M:20,67", "S:30,54", "S:10,01", "S:27,18", "M:5,44", "S:14,65", "M:4,40",
                           "NS:148,17", "SIC:3,05", "NET:136,40"};
        // CA.04's two groups of SAL 2: 14,65 + 14,65, labour 4,40 + 4,40 (29,30 at 30 % gives 8,79).
        QTest::newRow("SAL 2 by its period")
            << 31 << 2 << false << false << 0 << true
            << QStringList{"S:6,11", "S:10,01", "S:29,30", "M:8,80", "NS:44,81", "SIC:0,61", "NET:40,94"};
        // "solo Somme": a line for each book group, SAL by SAL (no register printed yet: no
        // "R.C."); 58,59 where CA.04's 40,40 kg at 1,45 would give 58,58.
        QTest::newRow("register summary of SAL 2")
            << 34 << 2 << false << false << 0 << true
            << QStringList{"L::29,29", "L::14,65", "L::14,65", "T:58,59", "M:17,59", "L::6,11", "L::6,11",
                           "T:12,22",  "L::10,01", "T:10,01",  "MT:17,59", "TOT:80,82"};
        QTest::newRow("register summary of SAL 3, sections")
            << 34 << 3 << false << true << 0 << true
            << QStringList{"H:MISURA", "L::29,29", "L::14,65", "L::14,65", "L::10,25", "T:68,84",  "M:20,67",
                           "L::6,11",  "L::6,11",  "L::6,11",  "L::12,21", "T:30,54",  "L::13,59", "L::13,59",
                           "T:27,18",  "M:5,44",   "PM:126,56", "H:CORPO", "L::10,01", "T:10,01",  "L::14,65",
                           "T:14,65",  "M:4,40",   "PC:24,66", "MT:30,51", "TOT:151,22"};
    }
    void thirdSalDocuments() {
        QFETCH(int, kind);
        QFETCH(int, sal);
        QFETCH(bool, allItems);
        QFETCH(bool, sections);
        QFETCH(int, order);
        QFETCH(bool, ascending);
        QFETCH(QStringList, tokens);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteHalfCentBook(folder.path(QStringLiteral("job")), true);
        PrintDocumentKind = kind;
        LoadPrintLayout(LayoutTarget::D);
        SetBookGroupsOptions(kind);
        PrintLayout.HighlightLumpSum = sections;
        PrintLayout.SortOrder = order;
        PrintLayout.SortAscending = ascending;
        SavePrintLayout(LayoutTarget::L);
        CurrentSalNumber = sal;
        AccountingPrintAllItems = allItems;
        AccountingPrintEngine engine;
        QVERIFY(ComposeAccountingDocument(engine));
        const QStringList got = BookGroupsTokens(engine);
        QCOMPARE(got, tokens);
        VerifyBookGroupsSums(kind, got);
        // No certificate is recorded: the register, which prints the payments, says so.
        QCOMPARE(dialogs.messages(),
                 kind == 33 ? QStringList{QStringLiteral("ATTENZIONE: Certificati di pagamento N. 1, 2 non registrati: "
                                                         "gli acconti stampati non li comprendono")}
                            : QStringList());
    }

    // The item range names groups: items 9 to 11 print those groups whole, in the print's
    // order, and the category summary adds only them (the script's figures).
    void itemRangeNamesGroups_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("register of SAL 3 by date")
            << 33 << QStringList{"P:80,82", "N:9", "S:12,21", "N:10", "S:14,65", "M:4,40", "N:11", "S:10,25",
                                 "M:3,08", "MT:30,51", "TOT:117,93"};
        QTest::newRow("categories") << 37 << QStringList{"TOT:37,11"};
    }
    void itemRangeNamesGroups() {
        QFETCH(int, kind);
        QFETCH(QStringList, tokens);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteHalfCentBook(folder.path(QStringLiteral("job")), true);
        PrintDocumentKind = kind;
        LoadPrintLayout(LayoutTarget::D);
        if (kind == 33) SetBookGroupsOptions(kind);
        PrintLayout.SortOrder = kind == 33 ? 4 : 0;  // "data Misura"
        PrintLayout.SortAscending = true;
        PrintLayout.ItemRangeOn = true;
        PrintLayout.ItemFrom = 9;
        PrintLayout.ItemTo = 11;
        SavePrintLayout(LayoutTarget::L);
        CurrentSalNumber = 3;
        AccountingPrintEngine engine;
        QVERIFY(ComposeAccountingDocument(engine));
        const QStringList got = BookGroupsTokens(engine);
        QCOMPARE(got, tokens);
        if (kind == 37) {
            QCOMPARE(engine.CategoryTotals.size(), std::size_t(1));
            QCOMPARE(qRound64(engine.CategoryTotals.front().Amount * 100), 3711);
        }
    }

    // A definitive register stamps each group's number into its rows' "R.C.", and the register
    // summary's "solo Somme" lines name them; a stamp an earlier print left on two groups
    // still gives a line for each. A register printed in another order leaves the book in its
    // own order.
    void registerStampsAndSummaryLines_data() {
        QTest::addColumn<QString>("stamps");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("the definitive register of SAL 2 in date order")
            << "register" << QStringList{"L::29,29", "L:5:14,65", "L:6:14,65", "T:58,59", "L::6,11", "L:3:6,11",
                                         "T:12,22", "L:4:10,01", "T:10,01", "TOT:80,82"};
        QTest::newRow("one stamp on two groups")
            << "shared" << QStringList{"L::29,29", "L:4:14,65", "L:4:14,65", "T:58,59", "L::6,11", "L::6,11",
                                       "T:12,22", "L::10,01", "T:10,01", "TOT:80,82"};
    }
    void registerStampsAndSummaryLines() {
        QFETCH(QString, stamps);
        QFETCH(QStringList, tokens);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteHalfCentBook(folder.path(QStringLiteral("job")));
        const QString rowFile = BookFile + QStringLiteral(".L6d");
        const auto comments = [&] {
            RowList rows;
            RowFileHeader header;
            LoadRowFile(rowFile, rows, false, header);
            QStringList out;
            for (const RowNode& row : rows) out << GetRowComment(row) + QLatin1Char('=') + QString::number(row.RegisterPage);
            return out;
        };
        if (stamps == QLatin1String("register")) {
            PrintDocumentKind = 33;
            LoadPrintLayout(LayoutTarget::D);
            PrintLayout.SortOrder = 4;  // "data Misura"
            PrintLayout.SortAscending = false;
            SavePrintLayout(LayoutTarget::L);
            CurrentSalNumber = 2;
            DefinitivePrint = true;
            AccountingPrintEngine engine;
            QVERIFY(ComposeAccountingDocument(engine));
            QVERIFY(RecordDefinitivePrint(engine));
            DefinitivePrint = false;
            FreeBookRows();
            // The book's order kept; the groups of SAL 2 numbered 3 to 6.
            QCOMPARE(comments(), (QStringList{"Misura 1=0", "Misura 2=0", "Misura 3=0", "Misura 4=3", "Misura 5=4",
                                              "Misura 6=5", "Misura 7=6", "Misura 8=0"}));
        } else {
            RowList rows;
            RowFileHeader header;
            QCOMPARE(LoadRowFile(rowFile, rows, true, header), RowFileStatus::Loaded);
            for (RowNode& row : rows)
                if (GetRowComment(row) == QLatin1String("Misura 6") || GetRowComment(row) == QLatin1String("Misura 7"))
                    row.RegisterPage = 4;
            QVERIFY(SaveRowFile(rowFile, rows, header));
        }
        PrintDocumentKind = 34;
        LoadPrintLayout(LayoutTarget::D);
        SetBookGroupsOptions(34);
        PrintLayout.OptionFlags[8] = false;
        SavePrintLayout(LayoutTarget::L);
        CurrentSalNumber = 2;
        AccountingPrintEngine engine;
        QVERIFY(ComposeAccountingDocument(engine));
        const QStringList got = BookGroupsTokens(engine);
        QCOMPARE(got, tokens);
        VerifyBookGroupsSums(34, got);
    }

    // A definitive SAL records its figures to date, and keeps them when the book changes; the
    // chooser (once for each print), "Riepilogo SAL" and the certificate composer then name each
    // record the book no longer gives, until the SAL is printed definitively again. Row 4
    // (SC.05, 15/04) moved to 25/03 joins row 3's group in SAL 1: the script's SAL 1 is 41,50
    // where 35,40 is recorded, SAL 2 80,81 where 80,82 is.
    void recordsThatNoLongerMatchTheBook() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteHalfCentBook(folder.path(QStringLiteral("job")));
        RecordHalfCentSals({1, 2});
        QVERIFY(SalRecordMismatches(SalCount).isEmpty());
        // Another book's codes in memory (whole euros, safety discounted): the check takes this
        // book's own from its header, as its print does, and leaves those in memory as they were.
        Settings.RoundBookAmounts = 1;
        Settings.RoundBookQuantities = 1;
        Settings.BookNoDiscountOnSafety = false;
        QVERIFY(SalRecordMismatches(SalCount).isEmpty());
        QCOMPARE(Settings.RoundBookAmounts, 1);
        QCOMPARE(Settings.RoundBookQuantities, 1);
        QVERIFY(!Settings.BookNoDiscountOnSafety);
        QVERIFY(dialogs.messages().isEmpty());
        const QString rowFile = BookFile + QStringLiteral(".L6d");
        {
            RowList rows;
            RowFileHeader header;
            QCOMPARE(LoadRowFile(rowFile, rows, true, header), RowFileStatus::Loaded);
            for (RowNode& row : rows)
                if (GetRowComment(row) == QLatin1String("Misura 4")) row.MeasureDate = FixtureDate(25, 3, 2024);
            QVERIFY(SaveRowFile(rowFile, rows, header));
        }
        const QStringList expected = {
            QStringLiteral("SAL 1 registrato 35,40, dal libretto 41,50: ristampare in definitivo il SAL"),
            QStringLiteral("SAL 2 registrato 80,82, dal libretto 80,81: ristampare in definitivo il SAL")};
        QCOMPARE(SalRecordMismatches(SalCount), expected);
        // A definitive SAL 2 is about to record SAL 2 afresh: only SAL 1 is said.
        QCOMPARE(SalRecordMismatches(2, 2), expected.mid(0, 1));
        dialogs.clear();
        {
            TFormRplSal summary;
            QVERIFY(!summary.RecordLabel->isHidden());
            QCOMPARE(summary.RecordLabel->text(), expected.join(QLatin1Char('\n')));
        }
        // The register of SAL 2 previewed twice from the chooser: the warning before each print.
        {
            TForm48 chooser;
            chooser.Items->button(RegisterPrintItem)->click();
            chooser.SalEdit->setValue(2);
            for (int print = 0; print < 2; ++print) {
                WhenModal<TForm29>([](TForm29* preview) { preview->ExitButton->trigger(); });
                chooser.PreviewButton->click();
            }
        }
        const QString warning = QStringLiteral("ATTENZIONE: ") + expected.join(QLatin1Char('\n'));
        QCOMPARE(dialogs.messages().count(warning), 2);
        // Certificate 2: its SAL's record and certificate 1, never recorded.
        dialogs.clear();
        SetCertificateComposerWindow([](CertificateComposition&) { return false; });
        CurrentSalNumber = 2;
        QVERIFY(!ShowCertificateComposer());
        SetCertificateComposerWindow(nullptr);
        QCOMPARE(dialogs.messages(), QStringList{UnrecordedCertificateOne + QLatin1Char('\n') + expected.join(QLatin1Char('\n'))});
        // Nothing said changes the record; printed definitively again, it matches.
        QVERIFY(LoadWorksData());
        QCOMPARE(qRound64(SalTable[1].TotSAL2 * 100), 3540);
        RecordHalfCentSals({1, 2});
        QVERIFY(SalRecordMismatches(SalCount).isEmpty());
        QCOMPARE(qRound64(SalTable[1].TotSAL2 * 100), 4150);
    }

    // "Riepilogo SAL" with SALs 3 and 4 dated ahead and not printed: the totals to date are SAL
    // 2's, the last recorded (the script's 80,82, net 72,86, safety 1,22), and named.
    void salSummaryTotalsOfTheLastRecordedSal() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteHalfCentBook(folder.path(QStringLiteral("job")));
        RecordHalfCentSals({1, 2});
        DateSal(3, 31, 10, 2024);
        DateSal(4, 30, 11, 2024);
        QVERIFY(SaveWorksData());
        const SalSummaryState state = OpenSalSummary();
        QCOMPARE(state.LastRow, 4);
        QCOMPARE(state.TotalsSal, 2);
        QCOMPARE(state.TotalsRow, 6);
        const TextGrid& t = state.Table;
        QCOMPARE(t.cell(6, SalSumDate), QStringLiteral("Totali"));
        QCOMPARE(t.cell(6, SalSumCertDate), QStringLiteral("al SAL 2"));
        QCOMPARE(t.cell(6, SalSumGross), QStringLiteral("80,82"));
        QCOMPARE(t.cell(6, SalSumNet), QStringLiteral("72,86"));
        QCOMPARE(t.cell(6, SalSumSafety), QStringLiteral("1,22"));
        QCOMPARE(t.cell(4, SalSumGross), QString());
        QVERIFY(state.RecordWarnings.isEmpty());
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Certificate 2 composed with certificate 1 never recorded: it pays SAL 2's net to date whole
    // (72,86, the script's) and says so. The table adds up as printed: the rate differing from
    // the credit always has its line, "Riporta nel certificato" shows the step even when the
    // credit needs none.
    void certificateAfterAnUnrecordedOne_data() {
        QTest::addColumn<double>("step");
        QTest::addColumn<bool>("showRounding");
        QTest::addColumn<QStringList>("rows");
        const QStringList head = {"Per lavori e somministrazioni|72,86|", "Sommano euro||72,86",
                                  "RISULTA IL CREDITO DELL'IMPRESA in euro||72,86"};
        QTest::newRow("step 10, rounding not shown") << 10.0 << false
            << head + QStringList{"Arrotondato (a 10,00) euro||70,00", "I.V.A. al 10%||7,00",
                                  "Totale I.V.A. compresa euro||77,00"};
        QTest::newRow("step 10, rounding shown") << 10.0 << true
            << head + QStringList{"Arrotondato (a 10,00) euro||70,00", "I.V.A. al 10%||7,00",
                                  "Totale I.V.A. compresa euro||77,00"};
        QTest::newRow("a credit of whole steps, rounding not shown") << 0.02 << false
            << head + QStringList{"I.V.A. al 10%||7,29", "Totale I.V.A. compresa euro||80,15"};
        QTest::newRow("a credit of whole steps, rounding shown") << 0.02 << true
            << head + QStringList{"Arrotondato (a 0,02) euro||72,86", "I.V.A. al 10%||7,29",
                                  "Totale I.V.A. compresa euro||80,15"};
    }
    void certificateAfterAnUnrecordedOne() {
        QFETCH(double, step);
        QFETCH(bool, showRounding);
        QFETCH(QStringList, rows);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteHalfCentBook(folder.path(QStringLiteral("job")));
        RecordHalfCentSals({2});
        CertificateRoundingStep = step;
        CertificateVatPercent = 10;
        CertificateShowVat = true;
        CertificateShowRounding = showRounding;
        QVERIFY(SaveWorksData());
        CurrentSalNumber = 2;
        CertificateComposition shown;
        SetCertificateComposerWindow([&](CertificateComposition& cert) {
            shown = cert;
            return false;
        });
        QVERIFY(!ShowCertificateComposer());
        SetCertificateComposerWindow(nullptr);
        QCOMPARE(dialogs.messages(), QStringList{UnrecordedCertificateOne});
        const QStringList got = CertificateGridRows(shown);
        QCOMPARE(got, rows);
        // "Totali": the rate (the last figure before the VAT) and the VAT make the total.
        const auto totalOf = [&](int fromEnd) { return BookGroupsCents(got[got.size() - fromEnd].section('|', 2)); };
        QCOMPARE(totalOf(3) + totalOf(2), totalOf(1));
        QCOMPARE(BookGroupsCents(shown.Amount), totalOf(3));
    }

    // The example job ships with its two SALs recorded: the register's works and safety to date.
    void exampleRecordIsTheRegistersFigure() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(CopyShippedExampleJob(folder.path(QStringLiteral("job"))));
        SelectMeasurementBook(folder.path(QStringLiteral("job/%1.L6d").arg(QLatin1String(ExampleJobName))));
        QVERIFY(LoadWorksData());
        QCOMPARE(qRound64(SalTable[1].TotSAL2 * 100), 1376028);
        QCOMPARE(qRound64(SalTable[1].TotSicr * 100), 34401);
        QCOMPARE(qRound64(SalTable[2].TotSAL2 * 100), 4956981);
        QCOMPARE(qRound64(SalTable[2].TotSicr * 100), 123925);
    }

    // The example's nets, retentions and certificates are worked by its book's own setting
    // (labour discounted), whatever the program-wide setting and whatever was opened before:
    // "Riepilogo SAL", the SAL page and the certificate composer alike, and the stored
    // certificates are the ones composed (tests/data/example_book.py: nets 12 083,25 and
    // 43 528,49, retentions to date 60,42 and 217,64, certificates 12 022,83 and 31 288,02).
    void exampleFiguresWhateverWasOpenedBefore_data() {
        QTest::addColumn<bool>("programExempt");
        QTest::addColumn<QString>("before");
        for (bool exempt : {true, false})
            for (const char* before : {"nothing", "the book", "a certificate preview", "the SAL print"})
                QTest::newRow(qPrintable(QStringLiteral("labour %1 program-wide, after %2")
                                             .arg(exempt ? QStringLiteral("exempt") : QStringLiteral("discounted"),
                                                  QLatin1String(before))))
                    << exempt << QString::fromLatin1(before);
    }
    void exampleFiguresWhateverWasOpenedBefore() {
        QFETCH(bool, programExempt);
        QFETCH(QString, before);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(CopyShippedExampleJob(folder.path(QStringLiteral("job"))));
        const QString book = folder.path(QStringLiteral("job/%1.L6d").arg(QLatin1String(ExampleJobName)));
        const auto openBefore = [&] {
            SelectMeasurementBook(book);
            Settings.BookNoDiscountOnLabour = programExempt;
            if (before == QLatin1String("the book")) {
                LoadBookRows(true);
            } else if (before == QLatin1String("a certificate preview")) {
                // The chooser reads the book, then the composer is cancelled.
                LoadWorksDataAndRows(true);
                CurrentSalNumber = 2;
                SetCertificateComposerWindow([](CertificateComposition&) { return false; });
                QVERIFY(!ShowCertificateComposer());
            } else if (before == QLatin1String("the SAL print")) {
                LoadWorksData();
                PrintDocumentKind = 31;
                LoadPrintLayout(LayoutTarget::D);
                SavePrintLayout(LayoutTarget::L);
                CurrentSalNumber = 2;
                AccountingPrintEngine engine;
                QVERIFY(ComposeAccountingDocument(engine));
            }
        };

        openBefore();
        const SalSummaryState summary = OpenSalSummary();
        const TextGrid& t = summary.Table;
        QVERIFY(summary.RecordWarnings.isEmpty());
        QCOMPARE(t.cell(1, SalSumNet), QStringLiteral("12 083,25"));
        QCOMPARE(t.cell(2, SalSumNet), QStringLiteral("43 528,49"));
        QCOMPARE(t.cell(1, SalSumDeducted), QStringLiteral("60,42"));
        QCOMPARE(t.cell(2, SalSumCertificate), QStringLiteral("31 288,02"));
        // "Totali": the certificates and the retention to date make the net works.
        QCOMPARE(summary.TotalsRow, 4);
        QCOMPARE(t.cell(4, SalSumNet), QStringLiteral("43 528,49"));
        QCOMPARE(t.cell(4, SalSumCertificate), QStringLiteral("43 310,85"));
        QCOMPARE(t.cell(4, SalSumDeducted), QStringLiteral("217,64"));
        QCOMPARE(t.cell(4, SalSumRetention), QString());
        QCOMPARE(BookGroupsCents(t.cell(4, SalSumCertificate)) + BookGroupsCents(t.cell(4, SalSumDeducted)),
                 BookGroupsCents(t.cell(4, SalSumNet)));

        openBefore();
        QStringList page;
        SetWorksDataWindow([&](WorksFormState& form) {
            page << form.Sal.cell(1, SalNetColumn) << form.Sal.cell(2, SalNetColumn);
            return false;
        });
        ShowWorksDataForm(WorksDataAccountingSide);
        SetWorksDataWindow(nullptr);
        QCOMPARE(page, (QStringList{"12 083,25", "43 528,49"}));

        for (int sal : {1, 2}) {
            openBefore();
            CurrentSalNumber = sal;
            QString amount;
            double stored = 0;
            SetCertificateComposerWindow([&](CertificateComposition& cert) {
                amount = cert.Amount;
                stored = SalTable[sal].TOTCPG;
                return false;
            });
            QVERIFY(!ShowCertificateComposer());
            SetCertificateComposerWindow(nullptr);
            QCOMPARE(amount, sal == 1 ? QStringLiteral("12 022,83") : QStringLiteral("31 288,02"));
            QCOMPARE(BookGroupsCents(amount), qRound64(stored * 100));
        }
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('\n')));
    }

    // "Riepilogo x Categorie" of the book: the work bodies' groups, and their total the book's.
    void categorySummaryWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        WriteHalfCentBook(folder.path(QStringLiteral("job")));
        CategorySummaryState state;
        SetupCategorySummary(state, 0, false, 0, 0);
        QList<qint64> amounts;
        qint64 total = 0;
        for (const SummaryLine& line : state.Lines) {
            amounts << qRound64(line.Amount * 100);
            total += qRound64(line.Amount * 100);
        }
        std::sort(amounts.begin(), amounts.end());
        QCOMPARE(amounts, (QList<qint64>{1465, 1465, 5763}));
        QCOMPARE(total, 8693);
        CloseCategorySummary(state);
    }
};

QUIB_TEST_MAIN(TestBookGroups)
#include "tst_book_groups.moc"
