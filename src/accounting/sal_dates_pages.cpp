/*
 * Moves the SAL records between SalTable and the texts of the contract-data window, and works out
 * net amounts, date spans and the completion date from those texts. The "Somme e Ritenute" grid
 * shows one SAL at a time: SalSums keeps the texts for each SAL and ShownSal says whose are in the
 * grid. The grid must therefore be stored before another SAL is shown or the page is read back.
 * Edits are normalized cell by cell, dependent cells are refreshed from them, and the records
 * change only when the page is read with store set.
 */
#include "accounting/sal_dates_pages.h"

#include "core/dates.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quib {

namespace {

// The codes are read from Settings at each call, so a changed setting applies from the next
// conversion on.
int AmountCode() { return Settings.RoundBookAmounts; }
int PercentCode() { return Settings.RoundPercentages; }

QString Amount(double value) { return FormatNumber(AmountCode(), true, value); }

QString DateCell(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
    // Day and month both 0 stand for no date, whatever the year, and give an empty cell.
    return day == 0 && month == 0 ? QString() : DateToText(day, month, year);
}

// The index is used as it comes back, so the number must name an existing field.
const QString& FieldValue(const WorksFormState& form, const char* number) {
    return form.Values[std::size_t(WorksFieldIndex(QString::fromLatin1(number)))];
}
QString& FieldValue(WorksFormState& form, const char* number) {
    return form.Values[std::size_t(WorksFieldIndex(QString::fromLatin1(number)))];
}
QString& FieldCaption(WorksFormState& form, const char* number) {
    return form.Captions[std::size_t(WorksFieldIndex(QString::fromLatin1(number)))];
}

// The variation typed on the page "Contratti", with its sign; 0 when it does not read.
double TypedVariationPercent(const WorksFormState& form) {
    double p = 0;
    if (!TryTextToFloat(FieldValue(form, "38"), PercentCode(), p)) return 0;
    // The direction comes from Increase alone and a typed sign is dropped: 12.5 counts as +12.5
    // with Increase set and as -12.5 without it.
    return form.Increase ? std::fabs(p) : -std::fabs(p);
}

// "+" in a cell takes the text of the cell above (from the second row on).
void TakeCellAbove(TextGrid& grid, int row, int column) {
    // Row 0 holds the headings, so a "+" in row 1 has nothing to copy and stays as typed.
    if (row > 1 && grid.cell(row, column) == QLatin1String("+"))
        grid.setCell(row, column, grid.cell(row - 1, column));
}

// The SAL grid's headings and widths; the span column is named after the unit.
void PrepareSalGrid(WorksFormState& form) {
    TextGrid& grid = form.Sal;
    // One row more than there are SAL, for the headings: row n is then SAL n, the same index as in
    // SalTable. The update routines take a grid with fewer rows as not yet prepared.
    grid.resize(SalCount + 1, SalGridColumnCount);
    grid.fixedRows = 1;
    grid.fixedColumns = 2;
    static const char* const headings[SalGridColumnCount] = {"N.",           "",
                                                             "data SAL",     "data Certificato",
                                                             "Lordo SAL",    "Netto SAL",
                                                             "Certificato",  "Ritenuta Garanzia",
                                                             "N. Polizza",   "data Polizza",
                                                             "N.libr",       "Sicurezza",
                                                             "% Manodopera", "Manodopera"};
    for (int c = 0; c < SalGridColumnCount; ++c) grid.setCell(0, c, QString::fromUtf8(headings[c]));
    grid.setCell(0, SalSpanColumn, PeriodUnitName(form.DateSpanUnit));
    grid.columnWidths = {30, 64, 93, 93, 96, 96, 96, 120, 60, 75, 60, 75, 75, 120};
    for (int n = 1; n <= SalCount; ++n) grid.setCell(n, SalNumberColumn, QString::number(n));

    TextGrid& sums = form.Sums;
    sums.resize(SalSumRowCount + 1, SalSumsColumnCount);
    sums.fixedRows = 1;
    sums.fixedColumns = 1;
    sums.setCell(0, SumDescriptionColumn, QStringLiteral("Somme e Ritenute"));
    sums.setCell(0, SumAmountColumn, QStringLiteral("Importo"));
    sums.setCell(0, SumKindColumn, QStringLiteral("S/R"));
    for (int i = 1; i <= SalSumRowCount; ++i) sums.setCell(i, SumNumberColumn, QString::number(i));
}

// Reads one number of the grid; a bad text is listed and leaves the value.
template <typename Assign>
void ReadNumber(const QString& text, int code, const QString& place, bool store, QStringList& problems,
                Assign assign) {
    double value = 0;
    // Infinities and NaN are refused along with unreadable text, so they cannot reach a record.
    if (!TryTextToFloat(text, code, value) || !std::isfinite(value)) {
        problems << place + QStringLiteral(": \"") + text + QLatin1Char('"');
        return;
    }
    // The problem has been listed by now whether or not store is set, so a check and a real store
    // give the same list. The target is written through a callable, which lets one routine serve
    // plain fields and array elements.
    if (store) assign(value);
}

// Both texts real dates: only then is a span between them worked out. A text that is no
// date ("31/04/2025") would otherwise read as some other day.
bool BothDates(const QString& a, const QString& b) {
    DateParts first, second;
    return !IsBlank(a) && !IsBlank(b) && TryParseDateText(a, first) && TryParseDateText(b, second);
}

void ReadDate(const QString& text, const QString& place, bool store, QStringList& problems,
              std::uint16_t& day, std::uint16_t& month, std::uint16_t& year) {
    DateParts date;
    // The three parts are written only after the whole text has parsed, so a bad date never leaves
    // a record with a mix of old and new parts.
    if (!TryParseDateText(text, date)) {
        problems << place + QStringLiteral(": \"") + text + QStringLiteral("\" (Data errata)");
        return;
    }
    if (!store) return;
    day = std::uint16_t(date.day);
    month = std::uint16_t(date.month);
    year = std::uint16_t(date.year);
}

}  // namespace

