/*
 * Checks the cost analysis from month sheets on disk to result grid, printed report, chart file
 * and saved configuration. A test fills a CostAnalysisState, RunCostAnalysis collects the
 * registrations of the ticked sites and groups them into the grid, and sorting, charts and
 * printing then work on that same state. The collection stays in the state between runs, so
 * several tests reuse one state on purpose and depend on the order of their steps. Expected
 * amounts come from the worked example, from sheets written on the spot, or from golden files
 * compared byte for byte.
 */
#include "core/config_sets.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "costbook/cost_analysis.h"
#include "costbook/cost_balance_sheet.h"
#include "costbook/cost_search.h"
#include "costbook/cost_files.h"
#include "estimating/chart_data.h"
#include "printing/grid_print_service.h"
#include "printing/text_report.h"
#include "costbook/kept_reports.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>

#include <map>

using namespace quib;
using namespace quib::test;

namespace {

// Takes "day/month/year" and needs all three parts. Nothing is checked, so that "0/0/0" or
// "31/4/2025" can reach the code under test.
DateParts AnDate(const QString& text) {
    const QStringList p = text.split(QLatin1Char('/'));
    return DateParts{p[0].toInt(), p[1].toInt(), p[2].toInt()};
}

// The two fixture sites of the worked example in the test's folder: "Ponte" (own codes) and
// "Scuola" (default codes).
struct AnalysisSites {
    // Must stay the first member: members are initialised in the order they are declared, and both
    // site paths are made from the folder.
    TempProgramFolder folder;
    QString ponte = folder.path("Ponte");
    QString scuola = folder.path("Scuola");
    AnalysisSites() {
        const QDir data(FixturePath(QString()));
        // The fixtures are copied, so a test can damage or rewrite a sheet without changing the
        // originals. A name is cut at its first dot: "golden_costbook_Scuola.624" becomes
        // "Scuola.624" in the folder.
        for (const QString& name : data.entryList({"golden_costbook_Ponte.*", "golden_costbook_Scuola.*"}, QDir::Files)) {
            const QString ext = name.mid(name.indexOf(QLatin1Char('.')));
            const QString base = name.contains("Ponte") ? ponte : scuola;
            WriteFileBytes(base + ext, ReadFileBytes(FixturePath(name)));
        }
    }
};

// A state over the given sites and range, as the window prepares it.
CostAnalysisState AnalysisOver(const QStringList& sites, const QString& from, const QString& to, int grouping,
                               int use) {
    CostAnalysisState state;
    PrepareCostAnalysis(state);
    state.settings.from = AnDate(from);
    state.settings.to = AnDate(to);
    state.settings.grouping = grouping;
    state.settings.use = use;
    // The boxes beyond the given sites are unticked and blanked as well, so nothing is left in
    // them from the preparation. Sites beyond CostAnalysisSites are ignored.
    for (int i = 0; i < CostAnalysisSites; ++i) {
        state.settings.siteTicked[std::size_t(i)] = i < sites.size();
        state.settings.sites[std::size_t(i)] = i < sites.size() ? sites[i] : QString();
    }
    return state;
}

// The result rows as "label=amount", the total last.
QString AnalysisRows(const CostAnalysisState& state, int column = AnColValue) {
    QStringList rows;
    const int last = CostAnalysisLastRow(state);
    // Row 0 holds the headings, and CostAnalysisLastRow leaves out the total, which stands one row
    // below it; hence the loop from 1 to last + 1.
    for (int r = 1; r <= last + 1; ++r) rows << state.grid.cell(r, AnColLabel).trimmed() + "=" + state.grid.cell(r, column);
    return rows.join(QLatin1Char(' '));
}

// A site of one month's sheet written from registrations (day, code, quantity, price).
void WriteSheet(const QString& site, int month, int year, const QList<std::tuple<int, QString, double, double>>& regs) {
    std::vector<RecPNCO> list;
    for (const auto& [day, code, q, p] : regs) {
        RecPNCO r;
        r.gg00 = day;
        r.CMOV = code;
        r.Qta = q;
        r.Prz = p;
        list.push_back(r);
    }
    // The sheet of that month is replaced, not extended, which runRules uses to change a file
    // behind a collection already made. A failing QVERIFY marks the test as failed but returns
    // from this helper only, not from the test that called it.
    QVERIFY(WriteMonthSheet(GetMonthSheetFileName(site, month, year), list));
}

// A result grid over the given amounts (labels A, B, ...), as a run leaves it.
CostAnalysisState GridOf(const QList<double>& amounts, int kind) {
    CostAnalysisState state;
    PrepareCostAnalysis(state);
    // No run takes place here, so the grouping of the run is set by hand. A refused run leaves -1
    // in this field.
    state.groupingRun = GroupMonthTotals;
    for (int i = 0; i < amounts.size(); ++i)
        state.table.push_back(CostAnalysisSlot{QString(QChar('A' + i)), amounts[i]});
    FillCostAnalysisGrid(state);
    state.settings.title = "Prova";
    state.settings.chartKind = kind;
    return state;
}

// The month amounts of the example's expense, worked from the CSV to the cent.
std::map<std::pair<int, int>, qint64> ExampleExpenseCents() {
    // A second calculation of the same amounts, in whole numbers and without the code under test,
    // so an error of floating-point rounding there cannot hide in the expected values.
    QFile f(FixturePath("costbook_movements.csv"));
    f.open(QIODevice::ReadOnly);
    QTextStream in(&f);
    in.readLine();
    std::map<std::pair<int, int>, qint64> cents;
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(';');
        // Short rows are passed over, and so are the codes beginning with E or X: only expense is
        // added up.
        if (c.size() < 8 || c[3].startsWith('E') || c[3].startsWith('X')) continue;
        // Exact product in units of 1e-8, then halves up to the cent.
        auto scaled = [](const QString& t) {
            // Turns a decimal text into ten-thousandths: "1.005" gives 1 * 10000 + 50 = 10050. It
            // holds for up to four decimals; a longer fraction would be given too much weight.
            const QStringList parts = t.split('.');
            const QString dec = (parts.size() > 1 ? parts[1] : QString()).leftJustified(4, '0');
            return parts[0].toLongLong() * 10000 + dec.toLongLong();
        };
        // 1.005 times 1 is 10050 * 10000 = 100500000. Adding 500000 and dividing by 1000000 gives
        // 101 cents, the half rounded up. Each registration is rounded before it is added to its
        // month.
        const qint64 product = scaled(c[6]) * scaled(c[7]);  // 1e-8
        // The key is year, then month, so the map runs through the months in calendar order.
        // workedExample relies on this when it walks the map and the grid rows side by side.
        cents[{c[1].toInt(), c[0].toInt()}] += (product + 500000) / 1000000;
    }
    return cents;
}

}  // namespace

