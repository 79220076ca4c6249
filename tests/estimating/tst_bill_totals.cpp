/*
 * Checks the totals of a bill and the summary file that stores them: figures computed from rows,
 * written to ".c6t" and read back. The results live in globals, so a test creates a
 * TempProgramFolder, sets the globals, calls the function and compares them again. The file tests
 * set BillFile, a path without extension, before they save or load. One worked case recurs: works
 * 1000, safety 100, labour 200, variation -10, net 930.
 */
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_totals.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// One row of amount price x quantity with its shares.
void AddRow(double quantity, double price, float safety, float labour) {
    // The two shares are percentages of the row's own amount: 10 and 20 on 2 x 250 = 500 give 50
    // of safety and 100 of labour.
    RowNode& row = AppendRowNode(BillRows);
    row.Code = 1;
    row.Quantity = quantity;
    row.Price = price;
    row.SafetyPercent = safety;
    row.LabourPercent = labour;
}

// The summary of the golden file, as the recap would leave it.
void SetGoldenSummary() {
    // Clears the slots not set below. The saved file is compared byte for byte, so a leftover in
    // an unused slot would break the match; changing a value here means changing
    // golden_summary.c6t and CheckGoldenSummary too.
    ResetBillSummary();
    BillVariationPercent = -10;
    VariantVariationPercent = 5.5;
    BillWorksTotal = 1000;
    BillNetTotal = 930;
    BillAutoRecalc = false;
    ComparisonTexts[0] = QStringLiteral("Imprevisti");
    ComparisonProjectAmounts[0] = 1234.5;
    ComparisonVariantAmounts[0] = 1300.25;
    ComparisonTexts[1] = QStringLiteral("Spese tecniche è già");
    ComparisonProjectAmounts[1] = 0.1;
    ComparisonVariantAmounts[1] = -2.75;
    BillSums[0] = {QStringLiteral("IVA sui lavori"), 10, 93};
    BillSums[1] = {QStringLiteral("Allacciamenti € 1.000"), 0, 250};
    BillFees[0] = {QStringLiteral("Competenze Professionista"), 10, 100};
    BillFees[1] = {QStringLiteral("Contributo Cassa"), 4, 4};
    BillFees[2] = {QStringLiteral("IVA sul compenso"), 22, 22.88};
    BillSafetyTotal = 100;
    BillLabourTotal = 200;
}

// Compares a sample of the values, among them slots the golden summary leaves empty, which must
// come back as defaults. A failing QCOMPARE returns from this helper only: the calling test is
// marked failed but runs on.
void CheckGoldenSummary() {
    QCOMPARE(BillVariationPercent, -10.0);
    QCOMPARE(VariantVariationPercent, 5.5);
    QCOMPARE(BillWorksTotal, 1000.0);
    QCOMPARE(BillNetTotal, 930.0);
    QCOMPARE(BillAutoRecalc, false);
    QCOMPARE(ComparisonTexts[1], QStringLiteral("Spese tecniche è già"));
    QCOMPARE(ComparisonProjectAmounts[1], 0.1);
    QCOMPARE(ComparisonVariantAmounts[1], -2.75);
    QCOMPARE(ComparisonTexts[19], QString());
    QCOMPARE(BillSums[1], (RRiepSomme{QStringLiteral("Allacciamenti € 1.000"), 0, 250}));
    QCOMPARE(BillSums[2], RRiepSomme());
    QCOMPARE(BillFees[2], (RRiepSomme{QStringLiteral("IVA sul compenso"), 22, 22.88}));
    QCOMPARE(BillFees[5], RRiepSomme());
    QCOMPARE(BillSafetyTotal, 100.0);
    QCOMPARE(BillLabourTotal, 200.0);
}

}  // namespace