// --- Filling -----------------------------------------------------------------------------------

void FillSalPage(WorksFormState& form) {
    // Must come first, because it sizes the grids that the loop fills.
    PrepareSalGrid(form);
    TextGrid& grid = form.Sal;
    for (int n = 1; n <= SalCount; ++n) {
        const TRecSAL& sal = SalTable[n];
        grid.setCell(n, SalDateColumn, DateCell(sal.SGG, sal.SMM, sal.SAA));
        grid.setCell(n, SalCertificateDateColumn, DateCell(sal.EGG, sal.EMM, sal.EAA));
        grid.setCell(n, SalGrossColumn, Amount(sal.TotSAL2));
        grid.setCell(n, SalCertificateColumn, Amount(sal.TOTCPG));
        grid.setCell(n, SalGuaranteeColumn, Amount(sal.RITGAR));
        grid.setCell(n, SalPolicyColumn, sal.Polizza);
        grid.setCell(n, SalPolicyDateColumn, DateCell(sal.PGG, sal.PMM, sal.PAA));
        grid.setCell(n, SalBookColumn, FormatNumber(0, true, sal.NumLibr));
        grid.setCell(n, SalSafetyColumn, Amount(sal.TotSicr));
        grid.setCell(n, SalLabourPercentColumn, FormatNumber(PercentCode(), true, sal.PercMan));
        grid.setCell(n, SalLabourColumn, Amount(sal.TotMand));

        SalSumsTexts& texts = form.SalSums[std::size_t(n - 1)];
        for (int i = 1; i <= SalSumRowCount; ++i) {
            texts.Description[std::size_t(i - 1)] = sal.DescSommeRit[i];
            texts.Amount[std::size_t(i - 1)] = Amount(sal.SommeRit[i]);
            texts.Kind[std::size_t(i - 1)] = sal.SommeOk[i] ? QStringLiteral("S") : QStringLiteral("R");
        }
        // The order must match the Printed...Box indexes with which ReadSalGrid takes the flags
        // out again.
        texts.Printed = {sal.StampatoLmis, sal.StampatoDsal, sal.StampatoCpag, sal.StampatoRcon};
    }
    // Nets are computed from the gross, safety and labour cells, so those must be filled already.
    // Spans, updated last, also need the date in the row below.
    UpdateSalNets(form);
    // The first SAL is shown directly, not through SalCellChanged, which could first store what
    // the sums grid still holds over the texts just loaded.
    grid.setCurrent(1, SalDateColumn);
    form.ShownSal = 1;
    ShowSalSums(form, 1);
    UpdateSalSpans(form);
}

