#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/bill_recap.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_totals.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// The recap of the must-show case: T 100000, safety 3000, labour 20000.
RecapWindowState MustShowRecap(const QString& percent, bool increase) {
    RecapWindowState recap;
    recap.WorksText = QStringLiteral("100000");
    recap.SafetyText = QStringLiteral("3000");
    recap.LabourText = QStringLiteral("20000");
    recap.PercentText = percent;
    recap.Increase = increase;
    return recap;
}

QString Amount(const RecapWindowState& recap, RecapGrid grid, int row) {
    return (grid == RecapGrid::Sums ? recap.Sums : recap.Fees).cell(row, RecapAmountColumn);
}

QString Total(const QString& amount) { return QStringLiteral("Totale  ") + amount; }

// A summary for the bill on disk: 10 % discount, a sum at 10 %, a fixed sum, the three fees.
void SetSummary() {
    ResetBillSummary();
    BillWorksTotal = 100000;
    BillSafetyTotal = 3000;
    BillLabourTotal = 20000;
    BillVariationPercent = -10;
    BillNetTotal = 92300;
    BillSums[0] = {QStringLiteral("IVA sui lavori"), 10, 9230};
    BillSums[1] = {QStringLiteral("Allacciamenti"), 0, 5000};
    BillFees[0] = {QStringLiteral("Competenze Professionista"), 10, 10000};
    BillFees[1] = {QStringLiteral("Contributo Cassa"), 4, 400};
    BillFees[2] = {QStringLiteral("IVA sul compenso"), 22, 2288};
    ComparisonTexts[0] = QStringLiteral("Imprevisti");
    ComparisonProjectAmounts[0] = 777;
}

}  // namespace

