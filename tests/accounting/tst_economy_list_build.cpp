// The fortnight list built from its day orders without a window: rows by kind under their
// section rows, merged by article, description and price, row totals, the labour summary,
// " Sommano ", the works done, and what the orders hold that the list cannot take.
#include "accounting/economy_list_build.h"
#include "accounting/economy_list_grid.h"
#include "accounting/personnel_list.h"
#include "core/last_session.h"
#include "core/settings.h"
#include "economy_build_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// A row of the table as "code|description|unit|day cells (day:value, ...)|Ore|GG|Prezzo|Importo".
QString BuiltRowText(const TextGrid& g, int r) {
    QStringList days;
    for (int c = ListFirstDayColumn; c <= ListLastDayColumn; ++c)
        if (!g.cell(r, c).isEmpty()) days << QString::number(c - 3) + QLatin1Char(':') + g.cell(r, c);
    return QStringList{g.cell(r, ListCodeColumn), g.cell(r, ListDescriptionColumn), g.cell(r, ListUnitColumn),
                       days.join(QLatin1Char(',')), g.cell(r, ListHoursColumn), g.cell(r, ListDaysColumn),
                       g.cell(r, ListPriceColumn), g.cell(r, ListAmountColumn)}
        .join(QLatin1Char('|'));
}

QString SummaryRowText(const TextGrid& t, int r) {
    QStringList cells;
    for (int c = 0; c < EconomyTotalsColumnCount; ++c) cells << t.cell(r, c);
    return cells.join(QLatin1Char('|'));
}

}  // namespace

class TestEconomyListBuild : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs_;
    TextGrid grid_, totals_;

