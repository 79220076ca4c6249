// The search of registrations: matching, the worked example's rows and running balance,
// grouping, sorting, removing rows and codes, the print and the "~01" configuration.
#include "core/config_sets.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/settings.h"
#include "costbook/cost_files.h"
#include "costbook/cost_search.h"
#include "costbook/cost_state.h"
#include "printing/grid_print_service.h"
#include "printing/text_report.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// The worked example's site "Ponte" (November 2024 to January 2025) in the folder.
QString InstallSearchPonte(const TempProgramFolder& folder) {
    const QString site = folder.path(QStringLiteral("Ponte"));
    for (const char* ext : {".csc", ".cdc", ".B24", ".C24", ".125"})
        WriteFileBytes(site + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext)));
    return site;
}

QString InstallSearchScuola(const TempProgramFolder& folder) {
    const QString site = folder.path(QStringLiteral("Scuola"));
    for (const char* ext : {".csc", ".124", ".224", ".324", ".424", ".624", ".924", ".A24", ".B24", ".C24"})
        WriteFileBytes(site + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Scuola") + ext)));
    return site;
}

// The rows of the result grid as "date|code|expense|income|balance", results only.
QStringList SearchRows(const CostSearch& s) {
    QStringList rows;
    for (int r = 1; r <= s.results; ++r)
        rows << QStringList{s.grid.cell(r, SearchDate), s.grid.cell(r, SearchCode),
                            s.grid.cell(r, SearchExpense), s.grid.cell(r, SearchIncome),
                            s.grid.cell(r, SearchBalance)}
                    .join('|');
    return rows;
}

// The two totals rows as "annotation|expense|income".
QStringList SearchTotals(const CostSearch& s) {
    QStringList rows;
    for (int r = s.results + 1; r <= s.results + 2; ++r)
        rows << QStringList{s.grid.cell(r, SearchAnnotation), s.grid.cell(r, SearchExpense),
                            s.grid.cell(r, SearchIncome)}
                    .join('|');
    return rows;
}

RecPNCO SearchRegistration(const QString& code, const QString& annotation, double qta = 1, double prz = 10) {
    RecPNCO r;
    r.gg00 = 1;
    r.CMOV = code;
    r.DESCR = annotation;
    r.Qta = qta;
    r.Prz = prz;
    return r;
}

// The text report's window played by the test: it keeps the lines shown.
class SearchKeptReport : public TextReportView {
public:
    SearchKeptReport() { InstallTextReportView(this); }
    ~SearchKeptReport() override { InstallTextReportView(nullptr); }
    QStringList lines;
    bool showGridReport(const TextGrid&, int, int, QString&, bool) override {
        lines = TextReportLines;
        return false;
    }
    void showFinishedReport() override {}
};

CostSearchConfig GoldenSearchConfig() {
    // The values of golden_cost_config.py's SEARCH.
    CostSearchConfig c;
    c.sumRow = true;
    c.byCode = true;
    c.byDescription = false;
    c.byAnnotation = true;
    c.printTotals = true;
    c.different = false;
    c.from = {1, 11, 2024};
    c.to = {31, 1, 2025};
    c.deleteCodeBox = QStringLiteral("U0002");
    c.sumBox = QStringLiteral("-1.020,00");
    c.codeBox = QStringLiteral("U0*");
    c.descriptionBox = QStringLiteral("MANODOPERA");
    c.annotationBox = QStringLiteral("acconto è");
    c.siteBox = QStringLiteral("Ponte");
    return c;
}

}  // namespace

