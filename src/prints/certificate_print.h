#pragma once
// The payment certificate as the accounting engine prints it: the composer's text file read
// back into its sections, and the certificate's print lines.
//
// The page has eight boxes, the columns of the layout split at 5: boxes 1 to 3 hold the box of
// the previous certificates, box 4 is a gap, box 5 the descriptions, boxes 6 and 7 "Parziali"
// and "Totali". A line is full width (boxes 1 to 7), the right part (5 to 7), an amount row
// (description in 5, values in 6 and 7) or a row of the left box (within 1 to 3). There is no
// table frame, no heading, no page furniture and no carry line: a line that does not fit goes
// to the next page.
#include "printing/output_device.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace quib {

// Where a certificate line stands (TipoDesc).
enum CertificateLineKind : std::uint8_t {
    CertificateFullWidth = 1,
    CertificateRightPart = 2,
    CertificateAmountRow = 3,
    CertificateBoxRow = 4,
};

// How a row of the left box is split (TipoLineeSx).
enum CertificateBoxCells : std::uint8_t {
    CertificateBoxOneCell = 2,     // the text over the three boxes
    CertificateBoxLabelValue = 3,  // the label over boxes 1 and 2, the value in 3
    CertificateBoxThreeCells = 4,  // number, date, amount
};

// One print line of the certificate.
struct RigaStCpag {
    QString Slav;  // the text (the description of an amount row, the first cell of a box row)
    QString s5;    // the two values of an amount row or of a box row
    QString s6;
    Tallinea Allinea2 = Asx;
    std::int32_t Npag = 0;
    std::int32_t Nrig = 0;
    std::int32_t Colore = 0;
    std::int32_t XFont = 0;  // font enlargement in percent
    bool LineaSuSx = false;  // rules above and below the left box and the right part
    bool LineaSuDx = false;
    bool LineaGiuSx = false;
    bool LineaGiuDx = false;
    bool Linee3Sx = false;  // the left box's sides
    bool Linee4Sx = false;  // the rules between its cells
    bool Linee3Dx = false;  // the rules around the two value columns
    std::uint8_t TipoLineeSx = CertificateBoxOneCell;
    std::uint8_t TipoDesc = CertificateFullWidth;
};

// The certificate text file's sections, in the order the composer writes them.
struct CertificateFile {
    QStringList Heading;
    QString CertificateLine;
    QStringList Recitals;  // the "VISTO" paragraph
    struct AmountRow {
        QString Description, Partial, Total;
    };
    std::vector<AmountRow> Amounts;
    QStringList Certifies;  // "C E R T I F I C A" and what follows
    QString Date;
    QString Signer;  // "0", "1" or anything else
    QStringList Insurance;
    bool InsuranceEmpty = true;  // the insurance section held no line before its marker
};

// The sections of the file's lines: each stops at the marker line or at the end of the lines.
CertificateFile ReadCertificateLines(const QStringList& lines);
// The composer's file (CertificateTempFile). False, with a message naming the file, when it
// is missing or does not read: nothing is printed then.
bool LoadCertificateFile(CertificateFile& file);

// The signer's line: "0" "L'INGEGNERE CAPO", "1" "IL DIRETTORE DEI LAVORI", anything else
// "IL RESPONSABILE DEL PROCEDIMENTO".
QString CertificateSignerLine(const QString& signer);

// Rows of the previous certificates' box, and the lines the box takes on the page (title,
// head row, the rows, "Totale" and "Anticipaz.").
inline constexpr int PreviousCertificateRows = 20;
inline constexpr int PreviousCertificateBoxLines = PreviousCertificateRows + 4;

// The export table of the certificate: one row per line, text and the two values.
void FillExportFromCertificateLines(const std::vector<RigaStCpag>& lines);

}  // namespace quib
