// The balance sheet by code: the sums by code over up to three sites, groups, filter, the
// missing codes, the worked example's two sites against their CSVs and yearly balances, the
// print and the "~02" configuration.
#include "core/dates.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "costbook/cost_balance_sheet.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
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

// Cents of a CSV registration: quantity x price rounded half up to the cent, in integers.
qint64 BalanceCsvCents(const QString& quantity, const QString& price) {
    // Turns a dot-decimal text into whole ten-thousandths, so that "1.789" gives 17890 and "27.15"
    // gives 271500. Padding on the right makes "5" count as 5000. The text must be unsigned with
    // at most four decimals, since longer fractions are not cut.
    const auto tenThousandths = [](const QString& text) {
        const QStringList parts = text.split('.');
        qint64 v = parts.at(0).toLongLong() * 10000;
        if (parts.size() > 1) v += parts.at(1).leftJustified(4, '0').toLongLong();
        return v;
    };
    // Two factors in 1e-4 give a product in 1e-8, and a cent is 1e6 of those, so adding half of
    // that before dividing rounds half up. 310.5 x 1.789 is 3105000 x 17890 = 55548450000, which
    // gives 55548 cents.
    const qint64 product = tenThousandths(quantity) * tenThousandths(price);  // 1e-8
    return (product + 500000) / 1000000;
}

// The CSV's 2024 amounts by code (comments left out).
void AddCsvByCode(const QString& csv, std::map<QString, qint64>& byCode) {
    QFile f(FixturePath(csv));
    // QVERIFY here leaves only this helper, not the test that called it, so callers have to check
    // currentTestFailed() before they use the map.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList v = lines.at(i).trimmed().split(';');
        if (v.at(1) != "2024" || v.at(3).startsWith('X')) continue;
        const qint64 cents = BalanceCsvCents(v.at(6), v.at(7));
        // A code enters the map only with an amount other than zero, because the sheet gives no
        // row to zero amounts and the map's keys serve as the expected rows.
        if (cents != 0) byCode[v.at(3)] += cents;
    }
}

// Goes through the program's own formatter with the bill rounding setting, so expected texts
// follow the same settings as the cells they are compared with.
QString BalanceCentsText(qint64 cents) {
    return FormatNumber(Settings.RoundBillAmounts, true, double(cents) / 100);
}

// A site of its own codes ("code:description" list) and January 2024 registrations
// ("code:quantity:price" list).
QString MakeBalanceSite(const TempProgramFolder& folder, const QString& name, const QString& codes,
                        const QString& registrations) {
    // The returned path has no extension; the file name functions add one for the header, the code
    // list and the month sheet.
    const QString site = folder.path(name);
    WriteLineFile(GetSiteHeaderFileName(site), SiteHeaderFileLines(false));
    std::vector<RecCODM> list;
    for (const QString& c : codes.split(';', Qt::SkipEmptyParts)) {
        RecCODM r;
        r.COD = c.section(':', 0, 0);
        // Takes everything after the first colon, so a description may itself contain colons.
        r.DESCR = c.section(':', 1);
        list.push_back(r);
    }
    // Empty codes still write a list file, one without entries. The second sites are built that
    // way, so their codes can only be described by the main site's list.
    WriteLineFile(GetCostCodesFileName(site, false), CostCodeFileLines(list));
    std::vector<RecPNCO> sheet;
    for (const QString& text : registrations.split(';', Qt::SkipEmptyParts)) {
        const QStringList p = text.split(':');
        RecPNCO r;
        r.gg00 = 10;
        r.CMOV = p.at(0);
        r.DESCR = QStringLiteral("prova");
        r.Qta = p.at(1).toDouble();
        r.Prz = p.at(2).toDouble();
        sheet.push_back(r);
    }
    WriteMonthSheet(GetMonthSheetFileName(site, 1, 2024), sheet);
    return site;
}