class TestBillRecap : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        Settings.BlankThousandsSep = false;
        Settings.RoundBillAmounts = 12;
        Settings.RoundPercentages = 10;
        BillFile = folder_->path(QStringLiteral("Lavoro"));
    }
    void cleanup() {
        SetBillRecapWindow({});
        dialogs_.reset();
        folder_.reset();
    }

    // The recap's rule, the bill's: the exempt shares are spared a discount and an increase
    // alike.
    void netAmount_data() {
        QTest::addColumn<QString>("percent");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<bool>("noSafety");
        QTest::addColumn<bool>("noLabour");
        QTest::addColumn<QString>("net");
        QTest::newRow("discount 10, both exempt") << "10" << false << true << true << "92.300,00";
        QTest::newRow("increase 10, both exempt") << "10" << true << true << true << "107.700,00";
        QTest::newRow("increase 10, safety only") << "10" << true << true << false << "109.700,00";
        QTest::newRow("increase 10, labour only") << "10" << true << false << true << "108.000,00";
        QTest::newRow("increase 10, nothing exempt") << "10" << true << false << false << "110.000,00";
        QTest::newRow("discount 10, labour only") << "10" << false << false << true << "92.000,00";
        QTest::newRow("no variation") << "" << false << true << true << "100.000,00";
        QTest::newRow("discount 10, safety only") << "10" << false << true << false << "90.300,00";
        QTest::newRow("discount 10, nothing exempt") << "10" << false << false << false << "90.000,00";
        QTest::newRow("a typed minus is the magnitude") << "-10" << true << false << false << "110.000,00";
    }
    void netAmount() {
        QFETCH(QString, percent);
        QFETCH(bool, increase);
        QFETCH(bool, noSafety);
        QFETCH(bool, noLabour);
        QFETCH(QString, net);
        Settings.BillNoDiscountOnSafety = noSafety;
        Settings.BillNoDiscountOnLabour = noLabour;
        RecapWindowState recap = MustShowRecap(percent, increase);
        ComputeRecapNet(recap);
        QCOMPARE(recap.NetText, net);
        // The fields read are written back formatted.
        QCOMPARE(recap.WorksText, QStringLiteral("100.000,00"));
        QCOMPARE(recap.SafetyText, QStringLiteral("3.000,00"));
        QCOMPARE(recap.PercentText, percent.isEmpty() ? QString() : QStringLiteral("10"));
        QCOMPARE(recap.SafetyCaption, noSafety ? QStringLiteral("Sicurezza (non soggetta a ribasso)")
                                               : QStringLiteral("Sicurezza"));
        QCOMPARE(recap.LabourCaption, noLabour ? QStringLiteral("Manodopera (non soggetta a ribasso)")
                                               : QStringLiteral("Manodopera"));
        QVERIFY(dialogs_->shown.isEmpty());
    }

    // A discount or an increase above 100% is refused, said once, "Netto" left as it was and
    // nothing stored; 100% itself is taken.
    void variationAboveTheWhole_data() {
        QTest::addColumn<QString>("percent");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<bool>("refused");
        QTest::newRow("discount 150") << "150" << false << true;
        QTest::newRow("increase 100,01") << "100,01" << true << true;
        QTest::newRow("discount 100") << "100" << false << false;
    }
    void variationAboveTheWhole() {
        QFETCH(QString, percent);
        QFETCH(bool, increase);
        QFETCH(bool, refused);
        Settings.BillNoDiscountOnSafety = false;
        Settings.BillNoDiscountOnLabour = false;
        RecapWindowState recap = MustShowRecap(QString(), increase);
        RecapFieldLeft(recap, RecapField::Works);
        QCOMPARE(recap.NetText, QStringLiteral("100.000,00"));
        recap.PercentText = percent;
        RecapFieldLeft(recap, RecapField::Percent);
        if (!refused) {
            QCOMPARE(recap.NetText, QString());  // 100% off: nothing left, blank
            QVERIFY(dialogs_->shown.isEmpty());
            return;
        }
        QCOMPARE(recap.NetText, QStringLiteral("100.000,00"));
        QCOMPARE(dialogs_->messages(),
                 QStringList({ErrorText(QStringLiteral("Ribasso o aumento oltre il 100%: percentuale non accettata"))}));
        // "OK" stores nothing while it stands; "Calcola" says it again.
        QVERIFY(!StoreRecapWindow(recap));
        QVERIFY(!QFile::exists(BillFile + QStringLiteral(".c6t")));
        RecapCalculate(recap);
        QCOMPARE(recap.NetText, QStringLiteral("100.000,00"));
        QCOMPARE(dialogs_->messages().size(), 3);
    }

    // A line's percentage above 100% is asked about once: "Sì" keeps it (and it is not asked
    // again as the line is left again), "No" puts back the percentage the cell held, and the
    // amount follows it, now and when the base changes.
    void linePercentAboveTheWholeAsksOnce() {
        RecapWindowState recap = MustShowRecap(QString(), true);
        recap.AutoRecalc = true;
        RecapFieldLeft(recap, RecapField::Works);
        recap.Sums.setCell(1, RecapPercColumn, QStringLiteral("250"));
        dialogs_->answers.enqueue(AnswerYes);
        RecapGridEnter(recap, RecapGrid::Sums, 1, RecapPercColumn);
        QCOMPARE(Amount(recap, RecapGrid::Sums, 1), QStringLiteral("250.000,00"));
        QCOMPARE(dialogs_->shown.size(), 1);
        RecapGridEnter(recap, RecapGrid::Sums, 1, RecapPercColumn);
        QCOMPARE(dialogs_->shown.size(), 1);
        // A line never given a percentage goes back to none: its amount stays a fixed one.
        recap.Sums.setCell(2, RecapPercColumn, QStringLiteral("300"));
        recap.Sums.setCell(2, RecapAmountColumn, QStringLiteral("500"));
        dialogs_->answers.enqueue(AnswerNo);
        RecapGridEnter(recap, RecapGrid::Sums, 2, RecapPercColumn);
        QCOMPARE(recap.Sums.cell(2, RecapPercColumn), QString());
        QCOMPARE(Amount(recap, RecapGrid::Sums, 2), QStringLiteral("500,00"));
    }

    // "No" on the summary as filled: "IVA sui lavori" 10 % of the net 92.300,00 and fee 1 at
    // 10 % of the works 100.000,00. Each goes back to its 10 %, the amount with it; then a
    // discount of 20 % instead of 10 % moves the sum to 10 % of the new net amount,
    // 23.000 (exempt) + 0,8 x 77.000 = 84.600,00, not a fixed 9.230,00.
    void linePercentNoPutsBackThePercentage_data() {
        QTest::addColumn<bool>("fees");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("afterDiscount");
        QTest::newRow("sum at disposal") << false << "250" << "10" << "9.230,00" << "8.460,00";
        QTest::newRow("fee, typed over its amount too") << true << "150" << "10" << "10.000,00"
                                                        << "10.000,00";
    }
    void linePercentNoPutsBackThePercentage() {
        QFETCH(bool, fees);
        QFETCH(QString, typed);
        QFETCH(QString, percent);
        QFETCH(QString, amount);
        QFETCH(QString, afterDiscount);
        Settings.BillNoDiscountOnSafety = true;
        Settings.BillNoDiscountOnLabour = true;
        SetSummary();
        RecapWindowState recap;
        FillRecapWindow(recap);
        recap.AutoRecalc = true;
        const RecapGrid which = fees ? RecapGrid::Fees : RecapGrid::Sums;
        TextGrid& grid = fees ? recap.Fees : recap.Sums;
        QCOMPARE(grid.cell(1, RecapPercColumn), percent);
        grid.setCell(1, RecapPercColumn, typed);
        if (fees) grid.setCell(1, RecapAmountColumn, QStringLiteral("500"));
        dialogs_->answers.enqueue(AnswerNo);
        RecapGridEnter(recap, which, 1, RecapPercColumn);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Percentuale superiore al 100%: confermi?")});
        QCOMPARE(grid.cell(1, RecapPercColumn), percent);
        QCOMPARE(Amount(recap, which, 1), amount);
        recap.PercentText = QStringLiteral("20");
        RecapFieldLeft(recap, RecapField::Percent);
        QCOMPARE(recap.NetText, QStringLiteral("84.600,00"));
        QCOMPARE(Amount(recap, which, 1), afterDiscount);
        QCOMPARE(dialogs_->shown.size(), 1);
    }

    // Amounts are bounded as the bill's: 10^20 does not read, counts nothing and is said.
    void amountBeyondTheBound() {
        RecapWindowState recap = MustShowRecap(QString(), true);
        recap.WorksText = QStringLiteral("100000000000000000000");
        RecapFieldLeft(recap, RecapField::Works);
        QCOMPARE(dialogs_->shown.size(), 1);
        QCOMPARE(recap.WorksText, QStringLiteral("100000000000000000000"));  // left to be mended
        QVERIFY(!StoreRecapWindow(recap));
        QCOMPARE(dialogs_->shown.size(), 2);
    }

    void percentOfBase_data() {
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("error");
        QTest::newRow("a percentage follows its base") << "10"
                                                       << "5.000,00"
                                                       << "9.230,00" << false;
        QTest::newRow("no percentage keeps the amount") << ""
                                                        << "5.000,00"
                                                        << "5.000,00" << false;
        QTest::newRow("zero percentage keeps the amount") << "0"
                                                          << "5000"
                                                          << "5000" << false;
        QTest::newRow("a percentage that does not read") << "1x"
                                                         << "5000"
                                                         << "5000" << true;
    }
    void percentOfBase() {
        QFETCH(QString, percent);
        QFETCH(QString, amount);
        QFETCH(QString, result);
        QFETCH(bool, error);
        bool bad = false;
        QCOMPARE(PercentOfBase(percent, amount, 92300, bad), result);
        QCOMPARE(bad, error);
    }

    // A line with a percentage follows its base, one without keeps its amount; the fees
    // build on each other; the total counts the net amount and every line.
    void recomputationFollowsTheBases() {
        RecapWindowState recap = MustShowRecap(QString(), true);
        recap.Sums.setCell(1, RecapPercColumn, QStringLiteral("10"));
        recap.Sums.setCell(2, RecapAmountColumn, QStringLiteral("5000"));
        recap.Fees.setCell(1, RecapPercColumn, QStringLiteral("10"));
        recap.Fees.setCell(2, RecapPercColumn, QStringLiteral("4"));
        recap.Fees.setCell(3, RecapPercColumn, QStringLiteral("22"));
        recap.Fees.setCell(4, RecapPercColumn, QStringLiteral("1"));
        QVERIFY(RecomputeRecap(recap));
        QCOMPARE(recap.NetText, QStringLiteral("100.000,00"));
        QCOMPARE(Amount(recap, RecapGrid::Sums, 1), QStringLiteral("10.000,00"));
        QCOMPARE(Amount(recap, RecapGrid::Sums, 2), QStringLiteral("5000"));
        QCOMPARE(Amount(recap, RecapGrid::Fees, 1), QStringLiteral("10.000,00"));
        QCOMPARE(Amount(recap, RecapGrid::Fees, 2), QStringLiteral("400,00"));
        QCOMPARE(Amount(recap, RecapGrid::Fees, 3), QStringLiteral("2.288,00"));
        QCOMPARE(Amount(recap, RecapGrid::Fees, 4), QStringLiteral("100,00"));

        // The works amount changes: the percentages follow, the fixed sum stays.
        recap.WorksText = QStringLiteral("200000");
        RecapFieldLeft(recap, RecapField::Works);
        QCOMPARE(Amount(recap, RecapGrid::Sums, 1), QStringLiteral("20.000,00"));
        QCOMPARE(Amount(recap, RecapGrid::Sums, 2), QStringLiteral("5000"));
        QCOMPARE(Amount(recap, RecapGrid::Fees, 3), QStringLiteral("4.576,00"));
        // 200000 + 20000 + 5000 + 20000 + 800 + 4576 + 200
        QCOMPARE(recap.TotalText, Total(QStringLiteral("250.576,00")));

        // A discount: the sums follow the net amount, the first fee the works amount.
        recap.PercentText = QStringLiteral("10");
        RecapVariationClicked(recap, false);
        QCOMPARE(recap.NetText, QStringLiteral("182.300,00"));  // 23000 + 0,9 x 177000
        QCOMPARE(Amount(recap, RecapGrid::Sums, 1), QStringLiteral("18.230,00"));
        QCOMPARE(Amount(recap, RecapGrid::Fees, 1), QStringLiteral("20.000,00"));
        QVERIFY(dialogs_->shown.isEmpty());
    }

    // Without automatic recalculation a typed net amount changes only the total, and the
    // variation buttons leave the net amount alone.
    void withoutAutomaticRecalculation() {
        RecapWindowState recap = MustShowRecap(QStringLiteral("10"), false);
        recap.AutoRecalc = false;
        recap.NetText = QStringLiteral("90.000,00");
        recap.Sums.setCell(1, RecapPercColumn, QStringLiteral("10"));
        recap.Sums.setCell(1, RecapAmountColumn, QStringLiteral("9.000,00"));

        recap.NetText = QStringLiteral("95000");
        RecapFieldLeft(recap, RecapField::Net);
        QCOMPARE(recap.NetText, QStringLiteral("95.000,00"));
        QCOMPARE(Amount(recap, RecapGrid::Sums, 1), QStringLiteral("9.000,00"));
        QCOMPARE(recap.TotalText, Total(QStringLiteral("104.000,00")));

        RecapVariationClicked(recap, true);
        QCOMPARE(recap.NetText, QStringLiteral("95.000,00"));
        // The percentage field shows no total of its own.
        recap.TotalText.clear();
        RecapFieldLeft(recap, RecapField::Percent);
        QVERIFY(recap.TotalText.isEmpty());

        // "Calcola" does what the automatic recalculation would.
        // (An increase spares the exempt shares as a discount does: 23 000 + 1,1 x 77 000.)
        RecapCalculate(recap);
        QCOMPARE(recap.NetText, QStringLiteral("107.700,00"));
        QCOMPARE(Amount(recap, RecapGrid::Sums, 1), QStringLiteral("10.770,00"));
        QCOMPARE(recap.TotalText, Total(QStringLiteral("118.470,00")));
    }

    void gridEnter() {
        RecapWindowState recap = MustShowRecap(QStringLiteral("10"), false);
        RecomputeRecap(recap);  // net 92.300,00
        recap.Sums.setCell(1, RecapDescColumn, QStringLiteral("Imprevisti"));
        recap.Sums.setCell(2, RecapDescColumn, QStringLiteral("+"));
        RecapGridEnter(recap, RecapGrid::Sums, 2, RecapDescColumn);
        QCOMPARE(recap.Sums.cell(2, RecapDescColumn), QStringLiteral("Imprevisti"));

        // A percentage typed in a sums line: the amount follows the net amount.
        recap.Sums.setCell(2, RecapPercColumn, QStringLiteral("5"));
        RecapGridEnter(recap, RecapGrid::Sums, 2, RecapPercColumn);
        QCOMPARE(recap.Sums.cell(2, RecapPercColumn), QStringLiteral("5"));
        QCOMPARE(Amount(recap, RecapGrid::Sums, 2), QStringLiteral("4.615,00"));
        QCOMPARE(recap.TotalText, Total(QStringLiteral("96.915,00")));

        // "+" in the percentage column of the line below repeats 5 %.
        recap.Sums.setCell(3, RecapPercColumn, QStringLiteral("+"));
        RecapGridEnter(recap, RecapGrid::Sums, 3, RecapPercColumn);
        QCOMPARE(Amount(recap, RecapGrid::Sums, 3), QStringLiteral("4.615,00"));

        // A fixed amount typed is written formatted.
        recap.Sums.setCell(4, RecapAmountColumn, QStringLiteral("1234,5"));
        RecapGridEnter(recap, RecapGrid::Sums, 4, RecapAmountColumn);
        QCOMPARE(Amount(recap, RecapGrid::Sums, 4), QStringLiteral("1.234,50"));

        // The first fee: its base is the works amount, and the fees after it follow.
        recap.Fees.setCell(2, RecapPercColumn, QStringLiteral("4"));
        recap.Fees.setCell(1, RecapPercColumn, QStringLiteral("10"));
        RecapGridEnter(recap, RecapGrid::Fees, 1, RecapPercColumn);
        QCOMPARE(Amount(recap, RecapGrid::Fees, 1), QStringLiteral("10.000,00"));
        QCOMPARE(Amount(recap, RecapGrid::Fees, 2), QStringLiteral("400,00"));
        QVERIFY(dialogs_->shown.isEmpty());

        // An amount that does not read is named and left as typed.
        recap.Sums.setCell(5, RecapAmountColumn, QStringLiteral("12a"));
        RecapGridEnter(recap, RecapGrid::Sums, 5, RecapAmountColumn);
        QCOMPARE(dialogs_->messages(),
                 QStringList{QStringLiteral("Errore: Dati numerici errati: riga attiva")});
        QCOMPARE(Amount(recap, RecapGrid::Sums, 5), QStringLiteral("12a"));
    }

    void badNumbersAreReported() {
        RecapWindowState recap = MustShowRecap(QStringLiteral("10"), false);
        recap.Fees.setCell(3, RecapAmountColumn, QStringLiteral("abc"));
        QVERIFY(!ShowRecapTotal(recap));
        QCOMPARE(dialogs_->messages(),
                 QStringList{QStringLiteral("Errore: Dati numerici errati: calcolo del totale")});

        // A field that does not read stays as typed and nothing is computed from it.
        dialogs_->clear();
        recap.Fees.setCell(3, RecapAmountColumn, QString());
        RecapFieldChanged(recap, false);
        recap.WorksText = QStringLiteral("10O000");
        RecapFieldLeft(recap, RecapField::Works);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Dati numerici errati")});
        QCOMPARE(recap.WorksText, QStringLiteral("10O000"));
        QCOMPARE(recap.NetText, QStringLiteral("92.300,00"));
    }

    // "OK" stores the window, the variation signed, into the summary file; the window shows
    // it again as it was.
    void storeAndFill() {
        Settings.BillNoDiscountOnLabour = false;
        SetSummary();
        RecapWindowState recap;
        FillRecapWindow(recap);
        QCOMPARE(recap.Caption, QStringLiteral("Riepilogo - ") + DisplayFileName(BillFile));
        QCOMPARE(recap.WorksText, QStringLiteral("100.000,00"));
        QCOMPARE(recap.PercentText, QStringLiteral("10"));
        QVERIFY(!recap.Increase);
        QCOMPARE(recap.LabourCaption, QStringLiteral("Manodopera"));
        QCOMPARE(recap.Sums.cell(1, RecapDescColumn), QStringLiteral("IVA sui lavori"));
        QCOMPARE(recap.Sums.cell(2, RecapPercColumn), QString());
        QCOMPARE(recap.Fees.cell(3, RecapAmountColumn), QStringLiteral("2.288,00"));
        QCOMPARE(recap.TotalText, Total(QStringLiteral("119.218,00")));

        recap.PercentText = QStringLiteral("5");
        recap.Sums.setCell(3, RecapDescColumn, QStringLiteral("Imprevisti"));
        recap.Sums.setCell(3, RecapAmountColumn, QStringLiteral("1500"));
        QVERIFY(StoreRecapWindow(recap));
        QVERIFY(recap.Result);
        QCOMPARE(BillVariationPercent, -5.0);
        QCOMPARE(BillNetTotal, 95150.0);  // 3000 + 0,95 x 97000

        ResetBillSummary();
        QVERIFY(LoadBillSummary());
        QCOMPARE(BillVariationPercent, -5.0);
        QCOMPARE(BillNetTotal, 95150.0);
        QCOMPARE(BillSums[0].Imp, 9515.0);
        QCOMPARE(BillSums[2], (RRiepSomme{QStringLiteral("Imprevisti"), 0, 1500}));
        QCOMPARE(BillFees[2].Imp, 2288.0);
        QCOMPARE(ComparisonProjectAmounts[0], 777.0);  // not the recap's: kept
        RecapWindowState again;
        FillRecapWindow(again);
        QCOMPARE(again.PercentText, QStringLiteral("5"));
        QVERIFY(!again.Increase);
    }

    // A typing error stores nothing (no 0 in its place); a file that can't be written keeps
    // the window open.
    void storeRefusesWhatItCannotKeep() {
        SetSummary();
        QVERIFY(SaveBillSummary());
        const QByteArray before = ReadFileBytes(BillSummaryPath());
        RecapWindowState recap;
        FillRecapWindow(recap);
        recap.AutoRecalc = false;
        recap.SafetyText = QStringLiteral("3.000,,");
        QVERIFY(!StoreRecapWindow(recap));
        QVERIFY(!recap.Result);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Dati numerici errati")});
        QCOMPARE(BillSafetyTotal, 3000.0);
        QCOMPARE(ReadFileBytes(BillSummaryPath()), before);

        dialogs_->clear();
        recap.SafetyText = QStringLiteral("3000");
        BillFile = folder_->path(QStringLiteral("manca/Lavoro"));
        QVERIFY(!StoreRecapWindow(recap));
        QVERIFY(!recap.Result);
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(
            dialogs_->messages().first().startsWith(QStringLiteral("Errore: Impossibile salvare il file ")));
    }

    // From the bill editor: the stored summary with the editor's totals; formulas may be typed
    // while the window shows; "&Chiudi" changes nothing, in memory or on disk.
    void fromTheEditor() {
        SetSummary();
        QVERIFY(SaveBillSummary());
        const QByteArray before = ReadFileBytes(BillSummaryPath());
        ResetBillSummary();
        bool formulasWhileShown = false;
        SetBillRecapWindow([&](RecapWindowState& recap) {
            formulasWhileShown = FormulasInNumbers;
            // Filled and recomputed with the editor's totals before it shows.
            [&] {
                QCOMPARE(recap.WorksText, QStringLiteral("200.000,00"));
                QCOMPARE(recap.NetText, QStringLiteral("182.300,00"));
                QCOMPARE(recap.Sums.cell(1, RecapAmountColumn), QStringLiteral("18.230,00"));
            }();
            recap.Sums.setCell(3, RecapAmountColumn, QStringLiteral("2*500"));
            RecapGridEnter(recap, RecapGrid::Sums, 3, RecapAmountColumn);
            return false;  // "&Chiudi"
        });
        QVERIFY(!ShowBillRecapFromEditor(200000, 3000, 20000));
        QVERIFY(formulasWhileShown);
        QVERIFY(!FormulasInNumbers);
        QCOMPARE(BillWorksTotal, 200000.0);
        QCOMPARE(BillSums[0].Imp, 9230.0);
        QCOMPARE(BillSums[2].Imp, 0.0);
        QCOMPARE(ReadFileBytes(BillSummaryPath()), before);

        // "OK": the formula reads as its value and everything goes to the file.
        SetBillRecapWindow([](RecapWindowState& recap) {
            recap.Sums.setCell(3, RecapAmountColumn, QStringLiteral("2*500"));
            RecapGridEnter(recap, RecapGrid::Sums, 3, RecapAmountColumn);
            return StoreRecapWindow(recap);
        });
        QVERIFY(ShowBillRecapFromEditor(200000, 3000, 20000));
        ResetBillSummary();
        QVERIFY(LoadBillSummary());
        QCOMPARE(BillWorksTotal, 200000.0);
        QCOMPARE(BillNetTotal, 182300.0);
        QCOMPARE(BillSums[2].Imp, 1000.0);
        QVERIFY(dialogs_->shown.isEmpty());
    }

    // "Copia da ...": another bill's summary into the window. Closed with "&Chiudi" nothing of
    // it stays; with "OK" this bill's file takes every value of it.
    void copyFromAnotherBill() {
        const QString current = BillFile;
        BillFile = folder_->path(QStringLiteral("Altro"));
        SetSummary();
        BillWorksTotal = 50000;
        BillSums[3] = {QStringLiteral("Espropri"), 0, 7000};
        ComparisonProjectAmounts[0] = 888;
        QVERIFY(SaveBillSummary());
        BillFile = current;
        SetSummary();
        QVERIFY(SaveBillSummary());
        const QByteArray before = ReadFileBytes(BillSummaryPath());

        for (bool confirm : {false, true}) {
            dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Altro.c6d")));
            SetBillRecapWindow([&](RecapWindowState& recap) {
                if (!CopyRecapFromBill(recap)) return false;
                [&] {
                    QCOMPARE(dialogs_->fileRequests.last().filter, QStringLiteral("Computo Metrico|*.c6d"));
                    QCOMPARE(recap.WorksText, QStringLiteral("50.000,00"));
                    QCOMPARE(recap.Sums.cell(4, RecapDescColumn), QStringLiteral("Espropri"));
                    QCOMPARE(recap.Caption, QStringLiteral("Riepilogo - ") + DisplayFileName(current));
                }();
                return confirm && StoreRecapWindow(recap);
            });
            QCOMPARE(ShowBillRecapFromEditor(100000, 3000, 20000), confirm);
            QCOMPARE(BillFile, current);
            if (!confirm) {
                QCOMPARE(ReadFileBytes(BillSummaryPath()), before);
                QCOMPARE(BillWorksTotal, 100000.0);
                QCOMPARE(BillSums[3].Imp, 0.0);
                QCOMPARE(ComparisonProjectAmounts[0], 777.0);
            }
        }
        ResetBillSummary();
        QVERIFY(LoadBillSummary());
        QCOMPARE(BillWorksTotal, 50000.0);
        QCOMPARE(BillSums[3].Imp, 7000.0);
        QCOMPARE(ComparisonProjectAmounts[0], 888.0);
    }
};

QUIB_TEST_MAIN(TestBillRecap)
#include "tst_bill_recap.moc"
