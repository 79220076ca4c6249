#include "estimating/bill_recap.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_totals.h"
#include "estimating/row_file.h"

#include <cmath>

namespace quib {

namespace {

BillRecapWindowFn RecapWindow;

// A discount or an increase beyond the whole amount is no variation of a tender.
constexpr double MaxVariationPercent = 100;
// A line of the sums or fees above this is asked about once, when it is typed.
constexpr double LargeLinePercent = 100;
// Amounts are bounded as the bill's are: beyond this a double no longer holds the cents.
constexpr double MaxRecapAmount = 1e12;

const char VariationRefusedText[] = "Ribasso o aumento oltre il 100%: percentuale non accettata";

int AmountCode() { return Settings.RoundBillAmounts; }
int PercentCode() { return Settings.RoundPercentages; }

// Reads a typed number and writes it again by the code (blank when zero); a text that does
// not read stays as typed, so the user can mend it, and counts 0.
double RewriteNumber(QString& text, int code, bool& error, bool magnitude = false) {
    double value = 0;
    if (!ParseNumber(text, code, value) || !(std::fabs(value) < MaxRecapAmount)) {
        error = true;
        return 0;
    }
    if (magnitude) value = std::fabs(value);
    text = RoundAndFormat(value, code, true);
    return value;
}

double ReadAmount(const QString& text, bool& error) {
    const double value = TextToFloat(text, AmountCode(), error);
    if (std::fabs(value) < MaxRecapAmount) return value;
    error = true;
    return 0;
}

bool VariationRefused(double p) { return std::fabs(p) > MaxVariationPercent; }

QString AmountText(double value) { return RoundAndFormat(value, AmountCode(), true); }

QString RecapCaption() {
    const QString caption = QStringLiteral("Riepilogo - ") + DisplayFileName(BillFile);
    return BillSaveBlocked ? caption + PartlyReadTitleTag(BillRowsReadPartly) : caption;
}

void SetShareCaptions(RecapWindowState& recap) {
    const QString exempt = QStringLiteral(" (non soggetta a ribasso)");
    recap.SafetyCaption =
        QStringLiteral("Sicurezza") + (Settings.BillNoDiscountOnSafety ? exempt : QString());
    recap.LabourCaption =
        QStringLiteral("Manodopera") + (Settings.BillNoDiscountOnLabour ? exempt : QString());
}

// The net amount without reporting: RecomputeRecap reports once for everything it read. A
// variation above 100% sets refused and leaves "Netto" as it was.
double ComputeRecapNetQuietly(RecapWindowState& recap, bool& error, bool& refused) {
    const double works = RewriteNumber(recap.WorksText, AmountCode(), error);
    const double safety = RewriteNumber(recap.SafetyText, AmountCode(), error);
    const double labour = RewriteNumber(recap.LabourText, AmountCode(), error);
    double p = RewriteNumber(recap.PercentText, PercentCode(), error, true);
    SetShareCaptions(recap);
    if (VariationRefused(p)) {
        refused = true;
        return ReadAmount(recap.NetText, error);
    }
    if (!recap.Increase) p = -p;
    recap.Works = works;
    recap.Safety = safety;
    recap.Labour = labour;
    // The rule of the load and the print, so the three show one net amount.
    const double net =
        RoundByCode(AmountCode(), BillNetAmount(works, safety, labour, p, Settings.BillNoDiscountOnSafety,
                                                Settings.BillNoDiscountOnLabour));
    recap.NetText = FormatNumber(AmountCode(), true, net);
    return net;
}

// Reports what the net amount's computation met; false when it met anything.
bool ReportNet(bool error, bool refused) {
    if (refused) ErrorBox(QString::fromUtf8(VariationRefusedText));
    ReportBadNumber(error, QString());
    return !error && !refused;
}

// Sums then fees, each line from its base, without reporting.
void RecomputeLines(RecapWindowState& recap, double net, bool& error) {
    TextGrid& sums = recap.Sums;
    for (int row = 1; row < sums.rowCount(); ++row)
        sums.setCell(
            row, RecapAmountColumn,
            PercentOfBase(sums.cell(row, RecapPercColumn), sums.cell(row, RecapAmountColumn), net, error));

    // Each fee is read back as written: the next one builds on the rounded amount.
    TextGrid& fees = recap.Fees;
    auto follow = [&](int row, double base) {
        fees.setCell(
            row, RecapAmountColumn,
            PercentOfBase(fees.cell(row, RecapPercColumn), fees.cell(row, RecapAmountColumn), base, error));
        return ReadAmount(fees.cell(row, RecapAmountColumn), error);
    };
    const double professional = follow(1, recap.Works);
    const double fund = follow(2, professional);
    follow(3, professional + fund);
    for (int row = 4; row < fees.rowCount(); ++row) follow(row, professional);
}

// The total request of the fields; a failed recomputation was reported already.
void RecomputeAndTotal(RecapWindowState& recap) {
    if (RecomputeRecap(recap)) ShowRecapTotal(recap);
}

}  // namespace

// --- Snapshot --------------------------------------------------------------------------------

BillSummarySnapshot TakeBillSummary() {
    BillSummarySnapshot s;
    s.sums = BillSums;
    s.fees = BillFees;
    s.variation = BillVariationPercent;
    s.variantVariation = VariantVariationPercent;
    s.comparisonTexts = ComparisonTexts;
    s.comparisonProject = ComparisonProjectAmounts;
    s.comparisonVariant = ComparisonVariantAmounts;
    s.works = BillWorksTotal;
    s.safety = BillSafetyTotal;
    s.labour = BillLabourTotal;
    s.net = BillNetTotal;
    s.autoRecalc = BillAutoRecalc;
    return s;
}

void RestoreBillSummary(const BillSummarySnapshot& s) {
    BillSums = s.sums;
    BillFees = s.fees;
    BillVariationPercent = s.variation;
    VariantVariationPercent = s.variantVariation;
    ComparisonTexts = s.comparisonTexts;
    ComparisonProjectAmounts = s.comparisonProject;
    ComparisonVariantAmounts = s.comparisonVariant;
    BillWorksTotal = s.works;
    BillSafetyTotal = s.safety;
    BillLabourTotal = s.labour;
    BillNetTotal = s.net;
    BillAutoRecalc = s.autoRecalc;
}

// --- State -----------------------------------------------------------------------------------

RecapWindowState::RecapWindowState()
    : Sums(BillSumCount + 1, RecapColumnCount), Fees(BillFeeCount + 1, RecapColumnCount) {
    for (int row = 0; row <= BillSumCount; ++row) SettledSumPercents << QString();
    for (int row = 0; row <= BillFeeCount; ++row) SettledFeePercents << QString();
    Sums.setCell(0, RecapDescColumn, QStringLiteral("Somme a disposizione"));
    Fees.setCell(0, RecapDescColumn, QStringLiteral("Spese Tecniche"));
    for (TextGrid* grid : {&Sums, &Fees}) {
        grid->setCell(0, RecapPercColumn, QStringLiteral("%"));
        grid->setCell(0, RecapAmountColumn, QStringLiteral("Importo"));
        grid->setCurrent(1, RecapDescColumn);
    }
    SafetyCaption = QStringLiteral("Sicurezza");
    LabourCaption = QStringLiteral("Manodopera");
    TotalText = QString::fromLatin1(RecapTotalPrefix);
}

// --- Computation -----------------------------------------------------------------------------

double ComputeRecapNet(RecapWindowState& recap) {
    bool error = false;
    bool refused = false;
    const double net = ComputeRecapNetQuietly(recap, error, refused);
    ReportNet(error, refused);
    return net;
}

QString PercentOfBase(const QString& percentText, const QString& amountText, double base, bool& error) {
    if (IsBlank(percentText)) return amountText;
    const double percent = TextToFloat(percentText, PercentCode(), error);
    if (!IsNonZero(percent)) return amountText;
    return AmountText(percent / 100.0 * base);
}

bool RecomputeRecap(RecapWindowState& recap) {
    bool error = false;
    bool refused = false;
    const double net = ComputeRecapNetQuietly(recap, error, refused);
    if (refused) return ReportNet(error, refused);
    RecomputeLines(recap, net, error);
    return ReportNet(error, false);
}

bool ShowRecapTotal(RecapWindowState& recap) {
    bool error = false;
    double total = ReadAmount(recap.NetText, error);
    for (const TextGrid* grid : {&recap.Sums, &recap.Fees})
        for (int row = 1; row < grid->rowCount(); ++row) {
            const QString amount = grid->cell(row, RecapAmountColumn);
            if (!IsBlank(amount)) total += ReadAmount(amount, error);
        }
    recap.TotalText = QString::fromLatin1(RecapTotalPrefix) + FormatNumber(AmountCode(), true, total);
    ReportBadNumber(error, QStringLiteral("calcolo del totale"));
    return !error;
}

// --- Filling and storing ---------------------------------------------------------------------

void FillRecapWindow(RecapWindowState& recap) {
    recap.Filling = true;
    double value = BillWorksTotal;
    recap.WorksText = AmountText(value);
    recap.Works = value;
    value = BillSafetyTotal;
    recap.SafetyText = AmountText(value);
    recap.Safety = value;
    value = BillLabourTotal;
    recap.LabourText = AmountText(value);
    recap.Labour = value;
    recap.Increase = BillVariationPercent >= 0;
    value = std::fabs(BillVariationPercent);
    recap.PercentText = RoundAndFormat(value, PercentCode(), true);
    recap.NetText = AmountText(BillNetTotal);
    for (int i = 0; i < BillSumCount; ++i) {
        const RRiepSomme& sum = BillSums[std::size_t(i)];
        recap.Sums.setCell(i + 1, RecapDescColumn, sum.Desc);
        recap.Sums.setCell(i + 1, RecapPercColumn, FormatNumber(PercentCode(), true, sum.Perc));
        recap.Sums.setCell(i + 1, RecapAmountColumn, AmountText(sum.Imp));
        recap.SettledSumPercents[i + 1] = recap.Sums.cell(i + 1, RecapPercColumn);
    }
    for (int i = 0; i < BillFeeCount; ++i) {
        const RRiepSomme& fee = BillFees[std::size_t(i)];
        recap.Fees.setCell(i + 1, RecapDescColumn, fee.Desc);
        recap.Fees.setCell(i + 1, RecapPercColumn, FormatNumber(RecapFeePercentCode, true, fee.Perc));
        recap.Fees.setCell(i + 1, RecapAmountColumn, AmountText(fee.Imp));
        recap.SettledFeePercents[i + 1] = recap.Fees.cell(i + 1, RecapPercColumn);
    }
    recap.AutoRecalc = BillAutoRecalc;
    recap.TotalText =
        QString::fromLatin1(RecapTotalPrefix) + FormatNumber(AmountCode(), true, ComputeBillGrandTotal());
    recap.Caption = RecapCaption();
    SetShareCaptions(recap);
    recap.Filling = false;
}

bool StoreRecapWindow(RecapWindowState& recap) {
    if (recap.AutoRecalc) {
        if (!RecomputeRecap(recap)) return false;
        if (!ShowRecapTotal(recap)) return false;
    }
    // Everything is read before anything is stored: a typing error must not save a 0.
    bool error = false;
    const double works = ReadAmount(recap.WorksText, error);
    const double safety = ReadAmount(recap.SafetyText, error);
    const double labour = ReadAmount(recap.LabourText, error);
    double variation = std::fabs(TextToFloat(recap.PercentText, PercentCode(), error));
    if (!error && VariationRefused(variation)) {
        ErrorBox(QString::fromUtf8(VariationRefusedText));
        return false;
    }
    if (!recap.Increase) variation = -variation;
    const double net = ReadAmount(recap.NetText, error);
    auto readLines = [&](const TextGrid& grid, auto& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int row = int(i) + 1;
            lines[i].Desc = grid.cell(row, RecapDescColumn);
            lines[i].Perc = TextToFloat(grid.cell(row, RecapPercColumn), PercentCode(), error);
            lines[i].Imp = ReadAmount(grid.cell(row, RecapAmountColumn), error);
        }
    };
    std::array<RRiepSomme, BillSumCount> sums;
    std::array<RRiepSomme, BillFeeCount> fees;
    readLines(recap.Sums, sums);
    readLines(recap.Fees, fees);
    if (error) {
        ReportBadNumber(true, QString());
        return false;
    }

