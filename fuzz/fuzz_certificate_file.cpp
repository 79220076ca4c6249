// The payment certificate's text file, as the certificate print reads it back: whatever the
// bytes, the sections come out whole, no section holds the end marker, and reading the lines
// again gives the same sections.
//
// Input: the file's bytes.
#include "fuzz_support.h"

#include "accounting/payment_certificate.h"
#include "core/line_file.h"
#include "prints/certificate_print.h"
#include "printing/print_kinds.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

// Compares whole lines, so a line that holds the marker among other text passes; only a line equal
// to it aborts, which the fuzzer records as a failure.
void CheckNoMarker(const QStringList& lines) {
    for (const QString& line : lines)
        if (line == QLatin1String(CertificateSectionEnd)) std::abort();
}

bool SameSections(const CertificateFile& a, const CertificateFile& b) {
    // The counts must match first, because the loop below indexes b's rows with a's size.
    if (a.Amounts.size() != b.Amounts.size()) return false;
    for (std::size_t i = 0; i < a.Amounts.size(); ++i)
        if (a.Amounts[i].Description != b.Amounts[i].Description || a.Amounts[i].Partial != b.Amounts[i].Partial ||
            a.Amounts[i].Total != b.Amounts[i].Total)
            return false;
    return a.Heading == b.Heading && a.CertificateLine == b.CertificateLine && a.Recitals == b.Recitals &&
           a.Certifies == b.Certifies && a.Date == b.Date && a.Signer == b.Signer && a.Insurance == b.Insurance &&
           a.InsuranceEmpty == b.InsuranceEmpty;
}

}  // namespace

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    ClearDataFolder();
    PrintDocumentKind = CertificatePrintKind;
    WriteBytes(CertificateTempFile(), input);
    CertificateFile file;
    // A file the loader refuses is an accepted outcome, so the run ends here without aborting; the
    // checks below apply only to a file that loaded.
    if (!LoadCertificateFile(file)) return;
    CheckNoMarker(file.Heading);
    CheckNoMarker(file.Recitals);
    CheckNoMarker(file.Certifies);
    CheckNoMarker(file.Insurance);
    for (const CertificateFile::AmountRow& row : file.Amounts) CheckNoMarker({row.Description, row.Partial, row.Total});
    QStringList lines;
    // The same file has just loaded, so failing to read its lines now is a contradiction.
    if (!ReadLineFile(CertificateTempFile(), lines)) std::abort();
    // An amounts row counts as one though it holds three texts, and the date, signer and
    // certificate line are left out. The sum is thus a low estimate, and exceeding the line count
    // means the reader made up entries.
    const qsizetype used = file.Heading.size() + file.Recitals.size() + file.Certifies.size() + file.Insurance.size() +
                           qsizetype(file.Amounts.size());
    if (used > lines.size()) std::abort();
    // Parses the lines in memory and expects the sections the loader took from disk.
    if (!SameSections(file, ReadCertificateLines(lines))) std::abort();
    (void)CertificateSignerLine(file.Signer);
}

QList<QByteArray> WriteSeeds() {
    PrepareTarget();
    ClearDataFolder();
    PrintDocumentKind = CertificatePrintKind;
    const QString marker = QString::fromLatin1(CertificateSectionEnd);
    const QStringList lines = {QStringLiteral("Comune di Roccabella"), marker,
                               QStringLiteral("CERTIFICATO N. 2 per il pagamento della Seconda rata di euro  32 190,00"),
                               QStringLiteral("VISTO il Contratto"), marker, QStringLiteral("Per lavori"),
                               QStringLiteral("67 840,29"), QString(), marker, QStringLiteral("C E R T I F I C A"), marker,
                               QStringLiteral("05/07/2024"), QStringLiteral("1"), QStringLiteral("Gli operai è"), marker};
    WriteLineFile(CertificateTempFile(), lines);
    // Read back from disk so that the seed has the writer's own encoding and line ends, accented
    // letter included.
    const QByteArray full = ReadBytes(CertificateTempFile());
    // The cut at half the bytes ignores line and section bounds, so the second seed lacks its
    // closing marker; the third is an empty file.
    return {full, full.left(full.size() / 2), QByteArray()};
}

}  // namespace quib::fuzz
