/*
 * Keeps one day's work order as text grids for materials, people and three labour tables, derives
 * the hours and amounts in them, and turns the whole into lines of text and back. A person's hours
 * or times are split into ordinary and overtime, and these are added up by category in the labour
 * tables and multiplied by the article's price. People are worked top down and before the labour
 * tables, because a row's ordinary hours depend on the rows above it. Loading fills the grids and
 * then recalculates; saving recalculates and then writes. Settings, working-time limits, order
 * date and default articles are shared globals, to be set beforehand.
 */
#include "accounting/work_order.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_rows.h"
#include "pricelists/article_editor.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"

#include <algorithm>

namespace quib {

// The date DayKindFromCode falls back on when an order's text holds no usable day code, so it has
// to be set before such a text is loaded.
DateParts WorkOrderDate;

namespace {

// One heading row plus one row per labour category. StoreDefaultLabourArticles and
// AdoptLabourDefaults read rows 1 to LabourCategories directly, so a labour table must not become
// shorter than this.
constexpr int kLabourStartRows = LabourCategories + 1;
// Columns written per row in the saved text, counted from column 1. Column 0 holds only the row
// label, which WriteWorkOrderHeadings makes again after a load.
constexpr int kMaterialTextColumns = 7;
constexpr int kPersonTextColumns = 7;
constexpr int kLabourTextColumns = 8;

int HoursCode() { return Settings.RoundHours; }

double ReadHours(const QString& text, bool& error) { return TextToFloat(text, HoursCode(), error); }

bool IsPlusCell(const QString& text) { return TrimBlanks(text) == QStringLiteral("+"); }

// A row counts as filled when column 1 or 2 holds something; a figure in another column alone does
// not count. Blank rows in between are included: with rows 1 and 4 filled the result is 4. An
// empty grid gives 0, so loops from 1 to the result do nothing.
int LastFilledRow(const TextGrid& grid) {
    for (int r = grid.rowCount() - 1; r >= 1; --r)
        if (NotBlank(grid.cellText(r, 1) + grid.cellText(r, 2))) return r;
    return 0;
}

// A line of user text that, trimmed, would read as a section end loses its first "#".
QString OrderTextLine(const QString& text) {
    const QString line = SingleLine(text);
    // The comparison uses the trimmed line because OrderLineReader trims before it looks for a
    // mark: a mark with blanks around it would end the section just the same.
    const QString trimmed = TrimBlanks(line);
    if (trimmed == QLatin1String(WorkOrderEndMark) || trimmed == QLatin1String(EconomyListEndMark))
        return line.mid(line.indexOf(QLatin1Char('#')) + 1);
    return line;
}

}  // namespace

// --- The order -------------------------------------------------------------------------------

WorkOrder::WorkOrder() { ClearWorkOrder(*this); }

QString DayKindCaption(int dayKind) {
    switch (dayKind) {
    case SaturdayOrder: return QStringLiteral("Sabato (Straordinario)");
    case HolidayOrder: return QStringLiteral("Festivo ");
    default: return QStringLiteral("Feriale (Ordinario)");
    }
}

QString LabourTableName(int table) {
    switch (table) {
    case OvertimeLabour: return QStringLiteral("Straordinario");
    case HolidayLabour: return QStringLiteral("Festivo");
    default: return QStringLiteral("Ordinario");
    }
}

// Column 0 is a label, not data, and is rebuilt here for however many rows the grids have, so this
// must run again after a grid has grown. The headings also serve as the column names quoted in the
// fault messages. Each list of captions must stay as long as its column count.
void WriteWorkOrderHeadings(WorkOrder& order) {
    static const char* const materials[] = {"N.", "Cod.", "Descrizione", "U.M.", "Q.tà", "Prezzo", "Importo", "Cod."};
    static const char* const people[] = {"N.",  "Art.",  "Nome Personale Presente", "Ore",
                                         "dalle", "alle", "Norm",                    "Stra"};
    static const char* const labour[] = {"",       "Cod.",    "Descrizione", "N.Op", "Ore",
                                         "Prezzo", "Importo", "U.M.",        "Cod."};
    for (int c = 0; c < MaterialColumnCount; ++c) order.Materials.setCell(0, c, QString::fromUtf8(materials[c]));
    for (int c = 0; c < PersonColumnCount; ++c) order.People.setCell(0, c, QString::fromUtf8(people[c]));
    for (TextGrid* g : {&order.Materials, &order.People})
        for (int r = 1; r < g->rowCount(); ++r) g->setCell(r, 0, IntToTextBlank(r));
    for (TextGrid& g : order.Labour) {
        for (int c = 0; c < LabourColumnCount; ++c) g.setCell(0, c, QString::fromUtf8(labour[c]));
        for (int r = 1; r < g.rowCount(); ++r) g.setCell(r, 0, QStringLiteral("Art. ") + QString::number(r));
    }
}

// Puts the order back to empty grids of the starting size. The headings come after the new grids,
// which replace whatever labels were there, and the cursor goes to the first cell below the
// heading and beside the label. The shared date and the default articles are not touched.
void ClearWorkOrder(WorkOrder& order) {
    order.Materials = TextGrid(WorkOrderStartRows, MaterialColumnCount);
    order.People = TextGrid(WorkOrderStartRows, PersonColumnCount);
    for (TextGrid& g : order.Labour) g = TextGrid(kLabourStartRows, LabourColumnCount);
    for (TextGrid* g : {&order.Materials, &order.People}) g->fixedColumns = 1;
    for (TextGrid& g : order.Labour) g.fixedColumns = 1;
    order.WorksDone.clear();
    order.Notes.clear();
    order.DayKind = WeekdayOrder;
    order.FieldCaptions = {};
    order.FieldValues = {};
    WriteWorkOrderHeadings(order);
    for (TextGrid* g : {&order.Materials, &order.People}) g->setCurrent(1, 1);
    for (TextGrid& g : order.Labour) g.setCurrent(1, 1);
}

int LastMaterialRow(const WorkOrder& order) { return LastFilledRow(order.Materials); }
int LastPersonRow(const WorkOrder& order) { return LastFilledRow(order.People); }
int LastLabourRow(const WorkOrder& order, int table) {
    if (table < 0 || table > 2) return 0;
    return LastFilledRow(order.Labour[std::size_t(table)]);
}

// Stored codes are the day kind plus one: 1, 2 and 3 give 0, 1 and 2. Other values fall back on
// the weekday of WorkOrderDate, where a day number above 5 gives SaturdayOrder. HolidayOrder comes
// only from a stored code, not from the date.
int DayKindFromCode(int code) {
    if (code >= 1 && code <= 3) return code - 1;
    return DayOfWeek(WorkOrderDate.day, WorkOrderDate.month, WorkOrderDate.year) > 5 ? SaturdayOrder : WeekdayOrder;
}

// --- Hours -----------------------------------------------------------------------------------

bool SplitWorkedHours(double& ordinary, double& overtime, const QString& hours, const QString& start,
                      const QString& end, bool allOvertime, bool& badNumber) {
    // With 0 ordinary hours before this span, the whole daily cap is still free.
    return SplitPersonHours(ordinary, overtime, hours, start, end, allOvertime, 0, badNumber);
}

// Splits one row's time into ordinary and overtime: take the span, move what lies outside the
// ordinary window to overtime, take off the lunch break, then move what exceeds the daily cap.
// With a window of 8 to 17, lunch 12 to 13 and a cap of 8, a day from 7 to 18 is 11 hours: 2
// outside and 9 inside, 8 after lunch, so 8 ordinary and 2 overtime. False means no split was
// possible, and both results are then 0.
bool SplitPersonHours(double& ordinary, double& overtime, const QString& hours, const QString& start,
                      const QString& end, bool allOvertime, double ordinaryBefore, bool& badNumber) {
    const double typed = ReadHours(hours, badNumber);
    const double f = ReadHours(start, badNumber);
    const double t = ReadHours(end, badNumber);
    ordinary = overtime = 0;
    // A start of 0 counts as no start, so the row then goes by its typed hours.
    const bool usable = f > 0 && f <= t;
    // Both times typed, the end before the start: the span is not split, and only typed hours
    // can stand for it.
    if (f > 0 && t > 0 && t < f && IsZero(typed)) return false;
    const double from = WorkOrderOrdinaryFrom;
    const double to = WorkOrderOrdinaryTo;
    const bool windowed = usable && to >= from;
    // When the times can be used and the window is valid, the span replaces the typed hours. Since
    // the span comes from the times again at each recalculation, overwriting the hours cell with
    // the net figure does not shorten the day a second time.
    const double worked = windowed ? t - f : typed;
    double o = 0;
    if (allOvertime) {
        o = worked;
    } else if (windowed) {
        // Each side tests whether the whole span lies beyond the window, otherwise the gap up to
        // the window would count as work. With a window of 8 to 17, a span of 5 to 7 gives 2 hours
        // here and not 3, and 18 to 20 likewise gives 2 and not 3.
        if (f < from) o += t < from ? t - f : from - f;
        if (t > to) o += f > to ? t - f : t - to;
    }
    double n = worked - o;
    if (usable && WorkOrderLunchTo > WorkOrderLunchFrom) {
        // The overlap of the break with the span, zero or negative when they do not meet. For
        // lunch 12 to 13, a day from 8 to 12.5 loses half an hour and a day from 14 to 18 loses
        // nothing.
        const double d = std::min(WorkOrderLunchTo, t) - std::max(WorkOrderLunchFrom, f);
        if (d > 0) {
            if (d <= n) {
                n -= d;
            } else {
                // The break comes off overtime as far as it goes, the rest off ordinary hours,
                // and never below nothing.
                const double fromOvertime = std::min(d - std::max(n, 0.0), std::max(o, 0.0));
                // With a break of 1 hour, 0.5 ordinary and 3 overtime, the ordinary part absorbs
                // 0.5 and overtime the other 0.5, which leaves 0 and 2.5. On an all-overtime day
                // the ordinary part is 0, so the whole break comes off overtime.
                o -= fromOvertime;
                n = std::max(n - (d - fromOvertime), 0.0);
            }
        }
    }
    // The cap is the person's for the day: what earlier rows took as ordinary counts against it.
    const double cap = std::max(HoursPerDay - std::max(ordinaryBefore, 0.0), 0.0);
    // An HoursPerDay of 0 or less switches the cap off. With 8 a day, 6 already taken on earlier
    // rows and 4 ordinary here, the cap is 2: 2 hours stay ordinary and 2 become overtime.
    if (HoursPerDay > 0 && n > cap) {
        o += n - cap;
        n = cap;
    }
    ordinary = RoundByCode(HoursCode(), n);
    overtime = RoundByCode(HoursCode(), o);
    return true;
}

// Checks only that a figure from hours to overtime reads as a number; the limits of a day belong
// to PersonHoursFault. An empty result means no fault, which is also the answer for a blank cell
// and for a row or column outside the range.
QString PersonNumberFault(const WorkOrder& order, int row, int column) {
    const TextGrid& g = order.People;
    if (row < 1 || row >= g.rowCount() || column < PersonHoursColumn || column > PersonOvertimeColumn)
        return QString();
    const QString text = TrimBlanks(g.cellText(row, column));
    double value = 0;
    if (text.isEmpty() || TryTextToFloat(text, HoursCode(), value)) return QString();
    return QStringLiteral("Riga ") + QString::number(row) + QStringLiteral(": \"") + g.cell(0, column) +
           QStringLiteral("\" ") + text + QStringLiteral(" non è un numero.");
}

// Adds the limits of a day to the number check: no more than DayHours worked, and start and end
// between 0 and DayHours. The ordinary and overtime columns get the number check alone. The
// messages spell out 24 as text, so they have to change along with DayHours.
QString PersonHoursFault(const WorkOrder& order, int row, int column) {
    const TextGrid& g = order.People;
    if (row < 1 || row >= g.rowCount()) return QString();
    if (QString fault = PersonNumberFault(order, row, column); !fault.isEmpty()) return fault;
    const QString rowText = QStringLiteral("Riga ") + QString::number(row) + QStringLiteral(": ");
    bool error = false;
    if (column == PersonHoursColumn) {
        const QString text = TrimBlanks(g.cellText(row, column));
        if (ReadHours(text, error) > DayHours)
            return rowText + QStringLiteral("\"Ore\" ") + text +
                   QStringLiteral(": in un giorno non si lavorano più di 24 ore.");
        return QString();
    }
    if (column == PersonStartColumn || column == PersonEndColumn) {
        const QString text = TrimBlanks(g.cellText(row, column));
        const double value = ReadHours(text, error);
        if (value < 0 || value > DayHours)
            return rowText + QStringLiteral("l'orario \"") +
                   (column == PersonStartColumn ? QStringLiteral("dalle") : QStringLiteral("alle")) +
                   QStringLiteral("\" ") + text + QStringLiteral(" deve essere compreso tra 0 e 24.");
        return QString();
    }
    return QString();
}

// After the row's own cells, adds up the hours column over the rows with the same name, above and
// below. Two rows of 14 and 12 hours each pass alone but make 26 together, which is a fault.
// Without a name there is nobody to add up for, so the row is checked by itself.
QString PersonDayHoursFault(const WorkOrder& order, int row) {
    for (int column = PersonHoursColumn; column <= PersonOvertimeColumn; ++column) {
        const QString fault = PersonHoursFault(order, row, column);
        if (!fault.isEmpty()) return fault;
    }
    const TextGrid& g = order.People;
    const QString name = TrimBlanks(g.cellText(row, PersonNameColumn));
    if (name.isEmpty()) return QString();
    bool error = false;
    double total = 0;
    const int last = std::max(LastPersonRow(order), row);
    for (int r = 1; r <= last; ++r)
        if (SamePerson(g.cellText(r, PersonNameColumn), name)) total += ReadHours(g.cellText(r, PersonHoursColumn), error);
    if (total > DayHours)
        return QStringLiteral("Riga ") + QString::number(row) + QStringLiteral(": ") + name + QStringLiteral(" ha in tutto ") +
               FormatHours(RoundByCode(HoursCode(), total)) +
               QStringLiteral(" ore nel giorno: in un giorno non si lavorano più di 24 ore.");
    return QString();
}

// Names match regardless of case and of blanks around them. Blank names match nothing, not even
// each other, so rows still without a name do not share a daily cap or an hours total.
bool SamePerson(const QString& a, const QString& b) {
    const QString x = TrimBlanks(a);
    return !x.isEmpty() && UpperText(x) == UpperText(TrimBlanks(b));
}

// Finds the first other row with the same name, searching from the top. The row found may lie
// above or below the given one; 0 means there is none.
int EarlierRowOfPerson(const WorkOrder& order, int row) {
    const TextGrid& g = order.People;
    if (row < 1 || row >= g.rowCount()) return 0;
    for (int r = 1; r < g.rowCount(); ++r)
        if (r != row && SamePerson(g.cellText(row, PersonNameColumn), g.cellText(r, PersonNameColumn))) return r;
    return 0;
}

// Recalculates one row, or leaves it untouched and notes the reason in the report. The checks come
// before the first cell is written, so a rejected row is not left half changed. The labour tables
// are not updated here; RecomputeLabourTables has to follow.
void RecomputePersonHours(WorkOrder& order, int row, bool force, HoursReport& report) {
    TextGrid& g = order.People;
    if (row < 1 || row >= g.rowCount()) return;
    // A figure that does not read: the row stays as it was typed or stored, for mending.
    for (int column = PersonHoursColumn; column <= PersonOvertimeColumn; ++column)
        if (!PersonNumberFault(order, row, column).isEmpty()) {
            report.badNumber = true;
            return;
        }
    // More than a day's hours: the row stays as it was typed or stored, and is named.
    if (!PersonHoursFault(order, row, PersonHoursColumn).isEmpty() ||
        !PersonHoursFault(order, row, PersonStartColumn).isEmpty() ||
        !PersonHoursFault(order, row, PersonEndColumn).isEmpty()) {
        if (!report.overDayRows.contains(row)) report.overDayRows.append(row);
        return;
    }
    // The person's ordinary hours on earlier rows of the day.
    double before = 0;
    // Reads the ordinary hours already standing in the rows above, so those rows must be up to
    // date first. Callers therefore go from the top down.
    for (int r = 1; r < row; ++r)
        if (SamePerson(g.cellText(r, PersonNameColumn), g.cellText(row, PersonNameColumn)))
            before += ReadHours(g.cellText(r, PersonOrdinaryColumn), report.badNumber);
    double n = 0, o = 0;
    // On a Saturday or holiday order the day kind makes all the worked time overtime, whatever the
    // ordinary window says.
    if (!SplitPersonHours(n, o, g.cellText(row, PersonHoursColumn), g.cellText(row, PersonStartColumn),
                          g.cellText(row, PersonEndColumn), order.DayKind != WeekdayOrder, before,
                          report.badNumber)) {
        report.unsplitRows.append(row);
        return;
    }
    // Without force or WorkOrderAutoHours only blank cells are filled, so figures typed by hand
    // stay. The hours cell takes the sum of the two parts, which makes it net of the lunch break.
    const bool overwrite = force || WorkOrderAutoHours;
    const std::pair<int, double> cells[] = {
        {PersonHoursColumn, n + o}, {PersonOrdinaryColumn, n}, {PersonOvertimeColumn, o}};
    for (const auto& [column, value] : cells)
        if (overwrite || IsBlank(g.cellText(row, column))) g.setCell(row, column, FormatHours(value));
}

namespace {

// One more person on row k of a table: "N.Op" + 1, "Ore" + hours, "Importo" again.
void AddLabourHours(TextGrid& table, int k, double hours, bool& error) {
    // Counts rows, not different people: someone entered on two rows with the same category adds
    // 2.
    const int people = TextToInt(table.cellText(k, LabourPeopleColumn), error) + 1;
    table.setCell(k, LabourPeopleColumn, FormatNumber(1, false, people));
    // The cells themselves hold the running totals, which is why RecomputeLabourTables blanks them
    // before the first call. The amount is taken from the new total each time instead of being
    // added up, so rounded amounts do not pile up: at a price of 30, 8 hours and then 4 give 12
    // hours and 360.
    const double sum = RoundByCode(HoursCode(), ReadHours(table.cellText(k, LabourHoursColumn), error) + hours);
    table.setCell(k, LabourHoursColumn, FormatNumber(HoursCode(), false, sum));
    const double price = TextToFloat(table.cellText(k, LabourPriceColumn), Settings.RoundBookPrices, error);
    table.setCell(k, LabourAmountColumn,
                  FormatNumber(Settings.RoundBookAmounts, true, RoundByCode(Settings.RoundBookAmounts, sum * price)));
}

}  // namespace

// Rebuilds people, hours and amounts of the three labour tables from the people grid. They are
// blanked first because AddLabourHours adds to what it finds; without that, a second run would
// double them. Codes, descriptions and prices stay.
void RecomputeLabourTables(WorkOrder& order, HoursReport& report) {
    for (TextGrid& table : order.Labour)
        for (int r = 1; r < table.rowCount(); ++r)
            for (int c : {LabourPeopleColumn, LabourHoursColumn, LabourAmountColumn}) table.setCell(r, c, QString());
    // The ordinary table alone decides which categories exist, for overtime as well. A person's
    // category is a row number in it, so 0, a negative number or one past its last filled row goes
    // to the report, and that person's hours are left out.
    const int lastLabour = LastLabourRow(order, OrdinaryLabour);
    const TextGrid& people = order.People;
    const int last = LastPersonRow(order);
    for (int row = 1; row <= last; ++row) {
        bool notInt = false;
        const int k = TextToInt(people.cellText(row, PersonCategoryColumn), notInt);
        if (k < 1 || k > lastLabour) {
            if (!report.unknownCategories.contains(k)) report.unknownCategories.append(k);
            continue;
        }
        const double hours = ReadHours(people.cellText(row, PersonHoursColumn), report.badNumber);
        const double extra = ReadHours(people.cellText(row, PersonOvertimeColumn), report.badNumber);
        // With 10 hours of which 2 are overtime, the ordinary table gets 8 when
        // TimeListNetOfOvertime is set and the full 10 when it is not. The 2 go to the other table
        // in both cases.
        const double ordinary = RoundByCode(HoursCode(), TimeListNetOfOvertime ? hours - extra : hours);
        if (IsNonZero(ordinary)) AddLabourHours(order.Labour[OrdinaryLabour], k, ordinary, report.badNumber);
        if (IsNonZero(extra)) {
            // Overtime on a Saturday order goes to the same table as weekday overtime; only a
            // holiday order uses the holiday table. The row is the same category k in either one.
            TextGrid& table = order.Labour[order.DayKind == HolidayOrder ? HolidayLabour : OvertimeLabour];
            AddLabourHours(table, k, extra, report.badNumber);
        }
    }
}

// Gathers the rows or codes of one kind of trouble into one message, so recalculating a long order
// does not open a box for each row.
void ReportHours(const HoursReport& report) {
    if (!report.overDayRows.isEmpty()) {
        QStringList rows;
        for (int r : report.overDayRows) rows.append(QString::number(r));
        ErrorBox(QStringLiteral("Ore oltre le 24 di un giorno, non ricalcolate: riga ") + rows.join(QStringLiteral(", ")));
    }
    if (!report.unsplitRows.isEmpty()) {
        QStringList rows;
        for (int r : report.unsplitRows) rows.append(QString::number(r));
        ErrorBox(QStringLiteral("Ore non calcolate (orario \"alle\" precedente a \"dalle\" e \"Ore\" non indicate): riga ") +
                 rows.join(QStringLiteral(", ")));
    }
    if (!report.unknownCategories.isEmpty()) {
        QStringList codes;
        for (int k : report.unknownCategories) codes.append(QString::number(k));
        ErrorBox(QStringLiteral("Codice Articolo (") + codes.join(QStringLiteral(", ")) + QStringLiteral(") inestistente"));
    }
    ReportBadNumber(report.badNumber, QString());
}

// Goes down the rows in order, since each one reads the ordinary hours of those above, and only
// then adds up the labour tables. The messages come last and cover both steps.
void RecomputeAllHours(WorkOrder& order, bool force) {
    HoursReport report;
    const int last = LastPersonRow(order);
    for (int row = 1; row <= last; ++row) RecomputePersonHours(order, row, force, report);
    RecomputeLabourTables(order, report);
    ReportHours(report);
}

// Rows above the changed one need no new split, because their cap looks only at rows above
// themselves. The labour tables are rebuilt in full, as the changed hours may belong to any
// category.
void RecomputeHoursRow(WorkOrder& order, int row) {
    HoursReport report;
    RecomputePersonHours(order, row, false, report);
    // The person's later rows of the day share the daily cap with this one.
    const int last = LastPersonRow(order);
    for (int r = row + 1; r <= last; ++r)
        if (SamePerson(order.People.cellText(r, PersonNameColumn), order.People.cellText(row, PersonNameColumn)))
            RecomputePersonHours(order, r, false, report);
    RecomputeLabourTables(order, report);
    ReportHours(report);
}

// --- Articles --------------------------------------------------------------------------------

namespace {

// Where a grid keeps its article cells, so that one routine fills both materials and labour. The
// alphanumeric code is not listed because it sits in column 1 in both.
struct ArticleCells {
    int code, unit, price, description;
};

void FillRowFromArticle(TextGrid& g, int row, const ArticleCells& cols, bool force) {
    if (row < 1 || row >= g.rowCount()) return;
    bool notInt = false;
    const int code = TextToInt(g.cellText(row, cols.code), notInt);
    // The lookup hands its result over in the shared BookCurrentArticle, which is read through a
    // reference below. No other lookup may come in between, or the row would mix two articles.
    LookupBookArticle(code, TrimBlanks(g.cellText(row, 1)));
    const ArticleBuffer& a = BookCurrentArticle;
    // PriceColumn chooses one of the three prices of an article; a value outside 0 to 2 gives a
    // price of 0.
    const double price = PriceColumn >= 0 && PriceColumn <= 2 ? a.Prices[std::size_t(PriceColumn)] : 0.0;
    const auto put = [&](int column, const QString& text) {
        if (force || IsBlank(g.cellText(row, column))) g.setCell(row, column, text);
    };
    put(cols.unit, a.Unit);
    put(cols.price, FormatNumber(Settings.RoundBookPrices, false, price));
    put(cols.description, TrimBlanks(JoinDescriptionLines(a.ShortText)));
    put(cols.code, CodeToText(a.Code));
    put(1, a.AlphaCode);
}

}  // namespace

// The amount is rewritten each time from price and quantity, so one typed by hand does not last. A
// quantity of 3 at 12.50 gives 37.50.
void RecomputeMaterialAmount(WorkOrder& order, int row) {
    TextGrid& g = order.Materials;
    if (row < 1 || row >= g.rowCount()) return;
    bool error = false;  // unreadable numbers count as 0 here
    const double price = TextToFloat(g.cellText(row, MaterialPriceColumn), Settings.RoundBookPrices, error);
    const double quantity = TextToFloat(g.cellText(row, MaterialQuantityColumn), Settings.RoundBookQuantities, error);
    g.setCell(row, MaterialAmountColumn,
              FormatNumber(Settings.RoundBookAmounts, true, RoundByCode(Settings.RoundBookAmounts, price * quantity)));
}

// The amount comes after the fill, which may just have put a new price in the row.
void FillMaterialRow(WorkOrder& order, int row, bool force) {
    FillRowFromArticle(order.Materials, row,
                       {MaterialCodeColumn, MaterialUnitColumn, MaterialPriceColumn, MaterialDescriptionColumn}, force);
    RecomputeMaterialAmount(order, row);
}

// Hours and amount are not touched here. A new price reaches the amount the next time
// RecomputeLabourTables runs.
void FillLabourRow(WorkOrder& order, int table, int row, bool force) {
    if (table < 0 || table > 2) return;
    FillRowFromArticle(order.Labour[std::size_t(table)], row,
                       {LabourCodeColumn, LabourUnitColumn, LabourPriceColumn, LabourDescriptionColumn}, force);
}

// Lets the user find an article by its alphanumeric code and puts it in a row of the materials or
// of one labour table. On false the row is as it was: the target or row was out of range, nothing
// was found, or the choice was not confirmed.
bool SearchWorkOrderArticle(WorkOrder& order, int target, int row, const QString& text) {
    TextGrid* g = nullptr;
    int codeColumn = MaterialCodeColumn;
    if (target == MaterialsTarget) {
        g = &order.Materials;
    } else if (target >= OrdinaryTarget && target <= HolidayTarget) {
        g = &order.Labour[std::size_t(target - OrdinaryTarget)];
        codeColumn = LabourCodeColumn;
    }
    if (!g || row < 1 || row >= g->rowCount()) return false;
    const PriceListSlot slot = 1;
    if (!PickArticleBy(true, slot, SearchAlphaCode, text)) return false;
    const int count = CountSelectedArticles(slot, 0);
    if (count == 0) return false;
    int node = NoArticle;
    // A single match is taken without asking, unless the settings want the list shown even then.
    // Several matches need the user's choice, which is read back from CurrentArticle.
    if (count != 1 || Settings.AlwaysShowFoundItem) {
        if (!ConfirmChosenArticle(slot)) return false;
        node = CurrentArticle[slot];
    } else {
        node = FirstSelectedArticle(slot, 0);
    }
    if (node == NoArticle) return false;
    const ArticleNode& a = ArticleList[slot][std::size_t(node)];
    // Both codes must be in the row before the fill, because the fill looks the article up from
    // these cells. It is forced so that nothing of the row's former article remains in the cells
    // it writes.
    g->setCell(row, codeColumn, CodeToText(a.Code));
    g->setCell(row, 1, a.AlphaCode);
    if (target == MaterialsTarget)
        FillMaterialRow(order, row, true);
    else
        FillLabourRow(order, target - OrdinaryTarget, row, true);
    return true;
}

bool LabourTableHasCode(const WorkOrder& order, int table) {
    if (table < 0 || table > 2) return false;
    const TextGrid& g = order.Labour[std::size_t(table)];
    for (int r = 1; r < g.rowCount(); ++r)
        if (NotBlank(g.cellText(r, LabourCodeColumn)) || NotBlank(g.cellText(r, LabourAlphaCodeColumn))) return true;
    return false;
}

// The defaults are kept by category first and by table second, so this walks the categories and
// looks at one table's entry in each.
bool LabourKindHasDefault(int table) {
    if (table < 0 || table > 2) return false;
    for (const auto& category : WorkOrderDataTexts)
        if (NotBlank(category[std::size_t(table)])) return true;
    return false;
}

// Without force, one code anywhere in the table is enough to leave it alone, so an order that
// already has its own articles keeps them.
void LoadDefaultLabourArticles(WorkOrder& order, int table, bool force) {
    if (table < 0 || table > 2) return;
    if (!force && LabourTableHasCode(order, table)) return;
    TextGrid& g = order.Labour[std::size_t(table)];
    for (int k = 1; k <= LabourCategories && k < g.rowCount(); ++k) {
        const QString code = TrimBlanks(WorkOrderDataTexts[std::size_t(k - 1)][std::size_t(table)]);
        // Written even when the default is blank: a forced load then clears the code of a category
        // without a default, and no article is looked up for it.
        g.setCell(k, LabourCodeColumn, code);
        if (code.isEmpty()) continue;
        // The default's numeric code decides the article, not a code left in the row.
        g.setCell(k, LabourAlphaCodeColumn, QString());
        FillLabourRow(order, table, k, true);
    }
}

// Copies the codes as they stand, blanks included, so an emptied code cell also removes that
// category's default.
void StoreDefaultLabourArticles(const WorkOrder& order, int table) {
    if (table < 0 || table > 2) return;
    const TextGrid& g = order.Labour[std::size_t(table)];
    for (int k = 1; k <= LabourCategories; ++k)
        WorkOrderDataTexts[std::size_t(k - 1)][std::size_t(table)] = TrimBlanks(g.cell(k, LabourCodeColumn));
}

// Takes defaults from the order only for a table that has none at all, and only codes that are not
// blank. One existing default is enough to protect the whole set of that table.
void AdoptLabourDefaults(const WorkOrder& order) {
    for (int table = 0; table < 3; ++table) {
        if (LabourKindHasDefault(table)) continue;
        const TextGrid& g = order.Labour[std::size_t(table)];
        for (int k = 1; k <= LabourCategories; ++k) {
            const QString code = TrimBlanks(g.cell(k, LabourCodeColumn));
            if (!code.isEmpty()) WorkOrderDataTexts[std::size_t(k - 1)][std::size_t(table)] = code;
        }
    }
}

// --- Grid commands ---------------------------------------------------------------------------

TextGrid& WorkOrderGridOf(WorkOrder& order, WorkOrderGrid grid, int table) {
    switch (grid) {
    case WorkOrderGrid::Materials: return order.Materials;
    case WorkOrderGrid::People: return order.People;
    case WorkOrderGrid::Labour: break;
    }
    // A table number out of range is brought to the nearest valid one, -1 to 0 and 5 to 2, so
    // there is a grid to return in each case.
    return order.Labour[std::size_t(std::clamp(table, 0, 2))];
}

// Moves the rows below up by one and blanks the last, so the row count and the labels in column 0
// stay. In a labour table the later articles thereby change category, as people refer to them by
// row number. Nothing is recalculated here.
void DeleteWorkOrderRow(WorkOrder& order, WorkOrderGrid grid, int table, int row) {
    TextGrid& g = WorkOrderGridOf(order, grid, table);
    if (row < 1 || row >= g.rowCount()) return;
    for (int r = row; r + 1 < g.rowCount(); ++r)
        for (int c = 1; c < g.columnCount(); ++c) g.setCell(r, c, g.cellText(r + 1, c));
    for (int c = 1; c < g.columnCount(); ++c) g.setCell(g.rowCount() - 1, c, QString());
}

void ClearWorkOrderGrid(WorkOrder& order, WorkOrderGrid grid, int table) {
    TextGrid& g = WorkOrderGridOf(order, grid, table);
    for (int r = 1; r < g.rowCount(); ++r)
        for (int c = 1; c < g.columnCount(); ++c) g.setCell(r, c, QString());
}

// Tells why a cell's figure cannot be taken, or returns an empty text. People are checked against
// the hours of a day; in the other grids the figure must read, must hold to the cent, and must
// also give an amount that does.
QString WorkOrderCellFault(const WorkOrder& order, WorkOrderGrid grid, int table, int row, int column) {
    if (grid == WorkOrderGrid::People)
        return column >= PersonHoursColumn && column <= PersonOvertimeColumn ? PersonDayHoursFault(order, row)
                                                                             : QString();
    const bool materials = grid == WorkOrderGrid::Materials;
    const TextGrid& g = materials ? order.Materials : order.Labour[std::size_t(std::clamp(table, 0, 2))];
    if (row < 1 || row >= g.rowCount()) return QString();
    const int priceColumn = materials ? int(MaterialPriceColumn) : int(LabourPriceColumn);
    // With the price, the figure it multiplies: the quantity, or the table's hours.
    const int otherColumn = materials ? int(MaterialQuantityColumn) : int(LabourHoursColumn);
    // Labour hours are not checked as a typed figure because RecomputeLabourTables fills them in;
    // in a labour table only the price is.
    if (column != priceColumn && !(materials && column == otherColumn)) return QString();
    const QString place = (materials ? QStringLiteral("Riga ") : QStringLiteral("Art. ")) + QString::number(row) +
                          QStringLiteral(": \"");
    const auto read = [&](int c, double& value) {
        const int code = c == priceColumn ? Settings.RoundBookPrices
                         : materials      ? Settings.RoundBookQuantities
                                          : Settings.RoundHours;
        return TryTextToFloat(g.cellText(row, c), code, value);
    };
    double typed = 0;
    const QString text = TrimBlanks(g.cellText(row, column));
    if (!read(column, typed)) return place + g.cell(0, column) + QStringLiteral("\" ") + text + QStringLiteral(" non è un numero.");
    if (!FigureHeldToTheCent(typed))
        return place + g.cell(0, column) + QStringLiteral("\" ") + text + QLatin1Char(' ') + FigureBeyondText() +
               QLatin1Char('.');
    double other = 0;
    // If the other factor does not read, the product cannot be judged, and this cell is not blamed
    // for it.
    if (!read(column == priceColumn ? otherColumn : priceColumn, other)) return QString();
    // Two figures that each hold to the cent can still multiply to one that does not, so the
    // amount is tested as well and the message names both factors.
    const double amount = RoundByCode(Settings.RoundBookAmounts, typed * other);
    if (FigureHeldToTheCent(amount)) return QString();
    return place + g.cell(0, materials ? int(MaterialAmountColumn) : int(LabourAmountColumn)) + QStringLiteral("\" (") +
           g.cell(0, otherColumn) + QStringLiteral(" x ") + g.cell(0, priceColumn) + QStringLiteral(") ") +
           FormatNumber(Settings.RoundBookAmounts, false, amount) + QLatin1Char(' ') + FigureBeyondText() + QLatin1Char('.');
}

// Returns the first fault found, in the order people, materials, labour. People are checked here
// only for figures that do not read, not for the limits of a day.
QString WorkOrderFiguresFault(const WorkOrder& order) {
    for (int r = 1; r < order.People.rowCount(); ++r)
        for (int c = PersonHoursColumn; c <= PersonOvertimeColumn; ++c)
            if (QString fault = PersonNumberFault(order, r, c); !fault.isEmpty()) return fault;
    for (int r = 1; r < order.Materials.rowCount(); ++r)
        for (int c : {MaterialQuantityColumn, MaterialPriceColumn})
            if (QString fault = WorkOrderCellFault(order, WorkOrderGrid::Materials, 0, r, c); !fault.isEmpty())
                return fault;
    // The three tables number their rows alike, so the table's name goes in front: "Art. 3" alone
    // would not say which one is meant.
    for (int t = 0; t < 3; ++t)
        for (int r = 1; r < order.Labour[std::size_t(t)].rowCount(); ++r)
            if (QString fault = WorkOrderCellFault(order, WorkOrderGrid::Labour, t, r, LabourPriceColumn); !fault.isEmpty())
                return LabourTableName(t) + QStringLiteral(", ") + fault;
    return QString();
}

// Finishes the cell under the cursor: copy from above, check, dependent figures, then the cursor.
// The result says whether the order changed, which can be true even when a fault stops the rest,
// because a copied value stays in the cell.
bool WorkOrderGridKey(WorkOrder& order, WorkOrderGrid grid, int table, bool enter) {
    TextGrid& g = WorkOrderGridOf(order, grid, table);
    const int row = g.currentRow;
    const int column = g.currentColumn;
    if (row < 1 || row >= g.rowCount() || column < 1 || column >= g.columnCount()) return false;
    bool changed = false;
    // A "+" stands for the cell above. It is replaced before the check, which would otherwise
    // reject it as a number, and not in row 1, where only the heading lies above.
    if (row > 1 && IsPlusCell(g.cellText(row, column))) {
        g.setCell(row, column, g.cell(row - 1, column));
        changed = true;
    }
    // A figure the order cannot take stays for mending, and so does the cursor.
    if (const QString fault = WorkOrderCellFault(order, grid, table, row, column); !fault.isEmpty()) {
        ErrorBox(fault);
        return changed;
    }
    int nextRow = row;
    int nextColumn = column + 1;
    switch (grid) {
    case WorkOrderGrid::Materials:
        if (column == MaterialAlphaCodeColumn) {
            FillMaterialRow(order, row, false);
            changed = true;
        } else if (column >= MaterialQuantityColumn && column <= MaterialAmountColumn) {
            // The range includes the amount column, so a typed amount is at once replaced by price
            // times quantity.
            RecomputeMaterialAmount(order, row);
            changed = true;
        }
        // The article has just supplied description and unit, so the cursor skips to the quantity.
        // From the quantity onwards the row is taken as done and the cursor goes to the start of
        // the next.
        if (column == MaterialAlphaCodeColumn) nextColumn = MaterialQuantityColumn;
        if (column >= MaterialQuantityColumn) nextRow = row + 1, nextColumn = 1;
        break;
    case WorkOrderGrid::People:
        if (column == PersonNameColumn) {
            g.setCell(row, column, CapitalizeWords(g.cellText(row, column)));
            changed = true;
        } else if (column >= PersonHoursColumn) {
            // Not only this row: later rows of the same person and the labour tables follow as
            // well.
            RecomputeHoursRow(order, row);
            changed = true;
        }
        // Hours that are present make the times unnecessary, so the row is done. The cell is read
        // after the recalculation and may have been filled by it. With blank hours the cursor goes
        // on to the start and end times.
        if ((column == PersonHoursColumn && NotBlank(g.cellText(row, column))) || column >= PersonEndColumn)
            nextRow = row + 1, nextColumn = 1;
        break;
    case WorkOrderGrid::Labour:
        if (column == LabourAlphaCodeColumn) {
            FillLabourRow(order, table, row, false);
            changed = true;
        }
        if (column == LabourAlphaCodeColumn || column > LabourAmountColumn) nextRow = row + 1, nextColumn = 1;
        break;
    }
    if (enter) {
        // The grid does not grow here: on the last row the cursor stays in that row, even when it
        // goes back to column 1.
        if (nextRow >= g.rowCount()) nextRow = g.rowCount() - 1;
        nextColumn = std::min(nextColumn, g.columnCount() - 1);
        g.setCurrent(nextRow, nextColumn);
    }
    return changed;
}

// A blank caption is filled from the custom labels, and from a fixed word if that label is blank
// too. Captions that came with the order are kept, and the field values are not touched.
void ApplyWorkOrderFieldFallbacks(WorkOrder& order) {
    if (IsBlank(order.FieldCaptions[0])) {
        order.FieldCaptions[0] = CustomFieldLabels[6];
        if (IsBlank(order.FieldCaptions[0]))
            order.FieldCaptions[0] = Settings.InitAccountingForPublicBodies ? QStringLiteral("Acquedotti")
                                                                            : QStringLiteral("Parte d'opera");
    }
    if (IsBlank(order.FieldCaptions[1])) {
        order.FieldCaptions[1] = CustomFieldLabels[7];
        if (IsBlank(order.FieldCaptions[1])) order.FieldCaptions[1] = QStringLiteral("Comune");
    }
}

// --- Text ------------------------------------------------------------------------------------

namespace {

// The lines of a day's text taken one by one, trimmed; past the end every line is empty and
// the end flag stops every later section. A line break inside a line (a lone CR) reads as the
// blank the writer would put there, so a text reads the same once written again.
class OrderLineReader {
public:
    explicit OrderLineReader(const QStringList& lines) : lines_(lines) {}
    QString next() {
        // The end flag is set by a read past the last line, not by reading that line itself, so
        // atEnd can still be false when left is 0.
        if (pos_ >= lines_.size()) {
            end_ = true;
            return QString();
        }
        return TrimBlanks(SingleLine(lines_[pos_++]));
    }
    // Lines read and dropped: nothing is built of them.
    void skip(qsizetype n) {
        // Compared with what is left, not added first, so a huge n cannot carry the position past
        // the end. Skipping exactly the remaining lines does not set the end flag.
        if (n > lines_.size() - pos_) {
            pos_ = lines_.size();
            end_ = true;
            return;
        }
        pos_ += std::max<qsizetype>(n, 0);
    }
    bool atEnd() const { return end_; }
    int left() const { return int(lines_.size() - pos_); }
    qsizetype position() const { return pos_; }
    // A count: negative reads 0, and more than the lines left is cut to them.
    int count(bool& error) {
        const int n = TextToInt(next(), error);
        // With 9 lines left after it, a stated count of 500 reads as 9: each cell needs a line of
        // its own, so more could not follow anyway.
        return std::clamp(n, 0, std::max(left(), 0));
    }
    void skipToMark() {
        while (!end_ && next() != QLatin1String(WorkOrderEndMark)) {
        }
    }
    QStringList linesToMark() {
        QStringList out;
        while (!end_) {
            const QString line = next();
            // The end is tested again after the read, so the empty line that stands for the end of
            // the text is not added as one of the user's. The mark is consumed, which leaves the
            // next read at the following section.
            if (end_ || line == QLatin1String(WorkOrderEndMark)) break;
            out.append(line);
        }
        return out;
    }

private:
    // Held by reference, so the list of lines must outlive the reader.
    const QStringList& lines_;
    qsizetype pos_ = 0;
    bool end_ = false;
};

WorkOrderCounts ReadCounts(OrderLineReader& in, bool& error) {
    in.next();  // the version
    WorkOrderCounts c;
    // The order of this list is the order in the text, rows before columns for materials, people
    // and labour, and must match what WorkOrderText writes.
    for (int* n : {&c.materialRows, &c.materialColumns, &c.personRows, &c.personColumns, &c.labourRows,
                   &c.labourColumns})
        *n = in.count(error);
    return c;
}

// A grid grows with the rows its text really holds, not with the count it states: a count
// says nothing of what follows, so memory follows the text's size. Fifty blank rows follow the
// last row read, for typing.
void GrowForRow(TextGrid& g, int row, int spare) {
    // Row indexes include the heading, so a row needs a row count one higher: a table with 7 rows,
    // 0 to 6, goes to 8 for row 7 with no spare. It only grows, so the starting size remains the
    // minimum.
    if (row + spare >= g.rowCount()) g.setRowCount(row + spare + 1);
}

// A row's cells past the grid's columns are read and dropped: what a reading keeps, and what
// it costs, is bounded by the grid the counts fill, whatever the column count says.
void ReadCells(OrderLineReader& in, TextGrid& g, int rows, int columns) {
    // Rows of no cells hold nothing, however many the count says.
    if (columns <= 0) return;
    // Stops as soon as the lines run out, before the grid grows for a row that has no text.
    for (int r = 1; r <= rows && in.left() > 0; ++r) {
        GrowForRow(g, r, 50 - 1);
        for (int c = 1; c <= columns && !in.atEnd(); ++c) {
            if (c >= g.columnCount()) {
                // Skips the rest of the row so that the next one starts at its own first cell.
                // With 10 columns in the text and 8 in the grid, c is 8 and three lines are
                // dropped, for columns 8, 9 and 10.
                in.skip(qsizetype(columns) - c + 1);
                break;
            }
            g.setCell(r, c, in.next());
        }
    }
}

// The labour section's stored row count. The old six-category form stored 12 for six rows;
// 12 is taken for six only when the section holds no more than six rows' cells, so a text with
// rows 7 to 12 reads back as written.
int LabourRowsOfCount(const QStringList& lines, qsizetype sectionStart, int count, int columns) {
    if (count != 2 * LabourCategories) return count;
    // Each cell of a row has three lines, one per table. With 8 columns, twelve full rows take 288
    // lines; six rows take 144 and the closing zero, so the count falls short and the section is
    // read as six rows. The search stops at 288 and does not run through the rest of a long text.
    const qsizetype twelveRows = qsizetype(count) * std::max(columns, 0) * 3;
    qsizetype held = 0;
    for (qsizetype i = sectionStart; i < lines.size() && held < twelveRows; ++i, ++held)
        if (TrimBlanks(SingleLine(lines.at(i))) == QLatin1String(WorkOrderEndMark)) break;
    return held >= twelveRows && columns > 0 ? count : LabourCategories;
}

}  // namespace

WorkOrderCounts WorkOrderTextCounts(const QStringList& lines) {
    OrderLineReader in(lines);
    bool error = false;
    return ReadCounts(in, error);
}

namespace {

// Reads the order; the recomputation's messages go into collect when given, else are shown.
WorkOrderCounts ReadWorkOrder(WorkOrder& order, const QStringList& lines, HoursReport* collect) {
    OrderLineReader in(lines);
    bool error = false;
    order.FieldCaptions = {};
    const WorkOrderCounts counts = ReadCounts(in, error);
    ClearWorkOrder(order);

    // Passes over the filler lines after the counts, whatever their number, up to the mark that
    // opens the materials.
    in.skipToMark();
    ReadCells(in, order.Materials, counts.materialRows, counts.materialColumns);
    in.skipToMark();
    ReadCells(in, order.People, counts.personRows, counts.personColumns);
    in.skipToMark();
    // The position must be taken right after the mark, where the first labour cell stands, because
    // the lines held are counted from there.
    const int labourRows = LabourRowsOfCount(lines, in.position(), counts.labourRows, counts.labourColumns);
    for (int r = 1; r <= labourRows && counts.labourColumns > 0 && in.left() > 0; ++r) {
        for (TextGrid& g : order.Labour) GrowForRow(g, r, 0);
        for (int c = 1; c <= counts.labourColumns && !in.atEnd(); ++c) {
            // The three tables share their columns.
            if (c >= order.Labour[OrdinaryLabour].columnCount()) {
                // Three lines for each dropped column, one per table. With 10 columns in the text
                // and 9 in the tables, c is 9 and six lines are skipped.
                in.skip(3 * (qsizetype(counts.labourColumns) - c + 1));
                break;
            }
            for (TextGrid& g : order.Labour) g.setCell(r, c, in.next());
        }
    }
    // Needed a second time because rows added while reading have no label in column 0 yet.
    WriteWorkOrderHeadings(order);

    in.skipToMark();
    order.WorksDone = in.linesToMark();
    order.Notes = in.linesToMark();
    // The day kind must be known before the hours are recalculated, since it decides whether the
    // whole day is overtime. A code outside 1 to 3 takes the kind from WorkOrderDate.
    order.DayKind = DayKindFromCode(TextToInt(in.next(), error));
    order.FieldCaptions[0] = in.next();
    order.FieldValues[0] = in.next();
    order.FieldCaptions[1] = in.next();
    order.FieldValues[1] = in.next();
    ApplyWorkOrderFieldFallbacks(order);
    in.skipToMark();
    // With a report from the caller nothing is shown from here: faults are added to it, and a bad
    // number noted earlier stays noted. Either way the recalculation is not forced, so stored
    // figures stay unless WorkOrderAutoHours is set.
    if (collect) {
        collect->badNumber = collect->badNumber || error;
        const int last = LastPersonRow(order);
        for (int row = 1; row <= last; ++row) RecomputePersonHours(order, row, false, *collect);
        RecomputeLabourTables(order, *collect);
        return counts;
    }
    ReportBadNumber(error, QString());
    RecomputeAllHours(order, false);
    return counts;
}

}  // namespace

// With countsOnly the order is left as it is and only the stated counts are returned, cut to the
// lines that follow them.
WorkOrderCounts LoadWorkOrder(WorkOrder& order, const QStringList& lines, bool countsOnly) {
    if (countsOnly) {
        OrderLineReader in(lines);
        bool error = false;
        return ReadCounts(in, error);
    }
    return ReadWorkOrder(order, lines, nullptr);
}

// For a caller that gathers the findings itself, for example over several orders, and can show
// them once with ReportHours.
WorkOrderCounts LoadWorkOrder(WorkOrder& order, const QStringList& lines, HoursReport& report) {
    return ReadWorkOrder(order, lines, &report);
}

// Writes the order as it stands, without recalculating. The sequence of counts, marks and cells is
// what ReadWorkOrder expects, so a change here needs the same change there.
QStringList WorkOrderText(const WorkOrder& order) {
    QStringList out;
    const int m = LastMaterialRow(order);
    const int p = LastPersonRow(order);
    // The three tables share one row count: the longest of them, so a row filled only in the
    // overtime or holiday table is kept.
    int l = 0;
    for (int t = 0; t < 3; ++t) l = std::max(l, LastLabourRow(order, t));
    const QString zero = QStringLiteral("0");
    const QString mark = QLatin1String(WorkOrderEndMark);
    out << QLatin1String(WorkOrderVersion) << IntToTextBlank(m) << IntToTextBlank(kMaterialTextColumns)
        << IntToTextBlank(p) << IntToTextBlank(kPersonTextColumns) << IntToTextBlank(l)
        << IntToTextBlank(kLabourTextColumns);
    // Filler lines that the reader skips by looking for the next mark, not by counting them.
    for (int i = 0; i < 10; ++i) out << zero;
    out << mark;
    for (int r = 1; r <= m; ++r)
        for (int c = 1; c <= kMaterialTextColumns; ++c) out << OrderTextLine(order.Materials.cellText(r, c));
    out << zero << mark;
    for (int r = 1; r <= p; ++r)
        for (int c = 1; c <= kPersonTextColumns; ++c) out << OrderTextLine(order.People.cellText(r, c));
    out << zero << mark;
    // For each cell the three tables follow one another before the next column, the same
    // interleaving the reader undoes.
    for (int r = 1; r <= l; ++r)
        for (int c = 1; c <= kLabourTextColumns; ++c)
            for (const TextGrid& g : order.Labour) out << OrderTextLine(g.cellText(r, c));
    out << zero << mark;
    for (const QString& line : order.WorksDone) out << OrderTextLine(line);
    out << mark;
    for (const QString& line : order.Notes) out << OrderTextLine(line);
    out << mark;
    // Stored as 1 to 3, one more than the day kind, which is the form DayKindFromCode turns back.
    // A kind out of range is brought to the nearest valid one.
    out << QString::number(std::clamp(order.DayKind, 0, 2) + 1);
    for (int i = 0; i < 2; ++i)
        out << OrderTextLine(order.FieldCaptions[std::size_t(i)]) << OrderTextLine(order.FieldValues[std::size_t(i)]);
    for (int i = 0; i < 15; ++i) out << zero;
    out << mark;
    return out;
}

// Recalculates first so that the text carries current figures. This can change the order itself
// and show messages; use WorkOrderText for the lines alone.
QStringList SaveWorkOrder(WorkOrder& order) {
    RecomputeAllHours(order, false);
    return WorkOrderText(order);
}

}  // namespace quib