    BillWorksTotal = recap.Works = works;
    BillSafetyTotal = recap.Safety = safety;
    BillLabourTotal = recap.Labour = labour;
    BillVariationPercent = variation;
    BillNetTotal = net;
    BillSums = sums;
    BillFees = fees;
    BillAutoRecalc = recap.AutoRecalc;
    // A bill without a name has no file to write: the summary stays in memory.
    if (!IsBlank(BillFile) && !SaveBillSummary()) return false;
    recap.Result = true;
    return true;
}

// --- Editing ---------------------------------------------------------------------------------

void RecapFieldLeft(RecapWindowState& recap, RecapField field) {
    bool error = false;
    switch (field) {
    case RecapField::Works: RewriteNumber(recap.WorksText, AmountCode(), error); break;
    case RecapField::Safety: RewriteNumber(recap.SafetyText, AmountCode(), error); break;
    case RecapField::Labour: RewriteNumber(recap.LabourText, AmountCode(), error); break;
    case RecapField::Net: RewriteNumber(recap.NetText, AmountCode(), error); break;
    case RecapField::Percent: RewriteNumber(recap.PercentText, PercentCode(), error, true); break;
    }
    // Nothing is computed from a field that does not read; it stays as typed to be mended.
    if (error) {
        ReportBadNumber(true, QString());
        return;
    }
    if (field == RecapField::Percent && VariationRefused(TextToFloatOrZero(recap.PercentText, PercentCode()))) {
        ErrorBox(QString::fromUtf8(VariationRefusedText));
        return;
    }
    RecapFieldChanged(recap, field != RecapField::Percent);
}

