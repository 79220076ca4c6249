/*
 * Runs the cost analysis: it reads the registrations of the ticked sites over a date range, sums
 * the selected ones into slots by period, code or site, and turns the slots into a grid that can
 * be sorted, switched off row by row, charted, printed and saved as a configuration.
 * RunCostAnalysis drives the chain from collection through slots and table to grid, and
 * CostAnalysisState carries the result of each stage to the next. PrepareCostAnalysis sets the
 * state up before a first run. Sorting, charts and print work on the grid rather than on the
 * slots, so they follow what the user sees.
 */
#include "costbook/cost_analysis.h"

#include "core/config_sets.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "costbook/cost_codes.h"
#include "costbook/cost_files.h"
#include "costbook/cost_range.h"
#include "printing/grid_print_service.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quib {

// The last range used lives outside CostAnalysisState, so a state prepared later starts from it
// instead of the whole year.
bool CostAnalysisRangeKept = false;
DateParts CostAnalysisFrom;
DateParts CostAnalysisTo;

void ResetCostAnalysisMemory() {
    CostAnalysisRangeKept = false;
    CostAnalysisFrom = {};
    CostAnalysisTo = {};
}

namespace {

// These words are stored in the grid cells and compared as text by the toggle and the chart code,
// so both must keep using the same constants.
const QString kActive = QStringLiteral("Si");
const QString kInactive = QStringLiteral("No");

// Years in labels have at least two digits.
QString YearText(int y) { return y >= 0 && y < 10 ? QStringLiteral("0%1").arg(y) : QString::number(y); }

// Months 1 to 3 give 1, 4 to 6 give 2, and so on; anything above 9 gives 4, so the month must
// already be valid.
int Quarter(int m) { return m <= 3 ? 1 : m <= 6 ? 2 : m <= 9 ? 3 : 4; }
int Half(int m) { return m <= 6 ? 1 : 2; }

// Keyed groupings hand out slots in the order the keys first turn up; the others compute the slot
// from the date through CostPeriodSlot.
bool IsKeyedGrouping(int grouping) { return grouping == GroupCodes || grouping == GroupSites; }

// The amount of a grid cell as the charts read it: whole units; false when it does not read.
bool ChartAmount(const QString& text, double& value) {
    value = 0;
    // A blank cell counts as a readable zero, so it still takes its place on the chart.
    if (text.trimmed().isEmpty()) return true;
    return ParseNumber(text, 1, value);
}

}  // namespace

QString CostGroupingName(int grouping) {
    // The position in this list is the grouping number itself, so the order must follow the Group
    // constants; a number outside the list gives an empty name.
    static const char* const names[] = {"Totali Mese", "gg Settimana", "Quindicina", "Mese", "Trimestre",
                                        "Semestre",    "Anno",         "Codici",     "Conti"};
    return grouping >= 0 && grouping < GroupingCount ? QString::fromLatin1(names[grouping]) : QString();
}

QString CostGroupingHeader(int grouping) {
    if (grouping == GroupMonthTotals) return QStringLiteral("Totali x Mese");
    if (grouping == GroupSites) return QStringLiteral("Cantieri");
    return CostGroupingName(grouping);
}

QString CostUseName(int use) {
    switch (use) {
    case UseIncome: return QStringLiteral("Entrate");
    case UseExpense: return QStringLiteral("Uscite");
    case UseBalance: return QStringLiteral("Saldo");
    default: return QString();
    }
}

QString CostChartKindLabel(int kind) {
    switch (kind) {
    case ChartRunningMean: return QStringLiteral("Grafico a valori medi");
    case ChartCumulative: return QStringLiteral("Grafico cumulativo");
    case ChartWithMean: return QStringLiteral("Grafico + media");
    case ChartMovingMean: return QStringLiteral("Grafico con media rel.");
    default: return QString();
    }
}

int CostPeriodSlot(int grouping, int d, int m, int y, int m0, int y0) {
    // Slots count from 1 at the period holding the start month m0 of year y0, whatever the start
    // day. From November 2023, February 2024 is month slot 2 + 12 - 11 + 1 = 4 and quarter slot 2.
    // From March, the 20th of March is fortnight slot 2 + 6 - 6 = 2, and the 3rd of April is slot
    // 3.
    switch (grouping) {
    // Month totals and weekdays ignore the year, so March of two different years lands in the same
    // slot 3.
    case GroupMonthTotals: return m;
    case GroupWeekday: return DayOfWeek(d, m, y);
    case GroupFortnight: return (d <= 15 ? 1 : 2) + 2 * m + 24 * (y - y0) - 2 * m0;
    case GroupMonth: return m + 12 * (y - y0) - m0 + 1;
    case GroupQuarter: return Quarter(m) + 4 * y - Quarter(m0) - 4 * y0 + 1;
    case GroupHalfYear: return Half(m) + 2 * y - Half(m0) - 2 * y0 + 1;
    case GroupYear: return y - y0 + 1;
    default: return 0;
    }
}

