#pragma once
// The payment certificate of a progress statement, without its window: the composition of
// every text and amount from the job's data (SAL table, contract, certificate settings, the
// contract-data page values), the editing rules of its controls, and the certificate text file
// the certificate print lays out.
//
// Certificate text file (the print-in-hand notes file of the certificate kind, code page, CR LF),
// sections in this order, each list ended by the marker line:
//   heading lines (the first always written)               marker
//   "CERTIFICATO N. <n> per il pagamento del<ordinal>[ ed ultima] rata di <currency><amount>"
//   recital lines                                          marker
//   3 lines per amounts row (description, partial, total)  marker
//   certifying lines                                       marker
//   the certificate date text
//   the signer index (0..2)
//   insurance lines                                        marker
// Trailing blank lines of each memo are not written; every line is cleaned of control
// characters, and a line equal to the marker loses its first "#", so no text ends a section.
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

inline constexpr char CertificateSectionEnd[] = "FINE##lista##@";
inline constexpr char CertificateHelpPage[] = "contabilita\\stampa_libretto.html";
// The certificate's print kind: its print-in-hand notes file holds the composed certificate.
inline constexpr int CertificatePrintKind = 32;

// The amounts grid: a heading row and 30 rows.
enum CertificateGridColumn {
    CertificateDescriptionColumn = 0,  // "Descrizione"
    CertificatePartialColumn,          // "Parziali"
    CertificateTotalColumn,            // "Totali"
    CertificateGridColumnCount
};
inline constexpr int CertificateGridRowCount = 30;

// The composer's controls as texts.
struct CertificateComposition {
    QString Caption;        // "Certificato di Pagamento - " + the book
    QStringList Heading;    // Memo1
    QString Number;         // Edit1: the SAL number
    QString Date;           // Edit2: the certificate date
    QString Ordinal;        // Edit3: "la Prima" ...
    QString SalLabel;       // "al SAL n. " + n + " per i lavori fino al " + SAL date
    QString Amount;         // Edit6: the certificate amount
    QStringList Recitals;   // Memo2
    TextGrid Grid;          // CertificateGridColumnCount columns, rows 0..30
    QStringList Certifies;  // Memo3
    QStringList Insurance;  // Memo4
    int Signer = 2;         // " Certifica ": 0 "Ing. Capo", 1 "Dir. Lav.", 2 "Resp. Pr."
    bool Final = false;     // FinalSal when composed: " ed ultima", no rounding to the step

    // The figures the texts were written from (SAL n = Sal).
    int Sal = 0;
    double Works = 0;        // W: gross to date plus the tender variation
    double Sum = 0;          // S: W plus the added sums
    double Retentions = 0;   // R
    double Previous = 0;     // P: the certificates of the SALs before
    double Deductions = 0;   // D = R + P
    double Credit = 0;       // C = S - D, then down to the step unless final
    double Vat = 0;          // VAT on C
    bool Rounded = false;    // a rounding to the step changed C
    // Where the amounts grid carries the rate: the row of C (0: none), whether the VAT rows
    // follow it, and the row of a typed total that differs from C (0: none yet).
    int RateRow = 0;
    bool VatRows = false;
    int TypedRow = 0;
    // The rate the certifying sentence and the grid carry: C, then the typed total on "&OK".
    double Stated = 0;
};

inline constexpr int CertificateSignerCount = 3;
// "Ing. Capo", "Dir. Lav.", "Resp. Pr.".
QString CertificateSignerCaption(int signer);

// The certificate of SAL CurrentSalNumber composed from the job's data in memory. Rounds
// TenderVariationPercent in place by the percentage code, as the SAL pages show it.
CertificateComposition BuildPaymentCertificate();

// C rounded to the amount code, then down to a multiple of the step (toward zero); the step
// itself is first rounded to the amount code. A step of 0 leaves C rounded.
double RoundCreditToStep(double credit, double step);

// The lines of the certificate text file.
QStringList CertificateFileLines(const CertificateComposition& certificate);
// The file: the print-in-hand notes file of the certificate kind, in the data folder.
QString CertificateTempFile();

inline constexpr char CertificateNegativeTotal[] = "Totale certificato negativo: il certificato non si emette";

// "&OK": the amount and the date are read first ("Totale certificato errato", a negative
// amount, "Data certificato errata": nothing written, the composer stays). A typed total that
// differs from the composed rate is said, and becomes the certificate's one amount
// (CertificateFollowAmount); then the file is written through a temporary file (a failure is
// reported by name and the previous file stays whole). Only a written file sets
// CertificateAmount and CertificateDate. True when the composer may close.
bool WriteCertificateTempFile(CertificateComposition& certificate);
// The certificate carries amount in place of the rate it stated: the certifying sentence's
// figure and words (where they still read as composed), and in the amounts grid, when its
// composed rows below the rate are as composed, a row "Totale certificato" with the amount
// below the rate and the VAT rows worked on it. Nothing else the user typed is touched.
void CertificateFollowAmount(CertificateComposition& certificate, double amount);

// Enter or Tab in a grid cell (row from 1): a cell holding exactly "+" takes the cell above;
// "Parziali" and "Totali" are written again by the amount code (blank when zero).
void CertificateGridEnter(CertificateComposition& certificate, int row, int column);
// Enter, Tab or leaving the date and the amount. A date that is not one is said at once ("Data
// certificato errata") and kept as typed, for the user to mend: false.
bool CertificateDateLeft(CertificateComposition& certificate);
void CertificateAmountLeft(CertificateComposition& certificate);
// "Inserisce la data odierna".
void InsertTodayInCertificate(CertificateComposition& certificate);
// A double click on a memo: its lines into the scratch notes, edited there, and when that is
// confirmed read back in their place. True when the lines were replaced.
bool EditLinesInScratchNotes(QStringList& lines);

// The composer: loads the works data of the book, composes, shows the window (typed amounts
// may be formulas meanwhile). True when it closed with "&OK" (file written). When SAL n has
// no works amount recorded it says so ("Importo del SAL n non registrato: ..."): a draft
// goes on, a definitive certificate is refused (false, no window).

bool ShowCertificateComposer();
// The window, installed by the program; it calls WriteCertificateTempFile on "&OK" and
// returns true when it closed so. Without one nothing is shown and the answer is false.
using CertificateComposerWindowFn = std::function<bool(CertificateComposition&)>;
void SetCertificateComposerWindow(CertificateComposerWindowFn window);

}  // namespace quib
