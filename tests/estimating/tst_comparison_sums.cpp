// The comparison table's sums at disposal without their window: a variation entered as a
// reduction, "OK" on this bill and after copying another's, a bad amount, the print's footer.
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/comparison_sums.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A summary of its own for each bill: recap sums and totals that must never travel.
void WriteSummary(const QString& bill, double works, const QString& text, double project, double variation) {
    // The calls of one test share these globals, so the reset keeps the sums of one bill from
    // carrying over into the next bill's file.
    ResetBillSummary();
    // SaveBillSummary takes no path: BillFile decides which .c6t is written. It stays set on
    // return, so the bill written last is the current one.
    BillFile = bill;
    BillWorksTotal = works;
    BillNetTotal = works;
    BillSums[0].Desc = QStringLiteral("Spese ") + text;
    BillSums[0].Imp = works / 10;
    ComparisonTexts[0] = text;
    ComparisonProjectAmounts[0] = project;
    // One more than the project amount, 251 for 250, so that a mix-up of the two columns shows.
    ComparisonVariantAmounts[0] = project + 1;
    BillVariationPercent = variation;
    // A failed QVERIFY returns from this helper alone: the calling test is marked as failed but
    // runs on.
    QVERIFY(SaveBillSummary());
}

}  // namespace

// The tests watch two things side by side: the .c6t files on disk and the summary held in globals.
// QTest runs init before every test function and data row, so the program state is reset between
// them.
class TestComparisonSums : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // "Riduzione" 5 is stored as -5 and shown again as 5 with "Riduzione" ticked; the other
    // lines of the file keep their bytes.
    void reductionRoundTrip() {
        TempProgramFolder folder;
        const QString bill = folder.path(QStringLiteral("Strada"));
        WriteSummary(bill, 1000, QStringLiteral("Allacci"), 250, 0);
        const QStringList before = SplitLines(ReadFileBytes(bill + QStringLiteral(".c6t")));
        ComparisonSumsForm form;
        FillComparisonSums(form);
        QCOMPARE(form.Label, QStringLiteral("Dati relativi al computo: ") + DisplayFileName(bill));
        QCOMPARE(form.ProjectAmounts[0].trimmed(), QStringLiteral("250,00"));
        // Row 2 was given no amount after the reset, and shows blank rather than "0,00".
        QVERIFY(form.ProjectAmounts[1].trimmed().isEmpty());
        // The percentage is typed without a sign and the tick supplies it: 5 ticked becomes -5,
        // while the variant's 3, unticked, stays 3.
        form.ProjectPercent = QStringLiteral("5");
        form.ProjectReduction = true;
        form.VariantPercent = QStringLiteral("3");
        form.Texts[19] = QStringLiteral("Imprevisti");
        form.VariantAmounts[19] = QStringLiteral("12,5");
        QVERIFY(StoreComparisonSums(form, bill));
        // The bill stored is also the current one, so the globals must be renewed along with the
        // file.
        QCOMPARE(BillVariationPercent, -5.0);
        QCOMPARE(VariantVariationPercent, 3.0);
        QCOMPARE(BillSums[0].Imp, 100.0);

        const QStringList after = SplitLines(ReadFileBytes(bill + QStringLiteral(".c6t")));
        // Compared before the loop, which uses the positions of one list to index the other; a
        // mismatch ends the test here.
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            // Zero-based positions: 1 and 2 are left to the two percentages, 6 to 65 to twenty
            // rows of three lines, text first. The text of row 20 is therefore at 6 + 19 x 3 = 63.
            const bool comparison = i == 1 || i == 2 || (i >= 6 && i <= 65);
            if (!comparison) QVERIFY2(after[i] == before[i], qPrintable(QString::number(i + 1)));
        }
        QCOMPARE(after[63], QStringLiteral("Imprevisti"));

        ComparisonSumsForm again;
        FillComparisonSums(again);
        QCOMPARE(again.ProjectPercent.trimmed(), QStringLiteral("5"));
        QVERIFY(again.ProjectReduction && !again.VariantReduction);
        QCOMPARE(again.VariantAmounts[19].trimmed(), QStringLiteral("12,50"));
    }

    // "Copia da ..." then "OK": only the comparison fields of the other bill arrive; the
    // summary in memory of the current bill is the same afterwards. A bad amount stores
    // nothing and names its line.
    void copyFromAnotherBill() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString other = folder.path(QStringLiteral("Perizia"));
        const QString shown = folder.path(QStringLiteral("Progetto"));
        const QString current = folder.path(QStringLiteral("Corrente"));
        WriteSummary(other, 5000, QStringLiteral("Espropri"), 700, 4);
        WriteSummary(shown, 2000, QStringLiteral("Rilievi"), 300, 0);
        const QStringList shownBefore = SplitLines(ReadFileBytes(shown + QStringLiteral(".c6t")));
        // Written last, so this bill is the current one, with values unlike the other two:
        // anything leaking into memory would show in the comparison of BillSummaryLines.
        WriteSummary(current, 9000, QStringLiteral("Corrente"), 1, -2);
        const QStringList memory = BillSummaryLines();

        ComparisonSumsForm form;
        // A label set by hand, to show that copying leaves it alone: it names the bill being
        // edited, not the source.
        form.Label = QStringLiteral("etichetta");
        QVERIFY(CopyComparisonSumsFrom(form, other));
        QCOMPARE(form.Label, QStringLiteral("etichetta"));
        QCOMPARE(form.Texts[0], QStringLiteral("Espropri"));
        QCOMPARE(form.ProjectPercent.trimmed(), QStringLiteral("4"));
        QCOMPARE(BillSummaryLines(), memory);
        QCOMPARE(BillFile, current);

        // The bad amount goes into a duplicate, as the good form is stored further down.
        ComparisonSumsForm bad = form;
        // Index 6 is the seventh row, hence "riga 7" in the message.
        bad.ProjectAmounts[6] = QStringLiteral("12,x");
        QVERIFY(!StoreComparisonSums(bad, shown));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Dati numerici errati (riga 7)")});
        // Row 1, valid and different from the file's, must not have been written either.
        QCOMPARE(SplitLines(ReadFileBytes(shown + QStringLiteral(".c6t"))), shownBefore);

        QVERIFY(StoreComparisonSums(form, shown));
        QCOMPARE(BillSummaryLines(), memory);
        QCOMPARE(BillFile, current);
        const QStringList after = SplitLines(ReadFileBytes(shown + QStringLiteral(".c6t")));
        for (int i = 0; i < after.size(); ++i) {
            const bool comparison = i == 1 || i == 2 || (i >= 6 && i <= 65);
            QVERIFY2(comparison || after[i] == shownBefore[i], qPrintable(QString::number(i + 1)));
        }
        // Positions 6 and 66 are the first line of the comparison rows and the first line after
        // them.
        QCOMPARE(after[6], QStringLiteral("Espropri"));
        QCOMPARE(after[66], QStringLiteral("Spese Rilievi"));  // its own recap sums stay
    }

    // The print's footer: the label, then each group's variation, two blanks apart.
    void footer_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("reduction");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("expected");
        // Two blanks go before each group even if it is empty, and a group with text adds one of
        // its own. That makes 4 blanks here, 3 before each group in "both", and 2 + 2 + 1 = 5 in
        // "variant only".
        QTest::newRow("both blank") << "" << false << "" << "Dati relativi al computo: A    ";
        QTest::newRow("both") << "5" << true << "3,5"
                              << "Dati relativi al computo: A   Progetto Riduzione del 5%   Perizia Aumento del 3,5%";
        QTest::newRow("variant only") << "" << false << "2" << "Dati relativi al computo: A     Perizia Aumento del 2%";
    }
    void footer() {
        QFETCH(QString, project);
        QFETCH(bool, reduction);
        QFETCH(QString, variant);
        QFETCH(QString, expected);
        ComparisonSumsForm form;
        form.Label = QStringLiteral("Dati relativi al computo: A");
        form.ProjectPercent = project;
        form.ProjectReduction = reduction;
        form.VariantPercent = variant;
        QCOMPARE(ComparisonSumsFooter(form), expected);
    }
};

QUIB_TEST_MAIN(TestComparisonSums)
#include "tst_comparison_sums.moc"