QString CostPeriodLabel(int grouping, int d, int m, int y) {
    static const char* const weekdays[] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
    // The label must be the same for every date CostPeriodSlot puts in one slot, because a slot
    // keeps the label of the first registration that reaches it. The 20th of March 2024 reads
    // "2.3.2024" by fortnight and "1.2024" by quarter.
    switch (grouping) {
    case GroupMonthTotals: return MonthName(m);
    case GroupWeekday: {
        const int w = DayOfWeek(d, m, y);
        return w >= 1 && w <= 7 ? QString::fromLatin1(weekdays[w - 1]) : QString();
    }
    case GroupFortnight: return QStringLiteral("%1.%2.%3").arg(d <= 15 ? 1 : 2).arg(m).arg(YearText(y));
    case GroupMonth: return MonthShortName(m) + QLatin1Char('.') + YearText(y);
    case GroupQuarter: return QStringLiteral("%1.%2").arg(Quarter(m)).arg(YearText(y));
    case GroupHalfYear: return QStringLiteral("%1.%2").arg(Half(m)).arg(YearText(y));
    case GroupYear: return YearText(y);
    default: return QString();
    }
}

void SetCostAnalysisHeadings(CostAnalysisState& state, bool afterRun) {
    TextGrid& g = state.grid;
    // A grid that already has the right columns keeps its rows, so the headings can be rewritten
    // over a filled table. Otherwise it is given at least a heading row and one row below it.
    if (g.columnCount() != AnColumnCount || g.rowCount() < 1) g.resize(std::max(g.rowCount(), 2), AnColumnCount);
    g.fixedRows = 1;
    // The grouping of the last run wins over the one now chosen in the settings, since the rows
    // still show that run.
    const int grouping = state.groupingRun >= 0 ? state.groupingRun : state.settings.grouping;
    g.setCell(0, AnColLabel, afterRun ? CostGroupingHeader(grouping) : QString());
    g.setCell(0, AnColValue, afterRun ? CostUseName(state.settings.use) : QStringLiteral("Valore"));
    g.setCell(0, AnColPercent, QStringLiteral("%"));
    g.setCell(0, AnColActive, QStringLiteral("Attivo"));
    g.setCell(0, AnColNumber, QStringLiteral("N."));
}

void PrepareCostAnalysis(CostAnalysisState& state) {
    // Dropping the collected registrations makes the next run read the sheets again, even for the
    // same range and sites.
    state.collectedValid = false;
    state.collected.clear();
    state.analysed = 0;
    // A negative groupingRun means that no run is on show; CostAnalysisLastRow then reports no
    // rows to sort, toggle or chart.
    state.groupingRun = -1;
    state.table.clear();
    state.grid = TextGrid(2, AnColumnCount);
    SetCostAnalysisHeadings(state, false);
    // The first time, the range is the whole of CostYear; after that it is whatever the last
    // accepted run used.
    if (!CostAnalysisRangeKept) {
        CostAnalysisFrom = {1, 1, CostYear};
        CostAnalysisTo = {31, 12, CostYear};
        CostAnalysisRangeKept = true;
    }
    CostAnalysisSettings& s = state.settings;
    s.from = CostAnalysisFrom;
    s.to = CostAnalysisTo;
    s.chartLabels = std::clamp(CostChartLabels, 0, 2);
    s.labelLength = ChartLabelLength;
    s.divide = CostAnalysisDivide;
    // The divisor is kept as text while it is being edited, and StoreCostAnalysisPreferences turns
    // it back into a number.
    s.divisorText = FormatNumber(10, false, CostAnalysisDivisor);
    s.sites[0] = CostSiteFile;
    s.siteTicked[0] = !CostSiteFile.trimmed().isEmpty();
    state.caption = QStringLiteral("Analisi");
}

void StoreCostAnalysisPreferences(const CostAnalysisSettings& settings) {
    // The opposite of what PrepareCostAnalysis loads: these globals supply the starting values the
    // next time a state is prepared.
    CostChartLabels = settings.chartLabels;
    ChartLabelLength = settings.labelLength;
    CostAnalysisDivide = settings.divide;
    CostAnalysisDivisor = TextToFloatMsg(settings.divisorText, 10);
}

void CollectCostRegistrations(CostAnalysisState& state) {
    const CostAnalysisSettings& s = state.settings;
    // Both lists are rebuilt from nothing, so damage found by an earlier run doesn't refuse this
    // one.
    state.collected.clear();
    state.damaged.clear();
    QStringList seen;
    for (int i = 0; i < CostAnalysisSites; ++i) {
        if (!s.siteTicked[std::size_t(i)]) continue;
        const QString site = SiteOfPath(s.sites[std::size_t(i)].trimmed());
        if (site.isEmpty()) continue;
        // A site named in two boxes counts once.
        if (std::any_of(seen.cbegin(), seen.cend(), [&](const QString& other) {
                return other == site || SameFile(GetSiteHeaderFileName(other), GetSiteHeaderFileName(site));
            }))
            continue;
        // The site is noted before its months are visited, so a later box naming the same one is
        // skipped and its amounts aren't doubled.
        seen << site;
        VisitCostRange(
            site, s.from, s.to,
            [&](const CostRangeMonth& month, const RecPNCO& r) {
                RecListaCli item;
                // Prezzo holds the whole amount of the registration, worked out from quantity and
                // price, not the unit price. The later stages read it as such.
                item.Prezzo = RegistrationAmount(r.Qta, r.Prz);
                item.gg = r.gg00;
                item.mm = month.month;
                item.aa = month.year;
                item.NumConto = site;
                item.Codice = r.CMOV;
                // Whether the code is income is settled here and carried with the item, so the
                // selection and the sign of a balance need no further look at the codes.
                item.EntrateOk = IsIncomeCode(r.CMOV);
                state.collected.push_back(std::move(item));
            },
            &state.damaged);
    }
    state.damaged.removeDuplicates();
    // A month read in part would count as whole: nothing is collected.
    if (!state.damaged.isEmpty()) state.collected.clear();
}