// Replaces the grid and flags without saving them, so a caller that wants to keep edits calls
// StoreShownSalSums first. A number out of range leaves the shown SAL as it is.
void ShowSalSums(WorksFormState& form, int n) {
    if (n < 1 || n > SalCount) return;
    const SalSumsTexts& texts = form.SalSums[std::size_t(n - 1)];
    for (int i = 1; i <= SalSumRowCount; ++i) {
        form.Sums.setCell(i, SumDescriptionColumn, texts.Description[std::size_t(i - 1)]);
        form.Sums.setCell(i, SumAmountColumn, texts.Amount[std::size_t(i - 1)]);
        form.Sums.setCell(i, SumKindColumn, texts.Kind[std::size_t(i - 1)]);
    }
    form.Printed = texts.Printed;
    form.ShownSal = n;
}

void StoreShownSalSums(WorksFormState& form) {
    // The target is the SAL on show, not the grid's current row, which SalCellChanged has already
    // moved when it calls this.
    const int n = form.ShownSal;
    if (n < 1 || n > SalCount) return;
    SalSumsTexts& texts = form.SalSums[std::size_t(n - 1)];
    for (int i = 1; i <= SalSumRowCount; ++i) {
        texts.Description[std::size_t(i - 1)] = form.Sums.cell(i, SumDescriptionColumn);
        texts.Amount[std::size_t(i - 1)] = form.Sums.cell(i, SumAmountColumn);
        texts.Kind[std::size_t(i - 1)] = form.Sums.cell(i, SumKindColumn);
    }
    texts.Printed = form.Printed;
}

// --- Moving and typing -------------------------------------------------------------------------

void SalCellChanged(WorksFormState& form, int row, int column) {
    if (row < 1 || row > SalCount) return;
    form.Sal.setCurrent(row, column);
    if (row != form.ShownSal) {
        // Storing goes by ShownSal, which ShowSalSums then changes. Going from row 3 to row 5
        // saves the grid into SalSums[2] and then loads SalSums[4]; in the other order the edits
        // of SAL 3 would be lost.
        StoreShownSalSums(form);
        ShowSalSums(form, row);
    }
    if (column >= SalNumberColumn && column <= SalCertificateDateColumn)
        form.Sal.setCell(row, SalSpanColumn, SalSpanText(form, row));
}

