#pragma once
// The rebar schedule file (RebarFile with the extension "LdF"): text in the code page with
// CR LF, one value per line.
//
//   1         "1" (format tag)
//   2-4       the rebar rounding codes: numbers, lengths, weights
//   5-31      27 reserved lines "0"
//   32-103    36 pairs: diameter (integer), weight per metre (real)
//   then 8 lines per row: "0", structure, diameter, figure, length, similar parts,
//   equal bars, product; no end marker.
//
// Reals are written in the 23-character scientific form and read in any decimal form. A file
// without the tag "1" has neither the codes nor the reserved lines: its table comes first.
#include "accounting/rebar_state.h"

#include <QString>
#include <QStringList>

namespace quib {

inline constexpr char RebarFileExt[] = "LdF";
inline constexpr int RebarReservedLines = 27;
inline constexpr int RebarRowLines = 8;

// RebarFile with its extension.
QString RebarScheduleFile();

// The lines of the schedule: the header and table, then the rows worth keeping (a product, or
// a structure text that differs from the row before: a heading). rowsWritten counts them.
QStringList RebarFileLines(const RebarRowList& rows, int* rowsWritten = nullptr);

// Reads the lines into the rows, the table and the three rebar codes (the table starts from
// the defaults). badLine is the first line (from 1) whose number did not read (0: none); a
// bad number counts 0. lastLineEnded: the file ends with a line break (else its last line
// is not read). Returns 0 for a whole file, else the number of its lines, where it ends: a
// file cut short (in the codes, the table, a row, or its last line) keeps the whole rows and
// table entries read.
int ReadRebarLines(const QStringList& lines, RebarRowList& rows, int& badLine, bool lastLineEnded = true);

// Frees the rows, takes the default table, then reads RebarScheduleFile() when it opens
// (reporting "Dati numerici errati" with the file and line once, and a file cut short with
// "Il file ... è incompleto: termina alla riga N"). False when there was no file to read:
// the rows are then empty and the table the default one.
bool LoadRebarSchedule();

// Writes RebarRows to RebarScheduleFile(): the whole new file goes to a temporary file, the
// old one becomes its ".old" backup and the new one takes its place. With no row to write the
// file is deleted (its backup kept). A failure is reported by file name and leaves the old
// file in place: false. A file last read cut short is not saved over (said): false.
bool SaveRebarSchedule();

}  // namespace quib