QString CostAnalysisRefusal(const CostAnalysisState& state) {
    // The text lists the damaged sheets; RunCostAnalysis and PrintCostAnalysis both use it, so the
    // two refusals read the same.
    return DamagedSheetsMessage(state.damaged,
                                QStringLiteral("L'analisi non è stata eseguita: correggere le schede danneggiate"));
}

bool CostRegistrationSelected(const RecListaCli& r, const CostAnalysisSettings& s, const QString& pattern) {
    // Comments add to no total.
    if (IsCommentCode(r.Codice)) return false;
    // UseBalance passes both tests and so takes income and expenses together.
    if (s.use == UseIncome && !r.EntrateOk) return false;
    if (s.use == UseExpense && r.EntrateOk) return false;
    // The absolute value is tested, so negative amounts still count and only those within the
    // tolerance of zero are dropped.
    if (std::abs(r.Prezzo) <= ZeroTolerance) return false;
    if (s.useFilter && !pattern.isEmpty()) {
        const bool matches = MatchesCostCodePattern(r.Codice, pattern);
        // Without "different" the codes that match the pattern are kept; with it they are the ones
        // left out. Equal flags mean rejection in both cases.
        if (matches == s.different) return false;
    }
    return true;
}

namespace {

QStringList CollectionSites(const CostAnalysisSettings& s) {
    // An unticked box leaves an empty entry rather than none, so the list keeps one entry per box.
    // Editing the name in an unticked box therefore doesn't cause a new reading.
    QStringList sites;
    for (int i = 0; i < CostAnalysisSites; ++i)
        sites << (s.siteTicked[std::size_t(i)] ? s.sites[std::size_t(i)].trimmed() : QString());
    return sites;
}

// Accumulates the selected registrations into the 300 slots.
void AccumulateCostSlots(CostAnalysisState& state, int grouping) {
    const CostAnalysisSettings& s = state.settings;
    // The pattern is built once here and handed to the selection test, instead of once for each
    // registration.
    const QString pattern = CostCodePattern(s.filter);
    bool outOfRange = false;
    bool full = false;
    QHash<QString, int> keys;  // key -> slot index
    int firstFree = 0;
    if (IsKeyedGrouping(grouping)) {
        // When a run adds to the previous one, the slots already hold keys. Indexing them first
        // makes a known code or site add to its own slot instead of opening a second one.
        for (int i = 0; i < CostAnalysisSlotCount; ++i) {
            const QString& label = state.accumulated[std::size_t(i)].label;
            if (!label.isEmpty() && !keys.contains(label)) keys.insert(label, i);
        }
        while (firstFree < CostAnalysisSlotCount && !state.accumulated[std::size_t(firstFree)].label.isEmpty()) ++firstFree;
    }
    for (const RecListaCli& r : state.collected) {
        if (!CostRegistrationSelected(r, s, pattern)) continue;
        // In a balance, expenses are subtracted: income of 100 and an expense of 30 in one slot
        // leave 70. With UseExpense alone they stay as entered.
        const double amount = s.use == UseBalance && !r.EntrateOk ? -r.Prezzo : r.Prezzo;
        if (IsKeyedGrouping(grouping)) {
            // Keys are put in upper case, so codes that differ only in case share a slot.
            const QString key = UpperText(grouping == GroupCodes ? r.Codice : r.NumConto);
            auto it = keys.constFind(key);
            int slot = -1;
            if (it != keys.constEnd()) {
                slot = it.value();
            } else if (firstFree < CostAnalysisSlotCount) {
                slot = firstFree;
                state.accumulated[std::size_t(slot)].label = key;
                keys.insert(key, slot);
                while (firstFree < CostAnalysisSlotCount && !state.accumulated[std::size_t(firstFree)].label.isEmpty())
                    ++firstFree;
            }
            // With no slot left, registrations under new keys are skipped while those under known
            // keys still add up. The message appears once per run, not once per registration.
            if (slot < 0) {
                if (!full) ErrorBox(QStringLiteral("Superata lista tabella analisi"));
                full = true;
                continue;
            }
            state.accumulated[std::size_t(slot)].amount += amount;
        } else {
            const int slot = CostPeriodSlot(grouping, r.gg, r.mm, r.aa, s.from.month, s.from.year);
            // The period slots are limited as well: by fortnight from January 2000, the 1st of
            // July 2012 gives 1 + 14 + 288 - 2 = 301, one more than the 300 available. Such
            // registrations are left out, with a single message for the run.
            if (slot < 1 || slot > CostAnalysisSlotCount) {
                if (!outOfRange) ErrorBox(QStringLiteral("Dato fuori intervallo"));
                outOfRange = true;
                continue;
            }
            // Slots are numbered from 1, the array from 0.
            CostAnalysisSlot& target = state.accumulated[std::size_t(slot - 1)];
            target.amount += amount;
            if (target.label.isEmpty()) target.label = CostPeriodLabel(grouping, r.gg, r.mm, r.aa);
        }
    }
}

// The codes agree at every position that counts.
bool CodesAgree(const QString& a, const QString& b, const std::array<bool, 5>& ignored) {
    // Only the first five characters are compared, and a shorter code is taken as padded with
    // blanks. With the third position ignored, "AB1" and "AB2" agree, while "AB1" and "AC1" don't.
    for (int i = 0; i < 5; ++i) {
        if (ignored[std::size_t(i)]) continue;
        const QChar ca = i < a.size() ? a[i] : QLatin1Char(' ');
        const QChar cb = i < b.size() ? b[i] : QLatin1Char(' ');
        if (ca != cb) return false;
    }
    return true;
}

// The shown table made from the slots: leading empty slots dropped, the table ending at the
// last labelled slot, codes regrouped, amounts divided, code labels as descriptions.
void BuildCostTable(CostAnalysisState& state, int grouping) {
    const CostAnalysisSettings& s = state.settings;
    // The table is a copy. Regrouping, dividing and renaming it leave the accumulated slots with
    // their raw sums and keys, which a later run that adds to them depends on.
    std::vector<CostAnalysisSlot>& t = state.table;
    t.clear();
    int first = 0;
    while (first < CostAnalysisSlotCount && state.accumulated[std::size_t(first)].label.isEmpty()) ++first;
    int last = CostAnalysisSlotCount - 1;
    while (last >= first && state.accumulated[std::size_t(last)].label.isEmpty()) --last;
    // Empty slots between labelled ones stay in. Monthly figures found only in March and May of a
    // year started in January give three rows, the middle one without a label, so the time scale
    // keeps its gaps.
    for (int i = first; i <= last; ++i) t.push_back(state.accumulated[std::size_t(i)]);

    // Regrouping must come before the labels become descriptions, because it compares the
    // characters of the codes.
    if (grouping == GroupCodes && s.regroup) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i].label.isEmpty()) continue;
            for (std::size_t j = i + 1; j < t.size(); ++j) {
                if (t[j].label.isEmpty() || !CodesAgree(t[i].label, t[j].label, s.positions)) continue;
                t[i].amount += t[j].amount;
                // The merged entry is blanked rather than erased at once, so the indexes of both
                // loops stay valid; the blanks are removed together afterwards. The first code of
                // a group keeps its label and receives the whole amount.
                t[j] = CostAnalysisSlot{};
            }
        }
        t.erase(std::remove_if(t.begin(), t.end(),
                               [](const CostAnalysisSlot& x) { return x.label.isEmpty() && IsZero(x.amount); }),
                t.end());
    }

    double divisor = 0;
    // A divisor that can't be read or is zero leaves the amounts as they are. With 1000, an amount
    // of 2500 becomes 2.5.
    if (s.divide && TryTextToFloat(s.divisorText, 10, divisor) && IsNonZero(divisor))
        for (CostAnalysisSlot& x : t) x.amount /= divisor;

    if (grouping == GroupCodes && s.chartLabels > 0) {
        // Loading the codes of another site means pointing the global CostSiteFile at it, so it is
        // kept here together with UseDefaultCostCodes and both are put back after the loop.
        const QString current = CostSiteFile;
        const bool useDefault = UseDefaultCostCodes;
        for (int i = 0; i < CostAnalysisSites; ++i) {
            if (!s.siteTicked[std::size_t(i)] || s.sites[std::size_t(i)].trimmed().isEmpty()) continue;
            CostSiteFile = SiteOfPath(s.sites[std::size_t(i)].trimmed());
            LoadCostCodes(CurrentCostCodesFile(), true);
            for (CostAnalysisSlot& x : t) {
                // A label longer than five characters can't be a code, which also leaves alone the
                // descriptions set from a site handled earlier. Sites are tried in box order, so
                // the first useful description stays.
                if (x.label.isEmpty() || x.label.size() > 5) continue;
                if (const CODM* code = FindCostCode(x.label)) {
                    // The description is copied into the label here because the loaded codes are
                    // freed before the next site. A code with a blank description keeps showing as
                    // the code.
                    if (!code->Rec.DESCR.trimmed().isEmpty()) x.label = code->Rec.DESCR;
                }
            }
            FreeCostCodes();
        }
        CostSiteFile = current;
        UseDefaultCostCodes = useDefault;
    }
}

}  // namespace

