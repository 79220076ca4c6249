/*
 * Composes, draws and exports the rebar schedule as a table whose lengths column is split into one
 * sub-column per diameter. A first pass over the loaded rows marks those in range and sums their
 * lengths by diameter; that fixes the sub-columns before a second pass adds the lines. Sub-column
 * texts live in listDiam_, parallel to BillLines by index, and drawing and export fetch them back
 * through ListDiam. The diameter tables, the rows and PrintLayout are shared state, so they are
 * reset or normalised before use. The print command points BookFile at the schedule for the length
 * of the settings dialog and the run.
 */
#include "prints/rebar_schedule_print.h"

#include "accounting/rebar_file.h"
#include "accounting/rebar_state.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/book_rows.h"
#include "printing/export_table.h"
#include "printing/print_layout.h"
#include "prints/print_settings.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace quib {

namespace {

// Column numbers of the schedule (Scol index + 1).
enum : int {
    // Numbering starts at 1 because 0 stands for the description, in TableColumnSpan, DrawHeadCell
    // and the export fields alike. Arrays such as Scol and ColumnPrintFlags are therefore indexed
    // with the column minus 1, while HeadTexts takes the column number as it is.
    NumberColumn = 1,
    DiameterColumn = 2,
    SimilarColumn = 3,
    LengthColumn = 4,
    EqualColumn = 5,
    LengthsColumn = 6,
    WeightColumn = 7,
    FigureColumn = 8,
};

// Upper bound of a range that is switched off, so the row filter needs a single comparison for
// both cases.
constexpr int NoLimit = 999999999;

QString IntegerText(std::int32_t value) { return FormatNumber(1, true, value); }

// One shared empty set, static because ListDiam returns it by reference. scheduleLine compares
// with it by value, so seven empty texts count as no diameters wherever they come from.
const std::array<QString, 7>& NoDiameters() {
    static const std::array<QString, 7> none;
    return none;
}

}  // namespace

RebarSchedulePrintEngine::RebarSchedulePrintEngine() { Kind = 45; }

// Returns false for a kind other than 45 before the head texts or the pages are touched; Kind
// itself has by then taken the value of PrintDocumentKind.
bool RebarSchedulePrintEngine::BuildDocument() {
    Kind = PrintDocumentKind;
    if (Kind != 45) return false;
    Family = BillFamily::Accounting;
    AccountingSplit = 2;
    // Ten entries each, here and in LowerHeadTexts: index 0 is the description, 1 to 9 the
    // columns, the last blank because column 9 is unused. DrawHeads reads them by column number,
    // so an entry added or dropped would shift the heads that follow.
    HeadTexts = {QStringLiteral("STRUTTURA"), QStringLiteral("N."),   QStringLiteral("d."),
                 QStringLiteral("Parti"),     QStringLiteral("Lung."), QStringLiteral("N.ferri"),
                 QStringLiteral("Lunghezze in m"), QStringLiteral("Peso"), QStringLiteral("Fig."), QString()};
    LowerHeadTexts = {QStringLiteral("E POSIZIONE DEI FERRI"), QStringLiteral("ord"), QString(),
                      QStringLiteral("Simili"), QStringLiteral("Ferri"), QStringLiteral("Uguali"), QString(),
                      QStringLiteral("Kg"), QString(), QString()};
    BuildRebarSchedulePages();
    return true;
}

