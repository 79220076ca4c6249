/*
 * Moves a bill's comparison figures, which are texts with a project and a variant amount each plus
 * two variation percentages, between the summary file, the summary globals and a form made of
 * texts. Loading and saving go by the global BillFile, so work on another bill points BillFile at
 * it for a while and then puts the globals back. ShowComparisonSums only fills the form, runs the
 * window and reports whether it was confirmed; writing is left to StoreComparisonSums. That one
 * checks every field first and updates the current bill's globals only after a successful save.
 */
#include "estimating/comparison_sums.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_recap.h"
#include "estimating/bill_summary_file.h"
#include "estimating/row_file.h"

#include <QFileInfo>

#include <cmath>

namespace quib {

namespace {

// Every summary global, so a window that reads other bills leaves the current one's as it was.
struct SummarySnapshot {
    // The initialisers copy the globals when the object is built, so declaring one is enough. A
    // summary global added later needs a line here and one in the destructor, or another bill's
    // value would stay behind.
    QString billFile = BillFile;
    std::array<RRiepSomme, BillSumCount> sums = BillSums;
    std::array<RRiepSomme, BillFeeCount> fees = BillFees;
    double billVariation = BillVariationPercent, variantVariation = VariantVariationPercent;
    std::array<QString, ComparisonSumCount> texts = ComparisonTexts;
    std::array<double, ComparisonSumCount> project = ComparisonProjectAmounts;
    std::array<double, ComparisonSumCount> variant = ComparisonVariantAmounts;
    double works = BillWorksTotal, safety = BillSafetyTotal, labour = BillLabourTotal, net = BillNetTotal;
    bool autoRecalc = BillAutoRecalc;

    // Runs on every way out of the scope, early returns included, which is why the callers have no
    // restoring code of their own.
    ~SummarySnapshot() {
        BillFile = billFile;
        BillSums = sums;
        BillFees = fees;
        BillVariationPercent = billVariation;
        VariantVariationPercent = variantVariation;
        ComparisonTexts = texts;
        ComparisonProjectAmounts = project;
        ComparisonVariantAmounts = variant;
        BillWorksTotal = works;
        BillSafetyTotal = safety;
        BillLabourTotal = labour;
        BillNetTotal = net;
        BillAutoRecalc = autoRecalc;
    }
};

// The comparison fields as read from a form.
struct ComparisonValues {
    // Holding the parsed fields apart from the globals lets a bad cell end the storing with
    // nothing changed, and lets the same values be applied twice.
    std::array<QString, ComparisonSumCount> texts;
    std::array<double, ComparisonSumCount> project{}, variant{};
    double billVariation = 0, variantVariation = 0;

