#pragma once
// A day's work order of a time-and-materials list without its window: the materials, the
// people present with their hours, the three labour price tables, the two memos, the day kind
// and data fields 7 and 8; the split of worked hours into ordinary and overtime, the tables
// rebuilt from the people present, the article look-ups and the order's text, which the
// fortnight list keeps one per day.
#include "core/dates.h"
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

#include <array>

namespace quib {

// Materials and hire ("Materiali e Noli").
enum MaterialColumn {
    MaterialNumberColumn = 0,
    MaterialAlphaCodeColumn = 1,
    MaterialDescriptionColumn = 2,
    MaterialUnitColumn = 3,
    MaterialQuantityColumn = 4,
    MaterialPriceColumn = 5,
    MaterialAmountColumn = 6,
    MaterialCodeColumn = 7,
    MaterialColumnCount = 8,
};
// People present ("Operai").
enum PersonColumn {
    PersonNumberColumn = 0,
    PersonCategoryColumn = 1,
    PersonNameColumn = 2,
    PersonHoursColumn = 3,
    PersonStartColumn = 4,
    PersonEndColumn = 5,
    PersonOrdinaryColumn = 6,
    PersonOvertimeColumn = 7,
    PersonColumnCount = 8,
};
// The labour price tables.
enum LabourColumn {
    LabourLabelColumn = 0,
    LabourAlphaCodeColumn = 1,
    LabourDescriptionColumn = 2,
    LabourPeopleColumn = 3,
    LabourHoursColumn = 4,
    LabourPriceColumn = 5,
    LabourAmountColumn = 6,
    LabourUnitColumn = 7,
    LabourCodeColumn = 8,
    LabourColumnCount = 9,
};
enum LabourTable { OrdinaryLabour = 0, OvertimeLabour = 1, HolidayLabour = 2 };
inline constexpr int LabourCategories = 6;
inline constexpr int WorkOrderStartRows = 60;

// Day kinds of " Giorno ".
enum WorkOrderDayKind { WeekdayOrder = 0, SaturdayOrder = 1, HolidayOrder = 2 };

inline constexpr char WorkOrderVersion[] = "VersioneBuonoLav60";
inline constexpr char WorkOrderEndMark[] = "##FineListaBuoLav##";
// The fortnight list's own section end: a day's text must not hold it either.
inline constexpr char EconomyListEndMark[] = "##FineListaListQu##";

struct WorkOrder {
    TextGrid Materials;
    TextGrid People;
    std::array<TextGrid, 3> Labour;  // ordinary, overtime, holiday
    QStringList WorksDone;           // "Lavori Eseguiti"
    QStringList Notes;               // "Appunti (interni)"
    int DayKind = WeekdayOrder;
    // Data fields 7 and 8: caption and value.
    std::array<QString, 2> FieldCaptions;
    std::array<QString, 2> FieldValues;

