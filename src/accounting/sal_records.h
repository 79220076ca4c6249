#pragma once
// What the job records of its SALs against what its measurement book says. A definitive print
// of SAL n records its works and safety figures to date (TotSAL2, TotSicr); the record stays as
// it is when the book changes afterwards, until SAL n is printed definitively again. The
// chooser of the accounting prints, the SAL summary and the certificate composer say where a
// record no longer matches the book, and the prints that add the certificates already issued
// say which were never recorded. Nothing here changes the job.
#include <QString>
#include <QStringList>

namespace quib {

// SAL n is recorded: dated, and printed definitively or holding a works figure.
bool IsSalRecorded(int n);
// The last recorded SAL among the dated ones; 0 for none.
int LastRecordedSal();

// For each recorded SAL from 1 to lastSal, but except, whose works or safety figure (rounded
// by the amount code) differs from the book's figure to that SAL's date: "SAL 1 registrato
// 13 760,28, dal libretto 13 772,49: ristampare in definitivo il SAL" (the safety: "SAL 1
// sicurezza registrata ..."). The book is read afresh from the file of BookFile, as a print
// reads it; no book, or a book that does not read, gives none.
QStringList SalRecordMismatches(int lastSal, int except = 0);

// The register and the final SAL of SAL n add the payments of SALs 1 to n - 1, and so does the
// certificate of SAL n: the warning naming the dated ones whose certificate was never recorded
// (no definitive print, no amount), empty when none.
QString UnrecordedCertificatesWarning(int n);

}  // namespace quib
