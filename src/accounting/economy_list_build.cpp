/*
 * Reads the day orders of a list one by one, gathers their materials and labour into merged rows,
 * then sorts these and writes them to the table together with amounts, sums and the labour
 * summary. Builder does the gathering: addOrder turns each line of an order into a row, labour
 * picks the tariff, and add merges it with an earlier equal row. BuildEconomyList drives it and
 * starts sorting only when the last order is in, because the merge works with row positions. The
 * month and year in hand and the rounding settings are globals that must be set before the call.
 * Problems are collected as text in the result, and ReportEconomyListBuild shows them afterwards.
 */
#include "accounting/economy_list_build.h"

#include "accounting/economy_list_grid.h"
#include "accounting/personnel_list.h"
#include "accounting/work_order.h"
#include "core/busy_cursor.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace quib {

namespace {

// These values index kPrefixes, kTitles and sectionShown_, so a new kind needs an entry at the
// same position in both text tables.
enum RowKind { MaterialsKind = 0, OrdinaryKind, OvertimeKind, HolidayKind, KindCount };

// The prefixes put the kinds in their order when the keys are sorted: the digit zero brings
// ordinary labour before "L.F." and "L.S.", and "M.N." comes last. Each is five characters with
// its blank, which BuildEconomyList relies on when it cuts the prefix off again.
const char* const kPrefixes[KindCount] = {"M.N. ", "L.0. ", "L.S. ", "L.F. "};
const char* const kTitles[KindCount] = {"- Materiali e Noli -", "- Lavoro Ordinario -", "- Lavoro Straordinario -",
                                        "- Lavoro Festivo -"};

// One line of the list before it is written. The price stays as text, because rows are merged by
// the price as written; days is indexed by day index less one, not by the date.
struct ListRow {
    QString key;  // kind prefix + code, upper case, trimmed
    QString description, unit, price, article, numericCode;
    std::array<double, EconomyDayCount> days{};
    int kind = MaterialsKind;
    bool section = false;  // the row that heads a kind's rows
};

// Quantities of materials and hours of labour keep the roundings they were written with.
int DayValueCode(int kind) { return kind == MaterialsKind ? Settings.RoundBookQuantities : Settings.RoundHours; }

class Builder {
public:
    // The personnel grid is only borrowed and may be null, in which case no names are collected.
    explicit Builder(TextGrid* personnel) : personnel_(personnel) {}

    void addOrder(int dayIndex, const WorkOrder& order, const QString& date, bool& badNumber) {
        const int materials = LastMaterialRow(order);
        for (int r = 1; r <= materials; ++r) {
            const TextGrid& g = order.Materials;
            ListRow row;
            row.kind = MaterialsKind;
            row.key = g.cellText(r, MaterialAlphaCodeColumn);
            row.description = g.cellText(r, MaterialDescriptionColumn);
            row.unit = g.cellText(r, MaterialUnitColumn);
            row.price = g.cellText(r, MaterialPriceColumn);
            row.numericCode = g.cellText(r, MaterialCodeColumn);
            row.article = row.description;
            row.days[std::size_t(dayIndex - 1)] =
                TextToFloat(g.cellText(r, MaterialQuantityColumn), Settings.RoundBookQuantities, badNumber);
            add(row);
        }
        const int people = LastPersonRow(order);
        for (int r = 1; r <= people; ++r) {
            const TextGrid& g = order.People;
            bool notInt = false;
            const QString codeText = g.cellText(r, PersonCategoryColumn);
            // The notInt flag is not read here. The category is judged by the range check in
            // labour, and only for a person with hours, so a bad category without hours gives no
            // message.
            const int k = TextToInt(codeText, notInt);
            const QString name = TrimBlanks(g.cellText(r, PersonNameColumn));
            const double h = TextToFloat(g.cellText(r, PersonHoursColumn), Settings.RoundHours, badNumber);
            const double s = TextToFloat(g.cellText(r, PersonOvertimeColumn), Settings.RoundHours, badNumber);
            // With 10 hours of which 2 overtime, the net setting gives 8 ordinary and 2 overtime;
            // without it the row gives 10 and 2. Rounding the difference clears binary remainders
            // before the test for zero.
            const double e = RoundByCode(Settings.RoundHours, TimeListNetOfOvertime ? h - s : h);
            // This comes before the tests on hours, so a person without any hours joins the
            // personnel list too.
            if (personnel_) AddPersonnel(codeText, name, *personnel_);
            if (IsNonZero(e)) labour(dayIndex, order, OrdinaryLabour, k, name, e, date);
            // A holiday order moves only the overtime hours to the holiday tariff; the ordinary
            // hours stay under ordinary labour.
            if (IsNonZero(s)) labour(dayIndex, order, order.DayKind == HolidayOrder ? HolidayLabour : OvertimeLabour, k, name, s, date);
        }
    }

