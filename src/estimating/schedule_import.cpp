#include "estimating/schedule_import.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/article_groups.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/book_choice.h"
#include "estimating/book_rows.h"
#include "estimating/schedule_editing.h"
#include "estimating/schedule_phases.h"
#include "pricelists/categories.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace quib {

ScheduleImportRequest ScheduleImportFields;

namespace {

ScheduleImportAsker Asker;

// The rows the phase table starts from when it is filled anew.
constexpr int ImportStartRows = 150;

// The rounding codes of the document the rows come from: its editor's total is the sum of its
// article groups by these.
AmountCodes SourceAmountCodes(bool fromBill) {
    if (fromBill) return BillAmountCodes();
    return {Settings.RoundBookQuantities, Settings.RoundBookPrices, Settings.RoundBookAmounts, Settings.RoundPercentages};
}

int GroupNumber(int grouping, std::int32_t code) {
    switch (grouping) {
    case GroupByWorkBodies: return CatLevel1(code);
    case GroupByCategories: return CatLevel2(code);
    default: return CatLevel3(code);
    }
}

// The level of the category names a grouping shows.
int GroupNameLevel(int grouping) {
    switch (grouping) {
    case GroupByWorkBodies: return WorkBodyLevel;
    case GroupByCategories: return CategoryNameLevel;
    default: return SubCategoryLevel;
    }
}

qint32 PackedOf(const RowDate& d) { return PackDate(d.Day, d.Month, d.Year); }

qint32 PackedOfCell(const QString& text) {
    if (IsBlank(text)) return 0;
    const DateParts d = ParseDate(text);
    return DateToText(d).isEmpty() ? 0 : PackDate(d.day, d.month, d.year);
}

// A row of the phase table for a new phase, the table grown when it is full.
int NewPhaseRow(WorkScheduleData& schedule, int& nextRow) {
    TextGrid& g = schedule.Phases;
    if (nextRow >= g.rowCount()) {
        g.setRowCount(std::max(nextRow + 1, g.rowCount() + 50));
        NumberPhaseRows(schedule);
    }
    return nextRow++;
}

}  // namespace

QString ScheduleImportCaption(bool fromBill) {
    return fromBill ? QStringLiteral("Importa da Computo Metrico") : QStringLiteral("Importa da Libretto delle Misure");
}

QString ScheduleImportSourceCaption(bool fromBill) {
    return fromBill ? QStringLiteral("Computo Metrico Origine") : QStringLiteral("Libretto delle Misure Origine");
}

void SetScheduleImportAsker(ScheduleImportAsker asker) { Asker = std::move(asker); }

bool AskScheduleImport(ScheduleImportRequest& request) { return Asker && Asker(request); }

QString ChooseImportSource(bool fromBill) {
    const QString title = ScheduleImportSourceCaption(fromBill);
    if (fromBill) return AskOpenBill(title, false) ? BillFile : QString();
    return AskOpenMeasurementBook(title, false) ? BookFile : QString();
}

