#pragma once
// Day orders of the first half of August 2024 for the fortnight list's build: people typed with
// their times, materials with quantity and price, the labour tables of category 1 (OP1, OP1S,
// OP1F at 30,50, 36,60 and 42,70). The hours are split by the build's reading of each order.
#include "accounting/economy_list.h"
#include "accounting/work_order.h"
#include "core/documents.h"
#include "core/last_session.h"

#include <QTest>

#include <vector>

namespace quib::test {

struct BuildPerson {
    const char* category;
    const char* name;
    const char* start;
    const char* end;
    const char* hours = "";
};
struct BuildMaterial {
    const char* code;
    const char* description;
    const char* quantity;
    const char* price;
};

// One labour row of each table: code, description, price, unit "ora" and a numeric code.
inline void SetBuildLabour(WorkOrder& o, int row, const QString& ordinary, const QString& overtime, const QString& holiday) {
    const QString codes[3] = {ordinary, overtime, holiday};
    const char* descriptions[3] = {"Operaio comune", "Straordinario operaio comune", "Festivo operaio comune"};
    const char* prices[3] = {"30,50", "36,60", "42,70"};
    for (int t = 0; t < 3; ++t) {
        TextGrid& g = o.Labour[std::size_t(t)];
        g.setCell(row, LabourAlphaCodeColumn, codes[t]);
        g.setCell(row, LabourDescriptionColumn, QString::fromLatin1(descriptions[t]));
        g.setCell(row, LabourPriceColumn, QString::fromLatin1(prices[t]));
        g.setCell(row, LabourUnitColumn, QStringLiteral("ora"));
        g.setCell(row, LabourCodeColumn, QString::number(600 + 10 * t + row));
    }
}

// An order's text: the people, the materials, category 1's labour rows, the day kind.
inline QStringList BuildOrderText(std::initializer_list<BuildPerson> people, std::initializer_list<BuildMaterial> materials,
                                  int dayKind, const QStringList& worksDone = {}) {
    WorkOrder o;
    int r = 1;
    for (const BuildPerson& p : people) {
        TextGrid& g = o.People;
        g.setCell(r, PersonCategoryColumn, QString::fromLatin1(p.category));
        g.setCell(r, PersonNameColumn, QString::fromUtf8(p.name));
        g.setCell(r, PersonHoursColumn, QString::fromLatin1(p.hours));
        g.setCell(r, PersonStartColumn, QString::fromLatin1(p.start));
        g.setCell(r, PersonEndColumn, QString::fromLatin1(p.end));
        ++r;
    }
    r = 1;
    for (const BuildMaterial& m : materials) {
        TextGrid& g = o.Materials;
        g.setCell(r, MaterialAlphaCodeColumn, QString::fromLatin1(m.code));
        g.setCell(r, MaterialDescriptionColumn, QString::fromUtf8(m.description));
        g.setCell(r, MaterialUnitColumn, QStringLiteral("m3"));
        g.setCell(r, MaterialQuantityColumn, QString::fromLatin1(m.quantity));
        g.setCell(r, MaterialPriceColumn, QString::fromLatin1(m.price));
        g.setCell(r, MaterialCodeColumn, QStringLiteral("101"));
        ++r;
    }
    SetBuildLabour(o, 1, QStringLiteral("OP1"), QStringLiteral("OP1S"), QStringLiteral("OP1F"));
    o.DayKind = dayKind;
    o.WorksDone = worksDone;
    o.FieldCaptions = {QStringLiteral("Parte d'opera"), QStringLiteral("Comune")};
    o.FieldValues = {QStringLiteral("Fognatura"), QStringLiteral("Roma")};
    return WorkOrderText(o);
}

// The first half of August 2024 of the issue: Rossi and Bianchi, category 1, Monday 5 from 6
// to 18; Rossi Tuesday 8-17 and Saturday 8-12; Bianchi Thursday 15 "Festivo " 8-17; CLS01
// 2,5 m3 on Monday and 1,25 on Tuesday at 120,00.
inline EconomyList AugustBuildList() {
    EconomyListMonth = 8;
    EconomyListYear = 2024;
    EconomyListFirstHalf = true;
    EconomyList list;
    const BuildMaterial cls{"CLS01", "Calcestruzzo C25/30", "2,5", "120,00"};
    list.EconomyDayOrders[4] = BuildOrderText({{"1", "Mario Rossi", "6", "18"}, {"1", "Luigi Bianchi", "6", "18"}},
                                              {cls}, WeekdayOrder, {QStringLiteral("Getto del solaio")});
    list.EconomyDayOrders[5] = BuildOrderText({{"1", "Mario Rossi", "8", "17"}},
                                              {{"CLS01", "Calcestruzzo C25/30", "1,25", "120,00"}}, WeekdayOrder);
    list.EconomyDayOrders[9] = BuildOrderText({{"1", "Mario Rossi", "8", "12"}}, {}, SaturdayOrder);
    list.EconomyDayOrders[14] = BuildOrderText({{"1", "Luigi Bianchi", "8", "17"}}, {}, HolidayOrder);
    return list;
}

// The settings a list carries, as the program had them before a damaged list was met.
struct ListSettingsInForce {
    int priceColumn = 1;
    double ordinaryFrom = 7, ordinaryTo = 22, lunchFrom = 12, lunchTo = 13;
    QString code = QStringLiteral("OP9");
    bool net = true, names = false;
    void set() const {
        PriceColumn = priceColumn;
        WorkOrderOrdinaryFrom = ordinaryFrom;
        WorkOrderOrdinaryTo = ordinaryTo;
        WorkOrderLunchFrom = lunchFrom;
        WorkOrderLunchTo = lunchTo;
        WorkOrderDataTexts = {};
        WorkOrderDataTexts[0][0] = code;
        TimeListNetOfOvertime = net;
        TimeListShowStaffNames = names;
    }
    bool inForce() const {
        return PriceColumn == priceColumn && WorkOrderOrdinaryFrom == ordinaryFrom && WorkOrderOrdinaryTo == ordinaryTo &&
               WorkOrderLunchFrom == lunchFrom && WorkOrderLunchTo == lunchTo && WorkOrderDataTexts[0][0] == code &&
               WorkOrderDataTexts[1][0].isEmpty() && TimeListNetOfOvertime == net && TimeListShowStaffNames == names;
    }
};

// The August list with two notes, saved with the settings given, cut short where a file can
// end: in the header, inside day 6 (the Tuesday), in the notes, in the settings after the price
// column and after the default codes, without its last marker, and empty. Each row: the lines
// and the line the message names (the lines left).
inline void AddDamagedListRows(const ListSettingsInForce& saved = ListSettingsInForce()) {
    saved.set();
    EconomyList list = AugustBuildList();
    list.Notes = {QStringLiteral("nota uno"), QStringLiteral("nota due")};
    const QStringList whole = EconomyListLines(list);
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("endsAt");
    std::vector<int> markers;
    for (int i = 0; i < whole.size(); ++i)
        if (whole.at(i) == QLatin1String(EconomyListMarker)) markers.push_back(i);
    // The header's marker, sixteen days', the reserved lines', the notes', the last.
    QVERIFY(markers.size() == 1 + 16 + 1 + 1 + 1);
    const int notesStart = markers[17] + 1;
    const int settingsStart = markers[18] + 1;
    const struct {
        const char* name;
        int keep;
    } cuts[] = {
        {"in the header", 5},
        {"in day 6", markers[5] + 1 + 30},
        {"in the notes", notesStart + 1},
        {"after the price column", settingsStart + 1},
        {"after the codes", settingsStart + 1 + 2 + 18},
        {"without its last marker", int(whole.size()) - 1},
        {"empty", 0},
    };
    for (const auto& cut : cuts) QTest::newRow(cut.name) << whole.mid(0, cut.keep) << cut.keep;
}

// The message that refuses a damaged list.
inline QString DamagedListMessage(const QString& path, int endsAt, const QString& backup = QString()) {
    QString text = QStringLiteral("Il file ") + path +
                   (endsAt == 0 ? QStringLiteral(" è vuoto.")
                                : QStringLiteral(" è incompleto: termina alla riga ") + QString::number(endsAt) +
                                      QLatin1Char('.')) +
                   QStringLiteral(" La lista non è stata aperta.");
    if (!backup.isEmpty()) text += QStringLiteral("\nLa versione precedente è nel file ") + backup + QLatin1Char('.');
    return text;
}

}  // namespace quib::test
