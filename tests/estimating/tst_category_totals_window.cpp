/*
 * Feeds known bill rows to the category totals and checks what the modal totals window then shows
 * on its three pages and in its sum labels. Rows go into the shared BillRows, are laid out as the
 * text grid that the totals code reads, and are added up in global totals that the window
 * displays. Showing the window blocks until it closes, so the checks run from a zero-delay timer
 * that must be queued before the call. One window instance serves all the tests, and each test
 * resets the totals before filling them.
 */
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/text_grid_model.h"
#include "estimating/bill_state.h"
#include "estimating/category_totals.h"
#include "estimating/ui/category_totals_window.h"
#include "pricelists/categories.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

// The three levels are packed into one category code; a level of 0 means the row has none, and
// BillGridOf turns it into blank text.
void AddBillRow(double quantity, double price, int workBody, int category, int sub, bool lumpSum) {
    RowNode& row = AppendRowNode(BillRows);
    row.Code = 1;
    row.Quantity = quantity;
    row.Price = price;
    row.CategoryCode = PackCategory(workBody, category, sub);
    row.LumpSum = lumpSum ? 1 : 0;
}

// The bill editor's grid columns of the totals, as it shows the rows.
TextGrid BillGridOf(const RowList& rows) {
    // Data starts at grid row 1 and row 0 stays unfilled, hence the extra row.
    TextGrid grid(int(rows.size()) + 1, 20);
    const CategoryTotalsColumns c = BillCategoryTotalsColumns();
    int r = 1;
    for (const RowNode& row : rows) {
        // Rounding and formatting use the same setting, so the text in the cell and the rounded
        // amount agree: 10 * 30 gives 300.
        const double amount = RoundByCode(Settings.RoundBillAmounts, row.Price * row.Quantity);
        grid.setCell(r, c.Amount, FormatNumber(Settings.RoundBillAmounts, true, amount));
        grid.setCell(r, c.LumpSum, row.LumpSum ? QStringLiteral("S") : QString());
        // A level of 0 becomes an empty cell. The totals treat that differently by level: a blank
        // work body is left out of its page, a blank sub-category is counted under "0".
        grid.setCell(r, c.WorkBody, IntToTextOrBlank(CatLevel1(row.CategoryCode)));
        grid.setCell(r, c.Category, IntToTextOrBlank(CatLevel2(row.CategoryCode)));
        grid.setCell(r, c.SubCategory, IntToTextOrBlank(CatLevel3(row.CategoryCode)));
        ++r;
    }
    return grid;
}

// Takes grid coordinates, where row 1 is the first totals line, and lets the model translate them
// into its own index. Reading the display role compares the text the user sees.
QString Shown(int page, int gridRow, int column) {
    const TextGridModel* model = FormTotCat->model(page);
    return model->data(model->indexOf(gridRow, column), Qt::DisplayRole).toString();
}

}  // namespace

class TestCategoryTotalsWindow : public QObject {
    Q_OBJECT

private slots:
    // Created without a parent, so nothing else deletes it; cleanupTestCase does, and checks that
    // the global pointer is null afterwards.
    void initTestCase() { CreateFormTotCat(nullptr); }
    void cleanupTestCase() {
        delete FormTotCat;
        QVERIFY(FormTotCat == nullptr);
    }

    void showsTheTotalsOfABill() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The expected texts below, such as "1.000,00" and "90", depend on these settings, so they
        // are set before any amount is formatted or added.
        Settings.BlankThousandsSep = false;
        Settings.RoundBillAmounts = 12;
        Settings.RoundPercentages = 10;
        ClearCategoryNames();
        CategoryNames[WorkBodyLevel][1] = QStringLiteral("Opere edili");
        CategoryNames[CategoryNameLevel][4] = QStringLiteral("Scavi e rinterri");
        // By hand: work body 1 gets 300 + 100 = 400; category 4 gets 300 + 600 = 900 and category
        // 5 gets 100; sub-category 2 gets 400 and the blank one 600. The fourth row is worth 3 * 0
        // = 0, so its work body 2 and sub-category 9 must not appear.
        AddBillRow(10, 30, 1, 4, 2, false);  // 300
        AddBillRow(2, 50, 1, 5, 2, true);    // 100
        AddBillRow(1, 600, 0, 4, 0, false);  // 600, no work body
        AddBillRow(3, 0, 2, 5, 9, false);    // 0: no line