class TestCostAnalysis : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so that no run starts from settings or
    // state left by an earlier one.
    void init() {
        ResetProgramState();
        ResetCostAnalysisMemory();
    }

    void periodRules_data() {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("label");
        // The slot is the calendar month itself: February is 2 although the range starts in
        // November, and the same month of different years shares a slot.
        QTest::newRow("month totals") << int(GroupMonthTotals) << "1/11/2024" << "3/2/2025" << 2 << "Febbraio";
        QTest::newRow("weekday Monday") << int(GroupWeekday) << "1/1/2024" << "16/12/2024" << 1 << "Lun";
        QTest::newRow("weekday Sunday") << int(GroupWeekday) << "1/1/2024" << "15/12/2024" << 7 << "Dom";
        QTest::newRow("fortnight first") << int(GroupFortnight) << "1/11/2024" << "15/11/2024" << 1 << "1.11.2024";
        // Two slots a month, divided after day 15: November takes 1 and 2, so 16 December falls
        // into 4. The label carries the half, the month and the year.
        QTest::newRow("fortnight across the year") << int(GroupFortnight) << "1/11/2024" << "16/12/2024" << 4
                                                   << "2.12.2024";
        QTest::newRow("fortnight next year") << int(GroupFortnight) << "1/11/2024" << "2/1/2025" << 5 << "1.1.2025";
        // Counted from the month the range starts in: 12 months for the change of year, plus
        // February (2) minus March (3), plus 1, gives 12.
        QTest::newRow("month") << int(GroupMonth) << "1/3/2024" << "28/2/2025" << 12 << "Feb.2025";
        QTest::newRow("month first") << int(GroupMonth) << "1/3/2024" << "31/3/2024" << 1 << "Mar.2024";
        // 25 * 12 + 1 = 301, one more than the 300 rows the table holds. The slot is still worked
        // out here; the limit is applied by the run, as slotLimits shows.
        QTest::newRow("month 25 years on") << int(GroupMonth) << "1/1/2000" << "1/1/2025" << 301 << "Gen.2025";
        // November 2024 lies in the fourth quarter, which is slot 1. The first quarter of 2025 is
        // then 2 and the second 3.
        QTest::newRow("quarter") << int(GroupQuarter) << "1/11/2024" << "10/4/2025" << 3 << "2.2025";
        // May lies in the first half of 2024, slot 1, so the second half of 2025 is slot 4.
        QTest::newRow("half year") << int(GroupHalfYear) << "1/5/2024" << "1/7/2025" << 4 << "2.2025";
        QTest::newRow("year") << int(GroupYear) << "1/5/2024" << "1/7/2026" << 3 << "2026";
        QTest::newRow("year two digits") << int(GroupYear) << "1/1/5" << "1/1/5" << 1 << "05";
    }
    void periodRules() {
        QFETCH(int, grouping);
        QFETCH(QString, from);
        QFETCH(QString, date);
        QFETCH(int, slot);
        QFETCH(QString, label);
        const DateParts f = AnDate(from);
        const DateParts d = AnDate(date);
        QCOMPARE(CostPeriodSlot(grouping, d.day, d.month, d.year, f.month, f.year), slot);
        QCOMPARE(CostPeriodLabel(grouping, d.day, d.month, d.year), label);
    }

    // A blank or impossible date (from a configuration or typed elsewhere) runs over no day:
    // refused naming the box, nothing run.
    void datesThatAreNoDays_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("box");
        QTest::newRow("blank dal") << "0/0/0" << "31/1/2025" << "dal";
        QTest::newRow("month 00") << "15/0/2026" << "31/12/2026" << "dal";
        // April has 30 days: day and month are each within their range, but the pair is no date.
        // The first box is good here, so the message has to name the second one.
        QTest::newRow("31 April in al") << "1/4/2025" << "31/4/2025" << "al";
    }
    void datesThatAreNoDays() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, box);
        ScriptedDialogs dialogs;
        AnalysisSites sites;
        CostAnalysisState state = AnalysisOver({sites.ponte}, from, to, GroupMonth, UseExpense);
        QVERIFY(!RunCostAnalysis(state));
        QCOMPARE(dialogs.messages(), QStringList{ErrorText("Data errata nella casella \"" + box + "\"")});
        // No registration was counted, although the site has sheets inside the range.
        QCOMPARE(state.analysed, 0);
    }

    // The worked example by month: expense, its shares worked from the CSV, balance, codes by
    // description, sites.
    void workedExample() {
        ScriptedDialogs dialogs;
        AnalysisSites sites;
        CostAnalysisState state =
            AnalysisOver({sites.ponte}, "1/11/2024", "31/1/2025", GroupMonth, UseExpense);
        QVERIFY(RunCostAnalysis(state));
        QCOMPARE(state.grid.cell(0, AnColLabel), QString("Mese"));
        QCOMPARE(state.grid.cell(0, AnColValue), QString("Uscite"));
        QCOMPARE(AnalysisRows(state), QString("Nov.2024=2 250,47 Dic.2024=1 326,00 Gen.2025=1 145,00 Totale=4 721,47"));
        QCOMPARE(state.analysed, 10);
        QCOMPARE(state.caption, QString("Analisi dal 01/11/2024 al 31/01/2025"));

        // The total must agree with the 4 721,47 of the grid before the shares are worked out from
        // it.
        const auto cents = ExampleExpenseCents();
        qint64 total = 0;
        for (const auto& [k, v] : cents) total += v;
        QCOMPARE(total, qint64(472147));
        int row = 1;
        for (const auto& [k, v] : cents) {
            // Share to the hundredth, halves up, from whole cents.
            const qint64 basisPoints = (v * 100000 / total + 5) / 10;
            // November is 225047 of 472147 cents: 47664 thousandths of a percent, with halves up
            // 4766 hundredths, shown as "47,66". December gives 2808, and without the padding to
            // two digits it would read "28,8" instead of "28,08".
            const QString share = QString("%1,%2").arg(basisPoints / 100).arg(basisPoints % 100, 2, 10, QChar('0'));
            QCOMPARE(state.grid.cell(row++, AnColPercent), share);
        }
        // The total's share is not the sum of the rounded ones, which here come to 47,66 + 28,08 +
        // 24,25 = 99,99.
        QCOMPARE(state.grid.cell(4, AnColPercent), QString("100"));

        // Sites and dates stay the same, so this run and the next ones only total the collected
        // registrations in another way.
        state.settings.use = UseBalance;
        QVERIFY(RunCostAnalysis(state));
        // Income less expense: November has 10 000,00 of income, and 10 000,00 - 2 250,47 = 7
        // 749,53.
        QCOMPARE(AnalysisRows(state), QString("Nov.2024=7 749,53 Dic.2024=3 674,00 Gen.2025=2 855,00 Totale=14 278,53"));

        state.settings.use = UseExpense;
        state.settings.grouping = GroupCodes;
        QVERIFY(RunCostAnalysis(state));
        QCOMPARE(state.grid.cell(0, AnColLabel), QString("Codici"));
        QCOMPARE(AnalysisRows(state), QString("Manodopera=2 252,00 U0002=1 959,47 Nolo gru [ditta Rossi]=510,00 Totale=4 721,47"));
        // With 0 the codes themselves are the labels. The run above showed descriptions, and
        // "U0002" as its code.
        state.settings.chartLabels = 0;
        QVERIFY(RunCostAnalysis(state));
        QVERIFY(AnalysisRows(state).startsWith("U0001="));

        // The first site is ticked twice. It must count once, so two rows are expected and its
        // amount stays at 4 721,47, not double. Site labels are shown in capitals.
        CostAnalysisState both =
            AnalysisOver({sites.ponte, sites.scuola, sites.ponte}, "1/1/2024", "31/1/2025", GroupSites, UseExpense);
        QVERIFY(RunCostAnalysis(both));
        QCOMPARE(both.grid.cell(0, AnColLabel), QString("Cantieri"));
        QCOMPARE(CostAnalysisLastRow(both), 2);
        QCOMPARE(both.grid.cell(1, AnColLabel), sites.ponte.toUpper());
        QCOMPARE(both.grid.cell(1, AnColValue), QString("4 721,47"));
        QCOMPARE(both.grid.cell(2, AnColLabel), sites.scuola.toUpper());
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A month of the second site cut short: the run totals nothing, not even the whole site,
    // names the sheet, and leaves nothing to print or to add to; mended, it totals anew.
    void damagedMonthCountsNothing() {
        ScriptedDialogs dialogs;
        AnalysisSites sites;
        CostAnalysisState whole =
            AnalysisOver({sites.ponte, sites.scuola}, "1/1/2024", "31/1/2025", GroupSites, UseExpense);
        QVERIFY(RunCostAnalysis(whole));
        // The extension is the month followed by the last two digits of the year, so this is the
        // sheet of June 2024.
        const QString june = sites.scuola + ".624";
        const QByteArray kept = ReadFileBytes(june);
        QStringList lines;
        QVERIFY(ReadLineFile(june, lines));
        lines.removeLast();  // the last registration loses its price
        QVERIFY(WriteFileBytes(june, JoinLines(lines)));

        // The copy still holds the rows, the collection and the accumulated amounts of a good run.
        // The refusal has to clear them, or old figures would stand under the new settings.
        CostAnalysisState state = whole;
        state.settings.from = AnDate("1/6/2024");  // a new range: the sheets are read again
        state.settings.grouping = GroupMonth;
        state.settings.addToPrevious = true;
        QVERIFY(!RunCostAnalysis(state));
        // The damaged sheet is listed by the path as found on disk, which may be spelled
        // differently from the one put together here.
        QCOMPARE(state.damaged, QStringList{ResolveExistingPath(june)});
        const QString refused = "File danneggiato " + ResolveExistingPath(june) +
                                "\nL'analisi non è stata eseguita: correggere le schede danneggiate";
        QCOMPARE(CostAnalysisRefusal(state), refused);
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(refused)});
        QCOMPARE(CostAnalysisLastRow(state), 0);
        QCOMPARE(state.groupingRun, -1);
        QCOMPARE(state.analysed, 0);
        QVERIFY(state.collected.empty());
        // Going through the whole grid, not only to the last row, shows that no cell of the
        // earlier run remains below the end.
        for (int r = 1; r < state.grid.rowCount(); ++r)
            for (int c = 0; c < AnColumnCount; ++c) QVERIFY(state.grid.cell(r, c).isEmpty());
        // Printing a refused state repeats the refusal in place of a report, hence the same
        // message twice.
        PrintCostAnalysis(state);
        QCOMPARE(dialogs.messages(), (QStringList{ErrorText(refused), ErrorText(refused)}));

        // Mended, the same settings read the sheets again; the refused run left nothing to add to.
        QVERIFY(WriteFileBytes(june, kept));
        dialogs.clear();
        state.settings.from = AnDate("1/1/2024");
        state.settings.grouping = GroupSites;
        QVERIFY(RunCostAnalysis(state));
        QVERIFY(state.damaged.isEmpty());
        // addToPrevious is still on from above. Figures equal to those of the first run therefore
        // prove that nothing had been kept to add to; otherwise they would be doubled.
        QCOMPARE(AnalysisRows(state), AnalysisRows(whole));
        QCOMPARE(state.grid.cell(1, AnColValue), QString("4 721,47"));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The edge cases of a run: the 30-year question, adding to the previous figures, a range
    // whose first month is empty, the balance, the code filter, regrouping, the collection kept.
    void runRules() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString site = folder.path("Prova");
        // April holds 100 of income and 30 + 2 * 5 = 40 of expense, so its balance is 60. May has
        // 40 of income, and its X code takes no part in the balance.
        WriteSheet(site, 4, 2024, {{3, "E0101", 1, 100}, {5, "U0101", 1, 30}, {6, "U0199", 2, 5}, {7, "E0199", 1, 0}});
        WriteSheet(site, 5, 2024, {{9, "E0201", 1, 40}, {9, "X0001", 1, 7}});

        // The years are subtracted as numbers: 2020 - 1990 = 30 is not above the limit and nothing
        // is asked, although the range covers 31 calendar years.
        CostAnalysisState years = AnalysisOver({site}, "1/1/1990", "31/12/2020", GroupYear, UseBalance);
        QVERIFY(RunCostAnalysis(years));
        QVERIFY(dialogs.shown.isEmpty());
        years.settings.to = AnDate("1/1/2021");
        // One day more makes 2021 - 1990 = 31. No answer has been queued, so the question is not
        // confirmed and the run does not take place.
        QVERIFY(!RunCostAnalysis(years));
        QCOMPARE(dialogs.messages().last(), QString("Confermi elaborazione superiore a 30 anni"));

        CostAnalysisState months = AnalysisOver({site}, "1/3/2024", "28/2/2025", GroupMonth, UseBalance);
        QVERIFY(RunCostAnalysis(months));
        // March is empty: the table starts at April.
        QCOMPARE(AnalysisRows(months), QString("Apr.2024=60,00 Mag.2024=40,00 Totale=100,00"));
        months.settings.addToPrevious = true;
        QVERIFY(RunCostAnalysis(months));
        // The same run once more on top of itself: 60 + 60 and 40 + 40.
        QCOMPARE(AnalysisRows(months), QString("Apr.2024=120,00 Mag.2024=80,00 Totale=200,00"));
        months.settings.addToPrevious = false;

        months.settings.use = UseIncome;
        months.settings.grouping = GroupCodes;
        months.settings.chartLabels = 0;
        months.settings.useFilter = true;
        // The filter is matched against the beginning of the code, so "E01" would take in both
        // E0101 and E0199.
        months.settings.filter = "E01";
        QVERIFY(RunCostAnalysis(months));
        // E0199 has a zero amount and never takes part.
        QCOMPARE(AnalysisRows(months), QString("E0101=100,00 Totale=100,00"));
        months.settings.different = true;
        QVERIFY(RunCostAnalysis(months));
        // The filter turned round: what does not begin with "E01" is left. X0001 still stays out,
        // because it is no income.
        QCOMPARE(AnalysisRows(months), QString("E0201=40,00 Totale=40,00"));

        months.settings.use = UseExpense;
        months.settings.useFilter = false;
        months.settings.regroup = true;
        // The positions set to true are left out of the comparison. U0101 and U0199 differ only in
        // the last two characters, so they fall together as 30 + 10 = 40 under the code met first.
        months.settings.positions = {false, false, false, true, true};
        QVERIFY(RunCostAnalysis(months));
        QCOMPARE(AnalysisRows(months), QString("U0101=40,00 Totale=40,00"));

        // Another site for a ticked box collects anew; the same settings run on the collection.
        const QString other = folder.path("Altro");
        WriteSheet(other, 4, 2024, {{1, "U0101", 1, 1}});
        months.settings.regroup = false;
        QVERIFY(RunCostAnalysis(months));
        // The sheet changes on disk between two runs with the same settings. The second run must
        // still show 30 and 10, which proves that it did not read the file again.
        WriteSheet(site, 4, 2024, {{3, "U0101", 1, 999}});
        QVERIFY(RunCostAnalysis(months));
        QCOMPARE(AnalysisRows(months), QString("U0101=30,00 U0199=10,00 Totale=40,00"));
        months.settings.sites[0] = other;
        QVERIFY(RunCostAnalysis(months));
        QCOMPARE(AnalysisRows(months), QString("U0101=1,00 Totale=1,00"));
        // Back to the first site, whose registrations were replaced by the other site's in the
        // collection. They are read from disk again, and now the 999 appears.
        months.settings.sites[0] = site;
        QVERIFY(RunCostAnalysis(months));
        QCOMPARE(AnalysisRows(months), QString("U0101=999,00 Totale=999,00"));
        // The divisor: a number divides the shown amounts (not the accumulated ones); a text
        // that is no number is named and turns the division off.
        months.settings.divide = true;
        months.settings.divisorText = "10";
        // 999 / 10 = 99,90. The accumulated amount remains 999, which the next run shows again
        // once the division is off.
        QVERIFY(RunCostAnalysis(months));
        QCOMPARE(AnalysisRows(months), QString("U0101=99,90 Totale=99,90"));
        QCOMPARE(CostAnalysisDivisor, 10.0);
        const int shownBefore = int(dialogs.shown.size());
        months.settings.divisorText = "dieci";
        // A bad divisor does not refuse the run: it gives one message, the plain amounts and a
        // divisor of 0.
        QVERIFY(RunCostAnalysis(months));
        QCOMPARE(AnalysisRows(months), QString("U0101=999,00 Totale=999,00"));
        QCOMPARE(int(dialogs.shown.size()), shownBefore + 1);
        QCOMPARE(CostAnalysisDivisor, 0.0);
        months.settings.divide = false;
        // "ordinare le successive analisi" sorts every run.
        months.settings.sites[1] = other;
        months.settings.siteTicked[1] = true;
        months.settings.grouping = GroupSites;
        months.settings.sortNext = true;
        months.settings.order = OrderByValue;
        months.settings.ascending = true;
        QVERIFY(RunCostAnalysis(months));
        // By value the other site, with 1,00, comes before the first one with 999,00. The number
        // column keeps the order of the run, so it reads 2, then 1.
        QCOMPARE(AnalysisRows(months, AnColNumber), QString("%1=2 %2=1 Totale=").arg(other.toUpper(), site.toUpper()));
        months.settings.siteTicked[1] = false;
        months.settings.grouping = GroupCodes;
        months.settings.sortNext = false;
        // Reopening collects anew.
        CostAnalysisState reopened = months;
        PrepareCostAnalysis(reopened);
        // Marked as not valid, the copied collection is not used by the next run, even though its
        // settings are the same.
        QVERIFY(!reopened.collectedValid);

        // The range still starts on 1 March 2024, so this end lies before its beginning.
        months.settings.to = AnDate("1/1/2024");
        QVERIFY(!RunCostAnalysis(months));
        QCOMPARE(dialogs.messages().last(), ErrorText("Intervallo errato"));
    }

    // Slots beyond the table, and a table of codes full: named once per run.
    void slotLimits() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString site = folder.path("Prova");
        WriteSheet(site, 1, 2000, {{1, "U0001", 1, 1}});
        // January 2026 is month 26 * 12 + 1 = 313 of the range, beyond the 300 rows. Both
        // registrations fall outside, yet one message is expected. The year numbers differ by 26,
        // so the 30-year question does not come up.
        WriteSheet(site, 1, 2026, {{1, "U0001", 1, 2}, {2, "U0001", 1, 3}});
        CostAnalysisState state = AnalysisOver({site}, "1/1/2000", "31/1/2026", GroupMonth, UseExpense);
        QVERIFY(RunCostAnalysis(state));
        QCOMPARE(dialogs.messages(), QStringList{ErrorText("Dato fuori intervallo")});
        QCOMPARE(AnalysisRows(state), QString("Gen.2000=1,00 Totale=1,00"));

        dialogs.clear();
        QList<std::tuple<int, QString, double, double>> many;
        // Codes U0000 to U0301, 302 different ones for a table of 300. U0001 also occurs in the
        // January sheets and takes no row of its own there.
        for (int i = 0; i < 302; ++i) many.append({1, QString("U%1").arg(i, 4, 10, QChar('0')), 1, 1});
        WriteSheet(site, 2, 2000, many);
        state.settings.grouping = GroupCodes;
        state.settings.chartLabels = 0;
        state.settings.to = AnDate("28/2/2026");  // collects anew
        QVERIFY(RunCostAnalysis(state));
        QCOMPARE(dialogs.messages(), QStringList{ErrorText("Superata lista tabella analisi")});
        // The table stays at 300 rows; the codes that found no room are reported, and the run
        // still succeeds.
        QCOMPARE(CostAnalysisLastRow(state), 300);
    }

    // Sorting keeps the total last; "nessuno" brings back the run's order; the "%" is blank
    // while the total is 0.
    void sortAndShares() {
        CostAnalysisState state = GridOf({10, 30, 20}, ChartPlain);
        state.settings.order = OrderByValue;
        state.settings.ascending = false;
        SortCostAnalysis(state);
        QCOMPARE(AnalysisRows(state), QString("B=30,00 C=20,00 A=10,00 Totale=60,00"));
        state.settings.order = OrderByNone;
        SortCostAnalysis(state);
        // The number column was carried along by the first sort. It holds the order of the run,
        // and 1, 2, 3 shows that this order is back.
        QCOMPARE(AnalysisRows(state, AnColNumber), QString("A=1 B=2 C=3 Totale="));

        // 10 and -10 add up to 0, and a share of 0 cannot be worked out, so the column stays blank
        // in the total row as well.
        CostAnalysisState zero = GridOf({10, -10}, ChartPlain);
        QCOMPARE(AnalysisRows(zero, AnColPercent), QString("A= B= Totale="));
    }

    // The chart file of each kind against the golden files of golden_cost_chart.py.
    void chartFiles_data() {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("difference");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QString>("golden");
        QTest::newRow("moving mean of 3") << QList<double>{3, 6, 9, 12} << int(ChartMovingMean) << false << false
                                          << "moving_mean";
        QTest::newRow("cumulative") << QList<double>{10, 20, 30} << int(ChartCumulative) << false << false
                                    << "cumulative";
        QTest::newRow("running mean") << QList<double>{10, 20, 30} << int(ChartRunningMean) << false << false
                                      << "running_mean";
        QTest::newRow("running mean difference")
            << QList<double>{10, 20, 30} << int(ChartRunningMean) << true << false << "running_mean_difference";
        // The same three amounts serve several kinds, so the golden files differ by the
        // calculation and not by the input.
        QTest::newRow("with mean") << QList<double>{10, 20, 30} << int(ChartWithMean) << false << false << "with_mean";
        QTest::newRow("multiple running mean")
            << QList<double>{10, 20, 30} << int(ChartRunningMean) << true << true << "running_mean_multiple";
    }
    void chartFiles() {
        QFETCH(QList<double>, amounts);
        QFETCH(int, kind);
        QFETCH(bool, difference);
        QFETCH(bool, multiple);
        QFETCH(QString, golden);
        TempProgramFolder folder;
        CostAnalysisState state = GridOf(amounts, kind);
        // Set for every row of the table, so the moving mean works over 3 values whatever the
        // default is.
        state.settings.meanCount = 3;
        state.settings.difference = difference;
        const CostChartData data = CostAnalysisChartData(state, multiple);
        QVERIFY(WriteChartDataFile(data.title, data.pairs));
        // WriteChartDataFile takes no path: the file is the one ChartDataPath names, and each
        // chart written replaces the one before it.
        QCOMPARE(ReadFileBytes(ChartDataPath()), ReadFileBytes(FixturePath("golden_cost_chart_" + golden + ".Tmp")));
        // Few enough rows for a single series: the points in a series are then all the amounts.
        if (multiple) QCOMPARE(data.pointsPerSeries, amounts.size());
    }

    // The example's cumulative chart, and December switched off drops out of it.
    void exampleChart() {
        ScriptedDialogs dialogs;
        AnalysisSites sites;
        CostAnalysisState state = AnalysisOver({sites.ponte}, "1/11/2024", "31/1/2025", GroupMonth, UseExpense);
        state.settings.createTitle = true;
        QVERIFY(RunCostAnalysis(state));
        // createTitle builds the title from use, grouping and dates during the run. It is
        // shortened afterwards because the golden file carries the title without the dates.
        QCOMPARE(state.settings.title, QString("Uscite x Mese dal 01/11/2024 al 31/01/2025"));
        state.settings.title = "Uscite x Mese";
        state.settings.chartKind = ChartCumulative;
        CostChartData data = CostAnalysisChartData(state, false);
        QVERIFY(WriteChartDataFile(data.title, data.pairs));
        QCOMPARE(ReadFileBytes(ChartDataPath()), ReadFileBytes(FixturePath("golden_cost_chart_example_cumulative.Tmp")));
        // Row 2 is December, since the months stand in rows 1 to 3 below the headings. A row
        // switched off stays in the grid, marked "No", and is only left out of the chart.
        ToggleCostAnalysisRow(state, 2);
        QCOMPARE(state.grid.cell(2, AnColActive), QString("No"));
        data = CostAnalysisChartData(state, false);
        QVERIFY(WriteChartDataFile(data.title, data.pairs));
        QCOMPARE(ReadFileBytes(ChartDataPath()),
                 ReadFileBytes(FixturePath("golden_cost_chart_example_cumulative_no_december.Tmp")));
        // December is already off, so this loop switches it on again while it switches the other
        // two off. The extra toggle that follows leaves no active row.
        for (int r = 1; r <= 3; ++r) ToggleCostAnalysisRow(state, r);
        ToggleCostAnalysisRow(state, 2);
        QCOMPARE(CostAnalysisChartData(state, false).activeRows, 0);
    }

    // A multiple chart by month over two years of both sites: two series of 12, the second
    // filled with "*".
    void multipleChartSeries() {
        ScriptedDialogs dialogs;
        AnalysisSites sites;
        CostAnalysisState state =
            AnalysisOver({sites.ponte, sites.scuola}, "1/1/2024", "31/12/2025", GroupMonth, UseBalance);
        QVERIFY(RunCostAnalysis(state));
        const CostChartData data = CostAnalysisChartData(state, true);
        QCOMPARE(data.pointsPerSeries, 12);
        QVERIFY(WriteChartDataFile(data.title, data.pairs));
        // The chart goes through the file and back into a chart state, so the test also covers
        // whether the split into series survives the file, given the number of points in each.
        ChartFileData file;
        QVERIFY(ReadChartDataFile(ChartDataPath(), file));
        MultiChartState chart;
        ClearMultiChart(chart);
        LoadMultiChartData(chart, file, true, data.pointsPerSeries);
        QCOMPARE(chart.Series[0].Points.size(), 12);
        QCOMPARE(chart.Series[0].Title, QString("2024"));
        QCOMPARE(chart.Series[1].Points.size(), 12);
        QCOMPARE(chart.Series[1].Points[0].Label, QString("Gen"));
        // Of 2025 only January has data. The other 11 points are filled up, so that both series
        // have 12 points and equal months stand at equal places.
        QCOMPARE(chart.Series[1].Points[1].Label, QString("*"));
        QCOMPARE(chart.Series[1].Points[11].Label, QString("*"));
    }

    // "~03" byte for byte against golden_cost_config.py, and read back.
    void configuration() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        CostAnalysisSettings s;
        // The values are chosen to differ from one another where possible, so that two settings
        // written in each other's place would show up in the comparison.
        s.positions = {true, false, false, true, true};
        s.divide = true;
        s.ascending = false;
        s.sortNext = true;
        s.addToPrevious = false;
        s.difference = true;
        s.siteTicked = {true, true, false, false};
        s.useFilter = true;
        s.different = false;
        s.regroup = true;
        s.createTitle = false;
        s.from = AnDate("1/11/2024");
        s.to = AnDate("31/1/2025");
        s.filter = "U0***";
        // The accented letters here and in the second site path make the comparison cover how the
        // file encodes text.
        s.title = QString::fromUtf8("Uscite per città");
        // The divisor is stored as the text typed, dot included, not as a number.
        s.divisorText = "1.000";
        s.sites = {"C:\\Cantieri\\Ponte", QString::fromUtf8("/home/utente/Scuola è"), "", ""};
        s.use = UseExpense;
        s.grouping = GroupMonth;
        s.chartKind = ChartMovingMean;
        s.chartLabels = 2;
        s.order = OrderByValue;
        s.labelLength = 12;
        s.meanCount = 4;
        const QString path = folder.path("Analisi.~03");
        QVERIFY(SaveCostAnalysisConfig(path, s));
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath("golden_cost_config.~03")));
        QCOMPARE(CostAnalysisConfigLines(s).size(), 125);

        CostAnalysisSettings back;
        // The golden file is read, not the one just written, so an error made alike by writer and
        // reader would not go unnoticed. Comparing the written lines of both settings covers the
        // stored values at once.
        QVERIFY(LoadCostAnalysisConfig(FixturePath("golden_cost_config.~03"), back));
        QCOMPARE(CostAnalysisConfigLines(back), CostAnalysisConfigLines(s));
        QVERIFY(dialogs.messages().isEmpty());

        // A bad number is named with the file; the others are taken.
        QStringList lines = CostAnalysisConfigLines(s);
        lines[32] = "dodici";
        QVERIFY(WriteFileBytes(folder.path("Rotto.~03"), JoinLines(lines)));
        QVERIFY(LoadCostAnalysisConfig(folder.path("Rotto.~03"), back));
        QCOMPARE(back.labelLength, 0);
        QCOMPARE(back.meanCount, 4);
        QCOMPARE(dialogs.messages().last(), ErrorText("Dati numerici errati: Rotto.~03"));
        // A file that is not there, or cannot be written, is named.
        QVERIFY(!LoadCostAnalysisConfig(folder.path("Manca.~03"), back));
        QVERIFY(dialogs.messages().last().contains("Manca.~03"));
        // The folders in this path do not exist, so the file cannot be created.
        QVERIFY(!SaveCostAnalysisConfig(folder.path("nessuna/cartella/X.~03"), s));
        QVERIFY(dialogs.messages().last().contains("X.~03"));
    }

    // A box holding the closing line of a configuration is written so that it does not end
    // the file: the values after it read back, and the file written again keeps its bytes.
    void configBoxEqualToClosingLine_data() {
        QTest::addColumn<QString>("extension");
        QTest::newRow("search (~01)") << "~01";
        QTest::newRow("balance sheet (~02)") << "~02";
        QTest::newRow("analysis (~03)") << "~03";
    }
    void configBoxEqualToClosingLine() {
        QFETCH(QString, extension);
        // The reader takes this line as the end of the file. A box with the same text, written as
        // it is, would cut off the values that follow.
        const QString closing = QString::fromLatin1(ConfigClosingLine);
        QStringList first, second;
        if (extension == "~01") {
            CostSearchConfig c;
            c.from = c.to = DateParts{1, 1, 2026};
            c.codeBox = closing;
            c.annotationBox = "dopo";
            c.siteBox = "Ponte";
            first = CostSearchConfigLines(c);
            CostSearchConfig back;
            bool ok = true;
            ReadCostSearchConfigLines(first, back, ok);
            QCOMPARE(back.annotationBox, QString("dopo"));
            QCOMPARE(back.siteBox, QString("Ponte"));
            // Compared after trimming, because the box is written with white space around its text
            // so that it no longer equals the closing line.
            QCOMPARE(back.codeBox.trimmed(), closing);
            second = CostSearchConfigLines(back);
        } else if (extension == "~02") {
            CostBalanceConfig c;
            c.from = c.to = DateParts{1, 1, 2026};
            c.filterBox = closing;
            // The closing text goes into two boxes at once, the filter and the second extra site;
            // the main site, filled in normally, has to come through both.
            c.extraSites = {QString("Scuola"), closing};
            c.mainSite = "Ponte";
            first = CostBalanceConfigLines(c);
            CostBalanceConfig back;
            bool ok = true;
            ReadCostBalanceConfigLines(first, back, ok);
            QCOMPARE(back.extraSites[0], QString("Scuola"));
            QCOMPARE(back.mainSite, QString("Ponte"));
            second = CostBalanceConfigLines(back);
        } else {
            CostAnalysisSettings c;
            c.from = DateParts{1, 1, 2026};
            c.to = DateParts{31, 12, 2026};
            c.filter = closing;
            // The filter and a site box both hold the closing text. The third site, the mean count
            // and the grouping serve as markers that reading went on past them.
            c.sites[1] = closing;
            c.sites[2] = "Ponte";
            c.meanCount = 7;
            c.grouping = GroupQuarter;
            first = CostAnalysisConfigLines(c);
            CostAnalysisSettings back;
            QVERIFY(ReadCostAnalysisConfigLines(first, back));
            QCOMPARE(back.sites[2], QString("Ponte"));
            QCOMPARE(back.meanCount, 7);
            QCOMPARE(back.grouping, int(GroupQuarter));
            second = CostAnalysisConfigLines(back);
        }
        // Only the real closing line matches exactly, and it is the last. Writing what was read
        // must then give the same lines, so the protection does not grow with each save.
        QCOMPARE(first.count(closing), 1);
        QCOMPARE(first.last(), closing);
        QCOMPARE(second, first);
    }

    // The configuration found by fuzzing: a site box that, cleaned, is the closing line.
    void fuzzedAnalysisConfigReadsBackWhole() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path("Prova.~03");
        QVERIFY(WriteFileBytes(path, ReadFileBytes(FixturePath("fuzz_cost_analysis_config-crash-de5e4fe8.bin"))));
        CostAnalysisSettings settings;
        QVERIFY(LoadCostAnalysisConfig(path, settings));
        // The lines of the first read are the reference: what the damaged file held is not judged,
        // only that a save and a second read give the same settings.
        const QStringList lines = CostAnalysisConfigLines(settings);
        QVERIFY(SaveCostAnalysisConfig(path, settings));
        CostAnalysisSettings again;
        QVERIFY(LoadCostAnalysisConfig(path, again));
        QCOMPARE(CostAnalysisConfigLines(again), lines);
        QCOMPARE(lines.count(QString::fromLatin1(ConfigClosingLine)), 1);
    }

    // "Stampa dati analisi": the text report with one header line per ticked site.
    void print() {
        ScriptedDialogs dialogs;
        AnalysisSites sites;
        // Installs itself as the report view and must live until printing is done; it keeps the
        // report's lines where a window would show them.
        KeptTextReports view;
        // Fifteen characters, the last one different. The setting is a global read by the printing
        // code, so it has to be in place before PrintCostAnalysis.
        ReportRendererChoices = QString(14, QLatin1Char('S')) + QLatin1Char('N');
        CostAnalysisState state =
            AnalysisOver({sites.ponte, sites.scuola}, "1/11/2024", "31/1/2025", GroupMonth, UseExpense);
        state.settings.title = "Uscite";
        QVERIFY(RunCostAnalysis(state));
        PrintCostAnalysis(state);
        QCOMPARE(view.shown.size(), 1);
        const QString text = view.shown.first().join('\n');
        QVERIFY2(text.contains("Analisi Uscite"), qPrintable(text));
        // Both sites are ticked, so there are two header lines, even where a site has no amounts
        // in the range.
        QCOMPARE(text.count(" - Cantiere: "), 2);
        QVERIFY(text.contains(" - Cantiere: \"" + DisplayFileName(sites.ponte) + "\""));
        QVERIFY(text.contains(" - Cantiere: \"" + DisplayFileName(sites.scuola) + "\""));
        for (const char* t : {"Nov.2024", "Dic.2024", "Totale"}) QVERIFY2(text.contains(t), t);
    }
};

QUIB_TEST_MAIN(TestCostAnalysis)
#include "tst_cost_analysis.moc"