void FillCostAnalysisGrid(CostAnalysisState& state) {
    const int n = int(state.table.size());
    TextGrid& g = state.grid;
    // One row for the headings, n for the table and one for the total.
    g.resize(n + 2, AnColumnCount);
    for (int r = 1; r < g.rowCount(); ++r)
        for (int c = 0; c < AnColumnCount; ++c) g.setCell(r, c, QString());
    SetCostAnalysisHeadings(state, true);
    const int amountCode = Settings.RoundBillAmounts;
    std::vector<double> amounts(std::size_t(n), 0);
    double total = 0;
    for (int i = 0; i < n; ++i) {
        // The total is summed from the rounded amounts, so it matches the column as printed. If
        // amounts were rounded to whole units, two of 0.4 would show 0 and 0 with a total of 0,
        // not 1.
        amounts[std::size_t(i)] = RoundByCode(amountCode, state.table[std::size_t(i)].amount);
        total += amounts[std::size_t(i)];
    }
    total = RoundByCode(amountCode, total);
    // With a total of zero, as when a balance evens out, the percentages stay blank and no
    // division takes place. Otherwise 30 out of 120 shows 25.
    const bool withPercent = IsNonZero(total);
    for (int i = 0; i < n; ++i) {
        const int row = i + 1;
        g.setCell(row, AnColLabel, state.table[std::size_t(i)].label);
        g.setCell(row, AnColValue, FormatNumber(amountCode, true, amounts[std::size_t(i)]));
        if (withPercent)
            g.setCell(row, AnColPercent,
                      FormatNumber(Settings.RoundPercentages, false, amounts[std::size_t(i)] / total * 100.0));
        g.setCell(row, AnColActive, kActive);
        // The number records the order in which the table was built, which lets SortCostAnalysis
        // go back to it later.
        g.setCell(row, AnColNumber, QString::number(row));
    }
    const int totalRow = n + 1;
    g.setCell(totalRow, AnColLabel, QString(38, QLatin1Char(' ')) + QStringLiteral("Totale"));
    g.setCell(totalRow, AnColValue, FormatNumber(amountCode, false, total));
    g.setCell(totalRow, AnColPercent, withPercent ? FormatNumber(Settings.RoundPercentages, false, 100.0) : QString());
    g.setCurrent(n > 0 ? 1 : 0, 0);
}