// Runs the common step first and then overrides it for the schedule. The three options come from
// the first three OptionFlags, so their meaning depends on the order of the dialog's check list.
void RebarSchedulePrintEngine::NormaliseOptions() {
    NormaliseCommonOptions();
    // A reference, not a copy: the column flags cleared below change PrintLayout itself, which
    // DrawHeads, DrawBillLine and FillExportTable read to decide what appears.
    PrintLayoutRecord& l = PrintLayout;
    SimilarTimesEqual = l.OptionFlags[0];
    HighlightNegative = l.OptionFlags[1];
    PrintTotalWeight = l.OptionFlags[2];
    // The equal-bars column shows the similar parts too: theirs is dropped.
    if (SimilarTimesEqual) l.ColumnPrintFlags[SimilarColumn - 1] = false;
    l.ColumnPrintFlags[8] = false;
    CarryForward = false;
    // Options of the shared engine that the schedule does not offer are forced off, so values left
    // by another document can't take effect here.
    OnlySums = Formulas = Comments = CodeInDescription = CategoryCodes = CategoryNames = false;
    NegativeSums = LabourLines = WithoutAmounts = PreviousTotalLine = false;
    LumpSumAmounts = LumpSumPercentages = LumpSumPartials = false;
}

TableSpec RebarSchedulePrintEngine::MakeTableSpec() const {
    TableSpec spec = DefaultTableSpec(TableFamily::Accounting, JobNoteOn);
    spec.AccountingSplit = 2;
    // Index 8 is column 9, switched off here for the table's measures as NormaliseOptions switches
    // it off in the layout; the two must agree.
    spec.ColumnOn[8] = false;
    spec.CarryInSlot = false;
    // No carry lines: the rows may use the last position of a page.
    spec.CarryOutSlot = false;
    // The share of a diameter is a ceiling: seven of them give what the description lacks.
    spec.CeilingColumn[LengthsColumn] = true;
    return spec;
}

// --- Composition -------------------------------------------------------------------------------

void RebarSchedulePrintEngine::BuildRebarSchedulePages() {
    const PrintLayoutRecord& l = PrintLayout;
    LoadRebarSchedule();
    // The diameter totals are shared and added to row by row, so lengths of an earlier print would
    // be counted again without this reset.
    ClearRebarDiameterTotals();
    ClearRebarPrintDiameters(true);
    RebarPrintDiameterCount = 0;
    WeightTotal = 0;
    listDiam_.clear();
    LastLines = false;

    // The ranges in force (the layout keeps the stored ones for the dialog).
    const std::int64_t itemFrom = l.ItemRangeOn ? l.ItemFrom : 0;
    // Both ends of a range are included. With items 5 to 8, rows 5 and 8 print and row 9 does not;
    // a start above the end selects nothing.
    const std::int64_t itemTo = l.ItemRangeOn ? l.ItemTo : NoLimit;
    // ShortDescription doubles as the switch of the diameter range for this kind: its "Ridotta"
    // choice is shown as "dal Diametro". With 12 to 16 in force, a bar of 14 passes and one of 20
    // is left out.
    const std::int64_t diameterFrom = l.ShortDescription ? l.DiameterFrom : 0;
    const std::int64_t diameterTo = l.ShortDescription ? l.DiameterTo : NoLimit;
    // Valido is rewritten for each row, so marks from a previous print do not survive. The product
    // is worked out before Quant is added to its diameter, and rows out of range reach neither the
    // totals nor the lines.
    for (RLfer& row : RebarRows) {
        row.Valido = row.NumProg >= itemFrom && row.NumProg <= itemTo && row.Diametro >= diameterFrom &&
                     row.Diametro <= diameterTo;
        if (!row.Valido) continue;
        CalcRebarRowProduct(row);
        AddRebarLengthByDiameter(row.Diametro, row.Quant);
    }
    // Rows that weigh nothing or not what their bars weigh are named, once a print.
    ReportRebarRowProblems(RebarRows, true);
    bool tooMany = false;
    for (int i = 1; i <= RebarDiameterCount; ++i) {
        const RebarDiameterEntry& d = RebarDiameterTable[std::size_t(i)];
        // A diameter whose lengths cancel out, such as 10 m and -10 m, gets no sub-column. Its
        // rows still print, but without a figure among the lengths.
        if (!IsNonZero(d.Length)) continue;
        if (RebarPrintDiameterCount == RebarPrintDiameterSlots) {
            tooMany = true;
            continue;
        }
        // Entries count from 1, hence the increment before use. The last field is a printed length
        // that starts at 0 and grows in printRow.
        RebarPrintDiameters[std::size_t(++RebarPrintDiameterCount)] = {d.Diameter, d.Weight, 0};
    }
    if (tooMany) ErrorBox(QString::fromLatin1(TooManyDiametersMessage));
    // At least 1 even when no diameter is printed, the same floor diameterSpan applies to its
    // divisor.
    Device.RebarPrintDiameterCount = std::max(1, RebarPrintDiameterCount);

    // Sorting comes after the lengths were gathered, so the order chosen does not alter the sums
    // or the order of the sub-columns. Values outside 1 to 5 keep the rows as loaded.
    if (l.SortOrder >= 1 && l.SortOrder <= 5) SortRebarRows(l.SortOrder);
    // The three NotesAt calls match the positions of the dialog: before the rows, between the
    // closing footer and the signatures, and at the very end. The totals must precede the closing
    // footer to stay in the table.
    BeginComposition();
    NotesAt(1);
    for (const RLfer& row : RebarRows)
        if (row.Valido) printRow(row);
    printTotals();
    PageFooter(true);
    NotesAt(2);
    if (l.PrintEndSignatures || l.PrintPlaceDate) AddEndSignatures();
    NotesAt(3);
    FinishComposition();
}