void RecapFieldChanged(RecapWindowState& recap, bool totalRequest) {
    if (recap.AutoRecalc)
        RecomputeAndTotal(recap);
    else if (totalRequest)
        ShowRecapTotal(recap);
}

void RecapVariationClicked(RecapWindowState& recap, bool increase) {
    recap.Increase = increase;
    if (!recap.Filling) RecapFieldChanged(recap, true);
}

void RecapGridEnter(RecapWindowState& recap, RecapGrid which, int row, int column) {
    TextGrid& grid = which == RecapGrid::Sums ? recap.Sums : recap.Fees;
    if (row < 1 || row >= grid.rowCount() || column < 0 || column >= RecapColumnCount) return;
    // "+" repeats the cell above (the heading is not a value to repeat).
    if (row > 1 && grid.cell(row, column) == QLatin1String("+"))
        grid.setCell(row, column, grid.cell(row - 1, column));

    // The row's numbers first, so that a typing error stops here with the row named.
    bool error = false;
    QString percent = grid.cell(row, RecapPercColumn);
    QString amount = grid.cell(row, RecapAmountColumn);
    RewriteNumber(percent, which == RecapGrid::Sums ? PercentCode() : RecapFeePercentCode, error);
    RewriteNumber(amount, AmountCode(), error);
    if (error) {
        ReportBadNumber(true, QStringLiteral("riga attiva"));
        return;
    }
    // A line above the whole of its base may be meant (a fee on a small base), or a slip: the
    // user is asked once, as the percentage is typed; "No" puts back what the cell held, so
    // the line keeps following its base.
    const int percentCode = which == RecapGrid::Sums ? PercentCode() : RecapFeePercentCode;
    QStringList& settled = which == RecapGrid::Sums ? recap.SettledSumPercents : recap.SettledFeePercents;
    if (column == RecapPercColumn && TextToFloatOrZero(percent, percentCode) > LargeLinePercent) {
        const QString asked = QStringLiteral("%1|%2|%3").arg(int(which)).arg(row).arg(percent);
        if (!recap.ConfirmedPercents.contains(asked)) {
            if (AskYesNo(QStringLiteral("Percentuale superiore al 100%: confermi?")))
                recap.ConfirmedPercents.insert(asked);
            else
                percent = row < settled.size() ? settled[row] : QString();
        }
    }
    if (row < settled.size()) settled[row] = percent;
    grid.setCell(row, RecapPercColumn, percent);
    grid.setCell(row, RecapAmountColumn, amount);

    if ((column != RecapPercColumn && column != RecapAmountColumn) || !recap.AutoRecalc) return;
    if (which == RecapGrid::Sums) {
        // A net amount that does not read is reported by the total.
        const double net = ReadAmount(recap.NetText, error);
        grid.setCell(row, RecapAmountColumn, PercentOfBase(percent, amount, net, error));
        ShowRecapTotal(recap);
    } else {
        if (row == 1) {
            // A works amount that does not read is reported by the recomputation.
            const double works = ReadAmount(recap.WorksText, error);
            grid.setCell(row, RecapAmountColumn, PercentOfBase(percent, amount, works, error));
        }
        RecomputeAndTotal(recap);
    }
}