int CostAnalysisLastRow(const CostAnalysisState& state) {
    // The heading and total rows are taken off, so sorting, toggling and charting never touch the
    // total.
    return state.groupingRun < 0 ? 0 : std::max(state.grid.rowCount() - 2, 0);
}

namespace {

bool IsCalendarDate(const DateParts& d) {
    // The month is checked first, so DaysInMonth is asked only about months 1 to 12.
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.month, d.year);
}

}  // namespace

bool RunCostAnalysis(CostAnalysisState& state) {
    CostAnalysisSettings& s = state.settings;
    // A blank or impossible date would run over no day at all and show a total of 0.
    for (const auto& [date, box] : {std::pair{s.from, "dal"}, std::pair{s.to, "al"}}) {
        if (!IsCalendarDate(date)) {
            ErrorBox(QStringLiteral("Data errata nella casella \"") + QLatin1String(box) + QLatin1Char('"'));
            return false;
        }
    }
    if (s.to.year - s.from.year > 30 && !AskYesNo(QStringLiteral("Confermi elaborazione superiore a 30 anni")))
        return false;
    if (PackDate(s.to.day, s.to.month, s.to.year) < PackDate(s.from.day, s.from.month, s.from.year)) {
        ErrorBox(QStringLiteral("Intervallo errato"));
        return false;
    }
    // The range is remembered only once it has passed the checks above, so a rejected one isn't
    // offered again later.
    CostAnalysisFrom = s.from;
    CostAnalysisTo = s.to;
    CostAnalysisRangeKept = true;
    state.period = QStringLiteral("dal ") + DateToText(s.from) + QStringLiteral(" al ") + DateToText(s.to);
    state.caption = QStringLiteral("Analisi ") + state.period;
    StoreCostAnalysisPreferences(s);
    if (s.createTitle) {
        QString title = CostUseName(s.use);
        // Expenses by month give "Uscite x Mese dal ... al ...", while month totals leave the
        // grouping out of the title.
        if (s.grouping != GroupMonthTotals) title += QStringLiteral(" x ") + CostGroupingName(s.grouping);
        s.title = (title + QLatin1Char(' ') + state.period).trimmed();
    }
    // A grouping outside the list falls back to months, so the stages below can rely on a valid
    // number.
    int grouping = s.grouping >= 0 && s.grouping < GroupingCount ? s.grouping : GroupMonth;
    if (!s.addToPrevious) {
        std::fill(state.accumulated.begin(), state.accumulated.end(), CostAnalysisSlot{});
    } else if (state.groupingRun >= 0) {
        // Adding to the previous figures keeps their grouping: the slots hold its periods.
        grouping = state.groupingRun;
    }
    if (s.to.year < s.from.year || s.to.year - s.from.year > 100) {
        ErrorBox(QStringLiteral("data errata"));
    } else {
        const QStringList sites = CollectionSites(s);
        // The sheets are read again only when the range or the ticked sites change. A new filter,
        // use or grouping works on the registrations already collected, because the selection is
        // made later in AccumulateCostSlots.
        if (!state.collectedValid || s.from != state.collectedFrom || s.to != state.collectedTo ||
            sites != state.collectedSites) {
            CollectCostRegistrations(state);
            state.collectedValid = true;
            state.collectedFrom = s.from;
            state.collectedTo = s.to;
            state.collectedSites = sites;
            // This counts what was collected, before the use, filter and comment tests drop any of
            // it.
            state.analysed = int(state.collected.size());
        }
    }
    if (!state.damaged.isEmpty()) {
        // Nothing of the run nor of the runs before it stays to be shown, added to or printed,
        // and the next run reads the sheets again.
        state.collectedValid = false;
        std::fill(state.accumulated.begin(), state.accumulated.end(), CostAnalysisSlot{});
        state.table.clear();
        state.groupingRun = -1;
        state.grid = TextGrid(2, AnColumnCount);
        SetCostAnalysisHeadings(state, false);
        ErrorBox(CostAnalysisRefusal(state));
        return false;
    }
    // Set before the grid is filled, because the headings and CostAnalysisLastRow depend on it.
    state.groupingRun = grouping;
    // The print names this run, whatever the boxes say later.
    state.printTitle = s.title;
    state.printHeader = CostAnalysisPrintHeader(state.period, s);
    AccumulateCostSlots(state, grouping);
    BuildCostTable(state, grouping);
    FillCostAnalysisGrid(state);
    // Sorting has to wait for the filled grid, since it moves grid rows.
    if (s.sortNext && s.order != OrderByNone) SortCostAnalysis(state);
    return true;
}

