// One figure in the measurement book: the register, the SAL, the register summary, the
// category summaries and the record all add the book's article groups, a SAL period at a time.
//
// The half-cent book of accounting/half_cent_book.h.
// Every expected figure comes from tests/data/half_cent_book.py, which works them apart from
// the program in exact decimals; rounding each row would give 86,94 for the book, 35,41 for
// SAL 1 and 29,29 for the two CA.04 rows of SAL 2.
// The example job's book ("Esempio 1", two SALs): its figures come from
// tests/data/example_book.py. Its rows' amounts are whole cents, so its works figures are those
// added row by row; its safety (2,5 %) and labour shares are not, and there the groups' figures
// differ from the rows': labour to SAL 2 21 520,77 (rows 21 520,76), safety of SAL 2's period
// 895,24 (895,25) and to date 1 239,25 (1 239,27).
#include "accounting/accounting_state.h"
#include "estimating/book_amounts.h"
#include "accounting/book_print_fixture.h"
#include "accounting/half_cent_book.h"
#include "estimating/book_rows.h"
#include "accounting/works_data_file.h"
#include "core/last_session.h"
#include "core/rounding.h"
#include "estimating/category_summary.h"
#include "estimating/row_file.h"
#include "prints/accounting_print.h"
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
