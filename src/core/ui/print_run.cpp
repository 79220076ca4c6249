/*
 * Keeps the one installed print run and hands prints to it; with none installed it reports
 * success.
 */
#include "core/ui/print_run.h"

namespace quib {

namespace {
ProgramPrintRun g_run;
}  // namespace

void InstallProgramPrintRun(ProgramPrintRun run) { g_run = std::move(run); }

bool RunProgramPrint(const QString& jobName, const PrintOnPrinter& print) {
    return g_run ? g_run(jobName, print) : true;
}

}  // namespace quib