    // In order of arrival, section rows included. merged_ holds positions in this vector, so
    // nothing may be sorted, inserted in the middle or removed until the last order has been
    // added.
    std::vector<ListRow> rows;
    QStringList wrongCategories;

private:
    void labour(int dayIndex, const WorkOrder& order, int table, int k, const QString& name, double hours, const QString& date) {
        // k is used as a row number of the labour table below, so it must be in range before any
        // cell is read. The hours of a refused category appear nowhere in the list, only in this
        // message.
        if (k < 1 || k > LabourCategories) {
            wrongCategories << QStringLiteral("Art. (") + IntToTextBlank(k) + QStringLiteral(") errato: ") + name +
                                   QStringLiteral(", ") + date;
            return;
        }
        const TextGrid& t = order.Labour[std::size_t(table)];
        ListRow row;
        row.kind = table == OrdinaryLabour ? OrdinaryKind : table == OvertimeLabour ? OvertimeKind : HolidayKind;
        row.key = t.cellText(k, LabourAlphaCodeColumn);
        const QString description = t.cellText(k, LabourDescriptionColumn);
        // The name in the description keeps each person on a separate row, since add compares
        // descriptions. With names off, two people of the same category with 2 and 3 overtime
        // hours on one day become a single row of 5.
        if (table == OrdinaryLabour || TimeListShowStaffNames)
            row.description = name + QStringLiteral(" - ") + description;
        else
            row.description = IsBlank(description) ? QStringLiteral("Straordinario") : description;
        row.unit = t.cellText(k, LabourUnitColumn);
        row.price = t.cellText(k, LabourPriceColumn);
        row.numericCode = t.cellText(k, LabourCodeColumn);
        // The article takes the tariff's own text, without the name or the "Straordinario"
        // default, so the summary can group people under one article.
        row.article = description;
        row.days[std::size_t(dayIndex - 1)] = RoundByCode(Settings.RoundHours, hours);
        add(row);
    }

