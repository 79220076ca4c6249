#pragma once
// A print of a window of the foundation on the program's printer. The printer, its print
// dialog and the keeping of its state belong to the printing subsystem, above the foundation:
// the application installs the run here at start-up. With none installed nothing prints.
#include <QString>

#include <functional>

class QPrinter;

namespace quib {

// Draws the print on the printer; false when the printer could not take it.
using PrintOnPrinter = std::function<bool(QPrinter& printer)>;
// Asks the print dialog on the program's printer (upright, whatever sheet "Scelta stampante"
// set for the other prints), then prints, the job named jobName, with a busy cursor, the printer's state put
// back afterwards. False only when the printer could not print (a cancelled dialog is true; a
// job the print system refused or holds is said by the run).
using ProgramPrintRun = std::function<bool(const QString& jobName, const PrintOnPrinter& print)>;
void InstallProgramPrintRun(ProgramPrintRun run);
bool RunProgramPrint(const QString& jobName, const PrintOnPrinter& print);

}  // namespace quib