    WorkOrder();
};

// The date of the order shown or read; set by the caller first.
extern DateParts WorkOrderDate;

// The grids at their starting size with their headings and row numbers, every cell blank.
void ClearWorkOrder(WorkOrder& order);
// Headings and row numbers written again (after rows moved or the grids grew).
void WriteWorkOrderHeadings(WorkOrder& order);

QString DayKindCaption(int dayKind);  // "Feriale (Ordinario)", "Sabato (Straordinario)", "Festivo "
QString LabourTableName(int table);   // "Ordinario", "Straordinario", "Festivo"

// The last row, searching up, whose columns 1 and 2 together are not blank; 0 when none.
int LastMaterialRow(const WorkOrder& order);
int LastPersonRow(const WorkOrder& order);
int LastLabourRow(const WorkOrder& order, int table);

// 1, 2, 3 give the kinds 0, 1, 2; any other code the kind of WorkOrderDate's weekday
// (Saturday and Sunday: 1).
int DayKindFromCode(int code);

// --- Hours -------------------------------------------------------------------------------------

// Splits a person's hours (texts as typed, read with Settings.RoundHours) by the ordinary
// window, the lunch break and the daily cap of the last-use values. False, with both hours 0,
// when the span ends before it starts and no hours were typed: nothing tells the hours then.
bool SplitWorkedHours(double& ordinary, double& overtime, const QString& hours, const QString& start,
                      const QString& end, bool allOvertime, bool& badNumber);

// The same, for a person whose earlier rows of the day already took ordinaryBefore ordinary
// hours: the daily cap holds for the person's day, not for a row.
bool SplitPersonHours(double& ordinary, double& overtime, const QString& hours, const QString& start,
                      const QString& end, bool allOvertime, double ordinaryBefore, bool& badNumber);

// A day holds at most 24 hours.
inline constexpr double DayHours = 24;
// The message for a person's hour cell ("Ore", "dalle", "alle", "Norm", "Stra") whose text
// is no number ('Riga 2: "Ore" otto non è un numero.'), naming the row; empty otherwise.
QString PersonNumberFault(const WorkOrder& order, int row, int column);
// The message for a person's cell (PersonNumberFault, "Ore" above 24, "dalle" or "alle"
// outside 0 to 24), naming the row; empty when the cell is acceptable (other columns always
// are).
QString PersonHoursFault(const WorkOrder& order, int row, int column);
// The same for the row's five hour cells, then for the person's hours of the day on all rows
// together (more than 24).
QString PersonDayHoursFault(const WorkOrder& order, int row);
// Two names of the people present for one person (blanks and case aside); a blank name is
// nobody.
bool SamePerson(const QString& a, const QString& b);
// Another row of the day with the row's person; 0 when none.
int EarlierRowOfPerson(const WorkOrder& order, int row);

// What one recomputation met, reported once at its end.
struct HoursReport {
    bool badNumber = false;
    QList<int> overDayRows;        // rows with more than a day's hours, left as they were
    QList<int> unsplitRows;       // rows whose hours nothing tells
    QList<int> unknownCategories;  // "Art." values without a labour row
};
// Splits one person's hours into "Ore", "Norm", "Stra" (force, or WorkOrderAutoHours,
// overwrites them; otherwise only blank cells are written). A row with an hour cell that is
// no number is left as it is (badNumber), one past a day too (named).
void RecomputePersonHours(WorkOrder& order, int row, bool force, HoursReport& report);
// "N.Op", "Ore" and "Importo" of the three tables rebuilt from the people present.
void RecomputeLabourTables(WorkOrder& order, HoursReport& report);
// The messages of a recomputation, each once.
void ReportHours(const HoursReport& report);
// Every person, then the tables, then the messages.
void RecomputeAllHours(WorkOrder& order, bool force);
// One person (not forced) and the person's later rows of the day, then the tables and the
// messages.
void RecomputeHoursRow(WorkOrder& order, int row);

// --- Articles ----------------------------------------------------------------------------------

// Fills a row from the book's article of its codes: the unit, price, description and numeric
// code when forced or blank, the alphanumeric code the same; a materials row then gets its
// amount.
void FillMaterialRow(WorkOrder& order, int row, bool force);
void FillLabourRow(WorkOrder& order, int table, int row, bool force);
// "Importo" of a materials row = "Prezzo" x "Q.tà".
void RecomputeMaterialAmount(WorkOrder& order, int row);

// Search targets: materials, or a labour table.
inline constexpr int MaterialsTarget = 1;
inline constexpr int OrdinaryTarget = 31;
inline constexpr int OvertimeTarget = 32;
inline constexpr int HolidayTarget = 33;
// Looks the text up among the alphanumeric codes of the reference list; the article chosen
// goes into the row of the target grid, which is filled from it. True when one was chosen.
bool SearchWorkOrderArticle(WorkOrder& order, int target, int row, const QString& text);

// The table's six default codes into its code column, each row with a code filled from its
// article; without force only when the table holds no code.
void LoadDefaultLabourArticles(WorkOrder& order, int table, bool force);
// The table's code column (blanks too) becomes its defaults.
void StoreDefaultLabourArticles(const WorkOrder& order, int table);
bool LabourTableHasCode(const WorkOrder& order, int table);
bool LabourKindHasDefault(int table);
// Each kind without any default code takes the table's codes that are not blank.
void AdoptLabourDefaults(const WorkOrder& order);

// --- Grid commands -----------------------------------------------------------------------------

enum class WorkOrderGrid { Materials, People, Labour };
TextGrid& WorkOrderGridOf(WorkOrder& order, WorkOrderGrid grid, int table = 0);
// The row removed, the rows below moving up, the last one blanked.
void DeleteWorkOrderRow(WorkOrder& order, WorkOrderGrid grid, int table, int row);
// Every data cell blanked.
void ClearWorkOrderGrid(WorkOrder& order, WorkOrderGrid grid, int table);
// Enter (or Tab) on the grid's current cell: the "+" rule and the column's rule; with Enter
// the current cell moves on. True when cells changed.
bool WorkOrderGridKey(WorkOrder& order, WorkOrderGrid grid, int table, bool enter);
// The message for a typed cell of one of the order's grids that the order cannot take,
// naming the row; empty when the cell is acceptable. A person's hours as PersonDayHoursFault;
// a material's "Q.tà" or "Prezzo" and a labour price that is no number, or that the program
// cannot hold to the cent (FigureHeldToTheCent), and the amount they form with the row's
// other figure. Other cells are always acceptable.
QString WorkOrderCellFault(const WorkOrder& order, WorkOrderGrid grid, int table, int row, int column);
// The first hour cell of the people that is no number, else the first figure of the
// materials and labour tables that WorkOrderCellFault refuses; empty when none.
QString WorkOrderFiguresFault(const WorkOrder& order);
// Fields 7 and 8 whose caption is blank take the default caption, else their fallback.
void ApplyWorkOrderFieldFallbacks(WorkOrder& order);

// --- Text --------------------------------------------------------------------------------------

struct WorkOrderCounts {
    int materialRows = 0, materialColumns = 0;
    int personRows = 0, personColumns = 0;
    int labourRows = 0, labourColumns = 0;
};
// Reads a day's text into the order (the hours are then recomputed, not forced); with
// countsOnly only the six counts are read and the order is left alone.
WorkOrderCounts LoadWorkOrder(WorkOrder& order, const QStringList& lines, bool countsOnly);
// The same, full, with the recomputation's messages and bad numbers collected into report
// instead of shown: the fortnight list reads sixteen orders and reports once.
WorkOrderCounts LoadWorkOrder(WorkOrder& order, const QStringList& lines, HoursReport& report);
// The six counts of a day's text.
WorkOrderCounts WorkOrderTextCounts(const QStringList& lines);
// Recomputes the hours (not forced), then gives the order's text.
QStringList SaveWorkOrder(WorkOrder& order);
// The text of the order as it stands, without recomputing.
QStringList WorkOrderText(const WorkOrder& order);

}  // namespace quib