    void apply() const {
        ComparisonTexts = texts;
        ComparisonProjectAmounts = project;
        ComparisonVariantAmounts = variant;
        BillVariationPercent = billVariation;
        VariantVariationPercent = variantVariation;
    }
};

// A blank cell is 0; false when the text is no number.
bool ReadCell(const QString& text, int code, double& value) {
    // Set first, so a blank cell succeeds with 0 and ParseNumber is not called for it.
    value = 0;
    return IsBlank(text) || ParseNumber(text, code, value);
}

void FillComparisonFields(ComparisonSumsForm& form) {
    for (std::size_t i = 0; i < ComparisonSumCount; ++i) {
        form.Texts[i] = ComparisonTexts[i];
        // Local copies are passed on, so the rounding call cannot alter the stored globals.
        double project = ComparisonProjectAmounts[i];
        double variant = ComparisonVariantAmounts[i];
        form.ProjectAmounts[i] = RoundAndFormat(project, Settings.RoundBillAmounts, true);
        form.VariantAmounts[i] = RoundAndFormat(variant, Settings.RoundBillAmounts, true);
    }
    // The form shows the size and keeps the sign in the reduction flag: -5 becomes 5 with the flag
    // set. Zero counts as an increase.
    double project = std::fabs(BillVariationPercent);
    double variant = std::fabs(VariantVariationPercent);
    form.ProjectPercent = RoundAndFormat(project, Settings.RoundPercentages, true);
    form.VariantPercent = RoundAndFormat(variant, Settings.RoundPercentages, true);
    form.ProjectReduction = BillVariationPercent < 0;
    form.VariantReduction = VariantVariationPercent < 0;
}

QString GroupText(const QString& caption, const QString& percent, bool reduction) {
    // A blank percentage drops the whole group. Otherwise "5" with the reduction flag gives "
    // Progetto Riduzione del 5%".
    if (IsBlank(percent)) return {};
    return caption + (reduction ? QStringLiteral("Riduzione") : QStringLiteral("Aumento")) + QStringLiteral(" del ") +
           percent.trimmed() + QStringLiteral("%");
}

}  // namespace

void FillComparisonSums(ComparisonSumsForm& form) {
    FillComparisonFields(form);
    // Set here and not in FillComparisonFields, so copying figures from another bill leaves the
    // label naming the bill being edited.
    form.Label = QStringLiteral("Dati relativi al computo: ") + DisplayFileName(BillFile);
}

bool StoreComparisonSums(const ComparisonSumsForm& form, const QString& billPath) {
    ComparisonValues values;
    const QString bad = QStringLiteral("Dati numerici errati");
    // The first unreadable cell stops the storing, and its row is reported counting from 1: index
    // 2 is shown as "riga 3".
    for (std::size_t i = 0; i < ComparisonSumCount; ++i) {
        values.texts[i] = CleanText(form.Texts[i]);
        if (!ReadCell(form.ProjectAmounts[i], Settings.RoundBillAmounts, values.project[i]) ||
            !ReadCell(form.VariantAmounts[i], Settings.RoundBillAmounts, values.variant[i])) {
            ErrorBox(bad + QStringLiteral(" (riga ") + QString::number(i + 1) + QStringLiteral(")"));
            return false;
        }
    }
    double project = 0, variant = 0;
    if (!ReadCell(form.ProjectPercent, Settings.RoundPercentages, project) ||
        !ReadCell(form.VariantPercent, Settings.RoundPercentages, variant)) {
        ErrorBox(bad + QStringLiteral(" (%)"));
        return false;
    }
    // The flag alone decides the sign: "-5" typed without the reduction flag is stored as 5, and
    // with it as -5.
    values.billVariation = form.ProjectReduction ? -std::fabs(project) : std::fabs(project);
    values.variantVariation = form.VariantReduction ? -std::fabs(variant) : std::fabs(variant);

    // The sums belong with the bill's summary: a bill whose rows cannot be read whole (opened
    // here without its rows) gets nothing written.
    const QString rows = ChangeExt(billPath, QString::fromLatin1(BillRowFileExt));
    if (!RowFileSizeSound(rows)) {
        ErrorBox(QStringLiteral("Il file ") + ResolveExistingPath(rows) +
                 QStringLiteral(" non è stato letto per intero: il riepilogo del computo non viene salvato"));
        return false;
    }
    bool saved = false;
    // Compared before BillFile is changed below; afterwards the two would always be equal.
    const bool current = billPath == BillFile;
    {
        // The snapshot lasts to the end of this inner block, so the current bill's globals are
        // back in place before the result is dealt with.
        SummarySnapshot keep;
        BillFile = billPath;
        // The other lines come from the file as it is; one that exists but does not read
        // is not rewritten from what little was read.
        if (!LoadBillSummary() && QFileInfo::exists(BillSummaryPath())) return false;
        // The form's figures go over those just loaded, so the save that follows writes them along
        // with the rest of the summary.
        values.apply();
        saved = SaveBillSummary();
    }
    // The snapshot has by now put the old figures back, so for the current bill the new ones are
    // applied again. After a failed save they are not, and memory keeps what it had before.
    if (saved && current) values.apply();
    return saved;
}

bool CopyComparisonSumsFrom(ComparisonSumsForm& form, const QString& otherBillPath) {
    // The form must be filled while the other bill's figures are in the globals; they are restored
    // on return. If the load fails, the form keeps its contents.
    SummarySnapshot keep;
    BillFile = otherBillPath;
    if (!LoadBillSummary()) return false;
    FillComparisonFields(form);
    return true;
}

bool ChooseComparisonSumsSource(ComparisonSumsForm& form) {
    const QString chosen = ChooseBillToCopyFrom();
    // An empty choice ends here with false and the form unchanged.
    return !chosen.isEmpty() && CopyComparisonSumsFrom(form, chosen);
}

namespace {
ComparisonSumsWindowFn SumsWindow;
}  // namespace

void SetComparisonSumsWindow(ComparisonSumsWindowFn window) { SumsWindow = std::move(window); }

bool ShowComparisonSums(const QString& billPath) {
    const QString kept = BillFile;
    // Another bill's summary (the comparison's project) must not stay in the current one's place.
    const bool other = billPath != kept;
    // Taken before the load overwrites the globals, but put back only for another bill; for the
    // current one the freshly loaded summary stays.
    const BillSummarySnapshot before = TakeBillSummary();
    BillFile = billPath;
    LoadBillSummary();
    ComparisonSumsForm form;
    FillComparisonSums(form);
    const bool formulas = FormulasInNumbers;
    // Lets the fields take formulas while the window is open. The former setting is put back right
    // after, as the switch is global and file reading elsewhere relies on it.
    FormulasInNumbers = true;
    // With no window installed the test stops here and the result is false, as if the user had
    // cancelled.
    const bool confirmed = SumsWindow && SumsWindow(form);
    FormulasInNumbers = formulas;
    if (other) RestoreBillSummary(before);
    // Done after the summary is restored, so BillFile ends on the bill it named at the start in
    // either case.
    BillFile = kept;
    return confirmed;
}

// Built from the form and not from the globals, so it shows the percentages as they stand there,
// saved or not. A group left out still leaves its separating blanks.
QString ComparisonSumsFooter(const ComparisonSumsForm& form) {
    return form.Label + QStringLiteral("  ") +
           GroupText(QStringLiteral(" Progetto "), form.ProjectPercent, form.ProjectReduction) + QStringLiteral("  ") +
           GroupText(QStringLiteral(" Perizia "), form.VariantPercent, form.VariantReduction);
}

}  // namespace quib