int ImportRowsIntoSchedule(WorkScheduleData& schedule, const RowList& rows, int amountCode,
                           const ScheduleImportRequest& request, bool& badNumber) {
    TextGrid& g = schedule.Phases;
    int nextRow = FirstPhaseRow;
    if (request.AddToSchedule) {
        nextRow = LastPhaseRow(schedule) + 1;
    } else {
        g.setRowCount(std::max(ImportStartRows, FirstPhaseRow + 1));
        ClearPhaseTable(schedule);
        ClearLinkTable(schedule);
        NumberPhaseRows(schedule);
    }
    std::set<int> touched;
    const QString startText = WeekdayDateText(request.Start.day, request.Start.month, request.Start.year);
    if (request.SiteSetup) {
        const int row = NewPhaseRow(schedule, nextRow);
        g.setCell(row, PhaseNumberColumn, QStringLiteral(" 0"));
        g.setCell(row, PhaseDescriptionColumn, QStringLiteral("Allestimento Cantiere"));
        g.setCell(row, PhaseAmountColumn, QStringLiteral("0"));
        g.setCell(row, PhaseLabourAmountColumn, QStringLiteral("0"));
        g.setCell(row, PhaseStartColumn, startText);
        g.setCell(row, PhaseEndColumn, startText);
        g.setCell(row, PhaseWorkingDaysColumn, FormatNumber(1, true, TextToFloat(request.SetupDays, 1, badNumber)));
        touched.insert(row);
    }
    const int nameLevel = GroupNameLevel(request.Grouping);
    // The rows in their article groups: a phase's amount and labour are the sums of its groups'
    // figures, as the document's totals are, so the phases add up to them to the cent. A group
    // lies in one category, so in one phase.
    ArticleGroupSplitter splitter(SourceAmountCodes(request.FromBill));
    std::vector<int> groupOfRow;
    groupOfRow.reserve(rows.size());
    int position = 0;
    for (const RowNode& source : rows)
        groupOfRow.push_back(splitter.add(GroupRowOf(source, SourceAmountCodes(request.FromBill)), position++));
    const BillAmounts amounts = splitter.finish();
    // Every row with an amount goes to the phase of its category, an article or not (a total
    // row of the book without categories: "00"); a row without one, a comment, makes no phase.
    std::vector<int> phaseOfGroup(amounts.groups.size(), 0);
    std::map<int, std::pair<double, double>> phaseFigures;  // amount, labour
    position = 0;
    for (const RowNode& source : rows) {
        const int group = groupOfRow[std::size_t(position++)];
        if (group < 0 || IsZero(amounts.groups[std::size_t(group)].amount)) continue;
        int& row = phaseOfGroup[std::size_t(group)];
        if (row == 0) {
            const int n = GroupNumber(request.Grouping, source.CategoryCode);
            const QString number = IntToText2(n);
            if (!FindPhaseRow(schedule, number, row)) row = NewPhaseRow(schedule, nextRow);
            if (!phaseFigures.count(row))
                // A phase already there (adding to the schedule) keeps what it had.
                phaseFigures[row] = {TextToFloat(g.cell(row, PhaseAmountColumn), amountCode, badNumber),
                                     TextToFloat(g.cell(row, PhaseLabourAmountColumn), amountCode, badNumber)};
            touched.insert(row);
            g.setCell(row, PhaseNumberColumn, number);
            g.setCell(row, PhaseDescriptionColumn, GetCategoryName(nameLevel, n));
            phaseFigures[row].first += amounts.groups[std::size_t(group)].amount;
            phaseFigures[row].second += amounts.groups[std::size_t(group)].labour;
        }
        if (request.FromBill) {
            g.setCell(row, PhaseStartColumn, startText);
            g.setCell(row, PhaseEndColumn, startText);
        } else if (source.MeasureDate.isSet()) {
            const qint32 date = PackedOf(source.MeasureDate);
            const QString dateText = PackedDateToWeekdayText(date);
            const qint32 start = PackedOfCell(g.cell(row, PhaseStartColumn));
            const qint32 end = PackedOfCell(g.cell(row, PhaseEndColumn));
            if (start == 0 || date < start) g.setCell(row, PhaseStartColumn, dateText);
            if (end == 0 || end < date) g.setCell(row, PhaseEndColumn, dateText);
        }
    }
    for (const auto& [row, figures] : phaseFigures) {
        g.setCell(row, PhaseAmountColumn, FormatNumber(amountCode, false, RoundByCode(amountCode, figures.first)));
        g.setCell(row, PhaseLabourAmountColumn, FormatNumber(amountCode, false, RoundByCode(amountCode, figures.second)));
    }
    // The phases the import wrote take its figures; the others keep their own.
    const int code = Settings.RoundSchedule;
    for (int row : touched) {
        const double amount = TextToFloat(g.cell(row, PhaseAmountColumn), code, badNumber);
        const double labour = TextToFloat(g.cell(row, PhaseLabourAmountColumn), code, badNumber);
        g.setCell(row, PhaseAmountColumn, FormatNumber(code, false, amount));
        g.setCell(row, PhaseLabourAmountColumn, FormatNumber(code, false, labour));
        g.setCell(row, PhaseLabourShareColumn,
                  FormatNumber(Settings.RoundPercentages, true, SafeDiv(labour * 100.0, amount)));
        g.setCell(row, PhaseHourlyCostColumn, request.HourlyCost);
        g.setCell(row, PhaseWorkersColumn, request.Workers);
        g.setCell(row, PhaseHoursPerDayColumn, request.HoursPerDay);
    }
    schedule.ScheduleModified = true;
    return int(touched.size());
}

void ImportScheduleFromDocument(bool fromBill) {
    ScheduleImportRequest request = ScheduleImportFields;
    request.FromBill = fromBill;
    if (IsBlank(request.HoursPerDay)) request.HoursPerDay = FormatNumber(Settings.RoundHours, false, HoursPerDay);
    request.Start = Schedule.WorksStart;
    request.Chain = fromBill;
    request.SourceName = fromBill ? BillFile : BookFile;
    if (!AskScheduleImport(request)) return;
    ScheduleImportFields = request;

    const QString source = fromBill ? BillFile : BookFile;
    if (IsBlank(source)) {
        ErrorBox(fromBill ? QStringLiteral("Nessun Computo Metrico scelto")
                          : QStringLiteral("Nessun Libretto delle Misure scelto"));
        return;
    }
    const RowFileStatus status = fromBill ? LoadBillRows(false) : LoadBookRows(false);
    if (status == RowFileStatus::Unreadable) return;
    if (status == RowFileStatus::Missing) {
        ErrorBox(QStringLiteral("File non trovato: ") + ChangeExt(source, fromBill ? QStringLiteral("c6d")
                                                                                  : QStringLiteral("L6d")));
        return;
    }
    // The names of the groups are those of the source document's own list (the one its rows
    // were priced from), not of whatever list the schedule window holds in slot 0: a book of
    // another name than the bill has a list of its own.
    LoadCategoryNamesFromFile(source, 0);
    bool bad = false;
    ImportRowsIntoSchedule(Schedule, fromBill ? BillRows : BookRows,
                           fromBill ? Settings.RoundBillAmounts : Settings.RoundBookAmounts, request, bad);
    if (request.Sort) {
        SortPhaseRows(Schedule, PhaseNumberColumn, true);
        // "N. ord." follows the rows' new order, as the messages that name rows do.
        NumberPhaseRows(Schedule);
    }
    if (request.ComputeWorkingDays) {
        if (request.Chain) LinkAllPhases(Schedule);
        RecalculatePhases(true, FirstPhaseRow, FirstPhaseRow, request.Chain, false, bad);
    } else {
        ComputeScheduleTotals(Schedule);
        ReportBadNumber(bad, QString());
    }
    Schedule.ScheduleModified = true;
}

}  // namespace quib
