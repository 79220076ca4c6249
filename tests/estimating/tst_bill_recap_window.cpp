#include "bill_fixture.h"
#include "core/documents.h"
#include "core/help_topic.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "app/main_window.h"
#include "estimating/bill_recap.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/ui/bill_recap_window.h"
#include "core/ui/calculator_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/row_grid_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

QString Amount(double value) { return FormatNumber(Settings.RoundBillAmounts, true, value); }

QString Cell(QTableView* view, int gridRow, int column) {
    return view->model()->index(gridRow - 1, column).data().toString();
}

// Types text into a grid cell's editor and leaves it with the key, as the user would.
void TypeInCell(QTableView* view, int gridRow, int column, const QString& text, Qt::Key key) {
    TypeInViewCell(view, view->model()->index(gridRow - 1, column), text, key);
}

void TypeInField(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Runs the main window's "Somme a Disposizione" with check driving the recap while it shows;
// the window is closed in any case so that a failed check does not block the test.
void RunFromMainWindow(TForm1& main, const std::function<void(TForm22*)>& check) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TForm22*>(QApplication::activeModalWidget());
        if (!w) return;
        seen = true;
        check(w);
        if (w->isVisible()) w->reject();
    });
    main.RunCommand(Action::BillRecap);
    QVERIFY(seen);
}

}  // namespace

class TestBillRecapWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    QString bill_;