// The sheet's rows as "code|description|income|expense|sum" up to "Totali".
QStringList BalanceRows(const CostBalanceSheet& s) {
    // Row 0 is skipped as the heading and the totals row is included. The percent column is left
    // out here and has tests of its own.
    QStringList rows;
    for (int r = 1; r <= s.totalsRow; ++r)
        rows << QStringList{s.grid.cell(r, BalanceCode), s.grid.cell(r, BalanceDescription),
                            s.grid.cell(r, BalanceIncome), s.grid.cell(r, BalanceExpense),
                            s.grid.cell(r, BalanceSum)}
                    .join('|');
    return rows;
}

// Stands in for the report view and keeps the printed lines for the test. It registers itself on
// construction and clears the registration on destruction, so it must be alive for the whole print
// and only one should exist at a time.
class BalanceKeptReport : public TextReportView {
public:
    BalanceKeptReport() { InstallTextReportView(this); }
    ~BalanceKeptReport() override { InstallTextReportView(nullptr); }
    QStringList lines;
    bool showGridReport(const TextGrid&, int, int, QString&, bool) override {
        // TextReportLines is shared by the program, so the lines are copied here and stay readable
        // after the print has returned.
        lines = TextReportLines;
        return false;
    }
    void showFinishedReport() override {}
};

// These values must stay equal to those behind golden_cost_config.~02, because configurationFile
// compares the written bytes with that fixture.
CostBalanceConfig GoldenBalanceConfig() {
    // The values of golden_cost_config.py's BALANCE.
    CostBalanceConfig c;
    c.sumRow = false;
    c.positions = {true, false, false, true, false};
    // The first box is unticked although extraSites names a site for it, so the file has to keep a
    // box's text independently of its tick.
    c.extraTicked = {false, true};
    c.different = true;
    c.filterOn = true;
    c.grouping = true;
    c.from = {1, 1, 2024};
    c.to = {31, 12, 2024};
    c.sumBox = QStringLiteral("12,50");
    c.filterBox = QStringLiteral("U0*");
    // The accented letter makes the byte comparison cover the text encoding too.
    c.extraSites = {QStringLiteral("Scuola"), QStringLiteral("Magazzino città")};
    c.mainSite = QStringLiteral("Ponte");
    return c;
}

}  // namespace

