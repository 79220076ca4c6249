// The editor's totals kept from edit to edit: after each step of a random sequence of edits on
// a generated bill (quantities, prices, codes that merge and split article groups, categories,
// lump sums, percentages, comments, inserted, deleted, copied and prefilled rows, moves of the
// current row), every figure the side panel and the recap show equals the one counted again
// from every row, and the figures read from the cells by the grid's own totals and by the
// bill's rows once saved.
#include "bill_editing_harness.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "estimating/article_groups.h"
#include "estimating/row_editor.h"
#include "pricelists/article_lookup.h"
#include "support/test_main.h"

#include <QTest>

#include <random>

using namespace quib;
using namespace quib::test;

namespace {

constexpr int GeneratedRows = 400;

// Runs of one article (so that groups have several rows), a few comment rows, categories,
// lump sums and shares on some articles.
RowList GeneratedBill(std::mt19937& random) {
    RowList rows;
    const QStringList factors = {QStringLiteral("2"), QStringLiteral("3,5"), QStringLiteral("1,25"),
                                 QStringLiteral("10"), QStringLiteral("0,4")};
    int article = 0;
    for (int i = 0; i < GeneratedRows; ++i) {
        if (random() % 15 == 0) {
            rows.push_back(FixtureRow(0, "", {}, QStringLiteral("Capitolo %1").arg(i)));
            continue;
        }
        if (random() % 3 == 0) article = int(random() % std::size(JobArticles));
        const FixtureArticle& a = JobArticles[article];
        RowNode row = FixtureRow(a.code, a.alpha, {factors[int(random() % 5)], factors[int(random() % 5)]},
                                 QString(), random() % 8 == 0 ? a.price + 1 : a.price);
        if (article == 3) {
            row.LabourPercent = 30;
            row.SafetyPercent = 2.5f;
        }
        std::int32_t category = 0;
        TryPackCategory(article % 2, int(random() % 2), 0, category);
        row.CategoryCode = category;
        row.LumpSum = article == 2 ? 1 : 0;
        rows.push_back(row);
    }
    return rows;
}

// What the editor shows of its totals.
QStringList ShownTotals() {
    const RowEditorPanel& p = BillPanel;
    return {p.partialQuantity,
            p.partialAmount,
            p.totalQuantity,
            p.totalAmount,
            p.progressiveTotal,
            p.documentTotal,
            p.safetyTotal,
            p.labourTotal,
            FormatNumber(12, false, BillEditor.GridWorksTotal),
            FormatNumber(12, false, BillEditor.GridSafetyTotal),
            FormatNumber(12, false, BillEditor.GridLabourTotal)};
}

bool AnyPrefilledRow() {
    for (int r = 1; r < BillGrid().rowCount(); ++r)
        if (BillRowEditor().isPrefilledRow(r)) return true;
    return false;
}

// One random edit, as the window makes it; a short name of it for the failure message.
QString RandomEdit(std::mt19937& random, ScriptedGridPrompts& prompts) {
    RowGrid& grid = BillGrid();
    const int last = grid.lastFilledRow();
    const int row = 1 + int(random() % unsigned(last + 2));
    const auto typeAt = [&](int column, const QString& text) {
        BillCurrentCellChanged(row, column);
        PlayKeys(QStringLiteral("=") + text + QStringLiteral("|E"));
    };
    const auto any = [&](const QStringList& texts) { return texts[int(random() % unsigned(texts.size()))]; };
    switch (random() % 14) {
    case 0:
    case 1: {
        const int column = BillColNum + int(random() % 4);
        typeAt(column, any({"3", "1,5", "", "2*4", "0,333", "12"}));
        return QStringLiteral("factor %1,%2").arg(row).arg(column);
    }
    case 2: typeAt(BillColQuantity, any({"7", "2,5", ""})); return QStringLiteral("quantity %1").arg(row);
    case 3:
        typeAt(BillColPrice, any({"12,5", "85", "86", "4,25", "", "0,01"}));
        return QStringLiteral("price %1").arg(row);
    case 4: {
        // The code of a neighbour (merging groups) or of another article (splitting one).
        const int from = std::clamp(row + (random() % 2 ? 1 : -1), 1, grid.rowCount() - 1);
        const QString code = random() % 2
                                 ? grid.cell(from, BillColFirstCode)
                                 : QString::number(JobArticles[random() % std::size(JobArticles)].code);
        typeAt(BillColFirstCode, code);
        return QStringLiteral("code %1").arg(row);
    }
    case 5:
        grid.setCell(row, BillColLastCode, any({"A.01", "A.02", "D.01", ""}));
        BillCurrentCellChanged(row, BillColLastCode);
        return QStringLiteral("alphanumeric code %1").arg(row);
    case 6:
        typeAt(BillColWorkBody + int(random() % 3), any({"1", "0", "2", ""}));
        return QStringLiteral("category %1").arg(row);
    case 7: typeAt(BillColLumpSum, any({"S", ""})); return QStringLiteral("lump sum %1").arg(row);
    case 8:
        typeAt(random() % 2 ? BillColLabourPercent : BillColSafetyPercent, any({"30", "2,5", "", "10"}));
        return QStringLiteral("percentage %1").arg(row);
    case 9: typeAt(BillColComment, any({"Nota", ""})); return QStringLiteral("comment %1").arg(row);
    case 10:
        BillCurrentCellChanged(row, BillColNum);
        InsertGridRow();
        BillCurrentCellChanged(row, BillColNum);
        return QStringLiteral("insert %1").arg(row);
    case 11:
        BillCurrentCellChanged(row, BillColNum);
        DeleteGridRow();
        return QStringLiteral("delete %1").arg(row);
    case 12: {
        prompts.range.firstRow = row;
        prompts.range.lastRow = std::min(row + int(random() % 4), last);
        prompts.range.targetRow = 1 + int(random() % unsigned(last + 1));
        if (prompts.range.lastRow < prompts.range.firstRow) prompts.range.lastRow = prompts.range.firstRow;
        if (random() % 2) {
            CopyRowGroup();
            return QStringLiteral("copy %1-%2 to %3")
                .arg(row)
                .arg(prompts.range.lastRow)
                .arg(prompts.range.targetRow);
        }
        DeleteRowGroup();
        return QStringLiteral("delete %1-%2").arg(row).arg(prompts.range.lastRow);
    }
    default:
        // Enter through the last factor: the next row prefilled (and maybe left so).
        BillCurrentCellChanged(row, BillColHeight);
        PlayKeys(QStringLiteral("E"));
        return QStringLiteral("enter at %1").arg(row);
    }
}

}  // namespace

