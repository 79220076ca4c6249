#pragma once
// The example job shipped in data/Esempio: a price list, a bill of quantities with its
// summary, a measurement book with its works data and two SALs, and a work schedule, all
// named "Esempio 1". It is written through the program's own writers, so the shipped files
// are exactly what the program would save; a test writes it again and compares.
#include <QString>
#include <QStringList>

namespace quib::test {

// The names of the job's files, as shipped.
QStringList ExampleJobFileNames();

// Writes the job into folder (made when missing). Program state (ProgramFolder, settings,
// today's date, the documents and lists in memory) is left changed: the caller resets it.
// False when a file could not be written.
bool WriteExampleJob(const QString& folder);

// Copies the shipped job (data/Esempio, what WriteExampleJob writes) into folder (made when
// missing). False when a file could not be copied.
bool CopyShippedExampleJob(const QString& folder);

// The name of every document of the job, as the last-use defaults name them.
inline constexpr char ExampleJobName[] = "Esempio 1";

}  // namespace quib::test