void SortCostAnalysis(CostAnalysisState& state) {
    const int last = CostAnalysisLastRow(state);
    // With fewer than two rows there is nothing to reorder, and before a run the count is 0.
    if (last < 2) return;
    TextGrid& g = state.grid;
    struct Row {
        std::array<QString, AnColumnCount> cells;
    };
    std::vector<Row> rows;
    for (int r = 1; r <= last; ++r) {
        Row row;
        // Whole rows are moved, so the active flag and the original number travel with their label
        // and amount.
        for (int c = 0; c < AnColumnCount; ++c) row.cells[std::size_t(c)] = g.cell(r, c);
        rows.push_back(std::move(row));
    }
    const int order = state.settings.order;
    // Without a chosen order the rows go back to their original numbers, and the descending
    // setting is ignored.
    const bool ascending = order == OrderByNone || state.settings.ascending;
    // Amounts are compared as numbers, not as text; a blank or unreadable cell counts as 0.
    auto number = [](const QString& text) {
        double v = 0;
        return text.trimmed().isEmpty() ? 0.0 : (ParseNumber(text, 18, v) ? v : 0.0);
    };
    auto less = [&](const Row& a, const Row& b) {
        switch (order) {
        case OrderByLabel: return a.cells[AnColLabel] < b.cells[AnColLabel];
        case OrderByValue: return number(a.cells[AnColValue]) < number(b.cells[AnColValue]);
        case OrderByPercent: return number(a.cells[AnColPercent]) < number(b.cells[AnColPercent]);
        default: return a.cells[AnColNumber].toInt() < b.cells[AnColNumber].toInt();
        }
    };
    if (ascending)
        std::stable_sort(rows.begin(), rows.end(), less);
    else
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return less(b, a); });
    // Swapping the arguments for descending order, instead of reversing the result, leaves rows
    // with equal keys in their present order both ways.
    for (int r = 1; r <= last; ++r)
        for (int c = 0; c < AnColumnCount; ++c) g.setCell(r, c, rows[std::size_t(r - 1)].cells[std::size_t(c)]);
}

void ToggleCostAnalysisRow(CostAnalysisState& state, int row) {
    if (row < 1 || row > CostAnalysisLastRow(state)) return;
    // The total and the percentages aren't worked out again: switching a row off only keeps it out
    // of the charts.
    state.grid.setCell(row, AnColActive, state.grid.cell(row, AnColActive) == kActive ? kInactive : kActive);
}

// --- Charts ----------------------------------------------------------------------------------

std::vector<double> CostChartValues(int kind, const std::vector<double>& amounts, int meanCount, bool difference) {
    const std::size_t n = amounts.size();
    std::vector<double> out(n, 0);
    double sum = 0;
    for (double a : amounts) sum += a;
    const double mean = n > 0 ? sum / double(n) : 0;
    double running = 0;
    // The window length is held between 1 and 100, so the ring always has a place and the divisor
    // below can't be 0.
    const int ring = std::clamp(meanCount, 1, 100);
    std::vector<double> sums(std::size_t(ring), 0);
    int position = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double a = amounts[i];
        running += a;
        switch (kind) {
        case ChartRunningMean: {
            // Amounts 10, 20 and 60 give means 10, 15 and 30; with the difference they give 0, 5
            // and 30.
            const double m = running / double(i + 1);
            out[i] = difference ? a - m : m;
            break;
        }
        case ChartCumulative: out[i] = running; break;
        // The mean here is that of all amounts, known from the start: 10, 20 and 60 with the
        // difference give -20, -10 and 30.
        case ChartWithMean: out[i] = difference ? a - mean : a; break;
        case ChartMovingMean: {
            // One running sum per ring place: each amount goes into all of them; the one at
            // the current place then holds the last min(N, rows so far) amounts.
            for (double& s : sums) s += a;
            // With a length of 2, amounts 10, 20 and 60 give 10 / 1 = 10, then 30 / 2 = 15, then
            // 80 / 2 = 40. The divisor grows with the rows until the window is full.
            const double m = sums[std::size_t(position)] / double(std::min<std::size_t>(std::size_t(ring), i + 1));
            // Clearing the place just read starts a new sum there, which is complete again when
            // the ring comes back to it.
            sums[std::size_t(position)] = 0;
            position = (position + 1) % ring;
            out[i] = difference ? a - m : m;
            break;
        }
        default: out[i] = a; break;
        }
    }
    return out;
}

