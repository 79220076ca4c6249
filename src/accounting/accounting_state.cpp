/*
 * Holds the open job's accounting globals and answers questions about its progress statements.
 * Resetting gives every SAL the same default record; the readers then work on SalTable by SAL
 * number, 1 to 50. Dates decide which SALs count and where each period begins, while the tender
 * percentage and the book settings decide the net amounts. Nothing is cached, so a changed date,
 * percentage or setting shows in the next call.
 */
#include "accounting/accounting_state.h"

#include "accounting/works_data.h"
#include "core/dates.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/settings.h"

#include <algorithm>

namespace quib {

// Until ResetWorksData runs, the records are plain TRecSAL values, without the default
// descriptions and with every sum row of kind "R".
OneBasedArray<TRecSAL, SalCount> SalTable;
RContratti MainContract;
OneBasedArray<RContratti, SubmissionActCount> SubmissionActs;
double ContractAdvance = 0;
double TenderVariationPercent = 0;
double CertificateVatPercent = 0;
double CertificateRoundingStep = DefaultCertificateRoundingStep;
bool CertificateShowVat = false;
bool CertificateShowRounding = false;
QString InailPolicyNumber;
QString InailPolicyDate;
QString InailPolicyStart;
QString InailPolicyPlace;
QString CertifiesText = QString::fromUtf8(DefaultCertifiesText);
int SignerRole = SignerProcedureManager;

// The position is the row number: the first entry describes row 1.
const std::array<DefaultSalSumRow, DefaultSalSumRowCount> DefaultSalSumRows = {{
    {"Materiali giacenti in cantiere", true},
    {"Anticipazioni", true},
    {"Ritenuta cauzionale del 5%", false},
    {"Anticipazione del 10%", false},
    {"Ritenuta per infortuni 0.5%", false},
}};

TRecSAL DefaultSal() {
    TRecSAL sal;
    // The kind's own default is false, "deducted"; rows 6 to 12, which the loop below does not
    // reach, get "S" from here.
    sal.SommeOk.fill(true);
    for (int i = 1; i <= DefaultSalSumRowCount; ++i) {
        // Rows count from 1 and the table from 0: row 3 takes entry 2, "Ritenuta cauzionale del
        // 5%", which is deducted.
        const DefaultSalSumRow& row = DefaultSalSumRows[std::size_t(i - 1)];
        sal.DescSommeRit[i] = QString::fromUtf8(row.Description);
        sal.SommeOk[i] = row.Added;
    }
    return sal;
}

// Each global is reset by its own line; one added without a line here would keep the previous
// job's value.
void ResetWorksData() {
    SalTable.fill(DefaultSal());
    MainContract = RContratti();
    SubmissionActs.fill(RContratti());
    ContractAdvance = 0;
    TenderVariationPercent = 0;
    CertificateVatPercent = 0;
    CertificateRoundingStep = DefaultCertificateRoundingStep;
    CertificateShowVat = false;
    CertificateShowRounding = false;
    InailPolicyNumber.clear();
    InailPolicyDate.clear();
    InailPolicyStart.clear();
    InailPolicyPlace.clear();
    CertifiesText = QString::fromUtf8(DefaultCertifiesText);
    SignerRole = SignerProcedureManager;
    ClearWorksPage();
}

int ClampSignerRole(int role) { return role < 0 ? 0 : (role > 2 ? 2 : role); }

bool IsSalDated(const TRecSAL& sal) { return sal.SGG != 0 && sal.SMM != 0; }

int FindLastSal() {
    for (int n = SalCount; n >= 1; --n)
        if (IsSalDated(SalTable[n])) return n;
    return 1;
}

std::int32_t SalPackedDate(int n) {
    if (n < 1 || n > SalCount) return 0;
    const TRecSAL& sal = SalTable[n];
    return PackDate(sal.SGG, sal.SMM, sal.SAA);
}

bool IsRowInSalPeriod(const RowRecord& row, int n) {
    const std::int32_t date = PackDate(row.MeasureDate.Day, row.MeasureDate.Month, row.MeasureDate.Year);
    if (date == 0 || n < 1 || n > SalCount) return false;
    // After the nearest earlier SAL that has a date: an undated SAL before n would otherwise
    // take every earlier row into SAL n.
    const int previous = PreviousDatedSal(n);
    const std::int32_t after = previous > 0 ? SalPackedDate(previous) : 1;
    // With SAL 1 dated 31 March, SAL 2 undated and SAL 3 dated 30 June, a row of 31 March is in
    // SAL 1 and one of 1 April in SAL 3. An undated SAL n has packed date 0, so the second test
    // fails and it takes no row.
    return date > after && date <= SalPackedDate(n);
}

int PreviousDatedSal(int n) {
    // The cap keeps the index inside the table: n = 60 starts the search at 50, and n = 1 or less
    // searches nothing.
    for (int k = std::min(n, SalCount + 1) - 1; k >= 1; --k)
        if (IsSalDated(SalTable[k])) return k;
    return 0;
}

double GetSalNonDiscountedShare(int n) {
    if (n < 1 || n > SalCount) return 0;
    const TRecSAL& sal = SalTable[n];
    return SumIncluded(Settings.BookNoDiscountOnSafety, Settings.BookNoDiscountOnLabour, sal.TotSicr,
                       sal.TotMand);
}

double GetSalVariationAmount(int n) {
    if (n < 1 || n > SalCount) return 0;
    const TRecSAL& sal = SalTable[n];
    return SalVariationOf(sal.TotSAL2, sal.TotSicr, sal.TotMand);
}

// Works 1000, of which safety 100 is kept out of the variation, at -10 percent: the base is 900
// and the result -90. The sign follows the percentage, so callers add the result for discounts and
// increases alike.
double SalVariationOf(double works, double safety, double labour) {
    const double base =
        works - SumIncluded(Settings.BookNoDiscountOnSafety, Settings.BookNoDiscountOnLabour, safety, labour);
    return RoundByCode(Settings.RoundBookAmounts, base * TenderVariationPercent / 100.0);
}

double SalNetOf(const SalRecordFigures& figures) {
    return RoundByCode(Settings.RoundBookAmounts,
                       figures.TotSAL2 + SalVariationOf(figures.TotSAL2, figures.TotSicr, figures.TotMand));
}

double GetSalNetAmount(int n) {
    if (n < 1 || n > SalCount) return 0;
    return SalTable[n].TotSAL2 + GetSalVariationAmount(n);
}

}  // namespace quib