        ResetCategoryTotals(Settings.RoundBillAmounts);
        bool bad = false;
        // The count passed is that of the data rows, one less than the rows of the grid.
        AddGridRowsToCategoryTotals(BillGridOf(BillRows), int(BillRows.size()), BillCategoryTotalsColumns(),
                                    bad);
        QVERIFY(!bad);

        // Set only at the very end of the checks, so it stays false both when a check fails and
        // when the timer never fires.
        bool checked = false;
        // A failed check returns from this lambda only; the window is closed in any case.
        auto check = [&] {
            TFormTotCat* w = FormTotCat;
            QVERIFY(w->isVisible());
            QVERIFY(w->isModal());
            QCOMPARE(w->windowTitle(), QStringLiteral("Totali Corpi d'opera"));
            QCOMPARE(w->Pages->currentIndex(), 0);
            QCOMPARE(w->Pages->tabText(2), QStringLiteral("Sub-categorie"));
            // Work bodies: only the rows that have one.
            QCOMPARE(w->model(0)->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                     QStringLiteral("Corpi"));
            QCOMPARE(Shown(0, 1, TotalsCodeColumn), QStringLiteral("1"));
            QCOMPARE(Shown(0, 1, TotalsDescriptionColumn), QStringLiteral("Opere edili"));
            QCOMPARE(Shown(0, 1, TotalsAmountColumn), QStringLiteral("400,00"));
            QCOMPARE(Shown(0, 2, TotalsDescriptionColumn), QStringLiteral("-------- Totale"));
            QCOMPARE(Shown(0, 2, TotalsShareColumn), QStringLiteral("100"));
            // Categories: 4 then 5, in order of first appearance.
            QCOMPARE(Shown(1, 1, TotalsDescriptionColumn), QStringLiteral("Scavi e rinterri"));
            QCOMPARE(Shown(1, 1, TotalsAmountColumn), QStringLiteral("900,00"));
            // 900 of the page's 1000.
            QCOMPARE(Shown(1, 1, TotalsShareColumn), QStringLiteral("90"));
            QCOMPARE(Shown(1, 2, TotalsCodeColumn), QStringLiteral("5"));
            QCOMPARE(Shown(1, 3, TotalsAmountColumn), QStringLiteral("1.000,00"));
            // Sub-categories: a blank one counts as "0".
            QCOMPARE(Shown(2, 2, TotalsCodeColumn), QStringLiteral("0"));
            QCOMPARE(Shown(2, 2, TotalsAmountColumn), QStringLiteral("600,00"));
            QCOMPARE(Shown(2, 3, TotalsNumberColumn), QStringLiteral("3"));
            // The model keeps a fixed number of rows, however few of them are filled.
            QCOMPARE(w->model(2)->rowCount(), CategoryTotalsLines);
            // Only the second row is a lump sum (100). The measured part is 300 + 600 = 900: the
            // row without a work body counts here.
            QCOMPARE(w->LumpSumLabel->text(), QStringLiteral("100,00"));
            QCOMPARE(w->MeasuredLabel->text(), QStringLiteral("900,00"));
            QCOMPARE(w->SumLabel->text(), QStringLiteral("1.000,00"));
            QVERIFY(w->PrintButton->isEnabled());
            QCOMPARE(w->PrintButton->toolTip(), w->printHint());
            // The description column takes what the others leave.
            QVERIFY(w->Grids[0]->columnWidth(TotalsDescriptionColumn) >
                    w->Grids[0]->columnWidth(TotalsAmountColumn));

            QTabBar* tabs = w->Pages->tabBar();
            // tabRect is in the tab bar's own coordinates, so the click is sent to the bar and not
            // to the tab widget.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            QCOMPARE(w->windowTitle(), QStringLiteral("Totali Sub-categorie"));
            QCOMPARE(w->printHint(), QStringLiteral("Stampa Sub-categorie"));
            // CurrentPage counts from 1, while the tab index counts from 0: tab 2 is page 3.
            QCOMPARE(CategoryTotals.CurrentPage, 3);
            checked = true;
        };
        QTimer::singleShot(0, [&] {
            check();
            QTest::mouseClick(FormTotCat->CloseButton, Qt::LeftButton);
            // If the click did not close the window, ShowCategoryTotals would never return and the
            // test would hang.
            if (FormTotCat->isVisible()) FormTotCat->reject();
        });
        ShowCategoryTotals(1);
        QVERIFY(checked);
        QVERIFY(!FormTotCat->isVisible());
        QVERIFY(dialogs.shown.isEmpty());