    // A row of the build: the first of its kind comes under its section row; a row with the
    // key, description and price of an earlier one adds its days to it.
    void add(ListRow row) {
        // Upper case lets "a1" and "A1" merge. A row without a code is trimmed to the four
        // characters of its prefix, the same key as its section row.
        row.key = UpperText(TrimBlanks(QLatin1String(kPrefixes[row.kind]) + row.key));
        row.description = TrimBlanks(row.description);
        row.unit = TrimBlanks(row.unit);
        row.article = TrimBlanks(row.article);
        // The section row is pushed before the first row of its kind. Rows without a code share
        // its key, and the stable sort keeps it above them only because it came first.
        if (!sectionShown_[std::size_t(row.kind)]) {
            sectionShown_[std::size_t(row.kind)] = true;
            ListRow header;
            header.kind = row.kind;
            header.key = QLatin1String(kPrefixes[row.kind]).left(4);
            header.description = header.article = QLatin1String(kTitles[row.kind]);
            header.section = true;
            rows.push_back(header);
        }
        // The separator keeps neighbouring fields apart, so "A" with "BC" cannot equal "AB" with
        // "C". Prices are compared as text: "10" and "10,00" stay on two rows. The unit is not
        // compared, and the first row's unit remains.
        const QString mergeKey = row.key + QChar(0x1f) + row.description + QChar(0x1f) + row.price;
        const auto found = merged_.constFind(mergeKey);
        if (found == merged_.constEnd()) {
            // The position is taken after the section row has gone in and before this row does:
            // for the first material of an empty build the section is at 0 and this row at 1. An
            // index stays valid when the vector grows, where a pointer would not.
            merged_.insert(mergeKey, int(rows.size()));
            rows.push_back(row);
            return;
        }
        ListRow& into = rows[std::size_t(*found)];
        const int code = DayValueCode(row.kind);
        for (std::size_t d = 0; d < into.days.size(); ++d)
            if (IsNonZero(row.days[d])) into.days[d] = RoundByCode(code, into.days[d] + row.days[d]);
    }

    TextGrid* personnel_;
    std::array<bool, KindCount> sectionShown_{};
    QHash<QString, int> merged_;
};

QString DayValueText(int kind, double value) { return FormatNumber(DayValueCode(kind), true, value); }

}  // namespace

int LastListRow(const TextGrid& grid) {
    // The row number column is not looked at, since blank rows are numbered as well.
    for (int r = grid.rowCount() - 1; r >= ListHeadingRows; --r)
        if (!IsBlank(grid.cellText(r, ListCodeColumn)) || !IsBlank(grid.cellText(r, ListDescriptionColumn))) return r;
    return ListHeadingRows - 1;
}