class TestCostBalanceSheet : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each data row as well as before each plain test, so shared state
    // changed by one case does not reach the next.
    void init() { ResetProgramState(); }

    void cases_data() {
        QTest::addColumn<QString>("codes");   // the main site's list
        QTest::addColumn<QString>("first");   // the main site's January
        QTest::addColumn<QString>("second");  // a second site's January ("" none)
        QTest::addColumn<QString>(
            "options");  // g: grouping, f<pattern>, d: "diverso", s: the main site twice
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("missing");
        // The bracketed part of "Nolo [ditta]" is there to be dropped: the expected rows show just
        // "Nolo".
        const QString codes =
            "E0011:Acconto A;E0012:Acconto B;E0021:Saldo;U0001:Manodopera;U0002:Nolo [ditta]";
        // A ticked position is one in which codes of the same group may differ. With only the
        // fifth ticked, E0011 and E0012 share a group (10 + 20 = 30), while E0021 differs in the
        // fourth and starts another. Each group closes with its own "Sommano" row.
        QTest::newRow("fifth position only: two groups")
            << codes << "E0011:1:10;E0012:1:20;E0021:1:40"
            << ""
            << "g"
            << QStringList{"E0011|Acconto A|10,00||", "E0012|Acconto B|20,00||", "|Sommano|30,00||30,00",
                           "E0021|Saldo|40,00||",     "|Sommano|40,00||40,00",   "|Totali|70,00||70,00"}
            << QStringList{};
        // "Diverso" inverts the filter: codes matching U are dropped, and their 13,00 is missing
        // from "Totali" as well as from the rows.
        QTest::newRow("filter U with diverso: no U code")
            << codes << "E0011:1:10;U0001:2:5;U0002:1:3"
            << ""
            << "fU,d" << QStringList{"E0011|Acconto A|10,00||", "|Totali|10,00||10,00"} << QStringList{};
        // The pattern "U" matches by the start of the code. With expenses only, the income cell
        // stays empty rather than showing zero, and the balance is 0 - 13 = -13,00.
        QTest::newRow("filter U: only U codes")
            << codes << "E0011:1:10;U0001:2:5;U0002:1:3"
            << ""
            << "fU" << QStringList{"U0001|Manodopera||10,00|", "U0002|Nolo||3,00|", "|Totali||13,00|-13,00"}
            << QStringList{};
        // 2 x 5 from the first site and 1 x 7 from the second meet in one row of 17,00. The second
        // site's own list is empty, yet nothing is missing because the main list knows the code.
        QTest::newRow("two sites, one code: one row")
            << codes << "U0001:2:5"
            << "U0001:1:7"
            << "" << QStringList{"U0001|Manodopera||17,00|", "|Totali||17,00|-17,00"} << QStringList{};
        // Counted twice, the amount would be 20,00 instead of 10,00.
        QTest::newRow("one site in two boxes counts once")
            << codes << "U0001:2:5"
            << ""
            << "s" << QStringList{"U0001|Manodopera||10,00|", "|Totali||10,00|-10,00"} << QStringList{};
        // 2 x 5 and -1 x 10 sum to zero, so U0001 loses its row although it has registrations.
        QTest::newRow("amounts cancelling out: no row")
            << codes << "U0001:2:5;U0001:-1:10;U0002:1:1"
            << ""
            << "" << QStringList{"U0002|Nolo||1,00|", "|Totali||1,00|-1,00"} << QStringList{};
        // U0009 is not in the list, but 3 x 0 is ignored before the code is looked up as missing,
        // so it is neither shown nor reported.
        QTest::newRow("zero quantity or price ignored, even for a missing code")
            << codes << "U0001:0:5;U0009:3:0;U0002:1:1"
            << ""
            << "" << QStringList{"U0002|Nolo||1,00|", "|Totali||1,00|-1,00"} << QStringList{};
        // Listed codes come first, then the missing ones sorted by code whichever site they come
        // from. The first letter still picks the column: E0099 is income, the others expense, and
        // 4 - (5 + 1 + 2) = -4,00.
        QTest::newRow("missing codes: rows of their own, counted")
            << codes << "U0001:1:5;U0009:1:2"
            << "U0008:1:1;E0099:1:4"
            << ""
            << QStringList{"U0001|Manodopera||5,00|", "E0099||4,00||", "U0008|||1,00|", "U0009|||2,00|",
                           "|Totali|4,00|8,00|-4,00"}
            << QStringList{"E0099", "U0008", "U0009"};
        // X0001 is absent from the list too, so this also shows that a comment code is never
        // reported as missing.
        QTest::newRow("comments add to nothing")
            << codes << "U0001:1:5;X0001:1:9"
            << ""
            << "" << QStringList{"U0001|Manodopera||5,00|", "|Totali||5,00|-5,00"} << QStringList{};
    }
    void cases() {
        QFETCH(QString, codes);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, options);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, missing);
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        CostBalanceParams p;
        p.mainSite = MakeBalanceSite(folder, "Primo", codes, first);
        if (!second.isEmpty()) {
            // The second site goes in the second box with the first left unticked, so a gap
            // between the boxes must not stop the sum. The first box is used by option "s".
            p.extraTicked[1] = true;
            p.extraSites[1] = MakeBalanceSite(folder, "Secondo", "", second);
        }
        for (const QString& o : options.split(',', Qt::SkipEmptyParts)) {
            if (o == "g") p.grouping = true;
            if (o == "d") p.different = true;
            if (o.startsWith('f')) {
                p.filterOn = true;
                p.filterBox = o.mid(1);
            }
            if (o == "s") {
                p.extraTicked[0] = true;
                // The same site is given with its extension while mainSite has none, so
                // recognising the duplicate cannot rest on comparing the raw texts.
                p.extraSites[0] = p.mainSite + ".csc";
            }
        }
        p.from = {1, 1, 2024};
        p.to = {31, 12, 2024};
        CostBalanceSheet s;
        ComputeCostBalanceSheet(s, p);
        QCOMPARE(BalanceRows(s), rows);
        QCOMPARE(s.missingCodes, missing);
        // CostCodes is a list shared by the program; computing the sheet must not leave the site's
        // codes in it.
        QVERIFY(CostCodes.empty());
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // The "%" column shows its decimals as the amounts beside it do, a whole share too.
    void sharesWithTheAmountsDecimals_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("shares");  // by row
        QTest::newRow("quarters") << "U0001:1:1;U0002:1:3" << QStringList{"25,00", "75,00"};
        QTest::newRow("thirds") << "U0001:1:1;U0002:1:2" << QStringList{"33,33", "66,67"};
        // Each side is its own whole: the single income is 100% of the incomes and the single
        // expense 100% of the expenses. 2.95 has no exact binary form, yet its share must still
        // print as 100,00.
        QTest::newRow("one income, one expense") << "E0011:1:2.95;U0001:1:4" << QStringList{"100,00", "100,00"};
    }
    void sharesWithTheAmountsDecimals() {
        QFETCH(QString, first);
        QFETCH(QStringList, shares);
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        CostBalanceParams p;
        p.mainSite = MakeBalanceSite(folder, "Primo", "E0011:Acconto;U0001:Manodopera;U0002:Nolo", first);
        p.from = {1, 1, 2024};
        p.to = {31, 12, 2024};
        CostBalanceSheet s;
        ComputeCostBalanceSheet(s, p);
        QStringList got;
        // Stops before "Totali", whose percent cell is not part of the expected shares.
        for (int r = 1; r < s.totalsRow; ++r) got << s.grid.cell(r, BalancePercent);
        QCOMPARE(got, shares);
    }

    void missingMessage_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("message");
        // One code takes the singular wording; several take the plural with a quoted,
        // comma-separated list.
        QTest::newRow("one") << QStringList{"U0004"} << "Codice \"U0004\" non trovato";
        QTest::newRow("more") << QStringList{"U0004", "U0005"} << "Codici non trovati: \"U0004\", \"U0005\"";
    }
    void missingMessage() {
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        QCOMPARE(MissingCodesMessage(codes), message);
    }

    // A month of the extra site cut short: nothing is totalled, not even the whole months of
    // either site, and the sheet is named; mended, the same run totals every month.
    void damagedMonthComputesNothing() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString ponte = folder.path("Ponte");
        const QString scuola = folder.path("Scuola");
        // In the extension the first character is the month, 1 to 9 and then A, B, C for October
        // to December, followed by the year. So .B24 is November 2024, and .125 is January 2025,
        // which lies outside the range asked for below.
        for (const char* ext : {".csc", ".cdc", ".B24", ".C24", ".125"})
            QVERIFY(WriteFileBytes(ponte + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext))));
        for (const char* ext : {".csc", ".124", ".624", ".C24"})
            QVERIFY(WriteFileBytes(scuola + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Scuola") + ext))));
        // The whole file is kept in bytes so that it can be put back exactly for the second run.
        const QByteArray june = ReadFileBytes(scuola + ".624");
        QStringList lines;
        QVERIFY(ReadLineFile(scuola + ".624", lines));
        lines.removeLast();  // the last registration cut short: its price is gone
        QVERIFY(WriteFileBytes(scuola + ".624", JoinLines(lines)));
        CostBalanceParams p;
        p.mainSite = ponte;
        p.extraTicked[0] = true;
        p.extraSites[0] = scuola;
        p.from = {1, 1, 2024};
        p.to = {31, 12, 2024};
        CostBalanceSheet s;
        ComputeCostBalanceSheet(s, p);
        QCOMPARE(s.damaged.size(), 1);
        QVERIFY2(s.damaged.first().endsWith("Scuola.624"), qPrintable(s.damaged.first()));
        // A totals row of 0 marks a sheet without results, and LastCostBalanceRow agrees, so
        // neither points at a row with data.
        QCOMPARE(s.totalsRow, 0);
        QCOMPARE(LastCostBalanceRow(s.grid), 0);
        for (int r = 1; r < s.grid.rowCount(); ++r)
            for (int c = 0; c < BalanceColumnCount; ++c) QVERIFY(s.grid.cell(r, c).isEmpty());
        QCOMPARE(CostBalanceRefusal(s), "File danneggiato " + s.damaged.first() +
                                            "\nIl bilancio non è stato calcolato: correggere le schede danneggiate");
        QVERIFY(WriteFileBytes(scuola + ".624", june));
        // The same sheet object is used again, so the computation has to clear the damage list of
        // the earlier run before filling the rows.
        ComputeCostBalanceSheet(s, p);
        QVERIFY(s.damaged.isEmpty());
        // Ponte 15 000,00 in; Scuola's January 8 000,00 and June 12 500,00. Out: Ponte
        // 3 576,47, Scuola's June 310,5 x 1,789 = 555,48 and December 40 x 27,15 = 1 086,00.
        QCOMPARE(s.grid.cell(s.totalsRow, BalanceIncome), QStringLiteral("35 500,00"));
        QCOMPARE(s.grid.cell(s.totalsRow, BalanceExpense), QStringLiteral("5 217,95"));
    }

    // "Ponte" and "Scuola" over 2024: each row against the two CSVs, "Totali" against the
    // two yearly balances files.
    void twoSitesOverTheYear() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString ponte = folder.path("Ponte");
        const QString scuola = folder.path("Scuola");
        for (const char* ext : {".csc", ".cdc", ".B24", ".C24", ".125", ".S24"})
            QVERIFY(WriteFileBytes(ponte + ext,
                                   ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext))));
        for (const char* ext :
             {".csc", ".124", ".224", ".324", ".424", ".624", ".924", ".A24", ".B24", ".C24", ".S24"})
            QVERIFY(WriteFileBytes(scuola + ext,
                                   ReadFileBytes(FixturePath(QString("golden_costbook_Scuola") + ext))));
        std::map<QString, qint64> byCode;
        AddCsvByCode("costbook_movements.csv", byCode);
        AddCsvByCode("costbook_movements_scuola.csv", byCode);
        // A failed check inside AddCsvByCode returns only from that helper; without this the test
        // would go on with an incomplete map.
        if (QTest::currentTestFailed()) return;
        qint64 income = 0, expense = 0;
        // Comment codes were already left out while reading the CSVs, so every code not starting
        // with E is an expense.
        for (const auto& [code, cents] : byCode) (code.startsWith('E') ? income : expense) += cents;

        CostBalanceParams p;
        p.mainSite = ponte;
        p.extraTicked[0] = true;
        p.extraSites[0] = scuola;
        p.from = {1, 1, 2024};
        p.to = {31, 12, 2024};
        CostBalanceSheet s;
        ComputeCostBalanceSheet(s, p);
        // Ponte's list holds U0001 and U0003; every other code has a row of its own after them.
        QStringList expectedCodes{"U0001", "U0003"};
        // The map runs in code order, which is the order the sheet uses for missing codes: E0001
        // and E0002 come right after the two listed codes, before U0002.
        for (const auto& [code, cents] : byCode)
            if (code != "U0001" && code != "U0003") expectedCodes << code;
        QCOMPARE(s.totalsRow, int(expectedCodes.size()) + 1);
        for (int r = 1; r <= expectedCodes.size(); ++r) {
            const QString code = expectedCodes.at(r - 1);
            QCOMPARE(s.grid.cell(r, BalanceCode), code);
            // at() throws for an absent key, so U0001 and U0003 must both have amounts in the
            // CSVs.
            const qint64 cents = byCode.at(code);
            const bool isIncome = code.startsWith('E');
            QCOMPARE(s.grid.cell(r, isIncome ? BalanceIncome : BalanceExpense), BalanceCentsText(cents));
            QCOMPARE(s.grid.cell(r, isIncome ? BalanceExpense : BalanceIncome), QString());
            const qint64 total = isIncome ? income : expense;
            // Computes twice the hundredths of a percent, adds one and halves, which rounds half
            // up in integers. One third gives 20000 / 3 = 6666, then 6667 / 2 = 3333, shown as
            // 33,33; two thirds give 13333, then 13334 / 2 = 6667, shown as 66,67.
            const qint64 hundredths = (cents * 20000 / total + 1) / 2;  // the share, half up
            // With the amounts' two decimals, also when whole.
            QCOMPARE(s.grid.cell(r, BalancePercent), QString::number(hundredths / 100) + QLatin1Char(',') +
                                                         QString::number(hundredths % 100).rightJustified(2, '0'));
        }
        QCOMPARE(s.grid.cell(1, BalanceDescription), QStringLiteral("Manodopera"));
        QCOMPARE(s.grid.cell(2, BalanceDescription), QStringLiteral("Nolo gru"));  // without its bracket
        QCOMPARE(s.grid.cell(3, BalanceDescription), QString());  // a code missing from the list
        QCOMPARE(s.missingCodes, expectedCodes.mid(2));
        QVERIFY(s.missingCodes.contains("U0004"));
        const int t = s.totalsRow;
        QCOMPARE(s.grid.cell(t, BalanceDescription), QStringLiteral("Totali"));
        QCOMPARE(s.grid.cell(t, BalanceIncome), BalanceCentsText(income));
        QCOMPARE(s.grid.cell(t, BalanceExpense), BalanceCentsText(expense));
        QCOMPARE(s.grid.cell(t, BalanceSum), BalanceCentsText(income - expense));
        // The yearly balances of both sites, summed.
        qint64 filesIncome = 0, filesExpense = 0;
        for (const QString& site : {ponte, scuola}) {
            QStringList lines;
            QVERIFY(ReadLineFile(site + ".S24", lines));
            std::array<double, 12> in{}, out{};
            FileFault fault;
            QVERIFY(ReadBalancesLines(lines, in, out, fault));
            for (int m = 0; m < 12; ++m) {
                // Each month is rounded to whole cents before it is added, so binary fractions
                // cannot build up over the 24 values.
                filesIncome += qRound64(in[std::size_t(m)] * 100);
                filesExpense += qRound64(out[std::size_t(m)] * 100);
            }
        }
        QCOMPARE(s.grid.cell(t, BalanceIncome), BalanceCentsText(filesIncome));
        QCOMPARE(s.grid.cell(t, BalanceExpense), BalanceCentsText(filesExpense));

        // Only the fifth position ticked: the U000 codes form one group, the E000 codes another.
        p.grouping = true;
        // Grouping changes the order of the rows: U0001 comes first and draws in the other U
        // codes, missing ones included, so the E codes that stood third and fourth now follow as
        // the second group.
        ComputeCostBalanceSheet(s, p);
        // Rows with a code are recorded by code; "Sommano" and "Totali" have none and are recorded
        // by description.
        QStringList descriptions;
        for (int r = 1; r <= s.totalsRow; ++r)
            descriptions << (s.grid.cell(r, BalanceCode).isEmpty() ? s.grid.cell(r, BalanceDescription)
                                                                   : s.grid.cell(r, BalanceCode));
        QCOMPARE(descriptions, (QStringList{"U0001", "U0003", "U0002", "U0004", "U0005", "U0006", "U0007",
                                            "Sommano", "E0001", "E0002", "Sommano", "Totali"}));
        // Seven U rows put their subtotal in row 8, and two E rows put theirs in row 11. With one
        // group per side, each subtotal equals that side's whole total.
        QCOMPARE(s.grid.cell(8, BalanceExpense), BalanceCentsText(expense));
        QCOMPARE(s.grid.cell(11, BalanceIncome), BalanceCentsText(income));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // With every code in a group of its own and more codes than rows, the grid grows to every
    // row and keeps "Totali".
    void gridGrowsToEveryRow() {
        TempProgramFolder folder;
        QStringList codes, regs;
        for (int i = 1; i <= 30; ++i) {
            // Pads the number to four digits, giving U0001 to U0030, so that the codes have five
            // positions.
            const QString code = QStringLiteral("U%1").arg(i, 4, 10, QLatin1Char('0'));
            codes << code + ":Voce";
            regs << code + ":1:1";
        }
        CostBalanceParams p;
        p.mainSite = MakeBalanceSite(folder, "Grande", codes.join(';'), regs.join(';'));
        p.grouping = true;
        // With no position ticked, codes may differ nowhere within a group, so each stands alone:
        // 30 code rows, 30 "Sommano" rows and "Totali" make row 61.
        p.positions = {false, false, false, false, false};
        p.from = {1, 1, 2024};
        p.to = {31, 1, 2024};
        CostBalanceSheet s;
        ComputeCostBalanceSheet(s, p);
        QCOMPARE(s.totalsRow, 61);
        // Rows count from 0 with the heading included, so a last row of 61 needs at least 62 rows.
        QVERIFY(s.grid.rowCount() > 61);
        QCOMPARE(s.grid.cell(61, BalanceDescription), QStringLiteral("Totali"));
        QCOMPARE(s.grid.cell(61, BalanceExpense), QStringLiteral("30,00"));
    }

    // Report 14 in the text report: one header line per site, "Totali" last.
    void printedReport() {
        ScriptedDialogs dialogs;
        // Created before the print so that the view is already registered when the report is
        // produced.
        BalanceKeptReport view;
        TempProgramFolder folder;
        ReportRendererChoices = QStringLiteral("SSSSSSSSSSSSNN");
        CostBalanceParams p;
        p.mainSite = MakeBalanceSite(folder, "Primo", "U0001:Manodopera", "U0001:2:5");
        p.extraTicked[1] = true;
        p.extraSites[1] = MakeBalanceSite(folder, "Secondo", "", "U0001:1:7");
        p.from = {1, 1, 2024};
        p.to = {31, 12, 2024};
        // Each site's part starts with a bar, the main site's too, and the unticked first box
        // leaves no empty part between the two.
        QCOMPARE(CostBalanceHeader(p), "| - Cantiere: \"" + DisplayFileName(p.mainSite) +
                                           "\"| - Cantiere: \"" + DisplayFileName(p.extraSites[1]) + "\"");
        CostBalanceSheet s;
        ComputeCostBalanceSheet(s, p);
        PrintCostBalanceSheet(s, p, QStringLiteral("Bilancio di prova"));
        const QString text = view.lines.join('\n');
        QVERIFY2(text.contains(" - Cantiere: \"" + DisplayFileName(p.mainSite) + "\""), qPrintable(text));
        QVERIFY2(text.contains(" - Cantiere: \"" + DisplayFileName(p.extraSites[1]) + "\""),
                 qPrintable(text));
        QVERIFY2(text.contains("Totali"), qPrintable(text));
        // 2 x 5 + 1 x 7: the printed amount covers both sites named in the header.
        QVERIFY2(text.contains("17,00"), qPrintable(text));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // "~02": byte for byte as the script writes it, read back whole.
    void configurationFile() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString path = folder.path(QStringLiteral("Prova.~02"));
        QVERIFY(WriteCostBalanceConfig(path, GoldenBalanceConfig()));
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath("golden_cost_config.~02")));
        CostBalanceConfig read;
        QVERIFY(ReadCostBalanceConfig(FixturePath("golden_cost_config.~02"), read));
        // Compares the two configurations in their written form, which covers every value the file
        // stores without listing the fields one by one.
        QCOMPARE(CostBalanceConfigLines(read), CostBalanceConfigLines(GoldenBalanceConfig()));
        QCOMPARE(read.extraSites[0], QStringLiteral("Scuola"));
        QCOMPARE(read.extraSites[1], QStringLiteral("Magazzino città"));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    void configurationBadDate() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString path = folder.path(QStringLiteral("Rotta.~02"));
        QStringList lines = CostBalanceConfigLines(GoldenBalanceConfig());
        lines[12] = QStringLiteral("31/12/2024");
        QVERIFY(WriteLineFile(path, lines));
        CostBalanceConfig read;
        // A date found nowhere in the file, so the check below can tell a value left untouched
        // from one that was read or reset.
        read.to = {1, 2, 2003};
        // A bad date does not fail the read: the result is still true, the start date and main
        // site are taken from the file, and the end date keeps what the caller had put there.
        QVERIFY(ReadCostBalanceConfig(path, read));
        QCOMPARE(read.from, (DateParts{1, 1, 2024}));
        QCOMPARE(read.to, (DateParts{1, 2, 2003}));
        QCOMPARE(read.mainSite, QStringLiteral("Ponte"));
        // Exactly one message is expected, naming the file, so the bad value is reported once and
        // the other lines raise no complaint.
        QCOMPARE(dialogs.messages(), QStringList{ErrorText("Dati numerici errati: " + path)});
    }
};

QUIB_TEST_GUILESS_MAIN(TestCostBalanceSheet)
#include "tst_cost_balance_sheet.moc"