// Turns the 1-based position in RebarPrintDiameters into a 0-based slot. A row gets -1 when its
// diameter had a zero total or came after the slots were full.
int RebarSchedulePrintEngine::diameterSlot(int diameter) const {
    for (int k = 1; k <= RebarPrintDiameterCount; ++k)
        if (RebarPrintDiameters[std::size_t(k)].Diameter == diameter) return k - 1;
    return -1;
}

void RebarSchedulePrintEngine::scheduleLine(const std::array<QString, 9>& columns,
                                            const std::array<QString, 7>& diameters, const QString& description,
                                            Tallinea alignment) {
    // The position is advanced before the line is added; its index can be read from BillLines only
    // afterwards.
    AdvanceLine();
    AddBillLine(columns, description, LineNormal, alignment);
    if (diameters == NoDiameters()) return;
    const std::size_t index = BillLines.size() - 1;
    // Lines without diameter texts, notes and rules included, leave gaps or a shorter listDiam_.
    // The resize fills the gaps with empty texts, and ListDiam answers for indexes past the end.
    if (listDiam_.size() <= index) listDiam_.resize(index + 1);
    for (std::size_t k = 0; k < 7; ++k) listDiam_[index][k] = diameters[k].left(PrintColumnChars);
}

// Adds one schedule row as one or more lines: the figures go on the first, and the rest carry only
// the continued description. It relies on the sub-columns already being assigned.
void RebarSchedulePrintEngine::printRow(const RLfer& row) {
    const int numbers = Settings.RoundRebarNumbers;
    const int lengths = Settings.RoundRebarLengths;
    const int weights = Settings.RoundRebarWeights;
    std::array<QString, 9> columns;
    columns[NumberColumn - 1] = IntegerText(row.NumProg);
    columns[DiameterColumn - 1] = IntegerText(row.Diametro);
    const double similar = RoundByCode(numbers, row.Psimili);
    double equal = RoundByCode(numbers, row.Puguali);
    columns[SimilarColumn - 1] = FormatNumber(numbers, true, similar);
    columns[LengthColumn - 1] = FormatNumber(lengths, true, row.Lungh);
    // Similar parts of 0 are left out, as in the product: the bars stay counted.
    if (SimilarTimesEqual && IsNonZero(similar)) equal = RoundByCode(numbers, similar * equal);
    columns[EqualColumn - 1] = FormatNumber(numbers, true, equal);
    const double weight = RoundByCode(weights, GetRebarUnitWeight(row.Diametro) * row.Quant);
    columns[WeightColumn - 1] = FormatNumber(weights, true, weight);
    columns[FigureColumn - 1] = IntegerText(row.Figura);
    // A running sum of rounded row weights; printTotals replaces it with the sum by diameter.
    WeightTotal += weight;
    std::array<QString, 7> diameters;
    if (const int slot = diameterSlot(row.Diametro); slot >= 0) {
        diameters[std::size_t(slot)] = FormatNumber(lengths, true, row.Quant);
        RebarPrintDiameters[std::size_t(slot + 1)].Length += row.Quant;
    }

    const bool negative = HighlightNegative && row.Quant < -ZeroTolerance;
    // Set before the row's lines are added and put back after the last one, so wrapped lines share
    // the colour and the next row does not inherit it.
    if (negative) Device.SetFontColour(PrintLayout.NegativeColour);
    QString text = row.Struttura6;
    bool first = true;
    // The body runs at least once, so a row with an empty description still prints its figures.
    // CutPrintLine takes the printed part off text, which is what ends the loop.
    do {
        QString line;
        Tallinea alignment = Asx;
        CutPrintLine(text, true, CutColumn::Description, line, alignment);
        if (first)
            scheduleLine(columns, diameters, line, alignment);
        else
            scheduleLine({}, NoDiameters(), line, alignment);
        first = false;
    } while (!text.isEmpty());
    if (negative) Device.SetFontColour(PrintLayout.DefaultFont.Colr);
}