private slots:
    void init() {
        ResetProgramState();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        TimeListShowStaffNames = false;
        TimeListNetOfOvertime = true;
        Settings.BlankThousandsSep = false;
        grid_ = TextGrid();
        totals_ = TextGrid();
    }
    void cleanup() { dialogs_.reset(); }

    // The half month of the issue, names box off: each row as the table shows it.
    void augustRows_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("ordinary section") << 2 << "|- Lavoro Ordinario -||||||";
        QTest::newRow("Rossi 16 h on two days")
            << 3 << "OP1|Mario Rossi - Operaio comune|ora|5:8,6:8|16|2|30,50|488,00";
        QTest::newRow("Bianchi 8 h") << 4 << "OP1|Luigi Bianchi - Operaio comune|ora|5:8|8|1|30,50|244,00";
        QTest::newRow("holiday section") << 5 << "|- Lavoro Festivo -||||||";
        QTest::newRow("holiday 8 h") << 6 << "OP1F|Festivo operaio comune|ora|15:8|8|1|42,70|341,60";
        QTest::newRow("overtime section") << 7 << "|- Lavoro Straordinario -||||||";
        QTest::newRow("overtime merged on day 5")
            << 8 << "OP1S|Straordinario operaio comune|ora|5:6,10:4|10|2|36,60|366,00";
        QTest::newRow("materials section") << 9 << "|- Materiali e Noli -||||||";
        QTest::newRow("materials 3,75") << 10 << "CLS01|Calcestruzzo C25/30|m3|5:2,50,6:1,25|3,75|2|120,00|450,00";
        QTest::newRow("nothing after") << 11 << "|||||||";
    }
    void augustRows() {
        QFETCH(int, row);
        QFETCH(QString, text);
        const EconomyListBuilt built = BuildEconomyList(AugustBuildList(), grid_, totals_, nullptr);
        QCOMPARE(BuiltRowText(grid_, row), text);
        QCOMPARE(LastListRow(grid_), 10);
        QCOMPARE(built.Messages, QStringList());
    }

    // " Sommano ", the labour summary, the works done and the people met.
    void augustTotals() {
        TextGrid people;
        ResetPersonnelGrid(people);
        const EconomyListBuilt built = BuildEconomyList(AugustBuildList(), grid_, totals_, &people);
        QCOMPARE(QStringList(built.Texts.begin(), built.Texts.end()),
                 (QStringList{"732,00", "366,00", "341,60", "450,00", "1.889,60"}));
        QCOMPARE(SummaryRowText(totals_, 1), QStringLiteral("OP1|Operaio comune|ora|24|30,50|732,00"));
        QCOMPARE(SummaryRowText(totals_, 2), QStringLiteral("OP1F|Festivo operaio comune|ora|8|42,70|341,60"));
        QCOMPARE(SummaryRowText(totals_, 3), QStringLiteral("OP1S|Straordinario operaio comune|ora|10|36,60|366,00"));
        QCOMPARE(SummaryRowText(totals_, 4), QStringLiteral("|||||"));
        QCOMPARE(totals_.rowCount(), EconomyTotalsDataRows + 1);
        QCOMPARE(built.WorksDone, (QStringList{"05/08/2024  Parte d'opera Fognatura  Comune Roma", "Getto del solaio"}));
        QCOMPARE(people.cell(1, PersonnelNameColumn), QStringLiteral("Mario Rossi"));
        QCOMPARE(people.cell(2, PersonnelNameColumn), QStringLiteral("Luigi Bianchi"));
        QCOMPARE(LastPersonnelRow(people), 2);
    }

    // The names box on: overtime and holiday rows name their people, one row each.
    void namesInOvertime() {
        TimeListShowStaffNames = true;
        BuildEconomyList(AugustBuildList(), grid_, totals_, nullptr);
        QCOMPARE(BuiltRowText(grid_, 6), QStringLiteral("OP1F|Luigi Bianchi - Festivo operaio comune|ora|15:8|8|1|42,70|341,60"));
        QCOMPARE(BuiltRowText(grid_, 8), QStringLiteral("OP1S|Mario Rossi - Straordinario operaio comune|ora|5:3,10:4|7|2|36,60|256,20"));
        QCOMPARE(BuiltRowText(grid_, 9), QStringLiteral("OP1S|Luigi Bianchi - Straordinario operaio comune|ora|5:3|3|1|36,60|109,80"));
    }

    // Net box off: "Ore" 10 and "Stra" 2 give 10 ordinary and 2 overtime hours; a material at
    // two prices is two rows.
    void netOffAndTwoPrices() {
        TimeListNetOfOvertime = false;
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyList list;
        // 7 to 18: 11 hours less the lunch hour, 8 ordinary and 2 overtime.
        list.EconomyDayOrders[1] = BuildOrderText({{"1", "Mario Rossi", "7", "18"}},
                                                  {{"CLS01", "Calcestruzzo", "1", "120,00"}}, WeekdayOrder);
        list.EconomyDayOrders[2] = BuildOrderText({}, {{"CLS01", "Calcestruzzo", "1", "125,00"}}, SaturdayOrder);
        const EconomyListBuilt built = BuildEconomyList(list, grid_, totals_, nullptr);
        QCOMPARE(BuiltRowText(grid_, 3), QStringLiteral("OP1|Mario Rossi - Operaio comune|ora|2:10|10|1|30,50|305,00"));
        QCOMPARE(BuiltRowText(grid_, 5), QStringLiteral("OP1S|Straordinario operaio comune|ora|2:2|2|1|36,60|73,20"));
        QCOMPARE(BuiltRowText(grid_, 7), QStringLiteral("CLS01|Calcestruzzo|m3|2:1|1|1|120,00|120,00"));
        QCOMPARE(BuiltRowText(grid_, 8), QStringLiteral("CLS01|Calcestruzzo|m3|3:1|1|1|125,00|125,00"));
        QCOMPARE(built.Texts[SumTotal], QStringLiteral("623,20"));
        QCOMPARE(built.Texts[SumMaterials], QStringLiteral("245,00"));
    }

    // Labour prices typed by hand, without an article code, on an ordinary, an overtime and a
    // holiday order: each row joins the labour total of its kind and the labour summary,
    // nothing counts as materials. By hand: 8 h at 30,50 = 244,00; 3 h at 36,60 = 109,80;
    // 8 h at 42,70 = 341,60.
    void uncodedLabourCountsAsLabour_data() {
        QTest::addColumn<int>("dayKind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("sums");  // Ordinario, Straordinario, Festivo, Materiali, Totale
        QTest::addColumn<QStringList>("summary");
        QTest::newRow("ordinary") << int(WeekdayOrder) << "8"
                                  << "17" << QStringList{"244,00", "0,00", "0,00", "0,00", "244,00"}
                                  << QStringList{"|Operaio comune|ora|8|30,50|244,00"};
        QTest::newRow("overtime") << int(WeekdayOrder) << "6"
                                  << "18" << QStringList{"244,00", "109,80", "0,00", "0,00", "353,80"}
                                  << QStringList{"|Operaio comune|ora|8|30,50|244,00",
                                                 "|Straordinario operaio comune|ora|3|36,60|109,80"};
        QTest::newRow("holiday") << int(HolidayOrder) << "8"
                                 << "17" << QStringList{"0,00", "0,00", "341,60", "0,00", "341,60"}
                                 << QStringList{"|Festivo operaio comune|ora|8|42,70|341,60"};
    }
    void uncodedLabourCountsAsLabour() {
        QFETCH(int, dayKind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, sums);
        QFETCH(QStringList, summary);
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyList list;
        WorkOrder o;
        o.People.setCell(1, PersonCategoryColumn, QStringLiteral("1"));
        o.People.setCell(1, PersonNameColumn, QStringLiteral("Luigi Bianchi"));
        o.People.setCell(1, PersonStartColumn, start);
        o.People.setCell(1, PersonEndColumn, end);
        SetBuildLabour(o, 1, QString(), QString(), QString());
        o.DayKind = dayKind;
        list.EconomyDayOrders[14] = WorkOrderText(o);
        const EconomyListBuilt built = BuildEconomyList(list, grid_, totals_, nullptr);
        QCOMPARE(QStringList(built.Texts.begin(), built.Texts.end()), sums);
        QStringList rows;
        for (int r = 1; r < totals_.rowCount() && !totals_.cell(r, EconomyTotalsDescriptionColumn).isEmpty();
             ++r)
            rows << SummaryRowText(totals_, r);
        QCOMPARE(rows, summary);
        QCOMPARE(built.Messages, QStringList());
    }

    // Thirteen labour articles: every one is summarised, and none counts as materials.
    void thirteenLabourArticles() {
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyList list;
        for (int day = 0; day < 3; ++day) {
            WorkOrder o;
            for (int k = 1; k <= LabourCategories; ++k) {
                const QString code = QStringLiteral("%1%2").arg(QChar(u'A' + day)).arg(k);
                SetBuildLabour(o, k, code, code + QLatin1Char('S'), code + QLatin1Char('F'));
                if (day == 2 && k > 1) continue;  // 6 + 6 + 1 articles
                o.People.setCell(k, PersonCategoryColumn, QString::number(k));
                o.People.setCell(k, PersonNameColumn, QStringLiteral("Persona %1").arg(k));
                o.People.setCell(k, PersonStartColumn, QStringLiteral("8"));
                o.People.setCell(k, PersonEndColumn, QStringLiteral("9"));
            }
            list.EconomyDayOrders[std::size_t(day)] = WorkOrderText(o);
        }
        const EconomyListBuilt built = BuildEconomyList(list, grid_, totals_, nullptr);
        QCOMPARE(totals_.rowCount(), 14);
        QCOMPARE(totals_.cell(13, EconomyTotalsCodeColumn), QStringLiteral("C1"));
        QCOMPARE(built.Texts[SumOrdinary], QStringLiteral("396,50"));  // 13 hours at 30,50
        QCOMPARE(built.Texts[SumMaterials], QStringLiteral("0,00"));
    }

    // Hours shown as "hh:mm": a quantity keeps the quantities' rounding; a material without a
    // code at the end of the table is still the table's last row.
    void quantitiesUnderHoursAndMinutes() {
        Settings.RoundHours = 20;
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyList list;
        list.EconomyDayOrders[0] = BuildOrderText({}, {{"CLS01", "Calcestruzzo", "2,5", "120,00"}}, WeekdayOrder);
        list.EconomyDayOrders[1] = BuildOrderText({}, {{"", "Nolo autogru", "2", "80,00"}}, WeekdayOrder);
        const EconomyListBuilt built = BuildEconomyList(list, grid_, totals_, nullptr);
        QCOMPARE(BuiltRowText(grid_, 3), QStringLiteral("|Nolo autogru|m3|2:2|2|1|80,00|160,00"));
        QCOMPARE(BuiltRowText(grid_, 4), QStringLiteral("CLS01|Calcestruzzo|m3|1:2,50|2,50|1|120,00|300,00"));
        QCOMPARE(LastListRow(grid_), 4);
        QCOMPARE(built.Texts[SumTotal], QStringLiteral("460,00"));

        // The code-less row alone: it is the last row.
        list.EconomyDayOrders[0].clear();
        BuildEconomyList(list, grid_, totals_, nullptr);
        QCOMPARE(LastListRow(grid_), 3);
        QCOMPARE(grid_.cell(3, ListDescriptionColumn), QStringLiteral("Nolo autogru"));
    }

    // A category without a labour row: its hours are left out and the build says so once,
    // naming each person and day; an index past the month's end is not read.
    void wrongCategoriesOnce() {
        EconomyListMonth = 2;
        EconomyListYear = 2024;
        EconomyListFirstHalf = false;  // 16 to 29: indexes 15 and 16 have no day
        EconomyList list;
        list.EconomyDayOrders[0] = BuildOrderText({{"7", "Mario Rossi", "8", "17"}, {"", "Anna Verdi", "8", "17"}}, {}, WeekdayOrder);
        list.EconomyDayOrders[3] = BuildOrderText({{"7", "Mario Rossi", "8", "17"}}, {}, WeekdayOrder);
        list.EconomyDayOrders[15] = BuildOrderText({}, {{"X", "Fuori mese", "1", "1,00"}}, WeekdayOrder);
        // Times that end before they start, no "Ore"; a quantity that does not read.
        list.EconomyDayOrders[5] = BuildOrderText({{"1", "Luigi Bianchi", "22", "6"}}, {{"Y", "Sabbia", "tre", "10,00"}}, WeekdayOrder);
        const EconomyListBuilt built = BuildEconomyList(list, grid_, totals_, nullptr);
        QCOMPARE(grid_.cell(3, ListDescriptionColumn), QStringLiteral("Sabbia"));
        QCOMPARE(LastListRow(grid_), 3);
        QCOMPARE(built.Texts[SumTotal], QStringLiteral("0,00"));
        QVERIFY(built.Messages.contains(QStringLiteral("Art. (7) errato: Mario Rossi, 16/02/2024")));
        QVERIFY(built.Messages.contains(QStringLiteral("Art. () errato: Anna Verdi, 16/02/2024")));
        QVERIFY(built.Messages.contains(QStringLiteral("Art. (7) errato: Mario Rossi, 19/02/2024")));
        QVERIFY(built.Messages.contains(QStringLiteral(
            "Ore non calcolate (orario \"alle\" precedente a \"dalle\" e \"Ore\" non indicate): Luigi Bianchi, 21/02/2024")));
        QVERIFY(built.Messages.contains(QStringLiteral("Dati numerici errati: 21/02/2024")));
        QCOMPARE(built.Messages.size(), 5);
        ReportEconomyListBuild(built);
        QCOMPARE(dialogs_->messages().size(), 1);
        QCOMPARE(OrdersPastHalfMonth(list, 2, 2024, false), QList<int>{16});
        QCOMPARE(OrdersPastHalfMonth(list, 3, 2024, false), QList<int>{});
    }
};

QUIB_TEST_MAIN(TestEconomyListBuild)
#include "tst_economy_list_build.moc"