EconomyListBuilt BuildEconomyList(const EconomyList& list, TextGrid& grid, TextGrid& totals, TextGrid* personnel) {
    BusyCursor busy;
    EconomyListBuilt built;
    Builder builder(personnel);
    QStringList unsplit, overDay, badDays;
    // WorkOrderDate is global and is set anew for each order below. It is put back after the loop,
    // so no return may be added in between without restoring it.
    const DateParts savedDate = WorkOrderDate;
    // One object is loaded again for each day, so names and works done must be taken from it
    // before the next order is read.
    WorkOrder order;
    for (int j = 1; j <= EconomyDayCount; ++j) {
        const QStringList& text = list.EconomyDayOrders[std::size_t(j - 1)];
        const int day = EconomyDayNumber(j);
        // An index past the month's end has no day: its order is not the list's.
        if (text.isEmpty() || day == 0) continue;
        WorkOrderDate = DateParts{day, EconomyListMonth, EconomyListYear};
        const QString date = DateToText(day, EconomyListMonth, EconomyListYear);
        HoursReport report;
        LoadWorkOrder(order, text, report);
        bool badNumber = report.badNumber;
        builder.addOrder(j, order, date, badNumber);
        for (int r : report.unsplitRows)
            unsplit << TrimBlanks(order.People.cellText(r, PersonNameColumn)) + QStringLiteral(", ") + date;
        for (int r : report.overDayRows)
            overDay << TrimBlanks(order.People.cellText(r, PersonNameColumn)) + QStringLiteral(", ") + date +
                           QStringLiteral(", riga ") + QString::number(r);
        // The order's own category message is not repeated: every person whose hours the list
        // leaves out is named by "Art. (k) errato", and a person without hours counts nothing.
        if (badNumber) badDays << date;
        if (!order.WorksDone.isEmpty()) {
            built.WorksDone << date + QStringLiteral("  ") + order.FieldCaptions[0] + QLatin1Char(' ') + order.FieldValues[0] +
                                   QStringLiteral("  ") + order.FieldCaptions[1] + QLatin1Char(' ') + order.FieldValues[1];
            built.WorksDone << order.WorksDone;
        }
    }
    WorkOrderDate = savedDate;

    // Equal keys keep the order the days gave them.
    std::vector<ListRow>& rows = builder.rows;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ListRow& a, const ListRow& b) { return IsInOrder(false, true, a.key, b.key); });

    // The table never shrinks: 120 rows need 2 + 120 + 10 = 132, while 80 rows would need 92 and
    // get the starting 101. This comes before the preparation, which numbers the rows up to the
    // count it finds.
    grid.resize(std::max({grid.rowCount(), ListStartRows, ListHeadingRows + int(rows.size()) + 10}), ListColumnCount);
    PrepareEconomyListGrid(grid);
    std::array<double, EconomySumCount> sums{};
    struct Summary {
        QString code, article, unit;
        double quantity = 0, price = 0, amount = 0;
        int kind = MaterialsKind;
    };
    std::vector<Summary> summary;
    int r = ListHeadingRows;
    for (const ListRow& row : rows) {
        const int code = DayValueCode(row.kind);
        double hours = 0;
        int days = 0;
        for (int d = 0; d < EconomyDayCount; ++d) {
            const double v = row.days[std::size_t(d)];
            if (IsZero(v)) continue;
            grid.setCell(r, ListFirstDayColumn + d, DayValueText(row.kind, v));
            // Rounding after each addition uses the same code as the day cells.
            hours = RoundByCode(code, hours + v);
            ++days;
        }
        // Drops the five characters of the prefix: "L.S. A12" shows "A12". A key of only four
        // characters, from a section row or a row without a code, gives an empty text.
        const QString shownCode = TrimBlanks(row.key.mid(5));
        // These are grid rows, counted from 2, and the section row of the materials is among them.
        if (row.kind == MaterialsKind) built.MaterialRows << r;
        grid.setCell(r, ListCodeColumn, shownCode);
        grid.setCell(r, ListDescriptionColumn, row.description);
        grid.setCell(r, ListUnitColumn, row.unit);
        grid.setCell(r, ListPriceColumn, row.price);
        grid.setCell(r, ListArticleColumn, row.article);
        grid.setCell(r, ListNumericCodeColumn, row.numericCode);
        grid.setCell(r, ListHoursColumn, FormatNumber(code, true, hours));
        grid.setCell(r, ListDaysColumn, IntToTextBlank(days));
        bool badPrice = false;
        const double price = TextToFloat(row.price, Settings.RoundBookPrices, badPrice);
        // badDays holds both dates and descriptions, as both end in the same message.
        if (badPrice) badDays << row.description;
        const double amount = RoundByCode(Settings.RoundBookAmounts, price * hours);
        grid.setCell(r, ListAmountColumn, FormatNumber(Settings.RoundBookAmounts, true, amount));
        sums[SumTotal] = RoundByCode(Settings.RoundBookAmounts, sums[SumTotal] + amount);
        // Every labour row is summarised under its kind, whatever its code: a price typed by
        // hand without an article is labour all the same. The table grows past its twelve rows.
        // Rows without a code are told apart by kind, description, unit and price.
        if (row.kind != MaterialsKind && !row.section) {
            // A code is enough to match, whatever the kind or price. The search is linear, and the
            // summary keeps the order in which the sorted rows first bring each article.
            auto it = std::find_if(summary.begin(), summary.end(), [&](const Summary& s) {
                if (s.code != shownCode) return false;
                return !shownCode.isEmpty() || (s.kind == row.kind && s.article == row.article &&
                                                s.unit == row.unit && IsZero(s.price - price));
            });
            // A new entry starts with zero quantity and amount, so the additions below serve new
            // and found entries alike.
            if (it == summary.end())
                it = summary.insert(summary.end(),
                                    Summary{shownCode, row.article, row.unit, 0, 0, 0, row.kind});
            it->article = row.article;
            it->unit = row.unit;
            // Quantity and amount add up, while article, unit and price follow the last row
            // merged. Rows of 8 hours at 20 and 2 at 30 under one code give quantity 10, amount
            // 220 and price 30.
            it->quantity = RoundByCode(Settings.RoundHours, it->quantity + hours);
            it->price = price;
            it->amount = RoundByCode(Settings.RoundBookAmounts, it->amount + amount);
            const int sum = row.kind == OrdinaryKind ? SumOrdinary : row.kind == OvertimeKind ? SumOvertime : SumHoliday;
            sums[std::size_t(sum)] = RoundByCode(Settings.RoundBookAmounts, sums[std::size_t(sum)] + amount);
        }
        ++r;
    }
    // Materials are what remains of the total, so the four parts agree with it: 1000 less 600, 150
    // and 50 leaves 200. The loop must have finished, as all four figures are still growing in it.
    sums[SumMaterials] =
        RoundByCode(Settings.RoundBookAmounts, sums[SumTotal] - sums[SumOrdinary] - sums[SumOvertime] - sums[SumHoliday]);

    PrepareEconomyTotalsGrid(totals);
    // The preparation sets the table back to its twelve rows, so it is enlarged only afterwards: 5
    // articles keep 13 rows with the heading, 20 get 21.
    totals.setRowCount(std::max(EconomyTotalsDataRows, int(summary.size())) + 1);
    for (std::size_t i = 0; i < summary.size(); ++i) {
        const Summary& s = summary[i];
        const int row = int(i) + 1;
        totals.setCell(row, EconomyTotalsCodeColumn, s.code);
        totals.setCell(row, EconomyTotalsDescriptionColumn, s.article);
        totals.setCell(row, EconomyTotalsUnitColumn, s.unit);
        totals.setCell(row, EconomyTotalsQuantityColumn, FormatNumber(Settings.RoundHours, false, s.quantity));
        totals.setCell(row, EconomyTotalsPriceColumn, FormatNumber(Settings.RoundBookPrices, false, s.price));
        totals.setCell(row, EconomyTotalsAmountColumn, FormatNumber(Settings.RoundBookAmounts, false, s.amount));
    }
    built.Values = sums;
    for (int i = 0; i < EconomySumCount; ++i)
        built.Texts[std::size_t(i)] = FormatNumber(Settings.RoundBookAmounts, false, sums[std::size_t(i)]);

    built.Messages << builder.wrongCategories;
    if (!unsplit.isEmpty())
        built.Messages << QStringLiteral("Ore non calcolate (orario \"alle\" precedente a \"dalle\" e \"Ore\" non indicate): ") +
                              unsplit.join(QStringLiteral("; "));
    if (!overDay.isEmpty())
        built.Messages << QStringLiteral("Ore oltre le 24 di un giorno, non ricalcolate: ") + overDay.join(QStringLiteral("; "));
    if (!badDays.isEmpty()) {
        // Several rows can share a description with an unreadable price; each text is named once.
        badDays.removeDuplicates();
        built.Messages << QStringLiteral("Dati numerici errati: ") + badDays.join(QStringLiteral("; "));
    }
    return built;
}

void ReportEconomyListBuild(const EconomyListBuilt& built) {
    if (!built.Messages.isEmpty()) ErrorBox(built.Messages.join(QLatin1Char('\n')));
}

QList<int> OrdersPastHalfMonth(const EconomyList& list, int month, int year, bool firstHalf) {
    // The half month comes from the arguments, not from the globals, so a change can be tested
    // before it is made. The second half of February 2023 has 28 - 15 = 13 days, so orders at
    // indexes 14 to 16 are returned. A month outside 1 to 12 counts as 16 days and returns
    // nothing.
    const int days = firstHalf ? 15 : (month >= 1 && month <= 12 ? DaysInMonth(month, year) - 15 : 16);
    QList<int> past;
    for (int j = days + 1; j <= EconomyDayCount; ++j)
        if (!list.EconomyDayOrders[std::size_t(j - 1)].isEmpty()) past << j;
    return past;
}

}  // namespace quib