// Closes the table with total lengths, unit weights and total weights by diameter, then optionally
// the overall weight as a line of text.
void RebarSchedulePrintEngine::printTotals() {
    const int lengths = Settings.RoundRebarLengths;
    const int weights = Settings.RoundRebarWeights;
    RuleUnderAll();
    // Each diameter's figures come from its running length in the table (the rows in file
    // order), and the weight total is the sum of the per-diameter weights as printed, a
    // diameter without a column of its own included: the rows' rounded weights summed
    // would differ from them by their rounding.
    const auto diameterWeight = [&](const RebarDiameterEntry& d) {
        // The length is rounded before it is multiplied, so the printed figures can be checked by
        // hand. With two decimals for both, 12.346 m at 0.888 Kg/m becomes 12.35 × 0.888 = 10.97,
        // where the unrounded length would give 10.96.
        return RoundByCode(weights, d.Weight * RoundByCode(lengths, d.Length));
    };
    double total = 0;
    for (int i = 1; i <= RebarDiameterCount; ++i)
        if (IsNonZero(RebarDiameterTable[std::size_t(i)].Length)) total += diameterWeight(RebarDiameterTable[std::size_t(i)]);
    WeightTotal = RoundByCode(weights, total);
    std::array<QString, 7> totalLengths, unitWeights, diameterWeights;
    for (int k = 1; k <= RebarPrintDiameterCount; ++k) {
        // Looked up by diameter because positions differ: diameters of zero length stay in the
        // table but take no sub-column.
        const RebarDiameterEntry& d = RebarDiameterTable[std::size_t(
            FindRebarDiameter(RebarPrintDiameters[std::size_t(k)].Diameter, false))];
        totalLengths[std::size_t(k - 1)] = FormatNumber(lengths, true, RoundByCode(lengths, d.Length));
        unitWeights[std::size_t(k - 1)] = FormatNumber(weights, true, d.Weight);
        diameterWeights[std::size_t(k - 1)] = FormatNumber(weights, true, diameterWeight(d));
    }
    scheduleLine({}, totalLengths, QStringLiteral("Totale m"), Adx);
    scheduleLine({}, unitWeights, QStringLiteral("Pesi unitari Kg/m "), Adx);
    RuleUnderValues();
    std::array<QString, 9> columns;
    columns[WeightColumn - 1] = FormatNumber(weights, true, WeightTotal);
    scheduleLine(columns, diameterWeights, QStringLiteral("Pesi totali Kg"), Adx);
    if (!PrintTotalWeight) return;
    // Two blank lines set the overall weight apart from the table's totals.
    scheduleLine({}, NoDiameters(), QString(), Asx);
    scheduleLine({}, NoDiameters(), QString(), Asx);
    scheduleLine({}, NoDiameters(),
                 QString::fromLatin1(TotalWeightCaption) + FormatNumber(weights, false, WeightTotal), Asx);
}