void SalGridEnter(WorksFormState& form, int row, int column) {
    if (row < 1 || row > SalCount) return;
    TextGrid& grid = form.Sal;
    // Comes before the text is read, so a value copied by "+" is normalized and enters the
    // computed columns like a typed one.
    TakeCellAbove(grid, row, column);
    const QString text = grid.cell(row, column);
    switch (column) {
    case SalDateColumn:
    case SalCertificateDateColumn:
    case SalPolicyDateColumn: grid.setCell(row, column, NormalizeDateField(text)); break;
    case SalGrossColumn:
    case SalCertificateColumn:
    case SalGuaranteeColumn:
    case SalSafetyColumn:
    case SalLabourColumn: grid.setCell(row, column, NormalizeNumberText(text, AmountCode(), true)); break;
    case SalLabourPercentColumn:
        grid.setCell(row, column, NormalizeNumberText(text, PercentCode(), true));
        break;
    case SalBookColumn: grid.setCell(row, column, NormalizeNumberText(text, 0, true)); break;
    // Columns not named above, such as the policy number, keep their text as typed.
    default: break;
    }
    if (column == SalDateColumn) {
        // A date ends the span of the row above and starts that of its own row: changing the date
        // of SAL 4 refreshes rows 3 and 4.
        if (row > 1) grid.setCell(row - 1, SalSpanColumn, SalSpanText(form, row - 1));
        grid.setCell(row, SalSpanColumn, SalSpanText(form, row));
    }
    // These are the three cells SalNetText reads. They are already normalized here, so the net
    // follows the text now in the grid.
    if (column == SalGrossColumn || column == SalSafetyColumn || column == SalLabourColumn)
        grid.setCell(row, SalNetColumn, SalNetText(form, row));
}

void SalSumsGridEnter(WorksFormState& form, int row, int column) {
    if (row < 1 || row > SalSumRowCount) return;
    TextGrid& grid = form.Sums;
    TakeCellAbove(grid, row, column);
    const QString text = grid.cell(row, column);
    if (column == SumAmountColumn) grid.setCell(row, column, NormalizeNumberText(text, AmountCode(), true));
    // Trimmed and put in capitals, so that " s" becomes the "S" that ReadSalGrid looks for. The
    // edit stays in this grid until StoreShownSalSums copies it.
    if (column == SumKindColumn) grid.setCell(row, column, TrimUpper(text));
}

// --- Computed columns ----------------------------------------------------------------------------

QString SalSpanText(const WorksFormState& form, int row) {
    // A span needs the date in the next row, which the last SAL does not have.
    if (row < 1 || row >= SalCount) return QString();
    const QString from = form.Sal.cell(row, SalDateColumn);
    const QString to = form.Sal.cell(row + 1, SalDateColumn);
    if (!BothDates(from, to)) return QString();
    return DateDifferenceText(from, to, form.DateSpanUnit);
}

void UpdateSalSpans(WorksFormState& form) {
    // ComputeDateSpans also calls this, and the SAL grid may not have been sized by then; it is
    // left untouched in that case.
    if (form.Sal.rowCount() <= SalCount) return;
    form.Sal.setCell(0, SalSpanColumn, PeriodUnitName(form.DateSpanUnit));
    for (int n = 1; n <= SalCount; ++n) form.Sal.setCell(n, SalSpanColumn, SalSpanText(form, n));
}

QString SalNetText(const WorksFormState& form, int row) {
    double gross = 0, safety = 0, labour = 0;
    if (!TryTextToFloat(form.Sal.cell(row, SalGrossColumn), AmountCode(), gross) ||
        !TryTextToFloat(form.Sal.cell(row, SalSafetyColumn), AmountCode(), safety) ||
        !TryTextToFloat(form.Sal.cell(row, SalLabourColumn), AmountCode(), labour))
        return QString();
    // The part of the gross to which the variation does not apply, chosen by the two book
    // settings. It stays in the net at its full value.
    const double share =
        SumIncluded(Settings.BookNoDiscountOnSafety, Settings.BookNoDiscountOnLabour, safety, labour);
    // The variation is rounded by itself before it is added. With gross 1000, a share of 100 and a
    // typed 10 without Increase, it is (1000 - 100) x -10 / 100 = -90, and the net is 910.
    const double variation = RoundByCode(AmountCode(), (gross - share) * TypedVariationPercent(form) / 100.0);
    return Amount(gross + variation);
}

