// The comparison sums window: a variation entered as a reduction and shown again, and
// "Copia da ..." followed by "&Chiudi" or "OK".
#include "core/documents.h"
#include "core/settings.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/comparison_sums.h"
#include "estimating/ui/comparison_sums_window.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Saves a small summary for bill and leaves BillFile pointing at it, so a test must set BillFile
// again if another bill is to be current. The variation goes to the variant here, not to the
// project.
void WriteSumsWindowSummary(const QString& bill, const QString& text, double project, double variation) {
    ResetBillSummary();
    BillFile = bill;
    BillSums[0].Desc = QStringLiteral("Spese ") + text;
    ComparisonTexts[0] = text;
    ComparisonProjectAmounts[0] = project;
    // Differs from the project amount by 1, so the grid's two amount columns can be told apart:
    // 700 gives 701.
    ComparisonVariantAmounts[0] = project + 1;
    VariantVariationPercent = variation;
    QVERIFY(SaveBillSummary());
}

// Runs ShowComparisonSums on bill with the window driven by act.
bool RunSumsWindow(const QString& bill, const std::function<void(TForm21&)>& act) {
    // Stands in for the modal window: the form comes from ShowComparisonSums, act clicks the
    // buttons directly, and Result goes back as the user's answer. No event loop waits for input,
    // so act has to do all its clicking before it returns.
    SetComparisonSumsWindow([&act](ComparisonSumsForm& form) {
        TForm21 window(form);
        act(window);
        return window.Result;
    });
    const bool result = ShowComparisonSums(bill);
    // The installed function holds act by reference, so it is removed before act can go out of
    // scope.
    SetComparisonSumsWindow({});
    return result;
}

QString GridText(TForm21& window, int row, int column) {
    // Rows are counted from 1 as on screen, the model's from 0: row 20 is model row 19. Column 0
    // holds the row number, 1 the text, 2 and 3 the project and variant amounts.
    return window.Grid->model()->index(row - 1, column).data().toString().trimmed();
}

}  // namespace

class TestComparisonSumsWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // "Riduzione" 5 is stored as -5 and shown again as 5 with "Riduzione" checked; the
    // current bill's name is the same afterwards.
    void reductionShownAgain() {
        TempProgramFolder folder;
        const QString bill = folder.path(QStringLiteral("Strada"));
        const QString current = folder.path(QStringLiteral("Ponte"));
        WriteSumsWindowSummary(bill, QStringLiteral("Allacci"), 250, 0);
        // No summary is ever written for this bill, so the sums shown must come from the bill
        // passed to ShowComparisonSums, not from the current one.
        BillFile = current;
        const bool stored = RunSumsWindow(bill, [](TForm21& window) {
            QCOMPARE(window.windowTitle(), QStringLiteral("Somme a disposizione (quadro comparativo)"));
            QCOMPARE(GridText(window, 1, 1), QStringLiteral("Allacci"));
            QCOMPARE(GridText(window, 1, 2), QStringLiteral("250,00"));
            QCOMPARE(GridText(window, 20, 0), QStringLiteral("20"));
            QVERIFY(window.BillLabel->text().startsWith(QStringLiteral("Dati relativi al computo: ")));
            // A stored variation of 0 counts as an increase.
            QVERIFY(window.ProjectIncrease->isChecked());
            window.ProjectPercentEdit->setText(QStringLiteral("5"));
            window.ProjectReduction->setChecked(true);
            window.OkButton->click();
        });
        QVERIFY(stored);
        QCOMPARE(BillFile, current);

        // LoadBillSummary reads the bill named by BillFile, so the name is switched for a moment
        // to check what reached the disk.
        BillFile = bill;
        QVERIFY(LoadBillSummary());
        QCOMPARE(BillVariationPercent, -5.0);
        // Put back before the second run, so that the window again opens on a bill that is not the
        // current one.
        BillFile = current;
        RunSumsWindow(bill, [](TForm21& window) {
            QCOMPARE(window.ProjectPercentEdit->text(), QStringLiteral("5"));
            QVERIFY(window.ProjectReduction->isChecked());
            window.CloseButton->click();
        });
    }

    void copyThenClose_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("Chiudi") << false;
        QTest::newRow("OK") << true;
    }
    // "Copia da ..." shows the other bill's sums; "&Chiudi" then leaves both files as they
    // were, "OK" stores the copied sums for the bill shown and leaves the other one alone.
    void copyThenClose() {
        QFETCH(bool, confirm);
        TempProgramFolder folder;
        const QString bill = folder.path(QStringLiteral("Strada"));
        const QString other = folder.path(QStringLiteral("Ponte"));
        WriteSumsWindowSummary(bill, QStringLiteral("Allacci"), 250, 0);
        WriteSumsWindowSummary(other, QStringLiteral("Espropri"), 700, -4);
        // Whole files are kept as bytes, so that any rewriting with different content shows, even
        // outside the comparison sums.
        const QByteArray billBefore = ReadFileBytes(bill + QStringLiteral(".c6t"));
        const QByteArray otherBefore = ReadFileBytes(other + QStringLiteral(".c6t"));
        ScriptedDialogs dialogs;
        // Queued before the click on "Copia da ...", which takes it as the user's choice. The file
        // picked is the .c6d, while the sums are in the .c6t beside it.
        dialogs.openFiles.enqueue(other + QStringLiteral(".c6d"));
        // The second summary written left BillFile on the other bill.
        BillFile = bill;
        const bool stored = RunSumsWindow(bill, [confirm](TForm21& window) {
            const QString label = window.BillLabel->text();
            window.CopyButton->click();
            QCOMPARE(GridText(window, 1, 1), QStringLiteral("Espropri"));
            QCOMPARE(GridText(window, 1, 3), QStringLiteral("701,00"));
            // Stored as -4, shown as 4 with "Riduzione" checked.
            QCOMPARE(window.VariantPercentEdit->text(), QStringLiteral("4"));
            QVERIFY(window.VariantReduction->isChecked());
            QCOMPARE(window.BillLabel->text(), label);
            (confirm ? window.OkButton : window.CloseButton)->click();
        });
        // ShowComparisonSums returns true after "OK" and false after "&Chiudi", which is just what
        // confirm says.
        QCOMPARE(stored, confirm);
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].filter, QStringLiteral("Computo Metrico|*.c6d"));
        QCOMPARE(BillFile, bill);
        QCOMPARE(ReadFileBytes(other + QStringLiteral(".c6t")), otherBefore);
        if (!confirm) {
            QCOMPARE(ReadFileBytes(bill + QStringLiteral(".c6t")), billBefore);
            return;
        }
        // BillFile still names the bill shown, so this replaces the globals with what "OK" wrote
        // to its file.
        QVERIFY(LoadBillSummary());
        QCOMPARE(ComparisonTexts[0], QStringLiteral("Espropri"));
        QCOMPARE(ComparisonVariantAmounts[0], 701.0);
        QCOMPARE(VariantVariationPercent, -4.0);
        // The recap sums are not part of the copy: the description stays the bill's own, not
        // "Spese Espropri".
        QCOMPARE(BillSums[0].Desc, QStringLiteral("Spese Allacci"));
    }
};

QUIB_TEST_MAIN(TestComparisonSumsWindow)
#include "tst_comparison_sums_window.moc"