class TestCostSearch : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }

    // Only ticked boxes with a text take part; "Diversi" rejects a registration that meets
    // any of them.
    void matching_data() {
        QTest::addColumn<QString>("code");        // the code box, "Codice" ticked when not empty
        QTest::addColumn<QString>("annotation");  // the annotation box, "Annotazione" ticked when not empty
        QTest::addColumn<bool>("different");
        QTest::addColumn<QString>("registration");  // code:annotation
        QTest::addColumn<bool>("matches");
        QTest::newRow("U*1 matches U0100") << "U*1"
                                           << "" << false << "U0100:" << true;
        QTest::newRow("U*1 matches U3199") << "U*1"
                                           << "" << false << "U3199:" << true;
        QTest::newRow("U*1 not U0010") << "U*1"
                                       << "" << false << "U0010:" << false;
        QTest::newRow("E0 prefix") << "e0"
                                   << "" << false << "E0001:" << true;
        QTest::newRow("annotation any case") << ""
                                             << "nolo" << false << "U0003:Nolo gru" << true;
        QTest::newRow("annotation missing") << ""
                                            << "nolo" << false << "U0001:Manodopera" << false;
        QTest::newRow("Diversi: without NOLO listed") << ""
                                                      << "nolo" << true << "U0001:Manodopera" << true;
        QTest::newRow("Diversi: with NOLO left out") << ""
                                                     << "nolo" << true << "U0003:NOLO autogru" << false;
        QTest::newRow("Diversi: one condition met is enough to reject")
            << "U*"
            << "nolo" << true << "U0001:x" << false;
        QTest::newRow("both must hold") << "U*"
                                        << "nolo" << false << "U0001:x" << false;
        QTest::newRow("nothing ticked: all") << ""
                                             << "" << false << "X0001:" << true;
        QTest::newRow("Diversi, nothing ticked: all") << ""
                                                      << "" << true << "X0001:" << true;
    }
    void matching() {
        QFETCH(QString, code);
        QFETCH(QString, annotation);
        QFETCH(bool, different);
        QFETCH(QString, registration);
        QFETCH(bool, matches);
        CostSearchFilter f;
        f.byCode = !code.isEmpty();
        f.codeBox = code;
        f.byAnnotation = !annotation.isEmpty();
        f.annotationBox = annotation;
        f.different = different;
        const QStringList parts = registration.split(':');
        QCOMPARE(CostSearchMatches(SearchRegistration(parts[0], parts[1]), PrepareCostFilter(f)), matches);
    }

    // The description box looks into the code's description in the site's list.
    void matchingByDescription() {
        TempProgramFolder folder;
        const QString site = InstallSearchPonte(folder);
        CostSearchFilter f;
        f.byDescription = true;
        f.descriptionBox = QStringLiteral(" gru ");
        CostSearch s;
        RunCostSearch(s, site, {1, 11, 2024}, {31, 1, 2025}, f);
        QCOMPARE(SearchRows(s), QStringList{"03/12/2024|U0003|510,00||-510,00"});
        QVERIFY(CostCodes.empty());  // freed after the run
    }

    // The worked example as typed, code "U0001" from 1/11/2024 to 31/1/2025.
    void workedExampleByCode() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString site = InstallSearchPonte(folder);
        CostSearchFilter f;
        f.byCode = true;
        f.codeBox = QStringLiteral("U0001");
        CostSearch s;
        RunCostSearch(s, site, {1, 11, 2024}, {31, 1, 2025}, f);
        QCOMPARE(SearchRows(s),
                 (QStringList{"12/11/2024|U0001|1 020,00||-1 020,00", "15/12/2024|U0001|816,00||-1 836,00",
                              "10/01/2025|U0001|416,00||-2 252,00"}));
        QCOMPARE(SearchTotals(s), (QStringList{"Totale|2 252,00|", "Saldo|2 252,00|"}));
        QCOMPARE(CostSearchResultLine(s), QStringLiteral("Trovate 3 reg."));
        QCOMPARE(s.grid.cell(3, SearchNumber), QStringLiteral("3"));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // No box ticked, grouped by month: the months' sums and the balance running over them,
    // the same whatever the order the locale writes dates in.
    void workedExampleByMonth_data() {
        QTest::addColumn<bool>("dayFirst");
        QTest::newRow("day first") << true;
        QTest::newRow("year first") << false;
    }
    void workedExampleByMonth() {
        QFETCH(bool, dayFirst);
        // The date order goes back as it was for the tests that follow.
        struct DateOrderBack {
            bool dayFirst = DayFirstDates;
            QLocale locale = DateLocale();
            ~DateOrderBack() {
                DayFirstDates = dayFirst;
                SetDateLocale(locale);
            }
        } back;
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString site = InstallSearchPonte(folder);
        DayFirstDates = dayFirst;
        SetDateLocale(QLocale(dayFirst ? QLocale::Italian : QLocale::Swedish,
                              dayFirst ? QLocale::Italy : QLocale::Sweden));
        CostSearch s;
        RunCostSearch(s, site, {1, 11, 2024}, {31, 1, 2025}, CostSearchFilter{});
        QCOMPARE(s.results, 10);
        QCOMPARE(s.grid.cell(1, SearchDate), DateToText(4, 11, 2024));
        QCOMPARE(s.grid.cell(4, SearchCode), QStringLiteral("X0001"));  // a comment: no amount
        QCOMPARE(s.grid.cell(4, SearchExpense), QString());
        QVERIFY(GroupCostSearch(s, CostGrouping::Month));
        QCOMPARE(SearchRows(s), (QStringList{"11/2024|*|2 250,47|10 000,00|7 749,53",
                                             "12/2024|*|1 326,00|5 000,00|11 423,53",
                                             "01/2025|*|1 145,00|4 000,00|14 278,53"}));
        QCOMPARE(s.grid.cell(1, SearchAnnotation), QStringLiteral("*"));
        QCOMPARE(SearchTotals(s), (QStringList{"Totale|4 721,47|19 000,00", "Saldo||14 278,53"}));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    void grouping_data() {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("year") << int(CostGrouping::Year)
                              << QStringList{"2024|*|3 576,47|15 000,00|11 423,53",
                                             "2025|*|1 145,00|4 000,00|14 278,53"};
        QTest::newRow("day") << int(CostGrouping::Day)
                             << QStringList{"03/12/2024|*|510,00||-510,00", "15/12/2024|*|816,00||-1 326,00",
                                            "19/12/2024|*||5 000,00|3 674,00"};
    }
    void grouping() {
        QFETCH(int, grouping);
        QFETCH(QStringList, rows);
        TempProgramFolder folder;
        const QString site = InstallSearchPonte(folder);
        CostSearch s;
        RunCostSearch(s, site,
                      grouping == int(CostGrouping::Year) ? DateParts{1, 11, 2024} : DateParts{1, 12, 2024},
                      grouping == int(CostGrouping::Year) ? DateParts{31, 1, 2025} : DateParts{31, 12, 2024},
                      CostSearchFilter{});
        GroupCostSearch(s, CostGrouping(grouping));
        QCOMPARE(SearchRows(s), rows);
        if (grouping == int(CostGrouping::Day))
            QCOMPARE(s.grid.cell(1, SearchAnnotation), QStringLiteral("Martedi"));
    }

    // January to March of "Scuola": three months keyed 01/2024 to 03/2024.
    void groupingJanuaryToMarch() {
        TempProgramFolder folder;
        const QString site = InstallSearchScuola(folder);
        CostSearch s;
        RunCostSearch(s, site, {1, 1, 2024}, {31, 3, 2024}, CostSearchFilter{});
        GroupCostSearch(s, CostGrouping::Month);
        // 8000 in, 24 x 27,15 = 651,60 out, 3 200 out.
        QCOMPARE(SearchRows(s), (QStringList{"01/2024|*||8 000,00|8 000,00", "02/2024|*|651,60||7 348,40",
                                             "03/2024|*|3 200,00||4 148,40"}));
    }

    // One result and none: the result line; the window hides the row groups under two.
    void resultLine() {
        TempProgramFolder folder;
        const QString site = InstallSearchPonte(folder);
        CostSearchFilter f;
        f.byCode = true;
        f.codeBox = QStringLiteral("U0009");
        CostSearch s;
        RunCostSearch(s, site, {1, 11, 2024}, {31, 1, 2025}, f);
        QCOMPARE(CostSearchResultLine(s), QStringLiteral("Trovate  reg."));
        QCOMPARE(SearchTotals(s), (QStringList{"||", "||"}));
        f.codeBox = QStringLiteral("U0003");
        RunCostSearch(s, site, {1, 11, 2024}, {31, 1, 2025}, f);
        QCOMPARE(CostSearchResultLine(s), QStringLiteral("Trovate 1 reg."));
    }

    // "Data" sorts by the registrations' dates; again, the other way.
    void sortByDate() {
        TempProgramFolder folder;
        const QString site = InstallSearchPonte(folder);
        CostSearch s;
        RunCostSearch(s, site, {1, 11, 2024}, {31, 1, 2025}, CostSearchFilter{});
        SortCostSearch(s, SearchExpense);  // ascending by amount: the blanks first
        QCOMPARE(s.grid.cell(s.results, SearchExpense), QStringLiteral("1 230,47"));
        SortCostSearch(s, SearchDate);
        QCOMPARE(s.grid.cell(1, SearchDate), QStringLiteral("04/11/2024"));
        SortCostSearch(s, SearchDate);
        QCOMPARE(s.grid.cell(1, SearchDate), QStringLiteral("30/01/2025"));
        QCOMPARE(s.grid.cell(s.results, SearchDate), QStringLiteral("04/11/2024"));
        // The totals stay under the results.
        QCOMPARE(s.grid.cell(s.results + 1, SearchAnnotation), QStringLiteral("Totale"));
        SortCostSearch(s, SearchCode);  // another column: the direction in force
        QCOMPARE(s.grid.cell(1, SearchCode), QStringLiteral("X0001"));
    }

    // Every result of a code removed, then single rows: the totals follow under the results.
    void removeCodeAndRow() {
        CostSearch s;
        for (int i = 1; i <= 10; ++i)
            AddCostSearchRow(s, {i, 3, 2024}, SearchRegistration(i % 3 == 1 ? "U0009" : "U0001", "r", 1, i));
        MakeCostSearchTotals(s);
        s.grid.setCurrent(4, SearchCode);
        QCOMPARE(s.grid.cell(4, SearchCode), QStringLiteral("U0009"));
        QCOMPARE(DeleteCostSearchCode(s, QStringLiteral("U0009")), 4);  // rows 1, 4, 7, 10
        QCOMPARE(s.results, 6);
        // Left: 2, 3, 5, 6, 8, 9 -> 33,00.
        QCOMPARE(SearchTotals(s), (QStringList{"Totale|33,00|", "Saldo|33,00|"}));
        QCOMPARE(s.grid.cell(9, SearchAnnotation), QString());
        DeleteCostSearchRow(s, 1);
        QCOMPARE(s.results, 5);
        QCOMPARE(SearchTotals(s), (QStringList{"Totale|31,00|", "Saldo|31,00|"}));
        DeleteCostSearchRow(s, 6);  // the "Totale" row itself: the totals come back
        QCOMPARE(s.results, 5);
        QCOMPARE(SearchTotals(s), (QStringList{"Totale|31,00|", "Saldo|31,00|"}));
    }

    // " Elimina cod. " then "Cancella riga" over the worked example: each row's "Saldo" is the
    // one above plus its income less its expense, and the last one is the total's balance
    // (worked by hand from the registrations).
    void removedRowsRunningBalance() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString site = InstallSearchPonte(folder);
        CostSearch s;
        RunCostSearch(s, site, {1, 11, 2024}, {31, 1, 2025}, CostSearchFilter{});
        QCOMPARE(s.results, 10);
        QCOMPARE(DeleteCostSearchCode(s, QStringLiteral("U0001")), 3);
        QCOMPARE(SearchRows(s), (QStringList{"04/11/2024|E0001||10 000,00|10 000,00",
                                             "20/11/2024|U0002|1 230,47||8 769,53",
                                             "28/11/2024|X0001|||8 769,53",
                                             "03/12/2024|U0003|510,00||8 259,53",
                                             "19/12/2024|E0001||5 000,00|13 259,53",
                                             "08/01/2025|U0002|729,00||12 530,53",
                                             "30/01/2025|E0001||4 000,00|16 530,53"}));
        QCOMPARE(SearchTotals(s), (QStringList{"Totale|2 469,47|19 000,00", "Saldo||16 530,53"}));
        DeleteCostSearchRow(s, 1);  // the first income
        QCOMPARE(SearchRows(s), (QStringList{"20/11/2024|U0002|1 230,47||-1 230,47",
                                             "28/11/2024|X0001|||-1 230,47",
                                             "03/12/2024|U0003|510,00||-1 740,47",
                                             "19/12/2024|E0001||5 000,00|3 259,53",
                                             "08/01/2025|U0002|729,00||2 530,53",
                                             "30/01/2025|E0001||4 000,00|6 530,53"}));
        QCOMPARE(SearchTotals(s), (QStringList{"Totale|2 469,47|9 000,00", "Saldo||6 530,53"}));
        // The print shows the same running balance.
        SearchKeptReport view;
        ReportRendererChoices = QStringLiteral("SSSSSSSSSSSSNN");
        PrintCostSearch(s, true, QStringLiteral("Ricerca di prova"));
        const QString text = view.lines.join('\n');
        QVERIFY2(text.contains(QStringLiteral("-1 740,47")) && text.contains(QStringLiteral("6 530,53")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("10 000,00")) && !text.contains(QStringLiteral("14 278,53")),
                 qPrintable(text));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // Three of ten results removed by code while the fourth row is selected: seven results
    // and the totals right under them.
    void removeThreeOfTen() {
        CostSearch s;
        for (int i = 1; i <= 10; ++i)
            AddCostSearchRow(s, {i, 3, 2024},
                             SearchRegistration(i == 2 || i == 5 || i == 9 ? "E0002" : "U0001", "r", 1, 1));
        MakeCostSearchTotals(s);
        s.grid.setCurrent(4, SearchCode);
        QCOMPARE(DeleteCostSearchCode(s, QStringLiteral("E0002")), 3);
        QCOMPARE(s.results, 7);
        QCOMPARE(s.grid.cell(8, SearchAnnotation), QStringLiteral("Totale"));
        QCOMPARE(s.grid.cell(8, SearchExpense), QStringLiteral("7,00"));
        QCOMPARE(s.grid.cell(9, SearchAnnotation), QStringLiteral("Saldo"));
    }

    // The grid grows by fifty as results come within two rows of its end.
    void gridGrows() {
        CostSearch s;
        QCOMPARE(s.grid.rowCount(), kCostSearchFirstRows);
        for (int i = 1; i <= 28; ++i) AddCostSearchRow(s, {1, 1, 2024}, SearchRegistration("U0001", "r"));
        QCOMPARE(s.grid.rowCount(), 28 + kCostSearchGrowRows);
        MakeCostSearchTotals(s);
        QCOMPARE(s.grid.cell(30, SearchAnnotation), QStringLiteral("Saldo"));
    }

    // An amount that does not read is named.
    void badAmount() {
        ScriptedDialogs dialogs;
        CostSearch s;
        AddCostSearchRow(s, {1, 1, 2024}, SearchRegistration("U0001", "r"));
        s.grid.setCell(1, SearchExpense, QStringLiteral("dieci"));
        QVERIFY(!MakeCostSearchTotals(s));
        QCOMPARE(dialogs.messages(), QStringList{ErrorText("Importo errato")});
        dialogs.clear();
        QVERIFY(!GroupCostSearch(s, CostGrouping::Year));
        QVERIFY(dialogs.messages().contains(ErrorText("Dati numerici errati")));
        bool error = false;
        AddCostRowToSum(QStringLiteral("x"), s.grid, 1, SearchIncome, SearchExpense, error);
        QVERIFY(error);
    }

    void adder() {
        CostSearch s;
        AddCostSearchRow(s, {1, 1, 2024}, SearchRegistration("U0001", "r", 3, 2.5));
        AddCostSearchRow(s, {2, 1, 2024}, SearchRegistration("E0001", "r", 1, 100));
        bool error = false;
        QString box = AddCostRowToSum(QString(), s.grid, 1, SearchIncome, SearchExpense, error);
        QCOMPARE(box, QStringLiteral("-7,50"));
        box = AddCostRowToSum(box, s.grid, 2, SearchIncome, SearchExpense, error);
        QCOMPARE(box, QStringLiteral("92,50"));
        QVERIFY(!error);
    }

    // A damaged sheet would leave its month counted in part: the search lists nothing, not
    // even the whole months, and leaves the sheet for the caller to name.
    void damagedSheet() {
        TempProgramFolder folder;
        const QString site = InstallSearchPonte(folder);
        QByteArray bytes = ReadFileBytes(site + ".C24");
        bytes.replace("Manodopera", "Manodopera\r\nbroken");
        WriteFileBytes(site + ".C24", bytes + "xx\r\n");
        CostSearch s;
        RunCostSearch(s, site, {1, 11, 2024}, {31, 1, 2025}, CostSearchFilter{});
        QCOMPARE(s.damaged.size(), 1);
        QVERIFY(s.damaged.first().endsWith(".C24"));
        QCOMPARE(s.results, 0);
        for (int r = 1; r < s.grid.rowCount(); ++r)
            for (int c = 0; c < SearchColumnCount; ++c) QVERIFY2(s.grid.cell(r, c).isEmpty(), qPrintable(s.grid.cell(r, c)));
        QCOMPARE(CostSearchRefusal(s), "File danneggiato " + s.damaged.first() +
                                           "\nLa ricerca non è stata eseguita: correggere le schede danneggiate");
        // The same range without the damaged month lists its registrations.
        RunCostSearch(s, site, {1, 1, 2025}, {31, 1, 2025}, CostSearchFilter{});
        QVERIFY(s.damaged.isEmpty());
        QCOMPARE(s.results, 3);
    }

    // Report 13 in the text report: the rows, the totals under a rule, the title.
    void printedReport() {
        ScriptedDialogs dialogs;
        SearchKeptReport view;
        TempProgramFolder folder;
        const QString site = InstallSearchPonte(folder);
        ReportRendererChoices = QStringLiteral("SSSSSSSSSSSSNN");
        CostSearchFilter f;
        f.byCode = true;
        f.codeBox = QStringLiteral("U0001");
        CostSearch s;
        RunCostSearch(s, site, {1, 11, 2024}, {31, 1, 2025}, f);
        PrintCostSearch(s, true, QStringLiteral("Ricerca di prova"));
        const QString text = view.lines.join('\n');
        QVERIFY2(text.contains(QStringLiteral("Ricerca di prova")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("12/11/2024")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("-2 252,00")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Totale")) && text.contains(QStringLiteral("Saldo")),
                 qPrintable(text));
        PrintCostSearch(s, false, QStringLiteral("Ricerca di prova"));
        QVERIFY(!view.lines.join('\n').contains(QStringLiteral("Totale")));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // "~01": written byte for byte as the independent script writes it, read back whole.
    void configurationFile() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString path = folder.path(QStringLiteral("Prova.~01"));
        QVERIFY(WriteCostSearchConfig(path, GoldenSearchConfig()));
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath("golden_cost_config.~01")));
        CostSearchConfig read;
        read.printTotals = false;
        QVERIFY(ReadCostSearchConfig(FixturePath("golden_cost_config.~01"), read));
        QCOMPARE(CostSearchConfigLines(read), CostSearchConfigLines(GoldenSearchConfig()));
        QCOMPARE(dialogs.messages(), QStringList());
        QVERIFY(!ReadCostSearchConfig(folder.path(QStringLiteral("Manca.~01")), read));
    }

    // A date that does not read keeps the control's date and is named with the file.
    void configurationBadDate() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const QString path = folder.path(QStringLiteral("Rotta.~01"));
        QStringList lines = CostSearchConfigLines(GoldenSearchConfig());
        lines[6] = QStringLiteral("ieri");
        QVERIFY(WriteFileBytes(path, lines.join("\r\n").toLatin1() + "\r\n"));
        CostSearchConfig read;
        read.from = {5, 5, 2020};
        QVERIFY(ReadCostSearchConfig(path, read));
        QCOMPARE(read.from, (DateParts{5, 5, 2020}));
        QCOMPARE(read.to, (DateParts{31, 1, 2025}));
        QCOMPARE(read.siteBox, QStringLiteral("Ponte"));
        QCOMPARE(dialogs.messages(), QStringList{ErrorText("Dati numerici errati: " + path)});
    }

    // A file that cannot be written is said so and the old one stays.
    void configurationWriteFailure() {
        TempProgramFolder folder;
        QString error;
        QVERIFY(!WriteCostSearchConfig(folder.path(QStringLiteral("manca/Prova.~01")), GoldenSearchConfig(),
                                       &error));
        QVERIFY(!error.isEmpty());
    }
};

QUIB_TEST_GUILESS_MAIN(TestCostSearch)
#include "tst_cost_search.moc"