void UpdateSalNets(WorksFormState& form) {
    // Same guard as for the spans. Since each net depends on the typed variation, a change to that
    // percentage concerns the whole column.
    if (form.Sal.rowCount() <= SalCount) return;
    for (int n = 1; n <= SalCount; ++n) form.Sal.setCell(n, SalNetColumn, SalNetText(form, n));
}

void SetPrintedFlagsEditable(WorksFormState& form, bool editable) { form.PrintedFlagsEditable = editable; }

// --- Reading back --------------------------------------------------------------------------------

void ReadSalGrid(WorksFormState& form, bool store, QStringList& problems) {
    // The loop reads the sums from SalSums, so edits still in the visible grid have to be copied
    // there first, or the shown SAL would be read with old texts.
    StoreShownSalSums(form);
    const TextGrid& grid = form.Sal;
    for (int n = 1; n <= SalCount; ++n) {
        TRecSAL& sal = SalTable[n];
        const QString row = QStringLiteral("SAL ") + QString::number(n) + QStringLiteral(", ");
        auto cell = [&](int column) { return grid.cell(n, column); };
        // Problems are named by the SAL number and the heading on show, so the messages follow the
        // grid's captions.
        auto heading = [&](int column) { return row + grid.cell(0, column); };
        // Each date on its own: a bad one does not hide the others.
        ReadDate(cell(SalDateColumn), heading(SalDateColumn), store, problems, sal.SGG, sal.SMM, sal.SAA);
        ReadDate(cell(SalCertificateDateColumn), heading(SalCertificateDateColumn), store, problems, sal.EGG,
                 sal.EMM, sal.EAA);
        ReadDate(cell(SalPolicyDateColumn), heading(SalPolicyDateColumn), store, problems, sal.PGG, sal.PMM,
                 sal.PAA);
        const std::pair<int, double*> amounts[] = {{SalGrossColumn, &sal.TotSAL2},
                                                   {SalCertificateColumn, &sal.TOTCPG},
                                                   {SalGuaranteeColumn, &sal.RITGAR},
                                                   {SalSafetyColumn, &sal.TotSicr},
                                                   {SalLabourColumn, &sal.TotMand}};
        // Each amount is judged alone: when storing, the readable ones are written even if another
        // in the same row is listed as a problem. The lambda makes its own copy of target because
        // a structured binding cannot be captured directly before C++20.
        for (const auto& [column, target] : amounts)
            ReadNumber(cell(column), AmountCode(), heading(column), store, problems,
                       [target = target](double v) { *target = v; });
        ReadNumber(cell(SalLabourPercentColumn), PercentCode(), heading(SalLabourPercentColumn), store,
                   problems, [&sal](double v) { sal.PercMan = v; });
        // The book number is a whole number within the range of the record.
        double book = 0;
        // Written as a negated <= so that NaN, for which each ordered comparison is false, is
        // refused too. The limit is 2147483647: 3000000000 is listed, and what passes fits the
        // cast after rounding.
        if (!TryTextToFloat(cell(SalBookColumn), 0, book) ||
            !(std::fabs(book) <= std::numeric_limits<std::int32_t>::max()))
            problems << heading(SalBookColumn) + QStringLiteral(": \"") + cell(SalBookColumn) +
                            QLatin1Char('"');
        else if (store)
            sal.NumLibr = std::int32_t(RoundHalfUp(book));
        // Free text, taken as it is, so it cannot cause a problem entry.
        if (store) sal.Polizza = cell(SalPolicyColumn);

        const SalSumsTexts& texts = form.SalSums[std::size_t(n - 1)];
        for (int i = 1; i <= SalSumRowCount; ++i) {
            const std::size_t k = std::size_t(i - 1);
            if (store) {
                sal.DescSommeRit[i] = texts.Description[k];
                sal.SommeOk[i] = texts.Kind[k] == QLatin1String("S") || texts.Kind[k] == QLatin1String("s");
            }
            // Outside the store test above, so bad amounts are also listed when the page is only
            // checked.
            ReadNumber(texts.Amount[k], AmountCode(),
                       row + QStringLiteral("Somme e Ritenute riga ") + QString::number(i), store, problems,
                       [&sal, i](double v) { sal.SommeRit[i] = v; });
        }
        if (store) {
            sal.StampatoLmis = texts.Printed[PrintedBookBox];
            sal.StampatoDsal = texts.Printed[PrintedSalBox];
            sal.StampatoCpag = texts.Printed[PrintedCertificateBox];
            sal.StampatoRcon = texts.Printed[PrintedRegisterBox];
        }
    }
}