class TestBillEditTotals : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }

    void keptTotalsEqualAWholeCount_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 2") << 2u;
        QTest::newRow("seed 3") << 3u;
    }
    void keptTotalsEqualAWholeCount() {
        QFETCH(unsigned, seed);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ScriptedSelection selection;
        ScriptedGridPrompts prompts;
        GridPromptsScope scope(&prompts);
        std::mt19937 random(seed);
        OpenFixtureBill(folder, GeneratedBill(random));
        BillEditor.DeleteWithoutAsking = true;
        for (int step = 0; step < 150; ++step) {
            const QString edit = RandomEdit(random, prompts);
            const QString where = QStringLiteral("step %1: %2").arg(step).arg(edit);
            // A move of the current row after the edit, as a click makes it.
            if (random() % 3 == 0)
                BillCurrentCellChanged(1 + int(random() % unsigned(BillGrid().lastFilledRow() + 1)),
                                       BillColNum);
            RecomputeBillGrid();
            const QStringList kept = ShownTotals();
            const int current = BillGrid().currentRow();

            // The grid's own totals read from the cells, when every row is the document's.
            if (!AnyPrefilledRow()) {
                const GridTotals read = SumGridTotals(BillGrid(), current);
                const QStringList fromCells = {
                    CurrencyPrefix() + FormatNumber(12, false, read.progressiveTotal),
                    CurrencyPrefix() + FormatNumber(12, false, read.documentTotal),
                    FormatNumber(12, false, read.safetyTotal), FormatNumber(12, false, read.labourTotal)};
                const QStringList shown = {kept[4], kept[5], kept[6], kept[7]};
                QVERIFY2(shown == fromCells,
                         qPrintable(where + QStringLiteral(": ") + shown.join(QLatin1Char('/')) +
                                    QStringLiteral(" != ") + fromCells.join(QLatin1Char('/'))));
            }

            // Every row counted again.
            BillRowEditor().forgetKeptTotals();
            RecomputeBillGrid();
            QVERIFY2(ShownTotals() == kept,
                     qPrintable(where + QStringLiteral(": ") + kept.join(QLatin1Char('/')) +
                                QStringLiteral(" != ") + ShownTotals().join(QLatin1Char('/'))));
        }
        // The bill's rows as they would be saved: the recap's totals.
        const double works = BillEditor.GridWorksTotal;
        const double safety = BillEditor.GridSafetyTotal;
        const double labour = BillEditor.GridLabourTotal;
        QVERIFY(GridToBillRows(false));
        const BillAmounts saved = ComputeBillAmounts(BillRows, BillAmountCodes());
        QCOMPARE(FormatNumber(12, false, works), FormatNumber(12, false, saved.works));
        QCOMPARE(FormatNumber(12, false, safety), FormatNumber(12, false, saved.safety));
        QCOMPARE(FormatNumber(12, false, labour), FormatNumber(12, false, saved.labour));
        QVERIFY(works > 0);
    }
};

QUIB_TEST_MAIN(TestBillEditTotals)
#include "tst_bill_edit_totals.moc"
