/*
 * Checks the monthly and quarterly cost balances of a site against figures worked out here from a
 * movements CSV, and the recomputed and printed results against stored fixtures and fixed texts.
 * Amounts stay in integer cents throughout, so no floating-point rounding can blur a comparison.
 * The tests put site files in a temporary folder and load or recompute them; only then do they ask
 * for the grid, which takes no site argument and reads the program state left by that step. That
 * state is shared between tests, so it is reset before each one.
 */
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/text.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "costbook/monthly_balances.h"
#include "printing/grid_print_service.h"
#include "printing/text_report.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QTest>

#include <map>

using namespace quib;
using namespace quib::test;

namespace {

// A decimal text as an integer of 10^-scale units.
qint64 Units(const QString& text, int& scale) {
    // "12.50" gives 1250 with scale 2, and "7" gives 7 with scale 0. Text that is not a number
    // yields 0, as toLongLong does on failure.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    scale = dot < 0 ? 0 : int(text.size() - dot - 1);
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    return digits.toLongLong();
}

// Quantity x price in cents, half up, from the texts of the movements file.
qint64 AmountCents(const QString& quantity, const QString& price) {
    int sq = 0, sp = 0;
    const qint64 product = Units(quantity, sq) * Units(price, sp);
    qint64 product2 = product;
    // The product carries sq + sp decimals. Fewer than two are padded up to cents here; more than
    // two are cut by the divisor below.
    for (int i = sq + sp; i < 2; ++i) product2 *= 10;
    qint64 divisor = 1;
    for (int i = 2; i < sq + sp; ++i) divisor *= 10;
    // Adding half the divisor before the integer division rounds the half up: 2.5 x 1.25 is 25 *
    // 125 = 3125 with scale 3, so the divisor is 10 and (3125 + 5) / 10 = 313 cents. With divisor
    // 1 the added half is 0.
    return (product2 + divisor / 2) / divisor;
}

// Income and expense cents by (year, month) from costbook_movements.csv: "E" in, "X" nowhere.
std::map<std::pair<int, int>, std::pair<qint64, qint64>> CsvMonthCents() {
    QFile f(FixturePath("costbook_movements.csv"));
    std::map<std::pair<int, int>, std::pair<qint64, qint64>> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 to skip the heading line. Each row needs at least eight fields, since c[7] is
    // read without a check.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList c = lines.at(i).trimmed().split(QLatin1Char(';'));
        const qint64 cents = AmountCents(c[6], c[7]);
        // The file has the month before the year, while the key is (year, month). An "X" row still
        // creates its month, with zero amounts.
        auto& month = out[{c[1].toInt(), c[0].toInt()}];
        if (c[3].startsWith(QLatin1Char('E')))
            month.first += cents;
        else if (!c[3].startsWith(QLatin1Char('X')))
            month.second += cents;
    }
    return out;
}

// Cents as the grid shows them: blank thousands separator, decimal comma, blank for zero,
// right-aligned to 14.
QString MonthlyCentsText(qint64 cents) {
    if (cents == 0) return QString(14, QLatin1Char(' '));
    const bool negative = cents < 0;
    qint64 v = negative ? -cents : cents;
    QString whole = QString::number(v / 100);
    // Groups are cut from the right before the sign is added, so a minus never counts as a digit:
    // 1142353 cents gives "11423", then "11 423", then "11 423,53".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char(' '));
    const QString text = (negative ? "-" : "") + whole + "," + QString::number(v % 100).rightJustified(2, '0');
    return text.rightJustified(14, QLatin1Char(' '));
}

// Copies the fixtures so that a recomputation writes to the copies. Returns the path without
// extension, which the load and recompute calls take as the site.
QString CopyBalancesPonte(const TempProgramFolder& folder) {
    const QString site = folder.path("Ponte");
    for (const char* ext : {".B24", ".C24", ".125", ".S24", ".S25", ".csc", ".cdc"})
        WriteFileBytes(site + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext)));
    return site;
}

}  // namespace