int CostChartPointsPerSeries(int grouping, int chartKind, int activeRows) {
    // Running and moving means go on from one year to the next, so the active rows make up a
    // single series.
    if (chartKind == ChartRunningMean || chartKind == ChartMovingMean) return activeRows;
    switch (grouping) {
    // The number of periods in a year, so that each year can form its own series; groupings
    // without such a count give 0.
    case GroupFortnight: return 24;
    case GroupMonth: return 12;
    case GroupQuarter: return 4;
    case GroupHalfYear: return 2;
    default: return 0;
    }
}

CostChartData CostAnalysisChartData(const CostAnalysisState& state, bool multiple) {
    const CostAnalysisSettings& s = state.settings;
    const TextGrid& g = state.grid;
    CostChartData data;
    data.title = s.title;
    const int grouping = state.groupingRun >= 0 ? state.groupingRun : s.grouping;
    // Labels are shortened only for codes and sites; period labels are short and keep their full
    // text.
    const bool cut = s.chartLabels == 2 && IsKeyedGrouping(grouping);
    QStringList labels;
    QStringList shown;
    std::vector<double> amounts;
    for (int r = 1; r <= CostAnalysisLastRow(state); ++r) {
        // Rows are taken from the grid in their present order, so sorting and switched-off rows
        // show up in the chart.
        if (g.cell(r, AnColActive) != kActive) continue;
        QString label = g.cell(r, AnColLabel);
        if (cut) label = label.left(std::max(s.labelLength, 0)).trimmed();
        labels << label;
        const QString value = g.cell(r, AnColValue);
        shown << (value.trimmed().isEmpty() ? QStringLiteral("0") : value);
        double amount = 0;
        ChartAmount(value, amount);
        amounts.push_back(amount);
    }
    data.activeRows = int(labels.size());
    // A multiple chart shows the amounts themselves next to the means, so differences are switched
    // off for it.
    const bool difference = s.difference && !multiple;
    const bool computedSeries = s.chartKind == ChartRunningMean || s.chartKind == ChartMovingMean;
    // The plain amounts go in first and the computed ones follow below. With 12 active rows that
    // makes 24 pairs and 12 points per series, so the order of the two blocks matters.
    if (multiple && computedSeries)
        for (int i = 0; i < labels.size(); ++i) data.pairs.append(ChartDataPair{labels[i], shown[i]});
    if (s.chartKind == ChartPlain) {
        for (int i = 0; i < labels.size(); ++i) data.pairs.append(ChartDataPair{labels[i], shown[i]});
    } else {
        const std::vector<double> values = CostChartValues(s.chartKind, amounts, s.meanCount, difference);
        for (int i = 0; i < labels.size(); ++i)
            data.pairs.append(ChartDataPair{labels[i], FormatNumber(0, false, values[std::size_t(i)])});
        if (s.chartKind == ChartWithMean && !difference && !amounts.empty()) {
            double sum = 0;
            for (double a : amounts) sum += a;
            // The mean is added as one more point after the rows and isn't counted in activeRows.
            data.pairs.append(ChartDataPair{QStringLiteral("Media"), FormatNumber(0, false, sum / double(amounts.size()))});
        }
    }
    data.pointsPerSeries = CostChartPointsPerSeries(grouping, s.chartKind, data.activeRows);
    return data;
}

// --- Configurations ----------------------------------------------------------------------------

namespace {

ConfigSetWriter CostAnalysisConfigWriter(const CostAnalysisSettings& s) {
    ConfigSetWriter w;
    // The order of these calls is the file format. ReadCostAnalysisConfigLines reads the lines
    // back in the same order, including the first position flag standing apart from the other
    // four, so a change here needs the same change there.
    w.addFlag(s.positions[0]);
    w.addFlag(s.divide);
    w.addFlag(s.ascending);
    w.addFlag(s.sortNext);
    w.addFlag(s.addToPrevious);
    w.addFlag(s.difference);
    for (bool ticked : s.siteTicked) w.addFlag(ticked);
    w.addFlag(s.useFilter);
    w.addFlag(s.different);
    for (int i = 1; i < 5; ++i) w.addFlag(s.positions[std::size_t(i)]);
    w.addFlag(s.regroup);
    w.addFlag(s.createTitle);
    // Dates are stored as whole day numbers, and the reader converts them back with
    // DateOfWholeDayNumber.
    w.addInt(int(WholeDayNumber(s.from)));
    w.addInt(int(WholeDayNumber(s.to)));
    w.addText(s.filter);
    w.addText(s.title);
    w.addText(s.divisorText);
    for (const QString& site : s.sites) w.addText(CleanText(site));
    w.addInt(s.use);
    w.addInt(s.grouping);
    w.addInt(s.chartKind);
    w.addInt(s.chartLabels);
    w.addInt(s.order);
    w.addInt(s.labelLength);
    w.addInt(s.meanCount);
    w.endFixedPart(ConfigReservedLines(QString::fromLatin1(CostAnalysisConfigExt)));
    return w;
}

}  // namespace