// --- Drawing -----------------------------------------------------------------------------------

const std::array<QString, 7>& RebarSchedulePrintEngine::ListDiam(const RigaStLmis& line) const {
    // A line is identified by its address within BillLines, which gives its index. A copy of a
    // line lies outside that storage and gets the empty set, so callers must pass the element
    // itself.
    const std::vector<RigaStCmet>& lines = BillLines.lines();
    if (lines.empty() || &line < lines.data() || &line >= lines.data() + lines.size()) return NoDiameters();
    const std::size_t index = std::size_t(&line - lines.data());
    return index < listDiam_.size() ? listDiam_[index] : NoDiameters();
}

std::pair<int, int> RebarSchedulePrintEngine::diameterSpan(int k) const {
    const auto span = TableColumnSpan(LengthsColumn);
    const int count = std::max(1, RebarPrintDiameterCount);
    // Multiplying before dividing, in a wide type, makes neighbours share an edge and the last one
    // end at the column's edge. A width of 100 for 3 diameters gives 0 to 33, 33 to 66 and 66 to
    // 100.
    const long long width = span.second - span.first;
    return {span.first + int(width * k / count), span.first + int(width * (k + 1) / count)};
}

// Draws the printed columns in number order and the description last, which has no print flag and
// so is always drawn.
void RebarSchedulePrintEngine::DrawBillLine(const RigaStCmet& line) {
    const auto& on = PrintLayout.ColumnPrintFlags;
    for (int column = NumberColumn; column <= FigureColumn; ++column) {
        if (!on[std::size_t(column - 1)]) continue;
        if (column == LengthsColumn) {
            // The line's figures at one size, each clear of its neighbour by a gap.
            const std::array<QString, 7>& diameters = ListDiam(line);
            const int gap = std::max(1, Device.geometry().GridUnit);
            QStringList figures;
            // The narrowest sub-column holding a figure sets the room for the whole line. Cells
            // 33, 33 and 34 wide with a gap of 2 leave 33 - 2 - 3 = 28.
            int room = std::numeric_limits<int>::max();
            for (int k = 0; k < RebarPrintDiameterCount; ++k) {
                if (diameters[std::size_t(k)].isEmpty()) continue;
                figures << diameters[std::size_t(k)];
                const auto cell = diameterSpan(k);
                room = std::min(room, cell.second - cell.first - gap - 3);
            }
            if (figures.isEmpty()) continue;
            const int size = Device.FittingFontSize(figures, room);
            for (int k = 0; k < RebarPrintDiameterCount; ++k) {
                if (diameters[std::size_t(k)].isEmpty()) continue;
                const auto cell = diameterSpan(k);
                Device.SetFontSize(size);
                Device.DrawTextInCell(cell.first + gap, y1, cell.second, y2, diameters[std::size_t(k)], Adx);
            }
            continue;
        }
        const QString& text = line.Scol[std::size_t(column - 1)];
        if (text.isEmpty()) continue;
        const auto cell = TableColumnSpan(column);
        Device.DrawTextInCell(cell.first, y1, cell.second, y2, text, column <= DiameterColumn ? Act : Adx);
    }
    const auto cell = TableColumnSpan(0);
    Device.DrawTextInCell(cell.first, y1, cell.second, y2, line.Slav, line.Allinea2);
}

