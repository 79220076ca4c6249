// The book editor's totals kept from edit to edit: after each step of a random sequence of
// edits on a generated book in three SAL periods (factors, quantities, prices, codes,
// percentages, comments, measure dates, emptied, inserted and prefilled rows, a SAL's date
// moved, moves of the current row), every figure the side panel shows equals the one counted
// again from every row and the one the grid's own totals read from the cells.
#include "accounting/book_print_fixture.h"
#include "book_editing_harness.h"
#include "core/rounding.h"
#include "estimating/row_editor.h"
#include "pricelists/article_lookup.h"
#include "support/test_main.h"

#include <QTest>

#include <random>

using namespace quib;
using namespace quib::test;

namespace {

// Replays seeded random edits on a generated book and checks after each one that the kept totals
// agree with a fresh count. GeneratedBook builds the rows, RandomEdit changes the global grid and
// returns a text naming the edit, and ShownTotals reads the side panel before and after the kept
// totals are forgotten. One generator feeds the book, the edits and the moves, so an extra draw
// anywhere changes everything that follows it for the same seed.
RowList GeneratedBook(std::mt19937& random) {
    RowList rows;
    const QStringList factors = {QStringLiteral("2"), QStringLiteral("3,5"), QStringLiteral("1,25"),
                                 QStringLiteral("10"), QStringLiteral("0,4")};
    int article = 0;
    for (int i = 0; i < 300; ++i) {
        if (random() % 15 == 0) {
            rows.push_back(FixtureRow(0, "", {}, QStringLiteral("Capitolo %1").arg(i)));
            continue;
        }
        // The article is redrawn about one time in three and otherwise carried over, so
        // neighbouring rows often share one, even across a chapter row.
        if (random() % 3 == 0) article = int(random() % std::size(JobArticles));
        const FixtureArticle& a = JobArticles[article];
        RowNode row = FixtureRow(a.code, a.alpha, {factors[int(random() % 5)], factors[int(random() % 5)]},
                                 QString(), random() % 8 == 0 ? a.price + 1 : a.price);
        // Rows of this one article carry percentages, which gives the labour and safety totals
        // something to add up.
        if (article == 3) {
            row.LabourPercent = 30;
            row.SafetyPercent = 2.5f;
        }
        // Days stop at 28, so the date exists in every month. The months run through the whole
        // year and put rows inside the three periods and after the last one.
        row.MeasureDate = FixtureDate(1 + i % 28, 1 + i % 12, 2024);
        rows.push_back(row);
    }
    return rows;
}

// The order matters: the test picks entries 4 to 7 by index as progressive, document, safety and
// labour totals.
QStringList ShownTotals() {
    const RowEditorPanel& p = BookPanel;
    return {p.partialQuantity,  p.partialAmount, p.totalQuantity, p.totalAmount,
            p.progressiveTotal, p.documentTotal, p.safetyTotal,   p.labourTotal};
}

bool AnyPrefilledRow() {
    for (int r = 1; r < BookGrid().rowCount(); ++r)
        if (BookRowEditor().isPrefilledRow(r)) return true;
    return false;
}

QString RandomEdit(std::mt19937& random) {
    RowGrid& grid = BookGrid();
    // The range reaches two rows past the last filled one: with 300 filled rows it gives 1 to 302,
    // so edits also start new rows and leave gaps.
    const int row = 1 + int(random() % unsigned(grid.lastFilledRow() + 2));
    const auto any = [&](const QStringList& texts) { return texts[int(random() % unsigned(texts.size()))]; };
    const auto typeAt = [&](int column, const QString& text) {
        BookCurrentCellChanged(row, column);
        PlayBookKeys(QStringLiteral("=") + text + QStringLiteral("|E"));
    };
    switch (random() % 11) {
    case 0:
    case 1:
        typeAt(BookColNum + int(random() % 4), any({"3", "1,5", "", "2*4", "0,333"}));
        return QStringLiteral("factor %1").arg(row);
    case 2: typeAt(BookColPrice, any({"12,5", "85", "86", ""})); return QStringLiteral("price %1").arg(row);
    case 3:
        typeAt(BookColFirstCode, QString::number(JobArticles[random() % std::size(JobArticles)].code));
        return QStringLiteral("code %1").arg(row);
    case 4:
        typeAt(random() % 2 ? BookColLabourPercent : BookColSafetyPercent, any({"30", "2,5", "", "10"}));
        return QStringLiteral("percentage %1").arg(row);
    case 5: typeAt(BookColComment, any({"Nota", ""})); return QStringLiteral("comment %1").arg(row);
    case 9:
        typeAt(BookColMeasureDate, any({"15/02/2024", "31/03/2024", "1/4/2024", "20/11/2024", ""}));
        return QStringLiteral("measure date %1").arg(row);
    case 10: {
        // A SAL's date moved, as in the works data: the rows fall into other periods.
        const int day = 1 + int(random() % 28);
        // SAL 2 stays within June, between SAL 1 on 31/03 and SAL 3 on 30/09, so the periods keep
        // their order.
        DateSal(2, day, 6, 2024);
        return QStringLiteral("SAL 2 dated %1/06").arg(day);
    }
    case 6:
        // The row emptied of what makes it a row.
        for (int c : {BookColFirstCode, BookColComment, BookColLastCode}) grid.setCell(row, c, QString());
        BookCurrentCellChanged(row, BookColNum);
        return QStringLiteral("emptied %1").arg(row);
    case 7:
        BookCurrentCellChanged(row, BookColNum);
        BookRowEditor().insertRow();
        BookCurrentCellChanged(row, BookColNum);
        return QStringLiteral("insert %1").arg(row);
    default:
        BookCurrentCellChanged(row, BookColHeight);
        PlayBookKeys(QStringLiteral("E"));
        return QStringLiteral("enter at %1").arg(row);
    }
}

}  // namespace

