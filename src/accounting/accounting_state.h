#pragma once
// The works accounting of the open job in memory: the 50 progress statements (SAL), the main
// contract and the acts of submission, and the certificate settings. The works data file
// (works_data_file.h) loads and saves them; the contract-data window, the certificate and the
// accounting prints read and change them.
#include "estimating/book_amounts.h"
#include "estimating/row_model.h"

#include <QString>

#include <array>
#include <cstdint>

namespace quib {

// An array whose items are numbered first..first + N - 1, as the job's tables are numbered
// on screen and in the file (SAL 1 to 50, act 1 to 4, row 1 to 12).
template <typename T, int N>
class OneBasedArray {
public:
    static constexpr int First = 1;
    static constexpr int Last = N;
    T& operator[](int n) { return items_[std::size_t(n - 1)]; }
    const T& operator[](int n) const { return items_[std::size_t(n - 1)]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    void fill(const T& value) { items_.fill(value); }
    friend bool operator==(const OneBasedArray&, const OneBasedArray&) = default;

private:
    std::array<T, std::size_t(N)> items_{};
};

inline constexpr int SalCount = 50;
inline constexpr int SalSumRowCount = 12;  // rows of "Somme e Ritenute"
inline constexpr int SubmissionActCount = 4;

// One progress statement.
struct TRecSAL {
    std::uint16_t SGG = 0, SMM = 0, SAA = 0;  // "data SAL"; day and month 0: not in use
    std::uint16_t EGG = 0, EMM = 0, EAA = 0;  // "data Certificato"
    double TotSAL2 = 0;                       // "Lordo SAL": gross works amount to date
    double TOTCPG = 0;                        // "Certificato": amount of the payment certificate
    double TotSicr = 0;                       // "Sicurezza"
    double PercMan = 0;                       // "% Manodopera"
    double TotMand = 0;                       // "Manodopera"
    double RITGAR = 0;                        // "Ritenuta Garanzia", typed by the user
    // "Somme e Ritenute": amount, kind (true "S": added to the certificate; false "R":
    // deducted) and description of each row.
    OneBasedArray<double, SalSumRowCount> SommeRit;
    OneBasedArray<bool, SalSumRowCount> SommeOk;
    OneBasedArray<QString, SalSumRowCount> DescSommeRit;
    QString Polizza;                          // "N. Polizza"
    std::uint16_t PGG = 0, PMM = 0, PAA = 0;  // "data Polizza"
    std::int32_t NumLibr = 1;                 // "N.libr": the measurement book of the SAL
    double Acconti = 0;                       // reserved: always 0, never stored
    // Definitive prints made: "Libretto delle misure", "Registro di contabilità", "S.A.L.",
    // "Certificato di pagamento".
    bool StampatoLmis = false;
    bool StampatoRcon = false;
    bool StampatoDsal = false;
    bool StampatoCpag = false;

    friend bool operator==(const TRecSAL&, const TRecSAL&) = default;
};

// A contract or an act of submission. Dates are free text, normalised when typed.
struct RContratti {
    QString NumRep;      // "N.Rep."
    QString Data;        // "Data" of the contract
    QString RegNum;      // "Num.Reg"
    QString RegData;     // "Data Reg"
    QString Serie;       // "Serie"
    double Importo = 0;  // "Importo"
    QString RegLuogo;    // "Luogo Registrazione"

    friend bool operator==(const RContratti&, const RContratti&) = default;
};

// Who signs the documents.
enum SignerRoleIndex { SignerChiefEngineer = 0, SignerWorksDirector = 1, SignerProcedureManager = 2 };

// --- The job's globals (ResetWorksData gives their defaults) -------------------------------

extern OneBasedArray<TRecSAL, SalCount> SalTable;
extern RContratti MainContract;
// "Atti di sottomissione".
extern OneBasedArray<RContratti, SubmissionActCount> SubmissionActs;
extern double ContractAdvance;          // "Anticipazione"
extern double TenderVariationPercent;   // below 0 "Ribasso", above "Aumento"
extern double CertificateVatPercent;    // "I.V.A."
extern double CertificateRoundingStep;  // "Arrotonda certificato alle"; 0: no rounding
extern bool CertificateShowVat;         // "Riporta IVA"
extern bool CertificateShowRounding;    // "Riporta nel certificato"
extern QString InailPolicyNumber;       // "Numero"
extern QString InailPolicyDate;         // "Data"
extern QString InailPolicyStart;        // "Decorrenza"
extern QString InailPolicyPlace;        // "Luogo"
extern QString CertifiesText;           // after "CERTIFICA che" in the certificate
extern int SignerRole;                  // SignerRoleIndex, kept within 0..2

inline constexpr char DefaultCertifiesText[] = "a termine dell'art.  del capitolato speciale d'appalto";
inline constexpr double DefaultCertificateRoundingStep = 10;

// The default descriptions and kinds of the first "Somme e Ritenute" rows of every SAL.
struct DefaultSalSumRow {
    const char* Description;
    bool Added;  // "S"
};
inline constexpr int DefaultSalSumRowCount = 5;
extern const std::array<DefaultSalSumRow, DefaultSalSumRowCount> DefaultSalSumRows;

// A SAL as a new job has it: dates and amounts 0, rows 1 to 5 with their default
// descriptions and kinds, rows 6 to 12 empty with kind "S", book 1, nothing printed.
TRecSAL DefaultSal();

// Every global above to its default, and the page values of the contract-data window
// cleared with the default captions (works_data.h).
void ResetWorksData();

// A role within 0..2: below 0 gives 0, above 2 gives 2.
int ClampSignerRole(int role);

// --- Reading the SAL table -----------------------------------------------------------------

// SAL n is in use when its date has a day and a month.
bool IsSalDated(const TRecSAL& sal);
// The highest n whose SAL is in use; 1 when none is.
int FindLastSal();
// The packed date of SAL n (0 when n is outside 1..50 or the SAL has no date).
std::int32_t SalPackedDate(int n);
// Whether a book row falls in the period of SAL n: its measure date after that of the nearest
// dated SAL before n (for SAL 1, or when none before is dated, after the packed value 1) and
// not after that of SAL n. A row without a measure date belongs to no SAL.
bool IsRowInSalPeriod(const RowRecord& row, int n);
// The nearest SAL before n that has a date; 0 when none has.
int PreviousDatedSal(int n);

// The part of SAL n on which the tender variation is not applied: TotSicr when the book does
// not discount safety, plus TotMand when it does not discount labour.
double GetSalNonDiscountedShare(int n);
// The tender variation of SAL n: (TotSAL2 - the share above) x TenderVariationPercent / 100,
// rounded by the book's amount code; below 0 for a discount.
double GetSalVariationAmount(int n);
// The tender variation of works with their safety and labour amounts (counted only when the
// book's settings keep them out of the variation): (works - those) x TenderVariationPercent /
// 100, rounded by the book's amount code.
double SalVariationOf(double works, double safety, double labour);
// The net of a SAL's figures: TotSAL2 plus the tender variation on what it touches.
double SalNetOf(const SalRecordFigures& figures);
// TotSAL2 + GetSalVariationAmount(n): the "Netto SAL" of the SAL page and the summary.
double GetSalNetAmount(int n);

}  // namespace quib