// Qt Test runs each private slot as a test, apart from init(), which it calls before every test
// and data row, and the _data slot, which supplies rows to the test of the same name.
class TestMonthlyBalances : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }

    // 2024 month by month and by quarter, against the movements file summed here.
    void balancesOf2024_data() {
        QTest::addColumn<bool>("quarterly");
        QTest::newRow("Mensile") << false;
        QTest::newRow("Trimestrale") << true;
    }
    void balancesOf2024() {
        QFETCH(bool, quarterly);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyBalancesPonte(folder);
        LoadSiteFiles(site, 2024, false);
        const TextGrid grid = MonthlyBalancesGrid(quarterly);
        const int periods = quarterly ? 4 : 12;
        // One heading row, the periods, and one total row.
        QCOMPARE(grid.rowCount(), periods + 2);
        QCOMPARE(grid.cell(0, 0), quarterly ? QString("Trimestre") : QString("Mese"));
        QCOMPARE(grid.cell(0, 4), QString("   Progressivo"));
        const auto csv = CsvMonthCents();
        qint64 running = 0, totalIn = 0, totalOut = 0;
        for (int p = 1; p <= periods; ++p) {
            qint64 in = 0, out = 0;
            const int span = quarterly ? 3 : 1;
            // Quarter 2 covers months 4 to 6; with a span of 1 the loop visits just month p.
            for (int m = (p - 1) * span + 1; m <= p * span; ++m) {
                const auto it = csv.find({2024, m});
                if (it == csv.end()) continue;
                in += it->second.first;
                out += it->second.second;
            }
            // The running balance starts from zero in January, with nothing carried in from
            // earlier years.
            running += in - out;
            totalIn += in;
            totalOut += out;
            QCOMPARE(grid.cell(p, 1), MonthlyCentsText(in));
            QCOMPARE(grid.cell(p, 2), MonthlyCentsText(out));
            QCOMPARE(grid.cell(p, 3), MonthlyCentsText(in - out));
            QCOMPARE(grid.cell(p, 4), MonthlyCentsText(running));
        }
        QCOMPARE(grid.cell(periods + 1, 0), QString("Totale"));
        QCOMPARE(grid.cell(periods + 1, 1), MonthlyCentsText(totalIn));
        QCOMPARE(grid.cell(periods + 1, 2), MonthlyCentsText(totalOut));
        QCOMPARE(grid.cell(periods + 1, 3), MonthlyCentsText(totalIn - totalOut));
        // The total row has no running balance, and its cell is empty rather than padded with 14
        // blanks.
        QCOMPARE(grid.cell(periods + 1, 4), QString());
        // Fixed figures guard against an error shared by the grid and the sums above, or an
        // unreadable CSV. Both views must close the year on the same balance.
        if (quarterly) {
            QCOMPARE(grid.cell(4, 0), QString("4°"));
            QCOMPARE(grid.cell(4, 4).trimmed(), QString("11 423,53"));
        } else {
            QCOMPARE(grid.cell(11, 0), QString("Novembre"));
            QCOMPARE(grid.cell(11, 4).trimmed(), QString("7 749,53"));
            QCOMPARE(grid.cell(12, 4).trimmed(), QString("11 423,53"));
            QCOMPARE(grid.cell(1, 1), QString(14, ' '));  // an empty month is blank
        }
    }

    // "Calcola" on a year without sheets: 24 zeros and the site header.
    void yearWithoutSheets() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = folder.path("Nuovo");
        // The folder holds no files for this site, so the recomputation must succeed and create
        // both files compared below.
        QVERIFY(RecomputeMonthlyBalances(site, 2023));
        QCOMPARE(ReadFileBytes(site + ".S23"), ReadFileBytes(FixturePath("golden_cost_bulk_zero.S")));
        QCOMPARE(ReadFileBytes(site + ".csc"), ReadFileBytes(FixturePath("golden_costbook_Scuola.csc")));
        const TextGrid grid = MonthlyBalancesGrid(false);
        // Rows 1 to 13 are the twelve months and the total; column 0 is skipped because it holds
        // the labels.
        for (int r = 1; r <= 13; ++r)
            for (int c = 1; c <= 4; ++c) QVERIFY(IsBlank(grid.cell(r, c)));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // A recomputation from changed sheets: the balances follow the sheets, not the old file.
    void recomputeFollowsTheSheets() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyBalancesPonte(folder);
        // Zeroing the stored balances first makes the final comparison meaningful: with the
        // original file in place, a recomputation that wrote nothing would pass too.
        QVERIFY(WriteFileBytes(site + ".S24", ReadFileBytes(FixturePath("golden_cost_bulk_zero.S"))));
        QVERIFY(RecomputeMonthlyBalances(site, 2024));
        QCOMPARE(ReadFileBytes(site + ".S24"), ReadFileBytes(FixturePath("golden_costbook_Ponte.S24")));
    }

    // Report 12 through the text report: the title, the heading, the months and the total
    // below the closing rule.
    void printedThroughReport12() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyBalancesPonte(folder);
        LoadSiteFiles(site, 2024, false);
        // Report 12 is the character at index 11, hence eleven "S" before the "N". It has to be
        // set before printing.
        ReportRendererChoices = QString(11, 'S') + "N";
        PrintMonthlyBalances(MonthlyBalancesGrid(false), 2024, "Ponte");
        const QString text = TextReportLines.join('\n');
        QVERIFY2(TextReportLines.value(0).contains("Saldi relativi al 2024  del cantiere: Ponte"), qPrintable(text));
        int november = -1, total = -1;
        for (int i = 0; i < TextReportLines.size(); ++i) {
            if (TextReportLines.at(i).contains("Novembre")) november = i;
            if (TextReportLines.at(i).contains("Totale")) total = i;
        }
        // Rejects the -1 of a missing line, and since a failure leaves the test here, the at()
        // calls below get valid indexes, total - 1 included.
        QVERIFY2(november > 0 && total > november, qPrintable(text));
        QVERIFY(TextReportLines.at(november).contains("10 000,00"));
        QVERIFY(TextReportLines.at(november).contains("7 749,53"));
        QVERIFY(TextReportLines.at(total).contains("15 000,00"));
        QVERIFY(TextReportLines.at(total).contains("11 423,53"));
        QVERIFY2(TextReportLines.at(total - 1).contains("---") || TextReportLines.at(total - 1).contains("___") ||
                     TextReportLines.at(total - 1).contains("==="),
                 qPrintable(text));
        // Printing must leave the renderer choice as it was set.
        QCOMPARE(ReportRendererChoices.at(11), QChar('N'));
    }
};

// The .moc file is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code compiled in the same unit.
QUIB_TEST_GUILESS_MAIN(TestMonthlyBalances)
#include "tst_monthly_balances.moc"