void RebarSchedulePrintEngine::DrawHeads() {
    const PageGeometry& g = Device.geometry();
    const int top = g.RowY[0];
    // Half the height of the head row: the lengths column puts its title above this line and the
    // diameters below, while other columns use the whole cell.
    const int middle = top + (g.RowY[1] - top) / 2;
    DrawHeadCell(TableColumnSpan(0), 0);
    const auto& on = PrintLayout.ColumnPrintFlags;
    for (int column = NumberColumn; column <= FigureColumn; ++column) {
        if (!on[std::size_t(column - 1)]) continue;
        if (column != LengthsColumn) {
            DrawHeadCell(TableColumnSpan(column), column);
            continue;
        }
        // "Lunghezze in m" over one head per diameter.
        const auto span = TableColumnSpan(column);
        Device.DrawTextInCell(span.first, top, span.second, middle, HeadTexts[std::size_t(column)], Act);
        for (int k = 0; k < RebarPrintDiameterCount; ++k) {
            const auto cell = diameterSpan(k);
            Device.DrawTextInCell(cell.first, middle, cell.second, g.RowY[1],
                                  QStringLiteral("d ") + QString::number(RebarPrintDiameters[std::size_t(k + 1)].Diameter),
                                  Act);
        }
    }
}

// --- Export ------------------------------------------------------------------------------------

void RebarSchedulePrintEngine::FillExportTable() const {
    // Reads the flags as NormaliseOptions left them and the lines already composed, so it belongs
    // after BuildDocument.
    const auto& on = PrintLayout.ColumnPrintFlags;
    // Indexed by column minus 1. The blank entry keeps the place of the lengths column, whose
    // heads are made from the diameters.
    static const char* const heads[] = {"N.", "d.", "P.Sim.", "Lung.", "N.ferri", "", "Peso", "Fig."};
    // Each export column: the print column (0 the description) and, for column 6, the diameter.
    struct Field {
        int column;
        int slot;
        QString head;
    };
    std::vector<Field> fields;
    // The number comes before the description, as on the page, so column 1 is handled apart from
    // the loop.
    if (on[NumberColumn - 1]) fields.push_back({NumberColumn, -1, QString::fromLatin1(heads[0])});
    fields.push_back({0, -1, QStringLiteral("STRUTTURA")});
    for (int column = DiameterColumn; column <= FigureColumn; ++column) {
        if (!on[std::size_t(column - 1)]) continue;
        if (column != LengthsColumn) {
            fields.push_back({column, -1, QString::fromLatin1(heads[column - 1])});
            continue;
        }
        for (int k = 0; k < RebarPrintDiameterCount; ++k)
            fields.push_back({column, k,
                              QStringLiteral("d ") + QString::number(RebarPrintDiameters[std::size_t(k + 1)].Diameter)});
    }
    // One row more than the lines, for the heads in row 0.
    SetExportGridSize(int(fields.size()), int(BillLines.size()) + 1, 1);
    for (std::size_t i = 0; i < fields.size(); ++i) SetExportCell(int(i), 0, fields[i].head);
    int row = 1;
    for (const RigaStCmet& line : BillLines.lines()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            const QString& text = f.column == 0     ? line.Slav
                                  : f.slot >= 0     ? ListDiam(line)[std::size_t(f.slot)]
                                                    : line.Scol[std::size_t(f.column - 1)];
            if (!text.trimmed().isEmpty()) SetExportCell(int(i), row, text);
        }
        // Advances for blank lines too, so grid row n + 1 always matches line n of BillLines.
        ++row;
    }
}

// --- The print command -------------------------------------------------------------------------

QString RebarScheduleBook;

void PrintRebarSchedule() {
    // The settings dialog and the run name the schedule where they name the book; the
    // schedule's cover reads SAL 1, and the SAL in use comes back for later merges.
    struct BookFileBack {
        QString saved = BookFile;
        int sal = CurrentSalNumber;
        ~BookFileBack() {
            BookFile = saved;
            CurrentSalNumber = sal;
            RebarScheduleBook.clear();
        }
    } back;
    // From here the shared values are changed; back already holds the old ones, and its destructor
    // restores them however the function is left.
    CurrentSalNumber = 1;
    PrintDocumentKind = 45;
    // Must be taken before BookFile is overwritten, or the cover would look for its job in the
    // schedule's file.
    RebarScheduleBook = BookFile;
    BookFile = RebarFile;
    // The dialog and the run it starts both happen inside this call, while BookFile still names
    // the schedule.
    ShowAccountingPrintSettings(PrintSettingsEdit);
}

}  // namespace quib
