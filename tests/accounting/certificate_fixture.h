#pragma once
// The worked job of the payment certificate: three SALs of a works contract with a discount of
// 12,37 %, safety not discounted and labour discounted, VAT 10 %, rounding step 10, both the
// rounding and the VAT shown; retentions on rows 4 "Anticipazione del 10%" and 5 "Ritenuta per
// infortuni 0.5%" typed to date; SAL 1 and 2 certified (28.520,00 and 32.190,00).
#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/works_data.h"
#include "core/documents.h"
#include "core/settings.h"

namespace quib::test {

struct WorkedSal {
    qint64 Gross;      // cents
    qint64 Safety;
    qint64 Advance;    // row 4
    qint64 Insurance;  // row 5
    qint64 Certificate;
    int Day, Month;    // 2026
};
inline constexpr WorkedSal WorkedSals[3] = {
    {3623500, 100000, 318764, 15938, 2852000, 30, 4},
    {7720500, 150000, 678403, 33920, 3219000, 31, 7},
    {9855750, 200000, 866133, 43307, 0, 30, 10},
};
inline constexpr qint64 WorkedDiscount = -1237;  // hundredths of a percent

inline void SetUpWorkedJob() {
    Settings.BookNoDiscountOnSafety = true;
    Settings.BookNoDiscountOnLabour = false;
    PriceColumn = 0;
    ResetWorksData();
    TenderVariationPercent = -12.37;
    CertificateVatPercent = 10;
    CertificateRoundingStep = 10;
    CertificateShowVat = true;
    CertificateShowRounding = true;
    SignerRole = 1;
    InailPolicyPlace = QStringLiteral("Teramo");
    InailPolicyNumber = QStringLiteral("998877");
    for (int n = 1; n <= 3; ++n) {
        const WorkedSal& w = WorkedSals[n - 1];
        TRecSAL& sal = SalTable[n];
        sal.SGG = std::uint16_t(w.Day);
        sal.SMM = std::uint16_t(w.Month);
        sal.SAA = 2026;
        sal.TotSAL2 = double(w.Gross) / 100;
        sal.TotSicr = double(w.Safety) / 100;
        sal.TotMand = 5000;  // discounted: no effect on the variation
        sal.SommeRit[4] = double(w.Advance) / 100;
        sal.SommeRit[5] = double(w.Insurance) / 100;
        sal.TOTCPG = double(w.Certificate) / 100;
    }
    SalTable[2].EGG = 5;
    SalTable[2].EMM = 8;
    SalTable[2].EAA = 2026;
    SalTable[2].RITGAR = 150;
    SalTable[2].Polizza = QStringLiteral("P-77");
    SalTable[2].PGG = 1;
    SalTable[2].PMM = 8;
    SalTable[2].PAA = 2026;
    MainContract = {QStringLiteral("1234"), QStringLiteral("12/01/2026"), QStringLiteral("55"), QStringLiteral("20/01/2026"),
                    QString(), 250000, QStringLiteral("Teramo")};
    SubmissionActs[1] = {QStringLiteral("1300"), QStringLiteral("10/06/2026"), QString(), QStringLiteral("15/06/2026"),
                         QStringLiteral("3"), 30000, QStringLiteral("Teramo")};
    // Neither number nor date: left out of the recitals and of the contract total.
    SubmissionActs[2].Importo = 999;
    SubmissionActs[2].RegLuogo = QStringLiteral("Teramo");
    WorksPage.value(u"80") = QStringLiteral("Comune di Roccabella");
    WorksPage.value(u"81") = QStringLiteral("Teramo");
    WorksPage.value(u"18") = QStringLiteral("Sistemazione della strada\ncomunale del Colle");
    WorksPage.value(u"11") = QStringLiteral("Edil Sud s.r.l.");
}

}  // namespace quib::test
