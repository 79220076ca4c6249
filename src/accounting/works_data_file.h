#pragma once
// The works data file of a job: the document path (BookFile, or BillFile for a bill) with the
// extension "L6t". Text in the code page with CR LF, one value per line, no keys:
//
//   version line "VersBuoLav_6.0_2003" (skipped when read)
//   SAL blocks 1 to 20                                          section end
//   acts of submission 1 to 4, 7 lines each                     section end
//   main contract (7 lines), then the certificate settings       section end
//   page "Generali"                                             section end
//   page "Contratti" (captions; values of the Text fields)      section end
//   page "Date", then the unit of the spans                     section end
//   page "Vari", then the job note d97                          section end
//   "Altre date": rows 0 (headings) to 15, 2 cells each         section end
//   custom fields: 60 x name, value                             section end
//   notes (a memo)
//   SAL blocks 21 to 50                                         section end
//
// A section end is 15 lines of one blank and the marker line; a memo is its lines followed by
// the marker. SAL block (57 lines): SGG SMM SAA EGG EMM EAA; TotSAL2 TOTCPG RITGAR TotSicr
// PercMan TotMand; 12 x (SommeRit, SommeOk, DescSommeRit); Polizza; PGG PMM PAA; NumLibr;
// StampatoLmis StampatoRcon StampatoDsal StampatoCpag. A contract: NumRep, Data, RegNum,
// RegData, Importo, RegLuogo, Serie. Then ContractAdvance, TenderVariationPercent,
// CertificateVatPercent, CertificateRoundingStep, CertificateShowVat, CertificateShowRounding,
// InailPolicyPlace, InailPolicyNumber, InailPolicyDate, InailPolicyStart, CertifiesText,
// SignerRole (written as a real).
//
// Values: integers as plain digits; reals as rounding code 17 without thousands separators
// (read back in that form, with separators, or in the 23-character scientific form); booleans
// "1"/"0" (read: true above 0); texts cleaned of control characters (read as they stand);
// captions cleaned (read trimmed, an empty one as "[...]"). A text or memo line that equals
// the marker is written with its first "#" dropped, so that only real ends carry it.
//
// Reading is tolerant: a section may carry lines the reader does not know (it skips to the
// marker), and a marker met where a value is expected ends the section early, leaving its
// remaining values at their defaults, so a shorter section cannot shift the ones after it.
#include <QString>
#include <QStringList>

namespace quib {

inline constexpr char WorksDataExt[] = "L6t";
inline constexpr char WorksDataVersionLine[] = "VersBuoLav_6.0_2003";
inline constexpr char WorksDataEndMarker[] = "##FineListaMemo##";
inline constexpr int SalBlockLineCount = 57;
inline constexpr int SectionEndBlankLines = 15;
// SAL blocks before the notes; the others follow them at the end of the file.
inline constexpr int SalBlocksBeforeNotes = 20;

// The works data file of a document path (without extension); empty for a blank path.
QString WorksDataPath(const QString& documentPath);

// The lines of the works data file for the job in memory.
QStringList WorksDataLines();

// What reading the lines of a works data file found.
struct WorksDataReadResult {
    int FirstBadNumberLine = 0;  // 1-based line of the first number that did not read; 0: none
    bool EndedEarly = false;     // the file ended before the values it should hold
    int LineCount = 0;           // lines the file had
};
// ResetWorksData, then the values of the lines into the job's globals and WorksPage. A number
// that does not read leaves its value at the default. A file that ends after its notes (a
// layout without SAL 21 to 50) is complete; one that ends earlier is EndedEarly, and what it
// lacks keeps the defaults.
WorksDataReadResult ReadWorksDataLines(const QStringList& lines);

// Loads the works data file of documentPath (ResetWorksData first, always). False when the
// path is blank, the file is missing (silently: a new job) or can't be read (reported by
// name; saving over it is then refused until it reads). Bad numbers are reported once,
// "Dati numerici errati: " with the path and the first bad line; a file that ends early is
// reported by name too. Either way what could be read stays and the result is true.
bool LoadWorksDataFile(const QString& documentPath);
// Writes the works data file of documentPath: the new file goes to a temporary file first,
// then the old one becomes its ".old" backup and the new one takes its place. Nothing for a
// blank path. A failure is reported by name and leaves the old file as it was.
bool SaveWorksDataFile(const QString& documentPath);

// The same for the current book (BookFile).
bool LoadWorksData();
bool SaveWorksData();

// LoadWorksData, then LoadBookRows(withHeader). True when the works data file was read.
bool LoadWorksDataAndRows(bool withHeader);
// SaveWorksData, then SaveBookRows. True when the works data were written and the rows were
// written or had nothing to write (an empty list leaves the row file as it is).
bool SaveWorksDataAndRows();

// Clears the refusal to save over a works data file that could not be read (start of a run).
void ResetWorksDataFileState();

}  // namespace quib