// Qt Test runs the private slots as tests; a slot named like another plus "_data" supplies its
// rows, and the test runs once per row.
class TestBillTotals : public QObject {
    Q_OBJECT

private slots:
    // The variation applies only to the part of the total that is not exempt. With both exempt
    // that is 1000 - 100 - 200 = 700, and -10% of it gives 930; with safety alone exempt it is
    // 900, which gives 910.
    void netAmount_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("noDiscountOnSafety");
        QTest::addColumn<bool>("noDiscountOnLabour");
        QTest::addColumn<double>("net");
        // Total 1000 with safety 100 and labour 200.
        QTest::newRow("discount, both exempt") << -10.0 << true << true << 930.0;
        // The exemptions hold for an increase as well: 5% of 700 is 35, not 5% of 1000.
        QTest::newRow("increase, both exempt") << 5.0 << true << true << 1035.0;
        QTest::newRow("discount, safety exempt") << -10.0 << true << false << 910.0;
        QTest::newRow("discount, none exempt") << -10.0 << false << false << 900.0;
        QTest::newRow("no variation") << 0.0 << true << true << 1000.0;
        // Applied literally this would add 0.0004, which QCOMPARE on doubles would notice; so tiny
        // a percentage has to count as no variation.
        QTest::newRow("variation below the zero tolerance") << 0.00004 << false << false << 1000.0;
    }
    void netAmount() {
        QFETCH(double, percent);
        QFETCH(bool, noDiscountOnSafety);
        QFETCH(bool, noDiscountOnLabour);
        QFETCH(double, net);
        QCOMPARE(BillNetAmount(1000, 100, 200, percent, noDiscountOnSafety, noDiscountOnLabour), net);
    }

    // Puts values in places whose default is empty, zero or true first, so the comparisons after
    // ResetBillState show that it overwrote them.
    void resetGivesTheDefaults() {
        TempProgramFolder folder;
        BillSums[3] = {QStringLiteral("x"), 1, 2};
        BillAutoRecalc = false;
        BillNetTotal = 5;
        ComparisonTexts[4] = QStringLiteral("y");
        ResetBillState();
        QCOMPARE(BillSums[0].Desc, QStringLiteral("IVA sui lavori"));
        QCOMPARE(BillSums[3], RRiepSomme());
        QCOMPARE(BillFees[0].Desc, QStringLiteral("Competenze Professionista"));
        QCOMPARE(BillFees[1].Desc, QStringLiteral("Contributo Cassa"));
        QCOMPARE(BillFees[2].Desc, QStringLiteral("IVA sul compenso"));
        QCOMPARE(BillFees[3].Desc, QString());
        QVERIFY(BillAutoRecalc);
        QCOMPARE(BillNetTotal, 0.0);
        QCOMPARE(ComparisonTexts[4], QString());
    }

    // The whole computation from the rows: works total, shares, net, sums, fees, grand total.
    void summaryFromRows() {
        TempProgramFolder folder;
        Settings.RoundBillAmounts = 12;
        Settings.BillNoDiscountOnSafety = true;
        Settings.BillNoDiscountOnLabour = true;
        AddRow(2, 250, 10, 20);        // 500
        AddRow(4, 125.00004, 10, 20);  // price rounded to 125 by code 24: 500
        BillVariationPercent = -10;
        // 10% of the net 930 is 93; the next sum has percentage 0, so its 250 stays as entered.
        BillSums[0].Perc = 10;                                    // of the net amount
        BillSums[1] = {QStringLiteral("Allacciamenti"), 0, 250};  // a fixed amount
        // Fees chain on one another: the first is 10% of the works total 1000, not of the net, so
        // 100; the second is 4% of that, so 4; the third is 22% of 100 + 4, so 22.88.
        BillFees[0].Perc = 10;
        BillFees[1].Perc = 4;
        BillFees[2].Perc = 22;
        BillFees[4].Perc = 50;  // of fee 1
        BillFees[5].Imp = 7;    // no percentage: kept
        ComputeBillSummary();
        QCOMPARE(BillWorksTotal, 1000.0);
        // The rounded price is written back into the row, not just used for the amount.
        QCOMPARE(BillRows.back().Price, 125.0);
        QCOMPARE(BillSafetyTotal, 100.0);
        QCOMPARE(BillLabourTotal, 200.0);
        QCOMPARE(BillNetTotal, 930.0);
        QCOMPARE(BillSums[0].Imp, 93.0);
        QCOMPARE(BillSums[1].Imp, 250.0);
        QCOMPARE(BillFees[0].Imp, 100.0);
        QCOMPARE(BillFees[1].Imp, 4.0);
        QCOMPARE(BillFees[2].Imp, 22.88);
        QCOMPARE(BillFees[3].Imp, 0.0);
        QCOMPARE(BillFees[4].Imp, 50.0);
        QCOMPARE(BillFees[5].Imp, 7.0);
        QCOMPARE(ComputeBillGrandTotal(), 930.0 + 93 + 250 + 100 + 4 + 22.88 + 50 + 7);

        // Recomputes on the same rows with another variation: the net must follow from the works
        // total again, not from the previous net of 930.
        BillVariationPercent = 5;
        ComputeBillSummary();
        QCOMPARE(BillNetTotal, 1035.0);
        BillVariationPercent = 0;
        Settings.BillNoDiscountOnSafety = false;
        ComputeBillSummary();
        QCOMPARE(BillNetTotal, 1000.0);
    }

    // Each term is rounded before the addition. Three terms of 0.004 add up to 0.012, which would
    // show as 0.01 if only the sum were rounded; term by term they give 0. Raising one to 0.006
    // makes that term alone count 0.01.
    void grandTotalRoundsEachTerm() {
        TempProgramFolder folder;
        Settings.RoundBillAmounts = 12;
        BillNetTotal = 0.004;
        BillSums[2].Imp = 0.004;
        BillFees[4].Imp = 0.004;
        QCOMPARE(ComputeBillGrandTotal(), 0.0);
        BillSums[2].Imp = 0.006;
        QCOMPARE(ComputeBillGrandTotal(), 0.01);
    }

    void writesTheGoldenFile() {
        TempProgramFolder folder;
        BillFile = folder.path(QStringLiteral("Comp"));
        SetGoldenSummary();
        QVERIFY(SaveBillSummary());
        QCOMPARE(BillSummaryLines().size(), BillSummaryLineCount);
        // A byte comparison also covers encoding, line ends and number format, which a load after
        // a save could not reveal if both sides changed together.
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Comp.c6t"))),
                 ReadFileBytes(FixturePath(QStringLiteral("golden_summary.c6t"))));
    }

    void readsTheGoldenFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("golden_summary.c6t")),
                            folder.path(QStringLiteral("Comp.c6t"))));
        BillFile = folder.path(QStringLiteral("Comp"));
        QVERIFY(LoadBillSummary());
        CheckGoldenSummary();
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Readers take any real written with a point; the flag line is true above 0.
    void readsOtherRealForms() {
        TempProgramFolder folder;
        QStringList lines = SplitLines(ReadFileBytes(FixturePath(QStringLiteral("golden_summary.c6t"))));
        // Index 3 holds the works total, 4 the net and 5 the recalculation flag. Blanks around a
        // number and an exponent must be accepted; the flag is false in the golden file, so a true
        // result comes from the 7.
        lines[3] = QStringLiteral("  1234.5 ");
        lines[4] = QStringLiteral("-2E3");
        lines[5] = QStringLiteral("7");
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("Comp.c6t")), JoinLines(lines)));
        BillFile = folder.path(QStringLiteral("Comp"));
        QVERIFY(LoadBillSummary());
        QCOMPARE(BillWorksTotal, 1234.5);
        QCOMPARE(BillNetTotal, -2000.0);
        QVERIFY(BillAutoRecalc);
    }

    // The second save must move the earlier content to "Compc6t.old": the extension joins the name
    // without its point. The bytes are taken before that save, since it replaces "Comp.c6t".
    void savingKeepsABackup() {
        TempProgramFolder folder;
        BillFile = folder.path(QStringLiteral("Comp"));
        SetGoldenSummary();
        QVERIFY(SaveBillSummary());
        const QByteArray first = ReadFileBytes(folder.path(QStringLiteral("Comp.c6t")));
        BillNetTotal = 1;
        QVERIFY(SaveBillSummary());
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Compc6t.old"))), first);
        QVERIFY(LoadBillSummary());
        QCOMPARE(BillNetTotal, 1.0);
    }

    // Both loads return false but leave different states: without a bill the 77 survives, while a
    // bill with no summary file gets the defaults. Neither case shows a dialog, so false alone
    // does not mean that an error was reported.
    void missingFileOrNoBill() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BillNetTotal = 77;
        QVERIFY(!LoadBillSummary());  // no bill: nothing changes
        QCOMPARE(BillNetTotal, 77.0);
        QVERIFY(!SaveBillSummary());
        BillFile = folder.path(QStringLiteral("Nuovo"));
        QVERIFY(!LoadBillSummary());  // no summary yet: the reset values, silently
        QCOMPARE(BillNetTotal, 0.0);
        QCOMPARE(BillSums[0].Desc, QStringLiteral("IVA sui lavori"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void truncatedOrBadFileIsReported_data() {
        QTest::addColumn<int>("keep");     // lines kept from the golden file
        QTest::addColumn<int>("badLine");  // 1-based line replaced by junk; 0: none
        QTest::newRow("cut after the comparison table") << 66 << 0;
        QTest::newRow("cut before the last line") << 130 << 0;
        QTest::newRow("a real that does not read") << 131 << 71;
    }
    void truncatedOrBadFileIsReported() {
        QFETCH(int, keep);
        QFETCH(int, badLine);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = SplitLines(ReadFileBytes(FixturePath(QStringLiteral("golden_summary.c6t"))));
        lines = lines.mid(0, keep);
        // The file's reals use a point, so a decimal comma makes the line unreadable.
        if (badLine > 0) lines[badLine - 1] = QStringLiteral("1,5");
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("Comp.c6t")), JoinLines(lines)));
        BillFile = folder.path(QStringLiteral("Comp"));
        QVERIFY(!LoadBillSummary());
        // One message for the whole load, naming the file, however many values are left unread.
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("Comp.c6t")));
        // What stood before the fault was read.
        QCOMPARE(BillNetTotal, 930.0);
        QCOMPARE(ComparisonTexts[1], QStringLiteral("Spese tecniche è già"));
        // With only the last line gone, the safety total has already been read; cut at 66, the
        // fees are never reached and keep no amount from the file.
        if (keep == 130) QCOMPARE(BillSafetyTotal, 100.0);
        if (keep == 66) QCOMPARE(BillFees[2].Imp, 0.0);
    }

    void failedSaveIsReported() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The folder "manca" is not created here, so the file cannot be written; saving must
        // return false and tell the user once.
        BillFile = folder.path(QStringLiteral("manca/Comp"));
        QVERIFY(!SaveBillSummary());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("Impossibile salvare il file ")));
    }

    // The file is read by position, one value a line, so a line break kept inside a description
    // would push the values behind it out of place. Each break character becomes one blank: "\r\n"
    // comes back as two.
    void descriptionsStayOnOneLine() {
        TempProgramFolder folder;
        BillFile = folder.path(QStringLiteral("Comp"));
        ResetBillSummary();
        BillSums[4].Desc = QStringLiteral("due\r\nrighe");
        BillFees[5] = {QStringLiteral("ultima"), 1, 2};
        QVERIFY(SaveBillSummary());
        QVERIFY(LoadBillSummary());
        QCOMPARE(BillSums[4].Desc, QStringLiteral("due  righe"));
        QCOMPARE(BillFees[5], (RRiepSomme{QStringLiteral("ultima"), 1, 2}));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included here,
// after the class; without it the test would not link.
QUIB_TEST_GUILESS_MAIN(TestBillTotals)
#include "tst_bill_totals.moc"