// --- The page "Date" -----------------------------------------------------------------------------

void ComputeDateSpans(WorksFormState& form) {
    const QString unit = PeriodUnitName(form.DateSpanUnit);
    auto span = [&](const char* from, const char* to) {
        const QString& a = FieldValue(form, from);
        const QString& b = FieldValue(form, to);
        // Tested before the unit is put in front, so a missing or bad date leaves the label empty,
        // not a unit without a number.
        if (!BothDates(a, b)) return QString();
        return unit + QStringLiteral(": ") + DateDifferenceText(a, b, form.DateSpanUnit);
    };
    form.SpanTexts = {span("61", "63"), span("62", "64"), span("62", "65")};
    // Whatever the user named them, these two follow the unit.
    FieldCaption(form, "66") = unit + QStringLiteral(" di proroga");
    FieldCaption(form, "67") = unit + QStringLiteral(" di sospensione");
    // The SAL grid shares DateSpanUnit, so its column and heading are refreshed together with the
    // labels.
    UpdateSalSpans(form);
}

void SetDateSpanUnit(WorksFormState& form, int unit) {
    // Keeps the unit between days and months, so the code that depends on it gets one of the known
    // units.
    form.DateSpanUnit = ClampInt(unit, SpanInDays, SpanInMonths);
    ComputeDateSpans(form);
    UpdateFieldVisibility(form);
}

bool CalculateCompletionDate(WorksFormState& form) {
    // A date that cannot be worked out now leaves none: one worked out before, from other
    // figures, would pass for the new one.
    const auto fail = [&](const QString& message) {
        FieldValue(form, "68").clear();
        ErrorBox(message);
        return false;
    };
    DateParts end;
    const QString& endText = FieldValue(form, "64");
    if (IsBlank(endText) || !TryParseDateText(endText, end)) return fail(QStringLiteral("Data Ultimazione errata"));
    double counts[2] = {0, 0};
    const char* const fields[2] = {"66", "67"};
    // An infinite or NaN count is refused here because clamping would not remove a NaN. The
    // message uses the field's caption.
    for (int k = 0; k < 2; ++k)
        if (!TryTextToFloat(FieldValue(form, fields[k]), 0, counts[k]) || !std::isfinite(counts[k]))
            return fail(FieldCaption(form, fields[k]) + QStringLiteral(" errato"));
    // Far beyond any calendar the program writes; keeps the day count within range.
    constexpr double kMaxCount = 1e7;
    // Both counts are added before the date moves: 30 days of extension and 15 of suspension move
    // it by 45. A negative total moves it back.
    const double total = std::clamp(counts[0] + counts[1], -kMaxCount, kMaxCount);
    switch (form.DateSpanUnit) {
    // Three weeks become 21 days. The cast drops any fraction before the multiplication, while
    // AddMonths receives the total as a double.
    case SpanInWeeks: AddDays(end.day, end.month, end.year, qint64(total) * 7); break;
    case SpanInMonths: AddMonths(end.day, end.month, end.year, total); break;
    default: AddDays(end.day, end.month, end.year, qint64(total)); break;
    }
    // The Add functions have changed the parts of end in place, so this writes the moved date.
    // Field 64 keeps the original.
    FieldValue(form, "68") = DateToText(end);
    return true;
}

}  // namespace quib