QStringList CostAnalysisConfigLines(const CostAnalysisSettings& settings) {
    return CostAnalysisConfigWriter(settings).lines();
}

bool ReadCostAnalysisConfigLines(const QStringList& lines, CostAnalysisSettings& s) {
    ConfigSetReader r(lines);
    s.positions[0] = r.readFlag();
    s.divide = r.readFlag();
    s.ascending = r.readFlag();
    s.sortNext = r.readFlag();
    s.addToPrevious = r.readFlag();
    s.difference = r.readFlag();
    for (bool& ticked : s.siteTicked) ticked = r.readFlag();
    s.useFilter = r.readFlag();
    s.different = r.readFlag();
    for (int i = 1; i < 5; ++i) s.positions[std::size_t(i)] = r.readFlag();
    s.regroup = r.readFlag();
    s.createTitle = r.readFlag();
    s.from = DateOfWholeDayNumber(r.readInt());
    s.to = DateOfWholeDayNumber(r.readInt());
    s.filter = r.readText();
    s.title = r.readText();
    s.divisorText = r.readText();
    for (QString& site : s.sites) site = r.readText();
    // Indexes out of their lists fall back to the window's defaults.
    auto index = [&r](int count, int fallback) {
        // The line is read even when its value is then replaced, so the lines that follow stay in
        // step.
        const int v = r.readInt();
        return v >= 0 && v < count ? v : fallback;
    };
    s.use = index(3, UseExpense);
    s.grouping = index(GroupingCount, GroupMonth);
    s.chartKind = index(5, ChartPlain);
    s.chartLabels = index(3, 1);
    s.order = index(4, OrderByNone);
    s.labelLength = std::max(r.readInt(), 0);
    // The same limits as in CostChartValues, so the setting shows the length really used.
    s.meanCount = std::clamp(r.readInt(), 1, 100);
    // A faulty file still fills the settings as far as it goes; the result only tells the caller
    // to report it.
    return !r.faulty();
}

bool SaveCostAnalysisConfig(const QString& path, const CostAnalysisSettings& settings) {
    QString error;
    if (CostAnalysisConfigWriter(settings).save(path, &error)) return true;
    ErrorBox(QStringLiteral("Impossibile scrivere il file ") + path +
             (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
    return false;
}

bool LoadCostAnalysisConfig(const QString& path, CostAnalysisSettings& settings) {
    QStringList lines;
    QString error;
    if (!QFileInfo(path).isFile() || !ReadLineFile(path, lines, &error)) {
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + path);
        return false;
    }
    // Bad numbers are reported but the load still counts as done, with the fallback values in
    // place. Only a file that is missing or can't be read returns false and leaves the settings
    // untouched.
    if (!ReadCostAnalysisConfigLines(lines, settings)) ReportBadNumber(true, FileNameOf(path));
    return true;
}

// --- Print --------------------------------------------------------------------------------------

QStringList CostAnalysisPrintHeader(const QString& period, const CostAnalysisSettings& s) {
    // The period comes first, followed by one line for each ticked site in box order.
    // RunCostAnalysis stores the result, so boxes changed after the run don't alter the printed
    // heading.
    QStringList lines{period};
    for (int i = 0; i < CostAnalysisSites; ++i)
        if (s.siteTicked[std::size_t(i)])
            lines << QStringLiteral(" - Cantiere: \"") + DisplayFileName(s.sites[std::size_t(i)]) + QLatin1Char('"');
    return lines;
}

void PrintCostAnalysis(CostAnalysisState& state) {
    // After a refused run the grid is empty, so the reason is shown instead of a blank print.
    if (!state.damaged.isEmpty()) {
        ErrorBox(CostAnalysisRefusal(state));
        return;
    }
    const int last = CostAnalysisLastRow(state);
    // The total sits right below the last table row and is passed to the print separately from it.
    const int totalRow = last + 1;
    // The job is named by the analysis and its site, not by the title's day stamp.
    const GridPrintJobScope job(PrintJobTitle(QStringLiteral("Analisi ") + state.printTitle, CostSiteFile));
    PrintGrid(state.grid, 15, 0, 2, 0, totalRow, last, QSet<int>{0, 1, 2}, ReportColumnFlags(15),
              TodayStamp() + QStringLiteral("Analisi ") + state.printTitle, state.printHeader.join(QLatin1Char('|')),
              QString());
}

}  // namespace quib