private slots:
    void initTestCase() { InstallBillRecapWindow(); }
    void cleanupTestCase() { SetBillRecapWindow({}); }

    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        bill_ = WriteFixtureJob(folder_->path(QStringLiteral("job")));
    }
    void cleanup() {
        SetHelpTopicHandler({});
        dialogs_.reset();
        folder_.reset();
    }

    // From the main window with no bill current: the bill is chosen, loaded with its rows, and
    // a sum at disposal typed in the grid reaches the summary file with "OK".
    void sumAtDisposalReachesTheSummaryFile() {
        const MainCommand* command = FindMainCommand(Action::BillRecap);
        QVERIFY(command && command->built);
        TForm1 main(folder_->path(), {});
        BillFile.clear();
        dialogs_->openFiles.enqueue(bill_);
        QStringList help;
        SetHelpTopicHandler([&](const QString& page) { help << page; });

        RunFromMainWindow(main, [&](TForm22* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Riepilogo - ") + DisplayFileName(StripExt(bill_)));
            // The fixture's rows: 11.134,15 with a safety share exempt from the discount.
            QCOMPARE(w->WorksEdit->text(), Amount(11134.15));
            QCOMPARE(w->SafetyEdit->text(), Amount(20.61));
            QCOMPARE(w->LabourEdit->text(), Amount(309.12));
            QCOMPARE(w->SafetyLabel->text(), QStringLiteral("Sicurezza (non soggetta a ribasso)"));
            QCOMPARE(w->LabourLabel->text(), QStringLiteral("Manodopera"));
            QCOMPARE(w->NetEdit->text(), Amount(11134.15));
            QVERIFY(w->IncreaseButton->isChecked());
            QCOMPARE(Cell(w->SumsView, 1, RecapDescColumn), QStringLiteral("IVA sui lavori"));
            QCOMPARE(w->SumsView->model()->headerData(0, Qt::Horizontal).toString(),
                     QStringLiteral("Somme a disposizione"));
            QCOMPARE(w->FeesView->model()->headerData(2, Qt::Horizontal).toString(),
                     QStringLiteral("Importo"));
            QCOMPARE(w->SumsView->model()->rowCount(), BillSumCount);
            QCOMPARE(w->FeesView->model()->rowCount(), BillFeeCount);
            // The calculator: a plain tool, nothing handed back.
            bool calculatorShown = false;
            WhenModal<TFormCalc>([&](TFormCalc* calc) {
                calculatorShown = true;
                QVERIFY(!calc->BitBtn2->isVisible());
                QCOMPARE(calc->ComboBox1->currentText(), QString());
                QTest::mouseClick(calc->BitBtn3, Qt::LeftButton);
            });
            QTest::mouseClick(w->CalculatorButton, Qt::LeftButton);
            QVERIFY(calculatorShown);
            QCOMPARE(w->CalculatorButton->toolTip(), QStringLiteral("Calcolatrice"));
            QVERIFY(w->WorksDataButton->isEnabled());
            QCOMPARE(w->HelpButton->text(), QStringLiteral("&Help"));
            QTest::mouseClick(w->HelpButton, Qt::LeftButton);
            QVERIFY(!w->CalculateButton->isVisibleTo(w));

            // A discount of 10 %: only the labour share is discounted with the rest.
            QTest::mouseClick(w->DiscountButton, Qt::LeftButton);
            TypeInField(w->PercentEdit, QStringLiteral("10"));
            QCOMPARE(w->NetEdit->text(), Amount(10022.80));  // 20,61 + 0,9 x 11113,54

            // A sum at disposal: its description, then a fixed amount left with Tab.
            TypeInCell(w->SumsView, 2, RecapDescColumn, QStringLiteral("Allacciamenti"), Qt::Key_Return);
            TypeInCell(w->SumsView, 2, RecapAmountColumn, QStringLiteral("2500"), Qt::Key_Tab);
            QCOMPARE(Cell(w->SumsView, 2, RecapAmountColumn), Amount(2500));
            QCOMPARE(w->TotalLabel->text(), QStringLiteral("Totale  ") + Amount(12522.80));
            // And one at 10 % of the net amount.
            TypeInCell(w->SumsView, 3, RecapPercColumn, QStringLiteral("10"), Qt::Key_Return);
            QCOMPARE(Cell(w->SumsView, 3, RecapAmountColumn), Amount(1002.28));

            // Without automatic recalculation "Calcola" shows.
            QTest::mouseClick(w->AutoRecalcBox, Qt::LeftButton);
            QVERIFY(w->CalculateButton->isVisibleTo(w));
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(help, QStringList{QStringLiteral("computo\\riepilogo_somme.html")});
        QCOMPARE(dialogs_->messages(), QStringList());
        QVERIFY(!FormulasInNumbers);

        ResetBillSummary();
        QVERIFY(QFileInfo::exists(StripExt(bill_) + QStringLiteral(".c6t")));
        QVERIFY(LoadBillSummary());
        QCOMPARE(BillSums[1], (RRiepSomme{QStringLiteral("Allacciamenti"), 0, 2500}));
        QCOMPARE(BillSums[2].Perc, 10.0);
        QCOMPARE(BillSums[2].Imp, 1002.28);
        QCOMPARE(BillVariationPercent, -10.0);
        QCOMPARE(BillNetTotal, 10022.80);
        QVERIFY(!BillAutoRecalc);
    }

    // Delete on a cell not being edited empties it, and the recap follows as when the text is
    // typed away: a fixed amount leaves the total, an amount at a percentage comes back from
    // its base, a percentage emptied leaves its amount as it stands. Net amount 11.134,15.
    void deleteClearsTheCell_data() {
        QTest::addColumn<bool>("fees");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("percent");  // typed first, when not empty
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("cleared");  // the column Delete empties
        QTest::addColumn<QString>("amountAfter");
        QTest::addColumn<double>("total");
        QTest::newRow("sum, fixed amount") << false << 2 << "" << "2500" << RecapAmountColumn << "" << 11134.15;
        QTest::newRow("sum at 20 %, its amount")
            << false << 3 << "20" << "" << RecapAmountColumn << Amount(2226.83) << 13360.98;
        QTest::newRow("sum at 20 %, its percentage")
            << false << 3 << "20" << "" << RecapPercColumn << Amount(2226.83) << 13360.98;
        QTest::newRow("fee, fixed amount") << true << 5 << "" << "1000" << RecapAmountColumn << "" << 11134.15;
        QTest::newRow("description") << false << 1 << "" << "" << RecapDescColumn << "" << 11134.15;
    }
    void deleteClearsTheCell() {
        QFETCH(bool, fees);
        QFETCH(int, row);
        QFETCH(QString, percent);
        QFETCH(QString, amount);
        QFETCH(int, cleared);
        QFETCH(QString, amountAfter);
        QFETCH(double, total);
        TForm1 main(folder_->path(), {});
        SetCurrentBill(bill_);
        RunFromMainWindow(main, [&](TForm22* w) {
            QTableView* view = fees ? w->FeesView : w->SumsView;
            if (!percent.isEmpty()) TypeInCell(view, row, RecapPercColumn, percent, Qt::Key_Return);
            if (!amount.isEmpty()) TypeInCell(view, row, RecapAmountColumn, amount, Qt::Key_Return);
            QVERIFY(!Cell(view, row, cleared).isEmpty());
            view->setFocus();
            view->setCurrentIndex(view->model()->index(row - 1, cleared));
            QTest::keyClick(view, Qt::Key_Delete);
            QCOMPARE(Cell(view, row, cleared), cleared == RecapAmountColumn ? amountAfter : QString());
            QCOMPARE(Cell(view, row, RecapAmountColumn), amountAfter);
            QCOMPARE(w->TotalLabel->text(), QStringLiteral("Totale  ") + Amount(total));
            QVERIFY(w->isVisible());
        });
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // A percentage left by a click, on another cell or on a field, is computed as with Enter:
    // 20 % of the net amount 11.134,15, in the line and in the total.
    void percentLeftByAClickIsComputed_data() {
        QTest::addColumn<bool>("onAField");
        QTest::newRow("a click on another cell") << false;
    }
    void percentLeftByAClickIsComputed() {
        QFETCH(bool, onAField);
        TForm1 main(folder_->path(), {});
        SetCurrentBill(bill_);
        RunFromMainWindow(main, [&](TForm22* w) {
            QTableView* view = w->SumsView;
            const QModelIndex index = view->model()->index(2, RecapPercColumn);
            view->setFocus();
            view->setCurrentIndex(index);
            view->edit(index);
            auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(index));
            QVERIFY(editor);
            editor->setFocus();
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("20"));
            if (onAField) {
                QTest::mouseClick(w->NetEdit, Qt::LeftButton);
                w->NetEdit->setFocus();  // offscreen, a click does not move the focus by itself
            } else {
                const QRect other = view->visualRect(view->model()->index(4, RecapDescColumn));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, other.center());
            }
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            QVERIFY(!view->indexWidget(index));
            QCOMPARE(Cell(view, 3, RecapPercColumn), QStringLiteral("20"));
            QCOMPARE(Cell(view, 3, RecapAmountColumn), Amount(2226.83));
            QCOMPARE(w->TotalLabel->text(), QStringLiteral("Totale  ") + Amount(13360.98));
        });
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // A sum at 5 % of the net 11.134,15 (556,71); 250 typed over it, Tab, "No": the 5 % is
    // back and the amount with it. A discount of 20 % then moves the line with the net amount:
    // 20,61 (safety, exempt) + 0,8 x 11.113,54 = 8.911,44, 5 % of which is 445,57.
    void noToALargePercentagePutsItBack() {
        TForm1 main(folder_->path(), {});
        SetCurrentBill(bill_);
        RunFromMainWindow(main, [&](TForm22* w) {
            TypeInCell(w->SumsView, 3, RecapDescColumn, QStringLiteral("Imprevisti"), Qt::Key_Tab);
            TypeInCell(w->SumsView, 3, RecapPercColumn, QStringLiteral("5"), Qt::Key_Tab);
            QCOMPARE(Cell(w->SumsView, 3, RecapAmountColumn), Amount(556.71));
            dialogs_->answers.enqueue(AnswerNo);
            TypeInCell(w->SumsView, 3, RecapPercColumn, QStringLiteral("250"), Qt::Key_Tab);
            QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Percentuale superiore al 100%: confermi?")});
            QCOMPARE(Cell(w->SumsView, 3, RecapPercColumn), QStringLiteral("5"));
            QCOMPARE(Cell(w->SumsView, 3, RecapAmountColumn), Amount(556.71));
            QTest::mouseClick(w->DiscountButton, Qt::LeftButton);
            TypeInField(w->PercentEdit, QStringLiteral("20"));
            QCOMPARE(w->NetEdit->text(), Amount(8911.44));
            QCOMPARE(Cell(w->SumsView, 3, RecapAmountColumn), Amount(445.57));
            QCOMPARE(w->TotalLabel->text(), QStringLiteral("Totale  ") + Amount(9357.01));
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
        });
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(LoadBillSummary());
        QCOMPARE(BillSums[2], (RRiepSomme{QStringLiteral("Imprevisti"), 5, 445.57}));
    }

    // "&Chiudi" after typing, and after copying another bill's summary: the file stays as it
    // was, and so does the summary in memory.
    void closeLeavesTheFileUnchanged() {
        TForm1 main(folder_->path(), {});
        SetCurrentBill(bill_);
        LoadBill(true);
        BillSums[0].Perc = 10;
        BillVariationPercent = -5;
        QVERIFY(SaveBillSummary());
        const QString summary = BillSummaryPath();
        const QByteArray before = ReadFileBytes(summary);
        // Another job to copy from.
        const QString other = WriteFixtureJob(folder_->path(QStringLiteral("altro")));
        SetCurrentBill(bill_);

        for (bool copy : {false, true}) {
            if (copy) dialogs_->openFiles.enqueue(other);
            RunFromMainWindow(main, [&](TForm22* w) {
                QVERIFY(w->DiscountButton->isChecked());
                TypeInCell(w->SumsView, 4, RecapAmountColumn, QStringLiteral("9999"), Qt::Key_Return);
                TypeInField(w->NetEdit, QStringLiteral("1"));
                if (copy) {
                    QTest::mouseClick(w->CopyButton, Qt::LeftButton);
                    QVERIFY(w->IncreaseButton->isChecked());  // the other bill has no variation
                    QCOMPARE(Cell(w->SumsView, 4, RecapAmountColumn), QString());
                }
                QTest::mouseClick(w->CloseButton, Qt::LeftButton);
                QVERIFY(!w->isVisible());
            });
            QCOMPARE(ReadFileBytes(summary), before);
            QCOMPARE(BillFile, StripExt(bill_));
            QCOMPARE(BillVariationPercent, -5.0);
            QCOMPARE(BillSums[3].Imp, 0.0);
        }
        // No save made a backup of it.
        QVERIFY(!QFileInfo::exists(BackupName(summary)));
        QCOMPARE(dialogs_->messages(), QStringList());
    }
};

QUIB_TEST_MAIN(TestBillRecapWindow)
#include "tst_bill_recap_window.moc"