void RecapCalculate(RecapWindowState& recap) { RecomputeAndTotal(recap); }

QString ChooseBillToCopyFrom() {
    FileDialogRequest request;
    request.title = QStringLiteral("Computo da aprire");
    request.filter = QStringLiteral("Computo Metrico|*.c6d");
    request.startFolder = CurrentDocFolder(true);
    const QString chosen = ChooseOpenFileIn(request, CurrentDocFolder(true));
    return chosen.isEmpty() ? QString() : StripExt(chosen);
}

bool CopyRecapFromBill(RecapWindowState& recap) {
    const QString chosen = ChooseBillToCopyFrom();
    if (chosen.isEmpty()) return false;
    const QString current = BillFile;
    BillFile = chosen;
    LoadBillSummary();
    FillRecapWindow(recap);
    BillFile = current;
    // The values are the other bill's, the window still stores into this one.
    recap.Caption = RecapCaption();
    return true;
}

// --- Opening ---------------------------------------------------------------------------------

void SetBillRecapWindow(BillRecapWindowFn window) { RecapWindow = std::move(window); }

bool ShowBillRecap(bool fromMain, double worksTotal, double safetyTotal, double labourTotal) {
    if (fromMain) {
        LoadBill(true);
    } else {
        LoadBillSummary();
        BillWorksTotal = worksTotal;
        BillSafetyTotal = safetyTotal;
        BillLabourTotal = labourTotal;
    }
    RecapWindowState recap;
    FillRecapWindow(recap);
    RecapFieldChanged(recap, false);
    // "&Chiudi" stores nothing, not even what "Copia da ..." read into memory.
    const BillSummarySnapshot before = TakeBillSummary();
    const bool formulas = FormulasInNumbers;
    FormulasInNumbers = true;
    const bool confirmed = RecapWindow && RecapWindow(recap) && recap.Result;
    FormulasInNumbers = formulas;
    if (!confirmed) RestoreBillSummary(before);
    return confirmed;
}

bool ShowBillRecapFromEditor(double worksTotal, double safetyTotal, double labourTotal) {
    return ShowBillRecap(false, worksTotal, safetyTotal, labourTotal);
}

void RunBillRecapCommand() {
    if (EnsureBillExists(false)) ShowBillRecap(true, 0, 0, 0);
}

}  // namespace quib