        // The next showing starts again on the first page, with the new totals.
        ResetCategoryTotals(Settings.RoundBillAmounts);
        // Added straight to one total without a bill row, so the lump sum label must fall back to
        // "0,00".
        AddToWorkBodyTotal(QStringLiteral("7"), 5);
        QString title;
        QString shown;
        QTimer::singleShot(0, [&] {
            // Only copied here and compared after the window has closed, so a mismatch cannot
            // leave it open.
            title = FormTotCat->windowTitle();
            shown = Shown(0, 1, TotalsCodeColumn);
            FormTotCat->CloseButton->click();
        });
        ShowCategoryTotals(1);
        QCOMPARE(title, QStringLiteral("Totali Corpi d'opera"));
        QCOMPARE(shown, QStringLiteral("7"));
        QCOMPARE(FormTotCat->LumpSumLabel->text(), QStringLiteral("0,00"));
    }

    // Every page, the first shown and the two brought to front later, has its columns laid out
    // on its own width: none narrower than its heading.
    void everyPageShowsItsHeadings_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("page");
        for (int side : {1, 0}) {
            const char* document = side == 1 ? "bill" : "book";
            QTest::addRow("%s, Corpi d'opera", document) << side << 0;
            QTest::addRow("%s, Categorie", document) << side << 1;
            QTest::addRow("%s, Sub-categorie", document) << side << 2;
        }
    }
    void everyPageShowsItsHeadings() {
        QFETCH(int, side);
        QFETCH(int, page);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ResetCategoryTotals(Settings.RoundBillAmounts);
        // One line on each of the three pages, so that whichever page the data row names has
        // content.
        AddToWorkBodyTotal(QStringLiteral("1"), 10);
        AddToCategoryTotal(QStringLiteral("2"), 10);
        AddToSubCategoryTotal(QStringLiteral("3"), 10);

        QStringList narrow;
        bool checked = false;
        QTimer::singleShot(0, [&] {
            TFormTotCat* w = FormTotCat;
            QTabBar* tabs = w->Pages->tabBar();
            // The window opens on page 0; the others are reached by a real click, so they are laid
            // out as they come to the front.
            if (page > 0) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            // Lets the events queued by the page change run before the widths are read.
            QCoreApplication::processEvents();
            QTableView* view = w->Grids[std::size_t(page)];
            const QFontMetrics metrics(view->horizontalHeader()->font());
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                const QString heading = view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                // Measured in the header's own font. Narrow columns are collected rather than
                // failing at the first, so that the message names them all with both widths.
                if (view->columnWidth(c) < metrics.horizontalAdvance(heading))
                    narrow << QStringLiteral("%1 (%2 < %3)")
                                  .arg(heading)
                                  .arg(view->columnWidth(c))
                                  .arg(metrics.horizontalAdvance(heading));
            }
            checked = w->Pages->currentIndex() == page;
            w->CloseButton->click();
        });
        ShowCategoryTotals(side);
        QVERIFY(checked);
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QStringLiteral(", "))));
    }
};

QUIB_TEST_MAIN(TestCategoryTotalsWindow)
#include "tst_category_totals_window.moc"