class TestBookEditTotals : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }

    void keptTotalsEqualAWholeCount_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 2") << 2u;
    }
    void keptTotalsEqualAWholeCount() {
        QFETCH(unsigned, seed);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        std::mt19937 random(seed);
        OpenFixtureBook(folder, GeneratedBook(random));
        DateSal(1, 31, 3, 2024);
        DateSal(2, 30, 6, 2024);
        DateSal(3, 30, 9, 2024);
        for (int step = 0; step < 120; ++step) {
            const QString where = QStringLiteral("step %1: %2").arg(step).arg(RandomEdit(random));
            // About one step in three also moves the current row, because the grid's totals are
            // read up to a given row and must follow it without an edit.
            if (random() % 3 == 0)
                BookCurrentCellChanged(1 + int(random() % unsigned(BookGrid().lastFilledRow() + 1)),
                                       BookColNum);
            RecalcGroupTotals();
            const QStringList kept = ShownTotals();
            // An untouched prefilled row has cells but is left out of the totals, so the cells can
            // be compared only when there is none.
            if (!AnyPrefilledRow()) {
                const GridTotals read = SumGridTotals(BookGrid(), BookGrid().currentRow());
                const QStringList fromCells = {
                    CurrencyPrefix() + FormatNumber(12, false, read.progressiveTotal),
                    CurrencyPrefix() + FormatNumber(12, false, read.documentTotal),
                    FormatNumber(12, false, read.safetyTotal), FormatNumber(12, false, read.labourTotal)};
                const QStringList shown = {kept[4], kept[5], kept[6], kept[7]};
                QVERIFY2(shown == fromCells,
                         qPrintable(where + QStringLiteral(": ") + shown.join(QLatin1Char('/')) +
                                    QStringLiteral(" != ") + fromCells.join(QLatin1Char('/'))));
            }
            // With the kept figures dropped, the next call has to count every row. The following
            // step starts from that count, so a mismatch belongs to the step named in the message.
            BookRowEditor().forgetKeptTotals();
            RecalcGroupTotals();
            QVERIFY2(ShownTotals() == kept,
                     qPrintable(where + QStringLiteral(": ") + kept.join(QLatin1Char('/')) +
                                QStringLiteral(" != ") + ShownTotals().join(QLatin1Char('/'))));
        }
        // Guards against a run in which every comparison passed because all the totals were zero.
        QVERIFY(BookEditor.GridWorksTotal > 0);
    }
};

QUIB_TEST_MAIN(TestBookEditTotals)
#include "tst_book_edit_totals.moc"
